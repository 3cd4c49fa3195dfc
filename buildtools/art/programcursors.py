# Draws the program's general cursors 1 to 13, which its cursor table loads beside the
# system's: pointing, panning, zooming, picking and dropping.
#
#   python3 programcursors.py OUTDIR
import math, os, sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from markglyphs import arc, cursor  # noqa: E402


def closed(points):
    return [(a[0], a[1], b[0], b[1]) for a, b in zip(points, points[1:] + points[:1])]


def lens(sign):
    # A magnifier whose lens centre is the hot spot; plus, minus or nothing inside it.
    shape = arc(12, 12, 8, 0, 2 * math.pi) + [(18, 18, 27, 27), (19, 18, 28, 27), (18, 19, 27, 28)]
    if sign:
        shape.append((8, 12, 16, 12))
    if sign == '+':
        shape.append((12, 8, 12, 16))
    return shape


def hand():
    # An open hand seen from its palm: four fingers, a thumb and the heel.
    fingers = []
    for x, top in ((9, 5), (13, 3), (17, 4), (21, 7)):
        fingers += [(x, top, x, 16), (x, top, x + 3, top), (x + 3, top, x + 3, 16)]
    thumb = [(9, 16, 5, 12), (5, 12, 3, 14), (3, 14, 9, 22)]
    heel = [(24, 16, 24, 21), (24, 21, 20, 27), (20, 27, 12, 27), (12, 27, 9, 22)]
    return fingers + thumb + heel


def pencil():
    # A pencil whose point is the hot spot at the lower left.
    return [(1, 30, 4, 23), (1, 30, 8, 27), (4, 23, 23, 4), (8, 27, 27, 8),
            (23, 4, 27, 8), (20, 7, 24, 11), (4, 23, 8, 27)]


def dropper():
    # An eyedropper: the tip (hot spot) at the lower left, the bulb at the upper right.
    return ([(1, 30, 3, 25), (1, 30, 6, 28), (3, 25, 16, 12), (6, 28, 19, 15), (14, 11, 20, 17)] +
            arc(23, 8, 5, 0, 2 * math.pi))


def bucket():
    # A tipped paint can with its handle, pouring from its lip; the drop's end is the hot spot.
    can = closed([(11, 5), (25, 13), (19, 24), (5, 16)])
    lip = [(11, 6, 5, 15), (12, 7, 6, 16)]
    handle = arc(18, 9, 7, 1.1 * math.pi, 1.9 * math.pi)
    pour = [(5, 16, 3, 20), (4, 17, 2, 21), (3, 20, 3, 27), (2, 21, 2, 26)]
    return can + lip + handle + pour


def no_entry():
    return arc(15, 15, 10, 0, 2 * math.pi) + [(8, 8, 22, 22), (9, 8, 23, 22)]


def scissors():
    # Open blades crossing at the hot spot, the rings below.
    return ([(15, 15, 8, 2), (15, 15, 22, 2), (16, 15, 9, 2), (14, 15, 21, 2), (15, 15, 10, 23),
             (15, 15, 20, 23)] + arc(9, 26, 4, 0, 2 * math.pi) + arc(21, 26, 4, 0, 2 * math.pi))


def question():
    return arc(20, 17, 3, math.pi, 2.25 * math.pi) + [(22, 19, 20, 21), (20, 21, 20, 23),
                                                       (20, 26, 20, 27)]


def page():
    return [(14, 16, 21, 16), (21, 16, 25, 20), (25, 20, 25, 29), (25, 29, 14, 29), (14, 29, 14, 16),
            (21, 16, 21, 20), (21, 20, 25, 20), (17, 23, 22, 23), (17, 26, 22, 26)]


def chain():
    # Two links of a chain, one through the other.
    def link(cx, cy):
        return (arc(cx - 3, cy, 3, 0.5 * math.pi, 1.5 * math.pi) +
                arc(cx + 3, cy, 3, -0.5 * math.pi, 0.5 * math.pi) +
                [(cx - 3, cy - 3, cx + 3, cy - 3), (cx - 3, cy + 3, cx + 3, cy + 3)])
    return link(18, 20) + link(25, 25)


def plus_box():
    return closed([(14, 17), (24, 17), (24, 27), (14, 27)]) + [(16, 22, 22, 22), (19, 19, 19, 25)]


# The program's pointer: an arrow whose tip is the hot spot, with room beside it for a sign.
POINTER = [(1, 1, 1, 16), (1, 1, 12, 12), (12, 12, 7, 12), (7, 12, 10, 18), (1, 16, 5, 12),
           (5, 12, 8, 19), (8, 19, 10, 18)]

CURSORS = {
    1: ([(15, 2, 15, 12), (15, 18, 15, 28), (2, 15, 12, 15), (18, 15, 28, 15), (15, 15, 15, 15)],
        (15, 15)),                     # precise crosshair
    2: (hand(), (14, 15)),             # panning hand
    3: (lens('+'), (12, 12)),          # zoom in
    4: (lens('-'), (12, 12)),          # zoom out
    5: (pencil(), (1, 30)),            # freehand pencil
    6: (dropper(), (1, 30)),           # colour picker
    7: (bucket(), (3, 27)),            # fill
    8: (POINTER + plus_box(), (1, 1)),  # drop a copy
    9: (no_entry(), (15, 15)),         # no drop here
    10: (POINTER + question(), (1, 1)),  # help on a click
    11: (POINTER + page(), (1, 1)),    # place a file
    12: (scissors(), (15, 15)),        # cut
    13: (POINTER + chain(), (1, 1)),   # drop a link
}

if __name__ == '__main__':
    out = sys.argv[1]
    for rid, (shape, hot) in CURSORS.items():
        cursor(os.path.join(out, 'cursor%d.cur' % rid), shape, hot)
