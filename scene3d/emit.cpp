/*
 * Takes one face at a time and turns it into what the render mode wants: lines drawn at once, a
 * shaded polygon for the pass's list, or edges for the raster list. The polygon and raster paths
 * keep the same order: poll for a cancel, carry the first vertex and the normal to world
 * coordinates, drop a face that looks away, and only then transform the other vertices, so that an
 * unseen face costs little. They work in place, so the caller's arrays do not keep their
 * coordinates. UnprojectDevicePoints goes the other way, from points of the drawing back to the
 * node.
 */
#include "scene3d/emit.h"

#include <cmath>
#include <vector>

#include "foundation/alloc.h"
#include "scene3d/camera.h"
#include "scene3d/matrix.h"
#include "scene3d/polygonlist.h"
#include "scene3d/rasterlist.h"
#include "scene3d/renderdraw.h"
#include "scene3d/renderstate.h"
#include "scene3d/scene.h"
#include "scene3d/surface.h"

namespace scene3d {

namespace {

bool IsFinitePoint(const C3DVector& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool AllFinite(const C3DVector* vertices, uint16_t count) {
  for (uint16_t i = 0; i < count; ++i) {
    if (!IsFinitePoint(vertices[i])) return false;
  }
  return true;
}

// A normal carried from the current node's coordinates to world coordinates: through the
// inverse transposed of the linear part of the current matrix.
C3DVector NormalToWorld(const C3DVector& n, const C3DMatrix& inverse) {
  // The result is not brought back to unit length: under a matrix that doubles x, the normal (1,
  // 0, 0) becomes (0.5, 0, 0). The facing test needs only its direction.
  const double x = n.x, y = n.y, z = n.z;
  return {static_cast<float>(x * inverse.m[0][0] + y * inverse.m[0][1] + z * inverse.m[0][2]),
          static_cast<float>(x * inverse.m[1][0] + y * inverse.m[1][1] + z * inverse.m[1][2]),
          static_cast<float>(x * inverse.m[2][0] + y * inverse.m[2][1] + z * inverse.m[2][2])};
}

void Negate(C3DVector& v) {
  v = {-v.x, -v.y, -v.z};
}

// Outlines get no facing test, so a face seen from behind is drawn like any other. Vertices
// already at the projected level are used as they are.
bool EmitOutline(C3DVector* vertices, uint16_t count, int16_t level, bool line,
                 C3DRenderState& state) {
  if (count == 0) return true;
  if (level < SCENELEVEL_PROJECTED) {
    (void)TransformToLevel(vertices, vertices, count, level, SCENELEVEL_PROJECTED, state);
  }
  // A degenerate camera or face leaves nothing that could be drawn.
  if (!AllFinite(vertices, count)) return true;
  // The finite test has to come before these, since a NaN or an infinity has no integer value to
  // truncate to.
  const auto x = [&](uint16_t i) { return geometry::TruncToLong(vertices[i].x); };
  const auto y = [&](uint16_t i) { return geometry::TruncToLong(vertices[i].y); };
  if (line && state.GetMode() != RENDERMODE_OUTLINES) {
    // The ends of a line piece are vertices 0 and 2. With two vertices the end is vertex 1, and
    // with one it is vertex 0 itself, so the index stays inside the array.
    const uint16_t end = count > 2 ? 2 : static_cast<uint16_t>(count - 1);
    return DrawSceneLine(x(0), y(0), x(end), y(end), state);
  }
  for (uint16_t i = 0; i + 1 < count; ++i) {
    if (!DrawSceneLine(x(i), y(i), x(i + 1), y(i + 1), state)) return false;
  }
  const uint16_t last = static_cast<uint16_t>(count - 1);
  // The closing edge, which the loop leaves out: four vertices give 0-1, 1-2 and 2-3 above and 3-0
  // here.
  return DrawSceneLine(x(last), y(last), x(0), y(0), state);
}

bool EmitFlatPolygon(C3DVector* vertices, C3DVector* scratch, C3DVector& faceNormal, uint16_t count,
                     int16_t level, bool line, bool twoSided, C3DRenderState& state) {
  // The polygon number is taken before any test, so empty and unseen faces count too and the
  // polling keeps its pace through long runs of them.
  if (!PollWhileGathering(state, state.TakePolygonNumber())) return false;
  if (count == 0) return true;
  C3DCamera* camera = state.GetCamera();
  C3DPolygonListBase* list = state.GetPolygonList();
  if (!camera || !list) return false;
  (void)TransformToLevel(vertices, vertices, 1, level, SCENELEVEL_WORLD, state);
  if (level <= SCENELEVEL_MODEL) {
    // Only a normal still in the node's coordinates needs this; at a higher level it is already in
    // world coordinates, as the facing test expects.
    C3DMatrix inverse = state.GetMatrix();
    InvertMatrix4x3(inverse);
    faceNormal = NormalToWorld(faceNormal, inverse);
  }
  if (!IsFaceTowardCamera(vertices[0], faceNormal, *camera)) {
    if (!twoSided) return true;
    // Turned to the camera before shading, so that the side that is seen is the one that is lit.
    Negate(faceNormal);
  }
  if (count > 1) {
    (void)TransformToLevel(vertices + 1, vertices + 1, static_cast<uint16_t>(count - 1), level,
                           SCENELEVEL_WORLD, state);
  }
  // The polygon takes world and view positions side by side, so the view positions go into an
  // array of their own instead of over the world ones.
  std::vector<C3DVector> view;
  if (!foundation::TryResize(view, count)) {
    list->MarkOutOfMemory();
    return false;
  }
  (void)TransformToLevel(vertices, view.data(), count, SCENELEVEL_WORLD, SCENELEVEL_CAMERA, state);
  if (!AllFinite(vertices, count) || !AllFinite(view.data(), count) || !IsFinitePoint(faceNormal)) {
    return true;
  }
  C3DNamedObject* material = state.FindMaterial();
  ScenePolygon* polygon = list->NewPolygon(material);
  if (!polygon) return true;
  if (!polygon->SetFromArrays(vertices, faceNormal, view.data(), count, material)) {
    list->MarkOutOfMemory();
    return false;
  }
  uint8_t flags = polygon->Flags();
  // The bit is written both ways, so that it describes this face whatever flags the polygon came
  // with.
  flags = line ? (flags | POLYFLAG_LINE) : (flags & ~POLYFLAG_LINE);
  polygon->SetFlags(flags);
  SceneVertex& first = polygon->Vertices()[0];
  if (const C3DSurface* surface = AsSurface(material)) {
    // One colour serves the whole face, worked out at its first corner. That corner's
    // normalOrColour supplies the starting colour and then takes the result; without a surface it
    // stays as SetFromArrays left it.
    SceneColour colour = {first.normalOrColour.x, first.normalOrColour.y, first.normalOrColour.z};
    SceneColour diffuse = kBlackSceneColour;
    (void)surface->Shade(first.world, faceNormal, scratch, camera->Eye(), state.GetLights(), colour,
                         diffuse);
    // Each channel is capped at 1 but not raised to 0. As fmin prefers a number to a NaN, a NaN
    // channel becomes 1.
    first.normalOrColour = {std::fmin(colour.red, 1.0f), std::fmin(colour.green, 1.0f),
                            std::fmin(colour.blue, 1.0f)};
  }
  return list->Add(polygon);
}

bool EmitRasterEdges(C3DVector* vertices, C3DVector* normals, C3DVector* scratch,
                     C3DVector& faceNormal, uint16_t count, int16_t level, bool perVertex,
                     bool line, bool twoSided, C3DRenderState& state) {
  const uint32_t polygon = state.TakePolygonNumber();
  if (!PollWhileGathering(state, polygon)) return false;
  if (count == 0) return true;
  C3DCamera* camera = state.GetCamera();
  if (!camera || !RasterListOf(state)) return false;
  (void)TransformToLevel(vertices, vertices, 1, level, SCENELEVEL_WORLD, state);
  C3DMatrix inverse = state.GetMatrix();
  InvertMatrix4x3(inverse);
  const bool model = level <= SCENELEVEL_MODEL;
  if (model) {
    faceNormal = NormalToWorld(faceNormal, inverse);
    // normals may point at faceNormal itself, when the caller had no normals of its own. The test
    // keeps that one vector from being carried to world coordinates twice.
    if (normals != &faceNormal) normals[0] = NormalToWorld(normals[0], inverse);
  }
  const uint16_t normalCount = perVertex ? count : 1;
  // The first entry of normals decides for the whole face, not faceNormal. Entry 0 is in world
  // coordinates by now, as the test needs.
  if (!IsFaceTowardCamera(vertices[0], normals[0], *camera)) {
    if (!twoSided) return true;
    // With one normal per vertex, the entries after the first may still be in the node's
    // coordinates. Negating them now gives the same as negating them after the linear transform
    // further down.
    for (uint16_t i = 0; i < normalCount; ++i) Negate(normals[i]);
  }
  if (count > 1) {
    (void)TransformToLevel(vertices + 1, vertices + 1, static_cast<uint16_t>(count - 1), level,
                           SCENELEVEL_WORLD, state);
  }
  std::vector<C3DVector> projected;
  std::vector<int32_t> device;
  // device holds three values per vertex, so the values of vertex i start at 3 * i.
  if (!foundation::TryResize(projected, count) || !foundation::TryResize(device, 3u * count)) {
    if (C3DPolygonListBase* list = state.GetPolygonList()) list->MarkOutOfMemory();
    return false;
  }
  (void)ProjectToDevice(vertices, projected.data(), device.data(), count, SCENELEVEL_WORLD, state);
  if (!AllFinite(vertices, count) || !AllFinite(projected.data(), count)) return true;
  if (model && perVertex) {
    // Starts at 1 because entry 0 was carried over before the facing test.
    for (uint16_t i = 1; i < count; ++i) normals[i] = NormalToWorld(normals[i], inverse);
  }
  // In this mode the normals are overwritten by colours, so the edges carry colours to be blended.
  // In the other raster mode, or without a surface, they carry the normals themselves.
  if (state.GetMode() == RENDERMODE_RASTER_VERTICES) {
    if (const C3DSurface* surface = AsSurface(state.FindMaterial())) {
      for (uint16_t i = 0; i < normalCount; ++i) {
        SceneColour colour = {0, 0, 0};
        SceneColour diffuse = kBlackSceneColour;
        (void)surface->Shade(vertices[i], normals[i], scratch ? &scratch[i] : nullptr,
                             camera->Eye(), state.GetLights(), colour, diffuse);
        normals[i] = {colour.red, colour.green, colour.blue};
      }
    }
  }
  // Without a normal per vertex, entry 0 stands for every vertex and the later entries must not be
  // read.
  const auto shade = [&](uint16_t i) -> const C3DVector& { return normals[perVertex ? i : 0]; };
  const auto at = [&](uint16_t i) { return device.data() + 3 * i; };
  if (line) {
    const uint16_t end = count > 2 ? 2 : static_cast<uint16_t>(count - 1);
    return AddRasterEdge(state, vertices[0], vertices[end], shade(0), shade(end), at(0), at(end),
                         polygon, true);
  }
  for (uint16_t i = 0; i < count; ++i) {
    // The remainder closes the ring: with four vertices, i = 3 gives j = 0. All edges of the face
    // carry the same polygon number.
    const uint16_t j = static_cast<uint16_t>((i + 1) % count);
    if (!AddRasterEdge(state, vertices[i], vertices[j], shade(i), shade(j), at(i), at(j), polygon,
                       false)) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool TransformToLevel(const C3DVector* source, C3DVector* destination, uint16_t count, int16_t from,
                      int16_t to, C3DRenderState& state) {
  if (source != destination) {
    for (uint16_t i = 0; i < count; ++i) destination[i] = source[i];
  }
  if (from >= to) return false;
  // The current matrix and the view matrix are gathered into one, so each point is transformed
  // once however many levels it climbs. From world to camera level, for example, only the view
  // matrix goes in. The projection is a step of its own afterwards.
  C3DMatrix m = kIdentity3DMatrix;
  if (from <= SCENELEVEL_MODEL && to >= SCENELEVEL_WORLD) m = state.GetMatrix();
  C3DCamera* camera = state.GetCamera();
  // Without a camera the view and projection steps are left out, yet the answer is still true.
  if (to > SCENELEVEL_WORLD && from < SCENELEVEL_CAMERA && camera) {
    (void)PrepareCamera(*camera);
    MultiplyMatrix4x3(m, camera->ViewMatrix(), m);
  }
  for (uint16_t i = 0; i < count; ++i) TransformPoint(destination[i], m);
  if (to > SCENELEVEL_CAMERA && from < SCENELEVEL_PROJECTED && camera) {
    ProjectSceneVertices(destination, count, state.GetHalfWidth(), state.GetHalfHeight(), *camera);
  }
  return true;
}

bool IsFaceTowardCamera(const C3DVector& point, const C3DVector& normal, const C3DCamera& camera) {
  switch (camera.ProjectionKind()) {
    case PROJECTION_PARALLEL: {
      const C3DVector& n = camera.ViewDirection();
      // A face seen exactly edge-on gives 0 and counts as turned away, here and in the perspective
      // case.
      return double{n.x} * normal.x + double{n.y} * normal.y + double{n.z} * normal.z > 0.0;
    }
    case PROJECTION_PERSPECTIVE: {
      const C3DVector& e = camera.Eye();
      // The sign of the normal against the line from the point to the eye: with the eye at (0, 0,
      // 10), the point at the origin and the normal (0, 0, 1) the sum is 10, so the face is seen.
      return (double{e.x} - point.x) * normal.x + (double{e.y} - point.y) * normal.y +
                 (double{e.z} - point.z) * normal.z >
             0.0;
    }
    default:
      return true;
  }
}

bool EmitPolygonByMode(C3DVector* vertices, C3DVector* normals, C3DVector* scratch,
                       C3DVector& faceNormal, uint16_t count, int16_t level, bool perVertex,
                       bool line, bool twoSided, C3DRenderState& state) {
  switch (state.GetMode()) {
    case RENDERMODE_BOXES:
    case RENDERMODE_WIREFRAME:
    case RENDERMODE_OUTLINES:
      return EmitOutline(vertices, count, level, line, state);
    case RENDERMODE_POLYGONS:
      return EmitFlatPolygon(vertices, scratch, faceNormal, count, level, line, twoSided, state);
    case RENDERMODE_RASTER_VERTICES:
    case RENDERMODE_RASTER_PIXELS:
      // Without normals, the face normal stands in as the only entry, and perVertex is switched
      // off so that nothing reads past it.
      return EmitRasterEdges(vertices, normals ? normals : &faceNormal, scratch, faceNormal, count,
                             level, perVertex && normals, line, twoSided, state);
    default:
      return false;
  }
}

void UnprojectDevicePoints(geometry::PointL* points, C3DVector* vertices, uint16_t count,
                           bool vectors, C3DRenderState& state) {
  C3DCamera* camera = state.GetCamera();
  // Without a camera the vertices are left as they were, and the caller is not told.
  if (!camera) return;
  (void)PrepareCamera(*camera);
  C3DMatrix mv;
  MultiplyMatrix4x3(state.GetMatrix(), camera->ViewMatrix(), mv);
  C3DVector origin = {0, 0, 0};
  // The origin has to go through the matrix before the next line turns it into its inverse.
  TransformPoint(origin, mv);
  InvertMatrix4x3(mv);
  MapPointsToDevice(points, count, vectors, state);
  for (uint16_t i = 0; i < count; ++i) {
    // A point of the drawing fixes only x and y. The depth of the node's origin completes it, so
    // that the projection can be undone.
    vertices[i] = {static_cast<float>(points[i].x), static_cast<float>(points[i].y), origin.z};
  }
  UnprojectSceneVertices(vertices, count, state.GetHalfWidth(), state.GetHalfHeight(), *camera);
  for (uint16_t i = 0; i < count; ++i) {
    if (vectors) {
      // The inverse matrix takes the origin's place in the view away again, so an offset needs it
      // added first to come out as an offset in the node's coordinates.
      vertices[i].x += origin.x;
      vertices[i].y += origin.y;
    }
    TransformPoint(vertices[i], mv);
  }
}

}  // namespace scene3d
