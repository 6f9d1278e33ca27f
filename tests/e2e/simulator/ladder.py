"""The controller's ladder image, written from the image and instruction tables alone: an image is built
from mnemonic lines and split back into its sections and lines, so that the simulator can serve a ladder
and tell which lines came back changed.

Image (little-endian, 240640 bytes): u16 word count at byte 38, 32-bit instruction words from byte 212.
An instruction is an op word (op code in bits 24-31, the kinds of operands 1-3 in bits 12-15, 16-19,
20-23) and one operand word, or three for an instruction of 2 or 3 operands. The word area holds, per
non-empty section (0 system, 1 user), PART with the section number and the section's words, then END.
Within a section a line ends with an output instruction (OUT, GOUT, the operator boxes, PLS, PLF).

    image = build({0: [["STR #00010", "OUT #00020"]], 1: [...]})
    lines = split(image)            # {(section, line): ("STR #00010", "OUT #00020")}
"""

import struct

IMAGE_BYTES = 240640
READ, WRITE = 34, 35   # the request codes that carry the image
COUNT_OFFSET, WORDS_OFFSET = 38, 212
PART, END = 0x0B, 0x0F
REGISTER, CONSTANT, RELAY, WORD_RELAY = 0, 1, 2, 3

# op code -> (mnemonic, operand count)
OPS = {
    0x00: ("STR", 1), 0x01: ("STR-NOT", 1), 0x02: ("AND", 1), 0x03: ("AND-NOT", 1), 0x04: ("OR", 1),
    0x05: ("OR-NOT", 1), 0x06: ("AND-STR", 0), 0x07: ("OR-STR", 0), 0x08: ("OUT", 1), 0x09: ("CNT", 2),
    0x0A: ("TMR", 2), 0x0B: ("PART", 1), 0x0C: ("GSTR", 1), 0x0D: ("GOUT", 1), 0x0F: ("END", 0),
    0x10: ("ADD", 3), 0x11: ("SUB", 3), 0x12: ("MUL", 3), 0x13: ("DIV", 3), 0x14: ("MOD", 3),
    0x15: ("BIN", 2), 0x16: ("BCD", 2), 0x17: ("MOV", 2), 0x18: ("WAND", 3), 0x19: ("WOR", 3),
    0x1A: ("WXOR", 3), 0x1B: ("WNOT", 2), 0x1C: ("SHL", 3), 0x1D: ("SHR", 3), 0x1E: ("ROL", 3),
    0x1F: ("ROR", 3), 0x20: ("PLS", 1), 0x21: ("PLF", 1), 0x22: ("MLTMR", 2), 0x23: ("BMOV", 3),
    0x24: ("CMP", 2),
}
BY_NAME = {name: op for op, (name, _) in OPS.items()}
LINE_ENDS = {0x08, 0x0D} | set(range(0x10, 0x22))


def pack_relay(n):
    return (n // 10000) << 20 | ((n % 10000) // 10 - 1) << 4 | n % 10


def unpack_relay(word):
    return ((word >> 20) & 0xFF) * 10000 + ((word >> 4) & 0xFFFF) * 10 + 10 + (word & 0xF)


def operand(text):
    """(kind, word) of one operand's text form: M010, 100, #00010, W#00010."""
    if text.startswith("W#"):
        return WORD_RELAY, pack_relay(int(text[2:]))
    if text.startswith("#"):
        return RELAY, pack_relay(int(text[1:]))
    if text.startswith("M"):
        return REGISTER, int(text[1:])
    return CONSTANT, int(text)


def operand_text(kind, word):
    if kind == RELAY:
        return "#%05d" % unpack_relay(word)
    if kind == WORD_RELAY:
        return "W#%05d" % unpack_relay(word)
    if kind == REGISTER:
        return "M%03d" % word
    return str(word)


def encode(instruction):
    """The words of one instruction in text form, "TMR M010,100"."""
    name, _, rest = instruction.partition(" ")
    op = BY_NAME[name]
    count = OPS[op][1]
    args = [operand(a.strip()) for a in rest.split(",") if a.strip()]
    if len(args) != count:
        raise ValueError("%s takes %d operands" % (name, count))
    word = op << 24
    for i, (kind, _) in enumerate(args):
        word |= kind << (12 + 4 * i)
    values = [value for _, value in args]
    width = 3 if count > 1 else 1
    return [word] + values + [0] * (width - len(values))


def decode(words, at):
    """(text, words taken) of the instruction at words[at]; None when it does not fit or is unknown."""
    op = words[at] >> 24
    if op not in OPS:
        return None
    name, count = OPS[op]
    width = 4 if count > 1 else 2
    if at + width > len(words):
        return None
    kinds = [(words[at] >> (12 + 4 * i)) & 0xF for i in range(count)]
    args = [operand_text(kinds[i], words[at + 1 + i]) for i in range(count)]
    return (name + (" " + ",".join(args) if args else "")), width


def build(sections, total=IMAGE_BYTES):
    """An image of `sections` ({section: [[instruction text, ...] per line]}), padded to `total` bytes."""
    words = []
    for section in sorted(sections):
        if sections[section]:
            words += [PART << 24 | CONSTANT << 12, section]
            for line in sections[section]:
                for instruction in line:
                    words += encode(instruction)
    words += [END << 24, 0]
    image = bytearray(total)
    struct.pack_into("<H", image, COUNT_OFFSET, len(words))
    struct.pack_into("<%dI" % len(words), image, WORDS_OFFSET, *words)
    return image


def split(image):
    """{(section, line): (instruction text, ...)} of an image; a short or garbled image yields what could be
    read up to the fault, never an error."""
    if len(image) < WORDS_OFFSET:
        return {}
    count = struct.unpack_from("<H", image, COUNT_OFFSET)[0]
    count = min(count, (len(image) - WORDS_OFFSET) // 4)
    words = struct.unpack_from("<%dI" % count, image, WORDS_OFFSET)
    lines, section, line, current, at = {}, None, 0, [], 0
    while at < count:
        found = decode(words, at)
        if not found:
            break
        text, width = found
        op = words[at] >> 24
        at += width
        if op in (PART, END):
            section = words[at - 1] if op == PART else None
            line, current = 0, []
            if op == END:
                break
            continue
        if section is None:
            continue
        current.append(text)
        if op in LINE_ENDS:
            lines[(section, line)] = tuple(current)
            line, current = line + 1, []
    return lines


def changed_lines(before, after):
    """[(section, line, old text, new text)] of the lines that differ; a missing line reads as empty."""
    old, new = split(before), split(after)
    return [(key[0], key[1], " ".join(old.get(key, ())), " ".join(new.get(key, ())))
            for key in sorted(set(old) | set(new)) if old.get(key) != new.get(key)]
