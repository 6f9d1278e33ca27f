"""A controller simulator for end-to-end scenarios: plays the robot controller's side of the pendant
link on a loopback address, written from the wire tables alone (it shares no code with the pendant).

    from simulator import Controller
    with Controller() as ctl:                 # binds 127.0.0.2, starts the lamp stream
        ... start VpxMain /D 127.0.0.2 /S 127.0.0.1 ...
        ctl.bring_up()                        # LIVE3 ... SEND_START, each answer checked
        ctl.keys.wait(lambda p: p.switch1 == 15)
        ctl.command.send(wire.msg(0x54, b"..."))

One module per channel: keylamp (key and lamp channel), command (command channels), request (request
channel), filetransfer (the file-transfer client); screen builds the controller's screen commands, wire
holds the formats, faults the switches that drop, delay, duplicate or stop traffic; controller ties them
together. demo is the session that scripts/run shows, and __main__ the program's command line
(scripts/simulator --help).
"""

from .controller import Controller  # noqa: F401
from . import wire  # noqa: F401
