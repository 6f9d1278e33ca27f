"""Screen commands of the controller, written from the layout window's record tables.

A screen command reaches the pendant's layout window as a mailbox record whose data begins at record
offset 8; the offsets below are record offsets. Commands with a length-table entry travel as plain
LinkMessages (L = data + 2); the screen-component codes travel as EXDATA_CMD (0x70) parts, whose inner
data also begins at record offset 8.

  VPX_STARTUP_PRM_CODE 0x59 (L 130): 8-24 P0-P16, 28 u16 W1, 30 u16 W2, 33 B3, 134 u16 level
  VPX_PENDANT_STYLE_CODE 0x5F (L 42): 8 u32 division pattern, 12-31 five u32 slot fonts (bit 7 bold),
      32 u32 main-menu size, 36 u32 pull-down size, 40 u32 main menu shown, 44 u32 instruction-list size
  QV_TOP_MENU_INFO_COMMAND_CODE 0xA0: 8 u16 caption slot, 10 u16 style (1 reduced), 12 u16 count n,
      16 n entries of 32 bytes (24 text, u16 id, u16 icon key, 4 bytes)
  QV_TOP_MENU_DISP_COMMAND_CODE 0xA1: 8 u16 caption slot, 10 u16 count n, 12 n u16 ids
  QV_SUB_MENU_INFO_COMMAND_CODE 0xA2: 8 u16 caption slot, 10 u16 top item, 12 u16 count n, 16 n entries of
      32 bytes (24 text, u16 id, u16 icon key, u16 data, 2 bytes)
  QV_SUB_MENU_DISP_COMMAND_CODE 0xA3: 10 u16 top item, 12 u16 count n, 16 n u16 ids
  Menu texts are in code page 932.
  QV_MAIN_MENU_LOCK_COMMAND_CODE 0xA4: 8 u32 lock (0 unlock)
  VPX_APP_RUN_COMMAND_CODE 0xA5: 8 program number, 9 1 (run)
  QV_OMENU_DATA_CODE 0xCB: 8 u16 caption count n, 10 the captions joined by "," and a zero (code page 932)
  QV_PULLDOWN_DATA_CODE 0xCE: 8 u16 count n, 10 u16 top index (from 1), 12 n item texts of 24 bytes
  QV_PULLDOWN_END_DATA_CODE 0xCF: the controller has answered a pull-down choice
  QV_PROTECT_TOUCH_DATA_CODE 0xF8, QV_PROTECT_KEY_DATA_CODE 0xF9: 8 u32 value
  QV_MSG_INFO_CODE 0xDC: 8 period (s), 9 count n, 12 n entries: kind, text length L, data length D, one
      byte, L text bytes, D data bytes, the next entry 4-aligned
  QV_STATUS_DATA_CODE 0xD1: 8 16 u16 given flags, 40 16 u16 values
  VPX_ERROR_DIALOG_DATA_CODE 0xD8: 0x008 message (256), 0x108 code (16), 0x118 sub-code (8), 0x120 detail
      (96), 0x180 marks (96), 0x1E0 button caption (16), 0x1F0 type (1 alarm)
  VPX_ERROR_DIALOG_END_DATA_CODE 0xD9: 8 u16 (0 closes)
  USER_MENU_INFORMATION_CODE 0x60: 8 caption selector, 11 count n, 12 n entries of 28 bytes (24 text in
      code page 932, 27 item id; item id / 8 + 1 is its tab)
  USER_MENU_INDICATION_CODE 0x61 (L 22): 8 caption selector, 11 count n, 12 n bytes of shown items, one
      byte per tab (bit k: item 8 x tab + k)
  USER_MENU_OPERATION_CODE 0x62 (L 6): 8 value (1 lays the simple menu out and locks it, 0 unlocks)
  VPX_3D_INIT_DATA_CODE 0x66: 8 the 3D view's robot data (288 bytes), handed to the 3D view server as it is
"""

import struct

from . import wire

