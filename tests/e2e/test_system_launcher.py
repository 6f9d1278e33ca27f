"""The shipped programs together, from the launcher, on test hosts: the launcher (192.0.2.1/24) finds the
controller simulator at 192.0.2.2, checks it and starts the pendant with its command line; the pendant
comes up against the simulator, and closing it brings the launcher back with its information message.
Then the controller's restart into maintenance mode (the launcher finds it again and starts the pendant, or
gives up after 20 searches), and a controller that keeps disconnecting its pendant (the launcher gives up
after 20 tries)."""

import os
import re
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import launcher_pages  # noqa: E402
from testhosts import CONTROLLER, PENDANT, TestHosts  # noqa: E402
from winrun import Wine, wait_until, winpath  # noqa: E402

RUN_WINE = Wine.from_args()
FRAME_CLASS = "XqbVpxLauncherFrame"
IDC = {"agree": 2018, "connect": 1000, "special": 1005, "list": 2022, "select": 1013, "back": 1014}
IDOK = 1
MAIN_DIALOG = r"XQB .* : KTR5000"
CLOSE_QUESTION = "Confirmation of communication terminated"
NORMAL_END = r"Infomation Message \(0x00510001\)"
ACK = [4, 1, 0x55, 0]
RESULT = {"connect": [4, 0x20, 0, 0], "restart": [4, 0x20, 2, 0]}
REQUEST_BURST = 5  # requests of one discovery


class SystemLauncherTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.hosts = TestHosts(RUN_WINE)
        cls.wine = cls.hosts.wine
        cls.ctl = cls.hosts.simulator("--demo")
        cls.trace = os.path.join(cls.hosts.folder, "pendant.log")
        cls.launcher = cls.wine.start(cls.wine.bin("Vpx.exe"), env={"VPXMAIN_LINK_LOG": winpath(cls.trace)})
        agreement = cls.wine.wait_window("Safety Precautions", timeout=60)
        if agreement is None:
            cls.hosts.close()
            raise AssertionError("the safety agreement did not appear")
        cls.wine.probe("command", agreement["hwnd"], IDC["agree"])
        cls.frame = wait_until(lambda: next((w for w in cls.wine.windows()
                                             if w["class"] == FRAME_CLASS and w["visible"]), None), 20)

    @classmethod
    def tearDownClass(cls):
        cls.hosts.close()

    def setUp(self):
        self.assertIsNotNone(self.frame, "the launcher's frame did not appear")
        # A message an earlier case failed to answer would hold every page.
        for w in self.wine.windows():
            if w["visible"] and re.fullmatch(r"(Error|Infomation) Message \(0x[0-9a-f]{8}\)", w["text"]):
                self.wine.probe("command", w["hwnd"], IDOK)
        self.ctl.set(discovery="answer", model="KTR5000", connect_status=0, controller_status=0, restart_s=0,
                     reply_status=0)
        self.ctl.log()
        self.simulator_said = len(self.hosts.simulator_lines())

    # The launcher's pages.
    def page(self):
        return launcher_pages.page(self.wine, self.frame)

    def wait_page(self, shown, what, timeout=30):
        """The view and controls once shown(items) holds on the active page."""
        page = launcher_pages.wait_page(self.wine, self.frame, shown, timeout)
        self.assertIsNotNone(page, what)
        return page

    def press(self, button, shown, what, timeout=30):
        """Presses a button of the active page; the next page's view and controls once shown(items) holds."""
        view, _ = self.wait_page(lambda items: button in items and items[button]["visible"], "no button %d" % button)
        self.wine.probe("command", view["hwnd"], button)
        return self.wait_page(lambda items: self.page()[0]["hwnd"] != view["hwnd"] and shown(items), what, timeout)

    def choose_controller(self, start_button=IDC["connect"]):
        """From the start page (or the special page) to the controller page and its one row chosen."""
        view, items = self.press(start_button, lambda items: IDC["list"] in items, "the controller page did not come")
        rows = [r["texts"] for r in self.wine.probe("list-items", items[IDC["list"]]["hwnd"], 4)]
        self.assertEqual([r[:2] for r in rows], [["KTR5000", CONTROLLER]])
        self.wine.probe("click", items[IDC["list"]]["hwnd"], 20, 30)
        view, _ = self.wait_page(lambda items: items[IDC["select"]]["visible"], "the selected row offers no Connect")
        self.wine.probe("command", view["hwnd"], IDC["select"])

    # The pendant the launcher started.
    def pendant_command_line(self):
        """The command line of the VpxMain.exe running on the pendant host (the process that maps it), as
        the process list shows it: Wine puts the Windows command line there."""
        host = os.readlink(self.hosts.pendant.path)

        def find():
            for pid in filter(str.isdigit, os.listdir("/proc")):
                try:
                    if os.readlink("/proc/%s/ns/net" % pid) != host:
                        continue
                    with open("/proc/%s/maps" % pid) as f:
                        if "/bin/VpxMain.exe" not in f.read():
                            continue
                    with open("/proc/%s/cmdline" % pid, "rb") as f:
                        line = f.read().replace(b"\0", b" ").decode("utf-8", "replace").rstrip()
                except OSError:
                    continue
                return line[line.find(" /H"):] if " /H" in line else line
            return None
        line = wait_until(find, 30)
        self.assertIsNotNone(line, "no VpxMain.exe in the process list")
        return line

    def wait_pendant_ready(self):
        window = self.wine.wait_window(MAIN_DIALOG, timeout=60)
        self.assertIsNotNone(window, "the pendant's main dialog did not appear; windows %s; the simulator said %s"
                             % ([w["text"] for w in self.wine.windows() if w["visible"]],
                                self.hosts.simulator_lines()[self.simulator_said:][-12:]))
        self.assertTrue(wait_until(lambda: any("REQ_PENDANT_READY" in line
                                                   for line in self.hosts.simulator_lines()[self.simulator_said:]),
                                   60), "REQ_PENDANT_READY did not reach the simulator")
        self.assertTrue(wait_until(lambda: not self.wine.info(self.frame["hwnd"])["visible"], 10),
                        "the launcher stayed shown beside the pendant")
        return window

    def close_pendant(self, window):
        """Closes the pendant as the operator does (confirming the end of the communication when asked);
        the launcher shows itself with the normal end."""
        self.wine.probe("close", window["hwnd"])
        question = self.wine.wait_window("%s|%s" % (CLOSE_QUESTION, NORMAL_END), timeout=30)
        self.assertIsNotNone(question, "neither the close question nor the end message came")
        if question["text"] == CLOSE_QUESTION:
            self.wine.probe("command", question["hwnd"], IDOK)
        message = self.wine.wait_window(NORMAL_END, timeout=30)
        self.assertIsNotNone(message, "the launcher did not tell the normal end")
        self.assertTrue(self.wine.info(self.frame["hwnd"])["visible"], "the launcher did not come back")
        self.assertTrue(wait_until(lambda: self.wine.wait_window(MAIN_DIALOG, timeout=0) is None, 20),
                        "the pendant did not end")
        self.wine.probe("command", message["hwnd"], IDOK)
        self.wait_page(lambda items: IDC["connect"] in items and items[IDC["connect"]]["visible"],
                       "the launcher did not return to its start page")

    def test_a_the_launcher_starts_the_pendant_and_comes_back_when_it_closes(self):
        server = self.hosts.wineserver_pid(self.wine.prefix)
        self.assertIsNotNone(server, "no wineserver of the session")
        self.choose_controller()
        window = self.wait_pendant_ready()
        self.assertEqual(self.pendant_command_line(),
                         " /H %d /P 83 /D %s /S %s /R 0 /NKTR5000 /M 0 /L 2 /CT 1"
                         % (self.frame["hwnd"], CONTROLLER, PENDANT))
        # Every socket of the session, the launcher's check sockets among them, is the pendant host's.
        self.assertTrue(self.hosts.in_pendant_namespace(server), "the wineserver or a socket is outside")
        self.assertLessEqual({10010, 10011, 10016, 10017}, {port for _, port in self.hosts.udp_bound()})
        check = [d["bytes"] for d in self.ctl.log() if d["port"] == 10011]
        self.assertEqual(check[0][:2], [40, 0x10])
        self.assertIn(RESULT["connect"], check)
        self.close_pendant(window)

    def test_b_a_restart_into_maintenance_is_waited_for_then_the_pendant_starts(self):
        # Silent for 12.5 s after the restart: the launcher's first search after its 10 s pause finds
        # nothing, a later one the controller in maintenance mode.
        self.ctl.set(restart_s=12)
        self.press(IDC["special"], lambda items: IDC["connect"] in items, "the special page did not come")
        self.choose_controller()
        window = self.wait_pendant_ready()
        self.assertIn(" /M 1 ", self.pendant_command_line())
        log = self.ctl.log()
        check = [d for d in log if d["port"] == 10011]
        told = next(d["time"] for d in check if d["bytes"] == RESULT["restart"])
        self.assertEqual(check[0]["bytes"][36], 1, "the first request does not ask for maintenance mode")
        after = [d for d in check if d["time"] > told]
        again = next(d for d in after if d["bytes"][1] == 0x10)
        self.assertEqual(again["bytes"][36], 0, "the check after the restart is not in normal mode")
        self.assertIn(RESULT["connect"], [d["bytes"] for d in after])
        searches = [d["time"] for d in requests(log) if told < d["time"] < again["time"]]
        self.assertGreaterEqual(len(searches), 2 * REQUEST_BURST, "no search went unanswered during the restart")
        self.assertLessEqual(len(searches), 20 * REQUEST_BURST)
        self.assertGreaterEqual(searches[0] - told, 9.5, "the launcher searched before its 10 s pause")
        self.close_pendant(window)

    def test_c_a_controller_that_keeps_disconnecting_its_pendant_is_given_up_after_20_tries(self):
        self.ctl.set(reply_status=8)  # the programming pendant is being disconnected automatically
        self.choose_controller()
        log = []
        # The operator's search and check, then 20 tries again, each after a search of its own.
        self.assertTrue(wait_until(lambda: log.extend(self.ctl.log()) or (
            len(requests(log)) >= 21 * REQUEST_BURST and len(result_acks(log)) >= 21 * 3), 150, 0.5),
            "%d discovery requests, %d acknowledged results" % (len(requests(log)), len(result_acks(log))))
        # A controller that is connectable now would be connected by a 22nd try: it must never come. The
        # operator's own search shows the launcher idle on its start page.
        self.ctl.set(reply_status=0)
        self.press(IDC["connect"], lambda items: IDC["list"] in items, "the launcher did not take Connect")
        self.assertTrue(wait_until(lambda: log.extend(self.ctl.log()) or len(requests(log)) >= 22 * REQUEST_BURST,
                                   10))
        self.assertEqual(len(requests(log)), 22 * REQUEST_BURST)
        self.assertEqual(len(result_acks(log)), 21 * 3)
        self.assertNotIn(RESULT["connect"], [d["bytes"] for d in log], "a 22nd try connected")
        self.assertIn([4, 0x20, 1, 0], [d["bytes"] for d in log], "the tries did not abandon")
        times = [d["time"] for d in requests(log)]
        self.assertGreaterEqual(times[21 * REQUEST_BURST - 1] - times[0], 20 * 3 - 1, "the tries did not pause")
        self.press(IDC["back"], lambda items: IDC["connect"] in items, "not the start page again")

    def test_d_a_controller_that_does_not_come_back_from_its_restart_is_searched_20_times(self):
        # Last: the controller stays silent after this case.
        self.ctl.set(restart_s=600)
        self.press(IDC["special"], lambda items: IDC["connect"] in items, "the special page did not come")
        self.choose_controller()
        message = self.wine.wait_window(r"Error Message \(0x00210001\)", timeout=150)
        self.assertIsNotNone(message, "the launcher did not tell that the controller did not come back")
        log = self.ctl.log()
        told = next(d["time"] for d in log if d["port"] == 10011 and d["bytes"] == RESULT["restart"])
        self.assertEqual(len([d for d in requests(log) if d["time"] > told]), 20 * REQUEST_BURST)
        self.wine.probe("command", message["hwnd"], IDOK)
        self.wait_page(lambda items: IDC["connect"] in items, "not the start page again")


def result_acks(log):
    """The launcher's acknowledgements of the controller's answers to its connection results."""
    return [d for d in log if d["port"] == 10011 and d["bytes"] == [4, 0x20, 0x55, 0]]


def requests(log):
    """The discovery requests the controller received."""
    return [d for d in log if d["port"] == 10017 and d["bytes"] != ACK]


if __name__ == "__main__":
    unittest.main(verbosity=2)
