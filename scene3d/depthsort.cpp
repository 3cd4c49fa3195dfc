#include "scene3d/depthsort.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "geometry/segments.h"
#include "graphics/rendercontext.h"
#include "scene3d/camera.h"
#include "scene3d/renderdraw.h"
#include "scene3d/renderstate.h"

namespace scene3d {

namespace {

// Crossings closer than this to an edge's start, and determinants below it, do not count.
constexpr double kCrossingMargin = 0.001;
// The progress callback is polled before every hundredth examination as well.
constexpr uint32_t kExaminationsPerPoll = 100;

bool Spend(CSortBudget* budget, uint64_t units) {
  return !budget || budget->Spend(units);
}

double Dot(const C3DVector& n, const C3DVector& v) {
  return double{n.x} * v.x + double{n.y} * v.y + double{n.z} * v.z;
}

double SignedDistance(const C3DVector& n, double d, const C3DVector& v) {
  return Dot(n, v) - d;
}

// Whether an edge of a (k - 1 to k, closing on 0) crosses an edge of b; false once the
// budget stops.
bool EdgesCross(const C3DOutlineArray& a, const C3DOutlineArray& b, CSortBudget* budget) {
  const uint16_t na = a.GetCount();
  const uint16_t nb = b.GetCount();
  for (uint16_t i = 1; i <= na; ++i) {
    if (!Spend(budget, nb)) return false;
    const ScenePoint& a1 = a[static_cast<uint16_t>(i - 1)];
    const ScenePoint& a2 = a[static_cast<uint16_t>(i % na)];
    const float left = std::min(a1.x, a2.x);
    const float right = std::max(a1.x, a2.x);
    const float top = std::min(a1.y, a2.y);
    const float bottom = std::max(a1.y, a2.y);
    for (uint16_t j = 1; j <= nb; ++j) {
      const ScenePoint& b1 = b[static_cast<uint16_t>(j - 1)];
      const ScenePoint& b2 = b[static_cast<uint16_t>(j % nb)];
      // Edges whose boxes lie apart cannot cross: most pairs of two large outlines end here.
      if ((b1.x < left && b2.x < left) || (b1.x > right && b2.x > right) ||
          (b1.y < top && b2.y < top) || (b1.y > bottom && b2.y > bottom)) {
        continue;
      }
      if (SegmentsCross(a1, a2, b1, b2)) return true;
    }
  }
  return false;
}

// Whether the point lies inside the outline, through the scratch arrays; false once the
// budget stops.
bool PointInOutline(const ScenePoint& point, const C3DOutlineArray& outline, double* xs, double* ys,
                    CSortBudget* budget) {
  const uint16_t n = outline.GetCount();
  if (!Spend(budget, n)) return false;
  for (uint16_t k = 0; k < n; ++k) {
    xs[k] = double{outline[k].x} - point.x;
    ys[k] = double{outline[k].y} - point.y;
  }
  return IsPointInOutline(n, xs, ys);
}

}  // namespace

bool CSortBudget::Poll() {
  if (m_stopped) return false;
  m_sincePoll = 0;
  if (m_pass && !PollSceneProgress(*m_pass)) m_stopped = true;
  return !m_stopped;
}

bool SegmentsCross(const ScenePoint& a1, const ScenePoint& a2, const ScenePoint& b1,
                   const ScenePoint& b2) {
  return geometry::SegmentsCrossInside({a1.x, a1.y}, {a2.x, a2.y}, {b1.x, b1.y}, {b2.x, b2.y},
                                       kCrossingMargin);
}

int ComparePolygonDepth(const ScenePolygon* a, const ScenePolygon* b) {
  const float fa = a->DepthMin();
  const float fb = b->DepthMin();
  const bool nanA = std::isnan(fa);
  const bool nanB = std::isnan(fb);
  if (nanA || nanB) return nanA == nanB ? 0 : (nanA ? -1 : 1);
  const double d = double{fa} - double{fb};
  return d == 0.0 ? 0 : (d > 0.0 ? 1 : -1);
}

void GetPolygonPlane(ScenePolygon& p, C3DVector& n, double& d) {
  const C3DVertexArray& v = p.Vertices();
  if (!p.HasFlag(POLYFLAG_NORMAL)) {
    C3DVector normal = {0, 0, 0};
    if (v.GetCount() >= 3) {
      const C3DVector& p0 = v[0].view;
      const C3DVector& p1 = v[1].view;
      const C3DVector& p2 = v[2].view;
      const double ax = double{p0.x} - p1.x;
      const double ay = double{p0.y} - p1.y;
      const double az = double{p0.z} - p1.z;
      const double bx = double{p0.x} - p2.x;
      const double by = double{p0.y} - p2.y;
      const double bz = double{p0.z} - p2.z;
      double cx = ay * bz - az * by;
      double cy = az * bx - ax * bz;
      double cz = ax * by - ay * bx;
      const double largest = std::max({std::fabs(cx), std::fabs(cy), std::fabs(cz)});
      if (largest > 0 && std::isfinite(largest)) {
        cx /= largest;
        cy /= largest;
        cz /= largest;
        MakeVector(cx, cy, cz, normal);
      }
    }
    p.SetPlaneNormal(normal);
  }
  n = p.PlaneNormal();
  d = v.IsEmpty() ? 0.0 : Dot(n, v[0].view);
}

namespace {

// Whether a corner of the polygon (of a line every second one) lies beyond the plane by more
// than the epsilon, on the side where the signed value is positive.
bool AnyVertexBeyond(const C3DVector& n, double d, const ScenePolygon& polygon, double epsilon) {
  const uint16_t step = polygon.HasFlag(POLYFLAG_LINE) ? 2 : 1;
  const C3DVertexArray& v = polygon.Vertices();
  for (uint32_t k = 0; k < v.GetCount(); k += step) {
    if (SignedDistance(n, d, v[static_cast<uint16_t>(k)].view) > epsilon) return true;
  }
  return false;
}

// The plane oriented so that the camera at the view origin has a signed value of 0 or below
// (away) or of 0 or above (toward).
void OrientPlane(ScenePolygon& p, bool cameraBelow, C3DVector& n, double& d) {
  GetPolygonPlane(p, n, d);
  if (cameraBelow ? -d > 0.0 : -d < 0.0) {
    n = {-n.x, -n.y, -n.z};
    d = -d;
  }
}

}  // namespace

bool HasVertexBehindPlane(ScenePolygon& p, const ScenePolygon& q, double epsilon) {
  C3DVector n;
  double d;
  OrientPlane(p, true, n, d);
  return AnyVertexBeyond(n, d, q, epsilon);
}

bool HasVertexInFrontOfPlane(const ScenePolygon& p, ScenePolygon& q, double epsilon) {
  C3DVector n;
  double d;
  OrientPlane(q, false, n, d);
  return AnyVertexBeyond(n, d, p, epsilon);
}

bool IsPointInOutline(uint16_t count, const double* xs, const double* ys) {
  uint32_t crossings = 0;
  for (uint32_t k = 1; k <= count; ++k) {
    const uint32_t i = k - 1;
    const uint32_t j = k % count;
    const double y0 = ys[i];
    const double y1 = ys[j];
    if (!((y0 < 0 && y1 >= 0) || (y1 < 0 && y0 >= 0))) continue;
    const double x0 = xs[i];
    const double x1 = xs[j];
    if (x0 >= 0 && x1 >= 0) {
      ++crossings;
    } else if (x0 < 0 && x1 < 0) {
      continue;
    } else if (x0 - y0 * (x1 - x0) / (y1 - y0) > 0) {
      ++crossings;
    }
  }
  return (crossings & 1) != 0;
}

bool OutlinesOverlap(const ScenePolygon& a, const ScenePolygon& b, double* xs, double* ys,
                     CSortBudget* budget) {
  const C3DOutlineArray& oa = a.Outline();
  const C3DOutlineArray& ob = b.Outline();
  if (EdgesCross(oa, ob, budget)) return true;
  for (const ScenePoint& point : ob) {
    if (PointInOutline(point, oa, xs, ys, budget)) return true;
  }
  for (const ScenePoint& point : oa) {
    if (PointInOutline(point, ob, xs, ys, budget)) return true;
  }
  return false;
}

bool LineOverlapsOutline(const ScenePolygon& line, const ScenePolygon& q, double* xs, double* ys,
                         CSortBudget* budget) {
  const C3DOutlineArray& ol = line.Outline();
  const C3DOutlineArray& oq = q.Outline();
  if (ol.GetCount() < 3) return false;
  const uint16_t nq = oq.GetCount();
  if (!Spend(budget, nq)) return false;
  for (uint16_t j = 1; j <= nq; ++j) {
    if (SegmentsCross(ol[0], ol[2], oq[static_cast<uint16_t>(j - 1)],
                      oq[static_cast<uint16_t>(j % nq)])) {
      return true;
    }
  }
  for (uint32_t k = 0; k < ol.GetCount(); k += 2) {
    if (PointInOutline(ol[static_cast<uint16_t>(k)], oq, xs, ys, budget)) return true;
  }
  return false;
}

namespace {

// The vertex where an edge meets the cutting plane. In flat mode 3 the colour comes from the
// polygon's first corner afterwards, so only the positions are interpolated.
SceneVertex CrossingVertex(const SceneVertex& from, const SceneVertex& to, double t, int16_t mode) {
  SceneVertex x = from;
  if (mode == RENDERMODE_POLYGONS) {
    LerpVector(from.world, to.world, t, x.world);
    LerpVector(from.view, to.view, t, x.view);
  } else {
    LerpSceneVertex(from, to, t, x);
  }
  return x;
}

// The parameter along from -> to where n . x = d.
double CrossingParameter(const C3DVector& n, double d, const C3DVector& from, const C3DVector& to) {
  const C3DVector delta = {to.x - from.x, to.y - from.y, to.z - from.z};
  return (d - Dot(n, from)) / Dot(n, delta);
}

bool Crosses(double sp, double sc, double epsilon) {
  return (sp > epsilon && sc < -epsilon) || (sp < -epsilon && sc > epsilon);
}

bool InRange(double t, double epsilon) {
  return t + epsilon > 0 && t < 1.0;
}

// Whether every corner of the piece lies on its side of the plane, the band included.
bool OnSide(const ScenePolygon& piece, const C3DVector& n, double d, double epsilon, bool front) {
  for (const SceneVertex& v : piece.Vertices()) {
    const double s = SignedDistance(n, d, v.view);
    if (front ? !(s + epsilon >= 0) : !(s <= epsilon)) return false;
  }
  return true;
}

// Depth, outline and place in the list of two new pieces; on failure both are released.
SplitResult PlacePieces(ScenePolygon& first, ScenePolygon& second, uint16_t index,
                        const C3DRenderState& pass, C3DPolygonList& list) {
  first.UpdateDepthRange();
  second.UpdateDepthRange();
  if (!first.Project(pass) || !second.Project(pass) || !list.ReplaceByTwo(index, &first, &second)) {
    first.Release();
    second.Release();
    list.MarkOutOfMemory();
    return SplitResult::kOutOfMemory;
  }
  return SplitResult::kCut;
}

}  // namespace

SplitResult SplitPolygonByPlane(ScenePolygon& a, ScenePolygon& b, uint16_t index,
                                const C3DRenderState& pass, double epsilon, C3DPolygonList& list) {
  ScenePolygon* front = list.NewPolygon(a.GetSurface());
  ScenePolygon* back = front ? list.NewPolygon(a.GetSurface()) : nullptr;
  if (!back) {
    if (front) front->Release();
    return SplitResult::kOutOfMemory;
  }
  C3DVector n;
  double d;
  GetPolygonPlane(b, n, d);
  const int16_t mode = pass.GetMode();
  const C3DVertexArray& v = a.Vertices();
  const uint16_t count = v.GetCount();
  // Walks a's ring, handing every corner and crossing to the pieces it belongs to: once to
  // count them, once to fill pieces of exactly that size.
  const auto walk = [&](const auto& take) {
    const auto crossEdge = [&](const SceneVertex& from, double sp, const SceneVertex& to,
                               double sc) {
      if (!Crosses(sp, sc, epsilon)) return;
      const double t = CrossingParameter(n, d, from.view, to.view);
      if (InRange(t, epsilon)) take(true, true, CrossingVertex(from, to, t, mode));
    };
    double firstValue = 0;
    double previousValue = 0;
    for (uint16_t k = 0; k < count; ++k) {
      const double s = SignedDistance(n, d, v[k].view);
      if (k == 0) {
        firstValue = s;
      } else {
        crossEdge(v[static_cast<uint16_t>(k - 1)], previousValue, v[k], s);
      }
      take(s + epsilon >= 0, s <= epsilon, v[k]);
      previousValue = s;
    }
    if (count > 0) crossEdge(v[static_cast<uint16_t>(count - 1)], previousValue, v[0], firstValue);
  };
  uint32_t frontCount = 0;
  uint32_t backCount = 0;
  walk([&](bool toFront, bool toBack, const SceneVertex&) {
    frontCount += toFront;
    backCount += toBack;
  });
  // A cut separates only when corners lie beyond the band on both sides. A piece that keeps
  // every corner (all of them in the band, or the plane seen edge-on from the eye, where
  // front and back cannot be told apart) would meet the same conflict again and be cut again
  // for ever. Pieces beyond the array limit cannot be made either: the polygon stays whole.
  bool beyondFront = false;
  bool beyondBack = false;
  for (const SceneVertex& corner : v) {
    const double s = SignedDistance(n, d, corner.view);
    beyondFront = beyondFront || s > epsilon;
    beyondBack = beyondBack || s < -epsilon;
  }
  if (!beyondFront || !beyondBack || frontCount < 3 || backCount < 3 ||
      frontCount > C3DVertexArray::kMaxCount || backCount > C3DVertexArray::kMaxCount) {
    front->Release();
    back->Release();
    return SplitResult::kNoCut;
  }
  if (!front->Vertices().Reserve(static_cast<uint16_t>(frontCount)) ||
      !back->Vertices().Reserve(static_cast<uint16_t>(backCount))) {
    front->Release();
    back->Release();
    list.MarkOutOfMemory();
    return SplitResult::kOutOfMemory;
  }
  // Within the room reserved, appending cannot fail.
  walk([&](bool toFront, bool toBack, const SceneVertex& vertex) {
    if (toFront) (void)front->Vertices().Append(vertex);
    if (toBack) (void)back->Vertices().Append(vertex);
  });
  // Where the coordinates are too large for the precision of a float, the crossings land off
  // the plane, and a piece that still reaches across it would be cut again and again.
  if (!OnSide(*front, n, d, epsilon, true) || !OnSide(*back, n, d, epsilon, false)) {
    front->Release();
    back->Release();
    return SplitResult::kNoCut;
  }
  if (mode == RENDERMODE_POLYGONS) {
    front->Vertices()[0].normalOrColour = v[0].normalOrColour;
    back->Vertices()[0].normalOrColour = v[0].normalOrColour;
  }
  if (a.HasFlag(POLYFLAG_NORMAL)) {
    front->SetPlaneNormal(a.PlaneNormal());
    back->SetPlaneNormal(a.PlaneNormal());
  }
  return PlacePieces(*front, *back, index, pass, list);
}

SplitResult SplitLineByPlane(ScenePolygon& line, ScenePolygon& b, uint16_t index,
                             const C3DRenderState& pass, double epsilon, C3DPolygonList& list) {
  const C3DVertexArray& v = line.Vertices();
  if (v.GetCount() < 3) return SplitResult::kNoCut;
  C3DVector n;
  double d;
  GetPolygonPlane(b, n, d);
  const SceneVertex& first = v[0];
  const SceneVertex& third = v[2];
  if (!Crosses(SignedDistance(n, d, first.view), SignedDistance(n, d, third.view), epsilon)) {
    return SplitResult::kNoCut;
  }
  const double t = CrossingParameter(n, d, first.view, third.view);
  if (!InRange(t, epsilon)) return SplitResult::kNoCut;
  const int16_t mode = pass.GetMode();
  const SceneVertex x = CrossingVertex(first, third, t, mode);
  // A crossing that lands off the plane (coordinates beyond the precision of a float) would
  // leave pieces that reach across it still.
  if (!(std::fabs(SignedDistance(n, d, x.view)) <= epsilon)) return SplitResult::kNoCut;
  ScenePolygon* one = list.NewPolygon(line.GetSurface());
  ScenePolygon* two = one ? list.NewPolygon(line.GetSurface()) : nullptr;
  if (!two) {
    if (one) one->Release();
    return SplitResult::kOutOfMemory;
  }
  bool ok = true;
  for (const SceneVertex& corner : {first, first, x, x}) ok = ok && one->Vertices().Append(corner);
  for (const SceneVertex& corner : {third, third, x, x}) ok = ok && two->Vertices().Append(corner);
  if (!ok) {
    one->Release();
    two->Release();
    list.MarkOutOfMemory();
    return SplitResult::kOutOfMemory;
  }
  one->SetFlags(one->Flags() | POLYFLAG_LINE);
  two->SetFlags(two->Flags() | POLYFLAG_LINE);
  if (mode == RENDERMODE_POLYGONS) {
    one->Vertices()[0].normalOrColour = first.normalOrColour;
    two->Vertices()[0].normalOrColour = first.normalOrColour;
  }
  return PlacePieces(*one, *two, index, pass, list);
}

namespace {

enum class Resolution { kDone, kCancelled, kOutOfMemory };

// The ordering of one pass: the sorted range, its outline boxes kept in step with it, and the
// resolution of the conflicts within it.
class CDepthOrdering {
 public:
  CDepthOrdering(C3DRenderState& pass, C3DPolygonList& list, uint16_t sorted, double epsilon)
      : m_pass(pass),
        m_list(list),
        m_polygons(list.Polygons()),
        m_n(sorted),
        m_epsilon(epsilon),
        m_budget(&pass) {}

