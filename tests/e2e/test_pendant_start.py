"""The scenarios' pendant start itself (pendant_case.py): a start that ends before its link comes up fails
the scenario with its exit code and what Wine printed, even where a second start would have worked (an
intermittent crash at start-up must not pass), and a start made while the pendant before it still holds
the single-instance lock waits until the lock is gone."""

import os
import shutil
import sys
import tempfile
import threading
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from codes import MAIN_PROGRAM_MUTEX  # noqa: E402
from pendant_case import WINE, PendantCase, log_lines  # noqa: E402
from winrun import wait_until, winpath  # noqa: E402

PROBE = "support/window-probe/WindowProbe.exe"


class OneStart(PendantCase):
    """The case under test: one start of the program at `program` (the shipped pendant when None)."""
    NAME = "ONESTART"
    WORK_PREFIX = "e2e-onestart-"
    program = None
    env = None

    def test_start(self):
        self.launch(exe=self.program, env=self.env)


def run_case(program=None, env=None):
    """Runs OneStart; its result."""
    OneStart.program, OneStart.env = program, env
    result = unittest.TestResult()
    OneStart("test_start").run(result)
    return result


def session_command_lines():
    """The command lines of this session's processes."""
    lines = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open("/proc/%s/environ" % pid, "rb") as f:
                if ("WINEPREFIX=%s" % WINE.prefix).encode() not in f.read().split(b"\0"):
                    continue
            with open("/proc/%s/cmdline" % pid, "rb") as f:
                lines.append(f.read().replace(b"\0", b" ").decode("utf-8", "replace"))
        except OSError:
            continue
    return lines


class Background(threading.Thread):
    """Runs action once condition holds (done then tells it did), polling every interval seconds until then
    or until stopped."""

    def __init__(self, condition, action, interval=0.01):
        super().__init__()
        self.condition, self.action, self.interval = condition, action, interval
        self.stopped, self.done = threading.Event(), False
        self.start()

    def run(self):
        while not self.stopped.is_set():
            if self.condition():
                self.action()
                self.done = True
                return
            self.stopped.wait(self.interval)

    def stop(self):
        self.stopped.set()
        self.join()


class PendantStartTest(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.mkdtemp(dir=WINE.build, prefix="e2e-start-")

    def tearDown(self):
        WINE.stop_all()
        shutil.rmtree(self.work, ignore_errors=True)

    def test_a_start_that_ends_before_its_link_fails_with_its_exit_code(self):
        # The first start is a stand-in that ends at once; once it has, the shipped pendant takes its place,
        # so that a second start would come up: the case must fail all the same, naming the exit code.
        program = os.path.join(self.work, "program")
        shutil.copytree(WINE.bin(""), program)
        exe, real = os.path.join(program, "VpxMain.exe"), os.path.join(self.work, "VpxMain.real")
        log, script = os.path.join(self.work, "standin.log"), os.path.join(self.work, "standin.txt")
        env = {"VPX_STANDIN_LOG": winpath(log), "VPX_STANDIN_SCRIPT": winpath(script)}
        cases = [("exit 3", "exit code 3;"),
                 # Exit code 0 is also a refused start's, but no lock was held: a fault like any other.
                 ("exit 0", "exit code 0;"),
                 # Wine's own words: "Unhandled page fault on write access to 0000000000000000".
                 ("crash", "page fault")]
        for step, said in cases:
            with self.subTest(step):
                shutil.copy(WINE.tool("support/program-standin/ProgramStandIn.exe"), exe)
                shutil.copy(WINE.bin("VpxMain.exe"), real)
                with open(script, "w") as f:
                    f.write(step + "\n")
                if os.path.exists(log):
                    os.remove(log)
                swap = Background(lambda: log_lines(log, step), lambda: os.replace(real, exe))
                try:
                    result = run_case(exe, env)
                finally:
                    swap.stop()
                self.assertEqual(log_lines(log, step), [step], "the stand-in did not run its step")
                problems = result.failures + result.errors
                self.assertEqual(len(problems), 1, "a start that ended at once passed")
                message = problems[0][1]
                self.assertIn("ended before its link came up", message)
                self.assertIn(said, message)

    def test_a_start_waits_for_the_lock_of_the_pendant_before_it(self):
        # The pendant before it, killed, still holds the lock as the start comes: here a holder that is
        # killed once the start waits for the lock.
        said = os.path.join(self.work, "holder.out")
        with open(said, "wb") as out:
            holder = WINE.start(WINE.tool(PROBE), "hold-mutex", MAIN_PROGRAM_MUTEX, "600000", stdout=out)
        held = wait_until(lambda: log_lines(said, '{"held"') or holder.poll() is not None, 60)
        self.assertTrue(held and holder.poll() is None, "the holder did not take the lock")

        def waiting():
            return any("wait-mutex-gone" in line for line in session_command_lines())

        kill = Background(waiting, holder.kill, 0.05)
        try:
            result = run_case()
        finally:
            kill.stop()
        # A start made while the lock was held would have ended at once: the case passed with the start
        # made once the holder was gone.
        self.assertTrue(kill.done, "the holder was never killed: the start did not wait for the lock")
        self.assertEqual(result.failures + result.errors, [])


if __name__ == "__main__":
    unittest.main(verbosity=2)
