"""The whole system as a user starts it, on test hosts (what scripts/run runs inside its private network
namespace): the pendant host 192.0.2.1 and the controller host 192.0.2.2 joined by a veth pair, the
controller simulator's demo on the controller host, a Wine session of the display prefix started on the
pendant host, then the launcher: the safety agreement, the discovery, the connection check and the pendant
it starts against the demo. Refuses to start the launcher outside a private network namespace, or when the
session's wineserver or its sockets are not on the pendant host.

    python3 tests/e2e/runsystem.py --build build/win --prefix build/prefix-x --log build/simulator.log
                                   [--screenshots build/screenshots] [--screenshot-only]

With --screenshot-only it agrees, connects and chooses the controller through the window probe, saves the
launcher's pages and the pendant's screen, then opens the demo's ladder editor as the operator does (Esc on
the key sheet, the job question answered, UTILITY > LADDER EDITOR) and saves the screen with it
(run-editor.png), prints their paths and the simulator's discovery, check, REQ_PENDANT_READY and ladder
lines, and ends; otherwise it runs until the launcher ends.
"""

import argparse
import os
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import launcher_pages  # noqa: E402
from testhosts import HostNetwork, only_loopback  # noqa: E402
from winrun import Wine, wait_until  # noqa: E402

FRAME_CLASS = "XqbVpxLauncherFrame"
IDC = {"agree": 2018, "connect": 1000, "list": 2022, "select": 1013}
MAIN_DIALOG = r"XQB .* : .*"
SHOWN_LINES = ("launcher discovery", "launcher connection", "REQ_PENDANT_READY", "REQ_LADDER_READ")
# The key sheet (its client size) and its ESC key's centre in the sheet's picture (570 x 785 pixels); the job
# question's DISCARD button.
SHEET_CLIENT, SHEET_PICTURE, SHEET_ESC = (380, 523), (570, 785), (422, 142)
DISCARD = 2109


def refuse(text):
    print("run: %s" % text, file=sys.stderr)
    sys.exit(1)


