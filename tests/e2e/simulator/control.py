"""The simulator driven from another network namespace (scripts/simulator --control): the test sets the
controller's answers to the launcher and reads what the launcher sent, one JSON object per line on stdin,
each answered by one line on stdout:

    {"set": {"discovery": "silent", "restart_s": 15}}   -> {"ok": true}
    {"log": true}    -> {"log": [{"port": 10017, "from": "192.0.2.1", "bytes": [8, 1, ...]}, ...]}
    {"quit": true}   -> {"ok": true}, and the simulator ends

A line that is no such object is answered with {"error": "..."}; the settings are those of
launcher.LauncherChannel.
"""

import json


def serve(launcher, lines, out):
    """Answers the control lines until "quit" or the end of the input."""
    out({"ready": True})
    for line in lines:
        try:
            message = json.loads(line)
            if not isinstance(message, dict):
                raise ValueError("not an object")
            if "set" in message:
                launcher.set(**message["set"])
                out({"ok": True})
            elif "log" in message:
                out({"log": launcher.take_log()})
            elif "quit" in message:
                out({"ok": True})
                return
            else:
                raise ValueError("no set, log or quit")
        except (ValueError, TypeError, KeyError) as e:
            out({"error": str(e)})


class ControlClient:
    """The test's side: drives a simulator process started with --control over its stdin and stdout."""

    def __init__(self, proc):
        self.proc = proc
        if self._read() != {"ready": True}:
            raise RuntimeError("the simulator did not start")

    def _read(self):
        line = self.proc.stdout.readline()
        if not line:
            raise RuntimeError("the simulator ended (exit code %s)" % self.proc.poll())
        return json.loads(line)

    def _ask(self, message):
        self.proc.stdin.write(json.dumps(message) + "\n")
        self.proc.stdin.flush()
        answer = self._read()
        if "error" in answer:
            raise ValueError("the simulator refused %s: %s" % (message, answer["error"]))
        return answer

    def set(self, **settings):
        self._ask({"set": settings})

    def log(self):
        return self._ask({"log": True})["log"]

    def close(self):
        if self.proc.poll() is None:
            try:
                self._ask({"quit": True})
            except (OSError, ValueError, RuntimeError):
                pass
            try:
                self.proc.wait(timeout=10)
            except Exception:
                self.proc.kill()
                self.proc.wait()
        for f in (self.proc.stdin, self.proc.stdout):
            f.close()
