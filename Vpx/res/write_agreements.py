#!/usr/bin/env python3
"""Writes the safety agreement files beside the launcher as the system reads them: lines ending in CR LF,
the English file in ASCII and the Japanese file in code page 932 (the system code page of a Japanese
Windows). The sources are kept in UTF-8 so that they can be read and reviewed.

    write_agreements.py SOURCE_FOLDER OUTPUT_FOLDER
"""
import os
import sys

FILES = {"Safety_Agreement_us.txt": "ascii", "Safety_Agreement_jp.txt": "cp932"}


def main():
    source, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    for name, encoding in FILES.items():
        with open(os.path.join(source, name), encoding="utf-8") as f:
            text = f.read()
        with open(os.path.join(out, name), "wb") as f:
            f.write(text.replace("\r\n", "\n").replace("\n", "\r\n").encode(encoding))


if __name__ == "__main__":
    main()
