"""A controller that gives the pendant orders as fast as it takes them: language orders (LANG_CODE_CMD), or
a cycle of orders given (languages, watchdog start and stop), `per_packet` of them in a command packet
(one unless given), the next packet sent as soon as the last was echoed, every fifth sent twice in a row.
A packet the pendant does not echo is sent again after the resend interval. It echoes each of the
pendant's packets, after echo_delay when given (a controller slow to echo), and counts the pendant's
answers by their sequence numbers. It keeps the kernel's receive times of the pendant's packets and of
its echoes, for the pace the pendant keeps (gaps()).

Written from the wire tables alone, apart from the simulator, with its own pace: the simulator waits for
each answer, this peer never does. It takes over the command channel's four ports of the controller's
address, so the simulator's command channel must be stopped first; the simulator's lamps may go on.

  accepted  orders the pendant echoed (it stored them: the controller never sends them again)
  answered  the pendant's answers to them, each sequence number counted once
  lost      accepted orders left unanswered; extra: answers beyond the accepted orders
  skipped   sequence numbers of the pendant that never arrived

held_longest is the longest a packet of the peer waited for its echo (seconds, from its first send)."""

import select
import socket
import struct
import time

SO_TIMESTAMPNS = 35  # Linux's number; Python does not name it

PORT_CONTROLLER_COMMAND = 10014  # controller packets go to the pendant's port of this number
PORT_PENDANT_COMMAND = 10015     # the pendant's packets arrive here
PORT_CONTROLLER_ECHO = 10020     # the pendant echoes controller packets here
PORT_PENDANT_ECHO = 10021        # the controller echoes the pendant's packets to the pendant's port
LANG_CODE = 0x0F
VER_NO = 0x03
WATCH_START, WATCH_STOP = 0x0A, 0x0B


def _socket(address, port):
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    s.setsockopt(socket.SOL_SOCKET, SO_TIMESTAMPNS, 1)
    s.bind((address, port))
    s.setblocking(False)
    return s


def _receive(sock):
    """(data, source, the kernel's receive time in seconds since 1970); BlockingIOError when none waits."""
    data, ancillary, _, source = sock.recvmsg(4096, 256)
    when = time.time()
    for level, kind, value in ancillary:
        if level == socket.SOL_SOCKET and kind == SO_TIMESTAMPNS and len(value) >= 16:
            seconds, nanoseconds = struct.unpack_from("qq", value)
            when = seconds + nanoseconds / 1e9
    return data, source, when


def _packet(sequence, mark, orders):
    payload = b"".join(struct.pack("<HBB", 2 + len(data), code, 0) + data for code, data in orders)
    return struct.pack("<HBBH", sequence & 0xFFFF, mark & 0xFF, 0, len(payload)) + payload


def _least_gap(times):
    """The least time between two of these (seconds), None with fewer than two."""
    times = sorted(times)
    return min((b - a for a, b in zip(times, times[1:])), default=None)


