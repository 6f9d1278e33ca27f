#!/usr/bin/env python3
"""Timing of the file-transfer server and the request channel under Wine, against the simulator:

  write    1 MiB written by the simulator's file-transfer client (FWT, 282-byte frames, each waits
           for its ACK): MiB/s, frames/s, round trip per frame
  read     the same 1 MiB read back (FRD, 256-byte frames, each waits for the client's ACK): MiB/s,
           frames/s, time per frame
  plain    the same write and read by a second client written apart from the simulator's
           (stopwait_client.py: no resend timer, every frame acknowledged at once), its ACKs sent from
           its receiving port and then from a port of their own; goal: 1 MiB/s both ways
  request  request round trips (request, acknowledgement, reply; RequestUserLevel) timed inside the
           pendant process by the request driver: median and p99

Both protocols are stop-and-wait: one frame in flight, so a frame's round trip bounds the rate.
Runs only inside a private network namespace with a Wine session (the simulator uses 127.0.0.2, the
programs 127.0.0.1), e.g. with the build tree's own prefix:

  WINEPREFIX=$PWD/build/win/wineprefix unshare --net bash -c 'ip link set lo up;
      scripts/wine-session start; python3 bench/transfer/run_transfer_bench.py --build build/win;
      scripts/wine-session stop'
"""

import argparse
import os
import shutil
import statistics
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "e2e"))
sys.path.insert(0, os.path.join(HERE, ".."))
import table  # noqa: E402
from simulator.filetransfer import FileTransferClient  # noqa: E402
from simulator.request import RequestPeer  # noqa: E402
from stopwait_client import StopWaitClient  # noqa: E402
from winrun import Wine, winpath  # noqa: E402

MIB = 1024 * 1024


def percentile(values, p):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(round(p / 100.0 * (len(ordered) - 1))))]


def start_host(wine, folder):
    status = os.path.join(folder, "status.txt")
    proc = wine.start(wine.tool("support/transfer-host/TransferHost.exe"), "/D", "127.0.0.2", "/S", "127.0.0.1",
                      "/W", winpath(folder), "/F", winpath(status))
    deadline = time.monotonic() + 30
    while not os.path.exists(status):
        if time.monotonic() > deadline:
            raise SystemExit("the transfer host did not start")
        time.sleep(0.05)
    return proc


def transfer(wine, size, runs):
    data = os.urandom(size)
    folder = tempfile.mkdtemp(prefix="transfer-bench-", dir=wine.build)
    host = start_host(wine, folder)
    writes, reads = [], []
    try:
        with FileTransferClient() as ft:
            for run in range(runs):
                name = "BENCH%d.BIN" % run
                ft.round_trips.clear()
                sent, received = ft.sent, ft.received
                t0 = time.monotonic()
                ft.write(name, data)
                t_write = time.monotonic() - t0
                write_frames = (ft.sent - sent) + (ft.received - received)
                write_rtt = statistics.median(ft.round_trips)

                sent, received = ft.sent, ft.received
                t0 = time.monotonic()
                back = ft.read(name)
                t_read = time.monotonic() - t0
                read_frames = (ft.sent - sent) + (ft.received - received)
                if back != data:
                    raise SystemExit("the read-back differs")
                data_frames_read = (size + 255) // 256
                print("run %d  write %.2f MiB/s  %5.0f frames/s  median frame round trip %.2f ms" % (
                    run + 1, size / MIB / t_write, write_frames / t_write, write_rtt * 1000))
                print("       read  %.2f MiB/s  %5.0f frames/s  time per data frame %.2f ms" % (
                    size / MIB / t_read, read_frames / t_read, t_read / data_frames_read * 1000))
                writes.append(t_write * 1000)
                reads.append(t_read * 1000)
            sequence = ft.sequence
        table.row("file transfer: write of %d bytes" % size, writes)
        table.row("file transfer: read of %d bytes" % size, reads)
        for ack_port in ("receiving", "own"):
            sequence = plain(data, runs, ack_port, sequence)
    finally:
        host.kill()
        host.wait()
        shutil.rmtree(folder, ignore_errors=True)


def plain(data, runs, ack_port, sequence):
    """The write and read of the second client, its sequence numbers going on from `sequence` (the
    server keeps the number it accepted last across connections); goal: 1 MiB/s. Returns the client's
    last sequence number."""
    size = len(data)
    writes, reads = [], []
    with StopWaitClient(ack_port=ack_port, sequence=sequence) as client:
        for run in range(runs):
            name = "%s%d.BIN" % (ack_port[:5].upper(), run)
            t0 = time.monotonic()
            client.write(name, data)
            writes.append((time.monotonic() - t0) * 1000)
            t0 = time.monotonic()
            back = client.read(name)
            reads.append((time.monotonic() - t0) * 1000)
            if back != data:
                raise SystemExit("the plain client's read-back differs")
            print("plain client, ACKs from the %s port: write %.2f MiB/s  read %.2f MiB/s" % (
                ack_port, size / MIB / writes[-1] * 1000, size / MIB / reads[-1] * 1000))
        sequence = client.sequence
    label = "file transfer, plain client, ACKs from its %s port" % ack_port
    goal_ms = size / MIB * 1000.0
    table.row("%s: write of %d bytes" % (label, size), writes, goal_ms=goal_ms)
    table.row("%s: read of %d bytes" % (label, size), reads, goal_ms=goal_ms)
    return sequence


def requests(wine, count):
    with RequestPeer():
        result = wine.run(wine.tool("support/request-driver/RequestDriver.exe"), "/D", "127.0.0.2", "/S",
                          "127.0.0.1", "bench", count, timeout=600)
    got = dict(line.split("=", 1) for line in result.stdout.split() if "=" in line)
    if "median_ms" not in got:
        table.failed("request round trip", "no figures: " + (result.stdout + result.stderr).strip()[-200:])
        return
    print("request round trip  n=%s  median %s ms  p99 %s ms  max %s ms" % (
        got["count"], got["median_ms"], got["p99_ms"], got["max_ms"]))
    done = int(got["count"])
    table.figures("request round trip", float(got["median_ms"]), float(got["p99_ms"]), float(got["max_ms"]), done,
                  max(0, count - done))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", required=True)
    parser.add_argument("--size", type=int, default=MIB)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--requests", type=int, default=1000)
    args = parser.parse_args()
    wine = Wine(args.build)
    transfer(wine, args.size, args.runs)
    requests(wine, args.requests)


if __name__ == "__main__":
    main()
