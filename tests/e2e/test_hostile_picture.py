"""Another local process against the docked ladder editor's picture (HostilePictureBlock.exe).

Blocks under the name by the editor's process id that a host once used, made before the editor could
(reserved pages only; the header's page alone committed; a whole picture larger than the editor's window; a
foreign picture that fits), or its picture written into the editor's block by that name, and the picture
notice posted to the slot's window a thousand times: the pendant keeps running, paints no foreign pixel,
takes the notices as few, and the real editor's picture still shows in the slot afterwards.

Messages of its own: the hand-over record of a picture block sent to the editor with the host's window as
its sender, naming every handle the editor may hold at 1 x 1, from before the host's record until after
it, while notifications crowd the editor's queue so that the blocks the records name are taken only after
the host's exists; then the slot's own take message posted to it a thousand times: the slot shows the
editor's whole picture, and the posts take nothing.

The pixels are the pendant's own read-back of its slot window and the editor's own read-back of its window
(the null driver); test_x_display checks the same picture on an X screen."""

import json
import os
import re
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from editor_steps import EditorSteps  # noqa: E402
from pendant_case import WINE, PendantCase  # noqa: E402
from winrun import bitmap, wait_until, winpath  # noqa: E402

BLOCKS = "support/hostile-picture/HostilePictureBlock.exe"
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
# Notices and takes: the merging of notices into one take allows at most this many takes of a thousand.
TAKES_PER_THOUSAND = 100
# The tool's colour in a bitmap's byte order (blue, green, red).
FOREIGN = bytes((0x5A, 0xF7, 0x13))
# Pixels whose channels differ by more than this count as different; up to this share may (the editor's caret).
CHANNEL_FUZZ, DIFFERING_SHARE = 30, 0.01


def take_message():
    """The message with which the slot's window takes the docked program's picture (WM_APP + n)."""
    with open(os.path.join(ROOT, "VpxMain", "hosted", "CMultiApp.cpp"), encoding="utf-8") as f:
        found = re.search(r"WM_APP_TAKE_PICTURE = 0x8000 \+ (0x[0-9A-Fa-f]+);", f.read())
    return 0x8000 + int(found[1], 16)