  // The boxes of the sorted range; false when there is no memory for them.
  [[nodiscard]] bool MakeBoxes() {
    m_min.SetGrowBy(8);
    m_max.SetGrowBy(8);
    m_moved.SetGrowBy(8);
    m_nearest.SetGrowBy(8);
    if (!m_min.SetSize(m_n) || !m_max.SetSize(m_n) || !m_moved.SetSize(m_n) ||
        !m_nearest.SetSize(m_n)) {
      return false;
    }
    for (uint16_t k = 0; k < m_n; ++k) {
      // Tens of thousands of outlines take a while to measure: a cancel is heard meanwhile.
      if ((k & 1023u) == 1023u && !m_budget.Poll()) return false;
      BoxOf(*m_polygons[k], m_min[k], m_max[k]);
      m_moved[k] = 0;
    }
    if (m_n > 0) UpdateNearest(static_cast<uint16_t>(m_n - 1), 0);
    return true;
  }

  Resolution Resolve() {
    uint16_t i = 0;
    bool clearMarks = true;
    while (m_n > 0 && i < m_n - 1) {
      ScenePolygon& p = *m_polygons[i];
      // The marks of the positions from i on are cleared by starting a new round: a mark
      // counts only when it was made in the current one. Clearing them one by one would cost
      // the square of the polygon count.
      if (clearMarks) ++m_round;
      if (m_examinations == kExaminationsPerPoll) {
        m_examinations = 0;
        if (!m_budget.Poll()) return Resolution::kCancelled;
      }
      ++m_examinations;
      int32_t c = -1;
      if (!FindConflict(i, c)) return Resolution::kOutOfMemory;
      if (m_budget.Stopped()) return Resolution::kCancelled;
      clearMarks = true;
      if (c < 0) {
        ++i;
        continue;
      }
      const uint16_t ci = static_cast<uint16_t>(c);
      ScenePolygon& q = *m_polygons[ci];
      const bool pLine = p.HasFlag(POLYFLAG_LINE);
      const bool qLine = q.HasFlag(POLYFLAG_LINE);
      SplitResult cut;
      uint16_t at;
      if (m_moved[ci] == m_round) {
        // Q was moved behind another before: the two form a cycle, so Q is cut along P.
        if (pLine) {
          at = i;
          cut = SplitLineByPlane(p, q, at, m_pass, m_epsilon, m_list);
        } else if (qLine) {
          at = ci;
          cut = SplitLineByPlane(q, p, at, m_pass, m_epsilon, m_list);
        } else {
          at = ci;
          cut = SplitPolygonByPlane(q, p, at, m_pass, m_epsilon, m_list);
        }
      } else if ((!qLine && !HasVertexBehindPlane(q, p, m_epsilon)) ||
                 (!pLine && !HasVertexInFrontOfPlane(q, p, m_epsilon))) {
        m_moved[i] = m_round;
        m_polygons.Swap(i, ci);
        m_min.Swap(i, ci);
        m_max.Swap(i, ci);
        m_moved.Swap(i, ci);
        UpdateNearest(ci, i);
        clearMarks = false;
        continue;
      } else if (pLine) {
        at = i;
        cut = SplitLineByPlane(p, q, at, m_pass, m_epsilon, m_list);
      } else if (qLine) {
        at = ci;
        cut = SplitLineByPlane(q, p, at, m_pass, m_epsilon, m_list);
      } else {
        at = i;
        cut = SplitPolygonByPlane(p, q, at, m_pass, m_epsilon, m_list);
      }
      if (cut == SplitResult::kNoCut) return Resolution::kDone;
      if (cut == SplitResult::kOutOfMemory) return Resolution::kOutOfMemory;
      const uint16_t next = static_cast<uint16_t>(at + 1);
      ScenePoint lo;
      ScenePoint hi;
      BoxOf(*m_polygons[next], lo, hi);
      if (!m_min.InsertAt(next, lo) || !m_max.InsertAt(next, hi) || !m_moved.InsertAt(next, 0) ||
          !m_nearest.InsertAt(next, 0)) {
        return Resolution::kOutOfMemory;
      }
      BoxOf(*m_polygons[at], m_min[at], m_max[at]);
      m_moved[at] = 0;
      ++m_n;
      UpdateNearest(next, i);
      clearMarks = false;
    }
    return Resolution::kDone;
  }

