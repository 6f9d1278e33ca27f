"""The demo: a plausible controller session with every screen record the pendant understands, so that
scripts/run shows a live pendant on one machine.

Every screen record the pendant understands has its place here, so that scripts/run always shows
everything the system can do: a step in START_UP (or in MENU_SCREENS for the screen a menu choice
opens), an answer in DemoPeer, a reaction in Session.on_keys.

A session: wait for the pendant's key packets, bring the link up, send START_UP, then answer the
pendant's requests and follow its switches with the lamps until it leaves; then wait for the next one.
One line is printed per request received and per change of the switches.
"""

import struct
import threading
import time

from . import inputs, ladder, regwords, screen, wire
from .controller import Controller
from .filetransfer import FileTransferClient, NoAnswer, TransferError
from .request import CODES, PARAM_READS, TOUCH_SETTINGS, RequestPeer, decode_ifpanel, name, touch_settings

TOP_MENU = (("JOB", 1, 1), ("VARIABLE", 2, 2), ("IN/OUT", 3, 3), ("ROBOT", 4, 4), ("SETUP", 5, 5))
# The manuals: the pendant fills the sub-menu of top item 102 itself (the menu file's entries, USERS MANUAL,
# MANUAL LIST, MENU SETTING) when start-up parameter P1 offers manuals; the controller answers a choice with
# the run command of the manual viewer.
MANUALS, P1_MANUALS, MANUAL_VIEWER = 102, 1, 0x87
TOP_MENU += (("MANUALS", MANUALS, 6),)
# The sub-menus of the top items: (text, id, icon key, data).
SUB_MENUS = (
    (1, (("SELECT JOB", 1, 16, 1), ("CREATE NEW JOB", 2, 17, 2), ("MASTER JOB", 3, 18, 3),
         ("JOB CAPACITY", 4, 22, 4))),
    (2, (("BYTE", 1, 112, 1), ("INTEGER", 2, 112, 2), ("DOUBLE", 3, 112, 3), ("REAL", 4, 112, 4),
         ("POSITION", 5, 131, 5))),
    (3, (("EXTERNAL INPUT", 1, 219, 1), ("EXTERNAL OUTPUT", 2, 219, 2))),
    (4, (("CURRENT POSITION", 1, 16, 1), ("COMMAND POSITION", 2, 17, 2))),
)

# The controller's start-up parameters: the record's P2 and W1, and the same values where the pendant
# reads them one by one, (request code, number) -> value; the other parameters read 0.
P2_LAUNCHER_MENU, W1 = 1, 30
PARAMS = {
    (CODES["REQ_PARAM_READ_147"], 139): P2_LAUNCHER_MENU,
    (CODES["REQ_PARAM_READ_141"], 1057): W1,
    (CODES["REQ_PARAM_READ_139"], 360): 1,   # the robot-move and 0x8030 switches may be used
}
USER_LEVEL = 3

# The controller's start-up of the pendant screen, in the order it is sent: (what the log says, message).
START_UP = (
    # P0 = 1: the controller offers the interface panel (launcher button 3).
    ("start-up parameters", screen.startup_params(level=25, p={0: 1, 1: P1_MANUALS, 2: P2_LAUNCHER_MENU}, w1=W1)),
    ("pendant style", screen.pendant_style(pattern=0, main_shown=1)),
    ("top menu", screen.top_menu_info(TOP_MENU)),
    ("top menu display", screen.top_menu_disp([item for _, item, _ in TOP_MENU])),
) + tuple(step for top, entries in SUB_MENUS for step in (
    ("sub-menu %d" % top, screen.sub_menu_info(top, entries)),
    ("sub-menu %d display" % top, screen.sub_menu_disp(top, [e[1] for e in entries])),
)) + (
    ("unlock", screen.main_menu_lock(0)),
    ("pull-down bar", screen.pulldown_captions(("FILE", "EDIT", "DISPLAY", "UTILITY"))),
    # The general area: a job screen in the left half (the alarm detail takes the right one), and the button
    # bar under it.
    ("general area: slot 0", screen.winarea_create(0)),
) + tuple(("general area: job screen", step) for step in screen.scripted_screen(0, 3)) + (
    ("general area: slot 0 shown", screen.winarea_update([(0, 0x0F, 0, 1)])),
    ("general area: slot 0 active", screen.winarea_active(0)),
    ("button bar", screen.button_info([(0, 44, "OK"), (1, 45, "CANCEL"), (3, 9, "NEXT")])),
    # Every touch operation on, the job cursor's second movement: what DISPLAY SETUP's touch dialog shows.
    ("touch settings", screen.update_params(0, cursor=1)),
)

