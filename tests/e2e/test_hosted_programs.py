"""The ladder editor hosted in a general-area slot, against the controller simulator: the main program is
copied with the hosted-program stand-in (as "KelvadraCE.exe") into a program folder of the scenario's own,
so that nothing test-only lies beside the shipped programs. Program 129 is drawn into slot 0: the start's
requests, the command line and the docked window; the load of the controller's ladder; the save with its
store, both answers of the store; the monitor relay; and the close when a controller window replaces the
editor. Beside a controller window, the active slot is told to the editor (active, then not) and the
keyboard focus stays in its hosting window, never on the hidden panes under it. A user program of the
program menu (128) in slot 0: its command line, the docked window, the language, the keyboard's Enter and
Esc, a report of the wrong length, and a program that only sleeps: kept docked while the pendant keeps
answering, its input attached to the pendant's with a touch waiting for it, asked about on a window of the
pendant's own once it has not answered for long, kept at the operator's F2 (Wait), asked again, and ended
only at the operator's End. Wine does not draw another process's docked window, so the window tree is
checked, not pixels."""

import json
import os
import struct
import subprocess
import sys
import unittest
import zlib

sys.path.insert(0, os.path.dirname(__file__))
from codes import REQUESTS, read_codes  # noqa: E402
from pendant_case import WINE, StandInCase  # noqa: E402
from winrun import WINE64  # noqa: E402
from simulator import screen  # noqa: E402
from simulator.request import IMAGE_BYTES  # noqa: E402

PROGRAM_STATE, USER_LEVEL = REQUESTS["REQ_PROGRAM_STATE"], REQUESTS["REQ_USER_LEVEL"]
LADDER_WRITE, LADDER_STORE = REQUESTS["REQ_LADDER_WRITE"], REQUESTS["REQ_LADDER_STORE"]
MONITOR_LINE, MONITOR_START_REQUEST, MONITOR_STOP = (REQUESTS[n] for n in (
    "REQ_LADDER_MONITOR_LINE", "REQ_LADDER_MONITOR_START", "REQ_LADDER_MONITOR_STOP"))
# The editor's notices and copy-data codes, this scenario's own reading of the exchange.
TELA_NOTIFY, MONITOR_START, MONITOR_STOP_NOTICE, LINE, LOAD, SAVE_NOTICE, SAVE_STORE = 0x8201, 17, 18, 19, 21, 22, 23
SAVE_RESULT, MONITOR_DATA, CLOSE = 0x18, 0x19, 0x1D
# TELA_ACTIVE and its bit for "the editor's slot is the active one".
ACTIVE, ACTIVE_BIT = 5, 0x2
# The stand-in's triggers (tests/support/hosted-peer).
POST_NOTICE, SAVE, HOLD_MUTEX, FREE_MUTEX = 0x8005, 0x8006, 0x8007, 0x8008
EDITOR = "KelvadraCE.exe"
# The user program's codes, as the pendant's table names them; the stand-in's triggers for it.
EXE2VPX = read_codes("shared/HostedProgramProtocol.h", "EXE2VPX_")
VPX2EXE = read_codes("shared/HostedProgramProtocol.h", "VPX2EXE_")
SEND_CODE, HANG, KEYBOARD = 0x8001, 0x8002, 0x8004
# The error dialog of a program's time-out, and its OK button.
WM_COMMAND, APP_ERROR_OK = 0x111, 1051
# The PC keys that answer the question about a program that does not respond: Wait and End.
VK_F2 = 0x71
UPDATE_DONE = REQUESTS["REQ_AREA_UPDATE_DONE"]
KEYPAD_RETURN = VPX2EXE["VPX2EXE_KEYPADRET_CMD"]


def scripted_image():
    return bytearray((i * 13 + 5) & 0xFF for i in range(IMAGE_BYTES))


