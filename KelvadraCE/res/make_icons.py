#!/usr/bin/env python3
"""Draws the ladder editor's icons: the program icon (128, a ladder rung: two rails, a contact and a
coil) and the information icon of its alerts (155, an "i" on a blue disc), at 16, 32 and 48 pixels; the
menus' paging triangles (136 left, 137 right, black; 150 and 149 the same in grey) and the blank icon
(147, fully transparent) at 32 pixels; the palette's part pictures at 32 pixels, each a ladder symbol on
a wire: 141 timer, 142 counter, 143 output coil, 144 contact, 145 negated contact, 146 function box.

    make_icons.py OUTPUT_FOLDER

Standard library only.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'shared'))
from picture_files import write_ico  # noqa: E402

CLEAR = (0, 0, 0, 0)
NAVY = (40, 50, 150, 255)
BLUE = (50, 90, 200, 255)
WHITE = (255, 255, 255, 255)
GREEN = (40, 150, 70, 255)


class Picture:
    def __init__(self, size):
        self.w = self.h = size
        self.px = [[CLEAR] * size for _ in range(size)]

    def fill(self, x0, y0, x1, y1, colour):
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                self.px[y][x] = colour


def program_icon(size):
    p = Picture(size)
    u = size / 16
    p.fill(0, 0, size, size, WHITE)
    rail = max(1, round(u * 1.5))
    p.fill(round(u), round(u), round(u) + rail, size - round(u), NAVY)           # left rail
    p.fill(size - round(u) - rail, round(u), size - round(u), size - round(u), NAVY)  # right rail
    mid = size // 2
    wire = max(1, round(u))
    p.fill(round(u), mid - wire // 2, size - round(u), mid - wire // 2 + wire, NAVY)
    # A contact: two bars across the wire.
    for x in (round(5 * u), round(7 * u)):
        p.fill(x, mid - round(2.5 * u), x + wire, mid + round(2.5 * u), GREEN)
    p.fill(round(5 * u) + wire, mid - wire, round(7 * u), mid + wire, WHITE)
    # A coil: a ring on the wire.
    cx, cy, r = 11 * u, mid, 2.5 * u
    for y in range(size):
        for x in range(size):
            d = ((x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2) ** 0.5
            if r - wire <= d <= r:
                p.px[y][x] = GREEN
            elif d < r - wire:
                p.px[y][x] = WHITE
    return p


def information_icon(size):
    p = Picture(size)
    c = size / 2
    for y in range(size):
        for x in range(size):
            if ((x + 0.5 - c) ** 2 + (y + 0.5 - c) ** 2) ** 0.5 <= c - 0.5:
                p.px[y][x] = BLUE
    u = size / 16
    stem = max(2, round(2 * u))
    x0 = size // 2 - stem // 2
    p.fill(x0, round(3 * u), x0 + stem, round(3 * u) + stem, WHITE)
    p.fill(x0, round(6.5 * u), x0 + stem, round(12.5 * u), WHITE)
    return p


GREY = (150, 150, 150, 255)
BLACK = (0, 0, 0, 255)


def triangle_icon(pointing_left, colour, size=32):
    p = Picture(size)
    top, bottom = size // 4, size - size // 4
    left, right = size // 4 + 2, size - size // 4 - 2
    mid = (top + bottom) / 2
    half = (bottom - top) / 2
    for y in range(top, bottom):
        reach = (right - left) * (1 - abs(y + 0.5 - mid) / half)
        if pointing_left:
            p.fill(round(right - reach), y, right, y + 1, colour)
        else:
            p.fill(left, y, round(left + reach), y + 1, colour)
    return p


def part_icon(kind, size=32):
    """A ladder part on a wire across the middle, drawn in navy on white with a green accent."""
    p = Picture(size)
    p.fill(1, 1, size - 1, size - 1, WHITE)
    mid = size // 2
    p.fill(1, mid - 1, size - 1, mid + 1, NAVY)  # the wire
    if kind in ("contact", "not"):
        p.fill(10, mid - 8, 13, mid + 9, NAVY)
        p.fill(19, mid - 8, 22, mid + 9, NAVY)
        p.fill(13, mid - 1, 19, mid + 1, WHITE)  # the gap between the plates
        if kind == "not":
            for i in range(16):
                p.fill(22 - round(i * 12 / 15) - 1, mid - 8 + i, 22 - round(i * 12 / 15) + 1, mid - 7 + i, GREEN)
        return p
    if kind == "coil":
        c, r = (size / 2, size / 2), 8
        for y in range(size):
            for x in range(size):
                d = ((x + 0.5 - c[0]) ** 2 + (y + 0.5 - c[1]) ** 2) ** 0.5
                if r - 2 <= d <= r:
                    p.px[y][x] = NAVY
                elif d < r - 2:
                    p.px[y][x] = WHITE
        return p
    # Boxes: a frame across the wire, with a mark inside for the timer and the counter.
    p.fill(7, 6, size - 7, size - 6, NAVY)
    p.fill(9, 8, size - 9, size - 8, WHITE)
    if kind == "timer":
        c, r = (size / 2, size / 2), 6
        for y in range(size):
            for x in range(size):
                d = ((x + 0.5 - c[0]) ** 2 + (y + 0.5 - c[1]) ** 2) ** 0.5
                if r - 1.5 <= d <= r:
                    p.px[y][x] = GREEN
        p.fill(mid - 1, mid - 5, mid + 1, mid + 1, GREEN)  # the hand
        p.fill(mid - 1, mid - 1, mid + 4, mid + 1, GREEN)
    elif kind == "counter":
        for k in range(3):
            p.fill(11 + 4 * k, mid - 4, 13 + 4 * k, mid + 5, GREEN)  # tally marks
    else:
        p.fill(12, mid - 1, size - 12, mid + 1, GREEN)
    return p


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    write_ico(os.path.join(out, "icon128.ico"), [program_icon(s) for s in (16, 32, 48)])
    write_ico(os.path.join(out, "icon155.ico"), [information_icon(s) for s in (16, 32, 48)])
    for number, left, colour in ((136, True, BLACK), (150, True, GREY), (137, False, BLACK), (149, False, GREY)):
        write_ico(os.path.join(out, "icon%d.ico" % number), [triangle_icon(left, colour)])
    write_ico(os.path.join(out, "icon147.ico"), [Picture(32)])
    for number, kind in ((141, "timer"), (142, "counter"), (143, "coil"), (144, "contact"), (145, "not"),
                         (146, "box")):
        write_ico(os.path.join(out, "icon%d.ico" % number), [part_icon(kind)])


if __name__ == "__main__":
    main()
