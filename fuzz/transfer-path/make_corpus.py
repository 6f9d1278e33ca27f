#!/usr/bin/env python3
"""Writes the seed corpus of fuzz_transfer_path: a language byte, then the current folder's CDR text, a
request name and a CDR/LFP text, separated by zero bytes."""

import os

HERE = os.path.dirname(os.path.abspath(__file__))

SEEDS = {
    "plain": (0, b"JOB", b"A.JBI", b"SUB"),
    "parent": (0, b"JOB\\SUB", b"\\X\\Y.JBI", b"[..]"),
    "drive": (0, b"C:\\JOB", b"B.JBR", b"C:\\"),
    "escape-name": (0, b"", b"..\\x", b"a\\..\\..\\x"),
    "escape-drive": (1, b"C:\\..\\x", b"C:\\x", b"\\\\host\\share\\x"),
    "slash": (2, b"a/b", b"/x", b"x:y"),
    "dots-blanks": (2, b"a\\. \\b", b".. \\x", b"...\\x"),
    "sjis": (0, b"\x95\x5c", b"\x95\x5c..", b"\x83\x5c\\[.."),
    "big5": (10, b"\xa4\x5c", b"\xc9\x5c\\a", b"\xa1\x5c"),
    "gbk": (9, b"\xb1\x5c\\x", b"\xfe\x5c", b"A"),
    "long": (3, b"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCD", b"N" * 50 + b"   ", b"B" * 44),
}


def main():
    out = os.path.join(HERE, "corpus")
    os.makedirs(out, exist_ok=True)
    for name, (language, current, request, text) in SEEDS.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(bytes([language]) + current + b"\0" + request + b"\0" + text)


if __name__ == "__main__":
    main()
