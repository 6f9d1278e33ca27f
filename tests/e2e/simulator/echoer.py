"""The controller's echo of the pendant's command packets, in a process of its own.

A controller echoes at once, and the pendant takes its link as lost when five waits of 20 ms pass without
the echo. A thread of the test's own process cannot promise that on a loaded machine: it waits for the
interpreter's lock, and the thread that holds it (a test parsing a trace) may itself be waiting for a
processor. This process does nothing else, so the pendant's waits measure the pendant.

    python3 echoer.py ME PENDANT PORT_IN PORT_ECHO SEED

It binds ME:PORT_IN, echoes each datagram from PENDANT (4 bytes at least) to PENDANT:PORT_ECHO, and
writes to its standard output, in this order: b"R" once bound; for each datagram taken, b"P", the time it
arrived (f64, seconds since 1970), its length (u16) and its bytes; b"A" after each line of fault settings
read on its standard input ("stopped drop duplicate delay", as Faults keeps them for "echo"). It ends with
its standard input.
"""

import os
import random
import socket
import struct
import sys
import threading
import time


def main():
    me, pendant, port_in, port_echo, seed = sys.argv[1:6]
    try:
        os.setpriority(os.PRIO_PROCESS, 0, -10)
    except OSError:
        pass  # not allowed here: it runs as any other process
    receive = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    receive.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    receive.bind((me, int(port_in)))
    echo = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    echo.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    echo.bind((me, int(port_echo)))
    out = sys.stdout.buffer
    out_lock = threading.Lock()
    settings = {"stopped": False, "drop": 0.0, "duplicate": 0.0, "delay": 0.0}
    settings_lock = threading.Lock()
    chance = random.Random(int(seed))

    def write(record):
        with out_lock:
            out.write(record)
            out.flush()

    def read_settings():
        for line in sys.stdin.buffer:
            fields = line.split()
            if len(fields) == 4:
                with settings_lock:
                    settings["stopped"] = fields[0] == b"1"
                    settings["drop"], settings["duplicate"], settings["delay"] = map(float, fields[1:])
            write(b"A")
        os._exit(0)  # the simulator has stopped, or is gone

    def send(data, copies):
        for _ in range(copies):
            try:
                echo.sendto(data, (pendant, int(port_echo)))
            except OSError:
                pass

    write(b"R")
    threading.Thread(target=read_settings, daemon=True).start()
    while True:
        try:
            data, source = receive.recvfrom(4096)
        except OSError:
            continue
        when = time.time()
        if source[0] != pendant or len(data) < 4:
            continue
        with settings_lock:
            if settings["stopped"] or chance.random() < settings["drop"]:
                copies = 0
            else:
                copies = 2 if chance.random() < settings["duplicate"] else 1
            delay = settings["delay"]
        # The echo is the packet itself; its first word tells the pendant which packet it answers.
        if copies and delay:
            threading.Timer(delay, send, (data, copies)).start()
        elif copies:
            send(data, copies)
        write(b"P" + struct.pack("<dH", when, len(data)) + data)


if __name__ == "__main__":
    main()
