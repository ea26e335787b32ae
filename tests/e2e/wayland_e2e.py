"""The lockdown on a Wayland desktop: under a real sway compositor (headless), the program runs
as a native Wayland window, full screen, and the compositor's own shortcuts do nothing while it
has the keyboard; they work again when another workspace is in front; Ctrl+X and a click on
Yes end it with status 0. Keys come from wtype
through the virtual-keyboard protocol: each wtype call is a keyboard plugged in for the length
of the call, the case where a request made only on the keyboard's arrival comes too late.
sway refuses to run as root, so the compositor and the program run as an ordinary user the
test creates."""

import os
import shutil
import subprocess
import sys
import time

from book_e2e import SKIP, YES, Book, Checks, as_user, leave_by_yes, wait_for
from sway_session import SHORTCUTS as SWAY_SHORTCUTS
from sway_session import TOOLS, USER, Sway
from wayland_pointer import VirtualPointer

if os.geteuid() != 0 or not all(shutil.which(t) for t in TOOLS):
    print("needs root, sway, wtype and setpriv: skipped")
    sys.exit(SKIP)

# A wide output: the program letterboxes its 1024 x 768 layout on it.
OUTPUT_WIDTH, OUTPUT_HEIGHT = 1280, 800
sway = Sway(["output * resolution %dx%d" % (OUTPUT_WIDTH, OUTPUT_HEIGHT)])
session = sway.session
books = []


def clean_up(show_log):
    for book in books:
        book.cleanup()
    sway.stop(show_log)


keys = sway.keys
trace_names = sway.traces_seen
clear_traces = sway.clear_traces
window_of = sway.window_of
user_command = sway.command


def full_screen_and_focused(pid):
    node = window_of(pid)
    return bool(node and node["fullscreen_mode"] == 1 and node["focused"] and
                node["rect"]["width"] == OUTPUT_WIDTH and node["rect"]["height"] == OUTPUT_HEIGHT)


def on_output(x, y):
    """Where a point of the 1024 x 768 layout is on the output, letterboxed."""
    scale = min(OUTPUT_WIDTH / 1024, OUTPUT_HEIGHT / 768)
    return (round((OUTPUT_WIDTH - 1024 * scale) / 2 + x * scale),
            round((OUTPUT_HEIGHT - 768 * scale) / 2 + y * scale))


SHORTCUTS = [(keys, name) for _, _, keys, name in SWAY_SHORTCUTS]


c = Checks()
try:
    for args, _ in SHORTCUTS:
        keys(*args)
    wait_for(lambda: len(trace_names()) == 3, 3)
    c.check(trace_names() == ["alt-f4", "alt-tab", "super-d"],
            "without the program the compositor's shortcuts run (%s)" % trace_names())
    clear_traces()

    xdisplay = sway.xwayland_display()

    book = Book(sys.argv[1], env=dict(session, DISPLAY=xdisplay or ""), user=USER)
    books.append(book)
    book.start()
    pid = book.proc.pid
    c.check(wait_for(lambda: full_screen_and_focused(pid), 15),
            "the program's window is full screen on the whole output and focused")
    node = window_of(pid) or {}
    c.check(node.get("shell") == "xdg_shell",
            "it is a native Wayland window (%s)" % node.get("shell"))

    # SDL 2.26 crashes when the very first keyboard it meets is a virtual one that arrives with
    # a key already held (it looks the key up in a layout it has not been told yet). A keyboard
    # that comes and goes without a key tells it, as a real keyboard does at start-up.
    keys("-s", "300")
    for args, name in SHORTCUTS:
        keys(*args)
        time.sleep(0.5)
        c.check(not trace_names() and book.proc.poll() is None and full_screen_and_focused(pid),
                "%s does not reach the compositor; the program runs on, full screen and "
                "focused (%s)" % (name, trace_names()))

    user_command("swaymsg", "workspace", "2")
    keys(*SHORTCUTS[0][0])
    c.check(wait_for(lambda: trace_names() == ["alt-tab"], 3),
            "with another workspace in front Alt+Tab reaches the compositor")
    clear_traces()
    user_command("swaymsg", "workspace", "1")
    c.check(wait_for(lambda: full_screen_and_focused(pid), 3), "the program is focused again")
    keys(*SHORTCUTS[0][0])
    time.sleep(0.5)
    c.check(not trace_names(), "back in front, Alt+Tab is held again (%s)" % trace_names())

    # The child's way out: Ctrl+X opens the exit dialog, whose Yes ends the program. A keyboard
    # stays plugged in meanwhile so that no key is lost on a keyboard's arrival.
    keyboard = subprocess.Popen(as_user(USER) + ["wtype", "-s", "5000"], env=session)
    pointer = VirtualPointer(sway.socket, OUTPUT_WIDTH, OUTPUT_HEIGHT)
    time.sleep(0.5)
    try:
        code, _ = leave_by_yes(book.proc, via=pointer, yes=on_output(*YES),
                               ctrl_x=lambda: keys("-M", "ctrl", "-k", "x", "-m", "ctrl"))
    finally:
        pointer.close()
        keyboard.kill()
        keyboard.wait()
    c.check(code == 0, "Ctrl+X then Yes ends the program with status 0 (%s)" % code)

    # A compositor the Wayland driver cannot reach leaves the program on X11 (Xwayland).
    if xdisplay:
        book = Book(sys.argv[1], env=dict(session, DISPLAY=xdisplay, WAYLAND_DISPLAY="gone"),
                    user=USER)
        books.append(book)
        book.start()
        shell = wait_for(lambda: (window_of(book.proc.pid) or {}).get("shell"), 10)
        c.check(shell == "xwayland" and book.proc.poll() is None,
                "without a reachable compositor the program runs on X11 (%s)" % shell)
    else:
        c.check(False, "sway names an Xwayland display")
finally:
    clean_up(show_log=bool(c.failures))
c.finish()
