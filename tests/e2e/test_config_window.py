"""The configuration window as a user meets it: opened from the tray's
restore request, showing the stored settings, changed through mouse and
keyboard, saved with "Speichern"; autostart; tab order; bad settings files;
pictures of every page at 96 and 144 DPI (KLIPORA_PICTURES)."""

import os
import re
import shutil
import subprocess
import tempfile
import time
import unittest

from harness import BenchTestCase, wait_until

RUN_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Run"
KEYS = ["HotKey1", "HotKey2", "HotKey3", "WaitTimeout", "WaitTime", "MouseCursor",
        "SaveToFolder", "SaveType", "LocalNum", "CopyScreenshotAsGif2Cllpbrd", "ShowScreenshot",
        "SoundFile", "GIFOptColor", "GIFDithering", "JPEGComp", "FTP", "Domain", "FTPUpload",
        "FTPServer", "FTPUserName", "FTPPassword", "FTPPort", "FTPPassive", "FTPDir",
        "HTTPUploadScript"]
# The secure-transfer keys follow the upload keys.
TLS_KEYS = ["FTPTLS", "TrustedCertificates"]
PAGES = ["Allgemein", "Hotkey", "Aktionen", "Grafikoptimierung", "Info"]
# HKM_GETHOTKEY: key in the low byte, then 1 Shift, 2 Ctrl, 4 Alt.
SHIFT, CTRL, ALT = 0x100, 0x200, 0x400

NON_DEFAULT = dict(
    HotKey1=0x6078,            # Ctrl+Shift+F9
    HotKey2=0x2077,            # Shift+F8
    HotKey3=0xC04B,            # Ctrl+Alt+K
    WaitTimeout=1, WaitTime=7, MouseCursor=1, SaveToFolder=r"C:\Bilder\Klipora", SaveType=4,
    LocalNum=6, CopyScreenshotAsGif2Cllpbrd=1, ShowScreenshot=0,
    SoundFile=r"C:\Sounds\klick.wav", GIFOptColor=1, GIFDithering=5, JPEGComp=55, FTP=1,
    Domain="http://example.org/shots/", FTPUpload=0, FTPServer="ftp.example.org",
    FTPUserName="ich", FTPPassword="geheim", FTPPort=2121, FTPPassive=0, FTPDir="/shots",
    HTTPUploadScript="http://example.org/shots/upload.php")


def wine_path(path):
    return "Z:" + path.replace("/", "\\")


def set_dpi(bench, dpi):
    key = r"HKCU\Control Panel\Desktop"
    if dpi == 96:
        subprocess.run(["wine", "reg", "delete", key, "/v", "LogPixels", "/f"], env=bench.env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)
    else:
        subprocess.run(["wine", "reg", "add", key, "/v", "LogPixels", "/t", "REG_DWORD", "/d",
                        str(dpi), "/f"], env=bench.env, stdout=subprocess.DEVNULL, check=True,
                       timeout=30)


