# Writes a 16-colour BMP from rows of palette indices, as the program's bitmap strips are kept.
import struct

# The 16 colours of the display.
PALETTE = [(0,0,0),(128,0,0),(0,128,0),(128,128,0),(0,0,128),(128,0,128),(0,128,128),(192,192,192),
           (128,128,128),(255,0,0),(0,255,0),(255,255,0),(0,0,255),(255,0,255),(0,255,255),(255,255,255)]


def write_bmp16(path, img):
    height, width = len(img), len(img[0])
    stride = ((width + 1) // 2 + 3) & ~3
    data = bytearray()
    for y in range(height - 1, -1, -1):
        line = bytearray(stride)
        for x in range(width):
            line[x // 2] |= img[y][x] << (0 if x % 2 else 4)
        data += line
    pal = b''.join(bytes((b, g, r, 0)) for r, g, b in PALETTE)
    header = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 4, 0, len(data), 2835, 2835, 16, 0)
    offset = 14 + 40 + len(pal)
    with open(path, 'wb') as out:
        out.write(b'BM' + struct.pack('<IHHI', offset + len(data), 0, 0, offset) + header + pal + data)
