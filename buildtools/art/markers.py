# Draws the tab list's marker strips: 16-colour BMPs, eight cells in the
# first row (plain, selected, labelled, labelled and selected; then the same
# flipped), the rest in the key colour of the top-left pixel.
import struct, sys

PALETTE = [(0,0,0),(128,0,0),(0,128,0),(128,128,0),(0,0,128),(128,0,128),(0,128,128),(192,192,192),
           (128,128,128),(255,0,0),(0,255,0),(255,255,0),(0,0,255),(255,0,255),(0,255,255),(255,255,255)]
BLACK, NAVY, GREY, SILVER, KEY, WHITE, TEAL = 0, 4, 8, 7, 13, 15, 6

def marker(w, h, vertical, flipped, labelled, selected):
    # A pentagon whose point touches the scale line: up for a horizontal
    # scale (down when flipped), left for a vertical one (right when flipped).
    px = [[KEY] * w for _ in range(h)]
    face = NAVY if selected else (TEAL if labelled else SILVER)
    along, across = (h, w) if vertical else (w, h)
    point = along // 2 + 1
    for a in range(along):
        for c in range(across):
            d = abs(a - (along - 1) / 2)
            inside = c >= d * point / (along / 2) * 0.9 if c < point else True
            if not inside:
                continue
            edge = (a in (0, along - 1)) or c == across - 1 or not (c - 1 >= d * point / (along / 2) * 0.9 if c - 1 < point else True)
            colour = BLACK if edge else face
            if not edge and not selected and (a == 1 or c == across - 2):
                colour = WHITE if a == 1 else GREY
            x, y = (c, a) if vertical else (a, c)
            if flipped:
                if vertical: x = w - 1 - x
                else: y = h - 1 - y
            px[y][x] = colour
    return px

def strip(path, cw, ch, vertical, width, height):
    img = [[KEY] * width for _ in range(height)]
    cells = [(f, l, s) for f in (False, True) for l in (False, True) for s in (False, True)]
    for i, (f, l, s) in enumerate(cells):
        m = marker(cw, ch, vertical, f, l, s)
        for y in range(ch):
            for x in range(cw):
                img[y][i * cw + x] = m[y][x]
    img[0][0] = KEY
    stride = ((width * 4 + 31) // 32) * 4
    bits = bytearray()
    for row in reversed(img):
        line = bytearray(stride)
        for x in range(width):
            if x % 2 == 0: line[x // 2] |= row[x] << 4
            else: line[x // 2] |= row[x]
        bits += line
    pal = b''.join(struct.pack('<BBBB', b, g, r, 0) for (r, g, b) in PALETTE)
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 4, 0, len(bits), 2835, 2835, 16, 16)
    off = 14 + len(info) + len(pal)
    head = struct.pack('<2sIHHI', b'BM', off + len(bits), 0, 0, off)
    open(path, 'wb').write(head + info + pal + bits)

out = sys.argv[1]
strip(out + '/markers20.bmp', 16, 9, True, 150, 50)
strip(out + '/markers30.bmp', 9, 16, False, 150, 50)
strip(out + '/markers40.bmp', 18, 11, True, 150, 50)
strip(out + '/markers50.bmp', 11, 18, False, 150, 50)
strip(out + '/markers60.bmp', 20, 13, True, 175, 50)
strip(out + '/markers70.bmp', 13, 20, False, 175, 50)
