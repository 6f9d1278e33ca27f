"""The controller link of the main program against the controller simulator: key packets and their
cadence, the bring-up questions and the live gate, lamps and the bell, echoes and resends, the three
ways a link is lost, multi-part messages, malformed and foreign datagrams, exactly-once delivery of
screen commands under loss and duplication, and an answer to each order it echoed however fast they come.

Times on the wire are the kernel's receive times of the simulator's sockets. The figures themselves (the
key packets' period, the blink period, key-change latency) are bench/link's, with their goals. The checks
here hold however loaded the machine: a period is not much shorter than its time, which a loaded machine
only lengthens, and how long it lasted is printed."""

import contextlib
import json
import os
import socket
import statistics
import struct
import subprocess
import sys
import threading
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from codes import LINK_EVENTS  # noqa: E402
from orderpeer import OrderPeer  # noqa: E402
from pendant_case import WINE, PendantCase  # noqa: E402
from simulator import wire  # noqa: E402
from winrun import WINE64, wait_until  # noqa: E402

LOST_TEXT = "Programming pendant is disconnected."
LOST_BOX = "Pendant Information"
CLOSE_QUESTION = "Confirmation of communication terminated"
STRIP_TOGGLE_SWITCH = 1132
# The periodic key packet comes 80 ms after the last one, never sooner: its median gap lies above this
# however loaded the machine, and well away from 40 ms.
KEY_PERIOD_LEAST = 0.075
# A blinking lamp toggles every second on the pendant's timer, never much sooner: well away from 0.5 s.
BLINK_PERIOD_LEAST = 0.7
ENGLISH, GERMAN = 1, 2
# The launcher bar's main-menu, simple-menu and interface-panel buttons in the shipped language files.
LAUNCHER_BAR = 800
LAUNCHER_TEXTS_EN = ("Main Menu", "Simple Menu", "I/F Panel")
LAUNCHER_TEXTS_DE = ("Hauptmen\u00fc", "Einfachmen\u00fc", "I/F-Panel")


