#!/usr/bin/env python3
"""Klipora's HTTP client (through kliptool) against the reference upload
script under lighttpd + php-cgi: upload, probe and delete, Basic
authentication from the URL, and the script's refusals as error texts.

usage: test_http_client.py KLIPTOOL
"""
import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from webserver import PASSWORD, USER, UploadWebServer, free_port  # noqa: E402

KLIPTOOL = None


def kliptool(*args):
    result = subprocess.run([KLIPTOOL, *args], capture_output=True, timeout=60)
    return result.returncode, result.stdout.decode(), result.stderr.decode()


class HttpClientTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = UploadWebServer(max_bytes=8 * 1024 * 1024)
        cls.tmp = tempfile.TemporaryDirectory()

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()
        cls.tmp.cleanup()

    def write(self, name, data):
        path = os.path.join(self.tmp.name, name)
        with open(path, "wb") as f:
            f.write(data)
        return path

    def probe(self, url):
        code, out, err = kliptool("probe", url)
        self.assertEqual(code, 0, err)
        return out.strip()

    def test_upload_probe_delete_round_trip(self):
        data = os.urandom(5 * 1024 * 1024 + 17)
        local = self.write("capture.bin", data)
        public = self.server.url("/image0001.png")
        self.assertEqual(self.probe(public), "0")
        self.assertEqual(kliptool("http-upload", self.server.url(), local, "--name", "image0001.png"),
                         (0, "", ""))
        self.assertEqual(self.server.stored("image0001.png"), data)
        self.assertEqual(self.probe(public), "1")
        self.assertEqual(kliptool("http-delete", self.server.url(), "image0001.png"), (0, "", ""))
        self.assertIsNone(self.server.stored("image0001.png"))
        self.assertEqual(self.probe(public), "0")

    def test_script_refusals_become_error_texts(self):
        # Answered 200 with "ERROR: ...": the whole body is the text.
        local = self.write("image0003.png", b"x" * (8 * 1024 * 1024 + 1))
        code, _, err = kliptool("http-upload", self.server.url(), local)
        self.assertEqual(code, 1)
        self.assertEqual(err.strip(), 'Beim Upload der Datei "image0003.png" trat ein Fehler auf:'
                         f"\r\rERROR: file too large (limit {8 * 1024 * 1024} bytes)")
        self.assertIsNone(self.server.stored("image0003.png"))
        local = self.write("shell.php", b"<?php echo 1; ?>")
        code, _, err = kliptool("http-upload", self.server.url(), local)
        self.assertEqual(code, 1)
        self.assertEqual(err.strip(), 'Beim Upload der Datei "shell.php" trat ein Fehler auf:'
                         "\r\rERROR: file name not allowed: shell.php")
        self.assertIsNone(self.server.stored("shell.php"))
        # A refused delete has a status other than 200: the status line is
        # quoted twice, as the last response and as the error.
        code, _, err = kliptool("http-delete", self.server.url(), "upload.php")
        self.assertEqual(code, 1)
        self.assertRegex(err, r"^Fehler beim Löschen einer Datei: (HTTP/1\.[01] 400 .*) / \1$")
        # A delete of a missing file is answered 404.
        code, _, err = kliptool("http-delete", self.server.url(), "image9999.gif")
        self.assertEqual(code, 1)
        self.assertRegex(err, r"^Fehler beim Löschen einer Datei: (HTTP/1\.[01] 404 .*) / \1$")

    def test_basic_authentication_from_the_url(self):
        local = self.write("image0002.gif", b"GIF89a-secure")
        secure = self.server.url("/secure/upload.php", f"{USER}:{PASSWORD}@")
        self.assertEqual(kliptool("http-upload", secure, local), (0, "", ""))
        self.assertEqual(self.server.stored("image0002.gif", "secure"), b"GIF89a-secure")
        code, _, err = kliptool("http-upload", self.server.url("/secure/upload.php"), local)
        self.assertEqual(code, 1)
        self.assertRegex(err, r"^Beim Upload der Datei \"image0002.gif\" trat ein Fehler auf:"
                              r"\r\rHTTP/1\.[01] 401 ")
        code, _, err = kliptool("http-delete", self.server.url("/secure/upload.php", f"{USER}:falsch@"),
                                "image0002.gif")
        self.assertEqual(code, 1)
        self.assertIsNotNone(self.server.stored("image0002.gif", "secure"))
        self.assertEqual(kliptool("http-delete", secure, "image0002.gif"), (0, "", ""))

    def test_save_capture_uploads_through_the_script_under_the_next_number(self):
        shot = self.write("shot.ppm", b"P6\n40 30\n255\n" + bytes(range(256)) * 14 + bytes(16))
        with open(os.path.join(self.server.www, "image001.gif"), "wb") as f:
            f.write(b"older capture")
        ini = self.write("upload.ini", "\r\n".join([
            "[Options]", "FTP=1", "SaveType=0", "LocalNum=3", "ShowScreenshot=1",
            "FTPUpload=0", "Domain=" + self.server.url("/"),
            "HTTPUploadScript=" + self.server.url(), ""]).encode())
        code, out, err = kliptool("save-capture", ini, shot, shot)
        self.assertEqual((code, err), (0, ""))
        self.assertEqual(out.splitlines(), ["window\timage002.gif\t\tsaved",
                                            "window\timage003.gif\t\tsaved"])
        expected = os.path.join(self.tmp.name, "expected.gif")
        self.assertEqual(kliptool("encode", shot, expected, "--format", "gif")[0], 0)
        with open(expected, "rb") as f:
            self.assertEqual(self.server.stored("image002.gif"), f.read())
        self.assertEqual(self.server.stored("image001.gif"), b"older capture")
        for name in ("image001.gif", "image002.gif", "image003.gif"):
            os.remove(os.path.join(self.server.www, name))

    def test_unreachable_and_unsupported_addresses(self):
        closed = f"http://127.0.0.1:{free_port()}/"
        self.assertEqual(self.probe(closed), "0")
        code, _, err = kliptool("http-delete", closed + "upload.php", "x.gif")
        self.assertEqual((code, err.strip()), (1, "Fehler beim Löschen einer Datei:  / "
                                                  "Socket Error # 10061\r\nConnection refused."))
        code, _, err = kliptool("http-delete", "gopher://127.0.0.1/upload.php", "x.gif")
        self.assertEqual((code, err.strip()),
                         (1, "Fehler beim Löschen einer Datei:  / Unknown Protocol"))


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    KLIPTOOL = sys.argv.pop(1)
    unittest.main(verbosity=2)