# The job line being entered, in the job input buffer under the job screen.
START_UP += tuple(("general area: job input buffer", step)
                  for step in screen.job_lines(0, ["  0008 MOVL V=138.0 PL=1"])) + (
    ("general area: job input buffer drawn",
     screen.winarea_draw_planes(0, 3, screen.KIND_JOB, {screen.KIND_JOB: (0, 0, 1)})),
    ("general area: job input buffer shown", screen.winarea_update([(0, screen.KIND_JOB, 0, 0)])),
)

# An alarm in the message list and its help text beside the job screen: slot 2, drawn for alarm detail,
# asks for the alarm's help file, which the demo's data folder holds (demo_data/DiskOnChip, copied beside
# the program by scripts/run). The status texts are what the slot shows while the help text has not come.
ALARM_SLOT, ALARM_NUMBER, ALARM_HELP = 2, 7, "\\ALARM\\EN\\DEMO.csv"
ALARM_STATUS_TEXTS = ("NO CONNECTION", "HELP FILE NOT FOUND", "NO HELP FOR THIS ALARM", "HELP FILE DAMAGED",
                      "LOADING HELP")
START_UP += (
    ("general area: alarm slot", screen.winarea_create(ALARM_SLOT)),
    ("general area: alarm title", screen.winarea_buff(ALARM_SLOT, screen.KIND_TITLE, 0, 1)),
    ("general area: alarm pane", screen.winarea_buff(ALARM_SLOT, screen.KIND_MAIN, 0, 4)),
    ("general area: alarm title text", screen.winarea_text(ALARM_SLOT, screen.KIND_TITLE, 0, 0, "ALARM 0007")),
    ("general area: alarm detail drawn",
     screen.winarea_draw_planes(ALARM_SLOT, 3, screen.KIND_TITLE | screen.KIND_MAIN,
                                {screen.KIND_TITLE: (0, 0, 1), screen.KIND_MAIN: (0, 0, 4)},
                                program=screen.ALARM_DETAIL_PROGRAM)),
    ("general area: alarm detail shown", screen.winarea_update([(ALARM_SLOT, 0x0F, 1, 0)])),
) + tuple(("general area: alarm help", part)
          for part in screen.alarm_file_request(ALARM_SLOT, ALARM_HELP, ALARM_NUMBER, texts=ALARM_STATUS_TEXTS))

# The message line with a few messages that turn every 3 s, and the status strip. The alarm (kind 1) holds
# the pendant's input on the message line until the controller lists it no more: the operator's Esc resets
# it, and the controller then sends the list without it (MESSAGES_RESET).
MESSAGES = [(3, "Servo power is on", b""), (2, "Job TEST01.JBI loaded", b""),
            (4, "Speed limit of teach mode: 250 mm/s", b"")]
MESSAGES_RESET = (("alarm reset: messages", screen.message_info(MESSAGES, period=3)),)
START_UP += (
    ("messages", screen.message_info([(1, "ALARM 0007 SERVO POWER CUT OFF", b"")] + MESSAGES, period=3)),
    ("status", screen.status_data({0: 3, 1: 2, 2: 1, 3: 0, 4: 0, 5: 0, 6: 0, 7: 1, 10: 0})),
)

# The robot's data for the 3D view, which the pendant hands to its 3D view server (started hidden when there
# is one in the program folder).
START_UP += (("3D view: robot data", screen.view_3d_init(struct.pack("<6i", 0, -4410, 2311, 0, 9000, 0))),)

# The registered words the software keyboard offers on its last page.
REGISTERED_WORDS = ("WELD", "HOME", "TEST01")
START_UP += (("registered words", regwords.word_list(REGISTERED_WORDS)),)

# The controller's text display for a moment: a character screen over everything, then the pendant
# screen again.
START_UP += (
    ("text display", screen.text_mode()),
    ("text display: background", screen.text_back_colour(0x000000)),
    ("text display: clear", screen.text_clear_all(0)),
    ("text display: title", screen.text_line(2, 1, "CONTROLLER TEXT SCREEN", attribute=1, mode=0, colour=0xFFFFFF)),
    ("text display: line", screen.text_line(2, 3, "PRESS ANY KEY", attribute=2, mode=0, colour=0x00FFFF)),
    ("text display: shown", screen.text_update()),
    ("text display: end", screen.text_end()),
)

