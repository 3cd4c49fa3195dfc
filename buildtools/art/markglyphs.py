# Draws the mark glyph strips and the mark cursors of the views.
#
# A strip is a monochrome BMP of 6 x 4 cells of one cell unit (6, 10 or 14
# pixels); a glyph is drawn in the cell that the glyph table names, over
# (unit x size - 1) pixels, as set bits: the marks are copied inverted, so a
# set bit flips the screen and a clear one leaves it.
#
#   python3 markglyphs.py OUTDIR
import math, struct, sys

# glyph: (column, row, size) as in the glyph table of graphics/marklist.cpp.
TABLE = {1: (0, 1, 1), 2: (1, 1, 1), 3: (3, 2, 1), 4: (0, 0, 1), 5: (1, 0, 1),
         6: (2, 0, 2), 7: (0, 2, 1), 8: (0, 3, 1), 9: (1, 3, 1), 10: (1, 2, 1),
         11: (2, 3, 1), 12: (2, 2, 1), 13: (4, 0, 1), 14: (4, 1, 1), 15: (4, 2, 1),
         16: (5, 0, 1), 17: (5, 1, 1), 18: (5, 2, 1)}


def glyph(code, n):
    # n x n pixels, True where the glyph inverts.
    px = [[False] * n for _ in range(n)]
    c = (n - 1) / 2.0
    r = (n - 1) / 2.0
    t = max(1, n // 6)  # stroke width

    def put(x, y):
        if 0 <= x < n and 0 <= y < n:
            px[y][x] = True

    def line(x0, y0, x1, y1):
        steps = int(max(abs(x1 - x0), abs(y1 - y0))) * 2 + 1
        for i in range(steps + 1):
            x = x0 + (x1 - x0) * i / steps
            y = y0 + (y1 - y0) * i / steps
            for dx in range(t):
                for dy in range(t):
                    put(int(round(x)) + dx - t // 2, int(round(y)) + dy - t // 2)

    for y in range(n):
        for x in range(n):
            dx, dy = x - c, y - c
            d = math.hypot(dx, dy)
            edge = x < t or y < t or x >= n - t or y >= n - t
            if code == 1:    # end point: hollow square
                px[y][x] = edge
            elif code == 2:  # handle: filled square
                px[y][x] = True
            elif code == 3:  # a generic point: a small filled square
                px[y][x] = abs(dx) <= r * 0.5 and abs(dy) <= r * 0.5
            elif code == 4:  # anchor: filled disc
                px[y][x] = d <= r + 0.3
            elif code == 5:  # control point: hollow diamond
                s = abs(dx) + abs(dy)
                px[y][x] = r - t - 0.2 < s <= r + 0.3
            elif code == 6:  # centre of rotation: a ring with a cross
                px[y][x] = (r - t - 0.5 < d <= r + 0.3) or (abs(dx) < t * 0.75 and d <= r) \
                    or (abs(dy) < t * 0.75 and d <= r)
            elif code == 13:  # a diagonal cross
                px[y][x] = abs(abs(dx) - abs(dy)) < t * 0.9
            elif code == 14:  # an upright cross
                px[y][x] = abs(dx) < t * 0.75 or abs(dy) < t * 0.75
            elif code == 15:  # a triangle pointing up
                px[y][x] = abs(dx) <= (y + 1) / 2.0
            # The alignment point of a text laid along a path, by the text's
            # justification: its flat side on the point, pointing the way the
            # text runs from it.
            elif code == 16:  # left: a triangle pointing right
                px[y][x] = dx >= -0.3 and abs(dx) + abs(dy) <= r + 0.3
            elif code == 17:  # centre: a hollow circle round the point
                px[y][x] = r - t - 0.2 < d <= r + 0.3
            elif code == 18:  # right: a triangle pointing left
                px[y][x] = dx <= 0.3 and abs(dx) + abs(dy) <= r + 0.3
    if code in (7, 8, 9, 10):
        # A quarter arc round the far corner with an arrow head at each end: the
        # corner of the rotation handle it stands at is the one it curves around.
        corner = {7: (n - 1, n - 1), 8: (0, n - 1), 9: (0, 0), 10: (n - 1, 0)}[code]
        rad = n - 1 - t
        sx = -1 if corner[0] else 1
        sy = -1 if corner[1] else 1
        for i in range(4 * n + 1):
            a = math.pi / 2 * i / (4 * n)
            put(int(round(corner[0] + sx * rad * math.cos(a))), int(round(corner[1] + sy * rad * math.sin(a))))
        h = max(1, n // 4)
        ex, ey = corner[0] + sx * rad, corner[1]
        line(ex - h, ey + sy * h, ex, ey)
        line(ex + h, ey + sy * h, ex, ey)
        fx, fy = corner[0], corner[1] + sy * rad
        line(fx + sx * h, fy - h, fx, fy)
        line(fx + sx * h, fy + h, fx, fy)
    if code in (11, 12):
        # Skew: a double arrow along the edge the handle sits on.
        h = max(1, n // 4)
        m = int(c)
        if code == 11:
            line(0, m, n - 1, m)
            line(0, m, h, m - h)
            line(0, m, h, m + h)
            line(n - 1, m, n - 1 - h, m - h)
            line(n - 1, m, n - 1 - h, m + h)
        else:
            line(m, 0, m, n - 1)
            line(m, 0, m - h, h)
            line(m, 0, m + h, h)
            line(m, n - 1, m - h, n - 1 - h)
            line(m, n - 1, m + h, n - 1 - h)
    return px


def mono_bmp(path, img):
    h = len(img)
    w = len(img[0])
    stride = ((w + 31) // 32) * 4
    bits = bytearray()
    for row in reversed(img):
        line = bytearray(stride)
        for x in range(w):
            if row[x]:
                line[x // 8] |= 0x80 >> (x % 8)
        bits += line
    pal = struct.pack('<BBBBBBBB', 0, 0, 0, 0, 255, 255, 255, 0)
    info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 1, 0, len(bits), 2835, 2835, 2, 2)
    off = 14 + len(info) + len(pal)
    head = struct.pack('<2sIHHI', b'BM', off + len(bits), 0, 0, off)
    open(path, 'wb').write(head + info + pal + bits)


def strip(path, unit):
    img = [[False] * (6 * unit) for _ in range(4 * unit)]
    for code, (col, row, size) in TABLE.items():
        n = unit * size - 1
        g = glyph(code, n)
        for y in range(n):
            for x in range(n):
                img[row * unit + y][col * unit + x] = g[y][x]
    mono_bmp(path, img)


def cursor(path, shape, hot):
    # A 32 x 32 cursor: black ink outlined in white over a transparent ground.
    ink = [[False] * 32 for _ in range(32)]
    for (x0, y0, x1, y1) in shape:
        steps = max(abs(x1 - x0), abs(y1 - y0)) + 1
        for i in range(steps + 1):
            x = round(x0 + (x1 - x0) * i / steps)
            y = round(y0 + (y1 - y0) * i / steps)
            if 0 <= x < 32 and 0 <= y < 32:
                ink[y][x] = True
    halo = [[any(0 <= x + dx < 32 and 0 <= y + dy < 32 and ink[y + dy][x + dx]
                 for dx in (-1, 0, 1) for dy in (-1, 0, 1)) for x in range(32)] for y in range(32)]
    # AND mask 0 where the cursor paints; XOR bits 1 for white, 0 for black.
    xor = bytearray()
    andm = bytearray()
    for y in reversed(range(32)):
        xrow = bytearray(4)
        arow = bytearray(4)
        for x in range(32):
            if not halo[y][x]:
                arow[x // 8] |= 0x80 >> (x % 8)
            elif not ink[y][x]:
                xrow[x // 8] |= 0x80 >> (x % 8)
        xor += xrow
        andm += arow
    pal = struct.pack('<BBBBBBBB', 0, 0, 0, 0, 255, 255, 255, 0)
    info = struct.pack('<IiiHHIIiiII', 40, 32, 64, 1, 1, 0, len(xor) + len(andm), 0, 0, 2, 2)
    body = info + pal + bytes(xor) + bytes(andm)
    head = struct.pack('<HHH', 0, 2, 1)
    entry = struct.pack('<BBBBHHII', 32, 32, 0, 0, hot[0], hot[1], len(body), 6 + 16)
    open(path, 'wb').write(head + entry + body)


def arrow(x, y):
    return [(x, y, x, y + 12), (x, y, x + 8, y + 8), (x, y + 12, x + 3, y + 9), (x + 3, y + 9, x + 8, y + 8)]


def arc(cx, cy, r, a0, a1):
    out = []
    steps = 12
    for i in range(steps):
        p = a0 + (a1 - a0) * i / steps
        q = a0 + (a1 - a0) * (i + 1) / steps
        out.append((round(cx + r * math.cos(p)), round(cy + r * math.sin(p)),
                    round(cx + r * math.cos(q)), round(cy + r * math.sin(q))))
    return out


def double_arrow(x0, y0, x1, y1):
    dx, dy = (1 if x1 > x0 else 0), (1 if y1 > y0 else 0)
    h = 3
    if dy == 0:
        return [(x0, y0, x1, y1), (x0, y0, x0 + h, y0 - h), (x0, y0, x0 + h, y0 + h),
                (x1, y1, x1 - h, y1 - h), (x1, y1, x1 - h, y1 + h)]
    return [(x0, y0, x1, y1), (x0, y0, x0 - h, y0 + h), (x0, y0, x0 + h, y0 + h),
            (x1, y1, x1 - h, y1 - h), (x1, y1, x1 + h, y1 - h)]


CURSORS = {
    # the control point: an arrow with a small hollow diamond
    'markctrl.cur': (arrow(0, 0) + [(12, 12, 15, 9), (15, 9, 18, 12), (18, 12, 15, 15), (15, 15, 12, 12)], (0, 0)),
    # an anchor: an arrow with a small filled square
    'markanchor.cur': (arrow(0, 0) + [(11, 11 + i, 16, 11 + i) for i in range(6)], (0, 0)),
    # the centre of rotation: a ring with a cross
    'markcentre.cur': (arc(15, 15, 5, 0, 2 * math.pi) + [(15, 7, 15, 23), (7, 15, 23, 15)], (15, 15)),
    # rotation: a three-quarter arc with an arrow head
    'markrotate.cur': (arc(15, 15, 8, 0, 1.5 * math.pi) + [(15, 7, 19, 4), (15, 7, 19, 10)], (15, 15)),
    # the two skews
    'markskewh.cur': (double_arrow(5, 12, 25, 12) + double_arrow(5, 18, 25, 18), (15, 15)),
    'markskewv.cur': (double_arrow(12, 5, 12, 25) + double_arrow(18, 5, 18, 25), (15, 15)),
    # the guides: a line with a double arrow across it
    'markguideh.cur': ([(4, 15, 26, 15)] + double_arrow(15, 6, 15, 24), (15, 15)),
    'markguidev.cur': ([(15, 4, 15, 26)] + double_arrow(6, 15, 24, 15), (15, 15)),
    # moving the selection: four arrows from the centre
    'markmove.cur': (double_arrow(5, 15, 25, 15) + double_arrow(15, 5, 15, 25), (15, 15)),
}

if __name__ == '__main__':
    out = sys.argv[1]
    strip(out + '/markglyphs6.bmp', 6)
    strip(out + '/markglyphs10.bmp', 10)
    strip(out + '/markglyphs14.bmp', 14)
    for name, (shape, hot) in CURSORS.items():
        cursor(out + '/' + name, shape, hot)
