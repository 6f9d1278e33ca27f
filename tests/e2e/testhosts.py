"""Test hosts for the launcher's discovery: network namespaces inside the run's private one, joined by a
veth pair, the pendant at 192.0.2.1/24 and the controllers from 192.0.2.2 (the documentation range, the
only addresses besides loopback that a test uses; nothing leaves, the pair has no other end).

Wine creates sockets in the wineserver and lists adapters in the session's device host, so the pendant's
programs run in a Wine session of their own (a linked copy of the run's prefix) started inside the pendant
namespace; the run's session stays in the run's namespace.

    with TestHosts(wine) as hosts:
        ctl = hosts.simulator()                 # the controller simulator at 192.0.2.2, driven over stdin
        proc = hosts.wine.start(hosts.wine.bin("Vpx.exe"))

HostNetwork is the pair of namespaces alone, for a session of another prefix (scripts/run).
"""

import os
import shutil
import socket
import subprocess
import tempfile
import threading
import time

from winrun import WINE64, Wine, wait_until

PENDANT = "192.0.2.1"
CONTROLLER = "192.0.2.2"
PREFIX_LENGTH = 24
WINESERVER = os.path.join(os.path.dirname(WINE64), "wineserver")
HERE = os.path.dirname(os.path.abspath(__file__))


def only_loopback():
    """True in a network namespace whose only interface is lo (the run's private one). /sys/class/net
    would list the namespace that mounted sysfs, not the caller's."""
    return [name for _, name in socket.if_nameindex()] == ["lo"]


def udp_table(pid):
    """The UDP sockets of pid's network namespace as ((address, port), inode) pairs."""
    with open("/proc/%d/net/udp" % pid) as f:
        rows = [line.split() for line in f.read().splitlines()[1:]]
    return [((socket.inet_ntoa(bytes.fromhex(row[1][:8])[::-1]), int(row[1][9:], 16)), row[9]) for row in rows]


def socket_inodes(pid):
    """The inodes of every socket of pid's network namespace (those of /proc/PID/net's tables)."""
    inodes = {inode for _, inode in udp_table(pid)}
    for table, column in (("tcp", 9), ("udp6", 9), ("tcp6", 9), ("raw", 9), ("unix", 6), ("netlink", 9)):
        try:
            with open("/proc/%d/net/%s" % (pid, table)) as f:
                inodes |= {row.split()[column] for row in f.read().splitlines()[1:] if len(row.split()) > column}
        except OSError:
            pass
    return inodes


class Namespace:
    """A process holding a network namespace of its own; commands run in it through nsenter."""

    def __init__(self):
        self.holder = subprocess.Popen(["unshare", "--net", "sleep", "infinity"], stdin=subprocess.DEVNULL)
        own = os.readlink("/proc/self/ns/net")
        if not wait_until(lambda: os.readlink("/proc/%d/ns/net" % self.holder.pid) != own, 5, 0.01):
            raise RuntimeError("the namespace holder did not unshare")
        self.path = "/proc/%d/ns/net" % self.holder.pid
        self.run("ip", "link", "set", "lo", "up")

    def command(self, *args):
        return ["nsenter", "--net=" + self.path, *args]

    def run(self, *args):
        subprocess.run(self.command(*args), check=True, stdin=subprocess.DEVNULL)

    def close(self):
        self.holder.kill()
        self.holder.wait()


