"""The main dialog against the fake launcher: its window, strip and placement, its reports (window,
end and closing, with their tries), the close sequence on-line and offline, and [POS] of PP.INI."""

import configparser
import os
import shutil
import struct
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from codes import LAUNCHER  # noqa: E402
from winrun import FakeLauncher, Wine  # noqa: E402

HWND_CMD, CLOSE_CMD, END_CMD = (LAUNCHER["VPX2LAUNCHER_%s_CMD" % n] for n in ("HWND", "CLOSE", "END"))

WINE = Wine.from_args()
TITLE = r"XQB Ver\.[0-9.]+ : SIM"
CLOSE_QUESTION = "Confirmation of communication terminated"
# Client x of each strip switch (74 by 50 at y 3) and of the key-sheet button (32 by 32 at y 0).
STRIP = {1136: 3, 1129: 80, 1130: 157, 1133: 264, 1134: 341, 1131: 448, 1132: 525}


def pendant_args(launcher, offline=False):
    args = ["/H", launcher, "/P", "83", "/D", "127.0.0.2", "/S", "127.0.0.1", "/R", "0", "/NSIM",
            "/M", "1", "/L", "2", "/CT", "1"]
    if offline:
        args.append("/M1")  # the token form: offline
    return args


class MainDialogTest(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.mkdtemp(dir=WINE.build, prefix="e2e-main-dialog-")
        self.settings = os.path.join(WINE.appdata(), "XQB")
        shutil.rmtree(self.settings, ignore_errors=True)
        os.makedirs(self.settings)
        self.launchers = []

    def tearDown(self):
        WINE.stop_all()
        shutil.rmtree(self.work, ignore_errors=True)

    def launcher(self, answer=True, title="Fake Launcher", name="launcher"):
        folder = os.path.join(self.work, name)
        os.makedirs(folder, exist_ok=True)
        launcher = FakeLauncher(WINE, folder, answer=answer, title=title)
        self.launchers.append(launcher)
        return launcher

    def write_position(self, left, top):
        with open(os.path.join(self.settings, "PP.INI"), "w", newline="\r\n") as f:
            f.write("[POS]\nTOP=%d\nLEFT=%d\n" % (top, left))

    def read_position(self):
        ini = configparser.ConfigParser()
        ini.read(os.path.join(self.settings, "PP.INI"))
        return int(ini["POS"]["LEFT"]), int(ini["POS"]["TOP"])

    def start(self, args):
        proc = WINE.start(WINE.bin("VpxMain.exe"), *args)
        window = WINE.wait_window(TITLE, timeout=60)
        self.assertIsNotNone(window, "the main dialog did not appear")
        return proc, window

    def answer_close_question(self, button):
        box = WINE.wait_window(CLOSE_QUESTION, timeout=10)
        self.assertIsNotNone(box, "the close question did not appear")
        WINE.probe("command", box["hwnd"], button)
        gone = WINE.run(WINE.tool("support/window-probe/WindowProbe.exe"), "wait-gone", CLOSE_QUESTION, 5000)
        self.assertEqual(gone.returncode, 0, "the close question stayed")

    @staticmethod
    def codes(records):
        return [r["code"] for r in records]

    def test_window_strip_placement_reports_and_on_line_close(self):
        launcher = self.launcher()
        self.write_position(10, 20)
        proc, window = self.start(pendant_args(launcher.hwnd))
        hwnd = window["hwnd"]

        # Placed from PP.INI; the client area is the 56-pixel strip over the 640 by 480 screen.
        self.assertEqual(window["rect"][:2], [10, 20])
        cl = window["client"]
        self.assertEqual((cl[2] - cl[0], cl[3] - cl[1]), (640, 480 + 56))
        # The dialog's own controls: the screen's panels have ids of their own below them.
        children = {c["id"]: c for c in WINE.children(hwnd) if c["parent"] == hwnd}
        for control, x in STRIP.items():
            r = children[control]["rect"]
            self.assertEqual([r[0] - cl[0], r[1] - cl[1], r[2] - r[0], r[3] - r[1]], [x, 3, 74, 50], control)
            self.assertTrue(children[control]["visible"])
        # The key sheet stands beside the screen from the start; the strip's key-sheet button, placed at the
        # strip's right end, is hidden once the start has shown the sheet.
        r = children[1137]["rect"]
        self.assertEqual([r[0] - cl[0], r[1] - cl[1], r[2] - r[0], r[3] - r[1]], [608, 0, 32, 32])
        self.assertFalse(children[1137]["visible"], "the key-sheet button is shown")
        self.assertTrue([w for w in WINE.windows() if w["owner"] == hwnd and w["visible"]
                         and w["client"][2] - w["client"][0] == 380 and w["client"][3] - w["client"][1] == 523],
                        "the key sheet is not shown")
        screen = children[2]
        self.assertEqual(screen["text"], "Programming Pendant")
        sr = screen["rect"]
        self.assertEqual([sr[0] - cl[0], sr[1] - cl[1], sr[2] - sr[0], sr[3] - sr[1]], [0, 56, 640, 480])

        # The first report carries the dialog's own window.
        records = launcher.wait_records(lambda r: HWND_CMD in self.codes(r))
        self.assertEqual(self.codes(records), [HWND_CMD])
        self.assertEqual(records[0]["size"], 4)
        self.assertEqual(struct.unpack("<I", records[0]["data"])[0], hwnd)
        self.assertEqual(records[0]["sender"], hwnd)

        # On-line the operator is asked first; Cancel keeps the program: a second close asks again, with
        # nothing reported in between.
        WINE.probe("close", hwnd)
        self.answer_close_question(2)  # IDCANCEL
        WINE.probe("close", hwnd)
        box = WINE.wait_window(CLOSE_QUESTION, timeout=10)
        self.assertIsNotNone(box, "no second close question after Cancel")
        self.assertIsNone(proc.poll(), "the program ended although the operator cancelled")
        self.assertEqual(self.codes(launcher.records()), [HWND_CMD])

        # OK: the end report {0x1004, language 0}, then the closing report, then the program ends.
        self.answer_close_question(1)  # IDOK
        self.assertIsNotNone(WINE.wait_exit(proc, 20), "the program did not end")
        records = launcher.records()
        self.assertEqual(self.codes(records), [HWND_CMD, END_CMD, CLOSE_CMD])
        self.assertEqual(struct.unpack("<ii", records[1]["data"]), (0x1004, 0))
        self.assertEqual(records[2]["size"], 0)
        self.assertEqual(self.read_position(), (10, 20))

    def test_offline_close_asks_nothing_and_saves_the_moved_position(self):
        launcher = self.launcher()
        self.write_position(980, 20)  # beyond the screen: centred at the top instead
        proc, window = self.start(pendant_args(launcher.hwnd, offline=True))
        screen_width = 1024
        self.assertEqual(window["rect"][:2], [screen_width // 2 - 320, 0])

        WINE.probe("close", window["hwnd"])
        self.assertIsNotNone(WINE.wait_exit(proc, 20), "offline, the close asked something or hung")
        self.assertEqual(self.codes(launcher.records()), [HWND_CMD, END_CMD, CLOSE_CMD])
        self.assertEqual(self.read_position(), (screen_width // 2 - 320, 0))

    def test_reports_are_tried_again_when_the_launcher_does_not_answer(self):
        # The silent launcher takes 300 ms over each report it takes; the pendant waits 100 ms per try
        # and tries five times, so the launcher sees some of the tries (Wine drops a timed-out sent
        # message that was not taken yet), and each report costs the pendant about 500 ms.
        launcher = self.launcher(answer=False)
        pendant_window = self.launcher(title="Pendant Window", name="pendant-window")
        proc, window = self.start(pendant_args(launcher.hwnd, offline=True))
        records = launcher.wait_records(lambda r: len(r) >= 2, timeout=10)
        self.assertEqual(self.codes(records)[:2], [HWND_CMD, HWND_CMD])

        # The end report fails: the "Pendant Window" is left alone, yet the close goes on.
        started = time.monotonic()
        WINE.probe("close", window["hwnd"])
        self.assertIsNotNone(WINE.wait_exit(proc, 30), "the program did not end")
        # Two failed reports; offline there is no link whose last packet the close would wait for.
        self.assertGreaterEqual(time.monotonic() - started, 2 * 0.5 - 0.1)
        codes = self.codes(launcher.wait_records(lambda r: CLOSE_CMD in self.codes(r), timeout=10))
        for code in (HWND_CMD, END_CMD, CLOSE_CMD):
            self.assertIn(codes.count(code), range(2, 6), codes)
        self.assertEqual(codes, sorted(codes, key=[HWND_CMD, END_CMD, CLOSE_CMD].index), "reports out of order")
        self.assertIsNone(pendant_window.proc.poll(), "the Pendant Window was closed after a failed report")

    def test_a_delivered_end_report_leaves_another_programs_pendant_window(self):
        # The end report closes the pendant's own settings dialog, which carries that caption; a window of
        # another program with the same caption is left alone.
        launcher = self.launcher()
        pendant_window = self.launcher(title="Pendant Window", name="pendant-window")
        proc, window = self.start(pendant_args(launcher.hwnd, offline=True))
        WINE.probe("close", window["hwnd"])
        self.assertIsNotNone(WINE.wait_exit(proc, 20))
        self.assertIn(END_CMD, self.codes(launcher.records()))
        self.assertIsNone(pendant_window.proc.poll(), "another program's Pendant Window was closed")

    def test_a_launcher_handle_that_is_no_window_gets_nothing(self):
        # A handle that is no window is never sent to (a send would fail at once anyway, so the close's time
        # shows nothing): the close goes its whole way and the program ends as cleanly as with a launcher.
        proc, window = self.start(pendant_args(123456, offline=True))
        # Where the dialog stands once placed (the place an earlier test saved is applied after it appears).
        place = tuple(WINE.info(window["hwnd"])["rect"][:2])
        WINE.probe("close", window["hwnd"])
        self.assertEqual(WINE.wait_exit(proc, 20), 0, "the program did not end cleanly")
        self.assertEqual(self.read_position(), place, "the close stopped before its end")


if __name__ == "__main__":
    unittest.main(verbosity=2)
