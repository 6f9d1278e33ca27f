"""The launcher under Wine: one copy at a time and never beside the main program, the safety agreement in
the system's language, and the start pages up to Connect with only the loopback interface."""

import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from codes import MAIN_PROGRAM_MUTEX, ROOT, read_text  # noqa: E402
from winrun import WINE64, Wine, wait_until  # noqa: E402

WINE = Wine.from_args()
FRAME_CLASS = "XqbVpxLauncherFrame"
WS_EX_TOOLWINDOW = 0x80
LVM_GETITEMCOUNT = 0x1004
LAUNCHER_MUTEX = read_text("Vpx/CVpxApp.h", "kLauncherMutex")


def launcher_text(name):
    """The English text of a string of the launcher's resource script, by its name."""
    with open(os.path.join(ROOT, "Vpx/res/Vpx.rc"), encoding="utf-8") as f:
        return re.search(r'^\s+%s\s+"((?:[^"]|"")*)"\s*$' % name, f.read(), re.M)[1].replace('""', '"')


# What a launcher says when the main program, or a launcher, already runs.
MAIN_RUNNING, LAUNCHER_RUNNING = launcher_text("IDS_MAIN_RUNNING_EN"), launcher_text("IDS_LAUNCHER_RUNNING_EN")
IDC = {"agree": 2018, "disagree": 2019, "title": 2021, "contents": 2020, "connect": 1000, "language": 1002,
       "special": 1005, "list": 2022, "search": 1012, "select": 1013, "back": 1014}


