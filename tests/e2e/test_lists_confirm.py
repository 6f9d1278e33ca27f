"""Selection lists and the confirmation dialog against the controller simulator: a list request opens the
list over the caret field with the first item selected when the initial index is out of range; Down and
Enter send REQ_INPUT_SELECT with the index, Esc answer code 1; the end record closes it, through both
list codes. A confirmation with captions on buttons 1 and 3 focuses button 3 for focus choice 2, and its
Enter sends REQ_INPUT_CONFIRM with code 3, once; the end record closes it; focus choice 0 answers 0
through button 1. The general area's
instruction-list menu, job-stack list and tag list: the menu's keys send requests 15, 16 and 17, a tag's
Enter REQ_TAG_LIST_SELECT with its value and gives the focus back to the menu, the job-stack list's Enter
nothing; a new pull-down bar size moves the shown menu under the bar; the end records close them.
The job input buffer: two job lines show a strip at the bottom of the main pane under the sub window, a
numeric request of a job screen edits its caret field, and a drawing without job lines hides it."""

import os
import struct
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from codes import REQUESTS  # noqa: E402
from pendant_case import WINE, PendantCase  # noqa: E402
from simulator import inputs, screen  # noqa: E402

INPUT_SELECT, INPUT_CONFIRM = REQUESTS["REQ_INPUT_SELECT"], REQUESTS["REQ_INPUT_CONFIRM"]
LB_GETCURSEL, LB_GETCOUNT = 0x188, 0x18B
WM_GETTEXTLENGTH = 0x0E
VK_RETURN, VK_ESCAPE, VK_SPACE, VK_UP, VK_DOWN = 0x0D, 0x1B, 0x20, 0x26, 0x28
INST_ITEM, INST_ENTERED, INST_FOCUSED = (REQUESTS[n] for n in ("REQ_INSTLIST_ITEM", "REQ_CODE_16", "REQ_CODE_17"))
TAG_SELECT = REQUESTS["REQ_TAG_LIST_SELECT"]


class ListsConfirmTest(PendantCase):
    NAME = "LISTS"
    WORK_PREFIX = "e2e-lists-"
    CLEAR_PROFILE = False

    def send_to(self, hwnd, message, wparam=0, lparam=0):
        return WINE.probe("send", hwnd, message, wparam, lparam)[0]["result"]

    def key(self, hwnd, vk):
        WINE.probe("key", hwnd, vk)

    def confirm_buttons(self):
        return {c["id"]: c for c in self.visible("button") if c["id"] in (2109, 2110, 2111)}

    def test_lists_and_confirmation(self):
        self.start_pendant(start_screen=True)
        self.send(screen.winarea_create(0))
        self.send(*screen.scripted_screen(0, 0))
        self.send(screen.winarea_update([(0, 0x0F, 0, 1)]))

        answers = 0
        for code in (inputs.SDIALOG, inputs.EDIALOG):
            items = ["ITEM %d" % i for i in range(5)]
            # The list opens while the request is handled, so it is there once send() returns.
            self.send(inputs.select_request(items, selected=5, code=code))
            [box] = self.visible("listbox")
            self.assertEqual(self.send_to(box["hwnd"], LB_GETCOUNT), 5)
            self.assertEqual(self.send_to(box["hwnd"], LB_GETCURSEL), 0, "index 5 of 5 selects the first")
            self.key(box["hwnd"], VK_DOWN)
            self.key(box["hwnd"], VK_RETURN)
            answers += 1
            selects = self.wait_requests(INPUT_SELECT, answers)
            self.assertEqual(len(selects), answers, "code %#x" % code)
            self.assertEqual(bytes(selects[-1].payload)[:8], struct.pack("<IHH", 0, 1, 0))
            self.key(box["hwnd"], VK_ESCAPE)
            answers += 1
            selects = self.wait_requests(INPUT_SELECT, answers)
            self.assertEqual(bytes(selects[-1].payload)[:8], struct.pack("<IHH", 0, 1, 1))
            self.send(inputs.input_end(code, 0))
            self.assertEqual(self.visible("listbox"), [])

        self.send(inputs.confirm_request(["CONTINUE?"], ["YES", "", "NO"], focus=2))
        buttons = self.confirm_buttons()
        self.assertEqual(sorted(buttons), [2109, 2111])
        self.assertEqual((buttons[2109]["text"], buttons[2111]["text"]), ("YES", "NO"))
        self.key(buttons[2111]["hwnd"], VK_RETURN)
        [answer] = self.wait_requests(INPUT_CONFIRM, 1)
        self.assertEqual(bytes(answer.payload)[:6], struct.pack("<IH", 0, 3))
        self.send(inputs.input_end(inputs.CDIALOG, 0))
        self.assertEqual(self.confirm_buttons(), {})

        # Focus choice 0 focuses button 1, whose Enter answers 0. That answer travels the same posts as the
        # first one did, so a second answer of the first Enter would have reached the controller before it:
        # the first Enter answered once.
        self.send(inputs.confirm_request(["AGAIN?"], ["YES", "", "NO"], focus=0))
        self.key(self.confirm_buttons()[2109]["hwnd"], VK_RETURN)
        answers = self.wait_requests(INPUT_CONFIRM, 2)
        self.assertEqual([bytes(a.payload)[:6] for a in answers], [struct.pack("<IH", 0, c) for c in (3, 0)])
        self.send(inputs.input_end(inputs.CDIALOG, 0))
        self.assertEqual(self.confirm_buttons(), {})


