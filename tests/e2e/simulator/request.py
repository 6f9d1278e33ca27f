"""The request channel, the controller's side, written from the wire tables alone.

RequestHeader (12 bytes, little-endian): u16 code, u16 sub-code, u16 sequence, byte reply wanted, byte
mark (0x55 for a request and a reply, 0xAA for an acknowledgement), 2 bytes 0, u16 payload length P;
then P bytes of payload.

The pendant sends each request to the controller's port 10025. The controller acknowledges it (the
request datagram itself with its mark complemented, so it carries the request's payload length) and,
when a reply is wanted, replies with the request's code, sub-code and sequence, mark 0x55 and its own
payload, whose first u32 is a status (0 success); both go to the pendant's port 10024. The pendant
acknowledges each reply twice (the reply with its mark complemented) to the controller's port 10027.
Ladder-image requests (code 34 read, 35 write) come from a port of the pendant's choosing, get no
acknowledgement, and their reply goes back to the port they came from; the pendant does not
acknowledge it.

    peer = RequestPeer().start()
    peer.user_level = 3
    peer.rules[200] = "reply_first"
    ...
    peer.stop()

Rules by request code (the fault a scenario wants): "ignore_first" (the first copy of each request gets
nothing, as if lost), "reply_first" (the reply before the acknowledgement), "silent" (never answered),
"spoof_first" (an acknowledgement and a reply with another payload from another host come first),
"wrong_sequence_first" (an acknowledgement and a reply with the next sequence number come first).
"""

import socket
import struct
import threading
import time

from . import threads
from .faults import SO_TIMESTAMPNS, now, receive_stamped

PORT_REQUEST = 10025
PORT_REPLY = 10024
PORT_REPLY_ACK = 10027
MARK_REQUEST = 0x55
MARK_ACK = 0xAA

# The request codes by name, as the controller's log shows them; codes without a name print as "REQ n".
NAMES = {
    1: "REQ_MENU_SELECT", 5: "REQ_INPUT_TEXT", 6: "REQ_KEYBOARD_PAGE_END", 7: "REQ_INPUT_NUMBER",
    8: "REQ_INPUT_SELECT", 9: "REQ_INPUT_CONFIRM", 10: "REQ_INPUT_LIST2", 11: "REQ_AREA_BUTTON",
    13: "REQ_PULLDOWN_TOP_ITEM", 14: "REQ_PULLDOWN_SUB_ITEM", 15: "REQ_INSTLIST_ITEM", 16: "REQ_CODE_16",
    17: "REQ_CODE_17", 18: "REQ_AREA_CLOSED",
    19: "REQ_TAG_LIST_SELECT", 20: "REQ_CODE_20", 21: "REQ_AREA_UPDATE_DONE", 26: "REQ_PENDANT_READY", 27: "REQ_IFPANEL_SWITCH_ON",
    28: "REQ_IFPANEL_SWITCH_OFF", 29: "REQ_IFPANEL_PAGE", 30: "REQ_IFPANEL_VALUE", 31: "REQ_LADDER_MONITOR_LINE",
    32: "REQ_LADDER_MONITOR_START", 33: "REQ_LADDER_MONITOR_STOP", 34: "REQ_LADDER_READ", 35: "REQ_LADDER_WRITE",
    36: "REQ_LADDER_STORE", 37: "REQ_PROGRAM_STATE", 38: "REQ_AREA_CURSOR", 39: "REQ_REGWORD_ADD",
    40: "REQ_REGWORD_DELETE", 41: "REQ_REGWORD_CLEAR", 42: "REQ_ZEROING_NOTICE", 43: "REQ_SIMPLE_MENU",
    44: "REQ_MENU_PROGRAM", 45: "REQ_EXTAPP_ENDED", 46: "REQ_TOUCH_CELL", 48: "REQ_EXTAPP_LINK",
    52: "REQ_TOUCH_SETTINGS", 110: "REQ_REMOTE_USERS", 128: "REQ_USER_LEVEL", 139: "REQ_PARAM_READ_139",
    141: "REQ_PARAM_READ_141", 142: "REQ_PARAM_READ_142", 147: "REQ_PARAM_READ_147",
}
CODES = {name: code for code, name in NAMES.items()}

