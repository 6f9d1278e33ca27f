"""The ladder editor's menus with the stand-in host, driven from outside by LadderHostMenus: the preview's
main menu in the compact layout, Esc on an open sub-menu, the preview's commands run by keys alone (Tab,
the arrows, Space) and by clicks with the same outcome, the write answered 0, -1 and 0 again (the monitor
stopped before it and not restarted), Space on a user line entering edit state with the palette bar, the
palette's titles, an edit applied with Overwrite and written (decoded with ladder-print: exactly that line
differs), leaving edit state, the refusals at level 1 in edit state, and a system section that does not
compile written at level 1. The codes and texts are this scenario's own (texts read from the English
language file by id), so that a code misread by the programs shows up here.
"""

import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from winrun import Wine, winpath  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")
MONITOR_START, MONITOR_STOP, SAVE, SAVE_STORE, IMAGE_BYTES = 17, 18, 22, 23, 240640
# Top items and the language text of each one's caption.
TOP_CAPTIONS = {100: 200, 200: 201, 400: 203, 500: 204, 600: 205}
MONITOR_ITEM = 500
SAVED, SAVE_FAILED, MAY_NOT_WRITE, MODE_PREVIEW, TMR_TITLE = 1104, 1105, 1054, 1030, 503
PALETTE_ENTRIES = 9
MAIN_MENU_X = 578
LINE_LABEL, SYSTEM_SECTION, USER_SECTION, MODE_MONITOR, MNEMONIC_CAPTION = 1007, 1037, 1038, 1031, 1060
VERSION_CAPTION = "KelvadraCE"
MAY_NOT_EDIT, DELETE_PART_TITLE = 1055, 730
# The user section's first line, "#00011 and (#00012 or #00013)", loses its first contact to the edit.
EDITED_LINE = (1, 0)
EDITED_TO = [["STR", "#00012"], ["OR", "#00013"], ["OUT", "#00021"]]
SYSTEM_SECTION_REFUSED = ("Error:  2064 At the present user level,  the system section can neither be displayed "
                          "nor edited. \nEnter password to change the user level. ")


def texts():
    found = {}
    path = os.path.join(ROOT, "data", "KelvadraCE", "KelvadraCE_EN.LNG")
    with open(path, encoding="utf-8-sig") as f:
        for line in f:
            m = re.match(r'(\d+)\s+"[^"]*",\s+"(.*)"\s*$', line)
            if m:
                found[int(m.group(1))] = m.group(2)
    return found


def decode(wine, build, image):
    """The image's lines as ladder-print decodes them: {(section, line): mnemonic text}."""
    if not os.path.exists(image):
        return {}
    tool = os.path.join(build, "tests", "support", "ladder-print", "ladder-print.exe")
    out = subprocess.run(["/usr/lib/wine/wine64", tool, winpath(image), "--mnemonic"], env=wine.env,
                         stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=60)
    return out.stdout


def check(ok, what):
    if not ok:
        raise SystemExit(f"ladder editor menus scenario: {what}")


def lines_of(printed):
    """ladder-print's mnemonic listing as {(section, line): [instruction, ...]}."""
    found, key = {}, None
    for row in printed.splitlines():
        if m := re.match(r"section (\d+) ", row):
            section = int(m.group(1))
        elif m := re.match(r"line (\d+) ", row):
            key = (section, int(m.group(1)))
            found[key] = []
        elif key and row.strip():
            found[key].append(row.split(None, 1)[1].split())
    return found


