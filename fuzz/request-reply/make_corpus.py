#!/usr/bin/env python3
"""Writes the seed corpus of fuzz_request_reply: runs of the controller's datagrams (flags, u16 size,
bytes) that answer the fuzz target's requests in order: user level, parameter read, menu choice, remote
users, and the ladder image read in a few chunks."""

import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
MATCH, ACK, STRANGER = 2, 4, 1


def dgram(flags, payload, mark=0x55):
    d = struct.pack("<HHHBBxxH", 0, 0, 0, 1, mark, len(payload)) + payload
    return struct.pack("<BH", flags, len(d)) + d


def answer(payload, request_length=0):
    ack = struct.pack("<HHHBBxxH", 0, 0, 0, 1, 0xAA, request_length)
    return struct.pack("<BH", MATCH, len(ack), ) + ack + dgram(MATCH, payload)


SEEDS = {
    "all-answered": b"".join([
        answer(struct.pack("<IHH", 0, 3, 0)),
        answer(struct.pack("<I8I", 0, *range(8)), 8),
        answer(struct.pack("<II", 0, 10203), 8),
        answer(struct.pack("<II", 0, 2)),
        dgram(MATCH, struct.pack("<III", 1, 3, 2000)),
        dgram(MATCH, struct.pack("<IB", 0, 1) + bytes(1007)),
        dgram(MATCH, struct.pack("<IB", 0, 2) + bytes(900)),
        dgram(MATCH, struct.pack("<IB", 0, 3) + bytes(93)),
        dgram(MATCH, struct.pack("<III", 0, 0, 0)),
    ]),
    "reply-first": dgram(MATCH, struct.pack("<IHH", 0, 3, 0)) + dgram(MATCH | STRANGER, b"\0" * 8),
    "short-chunk": b"".join([answer(b"")] * 4) + dgram(MATCH, struct.pack("<III", 1, 2, 10))
                   + dgram(MATCH, b"\0\0"),
    "long-reply": answer(bytes(1100)) + dgram(MATCH, bytes(2100)),
    "garbage": bytes(range(256)),
}


def main():
    out = os.path.join(HERE, "corpus")
    os.makedirs(out, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
