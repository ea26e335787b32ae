"""The book on one of two screens, as on a laptop with an external screen: while it holds the
keyboard the pointer cannot leave its window, so a click meant for the other screen never takes
the focus away, and the desktop's shortcuts stay held after it. The pointer is free while a
parent has the desktop (a link of the info panel on X11, another workspace in front on Wayland)
and held again when the book is back. On X11, Xorg with two dummy screens as one desktop under
openbox, with another program's window on the other screen; on Wayland, sway with two headless
outputs. Needs root."""

import os
import re
import shutil
import subprocess
import sys
import time

from book_e2e import (SKIP, YES, Book, Checks, XInput, XServer, as_user, click,
                      keyboard_grabbed, leave_by_yes, move, pointer_grabbed, press_keys, restore,
                      wait_for, window_state)
from sway_session import SHORTCUTS, TOOLS, Sway
from wayland_pointer import VirtualPointer

if os.geteuid() != 0 or not os.path.exists("/usr/lib/xorg/modules/drivers/dummy_drv.so") \
        or not all(shutil.which(t) for t in TOOLS + ("openbox", "xlogo", "xdpyinfo")):
    print("needs root, Xorg's dummy driver, openbox, xlogo, sway and wtype: skipped")
    sys.exit(SKIP)

c = Checks()


def x11_two_screens(book_dir):
    server = XServer(dummy=True, config="xorg-two-screens.conf", window_manager=("openbox",))
    os.environ["DISPLAY"] = server.display
    env = server.env
    x_input = XInput(env)

    def xdo(*args):
        return subprocess.run(["xdotool", *args], env=env, capture_output=True,
                              text=True).stdout.strip()

    heads = [tuple(int(n) for n in found) for found in re.findall(
        r"head #\d+: (\d+)x(\d+) @ (\d+),(\d+)",
        subprocess.run(["xdpyinfo", "-ext", "XINERAMA"], env=env, capture_output=True,
                       text=True).stdout)]
    c.check(len(heads) == 2, "the desktop has two screens (%s)" % heads)
    other_program = subprocess.Popen(["xlogo", "-geometry", "200x200+100+100"], env=env,
                                     stderr=subprocess.DEVNULL)
    book = Book(book_dir, env={"DISPLAY": server.display})
    book.record_links()
    try:
        book.start()
        # The screen shows both screens: the window's place is not known yet.
        book.wait_for_main_screen(via=XInput(env, looks=False))
        win = book.window()
        found = re.search(r"Position: (\d+),(\d+).*Geometry: (\d+)x(\d+)",
                          " ".join(xdo("getwindowgeometry", win).split()))
        left, top, width, height = (int(n) for n in found.groups()) if found else (0, 0, 0, 0)
        # The screen the book is not on, and a point on it over the other program.
        other = next((h for h in heads if not h[2] <= left < h[2] + h[0]), None)
        mine = next((h for h in heads if h is not other), heads[0])
        # The book's mode may not be had on a screen of two; it then letterboxes its layout at
        # the screen's own size.
        c.check(other is not None and (left, top) == (mine[2], mine[3]) and
                (width, height) in ((1024, 768), (mine[0], mine[1])),
                "the book is full screen on one screen (%sx%s at %s,%s)"
                % (width, height, left, top))
        other = other or heads[0]
        target = (other[2] + 150, other[3] + 150)
        scale = min(width / 1024, height / 768)

        def on_screen(x, y):
            """Where a point of the 1024 x 768 layout is on the desktop."""
            return (round(left + (width - 1024 * scale) / 2 + x * scale),
                    round(top + (height - 768 * scale) / 2 + y * scale))

        def pointer():
            found = re.search(r"x:(\d+) y:(\d+)", xdo("getmouselocation"))
            return tuple(int(n) for n in found.groups()) if found else None

        def pointer_held(what):
            move(*target, via=x_input)
            at = pointer()
            inside = at and left <= at[0] < left + width and top <= at[1] < top + height
            c.check(bool(inside) and pointer_grabbed(),
                    "%s: the pointer cannot reach the other screen (sent to %s, it is at %s)"
                    % (what, target, at))

        pointer_held("while the book runs")
        click(*target, via=x_input)
        for combo in ("alt+Tab", "super+d", "alt+F4"):
            xdo("key", combo)
            time.sleep(0.5)
        c.check(xdo("getwindowfocus") == win and window_state(win) == "Normal" and
                keyboard_grabbed() and book.proc.poll() is None,
                "after a click towards the other screen, Alt+Tab, Super+D and Alt+F4 leave the "
                "book focused, shown and holding the keyboard")

        # A parent's link: the window goes away and the desktop is the parent's.
        press_keys(lambda: x_input.key("ctrl+r"), via=x_input)
        click(*on_screen(346 + 165, 395 + 31), via=x_input,
              answered=lambda: window_state(win) == "Iconic" and not pointer_grabbed(), bound=5)
        move(*target, via=x_input)
        c.check(window_state(win) == "Iconic" and pointer() == target,
                "after a link the pointer goes anywhere (sent to %s, it is at %s)"
                % (target, pointer()))
        # Back, the pointer and the keyboard are the book's again. (Where the pointer may go is
        # not checked here: after a window has been iconified, an X server with two screens as
        # one desktop keeps a grab's confinement only now and then, the grab or no grab.)
        c.check(restore(win),
                "back from the link, the book holds the pointer and the keyboard again")

        click(*on_screen(632 + 36, 269 + 13), via=x_input)  # the panel's close button
        code, _ = leave_by_yes(book.proc, via=x_input, yes=on_screen(*YES))
        c.check(code == 0 and not pointer_grabbed(),
                "Ctrl+X then Yes ends the book (%s) and frees the pointer" % code)
    finally:
        book.cleanup()
        other_program.kill()
        other_program.wait()
        server.stop()


