"""The ladder editor hosted in a general-area slot, against the controller simulator: the main program is
copied with the hosted-program stand-in (as "KelvadraCE.exe") into a program folder of the scenario's own,
so that nothing test-only lies beside the shipped programs. Program 129 is drawn into slot 0: the start's
requests, the command line and the docked window; the load of the controller's ladder; the save with its
store, both answers of the store; the monitor relay; and the close when a controller window replaces the
editor. Wine does not draw another process's docked window, so the window tree is checked, not pixels."""

import os
import shutil
import struct
import sys
import time
import unittest
import zlib

sys.path.insert(0, os.path.dirname(__file__))
from codes import REQUESTS  # noqa: E402
from pendant_case import WINE, PendantCase, log_lines, wait_log_lines  # noqa: E402
from simulator import screen  # noqa: E402
from simulator.request import IMAGE_BYTES  # noqa: E402
from winrun import winpath  # noqa: E402

PROGRAM_STATE, USER_LEVEL = REQUESTS["REQ_PROGRAM_STATE"], REQUESTS["REQ_USER_LEVEL"]
LADDER_WRITE, LADDER_STORE = REQUESTS["REQ_LADDER_WRITE"], REQUESTS["REQ_LADDER_STORE"]
MONITOR_LINE, MONITOR_STOP = REQUESTS["REQ_LADDER_MONITOR_LINE"], REQUESTS["REQ_LADDER_MONITOR_STOP"]
# The editor's notices and copy-data codes, this scenario's own reading of the exchange.
TELA_NOTIFY, MONITOR_START, MONITOR_STOP_NOTICE, LINE, LOAD, SAVE_NOTICE, SAVE_STORE = 0x8201, 17, 18, 19, 21, 22, 23
SAVE_RESULT, MONITOR_DATA, CLOSE = 0x18, 0x19, 0x1D
# The stand-in's triggers (tests/support/hosted-peer).
POST_NOTICE, SAVE, HOLD_MUTEX, FREE_MUTEX = 0x8005, 0x8006, 0x8007, 0x8008
EDITOR = "KelvadraCE.exe"


def scripted_image():
    return bytearray((i * 13 + 5) & 0xFF for i in range(IMAGE_BYTES))


