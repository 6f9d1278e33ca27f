"""Writes pictures drawn by the build's generators as files the resource compiler takes.

A picture is any object with w, h and px (rows of (r, g, b, a) tuples, top row first).
"""
import struct


def write_ico(path, pictures):
    """An icon file holding one 32-bit image (with its AND mask) per picture."""
    _write_icon_file(path, pictures, 1, lambda c: (1, 32))


def write_cur(path, picture, hotspot):
    """A cursor file holding one 32-bit image with its AND mask; hotspot is (x, y) from the top left."""
    _write_icon_file(path, [picture], 2, lambda c: hotspot)


def _write_icon_file(path, pictures, kind, entry_words):
    # Icons and cursors share the layout; a cursor's entry holds its hotspot where an icon's holds its
    # planes and bit count.
    entries, images = [], []
    offset = 6 + 16 * len(pictures)
    for c in pictures:
        header = struct.pack('<IiiHHIIiiII', 40, c.w, c.h * 2, 1, 32, 0, 0, 0, 0, 0, 0)
        xor = bytearray()
        for y in reversed(range(c.h)):
            for x in range(c.w):
                r, g, b, a = c.px[y][x]
                xor += bytes((b, g, r, a))
        stride = (c.w + 31) // 32 * 4
        mask = bytearray()
        for y in reversed(range(c.h)):
            row = bytearray(stride)
            for x in range(c.w):
                if c.px[y][x][3] < 128:
                    row[x // 8] |= 0x80 >> (x % 8)
            mask += row
        data = header + xor + mask
        first, second = entry_words(c)
        entries.append(struct.pack('<BBBBHHII', c.w % 256, c.h % 256, 0, 0, first, second, len(data), offset))
        images.append(data)
        offset += len(data)
    with open(path, 'wb') as f:
        f.write(struct.pack('<HHH', 0, kind, len(pictures)))
        for e in entries:
            f.write(e)
        for d in images:
            f.write(d)


def write_bmp(path, c):
    """A 24-bit bitmap file (alpha dropped)."""
    stride = (c.w * 3 + 3) // 4 * 4
    pixels = bytearray()
    for y in reversed(range(c.h)):
        row = bytearray()
        for x in range(c.w):
            r, g, b, _ = c.px[y][x]
            row += bytes((b, g, r))
        pixels += row + bytes(stride - len(row))
    header = struct.pack('<IiiHHIIiiII', 40, c.w, c.h, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    with open(path, 'wb') as f:
        f.write(struct.pack('<2sIHHI', b'BM', 14 + len(header) + len(pixels), 0, 0, 14 + len(header)))
        f.write(header + pixels)
