"""Drives the pendant for the language screenshots: for each language of the pendant's table, the
simulator's demo announces that language, the pendant starts against it, and once the pendant reports ready
the shot is a crop of the X screen around its main dialog: <out>/<number>-<code>.png.

    shoot.py <build folder> <out folder> <number>:<code> ...

Run it inside a private network namespace (loopback up) with WINEPREFIX and DISPLAY set; exit code 1 when
a language gave no picture."""

import os
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "e2e"))
from winrun import Wine, wait_until  # noqa: E402

SIMULATOR = os.path.join(HERE, "..", "..", "e2e", "simulator")
TITLE = r"XQB .* : LANGUAGES"  # the main dialog's title with the name given by /N


def shot(window, path):
    r = window["rect"]
    # One read of the whole screen (xwd would compose Wine's windows one colormap at a time).
    picture = subprocess.run(["import", "-window", "root", "png:-"], stdout=subprocess.PIPE, check=True).stdout
    subprocess.run(["convert", "png:-", "-crop", "%dx%d+%d+%d" % (r[2] - r[0], r[3] - r[1], r[0], r[1]),
                    "+repage", path], input=picture, check=True)


def read(path):
    with open(path, errors="replace") as f:
        return f.read()


def shoot(wine, number, code, out):
    """True when the language's picture was taken."""
    with tempfile.NamedTemporaryFile("w", suffix=".log") as log:
        simulator = subprocess.Popen([sys.executable, "-u", SIMULATOR, "--demo", "--language", str(number),
                                      "--controller", "127.0.0.2", "--pendant", "127.0.0.1"],
                                     stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT)
        try:
            pendant = wine.start(wine.bin("VpxMain.exe"), "/D", "127.0.0.2", "/S", "127.0.0.1", "/NLANGUAGES")
            ready = wait_until(lambda: "REQ_PENDANT_READY" in read(log.name) or pendant.poll() is not None,
                               timeout=60)
            main = ready and pendant.poll() is None and wine.wait_window(TITLE, timeout=10)
            if not main:
                print("language %d (%s): the pendant did not get ready; the simulator said:\n%s"
                      % (number, code, "".join(read(log.name).splitlines(True)[-5:])), file=sys.stderr)
                return False
            time.sleep(2)  # painting
            path = os.path.join(out, "%02d-%s.png" % (number, code))
            shot(main, path)
            print(path)
            return True
        finally:
            wine.stop_all()
            simulator.terminate()
            simulator.wait()
            # A fresh Wine session for the next language.
            subprocess.run(["wineserver", "-k"], env=wine.env, stderr=subprocess.DEVNULL)
            subprocess.run(["wineserver", "-w"], env=wine.env, stderr=subprocess.DEVNULL)


def main():
    build, out, languages = sys.argv[1], sys.argv[2], sys.argv[3:]
    wine = Wine(build)
    failed = False
    for language in languages:
        number, code = language.split(":")
        # A pendant that did not get ready (seen now and then) is started again in a fresh session.
        if not any(shoot(wine, int(number), code, out) for _ in range(3)):
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
