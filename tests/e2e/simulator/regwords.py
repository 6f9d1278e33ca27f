"""The controller's registered words, written from the wire tables alone: the word list it sends and the
three requests that change it.

  QV_REG_WORD_DATA_CODE 0xA9: 8 u16 result of the last request (0 success), 10 u8 word count n (0-32),
      11 unused, 12 up to 384 bytes: the n words in code page 932, each followed by a line feed, then a
      zero byte
  REQ_REGWORD_ADD (39), 12 bytes: the word's first 8 bytes zero-padded, 4 zero bytes
  REQ_REGWORD_DELETE (40), 4 bytes: u8 the word's index in the list, 3 zero bytes
  REQ_REGWORD_CLEAR (41): no payload
  Each is answered with a u32 status; the controller then sends the whole new list with its result.
"""

import struct

from .request import CODES
from .screen import screen_record

WORD_LIST = 0xA9
ADD, DELETE, CLEAR = CODES["REQ_REGWORD_ADD"], CODES["REQ_REGWORD_DELETE"], CODES["REQ_REGWORD_CLEAR"]
MAX_WORDS, WORD_BYTES, TEXT_BYTES = 32, 8, 384


def _bytes(word):
    return word.encode("cp932") if isinstance(word, str) else bytes(word)


def word_list(words, result=0, count=None):
    """The 0xA9 record; count overrides the word count byte (a controller that miscounts)."""
    text = b"".join(_bytes(w) + b"\n" for w in words)[:TEXT_BYTES]
    body = struct.pack("<HBx", result, len(words) if count is None else count) + text + b"\0"
    return screen_record(WORD_LIST, body)


def decode_add(payload):
    """The word bytes of a REQ_REGWORD_ADD payload (padding removed)."""
    if len(payload) != 12 or payload[8:] != b"\0\0\0\0":
        raise ValueError("REQ_REGWORD_ADD payload %r" % bytes(payload))
    return bytes(payload[:WORD_BYTES]).rstrip(b"\0")


def decode_delete(payload):
    """The index of a REQ_REGWORD_DELETE payload."""
    if len(payload) != 4 or payload[1:] != b"\0\0\0":
        raise ValueError("REQ_REGWORD_DELETE payload %r" % bytes(payload))
    return payload[0]


class WordKeeper:
    """The controller's list: applies the pendant's requests and gives the list record to send back.
    result, when set, is sent in place of 0 (and the list stays as it was)."""

    def __init__(self, words=()):
        self.words = [_bytes(w) for w in words]
        self.result = 0

    def record(self, result=0):
        return word_list(self.words, result)

    def apply(self, code, payload):
        """The list record that answers a request, or None for another request."""
        if code not in (ADD, DELETE, CLEAR):
            return None
        if self.result:
            return self.record(self.result)
        if code == ADD and len(self.words) < MAX_WORDS:
            self.words.append(decode_add(payload))
        elif code == DELETE:
            index = decode_delete(payload)
            if index < len(self.words):
                del self.words[index]
        elif code == CLEAR:
            self.words.clear()
        return self.record()
