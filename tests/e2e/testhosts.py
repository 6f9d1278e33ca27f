"""Test hosts for the launcher's discovery: network namespaces inside the run's private one, joined by a
veth pair, the pendant at 192.0.2.1/24 and the controllers from 192.0.2.2 (the documentation range, the
only addresses besides loopback that a test uses; nothing leaves, the pair has no other end).

Wine creates sockets in the wineserver and lists adapters in the session's device host, so the pendant's
programs run in a Wine session of their own (a linked copy of the run's prefix) started inside the pendant
namespace; the run's session stays in the run's namespace.

    with TestHosts(wine) as hosts:
        peer = hosts.controller_peer()          # the stand-in controller at 192.0.2.2
        proc = hosts.wine.start(hosts.wine.bin("Vpx.exe"))
"""

import os
import shutil
import socket
import subprocess
import tempfile

from winrun import WINE64, Wine, wait_until

PENDANT = "192.0.2.1"
CONTROLLER = "192.0.2.2"
PREFIX_LENGTH = 24
HERE = os.path.dirname(os.path.abspath(__file__))


def only_loopback():
    """True in a network namespace whose only interface is lo (the run's private one). /sys/class/net
    would list the namespace that mounted sysfs, not the caller's."""
    return [name for _, name in socket.if_nameindex()] == ["lo"]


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


class TestHosts:
    def __init__(self, run_wine):
        if not only_loopback():
            raise RuntimeError("test hosts are made only inside the run's private network namespace "
                               "(scripts/test or unshare --net)")
        self.run_wine = run_wine
        self.pendant = Namespace()
        self.controllers = Namespace()
        self.pendant.run("ip", "link", "add", "vpx-pendant", "type", "veth", "peer", "name", "vpx-ctrl",
                         "netns", str(self.controllers.holder.pid))
        self.pendant.run("ip", "addr", "add", "%s/%d" % (PENDANT, PREFIX_LENGTH), "brd", "+", "dev", "vpx-pendant")
        self.pendant.run("ip", "link", "set", "vpx-pendant", "up")
        self.controllers.run("ip", "addr", "add", "%s/%d" % (CONTROLLER, PREFIX_LENGTH), "brd", "+", "dev",
                             "vpx-ctrl")
        self.controllers.run("ip", "link", "set", "vpx-ctrl", "up")
        self.folder = tempfile.mkdtemp(prefix="vpx-hosts-", dir=run_wine.build)
        self.wine = self._session()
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
        server = os.path.join(os.path.dirname(WINE64), "wineserver")
        subprocess.run(self.pendant.command(server, "-p"), env=wine.env, check=True, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        subprocess.run(self.pendant.command(WINE64, "wineboot"), env=wine.env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)
        return wine

    def controller_peer(self, *args):
        """The stand-in controller at 192.0.2.2 in the controllers' namespace, driven over stdin/stdout."""
        from simulator.launcher_peer import PeerClient
        proc = subprocess.Popen(self.controllers.command("python3", "-m", "simulator.launcher_peer",
                                                         "--address", CONTROLLER, *args),
                                cwd=HERE, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        peer = PeerClient(proc)
        self._peers.append(peer)
        return peer

    def close(self):
        for peer in self._peers:
            peer.close()
        self.wine.stop_all()
        server = os.path.join(os.path.dirname(WINE64), "wineserver")
        subprocess.run(self.pendant.command(server, "-k"), env=self.wine.env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.pendant.close()
        self.controllers.close()
        shutil.rmtree(self.folder, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
