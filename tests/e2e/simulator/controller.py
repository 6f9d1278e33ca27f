"""The simulated controller: both channels, the launcher's discovery and connection check, the fault switches
and the bring-up sequence."""

import ipaddress
import struct

from . import wire
from .command import CommandChannel
from .faults import Faults
from .keylamp import KeyLampChannel
from .launcher import LauncherChannel

BRING_UP = (
    ("LIVE3", wire.msg(wire.LIVE3, b"\x5a\x01\x02\x03"), wire.LIVE3),
    ("PP_TYPE", wire.msg(wire.PP_TYPE), wire.PP_TYPE),
    ("VER_NO", wire.msg(wire.VER_NO), wire.VER_NO),
    ("VER_NKBIN", wire.msg(wire.VER_NKBIN), wire.VER_NKBIN),
    ("VER_STR", wire.msg(wire.VER_STR), wire.VER_STR),
)


# The launcher's discovery and connection check are answered on the test hosts only: on loopback the
# launcher of a scenario binds the same ports on every address, and a controller that held them there
# would keep it from searching at all.
TEST_HOSTS = ipaddress.IPv4Network("192.0.2.0/24")


class Controller:
    def __init__(self, me="127.0.0.2", pendant="127.0.0.1", seed=1):
        self.me = me
        self.pendant = pendant
        self.faults = Faults(seed)
        self.keys = KeyLampChannel(me, pendant, self.faults)
        self.command = CommandChannel(me, pendant, self.faults)
        self.launcher = LauncherChannel(me) if ipaddress.IPv4Address(me) in TEST_HOSTS else None
        self.answers = {}

    def start(self):
        self.keys.start()
        self.command.start()
        if self.launcher:
            self.launcher.start()
        return self

    def stop(self):
        self.keys.stop()
        self.command.stop()
        if self.launcher:
            self.launcher.stop()

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()

    # Lamps.
    def set_lamps(self, **fields):
        self.keys.set_lamps(**fields)

    # Bring-up: live check, pendant kind, versions, language, watchdog, key sending. Each answer is
    # kept in self.answers by name; a missing answer raises.
    def bring_up(self, language=1, watch_ms=1000, send_start=True, timeout=10.0):
        steps = list(BRING_UP) + [
            ("LANG_CODE", wire.msg(wire.LANG_CODE, bytes([language, 0, 0, 0])), wire.LANG_CODE),
            ("WATCH_START", wire.msg(wire.WATCH_START, struct.pack("<HH", watch_ms, 0)), wire.WATCH_START),
        ]
        if send_start:
            steps.append(("SEND_START", wire.msg(wire.SEND_START), wire.SEND_START))
        for name, message, answer in steps:
            got = self.command.ask(message, answer, timeout=timeout)
            if got is None:
                raise AssertionError("no answer to %s" % name)
            self.answers[name] = got
        return self.answers
