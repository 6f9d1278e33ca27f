#!/usr/bin/env python3
"""Draws the control's toolbox bitmap (16 x 15, 24-bit): a small ladder rung, rails, a contact and a coil.
Usage: make_pictures.py <output folder>"""
import os
import struct
import sys

W, H = 16, 15
BACK = (192, 192, 192)
INK = (0, 0, 128)


def pixels():
    img = [[BACK for _ in range(W)] for _ in range(H)]
    for y in range(1, H - 1):
        img[y][1] = INK
        img[y][14] = INK
    for x in range(1, 15):
        img[7][x] = INK if x not in (5, 6, 10, 11) else BACK
    for y in range(4, 11):
        img[y][5] = INK
        img[y][6] = INK
    for y in (4, 5, 9, 10):
        img[y][10] = INK
        img[y][11] = INK
    img[6][9] = img[8][9] = img[6][12] = img[8][12] = INK
    return img


def write_bmp(path, img):
    row = (W * 3 + 3) & ~3
    data = bytearray()
    for y in range(H - 1, -1, -1):
        line = bytearray()
        for r, g, b in img[y]:
            line += bytes((b, g, r))
        line += b"\0" * (row - len(line))
        data += line
    header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + data)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    write_bmp(os.path.join(out, "toolbox.bmp"), pixels())


if __name__ == "__main__":
    main()
