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

import argparse
import os
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "e2e"))
sys.path.insert(0, os.path.join(HERE, "..", "bar-menus"))
from linklog import LinkLog  # noqa: E402
from run_bar_menus_bench import paint_after, summary  # noqa: E402
from simulator import Controller, inputs, screen  # noqa: E402
from simulator.request import RequestPeer  # noqa: E402
from winrun import Wine, winpath  # noqa: E402

NAME = "KBDBENCH"
KEYBOARD = "KeyBDWindow"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", required=True)
    parser.add_argument("--count", type=int, default=100)
    args = parser.parse_args()
    wine = Wine(args.build)
    work = tempfile.mkdtemp(dir=wine.build, prefix="bench-keyboard-")
    log = LinkLog(os.path.join(work, "link.log"))
    with Controller() as ctl, RequestPeer() as peer:
        peer.params[(147, 139)] = 1
        wine.start(wine.tool("support/layout-fakes/VpxMainFakeAreas.exe"), "/D", "127.0.0.2", "/S", "127.0.0.1",
                   "/M1", "/N" + NAME, env={"VPXMAIN_LINK_LOG": winpath(log.path), "VPXMAIN_PAINT_LOG": "1",
                                            "VPXMAIN_REAL_GENERAL_AREA": "1"})
        try:
            window = wine.wait_window(r".*" + NAME, timeout=30)
            if not window or not ctl.keys.wait(lambda p: True, timeout=30):
                raise SystemExit("the pendant did not start")
            ctl.command.resend_interval = 0.05
            ctl.bring_up(watch_ms=5000)
            if not screen.start_up(ctl.command):
                raise SystemExit("the start-up was not echoed")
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
            summary("0xC3 on the wire -> keyboard painted", shown)
        finally:
            wine.stop_all()


if __name__ == "__main__":
    main()
