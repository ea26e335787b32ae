"""Helpers for the end-to-end tests: the real program on the X display in $DISPLAY, input
through xdotool, screenshots through xwd and ImageMagick, pictures compared pixel by pixel."""

import ctypes
import os
import pwd
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

SKIP = 77  # ctest's skip code: no display to test on

# A sanitizer build (CB_SANITIZE=ON) ends at its first report with this status and writes the
# report to its standard error, which the harness keeps and reads; in any other build these
# settings are ignored. LeakSanitizer stays off: the program leaves through _exit, which
# skips the leak check anyway, and the intro's check finds only what libdbus keeps when SDL
# uses it; memory that grows is measured from outside instead (monkey.py).
SANITIZER_EXIT = 86
SANITIZER_OPTIONS = {
    "ASAN_OPTIONS": "halt_on_error=1:exitcode=%d:detect_leaks=0:abort_on_error=0"
                    % SANITIZER_EXIT,
    "UBSAN_OPTIONS": "halt_on_error=1:exitcode=%d:print_stacktrace=1" % SANITIZER_EXIT,
}
SANITIZER_MARKS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                   "SUMMARY: UndefinedBehaviorSanitizer", "SUMMARY: AddressSanitizer")
# The reports found by every book of this test so far; Checks.finish fails on any.
sanitizer_reports = []


def need_display():
    if not os.environ.get("DISPLAY") or not shutil.which("xdotool"):
        print("no X display or xdotool: skipped")
        sys.exit(SKIP)


def read_ppm(data):
    """Returns (width, height, bytes) of a binary PPM."""
    parts = []
    pos = 0
    while len(parts) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        parts.append(data[pos:end])
        pos = end
    assert parts[0] == b"P6", parts[0]
    w, h = int(parts[1]), int(parts[2])
    return w, h, data[pos + 1:pos + 1 + w * h * 3]


class Picture:
    def __init__(self, w, h, rgb):
        self.w, self.h, self.rgb = w, h, rgb

    @staticmethod
    def load(path):
        out = subprocess.run(["/usr/bin/convert", path + "[0]", "-depth", "8", "ppm:-"],
                             check=True, capture_output=True).stdout
        return Picture(*read_ppm(out))

    def at(self, x, y):
        i = (y * self.w + x) * 3
        return tuple(self.rgb[i:i + 3])

    def region_difference(self, other, left, top, w=None, h=None, row_step=1):
        """Mean absolute difference per channel between other (at 0,0) and this picture's
        region at (left, top); with a row_step, over every row_step-th row only."""
        w = min(w or other.w, other.w)
        h = min(h or other.h, other.h)
        total = 0
        rows = range(0, h, row_step)
        for y in rows:
            a = self.rgb[((top + y) * self.w + left) * 3:((top + y) * self.w + left + w) * 3]
            b = other.rgb[y * other.w * 3:(y * other.w + w) * 3]
            total += sum(abs(p - q) for p, q in zip(a, b))
        return total / (w * len(rows) * 3)


def screenshot(save_as=None, env=None):
    """The X display's whole screen (that of env, or $DISPLAY). xwd fails now and then while
    the screen changes its mode; it is asked again."""
    for attempt in range(5):
        done = subprocess.run(["xwd", "-root", "-silent"], env=env, capture_output=True)
        if done.returncode == 0 or attempt == 4:
            break
        time.sleep(0.1)
    done.check_returncode()
    xwd = done.stdout
    out = subprocess.run(["/usr/bin/convert", "xwd:-", "-depth", "8", "ppm:-"], input=xwd,
                         check=True, capture_output=True).stdout
    if save_as:
        subprocess.run(["/usr/bin/convert", "xwd:-", "png:" + save_as], input=xwd, check=True)
    return Picture(*read_ppm(out))


def wait_for(condition, seconds, step=0.1):
    """What condition() gives once it is true, or what it still gives after the seconds given."""
    deadline = time.monotonic() + seconds
    while True:
        value = condition()
        if value or time.monotonic() > deadline:
            return value
        time.sleep(step)


def wait_for_screen(condition, bound, via=None):
    """Screenshots (through via, X's by default) until one meets the condition; returns it and
    the seconds taken, or None and the seconds taken when the bound (only there to catch a
    hang) has passed."""
    look = (via or X).look
    start = time.monotonic()
    while True:
        shot = look()
        if condition(shot):
            return shot, time.monotonic() - start
        if time.monotonic() - start > bound:
            return None, time.monotonic() - start


