#!/usr/bin/env python3
"""Draws the icons of the message line, the status strip and the error dialog, each a coloured tile
showing its resource number, and writes them with the resource script that lists them.

    make_message_pictures.py OUTPUT_FOLDER

Standard library only.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'shared'))
from picture_files import write_ico  # noqa: E402

DIGITS = {
    '0': ["111", "101", "101", "101", "111"], '1': ["010", "110", "010", "010", "111"],
    '2': ["111", "001", "111", "100", "111"], '3': ["111", "001", "111", "001", "111"],
    '4': ["101", "101", "111", "001", "001"], '5': ["111", "100", "111", "001", "111"],
    '6': ["111", "100", "111", "101", "111"], '7': ["111", "001", "010", "010", "010"],
    '8': ["111", "101", "111", "101", "111"], '9': ["111", "101", "111", "001", "111"],
}


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[(0, 0, 0, 0)] * w for _ in range(h)]

    def rect(self, x0, y0, x1, y1, c):
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                self.px[y][x] = c + (255,)

    def number(self, text, top, c, scale):
        width = (4 * len(text) - 1) * scale
        left = (self.w - width) // 2
        for i, ch in enumerate(text):
            for row, bits in enumerate(DIGITS[ch]):
                for col, bit in enumerate(bits):
                    if bit == '1':
                        x = left + (4 * i + col) * scale
                        y = top + row * scale
                        self.rect(x, y, x + scale, y + scale, c)


def colour_of(number):
    if number == 137:
        return (200, 40, 40)      # alarm
    if 500 <= number <= 504:
        return {500: (40, 120, 200), 501: (40, 160, 60), 502: (210, 60, 40), 503: (90, 90, 90),
                504: (200, 150, 20)}[number]
    return [(30, 100, 170), (30, 140, 90), (150, 80, 30), (110, 50, 140)][number % 4]


def icon(number):
    c = Canvas(32, 32)
    c.rect(1, 1, 31, 31, colour_of(number))
    c.rect(1, 1, 31, 2, (255, 255, 255))
    text = str(number)
    scale = 2 if len(text) <= 3 else 1
    top = 11 if scale == 2 else 13
    c.number(text, top, (255, 255, 255), scale)
    return c


NUMBERS = ([137] + [500] + list(range(503, 505)) + list(range(800, 944)) + list(range(1400, 1464)) +
           [1601, 1602] + list(range(4582, 4586)))


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    lines = ["// Drawn by make_message_pictures.py: the message, status and error icons."]
    for n in NUMBERS:
        write_ico(os.path.join(out, "msgicon%d.ico" % n), [icon(n)])
        lines.append('%d ICON "msgicon%d.ico"' % (n, n))
    with open(os.path.join(out, "MessageIcons.rc"), "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