class HostNetwork:
    """The pendant's and the controllers' namespaces, joined by a veth pair."""

    def __init__(self):
        if not only_loopback():
            raise RuntimeError("test hosts are made only inside the run's private network namespace "
                               "(scripts/test or unshare --net)")
        self.pendant = Namespace()
        self.controllers = Namespace()
        self.pendant.run("ip", "link", "add", "vpx-pendant", "type", "veth", "peer", "name", "vpx-ctrl",
                         "netns", str(self.controllers.holder.pid))
        self.pendant.run("ip", "addr", "add", "%s/%d" % (PENDANT, PREFIX_LENGTH), "brd", "+", "dev", "vpx-pendant")
        self.pendant.run("ip", "link", "set", "vpx-pendant", "up")
        self.controllers.run("ip", "addr", "add", "%s/%d" % (CONTROLLER, PREFIX_LENGTH), "brd", "+", "dev",
                             "vpx-ctrl")
        self.controllers.run("ip", "link", "set", "vpx-ctrl", "up")

    def start_wineserver(self, env, build):
        """A persistent wineserver of env's prefix started in the pendant namespace, so that every socket of
        the session is made there, and the desktop's holder (as scripts/wine-session has it): Wine closes a
        desktop a moment after its last program ended, and a program started then (the launcher's pendant,
        a window probe) is left on a desktop that the others do not see. The holder is started again
        whenever it ends before the session does."""
        subprocess.run(self.pendant.command(WINESERVER, "-p"), env=env, check=True, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        subprocess.run(self.pendant.command(WINE64, "wineboot"), env=env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)
        probe = os.path.join(build, "tests", "support", "window-probe", "WindowProbe.exe")
        if not os.path.exists(probe):
            return
        self._holding = True
        said = tempfile.TemporaryFile()

        def start():
            return subprocess.Popen(self.pendant.command(WINE64, probe, "hold-desktop"), env=env,
                                    stdin=subprocess.DEVNULL, stdout=said, stderr=subprocess.DEVNULL)

        def keep(holder):
            while True:
                holder.wait()
                if not self._holding:
                    return
                time.sleep(0.5)  # at most two starts a second, should it keep ending at once
                holder = start()

        threading.Thread(target=keep, args=(start(),), daemon=True).start()
        ready = wait_until(lambda: (said.seek(0), b"ready" in said.read())[1], timeout=60)
        if not ready:
            raise RuntimeError("the window probe did not make the test hosts' desktop")

    @staticmethod
    def wineserver_pid(prefix):
        """The process id of the wineserver that serves prefix, or None. A wineserver works in its server
        folder, named after the prefix folder's device and inode (.../server-DEV-INODE)."""
        st = os.stat(prefix)
        folder = "/server-%x-%x" % (st.st_dev, st.st_ino)
        for pid in filter(str.isdigit, os.listdir("/proc")):
            try:
                with open("/proc/%s/comm" % pid) as f:
                    if f.read().startswith("wineserver") and os.readlink("/proc/%s/cwd" % pid).endswith(folder):
                        return int(pid)
            except OSError:  # gone meanwhile, or not ours
                pass
        return None

    def in_pendant_namespace(self, pid):
        """True when the process and every UDP socket it holds live in the pendant namespace (under Wine the
        wineserver holds the sockets of all the session's programs)."""
        try:
            if os.readlink("/proc/%d/ns/net" % pid) != os.readlink(self.pendant.path):
                return False
            held = {os.readlink("/proc/%d/fd/%s" % (pid, fd)) for fd in os.listdir("/proc/%d/fd" % pid)}
        except OSError:
            return False
        return {link[8:-1] for link in held if link.startswith("socket:[")} <= socket_inodes(self.pendant.holder.pid)

    def udp_bound(self):
        """The (address, port) pairs of the UDP sockets bound in the pendant namespace."""
        return {local for local, _ in udp_table(self.pendant.holder.pid)}

    def stop_wineserver(self, env):
        self._holding = False  # the server's end ends the holder
        subprocess.run(self.pendant.command(WINESERVER, "-k"), env=env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def start_simulator(self, *args, stdout=subprocess.DEVNULL, stderr=None, stdin=subprocess.DEVNULL):
        """The controller simulator at 192.0.2.2 in the controllers' namespace, for the pendant at 192.0.2.1."""
        return subprocess.Popen(self.controllers.command("python3", "-u", "-m", "simulator", "--controller",
                                                         CONTROLLER, "--pendant", PENDANT, *args),
                                cwd=HERE, stdin=stdin, stdout=stdout, stderr=stderr, text=True)

    def close(self):
        self.pendant.close()
        self.controllers.close()


class TestHosts(HostNetwork):
    def __init__(self, run_wine):
        super().__init__()
        self.run_wine = run_wine
        self.folder = tempfile.mkdtemp(prefix="vpx-hosts-", dir=run_wine.build)
        self.wine = self._session()
        self.simulator_log = os.path.join(self.folder, "simulator.log")
        self._peers = []

    def _session(self):
        """A Wine session in the pendant namespace: a linked copy of the run's prefix (files shared, the
        registry copied, since the wineserver rewrites it) and a wineserver started in the namespace."""
        prefix = os.path.join(self.folder, "prefix")
        subprocess.run(["cp", "-al", self.run_wine.prefix, prefix], check=True)
        for name in os.listdir(self.run_wine.prefix):
            if name.endswith(".reg"):
                os.unlink(os.path.join(prefix, name))
                shutil.copy2(os.path.join(self.run_wine.prefix, name), os.path.join(prefix, name))
        wine = Wine(self.run_wine.build, prefix)
        wine.command_prefix = self.pendant.command()
        self.start_wineserver(wine.env, self.run_wine.build)
        return wine

    def simulator(self, *args):
        """The controller simulator (the link alone, or *args such as --demo) driven over stdin and stdout
        (simulator/control.py); its log goes to self.simulator_log."""
        from simulator.control import ControlClient
        with open(self.simulator_log, "a") as log:
            proc = self.start_simulator("--control", *args, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=log)
        client = ControlClient(proc)
        self._peers.append(client)
        return client

    def simulator_lines(self):
        with open(self.simulator_log, errors="replace") as f:
            return f.read().splitlines()

    def close(self):
        for peer in self._peers:
            peer.close()
        self.wine.stop_all()
        self.stop_wineserver(self.wine.env)
        super().close()
        shutil.rmtree(self.folder, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