class ConfigWindowTest(BenchTestCase):
    def setUp(self):
        folder = os.path.join(self.bench.appdata(), "Klipora")
        os.makedirs(folder, exist_ok=True)
        self.ini = os.path.join(folder, "Klipora.ini")
        if os.path.exists(self.ini):
            os.remove(self.ini)
        self.addCleanup(lambda: os.path.exists(self.ini) and os.remove(self.ini))
        self.addCleanup(self.reg, "delete", RUN_KEY, "/v", "Klipora", "/f")
        self.pictures = os.environ["KLIPORA_PICTURES"]
        os.makedirs(self.pictures, exist_ok=True)

    # --- settings file and registry ------------------------------------------------------

    def write_settings(self, values):
        lines = ["[Options]"] + [f"{key}={value}" for key, value in values.items()]
        with open(self.ini, "w", newline="\r\n", encoding="cp1252") as f:
            f.write("\n".join(lines) + "\n")

    def read_settings(self):
        """The keys of the file in their order, with their values."""
        with open(self.ini, encoding="cp1252") as f:
            lines = [line.rstrip("\r\n") for line in f if line.strip()]
        self.assertEqual(lines[0], "[Options]")
        return [tuple(line.split("=", 1)) for line in lines[1:]]

    def reg(self, *args):
        return subprocess.run(["wine", "reg", *args], env=self.bench.env,
                              capture_output=True, text=True, timeout=30)

    def run_value(self):
        out = self.reg("query", RUN_KEY, "/v", "Klipora")
        match = re.search(r"Klipora\s+REG_SZ\s+(.*)", out.stdout)
        return match.group(1).strip() if match else None

    # --- the window ----------------------------------------------------------------------

    def open_window(self):
        """Starts Klipora and shows its window as a second start would."""
        self.program, _ = self.start_klipora()
        return self.show_window()

    def show_window(self):
        self.assertEqual(self.bench.ui("syscommand", "--class", "TMain", "restore").returncode, 0)
        return self.wait_main_visible(True)

    def controls(self):
        facts = self.bench.ui("controls", "--class", "TMain", "--caption", "Klipora")
        return facts.controls()

    def control(self, text, controls=None):
        found = [c for c in (controls or self.controls()) if c["text"] == text]
        self.assertEqual(len(found), 1, f"one control with the text {text!r}: {found}")
        return found[0]

    def of_class(self, cls, controls=None):
        return [c for c in (controls or self.controls()) if c["class"].lower() == cls.lower()]

    def checked(self, text, controls=None):
        return self.control(text, controls)["checked"] == "1"

    def enabled(self, text, controls=None):
        return self.control(text, controls)["enabled"] == "1"

    def focus_tabs(self):
        """Walks the focus to the tab control (Tab cycles through it)."""
        for _ in range(40):
            focus = self.tab("1")[0]
            if focus[1] == "SysTabControl32":
                return
        self.fail("Tab never reached the page tabs")

    def tab(self, count, back=False):
        """Presses Tab (or Shift+Tab) `count` times: the focused controls."""
        args = ["tabwalk", "--class", "TMain", "--visible", str(count)]
        if back:
            args.append("shift")
        facts = self.bench.ui(*args)
        self.assertEqual(facts.returncode, 0, facts)
        return [f.split("\t") for f in facts.all("focus")]

    def page(self, index):
        """Selects a page with the keyboard, as a user would."""
        self.focus_tabs()
        current = int(self.of_class("SysTabControl32")[0]["selected"])
        if index != current:
            self.keys(*["right" if index > current else "left"] * abs(index - current))
        tabs = self.of_class("SysTabControl32")[0]
        self.assertEqual(tabs["selected"], str(index))

    def keys(self, *chords):
        facts = self.bench.ui("keys", "--class", "TMain", "--visible", *chords)
        self.assertEqual(facts.returncode, 0, facts)

    def click(self, text):
        facts = self.bench.ui("click", "--class", "TMain", "--visible", "--button", text)
        self.assertEqual(facts.returncode, 0, facts)

    def picture(self, name):
        window = self.main_window()
        left, top, right, bottom = (int(v) for v in window["rect"].split())
        with tempfile.TemporaryDirectory() as tmp:
            screen = os.path.join(tmp, "screen.png")
            self.bench.x_screenshot(screen)
            path = os.path.join(self.pictures, name + ".png")
            subprocess.run(["convert", screen, "-crop",
                            f"{right - left}x{bottom - top}+{left}+{top}", "+repage", path],
                           check=True, timeout=30)
        return path

    # --- tests ---------------------------------------------------------------------------

    def test_shows_stored_settings_and_saves_what_the_user_changed(self):
        self.write_settings(NON_DEFAULT)
        self.open_window()
        c = self.controls()
        hotkeys = [int(h["hotkey"]) for h in self.of_class("msctls_hotkey32", c)]
        self.assertEqual(hotkeys, [CTRL | SHIFT | 0x78, SHIFT | 0x77, CTRL | ALT | 0x4B])
        for text, ticked in ((" Verzögerung verwenden", True), (" Mit Mauszeiger", True),
                             (" Anzeigen des Screenshots", False),
                             (" Screenshot als GIF in Zwischenablage kopieren, ansonsten als "
                              "Bitmap", True),
                             (" Bei jedem Windowsstart ausführen", False),
                             ("Lokaler Ordner (Angabe leer lassen um nicht zu speichern):", False),
                             ("in Verzeichnis auf FTP-Server:", True),
                             (" GIF", False), (" JPG", False), ("PNG", False), (" BMP", False),
                             ("TIFF", True)):
            self.assertEqual(self.checked(text, c), ticked, text)
        edits = [e["text"] for e in self.of_class("Edit", c)]
        self.assertEqual(edits, [r"C:\Sounds\klick.wav", "7", r"C:\Bilder\Klipora", "6"])
        self.assertEqual([u["pos"] for u in self.of_class("msctls_updown32", c)], ["7", "6"])
        combos = self.of_class("ComboBox", c)
        self.assertEqual([(b["selected"], b["count"]) for b in combos], [("1", "4"), ("5", "7")])
        self.assertEqual(self.of_class("msctls_trackbar32", c)[0]["pos"], "55")
        self.control("Bildqualität 55%", c)
        # Enabled by the rules: delay on, upload target chosen.
        self.assertEqual(self.of_class("Edit", c)[1]["enabled"], "1")
        self.assertEqual(self.of_class("Edit", c)[2]["enabled"], "0")
        self.assertTrue(self.enabled("Zugangsdaten...", c))
        for text in ("Sound nach Screenshot abspielen:", "Hotkey für Screenshot ganzer Bildschirm:",
                     "Hotkey für Screenshot aktives Fenster:",
                     "Hotkey für Screenshot Fensterinhalt aktives Fenster:", "Sekunden",
                     "Nach Screenshot automatisch speichern in", "als:",
                     "Nummerierung der Screenshots", "Stellen", "GIF-Grafiken", "Farboptimierung:",
                     "Reduktionsmethode:", "Standard", "JPG-Grafiken", "Speichern"):
            self.control(text, c)

        # Changes through the keyboard and the mouse.
        self.page(1)
        focus = self.tab(1)[-1]
        self.assertEqual(focus[1], "msctls_hotkey32")
        self.keys("ctrl+alt+f7")
        self.click(" Verzögerung verwenden")
        self.assertEqual(self.of_class("Edit")[1]["enabled"], "0")
        self.page(2)
        self.click("PNG")
        self.click("Lokaler Ordner (Angabe leer lassen um nicht zu speichern):")
        c = self.controls()
        self.assertEqual(self.of_class("Edit", c)[2]["enabled"], "1")
        self.assertFalse(self.enabled("Zugangsdaten...", c))
        shots = tempfile.mkdtemp(prefix="klipora-config-")
        self.bench.ui("settext", "--class", "TMain", "--edit", "2", wine_path(shots))
        self.bench.ui("settext", "--class", "TMain", "--edit", "0", r"C:\Sounds\neu.wav")
        self.page(3)
        self.click("Standard")
        c = self.controls()
        self.assertEqual([b["selected"] for b in self.of_class("ComboBox", c)], ["3", "0"])
        self.control("Bildqualität 90%", c)
        self.assertFalse(os.path.exists(self.ini) and dict(self.read_settings()).get(
            "JPEGComp") == "90", "Standard must not write the settings")

        self.click("Speichern")
        self.wait_main_visible(False)
        saved = self.read_settings()
        self.assertEqual([k for k, _ in saved], KEYS + TLS_KEYS)
        saved = saved[:len(KEYS)]
        expected = {k: str(v) for k, v in NON_DEFAULT.items()}
        expected.update(HotKey1=str(0xC076), WaitTimeout="0", SaveToFolder=wine_path(shots),
                        SaveType="3", SoundFile=r"C:\Sounds\neu.wav", GIFOptColor="3",
                        GIFDithering="0", JPEGComp="90", FTP="0")
        self.assertEqual(dict(saved), expected)

        # The new hotkey is Klipora's and captures; the old one is free again.
        taken = self.bench.ui("hotkey", "100", "ctrl+alt+f7", "ctrl+shift+f9")
        self.assertEqual(taken.all("hotkey"), ["ctrl+alt+f7\t0", "ctrl+shift+f9\t1"])
        self.bench.ui("keys", "ctrl+alt+f7")
        wait_until(lambda: os.listdir(shots), 20, "the capture of the new hotkey")

        # Unsaved edits survive hiding and showing again; the file keeps the saved values.
        self.show_window()
        self.page(1)
        self.click(" Mit Mauszeiger")
        self.bench.ui("syscommand", "--class", "TMain", "close")
        self.wait_main_visible(False)
        self.show_window()
        self.assertFalse(self.checked(" Mit Mauszeiger"))
        self.assertEqual(dict(self.read_settings())["MouseCursor"], "1")

    def test_bad_values_load_by_the_rules_and_save_what_the_controls_show(self):
        long_folder = "C:\\" + "x" * 4997
        for quality, numbering, shown_numbering in ((0, 0, "1"), (101, 11, "10")):
            with self.subTest(quality=quality, numbering=numbering):
                self.write_settings(dict(HotKey1=65535, JPEGComp=quality, LocalNum=numbering,
                                         WaitTime=45, GIFOptColor=9, GIFDithering=-1,
                                         SaveToFolder=long_folder,
                                         SoundFile=r"C:\fehlt\nicht-da.wav", SaveType=7))
                self.open_window()
                c = self.controls()
                self.assertEqual(self.of_class("msctls_hotkey32", c)[0]["hotkey"], "0")
                self.assertEqual(self.of_class("msctls_trackbar32", c)[0]["pos"], "90")
                self.assertEqual([u["pos"] for u in self.of_class("msctls_updown32", c)],
                                 ["30", shown_numbering])
                self.assertEqual([b["selected"] for b in self.of_class("ComboBox", c)],
                                 ["3", "0"])
                for text in (" GIF", " JPG", "PNG", " BMP", "TIFF"):
                    self.assertFalse(self.checked(text, c), text)
                folder = self.of_class("Edit", c)[2]["text"]
                self.assertEqual(folder, long_folder[:2047])
                self.page(2)
                self.click("Speichern")
                self.wait_main_visible(False)
                saved = dict(self.read_settings())
                self.assertEqual((saved["HotKey1"], saved["JPEGComp"], saved["LocalNum"],
                                  saved["WaitTime"], saved["GIFOptColor"], saved["GIFDithering"],
                                  saved["SaveType"], saved["SoundFile"]),
                                 ("0", "90", shown_numbering, "30", "3", "0", "7",
                                  r"C:\fehlt\nicht-da.wav"))
                self.assertEqual(saved["SaveToFolder"], long_folder[:2047])
                self.bench.kill_all()

    def immutable(self, path):
        """Not even root may change it (the bench runs as root)."""
        subprocess.run(["chattr", "+i", path], check=True, timeout=10)
        self.addCleanup(subprocess.run, ["chattr", "-i", path], timeout=10)

    def test_unwritable_settings_file_reports_and_keeps_the_window(self):
        self.write_settings(NON_DEFAULT)
        with open(self.ini, "rb") as f:
            before = f.read()
        self.immutable(self.ini)
        self.open_window()
        self.page(1)
        self.click(" Mit Mauszeiger")
        self.page(2)
        self.click("Speichern")
        box = self.bench.ui("msgbox", "--class", "#32770", "--visible", "--timeout", "10000")
        self.assertIn("kann nicht geschrieben werden", box.get("text", ""), box)
        self.assertIn(r"Klipora\Klipora.ini", box.get("text", ""))
        self.bench.ui("msgbox", "--class", "#32770", "--visible", "--press", "OK")
        # Nothing written, the window still open with the user's change.
        with open(self.ini, "rb") as f:
            self.assertEqual(f.read(), before)
        self.assertEqual(self.main_window()["visible"], "1")
        self.assertFalse(self.checked(" Mit Mauszeiger"))

    def test_settings_folder_that_cannot_take_a_file_saves_nothing_silently(self):
        folder = os.path.dirname(self.ini)
        self.immutable(folder)
        self.open_window()
        self.page(2)
        self.click("PNG")
        self.click("Speichern")
        self.wait_main_visible(False)
        self.assertFalse(os.path.exists(self.ini))
        self.assertEqual(self.bench.window("--class", "#32770", "--visible", timeout_ms=1000),
                         None)

    def test_autostart_box_writes_and_removes_the_run_value(self):
        self.open_window()
        self.click(" Bei jedem Windowsstart ausführen")
        ours = wait_until(self.run_value, 10, "the Run value")
        self.assertTrue(ours.endswith(r"\KLIPORA.EXE"), ours)
        self.assertEqual(ours, ours.upper())
        self.click(" Bei jedem Windowsstart ausführen")
        wait_until(lambda: self.run_value() is None, 10, "the Run value to go")
        self.bench.kill_all()

        # A lower-case copy of our path counts as ours; another path does not.
        for value, ticked in ((ours.lower(), True), (r"C:\ANDERS\KLIPORA.EXE", False)):
            with self.subTest(value=value):
                self.reg("add", RUN_KEY, "/v", "Klipora", "/t", "REG_SZ", "/d", value, "/f")
                self.open_window()
                self.assertEqual(self.checked(" Bei jedem Windowsstart ausführen"), ticked)
                self.bench.kill_all()
        self.assertEqual(self.run_value(), r"C:\ANDERS\KLIPORA.EXE")

    def test_tab_order_on_every_page_and_enter_saves_nothing(self):
        self.open_window()
        # Disabled controls (the delay, the upload button) are no stops; a
        # radio group is one stop.
        expected = {
            0: ["Button: Bei jedem Windowsstart ausführen", "Edit:", "Button:...",
                "Button:Abspielen"],
            1: ["msctls_hotkey32:"] * 3 + ["Button: Verzögerung verwenden",
                                           "Button: Mit Mauszeiger"],
            2: ["Button: Anzeigen des Screenshots",
                "Button: Screenshot als GIF in Zwischenablage kopieren, ansonsten als Bitmap",
                "Button:Lokaler Ordner (Angabe leer lassen um nicht zu speichern):", "Edit:",
                "Button:...", "Button: GIF", "Edit:4"],
            3: ["ComboBox:Win256 System-Farbpalette", "ComboBox:Ähnliche Farben",
                "Button:Standard", "msctls_trackbar32:"],
            4: [],
        }
        for index, stops in expected.items():
            with self.subTest(page=PAGES[index]):
                self.page(index)
                walk = [f"{f[1]}:{f[2]}" for f in self.tab(len(stops) + 2)]
                self.assertEqual(walk[:-1], stops + ["Button:Speichern"])
                self.assertTrue(walk[-1].startswith("SysTabControl32:"), walk)
                back = [f"{f[1]}:{f[2]}" for f in self.tab(len(stops) + 1, back=True)]
                self.assertEqual(back, ["Button:Speichern"] + stops[::-1])

        # Enter in an edit presses nothing: the window stays and nothing is written.
        self.page(0)
        self.tab(2)
        self.keys("enter")
        self.assertEqual(self.main_window()["visible"], "1")
        self.assertFalse(os.path.exists(self.ini))

    def test_sound_file_chosen_in_the_wav_dialog(self):
        sounds = tempfile.mkdtemp(prefix="klipora-sounds-")
        wav = os.path.join(sounds, "klang.wav")
        with open(wav, "wb") as f:
            f.write(b"RIFF\x24\x00\x00\x00WAVE")
        self.open_window()
        facts = self.bench.ui("click", "--class", "TMain", "--visible", "--button", "...",
                              "--mouse", "--timeout", "300")
        self.assertEqual(facts.returncode, 0, facts)
        dialog = self.bench.window("--class", "#32770", "--caption", "WAV-Datei öffnen",
                                   "--visible", timeout_ms=10000)
        self.assertIsNotNone(dialog, "the WAV dialog")
        parts = self.bench.ui("controls", "--hwnd", dialog["window"]).controls()
        self.assertIn("WAV-Dateien", [c["text"] for c in parts if c["class"] == "ComboBox"])
        # A file that does not exist: the dialog says so and stays open.
        missing = wine_path(os.path.join(sounds, "fehlt.wav"))
        self.bench.ui("settext", "--hwnd", dialog["window"], "--edit", "0", missing)
        self.bench.ui("click", "--hwnd", dialog["window"], "--button", "#1")

        def complaint():
            found = self.bench.ui("find", "--class", "#32770", "--visible").windows()
            return next((w for w in found if w["owner"] == dialog["window"]), None)
        box = wait_until(complaint, 10, "the dialog's message about the missing file")
        self.assertEqual(self.bench.ui("msgbox", "--hwnd", box["window"], "--press", "#1")
                         .returncode, 0)
        self.assertEqual(self.bench.window("--hwnd", dialog["window"])["visible"], "1")
        self.bench.ui("settext", "--hwnd", dialog["window"], "--edit", "0", wine_path(wav))
        self.bench.ui("click", "--hwnd", dialog["window"], "--button", "#1")
        self.bench.ui("gone", "--hwnd", dialog["window"], "--visible", "--timeout", "10000")
        self.assertEqual(self.of_class("Edit")[0]["text"], wine_path(wav))

    def test_save_folder_chosen_in_the_folder_browser(self):
        # On drive C: of the prefix, outside hidden folders: Wine's browser
        # cannot open a path below the Unix root (Z:) or through AppData and
        # stops at the last folder it shows.
        drive_c = self.bench.appdata().split("/drive_c/", 1)[0] + "/drive_c"
        shots = os.path.join(drive_c, "Screenshots März")
        os.makedirs(shots, exist_ok=True)
        self.addCleanup(shutil.rmtree, shots, True)
        folder = "C:\\Screenshots März"
        self.write_settings({"SaveToFolder": folder})
        self.open_window()
        self.page(2)
        for button, expected in (("#1", folder), ("#2", r"C:\Anderswo")):
            with self.subTest(button=button):
                if button == "#2":
                    self.bench.ui("settext", "--class", "TMain", "--edit", "2", expected)
                facts = self.bench.ui("click", "--class", "TMain", "--visible", "--button", "...",
                                      "--mouse", "--timeout", "300")
                self.assertEqual(facts.returncode, 0, facts)
                dialog = self.bench.window("--class", "#32770", "--visible", timeout_ms=10000)
                self.assertIsNotNone(dialog, "the folder browser")
                texts = [c["text"] for c in self.bench.ui("controls", "--hwnd",
                                                          dialog["window"]).controls()]
                self.assertIn("Geben Sie den Ordner für die Speicherung der Grafik an.", texts)
                # OK takes the folder it starts in (the one set); Cancel changes nothing.
                self.bench.ui("click", "--hwnd", dialog["window"], "--button", button)
                self.assertEqual(self.bench.ui("gone", "--hwnd", dialog["window"], "--visible",
                                               "--timeout", "10000").returncode, 0)
                self.assertEqual(self.of_class("Edit")[2]["text"], expected)

    def strip_text(self):
        c = self.controls()
        strips = [i for i, x in enumerate(c) if x["class"] == "TInfoStrip"]
        self.assertTrue(strips, f"no strip among {c}; Klipora running: {self.program.alive()}")
        strip = strips[0]
        return c[strip + 1]["text"]

    def test_tips_rotate_while_shown_and_stand_still_while_hidden(self):
        self.open_window()
        seen = [self.strip_text()]
        # The timer runs every 10 s while the window is shown.
        for _ in range(2):
            wait_until(lambda: self.strip_text() != seen[-1], 15, "the next tip")
            seen.append(self.strip_text())
        self.assertNotEqual(seen[0], seen[1])
        self.assertNotEqual(seen[1], seen[2])
        self.bench.ui("syscommand", "--class", "TMain", "minimize")
        self.wait_main_visible(False)
        hidden = self.strip_text()
        time.sleep(12)
        self.assertEqual(self.strip_text(), hidden)

    def test_pictures_of_every_page_at_96_and_144_dpi(self):
        self.write_settings(NON_DEFAULT)
        self.addCleanup(set_dpi, self.bench, 96)
        for dpi in (96, 144):
            with self.subTest(dpi=dpi):
                set_dpi(self.bench, dpi)
                window = self.open_window()
                left, top, right, bottom = (int(v) for v in window["rect"].split())
                # The frame adds a little; the client area is 477 x 480 scaled.
                self.assertGreaterEqual(right - left, 477 * dpi // 96)
                self.assertGreaterEqual(bottom - top, 480 * dpi // 96)
                for index, name in enumerate(PAGES):
                    self.page(index)
                    path = self.picture(f"config_{dpi}dpi_{index + 1}_{name.lower()}")
                    self.assertTrue(os.path.getsize(path) > 0)
                self.bench.kill_all()


if __name__ == "__main__":
    unittest.main()