LADDER_READ, LADDER_WRITE, LADDER_STORE = CODES["REQ_LADDER_READ"], CODES["REQ_LADDER_WRITE"], CODES["REQ_LADDER_STORE"]
USER_LEVEL, MENU_SELECT = CODES["REQ_USER_LEVEL"], CODES["REQ_MENU_SELECT"]
SIMPLE_MENU = CODES["REQ_SIMPLE_MENU"]
REGWORD_REQUESTS = (CODES["REQ_REGWORD_ADD"], CODES["REQ_REGWORD_DELETE"], CODES["REQ_REGWORD_CLEAR"])
PARAM_READS = tuple(CODES["REQ_PARAM_READ_%d" % n] for n in (139, 141, 142, 147))
# The controller's application code (0 arc, 1 hand, 7 general): parameter 260 of the 142 set.
APPLICATION_PARAM = (CODES["REQ_PARAM_READ_142"], 260)
REMOTE_USERS = CODES["REQ_REMOTE_USERS"]
IMAGE_BYTES = 240640
READ_CHUNK = 1007   # a read chunk's reply: u32 status, byte number and the data, 1012 bytes at most

HEADER = struct.Struct("<HHHBBxxH")
TOUCH_SETTINGS = CODES["REQ_TOUCH_SETTINGS"]


def touch_settings(payload):
    """REQ_TOUCH_SETTINGS (52), 32 bytes: byte 0 touch operations switched off (the bits of the parameter
    update's byte 8), byte 1 job cursor movement, u16 at 2 (0x0001 numeric keypad off, 0x0002 error dialog
    off), 28 zero bytes. (off bits, cursor, word), or None for a payload of another length."""
    if len(payload) != 32:
        return None
    return payload[0], payload[1], struct.unpack_from("<H", payload, 2)[0]


def header(code, sub, sequence, reply_wanted, mark, length):
    return HEADER.pack(code, sub, sequence, reply_wanted, mark, length)


def name(code):
    return NAMES.get(code, "REQ %d" % code)


IFPANEL_ON, IFPANEL_OFF = CODES["REQ_IFPANEL_SWITCH_ON"], CODES["REQ_IFPANEL_SWITCH_OFF"]
IFPANEL_PAGE, IFPANEL_VALUE = CODES["REQ_IFPANEL_PAGE"], CODES["REQ_IFPANEL_VALUE"]


def decode_ifpanel(code, payload):
    """The interface panel's requests: ("on"|"off", column, row, key flags), ("page", page) or
    ("value", value, column, row, result); None for another code or a short payload."""
    if code in (IFPANEL_ON, IFPANEL_OFF) and len(payload) >= 4:
        column, row, flags = struct.unpack_from("<BBH", payload)
        return ("on" if code == IFPANEL_ON else "off", column, row, flags)
    if code == IFPANEL_PAGE and len(payload) >= 4:
        return ("page", struct.unpack_from("<H", payload)[0])
    if code == IFPANEL_VALUE and len(payload) >= 8:
        return ("value",) + struct.unpack_from("<iBBH", payload)
    return None


def parse(datagram):
    """(code, sub, sequence, reply_wanted, mark, length, payload) or None."""
    if len(datagram) < HEADER.size:
        return None
    code, sub, sequence, wanted, mark, length = HEADER.unpack_from(datagram)
    return code, sub, sequence, wanted, mark, length, bytes(datagram[HEADER.size:])


def bound_socket(address, port):
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    s.bind((address, port))
    s.settimeout(0.05)
    return s


class Request:
    def __init__(self, when, code, sub, sequence, wanted, payload, source):
        self.when, self.code, self.sub, self.sequence = when, code, sub, sequence
        self.wanted, self.payload, self.source = wanted, payload, source


