"""The controller's language switch in the shipped program, against the controller simulator: the main program
is copied with the hosted-program stand-in (as the ladder editor, a user program, the zero-point tool and an
external application) into a program folder of the scenario's own. English, then Japanese, then Korean: the
launcher bar's captions follow the language file, each docked program hears the new language once (the
editor TELA_LOCALE, the user program VPX2EXE_LANGUAGE_CMD, the zero-point tool command 7) and so does the
external application in front; Korean's file is taken out of the program folder, which the operator is told
with the file's cause code; Chinese is read from its shipped file in its own code page (936) although the
program runs with a Japanese ANSI code page (932). Then DEFAULT LAYOUT after a slot-font change: the slot
fonts are back to standard in the key packet and the settings file, and the focus ends on the general area.
Wine does not draw another process's docked window, so the window tree and the stand-in's log are checked,
not pixels.

Then a controller alternating, for 20 s and as fast as the pendant echoes, a language whose file is missing
and one whose file is there, while an operator closes each error box that opens: never two boxes at once,
the pendant lives, and it ends in the last language ordered (its texts, number, font and key sheet)."""

import os
import sys
import threading
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from codes import read_codes  # noqa: E402
from orderpeer import OrderPeer  # noqa: E402
from pendant_case import WINE, PendantCase, StandInCase  # noqa: E402
from simulator import screen, wire  # noqa: E402
from winrun import wait_until  # noqa: E402

VPX2EXE = read_codes("shared/HostedProgramProtocol.h", "VPX2EXE_")
LANGUAGE_CMD = VPX2EXE["VPX2EXE_LANGUAGE_CMD"]
TELA_LOCALE = 7
JAPANESE, GERMAN, HANGUL, CHINESE = 0, 2, 8, 9
EDITOR, OFFSET = 129, 65
LAUNCHER_BAR = 800
MENU = ("[APPLICATION_INFO]\r\nAPP_NUM = 2\r\n"
        "[APPLICATION_INFO1]\r\nAPP_TYPE = APP_TYPE_EMBEDDED\r\n"
        "APP_PATH = PP_APP\\User\\UserPeer.exe\r\nSUBMENU_NAME_ENGLISH = User\r\n"
        "[APPLICATION_INFO2]\r\nTOPMENU_ID = 0x10\r\nAPP_TYPE = APP_TYPE_OVERLAPPED_EXE\r\n"
        "APP_PATH = PP_APP\\Ext\\ExtApp.exe\r\nSUBMENU_NAME_ENGLISH = Ext\r\nAPP_NAME = Ext\r\n")
# The launcher bar's buttons: main menu, simple menu, interface panel.
JAPANESE_TEXTS = {1004: "メインメニュー", 1005: "簡易メニュー", 1014: "I/Fパネル"}
LAUNCHER_TEXTS = (1004, 1005, 1014)
IDOK = 1

DISPLAY_SETUP, FONT, DEFAULT_LAYOUT, SETUP_ROWS = 1002, 0, 2, 5
FONT_SLOT, FONT_BOLD, FONT_SIZE = 2200, 2204, 2205   # slot + index, size + class
ALERT_FIRST = 2109
GENERAL_AREA_KEY_MODE = 3


def shipped_texts(program, file_name, code_page):
    """The launcher bar's texts of a shipped language file, by number."""
    with open(os.path.join(program, "DiskOnChip", file_name), "rb") as f:
        lines = f.read().decode(code_page).splitlines()
    texts = {}
    for line in lines:
        number, _, rest = line.partition("\t")
        if number.isdigit() and int(number) in LAUNCHER_TEXTS:
            texts[int(number)] = rest.split('"')[1]
    return texts


def launcher_captions(window):
    """The launcher bar's captions, or None without the bar."""
    tree = WINE.children(window["hwnd"])
    bar = next((w for w in tree if w["id"] == LAUNCHER_BAR), None)
    return [w["text"] for w in tree if w["parent"] == bar["hwnd"] and w["text"]] if bar else None


def language_boxes(entries):
    """The language-file boxes the trace shows open: now, and the most at once."""
    now = most = 0
    for e in entries:
        if e.kind == "language" and e.fields["step"] in ("box-open", "box-closed"):
            now += 1 if e.fields["step"] == "box-open" else -1
            most = max(most, now)
    return now, most