class LauncherTest(unittest.TestCase):
    def tearDown(self):
        WINE.stop_all()

    def start(self, exe=None, env=None):
        return WINE.start(exe or WINE.bin("Vpx.exe"), env=env)

    def agreement(self, title, timeout=20):
        window = WINE.wait_window(title, timeout=timeout)
        self.assertIsNotNone(window, "the safety agreement did not appear")
        return window, {c["id"]: c for c in WINE.children(window["hwnd"])}

    def frame(self, timeout=20):
        found = wait_until(lambda: next((w for w in WINE.windows() if w["class"] == FRAME_CLASS
                                         and w["text"] == "Vpx" and w["visible"]), None), timeout)
        if not found:
            self.fail("the launcher's frame did not appear")
        return found

    def page(self, frame):
        """The active view's window and its controls by id."""
        children = WINE.children(frame["hwnd"])
        view = next(c for c in children if c["id"] == 0xE900 and c["parent"] == frame["hwnd"])
        return view, {c["id"]: c for c in children if c["parent"] == view["hwnd"]}

    def press(self, frame, button, shown, what):
        """Presses a button of the active view and waits until shown(items) holds on the page it leads to;
        that page's view and controls."""
        def ready():  # a page that leads to another may still be replacing its view
            try:
                view, items = self.page(frame)
                return view if IDC[button] in items else None
            except StopIteration:
                return None
        view = wait_until(ready, 10)
        self.assertIsNotNone(view, "no page with the %s button" % button)
        WINE.probe("command", view["hwnd"], IDC[button])

        def arrived():
            try:  # between two pages there may be no view, or one without the control asked for
                page = self.page(frame)
                return page if shown(page[1]) else None
            except (StopIteration, KeyError):
                return None
        page = wait_until(arrived, 10)
        self.assertIsNotNone(page, what)
        return page

    def agree_and_open(self):
        proc = self.start()
        window, _ = self.agreement("Safety Precautions")
        WINE.probe("command", window["hwnd"], IDC["agree"])
        return proc, self.frame()

    @staticmethod
    def hold(mutex, *how):
        """A program holding the named lock (as another user's, with "denied"), once it holds it."""
        holder = subprocess.Popen([WINE64, WINE.tool("support/window-probe/WindowProbe.exe"), "hold-mutex", mutex,
                                   "60000", *how], env=WINE.env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                  stderr=subprocess.DEVNULL)
        held = "held" in holder.stdout.readline().decode()
        return holder, held

    def test_a_lock_taken_already_is_told_and_the_launcher_ends_without_its_windows(self):
        # The main program here or in another user's session (its lock refuses us access), or a launcher of
        # another session (this session shows no launcher frame).
        def launcher_windows():
            return [w for w in WINE.windows() if w["text"] == "Safety Precautions" or w["class"] == FRAME_CLASS]
        for name, mutex, how, text in (("main program", MAIN_PROGRAM_MUTEX, (), MAIN_RUNNING),
                                       ("another user's main program", MAIN_PROGRAM_MUTEX, ("denied",), MAIN_RUNNING),
                                       ("another session's launcher", LAUNCHER_MUTEX, (), LAUNCHER_RUNNING)):
            with self.subTest(name):
                holder, held = self.hold(mutex, *how)
                try:
                    self.assertTrue(held, "the lock was not taken")
                    proc = self.start()
                    box = WINE.wait_window("Vpx", timeout=20)
                    self.assertIsNotNone(box, "the operator was not told")
                    self.assertIn(text, [c["text"] for c in WINE.children(box["hwnd"])])
                    self.assertFalse(launcher_windows())
                    WINE.probe("command", box["hwnd"], 1)  # IDOK
                    self.assertIsNotNone(WINE.wait_exit(proc, 20), "the launcher kept running")
                    self.assertFalse(launcher_windows())
                finally:
                    holder.kill()
                    holder.wait()
                    holder.stdout.close()
                    WINE.stop_all()
                    # Under Wine a killed program's lock outlives it for a moment.
                    WINE.run(WINE.tool("support/window-probe/WindowProbe.exe"), "wait-mutex-gone", mutex, 10000)

    def test_agreement_then_frame_and_a_second_launcher_brings_the_first_forward(self):
        proc = self.start()
        window, items = self.agreement("Safety Precautions")
        self.assertEqual(items[IDC["agree"]]["text"], "agree")
        self.assertEqual(items[IDC["disagree"]]["text"], "disagree")
        self.assertTrue(items[IDC["title"]]["text"].startswith("Safety Precautions for Robot Operation"))
        self.assertIn("\r\n", items[IDC["contents"]]["text"])
        WINE.probe("command", window["hwnd"], IDC["agree"])
        frame = self.frame()
        left, top, right, bottom = frame["client"]
        self.assertEqual((right - left, bottom - top), (640, 480))
        style = WINE.probe("exstyle", frame["hwnd"])[0]["exstyle"]

        second = self.start()
        self.assertIsNotNone(WINE.wait_exit(second, 20), "the second launcher kept running")
        self.assertEqual(WINE.probe("exstyle", frame["hwnd"])[0]["exstyle"], style, "a visible launcher's style changed")
        self.assertEqual(len([w for w in WINE.windows() if w["class"] == FRAME_CLASS]), 1)

        # A hidden launcher (tool window, off the task bar) comes back visible and on the task bar.
        WINE.probe("exstyle", frame["hwnd"], style | WS_EX_TOOLWINDOW)
        WINE.probe("show", frame["hwnd"], 0)
        second = self.start()
        self.assertIsNotNone(WINE.wait_exit(second, 20))
        info = WINE.info(frame["hwnd"])
        self.assertTrue(info["visible"])
        self.assertFalse(WINE.probe("exstyle", frame["hwnd"])[0]["exstyle"] & WS_EX_TOOLWINDOW)
        self.assertIsNone(proc.poll())

    def test_disagree_ends_and_a_missing_file_is_told_first(self):
        with tempfile.TemporaryDirectory(dir=WINE.build) as folder:
            exe = os.path.join(folder, "Vpx.exe")
            shutil.copy(WINE.bin("Vpx.exe"), exe)
            proc = self.start(exe)
            box = WINE.wait_window("Vpx", timeout=20)
            self.assertIsNotNone(box, "no error box")
            texts = [c["text"] for c in WINE.children(box["hwnd"])]
            self.assertIn("txtfile open error!!", texts)
            # The box is up: the dialog, had it come first, would be up too.
            self.assertFalse(WINE.wait_window("Safety Precautions", timeout=0), "the dialog came before the box")
            WINE.probe("command", box["hwnd"], 1)
            window, items = self.agreement("Safety Precautions")
            self.assertEqual(items[IDC["contents"]]["text"], "")
            WINE.probe("command", window["hwnd"], IDC["disagree"])
            self.assertIsNotNone(WINE.wait_exit(proc, 20), "disagree did not end the launcher")
            self.assertFalse([w for w in WINE.windows() if w["class"] == FRAME_CLASS])

    def test_japanese_system_shows_the_japanese_agreement(self):
        env = {"LC_ALL": "ja_JP.UTF-8"}
        # Wine takes the language and the ANSI code page of a process from its LC_ALL.
        answer = subprocess.run([WINE64, WINE.tool("support/window-probe/WindowProbe.exe"), "locale"],
                                env=dict(WINE.env, **env), stdin=subprocess.DEVNULL, capture_output=True,
                                timeout=30)
        self.assertEqual(json.loads(answer.stdout.decode()), {"language": 0x0411, "codepage": 932})
        proc = self.start(env=env)
        window, items = self.agreement("安全上の注意事項")
        self.assertEqual(items[IDC["agree"]]["text"], "同意する。")
        self.assertEqual(items[IDC["disagree"]]["text"], "同意しない。")
        self.assertTrue(items[IDC["title"]]["text"].startswith("ロボット操作上の安全注意事項"),
                        "the Japanese file is read in code page 932")
        WINE.probe("command", window["hwnd"], IDC["disagree"])
        self.assertIsNotNone(WINE.wait_exit(proc, 20))

    def test_start_pages_and_connect_with_only_loopback(self):
        proc, frame = self.agree_and_open()
        view, items = self.page(frame)
        self.assertEqual(items[IDC["language"]]["text"], "Japanese")
        self.assertEqual(items[IDC["connect"]]["text"], "Connect")
        origin = view["client"][:2]
        connect = items[IDC["connect"]]["rect"]
        self.assertEqual((connect[0] - origin[0], connect[1] - origin[1], connect[2] - connect[0],
                          connect[3] - connect[1]), (245, 244, 155, 105))

        view, items = self.press(frame, "language", lambda i: i[IDC["language"]]["text"] == "English",
                                 "the language did not change")
        self.assertEqual(items[IDC["connect"]]["text"], "接続")
        self.press(frame, "language", lambda i: i[IDC["language"]]["text"] == "Japanese",
                   "the language did not change back")

        view, items = self.press(frame, "special", lambda i: i[IDC["connect"]]["text"] == "Maintenance Mode",
                                 "no maintenance mode")
        self.assertFalse(items[1001]["visible"], "upgrade mode without U or F6")
        self.press(frame, "special", lambda i: i[IDC["connect"]]["text"] == "Connect", "no normal mode again")

        # Only loopback here: no adapter, so Connect leads to an empty network page.
        view, items = self.press(frame, "connect", lambda i: IDC["list"] in i, "not the network page")
        count = WINE.probe("send", items[IDC["list"]]["hwnd"], LVM_GETITEMCOUNT, 0, 0)[0]["result"]
        self.assertEqual(count, 0)
        self.assertFalse(items[IDC["select"]]["visible"])
        self.assertTrue(items[IDC["search"]]["visible"] and items[IDC["back"]]["visible"])
        self.press(frame, "back", lambda i: IDC["connect"] in i, "not the start page again")

        WINE.probe("close", frame["hwnd"])
        self.assertIsNotNone(WINE.wait_exit(proc, 20), "closing the frame did not end the launcher")


if __name__ == "__main__":
    unittest.main(verbosity=2)
