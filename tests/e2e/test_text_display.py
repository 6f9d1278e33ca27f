"""The controller's text display against the controller simulator: 0xB0 opens a 640 x 480 screen at the
top-left of the pendant screen above its other windows, texts and clears are taken while it is open,
0xBF removes it, and commands after the end change nothing. The pixels are the Wine tests' part."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from pendant_case import WINE, PendantCase  # noqa: E402
from simulator import screen  # noqa: E402

TITLE = "TextDisplay Wnd"


class TextDisplayTest(PendantCase):
    NAME = "TEXTSCREEN"
    WORK_PREFIX = "e2e-text-"

    def layout_children(self):
        return [c for c in WINE.children(self.window["hwnd"]) if c["parent"] == self.layout["hwnd"]]

    def text_screens(self):
        return [c for c in self.layout_children() if c["text"] == TITLE]

    def test_opens_above_the_screen_takes_commands_and_ends(self):
        self.start_pendant(start_screen=True)
        self.layout = next(c for c in WINE.children(self.window["hwnd"]) if c["id"] == 2)
        self.send(screen.text_line(0, 0, "BEFORE"))  # no display yet: dropped
        self.assertEqual(self.text_screens(), [])

        self.send(screen.text_mode())
        found = self.text_screens()
        self.assertEqual(len(found), 1, "no text display")
        shown = found[0]
        self.assertTrue(shown["visible"])
        lx, ly = self.layout["rect"][0], self.layout["rect"][1]
        r = shown["rect"]
        self.assertEqual((r[0] - lx, r[1] - ly, r[2] - r[0], r[3] - r[1]), (0, 0, 640, 480))
        self.assertEqual(self.layout_children()[0]["hwnd"], shown["hwnd"], "not above its siblings")

        self.send(screen.text_mode())  # a second open keeps the same window
        self.assertEqual([c["hwnd"] for c in self.text_screens()], [shown["hwnd"]])
        self.send(screen.text_back_colour(0x000000), screen.text_clear_all(0),
                  screen.text_line(2, 1, "HELLO", attribute=2, mode=0, colour=0x00FFFF),
                  screen.text_line(2, 3, "WORLD", attribute=3, mode=0, colour=0xFFFFFF),
                  screen.text_clear_lines(3, 1, 0), screen.text_update())
        self.assertEqual(len(self.text_screens()), 1)

        self.send(screen.text_end())
        self.assertEqual(self.text_screens(), [], "the display outlived its end")
        self.send(screen.text_line(0, 0, "AFTER"), screen.text_update(), screen.text_clear_all())
        self.assertEqual(self.text_screens(), [], "a command after the end opened it again")
        self.assertIsNone(self.proc.poll(), "the pendant ended")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
