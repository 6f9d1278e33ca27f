"""The software keyboard against the controller simulator: a text request without an edit attribute opens
the keyboard over the main-menu area; clicks on the drawn keys type, Enter sends REQ_INPUT_TEXT with the
text, a second Esc on an empty field sends the cancel; a refusal keeps the keyboard with its text
selected and the end record closes it. The Japanese group voices か into が and sends it in code page 932.
The registered words through the keyboard: Register, a duplicate, Delete, Delete all, refusals and a full
list, with the simulator keeping the controller's list."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from codes import REQUESTS, read_texts  # noqa: E402
from pendant_case import WINE, PendantCase  # noqa: E402
from simulator import inputs, regwords, screen  # noqa: E402

INPUT_TEXT, PAGE_END = REQUESTS["REQ_INPUT_TEXT"], REQUESTS["REQ_KEYBOARD_PAGE_END"]
EM_GETSEL, WM_GETTEXTLENGTH = 0xB0, 0x0E
RESULT_FIELD, CONVERSION_FIELD = 2118, 2119
# The "Register" button (a child of the keyboard dialog), the words panel's children of the keyboard window,
# the question box's lines and buttons.
REGISTER_BUTTON, WORD_GRID, WORD_COMMANDS = 102, 103, 104
ALERT_LINES, YES, NO = (2113, 2114), 2109, 2110
TEXTS = read_texts("VpxMain/res/Input.rc")
ASK_DELETE, ASK_DELETE_ALL, DELETE_ALL_FAILED, REGISTERED, REGISTER_FAILED, LIST_FULL, DUPLICATE, TOO_LONG, \
    ASK_REGISTER = 2017, 2019, 2020, 2021, 2022, 2023, 2026, 2027, 2028
VK_SPACE, VK_LEFT, PAGE_KEY = 0x20, 0x25, 0x9A


class KeyboardTest(PendantCase):
    NAME = "KEYBOARD"
    WORK_PREFIX = "e2e-keyboard-"

    def setUp(self):
        super().setUp()
        self.keyboard_open = False

    def open_screen(self, language=1):
        self.start_pendant(start_screen=True, language=language)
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

    def open_keyboard(self, request):
        """Sends a text request; (dialog, result field, keyboard window) once the keyboard shows. The keyboard
        runs its own message loop inside the request's handler: the request stays unhandled until the
        keyboard closes, and settle() leaves it out meanwhile."""
        self.assertTrue(self.ctl.command.send(request))
        found = self.wait_for(self.keyboard)
        self.assertIsNotNone(found, "no keyboard")
        self.keyboard_open = True
        self.settle()
        return found

    def close_keyboard(self):
        """The end record: the keyboard closes and its text request's handler returns."""
        self.send(inputs.input_end(inputs.CHAR_CTRL, 0))
        self.keyboard_open = False
        self.assertTrue(self.wait_for(lambda: self.keyboard() is None), "the keyboard stayed")
        self.settle()

    def settle(self, timeout=10, running=0):
        # The open keyboard's request is still being handled: its dialog runs inside the handler.
        return super().settle(timeout, running + (1 if self.keyboard_open else 0))

    def text_is(self, window, text):
        return self.wait_for(lambda: self.text_of(window) == text)

    def conversion_field(self, dialog):
        return [c for c in WINE.children(dialog["hwnd"]) if c["id"] == CONVERSION_FIELD][0]

    def text_of(self, window):
        return WINE.info(window["hwnd"])["text"]

    def send_to(self, hwnd, message, wparam=0, lparam=0):
        return WINE.probe("send", hwnd, message, wparam, lparam)[0]["result"]

    def test_english_keyboard(self):
        self.open_screen()
        dialog, field, pad = self.open_keyboard(inputs.text_request(attribute=0x800, max_length=20))
        # Over the main-menu area: at the main menu's panel, 640 wide and as high as the panel.
        [menu] = [c for c in WINE.children(self.window["hwnd"]) if c["text"] == "MainMenu"]
        self.assertEqual(dialog["rect"][:2], menu["rect"][:2])
        self.assertEqual(dialog["rect"][2] - dialog["rect"][0], 640)
        self.assertEqual(dialog["rect"][3] - dialog["rect"][1], menu["rect"][3] - menu["rect"][1])
        self.assertEqual((pad["rect"][2] - pad["rect"][0], pad["rect"][3] - pad["rect"][1]), (613, 197))

        # The English group starts from the text under the screen's caret (the scripted screen's "1.00").
        self.assertEqual(WINE.info(field["hwnd"])["text"], "1.00")

        # Q and W of the second row (x from 12 in steps of 53) join it, then Enter.
        for x in (38, 91):
            WINE.probe("click", pad["hwnd"], x, 70)
        self.assertTrue(self.text_is(field, "1.00QW"), self.text_of(field))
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
        self.assertTrue(self.wait_for(lambda: self.send_to(field["hwnd"], WM_GETTEXTLENGTH) == 0), "not emptied")
        WINE.probe("key", field["hwnd"], 0x1B)
        texts = self.wait_requests(INPUT_TEXT, 2)
        self.assertEqual(len(texts), 2)
        self.assertEqual(inputs.decode_input_text(bytes(texts[1].payload)), (b"", 1))
        self.close_keyboard()

    def alert(self, timeout=10):
        """(window, its text) of the open question box, or None."""
        def find():
            # The pendant's visible dialogs other than the main one (a probe of each window's children costs a
            # Wine process: the other programs' windows are left out).
            for w in WINE.windows():
                if w["visible"] and w["pid"] == self.window["pid"] and w["class"] == "#32770" and \
                        w["hwnd"] != self.window["hwnd"]:
                    lines = [c["text"] for c in WINE.children(w["hwnd"]) if c["id"] in ALERT_LINES]
                    if lines:
                        return w, " ".join(lines)
            return None
        return self.wait_for(find, timeout)

    def answer(self, expected_ids, button=YES):
        """Checks that the question box shows the texts of expected_ids and answers it."""
        found = self.alert()
        self.assertIsNotNone(found, "no question box for %s" % (expected_ids,))
        box, text = found
        for i in expected_ids:
            self.assertIn(TEXTS[i], text)
        WINE.probe("command", box["hwnd"], button)
        self.assertTrue(self.wait_for(lambda: WINE.info(box["hwnd"]) is None), "the question box stayed")
        return text

    def test_registered_words_through_the_keyboard(self):
        keeper = regwords.WordKeeper(["WELD", "HOME", "PICK"])
        add, delete, clear = (REQUESTS[n] for n in ("REQ_REGWORD_ADD", "REQ_REGWORD_DELETE", "REQ_REGWORD_CLEAR"))

        def keep(code, count):
            """Waits for the count-th request of code, sends the controller's new list and waits until the
            pendant has taken it up. Its handler shows the outcome's message box and runs that box's loop,
            so the list stays unhandled until the box is answered: the wait is for its start."""
            found = self.wait_requests(code, count)
            self.assertEqual(len(found), count, "request %d" % code)
            lists = len(self.log.commands(regwords.WORD_LIST))
            self.assertTrue(self.ctl.command.send(keeper.apply(code, bytes(found[-1].payload))))
            self.assertTrue(self.wait_for(lambda: len(self.log.commands(regwords.WORD_LIST)) > lists),
                            "the pendant did not take up the new list")
            return found[-1]

        self.open_screen()
        self.send(keeper.record())
        dialog, field, pad = self.open_keyboard(
            inputs.text_request(attribute=0x800, max_length=20, text="ABCDEFGHIJ", input_mode=1))

        def words_part(part_id):
            """The words page's grid or command column among the keyboard's windows (made when the page
            first shows), or None."""
            return next((c for c in WINE.children(pad["hwnd"]) if c["id"] == part_id), None)

        # "Register" stands beside the result field on the dialog, shown on the letters page too, clear of the
        # keys.
        [register] = [c for c in WINE.children(dialog["hwnd"])
                      if c["id"] == REGISTER_BUTTON and c["parent"] == dialog["hwnd"]]
        self.assertTrue(register["visible"], "the Register button is hidden")
        self.assertGreaterEqual(register["rect"][0], field["rect"][2], "not beside the result field")
        self.assertLess(register["rect"][1], field["rect"][3], "not beside the result field")
        self.assertLessEqual(register["rect"][3], pad["rect"][1], "the Register button lies over the keys")

        def click_register():
            """A real click at the button's place on the screen, as an operator makes it."""
            WINE.probe("input-click", register["hwnd"], 45, 17)

        # Ten letters on the letters page: the 8-byte question, then the request and the success message.
        click_register()
        self.assertIn('"ABCDEFGH"', self.answer([TOO_LONG, ASK_REGISTER]))
        self.assertEqual(bytes(keep(add, 1).payload), b"ABCDEFGH\0\0\0\0")
        self.answer([REGISTERED])
        # The same word again: the question, then "already registered" and nothing sent.
        click_register()
        self.answer([TOO_LONG])
        self.answer([DUPLICATE])
        self.drain()
        self.assertEqual(len(self.requests(add)), 1)

        # The last page shows the words; Space types the word under the cursor (the new one) at the caret.
        grid = words_part(WORD_GRID)
        self.assertFalse(grid and grid["visible"], "the word grid shows on the letters page")
        for _ in range(2):
            WINE.probe("key", field["hwnd"], PAGE_KEY)
        self.assertTrue(self.wait_for(lambda: (words_part(WORD_GRID) or {}).get("visible")),
                        "the words page did not show")
        commands = words_part(WORD_COMMANDS)
        WINE.probe("key", field["hwnd"], VK_SPACE)
        self.assertTrue(self.text_is(field, "ABCDEFGHIJABCDEFGH"), self.text_of(field))

        # Delete the third word (the cursor moved left): its index goes out, the new list comes back.
        WINE.probe("key", field["hwnd"], VK_LEFT)  # handled before the click posted after it
        row_y = lambda row: 2 + 40 * row + 20  # noqa: E731 (command rows of 40 pixels from y 2)
        WINE.probe("click", commands["hwnd"], 90, row_y(3))
        self.answer([ASK_DELETE])
        self.assertEqual(bytes(keep(delete, 1).payload), bytes([2, 0, 0, 0]))
        self.assertEqual(keeper.words, [b"WELD", b"HOME", b"ABCDEFGH"])

        # The controller refuses: the failure message of the request that was waiting.
        keeper.result = 1
        WINE.probe("click", commands["hwnd"], 90, row_y(4))
        self.answer([ASK_DELETE_ALL])
        keep(clear, 1)
        self.answer([DELETE_ALL_FAILED])
        keeper.result = 0
        WINE.probe("click", commands["hwnd"], 90, row_y(4))
        self.answer([ASK_DELETE_ALL])
        keep(clear, 2)
        self.assertEqual(keeper.words, [])
        keeper.result = 1
        click_register()
        self.answer([TOO_LONG])
        keep(add, 2)
        self.answer([REGISTER_FAILED])
        keeper.result = 0

        # A full list: registering says so and sends nothing.
        self.send(regwords.word_list(["W%02d" % i for i in range(32)]))
        click_register()
        self.answer([LIST_FULL])
        self.drain()
        self.assertEqual(len(self.requests(add)), 2)
        self.close_keyboard()

    def test_japanese_voiced_kana(self):
        self.open_screen(language=0)
        # The Japanese group starts empty even with a caret text on the screen.
        dialog, field, pad = self.open_keyboard(inputs.text_request(attribute=0x1000, max_length=20))
        conversion = self.conversion_field(dialog)
        self.assertEqual((pad["rect"][2] - pad["rect"][0], pad["rect"][3] - pad["rect"][1]), (613, 246))
        self.assertEqual(self.text_of(field), "")

        # か (first row, second key of 54 pixels), then the voiced mark (fourth row, tenth key).
        for x, y in ((81, 25), (513, 171)):
            WINE.probe("click", pad["hwnd"], x, y)
        self.assertTrue(self.text_is(conversion, "が"), self.text_of(conversion))
        self.assertEqual(self.text_of(field), "")

        # Enter moves it to the result field, a second Enter sends it in the controller's code page.
        WINE.probe("key", conversion["hwnd"], 0x0D)
        self.assertTrue(self.text_is(field, "が"), self.text_of(field))
        self.assertEqual(self.text_of(conversion), "")
        self.drain()
        self.assertEqual(self.requests(INPUT_TEXT), [])
        WINE.probe("key", field["hwnd"], 0x0D)
        [text] = self.wait_requests(INPUT_TEXT, 1)
        self.assertEqual(bytes(text.payload[4:136]), b"\x82\xaa".ljust(132, b"\0"))
        self.assertEqual(inputs.decode_input_text(bytes(text.payload)), (b"\x82\xaa", 0))
        self.close_keyboard()

    def test_paging_past_the_last_page_is_reported(self):
        self.open_screen()
        _, field, _ = self.open_keyboard(
            inputs.text_request(attribute=0x800, max_length=20, start_page=1, page_end=1))
        # Two pages without registered words: the second press goes past the last one and does not wrap.
        WINE.probe("key", field["hwnd"], 0x9A)
        self.drain()
        self.assertEqual(self.requests(PAGE_END), [])
        WINE.probe("key", field["hwnd"], 0x9A)
        [end] = self.wait_requests(PAGE_END, 1)
        self.assertEqual(bytes(end.payload[:4]), bytes([1, 0, 0, 0]))
        self.assertEqual(inputs.decode_page_end(bytes(end.payload)), 1)
        # Shift with the page key goes back: to page 1, then past it, again without a wrap.
        WINE.probe("shift-key", field["hwnd"], 0x9A)
        self.drain()
        self.assertEqual(len(self.requests(PAGE_END)), 1)
        WINE.probe("shift-key", field["hwnd"], 0x9A)
        [_, back] = self.wait_requests(PAGE_END, 2)
        self.assertEqual(bytes(back.payload[:4]), bytes([0, 0, 0, 0]))
        self.close_keyboard()


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
