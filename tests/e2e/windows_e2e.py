"""The Windows build under Wine, on an X server of the test's own: the real colouring-book.exe
runs its intro with its window hidden, then shows the shipped pictures; a click fills an area
of the page in red and, after a click on the green paint, another in green; Alt+F4, Alt+Tab,
the Windows key and the Menu key, which the book's low-level keyboard hook swallows, leave it
running and in front, and a Ctrl+P pressed with Alt held does not print (the hook keeps track
of Alt itself: Windows never sees the Alt it swallowed); Ctrl+P prints through Wine's spooler
to the test print system's CUPS-PDF queue, and the PDF holds one landscape page with the canvas
at its top-left; Ctrl+X and Yes end the program with status 0.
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

from book_e2e import (SKIP, Book, Checks, Picture, XServer, exit_status, read_ppm, screenshot,
                      wait_for, xdotool)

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

CANVAS = (30, 29)
CANVAS_SIZE = (750, 600)
RED, GREEN, WHITE = (255, 0, 0), (52, 204, 103), (255, 255, 255)
SHIRT, SHORTS, SHOE = (270, 380), (290, 430), (285, 535)  # areas of page 1, canvas pixels
GREEN_PAINT = (93 + 42, 675 + 42)
YES = (368 + 53, 409 + 25)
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


def click(x, y, on_canvas=True):
    if on_canvas:
        x, y = x + CANVAS[0], y + CANVAS[1]
    xdotool("mousemove", str(x), str(y))
    time.sleep(0.15)
    xdotool("click", "1")


def canvas_pixel(shot, point):
    return shot.at(CANVAS[0] + point[0], CANVAS[1] + point[1])


def picture(book, name):
    return Picture.load(os.path.join(book.dir, "PICTURE", name))


def wait_for_screen(condition, bound):
    """The first screenshot that meets the condition and the seconds it took, or None and the
    bound (only there to catch a hang)."""
    start = time.monotonic()
    while time.monotonic() - start < bound:
        shot = screenshot()
        if condition(shot):
            return shot, time.monotonic() - start
        time.sleep(0.1)
    return None, bound


def our_pdfs():
    names = os.listdir(pdf_dir) if os.path.isdir(pdf_dir) else []
    return {n for n in names if n.endswith(".pdf") and "Colouring_Book" in n}


INK = re.compile(rb"[\x00-\xe5]")  # a channel darker than paper


def inked_box(pic):
    """(left, top, right, bottom), right and bottom exclusive, of everything but white."""
    left, top, right, bottom = pic.w, pic.h, 0, 0
    stride = pic.w * 3
    for y in range(pic.h):
        row = pic.rgb[y * stride:(y + 1) * stride]
        first = INK.search(row)
        if first:
            last = len(row) - 1 - INK.search(row[::-1]).start()
            left, right = min(left, first.start() // 3), max(right, last // 3 + 1)
            top, bottom = min(top, y), y + 1
    return left, top, right, bottom


def near(pixel, want, tolerance=48):
    return all(abs(p - q) <= tolerance for p, q in zip(pixel, want))


def check_printed(pdf, canvas, work):
    """The PDF against the canvas of the key press: one page, landscape as it is held, the
    picture with its proportions at the top left of the printable area, the fills on it."""
    subprocess.run(["pdftoppm", "-r", "100", "-png", pdf, os.path.join(work, "page")],
                   check=True, capture_output=True)
    pages = sorted(n for n in os.listdir(work) if n.startswith("page"))
    c.check(len(pages) == 1, "the PDF holds one page (%d)" % len(pages))
    page = Picture.load(os.path.join(work, pages[0]))
    if page.w < page.h:  # CUPS-PDF writes the landscape page turned a quarter anticlockwise
        out = subprocess.run(["/usr/bin/convert", os.path.join(work, pages[0]), "-rotate", "90",
                              "-depth", "8", "ppm:-"], check=True, capture_output=True).stdout
        page = Picture(*read_ppm(out))
    cl, ct, cr, cb = inked_box(canvas)
    pl, pt, pr, pb = inked_box(page)
    sx, sy = (pr - pl) / (cr - cl), (pb - pt) / (cb - ct)
    left, top = pl - cl * sx, pt - ct * sy
    width, height = CANVAS_SIZE[0] * sx, CANVAS_SIZE[1] * sy
    margin = page.w / 50
    print("page %dx%d; picture at (%.1f, %.1f), %.1f x %.1f" % (page.w, page.h, left, top,
                                                                width, height))
    c.check(page.w > page.h, "the page is landscape as it is held")
    c.check(abs(width / height / 1.25 - 1) < 0.01,
            "the picture keeps its 5:4 proportion (%.4f)" % (width / height))
    c.check(abs(left) <= margin and abs(top) <= margin,
            "the picture sits at the top left of the printable area")
    c.check(page.w - (left + width) <= margin or page.h - (top + height) <= margin,
            "the picture fills the printable area's width or height")

    def at(point):
        return page.at(int(left + (point[0] + 0.5) * sx), int(top + (point[1] + 0.5) * sy))

    c.check(near(at(SHIRT), RED) and near(at(SHORTS), GREEN) and near(at(SHOE), WHITE),
            "the red shirt, green shorts and white shoe are on paper (%s %s %s)"
            % (at(SHIRT), at(SHORTS), at(SHOE)))


def canvas_region(shot):
    left, top = CANVAS
    w, h = CANVAS_SIZE
    return Picture(w, h, b"".join(shot.rgb[((top + y) * shot.w + left) * 3:
                                           ((top + y) * shot.w + left + w) * 3]
                                  for y in range(h)))


x = XServer()
os.environ["DISPLAY"] = x.display  # xdotool and the screenshots
wine_prefix = tempfile.mkdtemp(prefix="colouring-wine-")
work = tempfile.mkdtemp(prefix="colouring-windows-e2e-")
env = {"DISPLAY": x.display, "WINEPREFIX": wine_prefix, "WINEDEBUG": "-all",
       # Wine has no sound card here; SDL's disk driver keeps the effects' device open.
       "SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": os.path.join(work, "audio.raw")}
book = None
try:
    started = time.monotonic()
    made = subprocess.run([WINE, "wineboot", "-i"], env=dict(os.environ, **env),
                          capture_output=True, timeout=180)
    print("the Wine prefix took %.1f s" % (time.monotonic() - started))
    c.check(made.returncode == 0, "Wine makes its prefix")

    book = WineBook(book_dir, env)
    book.start()
    intro = wait_for(lambda: book.intro_pids(), 10, 0.2)
    c.check(bool(intro), "the intro program runs (after %.1f s)"
            % (time.monotonic() - book.started))
    c.check(book.window() is None, "the book's window is hidden during the intro")

    def main_screen(shot):
        return shot.region_difference(picture(book, "01.GIF"), *CANVAS) < 4

    shot, took = wait_for_screen(main_screen, 40)
    print("the main screen showed %.1f s after the start" % (time.monotonic() - book.started))
    c.check(shot is not None, "the main screen shows")
    time.sleep(0.5)
    shot = screenshot(os.path.join(shots, "windows-startup.png"))
    for name, left, top, w, h in SHIPPED:
        diff = shot.region_difference(picture(book, name), left, top, w, h)
        c.check(diff < 4, "%s shows at (%d, %d) (mean difference %.2f)" % (name, left, top, diff))
    win = book.window()
    c.check(win is not None, "the book has a visible window")

    click(*SHIRT)
    shot, took = wait_for_screen(lambda s: canvas_pixel(s, SHIRT) == RED, 5)
    c.check(shot is not None, "a click fills the shirt in red (after %.2f s)" % took)
    click(*GREEN_PAINT, on_canvas=False)
    time.sleep(1.2)
    click(*SHORTS)
    shot, took = wait_for_screen(lambda s: canvas_pixel(s, SHORTS) == GREEN, 5)
    c.check(shot is not None and canvas_pixel(shot, SHIRT) == RED,
            "after the green paint a click fills the shorts in green, the shirt stays red")

    def coloured_page(shot):
        more = shot.region_difference(picture(book, "MOREIMAGES1.JPG"), 832, 241)
        return canvas_pixel(shot, SHIRT) == RED and canvas_pixel(shot, SHORTS) == GREEN and \
            more < 4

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

    for keys in ("alt+F4", "alt+Tab", "super", "Menu", "super+d", "alt+Escape"):
        xdotool("key", keys)
        time.sleep(0.5)
        wrong = in_front()
        c.check(not wrong, "%s leaves the book running, in front and full screen %s"
                % (keys, "(" + wrong + ")" if wrong else ""))

    def notice_shown(s):
        return s.region_difference(picture(book, "PRINTING.JPG"), 312, 259, 400, 250) < 4

    xdotool("key", "alt+ctrl+p")
    shot, took = wait_for_screen(notice_shown, 2.5)
    c.check(shot is None, "Ctrl+P with Alt held does not print")

    if print_system:
        before = our_pdfs()
        at_key_press = canvas_region(screenshot())
        pressed = time.monotonic()
        xdotool("key", "ctrl+p")
        shot, took = wait_for_screen(notice_shown, 5)
        c.check(shot is not None, "Ctrl+P shows the notice (after %.2f s)" % took)
        shot, took = wait_for_screen(lambda s: not notice_shown(s), 10)
        c.check(shot is not None, "the notice goes")
        pdf = wait_for(lambda: sorted(our_pdfs() - before), 30, 0.2)
        print("the PDF came %.2f s after the key press" % (time.monotonic() - pressed))
        c.check(bool(pdf), "a PDF of the picture comes out of the CUPS-PDF queue")
        if pdf:
            time.sleep(0.5)  # CUPS-PDF may still be writing it
            check_printed(os.path.join(pdf_dir, pdf[0]), at_key_press, work)
            os.remove(os.path.join(pdf_dir, pdf[0]))
        c.check(book.proc.poll() is None, "the book runs on after printing")
    else:
        print("no test print system (scripts/cups-service; CUPS_SERVER, CB_CUPS_PDF_DIR): "
              "printing skipped")

    xdotool("key", "ctrl+x")
    time.sleep(1.0)
    screenshot(os.path.join(shots, "windows-exit-dialog.png"))
    pressed = time.monotonic()
    click(*YES, on_canvas=False)
    code = exit_status(book.proc, 15)
    print("the program ended %.2f s after Yes" % (time.monotonic() - pressed))
    c.check(code == 0, "Ctrl+X and Yes end the program with status 0 (%s)" % code)
finally:
    if book:
        book.cleanup()
    subprocess.run([WINESERVER, "-k"], env=dict(os.environ, **env), capture_output=True,
                   timeout=30)
    x.stop()
    shutil.rmtree(wine_prefix, ignore_errors=True)
    shutil.rmtree(work, ignore_errors=True)
c.finish()
