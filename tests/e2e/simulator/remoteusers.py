"""The controller's login users of the remote-operation server, written from the wire tables alone.

REQ_REMOTE_USERS (110), each answered with a u32 status first:
  sub-code 1, no payload: the reply's u32 is the user count (its low 16 bits)
  sub-code 2, u32 the 0-based index of the page's first user: the reply holds 976 bytes: u16 record count,
      2 unused bytes, 27 records of 36 bytes: name (17 bytes, ends at a zero), password (17 bytes, ends at a
      zero), u16 operation right (non-zero: enabled)
  sub-code 3, 40 bytes: the server's state: byte 0 started, byte 1 a client connected, bytes 4-20 the
      client's text ending at a zero; no reply data

    users = RemoteUsers([("alice", "abc", True), ("bob", "", False)])
    peer.remote_users = users
    ...
    users.states()   # [(started, connected, client), ...] in the order they came
"""

import struct
import threading

from .request import CODES

REMOTE_USERS = CODES["REQ_REMOTE_USERS"]
COUNT, PAGE, STATE = 1, 2, 3
PAGE_USERS, RECORD_BYTES, TEXT_BYTES = 27, 36, 17
PAGE_BYTES = 4 + PAGE_USERS * RECORD_BYTES
STATE_BYTES = 40


def _bytes(text):
    return text.encode("latin-1") if isinstance(text, str) else bytes(text)


def user_record(name, password, right, terminated=True):
    """One 36-byte record; unterminated fills both text fields to all 17 bytes with no zero."""
    fields = []
    for text in (name, password):
        raw = _bytes(text)
        if terminated:
            fields.append(raw[:TEXT_BYTES - 1].ljust(TEXT_BYTES, b"\0"))
        else:
            fields.append((raw * TEXT_BYTES)[:TEXT_BYTES] if raw else b"X" * TEXT_BYTES)
    return fields[0] + fields[1] + struct.pack("<H", 1 if right else 0)


def decode_state(payload):
    """(started, connected, client text) of a sub-code 3 record; ValueError for another length."""
    if len(payload) != STATE_BYTES:
        raise ValueError("REQ_REMOTE_USERS state of %d bytes" % len(payload))
    client = bytes(payload[4:21]).split(b"\0", 1)[0].decode("latin-1")
    return payload[0], payload[1], client


class RemoteUsers:
    """The scripted list. users: (name, password, operation right) in the controller's order. count, when
    set, is announced in place of the list's length; claim, when set, is every page's record count in place
    of the records it holds (a controller that miscounts); terminated=False sends fields without a zero;
    status, when set, is the non-zero status of every page request."""

    def __init__(self, users=(), count=None, claim=None, terminated=True, status=0):
        self.users = list(users)
        self.count, self.claim, self.terminated, self.status = count, claim, terminated, status
        self.page_starts = []   # the start index of every page asked, in order
        self._states = []
        self._lock = threading.Lock()

    def announced(self):
        return len(self.users) if self.count is None else self.count

    def page(self, first):
        chosen = self.users[first:first + PAGE_USERS] if first < len(self.users) else []
        records = b"".join(user_record(*u, terminated=self.terminated) for u in chosen)
        claim = len(chosen) if self.claim is None else self.claim
        return (struct.pack("<HH", claim, 0) + records).ljust(PAGE_BYTES, b"\0")

    def answer(self, sub, payload):
        """The reply payload of one request (status first)."""
        if sub == COUNT:
            return struct.pack("<II", 0, self.announced())
        if sub == PAGE and len(payload) >= 4:
            first = struct.unpack_from("<I", payload)[0]
            with self._lock:
                self.page_starts.append(first)
            if self.status:
                return struct.pack("<I", self.status) + bytes(PAGE_BYTES)
            return struct.pack("<I", 0) + self.page(first)
        if sub == STATE:
            try:
                state = decode_state(payload)
            except ValueError:
                return struct.pack("<I", 1)
            with self._lock:
                self._states.append(state)
        return struct.pack("<I", 0)

    def states(self):
        with self._lock:
            return list(self._states)
