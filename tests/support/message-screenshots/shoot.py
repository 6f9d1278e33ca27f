"""Drives the pendant for the message screenshots: the simulator sends messages, status values and an
error record; each shot is a crop of the X screen around the pendant's main dialog."""

import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "e2e"))
from simulator import Controller, screen  # noqa: E402
from simulator.request import RequestPeer  # noqa: E402
from winrun import Wine  # noqa: E402

build, out = sys.argv[1], sys.argv[2]
wine = Wine(build)


def shot(name, window):
    r = window["rect"]
    path = os.path.join(out, "messages-%s.png" % name)
    # One read of the whole screen (xwd would compose Wine's windows one colormap at a time).
    picture = subprocess.run(["import", "-window", "root", "png:-"], stdout=subprocess.PIPE, check=True).stdout
    subprocess.run(["convert", "png:-", "-crop", "%dx%d+%d+%d" % (r[2] - r[0], r[3] - r[1], r[0], r[1]),
                    "+repage", path], input=picture, check=True)
    print(path)


ctl = Controller().start()
peer = RequestPeer().start()
try:
    wine.start(wine.bin("VpxMain.exe"), "/D", "127.0.0.2", "/S", "127.0.0.1", "/M", "1", "/NSHOTS")
    main = wine.wait_window(r".*SHOTS", timeout=30)
    ctl.keys.wait(lambda p: True, timeout=30)
    ctl.command.resend_interval = 0.05
    ctl.bring_up(watch_ms=3000)
    screen.start_up(ctl.command)
    pendant = next(c for c in wine.children(main["hwnd"]) if c["id"] == 2)
    ctl.command.send(screen.message_info([(3, "Servo power is on", b"\x00\x00\x00\x00\x00\x01\x01\x01\x01\x01"),
                                          (2, "Job TEST01.JBI loaded", b""),
                                          (4, "Speed limit of teach mode: 250 mm/s", b"")]))
    ctl.command.send(screen.status_data({0: 3, 1: 2, 2: 1, 3: 0, 4: 0, 5: 0, 6: 0, 7: 1, 10: 0}))
    time.sleep(1.5)
    shot("line", main)
    shot("strip", main)
    line = next(c for c in wine.children(pendant["hwnd"]) if c["id"] == 400)
    for _ in range(2):
        wine.probe("click", line["hwnd"], 200, 20)
        time.sleep(0.5)
    time.sleep(0.5)
    shot("list", main)
    ctl.command.send(screen.error_dialog("E1234", "01", "Overload of axis S", detail="S-AXIS TORQUE",
                                         marks={0, 1}, caption="RESET", kind=1))
    time.sleep(1.5)
    shot("error", main)
finally:
    wine.stop_all()
    peer.stop()
    ctl.stop()
