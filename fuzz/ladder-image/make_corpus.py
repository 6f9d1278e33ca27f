#!/usr/bin/env python3
"""Writes the seed corpora of the ladder fuzz targets from the instruction encoding.

ladder-image/corpus:        short ladder images (header, word count, words)
ladder-list-to-grid/corpus: word lists of single lines, little-endian 32-bit words
Run from anywhere: python3 fuzz/ladder-image/make_corpus.py
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
IMAGE_DIR = os.path.join(HERE, "corpus")
LIST_DIR = os.path.join(HERE, "..", "ladder-list-to-grid", "corpus")

OPS = {
    "STR": 0x00, "STR-NOT": 0x01, "AND": 0x02, "AND-NOT": 0x03, "OR": 0x04, "OR-NOT": 0x05,
    "AND-STR": 0x06, "OR-STR": 0x07, "OUT": 0x08, "CNT": 0x09, "TMR": 0x0A, "PART": 0x0B,
    "GSTR": 0x0C, "GOUT": 0x0D, "END": 0x0F, "ADD": 0x10, "SUB": 0x11, "MUL": 0x12, "DIV": 0x13,
    "MOD": 0x14, "BIN": 0x15, "BCD": 0x16, "MOV": 0x17, "WAND": 0x18, "WOR": 0x19, "WXOR": 0x1A,
    "WNOT": 0x1B, "SHL": 0x1C, "SHR": 0x1D, "ROL": 0x1E, "ROR": 0x1F, "PLS": 0x20, "PLF": 0x21,
    "MLTMR": 0x22, "BMOV": 0x23, "CMP": 0x24,
}
FOUR_WORDS = {"CNT", "TMR", "ADD", "SUB", "MUL", "DIV", "MOD", "BIN", "BCD", "MOV", "WAND", "WOR",
              "WXOR", "WNOT", "SHL", "SHR", "ROL", "ROR", "MLTMR", "BMOV", "CMP"}
KINDS = {"M": 0, "K": 1, "R": 2, "W": 3}


def relay(n):
    return (n // 10000) << 20 | ((n % 10000) // 10 - 1) << 4 | n % 10


def ins(mnemonic, *operands):
    """operands: ("R", 10), ("M", 5), ("K", 100), ("W", 20)"""
    op = OPS[mnemonic] << 24
    values = []
    for i, (kind, value) in enumerate(operands):
        op |= KINDS[kind] << (12 + 4 * i)
        values.append(relay(value) if kind in "RW" else value)
    words = [op] + values
    size = 4 if mnemonic in FOUR_WORDS else 2
    return words + [0] * (size - len(words))


def line(*instructions):
    words = []
    for i in instructions:
        words += i
    return words


def R(n):
    return ("R", n)


def M(n):
    return ("M", n)


def K(n):
    return ("K", n)


def W(n):
    return ("W", n)


LINES = {
    "simple": line(ins("STR", R(10)), ins("OUT", R(20))),
    "series": line(ins("STR", R(10)), ins("AND-NOT", R(11)), ins("AND", R(12)), ins("OUT", R(20))),
    "parallel": line(ins("STR", R(10)), ins("OR", R(11)), ins("OR-NOT", R(12)), ins("OUT", R(20))),
    "blocks": line(ins("STR", R(10)), ins("STR", R(11)), ins("OR", R(12)), ins("AND-STR"),
                   ins("STR-NOT", R(13)), ins("AND", R(14)), ins("OR-STR"), ins("OUT", R(20))),
    "timer": line(ins("STR", R(10)), ins("TMR", M(10), K(100)), ins("OUT", R(20))),
    "counter": line(ins("STR", R(10)), ins("STR", R(11)), ins("CNT", M(10), K(10)), ins("OUT", R(21))),
    "group": line(ins("GSTR", R(100)), ins("GOUT", R(200))),
    "add": line(ins("STR", R(10)), ins("ADD", M(1), K(2), M(3))),
    "mov": line(ins("STR-NOT", R(10)), ins("MOV", W(20), W(30030))),
    "shift": line(ins("STR", R(10)), ins("SHL", M(1), K(4), M(2))),
    "bmov": line(ins("STR", R(10)), ins("BMOV", M(10), K(8), M(20))),
    "cmp": line(ins("STR", R(10)), ins("CMP", M(1), K(5))),
    "pulse": line(ins("STR", R(10)), ins("PLS", R(30))),
    "mltmr": line(ins("STR", R(10)), ins("MLTMR", M(5), K(3)), ins("OUT", R(22))),
    "too_wide": line(ins("STR", R(10)), *[ins("AND", R(11 + i)) for i in range(9)], ins("OUT", R(20))),
    "too_tall": line(ins("STR", R(10)), *[ins("OR", R(11 + i)) for i in range(8)], ins("OUT", R(20))),
    "timer_in_series": line(ins("STR", R(10)), ins("STR", R(11)), ins("TMR", M(1), K(5)), ins("AND-STR"),
                            ins("OUT", R(20))),
    "no_output": line(ins("STR", R(10))),
    "common_part": line(ins("STR", R(10)), ins("AND", R(11)), ins("STR", R(10)), ins("AND", R(12)),
                        ins("OR-STR"), ins("OUT", R(20))),
    # Repeated contacts: shared columns whose lower row runs on, the same cells linked otherwise, a reset
    # input that is a timer's start.
    "shared_column_runs_on": line(ins("STR", R(11)), ins("OR", R(10)), ins("STR", R(11)), ins("STR", R(10)),
                                  ins("AND", R(12)), ins("OR-STR"), ins("OR-STR"), ins("OUT", R(20))),
    "shared_cells_linked_otherwise": line(ins("STR", R(10)), ins("OR", R(11)), ins("STR", R(12)),
                                          ins("OR", R(13)), ins("AND-STR"), ins("AND", R(14)), ins("STR", R(10)),
                                          ins("AND", R(12)), ins("STR", R(11)), ins("AND", R(13)), ins("OR-STR"),
                                          ins("AND", R(15)), ins("OR-STR"), ins("OUT", R(20))),
    "reset_from_timer_start": line(ins("STR", R(10)), ins("TMR", M(0), K(5)), ins("STR", R(10)),
                                   ins("CNT", M(1), K(5)), ins("OUT", R(20))),
}


def words_bytes(words):
    return b"".join(struct.pack("<I", w & 0xFFFFFFFF) for w in words)


def image(words, count=None):
    header = bytearray(212)
    header[4:4 + 6] = b"SAMPLE"
    struct.pack_into("<H", header, 38, len(words) if count is None else count)
    return bytes(header) + words_bytes(words)


def sections(system, user):
    words = []
    if system:
        words += [0x0B001000, 0] + system
    if user:
        words += [0x0B001000, 1] + user
    return words + [0x0F000000, 0]


def main():
    os.makedirs(IMAGE_DIR, exist_ok=True)
    os.makedirs(LIST_DIR, exist_ok=True)
    for name, words in LINES.items():
        with open(os.path.join(LIST_DIR, name + ".bin"), "wb") as f:
            f.write(words_bytes(words))
    system = LINES["simple"] + LINES["series"]
    user = []
    for name in ("parallel", "blocks", "timer", "counter", "group", "add", "mov", "shift", "bmov", "cmp",
                 "pulse", "mltmr", "common_part"):
        user += LINES[name]
    images = {
        "sections": image(sections(system, user)),
        "no_part": image(LINES["simple"] + LINES["timer"]),
        "empty": image([]),
        "user_only": image(sections([], user)),
        "two_parts_same_section": image([0x0B001000, 1] + LINES["simple"] + [0x0B001000, 1] + LINES["add"]),
        "trailing_words": image(sections([], LINES["simple"] + ins("STR", R(10)))),
        "part_section_2": image([0x0B001000, 2] + LINES["simple"]),
        "count_past_end": image(LINES["simple"], count=40),
        "odd_count": image(LINES["simple"][:3]),
        "cut_box": image(LINES["simple"] + ins("ADD", M(1), K(2), M(3))[:2]),
        "long_line": image(sections([], line(ins("STR", R(10)), *[ins("AND", R(11))] * 300, ins("OUT", R(20))))),
    }
    for name, data in images.items():
        with open(os.path.join(IMAGE_DIR, name + ".bin"), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
