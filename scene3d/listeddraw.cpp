/*
 * Draws finished polygons onto the render context and previews a geometry as the visible edges of
 * its bounding box. Both polygon drawers share one routine, which rounds the outline to whole
 * positions and then chooses by line flag, surface and edge list which scene drawing function gets
 * them. The preview builds the box from tables of corners, edges and faces, moves it into world
 * and screen space, and strokes the faces turned toward the camera. It marks drawn edges in its
 * own copy of the edge table, so the constant tables stay unchanged.
 */
#include "scene3d/listeddraw.h"

#include <cmath>
#include <vector>

#include "foundation/alloc.h"
#include "graphics/colorrecord.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "graphics/rendercontext.h"
#include "scene3d/camera.h"
#include "scene3d/emit.h"
#include "scene3d/matrix.h"
#include "scene3d/renderdraw.h"
#include "scene3d/renderstate.h"
#include "scene3d/scenegeometry.h"
#include "scene3d/scenepolygon.h"

namespace scene3d {

namespace {

// Outlines of up to 10 points are converted in a stack buffer; only longer ones need an allocation
// that can fail.
constexpr uint16_t kLocalPoints = 10;

// Edges 0 to 3 lie on the low z side, 4 to 7 join the two sides, and 8 to 11 lie on the high z
// side. The first corner must not be 0, because the preview marks an edge by negating it and 0 has
// no negative.
constexpr C3DBoxEdge kBoxEdges[12] = {{3, 0}, {3, 2}, {2, 1}, {1, 0}, {7, 3}, {6, 2},
                                      {5, 1}, {4, 0}, {7, 4}, {7, 6}, {6, 5}, {5, 4}};
// Four references a face. The second face, 4, 0, -7, -8, walks the corners 7 to 3, 3 to 0, 0 to 4
// and 4 to 7. Every edge stands in two faces, hence the marking of drawn edges.
constexpr int16_t kBoxFaces[24] = {8,  -11, -10, -9, 4,  0, -7, -8, 9, 5, -1, -4,
                                   10, 6,   -2,  -5, 11, 7, -3, -6, 1, 2, 3,  0};

// Cuts toward zero, then clamps: 0.5 gives 127, and 1.2 gives 306 and so 255. The clamp has to
// come before the cast, which would wrap 306 to 50.
uint8_t ColourByte(float component) {
  const int32_t v = geometry::TruncToLong(double{component} * 255.0);
  return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

// A polygon without a surface does not count as plain and is drawn in its own colours.
bool IsPlain(const ScenePolygon& polygon) {
  const C3DNamedObject* surface = polygon.GetSurface();
  return surface && surface->GetTypeId() == SCENETYPE_PLAINSURFACE;
}

// The line of a line polygon, from outline point 0 to outline point 2: in the context's
// attributes on a plain surface, else in the polygon's colour (the context's attributes are
// its own again afterwards).
bool DrawListedLine(const ScenePolygon& polygon, const geometry::PointL* points, uint16_t count,
                    C3DRenderState& state) {
  // Needs at least one point, which DrawListed makes sure of. One point gives end 0, a line from
  // the point to itself; two give end 1; three or more give end 2.
  const uint16_t end = count > 2 ? 2 : static_cast<uint16_t>(count - 1);
  if (IsPlain(polygon)) {
    return DrawSceneLine(points[0].x, points[0].y, points[end].x, points[end].y, state);
  }
  graphics::CRenderContext* context = state.GetRenderContext();
  if (!context) return false;
  // A line has a single colour, that of the first outline point; the colours of the other points
  // are not used.
  const SceneColour& c = polygon.Colours()[0];
  const graphics::ColorSpec colour =
      graphics::MakeRgbColor(ColourByte(c.red), ColourByte(c.green), ColourByte(c.blue));
  // Has to be made before the fills are set, since it is the state at this moment that comes back
  // when it goes out of scope.
  const graphics::CRenderContext::AttributeSaver saver(*context);
  const graphics::CSolidFill fill(colour);
  const graphics::CSolidLineFill line(colour);
  context->SetInteriorFill(&fill, false);
  // An open line is drawn with the line fill: it takes the colour too.
  context->SetLineFill(&line, false);
  return DrawSceneLine(points[0].x, points[0].y, points[end].x, points[end].y, state);
}

bool DrawListed(const ScenePolygon& polygon, bool edgeList, C3DRenderState& state) {
  const C3DOutlineArray& outline = polygon.Outline();
  const uint16_t count = outline.GetCount();
  // Nothing to draw counts as success, because false would report a failed or cancelled drawing.
  if (count == 0 || !polygon.Colours()) return true;
  geometry::PointL local[kLocalPoints];
  std::vector<geometry::PointL> heap;
  geometry::PointL* points = local;
  if (count > kLocalPoints) {
    if (!foundation::TryResize(heap, count)) return false;
    points = heap.data();
  }
  for (uint16_t i = 0; i < count; ++i) {
    points[i] = {geometry::RoundToLong(outline[i].x), geometry::RoundToLong(outline[i].y)};
  }
  // Tested ahead of the edge list, so a line polygon is drawn as a line by both drawers.
  if (polygon.HasFlag(POLYFLAG_LINE)) return DrawListedLine(polygon, points, count, state);
  const bool plain = IsPlain(polygon);
  if (!edgeList) {
    return plain ? DrawScenePolygon(points, count, state)
                 : DrawSceneShadedPolygon(state, count, points, polygon.Colours());
  }
  const C3DPositionArray& ends = polygon.EdgeList();
  return plain ? DrawSceneCompoundPolygon(points, count, ends.Data(), ends.GetCount(), state)
               : DrawSceneCompoundShadedPolygon(state, ends.Data(), ends.GetCount(), points, count,
                                                polygon.Colours());
}

// The corner where an edge reference starts and where it ends, whether or not the edge is
// marked drawn.
int16_t Unmarked(int16_t corner) {
  return static_cast<int16_t>(corner < 0 ? -corner : corner);
}
// Reference -8 starts at the second corner of edge 8, {7, 4}, that is 4, and ends at 7. Once the
// edge is marked as {-7, 4} the answers are the same, so later faces still find their corners.
int16_t RefStart(const C3DBoxEdgeArray& edges, int16_t ref) {
  return Unmarked(ref >= 0 ? edges[ref].first : edges[-ref].second);
}
int16_t RefEnd(const C3DBoxEdgeArray& edges, int16_t ref) {
  return Unmarked(ref >= 0 ? edges[ref].second : edges[-ref].first);
}

C3DVector Difference(const C3DVector& a, const C3DVector& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}

}  // namespace

bool DrawListedPolygon(const ScenePolygon& polygon, int16_t, C3DRenderState& state) {
  return DrawListed(polygon, false, state);
}

bool DrawListedEdgeListPolygon(const ScenePolygon& polygon, int16_t, C3DRenderState& state) {
  return DrawListed(polygon, true, state);
}

bool BuildBoundsBox(C3DGeometry& geometry, C3DVectorArray& corners, C3DBoxEdgeArray& edges,
                    C3DBoxFaceArray& faces) {
  C3DBounds bounds;
  // GetBounds may leave its argument untouched, as a line set without points does, so the bounds
  // need a defined value first.
  SetEmptyBounds(bounds);
  (void)geometry.GetBounds(bounds);
  if (!corners.SetSize(8) || !edges.SetSize(12) || !faces.SetSize(24)) return false;
  const C3DVector& lo = bounds.minimum;
  const C3DVector& hi = bounds.maximum;
  for (uint16_t k = 0; k < 8; ++k) {
    const bool xHigh = k == 1 || k == 2 || k == 5 || k == 6;
    const bool yHigh = k == 2 || k == 3 || k == 6 || k == 7;
    corners[k] = {xHigh ? hi.x : lo.x, yHigh ? hi.y : lo.y, k >= 4 ? hi.z : lo.z};
  }
  for (uint16_t k = 0; k < 12; ++k) edges[k] = kBoxEdges[k];
  for (uint16_t k = 0; k < 24; ++k) faces[k] = kBoxFaces[k];
  return true;
}

bool DrawBoundsBoxPreview(C3DGeometry& geometry, C3DRenderState& state) {
  C3DCamera* camera = state.GetCamera();
  if (!camera) return true;
  C3DBounds measured;
  SetEmptyBounds(measured);
  // A geometry with nothing to measure has no box to show.
  if (!geometry.GetBounds(measured)) return true;
  C3DVectorArray world;
  C3DBoxEdgeArray edges;
  C3DBoxFaceArray faces;
  if (!BuildBoundsBox(geometry, world, edges, faces)) return true;
  // The eight corners are transformed, not the minimum and maximum, so the box turns with the
  // object instead of being fitted again to the axes.
  for (C3DVector& corner : world) TransformPoint(corner, state.GetMatrix());
  // Two sets of corners are kept: the world positions decide which faces are turned toward the
  // camera, the projected ones give the line ends.
  C3DVector screen[8];
  for (uint16_t k = 0; k < 8; ++k) screen[k] = world[k];
  (void)PrepareCamera(*camera);
  for (C3DVector& corner : screen) TransformPoint(corner, camera->ViewMatrix());
  ProjectSceneVertices(screen, 8, state.GetHalfWidth(), state.GetHalfHeight(), *camera);
  for (const C3DVector& corner : screen) {
    // A degenerate camera leaves nothing that could be drawn.
    if (!std::isfinite(corner.x) || !std::isfinite(corner.y)) return true;
  }
  bool result = true;
  for (uint16_t face = 0; face < 6 && result; ++face) {
    const int16_t* refs = &faces[face * 4];
    // Three successive corners of the face give its normal. For the second face of a unit box they
    // are 7 (0, 1, 1), 3 (0, 1, 0) and 0 (0, 0, 0); the differences (0, 0, 1) and (0, 1, 1) have
    // the product (-1, 0, 0), which points out of the low x side.
    const C3DVector& a = world[RefStart(edges, refs[0])];
    const C3DVector& b = world[RefEnd(edges, refs[0])];
    const C3DVector& c = world[RefEnd(edges, refs[1])];
    C3DVector n;
    CrossProduct(Difference(a, b), Difference(a, c), n);
    if (!IsFaceTowardCamera(a, n, *camera)) continue;
    for (uint16_t k = 0; k < 4 && result; ++k) {
      const int16_t ref = refs[k];
      C3DBoxEdge& edge = edges[ref >= 0 ? ref : -ref];
      // A negative first corner means that the neighbouring face has already drawn this edge. Edge
      // 8, for example, belongs to the first and the second face.
      if (edge.first < 0) continue;
      const C3DVector& from = screen[RefStart(edges, ref)];
      const C3DVector& to = screen[RefEnd(edges, ref)];
      result = DrawSceneLine(geometry::TruncToLong(from.x), geometry::TruncToLong(from.y),
                             geometry::TruncToLong(to.x), geometry::TruncToLong(to.y), state);
      // No edge has corner 0 as its first, so the negated first marks it drawn.
      edge.first = static_cast<int16_t>(-edge.first);
    }
  }
  return result;
}

}  // namespace scene3d
