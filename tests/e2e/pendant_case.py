"""One pendant against the controller simulator and the request peer: the start-up and clean-up that
the scenarios share. Each scenario runs in a Wine session of its own (scripts/wine-session run), so the
pendant it starts is the only one and its settings and profile start from the run's prefix.

A scenario class sets NAME (the main dialog's title suffix), WORK_PREFIX and PARAMS. It starts the shipped program
with start_pendant() (or launch() for a start without the link), sends with send() and waits with
wait_for() and the wait_ helpers: for a condition, never for a time."""

import json
import os
import shutil
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from codes import MAIN_PROGRAM_MUTEX  # noqa: E402
from linklog import LinkLog  # noqa: E402
from simulator import Controller, screen, wire  # noqa: E402
from simulator.request import RequestPeer  # noqa: E402
from winrun import Wine, wait_until, winpath  # noqa: E402

WINE = Wine.from_args()
# The link's key slot and the period of its key packet while nothing changes (kKeySlotUs, kKeyPacketPeriodUs).
KEY_SLOT_MS, KEY_PACKET_PERIOD_MS = 20, 80

def log_lines(path, prefix):
    """The lines of a stand-in's log that start with prefix (none while the log does not exist)."""
    if not os.path.exists(path):
        return []
    with open(path, encoding="utf-8", errors="replace") as f:
        return [line.rstrip("\n") for line in f if line.startswith(prefix)]


def wait_log_lines(path, prefix, count, timeout=10):
    wait_until(lambda: len(log_lines(path, prefix)) >= count, timeout)
    return log_lines(path, prefix)


BM_CLICK = 0xF5
ERROR_OK_ID = 1037  # the error dialog's OK button


def session_programs(prefix):
    """The command lines of the Wine processes of this session (its prefix), for a failure's message."""
    found = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open("/proc/%s/environ" % pid, "rb") as f:
                if ("WINEPREFIX=%s" % prefix).encode() not in f.read().split(b"\0"):
                    continue
            with open("/proc/%s/cmdline" % pid, "rb") as f:
                found.append("%s %s" % (pid, f.read().replace(b"\0", b" ").decode("utf-8", "replace").strip()[:100]))
        except OSError:
            continue
    return found


