"""A GNOME desktop of the tests' own: a real gnome-shell 43 on Wayland, headless, on one virtual
1024 x 768 monitor, run by an ordinary user with buses, PipeWire and a runtime folder of its own,
and the test's hands and eyes on it through D-Bus: keys and touches through mutter's
remote-desktop interface, screenshots and the windows through gnome-shell's own interfaces.

There is no login manager and no systemd here. gnome-shell believes logind runs when
/run/systemd/seats exists, so it runs in a mount namespace of its own where a tmpfs hides
/run/systemd, and then uses its own stand-in for a login manager. It also wants a system bus:
a second bus of the user's stands in for it. The session bus admits root as well, so that the
test itself, running as root, holds the one connection that every input goes through: mutter
ends a remote-desktop session as soon as the connection that made it goes away.

gnome-shell runs with WAYLAND_DEBUG=server: every request its clients make and every event it
sends them lands in its log with a time stamp (WaylandTrace reads it). The book is the only
Wayland client there (no Xwayland), so the trace tells what the book asked for and was told."""

import os
import re
import shutil
import signal
import subprocess
import time

from gi.repository import Gio, GLib

from book_e2e import Picture, as_user, stop_processes
from book_e2e import wait_for as book_wait_for

WIDTH, HEIGHT = 1024, 768

# Linux input codes, as mutter's remote-desktop keyboard takes them.
KEY_ESC, KEY_TAB, KEY_ENTER, KEY_LEFTCTRL, KEY_A, KEY_H = 1, 15, 28, 29, 30, 35
KEY_LEFTSHIFT, KEY_X, KEY_LEFTALT, KEY_F2, KEY_F4, KEY_LEFTMETA = 42, 45, 56, 60, 62, 125

DOCTYPE = ('<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"\n'
           ' "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">\n')
# The session bus: Debian's own, with its services, and root admitted as well.
BUS_CONFIG = DOCTYPE + """<busconfig>
  <include>/usr/share/dbus-1/session.conf</include>
  <policy context="default"><allow user="root"/></policy>
</busconfig>
"""
# The stand-in system bus starts no services: gnome-shell finds none of the system's daemons.
SYSTEM_BUS_CONFIG = DOCTYPE + """<busconfig>
  <type>session</type><listen>%s</listen><auth>EXTERNAL</auth>
  <policy context="default"><allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/><allow own="*"/></policy>
</busconfig>
"""
# Runs the rest of its arguments with /run/systemd hidden (when there is one to hide).
HIDE_SYSTEMD = ("if [ -d /run/systemd ]; then mount -t tmpfs none /run/systemd || exit 1; fi; "
                'exec "$@"')

PERMISSION_STORE = ("org.freedesktop.impl.portal.PermissionStore",
                    "/org/freedesktop/impl/portal/PermissionStore",
                    "org.freedesktop.impl.portal.PermissionStore")
REMOTE_DESKTOP_SESSION = "org.gnome.Mutter.RemoteDesktop.Session"


def wait_for(condition, seconds):
    return book_wait_for(condition, seconds, step=0.05)


def processes_of(user):
    """The user's processes that still run (not those that ended and wait for their parent)."""
    out = subprocess.run(["ps", "-u", user, "-o", "pid=,stat="], capture_output=True,
                         text=True).stdout
    return [int(pid) for pid, stat in (line.split() for line in out.splitlines())
            if not stat.startswith("Z")]


