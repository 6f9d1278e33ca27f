"""The ladder editor's menus with the stand-in host, driven from outside by LadderHostMenus: the preview's
main menu in the compact layout, Esc on an open sub-menu, the preview's commands run by keys alone (Tab,
the arrows, Space) and by clicks with the same outcome, the write answered 0, -1 and 0 again (the monitor
stopped before it and not restarted), Space on a user line entering edit state with the palette bar, the
palette's titles, an edit applied with Overwrite and written (decoded with ladder-print: exactly that line
differs), an open sub-menu and an open palette drop-down closed when the host makes another area active,
leaving edit state, the refusals at level 1 in edit state, and a system section that does not
compile written at level 1; then the menus' places in the standard and compact layouts and their
captions across a language switch (LadderHostLayouts). The codes and texts are this scenario's own (texts
read from the language files by id), so that a code misread by the programs shows up here.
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


def texts(name="KelvadraCE_EN.LNG", encoding="utf-8-sig"):
    found = {}
    path = os.path.join(ROOT, "data", "KelvadraCE", name)
    with open(path, encoding=encoding) as f:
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


def run_driver(wine, name, *extra, work=None):
    """Runs a stand-in host driver on the editor and the example ladder, in `work` (a folder of its own
    when none is given); its finished process."""
    if work is None:
        with tempfile.TemporaryDirectory() as work:
            return run_driver(wine, name, *extra, work=work)
    build = wine.build
    driver = os.path.join(build, "tests", "support", "ladder-host", name)
    return subprocess.run(
        ["/usr/lib/wine/wine64", driver,
         winpath(os.path.join(build, "bin", "DiskOnChip", "KelvadraCE", "KTR5000", "KelvadraCE.exe")),
         winpath(os.path.join(build, "bin", "Rqd32.dll")),
         winpath(os.path.join(build, "tests", "support", "ladder-print", "ladder-print.exe")),
         winpath(os.path.join(HERE, "..", "support", "ladder-print", "example.txt")),
         winpath(work), *extra],
        env=wine.env, stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=180)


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


def main(wine):
    text = texts()
    with tempfile.TemporaryDirectory() as work:
        out = run_driver(wine, "LadderHostMenus.exe", work=work)
        decoded = {name: decode(wine, wine.build, os.path.join(work, name))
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
    inactive = all_of("inactive")
    check(inactive == ["menu 1 0", "bar 1 0"],
          f"the host made another area active with a sub-menu, then a drop-down, open: {inactive}")
    check_edit(all_of, text, decoded)
    notified = [int(rest.split()[0]) for rest in all_of("notify")]
    check(notified.count(SAVE) == 4, f"{notified.count(SAVE)} save requests in all")
    first_save = notified.index(SAVE)
    check(MONITOR_START in notified[:first_save] and notified[:first_save][-1] == MONITOR_STOP
          and MONITOR_START not in notified[first_save:], f"the monitor around the write: {notified}")
    check(all_of("exit") == ["0"], f"the editor ended with {all_of('exit')}")
    print("ladder editor menus scenario: passed")


class LayoutsAndLanguages:
    """The main menu's column and rows and the palette bar in the standard layout at 800 by 600 and in the
    compact layout at 640 by 400 (LadderHostLayouts), in preview and in edit state; in each, the menus'
    captions after switching to Japanese and back to English."""

    # name, /P value, view size, status line and bar heights, the column's top below the status line in
    # preview and its heights in preview and edit state (None: down to the view's bottom).
    LAYOUTS = [
        ("standard", 3, 800, 600, 20, 35, 20, None),
        # The compact column starts one pixel below the 15-pixel status line and has heights of its own.
        ("compact", 2, 640, 400, 15, 28, 16, {"preview": 329, "edit": 259}),
    ]
    # In edit state the column moves down by this much, whatever the bar's height.
    EDIT_SHIFT = 35
    # The control ends this far from the right edge; the bar is as wide as the control.
    CONTROL_MARGIN = 62
    # The main menu's look: margins, button size and gap between rows.
    MARGIN_X, MARGIN_Y, BUTTON_WIDTH, BUTTON_HEIGHT, GAP = 3, 3, 56, 45, 3
    BAR_TEXTS = range(300, 309)
    ENGLISH, JAPANESE = 1, 0

    def __init__(self, wine):
        self.wine = wine
        self.text = {self.ENGLISH: texts(), self.JAPANESE: texts("KelvadraCE_JP.LNG", "cp932")}

    def run(self):
        for layout in self.LAYOUTS:
            name, value, width, height = layout[:4]
            out = run_driver(self.wine, "LadderHostLayouts.exe", str(value), str(width), str(height))
            print(out.stdout)
            check(out.returncode == 0, f"{name}: the layouts driver ended with {out.returncode}")
            facts = [line.split() for line in out.stdout.splitlines() if line.strip()]
            check(["view", str(width), str(height)] in facts, f"{name}: the view is not {width} by {height}")
            self.check_places(layout, facts)
            self.check_captions(name, facts)
            check(["exit", "0"] in facts, f"{name}: the editor did not end with 0")
        print("ladder editor menus scenario, layouts and languages: passed")

    def check_places(self, layout, facts):
        name, _, view_width, view_height, status, bar_height, menu_top, heights = layout
        column_width = self.BUTTON_WIDTH + 2 * self.MARGIN_X
        for state, top, shown_items in (("preview", menu_top, list(TOP_CAPTIONS)),
                                        ("edit", menu_top + self.EDIT_SHIFT,
                                         [i for i in TOP_CAPTIONS if i != MONITOR_ITEM])):
            where = f"{name}, {state}"
            menu = [f[2:] for f in facts if f[:2] == ["menu", state]]
            column_height = heights[state] if heights else view_height - top
            expected = [view_width - column_width, top, column_width, column_height, 1]
            check(menu == [[str(v) for v in expected]], f"{where}: the main menu at {menu}, not {expected}")
            rows = {int(f[2]): [int(v) for v in f[3:]] for f in facts if f[:2] == ["row", state]}
            shown = [item for item in sorted(rows) if rows[item][4]]
            check(shown == shown_items, f"{where}: rows shown {shown}")
            for n, item in enumerate(shown):
                place = [self.MARGIN_X, self.MARGIN_Y + n * (self.BUTTON_HEIGHT + self.GAP),
                         self.BUTTON_WIDTH, self.BUTTON_HEIGHT, 1]
                check(rows[item] == place, f"{where}: row {item} at {rows[item]}, not {place}")
            bar = [[int(v) for v in f[2:]] for f in facts if f[:2] == ["bar", state]]
            check(len(bar) == 1 and bar[0][4] == (state == "edit"), f"{where}: the palette bar {bar}")
            if state == "edit":
                expected = [0, status, view_width - self.CONTROL_MARGIN, bar_height, 1]
                check(bar[0] == expected, f"{where}: the palette bar at {bar[0]}, not {expected}")

    def check_captions(self, name, facts):
        # English at the start, Japanese after the switch, English again after switching back: one block of
        # captions each, top buttons then bar entries.
        rounds = [self.ENGLISH, self.JAPANESE, self.ENGLISH]
        size = len(TOP_CAPTIONS) + len(self.BAR_TEXTS)
        captions = [f[1:] for f in facts if f[0] == "caption"]
        check(len(captions) == size * len(rounds), f"{name}: {len(captions)} captions, not {size * len(rounds)}")
        for n, language in enumerate(rounds):
            text = self.text[language]
            block = captions[n * size:(n + 1) * size]
            check({c[0] for c in block} == {str(language)}, f"{name}, round {n}: captions of {block}")
            said = {(kind, int(key)): bytes.fromhex(h).decode("utf-8") if h != "-" else ""
                    for _, kind, key, h in block}
            # The monitor item is hidden in edit state: a hidden button draws nothing and keeps its text.
            for item, text_id in TOP_CAPTIONS.items():
                got = said.get(("top", item))
                check(item == MONITOR_ITEM or got == text[text_id],
                      f"{name}, language {language}, round {n}: top {item} says {got!r}")
            for index, text_id in enumerate(self.BAR_TEXTS, 1):
                got = said.get(("entry", index), "")
                # A caption too wide for its entry shows cut, ending in "...".
                whole = text[text_id]
                check(got == whole or (got.endswith("...") and whole.startswith(got[:-3])),
                      f"{name}, language {language}, round {n}: bar entry {index} says {got!r}, not {whole!r}")


if __name__ == "__main__":
    wine = Wine.from_args()
    main(wine)
    LayoutsAndLanguages(wine).run()
