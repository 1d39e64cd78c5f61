#!/usr/bin/env python3
"""Encrypted uploads through kliptool against real servers on 127.0.0.1:
lighttpd with TLS serving the upload script, vsftpd with explicit FTPS
(logins and data forced onto TLS, session reuse required), each with a
certificate from a test CA made trusted through SSL_CERT_FILE.

Checked: HTTPS upload, probe, fetch and delete; FTPS upload, listing and
delete in both data modes; untrusted, expired, misnamed and forged certificates
refused with their German reason before anything is sent (the servers' logs
show no request, no USER/PASS, no STOR); trusting a self-signed certificate
and the warning when it changes; http:// redirected to https://; and
servers that misbehave during or after the handshake (scripted here).

usage: test_tls.py KLIPTOOL WORKDIR
"""
import os
import shutil
import socket
import ssl
import subprocess
import sys
import threading
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "ftp"))
from ftp_servers import Vsftpd, stop  # noqa: E402
from test_certificates import TestCertificates, fingerprint  # noqa: E402
from webserver import PASSWORD, USER, LighttpdServer, UploadWebServer  # noqa: E402

KLIPTOOL = None
WORK = None
CERTS = None

UNTRUSTED = "Es stammt von einem Aussteller, dem dieses System nicht vertraut."
EXPIRED = "Es ist abgelaufen oder noch nicht gültig."
WRONG_HOST = "Es ist für einen anderen Servernamen ausgestellt."
BAD_SIGNATURE = "Seine Signatur ist ungültig"
REFUSED = "wurde abgelehnt, die Verbindung wurde vor dem Senden von Daten getrennt"
CHANGED = "WARNUNG: Der Server \"127.0.0.1\" zeigt ein anderes Zertifikat"
TLS_FAILED = "Die verschlüsselte Verbindung (TLS) zum Server kam nicht zustande: "
NOT_OFFERED = "Der FTP-Server bietet keine verschlüsselte Verbindung (AUTH TLS) an"
TRUNCATED = "Der Server hat die verschlüsselte Verbindung ohne Abschluss unterbrochen"

VSFTPD_TLS = ["ssl_enable=YES", "allow_anon_ssl=YES", "force_anon_logins_ssl=YES",
              "force_anon_data_ssl=YES", "force_local_logins_ssl=YES",
              "force_local_data_ssl=YES", "require_ssl_reuse=YES", "ssl_ciphers=HIGH",
              "log_ftp_protocol=YES", "xferlog_enable=YES", "xferlog_std_format=NO"]


def kliptool(*args):
    env = dict(os.environ, SSL_CERT_FILE=CERTS.ca_file, SSL_CERT_DIR=os.path.join(WORK, "none"))
    result = subprocess.run([KLIPTOOL, *args], capture_output=True, timeout=120, env=env)
    return (result.returncode, result.stdout.decode(errors="surrogateescape"),
            result.stderr.decode())


def payload(name, size=300 * 1024):
    path = os.path.join(WORK, name)
    with open(path, "wb") as f:
        f.write(os.urandom(size))
    return path


def read(path):
    with open(path, "rb") as f:
        return f.read()


class HttpsServer(UploadWebServer):
    """The upload script over HTTPS with the given certificate, logging
    every request that arrives."""
    count = 0

    def __init__(self, cert):
        HttpsServer.count += 1
        self.log = os.path.join(WORK, "access-%d.log" % HttpsServer.count)
        super().__init__(max_bytes=4 * 1024 * 1024, tls=cert, extra='server.modules += ("mod_accesslog")\n'
                         f'accesslog.filename = "{self.log}"')

    def requests(self):
        return read(self.log).decode() if os.path.exists(self.log) else ""


class FtpsServer(Vsftpd):
    def start_tls(self, cert, folder):
        return self.start(folder, VSFTPD_TLS + ["rsa_cert_file=" + cert[0],
                                                "rsa_private_key_file=" + cert[1]])

    def log(self):
        path = os.path.join(self.base, "vsftpd.log")
        return read(path).decode(errors="replace") if os.path.exists(path) else ""

    def start(self, work, extra=()):
        self.base = os.path.join(work, "vsftpd")
        return super().start(work, extra)


