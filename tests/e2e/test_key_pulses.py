"""Timed presses of the shipped program's switch strip, read from the simulator's key packets: the strip's
0x802B switch holds its bit (switch byte 0, bit 1) for 500 ms and the robot-move switch, after the first-move
question in teach (outside teach at once, asking nothing), its bit (bit 0) for 100 ms: however loaded the
machine, never released on the wire before its time nor carried by more key packets than its time holds (the
lengths on the wire are printed; bench/link has 0x802B's against its goal); the screen stays answering while a
press runs. Closing the pendant sends the disconnection request before the link stops. A click of 0x802B
while the link is disconnecting, whose time runs out before the reconnection, never goes out pressed."""

import os
import sys
import struct
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from codes import REQUESTS  # noqa: E402
from pendant_case import WINE, PendantCase  # noqa: E402
from simulator import screen, wire  # noqa: E402
from winrun import wait_until  # noqa: E402

PARAM_147 = REQUESTS["REQ_PARAM_READ_147"]
REQ_USER_LEVEL = REQUESTS["REQ_USER_LEVEL"]
# A status record that has the pendant read the user level again, a request the controller can leave
# unanswered: once its tries are used up (3 exchanges of 10 waits of 0.55 s) the link is disconnecting.
LEVEL_AGAIN = screen.status_data({3: 1, 5: 1})
SILENT_BOUND = 3 * 10 * 0.55
BOX = "Pendant Information"
PUSH_KEY_MS = 0.5
SWITCH_ROBOT_MOVE, SWITCH_PUSH_KEY = 1133, 1134  # the strip's control ids (VpxMain/res/resource.h)
SAFETY_QUESTION = "Notice of safety"
CLOSE_QUESTION = "Confirmation of communication terminated"
IDOK, IDYES = 1, 6


def bit(mask):
    return lambda packet: packet.switch0 & mask


class KeyPulseTest(PendantCase):
    NAME = "KEYPULSE"
    WORK_PREFIX = "e2e-keypulse-"
    # The robot-move and 0x8030 switches may be used.
    PARAMS = {(PARAM_147, 139): 1, (PARAM_147, 360): 1}

    def strip(self, ident):
        return next(c for c in WINE.children(self.window["hwnd"]) if c["id"] == ident)

    def ctrl_click(self, ident):
        """A real click with Ctrl held on the strip's switch."""
        switch = self.strip(ident)
        x, y = (switch["rect"][2] - switch["rect"][0]) // 2, (switch["rect"][3] - switch["rect"][1]) // 2
        WINE.probe("input-press", switch["hwnd"], x, y, "ctrl")
        WINE.probe("input-release", switch["hwnd"], "ctrl")

    def test_strip_presses_keep_their_length_on_the_wire(self):
        self.start_pendant(extra=("/L", "2"))  # the mode key starts in teach

        # 0x802B: 500 ms; the dialog answers a probe while the press runs.
        switch = self.strip(SWITCH_PUSH_KEY)
        self.timed_press(bit(0x02), lambda: WINE.probe("post", self.window["hwnd"], 0x111, SWITCH_PUSH_KEY,
                                                       switch["hwnd"]), 500, "0x802B")

        # The robot move: the first Ctrl-click asks the safety question, the next one moves for 100 ms.
        self.ctrl_click(SWITCH_ROBOT_MOVE)
        question = WINE.wait_window(SAFETY_QUESTION, timeout=30)
        self.assertIsNotNone(question, "no first-move question")
        WINE.probe("command", question["hwnd"], IDYES)
        self.assertTrue(self.wait_for(lambda: WINE.info(question["hwnd"]) is None), "the question stayed")
        self.timed_press(bit(0x01), lambda: self.ctrl_click(SWITCH_ROBOT_MOVE), 100, "the robot move")

        # Closing: a key packet carries the disconnection request (5) before the program ends.
        after = self.ctl.keys.count()
        WINE.probe("close", self.window["hwnd"])
        question = WINE.wait_window(CLOSE_QUESTION, timeout=30)
        self.assertIsNotNone(question, "no close question")
        WINE.probe("command", question["hwnd"], IDOK)
        self.assertIsNotNone(WINE.wait_exit(self.proc, 40), "the program did not end")
        self.assertTrue([p for p in self.ctl.keys.packets()[after:] if p.request == 5],
                        "no key packet carried the disconnection request")

    def test_a_push_key_click_while_the_link_is_disconnecting_never_reaches_the_controller(self):
        self.start_pendant(start_screen=True)
        self.peer.rules[REQ_USER_LEVEL] = "silent"
        self.assertTrue(self.ctl.command.send(LEVEL_AGAIN))
        # The screen thread is back from the failed request: the link was marked disconnecting on its way.
        self.assertTrue(wait_until(lambda: self.log.unhandled() == 0, 2 * SILENT_BOUND + 30, 0.05),
                        "the status record was never handled")
        mark = self.ctl.keys.count()
        switch = self.strip(SWITCH_PUSH_KEY)
        clicked = WINE.probe("post", self.window["hwnd"], 0x111, SWITCH_PUSH_KEY, switch["hwnd"])[0]["posted"]
        # The controller offers the reconnection; its box comes after the click was handled (one queue).
        self.assertTrue(self.ctl.command.send(wire.msg(wire.RECONNECT_DLG)))
        box = WINE.wait_window(BOX, timeout=10)
        self.assertIsNotNone(box, "no reconnection box")
        seen = time.time()
        # The operator answers once the press's time has run out.
        self.assertTrue(wait_until(lambda: time.time() > max(clicked, seen) + PUSH_KEY_MS + 0.1, 5, 0.02))
        sent = len(self.ctl.command.received())
        WINE.probe("post", box["hwnd"], 0x111, 1, 0)
        answer = self.ctl.command.wait_message(lambda m: m[0] == wire.RECONNECT_DLG, timeout=10, after=sent)
        self.assertIsNotNone(answer, "no reconnection answer")
        self.assertIsNotNone(self.ctl.command.ask(wire.msg(wire.WATCH_START, struct.pack("<HH", 10000, 0)),
                                                  wire.WATCH_START))
        resumed = self.ctl.keys.wait(lambda p: True, timeout=10, after=mark)
        self.assertIsNotNone(resumed, "the key packets did not resume")
        # Longer than the press on the wire after the resumption.
        self.assertIsNotNone(self.ctl.keys.wait(lambda p: p.when > resumed.when + 2 * PUSH_KEY_MS, timeout=10,
                                                after=mark), "the key packets stopped")
        packets = self.ctl.keys.packets()[mark:]
        pressed = [p for p in packets if p.switch0 & 0x02]
        print("after the click: %d key packets before the reconnection, %d after it, %d of them with 0x802B "
              "pressed" % (sum(p.when < resumed.when for p in packets), sum(p.when >= resumed.when for p in packets),
                           len(pressed)))
        self.assertEqual(pressed, [], "0x802B went out pressed after the reconnection")
        self.assertIsNone(self.proc.poll())

    def test_the_first_robot_move_outside_teach_moves_at_once(self):
        self.start_pendant()  # the mode key starts in remote, where no safety question is asked
        self.timed_press(bit(0x01), lambda: self.ctrl_click(SWITCH_ROBOT_MOVE), 100, "the robot move")
        # The move on the wire shows the click was handled: a question would have come before it.
        self.assertIsNone(WINE.wait_window(SAFETY_QUESTION, timeout=0), "a safety question was shown")


if __name__ == "__main__":
    unittest.main()
