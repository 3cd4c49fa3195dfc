#!/usr/bin/env python3
"""Writes the older-format drawings of the element tests, one per element kind: version-2
files of 83-byte element records and their sub-records, bodies run-length packed."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def pack(body):
    out, i = bytearray(), 0
    while i < len(body):
        n = 1
        while i + n < len(body) and body[i + n] == body[i] and n < 255:
            n += 1
        if n >= 4 or body[i] == 0xFF:
            out += bytes([0xFF, n, body[i]])
        else:
            out += body[i:i + n]
        i += n
    return bytes(out)


def record(rtype, body, packed=True):
    body = pack(body) if packed else body
    if len(body) >= 255:
        return bytes([255]) + struct.pack('<H', len(body)) + bytes([rtype]) + body
    return bytes([len(body), rtype]) + body


def words(*values):
    return struct.pack('<%dh' % len(values), *values)


def rgb(r, g, b):
    return r | (g << 8) | (b << 16)


class Element:
    def __init__(self, kind, bounds, at=(0, 0)):
        self.b = bytearray(83)
        self.b[0] = kind
        self.put(2, *at)
        self.put(6, *bounds)
        self.subs = []

    def put(self, off, *values):
        struct.pack_into('<%dh' % len(values), self.b, off, *values)
        return self

    def byte(self, off, value):
        self.b[off] = value
        return self

    def long(self, off, value):
        struct.pack_into('<I', self.b, off, value)
        return self

    def fill(self, style, color, back=rgb(255, 255, 255)):
        return self.byte(34, style).long(35, color).long(62, back)

    def line(self, color, width=0, flags=0):
        return self.long(20, color).put(60, width).byte(1, flags)

    def points(self, *pts):
        self.subs.append(record(3, words(*[c for p in pts for c in p])))
        return self

    def sub(self, rtype, body):
        self.subs.append(record(rtype, body))
        return self

    def bytes(self):
        return record(7, bytes(self.b)) + b''.join(self.subs)


def logfont(face, height=-20, weight=400):
    lf = struct.pack('<5h8B', height, 0, 0, 0, weight, 0, 0, 0, 0, 0, 0, 0, 0)
    return lf + face.encode().ljust(32, b'\0')


def drawing(*items, extra=b''):
    out = bytearray([1, 255, 2])
    out += record(27, words(720, 480, 0, 0, 0, 0))  # one page of 1.5 by 1 inch
    out += record(21, bytes([0]) + logfont('Arial'))
    out += extra
    for item in items:
        out += item if isinstance(item, (bytes, bytearray)) else item.bytes()
    out += record(254, b'')
    return bytes(out)


RED, BLUE, GREEN, BLACK = rgb(200, 0, 0), rgb(30, 60, 200), rgb(0, 150, 60), rgb(0, 0, 0)
YELLOW = rgb(240, 210, 40)


def rect(x, y, w, h, kind=10):
    return Element(kind, (x, y, x + w, y + h), (x, y)).put(43, w, h)


def arc(kind):
    e = Element(kind, (100, 60, 600, 420))
    e.put(39, 600, 240, 350, 60).put(47, 100, 60, 600, 420)
    return e.line(RED, 6).fill(64, YELLOW)


def path(kind, closed_fill=True):
    e = Element(kind, (80, 60, 640, 420))
    e.points((80, 400), (200, 60), (360, 380), (520, 80), (640, 400))
    e.line(BLUE, 4)
    if closed_fill:
        e.fill(64, YELLOW)
    return e


def three_point(kind):
    e = Element(kind, (100, 100, 620, 400)).put(39, 100, 400, 360, 100, 620, 400)
    return e.line(GREEN, 5).fill(0xC4, GREEN, YELLOW)


def raster():
    # A 4 x 2 DIB of 24 bits shown over a box of 200 by 100, packable as a frame.
    rows = bytes([0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255]) + \
        bytes([0, 0, 0, 0, 255, 255, 255, 0, 255, 128, 128, 128])
    dib = struct.pack('<IiiHHIIiiII', 40, 4, 2, 1, 24, 0, len(rows), 0, 0, 0, 0) + rows
    e = Element(22, (200, 150, 399, 249), (200, 150)).byte(1, 0x80).put(36, 0, 0, 3, 1)
    return e.sub(6, dib)


def run_line(*items):
    out = bytearray()
    for kind, body in items:
        out += bytes([kind]) + struct.pack('<H', len(body)) + body
    return bytes(out)


def run_text(kind):
    lines = [run_line((2, struct.pack('<HBBhh', 0, 0, 1, 60, 0)), (4, b'Runs '),
                      (7, struct.pack('<I', RED)), (4, b'in red')),
             run_line((3, b''), (7, struct.pack('<I', BLUE)), (4, b'and blue'))]
    table = bytearray(14)
    struct.pack_into('<H', table, 12, len(lines))
    for line in lines:
        entry = bytearray(31)
        struct.pack_into('<H', entry, 25, len(line))
        table += entry
    e = Element(kind, (60, 80, 660, 400), (60, 120)).put(39, 60).long(20, BLACK)
    if kind == 29:
        e.points((60, 400), (240, 40), (480, 40), (660, 400))
    e.sub(31, bytes(table))
    for line in lines:
        e.sub(34, line)
    return e


def compound(kind):
    c = Element(kind, (60, 40, 660, 440)).put(43, 2).line(BLACK, 3).fill(64 if kind != 20 else 0, BLUE)
    a = rect(60, 40, 600, 400).line(BLACK)
    b = rect(200, 140, 300, 200, 3).line(BLACK)
    return c.bytes() + a.bytes() + b.bytes()


def tiles(kind):
    c = Element(kind, (60, 40, 660, 440)).put(43, 1).line(BLACK, 3)
    c.fill(0x40 if kind == 27 else 0xC3, YELLOW, BLUE)
    member = rect(60, 40, 600, 400).line(BLACK)
    tile = rect(100, 100, 120, 120, 3).line(RED).fill(64, RED)
    return c.bytes() + member.bytes() + tile.bytes()


def group():
    g = Element(2, (80, 60, 640, 420)).put(38, 2).put(14, 150)  # turned by 15 degrees
    a = rect(80, 60, 280, 200).line(RED, 4).fill(64, YELLOW)
    b = rect(360, 220, 280, 200, 3).line(BLUE, 0, 2).fill(0xC5, BLUE, YELLOW)
    return g.bytes() + a.bytes() + b.bytes()


def text():
    e = Element(5, (60, 100, 660, 300), (360, 100)).put(39, 60).long(20, BLUE)
    e.byte(36, 1).put(45, 10)  # centred, 10 units between the lines
    body = b'Older\nDrawing'
    return e.put(37, len(body)).sub(4, body).sub(4, b'Caption')


def line():
    e = Element(6, (80, 100, 640, 380), (80, 380)).put(34, 560, -280)
    return e.line(RED, 12).byte(57, 0x11).byte(72, 0x12)


def dimension():
    # A dimension line rising to the left, its label of style 3 and word 1 on a grey box.
    e = Element(6, (80, 60, 640, 420), (640, 420)).put(34, -560, -360)
    e.line(BLACK, 0).long(62, rgb(220, 220, 220)).byte(72, 0x22)
    return e.byte(40, 3).put(38, 1)


DRAWINGS = {
    'arc0': drawing(arc(0)),
    'polygon1': drawing(path(1).fill(64, YELLOW).byte(1, 8)),
    'group2': drawing(group()),
    'ellipse3': drawing(rect(80, 60, 560, 360, 3).line(BLACK, 8).fill(0xC3, RED, YELLOW)),
    'text5': drawing(text()),
    'line6': drawing(line()),
    'dimension6': drawing(dimension()),
    'polyline8': drawing(path(8, False)),
    'pie9': drawing(arc(9).fill(0x41, RED, YELLOW), extra=record(30, bytes([1, 1, 30, 70, 0, 0]))),
    'rect10': drawing(rect(160, 100, 400, 280).line(BLACK, 4, 1).fill(0x82, BLUE, YELLOW)
                      .put(14, 300)),
    'roundrect11': drawing(rect(80, 60, 560, 360, 11).put(47, 80).line(GREEN, 6).fill(0xA0, GREEN),
                           extra=record(28, bytes([32]) + bytes(b for r in
                                        [0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81] for b in (r, 0)))),
    'chord13': drawing(arc(13)),
    'arc14': drawing(arc(14)),
    'threepoint15': drawing(three_point(15)),
    'curve16': drawing(path(16)),
    'compound17': drawing(compound(17)),
    'threepoint18': drawing(three_point(18)),
    'curve19': drawing(path(19, False)),
    'compound20': drawing(compound(20)),
    'raster22': drawing(raster()),
    'bezier23': drawing(path(23, False).byte(72, 0x34)),
    'bezier24': drawing(path(24).fill(0xC0, RED, YELLOW)),
    'runtext25': drawing(run_text(25)),
    'tiles27': drawing(tiles(27)),
    'tiles28': drawing(tiles(28)),
    'pathtext29': drawing(run_text(29)),
}

if __name__ == '__main__':
    for name, data in DRAWINGS.items():
        with open(os.path.join(HERE, name + '.drw'), 'wb') as f:
            f.write(data)