class HostedProgramsTest(PendantCase):
    NAME = "HOSTED"
    WORK_PREFIX = "e2e-hosted-"
    CLEAR_PROFILE = False
    PARAMS = {}

    def setUp(self):
        super().setUp()
        self.program = os.path.join(self.work, "program")
        shutil.copytree(os.path.join(WINE.build, "bin"), self.program)
        peer = WINE.tool("support/hosted-peer/HostedPeer.exe")
        for folder in ("KTR5000", "KTR5000micro"):
            target = os.path.join(self.program, "DiskOnChip", "KelvadraCE", folder)
            os.makedirs(target, exist_ok=True)
            shutil.copy(peer, os.path.join(target, EDITOR))
        self.peer_log = os.path.join(self.work, "peer.log")
        self.peer.image = scripted_image()

    def start_pendant(self):
        super().start_pendant(general_area=False, start_screen=True, env={"VPX_PEER_LOG": winpath(self.peer_log)},
                              exe=os.path.join(self.program, "VpxMain.exe"))

    def lines(self, prefix):
        return log_lines(self.peer_log, prefix)

    def wait_lines(self, prefix, count, timeout=10):
        return wait_log_lines(self.peer_log, prefix, count, timeout)

    def editor(self):
        """The stand-in's window, wherever it is."""
        for w in WINE.children(self.window["hwnd"]):
            if w["text"] == "Hosted peer":
                return w
        return None

    def post(self, hwnd, message, wparam=0, lparam=0):
        WINE.probe("post", hwnd, message, wparam, lparam)

    def test_ladder_editor_in_slot_0(self):
        self.start_pendant()
        self.send(screen.winarea_create(0), screen.winarea_draw(0, 0, program=129),
                  screen.winarea_update([(0, 0x0F, 0, 1)]))

        # The start: the user level, then starting and started for slot 0; the editor's command line.
        states = self.wait_requests(PROGRAM_STATE, 2, timeout=10)
        self.assertEqual([bytes(r.payload[:2]) for r in states], [b"\1\0", b"\2\0"])
        self.assertLess(self.requests(USER_LEVEL)[0].when, states[0].when)
        line = self.wait_lines("command-line", 1)
        self.assertEqual(len(line), 1)
        self.assertRegex(line[0], r"^command-line  /L\d+ /H\d+ /S3 /P1$")

        # Docked: a child of "Kelvadra Window" at (0, 0), visible.
        deadline = time.monotonic() + 10
        editor = None
        while time.monotonic() < deadline:
            editor = self.editor()
            if editor and editor["visible"]:
                break
            time.sleep(0.2)
        self.assertIsNotNone(editor, "the editor's window is not in the pendant's window tree")
        host = WINE.info(editor["parent"])
        self.assertEqual(host["text"], "Kelvadra Window")
        self.assertTrue(editor["visible"])
        self.assertEqual(editor["rect"][:2], host["client"][:2])
        hwnd = editor["hwnd"]

        # A second draw starts no second editor.
        self.send(screen.winarea_draw(0, 0, program=129))
        time.sleep(1)
        self.assertEqual(len(self.lines("command-line")), 1)

        # Load: the editor gets the controller's image as the controller holds it.
        self.post(hwnd, POST_NOTICE, LOAD, 0)
        images = self.wait_lines("image", 1, timeout=30)
        self.assertEqual(images, ["image %08x" % zlib.crc32(bytes(self.peer.image))])

        # Save to store: 239 chunks, the image as the editor left it, stored and answered 0.
        self.peer.ladder_store_result = 0
        self.post(hwnd, SAVE, SAVE_STORE, 3)
        results = self.wait_lines("code %x " % SAVE_RESULT, 1, timeout=30)
        self.assertEqual(results, ["code %x 4 0" % SAVE_RESULT])
        expected = bytes((i * 7 + 3) & 0xFF for i in range(IMAGE_BYTES))
        self.assertEqual(bytes(self.peer.image), expected)
        writes = self.requests(LADDER_WRITE)
        self.assertEqual(struct.unpack_from("<II", writes[0].payload), (239, IMAGE_BYTES))
        chunks = [len(r.payload) for r in writes if r.sub == 2]
        self.assertEqual(chunks, [1012] * 238 + [23])
        self.assertEqual(len(self.requests(LADDER_STORE)), 1)
        # The store refused, and the editor holding "Kelvadra" past the bound: -1 both times, and the
        # pendant keeps answering the controller meanwhile.
        self.peer.ladder_store_result = 1
        self.post(hwnd, SAVE, SAVE_STORE, 0)
        results = self.wait_lines("code %x " % SAVE_RESULT, 2, timeout=30)
        self.assertEqual(results[-1], "code %x 4 4294967295" % SAVE_RESULT)
        self.post(hwnd, HOLD_MUTEX)
        time.sleep(0.3)
        self.post(hwnd, POST_NOTICE, SAVE_NOTICE, 0)  # the editor's notice for every save
        self.assertTrue(self.ctl.command.send(screen.winarea_update([(0, 0x0F, 0, 1)])))
        results = self.wait_lines("code %x " % SAVE_RESULT, 3, timeout=30)
        self.assertEqual(results[-1], "code %x 4 4294967295" % SAVE_RESULT)
        self.post(hwnd, FREE_MUTEX)

        # Monitor: the line goes to the controller unchanged; records of its id come through, others not,
        # and none once monitoring is off.
        self.post(hwnd, POST_NOTICE, LINE, 0x80000005)
        self.post(hwnd, POST_NOTICE, MONITOR_START, 0)
        lines = self.wait_requests(MONITOR_LINE, 1, timeout=10)
        self.assertEqual(struct.unpack_from("<I", lines[0].payload)[0], 0x80000005)
        time.sleep(0.3)
        self.send(screen.ladder_monitor(0x8006, b"\x11" * 150), screen.ladder_monitor(0x8005, b"\x22" * 150))
        data = self.wait_lines("code %x " % MONITOR_DATA, 1)
        time.sleep(0.5)
        self.assertEqual(self.lines("code %x " % MONITOR_DATA), ["code %x 152 %d" % (MONITOR_DATA, 0x22228005)])
        self.post(hwnd, POST_NOTICE, MONITOR_STOP_NOTICE, 0)
        time.sleep(0.3)
        self.send(screen.ladder_monitor(0x8005, b"\x33" * 150))
        time.sleep(0.5)
        self.assertEqual(len(self.lines("code %x " % MONITOR_DATA)), len(data))

        # Close: a controller window drawn into the slot stops the monitor and closes the editor.
        stops = len(self.requests(MONITOR_STOP))
        self.send(screen.winarea_draw(0, 0))
        self.assertEqual(self.wait_lines("close", 1), ["close"])
        self.assertEqual(self.lines("code %x " % CLOSE), ["code %x 0 0" % CLOSE])
        self.assertEqual(len(self.wait_requests(MONITOR_STOP, stops + 1, timeout=10)), stops + 1)
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline and self.editor():
            time.sleep(0.2)
        self.assertIsNone(self.editor(), "the editor's window is still there")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
