"""The operator's steps with the shipped ladder editor docked in the shipped pendant, shared by the scenarios
that use them (a mixin of PendantCase): the controller draws program 129 into slot 0, the editor docks there
and loads the peer's ladder through the shared block; keys go to the window that holds the editor's focus,
as the keyboard sends them; the palette's entries and items are touched."""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from codes import REQUESTS  # noqa: E402
from pendant_case import WINE  # noqa: E402
from simulator import ladder, screen  # noqa: E402
from winrun import winpath  # noqa: E402

LADDER_READ = REQUESTS["REQ_LADDER_READ"]
VK_SPACE = 0x20
# The palette's delete-part mode (entry 8, third item).
DELETE_ENTRY, DELETE_ITEM = 8, 2
LADDER = {
    0: [["STR #00010", "OUT #00020"]],
    1: [["STR #00011", "AND #00012", "OUT #00021"], ["STR #00014", "OUT #00022"], ["STR-NOT #00015", "OUT #00023"]],
}


class EditorSteps:
    def prepare_editor(self):
        """The editor creates the ladder control by its class id: registered in this session's prefix. The
        peer serves LADDER."""
        result = WINE.run("regsvr32", "/s", winpath(WINE.bin("Rqd32.dll")))
        self.assertEqual(result.returncode, 0, "regsvr32 Rqd32.dll: %s" % (result.stderr.strip()[-600:]
                                                                         or result.stdout.strip()[-600:]))
        self.peer.image = ladder.build(LADDER)
        self.served = bytes(self.peer.image)
        self.peer.ladder_store_result = 0

    def editor_windows(self):
        """The editor's windows in the pendant's tree (another process's children of "Kelvadra Window")."""
        everything = WINE.children(self.window["hwnd"])
        host = next((w for w in everything if w["text"] == "Kelvadra Window"), None)
        if not host:
            return []
        return [w for w in everything if w["pid"] != host["pid"]]

    def editor_shown(self, title):
        return next((w for w in self.editor_windows() if w["text"] == title and w["visible"]), None)

    def editor_key(self, key):
        """A key stroke to the window that holds the editor's keyboard focus, as the keyboard sends it."""
        frame = next(w for w in self.editor_windows() if w["text"] == "KelvadraCE")
        focus = WINE.probe("focus", frame["hwnd"])
        self.assertTrue(focus and focus[0]["focus"], "the editor has no keyboard focus")
        WINE.probe("key", focus[0]["focus"], key)

    def palette(self, entry, item):
        """Opens the palette bar's entry (from 1, left to right) and touches the item of its drop-down."""
        bar = self.editor_shown("PullDownMenu")
        entries = sorted((w for w in WINE.children(bar["hwnd"]) if w["visible"] and w["parent"] == bar["hwnd"]),
                         key=lambda w: (w["rect"][0], w["id"]))
        WINE.probe("click", entries[entry - 1]["hwnd"], 5, 5)
        drop = self.wait_for(lambda: self.editor_shown("PullDownMenu SubMenu"))
        self.assertIsNotNone(drop, "palette entry %d opened nothing" % entry)
        items = sorted((w for w in WINE.children(drop["hwnd"]) if w["visible"]), key=lambda w: w["id"])
        WINE.probe("click", items[item]["hwnd"], 5, 5)

    def start_with_editor(self, second_slot=True):
        """The editor in slot 0, the active slot, with the peer's ladder loaded; slot 1 beside it, over the
        right half of slot 0, unless asked otherwise."""
        self.prepare_editor()
        self.start_pendant(start_screen=True)
        if second_slot:
            self.send(screen.winarea_create(0), screen.winarea_create(1), screen.winarea_draw(1, 3),
                      screen.winarea_draw(0, 0, program=129),
                      screen.winarea_update([(0, 0x0F, 0, 1), (1, 0x0F, 1, 0)]))
        else:
            self.send(screen.winarea_create(0), screen.winarea_draw(0, 0, program=129),
                      screen.winarea_update([(0, 0x0F, 0, 1)]))
        # Loaded: every chunk of the image read, the user ladder's lines counted by the editor.
        chunks = -(-len(self.served) // 1007)
        # A bound for failure only: on a loaded machine the editor (OLE, the control) has taken over 30 s to start.
        self.wait_requests(LADDER_READ, chunks + 1, timeout=90)
        line = self.wait_for(lambda: (lambda w: w if w and w["text"].endswith("/00002") else None)(
            next((w for w in self.editor_windows() if w["id"] == 1004), None)), timeout=20)
        # The trace's tail names each step the pendant took with the editor's window.
        self.assertIsNotNone(line, "the editor did not show the user ladder's three lines: %s; reads %d; %s"
                             % ([(w["id"], w["text"]) for w in self.editor_windows() if w["class"] == "Static"],
                                len(self.requests(LADDER_READ)), self.log.tail(12)))
        self.send(screen.winarea_active(0))

    def edit_first_contact(self):
        """Edit state, the delete-part mode and Space on the user ladder's first contact: the line is edited,
        not yet applied."""
        self.editor_key(VK_SPACE)
        self.assertIsNotNone(self.wait_for(lambda: self.editor_shown("PullDownMenu")), "no edit state")
        self.palette(DELETE_ENTRY, DELETE_ITEM)
        self.editor_key(VK_SPACE)
