#!/usr/bin/env python3
"""Draws the control's pictures and writes them for the resource compiler:
- the toolbox bitmap (16 x 15, 24-bit): a small ladder rung, rails, a contact and a coil;
- the part kinds of the line list's tree (bitmap 212: 14 images of 16 x 14 on white, which is transparent;
  each image followed by its selected form in blue): all parts, contact, break contact, coil, counter box,
  other boxes, timer box;
- the mouse cursors of the grid (32 x 32): the connection cursor 104, and for each part that can be
  inserted an arrow with the part's symbol or label, plus cursors.rc naming them.
Usage: make_pictures.py <output folder>"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'shared'))
from picture_files import write_bmp, write_cur  # noqa: E402

CLEAR = (0, 0, 0, 0)
BLACK = (0, 0, 0, 255)
WHITE = (255, 255, 255, 255)


class Canvas:
    """RGBA pixels, origin top left."""

    def __init__(self, w, h, colour=CLEAR):
        self.w, self.h = w, h
        self.px = [[colour for _ in range(w)] for _ in range(h)]

    def set(self, x, y, colour=BLACK):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = colour

    def hline(self, x0, x1, y, colour=BLACK):
        for x in range(x0, x1 + 1):
            self.set(x, y, colour)

    def vline(self, x, y0, y1, colour=BLACK):
        for y in range(y0, y1 + 1):
            self.set(x, y, colour)

    def fill(self, x0, y0, x1, y1, colour):
        for y in range(y0, y1 + 1):
            self.hline(x0, x1, y, colour)


def toolbox():
    back, ink = (192, 192, 192, 255), (0, 0, 128, 255)
    c = Canvas(16, 15, back)
    c.vline(1, 1, 13, ink)
    c.vline(14, 1, 13, ink)
    for x in range(1, 15):
        if x not in (5, 6, 10, 11):
            c.set(x, 7, ink)
    for x in (5, 6):
        c.vline(x, 4, 10, ink)
    for y in (4, 5, 9, 10):
        c.set(10, y, ink)
        c.set(11, y, ink)
    for x, y in ((9, 6), (9, 8), (12, 6), (12, 8)):
        c.set(x, y, ink)
    return c


# A 3 x 5 font for the part labels (rows top to bottom).
FONT = {
    'A': ["010", "101", "111", "101", "101"], 'B': ["110", "101", "110", "101", "110"],
    'C': ["011", "100", "100", "100", "011"], 'D': ["110", "101", "101", "101", "110"],
    'F': ["111", "100", "110", "100", "100"], 'G': ["011", "100", "101", "101", "011"],
    'H': ["101", "101", "111", "101", "101"], 'I': ["111", "010", "010", "010", "111"],
    'L': ["100", "100", "100", "100", "111"], 'M': ["101", "111", "111", "101", "101"],
    'N': ["110", "101", "101", "101", "101"], 'O': ["010", "101", "101", "101", "010"],
    'P': ["110", "101", "110", "100", "100"], 'R': ["110", "101", "110", "101", "101"],
    'S': ["011", "100", "010", "001", "110"], 'T': ["111", "010", "010", "010", "010"],
    'U': ["101", "101", "101", "101", "111"], 'V': ["101", "101", "101", "101", "010"],
    'W': ["101", "101", "111", "111", "101"], 'X': ["101", "101", "010", "101", "101"],
}

# Cursor ids and what they show: a symbol of the grid or a box with the part's label.
CURSORS = {
    104: 'connect', 105: 'contact', 106: 'break', 107: 'GRP', 108: 'CNT', 109: 'TMR', 120: 'coil',
    121: 'ROR', 122: 'ADD', 123: 'SUB', 124: 'MUL', 125: 'DIV', 126: 'BIN', 127: 'MOV', 128: 'WAND',
    129: 'WOR', 130: 'WXOR', 131: 'WNOT', 132: 'SHL', 133: 'SHR', 134: 'ROL', 135: 'BCD', 137: 'MOD',
    138: 'PLS', 139: 'PLF', 247: 'BMOV', 248: 'CMP',
}
# The rest of the range is reserved for parts: the plain insert arrow.
for _id in range(104, 140):
    CURSORS.setdefault(_id, 'arrow')

ARROW = ["1", "11", "121", "1221", "12221", "122221", "1222221", "12222221", "122222221", "1222221111",
         "1221221", "121 1221", "11  1221", "1    1221", "     1221", "      11"]


def arrow(c):
    for y, row in enumerate(ARROW):
        for x, p in enumerate(row):
            if p != ' ':
                c.set(x, y, BLACK if p == '1' else WHITE)


def symbol_plate(c):
    """A white plate at the lower right for the part's picture; returns its inner origin."""
    c.fill(12, 17, 31, 29, WHITE)
    c.hline(12, 31, 17)
    c.hline(12, 31, 29)
    c.vline(12, 17, 29)
    c.vline(31, 17, 29)
    return 14, 20


