#!/usr/bin/env python3
"""Draws the main menu's item icons and writes them as .ico files for the resource compiler:

    make_menu_pictures.py OUTPUT_FOLDER

Every icon id of the two menu icon tables gets a plain pictogram: the top items' 48 x 24, the
sub-items' 24 x 24. The shape follows the id, so that neighbouring items look different. Standard
library only.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'shared'))
from picture_files import write_ico  # noqa: E402

TOP_ICONS = (530, 531, 532, 513, 521, 523, 515, 4536, 520, 519, 517, 514, 518, 516, 522, 671, 672, 525, 528,
             526, 527, 524, 4578)
SUB_ICONS = (533, 534, 535, 539, 540, 541, 130, 4581, 542, 543, 544, 545, 546)

INK = (255, 255, 255, 255)
SHADOW = (40, 40, 60, 160)
CLEAR = (0, 0, 0, 0)


class Picture:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[CLEAR] * w for _ in range(h)]

    def paint(self, inside, colour, dx=0, dy=0):
        for y in range(self.h):
            for x in range(self.w):
                if inside(x - dx + 0.5, y - dy + 0.5):
                    self.px[y][x] = colour


def shape(kind, cx, cy, r):
    """A test for the points of one of six plain shapes centred at (cx, cy)."""
    if kind == 0:   # disc
        return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    if kind == 1:   # square
        return lambda x, y: abs(x - cx) <= r * 0.8 and abs(y - cy) <= r * 0.8
    if kind == 2:   # triangle
        return lambda x, y: cy - r <= y <= cy + r and abs(x - cx) <= (y - (cy - r)) / 2
    if kind == 3:   # ring
        return lambda x, y: r * r * 0.35 <= (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    if kind == 4:   # diamond
        return lambda x, y: abs(x - cx) + abs(y - cy) <= r
    return lambda x, y: abs(x - cx) <= r and (int(y - cy + r) % 4) < 2 and abs(y - cy) <= r  # bars


def draw(number, w, h):
    p = Picture(w, h)
    test = shape(number % 6, w / 2, h / 2, h / 2 - 3)
    p.paint(test, SHADOW, 1, 1)
    p.paint(test, INK)
    return p


def main(out):
    os.makedirs(out, exist_ok=True)
    for number in TOP_ICONS:
        write_ico(os.path.join(out, 'icon%d.ico' % number), [draw(number, 48, 24)])
    for number in SUB_ICONS:
        write_ico(os.path.join(out, 'icon%d.ico' % number), [draw(number, 24, 24)])


if __name__ == '__main__':
    main(sys.argv[1])
