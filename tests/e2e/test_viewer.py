"""The screenshot window as a user meets it after a hotkey press: its label,
the question before an unsaved capture is lost, Save as through the system's
save dialog, Resize, and pictures of the windows at 96 and 144 DPI for a
reviewer (KLIPORA_PICTURES)."""

import os
import shutil
import subprocess
import tempfile
import time
import unittest

from harness import CONVERT, BenchTestCase, differing_pixels, spread, wait_until

CAPTION = "Neuer Screenshot"
QUESTION = "Dieser Screenshot wurde noch nicht gespeichert. Jetzt speichern?"
SCREEN = (1920, 1080)
IDYES, IDNO, IDCANCEL = 6, 7, 2
# The information strip's links that open a page of the configuration
# window, with that page's index (Allgemein 0 ... Info 4).
CONFIG_LINKS = {"Hotkeys ändern": 1, "Verzögerung einstellen": 1, "Mauszeiger einschalten": 1,
                "Klang wählen": 0, "Autostart einrichten": 0, "Format wählen": 2,
                "Nummerierung einstellen": 2, "Zwischenablage einstellen": 2,
                "Upload einrichten": 2, "Anzeige einschalten": 2, "Farboptimierung wählen": 3,
                "Reduktionsmethode wählen": 3, "Bildqualität einstellen": 3, "Programminfo": 4}


def wine_path(path):
    return "Z:" + path.replace("/", "\\")


def set_dpi(bench, dpi):
    subprocess.run(["wine", "reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels", "/t",
                    "REG_DWORD", "/d", str(dpi), "/f"], env=bench.env,
                   stdout=subprocess.DEVNULL, check=True, timeout=30)


def clear_dpi(bench):
    subprocess.run(["wine", "reg", "delete", r"HKCU\Control Panel\Desktop", "/v", "LogPixels",
                    "/f"], env=bench.env, stdout=subprocess.DEVNULL, timeout=30)


def image_info(path, fmt):
    return subprocess.run([CONVERT, path, "-format", fmt, "info:"], stdout=subprocess.PIPE,
                          check=True, timeout=60).stdout.decode().strip()


