"""The upload dialog and the FTP directory browser under Wine, driven like a
user would: the fields' checks and messages, Enter that moves on, the
settings test against vsftpd with lighttpd publishing its folder, the
browser on the same vsftpd, OK and Cancel. Each window is saved as a PNG at
96 and 144 DPI under the build tree."""

import os
import subprocess
import sys
import unittest

from harness import BenchTestCase, numbers, wait_until

INTEGRATION = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                           "integration")
sys.path.insert(0, INTEGRATION)
sys.path.insert(0, os.path.join(INTEGRATION, "ftp"))
from ftp_servers import Vsftpd, stop  # noqa: E402
from webserver import StaticWebServer, UploadWebServer  # noqa: E402

DIALOG = "Dateiupload"
BROWSER = "Verzeichnis auf FTP-Server wählen"
BROWSE_HINT = "Mit FTP-Server verbinden und Verzeichnis wählen"
NEEDS_SCHEME = "Der HTTP-Aufruf muss mit http:// oder https:// beginnen."
SERVER_WARNING = ("Der Servername des FTP-Servers scheint nicht korrekt zu sein, der "
                  "FTP-Servername darf z.B. nicht mit http:// beginnen.")
# Edits of the dialog, in their order on the form.
DOMAIN, SERVER, USER, PASSWORD, FTPDIR, SCRIPT = range(6)
PICTURES = os.environ.get("KLIPORA_PICTURES",
                          os.path.join(os.environ.get("TMPDIR", "/tmp"), "klipora-pictures"))


