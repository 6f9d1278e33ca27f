"""Value entry against the controller simulator: a numeric request opens the value edit over the caret
field with the numeric keypad, the keypad's digits and Enter reach the controller as REQ_INPUT_NUMBER,
a refused value stays selected, the end record closes the entry; the numeric forms caption their edit; an
8-bit pattern opens one box per bit; a password request shows stars and its caption, and its digits reach
the controller as REQ_INPUT_TEXT."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from codes import REQUESTS  # noqa: E402
from pendant_case import WINE, PendantCase  # noqa: E402
from simulator import inputs, screen  # noqa: E402

INPUT_TEXT, INPUT_NUMBER = REQUESTS["REQ_INPUT_TEXT"], REQUESTS["REQ_INPUT_NUMBER"]
EM_GETSEL, EM_GETPASSWORDCHAR, WM_GETTEXTLENGTH = 0xB0, 0xD2, 0x0E
KEYPAD = {"1": 1012, "2": 1013, "3": 1014, "Enter": 1035}


class ValueEntryTest(PendantCase):
    NAME = "ENTRY"
    WORK_PREFIX = "e2e-entry-"
    CLEAR_PROFILE = False

    def child(self, text, cls=None):
        found = [c for c in WINE.children(self.window["hwnd"])
                 if c["text"] == text and (cls is None or c["class"].lower() == cls.lower())]
        return found[0] if found else None

    def edits(self):
        return [c for c in WINE.children(self.window["hwnd"]) if c["class"].lower() == "edit" and c["visible"]]

    def send_to(self, hwnd, message, wparam=0, lparam=0):
        return WINE.probe("send", hwnd, message, wparam, lparam)[0]["result"]

    def text_length(self, edit):
        return self.send_to(edit["hwnd"], WM_GETTEXTLENGTH)

    def test_numeric_and_password_entries(self):
        self.start_pendant(start_screen=True)
        self.send(screen.winarea_create(0))
        self.send(*screen.scripted_screen(0, 0))
        self.send(screen.winarea_update([(0, 0x0F, 0, 1)]))
        main = self.child("Multi Window")
        self.assertIsNotNone(main)

        # The caret field of the scripted screen (line 3, column 14) shows "1.00".
        self.send(inputs.numeric_request(data_type=6, scale=1, minimum=0.0, max_chars=5))
        [edit] = self.edits()
        selection = self.send_to(edit["hwnd"], EM_GETSEL)
        self.assertEqual((selection & 0xFFFF, selection >> 16), (0, 4))
        pad = self.wait_for(self.keypad)
        self.assertIsNotNone(pad, "no keypad")
        layout = self.child("Programming Pendant")
        self.assertEqual(pad["rect"][1] - layout["rect"][1], 311)
        self.assertEqual((pad["rect"][2] - pad["rect"][0], pad["rect"][3] - pad["rect"][1]), (640, 170))
        # Posted in order to the keypad's thread, so handled in order.
        for key in ("1", "2", "3", "Enter"):
            WINE.probe("command", pad["hwnd"], KEYPAD[key])
        [number] = self.wait_requests(INPUT_NUMBER, 1)
        self.assertEqual(len(number.payload), 32)
        self.assertEqual(bytes(number.payload), b"\0" * 4 + b"123".ljust(24, b"\0") + b"\0\0\0\0")

        # A refused value stays with its whole text selected; the end closes edit and keypad.
        self.send(inputs.input_end(inputs.VALUE_CTRL, 1))
        [edit] = self.edits()
        length = self.text_length(edit)
        selection = self.send_to(edit["hwnd"], EM_GETSEL)
        self.assertEqual((selection & 0xFFFF, selection >> 16), (0, length))
        self.send(inputs.input_end(inputs.VALUE_CTRL, 0))
        self.assertEqual(self.edits(), [])
        self.assertTrue(self.wait_for(lambda: self.keypad() is None), "the keypad stayed")

        # The other numeric forms without a text caption their edit by type.
        for attribute, caption in ((0x10, "Jump to :"), (0x8000, "Page No. :"), (0x20, "No. :"), (0x40, " ")):
            self.send(inputs.numeric_request(attribute=attribute, option=1))
            statics = [c["text"] for c in WINE.children(self.window["hwnd"])
                       if c["class"].lower() == "static" and c["visible"] and c["id"] == 2243]
            self.assertEqual(statics, [caption], "attribute %#x" % attribute)
            self.send(inputs.input_end(inputs.VALUE_CTRL, 0))
            self.assertEqual(self.edits(), [])

        # An 8-bit pattern over a field showing "1010_0101": one box per bit, a click turns bit 0 off.
        self.send(screen.winarea_text(0, screen.KIND_MAIN, 0, 3, " 0003 DOUT  =1010_0101"),
                  screen.winarea_attrs(0, screen.KIND_MAIN, [(13, 3, 9, screen.CARET | screen.REVERSE)]),
                  screen.winarea_draw_planes(0, 0, screen.KIND_MAIN, {screen.KIND_MAIN: (0, 0, screen.SCRIPTED_VIEW)}),
                  screen.winarea_update([(0, 0x0F, 0, 1)]))
        self.send(inputs.numeric_request(data_type=20, option=1))
        boxes = sorted((c for c in WINE.children(self.window["hwnd"]) if 2123 <= c["id"] <= 2130 and c["visible"]),
                       key=lambda c: c["id"])
        self.assertEqual("".join(b["text"] for b in boxes), "10100101")
        WINE.probe("click", boxes[0]["hwnd"], 2, 2)
        self.assertTrue(self.wait_for(lambda: WINE.info(boxes[0]["hwnd"])["text"] == "0"), "bit 0 stayed on")
        WINE.probe("key", boxes[0]["hwnd"], 0x0D)
        numbers = self.wait_requests(INPUT_NUMBER, 2)
        self.assertEqual(inputs.decode_input_number(bytes(numbers[-1].payload)), ("00100101", 0))
        self.send(inputs.input_end(inputs.VALUE_CTRL, 0))
        self.assertEqual([c for c in WINE.children(self.window["hwnd"]) if c["id"] == 2123], [])

        # A password: stars, the caption "Password=", the typed digits reach the controller.
        self.send(inputs.text_request(attribute=16, max_length=8))
        [edit] = self.edits()
        self.assertEqual(self.send_to(edit["hwnd"], EM_GETPASSWORDCHAR), ord("*"))
        self.assertIsNotNone(self.child("Password=", "Static"))
        # A digit's character is posted only when its key-down is handled: Enter waits until both are typed.
        for key in (0x34, 0x32):
            WINE.probe("key", edit["hwnd"], key)
        self.assertTrue(self.wait_for(lambda: self.text_length(edit) == 2), "the digits were not typed")
        WINE.probe("key", edit["hwnd"], 0x0D)
        [text] = self.wait_requests(INPUT_TEXT, 1)
        self.assertEqual(len(text.payload), 140)
        self.assertEqual(inputs.decode_input_text(bytes(text.payload)), (b"42", 0))
        self.send(inputs.input_end(inputs.CHAR_CTRL, 0))
        self.assertEqual(self.edits(), [])


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
