"""What an operator sees on an X display. Under Xvfb and Wine's X11 driver, in the prefix that scripts/run
uses (build/prefix-x, with its virtual desktop), the shipped pendant gets the demo's start-up and then the
controller's error dialog, a numeric request with its keypad and a text request with the software keyboard,
in English and in Japanese; and the shipped ladder editor docked in a slot with a ladder loaded, before and
after an edit by keys. For each window the X screen must show, in the window's rectangle, what the window
drew as its own process reads it back: a window that the X server shows black, or that lies under the main
window, fails. With VPX_SHOTS set to a folder, the X screen with each window open is saved there
(x-<window>-<en|ja>.png, for scripts/screenshots)."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from editor_steps import EditorSteps  # noqa: E402
from pendant_case import WINE, PendantCase  # noqa: E402
from simulator import demo, inputs, screen  # noqa: E402
from winrun import WINE64, wait_until, winpath  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
X_PREFIX = os.path.join(ROOT, "build", "prefix-x")
# A pixel differs when one of its channels differs by more than the fuzz; up to this share of a window's pixels
# may differ (text edges that the X server and the window's own surface smooth apart).
FUZZ, DIFFERING_SHARE = "12%", 0.01


def start_xvfb():
    """(display, process) of an Xvfb of our own on the first free display from :140 that starts."""
    for n in range(140, 240):
        if os.path.exists("/tmp/.X11-unix/X%d" % n) or os.path.exists("/tmp/.X%d-lock" % n):
            continue
        xvfb = subprocess.Popen(["Xvfb", ":%d" % n, "-screen", "0", "1440x900x24", "-nolisten", "tcp"],
                                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # Another run may have taken the display meanwhile: then this server ends, and the next one is tried.
        wait_until(lambda: os.path.exists("/tmp/.X11-unix/X%d" % n) or xvfb.poll() is not None, 20)
        if xvfb.poll() is None and os.path.exists("/tmp/.X11-unix/X%d" % n):
            return ":%d" % n, xvfb
        xvfb.kill()
        xvfb.wait()
    raise AssertionError("Xvfb did not start")


class XDisplayTest(EditorSteps, PendantCase):
    NAME = "XDISPLAY"
    WORK_PREFIX = "e2e-xdisplay-"

    @classmethod
    def setUpClass(cls):
        if not os.path.isfile(os.path.join(X_PREFIX, ".stamp")):
            raise AssertionError("build/prefix-x is missing: run scripts/setup")
        cls.display, cls.xvfb = start_xvfb()
        # A copy of the X prefix of our own (its registry and user folders written, the rest linked), with a
        # wineserver of its own: the run's null-driver session stays as it is.
        cls.saved = (WINE.prefix, WINE.env)
        cls.prefix_root = tempfile.mkdtemp(dir=WINE.build, prefix="e2e-xprefix-")
        prefix = os.path.join(cls.prefix_root, "prefix")
        subprocess.run(["cp", "-al", X_PREFIX, prefix], check=True)
        for written in [n for n in os.listdir(X_PREFIX) if n.endswith(".reg")] + [os.path.join("drive_c", "users")]:
            target = os.path.join(prefix, written)
            shutil.rmtree(target) if os.path.isdir(target) else os.remove(target)
            subprocess.run(["cp", "-a", os.path.join(X_PREFIX, written), target], check=True)
        WINE.prefix = prefix
        WINE.env = dict(WINE.env, WINEPREFIX=prefix, DISPLAY=cls.display)
        subprocess.run(["wineserver", "-p30"], env=WINE.env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        subprocess.run([WINE64, "wineboot"], env=WINE.env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=120)

    @classmethod
    def tearDownClass(cls):
        subprocess.run(["wineserver", "-k"], env=WINE.env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        WINE.prefix, WINE.env = cls.saved
        cls.xvfb.kill()
        cls.xvfb.wait()
        shutil.rmtree(cls.prefix_root, ignore_errors=True)

    # The check.
    def magick(self, *args):
        return subprocess.run(list(args), stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=60)

    def shows_as_drawn(self, window, name, save=True):
        """Compares the X screen in the window's rectangle with the window's own read-back; once they agree
        (the window may still be painting), saves the X screen when asked to. A message saying how they
        differ when they never agree."""
        drawn = os.path.join(self.work, name + ".bmp")
        shown = os.path.join(self.work, name + "-x.png")
        crop = os.path.join(self.work, name + "-crop.png")
        outcome = {}

        def agree():
            answer = WINE.probe("readback", window["hwnd"], winpath(drawn))
            if not answer:
                outcome["why"] = "the window's process wrote no read-back"
                return False
            left, top, right, bottom = answer[0]["readback"]
            width, height = right - left, bottom - top
            self.magick("import", "-display", self.display, "-window", "root", shown)
            self.magick("convert", shown, "-crop", "%dx%d+%d+%d" % (width, height, left, top), "+repage", crop)
            colours = self.magick("convert", drawn, "-format", "%k", "info:").stdout.strip()
            result = self.magick("compare", "-metric", "AE", "-fuzz", FUZZ, drawn, crop, "null:")
            try:
                differing = float(result.stderr.split()[0])
            except (IndexError, ValueError):
                outcome["why"] = "compare failed: %s" % result.stderr.strip()
                return False
            outcome["why"] = "%d of %d pixels differ from the window's read-back (%s colours drawn)" % (
                differing, width * height, colours)
            return colours.isdigit() and int(colours) > 1 and differing <= DIFFERING_SHARE * width * height

        self.assertTrue(wait_until(agree, 15, 0.5), "%s on the X screen: %s" % (name, outcome.get("why")))
        shots = os.environ.get("VPX_SHOTS")
        if shots and save:
            os.makedirs(shots, exist_ok=True)
            shutil.copy(shown, os.path.join(shots, "x-%s.png" % name))

    def check(self, language, suffix):
        self.start_pendant(language=language)
        for _, message in demo.START_UP:
            self.assertTrue(self.ctl.command.send(message))
        self.settle(timeout=30)

        self.send(*(m for _, m in demo.show_steps("error", language)))
        dialog = self.wait_for(self.error_dialog)
        self.assertIsNotNone(dialog, "no error dialog")
        self.shows_as_drawn(dialog, "error-" + suffix)
        self.send(screen.error_dialog_end(0))
        self.assertTrue(self.wait_for(lambda: self.error_dialog() is None), "the error dialog stayed")

        self.send(*(m for _, m in demo.show_steps("number", language)))
        pad = self.wait_for(self.keypad)
        self.assertIsNotNone(pad, "no keypad")
        self.shows_as_drawn(pad, "keypad-" + suffix)
        self.send(inputs.input_end(inputs.VALUE_CTRL, 0))
        self.assertTrue(self.wait_for(lambda: self.keypad() is None), "the keypad stayed")

        # The keyboard runs its own message loop inside the request's handler until it closes.
        for _, message in demo.show_steps("text", language):
            self.assertTrue(self.ctl.command.send(message))
        keyboard = self.wait_for(self.keyboard_dialog)
        self.assertIsNotNone(keyboard, "no keyboard")
        self.shows_as_drawn(keyboard, "keyboard-" + suffix)
        self.send(inputs.input_end(inputs.CHAR_CTRL, 0))
        self.assertTrue(self.wait_for(lambda: self.keyboard_dialog() is None), "the keyboard stayed")
        # The next request's keyboard shows on the dialog window kept hidden since: it shows as drawn too.
        for _, message in demo.show_steps("text", language):
            self.assertTrue(self.ctl.command.send(message))
        again = self.wait_for(self.keyboard_dialog)
        self.assertIsNotNone(again, "no keyboard for the second request")
        self.assertEqual(again["hwnd"], keyboard["hwnd"])
        self.shows_as_drawn(again, "keyboard-again-" + suffix, save=False)
        self.send(inputs.input_end(inputs.CHAR_CTRL, 0))
        self.assertTrue(self.wait_for(lambda: self.keyboard_dialog() is None), "the keyboard stayed")

    def test_english(self):
        self.check(1, "en")

    def test_japanese(self):
        self.check(0, "ja")

    def test_docked_editor(self):
        """The editor's window is another process's child of the pendant's slot: the X screen shows the
        ladder it drew, and the line it shows after the operator's keys deleted a contact."""
        self.start_with_editor(second_slot=False)
        frame = self.wait_for(lambda: self.editor_shown("KelvadraCE"))
        self.assertIsNotNone(frame, "no editor frame")
        self.shows_as_drawn(frame, "editor-en")
        self.edit_first_contact()
        self.shows_as_drawn(frame, "editor-edited-en")
        with open(os.path.join(self.work, "editor-en.bmp"), "rb") as before, \
                open(os.path.join(self.work, "editor-edited-en.bmp"), "rb") as after:
            self.assertNotEqual(before.read(), after.read(), "the edit changed nothing the editor drew")

if __name__ == "__main__":
    unittest.main()
