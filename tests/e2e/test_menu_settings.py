"""The menus' button sizes, the default layout, the launcher's move of the main dialog and the remote
pendant's question, in the test build (its menus, fake general area) against the controller simulator:
sizes from the pendant-style command reach the key packet without a write, CHANGE BUTTON writes its
section and a restart reads it back before any style command, DEFAULT LAYOUT asks first and resets only
what changed, and the controller's connection request asks the operator with the pendant's own alert."""

import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from pendant_case import WINE, PendantCase  # noqa: E402
from simulator import screen  # noqa: E402

EXECUTE_MENU_ITEM = 0x8002  # the test-key window's "execute menu item": wparam top item, lparam sub-item
DISPLAY_SETUP, CHANGE_BUTTON, DEFAULT_LAYOUT = 1002, 1, 2
LAUNCHER, MOVE_ASIDE = 1001, 1003
BM_CLICK = 0xF5
SIZE_PULLDOWN, SIZE_BOLD, SIZE_SMALL = 2148, 2150, 2154
ALERT_FIRST, ALERT_SECOND = 2109, 2110  # OK / YES, and NO
REMOTE_REQUEST = 6  # the controller's link request in lamp byte 6: a remote pendant asks to connect
SET_KEY, PRESSED = 0x8001, 0x8000  # the test-key window's key entry
WM_KEYDOWN, WM_KEYUP, KEY_ASSIST = 0x100, 0x101, 0x9C
ASSIST_DISCONNECT, ASSIST_CANCEL = 2109, 2258
MODE_TEACH, MODE_REMOTE = 0x802D, 0x802F


