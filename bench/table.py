#!/usr/bin/env python3
"""The benchmarks' one table. Each runner reports every figure it measures with row() (or figures() when
a program gave only the figures), which prints one machine-readable line; scripts/bench collects those
lines from every runner's output and prints them as one table:

  measure  median  p99  max  samples  lost  goal  met

A lost sample is an attempt that never finished (an unechoed packet, a missing paint, a press not seen).
It counts as slower than any goal: "met" holds when the 99th percentile of all attempts, lost ones
included, is within the goal.

  bench/table.py LOG...   the table of the rows in the given runner outputs
"""

import json
import math
import re
import statistics
import sys

PREFIX = "bench-row "
FRAME_MS = 1000.0 / 60  # one frame at 60 Hz
SCREEN_MS = 33.0        # a screen's reaction to the controller or the operator
# Waits that the link's own 10 ms cycle puts before the pendant may react, as (name, ms): a controller packet
# is stored and echoed by the command receive step, which runs every second cycle; a key change leaves with
# its key slot, 20 ms after the last key packet, and a cycle after a receive cycle that a lamp or controller
# packet brings just before that slot. A goal that such a wait enters is the wait plus the handling's own
# goal, so that a miss is the pendant's and not the cycle's.
RECEIVE_STEP = ("receive step", 20.0)
KEY_SLOT = ("key slot and receive cycle", 30.0)
# Periods: the key packet while nothing changes comes 80 ms after the last one, and up to a receive cycle later
# (18 ms) where it gives way to a packet that came just then; a blinking lamp toggles every second.
KEY_PERIOD_MS = 80.0
KEY_PERIOD = ("key packet period and a receive cycle", KEY_PERIOD_MS + 18.0)
BLINK_PERIOD = ("blink period", 1000.0)


def percentile(values, p):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, max(0, int(round(p / 100.0 * (len(ordered) - 1)))))]


def _emit(record):
    print(PREFIX + json.dumps(record), flush=True)


def _lost_met(met, samples, lost, lost_goal):
    """A goal on the lost attempts (at most lost_goal of them, and some sample) joins the goal in ms, if any."""
    if lost_goal is None:
        return met
    return samples > 0 and lost <= lost_goal and met is not False


def figures(measure, median, p99, maximum, samples, lost=0, goal_ms=None, note="", lost_goal=None, wait=None):
    """A row of figures already reduced (a program that prints only its median, p99 and maximum); wait as
    for row(), already in goal_ms."""
    met = None
    if goal_ms is not None:
        attempts = samples + lost
        # The 99th percentile of all attempts is a lost one when more than 1 % of them were lost.
        met = attempts > 0 and p99 is not None and p99 <= goal_ms and lost <= attempts * 0.01
    _emit({"measure": measure, "median": median, "p99": p99, "max": maximum, "samples": samples, "lost": lost,
           "goal": goal_ms, "lost_goal": lost_goal, "wait": wait, "met": _lost_met(met, samples, lost, lost_goal),
           "note": note})


def row(measure, values_ms, lost=0, goal_ms=None, note="", lost_goal=None, floor_ms=None, wait=None):
    """A row of samples in milliseconds and the number of attempts that gave none; lost_goal: at most so
    many may be lost. floor_ms: a goal that is a least time (a pace to keep), met when no sample is below
    it; the note then gives the least sample. wait: one of the link's waits (RECEIVE_STEP, KEY_SLOT) that
    every sample may include; the goal is then the wait plus goal_ms, and the table says so."""
    values = list(values_ms)
    if wait is not None:
        goal_ms = wait[1] + goal_ms
    if not values:
        figures(measure, None, None, None, 0, lost, goal_ms, note or "no sample", lost_goal, wait)
        return
    met = None
    if goal_ms is not None:
        met = percentile(values + [math.inf] * lost, 99) <= goal_ms
    if floor_ms is not None:
        met = min(values) >= floor_ms and met is not False
        note = "least %.2f ms%s" % (min(values), "; " + note if note else "")
    _emit({"measure": measure, "median": statistics.median(values), "p99": percentile(values, 99),
           "max": max(values), "samples": len(values), "lost": lost, "goal": goal_ms, "lost_goal": lost_goal,
           "floor": floor_ms, "wait": wait, "met": _lost_met(met, len(values), lost, lost_goal), "note": note})


def failed(measure, why):
    """A row for a benchmark that could not be measured: its target is missing or it failed."""
    _emit({"measure": measure, "median": None, "p99": None, "max": None, "samples": 0, "lost": 0, "goal": None,
           "met": None, "note": why})


FIGURES = re.compile(r"n=(?P<n>\d+) +median (?P<median>[0-9.]+) ms +p99 (?P<p99>[0-9.]+) ms +max (?P<max>[0-9.]+) ms")


def relay(output, label, asked, goal_ms=None, measure=None):
    """The row of a timing program's line "label ... n=N median X ms  p99 Y ms  max Z ms"; the runs it
    did not finish of the asked ones are lost. A missing line is a row that says so."""
    for line in output.splitlines():
        m = FIGURES.search(line)
        if line.strip().startswith(label) and m:
            n = int(m["n"])
            figures(measure or label, float(m["median"]), float(m["p99"]), float(m["max"]), n, max(0, asked - n),
                    goal_ms)
            return
    figures(measure or label, None, None, None, 0, asked, goal_ms, "no figures in the program's output")


def parse(lines):
    """The rows among a runner's output lines; other lines are passed over."""
    rows = []
    for line in lines:
        if line.startswith(PREFIX):
            try:
                rows.append(json.loads(line[len(PREFIX):]))
            except ValueError:
                continue
    return rows


def _ms(value):
    return "-" if value is None else "%.2f" % value


def render(rows):
    header = ("measure", "median ms", "p99 ms", "max ms", "samples", "lost", "goal ms", "met")
    body = []
    for r in rows:
        met = {True: "yes", False: "NO", None: "-"}[r.get("met")]
        goal = "-" if r.get("goal") is None else "%.1f" % r["goal"]
        if r.get("wait") and r.get("goal") is not None:
            name, wait_ms = r["wait"]
            goal = "%g %s + %.1f" % (wait_ms, name, r["goal"] - wait_ms)
        elif r.get("goal") is None and r.get("lost_goal") is not None:
            goal = "%d lost" % r["lost_goal"]
        if r.get("floor") is not None:
            goal = ">= %.1f" % r["floor"] + ("" if r.get("goal") is None else ", " + goal)
        measure = r["measure"] + (" (%s)" % r["note"] if r.get("note") else "")
        body.append((measure, _ms(r.get("median")), _ms(r.get("p99")), _ms(r.get("max")), str(r.get("samples", 0)),
                     str(r.get("lost", 0)), goal, met))
    widths = [max(len(line[i]) for line in [header] + body) for i in range(len(header))]
    out = []
    for line in [header] + body:
        out.append("  ".join(cell.ljust(widths[0]) if i == 0 else cell.rjust(widths[i])
                             for i, cell in enumerate(line)).rstrip())
    return "\n".join(out)


def main(paths):
    rows = []
    for path in paths:
        with open(path, encoding="utf-8", errors="replace") as f:
            rows.extend(parse(f))
    print(render(rows))


if __name__ == "__main__":
    main(sys.argv[1:])
