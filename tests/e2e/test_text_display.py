"""The controller's text display against the controller simulator: 0xB0 opens a 640 x 480 screen at the
top-left of the pendant screen above its other windows, texts and clears are taken while it is open,
0xBF removes it, and commands after the end change nothing. The pixels are the Wine tests' part."""

import os
import shutil
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from linklog import LinkLog  # noqa: E402
from simulator import Controller, screen  # noqa: E402
from simulator.request import RequestPeer  # noqa: E402
from winrun import Wine, winpath  # noqa: E402

WINE = Wine.from_args()
NAME = "TEXTSCREEN"
TITLE = "TextDisplay Wnd"


class TextDisplayTest(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.mkdtemp(dir=WINE.build, prefix="e2e-text-")
        shutil.rmtree(os.path.join(WINE.appdata(), "XQB"), ignore_errors=True)
        self.ctl = Controller().start()
        self.peer = RequestPeer().start()
        self.peer.params[(147, 139)] = 1

    def tearDown(self):
        WINE.stop_all()
        self.peer.stop()
        self.ctl.stop()
        shutil.rmtree(self.work, ignore_errors=True)

    def start_pendant(self):
        self.log = LinkLog(os.path.join(self.work, "link.log"))
        self.proc = WINE.start(WINE.bin("VpxMain.exe"), "/D", "127.0.0.2", "/S", "127.0.0.1", "/M", "1",
                               "/N" + NAME, env={"VPXMAIN_LINK_LOG": winpath(self.log.path)})
        self.window = WINE.wait_window(r".*" + NAME, timeout=30)
        self.assertIsNotNone(self.window, "the main dialog did not appear")
        self.assertIsNotNone(self.ctl.keys.wait(lambda p: True, timeout=30), "no key packet")
        self.ctl.command.resend_interval = 0.05
        self.ctl.bring_up(watch_ms=3000)
        self.assertTrue(screen.start_up(self.ctl.command))
        self.layout = next(c for c in WINE.children(self.window["hwnd"]) if c["id"] == 2)

    def send(self, *messages):
        for m in messages:
            self.assertTrue(self.ctl.command.send(m))
        time.sleep(0.3)

    def layout_children(self):
        return [c for c in WINE.children(self.window["hwnd"]) if c["parent"] == self.layout["hwnd"]]

    def text_screens(self):
        return [c for c in self.layout_children() if c["text"] == TITLE]

    def test_opens_above_the_screen_takes_commands_and_ends(self):
        self.start_pendant()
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
