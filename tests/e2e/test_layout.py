"""The layout window of the main program against the controller simulator and the fake launcher: the
start-up with the controller's start-up commands and its requests, the wait screen, the key
protection, the reconnection box, a lost link with and without a launcher, and a disconnection that
the controller asks for."""

import os
import shutil
import struct
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from codes import LAUNCHER, REQUESTS  # noqa: E402
from linklog import LinkLog  # noqa: E402
from simulator import Controller, wire  # noqa: E402
from simulator import screen  # noqa: E402
from simulator.request import RequestPeer  # noqa: E402
from winrun import FakeLauncher, Wine, winpath  # noqa: E402

WINE = Wine.from_args()
NAME = "LAYOUT"
STARTUP_WARNING = "Orvandelkestryn"
CLOSE_QUESTION = "Confirmation of communication terminated"
BOX = "Pendant Information"
REQ_USER_LEVEL, REQ_PENDANT_READY = REQUESTS["REQ_USER_LEVEL"], REQUESTS["REQ_PENDANT_READY"]
WAIT_BACKGROUND = 2268
HWND_CMD, CLOSE_CMD, END_CMD, WATCH_CMD = (LAUNCHER["VPX2LAUNCHER_%s_CMD" % n]
                                          for n in ("HWND", "CLOSE", "END", "WATCH"))


