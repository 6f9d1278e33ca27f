"""The display's scaling leaves the programs' pixels as they are. The programs are system DPI aware and laid
out in pixels: at 150 % (144 DPI) the pendant's screen, its dialogs, the software keyboard and the ladder
control must draw exactly what they draw at 100 % (96 DPI), text included, in every pixel that is their own.
What the system draws itself grows: each check box's and radio button's mark and each combo box's arrow
must come whole inside its control, and the text beside it as it is at 96, in every dialog of the four
programs.

Wine 8 keeps every process per-monitor aware and answers each new process with the prefix's LogPixels
(HKCU\\Control Panel\\Desktop): a program started after LogPixels=144 meets what a system-aware program meets
on Windows at 150 % (the screen's LOGPIXELSY, the system metrics and the dialog manager's fonts at 144)."""

import os
import sys
import unittest
from collections import Counter

sys.path.insert(0, os.path.dirname(__file__))
from pendant_case import WINE, PendantCase  # noqa: E402
from simulator import demo, inputs, screen  # noqa: E402
from test_display_settings import (BUTTON, DISPLAY_SETUP, FONT, FONT_SLOT, PATTERN, PATTERN_BUTTON,  # noqa: E402
                                   SETUP_ROWS, SIZE_BUTTON, TOUCH, TOUCH_OK, VK_ESCAPE)
from winrun import bitmap, wait_until, winpath  # noqa: E402

DESKTOP_KEY = r"HKCU\Control Panel\Desktop"
# What the system draws itself in the pendant's windows, which follows the scaling: combo boxes, scroll bars,
# check boxes and radio buttons (their marks), and the frames of child windows. Their places are compared,
# their pixels left out.
BS_TYPEMASK, BS_PUSHLIKE = 0xF, 0x1000
MARKED_BUTTONS = {2, 3, 4, 5, 6, 9}  # BS_CHECKBOX, BS_AUTOCHECKBOX, BS_RADIOBUTTON, BS_3STATE, ..., BS_AUTORADIOBUTTON
# The ladder control's scroll bar is the system's drawing, whose arrows and thumb follow the scaling: the
# band it takes at the right of each of the sheet's two columns of controls (16 pixels under Wine at 96 DPI,
# and the preview's border) is left out. A wider bar reaches into the compared pixels.
SCROLL_BAR_BAND = 18


def set_dpi(dpi):
    done = WINE.run("reg", "add", DESKTOP_KEY, "/v", "LogPixels", "/t", "REG_DWORD", "/d", str(dpi), "/f")
    assert done.returncode == 0, "reg add LogPixels: %s" % done.stderr


def picture(path):
    width, height, rows = bitmap(path)
    return width, height, [bytes(r) for r in rows]


def difference(a, b, masked=lambda x, y: False):
    """None when the pictures agree; else what differs (size, or how many pixels and where)."""
    if a[:2] != b[:2]:
        return "size %dx%d against %dx%d" % (a[0], a[1], b[0], b[1])
    width, height = a[:2]
    count, box = 0, [width, height, -1, -1]
    for y in range(height):
        if a[2][y] == b[2][y]:
            continue
        for x in range(width):
            if not masked(x, y) and a[2][y][3 * x:3 * x + 3] != b[2][y][3 * x:3 * x + 3]:
                count += 1
                box = [min(box[0], x), min(box[1], y), max(box[2], x), max(box[3], y)]
    return None if count == 0 else "%d pixels differ, within (%d, %d)-(%d, %d)" % (count, *box)


def marked(child):
    """A check box or radio button, whose mark the system draws."""
    style = child.get("style", 0)
    return child["class"].lower() == "button" and style & BS_TYPEMASK in MARKED_BUTTONS and not style & BS_PUSHLIKE


def crop(pic, rect):
    """The pixels of a rectangle (left, top, right, bottom) of a picture, row by row."""
    left, top, right, bottom = rect
    return tuple(pic[2][y][3 * left:3 * right] for y in range(top, bottom))


def bounds(points):
    xs, ys = [x for x, _ in points], [y for _, y in points]
    return (min(xs), min(ys), max(xs) + 1, max(ys) + 1) if points else None


