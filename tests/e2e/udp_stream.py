"""A stream of datagrams from a test host, as a hostile neighbour on the cell network sends it: the given
payloads in turn at a steady rate, from an address of the host to one address and port, until stdin closes.
Prints "streaming" once the socket is bound and the number sent at the end.

    python3 udp_stream.py SOURCE DESTINATION PORT RATE HEX [HEX ...]
"""

import socket
import sys
import threading
import time


def main(source, destination, port, rate, *payloads):
    rate = float(rate)
    payloads = [bytes.fromhex(p) for p in payloads]
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    s.bind((source, 0))
    closed = threading.Event()
    threading.Thread(target=lambda: (sys.stdin.read(), closed.set()), daemon=True).start()
    print("streaming", flush=True)
    sent, started = 0, time.monotonic()
    while not closed.is_set():
        due = int((time.monotonic() - started) * rate)
        while sent < due:
            try:
                s.sendto(payloads[sent % len(payloads)], (destination, int(port)))
            except OSError:  # an ICMP error while nothing listens yet
                pass
            sent += 1
        time.sleep(0.001)
    print(sent, flush=True)


if __name__ == "__main__":
    main(*sys.argv[1:])
