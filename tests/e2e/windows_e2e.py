"""The Windows build under Wine, on an X server of the test's own: the real colouring-book.exe
runs its intro with its window hidden, then shows the shipped pictures; a click fills an area
of the page in red and, after a click on the green paint, another in green; Alt+F4, Alt+Tab,
the Windows key and the Menu key, which the book's low-level keyboard hook swallows, leave it
running and in front, and a Ctrl+P pressed with Alt held does not print (the hook keeps track
of Alt itself: Windows never sees the Alt it swallowed); Ctrl+P prints through Wine's spooler
to the test print system's CUPS-PDF queue, and the PDF holds one landscape page with the canvas
at its top-left; Ctrl+X and Yes end the program with status 0. A second start ends with status 0
as Yes ends it when the Windows session ends (Wine's `wineboot -e`, which asks every top-level
window WM_QUERYENDSESSION and tells it WM_ENDSESSION), by itself, before wineboot would end it.
    windows_e2e.py <the folder of colouring-book.exe, as the build leaves it>
Skipped without Wine, Xvfb or xdotool; the printing part is skipped without the test print
system (scripts/cups-service: CUPS_SERVER and CB_CUPS_PDF_DIR)."""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

from book_e2e import (GREEN, RED, SKIP, WHITE, X, Book, Checks, XServer, canvas_pixel,
                      canvas_region, check_placement, click, exit_status, leave_by_yes,
                      load_held_landscape, near, on_canvas, our_pdfs, press_keys, render_new_pdf,
                      screenshot, wait_for, wait_for_screen, xdotool)

WINE = "/usr/lib/wine/wine64"  # Debian puts no wine64 on PATH
WINESERVER = "/usr/lib/wine/wineserver"
if not all(os.path.exists(p) for p in (WINE, WINESERVER)) or \
        not shutil.which("Xvfb") or not shutil.which("xdotool"):
    print("no Wine, Xvfb or xdotool: skipped")
    sys.exit(SKIP)

book_dir = sys.argv[1]
if not os.path.exists(os.path.join(book_dir, "colouring-book.exe")):
    print("no colouring-book.exe in %s: skipped" % book_dir)
    sys.exit(SKIP)
pdf_dir = os.environ.get("CB_CUPS_PDF_DIR")
print_system = bool(pdf_dir and os.environ.get("CUPS_SERVER"))
shots = os.environ.get("CB_SHOTS", "/tmp")
c = Checks()

# The main screen under Wine comes later than on Linux: Wine starts the program and the intro.
MAIN_SCREEN_BOUND = 40
SESSION_END_BOUND = 30  # wineboot waits five seconds for an answer before it offers to end it
SHIRT, SHORTS, SHOE = (270, 380), (290, 430), (285, 535)  # areas of page 1, canvas pixels
GREEN_PAINT = (93 + 42, 675 + 42)
SHIPPED = [("01.GIF", 30, 29, 750, 600), ("MOREIMAGES1.JPG", 832, 241, 160, 169),
           ("ZVUCNIK1.JPG", 835, 485, 78, 79), ("BOJE1_01.JPG", 8, 675, 85, 85),
           ("BOJE1_12.JPG", 932, 675, 84, 85)]


class WineBook(Book):
    """The book's copy started as Windows starts it: colouring-book.exe, under Wine."""

    def __init__(self, source, env):
        super().__init__(source, env=env)
        self.link = os.path.join(self.dir, "colouring-book.exe")
        self.prefix = [WINE]

    def window(self):
        """The book's own visible window (the intro's has the same name)."""
        ids = xdotool("search", "--onlyvisible", "--pid", str(self.proc.pid)).split()
        return ids[-1] if ids else None

    def intro_pids(self):
        """Wine shows the intro's command line as its Windows path, in capitals."""
        folder = re.escape(os.path.basename(self.tmp))
        out = subprocess.run(["pgrep", "-if", folder + ".*COLORS\\.EXE"], capture_output=True,
                             text=True).stdout
        return [int(p) for p in out.split()]


def top_window():
    """The window the window manager stacks on top, as xdotool names it."""
    out = subprocess.run(["xprop", "-root", "_NET_CLIENT_LIST_STACKING"], capture_output=True,
                         text=True).stdout
    ids = re.findall(r"0x[0-9a-f]+", out)
    return str(int(ids[-1], 16)) if ids else None


def book_in_wine(env):
    """The Windows process id of the running colouring-book.exe and the handle of its window
    (SDL's window class), as Wine's debugger lists them; None for what it does not list."""
    def listing(what):
        return subprocess.run([WINE, "winedbg", "--command", what], env=dict(os.environ, **env),
                              capture_output=True, text=True, timeout=60).stdout
    process = re.search(r"^\s*=?([0-9a-f]+)\s+\d+\s+(?:\\_ )?'colouring-book\.exe'",
                        listing("info proc"), re.M)
    window = re.search(r"^\s*([0-9a-f]+)\s+SDL_app\s", listing("info wnd"), re.M)
    return (int(process.group(1), 16) if process else None,
            int(window.group(1), 16) if window else None)


