"""The external application beside the pendant screen, against the controller simulator: the main program is
copied with the hosted-program stand-in (as type-1 programs of "PP_MENU.ini") into a program folder of the
scenario's own. A draw in slot 0 starts it through "External Manager" with the manager's handle in its
command line; its window report brings it forward and sends the pendant to the bottom of the window order
(its ZORDER report brings the pendant back on top); a second draw starts nothing, another program is refused
with {3, 255}; its END ends the manager, closes the program and leaves the pendant above it. A stand-in that
hangs after its window report, with a 1 s bound, gets one time-out and one error dialog naming it, which OK
closes. The program's keyboard request runs the software keyboard inside the request, with the program behind
the pendant: the answer, typed for 7 s, reaches the program before its request returns, and the program comes
forward again; a controller's input request while the keyboard is open closes it without an answer and leaves
the program behind. The window list and the stand-in's log are checked."""

import os
import re
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from codes import REQUESTS, read_codes  # noqa: E402
from pendant_case import WINE, StandInCase  # noqa: E402
from simulator import inputs, screen  # noqa: E402

PROGRAM_STATE = REQUESTS["REQ_PROGRAM_STATE"]
EXE = read_codes("shared/HostedProgramProtocol.h", "EXE2VPX_")
END, HWND_REPORT, ZORDER = (EXE[n] for n in ("EXE2VPX_END_CMD", "EXE2VPX_HWND_CMD", "EXE2VPX_ZORDER_CMD"))
VPX = read_codes("shared/HostedProgramProtocol.h", "VPX2EXE_")
KEYPAD_RETURN, CONTROL = VPX["VPX2EXE_KEYPADRET_CMD"], VPX["VPX2EXE_CONTROL_CMD"]
# The stand-in's triggers (tests/support/hosted-peer): a code alone, a code with a 4-byte word, its keyboard
# request with the text "AB".
SEND_CODE, SEND_WORD, KEYBOARD, WM_COMMAND, APP_ERROR_OK = 0x8001, 0x800B, 0x8004, 0x111, 1051
# Longer than the 5 s after which Windows counts a program waiting in its own send as not responding.
OPERATOR_TYPING_S = 7
VK_RETURN = 0x0D
PEER_TITLE = "Hosted peer"

MENU = ("[APPLICATION_INFO]\r\nAPP_NUM = 2\r\n"
        "[APPLICATION_INFO1]\r\nTOPMENU_ID = 0x10\r\nAPP_TYPE = APP_TYPE_OVERLAPPED_EXE\r\n"
        "APP_PATH = PP_APP\\Ext\\ExtApp.exe\r\nSUBMENU_NAME_ENGLISH = Ext\r\nAPP_NAME = Ext\r\n"
        "[APPLICATION_INFO2]\r\nTOPMENU_ID = 0x10\r\nAPP_TYPE = APP_TYPE_OVERLAPPED_EXE\r\n"
        "APP_PATH = PP_APP\\Other\\Other.exe\r\nSUBMENU_NAME_ENGLISH = Other\r\nAPP_NAME = Other\r\n")


