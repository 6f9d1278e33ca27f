"""Another program of the desktop (the window probe's flood) posts the link's own window messages to the
shipped pendant's layout window, two thousand a second or as many as its queue takes: a controller record
for every mailbox slot under the slot-delete code, and every link event, the lost link (0x1004) among them.
Meanwhile the controller gives orders back to back, each in a packet of its own as soon as the last was
echoed: a line of the job pane's text and the calendar question. The pendant answers every question once,
handles every line once and in the order given, passes over each message of the stranger once (its trace
says so), and stays up and linked, its job pane in place, with no box."""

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
RATE = 2000  # the stranger's posts a second
LOST_STATE = 0x1004
JOB_PANE = "Multi Window"


def forged_posts():
    """(message, wparam, lparam) of the stranger, posted in turn: the lost link first."""
    posts = [(LINK_MESSAGES["WM_LINK_EVENT"], LINK_EVENTS["LINK_EVENT_LINK_STATE"], LOST_STATE)]
    posts += [(LINK_MESSAGES["WM_LINK_COMMAND"], screen.WINAREA_DELETE, slot) for slot in range(64)]
    posts += [(LINK_MESSAGES["WM_LINK_EVENT"], number, 1) for number in LINK_EVENTS.values()]
    return posts


class LinkMessagesTest(PendantCase):
    NAME = "LINKMSG"
    WORK_PREFIX = "e2e-linkmsg-"

    def job_panes(self):
        return [c for c in WINE.children(self.window["hwnd"]) if c["text"] == JOB_PANE and c["visible"]]

    def test_link_messages_that_another_program_posts_change_nothing(self):
        self.start_pendant(start_screen=True)
        self.send(screen.winarea_create(0), *screen.scripted_screen(0, 3),
                  screen.winarea_update([(0, 0x0F, 0, 1)]))
        panes = self.job_panes()
        self.assertEqual(len(panes), 1, "the job pane of slot 0 is not shown")
        layout = next(c for c in WINE.children(self.window["hwnd"]) if c["id"] == 2)
        tops = sorted((w["text"], w["visible"]) for w in WINE.windows())
        trace_mark = len(self.log.entries())
        answer_mark = len(self.ctl.command.received())

        arguments = [str(value) for post in forged_posts() for value in post]
        probe = WINE.tool("support/window-probe/WindowProbe.exe")
        with subprocess.Popen([WINE64, probe, "post-flood", str(layout["hwnd"]), str(RATE)] + arguments,
                              env=WINE.env, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True) as stranger:
            self.assertEqual(json.loads(stranger.stdout.readline()), {"flooding": True})
            echoed = 0
            for n in range(1, ORDERS + 1):
                text = screen.winarea_text(0, screen.KIND_MAIN, 0, n % 8, "ORDER %05d" % n)
                if not self.ctl.command.send(text, wire.msg(wire.CALENDAR, bytes(16))):
                    break
                echoed += 1
            stranger.stdin.write("\n")
            stranger.stdin.flush()
            tally = json.loads(stranger.stdout.readline())
        self.assertEqual(stranger.returncode, 0, "the stranger's flood failed")
        self.assertEqual(echoed, ORDERS, "an order was not echoed: the pendant %s" %
                         ("ended" if self.proc.poll() is not None else "stopped taking orders"))

        # Every message of the stranger was taken, and passed over once.
        def forged():
            return [e for e in self.log.entries()[trace_mark:] if e.kind == "forged"]
        wait_until(lambda: len(forged()) >= tally["posted"], 60, 0.2)
        self.settle()
        passed_over = forged()
        entries = self.log.entries()[trace_mark:]
        lines = [int(m[1]) for c in entries if c.kind == "command" and c.fields["code"] == screen.WINAREA_TEXT
                 for m in [re.search(rb"ORDER (\d{5})", c.fields["data"])] if m]
        handled = [e for e in entries if e.kind == "handled" and e.fields["code"] == screen.WINAREA_TEXT]
        answers = [p for p in self.ctl.command.received()[answer_mark:] if p.message[0] == wire.CALENDAR]
        print("stranger: %d posts in %.1f s (%.0f a second, %d refused), %d passed over; orders %d, answered %d, "
              "handled %d, in order: %s" % (tally["posted"], tally["seconds"], tally["posted"] / tally["seconds"],
                                            tally["refused"], len(passed_over), ORDERS, len(answers), len(handled),
                                            lines == list(range(1, ORDERS + 1))))
        # Over a thousand a second went into the queue, or the stranger kept it full (the system refused
        # some): a screen thread that a loaded machine slows takes fewer.
        self.assertTrue(tally["posted"] / tally["seconds"] >= 1000 or tally["refused"] > 0, tally)
        self.assertEqual(len(passed_over), tally["posted"], "each message of the stranger is traced once")
        self.assertEqual(len(answers), ORDERS, "each question answered once")
        self.assertEqual(lines, list(range(1, ORDERS + 1)), "each line handled once, in order")
        self.assertEqual(len(handled), ORDERS)
        # Up, linked, the job pane in place, and no window more than before (the lost-link box).
        self.assertIsNone(self.proc.poll(), "the pendant ended")
        self.assertEqual(self.log.events("LINK_EVENT_LINK_STATE"), [])
        self.assertEqual([p["hwnd"] for p in self.job_panes()], [panes[0]["hwnd"]], "the job pane went")
        self.assertEqual(sorted((w["text"], w["visible"]) for w in WINE.windows()), tops)


if __name__ == "__main__":
    unittest.main(verbosity=2)