class OrderPeer:
    # Seconds without an echo of the packet out after which the pendant has given the link up.
    GIVE_UP = 10

    def __init__(self, me="127.0.0.2", pendant="127.0.0.1", first_sequence=1, language=1, twice_every=5,
                 resend=0.05, echo_delay=0.0, orders=None, per_packet=1):
        """orders: (code, data) of the orders to give in turn; by default the one language order."""
        self.pendant = pendant
        self.orders = orders or [(LANG_CODE, bytes([language, 0, 0, 0]))]
        self.per_packet = per_packet
        self._order_codes = {code for code, _ in self.orders}
        self._given = 0
        self.twice_every = twice_every
        self.resend = resend
        self.echo_delay = echo_delay
        self.sequence = (first_sequence - 1) & 0xFFFF
        self.out = _socket(me, PORT_CONTROLLER_COMMAND)
        self.echo_in = _socket(me, PORT_CONTROLLER_ECHO)
        self.inbox = _socket(me, PORT_PENDANT_COMMAND)
        self.echo_out = _socket(me, PORT_PENDANT_ECHO)
        self.accepted = 0
        self.answered = 0
        self.accepted_at = []  # monotonic times of the echoes of accepted orders, and of the answers
        self.accepted_orders = []  # (code, data) of the accepted orders, in order
        self.answered_at = []
        self.sent_twice = 0
        self.resends = 0
        self.skipped = 0
        self.others = []  # (code, data) of the pendant's messages that are not order answers
        self._last = None  # the pendant's last sequence number
        self._echoes = []  # (due, datagram) of echoes not yet sent
        self._current = None  # (sequence, packet, sent at, its orders) of the packet awaiting its echo
        self.pendant_times = []  # the kernel's receive times of every pendant packet, resends included
        self.echo_times = []  # those of every echo of the peer's packets
        self.held_longest = 0.0

    def close(self):
        for s in (self.out, self.echo_in, self.inbox, self.echo_out):
            s.close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def counts(self):
        return {"accepted": self.accepted, "answered": self.answered,
                "lost": max(0, self.accepted - self.answered), "extra": max(0, self.answered - self.accepted),
                "sent twice": self.sent_twice, "resends": self.resends, "skipped": self.skipped}

    def gaps(self):
        """The least time (ms) between two of the pendant's packets, and between two of its echoes."""
        packets, echoes = _least_gap(self.pendant_times), _least_gap(self.echo_times)
        return {"packets": None if packets is None else packets * 1000,
                "echoes": None if echoes is None else echoes * 1000}

    def run(self, seconds=None, orders=None):
        """Orders back to back until `seconds` passed or `orders` were accepted, then the last one's echo."""
        end = None if seconds is None else time.monotonic() + seconds
        while self._current or ((end is None or time.monotonic() < end)
                                and (orders is None or self.accepted < orders)):
            # A pendant that gave the link up echoes nothing more: that ends the run, never a wait.
            if self._current and time.monotonic() - self._current[4] > self.GIVE_UP:
                raise AssertionError("the pendant echoed no packet for %d s: %s" % (self.GIVE_UP, self.counts()))
            if self._current is None:
                batch = []
                for _ in range(self.per_packet):
                    batch.append(self.orders[self._given % len(self.orders)])
                    self._given += 1
                self._send_new(batch, order=True)
            self._step(self._current[2] + self.resend)
            self._resend_due()

    def finish(self, timeout=30.0):
        """Asks the pendant's version after the last order and waits for the answer: the pendant answers
        in order, so everything it was going to answer has come. Its echo is sent before this returns, as
        every echo still due: a packet left unechoed would be sent again by the pendant, and after five
        times with nobody to echo it the pendant gives the link up. False when it did not come in time."""
        deadline = time.monotonic() + timeout
        asked = len(self.others)
        self._send_new([(VER_NO, b"")], order=False)
        answered = False
        while time.monotonic() < deadline and not (answered and not self._echoes):
            self._step(min(deadline, self._current[2] + self.resend) if self._current else deadline)
            answered = answered or any(code == VER_NO for code, _ in self.others[asked:])
            self._resend_due()
        return answered

    def _send(self, packet):
        self.out.sendto(packet, (self.pendant, PORT_CONTROLLER_COMMAND))

    def _send_new(self, orders, order):
        self.sequence = (self.sequence + 1) & 0xFFFF
        packet = _packet(self.sequence, self.sequence, orders)
        self._send(packet)
        if order and self.twice_every and self.sequence % self.twice_every == 0:
            self._send(packet)
            self.sent_twice += 1
        now = time.monotonic()
        self._current = (self.sequence, packet, now, orders if order else None, now)

    def _resend_due(self):
        if self._current and time.monotonic() >= self._current[2] + self.resend:
            sequence, packet, _, order, first = self._current
            self._send(packet)
            self._current = (sequence, packet, time.monotonic(), order, first)
            self.resends += 1

    def _step(self, until):
        """Waits for a datagram at most until `until` (or the next echo due) and handles what came."""
        wait = until - time.monotonic()
        if self._echoes:
            wait = min(wait, self._echoes[0][0] - time.monotonic())
        readable, _, _ = select.select([self.echo_in, self.inbox], [], [], max(0.0, wait))
        if self.echo_in in readable:
            self._read_echoes()
        if self.inbox in readable:
            self._read_pendant()
        now = time.monotonic()
        while self._echoes and self._echoes[0][0] <= now:
            self.echo_out.sendto(self._echoes.pop(0)[1], (self.pendant, PORT_PENDANT_ECHO))

    def _read_echoes(self):
        while True:
            try:
                data, source, when = _receive(self.echo_in)
            except BlockingIOError:
                return
            if source[0] != self.pendant or len(data) < 2:
                continue
            self.echo_times.append(when)
            if self._current and int.from_bytes(data[:2], "little") == self._current[0]:
                self.held_longest = max(self.held_longest, time.monotonic() - self._current[4])
                for order in self._current[3] or ():
                    self.accepted += 1
                    self.accepted_at.append(time.monotonic())
                    self.accepted_orders.append(order)
                self._current = None

    def _read_pendant(self):
        while True:
            try:
                data, source, when = _receive(self.inbox)
            except BlockingIOError:
                return
            if source[0] != self.pendant or len(data) < 8:
                continue
            self.pendant_times.append(when)
            self._echoes.append((time.monotonic() + self.echo_delay, data))
            sequence = int.from_bytes(data[:2], "little")
            if sequence == self._last:
                continue  # the pendant sent it again: its echo was late or lost
            if self._last is not None:
                self.skipped += (sequence - self._last - 1) & 0xFFFF
            self._last = sequence
            length, code = struct.unpack_from("<HB", data, 4)
            if code in self._order_codes:
                self.answered += 1
                self.answered_at.append(time.monotonic())
            else:
                self.others.append((code, bytes(data[8:6 + length])))
