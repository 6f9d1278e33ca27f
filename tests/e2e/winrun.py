"""Runs the programs under test in the test run's Wine prefix and looks at their windows.

Python 3 standard library only. The scenarios get the build folder from --build (ctest passes it) or
from VPX_BUILD; the prefix from WINEPREFIX (ctest sets it).

    wine = Wine.from_args()            # parses and strips --build from sys.argv
    proc = wine.start(wine.bin("VpxMain.exe"), "/D", "127.0.0.2", "/S", "127.0.0.1", "/M1")
    win = wine.wait_window(r"XQB .*", timeout=10)
    wine.probe("close", win["hwnd"])
    wine.wait_exit(proc, 10)
"""

import glob
import json
import os
import re
import struct
import subprocess
import sys
import tempfile
import time

WINE64 = "/usr/lib/wine/wine64"


def wait_until(condition, timeout=10, interval=0.1):
    """The first true answer of condition, polled every interval seconds; its last answer after timeout
    seconds. The one polling loop of the scenarios: a scenario waits for a condition, never for a time."""
    deadline = time.monotonic() + timeout
    while True:
        found = condition()
        if found or time.monotonic() >= deadline:
            return found
        time.sleep(interval)


def winpath(path):
    """The Windows form of a Unix path (Wine maps / to drive Z:)."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def bitmap(path):
    """(width, height, rows top down of 3 bytes a pixel, blue first) of a 24-bit bitmap file, as the window
    probe saves a window's picture."""
    with open(path, "rb") as f:
        data = f.read()
    offset = struct.unpack_from("<I", data, 10)[0]
    width, height = struct.unpack_from("<ii", data, 18)
    stride = (width * 3 + 3) & ~3
    return width, height, [data[offset + (height - 1 - y) * stride:][:width * 3] for y in range(height)]


