#!/usr/bin/env python3
"""Timing of the controller link under Wine, against the controller simulator:

  key      key change to key packet on the wire: a strip switch clicked 500 times at random moments
           (LinkKeyToggler), each click matched with the first key packet that shows it
  taps     a PC key's press, and its release, to the key packet: the digit 5 tapped through the system's
           keyboard input (tests/support/key-tapper), 30 ms each, 120 ms apart, with the pendant in front;
           a tap whose key packets do not show it down and then up is lost
  echo     controller packet to its echo: --count command packets, each timed to its echo; a packet
           not echoed within a second is lost, and is then sent again once to tell why (see bench_echo)
  period   the periodic key packet's gap while nothing changes (the kernel's receive times), and the
           toggle period of a blinking strip lamp (the display word in the pendant's trace), --count
           gaps and --blinks toggles
  pulse    the main dialog's answer to a sent message while a timed press is held: the strip's
           0x802B switch pressed --pulses times (500 ms on the wire each), and once its key packet
           shows the press, a WM_NULL sent to the dialog and timed to its answer; a frame is 16.7 ms.
           And how far each press's length on the wire is from its 500 ms
  idle     CPU time of the pendant process (and of the wineserver) over 60 s of an idle link: the
           simulator streaming lamps every 20 ms, key sending on; then the same figures of the yardstick,
           LinkShapedReference, a process under the same Wine server that does the idle link's own work
           and nothing else (takes the lamp stream waiting on its socket's event, sends a key packet
           every 80 ms); the row is the pendant's over the yardstick's, goal 1.5. For scale, the log
           also gives IdleReference, a process that only sleeps 20 ms in a loop
  orders   language orders sent back to back for --orders seconds, a fifth of them twice, by a controller
           of its own pace (tests/e2e/orderpeer.py): the orders the pendant accepted (echoed), those it
           answered and those it lost, the time from each order's echo to its answer, and the memory of
           the pendant and of the wineserver at the start and the end; and the pace the pendant kept
           meanwhile: the gaps between its command packets (resends included; goal 10 ms or more, no
           order lost or answered twice), the orders answered a second and the least gap between its
           echoes of the controller's packets (one receive step every 20 ms)

--program LABEL=PATH (repeatable) times other builds of VpxMain.exe in the same run, one after the
other, so that builds are compared under the same machine load; each keeps the data folders beside it.

Runs only inside a private network namespace with a Wine session (the simulator and the pendant use
127.0.0.2 and 127.0.0.1), e.g. with the build tree's own prefix:

  WINEPREFIX=$PWD/build/prefix-bench unshare --net bash -c 'ip link set lo up;
      scripts/wine-session start; bench/link/run_link_bench.py --build build/win; scripts/wine-session stop'
"""

import argparse
import contextlib
import json
import os
import random
import struct
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
import pendant_bench  # noqa: E402
import table  # noqa: E402
from linklog import LinkLog  # noqa: E402
from orderpeer import OrderPeer  # noqa: E402
from simulator import Controller, screen, wire  # noqa: E402
from simulator.request import RequestPeer  # noqa: E402
from winrun import WINE64, Wine, winpath  # noqa: E402

NAME = "LINKBENCH"
# The idle pendant's CPU (with the wineserver's) over the link-shaped yardstick's.
IDLE_GOAL = 1.5
SWITCH_PUSH_KEY = 1134  # the strip's 0x802B switch (VpxMain/res/resource.h); switch byte 0, bit 1
PUSH_KEY_MS = 500  # how long the pendant holds 0x802B for a click


def cpu_seconds(pid):
    """The CPU time of the process's threads to the nanosecond (their schedstat): /proc/PID/stat counts in
    clock ticks of 10 ms, a few per cent of what an idle process uses in 20 s."""
    total = 0
    for task in os.listdir("/proc/%d/task" % pid):
        try:
            with open("/proc/%d/task/%s/schedstat" % (pid, task)) as f:
                total += int(f.read().split()[0])
        except OSError:
            pass  # a thread that ended meanwhile
    return total / 1e9


