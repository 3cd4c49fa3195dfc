// The painter's order of a render pass: the polygons of a depth-sorted list are put far
// first by their nearest depth, and where two overlap on the output without one lying
// wholly in front of the other, they are swapped, or one is cut along the plane of the
// other. The ordering then finishes every polygon to outline and colours.
//
// Every plane and depth test of one ordering uses the same epsilon, a hundred-thousandth of
// the camera's depth range. The plane of a polygon runs through the view positions of its
// first three corners; its normal is scaled so that its largest component has magnitude 1
// and is kept on the polygon. A line polygon has no plane.
#pragma once

#include <cstdint>

#include "scene3d/polygonlist.h"
#include "scene3d/scenepolygon.h"

namespace scene3d {

class C3DRenderState;

// What the resolution of one pass may spend, in units of work: a segment pair tested for a
// crossing, an outline corner walked by a point test or a plane test, a polygon looked at for
// a conflict. The pass's progress callback is polled every kWorkPerPoll units (and before
// every 100th examination), so that a cancel is heard within a few milliseconds however
// large the polygons; a pass that reaches kMaxWorkPerPass stops, as cancelled. One shared
// copy of a polygon of n corners over another costs about 3 n^2 units, so the budget, not the
// scene, bounds what overlapping copies of a finely tessellated shape cost.
class CSortBudget {
 public:
  static constexpr uint64_t kWorkPerPoll = 100000;
  static constexpr uint64_t kMaxWorkPerPass = uint64_t{1} << 23;

  // Without a pass nothing is polled, but the budget still counts.
  explicit CSortBudget(C3DRenderState* pass = nullptr, uint64_t limit = kMaxWorkPerPass)
      : m_pass(pass), m_limit(limit) {}

  // Counts the units; false once the pass is cancelled or the budget spent.
  [[nodiscard]] bool Spend(uint64_t units) {
    if (m_stopped) return false;
    m_spent += units;
    m_sincePoll += units;
    if (m_spent >= m_limit) {
      m_stopped = m_exhausted = true;
      return false;
    }
    return m_sincePoll < kWorkPerPoll || Poll();
  }
  // Polls the progress callback now; false when it cancels (or had before).
  [[nodiscard]] bool Poll();
  bool Stopped() const { return m_stopped; }
  // Whether it stopped because the budget ran out rather than by a cancel.
  bool Exhausted() const { return m_exhausted; }
  uint64_t Spent() const { return m_spent; }

 private:
  C3DRenderState* m_pass;
  uint64_t m_limit;
  uint64_t m_spent = 0;
  uint64_t m_sincePoll = 0;
  bool m_stopped = false;
  bool m_exhausted = false;
};

// Orders and finishes the list. resolve switches the resolution of overlaps on;
// keepFlaggedInSort keeps the polygons with an edge list among the sorted ones, else they
// go after all others, unsorted and never cut. The resolution polls the pass's progress
// callback as CSortBudget says; a zero answer cancels. False when cancelled, over the
// budget or out of memory (the list is then empty) and when a polygon got no colours.
[[nodiscard]] bool SortScenePolygons(C3DRenderState& pass, bool resolve, bool keepFlaggedInSort,
                                     C3DPolygonList& list);

// -1, 0 or 1 as a's depth minimum is below, equal to or above b's. A depth that is not a
// number sorts before every other, so that the order stays total.
int ComparePolygonDepth(const ScenePolygon* a, const ScenePolygon* b);

// The plane of the polygon: normal n and offset d with n . x - d = 0 on the plane, computed
// once and kept. Fewer than three corners give the zero normal, which no point leaves.
void GetPolygonPlane(ScenePolygon& p, C3DVector& n, double& d);
// Whether a corner of q lies behind p's plane as the camera at the view origin sees it (of a
// line only every second corner counts).
[[nodiscard]] bool HasVertexBehindPlane(ScenePolygon& p, const ScenePolygon& q, double epsilon);
// Whether a corner of p lies in front of q's plane as the camera sees it.
[[nodiscard]] bool HasVertexInFrontOfPlane(const ScenePolygon& p, ScenePolygon& q, double epsilon);

// Whether the edge a1 -> a2 crosses the edge b1 -> b2 at parameters s along a and r along b
// with 0.001 < s, r < 1: a crossing at an edge's start does not count, nor does one of
// nearly parallel edges (a determinant of 0.001 or less).
[[nodiscard]] bool SegmentsCross(const ScenePoint& a1, const ScenePoint& a2, const ScenePoint& b1,
                                 const ScenePoint& b2);
// Whether two projected outlines overlap: their edges cross (away from the ends), or a point
// of one lies inside the other. The scratch arrays hold at least as many values as either
// outline has points. The work is counted in the budget when one is given; once it stops, the
// answer is false and means nothing.
[[nodiscard]] bool OutlinesOverlap(const ScenePolygon& a, const ScenePolygon& b, double* xs,
                                   double* ys, CSortBudget* budget = nullptr);
// Whether a line polygon's projected line (outline points 0 to 2) crosses q's outline or has
// a point inside it; the budget as for OutlinesOverlap.
[[nodiscard]] bool LineOverlapsOutline(const ScenePolygon& line, const ScenePolygon& q, double* xs,
                                       double* ys, CSortBudget* budget = nullptr);
// Even-odd test of the origin against the closed outline through (xs[k], ys[k]).
[[nodiscard]] bool IsPointInOutline(uint16_t count, const double* xs, const double* ys);

enum class SplitResult {
  kCut,
  // The plane does not cut it into two pieces of substance.
  kNoCut,
  kOutOfMemory,
};

// Cuts the polygon at index along b's plane into a front and a back piece that take its
// place (C3DPolygonList::ReplaceByTwo). The list is unchanged unless the answer is kCut.
[[nodiscard]] SplitResult SplitPolygonByPlane(ScenePolygon& a, ScenePolygon& b, uint16_t index,
                                              const C3DRenderState& pass, double epsilon,
                                              C3DPolygonList& list);
// The same for a line polygon, whose ends are its first and third corners.
[[nodiscard]] SplitResult SplitLineByPlane(ScenePolygon& line, ScenePolygon& b, uint16_t index,
                                           const C3DRenderState& pass, double epsilon,
                                           C3DPolygonList& list);

}  // namespace scene3d