# The book's layout, in pixels of its 1024 x 768 window.
CANVAS = (30, 29)  # the canvas's top left corner
CANVAS_SIZE = (750, 600)
YES = (368 + 53, 409 + 25)  # the middle of the exit dialog's buttons
NO = (568 + 42, 409 + 25)
BACKGROUND = (1010, 20)  # a point of the window background that no button covers
RED, GREEN, WHITE = (255, 0, 0), (52, 204, 103), (255, 255, 255)


def on_canvas(x, y):
    """Where a point of the canvas is in the window."""
    return CANVAS[0] + x, CANVAS[1] + y


def canvas_pixel(shot, x, y):
    return shot.at(*on_canvas(x, y))


def canvas_region(shot):
    """The canvas as the screenshot shows it, a picture of its own."""
    left, top = CANVAS
    w, h = CANVAS_SIZE
    return Picture(w, h, b"".join(shot.rgb[((top + y) * shot.w + left) * 3:
                                           ((top + y) * shot.w + left + w) * 3]
                                  for y in range(h)))


def shows(shot, picture, left, top, w=None, h=None, tolerance=4):
    """Whether the screenshot shows the picture (a Picture or a file) at (left, top), within
    the tolerance of a mean difference per channel; and that difference."""
    if isinstance(picture, str):
        picture = Picture.load(picture)
    diff = shot.region_difference(picture, left, top, w, h)
    return diff < tolerance, diff


def exit_status(proc, seconds=5):
    """The status the process ended with, waiting for it up to the seconds given, or
    "still running"."""
    try:
        return proc.wait(seconds)
    except subprocess.TimeoutExpired:
        return "still running"


def stop_processes(processes):
    """Ends the processes a test started, the last started first: SIGTERM, then SIGKILL for one
    still there after ten seconds."""
    for proc in reversed(processes):
        if proc.poll() is None:
            proc.terminate()
        try:
            proc.wait(10)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


def xdotool(*args):
    return subprocess.run(["xdotool", *args], capture_output=True, text=True).stdout.strip()


# ---- Input: one rule for every click ---------------------------------------------------------

class XInput:
    """The mouse and the keyboard of an X display through xdotool, and its screen through xwd:
    the display of env, or $DISPLAY as it is at each use. Like every way to press that click()
    takes, it has move(x, y), press(), release() and look() (None where there is no way to
    look at the screen; looks=False makes it so, for a screen that shows more than the book's
    window)."""

    def __init__(self, env=None, looks=True):
        self.env = env
        if not looks:
            self.look = None

    def _xdotool(self, *args):
        return subprocess.run(["xdotool", *args], env=self.env, capture_output=True,
                              text=True).stdout.strip()

    def move(self, x, y):
        self._xdotool("mousemove", str(round(x)), str(round(y)))

    def press(self):
        self._xdotool("mousedown", "1")

    def release(self):
        self._xdotool("mouseup", "1")

    def key(self, *combos):
        self._xdotool("key", *combos)

    def look(self):
        return screenshot(env=self.env)


X = XInput()  # the display of $DISPLAY

# How long the book may take to answer, and the pauses that stand in for a look where the
# screen cannot be seen.
ANSWER_BOUND = 3.0
SETTLE_PAUSE = 0.3
ANSWER_PAUSE = 0.8
# How long a press is held: a child's click, not an instant.
HOLD = 0.05


class Answer:
    """What a click or a key press came to: took, the seconds from the press to the book's
    answer (None: no answer within the bound); at_press, what at_press() gave just before the
    press."""

    def __init__(self, took, at_press=None):
        self.took, self.at_press = took, at_press


def settle(via=X, bound=ANSWER_BOUND):
    """Waits until the screen is still: screenshots until two in a row are the same (at most
    bound seconds); returns the last. Without a way to look, a pause of SETTLE_PAUSE; None."""
    look = getattr(via, "look", None)
    if look is None:
        time.sleep(SETTLE_PAUSE)
        return None
    deadline = time.monotonic() + bound
    last = look()
    while True:
        time.sleep(0.05)
        shot = look()
        if shot.rgb == last.rgb or time.monotonic() > deadline:
            return shot
        last = shot


