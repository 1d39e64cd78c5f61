#!/usr/bin/env python3
"""Draws Klipora's icons and menu images and writes them next to this script.

    klipora16.ico    16x16, 32-bit colour with alpha (the tray icon)
    klipora32.ico    32x32, 16 colours with a transparency mask (the tray's
                     alternative image and the program icon)
    menu_show.bmp, menu_minimize.bmp, menu_quit.bmp
                     16x16, 32-bit with premultiplied alpha (tray menu)

The pictures are shapes (a camera with a lens and a flash; a window; a
window with a minimise bar; a red cross) sampled 4x4 per pixel, so edges are
smooth in the 32-bit images. The output is the same on every run; run the
script again after changing a shape and commit its output.
"""

import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
SAMPLES = 4

# The 16 colours of the standard VGA palette, as (red, green, blue).
VGA16 = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]


# Shapes on a 16x16 design grid; each answers whether a point is inside.
def rounded_rect(x0, y0, x1, y1, r):
    def inside(x, y):
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r and x0 <= x <= x1 and y0 <= y <= y1
    return inside


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def stroke(x0, y0, x1, y1, width):
    """A straight line of the given width between two points."""
    length = math.hypot(x1 - x0, y1 - y0)

    def inside(x, y):
        t = ((x - x0) * (x1 - x0) + (y - y0) * (y1 - y0)) / (length * length)
        t = min(max(t, 0.0), 1.0)
        return math.hypot(x - (x0 + t * (x1 - x0)), y - (y0 + t * (y1 - y0))) <= width / 2
    return inside


# Layers from bottom to top: (shape, (red, green, blue)).
CAMERA = [
    (rounded_rect(5.0, 2.0, 10.5, 5.0, 1.0), (40, 62, 98)),       # viewfinder hump
    (rounded_rect(0.8, 4.0, 15.2, 14.2, 2.0), (40, 62, 98)),      # body
    (rounded_rect(1.8, 5.0, 14.2, 6.2, 0.6), (86, 116, 160)),     # lit top edge
    (rect(11.6, 5.0, 13.6, 6.6), (255, 208, 64)),                 # flash
    (circle(8.0, 9.4, 4.1), (214, 222, 232)),                     # lens ring
    (circle(8.0, 9.4, 2.9), (22, 34, 58)),                        # lens
    (circle(8.0, 9.4, 1.6), (48, 96, 176)),                       # glass
    (circle(7.0, 8.4, 0.8), (240, 244, 255)),                     # reflection
]

WINDOW = [
    (rect(1.5, 2.5, 14.5, 13.5), (52, 72, 108)),                  # frame
    (rect(2.5, 5.5, 13.5, 12.5), (246, 248, 252)),                # client area
    (rect(2.5, 3.2, 13.5, 4.6), (88, 140, 214)),                  # title bar
]

MINIMIZE = WINDOW + [
    (rect(4.0, 9.5, 12.0, 11.5), (40, 62, 98)),                   # minimise bar
]

QUIT = [
    (stroke(3.5, 3.5, 12.5, 12.5, 3.0), (200, 32, 32)),
    (stroke(12.5, 3.5, 3.5, 12.5, 3.0), (200, 32, 32)),
]


def render(layers, size):
    """Rows top-down of (red, green, blue, alpha) with alpha 0..255,
    straight (not premultiplied)."""
    scale = 16.0 / size
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]  # premultiplied sums
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (px + (sx + 0.5) / SAMPLES) * scale
                    y = (py + (sy + 0.5) / SAMPLES) * scale
                    colour = None
                    for shape, rgb in layers:
                        if shape(x, y):
                            colour = rgb
                    if colour:
                        for i in range(3):
                            acc[i] += colour[i]
                        acc[3] += 1
            n = SAMPLES * SAMPLES
            alpha = acc[3] / n
            if acc[3]:
                rgb = [round(acc[i] / acc[3]) for i in range(3)]
            else:
                rgb = [0, 0, 0]
            row.append((*rgb, round(alpha * 255)))
        rows.append(row)
    return rows


def dib_header(width, height, bits, colours=0, image_bytes=0):
    return struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, image_bytes, 0, 0,
                       colours, 0)


def mask_rows(rows, opaque):
    """AND mask, bottom-up, 1 = transparent, rows padded to 4 bytes."""
    out = b""
    for row in reversed(rows):
        bits = 0
        data = bytearray()
        for i, pixel in enumerate(row):
            bits = (bits << 1) | (0 if opaque(pixel) else 1)
            if i % 8 == 7:
                data.append(bits)
                bits = 0
        while len(data) % 4:
            data.append(0)
        out += bytes(data)
    return out


def icon_32bit(rows):
    size = len(rows)
    xor = b"".join(bytes((b, g, r, a)) for row in reversed(rows) for (r, g, b, a) in row)
    mask = mask_rows(rows, lambda p: p[3] > 0)
    return dib_header(size, size * 2, 32) + xor + mask


def nearest_vga(rgb):
    return min(range(16), key=lambda i: sum((rgb[c] - VGA16[i][c]) ** 2 for c in range(3)))


def icon_16_colours(rows):
    size = len(rows)
    palette = b"".join(bytes((b, g, r, 0)) for (r, g, b) in VGA16)
    xor = bytearray()
    for row in reversed(rows):
        indexes = [nearest_vga(p[:3]) if p[3] >= 128 else 0 for p in row]
        line = bytearray((indexes[i] << 4) | indexes[i + 1] for i in range(0, size, 2))
        while len(line) % 4:
            line.append(0)
        xor += line
    mask = mask_rows(rows, lambda p: p[3] >= 128)
    return dib_header(size, size * 2, 4, 16) + palette + bytes(xor) + mask


def write_ico(path, size, colour_count, bits, image):
    header = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", size, size, colour_count, 0, 1, bits, len(image), 6 + 16)
    with open(path, "wb") as f:
        f.write(header + entry + image)


def write_menu_bmp(path, rows):
    size = len(rows)
    pixels = b""
    for row in reversed(rows):
        for (r, g, b, a) in row:
            # Menus draw 32-bit images with premultiplied alpha.
            pixels += bytes((b * a // 255, g * a // 255, r * a // 255, a))
    info = dib_header(size, size, 32, 0, len(pixels))
    file_header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    with open(path, "wb") as f:
        f.write(file_header + info + pixels)


def main():
    write_ico(os.path.join(HERE, "klipora16.ico"), 16, 0, 32, icon_32bit(render(CAMERA, 16)))
    write_ico(os.path.join(HERE, "klipora32.ico"), 32, 16, 4,
              icon_16_colours(render(CAMERA, 32)))
    write_menu_bmp(os.path.join(HERE, "menu_show.bmp"), render(WINDOW, 16))
    write_menu_bmp(os.path.join(HERE, "menu_minimize.bmp"), render(MINIMIZE, 16))
    write_menu_bmp(os.path.join(HERE, "menu_quit.bmp"), render(QUIT, 16))


if __name__ == "__main__":
    main()