class HostedProgramsTest(StandInCase):
    NAME = "HOSTED"
    WORK_PREFIX = "e2e-hosted-"
    CLEAR_PROFILE = False
    PARAMS = {}
    STAND_INS = (("DiskOnChip/KelvadraCE/KTR5000", EDITOR), ("DiskOnChip/KelvadraCE/KTR5000micro", EDITOR))

    def setUp(self):
        super().setUp()
        self.peer.image = scripted_image()

    def editor(self):
        """The stand-in's window, wherever it is."""
        for w in WINE.children(self.window["hwnd"]):
            if w["text"] == "Hosted peer":
                return w
        return None

    def diagnosis(self):
        """What the stand-in logged and the controller heard (the image chunks left out), and whether the
        editor is still docked: the pendant releases it when a send to it takes longer than 2 s."""
        with open(self.peer_log, encoding="utf-8", errors="replace") as f:
            log = f.read()
        arrived = ["%s/%d" % (r.code, r.sub) for r in self.peer.arrived() if r.code != LADDER_WRITE]
        docked = "docked" if self.editor() else "released (no editor window)"
        return "\npeer log:\n%srequests: %s\neditor: %s" % (log, " ".join(arrived), docked)

    def hosted_steps(self):
        """The pendant's traced steps with its hosted programs' windows ("hosted <step> code=..."), in order."""
        with open(self.log.path, encoding="utf-8", errors="replace") as f:
            return [line.split()[2] for line in f if len(line.split()) > 2 and line.split()[1] == "hosted"]

    def post(self, hwnd, message, wparam=0, lparam=0):
        WINE.probe("post", hwnd, message, wparam, lparam)

    def docked(self):
        """The stand-in's window once it is in the pendant's tree and visible (None after 10 s); what the
        stand-in logged and where its window is are printed when it is not."""
        found = self.wait_for(lambda: (lambda w: w if w and w["visible"] else None)(self.editor()))
        if found is None:
            with open(self.log.path, encoding="utf-8", errors="replace") as f:
                steps = [line.rstrip("\n") for line in f if " hosted " in line]
            print("not docked: %s\nthe pendant's steps: %s\nthe stand-in's windows: %s"
                  % (self.diagnosis(), steps, [w for w in WINE.windows() if w["text"] == "Hosted peer"]),
                  file=sys.stderr)
        return found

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
        editor = self.docked()
        self.assertIsNotNone(editor, "the editor's window is not in the pendant's window tree")
        host = WINE.info(editor["parent"])
        self.assertEqual(host["text"], "Kelvadra Window")
        self.assertEqual(editor["rect"][:2], host["client"][:2])
        hwnd = editor["hwnd"]

        # A second draw starts no second editor (checked once the load below has gone through the editor:
        # a program started by the draw's handler would have logged its command line long before).
        self.send(screen.winarea_draw(0, 0, program=129))

        # Load: the editor gets the controller's image as the controller holds it.
        self.post(hwnd, POST_NOTICE, LOAD, 0)
        images = self.wait_lines("image", 1, timeout=30)
        self.assertEqual(images, ["image %08x" % zlib.crc32(bytes(self.peer.image))])
        self.assertEqual(len(self.lines("command-line")), 1, "a second editor started")
        self.assertEqual(len(self.requests(PROGRAM_STATE)), 2)

        # Save to store: 239 chunks, the image as the editor left it, stored and answered 0.
        # Each save has its own answer: a missing one is never read as the one before.
        stored, refused = "code %x 4 0" % SAVE_RESULT, "code %x 4 4294967295" % SAVE_RESULT
        self.peer.ladder_store_result = 0
        self.post(hwnd, SAVE, SAVE_STORE, 3)
        results = self.wait_lines("code %x " % SAVE_RESULT, 1, timeout=30)
        self.assertEqual(results, [stored], self.diagnosis())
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
        self.assertEqual(results, [stored, refused], self.diagnosis())
        # Sent, not posted: the mutex is held once the probe returns.
        WINE.probe("send", hwnd, HOLD_MUTEX, 0, 0)
        self.post(hwnd, POST_NOTICE, SAVE_NOTICE, 0)  # the editor's notice for every save
        self.assertTrue(self.ctl.command.send(screen.winarea_update([(0, 0x0F, 0, 1)])))
        results = self.wait_lines("code %x " % SAVE_RESULT, 3, timeout=30)
        self.assertEqual(results, [stored, refused, refused], self.diagnosis())
        self.post(hwnd, FREE_MUTEX)

        # Monitor: the line goes to the controller unchanged; records of its id come through, others not,
        # and none once monitoring is off.
        # The pendant forwards a monitor record within the command's handler, so once send() returns the
        # editor has logged whatever reached it.
        self.post(hwnd, POST_NOTICE, LINE, 0x80000005)
        self.post(hwnd, POST_NOTICE, MONITOR_START, 0)
        lines = self.wait_requests(MONITOR_LINE, 1, timeout=10)
        self.assertEqual(struct.unpack_from("<I", lines[0].payload)[0], 0x80000005)
        self.assertEqual(len(self.wait_requests(MONITOR_START_REQUEST, 1)), 1)
        self.send(screen.ladder_monitor(0x8006, b"\x11" * 150), screen.ladder_monitor(0x8005, b"\x22" * 150))
        self.assertEqual(self.lines("code %x " % MONITOR_DATA), ["code %x 152 %d" % (MONITOR_DATA, 0x22228005)])
        stops = len(self.requests(MONITOR_STOP))
        self.post(hwnd, POST_NOTICE, MONITOR_STOP_NOTICE, 0)
        self.assertEqual(len(self.wait_requests(MONITOR_STOP, stops + 1)), stops + 1)
        self.send(screen.ladder_monitor(0x8005, b"\x33" * 150))
        self.assertEqual(len(self.lines("code %x " % MONITOR_DATA)), 1)

        # Close: a controller window drawn into the slot stops the monitor and closes the editor.
        stops = len(self.requests(MONITOR_STOP))
        self.send(screen.winarea_draw(0, 0))
        self.assertEqual(self.wait_lines("close", 1), ["close"])
        self.assertEqual(self.lines("code %x " % CLOSE), ["code %x 0 0" % CLOSE])
        self.assertEqual(len(self.wait_requests(MONITOR_STOP, stops + 1, timeout=10)), stops + 1)
        self.assertTrue(self.wait_for(lambda: self.editor() is None), "the editor's window is still there")
        self.assertEqual(len(self.lines("command-line")), 1, "a second editor started")

    def focus(self):
        """The window that has the keyboard focus in the pendant's user-interface thread (0 when none)."""
        found = WINE.probe("focus", self.window["hwnd"])
        return found[0]["focus"] if found else None

    def test_active_slot_tells_the_editor_and_keeps_the_focus_in_it(self):
        """A controller window in slot 0 and the editor in slot 1. Making slot 1 the active one tells the
        editor (TELA_ACTIVE with the active bit) and puts the keyboard focus into its hosting window, never on
        the hidden panes under it; making slot 0 active again tells the editor that its slot is not active."""
        self.start_pendant()
        self.send(screen.winarea_create(0), screen.winarea_create(1), screen.winarea_draw(0, 3),
                  screen.winarea_draw(1, 3, program=129),
                  screen.winarea_update([(0, 0x0F, 0, 1), (1, 0x0F, 1, 0)]))
        # The start and the docking are waited for apart, as in the other cases.
        self.assertEqual(len(self.wait_lines("command-line", 1)), 1, "the editor did not start")
        editor = self.docked()
        self.assertIsNotNone(editor, "the editor's window is not in the pendant's window tree")
        host = editor["parent"]

        def words():
            return [int(line.split()[3]) for line in self.lines("code %x " % ACTIVE)]

        def hidden_panes():
            return {w["hwnd"] for w in WINE.children(self.window["hwnd"])
                    if w["text"] in ("Multi Window", "Title Window") and not w["visible"]}

        def in_host():
            inside = {host} | {w["hwnd"] for w in WINE.children(host)}
            return self.focus() in inside

        before = len(words())
        self.send(screen.winarea_active(1))
        told = words()[before:]
        # Activation: the first word with the active bit; from then on the slot stays active.
        first = next((n for n, w in enumerate(told) if w & ACTIVE_BIT), None)
        self.assertIsNotNone(first, "the editor was not told that its slot is active: %s" % told)
        self.assertTrue(all(w & ACTIVE_BIT for w in told[first:]), told)
        self.assertTrue(self.wait_for(in_host), "the focus is not in the editor's hosting window")
        self.assertNotIn(self.focus(), hidden_panes())
        # Slot 1 hidden and shown again: its panes stay hidden under the editor, only slot 0's is shown.
        self.send(screen.winarea_update([], hidden=2), screen.winarea_update([(1, 0x0F, 1, 0)]))
        panes = [w for w in WINE.children(self.window["hwnd"]) if w["text"] == "Multi Window"]
        self.assertEqual((len(panes), sum(w["visible"] for w in panes)), (2, 1))
        self.assertTrue(self.docked(), "the editor did not come back")

        before = len(words())
        self.send(screen.winarea_active(0))
        told = words()[before:]
        self.assertTrue(told, "the editor was not told that its slot became inactive")
        self.assertFalse(any(w & ACTIVE_BIT for w in told), told)
        self.assertNotIn(self.focus(), hidden_panes())

        # And back: active again, the focus in the hosting window again.
        before = len(words())
        self.send(screen.winarea_active(1))
        told = words()[before:]
        self.assertTrue(told and told[-1] & ACTIVE_BIT, told)
        self.assertTrue(self.wait_for(in_host), "the focus is not in the editor's hosting window")

    def keypad_answer(self, keys):
        """Opens the program's keyboard with the text "AB", presses keys in its field; the answer's line."""
        before = len(self.lines("code %x " % KEYPAD_RETURN))
        self.post(self.program_wnd, KEYBOARD, 0, 8)
        field = self.wait_for(self.keyboard_field)
        self.assertIsNotNone(field, "the program's keyboard did not open")
        self.assertEqual(field["text"], "AB")
        for n, key in enumerate(keys):
            WINE.probe("key", field["hwnd"], key)
            if n < len(keys) - 1:  # an Esc before the last empties the field
                self.assertTrue(self.wait_for(lambda: WINE.info(field["hwnd"])["text"] == ""))
        answers = self.wait_lines("code %x " % KEYPAD_RETURN, before + 1)
        self.assertEqual(len(answers), before + 1)
        return answers[-1]

    def test_user_program_in_slot_0(self):
        self.install_user_peer()
        self.start_pendant()
        # The key byte makes the menu's first program the current one: the very first draw after start-up
        # starts it.
        before = len(self.requests(PROGRAM_STATE))
        self.send(screen.winarea_create(0), screen.winarea_draw(0, 0, program=128, key=1),
                  screen.winarea_update([(0, 0x0F, 0, 1)]))

        # Started with the language, the hosting window and both addresses; docked; told the language.
        line = self.wait_lines("command-line", 1)
        self.assertEqual(len(line), 1)
        self.assertRegex(line[0], r"^command-line /L\d+ /H\d+ /CIP127\.0\.0\.2 /PIP127\.0\.0\.1$")
        program = self.docked()
        self.assertIsNotNone(program, "the program's window is not in the pendant's window tree")
        host = WINE.info(program["parent"])
        self.assertEqual(host["text"], "Custom Window")
        self.program_wnd = program["hwnd"]
        language = self.wait_lines("code %x " % VPX2EXE["VPX2EXE_LANGUAGE_CMD"], 1)
        self.assertRegex(language[0], r"^code %x 4 \d+$" % VPX2EXE["VPX2EXE_LANGUAGE_CMD"])
        states = self.wait_requests(PROGRAM_STATE, before + 2)[before:]
        self.assertEqual([bytes(r.payload[:2]) for r in states], [b"\1\0", b"\2\0"])

        # A window report of the wrong length changes nothing: sent through the stand-in, whose send to the
        # pendant has returned once the probe's send does.
        WINE.probe("send", self.program_wnd, SEND_CODE, EXE2VPX["EXE2VPX_HWND_CMD"], 8)
        self.assertEqual(self.editor()["parent"], host["hwnd"])
        self.assertTrue(self.editor()["visible"])

        # The keyboard: Enter returns code 0 and the text, Esc (twice: the first empties the field) a
        # non-zero code and no text.
        self.assertEqual(self.keypad_answer([0x0D]), "code %x 258 %d" % (KEYPAD_RETURN, ord("A") << 16))
        self.assertEqual(self.keypad_answer([0x1B, 0x1B]), "code %x 258 1" % KEYPAD_RETURN)
        self.assertTrue(self.wait_for(lambda: self.keyboard_field() is None), "the keyboard stayed")

        # Hung: the program sleeps and takes no message, with a touch of the operator's waiting for it. Its
        # input is attached to the pendant's screen thread (the system attaches a docked window's thread to
        # its parent's, Wine as Windows: both threads see the one focus), so that every later touch or key
        # for a window of the screen thread waits behind that touch. The focus check before the slot's focus
        # moves gives up within its short bound, the focus stays and the program is told nothing, so that no
        # send waits on it; later checks wait for nothing, as the pendant knows it has not answered since.
        # The pendant keeps answering the controller, and nothing ends the program meanwhile.
        shared = WINE.probe("focus", self.window["hwnd"])
        self.assertNotEqual(shared, [{"focus": 0}])
        self.assertEqual(WINE.probe("focus", self.program_wnd), shared, "the program's input is its own")
        self.post(self.program_wnd, HANG, 0, 0)
        self.assertEqual(self.wait_lines("hang", 1), ["hang 0"])
        WINE.probe("input-click", self.program_wnd, 10, 10)
        for _ in range(2):
            done = len(self.requests(UPDATE_DONE))
            self.assertTrue(self.ctl.command.send(screen.winarea_active(0)))
            self.assertTrue(self.ctl.command.send(screen.winarea_update([(0, 0x0F, 0, 1)])))
            self.assertGreater(len(self.wait_requests(UPDATE_DONE, done + 1, timeout=15)), done)
        steps = self.hosted_steps()
        self.assertIn("not-responding", steps)
        self.assertIn("focus-kept", steps)
        self.assertNotIn("send-failed", steps)
        self.assert_answers(self.window["hwnd"], "the pendant's main dialog")
        self.assertIsNotNone(WINE.info(self.program_wnd), "the sleeping program was ended")

        # The operator taps the pendant: once the program has not answered for long, the pendant asks him on a
        # prompt of its own, which takes no focus: a top-level window of a thread of the pendant's that no
        # input is attached to (a window of the screen thread would wait behind the program's touch).
        question = "UserPeer does not respond."

        def prompt():
            windows = WINE.windows() + WINE.children(self.window["hwnd"])
            shown = [w for w in windows if w["text"] == question and w["visible"]]
            return shown[0] if shown else None

        focus = WINE.probe("focus", self.window["hwnd"])

        def tap_until_asked():
            WINE.probe("click", host["hwnd"], 10, 10)
            return prompt()

        screen_thread = WINE.info(self.window["hwnd"])["thread"]

        def asked_once_more():
            asked = self.wait_for(tap_until_asked, timeout=60)
            self.assertIsNotNone(asked, "the operator was never asked")
            # Top-level, owned by none, of a thread other than the screen thread's.
            self.assertIn(asked["hwnd"], [w["hwnd"] for w in WINE.windows()], "the question is a child window")
            self.assertEqual(asked["owner"], 0)
            self.assertNotEqual(asked["thread"], screen_thread, "the question is the screen thread's")
            self.assertEqual(WINE.probe("focus", self.window["hwnd"]), focus)
            self.assertIsNotNone(WINE.info(self.program_wnd), "the program was ended before the operator's word")
            return asked

        # His F2 on the PC keyboard is Wait: the question goes, the program stays, and he is asked again
        # after another while.
        asked = asked_once_more()
        with subprocess.Popen([WINE64, WINE.tool("support/window-probe/WindowProbe.exe"), "hold-key", hex(VK_F2)],
                              env=WINE.env, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True) as key:
            # Taken before any queue: no program sees it down, the pendant's own windows included.
            self.assertFalse(json.loads(key.stdout.readline())["down"], "F2 reached the programs")
            key.stdin.write("\n")
            key.stdin.flush()
            self.assertEqual(json.loads(key.stdout.readline()), {"released": True})
        self.assertTrue(self.wait_for(lambda: "wait-chosen" in self.hosted_steps(), timeout=15),
                        "F2 did not answer Wait")
        self.assertIsNone(prompt())
        self.assertIsNotNone(WINE.info(self.program_wnd), "the program was ended at Wait")
        asked = asked_once_more()
        width, height = asked["client"][2] - asked["client"][0], asked["client"][3] - asked["client"][1]
        # End: the right half of the lower half; pressed near its left edge, which the key sheet beside the
        # screen does not cover on this desktop.
        end_at = (width // 2 + 15, height * 3 // 4)

        # A click another program posts presses nothing.
        WINE.probe("click", asked["hwnd"], *end_at)
        self.drain()
        self.assertIsNotNone(prompt(), "a posted click answered the prompt")
        self.assertIsNotNone(WINE.info(self.program_wnd), "a posted click ended the program")

        # The operator's End: the program is asked to close, then ended; the pendant says so.
        WINE.probe("input-click", asked["hwnd"], *end_at)
        self.assertTrue(self.wait_for(lambda: WINE.info(self.program_wnd) is None, timeout=15),
                        "the program stayed after the operator's End")
        ending = ["asked", "wait-chosen", "asked", "end-chosen", "ended"]
        self.assertEqual([step for step in self.hosted_steps() if step in ending], ending)

        def dialogs():
            return [w for w in WINE.windows() if w["text"] == "Pendant Window" and w["visible"]]

        shown = self.wait_for(dialogs, timeout=15)
        self.assertEqual(len(shown), 1, shown)
        # The program and the text of an external program's time-out; no record's send had failed.
        texts = [w["text"] for w in WINE.children(shown[0]["hwnd"])]
        self.assertIn("Forcibly terminated due to timeout occurrence.", texts)
        self.assertTrue(any(t.endswith("\\User\\UserPeer.exe") for t in texts), texts)
        WINE.probe("post", shown[0]["hwnd"], WM_COMMAND, APP_ERROR_OK, 0)
        self.assertTrue(self.wait_for(lambda: not dialogs()), "the error dialog stayed")
        self.assert_answers(self.window["hwnd"], "the pendant's main dialog")

if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