def await_answer(via, before, pressed, answered=None, bound=ANSWER_BOUND):
    """Waits until the book has answered what was pressed at the monotonic time pressed:
    until answered() is true when it is given, otherwise until the screen differs from before,
    at most bound seconds after the press. Without either, a pause of ANSWER_PAUSE, and the
    answer is taken as given. Returns the seconds from the press to the answer, or None."""
    look = getattr(via, "look", None)
    if answered is None and (look is None or before is None):
        time.sleep(ANSWER_PAUSE)
        return time.monotonic() - pressed
    if answered is None:
        def answered():
            return look().rgb != before.rgb
    if wait_for(answered, max(0.0, pressed + bound - time.monotonic()), step=0.05):
        return time.monotonic() - pressed
    return None


def move(x, y, via=X):
    """Moves the pointer to (x, y) and waits until the book has drawn what the move changed
    (its hover pictures): the first step of click(). Returns the still screen, or None where
    via cannot look."""
    via.move(x, y)
    return settle(via)


def click(x, y, via=X, answered=None, bound=ANSWER_BOUND, at_press=None):
    """A click at (x, y) of the screen through via: X's mouse by default, or a Wayland test's
    pointer or finger (anything with move(x, y), press(), release() and look).

    The rule, the same for every click of the tests, and one that holds on a slow machine:
    1. The pointer moves there, and the click waits until the screen is still (two screenshots
       in a row the same): the book has handled the move and drawn its hover pictures, so the
       press lands on a finished screen and the screen's next change is the click's own.
    2. Press, and release HOLD seconds later.
    3. It waits until the book has answered: answered() when given (the program ended, a sound
       was heard ...), otherwise the screen differs from the still one; at most bound seconds.
       A fast machine answers in a frame or two, a slow one is waited for; only a click that
       is never answered costs the bound.
    Where via cannot look at the screen, steps 1 and 3 are pauses of SETTLE_PAUSE and
    ANSWER_PAUSE instead. at_press, when given, is called just before the press, and what it
    gives is kept in the Answer returned."""
    before = move(x, y, via)
    value = at_press() if at_press else None
    pressed = time.monotonic()
    via.press()
    time.sleep(HOLD)
    via.release()
    return Answer(await_answer(via, before, pressed, answered, bound), value)


def drag(points, via=X, answered=None, bound=ANSWER_BOUND):
    """A press at the first point, moves through the others while it is held, and a release at
    the last: click()'s rule, with the moves between the press and the release, HOLD seconds
    apart. Returns an Answer."""
    before = move(*points[0], via=via)
    pressed = time.monotonic()
    via.press()
    for point in points[1:]:
        time.sleep(HOLD)
        via.move(*point)
    time.sleep(HOLD)
    via.release()
    return Answer(await_answer(via, before, pressed, answered, bound))


def press_keys(press, via=X, answered=None, bound=ANSWER_BOUND):
    """Keys pressed by press() (such as lambda: X.key("ctrl+p")) on a still screen, and the same
    wait for the book's answer as a click's. Returns an Answer."""
    before = settle(via)
    pressed = time.monotonic()
    press()
    return Answer(await_answer(via, before, pressed, answered, bound))


def leave_by_yes(proc, via=X, ctrl_x=None, yes=YES, bound=5, dialog=None):
    """The child's way out: Ctrl+X (X's keys, or ctrl_x()), and once the exit dialog shows, a
    click on Yes (at yes on the screen). dialog, when given, is called with the still screen of
    the dialog (None where via cannot look) before the pointer goes to Yes. Returns the
    process's exit status ("still running" after bound seconds) and the seconds from the press
    on Yes to the end (None: not ended)."""
    press_keys(ctrl_x or (lambda: via.key("ctrl+x")), via)
    if dialog:
        dialog(settle(via))
    answer = click(*yes, via=via, answered=lambda: proc.poll() is not None, bound=bound)
    return exit_status(proc, 0.5), answer.took


def window_state(win):
    """The window's state as the window manager set it: Normal, Iconic (minimised), or what
    xprop said instead."""
    out = subprocess.run(["xprop", "-id", win, "WM_STATE"], capture_output=True, text=True).stdout
    return "Iconic" if "Iconic" in out else "Normal" if "Normal" in out else out.strip()


