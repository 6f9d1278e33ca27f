#!/usr/bin/env python3
"""Writes the seed corpus of the relay-name file fuzz target: small files in the relay-name format
(type line, relay blocks, register part) and near misses of it. Run: python3 fuzz/ladder-relay-names/make_corpus.py
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, "corpus")


def block(number, names):
    lines = ["///%05u" % number]
    for i in range(8):
        lines.append(names.get(number + i, ","))
    return lines


SEEDS = {
    "one_relay": ["//TYPE:LADDER1"] + block(10010, {10013: "SW1,Start switch"}),
    "two_blocks": ["//TYPE:L"] + block(10010, {10017: "A,"}) + block(10020, {10020: ",B"}),
    "registers": ["//TYPE:L", "//REGISTER:", "M005=A,B", "M5=C,D", "M999=" + "x" * 8 + "," + "y" * 60],
    "comments_and_blanks": ["; made by hand", "", "  //TYPE:L", "   ;x", "", "///00010", "  A,B", "C,D"],
    "ninth_line": ["//TYPE:L"] + block(10, {}) + ["9,"],
    "register_without_equals": ["//TYPE:L", "//REGISTER:", "M7A,B"],
    "long_parts": ["//TYPE:L", "///00010", "0123456789," + "z" * 61, "S," + "z" * 60],
    "invalid_numbers": ["//TYPE:L", "///00018", "a,", "b,", "c,", "//REGISTER:", "M1000=a,b", "M-1=c,d"],
    "no_comma": ["//TYPE:L", "///00010", "nocomma", "A,B"],
    "latin1": ["//TYPE:\xc4", "///00010", "\xe9\xe8,\xff\xa5"],
    "keywords_inside": ["//TYPE:L", "///00010", "A,B", "//TYPE:M", "C,D", "//REGISTER:", "E,F", "M3=G,H", "I,J"],
}


def main():
    os.makedirs(CORPUS, exist_ok=True)
    for name, lines in SEEDS.items():
        data = "\r\n".join(lines).encode("latin-1") + b"\r\n"
        with open(os.path.join(CORPUS, name + ".nam"), "wb") as f:
            f.write(data)
    # Line ends of other kinds, a missing last line end, a zero byte and a very long line.
    extra = {
        "lf_only": b"//TYPE:L\n///00010\nA,B\nC,D\n",
        "no_last_line_end": b"//TYPE:L\r\n///00010\r\nAB,CD",
        "zero_byte": b"//TYPE:L\r\n///00010\r\nA,B\x00C\r\nD,E\r\n",
        "long_line": b"//TYPE:L\r\n///00010\r\n" + b"a" * 200 + b"," + b"b" * 100 + b"\r\nX,Y\r\n",
        "lone_cr": b"//TYPE:L\r\n///00010\r\nA\rB,C\r\n",
    }
    for name, data in extra.items():
        with open(os.path.join(CORPUS, name + ".nam"), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
