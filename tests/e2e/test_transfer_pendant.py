"""The file-transfer server inside the main program: the simulator's client works on
Documents\\XQB\\PC-HDD, cannot reach past it, and an open connection keeps the main dialog from closing
with the warning of a transfer in progress."""

import os
import shutil
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from pendant_case import WINE, PendantCase  # noqa: E402
from simulator.filetransfer import FileTransferClient, TransferError  # noqa: E402
from winrun import wait_until  # noqa: E402

WARNING = "Confirmation of quitting"
END_LINK = "Confirmation of communication terminated"


class TransferInPendantTest(PendantCase):
    NAME = "FT"
    WORK_PREFIX = "e2e-transfer-"

    def setUp(self):
        super().setUp()
        self.user = os.path.join(WINE.documents(), "XQB")
        shutil.rmtree(self.user, ignore_errors=True)
        self.root = os.path.join(self.user, "PC-HDD")
        # The transfer server runs without the link: no bring-up.
        self.launch()
        self.ft = FileTransferClient().start()

    def tearDown(self):
        self.ft.stop()
        super().tearDown()

    def close_pendant(self):
        """Closes the main dialog as the operator does, confirming the end when the pendant asks."""
        WINE.probe("close", self.window["hwnd"])
        asked = wait_until(lambda: self.proc.poll() is not None or WINE.wait_window(END_LINK, timeout=0), 20)
        self.assertTrue(asked, "the program neither ended nor asked")
        if isinstance(asked, dict):
            WINE.probe("command", asked["hwnd"], 1)  # OK
        self.assertIsNotNone(WINE.wait_exit(self.proc, 20), "the program did not end")

    def refused_close(self):
        """Asks the main dialog to close; the warning of the transfer in progress appears and is answered."""
        WINE.probe("close", self.window["hwnd"])
        box = WINE.wait_window(WARNING, timeout=10)
        self.assertIsNotNone(box, "no warning of the transfer in progress")
        WINE.probe("command", box["hwnd"], 1)  # OK
        gone = WINE.run(WINE.tool("support/window-probe/WindowProbe.exe"), "wait-gone", WARNING, 5000)
        self.assertEqual(gone.returncode, 0, "the warning did not go")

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
        self.refused_close()
        # A second close, posted to the same thread after the first: its warning shows that the dialog
        # handled the first one to its end and stayed.
        self.refused_close()
        self.assertIsNone(self.proc.poll(), "the dialog closed during a transfer")
        self.assertTrue(any(w["hwnd"] == self.window["hwnd"] for w in WINE.windows()))

        self.ft.close()
        self.close_pendant()


if __name__ == "__main__":
    unittest.main(verbosity=2)