STARTUP_PRM, PENDANT_STYLE = 0x59, 0x5F
TOP_MENU_INFO, TOP_MENU_DISP, SUB_MENU_INFO, SUB_MENU_DISP, MAIN_MENU_LOCK = 0xA0, 0xA1, 0xA2, 0xA3, 0xA4
# Inner data one EXDATA part carries; a longer record travels in parts.
EXDATA_PART_BYTES = 960
PROTECT_TOUCH, PROTECT_KEY = 0xF8, 0xF9
PULLDOWN_CAPTIONS, PULLDOWN_ITEMS, PULLDOWN_END = 0xCB, 0xCE, 0xCF
USER_MENU_INFO, USER_MENU_INDICATION, USER_MENU_OPERATION = 0x60, 0x61, 0x62
MSG_INFO, STATUS_DATA, ERROR_DIALOG, ERROR_DIALOG_END = 0xDC, 0xD1, 0xD8, 0xD9
VIEW_3D_INIT, VIEW_3D_INIT_BYTES = 0x66, 288


def _field(size, placed):
    """Record data (from offset 8) of `size` bytes with (offset, bytes) fields placed in it."""
    data = bytearray(size)
    for offset, raw in placed:
        data[offset - 8:offset - 8 + len(raw)] = raw
    return bytes(data)


def startup_params(level=26, p=None, w1=30, w2=0, b3=0):
    params = bytes((p or {}).get(i, 0) for i in range(17))
    data = _field(128, [(8, params), (28, struct.pack("<HH", w1, w2)), (33, bytes([b3])),
                        (134, struct.pack("<H", level))])
    return wire.msg(STARTUP_PRM, data)


def pendant_style(pattern=0, fonts=(0, 0, 0, 0, 0), main_size=0, pulldown_size=0, main_shown=1, inst_size=0):
    data = struct.pack("<I5IIIII", pattern, *fonts, main_size, pulldown_size, main_shown, inst_size)
    return wire.msg(PENDANT_STYLE, data)


def screen_record(code, data):
    """A screen-component record in one EXDATA part."""
    return wire.ex_part(code, 1, 1, data)


def screen_record_parts(code, data):
    """A screen-component record as its EXDATA parts, each a message of its own packet."""
    chunks = [data[i:i + EXDATA_PART_BYTES] for i in range(0, len(data), EXDATA_PART_BYTES)] or [b""]
    return [wire.ex_part(code, n + 1, len(chunks), chunk) for n, chunk in enumerate(chunks)]


def menu_text(text):
    return text.encode("cp932")[:24].ljust(24, b"\0")


def top_menu_body(entries=(), slot=0, style=0):
    body = struct.pack("<HHHH", slot, style, len(entries), 0)
    for text, item, icon in entries:
        body += menu_text(text) + struct.pack("<HHI", item, icon, 0)
    return body


def top_menu_info(entries=(), slot=0, style=0):
    return screen_record(TOP_MENU_INFO, top_menu_body(entries, slot, style))


def sub_menu_body(top, entries=(), slot=0):
    """entries: (text, id, icon key, data)."""
    body = struct.pack("<HHHH", slot, top, len(entries), 0)
    for text, item, icon, data in entries:
        body += menu_text(text) + struct.pack("<HHHH", item, icon, data, 0)
    return body


def sub_menu_info(top, entries=(), slot=0):
    return screen_record(SUB_MENU_INFO, sub_menu_body(top, entries, slot))


def sub_menu_disp(top, ids=()):
    return screen_record(SUB_MENU_DISP, struct.pack("<HHHH%dH" % len(ids), 0, top, len(ids), 0, *ids))


def top_menu_disp(ids=(), slot=0):
    return screen_record(TOP_MENU_DISP, struct.pack("<HH%dH" % len(ids), slot, len(ids), *ids))


def main_menu_lock(value):
    return screen_record(MAIN_MENU_LOCK, struct.pack("<I", value))


def pulldown_captions(captions, count=None):
    """The bar's captions; count defaults to their number."""
    text = ",".join(captions).encode("cp932") + b"\0"
    return screen_record(PULLDOWN_CAPTIONS, struct.pack("<H", len(captions) if count is None else count) + text)


def pulldown_items(top, items):
    body = struct.pack("<HH", len(items), top) + b"".join(menu_text(item) for item in items)
    return screen_record(PULLDOWN_ITEMS, body)


