"""The alarm detail in the general area against the controller simulator: a slot drawn for alarm detail
(program number 1) takes the controller's alarm-help request and shows the alarm's content, cause and
measure, read from the help file in the program's data folder; a help file that is missing shows the
request's own status text with the file's name; a path that leaves the data folder opens nothing, not even
a help file that lies where the path leads; a slot drawn as a plain window again hides the detail."""

import os
import re
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from pendant_case import WINE, StandInCase  # noqa: E402
from simulator import screen  # noqa: E402

# The alarm-detail window's controls.
CAPTION, CONTENT, CAUSE_CAPTION, CAUSE, MEASURE_CAPTION, MEASURE, PREVIOUS, NEXT = range(2244, 2252)
STATUS_TEXTS = ("NO LINK", "HELP FILE NOT FOUND", "NO HELP FOR THIS ALARM", "HELP FILE DAMAGED", "LOADING")
# Controller type 0 reads the help files of this model.
MODEL = "KTR5100micro"
HELP = ("No,Sub,Content,Key,More,Cause,Measure\r\n"
        "0007,a,Servo power cut off,,Check the stop circuit.,The servo power was cut by a signal.,"
        "\"Release the emergency stop.\nTurn the servo power on.\",,,\r\n"
        ",,,,,The door interlock opened.,Close the safety fence door.,,,\r\n"
        "0008,b,Eight,,,Cause 8,Measure 8,,,\r\n")
OUTSIDE = ("No,Sub,Content,Key,More,Cause,Measure\r\n"
           "0007,a,OUTSIDE CONTENT,,,OUTSIDE CAUSE,OUTSIDE MEASURE,,,\r\n")


def language_text(number):
    """A text of the English language file the pendant loads."""
    path = os.path.join(os.path.dirname(__file__), "..", "..", "data", "DiskOnChip", "VpxMain_EN.lng")
    with open(path, encoding="utf-8") as f:
        return re.search(r'^%d\t\S+\t;"([^"]*)"' % number, f.read(), re.M)[1]


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", newline="") as f:
        f.write(text)