def mark_and_text(pic, rect):
    """The rectangles of ink (None where there is none) of a check box's or radio button's mark and of its
    text, inside the control's rectangle of a picture: the mark is the first run of columns with ink from
    the left, the text all ink to the right of it. Ink is every colour but the control's most common one."""
    width, height, rows = pic
    left, top, right, bottom = max(rect[0], 0), max(rect[1], 0), min(rect[2], width), min(rect[3], height)
    pixels = {(x, y): rows[y][3 * x:3 * x + 3] for y in range(top, bottom) for x in range(left, right)}
    if not pixels:
        return None, None
    background = Counter(pixels.values()).most_common(1)[0][0]
    ink = [p for p, colour in pixels.items() if colour != background]
    columns = sorted({x for x, _ in ink})
    if not columns:
        return None, None
    end = columns[0]
    while end in columns:
        end += 1
    return (bounds([p for p in ink if p[0] < end]), bounds([p for p in ink if p[0] > end]))


def mark_faults(pic, rect):
    """What is wrong with the mark of a check box or radio button: missing, or cut by the control's edges
    (the system centres a square mark, or a round one, in the control's height)."""
    mark, _ = mark_and_text(pic, rect)
    if mark is None:
        return "no mark"
    width, height = mark[2] - mark[0], mark[3] - mark[1]
    if width != height:
        return "mark %dx%d at %s, cut by the control %s" % (width, height, mark[:2], rect)
    return None


def text_faults(pic96, rect96, pic144, rect144):
    """What differs between the texts beside two marks: a text must draw at 144 DPI the pixels it draws at
    96, whole."""
    text96, text144 = mark_and_text(pic96, rect96)[1], mark_and_text(pic144, rect144)[1]
    if text96 is None or text144 is None:
        return None if text96 == text144 else "text %s at 96 DPI, %s at 144" % (text96, text144)
    if crop(pic96, text96) != crop(pic144, text144):
        return "text %dx%d at 96 DPI, %dx%d at 144, or other pixels" % (
            text96[2] - text96[0], text96[3] - text96[1], text144[2] - text144[0], text144[3] - text144[1])
    return None


def combo_field(rect, arrow):
    """The field of a drop-down list's combo box: inside the control's 2-pixel frame, left of its arrow, as
    wide as the arrow the system draws (another process cannot ask the combo box for its field)."""
    return (rect[0] + 2, rect[1] + 2, rect[2] - 2 - arrow, rect[3] - 2)


