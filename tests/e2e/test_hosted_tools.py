"""The zero-point tools and the 3D view server, against the controller simulator: the main program is copied
with the hosted-program stand-in (as "Ortvane.exe" and "Dimview.exe") into a program folder of the
scenario's own. Programs 65 (/OFFSET) and 66 (/ABSO) run the tool in a slot: docked under "ZEROING Window",
its notices, the keyboard's text back through the shared mailbox, the controller's input data, the close.
The first 3D command starts one hidden server that reads each command from its block; program 73 docks the
running server into a slot and closing the slot only undocks it; a busy server drops a command, a hung one
gets posted commands at once and the time-out box for a sent one, and no second server starts. Wine does not
draw another process's docked window, so the window tree and the stand-in's log are checked, not pixels."""

import os
import struct
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from codes import REQUESTS, read_codes  # noqa: E402
from pendant_case import WINE, StandInCase  # noqa: E402
from simulator import screen  # noqa: E402

ZEROING_NOTICE = REQUESTS["REQ_ZEROING_NOTICE"]
LINK = read_codes("VpxMain/base/portable/LinkCodes.h", "")
FILE_READ = LINK["QV_FILE_READ_DATA_CODE"]
OFFSET, ABSOLUTE, VIEW_3D = 65, 66, 73
# The stand-ins' triggers (tests/support/hosted-peer): the tool's keyboard request and any notice of its own;
# the server's busy word and its hang.
TOOL_KEYBOARD, TOOL_NOTICE = 0x8001, 0x8005
SERVER_BUSY, SERVER_HANG = 0x8001, 0x8002


def checksum(payload):
    """The stand-in's checksum of a payload (32-bit FNV-1a)."""
    value = 2166136261
    for byte in payload:
        value = ((value ^ byte) * 16777619) & 0xFFFFFFFF
    return "%08x" % value


def input_data(kind, entries):
    """The controller's input data for the general area: its kind and entries of 8 bytes."""
    head = bytearray(272)
    head[260] = kind
    struct.pack_into("<H", head, 270, len(entries))
    return screen.screen_record(FILE_READ, bytes(head) + b"".join(entries))