class ExternalProgramsTest(StandInCase):
    NAME = "EXTAPP"
    WORK_PREFIX = "e2e-extapp-"
    CLEAR_PROFILE = False
    STAND_INS = (("DiskOnChip/PP_APP/Ext", "ExtApp.exe"), ("DiskOnChip/PP_APP/Other", "Other.exe"))

    def setUp(self):
        super().setUp()
        apps = os.path.join(self.program, "DiskOnChip", "PP_APP")
        with open(os.path.join(apps, "PP_MENU.ini"), "w", newline="") as f:
            f.write(MENU)
        self.ext_path = os.path.join(apps, "Ext", "ExtApp.exe")

    def start_pendant(self, env=None):
        self.known_peers = {w["hwnd"] for w in WINE.windows() if w["text"] == PEER_TITLE}
        super().start_pendant(env)

    def peer_window(self):
        for w in WINE.windows():
            if w["text"] == PEER_TITLE and w["hwnd"] not in self.known_peers:
                return w
        return None

    def manager(self):
        return next((w for w in WINE.children(self.window["hwnd"]) if w["text"] == "External Manager"), None)

    def z_order(self, *hwnds):
        order = [w["hwnd"] for w in WINE.probe("list")]
        return [order.index(h) if h in order else None for h in hwnds]

    def behind(self, peer):
        """True once the program is above the pendant and the pendant is last of every top-level window."""
        order = [w["hwnd"] for w in WINE.probe("list")]
        return peer in order and order.index(peer) < order.index(self.window["hwnd"]) == len(order) - 1

    def draw(self, key):
        self.send(screen.winarea_create(0), screen.winarea_draw(0, 0, program=128, key=key))

    def test_type_1_program_runs_beside_the_screen_until_its_end(self):
        self.start_pendant()
        self.draw(1)
        line = self.wait_lines("command-line", 1)
        self.assertEqual(len(line), 1)
        found = re.search(r"/L\d+ /H(\d+) /CIP127\.0\.0\.2 /PIP127\.0\.0\.1$", line[0])
        self.assertIsNotNone(found, line[0])
        manager = self.manager()
        self.assertIsNotNone(manager, "no External Manager under the pendant")
        self.assertEqual(int(found.group(1)), manager["hwnd"])

        # The window report brings the program forward: shown, and told it is active.
        peer = self.wait_for(lambda: (lambda w: w if w and w["visible"] else None)(self.peer_window()))
        self.assertIsNotNone(peer)
        self.assertEqual(self.wait_lines("code 20001", 1), ["code 20001 4 2"])
        pendant = self.window["hwnd"]

        # The window report puts the pendant at the bottom of the window order, below the program; the
        # program's ZORDER report brings it on top, and a second window report sends it back.
        self.assertTrue(self.wait_for(lambda: self.behind(peer["hwnd"])), self.z_order(pendant, peer["hwnd"]))
        WINE.probe("post", peer["hwnd"], SEND_CODE, ZORDER, 0)
        self.assertTrue(self.wait_for(lambda: (lambda z: z[0] < z[1])(self.z_order(pendant, peer["hwnd"]))))
        WINE.probe("post", peer["hwnd"], SEND_WORD, HWND_REPORT, peer["hwnd"])
        self.assertTrue(self.wait_for(lambda: self.behind(peer["hwnd"])), self.z_order(pendant, peer["hwnd"]))

        # Drawn again it is activated (told so once more), not started again; another program is refused with
        # {3, 255}, the first state request after the first draw's.
        before = len(self.requests(PROGRAM_STATE))
        active = len(self.lines("code 20001"))
        self.draw(1)
        self.assertEqual(self.wait_lines("code 20001", active + 1)[active:], ["code 20001 4 2"])
        self.draw(2)
        refused = self.wait_requests(PROGRAM_STATE, before + 1)[before:]
        self.assertEqual([bytes(r.payload[:2]) for r in refused], [b"\3\xff"])

        # Its END ends it: the manager goes, the program is closed, the pendant comes back on top.
        WINE.probe("post", peer["hwnd"], SEND_CODE, END, 0)
        self.assertTrue(self.wait_for(lambda: self.manager() is None), "External Manager stayed")
        self.assertEqual(self.wait_lines("close", 1), ["close"])
        z = self.z_order(pendant, peer["hwnd"])
        self.assertTrue(z[1] is None or z[0] < z[1], z)
        self.assertEqual(len(self.lines("command-line")), 1, "a second start")

    def test_the_programs_keyboard_runs_inside_its_request(self):
        self.start_pendant()
        self.draw(1)
        peer = self.wait_for(lambda: (lambda w: w["hwnd"] if w and w["visible"] else None)(self.peer_window()))
        self.assertIsNotNone(peer)
        self.assertTrue(self.wait_for(lambda: self.behind(peer)), self.z_order(self.window["hwnd"], peer))
        raised = "code %x 4 2" % CONTROL
        self.wait_lines(raised, 1)

        def keyboard_opened():
            WINE.probe("post", peer, KEYBOARD, 1, 8)
            field = self.wait_for(self.keyboard_field)
            self.assertIsNotNone(field, "the program's keyboard did not open")
            self.assertEqual(field["text"], "AB")
            # The program went behind the pendant, and its request still waits.
            self.assertTrue(self.wait_for(lambda: (lambda z: z[0] < z[1])(self.z_order(self.window["hwnd"], peer))))
            self.assertEqual(len(self.lines("keyboard request")), requests)
            return field

        # Enter after the operator has typed for 7 s: the program has waited in its request all that time,
        # which Windows counts as not responding after 5 s. The text still reaches the program before its
        # request returns; then the program comes forward.
        requests, before = 0, len(self.lines(raised))
        field = keyboard_opened()
        opened = time.monotonic()
        time.sleep(OPERATOR_TYPING_S)  # the operator's typing: the point of the case, not a wait
        WINE.probe("key", field["hwnd"], VK_RETURN)
        self.assertEqual(self.wait_lines("keyboard request", 1), ["keyboard request returned"])
        print("keyboard held %.1f s; the request returned %.1f s after it opened"
              % (OPERATOR_TYPING_S, time.monotonic() - opened), file=sys.stderr)
        self.assertEqual(self.lines("code %x " % KEYPAD_RETURN), ["code %x 258 %d" % (KEYPAD_RETURN, 0x410000)])
        self.assertEqual(len(self.wait_lines(raised, before + 1)), before + 1)
        self.assertTrue(self.wait_for(lambda: self.behind(peer)), self.z_order(self.window["hwnd"], peer))
        self.assertIsNone(self.keyboard_field())

        # A controller's input request takes the front: the keyboard closes without an answer, the request
        # returns (after anything the manager sent the program on the way), the program stays behind.
        requests, before = 1, len(self.lines(raised))
        keyboard_opened()
        self.send(inputs.numeric_request(data_type=6, scale=1, max_chars=5))
        self.assertEqual(self.wait_lines("keyboard request", 2)[1:], ["keyboard request returned"])
        self.assertTrue(self.wait_for(lambda: self.keyboard_field() is None), "the keyboard stayed")
        self.assertEqual(len(self.lines("code %x " % KEYPAD_RETURN)), 1)
        self.assertEqual(len(self.lines(raised)), before)
        z = self.z_order(self.window["hwnd"], peer)
        self.assertLess(z[0], z[1])

    def test_a_hung_program_is_reported_once(self):
        self.start_pendant(env={"VPX_PEER_HANG_AFTER_HWND": "1"})
        self.send(screen.startup_params(level=26, w1=10))  # a 1 s bound for each send
        self.draw(1)
        self.assertEqual(len(self.wait_lines("command-line", 1)), 1)

        def dialogs():
            return [w for w in WINE.windows() if w["text"] == "Pendant Window" and w["visible"]]

        shown = self.wait_for(dialogs, timeout=15)
        self.assertEqual(len(shown), 1, shown)
        self.assert_answers(shown[0]["hwnd"], "the report")
        self.assert_answers(self.window["hwnd"], "the pendant's main dialog")
        self.assertTrue(self.wait_for(lambda: self.manager() is None), "External Manager stayed")
        texts = [w["text"] for w in WINE.children(shown[0]["hwnd"])]
        self.assertIn("VPX2EXE_CONTROL_CMD", texts)
        self.assertTrue(any(t.endswith("ExtApp.exe") for t in texts), texts)
        # The report is posted as the manager goes: a command handled after it shows that no second came.
        self.send(screen.main_menu_lock(0))
        self.assertEqual(len(dialogs()), 1, "a second report")

        WINE.probe("post", shown[0]["hwnd"], WM_COMMAND, APP_ERROR_OK, 0)
        self.assertTrue(self.wait_for(lambda: not dialogs()), "the error dialog stayed")


if __name__ == "__main__":
    unittest.main()
