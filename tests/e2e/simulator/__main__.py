"""The controller simulator as a program: a stand-in of the robot controller for trying and testing the
pendant on one machine, not a controller. It binds loopback addresses only.

    scripts/simulator --demo         # the demo session (scripts/run starts it)
    scripts/simulator --demo --four-slots   # the same with the general area in four slots
    scripts/simulator --demo --show error   # the demo, then the error dialog left open (or number, text)
    scripts/simulator                # the link alone: bring-up, lamps, requests answered, no screen

(scripts/simulator runs `python3 tests/e2e/simulator`; `python3 -m simulator` in tests/e2e does the same.)
Then start the pendant with `VpxMain.exe /D 127.0.0.2 /S 127.0.0.1`. Ends on Ctrl+C or SIGTERM.
"""

import argparse
import ipaddress
import os
import signal
import sys

if not __package__:
    # Run as a folder (python3 tests/e2e/simulator): make the package importable by its name.
    sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from simulator.demo import SHOWS, Session  # noqa: E402


def loopback(text):
    try:
        address = ipaddress.IPv4Address(text)
    except ValueError:
        raise argparse.ArgumentTypeError("%r is not an IPv4 address" % text)
    if not address.is_loopback:
        raise argparse.ArgumentTypeError("%s is not a loopback address (127.x.x.x): the simulator stays on this "
                                         "machine" % text)
    return text


def parse_args(argv):
    p = argparse.ArgumentParser(prog="simulator", description=__doc__.split("\n\n")[0])
    p.add_argument("--controller", type=loopback, default="127.0.0.2", help="the simulator's address (127.0.0.2)")
    p.add_argument("--pendant", type=loopback, default="127.0.0.1", help="the pendant's address (127.0.0.1)")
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
    session = Session(args.controller, args.pendant, demo=args.demo, language=args.language,
                      watch_ms=args.watch_ms, out=lambda line: print(line, flush=True), four_slots=args.four_slots,
                      show=args.show)
    session.start()
    try:
        while True:
            signal.pause()  # the session runs on its own threads until a signal ends the program
    except KeyboardInterrupt:
        pass
    finally:
        session.stop()
    return 0


if __name__ == "__main__":
    sys.exit(main())