def check_edit(all_of, text, decoded):
    """The part at the cursor deleted and applied with Overwrite: the next write carries exactly that line
    changed. Leaving edit state with 2802 (also at level 1), the refusals at level 1, and a system section
    that does not compile at level 1: the fixed text, the user section kept, nothing written."""
    check(all_of("confirm") and all_of("applied") == ["0"], "Overwrite applied the line and left edit state")
    check(all_of("edited") == ["1 0 %d %d" % (IMAGE_BYTES, SAVE_STORE)], f"the edited write {all_of('edited')}")
    before, after = lines_of(decoded["menus-fixture.bin"]), lines_of(decoded["menus-edited.bin"])
    changed = [key for key in before if before[key] != after.get(key)]
    check(before and before.keys() == after.keys() and changed == [EDITED_LINE],
          f"lines changed by the edit: {changed} ({after.get(EDITED_LINE)})")
    check(after[EDITED_LINE] == EDITED_TO, f"the edited line {after[EDITED_LINE]}")
    check(all_of("left") == ["0 " + text[MODE_PREVIEW]] * 2, f"2802 left edit state: {all_of('left')}")
    refused = dict(r.split(" ", 1) for r in all_of("refused"))
    check(refused == {"bar": text[MAY_NOT_WRITE], "palette": text[MAY_NOT_EDIT], "menu": text[MAY_NOT_WRITE]},
          f"level 1 in edit state: {refused}")
    check(all_of("saves")[-1] == "0", "a refused command wrote nothing")
    compile_texts = all_of("compile")
    broken = all_of("broken")
    check(len(compile_texts) == 2 and compile_texts[1] == SYSTEM_SECTION_REFUSED.replace("\n", "\\n")
          and broken == [text[USER_SECTION], text[USER_SECTION] + " 0"],
          f"a compile error in the system section at level 1: {compile_texts}, section and writes {broken}")


def check_commands(all_of, text):
    """The preview's commands run by keys alone and by clicks change the same: the line's place (last,
    first), the section shown, the dialog opened, the monitor stopped and started again."""
    line = re.compile(re.escape(text[LINE_LABEL]) + r":(\d{5})/(\d{5})$")

    def at_line(which):
        def ok(o):
            m = line.match(o["line"])
            return bool(m) and int(m.group(1)) == (int(m.group(2)) if which == "last" else 0)
        return ok

    expected = {
        209: at_line("last"),
        208: at_line("first"),
        402: lambda o: o["section"] == text[SYSTEM_SECTION],
        403: lambda o: o["section"] == text[USER_SECTION],
        207: lambda o: o["dialog"] == text[MNEMONIC_CAPTION],
        502: lambda o: o["dialog"] == VERSION_CAPTION,
    }
    # The monitor runs when the keys' pass starts: 500 stops it, and the clicks' 500 starts it again.
    monitor = {"keys": ([MONITOR_STOP], text[MODE_PREVIEW]), "clicks": ([MONITOR_START], text[MODE_MONITOR])}
    ran = {}
    for rest in all_of("ran"):
        head, line_text, section, mode, dialog, notified = (rest.split("\t") + [""] * 6)[:6]
        way, item = head.split()
        ran[(way, int(item))] = {"line": line_text, "section": section, "mode": mode, "dialog": dialog,
                                 "notified": [int(n) for n in notified.split(",") if n]}
    for way in ("keys", "clicks"):
        for item, ok in expected.items():
            o = ran.get((way, item))
            check(o is not None and ok(o), f"{item} by {way}: {o}")
            check(item in (207, 502) or not o["dialog"], f"{item} by {way} opened {o['dialog']!r}")
        o = ran.get((way, MONITOR_ITEM))
        stops_or_starts, mode = monitor[way]
        check(o is not None and [n for n in o["notified"] if n in (MONITOR_START, MONITOR_STOP)] == stops_or_starts
              and o["mode"] == mode, f"{MONITOR_ITEM} by {way}: {o}")
    tabs = [int(t) for t in all_of("tab")]
    check(tabs and all(t in TOP_CAPTIONS for t in tabs), f"Tab gave the keyboard to {tabs}")


