"""Another program of the desktop keeps the shipped pendant's screen queue full while the controller gives
orders back to back, each in a packet of its own as soon as the last was echoed: a line of the job pane's
text and the calendar question. On Windows a thread's queue takes 10,000 posted messages and every
program's posts count; Wine has no limit, so the window probe applies Windows' rule to the layout window's
thread (fill-queue: the pendant's posts and the probe's count, and are refused at the limit) and tops the
queue up to it every millisecond with the link's own window messages, which the pendant passes over. Each
order the controller saw echoed is handled once, in the order given, or the link is declared lost as the
mailbox rule says (0x1006, after 6000 tries): never echoed and dropped. Orders and state changes that reach
the screen as link events (a language, the lamps of the servo going off, the wait screen taken down, a
reconnection order) each reach it once, in the order given, under the same full queue."""


import contextlib
import json
import os
import re
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from codes import LINK_EVENTS, LINK_MESSAGES  # noqa: E402
from pendant_case import WINE, PendantCase  # noqa: E402
from simulator import screen, wire  # noqa: E402
from winrun import WINE64, wait_until  # noqa: E402

ORDERS = 300
QUEUE_LIMIT = 10000  # Windows' default (USERPostMessageLimit)
MAILBOX_LOST = 0x1006
JOB_PANE = "Multi Window"
GERMAN = 2
BOX = "Pendant Information"  # the reconnection box
# The lamp packet's bits of the power switch and the robot-move switch, which a servo-off packet clears.
SERVO_LAMPS = (1 << 4) | (1 << 15)


def stranger_posts():
    """(message, wparam, lparam) of the other program, posted in turn: the link's messages with tokens
    that name nothing, as another program can post them."""
    return [(LINK_MESSAGES["WM_LINK_COMMAND"], screen.WINAREA_TEXT, 1),
            (LINK_MESSAGES["WM_LINK_EVENT"], LINK_EVENTS["LINK_EVENT_LAMPS"], 1)]


