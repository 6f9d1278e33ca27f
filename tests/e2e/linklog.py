"""Reads the pendant's test trace (VPXMAIN_LINK_LOG). The line kinds and their fields are the ones
VpxMain/base/PendantTrace.h lists; this is the one parser of them: a scenario reads an entry's fields,
never its text with an expression of its own. Kinds that test programs add ("paint", "area", ...) keep
their text only."""

import os
import re

from codes import LINK_EVENTS
from winrun import wait_until

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
HEADER = os.path.join(ROOT, "VpxMain", "base", "PendantTrace.h")
LINE = re.compile(r"(?P<t>[0-9.]+) (?P<kind>\w+) ?(?P<rest>.*)")


class Entry:
    def __init__(self, when, kind, fields, text):
        self.when = when
        self.kind = kind        # "event", "command", "posted", "handled", "beep" ...
        self.fields = fields
        self.text = text

    def __repr__(self):
        return "%s %s" % (self.kind, self.text)


def _pairs(rest):
    return dict(re.findall(r"(\w+)=(\S*)", rest))


def _code_slot(rest):
    fields = _pairs(rest)
    return {"code": int(fields["code"], 16), "slot": int(fields["slot"])}


def _event(rest):
    number, _, tail = rest.partition(" ")
    fields = {"event": int(number)}
    if tail.startswith("text="):
        fields["text"] = tail[len("text="):]
        return fields
    tail, found, text = tail.partition(" text=")
    if found:
        fields["text"] = text
    for key, value in _pairs(tail).items():
        fields[key] = int(value, 16)
    return fields


def _command(rest):
    fields = _pairs(rest)
    fields["code"] = int(fields["code"], 16)
    fields["slot"] = int(fields["slot"])
    fields["missing"] = rest.endswith(" missing")
    fields["data"] = bytes.fromhex(fields.get("data", ""))
    return fields


def _pattern(expression, *names, convert=int):
    rx = re.compile(expression)

    def parse(rest):
        m = rx.match(rest)
        if not m:
            raise ValueError("trace line does not match its kind: %r" % rest)
        return {name: (value if name in ("direction", "step") else convert(value, 0))
                for name, value in zip(names, m.groups())}
    return parse


# One parser per kind of PendantTrace.h.
PARSERS = {
    "posted": _code_slot,
    "handled": _code_slot,
    "command": _command,
    "eventpost": _event,
    "forged": _pattern(r"message=(0x[0-9a-f]+) wparam=(0x[0-9a-f]+) lparam=(0x[0-9a-f]+)$",
                       "message", "wparam", "lparam"),
    "event": _event,
    "keymode": _pattern(r"(-?\d+)$", "mode"),
    "beep": _pattern(r"(\d+)$", "ms"),
    "msgline": _pattern(r"key (-?\d+) icons (\d+)@(-?\d+) (\d+)@(-?\d+) text (-?\d+) scroll (\d) rotate (\d+)$",
                        "key", "first_icon", "first_x", "second_icon", "second_x", "text_x", "scroll", "rotate"),
    "status": _pattern(r"item (-?\d+) value (-?\d+) icon (-?\d+) x (-?\d+) shown (\d)$",
                       "item", "value", "icon", "x", "shown"),
    "errordlg": _pattern(r"open icon (-?\d+) at (-?\d+) (-?\d+) size (-?\d+) (-?\d+)$",
                         "icon", "x", "y", "width", "height"),
    "remoteinput": None,  # below: a key or a mouse input
    "hosted": _pattern(r"([a-z-]+) code=(0x[0-9a-f]+)$", "step", "code"),
    "remoteask": _pattern(r"([a-z-]+) answer=(\d+)$", "step", "answer"),
    "dropped": _pattern(r"press state=(0x[0-9a-f]+) starting=(\d) lock=(\d)$", "state", "starting", "lock"),
    "unsent": _pattern(r"code=(0x[0-9a-f]+) length=(\d+) used=(\d+)$", "code", "length", "used"),
}

