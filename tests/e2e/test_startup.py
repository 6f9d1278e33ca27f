"""Start-up of the main program under Wine: one copy at a time, its folders, the debug console, and
where it takes the file-transfer library from."""

import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from winrun import Wine, wait_until, winpath  # noqa: E402

WINE = Wine.from_args()
ARGS = ("/D", "127.0.0.2", "/S", "127.0.0.1", "/M1", "/NSTARTUP")
# The title the main dialog's initialisation sets last: once it shows, the start-up (the file-transfer
# library's load among it) is done.
TITLE = r"XQB .* : STARTUP"


class StartupTest(unittest.TestCase):
    def setUp(self):
        self.settings = os.path.join(WINE.appdata(), "XQB")
        self.user = os.path.join(WINE.documents(), "XQB")
        for folder in (self.settings, self.user):
            shutil.rmtree(folder, ignore_errors=True)

    def tearDown(self):
        WINE.stop_all()

    def start_pendant(self, exe=None, env=None):
        proc = WINE.start(exe or WINE.bin("VpxMain.exe"), *ARGS, env=env)
        window = WINE.wait_window(TITLE, timeout=60)
        self.assertIsNotNone(window, "the main dialog did not appear")
        return proc, window

    def close_pendant(self, proc, window):
        WINE.probe("close", window["hwnd"])  # offline: no question
        self.assertIsNotNone(WINE.wait_exit(proc, 20), "the program did not end after WM_CLOSE")

    def test_one_copy_at_a_time_and_its_folders(self):
        first, window = self.start_pendant()
        self.assertTrue(os.path.isdir(os.path.join(self.user, "PC-HDD")))
        self.assertTrue(os.path.isdir(self.settings))

        second = WINE.start(WINE.bin("VpxMain.exe"), *ARGS)
        self.assertIsNotNone(WINE.wait_exit(second, 20), "the second copy kept running")
        matching = [w for w in WINE.windows() if w["text"].endswith("STARTUP")]
        self.assertEqual(len(matching), 1, "the second copy showed a window")
        self.assertIsNone(first.poll(), "the first copy was disturbed")
        self.close_pendant(first, window)

    def test_debug_console_opens_only_when_asked(self):
        proc, window = self.start_pendant()
        self.assertNotIn("Pendant DEBUG CONSOLE Open", WINE.console_text(window["pid"]))
        self.close_pendant(proc, window)

        os.makedirs(self.settings, exist_ok=True)
        with open(os.path.join(self.settings, "VpxMain.ini"), "w", newline="\r\n") as f:
            f.write("[Settings]\nDebugPrint=1\n")
        proc, window = self.start_pendant()
        opened = wait_until(lambda: "Pendant DEBUG CONSOLE Open" in WINE.console_text(window["pid"]), 10, 0.2)
        self.assertTrue(opened, "the debug console did not open")
        self.close_pendant(proc, window)

    def test_file_transfer_library_is_taken_from_the_program_folder_only(self):
        with tempfile.TemporaryDirectory(dir=WINE.build) as folder:
            exe = os.path.join(folder, "VpxMain.exe")
            shutil.copy(WINE.bin("VpxMain.exe"), exe)
            planted = WINE.tool("support/planted-dll/PlantedDll.dll")
            marker = os.path.join(folder, "loaded")
            env = {"VPX_TEST_LOAD_MARKER": winpath(marker)}

            # A copy in the user folder, which is the current directory, is never loaded.
            os.makedirs(self.user, exist_ok=True)
            shutil.copy(planted, os.path.join(self.user, "XQBCom.dll"))
            proc, window = self.start_pendant(exe, env)
            self.close_pendant(proc, window)
            self.assertFalse(os.path.exists(marker), "a library planted in the user folder was loaded")

            # The copy beside the program is.
            shutil.copy(planted, os.path.join(folder, "XQBCom.dll"))
            proc, window = self.start_pendant(exe, env)
            self.close_pendant(proc, window)
            self.assertTrue(os.path.exists(marker), "the library beside the program was not loaded")


if __name__ == "__main__":
    unittest.main(verbosity=2)