def wineserver_pid(prefix):
    """The wineserver of this prefix (other prefixes may have servers of their own)."""
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open("/proc/%s/comm" % entry) as f:
                    if not f.read().strip().startswith("wineserver"):
                        continue
                with open("/proc/%s/environ" % entry, "rb") as f:
                    if ("WINEPREFIX=" + prefix).encode() in f.read().split(b"\0"):
                        return int(entry)
            except OSError:
                pass
    return None


def bench_key(wine, ctl, window, count):
    toggler = os.path.join(wine.build, "bench", "link", "LinkKeyToggler.exe")
    result = subprocess.run(["/usr/lib/wine/wine64", toggler, str(window["hwnd"]), "1132", str(count), "60", "140"],
                            env=wine.env, stdin=subprocess.DEVNULL, capture_output=True, text=True,
                            timeout=count * 1.0 + 60)
    time.sleep(0.3)
    toggles = [float(line.split()[2]) for line in result.stdout.splitlines() if line.startswith("toggle")]
    packets = ctl.keys.packets()
    latencies, at = [], 0
    for i, when in enumerate(toggles, 1):
        state = 15 if i % 2 else 0
        while at < len(packets) and not (packets[at].when >= when and packets[at].switch1 == state):
            at += 1
        if at == len(packets):
            break
        latencies.append((packets[at].when - when) * 1000)
    lost = (count if not toggles else len(toggles)) - len(latencies)
    table.row("link: key change -> key packet", latencies, lost=lost, goal_ms=5.0, wait=table.KEY_SLOT,
              note="" if toggles else "the toggler reported no click")


def bench_taps(wine, ctl, window, count, hold_ms=30, period_ms=120):
    tapper = wine.tool("support/key-tapper/KeyTapper.exe")
    result = subprocess.run([WINE64, tapper, "0x35", str(count), str(hold_ms), str(period_ms),
                             str(window["hwnd"])], env=wine.env, stdin=subprocess.DEVNULL, capture_output=True,
                            text=True, timeout=count * period_ms / 1000 + 60)
    taps = [json.loads(line) for line in result.stdout.splitlines() if line.startswith('{"down"')]
    if result.returncode != 0:
        print("the tapper ended with status %d: %s" % (result.returncode, result.stderr.strip()))
    if taps:
        ctl.keys.wait(lambda p: p.when > taps[-1]["up"] + 0.2, timeout=10)
    packets = ctl.keys.packets()
    presses, releases = [], []
    for i, tap in enumerate(taps):
        # From 50 ms before the press (its packet may leave before the tapper reads the clock) to as
        # long before the next one.
        end = taps[i + 1]["down"] - 0.05 if i + 1 < len(taps) else tap["up"] + 0.2
        window_packets = [p for p in packets if tap["down"] - 0.05 <= p.when < end]
        down = next((k for k, p in enumerate(window_packets) if p.keys[5] & 0x04), None)
        up = down is not None and next((p for p in window_packets[down + 1:] if not p.keys[5] & 0x04), None)
        if up:
            presses.append((window_packets[down].when - tap["down"]) * 1000)
            releases.append((up.when - tap["up"]) * 1000)
    note = "" if taps else "the tapper reported no tap"
    table.row("link: PC key tap of %d ms -> key packet" % hold_ms, presses, lost=count - len(presses),
              goal_ms=5.0, wait=table.KEY_SLOT, note=note)
    table.row("link: PC key tap of %d ms, its release -> key packet" % hold_ms, releases,
              lost=count - len(releases), goal_ms=5.0, wait=table.KEY_SLOT, note=note)