class HttpsTest(unittest.TestCase):
    def test_upload_probe_fetch_delete_over_https_with_the_script_login(self):
        server = HttpsServer(CERTS.good)
        try:
            script = server.url("/login/upload.php", f"{USER}:{PASSWORD}@", host="localhost")
            public = server.url("/login/image0001.png", host="localhost")
            self.assertEqual(kliptool("probe", public), (0, "0\n", ""))
            data = payload("https.png", 2 * 1024 * 1024 + 5)
            self.assertEqual(kliptool("http-upload", script, data, "--name", "image0001.png"),
                             (0, "", ""))
            self.assertEqual(server.stored("image0001.png", "login"), read(data))
            self.assertEqual(kliptool("probe", public), (0, "1\n", ""))
            code, out, err = kliptool("http-get", public)
            self.assertEqual((code, err), (0, ""))
            self.assertEqual(out.encode(errors="surrogateescape"), read(data))
            self.assertEqual(kliptool("http-delete", script, "image0001.png"), (0, "", ""))
            self.assertIsNone(server.stored("image0001.png", "login"))
        finally:
            server.stop()

    def test_bad_certificates_are_refused_before_the_request(self):
        for label, cert, reason in (("untrusted", CERTS.untrusted, UNTRUSTED),
                                    ("expired", CERTS.expired, EXPIRED),
                                    ("wrong host", CERTS.wrong_host, WRONG_HOST),
                                    ("forged", CERTS.forged, BAD_SIGNATURE)):
            with self.subTest(label):
                server = HttpsServer(cert)
                try:
                    data = payload("refused.png")
                    code, _, err = kliptool("http-upload", server.url("/upload.php", "klip:geheim@"),
                                            data, "--name", "image0002.png")
                    self.assertEqual(code, 1)
                    self.assertIn(REFUSED, err)
                    self.assertIn(reason, err)
                    code, _, err = kliptool("http-get", server.url("/upload.php"))
                    self.assertIn(reason, err)
                    self.assertEqual(kliptool("probe", server.url("/x.png"))[1], "0\n")
                    self.assertEqual(server.requests(), "")
                    self.assertIsNone(server.stored("image0002.png"))
                finally:
                    server.stop()

    def test_a_trusted_self_signed_certificate_and_its_replacement(self):
        server = HttpsServer(CERTS.self_signed)
        script = server.url()
        data = payload("pinned.png")
        try:
            code, out, err = kliptool("http-upload", script, data, "--name", "image0003.png")
            self.assertEqual((code, out), (1, ""))
            self.assertIn(UNTRUSTED, err)
            pin = "127.0.0.1=" + fingerprint(CERTS.self_signed[0])
            code, out, err = kliptool("http-upload", script, data, "--name", "image0003.png",
                                      "--accept-trust")
            self.assertEqual((code, out), (0, "trusted " + pin + "\n"), err)
            readable = ":".join(fingerprint(CERTS.self_signed[0])[i:i + 2] for i in range(0, 64, 2))
            for shown in ("Inhaber: ", "CN=localhost", "Gültig vom ", readable):
                self.assertIn(shown, err)
            self.assertEqual(server.stored("image0003.png"), read(data))
            self.assertEqual(kliptool("http-delete", script, "image0003.png", "--trust", pin),
                             (0, "", ""))
        finally:
            server.stop()
        server = HttpsServer(CERTS.self_signed_new)
        try:
            code, _, err = kliptool("http-upload", server.url(), data, "--name", "image0004.png",
                                    "--trust", pin)
            self.assertEqual(code, 1)
            self.assertIn(CHANGED, err)
            self.assertIsNone(server.stored("image0004.png"))
            self.assertEqual(server.requests(), "")
        finally:
            server.stop()

    def test_http_redirected_to_https(self):
        secure = HttpsServer(CERTS.good)
        plain = LighttpdServer("klipora-redirect-")
        try:
            plain.start(secure.www, 'server.modules += ("mod_redirect")\n'
                        f'url.redirect = ("^/(.*)$" => "https://localhost:{secure.port}/$1")\n')
            with open(os.path.join(secure.www, "image0005.png"), "wb") as f:
                f.write(b"shown")
            base = f"http://localhost:{plain.port}/"
            self.assertEqual(kliptool("probe", base + "image0005.png"), (0, "1\n", ""))
            self.assertEqual(kliptool("probe", base + "image0006.png"), (0, "0\n", ""))
            self.assertEqual(kliptool("http-get", base + "image0005.png"), (0, "shown", ""))
            data = payload("redirected.png")
            code, _, err = kliptool("http-upload", base + "upload.php", data, "--name", "x.png")
            self.assertEqual(code, 1)
            self.assertIn(f"https://localhost:{secure.port}/upload.php", err)
            self.assertIsNone(secure.stored("x.png"))
        finally:
            plain.stop()
            secure.stop()


