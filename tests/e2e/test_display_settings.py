"""DISPLAY SETUP's dialogs in the test build with the program's own general area, chosen through the test
build's menu trigger as the main menu hands a choice over: the window pattern and the slot fonts in the
key packet and the settings file, the instruction list's button size, and the touch operations sent back
to the controller only when they changed."""

import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from codes import REQUESTS  # noqa: E402
from pendant_case import WINE, PendantCase  # noqa: E402
from simulator import screen  # noqa: E402
from simulator.request import touch_settings  # noqa: E402

TOUCH_SETTINGS = REQUESTS["REQ_TOUCH_SETTINGS"]
EXECUTE_MENU_ITEM = 0x8002  # the test-key window's "execute menu item": wparam top item, lparam sub-item
DISPLAY_SETUP = 1002
FONT, BUTTON, PATTERN, TOUCH = 0, 1, 3, 4
DIALOG = "Pendant Window"
BM_CLICK = 0xF5
IDOK, VK_ESCAPE = 1, 0x1B
# Control ids of the dialogs.
PATTERN_BUTTON = 2215        # + pattern
FONT_SLOT, FONT_BOLD, FONT_SIZE = 2200, 2204, 2205   # slot + index, size + class
SIZE_TARGET, SIZE_BUTTON = 2147, 2151                # target + menu, size + class
ZOOM_DISABLE, KEYPAD_DISABLE, PAGE_DISABLE, TOUCH_OK = 1047, 1050, 1058, 1053


class DisplaySettingsTest(PendantCase):
    NAME = "DISPLAY"
    WORK_PREFIX = "e2e-display-"
    SETTINGS = True

    def start_pendant(self):
        super().start_pendant(start_screen=True, test_keys=True)

    def open_dialog(self, sub_item):
        WINE.probe("post", self.keys["hwnd"], EXECUTE_MENU_ITEM, DISPLAY_SETUP, sub_item)
        dialog = WINE.wait_window(DIALOG, timeout=10)
        self.assertIsNotNone(dialog, "DISPLAY SETUP %d opened no dialog" % sub_item)
        time.sleep(0.3)
        return dialog

    def click(self, dialog, *ids):
        children = {c["id"]: c for c in WINE.children(dialog["hwnd"])}
        for control in ids:
            self.assertIn(control, children)
            WINE.probe("send", children[control]["hwnd"], BM_CLICK, 0, 0)

    def wait_closed(self, dialog):
        deadline = time.monotonic() + 5
        while time.monotonic() < deadline and any(w["hwnd"] == dialog["hwnd"] for w in WINE.windows()):
            time.sleep(0.1)
        self.assertFalse(any(w["hwnd"] == dialog["hwnd"] for w in WINE.windows()), "the dialog stayed")

    def settings_text(self):
        with open(self.settings, "rb") as f:
            return f.read().decode("latin-1")

    def touch_requests(self):
        seen, out = set(), []
        for r in self.peer.received(TOUCH_SETTINGS):
            if r.sequence not in seen:
                seen.add(r.sequence)
                out.append(r)
        return out

    def test_pattern_fonts_button_size_and_touch(self):
        self.start_pendant()

        # Pattern 4 (left full height, right split), then OK: key byte 8.
        dialog = self.open_dialog(PATTERN)
        self.click(dialog, PATTERN_BUTTON + 4, IDOK)
        self.wait_closed(dialog)
        self.assertIsNotNone(self.ctl.keys.wait(lambda p: p.raw[8] == 4, timeout=5), "pattern 4 not in the key packet")

        # Slot 2 Large and bold: key byte 11 and "[MultiWnd]".
        dialog = self.open_dialog(FONT)
        self.click(dialog, FONT_SLOT + 2, FONT_SIZE + 1, FONT_BOLD, IDOK)
        self.wait_closed(dialog)
        self.assertIsNotNone(self.ctl.keys.wait(lambda p: p.raw[11] == 0x82, timeout=5), "slot 2 font not sent")
        text = self.settings_text()
        self.assertIn("[MultiWnd]", text)
        self.assertIn("FONT_SIZE_2=1\r\n", text)
        self.assertIn("FONT_BOLD_2=1\r\n", text)

        # The instruction list Small: "[InstList]" and key byte 19.
        dialog = self.open_dialog(BUTTON)
        self.click(dialog, SIZE_TARGET + 2, SIZE_BUTTON + 3)
        self.wait_closed(dialog)
        self.assertIsNotNone(self.ctl.keys.wait(lambda p: p.raw[19] == 1, timeout=5), "instruction list size not sent")
        self.assertIn("[InstList]\r\nBUTTON_SIZE=3\r\n", self.settings_text())

        # Touch operations: the controller has switched scrolling off.
        self.assertTrue(self.ctl.command.send(screen.update_params(0x01)))
        time.sleep(0.3)
        dialog = self.open_dialog(TOUCH)
        self.click(dialog, ZOOM_DISABLE, KEYPAD_DISABLE, TOUCH_OK)
        self.wait_closed(dialog)
        deadline = time.monotonic() + 5
        while time.monotonic() < deadline and not self.touch_requests():
            time.sleep(0.1)
        sent = self.touch_requests()
        self.assertEqual(len(sent), 1)
        self.assertEqual(touch_settings(sent[0].payload), (0x11, 0, 0x0001))
        self.assertEqual(sent[0].payload[4:], bytes(28))
        # OK without a change and Esc after a change send nothing.
        dialog = self.open_dialog(TOUCH)
        self.click(dialog, TOUCH_OK)
        self.wait_closed(dialog)
        dialog = self.open_dialog(TOUCH)
        self.click(dialog, PAGE_DISABLE)
        WINE.probe("key", dialog["hwnd"], VK_ESCAPE)
        self.wait_closed(dialog)
        time.sleep(0.5)
        self.assertEqual(len(self.touch_requests()), 1)
        self.assertIsNone(self.proc.poll())


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
