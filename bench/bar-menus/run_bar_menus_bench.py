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

import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from pendant_bench import (Clicker, bench_arguments, layout_window, named, paint_after, paint_log,  # noqa: E402
                           started_pendant)
import table  # noqa: E402
from codes import REQUESTS  # noqa: E402
from simulator import screen  # noqa: E402

NAME = "BARBENCH"
REQ_TOP = REQUESTS["REQ_PULLDOWN_TOP_ITEM"]
ITEMS = tuple("ITEM %d" % i for i in range(1, 11))


def main():
    args, wine = bench_arguments(__doc__, 200)
    log, env = paint_log(wine, "bench-bars-")
    with started_pendant(wine, NAME, env, p={2: 1}) as (ctl, peer, window):
        ctl.command.send(screen.pulldown_captions(("FILE", "EDIT", "VIEW", "TOOL")))
        ctl.command.send(screen.user_menu_info([(i, "ITEM %d" % i) for i in range(8)]))
        ctl.command.send(screen.user_menu_indication([0xFF]))
        ctl.command.send(screen.user_menu_operation(1))
        time.sleep(1)
        layout = layout_window(wine, window)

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
        table.row("0xCE on the wire -> drop-down painted", drops, lost=args.count - len(drops),
                  goal_ms=table.SCREEN_MS, wait=table.RECEIVE_STEP)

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
        table.row("launcher press -> simple menu painted", opens, lost=args.count - len(opens),
                  goal_ms=table.SCREEN_MS)


if __name__ == "__main__":
    main()
