"""The lockdown on GNOME: under a real gnome-shell 43 on Wayland (headless, 1024 x 768) the
program runs as a native Wayland window, full screen, and asks for the keyboard-shortcuts
inhibitor, which gnome-shell grants only once the user allows it.

The first run, with nothing stored: gnome-shell shows its "Allow inhibiting shortcuts" dialog
over the book; Allow is stored in the desktop portal's permission store. Super, Alt+Tab,
Alt+F2, Alt+F4, Super+H and Super+A then reach the book and gnome-shell does nothing with them
(no overview, no switcher, no run dialog, the book neither closed nor minimised, still full
screen and focused); before the book starts, the same probes see gnome-shell act. Super+Escape,
mutter's way to take the shortcuts back, works once: the book asks again and holds them again.
On a touch screen gnome-shell's drag down from the top edge takes the book out of full screen,
and the book takes it back; gnome-shell takes that drag over from the book (it cancels the
touch), and the child's next tap counts all the same, and with the pencil in hand the drag
draws nothing on the page away from the finger. A tap fills an area of the page in red; a
finger draws with the pencil while a second finger on the page draws nothing; Ctrl+X then a
tap on Yes end the book with status 0.

Then a child's Deny, stored, and the parents' set-up (packaging/colouring-book-setup --user):
the store says GRANTED, and under a fresh gnome-shell the book holds the keyboard at once with
no dialog, Super+Escape included.

How it is seen: gnome-shell's own screenshots, its list of windows and its overview state over
D-Bus, and its Wayland trace (WAYLAND_DEBUG=server), which shows the keys it handed to the book
and what it told the book about the inhibitor and full screen. The times the book takes to hold
the keyboard again and to be full screen again are measured from that trace and printed. The
desktop's plumbing is in gnome_session.py; gnome-shell and the book run as an ordinary user
the test creates."""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

from book_e2e import (CANVAS, RED, SKIP, WHITE, Book, Checks, canvas_pixel, click, leave_by_yes,
                      on_canvas)

TOOLS = ("gnome-shell", "dbus-daemon", "pipewire", "unshare", "setpriv", "useradd", "convert")
if os.geteuid() != 0 or not all(shutil.which(t) for t in TOOLS):
    print("needs root, gnome-shell, dbus-daemon, pipewire, unshare, setpriv and ImageMagick: "
          "skipped")
    sys.exit(SKIP)
try:
    import gi
    gi.require_version("Gio", "2.0")
except ImportError:
    # python3-gi belongs to Debian's interpreter; the python3 found first may be another one.
    if sys.executable != "/usr/bin/python3" and os.path.exists("/usr/bin/python3"):
        os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)
    print("needs python3-gi: skipped")
    sys.exit(SKIP)

from gnome_session import (HEIGHT, KEY_A, KEY_ENTER, KEY_ESC, KEY_F2, KEY_F4, KEY_H,  # noqa: E402
                           KEY_LEFTALT, KEY_LEFTCTRL, KEY_LEFTMETA, KEY_TAB, KEY_X, WIDTH, Finger,
                           GnomeSession, WaylandTrace, end_processes_of, wait_for,
                           wipe_desktop_settings)

USER = "cb-gnome"
HERE = os.path.dirname(os.path.abspath(__file__))
PACKAGING = os.path.normpath(os.path.join(HERE, "..", "..", "packaging"))
SETUP = os.path.join(PACKAGING, "colouring-book-setup")
APP_ID = "colouring-book.desktop"
PERMISSION = ("gnome", "shortcuts-inhibitor", APP_ID)  # table, entry, application

PAGE = (CANVAS[0], CANVAS[1], CANVAS[0] + 750, CANVAS[1] + 600)  # left, top, right, bottom
PENCIL = (804 + 31, 571 + 40)
# gnome-shell's modal dialog is a dark grey box in the middle of the screen, where the book
# shows its page.
DIALOG_BOX, DIALOG_GREY = (280, 290, 740, 440), (48, 48, 48)

SHORTCUTS = [("Super", (KEY_LEFTMETA,)),
             ("Alt+Tab", (KEY_LEFTALT, KEY_TAB)),
             ("Alt+F2", (KEY_LEFTALT, KEY_F2)),
             ("Alt+F4", (KEY_LEFTALT, KEY_F4)),
             ("Super+H", (KEY_LEFTMETA, KEY_H)),
             ("Super+A", (KEY_LEFTMETA, KEY_A))]
