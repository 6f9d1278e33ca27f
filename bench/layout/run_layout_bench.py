#!/usr/bin/env python3
"""Timing of the controller's screen commands under Wine, against the controller simulator: from the
first send of a ControllerCommandPacket on the wire to the layout window's handling of its command
(the moment WM_LINK_COMMAND reaches the layout window, as the pendant's link log records it), and, for
comparison, to the packet's echo. Link thread 1 stores and echoes a packet at its next command receive
step (one every second 10 ms cycle), so a packet waits up to 20 ms for it; link thread 2 then hands its
message on at once. Both goals are that wait plus 5 ms for the rest, where the wire, the scheduler and
Wine's server are the limits. Timing starts once the layout window has handled a first packet: until
then it is rebuilding the screen's texts for the bring-up's language (about 40 ms under Wine), a one-off
of the connection and not the path measured here.
Each update also has the layout window ask the controller (the request peer) "area update done" before
it takes the next message, so a packet sent during that exchange waits for it.

Runs only inside a private network namespace with a Wine session (the simulator and the pendant use
127.0.0.2 and 127.0.0.1), e.g. with the build tree's own prefix:

  WINEPREFIX=$PWD/build/win/wineprefix unshare --net bash -c 'ip link set lo up;
      scripts/wine-session start; bench/layout/run_layout_bench.py --build build/win; scripts/wine-session stop'

--program LABEL=PATH (repeatable) times other builds of VpxMain.exe in the same run, one after the
other, so that builds are compared under the same machine load.
"""

import argparse
import os
import random
import struct
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
import pendant_bench  # noqa: E402
import table  # noqa: E402
from linklog import LinkLog  # noqa: E402
from simulator import Controller, wire  # noqa: E402
from simulator.request import RequestPeer  # noqa: E402
from winrun import Wine, winpath  # noqa: E402

NAME = "LAYOUTBENCH"
CODE = 0x53  # VPX_WINAREA_UPDATE_CODE: any length, routed by the layout window
WARM_UP = 0xFFFFFFFF  # the data of the packet awaited before timing starts


def bench_program(wine, args, label, exe):
    print("== %s: %s (load %s)" % (label, exe, pendant_bench.load()))
    workdir = tempfile.mkdtemp(prefix="layout-bench-")
    log = LinkLog(os.path.join(workdir, "link.log"))
    # A pendant whose first request goes unanswered ignores the controller's commands: the peer answers.
    with Controller() as ctl, RequestPeer() as peer:
        peer.params[(147, 139)] = 1
        wine.start(exe, "/D", "127.0.0.2", "/S", "127.0.0.1", "/M1", "/N" + NAME,
                   env={"VPXMAIN_LINK_LOG": winpath(log.path)})
        try:
            if not ctl.keys.wait(lambda p: True, timeout=30):
                raise SystemExit("the pendant did not start")
            if not wine.wait_window(r".*" + NAME, timeout=30):
                raise SystemExit("the pendant's window did not appear")
            ctl.command.resend_interval = 0.05
            ctl.bring_up(watch_ms=5000)
            ctl.command.send(wire.msg(CODE, struct.pack("<I", WARM_UP) + b"\x5a"))
            if not log.wait(lambda entries: any(e.kind == "command" and e.fields["data"][:4] ==
                                                struct.pack("<I", WARM_UP) for e in entries), timeout=10):
                raise SystemExit("the layout window did not take the first packet")
            sent, echoes, unsent = {}, [], 0
            for i in range(args.count):
                packet = ctl.command.next_packet(wire.msg(CODE, struct.pack("<I", i) + b"\x5a"))
                sequence = int.from_bytes(packet[:2], "little")
                first = time.time()
                if not ctl.command.send_packet(packet, timeout=2.0):
                    unsent += 1
                    continue
                sent[i] = first
                echoed = ctl.command.echoed(sequence, first)
                if echoed is not None:
                    echoes.append((echoed - first) * 1000)
                time.sleep(random.uniform(0.0, 0.040))  # a random phase against the link's timing
            time.sleep(0.5)
            handled = []
            for entry in log.commands(CODE):
                data = entry.fields["data"]
                if len(data) >= 4:
                    i = struct.unpack_from("<I", data)[0]
                    if i in sent:
                        handled.append((entry.when - sent.pop(i)) * 1000)
            table.row("layout: controller packet -> echo (resent every 50 ms)", echoes,
                      lost=args.count - len(echoes), goal_ms=5.0, wait=table.RECEIVE_STEP)
            table.row("layout: controller packet -> layout window", handled, lost=unsent + len(sent), goal_ms=5.0,
                      wait=table.RECEIVE_STEP)
        finally:
            wine.stop_all()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", required=True)
    parser.add_argument("--count", type=int, default=1000)
    parser.add_argument("--program", action="append", default=[], metavar="LABEL=PATH")
    args = parser.parse_args()
    wine = Wine(args.build)
    programs = [p.split("=", 1) for p in args.program] or [("this build", wine.bin("VpxMain.exe"))]
    for label, exe in programs:
        bench_program(wine, args, label, os.path.abspath(exe))


if __name__ == "__main__":
    main()
