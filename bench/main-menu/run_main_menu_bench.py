#!/usr/bin/env python3
"""Timing of the main menu under Wine, against the controller simulator: from the click on a sub-item
(posted to the sub-menu by the window probe, which prints the time) to the REQ_MENU_SELECT it causes on
the wire, with the fake-areas build of the pendant (a choice then goes straight to the request channel).
Each run opens the first top item's sub-menu and chooses its item 1. Then the in-process timing of a top
button's press to its sub-menu painted (MenuOpenTiming.exe) runs under the same Wine session.

Runs only inside a private network namespace with a Wine session, e.g.:

  WINEPREFIX=$PWD/build/win/wineprefix unshare --user --map-root-user --net bash -c 'ip link set lo up;
      scripts/wine-session start; bench/main-menu/run_main_menu_bench.py --build build/win;
      scripts/wine-session stop'
"""

import argparse
import json
import os
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "e2e"))
from codes import REQUESTS  # noqa: E402
from simulator import Controller, screen  # noqa: E402
from simulator.request import RequestPeer  # noqa: E402
from winrun import WINE64, Wine  # noqa: E402

NAME = "MENUBENCH"
REQ_MENU_SELECT = REQUESTS["REQ_MENU_SELECT"]
MENU = tuple(("ITEM %d" % i, i, i) for i in range(1, 7))
SUBS = (1, tuple(("SUB %d" % i, i, 16, 1) for i in range(10)))


def percentile(values, p):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, max(0, int(round(p / 100.0 * (len(ordered) - 1)))))]


def summary(label, values_ms):
    print("%-40s n=%d median %.2f ms  p99 %.2f ms  max %.2f ms" % (
        label, len(values_ms), statistics.median(values_ms), percentile(values_ms, 99), max(values_ms)))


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


def find(wine, parent, text):
    return next((w for w in wine.children(parent) if w["text"] == text), None)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", required=True)
    parser.add_argument("--count", type=int, default=200)
    args = parser.parse_args()
    wine = Wine(args.build)
    offset = time.time() - time.monotonic()  # the peer stamps requests with the monotonic clock
    with Controller() as ctl, RequestPeer() as peer:
        peer.params[(147, 139)] = 1
        wine.start(wine.tool("support/layout-fakes/VpxMainFakeAreas.exe"), "/D", "127.0.0.2", "/S", "127.0.0.1",
                   "/M1", "/N" + NAME)
        try:
            window = wine.wait_window(r".*" + NAME, timeout=30)
            if not window or not ctl.keys.wait(lambda p: True, timeout=30):
                raise SystemExit("the pendant did not start")
            ctl.command.resend_interval = 0.05
            ctl.bring_up(watch_ms=5000)
            if not screen.start_up(ctl.command, menu=MENU, sub_menus=(SUBS,)):
                raise SystemExit("the start-up was not echoed")
            time.sleep(1)
            layout = next(c for c in wine.children(window["hwnd"]) if c["id"] == 2)
            column = find(wine, layout["hwnd"], "MainMenu")
            top = next(w for w in wine.children(column["hwnd"]) if w["id"] == 1)
            opener = Clicker(wine, top["hwnd"])
            opener.click(20, 20)
            time.sleep(0.5)
            sub = find(wine, layout["hwnd"], "MainMenu SubMenu")
            chooser = Clicker(wine, sub["hwnd"])
            times = []
            for run in range(args.count):
                if run:
                    opener.click(20, 20)
                    time.sleep(0.05)
                before = len(peer.received(REQ_MENU_SELECT))
                posted = chooser.click(60, 6 + 53 + 20)
                deadline = time.monotonic() + 3
                while len(peer.received(REQ_MENU_SELECT)) == before and time.monotonic() < deadline:
                    time.sleep(0.001)
                got = peer.received(REQ_MENU_SELECT)
                if len(got) > before:
                    times.append((got[before].when + offset - posted) * 1000)
                time.sleep(0.05)
            opener.close()
            chooser.close()
            summary("sub-item click -> REQ_MENU_SELECT", times)
        finally:
            wine.stop_all()
    result = wine.run(os.path.join(wine.build, "bench", "main-menu", "MenuOpenTiming.exe"), args.count, timeout=120)
    print(result.stdout.strip())


if __name__ == "__main__":
    main()
