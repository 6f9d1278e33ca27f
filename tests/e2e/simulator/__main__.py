"""The controller simulator as a program: a stand-in of the robot controller for trying and testing the
pendant and the launcher on one machine, not a controller. It binds loopback addresses only, and the test
hosts' addresses (192.0.2.0/24) only inside a test host's private network namespace.

    scripts/simulator --demo         # the demo session (scripts/run starts it)
    scripts/simulator --demo --four-slots   # the same with the general area in four slots
    scripts/simulator --demo --show error   # the demo, then the error dialog left open (or number, text)
    scripts/simulator                # the link alone: bring-up, lamps, requests answered, no screen
    scripts/simulator --control      # driven over stdin and stdout by a test (simulator/control.py)

(scripts/simulator runs `python3 tests/e2e/simulator`; `python3 -m simulator` in tests/e2e does the same.)
Then start the pendant with `VpxMain.exe /D 127.0.0.2 /S 127.0.0.1`, or the launcher on a test host
(scripts/run). Ends on Ctrl+C or SIGTERM.
"""

import argparse
import ipaddress
import json
import os
import signal
import socket
import sys

if not __package__:
    # Run as a folder (python3 tests/e2e/simulator): make the package importable by its name.
    sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from simulator import control  # noqa: E402
from simulator.controller import TEST_HOSTS  # noqa: E402
from simulator.demo import SHOWS, Session  # noqa: E402


def private_namespace():
    """A test host's namespace holds lo and the test hosts' veth ends only, never the machine's interfaces:
    nothing sent to a test host's address can leave the machine."""
    return all(name == "lo" or name.startswith("vpx-") for _, name in socket.if_nameindex())


def address(text):
    try:
        parsed = ipaddress.IPv4Address(text)
    except ValueError:
        raise argparse.ArgumentTypeError("%r is not an IPv4 address" % text)
    if parsed.is_loopback:
        return text
    if parsed not in TEST_HOSTS:
        raise argparse.ArgumentTypeError("%s is neither a loopback address (127.x.x.x) nor a test host's "
                                         "(192.0.2.x): the simulator stays on this machine" % text)
    if not private_namespace():
        raise argparse.ArgumentTypeError("%s is a test host's address: the simulator takes it only inside a "
                                         "test host's private network namespace" % text)
    return text


def parse_args(argv):
    p = argparse.ArgumentParser(prog="simulator", description=__doc__.split("\n\n")[0])
    p.add_argument("--controller", type=address, default="127.0.0.2", help="the simulator's address (127.0.0.2)")
    p.add_argument("--pendant", type=address, default="127.0.0.1", help="the pendant's address (127.0.0.1)")
    p.add_argument("--control", action="store_true",
                   help="take the launcher's answers from stdin, answer on stdout; the log goes to stderr")
    p.add_argument("--demo", action="store_true", help="play the demo session")
    p.add_argument("--four-slots", action="store_true", help="the demo's general area in four slots")
    p.add_argument("--language", type=int, default=1, help="language number announced to the pendant (1)")
    p.add_argument("--watch-ms", type=int, default=3000, help="watchdog time announced to the pendant (3000)")
    p.add_argument("--show", choices=SHOWS, help="after the demo's start-up, open this over the screen and leave it")
    args = p.parse_args(argv)
    if not 0 <= args.language <= 255:
        p.error("--language takes 0 to 255")
    if not 0 <= args.watch_ms <= 0xFFFF:
        p.error("--watch-ms takes 0 to 65535")
    return args


def main(argv=None):
    args = parse_args(argv)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    log = sys.stderr if args.control else sys.stdout
    session = Session(args.controller, args.pendant, demo=args.demo, language=args.language,
                      watch_ms=args.watch_ms, out=lambda line: print(line, file=log, flush=True),
                      four_slots=args.four_slots, show=args.show)
    if args.control and not session.ctl.launcher:
        print("simulator: --control drives the launcher's side, which answers on the test hosts only", file=sys.stderr)
        return 2
    session.start()
    try:
        if args.control:
            control.serve(session.ctl.launcher, sys.stdin, lambda answer: print(json.dumps(answer), flush=True))
            return 0
        while True:
            signal.pause()  # the session runs on its own threads until a signal ends the program
    except KeyboardInterrupt:
        pass
    finally:
        session.stop()
    return 0


if __name__ == "__main__":
    sys.exit(main())