def _language(rest):
    step, _, tail = rest.partition(" ")
    if step == "applied":
        numbers, _, font = tail.partition(" font=")
        fields = {key: int(value) for key, value in _pairs(numbers).items()}
        return dict(fields, step=step, font=font)
    return dict(_pairs(tail), step=step)


PARSERS["language"] = _language


def _pc_hook(rest):
    step, _, tail = rest.partition(" ")
    fields = _pairs(tail)
    return dict(fields, step=step, late=int(fields["late"])) if "late" in fields else dict(fields, step=step)


PARSERS["pchook"] = _pc_hook

_REMOTE_KEY = _pattern(r"key (0x[0-9a-f]+) (down|up) flags (0x[0-9a-f]+) scan (0x[0-9a-f]+)$",
                       "vk", "direction", "flags", "scan")
_REMOTE_MOUSE = _pattern(r"mouse (0x[0-9a-f]+) at (-?\d+) (-?\d+)$", "flags", "x", "y")


def _remote(rest):
    if rest.startswith("key "):
        return dict(_REMOTE_KEY(rest), input="key")
    return dict(_REMOTE_MOUSE(rest), input="mouse")


PARSERS["remoteinput"] = _remote



def header_kinds(path=HEADER):
    """The kinds the trace header lists: the first word of each line of its table."""
    kinds = set()
    with open(path, encoding="utf-8") as f:
        for line in f:
            m = re.match(r"//   (\w+) ", line)
            if m:
                kinds.add(m[1])
    return kinds


if os.path.exists(HEADER) and header_kinds() != set(PARSERS):
    raise ImportError("linklog.py and PendantTrace.h list different kinds: %s / %s"
                      % (sorted(set(PARSERS)), sorted(header_kinds())))


def _parse(line):
    m = LINE.match(line.rstrip("\n"))
    if not m:
        return None
    kind, rest = m["kind"], m["rest"]
    parser = PARSERS.get(kind)
    fields = parser(rest) if parser else {}
    return Entry(float(m["t"]), kind, fields, rest)


class LinkLog:
    def __init__(self, path):
        self.path = path
        if os.path.exists(path):
            os.remove(path)

    def entries(self):
        if not os.path.exists(self.path):
            return []
        with open(self.path, encoding="utf-8", errors="replace") as f:
            # A line still being written (no line end yet) is read on the next call.
            return [e for e in (_parse(line) for line in f if line.endswith("\n")) if e]

    def events(self, name=None):
        """The events logged, or those of one event named as in LinkEvents.h ("LINK_EVENT_LINK_STATE")."""
        number = None if name is None else LINK_EVENTS[name]
        return [e for e in self.entries() if e.kind == "event" and (number is None or e.fields["event"] == number)]

    def pending(self, name):
        """Events of one name that the link posted and the layout window has not taken: how many now, and
        the most at any point of the trace."""
        number, now, most = LINK_EVENTS[name], 0, 0
        for e in self.entries():
            if e.kind in ("eventpost", "event") and e.fields["event"] == number:
                now += 1 if e.kind == "eventpost" else -1
                most = max(most, now)
        return now, most

    def commands(self, code=None):
        return [e for e in self.entries() if e.kind == "command" and (code is None or e.fields["code"] == code)]

    def tail(self, count):
        """The last count lines of the trace as written, for a failure's message."""
        if not os.path.exists(self.path):
            return []
        with open(self.path, encoding="utf-8", errors="replace") as f:
            return [line.rstrip("\n") for line in f.readlines()[-count:]]

    def unhandled(self):
        """How many commands the link posted to the layout window that it has not handled yet."""
        entries = self.entries()
        return sum(e.kind == "posted" for e in entries) - sum(e.kind == "handled" for e in entries)

    def beeps(self):
        return [e for e in self.entries() if e.kind == "beep"]

    def wait(self, predicate, timeout=5.0):
        """The entries once predicate(entries) holds, or None after timeout."""
        def holds():
            entries = self.entries()
            return [entries] if predicate(entries) else None
        found = wait_until(holds, timeout, 0.05)
        return found[0] if found else None
