# Draws the button bitmap of the text ribbon's Path Fit panel: a 16-colour BMP of 20 x 16
# cells, 21 columns by 17 rows, of which the Above and Below buttons show these cells:
#   row 15, columns 11 and 14: an open path, the text above and below it, running forward;
#   row 15, columns 17 and 20: the same running backward;
#   row 16, columns 0 and 4:  a closed path, the text outside and inside it, forward;
#   row 16, columns 8 and 12: the same backward.
# The other cells stay empty.
#
#   python3 pathfitbuttons.py OUT.bmp
import math, os, sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from bmp16 import write_bmp16  # noqa: E402

BLACK, NAVY, SILVER = 0, 4, 7
W, H, COLUMNS, ROWS = 20, 16, 21, 17


def put(px, x, y, c):
    if 0 <= x < W and 0 <= y < H:
        px[y][x] = c


def letters(px, points, c):
    # Small upright blocks standing for characters, one at each point.
    for (x, y) in points:
        for dy in (-1, 0, 1):
            for dx in (0, 1):
                put(px, x + dx, y + dy, c)


def arrow(px, x, y, forward, c):
    # A little arrow head showing which way the text runs.
    for i in range(3):
        for dy in range(-i, i + 1):
            put(px, x + (2 - i if forward else i), y + dy, c)


def open_path(px, above, forward):
    # A shallow arch across the cell.
    pts = [(x, round(11 - 5 * math.sin(math.pi * (x - 2) / 15))) for x in range(2, 18)]
    for (x, y) in pts:
        put(px, x, y, BLACK)
    offset = -3 if above else 3
    letters(px, [(x, y + offset) for (x, y) in (pts[3], pts[7], pts[11])], NAVY)
    arrow(px, 16 if forward else 1, 14 if above else 3, forward, BLACK)


def closed_path(px, outside, forward):
    cx, cy, r = 9, 8, 5
    for i in range(48):
        a = 2 * math.pi * i / 48
        put(px, round(cx + r * math.cos(a)), round(cy + r * math.sin(a)), BLACK)
    rr = r + 3 if outside else r - 3
    marks = [(round(cx + rr * math.cos(a)), round(cy + rr * math.sin(a)))
             for a in (-math.pi * 0.75, -math.pi / 2, -math.pi * 0.25)]
    letters(px, marks, NAVY)
    arrow(px, 16 if forward else 15, 13, forward, BLACK)


CELLS = {
    (11, 15): lambda p: open_path(p, True, True),
    (14, 15): lambda p: open_path(p, False, True),
    (17, 15): lambda p: open_path(p, True, False),
    (20, 15): lambda p: open_path(p, False, False),
    (0, 16): lambda p: closed_path(p, True, True),
    (4, 16): lambda p: closed_path(p, False, True),
    (8, 16): lambda p: closed_path(p, True, False),
    (12, 16): lambda p: closed_path(p, False, False),
}


def main(path):
    img = [[SILVER] * (W * COLUMNS) for _ in range(H * ROWS)]
    for (column, row), draw in CELLS.items():
        px = [[SILVER] * W for _ in range(H)]
        draw(px)
        for y in range(H):
            img[row * H + y][column * W:(column + 1) * W] = px[y]
    write_bmp16(path, img)


main(sys.argv[1])
