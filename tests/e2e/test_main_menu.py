"""The main menu against the controller simulator: the column the start-up builds and its pages, a
sub-menu opened beside its button, what a choice sends, the lock, and the pendant style's sizes."""

import os
import shutil
import struct
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from codes import REQUESTS  # noqa: E402
from linklog import LinkLog  # noqa: E402
from simulator import Controller, screen  # noqa: E402
from simulator.request import RequestPeer  # noqa: E402
from winrun import Wine, winpath  # noqa: E402

WINE = Wine.from_args()
NAME = "MENU"
REQ_USER_LEVEL, REQ_PENDANT_READY = REQUESTS["REQ_USER_LEVEL"], REQUESTS["REQ_PENDANT_READY"]
REQ_MENU_SELECT, REQ_CODE_3 = REQUESTS["REQ_MENU_SELECT"], REQUESTS["REQ_CODE_3"]
WM_KEYDOWN, WM_KEYUP, VK_UP, KEY_MAIN_MENU = 0x100, 0x101, 0x26, 0x9D
MENU = tuple(("ITEM %d" % i, i, i) for i in range(1, 7))
# Ten sub-items of top item 1: item 3 carries data 5, item 4 data 0x82.
SUBS = (1, tuple(("SUB %d" % i, i, 16, {3: 5, 4: 0x82}.get(i, 1)) for i in range(10)))


