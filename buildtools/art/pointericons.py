#!/usr/bin/env python3
"""Draws the show pointer previews (icons 3001-3008): 32 x 32, 16 colours, a white shape
outlined in black on a transparent ground. Run from the source root."""
import struct

W = 32


def shape(k, x, y):
    cx, cy = x - 15.5, y - 15.5
    if k == 0:  # arrow
        return (x >= 4 and y >= 4 and x - 4 <= (y - 4) * 0.6 and y < 26) or (
            18 <= y < 28 and abs(x - (y - 6) * 0.5 - 4) < 2 and x > 8)
    if k == 1:
        return cx * cx + cy * cy < 100
    if k == 2:
        return (abs(cx) < 1.2 and abs(cy) < 12) or (abs(cy) < 1.2 and abs(cx) < 12)
    if k == 3:
        return abs(cx) < 9 and abs(cy) < 9
    if k == 4:
        return abs(cx) + abs(cy) < 12
    if k == 5:
        return 5 <= y < 26 and abs(cx) < (y - 5) * 0.55
    if k == 6:
        return abs(abs(cx) - abs(cy)) < 2 and abs(cx) < 11
    return 64 < cx * cx + cy * cy < 144


def icon(k):
    pal = [(0, 0, 0)] * 16
    pal[15] = (255, 255, 255)
    pal[1] = (128, 0, 0)
    xor, andm = bytearray(), bytearray()
    for row in range(W - 1, -1, -1):
        bits, mask = [], []
        for x in range(W):
            on = shape(k, x, row)
            edge = on and not all(shape(k, x + dx, row + dy)
                                  for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
            bits.append((0 if edge else 15) if on else 0)
            mask.append(0 if on else 1)
        for i in range(0, W, 2):
            xor.append(bits[i] << 4 | bits[i + 1])
        for i in range(0, W, 8):
            b = 0
            for j in range(8):
                b = b << 1 | mask[i + j]
            andm.append(b)
    hdr = struct.pack('<IiiHHIIiiII', 40, W, W * 2, 1, 4, 0, len(xor) + len(andm), 0, 0, 16, 0)
    palb = b''.join(struct.pack('BBBB', b, g, r, 0) for r, g, b in pal)
    img = hdr + palb + bytes(xor) + bytes(andm)
    return struct.pack('<HHH', 0, 1, 1) + struct.pack('<BBBBHHII', W, W, 16, 0, 1, 4, len(img), 22) + img


if __name__ == '__main__':
    for k in range(8):
        with open(f'showmedia/resources/pointers/pointer{k + 1}.ico', 'wb') as f:
            f.write(icon(k))
