"""The menus' button sizes, the default layout, the launcher's move of the main dialog and the remote
pendant's question, in the shipped program against the controller simulator, chosen in the main menu as the
operator does: sizes from the pendant-style command reach the key packet without a write, CHANGE BUTTON writes
its section and a restart reads it back before any style command, DEFAULT LAYOUT asks first and resets only
what changed, the controller's connection request asks the operator with the pendant's own alert, and the
held assist key offers the disconnection in remote mode only."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from pendant_case import WINE, PendantCase  # noqa: E402
from simulator import screen  # noqa: E402

# DISPLAY SETUP's sub-menu: its rows are its items in order.
DISPLAY_SETUP, CHANGE_BUTTON, DEFAULT_LAYOUT, SETUP_ROWS = 1002, 1, 2, 5
# The controller's launcher entry: its one sub-item moves the main dialog aside and back.
LAUNCHER, MOVE_ASIDE = 1001, 1003
MENU = (("JOB", 1, 1), ("LAUNCHER", LAUNCHER, LAUNCHER))
SUB_MENUS = ((LAUNCHER, (("MOVE ASIDE", MOVE_ASIDE, 16, 1),)),)
SIZE_PULLDOWN, SIZE_BOLD, SIZE_SMALL = 2148, 2150, 2154
ALERT_FIRST, ALERT_SECOND = 2109, 2110  # OK / YES, and NO
REMOTE_REQUEST = 6  # the controller's link request in lamp byte 6: a remote pendant asks to connect
WM_KEYDOWN, WM_KEYUP, KEY_ASSIST = 0x100, 0x101, 0x9C
ASSIST_DISCONNECT, ASSIST_CANCEL = 2109, 2258
SWITCH_REMOTE = 1136  # the strip's mode switch at REMOTE


class MenuSettingsTest(PendantCase):
    NAME = "SETTINGS"
    WORK_PREFIX = "e2e-settings-"
    SETTINGS = True

    @staticmethod
    def wait_for(condition, timeout=30):
        """PendantCase.wait_for with a bound for a loaded machine, where one probe call can take seconds."""
        return PendantCase.wait_for(condition, timeout)

    def start_pendant(self, extra=(), style=True):
        """The program with the controller's screen: its menu holds the launcher entry. Without style the
        start-up sends no pendant-style command, so the stored sizes stay."""
        super().start_pendant(extra=extra)
        if style:
            self.assertTrue(screen.start_up(self.ctl.command, menu=MENU, sub_menus=SUB_MENUS))
        else:
            steps = [screen.startup_params(), screen.top_menu_info(MENU), screen.top_menu_disp([m[1] for m in MENU])]
            for top, entries in SUB_MENUS:
                steps += [screen.sub_menu_info(top, entries), screen.sub_menu_disp(top, [e[1] for e in entries])]
            self.send(*steps, screen.main_menu_lock(0))
        self.settle()

    def closed(self, dialog):
        return self.wait_for(lambda: WINE.info(dialog["hwnd"]) is None)

    def settings_text(self):
        if not os.path.exists(self.settings):
            return None
        with open(self.settings, "rb") as f:
            return f.read().decode("latin-1")

    def assertSettingsBecome(self, expected):
        """The settings file holds the text once the pendant has written it: it sends the new sizes in the key
        packet first and writes the file after laying the screen out again."""
        self.assertTrue(self.wait_for(lambda: self.settings_text() == expected), repr(self.settings_text()))

    def test_sizes_change_button_restart_default_layout_and_move_aside(self):
        self.start_pendant()
        # The controller's size codes 1, 2, 0: key bytes 14, 15, 19; nothing written.
        self.send(screen.pendant_style(main_size=1, pulldown_size=2, inst_size=0))
        sized = self.ctl.keys.wait(lambda p: (p.main_menu_size, p.pulldown_size) == (1, 2), timeout=15)
        self.assertIsNotNone(sized, "the style's sizes are not in the key packet")
        self.assertEqual(sized.inst_list_size, 0)
        self.assertIsNone(self.settings_text())

        # CHANGE BUTTON: the pull-down bar, bold, small.
        before = {w["hwnd"] for w in WINE.windows()}
        self.choose_menu_item(DISPLAY_SETUP, CHANGE_BUTTON, SETUP_ROWS)
        dialog = self.new_dialog(SIZE_SMALL, before)
        self.click(dialog, SIZE_PULLDOWN, SIZE_BOLD, SIZE_SMALL)
        self.assertTrue(self.closed(dialog))
        self.assertIsNotNone(self.ctl.keys.wait(lambda p: p.pulldown_size == 1, timeout=15))
        self.assertSettingsBecome("[PulldownMenu]\r\nBUTTON_SIZE=3\r\nBUTTON_BOLD=1\r\n")

        # A restart reads it back; the start-up sends no style command (the controller's style would set its
        # own sizes).
        self.restart_peers()
        self.start_pendant(style=False)
        self.assertIsNotNone(self.ctl.keys.wait(lambda p: p.pulldown_size == 1, timeout=15),
                             "the stored bar size was not read back")

        # DEFAULT LAYOUT asks first; OK resets the bar and writes its section, and the instruction list laid out
        # again after it is written as standard; the bytes return to 0.
        before = {w["hwnd"] for w in WINE.windows()}
        self.choose_menu_item(DISPLAY_SETUP, DEFAULT_LAYOUT, SETUP_ROWS)
        alert = self.new_dialog(ALERT_FIRST, before)
        self.click(alert, ALERT_FIRST)
        self.assertTrue(self.closed(alert))
        self.assertIsNotNone(self.ctl.keys.wait(lambda p: (p.main_menu_size, p.pulldown_size) == (0, 0), timeout=15))
        self.assertSettingsBecome("[PulldownMenu]\r\nBUTTON_SIZE=2\r\nBUTTON_BOLD=0\r\n"
                                  "[InstList]\r\nBUTTON_SIZE=2\r\nBUTTON_BOLD=0\r\n")

        # The launcher's move aside and back: at x 0 it moves to 100, from anywhere else back to 0.
        places = [WINE.info(self.window["hwnd"])["rect"][0]]
        for _ in range(3):
            expected = 100 if places[-1] == 0 else 0
            self.choose_menu_item(LAUNCHER, 0, 1)
            self.assertTrue(self.wait_for(lambda: WINE.info(self.window["hwnd"])["rect"][0] == expected),
                            "the main dialog did not move from x %d to %d" % (places[-1], expected))
            places.append(expected)
        self.assertIn(100, places)
        self.assertIsNone(self.proc.poll())

    def test_a_remote_pendants_request_asks_with_the_pendants_alert(self):
        self.start_pendant()
        for answer, request in ((ALERT_SECOND, 2), (ALERT_FIRST, 5)):
            with self.subTest(answer=answer):
                before = {w["hwnd"] for w in WINE.windows()}
                self.ctl.set_lamps(request=REMOTE_REQUEST)
                alert = self.new_dialog(ALERT_FIRST, before)
                self.assertFalse(any(w["text"] == "VpxMain" for w in WINE.windows() if w["hwnd"] not in before),
                                 "a system box was shown")
                self.click(alert, answer)
                self.assertTrue(self.closed(alert))
                self.assertIsNotNone(self.ctl.keys.wait(lambda p: p.request == request, timeout=15),
                                     "link request %d not sent" % request)
                # The controller takes the answer and withdraws its request: a refusal is withdrawn too, so
                # that the next request asks again.
                mark = self.ctl.keys.count()
                self.ctl.set_lamps()
                if request == 2:
                    self.assertIsNotNone(self.ctl.keys.wait(lambda p: p.request == 0, timeout=15, after=mark),
                                         "the refusal stayed in the key packet")
        self.assertIsNone(self.proc.poll())

    def disconnection_alert(self):
        """The held assist key and the assist dialog's DISCONNECT: the alert that follows."""
        before = {w["hwnd"] for w in WINE.windows()}
        WINE.probe("post", self.window["hwnd"], WM_KEYDOWN, KEY_ASSIST, 1)
        assist = self.new_dialog(ASSIST_CANCEL, before)
        WINE.probe("post", self.window["hwnd"], WM_KEYUP, KEY_ASSIST, 0xC0000001)
        texts = [c["text"] for c in WINE.children(assist["hwnd"])]
        self.assertIn("Please choose the operation.", texts)
        before = {w["hwnd"] for w in WINE.windows()}
        self.click(assist, ASSIST_DISCONNECT)
        return self.new_dialog(ALERT_FIRST, before)

    def test_the_held_assist_key_offers_the_disconnection_in_remote_mode_only(self):
        self.start_pendant(extra=("/L", "2"))  # the mode switch on teach
        alert = self.disconnection_alert()

        def buttons():
            return [c["text"] for c in WINE.children(alert["hwnd"])
                    if c["class"] == "Button" and c["visible"]]

        # The mode switch stands on teach: only Close (the alert draws its reason, text 2207, itself).
        self.assertEqual(buttons(), ["Close"])
        self.click(alert, ALERT_FIRST)
        self.assertTrue(self.closed(alert))

        # The operator turns the switch to REMOTE on the strip (the alert disables the main dialog, so it
        # happens between two alerts): the key packet's switch byte says so, and the next alert offers YES.
        mark = self.ctl.keys.count()
        strip = {c["id"]: c for c in WINE.children(self.window["hwnd"])}
        WINE.probe("click", strip[SWITCH_REMOTE]["hwnd"], 10, 10)
        self.assertIsNotNone(self.ctl.keys.wait(lambda p: p.switch0 & 0x0C == 0x04, timeout=15, after=mark),
                             "the switch at REMOTE is not in the key packet")
        alert = self.disconnection_alert()
        self.assertEqual(buttons(), ["YES", "NO"])
        self.click(alert, ALERT_FIRST)
        self.assertTrue(self.closed(alert))
        self.assertIsNotNone(self.ctl.keys.wait(lambda p: p.request == 5, timeout=15), "no disconnection request")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]] + sys.argv[1:])