class BoxOperator(threading.Thread):
    """An operator at the pendant: closes each language-file box with OK once it sees it, and counts the
    most boxes seen on the screen at once."""

    def __init__(self, pid):
        super().__init__(daemon=True)
        self.pid = pid
        self.stopping = threading.Event()
        self.most = 0
        self.closed = 0
        self.failure = None

    def boxes(self):
        found = []
        for w in WINE.windows():
            if w["visible"] and w["class"] == "#32770" and w["pid"] == self.pid and any(
                    c["text"].startswith("Failed to open language file") for c in WINE.children(w["hwnd"])):
                found.append(w)
        return found

    def run(self):
        try:
            while not self.stopping.is_set():
                boxes = self.boxes()
                self.most = max(self.most, len(boxes))
                for box in boxes:
                    WINE.probe("command", box["hwnd"], IDOK)
                    self.closed += 1
                self.stopping.wait(0.1)
        except Exception as e:  # noqa: BLE001 - handed to the test's thread
            self.failure = e

    def stop(self):
        self.stopping.set()
        self.join()
        if self.failure:
            raise self.failure


class LanguageSwitchTest(StandInCase):
    NAME = "LANGUAGE"
    WORK_PREFIX = "e2e-language-"
    CLEAR_PROFILE = False
    STAND_INS = (("DiskOnChip/KelvadraCE/KTR5000", "KelvadraCE.exe"),
                 ("DiskOnChip/KelvadraCE/KTR5000micro", "KelvadraCE.exe"),
                 ("DiskOnChip/Ortvane", "Ortvane.exe"),
                 ("DiskOnChip/PP_APP/User", "UserPeer.exe"),
                 ("DiskOnChip/PP_APP/Ext", "ExtApp.exe"))

    def setUp(self):
        super().setUp()
        with open(os.path.join(self.program, "DiskOnChip", "PP_APP", "PP_MENU.ini"), "w", newline="") as f:
            f.write(MENU)
        # The launcher bar's texts in Japanese, in the ANSI code page of a Japanese system (932).
        with open(os.path.join(self.program, "DiskOnChip", "VpxMain_JP.lng"), "wb") as f:
            for number, text in JAPANESE_TEXTS.items():
                f.write(('%d\tTXT_%d\t;"%s"\t;0;\r\n' % (number, number, text)).encode("cp932"))
        # Korean without its file.
        os.remove(os.path.join(self.program, "DiskOnChip", "VpxMain_KR.lng"))

    def shipped_texts(self, file_name, code_page):
        return shipped_texts(self.program, file_name, code_page)

    def start_pendant(self, env=None):
        # Wine takes the ANSI code page of a process from its LC_ALL.
        super().start_pendant(env={"LC_ALL": "ja_JP.UTF-8"})

    @staticmethod
    def wait_for(condition, timeout=30):
        """PendantCase.wait_for with a bound for a loaded machine, where one probe call can take seconds."""
        return PendantCase.wait_for(condition, timeout)

    def switch(self, language):
        answer = self.ctl.command.ask(wire.msg(wire.LANG_CODE, bytes([language, 0, 0, 0])), wire.LANG_CODE)
        self.assertIsNotNone(answer, "the pendant did not answer the language %d" % language)

    def launcher_captions(self):
        captions = launcher_captions(self.window)
        self.assertIsNotNone(captions, "no launcher bar")
        return captions

    def error_box(self):
        """The language-file error box: its window and its text, or None."""
        for w in WINE.windows():
            if not w["visible"]:
                continue
            texts = [c["text"] for c in WINE.children(w["hwnd"])]
            text = next((t for t in texts if t.startswith("Failed to open language file")), None)
            if text:
                return w, text
        return None

    def hosted_lines(self):
        """The language lines of each program, in the order heard."""
        return {
            "editor": self.lines("code %x 4 " % TELA_LOCALE),
            "user and external": self.lines("code %x 4 " % LANGUAGE_CMD),
            "zero-point tool": self.lines("zero-command %d " % TELA_LOCALE),
        }

    def test_every_area_and_program_follows_the_language(self):
        self.start_pendant()
        english = self.wait_for(lambda: (lambda c: c if c else None)(self.launcher_captions()))
        self.assertTrue(english, "the launcher bar has no captions")

        # The editor in slot 0, the user program in slot 1, the zero-point tool in slot 2, the external
        # application beside the screen (slot 3's draw starts it).
        self.send(*[screen.winarea_create(slot) for slot in range(4)])
        self.send(screen.winarea_draw(0, 2, program=EDITOR), screen.winarea_draw(1, 2, program=128, key=1),
                  screen.winarea_draw(2, 2, program=OFFSET),
                  screen.winarea_update([(0, 0x0F, 0, 1), (1, 0x0F, 1, 0), (2, 0x0F, 2, 0)]))
        docked = {"Kelvadra Window", "Custom Window", "ZEROING Window"}
        self.assertTrue(self.wait_for(lambda: docked <= {w["text"] for w in WINE.children(self.window["hwnd"])
                                                          if any(c["parent"] == w["hwnd"] for c in
                                                                 WINE.children(w["hwnd"]))}),
                        "not every program docked")
        self.assertTrue(self.wait_lines("zero-command 6 ", 1))
        self.send(screen.winarea_draw(3, 2, program=128, key=2))
        self.assertTrue(self.wait_lines("code 20001 4 2", 1), "the external application is not in front")
        self.assertTrue(self.wait_lines("code %x 4 " % LANGUAGE_CMD, 1), "the user program heard no language")
        before = self.hosted_lines()

        # Japanese: the captions come from the Japanese file; each program hears 0 once (two programs speak
        # the user-program protocol: the docked one and the external application).
        self.switch(JAPANESE)
        self.assertTrue(self.wait_for(lambda: self.launcher_captions() != english),
                        "the captions stayed %s" % english)
        japanese = self.launcher_captions()
        self.assertTrue(set(japanese) <= set(JAPANESE_TEXTS.values()), japanese)
        self.assertIn(JAPANESE_TEXTS[1004], japanese)
        expected_new = {"editor": 1, "user and external": 2, "zero-point tool": 1}

        def heard(language):
            now = self.hosted_lines()
            return all(len([l for l in now[k][len(before[k]):] if l.endswith(" %d" % language)]) >= n
                       for k, n in expected_new.items())
        self.assertTrue(self.wait_for(lambda: heard(JAPANESE)), self.hosted_lines())

        # Korean has no language file: the box names the file and the cause (2, file not found); the program
        # goes on once it is closed, and each program hears 8 once. Japanese was heard once each: the lines
        # of 8 come after every line of 0.
        self.switch(HANGUL)
        box = self.wait_for(self.error_box)
        self.assertIsNotNone(box, "no language-file error box")
        window, text = box
        self.assertEqual(text, "Failed to open language file(2)\nfile: VpxMain_KR.lng")
        WINE.probe("command", window["hwnd"], IDOK)
        self.assertTrue(self.wait_for(lambda: heard(HANGUL)), self.hosted_lines())
        now = self.hosted_lines()
        for k, n in expected_new.items():
            new = now[k][len(before[k]):]
            self.assertEqual(new, ["%s %d" % (new[0].rsplit(" ", 1)[0], JAPANESE)] * n +
                             ["%s %d" % (new[0].rsplit(" ", 1)[0], HANGUL)] * n, k)
        # Without its file the bar's captions are the built-in ones, the English wording.
        self.assertTrue(self.wait_for(lambda: self.launcher_captions() == english),
                        "%s after %s" % (self.launcher_captions(), english))

        # Chinese from its shipped file: the captions are its texts, decoded in 936, not in the system's 932.
        chinese = self.shipped_texts("VpxMain_CN.lng", "cp936")
        self.assertEqual(set(chinese), set(LAUNCHER_TEXTS))
        self.switch(CHINESE)
        self.assertTrue(self.wait_for(lambda: chinese[1004] in self.launcher_captions()),
                        "%s, not %s" % (self.launcher_captions(), chinese))
        self.assertTrue(set(self.launcher_captions()) <= set(chinese.values()), self.launcher_captions())
        self.assertIsNone(self.error_box())
        self.assertIsNone(self.proc.poll())


