#!/usr/bin/env python3
"""Draws the media icons of the catalog window: the large icons 10001-10009 (58 x 58, one per
kind: drawing, bitmap, sound, MIDI, metafile, CD audio, video disk, video, animation) and the
strip 10010 of the same kinds at 16 x 16. Run from the source root."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from bmp16 import write_bmp16  # noqa: E402

OUT = 'ui/catalog/resources/art'
BLACK, MAROON, GREEN, OLIVE, NAVY, PURPLE, TEAL, SILVER = range(8)
GREY, RED, LIME, YELLOW, BLUE, FUCHSIA, AQUA, WHITE = range(8, 16)


def canvas(n, colour=SILVER):
    return [[colour] * n for _ in range(n)]


def rect(img, x0, y0, x1, y1, c):
    x0, y0, x1, y1 = (int(round(v)) for v in (x0, y0, x1, y1))
    for y in range(max(0, y0), min(len(img), y1)):
        for x in range(max(0, x0), min(len(img), x1)):
            img[y][x] = c


def frame(img, x0, y0, x1, y1, c):
    x0, y0, x1, y1 = (int(round(v)) for v in (x0, y0, x1, y1))
    rect(img, x0, y0, x1, y0 + 1, c)
    rect(img, x0, y1 - 1, x1, y1, c)
    rect(img, x0, y0, x0 + 1, y1, c)
    rect(img, x1 - 1, y0, x1, y1, c)


def disc(img, cx, cy, r, c):
    for y in range(len(img)):
        for x in range(len(img)):
            if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                img[y][x] = c


def page(img, s):
    """A white sheet with a black edge, the common ground of the icons."""
    rect(img, 4 * s, 2 * s, 14 * s, 16 * s, WHITE)
    frame(img, 4 * s, 2 * s, 14 * s, 16 * s, BLACK)


def icon(kind, n):
    s = n / 18.0
    img = canvas(n)
    p = lambda v: int(round(v * s))
    if kind == 0:  # drawing: a triangle and a circle on a sheet
        page(img, s)
        disc(img, p(7), p(7), p(2), RED)
        for y in range(p(9), p(14)):
            half = (y - p(9)) // 2
            rect(img, p(11) - half, y, p(11) + half + 1, y + 1, BLUE)
    elif kind == 1:  # bitmap: a checker of pixels
        page(img, s)
        for j in range(4):
            for i in range(4):
                c = (GREEN, YELLOW, TEAL, RED)[(i + j) % 4]
                rect(img, p(5 + 2 * i), p(4 + 2 * j), p(7 + 2 * i), p(6 + 2 * j), c)
    elif kind in (2, 3):  # sound and MIDI: a note, MIDI on keys
        if kind == 3:
            rect(img, p(2), p(11), p(16), p(16), WHITE)
            frame(img, p(2), p(11), p(16), p(16), BLACK)
            for i in range(1, 7):
                rect(img, p(2 + 2 * i), p(11), p(2 + 2 * i) + 1, p(16), BLACK)
        disc(img, p(6), p(9), p(2), NAVY)
        rect(img, p(8) - 1, p(2), p(8) + 1, p(9), NAVY)
        rect(img, p(8), p(2), p(12), p(3) + 1, NAVY)
    elif kind == 4:  # metafile: overlapping shapes
        page(img, s)
        rect(img, p(5), p(4), p(10), p(9), GREEN)
        disc(img, p(10), p(11), p(3), PURPLE)
    elif kind in (5, 6):  # CD audio and video disk: a disc
        disc(img, p(9), p(9), p(7), GREY if kind == 5 else OLIVE)
        disc(img, p(9), p(9), p(5), SILVER if kind == 5 else YELLOW)
        disc(img, p(9), p(9), p(1), BLACK)
    else:  # video and animation: a film strip
        rect(img, p(2), p(4), p(16), p(14), BLACK)
        for i in range(5):
            rect(img, p(3 + 3 * i), p(5), p(4 + 3 * i), p(6), WHITE)
            rect(img, p(3 + 3 * i), p(12), p(4 + 3 * i), p(13), WHITE)
        colours = (AQUA, AQUA, AQUA) if kind == 7 else (RED, YELLOW, LIME)
        for i, c in enumerate(colours):
            rect(img, p(3 + 4.5 * i), p(7), p(6.5 + 4.5 * i), p(11), c)
    return img


def main():
    os.makedirs(OUT, exist_ok=True)
    for kind in range(9):
        write_bmp16(os.path.join(OUT, 'media%d.bmp' % kind), icon(kind, 58))
    small = [icon(k, 16) for k in range(9)]
    strip = [sum((small[k][y] for k in range(9)), []) for y in range(16)]
    write_bmp16(os.path.join(OUT, 'mediastrip.bmp'), strip)


if __name__ == '__main__':
    main()
