"""The main menu against the controller simulator: the column the start-up builds and its pages, a
sub-menu opened beside its button, what a choice sends, the lock, and the pendant style's sizes."""

import os
import struct
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from codes import REQUESTS  # noqa: E402
from linklog import LinkLog  # noqa: E402
from pendant_case import WINE, PendantCase  # noqa: E402
from simulator import screen  # noqa: E402

REQ_USER_LEVEL, REQ_PENDANT_READY = REQUESTS["REQ_USER_LEVEL"], REQUESTS["REQ_PENDANT_READY"]
REQ_MENU_SELECT, REQ_CODE_3 = REQUESTS["REQ_MENU_SELECT"], REQUESTS["REQ_CODE_3"]
WM_KEYDOWN, WM_KEYUP, VK_UP, KEY_MAIN_MENU = 0x100, 0x101, 0x26, 0x9D
MENU = tuple(("ITEM %d" % i, i, i) for i in range(1, 7))
# Ten sub-items of top item 1: item 3 carries data 5, item 4 data 0x82.
SUBS = (1, tuple(("SUB %d" % i, i, 16, {3: 5, 4: 0x82}.get(i, 1)) for i in range(10)))
WAIT_BACKGROUND = 2268


class MainMenuTest(PendantCase):
    NAME = "MENU"
    WORK_PREFIX = "e2e-menu-"

    def start(self, main_size=0, sub_menus=(SUBS,)):
        self.start_pendant()
        self.assertTrue(screen.start_up(self.ctl.command, menu=MENU, main_size=main_size, sub_menus=sub_menus))
        self.settle()
        self.screen = self.wait_for(lambda: next((c for c in WINE.children(self.window["hwnd"]) if c["id"] == 2),
                                                 None))
        self.assertIsNotNone(self.screen, "no layout window")

        # The column's buttons are made once the start-up's menu is handled, which a fast machine's probe can
        # look before.
        def made():
            try:
                return 1 in self.tops()
            except StopIteration:  # no column yet
                return False
        self.assertTrue(self.wait_for(made), "the main menu's items were not made")

    def windows(self):
        return WINE.children(self.screen["hwnd"])

    def column(self):
        return next(w for w in self.windows() if w["text"] == "MainMenu")

    def buttons(self):
        column = self.column()
        return [w for w in WINE.children(column["hwnd"]) if w["parent"] == column["hwnd"]]

    def tops(self):
        return {w["id"]: w for w in self.buttons()}

    def at(self, w, origin):
        """A window's rectangle relative to origin's top left."""
        x, y = origin["rect"][0], origin["rect"][1]
        r = w["rect"]
        return [r[0] - x, r[1] - y, r[2] - r[0], r[3] - r[1]]

    def click(self, w, x=20, y=20):
        WINE.probe("click", w["hwnd"], x, y)

    def sub_menu(self):
        found = [w for w in self.windows() if w["text"] == "MainMenu SubMenu"]
        return found[0] if found else None

    def sub_menu_shown(self, shown=True):
        """Waits until the sub-menu is shown (or hidden); True when it came to be."""
        return self.wait_for(lambda: bool(self.sub_menu() and self.sub_menu()["visible"]) == shown)

    def test_start_up_builds_a_paged_column(self):
        self.start(sub_menus=())
        self.assertEqual(len(self.requests(REQ_USER_LEVEL)), 1)
        self.assertEqual(len(self.requests(REQ_PENDANT_READY)), 1)
        column = self.column()
        self.assertEqual(column["id"], 100)
        self.assertEqual(self.at(column, self.screen), [0, 43, 122, 395])
        tops = self.tops()
        for n, item in enumerate((1, 2, 3, 4, 5, 6)):
            self.assertEqual(self.at(tops[item], column), [6, 3 + 57 * n, 110, 55], item)
            self.assertTrue(tops[item]["visible"], item)
        self.assertEqual(tops[1002]["text"], "DISPLAY SETUP")
        self.assertFalse(tops[1002]["visible"])
        self.assertTrue(tops[2001]["visible"] and tops[2002]["visible"])
        packet = self.ctl.keys.wait(lambda p: p.main_menu_shown == 1, timeout=5)
        self.assertIsNotNone(packet, "no key packet says the main menu is shown")
        self.assertEqual(packet.main_menu_size, 0)
        # The next page holds 1002 alone.
        self.click(tops[2002], 5, 5)
        self.assertTrue(self.wait_for(lambda: self.tops()[1002]["visible"]), "the column did not turn its page")
        tops = self.tops()
        self.assertFalse(any(tops[i]["visible"] for i in range(1, 7)))

    def test_a_sub_menu_opens_beside_its_button_and_closes_again(self):
        self.start()
        before = self.sub_menu()
        self.assertTrue(before is None or not before["visible"])
        top1 = self.tops()[1]
        self.click(top1)
        self.assertTrue(self.sub_menu_shown(), "no sub-menu")
        sub = self.sub_menu()
        self.assertEqual(self.at(sub, self.screen), [116, 40, 322, 380])
        inside = WINE.probe("region", sub["hwnd"], 2, 10)[0]
        self.assertTrue(inside["region"] and inside["inside"])
        self.assertFalse(WINE.probe("region", sub["hwnd"], 2, 0)[0]["inside"])
        self.click(top1)
        self.assertTrue(self.sub_menu_shown(False), "the sub-menu stayed")
        self.drain(hops=1)
        self.assertEqual(self.peer.received(REQ_MENU_SELECT), [])

    def test_a_choice_sends_one_menu_request(self):
        self.start()
        tops = self.tops()
        before = len(self.peer.arrived())
        self.click(tops[1])
        self.assertTrue(self.sub_menu_shown())
        self.click(self.sub_menu(), 60, 6 + 3 * 53 + 20)  # item 3, row 3 of the first column
        self.assertTrue(self.wait_for(lambda: self.peer.received(REQ_MENU_SELECT)), "no menu request")
        self.drain(hops=1)
        sent = [(r.code, r.payload[:6]) for r in self.peer.arrived()[before:]]
        self.assertEqual(sent, [(REQ_CODE_3, struct.pack("<I", 0)), (REQ_MENU_SELECT, struct.pack("<HHH", 1, 3, 0))])
        self.assertFalse(self.sub_menu()["visible"])
        # Data with bit 7 set chooses item 20.
        self.click(tops[1])
        self.assertTrue(self.sub_menu_shown())
        self.click(self.sub_menu(), 60, 6 + 4 * 53 + 20)
        self.assertTrue(self.wait_for(lambda: len(self.peer.received(REQ_MENU_SELECT)) == 2), "no second request")
        self.assertEqual(self.peer.received(REQ_MENU_SELECT)[-1].payload[:6], struct.pack("<HHH", 20, 0, 0))
        # A top item without sub-items sends nothing.
        self.drain(hops=1)
        count = len(self.peer.arrived())
        self.click(tops[2])
        self.drain(hops=1)
        self.assertEqual(len(self.peer.arrived()), count)

    def test_the_lock_hides_the_sub_menu_and_holds_the_clicks(self):
        self.start()
        top1 = self.tops()[1]
        self.click(top1)
        self.assertTrue(self.sub_menu_shown())
        self.send(screen.main_menu_lock(1))
        self.assertTrue(self.sub_menu_shown(False), "the lock left the sub-menu shown")
        self.click(top1)
        self.drain(hops=1)
        self.assertFalse(self.sub_menu()["visible"])
        self.send(screen.main_menu_lock(0))
        self.click(top1)
        self.assertTrue(self.sub_menu_shown(), "the click after the unlock opened no sub-menu")

    def test_the_pendant_style_sizes_the_buttons(self):
        for code, size_byte, box in ((1, 1, [6, 6, 95, 47]), (2, 2, [6, 3, 120, 66])):
            with self.subTest(code=code):
                if code > 1:
                    self.restart_peers()
                    self.log = LinkLog(self.log.path)
                self.start(main_size=code, sub_menus=())
                packet = self.ctl.keys.wait(lambda p: p.main_menu_size == size_byte, timeout=5)
                self.assertIsNotNone(packet)
                self.assertEqual(self.at(self.tops()[1], self.column()), box)

    def test_a_sub_menu_in_several_parts_pages_its_columns(self):
        self.start(sub_menus=())
        entries = tuple(("MANY %d" % i, i, 16, 1) for i in range(40))
        self.send(*screen.screen_record_parts(screen.SUB_MENU_INFO, screen.sub_menu_body(1, entries)),
                  screen.sub_menu_disp(1, [e[1] for e in entries]))
        self.click(self.tops()[1])
        self.assertTrue(self.sub_menu_shown())
        sub = self.sub_menu()
        # Columns of 7 from x 116: three fit (477 pixels), the other three page.
        self.assertEqual(self.at(sub, self.screen)[2], 477)
        paging = {w["id"]: w for w in WINE.children(sub["hwnd"])}
        self.assertTrue(paging[2001]["visible"] and paging[2002]["visible"])

    def press(self, key, down=True, up=True):
        if down:
            WINE.probe("post", self.screen["hwnd"], WM_KEYDOWN, key, 1)
        if up:
            WINE.probe("post", self.screen["hwnd"], WM_KEYUP, key, 0xC0000001)

    def general_area(self):
        """The general area's rectangle on the pendant screen: what is left beside the main menu. The area
        takes a new place with the controller's next window update, which the scenario sends as the
        controller does after the column was switched."""
        self.send(screen.winarea_update([]))
        manager = next(c for c in self.windows() if c["text"] == "Multi Manager" and c["id"] == 500)
        return self.at(manager, self.screen)

    def test_the_main_menu_key_hides_and_shows_the_column(self):
        self.start(sub_menus=())
        for shown in (0, 1):
            mark = self.ctl.keys.count()
            self.press(KEY_MAIN_MENU)
            self.assertTrue(self.wait_for(lambda: self.column()["visible"] == bool(shown)), shown)
            self.assertIsNotNone(self.ctl.keys.wait(lambda p: p.main_menu_shown == shown, timeout=5, after=mark))
            left, width = (122, 518) if shown else (0, 640)
            # The bar's standard preset: the column from 43 down to the launcher bar at 438.
            self.assertEqual(self.general_area(), [left, 43, width, 395], shown)
        # Up while the key is held is a combination: no toggle.
        self.press(KEY_MAIN_MENU, up=False)
        self.press(VK_UP)
        self.press(KEY_MAIN_MENU, down=False)
        self.drain(hops=1)
        self.assertTrue(self.column()["visible"])
        self.assertEqual(self.general_area(), [122, 43, 518, 395])

    def wait_picture(self):
        """The wait picture: a window of the pendant's process that holds the wait background."""
        def shown():
            return next((w for w in WINE.windows() if w["pid"] == self.window["pid"] and w["visible"]
                         and w["hwnd"] != self.window["hwnd"]
                         and any(c["id"] == WAIT_BACKGROUND for c in WINE.children(w["hwnd"]))), None)
        return self.wait_for(shown)

    def test_no_window_of_the_old_menu_outlives_a_rebuild(self):
        self.start()
        self.click(self.tops()[1])
        self.assertTrue(self.sub_menu_shown())
        old = {w["hwnd"] for w in self.windows() if w["text"].startswith("MainMenu")}
        self.ctl.set_lamps(wait=1)
        wait = self.wait_picture()
        self.assertIsNotNone(wait, "no wait picture")
        self.ctl.set_lamps(wait=0)
        self.assertTrue(self.wait_for(lambda: WINE.info(wait["hwnd"]) is None), "the wait picture stayed")
        self.assertTrue(screen.start_up(self.ctl.command, menu=MENU, sub_menus=(SUBS,)))
        self.settle()
        now = [w for w in self.windows() if w["text"].startswith("MainMenu")]
        # The controller's sub-menu and the pendant's own display-setup sub-menu.
        self.assertEqual(sorted(w["text"] for w in now), ["MainMenu", "MainMenu SubMenu", "MainMenu SubMenu"])
        self.assertFalse(old & {w["hwnd"] for w in now})
        self.assertTrue(all(WINE.info(hwnd) is None for hwnd in old))


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]] + sys.argv[1:])
