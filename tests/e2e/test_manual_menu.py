"""The manuals' menu against the controller simulator, with a memory stick faked as "C:\\USB Memory\\VORNEXA"
in the Wine prefix and the hosted-program stand-in as the PDF viewer below a program folder of the
scenario's own. MENU SETTING loads, saves and deletes the menu file and refuses bad ones with the line;
the menu holds the file's entries and the three fixed ones; a chosen entry asks the controller for the
viewer, whose run command starts it with the quoted name; its end is reported to the controller."""

import os
import shutil
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from codes import REQUESTS  # noqa: E402
from pendant_case import WINE, PendantCase, StandInCase  # noqa: E402
from simulator import screen  # noqa: E402

MENU_PROGRAM, EXTAPP_LINK, EXTAPP_ENDED = (REQUESTS[n] for n in ("REQ_MENU_PROGRAM", "REQ_EXTAPP_LINK",
                                                                 "REQ_EXTAPP_ENDED"))
PENDANT_READY = REQUESTS["REQ_PENDANT_READY"]
MANUALS, VIEWER = 102, 0x87
# The main menu's sub-menu rows: 53 pixels apart from 6 (tests/e2e/test_main_menu.py).
ROW, FIRST_ROW = 53, 6
# Dialog 2020's buttons and the alert's two buttons and two lines.
LOAD, SAVE, DELETE = 2254, 2255, 2256
YES, OK, LINE1, LINE2 = 2109, 2110, 2113, 2114
PEER_TITLE = "Hosted peer"

PAIRS = "FILE1=arc.pdf\r\nMENU1=Arc welding\r\nFILE2=\"spot gun.pdf\"\r\nMENU2=Spot\r\nFILE3=gone.pdf\r\nMENU3=Gone\r\n"
VALID = ("; manuals\r\n[JAPANESE]\r\n" + PAIRS + "[ENGLISH]\r\n" + PAIRS).encode("ascii")


def pairs(count):
    return "".join("FILE%d=m.pdf\r\nMENU%d=M\r\n" % (n, n) for n in range(1, count + 1))


