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

import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from pendant_bench import Clicker, bench_arguments, layout_window, named, started_pendant  # noqa: E402
import table  # noqa: E402
from codes import REQUESTS  # noqa: E402

NAME = "MENUBENCH"
REQ_MENU_SELECT = REQUESTS["REQ_MENU_SELECT"]
MENU = tuple(("ITEM %d" % i, i, i) for i in range(1, 7))
SUBS = (1, tuple(("SUB %d" % i, i, 16, 1) for i in range(10)))


def main():
    args, wine = bench_arguments(__doc__, 200)
    offset = time.time() - time.monotonic()  # the peer stamps requests with the monotonic clock
    with started_pendant(wine, NAME, menu=MENU, sub_menus=(SUBS,)) as (ctl, peer, window):
        time.sleep(1)
        layout = layout_window(wine, window)
        column = named(wine, layout["hwnd"], "MainMenu")
        top = next(w for w in wine.children(column["hwnd"]) if w["id"] == 1)
        opener = Clicker(wine, top["hwnd"])
        opener.click(20, 20)
        time.sleep(0.5)
        sub = named(wine, layout["hwnd"], "MainMenu SubMenu")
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
        table.row("sub-item click -> REQ_MENU_SELECT", times, lost=args.count - len(times))
    result = wine.run(os.path.join(wine.build, "bench", "main-menu", "MenuOpenTiming.exe"), args.count, timeout=120)
    print(result.stdout.strip())
    table.relay(result.stdout, "top button -> sub-menu painted", args.count, goal_ms=table.SCREEN_MS)


if __name__ == "__main__":
    main()