class AlarmDetailTest(StandInCase):
    NAME = "ALARMDETAIL"
    WORK_PREFIX = "e2e-alarm-detail-"

    def setUp(self):
        super().setUp()
        write(os.path.join(self.program, "DiskOnChip", "ALARM", MODEL, "EN", "ALARM.csv"), HELP)
        # Where "\ALARM\..\..\EN\ALARM.csv" would lead if it were followed out of the data folder.
        write(os.path.join(self.program, MODEL, "EN", "ALARM.csv"), OUTSIDE)

    def open_alarm_slot(self, program=screen.ALARM_DETAIL_PROGRAM):
        """Slot 0 over the whole area: a title line and, for alarm detail, the alarm-detail window under it."""
        self.send(screen.winarea_buff(0, screen.KIND_TITLE, 0, 1), screen.winarea_buff(0, screen.KIND_MAIN, 0, 4),
                  screen.winarea_text(0, screen.KIND_TITLE, 0, 0, "ALARM 0007"),
                  screen.winarea_draw_planes(0, 0, screen.KIND_TITLE | screen.KIND_MAIN,
                                             {screen.KIND_TITLE: (0, 0, 1), screen.KIND_MAIN: (0, 0, 4)},
                                             program=program),
                  screen.winarea_update([(0, 0x0F, 0, 1)]))

    def main_pane(self):
        [pane] = [c for c in WINE.children(self.window["hwnd"]) if c["text"] == "Multi Window" and c["visible"]]
        return pane

    def detail(self):
        """The alarm-detail window's controls by id, with the window itself under 0 (none while it has none)."""
        pane = self.main_pane()
        below = WINE.children(pane["hwnd"])
        controls = {c["id"]: c for c in below if CAPTION <= c["id"] <= NEXT}
        if CAPTION not in controls:
            return {}
        controls[0] = next(c for c in below if c["hwnd"] == controls[CAPTION]["parent"])
        return controls

    def wait_detail(self, condition):
        """The controls once the window exists and condition holds for them."""
        def met():
            d = self.detail()
            return d if d and condition(d) else None
        found = self.wait_for(met)
        self.assertTrue(found, self.detail())
        return found

    def request(self, path, number=7):
        self.send(*screen.alarm_file_request(0, path, number, texts=STATUS_TEXTS))

    def test_help_text_missing_file_and_confinement(self):
        self.start_pendant()
        self.send(screen.winarea_create(0))
        self.open_alarm_slot()

        # The help text: content with its fifth column, the first page's cause and measure, ">" to the second.
        self.request("\\ALARM\\EN\\ALARM.csv")
        d = self.wait_detail(lambda d: d[CAUSE]["visible"] and d[CAUSE]["text"])
        self.assertTrue(d[0]["visible"])
        self.assertEqual(d[CAPTION]["text"], language_text(1032))
        self.assertEqual((d[CAUSE_CAPTION]["text"], d[MEASURE_CAPTION]["text"]), (language_text(1033),
                                                                                  language_text(1034)))
        # The fifth column joins with CR LF CR LF, and the window turns each LF into CR LF.
        self.assertEqual(d[CONTENT]["text"], "Servo power cut off\r\r\n\r\r\nCheck the stop circuit.")
        self.assertEqual(d[CAUSE]["text"], "The servo power was cut by a signal.")
        self.assertEqual(d[MEASURE]["text"], "Release the emergency stop.\r\nTurn the servo power on.")
        self.assertEqual((d[PREVIOUS]["visible"], d[NEXT]["visible"]), (False, True))
        # It lies in the main pane, under the pane's three top rows.
        pane = self.main_pane()["rect"]
        box = d[0]["rect"]
        self.assertTrue(pane[0] <= box[0] and box[2] <= pane[2] and pane[1] < box[1] < pane[3], (pane, box))
        WINE.probe("command", d[0]["hwnd"], NEXT)
        d = self.wait_detail(lambda d: d[CAUSE]["text"] == "The door interlock opened.")
        self.assertEqual(d[MEASURE]["text"], "Close the safety fence door.")
        self.assertEqual((d[PREVIOUS]["visible"], d[NEXT]["visible"]), (True, False))

        # A help file that is not there: the request's text for status 2 and the file's name.
        self.request("\\ALARM\\EN\\NONE.csv")
        d = self.wait_detail(lambda d: d[CAPTION]["text"] == STATUS_TEXTS[1])
        self.assertEqual((d[CONTENT]["visible"], d[CONTENT]["text"]), (True, "(NONE.csv)"))
        self.assertFalse(d[CAUSE]["visible"] or d[MEASURE]["visible"])

        # A path out of the data folder opens nothing, though a help file lies where it leads.
        self.request("\\ALARM\\EN\\ALARM.csv")
        self.wait_detail(lambda d: d[CAUSE]["visible"])
        self.request("\\ALARM\\..\\..\\EN\\ALARM.csv")
        d = self.wait_detail(lambda d: d[CAPTION]["text"] == STATUS_TEXTS[1])
        self.assertEqual(d[CONTENT]["text"], "(ALARM.csv)")
        self.assertFalse(any("OUTSIDE" in c["text"] for c in d.values()), d)

        # Paths naming a device, with or without an extension: refused as the path out of the folder is,
        # nothing opened. (A device in the language's place is never reached: the English folder stands in.)
        for path, name in (("\\ALARM\\EN\\NUL", "(NUL)"), ("\\COM1", "(COM1)"),
                           ("\\ALARM\\EN\\CON.csv", "(CON.csv)"), ("\\ALARM\\EN\\aux.csv", "(aux.csv)")):
            self.request("\\ALARM\\EN\\ALARM.csv")
            self.wait_detail(lambda d: d[CAUSE]["visible"])
            self.request(path)
            d = self.wait_detail(lambda d: d[CAPTION]["text"] == STATUS_TEXTS[1])
            self.assertEqual(d[CONTENT]["text"], name, path)

        # The slot drawn as a plain controller window: the detail goes.
        self.open_alarm_slot(program=0)
        self.assertTrue(self.wait_for(lambda: not self.detail()[0]["visible"]), self.detail())


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
