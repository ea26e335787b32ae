"""The keys the X server acts on itself: Ctrl+Alt+F1 to F12 switch to a text console whatever
program holds the keyboard (as do, where the keymap has them, the keys that end the server or
break every grab). While the book holds the keyboard the server's keymap carries none of those
actions; while a parent has the desktop (a link of the info panel), and after every ending
that gives the display back (Yes, SIGTERM), the keymap is exactly as it was before the book
started, as the server's own dump of it shows."""

import os
import re
import subprocess
import sys

from book_e2e import (X, Book, Checks, XServer, click, leave_by_yes, need_display, press_keys,
                      restore, wait_for, window_state)

need_display()
server = XServer()
os.environ["DISPLAY"] = server.display
env = server.env
c = Checks()
SERVERS_OWN = ("SwitchScreen", "Terminate", "Private")


def keymap():
    return subprocess.run(["xkbcomp", "-xkb", server.display, "-"], env=env,
                          capture_output=True, text=True).stdout


def server_actions_on_keys(dump):
    """The server's own actions that keys carry (the symbols section; the compatibility
    section's rules name them too, for the keysyms, and stay)."""
    symbols = dump[dump.find("xkb_symbols"):]
    return sorted({a for a in SERVERS_OWN if re.search(r"\b%s\(" % a, symbols)})


before = keymap()
book = Book(sys.argv[1], env={"DISPLAY": server.display})
book.record_links()
try:
    c.check("SwitchScreen" in before and "XF86Switch_VT_1" in before,
            "the server's keymap switches consoles on Ctrl+Alt+F1 to F12")
    book.start()
    book.wait_for_main_screen()
    during = keymap()
    held = re.search(r"key <FK01>[^}]*actions\[Group1\]=\s*\[\s*NoAction\(\)", during)
    c.check(not server_actions_on_keys(during) and held is not None,
            "while the book runs no key carries an action of the server's own (%s), F1's "
            "included" % server_actions_on_keys(during))

    # A parent's link: the desktop, console keys and all, is the parent's while the book is away.
    win = book.window()
    press_keys(lambda: X.key("ctrl+r"))
    click(346 + 165, 395 + 31, answered=lambda: window_state(win) == "Iconic", bound=5)
    # The book lets go as it learns it is iconified, a moment after the window manager says so.
    wait_for(lambda: keymap() == before, 3)
    c.check(window_state(win) == "Iconic" and keymap() == before,
            "minimised by a link (%s), the keymap is the desktop's own again" % window_state(win))
    restore(win)
    c.check(wait_for(lambda: not server_actions_on_keys(keymap()), 3),
            "back, the console keys are held again")
    click(632 + 36, 269 + 13)  # the panel's close button

    code, _ = leave_by_yes(book.proc)
    c.check(code == 0 and keymap() == before,
            "after Ctrl+X and Yes (%s) the keymap is exactly as before" % code)

    book.start()
    book.wait_for_main_screen()
    c.check(not server_actions_on_keys(keymap()), "started again, the console keys are held")
    code = book.stop()
    c.check(code == 0 and keymap() == before,
            "after SIGTERM (%s) the keymap is exactly as before" % code)
finally:
    book.cleanup()
    server.stop()
c.finish()
