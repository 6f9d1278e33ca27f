"""Writes the seed corpus of fuzz_remote_input: steps of (screen state, record count, 28-byte records)."""
import os
import struct

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")
IN_FRONT, SCREEN, EVERYWHERE = 1, 2 << 1, 8


def key(vk, flags, scan=0):
    return struct.pack("<IHHII", 1, vk, scan, flags, 0x1234, ) + struct.pack("<I", 0xDEAD) + bytes(8)


def mouse(x, y, flags, data=0):
    return struct.pack("<IiiIIII", 0, x, y, data, flags, 7, 9)


def step(state, *records):
    return bytes([state, len(records)]) + b"".join(records)


SEEDS = {
    "keys-press-release": step(IN_FRONT, key(0x9D, 1), key(0x8006, 1), key(0x9D, 2), key(0x8006, 2)),
    "scan-code-and-flags-0": step(IN_FRONT, key(0x9D, 9, 0x1E), key(0x8006, 0), key(0x41, 1)),
    "held-then-behind": step(IN_FRONT, key(0x25, 1)) + step(0, key(0x25, 2), key(0x26, 1)),
    "click-rules": step(IN_FRONT | SCREEN, mouse(100, 100, 0x8003)) + step(IN_FRONT, mouse(100, 100, 0x8002))
    + step(IN_FRONT | SCREEN, mouse(100, 100, 0xC003)) + step(IN_FRONT | SCREEN, mouse(60000, 100, 0x8005)),
    "button-held-then-refused": step(IN_FRONT | SCREEN | EVERYWHERE, mouse(1, 1, 0x8009))
    + step(0, mouse(1, 1, 0x14)),
    "wheel": step(IN_FRONT | SCREEN, mouse(5, 5, 0x8801, 120)),
}

os.makedirs(HERE, exist_ok=True)
for name, data in SEEDS.items():
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)