# The software keyboard for a moment: a text request in the English group opens it over the main menu,
# its end closes it again.
START_UP += (
    ("text request", inputs.text_request(attribute=0x800, max_length=20)),
    ("text request: end", inputs.input_end(inputs.CHAR_CTRL, 0)),
)

# The interface panel: page names, selector colours, the items of a page, its operable mask and states.
# Launcher button 3 shows it in slot 1 (title line "OPERATOR PANEL") and hides it again.
IFP_SLOT = 1
IFP_NAMES = ("MAIN", "CONVEYOR", "CLAMPS", "WELDER", "SAFETY", "FEEDER", "PALLET", "VISION", "HANDLING",
             "SPARE", "LINE A", "LINE B", "LINE C", "SERVICE", "SETUP")
IFP_ITEMS = (
    screen.ifp_item(0, 0, 0, 2, captions=("READY",)),
    screen.ifp_item(1, 0, 0, 1, captions=("ALARM",)),
    screen.ifp_item(2, 0, 0, 3, captions=("CYCLE",)),
    screen.ifp_item(4, 0, 19, 0, captions=("COUNTER",)),
    screen.ifp_item(6, 0, 17, 8, captions=("SPEED %",)),
    screen.ifp_item(0, 1, 4, 2, captions=("START",)),
    screen.ifp_item(1, 1, 4, 1, captions=("STOP",)),
    screen.ifp_item(2, 1, 7, 4, captions=("CLAMP",)),
    screen.ifp_item(3, 1, 1, 10, captions=("LIGHT",)),
    screen.ifp_item(5, 1, 10, 14, captions=("VACUUM",)),
    screen.ifp_item(0, 2, 9, 16, captions=("FEED",)),
    screen.ifp_item(1, 2, 11, 5, captions=("PURGE",)),
    screen.ifp_item(2, 2, 16, 8, captions=("GRIP",)),
    screen.ifp_item(9, 9, 5, 12, captions=("MAIN", "SWITCH")),
)
IFP_MASKS = (0xFF, 0xFF, 0xFF, 0xFF)
IFP_STATES = [(0, 0, 1), (4, 0, 1234), (6, 0, 80), (5, 1, 1), (2, 2, 12), (8, 4, 0)]


def ifp_page_steps(page):
    return tuple(("interface panel: page %d items" % page, part) for part in screen.ifp_item_info(page, IFP_ITEMS)) + (
            ("interface panel: page %d" % page, screen.ifp_page(page, 0, IFP_MASKS)),
            ("interface panel: page %d states" % page, screen.ifp_states(page, IFP_STATES)))


START_UP += (
    ("interface panel: page names", screen.ifp_group_names(IFP_NAMES)),
    ("interface panel: selector colours", screen.ifp_group_state(0, [(0x001F, 23, 215), (0x03E0, 43, 215),
                                                                    (0x7C00, 40, 215)])),
) + ifp_page_steps(0)

# The operator's own items of the simple menu: (item id, text); item id / 8 + 1 is the tab.
USER_MENU = ((0, "JOB LIST"), (1, "VARIABLES"), (2, "I/O MONITOR"), (3, "ALARM HISTORY"), (4, "SPEED"),
             (8, "TOOL DATA"), (9, "USER FRAME"))
START_UP += (
    ("simple menu items", screen.user_menu_info(USER_MENU)),
    ("simple menu shown items", screen.user_menu_indication([0x1F, 0x03])),
    ("simple menu laid out", screen.user_menu_operation(1)),
)

# The controller's own question over the job screen, last so that it is what the operator sees first: two
# lines and two buttons; the chosen button comes back as REQ_INPUT_LIST2, which the controller ends.
USER_DIALOG = inputs.user_dialog_request([(1, 1, 0, "JOB TEST01.JBI WAS CHANGED."), (1, 1, 1, "SAVE IT NOW?"),
                                          (2, 2, 3, "SAVE"), (2, 12, 3, "DISCARD")])
START_UP += (("general area: user dialog", USER_DIALOG),)