class AlternatingLanguagesTest(StandInCase):
    NAME = "LANGORDERS"
    WORK_PREFIX = "e2e-language-orders-"

    def setUp(self):
        super().setUp()
        os.remove(os.path.join(self.program, "DiskOnChip", "VpxMain_KR.lng"))

    def last_applied(self):
        applied = [e.fields for e in self.log.entries() if e.kind == "language" and e.fields["step"] == "applied"]
        return applied[-1] if applied else None

    def test_one_language_at_a_time_and_the_last_one_ordered_at_the_end(self):
        self.start_pendant()
        german = shipped_texts(self.program, "VpxMain_DE.lng", "cp1252")
        self.assertEqual(set(german), set(LAUNCHER_TEXTS))
        # Korean (its file missing) and German, back and forth for 20 s, each order as soon as the last was
        # echoed; the last order is German.
        orders = [(wire.LANG_CODE, bytes([HANGUL, 0, 0, 0])), (wire.LANG_CODE, bytes([GERMAN, 0, 0, 0]))]
        self.ctl.command.stop()
        operator = BoxOperator(self.window["pid"])
        operator.start()
        try:
            with OrderPeer(first_sequence=self.ctl.command.sequence + 1, orders=orders) as peer:
                peer.run(seconds=20)
                while peer.accepted_orders[-1] != orders[1]:
                    peer.run(orders=peer.accepted + 1)
                answered_all = peer.finish()
                counts = peer.counts()
            self.assertTrue(answered_all, "the closing question went unanswered: %s" % counts)
            self.assertIsNone(self.proc.poll(), "the pendant ended (exit code %s)" % self.proc.poll())

            # Settled: every language event taken, no box open, and German applied after the last box. The
            # last line of the language's is the one looked at: a box just closed is followed by the
            # application of its own language, and one that waited for it comes after that.
            def settled():
                steps = [e.fields for e in self.log.entries() if e.kind == "language"]
                return (self.log.pending("LINK_EVENT_LANGUAGE")[0] == 0 and language_boxes(self.log.entries())[0] == 0
                        and steps and steps[-1]["step"] == "applied" and steps[-1]["asked"] == GERMAN)
            self.assertTrue(wait_until(settled, 60, 0.2), "last applied %s, events waiting %s, boxes %s; %s"
                            % (self.last_applied(), self.log.pending("LINK_EVENT_LANGUAGE"),
                               language_boxes(self.log.entries()), self.log.tail(8)))
        finally:
            operator.stop()
        self.assertEqual(language_boxes(self.log.entries())[1], 1, "boxes open at once (the trace)")
        self.assertLessEqual(operator.most, 1, "boxes on the screen at once")
        self.assertGreater(operator.closed, 0, "no box was shown: %s" % counts)
        self.assertIsNone(self.proc.poll(), "the pendant ended (exit code %s)" % self.proc.poll())
        self.assertEqual(self.last_applied(), {"step": "applied", "asked": GERMAN, "id": GERMAN, "bytes": 1,
                                               "font": "MS Gothic"})
        self.assertTrue(self.wait_for(lambda: sorted(launcher_captions(self.window) or []) == sorted(german.values()),
                                      30), "captions %s" % launcher_captions(self.window))


