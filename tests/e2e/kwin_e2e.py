"""The lockdown on KDE's desktop: under a real KWin (kwin_wayland --virtual, 1024 x 768) the
program runs as a native Wayland window, full screen and active, and KWin grants its request
for the keyboard-shortcuts inhibitor without asking anyone. Alt+Tab, Alt+F4, Meta alone and
Meta+Escape then reach the program and KWin does nothing with them; before the program starts,
the same keys make KWin act, so the probes are known to see it. A touch tap fills an area of
the page in red, a one-finger drag with the pencil draws a line, and Ctrl+X then a tap on Yes
end the program with status 0.

How KWin's actions are seen: its global shortcuts announce themselves on the session bus
(kglobalaccel's globalShortcutPressed), and Meta alone is a D-Bus call to the launcher; a
monitor of the test's own bus records both. The program runs with WAYLAND_DEBUG=client, which
writes every key, touch and close request it receives to its standard error: a key KWin takes
for a shortcut never reaches it. KWin by itself binds nothing to Meta+Escape, so the test's
user binds it to minimising the active window, as a family may. A script loaded into KWin
reports its windows (full screen, active, place), and KWin's screenshot interface writes the
screen to a file, allowed through a desktop entry of the test's user.

Keys and touches come from KWin's fake-input protocol (kwin_fake_input.py). KWin runs as an
ordinary user the test creates, with a session bus of its own that starts no services, from a
copy of its binary (the installed one carries a file capability a container may refuse)."""

import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

from book_e2e import (RED, SKIP, WHITE, Book, Checks, Picture, as_user, canvas_pixel, click,
                      drag, leave_by_yes, on_canvas, stop_processes, wait_for)
from kwin_fake_input import (FakeInput, KEY_ESC, KEY_F4, KEY_LEFTALT, KEY_LEFTCTRL, KEY_LEFTMETA,
                             KEY_TAB, KEY_X)

TOOLS = ("kwin_wayland", "dbus-daemon", "dbus-monitor", "dbus-send", "setpriv", "useradd",
         "convert")
# The fake-input client connects through Debian's Python (wayland_wire.Connection).
if os.geteuid() != 0 or not all(shutil.which(t) for t in TOOLS) or \
        not os.path.exists("/usr/bin/python3"):
    print("needs root, kwin_wayland, dbus-daemon, dbus-monitor, setpriv, ImageMagick and "
          "/usr/bin/python3: skipped")
    sys.exit(SKIP)

USER = "cb-kwin"
WIDTH, HEIGHT = 1024, 768  # the output: the program's own size, so no letterbox
PENCIL = (804 + 31, 571 + 40)
# Each key combination, and what KWin does with it when it is not held: a global shortcut by
# its name, or the launcher's D-Bus method.
SHORTCUTS = [("Alt+Tab", (KEY_LEFTALT, KEY_TAB), "Walk Through Windows"),
             ("Alt+F4", (KEY_LEFTALT, KEY_F4), "Window Close"),
             ("Meta", (KEY_LEFTMETA,), "activateLauncherMenu"),
             ("Meta+Escape", (KEY_LEFTMETA, KEY_ESC), "Window Minimize")]

created_user = subprocess.run(["id", USER], capture_output=True).returncode != 0
if created_user:
    subprocess.run(["useradd", "-m", USER], check=True)
work = tempfile.mkdtemp(prefix="colouring-kwin-")
runtime = os.path.join(work, "runtime")
shots = os.path.join(work, "shots")
config = os.path.join(work, "config")
applications = os.path.join(work, "data", "applications")
for folder in (runtime, shots, config, applications, os.path.join(work, "cache")):
    os.makedirs(folder, mode=0o700)
bus_address = "unix:path=" + os.path.join(runtime, "bus")
with open(os.path.join(work, "bus.conf"), "w") as f:
    # A session bus that starts no services: nothing runs that the test did not start.
    f.write('<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"'
            ' "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">\n'
            '<busconfig><type>session</type><listen>%s</listen><auth>EXTERNAL</auth>'
            '<policy context="default"><allow send_destination="*" eavesdrop="true"/>'
            '<allow eavesdrop="true"/><allow own="*"/></policy></busconfig>\n' % bus_address)
