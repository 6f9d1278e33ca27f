"""The window probe itself, on which every scenario's look at the screen rests: a window whose thread does
not answer (busy on a loaded machine; here stopped) is still listed with its title, not as a window
without one, and marked as not answering, so that a scenario never takes the kept title for an answer."""

import os
import signal
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from winrun import FakeLauncher, Wine, wait_until  # noqa: E402

WINE = Wine.from_args()
TITLE = "Probe Target"


class WindowProbeTest(unittest.TestCase):
    def tearDown(self):
        WINE.stop_all()

    def test_a_window_that_does_not_answer_keeps_its_title_and_is_marked(self):
        with tempfile.TemporaryDirectory(dir=WINE.build) as work:
            target = FakeLauncher(WINE, work, title=TITLE)
            window = WINE.wait_window(TITLE, timeout=60, visible=False)
            self.assertIsNotNone(window, "the target window did not appear")

            def answers():
                return WINE.info(window["hwnd"])["answered"]
            self.assertTrue(wait_until(answers, 30), "the target window never answered")
            os.kill(target.proc.pid, signal.SIGSTOP)
            try:
                listed = [w for w in WINE.windows() if w["hwnd"] == window["hwnd"]]
                info = WINE.info(window["hwnd"])
            finally:
                os.kill(target.proc.pid, signal.SIGCONT)
            self.assertEqual([(w["text"], w["answered"]) for w in listed], [(TITLE, False)])
            self.assertEqual((info["text"], info["answered"]), (TITLE, False))
            # Going on, it answers again.
            self.assertTrue(wait_until(answers, 30), "the target window did not answer again")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
