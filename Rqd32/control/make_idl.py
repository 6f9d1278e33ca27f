#!/usr/bin/env python3
"""Writes the IDL of the ladder control's type library from the member lines of Rqd32Members.inc, the
same lines the C++ member table is made from. Usage: make_idl.py Rqd32Members.inc out.idl"""
import re
import sys

LIBID = "8A034B29-DF1F-4834-9E10-4F4B0F48DD32"
DISPATCH = "FE4DA2DA-F200-4888-A60E-2244275DD092"
EVENTS = "801A1EE7-A707-4930-812C-1507AD4190AC"
CLSID = "6C28EE73-0523-4D92-86A9-E0FEEE8E30B3"

LINE = re.compile(r"^RQD_(PROPERTY|STOCK_PROPERTY|METHOD|EVENT)\((.*)\)\s*$")


def parse(path):
    members = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            m = LINE.match(line.strip())
            if not m:
                continue
            kind, body = m.groups()
            if kind in ("PROPERTY", "STOCK_PROPERTY"):
                dispid, name, vtype = [x.strip() for x in body.split(",", 2)]
                members.append(("property", int(dispid), name, vtype, None))
            elif kind == "METHOD":
                dispid, name, rest = [x.strip() for x in body.split(",", 2)]
                result, params = rest.split(",", 1) if not rest.startswith("(") else ("void", rest)
                members.append(("method", int(dispid), name, result.strip(), params.strip()))
            else:
                dispid, name, params = [x.strip() for x in body.split(",", 2)]
                members.append(("event", int(dispid), name, "void", params))
    return members


def main():
    members = parse(sys.argv[1])
    out = [
        "// Made by make_idl.py from Rqd32Members.inc; do not edit.",
        "import \"oaidl.idl\";",
        "",
        f"[uuid({LIBID}), version(0.1), helpstring(\"Rqd32 ActiveX Control module\")]",
        "library Rqd32Lib",
        "{",
        "    importlib(\"stdole2.tlb\");",
        "",
        f"    [uuid({DISPATCH}), helpstring(\"Dispatch interface for Rqd32 Control\")]",
        "    dispinterface _DRqd32",
        "    {",
        "    properties:",
    ]
    for kind, dispid, name, vtype, _ in members:
        if kind == "property":
            out.append(f"        [id({dispid})] {vtype} {name};")
    out.append("    methods:")
    for kind, dispid, name, result, params in members:
        if kind == "method":
            out.append(f"        [id({dispid})] {result} {name}{params};")
    out += [
        "    };",
        "",
        f"    [uuid({EVENTS}), helpstring(\"Event interface for Rqd32 Control\")]",
        "    dispinterface _DRqd32Events",
        "    {",
        "    properties:",
        "    methods:",
    ]
    for kind, dispid, name, result, params in members:
        if kind == "event":
            out.append(f"        [id({dispid})] void {name}{params};")
    out += [
        "    };",
        "",
        f"    [uuid({CLSID}), helpstring(\"Rqd32 Control\"), control]",
        "    coclass Rqd32",
        "    {",
        "        [default] dispinterface _DRqd32;",
        "        [default, source] dispinterface _DRqd32Events;",
        "    };",
        "};",
        "",
    ]
    with open(sys.argv[2], "w", encoding="utf-8") as f:
        f.write("\n".join(out))


if __name__ == "__main__":
    main()
