#!/usr/bin/env python3
"""Draws the pictures of a running show: the show window's icon (3000), the next-slide cue
(icon 3009), the show pointers (cursors 1500-1507, the shapes of the pointer previews) and the
hotspot hand (cursor 1508), the control panel's button strip (bitmap 50: a 40 x 28 cell per
button and look) and its speakers (bitmap 51); and the Transition Effects dialog's preview
(bitmap 151: two slides of 150 x 100, one above the other). Run from the source root."""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from bmp16 import write_bmp16  # noqa: E402
from pointericons import shape  # noqa: E402

OUT = 'ui/showmedia/resources/art'
BLACK, MAROON, GREEN, NAVY, GREY, SILVER, LIME, WHITE = 0, 1, 2, 4, 8, 7, 10, 15


def ico16(pixels, mask):
    """A 32 x 32 16-colour icon from rows of colour indices and rows of transparency."""
    xor, andm = bytearray(), bytearray()
    for y in range(31, -1, -1):
        for x in range(0, 32, 2):
            xor.append(pixels[y][x] << 4 | pixels[y][x + 1])
        for x in range(0, 32, 8):
            b = 0
            for j in range(8):
                b = b << 1 | (1 if mask[y][x + j] else 0)
            andm.append(b)
    from bmp16 import PALETTE
    hdr = struct.pack('<IiiHHIIiiII', 40, 32, 64, 1, 4, 0, len(xor) + len(andm), 0, 0, 16, 0)
    pal = b''.join(struct.pack('BBBB', b, g, r, 0) for r, g, b in PALETTE)
    img = hdr + pal + bytes(xor) + bytes(andm)
    return struct.pack('<HHH', 0, 1, 1) + struct.pack('<BBBBHHII', 32, 32, 16, 0, 1, 4, len(img), 22) + img


