"""The gallery with the real program: "More pictures" shows the 25 white thumbnails at their
grid places and Back; the thumbnail under the pointer lights up; a click puts its page on the
canvas and brings the main screen back; the more-images card lights up and rests."""

import os
import sys

from book_e2e import BACKGROUND, Book, Checks, click, move, need_display, on_canvas, screenshot

need_display()
c = Checks()
shots = os.environ.get("CB_SHOTS", "/tmp")
book = Book(sys.argv[1])
shows = book.shows
LEFTS = [54, 198, 341, 485, 629]


try:
    book.start()
    c.check(book.wait_for_main_screen() is not None, "the program shows its main screen")

    move(912, 320)  # over "More pictures"
    ok, diff = shows(screenshot(), "MOREIMAGES2.JPG", 832, 241)
    c.check(ok, "More pictures lights up under the pointer (%.2f)" % diff)
    move(*BACKGROUND)
    ok, diff = shows(screenshot(), "MOREIMAGES1.JPG", 832, 241)
    c.check(ok, "and rests over the background (%.2f)" % diff)

    click(912, 320)
    move(1010, 740)  # off every thumbnail
    shot = screenshot(os.path.join(shots, "gallery.png"))
    worst = 0
    for n in range(1, 26):
        row, col = (n - 1) // 5, (n - 1) % 5
        nn = 18 * row + 2 * col + 1
        ok, diff = shows(shot, "GALERIJA1BELE_%02d.JPG" % nn, LEFTS[col], 48 + 137 * row)
        worst = max(worst, diff)
        if not ok:
            c.check(False, "thumbnail %d shows its white picture (%.2f)" % (n, diff))
    c.check(worst < 4, "all 25 thumbnails show their white pictures at their places (worst %.2f)"
            % worst)
    ok, diff = shows(shot, "BACK1.JPG", 30, 0)
    c.check(ok, "Back shows at (30, 0) (%.2f)" % diff)

    move(198 + 60, 185 + 60)  # thumbnail 7
    ok, diff = shows(screenshot(os.path.join(shots, "gallery-hover.png")),
                     "GALERIJA1ZUTE_21.JPG", 198, 185)
    c.check(ok, "thumbnail 7 lights up yellow under the pointer (%.2f)" % diff)

    click(198 + 60, 322 + 60)  # thumbnail 12
    move(*BACKGROUND)
    shot = screenshot(os.path.join(shots, "page-12.png"))
    ok, diff = shows(shot, "12.GIF", *on_canvas(0, 0))
    c.check(ok, "the canvas shows page 12 (%.2f)" % diff)
    ok, diff = shows(shot, "MOREIMAGES1.JPG", 832, 241)
    c.check(ok, "the main screen is back (%.2f)" % diff)
    c.check(book.proc.poll() is None, "the program is still running")
finally:
    book.cleanup()
c.finish()
