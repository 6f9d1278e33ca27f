"""Quick taps of a PC key reach the controller's key packet: the digit 5 tapped through the system's keyboard
input (keybd_event and SendInput, from another process), 20 times 120 ms apart, held 30 ms and 60 ms, with the
keyboard focus in the pendant's main dialog and in a program of another process docked in its general area.
Each tap must show on the wire once, whatever the machine's load: a key packet with the key down after the tap
before it ended, then one with it up after the tap's press, and no press nobody made. How long each change took
to reach the wire is printed; its goal (a key slot and a receive cycle, and 5 ms) is bench/link's. Taps made
while the controller has stopped key sending reach no key packet, neither then nor after the send start.

Any program of the desktop can list the pendant's threads and post to them: after WM_QUIT posted to every
thread of the pendant that owns no window, the taps all arrive again a second later (the time a hook gone
may take to be put back), and the pendant still answers its controller.

Another program that suspends the keyboard hook's thread leaves the keys to the key slots' reading: within
about a second the pendant traces the hook as lost, a key held meanwhile reaches the key packets, and once
the thread is resumed the hook is back (traced once) and taps arrive again.

Times on the wire are the kernel's receive times of the simulator's socket; the tapper gives the time of
each press and release as the system's clock reads it (the same clock)."""

import json
import os
import statistics
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from pendant_case import WINE, StandInCase  # noqa: E402
from simulator import screen, wire  # noqa: E402
from winrun import WINE64  # noqa: E402

KEY_FIVE = 0x35
FIVE_BYTE, FIVE_BIT = 5, 0x04  # the digit 5's place in the key bytes
TAPS, PERIOD_MS = 20, 120
HOLDS_MS = (30, 60)
WAYS = ("keybd_event", "SendInput")
# The longest time a keyboard hook gone is away before it is put back.
PUT_BACK_S = 1.0
# The class of the hook thread's notice window, by which the probe finds that thread.
HOOK_THREAD_WINDOW = "VpxSessionWakeWindow"
# Tapped while key sending is stopped: 5, Up, Enter.
STOPPED_KEYS, STOPPED_TAPS = (0x35, 0x26, 0x0D), 5


def five(packet):
    return bool(packet.keys[FIVE_BYTE] & FIVE_BIT)


def figures(late_ms):
    """The median and the most of some latencies, -1 for none."""
    return (statistics.median(late_ms), max(late_ms)) if late_ms else (-1, -1)


