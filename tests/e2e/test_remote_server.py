"""The remote-operation server started and stopped from the remote-maintenance entries of the main menu, chosen
as the operator does, against the controller simulator's login users: the shipped program folder is copied
with the server stand-in (the hosted peer as "Quorvanex.exe") into a program folder of the scenario's own.
Start writes the users into the server's settings file and starts the stand-in hidden; its window report
starts the liveness probes and the started state reaches the controller; stop ends it, empties the users and
reports the stopped state. A controller that miscounts its users gets no more users than it announced. A
missing file gets the default text; in an existing one every other line stays byte for byte, a 1500-character
line included. Passwords are compared, never shown: a failing check names the key only.

With the server up, the stand-in's triggers drive the wire: connection requests with and without the
operator's question (and the question left unanswered), the client's keys in the key packets and in the
pendant's injection log, keys and clicks that must go nowhere, a second process that is not listened to, the
client leaving, and a server that hangs. A hostile client's records (scan-code flags, flags 0, clicks without
a move, on the virtual desk or over another window, input while another window is in front) inject nothing
outside the rules and leave nothing held, and an "allow" posted by another process admits nobody. Login users
left in the file by an earlier run leave it when the pendant starts. The settings entry edits the server's
JPEG level and refresh time."""

import os
import shutil
import sys
import threading
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from pendant_case import WINE, PendantCase, StandInCase  # noqa: E402
from codes import read_codes  # noqa: E402
from simulator import screen  # noqa: E402
from simulator.remoteusers import RemoteUsers  # noqa: E402
from winrun import wait_until, winpath  # noqa: E402

# The controller's remote-maintenance entry and its sub-menu: start, settings, stop (rows 0, 1, 2).
REMOTE_MAINTENANCE, START, SETTINGS, STOP = 1004, 1010, 1011, 1012
ENTRIES = (START, SETTINGS, STOP)
MENU = (("JOB", 1, 1), ("REMOTE MAINTENANCE", REMOTE_MAINTENANCE, REMOTE_MAINTENANCE))
SUB_MENUS = ((REMOTE_MAINTENANCE, (("START", START, 16, 1), ("SETTINGS", SETTINGS, 16, 1), ("STOP", STOP, 16, 1))),)
BM_CLICK = 0xF5
CB_GETCURSEL, CB_SETCURSEL = 0x147, 0x14E
IDOK, IDCANCEL = 1, 2
JPEG_LIST, REFRESH_LIST = 1069, 1071  # the settings dialog's two drop-down lists
YES, NO = 2109, 2110  # the confirmation's first and second buttons
SERVER, SERVER_FOLDER = "Quorvanex.exe", os.path.join("DiskOnChip", "Quorvanex")
HOST_TITLE = "PP RemoteServer Window"
# The stand-in's triggers (messages posted to its window).
ANSWERS, ASK, BOTH_KINDS, HANG, KEY, CLICK = (0x8000 + n for n in (21, 22, 23, 24, 25, 26))
RAW_KEY, RAW_MOUSE, SHOW_AT, TO_FRONT, TWO_KEYS = (0x8000 + n for n in (27, 28, 29, 30, 31))
WM_PP_ALERT_CLOSED = read_codes("ui/base/portable/PendantMessages.h", "WM_PP_ALERT_CLOSE")["WM_PP_ALERT_CLOSED"]
INPUT_FLAGS = read_codes("VpxMain/remote/portable/RemoteInputPlanner.h", "k(?:Mouse|Key)")
MOVE, ABSOLUTE, VIRTUAL_DESK = (INPUT_FLAGS[n] for n in ("kMouseMove", "kMouseAbsolute", "kMouseVirtualDesk"))
LEFT_DOWN, LEFT_UP = INPUT_FLAGS["kMouseLeftDown"], INPUT_FLAGS["kMouseLeftUp"]
KEY_FLAGS = {INPUT_FLAGS["kKeyExtended"], INPUT_FLAGS["kKeyExtended"] | INPUT_FLAGS["kKeyUp"]}
KEYEVENTF_SCANCODE, SCAN_A = 0x0008, 0x1E  # a scan code that types "A"
PRESS, RELEASE = 1, 2
KEY_MAIN_MENU, KEY_SIMPLE_MENU, KEY_8006, KEY_8007, KEY_A = 0x9D, 0x9C, 0x8006, 0x8007, 0x41
KEY_ESC, KEY_TAB, KEY_8010, KEY_8011, KEY_8012 = 0x1B, 0x09, 0x8010, 0x8011, 0x8012
STARTED, CONNECTED = (1, 0, ""), (1, 1, "client-1")
USER_KEYS = (b"username_", b"password_", b"operationright_")
DEFAULT_LINES = 52  # the server's default settings text, written when the file is missing


