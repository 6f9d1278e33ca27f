"""Registered words against the controller simulator: the word list reaches the pendant before any
keyboard is open and is taken, and lists that break their bounds (too many words, text past 384 bytes,
words past 12 bytes, empty lines, a count above the lines) are taken too, with the pendant answering on."""

import os
import shutil
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from simulator import Controller, regwords, screen  # noqa: E402
from simulator.request import RequestPeer  # noqa: E402
from winrun import Wine  # noqa: E402

WINE = Wine.from_args()
NAME = "WORDS"


class RegisteredWordsTest(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.mkdtemp(dir=WINE.build, prefix="e2e-words-")
        self.ctl = Controller().start()
        self.peer = RequestPeer().start()
        self.peer.params[(147, 139)] = 1

    def tearDown(self):
        WINE.stop_all()
        self.peer.stop()
        self.ctl.stop()
        shutil.rmtree(self.work, ignore_errors=True)

    def test_lists_in_and_out_of_bounds_are_taken(self):
        exe = WINE.tool("support/layout-fakes/VpxMainFakeAreas.exe")
        proc = WINE.start(exe, "/D", "127.0.0.2", "/S", "127.0.0.1", "/M", "1", "/N" + NAME)
        self.assertIsNotNone(WINE.wait_window(r".*" + NAME, timeout=30), "the main dialog did not appear")
        self.assertIsNotNone(self.ctl.keys.wait(lambda p: True, timeout=30), "no key packet")
        self.ctl.command.resend_interval = 0.05
        self.ctl.bring_up(watch_ms=3000)
        self.assertTrue(screen.start_up(self.ctl.command))
        lists = {
            "three words": regwords.word_list(["WELD", "HOME", "かが"]),
            "forty words": regwords.word_list(["W%02d" % i for i in range(40)], count=255),
            "text past 384 bytes": regwords.word_list(["ABCDEFGHIJKLMN"] * 32),
            "long words and an empty line": regwords.word_list(["A" * 30, "", "B" * 13]),
            "count above the lines": regwords.word_list(["ONE"], count=32),
            "a refusal": regwords.word_list([], result=1),
        }
        for what, record in lists.items():
            self.assertTrue(self.ctl.command.send(record), what + ": not echoed")
        time.sleep(0.5)
        # Still there and answering.
        self.assertTrue(self.ctl.command.send(screen.main_menu_lock(0)), "the pendant stopped answering")
        self.assertIsNone(proc.poll(), "the pendant ended")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
