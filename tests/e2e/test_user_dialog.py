"""The controller-defined dialog of a type-10 input request against the controller simulator: a request
with two text lines and two buttons (and an entry of another kind, which is skipped) shows the dialog over
the active slot's pane with its captions; the operator's choice by keys (Enter on the focused button, Down
to the next one) and by a click sends REQ_INPUT_LIST2 with the button's number, once per press; Esc answers
nothing; an end record with a refusal code keeps the dialog, the end record closes it; a request over an
open dialog replaces its question."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from codes import REQUESTS  # noqa: E402
from pendant_case import WINE, PendantCase  # noqa: E402
from simulator import inputs, screen  # noqa: E402

INPUT_LIST2 = REQUESTS["REQ_INPUT_LIST2"]
VK_RETURN, VK_ESCAPE, VK_DOWN = 0x0D, 0x1B, 0x28
LINES = ("PROGRAM WAS CHANGED.", "SAVE IT NOW?")
CAPTIONS = ("SAVE", "DISCARD")


class UserDialogTest(PendantCase):
    NAME = "USERDLG"
    WORK_PREFIX = "e2e-userdlg-"
    CLEAR_PROFILE = False

    def parts(self):
        """The dialog's shown texts and buttons by text."""
        return {c["text"]: c for c in WINE.children(self.window["hwnd"])
                if c["visible"] and c["text"] in LINES + CAPTIONS}

    def key(self, part, vk):
        WINE.probe("key", part["hwnd"], vk)

    def click(self, part):
        left, top, right, bottom = part["rect"]
        # A real click: it lands on the button only when nothing covers it there.
        WINE.probe("input-click", part["hwnd"], (right - left) // 2, (bottom - top) // 2)

    def answers(self, count):
        return [inputs.decode_input_list2(bytes(r.payload)) for r in self.wait_requests(INPUT_LIST2, count)]

    def test_user_dialog_answers_and_closes(self):
        self.start_pendant(start_screen=True)
        self.send(screen.winarea_create(0))
        self.send(*screen.scripted_screen(0, 0))
        self.send(screen.winarea_update([(0, 0x0F, 0, 1)]))
        [pane] = [c for c in WINE.children(self.window["hwnd"]) if c["text"] == "Multi Window"]

        self.send(inputs.user_dialog_request([(1, 1, 0, LINES[0]), (2, 2, 3, CAPTIONS[0]), (3, 5, 5, "SKIPPED"),
                                              (1, 1, 1, LINES[1]), (2, 12, 3, CAPTIONS[1])]))
        parts = self.parts()
        self.assertEqual(sorted(parts), sorted(LINES + CAPTIONS))
        self.assertEqual([c for c in WINE.children(self.window["hwnd"]) if c["text"] == "SKIPPED"], [])
        [dialog] = {p["parent"] for p in parts.values()}
        box = WINE.info(dialog)["rect"]
        self.assertTrue(box[0] < pane["rect"][2] and pane["rect"][0] < box[2] and
                        box[1] < pane["rect"][3] and pane["rect"][1] < box[3], "the dialog is not over the pane")
        # Lines and buttons keep the controller's order: the second line under the first, the buttons below.
        self.assertLess(parts[LINES[0]]["rect"][1], parts[LINES[1]]["rect"][1])
        self.assertLess(parts[LINES[1]]["rect"][1], parts[CAPTIONS[0]]["rect"][1])
        self.assertLess(parts[CAPTIONS[0]]["rect"][2], parts[CAPTIONS[1]]["rect"][0])

        # Keys: the first button has the focus; Down moves it to the second.
        save, discard = parts[CAPTIONS[0]], parts[CAPTIONS[1]]
        self.key(save, VK_RETURN)
        self.assertEqual(self.answers(1), [1])
        self.key(save, VK_DOWN)
        self.key(discard, VK_RETURN)
        self.assertEqual(self.answers(2), [1, 2])
        # Esc answers nothing: the click after it is the next answer.
        self.key(discard, VK_ESCAPE)
        self.click(save)
        self.assertEqual(self.answers(3), [1, 2, 1])
        # A second click waits for the release of Enter.
        self.click(discard)
        self.key(discard, VK_RETURN)
        self.assertEqual(self.answers(4), [1, 2, 1, 2])
        self.drain()
        self.assertEqual(len(self.requests(INPUT_LIST2)), 4, "the second click answered")

        self.send(inputs.input_end(inputs.USER_DIALOG, 1))
        self.assertEqual(sorted(self.parts()), sorted(LINES + CAPTIONS), "a refused answer closed the dialog")
        self.send(inputs.input_end(inputs.USER_DIALOG, 0))
        self.assertEqual(self.parts(), {})
        self.assertIsNone(WINE.info(dialog), "the dialog's window stayed")

        # A new request opens it again with the buttons answering clicks; a request over an open one replaces
        # the question whole.
        self.send(inputs.user_dialog_request([(1, 1, 0, LINES[0]), (2, 2, 2, CAPTIONS[0])]))
        self.send(inputs.user_dialog_request([(1, 1, 0, LINES[1]), (2, 2, 2, CAPTIONS[1])]))
        self.assertEqual(sorted(self.parts()), sorted((LINES[1], CAPTIONS[1])))
        self.click(self.parts()[CAPTIONS[1]])
        self.assertEqual(self.answers(5)[-1], 1)
        self.send(inputs.input_end(inputs.USER_DIALOG, 0))
        self.assertEqual(self.parts(), {})


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
