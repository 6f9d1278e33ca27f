"""Registered words against the controller simulator: the word list reaches the pendant before any
keyboard is open and is taken, and lists that break their bounds (too many words, text past 384 bytes,
words past 12 bytes, empty lines, a count above the lines) are taken too, with the pendant answering on."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from pendant_case import PendantCase  # noqa: E402
from simulator import regwords, screen  # noqa: E402


class RegisteredWordsTest(PendantCase):
    NAME = "WORDS"
    WORK_PREFIX = "e2e-words-"
    CLEAR_PROFILE = False

    def test_lists_in_and_out_of_bounds_are_taken(self):
        self.start_pendant(start_screen=True)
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
        # Every list handled, and the pendant still there and answering.
        self.settle()
        self.send(screen.main_menu_lock(0))
        self.assertIsNone(self.proc.poll(), "the pendant ended")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