class PcKeyTapsTest(StandInCase):
    NAME = "KEYTAPS"
    WORK_PREFIX = "e2e-keytaps-"
    PARAMS = {}

    def tap(self, hold_ms, focus, way, key=KEY_FIVE, count=TAPS):
        """Taps the key; the tapper's report of the foreground and the focus, the taps' times, and the index
        of the last key packet sent before the tapper started."""
        before = self.ctl.keys.count() - 1
        result = WINE.run(WINE.tool("support/key-tapper/KeyTapper.exe"), hex(key), count, hold_ms, PERIOD_MS,
                          focus, way, timeout=60)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        lines = [json.loads(line) for line in result.stdout.splitlines() if line.strip()]
        taps = [line for line in lines if "down" in line]
        self.assertEqual(len(taps), count, result.stdout)
        return lines[0], taps, before

    def taps_on_the_wire(self, taps, before):
        """The key's changes on the wire, from the last packet before the tapper started on: the times of
        its presses (a packet with the key down after one with it up) and of its releases (the first packet
        with it up after each press). The taps are 120 ms apart and released at least 50 ms before the next:
        a tap that reaches the wire is one press and one release there, the n-th of each. However late the
        link runs, they come: they are waited for (a release for each tap, or 10 s), and then the packets
        0.2 s past the last tap and the last release, where a press nobody made would show."""
        def changes():
            packets = self.ctl.keys.packets()[max(0, before):]
            presses, releases = [], []
            for a, b in zip(packets, packets[1:]):
                if five(b) and not five(a):
                    presses.append(b.when)
                elif five(a) and not five(b):
                    releases.append(b.when)
            return packets, presses, releases

        self.wait_for(lambda: len(changes()[2]) >= len(taps))
        after = max([taps[-1]["up"]] + changes()[2][-1:]) + 0.2
        self.assertIsNotNone(self.ctl.keys.wait(lambda p: p.when > after, timeout=10), "the key packets stopped")
        packets, presses, releases = changes()
        self.assertFalse(packets and five(packets[0]), "the key was down before the first tap")
        return presses, releases

    def check_taps(self, focus, peer_keys=None):
        for way in WAYS:
            for hold in HOLDS_MS:
                with self.subTest(way=way, hold_ms=hold):
                    header, taps, before = self.tap(hold, focus, way)
                    front = WINE.info(header["foreground"]) if header["foreground"] else None
                    presses, releases = self.taps_on_the_wire(taps, before)
                    # The tapper reads the clock after each change was sent: a packet may leave before.
                    pressed = [(p - t["down"]) * 1000 for p, t in zip(presses, taps)]
                    released = [(r - t["up"]) * 1000 for r, t in zip(releases, taps)]
                    print("%s, %d ms: %d presses and %d releases of %d taps on the wire (focus %s, foreground %s); "
                          "change to packet: press median %.1f ms, most %.1f ms; release median %.1f ms, most %.1f ms"
                          % (way, hold, len(presses), len(releases), TAPS, header["focus"], front and front["text"],
                             *figures(pressed), *figures(released)))
                    inside = {focus} | {w["hwnd"] for w in WINE.children(focus)}
                    self.assertIn(header["focus"], inside, "the focus is not where the taps were to go")
                    if peer_keys:
                        self.assertTrue(peer_keys(), "the docked program saw none of the keys")
                    self.assertEqual((len(presses), len(releases)), (TAPS, TAPS))
                    # However late each packet left, none shows a change before it was made: the n-th press
                    # after the tap before it had ended, the n-th release after the n-th press was made.
                    ended = [float("-inf")] + [t["up"] for t in taps[:-1]]
                    self.assertEqual([n for n, (p, e) in enumerate(zip(presses, ended)) if p <= e], [],
                                     "presses on the wire before their tap")
                    self.assertEqual([n for n, (r, t) in enumerate(zip(releases, taps)) if r <= t["down"]], [],
                                     "releases on the wire before their press")

    def test_taps_with_the_focus_in_the_main_dialog(self):
        self.start_pendant()
        self.check_taps(self.window["hwnd"])

    def test_taps_while_key_sending_is_stopped_reach_no_key_packet(self):
        self.start_pendant()
        self.assertIsNotNone(self.ctl.command.ask(wire.msg(wire.SEND_STOP), wire.SEND_STOP), "SEND_STOP unanswered")
        stopped = self.ctl.keys.count()
        for key in STOPPED_KEYS:
            self.tap(30, self.window["hwnd"], "SendInput", key=key, count=STOPPED_TAPS)
        started = time.time()
        self.assertIsNotNone(self.ctl.command.ask(wire.msg(wire.SEND_START), wire.SEND_START), "SEND_START unanswered")
        # No key is held: no packet from the stop on carries one, up to packets well after the start, which
        # show that the keys were read again since.
        self.assertIsNotNone(self.ctl.keys.wait(lambda p: p.when > started + 0.25, timeout=10), "the key packets stopped")
        packets = self.ctl.keys.packets()[stopped:]
        keyed = [p for p in packets if p.keys != bytes(8)]
        print("%d taps while sending was stopped: %d key packets from the stop to 0.25 s after the start, %d after "
              "the start, %d with a key" % (len(STOPPED_KEYS) * STOPPED_TAPS, len(packets),
                                            sum(p.when > started for p in packets), len(keyed)))
        self.assertEqual(keyed, [], "a key packet carried a key nobody held")
        # Reading resumed: taps reach the key packet again.
        header, taps, before = self.tap(30, self.window["hwnd"], "SendInput")
        presses, _ = self.taps_on_the_wire(taps, before)
        self.assertEqual(len(presses), TAPS, "the taps after the start did not arrive")

    def test_taps_with_the_focus_in_a_docked_program_of_another_process(self):
        self.install_user_peer()
        self.start_pendant()
        self.send(screen.winarea_create(0), screen.winarea_draw(0, 0, program=128, key=1),
                  screen.winarea_update([(0, 0x0F, 0, 1)]))
        docked = self.wait_for(lambda: next((w for w in WINE.children(self.window["hwnd"])
                                             if w["text"] == "Hosted peer" and w["visible"]), None))
        self.assertIsNotNone(docked, "the program did not dock")
        self.check_taps(docked["hwnd"], peer_keys=lambda: self.lines("key %d down" % KEY_FIVE))

    def test_taps_after_another_program_posts_quit_to_the_threads_without_a_window(self):
        self.start_pendant()
        posts = WINE.probe("quit-windowless", self.window["hwnd"])
        posted_at = time.time()
        self.assertTrue(posts, "the probe listed no thread of the pendant")
        print("WM_QUIT posted to %d of the pendant's %d threads" % (len(posts[0]["posted"]), posts[0]["threads"]))
        self.assertTrue(posts[0]["posted"], "no thread of the pendant took a post: nothing was tried")
        self.settle()  # a live check answered, and the commands before it handled
        time.sleep(max(0.0, posted_at + PUT_BACK_S - time.time()))  # the bound this case grants, not a guess
        self.check_taps(self.window["hwnd"])
        self.settle()
        hook = [e.fields for e in self.log.entries() if e.kind == "pchook"]
        print("keyboard hook trace: %s" % (hook or "none"))
        self.assertFalse([f for f in hook if f["step"] == "lost" and f["cause"] == "thread-gone"],
                         "a post ended the keyboard hook's thread")

    def hook_lines(self):
        return [e for e in self.log.entries() if e.kind == "pchook"]

    def probe(self, *args):
        return subprocess.Popen([WINE64, WINE.tool("support/window-probe/WindowProbe.exe")] + [str(a) for a in args],
                                env=WINE.env, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)

    def test_keys_reach_the_wire_while_another_program_suspends_the_hook_thread(self):
        self.start_pendant()
        with self.probe("hold-thread", self.window["hwnd"], HOOK_THREAD_WINDOW) as holder:
            try:
                held = json.loads(holder.stdout.readline())
                self.assertTrue(held["thread"], "the probe found no hook thread to suspend")
                suspended = time.time()
                lost = self.wait_for(lambda: [e for e in self.hook_lines() if e.fields["step"] == "lost"], timeout=5)
                self.assertTrue(lost, "the suspended hook was never counted as lost")
                print("hook thread %d suspended: traced lost (%s) after %.2f s" %
                      (held["thread"], lost[0].fields["cause"], lost[0].when - suspended))
                self.assertEqual(lost[0].fields["cause"], "stalled")
                # Under Wine the press waits for the held hook's time-out (about 2 s) before the system has it.
                with self.probe("hold-key", hex(KEY_FIVE)) as key:
                    mark = self.ctl.keys.count()
                    down = json.loads(key.stdout.readline())
                    had = time.time()  # the system has the key (the probe writes once its press returned)
                    self.assertTrue(down["down"], "the system does not see the key down")
                    pressed = self.ctl.keys.wait(five, timeout=5, after=mark)
                    key.stdin.write("\n")
                    key.stdin.flush()
                    self.assertEqual(json.loads(key.stdout.readline()), {"released": True})
                    released = pressed and self.ctl.keys.wait(lambda p: not five(p), timeout=5,
                                                              after=self.ctl.keys.packets().index(pressed))
                self.assertIsNotNone(pressed, "a key held while the hook's thread was suspended never reached "
                                              "the key packets")
                self.assertIsNotNone(released, "the key's release never reached the key packets")
                print("key held while suspended: on the wire %.1f ms after the system had it, held there %.0f ms" %
                      ((pressed.when - had) * 1000, (released.when - pressed.when) * 1000))
            finally:
                try:
                    holder.stdin.write("\n")  # the resume
                    holder.stdin.flush()
                except OSError:
                    pass  # the probe found nothing to hold and has ended
                holder.stdout.readline()
        resumed = time.time()
        back = self.wait_for(lambda: [e for e in self.hook_lines() if e.fields["step"] == "back"], timeout=5)
        self.assertTrue(back, "the resumed hook was never counted as back")
        print("resumed: traced back after %.2f s" % (back[0].when - resumed))
        header, taps, before = self.tap(30, self.window["hwnd"], "SendInput")
        presses, releases = self.taps_on_the_wire(taps, before)
        print("after the resume: %d presses and %d releases of %d taps on the wire" % (len(presses), len(releases),
                                                                                      TAPS))
        self.assertEqual((len(presses), len(releases)), (TAPS, TAPS))
        lines = [(e.fields["step"], e.fields["cause"]) for e in self.hook_lines()]
        print("keyboard hook trace: %s" % lines)
        self.assertEqual(lines, [("lost", "stalled"), ("back", "stalled")], "traced once each way")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
