#!/usr/bin/env python3
"""Writes the seed corpus of fuzz_text_display: a cell byte, a pitch byte, then runs of {kind, length,
record} where each record is a mailbox record (u16 length, u16 code, u16 part, u16 count, data from 8)
of the text display: 0 back colour, 1 clear all, 2 clear lines, 3 one text."""

import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def record(code, data, parts=1, length=None):
    return struct.pack("<HHHH", len(data) + 2 if length is None else length, code, 1, parts) + data


def step(kind, rec):
    rec = rec[:255]
    return bytes([kind, len(rec)]) + rec


def text(column, line, attribute, cells, body, mode=1, colour=0xFF, length=None):
    data = struct.pack("<HHHHIHH", column, line, attribute, mode, colour, cells, 0) + body
    return step(3, record(0xB4, data, length=length))


def clear_lines(first, count, mode=1):
    return step(2, record(0xB3, struct.pack("<HHH", first, count, mode)))


SEEDS = {
    "back_colour": step(0, record(0xB1, struct.pack("<I", 0x00FF00))),
    "clear_all": step(1, record(0xB2, struct.pack("<H", 1))),
    "plain_text": text(2, 3, 0, 5, b"HELLO\0"),
    "reverse_text": text(0, 0, 1, 4, b"REV\0"),
    "blink_then_plain": text(4, 4, 2, 3, b"ABC\0") + text(4, 4, 0, 3, b"XYZ\0"),
    "blink_twice_same_spot": text(1, 1, 2, 2, b"AA\0") + text(1, 1, 2, 2, b"BB\0"),
    "blink_then_clear_lines": text(0, 5, 2, 8, b"BLINKING\0") + clear_lines(4, 3),
    "blink_then_clear_all": text(0, 5, 2, 8, b"BLINKING\0") + step(1, record(0xB2, b"\1\0")),
    "unterminated_text": text(0, 0, 0, 80, b"W" * 200),
    "short_record": text(9, 9, 2, 3, b"CUT", length=12),
    "far_corner": text(0xFFFF, 0xFFFF, 2, 0xFFFF, b"\x82\xa0\0"),
    "clear_lines_far": clear_lines(0xFFFF, 0xFFFF),
    "parts": step(3, record(0xB4, struct.pack("<HHHHIHH", 1, 1, 2, 1, 0, 3, 0) + b"P\0", parts=2)),
}


def main():
    out = os.path.join(HERE, "corpus")
    os.makedirs(out, exist_ok=True)
    for name, body in SEEDS.items():
        for cell, pitch in ((8, 18), (63, 127)):
            with open(os.path.join(out, "%s_%d" % (name, cell)), "wb") as f:
                f.write(bytes([cell - 1, pitch - 1]) + body)


if __name__ == "__main__":
    main()
