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
import struct
import sys
import threading

# Run as a script, beside the simulator's modules: the same switches and sockets as its other channels.
from faults import Faults, now, udp_socket


def main():
    me, pendant, port_in, port_echo, seed = sys.argv[1:6]
    try:
        os.setpriority(os.PRIO_PROCESS, 0, -10)
    except OSError:
        pass  # not allowed here: it runs as any other process
    receive = udp_socket(me, int(port_in))
    echo = udp_socket(me, int(port_echo))
    faults = Faults(int(seed))
    out = sys.stdout.buffer
    out_lock = threading.Lock()

    def write(record):
        with out_lock:
            out.write(record)
            out.flush()

    def read_settings():
        for line in sys.stdin.buffer:
            fields = line.split()
            if len(fields) == 4:
                drop, duplicate, delay = map(float, fields[1:])
                faults.set(kinds=("echo",), stopped=fields[0] == b"1", drop=drop, duplicate=duplicate,
                           delay=delay)
            write(b"A")
        os._exit(0)  # the simulator has stopped, or is gone

    write(b"R")
    threading.Thread(target=read_settings, daemon=True).start()
    while True:
        try:
            data, source = receive.recvfrom(4096)
        except OSError:
            continue  # the socket's time-out: nothing came
        when = now()
        if source[0] != pendant or len(data) < 4:
            continue
        # The echo is the packet itself; its first word tells the pendant which packet it answers.
        faults.send(echo, data, (pendant, int(port_echo)), "echo")
        write(b"P" + struct.pack("<dH", when, len(data)) + data)


if __name__ == "__main__":
    main()
