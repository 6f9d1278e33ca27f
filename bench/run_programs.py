#!/usr/bin/env python3
"""The in-process timing programs of the benchmarks (each built from its folder under bench/), run one
after the other and reported as table rows (bench/table.py): the Windows ones under the Wine session of
WINEPREFIX, the portable ones (Google Benchmark, --native) directly. A program that is not built, fails or
prints no figures gets a row that says so.

  bench/run_programs.py --build build/win [--native build/native] [--count N]
"""

import argparse
import json
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
import table  # noqa: E402
from winrun import Wine, winpath  # noqa: E402

# "label  median X ms  p99 Y ms  (N runs)"
RUNS = re.compile(r"^(?P<label>.*?)\s+median (?P<median>[0-9.]+) ms\s+p99 (?P<p99>[0-9.]+) ms\s+\((?P<n>\d+) runs\)")
# "run 3:  120.0 ms", "load 3: ...", "write 3: ..."
ONE = re.compile(r"^(?:run|load|write)\s+\d+:\s+(?P<ms>[0-9.]+) ms")


def relay_all(output, prefix, asked, goals=None, split=None):
    """Every "label n=N median ..." line as a row named prefix + label. split: labels whose runs are a part
    of the asked ones (the first run reported apart from the others), with the number asked of each."""
    found = False
    for line in output.splitlines():
        m = table.FIGURES.search(line)
        if m:
            label = line[:m.start()].strip()
            table.relay(line, label, (split or {}).get(label, asked), (goals or {}).get(label),
                        measure=prefix + label)
            found = True
    return found


def relay_runs(output, prefix, goals=None):
    found = False
    for line in output.splitlines():
        m = RUNS.match(line.strip())
        if m:
            label = m["label"].strip()
            n = int(m["n"])
            table.figures(prefix + label, float(m["median"]), float(m["p99"]), None, n, 0,
                          (goals or {}).get(label))
            found = True
    return found


def one_per_line(output, measure, asked):
    samples = [float(m["ms"]) for m in map(ONE.match, output.splitlines()) if m]
    table.row(measure, samples, lost=max(0, asked - len(samples)))
    return bool(samples)


def message_area(output, asked):
    """The redraw after each 255-message packet: the line of run times before the "255 messages" line."""
    text = re.sub(r"\[[^]]*\]", " ", output)  # per-step figures, when the program prints them
    before = text.split("255 messages:")[0].strip().splitlines()
    samples = [float(v) for v in before[-1].split()] if before else []
    table.row("message list: 255-message packet -> redrawn (in process)", samples,
              lost=max(0, asked - len(samples)), goal_ms=table.FRAME_MS)
    return bool(samples)


def scroll(output, seconds):
    m = re.search(r"CPU ([0-9.]+) ms \(([0-9.]+) %\)", output)
    if m:
        table.figures("message line scrolling, CPU %% of one core over %d s" % seconds, float(m[2]), None, None, 1,
                      note="per cent, not ms")
    return bool(m)


def alarm_help(output):
    found = False
    for line in output.splitlines():
        m = re.search(r"^(?P<label>.*?)\s+StartLoad to pages: median (?P<median>[0-9.]+) ms.*\((?P<n>\d+) runs", line)
        if m:
            table.figures("alarm help: StartLoad -> pages, " + m["label"].strip(), float(m["median"]), None, None,
                          int(m["n"]))
            found = True
    return found


def run_wine(wine, relative, *args, timeout):
    exe = os.path.join(wine.build, "bench", relative)
    if not os.path.exists(exe):
        return None, "not built (%s)" % relative
    try:
        result = subprocess.run(["/usr/lib/wine/wine64", exe, *map(str, args)], env=wine.env, cwd=wine.build,
                                stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=timeout)
    except subprocess.TimeoutExpired:
        return None, "timed out after %d s" % timeout
    print(result.stdout, end="")
    if result.returncode != 0:
        return result.stdout, "failed with status %d: %s" % (result.returncode, result.stderr.strip()[-200:])
    return result.stdout, None


