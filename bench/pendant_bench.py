"""What the benchmarks that drive the pendant under Wine share: the fake-areas build started against the
controller simulator and the request peer and brought up, a window probe that clicks and says when, the
paint stamps of the pendant's test log, and the figures printed at the end."""

import argparse
import contextlib
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from linklog import LinkLog  # noqa: E402
from simulator import Controller, screen  # noqa: E402
from simulator.request import RequestPeer  # noqa: E402
from winrun import WINE64, Wine, winpath  # noqa: E402

FAKE_AREAS = "support/layout-fakes/VpxMainFakeAreas.exe"


def bench_arguments(doc, count):
    """The command line every such benchmark takes (--build, --count with its default) and its build's Wine."""
    parser = argparse.ArgumentParser(description=doc, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", required=True)
    parser.add_argument("--count", type=int, default=count)
    args = parser.parse_args()
    return args, Wine(args.build)


def paint_log(wine, prefix):
    """A test log in a new folder of the build, and the environment that has the pendant stamp each paint
    in it."""
    log = LinkLog(os.path.join(tempfile.mkdtemp(dir=wine.build, prefix=prefix), "link.log"))
    return log, {"VPXMAIN_LINK_LOG": winpath(log.path), "VPXMAIN_PAINT_LOG": "1"}


def percentile(values, p):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, max(0, int(round(p / 100.0 * (len(ordered) - 1)))))]


def summary(label, values_ms, width=40):
    if not values_ms:
        print("%-*s no run completed" % (width, label))
        return
    print("%-*s n=%d median %.2f ms  p99 %.2f ms  max %.2f ms" % (
        width, label, len(values_ms), statistics.median(values_ms), percentile(values_ms, 99), max(values_ms)))


def load():
    """The machine's load averages, printed beside figures that depend on it."""
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


@contextlib.contextmanager
def started_pendant(wine, name, env=None, exe=None, **start_up):
    """The fake-areas build (or exe) titled name, started with env against a fresh simulator and request
    peer (a pendant whose first request goes unanswered ignores the controller's commands), its link
    brought up and the start-up screen sent (start_up: screen.start_up's arguments); yields the simulator,
    the peer and the main dialog, and stops every Wine program it started afterwards."""
    with Controller() as ctl, RequestPeer() as peer:
        peer.params[(147, 139)] = 1
        wine.start(exe or wine.tool(FAKE_AREAS), "/D", "127.0.0.2", "/S", "127.0.0.1", "/M1", "/N" + name,
                   env=env)
        try:
            window = wine.wait_window(r".*" + name, timeout=30)
            if not window or not ctl.keys.wait(lambda p: True, timeout=30):
                raise SystemExit("the pendant did not start")
            ctl.command.resend_interval = 0.05
            ctl.bring_up(watch_ms=5000)
            if not screen.start_up(ctl.command, **start_up):
                raise SystemExit("the start-up was not echoed")
            yield ctl, peer, window
        finally:
            wine.stop_all()


def layout_window(wine, window):
    return next(c for c in wine.children(window["hwnd"]) if c["id"] == 2)


def named(wine, parent, text):
    return next((w for w in wine.children(parent) if w["text"] == text), None)


class Clicker:
    """A window probe that clicks a window at each line it is given and says when."""

    def __init__(self, wine, hwnd):
        self.proc = subprocess.Popen([WINE64, wine.tool("support/window-probe/WindowProbe.exe"), "clicks",
                                      str(hwnd)], env=wine.env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     text=True)

    def click(self, x, y):
        self.proc.stdin.write("%d %d\n" % (x, y))
        self.proc.stdin.flush()
        return json.loads(self.proc.stdout.readline())["posted"]

    def close(self):
        self.proc.stdin.close()
        self.proc.wait(10)


def paint_after(log, title, since, timeout=3.0):
    """The wall-clock time of the first paint of a window titled title after since, or None."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        for e in log.entries():
            if e.kind == "paint" and e.text.strip() == title and e.when > since:
                return e.when
        time.sleep(0.002)
    return None
