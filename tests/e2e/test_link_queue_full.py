"""Another program of the desktop keeps the shipped pendant's screen queue full while the controller gives
orders back to back, each in a packet of its own as soon as the last was echoed: a line of the job pane's
text and the calendar question. On Windows a thread's queue takes 10,000 posted messages and every
program's posts count; Wine has no limit, so the window probe applies Windows' rule to the layout window's
thread (fill-queue: the pendant's posts and the probe's count, and are refused at the limit) and tops the
queue up to it every millisecond with the link's own window messages, which the pendant passes over. Each
order the controller saw echoed is handled once, in the order given, or the link is declared lost as the
mailbox rule says (0x1006, after 6000 tries): never echoed and dropped."""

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
from winrun import WINE64  # noqa: E402

ORDERS = 300
QUEUE_LIMIT = 10000  # Windows' default (USERPostMessageLimit)
MAILBOX_LOST = 0x1006
JOB_PANE = "Multi Window"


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

    def test_orders_given_while_another_program_keeps_the_screen_queue_full_are_each_handled_once(self):
        self.start_pendant(start_screen=True)
        self.send(screen.winarea_create(0), *screen.scripted_screen(0, 3),
                  screen.winarea_update([(0, 0x0F, 0, 1)]))
        self.assertEqual(len(self.job_panes()), 1, "the job pane of slot 0 is not shown")
        layout = next(c for c in WINE.children(self.window["hwnd"]) if c["id"] == 2)
        trace_mark = len(self.log.entries())
        answer_mark = len(self.ctl.command.received())

        arguments = [str(value) for post in stranger_posts() for value in post]
        probe = WINE.tool("support/window-probe/WindowProbe.exe")
        with subprocess.Popen([WINE64, probe, "fill-queue", str(layout["hwnd"]), str(QUEUE_LIMIT)] + arguments,
                              env=WINE.env, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True) as stranger:
            full = json.loads(stranger.stdout.readline() or "{}")
            self.assertTrue(full.get("full"), "the other program did not fill the queue: %r" % full)
            started = time.monotonic()
            echoed = 0
            for n in range(1, ORDERS + 1):
                text = screen.winarea_text(0, screen.KIND_MAIN, 0, n % 8, "ORDER %05d" % n)
                if not self.ctl.command.send(text, wire.msg(wire.CALENDAR, bytes(16)), timeout=30):
                    break
                echoed += 1
            ordering = time.monotonic() - started
            stranger.stdin.write("\n")
            stranger.stdin.flush()
            tally = json.loads(stranger.stdout.readline())
        self.assertEqual(stranger.returncode, 0, "the other program failed")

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


if __name__ == "__main__":
    unittest.main(verbosity=2)