def bench_echo(ctl, log, count):
    """Each lost packet is told apart by the trace (when its command reached the layout window, if ever),
    the layout window's backlog at the loss and one resend:
      - stored at its first send but never echoed: the echo went missing (a fault of the link);
      - passed over, the resend echoed: the receive ring was held by the dispatcher at that instant;
      - passed over, the resend too, with the 64 mailbox slots taken: the receive ring was full behind a
        layout window that handled nothing meanwhile (the link's flow control holds the controller);
      - anything else is reported as such."""
    code = 0x53  # a screen command that the layout window records in the trace, with its data
    latencies, lost = [], []
    last_echo = None
    for i in range(count):
        packet = ctl.command.next_packet(wire.msg(code, struct.pack("<I", i)))
        sequence = int.from_bytes(packet[:2], "little")
        sent = time.time()
        ctl.command.send_raw(packet)
        echoed = wait_echo(ctl, sequence, sent)
        if echoed is not None:
            latencies.append((echoed - sent) * 1000)
            last_echo = echoed
        else:
            # Sent again once: the pendant echoes a packet it passed over, or the one it stored last.
            resent = time.time()
            ctl.command.send_raw(packet)
            lost.append({"index": i, "after_echo": None if last_echo is None else (sent - last_echo) * 1000,
                         "backlog": log.unhandled(), "resent": resent,
                         "resend_echoed": wait_echo(ctl, sequence, resent) is not None})
        time.sleep(random.uniform(0.0, 0.040))  # a random phase against the pendant's own timing
    time.sleep(0.5)
    stored = {}
    for e in log.commands(code):
        if len(e.fields["data"]) >= 4:
            stored.setdefault(struct.unpack_from("<I", e.fields["data"])[0], e.when)
    causes = {"echo missing": 0, "ring held": 0, "ring full": 0, "other": 0}
    for loss in lost:
        when = stored.get(loss["index"])
        if when is not None and when < loss["resent"]:
            cause = "echo missing"
        elif loss["resend_echoed"]:
            cause = "ring held"
        elif loss["backlog"] >= 64:
            cause = "ring full"
        else:
            cause = "other"
        causes[cause] += 1
        print("echo: packet %d lost (%s): sent %s ms after the previous echo, %d commands not yet handled, "
              "resend %s" % (loss["index"], cause, "?" if loss["after_echo"] is None else "%.1f" % loss["after_echo"],
                             loss["backlog"], "echoed" if loss["resend_echoed"] else "not echoed"))
    note = ", ".join("%d %s" % (n, cause) for cause, n in causes.items() if n)
    table.row("link: controller packet -> echo", latencies, lost=len(lost), goal_ms=5.0, wait=table.RECEIVE_STEP,
              note=note)


