#!/usr/bin/env python3
"""Draws the main program's icons and bitmaps (switch strip, message box, window icon, key-sheet button)
as simple pictograms and writes them as .ico and .bmp files for the resource compiler.

    make_pictures.py OUTPUT_FOLDER

Standard library only; the pictures are drawn here, pixel by pixel, from shapes and a small 5x7 font.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'shared'))
from picture_files import write_bmp, write_ico  # noqa: E402

# A 5x7 font for the labels (rows top to bottom, five columns each).
FONT = {
    'A': ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    'C': ["01111", "10000", "10000", "10000", "10000", "10000", "01111"],
    'E': ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    'H': ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    'L': ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    'M': ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    'O': ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    'P': ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    'R': ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    'T': ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    'V': ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    'Y': ["10001", "10001", "01010", "00100", "00100", "00100", "00100"],
    ' ': ["00000"] * 7,
}


class Canvas:
    """RGBA pixels, origin top left."""

    def __init__(self, width, height, colour=(0, 0, 0, 0)):
        self.w, self.h = width, height
        self.px = [[colour for _ in range(width)] for _ in range(height)]

    def put(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            if len(c) == 3:
                c = c + (255,)
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, c):
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                self.put(x, y, c)

    def frame(self, x0, y0, x1, y1, c):
        for x in range(x0, x1):
            self.put(x, y0, c)
            self.put(x, y1 - 1, c)
        for y in range(y0, y1):
            self.put(x0, y, c)
            self.put(x1 - 1, y, c)

    def disc(self, cx, cy, r, c):
        for y in range(int(cy - r - 1), int(cy + r + 2)):
            for x in range(int(cx - r - 1), int(cx + r + 2)):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                    self.put(x, y, c)

    def arc(self, cx, cy, r0, r1, c, half_angle):
        """The part of a ring within half_angle degrees of straight up."""
        for y in range(int(cy - r1 - 1), int(cy + 1)):
            for x in range(int(cx - r1 - 1), int(cx + r1 + 2)):
                dx, dy = x + 0.5 - cx, y + 0.5 - cy
                if r0 <= math.hypot(dx, dy) <= r1 and abs(math.degrees(math.atan2(dx, -dy))) <= half_angle:
                    self.put(x, y, c)

    def ring(self, cx, cy, r0, r1, c, gap=None):
        for y in range(int(cy - r1 - 1), int(cy + r1 + 2)):
            for x in range(int(cx - r1 - 1), int(cx + r1 + 2)):
                dx, dy = x + 0.5 - cx, y + 0.5 - cy
                d = math.hypot(dx, dy)
                if r0 <= d <= r1:
                    if gap and abs(math.degrees(math.atan2(dx, -dy))) < gap:
                        continue
                    self.put(x, y, c)

    def polygon(self, points, c):
        ys = [p[1] for p in points]
        for y in range(int(min(ys)), int(max(ys)) + 1):
            yc = y + 0.5
            xs = []
            n = len(points)
            for i in range(n):
                (x0, y0), (x1, y1) = points[i], points[(i + 1) % n]
                if (y0 <= yc < y1) or (y1 <= yc < y0):
                    xs.append(x0 + (yc - y0) * (x1 - x0) / (y1 - y0))
            xs.sort()
            for a, b in zip(xs[0::2], xs[1::2]):
                for x in range(int(math.ceil(a - 0.5)), int(math.floor(b - 0.5)) + 1):
                    self.put(x, y, c)

    def text(self, s, cx, top, c, scale=1):
        width = (len(s) * 6 - 1) * scale
        x = cx - width // 2
        for ch in s:
            glyph = FONT[ch]
            for gy, row in enumerate(glyph):
                for gx, bit in enumerate(row):
                    if bit == '1':
                        self.rect(x + gx * scale, top + gy * scale, x + (gx + 1) * scale, top + (gy + 1) * scale, c)
            x += 6 * scale


FACE = (206, 206, 200)
LIGHT = (250, 250, 246)
SHADOW = (120, 120, 116)
DARK = (64, 64, 62)
INK = (40, 40, 44)


def strip_button(lit=None, pressed=False):
    """A 74 by 50 bevelled key; lit is an LED colour shown at the top right, pressed sinks the face."""
    c = Canvas(74, 50, FACE + (255,))
    top, bottom = (SHADOW, LIGHT) if pressed else (LIGHT, SHADOW)
    c.rect(0, 0, 74, 2, top)
    c.rect(0, 0, 2, 50, top)
    c.rect(0, 48, 74, 50, bottom)
    c.rect(72, 0, 74, 50, bottom)
    c.frame(0, 0, 74, 50, DARK)
    if pressed:
        c.rect(2, 2, 72, 48, (190, 190, 184))
    c.disc(64, 9, 4, lit if lit else (150, 150, 146))
    c.ring(64, 9, 3.6, 4.4, DARK)
    return c


def mode_key(label, lit):
    c = strip_button((60, 220, 80) if lit else None, pressed=lit)
    c.text(label, 37, 34, INK)
    return c


def remote(lit):
    c = mode_key("REMOTE", lit)
    # A mast sending two arcs of waves.
    c.rect(36, 15, 38, 30, INK)
    c.polygon([(32, 30), (42, 30), (37, 24)], INK)
    c.disc(37, 14, 2, INK)
    for r in (6, 10):
        c.arc(37, 15, r - 1.5, r, INK, 50)
    return c


def play(lit):
    c = mode_key("PLAY", lit)
    c.polygon([(30, 10), (30, 28), (46, 19)], INK)
    return c


def teach(lit):
    c = mode_key("TEACH", lit)
    # A hand-held pendant: body with a screen and keys.
    c.rect(27, 9, 47, 30, INK)
    c.rect(30, 12, 44, 20, (160, 200, 230))
    for kx in (30, 35, 40):
        c.rect(kx, 23, kx + 3, 26, FACE)
    return c


def robot_move(lit):
    c = strip_button((255, 170, 40) if lit else None, pressed=lit)
    c.text("MOVE", 37, 36, INK)
    # Four-way arrow.
    cx, cy = 37, 19
    c.rect(cx - 10, cy - 1, cx + 11, cy + 2, INK)
    c.rect(cx - 1, cy - 12, cx + 2, cy + 11, INK)
    c.polygon([(cx - 14, cy + 0.5), (cx - 9, cy - 4), (cx - 9, cy + 5)], INK)
    c.polygon([(cx + 15, cy + 0.5), (cx + 10, cy - 4), (cx + 10, cy + 5)], INK)
    c.polygon([(cx + 0.5, cy - 15), (cx - 4, cy - 10), (cx + 5, cy - 10)], INK)
    c.polygon([(cx + 0.5, cy + 14), (cx - 4, cy + 9), (cx + 5, cy + 9)], INK)
    return c


def push_key(lit):
    c = strip_button((60, 220, 80) if lit else None, pressed=lit)
    # A round push button seen from the side, with a downward arrow.
    c.rect(22, 36, 52, 41, INK)
    c.rect(27, 30 + (2 if lit else 0), 47, 36, (200, 60, 50))
    c.rect(35, 8, 39, 20, INK)
    c.polygon([(30, 19), (44, 19), (37, 27)], INK)
    return c


def power_switch(state):
    """state 0 off, 1 pressed, 2 lamp lit."""
    lit = {0: None, 1: (255, 170, 40), 2: (60, 220, 80)}[state]
    c = strip_button(lit, pressed=state > 0)
    colour = (30, 150, 60) if state == 2 else INK
    c.ring(37, 26, 10, 13, colour, gap=35)
    c.rect(35, 8, 39, 26, colour)
    return c


def toggle_switch(on):
    c = strip_button((230, 60, 50) if on else None, pressed=on)
    # A lever in its base, up when off and down when on.
    c.rect(24, 30, 50, 38, INK)
    c.rect(27, 32, 47, 36, (150, 150, 146))
    if on:
        c.polygon([(36, 33), (40, 33), (50, 14), (46, 12)], INK)
        c.disc(48, 13, 4, (200, 60, 50))
    else:
        c.polygon([(34, 33), (38, 33), (28, 14), (24, 12)], INK)
        c.disc(26, 13, 4, (200, 60, 50))
    return c


def disabled_overlay():
    """A veil of every other pixel; drawn disabled over a key it greys it."""
    c = Canvas(74, 50)
    for y in range(50):
        for x in range(74):
            if (x + y) % 2 == 0:
                c.put(x, y, (128, 128, 128, 255))
    return c


def app_icon(size):
    c = Canvas(size, size)
    s = size / 32
    c.rect(int(6 * s), int(2 * s), int(26 * s), int(30 * s), (50, 60, 80))
    c.rect(int(8 * s), int(4 * s), int(24 * s), int(15 * s), (120, 190, 240))
    for row in range(3):
        for col in range(3):
            x = int((9 + col * 5) * s)
            y = int((18 + row * 4) * s)
            c.rect(x, y, x + max(1, int(3 * s)), y + max(1, int(2 * s)), (220, 220, 210))
    return c


def warning_icon():
    c = Canvas(32, 32)
    c.polygon([(16, 1), (31, 29), (1, 29)], (40, 40, 40))
    c.polygon([(16, 4), (28.5, 27.5), (3.5, 27.5)], (250, 200, 40))
    c.rect(15, 11, 18, 21, (20, 20, 20))
    c.rect(15, 23, 18, 26, (20, 20, 20))
    return c


def error_icon():
    c = Canvas(32, 32)
    c.disc(16, 16, 15, (120, 20, 20))
    c.disc(16, 16, 13.5, (220, 40, 40))
    c.polygon([(9, 11), (11, 9), (23, 21), (21, 23)], (255, 255, 255))
    c.polygon([(21, 9), (23, 11), (11, 23), (9, 21)], (255, 255, 255))
    return c


def sheet_button(shown):
    c = Canvas(32, 32, FACE + (255,))
    c.frame(0, 0, 32, 32, DARK)
    c.rect(5, 8, 27, 24, (60, 220, 80) if shown else INK)
    for row in range(3):
        for col in range(4):
            x, y = 7 + col * 5, 10 + row * 5
            c.rect(x, y, x + 3, y + 3, LIGHT)
    return c


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    icons = {
        128: [app_icon(32), app_icon(16)],
        501: [warning_icon()],
        502: [error_icon()],
        4586: [teach(False)], 4587: [teach(True)],
        4588: [robot_move(False)], 4589: [robot_move(True)],
        4590: [disabled_overlay()],
        4591: [power_switch(0)], 4592: [power_switch(1)], 4593: [power_switch(2)],
        4594: [toggle_switch(False)], 4595: [toggle_switch(True)],
        4596: [remote(False)], 4597: [remote(True)],
        4598: [play(False)], 4599: [play(True)],
        4600: [push_key(False)], 4601: [push_key(True)],
    }
    for number, canvases in icons.items():
        write_ico(os.path.join(out, 'icon%d.ico' % number), canvases)
    write_bmp(os.path.join(out, 'bitmap954.bmp'), sheet_button(True))
    write_bmp(os.path.join(out, 'bitmap955.bmp'), sheet_button(False))


if __name__ == '__main__':
    main()