def pulldown_end():
    return screen_record(PULLDOWN_END, bytes(4))


def user_menu_info(items, selector=0):
    """items: (item id, text) pairs."""
    body = struct.pack("<BBBB", selector, 0, 0, len(items))
    for item, text in items:
        body += menu_text(text) + bytes(3) + bytes([item])
    return wire.msg(USER_MENU_INFO, body)


def user_menu_indication(tab_bits, selector=0):
    body = struct.pack("<BBBB", selector, 0, 0, len(tab_bits)) + bytes(tab_bits)
    return wire.msg(USER_MENU_INDICATION, body.ljust(20, b"\0"))


def user_menu_operation(value):
    return wire.msg(USER_MENU_OPERATION, struct.pack("<I", value))


def view_3d_init(data=b""):
    """The 3D view's robot data, zero-filled to its size."""
    return screen_record(VIEW_3D_INIT, bytes(data[:VIEW_3D_INIT_BYTES]).ljust(VIEW_3D_INIT_BYTES, b"\0"))


def protect_key(value):
    return screen_record(PROTECT_KEY, struct.pack("<I", value))


def protect_touch(value):
    return screen_record(PROTECT_TOUCH, struct.pack("<I", value))


DEFAULT_MENU = (("JOB", 1, 1), ("VARIABLE", 2, 2))


def start_up(command, level=26, p=None, menu=DEFAULT_MENU, main_size=0, sub_menus=()):
    """The controller's start-up of the pendant screen: parameters, style, top menu, sub-menus
    ((top, entries) pairs), unlock. True when every packet was echoed."""
    steps = [startup_params(level=level, p=p), pendant_style(main_size=main_size), top_menu_info(menu),
             top_menu_disp([item for _, item, _ in menu])]
    for top, entries in sub_menus:
        steps += [sub_menu_info(top, entries), sub_menu_disp(top, [e[1] for e in entries])]
    steps.append(main_menu_lock(0))
    return all(command.send(step) for step in steps)


# The message line, the status strip and the controller's error dialog.

def message_info(entries, period=0):
    """entries: (kind, text, highlight data bytes); texts in the controller's code page."""
    body = struct.pack("<BBH", period, len(entries), 0)
    for kind, text, data in entries:
        raw = text.encode("cp932") if isinstance(text, str) else bytes(text)
        entry = struct.pack("<BBBB", kind, len(raw), len(data), 0) + raw + bytes(data)
        body += entry + bytes(-len(entry) % 4)
    return screen_record(MSG_INFO, body)


def status_data(values):
    """values: {kind: value} for the kinds given."""
    given = [1 if k in values else 0 for k in range(16)]
    return screen_record(STATUS_DATA, struct.pack("<16H16H", *given, *(values.get(k, 0) for k in range(16))))


def error_dialog(code, sub_code, message, detail="", marks=(), caption="RESET", kind=1):
    fields = [(0x008, message.encode("cp932")[:255]), (0x108, code.encode("ascii")[:15]),
              (0x118, sub_code.encode("ascii")[:7]), (0x120, detail.encode("cp932")[:95]),
              (0x180, bytes(1 if k in marks else 0 for k in range(96))), (0x1E0, caption.encode("ascii")[:15]),
              (0x1F0, bytes([kind]))]
    return screen_record(ERROR_DIALOG, _field(0x1F1 - 8, fields))


def error_dialog_end(word=0):
    return screen_record(ERROR_DIALOG_END, struct.pack("<H", word))