with open(os.path.join(config, "kglobalshortcutsrc"), "w") as f:
    f.write("[kwin]\nWindow Minimize=Meta+Esc,none,Minimize Window\n")
with open(os.path.join(applications, "cb-screenshot.desktop"), "w") as f:
    # KWin lets a program use its screenshot interface when a desktop entry whose Exec is that
    # program asks for it.
    f.write("[Desktop Entry]\nType=Application\nName=Screenshots of the tests\n"
            "Exec=%s\nNoDisplay=true\nX-KDE-DBUS-Restricted-Interfaces=org.kde.kwin.Screenshot\n"
            % os.path.realpath(shutil.which("dbus-send")))
# A path that ends in kwin_wayland: KWin's platform plugin goes by the program's name.
kwin_binary = os.path.join(work, "kwin_wayland")
shutil.copy(shutil.which("kwin_wayland"), kwin_binary)
subprocess.run(["chown", "-R", USER, work], check=True)

SOCKET = "wayland-cb"
session = {"HOME": os.path.expanduser("~" + USER), "PATH": "/usr/bin:/bin",
           "XDG_RUNTIME_DIR": runtime, "XDG_CONFIG_HOME": config,
           "XDG_DATA_HOME": os.path.join(work, "data"),
           "XDG_CACHE_HOME": os.path.join(work, "cache"),
           "DBUS_SESSION_BUS_ADDRESS": bus_address}
kwin_log = os.path.join(work, "kwin.log")
bus_log = os.path.join(work, "bus.log")
services = []  # started here, stopped in reverse order
books = []
keyboard = None


def start(command, log, env=session):
    proc = subprocess.Popen(as_user(USER) + command, env=env, stdout=open(log, "ab"),
                            stderr=subprocess.STDOUT)
    services.append(proc)
    return proc



def clean_up(show_log):
    if keyboard:
        keyboard.close()
    for book in books:
        book.cleanup()
    stop_processes(services)
    if show_log and os.path.exists(kwin_log):
        sys.stderr.write(open(kwin_log, errors="replace").read()[-3000:])
    shutil.rmtree(work, ignore_errors=True)
    if created_user:
        wait_for(lambda: subprocess.run(["pgrep", "-u", USER], capture_output=True).returncode,
                 5)
        subprocess.run(["userdel", "-r", USER], capture_output=True)


def bus(*args):
    """A dbus-send call to KWin as the session's user; returns its reply as printed."""
    return subprocess.run(as_user(USER) + ["dbus-send", "--session", "--print-reply",
                                           "--dest=org.kde.KWin", *args],
                          env=session, capture_output=True, text=True).stdout


def name_owned(name):
    out = subprocess.run(as_user(USER) + [
        "dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
        "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", "string:" + name],
        env=session, capture_output=True, text=True).stdout
    return "boolean true" in out


def size(path):
    return os.path.getsize(path) if os.path.exists(path) else 0


def read_from(path, offset):
    with open(path, "rb") as f:
        f.seek(offset)
        return f.read().decode(errors="replace")


probes = 0


def windows():
    """KWin's own account of its windows, by a script loaded into it that prints them to its
    log: a list of dicts (pid, fullScreen, active, minimized, x, y, width, height)."""
    global probes
    probes += 1
    name = "cb-probe-%d" % probes
    script = os.path.join(work, name + ".js")
    with open(script, "w") as f:
        f.write("var out = []; var all = workspace.clientList();\n"
                "for (var i = 0; i < all.length; i++) { var w = all[i];\n"
                "  out.push({pid: w.pid, fullScreen: w.fullScreen, active: w.active,\n"
                "            minimized: w.minimized, x: w.x, y: w.y, width: w.width,\n"
                "            height: w.height, caption: w.caption}); }\n"
                "print('%s ' + JSON.stringify(out));\n" % name)
    os.chmod(script, 0o644)
    offset = size(kwin_log)
    bus("/Scripting", "org.kde.kwin.Scripting.loadScript", "string:" + script, "string:" + name)
    bus("/Scripting", "org.kde.kwin.Scripting.start")
    said = wait_for(lambda: re.search(r"js: %s (.*)" % name, read_from(kwin_log, offset)), 3)
    bus("/Scripting", "org.kde.kwin.Scripting.unloadScript", "string:" + name)
    return json.loads(said.group(1)) if said else None


