"""The controller-drawn panes of the general area against the controller simulator: the scripted job
screen's title bar, main pane and sub window lie where the slot puts them, a tap on the main pane sends
the touched cell (unless the update parameters turn taps off), and a drag sends a scroll by whole lines."""

import os
import struct
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from codes import REQUESTS  # noqa: E402
from pendant_case import WINE, PendantCase  # noqa: E402
from simulator import screen  # noqa: E402

TOUCH_CELL, TOUCH_SCROLL = REQUESTS["REQ_TOUCH_CELL"], REQUESTS["REQ_TOUCH_SCROLL"]


class ControllerPanesTest(PendantCase):
    NAME = "PANES"
    WORK_PREFIX = "e2e-panes-"
    CLEAR_PROFILE = False

    def test_scripted_screen_and_touch(self):
        # After the start-up a click reaches the screen (before it, the pendant only warns).
        self.start_pendant(start_screen=True)
        self.send(screen.winarea_create(0), screen.winarea_create(1))
        self.send(*screen.scripted_screen(0, 3))
        self.send(screen.winarea_draw(1, 3), screen.winarea_update([(0, 0x0F, 0, 1), (1, 0x0F, 1, 0)]))
        frame = min((c for c in WINE.children(self.window["hwnd"]) if c["text"] == "Frame Window"),
                    key=lambda c: c["rect"][0])["rect"]
        inside = [c for c in WINE.children(self.window["hwnd"]) if c["visible"] and
                  frame[0] <= c["rect"][0] and c["rect"][2] <= frame[2] and c["rect"][2] > c["rect"][0] and
                  c["rect"][3] > c["rect"][1]]
        [title], [main], [sub] = ([c for c in inside if c["text"] == text]
                                  for text in ("Title Window", "Multi Window", "Sub Window"))

        # The title: 3 line pitches at the top of the slot's content; the main pane under it down to the
        # content's bottom; the sub window 2 pitches + 16 pixels high at the main pane's bottom.
        content = (frame[0] + 4, frame[1] + 4, frame[2] - 4, frame[3] - 4)
        pitch = (title["rect"][3] - title["rect"][1]) // 3
        self.assertGreater(pitch, 0)
        self.assertEqual(title["rect"], [content[0], content[1], content[2], content[1] + 3 * pitch])
        self.assertEqual(main["rect"], [content[0], content[1] + 3 * pitch, content[2], content[3]])
        self.assertEqual((sub["rect"][1], sub["rect"][3]), (content[3] - 2 * pitch - 16, content[3]))

        # A tap near the left edge of the third row: column 0 (clamped), line 2.
        WINE.probe("click", main["hwnd"], 3, 2 * pitch + 5)
        cells = self.wait_requests(TOUCH_CELL, 1)
        self.assertEqual([bytes(r.payload[:7]) for r in cells], [bytes([0, 2, 0, 0, 2, 0, 0])])
        # Bit 2 of update byte 8 turns taps off: the tap sends nothing, as the pendant has shown once it
        # handled what was posted after it.
        self.send(screen.update_params(0x04))
        WINE.probe("click", main["hwnd"], 3, 2 * pitch + 5)
        self.drain()
        self.assertEqual(len(self.requests(TOUCH_CELL)), 1)
        self.send(screen.update_params(0))

        # A drag up by three lines scrolls by -3 lines and no columns; its press and release are no tap.
        WINE.probe("drag", main["hwnd"], 20, 8 * pitch + 5, 20, 5 * pitch + 5)
        scrolls = self.wait_requests(TOUCH_SCROLL, 1)
        self.assertEqual([struct.unpack_from("<BBhh", r.payload, 0) for r in scrolls], [(0, 2, 0, -3)])
        self.drain()
        self.assertEqual(len(self.requests(TOUCH_CELL)), 1)
        self.assertEqual(len(self.requests(TOUCH_SCROLL)), 1)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