class System:
    def __init__(self, args):
        self.args = args
        self.network = HostNetwork()
        self.wine = Wine(args.build, args.prefix)
        self.wine.command_prefix = self.network.pendant.command()
        self.simulator = None
        self.server_started = False

    def start(self):
        running = HostNetwork.wineserver_pid(self.wine.prefix)
        if running:
            refuse("a Wine session of %s runs already (wineserver %d): end it first (WINEPREFIX=%s wineserver -k)"
                   % (self.wine.prefix, running, self.wine.prefix))
        self.network.start_wineserver(self.wine.env, self.wine.build)
        self.server_started = True
        server = HostNetwork.wineserver_pid(self.wine.prefix)
        if server is None or not self.network.in_pendant_namespace(server):
            refuse("the Wine session is not on the pendant host: the launcher is not started")
        with open(self.args.log, "w") as log:
            self.simulator = self.network.start_simulator("--demo", stdout=log, stderr=subprocess.STDOUT)
        return self.wine.start(self.wine.bin("Vpx.exe"))

    def stop(self):
        if self.simulator and self.simulator.poll() is None:
            self.simulator.terminate()
            self.simulator.wait()
        self.wine.stop_all()
        if self.server_started:  # ends the pendant the launcher started, too
            self.network.stop_wineserver(self.wine.env)
        self.network.close()

    def lines(self):
        with open(self.args.log, errors="replace") as f:
            return f.read().splitlines()

    def follow_log(self, launcher):
        """Prints the simulator's log as it grows, until the launcher ends."""
        def follow():
            printed = 0
            while launcher.poll() is None:
                lines = self.lines()
                for line in lines[printed:]:
                    print(line, flush=True)
                printed = len(lines)
                time.sleep(0.2)
        threading.Thread(target=follow, daemon=True).start()

    # The screenshot run.
    def shoot(self, name):
        path = os.path.join(self.args.screenshots, name)
        subprocess.run("import -window root png:- | convert png:- '%s'" % path, shell=True, check=True)
        print("screenshot: %s" % path, flush=True)

    def page(self, frame, control):
        """The active page's view and the control, once the page shows it."""
        found = launcher_pages.wait_page(self.wine, frame, lambda items: items[control]["visible"], 30)
        if not found:
            refuse("the launcher's page with control %d did not come" % control)
        return found[0], found[1][control]

    def visible_child(self, window, predicate):
        return next((c for c in self.wine.children(window["hwnd"]) if c["visible"] and predicate(c)), None)

    def open_ladder_editor(self, window):
        """As the operator: Esc on the key sheet resets the demo's alarm, the job question is answered, and
        UTILITY > LADDER EDITOR has the controller start the ladder editor; its picture once it loaded."""
        def logged(text, timeout=20):
            if not wait_until(lambda: any(text in line for line in self.lines()), timeout):
                refuse("the demo's ladder editor: no \"%s\" in %s" % (text, self.args.log))
        sheet = wait_until(lambda: next((w for w in self.wine.windows() if w["visible"] and w["owner"] == window["hwnd"]
                                         and w["client"][2] - w["client"][0] == SHEET_CLIENT[0]), None), 10)
        if sheet is None:
            refuse("the key sheet did not appear")
        x, y = (p * c // s for p, c, s in zip(SHEET_ESC, SHEET_CLIENT, SHEET_PICTURE))
        self.wine.probe("post", sheet["hwnd"], 0x201, 1, x | (y << 16))
        logged("keys: 0008")
        self.wine.probe("post", sheet["hwnd"], 0x202, 0, x | (y << 16))
        logged("sent alarm reset")
        discard = wait_until(lambda: self.visible_child(window, lambda c: c["id"] == DISCARD), 10)
        if discard:
            self.wine.probe("click", discard["hwnd"], 5, 5)
            logged("sent user dialog answered")
        utility = self.visible_child(window, lambda c: c["text"] == "UTILITY" and c["class"] == "Button")
        if utility is None:
            refuse("no UTILITY on the pull-down bar")
        self.wine.probe("click", utility["hwnd"], 5, 5)
        logged("sent pull-down 4")
        drop = wait_until(lambda: self.visible_child(window, lambda c: c["text"] == "PullDownMenu SubMenu"), 10)
        item = drop and wait_until(lambda: next((c for c in self.wine.children(drop["hwnd"])
                                                 if c["visible"] and c["text"] == "LADDER EDITOR"), None), 10)
        if not item:
            refuse("no LADDER EDITOR in the UTILITY drop-down")
        self.wine.probe("click", item["hwnd"], 5, 5)
        logged("the editor loads the ladder", 90)
        time.sleep(2)  # the editor's screen painted after the load
        self.shoot("run-editor.png")

    def screenshots(self):
        agreement = self.wine.wait_window("Safety Precautions", timeout=60)
        if agreement is None:
            refuse("the safety agreement did not appear")
        self.shoot("launcher-agreement.png")
        self.wine.probe("command", agreement["hwnd"], IDC["agree"])
        frame = wait_until(lambda: next((w for w in self.wine.windows()
                                         if w["class"] == FRAME_CLASS and w["visible"]), None), 20)
        if frame is None:
            refuse("the launcher's frame did not appear")
        view, _ = self.page(frame, IDC["connect"])
        self.shoot("launcher-start.png")
        self.wine.probe("command", view["hwnd"], IDC["connect"])
        view, rows = self.page(frame, IDC["list"])
        self.wine.probe("click", rows["hwnd"], 20, 30)
        view, _ = self.page(frame, IDC["select"])
        self.shoot("launcher-controllers.png")
        self.wine.probe("command", view["hwnd"], IDC["select"])
        if self.wine.wait_window(MAIN_DIALOG, timeout=60) is None:
            refuse("the pendant's main dialog did not appear; see %s" % self.args.log)
        if not wait_until(lambda: any("start-up sent" in line for line in self.lines()), 60):
            refuse("the demo's start-up did not end; see %s" % self.args.log)
        time.sleep(1)  # the last start-up records painted
        self.shoot("run.png")
        self.open_ladder_editor(self.wine.wait_window(MAIN_DIALOG, timeout=10))
        print("simulator log: %s" % self.args.log)
        for line in self.lines():
            if any(text in line for text in SHOWN_LINES):
                print(line)


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--build", required=True)
    p.add_argument("--prefix", required=True)
    p.add_argument("--log", required=True)
    p.add_argument("--screenshots")
    p.add_argument("--screenshot-only", action="store_true")
    args = p.parse_args()
    if args.screenshot_only and not args.screenshots:
        p.error("--screenshot-only needs --screenshots")
    if not only_loopback():
        refuse("not inside a private network namespace (only lo): the launcher is not started")
    system = System(args)
    try:
        launcher = system.start()
        if args.screenshot_only:
            system.screenshots()
        else:
            system.follow_log(launcher)
            launcher.wait()
    finally:
        system.stop()


if __name__ == "__main__":
    main()
