#!/usr/bin/env python3
"""Draws the layout window's pictures: the start-up picture (bitmap 227, 640 by 480) shown over the
pendant screen while the pendant starts up, and the wait picture (background 4525 and the three
animation frames 1635 to 1637).

    make_layout_pictures.py OUTPUT_FOLDER

Standard library only; simple shapes and a small 5x7 font, written as 24-bit bottom-up BMP files.
"""
import os
import struct
import sys

FONT = {
    'A': ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    'B': ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    'D': ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    'E': ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    'G': ["01111", "10000", "10000", "10111", "10001", "10001", "01111"],
    'I': ["11111", "00100", "00100", "00100", "00100", "00100", "11111"],
    'L': ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    'M': ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    'N': ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    'O': ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    'P': ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    'Q': ["01110", "10001", "10001", "10001", "10101", "10010", "01101"],
    'R': ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    'S': ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    'T': ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    'W': ["10001", "10001", "10001", "10101", "10101", "11011", "10001"],
    'X': ["10001", "10001", "01010", "00100", "01010", "10001", "10001"],
    '.': ["00000", "00000", "00000", "00000", "00000", "01100", "01100"],
    ' ': ["00000"] * 7,
}


class Canvas:
    """RGB pixels, origin top left."""

    def __init__(self, width, height, colour):
        self.w, self.h = width, height
        self.px = [[colour] * width for _ in range(height)]

    def rect(self, x0, y0, x1, y1, c):
        for y in range(max(0, y0), min(self.h, y1)):
            row = self.px[y]
            for x in range(max(0, x0), min(self.w, x1)):
                row[x] = c

    def frame(self, x0, y0, x1, y1, c, width=1):
        self.rect(x0, y0, x1, y0 + width, c)
        self.rect(x0, y1 - width, x1, y1, c)
        self.rect(x0, y0, x0 + width, y1, c)
        self.rect(x1 - width, y0, x1, y1, c)

    def text(self, s, cx, top, c, scale):
        x = cx - (len(s) * 6 - 1) * scale // 2
        for ch in s:
            for gy, row in enumerate(FONT[ch]):
                for gx, bit in enumerate(row):
                    if bit == '1':
                        self.rect(x + gx * scale, top + gy * scale, x + (gx + 1) * scale, top + (gy + 1) * scale, c)
            x += 6 * scale


def write_bmp(path, c):
    stride = (c.w * 3 + 3) & ~3
    pixels = bytearray()
    for y in range(c.h - 1, -1, -1):
        row = bytearray()
        for r, g, b in c.px[y]:
            row += bytes((b, g, r))
        row += bytes(stride - len(row))
        pixels += row
    header = struct.pack('<2sIHHI', b'BM', 14 + 40 + len(pixels), 0, 0, 14 + 40)
    info = struct.pack('<IiiHHIIiiII', 40, c.w, c.h, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    with open(path, 'wb') as f:
        f.write(header + info + pixels)


NAVY = (20, 40, 110)
BLUE = (50, 70, 180)
FRAME = (160, 160, 160)
WHITE = (255, 255, 255)
LIGHT = (200, 210, 240)


def startup_picture():
    c = Canvas(640, 480, NAVY)
    # Bands that brighten towards the middle.
    for i in range(12):
        shade = (20 + i * 5, 40 + i * 6, 110 + i * 8)
        c.rect(0, 120 + i * 10, 640, 130 + i * 10, shade)
        c.rect(0, 350 - i * 10, 640, 360 - i * 10, shade)
    c.frame(8, 8, 632, 472, FRAME, 3)
    c.text("XQB", 320, 150, WHITE, 14)
    c.text("PROGRAMMING PENDANT", 320, 300, LIGHT, 4)
    c.text("STARTING", 320, 380, LIGHT, 3)
    return c


def wait_background():
    c = Canvas(366, 320, BLUE)
    c.frame(0, 0, 366, 320, FRAME, 4)
    c.frame(8, 8, 358, 312, LIGHT, 1)
    c.text("PLEASE WAIT", 183, 70, WHITE, 4)
    return c


def wait_frame(lit):
    """Three dots, the one at index `lit` bright."""
    c = Canvas(27, 16, BLUE)
    for i in range(3):
        colour = WHITE if i == lit else (90, 110, 200)
        c.rect(2 + i * 9, 5, 8 + i * 9, 11, colour)
    return c


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    write_bmp(os.path.join(out, 'bitmap227.bmp'), startup_picture())
    write_bmp(os.path.join(out, 'bitmap4525.bmp'), wait_background())
    # Frames in the order they are shown: 1636, 1637, 1635.
    write_bmp(os.path.join(out, 'bitmap1636.bmp'), wait_frame(0))
    write_bmp(os.path.join(out, 'bitmap1637.bmp'), wait_frame(1))
    write_bmp(os.path.join(out, 'bitmap1635.bmp'), wait_frame(2))


if __name__ == '__main__':
    main()