class InstructionListsTest(PendantCase):
    NAME = "INSTLISTS"
    WORK_PREFIX = "e2e-instlists-"

    def children(self):
        return WINE.children(self.window["hwnd"])

    def shown(self, text):
        return [c for c in self.children() if c["text"] == text and c["visible"]]

    def listboxes(self):
        return [c for c in self.children() if c["class"].lower() == "listbox" and c["visible"]]

    def button(self, panel, index):
        return [c for c in WINE.children(panel["hwnd"]) if c["class"] == "Button" and c["visible"]][index]

    def key(self, window, vk):
        WINE.probe("key", window["hwnd"], vk)

    def listboxes_gone(self):
        return self.wait_for(lambda: self.listboxes() == [])

    def send_to(self, window, message, wparam=0, lparam=0):
        return WINE.probe("send", window["hwnd"], message, wparam, lparam)[0]["result"]

    def focus(self):
        """The window that has the keyboard focus in the pendant's user-interface thread (0 when none)."""
        found = WINE.probe("focus", self.window["hwnd"])
        return found[0]["focus"] if found else None

    def items(self, code, count):
        return [inputs.decode_inst_item(bytes(r.payload)) for r in self.wait_requests(code, count)]

    def test_instruction_menu_job_stack_and_tags(self):
        self.start_pendant(start_screen=True)
        self.send(screen.winarea_create(0))
        self.send(*screen.scripted_screen(0, 0))
        self.send(screen.winarea_update([(0, 0x0F, 0, 1)]))

        self.send(*inputs.inst_menu_request([]))
        self.assertEqual(self.shown("InstList"), [], "a first top id 0xFFFF is refused")

        top = [("MOVE", 1, 0), ("TIMER", 2, 0), ("CALL", 3, 0)]
        self.send(*inputs.inst_menu_request(top, [("MOVJ", 11, 1), ("MOVL", 12, 1), ("WAIT", 31, 3)]))
        [menu] = self.shown("InstList")
        layout = WINE.info(menu["parent"])
        self.assertEqual(menu["rect"][1] - layout["client"][1], 42)
        self.assertEqual(self.items(INST_FOCUSED, 1), [(1, 0xFFFF)], "shown engaged on its first item")

        self.key(self.button(menu, 0), VK_DOWN)
        self.assertEqual(self.items(INST_FOCUSED, 2)[-1], (2, 0xFFFF))
        self.key(self.button(menu, 1), VK_SPACE)
        self.assertEqual(self.items(INST_ITEM, 1), [(2, 0xFFFF)])
        self.key(self.button(menu, 1), VK_RETURN)
        self.assertEqual(self.items(INST_ENTERED, 1), [(2, 0xFFFF)])
        self.key(self.button(menu, 1), VK_UP)
        self.key(self.button(menu, 0), VK_SPACE)
        self.assertEqual(self.items(INST_FOCUSED, 4)[-1], (1, 11))
        [sub] = self.wait_for(lambda: self.shown("InstList SubMenu"))

        self.key(self.button(sub, 0), VK_RETURN)
        self.assertEqual(self.items(INST_ENTERED, 2)[-1], (1, 11))

        # Tags: a count past the record shows the whole items inside; the list opens left of the sub-menu.
        tags = [("T1", 101), ("T2", 102), ("T3", 103)]
        self.send(inputs.tag_list_request(tags, count=5))
        [tag_list] = self.listboxes()
        self.assertEqual(self.send_to(tag_list, LB_GETCOUNT), 3)
        self.assertEqual(self.send_to(tag_list, LB_GETCURSEL), 0)
        self.assertLessEqual(tag_list["rect"][2], sub["rect"][0])
        self.key(tag_list, VK_RETURN)
        [chosen] = self.wait_requests(TAG_SELECT, 1)
        self.assertEqual(inputs.decode_tag_select(bytes(chosen.payload)), 101)
        self.assertTrue(self.listboxes_gone(), "the tag list stayed after its Enter")
        # The list hid after the choice, and the focus it lost went back to the instruction-list menu: its
        # current item holds the keyboard, and the menu takes the next keys.
        menu_items = [c["hwnd"] for c in WINE.children(menu["hwnd"]) if c["class"] == "Button"]
        self.assertTrue(self.wait_for(lambda: self.focus() in menu_items),
                        "the focus is on %s, not on the menu" % self.focus())
        self.key(self.button(menu, 0), VK_SPACE)
        [sub] = self.wait_for(lambda: self.shown("InstList SubMenu"))
        self.send(inputs.tag_list_request(tags))
        self.key(self.listboxes()[0], VK_ESCAPE)
        self.assertTrue(self.listboxes_gone(), "the tag list stayed after its Esc")

        self.key(self.button(sub, 0), VK_SPACE)
        self.assertEqual(self.items(INST_ITEM, 2)[-1], (1, 11))
        self.send(inputs.tag_list_request([]))
        self.assertEqual(self.listboxes(), [], "a count of 0 opens nothing")
        # The bar's button size changes while the menu is up: the menu moves to 4 pixels under the new bar.
        for code, bar in ((1, 32), (2, 56), (0, 43)):
            self.send(screen.pendant_style(pulldown_size=code))
            [menu] = self.shown("InstList")
            self.assertEqual(menu["rect"][1] - layout["client"][1], bar + 4, "pull-down size code %d" % code)
        self.send(inputs.input_end(inputs.INST_DIALOG, 0))
        self.assertEqual(self.shown("InstList"), [])

        # The job stack: empty lines are dropped; its Enter answers nothing.
        self.send(inputs.job_stack_request("A\r\n\r\nB", 3))
        [stack] = self.listboxes()
        self.assertEqual(self.send_to(stack, LB_GETCOUNT), 2)
        self.key(stack, VK_RETURN)
        self.drain()
        self.assertEqual(self.requests(INPUT_SELECT), [])
        self.assertEqual(len(self.requests(TAG_SELECT)), 1, "the tag list's Esc sent a choice")
        self.send(inputs.input_end(inputs.JOB_STACK, 0))
        self.assertEqual(self.listboxes(), [])


