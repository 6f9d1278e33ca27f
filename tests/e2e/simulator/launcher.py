"""The controller's side of the launcher's discovery and connection check, from the wire tables: it
answers the discovery broadcast with its record, acknowledged by the launcher, and the connection request
and result with configured bytes, and logs every datagram it receives.

Settings (LauncherChannel.set): "discovery" is "answer", "silent", "twice" (two answers per request burst),
"short" (only the first `short` bytes), "wrong-type" (type 2) or "forged" (the record names another
address); the record's fields "model", "connect_status", "controller_status", "retry", "flag"; "connect"
is "answer" or "silent", the reply's "reply_status", "reply_flags", "version_mismatch", "mode";
"result_answer" false leaves the result unanswered; "restart_s" > 0 makes a controller told to restart
fall silent for that long and come back in maintenance mode.
"""

import ipaddress
import select
import socket
import threading
import time

from . import threads

DISCOVERY_PORT = 10017
DISCOVERY_REPLY_PORT = 10016
CONNECT_PORT = 10011
CONNECT_REPLY_PORT = 10010
TYPE_DISCOVERY = 0x01
TYPE_CONNECT = 0x10
TYPE_RESULT = 0x20
ACKNOWLEDGED = 0x55
RESULT_RESTART = 2
RESULT_NAMES = {0: "connect", 1: "abandon", RESULT_RESTART: "restart"}
RECORD_SIZE = 34
MODEL_NAME_SIZE = 24
# Requests of one discovery come 80 ms apart; a controller answers the first of a burst: a request that
# comes at least this long after its last answer, or after a new setting.
BURST_S = 1.0


def record(address, model="KTR5000", connect_status=0, controller_status=0, retry=0, flag=0):
    name = model.encode("latin-1")[:MODEL_NAME_SIZE]
    return (bytes([connect_status, controller_status, retry, flag, 0, 0]) + ipaddress.IPv4Address(address).packed
            + name + bytes(MODEL_NAME_SIZE - len(name)))


class LauncherChannel:
    DEFAULTS = {"discovery": "answer", "model": "KTR5000", "connect_status": 0, "controller_status": 0,
                "retry": 0, "flag": 0, "short": 10, "connect": "answer", "reply_status": 0, "reply_flags": 0,
                "version_mismatch": 0, "mode": 2, "result_answer": True, "restart_s": 0}

    def __init__(self, address):
        self.address = address
        self.settings = dict(self.DEFAULTS)
        self.log = []
        self.lock = threading.Lock()
        self.last_answer = 0.0
        self.silent_until = 0.0
        broadcast = str(ipaddress.IPv4Network(address + "/24", strict=False).broadcast_address)
        # Bound to the addresses, never to all: the requests come to the broadcast address, the acks to ours.
        self.requests = self._bound(broadcast, DISCOVERY_PORT)
        self.acks = self._bound(address, DISCOVERY_PORT)
        self.connect = self._bound(address, CONNECT_PORT)
        self.running = False
        self.thread = None
        # Told one line per discovery, connection request and result answered (the session's log).
        self.say = lambda text: None

    def start(self):
        self.running = True
        self.thread = threads.start(self._serve)
        return self

    def set(self, **settings):
        unknown = set(settings) - set(self.DEFAULTS)
        if unknown:
            raise KeyError("no such setting: %s" % ", ".join(sorted(unknown)))
        with self.lock:
            self.settings.update(settings)
            # The next discovery is answered, however soon after the last one it comes: a fast launcher's next
            # discovery starts within BURST_S of the answer to the first request of its last one.
            self.last_answer = 0.0

    @staticmethod
    def _bound(address, port):
        s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        s.bind((address, port))
        return s

    def _serve(self):
        sockets = [self.requests, self.acks, self.connect]
        while self.running:
            readable, _, _ = select.select(sockets, [], [], 0.1)
            for s in readable:
                try:
                    data, (source, _) = s.recvfrom(512)
                except OSError:  # an ICMP error of an earlier answer surfaces here
                    continue
                port = s.getsockname()[1]
                with self.lock:
                    self.log.append({"port": port, "from": source, "bytes": list(data), "time": time.time()})
                    settings = dict(self.settings)
                if time.monotonic() < self.silent_until:
                    continue
                if s is self.requests and len(data) >= 8 and data[1] == TYPE_DISCOVERY:
                    self._answer_discovery(source, settings)
                elif s is self.connect and len(data) >= 2:
                    self._answer_connect(source, data, settings)

    def _answer_discovery(self, pendant, settings):
        if settings["discovery"] == "silent" or time.monotonic() - self.last_answer < BURST_S:
            return
        self.last_answer = time.monotonic()
        named = "192.0.2.3" if settings["discovery"] == "forged" else self.address
        body = record(named, settings["model"], settings["connect_status"], settings["controller_status"],
                      settings["retry"], settings["flag"])
        reply = bytes([2 + RECORD_SIZE, 2 if settings["discovery"] == "wrong-type" else TYPE_DISCOVERY]) + body
        if settings["discovery"] == "short":
            reply = reply[:settings["short"]]
        for _ in range(2 if settings["discovery"] == "twice" else 1):
            self.requests.sendto(reply, (pendant, DISCOVERY_REPLY_PORT))
        self.say("launcher discovery from %s: answered (%s at %s, connect status %d, controller status %d)"
                 % (pendant, settings["model"], named, settings["connect_status"], settings["controller_status"]))

    def _answer_connect(self, pendant, data, settings):
        to = (pendant, CONNECT_REPLY_PORT)
        if data[1] == TYPE_CONNECT and settings["connect"] == "answer":
            self.connect.sendto(bytes([7, TYPE_CONNECT, settings["reply_status"], settings["reply_flags"],
                                       settings["version_mismatch"], 0, settings["mode"]]), to)
            self.say("launcher connection check from %s: answered (status %d, mode %d)"
                     % (pendant, settings["reply_status"], settings["mode"]))
        elif data[1] == TYPE_RESULT and len(data) >= 3 and data[2] != ACKNOWLEDGED:
            self.say("launcher connection result from %s: %s"
                     % (pendant, RESULT_NAMES.get(data[2], "unknown result %d" % data[2])))
            if settings["result_answer"]:
                self.connect.sendto(bytes([4, TYPE_RESULT, 0, 0]), to)
            if data[2] == RESULT_RESTART and settings["restart_s"] > 0:
                # Restarting: silent for a while, then back in maintenance mode.
                with self.lock:
                    self.silent_until = time.monotonic() + settings["restart_s"] + 0.5
                    self.settings["controller_status"] = settings["controller_status"] | 0x01

    def take_log(self):
        with self.lock:
            log, self.log = self.log, []
        return log

    def stop(self):
        self.running = False
        if self.thread:
            self.thread.join()
        for s in (self.requests, self.acks, self.connect):
            s.close()
