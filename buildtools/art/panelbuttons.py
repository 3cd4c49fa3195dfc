# Draws the strip of the main window's pane buttons: a 16-colour BMP of
# 52 x 24 frames, a row per button (the toolbox's nine, then the tool pane's
# seven, then the View button and the ribbon selectors) and a column per look:
# up, pressed, down, disabled, a spare copy of up, then the two frames of the
# hover animation.
#
#   python3 panelbuttons.py OUT.bmp
import os, sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from bmp16 import write_bmp16  # noqa: E402

BLACK, NAVY, GREY, SILVER, WHITE = 0, 4, 8, 7, 15
W, H = 52, 24
LABELS = ['NEW', 'OPEN', 'SAVE', 'PRINT', 'CUT', 'COPY', 'PASTE', 'UNDO', 'REDO',
          'PICK', 'TEXT', 'LINE', 'CURVE', 'BOX', 'OVAL', 'DIMS', 'VIEW',
          'EDIT', 'DRAW', 'TYPE', 'STYLE', 'BITMAP', 'PAGES']

# 5 x 7 capitals, a string of five bits per line.
FONT = {
    'A': ['01110', '10001', '10001', '11111', '10001', '10001', '10001'],
    'B': ['11110', '10001', '10001', '11110', '10001', '10001', '11110'],
    'C': ['01110', '10001', '10000', '10000', '10000', '10001', '01110'],
    'D': ['11110', '10001', '10001', '10001', '10001', '10001', '11110'],
    'E': ['11111', '10000', '10000', '11110', '10000', '10000', '11111'],
    'G': ['01110', '10001', '10000', '10111', '10001', '10001', '01111'],
    'I': ['01110', '00100', '00100', '00100', '00100', '00100', '01110'],
    'K': ['10001', '10010', '10100', '11000', '10100', '10010', '10001'],
    'L': ['10000', '10000', '10000', '10000', '10000', '10000', '11111'],
    'M': ['10001', '11011', '10101', '10101', '10001', '10001', '10001'],
    'N': ['10001', '11001', '10101', '10011', '10001', '10001', '10001'],
    'O': ['01110', '10001', '10001', '10001', '10001', '10001', '01110'],
    'P': ['11110', '10001', '10001', '11110', '10000', '10000', '10000'],
    'R': ['11110', '10001', '10001', '11110', '10100', '10010', '10001'],
    'S': ['01111', '10000', '10000', '01110', '00001', '00001', '11110'],
    'T': ['11111', '00100', '00100', '00100', '00100', '00100', '00100'],
    'U': ['10001', '10001', '10001', '10001', '10001', '10001', '01110'],
    'V': ['10001', '10001', '10001', '10001', '10001', '01010', '00100'],
    'W': ['10001', '10001', '10001', '10101', '10101', '10101', '01010'],
    'X': ['10001', '10001', '01010', '00100', '01010', '10001', '10001'],
    'Y': ['10001', '10001', '01010', '00100', '00100', '00100', '00100'],
}

def text(px, label, dx, dy, colour):
    width = len(label) * 6 - 1
    x0, y0 = (W - width) // 2 + dx, (H - 7) // 2 + dy
    for i, ch in enumerate(label):
        for y, bits in enumerate(FONT[ch]):
            for x, b in enumerate(bits):
                if b == '1':
                    px[y0 + y][x0 + i * 6 + x] = colour

def frame(label, look):
    sunken = look in ('pressed', 'down')
    px = [[SILVER] * W for _ in range(H)]
    if look == 'down':  # a checkered face shows the button held down
        for y in range(2, H - 2):
            for x in range(2, W - 2):
                if (x + y) % 2 == 0:
                    px[y][x] = WHITE
    for x in range(W):
        px[0][x] = px[H - 1][x] = BLACK
    for y in range(H):
        px[y][0] = px[y][W - 1] = BLACK
    light, dark = (GREY, SILVER) if sunken else (WHITE, GREY)
    for x in range(1, W - 1):
        px[1][x] = light
        px[H - 2][x] = dark
    for y in range(1, H - 1):
        px[y][1] = light
        px[y][W - 2] = dark
    if look in ('hover1', 'hover2'):
        ring = NAVY if look == 'hover2' else GREY
        for x in range(2, W - 2):
            px[2][x] = px[H - 3][x] = ring
        for y in range(2, H - 2):
            px[y][2] = px[y][W - 3] = ring
    shift = 1 if sunken else 0
    if look == 'disabled':
        text(px, label, 1, 1, WHITE)
        text(px, label, 0, 0, GREY)
    else:
        text(px, label, shift, shift, BLACK)
    return px

LOOKS = ['up', 'pressed', 'down', 'disabled', 'up', 'hover1', 'hover2']

def main(path):
    width, height = W * len(LOOKS), H * len(LABELS)
    img = [[0] * width for _ in range(height)]
    for r, label in enumerate(LABELS):
        for c, look in enumerate(LOOKS):
            f = frame(label, look)
            for y in range(H):
                img[r * H + y][c * W:(c + 1) * W] = f[y]
    write_bmp16(path, img)

main(sys.argv[1])
