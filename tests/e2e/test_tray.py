"""The notification-area icon in a real tray host (trayer): tool tip, the
right-button menu and its three items, the end through "Beenden", and the
icon's return after the tray host restarts."""

import os
import subprocess
import tempfile
import time
import unittest

from harness import CONVERT, BenchTestCase, wait_until

DOUBLE_CLICK_TIME = 0.6  # seconds; the system's default is 0.5


class TrayTest(BenchTestCase):
    def the_icon(self):
        icons = wait_until(self.bench.tray_icons, 15, "Klipora's tray icon")
        self.assertEqual(len(icons), 1, icons)
        return icons[0]

    def choose_from_menu(self, icon, index):
        """Right click on the icon, then a click on the menu's item `index`."""
        # Two right clicks within the double-click time are a double click,
        # which opens no menu.
        time.sleep(DOUBLE_CLICK_TIME)
        self.click_tray_icon(icon, "3")
        menu = self.bench.window("--class", "#32768", "--visible", timeout_ms=5000)
        self.assertIsNotNone(menu, "no menu opened on the right click")
        left, top, right, bottom = (int(v) for v in menu["rect"].split())
        # Three items of one height (each has a 16x16 image) between the borders.
        item = (bottom - top) / 3
        self.assertGreaterEqual(item, 16)
        self.bench.xdotool("mousemove", str((left + right) // 2),
                           str(int(top + item * (index + 0.5))), "click", "1")

    def test_tip_menu_items_and_quit(self):
        program, _ = self.start_klipora()
        icon = self.the_icon()
        self.wait_tray_tip(icon)
        self.choose_from_menu(icon, 0)  # "Anzeigen/Konfiguration"
        self.wait_main_visible(True)
        self.choose_from_menu(icon, 1)  # "Minimieren"
        self.wait_main_visible(False)
        self.choose_from_menu(icon, 2)  # "Beenden"
        self.assertEqual(program.wait(15), 0, program.output())
        wait_until(lambda: not self.bench.tray_icons(), 10, "the icon to go")

        # The hotkeys are free for another program.
        taken = self.bench.ui("hotkey", "0", "ctrl+f11", "f11", "alt+f11")
        self.assertEqual(taken.all("hotkey"), ["ctrl+f11\t1", "f11\t1", "alt+f11\t1"],
                         taken)

    def test_icon_returns_when_the_tray_host_restarts(self):
        program, _ = self.start_klipora()
        self.the_icon()
        self.bench.restart_tray()
        icon = self.the_icon()
        # Klipora's icon, with its tip, and it still answers.
        self.wait_tray_tip(icon)
        self.choose_from_menu(icon, 0)
        self.wait_main_visible(True)
        self.assertTrue(program.alive())

    def open_menu(self, icon):
        time.sleep(DOUBLE_CLICK_TIME)
        self.click_tray_icon(icon, "3")
        menu = self.bench.window("--class", "#32768", "--visible", timeout_ms=5000)
        self.assertIsNotNone(menu, "no menu opened on the right click")
        return [int(v) for v in menu["rect"].split()]

    def shoot(self, rect, path):
        """The screen inside rect (left, top, right, bottom) as a PNG."""
        left, top, right, bottom = rect
        with tempfile.TemporaryDirectory() as work:
            screen = os.path.join(work, "screen.png")
            self.bench.x_screenshot(screen)
            subprocess.run([CONVERT, screen, "-crop",
                            f"{right - left}x{bottom - top}+{left}+{top}", "+repage", path],
                           check=True, timeout=60)

    def black_pixels(self, path, crop):
        """Pixels darker than 8 % in every channel inside crop (x, y, w, h)."""
        x, y, w, h = crop
        out = subprocess.run(
            [CONVERT, path, "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-fx",
             "r<0.08&&g<0.08&&b<0.08", "-format", "%[fx:mean*w*h]", "info:"],
            stdout=subprocess.PIPE, check=True, timeout=60).stdout.decode()
        return round(float(out))

    def test_menu_pictures_keep_their_transparency_at_96_and_144_dpi(self):
        pictures = os.environ["KLIPORA_PICTURES"]
        os.makedirs(pictures, exist_ok=True)
        key = r"HKCU\Control Panel\Desktop"
        self.addCleanup(subprocess.run, ["wine", "reg", "delete", key, "/v", "LogPixels", "/f"],
                        env=self.bench.env, stdout=subprocess.DEVNULL, timeout=30)
        for dpi in (96, 144):
            with self.subTest(dpi=dpi):
                subprocess.run(["wine", "reg", "add", key, "/v", "LogPixels", "/t", "REG_DWORD",
                                "/d", str(dpi), "/f"], env=self.bench.env,
                               stdout=subprocess.DEVNULL, check=True, timeout=30)
                self.start_klipora()
                rect = self.open_menu(self.the_icon())
                left, top, right, bottom = rect
                item = (bottom - top) // 3
                size = dpi // 6  # the picture: 16 pixels at 96 DPI
                self.assertGreaterEqual(item, size)
                normal = os.path.join(pictures, f"tray_menu_{dpi}dpi.png")
                self.shoot(rect, normal)
                # Pointer on the first item: it is highlighted.
                self.bench.xdotool("mousemove", str((left + right) // 2), str(top + item // 2))
                time.sleep(0.5)
                highlighted = os.path.join(pictures, f"tray_menu_{dpi}dpi_highlighted.png")
                self.shoot(rect, highlighted)
                self.bench.xdotool("key", "Escape")
                # The picture column (left of the texts) has no black square
                # around the pictures, in either state.
                column = (2, 2, size + 6, bottom - top - 4)
                for path in (normal, highlighted):
                    self.assertLess(self.black_pixels(path, column), size, path)
                self.bench.kill_all()


if __name__ == "__main__":
    unittest.main()
