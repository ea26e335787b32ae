"""Wayland's wire format, enough for the tests' input devices: a connection to a compositor's
socket that binds a global and sends requests, and waits for the compositor to handle them.
Debian packages no tool that types or touches on every compositor, so the tests speak the
protocol themselves."""

import socket
import struct
import subprocess
import time

from book_e2e import as_user

DISPLAY_ID = 1

# Connects to the compositor in a process of another user and hands the connection over: KWin
# offers its privileged protocols only to a client whose program it can read in /proc, which a
# root process's is not. The process lives as long as the connection, for KWin to look at.
CONNECTOR = """
import socket, sys
link = socket.socket(fileno=int(sys.argv[2]))
wayland = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
wayland.connect(sys.argv[1])
socket.send_fds(link, [b"c"], [wayland.fileno()])
link.recv(1)
"""


def wire_string(text):
    data = text.encode() + b"\0"
    return struct.pack("<I", len(data)) + data + b"\0" * (-len(data) % 4)


def wire_fixed(value):
    """A number in Wayland's 24.8 fixed point, packed as its signed 32-bit word."""
    return struct.pack("<i", round(value * 256))


def now_ms():
    return int(time.monotonic() * 1000) & 0xFFFFFFFF


class Connection:
    """A client connection, made by this process or, with user, by a process of that user;
    globals holds what the compositor announced, by interface name."""

    def __init__(self, socket_path, user=None):
        self.connector = None
        if user:
            self.link, theirs = socket.socketpair()
            # Debian's own Python, which every user may run.
            self.connector = subprocess.Popen(
                as_user(user) + ["/usr/bin/python3", "-c", CONNECTOR, socket_path,
                                 str(theirs.fileno())],
                pass_fds=(theirs.fileno(),), env={"PATH": "/usr/bin:/bin"})
            theirs.close()
            _, fds, _, _ = socket.recv_fds(self.link, 1, 1)
            self.sock = socket.socket(fileno=fds[0]) if fds else socket.socket()
        else:
            self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            self.sock.connect(socket_path)
        try:
            if user and not fds:
                raise RuntimeError("the connection as %s failed" % user)
            self.last_id = DISPLAY_ID
            self.registry = self.new_id()
            self.send(DISPLAY_ID, 1, struct.pack("<I", self.registry))  # get_registry
            self.globals = {}
            self.roundtrip()
        except Exception:
            self.close()
            raise

    def new_id(self):
        self.last_id += 1
        return self.last_id

    def send(self, target, opcode, payload=b""):
        self.sock.sendall(struct.pack("<II", target, (8 + len(payload)) << 16 | opcode) + payload)

    def bind(self, interface, version):
        """A new object of the global interface; RuntimeError when the compositor offers none."""
        if interface not in self.globals:
            raise RuntimeError("the compositor offers no " + interface)
        new = self.new_id()
        self.send(self.registry, 0, struct.pack("<I", self.globals[interface]) +  # bind
                  wire_string(interface) + struct.pack("<II", version, new))
        return new

    def receive(self, size):
        data = b""
        while len(data) < size:
            chunk = self.sock.recv(size - len(data))
            if not chunk:
                raise RuntimeError("the compositor closed the connection")
            data += chunk
        return data

    def roundtrip(self):
        """Waits until the compositor has handled every request so far; records the globals it
        announces meanwhile and drops every other event."""
        callback = self.new_id()
        self.send(DISPLAY_ID, 0, struct.pack("<I", callback))  # wl_display.sync
        while True:
            target, word = struct.unpack("<II", self.receive(8))
            payload = self.receive((word >> 16) - 8)
            opcode = word & 0xFFFF
            if target == callback:
                return
            if target == DISPLAY_ID and opcode == 0:
                raise RuntimeError("protocol error: %r" % payload)
            if target == self.registry and opcode == 0:  # wl_registry.global
                name, length = struct.unpack_from("<II", payload)
                self.globals[payload[8:8 + length - 1].decode()] = name

    def close(self):
        self.sock.close()
        if self.connector:
            self.link.close()
            try:
                self.connector.wait(5)
            except subprocess.TimeoutExpired:
                self.connector.kill()
                self.connector.wait()
