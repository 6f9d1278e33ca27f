#!/usr/bin/env python3
"""Draws the pictures of the pendant widgets and writes them as .ico and .bmp files for the resource
compiler:

    make_widget_pictures.py OUTPUT_FOLDER

  505 / 508  page up, normal and disabled      506 / 507  page down, normal and disabled
  135 / 134  start and end handle of the text-selection marker
  4546-4559  start handles of selections 8 to 34 pixels wide, showing both ends
  230 / 229 / 228  bitmap button looks: normal, focused, pressed (100 pixels wide, magenta transparent)

Standard library only. Shapes are sampled 4 x 4 times per pixel, so edges are smooth at 32 pixels.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'shared'))
from picture_files import write_bmp, write_ico  # noqa: E402

SAMPLES = 4


class Canvas:
    """Straight RGBA pixels, origin top left; shapes are painted over with their coverage."""

    def __init__(self, width, height, colour=(0, 0, 0, 0)):
        self.w, self.h = width, height
        self.px = [[tuple(colour) for _ in range(width)] for _ in range(height)]

    def blend(self, x, y, rgb, coverage):
        if coverage <= 0 or not (0 <= x < self.w and 0 <= y < self.h):
            return
        r0, g0, b0, a0 = self.px[y][x]
        a1 = coverage
        a = a1 + a0 / 255 * (1 - a1)
        if a <= 0:
            return
        mix = lambda c1, c0: (c1 * a1 + c0 * (a0 / 255) * (1 - a1)) / a
        self.px[y][x] = (round(mix(rgb[0], r0)), round(mix(rgb[1], g0)), round(mix(rgb[2], b0)), round(a * 255))

    def fill(self, inside, rgb, box=None, smooth=True):
        """Paints every pixel by the share of its samples for which inside(x, y) holds (all or nothing
        when not smooth)."""
        x0, y0, x1, y1 = box or (0, 0, self.w, self.h)
        for y in range(max(0, int(y0)), min(self.h, int(y1) + 1)):
            for x in range(max(0, int(x0)), min(self.w, int(x1) + 1)):
                hits = 0
                for sy in range(SAMPLES):
                    for sx in range(SAMPLES):
                        if inside(x + (sx + 0.5) / SAMPLES, y + (sy + 0.5) / SAMPLES):
                            hits += 1
                coverage = hits / SAMPLES ** 2
                if not smooth:
                    coverage = 1.0 if coverage >= 0.5 else 0.0
                self.blend(x, y, rgb, coverage)

    def rect(self, x0, y0, x1, y1, rgb):
        self.fill(lambda x, y: x0 <= x < x1 and y0 <= y < y1, rgb, (x0, y0, x1, y1))

    def disc(self, cx, cy, r, rgb):
        self.fill(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, rgb, (cx - r, cy - r, cx + r, cy + r))

    def polygon(self, points, rgb):
        def inside(x, y):
            crossings = 0
            for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
                if (ay <= y < by) or (by <= y < ay):
                    if x < ax + (y - ay) * (bx - ax) / (by - ay):
                        crossings += 1
            return crossings % 2 == 1
        xs, ys = [p[0] for p in points], [p[1] for p in points]
        self.fill(inside, rgb, (min(xs), min(ys), max(xs), max(ys)))

    def round_rect(self, x0, y0, x1, y1, radius, rgb, smooth=True):
        def inside(x, y):
            if not (x0 <= x < x1 and y0 <= y < y1):
                return False
            cx = min(max(x, x0 + radius), x1 - radius)
            cy = min(max(y, y0 + radius), y1 - radius)
            return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius
        self.fill(inside, rgb, (x0, y0, x1, y1), smooth)


# The pendant's palette (RGB).
INK = (24, 34, 78)          # the navy of the pendant's texts
INK_LIGHT = (236, 240, 250)
GREYED = (128, 128, 128)
GREYED_LIGHT = (226, 226, 226)
HANDLE = (38, 104, 214)
HANDLE_RIM = (255, 255, 255)
MAGENTA = (255, 0, 255)


def page_arrow(up, enabled):
    """A wide triangle under (page up) or over (page down) a bar: "to the previous / next page"."""
    c = Canvas(32, 32)
    ink, light = (INK, INK_LIGHT) if enabled else (GREYED, GREYED_LIGHT)

    def shape(dx, dy, rgb):
        if up:
            c.rect(6 + dx, 5 + dy, 26 + dx, 9 + dy, rgb)
            c.polygon([(16 + dx, 11 + dy), (28 + dx, 26 + dy), (4 + dx, 26 + dy)], rgb)
        else:
            c.rect(6 + dx, 23 + dy, 26 + dx, 27 + dy, rgb)
            c.polygon([(4 + dx, 6 + dy), (28 + dx, 6 + dy), (16 + dx, 21 + dy)], rgb)

    shape(1, 1, light)  # a light edge below and right: the sign looks pressed into the key
    shape(0, 0, ink)
    return c


def handle_knob(c, cx, cy):
    c.disc(cx, cy, 5.5, HANDLE_RIM)
    c.disc(cx, cy, 4.3, HANDLE)
    c.disc(cx - 1.3, cy - 1.3, 1.4, (150, 190, 250))


def start_handle():
    """The stem's left edge at x = 5 and its top at y = 3: the marker is placed 5 left of the selection's
    left edge and 3 above its bottom."""
    c = Canvas(32, 32)
    c.rect(4, 0, 7, 12, HANDLE_RIM)
    c.rect(5, 0, 6.5, 12, HANDLE)
    handle_knob(c, 6, 15)
    return c


def end_handle():
    """Placed with its right edge on the selection's right edge."""
    c = Canvas(32, 32)
    c.rect(28, 0, 31, 12, HANDLE_RIM)
    c.rect(29, 0, 30.5, 12, HANDLE)
    handle_knob(c, 26, 15)
    return c


