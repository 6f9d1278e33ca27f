"""The layout window of the main program against the controller simulator and the fake launcher: the
start-up with the controller's start-up commands and its requests, the wait screen, the key
protection, the reconnection box, a lost link with and without a launcher, and a disconnection that
the controller asks for."""

import os
import struct
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from codes import LAUNCHER, REQUESTS  # noqa: E402
from pendant_case import WINE, PendantCase  # noqa: E402
from simulator import screen, wire  # noqa: E402
from winrun import FakeLauncher, wait_until  # noqa: E402

STARTUP_WARNING = "Orvandelkestryn"
CLOSE_QUESTION = "Confirmation of communication terminated"
BOX = "Pendant Information"
REQ_USER_LEVEL, REQ_PENDANT_READY = REQUESTS["REQ_USER_LEVEL"], REQUESTS["REQ_PENDANT_READY"]
REQ_AREA_BUTTON = REQUESTS["REQ_AREA_BUTTON"]
WAIT_BACKGROUND, WAIT_FRAMES = 2268, (2265, 2266, 2267)
AREA_BUTTONS = (2157, 2158)
WM_LBUTTONDOWN, WM_LBUTTONUP = 0x201, 0x202
HWND_CMD, CLOSE_CMD, END_CMD, WATCH_CMD = (LAUNCHER["VPX2LAUNCHER_%s_CMD" % n]
                                          for n in ("HWND", "CLOSE", "END", "WATCH"))


