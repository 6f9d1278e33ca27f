"""Input requests of the controller and their end records, and the pendant's answers, written from the wire
tables alone. Offsets are record offsets (the screen-component data begins at 8); texts are in the
controller's code page (932) and zero-padded.

  QV_CHAR_CTRL_DATA_CODE 0xC3 (text): 8 u16 screen code, 10 u16 attribute, 12 u32 maximum bytes,
      16 u16 start page, 18 u16 page-end reporting, 20 u16 text length (at most 132), 22 input mode,
      24 u16 option (bit 0 set: no numeric keypad), 28 the text
  QV_VALUE_CTRL_DATA_CODE 0xC5 (numeric): 10 u16 screen code, 12 u16 attribute (0x10, 0x20, 0x40, 0x8000
      refine the type), 14 u16 data type, 16 u16 option, 24 u32 scale, 28 f64 minimum, 36 f64 maximum,
      44 s32 maximum characters, 192 40 bytes display text
  QV_SDIALOG_DATA_CODE 0xC7, QV_EDIALOG_DATA_CODE 0xDE (lists): 8 u16 count n, 10 u16 selected, 12 n x 44
  QV_CDIALOG_DATA_CODE 0xC9 (confirmation): 8 u16 focus, 12/56/100 three 44-byte lines, 144/160/176 three
      16-byte captions
  QV_USER_DIALOG_DATA_CODE 0xFA: 8 u16 count n (at most 10), 10 n heads (kind 1 line / 2 button, two
      parameter bytes), 40 n x 36 texts
  End records 0xC4, 0xC6, 0xC8, 0xCA, 0xDF, 0xFB: 8 u16 end code (0 ends the input, others keep it)

  QV_INST_DIALOG_DATA_CODE 0xD2 (instruction-list menu): 8 u16 sub-item count, 10 u16 mode (1 keep open,
      2 show only), 44 up to 12 top items, 476 the sub-items; an item is 36 bytes: 32 bytes caption, u16 id
      (0xFFFF ends the top items), u16 state (sub-items: the id of their top item)
  QV_JOB_STACK_DATA_CODE 0xE7: 8 u32 line count, 12 the text (lines split at CR LF)
  QV_TAG_LIST_DATA_CODE 0xF5: 8 u16 count n, 10 n x 34 (32 bytes name, u16 value)
  End records 0xD3, 0xE8: 8 u16 end code (0 closes)

  REQ_INPUT_TEXT (5) payload, 140 bytes: u32 0, 132 bytes text, u16 answer code at 136, 2 bytes
  REQ_INPUT_NUMBER (7) payload, 32 bytes: u32 0, 24 bytes text, u16 answer code at 28, 2 bytes
  REQ_INPUT_LIST2 (10) payload, 4 bytes: u16 number of the chosen button (1 to 5), 2 bytes 0
  REQ_INSTLIST_ITEM (15), REQ_CODE_16 (16), REQ_CODE_17 (17) payload, 4 bytes: u16 item, u16 sub-item
      (0xFFFF for a top item alone)
  REQ_TAG_LIST_SELECT (19) payload, 4 bytes: u16 tag value, 2 bytes
"""

import struct

from .screen import screen_record, screen_record_parts

CHAR_CTRL, CHAR_END = 0xC3, 0xC4
VALUE_CTRL, VALUE_END = 0xC5, 0xC6
SDIALOG, SDIALOG_END = 0xC7, 0xC8
CDIALOG, CDIALOG_END = 0xC9, 0xCA
EDIALOG, EDIALOG_END = 0xDE, 0xDF
USER_DIALOG, USER_DIALOG_END = 0xFA, 0xFB
INST_DIALOG, INST_DIALOG_END = 0xD2, 0xD3
JOB_STACK, JOB_STACK_END = 0xE7, 0xE8
TAG_LIST = 0xF5
END_OF = {CHAR_CTRL: CHAR_END, VALUE_CTRL: VALUE_END, SDIALOG: SDIALOG_END, CDIALOG: CDIALOG_END,
          EDIALOG: EDIALOG_END, USER_DIALOG: USER_DIALOG_END, INST_DIALOG: INST_DIALOG_END,
          JOB_STACK: JOB_STACK_END}


def _text(text, width):
    raw = text.encode("cp932") if isinstance(text, str) else bytes(text)
    return raw[:width].ljust(width, b"\0")


def text_request(attribute=0, text="", max_length=8, screen_code=0, start_page=1, page_end=0, input_mode=0,
                 option=0, length=None):
    raw = text.encode("cp932") if isinstance(text, str) else bytes(text)
    body = struct.pack("<HHIHHHBxHxx", screen_code, attribute, max_length, start_page, page_end,
                       len(raw) if length is None else length, input_mode, option)
    return screen_record(CHAR_CTRL, body + raw)


