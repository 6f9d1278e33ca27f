#!/usr/bin/env python3
"""Draws the launcher's pictures (page backgrounds, bitmap buttons, message icons, button icons, the
safety icon and the program icon) and writes them as .bmp and .ico files for the resource compiler.

    make_pictures.py OUTPUT_FOLDER

Standard library only. Button and message-icon bitmaps use magenta (255, 0, 255) where they are
transparent; icons carry an alpha channel.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'shared'))
from picture_files import write_bmp, write_ico  # noqa: E402

MAGENTA = (255, 0, 255, 255)
CLEAR = (0, 0, 0, 0)
NAVY = (22, 44, 84, 255)
STEEL = (52, 86, 140, 255)
WHITE = (255, 255, 255, 255)
INK = (34, 38, 46, 255)

# A 5x7 font for the few letters on pictures.
FONT = {
    '!': ["00100", "00100", "00100", "00100", "00100", "00000", "00100"],
    '?': ["01110", "10001", "00001", "00110", "00100", "00000", "00100"],
    'i': ["00100", "00000", "01100", "00100", "00100", "00100", "01110"],
    'X': ["10001", "10001", "01010", "00100", "01010", "10001", "10001"],
    'Q': ["01110", "10001", "10001", "10001", "10101", "10010", "01101"],
    'B': ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    'V': ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    'p': ["00000", "00000", "11110", "10001", "11110", "10000", "10000"],
    'x': ["00000", "00000", "10001", "01010", "00100", "01010", "10001"],
}


class Canvas:
    """RGBA pixels, origin top left."""

    def __init__(self, width, height, colour=CLEAR):
        self.w, self.h = width, height
        self.px = [[colour] * width for _ in range(height)]

    def put(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, c):
        x0, x1 = max(0, x0), min(self.w, x1)
        for y in range(max(0, y0), min(self.h, y1)):
            row = self.px[y]
            row[x0:x1] = [c] * max(0, x1 - x0)

    def vgradient(self, x0, y0, x1, y1, top, bottom):
        for y in range(y0, y1):
            t = (y - y0) / max(1, y1 - y0 - 1)
            c = tuple(int(top[i] + (bottom[i] - top[i]) * t) for i in range(3)) + (255,)
            self.rect(x0, y, x1, y + 1, c)

    def frame(self, x0, y0, x1, y1, c):
        self.rect(x0, y0, x1, y0 + 1, c)
        self.rect(x0, y1 - 1, x1, y1, c)
        self.rect(x0, y0, x0 + 1, y1, c)
        self.rect(x1 - 1, y0, x1, y1, c)

    def round_rect(self, x0, y0, x1, y1, r, c):
        for y in range(y0, y1):
            for x in range(x0, x1):
                dx = max(x0 + r - x - 0.5, 0, x + 0.5 - (x1 - r))
                dy = max(y0 + r - y - 0.5, 0, y + 0.5 - (y1 - r))
                if dx * dx + dy * dy <= r * r:
                    self.put(x, y, c)

    def disc(self, cx, cy, r, c):
        for y in range(int(cy - r - 1), int(cy + r + 2)):
            for x in range(int(cx - r - 1), int(cx + r + 2)):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                    self.put(x, y, c)

    def polygon(self, points, c):
        ys = [p[1] for p in points]
        for y in range(int(min(ys)), int(max(ys)) + 1):
            yc = y + 0.5
            xs = []
            for i in range(len(points)):
                (xa, ya), (xb, yb) = points[i], points[(i + 1) % len(points)]
                if (ya <= yc < yb) or (yb <= yc < ya):
                    xs.append(xa + (yc - ya) * (xb - xa) / (yb - ya))
            xs.sort()
            for a, b in zip(xs[0::2], xs[1::2]):
                for x in range(int(math.ceil(a - 0.5)), int(math.floor(b - 0.5)) + 1):
                    self.put(x, y, c)

    def text(self, s, cx, top, c, scale=1):
        x = cx - (len(s) * 6 - 1) * scale // 2
        for ch in s:
            for gy, row in enumerate(FONT[ch]):
                for gx, bit in enumerate(row):
                    if bit == '1':
                        self.rect(x + gx * scale, top + gy * scale, x + (gx + 1) * scale, top + (gy + 1) * scale, c)
            x += 6 * scale


def page(header, panel):
    """A 640 x 480 page: a dark band at the top (under the top buttons), a light body with a panel."""
    c = Canvas(640, 480)
    c.vgradient(0, 0, 640, 52, (30, 58, 106), (14, 30, 60))
    c.vgradient(52, 52, 640, 480, (236, 241, 247), (206, 216, 230))
    c.vgradient(0, 52, 52, 480, (236, 241, 247), (206, 216, 230))
    c.rect(0, 52, 640, 55, (232, 120, 40, 255))
    if header:
        c.text("XQB", 40, 16, WHITE, 3)
    if panel:
        x0, y0, x1, y1 = panel
        c.round_rect(x0, y0, x1, y1, 10, (250, 252, 255, 255))
        c.frame(x0 + 4, y0, x1 - 4, y0 + 1, (170, 184, 204, 255))
    c.rect(0, 470, 640, 480, (30, 58, 106, 255))
    return c


def first_page():
    c = Canvas(640, 480)
    c.vgradient(0, 0, 640, 480, (30, 58, 106), (10, 20, 42))
    c.text("XQB", 320, 200, WHITE, 10)
    return c


def button(w, h, face_top, face_bottom, edge, radius):
    c = Canvas(w, h, MAGENTA)
    inner = Canvas(w, h, MAGENTA)
    inner.vgradient(0, 0, w, h, face_top, face_bottom)
    c.round_rect(0, 0, w, h, radius, edge)
    for y in range(2, h - 2):
        for x in range(2, w - 2):
            if c.px[y][x] != MAGENTA and c.px[y - 2][x] != MAGENTA and c.px[y + 2][x] != MAGENTA and \
                    c.px[y][x - 2] != MAGENTA and c.px[y][x + 2] != MAGENTA:
                c.px[y][x] = inner.px[y][x]
    return c


def message_icon(kind):
    c = Canvas(48, 48, MAGENTA)
    if kind == 'error':
        c.disc(24, 24, 21, (196, 36, 36, 255))
        c.text("X", 24, 10, WHITE, 4)
    elif kind == 'question':
        c.disc(24, 24, 21, (40, 100, 190, 255))
        c.text("?", 24, 10, WHITE, 4)
    else:
        c.disc(24, 24, 21, (40, 140, 90, 255))
        c.text("i", 24, 10, WHITE, 4)
    return c


def connect_icon():
    c = Canvas(75, 60)
    c.round_rect(4, 14, 30, 46, 4, STEEL)          # the pendant
    c.rect(8, 18, 26, 34, (200, 220, 245, 255))
    c.round_rect(46, 10, 72, 50, 4, NAVY)          # the controller
    c.rect(50, 16, 68, 20, (120, 200, 120, 255))
    c.rect(30, 28, 46, 32, (232, 120, 40, 255))    # the link
    c.polygon([(40, 22), (46, 30), (40, 38)], (232, 120, 40, 255))
    return c


def upgrade_icon():
    c = Canvas(75, 60)
    c.polygon([(37, 4), (60, 30), (46, 30), (46, 56), (28, 56), (28, 30), (14, 30)], (40, 140, 90, 255))
    return c


def maintenance_icon():
    c = Canvas(75, 60)
    c.disc(37, 30, 22, STEEL)
    c.disc(37, 30, 10, CLEAR)
    for a in range(0, 360, 45):
        x = 37 + 24 * math.cos(math.radians(a))
        y = 30 + 24 * math.sin(math.radians(a))
        c.disc(x, y, 5, STEEL)
    return c


def safety_icon():
    c = Canvas(32, 32)
    c.polygon([(16, 1), (31, 29), (1, 29)], (20, 20, 20, 255))
    c.polygon([(16, 5), (28, 27), (4, 27)], (250, 204, 40, 255))
    c.text("!", 16, 11, (20, 20, 20, 255), 2)
    return c


def program_icon(size):
    c = Canvas(size, size)
    c.round_rect(0, 0, size, size, size // 6, NAVY)
    c.text("Vpx", size // 2, size // 2 - 3 * (size // 32), WHITE, max(1, size // 32))
    return c


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    bitmaps = {
        300: page(True, (140, 112, 500, 204)),
        301: page(True, None),
        302: button(180, 41, (70, 104, 160), (30, 56, 100), (12, 24, 48, 255), 8),
        303: button(180, 41, (240, 150, 70), (200, 96, 30), (110, 50, 10, 255), 8),
        304: message_icon('error'),
        305: message_icon('information'),
        306: message_icon('question'),
        307: button(155, 105, (252, 253, 255), (214, 224, 238), (120, 136, 160, 255), 12),
        308: button(155, 105, (196, 210, 230), (236, 242, 250), (80, 96, 120, 255), 12),
        309: button(100, 45, (196, 210, 230), (236, 242, 250), (80, 96, 120, 255), 8),
        310: button(100, 45, (252, 253, 255), (214, 224, 238), (120, 136, 160, 255), 8),
        312: page(True, (60, 110, 580, 280)),
        313: first_page(),
    }
    for number, picture in bitmaps.items():
        write_bmp(os.path.join(out, f"bitmap{number}.bmp"), picture)
    icons = {
        202: [connect_icon()],
        203: [upgrade_icon()],
        204: [maintenance_icon()],
        168: [safety_icon()],
        128: [program_icon(32), program_icon(16)],
    }
    for number, pictures in icons.items():
        write_ico(os.path.join(out, f"icon{number}.ico"), pictures)


if __name__ == '__main__':
    main()
