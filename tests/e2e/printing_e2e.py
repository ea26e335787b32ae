"""Printing with the real program and a real print system (the scheduler that scripts/test
starts, with a CUPS-PDF queue as its default): Ctrl+P shows the notice, the child can go on
colouring during it, and the PDF that comes out holds the canvas of the key press, landscape,
fitted and at the top left. The snapshot file is that canvas pixel for pixel. With no print
system to reach, the notice comes and goes and the program answers input throughout."""

import os
import shutil
import sys
import tempfile
import time

from book_e2e import (CANVAS_SIZE, GREEN, RED, SKIP, WHITE, X, Book, Checks, Picture,
                      canvas_pixel, canvas_region, check_placement, click, closed_port,
                      load_held_landscape, near, need_display, on_canvas, our_pdfs, press_keys,
                      render_new_pdf, screenshot, shows, wait_for_screen)

need_display()
pdf_dir = os.environ.get("CB_CUPS_PDF_DIR")
if not pdf_dir or not os.environ.get("CUPS_SERVER"):
    print("no test scheduler (CB_CUPS_PDF_DIR, CUPS_SERVER; scripts/cups-service): skipped")
    sys.exit(SKIP)

book_dir = sys.argv[1]
shots = os.environ.get("CB_SHOTS", "/tmp")
c = Checks()
# Areas of page 1, in canvas pixels; the second shoe lies outside the notice.
SHIRT, SHOE, OTHER_SHOE = (270, 380), (285, 535), (390, 533)
notice_picture = Picture.load(os.path.join(book_dir, "PICTURE", "PRINTING.JPG"))


def notice_shown(shot):
    return shows(shot, notice_picture, 312, 259, 400, 250)[0]


def check_page(page, canvas):
    """The printed page against the canvas of the key press."""
    at = check_placement(c, page, canvas)
    c.check(near(at(*SHIRT), RED), "the shirt is red on paper %s" % (at(*SHIRT),))
    c.check(near(at(*SHOE), GREEN), "the shoe is green on paper %s" % (at(*SHOE),))
    c.check(near(at(*OTHER_SHOE), WHITE),
            "the fill made during the notice is not on paper %s" % (at(*OTHER_SHOE),))


pages = tempfile.mkdtemp(prefix="colouring-print-e2e-")
book = Book(book_dir)
try:
    book.start()
    c.check(book.wait_for_main_screen() is not None, "the program shows its main screen")
    click(*on_canvas(*SHIRT))
    click(93 + 42, 675 + 42)  # the green paint
    click(*on_canvas(*SHOE))
    shot = screenshot(os.path.join(shots, "printing-before.png"))
    c.check(canvas_pixel(shot, *SHIRT) == RED and canvas_pixel(shot, *SHOE) == GREEN,
            "the shirt is red and the shoe green before the key press")
    at_key_press = canvas_region(shot)

    before = our_pdfs(pdf_dir)
    answer = press_keys(lambda: X.key("ctrl+p"), answered=lambda: notice_shown(screenshot()),
                        bound=2.5)
    pressed = time.monotonic() - (answer.took or 2.5)
    c.check(answer.took is not None, "the notice shows (after %.2f s)" % (answer.took or 2.5))
    click(*on_canvas(*OTHER_SHOE))
    shot, took = wait_for_screen(lambda s: canvas_pixel(s, *OTHER_SHOE) == GREEN, 2.5)
    c.check(shot is not None and notice_shown(shot),
            "a fill during the notice shows while the notice is up")
    shot, took = wait_for_screen(lambda s: not notice_shown(s), 8)
    print("the notice went %.2f s after the key press" % (time.monotonic() - pressed))
    c.check(shot is not None, "the notice goes")
    if shot:
        screenshot(os.path.join(shots, "printing-after.png"))
        c.check(canvas_pixel(shot, *OTHER_SHOE) == GREEN and canvas_pixel(shot, *SHIRT) == RED,
                "the fill made during the notice stays on screen")

    snapshot = Picture.load(os.path.join(book.dir, "MY_PICTURE", "01.GIF"))
    c.check((snapshot.w, snapshot.h) == CANVAS_SIZE and snapshot.rgb == at_key_press.rgb,
            "MY_PICTURE/01.GIF is the canvas of the key press, pixel for pixel")

    pdf = render_new_pdf(pdf_dir, before, pages)
    print("the PDF was complete %.2f s after the key press" % (time.monotonic() - pressed))
    c.check(pdf is not None, "a PDF of the picture comes out of the queue")
    if pdf:
        rendered = sorted(os.listdir(pages))
        c.check(len(rendered) == 1, "one page (%d)" % len(rendered))
        page = load_held_landscape(os.path.join(pages, rendered[0]))
        check_page(page, at_key_press)
        os.remove(pdf)
    c.check(book.stop() == 0, "the program ends cleanly after printing")
finally:
    book.cleanup()

# No print system at that address: the connection is refused at once.
book = Book(book_dir, env={"CUPS_SERVER": "127.0.0.1:%d" % closed_port()})
try:
    book.start()
    c.check(book.wait_for_main_screen() is not None, "the second program shows its main screen")
    before = our_pdfs(pdf_dir)
    answer = press_keys(lambda: X.key("ctrl+p"), answered=lambda: notice_shown(screenshot()),
                        bound=2.5)
    c.check(answer.took is not None, "without a print system the notice shows too")
    click(*on_canvas(*SHIRT))
    shot, took = wait_for_screen(lambda s: canvas_pixel(s, *SHIRT) == RED, 2.5)
    c.check(shot is not None and notice_shown(shot),
            "a fill during the notice shows while the notice is up (after %.2f s)" % took)
    shot, took = wait_for_screen(lambda s: not notice_shown(s), 8)
    c.check(shot is not None, "the notice goes")
    click(*on_canvas(*SHOE))
    shot, took = wait_for_screen(lambda s: canvas_pixel(s, *SHOE) == RED, 2.5)
    c.check(shot is not None, "after the notice a click still fills (after %.2f s)" % took)
    screenshot(os.path.join(shots, "printing-no-scheduler.png"))
    c.check(book.proc.poll() is None and not our_pdfs(pdf_dir) - before,
            "the program runs on and nothing was printed")
finally:
    book.cleanup()
    shutil.rmtree(pages, ignore_errors=True)
c.finish()