class LayoutTest(PendantCase):
    NAME = "LAYOUT"
    WORK_PREFIX = "e2e-layout-"
    # P13 0: a lost link is reported as such.
    PARAMS = {(139, 755): 0, (147, 139): 1}

    def setUp(self):
        super().setUp()
        self.launcher = None

    def tearDown(self):
        if self.launcher:
            self.launcher.stop()
        super().tearDown()

    def start(self, launcher=True, **bring_up):
        """Starts the pendant (beside the fake launcher, whose handle it gets with /H) and brings the link
        up with the given bring-up arguments (a watchdog of 3 s and the key sending unless given)."""
        extra = ()
        if launcher:
            self.launcher = FakeLauncher(WINE, self.work)
            extra = ("/H", self.launcher.hwnd)
        if not bring_up:
            self.start_pendant(extra=extra)
            return
        self.launch(*extra)
        self.assertIsNotNone(self.ctl.keys.wait(lambda p: True, timeout=30), "no key packet")
        self.ctl.bring_up(**bring_up)

    def screen(self):
        found = self.wait_for(lambda: next((c for c in WINE.children(self.window["hwnd"]) if c["id"] == 2), None))
        self.assertIsNotNone(found, "no layout window")
        return found

    def warning_on_click(self):
        """A click on the pendant screen during the start-up brings the warning; it is answered."""
        WINE.probe("click", self.screen()["hwnd"], 200, 200)
        box = WINE.wait_window(STARTUP_WARNING, timeout=10)
        self.assertIsNotNone(box, "a click during the start-up did not bring the warning")
        WINE.probe("key", box["hwnd"], 0x0D)
        self.assertTrue(self.wait_for(lambda: WINE.wait_window(STARTUP_WARNING, timeout=0) is None),
                        "the warning stayed")

    def no_warning_on_click(self):
        """A click on the pendant screen after the start-up brings no warning: an unlock sent after it (the
        start-up's last command again) is handled, and no warning is shown. The warning would have been
        raised while the click was handled, before the unlock."""
        WINE.probe("click", self.screen()["hwnd"], 200, 200)
        self.send(screen.main_menu_lock(0))
        self.assertIsNone(WINE.wait_window(STARTUP_WARNING, timeout=0), "the start-up warning came")

    def launcher_codes(self):
        return [(r["code"], struct.unpack("<ii", r["data"])[0] if r["code"] == END_CMD else None)
                for r in self.launcher.records()]

    def owned_windows(self):
        """Top-level windows of the pendant's process other than the main dialog."""
        return [w for w in WINE.windows() if w["pid"] == self.window["pid"] and w["hwnd"] != self.window["hwnd"]]

    def test_start_up_with_the_controller(self):
        self.start()
        self.warning_on_click()
        self.assertTrue(screen.start_up(self.ctl.command))
        self.settle()
        # The ready request goes out while the unlock is handled.
        self.assertEqual(len(self.requests(REQ_USER_LEVEL)), 1)
        self.assertEqual(len(self.requests(REQ_PENDANT_READY)), 1)
        # Every command reached the layout window once.
        codes = [c.fields["code"] for c in self.log.commands()]
        for code in (0x59, 0x5F, 0xA0, 0xA1, 0xA4):
            self.assertEqual(codes.count(code), 1, hex(code))
        # The start-up has ended: a click no longer raises the box; a second unlock sends no second ready.
        self.no_warning_on_click()
        self.assertEqual(len(self.requests(REQ_PENDANT_READY)), 1)
        # A normal end: the question, then the launcher hears 0x1004 and the program ends.
        WINE.probe("close", self.window["hwnd"])
        question = WINE.wait_window(CLOSE_QUESTION, timeout=10)
        self.assertIsNotNone(question)
        WINE.probe("command", question["hwnd"], 1)
        self.assertIsNotNone(WINE.wait_exit(self.proc, 20), "the program did not end")
        # The handle at the start and again when the screen is laid out, the watchdog armed, the end.
        self.assertEqual(self.launcher_codes(),
                         [(HWND_CMD, None), (WATCH_CMD, None), (HWND_CMD, None), (END_CMD, 0x1004), (CLOSE_CMD, None)])

    def wait_picture(self):
        def shown():
            return next((w for w in self.owned_windows() if w["visible"]
                         and any(c["id"] == WAIT_BACKGROUND for c in WINE.children(w["hwnd"]))), None)
        return self.wait_for(shown)

    def test_wait_screen_shown_and_the_layout_rebuilt(self):
        self.start(launcher=False)
        self.assertTrue(screen.start_up(self.ctl.command))
        self.settle()
        self.no_warning_on_click()
        self.ctl.set_lamps(wait=1)
        wait = self.wait_picture()
        self.assertIsNotNone(wait, "no wait picture")
        # The animation shows one frame at a time. The probe lists the children one by one, so a listing taken
        # while the animation turns can catch the old and the new frame: listings until a clean one.
        counts = []

        def one_frame():
            counts.append(len([c for c in WINE.children(wait["hwnd"]) if c["id"] in WAIT_FRAMES and c["visible"]]))
            return counts[-1] == 1
        self.assertTrue(wait_until(one_frame, 10, 0.05), counts)
        self.ctl.set_lamps(wait=0)
        self.assertTrue(self.wait_for(lambda: not any(w["hwnd"] == wait["hwnd"] for w in WINE.windows())),
                        "the wait picture stayed")
        # The layout was built again: the pendant is starting up anew until the controller unlocks.
        self.warning_on_click()
        ready = len(self.requests(REQ_PENDANT_READY))
        self.assertTrue(screen.start_up(self.ctl.command))
        self.settle()
        self.assertEqual(len(self.requests(REQ_PENDANT_READY)), ready + 1)
        self.no_warning_on_click()

    def area_button_click(self, ident):
        """A click on a button of the general area's button bar, as the operator's finger makes it."""
        button = next(c for c in WINE.children(self.window["hwnd"]) if c["id"] == ident)
        for message, wparam in ((WM_LBUTTONDOWN, 1), (WM_LBUTTONUP, 0)):
            WINE.probe("post", button["hwnd"], message, wparam, 10 | (10 << 16))

    def test_protect_code_holds_back_every_key(self):
        self.start(launcher=False)
        self.assertTrue(screen.start_up(self.ctl.command))
        self.send(screen.button_info([(0, 44, "OK"), (1, 45, "CANCEL")]))
        # Key '1' (byte 6 bit 0) held on the key sheet: it reaches the controller under the main menu's mask.
        sheet = self.key_sheet()
        mark = self.ctl.keys.count()
        self.hold_sheet_key(sheet)
        self.assertIsNotNone(self.ctl.keys.wait(lambda p: p.keys[6] & 1, timeout=5, after=mark),
                             "the key did not arrive")
        mark = self.ctl.keys.count()
        self.send(screen.protect_key(1))
        cleared = self.ctl.keys.wait(lambda p: p.keys == bytes(8), timeout=5, after=mark)
        self.assertIsNotNone(cleared, "the key bytes were not zeroed")
        # The key stays held: every packet from then on carries zero key bytes.
        self.assertTrue(wait_until(lambda: len([p for p in self.ctl.keys.packets() if p.when >= cleared.when]) > 3,
                                   10, 0.05), "no key packets under the protection")
        since = [p for p in self.ctl.keys.packets() if p.when >= cleared.when]
        self.assertTrue(all(p.keys == bytes(8) for p in since), since)
        self.assertIn(8, [e.fields["mode"] for e in self.log.entries() if e.kind == "keymode"])
        # The general area's buttons take no click under the protection (OK's click is handled before the
        # command that lifts it) and take one again after it.
        self.area_button_click(AREA_BUTTONS[0])
        mark = self.ctl.keys.count()
        self.send(screen.protect_key(0))
        self.assertIsNotNone(self.ctl.keys.wait(lambda p: p.keys[6] & 1, timeout=5, after=mark),
                             "the mask was not restored")
        self.area_button_click(AREA_BUTTONS[1])

        def codes():
            return [struct.unpack_from("<H", r.payload, 4)[0] for r in self.requests(REQ_AREA_BUTTON)]
        self.assertTrue(self.wait_for(lambda: 45 in codes()), "the button took no click after the protection")
        self.assertEqual(codes(), [45])
        self.hold_sheet_key(sheet, down=False)

    def test_reconnection_box_and_its_answer(self):
        self.start(launcher=False, watch_ms=10000)
        mark = len(self.ctl.command.received())
        self.assertTrue(self.ctl.command.send(wire.msg(wire.RECONNECT_DLG)))
        box = WINE.wait_window(BOX, timeout=10)
        self.assertIsNotNone(box, "no reconnection box")
        shown = time.time()
        ok = next(c for c in WINE.children(box["hwnd"]) if c["id"] == 1)
        self.assertTrue(ok["visible"], "the reconnection box has no OK")
        # The link is paused while the box is up: at most one key packet (one in flight when the box came)
        # from the box seen to OK posted, and no answer queued.
        self.assertEqual([p for p in self.ctl.command.received()[mark:]
                          if p.message and p.message[0] == wire.RECONNECT_DLG], [])
        posted = WINE.probe("post", box["hwnd"], 0x111, 1, 0)[0]["posted"]
        answer = self.ctl.command.wait_message(lambda m: m[0] == wire.RECONNECT_DLG, timeout=10, after=mark)
        self.assertIsNotNone(answer, "no 0x31 after OK")
        paused = [p for p in self.ctl.keys.packets() if shown <= p.when <= posted]
        self.assertLessEqual(len(paused), 1, (posted - shown, paused))
        # The controller takes the link up again: no second box.
        self.assertIsNotNone(self.ctl.command.ask(wire.msg(wire.WATCH_START, struct.pack("<HH", 10000, 0)),
                                                  wire.WATCH_START))
        self.settle()
        self.assertIsNone(WINE.wait_window(BOX, timeout=0))
        self.assertIsNone(self.proc.poll())

    def test_lost_link_reported_to_the_launcher_closes_the_program(self):
        self.start(watch_ms=500, send_start=False)
        self.ctl.faults.set(stopped=True)
        self.assertIsNotNone(WINE.wait_exit(self.proc, 30), "the program did not close after the lost link")
        codes = self.launcher_codes()
        self.assertIn((END_CMD, 0x2005), codes)
        # The lost link stays the end the launcher was told last.
        self.assertEqual([c for c in codes if c[0] == END_CMD], [(END_CMD, 0x2005)])
        self.assertEqual(codes[-1], (CLOSE_CMD, None))

    def test_lost_link_without_launcher_leaves_the_box_that_cannot_be_closed(self):
        self.start(launcher=False, watch_ms=500, send_start=False)
        self.ctl.faults.set(stopped=True)
        box = WINE.wait_window(BOX, timeout=15)
        self.assertIsNotNone(box, "no communication-error box")
        for attempt in (("key", box["hwnd"], 0x1B), ("key", box["hwnd"], 0x0D), ("command", box["hwnd"], 1),
                        ("command", box["hwnd"], 2), ("close", box["hwnd"])):
            WINE.probe(*attempt)
        # The sheet's command, posted after the attempts, hides and shows the key sheet once the window
        # thread has handled them.
        sheet = self.key_sheet()
        for shown in (False, True):
            WINE.probe("command", self.window["hwnd"], 1137)
            self.assertTrue(self.wait_for(lambda: WINE.info(sheet["hwnd"])["visible"] == shown), shown)
        self.assertIsNotNone(WINE.wait_window(BOX, timeout=0), "the box was closed")
        self.assertIsNone(self.proc.poll(), "the program ended")
        states = [e.fields["value"] for e in self.log.events("LINK_EVENT_LINK_STATE")]
        self.assertEqual(states, [0x1005])

    def test_disconnection_asked_by_the_controller(self):
        self.start()
        self.ctl.set_lamps(request=5)
        self.assertIsNotNone(self.ctl.keys.wait(lambda p: p.request == 5, timeout=5), "the pendant did not ask")
        self.ctl.set_lamps(request=1)
        code = WINE.wait_exit(self.proc, 30)
        self.assertIsNotNone(code, "the program did not end")
        codes = self.launcher_codes()
        self.assertEqual([c for c in codes if c[0] == END_CMD], [(END_CMD, 0x1004)])
        self.assertEqual(codes[-1], (CLOSE_CMD, None))
        self.assertIsNone(WINE.wait_window(BOX, timeout=0))


if __name__ == "__main__":
    unittest.main(verbosity=2)