def end_processes_of(user, seconds=5):
    """Waits for every process of the user to end; what is left then (a service one of the
    session's buses started, which lives on) is killed by its PID. Returns those PIDs."""
    if wait_for(lambda: not processes_of(user), seconds):
        return []
    left = processes_of(user)
    for pid in left:
        try:
            os.kill(pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
    wait_for(lambda: not processes_of(user), 2)
    return left


class WaylandTrace:
    """gnome-shell's WAYLAND_DEBUG=server log. libwayland stamps each line with the wall clock
    in microseconds, cut to 32 bits and printed as milliseconds; now() gives the same clock."""

    LINE = re.compile(r"^\[\s*(\d+)\.(\d{3})\]\s+(-> )?\s*(.*)$")
    WRAP = 1 << 32

    def __init__(self, path):
        self.path = path

    @staticmethod
    def now():
        return (time.time_ns() // 1000) % WaylandTrace.WRAP

    @staticmethod
    def ms_between(earlier, later):
        return ((later - earlier) % WaylandTrace.WRAP) / 1000

    def mark(self):
        """Where the log ends now: messages() from here on are the ones that come later."""
        return os.path.getsize(self.path) if os.path.exists(self.path) else 0

    def messages(self, since=0):
        """(stamp, sent, text) of each message after the mark: sent for an event the compositor
        sent, not for a request it received; text such as 'wl_keyboard@26.key(9, 40, 125, 1)'."""
        with open(self.path, "rb") as f:
            f.seek(since)
            text = f.read().decode(errors="replace")
        found = []
        for line in text.splitlines():
            m = self.LINE.match(line)
            if m:
                found.append((int(m.group(1)) * 1000 + int(m.group(2)), bool(m.group(3)),
                              m.group(4)))
        return found

    def find(self, pattern, since=0, sent=None):
        """The messages after the mark that match the pattern (and were sent, or received)."""
        return [(stamp, text) for stamp, was_sent, text in self.messages(since)
                if re.search(pattern, text) and (sent is None or sent == was_sent)]

    def keys(self, since=0):
        """The keys the compositor handed to its clients: (code, pressed) in order."""
        return [(int(code), state == "1") for _, text in self.find(
            r"^wl_keyboard@\d+\.key\(", since, sent=True)
            for code, state in re.findall(r"key\(\d+, \d+, (\d+), (\d+)\)", text)]


class GnomeSession:
    """gnome-shell for the user, with everything it runs on; start_bus() alone gives a session
    bus and its services (the permission store, the settings) without the shell."""

    def __init__(self, user, work):
        self.user = user
        self.work = work
        self.runtime = os.path.join(work, "runtime")
        self.shots = os.path.join(work, "shots")
        for folder in (self.runtime, self.shots):
            os.makedirs(folder, mode=0o700)
        self.bus_address = "unix:path=" + os.path.join(self.runtime, "bus")
        self.system_bus_address = "unix:path=" + os.path.join(work, "system-bus")
        for name, config in (("bus.conf", BUS_CONFIG),
                             ("system-bus.conf", SYSTEM_BUS_CONFIG % self.system_bus_address)):
            with open(os.path.join(work, name), "w") as f:
                f.write(config)
        subprocess.run(["chown", "-R", user, work], check=True)
        self.display = "wayland-gnome"
        self.env = {"HOME": os.path.expanduser("~" + user), "PATH": "/usr/bin:/bin",
                    "XDG_RUNTIME_DIR": self.runtime, "DBUS_SESSION_BUS_ADDRESS": self.bus_address,
                    "XDG_CURRENT_DESKTOP": "GNOME", "XDG_SESSION_TYPE": "wayland"}
        self.log = os.path.join(work, "gnome-shell.log")
        self.trace = WaylandTrace(self.log)
        self.services = []  # started here, stopped in reverse order
        self.shell = None
        self.bus = None
        self.remote = None
        self.stream = None
        self.shot_count = 0

    def _start(self, command, log, env=None, prefix=None):
        """Starts a program as the user (or with the prefix given), its messages to the log."""
        with open(os.path.join(self.work, log), "ab") as messages:
            proc = subprocess.Popen(
                (as_user(self.user) if prefix is None else prefix) + command,
                env=env or self.env, stdout=subprocess.DEVNULL, stderr=messages)
        self.services.append(proc)
        return proc

    def start_bus(self):
        self._start(["dbus-daemon", "--nofork", "--config-file",
                     os.path.join(self.work, "bus.conf"), "--address", self.bus_address],
                    "session-bus.log")
        if not wait_for(lambda: os.path.exists(os.path.join(self.runtime, "bus")), 5):
            raise RuntimeError("the session bus did not start")
        self.bus = Gio.DBusConnection.new_for_address_sync(
            self.bus_address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT |
            Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)

    def start_shell(self):
        """Starts gnome-shell; returns how long it took to offer its interfaces, in seconds.
        It starts in the overview: the caller leaves it with leave_overview()."""
        self._start(["dbus-daemon", "--nofork", "--config-file",
                     os.path.join(self.work, "system-bus.conf")], "system-bus.log")
        self._start(["pipewire"], "pipewire.log")
        if not wait_for(lambda: os.path.exists(os.path.join(self.work, "system-bus")) and
                        os.path.exists(os.path.join(self.runtime, "pipewire-0")), 5):
            raise RuntimeError("the stand-in system bus or PipeWire did not start")
        started = time.monotonic()
        self.shell = self._start(
            ["unshare", "--mount", "--propagation", "private", "sh", "-c", HIDE_SYSTEMD, "sh"] +
            as_user(self.user) +
            ["gnome-shell", "--wayland", "--headless", "--no-x11", "--virtual-monitor",
             "%dx%d" % (WIDTH, HEIGHT), "--wayland-display=" + self.display],
            "gnome-shell.log", prefix=[],
            env=dict(self.env, DBUS_SYSTEM_BUS_ADDRESS=self.system_bus_address,
                     WAYLAND_DEBUG="server"))
        if not wait_for(lambda: self.shell.poll() is not None or (
                self.name_owned("org.gnome.Shell") and self.name_owned("org.gnome.Shell.Introspect")
                and self.name_owned("org.gnome.Mutter.RemoteDesktop")), 20):
            raise RuntimeError("gnome-shell did not start (status %s)" % self.shell.poll())
        if self.shell.poll() is not None:
            raise RuntimeError("gnome-shell ended at its start (status %s)" % self.shell.returncode)
        took = time.monotonic() - started
        # gnome-shell lets only the desktop's own helpers take screenshots and list the windows;
        # the test's connection takes the names of two of them.
        for name in ("org.gnome.Screenshot", "org.freedesktop.impl.portal.desktop.gtk"):
            self.call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                      "RequestName", ("(su)", (name, 4)))
        self._start_remote_desktop()
        return took

    def _start_remote_desktop(self):
        """A remote-desktop session with a screen cast of the monitor, which touches need to be
        placed on: a keyboard and a touch screen of the test's own."""
        # gnome-shell may still be busy with its start on a loaded machine (once in CI it had
        # not answered after ten seconds): the first call is given time and a second try.
        for attempt in (1, 2):
            try:
                self.remote = self.call("org.gnome.Mutter.RemoteDesktop",
                                        "/org/gnome/Mutter/RemoteDesktop",
                                        "org.gnome.Mutter.RemoteDesktop", "CreateSession",
                                        timeout=30)[0]
                break
            except GLib.Error as error:
                if attempt == 2 or "Timeout" not in str(error):
                    raise
        session_id = self.call("org.gnome.Mutter.RemoteDesktop", self.remote,
                               "org.freedesktop.DBus.Properties", "Get",
                               ("(ss)", (REMOTE_DESKTOP_SESSION, "SessionId")))[0]
        tied = {"remote-desktop-session-id": GLib.Variant("s", session_id)}
        cast = self.call("org.gnome.Mutter.ScreenCast", "/org/gnome/Mutter/ScreenCast",
                         "org.gnome.Mutter.ScreenCast", "CreateSession", ("(a{sv})", (tied,)))[0]
        self.stream = self.call("org.gnome.Mutter.ScreenCast", cast,
                                "org.gnome.Mutter.ScreenCast.Session", "RecordMonitor",
                                ("(sa{sv})", ("", {})))[0]
        self._remote("Start")
        # The first key and the first touch plug the devices in; whatever comes with them
        # reaches clients only in part. A Shift and a touch on the empty desktop do no harm.
        self.combo(KEY_LEFTSHIFT)
        self.tap(WIDTH - 10, HEIGHT - 10)
        time.sleep(0.3)

    def stop(self):
        """Ends everything the session started; returns the PIDs that had to be killed."""
        if not self.services:
            return []
        if self.bus:
            try:
                self.bus.close_sync(None)  # ends the remote-desktop session
            except GLib.Error:
                pass
            self.bus = None
        stop_processes(self.services)
        self.services = []
        # What the buses started (the settings service, the permission store, the
        # accessibility bus) ends with them.
        killed = end_processes_of(self.user)
        # The document portal, killed, leaves its file system mounted in the runtime folder.
        with open("/proc/mounts") as f:
            mounted = [line.split()[1] for line in f]
        for point in mounted:
            if point.startswith(self.work + "/"):
                subprocess.run(["umount", "--lazy", point], capture_output=True)
        return killed

    def log_tail(self, chars=3000):
        """gnome-shell's own messages, without the Wayland trace."""
        if not os.path.exists(self.log):
            return ""
        with open(self.log, errors="replace") as f:
            lines = [line for line in f if not WaylandTrace.LINE.match(line)]
        return "".join(lines)[-chars:]

    # ---- D-Bus -----------------------------------------------------------------------------

    def call(self, destination, path, interface, method, args=None, timeout=10):
        parameters = GLib.Variant(*args) if args else None
        return self.bus.call_sync(destination, path, interface, method, parameters, None,
                                  Gio.DBusCallFlags.NONE, timeout * 1000, None).unpack()

    def name_owned(self, name):
        return self.call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                         "NameHasOwner", ("(s)", (name,)))[0]

    def permission(self, table, entry, app):
        """What the desktop portal's permission store holds for the app: a list such as
        ['GRANTED'], or None."""
        try:
            found = self.call(*PERMISSION_STORE, "Lookup", ("(ss)", (table, entry)))[0]
        except GLib.Error:
            return None  # no such table or entry yet
        return found.get(app)

    def set_permission(self, table, entry, app, values):
        self.call(*PERMISSION_STORE, "SetPermission",
                  ("(sbssas)", (table, True, entry, app, values)))

    def overview_active(self):
        return self.call("org.gnome.Shell", "/org/gnome/Shell", "org.freedesktop.DBus.Properties",
                         "Get", ("(ss)", ("org.gnome.Shell", "OverviewActive")))[0]

    def windows(self):
        """gnome-shell's windows: a list of dicts with app-id, has-focus, is-hidden, width,
        height, title, wm-class."""
        found = self.call("org.gnome.Shell.Introspect", "/org/gnome/Shell/Introspect",
                          "org.gnome.Shell.Introspect", "GetWindows")[0]
        return list(found.values())

    def screenshot(self, name=None):
        """The monitor as gnome-shell composes it; kept in the session's folder."""
        self.shot_count += 1
        path = os.path.join(self.shots, "%02d-%s.png" % (self.shot_count, name or "shot"))
        ok, _ = self.call("org.gnome.Shell.Screenshot", "/org/gnome/Shell/Screenshot",
                          "org.gnome.Shell.Screenshot", "Screenshot",
                          ("(bbs)", (False, False, path)))  # no pointer, no flash
        if not ok:
            raise RuntimeError("gnome-shell took no screenshot")
        picture = Picture.load(path)
        picture.path = path
        return picture

    def leave_overview(self):
        """gnome-shell starts in the overview; Escape leaves it once its start-up is over."""
        wait_for(self.overview_active, 5)
        self.combo(KEY_ESC)
        return wait_for(lambda: not self.overview_active(), 5)

    # ---- input -----------------------------------------------------------------------------

    def _remote(self, method, args=None):
        self.call("org.gnome.Mutter.RemoteDesktop", self.remote, REMOTE_DESKTOP_SESSION, method,
                  args)

    def press(self, *keys):
        for key in keys:
            self._remote("NotifyKeyboardKeycode", ("(ub)", (key, True)))

    def release(self, *keys):
        for key in reversed(keys):
            self._remote("NotifyKeyboardKeycode", ("(ub)", (key, False)))

    def combo(self, *keys):
        self.press(*keys)
        time.sleep(0.05)
        self.release(*keys)

    def touch_down(self, slot, x, y):
        self._remote("NotifyTouchDown", ("(sudd)", (self.stream, slot, float(x), float(y))))

    def touch_move(self, slot, x, y):
        self._remote("NotifyTouchMotion", ("(sudd)", (self.stream, slot, float(x), float(y))))

    def touch_up(self, slot):
        self._remote("NotifyTouchUp", ("(u)", (slot,)))

    def tap(self, x, y):
        self.touch_down(0, x, y)
        time.sleep(0.05)
        self.touch_up(0)

    def swipe(self, slot, start, end, steps=10, pause=0.015):
        """Moves a finger that is down from start to end in even steps."""
        for i in range(1, steps + 1):
            self.touch_move(slot, start[0] + (end[0] - start[0]) * i / steps,
                            start[1] + (end[1] - start[1]) * i / steps)
            time.sleep(pause)


class Finger:
    """A finger on gnome-shell's touch screen, as a way to press for book_e2e.click(): it goes
    down where move() last pointed, and moves while it is down; it looks at the screen through
    gnome-shell's screenshots."""

    hovers = False  # a finger that is not down points at nothing

    def __init__(self, session, slot=0):
        self.session, self.slot = session, slot
        self.point, self.down = (0, 0), False

    def move(self, x, y):
        self.point = (x, y)
        if self.down:
            self.session.touch_move(self.slot, x, y)

    def press(self):
        self.session.touch_down(self.slot, *self.point)
        self.down = True

    def release(self):
        self.session.touch_up(self.slot)
        self.down = False

    def look(self):
        return self.session.screenshot("look")


def wipe_desktop_settings(home):
    """A user's GNOME settings and stored answers gone: dconf's database and the permission
    store's tables."""
    for folder in (".config/dconf", ".local/share/flatpak/db"):
        shutil.rmtree(os.path.join(home, folder), ignore_errors=True)
