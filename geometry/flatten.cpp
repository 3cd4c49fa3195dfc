#include "geometry/flatten.h"

#include <algorithm>
#include <cstddef>
#include <new>
#include <utility>
#include <vector>

#include "foundation/alloc.h"
#include "geometry/beziers.h"
#include "geometry/pathpiece.h"
#include "geometry/splines.h"

namespace geometry {

namespace {

constexpr int32_t kMaxChunk = 11;  // degree 10
constexpr int64_t kScaledRange = 32768;
// The scaled subdivision halves at most this deep, like the unscaled one: a curve inside
// +-32768 units is flat within one unit long before, and a zero or negative tolerance then
// costs at most 2^16 chords instead of recursing without end.
constexpr int32_t kScaledDepth = 16;
constexpr int32_t kLongDepth = 16;
constexpr int32_t kMaxUniformLevels = 16;

inline int32_t Unscale(int64_t v) {
  return ClampToLong((v + 8192) >> 14);
}
inline PointL UnscalePoint(const ScaledPoint& p) {
  return PointL{Unscale(p.x), Unscale(p.y)};
}
inline PointL Narrow(const ScaledPoint& p) {
  return PointL{ClampToLong(p.x), ClampToLong(p.y)};
}
inline int64_t Abs64(int64_t v) {
  return v < 0 ? -v : v;
}

inline bool AppendKeep(PointList& list, PointL p) {
  return CPointList::AppendPoint(list, p);
}
// AppendKeep, storing the point itself while the list has room: a curve's ends are added
// once each, and the call would cost about as much as a few of its chords.
inline bool AppendInPlace(PointList& list, PointL p) {
  if (list.count >= list.capacity) return AppendKeep(list, p);
  list.points[list.count++] = p;
  return true;
}
inline bool AppendMerged(PointList& list, PointL p) {
  return CPointList::AppendPointSkipDuplicates(list, p);
}

inline int64_t Flatness(const ScaledPoint* c) {
  const ScaledPoint chord{(c[0].x + c[3].x) >> 1, (c[0].y + c[3].y) >> 1};
  const ScaledPoint controls{(c[1].x + c[2].x) >> 1, (c[1].y + c[2].y) >> 1};
  return ApproxDistance(chord, controls);
}

bool ScaledFlatStep(PointList& list, ScaledPoint* c, int64_t tolerance, int32_t depth) {
  if (depth <= 1 || Flatness(c) <= tolerance) return AppendMerged(list, UnscalePoint(c[3]));
  ScaledPoint second[4];
  SplitCubicHalf(c, second);
  return ScaledFlatStep(list, c, tolerance, depth - 1) &&
         ScaledFlatStep(list, second, tolerance, depth - 1);
}

bool ScaledStep(PointList& list, ScaledPoint* c, int64_t tolerance, int32_t depth) {
  if (depth <= 1) return AppendMerged(list, UnscalePoint(c[3]));
  if (HasInflection(c)) {
    const ScaledPoint z{0, 0};
    const ScaledPoint d0{c[1].x - c[0].x, c[1].y - c[0].y};
    const ScaledPoint d1{c[3].x - c[2].x, c[3].y - c[2].y};
    if (ApproxDistance(d0, z) < tolerance && ApproxDistance(d1, z) < tolerance) {
      return AppendMerged(list, UnscalePoint(c[3]));
    }
    ScaledPoint second[4];
    SplitCubicHalf(c, second);
    return ScaledStep(list, c, tolerance, depth - 1) &&
           ScaledStep(list, second, tolerance, depth - 1);
  }
  if (Flatness(c) <= tolerance) return AppendMerged(list, UnscalePoint(c[3]));
  ScaledPoint second[4];
  SplitCubicHalf(c, second);
  return ScaledFlatStep(list, c, tolerance, depth - 1) &&
         ScaledFlatStep(list, second, tolerance, depth - 1);
}

// ScaledStep without recursion, for FlattenCubic: the same halvings, tests and points in
// the same order, the halves still to do on a stack. A curve inside +-32768 units has
// scaled points within 2^29, and every halving keeps its points within the control hull,
// so sums of two coordinates fit 32 bits: the halves are 32-bit (half the work and half
// the stack of 64-bit points), only the comparisons with the tolerance and the products
// of the inflection test are 64-bit.
//
// Points go to the list through a copy of its fields and of its last point: stores of
// points could otherwise alias the count (the build lets any type alias) and reload it
// for every point. A point that neither repeats the last one nor can continue an
// axis-parallel or 45-degree run from it (it differs in x, in y and in |dx| from |dy|) is
// stored at once; the others, and a full list, take AppendMerged's way.
class CPointSink {
 public:
  explicit CPointSink(PointList& list)
      : m_list(list),
        m_points(list.points),
        m_count(list.count),
        // With no last point, the first point takes the slow way, which sets the capacity.
        m_capacity(list.count ? list.capacity : 0),
        m_last(list.count ? list.points[list.count - 1] : PointL{0, 0}) {}
  ~CPointSink() { m_list.count = m_count; }
  CPointSink(const CPointSink&) = delete;
  CPointSink& operator=(const CPointSink&) = delete;