class JobInputBufferTest(PendantCase):
    NAME = "JOBBUFF"
    WORK_PREFIX = "e2e-jobbuff-"

    def child(self, text):
        found = [c for c in WINE.children(self.window["hwnd"]) if c["text"] == text]
        return found[0] if found else None

    def edits(self):
        return [c for c in WINE.children(self.window["hwnd"]) if c["class"].lower() == "edit" and c["visible"]]

    def draw_job(self, lines):
        self.send(screen.winarea_draw_planes(0, 0, screen.KIND_JOB, {screen.KIND_JOB: (0, 0, lines)}))
        self.send(screen.winarea_update([(0, screen.KIND_JOB, 0, 1)]))

    def test_job_lines_and_their_field(self):
        self.start_pendant(start_screen=True)
        self.send(screen.winarea_create(0))
        self.send(*screen.scripted_screen(0, 0))
        self.send(*screen.job_lines(0, ["  0008 MOVJ VJ=50.00", "  0009 END"], caret=(15, 0, 5)))
        self.draw_job(2)
        self.send(screen.winarea_update([(0, 0x0F, 0, 1)]))

        job, sub, main = (self.child(t) for t in ("InputBuffer Window", "Sub Window", "Multi Window"))
        self.assertTrue(job and job["visible"], "no job input buffer")
        # Two lines of the slot's pitch and 6 pixels of bevel; the sub window's two lines take 16.
        height = job["rect"][3] - job["rect"][1]
        self.assertEqual(height, sub["rect"][3] - sub["rect"][1] - 10)
        self.assertEqual((job["rect"][0], job["rect"][2], job["rect"][3]),
                         (main["rect"][0], main["rect"][2], main["rect"][3]))
        self.assertEqual(sub["rect"][3], job["rect"][1], "the sub window stands on the buffer")

        # A job screen's numeric request edits the buffer's caret field.
        self.send(inputs.numeric_request(data_type=6, scale=1, max_chars=5, screen_code=229, option=1))
        [edit] = self.edits()
        left, top, right, bottom = edit["rect"]
        self.assertTrue(job["rect"][1] <= (top + bottom) // 2 <= job["rect"][3], "the edit is not on the buffer")
        self.assertEqual(WINE.probe("send", edit["hwnd"], WM_GETTEXTLENGTH, 0, 0)[0]["result"], len("50.00"))
        self.send(inputs.input_end(inputs.VALUE_CTRL, 0))
        self.assertEqual(self.edits(), [])

        # A drawing whose job group has no lines hides the buffer.
        self.draw_job(0)
        self.assertFalse(self.child("InputBuffer Window")["visible"])


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