def overlaps(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


def part_faults(pic96, parts96, pic144, parts144, fields):
    """What is cut among the parts of a window at 144 DPI against 96: parts are (kind, id, rectangle), kind
    check (a check box or radio button) or combo; fields hold each combo box's field at both DPIs, with
    whether its pixels may be compared (a field that the focus may highlight in one picture only is compared
    by its size)."""
    faults = []
    for i, ((kind, ident, rect96), (_, _, rect144)) in enumerate(zip(parts96, parts144)):
        if kind == "check":
            said = [mark_faults(pic96, rect96), mark_faults(pic144, rect144),
                    text_faults(pic96, rect96, pic144, rect144)]
            said = ["%s at 96 DPI" % said[0] if said[0] else None, "%s at 144 DPI" % said[1] if said[1] else None,
                    said[2]]
        else:
            field96, field144, pixels = fields[i]
            if pixels:
                same = crop(pic96, field96) == crop(pic144, field144)
            else:
                same = field96[2] - field96[0] == field144[2] - field144[0]
            said = [None if same else "field %s at 96 DPI, %s at 144%s" % (field96, field144,
                                                                          ", or other pixels" if pixels else "")]
        faults += ["%s %d: %s" % (kind, ident, s) for s in said if s]
    return faults


def system_drawn(child):
    """The rectangles (screen coordinates) of what the system draws in a child window."""
    cls, style = child["class"].lower(), child.get("style", 0)
    whole = cls in ("combobox", "scrollbar") or (
        cls == "button" and style & BS_TYPEMASK in MARKED_BUTTONS and not style & BS_PUSHLIKE)
    if whole:
        return [child["rect"]]
    (left, top, right, bottom), (c_left, c_top, c_right, c_bottom) = child["rect"], child["client"]
    # The frame and the scroll bars lie around the client area.
    return [r for r in ([left, top, right, c_top], [left, c_bottom, right, bottom], [left, top, c_left, bottom],
                        [c_right, top, right, bottom]) if r[0] < r[2] and r[1] < r[3]]


class DisplayScalingTest(PendantCase):
    NAME = "SCALING"
    WORK_PREFIX = "e2e-scaling-"

    def tearDown(self):
        set_dpi(96)
        super().tearDown()

    # The pendant's windows.
    def read_back(self, window, path):
        """The window's client area as its own process reads it back."""
        answer = WINE.probe("readback", window["hwnd"], winpath(path))
        self.assertTrue(answer, "no read-back of %s" % os.path.basename(path))
        info = WINE.info(window["hwnd"])
        left, top = info["rect"][:2]
        c_left, c_top, c_right, c_bottom = info["client"]
        rows = picture(path)[2]
        x, y = c_left - left, c_top - top
        return (c_right - c_left, c_bottom - c_top,
                tuple(r[3 * x:3 * (x + c_right - c_left)] for r in rows[y:y + c_bottom - c_top]))

    def client_picture(self, window, name, caret=False):
        """The window's client area as its own process reads it back (with caret, both pictures of a text
        field's blinking caret), with the places of its visible child windows and the rectangles the system
        draws, all in the client area's coordinates."""
        path = os.path.join(self.work, name + ".bmp")
        pixels = {self.read_back(window, path)}
        if caret:
            # The caret blinks every 500 ms under Wine, which keeps no setting to stop it.
            self.assertTrue(wait_until(lambda: pixels.add(self.read_back(window, path)) or len(pixels) == 2, 10, 0.1),
                            "%s: no caret blinked" % name)
        origin = WINE.info(window["hwnd"])["client"][:2]

        def local(r):
            return [r[0] - origin[0], r[1] - origin[1], r[2] - origin[0], r[3] - origin[1]]
        children = [c for c in WINE.children(window["hwnd"]) if c["visible"]]
        # Check boxes, radio buttons and combo boxes hold a part that the system draws at the display's
        # scaling: they may grow, and are compared by their marks and texts.
        parts = [c for c in children if marked(c) or c["class"].lower() == "combobox"]
        # One that another window covers shows no whole mark at 96 DPI either (the button size dialog's bold
        # check lies under its samples): only its place may change.
        seen = [c for c in parts if not any(overlaps(c["rect"], o["rect"]) for o in children if o is not c)]
        # Class names made from handles ("XqbWnd:<style>:<cursor>:...") differ from run to run.
        places = [(c["class"].split(":")[0], c["id"], local(c["rect"])) for c in children if c not in parts]
        masks = [local(r) for c in children for r in system_drawn(c)]
        return pixels, places, masks, [("check" if marked(c) else "combo", c["id"], local(c["rect"])) for c in seen]

    def setup_dialog_pictures(self, dpi):
        """DISPLAY SETUP's dialogs, laid out from their templates in dialog units and given fonts in points."""
        shots = {}
        for name, row, control in (("pattern", PATTERN, PATTERN_BUTTON + 4), ("fonts", FONT, FONT_SLOT + 2),
                                   ("button size", BUTTON, SIZE_BUTTON + 3), ("touch", TOUCH, TOUCH_OK)):
            self.choose_menu_item(DISPLAY_SETUP, row, SETUP_ROWS)

            def opened():
                dialog = WINE.wait_window("Pendant Window", timeout=0)
                return dialog if dialog and self.controls(dialog).get(control) else None
            dialog = self.wait_for(opened, timeout=30)
            self.assertIsNotNone(dialog, "DISPLAY SETUP opened no %s dialog" % name)
            shots[name] = self.client_picture(dialog, "%s-%d" % (name, dpi))
            WINE.probe("key", dialog["hwnd"], VK_ESCAPE)
            self.assertTrue(self.wait_for(lambda: WINE.info(dialog["hwnd"]) is None, timeout=30),
                            "the %s dialog stayed" % name)
        return shots

    def pendant_pictures(self, dpi):
        """The pendant's screen after the start-up, DISPLAY SETUP's dialogs, and the error dialog, keypad and
        software keyboard that the controller's requests open."""
        set_dpi(dpi)
        self.start_pendant(start_screen=True)
        shots = {"screen": self.client_picture(self.window, "screen-%d" % dpi)}
        shots.update(self.setup_dialog_pictures(dpi))
        # The demo's screen holds what the requests below open over (its message line turns every 3 s).
        for _, message in demo.START_UP:
            self.assertTrue(self.ctl.command.send(message))
        self.settle(timeout=30)
        for what, find, end, caret in (("error", self.error_dialog, screen.error_dialog_end(0), False),
                                       ("number", self.keypad, inputs.input_end(inputs.VALUE_CTRL, 0), False),
                                       ("text", self.keyboard_dialog, inputs.input_end(inputs.CHAR_CTRL, 0), True)):
            for _, message in demo.show_steps(what, 1):
                self.assertTrue(self.ctl.command.send(message))
            window = self.wait_for(find)
            self.assertIsNotNone(window, "no window for the %s request" % what)
            shots[what] = self.client_picture(window, "%s-%d" % (what, dpi), caret)
            self.send(end)
            self.assertTrue(self.wait_for(lambda: find() is None), "the %s window stayed" % what)
        self.restart_peers()
        return shots

    def test_the_pendant_draws_at_144_dpi_what_it_draws_at_96(self):
        at96, at144 = self.pendant_pictures(96), self.pendant_pictures(144)
        for name in at96:
            with self.subTest(window=name):
                (pixels96, places96, masks96, parts96), (pixels144, places144, masks144, parts144) = \
                    at96[name], at144[name]
                self.assertEqual(places144, places96)
                self.assertEqual([p[:2] for p in parts144], [p[:2] for p in parts96])
                arrows = self.combo_arrows()
                fields = [(combo_field(p96[2], arrows[96]), combo_field(p144[2], arrows[144]), False)
                          for p96, p144 in zip(parts96, parts144)]
                faults = part_faults(min(pixels96), parts96, min(pixels144), parts144, fields)
                self.assertFalse(faults, "\n".join(faults))
                masks = masks96 + masks144

                def masked(x, y):
                    return any(m[0] <= x < m[2] and m[1] <= y < m[3] for m in masks)
                # Each picture at one DPI has its like at the other (a caret's two pictures each theirs).
                for ours, theirs in ((pixels96, pixels144), (pixels144, pixels96)):
                    differences = [[difference(a, b, masked) for b in theirs] for a in ours]
                    self.assertTrue(all(None in row for row in differences), differences)

    # The galleries, which write their pictures themselves.
    def gallery_pictures(self, dpi):
        set_dpi(dpi)
        folder = os.path.join(self.work, "gallery-%d" % dpi)
        os.makedirs(folder)
        ladder = WINE.run(WINE.tool("support/ladder-gallery/LadderGallery.exe"), winpath(folder), timeout=120)
        self.assertEqual(ladder.returncode, 0, ladder.stderr)
        for page in ("ja", "en", "words"):
            made = WINE.run(WINE.tool("support/keyboard-gallery/KeyboardGallery.exe"), page,
                            winpath(os.path.join(folder, "keyboard-%s.bmp" % page)), timeout=120)
            self.assertEqual(made.returncode, 0, made.stderr)
        return {name: picture(os.path.join(folder, name)) for name in sorted(os.listdir(folder))}

    def test_the_keyboard_and_the_ladder_control_draw_at_144_dpi_what_they_draw_at_96(self):
        at96, at144 = self.gallery_pictures(96), self.gallery_pictures(144)
        self.assertEqual(sorted(at96), sorted(at144))
        for name in at96:
            with self.subTest(picture=name):
                masked = lambda x, y: False  # noqa: E731
                if name == "ladder-control.bmp":
                    column = at96[name][0] // 2
                    masked = lambda x, y: x % column >= column - SCROLL_BAR_BAND  # noqa: E731
                self.assertIsNone(difference(at96[name], at144[name], masked))

    # Every dialog of the four programs that holds a check box, a radio button or a combo box, from the
    # dialog gallery, which lays each template out as the programs do.
    def dialog_gallery(self, dpi):
        set_dpi(dpi)
        folder = os.path.join(self.work, "dialogs-%d" % dpi)
        os.makedirs(folder)
        made = WINE.run(WINE.tool("support/dialog-gallery/DialogGallery.exe"), winpath(folder), timeout=120)
        self.assertEqual(made.returncode, 0, made.stdout + made.stderr)
        print(made.stdout.strip().splitlines()[0])
        dialogs = {}
        with open(os.path.join(folder, "controls.txt")) as listed:
            for line in listed:
                name, kind, ident, *numbers = line.split()
                rects = [tuple(int(n) for n in numbers[i:i + 4]) for i in range(0, len(numbers), 4)]
                dialogs.setdefault(name, []).append(("check" if kind in ("check", "radio") else kind, int(ident),
                                                     rects))
        return {name: (picture(os.path.join(folder, name + ".bmp")), controls) for name, controls in dialogs.items()}

    def combo_arrows(self):
        """The width of a combo box's arrow at 96 and at 144 DPI, as the gallery's combo boxes report it."""
        if not hasattr(self, "arrows"):
            self.arrows = {}
            for dpi in (96, 144):
                controls = [c for _, cs in self.dialog_gallery(dpi).values() for c in cs if c[0] == "combo"]
                self.assertTrue(controls, "no combo box in the dialog gallery")
                widths = {c[2][2][2] - c[2][2][0] for c in controls}
                self.assertEqual(len(widths), 1, "combo boxes' arrows at %d DPI: %s" % (dpi, widths))
                self.arrows[dpi] = widths.pop()
        return self.arrows

    def test_every_mark_and_the_text_beside_it_whole_at_144_dpi(self):
        at96, at144 = self.dialog_gallery(96), self.dialog_gallery(144)
        self.assertEqual(sorted(at144), sorted(at96))
        for name in sorted(at96):
            with self.subTest(dialog=name):
                (pic96, controls96), (pic144, controls144) = at96[name], at144[name]
                self.assertEqual([c[:2] for c in controls144], [c[:2] for c in controls96])
                # A part that another control covers at 96 DPI (a template whose code places the controls
                # anew) is left to the window it is shown in.
                parts = [i for i, c in enumerate(controls96) if c[0] != "other" and not any(
                    overlaps(c[2][0], o[2][0]) for o in controls96 if o is not c)]

                def placed(controls):
                    return [(controls[i][0], controls[i][1], controls[i][2][0]) for i in parts]
                # A combo box's field as the combo box reports it (GetComboBoxInfo's rcItem).
                fields = [(controls96[i][2][1], controls144[i][2][1], True) if controls96[i][0] == "combo" else None
                          for i in parts]
                faults = part_faults(pic96, placed(controls96), pic144, placed(controls144), fields)
                for kind, ident, (rect, *combo) in controls144:
                    if kind == "combo":
                        arrow = combo[1]
                        if not (rect[0] <= arrow[0] and arrow[2] <= rect[2] and rect[1] <= arrow[1]
                                and arrow[3] <= rect[3]):
                            faults.append("combo %d: arrow %s outside the control %s" % (ident, arrow, rect))
                # A control that grew reaches into no neighbour it kept clear of at 96 DPI, nor out of the
                # dialog.
                for i, (_, ident, (rect96, *_)) in enumerate(controls96):
                    rect144, client = controls144[i][2][0], (0, 0) + pic144[:2]
                    if rect96[2] <= client[2] and rect96[3] <= client[3] and (
                            rect144[2] > client[2] or rect144[3] > client[3]):
                        faults.append("control %d: %s out of the dialog's %dx%d" % (ident, rect144, *pic144[:2]))
                    for j in range(i + 1, len(controls96)):
                        if overlaps(controls144[i][2][0], controls144[j][2][0]) and not overlaps(
                                rect96, controls96[j][2][0]):
                            faults.append("control %d reaches into control %d" % (ident, controls96[j][1]))
                self.assertFalse(faults, "\n".join(faults))


if __name__ == "__main__":
    unittest.main()
