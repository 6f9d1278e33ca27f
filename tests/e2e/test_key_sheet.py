"""The key sheet of the shipped program against the controller simulator, with moves granted by parameter
360: shown beside the screen from the start (the strip's sheet button hidden), the application code asked
for once as the sheet is made at the program's start and its picture shown from then on, a click on '1' held in the key packet until the button's
release (also outside the sheet), a robot-move key without Ctrl warning and sending nothing, in teach a
real Ctrl-click on a robot-move key asking the first-move question and, after the answer, its bit in the
key packets until the release, outside teach the first real Ctrl-click moving at once with no question,
and the sheet's place kept in PP.INI across starts (0 gives the default place)."""

import os
import struct
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from codes import REQUESTS  # noqa: E402
from pendant_case import WINE, PendantCase  # noqa: E402
from winrun import bitmap, winpath  # noqa: E402
from simulator import screen  # noqa: E402

CLOSE_QUESTION = "Confirmation of communication terminated"
BM_CLICK, IDOK, IDYES = 0xF5, 1, 6
SAFETY_QUESTION = "Notice of safety"
WM_LBUTTONDOWN, WM_LBUTTONUP = 0x201, 0x202
PARAM_142, PARAM_147 = REQUESTS["REQ_PARAM_READ_142"], REQUESTS["REQ_PARAM_READ_147"]
CLIENT, PICTURE = PendantCase.SHEET_CLIENT, PendantCase.SHEET_PICTURE
# Key centres in picture pixels: '1' and a robot-move key (an axis key, 0x8021: key byte 3, bit 2).
KEY_ONE = (219, 669)
MOVE_KEY = (425, 306)


def move_held(packet):
    return packet.keys[3] & 0x04


