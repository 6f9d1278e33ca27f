"""The link's datagrams, as the controller sees them (all little-endian).

Key and lamp channel (32-byte packets):
  KeyStatusPacket (pendant -> controller port 10023): 8 key bytes, 8 division pattern, 9-13 slot fonts,
    14 main-menu size, 15 pull-down size, 16 main menu shown, 17 reserved, 18 key 0x8006, 19 instruction
    list size, 20 switch byte 0, 21 switch byte 1, 22-23 reserved, 24 link request, 25-31 reserved.
  LampStatusPacket (controller -> pendant port 10022): 0 unused, 1 u16 lamp on bits, 3 u16 lamp blink
    bits, 5 status byte, 6 link request of the controller, 7 wait screen, 8-31 unused.

Command channels (1024-byte packets):
  ControllerCommandPacket (controller -> pendant 10014, echoed to 10020): u16 sequence, byte mark, byte
    unused, u16 payload length P, P bytes of LinkMessage records.
  PendantCommandPacket (pendant -> controller 10015, echoed by the controller to 10021): u16 sequence,
    byte message counter, byte mark of the last stored controller packet, one LinkMessage.
  LinkMessage: u16 L (bytes after the field), byte code, byte sub-code, L - 2 data bytes.
  EXDATA_CMD (0x70) data: u16 inner length (6 + inner data), u16 inner code, u16 part, u16 count, data.
"""

import struct

PORT_LAMP = 10022
PORT_KEY = 10023
PORT_CONTROLLER_COMMAND = 10014
PORT_CONTROLLER_ECHO = 10020
PORT_PENDANT_COMMAND = 10015
PORT_PENDANT_ECHO = 10021

PACKET_SIZE = 1024

# Switch byte 0 of a key packet: bit 0 robot-move switch, bit 1 switch 0x802B, bits 2-3 the mode switch,
# bit 5 set while switch 0x8030 is off, bit 6 set while switch 0x8031 is on.
MODE_REMOTE, MODE_TEACH, MODE_PLAY = 1, 2, 3
# Status byte of a lamp packet: the switch states that the pendant's strip shows.
STATUS_8031, STATUS_REMOTE, STATUS_PLAY, STATUS_TEACH, STATUS_802B = 0x01, 0x04, 0x08, 0x10, 0x40

LIVE1, LIVE2, VER_NO, PP_TYPE = 0x01, 0x02, 0x03, 0x04
SEND_STOP, SEND_START, PP_RESET, VER_NKBIN = 0x06, 0x07, 0x08, 0x09
WATCH_START, WATCH_STOP, VER_STR, LIVE3, LANG_CODE = 0x0A, 0x0B, 0x0C, 0x0E, 0x0F
CALENDAR, RECONNECT_DLG, BELL_PAT, EXDATA = 0x10, 0x31, 0x65, 0x70
TEXT_LINE_DISP = 0xA4
MEDIA_CF_FREE, MEDIA_USB_FREE = 0xB0, 0xB1


def msg(code, data=b"", sub=0):
    """One LinkMessage."""
    return struct.pack("<HBB", len(data) + 2, code, sub) + bytes(data)


def parse_messages(payload):
    """The LinkMessage records of a payload as (code, sub, data) tuples."""
    out, at = [], 0
    while at + 4 <= len(payload):
        length, code, sub = struct.unpack_from("<HBB", payload, at)
        if length < 2 or at + 2 + length > len(payload):
            break
        out.append((code, sub, bytes(payload[at + 4:at + 2 + length])))
        at += 2 + length
    return out


def controller_packet(sequence, mark, messages, payload_length=None):
    payload = b"".join(messages)
    p = len(payload) if payload_length is None else payload_length
    return struct.pack("<HBBH", sequence & 0xFFFF, mark & 0xFF, 0, p) + payload


def ex_part(inner_code, part, count, data):
    """An EXDATA_CMD message carrying one part."""
    return msg(EXDATA, struct.pack("<HHHH", 6 + len(data), inner_code, part, count) + bytes(data))


def lamp_packet(on=0, blink=0, status=0, request=0, wait=0):
    return struct.pack("<BHHBBB", 0, on, blink, status, request, wait) + bytes(24)


class KeyPacket:
    def __init__(self, data, when):
        self.raw = bytes(data)
        self.when = when
        self.keys = self.raw[0:8]
        self.layout = self.raw[8]
        self.fonts = self.raw[9:14]
        self.main_menu_size = self.raw[14]
        self.pulldown_size = self.raw[15]
        self.main_menu_shown = self.raw[16]
        self.key_8006 = self.raw[18]
        self.inst_list_size = self.raw[19]
        self.switch0 = self.raw[20]
        self.switch1 = self.raw[21]
        self.request = self.raw[24]

    @property
    def esc(self):
        """The Esc key: key byte 1, bit 3."""
        return bool(self.keys[1] & 0x08)

    def __repr__(self):
        return "KeyPacket(keys=%s sw=%02x/%02x req=%d)" % (self.keys.hex(), self.switch0, self.switch1, self.request)


class PendantPacket:
    def __init__(self, data, when):
        self.raw = bytes(data)
        self.when = when
        self.sequence, self.counter, self.mark = struct.unpack_from("<HBB", self.raw, 0)
        msgs = parse_messages(self.raw[4:])
        self.message = msgs[0] if msgs else None