def windows_programs(wine, count, quick):
    editor = winpath(wine.bin(os.path.join("DiskOnChip", "KelvadraCE", "KTR5000", "KelvadraCE.exe")))
    control = winpath(wine.bin("Rqd32.dll"))
    few = max(3, count // 20)
    # (name of its rows, program, arguments, the reading of its output, timeout)
    programs = [
        ("drop-down (in process)", "bar-menus/DropDownTiming.exe", (count,),
         lambda out: relay_all(out, "drop-down in process: ", count), 300),
        ("keyboard (in process)", "keyboard/KeyboardTiming.exe", (count,),
         lambda out: relay_all(out, "keyboard in process: ", count,
                               split={"text request's keyboard -> keys painted": count - 1,
                                      "first one, its window made ahead": 1}), 300),
        ("docked picture", "docked-picture/DockedPictureTiming.exe", (count,),
         lambda out: relay_all(out, "docked editor under Wine: ", count,
                               {"paint -> the slot painted the picture": table.SCREEN_MS}), 300),
        ("ladder paint", "ladder-paint/LadderPaintBench.exe", (max(10, count),),
         lambda out: relay_all(out, "ladder bands: ", max(10, count), {"screen": table.FRAME_MS}), 300),
        ("interface panel", "ifpanel/vpxmain_ifpanel_bench.exe", (count,),
         lambda out: relay_runs(out, "interface panel: ", {"full page, cold cache": table.SCREEN_MS,
                                                           "full page, warm cache": table.SCREEN_MS,
                                                           "state record, 32 entries": table.SCREEN_MS}), 300),
        ("controller panes", "controller-panes/vpxmain_controller_panes_bench.exe", (count,),
         lambda out: relay_runs(out, "controller panes: "), 300),
        ("message list", "message-area/vpxmain_message_area_bench.exe", ("packets", few * 2),
         lambda out: message_area(out, few * 2), 300),
        ("message line scrolling", "message-area/vpxmain_message_area_bench.exe", ("scroll", 5 if quick else 20),
         lambda out: scroll(out, 5 if quick else 20), 120),
        ("alarm help", "alarm-help/AlarmLoadTiming.exe", (max(1, few // 2),), alarm_help, 300),
        ("start-up", "vpxmain-startup/vpxmain_startup_bench.exe", (winpath(wine.bin("VpxMain.exe")), few),
         lambda out: one_per_line(out, "VpxMain start-up -> window shown", few), 300),
        ("ladder editor load", "ladder-editor-load/ladder_editor_load_bench.exe", (editor, control, few),
         lambda out: one_per_line(out, "ladder editor: load of a full ladder", few), 600),
        ("ladder editor write", "ladder-editor-write/ladder_editor_write_bench.exe", (editor, control, few),
         lambda out: one_per_line(out, "ladder editor: write of a full ladder", few), 600),
    ]
    for name, relative, args, read, timeout in programs:
        output, trouble = run_wine(wine, relative, *args, timeout=timeout)
        if output is not None and read(output) and trouble is None:
            continue
        table.failed(name, trouble or "no figures in its output")


def native_programs(native, quick):
    for name, relative in (("ladder compile", "ladder-compile/bench_ladder_compile"),
                           ("ladder model", "ladder-model/bench_ladder_model")):
        exe = os.path.join(native, "bench", relative)
        if not os.path.exists(exe):
            table.failed(name, "not built (%s, needs Google Benchmark)" % relative)
            continue
        result = subprocess.run([exe, "--benchmark_format=json", "--benchmark_repetitions=%d" % (3 if quick else 10)],
                                capture_output=True, text=True, timeout=600)
        if result.returncode != 0:
            table.failed(name, "failed with status %d" % result.returncode)
            continue
        scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1000.0}
        times = {}
        for b in json.loads(result.stdout)["benchmarks"]:
            if b.get("run_type") == "iteration":
                times.setdefault(b["run_name"], []).append(b["real_time"] * scale[b["time_unit"]])
        for run_name, samples in times.items():
            table.row("%s: %s" % (name, run_name), samples, note="per iteration, sanitizer build")
        if not times:
            table.failed(name, "no figures in its output")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", required=True)
    parser.add_argument("--native")
    parser.add_argument("--count", type=int, default=200)
    parser.add_argument("--quick", action="store_true")
    args = parser.parse_args()
    windows_programs(Wine(args.build), args.count, args.quick)
    if args.native:
        native_programs(args.native, args.quick)


if __name__ == "__main__":
    main()
