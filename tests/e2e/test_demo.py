"""The demo that scripts/run shows: the simulator program with --demo against the main program, played to
its end (the whole start-up sent, the pendant's transfer folder listed). The start-up ends with the user
level read and one ready request, and the pendant still runs and answers at the end: its mode switch
reaches the controller, which prints it. Then the operator closes the pendant and the controller sees it
leave."""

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


if __name__ == "__main__":
    unittest.main(verbosity=2)
