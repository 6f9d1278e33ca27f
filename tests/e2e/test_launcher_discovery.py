"""The launcher on test hosts: the launcher in the pendant's namespace (192.0.2.1/24), the controller
simulator at 192.0.2.2 behind a veth pair, its answers to the launcher set per case. The discovery (what the
controller receives, the rows the launcher lists, what it tells when nothing fit), the whole way to a started
pendant (a stand-in of the main program that reports back), and both under streams of datagrams from the
controllers' host."""

import contextlib
import os
import shutil
import subprocess
import tempfile
import sys
import threading
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import launcher_pages  # noqa: E402
from codes import read_codes  # noqa: E402
from simulator.launcher import record  # noqa: E402
from testhosts import CONTROLLER, PENDANT, TestHosts  # noqa: E402
from winrun import Wine, wait_until, winpath  # noqa: E402

RUN_WINE = Wine.from_args()
FRAME_CLASS = "XqbVpxLauncherFrame"
IDC = {"agree": 2018, "connect": 1000, "list": 2022, "search": 1012, "select": 1013, "back": 1014}
IDOK = 1
WM_LAUNCHER_PAGE = 0x8000 + 2
PAGE_CONTROLLER = read_codes("Vpx/portable/LauncherPages.h", "PAGE_")["PAGE_CONTROLLER"]
REQUEST = [8, 1, ord("S"), 0] + [int(b) for b in PENDANT.split(".")]
ACK = [4, 1, 0x55, 0]
NO_CONTROLLER = "Error Message (0x00230003)"
PORT_TAKEN = "Error Message (0x00200002)"
STANDIN_ENDED = "Infomation Message (0x00510001)"
CONTROLLER_ROW = ["KTR5000", "192.0.2.2", "normal", "connectable"]
# A neighbour on the cell network, its address added to the controllers' host while it streams.
NEIGHBOUR = "192.0.2.3"
STREAM = os.path.join(os.path.dirname(os.path.abspath(__file__)), "udp_stream.py")
ANSWER = bytes([36, 1]) + record(CONTROLLER)
# Streams on the reply port once the controller has answered: a neighbour's datagrams of the wrong type, cut
# short and naming the controller, faster than the launcher reads them (they keep its queue from emptying
# only while the sender keeps pace, which a busy machine breaks); the controller's own answer again and
# again, which keeps the receiver busy at any load, each answer being acknowledged three times 20 ms apart.
DISCOVERY_STREAMS = (
    ("a neighbour's junk and forged answers", NEIGHBOUR,
     [(ANSWER[:1] + b"\x02" + ANSWER[2:]).hex(), "030101", ANSWER.hex()], 40000),
    ("the controller's answer again and again", CONTROLLER, [ANSWER.hex()], 50),
)
# A neighbour's garbage and its reply refusing the pendant (status 10), if it were taken for the controller's.
CHECK_STREAM = ["00", bytes([7, 0x10, 10, 0, 0, 0, 2]).hex()]
# Holds the launcher's reply port on the pendant's address, without SO_REUSEADDR, until stdin closes.
HOLD_PORT = ("import socket, sys; s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM); "
             "s.bind((sys.argv[1], 10016)); print('held', flush=True); sys.stdin.read()")


class DiscoveryTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.hosts = TestHosts(RUN_WINE)
        cls.wine = cls.hosts.wine
        cls.peer = cls.hosts.simulator()
        cls.launcher = None
        cls.frame = None

    @classmethod
    def tearDownClass(cls):
        cls.hosts.close()

    def open_launcher(self, exe=None, env=None):
        """The launcher's frame once agreed, started when none runs."""
        cls = type(self)
        if cls.launcher is not None and cls.launcher.poll() is None:
            return
        cls.launcher = self.wine.start(exe or self.wine.bin("Vpx.exe"), env=env)
        window = self.wine.wait_window("Safety Precautions", timeout=60)
        self.assertIsNotNone(window, "the safety agreement did not appear")
        self.wine.probe("command", window["hwnd"], IDC["agree"])
        cls.frame = wait_until(lambda: next((w for w in self.wine.windows()
                                             if w["class"] == FRAME_CLASS and w["visible"]), None), 20)
        self.assertIsNotNone(cls.frame, "the launcher's frame did not appear")

    def close_launcher(self):
        cls = type(self)
        if cls.frame is not None:
            self.wine.probe("close", cls.frame["hwnd"])
        if cls.launcher is not None and self.wine.wait_exit(cls.launcher, 20) is None:
            cls.launcher.kill()
            cls.launcher.wait()
        cls.launcher = cls.frame = None

    def page(self):
        return launcher_pages.page(self.wine, self.frame)

    def wait_page(self, shown, what, timeout=20):
        """The view and controls once shown(items) holds on the active page."""
        page = launcher_pages.wait_page(self.wine, self.frame, shown, timeout)
        self.assertIsNotNone(page, what)
        return page

    def discover(self, expect=lambda log: len(requests(log)) >= 5, stream=None, **settings):
        """Sets the controller, presses Connect on the start page and waits for the controller page or a
        message, then goes back to the start page; the rows listed (None when a message came), the
        message's title, the seconds it took, and the controller's log once expect(log) holds. A stream
        (the arguments of self.stream) starts once the controller has answered and lasts until the page or
        message has come."""
        self.open_launcher()
        self.peer.set(**settings)
        self.peer.log()
        view, items = self.page()
        self.assertIn(IDC["connect"], items, "not the start page")
        started = time.monotonic()
        self.wine.probe("command", view["hwnd"], IDC["connect"])
        log = []

        def outcome():
            message = self.wine.wait_window(r"Error Message \(0x[0-9a-f]{8}\)", timeout=0)
            if message:
                return message, None
            try:
                view, items = self.page()
            except StopIteration:
                return None
            return (None, (view, items)) if IDC["list"] in items else None
        with contextlib.ExitStack() as during:
            if stream:
                # The controller answers the request it logs first.
                self.assertTrue(wait_until(lambda: log.extend(self.peer.log()) or requests(log), 10), log)
                during.enter_context(self.stream(*stream))
            found = wait_until(outcome, 30)
            seconds = time.monotonic() - started
        self.assertIsNotNone(found, "neither the controller page nor a message came")
        message, page = found
        rows = None
        if message:
            self.wine.probe("command", message["hwnd"], IDOK)
        else:
            view, items = page
            rows = [r["texts"] for r in self.wine.probe("list-items", items[IDC["list"]]["hwnd"], 4)]
            self.wine.probe("command", view["hwnd"], IDC["back"])
        self.wait_page(lambda items: IDC["connect"] in items, "not the start page again")
        self.assertTrue(wait_until(lambda: log.extend(self.peer.log()) or expect(log), 10), log)
        return rows, message["text"] if message else None, seconds, log

    def test_a_controller_is_listed_once_and_every_answer_acknowledged(self):
        for mode, answers in (("answer", 1), ("twice", 2)):
            with self.subTest(mode):
                rows, message, _, log = self.discover(
                    lambda log: len(requests(log)) >= 5 and len(acks(log)) >= 3 * answers, discovery=mode)
                self.assertIsNone(message)
                self.assertEqual(rows, [["KTR5000", "192.0.2.2", "normal", "connectable"]])
                self.assertEqual([d["bytes"] for d in requests(log)], [REQUEST] * 5, "five requests to the broadcast")
                self.assertEqual(len(acks(log)), 3 * answers)
                self.assertTrue(all(d["from"] == PENDANT for d in log))

    def test_pages_posted_during_a_discovery_read_no_list_being_written(self):
        # Another process asks for the controller page again and again while the receive thread lists the
        # answers: the launcher shows no page until the discovery has ended (the list is being written, and
        # the start page's step is still running), then the controller page lists the controller once.
        self.open_launcher()
        self.peer.set(discovery="twice")
        self.peer.log()
        view, items = self.page()
        self.assertIn(IDC["connect"], items, "not the start page")
        log, stop = [], threading.Event()

        def post_pages():
            while not stop.is_set():
                self.wine.probe("post", self.frame["hwnd"], WM_LAUNCHER_PAGE, PAGE_CONTROLLER, 0)

        # Posted from the press on, which starts the discovery; its requests go out over a second and more.
        self.wine.probe("command", view["hwnd"], IDC["connect"])
        poster = threading.Thread(target=post_pages)
        poster.start()
        try:
            self.assertTrue(wait_until(lambda: log.extend(self.peer.log()) or len(acks(log)) >= 6, 30), log)
        finally:
            stop.set()
            poster.join()
        self.assertIsNone(self.launcher.poll(), "the launcher ended")
        def listed():
            try:  # a page posted late may be in the making
                return [r["texts"] for r in self.wine.probe("list-items", self.page()[1][IDC["list"]]["hwnd"], 4)]
            except (StopIteration, KeyError):
                return None

        page = self.wait_page(lambda items: IDC["list"] in items, "no controller page")
        self.assertTrue(wait_until(lambda: listed() == [["KTR5000", "192.0.2.2", "normal", "connectable"]], 20),
                        listed())
        self.wine.probe("command", page[0]["hwnd"], IDC["back"])
        self.wait_page(lambda items: IDC["connect"] in items, "not the start page again")

    def test_answers_that_do_not_fit_are_dropped(self):
        for mode in ("silent", "wrong-type", "forged", "short"):
            with self.subTest(mode):
                rows, message, seconds, log = self.discover(discovery=mode, short=11)
                self.assertIsNone(rows)
                self.assertEqual(message, NO_CONTROLLER)
                self.assertFalse(acks(log), "an answer was acknowledged")
                if mode == "silent":
                    # Told soon, well before the 13 s a reply port taken costs. Coarse: the figure holds the
                    # probe's own start and polls, seconds on a loaded machine.
                    self.assertLess(seconds, 10)

    def test_a_short_answer_lists_the_controller_with_the_rest_zero(self):
        rows, message, _, log = self.discover(lambda log: len(requests(log)) >= 5 and len(acks(log)) >= 3,
                                              discovery="short", short=12)
        self.assertIsNone(message)
        self.assertEqual(rows, [["", "192.0.2.2", "normal", "connectable"]])
        self.assertEqual(len(acks(log)), 3)

    def test_a_reply_port_taken_is_told_after_the_bind_attempts(self):
        # The launcher keeps its sockets until its next discovery: a fresh one meets the port taken.
        self.close_launcher()
        holder = subprocess.Popen(self.hosts.pendant.command("python3", "-c", HOLD_PORT, PENDANT),
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        try:
            self.assertEqual(holder.stdout.readline().strip(), "held")
            # No request can go out without the sockets: there is nothing to wait for.
            rows, message, seconds, log = self.discover(lambda log: True, discovery="answer")
        finally:
            holder.stdin.close()
            holder.wait()
            holder.stdout.close()
            self.close_launcher()
        self.assertEqual(message, PORT_TAKEN)
        self.assertGreater(seconds, 13)
        self.assertEqual(log, [], "a request went out without the sockets")

    def test_the_chosen_controller_is_checked_and_the_pendant_started_with_its_command_line(self):
        with self.launcher_with_standin() as log:
            self.peer.set(discovery="answer", reply_status=0, reply_flags=0, mode=2)
            self.peer.log()
            message = self.connect_chosen()
            self.assertEqual(message["text"], STANDIN_ENDED, "the end of the main program's run was not told")
            self.assertTrue(self.wine.info(self.frame["hwnd"])["visible"])
            with open(log) as f:
                lines = f.read().splitlines()
            self.assertEqual(lines[0], "command-line  /H %d /P 83 /D 192.0.2.2 /S 192.0.2.1 /R 0 /NKTR5000 /M 0 "
                                       "/L 2 /CT 1" % self.frame["hwnd"])
            check = [d["bytes"] for d in self.peer.log() if d["port"] == 10011]
            self.assertEqual(check[0][:2], [40, 0x10])
            self.assertEqual(bytes(check[0][12:20]), b"********")
            self.assertEqual(check.count([4, 0x11, 1, 0]), 3)
            self.assertIn([4, 0x20, 0, 0], check)
            self.assertEqual(check.count([4, 0x20, 0x55, 0]), 3)
            self.wine.probe("command", message["hwnd"], IDOK)

    def test_a_stream_on_the_reply_port_neither_holds_the_discovery_open_nor_hides_the_controller(self):
        # The stream lasts until the outcome has come: a discovery that every datagram kept open would not
        # end while it lasts.
        for name, source, payloads, rate in DISCOVERY_STREAMS:
            with self.subTest(name):
                rows, message, seconds, _ = self.discover(stream=(source, 10016, payloads, rate),
                                                          discovery="answer")
                print("%s: the discovery took %.2f s" % (name, seconds))
                self.assertIsNone(message)
                self.assertEqual(rows, [CONTROLLER_ROW])

    def test_a_stream_on_the_check_reply_port_leaves_the_check_to_the_controller(self):
        # The neighbour's datagrams come far faster than the check's tries (20 a second), yet slower than the
        # launcher reads them on a busy machine: read one a try, they used up every try before the
        # controller's reply, and the check failed in about a second.
        with self.launcher_with_standin():
            self.peer.set(discovery="answer", reply_status=0, reply_flags=0, mode=2)
            with self.stream(NEIGHBOUR, 10010, CHECK_STREAM, 500):
                message = self.connect_chosen()
            self.assertEqual(message["text"], STANDIN_ENDED)
            self.wine.probe("command", message["hwnd"], IDOK)

    @contextlib.contextmanager
    def launcher_with_standin(self):
        """A launcher of its own in a folder with the stand-in as the main program, which reports its
        window, ends with request 0x1004 and closes; the stand-in's log file."""
        self.close_launcher()
        with tempfile.TemporaryDirectory(dir=self.wine.build) as folder:
            # The launcher's folder: the program, its files, and the stand-in as the main program.
            for name in ("Vpx.exe", "Safety_Agreement_us.txt", "Safety_Agreement_jp.txt"):
                shutil.copy(self.wine.bin(name), folder)
            shutil.copytree(os.path.join(self.wine.bin("DiskOnChip")), os.path.join(folder, "DiskOnChip"))
            shutil.copy(self.wine.tool("support/program-standin/ProgramStandIn.exe"),
                        os.path.join(folder, "VpxMain.exe"))
            log, script = os.path.join(folder, "standin.log"), os.path.join(folder, "standin.txt")
            with open(script, "w") as f:
                f.write("send 0 window\nwait 500\nsend 2 request 4100 1\nsend 1 bytes 0\n")
            try:
                self.open_launcher(os.path.join(folder, "Vpx.exe"),
                                   env={"VPX_STANDIN_LOG": winpath(log), "VPX_STANDIN_SCRIPT": winpath(script)})
                yield log
            finally:
                self.close_launcher()

    def connect_chosen(self):
        """Discovers, chooses the listed controller and presses Connect; the message that tells how it
        ended (the stand-in's run, or an error)."""
        view, items = self.page()
        self.wine.probe("command", view["hwnd"], IDC["connect"])
        rows = self.wait_rows()
        self.assertEqual(rows, [CONTROLLER_ROW])
        view, items = self.page()
        self.wine.probe("click", items[IDC["list"]]["hwnd"], 20, 30)
        view, items = self.wait_page(lambda items: items[IDC["select"]]["visible"],
                                     "the selected row offers no Connect")
        self.wine.probe("command", view["hwnd"], IDC["select"])
        message = self.wine.wait_window(r"(Infomation|Error) Message \(0x[0-9a-f]{8}\)", timeout=30)
        self.assertIsNotNone(message, "the end of the check was not told")
        return message

    @contextlib.contextmanager
    def stream(self, source, port, payloads, rate):
        """A stream of the payloads (hex) from source, a test host's address, to the pendant's port."""
        added = source != CONTROLLER
        if added:
            self.hosts.controllers.run("ip", "addr", "add", "%s/24" % source, "dev", "vpx-ctrl")
        sender = subprocess.Popen(self.hosts.controllers.command("python3", STREAM, source, PENDANT, str(port),
                                                                 str(rate), *payloads),
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        try:
            self.assertEqual(sender.stdout.readline().strip(), "streaming")
            yield
        finally:
            sender.stdin.close()
            print("%s: %s datagrams to port %d" % (source, sender.stdout.read().strip(), port))
            sender.wait()
            sender.stdout.close()
            if added:
                self.hosts.controllers.run("ip", "addr", "del", "%s/24" % source, "dev", "vpx-ctrl")

    def wait_rows(self, timeout=20):
        view, items = self.wait_page(lambda items: IDC["list"] in items, "the controller page did not come", timeout)
        return [r["texts"] for r in self.wine.probe("list-items", items[IDC["list"]]["hwnd"], 4)]


def requests(log):
    """The discovery requests the controller received."""
    return [d for d in log if d["port"] == 10017 and d["bytes"] != ACK]


def acks(log):
    return [d for d in log if d["bytes"] == ACK]


if __name__ == "__main__":
    unittest.main(verbosity=2)
