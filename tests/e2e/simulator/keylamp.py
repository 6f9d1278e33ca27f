"""The key and lamp channel: the lamp stream every 20 ms and the pendant's key packets."""

import socket
import threading
import time

from . import threads, wire
from .faults import SO_TIMESTAMPNS, receive_stamped, udp_socket


class KeyLampChannel:
    def __init__(self, me, pendant, faults):
        self.pendant = pendant
        self.faults = faults
        self.lamp_socket = udp_socket(me, wire.PORT_LAMP)
        self.key_socket = udp_socket(me, wire.PORT_KEY)
        self.period = 0.020
        self._lamp = wire.lamp_packet()
        self._packets = []
        self.keep_packets = True    # a long run that only listens keeps none
        self.listener = None        # called with each key packet, on the receiving thread
        self._cond = threading.Condition()
        self._running = False
        self._threads = []

    # Lamps.
    def set_lamps(self, on=0, blink=0, status=0, request=0, wait=0):
        self._lamp = wire.lamp_packet(on, blink, status, request, wait)

    def send_lamp_raw(self, data):
        """One datagram to the lamp port, outside the stream."""
        self.lamp_socket.sendto(data, (self.pendant, wire.PORT_LAMP))

    def _lamp_loop(self):
        next_time = time.monotonic()
        while self._running:
            self.faults.send(self.lamp_socket, self._lamp, (self.pendant, wire.PORT_LAMP), "lamp")
            next_time += self.period
            delay = next_time - time.monotonic()
            if delay > 0:
                time.sleep(delay)
            else:
                next_time = time.monotonic()

    # Keys.
    def _key_loop(self):
        # The kernel's receive time of each packet: on loopback it is the pendant's send time, free of
        # this thread's own delays, so that gaps between packets can be checked to the millisecond.
        self.key_socket.setsockopt(socket.SOL_SOCKET, SO_TIMESTAMPNS, 1)
        while self._running:
            try:
                data, source, when = receive_stamped(self.key_socket, 2048)
            except OSError:
                continue
            if source[0] != self.pendant:
                continue
            packet = wire.KeyPacket(data.ljust(32, b"\0"), when)
            if self.keep_packets:
                with self._cond:
                    self._packets.append(packet)
                    self._cond.notify_all()
            if self.listener:
                self.listener(packet)

    def packets(self):
        with self._cond:
            return list(self._packets)

    def count(self):
        with self._cond:
            return len(self._packets)

    def wait(self, predicate, timeout=5.0, after=0):
        """The first key packet from index `after` on that satisfies predicate, or None."""
        deadline = time.monotonic() + timeout
        with self._cond:
            while True:
                for p in self._packets[after:]:
                    if predicate(p):
                        return p
                after = max(after, len(self._packets))
                remaining = deadline - time.monotonic()
                if remaining <= 0:
                    return None
                self._cond.wait(remaining)

    def start(self):
        self._running = True
        for body in (self._lamp_loop, self._key_loop):
            self._threads.append(threads.start(body))

    def stop(self):
        self._running = False
        for t in self._threads:
            t.join(1)
        self.lamp_socket.close()
        self.key_socket.close()
