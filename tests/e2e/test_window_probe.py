"""The window probe itself, on which every scenario's look at the screen rests: a window whose thread does
not answer (busy on a loaded machine; here stopped) is still listed with its title, not as a window
without one."""

import os
import signal
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from winrun import FakeLauncher, Wine  # noqa: E402

WINE = Wine.from_args()
TITLE = "Probe Target"


class WindowProbeTest(unittest.TestCase):
    def tearDown(self):
        WINE.stop_all()

    def test_a_window_that_does_not_answer_keeps_its_title(self):
        with tempfile.TemporaryDirectory(dir=WINE.build) as work:
            target = FakeLauncher(WINE, work, title=TITLE)
            window = WINE.wait_window(TITLE, timeout=60, visible=False)
            self.assertIsNotNone(window, "the target window did not appear")
            os.kill(target.proc.pid, signal.SIGSTOP)
            try:
                listed = [w for w in WINE.windows() if w["hwnd"] == window["hwnd"]]
                info = WINE.info(window["hwnd"])
            finally:
                os.kill(target.proc.pid, signal.SIGCONT)
            self.assertEqual([w["text"] for w in listed], [TITLE])
            self.assertEqual(info["text"], TITLE)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
