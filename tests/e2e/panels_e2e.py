"""The exit dialog and the information panel with the real program under a window manager:
Ctrl+X lays the dialog over the main screen and No takes it away; Ctrl+R and a link minimise
the window and hand the parents' page to the desktop's real xdg-open, which a recording
handler stands in for a browser; Ctrl+X then Yes ends the program with status 0."""

import html.parser
import os
import sys
import urllib.parse

from book_e2e import (BACKGROUND, NO, Book, Checks, X, click, keyboard_grabbed, leave_by_yes,
                      move, need_display, on_canvas, press_keys, restore, screenshot, wait_for,
                      window_state, xdotool)

need_display()
c = Checks()
shots = os.environ.get("CB_SHOTS", "/tmp")

book_dir = sys.argv[1]
book = Book(book_dir)
opened = book.record_links()
shows = book.shows


class Links(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.links = []

    def handle_starttag(self, tag, attrs):
        for name, value in attrs:
            if name in ("href", "src") and value:
                self.links.append(value)


# The shipped parents' pages exist, and every local link in them resolves.
parents = os.path.join(book_dir, "PARENTS")
for page in ("index.html", "maker.html"):
    path = os.path.join(parents, page)
    c.check(os.path.isfile(path), "the parents' page %s is shipped" % page)
    if not os.path.isfile(path):
        continue
    parser = Links()
    with open(path, encoding="utf-8") as f:
        parser.feed(f.read())
    broken = []
    for link in parser.links:
        target = urllib.parse.urlparse(link)
        if target.scheme in ("http", "https", "mailto"):
            broken.append(link + " (leaves the machine)")
            continue
        if not target.path:
            continue  # a place on the same page
        if not os.path.exists(os.path.join(parents, urllib.parse.unquote(target.path))):
            broken.append(link)
    c.check(not broken and parser.links, "every local link of %s resolves (%d links) %s"
            % (page, len(parser.links), broken))

try:
    book.start()
    book.wait_for_main_screen()
    win = book.window()

    move(*BACKGROUND)
    answer = press_keys(lambda: X.key("ctrl+x"))
    shot = screenshot(os.path.join(shots, "exit-dialog.png"))
    ok1, d1 = shows(shot, "CTRLX.JPG", 312, 259, 400, 140)  # above the two buttons
    ok2, d2 = shows(shot, "YES1.JPG", 368, 409)
    ok3, d3 = shows(shot, "NO1.JPG", 568, 409)
    c.check(ok1 and ok2 and ok3, "Ctrl+X shows the dialog with Yes and No (%.2f %.2f %.2f; "
            "on screen within %.2f s of the key)" % (d1, d2, d3, answer.took or -1))
    paper_gone = shot.region_difference(book.picture("PAPIR1.JPG"), 936, 412) > 10
    c.check(paper_gone, "the paper button is gone while the dialog is open")

    click(*NO)
    shot = move(*BACKGROUND)
    ok, diff = shows(shot, "01.GIF", *on_canvas(0, 0))
    c.check(ok, "No takes the dialog away (%.2f)" % diff)
    ok, diff = shows(shot, "PAPIR1.JPG", 936, 412)
    c.check(ok, "and the paper button is back (%.2f)" % diff)

    press_keys(lambda: X.key("ctrl+r"))
    screenshot(os.path.join(shots, "info-panel.png"))
    # The link to the product's page; the window goes away as the browser gets the page.
    click(346 + 165, 395 + 31, answered=lambda: window_state(win) == "Iconic")
    c.check(window_state(win) == "Iconic", "the link minimises the window (%s)" % window_state(win))
    c.check(wait_for(lambda: not keyboard_grabbed(), 3),
            "minimised, the book leaves the keyboard to the browser")
    wait_for(lambda: os.path.exists(opened), 3)  # xdg-open runs on by itself
    address = open(opened).read().splitlines() if os.path.exists(opened) else []
    # xdg-open hands a local page on as its file name; a browser gets the address itself.
    page = os.path.join(book.dir, "PARENTS", "index.html")
    c.check(address in ([page], ["file://" + urllib.parse.quote(page)]),
            "xdg-open handed on the parents' page: %s" % address)

    held = restore(win)
    c.check(wait_for(lambda: window_state(win) == "Normal" and
                     "Geometry: 1024x768" in xdotool("getwindowgeometry", win), 3),
            "restored, the window is full screen again")
    c.check(held and keyboard_grabbed(), "restored, the book holds the keyboard again")
    click(632 + 36, 269 + 13)  # close the panel

    code, took = leave_by_yes(book.proc)
    c.check(code == 0, "Yes ends the program with status 0 (%s, after %s s)"
            % (code, "%.2f" % took if took is not None else "?"))
finally:
    book.cleanup()
c.finish()