class LinkQueueFullTest(PendantCase):
    NAME = "LINKQUEUE"
    WORK_PREFIX = "e2e-linkqueue-"

    def job_panes(self):
        return [c for c in WINE.children(self.window["hwnd"]) if c["text"] == JOB_PANE and c["visible"]]

    def layout_window(self):
        return next(c for c in WINE.children(self.window["hwnd"]) if c["id"] == 2)

    @contextlib.contextmanager
    def queue_held_full(self, layout):
        """Another program holds the layout window's queue at Windows' limit while the block runs; yields the
        dictionary that receives the program's tally once it has let go."""
        tally = {}
        arguments = [str(value) for post in stranger_posts() for value in post]
        probe = WINE.tool("support/window-probe/WindowProbe.exe")
        with subprocess.Popen([WINE64, probe, "fill-queue", str(layout["hwnd"]), str(QUEUE_LIMIT)] + arguments,
                              env=WINE.env, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True) as stranger:
            full = json.loads(stranger.stdout.readline() or "{}")
            self.assertTrue(full.get("full"), "the other program did not fill the queue: %r" % full)
            try:
                yield tally
            finally:
                stranger.stdin.write("\n")
                stranger.stdin.flush()
                tally.update(json.loads(stranger.stdout.readline()))
        self.assertEqual(stranger.returncode, 0, "the other program failed")

    def wait_posted(self, mark, name, timeout=30):
        """Waits until the link has handed an event of this name to the screen (its trace line is written
        before the post) since the trace's entry mark."""
        number = LINK_EVENTS[name]
        self.assertTrue(wait_until(lambda: any(e.kind == "eventpost" and e.fields["event"] == number
                                               for e in self.log.entries()[mark:]), timeout, 0.02),
                        "the link never posted %s" % name)

    def handled(self, mark, names):
        """(name, value) of the events of these names that the layout window took since the mark, in order;
        the lamps' event with its lamp word."""
        numbers = {LINK_EVENTS[name]: name for name in names}
        return [(numbers[e.fields["event"]], e.fields.get("lamps", e.fields.get("value")))
                for e in self.log.entries()[mark:] if e.kind == "event" and e.fields["event"] in numbers]

    def test_orders_given_while_another_program_keeps_the_screen_queue_full_are_each_handled_once(self):
        self.start_pendant(start_screen=True)
        self.send(screen.winarea_create(0), *screen.scripted_screen(0, 3),
                  screen.winarea_update([(0, 0x0F, 0, 1)]))
        self.assertEqual(len(self.job_panes()), 1, "the job pane of slot 0 is not shown")
        layout = self.layout_window()
        trace_mark = len(self.log.entries())
        answer_mark = len(self.ctl.command.received())

        with self.queue_held_full(layout) as tally:
            started = time.monotonic()
            echoed = 0
            for n in range(1, ORDERS + 1):
                text = screen.winarea_text(0, screen.KIND_MAIN, 0, n % 8, "ORDER %05d" % n)
                if not self.ctl.command.send(text, wire.msg(wire.CALENDAR, bytes(16)), timeout=30):
                    break
                echoed += 1
            ordering = time.monotonic() - started

        lost = [e for e in self.log.events("LINK_EVENT_LINK_STATE") if e.fields.get("value") == MAILBOX_LOST]
        if not lost and self.proc.poll() is None:
            self.settle(timeout=120)
        entries = self.log.entries()[trace_mark:]
        lines = [int(m[1]) for c in entries if c.kind == "command" and c.fields["code"] == screen.WINAREA_TEXT
                 for m in [re.search(rb"ORDER (\d{5})", c.fields["data"])] if m]
        answers = [p for p in self.ctl.command.received()[answer_mark:] if p.message[0] == wire.CALENDAR]
        print("queue held at %d (most %d, least at a top-up %d) for %.1f s by %d posts in %d rounds; the pendant's "
              "posts refused %d times; orders %d, echoed %d in %.1f s, answered %d, handled %d, in order: %s%s"
              % (QUEUE_LIMIT, tally["most"], tally["lowest"], tally["seconds"], tally["posted"], tally["rounds"],
                 tally["ownRefused"], ORDERS, echoed, ordering, len(answers), len(lines),
                 lines == list(range(1, len(lines) + 1)), "; the link declared lost (0x1006)" if lost else ""))
        self.assertEqual(tally["most"], QUEUE_LIMIT, "the queue never held the limit")
        self.assertGreater(tally["ownRefused"], 0, "the full queue refused no post of the pendant")
        self.assertEqual(lines, list(range(1, len(lines) + 1)), "each line handled once, in the order given")
        if lost:
            return  # by the mailbox rule: the orders after the last handled went with the link
        self.assertEqual(echoed, ORDERS, "an order was not echoed: the pendant %s" %
                         ("ended" if self.proc.poll() is not None else "stopped taking orders"))
        self.assertEqual(len(lines), ORDERS, "an order echoed was never handled")
        self.assertEqual(len(answers), ORDERS, "each question answered once")
        self.assertIsNone(self.proc.poll(), "the pendant ended")

    def test_orders_and_state_changes_posted_as_events_reach_the_screen_once_in_order(self):
        self.start_pendant(start_screen=True)
        # The servo's lamps lit and the wait screen up, taken by the screen before the queue is held.
        self.ctl.set_lamps(on=SERVO_LAMPS, wait=1)
        self.assertTrue(wait_until(lambda: ("LINK_EVENT_WAIT_SCREEN", 1) in self.handled(0, ["LINK_EVENT_WAIT_SCREEN"])
                                   and any(lamps for _, lamps in self.handled(0, ["LINK_EVENT_LAMPS"])), 30, 0.05),
                        "the lamps and the wait screen never reached the screen")
        mark = len(self.log.entries())
        answer_mark = len(self.ctl.command.received())
        # Each handed to the screen before the next is given, so that the link makes them in this order. The
        # reconnection order last: the box it brings pauses the link, which then reads no lamp packet.
        with self.queue_held_full(self.layout_window()) as tally:
            self.assertIsNotNone(self.ctl.command.ask(wire.msg(wire.LANG_CODE, bytes([GERMAN, 0, 0, 0])),
                                                      wire.LANG_CODE, timeout=30), "the language was not answered")
            self.wait_posted(mark, "LINK_EVENT_LANGUAGE")
            self.ctl.set_lamps(on=0, wait=1)
            self.wait_posted(mark, "LINK_EVENT_LAMPS")
            self.ctl.set_lamps(on=0, wait=0)
            self.wait_posted(mark, "LINK_EVENT_WAIT_SCREEN")
            self.assertTrue(self.ctl.command.send(wire.msg(wire.RECONNECT_DLG), timeout=30))
            self.wait_posted(mark, "LINK_EVENT_LINK_STATE")
        names = ["LINK_EVENT_LANGUAGE", "LINK_EVENT_LAMPS", "LINK_EVENT_WAIT_SCREEN", "LINK_EVENT_LINK_STATE"]
        expected = [("LINK_EVENT_LANGUAGE", GERMAN), ("LINK_EVENT_LAMPS", 0), ("LINK_EVENT_WAIT_SCREEN", 0),
                    ("LINK_EVENT_LINK_STATE", 1)]
        wait_until(lambda: len(self.handled(mark, names)) >= len(expected), 60, 0.1)
        print("queue held at %d (most %d, least at a top-up %d) for %.1f s; the pendant's posts refused %d times"
              % (QUEUE_LIMIT, tally["most"], tally["lowest"], tally["seconds"], tally["ownRefused"]))
        self.assertGreater(tally["ownRefused"], 0, "the full queue refused no post of the pendant")
        self.assertEqual(self.handled(mark, names), expected, "events taken by the screen (lamps: the lamp word)")
        # What each did: the language applied, the reconnection box up and, after its OK, the answer.
        applied = [e for e in self.log.entries()[mark:] if e.kind == "language" and e.fields["step"] == "applied"]
        self.assertEqual([e.fields["asked"] for e in applied], [GERMAN], "languages applied")
        box = WINE.wait_window(BOX, timeout=30)
        self.assertIsNotNone(box, "no reconnection box")
        WINE.probe("post", box["hwnd"], 0x111, 1, 0)
        answer = self.ctl.command.wait_message(lambda m: m[0] == wire.RECONNECT_DLG, timeout=30, after=answer_mark)
        self.assertIsNotNone(answer, "no reconnection answer after the box's OK")
        self.assertIsNone(self.proc.poll(), "the pendant ended")


if __name__ == "__main__":
    unittest.main(verbosity=2)