def password_hex(password):
    """The settings file's form: each byte's halves exchanged, two upper-case hex digits a byte."""
    return "".join("%02X" % (((b & 0x0F) << 4) | (b >> 4)) for b in password.encode("latin-1"))


class QuestionWatcher(threading.Thread):
    """Looks for the permission question (a new top-level window holding YES) from its start on and clicks
    the button given on it at once; join() gives (window, its controls by id), or None."""

    def __init__(self, case, before, button):
        super().__init__(daemon=True)
        self.case, self.before, self.button, self.found = case, before, button, None
        self.start()

    def run(self):
        def asked():
            for w in WINE.windows():
                if w["hwnd"] not in self.before and w["visible"]:
                    controls = {c["id"]: c for c in WINE.children(w["hwnd"])}
                    if YES in controls:
                        return w["hwnd"], controls
            return None
        self.found = self.case.wait_for(asked)
        if self.found and self.button is not None:
            WINE.probe("send", self.found[1][self.button]["hwnd"], BM_CLICK, 0, 0)

    def join(self, timeout=None):
        super().join(timeout)
        return self.found


class RemoteServerTest(StandInCase):
    NAME = "REMOTE"
    WORK_PREFIX = "e2e-remote-"
    STAND_INS = ((SERVER_FOLDER, SERVER),)
    START_SCREEN = False

    @staticmethod
    def wait_for(condition, timeout=30):
        """PendantCase.wait_for with a bound for a loaded machine, where one probe call can take seconds."""
        return PendantCase.wait_for(condition, timeout)

    def setUp(self):
        super().setUp()
        self.server_log = self.peer_log
        self.server_settings = os.path.join(WINE.documents(), "XQB", "DiskOnChip", "Quorvanex", "Settings.ini")
        if os.path.exists(self.server_settings):
            os.remove(self.server_settings)

    def start_pendant(self):
        """The program with the controller's screen, whose menu holds the remote-maintenance entry."""
        super().start_pendant()
        self.assertTrue(screen.start_up(self.ctl.command, menu=MENU, sub_menus=SUB_MENUS))
        self.settle()

    def choose(self, entry):
        self.choose_menu_item(REMOTE_MAINTENANCE, ENTRIES.index(entry), len(ENTRIES))

    def answer_confirmation(self, button, before):
        """Waits for a new top-level window of the pendant holding both buttons and clicks one of them."""
        def asked():
            for w in WINE.windows():
                if w["hwnd"] in before or not w["visible"]:
                    continue
                children = {c["id"]: c for c in WINE.children(w["hwnd"])}
                if YES in children and NO in children:
                    return children
            return None
        children = self.wait_for(asked)
        self.assertIsNotNone(children, "no confirmation")
        WINE.probe("send", children[button]["hwnd"], BM_CLICK, 0, 0)

    def file_values(self, prefix):
        """The settings file's values of the keys that begin with prefix, in file order."""
        if not os.path.exists(self.server_settings):
            return []
        with open(self.server_settings, "rb") as f:
            lines = f.read().decode("latin-1").splitlines()
        return [(k, v) for k, _, v in (line.partition("=") for line in lines) if k.startswith(prefix)]

    def other_lines(self):
        """The file's bytes without the user lines."""
        with open(self.server_settings, "rb") as f:
            lines = f.read().splitlines(keepends=True)
        return b"".join(line for line in lines if not line.startswith(USER_KEYS))

    def server_lines(self, prefix, log=None):
        """The stand-in's log lines that begin with prefix, without it (log: another stand-in's)."""
        path = log or self.server_log
        if not os.path.exists(path):
            return []
        with open(path, encoding="latin-1") as f:
            return [line.rstrip("\n")[len(prefix):] for line in f if line.startswith(prefix)]

    def start_server(self):
        """The pendant started, then the server through the start entry and YES; the server's window once it
        reported ready (state 1)."""
        self.peer.remote_users = RemoteUsers([("operator", "abc", True)])
        self.start_pendant()
        before = {w["hwnd"] for w in WINE.windows()}
        self.choose(START)
        self.answer_confirmation(YES, before)
        self.assertTrue(self.wait_for(lambda: self.peer.remote_users.states() == [STARTED]), "not started")
        server = [w for w in WINE.windows() if w["text"] == "Quorvanex"]
        self.assertEqual(len(server), 1)
        return server[0]["hwnd"]

    def trigger(self, server, message, wparam=0, lparam=0):
        WINE.probe("post", server, message, wparam, lparam)

    def injected(self):
        """The pendant's injected inputs, in order: (time, "key 0x9d down") and the like."""
        def named(f):
            return "key 0x%x %s" % (f["vk"], f["direction"]) if f["input"] == "key" else "mouse 0x%x at" % f["flags"]
        return [(e.when, named(e.fields)) for e in self.log.entries() if e.kind == "remoteinput"]

    def injected_records(self):
        """The pendant's injected inputs with all their fields: {"key": 0x9d, "flags": 1, "scan": 0} or
        {"mouse": flags, "at": (x, y)}."""
        records = []
        for e in self.log.entries():
            if e.kind != "remoteinput":
                continue
            f = e.fields
            if f["input"] == "key":
                records.append({"key": f["vk"], "flags": f["flags"], "scan": f["scan"]})
            else:
                records.append({"mouse": f["flags"], "at": (f["x"], f["y"])})
        return records

    def host_window(self):
        host = [c for c in WINE.children(self.window["hwnd"]) if c["text"] == HOST_TITLE]
        self.assertEqual(len(host), 1)
        return host[0]["hwnd"]

    @staticmethod
    def absolute(x, y):
        """A screen pixel as the client's absolute point (0-65535 over the primary screen), the smallest that
        the platform maps back to that pixel."""
        width, height = WINE.probe("screen")[0]["size"]
        return -(-x * 65536 // width), -(-y * 65536 // height)

    @staticmethod
    def beside_every_window():
        """A corner of the screen that no visible window covers (the key sheet may take one)."""
        width, height = WINE.probe("screen")[0]["size"]
        rects = [w["rect"] for w in WINE.windows() if w["visible"]]
        for x, y in ((0, 0), (0, height - 1), (width - 1, 0), (width - 1, height - 1)):
            if not any(l <= x < r and t <= y < b for l, t, r, b in rects):
                return x, y
        raise AssertionError("every corner of the screen is covered: %s" % rects)

    def raw_mouse(self, server, x, y, flags):
        self.trigger(server, RAW_MOUSE, x | y << 32, flags)

    def key_bits(self, after, check, timeout=15):
        """The first key packet from index after on whose key bytes satisfy check."""
        return self.ctl.keys.wait(lambda p: check(p.keys), timeout=timeout, after=after)

    def test_second_process_keys_and_client_leaving(self):
        server = self.start_server()
        host = [{"hwnd": self.host_window()}]

        # Another process naming the hosting window: its window report, connection and input are refused.
        other_log = os.path.join(self.work, "other.log")
        other = os.path.join(self.work, "other", SERVER)
        os.makedirs(os.path.dirname(other))
        shutil.copy(os.path.join(self.program, "DiskOnChip", "Quorvanex", SERVER), other)
        WINE.start(other, "/L0", "/H%d" % host[0]["hwnd"], env={"VPX_PEER_LOG": winpath(other_log)})
        self.assertTrue(self.wait_for(lambda: self.server_lines("server-reply ", other_log)), "no report")
        stranger = [w for w in WINE.windows() if w["text"] == "Quorvanex" and w["hwnd"] != server]
        self.assertEqual(len(stranger), 1)
        self.trigger(stranger[0]["hwnd"], ASK, 0)
        self.trigger(stranger[0]["hwnd"], KEY, KEY_MAIN_MENU, PRESS)
        self.assertTrue(self.wait_for(lambda: len(self.server_lines("server-reply ", other_log)) == 3))
        self.assertEqual(self.server_lines("server-reply ", other_log), ["1 0", "3 0", "4 0"])
        self.assertEqual(self.peer.remote_users.states(), [STARTED])

        # The server's request without the question: allowed at once.
        self.trigger(server, ASK, 0)
        self.assertTrue(self.wait_for(lambda: self.server_lines("server-answer ") == ["1"]), "no answer 1")
        self.assertTrue(self.wait_for(lambda: self.peer.remote_users.states() == [STARTED, CONNECTED]))

        # Presses set their bits in the key packets until their releases come, and a release clears its key's
        # whole byte (0x8007's takes 0x8006's bit too). 0x9D is injected but, like Tab and 0x9C, passes no
        # key mask: the pendant acts on it and the controller never sees its bit. Codes of 0x100 and above
        # only set their bits: the system would read their low byte as another key.
        mark = self.ctl.keys.count()
        for key in (KEY_MAIN_MENU, KEY_8006, KEY_8007):
            self.trigger(server, KEY, key, PRESS)
        self.assertIsNotNone(self.key_bits(mark, lambda k: k[2] & 0x30 == 0x30), "no remote key bits")
        mark = self.ctl.keys.count()
        self.trigger(server, KEY, KEY_8007, RELEASE)
        self.assertIsNotNone(self.key_bits(mark, lambda k: k[2] == 0), "the release left its byte")
        self.trigger(server, KEY, KEY_MAIN_MENU, RELEASE)
        self.trigger(server, KEY, KEY_8006, RELEASE)
        self.assertTrue(self.wait_for(lambda: len(self.injected()) == 2), "not injected")
        self.assertEqual([t for _, t in self.injected()], ["key 0x9d down", "key 0x9d up"])
        self.assertFalse([p for p in self.ctl.keys.packets() if p.keys[1] & 0x01], "0x9D reached the controller")

        # One code 4 holding both kinds: the presses, then the releases 25 ms later.
        seen, replies = len(self.injected()), len(self.server_lines("server-reply 4 "))
        self.trigger(server, BOTH_KINDS)
        self.assertTrue(self.wait_for(lambda: len(self.server_lines("server-reply 4 ")) == replies + 1))
        # The reply comes once the presses are in; the releases follow on the pendant's timer.
        self.assertTrue(self.wait_for(lambda: len(self.injected()) >= seen + 2), self.injected_records()[seen:])
        self.assertEqual(len(self.injected()), seen + 2)
        both = self.injected()[seen:]
        self.assertEqual([t for _, t in both], ["key 0x9d down", "key 0x9d up"])
        self.assertGreaterEqual(both[1][0] - both[0][0], 0.024)

        # A key outside the remote key table and a click beside the pendant's windows go nowhere.
        seen, mark = len(self.injected()), self.ctl.keys.count()
        replies = len(self.server_lines("server-reply 4 "))
        self.trigger(server, KEY, KEY_A, PRESS)
        self.trigger(server, CLICK, *self.absolute(*self.beside_every_window()))
        self.assertTrue(self.wait_for(lambda: len(self.server_lines("server-reply 4 ")) == replies + 2))
        # The pendant replies once it has handled a message: nothing was injected, and the key packets sent
        # after the replies hold no key.
        self.assertEqual(len(self.injected()), seen, self.injected_records()[seen:])
        replied = self.ctl.keys.count()
        self.assertTrue(self.wait_for(lambda: self.ctl.keys.count() >= replied + 3), "no key packets")
        self.assertFalse([p for p in self.ctl.keys.packets()[mark:] if any(p.keys)], "a key reached the packets")

        # The client leaves (code 5 says so): state 1, and every held key is let go.
        self.trigger(server, KEY, KEY_MAIN_MENU, PRESS)
        self.trigger(server, KEY, KEY_8006, PRESS)
        self.assertTrue(self.wait_for(lambda: len(self.injected()) == seen + 1))
        self.assertIsNotNone(self.key_bits(self.ctl.keys.count(), lambda k: k[2] & 0x10), "0x8006 not held")
        mark = self.ctl.keys.count()
        self.trigger(server, ANSWERS, 1, 0)
        self.assertTrue(self.wait_for(lambda: len(self.peer.remote_users.states()) == 3), "no state after leaving")
        self.assertEqual(self.peer.remote_users.states()[-1], STARTED)
        self.assertEqual([t for _, t in self.injected()[seen + 1:]], ["key 0x9d up"])
        self.assertIsNotNone(self.key_bits(mark, lambda k: k[2] == 0), "the held key stayed in the packets")

    def test_hostile_client_and_forged_consent(self):
        server = self.start_server()
        host = self.host_window()

        # Another process posts "allow" to the hidden window while the question is open; then the operator
        # says NO. The dialog's own message queues behind the forged ones: had one of them counted, the
        # server would have heard 1 first.
        watcher = QuestionWatcher(self, {w["hwnd"] for w in WINE.windows()}, None)
        self.trigger(server, ASK, 1)
        question = watcher.join()
        self.assertIsNotNone(question, "no permission question (the server heard %s); the pendant's last trace "
                             "lines: %s" % (self.server_lines("server-answer "), self.log.tail(12)))
        for wparam in (0, 1, YES):
            WINE.probe("post", host, WM_PP_ALERT_CLOSED, wparam, YES)
        WINE.probe("send", question[1][NO]["hwnd"], BM_CLICK, 0, 0)
        self.assertTrue(self.wait_for(lambda: self.server_lines("server-answer ")), "no answer")
        self.assertEqual(self.server_lines("server-answer "), ["0"])
        self.assertEqual(self.peer.remote_users.states(), [STARTED])

        self.trigger(server, ASK, 0)
        self.assertTrue(self.wait_for(lambda: self.peer.remote_users.states() == [STARTED, CONNECTED]))
        self.assertEqual(WINE.probe("screen")[0]["foreground"], self.window["hwnd"], "the pendant is not in front")

        # Records that would make shortcuts of the system out of the pendant's keys: read by their low byte,
        # 0x8010, 0x8011 and 0x8012 are Shift, Ctrl and Alt. Only Esc and Tab go out, each alone, and the
        # pendant stays in front.
        for first, second in ((KEY_8011, KEY_ESC), (KEY_8012, KEY_TAB), (KEY_8010, KEY_TAB)):
            seen = len(self.injected_records())
            self.trigger(server, TWO_KEYS, first | second << 16)
            self.assertTrue(self.wait_for(lambda: len(self.injected_records()) >= seen + 2), "not injected")
            self.assertEqual([(r.get("key"), r.get("flags")) for r in self.injected_records()[seen:]],
                             [(second, min(KEY_FLAGS)), (second, max(KEY_FLAGS))])
            self.assertEqual(WINE.probe("screen")[0]["foreground"], self.window["hwnd"], "the pendant lost the front")

        # The pendant's frame border (a point where a press does nothing) and, beside it, the server's window
        # shown over the pendant.
        left, top, right, bottom = WINE.info(self.window["hwnd"])["rect"]
        border = self.absolute(right - 2, bottom - 2)
        self.trigger(server, SHOW_AT, left + 100, top + 100)
        self.assertTrue(self.wait_for(lambda: WINE.info(server)["visible"]), "the covering window is not shown")
        covered = self.absolute(left + 150, top + 150)

        seen, replies = len(self.injected_records()), len(self.server_lines("server-reply 4 "))
        self.trigger(server, RAW_KEY, KEY_MAIN_MENU | SCAN_A << 16, KEYEVENTF_SCANCODE | 1)
        self.trigger(server, RAW_KEY, KEY_SIMPLE_MENU, 0)
        self.raw_mouse(server, *border, ABSOLUTE | LEFT_DOWN)
        self.raw_mouse(server, *border, ABSOLUTE | MOVE | VIRTUAL_DESK | LEFT_DOWN)
        self.raw_mouse(server, *covered, ABSOLUTE | MOVE | LEFT_DOWN)
        self.assertTrue(self.wait_for(lambda: len(self.server_lines("server-reply 4 ")) == replies + 5))
        # Scan-code flags and flags 0 are releases of their key codes, rebuilt; no click went out.
        self.assertEqual([(r.get("key"), r.get("flags")) for r in self.injected_records()[seen:]],
                         [(KEY_MAIN_MENU, max(KEY_FLAGS)), (KEY_SIMPLE_MENU, max(KEY_FLAGS))])
        self.assertFalse([r for r in self.injected_records() if r.get("scan") == SCAN_A], "the scan code went out")

        # A key and a button held when the client leaves are let go; no key stays in the key packets.
        seen = len(self.injected_records())
        self.trigger(server, KEY, KEY_MAIN_MENU, PRESS)
        self.raw_mouse(server, *border, ABSOLUTE | MOVE | LEFT_DOWN)
        self.assertTrue(self.wait_for(lambda: len(self.injected_records()) == seen + 2), "not injected")
        self.trigger(server, ANSWERS, 1, 0)
        self.assertTrue(self.wait_for(lambda: len(self.peer.remote_users.states()) == 3), "no state after leaving")
        released = self.injected_records()[seen + 2:]
        self.assertEqual([(r["key"], r["flags"]) for r in released if "key" in r], [(KEY_MAIN_MENU, max(KEY_FLAGS))])
        self.assertEqual([r for r in released if "mouse" in r], [{"mouse": LEFT_UP, "at": (0, 0)}])
        self.assertTrue(all(r["flags"] in KEY_FLAGS for r in self.injected_records() if "key" in r))
        # The button's release reaches what it pressed once the pendant has handled it (later under load):
        # from the first packet without a key on, none holds one.
        mark = self.ctl.keys.count()
        self.assertIsNotNone(self.key_bits(mark, lambda k: not any(k)), "a key stayed held")
        mark = self.ctl.keys.count()
        self.assertTrue(self.wait_for(lambda: self.ctl.keys.count() >= mark + 3), "no key packets")
        self.assertFalse([p for p in self.ctl.keys.packets()[mark:] if any(p.keys)], "a key stayed held")

        # With another window in front, a connected client's keys go nowhere.
        self.trigger(server, ASK, 0)
        self.assertTrue(self.wait_for(lambda: len(self.peer.remote_users.states()) == 4))
        self.trigger(server, TO_FRONT)
        self.assertTrue(self.wait_for(lambda: WINE.probe("screen")[0]["foreground"] == server), "not in front")
        seen, replies = len(self.injected_records()), len(self.server_lines("server-reply 4 "))
        self.trigger(server, KEY, KEY_MAIN_MENU, PRESS)
        self.assertTrue(self.wait_for(lambda: len(self.server_lines("server-reply 4 ")) == replies + 1))
        self.assertEqual(self.injected_records()[seen:], [])

    def test_the_operator_refuses_by_silence_and_allows_by_yes(self):
        server = self.start_server()
        for answer in (None, YES):
            before = {w["hwnd"] for w in WINE.windows()}
            # The operator has 10 s to answer: the question is looked for while the trigger is posted, and YES
            # is clicked as soon as it is listed.
            watcher = QuestionWatcher(self, before, answer)
            asked = time.monotonic()
            self.trigger(server, ASK, 1)
            question = watcher.join()
            self.assertIsNotNone(question, "no permission question")
            dialog, buttons = question
            # The text lines draw themselves (their window texts stay "Static"); the buttons are labelled.
            self.assertEqual([buttons[b]["text"] for b in (YES, NO)], ["YES", "NO"])
            if answer is None:
                # Nobody answers: after 10 s the client is refused and the question goes.
                self.assertTrue(self.wait_for(lambda: self.server_lines("server-answer ")))
                self.assertGreaterEqual(time.monotonic() - asked, 9.5)
                self.assertEqual(self.server_lines("server-answer "), ["0"])
                self.assertTrue(self.wait_for(lambda: not WINE.info(dialog)))
                self.assertEqual(self.peer.remote_users.states(), [STARTED])
            else:
                self.assertTrue(self.wait_for(lambda: len(self.server_lines("server-answer ")) == 2))
                self.assertEqual(self.server_lines("server-answer "), ["0", "1"])
                self.assertTrue(self.wait_for(lambda: self.peer.remote_users.states() == [STARTED, CONNECTED]))

    def new_window(self, before, control, what):
        """A new visible top-level window of the pendant holding control."""
        found = self.wait_for(lambda: next((w["hwnd"] for w in WINE.windows() if w["hwnd"] not in before
                                            and w["visible"] and self.child(w["hwnd"], control)), None))
        self.assertIsNotNone(found, "no " + what)
        return found


    def child(self, window, control):
        found = [c["hwnd"] for c in WINE.children(window) if c["id"] == control]
        return found[0] if found else None

    def test_a_hung_server_is_dropped_while_the_pendant_answers(self):
        server = self.start_server()
        self.trigger(server, HANG)

        # The probe's send gives up after 5 s on a window that does not answer: a pendant that waited on the
        # server, which hangs for good, would fail it.
        def answered_until_dropped():
            self.assertEqual(WINE.probe("send", self.window["hwnd"], 0, 0, 0), [{"result": 0}],
                             "the pendant stopped answering")
            return self.peer.remote_users.states()[1:]
        self.assertTrue(wait_until(answered_until_dropped, 60, 0.5), "the hung server was not dropped")
        self.assertEqual(self.peer.remote_users.states(), [STARTED, (0, 0, "")])
        self.assertIsNone(self.proc.poll())

    def test_settings_entry(self):
        own = b"[security]\r\nauth=enable\r\n"
        os.makedirs(os.path.dirname(self.server_settings), exist_ok=True)
        with open(self.server_settings, "wb") as f:
            f.write(own)
        self.start_pendant()
        # Without the section: level 3 and 1 s; OK with level 5 and 2 s appends both keys.
        # Then quality 1 shows as level 5; Cancel writes nothing. Each step opens the dialog again, after the
        # entry before it has been handled, and reads the file then.
        written = own + b"[serverapp]\r\nRefreshTime=2000\r\njpeg_quality=1\r\n"
        for shown, choice, button, before in (((3, 1), (5, 2), IDOK, own), ((5, 2), (1, 4), IDCANCEL, written),
                                              ((5, 2), None, IDCANCEL, written)):
            dialog = self.open_settings()
            with open(self.server_settings, "rb") as f:
                self.assertEqual(f.read(), before)
            controls = {c["id"]: c["hwnd"] for c in WINE.children(dialog)}
            lists = [controls[JPEG_LIST], controls[REFRESH_LIST]]
            self.assertEqual(tuple(WINE.probe("send", h, CB_GETCURSEL, 0, 0)[0]["result"] + 1 for h in lists), shown)
            for h, value in zip(lists, choice or ()):
                WINE.probe("send", h, CB_SETCURSEL, value - 1, 0)
            WINE.probe("send", controls[button], BM_CLICK, 0, 0)
            self.assertTrue(self.wait_for(lambda: not WINE.info(dialog)), "the dialog stayed")

    def open_settings(self):
        before = {w["hwnd"] for w in WINE.windows()}
        self.choose(SETTINGS)
        return self.new_window(before, JPEG_LIST, "settings dialog")

    def test_start_with_thirty_users_and_stop(self):
        users = [("username_%03d" % n, "pw%d" % (n * 7), n % 3 != 0) for n in range(1, 31)]
        self.peer.remote_users = RemoteUsers(users)
        self.start_pendant()

        before = {w["hwnd"] for w in WINE.windows()}
        self.choose(START)
        self.assertTrue(self.wait_for(lambda: len(self.file_values("username_")) == 30),
                        "the users were not written")
        names = [u[0] for u in users]
        self.assertEqual(self.file_values("username_"),
                         [("username_%03d" % n, name) for n, name in enumerate(names, 1)])
        passwords = self.file_values("password_")
        self.assertEqual([k for k, _ in passwords], ["password_%03d" % n for n in range(1, 31)])
        for (key, value), user in zip(passwords, users):
            self.assertTrue(value == password_hex(user[1]), "%s is not the scripted password's form" % key)
        self.assertEqual([v for _, v in self.file_values("operationright_")],
                         ["enable" if u[2] else "disable" for u in users])
        self.assertEqual(self.peer.remote_users.page_starts, [0, 27], "pages asked by start index")
        self.assertEqual(len(self.other_lines().splitlines()), DEFAULT_LINES)

        # YES: the stand-in starts from the program folder, hidden, and reads the users' names.
        self.answer_confirmation(YES, before)
        self.assertTrue(self.wait_for(lambda: self.server_lines("server-command-line ")), "the server did not start")
        self.assertRegex(self.server_lines("server-command-line ")[0], r"^/L\d+ /H\d+$")
        self.wait_for(lambda: len(self.server_lines("server-user ")) >= len(names))  # logged line by line
        self.assertEqual(self.server_lines("server-user "), names)
        server = [w for w in WINE.windows() if w["text"] == "Quorvanex"]
        self.assertEqual(len(server), 1)
        self.assertFalse(server[0]["visible"])
        # Its window report (code 1) starts the liveness probes (code 5) and the started state is reported.
        self.assertTrue(self.wait_for(lambda: any(c.startswith("5 ") for c in self.server_lines("server-code "))),
                        "no liveness probe")
        self.assertTrue(self.wait_for(lambda: self.peer.remote_users.states()), "no state reported")
        self.assertEqual(self.peer.remote_users.states(), [(1, 0, "")])

        # Stop and YES: the stand-in ends on the event, the users leave the file, the stopped state.
        before = {w["hwnd"] for w in WINE.windows()}
        self.choose(STOP)
        self.answer_confirmation(YES, before)
        self.assertTrue(self.wait_for(lambda: self.server_lines("server-end")), "the server did not end")
        self.assertTrue(self.wait_for(lambda: len(self.peer.remote_users.states()) == 2), "no stopped state")
        self.assertEqual(self.peer.remote_users.states()[-1], (0, 0, ""))
        # The stopped state goes out just before the file is rewritten, in place: a read can meet it empty.
        def rewritten():
            with open(self.server_settings, "rb") as f:
                return b"[loginuser]" in f.read() and not self.file_values("username_")
        self.assertTrue(self.wait_for(rewritten), "the file was not rewritten without its users")
        self.assertEqual([k for k, _ in self.file_values("username_") + self.file_values("password_")], [])
        self.assertIsNone(self.proc.poll())

    def test_a_miscounting_controller_yields_the_announced_users(self):
        long_names = [("operator-%02d-of-the-long-line" % n, "secret-of-more-than-sixteen", True) for n in range(27)]
        self.peer.remote_users = RemoteUsers(long_names, count=5, claim=200, terminated=False)
        self.start_pendant()

        before = {w["hwnd"] for w in WINE.windows()}
        self.choose(START)
        self.assertTrue(self.wait_for(lambda: self.file_values("username_")), "the users were not written")
        self.assertEqual([v for _, v in self.file_values("username_")], [u[0][:16] for u in long_names[:5]])
        passwords = self.file_values("password_")
        self.assertEqual(len(passwords), 5)
        self.assertTrue(all(v == password_hex(long_names[0][1][:16]) for _, v in passwords),
                        "a password is not the field's first 16 bytes")
        self.assertEqual(self.peer.remote_users.page_starts, [0])

        # NO: nothing starts and the users leave the file.
        self.answer_confirmation(NO, before)
        self.assertTrue(self.wait_for(lambda: not self.file_values("username_")), "the users stayed in the file")
        self.assertEqual(self.server_lines("server-command-line "), [])
        self.assertEqual(self.peer.remote_users.states(), [])
        self.assertIsNone(self.proc.poll())

    def test_the_files_other_lines_stay_byte_for_byte(self):
        self.peer.remote_users = RemoteUsers([("first", "abc", True), ("second", "", False)])
        own = (b"; the site's own settings\r\n[serverapp]\r\njpeg_quality=2\r\nRefreshTime=2000\r\n"
               b"[loginuser]\r\n; users from the controller\r\nusername_001=stale\r\n\r\n"
               b"[site]\r\nbanner=" + b"L" * 1500 + b"\r\nlast=1\r\n")
        os.makedirs(os.path.dirname(self.server_settings), exist_ok=True)
        with open(self.server_settings, "wb") as f:
            f.write(own)
        self.start_pendant()
        # The stale user (left by a pendant that ended without clearing) is gone once the pendant runs.
        self.assertEqual(self.file_values("username_"), [], "the stale user stayed after the start")

        before = {w["hwnd"] for w in WINE.windows()}
        self.choose(START)
        self.assertTrue(self.wait_for(lambda: len(self.file_values("username_")) == 2), "the users were not written")
        self.assertEqual(self.file_values("username_"), [("username_001", "first"), ("username_002", "second")])
        self.assertTrue(self.file_values("password_")[0][1] == password_hex("abc"), "password_001 differs")
        self.assertEqual(self.other_lines(), own.replace(b"username_001=stale\r\n", b""))

        # NO: the users leave again and the rest is as it was (read until the rewrite has ended: a file read
        # while it is written is short).
        self.answer_confirmation(NO, before)
        expected = own.replace(b"username_001=stale\r\n", b"")

        def settings():
            with open(self.server_settings, "rb") as f:
                return f.read()
        self.wait_for(lambda: settings() == expected)
        self.assertEqual(settings(), expected)
        self.assertIsNone(self.proc.poll())


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]] + sys.argv[1:])