def narrow_handle(width):
    """Both ends of a selection `width` pixels wide under one knob: stems at the two edges joined by a bar."""
    c = Canvas(32, 32)
    left = 5
    right = min(left + width, 31)
    for rgb, grow in ((HANDLE_RIM, 1), (HANDLE, 0)):
        c.rect(left - grow, 0, left + 1.5 + grow, 7 + grow, rgb)
        c.rect(right - 1.5 - grow, 0, right + grow, 7 + grow, rgb)
        c.rect(left - grow, 5.5 - grow, right + grow, 7 + grow, rgb)
    handle_knob(c, (left + right) / 2, 13)
    return c


def bmp_button(look):
    """A rounded key face 100 by 34; magenta outside the corners stays transparent."""
    w, h = 100, 34
    c = Canvas(w, h, MAGENTA + (255,))
    top, bottom, border = {
        'normal': ((250, 250, 252), (212, 216, 226), (120, 126, 140)),
        'focused': ((70, 96, 200), (40, 60, 150), (20, 30, 90)),
        'pressed': ((30, 44, 120), (56, 80, 180), (16, 22, 70)),
    }[look]
    # Hard edges against the magenta: the image list's mask takes exact magenta only.
    c.round_rect(0, 0, w, h, 6, border, smooth=False)
    for y in range(1, h - 1):
        t = (y - 1) / (h - 3)
        rgb = tuple(round(a + (b - a) * t) for a, b in zip(top, bottom))
        c.fill(lambda x, yy, y=y: 1 <= x < w - 1 and y <= yy < y + 1 and _in_round(x, yy, 1, 1, w - 1, h - 1, 5), rgb,
               (1, y, w - 1, y + 1))
    shine = (255, 255, 255) if look == 'normal' else tuple(min(255, v + 60) for v in top)
    c.fill(lambda x, y: 6 <= x < w - 6 and 2 <= y < 3, shine, (6, 2, w - 6, 3))
    return c


def _in_round(x, y, x0, y0, x1, y1, radius):
    cx = min(max(x, x0 + radius), x1 - radius)
    cy = min(max(y, y0 + radius), y1 - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius


NARROW_WIDTHS = {4546 + i: 8 + 2 * i for i in range(14)}  # 4546: 8 pixels ... 4559: 34 pixels


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    icons = {
        505: page_arrow(True, True),
        506: page_arrow(False, True),
        507: page_arrow(False, False),
        508: page_arrow(True, False),
        134: end_handle(),
        135: start_handle(),
    }
    for number, width in NARROW_WIDTHS.items():
        icons[number] = narrow_handle(width)
    for number, canvas in icons.items():
        write_ico(os.path.join(out, 'icon%d.ico' % number), [canvas])
    for number, look in ((230, 'normal'), (229, 'focused'), (228, 'pressed')):
        write_bmp(os.path.join(out, 'bitmap%d.bmp' % number), bmp_button(look))


if __name__ == '__main__':
    main()