SUPER_ESCAPE = ("Super+Escape", (KEY_LEFTMETA, KEY_ESC))

# In gnome-shell's Wayland trace.
INHIBIT = r"^zwp_keyboard_shortcuts_inhibit_manager_v1@\d+\.inhibit_shortcuts\("
ACTIVE = r"^zwp_keyboard_shortcuts_inhibitor_v1@\d+\.active\(\)"
INACTIVE = r"^zwp_keyboard_shortcuts_inhibitor_v1@\d+\.inactive\(\)"
SET_FULLSCREEN = r"^xdg_toplevel@\d+\.set_fullscreen\("
CONFIGURE = r"^xdg_toplevel@\d+\.configure\(\d+, \d+, array\[(\d+)\]\)"

created_user = subprocess.run(["id", USER], capture_output=True).returncode != 0
if created_user:
    subprocess.run(["useradd", "-m", USER], check=True)
HOME = os.path.expanduser("~" + USER)
work = tempfile.mkdtemp(prefix="colouring-gnome-")
subprocess.run(["chown", USER, work], check=True)
sessions, books = [], []


def new_session(name):
    session = GnomeSession(USER, os.path.join(work, name))
    sessions.append(session)
    return session


def new_book(session):
    """A copy of the built book for the session's user, and the desktop entry that the package
    installs, naming it: gnome-shell stores its answer only for an application it knows by a
    desktop entry, here colouring-book.desktop, which the book's app id leads to."""
    book = Book(sys.argv[1], user=USER, env=dict(
        session.env, WAYLAND_DISPLAY=session.display, SDL_AUDIODRIVER="disk",
        SDL_DISKAUDIOFILE=os.path.join(session.work, "audio.raw")))
    books.append(book)
    applications = os.path.join(HOME, ".local", "share", "applications")
    os.makedirs(applications, exist_ok=True)
    with open(os.path.join(PACKAGING, APP_ID)) as f:
        entry = f.read().replace("Exec=colouring-book", "Exec=" + book.link)
    with open(os.path.join(applications, APP_ID), "w") as f:
        f.write(entry)
    subprocess.run(["chown", "-R", USER, os.path.join(HOME, ".local")], check=True)
    return book


