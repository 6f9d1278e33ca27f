#!/usr/bin/env python3
"""Timing of a 3D command from the wire to the 3D view server, against the controller simulator: the
hosted-program stand-in plays the server ("Dimview.exe" below the program folder of the bench's own copy of
VpxMain.exe). Each sample is one 0x66 record (288 bytes) sent by the simulator, from the moment the packet
goes out to the moment the stand-in's "dim-notify" line appears in its log (polled every millisecond). The
first command starts the server and is not counted.

Runs only inside a private network namespace with a Wine session, e.g. with the build tree's own prefix:

  WINEPREFIX=$PWD/build/win/wineprefix unshare --user --map-root-user --net bash -c 'ip link set lo up;
      scripts/wine-session start; bench/3d-link/run_3d_link_bench.py --build build/win;
      scripts/wine-session stop'
"""

import argparse
import os
import shutil
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "e2e"))
sys.path.insert(0, os.path.join(HERE, ".."))
from codes import read_codes  # noqa: E402
import pendant_bench  # noqa: E402
import table  # noqa: E402
from simulator import screen  # noqa: E402
from winrun import Wine, winpath  # noqa: E402

NAME = "DIMBENCH"
POSE = read_codes("VpxMain/base/portable/LinkCodes.h", "VPX_3D_")["VPX_3D_INIT_DATA_CODE"]


def notices(log):
    if not os.path.exists(log):
        return 0
    with open(log, encoding="utf-8", errors="replace") as f:
        return sum(1 for line in f if line.startswith("dim-notify"))


def one(ctl, log, n, timeout=10):
    """Milliseconds from the send of the n-th pose to the stand-in's notify line, or None."""
    before = notices(log)
    payload = bytes((i * 7 + n) & 0xFF for i in range(288))
    start = time.monotonic()
    ctl.command.send(screen.screen_record(POSE, payload))
    deadline = start + timeout
    while notices(log) <= before:
        if time.monotonic() > deadline:
            return None
        time.sleep(0.001)
    return (time.monotonic() - start) * 1000


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", required=True)
    parser.add_argument("--count", type=int, default=500)
    args = parser.parse_args()
    wine = Wine(args.build)
    work = tempfile.mkdtemp(dir=wine.build, prefix="bench-3d-link-")
    program = os.path.join(work, "program")
    shutil.copytree(os.path.join(wine.build, "bin"), program)
    target = os.path.join(program, "DiskOnChip", "3DGraphic")
    os.makedirs(target, exist_ok=True)
    shutil.copy(wine.tool("support/hosted-peer/HostedPeer.exe"), os.path.join(target, "Dimview.exe"))
    log = os.path.join(work, "peer.log")
    try:
        with pendant_bench.started_pendant(wine, NAME, env={"VPX_PEER_LOG": winpath(log)},
                                           exe=os.path.join(program, "VpxMain.exe")) as (ctl, _, _):
            time.sleep(0.5)
            if one(ctl, log, 0, timeout=30) is None:
                raise SystemExit("the 3D view server did not start")
            samples = [one(ctl, log, n) for n in range(1, args.count + 1)]
            got = [s for s in samples if s is not None]
            # The 3D view's reaction to the controller, once the packet's receive step has come.
            table.row("3D command 0x66, wire to notify", got, lost=len(samples) - len(got), goal_ms=table.SCREEN_MS,
                      wait=table.RECEIVE_STEP)
            print("load average %.2f %.2f %.2f" % os.getloadavg())
    finally:
        wine.stop_all()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