def client_point(picture_point):
    return tuple(p * c // s for p, c, s in zip(picture_point, CLIENT, PICTURE))


def lparam(x, y):
    return (x & 0xFFFF) | ((y & 0xFFFF) << 16)


def one_held(packet):
    return packet.keys[6] & 1


# Each application's picture has a face colour of its own; the strongest channel of the background tells
# which one is shown.
FACES = {"blue": "arc", "green": "hand", "red": "general"}
BACKGROUND = (6, 390)  # picture pixels left of the keys


class KeySheetTest(PendantCase):
    NAME = "KEYSHEET"
    WORK_PREFIX = "e2e-keysheet-"
    PARAMS = {(PARAM_147, 139): 1, (PARAM_147, 360): 1}

    @staticmethod
    def wait_for(condition, timeout=30):
        """PendantCase.wait_for with a bound for a loaded machine, where one probe call can take seconds."""
        return PendantCase.wait_for(condition, timeout)

    def setUp(self):
        super().setUp()
        self.profile = os.path.join(WINE.appdata(), "XQB", "PP.INI")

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

    def start_pendant(self, extra=()):
        super().start_pendant(extra=extra)
        self.assertTrue(screen.start_up(self.ctl.command, level=25))
        self.settle()
        self.assertTrue(self.wait_for(lambda: self.application_reads(PARAM_147, 360)), "parameter 360 was not read")

    def application_reads(self, code=PARAM_142, number=260):
        return [r for r in self.peer.received(code) if struct.unpack_from("<I", r.payload)[0] == number]

    def show_sheet(self):
        return self.key_sheet()

    def press_ok(self, box):
        button = next(c for c in WINE.children(box["hwnd"]) if c["id"] == IDOK)
        WINE.probe("send", button["hwnd"], BM_CLICK, 0, 0)

    def close_pendant(self):
        WINE.probe("close", self.window["hwnd"])
        question = WINE.wait_window(CLOSE_QUESTION, timeout=30)
        self.assertIsNotNone(question, "no close question")
        self.press_ok(question)
        self.assertIsNotNone(WINE.wait_exit(self.proc, 40), "the program did not end")

    def packets_after(self, mark, count=3):
        """The key packets from index mark on, once count of them have arrived: the link sends one every
        fourth key slot at the latest, so they show the matrix after whatever came before mark."""
        self.assertTrue(self.wait_for(lambda: self.ctl.keys.count() >= mark + count), "no key packets")
        return self.ctl.keys.packets()[mark:]

    def shown_face(self, sheet):
        """The application whose picture the sheet shows, read back from its pixels."""
        path = os.path.join(self.work, "sheet.bmp")
        answer = WINE.probe("readback", sheet["hwnd"], winpath(path))
        self.assertTrue(answer, "no read-back of the key sheet")
        left, top = answer[0]["readback"][:2]
        x, y = (c - o + p for c, o, p in zip(sheet["client"][:2], (left, top), client_point(BACKGROUND)))
        _, _, rows = bitmap(path)
        blue, green, red = rows[y][3 * x:3 * x + 3]
        strongest = max(("blue", blue), ("green", green), ("red", red), key=lambda c: c[1])[0]
        return FACES[strongest]

    def test_keys_and_the_application_code(self):
        for code, face in ((1, "hand"), (7, "general")):
            with self.subTest(application=code):
                if code != 1:
                    self.close_pendant()
                    self.restart_peers()
                self.peer.application_code = code
                self.launch()
                # Asked once as the sheet was made at the start, before the controller is up; the sheet,
                # shown from the start beside the strip whose sheet button is hidden, shows its picture.
                sheet = self.show_sheet()
                strip = {c["id"]: c for c in WINE.children(self.window["hwnd"])
                         if c["parent"] == self.window["hwnd"]}
                self.assertFalse(strip[1137]["visible"], "the key-sheet button is shown")
                self.assertEqual(len(self.application_reads()), 1, "the application code was not read at the start")
                self.assertEqual(self.shown_face(sheet), face)
                self.ctl.bring_up(language=1, watch_ms=3000)
                self.settle()
                self.assertTrue(screen.start_up(self.ctl.command, level=25))
                self.settle()
                self.assertTrue(self.wait_for(lambda: self.application_reads(PARAM_147, 360)),
                                "parameter 360 was not read")
                self.assertEqual(len(self.application_reads()), 1, "the application code was read again")
                self.assertEqual(self.show_sheet()["hwnd"], sheet["hwnd"])
                self.assertEqual(self.shown_face(sheet), face)

        # '1' stays down while the button is held and comes up with a release outside the sheet.
        x, y = client_point(KEY_ONE)
        after = self.ctl.keys.count()
        WINE.probe("post", sheet["hwnd"], WM_LBUTTONDOWN, 1, lparam(x, y))
        self.assertIsNotNone(self.ctl.keys.wait(one_held, timeout=15, after=after), "'1' never reached the packet")
        held = self.ctl.keys.count()
        self.assertTrue(all(one_held(p) for p in self.packets_after(held, 5)), "'1' did not stay down while held")
        after = self.ctl.keys.count()
        WINE.probe("post", sheet["hwnd"], WM_LBUTTONUP, 0, lparam(-40, -40))
        self.assertIsNotNone(self.ctl.keys.wait(lambda p: not one_held(p), timeout=15, after=after),
                             "'1' stayed down after the release")

        # A robot-move key without Ctrl: the warning, and nothing in the key packet. The sheet shows the
        # warning where it would otherwise have pressed the key, so the packets after it tell.
        before = {w["hwnd"] for w in WINE.windows() if w["visible"]}
        after = self.ctl.keys.count()
        mx, my = client_point(MOVE_KEY)
        WINE.probe("click", sheet["hwnd"], mx, my)
        box = self.wait_for(lambda: next((w for w in WINE.windows() if w["visible"] and w["hwnd"] not in before
                                          and w["class"] == "#32770"), None))
        self.assertIsNotNone(box, "no warning for a move key without Ctrl")
        self.packets_after(self.ctl.keys.count())
        self.assertFalse([p for p in self.ctl.keys.packets()[after:] if any(p.keys)],
                         "a move key without Ctrl reached the key packet")
        self.press_ok(box)
        self.assertTrue(self.wait_for(lambda: WINE.info(box["hwnd"]) is None), "the warning stayed")
        self.assertIsNone(self.proc.poll(), "the pendant ended")

    def test_a_real_ctrl_click_on_a_move_key_in_teach_asks_first_then_moves(self):
        self.start_pendant(extra=("/L", "2"))  # the mode key starts in teach
        sheet = self.show_sheet()
        x, y = client_point(MOVE_KEY)
        after = self.ctl.keys.count()
        WINE.probe("input-press", sheet["hwnd"], x, y, "ctrl")
        WINE.probe("input-release", sheet["hwnd"], "ctrl")
        question = WINE.wait_window(SAFETY_QUESTION, timeout=30)
        self.assertIsNotNone(question, "no first-move question")
        self.packets_after(self.ctl.keys.count())
        self.assertFalse([p for p in self.ctl.keys.packets()[after:] if move_held(p)],
                         "the asking click moved the robot")
        WINE.probe("command", question["hwnd"], IDYES)
        self.assertTrue(self.wait_for(lambda: WINE.info(question["hwnd"]) is None), "the question stayed")

        # Answered: the next Ctrl-click moves, held until the button's release.
        after = self.ctl.keys.count()
        WINE.probe("input-press", sheet["hwnd"], x, y, "ctrl")
        self.assertIsNotNone(self.ctl.keys.wait(move_held, timeout=15, after=after), "the move key never reached the packet")
        held = self.ctl.keys.count()
        self.assertTrue(all(move_held(p) for p in self.packets_after(held, 3)), "the move key did not stay down")
        after = self.ctl.keys.count()
        WINE.probe("input-release", sheet["hwnd"], "ctrl")
        self.assertIsNotNone(self.ctl.keys.wait(lambda p: not move_held(p), timeout=15, after=after),
                             "the move key stayed down after the release")
        self.assertIsNone(WINE.wait_window(SAFETY_QUESTION, timeout=0), "asked again")

    def test_a_real_ctrl_click_on_a_move_key_outside_teach_moves_at_once(self):
        self.start_pendant()  # the mode key starts in remote, where no safety question is asked
        sheet = self.show_sheet()
        x, y = client_point(MOVE_KEY)
        after = self.ctl.keys.count()
        WINE.probe("input-press", sheet["hwnd"], x, y, "ctrl")
        self.assertIsNotNone(self.ctl.keys.wait(move_held, timeout=15, after=after),
                             "the first move key never reached the packet")
        # The key on the wire shows the click was handled: a question would have come before it.
        self.assertIsNone(WINE.wait_window(SAFETY_QUESTION, timeout=0), "a safety question was shown")
        after = self.ctl.keys.count()
        WINE.probe("input-release", sheet["hwnd"], "ctrl")
        self.assertIsNotNone(self.ctl.keys.wait(lambda p: not move_held(p), timeout=15, after=after),
                             "the move key stayed down after the release")

    def test_place_is_saved_and_restored(self):
        self.write_place(0, 0)
        self.start_pendant()
        default = self.show_sheet()["rect"][:2]
        self.assertNotEqual(default, [0, 0])
        self.close_pendant()
        self.assertEqual(self.read_place(), tuple(default), "the place was not saved at the end")

        self.write_place(100, 60)
        self.restart_peers()
        self.start_pendant()
        self.assertEqual(self.show_sheet()["rect"][:2], [100, 60], "the saved place was not restored")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]] + sys.argv[1:])
