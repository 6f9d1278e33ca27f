"""The interface panel of the main program against the controller simulator: a start-up that offers the
panel, its seven records, the general-area draw command that shows it, the requests of the main switch, a
grid item, an inoperable item and a page button clicked on screen, and a value typed for a number field."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from codes import REQUESTS  # noqa: E402
from pendant_case import WINE, PendantCase  # noqa: E402
from simulator import screen  # noqa: E402
from simulator.request import decode_ifpanel  # noqa: E402

PANEL_CODES = tuple(REQUESTS[n] for n in ("REQ_IFPANEL_SWITCH_ON", "REQ_IFPANEL_SWITCH_OFF", "REQ_IFPANEL_PAGE",
                                           "REQ_IFPANEL_VALUE"))
NAMES = ["PAGE %d" % p for p in range(15)] + ["SEITE %d" % p for p in range(15)]
ITEMS = (
    screen.ifp_item(2, 1, 4, 2, captions=("PUSH",)),     # a push switch
    screen.ifp_item(0, 0, 0, 1, captions=("LAMP",)),     # a lamp
    screen.ifp_item(3, 1, 4, 3, captions=("LOCKED",)),   # a switch that is not operable
    screen.ifp_item(1, 2, 16, 0, captions=("SPEED",)),   # a small number field
    screen.ifp_item(4, 0, 19, 0, captions=("COUNT",)),   # a large number field
    screen.ifp_item(9, 9, 4, 4, captions=("MAIN",)),     # outside the grid: the main switch
)
# Row 1 without column 3.
MASKS = (0xFF, 0xF7, 0xFF, 0xFF)


class IfPanelTest(PendantCase):
    NAME = "IFPANEL"
    WORK_PREFIX = "e2e-ifpanel-"

    def panel_requests(self):
        seen, out = set(), []
        for r in self.peer.arrived():
            if r.code in PANEL_CODES and (r.code, r.sequence) not in seen:
                seen.add((r.code, r.sequence))
                out.append(decode_ifpanel(r.code, r.payload))
        return out

    def wait_panel_requests(self, count, timeout=10):
        self.wait_for(lambda: len(self.panel_requests()) >= count, timeout)
        return self.panel_requests()

    def value_edits(self, panel):
        return [c for c in WINE.children(panel) if c["class"].lower() == "edit" and c["visible"]]

    def type_value(self, edit, digits):
        """Types digits into the value edit and Enter once they show: a digit's character is posted only
        when its key-down is handled, so an Enter posted with them could overtake them."""
        for key in digits:
            WINE.probe("key", edit["hwnd"], key)
        self.assertTrue(self.wait_for(lambda: WINE.info(edit["hwnd"])["text"] == digits.decode()),
                        "the value edit does not show %s" % digits)
        WINE.probe("key", edit["hwnd"], 0x0D)

    def panel(self):
        """The one interface panel of the main dialog, or None."""
        found = [c for c in WINE.children(self.window["hwnd"]) if c["text"] == "Interface Panel"]
        return found[0] if len(found) == 1 else None

    def shown_panel(self):
        panel = self.panel()
        return panel if panel and panel["visible"] else None

    def panel_hidden(self):
        panel = self.panel()
        return panel is not None and not panel["visible"]

    def test_panel_shows_and_sends_its_switches_and_pages(self):
        self.start_pendant()
        # P0 = 1: the controller offers the panel.
        self.assertTrue(screen.start_up(self.ctl.command, p={0: 1}))
        self.settle()
        self.send(screen.ifp_group_names(NAMES), screen.ifp_group_state(0, [(0x7FFF, 43, 215), (0x0002, 10, 0)]),
                  *screen.ifp_item_info(0, ITEMS), screen.ifp_page(0, 0, MASKS),
                  screen.ifp_states(0, [(0, 0, 1), (1, 2, 42), (4, 0, 1234), (8, 4, 1)]),
                  screen.winarea_create(0), screen.winarea_draw(0, 0, program=0x40))
        panel = self.wait_for(self.shown_panel)
        self.assertIsNotNone(panel, "no interface panel shows")
        self.assertEqual(panel["rect"][2] - panel["rect"][0], 640)
        buttons = [c for c in WINE.children(panel["hwnd"]) if c["text"].startswith("PAGE ")]
        self.assertEqual([b["text"] for b in buttons], ["PAGE %d" % p for p in range(5)])

        # Main switch, the push switch at (2, 1) and the inoperable one at (3, 1); cells are 80 wide and
        # (panel height / 5) high under a 79-pixel header.
        cell = (panel["rect"][3] - panel["rect"][1]) // 5
        for x, y in ((600, 40), (2 * 80 + 40, 79 + cell + cell // 2), (3 * 80 + 40, 79 + cell + cell // 2)):
            WINE.probe("click", panel["hwnd"], x, y)
        # A page button of group 0.
        second = next(b for b in buttons if b["text"] == "PAGE 3")
        WINE.probe("click", second["hwnd"], 5, 5)
        got = self.wait_panel_requests(6)
        self.assertEqual(got[:6], [("on", 8, 4, 0), ("off", 8, 4, 0), ("on", 2, 1, 0), ("off", 0, 0, 0),
                                   ("off", 0, 0, 0), ("page", 3)])

        # 0xF6 for the large number field at (4, 0): the edit over it shows its value, the keypad below.
        self.send(screen.ifp_value_input(4, 0, 3, 5, -100, 100))
        edits = self.value_edits(panel["hwnd"])
        self.assertEqual([e["text"] for e in edits], ["1234"])
        self.assertIsNotNone(self.wait_for(self.keypad), "no keypad")
        self.type_value(edits[0], b"150")
        got = self.wait_panel_requests(7)
        self.assertEqual(got[6:], [("value", 150, 4, 0, 0xFFFF)])
        # Refused: the edit stays with its text selected, so a typed value replaces it.
        self.send(screen.ifp_value_input_end(1))
        self.assertEqual(len(self.value_edits(panel["hwnd"])), 1)
        self.type_value(edits[0], b"7")
        got = self.wait_panel_requests(8)
        self.assertEqual(got[7:], [("value", 7, 4, 0, 0)])
        self.send(screen.ifp_value_input_end(0))
        self.assertEqual(self.value_edits(panel["hwnd"]), [])
        self.assertTrue(self.wait_for(lambda: self.keypad() is None), "the keypad stayed")

        # 0x52 for the slot without 0x40 hides it again.
        self.send(screen.winarea_draw(0, 0, program=0))
        self.assertTrue(self.wait_for(self.panel_hidden), "the panel stayed")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
