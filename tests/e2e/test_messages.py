"""The message line, the message list, the status strip and the controller's error dialog against the
controller simulator: what they show (the pendant's trace and the window tree), their keys and clicks, the
message lock and the error's acknowledgement on the key link."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from codes import REQUESTS  # noqa: E402
from pendant_case import WINE, PendantCase  # noqa: E402
from simulator import screen  # noqa: E402
from winrun import wait_until  # noqa: E402

REQ_USER_LEVEL = REQUESTS["REQ_USER_LEVEL"]
VK_DOWN, VK_ESCAPE = 0x28, 0x1B
LINE_ID, LIST_ID, STRIP_ID, COUNTER_ID, OK_ID = 400, 410, 300, 0xFFFF, 1037


def one_held(packet):
    """Key '1' of the key sheet: key byte 6, bit 0."""
    return packet.keys[6] & 1


class MessagesTest(PendantCase):
    NAME = "MESSAGES"
    WORK_PREFIX = "e2e-messages-"

    def setUp(self):
        super().setUp()
        self.start_pendant(start_screen=True)
        self.screen = self.wait_for(lambda: next((c for c in WINE.children(self.window["hwnd"]) if c["id"] == 2),
                                                 None))
        self.assertIsNotNone(self.screen, "no layout window")

    def child(self, ident, parent=None):
        found = [c for c in WINE.children(parent or self.screen["hwnd"]) if c["id"] == ident]
        return found[0] if found else None

    def at(self, window):
        """The window's rectangle on the pendant screen."""
        x, y = self.screen["client"][0], self.screen["client"][1]
        r = window["rect"]
        return (r[0] - x, r[1] - y, r[2] - x, r[3] - y)

    def lines(self, kind):
        return [e.fields for e in self.log.entries() if e.kind == kind]

    def wait_line(self, kind, timeout=10, **wanted):
        """Waits for a trace entry of the kind whose fields hold the wanted values."""
        def matches(e):
            return e.kind == kind and all(e.fields.get(k) == v for k, v in wanted.items())
        found = self.log.wait(lambda entries: any(matches(e) for e in entries), timeout)
        self.assertIsNotNone(found, "no %s line with %r in %s" % (kind, wanted, self.lines(kind)[-5:]))

    def test_message_line_list_and_lock(self):
        self.send(screen.message_info([(2, "FIRST", b""), (4, "!", b""), (3, "SECOND", b""),
                                       (4, "THIRD", b"\x01")], period=3))
        self.wait_line("msgline", key=0, first_icon=503, first_x=5, second_icon=501, second_x=45, text_x=85)
        line = self.child(LINE_ID)
        self.assertEqual(self.at(line), (240, 438, 640, 480))
        self.assertTrue(line["visible"])
        # It turns every 3 s; the "!" entry took no key, so the keys are 0, 1, 2.
        self.wait_line("msgline", key=1, first_icon=503, first_x=5, second_icon=500, second_x=45)
        self.wait_line("msgline", key=2, first_icon=503, first_x=5, second_icon=504, second_x=45)
        # A long text scrolls; one short message ends all three and the scrolling.
        self.send(screen.message_info([(2, "A very long message that cannot fit on the line " * 2, b"")]))
        self.wait_line("msgline", first_icon=501, first_x=5, second_icon=0, second_x=45, text_x=45, scroll=1)
        self.send(screen.message_info([(3, "OK", b"")]))
        self.wait_line("msgline", key=0, first_icon=500, first_x=5, second_icon=0, second_x=45, text_x=45, scroll=0,
                       rotate=0)

        # Period 0: the first click focuses the line, the second opens the list.
        self.send(screen.message_info([(2, "ONE", b""), (3, "TWO", b""), (4, "THREE", b"")]))
        self.wait_line("msgline", key=0, first_icon=503, first_x=5, second_icon=501, second_x=45, text_x=85, scroll=0,
                       rotate=0)
        WINE.probe("click", line["hwnd"], 200, 20)
        self.drain(hops=1)
        self.assertFalse(self.child(LIST_ID)["visible"], "the first click opened the list")
        WINE.probe("click", line["hwnd"], 200, 20)
        self.assertTrue(self.wait_for(lambda: self.child(LIST_ID)["visible"]), "the second click did not open the list")
        listing = self.child(LIST_ID)
        self.assertEqual(self.at(listing), (0, 334, 660, 480))
        self.assertTrue(self.wait_for(lambda: self.child(COUNTER_ID, listing["hwnd"])["text"] == "1 / 3"),
                        self.child(COUNTER_ID, listing["hwnd"])["text"])
        rows = next(c for c in WINE.children(listing["hwnd"]) if c["text"] == "Multi Message List Panel")
        for key in (VK_DOWN, VK_DOWN, VK_ESCAPE):
            WINE.probe("key", rows["hwnd"], key)
        self.wait_line("msgline", key=2, first_icon=503, first_x=5, second_icon=504, second_x=45)
        self.assertTrue(self.wait_for(lambda: not self.child(LIST_ID)["visible"]), "Esc left the list open")

        # A kind-1 message locks the screen: key mode 7, and key '1' held on the key sheet no longer
        # reaches the key bytes.
        sheet = self.key_sheet()
        lock = [(1, "EMERGENCY STOP", b""), (3, "TWO", b"")]
        self.send(screen.message_info(lock))
        self.wait_line("keymode", mode=7)
        mark = self.ctl.keys.count()
        self.hold_sheet_key(sheet)
        # The same lock again, handled after the press: key packets built from then on are built with '1' held.
        self.send(screen.message_info(lock))
        held_from = [e.when for e in self.log.entries() if e.kind == "handled"][-1]
        self.assertTrue(wait_until(lambda: len([p for p in self.ctl.keys.packets() if p.when > held_from]) >= 2,
                                   10, 0.05), "no key packets under the lock")
        # A packet without kind 1 releases the lock and the key; nothing before the release carried it.
        self.send(screen.message_info([(3, "TWO", b"")]))
        released = self.ctl.keys.wait(one_held, timeout=5, after=mark)
        self.assertIsNotNone(released, "the key did not come back after the lock")
        unlock = [e.when for e in self.log.commands(screen.MSG_INFO)][-1]
        self.assertGreater(released.when, unlock, "the key got through under the lock")
        self.hold_sheet_key(sheet, down=False)

    def test_status_strip(self):
        self.send(screen.status_data({0: 3, 1: 2, 7: 1, 8: 5}))
        for kind, icon in ((0, 803), (1, 843), (7, 935)):
            self.wait_line("status", item=kind, icon=icon, shown=1)
        strip = self.child(STRIP_ID)
        self.assertEqual(self.at(strip), (338, 0, 640, 43))
        items = {c["id"]: c for c in WINE.children(strip["hwnd"])}
        for ident in (310, 311, 317):
            self.assertTrue(items[ident]["visible"], ident)
        self.assertFalse(items[318]["visible"], "kind 8 with value 5 is shown")
        # A click on the strip asks for the focus and is refused: the focus stays where it was, so the key
        # mode (which follows the focused area) does not change.
        modes = self.lines("keymode")
        WINE.probe("click", items[310]["hwnd"], 5, 5)
        self.drain(hops=1)
        self.assertEqual(self.lines("keymode"), modes)
        # The user level is read again when kind 3 comes beside a raised alarm.
        self.send(screen.status_data({3: 1, 5: 1}))
        asked = len(self.requests(REQ_USER_LEVEL))
        self.send(screen.status_data({3: 1, 5: 1}))
        self.assertEqual(len(self.wait_requests(REQ_USER_LEVEL, asked + 1)), asked + 1)

    def error_dialogs(self):
        """The shown error dialogs: dialogs on the layout window that hold the acknowledgement button."""
        below = WINE.children(self.screen["hwnd"])
        return [w for w in below if w["parent"] == self.screen["hwnd"] and w["visible"] and w["class"] == "#32770"
                and any(c["parent"] == w["hwnd"] and c["id"] == OK_ID for c in below)]

    def test_error_dialog(self):
        self.send(screen.message_info([(3, "READY", b"")]))
        self.send(screen.error_dialog("E1234", "01", "Overload of axis S", detail="S-AXIS", marks={0},
                                      caption="RESET", kind=1))
        self.wait_line("errordlg", icon=137, x=80, width=480)
        opened = self.lines("errordlg")[-1]
        top, height = opened["y"], opened["height"]
        self.assertEqual(2 * top + height, 480, "the dialog is not centred on the screen")
        dialogs = self.error_dialogs()
        self.assertEqual(len(dialogs), 1)
        dialog = dialogs[0]
        # The acknowledgement: Esc on the key link for a moment (70 ms); the dialog stays.
        self.timed_press(lambda p: p.esc, lambda: WINE.probe("command", dialog["hwnd"], OK_ID), 70, "Esc")
        for key in (0x0D, VK_ESCAPE, 0x20):
            WINE.probe("key", dialog["hwnd"], key)
        self.drain(hops=1)
        self.assertEqual([w["hwnd"] for w in self.error_dialogs()], [dialog["hwnd"]])
        # A second record leaves the first shown; word 1 keeps it, word 0 closes it.
        self.send(screen.error_dialog("E9999", "02", "Another"), screen.error_dialog_end(1))
        self.assertEqual(len(self.lines("errordlg")), 1)
        self.assertEqual([w["hwnd"] for w in self.error_dialogs()], [dialog["hwnd"]])
        self.send(screen.error_dialog_end(0))
        self.assertTrue(self.wait_for(lambda: not self.error_dialogs()), "the dialog stayed")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]] + sys.argv[1:])
