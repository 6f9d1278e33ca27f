"""One pendant against the controller simulator and the request peer: the start-up and clean-up that
the scenarios share. A scenario class sets NAME (the main dialog's title suffix) and WORK_PREFIX, and
SETTINGS = True when it writes the settings file (kept aside before the test and put back after)."""

import os
import shutil
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from linklog import LinkLog  # noqa: E402
from simulator import Controller, screen  # noqa: E402
from simulator.request import RequestPeer  # noqa: E402
from winrun import Wine, winpath  # noqa: E402

WINE = Wine.from_args()
TEST_BUILD = "support/layout-fakes/VpxMainFakeAreas.exe"


def log_lines(path, prefix):
    """The lines of a stand-in's log that start with prefix (none while the log does not exist)."""
    if not os.path.exists(path):
        return []
    with open(path, encoding="utf-8", errors="replace") as f:
        return [line.rstrip("\n") for line in f if line.startswith(prefix)]


def wait_log_lines(path, prefix, count, timeout=10):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline and len(log_lines(path, prefix)) < count:
        time.sleep(0.1)
    return log_lines(path, prefix)


class PendantCase(unittest.TestCase):
    NAME = "PENDANT"
    WORK_PREFIX = "e2e-"
    SETTINGS = False  # the scenario writes VpxMain.ini: start without it, put the old one back after
    CLEAR_PROFILE = True  # start without the per-user profile folder
    SETTLE = 0.3  # seconds the pendant gets to act on what send() sent
    PARAMS = {(147, 139): 1}  # the controller parameters the request peer answers

    def setUp(self):
        self.work = tempfile.mkdtemp(dir=WINE.build, prefix=self.WORK_PREFIX)
        if self.CLEAR_PROFILE:
            shutil.rmtree(os.path.join(WINE.appdata(), "XQB"), ignore_errors=True)
        self.settings = os.path.join(WINE.documents(), "XQB", "DiskOnChip", "PP_Sys", "VpxMain.ini")
        self.saved = None
        if self.SETTINGS and os.path.exists(self.settings):
            with open(self.settings, "rb") as f:
                self.saved = f.read()
            os.remove(self.settings)
        self.start_peers()

    def tearDown(self):
        WINE.stop_all()
        self.peer.stop()
        self.ctl.stop()
        if self.SETTINGS:
            if self.saved is None:
                if os.path.exists(self.settings):
                    os.remove(self.settings)
            else:
                with open(self.settings, "wb") as f:
                    f.write(self.saved)
        shutil.rmtree(self.work, ignore_errors=True)

    def start_peers(self):
        self.ctl = Controller().start()
        self.peer = RequestPeer().start()
        self.peer.params.update(self.PARAMS)

    def restart_peers(self):
        WINE.stop_all()
        self.ctl.stop()
        self.peer.stop()
        self.start_peers()

    def start_pendant(self, general_area=True, test_keys=False, start_screen=False, extra=(), env=None,
                      exe=None, language=1):
        """Starts exe (by default the test build; the program's own general area unless general_area is
        false), waits for its main dialog and first key packet and brings the link up with the controller's
        language number (1 English, 0 Japanese); start_screen also sends
        the start-up screen, test_keys finds the test build's hidden key window as self.keys."""
        self.log = LinkLog(os.path.join(self.work, "link.log"))
        environment = {"VPXMAIN_LINK_LOG": winpath(self.log.path)}
        if general_area:
            environment["VPXMAIN_REAL_GENERAL_AREA"] = "1"
        environment.update(env or {})
        self.proc = WINE.start(exe or WINE.tool(TEST_BUILD), "/D", "127.0.0.2", "/S", "127.0.0.1", "/M", "1",
                               "/N" + self.NAME, *extra, env=environment)
        self.window = WINE.wait_window(r".*" + self.NAME, timeout=30)
        self.assertIsNotNone(self.window, "the main dialog did not appear")
        self.assertIsNotNone(self.ctl.keys.wait(lambda p: True, timeout=30), "no key packet")
        self.ctl.command.resend_interval = 0.05
        self.ctl.bring_up(language=language, watch_ms=3000)
        if start_screen:
            self.assertTrue(screen.start_up(self.ctl.command))
        if test_keys:
            self.keys = WINE.wait_window("VpxMain Test Keys", timeout=10, visible=False)
            self.assertIsNotNone(self.keys)

    def send(self, *messages):
        for m in messages:
            self.assertTrue(self.ctl.command.send(m))
        time.sleep(self.SETTLE)

    def requests(self, code):
        """The requests of one code that reached the peer, each once however often it was resent."""
        seen, out = set(), []
        for r in self.peer.received(code):
            if r.sequence not in seen:
                seen.add(r.sequence)
                out.append(r)
        return out

    @staticmethod
    def wait_for(condition, timeout=10):
        """The first true answer of condition, polled every 0.2 s; its last answer after timeout seconds."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            found = condition()
            if found:
                return found
            time.sleep(0.2)
        return condition()

    def wait_requests(self, code, count, timeout=5):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline and len(self.requests(code)) < count:
            time.sleep(0.1)
        return self.requests(code)


class StandInCase(PendantCase):
    """A pendant started from a copy of the program folder in which the hosted stand-in stands in for the
    programs it starts: STAND_INS lists (folder below the program folder, file name). The stand-ins log to
    peer.log in the work folder."""
    STAND_INS = ()
    START_SCREEN = True

    def setUp(self):
        super().setUp()
        self.program = os.path.join(self.work, "program")
        shutil.copytree(os.path.join(WINE.build, "bin"), self.program)
        peer = WINE.tool("support/hosted-peer/HostedPeer.exe")
        for folder, name in self.STAND_INS:
            target = os.path.join(self.program, folder)
            os.makedirs(target, exist_ok=True)
            shutil.copy(peer, os.path.join(target, name))
        self.peer_log = os.path.join(self.work, "peer.log")

    def start_pendant(self, env=None):
        environment = {"VPX_PEER_LOG": winpath(self.peer_log)}
        environment.update(env or {})
        super().start_pendant(general_area=False, start_screen=self.START_SCREEN, env=environment,
                              exe=os.path.join(self.program, "VpxMain.exe"))

    def lines(self, prefix):
        return log_lines(self.peer_log, prefix)

    def wait_lines(self, prefix, count, timeout=10):
        return wait_log_lines(self.peer_log, prefix, count, timeout)
