#!/usr/bin/env python3
"""Timing of the ladder editor's image exchange through the general area, against the controller simulator:
the hosted-program stand-in plays the editor in slot 0 of VpxMain.exe (copied with it into a program folder
of the bench's own). Load: from the editor's notice 21 to the host's notice 21 back (the controller's image
read into "LadderMapFile", 238 request round trips and one more). Save: from the editor's notice 22 (a
store request, code 23 in the header) to TELA_SAVE_RESULT (the image written in 239 chunks, then stored).
The start is the moment the window probe posted the stand-in's trigger; the end is when the stand-in's log
line appears (polled every 2 ms).

Runs only inside a private network namespace with a Wine session, e.g. with the build tree's own prefix:

  WINEPREFIX=$PWD/build/win/wineprefix unshare --net bash -c 'ip link set lo up;
      scripts/wine-session start; bench/hosted-programs/run_hosted_programs_bench.py --build build/win;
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
import table  # noqa: E402
from simulator import Controller, screen  # noqa: E402
from simulator.request import IMAGE_BYTES, RequestPeer  # noqa: E402
from winrun import Wine, winpath  # noqa: E402

NAME = "HOSTEDBENCH"
POST_NOTICE, SAVE = 0x8005, 0x8006  # the stand-in's triggers (tests/support/hosted-peer)
LOAD, SAVE_STORE = 21, 23


def lines(log, prefix):
    if not os.path.exists(log):
        return []
    with open(log, encoding="utf-8", errors="replace") as f:
        return [line for line in f if line.startswith(prefix)]


def timed(wine, hwnd, message, wparam, log, prefix, timeout=120):
    """Milliseconds from the trigger's post to one more log line of prefix, or None."""
    before = len(lines(log, prefix))
    posted = wine.probe("post", hwnd, message, wparam, 0)
    if not posted:
        raise SystemExit("the probe could not post to the stand-in")
    deadline = time.monotonic() + timeout
    while len(lines(log, prefix)) <= before:
        if time.monotonic() > deadline:
            print("no %r line within %d s; the stand-in's log:\n%s" % (prefix, timeout, "".join(lines(log, ""))))
            return None
        time.sleep(0.002)
    took = (time.time() - posted[0]["posted"]) * 1000
    print("%s %.1f ms" % (prefix, took), flush=True)
    return took


def summary(label, values):
    got = [v for v in values if v is not None]
    table.row(label, got, lost=len(values) - len(got))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(HERE, "..", "..", "build", "win"))
    parser.add_argument("--count", type=int, default=10)
    args = parser.parse_args()
    wine = Wine(args.build)
    work = tempfile.mkdtemp(prefix="hosted-bench-")
    program = os.path.join(work, "program")
    shutil.copytree(os.path.join(wine.build, "bin"), program)
    for folder in ("KTR5000", "KTR5000micro"):
        target = os.path.join(program, "DiskOnChip", "KelvadraCE", folder)
        os.makedirs(target, exist_ok=True)
        shutil.copy(wine.tool("support/hosted-peer/HostedPeer.exe"), os.path.join(target, "KelvadraCE.exe"))
    log = os.path.join(work, "peer.log")
    peer = RequestPeer().start()
    peer.image = bytearray((i * 13 + 5) & 0xFF for i in range(IMAGE_BYTES))
    peer.ladder_store_result = 0
    try:
        with Controller() as ctl:
            wine.start(os.path.join(program, "VpxMain.exe"), "/D", "127.0.0.2", "/S", "127.0.0.1", "/M", "1",
                       "/N" + NAME, env={"VPX_PEER_LOG": winpath(log)})
            window = wine.wait_window(r".*" + NAME, timeout=30)
            if not window or not ctl.keys.wait(lambda p: True, timeout=30):
                raise SystemExit("the pendant did not start")
            ctl.command.resend_interval = 0.05
            ctl.bring_up(watch_ms=3000)
            screen.start_up(ctl.command)
            for m in (screen.winarea_create(0), screen.winarea_draw(0, 0, program=129),
                      screen.winarea_update([(0, 0x0F, 0, 1)])):
                ctl.command.send(m)
            editor = None
            deadline = time.monotonic() + 20
            while not editor and time.monotonic() < deadline:
                editor = next((w for w in wine.children(window["hwnd"]) if w["text"] == "Hosted peer"), None)
                time.sleep(0.2)
            if not editor:
                raise SystemExit("the stand-in editor was not docked")
            loads = [timed(wine, editor["hwnd"], POST_NOTICE, LOAD, log, "image") for _ in range(args.count)]
            saves = [timed(wine, editor["hwnd"], SAVE, SAVE_STORE, log, "code 18 4 0") for _ in range(args.count)]
            summary("hosted editor: image load (notice 21 to notice 21)", loads)
            summary("hosted editor: save (notice 22 to TELA_SAVE_RESULT)", saves)
    finally:
        wine.stop_all()
        peer.stop()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
