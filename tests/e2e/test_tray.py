"""The notification-area icon in a real tray host (trayer): tool tip, the
right-button menu and its three items, the end through "Beenden", and the
icon's return after the tray host restarts."""

import unittest

from harness import BenchTestCase, wait_until


def centre(rect):
    x, y, w, h = rect
    return x + w // 2, y + h // 2


class TrayTest(BenchTestCase):
    def the_icon(self):
        icons = wait_until(self.bench.tray_icons, 15, "Klipora's tray icon")
        self.assertEqual(len(icons), 1, icons)
        return icons[0]

    def assert_tool_tip(self, icon):
        x, y = centre(icon)
        # Moving onto the icon from outside makes the tip appear.
        self.bench.xdotool("mousemove", "600", "600")
        self.bench.xdotool("mousemove", str(x), str(y))

        def tip():
            facts = self.bench.ui("find", "--class", "tooltips_class32", "--visible",
                                  "--timeout", "0")
            return [w for w in facts.windows() if w.get("text") == "Klipora"]
        wait_until(tip, 10, 'the tool tip "Klipora"', interval=0.3)

    def choose_from_menu(self, icon, index):
        """Right click on the icon, then a click on the menu's item `index`."""
        x, y = centre(icon)
        self.bench.xdotool("mousemove", str(x), str(y), "click", "3")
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
        self.assert_tool_tip(icon)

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
        self.assert_tool_tip(icon)
        self.choose_from_menu(icon, 0)
        self.wait_main_visible(True)
        self.assertTrue(program.alive())


if __name__ == "__main__":
    unittest.main()
