"""The interface panel of the main program against the controller simulator: a start-up that offers the
panel, its seven records, the general-area draw command that shows it, the requests of the main switch, a
grid item, an inoperable item and a page button clicked on screen, and a value typed for a number field."""

import os
import shutil
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from codes import REQUESTS  # noqa: E402
from linklog import LinkLog  # noqa: E402
from simulator import Controller, screen  # noqa: E402
from simulator.request import RequestPeer, decode_ifpanel  # noqa: E402
from winrun import Wine, winpath  # noqa: E402

WINE = Wine.from_args()
NAME = "IFPANEL"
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


class IfPanelTest(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.mkdtemp(dir=WINE.build, prefix="e2e-ifpanel-")
        shutil.rmtree(os.path.join(WINE.appdata(), "XQB"), ignore_errors=True)
        self.ctl = Controller().start()
        self.peer = RequestPeer().start()
        self.peer.params[(147, 139)] = 1

    def tearDown(self):
        WINE.stop_all()
        self.peer.stop()
        self.ctl.stop()
        shutil.rmtree(self.work, ignore_errors=True)

    def send(self, *messages):
        for m in messages:
            self.assertTrue(self.ctl.command.send(m))
        time.sleep(0.3)

    def panel_requests(self):
        seen, out = set(), []
        for r in self.peer.arrived():
            if r.code in PANEL_CODES and (r.code, r.sequence) not in seen:
                seen.add((r.code, r.sequence))
                out.append(decode_ifpanel(r.code, r.payload))
        return out

    def wait_panel_requests(self, count, timeout=5):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline and len(self.panel_requests()) < count:
            time.sleep(0.1)
        return self.panel_requests()

    def value_edits(self, panel):
        return [c for c in WINE.children(panel) if c["class"].lower() == "edit" and c["visible"]]

    def type_keys(self, hwnd, keys):
        for key in keys:
            WINE.probe("key", hwnd, key)
            time.sleep(0.1)

    def test_panel_shows_and_sends_its_switches_and_pages(self):
        self.log = LinkLog(os.path.join(self.work, "link.log"))
        WINE.start(WINE.bin("VpxMain.exe"), "/D", "127.0.0.2", "/S", "127.0.0.1", "/M", "1", "/N" + NAME,
                   env={"VPXMAIN_LINK_LOG": winpath(self.log.path)})
        window = WINE.wait_window(r".*" + NAME, timeout=30)
        self.assertIsNotNone(window, "the main dialog did not appear")
        self.assertIsNotNone(self.ctl.keys.wait(lambda p: True, timeout=30), "no key packet")
        self.ctl.command.resend_interval = 0.05
        self.ctl.bring_up(watch_ms=3000)
        # P0 = 1: the controller offers the panel.
        self.assertTrue(screen.start_up(self.ctl.command, p={0: 1}))
        time.sleep(0.5)
        self.send(screen.ifp_group_names(NAMES), screen.ifp_group_state(0, [(0x7FFF, 43, 215), (0x0002, 10, 0)]),
                  *screen.ifp_item_info(0, ITEMS), screen.ifp_page(0, 0, MASKS),
                  screen.ifp_states(0, [(0, 0, 1), (1, 2, 42), (4, 0, 1234), (8, 4, 1)]),
                  screen.winarea_create(0), screen.winarea_draw(0, 0, program=0x40))
        time.sleep(0.5)
        panels = [c for c in WINE.children(window["hwnd"]) if c["text"] == "Interface Panel"]
        self.assertEqual(len(panels), 1)
        panel = panels[0]
        self.assertTrue(panel["visible"])
        self.assertEqual(panel["rect"][2] - panel["rect"][0], 640)
        buttons = [c for c in WINE.children(panel["hwnd"]) if c["text"].startswith("PAGE ")]
        self.assertEqual([b["text"] for b in buttons], ["PAGE %d" % p for p in range(5)])

        # Main switch, the push switch at (2, 1) and the inoperable one at (3, 1); cells are 80 wide and
        # (panel height / 5) high under a 79-pixel header.
        cell = (panel["rect"][3] - panel["rect"][1]) // 5
        for x, y in ((600, 40), (2 * 80 + 40, 79 + cell + cell // 2), (3 * 80 + 40, 79 + cell + cell // 2)):
            WINE.probe("click", panel["hwnd"], x, y)
            time.sleep(0.3)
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
        self.assertIsNotNone(WINE.wait_window("Numeric Keypad", timeout=3))
        self.type_keys(edits[0]["hwnd"], b"150\r")
        got = self.wait_panel_requests(7)
        self.assertEqual(got[6:], [("value", 150, 4, 0, 0xFFFF)])
        # Refused: the edit stays with its text selected, so a typed value replaces it.
        self.send(screen.ifp_value_input_end(1))
        self.assertEqual(len(self.value_edits(panel["hwnd"])), 1)
        self.type_keys(edits[0]["hwnd"], b"7\r")
        got = self.wait_panel_requests(8)
        self.assertEqual(got[7:], [("value", 7, 4, 0, 0)])
        self.send(screen.ifp_value_input_end(0))
        self.assertEqual(self.value_edits(panel["hwnd"]), [])
        self.assertFalse(any(w["text"] == "Numeric Keypad" for w in WINE.windows()))

        # 0x52 for the slot without 0x40 hides it again.
        self.send(screen.winarea_draw(0, 0, program=0))
        time.sleep(0.5)
        panel = next(c for c in WINE.children(window["hwnd"]) if c["text"] == "Interface Panel")
        self.assertFalse(panel["visible"])


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
