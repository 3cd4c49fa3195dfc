#!/usr/bin/env python3
"""Draws the glyphs of the file dialogs' directory and drive lists (bitmap 32767): 80 x 32,
five cells of 16 x 16 in each of two rows. Row 0: an open folder (a directory above the
current one), an open folder with its page showing (the current directory), a closed folder
(a subdirectory). Row 1: a diskette drive, a hard disk, a network drive, a CD-ROM drive and a
RAM drive. Fuchsia is the see-through colour. Run from the source root."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from bmp16 import write_bmp16  # noqa: E402

OUT = 'dialogs/resources/pathglyphs.bmp'
BLACK, MAROON, GREEN, OLIVE, NAVY, PURPLE, TEAL, SILVER = range(8)
GREY, RED, LIME, YELLOW, BLUE, FUCHSIA, AQUA, WHITE = range(8, 16)
KEY = FUCHSIA


def cell():
    return [[KEY] * 16 for _ in range(16)]


def rect(img, x0, y0, x1, y1, c):
    for y in range(max(0, y0), min(16, y1)):
        for x in range(max(0, x0), min(16, x1)):
            img[y][x] = c


def frame(img, x0, y0, x1, y1, c):
    rect(img, x0, y0, x1, y0 + 1, c)
    rect(img, x0, y1 - 1, x1, y1, c)
    rect(img, x0, y0, x0 + 1, y1, c)
    rect(img, x1 - 1, y0, x1, y1, c)


def closed_folder():
    img = cell()
    rect(img, 1, 3, 7, 5, OLIVE)      # the tab
    frame(img, 1, 3, 7, 6, BLACK)
    rect(img, 1, 5, 15, 14, YELLOW)
    frame(img, 1, 5, 15, 14, BLACK)
    rect(img, 2, 6, 14, 7, WHITE)     # the light on the upper edge
    return img


def open_folder(page):
    img = cell()
    rect(img, 1, 3, 7, 5, OLIVE)
    frame(img, 1, 3, 7, 6, BLACK)
    rect(img, 1, 5, 13, 14, OLIVE)    # the back of the folder
    frame(img, 1, 5, 13, 14, BLACK)
    if page:                          # a sheet standing in the folder
        rect(img, 4, 2, 11, 10, WHITE)
        frame(img, 4, 2, 11, 10, BLACK)
        for y in (4, 6, 8):
            rect(img, 6, y, 10, y + 1, GREY)
    # The front, tilted open: each row one pixel further right going up.
    for y in range(8, 14):
        shift = (13 - y) // 2
        rect(img, 1 + shift, y, 14 + shift, y + 1, YELLOW)
        img[y][1 + shift] = BLACK
        img[y][min(15, 13 + shift)] = BLACK
    rect(img, 3, 8, 16, 9, BLACK)
    rect(img, 1, 13, 14, 14, BLACK)
    return img


def drive_body(img, top, bottom):
    rect(img, 1, top, 15, bottom, SILVER)
    frame(img, 1, top, 15, bottom, BLACK)
    rect(img, 2, bottom - 2, 14, bottom - 1, GREY)


def diskette():
    img = cell()
    drive_body(img, 6, 13)
    rect(img, 4, 8, 12, 9, BLACK)     # the slot
    rect(img, 11, 10, 13, 11, LIME)   # the light
    return img


def hard_disk():
    img = cell()
    drive_body(img, 6, 13)
    rect(img, 3, 9, 6, 10, GREEN)
    rect(img, 11, 9, 13, 10, LIME)
    return img


def network():
    img = cell()
    drive_body(img, 2, 9)
    rect(img, 11, 5, 13, 6, LIME)
    rect(img, 7, 9, 9, 12, BLACK)     # the cable down to the wire
    rect(img, 1, 12, 15, 14, BLACK)
    rect(img, 2, 12, 14, 13, GREY)
    return img


def cd_rom():
    img = cell()
    drive_body(img, 9, 15)
    for y in range(16):               # a disc standing out of the drive
        for x in range(16):
            d = (x - 8) ** 2 + (y - 6) ** 2
            if d <= 30 and y < 10:
                img[y][x] = BLACK if d > 22 else (WHITE if d > 2 else GREY)
    rect(img, 11, 12, 13, 13, LIME)
    return img


def ram_drive():
    img = cell()
    rect(img, 1, 5, 15, 11, GREEN)    # a memory module with its chips and pins
    frame(img, 1, 5, 15, 11, BLACK)
    for x in (3, 7, 11):
        rect(img, x, 6, x + 3, 9, BLACK)
    for x in range(2, 14, 2):
        rect(img, x, 11, x + 1, 13, OLIVE)
    return img


def main():
    row0 = [open_folder(False), open_folder(True), closed_folder(), cell(), cell()]
    row1 = [diskette(), hard_disk(), network(), cd_rom(), ram_drive()]
    rows = [sum((c[y] for c in row0), []) for y in range(16)] + \
        [sum((c[y] for c in row1), []) for y in range(16)]
    write_bmp16(OUT, rows)


if __name__ == '__main__':
    main()
