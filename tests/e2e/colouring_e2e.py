"""Colouring with the real program: a click fills an area of page 1 in red, the green button
changes the paint, the pencil draws a 3-pixel line, and the fill sound reaches the audio
device with effects on and not with them off (SDL's disk audio driver records it)."""

import os
import sys
import time

from book_e2e import (GREEN, RED, WHITE, Book, Checks, canvas_pixel, click, drag, need_display,
                      on_canvas, screenshot, wait_for)

need_display()
c = Checks()
shots = os.environ.get("CB_SHOTS", "/tmp")
audio_file = os.path.join(os.environ.get("TMPDIR", "/tmp"), "colouring-e2e-%d.raw" % os.getpid())
book = Book(sys.argv[1], env={"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": audio_file})


def audio_since(offset, seconds):
    """Waits, then says whether any sample written after offset is not silence."""
    time.sleep(seconds)
    with open(audio_file, "rb") as f:
        f.seek(offset)
        data = f.read()
    return len(data) > 0 and any(data)


def audio_offset():
    return os.path.getsize(audio_file) if os.path.exists(audio_file) else 0


try:
    book.start()
    c.check(book.wait_for_main_screen() is not None, "the program shows its main screen")

    start = audio_offset()
    click(*on_canvas(270, 380))  # the boy's shirt
    heard = audio_since(start, 0.8)
    shot = screenshot(os.path.join(shots, "colouring-red.png"))
    c.check(canvas_pixel(shot, 270, 380) == RED, "the shirt is red after a click")
    c.check(canvas_pixel(shot, 400, 300) == RED, "all of the shirt, across the star")
    c.check(canvas_pixel(shot, 290, 430) == WHITE, "the shorts are still white")
    c.check(heard, "the fill sound reached the audio device")

    click(93 + 42, 675 + 42)  # the green paint
    click(*on_canvas(290, 430))  # the shorts
    shot = screenshot(os.path.join(shots, "colouring-green.png"))
    c.check(canvas_pixel(shot, 290, 430) == GREEN, "the shorts are green (52, 204, 103)")
    c.check(canvas_pixel(shot, 270, 380) == RED, "the shirt stays red")

    # The shorts' fill sound has ended before the effects go off.
    c.check(wait_for(lambda: not audio_since(audio_offset(), 0.3), 5),
            "the device falls silent after the fill sound")
    click(835 + 39, 485 + 39)  # effects off
    start = audio_offset()
    click(*on_canvas(285, 535))  # a shoe
    c.check(not audio_since(start, 1.0), "with effects off the fill is silent")
    shot = screenshot()
    c.check(canvas_pixel(shot, 285, 535) == GREEN and canvas_pixel(shot, 10, 10) == WHITE,
            "the shoe is green and the paper around the boy still white")

    click(804 + 31, 571 + 40)  # the pencil
    # A drag: pressed on the page, moved along a line, released.
    drag([on_canvas(600, 100), on_canvas(680, 100)])
    shot = screenshot(os.path.join(shots, "colouring-pencil.png"))
    column = [canvas_pixel(shot, 640, y) for y in range(96, 105)]
    c.check(column[3:6] == [GREEN] * 3 and column[2] != GREEN and column[6] != GREEN,
            "the pencil left a green line 3 pixels wide (%s)" % column)
    c.check(canvas_pixel(shot, 680, 100) == GREEN and canvas_pixel(shot, 600, 100) == GREEN,
            "the line runs from the press to the release")
finally:
    book.cleanup()
    if os.path.exists(audio_file):
        os.remove(audio_file)
c.finish()