def numeric_request(data_type=6, attribute=0, scale=1, minimum=0.0, maximum=99999.0, max_chars=5, text="",
                    screen_code=0, option=0):
    body = bytearray(232 - 8)
    struct.pack_into("<HHHH", body, 2, screen_code, attribute, data_type, option)
    struct.pack_into("<Iddi", body, 16, scale, minimum, maximum, max_chars)
    body[184:224] = _text(text, 40)
    return screen_record(VALUE_CTRL, bytes(body))


def select_request(items, selected=0, code=SDIALOG):
    return screen_record(code, struct.pack("<HH", len(items), selected) + b"".join(_text(i, 44) for i in items))


def confirm_request(lines, captions, focus=0):
    lines = (list(lines) + ["", "", ""])[:3]
    captions = (list(captions) + ["", "", ""])[:3]
    body = struct.pack("<HH", focus, 0) + b"".join(_text(t, 44) for t in lines)
    return screen_record(CDIALOG, body + b"".join(_text(c, 16) for c in captions))


def user_dialog_request(entries):
    """entries: (kind, first, second, text); kind 1 a text line, 2 a button."""
    heads = b"".join(bytes([k, a, b]) for k, a, b, _ in entries).ljust(30, b"\0")
    return screen_record(USER_DIALOG, struct.pack("<H", len(entries)) + heads +
                         b"".join(_text(t, 36) for *_, t in entries))


def inst_menu_request(top, sub=(), mode=0, sub_count=None):
    """The instruction-list menu as EXDATA parts. top: (caption, id, state), at most 12 (a shorter list ends
    with the id 0xFFFF); sub: (caption, id, top id); sub_count overrides the count field."""
    end = [("", 0xFFFF, 0)] if len(top) < 12 else []
    items = b"".join(_text(c, 32) + struct.pack("<HH", i, s) for c, i, s in list(top)[:12] + end)
    body = struct.pack("<HH", len(sub) if sub_count is None else sub_count, mode).ljust(44 - 8, b"\0")
    body += items.ljust(476 - 44, b"\0")
    body += b"".join(_text(c, 32) + struct.pack("<HH", i, t) for c, i, t in sub)
    return screen_record_parts(INST_DIALOG, body)


def job_stack_request(text, count):
    raw = text.encode("cp932") if isinstance(text, str) else bytes(text)
    return screen_record(JOB_STACK, struct.pack("<I", count) + raw)


def tag_list_request(tags, count=None):
    """tags: (name, value)."""
    items = b"".join(_text(n, 32) + struct.pack("<H", v) for n, v in tags)
    return screen_record(TAG_LIST, struct.pack("<H", len(tags) if count is None else count) + items)


def decode_inst_item(payload):
    """(item, sub-item) of a REQ_INSTLIST_ITEM, request 16 or request 17 payload."""
    if len(payload) < 4:
        raise ValueError("instruction-list payload of %d bytes" % len(payload))
    return struct.unpack_from("<HH", payload, 0)


def decode_tag_select(payload):
    """The tag value of a REQ_TAG_LIST_SELECT payload."""
    if len(payload) < 2:
        raise ValueError("REQ_TAG_LIST_SELECT payload of %d bytes" % len(payload))
    return struct.unpack_from("<H", payload, 0)[0]


def input_end(request_code, end_code=0):
    return screen_record(END_OF[request_code], struct.pack("<H", end_code))


def decode_input_text(payload):
    """(text bytes without the padding, answer code) of a REQ_INPUT_TEXT payload."""
    if len(payload) < 138:
        raise ValueError("REQ_INPUT_TEXT payload of %d bytes" % len(payload))
    return payload[4:136].split(b"\0", 1)[0], struct.unpack_from("<H", payload, 136)[0]


def decode_page_end(payload):
    """1 when the operator paged past the last page, 0 when back before the first, of a
    REQ_KEYBOARD_PAGE_END payload."""
    if len(payload) < 4:
        raise ValueError("REQ_KEYBOARD_PAGE_END payload of %d bytes" % len(payload))
    return payload[0]


def decode_input_list2(payload):
    """The chosen button number of a REQ_INPUT_LIST2 payload."""
    if len(payload) != 4 or payload[2:4] != b"\0\0":
        raise ValueError("REQ_INPUT_LIST2 payload %r" % bytes(payload))
    return struct.unpack_from("<H", payload, 0)[0]


def decode_input_number(payload):
    """(text, answer code) of a REQ_INPUT_NUMBER payload."""
    if len(payload) < 30:
        raise ValueError("REQ_INPUT_NUMBER payload of %d bytes" % len(payload))
    return payload[4:28].split(b"\0", 1)[0].decode("ascii", "replace"), struct.unpack_from("<H", payload, 28)[0]
