"""The controller link of the main program against the controller simulator: key packets and their
cadence, the bring-up questions and the live gate, lamps and the bell, echoes and resends, the three
ways a link is lost, multi-part messages, malformed and foreign datagrams, and exactly-once delivery of
screen commands under loss and duplication."""

import json
import os
import socket
import statistics
import struct
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from linklog import LinkLog  # noqa: E402
from simulator import Controller, wire  # noqa: E402
from winrun import WINE64, Wine, winpath  # noqa: E402

WINE = Wine.from_args()
NAME = "LINKTEST"
LOST_TEXT = "Programming pendant is disconnected."


class Pendant:
    """VpxMain under test, with its link log."""

    def __init__(self, workdir, *extra):
        self.log = LinkLog(os.path.join(workdir, "link.log"))
        args = ["/D", "127.0.0.2", "/S", "127.0.0.1", "/M1", *extra, "/N" + NAME]
        self.proc = WINE.start(WINE.bin("VpxMain.exe"), *args, env={"VPXMAIN_LINK_LOG": winpath(self.log.path)})

    def window(self):
        return WINE.wait_window(r".*" + NAME, timeout=20)


class LinkTest(unittest.TestCase):
    def setUp(self):
        self.workdir = tempfile.mkdtemp(dir=WINE.build)
        self.ctl = Controller().start()

    def tearDown(self):
        WINE.stop_all()
        self.ctl.stop()

    def start_pendant(self, *extra):
        self.pendant = Pendant(self.workdir, *extra)
        first = self.ctl.keys.wait(lambda p: True, timeout=30)
        self.assertIsNotNone(first, "no key packet from the pendant")
        return self.pendant

    def bring_up(self, **kw):
        self.ctl.command.resend_interval = 0.05
        return self.ctl.bring_up(**kw)

    # Key and lamp channel.

    def test_key_packets_cadence_mode_position_and_strip_switch(self):
        self.start_pendant("/L", "2")
        time.sleep(1.5)
        before = self.ctl.keys.packets()
        # Nothing changes: one packet every fourth key slot (80 ms).
        gaps = [b.when - a.when for a, b in zip(before[2:], before[3:])]
        self.assertGreater(len(gaps), 10)
        self.assertAlmostEqual(statistics.median(gaps), 0.080, delta=0.012)
        for p in before:
            self.assertEqual(p.keys, bytes(8), "key bytes before SEND_START")
            # Teach (/L 2) at bits 2-3, 0x8030 up (bit 5), key sending off (bit 0 clear).
            self.assertEqual(p.switch0, 0x28)
            self.assertEqual(p.switch1, 0)
        self.bring_up()

        window = self.pendant.window()
        self.assertIsNotNone(window)
        mark = self.ctl.keys.count()
        WINE.probe("command", window["hwnd"], 1132)  # the strip's switch 0x8031: toggled down
        p = self.ctl.keys.wait(lambda p: p.switch1 == 15, timeout=3, after=mark)
        self.assertIsNotNone(p, "the switch did not reach a key packet")
        self.assertEqual(p.switch0 & 0x40, 0x40)
        self.assertEqual(p.keys, bytes(8))
        # (That it goes out on the change, within a key slot, is what bench/link measures.)

        # A clean close: the last key packets ask the controller to disconnect.
        WINE.probe("close", window["hwnd"])
        self.assertIsNotNone(WINE.wait_exit(self.pendant.proc, 20), "the program did not end")
        self.assertTrue(any(q.request == 5 for q in self.ctl.keys.packets()))

    def test_a_tap_right_after_a_key_packet_goes_out_10_ms_later_and_is_not_lost(self):
        self.start_pendant()
        self.bring_up()
        window = self.pendant.window()
        self.assertIsNotNone(window)
        clicks = subprocess.Popen([WINE64, WINE.tool("support/window-probe/WindowProbe.exe"), "commands",
                                   str(window["hwnd"]), "1132"], env=WINE.env, stdin=subprocess.PIPE,
                                  stdout=subprocess.PIPE, text=True, bufsize=1)

        def click():
            clicks.stdin.write("\n")
            clicks.stdin.flush()
            return json.loads(clicks.stdout.readline())["posted"]

        try:
            time.sleep(1.0)  # past the screen's start-up work
            landed = 0
            for _ in range(15):
                time.sleep(0.2)  # nothing changes: the next key packet is a periodic one
                mark = self.ctl.keys.count()
                periodic = self.ctl.keys.wait(lambda p: True, timeout=1, after=mark)
                self.assertIsNotNone(periodic)
                # The strip's switch 0x8031 down and up again, 4 ms apart.
                pressed = click()
                time.sleep(0.004)
                click()
                packets = self.ctl.keys.packets()
                start = packets.index(periodic) + 1
                down = self.ctl.keys.wait(lambda p: p.switch1 == 15, timeout=1, after=start)
                self.assertIsNotNone(down, "the tap was lost")
                up = self.ctl.keys.wait(lambda p: p.switch1 == 0, timeout=1, after=self.ctl.keys.packets().index(down))
                self.assertIsNotNone(up, "the release was lost")
                if pressed - periodic.when >= 0.010:
                    continue  # the tap came too late to be held
                landed += 1
                # At least 10 ms apart as sent (the simulator keeps the kernel's receive times).
                self.assertGreaterEqual(down.when - periodic.when, 0.0099, "the tap")
                self.assertGreaterEqual(up.when - down.when, 0.0099, "the release")
            self.assertGreaterEqual(landed, 3, "too few taps within 10 ms of a key packet")
        finally:
            clicks.stdin.close()
            clicks.wait(5)

    # Command channel.

    def test_bring_up_answers_through_echo_checked_packets_and_the_live_gate(self):
        self.start_pendant()
        # Before the first live check only live checks and the reset are dispatched.
        mark = len(self.ctl.command.received())
        self.assertTrue(self.ctl.command.send(wire.msg(wire.VER_NO)))
        self.assertTrue(self.ctl.command.send(wire.msg(wire.PP_RESET)))
        self.assertTrue(self.ctl.command.send(wire.msg(wire.LIVE1, b"\1\2\3\4")))
        self.assertTrue(self.ctl.command.send(wire.msg(0x54, b"\1\2\3")))
        time.sleep(0.5)
        self.assertEqual(self.ctl.command.received()[mark:], [])

        answers = self.bring_up(language=3, watch_ms=2000)
        self.assertEqual(answers["LIVE3"], (wire.LIVE3, 0, b"\xa5\x01\x02\x03"))
        self.assertEqual(answers["PP_TYPE"], (wire.PP_TYPE, 0, b"S\0"))
        self.assertEqual(answers["VER_NO"], (wire.VER_NO, 0, bytes([3, 0, 7]) + bytes(7)))
        self.assertEqual(answers["VER_NKBIN"], (wire.VER_NKBIN, 0, b"********"))
        self.assertEqual(answers["VER_STR"], (wire.VER_STR, 0, b"********"))
        for name, code in (("LANG_CODE", wire.LANG_CODE), ("WATCH_START", wire.WATCH_START),
                           ("SEND_START", wire.SEND_START)):
            self.assertEqual(answers[name], (code, 0, b""))

        # Each answer in a packet of its own: sequence from 0, message counter from 1, and the mark of
        # the controller packet stored last.
        packets = self.ctl.command.received()
        self.assertEqual([p.sequence for p in packets], list(range(len(packets))))
        self.assertEqual([p.counter for p in packets], list(range(1, len(packets) + 1)))
        self.assertEqual(len(packets), 8)
        self.assertTrue(all(p.mark != 0 for p in packets))
        entries = self.pendant.log.wait(lambda es: any(e.kind == "event" and e.fields["event"] == 5 for e in es))
        self.assertIsNotNone(entries)
        self.assertEqual([e.fields["value"] for e in self.pendant.log.events("LINK_EVENT_LANGUAGE")], [3])
        self.assertEqual([e.fields["value"] for e in self.pendant.log.events("LINK_EVENT_WATCHDOG")], [1])
        # The screen command sent before the live check never reached the screen.
        self.assertEqual(self.pendant.log.commands(0x54), [])

    def test_resends_until_echoed_and_repeated_packets_are_stored_once(self):
        self.start_pendant()
        self.bring_up(watch_ms=5000)
        # The pendant's answer is sent again every 20 ms until its echo comes.
        self.ctl.faults.set(kinds=("echo",), stopped=True)
        mark = len(self.ctl.command.all_pendant_packets())
        self.assertTrue(self.ctl.command.send(wire.msg(wire.CALENDAR, bytes(16))))
        time.sleep(0.05)
        self.ctl.faults.set(kinds=("echo",), stopped=False)
        time.sleep(0.2)
        sent = [p for p in self.ctl.command.all_pendant_packets()[mark:] if p.message[0] == wire.CALENDAR]
        self.assertGreaterEqual(len(sent), 2)
        self.assertEqual(len({p.sequence for p in sent}), 1)
        # A controller packet sent three times is echoed each time and stored once.
        packet = self.ctl.command.next_packet(wire.msg(0x54, b"\x77\x66"))
        for _ in range(3):
            self.assertTrue(self.ctl.command.send_packet(packet))
        self.ctl.command.send(wire.msg(0x54, b"\x78"))
        self.assertIsNotNone(self.pendant.log.wait(lambda es: len([e for e in es if e.kind == "command"]) >= 2))
        self.assertEqual([c.fields["data"] for c in self.pendant.log.commands(0x54)], [b"\x77\x66", b"\x78"])

    def test_lamps_blink_status_bytes_and_the_bell(self):
        self.start_pendant()
        self.bring_up()
        # Input 14 steady (0x2000), input 8 blinking (0x4); status byte and wait screen.
        self.ctl.set_lamps(on=0x4100, blink=0x0100, status=0x10, wait=1)
        log = self.pendant.log
        self.assertIsNotNone(log.wait(lambda es: len([e for e in es if e.kind == "event" and e.fields["event"] == 32])
                                      >= 5, timeout=8))
        lamps = log.events("LINK_EVENT_LAMPS")
        self.assertEqual(len(lamps), 1)
        self.assertEqual(lamps[0].fields["lamps"], 0x2000)
        self.assertEqual([e.fields["value"] for e in log.events("LINK_EVENT_LAMP_2000")], [0x2000])
        self.assertEqual([e.fields["value"] for e in log.events("LINK_EVENT_STATUS_BYTE")], [0x10])
        self.assertEqual([e.fields["value"] for e in log.events("LINK_EVENT_WAIT_SCREEN")], [1])
        # The display word: the steady lamp at once, then the blinking one toggling every second.
        blink = log.events("LINK_EVENT_LAMP_BLINK")
        self.assertEqual([e.fields["value"] for e in blink[:5]], [0x2000, 0x2004, 0x2000, 0x2004, 0x2000])
        for a, b in zip(blink[1:], blink[2:5]):
            self.assertAlmostEqual(b.when - a.when, 1.0, delta=0.15)
        # The blinking lamp turns steady: on at once, and no more toggles.
        self.ctl.set_lamps(on=0x4100, status=0x10, wait=1)
        time.sleep(2.5)
        after = log.events("LINK_EVENT_LAMP_BLINK")
        self.assertEqual(after[-1].fields["value"], 0x2004)
        self.assertLessEqual(len(after) - len(blink), 2)
        self.assertEqual(log.events("LINK_EVENT_LAMPS")[-1].fields["lamps"], 0x2004)

        # BELL_PAT 3: one beep of a second.
        self.assertTrue(self.ctl.command.send(wire.msg(wire.BELL_PAT, b"\3\0\0\0")))
        self.assertIsNotNone(log.wait(lambda es: any(e.kind == "beep" for e in es), timeout=3))
        time.sleep(1.5)
        self.assertEqual([b.fields["ms"] for b in log.beeps()], [1000])

    # Losses.

    def assert_lost_once(self, state, timeout):
        log = self.pendant.log
        self.assertIsNotNone(log.wait(lambda es: any(e.kind == "event" and e.fields["event"] == 4 for e in es),
                                      timeout=timeout), "no link state reported")
        time.sleep(1.0)
        self.assertEqual([e.fields["value"] for e in log.events("LINK_EVENT_LINK_STATE")], [state])
        texts = log.events("LINK_EVENT_TEXT")
        self.assertEqual(len(texts), 1)
        self.assertEqual(texts[0].fields["text"], LOST_TEXT)

    def test_controller_stops_after_watch_start(self):
        self.start_pendant()
        self.bring_up(watch_ms=500, send_start=False)
        self.ctl.faults.set(stopped=True)
        started = time.time()
        self.assert_lost_once(0x1005, timeout=5)
        self.assertLess(self.pendant.log.events("LINK_EVENT_LINK_STATE")[0].when - started, 1.5)

    def test_controller_stops_echoing(self):
        self.start_pendant()
        self.bring_up(watch_ms=5000)
        self.ctl.faults.set(kinds=("echo",), stopped=True)
        mark = len(self.ctl.command.all_pendant_packets())
        self.assertTrue(self.ctl.command.send(wire.msg(wire.VER_NO)))
        self.assert_lost_once(0x1008, timeout=5)
        sends = [p for p in self.ctl.command.all_pendant_packets()[mark:] if p.message[0] == wire.VER_NO]
        self.assertEqual(len(sends), 5)
        # Both link threads have ended: no more key packets.
        count = self.ctl.keys.count()
        time.sleep(0.5)
        self.assertEqual(self.ctl.keys.count(), count)

    def test_controller_repeats_one_sequence(self):
        self.start_pendant()
        self.bring_up(watch_ms=1000)
        packet = self.ctl.command.next_packet(wire.msg(wire.CALENDAR, bytes(16)))
        deadline = time.monotonic() + 60
        log = self.pendant.log
        while time.monotonic() < deadline and not log.events("LINK_EVENT_LINK_STATE"):
            for _ in range(50):
                self.ctl.command.send_raw(packet)
                time.sleep(0.01)
        self.assert_lost_once(0x1007, timeout=1)

    # Multi-part messages, malformed and foreign datagrams.

    def test_exdata_in_three_parts_reaches_the_screen_once(self):
        self.start_pendant()
        self.bring_up()
        parts = [b"first-", b"second-", b"third"]
        for k, data in enumerate(parts, 1):
            self.assertTrue(self.ctl.command.send(wire.ex_part(0xD1, k, 3, data)))
        self.assertIsNotNone(self.pendant.log.wait(lambda es: any(e.kind == "command" for e in es)))
        time.sleep(0.3)
        commands = self.pendant.log.commands()
        self.assertEqual(len(commands), 1)
        c = commands[0].fields
        self.assertEqual(c["code"], 0xD1)
        self.assertEqual(c["part"], "1/3")
        self.assertEqual(c["length"], str(6 + len(parts[0])))
        self.assertEqual(c["data"], b"".join(parts))

    def test_malformed_packets_are_neither_stored_nor_echoed(self):
        self.start_pendant()
        self.bring_up()
        cmd = self.ctl.command
        good = wire.msg(0x54, b"\x11\x22")
        bad = {
            "payload longer than the datagram": cmd.next_packet(good, payload_length=len(good) + 10),
            "payload above 1018": cmd.next_packet(good, payload_length=1019),
            "message length below 2": cmd.next_packet(b"\x01\x00\x54"),
            "message past the payload": cmd.next_packet(b"\x09\x00\x54\x00\x01"),
        }
        for what, packet in bad.items():
            self.assertFalse(cmd.send_packet(packet, timeout=0.3), what)
        self.assertTrue(cmd.send(wire.msg(0x54, b"\x33")))
        self.assertIsNotNone(self.pendant.log.wait(lambda es: any(e.kind == "command" for e in es)))
        time.sleep(0.2)
        self.assertEqual([c.fields["data"] for c in self.pendant.log.commands()], [b"\x33"])

    def test_datagrams_from_another_address_change_nothing(self):
        self.start_pendant()
        self.bring_up(watch_ms=5000)
        time.sleep(0.3)
        before = self.pendant.log.entries()
        foreign = "127.0.0.9"
        lamp = wire.lamp_packet(on=0xFFFF, status=0x55, request=1, wait=1)
        packet = wire.controller_packet(0x4242, 9, [wire.msg(0x54, b"\x99"), wire.msg(wire.VER_NO)])
        sockets = []
        for port in (wire.PORT_LAMP, wire.PORT_CONTROLLER_COMMAND, wire.PORT_PENDANT_ECHO):
            s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
            s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
            s.bind((foreign, port))
            sockets.append(s)
        mark = len(self.ctl.command.received())
        for _ in range(50):
            sockets[0].sendto(lamp, ("127.0.0.1", wire.PORT_LAMP))
            sockets[1].sendto(packet, ("127.0.0.1", wire.PORT_CONTROLLER_COMMAND))
            time.sleep(0.02)
        time.sleep(0.5)
        for s in sockets:
            s.close()
        self.assertEqual([e.text for e in self.pendant.log.entries()], [e.text for e in before])
        self.assertEqual(self.ctl.command.received()[mark:], [])
        self.assertIsNone(self.ctl.command.echoed(0x4242, 0))
        # The link still works.
        self.assertIsNotNone(self.ctl.command.ask(wire.msg(wire.VER_NO), wire.VER_NO))

    def test_screen_commands_exactly_once_under_loss_and_duplication(self):
        self.start_pendant()
        self.bring_up(watch_ms=3000)
        self.ctl.faults.set(drop=0.10, duplicate=0.05)
        sent = 0
        # A content command (general-area text), which the pendant only stores: it asks nothing of the
        # controller, which answers no requests here.
        end = time.monotonic() + 30
        while time.monotonic() < end:
            sent += 1
            data = struct.pack("<I", sent) + b"\x5a" * (sent % 40 + 1)
            self.assertTrue(self.ctl.command.send(wire.msg(0x54, data), timeout=5), "packet %d" % sent)
        self.ctl.faults.clear()
        log = self.pendant.log
        self.assertIsNotNone(log.wait(lambda es: len([e for e in es if e.kind == "command"]) >= sent, timeout=5))
        got = [struct.unpack_from("<I", c.fields["data"])[0] for c in log.commands(0x54)]
        self.assertEqual(got, list(range(1, sent + 1)))
        self.assertEqual(log.events("LINK_EVENT_LINK_STATE"), [])
        self.assertGreater(sent, 300)


if __name__ == "__main__":
    unittest.main(verbosity=2)