def changed_points(a, b, box=(0, 0, WIDTH, HEIGHT), step=2):
    """The points of a grid (every step-th pixel each way) in the box (left, top, right,
    bottom) where two screenshots differ clearly."""
    found = []
    left, top, right, bottom = box
    for y in range(top, bottom, step):
        row_a = a.rgb[(y * a.w + left) * 3:(y * a.w + right) * 3]
        row_b = b.rgb[(y * b.w + left) * 3:(y * b.w + right) * 3]
        if row_a == row_b:
            continue
        for i in range(0, (right - left) * 3, step * 3):
            if max(abs(p - q) for p, q in zip(row_a[i:i + 3], row_b[i:i + 3])) > 32:
                found.append((left + i // 3, y))
    return found


def differing(a, b):
    """How many points of the screen differ clearly between two screenshots."""
    return len(changed_points(a, b))


def share(shot, box, wanted, step=4):
    """The share of the points of a box (left, top, right, bottom) whose pixel is wanted."""
    points = [shot.at(x, y) for y in range(box[1], box[3], step)
              for x in range(box[0], box[2], step)]
    return sum(1 for p in points if wanted(p)) / len(points)


def dialog_shown(shot):
    return share(shot, DIALOG_BOX,
                 lambda p: max(abs(v - g) for v, g in zip(p, DIALOG_GREY)) <= 4) > 0.75


def top_bar_shown(shot):
    """gnome-shell's top bar: black across the top of the screen, where the book is pale."""
    return share(shot, (0, 0, WIDTH, 24), lambda p: max(p) < 60) > 0.5


def screenshot_until(session, name, wanted, seconds):
    """Screenshots until one is wanted; returns that one, or None."""
    deadline = time.monotonic() + seconds
    while True:
        shot = session.screenshot(name)
        if wanted(shot):
            return shot
        if time.monotonic() > deadline:
            return None
        time.sleep(0.1)


def book_window(session):
    found = [w for w in session.windows() if w.get("wm-class") == "colouring-book"]
    return found[0] if found else None


def full_screen_and_focused(session, shot):
    w = book_window(session)
    return bool(w and w["has-focus"] and not w["is-hidden"] and
                (w["width"], w["height"]) == (WIDTH, HEIGHT) and not top_bar_shown(shot))


def inhibitor_back(trace, since):
    """The stamps of the first inactive() after the mark and of the first active() after that;
    None for one that did not come."""
    gone = back = None
    for stamp, sent, text in trace.messages(since):
        if sent and gone is None and re.search(INACTIVE, text):
            gone = stamp
        elif sent and gone is not None and re.search(ACTIVE, text):
            back = stamp
            break
    return gone, back


def states_in(configure):
    """How many states (full screen, activated, ...) a configure event carries: the trace
    shows their number, 4 bytes each, and not which they are."""
    return int(re.search(CONFIGURE, configure).group(1)) // 4


def top_drag(session):
    """gnome-shell's gesture: one finger from the top edge down the screen. Returns when the
    finger lifted, in the Wayland trace's clock and in this process's."""
    session.touch_down(0, WIDTH // 2, 2)
    session.swipe(0, (WIDTH // 2, 2), (WIDTH // 2, 300))
    ended, ended_at = WaylandTrace.now(), time.monotonic()
    session.touch_up(0)
    return ended, ended_at


def probe(c, session, book, reference, name, keys, when=""):
    """Presses the combination and looks while it is held and after its release: the keys
    reached the book and gnome-shell did nothing: the screen as in the reference, no overview,
    the book running, full screen and focused, the inhibitor never given up."""
    trace = session.trace
    mark = trace.mark()
    session.press(*keys)
    time.sleep(0.3)  # gnome-shell's switcher shows 0.15 s after Alt+Tab, the run dialog at once
    held = session.screenshot(name + "-held")
    session.release(*keys)
    time.sleep(0.4)  # the overview opens on Super's release, in a quarter of a second
    after = session.screenshot(name + "-after")
    got = trace.keys(mark)
    every_key = all((k, True) in got and (k, False) in got for k in keys)
    changed = max(differing(reference, held), differing(reference, after))
    overview = session.overview_active()
    given_up = len(trace.find(INACTIVE, mark, sent=True))
    running = book.proc.poll() is None
    ok = (every_key and changed <= 50 and not overview and not given_up and running and
          full_screen_and_focused(session, after))
    c.check(ok, "%s%s reaches the book and GNOME does nothing with it; the screen stays as it "
            "was, the book full screen and focused (keys %s, %d points changed, overview %s, "
            "inhibitor given up %d times, book %s)"
            % (name, when, got, changed, overview, given_up, "running" if running else "ended"))
    if changed > 50 or overview:
        session.combo(KEY_ESC)  # closes what gnome-shell opened, for the checks that follow
        time.sleep(0.6)


def first_run(c):
    """Nothing stored: the dialog, Allow, the keys, Super+Escape, touch, the way out."""
    wipe_desktop_settings(HOME)
    session = new_session("first-run")
    book = new_book(session)
    session.start_bus()
    c.check(session.permission(*PERMISSION) is None,
            "nothing is stored for the book in the permission store")
    print("gnome-shell offered its interfaces %.2f s after its start" % session.start_shell())
    trace = session.trace

    # The probes see gnome-shell act on its keys while the book does not run.
    left = session.leave_overview()
    session.combo(KEY_LEFTMETA)
    opened = wait_for(session.overview_active, 3)
    session.combo(KEY_ESC)
    wait_for(lambda: not session.overview_active(), 3)
    time.sleep(0.3)
    desktop = session.screenshot("desktop")
    session.press(KEY_LEFTALT, KEY_F2)
    time.sleep(0.4)
    run_dialog = differing(desktop, session.screenshot("run-dialog"))
    session.release(KEY_LEFTALT, KEY_F2)
    session.combo(KEY_ESC)
    time.sleep(0.5)
    c.check(left and opened and run_dialog > 1000,
            "without the book GNOME acts on its keys: Escape leaves the overview it starts in "
            "(%s), Super opens it (%s), Alt+F2 shows the run dialog (%d points changed)"
            % (left, opened, run_dialog))

    # 1. The book starts full screen, asks for the inhibitor, and GNOME asks the user.
    mark = trace.mark()
    book.start()
    wait_for(lambda: book.proc.poll() is not None or trace.find(INHIBIT, mark), 15)
    asked = trace.find(INHIBIT, mark)
    if asked:
        print("the book asked for the inhibitor %.1f s after its start"
              % (time.monotonic() - book.started))
    finger = Finger(session)
    book.wait_for_main_screen(via=finger)
    dialog = screenshot_until(session, "dialog", dialog_shown, 5)
    window = book_window(session) or {}
    c.check(book.proc.poll() is None and bool(asked) and
            bool(trace.find(r'^xdg_toplevel@\d+\.set_app_id\("colouring-book"\)', mark)) and
            bool(trace.find(SET_FULLSCREEN, mark)) and
            (window.get("app-id"), window.get("width"), window.get("height")) ==
            (APP_ID, WIDTH, HEIGHT),
            "the book is a native Wayland window of colouring-book.desktop, full screen, and "
            "asks for the inhibitor (%s)" % window)
    c.check(dialog is not None and not trace.find(ACTIVE, mark, sent=True),
            "GNOME shows its \"Allow inhibiting shortcuts\" dialog over the book and holds the "
            "inhibitor back until it is answered")
    session.combo(KEY_ENTER)  # Allow is the dialog's default button
    active = wait_for(lambda: trace.find(ACTIVE, mark, sent=True), 3)
    gone = screenshot_until(session, "allowed", lambda s: not dialog_shown(s), 3)
    time.sleep(0.5)  # the dialog fades out
    reference = session.screenshot("reference")
    c.check(bool(active) and gone is not None and full_screen_and_focused(session, reference),
            "Allow gives the book the keyboard: the inhibitor is active, the dialog gone, the "
            "book full screen and focused, no top bar")
    stored = wait_for(lambda: session.permission(*PERMISSION), 3)
    c.check(stored == ["GRANTED"], "GNOME stored Allow for colouring-book.desktop (%s)" % stored)

    # 2. GNOME's shortcuts are held.
    for name, keys in SHORTCUTS:
        probe(c, session, book, reference, name, keys)

    # 3. Super+Escape gives the shortcuts back to GNOME; the book asks for them again.
    mark = trace.mark()
    pressed = WaylandTrace.now()
    session.combo(*SUPER_ESCAPE[1])
    wait_for(lambda: inhibitor_back(trace, mark)[1], 3)
    gone, back = inhibitor_back(trace, mark)
    c.check(gone is not None, "Super+Escape makes GNOME give the shortcuts back (inactive)")
    if back is not None:
        print("the inhibitor was active again %.1f ms after Super+Escape, %.1f ms after GNOME "
              "had made it inactive" % (WaylandTrace.ms_between(pressed, back),
                                        WaylandTrace.ms_between(gone, back)))
    c.check(back is not None, "the book asks again and the inhibitor is active again")
    if back is not None:
        for name, keys in SHORTCUTS:
            probe(c, session, book, reference, name, keys, " after Super+Escape")
    else:
        # Without it the other probes would minimise the book; Super shows what is lost.
        probe(c, session, book, reference, "Super", (KEY_LEFTMETA,), " after Super+Escape")

    # 4. A drag down from the top edge takes the book out of full screen; it takes it back.
    configures = trace.find(CONFIGURE, 0, sent=True)
    full_states = states_in(configures[-1][1]) if configures else 0
    mark = trace.mark()
    ended, ended_at = top_drag(session)
    again = screenshot_until(session, "top-drag", lambda s: full_screen_and_focused(session, s)
                             and differing(reference, s) <= 50, 3)
    seen = time.monotonic() - ended_at
    configures = [(stamp, states_in(text))
                  for stamp, text in trace.find(CONFIGURE, mark, sent=True)]
    out = next((stamp for stamp, n in configures if n < full_states), None)
    back = next((stamp for stamp, n in configures
                 if out is not None and stamp > out and n == full_states), None)
    asked = [stamp for stamp, _ in trace.find(SET_FULLSCREEN, mark, sent=False)]
    c.check(out is not None, "a drag down from the top edge takes the book out of full screen "
            "(GNOME's gesture)")
    if out is not None and back is not None:
        print("full screen again %.1f ms after the drag ended: GNOME took it away %.1f ms after "
              "the drag's end, the book asked for it again %s ms later, GNOME gave it back "
              "%.1f ms after taking it; the screen showed it after %.2f s"
              % (WaylandTrace.ms_between(ended, back), WaylandTrace.ms_between(ended, out),
                 "%.1f" % WaylandTrace.ms_between(out, asked[0]) if asked else "?",
                 WaylandTrace.ms_between(out, back), seen))
    c.check(again is not None and book.proc.poll() is None,
            "the book is full screen again soon after the drag: focused, no top bar, the "
            "screen as before")

    # GNOME took the drag over from the book, telling it the touch was cancelled: the child's
    # next tap is a tap all the same.
    click(*on_canvas(270, 380), via=finger)  # the boy's shirt
    shot = session.screenshot("tap-after-drag")
    c.check(canvas_pixel(shot, 270, 380) == RED and canvas_pixel(shot, 400, 300) == RED and
            canvas_pixel(shot, 290, 430) == WHITE,
            "the first tap after the drag fills the white shirt red, and only it (%s, %s, the "
            "shorts %s)" % (canvas_pixel(shot, 270, 380), canvas_pixel(shot, 400, 300),
                            canvas_pixel(shot, 290, 430)))

    # 5. Touch on the page: a tap fills, a finger draws with the pencil, a second one does not.
    click(*on_canvas(290, 430), via=finger)  # the shorts
    click(*PENCIL, via=finger)
    session.touch_down(0, *on_canvas(600, 100))
    session.swipe(0, on_canvas(600, 100), on_canvas(640, 100), steps=8)
    session.touch_down(1, *on_canvas(620, 300))
    session.swipe(1, on_canvas(620, 300), on_canvas(660, 300), steps=8)
    session.swipe(0, on_canvas(640, 100), on_canvas(680, 100), steps=8)
    session.touch_up(1)
    session.swipe(0, on_canvas(680, 100), on_canvas(700, 100), steps=4)
    session.touch_up(0)
    time.sleep(0.5)
    shot = session.screenshot("touch")

    c.check(canvas_pixel(shot, 290, 430) == RED and canvas_pixel(shot, 285, 535) == WHITE,
            "a tap on the white shorts fills them red, and only them (%s, a shoe %s)"
            % (canvas_pixel(shot, 290, 430), canvas_pixel(shot, 285, 535)))
    column = [canvas_pixel(shot, 640, y) for y in range(96, 105)]
    row = [canvas_pixel(shot, x, 100) for x in range(602, 699, 4)]
    c.check(column[3:6] == [RED] * 3 and column[2] != RED and column[6] != RED and
            all(p == RED for p in row) and canvas_pixel(shot, 590, 100) != RED and
            canvas_pixel(shot, 710, 100) != RED,
            "a finger draws a red line 3 pixels wide with the pencil, unbroken from where it "
            "went down to where it lifted, while a second finger came and went (%s)" % column)
    second = [canvas_pixel(shot, x, 300) for x in range(612, 669, 4)]
    c.check(all(p == WHITE for p in second) and book.proc.poll() is None and
            full_screen_and_focused(session, shot),
            "the second finger draws nothing, and the book runs on, full screen and focused "
            "(%s)" % sorted(set(second)))

    # The drag from the top edge again, with the pencil in hand: whatever of it reached the
    # page before GNOME took it over lies under the finger, at the page's top edge.
    before = session.screenshot("pencil")
    top_drag(session)
    after = screenshot_until(session, "pencil-top-drag",
                             lambda s: full_screen_and_focused(session, s), 3)
    stray = [(x, y) for x, y in changed_points(before, after or before, PAGE)
             if abs(x - WIDTH // 2) > 8]
    c.check(after is not None and not stray,
            "with the pencil in hand the drag from the top edge draws nothing on the page away "
            "from the finger (%d points changed%s)"
            % (len(stray), ", from %s to %s" % (stray[0], stray[-1]) if stray else ""))
    # A tap on the window's background ends the touch GNOME took over, should the book still
    # hold it (see the first tap after the drag above).
    # Nothing shows its answer.
    click(WIDTH - 14, 14, via=finger, answered=lambda: True)

    # 6. The way out.
    code, took = leave_by_yes(book.proc, via=finger,
                              ctrl_x=lambda: session.combo(KEY_LEFTCTRL, KEY_X))
    if took is not None:
        print("the book ended %.2f s after the tap on Yes" % took)
    c.check(code == 0, "Ctrl+X then a tap on Yes ends the book with status 0 (%s)" % code)


def after_setup(c):
    """A child's Deny stored, then the parents' set-up: a fresh gnome-shell asks nothing."""
    wipe_desktop_settings(HOME)
    # The Deny is written on one bus and read back on another: it is on disk.
    for name, wanted in (("deny", None), ("denied", ["DENIED"])):
        store = new_session(name)
        store.start_bus()
        if wanted is None:
            store.set_permission(*PERMISSION, ["DENIED"])
        else:
            denied = store.permission(*PERMISSION)
            c.check(denied == wanted, "a child's Deny is stored (%s)" % denied)
        store.stop()

    if not os.path.exists(SETUP):
        c.check(False, "the parents' set-up command is there (%s)" % SETUP)
        return
    started = time.monotonic()
    setup = subprocess.run([SETUP, "--user", USER], capture_output=True, text=True, timeout=60)
    print("colouring-book-setup took %.2f s and said:\n%s%s"
          % (time.monotonic() - started, setup.stdout, setup.stderr))
    end_processes_of(USER)  # what the set-up's own bus started ends with it
    c.check(setup.returncode == 0, "colouring-book-setup --user %s succeeds (status %d)"
            % (USER, setup.returncode))

    session = new_session("after-setup")
    book = new_book(session)
    session.start_bus()
    granted = session.permission(*PERMISSION)
    c.check(granted == ["GRANTED"], "the permission store now says GRANTED (%s)" % granted)
    session.start_shell()
    session.leave_overview()
    trace = session.trace
    mark = trace.mark()
    book.start()
    wait_for(lambda: book.proc.poll() is not None or trace.find(ACTIVE, mark, sent=True), 15)
    asked, active = trace.find(INHIBIT, mark), trace.find(ACTIVE, mark, sent=True)
    if asked and active:
        print("the inhibitor was active %.1f ms after the book asked for it"
              % WaylandTrace.ms_between(asked[0][0], active[0][0]))
    book.wait_for_main_screen(via=Finger(session))
    shots = []
    for _ in range(3):  # a dialog would stay; three looks a little apart
        shots.append(session.screenshot("no-dialog"))
        time.sleep(0.3)
    reference = shots[-1]
    c.check(bool(asked) and bool(active) and not any(dialog_shown(s) for s in shots) and
            full_screen_and_focused(session, reference),
            "with no dialog the inhibitor is active; the book is full screen and focused")
    for name, keys in SHORTCUTS + [SUPER_ESCAPE]:
        probe(c, session, book, reference, name, keys, " after the set-up")


c = Checks()
broken = True  # until both cases ran to their end
try:
    for case in (first_run, after_setup):
        started = time.monotonic()
        case(c)
        for book in books:
            book.stop()
        for session in sessions:
            left = session.stop()
            if left:
                print("killed what the session left running: %s" % left)
        print("%s took %.1f s" % (case.__name__.replace("_", " "), time.monotonic() - started))
    broken = False
finally:
    for book in books:
        book.cleanup()
    for session in sessions:
        session.stop()
    if c.failures or broken:
        if sessions:
            sys.stderr.write(sessions[-1].log_tail())
        kept = os.path.join(os.environ.get("CB_SHOTS", "/tmp"), "colouring-gnome")
        shutil.rmtree(kept, ignore_errors=True)
        for session in sessions:
            if os.path.exists(session.log):
                shutil.copytree(session.shots, os.path.join(kept, os.path.basename(session.work)))
                shutil.copy(session.log, os.path.join(kept, os.path.basename(session.work)))
        print("the screenshots and gnome-shell's logs are kept in " + kept)
    shutil.rmtree(work, ignore_errors=True)
    if created_user:
        end_processes_of(USER)
        subprocess.run(["userdel", "-r", USER], capture_output=True)
c.finish()
