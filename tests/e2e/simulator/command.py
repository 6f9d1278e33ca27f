"""The command channels: the controller's packets sent stop-and-wait (resent until the pendant echoes
them), and the pendant's packets received, echoed and collected once each. The pendant's packets are
received and echoed by a process of their own (echoer.py), which passes each on to be collected here."""

import os
import struct
import subprocess
import sys
import threading
import time

from . import threads, wire
from .faults import now, udp_socket

ECHOER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "echoer.py")


class CommandChannel:
    def __init__(self, me, pendant, faults):
        self.pendant = pendant
        self.faults = faults
        self.out_socket = udp_socket(me, wire.PORT_CONTROLLER_COMMAND)
        self.echo_in_socket = udp_socket(me, wire.PORT_CONTROLLER_ECHO)
        self.me = me
        self._echoer = None
        self._settings_taken = threading.Event()
        self._settings_lock = threading.Lock()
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

    # Pendant -> controller: what the echo's process took, in the order it took it.
    def _receive_loop(self):
        pipe = self._echoer.stdout
        while True:
            kind = pipe.read(1)
            if kind == b"A":
                self._settings_taken.set()
                continue
            if kind != b"P":
                return  # the echo's process has ended
            head = pipe.read(10)
            if len(head) < 10:
                return
            when, length = struct.unpack("<dH", head)
            data = pipe.read(length)
            if len(data) < length:
                return
            packet = wire.PendantPacket(data, when)
            with self._cond:
                self._all_pendant.append(packet)
                if packet.sequence != self._last_sequence:
                    self._last_sequence = packet.sequence
                    self._received.append(packet)
                self._cond.notify_all()

    def _pass_echo_faults(self):
        """Hands the echo's fault switches to its process and returns once it has taken them."""
        stopped, drop, duplicate, delay = self.faults.settings("echo")
        with self._settings_lock:
            if not self._echoer or self._echoer.poll() is not None:
                return
            self._settings_taken.clear()
            self._echoer.stdin.write(b"%d %r %r %r\n" % (stopped, drop, duplicate, delay))
            self._echoer.stdin.flush()
            if not self._settings_taken.wait(10):
                raise RuntimeError("the echo's process did not take its fault switches")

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
        self._echoer = subprocess.Popen(
            [sys.executable, ECHOER, self.me, self.pendant, str(wire.PORT_PENDANT_COMMAND),
             str(wire.PORT_PENDANT_ECHO), str(self.faults.seed)],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        if self._echoer.stdout.read(1) != b"R":
            self._echoer.wait()
            raise RuntimeError("the echo's process did not start (exit code %s)" % self._echoer.returncode)
        for body in (self._echo_loop, self._receive_loop):
            self._threads.append(threads.start(body))
        self.faults.watch(self._pass_echo_faults)
        self._pass_echo_faults()

    def stop(self):
        self._running = False
        if self._echoer:
            with self._settings_lock:
                self._echoer.stdin.close()
            try:
                self._echoer.wait(5)
            except subprocess.TimeoutExpired:
                self._echoer.kill()
                self._echoer.wait()
        for t in self._threads:
            t.join(1)
        for s in (self.out_socket, self.echo_in_socket):
            s.close()
        if self._echoer:
            self._echoer.stdout.close()
