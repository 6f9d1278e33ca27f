"""The README's Windows section against the programs: each command runs alike in Command Prompt and PowerShell
(one line, nothing either shell reads for itself), names the programs where the section has them copied and as
the build names them, and its firewall rules let in the ports the programs receive on, read from the code's
own constants; the ports its text names are the programs' ports. No block that is pasted as it stands changes
an adapter's address: that command names the adapter, found first, and stands alone.

    python3 tests/readme/test_windows_section.py [--source <tree>]
"""

import os
import re
import sys
import unittest

SOURCE = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
if "--source" in sys.argv:
    at = sys.argv.index("--source")
    SOURCE = os.path.abspath(sys.argv[at + 1])
    del sys.argv[at:at + 2]

FOLDER = "C:\\Program Files\\XQB\\"

# The constants of the ports each program binds, by file and name, and whether it receives on them. The
# values come from the code; a renamed or moved constant fails the test.
PORTS = {
    "Vpx.exe": [("Vpx/portable/LauncherPackets.h", "kConnectReplyPort", True),
                ("Vpx/portable/LauncherPackets.h", "kDiscoveryReplyPort", True),
                ("Vpx/portable/LauncherPackets.h", "kConnectPort", False),
                ("Vpx/portable/LauncherPackets.h", "kDiscoveryPort", False)],
    "VpxMain.exe": [("VpxMain/transfer/CFileTransferSocket.cpp", "kReceivePort", True),
                    ("VpxMain/transfer/CFileTransferSocket.cpp", "kSendPort", False),
                    ("VpxMain/link/portable/LinkPackets.h", "kPortControllerCommand", True),
                    ("VpxMain/link/portable/LinkPackets.h", "kPortPendantEcho", True),
                    ("VpxMain/link/portable/LinkPackets.h", "kPortLamp", True),
                    ("VpxMain/link/portable/LinkPackets.h", "kPortKey", False),
                    ("VpxMain/link/portable/LinkPackets.h", "kPortPendantCommand", False),
                    ("VpxMain/link/portable/LinkPackets.h", "kPortControllerEcho", False),
                    ("VpxMain/transfer/RequestChannel.cpp", "kReplyPort", True),
                    ("VpxMain/transfer/RequestChannel.cpp", "kRequestPort", False),
                    ("VpxMain/transfer/RequestChannel.cpp", "kAckPort", False)],
}
# The request channel's image socket receives on a port the system chooses: no rule can name it.
IMAGE_SOCKET = ("VpxMain/transfer/RequestChannel.cpp", "return 0; // the image socket: a port the system chooses")

# Outside double quotes, what either shell reads for itself: cmd's & | < > ^ and PowerShell's ; ` $ ' ( ) { }
# (a comma goes to a program as it stands in both); anywhere, cmd's % and PowerShell's $ and `.
UNQUOTED_SPECIAL = set("&|<>^;`$'(){}%")
QUOTED_SPECIAL = set("%$`")


def read(relative):
    with open(os.path.join(SOURCE, relative), encoding="utf-8") as f:
        return f.read()


def constant(relative, name):
    found = re.search(r"\b%s\s*=\s*(\d+)" % re.escape(name), read(relative))
    if not found:
        raise AssertionError("%s has no constant %s" % (relative, name))
    return int(found.group(1))


def section():
    text = read("README.md")
    start = text.index("## On Windows\n")
    end = text.index("\n## ", start + 1)
    return text[start:end]


def blocks(text):
    """The section's code blocks, each as its lines."""
    found, inside = [], False
    for line in text.splitlines():
        if line.strip().startswith("```"):
            inside = not inside
            if inside:
                found.append([])
        elif inside and line.strip():
            found[-1].append(line.strip())
    return found


def commands(text):
    """The lines of the section's code blocks."""
    return [line for block in blocks(text) for line in block]


def changes_an_address(command):
    """A netsh command that sets or adds an adapter's address (netsh interface ip or ipv4)."""
    w = [word.lower() for word in words(command)]
    return w[:2] == ["netsh", "interface"] and w[3:5] in (["set", "address"], ["add", "address"])


def words(command):
    """The command's arguments as both shells hand them to a program: split at blanks outside double
    quotes, the quotes removed."""
    out, word, quoted = [], "", False
    for c in command:
        if c == '"':
            quoted = not quoted
        elif c == " " and not quoted:
            if word:
                out.append(word)
            word = ""
        else:
            word += c
    if word:
        out.append(word)
    return out


def options(command):
    """The key=value arguments of a netsh command."""
    return dict(w.split("=", 1) for w in words(command) if "=" in w)