def _grabbed_by_another(device):
    """Whether some client holds the X keyboard or pointer: another client's grab of it is
    refused."""
    x = ctypes.CDLL("libX11.so.6")
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XDefaultRootWindow.restype = ctypes.c_ulong
    x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x.XGrabKeyboard.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                ctypes.c_int, ctypes.c_ulong]
    x.XUngrabKeyboard.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x.XGrabPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_uint,
                               ctypes.c_int, ctypes.c_int, ctypes.c_ulong, ctypes.c_ulong,
                               ctypes.c_ulong]
    x.XUngrabPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x.XOpenDisplay(None)
    root = x.XDefaultRootWindow(display)
    grab_success, grab_mode_async = 0, 1
    if device == "keyboard":
        result = x.XGrabKeyboard(display, root, 1, grab_mode_async, grab_mode_async, 0)
        if result == grab_success:
            x.XUngrabKeyboard(display, 0)
    else:
        result = x.XGrabPointer(display, root, 1, 0, grab_mode_async, grab_mode_async, 0, 0, 0)
        if result == grab_success:
            x.XUngrabPointer(display, 0)
    x.XCloseDisplay(display)
    return result != grab_success


def restore(win, seconds=5):
    """Brings the book's minimised window back, as a parent does, and waits until the book holds
    the keyboard and the pointer again: before that, a click on it is lost (seen on Xvfb under
    matchbox, about a quarter of a second after the window is back). Says whether it does."""
    xdotool("windowactivate", "--sync", win)
    return wait_for(lambda: keyboard_grabbed() and pointer_grabbed(), seconds)


def keyboard_grabbed():
    return _grabbed_by_another("keyboard")


def pointer_grabbed():
    return _grabbed_by_another("pointer")


HERE = os.path.dirname(os.path.abspath(__file__))


def read_display_number(fd):
    """What an X server started with -displayfd writes: its display number and a newline, in
    two writes. The pipe is read to the newline, because a server whose second write finds
    the pipe closed ends with a fatal error. Returns '' when the server ended first."""
    said = b""
    while not said.endswith(b"\n"):
        chunk = os.read(fd, 16)
        if not chunk:
            break
        said += chunk
    return said.decode().strip()


