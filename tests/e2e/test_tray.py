"""The notification-area icon in a real tray host (trayer): tool tip, the
right-button menu and its three items, the end through "Beenden", and the
icon's return after the tray host restarts."""

import time
import unittest

from harness import BenchTestCase, wait_until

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


if __name__ == "__main__":
    unittest.main()
