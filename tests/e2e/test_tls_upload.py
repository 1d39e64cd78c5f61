"""Encrypted uploads under Wine through the system's SChannel: kliptool.exe
and Klipora.exe against lighttpd with TLS (the upload script and the upload
folder's public address) and vsftpd with explicit FTPS, with a test CA added
to the prefix's "Root" store. Untrusted, expired and misnamed certificates
are refused with their German reason and nothing reaches the servers.
Wine's SChannel cannot resume a session, so vsftpd here does not ask for it.
"""

import os
import shutil
import sys
import unittest

from harness import BenchTestCase, wait_until
from test_upload import complete_png

INTEGRATION = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                           "integration")
sys.path.insert(0, INTEGRATION)
sys.path.insert(0, os.path.join(INTEGRATION, "ftp"))
from ftp_servers import Vsftpd, stop  # noqa: E402
from test_certificates import TestCertificates, fingerprint  # noqa: E402
from webserver import PASSWORD, USER, StaticWebServer, UploadWebServer  # noqa: E402

sys.path.insert(0, os.path.join(INTEGRATION, "tls"))
from test_tls import BROKEN_HANDSHAKES, ScriptedServer, tls_context  # noqa: E402

UNTRUSTED = "Es stammt von einem Aussteller, dem dieses System nicht vertraut."
EXPIRED = "Es ist abgelaufen oder noch nicht gültig."
WRONG_HOST = "Es ist für einen anderen Servernamen ausgestellt."
BAD_SIGNATURE = "Seine Signatur ist ungültig"
OTHER_FAULT = "Es ist ungültig: "
TLS_FAILED = "Die verschlüsselte Verbindung (TLS) zum Server kam nicht zustande: "
TRUNCATED = "Der Server hat die verschlüsselte Verbindung ohne Abschluss unterbrochen"

VSFTPD_TLS = ["ssl_enable=YES", "allow_anon_ssl=YES", "force_anon_logins_ssl=YES",
              "force_anon_data_ssl=YES", "force_local_logins_ssl=YES", "force_local_data_ssl=YES",
              "require_ssl_reuse=NO", "ssl_ciphers=HIGH", "log_ftp_protocol=YES",
              "xferlog_enable=YES", "xferlog_std_format=NO"]


def tls_web_server(cert, folder=None):
    return StaticWebServer(folder, tls=cert) if folder else UploadWebServer(tls=cert)