# The pull-down bar's drop-downs by top index; the controller sends one when its bar item is chosen and
# ends every choice of an item with the end record.
PULLDOWN_ITEMS = {
    1: ("NEW", "OPEN", "SAVE", "SAVE AS", "CLOSE"),
    2: ("UNDO", "CUT", "COPY", "PASTE", "SELECT ALL", "FIND", "REPLACE", "GO TO LINE", "INSERT", "DELETE"),
    3: ("CURRENT POSITION", "JOB CONTENT", "IO STATUS"),
    4: ("CALIBRATION", "BACKUP", "VERSION", "LADDER EDITOR"),
}

# EDIT > INSERT opens the instruction list over the job screen; a chosen instruction closes it, and WAIT
# asks for a tag.
INSERT_ITEM = (2, PULLDOWN_ITEMS[2].index("INSERT") + 1)
INST_LIST = inputs.inst_menu_request(
    (("MOVE", 1, 0), ("IN/OUT", 2, 0), ("CONTROL", 3, 0), ("OTHER", 4, 0)),
    (("MOVJ", 11, 1), ("MOVL", 12, 1), ("MOVC", 13, 1), ("DOUT", 21, 2), ("WAIT", 22, 2), ("JUMP", 31, 3),
     ("TIMER", 32, 3), ("COMMENT", 41, 4)))
WAIT_TAGS = (("IN#", 1), ("OT#", 2), ("IG#", 3), ("B", 4))

# The general area in four slots, the job screen active in the first one (scripts/screenshots).
FOUR_SLOTS = tuple(("general area: slot %d" % slot, screen.winarea_create(slot)) for slot in range(4)) + tuple(
    ("general area: job screen", step) for step in screen.scripted_screen(0, 2)) + tuple(
    ("general area: slot %d screen" % slot, step) for slot, title, lines in (
        (1, "BYTE VARIABLE", ["B000  =  12", "B001  =  0", "B002  =  255", "B003  =  7"]),
        (2, "EXTERNAL INPUT", ["IN#0001  #20010  ON", "IN#0002  #20011  OFF", "IN#0003  #20012  OFF"]),
        (3, "CURRENT POSITION", ["S  =  12034", "L  =  -4410", "U  =  2311", "R  =  0"]))
    for step in screen.listing_screen(slot, 2, title, lines)) + (
    ("general area: slots shown", screen.winarea_update([(0, 0x0F, 0, 1), (1, 0x0F, 1, 0), (2, 0x0F, 2, 0),
                                                          (3, 0x0F, 3, 0)])),
    ("general area: slot 0 active", screen.winarea_active(0)),
)
START_UP_FOUR_SLOTS = tuple(step for step in START_UP if not step[0].startswith("general area")) + FOUR_SLOTS

# The job screen's line whose caret field a tap edits.
TIMER_LINE = 3

# The controller's error dialog: no backup device found, in the language announced to the pendant. The
# operator acknowledges it (the pendant's Esc on the key link) and the controller then ends it.
BACKUP_ERROR = {
    0: ("E4010", "01", "バックアップ装置が見つかりません。USBメモリを差し込んでください。", "USB", "RESET"),
    1: ("E4010", "01", "No backup device found. Insert a USB memory stick.", "USB", "RESET"),
}


def backup_error(language):
    code, sub_code, message, detail, caption = BACKUP_ERROR.get(language, BACKUP_ERROR[1])
    return screen.error_dialog(code, sub_code, message, detail=detail, marks={0, 1, 2}, caption=caption,
                               kind=1)


# What a demo started with --show opens over the screen once its start-up has ended, and leaves open (the
# pictures of scripts/screenshots and the display check): the error dialog, a numeric request with its keypad,
# a text request with the software keyboard. The start-up's question is taken off the job screen first, as
# the operator's answer would.
def show_steps(what, language):
    answered = (("user dialog answered", inputs.input_end(inputs.USER_DIALOG, 0)),)
    return answered + {
        "error": (("error dialog", backup_error(language)),),
        "number": (("value request", inputs.numeric_request(data_type=8, scale=100, max_chars=6)),),
        "text": (("text request", inputs.text_request(attribute=0x800, max_length=20)),)}[what]


SHOWS = ("error", "number", "text")

# Top-menu item -> the steps that show the screen it opens.
MENU_SCREENS = {}

