# Draws the flag pictures of the Layers dialog's list: a 16-colour BMP 66 x 16 whose white
# stands for the item's background (the pictures are put on it with AND). From the left:
#   0-13:  the layer is shown (an open eye);
#   14-27: the layer is hidden (the eye closed, struck through);
#   28-41: the layer is locked (a padlock);
#   42-65: the layer is left out of printing (a printer, struck through).
#
#   python3 layerflags.py OUT.bmp
import os, sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from bmp16 import write_bmp16  # noqa: E402

BLACK, MAROON, NAVY, GREY, RED, WHITE = 0, 1, 4, 8, 9, 15
W, H = 66, 16


def main(path):
    img = [[WHITE] * W for _ in range(H)]

    def put(x, y, c):
        if 0 <= x < W and 0 <= y < H:
            img[y][x] = c

    def eye(x0, open_):
        # The lids: two arcs meeting at the corners.
        for x in range(1, 13):
            d = abs(x - 6.5)
            top = round(8 - (4 - d * d / 10))
            bottom = round(8 + (4 - d * d / 10))
            put(x0 + x, top, BLACK)
            if open_:
                put(x0 + x, bottom, BLACK)
        if open_:
            for y in range(6, 11):
                for x in range(5, 9):
                    put(x0 + x, y, NAVY)
        else:
            for i in range(12):
                put(x0 + 1 + i, 13 - i, RED)

    def padlock(x0):
        for y in range(3, 8):
            put(x0 + 4, y, BLACK)
            put(x0 + 9, y, BLACK)
        for x in range(5, 9):
            put(x0 + x, 2, BLACK)
        for y in range(8, 14):
            for x in range(3, 11):
                put(x0 + x, y, MAROON if 3 < x < 10 and 8 < y < 13 else BLACK)
        put(x0 + 6, 10, WHITE)
        put(x0 + 6, 11, WHITE)

    def printer(x0):
        for x in range(6, 18):
            put(x0 + x, 2, BLACK)
        for y in range(2, 6):
            put(x0 + 6, y, BLACK)
            put(x0 + 17, y, BLACK)
        for y in range(6, 12):
            for x in range(3, 21):
                edge = y in (6, 11) or x in (3, 20)
                put(x0 + x, y, BLACK if edge else GREY)
        for x in range(6, 18):
            put(x0 + x, 13, BLACK)
        for i in range(22):
            put(x0 + 1 + i, 14 - round(i * 13 / 21), RED)

    eye(0, True)
    eye(14, False)
    padlock(28)
    printer(42)
    write_bmp16(path, img)


main(sys.argv[1])
