"""The eraser and the paper with the real program: the child sees the sweep move across the
canvas (white and coloured rows at once), then page 1 comes back clean; the paper leaves a
white sheet."""

import os
import sys
import time

from book_e2e import BACKGROUND, RED, WHITE, Book, Checks, canvas_pixel, click, move, \
    need_display, on_canvas, screenshot, wait_for

need_display()
c = Checks()
shots = os.environ.get("CB_SHOTS", "/tmp")
book = Book(sys.argv[1])


def red_rows(shot):
    """The canvas rows whose shirt pixel is red, at the column of the shirt."""
    return [y for y in range(360, 470) if canvas_pixel(shot, 270, y) == RED]


try:
    book.start()
    book.wait_for_main_screen()
    click(*on_canvas(270, 380))  # the shirt turns red
    before = screenshot()
    shirt = red_rows(before)
    c.check(len(shirt) > 20, "the shirt is red before the wipe (%d rows)" % len(shirt))

    click(825 + 56, 412 + 30)  # the eraser: the first wipe is every other row, then rows down
    partway = 0
    started = time.monotonic()
    shots_taken = 0
    while time.monotonic() - started < 1.8:
        shot = screenshot()
        shots_taken += 1
        rows = red_rows(shot)
        if 0 < len(rows) < len(shirt):
            partway += 1
            if partway == 1:
                screenshot(os.path.join(shots, "wipe-partway.png"))
    c.check(partway > 0, "screenshots during the wipe show it part way (%d of %d)"
            % (partway, shots_taken))

    def clean(shot):
        return book.shows(shot, "01.GIF", *on_canvas(0, 0), tolerance=1)

    wait_for(lambda: clean(screenshot())[0], 3)  # the wipe's end
    ok, diff = clean(screenshot(os.path.join(shots, "wipe-done.png")))
    c.check(ok, "then page 1 is back clean (%.2f)" % diff)

    def white(shot):
        return all(canvas_pixel(shot, x, y) == WHITE
                   for x in range(0, 750, 25) for y in range(0, 600, 25))

    click(936 + 31, 412 + 30)  # the paper
    wait_for(lambda: white(screenshot()), 5)
    move(*BACKGROUND)
    c.check(white(screenshot(os.path.join(shots, "paper.png"))),
            "the paper leaves a white canvas")
    c.check(book.proc.poll() is None, "the program is still running")
finally:
    book.cleanup()
c.finish()