class DefaultLayoutTest(PendantCase):
    NAME = "DEFLAYOUT"
    WORK_PREFIX = "e2e-deflayout-"
    SETTINGS = True

    @staticmethod
    def wait_for(condition, timeout=30):
        return PendantCase.wait_for(condition, timeout)

    def settings_text(self):
        if not os.path.exists(self.settings):
            return ""
        with open(self.settings, "rb") as f:
            return f.read().decode("latin-1")

    def settings_hold(self, *lines):
        """True once the settings file holds every line (the pendant writes it after the key packet)."""
        return self.wait_for(lambda: all(line in self.settings_text() for line in lines))

    def test_default_layout_resets_the_slot_fonts_and_focuses_the_general_area(self):
        self.start_pendant(start_screen=True)
        self.send(screen.winarea_create(0))
        self.send(*screen.scripted_screen(0, 3))

        # Slot 0 Large and bold: key byte 9 and "[MultiWnd]".
        before = {w["hwnd"] for w in WINE.windows()}
        self.choose_menu_item(DISPLAY_SETUP, FONT, SETUP_ROWS)
        dialog = self.new_dialog(FONT_SLOT, before)
        self.click(dialog, FONT_SLOT, FONT_SIZE + 1, FONT_BOLD, IDOK)
        self.assertIsNotNone(self.ctl.keys.wait(lambda p: p.fonts[0] == 0x82, timeout=15), "slot 0 font not sent")
        self.assertTrue(self.settings_hold("FONT_SIZE_0=1\r\n", "FONT_BOLD_0=1\r\n"), self.settings_text())

        # DEFAULT LAYOUT: slot 0 is back to the standard font in the key packet and the file, and the focus,
        # which the menu held, ends on the general area (its key mode comes last).
        before = {w["hwnd"] for w in WINE.windows()}
        self.choose_menu_item(DISPLAY_SETUP, DEFAULT_LAYOUT, SETUP_ROWS)
        alert = self.new_dialog(ALERT_FIRST, before)
        modes = len([e for e in self.log.entries() if e.kind == "keymode"])
        self.click(alert, ALERT_FIRST)
        self.assertTrue(self.wait_for(lambda: WINE.info(alert["hwnd"]) is None), "the alert stayed")
        self.assertIsNotNone(self.ctl.keys.wait(lambda p: p.fonts[0] == 0, timeout=15), "slot 0 font not reset")
        self.assertTrue(self.settings_hold("FONT_SIZE_0=2\r\n", "FONT_BOLD_0=0\r\n"), self.settings_text())
        self.settle()
        after = [e.fields["mode"] for e in self.log.entries() if e.kind == "keymode"][modes:]
        self.assertTrue(after, "no key mode after the default layout")
        self.assertEqual(after[-1], GENERAL_AREA_KEY_MODE, after)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]] + sys.argv[1:])
