"""DISPLAY SETUP's dialogs in the shipped program, chosen in the main menu as the operator does: the window
pattern and the slot fonts in the key packet and the settings file, the instruction list's button size, and
the touch operations sent back to the controller only when they changed."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from codes import REQUESTS  # noqa: E402
from pendant_case import WINE, PendantCase  # noqa: E402
from simulator import screen  # noqa: E402
from simulator.request import touch_settings  # noqa: E402

TOUCH_SETTINGS = REQUESTS["REQ_TOUCH_SETTINGS"]
DISPLAY_SETUP = 1002
# DISPLAY SETUP's sub-menu: its rows are its items in order.
FONT, BUTTON, PATTERN, TOUCH, SETUP_ROWS = 0, 1, 3, 4, 5
DIALOG = "Pendant Window"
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

    @staticmethod
    def wait_for(condition, timeout=30):
        """PendantCase.wait_for with a bound for a loaded machine, where one probe call can take seconds."""
        return PendantCase.wait_for(condition, timeout)

    def open_dialog(self, row, control):
        """Chooses DISPLAY SETUP's row in the main menu; the dialog once it holds control."""
        self.choose_menu_item(DISPLAY_SETUP, row, SETUP_ROWS)

        def opened():
            dialog = WINE.wait_window(DIALOG, timeout=0)
            return dialog if dialog and self.controls(dialog).get(control) else None
        dialog = self.wait_for(opened)
        self.assertIsNotNone(dialog, "DISPLAY SETUP row %d opened no dialog with control %d" % (row, control))
        return dialog

    def wait_closed(self, dialog):
        self.assertTrue(self.wait_for(lambda: WINE.info(dialog["hwnd"]) is None), "the dialog stayed")

    def settings_text(self):
        if not os.path.exists(self.settings):
            return ""
        with open(self.settings, "rb") as f:
            return f.read().decode("latin-1")

    def assertSettingsHold(self, *parts):
        """The settings file holds every part once the pendant has written it: it sends the new values in the
        key packet first and writes the file after laying the screen out again."""
        self.assertTrue(self.wait_for(lambda: all(part in self.settings_text() for part in parts)),
                        repr(self.settings_text()))

    def test_pattern_fonts_button_size_and_touch(self):
        self.start_pendant(start_screen=True)

        # Pattern 4 (left full height, right split), then OK: key byte 8.
        dialog = self.open_dialog(PATTERN, PATTERN_BUTTON + 4)
        self.click(dialog, PATTERN_BUTTON + 4, IDOK)
        self.wait_closed(dialog)
        self.assertIsNotNone(self.ctl.keys.wait(lambda p: p.raw[8] == 4, timeout=15), "pattern 4 not in the key packet")

        # Slot 2 Large and bold: key byte 11 and "[MultiWnd]".
        dialog = self.open_dialog(FONT, FONT_SLOT + 2)
        self.click(dialog, FONT_SLOT + 2, FONT_SIZE + 1, FONT_BOLD, IDOK)
        self.wait_closed(dialog)
        self.assertIsNotNone(self.ctl.keys.wait(lambda p: p.raw[11] == 0x82, timeout=15), "slot 2 font not sent")
        self.assertSettingsHold("[MultiWnd]", "FONT_SIZE_2=1\r\n", "FONT_BOLD_2=1\r\n")

        # The instruction list Small: "[InstList]" and key byte 19.
        dialog = self.open_dialog(BUTTON, SIZE_BUTTON + 3)
        self.click(dialog, SIZE_TARGET + 2, SIZE_BUTTON + 3)
        self.wait_closed(dialog)
        self.assertIsNotNone(self.ctl.keys.wait(lambda p: p.raw[19] == 1, timeout=15), "instruction list size not sent")
        self.assertSettingsHold("[InstList]\r\nBUTTON_SIZE=3\r\n")

        # Touch operations: the controller has switched scrolling off.
        self.send(screen.update_params(0x01))
        dialog = self.open_dialog(TOUCH, TOUCH_OK)
        self.click(dialog, ZOOM_DISABLE, KEYPAD_DISABLE, TOUCH_OK)
        self.wait_closed(dialog)
        sent = self.wait_requests(TOUCH_SETTINGS, 1)
        self.assertEqual(len(sent), 1)
        self.assertEqual(touch_settings(sent[0].payload), (0x11, 0, 0x0001))
        self.assertEqual(sent[0].payload[4:], bytes(28))
        # The dialog starts again from the controller's values (scrolling off), not from the request. OK without
        # a change and Esc after a change send nothing: the change confirmed after them is the next request,
        # which shows that the pendant handled both.
        dialog = self.open_dialog(TOUCH, TOUCH_OK)
        self.click(dialog, TOUCH_OK)
        self.wait_closed(dialog)
        dialog = self.open_dialog(TOUCH, PAGE_DISABLE)
        self.click(dialog, PAGE_DISABLE)
        WINE.probe("key", dialog["hwnd"], VK_ESCAPE)
        self.wait_closed(dialog)
        dialog = self.open_dialog(TOUCH, ZOOM_DISABLE)
        self.click(dialog, ZOOM_DISABLE, TOUCH_OK)
        self.wait_closed(dialog)
        sent = self.wait_requests(TOUCH_SETTINGS, 2)
        self.assertEqual([touch_settings(r.payload) for r in sent], [(0x11, 0, 0x0001), (0x11, 0, 0)])
        self.assertIsNone(self.proc.poll())


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]] + sys.argv[1:])
