"""File transfer, the controller's side: a client of the pendant's file-transfer server, written from the
wire tables alone.

Frame (one UDP datagram, 16-bit fields little-endian): 0x02, u16 sequence, u16 L (data length + 3),
three command letters, L - 3 data bytes, u16 checksum: the two's complement of the 16-bit sum of the
bytes from the sequence field to the end of the data. The controller sends to the pendant's port 10012
and takes the answers on its own port 10013; received frames carry up to 282 data bytes.

Sequences: each new frame of a side carries one more than its last (0xFFFF wraps to 0), the
controller's first is 1, and a resent frame keeps its number. An ACK carries the sequence of the frame
it acknowledges. NAK, ERR and FMT from the controller are taken without a sequence check and use up no
number. A command the pendant received already is answered again (ACK, or its last answer for FRD,
LST, DSZ, FSZ, RDR, LFP) and not carried out twice.

A connection: ENQ (ACK), one command with its exchange, EOT (ACK). ERR carries two digits; after one
the controller ends the connection.

Time-outs: the pendant waits WINDOW seconds for the answer to each frame it sends, then sends the frame
again with its number; after SENDS sends it gives up with ERR 03. So while the pendant drives an
exchange (FRD parts, listings) a lost ACK costs one window, and the client waits for the pendant's whole
round of resends before it takes the pendant for gone. The client resends its own frames sooner
(`resend`): the pendant answers a repetition again without carrying it out twice.

    ft = FileTransferClient().start()       # binds 127.0.0.2:10013
    ft.write("JOB1.JBI", data)
    assert ft.read("JOB1.JBI") == data
    ft.stop()

`drop` spoils the client's own frames (each one is lost with that probability); `ack_copies` sends
every acknowledgement that many times.
"""

import random
import socket
import struct
import time

PORT_SERVER = 10012
PORT_CLIENT = 10013
MAX_DATA = 282
FIELD = 36
WINDOW = 2.0
SENDS = 17


class TransferError(Exception):
    """The pendant answered ERR with this number."""

    def __init__(self, number):
        super().__init__("ERR %02d" % number)
        self.number = number


class NoAnswer(Exception):
    pass


def checksum(body):
    return (-sum(body)) & 0xFFFF


def encode(sequence, letters, data=b""):
    body = struct.pack("<HH", sequence & 0xFFFF, len(data) + 3) + letters.encode("ascii") + bytes(data)
    return b"\x02" + body + struct.pack("<H", checksum(body))


def decode(datagram):
    """(sequence, letters, data) of a valid frame, or None."""
    at = datagram.find(b"\x02")
    if at < 0 or len(datagram) - at < 10:
        return None
    frame = datagram[at:]
    sequence, length = struct.unpack_from("<HH", frame, 1)
    if length < 3 or len(frame) < length + 7:
        return None
    body = frame[1:8 + length - 3]
    (check,) = struct.unpack_from("<H", frame, 8 + length - 3)
    if (sum(body) + check) & 0xFFFF:
        return None
    return sequence, frame[5:8].decode("ascii", "replace"), bytes(frame[8:8 + length - 3])


class Frame:
    def __init__(self, sequence, letters, data):
        self.sequence, self.letters, self.data = sequence, letters, data

    def __repr__(self):
        return "Frame(%d, %s, %r)" % (self.sequence, self.letters, self.data[:40])


