#!/usr/bin/env python3
"""Draws Klipora's icons and menu images and writes them next to this script.

    klipora16.ico    16x16, 32-bit colour with alpha (the tray icon)
    klipora32.ico    32x32, 16 colours with a transparency mask (the tray's
                     alternative image and the program icon)
    menu_show.ico, menu_minimize.ico, menu_quit.ico
                     16, 20, 24 and 32 pixels, 32-bit with alpha (the tray
                     menu's pictures at 96, 120, 144 and 192 DPI)
    info_*.ico       32, 48 and 64 pixels, 32-bit with alpha (the pictures
                     of the information strip's pages)

The pictures are shapes (a camera with a lens and a flash; a window; a
window with a minimise bar; a red cross; the information pictures on a
32-unit grid) sampled 4x4 per pixel, so edges are smooth in the 32-bit
images. A layer without colour cuts its shape out of the layers below. The output is the same on every run; run the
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


def polygon(*points):
    """Inside a closed polygon (even-odd rule)."""
    def inside(x, y):
        result = False
        j = len(points) - 1
        for i, (xi, yi) in enumerate(points):
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                result = not result
            j = i
        return result
    return inside


def ring(cx, cy, outer, inner, start=0.0, end=360.0):
    """An annulus, or the part of it between two angles (degrees,
    counter-clockwise from the right, y pointing down)."""
    def inside(x, y):
        d = math.hypot(x - cx, y - cy)
        if not inner <= d <= outer:
            return False
        angle = math.degrees(math.atan2(cy - y, x - cx)) % 360
        return (start <= angle <= end) if start <= end else (angle >= start or angle <= end)
    return inside


def union(*shapes):
    return lambda x, y: any(shape(x, y) for shape in shapes)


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

# The information strip's pictures, on a 32-unit grid.
NAVY = (40, 62, 98)
BLUE = (48, 110, 190)
SKY = (120, 176, 232)
PALE = (226, 232, 240)
WHITE = (252, 252, 253)
YELLOW = (250, 196, 48)
RED = (204, 48, 40)
GREEN = (60, 150, 70)
GREY = (128, 136, 148)
PAPER = (246, 244, 236)


def document(x0, y0, x1, y1):
    """A sheet with a folded corner: (sheet, fold) shapes."""
    fold = 6
    sheet = polygon((x0, y0), (x1 - fold, y0), (x1, y0 + fold), (x1, y1), (x0, y1))
    corner = polygon((x1 - fold, y0), (x1 - fold, y0 + fold), (x1, y0 + fold))
    return sheet, corner


def text_lines(x0, x1, tops, width=1.6):
    return union(*(rect(x0, t, x1, t + width) for t in tops))


def picture_frame(x0, y0, x1, y1):
    """A landscape photo: frame, sky, hills and sun."""
    w, h = x1 - x0, y1 - y0
    return [
        (rect(x0, y0, x1, y1), NAVY),
        (rect(x0 + 1.5, y0 + 1.5, x1 - 1.5, y1 - 1.5), SKY),
        (circle(x1 - w * 0.25, y0 + h * 0.32, min(w, h) * 0.14), YELLOW),
        (polygon((x0 + 1.5, y1 - 1.5), (x0 + w * 0.32, y0 + h * 0.42), (x0 + w * 0.54, y1 - h * 0.27),
                 (x0 + w * 0.68, y0 + h * 0.55), (x1 - 1.5, y1 - h * 0.14), (x1 - 1.5, y1 - 1.5)),
         GREEN),
    ]


# 4x4 ordered-dither thresholds.
BAYER = ((0, 8, 2, 10), (12, 4, 14, 6), (3, 11, 1, 9), (15, 7, 13, 5))


GEAR_TEETH = union(*(
    polygon(*[(16 + r * math.cos(math.radians(a + d)), 16 + r * math.sin(math.radians(a + d)))
              for r, d in ((9, -14), (14.5, -9), (14.5, 9), (9, 14))])
    for a in range(0, 360, 45)))

INFO_PICTURES = {
    # A key cap with an F on it.
    "hotkeys": [
        (rounded_rect(3, 5, 29, 29, 4), NAVY),
        (rounded_rect(5, 6.5, 27, 24, 3), PALE),
        (union(rect(11, 10, 13.5, 21), rect(11, 10, 21, 12.5), rect(11, 14.5, 19, 16.8)), NAVY),
    ],
    # A stopwatch.
    "delay": [
        (rect(13.5, 1.5, 18.5, 5), NAVY),
        (stroke(24, 6.5, 26.5, 9, 2.6), NAVY),
        (circle(16, 18, 12.5), NAVY),
        (circle(16, 18, 10.3), WHITE),
        (ring(16, 18, 10.3, 0, 0, 90), SKY),
        (stroke(16, 18, 16, 10, 2.2), RED),
        (circle(16, 18, 1.8), NAVY),
    ],
    # The mouse pointer.
    "pointer": [
        (polygon((8, 2), (8, 27), (13.5, 21.5), (17.5, 30), (21.5, 28.2), (17.6, 20), (25.5, 20)),
         NAVY),
        (polygon((10, 6.8), (10, 22.3), (14.2, 18.2), (18.4, 27.2), (19.6, 26.6), (15.3, 18),
                 (20.8, 18)), WHITE),
    ],
    # A loudspeaker with sound waves.
    "sound": [
        (polygon((3, 12), (9, 12), (16, 5), (16, 27), (9, 20), (3, 20)), NAVY),
        (ring(16, 16, 8.5, 6.5, 300, 60), BLUE),
        (ring(16, 16, 13.5, 11.5, 305, 55), BLUE),
    ],
    # A painter's palette.
    "gifcolors": [
        (circle(16, 16, 14), (196, 150, 96)),
        (circle(21, 22, 3.5), None),
        (circle(9, 12, 3), RED),
        (circle(16, 8.5, 3), YELLOW),
        (circle(23.5, 11.5, 3), GREEN),
        (circle(8.5, 20.5, 3), BLUE),
    ],
    # A dither pattern between two colours.
    "dithering": [(rect(3, 3, 29, 29), NAVY)] + [
        (rect(3 + 2 * i, 3 + 2 * j, 5 + 2 * i, 5 + 2 * j), YELLOW)
        for i in range(13) for j in range(13) if BAYER[j % 4][i % 4] < (12 - i) * 17 / 12
    ],
    # A photo.
    "jpeg": picture_frame(2, 5, 30, 27),
    # Three files of different formats, fanned out.
    "formats": [
        (document(2, 8, 16, 29)[0], RED), (document(2, 8, 16, 29)[1], PALE),
        (document(9, 5, 23, 26)[0], GREEN), (document(9, 5, 23, 26)[1], PALE),
        (document(16, 2, 30, 23)[0], BLUE), (document(16, 2, 30, 23)[1], PALE),
    ],
    # A number sign.
    "numbering": [
        (rounded_rect(2, 2, 30, 30, 5), PALE),
        (union(stroke(13, 6, 10.5, 26, 2.8), stroke(21.5, 6, 19, 26, 2.8),
               stroke(6.5, 12.5, 25.5, 12.5, 2.8), stroke(5.8, 19.5, 24.8, 19.5, 2.8)), NAVY),
    ],
    # A folder.
    "savefolder": [
        (rounded_rect(2, 5, 14, 11, 1.5), (214, 150, 30)),
        (rounded_rect(2, 8, 30, 27, 1.5), (214, 150, 30)),
        (polygon((2, 27), (6, 13), (30, 13), (30, 27)), YELLOW),
    ],
    # A clipboard with a sheet.
    "clipboard": [
        (rounded_rect(5, 4, 27, 30, 2.5), (150, 100, 60)),
        (rect(8, 8, 24, 27), PAPER),
        (rounded_rect(11, 2, 21, 8, 1.5), GREY),
        (text_lines(11, 21, (12, 16, 20, 24)), GREY),
    ],
    # A server with an upload arrow.
    "ftp": [
        (rounded_rect(3, 14, 24, 21, 1.5), NAVY),
        (rounded_rect(3, 22.5, 24, 29.5, 1.5), NAVY),
        (union(circle(7, 17.5, 1.2), circle(7, 26, 1.2)), (110, 220, 110)),
        (text_lines(11, 20, (16.8, 25.3), 1.4), GREY),
        (polygon((26.5, 2), (31, 8), (28, 8), (28, 17), (25, 17), (25, 8), (22, 8)), GREEN),
    ],
    # A script page with angle brackets.
    "script": [
        (document(5, 2, 27, 30)[0], NAVY),
        (polygon((6.5, 3.5), (20.4, 3.5), (25.5, 8.6), (25.5, 28.5), (6.5, 28.5)), PAPER),
        (document(5, 2, 27, 30)[1], PALE),
        (union(stroke(13, 12, 9, 16, 2), stroke(9, 16, 13, 20, 2),
               stroke(19, 12, 23, 16, 2), stroke(23, 16, 19, 20, 2)), BLUE),
        (stroke(17.5, 11, 14.5, 21, 1.8), GREY),
        (text_lines(9, 23, (24,)), GREY),
    ],
    # A window showing a photo.
    "viewersave": [
        (rect(1.5, 3, 30.5, 29), NAVY),
        (rect(3, 5, 29, 8), BLUE),
        (rect(3, 9.5, 29, 27.5), WHITE),
    ] + picture_frame(5, 11.5, 27, 25.5),
    # A small and a large picture with an arrow between them.
    "viewerresize": [
        (rect(10, 2, 30, 22), GREY),
        (rect(11.5, 3.5, 28.5, 20.5), WHITE),
    ] + picture_frame(2, 16, 16, 30) + [
        (stroke(17, 15, 25, 7, 2.2), RED),
        (polygon((26.5, 5.5), (26.5, 13), (19, 5.5)), RED),
    ],
    # The notification area with one highlighted icon.
    "tray": [
        (rect(0, 19, 32, 30), NAVY),
        (rounded_rect(3, 21.5, 9, 27.5, 1), GREY),
        (rounded_rect(11, 21.5, 17, 27.5, 1), GREY),
        (rounded_rect(19, 20.5, 27, 28.5, 1.5), YELLOW),
        (circle(23, 24.5, 2.2), NAVY),
        (polygon((19, 3), (19, 15), (22, 12), (24.5, 17), (26.5, 16), (24, 11), (28, 11)),
         NAVY),
    ],
    # A power symbol.
    "autostart": [
        (circle(16, 16, 15), GREEN),
        (ring(16, 17, 9.5, 6.8, 125, 55), WHITE),
        (rounded_rect(14.6, 4.5, 17.4, 16.5, 1.3), WHITE),
    ],
    # A gear.
    "settings": [
        (union(circle(16, 16, 10.5), GEAR_TEETH), GREY),
        (circle(16, 16, 4.5), None),
    ],
    # The number one on a badge: one instance.
    "instance": [
        (circle(16, 16, 14.5), BLUE),
        (polygon((13, 11), (17.5, 7), (20, 7), (20, 25), (16, 25), (16, 12.5), (14.5, 13.8)),
         WHITE),
    ],
}


def render(layers, size, grid=16.0):
    """Rows top-down of (red, green, blue, alpha) with alpha 0..255,
    straight (not premultiplied)."""
    scale = grid / size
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


def write_ico(path, images):
    """images: (size, colour count, bits per pixel, image data) each."""
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries = b""
    for size, colour_count, bits, image in images:
        entries += struct.pack("<BBBBHHII", size, size, colour_count, 0, 1, bits, len(image),
                               offset)
        offset += len(image)
    with open(path, "wb") as f:
        f.write(header + entries + b"".join(image for *_, image in images))


def write_alpha_ico(path, layers, sizes, grid=16.0):
    write_ico(path, [(size, 0, 32, icon_32bit(render(layers, size, grid))) for size in sizes])


def main():
    write_ico(os.path.join(HERE, "klipora16.ico"), [(16, 0, 32, icon_32bit(render(CAMERA, 16)))])
    write_ico(os.path.join(HERE, "klipora32.ico"),
              [(32, 16, 4, icon_16_colours(render(CAMERA, 32)))])
    menu_sizes = (16, 20, 24, 32)
    write_alpha_ico(os.path.join(HERE, "menu_show.ico"), WINDOW, menu_sizes)
    write_alpha_ico(os.path.join(HERE, "menu_minimize.ico"), MINIMIZE, menu_sizes)
    write_alpha_ico(os.path.join(HERE, "menu_quit.ico"), QUIT, menu_sizes)
    for name, layers in INFO_PICTURES.items():
        write_alpha_ico(os.path.join(HERE, f"info_{name}.ico"), layers, (32, 48, 64), grid=32.0)


if __name__ == "__main__":
    main()
