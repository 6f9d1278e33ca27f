"""Each program, running, has the DPI awareness of its manifest: system aware, the mode the pendant and the
programs it docks share.

Wine 8 reads the manifest's DPI elements in each process's user32 at start-up and traces what it found
(channel "graphics": "got dpiAwareness=L"system""), but then keeps every process per-monitor aware whatever
the manifest says (measured: GetThreadDpiAwarenessContext answers 0x12 with, without and against the
manifest, and SetProcessDpiAwarenessContext fails with ERROR_ACCESS_DENIED): that trace is what a running
program shows of its manifest here. A program without a manifest traces nothing of the kind."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from winrun import Wine, wait_until  # noqa: E402

WINE = Wine.from_args()
READ_AWARENESS = 'dpiaware_init got dpiAwareness=L"'
LOOPBACK = ("/D", "127.0.0.2", "/S", "127.0.0.1")

# (what, program, arguments): the shipped programs and the test programs that dock into the pendant or
# stand in for it.
PROGRAMS = [
    ("launcher", WINE.bin("Vpx.exe"), ()),
    ("pendant", WINE.bin("VpxMain.exe"), LOOPBACK),
    ("ladder editor", WINE.bin(os.path.join("DiskOnChip", "KelvadraCE", "KTR5000", "KelvadraCE.exe")), ()),
    ("docked user program", WINE.tool("support/hosted-peer/HostedPeer.exe"), ()),
    ("pendant with fake areas", WINE.tool("support/layout-fakes/VpxMainFakeAreas.exe"), LOOPBACK),
]


def awareness_read(program, args):
    """The awareness values user32 read from the program's manifest as it started (empty when it read
    none), and the program's exit code (None when it still ran and was ended)."""
    with tempfile.NamedTemporaryFile(prefix="manifest-", suffix=".log", delete=False) as out:
        log = out.name
    try:
        with open(log, "wb") as sink:
            proc = WINE.start(program, *args, stdout=sink, env={"WINEDEBUG": "-all,trace+graphics"})

        def traced():
            with open(log, encoding="utf-8", errors="replace") as f:
                return READ_AWARENESS in f.read()
        # user32 reads the manifest before the program's own code runs: the trace comes first or not at all.
        wait_until(lambda: traced() or proc.poll() is not None, timeout=30)
        code = proc.poll()
        WINE.stop_all()
        with open(log, encoding="utf-8", errors="replace") as f:
            lines = f.read().splitlines()
        return [line.split(READ_AWARENESS, 1)[1].split('"', 1)[0] for line in lines
                if READ_AWARENESS in line], code
    finally:
        os.remove(log)


class ProgramManifestTest(unittest.TestCase):
    def tearDown(self):
        WINE.stop_all()

    def test_every_program_runs_system_aware(self):
        for what, program, args in PROGRAMS:
            with self.subTest(program=what):
                self.assertTrue(os.path.isfile(program), "not built: %s" % program)
                read, code = awareness_read(program, args)
                self.assertEqual(read, ["system"], "%s (exit code %s)" % (os.path.basename(program), code))

    def test_a_program_without_a_manifest_reads_none(self):
        # The window probe has no manifest: the trace above is the manifest's, not something Wine says of
        # every program.
        read, code = awareness_read(WINE.tool("support/window-probe/WindowProbe.exe"), ("list",))
        self.assertEqual(code, 0)
        self.assertEqual(read, [])


if __name__ == "__main__":
    unittest.main()