# The ladder the controller holds: the editor loads it through the pendant, and each write brings it back.
DEMO_LADDER = {
    0: [["STR #00010", "OUT #00020"]],
    1: [["STR #00011", "AND #00012", "OUT #00021"], ["STR #00014", "TMR M010,100", "OUT #00022"],
        ["STR-NOT #00015", "ADD M001,2,M003"]],
}
# UTILITY > LADDER EDITOR: the controller starts the ladder editor (program 129) in the alarm detail's slot.
LADDER_EDITOR_ITEM, EDITOR_PROGRAM, EDITOR_SLOT = (4, PULLDOWN_ITEMS[4].index("LADDER EDITOR") + 1), 129, 2
LADDER_EDITOR = (
    ("ladder editor: slot", screen.winarea_create(EDITOR_SLOT)),
    ("ladder editor: started", screen.winarea_draw(EDITOR_SLOT, 0, program=EDITOR_PROGRAM)),
    ("ladder editor: shown", screen.winarea_update([(EDITOR_SLOT, 0x0F, 1, 1)])),
    ("ladder editor: active", screen.winarea_active(EDITOR_SLOT)),
)

# Lamp inputs (bits of the lamp packet's on word) that the demo drives.
LAMP_POWER_SWITCH = 1 << 4          # lights the strip's 0x8030 switch
LAMP_ROBOT_MOVE = 1 << 15   # lights the robot-move switch

MODE_NAMES = {wire.MODE_REMOTE: "remote", wire.MODE_TEACH: "teach", wire.MODE_PLAY: "play"}
MODE_STATUS = {wire.MODE_REMOTE: wire.STATUS_REMOTE, wire.MODE_TEACH: wire.STATUS_TEACH,
               wire.MODE_PLAY: wire.STATUS_PLAY}

DEMO_MODEL = "KTR5100micro"    # the controller model the demo announces to the launcher
GONE_AFTER = 2.0            # seconds without a key packet: the pendant has left


class DemoPeer(RequestPeer):
    """The request peer with the demo's answers; it reports each new request to the session."""

    def __init__(self, session, me, pendant):
        super().__init__(me, pendant, stranger=None)
        self.session = session
        self.user_level = USER_LEVEL
        self.params = dict(PARAMS)
        self.param_default = 0
        self.image = ladder.build(DEMO_LADDER)
        self.ladder_store_result = 0  # the controller stores what the editor writes

    def heard(self, request, reply_payload):
        self.session.on_request(request, reply_payload)