class LinkTest(PendantCase):
    NAME = "LINKTEST"
    WORK_PREFIX = "e2e-link-"

    def launch(self, *args, timeout=90, **kw):
        # A bound for failure only: beside a loaded machine's other Wine sessions the main dialog has been
        # seen to take over 30 s.
        return super().launch(*args, timeout=timeout, **kw)

    def start_link(self, *extra):
        """The pendant started with its first key packet, the link not yet up."""
        self.launch(*extra)
        self.assertIsNotNone(self.ctl.keys.wait(lambda p: True, timeout=30), "no key packet from the pendant")

    def bring_up(self, **kw):
        answers = self.ctl.bring_up(**kw)
        self.settle()
        return answers

    def wait_events(self, name, predicate, timeout=10):
        """The events of one name once predicate(events) holds; fails after timeout."""
        found = self.log.wait(lambda es: predicate([e for e in es if e.kind == "event"
                                                    and e.fields["event"] == LINK_EVENTS[name]]), timeout)
        self.assertIsNotNone(found, "%s: %s" % (name, [e for e in self.log.entries() if e.kind == "event"]))
        return self.log.events(name)

    # Key and lamp channel.

    def test_key_packets_cadence_mode_position_and_strip_switch(self):
        self.start_link("/L", "2")
        self.assertIsNotNone(self.ctl.keys.wait(lambda p: True, timeout=15, after=40), "too few key packets")
        before = self.ctl.keys.packets()
        # Nothing changes: one packet every fourth key slot (80 ms), timed by the kernel's receive times.
        gaps = [b.when - a.when for a, b in zip(before[2:], before[3:])]
        self.assertGreaterEqual(len(gaps), 38)
        print("key packets while nothing changes: median gap %.1f ms, longest %.1f ms"
              % (statistics.median(gaps) * 1000, max(gaps) * 1000))
        self.assertGreaterEqual(statistics.median(gaps), KEY_PERIOD_LEAST, "median gap %.4f s"
                                % statistics.median(gaps))
        # Teach (/L 2) at bits 2-3, 0x8030 up (bit 5), key sending off (bit 0 clear). The first packets may
        # go out before the command line's mode is applied (no mode yet), never with another one.
        taught = next(i for i, p in enumerate(before) if p.switch0 == 0x28)
        self.assertEqual([p.switch0 for p in before[:taught]], [0x20] * taught)
        self.assertEqual([p.switch0 for p in before[taught:]], [0x28] * (len(before) - taught))
        for p in before:
            self.assertEqual(p.keys, bytes(8), "key bytes before SEND_START")
            self.assertEqual(p.switch1, 0)
        self.bring_up()

        mark = self.ctl.keys.count()
        WINE.probe("command", self.window["hwnd"], STRIP_TOGGLE_SWITCH)  # toggled down
        p = self.ctl.keys.wait(lambda p: p.switch1 == 15, timeout=5, after=mark)
        self.assertIsNotNone(p, "the switch did not reach a key packet")
        self.assertEqual(p.switch0 & 0x40, 0x40)
        self.assertEqual(p.keys, bytes(8))
        # (That it goes out on the change, within a key slot, is what bench/link measures.)

        # A clean close, confirmed by the operator: the key packets ask the controller to disconnect, and
        # the program ends once the controller grants it.
        mark = self.ctl.keys.count()
        WINE.probe("close", self.window["hwnd"])
        question = WINE.wait_window(CLOSE_QUESTION, timeout=15)
        self.assertIsNotNone(question, "no close question")
        WINE.probe("command", question["hwnd"], 1)
        self.assertIsNotNone(self.ctl.keys.wait(lambda q: q.request == 5, timeout=30, after=mark),
                             "the pendant did not ask to disconnect")
        self.assertIsNone(self.proc.poll(), "the program ended before the controller granted it")
        self.ctl.set_lamps(request=1)
        self.assertIsNotNone(WINE.wait_exit(self.proc, 20), "the program did not end")

    def test_a_tap_right_after_a_key_packet_goes_out_20_ms_later_and_is_not_lost(self):
        self.start_pendant()
        clicks = subprocess.Popen([WINE64, WINE.tool("support/window-probe/WindowProbe.exe"), "commands",
                                   str(self.window["hwnd"]), str(STRIP_TOGGLE_SWITCH)], env=WINE.env,
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)

        def click():
            clicks.stdin.write("\n")
            clicks.stdin.flush()
            return json.loads(clicks.stdout.readline())["posted"]

        try:
            # A tap lands when it is already released as the packet showing it goes out, held back to the
            # 20 ms mark after the one before (the tap was undone before the link could send it). Whether
            # one does depends on the order of the clicks and the packets, not on when they came; taps go
            # on until three have landed; a pendant that drops such taps never lands one.
            landed = tries = 0
            while landed < 3 and tries < 60:
                tries += 1
                # Nothing changes meanwhile (the last release went out): the next packet is a periodic one.
                periodic = self.ctl.keys.wait(lambda p: True, timeout=2, after=self.ctl.keys.count())
                self.assertIsNotNone(periodic)
                # The strip's switch 0x8031 down and up again at once.
                click()
                released = click()
                start = self.ctl.keys.packets().index(periodic) + 1
                down = self.ctl.keys.wait(lambda p: p.switch1 == 15, timeout=2, after=start)
                if down is None:
                    # Both clicks were handled before the link thread looked (it was not scheduled in
                    # between): the tap never reached the link.
                    continue
                up = self.ctl.keys.wait(lambda p: p.switch1 == 0, timeout=2,
                                        after=self.ctl.keys.packets().index(down))
                self.assertIsNotNone(up, "the release was lost")
                if released >= down.when:
                    continue  # not a tap undone before its packet went out
                landed += 1
                # At least 20 ms apart as sent (the simulator keeps the kernel's receive times).
                before = self.ctl.keys.packets()[self.ctl.keys.packets().index(down) - 1]
                self.assertGreaterEqual(down.when - before.when, 0.0199, "the tap")
                self.assertGreaterEqual(up.when - down.when, 0.0199, "the release")
            self.assertGreaterEqual(landed, 3, "too few taps undone before their packet went out in %d tries" % tries)
        finally:
            clicks.stdin.close()
            clicks.wait(5)
            clicks.stdout.close()

    def test_pc_keys_count_only_while_the_pendant_is_in_front(self):
        """A key held on the PC keyboard joins the raw key state (LINK_EVENT_PC_KEYS, whatever the key
        mask lets through) while the pendant is in front, and not while another program's window is."""
        self.start_link()
        self.bring_up()
        probe = WINE.tool("support/window-probe/WindowProbe.exe")
        vk_escape = 0x1B
        for elsewhere in (False, True):
            with self.subTest(elsewhere=elsewhere):
                # The release of the key held before has reached the raw key state: five packets read
                # the keys after it, and the event they posted has been taken.
                self.assertIsNotNone(self.ctl.keys.wait(lambda p: True, timeout=5, after=self.ctl.keys.count() + 5))
                self.drain(hops=0)
                before = len(self.log.events("LINK_EVENT_PC_KEYS"))
                with subprocess.Popen([WINE64, probe, "hold-key", str(vk_escape)] + ["elsewhere"] * elsewhere,
                                      env=WINE.env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                      text=True) as holder:
                    held = json.loads(holder.stdout.readline())
                    self.assertTrue(held["down"], "the system does not see the key down")
                    self.assertEqual(held["front"] == self.window["hwnd"], not elsewhere, held)
                    # Five periodic packets after the press: each read the keys with the key down.
                    mark = self.ctl.keys.count()
                    self.assertIsNotNone(self.ctl.keys.wait(lambda p: True, timeout=5, after=mark + 5))
                    self.drain(hops=0)
                    read = len(self.log.events("LINK_EVENT_PC_KEYS")) > before
                    self.assertEqual(read, not elsewhere, "the held key %s the raw key state" % (
                        "changed" if read else "did not change"))
                    holder.stdin.write("\n")  # the release

    # Command channel.

    def test_bring_up_answers_through_echo_checked_packets_and_the_live_gate(self):
        self.start_link()
        # Before the first live check only live checks and the reset are dispatched.
        mark = len(self.ctl.command.received())
        self.assertTrue(self.ctl.command.send(wire.msg(wire.VER_NO)))
        self.assertTrue(self.ctl.command.send(wire.msg(wire.PP_RESET)))
        self.assertTrue(self.ctl.command.send(wire.msg(wire.LIVE1, b"\1\2\3\4")))
        self.assertTrue(self.ctl.command.send(wire.msg(0x54, b"\1\2\3")))

        answers = self.ctl.bring_up(language=3, watch_ms=2000)
        self.assertEqual(answers["LIVE3"], (wire.LIVE3, 0, b"\xa5\x01\x02\x03"))
        self.assertEqual(answers["PP_TYPE"], (wire.PP_TYPE, 0, b"S\0"))
        self.assertEqual(answers["VER_NO"], (wire.VER_NO, 0, bytes([3, 0, 7]) + bytes(7)))
        self.assertEqual(answers["VER_NKBIN"], (wire.VER_NKBIN, 0, b"********"))
        self.assertEqual(answers["VER_STR"], (wire.VER_STR, 0, b"********"))
        for name, code in (("LANG_CODE", wire.LANG_CODE), ("WATCH_START", wire.WATCH_START),
                           ("SEND_START", wire.SEND_START)):
            self.assertEqual(answers[name], (code, 0, b""))

        # Each answer in a packet of its own: sequence from 0, message counter from 1, and the mark of
        # the controller packet stored last. The packets before the live check went unanswered: the
        # first answer is the live check's.
        packets = self.ctl.command.received()
        self.assertEqual(packets[mark].message[0], wire.LIVE3)
        self.assertEqual([p.sequence for p in packets], list(range(len(packets))))
        self.assertEqual([p.counter for p in packets], list(range(1, len(packets) + 1)))
        self.assertEqual(len(packets), 8)
        self.assertTrue(all(p.mark != 0 for p in packets))
        self.wait_events("LINK_EVENT_WATCHDOG", lambda es: es)
        self.assertEqual([e.fields["value"] for e in self.log.events("LINK_EVENT_LANGUAGE")], [3])
        self.assertEqual([e.fields["value"] for e in self.log.events("LINK_EVENT_WATCHDOG")], [1])
        # The screen command sent before the live check never reached the screen; the one sent after it
        # did (and, handled, shows that the earlier one was passed over).
        self.send(wire.msg(0x54, b"\x09"))
        self.assertEqual([c.fields["data"] for c in self.log.commands(0x54)], [b"\x09"])

    def test_resends_until_echoed_and_repeated_packets_are_stored_once(self):
        self.start_link()
        self.bring_up(watch_ms=5000)
        # The pendant's answer is sent again every 20 ms until its echo comes.
        self.ctl.faults.set(kinds=("echo",), stopped=True)
        mark = len(self.ctl.command.all_pendant_packets())

        def calendar_sends():
            return [p for p in self.ctl.command.all_pendant_packets()[mark:] if p.message[0] == wire.CALENDAR]

        self.assertTrue(self.ctl.command.send(wire.msg(wire.CALENDAR, bytes(16))))
        self.assertTrue(wait_until(lambda: len(calendar_sends()) >= 2, 5, 0.01), "the answer was not sent again")
        self.ctl.faults.set(kinds=("echo",), stopped=False)
        # Echoed at last, the answer goes out no more: the next answer has a sequence of its own.
        self.assertIsNotNone(self.ctl.command.ask(wire.msg(wire.VER_NO), wire.VER_NO))
        sent = calendar_sends()
        self.assertGreaterEqual(len(sent), 2)
        self.assertEqual(len({p.sequence for p in sent}), 1)
        answer = self.ctl.command.received()[-1]
        self.assertEqual((answer.message[0], answer.sequence), (wire.VER_NO, (sent[0].sequence + 1) & 0xFFFF))

        # A controller packet sent three times is echoed each time and stored once.
        packet = self.ctl.command.next_packet(wire.msg(0x54, b"\x77\x66"))
        for _ in range(3):
            self.assertTrue(self.ctl.command.send_packet(packet))
        self.send(wire.msg(0x54, b"\x78"))
        self.assertEqual([c.fields["data"] for c in self.log.commands(0x54)], [b"\x77\x66", b"\x78"])

    def test_lamps_blink_status_bytes_and_the_bell(self):
        self.start_pendant()
        log = self.log
        # Input 14 steady (0x2000), input 8 blinking (0x4); status byte and wait screen.
        self.ctl.set_lamps(on=0x4100, blink=0x0100, status=0x10, wait=1)
        blink = self.wait_events("LINK_EVENT_LAMP_BLINK", lambda es: len(es) >= 5, timeout=10)
        lamps = log.events("LINK_EVENT_LAMPS")
        self.assertEqual(len(lamps), 1)
        self.assertEqual(lamps[0].fields["lamps"], 0x2000)
        self.assertEqual([e.fields["value"] for e in log.events("LINK_EVENT_LAMP_2000")], [0x2000])
        self.assertEqual([e.fields["value"] for e in log.events("LINK_EVENT_STATUS_BYTE")], [0x10])
        self.assertEqual([e.fields["value"] for e in log.events("LINK_EVENT_WAIT_SCREEN")], [1])
        # The display word: the steady lamp at once, then the blinking one toggling about every second.
        self.assertEqual([e.fields["value"] for e in blink[:5]], [0x2000, 0x2004, 0x2000, 0x2004, 0x2000])
        period = statistics.median(b.when - a.when for a, b in zip(blink[1:], blink[2:5]))
        print("blink period: median %.3f s of three toggles" % period)
        self.assertGreaterEqual(period, BLINK_PERIOD_LEAST, "blink period %.3f s" % period)

        # The blinking lamp turns steady and input 9 (0x8) starts blinking. The old timer, had it
        # survived, would tick before the new one first does: the first toggle of 0x8 finds 0x4 on.
        self.ctl.set_lamps(on=0x4300, blink=0x0200, status=0x10, wait=1)
        after = self.wait_events("LINK_EVENT_LAMP_BLINK", lambda es: any(e.fields["value"] & 0x8 for e in es))
        values = [e.fields["value"] for e in after]
        first = next(i for i, v in enumerate(values) if v & 0x8)
        self.assertEqual(values[first - 1:first + 1], [0x2004, 0x200C])
        self.assertTrue(all(a ^ b in (0x4, 0x8) for a, b in zip(values, values[1:])), values)
        self.assertEqual(log.events("LINK_EVENT_LAMPS")[-1].fields["lamps"], 0x2004)

        # BELL_PAT 3: one beep of a second. A second beep would follow the first 1 s later; the blink
        # toggles are the pendant's own clock past that.
        self.assertTrue(self.ctl.command.send(wire.msg(wire.BELL_PAT, b"\3\0\0\0")))
        beep = log.wait(lambda es: [e for e in es if e.kind == "beep"], timeout=5)
        self.assertIsNotNone(beep, "no beep")
        beep = log.beeps()[0]
        self.wait_events("LINK_EVENT_LAMP_BLINK", lambda es: es[-1].when > beep.when + 1.5, timeout=10)
        self.assertEqual([b.fields["ms"] for b in log.beeps()], [1000])
        values = [e.fields["value"] for e in log.events("LINK_EVENT_LAMP_BLINK")]
        self.assertTrue(all(v & 0x4 for v in values[first:]), values)

    def test_lamps_2_ms_apart_are_taken_in_order_at_the_links_pace(self):
        """The controller's lamp packets 2 ms apart, and a stranger's beside them, while the controller gives
        orders as fast as the pendant takes them: the pendant takes one of the controller's lamp packets per
        receive cycle, in the order sent, never two within 20 ms, and none of the stranger's; its key
        packets keep 20 ms between them and its echoes 20 ms; and a key packet is never within 10 ms of a
        lamp taken or an echo (the lamp slot and the receive step share a cycle, the key slot has its own).
        Lamps taken are timed by the status-byte events the pendant posts as it takes them: the status
        byte rises by one every other packet, so each packet taken 20 ms after another posts one."""
        self.start_pendant()
        sent, statuses_sent = 500, 240
        stranger_status = 0xF5  # above every status the controller sends

        def stream(sock, destination, packets):
            started = time.monotonic()
            for n, packet in enumerate(packets):
                delay = started + 0.002 * n - time.monotonic()
                if delay > 0:
                    time.sleep(delay)
                sock.sendto(packet, destination)

        stranger = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        stranger.bind(("127.0.0.9", 0))
        lamp_to = ("127.0.0.1", wire.PORT_LAMP)
        ours = [wire.lamp_packet(status=1 + n * statuses_sent // sent) for n in range(sent)]
        theirs = [wire.lamp_packet(status=stranger_status)] * sent
        self.ctl.faults.set(kinds=("lamp",), stopped=True)  # only the 2 ms stream, from the controller's address
        self.ctl.command.stop()
        keys_before = self.ctl.keys.count()
        start = time.time()
        try:
            senders = [threading.Thread(target=stream, args=(self.ctl.keys.lamp_socket, lamp_to, ours)),
                       threading.Thread(target=stream, args=(stranger, lamp_to, theirs))]
            with OrderPeer(first_sequence=self.ctl.command.sequence + 1) as peer:
                for s in senders:
                    s.start()
                peer.run(seconds=sent * 0.002)
                for s in senders:
                    s.join()
                answered_all = peer.finish()
                counts, echoes = peer.counts(), list(peer.echo_times)
            end = time.time()
        finally:
            stranger.close()
            self.ctl.faults.clear()
        self.assertTrue(answered_all, counts)
        self.assertEqual((counts["lost"], counts["extra"], counts["skipped"]), (0, 0, 0), counts)

        taken = [e for e in self.log.entries() if e.kind == "eventpost"
                 and e.fields["event"] == LINK_EVENTS["LINK_EVENT_STATUS_BYTE"] and e.when >= start]
        statuses = [e.fields["value"] for e in taken]
        self.assertNotIn(stranger_status, statuses, "a stranger's lamp packet was taken")
        self.assertEqual(statuses, sorted(set(statuses)), "not in the order sent")
        # One every 20 ms at most (the socket's buffer drops the others): far fewer than were sent.
        self.assertTrue(8 <= len(taken) <= sent * 0.002 / 0.020 + 2, statuses)
        lamps = [e.when for e in taken]
        keys = [p.when for p in self.ctl.keys.packets()[keys_before:] if start <= p.when <= end]
        echoes = [t for t in echoes if start <= t <= end]
        self.assertGreaterEqual(len(keys), 5)
        self.assertGreaterEqual(len(echoes), 5)

        def least_gap(times):
            return min(b - a for a, b in zip(times, times[1:]))

        def least_distance(some, others):
            return min(abs(a - b) for a in some for b in others)

        print("lamps taken %d of %d, key packets %d, echoes %d; least gaps (ms): lamps %.2f, keys %.2f, echoes "
              "%.2f, key to lamp %.2f, key to echo %.2f" % (
                  len(lamps), sent, len(keys), len(echoes), least_gap(lamps) * 1000, least_gap(keys) * 1000,
                  least_gap(echoes) * 1000, least_distance(keys, lamps) * 1000, least_distance(keys, echoes) * 1000))
        # (The pendant's and the kernel's clocks are one clock; a few microseconds apart in what they read.)
        self.assertGreaterEqual(least_gap(lamps), 0.0199, "lamps taken")
        self.assertGreaterEqual(least_gap(keys), 0.0199, "key packets")
        self.assertGreaterEqual(least_gap(echoes), 0.0199, "echoes")
        self.assertGreaterEqual(least_distance(keys, lamps), 0.0099, "a key packet beside a lamp taken")
        self.assertGreaterEqual(least_distance(keys, echoes), 0.0099, "a key packet beside an echo")

    # Losses.

    def assert_lost_once(self, state, timeout):
        """The loss reported once, one event with its state and the lost-link text: the box the screen shows
        for it comes after the report was handled."""
        self.wait_events("LINK_EVENT_LINK_STATE", lambda es: es, timeout=timeout)
        self.assertIsNotNone(WINE.wait_window(LOST_BOX, timeout=15), "no lost-link box")
        reports = self.log.events("LINK_EVENT_LINK_STATE")
        self.assertEqual([(e.fields["value"], e.fields.get("text")) for e in reports], [(state, LOST_TEXT)])
        self.assertEqual(self.log.events("LINK_EVENT_TEXT"), [])
        return reports[0]

    def test_controller_stops_after_watch_start(self):
        self.start_link()
        self.bring_up(watch_ms=500, send_start=False)
        stopped = time.time()
        self.ctl.faults.set(stopped=True)
        lost = self.assert_lost_once(0x1005, timeout=10)
        # Not before the watchdog's 500 ms, and coarsely soon after.
        self.assertTrue(0.45 <= lost.when - stopped < 3.0, "lost %.3f s after the stop" % (lost.when - stopped))

    def test_controller_stops_echoing(self):
        self.start_link()
        self.bring_up(watch_ms=5000)
        self.ctl.faults.set(kinds=("echo",), stopped=True)
        mark = len(self.ctl.command.all_pendant_packets())
        self.assertTrue(self.ctl.command.send(wire.msg(wire.VER_NO)))
        lost = self.assert_lost_once(0x1008, timeout=10)
        sends = [p for p in self.ctl.command.all_pendant_packets()[mark:] if p.message[0] == wire.VER_NO]
        self.assertEqual(len(sends), 5)
        # Both link threads have ended: the key packets stopped with the loss (one may have been on its
        # way), while the box came up after it.
        late = [p for p in self.ctl.keys.packets() if p.when > lost.when]
        self.assertLessEqual(len(late), 1, late)

    def test_controller_repeats_one_sequence(self):
        self.start_link()
        self.bring_up(watch_ms=1000)
        packet = self.ctl.command.next_packet(wire.msg(wire.CALENDAR, bytes(16)))
        self.assertTrue(self.ctl.command.repeat_raw(packet, lambda: self.log.events("LINK_EVENT_LINK_STATE")),
                        "the repeats were never taken for a lost link")
        self.assert_lost_once(0x1007, timeout=5)

    # Multi-part messages, malformed and foreign datagrams.

    def test_exdata_in_three_parts_reaches_the_screen_once(self):
        self.start_pendant()
        parts = [b"first-", b"second-", b"third"]
        for k, data in enumerate(parts, 1):
            self.assertTrue(self.ctl.command.send(wire.ex_part(0xD1, k, 3, data)))
        self.settle()
        commands = self.log.commands()
        self.assertEqual(len(commands), 1)
        c = commands[0].fields
        self.assertEqual(c["code"], 0xD1)
        self.assertEqual(c["part"], "1/3")
        self.assertEqual(c["length"], str(6 + len(parts[0])))
        self.assertEqual(c["data"], b"".join(parts))

    def test_malformed_packets_are_neither_stored_nor_echoed(self):
        self.start_pendant()
        cmd = self.ctl.command
        good = wire.msg(0x54, b"\x11\x22")
        bad = {
            "payload longer than the datagram": cmd.next_packet(good, payload_length=len(good) + 10),
            "payload above 1018": cmd.next_packet(good, payload_length=1019),
            "message length below 2": cmd.next_packet(b"\x01\x00\x54"),
            "message past the payload": cmd.next_packet(b"\x09\x00\x54\x00\x01"),
        }
        since = time.time()
        for packet in bad.values():
            cmd.send_raw(packet)
        # Echoes go out in the order the packets came: once the good one's is here, a bad one's would be.
        self.send(wire.msg(0x54, b"\x33"))
        for what, packet in bad.items():
            self.assertIsNone(cmd.echoed(int.from_bytes(packet[:2], "little"), since), what)
        self.assertEqual([c.fields["data"] for c in self.log.commands()], [b"\x33"])

    def test_datagrams_from_another_address_change_nothing(self):
        self.start_pendant()
        before = self.log.entries()
        foreign = "127.0.0.9"
        lamp = wire.lamp_packet(on=0xFFFF, status=0x55, request=1, wait=1)
        stranger_mark = 0xA5  # a mark the controller's own packets do not reach here
        # A screen command, a question and a language order other than the bring-up's.
        packet = wire.controller_packet(0x4242, stranger_mark, [wire.msg(0x54, b"\x99"), wire.msg(wire.VER_NO),
                                                                wire.msg(wire.LANG_CODE, bytes([GERMAN, 0, 0, 0]))])
        sockets = []
        for port in (wire.PORT_LAMP, wire.PORT_CONTROLLER_COMMAND, wire.PORT_PENDANT_ECHO):
            s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
            s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
            s.bind((foreign, port))
            sockets.append(s)
        mark = len(self.ctl.command.received())
        try:
            for _ in range(50):
                sockets[0].sendto(lamp, ("127.0.0.1", wire.PORT_LAMP))
                sockets[1].sendto(packet, ("127.0.0.1", wire.PORT_CONTROLLER_COMMAND))
        finally:
            for s in sockets:
                s.close()
        # The controller's own datagrams after them, on the same sockets of the pendant: once these are
        # handled, the strangers' were read. A lamp (input 14, 0x2000) and a version question.
        self.ctl.set_lamps(on=0x4000)
        self.wait_events("LINK_EVENT_LAMPS", lambda es: es)
        self.assertIsNotNone(self.ctl.command.ask(wire.msg(wire.VER_NO), wire.VER_NO))
        self.settle()
        new = self.log.entries()[len(before):]
        self.assertEqual([e.text for e in self.log.entries()[:len(before)]], [e.text for e in before])
        # Besides the events, only what the bring-up's own language order leaves when the screen applies it
        # late: "language applied" of English (the bring-up's), never of the strangers' German.
        events = ("eventpost", "event", "posted", "handled")
        bring_up_lines = [e for e in new if e.kind == "language" and e.fields["step"] == "applied"
                          and e.fields["asked"] == ENGLISH]
        self.assertEqual([e for e in new if e.kind not in events and e not in bring_up_lines], [])
        # The events of the controller's own lamp, and those the bring-up may still be reporting.
        lamp = {LINK_EVENTS[n] for n in ("LINK_EVENT_LAMPS", "LINK_EVENT_LAMP_2000", "LINK_EVENT_LAMP_BLINK")}
        bring_up = {LINK_EVENTS[n] for n in ("LINK_EVENT_LANGUAGE", "LINK_EVENT_WATCHDOG", "LINK_EVENT_PC_KEYS")}
        events = [e for e in new if e.kind == "event" and e.fields["event"] not in bring_up]
        self.assertTrue(all(e.fields["event"] in lamp for e in events), events)
        self.assertTrue(all(e.fields.get("lamps", 0x2000) == 0x2000 and e.fields["value"] in (0, 0x2000)
                            for e in events), events)
        # Answers to the controller's own questions only.
        answers = self.ctl.command.received()[mark:]
        self.assertTrue(all(p.message[0] in (wire.VER_NO, wire.LIVE3) for p in answers), answers)
        self.assertFalse([p for p in answers if p.mark == stranger_mark])
        self.assertIsNone(self.ctl.command.echoed(0x4242, 0))

    def test_screen_commands_exactly_once_under_loss_and_duplication(self):
        self.start_pendant()
        self.ctl.faults.set(drop=0.10, duplicate=0.05)
        # 400 content commands (general-area text), which the pendant only stores: they ask nothing of the
        # controller.
        sent = 400
        for n in range(1, sent + 1):
            data = struct.pack("<I", n) + b"\x5a" * (n % 40 + 1)
            self.assertTrue(self.ctl.command.send(wire.msg(0x54, data), timeout=5), "packet %d" % n)
        self.ctl.faults.clear()
        self.settle()
        got = [struct.unpack_from("<I", c.fields["data"])[0] for c in self.log.commands(0x54)]
        self.assertEqual(got, list(range(1, sent + 1)))
        self.assertEqual(self.log.events("LINK_EVENT_LINK_STATE"), [])

    # Controllers of their own pace: orders back to back, each as soon as the last was echoed (a fifth sent
    # twice); one slow to echo the pendant's packets; one with 100 orders (800 bytes) a packet, far faster
    # than the pendant answers (one a cycle), which it must hold back rather than drop the answer to an
    # order it echoed: its 1024-byte receive ring cannot take the next packet until it has answered most of
    # the last (over 0.7 s), so it leaves that packet unechoed and the controller sends it again, however
    # fast or slow the machine. (With four orders a packet the rings could absorb a slow controller's
    # whole run.) The last field: whether the pendant must have held a packet back.
    WAYS_OF_GIVING_ORDERS = (
        ("back to back", {}, False),
        ("echoes 15 ms late", {"echo_delay": 0.015}, False),
        ("100 orders a packet", {"per_packet": 100, "echo_delay": 0.005}, True),
    )

    def test_orders_are_each_answered_once_at_the_links_pace(self):
        """Every order echoed is answered once, whatever the controller's pace, and the pendant keeps its
        own: a controller packet stored and echoed every 20 ms at most, one pendant packet at a time with
        at least 10 ms between the end of one and the next. (Gaps are the kernel's receive times, against
        the pendant's own clock: they may differ by microseconds.)"""
        self.start_pendant()
        self.ctl.command.stop()
        first = self.ctl.command.sequence + 1
        for name, way, held_back in self.WAYS_OF_GIVING_ORDERS:
            with self.subTest(name):
                unsent_before = len([e for e in self.log.entries() if e.kind == "unsent"])
                with OrderPeer(first_sequence=first, **way) as peer:
                    peer.run(orders=600)
                    answered_all = peer.finish()
                    counts, gaps, held = peer.counts(), peer.gaps(), peer.held_longest
                    first = peer.sequence + 1
                unsent = [e.fields for e in self.log.entries() if e.kind == "unsent"][unsent_before:]
                print("%s: %s; least gaps (ms) %s; a packet held %.2f s at most"
                      % (name, counts, {k: round(v, 2) for k, v in gaps.items()}, held))
                self.assertTrue(answered_all, "the closing question went unanswered: %s" % counts)
                self.assertEqual((counts["lost"], counts["extra"], counts["skipped"]), (0, 0, 0),
                                 "%s; dropped for a full send ring: %d" % (counts, len(unsent)))
                self.assertEqual(unsent, [])
                self.assertGreaterEqual(gaps["packets"], 9.95, "%s %s" % (gaps, counts))
                self.assertGreaterEqual(gaps["echoes"], 19.95, "%s %s" % (gaps, counts))
                if held_back:
                    # Held back, not merely late: a late echo on a loaded machine is sent again too.
                    self.assertGreater(counts["resends"], 0, "the pendant never held the controller back: %s"
                                       % counts)
                    self.assertGreater(held, 0.5, "no packet was held back for long: %s" % counts)
                self.assertEqual(self.log.events("LINK_EVENT_LINK_STATE"), [])

    def launcher_captions(self):
        tree = WINE.children(self.window["hwnd"])
        bar = next((w for w in tree if w["id"] == LAUNCHER_BAR), None)
        return {w["text"] for w in tree if bar and w["parent"] == bar["hwnd"] and w["text"]}

    @contextlib.contextmanager
    def screen_thread_held(self):
        """Suspends the pendant's screen thread (the one of the link's lamp window) as any program of the
        desktop can, and resumes it when the block ends."""
        holder = subprocess.Popen([WINE64, WINE.tool("support/window-probe/WindowProbe.exe"), "hold-thread",
                                   str(self.window["hwnd"]), "VpxLinkUiWindow"],
                                  env=WINE.env, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        with holder:
            try:
                self.assertTrue(json.loads(holder.stdout.readline())["thread"], "no screen thread to hold")
                yield
            finally:
                try:
                    holder.stdin.write("\n")
                    holder.stdin.flush()
                except OSError:
                    pass  # the probe found nothing to hold and has ended
                holder.stdout.readline()

    def test_alternating_orders_leave_one_event_of_each_kind_waiting(self):
        self.start_pendant()
        english = self.launcher_captions()
        self.assertTrue(set(LAUNCHER_TEXTS_EN) <= english, english)
        # English and German, the watchdog started and stopped, back and forth for 20 s, three orders a
        # packet, each packet as soon as the last was echoed: far faster than the screen takes a language
        # (about 60 ms each), at the link's pace of a controller packet every 20 ms at most. The last order
        # is German.
        orders = [(wire.LANG_CODE, bytes([GERMAN, 0, 0, 0])), (wire.WATCH_START, struct.pack("<HH", 10000, 0)),
                  (wire.LANG_CODE, bytes([ENGLISH, 0, 0, 0])), (wire.WATCH_STOP, b"")]
        self.ctl.command.stop()
        trace_mark = len(self.log.entries())
        with OrderPeer(first_sequence=self.ctl.command.sequence + 1, orders=orders, per_packet=3) as peer:
            # Another program holds the screen's thread for the first second: the languages ordered meanwhile
            # find the first one's event waiting, however quick the screen is once it runs.
            with self.screen_thread_held():
                peer.run(seconds=1)
            peer.run(seconds=19)
            while peer.accepted_orders[-1] != orders[0]:
                peer.run(orders=peer.accepted + 1)
            answered_all = peer.finish()
            counts = peer.counts()
        self.assertTrue(answered_all, "the closing question went unanswered: %s" % counts)
        self.assertEqual((counts["lost"], counts["extra"], counts["skipped"]), (0, 0, 0), counts)
        # Half of them languages: some came while the last one's event still waited (the screen held, and
        # wherever the screen took longer than the link's pace), and were taken into it.
        languages = sum(code == wire.LANG_CODE for code, _ in peer.accepted_orders)
        posted = len([e for e in self.log.entries()[trace_mark:] if e.kind == "eventpost"
                      and e.fields["event"] == LINK_EVENTS["LINK_EVENT_LANGUAGE"]])
        print("%d orders in 20 s, %d of them languages, which posted %d events" % (counts["accepted"], languages,
                                                                                   posted))
        self.assertLess(posted, languages, "the screen took every language before the next came: nothing waited")

        names = ("LINK_EVENT_LANGUAGE", "LINK_EVENT_WATCHDOG")
        for name in names:
            self.assertLessEqual(self.log.pending(name)[1], 1, "%s events waiting at once" % name)
        # Once the screen has taken every event posted, it shows the last language ordered.
        self.assertTrue(wait_until(lambda: all(self.log.pending(name)[0] == 0 for name in names), 30, 0.1),
                        "events still waiting: %s" % [self.log.pending(name) for name in names])
        self.assertTrue(self.wait_for(lambda: set(LAUNCHER_TEXTS_DE) <= self.launcher_captions(), 30),
                        "captions %s" % self.launcher_captions())


if __name__ == "__main__":
    unittest.main(verbosity=2)