def draw_symbol(c, kind):
    x, y = symbol_plate(c)
    mid = y + 3
    if kind in ('contact', 'break'):
        c.hline(x, x + 4, mid)
        c.vline(x + 5, y, y + 6)
        c.vline(x + 10, y, y + 6)
        c.hline(x + 11, x + 15, mid)
        if kind == 'break':
            for i in range(5):
                c.set(x + 6 + i, y + 5 - i)
    else:  # coil
        c.hline(x, x + 3, mid)
        for dy, dx in ((0, 2), (1, 1), (2, 0), (3, 0), (4, 0), (5, 1), (6, 2)):
            c.set(x + 4 + dx, y + dy)
            c.set(x + 11 - dx, y + dy)
        c.hline(x + 12, x + 15, mid)


def draw_label(c, text):
    x, y = symbol_plate(c)
    x += (16 - (4 * len(text) - 1)) // 2
    for ch in text:
        for dy, row in enumerate(FONT[ch]):
            for dx, bit in enumerate(row):
                if bit == '1':
                    c.set(x + dx, y + 1 + dy, BLACK)
        x += 4


def cursor(kind):
    c = Canvas(32, 32)
    if kind == 'connect':
        # A cross-hair with a short line from its centre: the hotspot is the centre.
        for i in range(32):
            if abs(i - 15) > 2:
                c.set(i, 15, BLACK)
                c.set(15, i, BLACK)
        c.set(15, 15, BLACK)
        for i in range(4, 11):
            c.set(15 + i, 15 - i, BLACK)
        return c, (15, 15)
    arrow(c)
    if kind in ('contact', 'break', 'coil'):
        draw_symbol(c, kind)
    elif kind != 'arrow':
        draw_label(c, kind)
    return c, (0, 0)


def part_kinds():
    kinds = ['all', 'contact', 'break', 'coil', 'CNT', 'box', 'TMR']
    c = Canvas(16 * 2 * len(kinds), 14, WHITE)
    for i, kind in enumerate(kinds):
        for selected in (0, 1):
            x0 = 16 * (2 * i + selected)
            ink = (0, 0, 200, 255) if selected else BLACK
            if kind == 'all':
                for y in (3, 6, 9):
                    c.hline(x0 + 2, x0 + 13, y, ink)
                c.vline(x0 + 2, 3, 9, ink)
            elif kind in ('contact', 'break', 'coil'):
                c.hline(x0, x0 + 4, 7, ink)
                c.hline(x0 + 11, x0 + 15, 7, ink)
                if kind == 'coil':
                    for dy, dx in ((0, 2), (1, 1), (2, 0), (3, 0), (4, 0), (5, 1), (6, 2)):
                        c.set(x0 + 4 + dx, 4 + dy, ink)
                        c.set(x0 + 11 - dx, 4 + dy, ink)
                else:
                    c.vline(x0 + 5, 3, 11, ink)
                    c.vline(x0 + 10, 3, 11, ink)
                    if kind == 'break':
                        for k in range(5):
                            c.set(x0 + 6 + k, 10 - k, ink)
            else:
                c.hline(x0 + 1, x0 + 14, 1, ink)
                c.hline(x0 + 1, x0 + 14, 12, ink)
                c.vline(x0 + 1, 1, 12, ink)
                c.vline(x0 + 14, 1, 12, ink)
                if kind != 'box':
                    x = x0 + 2
                    for ch in kind:
                        for dy, row in enumerate(FONT[ch]):
                            for dx, bit in enumerate(row):
                                if bit == '1':
                                    c.set(x + dx, 4 + dy, ink)
                        x += 4
    return c


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    write_bmp(os.path.join(out, "toolbox.bmp"), toolbox())
    write_bmp(os.path.join(out, "parts.bmp"), part_kinds())
    lines = ["// Written by make_pictures.py: the grid's cursors.\n"]
    for cid, kind in sorted(CURSORS.items()):
        picture, hotspot = cursor(kind)
        write_cur(os.path.join(out, "cursor%d.cur" % cid), picture, hotspot)
        lines.append('%d CURSOR "cursor%d.cur"\n' % (cid, cid))
    with open(os.path.join(out, "cursors.rc"), "w") as f:
        f.writelines(lines)


if __name__ == "__main__":
    main()