def main():
    wine = Wine.from_args()
    build = wine.build
    text = texts()
    driver = os.path.join(build, "tests", "support", "ladder-host", "LadderHostMenus.exe")
    with tempfile.TemporaryDirectory() as work:
        out = subprocess.run(
            ["/usr/lib/wine/wine64", driver,
             winpath(os.path.join(build, "bin", "DiskOnChip", "KelvadraCE", "KTR5000", "KelvadraCE.exe")),
             winpath(os.path.join(build, "bin", "Rqd32.dll")),
             winpath(os.path.join(build, "tests", "support", "ladder-print", "ladder-print.exe")),
             winpath(os.path.join(HERE, "..", "support", "ladder-print", "example.txt")),
             winpath(work)],
            env=wine.env, stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=180)
        decoded = {name: decode(wine, build, os.path.join(work, name))
                   for name in ("menus-fixture.bin", "menus-edited.bin")}
    print(out.stdout)
    facts = [(line.split(" ", 1) + [""])[:2] for line in out.stdout.splitlines() if line.strip()]

    def all_of(kind):
        return [rest for k, rest in facts if k == kind]

    def tops(n):
        found = []
        for rest in all_of("top"):
            item, shown, caption = (rest.split(" ", 2) + [""])[:3]
            found.append((int(item), shown == "1", caption))
        return found[n * len(TOP_CAPTIONS):(n + 1) * len(TOP_CAPTIONS)]

    check(out.returncode == 0, f"the driver ended with {out.returncode}")
    x, shown = all_of("mainmenu")[0].split()
    check(int(x) == MAIN_MENU_X and shown == "1", f"the main menu at x {x}, shown {shown}")
    preview = tops(0)
    check([t[0] for t in preview] == list(TOP_CAPTIONS), f"preview's top items {preview}")
    for item, shown, caption in preview:
        check(shown and caption == text[TOP_CAPTIONS[item]], f"top item {item}: shown {shown}, {caption!r}")

    open_after, sent, focused = (all_of("esc")[0].split(" ", 2) + [""])[:3]
    check(open_after == "0" and sent == "0" and focused == text[TOP_CAPTIONS[100]],
          f"Esc on a sub-menu: shown after it {open_after}, {sent} records sent, focus on {focused!r}")

    check_commands(all_of, text)

    saves = all_of("save")
    check(len(saves) == 3, f"{len(saves)} of 3 writes reached the host")
    for s in saves:
        check(s.split() == ["1", "0", str(IMAGE_BYTES), str(SAVE_STORE), "1"],
              f"the block at a save request: {s} (header, image as loaded)")
    alerts = all_of("alert")
    check(alerts[:3] == [text[SAVED], text[SAVE_FAILED], text[SAVED]], f"the answers' alerts {alerts}")
    modes = all_of("mode")
    check(modes[0] == text[MODE_PREVIEW], f"mode after a saved write {modes[0]!r}")
    check([int(n) for n in all_of("saves")[:3]] == [1, 2, 3], "a failed write can be written again")

    bar_shown, entries = all_of("pulldown")[0].split()
    check(bar_shown == "1" and int(entries) == PALETTE_ENTRIES, f"palette bar {bar_shown}, {entries} entries")
    edit = tops(1)
    hidden = [item for item, shown, _ in edit if not shown]
    check(hidden == [MONITOR_ITEM], f"edit state hides {hidden}")

    # The title with its icon for a part, without one for a mode.
    check(all_of("title") == [f"{text[TMR_TITLE]}\t1", f"{text[DELETE_PART_TITLE]}\t0"],
          f"the palette's TMR and Delete part items gave the titles {all_of('title')}")
    check_edit(all_of, text, decoded)
    notified = [int(rest.split()[0]) for rest in all_of("notify")]
    check(notified.count(SAVE) == 4, f"{notified.count(SAVE)} save requests in all")
    first_save = notified.index(SAVE)
    check(MONITOR_START in notified[:first_save] and notified[:first_save][-1] == MONITOR_STOP
          and MONITOR_START not in notified[first_save:], f"the monitor around the write: {notified}")
    check(all_of("exit") == ["0"], f"the editor ended with {all_of('exit')}")
    print("ladder editor menus scenario: passed")


if __name__ == "__main__":
    main()
