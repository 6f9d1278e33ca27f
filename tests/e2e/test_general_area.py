"""The general area of the shipped program against the controller simulator: slot frames made, sized and
placed by the window commands for the seven division patterns, the hidden mask, the closed-slot report, the
button bar and its presses, a built-in program whose file is missing, the slot fonts of the settings file in
the key packet, and the state line."""

import os
import struct
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from codes import REQUESTS  # noqa: E402
from pendant_case import WINE, PendantCase  # noqa: E402
from simulator import screen  # noqa: E402

UPDATE_DONE, CLOSED = REQUESTS["REQ_AREA_UPDATE_DONE"], REQUESTS["REQ_AREA_CLOSED"]
BUTTON, PROGRAM_STATE = REQUESTS["REQ_AREA_BUTTON"], REQUESTS["REQ_PROGRAM_STATE"]
BUTTON_IDS = (2157, 2158, 2159, 2160)

# Division pattern -> (size mode, position) of each slot.
PATTERNS = {
    0: [(0, 0)],
    1: [(3, 0), (3, 1)],
    2: [(1, 0), (1, 2)],
    3: [(1, 0), (2, 2), (2, 3)],
    4: [(3, 0), (2, 1), (2, 3)],
    5: [(2, 0), (2, 1), (1, 2)],
    6: [(2, 0), (2, 1), (2, 2), (2, 3)],
}


class GeneralAreaTest(PendantCase):
    NAME = "GENERAL"
    WORK_PREFIX = "e2e-general-"
    SETTINGS = True

    @staticmethod
    def wait_for(condition, timeout=30):
        """PendantCase.wait_for with a bound for a loaded machine, where one probe call can take seconds."""
        return PendantCase.wait_for(condition, timeout)

    def windows(self):
        return WINE.children(self.window["hwnd"])

    def manager(self, timeout=30):
        found = self.wait_for(lambda: next((c for c in self.windows()
                                            if c["text"] == "Multi Manager" and c["id"] == 500), None), timeout)
        self.assertIsNotNone(found, "the general area's manager window is not listed")
        return found

    def frames(self):
        """The slot frames with their rectangles relative to the manager (in z-order, not by slot)."""
        m = self.manager()
        left, top = m["rect"][0], m["rect"][1]
        out = []
        for c in self.windows():
            if c["text"] == "Frame Window" and c["parent"] == m["hwnd"]:
                r = c["rect"]
                out.append(dict(c, at=(r[0] - left, r[1] - top, r[2] - left, r[3] - top)))
        return out

    def test_slots_buttons_programs_fonts_and_state_line(self):
        os.makedirs(os.path.dirname(self.settings), exist_ok=True)
        with open(self.settings, "wb") as f:
            f.write(b"[Settings]\r\nDebugPrint=0\r\n[MultiWnd]\r\nFONT_SIZE_1=0x3\r\nFONT_BOLD_2=1\r\n")
        self.start_pendant()
        # The fonts of the settings file are in the key packet until the pendant style sets them.
        fonts = self.ctl.keys.wait(lambda p: p.fonts[1] != 0 or p.fonts[2] != 0, timeout=15)
        self.assertIsNotNone(fonts, "the slot fonts are not in the key packet")
        self.assertEqual(fonts.raw[10], 1)
        self.assertTrue(fonts.raw[11] & 0x80)
        self.assertTrue(screen.start_up(self.ctl.command))
        self.settle()

        updates = 0
        for pattern, slots in sorted(PATTERNS.items()):
            for slot, (size, _) in enumerate(slots):
                self.send(screen.winarea_create(slot), screen.winarea_draw(slot, size))
            self.send(screen.winarea_update([(slot, 0x0F, position, 0) for slot, (_, position) in enumerate(slots)]))
            updates += 1
            # The frames are in place once the pendant has answered this update.
            self.wait_requests(UPDATE_DONE, updates, timeout=15)
            # The first update places the area (the bottom 48 pixels are the button bar).
            m = self.manager()
            width, height = m["rect"][2] - m["rect"][0], m["rect"][3] - m["rect"][1] - 48
            # Slot counts never fall from one pattern to the next: every frame belongs to this pattern.
            frames = self.frames()
            self.assertEqual(sorted(f["at"] for f in frames),
                             sorted(screen.slot_rect(size, position, width, height) for size, position in slots),
                             "pattern %d" % pattern)
            self.assertTrue(all(f["visible"] for f in frames), "pattern %d" % pattern)
        done = self.wait_requests(UPDATE_DONE, updates)
        self.assertEqual(len(done), updates)
        self.assertTrue(all(r.payload[:2] == b"\0\0" for r in done))

        # A hidden mask hides a slot and shows it again; a delete is reported once.
        self.send(screen.winarea_update([], hidden=0x02))
        hidden = [f["at"] for f in self.frames() if not f["visible"]]
        self.assertEqual(hidden, [screen.slot_rect(2, 1, width, height)])
        self.send(screen.winarea_update([]))
        self.assertTrue(all(f["visible"] for f in self.frames()))
        self.send(screen.winarea_delete(3))
        self.assertEqual(len(self.wait_requests(CLOSED, 1)), 1)

        # The button bar: captions and a click.
        self.send(screen.button_info([(0, 44, "OK"), (1, 45, "CANCEL"), (3, 9, "NEXT")]))
        bar = next(c for c in self.windows() if c["text"] == "Button Frame Window")
        buttons = {c["id"]: c for c in self.windows() if c["id"] in BUTTON_IDS}
        self.assertEqual([buttons[i]["text"] for i in BUTTON_IDS], ["OK", "CANCEL", "", "NEXT"])
        self.assertEqual([buttons[i]["enabled"] for i in BUTTON_IDS], [True, True, False, True])
        self.assertEqual(bar["rect"][3], m["rect"][3])
        WINE.probe("click", buttons[2160]["hwnd"], 10, 10)
        pressed = self.wait_requests(BUTTON, 1)
        self.assertEqual([struct.unpack_from("<H", r.payload, 4)[0] for r in pressed], [9])
        # The delete was reported once: the press came after it on the same request channel.
        self.assertEqual(len(self.requests(CLOSED)), 1)

        # A built-in program whose file is missing: its state is reported for the slot.
        self.send(screen.winarea_draw(1, 2, program=68))
        states = self.wait_requests(PROGRAM_STATE, 1)
        self.assertEqual([bytes(r.payload[:2]) for r in states], [b"\0\1"])

        # The state line covers the bottom 30 pixels of the active slot's content.
        self.send(screen.winarea_draw(0, 0), screen.winarea_update([(0, 0x0F, 0, 1)]),
                  screen.state_message("ROBOT MOVING"))
        line = next((c for c in self.windows() if c["text"] == "State Msg Window"), None)
        self.assertIsNotNone(line, "no state line")
        top = m["rect"][1]
        self.assertEqual((line["rect"][1] - top, line["rect"][3] - top), (height - 4 - 30, height - 4))
        self.send(screen.state_message("", show=0))
        self.assertFalse(any(c["text"] == "State Msg Window" for c in self.windows()))


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]] + sys.argv[1:])