class ViewerCase(BenchTestCase):
    """Driving Klipora and its screenshot windows."""

    def setUp(self):
        self.shots = tempfile.mkdtemp(prefix="klipora-viewer-")
        self.addCleanup(shutil.rmtree, self.shots, True)
        self.pictures = os.environ.get("KLIPORA_PICTURES", self.shots)
        os.makedirs(self.pictures, exist_ok=True)
        folder = os.path.join(self.bench.appdata(), "Klipora")
        os.makedirs(folder, exist_ok=True)
        self.ini = os.path.join(folder, "Klipora.ini")
        self.addCleanup(lambda: os.path.exists(self.ini) and os.remove(self.ini))

    # --- driving the program -------------------------------------------------

    def capture(self, dpi=None, **settings):
        """Starts Klipora with these settings, presses Ctrl+F11 and returns
        the facts of the screenshot window that opens."""
        values = {"ShowScreenshot": 1, "SaveType": 3, **settings}
        with open(self.ini, "w", newline="\r\n") as f:
            f.write("[Options]\n" + "".join(f"{k}={v}\n" for k, v in values.items()))
        if dpi:
            set_dpi(self.bench, dpi)
            self.addCleanup(clear_dpi, self.bench)
        self.start_klipora()
        # Known pixels on the whole screen, every one differing from its
        # neighbours, so that what the window shows can be checked.
        pattern = self.bench.start(self.bench.uihelper, "window", "popup", "0", "0",
                                   str(SCREEN[0]), str(SCREEN[1]), "120000")
        wait_until(lambda: "ready=1" in pattern.output(), 20, "the pattern window")
        self.assertEqual(self.bench.ui("keys", "ctrl+f11").returncode, 0)
        return self.window()

    def window(self, caption=CAPTION, timeout_ms=20000):
        window = self.bench.window("--caption", caption, "--visible", timeout_ms=timeout_ms)
        self.assertIsNotNone(window, f'no window "{caption}"')
        return window

    def statics(self, window):
        facts = self.bench.ui("controls", "--hwnd", window["window"])
        return [c["text"] for c in facts.controls()
                if c["class"] == "Static" and c["visible"] == "1" and c.get("text")]

    def label(self, window):
        return self.statics(window)[0]

    def click(self, window, button):
        facts = self.bench.ui("click", "--hwnd", window["window"], "--button", button)
        self.assertEqual(facts.returncode, 0, facts)

    def answer(self, button_id, caption="Bestätigung", text=QUESTION):
        box = self.bench.ui("msgbox", "--caption", caption, "--timeout", "15000", "--press",
                            f"#{button_id}")
        self.assertEqual(box.returncode, 0, box)
        if text is not None:
            self.assertEqual(box.get("text"), text)
        return box

    def save_as(self, window, name, filter_index):
        self.click(window, "Speichern unter...")
        facts = self.bench.ui("savedialog", "--timeout", "15000", name, str(filter_index))
        self.assertEqual(facts.returncode, 0, facts)

    def assert_save_dialog_preview(self, window, picture):
        """Saves the capture as a GIF, opens Save as again, selects that file
        and checks the preview beside the list: its size and a picture."""
        self.save_as(window, wine_path(os.path.join(self.shots, "vorschau")), 1)
        self.click(window, "Speichern unter...")
        dialog = self.bench.window("--class", "#32770", "--visible", timeout_ms=15000)
        self.assertIsNotNone(dialog, "no save dialog")
        # A folder typed as the name and Enter: the dialog goes there.
        self.bench.ui("settext", "--hwnd", dialog["window"], "--edit", "0", wine_path(self.shots))
        self.bench.ui("keys", "--hwnd", dialog["window"], "enter")
        wait_until(lambda: self.bench.ui("listview", "--hwnd", dialog["window"], "select",
                                         "vorschau.gif").returncode == 0, 10, "vorschau.gif listed")

        def preview():
            controls = self.bench.ui("controls", "--hwnd", dialog["window"]).controls()
            size = [c for c in controls if c["id"] == "1001" and c["text"]]
            box = [c for c in controls if c["id"] == "1000"]
            return (size[0]["text"], box[0]) if size and box else None
        size, box = wait_until(preview, 10, "the preview of vorschau.gif")
        self.assertEqual(size, "%dx%d" % SCREEN)
        path, (x, y, _, _) = self.snapshot(dialog, picture)
        left, top, right, bottom = (int(v) for v in box["rect"].split())
        inner = (left - x + 8, top - y + 8, right - left - 16, bottom - top - 16)
        self.assertGreater(spread(path, inner), 0.05, "the preview box is empty")
        cancel = self.bench.ui("savedialog", "--timeout", "15000", ":cancel", "0")
        self.assertEqual(cancel.returncode, 0, cancel)

    def gone(self, window):
        return self.bench.ui("gone", "--hwnd", window["window"], "--visible",
                             "--timeout", "10000").returncode == 0

    def snapshot(self, window, name):
        """The window's client area as X shows it, saved for a reviewer."""
        time.sleep(0.5)  # painting
        x, y, w, h = (int(v) for v in self.bench.window(
            "--hwnd", window["window"])["client_area"].split())
        screen = os.path.join(self.shots, "screen.png")
        self.bench.x_screenshot(screen)
        path = os.path.join(self.pictures, name)
        subprocess.run([CONVERT, screen, "-crop", f"{w}x{h}+{x}+{y}", "+repage", path],
                       check=True, timeout=60)
        return path, (x, y, w, h)

    def assert_shows(self, window, path):
        """The picture area shows the top-left part of the file's image."""
        x, y, w, h = (int(v) for v in self.bench.window(
            "--hwnd", window["window"])["client_area"].split())
        time.sleep(0.5)
        screen = os.path.join(self.shots, "screen.png")
        self.bench.x_screenshot(screen)
        view = (x, y, 400, 200)  # well inside the picture area at any DPI
        shown = os.path.join(self.shots, "shown.png")
        subprocess.run([CONVERT, path, "-crop", "400x200+0+0", "+repage", shown], check=True,
                       timeout=60)
        count, box = differing_pixels(shown, screen, view)
        self.assertEqual(count, 0, f"the window does not show {path} ({box})")


