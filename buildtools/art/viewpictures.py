# Draws the tiles of the tool flyouts (the View button's popup): a 16-colour BMP of 4 rows
# and 9 columns of 26 x 26 cells, each with a one-pixel border (244 x 109 pixels). The
# eight items (Zoom In, Zoom Out, Previous View, Actual Size, Used Area, Full Page, Full
# Screen, Refresh) as they look enabled, then the same eight greyed, sit in the cells of
# the flyout's tile table; the key colour (128, 0, 128) is transparent.
#
#   python3 viewpictures.py OUT.bmp
import math, os, sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from bmp16 import write_bmp16  # noqa: E402

BLACK, NAVY, KEY, TEAL, SILVER, GREY, WHITE = 0, 4, 5, 6, 7, 8, 15
S = 26

def line(px, x0, y0, x1, y1, c):
    n = max(abs(x1 - x0), abs(y1 - y0), 1)
    for i in range(n + 1):
        x = round(x0 + (x1 - x0) * i / n)
        y = round(y0 + (y1 - y0) * i / n)
        if 0 <= x < S and 0 <= y < S:
            px[y][x] = c

def box(px, x0, y0, x1, y1, c):
    line(px, x0, y0, x1, y0, c); line(px, x1, y0, x1, y1, c)
    line(px, x1, y1, x0, y1, c); line(px, x0, y1, x0, y0, c)

def fill(px, x0, y0, x1, y1, c):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            px[y][x] = c

def ring(px, cx, cy, r, c, a0=0.0, a1=2 * math.pi):
    steps = 64
    pts = [(cx + r * math.cos(a0 + (a1 - a0) * i / steps), cy + r * math.sin(a0 + (a1 - a0) * i / steps))
           for i in range(steps + 1)]
    for (xa, ya), (xb, yb) in zip(pts, pts[1:]):
        line(px, round(xa), round(ya), round(xb), round(yb), c)

def magnifier(px, c, plus):
    ring(px, 10, 10, 6, c)
    ring(px, 10, 10, 5, c)
    for d in range(3):
        line(px, 14 + d, 15, 20 + d, 21, c)
    line(px, 7, 10, 13, 10, c)
    if plus:
        line(px, 10, 7, 10, 13, c)

def previous(px, c):
    line(px, 5, 13, 20, 13, c); line(px, 5, 12, 20, 12, c)
    for d in range(6):
        line(px, 5 + d, 12 - d, 5 + d, 13 + d, c)

def actual(px, c):
    # "1:1"
    for x in (6, 17):
        line(px, x, 7, x, 18, c); line(px, x + 1, 7, x + 1, 18, c)
        line(px, x - 2, 9, x, 7, c)
    fill(px, 12, 9, 13, 10, c); fill(px, 12, 15, 13, 16, c)

def used(px, c):
    for x in range(4, 22, 2):
        px[4][x] = px[21][x] = c
    for y in range(4, 22, 2):
        px[y][4] = px[y][21] = c
    fill(px, 8, 8, 17, 17, c)

def page(px, c):
    box(px, 6, 3, 19, 22, c)
    line(px, 15, 3, 19, 7, c)
    for y in (9, 12, 15, 18):
        line(px, 9, y, 16, y, c)

def screen(px, c):
    box(px, 3, 5, 22, 18, c); box(px, 4, 6, 21, 17, c)
    line(px, 10, 21, 15, 21, c); line(px, 12, 18, 12, 21, c); line(px, 13, 18, 13, 21, c)

def refresh(px, c):
    ring(px, 12, 13, 7, c, 0.3, 2 * math.pi - 0.5)
    ring(px, 12, 13, 6, c, 0.3, 2 * math.pi - 0.5)
    fill(px, 17, 5, 20, 8, c)

DRAW = [lambda p, c: magnifier(p, c, True), lambda p, c: magnifier(p, c, False), previous, actual,
        used, page, screen, refresh]

def picture(k, greyed):
    px = [[KEY] * S for _ in range(S)]
    if greyed:
        shadow = [[None] * S for _ in range(S)]
        DRAW[k](shadow, WHITE)
        for y in range(S - 1):
            for x in range(S - 1):
                if shadow[y][x] is not None:
                    px[y + 1][x + 1] = WHITE
        DRAW[k](px, GREY)
    else:
        DRAW[k](px, NAVY if k in (0, 1) else BLACK)
    return px

# The (row, column) of tile i: the enabled pictures, then the greyed ones.
TILES = [(1, 4), (1, 0), (1, 5), (0, 8), (1, 7), (1, 6), (1, 8), (1, 1),
         (2, 2), (3, 0), (2, 3), (2, 4), (2, 5), (2, 6), (2, 7), (2, 8)]

def main(path):
    rows, columns = 4, 9
    width, height = (S + 1) * columns + 1, (S + 1) * rows + 1
    img = [[GREY] * width for _ in range(height)]
    for r in range(rows):
        for c in range(columns):
            for y in range(S):
                for x in range(S):
                    img[r * (S + 1) + 1 + y][c * (S + 1) + 1 + x] = KEY
    for i, (r, c) in enumerate(TILES):
        p = picture(i % 8, i >= 8)
        for y in range(S):
            img[r * (S + 1) + 1 + y][c * (S + 1) + 1:c * (S + 1) + 1 + S] = p[y]
    write_bmp16(path, img)

main(sys.argv[1])
