/*
 * Builds polygons from mesh faces or position arrays, projects their corners to an outline, and
 * walks projected edges row by row. Either Set method fills the corners and computes the depth
 * range; Project then derives the outline from the view positions, and GetOutlineBounds reads what
 * Project left. The edge stepper is independent of the polygon and works on integer ends: Setup
 * chooses one of four rules, and Step is meant to be repeated while remaining is above 0.
 */
#include "scene3d/scenepolygon.h"

#include <cstdint>
#include <cstdlib>

#include "scene3d/camera.h"
#include "scene3d/renderstate.h"

namespace scene3d {

// Clearing the renderer's flags also marks the plane normal as invalid, so its old value can stay
// in place.
void ScenePolygon::Init(C3DNamedObject* surface) {
  m_depthMin = kEmptyDepthMin;
  m_depthMax = kEmptyDepthMax;
  m_surface.Set(surface);
  m_vertices.Free();
  m_outline.Free();
  m_edgeList.Free();
  m_colours = nullptr;
  m_flags = static_cast<uint8_t>(m_flags & ~POLYFLAG_RENDERER);
}

bool ScenePolygon::SetFromFace(const int16_t* indices, uint16_t count,
                               const C3DVector* worldPositions, const C3DVector* normals,
                               const C3DVector* viewPositions, uint16_t vertexCount,
                               C3DNamedObject* surface, bool edgeList) {
  Init(surface);
  if (edgeList) m_flags |= POLYFLAG_EDGELIST;
  if (!m_vertices.SetSize(count) || !m_outline.SetSize(count)) {
    // One of the two arrays may already have its size; a second Init empties both again and keeps
    // the surface held.
    Init(surface);
    return false;
  }
  for (uint16_t k = 0; k < count; ++k) {
    int32_t index = indices[k];
    if (edgeList && index < 0) {
      // The index was widened to 32 bits, so even -32768 can be negated. With indices 4, -7, 2 the
      // corner at k = 1 uses vertex 7, and position 1 enters the edge list.
      index = -index;
      if (!m_edgeList.Append(k)) {
        Init(surface);
        return false;
      }
    }
    // Without the edge-list flag a negative index is still negative here and is refused.
    if (index < 0 || index >= vertexCount) {
      Init(surface);
      return false;
    }
    SceneVertex& v = m_vertices[k];
    v.world = worldPositions[index];
    v.normalOrColour = normals[index];
    v.view = viewPositions[index];
  }
  UpdateDepthRange();
  return true;
}

bool ScenePolygon::SetFromArrays(const C3DVector* worldPositions, const C3DVector& normal,
                                 const C3DVector* viewPositions, uint16_t count,
                                 C3DNamedObject* surface) {
  Init(surface);
  if (!m_vertices.SetSize(count) || !m_outline.SetSize(count)) {
    Init(surface);
    return false;
  }
  for (uint16_t k = 0; k < count; ++k) {
    m_vertices[k] = {worldPositions[k], normal, viewPositions[k]};
  }
  UpdateDepthRange();
  return true;
}

void ScenePolygon::UpdateDepthRange() {
  m_depthMin = kEmptyDepthMin;
  m_depthMax = kEmptyDepthMax;
  for (const SceneVertex& v : m_vertices) {
    // Two separate tests, because the first corner must replace both ends of the empty range. View
    // z values of -5 and -2 give a range from -5 to -2.
    if (v.view.z < m_depthMin) m_depthMin = v.view.z;
    if (v.view.z > m_depthMax) m_depthMax = v.view.z;
  }
}

bool ScenePolygon::Project(const C3DRenderState& pass) {
  if (!m_outline.SetSize(m_vertices.GetCount())) return false;
  // Without a camera the outline is sized but nothing is projected into it, and the result is
  // still true.
  if (pass.GetCamera()) {
    ProjectVertexRecords(m_vertices.Data(), m_outline.Data(), m_vertices.GetCount(),
                         pass.GetHalfWidth(), pass.GetHalfHeight(), *pass.GetCamera());
  }
  return true;
}

void ScenePolygon::GetOutlineBounds(ScenePoint& minPoint, ScenePoint& maxPoint) const {
  if (m_outline.IsEmpty()) return;
  minPoint = maxPoint = m_outline[0];
  for (uint16_t k = 1; k < m_outline.GetCount(); ++k) {
    const ScenePoint& p = m_outline[k];
    if (p.x < minPoint.x) {
      minPoint.x = p.x;
    } else if (p.x > maxPoint.x) {
      maxPoint.x = p.x;
    }
    if (p.y < minPoint.y) {
      minPoint.y = p.y;
    } else if (p.y > maxPoint.y) {
      maxPoint.y = p.y;
    }
  }
}

// The colours are only forgotten, since their block is not the polygon's own. The depth range and
// flags keep their values until the next Init.
void ScenePolygon::Release() {
  m_surface.Release();
  m_vertices.Free();
  m_outline.Free();
  m_edgeList.Free();
  m_colours = nullptr;
}

void ProjectVertexRecords(const SceneVertex* records, ScenePoint* points, uint16_t count,
                          int32_t sx, int32_t sy, const C3DCamera& camera) {
  if (!camera.IsUsable()) return;
  const double scale = camera.ProjectionScale();
  if (camera.ProjectionKind() == PROJECTION_PERSPECTIVE) {
    for (uint16_t i = 0; i < count; ++i) {
      const C3DVector& p = records[i].view;
      // The negated test also skips a NaN depth, and it keeps a z of 0 away from the division.
      if (!(p.z < 0)) continue;
      // With scale 2, z = -4, x = 1 and sx = 100, h is 0.5 and the projected x is 50.
      const double h = scale / -double{p.z};
      points[i] = {static_cast<float>(p.x * h * sx), static_cast<float>(p.y * h * sy)};
    }
    return;
  }
  // Every other projection kind is parallel, so depth plays no part. With scale 4, x = 2 and sx =
  // 100 the projected x is 50.
  const double yScale = scale * camera.Aspect();
  for (uint16_t i = 0; i < count; ++i) {
    const C3DVector& p = records[i].view;
    points[i] = {static_cast<float>(p.x / scale * sx), static_cast<float>(p.y / yScale * sy)};
  }
}

void LerpSceneVertex(const SceneVertex& a, const SceneVertex& b, double t, SceneVertex& out) {
  // Each call handles one field of the corner, so an output that is also an input still has its
  // other fields unchanged when their turn comes.
  LerpVector(a.view, b.view, t, out.view);
  LerpVector(a.world, b.world, t, out.world);
  LerpVector(a.normalOrColour, b.normalOrColour, t, out.normalOrColour);
}

namespace {

// Keeps the error terms of a walk between far-apart ends inside 32 bits.
int32_t EdgeDistance(int64_t d) {
  constexpr int64_t kMaxDistance = 0x3FFFFFFF;
  d = std::llabs(d);
  return static_cast<int32_t>(d > kMaxDistance ? kMaxDistance : d);
}

}  // namespace

// remaining counts positions along the longer axis, both ends included. The two directions differ
// in how the half error is rounded and in whether an error of 0 turns; together this lets an edge
// cover the same columns from either end. Between (0,0) and (2,5), rows 0 to 5 get columns 0, 0,
// 1, 1, 2, 2 both ways.
void RowEdgeStepper::Setup(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  x = x0;
  y = y0;
  dx = EdgeDistance(int64_t{x1} - x0);
  xStep = x1 < x0 ? -1 : 1;
  if (y1 >= y0) {
    dy = EdgeDistance(int64_t{y1} - y0);
    if (dy >= dx) {
      rule = kSteepIncreasing;
      remaining = dy + 1;
      error = dy >> 1;
    } else {
      rule = kShallowIncreasing;
      remaining = dx + 1;
      error = dx >> 1;
    }
  } else {
    dy = EdgeDistance(int64_t{y0} - y1);
    if (dy >= dx) {
      rule = kSteepDecreasing;
      remaining = dy + 1;
      error = (dy + 1) >> 1;
    } else {
      rule = kShallowDecreasing;
      remaining = dx + 1;
      error = (dx + 1) >> 1;
    }
  }
}

// From (0,0) to (5,2), Setup gives dx 5, dy 2, error 2 and remaining 6. Three calls then return
// the spans 0..1, 2..3 and 4..5, and remaining goes 4, 2, 0.
void RowEdgeStepper::Step(int32_t span[2]) {
  const int32_t entry = x;
  int32_t last = x;
  switch (rule) {
    case kSteepIncreasing:
    case kSteepDecreasing: {
      --remaining;
      const bool increasing = rule == kSteepIncreasing;
      y += increasing ? 1 : -1;
      error -= dx;
      if (increasing ? error < 0 : error <= 0) {
        error += dy;
        x += xStep;
      }
      break;
    }
    case kShallowIncreasing:
    case kShallowDecreasing: {
      // The columns of the row in one go: the walk moves one column a step until the error
      // turns (below zero going down the page, to zero or below going up) or the edge ends,
      // whose last column ends its last row. A shallow edge of a billion columns takes as
      // long as a short one.
      const bool increasing = rule == kShallowIncreasing;
      const int64_t e0 = error;
      constexpr int64_t kNever = INT64_MAX;
      int64_t turn;  // the first step at which the error turns
      if (increasing ? e0 < 0 : e0 <= 0) {
        turn = 1;
      } else if (dy <= 0) {
        turn = kNever;
      } else {
        // Solves for the turn by division. Increasing, error 2 and dy 2 give 0, then -2, so step 2
        // turns; decreasing, error 3 and dy 2 give 1, then -1, again step 2.
        turn = increasing ? e0 / dy + 1 : (e0 + dy - 1) / dy;
      }
      const int64_t left = remaining;
      int64_t moved;
      if (turn < left) {
        moved = turn;
        remaining = static_cast<int32_t>(left - turn);
        // The turning step already lands on the next row's first column, so this row ends one
        // column earlier.
        last = static_cast<int32_t>(x + (moved - 1) * xStep);
      } else {
        // The last column was counted in remaining but needs no move. With one position left the
        // row is that single column.
        moved = left > 1 ? left - 1 : 0;
        remaining = static_cast<int32_t>(left > 1 ? 0 : left - 1);
        last = static_cast<int32_t>(x + moved * xStep);
      }
      x = static_cast<int32_t>(x + moved * xStep);
      error = static_cast<int32_t>(e0 - moved * dy + dx);
      y += increasing ? 1 : -1;
      break;
    }
  }
  span[0] = entry < last ? entry : last;
  span[1] = entry < last ? last : entry;
}

}  // namespace scene3d
