# Draws the cursors of the drawing tools: a crosshair whose centre is the hot spot, with a
# small picture of what the tool makes below and to the right of it.
#
#   python3 toolcursors.py OUTDIR
import math, os, sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from markglyphs import arc, cursor  # noqa: E402

CROSS = [(9, 4, 9, 14), (4, 9, 14, 9)]
X0, Y0, X1, Y1 = 17, 17, 29, 29


def box():
    return [(X0, Y0, X1, Y0), (X1, Y0, X1, Y1), (X1, Y1, X0, Y1), (X0, Y1, X0, Y0)]


def ellipse():
    return arc(23, 23, 6, 0, 2 * math.pi)


def polygon(n, r=6):
    pts = [(round(23 + r * math.cos(2 * math.pi * k / n - math.pi / 2)),
            round(23 + r * math.sin(2 * math.pi * k / n - math.pi / 2))) for k in range(n)]
    return [(a[0], a[1], b[0], b[1]) for a, b in zip(pts, pts[1:] + pts[:1])]


def star():
    pts = []
    for k in range(10):
        r = 7 if k % 2 == 0 else 3
        a = 2 * math.pi * k / 10 - math.pi / 2
        pts.append((round(23 + r * math.cos(a)), round(23 + r * math.sin(a))))
    return [(a[0], a[1], b[0], b[1]) for a, b in zip(pts, pts[1:] + pts[:1])]


def plus():
    return [(X0, 23, X1, 23), (23, Y0, 23, Y1)]


def square(filled):
    s = [(19, 19, 27, 19), (27, 19, 27, 27), (27, 27, 19, 27), (19, 27, 19, 19)]
    if filled:
        s += [(19, y, 27, y) for y in range(20, 27)]
    return s


def printer():
    paper = [(19, 17, 27, 17), (27, 17, 27, 21), (19, 17, 19, 21)]
    body = [(17, 21, 29, 21), (29, 21, 29, 27), (29, 27, 17, 27), (17, 27, 17, 21)]
    return paper + body + [(20, 25, 26, 25)]


SHAPES = {
    # Print View: a printer
    1057: printer(),
    # shape tools
    1010: arc(23, 27, 8, math.pi, 2 * math.pi) + [(15, 27, 31, 27)][:0],
    1013: ellipse() + [(17, 23, 17, 23), (23, 17, 23, 17), (29, 23, 29, 23)],
    1016: ellipse() + [(17, 23, 29, 23)],
    1025: box() + [(X0, 23, X1, 23)],
    1021: polygon(6) + [(20, 28, 26, 28)],
    1020: polygon(6) + [(23, 23, 23, 29)],
    1019: polygon(6) + [(23, 23, 28, 20)],
    1024: star(),
    1014: ellipse() + [(17, 23, 29, 23), (23, 23, 23, 23)],
    1026: ellipse() + [(X0, Y0, X1, Y1)],
    1018: arc(23, 23, 6, 0, 1.5 * math.pi) + [(23, 23, 29, 23), (23, 23, 23, 17)],
    1032: box() + [(X0, Y0, X1, Y1)],
    1031: box() + [(X0, Y1, X1, Y1), (X0, Y1 - 1, X1, Y1 - 1)],
    # the dimension tool
    1060: [(X0, Y0, X0, Y1), (X1, Y0, X1, Y1), (X0, 23, X1, 23)],
    1061: [(X0, Y0, X1, Y0), (X0, Y1, X1, Y1), (23, Y0, 23, Y1)],
    1062: [(X0, Y1, X1, Y0), (X0, Y1 - 3, X0 + 3, Y1)],
    # line tools
    1009: arc(X0, Y1, 12, -math.pi / 2, 0),
    1030: [(X0, Y1, X1, Y0)],
    1028: [(X0 + i, round(Y0 + ((i - 6) ** 2) / 3)) * 2 for i in range(13)][:0] +
          [(X0 + i, round(Y0 + ((i - 6) ** 2) / 3), X0 + i + 1, round(Y0 + ((i - 5) ** 2) / 3))
           for i in range(12)],
    1029: [(X0, Y1 - 4, X1, Y0 - 4 + 4), (X0 + 2, Y1, X1, Y0 + 6)],
    1017: [(X0, Y1, X1, Y1), (23, Y0, 23, Y1), (23, Y1 - 3, 26, Y1 - 3), (26, Y1 - 3, 26, Y1)],
    # point editing
    1068: square(False) + [(20, 23, 26, 23)],
    1067: square(False) + [(20, 23, 26, 23), (23, 20, 23, 26)],
    1071: square(False),
    1069: square(False) + [(X0, Y0, X1, Y1)],
    1072: square(True),
    1070: square(True) + [(X0, Y1, X1, Y0)],
    # curve tools
    1011: arc(23, 29, 6, math.pi, 2 * math.pi) + [(17, 29, 17, 20), (29, 29, 29, 20)],
    1022: arc(20, 26, 4, math.pi, 2 * math.pi) + arc(28, 26, 4, 0, math.pi),
    1012: arc(23, 26, 6, math.pi, 2 * math.pi) + [(17, 26, 17, 26), (23, 20, 23, 20), (29, 26, 29, 26)],
    1027: [(17, 25, 20, 20), (20, 20, 23, 26), (23, 26, 26, 19), (26, 19, 29, 24)],
    1015: [(17, 29, 20, 18), (20, 18, 29, 21), (29, 21, 26, 29), (26, 29, 17, 29)],
    1023: [(17, 29, 21, 19), (21, 19, 25, 27), (25, 27, 29, 17)],
    # reshape tools
    1044: square(False) + [(X0, 23, 19, 23)],
    1045: square(True) + [(X0, 23, 19, 23)],
    1046: ellipse() + [(22, 16, 24, 16)],
    1047: ellipse() + [(22, 16, 24, 16), (22, 17, 24, 17)],
    1048: box() + [(X1 - 2, Y1 - 2, X1, Y1)],
    # the text path-fit tool: a curve with the alignment point at its left, centre or right
    1063: arc(23, 31, 7, math.pi, 2 * math.pi) + [(16, 18, 16, 26), (17, 18, 17, 26)],
    1064: arc(23, 31, 7, math.pi, 2 * math.pi) + [(23, 16, 23, 22), (22, 16, 22, 22)],
    1065: arc(23, 31, 7, math.pi, 2 * math.pi) + [(30, 18, 30, 26), (29, 18, 29, 26)],
    # the alignment point tool: a path with the point marker (a small box with a dot) on it
    1066: arc(23, 31, 7, math.pi, 2 * math.pi) + [(21, 22, 25, 22), (25, 22, 25, 26),
                                                  (25, 26, 21, 26), (21, 26, 21, 22), (23, 24, 23, 24)],
}