class ManualMenuTest(StandInCase):
    NAME = "MANUALS"
    WORK_PREFIX = "e2e-manuals-"
    CLEAR_PROFILE = False
    STAND_INS = (("DiskOnChip/PDFViewer", "VpxPDFViewer.exe"),)
    START_SCREEN = False

    @staticmethod
    def wait_for(condition, timeout=30):
        """PendantCase.wait_for with a bound for a loaded machine, where one probe call can take seconds."""
        return PendantCase.wait_for(condition, timeout)

    def setUp(self):
        super().setUp()
        # The pendant's current drive is the prefix's C: (its user folder), so "\USB Memory" is its root.
        self.usb = os.path.join(WINE.prefix, "drive_c", "USB Memory")
        shutil.rmtree(self.usb, ignore_errors=True)
        self.stick = os.path.join(self.usb, "VORNEXA")
        os.makedirs(self.stick)
        for name in ("arc.pdf", "spot gun.pdf"):
            with open(os.path.join(self.stick, name), "wb") as f:
                f.write(b"%PDF-1.4\n")
        self.on_stick = os.path.join(self.stick, "ManualMenu.ini")
        self.in_use = os.path.join(WINE.documents(), "XQB", "DiskOnChip", "PP_Sys", "ManualMenu.ini")
        self.kept = self.read(self.in_use)
        self.remove(self.in_use)

    def tearDown(self):
        super().tearDown()
        shutil.rmtree(self.usb, ignore_errors=True)
        self.remove(self.in_use)
        if self.kept is not None:
            self.write(self.in_use, self.kept)

    @staticmethod
    def read(path):
        if not os.path.isfile(path):
            return None
        with open(path, "rb") as f:
            return f.read()

    @staticmethod
    def write(path, data):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)

    @staticmethod
    def remove(path):
        if os.path.isdir(path):
            shutil.rmtree(path)
        elif os.path.exists(path):
            os.remove(path)

    def start_pendant(self):
        super().start_pendant()
        # Manual flags in start-up parameter P1, and a top item for the manuals' sub-menu.
        self.assertTrue(screen.start_up(self.ctl.command, p={1: 1}, menu=(("MANUALS", MANUALS, 1),)))
        self.wait_requests(PENDANT_READY, 1, timeout=10)
        self.settle()
        self.screen = next(c for c in WINE.children(self.window["hwnd"]) if c["id"] == 2)
        self.button = self.wait_for(self.manuals_button)
        self.assertIsNotNone(self.button, "no MANUALS item in the main menu")

    # The manuals' sub-menu.
    def manuals_button(self):
        """The main menu's MANUALS item once it is shown."""
        column = next((w for w in WINE.children(self.screen["hwnd"]) if w["text"] == "MainMenu"), None)
        if column is None:
            return None
        return next((w for w in WINE.children(column["hwnd"]) if w["id"] == MANUALS and w["visible"]), None)

    def sub_menu(self):
        """The opened sub-menu, or None."""
        return next((w for w in WINE.children(self.screen["hwnd"])
                     if w["text"] == "MainMenu SubMenu" and w["visible"]), None)

    def open_manuals(self):
        """Clicks the top item and waits for its sub-menu."""
        WINE.probe("click", self.button["hwnd"], 20, 20)
        sub = self.wait_for(self.sub_menu)
        self.assertIsNotNone(sub, "the manuals' sub-menu did not open")
        return sub

    def close_manuals(self):
        """Clicks the top item again and waits until its sub-menu is gone."""
        WINE.probe("click", self.button["hwnd"], 20, 20)
        self.assertTrue(self.wait_for(lambda: self.sub_menu() is None), "the manuals' sub-menu stayed")

    def rows(self):
        """The height of the opened sub-menu, which grows by a row pitch per entry (closed again after)."""
        sub = self.open_manuals()
        height = sub["rect"][3] - sub["rect"][1]
        self.close_manuals()
        return height

    def choose(self, row):
        """Clicks a row of the sub-menu. The choice closes it before the next click on the top item is
        handled (clicks posted to one thread are handled in order), so nothing waits for that."""
        sub = self.open_manuals()
        WINE.probe("click", sub["hwnd"], 60, FIRST_ROW + row * ROW + 20)

    # Dialogs.
    def dialogs(self):
        """The pendant's visible dialogs other than its main one and the key sheet."""
        return [w for w in WINE.windows() if w["visible"] and w["pid"] == self.window["pid"] and
                w["class"] == "#32770" and w["hwnd"] != self.window["hwnd"] and not self.is_key_sheet(w)]

    def wait_dialog(self, control):
        """The pendant's dialog with a control of this id, and its controls by id."""
        def found():
            for w in self.dialogs():
                controls = {c["id"]: c for c in WINE.children(w["hwnd"])}
                if control in controls:
                    return w, controls
            return None
        shown = self.wait_for(found)
        self.assertIsNotNone(shown, "no dialog with control %d" % control)
        return shown

    def wait_gone(self, dialog):
        self.assertTrue(self.wait_for(lambda: WINE.info(dialog["hwnd"]) is None), "the dialog stayed")

    def setting(self, operation, fails=False):
        """MENU SETTING, the operation and YES; with fails, the failure alert's two lines (the alert closed
        with OK), else checks that no alert came."""
        self.choose(5 if self.read(self.in_use) else 2)
        dialog, _ = self.wait_dialog(LOAD)
        WINE.probe("command", dialog["hwnd"], operation)
        self.wait_gone(dialog)
        question, _ = self.wait_dialog(YES)
        WINE.probe("command", question["hwnd"], YES)
        self.wait_gone(question)
        if not fails:
            # An alert would be made by the answer's handler before its thread takes a sent message again.
            self.assertTrue(WINE.probe("send", self.window["hwnd"], 0, 0, 0), "the pendant did not answer")
            self.assertEqual(self.dialogs(), [])
            return None
        alert, controls = self.wait_dialog(LINE1)
        WINE.probe("command", alert["hwnd"], OK)
        self.wait_gone(alert)
        return controls[LINE1]["text"], controls[LINE2]["text"]

    def test_menu_setting_loads_saves_and_deletes_the_menu_file(self):
        self.start_pendant()
        fixed_only = self.rows()

        # Nothing on the stick and no file in use: each operation fails and says so (no line read: "**").
        self.assertEqual(self.setting(LOAD, fails=True), ("Failed to load.", "Line: **"))
        for operation, text in ((SAVE, "Failed to save."), (DELETE, "Failed to delete.")):
            with self.subTest(operation=operation):
                self.assertIn(text, self.setting(operation, fails=True))

        # A valid file is copied into use; the menu shows its three entries above the fixed ones.
        self.write(self.on_stick, VALID)
        self.setting(LOAD)
        self.assertEqual(self.read(self.in_use), VALID)
        self.assertEqual(self.rows() - fixed_only, 3 * ROW)

        # Refused files name the line where the check stopped; the file in use stays.
        refused = (("17th pair", "[JAPANESE]\r\n" + pairs(17), "34"),
                   ("25-byte text", "[JAPANESE]\r\nFILE1=a.pdf\r\nMENU1=" + "x" * 25 + "\r\n", "3"),
                   ("outside the folder", "[JAPANESE]\r\nFILE1=..\\x.pdf\r\nMENU1=X\r\n", "2"),
                   ("unreadable", None, "**"))
        for name, text, line in refused:
            with self.subTest(name):
                self.remove(self.on_stick)
                if text is None:
                    os.makedirs(self.on_stick)
                else:
                    self.write(self.on_stick, text.encode("ascii"))
                failed = self.setting(LOAD, fails=True)
                self.assertEqual(failed, ("Failed to load.", "Line: " + line))
                self.assertEqual(self.read(self.in_use), VALID)

        # Save onto an unwritable stick fails; onto the stick it copies the file back.
        self.assertIn("Failed to save.", self.setting(SAVE, fails=True))  # the name is still a folder
        self.remove(self.on_stick)
        self.setting(SAVE)
        self.assertEqual(self.read(self.on_stick), VALID)

        # Delete removes the file in use and the menu is back to the fixed entries.
        self.setting(DELETE)
        self.assertIsNone(self.read(self.in_use))
        self.assertEqual(self.rows(), fixed_only)

    def viewer_window(self):
        return next((w for w in WINE.windows() if w["text"] == PEER_TITLE and w["visible"]), None)

    def test_a_chosen_manual_opens_in_the_viewer_until_its_end(self):
        self.write(self.in_use, VALID)
        self.start_pendant()
        # Rows: Arc welding, Spot, Gone (no such file), USERS MANUAL, MANUAL LIST, MENU SETTING.
        cases = ((0, '"arc.pdf"'), (1, '"spot gun.pdf"'), (3, '"PreviousManual"'), (4, '"*.pdf"'))
        for row, name in cases:
            with self.subTest(row=row):
                asked = len(self.requests(MENU_PROGRAM))
                ended = len(self.requests(EXTAPP_ENDED))
                self.choose(row)
                request = self.wait_requests(MENU_PROGRAM, asked + 1)
                self.assertEqual(request[-1].payload[:1], bytes([135]))
                self.send(screen.program_run(VIEWER))
                logged = self.wait_lines("viewer-name", len(cases))
                self.assertEqual(logged[-1], "viewer-name " + name)
                viewer = self.wait_for(self.viewer_window)
                self.assertIsNotNone(viewer, "the viewer did not report its window")
                WINE.probe("close", viewer["hwnd"])
                done = self.wait_requests(EXTAPP_ENDED, ended + 1)
                self.assertEqual(done[-1].payload[:3], bytes([135, 0, 0]))
                links = [r.sub for r in self.requests(EXTAPP_LINK)]
                self.assertEqual(links[-1:], [2])
                self.assertTrue(self.wait_for(lambda: self.viewer_window() is None), "the viewer stayed")
        self.assertEqual(len(self.lines("viewer-name")), len(cases))

        # A listed manual missing from the stick: the alert, and no viewer.
        asked = len(self.requests(MENU_PROGRAM))
        self.choose(2)
        self.wait_requests(MENU_PROGRAM, asked + 1)
        # The run command's handler shows the alert and returns once it is closed: settled after that.
        self.assertTrue(self.ctl.command.send(screen.program_run(VIEWER)))
        alert, controls = self.wait_dialog(LINE1)
        self.assertIn("There is no selected manual.", (controls[LINE1]["text"], controls[LINE2]["text"]))
        WINE.probe("command", alert["hwnd"], OK)
        self.wait_gone(alert)
        self.settle()
        self.assertEqual(len(self.lines("viewer-name")), len(cases))


if __name__ == "__main__":
    unittest.main()
