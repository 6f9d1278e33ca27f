"""The remote-operation server started and stopped from the remote-maintenance entries of the test build,
against the controller simulator's login users: the test build is copied with the server stand-in (the
hosted peer as "Quorvanex.exe") into a program folder of the scenario's own. Start writes the users into
the server's settings file and starts the stand-in hidden; its window report starts the liveness probes and
the started state reaches the controller; stop ends it, empties the users and reports the stopped state. A
controller that miscounts its users gets no more users than it announced. A missing file gets the
default text; in an existing one every other line stays byte for byte, a 1500-character line included.
Passwords are compared, never shown: a failing check names the key only."""

import os
import shutil
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import pendant_case  # noqa: E402
from pendant_case import WINE, PendantCase  # noqa: E402
from simulator import screen  # noqa: E402
from simulator.remoteusers import RemoteUsers  # noqa: E402
from winrun import winpath  # noqa: E402

EXECUTE_MENU_ITEM = 0x8002  # the test-key window's "execute menu item": wparam top item, lparam sub-item
REMOTE_MAINTENANCE, START, STOP = 1004, 1010, 1012
BM_CLICK = 0xF5
YES, NO = 2109, 2110  # the confirmation's first and second buttons
SERVER = "Quorvanex.exe"
USER_KEYS = (b"username_", b"password_", b"operationright_")
DEFAULT_LINES = 52  # the server's default settings text, written when the file is missing


def password_hex(password):
    """The settings file's form: each byte's halves exchanged, two upper-case hex digits a byte."""
    return "".join("%02X" % (((b & 0x0F) << 4) | (b >> 4)) for b in password.encode("latin-1"))


class RemoteServerTest(PendantCase):
    NAME = "REMOTE"
    WORK_PREFIX = "e2e-remote-"

    def setUp(self):
        super().setUp()
        self.program = os.path.join(self.work, "program")
        shutil.copytree(os.path.join(WINE.build, "bin"), self.program)
        exe = os.path.join(self.program, "VpxMainFakeAreas.exe")
        shutil.copy(WINE.tool(pendant_case.TEST_BUILD), exe)
        server = os.path.join(self.program, "DiskOnChip", "Quorvanex")
        os.makedirs(server, exist_ok=True)
        shutil.copy(WINE.tool("support/hosted-peer/HostedPeer.exe"), os.path.join(server, SERVER))
        self.exe = exe
        self.server_log = os.path.join(self.work, "server.log")
        self.server_settings = os.path.join(WINE.documents(), "XQB", "DiskOnChip", "Quorvanex", "Settings.ini")
        self.kept = None
        if os.path.exists(self.server_settings):
            with open(self.server_settings, "rb") as f:
                self.kept = f.read()
            os.remove(self.server_settings)
        self.addCleanup(self.put_back_settings)

    def put_back_settings(self):
        if os.path.exists(self.server_settings):
            os.remove(self.server_settings)
        if self.kept is not None:
            with open(self.server_settings, "wb") as f:
                f.write(self.kept)

    def start_pendant(self):
        super().start_pendant(general_area=False, test_keys=True, env={"VPX_PEER_LOG": winpath(self.server_log)},
                              exe=self.exe)
        self.assertTrue(screen.start_up(self.ctl.command))

    def choose(self, sub_item):
        WINE.probe("post", self.keys["hwnd"], EXECUTE_MENU_ITEM, REMOTE_MAINTENANCE, sub_item)

    def answer_confirmation(self, button, before):
        """Waits for a new top-level window of the pendant holding both buttons and clicks one of them."""
        deadline = time.monotonic() + 15
        while time.monotonic() < deadline:
            for w in WINE.windows():
                if w["hwnd"] in before or not w["visible"]:
                    continue
                children = {c["id"]: c for c in WINE.children(w["hwnd"])}
                if YES in children and NO in children:
                    time.sleep(0.3)
                    WINE.probe("send", children[button]["hwnd"], BM_CLICK, 0, 0)
                    return
            time.sleep(0.1)
        self.fail("no confirmation")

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

    def server_lines(self, prefix):
        if not os.path.exists(self.server_log):
            return []
        with open(self.server_log, encoding="latin-1") as f:
            return [line.rstrip("\n")[len(prefix):] for line in f if line.startswith(prefix)]

    def wait_for(self, check, timeout=10):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if check():
                return True
            time.sleep(0.1)
        return check()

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
        # The stopped state goes out just before the file is rewritten.
        self.wait_for(lambda: not self.file_values("username_"))
        self.assertEqual([k for k, _ in self.file_values("username_") + self.file_values("password_")], [])
        with open(self.server_settings, "rb") as f:
            self.assertIn(b"[loginuser]", f.read())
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

        before = {w["hwnd"] for w in WINE.windows()}
        self.choose(START)
        self.assertTrue(self.wait_for(lambda: len(self.file_values("username_")) == 2), "the users were not written")
        self.assertEqual(self.file_values("username_"), [("username_001", "first"), ("username_002", "second")])
        self.assertTrue(self.file_values("password_")[0][1] == password_hex("abc"), "password_001 differs")
        self.assertEqual(self.other_lines(), own.replace(b"username_001=stale\r\n", b""))

        # NO: the users leave again and the rest is as it was.
        self.answer_confirmation(NO, before)
        self.assertTrue(self.wait_for(lambda: not self.file_values("username_")), "the users stayed in the file")
        with open(self.server_settings, "rb") as f:
            self.assertEqual(f.read(), own.replace(b"username_001=stale\r\n", b""))
        self.assertIsNone(self.proc.poll())


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
