#!/usr/bin/env python3
"""Timing of the pull-down drop-down and the simple menu under Wine, against the controller simulator, with
the fake-areas build of the pendant, whose test log (VPXMAIN_LINK_LOG, VPXMAIN_PAINT_LOG=1) stamps each
paint of a drop-down or a simple-menu page with the wall clock:

- 0xCE on the wire to its drop-down painted: the bar's second item holds the area; each run the simulator
  sends the item's 0xCE (stamped just before the send), which hides, lays out and opens the drop-down again;
- a launcher press to the simple menu painted: the window probe posts the press to "Simple Menu" and prints
  when; a second press closes the menu again.

Runs only inside a private network namespace with a Wine session, e.g.:

  WINEPREFIX=$PWD/build/win/wineprefix unshare --user --map-root-user --net bash -c 'ip link set lo up;
      scripts/wine-session start; bench/bar-menus/run_bar_menus_bench.py --build build/win;
      scripts/wine-session stop'
"""

import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "e2e"))
from codes import REQUESTS  # noqa: E402
from linklog import LinkLog  # noqa: E402
from simulator import Controller, screen  # noqa: E402
from simulator.request import RequestPeer  # noqa: E402
from winrun import WINE64, Wine, winpath  # noqa: E402

NAME = "BARBENCH"
REQ_TOP = REQUESTS["REQ_PULLDOWN_TOP_ITEM"]
ITEMS = tuple("ITEM %d" % i for i in range(1, 11))


def percentile(values, p):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, max(0, int(round(p / 100.0 * (len(ordered) - 1)))))]


def summary(label, values_ms):
    if not values_ms:
        print("%-40s no run completed" % label)
        return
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


def paint_after(log, title, since, timeout=3.0):
    """The wall-clock time of the first paint of a window titled title after since, or None."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        for e in log.entries():
            if e.kind == "paint" and e.text.strip() == title and e.when > since:
                return e.when
        time.sleep(0.002)
    return None


def named(wine, parent, text):
    return next((w for w in wine.children(parent) if w["text"] == text), None)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", required=True)
    parser.add_argument("--count", type=int, default=200)
    args = parser.parse_args()
    wine = Wine(args.build)
    work = tempfile.mkdtemp(dir=wine.build, prefix="bench-bars-")
    log = LinkLog(os.path.join(work, "link.log"))
    with Controller() as ctl, RequestPeer() as peer:
        peer.params[(147, 139)] = 1
        wine.start(wine.tool("support/layout-fakes/VpxMainFakeAreas.exe"), "/D", "127.0.0.2", "/S", "127.0.0.1",
                   "/M1", "/N" + NAME, env={"VPXMAIN_LINK_LOG": winpath(log.path), "VPXMAIN_PAINT_LOG": "1"})
        try:
            window = wine.wait_window(r".*" + NAME, timeout=30)
            if not window or not ctl.keys.wait(lambda p: True, timeout=30):
                raise SystemExit("the pendant did not start")
            ctl.command.resend_interval = 0.05
            ctl.bring_up(watch_ms=5000)
            if not screen.start_up(ctl.command, p={2: 1}):
                raise SystemExit("the start-up was not echoed")
            ctl.command.send(screen.pulldown_captions(("FILE", "EDIT", "VIEW", "TOOL")))
            ctl.command.send(screen.user_menu_info([(i, "ITEM %d" % i) for i in range(8)]))
            ctl.command.send(screen.user_menu_indication([0xFF]))
            ctl.command.send(screen.user_menu_operation(1))
            time.sleep(1)
            layout = next(c for c in wine.children(window["hwnd"]) if c["id"] == 2)

            # The bar's second item takes the area; its request is answered by the first drop-down.
            peer.hooks[REQ_TOP] = lambda r: ctl.command.send(screen.pulldown_items(2, ITEMS))
            bar = named(wine, layout["hwnd"], "PullDownMenu")
            edit = sorted((w for w in wine.children(bar["hwnd"]) if w["parent"] == bar["hwnd"]),
                          key=lambda w: w["id"])[1]
            wine.probe("click", edit["hwnd"], 20, 20)
            time.sleep(0.5)
            peer.hooks.clear()
            drops = []
            for _ in range(args.count):
                sent = time.time()
                ctl.command.send(screen.pulldown_items(2, ITEMS))
                painted = paint_after(log, "PullDownMenu SubMenu", sent)
                if painted:
                    drops.append((painted - sent) * 1000)
                time.sleep(0.03)
            summary("0xCE on the wire -> drop-down painted", drops)

            launcher = named(wine, layout["hwnd"], "Launcher Panel")
            simple = next(w for w in wine.children(launcher["hwnd"]) if w["id"] == 2)
            clicker = Clicker(wine, simple["hwnd"])
            opens = []
            for _ in range(args.count):
                posted = clicker.click(20, 20)
                painted = paint_after(log, "TabMenu Panel", posted)
                if painted:
                    opens.append((painted - posted) * 1000)
                time.sleep(0.03)
                clicker.click(20, 20)  # closes it again
                time.sleep(0.06)
            clicker.close()
            summary("launcher press -> simple menu painted", opens)
        finally:
            wine.stop_all()


if __name__ == "__main__":
    main()