# General-area window commands and the button bar, written from the general area's record tables.
#   VPX_WINAREA_CREATE_CODE 0x50 (L 6): 8 slot 0-3
#   VPX_WINAREA_DELETE_CODE 0x51 (L 6): 8 slot
#   VPX_WINAREA_DRAW_CODE 0x52 (L 26): 8 slot, 10 size mode (0 whole area, 1 full width and half height,
#       2 a quarter, 3 half width and full height), 11 program number, 12 plane bits, 13 program-table key,
#       14 part-off bits, 15 window flags, 16-31 four plane groups of 4 bytes
#   VPX_WINAREA_UPDATE_CODE 0x53 (any L): 8 entry count, 9 hidden-slot mask, from 12 entries of 4 bytes
#       {slot, update bits, position (0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right), activate}
#   VPX_WINAREA_ACTIVE_CODE 0x5A (L 6): 8 operation type, 9 slot, 10 and 11 mode bytes
#   QV_BTN_INFO_DATA_CODE 0xE2: 8 u16 count, from 10 entries of 20 bytes {u16 position 0-3, u16 code,
#       16 bytes caption}
#   QV_STATE_MSG_CODE 0xA8: 8 show flag (1 shows), 12-139 the text
#   QV_LADDER_MON_DATA_CODE 0xEF: 8 the 16-bit monitor id, 12-161 the monitored bits of that ladder line
LADDER_MONITOR = 0xEF


def ladder_monitor(monitor_id, data):
    """One ladder monitor record; data is cut or zero-filled to 150 bytes."""
    return screen_record(LADDER_MONITOR, struct.pack("<HH", monitor_id, 0) + bytes(data[:150]).ljust(150, b"\0"))


WINAREA_CREATE, WINAREA_DELETE, WINAREA_DRAW, WINAREA_UPDATE, WINAREA_ACTIVE = 0x50, 0x51, 0x52, 0x53, 0x5A
BUTTON_INFO, STATE_MSG = 0xE2, 0xA8


def winarea_create(slot):
    return wire.msg(WINAREA_CREATE, bytes([slot, 0, 0, 0]))


def winarea_delete(slot):
    return wire.msg(WINAREA_DELETE, bytes([slot, 0, 0, 0]))


def winarea_draw(slot, size_mode, program=0, planes=0, key=0, parts_off=0):
    return wire.msg(WINAREA_DRAW, _field(24, [(8, bytes([slot, 0, size_mode, program, planes, key, parts_off]))]))


def winarea_update(entries, hidden=0):
    """entries: (slot, update bits, position, activate) each."""
    data = bytes([len(entries), hidden, 0, 0])
    for slot, bits, position, activate in entries:
        data += bytes([slot, bits, position, activate])
    return wire.msg(WINAREA_UPDATE, data)


def winarea_active(slot, operation=1, mode=0, value=0):
    return wire.msg(WINAREA_ACTIVE, bytes([operation, slot, mode, value]))


def button_info(buttons):
    """buttons: (position, code, caption) each."""
    body = struct.pack("<H", len(buttons))
    for position, code, caption in buttons:
        body += struct.pack("<HH", position, code) + caption.encode("ascii")[:16].ljust(16, b"\0")
    return screen_record(BUTTON_INFO, body)


def state_message(text, show=1):
    return screen_record(STATE_MSG, _field(132, [(8, bytes([show])), (12, text.encode("ascii")[:128])]))


