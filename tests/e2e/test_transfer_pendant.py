"""The file-transfer server inside the main program: the simulator's client works on
Documents\\XQB\\PC-HDD, cannot reach past it, and an open connection keeps the main dialog from closing
with the warning of a transfer in progress."""

import os
import shutil
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from winrun import Wine  # noqa: E402
from simulator.filetransfer import FileTransferClient, TransferError  # noqa: E402

WINE = Wine.from_args()
ARGS = ("/D", "127.0.0.2", "/S", "127.0.0.1", "/M1", "/NFT")
TITLE = r"XQB .* : FT"
WARNING = "Confirmation of quitting"


class TransferInPendantTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # The first program of a session that needs the desktop starts it, and the desktop process
        # keeps that program's output pipes open: let one with no pipes win that race, so that no
        # captured probe waits for the desktop to end.
        warm = WINE.start(WINE.tool("support/window-probe/WindowProbe.exe"), "list")
        WINE.wait_exit(warm, 30)

    def setUp(self):
        self.user = os.path.join(WINE.documents(), "XQB")
        shutil.rmtree(self.user, ignore_errors=True)
        self.proc = WINE.start(WINE.bin("VpxMain.exe"), *ARGS)
        self.window = WINE.wait_window(TITLE, timeout=30)
        self.assertIsNotNone(self.window, "the main dialog did not appear")
        self.root = os.path.join(self.user, "PC-HDD")
        self.ft = FileTransferClient().start()

    def tearDown(self):
        self.ft.stop()
        WINE.stop_all()

    def close_pendant(self):
        WINE.probe("close", self.window["hwnd"])
        self.assertIsNotNone(WINE.wait_exit(self.proc, 20), "the program did not end")

    def test_files_in_the_transfer_folder_and_nowhere_else(self):
        data = bytes(range(256)) * 40
        self.ft.write("JOB1.JBI", data)
        with open(os.path.join(self.root, "JOB1.JBI"), "rb") as f:
            self.assertEqual(f.read(), data)
        self.assertEqual(self.ft.list_files(), ["JOB1.JBI"])
        self.assertEqual(self.ft.read("JOB1.JBI"), data)
        with self.assertRaises(TransferError) as refused:
            self.ft.write("..\\ESCAPE.JBI", b"x")
        self.assertEqual(refused.exception.number, 11)
        self.assertFalse(os.path.exists(os.path.join(self.user, "ESCAPE.JBI")))
        self.close_pendant()

    def test_an_open_connection_keeps_the_dialog_open(self):
        self.ft.open()
        WINE.probe("close", self.window["hwnd"])
        box = WINE.wait_window(WARNING, timeout=10)
        self.assertIsNotNone(box, "no warning of the transfer in progress")
        self.assertIsNone(self.proc.poll())
        WINE.probe("command", box["hwnd"], 1)  # OK
        gone = WINE.run(WINE.tool("support/window-probe/WindowProbe.exe"), "wait-gone", WARNING, 5000)
        self.assertEqual(gone.returncode, 0)
        time.sleep(0.5)
        self.assertIsNone(self.proc.poll(), "the dialog closed during a transfer")
        self.assertTrue(any(w["hwnd"] == self.window["hwnd"] for w in WINE.windows()))

        self.ft.close()
        self.close_pendant()


if __name__ == "__main__":
    unittest.main(verbosity=2)