 private:
  // Brings the least depth minimum of the positions from k on up to date for the positions
  // from `from` down to `to`, after a change at `from` or before (the positions above it are
  // as they were). A depth that is not a number counts as the least of all: it never lets the
  // search stop.
  void UpdateNearest(uint16_t from, uint16_t to) {
    (void)m_budget.Spend(uint64_t{from} - to + 1);
    float below = from + 1 < m_n ? m_nearest[static_cast<uint16_t>(from + 1)] : FLT_MAX;
    for (uint32_t k = from + 1u; k-- > to;) {
      const float depth = m_polygons[static_cast<uint16_t>(k)]->DepthMin();
      below = std::isnan(depth) ? -std::numeric_limits<float>::infinity() : std::min(below, depth);
      m_nearest[static_cast<uint16_t>(k)] = below;
    }
  }

  static void BoxOf(const ScenePolygon& polygon, ScenePoint& lo, ScenePoint& hi) {
    lo = {FLT_MAX, FLT_MAX};
    hi = {-FLT_MAX, -FLT_MAX};
    polygon.GetOutlineBounds(lo, hi);
  }

  // The first position after i whose polygon conflicts with P, in c (-1 for none); false when
  // the scratch arrays cannot grow. Once the budget stops, c is -1 and means nothing.
  [[nodiscard]] bool FindConflict(uint16_t i, int32_t& c) {
    ScenePolygon& p = *m_polygons[i];
    const bool pLine = p.HasFlag(POLYFLAG_LINE);
    const ScenePoint& pMin = m_min[i];
    const ScenePoint& pMax = m_max[i];
    for (uint16_t m = static_cast<uint16_t>(i + 1); m < m_n; ++m) {
      // No polygon from here on comes near enough to P's depth to conflict with it.
      if (double{p.DepthMax()} - m_nearest[m] < m_epsilon) break;
      if (!m_budget.Spend(1)) break;
      // The boxes first: they lie side by side, where the polygons are reached one pointer
      // each.
      const ScenePoint& qMin = m_min[m];
      const ScenePoint& qMax = m_max[m];
      if (qMin.x >= pMax.x || qMax.x <= pMin.x || qMin.y >= pMax.y || qMax.y <= pMin.y) continue;
      ScenePolygon& q = *m_polygons[m];
      const bool qLine = q.HasFlag(POLYFLAG_LINE);
      if (double{p.DepthMax()} - q.DepthMin() < m_epsilon) continue;
      if (pLine && qLine) continue;
      // The plane tests walk the corners of both.
      if (!m_budget.Spend(uint64_t{p.Vertices().GetCount()} + q.Vertices().GetCount())) break;
      if (!pLine && !HasVertexBehindPlane(p, q, m_epsilon)) continue;
      if (!qLine && !HasVertexInFrontOfPlane(p, q, m_epsilon)) continue;
      const uint16_t room = std::max(p.Outline().GetCount(), q.Outline().GetCount());
      C3DArray<double>& xs = m_list.ScratchX();
      C3DArray<double>& ys = m_list.ScratchY();
      if ((room > xs.GetCount() && !xs.SetSize(room)) ||
          (room > ys.GetCount() && !ys.SetSize(room))) {
        return false;
      }
      if ((pLine && LineOverlapsOutline(p, q, xs.Data(), ys.Data(), &m_budget)) ||
          (qLine && LineOverlapsOutline(q, p, xs.Data(), ys.Data(), &m_budget)) ||
          OutlinesOverlap(p, q, xs.Data(), ys.Data(), &m_budget)) {
        c = m;
        return true;
      }
      if (m_budget.Stopped()) break;
    }
    c = -1;
    return true;
  }

