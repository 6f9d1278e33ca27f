"""The instruction-list menu and the alarm-detail window in their harnesses, driven by the window probe:
the menu's events for keys, its sub-menu beside the top item, paging with square scroll buttons and no
record left alive; the alarm window's status line, pages, English fall-back, confinement of the help
path and a second request during a load."""

import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from winrun import Wine, wait_until, winpath  # noqa: E402

WINE = Wine.from_args()
WM_APP = 0x8000
VK = {"enter": 0x0D, "esc": 0x1B, "space": 0x20, "down": 0x28}


def read_lines(path):
    try:
        with open(path, encoding="latin-1") as f:
            return [line.rstrip("\n") for line in f]
    except OSError:
        return []


def wait_for(predicate, timeout=10):
    return wait_until(predicate, timeout, 0.05)


class InstListHarnessTest(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.mkdtemp(dir=WINE.build, prefix="e2e-instlist-")
        self.log = os.path.join(self.work, "events.log")
        self.proc = WINE.start(WINE.tool("support/instlist-harness/InstListHarness.exe"), winpath(self.log))
        self.window = WINE.wait_window("InstList Harness", timeout=30)
        self.assertIsNotNone(self.window)
        self.hwnd = self.window["hwnd"]

    def tearDown(self):
        WINE.stop_all()
        shutil.rmtree(self.work, ignore_errors=True)

    def key(self, name):
        WINE.probe("key", self.hwnd, VK[name])

    def events(self):
        return [line for line in read_lines(self.log) if not line.startswith("live")]

    def expect(self, *lines):
        """The events logged since the last call, once the expected count has arrived."""
        want = list(lines)
        start = getattr(self, "_seen", 0)
        wait_for(lambda: len(self.events()) >= start + len(want), timeout=5)
        got = self.events()[start:]
        self._seen = start + len(got)
        self.assertEqual(got, want)

    def sub_menus(self):
        return [c for c in WINE.children(self.hwnd) if c["text"] == "InstList SubMenu"]

    def test_keys_open_execute_and_page(self):
        self.expect("810B 1 -1 0")  # the menu starts engaged on item 1
        self.key("down")
        self.expect("810B 2 -1 0")
        # Space opens the sub-menu to the left of the item, its tab level with it.
        self.key("space")
        self.expect("8105 2 200 0")
        open_subs = [s for s in self.sub_menus() if s["visible"]]
        self.assertEqual(len(open_subs), 1)
        sub = open_subs[0]
        item = next(c for c in WINE.children(self.hwnd) if c["id"] == 2 and c["class"] == "Button")
        self.assertEqual(sub["rect"][2], item["rect"][0])
        tab_y = item["rect"][1] - sub["rect"][1] + 2
        region = WINE.probe("region", sub["hwnd"], sub["rect"][2] - sub["rect"][0] - 2, tab_y)[0]
        self.assertTrue(region["region"] and region["inside"])
        self.key("enter")
        self.expect("810A 2 200 0")
        self.key("space")
        self.expect("8102 2 200 200")
        self.assertFalse(any(s["visible"] for s in self.sub_menus()))

        # Item 5 holds 20 wide sub items: they page, with two square scroll buttons.
        for _ in range(3):
            self.key("down")
        self.expect("810B 3 -1 0", "810B 4 -1 0", "810B 5 -1 0")
        self.key("space")
        self.expect("8105 5 500 0")
        sub = next(s for s in self.sub_menus() if s["visible"])
        scroll = [c for c in WINE.children(sub["hwnd"]) if c["id"] in (2001, 2002) and c["visible"]]
        self.assertEqual(len(scroll), 2)
        for c in scroll:
            r = c["rect"]
            self.assertEqual(r[2] - r[0], r[3] - r[1])
        self.key("esc")
        self.expect("810B 5 -1 0")

        WINE.probe("close", self.hwnd)
        self.assertEqual(Wine.wait_exit(self.proc, 20), 0)
        self.assertIn("live 0", read_lines(self.log))


HELP = ("No,Sub,Content,Key,More,Cause,Measure\r\n"
        "0007,a,Servo off,0000_0001,One,Cause 1,Measure 1,,,\r\n"
        ",,,0000_0101,Five,Cause 5,Measure 5,,,\r\n"
        ",,,,,Cause 5b,Measure 5b,,,\r\n"
        "0008,b,Eight,,,Cause 8,Measure 8,,,\r\n")


class AlarmDetailHarnessTest(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.mkdtemp(dir=WINE.build, prefix="e2e-alarm-")
        model = os.path.join(self.work, "DiskOnChip", "ALARM", "KTR5100micro")
        os.makedirs(os.path.join(model, "EN"))
        os.makedirs(os.path.join(model, "JP"))
        with open(os.path.join(model, "EN", "help.csv"), "w", newline="") as f:
            f.write(HELP)
        # What "..\..\x" would reach if the path were followed.
        with open(os.path.join(self.work, "x"), "w", newline="") as f:
            f.write(HELP)
        requests = ["\\ALARM\\JP\\help.csv|7|5|2|5", "\\ALARM\\EN\\none.csv|7|0|0|5", "..\\..\\x|7|0|0|5",
                    "\\ALARM\\EN\\help.csv|8|0|0|5"]
        self.requests = os.path.join(self.work, "requests.txt")
        with open(self.requests, "w") as f:
            f.write("\n".join(requests) + "\n")
        self.log = os.path.join(self.work, "alarm.log")
        self.proc = WINE.start(WINE.tool("support/alarm-detail/AlarmDetailHarness.exe"), winpath(self.log),
                               winpath(self.work), winpath(self.requests))
        self.window = WINE.wait_window("Alarm Detail Harness", timeout=30)
        self.assertIsNotNone(self.window)
        self.hwnd = self.window["hwnd"]

    def tearDown(self):
        WINE.stop_all()
        shutil.rmtree(self.work, ignore_errors=True)

    def run_request(self, *lines):
        """The states logged for one start (or two back to back), up to the last one once it settles."""
        before = len(read_lines(self.log))
        if len(lines) == 1:
            WINE.probe("post", self.hwnd, WM_APP + 1, lines[0], 0)
        else:
            WINE.probe("post", self.hwnd, WM_APP + 2, lines[0], lines[1])
        starts = len(lines)

        def settled():
            new = read_lines(self.log)[before:]
            if sum(1 for x in new if x.startswith("start")) < starts:
                return None
            last = [x for x in new if x.startswith("status")]
            return new if last and "status=5 mode=1" not in last[-1] else None
        states = wait_for(settled, timeout=10)
        self.assertIsNotNone(states, read_lines(self.log)[before:])
        return [x for x in states if x.startswith("status")]

    def test_pages_fall_back_and_failures(self):
        states = self.run_request(0)
        self.assertTrue(any(x.startswith("status=5 mode=1 caption=Loading") for x in states), states)
        data = states[-1]
        self.assertIn("mode=0 caption=ALARM CONTENT page=0/1 prev=0 next=1", data)
        self.assertIn("cause=Cause 5 measure=Measure 5", data)
        dialog = next(c for c in WINE.children(self.hwnd) if c["id"] == 2251)["parent"]
        WINE.probe("command", dialog, 2251)
        self.assertTrue(wait_for(lambda: any("page=1/1 prev=1 next=0" in x and "cause=Cause 5b" in x
                                             for x in read_lines(self.log)), timeout=5))

        states = self.run_request(1)
        self.assertIn("status=2 mode=1 caption=No file", states[-1])
        self.assertIn("detail=(none.csv)", states[-1])
        states = self.run_request(2)
        self.assertIn("status=2 mode=1 caption=No file", states[-1])
        self.assertIn("detail=(x)", states[-1])

        # A second request during a load: only its own result shows, also once the superseded load has
        # ended: the next request's own result comes after it.
        before = len(read_lines(self.log))
        states = self.run_request(0, 1)
        self.assertIn("status=2", states[-1])
        states = self.run_request(3)
        self.assertIn("mode=0 caption=ALARM CONTENT page=0/0 prev=0 next=0", states[-1])
        lines = read_lines(self.log)[before:]
        between = lines[:lines.index("start 3")]
        self.assertIn("status=2 mode=1 caption=No file", [x for x in between if x.startswith("status")][-1])
        self.assertFalse(any("mode=0" in x for x in between), between)


if __name__ == "__main__":
    unittest.main()
