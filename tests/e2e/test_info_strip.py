"""The information strip as the user sees it: every page at 96 and 144 DPI,
saved as pictures under the build tree (KLIPORA_PICTURES) for a reviewer."""

import os
import re
import subprocess
import tempfile
import time
import unittest

from harness import CONVERT, BenchTestCase, spread, wait_until

PAGES = 19
# Six strips at a time fit the screen at 144 DPI.
GROUPS = (range(0, 6), range(6, 12), range(12, 18), range(18, 19))


class InfoStripTest(BenchTestCase):
    def setUp(self):
        self.view = os.environ["KLIPORA_INFO_STRIP_VIEW"]
        self.pictures = os.environ["KLIPORA_PICTURES"]
        os.makedirs(self.pictures, exist_ok=True)
        self.addCleanup(self.bench.reset_dpi)

    def shoot_group(self, pages, path):
        program = self.bench.start(self.view, *(str(p) for p in pages))
        line = wait_until(lambda: re.search(r"client=(-?\d+) (-?\d+) (\d+) (\d+)",
                                            program.output()), 20, "the strip window")
        x, y, w, h = (int(v) for v in line.groups())
        self.bench.window("--caption", "Klipora Infoleiste", "--visible")
        time.sleep(0.7)  # painting
        with tempfile.TemporaryDirectory() as work:
            screen = os.path.join(work, "screen.png")
            self.bench.x_screenshot(screen)
            subprocess.run([CONVERT, screen, "-crop", f"{w}x{h}+{x}+{y}", "+repage", path],
                           check=True, timeout=60)
        program.kill()
        # All of it on the screen: the picture is as large as the window.
        size = subprocess.run([CONVERT, path, "-format", "%w %h", "info:"],
                              stdout=subprocess.PIPE, check=True, timeout=60).stdout.split()
        self.assertEqual([int(v) for v in size], [w, h])
        return w, h

    def test_every_page_at_96_and_144_dpi(self):
        for dpi in (96, 144):
            with self.subTest(dpi=dpi):
                self.bench.set_dpi(dpi)
                scale = lambda n: (n * dpi + 48) // 96
                parts = []
                for number, pages in enumerate(GROUPS):
                    part = os.path.join(self.pictures, f"info_strip_{dpi}dpi_{number}.png")
                    w, h = self.shoot_group(pages, part)
                    self.assertEqual((w, h), (scale(477), scale(97 * len(pages))))
                    # Each strip shows a picture: not one flat colour there.
                    for i in range(len(pages)):
                        top = h * i // len(pages)
                        self.assertGreater(
                            spread(part, (scale(8), top + scale(8), scale(32), scale(32))), 0.05,
                            f"no picture on page {pages[i]} at {dpi} DPI")
                    parts.append(part)
                sheet = os.path.join(self.pictures, f"info_strip_{dpi}dpi.png")
                subprocess.run([CONVERT, *parts, "-append", "+repage", sheet], check=True, timeout=60)
                for part in parts:
                    os.remove(part)


if __name__ == "__main__":
    unittest.main()
