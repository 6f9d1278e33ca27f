#!/usr/bin/env python3
"""Writes the seed corpus of fuzz_user_dialog: byte 0 the path (even: a type-10 mailbox record, odd: a
request block as the dialog receives it), bytes 1-2 the font (cell width, line spacing), then the data."""

import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def record(code, data, parts=1, length=None):
    return struct.pack("<HHHH", len(data) + 2 if length is None else length, code, 1, parts) + data


def request(entries, count=None, length=None):
    """entries: (kind 1 text / 2 button, column, row, text)."""
    heads = bytearray(30)
    texts = bytearray(36 * len(entries))
    for i, (kind, column, row, text) in enumerate(entries[:10]):
        heads[3 * i:3 * i + 3] = bytes([kind, column, row])
        texts[36 * i:36 * i + len(text)] = text
    n = len(entries) if count is None else count
    return record(0xFA, struct.pack("<H", n) + bytes(heads) + bytes(texts), length=length)


def block(texts, buttons, text_count=None, button_count=None):
    data = bytearray(416)
    struct.pack_into("<ii", data, 0, len(texts) if text_count is None else text_count,
                     len(buttons) if button_count is None else button_count)
    for kind, items in ((0, texts), (1, buttons)):
        columns, body = (12, 32) if kind == 0 else (216, 236)
        for k, (column, row, text) in enumerate(items[:5]):
            struct.pack_into("<H", data, columns + 2 * k, column)
            struct.pack_into("<H", data, columns + 10 + 2 * k, row)
            data[body + 36 * k:body + 36 * k + len(text[:36])] = text[:36]
    return bytes(data)


FULL = [(1, k, k, b"LINE%d" % k) for k in range(5)] + [(2, 4 * k, 6, b"BTN%d" % k) for k in range(5)]
RECORDS = {
    "one_text_one_button": request([(1, 2, 1, b"CONTINUE?"), (2, 4, 3, b"YES")]),
    "full": request(FULL),
    "too_many_of_a_kind": request([(1, k, 0, b"T%d" % k) for k in range(10)]),
    "unknown_kind": request([(3, 0, 0, b"X"), (2, 1, 1, b"OK")]),
    "long_text": request([(1, 0, 0, b"W" * 36), (2, 0, 2, b"B" * 36)]),
    "count_past_record": request([(1, 0, 0, b"A")], count=0xFFFF),
    "short_record": request(FULL, length=60),
    "empty_texts": request([(1, 3, 3, b""), (2, 3, 4, b"")]),
}
BLOCKS = {
    "block_plain": block([(1, 1, b"TEXT")], [(2, 3, b"OK"), (8, 3, b"NO")]),
    "block_negative_counts": block([(0, 0, b"A")], [(0, 1, b"B")], -1, -7),
    "block_huge_counts": block([(0, 0, b"A")], [(0, 1, b"B")], 0x7FFFFFFF, 6),
    "block_far": block([(0xFFFF, 0xFFFF, b"Z" * 36)], [(0xFFFF, 0xFFFF, b"Y" * 36)]),
    "block_short": block([(1, 1, b"T")], [(1, 1, b"B")])[:40],
}


def main():
    out = os.path.join(HERE, "corpus")
    os.makedirs(out, exist_ok=True)
    for name, data in RECORDS.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(bytes([0, 7, 2]) + data)
    for name, data in BLOCKS.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(bytes([1, 47, 15]) + data)


if __name__ == "__main__":
    main()