def sway_two_screens(book_dir):
    sway = Sway(["output HEADLESS-1 resolution 1024x768 position 0 0",
                 "output HEADLESS-2 resolution 1024x768 position 1024 0"], outputs=2)
    book = Book(book_dir, env=dict(sway.session, DISPLAY=""), user=sway.user)
    layout = (2048, 768)  # the virtual pointer's coordinates span both outputs
    # A laptop's keyboard and mouse, there from the start; the pointer rests on the first output,
    # where the book will show.
    keyboard = subprocess.Popen(as_user(sway.user) + ["wtype", "-s", "60000"], env=sway.session)
    pointer = VirtualPointer(sway.socket, *layout)
    try:
        click(512, 384, via=pointer)
        c.check(sway.focused_output() == "HEADLESS-1", "sway starts on its first output")
        book.start()
        pid = book.proc.pid

        def book_in_front():
            node = sway.window_of(pid)
            return bool(node and node["fullscreen_mode"] == 1 and node["focused"] and
                        node["rect"]["x"] == 0 and node["rect"]["width"] == 1024)

        def click_stays_on_book(what):
            click(1500, 300, via=pointer)  # on the second output
            c.check(sway.focused_output() == "HEADLESS-1" and book_in_front(),
                    "%s: a click on the second output stays on the book (focus on %s)"
                    % (what, sway.focused_output()))

        c.check(wait_for(book_in_front, 15), "the book is full screen on the first output")
        time.sleep(1)
        click_stays_on_book("while the book runs")
        for _, _, args, _ in SHORTCUTS:
            sway.keys(*args)
            time.sleep(0.5)
        c.check(not sway.traces_seen() and book_in_front() and book.proc.poll() is None,
                "after it, Alt+Tab, Super+D and Alt+F4 do not reach the compositor (%s)"
                % sway.traces_seen())

        # A parent brings another workspace to the front on the book's output: the pointer is
        # free.
        sway.command("swaymsg", "workspace", "3")
        time.sleep(0.5)
        click(1500, 300, via=pointer)
        c.check(wait_for(lambda: sway.focused_output() == "HEADLESS-2", 3),
                "with another workspace in front the pointer reaches the second output")
        sway.command("swaymsg", "workspace", "1")
        c.check(wait_for(book_in_front, 3), "the book is in front again")
        time.sleep(0.5)
        click_stays_on_book("back in front, the pointer is held again")
    finally:
        pointer.close()
        keyboard.kill()
        keyboard.wait()
        book.cleanup()
        sway.stop(show_log=bool(c.failures))


x11_two_screens(sys.argv[1])
sway_two_screens(sys.argv[1])
c.finish()
