"""Uploads under Wine: a hotkey press with FTP upload chosen stores the
capture on a real FTP server (vsftpd) under the next number that the
folder's public address (lighttpd) leaves free; without a reachable
address nothing is uploaded and the message says why."""

import os
import socket
import struct
import sys
import unittest

from harness import BenchTestCase, wait_until

INTEGRATION = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                           "integration")
sys.path.insert(0, INTEGRATION)
sys.path.insert(0, os.path.join(INTEGRATION, "ftp"))
from ftp_servers import Vsftpd, stop  # noqa: E402
from webserver import StaticWebServer  # noqa: E402


def complete_png(path):
    """Width and height once the file ends with its IEND chunk."""
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError:
        return None
    if data[:8] != b"\x89PNG\r\n\x1a\n" or not data.endswith(b"IEND\xaeB`\x82"):
        return None
    return struct.unpack(">II", data[16:24])


def closed_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


@unittest.skipIf(os.geteuid() != 0, "needs root to run vsftpd")
class UploadTest(BenchTestCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.work = os.path.join(os.environ.get("TMPDIR", "/tmp"), "klipora-e2e-upload-%d" % os.getpid())
        cls.ftp = Vsftpd()
        if not cls.ftp.start(cls.work):
            raise unittest.SkipTest("vsftpd is not available")
        cls.web = StaticWebServer(cls.ftp.directory)

    @classmethod
    def tearDownClass(cls):
        cls.web.stop()
        stop(cls.ftp.process)

    def setUp(self):
        folder = os.path.join(self.bench.appdata(), "Klipora")
        os.makedirs(folder, exist_ok=True)
        self.ini = os.path.join(folder, "Klipora.ini")
        self.addCleanup(lambda: os.path.exists(self.ini) and os.remove(self.ini))
        for name in os.listdir(self.ftp.directory):
            os.remove(os.path.join(self.ftp.directory, name))

    def write_settings(self, domain):
        values = dict(FTP=1, SaveType=3, LocalNum=4, ShowScreenshot=0, Domain=domain,
                      FTPUpload=1, FTPServer="127.0.0.1", FTPPort=self.ftp.port,
                      FTPUserName=self.ftp.user, FTPPassword=self.ftp.password, FTPPassive=1,
                      FTPDir=self.ftp.home)
        lines = ["[Options]"] + [f"{key}={value}" for key, value in values.items()]
        with open(self.ini, "w", newline="\r\n") as f:
            f.write("\n".join(lines) + "\n")

    def test_hotkey_uploads_the_capture_under_the_next_free_number(self):
        with open(os.path.join(self.ftp.directory, "image0001.png"), "wb") as f:
            f.write(b"an older capture")
        self.write_settings(self.web.url("/"))
        program, _ = self.start_klipora()
        for number in (2, 3):
            self.assertEqual(self.bench.ui("keys", "ctrl+f11").returncode, 0)
            target = os.path.join(self.ftp.directory, "image%04d.png" % number)
            width, height = wait_until(lambda: complete_png(target), 30, target)
            self.assertGreater(width * height, 0)
        with open(os.path.join(self.ftp.directory, "image0001.png"), "rb") as f:
            self.assertEqual(f.read(), b"an older capture")
        self.assertTrue(program.alive())

    def test_unreachable_address_uploads_nothing_and_says_so(self):
        domain = "http://127.0.0.1:%d/" % closed_port()
        self.write_settings(domain)
        program, _ = self.start_klipora()
        self.bench.ui("keys", "ctrl+f11")
        box = self.bench.ui("msgbox", "--caption", "Klipora", "--timeout", "20000", "--press", "#1")
        self.assertEqual(
            box.get("text"),
            f'Die Domain "{domain}" ist nicht erreichbar, daher lässt sich keine freie '
            "Dateinummer ermitteln:\r\rSocket Error # 10061\r\nConnection refused.\r\r"
            "Der Screenshot wurde nicht hochgeladen, er befindet sich weiterhin in der "
            "Zwischenablage.", box)
        self.assertEqual(os.listdir(self.ftp.directory), [])
        self.assertTrue(program.alive())


if __name__ == "__main__":
    unittest.main()