def wait_echo(ctl, sequence, since, timeout=1.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        echoed = ctl.command.echoed(sequence, since)
        if echoed is not None:
            return echoed
        time.sleep(0.0005)
    return None


def bench_pulse(wine, ctl, window, count):
    probe = wine.tool("support/window-probe/WindowProbe.exe")

    def line_tool(*args):
        return subprocess.Popen([WINE64, probe, *args], env=wine.env, stdin=subprocess.PIPE,
                                stdout=subprocess.PIPE, text=True)

    def ask(tool):
        tool.stdin.write("\n")
        tool.stdin.flush()
        return json.loads(tool.stdout.readline())

    presser = line_tool("commands", str(window["hwnd"]), str(SWITCH_PUSH_KEY))
    pinger = line_tool("pings", str(window["hwnd"]))
    answers, lengths, unpressed, unanswered, late = [], [], 0, 0, 0
    try:
        for _ in range(count):
            after = ctl.keys.count()
            ask(presser)
            down = ctl.keys.wait(lambda p: p.switch0 & 0x02, timeout=5, after=after)
            if down is None:
                unpressed += 1
                continue
            ping = ask(pinger)
            index = ctl.keys.packets().index(down)
            up = ctl.keys.wait(lambda p: not p.switch0 & 0x02, timeout=5, after=index)
            if up is not None:
                lengths.append(abs((up.when - down.when) * 1000 - PUSH_KEY_MS))
            if ping["answered"] is None:
                unanswered += 1
            elif up is None or ping["sent"] >= up.when:
                late += 1  # the ping went out after the release: it says nothing of the press
            else:
                answers.append((ping["answered"] - ping["sent"]) * 1000)
            time.sleep(0.1)
    finally:
        for tool in (presser, pinger):
            tool.stdin.close()
            tool.wait(10)
    table.row("link: message answered during a 500 ms press", answers, lost=unpressed + unanswered,
              goal_ms=table.FRAME_MS,
              note=("%d presses not seen, %d pings unanswered, %d pings after the release (not counted)"
                    % (unpressed, unanswered, late)) if unpressed or unanswered or late else "")
    # Both ends go out with their key slots: the press after the click, the release after its 500 ms.
    table.row("link: 500 ms press, its length on the wire off by", lengths, lost=count - len(lengths), goal_ms=5.0,
              wait=table.KEY_SLOT)


def bench_period(ctl, log, count, blinks):
    mark = ctl.keys.count()
    ctl.keys.wait(lambda p: True, timeout=count * 0.2 + 10, after=mark + count)
    packets = ctl.keys.packets()[mark:mark + count + 1]
    gaps = [(b.when - a.when) * 1000 for a, b in zip(packets, packets[1:])]
    # Never sooner than the period (it counts from the last send), later by the receive cycle that a
    # packet due may give way to.
    table.row("link: periodic key packet gap", gaps, lost=count - len(gaps), goal_ms=5.0, wait=table.KEY_PERIOD,
              floor_ms=table.KEY_PERIOD_MS - 0.1)
    # Input 8 (display bit 0x4) blinking.
    first = len(log.events("LINK_EVENT_LAMP_BLINK"))
    ctl.set_lamps(on=0x0100, blink=0x0100)
    log.wait(lambda es: len([e for e in es if e.kind == "event" and e.fields["event"] == 32])
             >= first + blinks + 1, timeout=blinks * 1.5 + 10)
    ctl.set_lamps()
    ticks = [e for e in log.events("LINK_EVENT_LAMP_BLINK")[first:] if e.fields["value"] in (0, 0x4)]
    periods = [(b.when - a.when) * 1000 for a, b in zip(ticks, ticks[1:])][:blinks]
    table.row("link: lamp blink toggle period", periods, lost=blinks - len(periods), goal_ms=table.SCREEN_MS,
              wait=table.BLINK_PERIOD)


def resident_mib(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024.0
    return 0.0


def bench_orders(wine, ctl, proc, seconds):
    """The pendant's answers matched in order with the orders it accepted: it answers in the order it
    stores, so once none is lost the k-th answer is that of the k-th accepted order."""
    ctl.command.stop()  # the peer takes over the command channel's ports; the lamps go on
    server = wineserver_pid(wine.prefix)
    memory = []
    with OrderPeer(first_sequence=ctl.command.sequence + 1) as peer:
        runner = threading.Thread(target=peer.run, kwargs={"seconds": seconds})
        runner.start()
        while runner.is_alive():
            memory.append((resident_mib(proc.pid), resident_mib(server) if server else 0.0))
            runner.join(1.0)
        finished = peer.finish()
        counts = peer.counts()
        accepted, answered = peer.accepted_at, peer.answered_at
        gaps = sorted((b - a) * 1000 for a, b in zip(peer.pendant_times, peer.pendant_times[1:]))
        echo_gap = peer.gaps()["echoes"]
    print("orders: %s, %.0f accepted a second%s" % (
        ", ".join("%s %d" % item for item in counts.items()), counts["accepted"] / seconds,
        "" if finished else ", the closing question went unanswered"))
    latencies = []
    if counts["lost"] == 0 and counts["skipped"] == 0 and finished:
        latencies = [(b - a) * 1000 for a, b in zip(accepted, answered)]
    # The first samples are past the peer's start; the last are its end.
    start, end = memory[min(5, len(memory) - 1)], memory[-1]
    note = ("accepted %d, answered %d, sent twice %d, resent %d, %.0f orders/s; goal 0 lost; memory MiB "
            "pendant %.1f -> %.1f, wineserver %.1f -> %.1f" % (
                counts["accepted"], counts["answered"], counts["sent twice"], counts["resends"],
                counts["accepted"] / seconds, start[0], end[0], start[1], end[1]))
    if not finished:
        note += "; the closing question went unanswered"
    table.row("link: orders back to back for %.0f s, echo -> answer" % seconds, latencies,
              lost=max(0, counts["lost"]), lost_goal=0, note=note)
    # Lost counts the orders left unanswered and the answers given twice (or skipped).
    table.row("link: gap between pendant packets at back-to-back orders", gaps,
              lost=counts["lost"] + counts["extra"] + counts["skipped"], lost_goal=0, floor_ms=10.0,
              note="%.1f orders answered a second; least gap between echoes %s ms" % (
                  counts["answered"] / seconds, "-" if echo_gap is None else "%.2f" % echo_gap))


def measure_idle(wine, proc, seconds, label):
    """Prints the CPU of the process and of the wineserver over `seconds`; their sum in seconds."""
    server = wineserver_pid(wine.prefix)
    p0, s0, t0 = cpu_seconds(proc.pid), cpu_seconds(server) if server else 0.0, time.monotonic()
    time.sleep(seconds)
    p1, s1, t1 = cpu_seconds(proc.pid), cpu_seconds(server) if server else 0.0, time.monotonic()
    wall = t1 - t0
    print("%-44s %.2f s CPU in %.0f s = %.2f %% of one core" % (label + ": process", p1 - p0, wall,
                                                               100 * (p1 - p0) / wall))
    if server:
        print("%-44s %.2f s CPU in %.0f s = %.2f %% of one core" % (label + ": wineserver", s1 - s0, wall,
                                                                   100 * (s1 - s0) / wall))
    return (p1 - p0) + (s1 - s0)


def measure_reference(wine, exe, seconds, label, *args):
    """The CPU of a yardstick process over `seconds`, as measure_idle; None when it ended early."""
    proc = wine.start(os.path.join(wine.build, "bench", "link", exe), *args)
    try:
        time.sleep(2.0)  # past the process's start
        used = measure_idle(wine, proc, seconds, label)
        return used if proc.poll() is None else None
    finally:
        wine.stop_all()


def bench_references(wine, seconds):
    """The link-shaped yardstick against the simulator's lamp stream, then the Sleep loop: their CPU
    seconds (with the wineserver's), None for one that did not run or (the link-shaped one) sent no key
    packets."""
    with Controller() as ctl:
        ctl.keys.keep_packets = False
        sent = []
        ctl.keys.listener = sent.append
        shaped = measure_reference(wine, "LinkShapedReference.exe", seconds, "link-shaped reference",
                                   "127.0.0.2", "127.0.0.1")
        # Its key packets every 80 ms show that it ran the link's work, not only its loop.
        if len(sent) < seconds / 0.080 / 2:
            print("link-shaped reference: only %d key packets in %.0f s" % (len(sent), seconds))
            shaped = None
    sleeping = measure_reference(wine, "IdleReference.exe", seconds, "idle reference (Sleep 20 ms)")
    return shaped, sleeping


@contextlib.contextmanager
def linked_pendant(wine, exe, name, timeout=30, mode=("/M1",)):
    """The pendant started against the simulator with the request peer answering (a pendant whose first
    request goes unanswered ignores the controller's commands), its link and window up: (ctl, log, proc,
    window). Every program it started is ended afterwards. Started with "/M1" (the token form:
    offline) unless told otherwise."""
    workdir = tempfile.mkdtemp(prefix="link-bench-")
    with Controller() as ctl, RequestPeer() as peer:
        peer.params[(147, 139)] = 1
        log = LinkLog(os.path.join(workdir, "link.log"))
        proc = wine.start(exe, "/D", "127.0.0.2", "/S", "127.0.0.1", *mode, "/N" + name,
                          env={"VPXMAIN_LINK_LOG": winpath(log.path)})
        try:
            # The link first: a window probe started in the same instant as the program can hang in
            # Wine's start-up.
            if not ctl.keys.wait(lambda p: True, timeout=timeout):
                raise SystemExit("the pendant did not start")
            window = wine.wait_window(r".*" + name, timeout=timeout)
            if not window:
                raise SystemExit("the pendant's window did not appear")
            ctl.bring_up(watch_ms=3000)
            yield ctl, log, proc, window
        finally:
            wine.stop_all()


def bench_program(wine, args, label, exe):
    print("== %s: %s (load %s)" % (label, exe, pendant_bench.load()))
    idle = None
    with linked_pendant(wine, exe, NAME) as (ctl, log, proc, window):
        if args.only in (None, "key"):
            bench_key(wine, ctl, window, args.count)
        if args.only in (None, "pulse"):
            bench_pulse(wine, ctl, window, args.pulses)
        if args.only in (None, "echo"):
            bench_echo(ctl, log, args.count)
        if args.only in (None, "period"):
            bench_period(ctl, log, min(args.count, 500), args.blinks)
        if args.only in (None, "idle"):
            idle = measure_idle(wine, proc, args.idle, "idle link")
        if args.only in (None, "orders"):
            bench_orders(wine, ctl, proc, args.orders)
    if args.only in (None, "taps"):
        # Online with the start-up screen, as the scenarios start it: the keys reach the key bytes.
        with linked_pendant(wine, exe, NAME, mode=("/M", "1")) as (ctl, log, proc, window):
            if not screen.start_up(ctl.command):
                raise SystemExit("the start-up screen was not taken")
            bench_taps(wine, ctl, window, min(args.count, 100))
    return idle


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", required=True)
    parser.add_argument("--count", type=int, default=1000)
    parser.add_argument("--idle", type=float, default=60.0)
    parser.add_argument("--blinks", type=int, default=30)
    parser.add_argument("--pulses", type=int, default=50)
    parser.add_argument("--orders", type=float, default=60.0)
    parser.add_argument("--only", choices=("key", "taps", "pulse", "echo", "period", "idle", "orders"))
    parser.add_argument("--program", action="append", default=[], metavar="LABEL=PATH")
    args = parser.parse_args()
    wine = Wine(args.build)
    programs = [p.split("=", 1) for p in args.program] or [("this build", wine.bin("VpxMain.exe"))]
    idle = {label: bench_program(wine, args, label, os.path.abspath(exe)) for label, exe in programs}
    if args.only in (None, "idle"):
        print("== idle yardsticks (load %s)" % pendant_bench.load())
        shaped, sleeping = bench_references(wine, args.idle)
        scale = ""
        if shaped and sleeping:
            print("%-44s %.2f times the Sleep loop" % ("link-shaped reference:", shaped / sleeping))
            scale = "; the link-shaped process costs %.2f times a Sleep(20) loop" % (shaped / sleeping)
        for label, seconds in idle.items():
            measure = "link: idle CPU, %s, times a link-shaped process's" % label
            if not shaped or seconds is None:
                table.failed(measure, "the %s did not run" % ("yardstick" if not shaped else "pendant"))
                continue
            ratio = seconds / shaped
            print("%-44s %.2f times the link-shaped reference" % ("idle link, " + label + ":", ratio))
            table.figures(measure, ratio, ratio, ratio, 1, goal_ms=IDLE_GOAL, note="a ratio, not ms" + scale)


if __name__ == "__main__":
    main()
