"""The request channel under Wine against the simulator's request peer: the wrappers' results, the
ladder image in numbered chunks, and the exchange's tries when acknowledgements go missing, come out of
order, come from another host or never come."""

import os
import socket
import sys
import threading
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from winrun import Wine  # noqa: E402
from simulator.request import RequestPeer  # noqa: E402

WINE = Wine.from_args()
ADDRESSES = ("/D", "127.0.0.2", "/S", "127.0.0.1")


def facts(output):
    """key=value lines as a dict; lines of several pairs (the "codes" form) as a list of dicts."""
    single, rows = {}, []
    for line in output.splitlines():
        pairs = dict(p.split("=", 1) for p in line.split() if "=" in p)
        if len(pairs) > 1:
            rows.append(pairs)
        single.update(pairs)
    return single, rows


class RequestChannelTest(unittest.TestCase):
    def setUp(self):
        self.peer = RequestPeer().start()

    def tearDown(self):
        self.peer.stop()

    def drive(self, *args, timeout=120):
        result = WINE.run(WINE.tool("support/request-driver/RequestDriver.exe"), *ADDRESSES, *args,
                          timeout=timeout)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        return facts(result.stdout)

    def test_wrappers_and_the_ladder_image(self):
        self.peer.user_level = 3
        got, _ = self.drive("basic")
        self.assertEqual(got["user_level_result"], "0")
        self.assertEqual(got["user_level"], "3")
        self.assertEqual(got["menu_value"], str(1 * 10000 + 2 * 100 + 3))
        self.assertEqual(got["params_result"], "0")
        self.assertEqual(got["params"], ",".join(str(141 * 100000 + 1058 + i) for i in range(4)))
        self.assertEqual(got["pendant_ready"], "0")
        self.assertEqual(got["remote_users"], "2")
        self.assertEqual(got["bulk_write"], "0")
        self.assertEqual(got["bulk_read"], "0")
        self.assertEqual(got["bulk_bytes"], "240640")
        self.assertEqual(got["bulk_equal"], "1")
        self.assertEqual(got["failure_events"], "0")

        writes = [r for r in self.peer.received(35) if r.sub == 2]
        self.assertEqual(len(writes), 239)
        self.assertEqual([len(r.payload) - 1 for r in writes[:238]], [1011] * 238)
        self.assertEqual(len(writes[-1].payload) - 1, 22)
        self.assertEqual([r.payload[0] for r in writes], [k & 0xFF for k in range(1, 240)])
        reads = [r for r in self.peer.received(34) if r.sub == 2]
        self.assertEqual(len(reads), 239)
        # Ladder image requests come from a port of their own and are never acknowledged.
        self.assertTrue(all(r.source[1] != 10025 for r in writes + reads))
        self.assertEqual(self.peer.acks_of(34) + self.peer.acks_of(35), [])
        # Every other reply is acknowledged twice, and requests are numbered from 1.
        self.assertEqual(len(self.peer.acks_of(128)), 2)
        self.assertEqual(self.peer.received(128)[0].sequence, 1)

    def test_lost_early_false_and_foreign_answers(self):
        self.peer.rules.update({201: "ignore_first", 202: "reply_first", 203: "wrong_sequence_first",
                                204: "spoof_first"})
        _, rows = self.drive("codes", "201", "202", "203", "204")
        self.assertEqual(len(rows), 4)
        for row in rows:
            code = int(row["code"])
            self.assertEqual(row["result"], "0", row)
            self.assertEqual(row["value"], str(code * 1000), row)  # neither the stranger's nor a neighbour's
        copies = {code: len(self.peer.received(code)) for code in (201, 202, 203, 204)}
        # A lost request goes out again with its own sequence; the others go out once.
        self.assertEqual(copies, {201: 2, 202: 1, 203: 1, 204: 1})
        first, again = self.peer.received(201)
        self.assertEqual(first.sequence, again.sequence)
        # Half a second apart on the wire (the kernel's receive times).
        self.assertGreaterEqual(again.wire_when - first.wire_when, 0.45)
        for code in (201, 202, 203, 204):
            self.assertEqual(len(self.peer.acks_of(code)), 2, code)

    def test_tries_used_up_report_the_failure_once(self):
        self.peer.rules[209] = "silent"
        start = time.monotonic()
        got, rows = self.drive("exhaust", "209")
        elapsed = time.monotonic() - start
        self.assertEqual(rows[0]["result"], "-1")
        self.assertEqual(got["failure_events"], "1")
        sent = self.peer.received(209)
        # Three exchanges of ten sends, one sequence number.
        self.assertEqual(len(sent), 30)
        self.assertEqual(len({r.sequence for r in sent}), 1)
        self.assertGreater(elapsed, 14)

    def test_a_flood_of_other_datagrams_holds_no_request(self):
        # Another host sends the reply port a small datagram every 100 ms, more often than a wait lasts. A
        # request the controller never answers still ends after its tries, and the next one is answered while
        # the flood goes on.
        self.peer.rules[209] = "silent"
        stop = threading.Event()
        flood = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        flood.bind(("127.0.0.3", 0))

        def send_flood():
            while not stop.wait(0.1):
                flood.sendto(b"\xee" * 12, ("127.0.0.1", 10024))

        flooder = threading.Thread(target=send_flood)
        flooder.start()
        try:
            start = time.monotonic()
            got, rows = self.drive("exhaust", "209")
            elapsed = time.monotonic() - start
            self.assertEqual(rows[0]["result"], "-1")
            self.assertEqual(got["failure_events"], "1")
            # Three exchanges of ten sends, each wait ended by its deadline: one that each datagram of the
            # flood lengthened would not end, one that a datagram ended would send fewer.
            sent = self.peer.received(209)
            print("a silent controller in a flood: %d sends in %.1f s" % (len(sent), elapsed))
            self.assertEqual(len(sent), 30)
            _, rows = self.drive("codes", "201")
            self.assertEqual((rows[0]["result"], rows[0]["value"]), ("0", "201000"))
        finally:
            stop.set()
            flooder.join()
            flood.close()


if __name__ == "__main__":
    unittest.main(verbosity=2)