class LayoutTest(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.mkdtemp(dir=WINE.build, prefix="e2e-layout-")
        shutil.rmtree(os.path.join(WINE.appdata(), "XQB"), ignore_errors=True)
        self.ctl = Controller().start()
        self.peer = RequestPeer().start()
        # P13 0: a lost link is reported as such.
        self.peer.params[(139, 755)] = 0
        self.peer.params[(147, 139)] = 1
        self.launcher = None

    def tearDown(self):
        WINE.stop_all()
        if self.launcher:
            self.launcher.stop()
        self.peer.stop()
        self.ctl.stop()
        shutil.rmtree(self.work, ignore_errors=True)

    def start_pendant(self, launcher=True, fake_areas=False):
        self.log = LinkLog(os.path.join(self.work, "link.log"))
        args = ["/D", "127.0.0.2", "/S", "127.0.0.1", "/M", "1", "/N" + NAME]
        if launcher:
            self.launcher = FakeLauncher(WINE, self.work)
            args = ["/H", self.launcher.hwnd] + args
        exe = WINE.tool("support/layout-fakes/VpxMainFakeAreas.exe") if fake_areas else WINE.bin("VpxMain.exe")
        self.proc = WINE.start(exe, *args, env={"VPXMAIN_LINK_LOG": winpath(self.log.path)})
        self.window = WINE.wait_window(r".*" + NAME, timeout=30)
        self.assertIsNotNone(self.window, "the main dialog did not appear")
        self.assertIsNotNone(self.ctl.keys.wait(lambda p: True, timeout=30), "no key packet")
        self.screen = next(c for c in WINE.children(self.window["hwnd"]) if c["id"] == 2)

    def bring_up(self, **kw):
        self.ctl.command.resend_interval = 0.05
        self.ctl.bring_up(**kw)

    def click_screen(self):
        """A click on the pendant screen; True when the start-up warning came up (it is answered)."""
        WINE.probe("click", self.screen["hwnd"], 200, 200)
        box = WINE.wait_window(STARTUP_WARNING, timeout=3)
        if box:
            WINE.probe("key", box["hwnd"], 0x0D)
            WINE.run(WINE.tool("support/window-probe/WindowProbe.exe"), "wait-gone", STARTUP_WARNING, 5000)
        return box is not None

    def launcher_codes(self, timeout=0):
        records = self.launcher.wait_records(lambda r: False, timeout=timeout) if timeout else self.launcher.records()
        return [(r["code"], struct.unpack("<ii", r["data"])[0] if r["code"] == END_CMD else None) for r in records]

    def owned_windows(self):
        """Top-level windows of the pendant's process other than the main dialog."""
        return [w for w in WINE.windows() if w["pid"] == self.window["pid"] and w["hwnd"] != self.window["hwnd"]]

    def test_start_up_with_the_controller(self):
        self.start_pendant()
        self.bring_up(watch_ms=3000)
        self.assertTrue(self.click_screen(), "a click during the start-up did not bring the warning")
        self.assertTrue(screen.start_up(self.ctl.command))
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline and not self.peer.received(REQ_PENDANT_READY):
            time.sleep(0.1)
        time.sleep(0.5)
        self.assertEqual(len(self.peer.received(REQ_USER_LEVEL)), 1)
        self.assertEqual(len(self.peer.received(REQ_PENDANT_READY)), 1)
        # Every command reached the layout window once.
        codes = [c.fields["code"] for c in self.log.commands()]
        for code in (0x59, 0x5F, 0xA0, 0xA1, 0xA4):
            self.assertEqual(codes.count(code), 1, hex(code))
        # The start-up has ended: a click no longer raises the box; a second unlock sends no second ready.
        self.assertFalse(self.click_screen(), "the start-up warning came after the unlock")
        self.assertTrue(self.ctl.command.send(screen.main_menu_lock(0)))
        time.sleep(0.5)
        self.assertEqual(len(self.peer.received(REQ_PENDANT_READY)), 1)
        # A normal end: the question, then the launcher hears 0x1004 and the program ends.
        WINE.probe("close", self.window["hwnd"])
        question = WINE.wait_window(CLOSE_QUESTION, timeout=10)
        self.assertIsNotNone(question)
        WINE.probe("command", question["hwnd"], 1)
        self.assertIsNotNone(WINE.wait_exit(self.proc, 20), "the program did not end")
        # The handle at the start and again when the screen is laid out, the watchdog armed, the end.
        self.assertEqual(self.launcher_codes(),
                         [(HWND_CMD, None), (WATCH_CMD, None), (HWND_CMD, None), (END_CMD, 0x1004), (CLOSE_CMD, None)])

    def test_wait_screen_shown_and_the_layout_rebuilt(self):
        self.start_pendant(launcher=False)
        self.bring_up(watch_ms=3000)
        self.assertTrue(screen.start_up(self.ctl.command))
        self.assertFalse(self.click_screen())
        self.ctl.set_lamps(wait=1)
        deadline = time.monotonic() + 10
        wait = None
        while wait is None and time.monotonic() < deadline:
            for w in self.owned_windows():
                if w["visible"] and any(c["id"] == WAIT_BACKGROUND for c in WINE.children(w["hwnd"])):
                    wait = w
            time.sleep(0.1)
        self.assertIsNotNone(wait, "no wait picture")
        # The animation shows one frame at a time. The probe lists the children one by one, so a listing taken
        # while the animation turns can catch the old and the new frame: a few listings, one of them clean.
        counts = []
        for _ in range(10):
            counts.append(len([c for c in WINE.children(wait["hwnd"])
                               if c["id"] in (2265, 2266, 2267) and c["visible"]]))
            if counts[-1] == 1:
                break
            time.sleep(0.05)
        self.assertEqual(counts[-1], 1, counts)
        self.ctl.set_lamps(wait=0)
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline and any(w["hwnd"] == wait["hwnd"] for w in WINE.windows()):
            time.sleep(0.1)
        self.assertFalse(any(w["hwnd"] == wait["hwnd"] for w in WINE.windows()), "the wait picture stayed")
        # The layout was built again: the pendant is starting up anew until the controller unlocks.
        self.assertTrue(self.click_screen(), "no new start-up after the wait")
        ready = len(self.peer.received(REQ_PENDANT_READY))
        self.assertTrue(screen.start_up(self.ctl.command))
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline and len(self.peer.received(REQ_PENDANT_READY)) == ready:
            time.sleep(0.1)
        self.assertEqual(len(self.peer.received(REQ_PENDANT_READY)), ready + 1)
        self.assertFalse(self.click_screen())

    def test_protect_code_holds_back_every_key(self):
        self.start_pendant(launcher=False, fake_areas=True)
        self.bring_up(watch_ms=3000)
        self.assertTrue(screen.start_up(self.ctl.command))
        keys = WINE.wait_window("VpxMain Test Keys", timeout=10, visible=False)
        self.assertIsNotNone(keys)
        # Key '1' (byte 6 bit 0) pressed: it reaches the controller under the main menu's mask.
        WINE.probe("post", keys["hwnd"], 0x8001, 0x31, 0x8000)
        self.assertIsNotNone(self.ctl.keys.wait(lambda p: p.keys[6] & 1, timeout=5), "the key did not arrive")
        mark = self.ctl.keys.count()
        self.assertTrue(self.ctl.command.send(screen.protect_key(1)))
        cleared = self.ctl.keys.wait(lambda p: p.keys == bytes(8), timeout=5, after=mark)
        self.assertIsNotNone(cleared, "the key bytes were not zeroed")
        time.sleep(0.5)
        since = [p for p in self.ctl.keys.packets() if p.when >= cleared.when]
        self.assertGreater(len(since), 3)
        self.assertTrue(all(p.keys == bytes(8) for p in since), since)
        self.assertIn("8", [e.text for e in self.log.entries() if e.kind == "keymode"])
        mark = self.ctl.keys.count()
        self.assertTrue(self.ctl.command.send(screen.protect_key(0)))
        self.assertIsNotNone(self.ctl.keys.wait(lambda p: p.keys[6] & 1, timeout=5, after=mark),
                             "the mask was not restored")
        self.assertTrue(any(e.kind == "area" and e.text.startswith("general.SetButtonMode 1")
                            for e in self.log.entries()))

    def test_reconnection_box_and_its_answer(self):
        self.start_pendant(launcher=False)
        self.bring_up(watch_ms=10000)
        mark = len(self.ctl.command.received())
        self.assertTrue(self.ctl.command.send(wire.msg(wire.RECONNECT_DLG)))
        box = WINE.wait_window(BOX, timeout=10)
        self.assertIsNotNone(box, "no reconnection box")
        ok = next(c for c in WINE.children(box["hwnd"]) if c["id"] == 1)
        self.assertTrue(ok["visible"], "the reconnection box has no OK")
        # The link is paused meanwhile: no key packets, nothing queued.
        count = self.ctl.keys.count()
        time.sleep(0.5)
        self.assertLessEqual(self.ctl.keys.count() - count, 1)
        self.assertIsNone(self.ctl.command.wait_message(lambda m: m[0] == wire.RECONNECT_DLG, timeout=0.2, after=mark))
        WINE.probe("command", box["hwnd"], 1)
        answer = self.ctl.command.wait_message(lambda m: m[0] == wire.RECONNECT_DLG, timeout=5, after=mark)
        self.assertIsNotNone(answer, "no 0x31 after OK")
        # The controller takes the link up again: no second box.
        self.assertIsNotNone(self.ctl.command.ask(wire.msg(wire.WATCH_START, struct.pack("<HH", 10000, 0)),
                                                  wire.WATCH_START))
        time.sleep(1.5)
        self.assertIsNone(WINE.wait_window(BOX, timeout=0.5))
        self.assertIsNone(self.proc.poll())

    def test_lost_link_reported_to_the_launcher_closes_the_program(self):
        self.start_pendant()
        self.bring_up(watch_ms=500, send_start=False)
        self.ctl.faults.set(stopped=True)
        self.assertIsNotNone(WINE.wait_exit(self.proc, 30), "the program did not close after the lost link")
        codes = self.launcher_codes()
        self.assertIn((END_CMD, 0x2005), codes)
        # The lost link stays the end the launcher was told last.
        self.assertEqual([c for c in codes if c[0] == END_CMD], [(END_CMD, 0x2005)])
        self.assertEqual(codes[-1], (CLOSE_CMD, None))

    def test_lost_link_without_launcher_leaves_the_box_that_cannot_be_closed(self):
        self.start_pendant(launcher=False)
        self.bring_up(watch_ms=500, send_start=False)
        self.ctl.faults.set(stopped=True)
        box = WINE.wait_window(BOX, timeout=15)
        self.assertIsNotNone(box, "no communication-error box")
        for attempt in (("key", box["hwnd"], 0x1B), ("key", box["hwnd"], 0x0D), ("command", box["hwnd"], 1),
                        ("command", box["hwnd"], 2), ("close", box["hwnd"])):
            WINE.probe(*attempt)
        time.sleep(1.0)
        self.assertIsNotNone(WINE.wait_window(BOX, timeout=1), "the box was closed")
        self.assertIsNone(self.proc.poll(), "the program ended")
        states = [e.fields["value"] for e in self.log.events("LINK_EVENT_LINK_STATE")]
        self.assertEqual(states, [0x1005])

    def test_disconnection_asked_by_the_controller(self):
        self.start_pendant()
        self.bring_up(watch_ms=3000)
        self.ctl.set_lamps(request=5)
        self.assertIsNotNone(self.ctl.keys.wait(lambda p: p.request == 5, timeout=5), "the pendant did not ask")
        self.ctl.set_lamps(request=1)
        code = WINE.wait_exit(self.proc, 30)
        self.assertIsNotNone(code, "the program did not end")
        codes = self.launcher_codes()
        self.assertEqual([c for c in codes if c[0] == END_CMD], [(END_CMD, 0x1004)])
        self.assertEqual(codes[-1], (CLOSE_CMD, None))
        self.assertIsNone(WINE.wait_window(BOX, timeout=0.5))


if __name__ == "__main__":
    unittest.main(verbosity=2)