class Session:
    def __init__(self, me="127.0.0.2", pendant="127.0.0.1", demo=True, language=1, watch_ms=3000, out=print,
                 four_slots=False, show=None):
        self.demo = demo
        self.show = show
        self.start_up = START_UP_FOUR_SLOTS if four_slots else START_UP
        self.language = language
        self.watch_ms = watch_ms
        self.out = out
        self.ctl = Controller(me, pendant)
        self.ctl.keys.keep_packets = False
        self.ctl.keys.listener = self.on_keys
        if self.ctl.launcher:
            self.ctl.launcher.say = self.say
        if demo and self.ctl.launcher:  # the launcher hands the pendant the model, whose folder holds the demo's alarm help file
            self.ctl.launcher.set(model=DEMO_MODEL)
        self.peer = DemoPeer(self, me, pendant)
        self.me, self.pendant = me, pendant
        self._lock = threading.Lock()
        self._last_key = None       # when the last key packet came
        self._switches = None       # (mode, robot move, 0x8030 on, 0x8031 on, 0x802B) last seen
        self._keys = bytes(8)
        self._lamps = 0
        self._request = 0           # link request byte of the lamp packet
        self._stop = threading.Event()
        self._panel_shown = False
        self._pulldown_top = 0      # the pull-down bar item whose drop-down was last asked for
        self._error_shown = False   # the error dialog is open: the operator's Esc acknowledges it
        self._alarm_listed = False  # the start-up's alarm is in the message list: the operator's Esc resets it
        self._esc_down = False      # Esc held in the last key packet
        self._ladder_before = None  # the ladder as it was when the editor's write began
        self.words = regwords.WordKeeper(REGISTERED_WORDS)

    def say(self, text):
        self.out("%s %s" % (time.strftime("%H:%M:%S"), text))

    # Life.
    def start(self):
        self.ctl.start()
        self.peer.start()
        self._thread = threading.Thread(target=self._run, daemon=True)
        self._thread.start()
        return self

    def stop(self):
        self._stop.set()
        self._thread.join(5)
        self.peer.stop()
        self.ctl.stop()

    def _run(self):
        while not self._stop.is_set():
            self.say("waiting for the pendant at %s (the controller is %s)" % (self.pendant, self.me))
            # Polled: the key packets' listener runs on the receiving thread and only notes the time.
            while not self._stop.is_set() and not self._pendant_here():
                self._stop.wait(0.1)
            if self._stop.is_set():
                return
            self._serve_pendant()
            self._reset_lamps()

    def _pendant_here(self):
        with self._lock:
            return self._last_key is not None and time.monotonic() - self._last_key < GONE_AFTER

    def _serve_pendant(self):
        self.peer.forget()
        self._panel_shown = False
        try:
            self.ctl.bring_up(language=self.language, watch_ms=self.watch_ms)
        except AssertionError as e:
            self.say("the link did not come up: %s" % e)
            self._wait_gone()
            return
        self.say("link up: keys sent, watchdog %d ms" % self.watch_ms)
        # The pendant's file-transfer server expects one numbering from its start: one client a pendant.
        with FileTransferClient(self.me, self.pendant) as self.ft:
            if self.demo and self.send_steps(self.start_up):
                self.say("start-up sent")
                self._alarm_listed = True
                self.show_transfer_folder()
                if self.show:
                    self._error_shown = self.show == "error"
                    self.send_steps(show_steps(self.show, self.language))
            self._wait_gone()

    def send_steps(self, steps):
        for what, message in steps:
            if not self.ctl.command.send(message):
                self.say("%s: not echoed, the pendant does not answer" % what)
                return False
            self.say("sent %s" % what)
        return True

    def _wait_gone(self):
        while not self._stop.is_set() and self._pendant_here():
            self._stop.wait(0.1)
        if not self._stop.is_set():
            self.say("the pendant has left")

    # The file-transfer client: what the pendant's transfer folder holds.
    def show_transfer_folder(self):
        try:
            names = self.ft.list_files()
            free = self.ft.free_space()
        except (NoAnswer, TransferError, AssertionError, OSError) as e:
            self.say("file transfer: %s" % (e or type(e).__name__))
            return
        self.say("file transfer: %d files in the pendant's folder (%s), %s bytes free"
                 % (len(names), ", ".join(names) or "none", free.strip()))

    # Requests, on the peer's thread.
    def on_request(self, request, reply_payload):
        if request.code in (ladder.READ, ladder.WRITE):
            self.on_ladder_request(request, reply_payload)
            return
        self.say("%s%s" % (name(request.code), describe(request, reply_payload)))
        steps = None
        if request.code == CODES["REQ_MENU_SELECT"] and len(request.payload) >= 2:
            steps = MENU_SCREENS.get(struct.unpack_from("<H", request.payload)[0])
        elif request.code == CODES["REQ_PULLDOWN_TOP_ITEM"] and len(request.payload) >= 2:
            top = struct.unpack_from("<H", request.payload)[0]
            self._pulldown_top = top
            if top in PULLDOWN_ITEMS:
                steps = (("pull-down %d" % top, screen.pulldown_items(top, PULLDOWN_ITEMS[top])),)
        elif request.code == CODES["REQ_PULLDOWN_SUB_ITEM"]:
            steps = (("pull-down answered", screen.pulldown_end()),)
            if len(request.payload) >= 4 and (self._pulldown_top,) + struct.unpack_from("<HH", request.payload) == (
                    INSERT_ITEM + (0,)):
                steps += tuple(("instruction list", part) for part in INST_LIST)
            elif len(request.payload) >= 4 and (self._pulldown_top,) + struct.unpack_from(
                    "<HH", request.payload) == LADDER_EDITOR_ITEM + (0,):
                steps += LADDER_EDITOR
        elif request.code == CODES["REQ_MENU_PROGRAM"] and request.payload[:1] == bytes([MANUAL_VIEWER]):
            steps = (("manual viewer run", screen.program_run(MANUAL_VIEWER)),)
        elif request.code == CODES["REQ_INSTLIST_ITEM"]:
            steps = (("instruction chosen", inputs.input_end(inputs.INST_DIALOG, 0)),)
        elif request.code == CODES["REQ_CODE_16"] and request.payload[:4] == struct.pack("<HH", 2, 22):
            steps = (("tags for WAIT", inputs.tag_list_request(WAIT_TAGS)),)
        elif request.code == CODES["REQ_TOUCH_CELL"] and len(request.payload) >= 6:
            # A tap on the job screen's timer line asks for a new value there.
            if struct.unpack_from("<H", request.payload, 4)[0] == TIMER_LINE:
                steps = (("value request", inputs.numeric_request(data_type=8, scale=100, max_chars=6)),)
        elif request.code == CODES["REQ_INPUT_LIST2"]:
            steps = (("user dialog answered", inputs.input_end(inputs.USER_DIALOG, 0)),)
        elif request.code in (CODES["REQ_INPUT_NUMBER"], CODES["REQ_INPUT_TEXT"]):
            kind = inputs.VALUE_CTRL if request.code == CODES["REQ_INPUT_NUMBER"] else inputs.CHAR_CTRL
            steps = (("value taken", inputs.input_end(kind, 0)),)
        elif request.code == CODES["REQ_CODE_20"] and request.payload[:4] == bytes([1, 0, 1, 0]):
            # Launcher button 3 pressed: the interface panel shows in its slot, or goes again.
            self._panel_shown = not self._panel_shown
            steps = (("interface panel: slot", screen.winarea_create(IFP_SLOT)),
                     ("interface panel: title", screen.winarea_text(IFP_SLOT, 1, 0, 0, "OPERATOR PANEL")),
                     ("interface panel %s" % ("shown" if self._panel_shown else "hidden"),
                      screen.winarea_draw(IFP_SLOT, 0, program=0x40 if self._panel_shown else 0)))
        elif request.code in (regwords.ADD, regwords.DELETE, regwords.CLEAR):
            try:
                steps = (("registered words", self.words.apply(request.code, bytes(request.payload))),)
            except ValueError as e:
                self.say("registered words: %s" % e)
        else:
            steps = self.on_panel_request(decode_ifpanel(request.code, request.payload))
        if steps:
            threading.Thread(target=self.send_steps, args=(steps,), daemon=True).start()

    def on_ladder_request(self, request, reply_payload):
        """The ladder image's exchange, one line for a whole load or write (not one per chunk); a write
        taken logs each line that it changed."""
        if request.sub == 1:
            self.say("%s: %s" % (name(request.code), "the editor loads the ladder" if request.code == ladder.READ
                                 else "the editor writes the ladder"))
            if request.code == ladder.WRITE:
                self._ladder_before = bytes(self.peer.image)
        elif request.sub == 3 and request.code == ladder.WRITE:
            if reply_payload[:4] != bytes(4):
                self.say("REQ_LADDER_WRITE: refused, the image came incomplete")
                return
            changed = ladder.changed_lines(self._ladder_before or b"", bytes(self.peer.image))
            self.say("REQ_LADDER_WRITE: taken, %d line%s changed" % (len(changed), "" if len(changed) == 1 else "s"))
            for section, number, old, new in changed:
                self.say("  %s ladder line %d: %s -> %s" % ("system" if section == 0 else "user", number,
                                                            old or "(none)", new or "(none)"))

    def on_panel_request(self, panel):
        """The interface panel's requests: START lights READY, STOP puts it out; a page is sent when
        asked for; a typed value is taken."""
        if not panel:
            return None
        if panel[0] == "on" and panel[1:3] in ((0, 1), (1, 1)):
            return (("interface panel: READY", screen.ifp_states(0, [(0, 0, 1 if panel[1] == 0 else 0)])),)
        if panel[0] == "page":
            return ifp_page_steps(panel[1])
        if panel[0] == "value":
            return (("interface panel: value taken", screen.ifp_value_input_end(0)),)
        return None

    # Keys, on the key channel's thread: a disconnection asked for is granted; in the demo the lamps
    # follow the switches.
    def on_keys(self, packet):
        with self._lock:
            self._last_key = time.monotonic()
            if packet.request == 5 and self._request != 1:
                self._request = 1
                self.say("the pendant asks to disconnect: granted")
            # One press of Esc acknowledges the error dialog, the next one resets the alarm.
            esc_pressed = packet.esc and not self._esc_down
            self._esc_down = packet.esc
            acknowledged = self._error_shown and esc_pressed
            if acknowledged:
                self._error_shown = False
            reset = self._alarm_listed and esc_pressed and not acknowledged
            if reset:
                self._alarm_listed = False
            if not self.demo:
                self.ctl.set_lamps(request=self._request)
                return
            s0 = packet.switch0
            switches = ((s0 >> 2) & 3, bool(s0 & 1), not s0 & 0x20, bool(s0 & 0x40), bool(s0 & 2))
            changed = switches != self._switches
            keys_changed = packet.keys != self._keys
            previous, self._switches, self._keys = self._switches, switches, packet.keys
            mode, move, power_on, toggle_on, push_key_pressed = switches
            if move and not (previous and previous[1]):
                self._lamps ^= LAMP_ROBOT_MOVE
            self._lamps = (self._lamps | LAMP_POWER_SWITCH) if power_on else (self._lamps & ~LAMP_POWER_SWITCH)
            self._apply_lamps(mode, toggle_on, push_key_pressed)
        if changed:
            self.say("switches: mode %s, robot move %s, 0x8030 %s, 0x8031 %s, 0x802B %s"
                     % (MODE_NAMES.get(mode, "?"), onoff(move), onoff(power_on), onoff(toggle_on), onoff(push_key_pressed)))
        if keys_changed:
            self.say("keys: %s" % packet.keys.hex())
        if acknowledged:
            threading.Thread(target=self.send_steps, args=((("error dialog end", screen.error_dialog_end(0)),),),
                             daemon=True).start()
        if reset:
            threading.Thread(target=self.send_steps, args=(MESSAGES_RESET,), daemon=True).start()

    def _apply_lamps(self, mode, toggle_on, push_key_pressed):
        status = MODE_STATUS.get(mode, 0) | (wire.STATUS_8031 if toggle_on else 0) | (
            wire.STATUS_802B if push_key_pressed else 0)
        self.ctl.set_lamps(on=self._lamps, status=status, request=self._request)

    def _reset_lamps(self):
        with self._lock:
            self._switches, self._keys, self._lamps, self._request = None, bytes(8), 0, 0
            self.ctl.set_lamps()