class PendantCase(unittest.TestCase):
    NAME = "PENDANT"
    WORK_PREFIX = "e2e-"
    CLEAR_PROFILE = True  # start without the per-user profile folder
    SETTINGS = False  # start each test without the settings file VpxMain.ini (the scenario writes it)
    # The controller parameters the request peer answers: 147/139 = 1 enables the launcher bar's program menu.
    PARAMS = {(147, 139): 1}

    def setUp(self):
        self.work = tempfile.mkdtemp(dir=WINE.build, prefix=self.WORK_PREFIX)
        if self.CLEAR_PROFILE:
            shutil.rmtree(os.path.join(WINE.appdata(), "XQB"), ignore_errors=True)
        self.settings = os.path.join(WINE.documents(), "XQB", "DiskOnChip", "PP_Sys", "VpxMain.ini")
        if self.SETTINGS and os.path.exists(self.settings):
            os.remove(self.settings)
        self.log = LinkLog(os.path.join(self.work, "link.log"))
        self.start_peers()

    def tearDown(self):
        WINE.stop_all()
        self.peer.stop()
        self.ctl.stop()
        shutil.rmtree(self.work, ignore_errors=True)

    def start_peers(self):
        self.ctl = Controller().start()
        self.ctl.command.resend_interval = 0.05
        self.peer = RequestPeer().start()
        self.peer.params.update(self.PARAMS)

    def restart_peers(self):
        WINE.stop_all()
        self.ctl.stop()
        self.peer.stop()
        self.start_peers()

    def launch(self, *args, env=None, exe=None, link=True, timeout=60):
        """Starts exe (the shipped VpxMain.exe unless given) with its test log and, when link is true, the
        test addresses and the name; waits for its main dialog (self.window) and returns the process."""
        # Wine's error messages on: a program that Wine fails to start says why in its output.
        environment = {"VPXMAIN_LINK_LOG": winpath(self.log.path), "WINEDEBUG": "-all,err+all"}
        environment.update(env or {})
        if link:
            args = ("/D", "127.0.0.2", "/S", "127.0.0.1", "/M", "1", "/N" + self.NAME) + args
        # What Wine says about the program (a display driver it could not load, say) is kept for a failure.
        output = open(os.path.join(self.work, "pendant.out"), "ab")
        self.addCleanup(output.close)
        self.wait_lock_gone()
        self.proc = WINE.start(exe or WINE.bin("VpxMain.exe"), *args, env=environment, stdout=output)
        if link:
            wait_until(lambda: self.ctl.keys.count() > 0 or self.proc.poll() is not None, timeout)
            if self.proc.poll() is not None and self.ctl.keys.count() == 0:
                # Never started again: a start that ends at once is a fault of the program (a crash at
                # start-up, say) or of Wine, and a second start would hide it.
                self.fail("the pendant ended before its link came up, exit code %s; its output: %s; the "
                          "session's programs: %s" % (self.proc.returncode, self.output_tail(output),
                                                      session_programs(WINE.prefix)))
        keyed = None
        if link:
            # The link first: window probes started while the program starts (each a Wine process) have
            # kept a loaded machine's start from finishing within the time-out.
            keyed = self.ctl.keys.wait(lambda p: True, timeout=timeout) is not None
        self.window = WINE.wait_window(r".*" + self.NAME, timeout=timeout)
        if self.window is None:
            # What the program showed instead (a box in front of its dialog, or nothing) says why.
            listing = WINE.run(WINE.tool("support/window-probe/WindowProbe.exe"), "list")
            windows = [json.loads(line) for line in listing.stdout.splitlines() if line.strip()]
            shown = ["%s (%s%s)" % (w["text"], w["class"], "" if w["visible"] else ", hidden") for w in windows]
            self.fail("the main dialog did not appear (exit code %s, key packets %s); window list (probe exit %s %s): "
                      "%s; the pendant's last trace lines: %s; its output: %s; the session's programs: %s"
                      % (self.proc.poll(), keyed, listing.returncode, listing.stderr.strip()[-300:], shown,
                         self.log.tail(8), self.output_tail(output), session_programs(WINE.prefix)))
        return self.proc

    @staticmethod
    def output_tail(output):
        """The end of what Wine and the program wrote to the open file output."""
        output.flush()
        with open(output.name, "rb") as said:
            return said.read().decode("utf-8", "replace").strip()[-600:]

    @staticmethod
    def wait_lock_gone():
        """Returns once no pendant holds the single-instance lock, so that a start never meets the lock of a
        pendant before it (one that a test left, or that Wine has not ended yet): a pendant refused for the
        lock ends at once with exit code 0, and an early end can then only be a fault."""
        gone = WINE.run(WINE.tool("support/window-probe/WindowProbe.exe"), "wait-mutex-gone", MAIN_PROGRAM_MUTEX,
                        "30000", timeout=60)
        if gone.returncode != 0:
            raise AssertionError("a pendant still holds its single-instance lock (probe exit %s); the session's "
                                 "programs: %s" % (gone.returncode, session_programs(WINE.prefix)))

    def start_pendant(self, start_screen=False, extra=(), env=None, exe=None, language=1):
        """Starts the program (launch), waits for its first key packet and brings the link up with the
        controller's language number (1 English, 0 Japanese); start_screen also sends the start-up screen."""
        self.launch(*extra, env=env, exe=exe)
        self.assertIsNotNone(self.ctl.keys.wait(lambda p: True, timeout=30), "no key packet")
        self.ctl.bring_up(language=language, watch_ms=3000)
        if start_screen:
            self.assertTrue(screen.start_up(self.ctl.command))
        self.settle()

    def settle(self, timeout=10, running=0):
        """Returns once the pendant has handled every command sent so far: a live check answered after them
        shows that the link passed them on, and the layout window's trace that it has handled each but
        `running` (commands whose handler runs a dialog of its own, which returns only when it closes)."""
        live = self.ctl.command.ask(wire.msg(wire.LIVE3, b"\x5a\x01\x02\x03"), wire.LIVE3, timeout=timeout)
        self.assertIsNotNone(live, "the pendant did not answer a live check")
        self.assertTrue(wait_until(lambda: self.log.unhandled() <= running, timeout, 0.05),
                        "the pendant did not handle the commands sent")

    def send(self, *messages):
        """Sends each message in a packet of its own and waits until the pendant has handled them."""
        for m in messages:
            self.assertTrue(self.ctl.command.send(m))
        self.settle()

    def requests(self, code):
        """The requests of one code that reached the peer, each once however often it was resent."""
        seen, out = set(), []
        for r in self.peer.received(code):
            if r.sequence not in seen:
                seen.add(r.sequence)
                out.append(r)
        return out

    @staticmethod
    def wait_for(condition, timeout=10):
        """The first true answer of condition; its last answer after timeout seconds."""
        return wait_until(condition, timeout, 0.2)

    def wait_requests(self, code, count, timeout=10):
        wait_until(lambda: len(self.requests(code)) >= count, timeout)
        return self.requests(code)

    def drain(self, hops=4):
        """Returns once the user-interface thread has handled what the window probe posted to it so far, and
        what that posted in turn up to `hops` deep (an entry's answer travels from the entry to its pane, the
        frame, the general area and the layout window, one post each): a command that changes nothing (a
        text-display repaint while none is open), sent hops + 1 times, each once the one before was handled,
        so that each stands behind what the handling before it posted. For showing that an input did nothing."""
        for _ in range(hops + 1):
            self.send(screen.text_update())

    def keypad(self):
        """The shown numeric keypad, a window on the pendant's screen, or None."""
        return next((c for c in WINE.children(self.window["hwnd"]) if c["text"] == "Numeric Keypad" and c["visible"]),
                    None)

    def error_dialog(self):
        """The shown error dialog of the controller, a window of the layout window with its OK button, or None."""
        layout = next((c for c in WINE.children(self.window["hwnd"]) if c["id"] == 2), None)
        below = WINE.children(layout["hwnd"]) if layout else []
        return next((w for w in below if w["parent"] == layout["hwnd"] and w["visible"] and w["class"] == "#32770"
                     and any(c["parent"] == w["hwnd"] and c["id"] == ERROR_OK_ID for c in below)), None)

    def keyboard_dialog(self):
        """The software keyboard's dialog: a window of the pendant's own that holds the keyboard window."""
        for w in WINE.windows():
            if w["visible"] and w["pid"] == self.window["pid"] and w["hwnd"] != self.window["hwnd"] and any(
                    c["class"] == "CKBDLG WndClass" for c in WINE.children(w["hwnd"])):
                return w
        return None

    def assert_answers(self, hwnd, what, timeout=10):
        """That the window answers (the window probe's mark): a hung thread keeps its windows' titles, so a
        listing alone does not show that a program still runs. Waited for, as a loaded machine can keep a
        running thread from answering within the probe's second."""
        self.assertTrue(wait_until(lambda: (WINE.info(hwnd) or {}).get("answered"), timeout, 0.2),
                        "%s does not answer" % what)

    def visible(self, cls, parent=None):
        """The visible descendants of parent (the main dialog unless given) of one window class."""
        hwnd = parent if parent is not None else self.window["hwnd"]
        return [c for c in WINE.children(hwnd) if c["class"].lower() == cls.lower() and c["visible"]]

    # The key sheet: its client area (380 by 523) shows a picture of 570 by 785 pixels; the centre of '1'.
    SHEET_CLIENT, SHEET_PICTURE, SHEET_KEY_ONE = (380, 523), (570, 785), (219, 669)

    def is_key_sheet(self, w):
        """Whether the top-level window w is the key sheet, which stands beside the screen all along."""
        width, height = self.SHEET_CLIENT
        return w["owner"] == self.window["hwnd"] and w["client"][2] - w["client"][0] == width \
            and w["client"][3] - w["client"][1] == height

    def key_sheet(self, timeout=10):
        """The key sheet, which the main dialog shows beside the screen from its start; returns its window."""
        sheet = wait_until(lambda: next((w for w in WINE.windows() if w["visible"] and self.is_key_sheet(w)), None),
                           timeout, 0.1)
        self.assertIsNotNone(sheet, "the key sheet did not appear")
        return sheet

    def hold_sheet_key(self, sheet, down=True, picture_point=None):
        """Presses (down) or releases a key of the key sheet with the mouse, '1' unless given; the key
        stays held in the key packet from the press to the release."""
        x, y = (p * c // s for p, c, s in zip(picture_point or self.SHEET_KEY_ONE, self.SHEET_CLIENT,
                                               self.SHEET_PICTURE))
        WINE.probe("post", sheet["hwnd"], 0x201 if down else 0x202, 1 if down else 0, (x & 0xFFFF) | (y << 16))

    def timed_press(self, carries, press, ms, what):
        """A press that the pendant holds for `ms` on its own clock (counted in 20 ms key slots), made by
        press(); carries(packet) tells a packet that shows it. Returns the receive times of the first packet
        that carries it and of the first after it that does not. However late the link's thread runs, the
        release never leaves before its time, and while the press lasts its bytes do not change: each packet
        after the first is the periodic one, 80 ms after the one before. How long it lasted on the wire is
        printed; a loaded machine may stretch it, or show fewer packets."""
        after, asked = self.ctl.keys.count(), time.time()
        press()
        down = self.ctl.keys.wait(carries, timeout=15, after=after)
        self.assertIsNotNone(down, "%s never reached the key packet" % what)
        index = self.ctl.keys.packets().index(down)
        up = self.ctl.keys.wait(lambda p: not carries(p), timeout=15, after=index)
        self.assertIsNotNone(up, "%s was never released" % what)
        carried = self.ctl.keys.packets().index(up) - index
        held_ms = -(-ms // KEY_SLOT_MS) * KEY_SLOT_MS
        most = -(-held_ms // KEY_PACKET_PERIOD_MS)
        print("%s of %d ms: %.1f ms on the wire, %d key packets carried it (at most %d)"
              % (what, ms, (up.when - down.when) * 1000, carried, most))
        # The receive times are the kernel's clock, the pulse's the pendant's: they may part by microseconds.
        self.assertGreaterEqual(up.when - asked, held_ms / 1000 - 0.001, "%s was released before its time" % what)
        self.assertLessEqual(carried, most, "%s was held longer than its time" % what)
        return down.when, up.when

    @staticmethod
    def controls(dialog):
        """The dialog's controls by id."""
        return {c["id"]: c for c in WINE.children(dialog["hwnd"])}

    def new_dialog(self, control, before):
        """A top-level window of the pendant, not there before, that holds the control."""
        def found():
            return next((w for w in WINE.windows() if w["hwnd"] not in before and w["visible"]
                         and any(c["id"] == control for c in WINE.children(w["hwnd"]))), None)
        dialog = self.wait_for(found)
        self.assertIsNotNone(dialog, "no dialog with control %d" % control)
        return dialog

    def click(self, dialog, *ids):
        """Clicks the dialog's buttons of these ids, in turn."""
        children = self.controls(dialog)
        for control in ids:
            self.assertIn(control, children)
            WINE.probe("send", children[control]["hwnd"], BM_CLICK, 0, 0)

    def choose_menu_item(self, top, row, rows, timeout=30):
        """Chooses a main-menu item as the operator does: a click on the top item's button in the column
        (turning the column's pages until it shows), then one on row `row` of the sub-menu that opens, a
        single column of `rows` items. The sub-menu's items have no windows: the row is found from its
        height, so the click holds for every button size."""
        def find(text):
            return [c for c in WINE.children(self.window["hwnd"]) if c["text"] == text and c["visible"]]

        def buttons():
            everything = WINE.children(self.window["hwnd"])
            column = [c["hwnd"] for c in everything if c["text"] == "MainMenu" and c["visible"]]
            return {c["id"]: c for c in everything if column and c["parent"] == column[0]}

        def shown(found):
            return {i for i, c in found.items() if c["visible"]}

        found = wait_until(buttons, timeout, 0.05)
        for _ in range(8):
            if found.get(top, {}).get("visible") or not found.get(2002, {}).get("visible"):
                break
            page = shown(found)
            WINE.probe("click", found[2002]["hwnd"], 5, 5)  # the column's next page

            def turned():
                now = buttons()
                return now if shown(now) != page else None
            found = wait_until(turned, timeout, 0.05)
            self.assertIsNotNone(found, "the main menu's column did not turn its page")
        button = found.get(top)
        self.assertTrue(button and button["visible"], "main-menu item %d is not in the column" % top)
        WINE.probe("click", button["hwnd"], 20, 20)
        opened = wait_until(lambda: find("MainMenu SubMenu"), timeout, 0.05)
        self.assertTrue(opened, "main-menu item %d opened no sub-menu; the pendant's last trace lines: %s"
                        % (top, self.log.tail(12)))
        left, upper, right, lower = opened[0]["rect"]
        WINE.probe("click", opened[0]["hwnd"], (right - left) * 2 // 3,
                   (lower - upper) * (2 * row + 1) // (2 * rows))
        return opened[0]


class StandInCase(PendantCase):
    """A pendant started from a copy of the program folder in which the hosted stand-in stands in for the
    programs it starts: STAND_INS lists (folder below the program folder, file name). The stand-ins log to
    peer.log in the work folder."""
    STAND_INS = ()
    START_SCREEN = True

    def setUp(self):
        super().setUp()
        self.program = os.path.join(self.work, "program")
        shutil.copytree(os.path.join(WINE.build, "bin"), self.program)
        peer = WINE.tool("support/hosted-peer/HostedPeer.exe")
        for folder, name in self.STAND_INS:
            target = os.path.join(self.program, folder)
            os.makedirs(target, exist_ok=True)
            shutil.copy(peer, os.path.join(target, name))
        self.peer_log = os.path.join(self.work, "peer.log")

    # The program menu's first entry: a user program (the stand-in as "User\\UserPeer.exe"), drawn as program
    # 128 with key byte 1.
    USER_PEER_MENU = (b"[APPLICATION_INFO]\r\nAPP_NUM = 1\r\n[APPLICATION_INFO1]\r\nAPP_TYPE = APP_TYPE_EMBEDDED\r\n"
                      b"APP_PATH = User\\UserPeer.exe\r\nSUBMENU_NAME_ENGLISH = User\r\n")

    # The software keyboard dialog's result field.
    KEYBOARD_RESULT_FIELD = 2118

    def keyboard_field(self):
        """The result field of the visible software keyboard, or None."""
        for w in WINE.windows():
            if w["visible"]:
                children = WINE.children(w["hwnd"])
                if any(c["class"] == "CKBDLG WndClass" for c in children):
                    return next(c for c in children if c["id"] == self.KEYBOARD_RESULT_FIELD)
        return None

    def install_user_peer(self):
        """The stand-in as the user program of the program menu's first entry (USER_PEER_MENU)."""
        user = os.path.join(self.program, "DiskOnChip", "User")
        os.makedirs(user, exist_ok=True)
        shutil.copy(WINE.tool("support/hosted-peer/HostedPeer.exe"), os.path.join(user, "UserPeer.exe"))
        menu = os.path.join(self.program, "DiskOnChip", "PP_APP")
        os.makedirs(menu, exist_ok=True)
        with open(os.path.join(menu, "PP_MENU.ini"), "wb") as f:
            f.write(self.USER_PEER_MENU)

    def start_pendant(self, env=None):
        environment = {"VPX_PEER_LOG": winpath(self.peer_log)}
        environment.update(env or {})
        super().start_pendant(start_screen=self.START_SCREEN, env=environment,
                              exe=os.path.join(self.program, "VpxMain.exe"))

    def lines(self, prefix):
        return log_lines(self.peer_log, prefix)

    def wait_lines(self, prefix, count, timeout=10):
        return wait_log_lines(self.peer_log, prefix, count, timeout)