def slot_rect(size_mode, position, width, height):
    """Where a slot of a size mode lies at a position of an area (left, top, right, bottom): sizes take
    the halves rounded up, positions rounded down."""
    sizes = {0: (width, height), 1: (width, -(-height // 2)), 2: (-(-width // 2), -(-height // 2)),
             3: (-(-width // 2), height)}
    w, h = sizes.get(size_mode, (0, 0))
    x, y = {1: (width // 2, 0), 2: (0, height // 2), 3: (width // 2, height // 2)}.get(position, (0, 0))
    return (x, y, x + w, y + h)


# Content of the controller-drawn windows, written from the window-command tables. Kinds: 1 title bar
# (3 lines), 2 main pane (60 ring lines), 4 sub window (4 lines), 8 job input buffer (4 lines).
#   VPX_WINAREA_TEXT_CODE 0x54: 8 slot, 9 kind, 10 count, from 12 entries {column, line, length n, 0,
#       n bytes of text}, each padded to a multiple of 4 bytes
#   VPX_WINAREA_FRAME_CODE 0x55: entries of 4 {column, line, width, style 1 raised / 2 sunken}
#   VPX_WINAREA_ATTR_CODE 0x56: entries of 4 {column, line, width, bits 0x01 reverse, 0x02 blink,
#       0x04 underline, 0x08 mark, 0x10 caret}
#   VPX_WINAREA_COLOR_CODE 0x57: entries of 8 {column, line, length (0xFF the whole line), first colour,
#       second colour (the text's palette index), 3 bytes}
#   VPX_UPDATE_PRM_CODE 0x5D (L 34): 8 flag byte (touch operations switched off: 0x01 scroll, 0x02 page
#       change, 0x04 select, 0x08 copy and paste, 0x10 zoom; bit 7 draws every line), 9 job cursor movement
#       (0-2), 10-11 u16 (0x0001 numeric keypad off, 0x0002 error dialog off), 12, 13
#   VPX_WINAREA_BUFF_CODE 0x5E (L 18): 8 slot, 9 kind, 12 u32 ring start, 16 u32 ring count, 20 u32 width
#   VPX_WINAREA_DRAW_CODE 0x52 plane groups: 16 title, 20 main pane, 24 sub window, 28 job input buffer,
#       each {first column, first line (a ring index), line count, 0}
WINAREA_TEXT, WINAREA_FRAME, WINAREA_ATTR, WINAREA_COLOR = 0x54, 0x55, 0x56, 0x57
UPDATE_PRM, WINAREA_BUFF = 0x5D, 0x5E
KIND_TITLE, KIND_MAIN, KIND_SUB = 1, 2, 4
RAISED, SUNKEN = 1, 2
REVERSE, BLINK, UNDERLINE, MARK, CARET = 0x01, 0x02, 0x04, 0x08, 0x10


def winarea_text(slot, kind, column, line, text):
    raw = text.encode("latin-1")
    entry = bytes([column, line, len(raw), 0]) + raw
    entry += bytes(-len(entry) % 4)
    return wire.msg(WINAREA_TEXT, bytes([slot, kind, 1, 0]) + entry)


def _four_byte_entries(code, slot, kind, entries):
    data = bytes([slot, kind, len(entries), 0])
    for entry in entries:
        data += bytes(entry)
    return wire.msg(code, data)


def winarea_frames(slot, kind, entries):
    """entries: (column, line, width, style) each."""
    return _four_byte_entries(WINAREA_FRAME, slot, kind, entries)


def winarea_attrs(slot, kind, entries):
    """entries: (column, line, width, bits) each."""
    return _four_byte_entries(WINAREA_ATTR, slot, kind, entries)


def winarea_line_colour(slot, kind, line, index):
    return wire.msg(WINAREA_COLOR, bytes([slot, kind, 1, 0, 0, line, 0xFF, 0, index, 0, 0, 0]))


def update_params(flags=0, cursor=0, keypad_error=0):
    return wire.msg(UPDATE_PRM, _field(32, [(8, bytes([flags, cursor]) + struct.pack("<H", keypad_error))]))


def winarea_buff(slot, kind, start, count, width=80):
    return wire.msg(WINAREA_BUFF, bytes([slot, kind, 0, 0]) + struct.pack("<III", start, count, width))


def winarea_draw_planes(slot, size_mode, planes, groups, flags=0, parts_off=0, program=0):
    """groups: {kind: (first column, first line, line count)}."""
    placed = [(8, bytes([slot, 0, size_mode, program, planes, 0, parts_off, flags]))]
    for kind, offset in ((KIND_TITLE, 16), (KIND_MAIN, 20), (KIND_SUB, 24), (8, 28)):
        if kind in groups:
            placed.append((offset, bytes(groups[kind]) + b"\0"))
    return wire.msg(WINAREA_DRAW, _field(24, placed))


# A job screen as the controller draws it: three title lines, a main pane of twelve lines in a ring of
# forty with frames and every attribute, a two-line sub window.
SCRIPTED_RING = 40
SCRIPTED_VIEW = 10


def _line(*parts):
    """One line of text from (column, text) parts; a line holds one text from column 0."""
    out = ""
    for column, text in parts:
        out = out.ljust(column) + text
    return out


def scripted_screen(slot=0, size_mode=0):
    steps = [winarea_buff(slot, KIND_TITLE, 0, 3), winarea_buff(slot, KIND_MAIN, 0, SCRIPTED_RING, 80),
             winarea_buff(slot, KIND_SUB, 0, 2)]
    title = (_line((0, "JOB CONTENT"), (23, "TEACH")), "J:TEST01          S:0003", "TOOL:00  STEP:004")
    for line, text in enumerate(title):
        steps.append(winarea_text(slot, KIND_TITLE, 0, line, text))
    steps.append(winarea_frames(slot, KIND_TITLE, [(22, 0, 7, RAISED)]))
    program = [_line((1, "0000 NOP"), (28, "SPEED")), _line((1, "0001 MOVJ VJ=25.00"), (28, "25.00 %")),
               " 0002 MOVL V=138", " 0003 TIMER T=1.00", " 0004 DOUT OT#(1) ON", " 0005 MOVC V=66",
               " 0006 CALL JOB:SUB1", " 0007 END"]
    for line in range(SCRIPTED_RING):
        text = program[line] if line < len(program) else " %04d ' COMMENT LINE %d" % (line, line)
        steps.append(winarea_text(slot, KIND_MAIN, 0, line, text))
    steps.append(winarea_frames(slot, KIND_MAIN, [(27, 0, 9, RAISED), (27, 1, 9, SUNKEN)]))
    steps.append(winarea_attrs(slot, KIND_MAIN, [(1, 2, 16, REVERSE), (1, 4, 20, UNDERLINE), (1, 5, 15, MARK),
                                                  (14, 3, 4, CARET | REVERSE), (28, 1, 7, BLINK)]))
    steps.append(winarea_line_colour(slot, KIND_MAIN, 6, 35))
    steps.append(winarea_text(slot, KIND_SUB, 0, 0, "=> MOVJ VJ=25.00"))
    steps.append(winarea_text(slot, KIND_SUB, 0, 1, "   TOOL:00"))
    steps.append(update_params(0))
    steps.append(winarea_draw_planes(slot, size_mode, KIND_TITLE | KIND_MAIN | KIND_SUB,
                                     {KIND_TITLE: (0, 0, 3), KIND_MAIN: (0, 0, SCRIPTED_VIEW), KIND_SUB: (0, 0, 2)}))
    return steps


# The job input buffer (kind 8): the job line being entered, a strip at the bottom of the main pane. Its
# records are the window commands above with kind 8; the drawing's group at record offset 28 sizes it.
KIND_JOB = 8


def job_lines(slot, lines, caret=None, width=80):
    """The job input buffer's ring of len(lines) lines, their texts and, when given, a caret
    (column, line, width) over a field."""
    steps = [winarea_buff(slot, KIND_JOB, 0, len(lines), width)]
    steps += [winarea_text(slot, KIND_JOB, 0, line, text) for line, text in enumerate(lines)]
    if caret:
        steps.append(winarea_attrs(slot, KIND_JOB, [tuple(caret) + (CARET,)]))
    return steps


def listing_screen(slot, size_mode, title, lines):
    """A plain screen: one title line and a few main-pane lines, the first one reversed."""
    steps = [winarea_buff(slot, KIND_TITLE, 0, 1), winarea_buff(slot, KIND_MAIN, 0, len(lines), 80),
             winarea_text(slot, KIND_TITLE, 0, 0, title)]
    steps += [winarea_text(slot, KIND_MAIN, 0, line, " " + text) for line, text in enumerate(lines)]
    steps.append(winarea_attrs(slot, KIND_MAIN, [(1, 0, len(lines[0]), REVERSE)]))
    steps.append(winarea_draw_planes(slot, size_mode, KIND_TITLE | KIND_MAIN,
                                     {KIND_TITLE: (0, 0, 1), KIND_MAIN: (0, 0, len(lines))}))
    return steps


# The interface panel's records (screen-component codes, record offsets):
#   QV_IFP_GRP_STATE_DATA_CODE_EX 0xE5: 8 launcher button 3 state, 11 count n, 12 n entries of 4 bytes
#       (u16 page mask, background and text palette index)
#   QV_IFP_GRP_NAME_DATA_CODE_EX 0xE6: 8 thirty page names of 16 bytes (15 of text set 0, 15 of set 1)
#   QV_IFP_PAGE_DATA_CODE 0xF2: 8 page, 9 text set, 12-15 operable mask of rows 0-3 (bit j: column j)
#   QV_IFP_INFO_DATA_CODE 0xF1: 8 page, 9 count n, 12 n entries of 84 bytes (column, row, 2 bytes, shown,
#       type, colour code, text colour code, 1 byte, value flags, 2 bytes, six caption lines of 12 bytes)
#   QV_IFP_STATE_DATA_CODE 0xF4: 8 page, 9 count n, 12 n entries (column, row, u16 state)
#   QV_IFP_VALUE_INPUT_DATA_CODE 0xF6: 8 column, 9 row, 10 number kind, 11 most characters, 12 s32 least,
#       16 s32 most, 20 u16 flags (bit 0: no keypad)
#   QV_IFP_VALUE_INPUT_END_DATA_CODE 0xF7: 8 u32 (0 ends the entry)
# Column 8, row 4 is the main switch.
IFP_GROUP_STATE, IFP_GROUP_NAMES, IFP_ITEM_INFO, IFP_PAGE = 0xE5, 0xE6, 0xF1, 0xF2
IFP_STATES, IFP_VALUE_INPUT, IFP_VALUE_INPUT_END = 0xF4, 0xF6, 0xF7
IFP_MAIN = (8, 4)


def ifp_group_state(launcher_state, entries):
    """entries: (page mask, background index, text index) each."""
    data = bytes([launcher_state, 0, 0, len(entries)])
    for mask, background, text in entries:
        data += struct.pack("<HBB", mask, background, text)
    return screen_record(IFP_GROUP_STATE, data)


def ifp_group_names(names):
    """Up to 30 names: pages 0-14 of text set 0, then of text set 1."""
    data = bytearray(16 * 30)
    for i, text in enumerate(names[:30]):
        raw = text.encode("cp932")[:16]
        data[16 * i:16 * i + len(raw)] = raw
    return screen_record(IFP_GROUP_NAMES, bytes(data))


def ifp_page(page, text_set=0, masks=(0, 0, 0, 0)):
    return screen_record(IFP_PAGE, bytes([page, text_set, 0, 0]) + bytes(masks))


def ifp_item(column, row, item_type, colour, text_colour=0, captions=(), shown=1, value_flags=0):
    """One 84-byte item entry; captions: up to six lines of 12 bytes (0-2 text set 0, 3-5 text set 1)."""
    entry = bytearray(84)
    entry[0:2] = bytes([column, row])
    entry[4:8] = bytes([shown, item_type, colour, text_colour])
    entry[9] = value_flags
    for i, line in enumerate(captions[:6]):
        raw = line.encode("cp932")[:12]
        entry[12 + 12 * i:12 + 12 * i + len(raw)] = raw
    return bytes(entry)


def ifp_item_info(page, entries):
    """The definitions record as its EXDATA parts (eleven entries fill more than one part)."""
    return screen_record_parts(IFP_ITEM_INFO, bytes([page, len(entries), 0, 0]) + b"".join(entries))


def ifp_states(page, entries):
    """entries: (column, row, state) each."""
    data = bytes([page, len(entries), 0, 0])
    for column, row, state in entries:
        data += struct.pack("<BBH", column, row, state & 0xFFFF)
    return screen_record(IFP_STATES, data)


def ifp_value_input(column, row, kind, most_chars, least, most, flags=0):
    return screen_record(IFP_VALUE_INPUT, struct.pack("<BBBBiiH", column, row, kind, most_chars, least, most,
                                                      flags) + bytes(2))


def ifp_value_input_end(word=0):
    return screen_record(IFP_VALUE_INPUT_END, struct.pack("<I", word))


# The controller's text display, a character screen over the whole pendant screen (screen-component
# codes, record offsets; an update mode of 1 shows the change at once, others wait for 0xB5):
#   QV_TEXT_MODE_COMMAND_CODE 0xB0: opens the display
#   QV_TEXT_BACK_COLOR_COMMAND_CODE 0xB1: 8 u32 background colour (0x00BBGGRR)
#   QV_TEXT_ALL_CLEAR_COMMAND_CODE 0xB2: 8 u16 update mode
#   QV_TEXT_LINE_CLEAR_COMMAND_CODE 0xB3: 8 u16 first line, 10 u16 line count, 12 u16 update mode
#   QV_TEXT_LINE_DISP_COMMAND_CODE 0xB4: 8 u16 column, 10 u16 line, 12 u16 attribute (2 blinks, otherwise
#       bit 0 reverses), 14 u16 update mode, 16 u32 text colour, 20 u16 cells, 22 two bytes, 24 the text
#       (at most 256 bytes, zero-terminated, code page 932)
#   QV_TEXT_UPDATE_ALL_COMMAND_CODE 0xB5: repaints
#   QV_TEXT_MODE_END_COMMAND_CODE 0xBF: closes the display
TEXT_MODE, TEXT_BACK_COLOUR, TEXT_CLEAR_ALL, TEXT_CLEAR_LINES = 0xB0, 0xB1, 0xB2, 0xB3
TEXT_LINE, TEXT_UPDATE, TEXT_END = 0xB4, 0xB5, 0xBF
TEXT_BLINK, TEXT_REVERSE = 2, 1


def text_mode():
    return screen_record(TEXT_MODE, bytes(4))


def text_back_colour(colour):
    return screen_record(TEXT_BACK_COLOUR, struct.pack("<I", colour))


def text_clear_all(mode=1):
    return screen_record(TEXT_CLEAR_ALL, struct.pack("<HH", mode, 0))


def text_clear_lines(first, count, mode=1):
    return screen_record(TEXT_CLEAR_LINES, struct.pack("<HHHH", first, count, mode, 0))


def text_line(column, line, text, attribute=0, mode=1, colour=0x000000, cells=None):
    raw = text.encode("cp932")[:256]
    head = struct.pack("<HHHHIHH", column, line, attribute, mode, colour, len(raw) if cells is None else cells, 0)
    return screen_record(TEXT_LINE, head + raw + bytes(-(len(raw) + 1) % 4 + 1))


def text_update():
    return screen_record(TEXT_UPDATE, bytes(4))


def text_end():
    return screen_record(TEXT_END, bytes(4))


# A built-in program the controller has the pendant run (its answer to a menu-program request).
APP_RUN = 0xA5


def program_run(program):
    return screen_record(APP_RUN, bytes([program, 1, 0, 0]))


# The controller's alarm-help request (screen-component code, record offsets). The slot it names shows the
# alarm's help text when it shows alarm detail: a slot drawn with program number ALARM_DETAIL_PROGRAM.
#   QV_FILE_READ_DATA_CODE 0xA6: 0x008 slot, 0x00C the help file's path (256 bytes, zero-ended, system code
#       page, relative to the data folder), 0x10C u16 record form (1 short; 2 is input for a hosted program,
#       any other value long), 0x10E u16 alarm number, 0x110 the value (short form u16 with its u16 type at
#       0x112; long form u32 with its u16 type at 0x114), 0x116 u16 status-text count, 0x118 the status
#       texts (controller code page, separated by CR, zero-ended, at most 1024 bytes): text k is shown for
#       status k (1 no link, 2 no help file, 3 no help for the alarm, 4 a damaged help file, 5 loading)
FILE_READ, ALARM_DETAIL_PROGRAM = 0xA6, 1
ALARM_FORM_SHORT, ALARM_FORM_LONG = 1, 0


def alarm_file_request(slot, path, number, value=0, value_type=0, texts=(), short=False):
    raw = "\r".join(texts).encode("cp932")[:1023] + b"\0"
    if short:
        numbers = struct.pack("<HHHH", ALARM_FORM_SHORT, number, value & 0xFFFF, value_type)
    else:
        numbers = struct.pack("<HHIH", ALARM_FORM_LONG, number, value & 0xFFFFFFFF, value_type)
    fields = [(0x008, bytes([slot])), (0x00C, path.encode("cp932")[:255]), (0x10C, numbers),
              (0x116, struct.pack("<H", len(texts))), (0x118, raw)]
    return screen_record_parts(FILE_READ, _field(0x118 + len(raw) - 8, fields))