  C3DRenderState& m_pass;
  C3DPolygonList& m_list;
  C3DArray<ScenePolygon*>& m_polygons;
  uint16_t m_n;
  const double m_epsilon;
  C3DArray<ScenePoint> m_min;
  C3DArray<ScenePoint> m_max;
  // The round in which each position's polygon was moved behind another (0: never).
  C3DArray<uint32_t> m_moved;
  // The least depth minimum of the polygons from each position on.
  C3DArray<float> m_nearest;
  uint32_t m_round = 0;
  uint32_t m_examinations = 0;
  CSortBudget m_budget;
};

}  // namespace

bool SortScenePolygons(C3DRenderState& pass, bool resolve, bool keepFlaggedInSort,
                       C3DPolygonList& list) {
  list.SetColoursFinal();
  // A camera whose far distance lies before its near one (a scene behind it) would give a
  // negative epsilon, which turns the band of every plane test inside out: corners would go
  // to neither piece of a cut and every edge would cross. The size of the range counts.
  const C3DCamera* camera = pass.GetCamera();
  double epsilon = camera ? std::fabs(camera->Far() - camera->Near()) * 0.00001 : 0.0;
  if (!std::isfinite(epsilon)) epsilon = 0.0;
  C3DArray<ScenePolygon*>& polygons = list.Polygons();
  const uint16_t count = polygons.GetCount();
  for (uint16_t k = 0; k < count; ++k) {
    if (!PollWhileGathering(pass, k) || !polygons[k]->Project(pass)) {
      list.Clear();
      return false;
    }
  }

  uint16_t n = count;
  if (!keepFlaggedInSort) {
    for (uint16_t k = count; k-- > 0;) {
      if (polygons[k]->HasFlag(POLYFLAG_EDGELIST)) polygons.Swap(k, --n);
    }
  }

  list.SetComparator(ComparePolygonDepth);
  const PolygonComparator compare = list.GetComparator();
  std::stable_sort(
      polygons.begin(), polygons.begin() + n,
      [compare](const ScenePolygon* a, const ScenePolygon* b) { return compare(a, b) < 0; });
  if (n >= 1024 && !PollSceneProgress(pass)) {
    list.Clear();
    return false;
  }

  uint16_t largest = 0;
  for (uint16_t k = 0; k < n; ++k) largest = std::max(largest, polygons[k]->Outline().GetCount());
  CDepthOrdering ordering(pass, list, n, epsilon);
  if (!list.ScratchX().SetSize(largest) || !list.ScratchY().SetSize(largest) ||
      !ordering.MakeBoxes()) {
    list.Clear();
    return false;
  }
  if (resolve) {
    const Resolution resolution = ordering.Resolve();
    if (resolution != Resolution::kDone) {
      list.Clear();
      return false;
    }
  }

  bool coloured = true;
  for (ScenePolygon* p : polygons) {
    if (!FinishPolygonColours(*p, pass.GetMode(), list.Pool())) coloured = false;
  }
  list.FreeScratch();
  list.Pool().TrimPool();
  return coloured;
}

}  // namespace scene3d