def onoff(flag):
    return "on" if flag else "off"


def describe(request, reply_payload):
    """What a request asked and what it was answered, for the log."""
    p = request.payload
    text = ""
    if request.code == CODES["REQ_INPUT_NUMBER"] and len(p) >= 30:
        return " \"%s\" answer %d" % inputs.decode_input_number(bytes(p))
    if request.code == CODES["REQ_INPUT_TEXT"] and len(p) >= 138:
        text, answer = inputs.decode_input_text(bytes(p))
        return " %d bytes of text, answer %d" % (len(text), answer)
    if request.code in (CODES["REQ_INSTLIST_ITEM"], CODES["REQ_CODE_16"], CODES["REQ_CODE_17"]) and len(p) >= 4:
        return " item %d sub-item %d" % inputs.decode_inst_item(bytes(p))
    if request.code == CODES["REQ_INPUT_LIST2"]:
        try:
            return " button %d" % inputs.decode_input_list2(bytes(p))
        except ValueError as e:
            return " %s" % e
    if request.code == CODES["REQ_TAG_LIST_SELECT"] and len(p) >= 2:
        return " tag %d" % inputs.decode_tag_select(bytes(p))
    if request.code == CODES["REQ_KEYBOARD_PAGE_END"] and len(p) >= 4:
        return " past the last page" if inputs.decode_page_end(bytes(p)) else " before the first page"
    panel = decode_ifpanel(request.code, p)
    if panel:
        text = " " + " ".join(str(v) for v in panel)
    elif request.code in PARAM_READS and len(p) >= 8:
        first, count = struct.unpack_from("<II", p)
        text = " parameter %d" % first + (" (%d)" % count if count != 1 else "")
    elif request.code == TOUCH_SETTINGS and touch_settings(p):
        text = " touch off 0x%02x cursor %d keypad/error 0x%04x" % touch_settings(p)
    elif request.sub or p.rstrip(b"\0"):
        text = " sub %d data %s" % (request.sub, p[:16].hex())
    if reply_payload and len(reply_payload) > 4:
        text += " -> %s" % " ".join(str(v) for v in struct.unpack_from("<%dI" % min(4, len(reply_payload) // 4 - 1),
                                                                         reply_payload, 4))
    return text
