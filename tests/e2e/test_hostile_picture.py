"""Hostile picture blocks against the docked ladder editor's picture: another local process
(HostilePictureBlock.exe) makes a block under the name by the editor's process id before the editor could
(reserved pages only; the header's page alone committed; a whole picture larger than the editor's window; a
foreign picture that fits), or writes its picture into the editor's block by that name, and posts the
picture notice to the slot's window a thousand times. The pendant keeps running, paints no foreign pixel,
takes the notices as one, and the real editor's picture still shows in the slot afterwards. The pixels are
the pendant's own read-back of its slot window and the editor's own read-back of its window (the null
driver); test_x_display checks the same picture on an X screen."""

import json
import os
import struct
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from editor_steps import EditorSteps  # noqa: E402
from pendant_case import WINE, PendantCase  # noqa: E402
from winrun import wait_until, winpath  # noqa: E402

BLOCKS = "support/hostile-picture/HostilePictureBlock.exe"
# The tool's colour in a bitmap's byte order (blue, green, red).
FOREIGN = bytes((0x5A, 0xF7, 0x13))
# Pixels whose channels differ by more than this count as different; up to this share may (the editor's caret).
CHANNEL_FUZZ, DIFFERING_SHARE = 30, 0.01


def bitmap(path):
    """(width, height, rows top down of 3 bytes a pixel) of a 24-bit bitmap file."""
    with open(path, "rb") as f:
        data = f.read()
    offset = struct.unpack_from("<I", data, 10)[0]
    width, height = struct.unpack_from("<ii", data, 18)
    stride = (width * 3 + 3) & ~3
    rows = [data[offset + (height - 1 - y) * stride:][:width * 3] for y in range(height)]
    return width, height, rows


class HostilePictureTest(EditorSteps, PendantCase):
    NAME = "HOSTILE-PICTURE"
    WORK_PREFIX = "e2e-hostile-picture-"

    def test_hostile_blocks_show_nothing_and_the_editors_picture_stays(self):
        # The first block is made as soon as the editor's window exists, before the editor docks.
        first = self.make_blocks("reserved")
        self.start_with_editor(second_slot=False)
        for kind in ("reserved", "partial", "oversize", "foreign"):
            before = len(self.takes())
            frame = next(w for w in self.editor_windows() if w["text"] == "KelvadraCE")
            blocks = first if kind == "reserved" else self.make_blocks(kind, frame["hwnd"])
            report = self.report(blocks)
            self.assertEqual(report["posted"], 1000, report)
            self.shows_no_foreign_picture(report["host"], kind)
            self.assertIsNone(self.proc.poll(), "the pendant ended after the %s block" % kind)
            self.shows_the_editors_picture(report["host"], kind)
            if kind != "reserved":  # the editor's own start-up paints while the first notices arrive
                takes = len(self.takes()) - before
                self.assertLess(takes, 500, "%d takes for 1000 notices of the %s block" % (takes, kind))
            self.release(blocks)

    # The tool.
    def make_blocks(self, kind, editor=None):
        out, release = (os.path.join(self.work, kind + suffix) for suffix in (".json", ".release"))
        with open(out, "w") as f:
            proc = WINE.start(WINE.tool(BLOCKS), kind, winpath(release), *([editor] if editor else []), stdout=f)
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
                        "the slot does not show the editor's picture after the %s block: %s" % (kind, outcome["why"]))


if __name__ == "__main__":
    unittest.main(verbosity=2)
