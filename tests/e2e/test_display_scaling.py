"""The display's scaling leaves the programs' pixels as they are. The programs are system DPI aware and laid
out in pixels: at 150 % (144 DPI) the pendant's screen, its dialogs, the software keyboard and the ladder
control must draw exactly what they draw at 100 % (96 DPI), text included, in every pixel that is their own.

Wine 8 keeps every process per-monitor aware and answers each new process with the prefix's LogPixels
(HKCU\\Control Panel\\Desktop): a program started after LogPixels=144 meets what a system-aware program meets
on Windows at 150 % (the screen's LOGPIXELSY, the system metrics and the dialog manager's fonts at 144)."""

import os
import sys
import unittest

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
        # Class names made from handles ("XqbWnd:<style>:<cursor>:...") differ from run to run.
        places = [(c["class"].split(":")[0], c["id"], local(c["rect"])) for c in children]
        masks = [local(r) for c in children for r in system_drawn(c)]
        return pixels, places, masks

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
                (pixels96, places96, masks96), (pixels144, places144, masks144) = at96[name], at144[name]
                self.assertEqual(places144, places96)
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


if __name__ == "__main__":
    unittest.main()