class MainMenuTest(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.mkdtemp(dir=WINE.build, prefix="e2e-menu-")
        shutil.rmtree(os.path.join(WINE.appdata(), "XQB"), ignore_errors=True)
        self.ctl = Controller().start()
        self.peer = RequestPeer().start()
        self.peer.params[(147, 139)] = 1

    def tearDown(self):
        WINE.stop_all()
        self.peer.stop()
        self.ctl.stop()
        shutil.rmtree(self.work, ignore_errors=True)

    def start(self, fake_areas=False, main_size=0, sub_menus=(SUBS,)):
        args = ["/D", "127.0.0.2", "/S", "127.0.0.1", "/M", "1", "/N" + NAME]
        exe = WINE.tool("support/layout-fakes/VpxMainFakeAreas.exe") if fake_areas else WINE.bin("VpxMain.exe")
        self.log = LinkLog(os.path.join(self.work, "link.log"))
        self.proc = WINE.start(exe, *args, env={"VPXMAIN_LINK_LOG": winpath(self.log.path)})
        self.window = WINE.wait_window(r".*" + NAME, timeout=30)
        self.assertIsNotNone(self.window, "the main dialog did not appear")
        self.assertIsNotNone(self.ctl.keys.wait(lambda p: True, timeout=30), "no key packet")
        self.ctl.command.resend_interval = 0.05
        self.ctl.bring_up(watch_ms=3000)
        self.assertTrue(screen.start_up(self.ctl.command, menu=MENU, main_size=main_size, sub_menus=sub_menus))
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline and not self.peer.received(REQ_PENDANT_READY):
            time.sleep(0.1)
        time.sleep(0.5)
        self.screen = next(c for c in WINE.children(self.window["hwnd"]) if c["id"] == 2)

    def windows(self):
        return WINE.children(self.screen["hwnd"])

    def column(self):
        return next(w for w in self.windows() if w["text"] == "MainMenu")

    def buttons(self):
        column = self.column()
        return [w for w in WINE.children(column["hwnd"]) if w["parent"] == column["hwnd"]]

    def at(self, w, origin):
        """A window's rectangle relative to origin's top left."""
        x, y = origin["rect"][0], origin["rect"][1]
        r = w["rect"]
        return [r[0] - x, r[1] - y, r[2] - r[0], r[3] - r[1]]

    def click(self, w, x=20, y=20):
        WINE.probe("click", w["hwnd"], x, y)
        time.sleep(0.5)

    def sub_menu(self):
        found = [w for w in self.windows() if w["text"] == "MainMenu SubMenu"]
        return found[0] if found else None

    def test_start_up_builds_a_paged_column(self):
        self.start(sub_menus=())
        self.assertEqual(len(self.peer.received(REQ_USER_LEVEL)), 1)
        self.assertEqual(len(self.peer.received(REQ_PENDANT_READY)), 1)
        column = self.column()
        self.assertEqual(column["id"], 100)
        self.assertEqual(self.at(column, self.screen), [0, 43, 122, 395])
        tops = {w["id"]: w for w in self.buttons()}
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
        tops = {w["id"]: w for w in self.buttons()}
        self.assertTrue(tops[1002]["visible"])
        self.assertFalse(any(tops[i]["visible"] for i in range(1, 7)))

    def test_a_sub_menu_opens_beside_its_button_and_closes_again(self):
        self.start()
        before = self.sub_menu()
        self.assertTrue(before is None or not before["visible"])
        top1 = {w["id"]: w for w in self.buttons()}[1]
        self.click(top1)
        sub = self.sub_menu()
        self.assertIsNotNone(sub)
        self.assertTrue(sub["visible"])
        self.assertEqual(self.at(sub, self.screen), [116, 40, 322, 380])
        inside = WINE.probe("region", sub["hwnd"], 2, 10)[0]
        self.assertTrue(inside["region"] and inside["inside"])
        self.assertFalse(WINE.probe("region", sub["hwnd"], 2, 0)[0]["inside"])
        self.click(top1)
        self.assertFalse(self.sub_menu()["visible"])
        self.assertEqual(self.peer.received(REQ_MENU_SELECT), [])

    def test_a_choice_sends_one_menu_request(self):
        self.start(fake_areas=True)
        tops = {w["id"]: w for w in self.buttons()}
        before = len(self.peer.arrived())
        self.click(tops[1])
        sub = self.sub_menu()
        self.click(sub, 60, 6 + 3 * 53 + 20)  # item 3, row 3 of the first column
        time.sleep(0.5)
        sent = [(r.code, r.payload[:6]) for r in self.peer.arrived()[before:]]
        self.assertEqual(sent, [(REQ_CODE_3, struct.pack("<I", 0)), (REQ_MENU_SELECT, struct.pack("<HHH", 1, 3, 0))])
        self.assertFalse(self.sub_menu()["visible"])
        # Data with bit 7 set chooses item 20.
        self.click(tops[1])
        self.click(self.sub_menu(), 60, 6 + 4 * 53 + 20)
        time.sleep(0.5)
        self.assertEqual(self.peer.received(REQ_MENU_SELECT)[-1].payload[:6], struct.pack("<HHH", 20, 0, 0))
        # A top item without sub-items sends nothing.
        count = len(self.peer.arrived())
        self.click(tops[2])
        time.sleep(0.5)
        self.assertEqual(len(self.peer.arrived()), count)

    def test_the_lock_hides_the_sub_menu_and_holds_the_clicks(self):
        self.start()
        top1 = {w["id"]: w for w in self.buttons()}[1]
        self.click(top1)
        self.assertTrue(self.sub_menu()["visible"])
        self.assertTrue(self.ctl.command.send(screen.main_menu_lock(1)))
        time.sleep(0.5)
        self.assertFalse(self.sub_menu()["visible"])
        self.click(top1)
        self.assertFalse(self.sub_menu()["visible"])
        self.assertTrue(self.ctl.command.send(screen.main_menu_lock(0)))
        time.sleep(0.3)
        self.click(top1)
        self.assertTrue(self.sub_menu()["visible"])

    def test_the_pendant_style_sizes_the_buttons(self):
        for code, size_byte, box in ((1, 1, [6, 6, 95, 47]), (2, 2, [6, 3, 120, 66])):
            with self.subTest(code=code):
                self.start(main_size=code, sub_menus=())
                packet = self.ctl.keys.wait(lambda p: p.main_menu_size == size_byte, timeout=5)
                self.assertIsNotNone(packet)
                column = self.column()
                first = {w["id"]: w for w in self.buttons()}[1]
                self.assertEqual(self.at(first, column), box)
                WINE.stop_all()
                self.ctl.stop()
                self.peer.stop()
                self.ctl = Controller().start()
                self.peer = RequestPeer().start()
                self.peer.params[(147, 139)] = 1

    def test_a_sub_menu_in_several_parts_pages_its_columns(self):
        self.start(sub_menus=())
        entries = tuple(("MANY %d" % i, i, 16, 1) for i in range(40))
        for part in screen.screen_record_parts(screen.SUB_MENU_INFO, screen.sub_menu_body(1, entries)):
            self.assertTrue(self.ctl.command.send(part))
        self.assertTrue(self.ctl.command.send(screen.sub_menu_disp(1, [e[1] for e in entries])))
        time.sleep(0.3)
        self.click({w["id"]: w for w in self.buttons()}[1])
        sub = self.sub_menu()
        self.assertTrue(sub["visible"])
        # Columns of 7 from x 116: three fit (477 pixels), the other three page.
        self.assertEqual(self.at(sub, self.screen)[2], 477)
        paging = {w["id"]: w for w in WINE.children(sub["hwnd"])}
        self.assertTrue(paging[2001]["visible"] and paging[2002]["visible"])

    def press(self, key, down=True, up=True):
        if down:
            WINE.probe("post", self.screen["hwnd"], WM_KEYDOWN, key, 1)
        if up:
            WINE.probe("post", self.screen["hwnd"], WM_KEYUP, key, 0xC0000001)
        time.sleep(0.4)

    def test_the_main_menu_key_hides_and_shows_the_column(self):
        self.start(fake_areas=True, sub_menus=())
        for shown in (0, 1):
            mark = self.ctl.keys.count()
            self.press(KEY_MAIN_MENU)
            self.assertEqual(self.column()["visible"], bool(shown))
            self.assertIsNotNone(self.ctl.keys.wait(lambda p: p.main_menu_shown == shown, timeout=5, after=mark))
            geometry = [e.text for e in self.log.entries()
                        if e.kind == "area" and e.text.startswith("general.SetAreaGeometry")]
            left, width = (122, 518) if shown else (0, 640)
            # The bar's standard preset: the column from 43 down to the launcher bar at 438.
            self.assertEqual(geometry[-1], "general.SetAreaGeometry %d 43 %d 395" % (left, width))
        # Up while the key is held is a combination: no toggle.
        self.press(KEY_MAIN_MENU, up=False)
        self.press(VK_UP)
        self.press(KEY_MAIN_MENU, down=False)
        self.assertTrue(self.column()["visible"])

    def test_no_window_of_the_old_menu_outlives_a_rebuild(self):
        self.start()
        self.click({w["id"]: w for w in self.buttons()}[1])
        old = {w["hwnd"] for w in self.windows() if w["text"].startswith("MainMenu")}
        self.ctl.set_lamps(wait=1)
        time.sleep(2)
        self.ctl.set_lamps(wait=0)
        time.sleep(2)
        self.assertTrue(screen.start_up(self.ctl.command, menu=MENU, sub_menus=(SUBS,)))
        time.sleep(0.5)
        now = [w for w in self.windows() if w["text"].startswith("MainMenu")]
        # The controller's sub-menu and the pendant's own display-setup sub-menu.
        self.assertEqual(sorted(w["text"] for w in now), ["MainMenu", "MainMenu SubMenu", "MainMenu SubMenu"])
        self.assertFalse(old & {w["hwnd"] for w in now})
        self.assertTrue(all(WINE.info(hwnd) is None for hwnd in old))


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]] + sys.argv[1:])
