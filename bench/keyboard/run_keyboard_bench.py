#!/usr/bin/env python3
"""Timing of the software keyboard under Wine against the controller simulator: a text request on the wire
(0xC3, English group, 20 bytes) to the keyboard's keys painted. The fake-areas build of the pendant with
its own general area stamps each paint of the keyboard window in its test log (VPXMAIN_LINK_LOG,
VPXMAIN_PAINT_LOG=1) with the wall clock; the simulator stamps the request just before it sends it, and
closes the keyboard with the end record (0xC4, 0) after each run. The next request waits until the pendant
is idle again (its teardown of the closed keyboard would otherwise be timed too).

Runs only inside a private network namespace with a Wine session, e.g.:

  WINEPREFIX=$PWD/build/win/wineprefix unshare --user --map-root-user --net bash -c 'ip link set lo up;
      scripts/wine-session start; bench/keyboard/run_keyboard_bench.py --build build/win;
      scripts/wine-session stop'
"""

import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from pendant_bench import bench_arguments, paint_after, paint_log, started_pendant  # noqa: E402
import table  # noqa: E402
from simulator import inputs, screen  # noqa: E402

NAME = "KBDBENCH"
KEYBOARD = "KeyBDWindow"


def main():
    args, wine = bench_arguments(__doc__, 100)
    log, env = paint_log(wine, "bench-keyboard-")
    with started_pendant(wine, NAME, dict(env, VPXMAIN_REAL_GENERAL_AREA="1")) as (ctl, peer, window):
        time.sleep(0.5)
        for record in (screen.winarea_create(0), *screen.scripted_screen(0, 0),
                       screen.winarea_update([(0, 0x0F, 0, 1)])):
            ctl.command.send(record)
        time.sleep(0.5)

        shown = []
        for _ in range(args.count):
            sent = time.time()
            ctl.command.send(inputs.text_request(attribute=0x800, max_length=20))
            painted = paint_after(log, KEYBOARD, sent)
            if painted:
                shown.append((painted - sent) * 1000)
            time.sleep(0.05)
            ctl.command.send(inputs.input_end(inputs.CHAR_CTRL, 0))
            time.sleep(0.6)  # the closed keyboard's teardown and the pane's repaint
        table.row("0xC3 on the wire -> keyboard painted", shown, lost=args.count - len(shown),
                  goal_ms=table.SCREEN_MS, wait=table.RECEIVE_STEP)


if __name__ == "__main__":
    main()