def arrows(vertical):
    # A double arrow through the hot spot (15, 15), across or up and down.
    lines = [(8, 15, 22, 15), (8, 15, 11, 12), (8, 15, 11, 18), (22, 15, 19, 12), (22, 15, 19, 18)]
    return [(y0, x0, y1, x1) for (x0, y0, x1, y1) in lines] if vertical else lines


def magnifier(minus_only):
    # A lens whose centre is the hot spot, with a handle down to the right and a plus or a minus.
    lines = arc(12, 12, 8, 0, 2 * math.pi) + [(18, 18, 27, 27), (19, 18, 28, 27), (18, 19, 27, 28),
                                               (8, 12, 16, 12)]
    return lines if minus_only else lines + [(12, 8, 12, 16)]


# The Zoom tool: zooming in, zooming out (Shift).
ZOOM = {1073: magnifier(False), 1074: magnifier(True)}


# The markers of an edited text: stretched with Shift or Ctrl they change a spacing, whose
# picture sits beside the arrow; the flow marker's cursor points into a further container.
TEXT_MARKERS = {
    1055: arrows(False) + [(12, 20, 12, 25), (18, 20, 18, 25)],
    1054: arrows(False) + [(10, 22, 13, 22), (17, 22, 20, 22), (10, 23, 13, 23), (17, 23, 20, 23)],
    1053: arrows(True) + [(20, 10, 25, 10), (20, 20, 25, 20), (22, 11, 22, 19)],
    1052: arrows(True) + [(20, 11, 26, 11), (20, 15, 26, 15), (20, 19, 26, 19)],
    1051: [(8, 8, 15, 15), (15, 15, 15, 11), (15, 15, 11, 15),
           (16, 16, 26, 16), (26, 16, 26, 26), (26, 26, 16, 26), (16, 26, 16, 16)],
}

# The select tool's cursor while the Duplicate option is on: an arrow whose tip is the hot
# spot, with a plus in a box beside it.
DUPLICATE = {
    1041: [(1, 1, 1, 16), (1, 1, 12, 12), (12, 12, 7, 12), (7, 12, 10, 18), (1, 16, 5, 12),
           (5, 12, 8, 19), (8, 19, 10, 18),
           (14, 17, 24, 17), (24, 17, 24, 27), (24, 27, 14, 27), (14, 27, 14, 17),
           (16, 22, 22, 22), (19, 19, 19, 25)],
}

if __name__ == '__main__':
    out = sys.argv[1]
    for rid, shape in SHAPES.items():
        cursor(os.path.join(out, 'tool%d.cur' % rid), CROSS + shape, (9, 9))
    for rid, shape in TEXT_MARKERS.items():
        cursor(os.path.join(out, 'tool%d.cur' % rid), shape, (15, 15))
    for rid, shape in DUPLICATE.items():
        cursor(os.path.join(out, 'tool%d.cur' % rid), shape, (1, 1))
    for rid, shape in ZOOM.items():
        cursor(os.path.join(out, 'tool%d.cur' % rid), shape, (12, 12))
    with open(os.path.join(out, 'toolcursors.rc'), 'w') as rc:
        rc.write('// The cursors of the drawing tools, drawn by buildtools/art/toolcursors.py. The\n'
                 '// program\'s resource script includes this.\n')
        for rid in sorted(list(SHAPES) + list(TEXT_MARKERS) + list(DUPLICATE) + list(ZOOM)):
            rc.write('CURSOR %d "tool%d.cur"\n' % (rid, rid))