class Wine:
    def __init__(self, build, prefix=None):
        self.build = os.path.abspath(build)
        self.prefix = os.path.abspath(prefix or os.environ.get("WINEPREFIX", ""))
        if not self.prefix or not os.path.isdir(self.prefix):
            raise SystemExit("winrun: WINEPREFIX must name the test prefix (run through ctest or scripts/test)")
        self.env = dict(os.environ, WINEPREFIX=self.prefix, WINEDEBUG="-all",
                        WINEDLLOVERRIDES="mscoree,mshtml=")
        # Programs start as a user starts them: the class library's modal test seam stays off, and a
        # scenario answers a dialog through its window, as the operator would.
        self.env.pop("XQB_TEST_SEAM", None)
        # Put before every command (the test hosts' nsenter, so that a session's programs run in its namespace).
        self.command_prefix = []
        self._started = []

    @classmethod
    def from_args(cls):
        build = os.environ.get("VPX_BUILD")
        if "--build" in sys.argv:
            i = sys.argv.index("--build")
            build = sys.argv[i + 1]
            del sys.argv[i:i + 2]
        if not build:
            raise SystemExit("winrun: give the build folder with --build or VPX_BUILD")
        return cls(build)

    # Paths.
    def bin(self, name):
        return os.path.join(self.build, "bin", name)

    def tool(self, relative):
        """A test program built under tests/ (e.g. "support/window-probe/WindowProbe.exe")."""
        return os.path.join(self.build, "tests", relative)

    def user_dir(self):
        """The prefix's user profile folder (C:\\users\\<name>)."""
        dirs = [d for d in glob.glob(os.path.join(self.prefix, "drive_c", "users", "*"))
                if os.path.basename(d) != "Public" and os.path.isdir(d)]
        if not dirs:
            raise RuntimeError("no user folder in the prefix")
        return max(dirs, key=os.path.getmtime)

    def documents(self):
        return os.path.join(self.user_dir(), "Documents")

    def appdata(self):
        return os.path.join(self.user_dir(), "AppData", "Roaming")

    # Processes.
    def start(self, exe, *args, stdout=subprocess.DEVNULL, env=None):
        proc = subprocess.Popen([*self.command_prefix, WINE64, exe, *map(str, args)],
                                env=dict(self.env, **(env or {})),
                                stdin=subprocess.DEVNULL, stdout=stdout, stderr=subprocess.STDOUT)
        self._started.append(proc)
        return proc

    def run(self, exe, *args, timeout=30):
        """Runs a program to its end; its output goes through files, not pipes: a Wine process that the
        program starts (explorer.exe, when it is the session's first window) may keep inherited pipes
        open long after the program ended."""
        with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
            proc = subprocess.run([*self.command_prefix, WINE64, exe, *map(str, args)], env=self.env,
                                  stdin=subprocess.DEVNULL, stdout=out, stderr=err, timeout=timeout)
            out.seek(0)
            err.seek(0)
            return subprocess.CompletedProcess(proc.args, proc.returncode,
                                               out.read().decode("utf-8", "replace"),
                                               err.read().decode("utf-8", "replace"))

    @staticmethod
    def wait_exit(proc, timeout):
        """The exit code, or None when the process still runs after timeout seconds."""
        try:
            return proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            return None

    def stop_all(self):
        """Ends every process this object started that still runs."""
        for proc in self._started:
            if proc.poll() is None:
                proc.kill()
                proc.wait()
        self._started.clear()

    # Windows.
    def probe(self, *args):
        """Runs the window probe; a list of the JSON objects it printed, empty when the window was not found
        (exit code 1). Any other failure raises: a probe that did not run (Wine failing to start it on a
        loaded machine) must not read as "no window" or as a click that was made."""
        result = self.run(self.tool("support/window-probe/WindowProbe.exe"), *args)
        if result.returncode == 3:
            # A click the operator could not make (a hidden or covered window) is the scenario's fault.
            raise AssertionError("window probe %s: %s" % (" ".join(map(str, args)), result.stderr.strip()))
        if result.returncode == 1:
            return []
        if result.returncode != 0:
            raise AssertionError("window probe %s ended with exit code %s: %s"
                                 % (" ".join(map(str, args)), result.returncode,
                                    (result.stderr.strip() or result.stdout.strip())[-400:]))
        return [json.loads(line) for line in result.stdout.splitlines() if line.strip()]

    def windows(self):
        return self.probe("list")

    def wait_window(self, title_pattern, timeout=10, visible=True):
        """The first top-level window whose title matches the regular expression, or None."""
        rx = re.compile(title_pattern)
        return wait_until(lambda: next((w for w in self.windows()
                                        if rx.fullmatch(w["text"]) and (w["visible"] or not visible)), None),
                          timeout)

    def children(self, hwnd):
        return self.probe("children", hwnd)

    def info(self, hwnd):
        found = self.probe("info", hwnd)
        return found[0] if found else None

    def console_text(self, pid):
        found = self.probe("console-text", pid)
        return found[0]["text"] if found else ""


class FakeLauncher:
    """The fake launcher window: its handle for /H and the WM_COPYDATA it logged."""

    def __init__(self, wine, workdir, answer=True, title="Fake Launcher", timeout=60):
        self.log = os.path.join(workdir, "launcher.log")
        handle_file = os.path.join(workdir, "launcher.hwnd")
        for f in (self.log, handle_file):
            if os.path.exists(f):
                os.remove(f)
        args = [winpath(self.log), winpath(handle_file), "--title", title]
        if not answer:
            args.append("--no-answer")
        self.proc = wine.start(wine.tool("support/fake-launcher/FakeLauncher.exe"), *args)
        if not wait_until(lambda: os.path.exists(handle_file) or self.proc.poll() is not None, timeout, 0.05) or \
                not os.path.exists(handle_file):
            raise RuntimeError("the fake launcher did not start")
        with open(handle_file) as f:
            self.hwnd = int(f.read().strip())

    def records(self):
        """Logged WM_COPYDATA as dicts {code, size, sender, data (bytes)}."""
        if not os.path.exists(self.log):
            return []
        out = []
        with open(self.log) as f:
            for line in f:
                m = re.match(r"code=(\d+) size=(\d+) from=(\d+) data=([0-9a-f]*)", line.strip())
                if m:
                    out.append({"code": int(m[1]), "size": int(m[2]), "sender": int(m[3]),
                                "data": bytes.fromhex(m[4])})
        return out

    def wait_records(self, predicate, timeout=10):
        wait_until(lambda: predicate(self.records()), timeout, 0.05)
        return self.records()

    def stop(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
