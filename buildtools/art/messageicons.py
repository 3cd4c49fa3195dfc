# Draws the four icons of the message dialog, 32 x 32 in 16 colours: the stop sign (a red
# disc with a white bar), the question (a blue disc with "?"), the exclamation (a yellow
# triangle with "!") and the information (a blue disc with "i").
#
#   python3 messageicons.py OUTDIR
import math, os, struct, sys

# The 16 colours of the standard VGA palette, as (r, g, b).
PALETTE = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
           (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
           (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]
BLACK, RED, YELLOW, BLUE, WHITE = 0, 9, 11, 12, 15


def disc(colour):
    img = [[None] * 32 for _ in range(32)]
    for y in range(32):
        for x in range(32):
            d = math.hypot(x - 15.5, y - 15.5)
            if d <= 14.5:
                img[y][x] = BLACK if d > 13.5 else colour
    return img


def triangle(colour):
    img = [[None] * 32 for _ in range(32)]
    for y in range(3, 30):
        half = (y - 3) * 14.5 / 27
        for x in range(32):
            if abs(x - 15.5) <= half:
                edge = abs(x - 15.5) > half - 1.2 or y >= 29
                img[y][x] = BLACK if edge else colour
    return img


def put(img, rows, x0, y0, colour):
    for dy, row in enumerate(rows):
        for dx, c in enumerate(row):
            if c == '#':
                img[y0 + dy][x0 + dx] = colour


QUESTION = [' #### ', '##  ##', '    ##', '   ## ', '  ##  ', '  ##  ', '      ', '  ##  ', '  ##  ']
BANG = ['##', '##', '##', '##', '##', '##', '  ', '##', '##']
INFO = ['##', '##', '  ', '##', '##', '##', '##', '##', '##']


def big(rows):
    # Each cell two pixels wide and high.
    out = []
    for row in rows:
        line = ''.join(c * 2 for c in row)
        out += [line, line]
    return out


def write(path, img):
    xor = bytearray()
    andm = bytearray()
    for y in reversed(range(32)):
        row = bytearray(16)
        arow = bytearray(4)
        for x in range(32):
            c = img[y][x]
            if c is None:
                arow[x // 8] |= 0x80 >> (x % 8)
                c = 0
            row[x // 2] |= c << (4 if x % 2 == 0 else 0)
        xor += row
        andm += arow
    pal = b''.join(struct.pack('<BBBB', b, g, r, 0) for (r, g, b) in PALETTE)
    info = struct.pack('<IiiHHIIiiII', 40, 32, 64, 1, 4, 0, len(xor) + len(andm), 0, 0, 16, 16)
    body = info + pal + bytes(xor) + bytes(andm)
    head = struct.pack('<HHH', 0, 1, 1)
    entry = struct.pack('<BBBBHHII', 32, 32, 16, 0, 1, 4, len(body), 6 + 16)
    open(path, 'wb').write(head + entry + body)


def main(out):
    stop = disc(RED)
    for y in range(13, 19):
        for x in range(7, 25):
            stop[y][x] = WHITE
    write(os.path.join(out, 'msgstop.ico'), stop)
    question = disc(BLUE)
    put(question, big(QUESTION), 10, 7, WHITE)
    write(os.path.join(out, 'msgquestion.ico'), question)
    bang = triangle(YELLOW)
    put(bang, big(BANG), 14, 10, BLACK)
    write(os.path.join(out, 'msgexclamation.ico'), bang)
    info = disc(BLUE)
    put(info, big(INFO), 14, 7, WHITE)
    write(os.path.join(out, 'msginformation.ico'), info)


if __name__ == '__main__':
    main(sys.argv[1])