def built_program(folder, kind):
    """The file name the build gives the target of folder's CMakeLists.txt."""
    found = re.search(r"add_(executable|library)\((\w+) (WIN32|SHARED)", read(folder + "/CMakeLists.txt"))
    if not found:
        raise AssertionError("no program in %s/CMakeLists.txt" % folder)
    return found.group(2) + kind


class WindowsSectionTest(unittest.TestCase):
    def setUp(self):
        self.text = section()
        self.commands = commands(self.text)
        self.assertTrue(self.commands, "the section has no commands")

    def test_each_command_is_one_line_alike_in_both_shells(self):
        for command in self.commands:
            with self.subTest(command=command):
                self.assertFalse(command.endswith(("^", "`")), "a continued line")
                self.assertEqual(command.count('"') % 2, 0, "an open quote")
                quoted = False
                for c in command:
                    if c == '"':
                        quoted = not quoted
                    special = QUOTED_SPECIAL if quoted else UNQUOTED_SPECIAL
                    self.assertNotIn(c, special, "read by a shell")
                for word in command.split():
                    self.assertFalse(word.startswith(("@", "#")), "read by PowerShell: " + word)

    def test_the_programs_named_are_the_built_ones_in_the_folder(self):
        launcher, pendant = built_program("Vpx", ".exe"), built_program("VpxMain", ".exe")
        control = built_program("Rqd32/control", ".dll")
        # The launcher starts the pendant from its own folder.
        self.assertIn('m_programFolder + L"%s"' % pendant, read("Vpx/CMainFrame.cpp"))
        paths = [o["program"] for o in map(options, self.commands) if "program" in o]
        paths += [w for c in self.commands if words(c)[0] == "regsvr32" for w in words(c)[1:]]
        self.assertTrue(paths)
        for path in paths:
            with self.subTest(path=path):
                self.assertTrue(path.startswith(FOLDER), "not in the folder the section copies to")
                self.assertIn(path[len(FOLDER):], (launcher, pendant, control))
        self.assertIn(FOLDER + control, paths)
        self.assertIn("Start `%s%s`" % (FOLDER, launcher), self.text)

    def test_the_firewall_rules_let_in_what_each_program_receives(self):
        firewall = ["netsh", "advfirewall", "firewall"]
        image_socket = IMAGE_SOCKET[1] in read(IMAGE_SOCKET[0])
        deleted, allowed = set(), []
        for command in self.commands:
            if words(command)[:4] == firewall + ["delete"]:
                self.assertEqual(options(command)["name"], "all")
                deleted.add(options(command)["program"])
            if words(command)[:4] != firewall + ["add"]:
                continue
            rule = options(command)
            self.assertIn("program", rule, "a rule for every program: " + command)
            program = rule["program"][len(FOLDER):]
            allowed.append(program)
            with self.subTest(program=program):
                self.assertEqual((rule.get("dir"), rule.get("action"), rule.get("protocol")), ("in", "allow", "UDP"))
                # Every rule of the program goes first, the block rules a dismissed prompt left among them.
                self.assertIn(rule["program"], deleted, "no delete before the rule")
                received = {constant(f, n) for f, n, receives in PORTS[program] if receives}
                if program == "VpxMain.exe" and image_socket:
                    self.assertNotIn("localport", rule, "the image socket's port is the system's choice")
                else:
                    self.assertEqual({int(p) for p in rule["localport"].split(",")}, received)
        self.assertEqual(sorted(allowed), sorted(PORTS), "one rule a program")

    def test_no_block_to_paste_changes_an_adapters_address(self):
        # An address command changes whichever adapter carries the name it gives: an adapter's usual name
        # (Ethernet) may be the office network's. It comes after the command that lists the adapters' names,
        # alone in its block, and names no adapter but the one the reader puts in.
        listed = False
        found = []
        for block in blocks(self.text):
            for command in block:
                lowered = [w.lower() for w in words(command)]
                listed = listed or lowered[:5] == ["netsh", "interface", "ipv4", "show", "interfaces"]
                if not changes_an_address(command):
                    continue
                found.append(command)
                with self.subTest(command=command):
                    self.assertEqual(block, [command], "an address command in a block of other commands")
                    self.assertTrue(listed, "an address command before the adapters' names are listed")
                    self.assertEqual(options(command).get("name"), "NAME", "an address command names an adapter")
        self.assertEqual(len(found), 1, "the section gives the address command once")

    def test_the_ports_the_text_names_are_the_programs(self):
        named = {int(p) for p in re.findall(r"\b1\d{4}\b", self.text)}
        bound = {constant(f, n) for ports in PORTS.values() for f, n, _ in ports}
        self.assertEqual(named, bound)


if __name__ == "__main__":
    unittest.main()
