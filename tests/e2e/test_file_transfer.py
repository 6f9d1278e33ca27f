"""The file-transfer server under Wine (the transfer host program, on a folder of its own) against the
simulator's file-transfer client: round trips, folders, listings, free space, repetitions, the
confinement to PC-HDD, the sender check, lost frames and the busy flag. (Its waits while other hosts flood
its port: test_transfer_flood.py.)"""

import hashlib
import os
import shutil
import socket
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from winrun import Wine, wait_until, winpath  # noqa: E402
from simulator.filetransfer import FileTransferClient, TransferError, encode  # noqa: E402

WINE = Wine.from_args()


class TransferHost:
    def __init__(self, folder, stop_file=None):
        """stop_file: the host orders the server's stop once this file exists (see TransferHost.cpp)."""
        self.folder = folder
        self.status = os.path.join(folder, "status.txt")
        stop = ("/X", winpath(stop_file)) if stop_file else ()
        self.proc = WINE.start(WINE.tool("support/transfer-host/TransferHost.exe"), "/D", "127.0.0.2",
                               "/S", "127.0.0.1", "/W", winpath(folder), "/F", winpath(self.status), *stop)
        if not self.wait(lambda s: s.startswith("ready"), 30):
            raise RuntimeError("the transfer host did not start")

    def state(self):
        try:
            with open(self.status) as f:
                return f.read().strip()
        except OSError:
            return ""

    def wait(self, predicate, timeout=5):
        return wait_until(lambda: predicate(self.state()), timeout, 0.02)

    def stop(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()


def content(path):
    with open(path, "rb") as f:
        return f.read()


def pattern(n, seed=0):
    out = bytearray()
    block = seed.to_bytes(4, "little")
    while len(out) < n:
        block = hashlib.sha256(block).digest()
        out += block
    return bytes(out[:n])


class FileTransferTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.top = tempfile.mkdtemp(prefix="transfer-", dir=WINE.build)
        cls.work = os.path.join(cls.top, "work")
        os.makedirs(cls.work)
        cls.root = os.path.join(cls.work, "PC-HDD")
        cls.host = TransferHost(cls.work)
        # One client for the whole run: the server keeps its sequence numbers across connections.
        cls.ft = FileTransferClient().start()

    @classmethod
    def tearDownClass(cls):
        cls.ft.stop()
        cls.host.stop()
        WINE.stop_all()
        shutil.rmtree(cls.top, ignore_errors=True)

    def setUp(self):
        self.ft.drop = 0.0
        self.ft.ack_copies = 1
        for name in os.listdir(self.root):
            path = os.path.join(self.root, name)
            shutil.rmtree(path) if os.path.isdir(path) else os.remove(path)
        for name in os.listdir(self.work):
            if name not in ("PC-HDD", "status.txt"):
                path = os.path.join(self.work, name)
                shutil.rmtree(path) if os.path.isdir(path) else os.remove(path)
        self.ft.change_folder("C:\\")

    def error_of(self, action, *args):
        try:
            action(*args)
        except TransferError as e:
            return e.number
        return 0

    def test_round_trips_are_byte_identical(self):
        for size in (0, 1, 282, 283, 3 * 1024 * 1024):
            name = "R%d.BIN" % size
            data = pattern(size, size)
            self.ft.write(name, data)
            self.assertEqual(content(os.path.join(self.root, name)), data, size)
            self.assertEqual(self.ft.size(name), size)
            self.assertEqual(self.ft.read(name), data, size)
        self.assertEqual(sorted(self.ft.list_files()), sorted("R%d.BIN" % s for s in (0, 1, 282, 283, 3145728)))

    def test_rename_delete_and_an_existing_name(self):
        self.ft.write("A.JBI", b"first")
        self.assertEqual(self.error_of(self.ft.write, "A.JBI", b"second"), 13)
        self.assertEqual(content(os.path.join(self.root, "A.JBI")), b"first")
        self.ft.rename("A.JBI", "B.JBI")
        self.assertEqual(self.ft.list_files(), ["B.JBI"])
        self.ft.delete("B.JBI")
        self.assertEqual(self.ft.list_files(), [])
        self.assertEqual(self.error_of(self.ft.delete, "B.JBI"), 11)
        self.assertEqual(self.error_of(self.ft.read, "B.JBI"), 11)

    def test_folders(self):
        self.ft.make_folder("JOB")
        self.ft.change_folder("JOB")
        self.assertEqual(self.ft.current_folder(), "0C:\\JOB")
        self.ft.write("\\SUB\\X.JBI", b"x")
        self.assertTrue(os.path.isfile(os.path.join(self.root, "JOB", "SUB", "X.JBI")))
        self.assertEqual(self.ft.list_folders(), ("JOB", True, ["SUB"]))
        self.ft.change_folder("[..]")
        self.assertEqual(self.ft.list_folders(), ("", False, ["JOB"]))
        self.assertEqual(self.ft.list_kinds(1), ["\\JOB\\SUB\\X.JBI"])
        self.assertEqual(self.error_of(self.ft.change_folder, "NOPE"), 11)
        self.assertEqual(self.ft.current_folder(), "0C:\\")
        self.ft.make_folder("EMPTY")
        self.ft.remove_folder("EMPTY")
        self.assertFalse(os.path.exists(os.path.join(self.root, "EMPTY")))

    def test_free_space(self):
        text = self.ft.free_space()
        self.assertRegex(text, r"^\d{7}[\dKMG]$")
        scale = {"K": 1000, "M": 10 ** 6, "G": 10 ** 9}.get(text[-1], 1)
        reported = int(text[:-1] if text[-1] in "KMG" else text) * scale
        # Wine takes the volume's free bytes from the blocks available to users; Windows counts them all.
        st = os.statvfs(self.root)
        actual = min((st.f_bfree * st.f_frsize, st.f_bavail * st.f_frsize), key=lambda v: abs(v - reported))
        self.assertLess(abs(reported - actual), max(actual * 0.05, scale * 2), (text, actual))

    def test_a_repeated_command_is_answered_but_not_carried_out_twice(self):
        target = os.path.join(self.root, "TWICE.JBI")
        with open(target, "wb") as f:
            f.write(b"1")
        ft = self.ft
        ft.open()
        sequence = ft.next_sequence()
        ft.request("DEL", ft.field("TWICE.JBI"), sequence=sequence)
        self.assertFalse(os.path.exists(target))
        with open(target, "wb") as f:
            f.write(b"2")
        ft.request("DEL", ft.field("TWICE.JBI"), sequence=sequence)  # as if the ACK was lost
        ft.close()
        self.assertTrue(os.path.exists(target))

    def test_escape_probes_are_refused(self):
        outside = os.path.join(self.work, "x")
        secret = os.path.join(self.work, "secret.txt")
        for path in (outside, secret):
            with open(path, "wb") as f:
                f.write(b"outside")
        os.makedirs(os.path.join(self.root, "a"))
        before = sorted(os.listdir(self.work))
        probes = ["..\\x", "a\\..\\..\\x", "C:\\x", "\\\\host\\share\\x", "/x", "a:x", "..\\secret.txt"]
        for probe in probes:
            with self.subTest(probe=probe):
                self.assertEqual(self.error_of(self.ft.write, probe, b"bad"), 11)
                self.assertEqual(self.error_of(self.ft.read, probe), 11)
                self.assertEqual(self.error_of(self.ft.size, probe), 11)
                self.assertEqual(self.error_of(self.ft.delete, probe), 11)
                self.assertEqual(self.error_of(self.ft.make_folder, probe), 11)
                self.assertEqual(self.error_of(self.ft.remove_folder, probe), 11)
                self.assertEqual(self.error_of(self.ft.rename, "a", probe), 11)
                self.assertEqual(self.error_of(self.ft.list_kinds, 3, probe), 11)
                self.assertEqual(self.error_of(self.ft.change_folder, probe), 11)
                self.assertEqual(self.ft.current_folder(), "0C:\\")
        self.assertEqual(sorted(os.listdir(self.work)), before)
        for path in (outside, secret):
            self.assertEqual(content(path), b"outside")
        self.assertTrue(os.path.isdir(os.path.join(self.root, "a")))

    def test_frames_from_another_host_are_ignored(self):
        target = os.path.join(self.root, "KEEP.JBI")
        with open(target, "wb") as f:
            f.write(b"keep")
        stranger = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        stranger.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        stranger.bind(("127.0.0.3", 10013))
        try:
            # The stranger takes the numbers the controller uses next: had the server taken its ENQ and
            # DEL, the file would be gone and the controller's next connection would meet repetitions.
            seq = self.ft.sequence
            for i, (letters, data) in enumerate((("ENQ", b""), ("DEL", self.ft.field("KEEP.JBI")))):
                stranger.sendto(encode(seq + 1 + i, letters, data), ("127.0.0.1", 10012))
            # The server reads its port in order: the controller's connection after them shows that both
            # were read, and that they left the sequence numbers and the file alone.
            self.assertEqual(self.ft.list_files(), ["KEEP.JBI"])
            stranger.setblocking(False)
            with self.assertRaises(BlockingIOError):
                stranger.recvfrom(512)
        finally:
            stranger.close()
        self.assertTrue(os.path.exists(target))

    def test_a_megabyte_survives_ten_percent_loss(self):
        data = pattern(1024 * 1024, 7)
        self.ft.drop = 0.1
        self.ft.ack_copies = 2
        self.ft.write("LOSSY.BIN", data)
        reacked = self.ft.reacked
        self.assertEqual(self.ft.read("LOSSY.BIN"), data)
        # Both copies of an ACK get lost about once in a hundred parts, and the server sends the part
        # again once its window ran out: the read went through such resends.
        self.assertGreater(self.ft.reacked, reacked)
        self.ft.drop = 0.0
        self.assertEqual(content(os.path.join(self.root, "LOSSY.BIN")), data)

    def test_busy_only_while_a_connection_is_open(self):
        self.assertTrue(self.host.wait(lambda s: s.endswith("busy=0")))
        self.ft.open()
        self.assertTrue(self.host.wait(lambda s: s.endswith("busy=1")))
        self.ft.close()
        self.assertTrue(self.host.wait(lambda s: s.endswith("busy=0")))
        # FMT ends the connection without a word; the server waits for ENQ again and is not busy.
        self.ft.open()
        self.assertTrue(self.host.wait(lambda s: s.endswith("busy=1")))
        fmt = (self.ft.sequence + 100) & 0xFFFF  # taken without a sequence check: a number of its own
        self.ft.send_raw(fmt, "FMT")
        self.assertTrue(self.host.wait(lambda s: s.endswith("busy=0")))
        # The server answers in order: up to the ACK of a new ENQ only repeated ACKs of frames sent
        # before may come, nothing that answers the FMT.
        enq = self.ft.next_sequence()
        self.ft.send_raw(enq, "ENQ")
        before = []
        while True:
            frame = self.ft.receive(10)
            self.assertIsNotNone(frame, "no answer to ENQ")
            if (frame.letters, frame.sequence) == ("ACK", enq):
                break
            before.append(frame)
        self.assertEqual([f for f in before if f.letters != "ACK" or f.sequence == fmt], [])
        self.ft.close()


if __name__ == "__main__":
    unittest.main(verbosity=2)