@unittest.skipIf(os.geteuid() != 0, "needs root to run vsftpd")
class UploadDialogTest(BenchTestCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.work = os.path.join(os.environ.get("TMPDIR", "/tmp"),
                                "klipora-e2e-dialog-%d" % os.getpid())
        cls.ftp = Vsftpd()
        # The dialog always connects to port 21: no field edits the port.
        if not cls.ftp.start(cls.work, port=21):
            raise unittest.SkipTest("vsftpd is not available")
        cls.web = StaticWebServer(cls.ftp.directory)
        with open(os.path.join(cls.ftp.directory, "a.png"), "wb") as f:
            f.write(b"x")
        os.makedirs(PICTURES, exist_ok=True)

    @classmethod
    def tearDownClass(cls):
        cls.web.stop()
        stop(cls.ftp.process)
        super().tearDownClass()

    def settings(self, **changes):
        values = dict(Domain=self.web.url("/"), FTPUpload="1", FTPServer="127.0.0.1",
                      FTPUserName=self.ftp.user, FTPPassword=self.ftp.password, FTPPassive="1",
                      FTPDir="upload", HTTPUploadScript="")
        values.update(changes)
        return ["%s=%s" % item for item in values.items()]

    def open_dialog(self, *settings):
        probe = self.bench.start(self.bench.probe, "uploaddialog", *settings)
        dialog = self.bench.ui("controls", "--caption", DIALOG, "--visible", "--timeout", "15000")
        self.assertEqual(dialog.returncode, 0, f"{dialog}\nprobe: {probe.output()}")
        return probe, dialog

    def edits(self):
        controls = self.bench.ui("controls", "--caption", DIALOG).controls()
        return [c for c in controls if c["class"].lower() == "edit"]

    def result(self, probe):
        code = probe.wait(15)
        self.assertEqual(code, 0, probe.output())
        lines = probe.output().splitlines()
        return lines[0], dict(line.split("=", 1) for line in lines[1:] if "=" in line)

    def message(self, caption, press="OK"):
        box = self.bench.ui("msgbox", "--caption", caption, "--timeout", "20000",
                            "--press", press)
        self.assertEqual(box.returncode, 0, box)
        return box.get("text")

    def no_message(self):
        box = self.bench.ui("find", "--class", "#32770", "--visible", "--timeout", "700")
        self.assertNotEqual(box.returncode, 0, box)

    def picture(self, caption, name):
        """The window's pixels, cut from the X screen."""
        window = self.bench.window("--caption", caption, "--visible")
        self.assertIsNotNone(window)
        left, top, right, bottom = numbers(window["rect"])
        path = os.path.join(PICTURES, name)
        self.bench.x_screenshot(path)
        subprocess.run(["convert", path, "-crop", "%dx%d+%d+%d" % (right - left, bottom - top,
                        left, top), "+repage", path], check=True, timeout=60)
        return path

    def test_fields_are_checked_as_the_user_leaves_them(self):
        probe, dialog = self.open_dialog(*self.settings(Domain="", FTPServer=""))
        texts = [c["text"] for c in dialog.controls()]
        for wanted in ("Domain inkl. Verzeichnis (z.B. http://www.example.org/bilder/):",
                       "Upload per FTP durchführen (empfohlen)", "FTP-Server:", "Benutzername:",
                       "Passwort:", "FTP-Verzeichnis (z.B. /bilder):",
                       "Passive Übertragung verwenden (für DSL-Verbindungen empfohlen)",
                       "Upload mit dem Upload-Script über HTTP",
                       "Aufruf des Upload-Scripts (z.B. http://www.example.org/upload.php):",
                       "Testen", "OK", "Abbrechen", "Einstellungen"):
            self.assertIn(wanted, texts)
        self.assertEqual(self.edits()[PASSWORD]["password"], "1")

        # (edit, typed, kept, message box caption and text or None)
        cases = [
            (DOMAIN, "www.example.org/bilder", "www.example.org/bilder/",
             ("Fehler", NEEDS_SCHEME)),
            (DOMAIN, "x HTTP://www.example.org/bilder", "xHTTP://www.example.org/bilder/", None),
            (SERVER, "  ftp.example.org  ", "ftp.example.org", None),
            (SERVER, "ftp://host", "ftp://host", ("Warnung", SERVER_WARNING)),
        ]
        for edit, typed, kept, message in cases:
            with self.subTest(typed=typed):
                self.bench.ui("type", "--caption", DIALOG, "--edit", str(edit), typed)
                self.bench.ui("keys", "--caption", DIALOG, "tab")
                if message:
                    self.assertEqual(self.message(message[0]), message[1])
                else:
                    self.no_message()
                wait_until(lambda: self.edits()[edit]["text"] == kept, 5, repr(kept))
        # Enter moves on from field to field and never closes the dialog.
        self.bench.ui("settext", "--caption", DIALOG, "--edit", str(SERVER), "ftp.example.org")
        self.bench.ui("type", "--caption", DIALOG, "--edit", str(DOMAIN), "http://x/")
        self.bench.ui("keys", "--caption", DIALOG, "enter", "enter", "enter")
        self.no_message()
        self.assertIsNotNone(self.bench.window("--caption", DIALOG, "--visible"),
                             "Enter closed the dialog")
        self.bench.ui("click", "--caption", DIALOG, "--button", "Abbrechen")
        confirmed, settings = self.result(probe)
        self.assertEqual(confirmed, "0")
        self.assertEqual(settings["FTPPort"], "2121")

    def test_settings_test_and_ok(self):
        probe, _ = self.open_dialog(*self.settings())
        self.picture(DIALOG, "upload_dialog_96.png")
        self.bench.ui("click", "--caption", DIALOG, "--button", "Testen")
        self.assertEqual(self.message("Klipora"), "Die Einstellungen sind korrekt.")
        self.assertFalse(os.path.exists(os.path.join(self.ftp.directory, "kliptest.test")))

        self.bench.ui("settext", "--caption", DIALOG, "--edit", str(DOMAIN),
                      self.web.url("/nicht/da/"))
        self.bench.ui("click", "--caption", DIALOG, "--button", "Testen")
        text = self.message("Klipora")
        self.assertTrue(text.startswith("HTTP/1.1 404"), text)
        self.assertIn("Prüfen Sie den HTTP-Aufruf", text)
        os.remove(os.path.join(self.ftp.directory, "kliptest.test"))

        self.bench.ui("settext", "--caption", DIALOG, "--edit", str(USER), "niemand")
        self.bench.ui("click", "--caption", DIALOG, "--button", "Testen")
        text = self.message("Klipora")
        self.assertTrue(text.endswith("\r\n\r\nFTP-Servername, FTP-Benutzername, FTP-Passwort "
                                      "und FTP-Upload-Verzeichnis prüfen."), text)
        self.assertIn("anonymous", text)  # vsftpd's own refusal
        self.bench.ui("settext", "--caption", DIALOG, "--edit", str(USER), self.ftp.user)

        self.bench.ui("settext", "--caption", DIALOG, "--edit", str(FTPDIR), "")
        self.bench.ui("click", "--caption", DIALOG, "--button", "Testen")
        self.assertTrue(self.message("Klipora").startswith("Füllen Sie zuerst alle Angaben"))

        self.bench.ui("settext", "--caption", DIALOG, "--edit", str(FTPDIR), "/upload")
        self.bench.ui("click", "--caption", DIALOG, "--button", "OK")
        confirmed, settings = self.result(probe)
        self.assertEqual(confirmed, "1")
        self.assertEqual(settings["FTPDir"], "/upload")
        self.assertEqual(settings["FTPPort"], "21")

    def test_settings_test_through_the_upload_script(self):
        script = UploadWebServer()
        self.addCleanup(script.stop)
        probe, _ = self.open_dialog(*self.settings(FTPUpload="0", HTTPUploadScript=script.url(),
                                                   Domain=script.url("/")))
        disabled = [int(e["style"], 16) & 0x08000000 != 0 for e in self.edits()]
        self.assertEqual(disabled, [False, True, True, True, True, False],
                         "only the FTP fields are disabled in script mode")
        self.bench.ui("click", "--caption", DIALOG, "--button", "Testen")
        self.assertEqual(self.message("Klipora"), "Die Einstellungen sind korrekt.")
        self.assertIsNone(script.stored("kliptest.test"))
        self.bench.ui("click", "--caption", DIALOG, "--button", "OK")
        confirmed, settings = self.result(probe)
        self.assertEqual((confirmed, settings["FTPUpload"]), ("1", "0"))

    def rows(self):
        return [row.split("\t") for row in
                self.bench.ui("listview", "--caption", BROWSER).all("row")]

    def path(self):
        edits = [c for c in self.bench.ui("controls", "--caption", BROWSER).controls()
                 if c["class"].lower() == "edit"]
        return edits[0]["text"]

    def test_browser_moves_creates_removes_and_takes_over(self):
        for folder in ("sub", "leer"):
            os.makedirs(os.path.join(self.ftp.directory, folder), exist_ok=True)
            os.chmod(os.path.join(self.ftp.directory, folder), 0o777)
        probe, _ = self.open_dialog(*self.settings(FTPDir="/gibtsnicht"))
        self.bench.ui("click", "--caption", DIALOG, "--button", BROWSE_HINT)
        wait_until(lambda: self.bench.window("--caption", BROWSER, "--visible"), 15, "browser")
        wait_until(lambda: self.path() == "/", 15, "the login directory")
        self.bench.ui("listview", "--caption", BROWSER, "activate", "upload")
        wait_until(lambda: self.path() == "/upload", 15, "/upload")
        rows = self.rows()
        kinds = [row[1] for row in rows]
        self.assertEqual(kinds, sorted(kinds, key=lambda kind: kind != "Directory"), rows)
        self.assertIn(["a.png", "File", "image=4", "selected=0"], rows)
        self.picture(BROWSER, "ftp_browser_96.png")
        # The open button enters the selected directory; "up" goes back.
        self.bench.ui("listview", "--caption", BROWSER, "select", "sub")
        self.bench.ui("toolbar", "--caption", BROWSER, "1", "press", "100")
        wait_until(lambda: self.path() == "/upload/sub", 15, "/upload/sub")
        self.bench.ui("toolbar", "--caption", BROWSER, "1", "press", "101")
        wait_until(lambda: self.path() == "/upload", 15, "back in /upload")
        # A new directory: the name's blanks go.
        self.bench.ui("toolbar", "--caption", BROWSER, "1", "press", "102")
        self.bench.ui("type", "--caption", "Neues Verzeichnis", "--edit", "0", "neu er ordner")
        self.bench.ui("click", "--caption", "Neues Verzeichnis", "--button", "OK")
        wait_until(lambda: os.path.isdir(os.path.join(self.ftp.directory, "neuerordner")), 15,
                   "neuerordner")
        wait_until(lambda: any(row[0] == "neuerordner" for row in self.rows()), 15, "the list")
        self.bench.ui("listview", "--caption", BROWSER, "select", "leer")
        self.bench.ui("toolbar", "--caption", BROWSER, "1", "press", "103")
        wait_until(lambda: not os.path.exists(os.path.join(self.ftp.directory, "leer")), 15,
                   "leer removed")
        self.bench.ui("toolbar", "--caption", BROWSER, "0", "press", "100")
        self.bench.ui("gone", "--caption", BROWSER, "--visible", "--timeout", "10000")
        wait_until(lambda: self.edits()[FTPDIR]["text"] == "/upload", 10, "the taken directory")
        self.bench.ui("click", "--caption", DIALOG, "--button", "OK")
        confirmed, settings = self.result(probe)
        self.assertEqual((confirmed, settings["FTPDir"]), ("1", "/upload"))

    def test_browser_with_a_wrong_password_keeps_the_directory(self):
        probe, _ = self.open_dialog(*self.settings(FTPUserName="nobody", FTPPassword="falsch"))
        self.bench.ui("click", "--caption", DIALOG, "--button", BROWSE_HINT)
        text = self.message("Fehler")
        self.assertTrue(text.startswith("Fehler beim FTP-Zugriff: "), text)
        wait_until(lambda: self.path() == "ERROR", 10, "ERROR in the path field")
        self.bench.ui("syscommand", "--caption", BROWSER, "close")
        self.bench.ui("gone", "--caption", BROWSER, "--visible", "--timeout", "10000")
        self.assertEqual(self.edits()[FTPDIR]["text"], "upload")
        self.bench.ui("click", "--caption", DIALOG, "--button", "Abbrechen")
        self.result(probe)

    def test_pictures_at_144_dpi(self):
        self.bench.set_dpi(144)
        self.addCleanup(self.bench.reset_dpi)
        probe, _ = self.open_dialog(*self.settings())
        self.picture(DIALOG, "upload_dialog_144.png")
        self.bench.ui("click", "--caption", DIALOG, "--button", BROWSE_HINT)
        wait_until(lambda: self.bench.window("--caption", BROWSER, "--visible"), 15, "browser")
        wait_until(lambda: self.path() == "/upload", 15, "/upload")
        self.bench.ui("listview", "--caption", BROWSER, "select", "a.png")
        self.picture(BROWSER, "ftp_browser_144.png")
        self.bench.ui("syscommand", "--caption", BROWSER, "close")
        self.bench.ui("gone", "--caption", BROWSER, "--visible", "--timeout", "10000")
        self.bench.ui("click", "--caption", DIALOG, "--button", "Abbrechen")
        self.result(probe)

    def test_access_data_from_the_configuration_window(self):
        folder = os.path.join(self.bench.appdata(), "Klipora")
        os.makedirs(folder, exist_ok=True)
        ini = os.path.join(folder, "Klipora.ini")
        self.addCleanup(lambda: os.path.exists(ini) and os.remove(ini))
        values = dict(FTP=1, FTPUpload=1, FTPServer="127.0.0.1", FTPUserName=self.ftp.user,
                      FTPPassword=self.ftp.password, FTPDir="upload", FTPPort=2121,
                      Domain=self.web.url("/"))
        with open(ini, "w", newline="\r\n", encoding="cp1252") as f:
            f.write("[Options]\n" + "".join("%s=%s\n" % item for item in values.items()))
        self.start_klipora()
        self.bench.ui("syscommand", "--class", "TMain", "restore")
        self.wait_main_visible(True)
        # To the page "Aktionen" with the keyboard: Tab to the page tabs, then right twice.
        for _ in range(40):
            focus = self.bench.ui("tabwalk", "--class", "TMain", "--visible", "1").all("focus")
            if focus and focus[0].split("\t")[1] == "SysTabControl32":
                break
        self.bench.ui("keys", "--class", "TMain", "--visible", "right", "right")

        def open_access_data():
            self.bench.ui("click", "--class", "TMain", "--visible", "--button", "Zugangsdaten...",
                          "--mouse", timeout=60)
            wait_until(lambda: self.bench.window("--caption", DIALOG, "--visible"), 15, DIALOG)
            return self.edits()

        edits = open_access_data()
        self.assertEqual([e["text"] for e in edits][SERVER:FTPDIR + 1],
                         ["127.0.0.1", self.ftp.user, self.ftp.password, "upload"])
        self.bench.ui("settext", "--caption", DIALOG, "--edit", str(FTPDIR), "/anders")
        self.bench.ui("click", "--caption", DIALOG, "--button", "Abbrechen")
        self.bench.ui("gone", "--caption", DIALOG, "--visible", "--timeout", "10000")
        self.assertEqual(open_access_data()[FTPDIR]["text"], "upload", "Abbrechen kept a value")
        self.bench.ui("settext", "--caption", DIALOG, "--edit", str(FTPDIR), "/neu")
        self.bench.ui("click", "--caption", DIALOG, "--button", "OK")
        self.bench.ui("gone", "--caption", DIALOG, "--visible", "--timeout", "10000")
        self.bench.ui("click", "--class", "TMain", "--visible", "--button", "Speichern")
        with open(ini, encoding="cp1252") as f:
            stored = dict(line.rstrip("\r\n").split("=", 1) for line in f if "=" in line)
        self.assertEqual((stored["FTPDir"], stored["FTPPort"]), ("/neu", "21"))


if __name__ == "__main__":
    unittest.main()
