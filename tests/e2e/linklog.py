"""Reads the pendant's test log (VPXMAIN_LINK_LOG): one line per controller command and link event that
reached the layout window ("command", and "handled" once its handler returned), per command the link posted
to it ("posted"), per link event, per key-mode change of the main dialog and per beep."""

import os
import re

from codes import LINK_EVENTS
from winrun import wait_until

LINE = re.compile(r"(?P<t>[0-9.]+) (?P<kind>\w+) (?P<rest>.*)")



class Entry:
    def __init__(self, when, kind, fields, text):
        self.when = when
        self.kind = kind        # "event", "command", "posted", "handled", "beep" ...
        self.fields = fields
        self.text = text

    def __repr__(self):
        return "%s %s" % (self.kind, self.text)


def _parse(line):
    m = LINE.match(line)
    if not m:
        return None
    kind, rest = m["kind"], m["rest"]
    fields = {}
    if kind == "event":
        number, _, tail = rest.partition(" ")
        fields["event"] = int(number)
        for key, value in re.findall(r"(\w+)=(\S*)", tail):
            fields[key] = value
        if "text=" in tail:
            fields["text"] = tail.split("text=", 1)[1]
        if "value" in fields:
            fields["value"] = int(fields["value"], 16)
        if "lamps" in fields:
            fields["lamps"] = int(fields["lamps"], 16)
    elif kind == "command":
        for key, value in re.findall(r"(\w+)=(\S*)", rest):
            fields[key] = value
        fields["code"] = int(fields["code"], 16)
        fields["data"] = bytes.fromhex(fields.get("data", ""))
    elif kind == "beep":
        fields["ms"] = int(rest)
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
            return [e for e in (_parse(line) for line in f) if e]

    def events(self, name=None):
        """The events logged, or those of one event named as in LinkEvents.h ("LINK_EVENT_LINK_STATE")."""
        number = None if name is None else LINK_EVENTS[name]
        return [e for e in self.entries() if e.kind == "event" and (number is None or e.fields["event"] == number)]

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