def cur(ink, hot):
    """A 32 x 32 monochrome cursor: white inside, black edge, transparent elsewhere."""
    xor, andm = bytearray(), bytearray()
    for y in range(31, -1, -1):
        xrow, arow = bytearray(4), bytearray(4)
        for x in range(32):
            on = ink(x, y)
            edge = on and not all(ink(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
            if not on:
                arow[x // 8] |= 0x80 >> (x % 8)
            elif not edge:
                xrow[x // 8] |= 0x80 >> (x % 8)
        xor += xrow
        andm += arow
    pal = struct.pack('<BBBBBBBB', 0, 0, 0, 0, 255, 255, 255, 0)
    info = struct.pack('<IiiHHIIiiII', 40, 32, 64, 1, 1, 0, len(xor) + len(andm), 0, 0, 2, 2)
    body = info + pal + bytes(xor) + bytes(andm)
    return struct.pack('<HHH', 0, 2, 1) + struct.pack('<BBBBHHII', 32, 32, 0, 0, hot[0], hot[1], len(body), 22) + body


def inside(f):
    return lambda x, y: 0 <= x < 32 and 0 <= y < 32 and f(x, y)


def hand(x, y):
    # A pointing finger over a fist.
    if 12 <= x <= 16 and 2 <= y <= 16:
        return True
    if 8 <= x <= 24 and 14 <= y <= 28:
        return not (x == 24 and y == 14)
    return False


def write(name, data):
    with open(os.path.join(OUT, name), 'wb') as f:
        f.write(data)


def show_icon():
    px = [[NAVY] * 32 for _ in range(32)]
    for y in range(32):
        for x in range(32):
            if 3 <= x <= 28 and 5 <= y <= 22:
                px[y][x] = WHITE if (4 <= x <= 27 and 6 <= y <= 21) else BLACK
            elif 14 <= x <= 17 and 22 < y <= 27:
                px[y][x] = GREY
            elif 8 <= x <= 23 and 27 < y <= 29:
                px[y][x] = GREY
    for y in range(8, 20):
        for x in range(6, 26):
            if x - 6 < (y - 8) * 1.5 and x < 22:
                px[y][x] = GREEN
    return ico16(px, [[False] * 32 for _ in range(32)])


def cue_icon():
    # A small green arrow in the bottom-right 12 x 11 corner, the rest transparent.
    px = [[BLACK] * 32 for _ in range(32)]
    mask = [[True] * 32 for _ in range(32)]
    for y in range(22, 31):
        for x in range(21, 31):
            dy = abs(y - 26)
            if x - 21 <= 9 - dy * 2 and x >= 21:
                px[y][x] = LIME if (x - 21 < 8 - dy * 2 and dy < 4) else BLACK
                mask[y][x] = False
    return ico16(px, mask)


def glyph(k, x, y):
    """The picture of button k in a 40 x 28 cell."""
    cx, cy = x - 20, y - 14
    def tri(right, x0):
        d = (x - x0) if right else (x0 - x)
        return 0 <= d <= 8 and abs(cy) <= 8 - d
    if k == 0:   # first
        return (-9 <= cx <= -7 and abs(cy) <= 8) or tri(False, 22)
    if k == 1:   # previous
        return tri(False, 24)
    if k == 2:   # next
        return tri(True, 16)
    if k == 3:   # last
        return (7 <= cx <= 9 and abs(cy) <= 8) or tri(True, 18)
    if k == 4:   # end
        return abs(cx) <= 7 and abs(cy) <= 7
    if k == 5:   # go
        return (abs(cy) <= 2 and -9 <= cx <= 2) or tri(True, 22)
    if k == 6:   # pause
        return abs(cy) <= 8 and (-7 <= cx <= -3 or 3 <= cx <= 7)
    # stop the music: a note crossed out
    note = (1 <= cx <= 2 and -8 <= cy <= 5) or ((cx + 1) ** 2 + (cy - 6) ** 2 <= 9) or (2 <= cx <= 6 and -8 <= cy <= -6)
    cross = abs(abs(cx) - abs(cy)) <= 1 and abs(cx) <= 9
    return note or cross


def panel_strip():
    W, H, LOOKS = 40, 28, 5
    img = [[SILVER] * (W * LOOKS) for _ in range(H * 8)]
    for k in range(8):
        for look in range(LOOKS):
            down = look in (1, 2)
            for y in range(H):
                for x in range(W):
                    X, Y = look * W + x, k * H + y
                    edge_tl = x == 0 or y == 0
                    edge_br = x == W - 1 or y == H - 1
                    inner_br = x == W - 2 or y == H - 2
                    if edge_br:
                        c = BLACK
                    elif edge_tl:
                        c = GREY if down else WHITE
                    elif inner_br and not down:
                        c = GREY
                    else:
                        c = SILVER
                    sx, sy = (x - 1, y - 1) if down else (x, y)
                    if 2 <= x < W - 2 and 2 <= y < H - 2 and glyph(k, sx, sy):
                        c = GREY if look == 3 else (NAVY if look != 2 else MAROON)
                    img[Y][X] = c
    write_bmp16(os.path.join(OUT, 'panel.bmp'), img)


def speaker_strip():
    img = [[SILVER] * 26 for _ in range(50)]
    def speaker(y0, scale, waves):
        for y in range(25):
            for x in range(26):
                cy = y - 12
                body = 1 <= x <= 3 * scale and abs(cy) <= 2 * scale
                cone = 3 * scale < x <= 6 * scale and abs(cy) <= 2 * scale + (x - 3 * scale)
                arc = False
                for r in waves:
                    d = ((x - 6 * scale) ** 2 + cy ** 2) ** 0.5
                    if abs(d - r) < 0.8 and x > 6 * scale + 1:
                        arc = True
                if body or cone or arc:
                    img[y0 + y][x] = BLACK
    speaker(0, 1, [])
    speaker(25, 1, [9, 13, 17])
    for y in range(25):
        for x in range(11, 26):
            img[y][x] = SILVER
    write_bmp16(os.path.join(OUT, 'speaker.bmp'), img)


def preview_slides():
    """Two small slides the preview turns into each other: a title slide (navy, a white title
    bar, three bullet lines) and a chart slide (teal, yellow bars on a white base line)."""
    W, H = 150, 100
    img = [[BLACK] * W for _ in range(2 * H)]
    for y in range(H):
        for x in range(W):
            c = NAVY
            if 12 <= y <= 26 and 14 <= x <= 136:
                c = WHITE
            for k in range(3):
                top = 40 + k * 18
                if top <= y <= top + 5:
                    if 18 <= x <= 23:
                        c = 11  # yellow bullets
                    elif 30 <= x <= 30 + 90 - k * 18:
                        c = SILVER
            img[y][x] = c
    for y in range(H):
        for x in range(W):
            c = 6  # teal
            if y == 84 and 12 <= x <= 138:
                c = WHITE
            for k, height in enumerate((30, 52, 40, 66)):
                left = 22 + k * 28
                if left <= x <= left + 16 and 84 - height <= y < 84:
                    c = 11
            img[H + y][x] = c
    write_bmp16(os.path.join(OUT, 'preview.bmp'), img)


if __name__ == '__main__':
    os.makedirs(OUT, exist_ok=True)
    write('show.ico', show_icon())
    write('cue.ico', cue_icon())
    hots = [(4, 4), (15, 15), (15, 15), (15, 15), (15, 15), (15, 5), (15, 15), (15, 15)]
    for k in range(8):
        write(f'pointer{k + 1}.cur', cur(inside(lambda x, y, k=k: shape(k, x, y)), hots[k]))
    write('hotspot.cur', cur(inside(hand), (14, 2)))
    panel_strip()
    speaker_strip()
    preview_slides()
