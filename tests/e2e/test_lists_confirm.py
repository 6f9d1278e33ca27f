"""Selection lists and the confirmation dialog against the controller simulator: a list request opens the
list over the caret field with the first item selected when the initial index is out of range; Down and
Enter send REQ_INPUT_SELECT with the index, Esc answer code 1; the end record closes it, through both
list codes. A confirmation with captions on buttons 1 and 3 focuses button 3 for focus choice 2, and its
Enter sends REQ_INPUT_CONFIRM with code 3, once; the end record closes it."""

import os
import shutil
import struct
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from codes import REQUESTS  # noqa: E402
from simulator import Controller, inputs, screen  # noqa: E402
from simulator.request import RequestPeer  # noqa: E402
from winrun import Wine  # noqa: E402

WINE = Wine.from_args()
NAME = "LISTS"
INPUT_SELECT, INPUT_CONFIRM = REQUESTS["REQ_INPUT_SELECT"], REQUESTS["REQ_INPUT_CONFIRM"]
LB_GETCURSEL, LB_GETCOUNT = 0x188, 0x18B
VK_RETURN, VK_ESCAPE, VK_DOWN = 0x0D, 0x1B, 0x28


class ListsConfirmTest(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.mkdtemp(dir=WINE.build, prefix="e2e-lists-")
        self.ctl = Controller().start()
        self.peer = RequestPeer().start()
        self.peer.params[(147, 139)] = 1

    def tearDown(self):
        WINE.stop_all()
        self.peer.stop()
        self.ctl.stop()
        shutil.rmtree(self.work, ignore_errors=True)

    def start_pendant(self):
        exe = WINE.tool("support/layout-fakes/VpxMainFakeAreas.exe")
        WINE.start(exe, "/D", "127.0.0.2", "/S", "127.0.0.1", "/M", "1", "/N" + NAME,
                   env={"VPXMAIN_REAL_GENERAL_AREA": "1"})
        self.window = WINE.wait_window(r".*" + NAME, timeout=30)
        self.assertIsNotNone(self.window, "the main dialog did not appear")
        self.assertIsNotNone(self.ctl.keys.wait(lambda p: True, timeout=30), "no key packet")
        self.ctl.command.resend_interval = 0.05
        self.ctl.bring_up(watch_ms=3000)
        self.assertTrue(screen.start_up(self.ctl.command))
        time.sleep(0.5)

    def send(self, *messages):
        for m in messages:
            self.assertTrue(self.ctl.command.send(m))
        time.sleep(0.4)

    def requests(self, code):
        seen, out = set(), []
        for r in self.peer.received(code):
            if r.sequence not in seen:
                seen.add(r.sequence)
                out.append(r)
        return out

    def wait_requests(self, code, count, timeout=5):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline and len(self.requests(code)) < count:
            time.sleep(0.1)
        return self.requests(code)

    def visible(self, cls):
        return [c for c in WINE.children(self.window["hwnd"]) if c["class"].lower() == cls and c["visible"]]

    def send_to(self, hwnd, message, wparam=0, lparam=0):
        return WINE.probe("send", hwnd, message, wparam, lparam)[0]["result"]

    def key(self, hwnd, vk):
        WINE.probe("key", hwnd, vk)
        time.sleep(0.3)

    def test_lists_and_confirmation(self):
        self.start_pendant()
        self.send(screen.winarea_create(0))
        self.send(*screen.scripted_screen(0, 0))
        self.send(screen.winarea_update([(0, 0x0F, 0, 1)]))

        answers = 0
        for code in (inputs.SDIALOG, inputs.EDIALOG):
            items = ["ITEM %d" % i for i in range(5)]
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
        buttons = {c["id"]: c for c in self.visible("button") if c["id"] in (2109, 2110, 2111)}
        self.assertEqual(sorted(buttons), [2109, 2111])
        self.assertEqual((buttons[2109]["text"], buttons[2111]["text"]), ("YES", "NO"))
        self.key(buttons[2111]["hwnd"], VK_RETURN)
        [answer] = self.wait_requests(INPUT_CONFIRM, 1)
        self.assertEqual(bytes(answer.payload)[:6], struct.pack("<IH", 0, 3))
        time.sleep(0.5)
        self.assertEqual(len(self.requests(INPUT_CONFIRM)), 1, "answered once")
        self.send(inputs.input_end(inputs.CDIALOG, 0))
        self.assertEqual([c for c in self.visible("button") if c["id"] == 2111], [])


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
