"""A hostile neighbour: another local process (HostileNeighbour.exe, started by nobody the programs know)
sends the shipped pendant and launcher their private window messages with garbage and with numbers that
could be addresses of their live objects, and WM_COPYDATA records of every small code. Each program keeps
running, shows the same windows, each still answering (a hung program keeps its windows' titles), and the
pendant sends the controller nothing because of it and still answers a live check."""

import json
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from pendant_case import WINE, PendantCase  # noqa: E402
from winrun import wait_until, winpath  # noqa: E402

NEIGHBOUR = "support/hostile-neighbour/HostileNeighbour.exe"
LAUNCHER_AGREEMENT = "Safety Precautions"
LAUNCHER_FRAME = "XqbVpxLauncherFrame"
AGREE = 2018
EXAMPLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support", "ladder-print", "example.txt")


def attack(*hwnds):
    """Runs every attack of the neighbour against the processes of the windows; its report by attack."""
    result = WINE.run(WINE.tool(NEIGHBOUR), *hwnds, timeout=600)
    if result.returncode != 0:
        raise AssertionError("the neighbour failed: %s" % result.stderr.strip())
    lines = [json.loads(line) for line in result.stdout.splitlines() if line.strip()]
    if not lines or not lines[-1].get("done"):
        raise AssertionError("the neighbour did not finish: %s" % result.stdout)
    print("neighbour: %d windows, %d messages" % (lines[-1]["windows"], sum(l.get("sent", 0) for l in lines)))
    report = {line["attack"]: line for line in lines if "attack" in line}
    reached = {name: r["reached"] for name, r in report.items() if r.get("reached")}
    if reached:
        raise AssertionError("the neighbour opened objects of the program: %s" % reached)
    return report


def snapshot(hwnd):
    """What an operator could see of a program: its top-level windows and the main window's children, and
    whether each answered the probe."""
    tops = sorted((w["text"], w["class"], w["visible"], w["answered"]) for w in WINE.windows())
    children = sorted((c["hwnd"], c["class"], c["text"], c["visible"], c["answered"])
                      for c in WINE.children(hwnd))
    return tops, children


def settled(hwnd):
    """The program's snapshot once two in a row agree and every window in it answers (a loaded machine can
    keep a running thread from answering within the probe's second); None when none did within 30 s."""
    def same():
        first, second = snapshot(hwnd), snapshot(hwnd)
        answering = all(w[-1] for part in second for w in part)
        return second if first == second and answering else None
    return wait_until(same, 30)


def unchanged(hwnd, before):
    """The program's snapshot once it is before again (waited for, as in settled), or the last one."""
    return wait_until(lambda: (lambda now: now if now == before else None)(snapshot(hwnd)), 30) or snapshot(hwnd)


class HostileNeighbourTest(PendantCase):
    NAME = "NEIGHBOUR"
    WORK_PREFIX = "e2e-neighbour-"

    def test_the_pendant_ignores_forged_messages_and_records(self):
        self.start_pendant(start_screen=True)
        hwnd = self.window["hwnd"]
        before = settled(hwnd)
        self.assertIsNotNone(before, "the pendant's windows did not settle, each answering")
        sent_before = len(self.peer.requests)
        report = attack(hwnd)
        self.assertTrue(all(r["sent"] > 0 for r in report.values()), report)
        self.assertIsNone(self.proc.poll(), "the pendant ended")
        self.settle()
        self.assertEqual(unchanged(hwnd, before), before, "the pendant's windows changed or do not answer")
        self.assertEqual(len(self.peer.requests), sent_before, "the pendant sent requests")
        self.assertEqual(sum(r["unanswered"] for r in report.values()), 0, report)

    def test_the_ladder_editor_ignores_forged_messages_and_records(self):
        # The shipped editor with its control, loaded and shown by the stand-in host for a minute. Its menu
        # panels, which take their commands' blocks by lparam, get forged numbers there too.
        host = WINE.start(WINE.tool("support/ladder-host/LadderHostShot.exe"),
                          winpath(WINE.bin("DiskOnChip/KelvadraCE/KTR5000/KelvadraCE.exe")),
                          winpath(WINE.bin("Rqd32.dll")),
                          winpath(WINE.tool("support/ladder-print/ladder-print.exe")),
                          winpath(EXAMPLE), winpath(self.work), "60")
        window = WINE.wait_window("KelvadraCE", timeout=60)
        self.assertIsNotNone(window, "the editor did not appear")
        before = settled(window["hwnd"])
        self.assertIsNotNone(before, "the editor's windows did not settle, each answering")
        report = attack(window["hwnd"])
        self.assertTrue(all(r["sent"] > 0 for r in report.values()), report)
        self.assertIsNone(host.poll(), "the host ended")
        self.assertTrue(WINE.info(window["hwnd"]), "the editor ended")
        self.assertEqual(unchanged(window["hwnd"], before), before,
                         "the editor's windows changed or do not answer")
        self.assertEqual(sum(r["unanswered"] for r in report.values()), 0, report)

    def test_the_launcher_ignores_forged_messages_and_records(self):
        proc = WINE.start(WINE.bin("Vpx.exe"))
        agreement = WINE.wait_window(LAUNCHER_AGREEMENT, timeout=30)
        self.assertIsNotNone(agreement, "the launcher's agreement did not appear")
        WINE.probe("command", agreement["hwnd"], AGREE)
        window = wait_until(lambda: next((w for w in WINE.windows() if w["class"] == LAUNCHER_FRAME
                                          and w["visible"]), None), 30)
        self.assertIsNotNone(window, "the launcher's frame did not appear")
        # The frame's first discovery (which finds no controller here) has ended once its list is shown.
        before = settled(window["hwnd"])
        self.assertIsNotNone(before, "the launcher's windows did not settle, each answering")
        report = attack(window["hwnd"])
        self.assertTrue(all(r["sent"] > 0 for r in report.values()), report)
        self.assertIsNone(proc.poll(), "the launcher ended")
        self.assertEqual(unchanged(window["hwnd"], before), before,
                         "the launcher's windows changed or do not answer")
        self.assertEqual(sum(r["unanswered"] for r in report.values()), 0, report)


if __name__ == "__main__":
    unittest.main(verbosity=2)
