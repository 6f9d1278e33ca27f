"""The demo that scripts/run shows: the simulator program with --demo against the main program, played to
its end (the whole start-up sent, the pendant's transfer folder listed). The start-up ends with the user
level read and one ready request, and the pendant still runs and answers at the end: its mode switch
reaches the controller, which prints it. Then the operator closes the pendant and the controller sees it
leave. And as an operator uses it: Esc on the key sheet resets the start-up's alarm, which held the keys on
the message line; the job question answered, UTILITY > LADDER EDITOR on the pull-down bar has the
controller start the ladder editor in a slot, which the pendant starts."""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from winrun import Wine, wait_until  # noqa: E402

WINE = Wine.from_args()
SIMULATOR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "simulator")
NAME = "DEMO"
MODE_PLAY_BUTTON = 1129
CLOSE_QUESTION = "Confirmation of communication terminated"
# The key sheet (its client size) and its ESC key's centre in the sheet's picture (570 x 785 pixels).
SHEET_CLIENT, SHEET_PICTURE, SHEET_ESC = (380, 523), (570, 785), (422, 142)
DISCARD = 2109  # the job question's DISCARD button


class DemoTest(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.mkdtemp(dir=WINE.build, prefix="e2e-demo-")
        self.log_path = os.path.join(self.work, "simulator.log")
        self.log_file = open(self.log_path, "w")
        self.simulator = subprocess.Popen([sys.executable, "-u", SIMULATOR, "--demo"], stdin=subprocess.DEVNULL,
                                          stdout=self.log_file, stderr=subprocess.STDOUT)

    def tearDown(self):
        WINE.stop_all()
        if self.simulator.poll() is None:
            self.simulator.kill()
            self.simulator.wait()
        self.log_file.close()
        shutil.rmtree(self.work, ignore_errors=True)

    def log(self):
        with open(self.log_path) as f:
            return f.read()

    def wait_log(self, pattern, timeout):
        return bool(wait_until(lambda: re.search(pattern, self.log(), re.M), timeout, 0.1))

    def test_demo_plays_to_its_end_against_the_pendant(self):
        proc = WINE.start(WINE.bin("VpxMain.exe"), "/D", "127.0.0.2", "/S", "127.0.0.1", "/N" + NAME)
        # A bound for failure only: on a loaded machine the main dialog has been seen to take over 30 s.
        window = WINE.wait_window(r".*" + NAME, timeout=90)
        self.assertIsNotNone(window, "the main dialog did not appear")
        self.assertTrue(self.wait_log(r"REQ_PENDANT_READY", 30), self.log())
        # Everything the demo plays has gone out, and the file-transfer client has had its answer.
        self.assertTrue(self.wait_log(r"start-up sent$", 30), self.log())
        self.assertTrue(self.wait_log(r"file transfer: \d+ files", 30), self.log())

        # Still answering at the end: the strip's mode switch reaches the controller.
        WINE.probe("command", window["hwnd"], MODE_PLAY_BUTTON)
        self.assertTrue(self.wait_log(r"switches: mode play", 5), self.log())
        self.assertIsNone(proc.poll(), "the pendant ended")
        self.assertIsNotNone(WINE.info(window["hwnd"]), "the main dialog is gone")

        log = self.log()
        self.assertRegex(log, r"REQ_USER_LEVEL")
        self.assertEqual(len(re.findall(r"REQ_PENDANT_READY", log)), 1, log)
        self.assertNotRegex(log, r"not echoed|did not come up|has left", log)

        # Closed by the operator: the controller grants the disconnection and sees the pendant leave.
        WINE.probe("close", window["hwnd"])
        question = WINE.wait_window(CLOSE_QUESTION, timeout=10)
        self.assertIsNotNone(question, "no close question")
        WINE.probe("command", question["hwnd"], 1)
        self.assertIsNotNone(WINE.wait_exit(proc, 20), "the pendant did not end")
        self.assertTrue(self.wait_log(r"the pendant has left", 10), self.log())

        # The program ends cleanly on SIGTERM, as scripts/run ends it.
        self.simulator.send_signal(signal.SIGTERM)
        self.assertEqual(self.simulator.wait(10), 0)

    def visible_child(self, window, predicate):
        return next((c for c in WINE.children(window["hwnd"]) if c["visible"] and predicate(c)), None)

    def test_the_operator_opens_the_ladder_editor_from_the_bar(self):
        WINE.start(WINE.bin("VpxMain.exe"), "/D", "127.0.0.2", "/S", "127.0.0.1", "/N" + NAME)
        window = WINE.wait_window(r".*" + NAME, timeout=90)
        self.assertIsNotNone(window, "the main dialog did not appear")
        self.assertTrue(self.wait_log(r"start-up sent$", 60), self.log())

        # Esc on the key sheet: the controller resets the alarm and lists the messages without it.
        sheet = wait_until(lambda: next((w for w in WINE.windows() if w["visible"] and w["owner"] == window["hwnd"]
                                         and w["client"][2] - w["client"][0] == SHEET_CLIENT[0]), None), 10)
        self.assertIsNotNone(sheet, "no key sheet")
        x, y = (p * c // s for p, c, s in zip(SHEET_ESC, SHEET_CLIENT, SHEET_PICTURE))
        WINE.probe("post", sheet["hwnd"], 0x201, 1, x | (y << 16))
        self.assertTrue(self.wait_log(r"keys: 0008", 10), self.log())
        WINE.probe("post", sheet["hwnd"], 0x202, 0, x | (y << 16))
        self.assertTrue(self.wait_log(r"sent alarm reset: messages$", 10), self.log())

        # The job question answered, then UTILITY > LADDER EDITOR.
        discard = wait_until(lambda: self.visible_child(window, lambda c: c["id"] == DISCARD), 10)
        self.assertIsNotNone(discard, "no job question")
        WINE.probe("click", discard["hwnd"], 5, 5)
        self.assertTrue(self.wait_log(r"sent user dialog answered$", 10), self.log())
        utility = self.visible_child(window, lambda c: c["text"] == "UTILITY" and c["class"] == "Button")
        self.assertIsNotNone(utility, "no UTILITY on the bar")
        WINE.probe("click", utility["hwnd"], 5, 5)
        self.assertTrue(self.wait_log(r"sent pull-down 4$", 10), self.log())
        drop = wait_until(lambda: self.visible_child(window, lambda c: c["text"] == "PullDownMenu SubMenu"), 10)
        self.assertIsNotNone(drop, "the drop-down did not open")
        item = wait_until(lambda: next((c for c in WINE.children(drop["hwnd"])
                                        if c["visible"] and c["text"] == "LADDER EDITOR"), None), 10)
        self.assertIsNotNone(item, "no LADDER EDITOR in the drop-down")
        WINE.probe("click", item["hwnd"], 5, 5)
        # The controller has the pendant start the editor in its slot, which the pendant reports.
        self.assertTrue(self.wait_log(r"sent ladder editor: active$", 10), self.log())
        self.assertTrue(self.wait_log(r"REQ_PROGRAM_STATE sub 0 data 01", 30), self.log())


if __name__ == "__main__":
    unittest.main(verbosity=2)
