"""Switches that spoil the simulator's own traffic, by kind of datagram: "lamp", "command" (controller
command packets) and "echo" (echoes of the pendant's packets)."""

import random
import socket
import struct
import threading
import time

KINDS = ("lamp", "command", "echo")


class Faults:
    def __init__(self, seed=1):
        self._lock = threading.Lock()
        self.seed = seed
        self._random = random.Random(seed)
        self._watchers = []
        self.drop = {k: 0.0 for k in KINDS}
        self.duplicate = {k: 0.0 for k in KINDS}
        self.delay = {k: 0.0 for k in KINDS}  # seconds
        self.stopped = {k: False for k in KINDS}

    def set(self, kinds=KINDS, drop=None, duplicate=None, delay=None, stopped=None):
        with self._lock:
            for k in kinds:
                if drop is not None:
                    self.drop[k] = drop
                if duplicate is not None:
                    self.duplicate[k] = duplicate
                if delay is not None:
                    self.delay[k] = delay
                if stopped is not None:
                    self.stopped[k] = stopped
        for watcher in self._watchers:
            watcher()

    def watch(self, watcher):
        """Calls watcher() after every change of the switches, once they are set: for a sender that keeps
        them elsewhere (the echo's own process)."""
        self._watchers.append(watcher)

    def settings(self, kind):
        """(stopped, drop, duplicate, delay) of one kind."""
        with self._lock:
            return self.stopped[kind], self.drop[kind], self.duplicate[kind], self.delay[kind]

    def clear(self):
        self.set(drop=0.0, duplicate=0.0, delay=0.0, stopped=False)

    def copies(self, kind):
        """How many times to send a datagram of this kind now (0, 1 or 2), and after what delay."""
        with self._lock:
            if self.stopped[kind] or self._random.random() < self.drop[kind]:
                return 0, 0.0
            n = 2 if self._random.random() < self.duplicate[kind] else 1
            return n, self.delay[kind]

    def send(self, sock, data, address, kind):
        n, delay = self.copies(kind)
        if n == 0:
            return
        if delay:
            threading.Timer(delay, self._send_now, (sock, data, address, n)).start()
        else:
            self._send_now(sock, data, address, n)

    @staticmethod
    def _send_now(sock, data, address, n):
        for _ in range(n):
            try:
                sock.sendto(data, address)
            except OSError:
                pass


def udp_socket(address, port):
    """A UDP socket bound to address:port with SO_REUSEADDR (the pendant holds 0.0.0.0 on the same
    ports; the more specific binding receives what is sent to it)."""
    import socket
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    s.bind((address, port))
    s.settimeout(0.05)
    return s


def now():
    return time.time()


SO_TIMESTAMPNS = 35  # Linux's number; Python does not name it


def receive_stamped(sock, size):
    """One datagram as (data, source, when): when is the kernel's receive time (seconds since 1970, as
    now()), free of the receiving thread's own delays on a loaded machine. The socket must have
    SO_TIMESTAMPNS set; without it, when is the time this call returned."""
    data, ancillary, _, source = sock.recvmsg(size, 256)
    when = now()
    for level, kind, value in ancillary:
        if level == socket.SOL_SOCKET and kind == SO_TIMESTAMPNS and len(value) >= 16:
            seconds, nanoseconds = struct.unpack_from("qq", value)
            when = seconds + nanoseconds / 1e9
    return data, source, when
