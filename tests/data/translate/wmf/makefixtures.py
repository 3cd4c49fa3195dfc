#!/usr/bin/env python3
"""Writes the placeable metafiles of the metafile output tests: each is a Windows 3.x
picture of 2 by 1.5 inches at 1440 units an inch, written record by record (an 18-byte
header, records of a 32-bit size in words, a 16-bit function and the parameters stored last
first, the end record), behind the 22-byte placeable header.

  pens.wmf       thick pens, logical units of two twips (a window of 1440 by 1080)
  faces.wmf      Times New Roman, Courier New and a formula in Symbol
  patterns.wmf   a monochrome and a two-colour pattern brush, an opaque and a transparent hatch
  spacing.wmf    condensed text, ExtTextOut with a spacing array, underlined text
  badobject.wmf  a pen and a brush that cannot be made, between shapes that can
  nowindow.wmf   no window records: the header's box places the picture
  oversized.wmf  a header size that counts the placeable header too
  truncated.wmf  the last record cut short, no end record
  garbage.wmf    a placeable header before bytes that are no metafile
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
UPI = 1440
WIDTH, HEIGHT = 2880, 2160

SETBKCOLOR, SETBKMODE, SETTEXTCOLOR = 0x0201, 0x0102, 0x0209
SETWINDOWORG, SETWINDOWEXT, SETTEXTALIGN = 0x020B, 0x020C, 0x012E
LINETO, MOVETO, RECTANGLE, ELLIPSE, ROUNDRECT = 0x0213, 0x0214, 0x041B, 0x0418, 0x061C
TEXTOUT, EXTTEXTOUT, POLYGON, POLYLINE = 0x0521, 0x0A32, 0x0324, 0x0325
CREATEPEN, CREATEFONT, CREATEBRUSH = 0x02FA, 0x02FB, 0x02FC
DIBPATTERNBRUSH, SELECTOBJECT, DELETEOBJECT = 0x0142, 0x012D, 0x01F0

PS_SOLID, PS_NULL = 0, 5
BS_SOLID, BS_NULL, BS_HATCHED, BS_PATTERN, BS_DIBPATTERN = 0, 1, 2, 3, 5
HS_CROSS, HS_DIAGCROSS, HS_FDIAGONAL = 4, 5, 2
TRANSPARENT, OPAQUE = 1, 2
SYMBOL_CHARSET = 2


def rgb(r, g, b):
    return r | (g << 8) | (b << 16)


def u16(v):
    return v & 0xFFFF


class Picture:
    def __init__(self):
        self.body = bytearray()
        self.slots = 0

    def record(self, function, *words, raw=b''):
        params = b''.join(struct.pack('<H', u16(w)) for w in words) + raw
        if len(params) % 2:
            params += b'\0'
        self.body += struct.pack('<IH', 3 + len(params) // 2, function) + params

    def window(self, width, height):
        self.record(SETWINDOWORG, 0, 0)
        self.record(SETWINDOWEXT, height, width)

    # Objects take the lowest free slot; the scripts below never delete one, so the slot of
    # the n-th object made is n - 1 (a failed creation takes none).
    def pen(self, width, color, style=PS_SOLID):
        self.record(CREATEPEN, style, width, 0, color & 0xFFFF, color >> 16)

    def brush(self, style, color=0, hatch=0):
        self.record(CREATEBRUSH, style, color & 0xFFFF, color >> 16, hatch)

    def font(self, face, height, width=0, weight=400, underline=0, charset=0):
        lf = struct.pack('<hhhhh8B', height, width, 0, 0, weight, 0, underline, 0, charset, 0, 0,
                         0, 0)
        lf += face.encode('cp1252').ljust(32, b'\0')
        self.record(CREATEFONT, raw=lf)

    def pattern(self, style, dib):
        self.record(DIBPATTERNBRUSH, style, 0, raw=dib)

    def select(self, slot):
        self.record(SELECTOBJECT, slot)

    def rect(self, l, t, r, b, function=RECTANGLE):
        self.record(function, b, r, t, l)

    def text(self, x, y, s):
        data = s.encode('cp1252')
        self.record(TEXTOUT, len(data), raw=data + (b'\0' if len(data) % 2 else b'') +
                    struct.pack('<hh', y, x))

    def exttext(self, x, y, s, dx):
        data = s.encode('cp1252')
        raw = data + (b'\0' if len(data) % 2 else b'') + struct.pack('<%dh' % len(dx), *dx)
        self.record(EXTTEXTOUT, y, x, len(data), 0, raw=raw)

    def polyline(self, points, function=POLYLINE):
        words = [len(points)]
        for x, y in points:
            words += [x, y]
        self.record(function, *words)

    def bits(self, objects=None, size_words=None):
        body = bytes(self.body) + struct.pack('<IH', 3, 0)
        words = 9 + len(body) // 2
        biggest = 3
        at = 0
        while at < len(body):
            n = struct.unpack_from('<I', body, at)[0]
            biggest = max(biggest, n)
            at += 2 * n
        header = struct.pack('<HHHIHIH', 1, 9, 0x0300, words if size_words is None else size_words,
                             self.slots if objects is None else objects, biggest, 0)
        return header + body


def placeable(bits, box=(0, 0, WIDTH, HEIGHT), upi=UPI):
    head = struct.pack('<IHhhhhHI', 0x9AC6CDD7, 0, *box, upi, 0)
    check = 0
    for (w,) in struct.iter_unpack('<H', head):
        check ^= w
    return head + struct.pack('<H', check) + bits


def dib1(rows, colors=((0, 0, 0), (255, 255, 255))):
    """An 8 x 8 one-bit DIB: rows top first, a set bit the second colour."""
    header = struct.pack('<IiiHHIIiiII', 40, 8, 8, 1, 1, 0, 32, 0, 0, 2, 0)
    table = b''.join(bytes([b, g, r, 0]) for r, g, b in colors)
    data = b''.join(struct.pack('<BBBB', row, 0, 0, 0) for row in reversed(rows))
    return header + table + data


def dib24(pixels):
    """An 8 x 8 24-bit DIB of rows of (r, g, b), top first."""
    header = struct.pack('<IiiHHIIiiII', 40, 8, 8, 1, 24, 0, 8 * 24, 0, 0, 0, 0)
    data = b''.join(b''.join(bytes([b, g, r]) for r, g, b in row) for row in reversed(pixels))
    return header + data


def pens():
    p = Picture()
    p.window(1440, 1080)  # one logical unit is two twips: the placement is not one to one
    p.brush(BS_NULL)
    p.select(0)
    p.pen(36, rgb(200, 0, 0))  # 72 twips: 0.05 inch, 4.8 pixels at 96 dpi
    p.select(1)
    p.rect(90, 90, 630, 540)
    p.pen(72, rgb(0, 0, 200))
    p.select(2)
    p.rect(760, 90, 1350, 540, ELLIPSE)
    p.pen(15, rgb(0, 140, 0))
    p.select(3)
    p.polyline([(90, 700), (400, 1000), (700, 640), (1000, 980), (1350, 700)])
    p.pen(0, rgb(0, 0, 0))
    p.select(4)
    p.record(MOVETO, 860, 90)
    p.record(LINETO, 860, 1350)
    p.slots = 5
    return placeable(p.bits())


def faces():
    p = Picture()
    p.window(WIDTH, HEIGHT)
    p.record(SETBKMODE, TRANSPARENT)
    p.font('Times New Roman', -240)
    p.select(0)
    p.text(120, 120, 'Times New Roman')
    p.font('Courier New', -220)
    p.select(1)
    p.text(120, 620, 'Courier New')
    # In Symbol: Delta rho = alpha + pi, sum, plus-minus, infinity, not equal.
    p.font('Symbol', -300, charset=SYMBOL_CHARSET)
    p.select(2)
    p.text(120, 1160, 'Dr = a + p \xe5\xb1\xa5\xb9')
    p.font('Times New Roman', -300, weight=700)
    p.select(3)
    p.record(SETTEXTCOLOR, 0x80, 0)
    p.text(120, 1700, 'Bold Times')
    p.slots = 4
    return placeable(p.bits())


def patterns():
    p = Picture()
    p.window(WIDTH, HEIGHT)
    p.pen(0, rgb(0, 0, 0), PS_NULL)
    p.select(0)
    # A monochrome bitmap pattern, drawn in the text and background colours.
    p.record(SETTEXTCOLOR, rgb(0, 0, 160) & 0xFFFF, rgb(0, 0, 160) >> 16)
    p.record(SETBKCOLOR, rgb(255, 255, 200) & 0xFFFF, rgb(255, 255, 200) >> 16)
    p.pattern(BS_PATTERN, dib1([0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81]))
    p.select(1)
    p.rect(120, 120, 1320, 1000)
    # A two-colour DIB pattern: red and yellow checks of two pixels.
    red, yellow = (220, 0, 0), (255, 230, 0)
    checks = [[red if (x // 2 + y // 2) % 2 else yellow for x in range(8)] for y in range(8)]
    p.pattern(BS_DIBPATTERN, dib24(checks))
    p.select(2)
    p.rect(1560, 120, 2760, 1000)
    # Under both hatches a green band, which the transparent one lets through.
    p.brush(BS_SOLID, rgb(0, 170, 0))
    p.select(3)
    p.rect(0, 1300, WIDTH, 1500)
    p.record(SETBKCOLOR, rgb(255, 200, 255) & 0xFFFF, rgb(255, 200, 255) >> 16)
    p.brush(BS_HATCHED, rgb(0, 0, 0), HS_CROSS)
    p.select(4)
    p.rect(120, 1160, 1320, 2040)
    p.record(SETBKMODE, TRANSPARENT)
    p.brush(BS_HATCHED, rgb(0, 0, 200), HS_DIAGCROSS)
    p.select(5)
    p.rect(1560, 1160, 2760, 2040)
    p.slots = 6
    return placeable(p.bits())


def spacing():
    p = Picture()
    p.window(WIDTH, HEIGHT)
    p.record(SETBKMODE, TRANSPARENT)
    p.font('Arial', -260, width=60)  # condensed: an average width of a quarter of the height
    p.select(0)
    p.text(120, 120, 'Condensed Arial text')
    p.font('Arial', -260)
    p.select(1)
    word = 'S p r e a d'
    p.exttext(120, 700, word, [150] * len(word))
    p.font('Times New Roman', -260, underline=1)
    p.select(2)
    p.text(120, 1300, 'Underlined words')
    p.slots = 3
    return placeable(p.bits())


def badobject():
    p = Picture()
    p.window(WIDTH, HEIGHT)
    p.pen(45, rgb(0, 0, 180))
    p.select(0)
    p.brush(BS_SOLID, rgb(250, 200, 0))
    p.select(1)
    p.rect(120, 120, 1320, 1000)
    # A pen of style 9 and a bitmap-pattern brush without a bitmap: neither can be made,
    # neither takes a slot, and their selections leave the pen and brush before in force.
    p.pen(45, rgb(255, 0, 0), 9)
    p.select(2)
    p.brush(BS_PATTERN, 0, 0)
    p.select(2)
    p.rect(1560, 120, 2760, 1000, ELLIPSE)
    # The next object takes the first free slot.
    p.brush(BS_SOLID, rgb(0, 160, 160))
    p.select(2)
    p.record(ROUNDRECT, 300, 300, 2040, 2760, 1160, 120)
    p.slots = 3
    return placeable(p.bits())


def nowindow():
    p = Picture()
    p.pen(30, rgb(120, 0, 120))
    p.select(0)
    p.brush(BS_SOLID, rgb(180, 220, 255))
    p.select(1)
    p.rect(240, 240, 2640, 1920)
    p.rect(720, 540, 2160, 1620, ELLIPSE)
    p.slots = 2
    return placeable(p.bits(), box=(0, 0, WIDTH, HEIGHT))


def simple():
    p = Picture()
    p.window(WIDTH, HEIGHT)
    p.pen(30, rgb(0, 0, 0))
    p.select(0)
    p.brush(BS_SOLID, rgb(255, 120, 0))
    p.select(1)
    p.rect(240, 240, 1440, 1200)
    p.rect(1200, 900, 2640, 1920, ELLIPSE)
    p.slots = 2
    return p


def oversized():
    p = simple()
    bits = p.bits()
    words = struct.unpack_from('<I', bits, 6)[0]
    return placeable(bits[:6] + struct.pack('<I', words + 11) + bits[10:])


def truncated():
    p = simple()
    bits = p.bits()
    # Without the end record and with half of the ellipse record.
    return placeable(bits[:-6 - 8])


def garbage():
    return placeable(bytes(range(7, 250)))


def main():
    for name, make in (('pens', pens), ('faces', faces), ('patterns', patterns),
                       ('spacing', spacing), ('badobject', badobject), ('nowindow', nowindow),
                       ('oversized', oversized), ('truncated', truncated), ('garbage', garbage)):
        with open(os.path.join(HERE, name + '.wmf'), 'wb') as f:
            f.write(make())


if __name__ == '__main__':
    main()
