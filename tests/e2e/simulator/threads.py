"""The simulator's channel threads. A controller echoes and answers at once; on a loaded test machine a
thread of this process could wait for a processor longer than the pendant waits for an echo (20 ms, five
times, then the link is taken as lost). The channel threads are therefore given the scheduler's preference
where the system allows it (as root), so that the pendant's waits measure the pendant, not the simulator."""

import os
import threading

PREFERENCE = -10  # the nice value of the channel threads


def start(body):
    """Starts body on a daemon thread with the scheduler's preference, when it can be had."""
    def run():
        try:
            os.setpriority(os.PRIO_PROCESS, threading.get_native_id(), PREFERENCE)
        except OSError:
            pass  # not allowed here: the thread runs as any other
        body()

    thread = threading.Thread(target=run, daemon=True)
    thread.start()
    return thread
