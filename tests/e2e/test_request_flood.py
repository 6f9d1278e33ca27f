"""The shipped pendant's request channel while another host floods its reply port: a host at 127.0.0.3
sends 1,000 datagrams a second to port 10024 from before the start to the end. The start-up ends as
without the flood, each later request is acknowledged at its first send and its reply acknowledged, and a
request the controller never answers ends after its tries, each sent once. How long the pendant took over
its part of an answer, and how long the silent controller held it, are printed: the round trip's figure is
bench/transfer's, with and without a flood."""

import math
import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from codes import REQUESTS  # noqa: E402
from flooder import Flood  # noqa: E402
from pendant_case import PendantCase  # noqa: E402
from simulator import screen  # noqa: E402
from winrun import wait_until  # noqa: E402

REQ_USER_LEVEL, REQ_PENDANT_READY = REQUESTS["REQ_USER_LEVEL"], REQUESTS["REQ_PENDANT_READY"]
RATE = 1000
ANSWER_TIME = 0.2  # the controller's own time from its acknowledgement to its reply
# A silent controller: three exchanges of ten sends, each followed by a wait of 500 ms and a pause of 50 ms.
SILENT_BOUND = 3 * 10 * 0.55
# A status record with the user level and a raised alarm: the pendant reads the user level again
# (REQ_USER_LEVEL, with a reply) while it handles it.
LEVEL_AGAIN = screen.status_data({3: 1, 5: 1})


def percentile(values, share):
    """The nearest-rank percentile."""
    ordered = sorted(values)
    return ordered[max(0, math.ceil(share * len(ordered)) - 1)]


class RequestFloodTest(PendantCase):
    NAME = "FLOOD"
    WORK_PREFIX = "e2e-flood-"

    def setUp(self):
        super().setUp()
        self.flood = Flood("127.0.0.3", ("127.0.0.1", 10024), RATE).start()

    def tearDown(self):
        sent, seconds = self.flood.stop()
        super().tearDown()
        print("flood: %d datagrams in %.1f s" % (sent, seconds))
        self.assertGreater(sent, 0.9 * RATE * seconds, "the flood fell behind its rate")

    def copies(self, code):
        """{sequence: copies received} of one request code."""
        counts = {}
        for r in self.peer.received(code):
            counts[r.sequence] = counts.get(r.sequence, 0) + 1
        return counts

    def start_under_flood(self):
        self.peer.answer_time = ANSWER_TIME
        self.start_pendant(start_screen=True)
        self.assertEqual(len(self.wait_requests(REQ_PENDANT_READY, 1)), 1)
        # Each request of the start-up was acknowledged at its first send: none went again once its
        # acknowledgement had gone out (a controller that acknowledges only after the 500-ms resend gets it
        # again, rightly; what it sends and when is the wire's order, not a time the test sets).
        self.assertEqual(self.peer.sent_again_after_ack(), [])

    def test_requests_are_acknowledged_at_once_and_answered_in_the_controllers_time(self):
        self.start_under_flood()
        before = set(self.copies(REQ_USER_LEVEL))
        for _ in range(20):
            self.send(LEVEL_AGAIN)
        later = {s: n for s, n in self.copies(REQ_USER_LEVEL).items() if s not in before}
        self.assertEqual(len(later), 20)
        self.assertEqual(self.peer.sent_again_after_ack(), [], "a request was sent again after its acknowledgement")
        print("requests sent again before their acknowledgement: %d of 20" % sum(n - 1 for n in later.values()))
        # The controller's own time runs from the request's arrival to its reply's send; the pendant's from
        # there to the arrival of its acknowledgement of the reply (the kernel's time).
        replied, acked = {}, {}
        for when, code, sequence in self.peer.replies:
            if code == REQ_USER_LEVEL:
                replied.setdefault(sequence, when)
        for _, _, sequence, wire_when in self.peer.acks_of(REQ_USER_LEVEL):
            acked.setdefault(sequence, wire_when)
        self.assertEqual(set(acked) & set(later), set(later), "a reply was not acknowledged")
        late = [acked[s] - replied[s] for s in later]
        print("the pendant's part of an answer: median %.1f ms, p99 %.1f ms, most %.1f ms" %
              (1000 * percentile(late, 0.5), 1000 * percentile(late, 0.99), 1000 * max(late)))

    def test_a_request_the_controller_never_answers_ends_in_the_time_of_its_tries(self):
        self.start_under_flood()
        self.peer.rules[REQ_USER_LEVEL] = "silent"
        asked = len(self.peer.received(REQ_USER_LEVEL))
        self.assertTrue(self.ctl.command.send(LEVEL_AGAIN))
        self.assertTrue(wait_until(lambda: len(self.peer.received(REQ_USER_LEVEL)) > asked, 10, 0.01),
                        "the request did not go out")
        first = self.peer.received(REQ_USER_LEVEL)[asked].when
        # The screen thread is free again once the layout window has handled the status record.
        self.assertTrue(wait_until(lambda: self.log.unhandled() == 0, 2 * SILENT_BOUND + 30, 0.02),
                        "the status record was never handled")
        held = time.monotonic() - first
        sent = self.peer.received(REQ_USER_LEVEL)[asked:]
        print("a silent controller held the screen thread %.2f s (its tries take %.1f s)" % (held, SILENT_BOUND))
        self.assertEqual(len(sent), 30)
        self.assertEqual(len({r.sequence for r in sent}), 1)


if __name__ == "__main__":
    unittest.main(verbosity=2)