@unittest.skipIf(os.geteuid() != 0, "needs root to run vsftpd")
class TlsUploadTest(BenchTestCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.work = os.path.join(os.environ.get("TMPDIR", "/tmp"),
                                "klipora-e2e-tls-%d" % os.getpid())
        shutil.rmtree(cls.work, ignore_errors=True)
        os.makedirs(cls.work)
        os.chmod(cls.work, 0o755)
        cls.certs = TestCertificates(os.path.join(cls.work, "certs"))
        ca_der = os.path.join(cls.work, "certs", "ca.der")
        with open(ca_der, "wb") as f:
            f.write(cls.certs.ca.der())
        code, out = cls.bench.run(os.environ["KLIPORA_TRUST_ROOT"], ca_der)
        assert code == 0, out
        cls.kliptool = os.environ["KLIPORA_KLIPTOOL"]

    @classmethod
    def tearDownClass(cls):
        super().tearDownClass()
        shutil.rmtree(cls.work, ignore_errors=True)

    def tool(self, *args):
        code, out = self.bench.run(self.kliptool, *args, timeout=90)
        return code, out.strip()

    def ftps(self, cert, label):
        server = Vsftpd()
        self.assertTrue(server.start(os.path.join(self.work, label),
                                     VSFTPD_TLS + ["rsa_cert_file=" + cert[0],
                                                   "rsa_private_key_file=" + cert[1]]))
        self.addCleanup(stop, server.process)
        server.log = os.path.join(self.work, label, "vsftpd", "vsftpd.log")
        return server

    def test_kliptool_over_https_and_ftps(self):
        web = tls_web_server(self.certs.good)
        self.addCleanup(web.stop)
        local = os.path.join(self.work, "shot.png")
        with open(local, "wb") as f:
            f.write(os.urandom(700 * 1024))
        # Wine's own name check knows no IP entries; ours does.
        for host in ("localhost", "127.0.0.1"):
            with self.subTest(host=host):
                script = web.url("/login/upload.php", f"{USER}:{PASSWORD}@", host=host)
                public = web.url("/login/image0001.png", host=host)
                self.assertEqual(self.tool("probe", public), (0, "0"))
                self.assertEqual(self.tool("http-upload", script, "Z:" + local, "--name",
                                           "image0001.png"), (0, ""))
                with open(local, "rb") as f:
                    self.assertEqual(web.stored("image0001.png", "login"), f.read())
                self.assertEqual(self.tool("probe", public), (0, "1"))
                self.assertEqual(self.tool("http-delete", script, "image0001.png"), (0, ""))
                self.assertIsNone(web.stored("image0001.png", "login"))

        ftp = self.ftps(self.certs.good, "ftps")
        url = "ftp://%s:%s@localhost:%d/%s" % (ftp.user, ftp.password, ftp.port, ftp.home)
        for mode in ([], ["--active"]):
            with self.subTest(mode=mode):
                self.assertEqual(self.tool("ftp-put", url, "Z:" + local, "--name", "image0002.png",
                                           "--tls", "2", *mode), (0, ""))
                with open(local, "rb") as f, \
                        open(os.path.join(ftp.directory, "image0002.png"), "rb") as g:
                    self.assertEqual(f.read(), g.read())
                code, out = self.tool("ftp-list", url, "--tls", "2", *mode)
                self.assertEqual(code, 0, out)
                self.assertIn("1\timage0002.png", out.splitlines())
                self.assertEqual(self.tool("ftp-delete", url + "/image0002.png", "--tls", "2",
                                           *mode), (0, ""))

    def test_bad_certificates_are_refused_with_their_reason(self):
        local = os.path.join(self.work, "refused.png")
        with open(local, "wb") as f:
            f.write(b"not sent")
        for label, cert, reason in (("untrusted", self.certs.untrusted, UNTRUSTED),
                                    ("expired", self.certs.expired, EXPIRED),
                                    ("wronghost", self.certs.wrong_host, WRONG_HOST),
                                    ("forged", self.certs.forged, BAD_SIGNATURE)):
            with self.subTest(label):
                web = tls_web_server(cert)
                try:
                    code, out = self.tool("http-upload", web.url("/upload.php", host="localhost"),
                                          "Z:" + local, "--name", "x.png")
                    self.assertEqual(code, 1)
                    self.assertIn(reason, out)
                    self.assertNotIn(OTHER_FAULT, out)  # every reason has its own words
                    self.assertIsNone(web.stored("x.png"))
                finally:
                    web.stop()
                ftp = self.ftps(cert, "ftps-" + label)
                code, out = self.tool("ftp-put", "ftp://u:geheim@localhost:%d/" % ftp.port,
                                      "Z:" + local, "--name", "x.png", "--tls", "2")
                self.assertEqual(code, 1)
                self.assertIn(reason, out)
                with open(ftp.log, errors="replace") as f:
                    log = f.read()
                for command in ('"USER', '"PASS', '"STOR'):
                    self.assertNotIn(command, log)

    def test_trusting_a_self_signed_certificate_and_its_replacement(self):
        local = os.path.join(self.work, "own.png")
        with open(local, "wb") as f:
            f.write(b"own server")
        web = tls_web_server(self.certs.self_signed)
        try:
            script = web.url("/upload.php", host="localhost")
            code, out = self.tool("http-upload", script, "Z:" + local, "--name", "own.png")
            self.assertEqual(code, 1)
            self.assertIn(UNTRUSTED, out)
            code, out = self.tool("http-upload", script, "Z:" + local, "--name", "own.png",
                                  "--accept-trust")
            pin = "localhost=" + fingerprint(self.certs.self_signed[0])
            self.assertEqual(code, 0, out)
            self.assertIn("trusted " + pin, out)
            self.assertEqual(web.stored("own.png"), b"own server")
        finally:
            web.stop()
        web = tls_web_server(self.certs.self_signed_new)
        try:
            code, out = self.tool("http-upload", web.url("/upload.php", host="localhost"),
                                  "Z:" + local, "--name", "own2.png", "--trust", pin)
            self.assertEqual(code, 1)
            self.assertIn('WARNUNG: Der Server "localhost" zeigt ein anderes Zertifikat', out)
            self.assertIsNone(web.stored("own2.png"))
        finally:
            web.stop()

    def test_servers_that_break_the_tls_rules(self):
        context = tls_context(self.certs.good)

        def cut_short(server, conn):
            secure = context.wrap_socket(conn, server_side=True)
            secure.recv(4096)
            secure.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\npartial")
            secure.close()  # without a close notice

        for behave, text in ([(broken, TLS_FAILED) for broken in BROKEN_HANDSHAKES] +
                             [(cut_short, TRUNCATED)]):
            with self.subTest(behave.__name__):
                server = ScriptedServer(behave)
                try:
                    code, out = self.tool("http-get", "https://localhost:%d/x" % server.port)
                    self.assertEqual(code, 1)
                    self.assertIn(text, out)
                finally:
                    server.stop()

    def test_hotkey_upload_over_ftps_with_an_https_address(self):
        ftp = self.ftps(self.certs.good, "ftps-hotkey")
        web = tls_web_server(self.certs.good, ftp.directory)
        self.addCleanup(web.stop)
        with open(os.path.join(ftp.directory, "image0001.png"), "wb") as f:
            f.write(b"an older capture")
        folder = os.path.join(self.bench.appdata(), "Klipora")
        os.makedirs(folder, exist_ok=True)
        ini = os.path.join(folder, "Klipora.ini")
        self.addCleanup(lambda: os.path.exists(ini) and os.remove(ini))
        values = dict(FTP=1, SaveType=3, LocalNum=4, ShowScreenshot=0,
                      Domain="https://localhost:%d/" % web.port, FTPUpload=1,
                      FTPServer="localhost", FTPPort=ftp.port, FTPUserName=ftp.user,
                      FTPPassword=ftp.password, FTPPassive=1, FTPDir=ftp.home, FTPTLS=2)
        with open(ini, "w", newline="\r\n") as f:
            f.write("\n".join(["[Options]"] + [f"{k}={v}" for k, v in values.items()]) + "\n")
        program, _ = self.start_klipora()
        self.assertEqual(self.bench.ui("keys", "ctrl+f11").returncode, 0)
        target = os.path.join(ftp.directory, "image0002.png")
        width, height = wait_until(lambda: complete_png(target), 40, target)
        self.assertGreater(width * height, 0)
        with open(ftp.log, errors="replace") as f:
            log = f.read()
        self.assertIn('"AUTH TLS"', log)
        self.assertIn('"PROT P"', log)
        self.assertTrue(program.alive())


if __name__ == "__main__":
    unittest.main()