class HostilePictureTest(EditorSteps, PendantCase):
    NAME = "HOSTILE-PICTURE"
    WORK_PREFIX = "e2e-hostile-picture-"

    def test_hostile_blocks_show_nothing_and_the_editors_picture_stays(self):
        # The first block is made as soon as the editor's window exists, before the editor docks.
        first = self.start_tool("reserved")
        self.start_with_editor(second_slot=False)
        for kind in ("reserved", "partial", "oversize", "foreign"):
            before = len(self.takes())
            frame = next(w for w in self.editor_windows() if w["text"] == "KelvadraCE")
            blocks = first if kind == "reserved" else self.start_tool(kind, frame["hwnd"])
            report = self.report(blocks)
            self.assertEqual(report["posted"], 1000, report)
            self.shows_no_foreign_picture(report["host"], kind)
            self.assertIsNone(self.proc.poll(), "the pendant ended after the %s block" % kind)
            self.shows_the_editors_picture(report["host"], kind)
            if kind != "reserved":  # the editor's own start-up paints while the first notices arrive
                takes = len(self.takes()) - before
                self.assertLess(takes, TAKES_PER_THOUSAND,
                                "%d takes for 1000 notices of the %s block" % (takes, kind))
            self.release(blocks)

    def test_a_strangers_records_and_take_posts_leave_the_editors_picture_whole(self):
        # The records from the editor's first window on, through the host's hand-over and after it.
        records = self.start_tool("records")
        self.start_with_editor(second_slot=False)
        report = self.report(records)
        self.assertGreater(report["before"], 0, report)
        self.assertGreater(report["accepted"], 0, "no record reached the editor's reader: %s" % report)
        self.shows_the_editors_picture(report["host"], "records")
        self.release(records)

        # The slot's take message from another process: the pendant lives and takes nothing for it (what
        # it takes comes from the editor's own notices meanwhile).
        before = len(self.takes())
        frame = next(w for w in self.editor_windows() if w["text"] == "KelvadraCE")
        takes = self.start_tool("takes", frame["hwnd"], "0x%x" % take_message())
        report = self.report(takes)
        self.assertEqual(report["posted"], 1000, report)
        self.readback(report["host"], "takes-slot")  # answered once the posts before it were handled
        self.assertIsNone(self.proc.poll(), "the pendant ended after the take posts")
        taken = len(self.takes()) - before
        self.assertLess(taken, TAKES_PER_THOUSAND, "%d takes for 1000 posts of the take message" % taken)
        self.shows_the_editors_picture(report["host"], "takes")
        self.release(takes)

    # The tool.
    def start_tool(self, kind, editor=None, message=None):
        out, release = (os.path.join(self.work, kind + suffix) for suffix in (".json", ".release"))
        args = [kind, winpath(release)] + ([message] if message else []) + ([editor] if editor else [])
        with open(out, "w") as f:
            proc = WINE.start(WINE.tool(BLOCKS), *args, stdout=f)
        return proc, out, release

    def report(self, blocks):
        proc, out, _ = blocks

        def line():
            with open(out) as f:
                text = f.read().strip()
            return json.loads(text.splitlines()[0]) if text else None

        found = wait_until(lambda: line() or proc.poll() is not None, 150)
        self.assertTrue(found and line(), "the hostile block maker reported nothing (exit code %s)" % proc.poll())
        return line()

    def release(self, blocks):
        proc, _, release = blocks
        open(release, "w").close()
        self.assertEqual(WINE.wait_exit(proc, 60), 0)

    def takes(self):
        return [e for e in self.log.entries() if e.kind == "hosted" and e.fields["step"] == "picture"]

    # The pixels.
    def readback(self, hwnd, name):
        path = os.path.join(self.work, name + ".bmp")
        answer = WINE.probe("readback", hwnd, winpath(path))
        self.assertTrue(answer, "no read-back of %s" % name)
        return answer[0]["readback"], bitmap(path)

    def shows_no_foreign_picture(self, host, kind):
        # The read-back's request is posted behind the tool's notices, and the second one behind the take
        # the first notice queued: both show what the pendant painted after them.
        for n in range(2):
            _, (width, height, rows) = self.readback(host, "%s-slot-%d" % (kind, n))
            foreign = sum(row[x:x + 3] == FOREIGN for row in rows for x in range(0, width * 3, 3))
            self.assertEqual(foreign, 0, "%d foreign pixels in the slot after the %s block" % (foreign, kind))

    def shows_the_editors_picture(self, host, kind):
        frame = next(w for w in self.editor_windows() if w["text"] == "KelvadraCE")
        outcome = {}

        def agree():
            (left, top, _, _), slot = self.readback(host, kind + "-slot")
            (eleft, etop, eright, ebottom), (width, height, drawn) = self.readback(frame["hwnd"], kind + "-editor")
            x0, y0 = eleft - left, etop - top
            differing = 0
            for y in range(height):
                shown = slot[2][y0 + y][x0 * 3:(x0 + width) * 3]
                differing += sum(max(abs(a - b) for a, b in zip(shown[x:x + 3], drawn[y][x:x + 3])) > CHANNEL_FUZZ
                                 for x in range(0, width * 3, 3))
            outcome["why"] = "%d of %d pixels differ" % (differing, width * height)
            return differing <= DIFFERING_SHARE * width * height

        self.assertTrue(wait_until(agree, 30, 0.5),
                        "the slot does not show the editor's picture after the %s case: %s" % (kind, outcome["why"]))


if __name__ == "__main__":
    unittest.main(verbosity=2)
