"""Another host on the cell network that floods one UDP port of the pendant: a child process (so that its
sends take no time from the simulator's threads) sends a steady stream of small datagrams from an address
of its own until it is stopped, what is due every `period` seconds at once, or with rate 0 as many as it
can. Each looks like the controller's acknowledgement of a REQ_USER_LEVEL request, with every sequence
number in turn (with rate 0, in runs of 256 alike); to another port it is just bytes.

    flood = Flood("127.0.0.3", ("127.0.0.1", 10024), rate=1000).start()
    ...
    flood.stop()   # the datagrams that went out, and the seconds it sent them

That a datagram went out says nothing of where it went: PortCounters shows what reached the port.
"""

import socket
import struct
import subprocess
import sys
import threading
import time

REQ_USER_LEVEL = 128
MARK_ACK = 0xAA


def datagram(number):
    return struct.pack("<HHHBBxxH", REQ_USER_LEVEL, 0, number & 0xFFFF, 1, MARK_ACK, 0)


class Flood:
    def __init__(self, source, target, rate, period=0.001):
        if not (source.startswith("127.") and target[0].startswith("127.")):
            raise ValueError("the flood stays on loopback")
        self.source, self.target, self.rate, self.period = source, target, rate, period
        self.proc = None

    def start(self):
        arguments = (self.source, self.target[0], self.target[1], self.rate, self.period)
        self.proc = subprocess.Popen([sys.executable, __file__, *map(str, arguments)], stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, text=True)
        if self.proc.stdout.readline().strip() != "ready":
            raise RuntimeError("the flood did not start")
        return self

    def stop(self):
        """(datagrams that went out, seconds of sending); a send that raised is not counted. The child ends
        when its input closes."""
        out, _ = self.proc.communicate(timeout=10)
        sent, seconds = out.split()
        return int(sent), float(seconds)


class PortCounters:
    """The kernel's counters of the UDP sockets of this network namespace bound to one port (/proc/net/udp),
    read from a thread until stopped: the most bytes seen queued on such a socket, and the most datagrams it
    dropped because its queue was full. A socket's counters end with it (the server makes its socket again
    now and then), so the largest seen is kept; a port that no socket holds, or that nothing reaches, shows
    0 for both."""

    def __init__(self, port):
        self.port = ":%04X" % port
        self.queued = self.dropped = 0
        self.done = threading.Event()
        self.thread = threading.Thread(target=self._watch, daemon=True)

    def start(self):
        self.thread.start()
        return self

    def stop(self):
        self.done.set()
        self.thread.join()
        return self

    def reached(self):
        return self.queued > 0 or self.dropped > 0

    def _watch(self):
        while not self.done.is_set():
            with open("/proc/net/udp") as table:
                for line in table.readlines()[1:]:
                    # sl local rem st tx_queue:rx_queue tr:when retrnsmt uid timeout inode ref pointer drops
                    fields = line.split()
                    if len(fields) >= 13 and fields[1].endswith(self.port):
                        self.queued = max(self.queued, int(fields[4].split(":")[1], 16))
                        self.dropped = max(self.dropped, int(fields[12]))
            self.done.wait(0.001)


def flood(source, target, rate, period):
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sock.bind((source, 0))
    done = threading.Event()
    threading.Thread(target=lambda: (sys.stdin.read(), done.set()), daemon=True).start()
    print("ready", flush=True)
    # tried: the datagrams due so far (the pace); went_out: those the system took.
    start, tried, went_out = time.monotonic(), 0, 0
    while not done.is_set():
        # As many as are due by now: a sleep that oversleeps on a loaded machine is made up at once. Rate 0:
        # as many as it can, without a pause.
        if not rate:
            # Without a rate, runs of one datagram, for the most a second that a process sends.
            alike = datagram(tried)
            for _ in range(256):
                try:
                    sock.sendto(alike, target)
                    went_out += 1
                except OSError:
                    pass
            tried += 256
            continue
        due = int((time.monotonic() - start) * rate)
        while tried < due:
            try:
                sock.sendto(datagram(tried), target)
                went_out += 1
            except OSError:
                pass  # a full queue on the way: the datagram is lost, as on a network
            tried += 1
            if tried % 256 == 0 and done.is_set():
                break  # a rate it cannot keep up does not hold up its stop
        time.sleep(period)
    print(went_out, time.monotonic() - start, flush=True)


if __name__ == "__main__":
    flood(sys.argv[1], (sys.argv[2], int(sys.argv[3])), int(sys.argv[4]), float(sys.argv[5]))
