# Draws the pictures of the about box's information pages, 32 x 32 icons in 16 colours, one
# for each page id: the program (100, a pen drawing a curve), drawing (106, a square and a
# circle), text (120, a letter A), files (109, a folder), printing (111, a printer) and help
# (115, a blue disc with "?").
#
#   python3 infoicons.py OUTDIR
import math, os, sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from messageicons import QUESTION, big, disc, put, write  # noqa: E402

BLACK, SILVER, GREY, RED, YELLOW, BLUE, WHITE = 0, 7, 8, 9, 11, 12, 15


def blank():
    return [[None] * 32 for _ in range(32)]


def rect(img, x0, y0, x1, y1, fill, edge=BLACK):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            border = x in (x0, x1) or y in (y0, y1)
            img[y][x] = edge if border else fill


def dot(img, x, y, c, r=1.0):
    for yy in range(32):
        for xx in range(32):
            if math.hypot(xx - x, yy - y) <= r:
                img[yy][xx] = c


def program():
    img = blank()
    rect(img, 3, 3, 26, 28, WHITE)
    for i in range(60):
        t = i / 59
        dot(img, 6 + 16 * t, 22 - 12 * math.sin(t * math.pi), BLUE, 1.0)
    # The pen, its nib at the curve's end.
    for d in range(10):
        dot(img, 22 + d * 0.7, 10 - d * 0.7, RED, 1.6)
    dot(img, 22, 10, BLACK, 1.0)
    return img


def drawing():
    img = blank()
    rect(img, 3, 3, 19, 19, BLUE)
    for y in range(32):
        for x in range(32):
            d = math.hypot(x - 19.5, y - 19.5)
            if d <= 10.5:
                img[y][x] = BLACK if d > 9.5 else RED
    return img


def text():
    img = blank()
    for y in range(4, 29):
        half = (y - 4) * 10 / 24
        for x in range(32):
            dx = abs(x - 15.5)
            if half - 3.2 <= dx <= half:
                img[y][x] = BLACK
    for x in range(9, 23):
        for y in (19, 20):
            img[y][x] = BLACK
    return img


def files():
    img = blank()
    rect(img, 3, 7, 13, 10, YELLOW)
    rect(img, 3, 10, 28, 26, YELLOW)
    return img


def printing():
    img = blank()
    rect(img, 9, 3, 22, 12, WHITE)
    rect(img, 3, 12, 28, 23, SILVER)
    rect(img, 8, 20, 23, 29, WHITE)
    for y in (23, 26):
        for x in range(11, 21):
            img[y][x] = GREY
    img[15][24] = img[15][25] = RED
    return img


def help_page():
    img = disc(BLUE)
    put(img, big(QUESTION), 10, 7, WHITE)
    return img


def main(out):
    for ident, draw in ((100, program), (106, drawing), (120, text), (109, files),
                        (111, printing), (115, help_page)):
        write(os.path.join(out, 'infopage%d.ico' % ident), draw())


if __name__ == '__main__':
    main(sys.argv[1])