class RequestPeer:
    def __init__(self, me="127.0.0.2", pendant="127.0.0.1", stranger="127.0.0.3"):
        self.pendant = pendant
        self.requests = []          # every request datagram received, repeats included
        # (when, code, sequence, wire_when) of the pendant's acknowledgements of replies; wire_when is the
        # kernel's receive time (time.time() seconds)
        self.reply_acks = []
        self.replies = []           # (time.time() once sent, code, sequence) of each reply
        self.acks_sent = {}         # (code, sequence) -> time.time() once its first acknowledgement was sent
        self.rules = {}
        self.user_level = 3
        self.params = {}            # (request code, parameter number) -> value
        self.param_default = None   # the value of the others; None: code*100000+number, to tell them apart
        self.application_code = 0   # the answer to APPLICATION_PARAM unless params holds one
        self.image = bytearray(IMAGE_BYTES)
        self.image_start_status = 1
        # The u16 value REQ_LADDER_STORE answers: 0 stored; anything else (the default 1) not stored.
        self.ladder_store_result = 1
        self.simple_menu_status = 0  # REQ_SIMPLE_MENU's reply status: 0 closes the simple menu, 1 keeps it
        self.regword_status = 0      # the reply status of REQ_REGWORD_ADD, _DELETE and _CLEAR
        from .remoteusers import RemoteUsers  # it reads this module's code table
        # REQ_REMOTE_USERS: the login users (two unless a scenario scripts its own) and the states reported.
        self.remote_users = RemoteUsers([("user-1", "one", True), ("user-2", "two", False)])
        self.hooks = {}              # request code -> callable(request), run once per new request after its reply
        self.answer_time = 0.0       # seconds from the acknowledgement to the reply: the controller's work
        self._written = bytearray()
        self._answered = {}         # (code, sequence) -> reply payload, so that a repeat is not redone
        self._seen = {}             # (code, sequence) -> copies received
        self._lock = threading.Lock()
        self._sock = bound_socket(me, PORT_REQUEST)
        self._ack_sock = bound_socket(me, PORT_REPLY_ACK)
        self._stranger = bound_socket(stranger, PORT_REQUEST) if stranger else None
        self._running = False
        self._threads = []

    # Life.
    def start(self):
        self._running = True
        for target in (self._serve, self._collect_acks):
            self._threads.append(threads.start(target))
        return self

    def stop(self):
        self._running = False
        for t in self._threads:
            t.join(2)
        for s in (self._sock, self._ack_sock, self._stranger):
            if s:
                s.close()

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()

    def forget(self):
        """A new pendant numbers its requests from 1 again: the repeats of the last one are forgotten."""
        with self._lock:
            self._answered.clear()
            self._seen.clear()
            self.acks_sent.clear()

    # What the scenarios read.
    def received(self, code):
        with self._lock:
            return [r for r in self.requests if r.code == code]

    def sent_again_after_ack(self):
        """(code, sequence) of each copy of a request that arrived after its acknowledgement had been sent:
        the pendant sends a request again only while no acknowledgement came before the resend was due."""
        with self._lock:
            return [(r.code, r.sequence) for r in self.requests
                    if self.acks_sent.get((r.code, r.sequence), r.wire_when) < r.wire_when]

    def arrived(self):
        """The requests in the order they arrived, each once (repeats of a sequence left out)."""
        with self._lock:
            seen, out = set(), []
            for r in self.requests:
                if (r.code, r.sequence) not in seen:
                    seen.add((r.code, r.sequence))
                    out.append(r)
            return out

    def acks_of(self, code):
        with self._lock:
            return [a for a in self.reply_acks if a[1] == code]

    # Answers by code: the reply payload, or None for a status-only reply of 0.
    def answer(self, code, sub, payload):
        if 200 <= code < 210:
            # Codes of the scenarios' own: the value tells whose reply was taken.
            return struct.pack("<II", 0, code * 1000)
        if code == USER_LEVEL:
            return struct.pack("<IHH", 0, self.user_level, 0)
        if code == MENU_SELECT:
            a, b, c = struct.unpack_from("<HHH", payload)
            return struct.pack("<II", 0, a * 10000 + b * 100 + c)
        if code in PARAM_READS:
            first, count = struct.unpack_from("<II", payload)
            values = [self.params.get((code, first + i), self._param_default(code, first + i)) for i in range(count)]
            return struct.pack("<I%dI" % count, 0, *values)
        if code == REMOTE_USERS:
            return self.remote_users.answer(sub, payload)
        if code == LADDER_READ:
            return self._ladder_read(sub, payload)
        if code == LADDER_WRITE:
            return self._ladder_write(sub, payload)
        if code == LADDER_STORE:
            return struct.pack("<IHH", 0, self.ladder_store_result, 0)
        if code == SIMPLE_MENU:
            return struct.pack("<I", self.simple_menu_status)
        if code in REGWORD_REQUESTS:
            return struct.pack("<I", self.regword_status)
        return struct.pack("<I", 0)

    def _param_default(self, code, number):
        if (code, number) == APPLICATION_PARAM:
            return self.application_code
        if self.param_default is not None:
            return self.param_default
        return (code * 100000 + number) & 0xFFFFFFFF

    def heard(self, request, reply_payload):
        """Called once per new request (not for its repeats), after it was answered."""

    def _ladder_read(self, sub, payload):
        chunks = (len(self.image) + READ_CHUNK - 1) // READ_CHUNK
        if sub == 1:
            return struct.pack("<III", self.image_start_status, chunks, len(self.image))
        if sub == 2:
            k = payload[0]
            start = (k - 1) * READ_CHUNK
            return struct.pack("<IB", 0, k) + bytes(self.image[start:start + READ_CHUNK])
        return struct.pack("<III", 0, 0, 0)

    def _ladder_write(self, sub, payload):
        if sub == 1:
            self._written = bytearray()
        elif sub == 2:
            self._written += payload[1:]
        elif sub == 3:
            chunks, total = struct.unpack_from("<II", payload)
            if chunks == 239 and total == len(self._written) == IMAGE_BYTES:
                self.image = bytearray(self._written)
                return struct.pack("<I", 0)
            return struct.pack("<I", 7)
        return struct.pack("<I", 0)

    # The channel.
    def _send(self, data, address, sock=None):
        try:
            (sock or self._sock).sendto(data, address)
        except OSError:
            pass

    def _serve(self):
        self._sock.setsockopt(socket.SOL_SOCKET, SO_TIMESTAMPNS, 1)
        while self._running:
            try:
                datagram, source, wire_when = receive_stamped(self._sock, 2048)
            except socket.timeout:
                continue
            except OSError:
                return
            fields = parse(datagram)
            if not fields or source[0] != self.pendant:
                continue
            code, sub, sequence, wanted, mark, length, payload = fields
            if mark != MARK_REQUEST:
                continue
            request = Request(time.monotonic(), code, sub, sequence, wanted, payload, source)
            request.wire_when = wire_when  # the kernel's receive time (time.time() seconds)
            with self._lock:
                self.requests.append(request)
                key = (code, sequence)
                self._seen[key] = self._seen.get(key, 0) + 1
                copies = self._seen[key]
                if key not in self._answered:
                    self._answered[key] = self.answer(code, sub, payload) if wanted else None
                reply_payload = self._answered[key]
            self._respond(datagram, code, sub, sequence, wanted, reply_payload, source, copies)
            if copies == 1:
                self.heard(request, reply_payload)
                hook = self.hooks.get(code)
                if hook:
                    hook(request)

    def _respond(self, request, code, sub, sequence, wanted, reply_payload, source, copies):
        rule = self.rules.get(code)
        ack = request[:7] + bytes([MARK_ACK]) + request[8:]
        reply = None
        if wanted:
            reply = header(code, sub, sequence, wanted, MARK_REQUEST, len(reply_payload)) + reply_payload
        to_pendant = (self.pendant, PORT_REPLY)

        if code in (LADDER_READ, LADDER_WRITE):
            if reply is not None and rule != "silent":
                self._send(reply, source)
            return
        if rule == "silent" or (rule == "ignore_first" and copies == 1):
            return
        if rule == "spoof_first" and copies == 1:
            fake_payload = b""
            if wanted:
                fake_payload = struct.pack("<I", 0) + bytes([0x77]) * (len(reply_payload) - 4)
            fake = header(code, sub, sequence, wanted, MARK_REQUEST, len(fake_payload)) + fake_payload
            # No pause before the real answer: on loopback a datagram is in the receiver's queue once
            # sendto returns, so the pendant reads the stranger's frames first.
            self._send(ack, to_pendant, self._stranger)
            self._send(fake, to_pendant, self._stranger)
        if rule == "wrong_sequence_first" and copies == 1:
            other = (sequence + 1) & 0xFFFF
            self._send(request[:4] + struct.pack("<H", other) + request[6:7] + bytes([MARK_ACK]) + request[8:],
                       to_pendant)
            if reply is not None:
                self._send(header(code, sub, other, wanted, MARK_REQUEST, len(reply_payload)) + reply_payload,
                           to_pendant)
        if rule == "reply_first" and reply is not None:
            self._send(reply, to_pendant)
            self._acknowledge(ack, to_pendant, code, sequence)
            return
        self._acknowledge(ack, to_pendant, code, sequence)
        if reply is not None and self.answer_time:
            threading.Timer(self.answer_time, self._reply, (reply, to_pendant, code, sequence)).start()
        elif reply is not None:
            self._reply(reply, to_pendant, code, sequence)

    def _acknowledge(self, ack, to_pendant, code, sequence):
        self._send(ack, to_pendant)
        with self._lock:
            self.acks_sent.setdefault((code, sequence), now())

    def _reply(self, reply, to_pendant, code, sequence):
        self._send(reply, to_pendant)
        with self._lock:
            self.replies.append((now(), code, sequence))

    def _collect_acks(self):
        self._ack_sock.setsockopt(socket.SOL_SOCKET, SO_TIMESTAMPNS, 1)
        while self._running:
            try:
                datagram, source, wire_when = receive_stamped(self._ack_sock, 2048)
            except socket.timeout:
                continue
            except OSError:
                return
            fields = parse(datagram)
            if fields and source[0] == self.pendant and fields[4] == MARK_ACK:
                with self._lock:
                    self.reply_acks.append((time.monotonic(), fields[0], fields[2], wire_when))