class XServer:
    """An X server of the test's own with a window manager on it (matchbox unless another is
    named): Xvfb at 1024 x 768, or, with dummy=True, Xorg's dummy driver with the configuration
    named, by default one screen whose desktop runs at 1280 x 1024 (that needs root). It
    takes the first free display number, or, with CB_X_DISPLAYS=first-last set, the first free
    one of that range, so that developers who share a machine keep out of each other's way."""

    MATCHBOX = ("matchbox-window-manager", "-use_titlebar", "no")

    def __init__(self, dummy=False, config="xorg-dummy.conf", window_manager=MATCHBOX):
        self.work = tempfile.mkdtemp(prefix="colouring-x-")
        self.window_manager = list(window_manager)
        if dummy:
            command = ["Xorg", "-noreset", "-nolisten", "tcp",
                       "-config", os.path.join(HERE, config),
                       "-logfile", os.path.join(self.work, "xorg.log")]
        else:
            command = ["Xvfb", "-screen", "0", "1024x768x24", "-nolisten", "tcp"]
        # A server that ends at once (another one took the number meanwhile) is tried again.
        for _ in range(3):
            self.number = self._start(command)
            if self.number is not None:
                break
            time.sleep(0.5)
        else:
            raise RuntimeError("the X server %s does not start" % command[0])
        self.display = ":%d" % self.number
        self.env = dict(os.environ, DISPLAY=self.display)
        self.env.pop("WAYLAND_DISPLAY", None)
        self.start_window_manager()

    def start_window_manager(self):
        self.wm = subprocess.Popen(self.window_manager, env=self.env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        time.sleep(0.5)

    def _start(self, command):
        """Starts the server; returns its display number, or None when it ended at once."""
        wanted = self._free_display()
        if wanted is None:
            read_end, write_end = os.pipe()
            self.server = subprocess.Popen(command + ["-displayfd", str(write_end)],
                                           pass_fds=(write_end,), stdout=subprocess.DEVNULL,
                                           stderr=subprocess.DEVNULL)
            os.close(write_end)
            said = read_display_number(read_end)
            os.close(read_end)
            return int(said) if said else None
        self.server = subprocess.Popen([command[0], ":%d" % wanted] + command[1:],
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(200):
            if self.server.poll() is not None:
                return None
            if os.path.exists("/tmp/.X11-unix/X%d" % wanted):
                return wanted
            time.sleep(0.05)
        return wanted

    @staticmethod
    def _free_display():
        chosen = os.environ.get("CB_X_DISPLAYS")
        if not chosen:
            return None
        first, last = (int(n) for n in chosen.split("-"))
        for n in range(first, last + 1):
            if not os.path.exists("/tmp/.X%d-lock" % n) and \
                    not os.path.exists("/tmp/.X11-unix/X%d" % n):
                return n
        raise RuntimeError("no free display in " + chosen)

    def kill(self):
        """The server goes away at once, as in a crash; the files it leaves are removed."""
        self.server.kill()
        self.server.wait(10)
        for stale in ("/tmp/.X%d-lock" % self.number, "/tmp/.X11-unix/X%d" % self.number):
            try:
                os.remove(stale)
            except FileNotFoundError:
                pass

    def stop(self):
        if self.wm.poll() is None:
            self.wm.terminate()
            self.wm.wait(10)
        if self.server.poll() is None:
            self.server.terminate()
            try:
                self.server.wait(10)
            except subprocess.TimeoutExpired:
                self.kill()
        shutil.rmtree(self.work, ignore_errors=True)


def wait_for_main_screen(proc, started, pictures, via=None, bound=20):
    """Waits until the main screen of the book whose process proc was started at the monotonic
    time started answers the pointer. The window shows the main screen after the intro's wait
    of three seconds and takes input only after a second one (what comes before is dropped), so
    the book is ready when, with page 1 on the canvas, "More pictures" lights up under the
    pointer; the pointer then goes back to the window's background. pictures is the book's
    PICTURE folder. Through via's pointer and screen (X's by default), at most bound seconds
    after the start; where via cannot look at the screen as the window's, or is a finger, which
    lights nothing up (hovers = False), until 7.5 s after the start. Returns the seconds from the
    start to the answer, or None when there was none in time."""
    via = via or X
    if getattr(via, "look", None) is None or not getattr(via, "hovers", True):
        time.sleep(max(0.0, started + 7.5 - time.monotonic()))
        return time.monotonic() - started
    page = Picture.load(os.path.join(pictures, "01.GIF"))
    lit = Picture.load(os.path.join(pictures, "MOREIMAGES2.JPG"))
    tries = 0

    def answers():
        nonlocal tries
        if proc.poll() is not None:
            return True
        shot = via.look()
        if shot.w < 1024 or shot.h < 768 or \
                shot.region_difference(page, *CANVAS, row_step=8) >= 4:
            time.sleep(0.2)
            return False
        # A move each time: one the book dropped is not delivered again.
        tries += 1
        return shows(move(912, 320 + tries % 2, via), lit, 832, 241)[0]

    answered = wait_for(answers, max(0.0, started + bound - time.monotonic()), step=0)
    move(*BACKGROUND, via=via)
    if answered and proc.poll() is None:
        return time.monotonic() - started
    return None


def as_user(user):
    """The command prefix that runs a program as that user, in the same process (its PID is
    the program's own)."""
    account = pwd.getpwnam(user)
    return ["setpriv", "--reuid", str(account.pw_uid), "--regid", str(account.pw_gid),
            "--init-groups", "--"]


class Book:
    """A copy of the built book in a folder with lower-case letters, started through a
    symlink from another working directory. With a user, the copy belongs to that user and
    the program runs as that user with exactly the environment given, as in a session of
    that user's own."""

    def __init__(self, book_dir, env=None, user=None):
        self.tmp = tempfile.mkdtemp(prefix="colouring-e2e-")
        self.dir = os.path.join(self.tmp, "my colouring book")
        shutil.copytree(book_dir, self.dir, symlinks=True)
        self.link = os.path.join(self.tmp, "start-the-book")
        os.symlink(os.path.join(self.dir, "colouring-book"), self.link)
        self.prefix = []
        if user:
            subprocess.run(["chown", "-R", "--no-dereference", user, self.tmp], check=True)
            self.prefix = as_user(user)
            self.env = dict(env or {})
        else:
            self.env = dict(os.environ, **(env or {}))
        for name, value in SANITIZER_OPTIONS.items():
            extra = os.environ.get(name)
            self.env[name] = value + (":" + extra if extra else "")
        # The standard error of every run of the program, and of the intro it starts.
        self.stderr_path = os.path.join(self.tmp, "stderr.log")
        self.proc = None
        self.started = None
        self.pictures = {}

    def record_links(self):
        """Puts a browser in place that only writes down what it was asked to open, found by
        the desktop's real xdg-open both as the default handler of web pages and as $BROWSER.
        Returns the file it writes to, an address a line."""
        rec = os.path.join(self.tmp, "browser")
        os.makedirs(os.path.join(rec, "data", "applications"))
        os.makedirs(os.path.join(rec, "config"))
        opened = os.path.join(rec, "opened.txt")
        recorder = os.path.join(rec, "record.sh")
        with open(recorder, "w") as f:
            f.write('#!/bin/sh\nprintf "%%s\\n" "$@" >> "%s"\n' % opened)
        os.chmod(recorder, 0o755)
        with open(os.path.join(rec, "data", "applications", "recorder.desktop"), "w") as f:
            f.write("[Desktop Entry]\nType=Application\nName=Recorder\nExec=%s %%u\n"
                    "MimeType=text/html;x-scheme-handler/file;\n" % recorder)
        with open(os.path.join(rec, "config", "mimeapps.list"), "w") as f:
            f.write("[Default Applications]\ntext/html=recorder.desktop\n"
                    "x-scheme-handler/file=recorder.desktop\n")
        self.env.update(BROWSER=recorder, XDG_DATA_HOME=os.path.join(rec, "data"),
                        XDG_CONFIG_HOME=os.path.join(rec, "config"))
        return opened

    def start(self):
        # The pointer starts over the window background, wherever an earlier test left it, so
        # that no button shows its hover picture by chance.
        if self.env.get("DISPLAY") and shutil.which("xdotool"):
            subprocess.run(["xdotool", "mousemove", "1010", "20"], env=self.env,
                           capture_output=True)
        self.started = time.monotonic()
        with open(self.stderr_path, "ab") as stderr:
            self.proc = subprocess.Popen(self.prefix + [self.link], cwd="/", env=self.env,
                                         stdout=subprocess.DEVNULL, stderr=stderr)

    def sanitizer_report(self):
        """The sanitizer reports written so far by the program or its intro, or ''."""
        try:
            with open(self.stderr_path, errors="replace") as f:
                lines = f.read().splitlines()
        except FileNotFoundError:
            return ""
        first = next((i for i, line in enumerate(lines)
                      if any(mark in line for mark in SANITIZER_MARKS)), None)
        return "" if first is None else "\n".join(lines[first:first + 80])

    def picture(self, name):
        """A picture of this copy of the book, PICTURE/name; read once."""
        if name not in self.pictures:
            self.pictures[name] = Picture.load(os.path.join(self.dir, "PICTURE", name))
        return self.pictures[name]

    def shows(self, shot, name, left, top, w=None, h=None, tolerance=4):
        """Whether the screenshot shows the book's picture of that name at (left, top); and
        the mean difference."""
        return shows(shot, self.picture(name), left, top, w, h, tolerance)

    def wait_for_main_screen(self, via=None, bound=20):
        """wait_for_main_screen() for this book, started by start()."""
        return wait_for_main_screen(self.proc, self.started, os.path.join(self.dir, "PICTURE"),
                                    via, bound)

    def wait_until(self, seconds_after_start):
        delay = self.started + seconds_after_start - time.monotonic()
        if delay > 0:
            time.sleep(delay)

    def window(self):
        ids = xdotool("search", "--pid", str(self.proc.pid)).split()
        return ids[-1] if ids else None

    def stop(self):
        """SIGTERM, as a shutdown sends it; returns the exit code."""
        if self.proc and self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            try:
                return self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                return "hung"
        return self.proc.returncode if self.proc else None

    def intro_pids(self):
        """The processes of this book's intro program."""
        out = subprocess.run(["pgrep", "-f", os.path.join(self.dir, "COLORS.EXE")],
                             capture_output=True, text=True).stdout
        return [int(p) for p in out.split()]

    def end_intro(self):
        """Ends this book's intro, and waits (a few seconds at most) until it has gone, so that
        the next start's intro is the only one found."""
        for pid in self.intro_pids():
            try:
                os.kill(pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
        wait_for(lambda: not self.intro_pids(), 5)

    def cleanup(self):
        self.stop()
        self.end_intro()
        report = self.sanitizer_report()
        if report:
            print("sanitizer report:\n" + report)
            sanitizer_reports.append(report)
        shutil.rmtree(self.tmp, ignore_errors=True)


def closed_port():
    """A port on 127.0.0.1 where nothing listens: a print system that is not there."""
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


# ---- Printing: what a print system made of the canvas -----------------------------------------

def our_pdfs(pdf_dir):
    """The book's PDFs in the folder a CUPS-PDF queue writes to (scripts/cups-service)."""
    # CUPS-PDF makes its folder with the first job it writes: on a new machine there is none yet.
    names = os.listdir(pdf_dir) if os.path.isdir(pdf_dir) else []
    return {name for name in names if name.endswith(".pdf") and "Colouring_Book" in name}


def render_new_pdf(pdf_dir, before, into, bound=20):
    """Waits for a PDF of ours in pdf_dir that was not there before and renders it at 150 dpi
    into the folder into, a PNG a page, once it is complete (a PDF still being written has no
    cross-reference table and does not render). Returns its path, or None."""
    start = time.monotonic()
    while time.monotonic() - start < bound:
        for name in sorted(our_pdfs(pdf_dir) - before):
            path = os.path.join(pdf_dir, name)
            done = subprocess.run(["pdftoppm", "-r", "150", "-png", path,
                                   os.path.join(into, "page")], capture_output=True)
            if done.returncode == 0:
                return path
        time.sleep(0.1)
    return None


def load_held_landscape(path):
    """The page as it is held to be looked at: CUPS-PDF writes a portrait page with the
    landscape picture turned a quarter turn anticlockwise, so a portrait page is turned back
    clockwise."""
    page = Picture.load(path)
    if page.w >= page.h:
        return page
    out = subprocess.run(["/usr/bin/convert", path, "-rotate", "90", "-depth", "8", "ppm:-"],
                         check=True, capture_output=True).stdout
    return Picture(*read_ppm(out))


INK = re.compile(rb"[\x00-\xe5]")  # a channel darker than paper


def inked_box(picture):
    """(left, top, right, bottom), right and bottom exclusive, of everything but white."""
    left, top, right, bottom = picture.w, picture.h, 0, 0
    stride = picture.w * 3
    for y in range(picture.h):
        row = picture.rgb[y * stride:(y + 1) * stride]
        first = INK.search(row)
        if not first:
            continue
        last = len(row) - 1 - INK.search(row[::-1]).start()
        left, right = min(left, first.start() // 3), max(right, last // 3 + 1)
        top, bottom = min(top, y), y + 1
    return left, top, right, bottom


def near(pixel, want, tolerance=48):
    return all(abs(p - q) <= tolerance for p, q in zip(pixel, want))


def check_placement(checks, page, canvas):
    """The printed page (as it is held) against the canvas of the key press: where the
    canvas's drawing lies on the page gives the picture's scale and place, and checks (a
    Checks) checks that the page is landscape and that the picture keeps its proportion, sits
    at the top left and fills the printable area's width or height. Returns at(x, y): the
    page's pixel where the canvas's point (x, y) is printed."""
    cl, ct, cr, cb = inked_box(canvas)
    pl, pt, pr, pb = inked_box(page)
    sx, sy = (pr - pl) / (cr - cl), (pb - pt) / (cb - ct)
    left, top = pl - cl * sx, pt - ct * sy
    width, height = CANVAS_SIZE[0] * sx, CANVAS_SIZE[1] * sy
    margin = page.w / 50
    print("page %dx%d; picture at (%.1f, %.1f), %.1f x %.1f" % (page.w, page.h, left, top,
                                                                width, height))
    checks.check(page.w > page.h, "the page is landscape as it is held")
    checks.check(abs(width / height / 1.25 - 1) < 0.01,
                 "the picture keeps its 5:4 proportion (%.4f)" % (width / height))
    checks.check(abs(left) <= margin and abs(top) <= margin,
                 "the picture sits at the top left of the printable area")
    checks.check(page.w - (left + width) <= margin or page.h - (top + height) <= margin,
                 "the picture fills the printable area's width or height")

    def at(x, y):
        return page.at(int(left + (x + 0.5) * sx), int(top + (y + 0.5) * sy))

    return at


class Checks:
    def __init__(self):
        self.failures = []

    def check(self, ok, what):
        print(("ok    " if ok else "FAIL  ") + what)
        if not ok:
            self.failures.append(what)

    def finish(self):
        if sanitizer_reports:
            self.check(False, "no sanitizer report (%d found, shown above)"
                       % len(sanitizer_reports))
        passed_note = "all checks passed" if not self.failures else \
            "%d check(s) failed" % len(self.failures)
        print(passed_note)
        sys.exit(1 if self.failures else 0)
