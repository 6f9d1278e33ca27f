"""The key sheet of the main program against the controller simulator, with moves granted by parameter
360: the application code asked for when the sheet is first shown, a click on '1' held in the key packet
until the button's release (also outside the sheet), a robot-move key without Ctrl warning and sending
nothing, and the sheet's place kept in PP.INI across starts (0 gives the default place)."""

import os
import shutil
import struct
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from codes import REQUESTS  # noqa: E402
from simulator import Controller, screen  # noqa: E402
from simulator.request import RequestPeer  # noqa: E402
from winrun import Wine  # noqa: E402

WINE = Wine.from_args()
NAME = "KEYSHEET"
SHEET_BUTTON = 1137
CLOSE_QUESTION = "Confirmation of communication terminated"
WM_LBUTTONDOWN, WM_LBUTTONUP = 0x201, 0x202
PARAM_142, PARAM_147 = REQUESTS["REQ_PARAM_READ_142"], REQUESTS["REQ_PARAM_READ_147"]
CLIENT = (380, 523)
PICTURE = (570, 785)
# Key centres in picture pixels: '1' and a robot-move key (an axis key).
KEY_ONE = (219, 669)
MOVE_KEY = (425, 306)


def client_point(picture_point):
    return tuple(p * c // s for p, c, s in zip(picture_point, CLIENT, PICTURE))


def lparam(x, y):
    return (x & 0xFFFF) | ((y & 0xFFFF) << 16)


def one_held(packet):
    return packet.keys[6] & 1


class KeySheetTest(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.mkdtemp(dir=WINE.build, prefix="e2e-keysheet-")
        shutil.rmtree(os.path.join(WINE.appdata(), "XQB"), ignore_errors=True)
        self.profile = os.path.join(WINE.appdata(), "XQB", "PP.INI")
        self.ctl = Controller().start()
        self.peer = RequestPeer().start()
        self.peer.params[(147, 139)] = 1
        self.peer.params[(PARAM_147, 360)] = 1

    def tearDown(self):
        WINE.stop_all()
        self.peer.stop()
        self.ctl.stop()
        shutil.rmtree(self.work, ignore_errors=True)

    def write_place(self, left, top):
        os.makedirs(os.path.dirname(self.profile), exist_ok=True)
        with open(self.profile, "w") as f:
            f.write("[POS]\r\nSHEET_TOP=%d\r\nSHEET_LEFT=%d\r\n" % (top, left))

    def read_place(self):
        values = {}
        with open(self.profile, errors="replace") as f:
            lines = f.read().splitlines()
        for line in lines:
            key, _, value = line.partition("=")
            values[key.strip()] = value.strip()
        return int(values["SHEET_LEFT"]), int(values["SHEET_TOP"])

    def start_pendant(self):
        self.proc = WINE.start(WINE.bin("VpxMain.exe"), "/D", "127.0.0.2", "/S", "127.0.0.1", "/M", "1",
                               "/N" + NAME)
        self.window = WINE.wait_window(r".*" + NAME, timeout=30)
        self.assertIsNotNone(self.window, "the main dialog did not appear")
        self.assertIsNotNone(self.ctl.keys.wait(lambda p: True, timeout=30), "no key packet")
        self.ctl.command.resend_interval = 0.05
        self.ctl.bring_up(watch_ms=3000)
        self.assertTrue(screen.start_up(self.ctl.command, level=25))
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline and not self.application_reads(PARAM_147, 360):
            time.sleep(0.1)
        self.assertTrue(self.application_reads(PARAM_147, 360), "parameter 360 was not read")

    def application_reads(self, code=PARAM_142, number=260):
        return [r for r in self.peer.received(code) if struct.unpack_from("<I", r.payload)[0] == number]

    def show_sheet(self):
        WINE.probe("command", self.window["hwnd"], SHEET_BUTTON)
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            found = [w for w in WINE.windows() if w["owner"] == self.window["hwnd"] and w["visible"]
                     and w["client"][2] - w["client"][0] == CLIENT[0]
                     and w["client"][3] - w["client"][1] == CLIENT[1]]
            if found:
                return found[0]
            time.sleep(0.1)
        self.fail("the key sheet did not appear")

    def close_pendant(self):
        WINE.probe("close", self.window["hwnd"])
        question = WINE.wait_window(CLOSE_QUESTION, timeout=10)
        self.assertIsNotNone(question, "no close question")
        WINE.probe("command", question["hwnd"], 1)
        self.assertIsNotNone(WINE.wait_exit(self.proc, 20), "the program did not end")

    def test_keys_and_the_application_code(self):
        self.peer.application_code = 1
        self.start_pendant()
        time.sleep(0.5)
        self.assertEqual(self.application_reads(), [], "the application code was read before the sheet was shown")
        sheet = self.show_sheet()
        self.assertTrue(self.application_reads(), "the application code was not read when the sheet was shown")

        # '1' stays down while the button is held and comes up with a release outside the sheet.
        x, y = client_point(KEY_ONE)
        after = self.ctl.keys.count()
        WINE.probe("post", sheet["hwnd"], WM_LBUTTONDOWN, 1, lparam(x, y))
        self.assertIsNotNone(self.ctl.keys.wait(one_held, timeout=5, after=after), "'1' never reached the packet")
        time.sleep(1.0)
        self.assertTrue(one_held(self.ctl.keys.packets()[-1]), "'1' did not stay down while held")
        after = self.ctl.keys.count()
        WINE.probe("post", sheet["hwnd"], WM_LBUTTONUP, 0, lparam(-40, -40))
        self.assertIsNotNone(self.ctl.keys.wait(lambda p: not one_held(p), timeout=5, after=after),
                             "'1' stayed down after the release")

        # A robot-move key without Ctrl: the warning, and nothing in the key packet.
        before = {w["hwnd"] for w in WINE.windows() if w["visible"]}
        after = self.ctl.keys.count()
        mx, my = client_point(MOVE_KEY)
        WINE.probe("click", sheet["hwnd"], mx, my)
        box = None
        deadline = time.monotonic() + 10
        while box is None and time.monotonic() < deadline:
            new = [w for w in WINE.windows() if w["visible"] and w["hwnd"] not in before and w["class"] == "#32770"]
            box = new[0] if new else None
            time.sleep(0.1)
        self.assertIsNotNone(box, "no warning for a move key without Ctrl")
        self.assertIsNone(self.ctl.keys.wait(lambda p: any(p.keys), timeout=1, after=after),
                          "a move key without Ctrl reached the key packet")
        WINE.probe("command", box["hwnd"], 1)
        self.assertIsNone(self.proc.poll(), "the pendant ended")

    def test_place_is_saved_and_restored(self):
        self.write_place(0, 0)
        self.start_pendant()
        default = self.show_sheet()["rect"][:2]
        self.assertNotEqual(default, [0, 0])
        self.close_pendant()
        self.assertEqual(self.read_place(), tuple(default), "the place was not saved at the end")

        self.write_place(100, 60)
        self.start_pendant()
        self.assertEqual(self.show_sheet()["rect"][:2], [100, 60], "the saved place was not restored")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
