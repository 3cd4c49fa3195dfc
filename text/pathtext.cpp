/*
 * Computes one matrix per character so that a run of text follows a polyline. InitPathTextObject
 * keeps the points, BuildPathPlacement flattens and measures them and picks the start segment,
 * SetPathTextAdvances splits or spaces the characters, and PlaceTextOnPath walks a pen from
 * character to character. The calls have to come in that order, since the spread step divides the
 * measured length and building again clears the start position and the centring offset. A start
 * point is set after building too, because it is searched for among the flattened points.
 * PathTextObject carries all state between the calls; the placing functions only read its start
 * fields.
 */
#include "text/pathtext.h"

#include <algorithm>
#include <cmath>

#include "foundation/alloc.h"
#include "geometry/flatten.h"
#include "geometry/matrix.h"
#include "geometry/pointlist.h"

namespace text {

using geometry::AffineMatrix;
using geometry::PointD;
using geometry::PointL;

namespace {

// A walk of no distance goes this far.
constexpr double kDefaultWalk = 100;

PointD ToD(PointL p) {
  return PointD{double(p.x), double(p.y)};
}

int32_t SegmentCount(const PathTextObject& o) {
  return o.points.size() < 2 ? 0 : int32_t(o.points.size()) - 1;
}

// The point on the segment a..b (the line through them beyond its ends) whose distance from
// the pen is d, taking the larger root; a when the segment has no length.
PointD OnSegmentAtDistance(PointD a, PointD b, PointD pen, double d) {
  // Solves |a + t(b - a) - pen| = d as a quadratic in t. With a = (0,0), b = (10,0), pen = (4,0)
  // and d = 3 the coefficients are 100, -80 and 7, the discriminant is 3600 and t is 0.7, which
  // gives (7,0). The smaller root, 0.1, would lie behind the pen.
  const double ex = b.x - a.x, ey = b.y - a.y;
  const double fx = a.x - pen.x, fy = a.y - pen.y;
  const double qa = ex * ex + ey * ey;
  if (!(qa > 0)) return a;
  const double qb = 2 * (fx * ex + fy * ey);
  const double qc = fx * fx + fy * fy - d * d;
  // When the line passes the pen at more than d there is no real root. The clamp then yields the
  // line's nearest point to the pen instead of a NaN.
  const double disc = std::max(0.0, qb * qb - 4 * qa * qc);
  const double t = (-qb + std::sqrt(disc)) * 0.5 / qa;
  return PointD{a.x + t * ex, a.y + t * ey};
}

void Translate(AffineMatrix& m, PointD at) {
  m = geometry::kIdentityMatrix;
  m.dx = at.x;
  m.dy = at.y;
}

// The range copied into the vector; false, the vector unchanged, when memory runs out.
template <class T, class It>
bool AssignRange(std::vector<T>& v, It first, It last) {
  // The memory is reserved in a separate vector and swapped in at the end, so a failure cannot
  // leave v half filled.
  std::vector<T> copy;
  if (!foundation::TryReserve(copy, size_t(last - first))) return false;
  copy.assign(first, last);
  v.swap(copy);
  return true;
}

// An index without an advance gives 0, which the walks turn into the default distance, not into
// standing still.
int32_t AdvanceOf(const PathTextObject& o, int32_t i) {
  return i >= 0 && size_t(i) < o.advances.size() ? o.advances[size_t(i)] : 0;
}

}  // namespace

// Never less than the true distance and at most about 12 percent more: differences of 3 and 4 give
// 5.5 instead of 5. It serves to choose segments; the lengths and points themselves come from
// hypot or the quadratic.
double ApproxDistance(PointD a, PointD b) {
  const double dx = std::fabs(a.x - b.x), dy = std::fabs(a.y - b.y);
  return std::max(dx, dy) + std::min(dx, dy) / 2;
}

bool InitPathTextObject(PathTextObject& object, const PointL* points, int32_t count, uint16_t kind,
                        bool closed, uint16_t flags) {
  // The fresh object also loses its baseline offset, start point and advances, so these are set
  // after this call. Null points or a count of 0 or less still succeed and leave the source empty.
  object = PathTextObject{};
  object.kind = kind;
  object.closed = closed;
  object.flags = flags;
  return count <= 0 || !points || AssignRange(object.source, points, points + count);
}

int16_t BuildPathPlacement(const AffineMatrix* transform, PathTextObject& object) {
  // Cleared before anything can fail, so that PlaceTextOnPath refuses the object after an
  // unsuccessful rebuild.
  object.prepared = 0;
  object.positionInSegment = 0;
  object.centringOffset = 0;
  object.segmentIndex = 0;
  if (object.kind == geometry::PIECE_POLYLINE) {
    if (!AssignRange(object.points, object.source.begin(), object.source.end())) return 0;
  } else {
    geometry::PathPiece piece;
    geometry::InitPathPieceFromPoints(object.kind, object.source.data(),
                                      int32_t(object.source.size()), object.closed, 3, 0, piece);
    geometry::PointList flat;
    if (!geometry::AppendFlattenedPathPiece(flat, piece) ||
        !AssignRange(object.points, flat.begin(), flat.end()))
      return 0;
  }
  if (transform && !geometry::IsIdentityMatrix(*transform) && !object.points.empty()) {
    for (PointL& p : object.points) {
      // Both coordinates are worked out before p is overwritten, as each needs the old x and y.
      // The clamp comes before llround because rounding a value beyond the result type's range has
      // no dependable result.
      const double x = p.x * transform->m11 + p.y * transform->m21 + transform->dx;
      const double y = p.x * transform->m12 + p.y * transform->m22 + transform->dy;
      p = PointL{geometry::ClampToLong(std::llround(std::clamp(x, -2147483648.0, 2147483647.0))),
                 geometry::ClampToLong(std::llround(std::clamp(y, -2147483648.0, 2147483647.0)))};
    }
  }
  // A path of one point has no segment to place on.
  const int32_t segments = SegmentCount(object);
  if (segments < 1) return 0;
  object.segmentLengths.clear();
  if (!foundation::TryResize(object.segmentLengths, size_t(segments))) return 0;
  object.totalLength = 0;
  for (int32_t i = 0; i < segments; ++i) {
    const PointD a = ToD(object.points[size_t(i)]), b = ToD(object.points[size_t(i) + 1]);
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    object.segmentLengths[size_t(i)] = length;
    object.totalLength += length;
  }
  switch (object.flags & PATHPLACE_MODE_MASK) {
    case PATHPLACE_FROM_END:
      // PlaceCharsBackward begins at the second point of this segment, so the last segment stands
      // for the path's end.
      object.segmentIndex = segments - 1;
      break;
    case PATHPLACE_CENTRED: {
      // Finds the segment that holds the middle. Lengths 10, 30 and 20 give half = 30: the first
      // segment is passed, the second reaches the middle, and the position in it is 30 - 10 = 20.
      // The bound segments - 1 keeps the index valid whatever the rounding of the sums.
      const double half = object.totalLength / 2;
      double before = 0;
      int32_t i = 0;
      while (i < segments - 1 && before + object.segmentLengths[size_t(i)] < half)
        before += object.segmentLengths[size_t(i++)];
      object.segmentIndex = i;
      object.positionInSegment = half - before;
      break;
    }
    default:
      object.segmentIndex = 0;
      break;
  }
  object.prepared = 1;
  return 1;
}

int16_t SetPathTextAdvances(const int32_t* advances, int32_t count, bool fit,
                            PathTextObject& object) {
  // What depends on the advances is reset first, so after a failure there are no characters left
  // to place.
  object.advances.clear();
  object.totalAdvance = 0;
  object.startCharacter = 0;
  object.centringOffset = 0;
  object.spreadStep = 0;
  if (count < 0) count = 0;
  if (count > 0 && (!advances || !AssignRange(object.advances, advances, advances + count)))
    return 0;
  for (int32_t a : object.advances) object.totalAdvance += a;
  switch (object.flags & PATHPLACE_MODE_MASK) {
    case PATHPLACE_FROM_END:
      object.startCharacter = std::max(0, count - 1);
      break;
    case PATHPLACE_CENTRED: {
      // Finds the character that holds the middle of the text. Advances 10, 20 and 30 give half =
      // 30: character 0 is passed, character 1 reaches the middle, and the offset is 30 - 10 = 20.
      // Placement later steps back by this offset from the path's middle to that character's
      // start.
      const int64_t half = object.totalAdvance / 2;
      int64_t before = 0;
      int32_t i = 0;
      while (i < count - 1 && before + object.advances[size_t(i)] < half)
        before += object.advances[size_t(i++)];
      object.startCharacter = i;
      object.centringOffset = int32_t(std::clamp<int64_t>(half - before, INT32_MIN, INT32_MAX));
      break;
    }
    case PATHPLACE_SPREAD:
      // On a path of length 100, four characters of advance 10 get a step of 25 with fit, starting
      // at 0, 25, 50 and 75. Without fit the step is (100 - 10) / 3 = 30, and the last one starts
      // at 90 and ends with the path. A single character is caught first, as count - 1 would
      // divide by zero.
      if (count < 2)
        object.spreadStep = 0;
      else if (fit)
        object.spreadStep = object.totalLength / count;
      else
        object.spreadStep =
            (object.totalLength - (double(object.advances.front()) + object.advances.back()) / 2) /
            (count - 1);
      break;
    default:
      break;
  }
  return 1;
}

int16_t SetTextPathStart(PointL point, PathTextObject& object) {
  object.startPoint = point;
  if (point.x == 0x7FFFFFFF && point.y == 0x7FFFFFFF) {
    object.startPointSet = 0;
    return 1;
  }
  object.segmentIndex = 0;
  object.startPointSet = 1;
  const int32_t segments = SegmentCount(object);
  if (segments < 1) return 1;
  const PointD p = ToD(point);
  double best = 0;
  for (int32_t i = 0; i < segments; ++i) {
    const PointD a = ToD(object.points[size_t(i)]), b = ToD(object.points[size_t(i) + 1]);
    // The extra way of going from a to b through p: about 0 for a point on the segment and larger
    // the further p lies off it.
    const double detour = ApproxDistance(a, p) + ApproxDistance(p, b) - ApproxDistance(a, b);
    if (i == 0 || detour < best) {
      best = detour;
      object.segmentIndex = i;
    }
  }
  const PointD a = ToD(object.points[size_t(object.segmentIndex)]);
  // The straight distance is used, not the foot of a perpendicular. For a segment from (0,0) to
  // (100,0) and the point (30,40) placement starts 50 along, at (50,0).
  object.positionInSegment = std::hypot(p.x - a.x, p.y - a.y);
  return 1;
}

// Skips segments whose end is still nearer than the distance, then solves for the point on the one
// that remains. On (0,0), (10,0), (10,20) a walk of 10 from (4,0) passes the corner, which is 6
// away, and ends at (10,8): the chord is 10 although the way along the path is 14. The start is
// taken by value, so callers may pass the same pen as start and result.
void WalkPathForward(PointD& out, PointD from, int32_t& segment, double distance,
                     const PathTextObject& object) {
  const int32_t segments = SegmentCount(object);
  if (segments < 1) {
    out = from;
    return;
  }
  const double d = distance > 0 ? distance : kDefaultWalk;
  segment = std::clamp(segment, 0, segments - 1);
  while (segment < segments - 1 &&
         ApproxDistance(from, ToD(object.points[size_t(segment) + 1])) < d)
    ++segment;
  out = OnSegmentAtDistance(ToD(object.points[size_t(segment)]),
                            ToD(object.points[size_t(segment) + 1]), from, d);
}

void WalkPathBackward(PointD& out, PointD from, int32_t& segment, double distance,
                      const PathTextObject& object) {
  const int32_t segments = SegmentCount(object);
  if (segments < 1) {
    out = from;
    return;
  }
  const double d = distance > 0 ? distance : kDefaultWalk;
  segment = std::clamp(segment, 0, segments - 1);
  while (segment > 0 && ApproxDistance(from, ToD(object.points[size_t(segment)])) < d) --segment;
  // The ends are handed over in reverse, so that the larger root lies towards the path's start.
  out = OnSegmentAtDistance(ToD(object.points[size_t(segment) + 1]),
                            ToD(object.points[size_t(segment)]), from, d);
}

// Measures along the path instead of by chords and relies on the segment lengths from
// BuildPathPlacement. With lengths 10 and 30, distance 25 falls in the second segment at t = 15 /
// 30 = 0.5.
void PointAtPathDistance(PointD& out, int32_t& segment, double distance,
                         const PathTextObject& object) {
  const int32_t segments = SegmentCount(object);
  segment = 0;
  if (segments < 1) {
    out = object.points.empty() ? PointD{0, 0} : ToD(object.points.front());
    return;
  }
  double before = 0;
  while (segment < segments - 1 && before + object.segmentLengths[size_t(segment)] < distance)
    before += object.segmentLengths[size_t(segment++)];
  const PointD a = ToD(object.points[size_t(segment)]), b = ToD(object.points[size_t(segment) + 1]);
  const double length = object.segmentLengths[size_t(segment)];
  // A segment of no length answers with its first point, which avoids a division by zero.
  const double t = length > 0 ? (distance - before) / length : 0;
  out = PointD{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
}

void OrientCharOnPath(AffineMatrix& m, PointD start, PointD end, const PathTextObject& object) {
  // Coinciding points have no direction; the chord is then taken as horizontal, which keeps the
  // length below from being 0.
  if (end.x == start.x && end.y == start.y) end.x += 1;
  const uint16_t orientation = object.flags & PATHORIENT_MASK;
  const int32_t b = object.baselineOffset;
  // Translate has already made the matrix an upright one at the right place. The cases below
  // overwrite just the cells they need and count on the rest being the identity.
  if (orientation == PATHORIENT_UPRIGHT && b == 0) return;
  const double dx = end.x - start.x, dy = end.y - start.y;
  const double length = std::hypot(dx, dy);
  const double c = dx / length, s = dy / length;
  switch (orientation) {
    case PATHORIENT_ROTATED:
      m.m11 = c;
      m.m12 = s;
      m.m21 = -s;
      m.m22 = c;
      break;
    // A horizontal unit becomes (1, s) while a vertical one stays (0, 1).
    case PATHORIENT_SKEW_ALONG:
      m.m12 = s;
      break;
    case PATHORIENT_SKEW_ACROSS:
      m.m21 = -s;
      break;
    default:
      break;
  }
  if (b != 0) {
    // (-s, c) is the chord's unit normal. For a chord from (0,0) to (30,40), c is 0.6 and s is
    // 0.8, so an offset of 10 moves the character by (-8, 6).
    m.dx += -b * s;
    m.dy += b * c;
  }
}

void PlaceCharsForward(AffineMatrix* matrices, int32_t first, int32_t count,
                       PathTextObject& object) {
  const int32_t segments = SegmentCount(object);
  if (segments < 1 || count <= 0) return;
  // A local copy travels with the pen. The object's start segment has to stay as it is, because
  // centred text is placed by two calls that both begin from it.
  int32_t segment = std::clamp(object.segmentIndex, 0, segments - 1);
  PointD pen = ToD(object.points[size_t(segment)]);
  const bool centred = (object.flags & PATHPLACE_MODE_MASK) == PATHPLACE_CENTRED;
  // A walk of nothing stays where it is (a walk of 0 would go the default distance).
  if ((centred || object.startPointSet) && object.positionInSegment > 0)
    WalkPathForward(pen, pen, segment, object.positionInSegment, object);
  // From the middle of the path back to the start of the middle character, the joint where
  // PlaceCharsBackward takes over the characters before it.
  if (centred && object.centringOffset > 0)
    WalkPathBackward(pen, pen, segment, object.centringOffset, object);
  for (int32_t i = first; i < first + count; ++i) {
    AffineMatrix& m = matrices[i];
    Translate(m, pen);
    PointD end;
    // The end of one character is the start of the next, and the segment moves on with the pen, so
    // the path is not searched again from its beginning.
    WalkPathForward(end, pen, segment, AdvanceOf(object, i), object);
    OrientCharOnPath(m, pen, end, object);
    pen = end;
  }
}

void PlaceCharsBackward(AffineMatrix* matrices, int32_t count, PathTextObject& object) {
  const int32_t segments = SegmentCount(object);
  if (segments < 1 || count <= 0) return;
  int32_t segment = std::clamp(object.segmentIndex, 0, segments - 1);
  PointD pen = ToD(object.points[size_t(segment) + 1]);
  const bool centred = (object.flags & PATHPLACE_MODE_MASK) == PATHPLACE_CENTRED;
  if (centred || object.startPointSet) {
    // The pen stands at the segment's end here, so the rest of the segment is walked back to reach
    // the spot the forward walk starts from: in a segment of 30 with position 20, that is 10 back.
    const double back = object.segmentLengths[size_t(segment)] - object.positionInSegment;
    if (back > 0) WalkPathBackward(pen, pen, segment, back, object);
  }
  if (centred && object.centringOffset > 0)
    WalkPathBackward(pen, pen, segment, object.centringOffset, object);
  // Runs from the last character down, since each one ends where its successor starts. The matrix
  // still sits at the character's start, the far end of the backward walk.
  for (int32_t i = count - 1; i >= 0; --i) {
    PointD start;
    WalkPathBackward(start, pen, segment, AdvanceOf(object, i), object);
    AffineMatrix& m = matrices[i];
    Translate(m, start);
    OrientCharOnPath(m, start, pen, object);
    pen = start;
  }
}

void PlaceCharsSpread(AffineMatrix* matrices, int32_t count, PathTextObject& object) {
  if (SegmentCount(object) < 1) return;
  for (int32_t k = 0; k < count; ++k) {
    int32_t segment = 0;
    PointD start;
    // Each start is measured afresh from the path's beginning, so the advances affect the
    // direction of a character but not the place of the next.
    PointAtPathDistance(start, segment, k * object.spreadStep, object);
    PointD end;
    WalkPathForward(end, start, segment, AdvanceOf(object, k), object);
    AffineMatrix& m = matrices[k];
    Translate(m, start);
    OrientCharOnPath(m, start, end, object);
  }
}

AffineMatrix* PlaceTextOnPath(AffineMatrix* given, PathTextObject& object) {
  if (!object.prepared) return nullptr;
  const int32_t count = int32_t(object.advances.size());
  AffineMatrix* matrices = given;
  if (!matrices) {
    // The limit holds for the object's own array alone; a caller's array must have room for every
    // advance.
    if (count > kMaxPathCharacters) return nullptr;
    object.placements.clear();
    if (!foundation::TryResize(object.placements, size_t(count))) return nullptr;
    std::fill(object.placements.begin(), object.placements.end(), geometry::kIdentityMatrix);
    matrices = object.placements.data();
    if (!matrices) return nullptr;
  }
  switch (object.flags & PATHPLACE_MODE_MASK) {
    case PATHPLACE_FROM_END:
      PlaceCharsBackward(matrices, count, object);
      break;
    case PATHPLACE_CENTRED:
      // The characters before the middle one run back from the joint, the middle one and those
      // after it run forward. With startCharacter 0 the first call does nothing.
      PlaceCharsBackward(matrices, object.startCharacter, object);
      PlaceCharsForward(matrices, object.startCharacter, count - object.startCharacter, object);
      break;
    case PATHPLACE_SPREAD:
      PlaceCharsSpread(matrices, count, object);
      break;
    default:
      PlaceCharsForward(matrices, 0, count, object);
      break;
  }
  return matrices;
}

}  // namespace text
