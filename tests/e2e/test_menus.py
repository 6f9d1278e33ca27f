"""The pull-down bar, the launcher bar and the simple menu against the controller simulator: the bar's
captions, a drop-down that the controller's answer opens under its button, what a choice and Esc send, the
controller's end record closing the drop-down, the launcher's buttons, the simple menu's pages and choices, and that no click leaves the pendant's mouse
captured."""

import os
import struct
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from codes import REQUESTS  # noqa: E402
from pendant_case import WINE, PendantCase  # noqa: E402
from simulator import screen  # noqa: E402

REQ_TOP, REQ_SUB = REQUESTS["REQ_PULLDOWN_TOP_ITEM"], REQUESTS["REQ_PULLDOWN_SUB_ITEM"]
REQ_SIMPLE_MENU = REQUESTS["REQ_SIMPLE_MENU"]
VK_ESCAPE, WM_KEYDOWN, WM_KEYUP, KEY_SIMPLE_MENU = 0x1B, 0x100, 0x101, 0x9C
ITEMS = tuple("ITEM %d" % i for i in range(1, 11))
PULLDOWN_END = screen.PULLDOWN_END


class MenusTest(PendantCase):
    NAME = "MENUS"
    WORK_PREFIX = "e2e-menus-"

    def start(self, p=None):
        self.start_pendant()
        self.assertTrue(screen.start_up(self.ctl.command, p=p))
        self.settle()
        self.screen = self.wait_for(lambda: next((c for c in WINE.children(self.window["hwnd"]) if c["id"] == 2),
                                                 None))
        self.assertIsNotNone(self.screen, "no layout window")

    def named(self, text):
        found = [w for w in WINE.children(self.screen["hwnd"]) if w["text"] == text]
        return found[0] if found else None

    def visible(self, text):
        """Whether the window of this text is shown; None while there is no such window."""
        window = self.named(text)
        return window["visible"] if window else None

    def shown(self, text, visible=True):
        """Waits until the window of this text is shown (or hidden); True when it came to be."""
        return self.wait_for(lambda: bool(self.named(text) and self.named(text)["visible"]) == visible)

    def kids(self, w):
        return [c for c in WINE.children(w["hwnd"]) if c["parent"] == w["hwnd"]]

    def at(self, w, origin):
        x, y = origin["rect"][0], origin["rect"][1]
        r = w["rect"]
        return [r[0] - x, r[1] - y, r[2] - r[0], r[3] - r[1]]

    def click(self, w, effect=None, x=20, y=20):
        """A click; then waits for its effect (a condition), or until the pendant has handled the click when
        none is given, and checks that it left no mouse capture behind."""
        WINE.probe("click", w["hwnd"], x, y)
        if effect:
            self.assertTrue(self.wait_for(effect), "the click had no effect (the pendant %s); its last trace lines: %s"
                            % ("runs" if self.proc.poll() is None else "ended with %s" % self.proc.poll(),
                               self.log.tail(12)))
        else:
            self.drain(hops=1)
        self.assertEqual(WINE.probe("capture", w["hwnd"]), [{"capture": 0}], "a click left the mouse captured")

    def sent(self, before):
        return [(r.code, r.payload[:4]) for r in self.peer.arrived()[before:] if r.code in (REQ_TOP, REQ_SUB)]

    def bar_buttons(self):
        return sorted(self.kids(self.named("PullDownMenu")), key=lambda w: w["id"])

    def test_the_bar_shows_its_captions_and_a_blank_first_one_takes_no_click(self):
        self.start()
        self.send(screen.pulldown_captions(("FILE", "EDIT", "VIEW", "TOOL")))
        bar = self.named("PullDownMenu")
        self.assertEqual(bar["id"], 200)
        self.assertEqual(self.at(bar, self.screen), [0, 0, 338, 43])
        buttons = self.bar_buttons()
        self.assertEqual([self.at(b, bar) for b in buttons], [[x, 2, 84, 39] for x in (1, 85, 169, 253)])
        self.assertEqual([b["text"] for b in buttons], ["FILE", "EDIT", "VIEW", "TOOL"])

        self.send(screen.pulldown_captions((" ", "SAVE", "LOAD", "QUIT")))
        buttons = self.bar_buttons()
        self.assertEqual([b["text"] for b in buttons], [" ", "SAVE", "LOAD", "QUIT"])
        before = len(self.peer.arrived())
        self.click(buttons[1])
        self.assertEqual(self.sent(before), [])

    def test_a_choice_in_the_drop_down_sends_one_request(self):
        self.start()
        self.send(screen.pulldown_captions(("FILE", "EDIT", "VIEW", "TOOL")))
        self.peer.hooks[REQ_TOP] = lambda r: self.ctl.command.send(
            screen.pulldown_items(struct.unpack_from("<H", r.payload)[0], ITEMS))
        before = len(self.peer.arrived())
        self.click(self.bar_buttons()[1], lambda: self.named("PullDownMenu SubMenu")
                   and self.named("PullDownMenu SubMenu")["visible"])
        self.assertEqual(self.sent(before), [(REQ_TOP, struct.pack("<HH", 2, 0))])
        drop = self.named("PullDownMenu SubMenu")
        self.assertEqual(self.at(drop, self.screen), [81, 41, 251, 394])
        items = sorted(self.kids(drop), key=lambda w: w["id"])
        self.assertEqual([w["text"] for w in items[:10]], list(ITEMS))

        # Item 3; a second choice (a bar item) before the controller's end answer sends nothing.
        before = len(self.peer.arrived())
        self.click(items[2], lambda: self.visible("PullDownMenu SubMenu") is False)
        WINE.probe("click", self.bar_buttons()[2]["hwnd"], 20, 20)
        self.drain(hops=1)
        self.assertEqual(self.sent(before), [(REQ_SUB, struct.pack("<HH", 3, 0))])

        # The end answer frees the bar; Esc in an open drop-down asks to close it, and the controller's end
        # answer closes it.
        self.send(screen.pulldown_end())
        self.peer.hooks[REQ_SUB] = lambda r: self.ctl.command.send(screen.pulldown_end())
        self.click(self.bar_buttons()[1], lambda: self.visible("PullDownMenu SubMenu") is True)
        drop = self.named("PullDownMenu SubMenu")
        before = len(self.peer.arrived())
        ends = len(self.log.commands(PULLDOWN_END))
        first = sorted(self.kids(drop), key=lambda w: w["id"])[0]
        WINE.probe("key", first["hwnd"], VK_ESCAPE)
        # The request, then the controller's end answer that the hook sends, handled.
        self.assertTrue(self.wait_for(lambda: self.sent(before)), "Esc sent nothing")
        self.assertIsNotNone(self.log.wait(lambda _: len(self.log.commands(PULLDOWN_END)) > ends, 10),
                             "the end answer did not reach the layout window")
        self.settle()
        self.assertEqual(self.sent(before), [(REQ_SUB, struct.pack("<HH", 0, 1))])
        self.assertFalse(self.named("PullDownMenu SubMenu")["visible"], "the end answer left the drop-down open")

    def test_the_launcher_bar_switches_the_main_menu(self):
        self.start(p={2: 1})
        panel = self.named("Launcher Panel")
        self.assertIsNotNone(panel)
        self.assertEqual(panel["id"], 800)
        self.assertTrue(panel["visible"])
        self.assertEqual(self.at(panel, self.screen), [0, 438, 240, 42])
        buttons = {w["id"]: w for w in self.kids(panel)}
        self.assertEqual(buttons[1]["text"], "Main Menu")
        self.assertEqual(self.at(buttons[1], panel), [0, 0, 120, 42])
        self.assertEqual(buttons[2]["text"], "Simple Menu")
        self.assertEqual(self.at(buttons[2], panel), [120, 0, 120, 42])
        self.assertTrue(buttons[2]["enabled"])
        for shown in (0, 1):
            mark = self.ctl.keys.count()
            self.click(buttons[1], lambda: self.visible("MainMenu") == bool(shown))
            self.assertIsNotNone(self.ctl.keys.wait(lambda p: p.main_menu_shown == shown, timeout=5, after=mark))

    def test_without_the_start_up_flag_the_simple_menu_button_is_disabled(self):
        self.start()
        buttons = {w["id"]: w for w in self.kids(self.named("Launcher Panel"))}
        self.assertFalse(buttons[2]["enabled"])

    def test_the_simple_menu_shows_the_controllers_pages_and_sends_choices(self):
        self.start(p={2: 1})
        self.send(screen.user_menu_info([(i, "ITEM %d" % i) for i in range(10)]),
                  screen.user_menu_indication([0xFF, 0x03]), screen.user_menu_operation(1))
        launcher = {w["id"]: w for w in self.kids(self.named("Launcher Panel"))}
        self.click(launcher[2], lambda: self.visible("TabMenu Window") is True)
        menu = self.named("TabMenu Window")
        self.assertEqual(self.at(menu, self.screen), [0, 43, 244, 394])
        pages = [p for p in self.kids(menu) if p["text"] == "TabMenu Panel"]
        self.assertEqual(len(pages), 2)
        page = next(p for p in pages if any(c["id"] == 7 for c in self.kids(p)))
        buttons = {w["id"]: w for w in self.kids(page)}
        for k in range(8):
            x, y = (10 if k < 4 else 124), 12 + (k % 4) * 67
            self.assertEqual(self.at(buttons[k], page), [x, y, 110, 63], k)
            self.assertTrue(buttons[k]["visible"], k)
        self.assertEqual(self.at(buttons[1005], page), [10, 290, 132, 54])
        self.assertEqual(self.at(buttons[1006], page), [146, 290, 88, 54])
        self.assertEqual((buttons[1005]["text"], buttons[1006]["text"]), ("TABMENU Button", "TABMENU Button"))

        # Status 1 keeps the menu, 0 closes it.
        self.peer.simple_menu_status = 1
        before = len(self.peer.arrived())

        def choices(count):
            return lambda: len([r for r in self.peer.arrived()[before:] if r.code == REQ_SIMPLE_MENU]) >= count
        self.click(buttons[1005], choices(1))
        self.click(buttons[3], choices(2))
        self.drain(hops=1)
        sent = [r.payload[:4] for r in self.peer.arrived()[before:] if r.code == REQ_SIMPLE_MENU]
        self.assertEqual(sent, [struct.pack("<HH", 0, 255), struct.pack("<HH", 1, 3)])
        self.assertTrue(self.named("TabMenu Window")["visible"])
        self.peer.simple_menu_status = 0
        self.click(buttons[3], lambda: self.visible("TabMenu Window") is False)

        # The launcher opens and closes it again.
        self.click(launcher[2], lambda: self.visible("TabMenu Window") is True)
        self.click(launcher[2], lambda: self.visible("TabMenu Window") is False)

    def assist_menu(self):
        """The assist menu: a dialog of the pendant's process that was not there before."""
        return [w for w in WINE.windows() if w["pid"] == self.window["pid"] and w["visible"]
                and w["class"] == "#32770" and w["hwnd"] not in self.before]

    def test_the_simple_menu_key_toggles_the_menu_only_when_released_soon(self):
        self.start(p={2: 1})
        self.send(screen.user_menu_info([(0, "ITEM 0")]), screen.user_menu_indication([0x01]),
                  screen.user_menu_operation(1))

        def post(message):
            WINE.probe("post", self.screen["hwnd"], message, KEY_SIMPLE_MENU,
                       1 if message == WM_KEYDOWN else 0xC0000001)

        # Released soon (down and up posted together, so that a slow probe cannot stretch the press past the
        # hold time): the menu opens, and closes with the next press.
        for shown in (True, False):
            WINE.probe("key", self.screen["hwnd"], KEY_SIMPLE_MENU)
            self.assertTrue(self.shown("TabMenu Window", shown), shown)
        # Held until its hold time has passed: the assist menu comes, and the release toggles nothing.
        self.before = {w["hwnd"] for w in WINE.windows()}
        post(WM_KEYDOWN)
        assist = self.wait_for(self.assist_menu)
        self.assertTrue(assist, "holding the key brought no assist menu")
        post(WM_KEYUP)
        WINE.probe("command", assist[0]["hwnd"], 2)
        self.assertTrue(self.wait_for(lambda: not self.assist_menu()), "the assist menu stayed")
        self.drain(hops=1)
        menu = self.named("TabMenu Window")
        self.assertFalse(menu and menu["visible"])


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]] + sys.argv[1:])
