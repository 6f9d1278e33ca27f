"""The widget gallery under Wine: keys and clicks on its buttons reach their panels as the buttons'
private messages, which the gallery logs."""
import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "e2e"))
from winrun import Wine, winpath  # noqa: E402

WM_LBUTTONDBLCLK = 0x203
BUTTON_CLICK, BUTTON_KEY, BUTTON_KEYUP = 0x8104, 0x8113, 0x8114


def read_log(path):
    if not os.path.exists(path):
        return []
    with open(path) as f:
        return [line.strip() for line in f if line.strip()]


def wait_for(path, line, timeout=10):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if line in read_log(path):
            return True
        time.sleep(0.05)
    return False


def wait_ready(path, timeout=20):
    """The gallery's window handle from its first log line; it is written once the window is up, so
    that no probe starts the session's desktop process (which would keep the probe's output open)."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        lines = read_log(path)
        if lines and lines[0].startswith("ready hwnd="):
            return int(lines[0].split("=", 1)[1])
        time.sleep(0.05)
    return None


def entry(panel, message, wparam, lparam):
    return "panel=%s message=0x%x wparam=%d lparam=%d" % (panel, message, wparam, lparam)


def main():
    wine = Wine.from_args()
    failures = []
    with tempfile.TemporaryDirectory() as work:
        log = os.path.join(work, "gallery.log")
        proc = wine.start(wine.tool("support/widget-gallery/WidgetGallery.exe"), "--log", winpath(log))
        try:
            hwnd = wait_ready(log)
            if not hwnd:
                raise SystemExit("FAIL: the gallery did not show its window")
            gallery = wine.info(hwnd)
            if not gallery or gallery["text"] != "Widget Gallery":
                raise SystemExit("FAIL: the logged window is not the gallery: %r" % gallery)
            children = wine.children(hwnd)
            by_id = {c["id"]: c for c in children}
            by_text = {}
            for c in children:
                by_text.setdefault(c["text"], c)

            def expect(what, line):
                if not wait_for(log, line):
                    failures.append("%s: missing %r" % (what, line))

            # A pendant button (the normal JOB, control id 100) posts navigation keys to its panel.
            job = by_id[100]["hwnd"]
            wine.probe("key", job, 37)
            expect("Left on a button", entry("buttons", BUTTON_KEY, 37, 0))
            wine.probe("key", job, 40)
            expect("Down on a button", entry("buttons", BUTTON_KEY, 40, 0))
            expect("release of Down", entry("buttons", BUTTON_KEYUP, 40, 1))
            wine.probe("key", job, 13)  # Enter is the panel's business only through its own keys
            wine.probe("post", job, WM_LBUTTONDBLCLK, 1, (5 << 16) | 5)
            expect("double click", entry("buttons", BUTTON_CLICK, 100, 100))

            # The enabled paging button posts its id twice.
            wine.probe("click", by_id[2002]["hwnd"], 10, 10)
            expect("paging button", entry("paging", BUTTON_CLICK, 2002, 2002))
            wine.probe("click", by_id[2001]["hwnd"], 10, 10)  # disabled: nothing

            # The windowless panel posts the id of the button hit, or -1.
            windowless = by_text["windowless"]["hwnd"]
            wine.probe("click", windowless, 30, 30)
            expect("windowless button", entry("windowless", BUTTON_CLICK, 0, 400))
            wine.probe("click", windowless, 4, 2)
            expect("windowless background", entry("windowless", BUTTON_CLICK, 0, -1))

            lines = read_log(log)
            if any("wparam=13 " in l for l in lines):
                failures.append("Enter reached the panel: %r" % lines)
            if entry("paging", BUTTON_CLICK, 2001, 2001) in lines:
                failures.append("the disabled paging button posted a click")

            wine.probe("close", gallery["hwnd"])
            if wine.wait_exit(proc, 15) is None:
                failures.append("the gallery did not end on WM_CLOSE")
        finally:
            wine.stop_all()
    if failures:
        for f in failures:
            print("FAIL:", f)
        sys.exit(1)
    print("gallery log: OK")


if __name__ == "__main__":
    main()
