"""The software keyboard against the controller simulator: a text request without an edit attribute opens
the keyboard over the main-menu area; clicks on the drawn keys type, Enter sends REQ_INPUT_TEXT with the
text, a second Esc on an empty field sends the cancel; a refusal keeps the keyboard with its text
selected and the end record closes it."""

import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from codes import REQUESTS  # noqa: E402
from pendant_case import WINE, PendantCase  # noqa: E402
from simulator import inputs, screen  # noqa: E402

INPUT_TEXT, PAGE_END = REQUESTS["REQ_INPUT_TEXT"], REQUESTS["REQ_KEYBOARD_PAGE_END"]
EM_GETSEL, WM_GETTEXTLENGTH = 0xB0, 0x0E
RESULT_FIELD, CONVERSION_FIELD = 2118, 2119


class KeyboardTest(PendantCase):
    NAME = "KEYBOARD"
    WORK_PREFIX = "e2e-keyboard-"
    SETTLE = 0.4

    def open_screen(self, language=1):
        self.start_pendant(start_screen=True, language=language)
        time.sleep(0.5)
        self.send(screen.winarea_create(0))
        self.send(*screen.scripted_screen(0, 0))
        self.send(screen.winarea_update([(0, 0x0F, 0, 1)]))

    def keyboard(self):
        """(dialog, result field, keyboard window) of the visible keyboard, or None."""
        for w in WINE.windows():
            if not w["visible"]:
                continue
            children = WINE.children(w["hwnd"])
            pad = [c for c in children if c["class"] == "CKBDLG WndClass"]
            if pad:
                [field] = [c for c in children if c["id"] == RESULT_FIELD]
                return w, field, pad[0]
        return None

    def conversion_field(self, dialog):
        return [c for c in WINE.children(dialog["hwnd"]) if c["id"] == CONVERSION_FIELD][0]

    def text_of(self, window):
        return WINE.info(window["hwnd"])["text"]

    def send_to(self, hwnd, message, wparam=0, lparam=0):
        return WINE.probe("send", hwnd, message, wparam, lparam)[0]["result"]

    def test_english_keyboard(self):
        self.open_screen()
        self.send(inputs.text_request(attribute=0x800, max_length=20))
        found = self.keyboard()
        self.assertIsNotNone(found, "no keyboard")
        dialog, field, pad = found
        layout = [c for c in WINE.children(self.window["hwnd"]) if c["text"] == "Programming Pendant"][0]
        self.assertEqual(dialog["rect"][0], layout["rect"][0])
        self.assertEqual(dialog["rect"][2] - dialog["rect"][0], 640)
        self.assertEqual((pad["rect"][2] - pad["rect"][0], pad["rect"][3] - pad["rect"][1]), (613, 197))

        # The English group starts from the text under the screen's caret (the scripted screen's "1.00").
        self.assertEqual(WINE.info(field["hwnd"])["text"], "1.00")

        # Q and W of the second row (x from 12 in steps of 53) join it, then Enter.
        for x in (38, 91):
            WINE.probe("click", pad["hwnd"], x, 70)
            time.sleep(0.2)
        self.assertEqual(WINE.info(field["hwnd"])["text"], "1.00QW")
        WINE.probe("key", field["hwnd"], 0x0D)
        [text] = self.wait_requests(INPUT_TEXT, 1)
        self.assertEqual(len(text.payload), 140)
        self.assertEqual(bytes(text.payload[:4]), b"\0\0\0\0")
        self.assertEqual(bytes(text.payload[4:136]), b"1.00QW".ljust(132, b"\0"))
        self.assertEqual(inputs.decode_input_text(bytes(text.payload)), (b"1.00QW", 0))

        # Refused: the keyboard stays with its text selected.
        self.send(inputs.input_end(inputs.CHAR_CTRL, 1))
        self.assertIsNotNone(self.keyboard())
        selection = self.send_to(field["hwnd"], EM_GETSEL)
        self.assertEqual((selection & 0xFFFF, selection >> 16), (0, 6))

        # Esc empties the field, a second Esc cancels with an empty text.
        WINE.probe("key", field["hwnd"], 0x1B)
        time.sleep(0.2)
        self.assertEqual(self.send_to(field["hwnd"], WM_GETTEXTLENGTH), 0)
        WINE.probe("key", field["hwnd"], 0x1B)
        texts = self.wait_requests(INPUT_TEXT, 2)
        self.assertEqual(len(texts), 2)
        self.assertEqual(inputs.decode_input_text(bytes(texts[1].payload)), (b"", 1))

        self.send(inputs.input_end(inputs.CHAR_CTRL, 0))
        self.assertIsNone(self.keyboard())

    def test_japanese_voiced_kana(self):
        self.open_screen(language=0)
        # The Japanese group starts empty even with a caret text on the screen.
        self.send(inputs.text_request(attribute=0x1000, max_length=20))
        found = self.keyboard()
        self.assertIsNotNone(found, "no keyboard")
        dialog, field, pad = found
        conversion = self.conversion_field(dialog)
        self.assertEqual((pad["rect"][2] - pad["rect"][0], pad["rect"][3] - pad["rect"][1]), (613, 246))
        self.assertEqual(self.text_of(field), "")

        # か (first row, second key of 54 pixels), then the voiced mark (fourth row, tenth key).
        for x, y in ((81, 25), (513, 171)):
            WINE.probe("click", pad["hwnd"], x, y)
            time.sleep(0.2)
        self.assertEqual(self.text_of(conversion), "が")
        self.assertEqual(self.text_of(field), "")

        # Enter moves it to the result field, a second Enter sends it in the controller's code page.
        WINE.probe("key", conversion["hwnd"], 0x0D)
        time.sleep(0.3)
        self.assertEqual((self.text_of(conversion), self.text_of(field)), ("", "が"))
        self.assertEqual(self.requests(INPUT_TEXT), [])
        WINE.probe("key", field["hwnd"], 0x0D)
        [text] = self.wait_requests(INPUT_TEXT, 1)
        self.assertEqual(bytes(text.payload[4:136]), b"\x82\xaa".ljust(132, b"\0"))
        self.assertEqual(inputs.decode_input_text(bytes(text.payload)), (b"\x82\xaa", 0))
        self.send(inputs.input_end(inputs.CHAR_CTRL, 0))
        self.assertIsNone(self.keyboard())

    def test_paging_past_the_last_page_is_reported(self):
        self.open_screen()
        self.send(inputs.text_request(attribute=0x800, max_length=20, start_page=1, page_end=1))
        found = self.keyboard()
        self.assertIsNotNone(found, "no keyboard")
        _, field, _ = found
        # Two pages without registered words: the second press goes past the last one and does not wrap.
        WINE.probe("key", field["hwnd"], 0x9A)
        time.sleep(0.2)
        self.assertEqual(self.requests(PAGE_END), [])
        WINE.probe("key", field["hwnd"], 0x9A)
        [end] = self.wait_requests(PAGE_END, 1)
        self.assertEqual(bytes(end.payload[:4]), bytes([1, 0, 0, 0]))
        self.assertEqual(inputs.decode_page_end(bytes(end.payload)), 1)
        self.send(inputs.input_end(inputs.CHAR_CTRL, 0))
        self.assertIsNone(self.keyboard())


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