class FileTransferClient:
    def __init__(self, me="127.0.0.2", pendant="127.0.0.1", drop=0.0, seed=1, resend=0.1, ack_copies=1):
        self.server = (pendant, PORT_SERVER)
        self.pendant = pendant
        self.drop = drop
        self.resend = resend
        self.ack_copies = ack_copies
        self.random = random.Random(seed)
        self.sequence = 0
        self.last_taken = None      # sequence of the pendant frame taken last (its repeats are re-acked)
        self.sent = 0               # frames handed to the network (dropped ones included)
        self.received = 0           # valid frames from the pendant
        self.round_trips = []       # seconds from a frame's first send to the answer it waited for
        self.reacked = 0            # pendant frames taken already that came again and were acknowledged again
        self.sock = None
        self._me = me

    # Life.
    def start(self):
        self.sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.sock.bind((self._me, PORT_CLIENT))
        return self

    def stop(self):
        if self.sock:
            self.sock.close()
            self.sock = None

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()

    # Frames.
    def send_raw(self, sequence, letters, data=b""):
        frame = encode(sequence, letters, data)
        self.sent += 1
        if self.drop and self.random.random() < self.drop:
            return
        self.sock.sendto(frame, self.server)

    def next_sequence(self):
        self.sequence = (self.sequence + 1) & 0xFFFF
        return self.sequence

    def receive(self, timeout):
        """The next valid frame from the pendant, or None."""
        deadline = time.monotonic() + timeout
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                return None
            self.sock.settimeout(left)
            try:
                datagram, source = self.sock.recvfrom(4096)
            except socket.timeout:
                return None
            if source[0] != self.pendant:
                continue
            fields = decode(datagram)
            if fields:
                self.received += 1
                return Frame(*fields)

    def ack(self, frame):
        for _ in range(self.ack_copies):
            self.send_raw(frame.sequence, "ACK")

    def request(self, letters, data=b"", want=None, sequence=None, timeout=20.0):
        """Sends a new frame (or the given sequence again) and resends it until the pendant answers with a
        frame accepted by `want` (default: an ACK of it). ERR raises TransferError after the connection is
        ended. Repeats of the frame taken last are acknowledged again on the way."""
        if sequence is None:
            sequence = self.next_sequence()
        want = want or (lambda f: f.letters == "ACK" and f.sequence == sequence)
        start = time.monotonic()
        deadline = start + timeout
        while time.monotonic() < deadline:
            self.send_raw(sequence, letters, data)
            resend_at = time.monotonic() + self.resend
            while time.monotonic() < resend_at:
                frame = self.receive(resend_at - time.monotonic())
                if frame is None:
                    break
                if want(frame):
                    self.round_trips.append(time.monotonic() - start)
                    return frame
                if frame.letters == "ERR":
                    self.end_after_error()
                    raise TransferError(int(frame.data[:2] or b"0"))
                self.reack(frame)
        raise NoAnswer("%s %d: no answer" % (letters, sequence))

    def reack(self, frame):
        """A frame the pendant sends again because our ACK was lost."""
        if frame.letters not in ("ACK", "ERR") and frame.sequence == self.last_taken:
            self.reacked += 1
            self.ack(frame)

    def take(self, frame):
        self.last_taken = frame.sequence
        self.ack(frame)

    def follow(self, accept, timeout=None):
        """Waits for the pendant's next frame accepted by `accept` while it drives the exchange,
        acknowledging its repeats of the frame taken last. Unless given, the wait outlasts the pendant's
        resends of one frame, so that a pendant that gives up is heard with its ERR."""
        if timeout is None:
            timeout = (SENDS + 1) * WINDOW
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            frame = self.receive(min(1.0, deadline - time.monotonic()))
            if frame is None:
                continue
            if frame.sequence != self.last_taken and accept(frame):
                return frame
            if frame.letters == "ERR":
                self.end_after_error()
                raise TransferError(int(frame.data[:2] or b"0"))
            self.reack(frame)
        raise NoAnswer("the pendant stopped answering")

    def end_after_error(self):
        self.request("EOT", timeout=10.0)

    # Connections.
    def open(self):
        self.request("ENQ")

    def close(self):
        self.request("EOT")

    def _answer_then_eof(self, letters, data, answer):
        """Sends a command whose answer is one frame of `answer` letters followed by EOF."""
        self.open()
        frame = self.request(letters, data, want=lambda f: f.letters == answer)
        self.take(frame)
        self.follow(lambda f: f.letters == "EOF")
        self.close()
        return frame.data

    def _simple(self, letters, data):
        self.open()
        self.request(letters, data)
        self.close()

    # Commands.
    @staticmethod
    def field(name):
        raw = name.encode("latin-1") if isinstance(name, str) else bytes(name)
        return raw[:FIELD].ljust(FIELD, b"\0")

    def write(self, name, content):
        self.open()
        self.request("FWT", self.field(name))
        for at in range(0, len(content), MAX_DATA):
            self.request("FWT", content[at:at + MAX_DATA])
        self.request("EOF")
        self.close()

    def read(self, name):
        self.open()
        size = self.request("FRD", self.field(name), want=lambda f: f.letters == "FSZ")
        self.take(size)
        parts = []
        while True:
            frame = self.follow(lambda f: f.letters in ("FRD", "EOF"))
            if frame.letters == "EOF":
                break
            parts.append(frame.data)
            self.take(frame)
        self.close()
        content = b"".join(parts)
        if int(size.data) != len(content):
            raise AssertionError("FSZ said %s, %d bytes came" % (size.data, len(content)))
        return content

    def size(self, name):
        return int(self._answer_then_eof("FSZ", self.field(name), "FSZ"))

    def free_space(self):
        return self._answer_then_eof("DSZ", b"", "DSZ").decode("ascii")

    def delete(self, name):
        self._simple("DEL", self.field(name))

    def rename(self, old, new):
        self._simple("REN", self.field(old) + self.field(new))

    def make_folder(self, name):
        self._simple("MDR", self.field(name))

    def remove_folder(self, name):
        self._simple("DDR", self.field(name))

    def change_folder(self, text):
        self._simple("CDR", text.encode("latin-1") + b"\0")

    def _listing(self, letters, data, count_digits, prefix_next=0):
        """The names of a listing: the first frame holds the count, then 36-byte fields."""
        self.open()
        frame = self.request(letters, data, want=lambda f: f.letters == letters)
        frames = [frame.data]
        self.take(frame)
        while True:
            frame = self.follow(lambda f: f.letters in (letters, "EOF"))
            if frame.letters == "EOF":
                break
            frames.append(frame.data)
            self.take(frame)
        self.close()
        return frames

    @staticmethod
    def fields(data):
        return [data[at:at + FIELD].rstrip(b"\0").decode("latin-1") for at in range(0, len(data) - FIELD + 1, FIELD)]

    def list_files(self):
        frames = self._listing("LST", b"", 4)
        count = int(frames[0][:4])
        names = self.fields(frames[0][4:])
        for data in frames[1:]:
            names += self.fields(data)
        if count != len(names):
            raise AssertionError("LST counted %d, sent %d" % (count, len(names)))
        return names

    def current_folder(self):
        self.open()
        frame = self.request("RDR", b"0", want=lambda f: f.letters == "RDR")
        self.take(frame)
        self.follow(lambda f: f.letters == "EOF")
        self.close()
        return frame.data.decode("latin-1")

    def list_folders(self):
        """(own name, has parent field, sub-folder names)."""
        frames = self._listing("RDR", b"1", 3)
        first = frames[0]
        count = int(first[1:4])
        fields = self.fields(first[4:])
        for data in frames[1:]:
            fields += self.fields(data[1:])
        own = fields.pop(0)
        parent = bool(fields) and fields[0] == "[..]"
        if parent:
            fields.pop(0)
        if count != len(fields):
            raise AssertionError("RDR counted %d, sent %d" % (count, len(fields)))
        return own.strip(), parent, fields

    def list_kinds(self, mask, start=""):
        frames = self._listing("LFP", b"\0" + struct.pack("<I", mask) + start.encode("latin-1"), 4)
        names = self.fields(frames[0][4:])
        for data in frames[1:]:
            names += self.fields(data)
        return names
