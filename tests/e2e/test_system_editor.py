"""The shipped pendant hosts the shipped ladder editor with the shipped ladder control, against the
controller simulator: the controller draws program 129 into slot 0, the editor docks there and loads the
simulator's ladder through the shared block; the operator enters edit state with Space, deletes the first
contact of the user ladder's first line with the palette's delete-part mode and Space, applies the line
with Overwrite and writes the ladder; the simulator decodes the image it receives and finds exactly that
line changed. Making slot 1 the active one tells the editor that its slot is no longer active: the editor
closes its open menu; with slot 0 active again it takes the operator's keys. And a close while an edited
line's question is open: the controller draws its own window into the slot, so the pendant closes the
editor, and the simulator receives no write and no store. The editor's window tree is checked here; its
pixels on an X display, in test_x_display."""

import os
import re
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from codes import REQUESTS  # noqa: E402
from editor_steps import VK_SPACE, EditorSteps  # noqa: E402
from pendant_case import WINE, PendantCase  # noqa: E402
from simulator import ladder, screen  # noqa: E402

LADDER_READ, LADDER_WRITE, LADDER_STORE = (REQUESTS[n] for n in ("REQ_LADDER_READ", "REQ_LADDER_WRITE",
                                                                   "REQ_LADDER_STORE"))
# The editor's menu message for a touch on a sub-menu item (lparam the item's command + 1).
MENU_CLICK = 0x8104
# The palette's apply entry (9, first item), the main menu's Edit item and its write command, the apply
# question's Overwrite button.
APPLY_ENTRY, APPLY_ITEM = 9, 0
EDIT_TOP, WRITE_COMMAND, OVERWRITE = 100, 111, 1013
# The editor's report: its text field, and the language text of a write done.
ALERT_TEXT, SAVED = 1021, 1104


def editor_text(number):
    """A text of the editor's English language file, by number."""
    path = os.path.join(os.path.dirname(__file__), "..", "..", "data", "KelvadraCE", "KelvadraCE_EN.LNG")
    with open(path, encoding="utf-8-sig") as f:
        for line in f:
            m = re.match(r'(\d+)\s+"[^"]*",\s+"(.*)"\s*$', line)
            if m and int(m.group(1)) == number:
                return m.group(2)
    return None


class SystemEditorTest(EditorSteps, PendantCase):
    NAME = "SYSTEM-EDITOR"
    WORK_PREFIX = "e2e-system-editor-"

    def test_edit_write_and_active_slot(self):
        self.start_with_editor()

        # Edit state, the delete-part mode, Space on the first contact, the line applied and written.
        self.edit_first_contact()
        self.palette(APPLY_ENTRY, APPLY_ITEM)
        question = self.wait_for(lambda: self.editor_dialog(OVERWRITE))
        self.assertIsNotNone(question, "the apply question did not open")
        self.click_button(question, OVERWRITE)
        self.assertTrue(self.wait_for(lambda: not self.editor_shown("PullDownMenu")), "still in edit state")
        before = len(self.requests(LADDER_WRITE))
        sub = self.menu(EDIT_TOP)
        WINE.probe("post", sub["hwnd"], MENU_CLICK, 0, WRITE_COMMAND + 1)
        written = self.wait_for(lambda: bytes(self.peer.image) != self.served, timeout=30)
        self.assertTrue(written, "the ladder was not written back (%d write requests)"
                        % (len(self.requests(LADDER_WRITE)) - before))
        changed = ladder.changed_lines(self.served, bytes(self.peer.image))
        self.assertEqual(changed, [(1, 0, "STR #00011 AND #00012 OUT #00021", "STR #00012 OUT #00021")])
        # Stored too: the editor reports the write done.
        alert = self.wait_for(lambda: self.editor_dialog(ALERT_TEXT))
        self.assertIsNotNone(alert, "the editor did not report the write")
        text = next(c["text"] for c in WINE.children(alert["hwnd"]) if c["id"] == ALERT_TEXT)
        self.assertEqual(text, editor_text(SAVED))
        self.assertEqual(len(self.requests(LADDER_STORE)), 1)
        self.click_button(alert, 1)
        self.assertTrue(self.wait_for(lambda: self.editor_dialog(1) is None), "the editor's report stayed")

        # Slot 1 made active: the editor is told that its slot is no longer the active one and closes its
        # open menu; slot 0 active again: the editor takes the operator's keys again.
        sub = self.menu(EDIT_TOP)
        self.send(screen.winarea_active(1))
        self.assertTrue(self.wait_for(lambda: not WINE.info(sub["hwnd"])["visible"]), "the menu stayed open")
        self.send(screen.winarea_active(0))
        self.editor_key(VK_SPACE)
        self.assertIsNotNone(self.wait_for(lambda: self.editor_shown("PullDownMenu")), "no edit state")

    def test_a_close_that_ends_the_edited_lines_question_writes_nothing(self):
        """The pendant closes the editor while an edited line's question is open: nothing reaches the
        controller. The write's own question ("apply the line first?") cannot be opened from here: it asks
        about a line edited and not applied, which exists only in edit state, where the Edit menu offers no
        Write; going back to preview drops the unapplied changes. The editor's view tests close the editor
        with that question open."""
        self.start_with_editor()
        self.edit_first_contact()
        self.palette(APPLY_ENTRY, APPLY_ITEM)
        self.assertIsNotNone(self.wait_for(lambda: self.editor_dialog(OVERWRITE)), "the apply question did not open")

        # The controller's own window drawn into the slot: the pendant closes the editor, whose question is
        # still open. The editor's end, once the pendant has handled it, stands behind anything the editor
        # sent before it.
        self.send(screen.winarea_draw(0, 0))
        gone = self.log.wait(lambda entries: any(e.kind == "hosted" and e.fields["step"] == "gone"
                                                 for e in entries), timeout=30)
        self.assertIsNotNone(gone, "the editor did not end: %s" % self.log.tail(12))
        self.assertEqual(len(self.requests(LADDER_WRITE)), 0, "the close wrote the ladder")
        self.assertEqual(len(self.requests(LADDER_STORE)), 0, "the close stored the ladder")
        self.assertEqual(bytes(self.peer.image), self.served)

    def editor_dialog(self, control):
        """The editor's visible dialog that holds the control, or None."""
        frame = next(w for w in self.editor_windows() if w["text"] == "KelvadraCE")
        return next((w for w in WINE.windows() if w["visible"] and w["pid"] == frame["pid"]
                     and any(c["id"] == control for c in WINE.children(w["hwnd"]))), None)

    def click_button(self, dialog, control):
        button = next(c for c in WINE.children(dialog["hwnd"]) if c["id"] == control)
        WINE.probe("click", button["hwnd"], 5, 5)

    def menu(self, top):
        """Touches the editor's main-menu item and returns the sub-menu it opens."""
        item = next(w for w in self.editor_windows() if w["text"] != "" and w["id"] == top and w["class"] == "Button"
                    and w["visible"])
        WINE.probe("click", item["hwnd"], 5, 5)
        sub = self.wait_for(lambda: next((w for w in self.editor_windows() if w["text"] == "MainMenu SubMenu"
                                          and w["visible"]), None))
        self.assertIsNotNone(sub, "main-menu item %d opened nothing" % top)
        return sub

if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
