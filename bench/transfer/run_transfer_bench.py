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
           pendant process by the request driver: median and p99; again while another host sends the
           reply port 1,000 datagrams a second (tests/e2e/flooder.py), goal 100 ms
  flood    the server's receive socket in other hosts' floods (the transfer host's tools): a wait of
           500 ms for the controller's frame in a stream of bursts that keep the socket from running empty
           (goal 500 ms and 50), and a stop ordered while four hosts send as fast as they can, to the
           server's thread ended by itself (goal 500 ms)

Both protocols are stop-and-wait: one frame in flight, so a frame's round trip bounds the rate.
Runs only inside a private network namespace with a Wine session (the simulator uses 127.0.0.2, the
programs 127.0.0.1), e.g. with the build tree's own prefix:

  WINEPREFIX=$PWD/build/win/wineprefix unshare --net bash -c 'ip link set lo up;
      scripts/wine-session start; python3 bench/transfer/run_transfer_bench.py --build build/win;
      scripts/wine-session stop'
"""

import argparse
import contextlib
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
from flooder import Flood  # noqa: E402
from simulator.filetransfer import FileTransferClient  # noqa: E402
from simulator.request import RequestPeer  # noqa: E402
from stopwait_client import StopWaitClient  # noqa: E402
from winrun import Wine, winpath  # noqa: E402

MIB = 1024 * 1024
SERVER_PORT = 10012  # the file-transfer server's receive port
FRAME_WAIT_MS = 500
# The pendant's part of an answer in the flood, as the controller's acknowledgement and reply come at once.
FLOODED_REQUEST_MS = 100.0


def percentile(values, p):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(round(p / 100.0 * (len(ordered) - 1))))]


def start_host(wine, folder, stop_file=None):
    """The transfer host on `folder`, once ready; with stop_file, it stops the server once that file exists."""
    status = os.path.join(folder, "status.txt")
    stop = ("/X", winpath(stop_file)) if stop_file else ()
    proc = wine.start(wine.tool("support/transfer-host/TransferHost.exe"), "/D", "127.0.0.2", "/S", "127.0.0.1",
                      "/W", winpath(folder), "/F", winpath(status), *stop)
    if wait_status(status, lambda s: s.startswith("ready"), 30) is None:
        raise SystemExit("the transfer host did not start")
    return proc


def wait_status(status, predicate, timeout):
    """The host's status line once predicate holds for it; None after timeout."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        try:
            with open(status) as f:
                line = f.read().strip()
        except OSError:
            line = ""
        if predicate(line):
            return line
        time.sleep(0.02)
    return None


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


def requests(wine, count, flood=False):
    """The round trips; with flood, while another host sends the reply port 1,000 datagrams a second."""
    measure = "request round trip" + (", another host flooding the reply port 1,000 a second" if flood else "")
    with RequestPeer(), contextlib.ExitStack() as during:
        if flood:
            during.callback(Flood("127.0.0.3", ("127.0.0.1", 10024), 1000).start().stop)
        result = wine.run(wine.tool("support/request-driver/RequestDriver.exe"), "/D", "127.0.0.2", "/S",
                          "127.0.0.1", "bench", count, timeout=600)
    got = dict(line.split("=", 1) for line in result.stdout.split() if "=" in line)
    if "median_ms" not in got:
        table.failed(measure, "no figures: " + (result.stdout + result.stderr).strip()[-200:])
        return
    print("%s  n=%s  median %s ms  p99 %s ms  max %s ms" % (
        measure, got["count"], got["median_ms"], got["p99_ms"], got["max_ms"]))
    done = int(got["count"])
    table.figures(measure, float(got["median_ms"]), float(got["p99_ms"]), float(got["max_ms"]), done,
                  max(0, count - done), goal_ms=FLOODED_REQUEST_MS if flood else None)


def flood_waits(wine, runs):
    """Waits of 500 ms for a frame that never comes, each in a stream of bursts every 5 ms from another host,
    more than the socket's queue holds."""
    took, lost = [], 0
    for _ in range(runs):
        flood = Flood("127.0.0.3", ("127.0.0.1", SERVER_PORT), rate=100000, period=0.005).start()
        try:
            result = wine.run(wine.tool("support/transfer-host/FrameWait.exe"), "/D", "127.0.0.2", "/S",
                              "127.0.0.1", "/T", FRAME_WAIT_MS, timeout=30)
        finally:
            flood.stop()
        got = dict(pair.split("=") for pair in result.stdout.split() if "=" in pair)
        if result.returncode != 0 or got.get("result") != "0":
            lost += 1
            print("a wait ended with status %d: %s" % (result.returncode, (result.stdout + result.stderr).strip()))
            continue
        took.append(float(got["elapsed_ms"]))
    print("waits of %d ms in a stream: %s ms" % (FRAME_WAIT_MS, took))
    table.row("file transfer: %d ms frame wait in another host's stream" % FRAME_WAIT_MS, took, lost=lost,
              goal_ms=50.0, wait=("frame wait", float(FRAME_WAIT_MS)))


def flood_stops(wine, stops):
    """Servers stopped in turn while four other hosts send their port as fast as they can."""
    folder = tempfile.mkdtemp(prefix="transfer-bench-stops-", dir=wine.build)
    floods = [Flood("127.0.0.%d" % (3 + i), ("127.0.0.1", SERVER_PORT), rate=0).start() for i in range(4)]
    took, lost = [], 0
    try:
        for n in range(stops):
            stop_file = os.path.join(folder, "stop%d" % n)
            status = os.path.join(folder, "status.txt")
            with contextlib.suppress(OSError):
                os.remove(status)
            host = start_host(wine, folder, stop_file)
            open(stop_file, "w").close()
            line = wait_status(status, lambda s: s.startswith("stopped"), 30)
            if line is None:
                lost += 1
                host.kill()
            else:
                took.append(float(line.split("=")[1]))
            host.wait()
    finally:
        for f in floods:
            f.stop()
        shutil.rmtree(folder, ignore_errors=True)
    print("stops during a flood: %s ms" % took)
    table.row("file transfer: stop during a flood -> server thread ended", took, lost=lost, goal_ms=500.0)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", required=True)
    parser.add_argument("--size", type=int, default=MIB)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--requests", type=int, default=1000)
    parser.add_argument("--floods", type=int, default=10, help="waits and stops in other hosts' floods")
    args = parser.parse_args()
    wine = Wine(args.build)
    transfer(wine, args.size, args.runs)
    requests(wine, args.requests)
    requests(wine, args.requests, flood=True)
    flood_waits(wine, args.floods)
    flood_stops(wine, args.floods)


if __name__ == "__main__":
    main()
