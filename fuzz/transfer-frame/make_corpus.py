#!/usr/bin/env python3
"""Writes the seed corpus of fuzz_transfer_frame: well-formed frames of every command with the data
the server reads (names, folder texts, kind masks), and a few broken ones."""

import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def frame(seq, letters, data=b""):
    body = struct.pack("<HH", seq, len(data) + 3) + letters.encode() + data
    return b"\x02" + body + struct.pack("<H", (-sum(body)) & 0xFFFF)


def field(name):
    return name.ljust(36, b"\0")


SEEDS = {
    "ack-1234": frame(0x1234, "ACK"),
    "enq": frame(1, "ENQ"),
    "eot": frame(2, "EOT"),
    "frd": frame(3, "FRD", field(b"JOB1.JBI")),
    "fwt-rooted": frame(4, "FWT", field(b"\\SUB\\DEEP\\X.JBI")),
    "fwt-data": frame(5, "FWT", bytes(range(256)) + bytes(26)),
    "ren": frame(6, "REN", field(b"A.JBI") + field(b"B.JBI")),
    "cdr-parent": frame(7, "CDR", b"[..]\0"),
    "cdr-drive": frame(8, "CDR", b"C:\\JOB\\SUB\0"),
    "cdr-sjis": frame(9, "CDR", b"\x95\x5c\\\x83\x5c\0"),
    "lfp": frame(10, "LFP", b"\0\x03\0\0\0\\JOB\0"),
    "rdr": frame(11, "RDR", b"1"),
    "escape": frame(12, "DEL", field(b"a\\..\\..\\x")),
    "unc": frame(13, "MDR", field(b"\\\\host\\share\\x")),
    "blanks": frame(14, "FSZ", b"NAME.JBI      " + b"x" * 40),
    "garbage-before": b"\x00\xff" + frame(15, "LST"),
    "bad-checksum": frame(16, "DSZ")[:-1] + b"\x00",
    "too-long": b"\x02\x01\x00\x1e\x01FWT" + bytes(290),
    "short": b"\x02\x01\x00\x10\x00LST",
}


def main():
    out = os.path.join(HERE, "corpus")
    os.makedirs(out, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
