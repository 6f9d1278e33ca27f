#!/usr/bin/env python3
"""Where an idle link's CPU goes under Wine: the Wine server's requests per second of each thread, over
--seconds of an idle link (the simulator streaming lamps every 20 ms, key sending on), for the pendant
and for the idle benchmark's yardstick (LinkShapedReference), one after the other. Every request is a
round trip through the server, the main cost of an idle program under Wine.

It runs a wineserver of its own with request tracing on (wineserver -d1), so its figures are counts,
not times: the tracing itself slows the server. Each thread is listed with its requests a second and
its most frequent requests; "wakeups" are the server's wake-ups of a waiting thread.

Runs only inside a private network namespace, with WINEPREFIX set and no session running for it, e.g.:

  WINEPREFIX=$PWD/build/win/prefix-bench unshare --net bash -c 'ip link set lo up;
      bench/link/idle_requests.py --build build/win'
"""

import argparse
import collections
import os
import re
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
import pendant_bench  # noqa: E402,F401  (puts tests/e2e on the path)
from simulator import Controller  # noqa: E402
from run_link_bench import linked_pendant  # noqa: E402
from winrun import WINE64, Wine  # noqa: E402

NAME = "LINKREQS"
LINE = re.compile(r"^([0-9a-f]+): (\w+)\((.*)$")
WAKEUP = re.compile(r"^([0-9a-f]+): \*wakeup\*")


def parse(lines):
    """Per thread: a Counter of its request names, and of "wakeups"."""
    per_thread = collections.defaultdict(collections.Counter)
    for line in lines:
        m = LINE.match(line)
        if m and not m.group(3).startswith(") = "):  # not a reply
            per_thread[m.group(1)][m.group(2)] += 1
            continue
        m = WAKEUP.match(line)
        if m:
            per_thread[m.group(1)]["wakeups"] += 1
    return per_thread


def owners(lines):
    """Thread id -> (Wine) process id, from the server's replies that name them; and unix process id ->
    Wine process id, from each process's first thread."""
    owner, unix, creator, first = {}, {}, None, None
    for line in lines:
        m = re.match(r"^([0-9a-f]+): new_thread\( process=ffffffff", line)
        if m:
            creator = m.group(1)  # a thread of the caller's own process
            continue
        m = re.match(r"^([0-9a-f]+): new_thread\(\) = 0 \{ tid=([0-9a-f]+)", line)
        if m and creator == m.group(1) and creator in owner:
            owner[m.group(2)] = owner[creator]
            continue
        m = re.match(r"^([0-9a-f]+): init_first_thread\( unix_pid=(\d+)", line)
        if m:
            first = (m.group(1), int(m.group(2)))
            continue
        m = re.match(r"^([0-9a-f]+): init_first_thread\(\) = 0 \{ pid=([0-9a-f]+), tid=([0-9a-f]+)", line)
        if m:
            owner[m.group(3)] = m.group(2)
            if first and first[0] == m.group(1):
                unix[first[1]] = m.group(2)
    return owner, unix


class TracedServer:
    """A wineserver for WINEPREFIX with request tracing into a file; marks say where a window begins."""

    def __init__(self, env):
        self.env = env
        self.trace = tempfile.NamedTemporaryFile(prefix="wineserver-trace-", suffix=".log", delete=False)
        subprocess.run(["wineserver", "-k"], env=env, stderr=subprocess.DEVNULL)
        self.server = subprocess.Popen(["wineserver", "-f", "-p", "-d1"], env=env, stdin=subprocess.DEVNULL,
                                       stdout=subprocess.DEVNULL, stderr=self.trace)
        subprocess.run([WINE64, "wineboot"], env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=120)

    def mark(self):
        self.trace.flush()
        return os.path.getsize(self.trace.name)

    def lines(self, start=0, end=None):
        with open(self.trace.name, "rb") as f:
            f.seek(start)
            data = f.read() if end is None else f.read(end - start)
        return data.decode("utf-8", "replace").splitlines()

    def stop(self):
        subprocess.run(["wineserver", "-k"], env=self.env, stderr=subprocess.DEVNULL)
        self.server.wait(30)
        os.unlink(self.trace.name)


def report(server, label, unix_pid, start, end, seconds):
    """Prints the requests a second of each thread of the process of `unix_pid`, and of the others."""
    owner, unix = owners(server.lines(0, end))
    ours = unix.get(unix_pid)
    print("== %s: Wine server requests a second over %.0f s" % (label, seconds))
    total = others = 0
    by_count = sorted(parse(server.lines(start, end)).items(), key=lambda item: -sum(item[1].values()))
    for tid, counts in by_count:
        requests = sum(n for name, n in counts.items() if name != "wakeups")
        if ours is None or owner.get(tid) != ours:
            others += requests
            continue
        total += requests
        top = ", ".join("%s %.1f" % (name, n / seconds) for name, n in counts.most_common(7))
        print("  thread %s: %6.1f requests/s  (%s)" % (tid, requests / seconds, top))
    print("  in all: %.1f requests/s; the session's other processes: %.1f requests/s" % (
        total / seconds, others / seconds))


def trace_pendant(wine, server, exe, seconds):
    """The pendant brought up as the link benchmark brings it up (the request peer answering), then idle."""
    with linked_pendant(wine, exe, NAME, timeout=60) as (_, _, proc, _):
        time.sleep(3.0)  # past the start-up's screen work
        start = server.mark()
        time.sleep(seconds)
        end = server.mark()
    report(server, "pendant (%s)" % exe, proc.pid, start, end, seconds)


def trace_reference(wine, server, seconds):
    exe = os.path.join(wine.build, "bench", "link", "LinkShapedReference.exe")
    with Controller():
        proc = wine.start(exe, "127.0.0.2", "127.0.0.1")
        try:
            time.sleep(3.0)
            start = server.mark()
            time.sleep(seconds)
            end = server.mark()
        finally:
            wine.stop_all()
    report(server, "link-shaped reference", proc.pid, start, end, seconds)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", required=True)
    parser.add_argument("--seconds", type=float, default=10.0)
    parser.add_argument("--program", help="another build's VpxMain.exe (its data folders beside it)")
    args = parser.parse_args()
    wine = Wine(args.build)
    server = TracedServer(wine.env)
    try:
        trace_pendant(wine, server, os.path.abspath(args.program or wine.bin("VpxMain.exe")), args.seconds)
        trace_reference(wine, server, args.seconds)
    finally:
        server.stop()


if __name__ == "__main__":
    main()
