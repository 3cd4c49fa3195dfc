// The transition effects' set-ups and steps.
//
// Sections: pieces and sizes; the effects, each a set-up and a step; the dispatch.
#include "showmedia/transitions.h"

#include <algorithm>

namespace showmedia {

namespace {

// Win32 raster operation codes: copy the source, paint black, invert the destination. The last two
// need no source picture, so Fill can hand them to PatBlt.
constexpr DWORD kSrcCopy = 0xCC0020;
constexpr DWORD kBlackness = 0x42;
constexpr DWORD kDstInvert = 0x550009;

int Width(const TransitionEntry& e) {
  return e.dest.right - e.dest.left;
}
int Height(const TransitionEntry& e) {
  return e.dest.bottom - e.dest.top;
}
int Speed(const TransitionEntry& e) {
  return EffectSpeed(e.effectWord);
}
// The value of a five-speed table for the entry.
int BySpeed(const TransitionEntry& e, const int (&table)[5]) {
  // Speed yields 1 to 5 whatever the effect word holds, so the index stays within 0 to 4.
  return table[Speed(e) - 1];
}
// The floor of 1 keeps small destinations moving: 640 / 40 gives steps of 16, but 30 / 40 would
// give 0 and an effect that never gets past its first strip.
int StepOf(int length, int divisions) {
  return std::max(length / divisions, 1);
}
// Clears the lowest bit, so 75 becomes 74 and 1 becomes 0. The callers put a lower bound on the
// result, because a band or cell of length 0 would stall their loops.
int Even(int v) {
  return v & ~1;
}

// A piece of the new picture at (x, y, w, h) relative to the destination's top left.
void Piece(const TransitionEntry& e, int x, int y, int w, int h) {
  // The same offset is used on both sides, so each piece lands where it belongs in the finished
  // picture. Effects that move the picture need different offsets and call BlitTransitionPiece
  // themselves.
  BlitTransitionPiece(e, e.dest.left + x, e.dest.top + y, w, h, e.source, e.sourceOrigin.x + x,
                      e.sourceOrigin.y + y);
}

void Whole(const TransitionEntry& e) {
  Piece(e, 0, 0, Width(e), Height(e));
}

void Fill(const TransitionEntry& e, DWORD rop) {
  PatBlt(e.window, e.dest.left, e.dest.top, Width(e), Height(e), rop);
}

// A piece across the travel: rows [from, to) of a horizontal band, or columns when vertical.
void Band(const TransitionEntry& e, bool columns, int from, int to) {
  // Empty and reversed ranges are dropped, so the effects may pass strips that have already run
  // past their end.
  if (to <= from) return;
  if (columns)
    Piece(e, from, 0, to - from, Height(e));
  else
    Piece(e, 0, from, Width(e), to - from);
}

// --- Blinds: state 0 band, 1 strip, 2 columns (1) or rows (0). -----------------------------

bool SetupBlinds(TransitionEntry& e) {
  static constexpr int periods[] = {10, 25, 50, 85, 120};
  const bool columns = e.direction != DIR_HORIZONTAL;
  const int extent = columns ? Width(e) : Height(e);
  // An extent of 600 gives (600 + 7) / 8 = 75, made even as 74. At 74 the strip below is 7, so the
  // blinds close in 11 steps, the last one drawing the remaining 4 lines of each band.
  e.state[0] = int16_t(std::max(Even((extent + 7) / 8), 1));
  e.state[1] = int16_t(std::max(e.state[0] / 10, 1));
  e.state[2] = columns;
  e.period = uint16_t(BySpeed(e, periods));
  return true;
}

bool StepBlinds(TransitionEntry& e) {
  const int band = e.state[0], strip = e.state[1];
  const bool columns = e.state[2] != 0;
  const int extent = columns ? Width(e) : Height(e);
  const int from = e.step * strip;
  // All bands advance together, so one test on the band length ends the effect for the whole
  // destination. The last step draws up to the band's end and so picks up what the division by ten
  // left over.
  const bool last = from + strip >= band;
  for (int start = 0; start < extent; start += band) {
    // The last band also takes whatever eight even bands leave at the far edge.
    const int end = start + band >= extent ? extent : start + band;
    // In the band at the far edge this can lie beyond the extent: with 600 lines and bands of 74
    // the one starting at 592 ends at 666. BlitTransitionPiece cuts off the excess.
    const int bandEnd = start + band >= extent ? std::max(end, start + band) : end;
    Band(e, columns, start + from, last ? bandEnd : std::min(start + from + strip, end));
  }
  return last;
}

// --- Box: state 0 dx, 1 dy, 2 in (1) or out (0), 3..6 the current rectangle. ---------------

bool SetupBox(TransitionEntry& e) {
  static constexpr int divisions[] = {40, 45, 55, 70, 90};
  static constexpr int periods[] = {1, 5, 10, 20, 40};
  const int w = Width(e), h = Height(e);
  e.state[0] = int16_t(StepOf(w, BySpeed(e, divisions)));
  e.state[1] = int16_t(StepOf(h, BySpeed(e, divisions)));
  e.state[2] = e.direction == DIR_IN;
  e.period = uint16_t(BySpeed(e, periods));
  // Inward needs no stored rectangle, because StepBox derives it from the step number.
  if (e.state[2]) return true;
  // Out starts from the first empty rectangle that shrinking the whole one reaches.
  int l = 0, t = 0, r = w, b = h;
  // Stops as soon as one side is used up. The other side may still have length, but the rectangle
  // then has no area, so nothing inside it is left undrawn when the rings grow outwards.
  while (l < r && t < b) {
    l += e.state[0];
    t += e.state[1];
    r -= e.state[0];
    b -= e.state[1];
  }
  // A side that overshot collapses to its middle: a width of 650 with dx 16 reaches l 336 and r
  // 314, and both become 325.
  if (l > r) l = r = (l + r) / 2;
  if (t > b) t = b = (t + b) / 2;
  e.state[3] = int16_t(l);
  e.state[4] = int16_t(t);
  e.state[5] = int16_t(r);
  e.state[6] = int16_t(b);
  return true;
}

struct Area {
  int left, top, right, bottom;
};

// The four strips between an outer rectangle and the inner one inside it.
void Ring(const TransitionEntry& e, const Area& outer, const Area& inner) {
  // The top and bottom strips take the full outer width, the side strips just the inner height, so
  // no pixel is drawn twice. Strips without width or height are dropped by BlitTransitionPiece.
  Piece(e, outer.left, outer.top, outer.right - outer.left, inner.top - outer.top);
  Piece(e, outer.left, inner.bottom, outer.right - outer.left, outer.bottom - inner.bottom);
  Piece(e, outer.left, inner.top, inner.left - outer.left, inner.bottom - inner.top);
  Piece(e, inner.right, inner.top, outer.right - inner.right, inner.bottom - inner.top);
}

bool StepBox(TransitionEntry& e) {
  const int w = Width(e), h = Height(e), dx = e.state[0], dy = e.state[1];
  if (e.state[2]) {
    const int n = e.step;
    const Area outer{n * dx, n * dy, w - n * dx, h - n * dy};
    const Area inner{outer.left + dx, outer.top + dy, outer.right - dx, outer.bottom - dy};
    // When the next inner rectangle would be empty, what remains is drawn in one piece. A ring
    // around a rectangle with negative size would make the strips overlap.
    if (inner.left >= inner.right || inner.top >= inner.bottom) {
      Piece(e, outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top);
      return true;
    }
    Ring(e, outer, inner);
    return false;
  }
  const Area inner{e.state[3], e.state[4], e.state[5], e.state[6]};
  // The growth is clamped to the picture, and the clamped rectangle is stored as the next step's
  // inner one. One axis may arrive earlier than the other; it then stays at its edges with empty
  // strips while the other goes on.
  const Area outer{std::max(0, inner.left - dx), std::max(0, inner.top - dy),
                   std::min(w, inner.right + dx), std::min(h, inner.bottom + dy)};
  Ring(e, outer, inner);
  e.state[3] = int16_t(outer.left);
  e.state[4] = int16_t(outer.top);
  e.state[5] = int16_t(outer.right);
  e.state[6] = int16_t(outer.bottom);
  return outer.left == 0 && outer.top == 0 && outer.right == w && outer.bottom == h;
}

// --- Checkerboard: state 0 cell length, 1 strip, 2 horizontal travel, 3 backwards. ----------

bool SetupCheckerboard(TransitionEntry& e) {
  static constexpr int divisions[] = {8, 10, 12, 14, 16};
  static constexpr int periods[] = {1, 12, 24, 48, 96};
  const bool horizontal = e.direction == DIR_LEFT || e.direction == DIR_RIGHT;
  // A cell is a quarter of the travel, and half a cell is both the row height and the stagger
  // between rows. A width of 640 gives cells of 160, rows of 80 and, at speed 1, strips of 20, so
  // eight steps.
  const int length = std::max(Even((horizontal ? Width(e) : Height(e)) / 4), 16);
  e.state[0] = int16_t(length);
  e.state[1] = int16_t(StepOf(length, BySpeed(e, divisions)));
  e.state[2] = horizontal;
  e.state[3] = e.direction == DIR_UP || e.direction == DIR_LEFT;
  e.period = uint16_t(BySpeed(e, periods));
  return true;
}

bool StepCheckerboard(TransitionEntry& e) {
  const int length = e.state[0], strip = e.state[1], half = length / 2;
  const bool horizontal = e.state[2] != 0, backwards = e.state[3] != 0;
  const int along = horizontal ? Width(e) : Height(e);
  const int across = horizontal ? Height(e) : Width(e);
  const int from = e.step * strip;
  // Strips need not divide the cell evenly, so the last one is stretched or cut to end exactly at
  // the cell length.
  const bool last = from + strip >= length;
  const int to = last ? length : from + strip;
  // Odd rows start half a cell earlier. With cells of 160, after half the steps even rows have
  // filled 0 to 80 and 160 to 240, odd rows 80 to 160, which is the checkerboard; the second half
  // fills the gaps. The negative start of odd rows covers the near edge, and BlitTransitionPiece
  // clips what lies outside.
  for (int c = 0; c * half < across; ++c) {
    const int offset = c % 2 ? half : 0;
    for (int start = -offset; start < along; start += length) {
      // Backwards mirrors the strip inside its own cell: in a cell of 160 the first strip of 20
      // lies at 140 to 160 instead of 0 to 20.
      int a = backwards ? start + length - to : start + from;
      int b = backwards ? start + length - from : start + to;
      if (horizontal)
        Piece(e, a, c * half, b - a, half);
      else
        Piece(e, c * half, a, half, b - a);
    }
  }
  return last;
}

// --- Cut Through Black and X-ray. ------------------------------------------------------------

bool SetupCutThroughBlack(TransitionEntry& e) {
  static constexpr int periods[] = {1, 10, 50, 100, 150};
  e.period = uint16_t(BySpeed(e, periods));
  return true;
}

bool StepCutThroughBlack(TransitionEntry& e) {
  // Takes two steps: black first, then the picture, so the period chosen in the set-up is what
  // separates the two.
  if (e.step == 0) {
    Fill(e, kBlackness);
    return false;
  }
  Whole(e);
  return true;
}

bool SetupXray(TransitionEntry& e) {
  static constexpr int periods[] = {5, 10, 20, 40, 60};
  e.period = uint16_t(BySpeed(e, periods));
  return true;
}

bool StepXray(TransitionEntry& e) {
  // Steps 0 to 6 invert the old picture seven times, step 7 draws the new one, and steps 8 to 15
  // invert it eight times. That count must stay even, or the new picture would end up in inverted
  // colours. Step 16 draws nothing.
  if (e.step == 16) return true;
  if (e.step == 7)
    Whole(e);
  else
    Fill(e, kDstInvert);
  return false;
}

// --- Random Bars: state 0 rows (0) or columns (1); lines holds the lines drawn. -------------

bool SetupRandomBars(TransitionEntry& e) {
  static constexpr int periods[] = {1, 4, 8, 12, 16};
  e.state[0] = e.direction == DIR_VERTICAL;
  const int count = e.state[0] ? Width(e) : Height(e);
  // Without lines there is nothing to pick from. Returning false makes SetupTransition fall back
  // to the plain replacement.
  if (count <= 0) return false;
  e.lines.assign(size_t(count), 0);
  // The tick count seeds the generator, so the order of the lines differs from one run to another.
  e.random = GetTickCount();
  e.period = uint16_t(BySpeed(e, periods));
  return true;
}

bool StepRandomBars(TransitionEntry& e) {
  const int count = int(e.lines.size());
  if (count == 0) {
    Whole(e);
    return true;
  }
  // The C library's generator, kept in the entry so that no other user of rand() is disturbed.
  e.random = e.random * 214013u + 2531011u;
  // The number picks a line, and if that one is drawn already the search moves on to the next free
  // one, wrapping at the end. It ends because each step marks one line and the effect finishes
  // after count steps, so a free line remains at this point. After the last step no further step
  // may run without a new set-up.
  int line = int((e.random >> 16) & 0x7FFF) % count;
  while (e.lines[size_t(line)]) line = (line + 1) % count;
  e.lines[size_t(line)] = 1;
  Band(e, e.state[0] != 0, line, line + 1);
  return e.step + 1 >= count;
}

// --- Split: state 0 step, 1 columns, 2 inward. ------------------------------------------------

bool SetupSplit(TransitionEntry& e) {
  static constexpr int divisions[] = {40, 50, 60, 70, 80};
  static constexpr int periods[] = {2, 5, 10, 14, 20};
  const bool columns = e.direction == DIR_VERTICAL_IN || e.direction == DIR_VERTICAL_OUT;
  const int extent = columns ? Width(e) : Height(e);
  // The step divides half the extent, as two strips move at once. Directions other than the four
  // named here and below act as horizontal outward.
  e.state[0] = int16_t(StepOf(extent / 2, BySpeed(e, divisions)));
  e.state[1] = columns;
  e.state[2] = e.direction == DIR_HORIZONTAL_IN || e.direction == DIR_VERTICAL_IN;
  e.period = uint16_t(BySpeed(e, periods));
  return true;
}

bool StepSplit(TransitionEntry& e) {
  const bool columns = e.state[1] != 0;
  const int extent = columns ? Width(e) : Height(e), s = e.state[0], n = e.step;
  const int mid = extent / 2;
  if (e.state[2]) {
    // The two strips meet when together they span the extent. With 500 lines and steps of 6 this
    // happens at n = 41, since 2 * 42 * 6 = 504; the strips are then cut at the middle, 246 to 250
    // and 250 to 254.
    const bool last = 2 * (n + 1) * s >= extent;
    Band(e, columns, n * s, last ? mid : (n + 1) * s);
    Band(e, columns, last ? mid : extent - (n + 1) * s, extent - n * s);
    return last;
  }
  // Both edges must be reached, since with an odd extent the far half is one line longer than the
  // near one. If the near half is complete first, its band is empty and Band drops it.
  const bool last = mid - (n + 1) * s <= 0 && mid + (n + 1) * s >= extent;
  Band(e, columns, last ? 0 : std::max(mid - (n + 1) * s, 0), mid - n * s);
  Band(e, columns, mid + n * s, last ? extent : std::min(mid + (n + 1) * s, extent));
  return last;
}

// --- Wipe: state 0 step; the diagonal variants follow the entering corner. ----------------

bool SetupWipe(TransitionEntry& e) {
  const int w = Width(e), h = Height(e);
  switch (e.direction) {
    case DIR_UP: {
      static constexpr int periods[] = {1, 4, 10, 16, 24};
      e.state[0] = int16_t(StepOf(h, 100));
      e.period = uint16_t(BySpeed(e, periods));
      return true;
    }
    case DIR_LEFT:
    case DIR_RIGHT: {
      static constexpr int periods[] = {1, 5, 15, 30, 40};
      e.state[0] = int16_t(StepOf(w, 80));
      e.period = uint16_t(BySpeed(e, periods));
      return true;
    }
    case DIR_LEFT_UP:
    case DIR_LEFT_DOWN:
    case DIR_RIGHT_UP:
    case DIR_RIGHT_DOWN: {
      static constexpr int periods[] = {1, 5, 15, 35, 50};
      e.state[0] = int16_t(StepOf(w, 80));
      e.period = uint16_t(BySpeed(e, periods));
      return true;
    }
    default: {
      // The direction is written back because StepWipe treats every value outside its four
      // straight cases as a diagonal.
      e.direction = DIR_DOWN;
      static constexpr int periods[] = {1, 5, 10, 20, 30};
      e.state[0] = int16_t(StepOf(h, 100));
      e.period = uint16_t(BySpeed(e, periods));
      return true;
    }
  }
}

bool StepWipe(TransitionEntry& e) {
  const int w = Width(e), h = Height(e), s = e.state[0], n = e.step;
  switch (e.direction) {
    case DIR_DOWN:
    case DIR_UP:
    case DIR_LEFT:
    case DIR_RIGHT: {
      const bool columns = e.direction == DIR_LEFT || e.direction == DIR_RIGHT;
      const int extent = columns ? w : h;
      const bool last = (n + 1) * s >= extent;
      // The strip is measured from the entering edge. Up and left mirror it: with a height of 480
      // and steps of 4, the first strip of an upward wipe is 476 to 480.
      const int a = n * s, b = last ? extent : (n + 1) * s;
      if (e.direction == DIR_DOWN || e.direction == DIR_RIGHT)
        Band(e, columns, a, b);
      else
        Band(e, columns, extent - b, extent - a);
      return last;
    }
    default: {
      // The entering corner after (n + 1) x step points of the line between the corners.
      const int points = std::max(w, h) + 1;
      // The corner moves along the longer side point by point and the shorter side follows in
      // proportion. For 640 x 480 with steps of 8 the first corner is (8, 6) and the second (16,
      // 12).
      const int count = (n + 1) * s;
      const bool last = count >= points;
      const int k = std::min(count, points - 1), before = std::min(n * s, points - 1);
      const int cx = int(int64_t(k) * w / (points - 1)), cy = int(int64_t(k) * h / (points - 1));
      const int px = int(int64_t(before) * w / (points - 1)),
                py = int(int64_t(before) * h / (points - 1));
      // The direction names the travel, so a wipe to the right enters from the left and a downward
      // one from the top.
      const bool fromLeft = e.direction == DIR_RIGHT_UP || e.direction == DIR_RIGHT_DOWN;
      const bool fromTop = e.direction == DIR_LEFT_DOWN || e.direction == DIR_RIGHT_DOWN;
      if (last) {
        Whole(e);
        return true;
      }
      // The row and column strips between the corner's last place and its new one.
      const int x0 = fromLeft ? 0 : w - cx, y0 = fromTop ? 0 : h - cy;
      // Together the two strips form an L around the area already shown. Going from (8, 6) to (16,
      // 12) from the top left, the row strip is 16 x 6 at y = 6 and the column strip 8 x 12 at x =
      // 8. They share the new corner, where the same pixels are simply copied twice.
      Piece(e, x0, fromTop ? py : h - cy, cx, cy - py);
      Piece(e, fromLeft ? px : w - cx, y0, cx - px, cy);
      return false;
    }
  }
}

// --- Cover and Uncover: state 0 step; 1 diagonal points. ------------------------------------

// Which way a variant travels: (1, 0) right, (0, 1) down, and so on.
void Travel(uint8_t direction, int& sx, int& sy) {
  sx = sy = 0;
  switch (direction) {
    case DIR_UP:
      sy = -1;
      break;
    case DIR_LEFT:
      sx = -1;
      break;
    case DIR_RIGHT:
      sx = 1;
      break;
    case DIR_LEFT_UP:
      sx = -1;
      sy = -1;
      break;
    case DIR_LEFT_DOWN:
      sx = -1;
      sy = 1;
      break;
    case DIR_RIGHT_UP:
      sx = 1;
      sy = -1;
      break;
    case DIR_RIGHT_DOWN:
      sx = 1;
      sy = 1;
      break;
    // DIR_DOWN has no case of its own and is handled here.
    default:
      sy = 1;
      break;
  }
}

// A range test, so it depends on the slide directions being numbered consecutively from DIR_UP to
// DIR_RIGHT_DOWN.
bool IsSlideDirection(uint8_t d) {
  return d >= DIR_UP && d <= DIR_RIGHT_DOWN;
}

// The distance travelled after step n along each axis: orthogonal variants step by step, the
// diagonal ones follow the line between the corners, (n + 1) x step points along it.
void Travelled(const TransitionEntry& e, int n, int& ox, int& oy) {
  int sx, sy;
  Travel(e.direction, sx, sy);
  const int w = Width(e), h = Height(e), k = (n + 1) * e.state[0];
  // Both axes take their share of one position, so they reach the far corner in the same step. At
  // 640 x 480 a position of 30 gives ox 30 and oy 22. The products are formed in 64 bits.
  if (sx && sy) {
    const int points = std::max(w, h);
    const int at = std::min(k, points);
    ox = int(int64_t(at) * w / std::max(points, 1));
    oy = int(int64_t(at) * h / std::max(points, 1));
    return;
  }
  ox = sx ? std::min(k, w) : 0;
  oy = sy ? std::min(k, h) : 0;
}

bool SetupCover(TransitionEntry& e) {
  static constexpr int divisions[] = {16, 24, 36, 48, 60};
  static constexpr int periods[] = {1, 4, 10, 16, 24};
  if (!IsSlideDirection(e.direction)) e.direction = DIR_DOWN;
  // The height sets the step for sideways travel too. A height of 480 at speed 1 gives 30, so a
  // vertical cover takes 16 steps, while one across a width of 640 takes 22.
  e.state[0] = int16_t(StepOf(Height(e), BySpeed(e, divisions)));
  e.period = uint16_t(BySpeed(e, periods));
  return true;
}

bool StepCover(TransitionEntry& e) {
  int sx, sy, ox, oy;
  Travel(e.direction, sx, sy);
  Travelled(e, e.step, ox, oy);
  const int w = Width(e), h = Height(e);
  // An axis without travel counts as arrived. The same test decides the end of StepUncover.
  const bool last = (!sx || ox >= w) && (!sy || oy >= h);
  if (last) {
    Whole(e);
    return true;
  }
  // The picture's leading part at the entering edge: it has moved (ox, oy) in.
  const int vw = sx ? ox : w, vh = sy ? oy : h;
  const int dx = sx > 0 ? 0 : w - vw, dy = sy > 0 ? 0 : h - vh;
  const int srcX = sx > 0 ? w - vw : 0, srcY = sy > 0 ? h - vh : 0;
  BlitTransitionPiece(e, e.dest.left + dx, e.dest.top + dy, vw, vh, e.source,
                      e.sourceOrigin.x + srcX, e.sourceOrigin.y + srcY);
  return false;
}

bool SetupUncover(TransitionEntry& e) {
  static constexpr int down[] = {20, 28, 40, 52, 64};
  static constexpr int up[] = {16, 24, 36, 48, 60};
  static constexpr int periods[] = {1, 4, 10, 16, 24};
  if (!IsSlideDirection(e.direction)) e.direction = DIR_DOWN;
  // This comparison is why the set-up first replaces an unknown direction by DIR_DOWN. Up has its
  // own table with fewer, longer steps; sideways and diagonal travel divide the width instead of
  // the height.
  if (e.direction == DIR_DOWN)
    e.state[0] = int16_t(StepOf(Height(e), BySpeed(e, down)));
  else if (e.direction == DIR_UP)
    e.state[0] = int16_t(StepOf(Height(e), BySpeed(e, up)));
  else
    e.state[0] = int16_t(StepOf(Width(e), BySpeed(e, down)));
  e.period = uint16_t(BySpeed(e, periods));
  return true;
}

bool StepUncover(TransitionEntry& e) {
  int sx, sy, ox, oy, px = 0, py = 0;
  Travel(e.direction, sx, sy);
  Travelled(e, e.step, ox, oy);
  // The first step has nothing before it, so the previous distance stays 0.
  if (e.step) Travelled(e, e.step - 1, px, py);
  const int w = Width(e), h = Height(e);
  const bool last = (!sx || ox >= w) && (!sy || oy >= h);
  if (last) {
    Whole(e);
    return true;
  }
  // The old picture moves on by what this step adds; what it leaves shows the new one.
  const int dX = sx * ox, dY = sy * oy, mX = dX - sx * px, mY = dY - sy * py;
  // The part of the destination that still shows the old picture once it has moved by the total
  // distance.
  const int x0 = std::max(0, dX), x1 = std::min(w, w + dX);
  const int y0 = std::max(0, dY), y1 = std::min(h, h + dY);
  if (x1 > x0 && y1 > y0)
    BitBlt(e.window, e.dest.left + x0, e.dest.top + y0, x1 - x0, y1 - y0, e.window,
           e.dest.left + x0 - mX, e.dest.top + y0 - mY, kSrcCopy);
  // The whole uncovered area is drawn, not just what this step added. A diagonal variant draws one
  // strip along a horizontal edge and one along a vertical edge.
  if (dY > 0) Piece(e, 0, 0, w, dY);
  if (dY < 0) Piece(e, 0, h + dY, w, -dY);
  if (dX > 0) Piece(e, 0, 0, dX, h);
  if (dX < 0) Piece(e, w + dX, 0, -dX, h);
  return false;
}

// --- Stretch: state 0 step, 1 kind (0 from an edge, 1 from the middle), 2 columns. ----------

bool SetupStretch(TransitionEntry& e) {
  static constexpr int divisions[] = {4, 6, 8, 10, 12};
  static constexpr int periods[] = {1, 2, 5, 10, 15};
  switch (e.direction) {
    case DIR_UP:
    case DIR_LEFT:
    case DIR_RIGHT:
    case DIR_HORIZONTAL_OUT:
    case DIR_VERTICAL_OUT:
      break;
    // Directions this effect has no form for become DIR_DOWN, which StepStretch draws in its
    // default case.
    default:
      e.direction = DIR_DOWN;
  }
  const bool columns =
      e.direction == DIR_LEFT || e.direction == DIR_RIGHT || e.direction == DIR_VERTICAL_OUT;
  // Half the extent is divided for all variants, so those from an edge take about twice as many
  // steps as those from the middle: at a height of 480 and speed 1 the step is 60, which makes
  // eight steps against four.
  e.state[0] = int16_t(StepOf((columns ? Width(e) : Height(e)) / 2, BySpeed(e, divisions)));
  e.state[2] = columns;
  e.period = uint16_t(BySpeed(e, periods));
  return true;
}

// Draws straight into the window without the clipping of BlitTransitionPiece, so callers must keep
// the target inside the destination. StepStretch does so by limiting its bands to the extent.
void Stretch(const TransitionEntry& e, int x, int y, int w, int h, int sx, int sy, int sw, int sh) {
  if (w <= 0 || h <= 0) return;
  StretchBlt(e.window, e.dest.left + x, e.dest.top + y, w, h, e.source, e.sourceOrigin.x + sx,
             e.sourceOrigin.y + sy, sw, sh, kSrcCopy);
}

bool StepStretch(TransitionEntry& e) {
  const int w = Width(e), h = Height(e);
  const bool columns = e.state[2] != 0;
  const int extent = columns ? w : h;
  // The band grows each step and the complete picture is squeezed into it again, so every step
  // redraws the entire band.
  const int band = std::min((e.step + 1) * e.state[0], extent);
  const bool last = band >= extent;
  switch (e.direction) {
    case DIR_UP:
      Stretch(e, 0, h - band, w, band, 0, 0, w, h);
      break;
    case DIR_RIGHT:
      Stretch(e, 0, 0, band, h, 0, 0, w, h);
      break;
    case DIR_LEFT:
      Stretch(e, w - band, 0, band, h, 0, 0, w, h);
      break;
    case DIR_HORIZONTAL_OUT:
    case DIR_VERTICAL_OUT: {
      // Each half of the picture into its half of the band around the middle.
      const int mid = extent / 2;
      // With an odd extent the second half is one line longer: 481 splits into 240 and 241, so
      // each half has its own limit.
      const int upper = std::min(band, mid), lower = std::min(band, extent - mid);
      if (columns) {
        Stretch(e, mid - upper, 0, upper, h, 0, 0, mid, h);
        Stretch(e, mid, 0, lower, h, mid, 0, w - mid, h);
      } else {
        Stretch(e, 0, mid - upper, w, upper, 0, 0, w, mid);
        Stretch(e, 0, mid, w, lower, 0, mid, w, h - mid);
      }
      const bool full = upper >= mid && lower >= extent - mid;
      if (full) Whole(e);
      return full;
    }
    default:
      Stretch(e, 0, 0, w, band, 0, 0, w, h);
      break;
  }
  // The finished picture is copied once more without scaling.
  if (last) Whole(e);
  return last;
}

// --- Weave: state 0 step, 1 strip, 2 columns. ----------------------------------------------

bool SetupWeave(TransitionEntry& e) {
  static constexpr int divisions[] = {10, 16, 28, 36, 44};
  static constexpr int periods[] = {1, 2, 15, 20, 20};
  const bool columns = e.direction == DIR_VERTICAL;
  const int across = columns ? Width(e) : Height(e);
  const int along = columns ? Height(e) : Width(e);
  e.state[0] = int16_t(StepOf(along, BySpeed(e, divisions)));
  // Rounding up makes twelve strips cover the picture: 480 lines give strips of 40. The minimum of
  // 8 keeps strips from getting too thin in small destinations.
  e.state[1] = int16_t(std::max((across + 11) / 12, 8));
  e.state[2] = columns;
  e.period = uint16_t(BySpeed(e, periods));
  return true;
}

bool StepWeave(TransitionEntry& e) {
  const bool columns = e.state[2] != 0;
  const int w = Width(e), h = Height(e), along = columns ? h : w, strip = e.state[1];
  const int shown = std::min((e.step + 1) * e.state[0], along);
  if (shown >= along) {
    Whole(e);
    return true;
  }
  // Strips past the far edge are clipped away, as the thirteenth and fourteenth are at 480 lines
  // with strips of 40.
  for (int i = 0; i < 14; ++i) {
    // Even strips come in from the start, odd ones from the end, leading part first.
    const int at = i % 2 ? along - shown : 0, from = i % 2 ? 0 : along - shown;
    if (columns)
      BlitTransitionPiece(e, e.dest.left + i * strip, e.dest.top + at, strip, shown, e.source,
                          e.sourceOrigin.x + i * strip, e.sourceOrigin.y + from);
    else
      BlitTransitionPiece(e, e.dest.left + at, e.dest.top + i * strip, shown, strip, e.source,
                          e.sourceOrigin.x + from, e.sourceOrigin.y + i * strip);
  }
  return false;
}

// --- Waterfall: state 0 band height, 1 bands. ---------------------------------------------

bool SetupWaterfall(TransitionEntry& e) {
  static constexpr int periods[] = {0, 2, 3, 4, 6};
  const int h = Height(e);
  e.state[0] = int16_t(std::max(h / 16, 16));
  // Rounded up, so a partial band at the bottom counts as one; its rows below the picture are
  // clipped.
  e.state[1] = int16_t(std::max((h + e.state[0] - 1) / e.state[0], 1));
  e.period = uint16_t(BySpeed(e, periods));
  return true;
}

bool StepWaterfall(TransitionEntry& e) {
  const int band = e.state[0], bands = e.state[1], k = e.step;
  const int zone = std::min(k + 1, bands);
  // Each band draws one row per step and starts one step after the band above it. With bands of
  // 30, step 2 draws rows 2, 31 and 60. Bands that have drawn all their rows are skipped.
  for (int j = 0; j < zone; ++j) {
    const int row = k - j;
    if (row >= 0 && row < band) Piece(e, 0, j * band + row, Width(e), 1);
  }
  // The last band starts at step bands - 1 and needs band steps, so 16 bands of 30 rows end with
  // step 44.
  return k - (bands - 1) >= band - 1;
}

// --- Rain: state 0 column width, 1 drop, 2 columns (travel across), 3 backwards. -----------

constexpr int kRainShifts[20] = {6, -7, 7, 2,  -1, 5, -6, -3, 0,  -10,
                                 1, -5, 4, -8, 3,  8, -4, -9, -2, 9};

bool SetupRain(TransitionEntry& e) {
  static constexpr int divisions[] = {40, 50, 60, 70, 80};
  static constexpr int drops[] = {16, 8, 6, 4, 2};
  static constexpr int periods[] = {1, 1, 4, 8, 8};
  const bool horizontal = e.direction == DIR_LEFT || e.direction == DIR_RIGHT;
  const int across = horizontal ? Height(e) : Width(e);
  // The minimum of 2 also keeps StepRain's column loop advancing and its span above zero when the
  // destination is tiny.
  e.state[0] = int16_t(std::max(Even(across / BySpeed(e, divisions)), 2));
  e.state[1] = int16_t(BySpeed(e, drops));
  e.state[2] = horizontal;
  e.state[3] = e.direction == DIR_UP || e.direction == DIR_LEFT;
  e.period = uint16_t(BySpeed(e, periods));
  return true;
}

bool StepRain(TransitionEntry& e) {
  // The pattern repeats every 20 column widths along the travel, so the effect ends once each drop
  // has run through one span, however long the destination is. Columns of 16 with drops of 16 need
  // 320 / 16 = 20 steps.
  const int col = e.state[0], drop = e.state[1], span = 20 * col;
  const bool horizontal = e.state[2] != 0, backwards = e.state[3] != 0;
  const int along = horizontal ? Width(e) : Height(e);
  const int across = horizontal ? Height(e) : Width(e);
  const int from = e.step * drop;
  const bool last = from + drop >= span;
  const int to = last ? span : from + drop;
  for (int c = 0; c * col < across; ++c) {
    // The 20 shifts are all different modulo 20, so no two columns in a group of 20 start level. A
    // remainder keeps the sign of a negative value in C++, hence the second one: with columns of
    // 16, shift -7 gives -112, which becomes 208.
    const int shift = ((kRainShifts[c % 20] * col) % span + span) % span;
    // Starting one span early fills the part before the shifted start; pieces outside the
    // destination are clipped.
    for (int start = shift - span; start < along; start += span) {
      // Backwards measures the same stretch from the far edge, which mirrors the entire pattern.
      const int a = backwards ? along - (start + to) : start + from;
      const int b = backwards ? along - (start + from) : start + to;
      if (horizontal)
        Piece(e, a, c * col, b - a, col);
      else
        Piece(e, c * col, a, col, b - a);
    }
  }
  return last;
}

// --- Spiral: state 0 block width, 1 block height; blocks holds the path. ------------------

bool SetupSpiral(TransitionEntry& e) {
  static constexpr int periods[] = {1, 2, 5, 10, 15};
  const int w = Width(e), h = Height(e);
  if (w <= 0 || h <= 0) return false;
  const int bw = std::max(Even((w + 11) / 12), 16);
  // The block keeps the picture's proportions: 640 x 480 gives blocks of 54 x 40 in a grid of 12
  // by 12, whose last column is clipped at the right edge.
  const int bh = std::max(int(int32_t(h) * bw / w), 1);
  e.state[0] = int16_t(bw);
  e.state[1] = int16_t(bh);
  const int cols = (w + bw - 1) / bw, rows = (h + bh - 1) / bh;
  // The inward path along the edges, clockwise from the top left; counterclockwise runs it
  // mirrored from the top right, and the Out variants run it backwards from the centre.
  const bool counter =
      e.direction == DIR_COUNTERCLOCKWISE_IN || e.direction == DIR_COUNTERCLOCKWISE_OUT;
  const bool out = e.direction == DIR_CLOCKWISE_OUT || e.direction == DIR_COUNTERCLOCKWISE_OUT;
  e.blocks.clear();
  int left = 0, top = 0, right = cols - 1, bottom = rows - 1;
  while (left <= right && top <= bottom) {
    // Each pass walks one ring and then shrinks the bounds. A block is packed with its column in
    // the high 16 bits and its row in the low 16. A grid of 3 by 3 goes along the top, down the
    // right, back along the bottom, up the left and ends in the centre.
    for (int c = left; c <= right; ++c) e.blocks.push_back(uint32_t(c) << 16 | uint32_t(top));
    for (int r = top + 1; r <= bottom; ++r) e.blocks.push_back(uint32_t(right) << 16 | uint32_t(r));
    // If the ring is a single row, the way back would list its blocks a second time.
    if (top < bottom)
      for (int c = right - 1; c >= left; --c)
        e.blocks.push_back(uint32_t(c) << 16 | uint32_t(bottom));
    // Likewise for a ring that is a single column. The corner blocks are left out here because the
    // top and bottom runs already hold them.
    if (left < right)
      for (int r = bottom - 1; r > top; --r) e.blocks.push_back(uint32_t(left) << 16 | uint32_t(r));
    ++left;
    ++top;
    --right;
    --bottom;
  }
  if (counter)
    for (auto& b : e.blocks) b = uint32_t(cols - 1 - int(b >> 16)) << 16 | (b & 0xFFFF);
  if (out) std::reverse(e.blocks.begin(), e.blocks.end());
  e.period = uint16_t(BySpeed(e, periods));
  return true;
}

bool StepSpiral(TransitionEntry& e) {
  // The step number is the index into the path, one block per step.
  if (e.step >= e.blocks.size()) return true;
  const uint32_t b = e.blocks[e.step];
  Piece(e, int(b >> 16) * e.state[0], int(b & 0xFFFF) * e.state[1], e.state[0], e.state[1]);
  return e.step + 1u >= e.blocks.size();
}

bool StepReplace(TransitionEntry& e) {
  Whole(e);
  return true;
}

}  // namespace

int EffectSpeed(uint16_t effectWord) {
  // The speed sits in the top three bits: 0x2000 gives 1 and 0x6000 gives 3. The values 0, 6 and 7
  // are no speeds and become 2, so table lookups can rely on 1 to 5.
  const int s = (effectWord >> 13) & 7;
  return s >= 1 && s <= 5 ? s : 2;
}

void BlitTransitionPiece(const TransitionEntry& entry, int x, int y, int width, int height,
                         HDC source, int sourceX, int sourceY) {
  // A cut on the left or top also moves the source, or the picture would shift against its place.
  // With the destination starting at 100, a piece at 80 of width 50 becomes one at 100 of width
  // 30, read 20 further into the source.
  if (x < entry.dest.left) {
    const int cut = entry.dest.left - x;
    x += cut;
    sourceX += cut;
    width -= cut;
  }
  if (y < entry.dest.top) {
    const int cut = entry.dest.top - y;
    y += cut;
    sourceY += cut;
    height -= cut;
  }
  // On the right and bottom just the size shrinks. A piece entirely outside ends up with a size of
  // zero or less and is not drawn.
  width = std::min(width, int(entry.dest.right) - x);
  height = std::min(height, int(entry.dest.bottom) - y);
  if (width <= 0 || height <= 0) return;
  BitBlt(entry.window, x, y, width, height, source, sourceX, sourceY, kSrcCopy);
}

// Prepares an entry for its first step; the destination and effect word must be set beforehand,
// since the set-ups derive their sizes from them. The word holds the effect in its low byte, the
// direction in bits 8 to 12 and the speed in bits 13 to 15. Earlier state, lines and blocks are
// cleared, so an entry can be used again.
bool SetupTransition(TransitionEntry& entry) {
  entry.step = 0;
  entry.period = 0;
  entry.effect = uint8_t(entry.effectWord & 0xFF);
  entry.direction = uint8_t((entry.effectWord >> 8) & 0x1F);
  std::fill(std::begin(entry.state), std::end(entry.state), int16_t(0));
  entry.lines.clear();
  entry.blocks.clear();
  bool ready = false;
  switch (entry.effect) {
    case EFFECT_BLINDS:
      ready = SetupBlinds(entry);
      break;
    case EFFECT_BOX:
      ready = SetupBox(entry);
      break;
    case EFFECT_CHECKERBOARD:
      ready = SetupCheckerboard(entry);
      break;
    case EFFECT_COVER:
      ready = SetupCover(entry);
      break;
    case EFFECT_RAIN:
      ready = SetupRain(entry);
      break;
    case EFFECT_SPIRAL:
      ready = SetupSpiral(entry);
      break;
    case EFFECT_STRETCH:
      ready = SetupStretch(entry);
      break;
    case EFFECT_UNCOVER:
      ready = SetupUncover(entry);
      break;
    case EFFECT_WATERFALL:
      ready = SetupWaterfall(entry);
      break;
    case EFFECT_WEAVE:
      ready = SetupWeave(entry);
      break;
    case EFFECT_CUT_THROUGH_BLACK:
      ready = SetupCutThroughBlack(entry);
      break;
    case EFFECT_RANDOM_BARS:
      ready = SetupRandomBars(entry);
      break;
    case EFFECT_SPLIT:
      ready = SetupSplit(entry);
      break;
    case EFFECT_WIPE:
      ready = SetupWipe(entry);
      break;
    case EFFECT_XRAY:
      ready = SetupXray(entry);
      break;
    default:
      break;
  }
  // An effect without a set-up, or one whose set-up declined, becomes a replacement that finishes
  // in a single step. The result is therefore true in either case.
  if (!ready) {
    entry.effect = EFFECT_REPLACE;
    entry.period = 0;
  }
  return true;
}

// Draws one step and returns true when the picture is complete. SetupTransition must have run
// first, as the effects read their sizes from the state it filled.
bool StepTransition(TransitionEntry& entry) {
  bool done = true;
  switch (entry.effect) {
    case EFFECT_BLINDS:
      done = StepBlinds(entry);
      break;
    case EFFECT_BOX:
      done = StepBox(entry);
      break;
    case EFFECT_CHECKERBOARD:
      done = StepCheckerboard(entry);
      break;
    case EFFECT_COVER:
      done = StepCover(entry);
      break;
    case EFFECT_RAIN:
      done = StepRain(entry);
      break;
    case EFFECT_SPIRAL:
      done = StepSpiral(entry);
      break;
    case EFFECT_STRETCH:
      done = StepStretch(entry);
      break;
    case EFFECT_UNCOVER:
      done = StepUncover(entry);
      break;
    case EFFECT_WATERFALL:
      done = StepWaterfall(entry);
      break;
    case EFFECT_WEAVE:
      done = StepWeave(entry);
      break;
    case EFFECT_CUT_THROUGH_BLACK:
      done = StepCutThroughBlack(entry);
      break;
    case EFFECT_RANDOM_BARS:
      done = StepRandomBars(entry);
      break;
    case EFFECT_SPLIT:
      done = StepSplit(entry);
      break;
    case EFFECT_WIPE:
      done = StepWipe(entry);
      break;
    case EFFECT_XRAY:
      done = StepXray(entry);
      break;
    default:
      done = StepReplace(entry);
      break;
  }
  // Raised after drawing and not after the last step, so the effects see 0 on the first call and
  // the number of completed steps after that.
  if (!done) ++entry.step;
  return done;
}

}  // namespace showmedia
