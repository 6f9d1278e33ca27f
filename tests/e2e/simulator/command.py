"""The command channels: the controller's packets sent stop-and-wait (resent until the pendant echoes
them), and the pendant's packets received, echoed and collected once each."""

import threading
import time

from . import threads, wire
from .faults import now, udp_socket


class CommandChannel:
    def __init__(self, me, pendant, faults):
        self.pendant = pendant
        self.faults = faults
        self.out_socket = udp_socket(me, wire.PORT_CONTROLLER_COMMAND)
        self.echo_in_socket = udp_socket(me, wire.PORT_CONTROLLER_ECHO)
        self.in_socket = udp_socket(me, wire.PORT_PENDANT_COMMAND)
        self.echo_out_socket = udp_socket(me, wire.PORT_PENDANT_ECHO)
        self.sequence = 0
        self.mark = 0
        self.resend_interval = 0.05
        self._echoes = []          # (when, first bytes) of echoes of our packets
        self._received = []        # PendantPacket, one per new sequence
        self._all_pendant = []     # every pendant datagram, repeats included
        self._last_sequence = None
        self._cond = threading.Condition()
        self._running = False
        self._threads = []
        self.sent_log = []         # (when, sequence) of every send of a controller packet

    # Controller -> pendant.
    def next_packet(self, *messages, payload_length=None):
        self.sequence = (self.sequence + 1) & 0xFFFF
        self.mark = (self.mark + 1) & 0xFF
        return wire.controller_packet(self.sequence, self.mark, messages, payload_length)

    def send_raw(self, data, kind="command", sock=None, address=None):
        self.sent_log.append((now(), int.from_bytes(data[:2], "little") if len(data) >= 2 else -1))
        self.faults.send(sock or self.out_socket, data, address or (self.pendant, wire.PORT_CONTROLLER_COMMAND),
                         kind)

    def repeat_raw(self, data, until, interval=0.01, timeout=60.0, check_every=50):
        """A controller stuck on one packet: sends data every interval seconds (a pacing loop) until
        until() holds, asked after each check_every sends. True when it held within timeout."""
        deadline = time.monotonic() + timeout
        next_send = time.monotonic()
        while time.monotonic() < deadline:
            for _ in range(check_every):
                self.send_raw(data)
                next_send += interval
                delay = next_send - time.monotonic()
                if delay > 0:
                    time.sleep(delay)
            if until():
                return True
        return False

    def echoed(self, sequence, since):
        """The time of the first echo of this sequence received after `since`, or None."""
        with self._cond:
            for when, seq in self._echoes:
                if seq == sequence and when >= since:
                    return when
        return None

    def send(self, *messages, timeout=5.0, payload_length=None):
        """Sends one new packet and resends it until its echo arrives: True when echoed."""
        packet = self.next_packet(*messages, payload_length=payload_length)
        return self.send_packet(packet, timeout)

    def send_packet(self, packet, timeout=5.0):
        sequence = int.from_bytes(packet[:2], "little")
        start = now()
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            self.send_raw(packet)
            wait_until = min(deadline, time.monotonic() + self.resend_interval)
            with self._cond:
                while self.echoed(sequence, start) is None:
                    remaining = wait_until - time.monotonic()
                    if remaining <= 0:
                        break
                    self._cond.wait(remaining)
            if self.echoed(sequence, start) is not None:
                return True
        return False

    def _echo_loop(self):
        while self._running:
            try:
                data, source = self.echo_in_socket.recvfrom(4096)
            except OSError:
                continue
            if source[0] != self.pendant or len(data) < 2:
                continue
            with self._cond:
                self._echoes.append((now(), int.from_bytes(data[:2], "little")))
                self._echoes = self._echoes[-2000:]
                self._cond.notify_all()

    # Pendant -> controller.
    def _receive_loop(self):
        while self._running:
            try:
                data, source = self.in_socket.recvfrom(4096)
            except OSError:
                continue
            if source[0] != self.pendant or len(data) < 4:
                continue
            packet = wire.PendantPacket(data, now())
            # The echo is the packet itself; its first word tells the pendant which packet it answers.
            self.faults.send(self.echo_out_socket, data, (self.pendant, wire.PORT_PENDANT_ECHO), "echo")
            with self._cond:
                self._all_pendant.append(packet)
                if packet.sequence != self._last_sequence:
                    self._last_sequence = packet.sequence
                    self._received.append(packet)
                self._cond.notify_all()

    def received(self):
        with self._cond:
            return list(self._received)

    def all_pendant_packets(self):
        with self._cond:
            return list(self._all_pendant)

    def wait_message(self, predicate, timeout=5.0, after=0):
        """The first new pendant packet from index `after` whose message satisfies predicate."""
        deadline = time.monotonic() + timeout
        with self._cond:
            while True:
                for p in self._received[after:]:
                    if p.message and predicate(p.message):
                        return p
                after = max(after, len(self._received))
                remaining = deadline - time.monotonic()
                if remaining <= 0:
                    return None
                self._cond.wait(remaining)

    def ask(self, message, answer_code, timeout=5.0):
        """Sends a message and waits for the pendant's message with answer_code, asking again in a new
        packet when none comes within a second. The answer's (code, sub, data), or None."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            mark = len(self.received())
            if not self.send(message, timeout=max(0.1, deadline - time.monotonic())):
                continue
            wait = min(1.0, max(0.0, deadline - time.monotonic()))
            p = self.wait_message(lambda m: m[0] == answer_code, timeout=wait, after=mark)
            if p:
                return p.message
        return None

    def start(self):
        self._running = True
        for body in (self._echo_loop, self._receive_loop):
            self._threads.append(threads.start(body))

    def stop(self):
        self._running = False
        for t in self._threads:
            t.join(1)
        for s in (self.out_socket, self.echo_in_socket, self.in_socket, self.echo_out_socket):
            s.close()
