#!/usr/bin/env python3
"""Writes the seed corpus of fuzz_link_packet: runs of datagrams (u16 size, bytes), alternating
controller command packets and lamp packets."""

import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def msg(code, data=b"", sub=0):
    return struct.pack("<HBB", len(data) + 2, code, sub) + data


def packet(seq, *messages, mark=0x11, payload_length=None):
    payload = b"".join(messages)
    p = len(payload) if payload_length is None else payload_length
    return struct.pack("<HBBH", seq, mark, 0, p) + payload


def lamp(on=0, blink=0, status=0, request=0, wait=0):
    return struct.pack("<BHHBBB", 0, on, blink, status, request, wait) + bytes(24)


def ex_part(code, part, count, data):
    return msg(0x70, struct.pack("<HHHH", 6 + len(data), code, part, count) + data)


def run(*datagrams):
    return b"".join(struct.pack("<H", len(d)) + d for d in datagrams)


SEEDS = {
    "bring-up": run(packet(1, msg(0x0E, b"\x01\x02\x03\x04")), lamp(),
                    packet(2, msg(0x04), msg(0x03), msg(0x09), msg(0x0C)), lamp(0x4000),
                    packet(3, msg(0x0F, b"\x01\0\0\0"), msg(0x0A, b"\xe8\x03\0\0"), msg(0x07)), lamp(0x0100, 0x0100)),
    "screen": run(packet(4, msg(0x54, b"\x01\x02\x03"), msg(0xA4, b"text"), msg(0xA0), msg(0x52, bytes(24))),
                  lamp(0xFFFF, 0x00F0, 0x10, 6, 1)),
    "exdata": run(packet(5, ex_part(0xD1, 1, 3, b"abc")), lamp(),
                  packet(6, ex_part(0xD1, 2, 3, b"def"), ex_part(0xD1, 3, 3, b"g")), lamp(),
                  packet(7, ex_part(0xDC, 1, 1, b"one"))),
    "exdata-large": run(*[packet(10 + k, ex_part(0xE7, k, 9, bytes([k]) * 1000)) for k in range(1, 10)]),
    "media-bell": run(packet(8, msg(0xB0), msg(0xB1), msg(0x65, b"\x03\0\0\0"), msg(0x10, bytes(16)))),
    "bad-lengths": run(packet(9, msg(0x03, b"x")), lamp(),
                       packet(9, msg(0x54), payload_length=900), lamp(),
                       b"\x01\x00\x00"),
    "ring-full": run(*[packet(20 + i, msg(0x54, bytes(500))) for i in range(6)]),
}


def main():
    out = os.path.join(HERE, "corpus")
    os.makedirs(out, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