class FtpsTest(unittest.TestCase):
    def ftp(self, command, server, path="", *args):
        return kliptool(command, server.url(path), *args)

    def test_store_list_delete_over_ftps_in_both_modes(self):
        server = FtpsServer()
        try:
            self.assertTrue(server.start_tls(CERTS.good, os.path.join(WORK, "ftps")))
            data = payload("ftps.gif", 3 * 1024 * 1024 + 3)
            for mode in ([], ["--active"]):
                with self.subTest(mode=mode):
                    code, _, err = self.ftp("ftp-put", server, "", data, "--name", "image0001.gif",
                                            "--tls", "2", *mode)
                    self.assertEqual(code, 0, err)
                    self.assertEqual(read(os.path.join(server.directory, "image0001.gif")),
                                     read(data))
                    code, out, err = self.ftp("ftp-list", server, "", "--tls", "2", *mode)
                    self.assertEqual(code, 0, err)
                    self.assertIn("1\timage0001.gif", out.splitlines())
                    code, _, err = self.ftp("ftp-delete", server, "image0001.gif", "--tls", "2",
                                            *mode)
                    self.assertEqual(code, 0, err)
                    self.assertFalse(os.path.exists(os.path.join(server.directory,
                                                                 "image0001.gif")))
            self.assertIn("AUTH TLS", server.log())
        finally:
            stop(server.process)

    def test_bad_certificates_stop_before_the_login(self):
        for label, cert, reason in (("untrusted", CERTS.untrusted, UNTRUSTED),
                                    ("expired", CERTS.expired, EXPIRED),
                                    ("wrong host", CERTS.wrong_host, WRONG_HOST),
                                    ("forged", CERTS.forged, BAD_SIGNATURE)):
            with self.subTest(label):
                server = FtpsServer()
                try:
                    self.assertTrue(server.start_tls(cert, os.path.join(WORK, "ftps-bad")))
                    data = payload("refused.gif")
                    code, _, err = self.ftp("ftp-put", server, "", data, "--name", "x.gif")
                    self.assertEqual(code, 1)
                    self.assertIn(reason, err)
                    log = server.log()
                    self.assertIn("AUTH TLS", log)
                    for command in ("USER", "PASS", "STOR"):
                        self.assertNotIn('"' + command, log)
                    self.assertFalse(os.path.exists(os.path.join(server.directory, "x.gif")))
                finally:
                    stop(server.process)

    def test_a_trusted_self_signed_ftps_server(self):
        server = FtpsServer()
        try:
            self.assertTrue(server.start_tls(CERTS.self_signed, os.path.join(WORK, "ftps-own")))
            data = payload("own.gif")
            code, out, err = self.ftp("ftp-put", server, "", data, "--name", "own.gif",
                                      "--accept-trust")
            self.assertEqual(code, 0, err)
            self.assertEqual(out, "trusted 127.0.0.1=%s\n" % fingerprint(CERTS.self_signed[0]))
            self.assertEqual(read(os.path.join(server.directory, "own.gif")), read(data))
        finally:
            stop(server.process)

    def test_required_tls_refused_by_a_plain_server_sends_no_login(self):
        server = FtpsServer()
        try:
            self.assertTrue(server.start(os.path.join(WORK, "ftp-plain"),
                                         ["log_ftp_protocol=YES", "xferlog_enable=YES",
                                          "xferlog_std_format=NO"]))
            data = payload("plain.gif")
            code, _, err = self.ftp("ftp-put", server, "", data, "--name", "plain.gif", "--tls", "2")
            self.assertEqual(code, 1)
            self.assertIn(NOT_OFFERED, err)
            self.assertNotIn('"USER', server.log())
            # When offered is enough, a plain server still gets the upload.
            code, _, err = self.ftp("ftp-put", server, "", data, "--name", "plain.gif", "--tls", "1")
            self.assertEqual(code, 0, err)
        finally:
            stop(server.process)


