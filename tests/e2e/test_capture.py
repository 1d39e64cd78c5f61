"""Hotkey captures: a real key press makes a numbered file of the screen,
the capture is on the clipboard before the file is written, and a file that
cannot be written is reported without leaving a torso behind."""

import os
import shutil
import struct
import subprocess
import tempfile
import time
import unittest

from harness import BenchTestCase, Facts, differing_pixels, wait_until

WARNING_OFF_SCREEN = ("Ein Teil des Fensters lag im nicht sichtbaren Bildschirmbereich, dieser "
                      "Bereich fehlt im Screenshot!")


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        raise AssertionError(f"{path} is no PNG")
    return struct.unpack(">II", head[16:24])


def wine_path(path):
    return "Z:" + path.replace("/", "\\")


class CaptureTest(BenchTestCase):
    def setUp(self):
        self.shots = tempfile.mkdtemp(prefix="klipora-shots-")
        self.addCleanup(shutil.rmtree, self.shots, True)
        folder = os.path.join(self.bench.appdata(), "Klipora")
        os.makedirs(folder, exist_ok=True)
        self.ini = os.path.join(folder, "Klipora.ini")
        self.addCleanup(lambda: os.path.exists(self.ini) and os.remove(self.ini))

    def write_settings(self, **values):
        lines = ["[Options]"] + [f"{key}={value}" for key, value in values.items()]
        with open(self.ini, "w", newline="\r\n") as f:
            f.write("\n".join(lines) + "\n")

    def shot(self, number, ext="png"):
        return os.path.join(self.shots, f"image{number:04d}.{ext}")

    def wait_shot(self, number, timeout=20):
        path = self.shot(number)
        wait_until(lambda: os.path.exists(path) and os.path.getsize(path) > 0, timeout,
                   os.path.basename(path))
        time.sleep(0.2)  # written completely
        return path

    def open_test_window(self, style, x, y, width, height, life_ms=60000):
        """A window with known pixels in front; its facts (rect, client)."""
        program = self.bench.start(self.bench.uihelper, "window", style, str(x), str(y),
                                   str(width), str(height), str(life_ms))
        wait_until(lambda: "ready=1" in program.output(), 20, "the test window")
        facts = Facts(0, program.output())
        facts.rect = tuple(int(v) for v in facts.get("rect").split())
        facts.client = tuple(int(v) for v in facts.get("client").split())
        return facts

    def press(self, chord, window=None):
        args = ["--hwnd", window.get("window")] if window else []
        self.assertEqual(self.bench.ui("keys", *args, chord).returncode, 0)

    def x_screen(self):
        path = os.path.join(self.shots, "x-root.png")
        self.bench.x_screenshot(path)
        return path

    def assert_matches_x(self, path, rect, whole_screen=False):
        """The capture (or, of a whole-screen capture, its part `rect`) has
        the pixels X shows in `rect`."""
        left, top, right, bottom = rect
        crop = (left, top, right - left, bottom - top)
        count, box = differing_pixels(path, self.x_screen(), crop,
                                      crop_image=whole_screen)
        self.assertEqual(count, 0, f"{path} differs from the X screen in {box}")

    def message(self, caption, press="OK"):
        box = self.bench.ui("msgbox", "--caption", caption, "--timeout", "15000", "--press",
                            press)
        self.assertEqual(box.returncode, 0, box)
        return box.get("text")

    def clipboard_targets(self):
        return subprocess.run(["xclip", "-selection", "clipboard", "-t", "TARGETS", "-o"],
                              env=self.bench.env, stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, timeout=10).stdout.decode()

    def test_ctrl_f11_saves_the_whole_screen_as_the_next_number(self):
        self.write_settings(SaveToFolder=wine_path(self.shots + "/sub"), SaveType=3,
                            LocalNum=4, ShowScreenshot=0)
        # An older capture in the folder: the numbering continues after it.
        os.makedirs(self.shots + "/sub")
        open(self.shots + "/sub/IMAGE0041.PNG", "wb").close()
        program, _ = self.start_klipora()

        self.assertEqual(self.bench.ui("keys", "ctrl+f11").returncode, 0)
        target = self.shots + "/sub/image0042.png"
        wait_until(lambda: os.path.exists(target) and os.path.getsize(target) > 0, 20,
                   "the capture file")
        width, height = png_size(target)
        screen = subprocess.run(["xdpyinfo"], env=self.bench.env, stdout=subprocess.PIPE,
                                timeout=10).stdout.decode()
        self.assertIn(f"dimensions:    {width}x{height} pixels", screen)
        self.assertIn("image/bmp", self.clipboard_targets())
        # A bitmap of the capture's size.
        bmp = subprocess.run(["xclip", "-selection", "clipboard", "-t", "image/bmp", "-o"],
                             env=self.bench.env, stdout=subprocess.PIPE, timeout=10).stdout
        self.assertEqual(bmp[:2], b"BM")
        self.assertEqual(struct.unpack("<ii", bmp[18:26]), (width, height))
        self.assertTrue(program.alive())

    def test_gif_option_puts_exactly_the_saved_gif_on_the_clipboard(self):
        self.write_settings(SaveToFolder=wine_path(self.shots), SaveType=0, ShowScreenshot=0,
                            CopyScreenshotAsGif2Cllpbrd=1, GIFOptColor=1, GIFDithering=1)
        self.start_klipora()
        self.bench.ui("keys", "ctrl+f11")
        target = self.shots + "/image0001.gif"
        wait_until(lambda: os.path.exists(target) and os.path.getsize(target) > 0, 30,
                   "the GIF capture")
        targets = self.clipboard_targets().splitlines()
        self.assertIn("GIF Image", targets)
        self.assertNotIn("image/bmp", targets)
        clip = subprocess.run(["xclip", "-selection", "clipboard", "-t", "GIF Image", "-o"],
                              env=self.bench.env, stdout=subprocess.PIPE, timeout=10).stdout
        with open(target, "rb") as f:
            self.assertEqual(clip, f.read())

    def test_a_refused_hotkey_is_reported_and_the_others_still_work(self):
        refused = ("Konnte Hotkey Strg+F11 nicht registrieren. Verwenden Sie einen anderen "
                   "Hotkey!")
        # The same combination twice in the settings: the second one is
        # refused, Ctrl+F11 still captures the screen.
        with self.subTest("twice in the settings"):
            self.write_settings(HotKey1=16506, HotKey2=16506, SaveToFolder=wine_path(self.shots),
                                SaveType=2, ShowScreenshot=0)
            program = self.bench.start(self.bench.klipora)
            self.assertEqual(self.message("Fehler"), refused)
            self.assertIsNotNone(self.main_window(timeout_ms=15000))
            self.press("ctrl+f11")
            wait_until(lambda: os.path.exists(self.shot(1, "bmp")), 20, "the BMP capture")
            self.assertTrue(program.alive())
        # Another program holds Ctrl+F11: F11 and Alt+F11 still work.
        with self.subTest("taken by another program"):
            self.bench.kill_all()
            holder = self.bench.start(self.bench.uihelper, "hotkey", "60000", "ctrl+f11")
            wait_until(lambda: "ctrl+f11\t1" in holder.output(), 10, "the hotkey to be taken")
            self.write_settings(SaveToFolder=wine_path(self.shots), SaveType=2, ShowScreenshot=0)
            program = self.bench.start(self.bench.klipora)
            self.assertEqual(self.message("Fehler"), refused)
            window = self.open_test_window("framed", 300, 200, 400, 300)
            for number, chord in ((1, "f11"), (2, "alt+f11")):
                self.press(chord, window)
                wait_until(lambda: os.path.exists(self.shot(number, "bmp")), 20, chord)
            self.assertTrue(program.alive())

    def test_window_and_client_area_match_what_x_shows(self):
        self.write_settings(SaveToFolder=wine_path(self.shots), SaveType=3, ShowScreenshot=0)
        self.start_klipora()
        window = self.open_test_window("framed", 200, 150, 420, 300)
        self.bench.xdotool("mousemove", "1000", "900")  # not over the window
        self.press("f11", window)
        self.assert_matches_x(self.wait_shot(1), window.rect)
        self.assertEqual(png_size(self.shot(1)), (420, 300))
        self.press("alt+f11", window)
        self.assert_matches_x(self.wait_shot(2), window.client)

        # X's own idea of the window: the frame the window manager drew is in
        # the window capture, and the X window is exactly the client area.
        xid = subprocess.run(["xdotool", "search", "--name", "Klipora Testfenster"],
                             env=self.bench.env, stdout=subprocess.PIPE,
                             timeout=10).stdout.split()[0]
        info = subprocess.run(["xwininfo", "-id", xid], env=self.bench.env,
                              stdout=subprocess.PIPE, timeout=10).stdout.decode()
        value = lambda name: int(info.split(name + ":")[1].split()[0])
        x, y = value("Absolute upper-left X"), value("Absolute upper-left Y")
        w, h = value("Width"), value("Height")
        self.assertEqual((x, y, x + w, y + h), window.client)
        extents = subprocess.run(["xprop", "-id", xid, "_NET_FRAME_EXTENTS"],
                                 env=self.bench.env, stdout=subprocess.PIPE,
                                 timeout=10).stdout.decode()
        fl, fr, ft, fb = (int(v) for v in extents.split("=")[1].split(","))
        left, top, right, bottom = window.rect
        self.assertTrue(left <= x - fl and top <= y - ft and x + w + fr <= right
                        and y + h + fb <= bottom + 1, (window.rect, extents))

    def test_pointer_is_drawn_only_when_asked_and_inside_the_target(self):
        cases = [  # MouseCursor, pointer over the window, drawn
            (1, True, True),
            (0, True, False),
            (1, False, False),
        ]
        for number, (mouse_cursor, inside, drawn) in enumerate(cases, 1):
            with self.subTest(MouseCursor=mouse_cursor, inside=inside):
                self.bench.kill_all()
                self.write_settings(SaveToFolder=wine_path(self.shots), SaveType=3,
                                    ShowScreenshot=0, MouseCursor=mouse_cursor)
                self.start_klipora()
                window = self.open_test_window("framed", 300, 200, 400, 300)
                left, top = window.rect[:2]
                pointer = (500, 360) if inside else (1100, 900)
                self.bench.xdotool("mousemove", *map(str, pointer))
                time.sleep(0.3)
                self.press("f11", window)
                count, box = differing_pixels(
                    self.wait_shot(number), self.x_screen(),
                    (left, top, window.rect[2] - left, window.rect[3] - top))
                if not drawn:
                    self.assertEqual(count, 0, box)
                    continue
                # X does not show the pointer; the capture has it with its hot
                # spot (the arrow's tip) on the pointer's pixel.
                self.assertGreater(count, 20)
                w, h, x, y = (int(v) for v in box.replace("+", "x").split("x"))
                self.assertEqual((x, y), (pointer[0] - left, pointer[1] - top), box)
                self.assertLessEqual(max(w, h), 32, box)

    def test_delay_shows_the_screen_three_seconds_later_and_the_tray_answers(self):
        self.write_settings(SaveToFolder=wine_path(self.shots), SaveType=3, ShowScreenshot=0,
                            WaitTimeout=1, WaitTime=3)
        self.start_klipora()
        icon = wait_until(self.bench.tray_icons, 15, "the tray icon")[0]
        pressed = time.time()
        self.press("ctrl+f11")

        # During the wait a double click on the tray icon opens the
        # configuration window; the capture must show it.
        self.click_tray_icon(icon, repeat=2)
        main = self.wait_main_visible(True, timeout=2.5)
        shown = time.time()
        self.bench.xdotool("mousemove", "1000", "900")
        path = self.wait_shot(1)
        taken = os.path.getmtime(path)
        self.assertGreaterEqual(taken - pressed, 3.0)
        self.assertLess(shown, taken, "the tray was not answered during the wait")
        self.assert_matches_x(path, tuple(int(v) for v in main["rect"].split()),
                              whole_screen=True)

    def test_window_partly_off_screen_warns_and_is_saved_after_ok(self):
        self.write_settings(SaveToFolder=wine_path(self.shots), SaveType=3, ShowScreenshot=0)
        self.start_klipora()
        window = self.open_test_window("popup", -150, 600, 400, 300)
        self.assertEqual(window.rect[0], -150)
        self.press("f11", window)
        self.assertEqual(self.message("Warnung"), WARNING_OFF_SCREEN)
        self.wait_shot(1)
        self.assertEqual(png_size(self.shot(1)), (400, 300))

    def test_raised_dpi_still_captures_every_physical_pixel(self):
        key = r"HKCU\Control Panel\Desktop"
        subprocess.run(["wine", "reg", "add", key, "/v", "LogPixels", "/t", "REG_DWORD", "/d",
                        "144", "/f"], env=self.bench.env, stdout=subprocess.DEVNULL, check=True,
                       timeout=30)
        self.addCleanup(subprocess.run, ["wine", "reg", "delete", key, "/v", "LogPixels", "/f"],
                        env=self.bench.env, stdout=subprocess.DEVNULL, timeout=30)
        self.write_settings(SaveToFolder=wine_path(self.shots), SaveType=3, ShowScreenshot=0)
        self.start_klipora()
        self.open_test_window("framed", 300, 200, 400, 300)
        self.bench.xdotool("mousemove", "1000", "900")
        self.press("ctrl+f11")
        path = self.wait_shot(1)
        self.assertEqual(png_size(path), (1920, 1080))
        self.assert_matches_x(path, (0, 0, 1920, 1080), whole_screen=True)

    def test_bad_targets_and_a_busy_clipboard_leave_klipora_running(self):
        self.write_settings(SaveToFolder=wine_path(self.shots), SaveType=3, ShowScreenshot=0,
                            WaitTimeout=1, WaitTime=2)
        program, _ = self.start_klipora()
        # A window without area: a clear message, no file.
        empty = self.open_test_window("popup", 300, 200, 0, 0)
        self.press("alt+f11", empty)
        self.assertIn("keine sichtbare Fläche", self.message("Warnung"))

        # The target window closes during the delay: whatever is in front
        # then is captured (or reported), and Klipora carries on.
        closing = self.open_test_window("framed", 300, 200, 400, 300, life_ms=1000)
        self.press("f11", closing)
        time.sleep(3)
        self.bench.ui("msgbox", "--timeout", "500", "--press", "OK")
        self.assertTrue(program.alive())

        # Another program holds the clipboard: the error is shown, the capture
        # is still saved.
        before = len(os.listdir(self.shots))
        holder = self.bench.start(self.bench.uihelper, "holdclipboard", "8000")
        wait_until(lambda: "held=1" in holder.output(), 10, "the clipboard to be held")
        self.press("ctrl+f11")
        self.assertEqual(self.message("Fehler"), "Zwischenablage kann nicht geöffnet werden")
        wait_until(lambda: len(os.listdir(self.shots)) > before, 20, "the saved capture")
        self.assertTrue(program.alive())

    def test_presses_against_a_held_clipboard_cost_no_gdi_objects(self):
        # Nothing is saved: only the capture and the refused clipboard copy.
        self.write_settings(ShowScreenshot=0)
        program, _ = self.start_klipora()
        holder = self.bench.start(self.bench.uihelper, "holdclipboard", "120000")
        wait_until(lambda: "held=1" in holder.output(), 10, "the clipboard to be held")

        def press():
            self.press("ctrl+f11")
            self.assertEqual(self.message("Fehler"), "Zwischenablage kann nicht geöffnet werden")
            self.bench.ui("gone", "--class", "#32770", "--timeout", "5000")

        def gdi_objects():
            facts = self.bench.ui("gdiobjects", "--class", "TMain")
            self.assertEqual(facts.returncode, 0, facts)
            return int(facts.get("gdi"))

        press()  # the first press's one-time objects (fonts, cursors) settle
        before = gdi_objects()
        for _ in range(8):
            press()
        self.assertEqual(gdi_objects(), before)
        self.assertTrue(program.alive())

    def test_a_full_disk_is_reported_and_no_partial_file_stays(self):
        disk = self.shots + "/full"
        os.makedirs(disk)
        mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=64k", "klipora-test", disk],
                                 stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=10)
        if mounted.returncode != 0:
            self.skipTest("cannot mount a small tmpfs: " + mounted.stderr.decode().strip())
        self.addCleanup(subprocess.run, ["umount", "-l", disk], timeout=10)
        # A BMP of the screen is far larger than the disk.
        self.write_settings(SaveToFolder=wine_path(disk), SaveType=2, ShowScreenshot=0)
        program, _ = self.start_klipora()

        self.bench.ui("keys", "ctrl+f11")
        box = self.bench.ui("msgbox", "--class", "#32770", "--caption", "Klipora",
                            "--timeout", "20000", "--press", "#1")
        self.assertEqual(box.get("text"),
                         f"Konnte Datei {wine_path(disk)}\\image0001.bmp nicht speichern!", box)
        self.assertEqual(box.get("icon"), "exclamation", box)
        self.assertEqual(os.listdir(disk), [])
        self.assertTrue(program.alive())


if __name__ == "__main__":
    unittest.main()