class HostedToolsTest(StandInCase):
    NAME = "TOOLS"
    WORK_PREFIX = "e2e-tools-"
    CLEAR_PROFILE = False
    STAND_INS = (("DiskOnChip/Ortvane", "Ortvane.exe"), ("DiskOnChip/3DGraphic", "Dimview.exe"))

    def post(self, hwnd, message, wparam=0, lparam=0):
        WINE.probe("post", hwnd, message, wparam, lparam)

    def in_tree(self, title):
        """The pendant's descendant window with this title, or None."""
        return next((w for w in WINE.children(self.window["hwnd"]) if w["text"] == title), None)

    def top_level(self, title):
        return next((w for w in WINE.windows() if w["text"] == title), None)

    def draw(self, slot, program):
        self.send(screen.winarea_draw(slot, 0, program=program), screen.winarea_update([(slot, 0x0F, 0, 1)]))

    def docked_tool(self):
        """The tool's window once docked: visible, under "ZEROING Window", at the host's top left."""
        tool = self.wait_for(lambda: (lambda w: w if w and w["visible"] else None)(self.in_tree("ORTVANE")))
        self.assertIsNotNone(tool, "the tool's window is not in the pendant's window tree")
        host = WINE.info(tool["parent"])
        self.assertEqual(host["text"], "ZEROING Window")
        self.assertTrue(host["visible"])
        self.assertEqual(tool["rect"][:2], host["rect"][:2])
        return tool

    def test_zero_point_tools_in_a_slot(self):
        self.start_pendant()
        self.send(screen.winarea_create(0), screen.winarea_create(1))
        self.draw(0, OFFSET)
        line = self.wait_lines("zero-command-line", 1)
        self.assertEqual(len(line), 1)
        self.assertRegex(line[0], r"^zero-command-line /L\d+ /H\d+ /CIP127\.0\.0\.2 /PIP127\.0\.0\.1 /OFFSET$")
        tool = self.docked_tool()
        # Notice 8 is answered by command 6.
        self.assertEqual(self.wait_lines("zero-command 6 ", 1), ["zero-command 6 0"])

        # While slot 0 has a tool, slot 1 starts none (checked once the keyboard below has gone through the
        # tool: a tool started by the draw's handler would have logged its command line long before).
        self.draw(1, ABSOLUTE)

        # Notice 15 asks the controller with 2.
        self.post(tool["hwnd"], TOOL_NOTICE, 15, 0)
        notices = self.wait_requests(ZEROING_NOTICE, 1)
        self.assertEqual([r.payload[0] for r in notices], [2])

        # Mailbox 14 opens the keyboard with the tool's text; Enter returns it as mailbox 10.
        self.post(tool["hwnd"], TOOL_KEYBOARD)
        field = self.wait_for(self.keyboard_field)
        self.assertIsNotNone(field, "the keyboard did not open")
        self.assertEqual(field["text"], "P1")
        WINE.probe("key", field["hwnd"], 0x0D)
        self.assertEqual(self.wait_lines("zero-mail 10", 1), ["zero-mail 10 P1"])
        self.assertTrue(self.wait_for(lambda: self.keyboard_field() is None), "the keyboard stayed")
        self.assertEqual(len(self.lines("zero-command-line")), 1, "slot 1 started a tool")

        # Input data of kind 2 with six entries reaches the tool as four; kind 1 does not reach it: the mail
        # of a later kind 2 comes right after the first one's.
        entries = [struct.pack("<II", 0x11 * (i + 1), 0) for i in range(6)]
        self.send(input_data(1, entries), input_data(2, entries))
        self.assertEqual(self.wait_lines("zero-mail 15", 1), ["zero-mail 15 4 17"])
        self.send(input_data(2, [struct.pack("<II", 0x99, 0)] * 2))
        self.assertEqual(self.wait_lines("zero-mail 15", 2), ["zero-mail 15 4 17", "zero-mail 15 2 153"])

        # The slot switches to /ABSO: the first tool gets 29 and ends by its notices 29 and 9 while the second
        # docks in its place.
        self.draw(0, ABSOLUTE)
        self.assertEqual(len(self.wait_lines("zero-command-line", 2)), 2)
        self.assertTrue(self.lines("zero-command-line")[1].endswith(" /ABSO"))
        self.assertEqual(self.wait_lines("zero-command 29", 1), ["zero-command 29 0"])
        second = self.docked_tool()
        self.assertNotEqual(second["hwnd"], tool["hwnd"])
        self.assertEqual(len(self.wait_lines("zero-command 6 ", 2)), 2)

        # A controller window drawn into the slot closes the tool the same way.
        self.draw(0, 0)
        self.assertEqual(len(self.wait_lines("zero-command 29", 2)), 2)
        self.assertTrue(self.wait_for(lambda: self.in_tree("ORTVANE") is None and not self.top_level("ORTVANE")),
                        "the tool's window stayed")
        # Released: the slot takes a tool again. The release is posted when the tool's last notice is handled,
        # after its window went: a draw before it is refused as a second zero-point tool.
        self.drain(1)
        self.draw(0, OFFSET)
        self.assertEqual(len(self.wait_lines("zero-command-line", 3)), 3)
        self.docked_tool()

    def test_3d_view_server(self):
        self.start_pendant()
        pose = bytes((i * 7 + 3) & 0xFF for i in range(288))
        self.send(screen.view_3d_init(pose))
        # One hidden server from the program folder, told the main dialog; it read kind 1, 288 bytes.
        line = self.wait_lines("dim-command-line", 1)
        self.assertEqual(line, ["dim-command-line /L1 /H%d" % self.window["hwnd"]])
        self.assertEqual(self.wait_lines("dim-notify", 1), ["dim-notify 1 1 288 " + checksum(pose)])
        server = self.top_level("Dimview")
        self.assertIsNotNone(server)
        self.assertFalse(server["visible"])

        # A server still reading (its busy word set) drops the command; cleared, it takes the next, whose
        # notify is the second. The busy word is sent, not posted: it is set once the probe returns.
        WINE.probe("send", server["hwnd"], SERVER_BUSY, 1, 0)
        self.send(screen.view_3d_init(pose))
        WINE.probe("send", server["hwnd"], SERVER_BUSY, 0, 0)
        self.send(screen.screen_record(0x67, b"\x09\x09"))
        notified = self.wait_lines("dim-notify", 2)
        self.assertEqual(notified[1:], ["dim-notify 1 2 28 " + checksum(b"\x09\x09" + bytes(26))])

        # Program 73 docks the running server: no new process, told its hosting window.
        self.send(screen.winarea_create(0))
        self.draw(0, VIEW_3D)
        docked = self.wait_for(lambda: (lambda w: w if w and w["visible"] else None)(self.in_tree("Dimview")))
        self.assertIsNotNone(docked, "the server's window is not docked")
        self.assertEqual(docked["hwnd"], server["hwnd"])
        host = WINE.info(docked["parent"])
        self.assertEqual(host["text"], "3D Graphic Window")
        self.assertEqual(self.wait_lines("dim-msgwnd", 1), ["dim-msgwnd %d" % host["hwnd"]])
        self.assertEqual(len(self.lines("dim-command-line")), 1)

        # Closing the slot only undocks it: the server lives on and is fed as before.
        self.draw(0, 0)
        self.assertTrue(self.wait_for(lambda: self.in_tree("Dimview") is None), "the server stayed docked")
        undocked = self.top_level("Dimview")
        self.assertIsNotNone(undocked)
        self.assertEqual(undocked["hwnd"], server["hwnd"])
        self.send(screen.view_3d_init(pose))
        self.assertEqual(len(self.wait_lines("dim-notify", 3)), 3)

        # Hung: 0x6A is only posted and the pendant goes on at once; 0x6D gives the box after about 2 s.
        self.post(server["hwnd"], SERVER_HANG)
        self.assertEqual(self.wait_lines("dim-hang", 1), ["dim-hang"])
        # Once 0x6A was handled its notify waits in the hung server's queue as a posted message, and nothing
        # was sent to the server meanwhile (a send would have waited there for the 2-s bound).
        self.send(screen.screen_record(0x6A, bytes(360)))
        self.assertEqual(self.wait_lines("dim-waiting", 1), ["dim-waiting posted"])
        start = time.monotonic()
        self.assertTrue(self.ctl.command.send(screen.screen_record(0x6D, bytes(188))))

        def box():
            for w in WINE.windows():
                if w["owner"] == self.window["hwnd"] and w["class"] == "#32770" and w["visible"]:
                    if any(c["text"].startswith("3D Data Send Error") for c in WINE.children(w["hwnd"])):
                        return w
            return None

        shown = self.wait_for(box, timeout=15)
        took = time.monotonic() - start
        self.assertIsNotNone(shown, "no time-out box")
        self.assert_answers(shown["hwnd"], "the time-out box")
        self.assertFalse(WINE.info(server["hwnd"])["answered"], "the hung server answers")
        texts = [c["text"] for c in WINE.children(shown["hwnd"])]
        self.assertIn("3D Data Send Error: Timeout (MsgID=0x6d)\n", texts)
        # Not before the send's 2-s bound, and not never (the server hangs for good).
        self.assertGreater(took, 1.5)
        self.assertLess(took, 10)
        self.assertFalse(WINE.info(self.window["hwnd"])["enabled"])
        # 0x6D's notify was the first message sent to the server.
        self.assertEqual(self.lines("dim-waiting"), ["dim-waiting posted", "dim-waiting sent"])
        WINE.probe("command", shown["hwnd"], 1)
        self.assertTrue(self.wait_for(lambda: box() is None), "the box stayed")
        self.assertTrue(WINE.info(self.window["hwnd"])["enabled"])
        self.assertEqual(len(self.lines("dim-command-line")), 1)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
