"""The file-transfer server's receive socket while other hosts flood its port (the transfer host program,
on a folder of its own): a wait for the controller's frame ends, with its time-out, while the stream goes on,
and a stop ordered meanwhile ends the server's thread by itself, which is never killed. How long each took is
printed; their goals (the wait's 500 ms and 50 ms, a stop within 500 ms) are bench/transfer's. That the flood
reaches the server's port, not only leaves its senders, the kernel's counters of the server's socket show."""

import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from flooder import Flood, PortCounters  # noqa: E402
from test_file_transfer import WINE, TransferHost  # noqa: E402

# The other hosts of a flood (each a process of its own, sending as fast as it can: fewer than the cores,
# which the server needs too), and how many servers are stopped in turn during it.
FLOODERS, STOPS = 4, 20
# The least rate (datagrams that went out a second) at which a flood keeps the server's socket from running
# empty, so that the cases mean something: measured under Wine on a loaded machine, a server waiting for a
# frame left its socket empty in 1 of 10 looks at 5,000 a second, in 1 of 255 at 10,000, never at 20,000.
RATE_FLOOR = 10000
SERVER_PORT = 10012


def reach(counters):
    return ("the server's socket held up to %d bytes and dropped %d datagrams for a full queue"
            % (counters.queued, counters.dropped))


class ForeignStreamTest(unittest.TestCase):
    def test_a_foreign_stream_does_not_lengthen_a_wait(self):
        # Every 5 ms a burst from another host, more than the socket's queue holds: the socket is never
        # empty while the server waits 500 ms for the controller's frame. The stream lasts until the wait has
        # ended: one that each datagram lengthened would not end.
        counters = PortCounters(SERVER_PORT).start()
        flood = Flood("127.0.0.3", ("127.0.0.1", SERVER_PORT), rate=100000, period=0.005).start()
        try:
            result = WINE.run(WINE.tool("support/transfer-host/FrameWait.exe"), "/D", "127.0.0.2", "/S", "127.0.0.1",
                              "/T", "500", timeout=30)
        finally:
            sent, seconds = flood.stop()
            counters.stop()
            WINE.stop_all()
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        got = dict(pair.split("=") for pair in result.stdout.split())
        print("a wait of 500 ms in a stream of %d datagrams a second took %s ms; %s"
              % (sent / seconds, got["elapsed_ms"], reach(counters)))
        self.assertGreaterEqual(sent / seconds, RATE_FLOOR, "the flood fell short")
        self.assertTrue(counters.reached(), "the flood never reached the server's port: " + reach(counters))
        self.assertEqual(got["result"], "0")

    def test_a_stop_during_a_flood_ends_the_server_thread_by_itself(self):
        # Other hosts sending as fast as they can keep the server's socket from running empty while it
        # waits for ENQ (most of the time: a loaded machine gives the senders less time at some moments);
        # a stop ordered meanwhile must still end its thread, without the thread being killed. Twenty
        # servers in turn are stopped during one flood, which lasts until the last has stopped.
        work = tempfile.mkdtemp(dir=WINE.build, prefix="e2e-transfer-stop-")
        floods, took = [], []
        counters = PortCounters(SERVER_PORT).start()
        try:
            floods = [Flood("127.0.0.%d" % (3 + i), ("127.0.0.1", SERVER_PORT), rate=0).start()
                      for i in range(FLOODERS)]
            for n in range(STOPS):
                stop_file = os.path.join(work, "stop%d" % n)
                host = TransferHost(work, stop_file=stop_file)
                open(stop_file, "w").close()
                self.assertTrue(host.wait(lambda s: s.startswith("stopped"), 30), "the host never stopped: %s"
                                % host.state())
                took.append(int(host.state().split("=")[1]))
                self.assertEqual(WINE.wait_exit(host.proc, 10), 0)
        finally:
            rates = [sent / seconds for sent, seconds in (f.stop() for f in floods)]
            counters.stop()
            WINE.stop_all()
            shutil.rmtree(work, ignore_errors=True)
        print("stops during a flood of %d datagrams a second took %s ms; %s" % (sum(rates), took, reach(counters)))
        self.assertGreaterEqual(sum(rates), RATE_FLOOR, "the flood fell short")
        self.assertTrue(counters.reached(), "the flood never reached the server's port: " + reach(counters))


if __name__ == "__main__":
    unittest.main(verbosity=2)