def check_printed(pdf, pages, canvas):
    """The PDF (rendered into the folder pages) against the canvas of the key press: one page,
    landscape as it is held, the picture with its proportions at the top left of the printable
    area, the fills on it."""
    rendered = sorted(os.listdir(pages))
    c.check(len(rendered) == 1, "the PDF holds one page (%d)" % len(rendered))
    page = load_held_landscape(os.path.join(pages, rendered[0]))
    at = check_placement(c, page, canvas)
    c.check(near(at(*SHIRT), RED) and near(at(*SHORTS), GREEN) and near(at(*SHOE), WHITE),
            "the red shirt, green shorts and white shoe are on paper (%s %s %s)"
            % (at(*SHIRT), at(*SHORTS), at(*SHOE)))


x = XServer()
os.environ["DISPLAY"] = x.display  # xdotool and the screenshots
wine_prefix = tempfile.mkdtemp(prefix="colouring-wine-")
work = tempfile.mkdtemp(prefix="colouring-windows-e2e-")
env = {"DISPLAY": x.display, "WINEPREFIX": wine_prefix, "WINEDEBUG": "-all",
       # Wine has no sound card here; SDL's disk driver keeps the effects' device open.
       "SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": os.path.join(work, "audio.raw")}
books = []
try:
    started = time.monotonic()
    made = subprocess.run([WINE, "wineboot", "-i"], env=dict(os.environ, **env),
                          capture_output=True, timeout=180)
    print("the Wine prefix took %.1f s" % (time.monotonic() - started))
    c.check(made.returncode == 0, "Wine makes its prefix")

    book = WineBook(book_dir, env)
    books.append(book)
    book.start()
    intro = wait_for(lambda: book.intro_pids(), 10, 0.2)
    c.check(bool(intro), "the intro program runs (after %.1f s)"
            % (time.monotonic() - book.started))
    c.check(book.window() is None, "the book's window is hidden during the intro")

    took = book.wait_for_main_screen(bound=MAIN_SCREEN_BOUND)
    c.check(took is not None, "the main screen shows and answers the pointer (%.1f s after the "
            "start)" % (took or MAIN_SCREEN_BOUND))
    shot = screenshot(os.path.join(shots, "windows-startup.png"))
    for name, left, top, w, h in SHIPPED:
        ok, diff = book.shows(shot, name, left, top, w, h)
        c.check(ok, "%s shows at (%d, %d) (mean difference %.2f)" % (name, left, top, diff))
    win = book.window()
    c.check(win is not None, "the book has a visible window")

    def filled(point, colour):
        return lambda: canvas_pixel(screenshot(), *point) == colour

    answer = click(*on_canvas(*SHIRT), answered=filled(SHIRT, RED), bound=5)
    c.check(answer.took is not None, "a click fills the shirt in red (after %.2f s)"
            % (answer.took or 5))
    click(*GREEN_PAINT)
    answer = click(*on_canvas(*SHORTS), answered=filled(SHORTS, GREEN), bound=5)
    c.check(answer.took is not None and canvas_pixel(screenshot(), *SHIRT) == RED,
            "after the green paint a click fills the shorts in green, the shirt stays red")

    def coloured_page(shot):
        return canvas_pixel(shot, *SHIRT) == RED and canvas_pixel(shot, *SHORTS) == GREEN and \
            book.shows(shot, "MOREIMAGES1.JPG", 832, 241)[0]

    # Wine leaves the X focus with the pointer, so in front means on top of the window
    # manager's stack, whole on the screen, and what the screen shows.
    def in_front():
        """What is wrong, or '' when the book runs in front."""
        geometry = xdotool("getwindowgeometry", win)
        shot = screenshot()
        wrong = {"ended": book.proc.poll() is not None, "hidden": book.window() != win,
                 "not on top": top_window() != win,
                 "not full screen": "Geometry: 1024x768" not in geometry or
                                    "Position: 0,0" not in geometry,
                 "the coloured page is not on the screen": not coloured_page(shot)}
        return ", ".join(what for what, yes in wrong.items() if yes)

    # A key the hook swallows changes nothing: what the book shows half a second later is
    # looked at.
    for keys in ("alt+F4", "alt+Tab", "super", "Menu", "super+d", "alt+Escape"):
        answer = press_keys(lambda: X.key(keys), bound=0.5)
        wrong = in_front()
        c.check(not wrong, "%s leaves the book running, in front and full screen %s"
                % (keys, "(" + wrong + ")" if wrong else ""))
        if answer.took is not None:
            print("  the screen changed %.2f s after %s" % (answer.took, keys))

    def notice_shown(shot=None):
        return book.shows(shot or screenshot(), "PRINTING.JPG", 312, 259, 400, 250)[0]

    answer = press_keys(lambda: X.key("alt+ctrl+p"), answered=notice_shown, bound=2.5)
    c.check(answer.took is None, "Ctrl+P with Alt held does not print")

    if print_system:
        before = our_pdfs(pdf_dir)
        at_key_press = canvas_region(screenshot())
        answer = press_keys(lambda: X.key("ctrl+p"), answered=notice_shown, bound=5)
        pressed = time.monotonic() - (answer.took or 5)
        c.check(answer.took is not None, "Ctrl+P shows the notice (after %.2f s)"
                % (answer.took or 5))
        shot, took = wait_for_screen(lambda s: not notice_shown(s), 10)
        c.check(shot is not None, "the notice goes")
        pages = os.path.join(work, "pages")
        os.makedirs(pages)
        pdf = render_new_pdf(pdf_dir, before, pages, bound=30)
        print("the PDF was complete %.2f s after the key press" % (time.monotonic() - pressed))
        c.check(pdf is not None, "a PDF of the picture comes out of the CUPS-PDF queue")
        if pdf:
            check_printed(pdf, pages, at_key_press)
            os.remove(pdf)
        c.check(book.proc.poll() is None, "the book runs on after printing")
    else:
        print("no test print system (scripts/cups-service; CUPS_SERVER, CB_CUPS_PDF_DIR): "
              "printing skipped")

    code, took = leave_by_yes(book.proc, bound=15, dialog=lambda shot: screenshot(
        os.path.join(shots, "windows-exit-dialog.png")))
    print("the program ended %.2f s after Yes" % (took or 15))
    c.check(code == 0, "Ctrl+X and Yes end the program with status 0 (%s)" % code)

    # The end of the Windows session. wineboot -e sends WM_QUERYENDSESSION, then WM_ENDSESSION,
    # to the windows of each program in turn, and ends with TerminateProcess(..., 0) a program
    # still there once it has answered both, as Windows may end it at any moment then: the
    # status alone would be 0 either way, so wineboot's trace tells whether the book's window
    # answered and whether wineboot had to end the book's process.
    book = WineBook(book_dir, env)
    books.append(book)
    book.start()
    took = book.wait_for_main_screen(bound=MAIN_SCREEN_BOUND)
    c.check(took is not None, "a second start shows the main screen (%.1f s after the start)"
            % (took or MAIN_SCREEN_BOUND))
    process, window = book_in_wine(env)
    trace = os.path.join(work, "wineboot.log")
    with open(trace, "w") as log:
        asked = time.monotonic()
        traced = dict(os.environ, **env)
        traced["WINEDEBUG"] = "-all,trace+wineboot"
        session = subprocess.Popen([WINE, "wineboot", "-e"], stdout=log, stderr=log, env=traced)
        code = exit_status(book.proc, SESSION_END_BOUND)
        ended = time.monotonic() - asked
        try:
            session.wait(60)
        except subprocess.TimeoutExpired:
            session.kill()
            session.wait()
    print("the book ended %.2f s after wineboot -e; wineboot ended with %s"
          % (ended, session.returncode))
    with open(trace, errors="replace") as log:
        said = log.read()
    answers = {(message, int(hwnd, 16)): int(result) for message, hwnd, result in
               re.findall(r"received response (WM_\w+) hwnd (\w+) lresult (-?\d+)", said)}
    terminated = [int(pid, 16) for pid in re.findall(r"terminating process (\w+)", said)]
    print("the book: process %s, window %s; wineboot's answers %s, processes it ended %s"
          % (hex(process or 0), hex(window or 0),
             {(m, hex(w)): r for (m, w), r in answers.items()}, [hex(p) for p in terminated]))
    c.check(code == 0, "the end of the Windows session ends the book with status 0 (%s, after "
            "%.2f s)" % (code, ended))
    c.check(answers.get(("WM_QUERYENDSESSION", window)) == 1,
            "the book's window lets the session end (WM_QUERYENDSESSION answered %s)"
            % answers.get(("WM_QUERYENDSESSION", window)))
    c.check(process is not None and process not in terminated,
            "the book ends by itself, as Yes ends it, not by wineboot's TerminateProcess once "
            "it has answered WM_ENDSESSION (processes wineboot ended: %s)"
            % [hex(p) for p in terminated])
finally:
    for book in books:
        book.cleanup()
    subprocess.run([WINESERVER, "-k"], env=dict(os.environ, **env), capture_output=True,
                   timeout=30)
    x.stop()
    shutil.rmtree(wine_prefix, ignore_errors=True)
    shutil.rmtree(work, ignore_errors=True)
c.finish()
