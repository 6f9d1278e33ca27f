#!/usr/bin/env python3
"""Writes the seed corpus of fuzz_layout_records: mailbox records (u16 length, u16 code, u16 part,
u16 count, data from offset 8) of the kinds the layout window decodes."""

import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def record(code, data, parts=1, length=None):
    return struct.pack("<HHHH", len(data) + 2 if length is None else length, code, 1, parts) + data


def user_menu(count, entries):
    body = struct.pack("<BBBB", 7, 0, 0, count)
    for i in range(entries):
        body += ("ITEM%d" % i).encode().ljust(24, b"\0") + bytes(3) + bytes([i * 5 % 256])
    return record(0x60, body)


def message_entry(kind, text, data):
    body = bytes([kind, len(text), len(data), 0]) + text + data
    return body + bytes(-len(body) % 4)


def messages(period, count, entries):
    return record(0xDC, bytes([period, count, 0, 0]) + b"".join(entries))


def error_dialog(message, code, sub, detail, marks, caption, kind):
    body = bytearray(0x1F1 - 8)
    for offset, text in ((0x008, message), (0x108, code), (0x118, sub), (0x120, detail), (0x1E0, caption)):
        body[offset - 8:offset - 8 + len(text)] = text
    body[0x180 - 8:0x180 - 8 + len(marks)] = marks
    body[0x1F0 - 8] = kind
    return record(0xD8, bytes(body))


SEEDS = {
    "startup": record(0x59, bytes(range(17)) + bytes(111) + struct.pack("<H", 26)),
    "style": record(0x5F, struct.pack("<I5IIIII", 3, 1, 2, 0x83, 0, 9, 0x81, 2, 1, 0)),
    "user-menu": user_menu(3, 3),
    "user-menu-short": user_menu(200, 2),
    "user-menu-parts": record(0x60, struct.pack("<BBBB", 1, 0, 0, 255), parts=3),
    "indication": record(0x61, struct.pack("<BBBB", 2, 0, 0, 4) + b"\x81\x02\xff\x00"),
    "update": record(0x53, struct.pack("<BBBB", 2, 0x04, 0, 0) + bytes([2, 0, 0, 1]) + bytes([1, 3, 2, 0])),
    "update-three": record(0x53, struct.pack("<BBBB", 3, 0x01, 0, 0) + bytes([0, 1, 0, 0, 1, 2, 1, 1, 2, 4, 2, 0])),
    "long-header": record(0x53, bytes(4), length=0xFFFF),
    "text": record(0xD8, b"A" * 300),
    "messages": messages(3, 3, [message_entry(2, b"ONE", b"\x01"), message_entry(3, b"!", b""),
                                message_entry(4, b"THREE" * 30, bytes(200))]),
    "messages-cut": messages(0, 9, [message_entry(1, b"LOCK", b"")]) + bytes([2, 200, 0, 0]),
    "status": record(0xD1, struct.pack("<16H16H", *([1] * 16), *range(16))),
    "status-short": record(0xD1, struct.pack("<8H", *([1] * 8))),
    "pulldown-captions": record(0xCB, struct.pack("<H", 4) + b"FILE,EDIT,VIEW,TOOL\0"),
    "pulldown-captions-open": record(0xCB, struct.pack("<H", 9) + b"A" * 20 + b",,B"),
    "pulldown-items": record(0xCE, struct.pack("<HH", 3, 2) + b"OPEN".ljust(24, b"\0") + b"C" * 24),
    "error": error_dialog(b"Overload", b"E1234", b"01", b"DETAIL", b"\x00\x01", b"RESET", 1),
}

os.makedirs(os.path.join(HERE, "corpus"), exist_ok=True)
for name, data in SEEDS.items():
    with open(os.path.join(HERE, "corpus", name), "wb") as f:
        f.write(data)