class ScriptedServer:
    """Accepts connections on 127.0.0.1 and hands each to `behave`."""

    def __init__(self, behave):
        self.listener = socket.socket()
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(4)
        self.port = self.listener.getsockname()[1]
        self.received = b""
        self.behave = behave
        threading.Thread(target=self.run, daemon=True).start()

    def run(self):
        while True:
            try:
                conn, _ = self.listener.accept()
            except OSError:
                return
            try:
                self.behave(self, conn)
            except (OSError, ssl.SSLError):
                pass
            finally:
                conn.close()

    def stop(self):
        self.listener.close()


def tls_context(cert=None):
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(*(cert or CERTS.good))
    return context


# Servers that break the handshake, for ScriptedServer.
def hang_up(server, conn):
    conn.recv(4096)


def oversized_record(server, conn):
    conn.recv(4096)
    conn.sendall(b"\x16\x03\x03\xff\xf0" + b"\x00" * 65520)


def garbage(server, conn):
    conn.recv(4096)
    conn.sendall(b"HTTP/1.1 400 Bad Request\r\n\r\n")


BROKEN_HANDSHAKES = (hang_up, oversized_record, garbage)


class MisbehavingServerTest(unittest.TestCase):
    def fetch(self, behave):
        server = ScriptedServer(behave)
        try:
            started = time.monotonic()
            code, _, err = kliptool("http-get", f"https://localhost:{server.port}/x")
            self.assertLess(time.monotonic() - started, 30)
            return code, err
        finally:
            server.stop()

    def test_broken_handshakes_and_records(self):
        for behave in BROKEN_HANDSHAKES:
            with self.subTest(behave.__name__):
                code, err = self.fetch(behave)
                self.assertEqual(code, 1)
                self.assertIn(TLS_FAILED, err)

    def test_close_without_close_notice_loses_no_silent_data(self):
        def answer(head):
            def behave(server, conn):
                secure = tls_context().wrap_socket(conn, server_side=True)
                secure.recv(4096)
                secure.sendall(head + b"partial")
                # Python closes without a close notice unless asked to unwrap.
                secure.close()
            return behave

        for head in (b"HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n",
                     b"HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n"):
            with self.subTest(head=head):
                code, err = self.fetch(answer(head))
                self.assertEqual(code, 1)
                self.assertIn(TRUNCATED, err)

    def test_no_redirect_from_https_to_plain_http(self):
        def behave(server, conn):
            secure = tls_context().wrap_socket(conn, server_side=True)
            secure.recv(4096)
            secure.sendall(b"HTTP/1.1 302 Found\r\nLocation: http://localhost:1/x\r\n"
                           b"Content-Length: 0\r\nConnection: close\r\n\r\n")
            secure.unwrap()

        code, err = self.fetch(behave)
        self.assertEqual(code, 1)
        self.assertIn("Der Server leitet von https:// auf eine unverschlüsselte Adresse um: "
                      "http://localhost:1/x", err)

    def test_auth_tls_refused_or_garbled_sends_no_login(self):
        def ftp(reply):
            def behave(server, conn):
                conn.sendall(b"220 scripted\r\n")
                while True:
                    line = conn.recv(4096)
                    if not line:
                        return
                    server.received += line
                    if line.startswith(b"AUTH"):
                        conn.sendall(reply)
                        if not reply:
                            return
                    elif line.startswith(b"QUIT"):
                        conn.sendall(b"221 bye\r\n")
                        return
                    else:
                        conn.sendall(b"500 no\r\n")
            return behave

        for reply in (b"500 unknown command\r\n", b"234 go ahead\r\n\x00\x01garbage\r\n", b""):
            with self.subTest(reply=reply):
                server = ScriptedServer(ftp(reply))
                try:
                    code, _, err = kliptool("ftp-put", f"ftp://u:geheim@127.0.0.1:{server.port}/",
                                            payload("x.gif"), "--tls", "2")
                    self.assertEqual(code, 1)
                    self.assertTrue(err.strip(), err)
                    self.assertNotIn(b"USER", server.received)
                    self.assertNotIn(b"geheim", server.received)
                finally:
                    server.stop()


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    KLIPTOOL = sys.argv.pop(1)
    WORK = os.path.abspath(sys.argv.pop(1))
    if os.geteuid() != 0:
        print("needs root to run vsftpd; skipped")
        sys.exit(77)
    shutil.rmtree(WORK, ignore_errors=True)
    os.makedirs(WORK)
    os.chmod(WORK, 0o755)
    CERTS = TestCertificates(os.path.join(WORK, "certs"))
    unittest.main(verbosity=2)