def book_window(pid):
    found = [w for w in windows() or [] if w["pid"] == pid]
    return found[0] if found else None


def full_screen_and_active(pid):
    w = book_window(pid)
    return bool(w and w["fullScreen"] and w["active"] and not w["minimized"] and
                (w["x"], w["y"], w["width"], w["height"]) == (0, 0, WIDTH, HEIGHT))


def kwin_actions(offset):
    """What KWin did since the bus log's offset: the global shortcuts it ran, by name, and the
    launcher calls of its modifier-only shortcut."""
    done = []
    for message in re.split(r"\n(?=\S)", read_from(bus_log, offset)):
        if "member=globalShortcutPressed" in message:
            names = re.findall(r'string "(.*)"', message)
            done.append(names[1] if len(names) > 1 else message)
        elif "interface=org.kde.PlasmaShell" in message:
            done.append(re.search(r"member=(\w+)", message).group(1))
    return done


def received(book, offset):
    """What the program's Wayland connection received since the offset of its standard error:
    keys as (code, pressed) and the compositor's requests to close the window."""
    text = read_from(book.stderr_path, offset)
    keys = [(int(code), state == "1") for code, state in
            re.findall(r"wl_keyboard@\d+\.key\(\d+, \d+, (\d+), (\d+)\)", text)]
    closes = len(re.findall(r"xdg_toplevel@\d+\.close\(\)", text))
    return keys, closes


def screenshot(save_as):
    """The whole output, as KWin composes it."""
    reply = bus("/Screenshot", "org.kde.kwin.Screenshot.screenshotFullscreen", "boolean:false")
    found = re.search(r'string "(.+)"', reply)
    if not found:
        raise RuntimeError("KWin took no screenshot: %r" % reply)
    shutil.copy(found.group(1), save_as)
    os.remove(found.group(1))
    return Picture.load(save_as)


