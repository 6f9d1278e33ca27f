#!/usr/bin/env python3
"""Writes the seed corpus of fuzz_transfer_commands: a language byte, then the controller's steps. A frame
is written as {0x40, command number, length, data}; the other steps are single bytes (12: the window ran
out, 13: nothing came, 14: a repetition, 15: a broken frame)."""

import os

HERE = os.path.dirname(os.path.abspath(__file__))

EOT, ACK, NAK, EOF, ENQ, ERR, FRD, FWT, LST, DSZ, FSZ, DEL, REN, CAN, FMT, RDR, MDR, CDR, DDR, LFP = range(1, 21)


def frame(command, data=b""):
    return bytes([0x40, command, len(data)]) + data


def name(text):
    return text + b"\0"


def field(text):
    return text.ljust(36, b"\0")


ACKS = frame(ACK) * 4
SEEDS = {
    "write_then_end": frame(FWT, name(b"NEW.JBI")) + frame(FWT, b"DATA" * 20) + frame(FWT, b"MORE")
    + frame(EOF) + frame(EOT),
    "write_rooted_new_folders": frame(FWT, name(b"\\SUB\\NEWF\\F.JBI")) + frame(FWT, b"X") + frame(EOF)
    + frame(FWT, name(b"SECOND.JBI")) + frame(FWT, b"Y") + frame(EOF) + frame(EOT),
    "write_existing": frame(FWT, name(b"A.JBI")) + frame(EOT),
    "write_cancelled": frame(FWT, name(b"GONE.JBI")) + frame(FWT, b"Z" * 200) + frame(CAN) + bytes([13]),
    "write_silence": frame(FWT, name(b"SILENT.JBI")) + frame(FWT, b"S") + bytes([13] * 17),
    "read": frame(FRD, name(b"A.JBI")) + ACKS + frame(FRD, name(b"B.JBR")) + ACKS + frame(EOT),
    "read_repeated": frame(FRD, name(b"A.JBI")) + bytes([14, 14]) + ACKS + bytes([12]) + frame(CAN),
    "sizes": frame(FSZ, name(b"C.TXT")) + frame(ACK) + frame(FSZ, name(b"MISSING")) + frame(EOT)
    + frame(DSZ) + frame(ACK) + frame(DSZ) + frame(ACK) + frame(EOT),
    "list": frame(LST) + ACKS + frame(EOT),
    "folders": frame(RDR, b"1") + ACKS + frame(RDR, b"0") + ACKS + frame(EOT),
    "change_folder": frame(CDR, b"SUB\0") + frame(CDR, b"DEEP\0") + frame(EOF) + frame(RDR, b"1") + ACKS
    + frame(CDR, b"[\0") + frame(CDR, b"C:\\SUB\0") + frame(EOT),
    "make_remove": frame(MDR, name(b"NEWDIR")) + frame(MDR, name(b"NEWDIR2")) + frame(EOT)
    + frame(DDR, name(b"NEWDIR")) + frame(DDR, name(b"SUB")) + frame(EOT),
    "delete_rename": frame(DEL, name(b"B.JBR")) + frame(DEL, name(b"B.JBR")) + frame(EOF) + bytes([13])
    + frame(REN, field(b"A.JBI") + name(b"Z.JBI")) + frame(EOF) + frame(EOT),
    "kind_list": frame(LFP, b"\x00\x03\x00\x00\x00") + ACKS + frame(LFP, b"\x00\x01\x00\x00\x00SUB\0") + ACKS
    + frame(EOT),
    "outside_forms": frame(CDR, b"..\0") + frame(FWT, name(b"\\..\\..\\X")) + frame(DEL, name(b"C:\\X"))
    + frame(REN, field(b"A.JBI") + name(b"..\\X")) + frame(LFP, b"\x00\x03\x00\x00\x00\\..\\\0") + ACKS
    + frame(MDR, name(b"\\\\HOST\\SHARE")) + frame(FRD, name(b"SUB/../../X")) + frame(EOT),
    "unknown_and_errors": frame(FMT) + frame(ENQ) + frame(ERR, b"11") + frame(0) + bytes([15, 31, 12])
    + frame(NAK),
    "long_names": frame(FWT, name(b"N" * 60)) + frame(CDR, b"\\" + b"D" * 70 + b"\0") + frame(RDR, b"1")
    + ACKS + frame(EOT),
}
# Shift-JIS: a two-byte character whose second byte is a backslash.
TWO_BYTE = {
    "sjis_names": frame(MDR, name(b"\x83\x5c")) + frame(CDR, b"\x83\x5c\0") + frame(FWT, name(b"\x83\x5c.JBI"))
    + frame(FWT, b"K") + frame(EOF) + frame(RDR, b"1") + ACKS + frame(CDR, b"[\0") + frame(EOT),
}


def main():
    out = os.path.join(HERE, "corpus")
    os.makedirs(out, exist_ok=True)
    for name_, body in SEEDS.items():
        with open(os.path.join(out, name_), "wb") as f:
            f.write(bytes([13]) + body)
    for name_, body in TWO_BYTE.items():
        with open(os.path.join(out, name_), "wb") as f:
            f.write(bytes([0]) + body)


if __name__ == "__main__":
    main()