  bool Add(PointL p) {
    const int64_t dx = int64_t{p.x} - m_last.x, dy = int64_t{p.y} - m_last.y;
    if (dx != 0 && dy != 0 && Abs64(dx) != Abs64(dy) && m_count < m_capacity) {
      m_points[m_count++] = p;
      m_last = p;
      return true;
    }
    m_list.count = m_count;
    const bool ok =
        m_list.count < m_list.capacity
            ? (m_list.count = AppendPointMerged(m_list.points, p.x, p.y, m_list.count), true)
            : AppendMerged(m_list, p);
    m_points = m_list.points;
    m_count = m_list.count;
    m_capacity = m_list.capacity;
    if (m_count) m_last = m_points[m_count - 1];
    return ok;
  }

 private:
  PointList& m_list;
  PointL* m_points;
  uint16_t m_count, m_capacity;
  PointL m_last;
};

// The subdivision is mostly shuffles, adds and shifts of 32-bit lanes. Built a second time
// for x86-64-v3 (three-operand forms, blends), chosen when the program loads, it takes 0.87
// of the instructions and about 0.93 of the time; other processors run the baseline build of
// the same code, which gives the same points. The loop's helpers are inlined into each build.
#if defined(__x86_64__) && defined(__ELF__)
#define INKSTRA_VECTOR_CLONES __attribute__((target_clones("arch=x86-64-v3", "default")))
#define INKSTRA_INLINE_IN_CLONES __attribute__((always_inline))
#else
#define INKSTRA_VECTOR_CLONES
#define INKSTRA_INLINE_IN_CLONES
#endif

// A cubic of 32-bit scaled points as two vectors of (x, y) pairs: p = (p0, p1), q = (p2, p3),
// so that one vector operation halves both coordinates of two points.
using Lanes = int32_t __attribute__((vector_size(16)));
struct SmallCubic {
  Lanes p, q;
};

inline int64_t SmallDistance(int32_t dx, int32_t dy) {
  dx = dx < 0 ? -dx : dx;
  dy = dy < 0 ? -dy : dy;
  const int32_t larger = dx > dy ? dx : dy, smaller = dx > dy ? dy : dx;
  return int64_t{larger} + (smaller >> 1) - (smaller >> 4);
}

// Flatness: the midpoint of the ends against the midpoint of the controls.
inline int64_t SmallFlatness(const SmallCubic& c) {
  const Lanes mid = (c.p + __builtin_shufflevector(c.q, c.q, 2, 3, 0, 1)) >> 1;
  const Lanes d = mid - __builtin_shufflevector(mid, mid, 2, 3, 0, 1);
  return SmallDistance(d[0], d[1]);
}

inline bool SmallHasInflection(const SmallCubic& c) {
  auto back = [](int32_t d) { return int64_t{(d + 8192) >> 14}; };
  const int64_t x1 = back(c.p[2] - c.p[0]), y1 = back(c.p[3] - c.p[1]);
  const int64_t x2 = back(c.q[0] - c.p[2]), y2 = back(c.q[1] - c.p[3]);
  const int64_t x3 = back(c.q[2] - c.q[0]), y3 = back(c.q[3] - c.q[1]);
  const int64_t c1 = x1 * y2 - x2 * y1;
  const int64_t c2 = x2 * y3 - x3 * y2;
  return (c1 > 0 && c2 < 0) || (c1 < 0 && c2 > 0);
}

// SplitCubicHalf's arithmetic: c becomes the second half, first gets the first. Returns
// the flatness of first and of c (lanes 0 and 1), as SmallFlatness gives it, from the
// split's own points: first = (p0, a, e, m) has chord (p0 + m) / 2 and controls
// (a + e) / 2, the second half (m, f, d, p3) has (m + p3) / 2 and (f + d) / 2. Every
// value is below 2^31.
inline Lanes SplitSmall(SmallCubic& c, SmallCubic& first) {
  const Lanes ab = (c.p + __builtin_shufflevector(c.p, c.q, 2, 3, 4, 5)) >> 1;  // a, b
  const Lanes dd = (c.q + __builtin_shufflevector(c.q, c.q, 2, 3, 0, 1)) >> 1;  // d, d
  const Lanes ef = (ab + __builtin_shufflevector(ab, dd, 2, 3, 4, 5)) >> 1;     // e, f
  const Lanes mm = (ef + __builtin_shufflevector(ef, ef, 2, 3, 0, 1)) >> 1;     // m, m
  const Lanes chords = (__builtin_shufflevector(c.p, c.q, 0, 1, 6, 7) + mm) >> 1;
  const Lanes controls = (__builtin_shufflevector(ab, dd, 0, 1, 4, 5) + ef) >> 1;
  first.p = __builtin_shufflevector(c.p, ab, 0, 1, 4, 5);  // p0, a
  first.q = __builtin_shufflevector(ef, mm, 0, 1, 4, 5);   // e, m
  c.p = __builtin_shufflevector(mm, ef, 0, 1, 6, 7);       // m, f
  c.q = __builtin_shufflevector(dd, c.q, 0, 1, 6, 7);      // d, p3
  // (chord - controls) of first in lanes 0, 1 and of the second half in lanes 2, 3.
  Lanes d = chords - controls;
  d = d < 0 ? -d : d;
  const Lanes swapped = __builtin_shufflevector(d, d, 1, 0, 3, 2);
  const Lanes larger = d > swapped ? d : swapped;
  const Lanes smaller = d > swapped ? swapped : d;
  const Lanes f = larger + (smaller >> 1) - (smaller >> 4);
  return __builtin_shufflevector(f, f, 0, 2, 0, 2);
}

// The halves still to do, the last on top: each with its depth and its flatness.
// Two levels split at once leave three halves where one level leaves one, so the stack
// holds up to twice the depth.
constexpr int kHalfStack = 2 * kScaledDepth + 2;
struct HalfStack {
  SmallCubic cubic[kHalfStack];
  int32_t depth[kHalfStack];
  int32_t flatness[kHalfStack];
  bool flat[kHalfStack];  // ScaledFlatStep's test: no inflection test any more
};

// Splits the half on top: the first half goes above it, to be done next; the second stays.
inline void SplitTop(HalfStack& s, int top, bool flat) {
  const Lanes f = SplitSmall(s.cubic[top], s.cubic[top + 1]);
  s.flatness[top + 1] = f[0];
  s.flatness[top] = f[1];
  s.depth[top + 1] = s.depth[top] = s.depth[top] - 1;
  s.flat[top + 1] = s.flat[top] = flat;
}

inline PointL EndOf(const SmallCubic& c) {
  return PointL{(c.q[2] + 8192) >> 14, (c.q[3] + 8192) >> 14};
}

// SplitSmall of two cubics at once, in the two 128-bit halves of 256-bit vectors: the
// shuffles stay within each half. c = (a, b) becomes their second halves, first gets their
// first halves; returns the flatness of a's first and second half and of b's.
using Lanes8 = int32_t __attribute__((vector_size(32)));
inline Lanes SplitSmallPair(Lanes8& p, Lanes8& q, Lanes8& firstP, Lanes8& firstQ) {
  const Lanes8 ab = (p + __builtin_shufflevector(p, q, 2, 3, 8, 9, 6, 7, 12, 13)) >> 1;
  const Lanes8 dd = (q + __builtin_shufflevector(q, q, 2, 3, 0, 1, 6, 7, 4, 5)) >> 1;
  const Lanes8 ef = (ab + __builtin_shufflevector(ab, dd, 2, 3, 8, 9, 6, 7, 12, 13)) >> 1;
  const Lanes8 mm = (ef + __builtin_shufflevector(ef, ef, 2, 3, 0, 1, 6, 7, 4, 5)) >> 1;
  const Lanes8 chords = (__builtin_shufflevector(p, q, 0, 1, 10, 11, 4, 5, 14, 15) + mm) >> 1;
  const Lanes8 controls = (__builtin_shufflevector(ab, dd, 0, 1, 8, 9, 4, 5, 12, 13) + ef) >> 1;
  firstP = __builtin_shufflevector(p, ab, 0, 1, 8, 9, 4, 5, 12, 13);
  firstQ = __builtin_shufflevector(ef, mm, 0, 1, 8, 9, 4, 5, 12, 13);
  p = __builtin_shufflevector(mm, ef, 0, 1, 10, 11, 4, 5, 14, 15);
  q = __builtin_shufflevector(dd, q, 0, 1, 10, 11, 4, 5, 14, 15);
  Lanes8 d = chords - controls;
  d = d < 0 ? -d : d;
  const Lanes8 swapped = __builtin_shufflevector(d, d, 1, 0, 3, 2, 5, 4, 7, 6);
  const Lanes8 larger = d > swapped ? d : swapped;
  const Lanes8 smaller = d > swapped ? swapped : d;
  const Lanes8 f = larger + (smaller >> 1) - (smaller >> 4);
  return __builtin_shufflevector(f, f, 0, 2, 4, 6);
}
inline Lanes Low(const Lanes8& v) {
  return __builtin_shufflevector(v, v, 0, 1, 2, 3);
}
inline Lanes High(const Lanes8& v) {
  return __builtin_shufflevector(v, v, 4, 5, 6, 7);
}

// ScaledFlatStep of the half at base, to its end: every half below it is flat too. Both
// halves of a split are tested at once: a half that is done is added at once and never
// goes on the stack, which is the case of about half the halves. When neither is done,
// both are split together.
INKSTRA_INLINE_IN_CLONES inline bool FlatHalves(CPointSink& sink, HalfStack& s, int base,
                                                int32_t tol) {
  int top = base;
  const auto done = [&](int i) { return s.depth[i] <= 1 || s.flatness[i] <= tol; };
  if (done(top)) return sink.Add(EndOf(s.cubic[top]));
  for (;;) {
    // The half on top is to be split.
    SmallCubic first;
    const Lanes f = SplitSmall(s.cubic[top], first);
    const int32_t depth = s.depth[top] - 1;
    if (depth > 1 && f[0] > tol) {
      if (f[1] > tol) {
        // Neither half is done: their halves, first's first on top.
        Lanes8 p = __builtin_shufflevector(first.p, s.cubic[top].p, 0, 1, 2, 3, 4, 5, 6, 7);
        Lanes8 q = __builtin_shufflevector(first.q, s.cubic[top].q, 0, 1, 2, 3, 4, 5, 6, 7);
        Lanes8 firstP, firstQ;
        const Lanes g = SplitSmallPair(p, q, firstP, firstQ);
        s.cubic[top] = SmallCubic{High(p), High(q)};
        s.cubic[top + 1] = SmallCubic{High(firstP), High(firstQ)};
        s.cubic[top + 2] = SmallCubic{Low(p), Low(q)};
        s.cubic[top + 3] = SmallCubic{Low(firstP), Low(firstQ)};
        s.flatness[top] = g[3];
        s.flatness[top + 1] = g[2];
        s.flatness[top + 2] = g[1];
        s.flatness[top + 3] = g[0];
        s.depth[top] = s.depth[top + 1] = s.depth[top + 2] = s.depth[top + 3] = depth - 1;
        top += 3;
      } else {
        s.cubic[top + 1] = first;
        s.depth[top + 1] = s.depth[top] = depth;
        s.flatness[top] = f[1];
        ++top;
        continue;
      }
    } else {
      if (!sink.Add(EndOf(first))) return false;
      if (depth > 1 && f[1] > tol) {
        s.depth[top] = depth;
        continue;
      }
      if (!sink.Add(EndOf(s.cubic[top]))) return false;
      --top;
    }
    // On to the next half still to do, which is to be split unless it is done.
    for (;; --top) {
      if (top < base) return true;
      if (!done(top)) break;
      if (!sink.Add(EndOf(s.cubic[top]))) return false;
    }
  }
}

INKSTRA_VECTOR_CLONES bool ScaledStepLoop(PointList& list, const ScaledPoint* cubic,
                                          int64_t tolerance) {
  CPointSink sink(list);
  HalfStack s;
  // Flatness is below 2^31, so a tolerance past 32 bits passes or fails every curve alike.
  const int32_t tol = int32_t(std::clamp<int64_t>(tolerance, INT32_MIN, INT32_MAX));
  int top = 0;
  s.cubic[0].p =
      Lanes{int32_t(cubic[0].x), int32_t(cubic[0].y), int32_t(cubic[1].x), int32_t(cubic[1].y)};
  s.cubic[0].q =
      Lanes{int32_t(cubic[2].x), int32_t(cubic[2].y), int32_t(cubic[3].x), int32_t(cubic[3].y)};
  s.depth[0] = kScaledDepth;
  s.flatness[0] = int32_t(SmallFlatness(s.cubic[0]));
  s.flat[0] = false;
  while (top >= 0) {
    if (s.flat[top]) {
      if (!FlatHalves(sink, s, top, tol)) return false;
      --top;
      continue;
    }
    const SmallCubic& h = s.cubic[top];
    bool done = s.depth[top] <= 1;
    bool flatHalves = true;
    if (!done && SmallHasInflection(h)) {
      done = SmallDistance(h.p[2] - h.p[0], h.p[3] - h.p[1]) < tolerance &&
             SmallDistance(h.q[2] - h.q[0], h.q[3] - h.q[1]) < tolerance;
      flatHalves = false;
    } else if (!done) {
      done = s.flatness[top] <= tol;
    }
    if (done) {
      if (!sink.Add(EndOf(h))) return false;
      --top;
      continue;
    }
    SplitTop(s, top, flatHalves);
    ++top;
  }
  return true;
}

bool LongFlatStep(PointList& list, ScaledPoint* c, int64_t tolerance, int32_t depth) {
  if (depth <= 1 || Flatness(c) <= tolerance) return AppendMerged(list, Narrow(c[3]));
  ScaledPoint second[4];
  SplitCubicHalf(c, second);
  return LongFlatStep(list, c, tolerance, depth - 1) &&
         LongFlatStep(list, second, tolerance, depth - 1);
}

bool LongStep(PointList& list, ScaledPoint* c, int64_t tolerance, int32_t depth) {
  if (depth <= 1) return AppendKeep(list, Narrow(c[3]));
  ScaledPoint second[4];
  if (HasInflection(c)) {
    SplitCubicHalf(c, second);
    return LongStep(list, c, tolerance, depth - 1) && LongStep(list, second, tolerance, depth - 1);
  }
  if (Flatness(c) <= tolerance) return AppendMerged(list, Narrow(c[3]));
  SplitCubicHalf(c, second);
  return LongFlatStep(list, c, tolerance, depth - 1) &&
         LongFlatStep(list, second, tolerance, depth - 1);
}

bool SubdivideUniform(PointList& list, ScaledPoint* p, int32_t degree, int32_t levels) {
  if (levels <= 0) return AppendKeep(list, UnscalePoint(p[degree]));
  ScaledPoint second[kMaxChunk];
  SplitBezierHalf(p, second, degree);
  return SubdivideUniform(list, p, degree, levels - 1) &&
         SubdivideUniform(list, second, degree, levels - 1);
}

inline bool AppendPoints(PointList& list, const PointL* p, int32_t n, bool keepRepeats) {
  return keepRepeats ? CPointList::Append(list, p, n)
                     : CPointList::AppendSkipDuplicates(list, p, n);
}

inline BoundsL Ordered(BoundsL r) {
  if (r.right < r.left) std::swap(r.left, r.right);
  if (r.bottom < r.top) std::swap(r.top, r.bottom);
  return r;
}

inline bool IsFlat(const BoundsL& r) {
  return r.left == r.right || r.top == r.bottom;
}

// The corners a degenerate closed shape leaves: top-left, bottom-right, top-left.
bool AppendFlatShape(PointList& list, const BoundsL& r) {
  const PointL p[3] = {{r.left, r.top}, {r.right, r.bottom}, {r.left, r.top}};
  return CPointList::Append(list, p, 3);
}

}  // namespace

int16_t AppendPointCallback(void* context, int32_t x, int32_t y) {
  auto* c = static_cast<AppendContext*>(context);
  const PointL p{x, y};
  return (c->keepRepeats ? CPointList::AppendPoint(*c->list, p)
                         : CPointList::AppendPointSkipDuplicates(*c->list, p))
             ? 1
             : 0;
}

int64_t ApproxDistance(const ScaledPoint& a, const ScaledPoint& b) {
  const int64_t dx = Abs64(a.x - b.x), dy = Abs64(a.y - b.y);
  const int64_t larger = dx > dy ? dx : dy, smaller = dx > dy ? dy : dx;
  return larger + (smaller >> 1) - (smaller >> 4);
}

bool HasInflection(const ScaledPoint* c) {
  auto back = [](int64_t d) { return (d + 8192) >> 14; };
  const int64_t x1 = back(c[1].x - c[0].x), y1 = back(c[1].y - c[0].y);
  const int64_t x2 = back(c[2].x - c[1].x), y2 = back(c[2].y - c[1].y);
  const int64_t x3 = back(c[3].x - c[2].x), y3 = back(c[3].y - c[2].y);
  const __int128 c1 = __int128{x1} * y2 - __int128{x2} * y1;
  const __int128 c2 = __int128{x2} * y3 - __int128{x3} * y2;
  return (c1 > 0 && c2 < 0) || (c1 < 0 && c2 > 0);
}

void SplitCubicHalf(ScaledPoint* c, ScaledPoint* second) {
  SplitBezierHalf(c, second, 3);
}

void SplitBezierHalf(ScaledPoint* p, ScaledPoint* second, int32_t degree) {
  if (degree < 1 || degree >= kMaxChunk) return;
  ScaledPoint work[kMaxChunk] = {};
  const int32_t k = degree + 1;
  for (int32_t i = 0; i < k; ++i) work[i] = p[i];
  second[degree] = work[degree];
  for (int32_t level = 1; level <= degree; ++level) {
    for (int32_t i = 0; i < k - level; ++i) {
      work[i] = ScaledPoint{(work[i].x + work[i + 1].x) >> 1, (work[i].y + work[i + 1].y) >> 1};
    }
    p[level] = work[0];
    second[degree - level] = work[degree - level];
  }
}

void ElevateQuadratic(PointL* p) {
  const PointL q0 = p[0], q1 = p[1], q2 = p[2];
  p[1] = PointL{ClampToLong(q1.x + (int64_t{q0.x} - q1.x) / 3),
                ClampToLong(q1.y + (int64_t{q0.y} - q1.y) / 3)};
  p[2] = PointL{ClampToLong(q1.x + (int64_t{q2.x} - q1.x) / 3),
                ClampToLong(q1.y + (int64_t{q2.y} - q1.y) / 3)};
  p[3] = q2;
}

void ElevateQuadratic(PointD* p) {
  constexpr double kTwoThirds = 2.0 / 3;
  const PointD q0 = p[0], q1 = p[1], q2 = p[2];
  p[1] = PointD{q0.x + (q1.x - q0.x) * kTwoThirds, q0.y + (q1.y - q0.y) * kTwoThirds};
  p[2] = PointD{q2.x + (q1.x - q2.x) * kTwoThirds, q2.y + (q1.y - q2.y) * kTwoThirds};
  p[3] = q2;
}

bool SubdivideScaled(PointList& list, const ScaledPoint* cubic, int64_t tolerance) {
  ScaledPoint c[4] = {cubic[0], cubic[1], cubic[2], cubic[3]};
  return ScaledStep(list, c, tolerance, kScaledDepth);
}

bool SubdivideScaledFlat(PointList& list, const ScaledPoint* cubic, int64_t tolerance) {
  ScaledPoint c[4] = {cubic[0], cubic[1], cubic[2], cubic[3]};
  return ScaledFlatStep(list, c, tolerance, kScaledDepth);
}

bool SubdivideLong(PointList& list, const ScaledPoint* cubic, int64_t tolerance, int32_t depth) {
  ScaledPoint c[4] = {cubic[0], cubic[1], cubic[2], cubic[3]};
  return LongStep(list, c, tolerance, depth);
}

bool SubdivideLongFlat(PointList& list, const ScaledPoint* cubic, int64_t tolerance,
                       int32_t depth) {
  ScaledPoint c[4] = {cubic[0], cubic[1], cubic[2], cubic[3]};
  return LongFlatStep(list, c, tolerance, depth);
}

bool FlattenCubic(PointList& list, const PointL* p, int32_t tolerance) {
  if (!AppendInPlace(list, p[0])) return false;
  bool small = true;
  for (int i = 0; i < 4; ++i) {
    if (p[i].x < -kScaledRange || p[i].x > kScaledRange || p[i].y < -kScaledRange ||
        p[i].y > kScaledRange) {
      small = false;
    }
  }
  ScaledPoint c[4];
  bool ok;
  if (small) {
    for (int i = 0; i < 4; ++i)
      c[i] = ScaledPoint{int64_t{p[i].x} * 16384, int64_t{p[i].y} * 16384};
    ok = ScaledStepLoop(list, c, int64_t{tolerance} * 16384);
  } else {
    for (int i = 0; i < 4; ++i) c[i] = ScaledPoint{p[i].x, p[i].y};
    ok = LongStep(list, c, tolerance, kLongDepth);
  }
  AppendInPlace(list, p[3]);
  return ok;
}

bool FlattenHighDegreeBezier(PointList& list, int32_t, const PointL* points, int32_t k) {
  if (k < 2 || k > kMaxChunk) return false;
  // Scaled points are 64-bit, so no range check or shift to the centroid is needed: halving
  // is exact for every 32-bit coordinate.
  if (!AppendKeep(list, points[0])) return false;
  ScaledPoint p[kMaxChunk] = {};
  int64_t length = 0;
  for (int32_t i = 0; i < k; ++i) {
    p[i] = ScaledPoint{int64_t{points[i].x}, int64_t{points[i].y}};
    if (i) length += ApproxDistance(p[i - 1], p[i]);
  }
  int32_t levels = 0;
  while (length > 0 && levels < kMaxUniformLevels) {
    length >>= 2;
    ++levels;
  }
  for (int32_t i = 0; i < k; ++i) p[i] = ScaledPoint{p[i].x * 16384, p[i].y * 16384};
  return SubdivideUniform(list, p, k - 1, levels);
}

bool FlattenPolyBezier(PointList& list, const PointL* points, int32_t n, int16_t degree, bool fast,
                       bool keepRepeats, int32_t tolerance) {
  if (n <= 0) return true;
  const bool closed = n > 1 && points[n - 1] == points[0];
  if (keepRepeats) fast = true;
  if (degree < 1 || degree > 10) degree = 3;
  if (degree == 1) {
    // A closed polyline is padded like a closed curve (its only chunk starts at point 0).
    bool ok = AppendPoints(list, points, n, keepRepeats);
    while (closed && ok && list.count < 3) ok = AppendKeep(list, points[0]);
    return ok;
  }
  AppendContext context{&list, keepRepeats};
  bool ok = true;
  int32_t start = 0;
  int32_t lastChunk = 0;
  do {
    const int32_t k = n - start < degree + 1 ? n - start : degree + 1;
    PointL chunk[kMaxChunk + 1];
    for (int32_t i = 0; i < k; ++i) chunk[i] = points[start + i];
    lastChunk = start;
    if (k < 3) {
      ok = AppendPoints(list, chunk, k, keepRepeats);
    } else if (k <= 4) {
      if (k == 3) ElevateQuadratic(chunk);
      ok = fast ? StepCubicBezier(&AppendPointCallback, &context, chunk)
                : FlattenCubic(list, chunk, tolerance);
    } else {
      ok = FlattenHighDegreeBezier(list, tolerance, chunk, k);
    }
    start += k - 1;
  } while (ok && start < n - 1);
  if (closed && ok) {
    while (list.count < 3 && ok) ok = AppendKeep(list, points[lastChunk]);
  }
  return ok;
}

bool FlattenArcPiece(PointList& list, const BoundsL& rect, PointL a, PointL b, int16_t pie,
                     int16_t closed, int16_t direction, bool fast, bool) {
  const BoundsL r = Ordered(rect);
  if (direction) std::swap(a, b);
  if (IsFlat(r)) {
    const PointL p[2] = {{r.left, r.top}, {r.right, r.bottom}};
    return CPointList::AppendSkipDuplicates(list, p, 2);
  }
  PointList temp;
  if (!EllipticArcToBeziers(temp, r, a, b, pie, closed, 0)) return false;
  const uint16_t before = list.count;
  const bool ok = FlattenPolyBezier(list, temp.points, temp.count, 3, fast, false, 1);
  if (direction && list.count - before >= 4) {
    for (uint16_t i = before, j = static_cast<uint16_t>(list.count - 1); i < j; ++i, --j) {
      std::swap(list.points[i], list.points[j]);
    }
  }
  return ok;
}

bool FlattenBSpline(PointList& list, const PointL* points, int32_t n, bool fast, bool keepRepeats,
                    int16_t variant) {
  if (n <= 0) return true;
  if (fast) {
    AppendContext context{&list, true};
    return StepQuadraticSpline(static_cast<uint16_t>(n > 0xFFFF ? 0xFFFF : n), points,
                               &AppendPointCallback, &context);
  }
  PointList temp;
  bool ok;
  switch (variant) {
    case 1:
      ok = BSplineEndsToBeziers(temp, points, n, 1);
      break;
    case 2:
      ok = BSplineEndsToBeziers(temp, points, n, 2);
      break;
    case 3:
      ok = BSplineEndsToBeziers(temp, points, n, 0);
      break;
    default:
      ok = BSplineToBeziers(temp, points, n);
  }
  if (!ok) return false;
  return FlattenPolyBezier(list, temp.points, temp.count, 3, keepRepeats, false, 1);
}

bool TraceEllipseCentred(PointList& list, uint16_t startIndex, StepCallback callback, void* context,
                         const BoundsL& rect, const PointL* p1, const PointL* p2, uint16_t mode) {
  const int64_t cx = rect.left + (int64_t{rect.right} - rect.left) / 2;
  const int64_t cy = rect.top + (int64_t{rect.bottom} - rect.top) / 2;
  const BoundsL moved{ClampToLong(rect.left - cx), ClampToLong(rect.top - cy),
                      ClampToLong(rect.right - cx), ClampToLong(rect.bottom - cy)};
  const bool movePoints = mode != 8 && mode != 16;
  PointL a = p1 ? *p1 : PointL{0, 0}, b = p2 ? *p2 : PointL{0, 0};
  if (movePoints) {
    a = PointL{ClampToLong(a.x - cx), ClampToLong(a.y - cy)};
    b = PointL{ClampToLong(b.x - cx), ClampToLong(b.y - cy)};
  }
  if (!StepEllipseArc(callback, context, moved, p1 ? &a : nullptr, p2 ? &b : nullptr, mode)) {
    return false;
  }
  for (uint16_t i = startIndex; i < list.count; ++i) {
    list.points[i] = PointL{ClampToLong(list.points[i].x + cx), ClampToLong(list.points[i].y + cy)};
  }
  return true;
}

bool FlattenEllipse(PointList& list, const BoundsL& rect, bool fast, bool keepRepeats) {
  const BoundsL r = Ordered(rect);
  if (IsFlat(r)) return AppendFlatShape(list, r);
  if (fast || int64_t{r.right} - r.left > 256 || int64_t{r.bottom} - r.top > 256) {
    PointList temp;
    if (!EllipseToBeziers(temp, r)) return false;
    return FlattenPolyBezier(list, temp.points, temp.count, 3, fast, false, 1);
  }
  // The tracer's points are moved back from the list's count on entry, so points the caller
  // already holds stay where they are.
  AppendContext context{&list, keepRepeats};
  return TraceEllipseCentred(list, list.count, &AppendPointCallback, &context, r, nullptr, nullptr,
                             8);
}

bool FlattenCurveThrough(PointList& list, const PointL* points, int32_t n, bool keepRepeats,
                         int16_t variant) {
  if (n < 3) return CPointList::AppendSkipDuplicates(list, points, n < 0 ? 0 : n);
  if (n > kMaxListPoints) return false;
  const bool loop = n >= 4 && points[n - 1] == points[0];
  AppendContext context{&list, keepRepeats};
  const uint16_t count = static_cast<uint16_t>(n);
  if (variant >= 1 && variant <= 3) {
    return FlattenSplineEnds(&AppendPointCallback, &context, points, count,
                             static_cast<int16_t>(variant == 3 ? 0 : variant));
  }
  if (loop && variant == 0) {
    // Neighbours across the join: P[n-2] before and P[1] after.
    std::vector<PointL> wrapped(static_cast<size_t>(n) + 2);
    wrapped[0] = points[n - 2];
    for (int32_t i = 0; i < n; ++i) wrapped[i + 1] = points[i];
    wrapped[n + 1] = points[1];
    return FlattenSpline(&AppendPointCallback, &context, wrapped.data(),
                         static_cast<uint16_t>(n + 2), true);
  }
  return FlattenSpline(&AppendPointCallback, &context, points, count, loop);
}

bool FlattenRectangle(PointList& list, const BoundsL& r) {
  const PointL p[5] = {
      {r.left, r.top}, {r.left, r.bottom}, {r.right, r.bottom}, {r.right, r.top}, {r.left, r.top}};
  return CPointList::Append(list, p, 5);
}

bool FlattenRoundRect(PointList& list, const BoundsL& rect, int32_t cornerWidth,
                      int32_t cornerHeight, bool fast) {
  const BoundsL r = Ordered(rect);
  if (IsFlat(r)) return AppendFlatShape(list, r);
  PointList temp;
  if (!RoundRectToBeziers(temp, r, cornerWidth, cornerHeight)) return false;
  return FlattenPolyBezier(list, temp.points, temp.count, 3, fast, false, 1);
}

// Path pieces and paths.

namespace {

// The piece's geometry with the given points (the piece's own, or ones taken out of it).
bool FlattenInto(PointList& out, const FlattenParams& f, const PathPiece& piece,
                 const PointList& points) {
  const PointL* p = points.points;
  const int32_t n = points.count;
  switch (piece.kind) {
    case PIECE_ARC:
      return FlattenArcPiece(out, piece.rect, piece.start, piece.end, piece.pie, piece.closed,
                             piece.direction, f.fast, f.keepRepeats);
    case PIECE_BEZIER:
      return FlattenPolyBezier(out, p, n, piece.degree, f.fast, f.keepRepeats, f.tolerance);
    case PIECE_SPLINE:
      return FlattenBSpline(out, p, n, f.fast, f.keepRepeats, piece.option);
    case PIECE_ELLIPSE:
      return FlattenEllipse(out, piece.rect, f.fast, f.keepRepeats);
    case PIECE_POLYLINE:
      return CPointList::Append(out, p, n);
    case PIECE_CURVE_THROUGH:
      return FlattenCurveThrough(out, p, n, f.keepRepeats, piece.option);
    case PIECE_RECT:
      return FlattenRectangle(out, piece.rect);
    case PIECE_ROUNDRECT:
      return FlattenRoundRect(out, piece.rect, RoundRectCornerSize(piece.radii.x),
                              RoundRectCornerSize(piece.radii.y), f.fast);
    default:
      return false;
  }
}

// Replaces the piece's points by what flatten gives from them; on failure the piece keeps
// its points.
template <typename Flatten>
bool FlattenInPlace(PathPiece& piece, Flatten flatten) {
  PointList source = std::move(piece.points);
  CPointList::InitEmpty(piece.points);
  PointList out;
  if (!flatten(out, source)) {
    piece.points = std::move(source);
    return false;
  }
  piece.points = std::move(out);
  piece.kind = PIECE_POLYLINE;
  return true;
}

}  // namespace

bool AppendFlattenedPathPiece(PointList& list, const PathPiece& piece, const FlattenParams& f) {
  if (piece.kind == PIECE_SPLINE && !f.fast) {
    PointList temp;
    if (!BSplineToBeziers(temp, piece.points.points, piece.points.count)) return false;
    return FlattenPolyBezier(list, temp.points, temp.count, 3, f.fast, f.keepRepeats, 1);
  }
  return FlattenInto(list, f, piece, piece.points);
}

bool FlattenBezierPathPiece(PathPiece& piece, const FlattenParams& f) {
  if (piece.kind != PIECE_BEZIER) return false;
  return FlattenInPlace(piece, [&](PointList& out, const PointList& source) {
    return FlattenPolyBezier(out, source.points, source.count, piece.degree, f.fast, f.keepRepeats,
                             f.tolerance);
  });
}

bool FlattenPathPiece(PathPiece& piece, const FlattenParams& f) {
  if (piece.kind == PIECE_POLYLINE) return true;
  if (piece.kind > PIECE_ROUNDRECT) return false;
  if (piece.kind == PIECE_BEZIER) return FlattenBezierPathPiece(piece, f);
  return FlattenInPlace(piece, [&](PointList& out, const PointList& source) {
    return FlattenInto(out, f, piece, source);
  });
}

std::unique_ptr<PathPiece> GetFlattenedPathPiece(const PathPiece& piece) {
  std::unique_ptr<PathPiece> copy = foundation::TryNew<PathPiece>();
  if (!copy) return nullptr;
  CopyPathPiece(piece, *copy);
  if (piece.points.count && !copy->points.count) return nullptr;
  if (!FlattenPathPiece(*copy)) return nullptr;
  PointList& l = copy->points;
  if (copy->closed && l.count > 2 && !(l.points[0] == l.points[l.count - 1])) {
    if (!CPointList::AppendPoint(l, l.points[0])) return nullptr;
  }
  return copy;
}

bool FlattenPath(Path& path, const FlattenParams& f) {
  for (auto& p : path.pieces) {
    if (p && !FlattenPathPiece(*p, f)) return false;
  }
  return true;
}

bool FlattenBezierPath(Path& path, const FlattenParams& f) {
  for (auto& p : path.pieces) {
    if (p && !FlattenBezierPathPiece(*p, f)) return false;
  }
  return true;
}

bool FlattenBezierPieces(int32_t tolerance, Path& path) {
  FlattenParams params;
  params.tolerance = tolerance < 1 ? 1 : tolerance;
  bool all = true;
  for (const auto& piece : path.pieces) {
    if (piece && piece->kind == PIECE_BEZIER) all = FlattenBezierPathPiece(*piece, params) && all;
  }
  return all;
}

bool FlattenPathToPointLists(const Path& path, PolygonSet& set) {
  for (const auto& p : path.pieces) {
    if (!p) continue;
    PointList* polygon = AddPolygon(set);
    if (!polygon) return false;
    if (p->kind == PIECE_POLYLINE) {
      if (!CPointList::Append(*polygon, p->points.points, p->points.count)) return false;
      continue;
    }
    PathPiece copy;
    CopyPathPiece(*p, copy);
    if (p->points.count && !copy.points.count) return false;
    if (!FlattenPathPiece(copy)) return false;
    *polygon = std::move(copy.points);
  }
  return true;
}

}  // namespace geometry
