"""A second controller-side file-transfer client, kept apart from the simulator's: the plainest client the
frame tables allow. Stop and wait with no resend timer of its own: each frame it sends waits for its
answer, each frame of the pendant is acknowledged at once (the FSZ answer too), and its sequence numbers
run on across connections, as one controller's do (`sequence`: the number sent last, when another
client used the pendant before).

The acknowledgements go out from the socket that receives (port 10013), or, with ack_port="own", from a
socket of their own on an ephemeral port: the pendant must take both alike.

    with StopWaitClient(ack_port="own") as c:
        c.write("A.BIN", data)
        assert c.read("A.BIN") == data
"""

import socket
import struct

PORT_SERVER = 10012
PORT_CLIENT = 10013
PART = 282
FIELD = 36


def frame(sequence, letters, data=b""):
    body = struct.pack("<HH", sequence & 0xFFFF, len(data) + 3) + letters.encode("ascii") + data
    return b"\x02" + body + struct.pack("<H", (-sum(body)) & 0xFFFF)


def parse(datagram):
    """(sequence, letters, data), or None for what is no frame."""
    if len(datagram) < 10 or datagram[0] != 2:
        return None
    sequence, length = struct.unpack_from("<HH", datagram, 1)
    if length < 3 or len(datagram) < length + 7:
        return None
    (check,) = struct.unpack_from("<H", datagram, length + 5)
    if (sum(datagram[1:length + 5]) + check) & 0xFFFF:
        return None
    return sequence, datagram[5:8].decode("ascii", "replace"), datagram[8:length + 5]


class TransferFailed(Exception):
    pass


class StopWaitClient:
    def __init__(self, me="127.0.0.2", pendant="127.0.0.1", ack_port="receiving", timeout=5.0, sequence=0):
        self.pendant = (pendant, PORT_SERVER)
        self.me = me
        self.ack_port = ack_port
        self.timeout = timeout
        self.sequence = sequence  # the number sent last
        self.receiver = self.acker = None

    def __enter__(self):
        self.receiver = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.receiver.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.receiver.bind((self.me, PORT_CLIENT))
        self.receiver.settimeout(self.timeout)
        self.acker = self.receiver
        if self.ack_port == "own":
            self.acker = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
            self.acker.bind((self.me, 0))
        return self

    def __exit__(self, *exc):
        for s in {self.receiver, self.acker}:
            s.close()

    def send(self, letters, data=b""):
        self.sequence = (self.sequence + 1) & 0xFFFF
        self.receiver.sendto(frame(self.sequence, letters, data), self.pendant)
        return self.sequence

    def ack(self, sequence):
        self.acker.sendto(frame(sequence, "ACK"), self.pendant)

    def next_frame(self):
        while True:
            try:
                datagram, source = self.receiver.recvfrom(1024)
            except socket.timeout:
                raise TransferFailed("the pendant did not answer within %.0f s" % self.timeout)
            fields = parse(datagram)
            if source[0] == self.pendant[0] and fields:
                if fields[1] == "ERR":
                    raise TransferFailed("ERR " + fields[2].decode("ascii", "replace"))
                return fields

    def command(self, letters, data=b""):
        sequence = self.send(letters, data)
        while True:
            got, kind, _ = self.next_frame()
            if kind == "ACK" and got == sequence:
                return

    def write(self, name, content):
        self.command("ENQ")
        self.command("FWT", name.encode("latin-1").ljust(FIELD, b"\0"))
        for at in range(0, len(content), PART):
            self.command("FWT", content[at:at + PART])
        self.command("EOF")
        self.command("EOT")

    def read(self, name):
        self.command("ENQ")
        self.send("FRD", name.encode("latin-1").ljust(FIELD, b"\0"))
        while True:
            sequence, kind, size = self.next_frame()
            if kind == "FSZ":
                break
        self.ack(sequence)
        parts = []
        while True:
            sequence, kind, data = self.next_frame()
            if kind == "EOF":
                break
            if kind == "FRD":
                parts.append(data)
                self.ack(sequence)
        self.command("EOT")
        content = b"".join(parts)
        if int(size) != len(content):
            raise TransferFailed("FSZ said %s, %d bytes came" % (size.decode("ascii", "replace"), len(content)))
        return content
