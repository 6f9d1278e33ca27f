#!/usr/bin/env python3
"""Draws the six key-sheet pictures (arc, hand and general applications, Japanese and English) from the
key and lamp tables of KeySheetRules.cpp: every key at its rectangle with its label, the lamp rings, and
the application's name. ImageMagick encodes them as JPEG.

    make_key_sheet_pictures.py KeySheetRules.cpp OUTPUT_DIR
"""
import os
import re
import subprocess
import sys

WIDTH, HEIGHT = 570, 785
FONT = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf"

NAMES = {
    0x26: "UP", 0x28: "DOWN", 0x25: "LEFT", 0x27: "RIGHT", 0x09: "TAB", 0x1B: "ESC", 0x20: "SPACE",
    0x0D: "ENTER", 0xBE: ".", 0xBD: "-",
}
APPLICATIONS = {
    "Arc": ("ARC WELDING", "アーク溶接", "#2f3d4f"),
    "Hand": ("HANDLING", "ハンドリング", "#2f4f3d"),
    "Gen": ("GENERAL", "汎用", "#4f3d2f"),
}


def read_tables(source):
    text = open(source, encoding="utf-8").read()
    rows = text[text.index("kKeyRows"):text.index("MakeKeys")]
    keys = [tuple(int(v, 0) for v in m.groups())
            for m in re.finditer(r"\{(0x[0-9A-Fa-f]+), (\d+), (\d+), (\d+), (\d+)\}", rows)]
    lamp_text = text[text.index("kLamps"):]
    lamps = [(int(x), int(y)) for x, y in re.findall(r"\{\d+, \{(\d+), (\d+)\}\}", lamp_text)]
    if len(keys) != 73 or not lamps:
        sys.exit("make_key_sheet_pictures: the key or lamp table was not found")
    return keys, lamps


def label(code):
    if code in NAMES:
        return NAMES[code]
    if 0x30 <= code <= 0x39:
        return chr(code)
    return "%04X" % code


def draw(keys, lamps, title, face, path):
    lines = ["fill %s rectangle 0,0 %d,%d" % (face, WIDTH - 1, HEIGHT - 1),
             "font '%s'" % FONT, "font-size 18", "fill white", "text 8,24 '%s'" % title]
    for code, left, top, width, height in keys:
        if 0x60 <= code <= 0x6E:  # numeric-pad twins share the digits' rectangles
            continue
        lines.append("stroke '#101010' stroke-width 2 fill '#d8d8d8' roundrectangle %d,%d %d,%d 6,6"
                     % (left, top, left + width - 1, top + height - 1))
        size = 16 if len(label(code)) <= 4 else 12
        lines.append("stroke none fill black font-size %d text %d,%d '%s'"
                     % (size, left + 6, top + height // 2 + 6, label(code)))
    for x, y in lamps:
        lines.append("stroke '#606060' stroke-width 2 fill '#202020' circle %d,%d %d,%d" % (x, y, x + 8, y))
    # The drawing goes as one argument: ImageMagick's default policy refuses @file arguments.
    subprocess.run(["convert", "-size", "%dx%d" % (WIDTH, HEIGHT), "xc:black", "-draw", "\n".join(lines),
                    "-quality", "90", "-sampling-factor", "4:2:0", "-strip", path], check=True)


def main():
    keys, lamps = read_tables(sys.argv[1])
    out = sys.argv[2]
    os.makedirs(out, exist_ok=True)
    for name, (english, japanese, face) in APPLICATIONS.items():
        draw(keys, lamps, japanese, face, os.path.join(out, "KeySheet%s_JP.jpg" % name))
        draw(keys, lamps, english, face, os.path.join(out, "KeySheet%s_EN.jpg" % name))


if __name__ == "__main__":
    main()