class ViewerTest(ViewerCase):
    def test_saved_capture_shows_its_path_and_closes_without_question(self):
        window = self.capture(SaveToFolder=wine_path(self.shots), LocalNum=3)
        written = os.path.join(self.shots, "image001.png")
        self.assertTrue(os.path.exists(written))
        self.assertEqual(self.label(window),
                         wine_path(self.shots) + "\\image001.png " + "%dx%d" % SCREEN)
        self.assert_shows(window, written)
        self.snapshot(window, "screenshot_window_96dpi.png")
        self.click(window, "Schließen")
        self.assertTrue(self.gone(window))
        self.assertIsNone(self.bench.window("--class", "#32770", "--visible", timeout_ms=500))

    def test_unsaved_capture_asks_before_closing(self):
        window = self.capture(SaveToFolder="")
        self.assertEqual(self.label(window), "Neue Grafik %dx%d" % SCREEN)
        # Cancel keeps it; Escape asks as the button does.
        self.click(window, "Schließen")
        self.answer(IDCANCEL)
        self.assertIsNotNone(self.bench.window("--hwnd", window["window"], "--visible"))
        self.bench.ui("keys", "--hwnd", window["window"], "escape")
        # Yes opens the save dialog; cancelling it keeps the window, unsaved.
        self.answer(IDYES)
        cancel = self.bench.ui("savedialog", "--timeout", "15000", ":cancel", "0")
        self.assertEqual(cancel.returncode, 0, cancel)
        self.assertEqual(self.label(window), "Neue Grafik %dx%d" % SCREEN)
        self.bench.ui("syscommand", "--hwnd", window["window"], "close")
        self.answer(IDNO)
        self.assertTrue(self.gone(window))

    def test_save_as_writes_by_the_typed_extension_or_the_filter(self):
        window = self.capture(SaveToFolder="", GIFOptColor=1)
        cases = [  # typed name, filter index, file written, its ImageMagick format
            ("plain", 4, "plain.png", "PNG"),
            ("x.gif", 4, "x.gif", "GIF"),
            ("x.JPEG", 1, "x.JPEG", "JPEG"),
            ("y.tif", 1, "y.tif", "TIFF"),
            ("z.bmp", 1, "z.bmp", "BMP3"),
        ]
        for typed, index, written, fmt in cases:
            with self.subTest(typed=typed):
                self.save_as(window, wine_path(os.path.join(self.shots, typed)), index)
                path = os.path.join(self.shots, written)
                wait_until(lambda: self.label(window).startswith(wine_path(path)), 30,
                           f"the label to name {written}")
                self.assertEqual(image_info(path, "%m %w %h"), "%s %d %d" % (fmt, *SCREEN))
                # What the window shows is the file read back (GIF: the web
                # palette's colours, JPEG: its losses).
                self.assert_shows(window, path)
        # An extension without a format writes nothing and says so.
        self.save_as(window, wine_path(os.path.join(self.shots, "x.txt")), 4)
        self.answer(1, caption="Fehler", text=None)
        self.assertFalse(os.path.exists(os.path.join(self.shots, "x.txt")))
        # Saved now: closing asks nothing.
        self.click(window, "Schließen")
        self.assertTrue(self.gone(window))

    def test_save_dialog_previews_the_selected_picture(self):
        window = self.capture(SaveToFolder=wine_path(self.shots), LocalNum=3)
        self.assert_save_dialog_preview(window, "save_dialog_96dpi.png")

    def test_full_disk_reports_and_keeps_the_state(self):
        window = self.capture(SaveToFolder="")
        full = os.path.join(self.shots, "full")
        os.makedirs(full)
        subprocess.run(["mount", "-t", "tmpfs", "-o", "size=4k", "tmpfs", full], check=True,
                       timeout=30)
        self.addCleanup(subprocess.run, ["umount", full], timeout=30)
        self.save_as(window, wine_path(os.path.join(full, "a.png")), 4)
        self.answer(1, caption="Fehler", text="Kann Datei nicht speichern.")
        self.assertEqual(os.listdir(full), [])  # no torso left behind
        self.assertEqual(self.label(window), "Neue Grafik %dx%d" % SCREEN)
        self.click(window, "Schließen")
        self.answer(IDNO)
        self.assertTrue(self.gone(window))

    def test_resize_by_percent_and_by_pixels(self):
        window = self.capture(SaveToFolder="")
        self.click(window, "Größe...")
        dialog = self.window("Größe ändern")
        self.snapshot(dialog, "resize_dialog_96dpi.png")
        # "12a" in the width resets it to the picture's width when left.
        self.bench.ui("type", "--hwnd", dialog["window"], "--edit", "0", "1")
        self.bench.ui("settext", "--hwnd", dialog["window"], "--edit", "0", "12a")
        self.bench.ui("keys", "--hwnd", dialog["window"], "tab")
        texts = [c["text"] for c in self.bench.ui("controls", "--hwnd", dialog["window"])
                 .controls() if c["class"] == "Edit"]
        self.assertEqual(texts, [str(SCREEN[0]), str(SCREEN[1]), "100", "100"])
        self.click(dialog, "Prozentsatz der Originalgröße")
        self.bench.ui("settext", "--hwnd", dialog["window"], "--edit", "2", "50")
        self.bench.ui("settext", "--hwnd", dialog["window"], "--edit", "3", "50")
        self.click(dialog, "OK")
        half = (SCREEN[0] // 2, SCREEN[1] // 2)
        wait_until(lambda: self.label(window) == "Neue Grafik %dx%d" % half, 10,
                   "the label after the resize")

        # Another ratio: 480 x 540 keeps the aspect, so the picture is
        # 480 x 270 with black below.
        self.click(window, "Größe...")
        dialog = self.window("Größe ändern")
        self.bench.ui("settext", "--hwnd", dialog["window"], "--edit", "0", "480")
        self.click(dialog, "OK")
        wait_until(lambda: self.label(window) == "Neue Grafik 480x540", 10, "the new label")
        self.save_as(window, wine_path(os.path.join(self.shots, "r.png")), 4)
        path = os.path.join(self.shots, "r.png")
        wait_until(lambda: self.label(window).startswith(wine_path(path)), 30, "the save")
        below = subprocess.run([CONVERT, path, "-crop", "480x270+0+270", "+repage", "-format",
                                "%[fx:maxima]", "info:"], stdout=subprocess.PIPE, check=True,
                               timeout=60).stdout.decode()
        self.assertEqual(float(below), 0.0)
        self.click(window, "Schließen")
        self.assertTrue(self.gone(window))

    def test_windows_at_144_dpi(self):
        window = self.capture(dpi=144, SaveToFolder=wine_path(self.shots), LocalNum=3)
        _, (_, _, w, h) = self.snapshot(window, "screenshot_window_144dpi.png")
        self.assertEqual((w, h), ((651 * 144 + 48) // 96, (425 * 144 + 48) // 96))
        self.click(window, "Größe...")
        self.snapshot(self.window("Größe ändern"), "resize_dialog_144dpi.png")
        self.click(self.window("Größe ändern"), "Abbrechen")
        self.assert_save_dialog_preview(window, "save_dialog_144dpi.png")

    def test_strip_link_opens_the_configuration_window_on_its_page(self):
        window = self.capture(SaveToFolder=wine_path(self.shots), LocalNum=3)
        self.assertIsNotNone(self.wait_main_visible(False))

        def config_link():
            facts = self.bench.ui("controls", "--hwnd", window["window"])
            links = [c for c in facts.controls()
                     if c["class"] == "THTTPLabel" and c["visible"] == "1"]
            return links[0] if links and links[0]["text"] in CONFIG_LINKS else None

        # Two pages of nineteen open folders; the strip turns every 10 s.
        link = wait_until(config_link, 25, "a link to a configuration page")
        left, top, right, bottom = (int(v) for v in link["rect"].split())
        self.bench.xdotool("mousemove", str((left + right) // 2), str((top + bottom) // 2),
                           "click", "1")
        main = self.wait_main_visible(True)
        tabs = [c for c in self.bench.ui("controls", "--hwnd", main["window"]).controls()
                if c["class"] == "SysTabControl32"]
        self.assertEqual(tabs[0]["selected"], str(CONFIG_LINKS[link["text"]]), link["text"])

    def test_ten_windows_stay_independent(self):
        self.capture(SaveToFolder="")
        for _ in range(9):
            self.assertEqual(self.bench.ui("keys", "ctrl+f11").returncode, 0)
            time.sleep(0.8)
        windows = wait_until(
            lambda: (lambda w: w if len(w) == 10 else None)(
                self.bench.ui("find", "--caption", CAPTION, "--visible").windows()),
            60, "ten screenshot windows")
        first = windows[0]
        self.click(first, "Schließen")
        self.answer(IDNO)
        self.assertTrue(self.gone(first))
        left = self.bench.ui("find", "--caption", CAPTION, "--visible").windows()
        self.assertEqual(len(left), 9)
        # The others still work: one resizes.
        self.click(left[0], "Größe...")
        self.click(self.window("Größe ändern"), "OK")
        self.assertTrue(self.label(left[0]).startswith("Neue Grafik "))


class PrintTest(ViewerCase):
    """Printing into a real queue: CUPS with its PDF printer (300 dpi, A4),
    rendered back with pdftoppm at the queue's resolution."""

    cupsd = None

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        if subprocess.run(["lpstat", "-r"], stdout=subprocess.PIPE,
                          stderr=subprocess.DEVNULL).stdout.decode().strip() != \
                "scheduler is running":
            os.makedirs("/run/cups", exist_ok=True)
            cls.cupsd = subprocess.Popen(["cupsd", "-f"], stdout=subprocess.DEVNULL,
                                         stderr=subprocess.DEVNULL)
            wait_until(lambda: subprocess.run(["lpstat", "-r"], stdout=subprocess.PIPE,
                                              stderr=subprocess.DEVNULL).returncode == 0,
                       20, "cupsd")
        # A freshly started scheduler takes a moment to know its backends.
        wait_until(lambda: subprocess.run(
            ["lpadmin", "-p", "PDF", "-v", "cups-pdf:/", "-E", "-m",
             "lsb/usr/cups-pdf/CUPS-PDF_opt.ppd"], stderr=subprocess.DEVNULL,
            timeout=60).returncode == 0, 30, "the PDF queue", interval=1)
        subprocess.run(["lpadmin", "-d", "PDF"], check=True, timeout=60)
        cls.pdf_folder = os.path.join(os.path.expanduser("~"), "PDF")

    @classmethod
    def tearDownClass(cls):
        super().tearDownClass()
        if cls.cupsd:
            cls.cupsd.terminate()
            cls.cupsd.wait(timeout=20)

    def pdfs(self):
        if not os.path.isdir(self.pdf_folder):
            return []
        return [os.path.join(self.pdf_folder, n) for n in os.listdir(self.pdf_folder)
                if n.endswith(".pdf")]

    def test_print_puts_the_picture_at_the_margin_in_screen_size(self):
        for old in self.pdfs():
            os.remove(old)
        window = self.capture(SaveToFolder=wine_path(self.shots), LocalNum=3)
        picture = os.path.join(self.shots, "image001.png")
        # Cancelling the setup prints nothing.
        self.click(window, "Drucken...")
        setup = self.bench.ui("click", "--class", "#32770", "--caption", "Print Setup",
                              "--timeout", "15000", "--button", "#2")
        self.assertEqual(setup.returncode, 0, setup)
        time.sleep(3)
        self.assertEqual(self.pdfs(), [])

        self.click(window, "Drucken...")
        setup = self.bench.ui("click", "--class", "#32770", "--caption", "Print Setup",
                              "--timeout", "15000", "--button", "#1")
        self.assertEqual(setup.returncode, 0, setup)
        pdf = wait_until(lambda: (lambda p: p[0] if p else None)(self.pdfs()), 60, "the PDF")
        time.sleep(1)  # written completely
        render = os.path.join(self.shots, "page")
        subprocess.run(["pdftoppm", "-r", "300", "-singlefile", "-png", pdf, render], check=True,
                       timeout=120)
        page = render + ".png"
        shutil.copy(page, os.path.join(self.pictures, "printed_page_300dpi.png"))
        # 300 / 96 = 3.125: the screen-sized picture, cut at the page edge.
        factor = 300 / 96
        w, h = (int(v) for v in image_info(page, "%w %h").split())
        shown_w = min(int(SCREEN[0] * factor), w - 20)
        shown_h = min(int(SCREEN[1] * factor), h - 20)
        expected = os.path.join(self.shots, "expected.png")
        subprocess.run([CONVERT, picture, "-filter", "point", "-resize",
                        f"{int(SCREEN[0] * factor)}x{int(SCREEN[1] * factor)}!", "-crop",
                        f"{shown_w}x{shown_h}+0+0", "+repage", expected], check=True, timeout=120)
        printed = os.path.join(self.shots, "printed.png")
        subprocess.run([CONVERT, page, "-crop", f"{shown_w}x{shown_h}+20+20", "+repage", printed],
                       check=True, timeout=120)
        # The renderer smooths the enlarged pixels; the content still matches.
        rmse = subprocess.run(["compare", "-metric", "RMSE", printed, expected, "null:"],
                              stderr=subprocess.PIPE, timeout=120).stderr.decode()
        self.assertLess(float(rmse.split("(")[1].rstrip(")")), 0.1, rmse)

        def lightest(crop):
            return float(subprocess.run([CONVERT, page, "-crop", crop, "+repage", "-format",
                                         "%[fx:maxima]", "info:"], stdout=subprocess.PIPE,
                                        check=True, timeout=60).stdout.decode())

        def darkest(crop):
            return float(subprocess.run([CONVERT, page, "-crop", crop, "+repage", "-format",
                                         "%[fx:minima]", "info:"], stdout=subprocess.PIPE,
                                        check=True, timeout=60).stdout.decode())
        # Paper up to the margin, then the picture from (20, 20) on (the
        # screen's top-left pixel is black) ...
        self.assertGreater(darkest(f"20x{h}+0+0"), 0.9)
        self.assertGreater(darkest(f"{w}x20+0+0"), 0.9)
        self.assertLess(lightest("2x2+21+21"), 0.1)
        # ... down to 20 + 1080 x 3.125 = 3395, paper below.
        bottom = 20 + int(SCREEN[1] * factor)
        self.assertLess(darkest(f"{shown_w}x2+20+{bottom - 3}"), 0.9)
        self.assertGreater(darkest(f"{w}x{h - bottom - 2}+0+{bottom + 2}"), 0.9)
        # Printing keeps the window's state: saved, so it closes at once.
        self.click(window, "Schließen")
        self.assertTrue(self.gone(window))

    def test_a_queue_that_refuses_the_job_is_reported(self):
        subprocess.run(["cupsreject", "PDF"], check=True, timeout=30)
        self.addCleanup(subprocess.run, ["cupsaccept", "PDF"], timeout=30)
        for old in self.pdfs():
            os.remove(old)
        window = self.capture(SaveToFolder="")
        self.click(window, "Drucken...")
        setup = self.bench.ui("click", "--class", "#32770", "--caption", "Print Setup",
                              "--timeout", "15000", "--button", "#1")
        self.assertEqual(setup.returncode, 0, setup)
        box = self.answer(1, caption="Fehler", text=None)
        self.assertTrue(box.get("text").startswith("Kann nicht drucken."), box)
        self.assertEqual(self.pdfs(), [])
        # Still unsaved: closing asks.
        self.click(window, "Schließen")
        self.answer(IDNO)
        self.assertTrue(self.gone(window))


if __name__ == "__main__":
    unittest.main()
