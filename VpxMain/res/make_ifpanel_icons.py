#!/usr/bin/env python3
"""Draws the interface panel's item icons (lamps, buttons, flat buttons, lamp buttons and number frames in
each item colour) and writes them with the resource script that lists them.

    make_ifpanel_icons.py ITEM_RULES_CPP OUTPUT_FOLDER

The icon numbers and colours come from the item rules' icon table, so that the pictures follow the one
table the panel draws from. Standard library only.
"""
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'shared'))
from picture_files import write_ico  # noqa: E402

SIZE = 32
KINDS = ("lamp", "button", "flat", "lampbutton", "small", "large")
ROW = re.compile(r"\{0x([0-9A-Fa-f]{6}), \{(\d+), (\d+), (\d+), (\d+), (\d+), (\d+)\}\}")


class Canvas:
    def __init__(self):
        self.w = self.h = SIZE
        self.px = [[(0, 0, 0, 0)] * SIZE for _ in range(SIZE)]

    def put(self, x, y, c):
        if 0 <= x < SIZE and 0 <= y < SIZE:
            self.px[y][x] = c + (255,) if len(c) == 3 else c

    def rect(self, x0, y0, x1, y1, c):
        for y in range(y0, y1):
            for x in range(x0, x1):
                self.put(x, y, c)

    def disc(self, cx, cy, r, c):
        for y in range(SIZE):
            for x in range(SIZE):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                    self.put(x, y, c)


def shade(c, f):
    return tuple(max(0, min(255, int(v * f))) for v in c)


def bevel(cv, x0, y0, x1, y1, c):
    cv.rect(x0, y0, x1, y1, c)
    light, dark = shade(c, 1.3), shade(c, 0.55)
    cv.rect(x0, y0, x1, y0 + 2, light)
    cv.rect(x0, y0, x0 + 2, y1, light)
    cv.rect(x0, y1 - 2, x1, y1, dark)
    cv.rect(x1 - 2, y0, x1, y1, dark)


def draw(kind, rgb):
    cv = Canvas()
    if kind == "lamp":
        cv.disc(16, 16, 15, (64, 64, 64))
        cv.disc(16, 16, 13, rgb)
        cv.disc(12, 11, 4, shade(rgb, 1.25))
    elif kind == "button":
        bevel(cv, 1, 1, 31, 31, rgb)
    elif kind == "flat":
        bevel(cv, 0, 4, 32, 28, rgb)
    elif kind == "lampbutton":
        bevel(cv, 1, 1, 31, 31, (192, 192, 192))
        cv.disc(16, 16, 11, rgb)
    else:  # number frames: a border in the item colour around the white value area
        cv.rect(0, 0, 32, 32, rgb)
        cv.rect(3, 5, 29, 27, shade(rgb, 0.6))
    return cv


def main():
    table, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    icons = {}
    with open(table, encoding="utf-8") as f:
        for m in ROW.finditer(f.read()):
            colour = int(m.group(1), 16)
            rgb = (colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF)
            for kind, number in zip(KINDS, m.groups()[1:]):
                icons.setdefault(int(number), (kind, rgb))
    if sorted(icons) != list(range(1100, 1270)):
        sys.exit("make_ifpanel_icons: the icon table does not cover 1100-1269")
    lines = ["// Drawn by make_ifpanel_icons.py: the interface panel's item icons."]
    for number, (kind, rgb) in sorted(icons.items()):
        write_ico(os.path.join(out, "ifpicon%d.ico" % number), [draw(kind, rgb)])
        lines.append('%d ICON "ifpicon%d.ico"' % (number, number))
    with open(os.path.join(out, "IfPanelIcons.rc"), "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
