"""The ladder editor with the stand-in host: started by absolute path, it reports itself, is given the
shared block, asks for the ladder, switches the monitor on once the ladder is loaded, answers the host's
close by asking to be closed, and ends, telling the host so. The codes are this scenario's own reading of
the exchange, so that a code misread by the programs shows up here.
"""

import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from winrun import Wine, winpath  # noqa: E402

STARTUP, WINDOW, EXIT, MONITOR_START, MONITOR_LINE, LOAD, CLOSE = 0, 8, 9, 17, 19, 21, 29


def main():
    wine = Wine.from_args()
    build = wine.build
    shot = os.path.join(build, "tests", "support", "ladder-host", "LadderHostShot.exe")
    with tempfile.TemporaryDirectory() as work:
        out = subprocess.run(
            ["/usr/lib/wine/wine64", shot,
             winpath(os.path.join(build, "bin", "DiskOnChip", "KelvadraCE", "KTR5000", "KelvadraCE.exe")),
             winpath(os.path.join(build, "bin", "Rqd32.dll")),
             winpath(os.path.join(build, "tests", "support", "ladder-print", "ladder-print.exe")),
             winpath(os.path.join(os.path.dirname(__file__), "..", "support", "ladder-print", "example.txt")),
             winpath(work), "1"],
            env=wine.env, stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=120)
    lines = out.stdout.split("\n")
    events = [tuple(line.split()[:2]) for line in lines if line.strip()]
    print("\n".join(lines))
    expected = [("notify", str(STARTUP)), ("notify", str(WINDOW)), ("notify", str(LOAD)),
                ("notify", str(MONITOR_LINE)), ("notify", str(MONITOR_START)), ("copydata", str(CLOSE)),
                ("notify", str(EXIT)), ("exit", "0")]
    at = 0
    for step in expected:
        while at < len(events) and events[at] != step:
            at += 1
        if at == len(events):
            raise SystemExit(f"ladder editor scenario: {step} missing or out of order")
        at += 1
    starts = sum(1 for e in events if e == ("notify", str(MONITOR_START)))
    if starts != 1:
        raise SystemExit(f"ladder editor scenario: the monitor was started {starts} times")
    print("ladder editor scenario: passed")


if __name__ == "__main__":
    main()
