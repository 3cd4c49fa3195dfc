# Draws the nine frames of the busy cursor: a ring with one spoke that turns
# by a ninth of a turn from frame to frame.
#
#   python3 busycursors.py OUTDIR
import math, os, sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from markglyphs import arc, cursor  # noqa: E402

out = sys.argv[1]
for frame in range(9):
    angle = 2 * math.pi * frame / 9 - math.pi / 2
    spoke = (15, 15, round(15 + 9 * math.cos(angle)), round(15 + 9 * math.sin(angle)))
    cursor(os.path.join(out, 'busy%d.cur' % (frame + 1)), arc(15, 15, 10, 0, 2 * math.pi) + [spoke],
           (15, 15))