def run(c):
    global keyboard
    start(["dbus-daemon", "--config-file", os.path.join(work, "bus.conf"), "--nofork"],
          os.path.join(work, "dbus.log"))
    if not wait_for(lambda: os.path.exists(os.path.join(runtime, "bus")), 5):
        c.check(False, "the session bus starts")
        return
    start(["dbus-monitor", "--address", bus_address,
           "type='signal',member='globalShortcutPressed'",
           "type='method_call',interface='org.kde.PlasmaShell'"], bus_log)
    wait_for(lambda: size(bus_log), 5)  # the monitor says when it is listening
    started = time.monotonic()
    # TMPDIR: where KWin writes its screenshots.
    kwin = start([kwin_binary, "--virtual", "--width", str(WIDTH), "--height", str(HEIGHT),
                  "--socket", SOCKET, "--no-lockscreen", "--no-kactivities"], kwin_log,
                 env=dict(session, KWIN_WAYLAND_NO_PERMISSION_CHECKS="1", TMPDIR=shots))
    ready = wait_for(lambda: kwin.poll() is not None or (
        os.path.exists(os.path.join(runtime, SOCKET)) and name_owned("org.kde.KWin") and
        name_owned("org.kde.kglobalaccel")), 15)
    if kwin.poll() is not None or not ready:
        c.check(False, "KWin starts (status %s)" % kwin.poll())
        return
    print("KWin ready in %.1f s" % (time.monotonic() - started))
    keyboard = FakeInput(os.path.join(runtime, SOCKET), USER)
    keyboard.look = lambda: screenshot(os.path.join(work, "look.png"))

    # Without the program, KWin acts on every one of the keys.
    for name, keys, action in SHORTCUTS:
        offset = size(bus_log)
        keyboard.combo(*keys)
        done = wait_for(lambda: kwin_actions(offset), 2)
        c.check(done == [action], "without the program KWin acts on %s: %s" % (name, done))

    book = Book(sys.argv[1], user=USER, env=dict(
        session, WAYLAND_DISPLAY=SOCKET, WAYLAND_DEBUG="client", SDL_AUDIODRIVER="disk",
        SDL_DISKAUDIOFILE=os.path.join(work, "audio.raw")))
    books.append(book)
    book.start()
    pid = book.proc.pid
    shown = wait_for(lambda: book.proc.poll() is not None or full_screen_and_active(pid), 15)
    print("full screen and active %.1f s after the start" % (time.monotonic() - book.started))
    c.check(shown and book.proc.poll() is None,
            "the program's window is full screen on the whole output and active")
    # No X display is named and KWin runs no Xwayland: a window is a Wayland one.
    log = read_from(book.stderr_path, 0)
    c.check('xdg_toplevel@' in log and 'set_app_id("colouring-book")' in log and
            re.search(r"xdg_toplevel@\d+\.set_fullscreen", log) is not None,
            "it is a native Wayland window (xdg_toplevel, app id colouring-book) that asked "
            "for full screen")
    inhibits = re.findall(r"inhibit_shortcuts\(new id zwp_keyboard_shortcuts_inhibitor_v1@\d+, "
                          r"wl_surface@\d+, wl_seat@\d+\)", log)
    c.check(len(inhibits) == 1 and "wl_display@1.error" not in log,
            "it asked KWin for the keyboard-shortcuts inhibitor once, without a protocol "
            "error (%d requests)" % len(inhibits))

    book.wait_for_main_screen(via=keyboard)
    listed = windows()
    c.check(listed is not None and [w["pid"] for w in listed] == [pid],
            "KWin shows the program's window alone: no dialog asks about the inhibitor (%s)"
            % listed)
    for name, keys, _ in SHORTCUTS:
        offset, log_offset = size(bus_log), size(book.stderr_path)
        keyboard.combo(*keys)

        def every_key():
            got = received(book, log_offset)[0]
            return all((k, True) in got and (k, False) in got for k in keys)

        # KWin runs a shortcut before it passes a key on, so a key that arrived is one it let
        # go; the monitor gets a moment to write down anything it saw.
        wait_for(every_key, 3)
        time.sleep(0.3)
        got, closes = received(book, log_offset)
        done = kwin_actions(offset)
        c.check(every_key() and not done and not closes and book.proc.poll() is None and
                full_screen_and_active(pid),
                "%s reaches the program, KWin does nothing with it, and the program runs on, "
                "full screen and active (keys %s, KWin %s, close requests %d)"
                % (name, got, done, closes))

    # Touch: a tap fills the boy's shirt; the pencil draws with one finger.
    log_offset = size(book.stderr_path)
    click(*on_canvas(270, 380), via=keyboard)
    click(*PENCIL, via=keyboard)
    # Answered once the end of the line shows, for a busy machine.
    drag([on_canvas(600 + 8 * i, 100) for i in range(11)], via=keyboard,
         answered=lambda: canvas_pixel(keyboard.look(), 680, 100) == RED)
    shot_path = os.path.join(os.environ.get("CB_SHOTS", "/tmp"), "kwin-touch.png")
    shot = screenshot(shot_path)
    touches = len(re.findall(r"wl_touch@\d+\.down\(", read_from(book.stderr_path, log_offset)))

    def canvas_at(x, y):
        return canvas_pixel(shot, x, y)

    c.check(touches == 3, "the program received the taps and the drag as touches, not as a "
            "pointer (%d touch-downs)" % touches)
    c.check(canvas_at(270, 380) == RED and canvas_at(400, 300) == RED,
            "a tap on the white shirt fills it red (%s, %s)"
            % (canvas_at(270, 380), canvas_at(400, 300)))
    c.check(canvas_at(290, 430) == WHITE, "the shorts stay white (%s)"
            % (canvas_at(290, 430),))
    column = [canvas_at(640, y) for y in range(96, 105)]
    c.check(column[3:6] == [RED] * 3 and column[2] != RED and column[6] != RED,
            "the pencil's one-finger drag left a red line 3 pixels wide (%s)" % column)
    row = [canvas_at(x, 100) for x in range(602, 679, 4)]
    c.check(all(p == RED for p in row) and canvas_at(590, 100) != RED and
            canvas_at(690, 100) != RED,
            "the line runs unbroken from where the finger went down to where it lifted")

    # The child's way out.
    code, took = leave_by_yes(book.proc, via=keyboard,
                              ctrl_x=lambda: keyboard.combo(KEY_LEFTCTRL, KEY_X))
    if took is not None:
        print("the program ended %.2f s after the tap on Yes" % took)
    c.check(code == 0, "Ctrl+X then a tap on Yes ends the program with status 0 (%s)" % code)


c = Checks()
try:
    run(c)
finally:
    clean_up(show_log=bool(c.failures))
c.finish()
