"""Code names read from the pendant's own tables (C++ headers), so that the tests and the log reader name
codes without keeping a second list by hand. The controller simulator keeps its own wire tables on purpose."""

import os
import re

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")


def read_codes(header, prefix):
    """{name: value} of the enumerators or constants named prefix... in header (repo-root relative), each a
    number or the sum of two (WM_USER + n)."""
    with open(os.path.join(ROOT, header), encoding="utf-8") as f:
        text = f.read()
    number = r"(0x[0-9A-Fa-f]+|\d+)"
    codes = {m[1]: int(m[2], 0) + int(m[3] or "0", 0)
             for m in re.finditer(r"\b(%s\w+)\s*=\s*%s\b(?:\s*\+\s*%s\b)?" % (prefix, number, number), text)}
    if not codes:
        raise RuntimeError("no %s codes in %s" % (prefix, header))
    return codes


def read_text(header, name):
    """The text of the wide-string constant name in header (repo-root relative), its escapes undone."""
    with open(os.path.join(ROOT, header), encoding="utf-8") as f:
        m = re.search(r'\b%s\[\]\s*=\s*L"((?:[^"\\]|\\.)*)"' % re.escape(name), f.read())
    if not m:
        raise RuntimeError("no %s in %s" % (name, header))
    return m[1].encode().decode("unicode_escape")


LINK_EVENTS = read_codes("VpxMain/base/portable/LinkEvents.h", "LINK_EVENT_")
LINK_MESSAGES = read_codes("VpxMain/base/portable/LinkEvents.h", "WM_LINK_")
LAUNCHER = read_codes("shared/VpxMainCommandLine.h", "VPX2LAUNCHER_")
REQUESTS = read_codes("VpxMain/transfer/portable/RequestCodes.h", "REQ_")
MAIN_PROGRAM_MUTEX = read_text("shared/LauncherMessages.h", "kMainProgramMutex")


def read_texts(script):
    """{number: text} of the string tables in a resource script (repo-root relative): the built-in texts."""
    with open(os.path.join(ROOT, script), encoding="utf-8") as f:
        text = f.read()
    return {int(m[1]): m[2] for m in re.finditer(r'^\s+(\d+)\s+"((?:[^"\\]|\\.)*)"\s*$', text, re.M)}