class MenuSettingsTest(PendantCase):
    """The test build with its menus and fake general area."""
    NAME = "SETTINGS"
    WORK_PREFIX = "e2e-settings-"
    SETTINGS = True

    def start_pendant(self, extra=()):
        super().start_pendant(general_area=False, test_keys=True, extra=extra)

    def restart(self):
        self.restart_peers()
        self.start_pendant()

    def choose(self, item, sub_item):
        WINE.probe("post", self.keys["hwnd"], EXECUTE_MENU_ITEM, item, sub_item)

    def new_dialog(self, control, before):
        """A top-level window of the pendant, not there before, that holds the control."""
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            for w in WINE.windows():
                if w["hwnd"] in before or not w["visible"]:
                    continue
                if any(c["id"] == control for c in WINE.children(w["hwnd"])):
                    time.sleep(0.3)
                    return w
            time.sleep(0.1)
        self.fail("no dialog with control %d" % control)

    def click(self, dialog, *ids):
        children = {c["id"]: c for c in WINE.children(dialog["hwnd"])}
        for control in ids:
            WINE.probe("send", children[control]["hwnd"], BM_CLICK, 0, 0)

    def closed(self, dialog):
        deadline = time.monotonic() + 5
        while time.monotonic() < deadline and any(w["hwnd"] == dialog["hwnd"] for w in WINE.windows()):
            time.sleep(0.1)
        return not any(w["hwnd"] == dialog["hwnd"] for w in WINE.windows())

    def settings_text(self):
        if not os.path.exists(self.settings):
            return None
        with open(self.settings, "rb") as f:
            return f.read().decode("latin-1")

    def test_sizes_change_button_restart_default_layout_and_move_aside(self):
        self.start_pendant()
        self.assertTrue(screen.start_up(self.ctl.command))
        # The controller's size codes 1, 2, 0: key bytes 14, 15, 19; nothing written.
        self.assertTrue(self.ctl.command.send(screen.pendant_style(main_size=1, pulldown_size=2, inst_size=0)))
        sized = self.ctl.keys.wait(lambda p: (p.main_menu_size, p.pulldown_size) == (1, 2), timeout=5)
        self.assertIsNotNone(sized, "the style's sizes are not in the key packet")
        self.assertEqual(sized.inst_list_size, 0)
        self.assertIsNone(self.settings_text())

        # CHANGE BUTTON: the pull-down bar, bold, small.
        before = {w["hwnd"] for w in WINE.windows()}
        self.choose(DISPLAY_SETUP, CHANGE_BUTTON)
        dialog = self.new_dialog(SIZE_SMALL, before)
        self.click(dialog, SIZE_PULLDOWN, SIZE_BOLD, SIZE_SMALL)
        self.assertTrue(self.closed(dialog))
        self.assertIsNotNone(self.ctl.keys.wait(lambda p: p.pulldown_size == 1, timeout=5))
        self.assertEqual(self.settings_text(), "[PulldownMenu]\r\nBUTTON_SIZE=3\r\nBUTTON_BOLD=1\r\n")

        # A restart reads it back before any style command (the controller's style would set its own).
        self.restart()
        self.assertIsNotNone(self.ctl.keys.wait(lambda p: p.pulldown_size == 1, timeout=10),
                             "the stored bar size was not read back")

        # DEFAULT LAYOUT asks first; OK resets the bar, writes its section only, and the bytes return to 0.
        before = {w["hwnd"] for w in WINE.windows()}
        self.choose(DISPLAY_SETUP, DEFAULT_LAYOUT)
        alert = self.new_dialog(ALERT_FIRST, before)
        WINE.probe("command", alert["hwnd"], ALERT_FIRST)
        self.assertTrue(self.closed(alert))
        self.assertIsNotNone(self.ctl.keys.wait(lambda p: (p.main_menu_size, p.pulldown_size) == (0, 0), timeout=5))
        self.assertEqual(self.settings_text(), "[PulldownMenu]\r\nBUTTON_SIZE=2\r\nBUTTON_BOLD=0\r\n")

        # The launcher's move aside and back: at x 0 it moves to 100, from anywhere else back to 0.
        places = [WINE.info(self.window["hwnd"])["rect"][0]]
        for _ in range(3):
            self.choose(LAUNCHER, MOVE_ASIDE)
            time.sleep(0.5)
            places.append(WINE.info(self.window["hwnd"])["rect"][0])
        self.assertEqual(places[1:], [100 if before == 0 else 0 for before in places[:-1]])
        self.assertIn(100, places)
        self.assertIsNone(self.proc.poll())

    def test_a_remote_pendants_request_asks_with_the_pendants_alert(self):
        self.start_pendant()
        self.assertTrue(screen.start_up(self.ctl.command))
        for answer, request in ((ALERT_SECOND, 2), (ALERT_FIRST, 5)):
            with self.subTest(answer=answer):
                before = {w["hwnd"] for w in WINE.windows()}
                self.ctl.set_lamps(request=REMOTE_REQUEST)
                alert = self.new_dialog(ALERT_FIRST, before)
                self.assertFalse(any(w["text"] == "VpxMain" for w in WINE.windows() if w["hwnd"] not in before),
                                 "a system box was shown")
                WINE.probe("command", alert["hwnd"], answer)
                self.assertTrue(self.closed(alert))
                self.assertIsNotNone(self.ctl.keys.wait(lambda p: p.request == request, timeout=5),
                                     "link request %d not sent" % request)
                # The controller takes the answer and withdraws its request.
                self.ctl.set_lamps()
                time.sleep(0.5)
        self.assertIsNone(self.proc.poll())

    def test_the_held_assist_key_offers_the_disconnection_in_remote_mode_only(self):
        self.start_pendant(extra=("/L", "2"))  # the mode switch on teach
        self.assertTrue(screen.start_up(self.ctl.command))
        time.sleep(0.5)
        before = {w["hwnd"] for w in WINE.windows()}
        WINE.probe("post", self.window["hwnd"], WM_KEYDOWN, KEY_ASSIST, 1)
        assist = self.new_dialog(ASSIST_CANCEL, before)
        WINE.probe("post", self.window["hwnd"], WM_KEYUP, KEY_ASSIST, 0xC0000001)
        texts = [c["text"] for c in WINE.children(assist["hwnd"])]
        self.assertIn("Please choose the operation.", texts)
        before = {w["hwnd"] for w in WINE.windows()}
        WINE.probe("command", assist["hwnd"], ASSIST_DISCONNECT)
        alert = self.new_dialog(ALERT_FIRST, before)

        def buttons():
            return [c["text"] for c in WINE.children(alert["hwnd"])
                    if c["class"] == "Button" and c["visible"]]

        # The mode switch stands on teach: only Close (the alert draws its reason, text 2207, itself).
        self.assertEqual(buttons(), ["Close"])
        # The switch turned to REMOTE: teach released, remote pressed.
        WINE.probe("post", self.keys["hwnd"], SET_KEY, MODE_TEACH, 0)
        WINE.probe("post", self.keys["hwnd"], SET_KEY, MODE_REMOTE, PRESSED)
        deadline = time.monotonic() + 2
        while time.monotonic() < deadline and "YES" not in buttons():
            time.sleep(0.05)
        self.assertIn("YES", buttons())
        WINE.probe("command", alert["hwnd"], ALERT_FIRST)
        self.assertTrue(self.closed(alert))
        self.assertIsNotNone(self.ctl.keys.wait(lambda p: p.request == 5, timeout=5), "no disconnection request")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
