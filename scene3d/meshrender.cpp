// The render of the two mesh classes by the pass's mode: the box preview of mode 0, wire
// frames, flat polygons into the pass's polygon list; and the marked mesh itself.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "foundation/alloc.h"
#include "scene3d/camera.h"
#include "scene3d/emit.h"
#include "scene3d/listeddraw.h"
#include "scene3d/markedmesh.h"
#include "scene3d/matrix.h"
#include "scene3d/node.h"
#include "scene3d/polygonlist.h"
#include "scene3d/polygonmesh.h"
#include "scene3d/rasterlist.h"
#include "scene3d/renderdraw.h"
#include "scene3d/renderstate.h"
#include "scene3d/scene.h"
#include "scene3d/surface.h"

namespace scene3d {

namespace {

// A negative index is a marked corner: the sign is the mark and the magnitude the vertex, so -7
// and 7 both name vertex 7. Vertex 0 has no negative and cannot carry a mark. The negation runs in
// 32 bits, so -32768 gives 32768 instead of overflowing.
int32_t Corner(int16_t index) {
  return index < 0 ? -int32_t{index} : index;
}

bool IsFinitePoint(const C3DVector& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The vertices of the mesh projected with the pass's camera and output scale.
bool ProjectMesh(const C3DPolygonMesh& mesh, C3DRenderState& state,
                 std::vector<C3DVector>& projected) {
  // The buffer gets one point for each vertex, in mesh order, so a face's decoded indices address
  // it directly. When it cannot be sized, the answer is false and nothing is drawn.
  const uint16_t n = mesh.GetVertexCount();
  if (!foundation::TryResize(projected, n)) return false;
  (void)TransformToLevel(mesh.Vertices().Data(), projected.data(), n, SCENELEVEL_MODEL,
                         SCENELEVEL_PROJECTED, state);
  return true;
}

// One line between two projected vertices; a line whose ends are not finite (a degenerate
// camera or mesh) is left out.
bool DrawMeshLine(const std::vector<C3DVector>& projected, int32_t from, int32_t to,
                  C3DRenderState& state) {
  const C3DVector& a = projected[from];
  const C3DVector& b = projected[to];
  // Answers true, so one bad line does not end the whole frame. The test has to come before the
  // truncation, as an infinity or NaN has no integer value.
  if (!IsFinitePoint(a) || !IsFinitePoint(b)) return true;
  return DrawSceneLine(geometry::TruncToLong(a.x), geometry::TruncToLong(a.y),
                       geometry::TruncToLong(b.x), geometry::TruncToLong(b.y), state);
}

// Every edge of a face, the last closing on the first, but the one that starts at skip.
bool DrawFaceEdges(const C3DMeshFace& face, const std::vector<C3DVector>& projected, int32_t skip,
                   C3DRenderState& state) {
  // A skip of -1 matches no k, so it draws the whole outline.
  for (uint16_t k = 0; k < face.count; ++k) {
    if (k == skip) continue;
    const uint16_t next = static_cast<uint16_t>((k + 1) % face.count);
    if (!DrawMeshLine(projected, face.indices[k], face.indices[next], state)) return false;
  }
  return true;
}

bool RenderWireFrame(C3DPolygonMesh& mesh, C3DRenderState& state) {
  std::vector<C3DVector> projected;
  if (!ProjectMesh(mesh, state, projected)) return false;
  // A false answer from the poll ends the render; here it is asked after the projection and before
  // the first line.
  if (!PollSceneProgress(state)) return false;
  const uint16_t faces = mesh.GetFaceCount();
  // In a closed solid two faces share an edge and run along it in opposite directions. An edge
  // between vertices 3 and 8 is met as 3 to 8 in one face and 8 to 3 in the other, and only the
  // first is drawn. The rule relies on that opposite winding.
  if (mesh.IsClosedSolid()) {
    // Every shared edge once: from the smaller index to the larger.
    for (uint16_t f = 0; f < faces; ++f) {
      const C3DMeshFace& face = mesh.GetFace(f);
      for (uint16_t k = 0; k < face.count; ++k) {
        const int16_t from = face.indices[k];
        const int16_t to = face.indices[(k + 1) % face.count];
        if (to > from && !DrawMeshLine(projected, from, to, state)) return false;
      }
    }
    return true;
  }
  // Without this exit, faces - 1 would wrap to 65535 and ask for a face that does not exist.
  if (faces == 0) return true;
  // An open mesh draws its last face whole and first. The others then leave out the edge that
  // starts at corner 2, so a quad a, b, c, d draws ab, bc and da but not cd. The result depends on
  // the order of the faces and of the corners in them.
  if (!DrawFaceEdges(mesh.GetFace(static_cast<uint16_t>(faces - 1)), projected, -1, state) ||
      !PollSceneProgress(state)) {
    return false;
  }
  for (uint16_t f = 0; f + 1 < faces; ++f) {
    if (!DrawFaceEdges(mesh.GetFace(f), projected, 2, state)) return false;
  }
  return true;
}

// Reads the faces in two interleaved sets, with different meanings for the marks. In the even
// faces an edge is drawn when it starts at an unmarked corner and climbs to a larger index. In the
// odd faces only the marked corners count: each ends a contour, and the line drawn there closes
// it.
bool RenderMarkedWireFrame(C3DPolygonMesh& mesh, C3DRenderState& state) {
  std::vector<C3DVector> projected;
  if (!ProjectMesh(mesh, state, projected)) return false;
  if (!PollSceneProgress(state)) return false;
  const uint16_t faces = mesh.GetFaceCount();
  for (uint16_t f = 0; f < faces; f = static_cast<uint16_t>(f + 2)) {
    const C3DMeshFace& face = mesh.GetFace(f);
    for (uint16_t k = 0; k < face.count; ++k) {
      const int16_t from = face.indices[k];
      const int32_t to = Corner(face.indices[(k + 1) % face.count]);
      // The start is tested undecoded, so an edge leaving a marked corner is left out, while one
      // arriving at a marked corner is still drawn.
      if (from >= 0 && from < to && !DrawMeshLine(projected, from, to, state)) return false;
    }
  }
  if (!PollSceneProgress(state)) return false;
  const int32_t vertices = mesh.GetVertexCount();
  for (uint16_t f = 1; f < faces; f = static_cast<uint16_t>(f + 2)) {
    const C3DMeshFace& face = mesh.GetFace(f);
    // Holds the first vertex of the contour being closed. With contours 0 to 3 and 4 to 7, the
    // marks -3 and -7 draw 3 to 0, move the start to 4, then draw 7 to 4. This needs each
    // contour's vertices to be consecutive, with the contours following one another.
    int32_t start = Corner(face.indices[0]);
    for (uint16_t k = 0; k < face.count; ++k) {
      if (face.indices[k] >= 0) continue;
      const int32_t e = Corner(face.indices[k]);
      // The running start moves past the mesh's last vertex after its last contour.
      if (start < vertices && !DrawMeshLine(projected, e, start, state)) return false;
      start = e + 1;
    }
  }
  return true;
}

// A normal carried to world coordinates through the inverse transposed of the linear part.
C3DVector NormalToWorld(const C3DVector& n, const C3DMatrix& inverse) {
  // Each result is the normal times one row of the inverse, which keeps it perpendicular under
  // uneven scaling. A stretch by 2 along x has 0.5 in the inverse, so (1, 1, 0) becomes (0.5, 1,
  // 0). The length is not restored here.
  const double x = n.x, y = n.y, z = n.z;
  return {static_cast<float>(x * inverse.m[0][0] + y * inverse.m[0][1] + z * inverse.m[0][2]),
          static_cast<float>(x * inverse.m[1][0] + y * inverse.m[1][1] + z * inverse.m[1][2]),
          static_cast<float>(x * inverse.m[2][0] + y * inverse.m[2][1] + z * inverse.m[2][2])};
}

// One bad corner rejects the face, since both the facing test and the polygon's corners would take
// its values.
bool FaceIsFinite(const C3DMeshFace& face, const std::vector<C3DVector>& world,
                  const std::vector<C3DVector>& view) {
  for (uint16_t k = 0; k < face.count; ++k) {
    const int32_t i = Corner(face.indices[k]);
    if (!IsFinitePoint(world[i]) || !IsFinitePoint(view[i])) return false;
  }
  return true;
}

// Turns each visible face into one polygon of the pass's list. Vertices are carried to world space
// for facing and shading and on to camera space for the polygon. Failures inside the face loop
// leave by break, not return, so that the list's growth step is put back at the end.
bool RenderFlat(C3DPolygonMesh& mesh, bool marked, C3DRenderState& state) {
  C3DCamera* camera = state.GetCamera();
  C3DPolygonListBase* list = state.GetPolygonList();
  if (!camera || !list) return false;
  const uint16_t n = mesh.GetVertexCount();
  const uint16_t faces = mesh.GetFaceCount();
  std::vector<C3DVector> world;
  std::vector<C3DVector> view;
  std::vector<C3DVector> normals;
  if (!foundation::TryResize(world, n) || !foundation::TryResize(view, n) ||
      !foundation::TryResize(normals, n)) {
    list->MarkOutOfMemory();
    return false;
  }
  (void)TransformToLevel(mesh.Vertices().Data(), world.data(), n, SCENELEVEL_MODEL,
                         SCENELEVEL_WORLD, state);
  (void)TransformToLevel(world.data(), view.data(), n, SCENELEVEL_WORLD, SCENELEVEL_CAMERA, state);
  C3DMatrix inverse = state.GetMatrix();
  // Inverts the local copy in place; the pass's own matrix stays as it is for the following draws.
  InvertMatrix4x3(inverse);
  const bool closed = mesh.IsClosedSolid();
  C3DArray<ScenePolygon*>& polygons = list->Polygons();
  const uint16_t savedGrowBy = polygons.GetGrowBy();
  if (!marked) {
    // Sets the growth step to the expected number of polygons. A closed solid loses its back
    // faces, so about three quarters is used: 10 faces give 5 + 2 = 7. An open mesh can show every
    // face, so it takes the full count.
    polygons.SetGrowBy(closed ? static_cast<uint16_t>(faces / 2 + faces / 4) : faces);
  }
  C3DNamedObject* material = state.FindMaterial();
  const C3DSurface* surface = AsSurface(material);
  bool result = true;
  for (uint16_t f = 0; f < faces && result; ++f) {
    if (!PollWhileGathering(state, f)) {
      result = false;
      break;
    }
    const C3DMeshFace& face = mesh.GetFace(f);
    if (face.count < 3 || !FaceIsFinite(face, world, view)) continue;
    const int32_t first = Corner(face.indices[0]);
    C3DVector normal = NormalToWorld(mesh.FaceNormals()[f], inverse);
    if (!IsFaceTowardCamera(world[first], normal, *camera)) {
      // The back of a closed or marked mesh is hidden and skipped. An open sheet can be seen from
      // behind, so its normal is turned to the viewer's side before shading.
      if (closed || marked) continue;
      normal = {-normal.x, -normal.y, -normal.z};
    }
    // Only the slot of the face's first corner is filled, and the next face starting at that
    // vertex overwrites it. The polygon therefore has to be set from the array before the loop
    // goes on.
    normals[first] = normal;
    ScenePolygon* polygon = list->NewPolygon(material);
    if (!polygon) continue;
    if (!polygon->SetFromFace(face.indices, face.count, world.data(), normals.data(), view.data(),
                              n, material, marked)) {
      list->MarkOutOfMemory();
      result = false;
      break;
    }
    SceneVertex& corner = polygon->Vertices()[0];
    // The face has a single shade, worked out at its first corner and stored over that corner's
    // normal, each channel capped at 1. Without a surface the corner keeps what SetFromFace gave
    // it.
    if (surface) {
      SceneColour colour = {0, 0, 0};
      SceneColour diffuse = kBlackSceneColour;
      (void)surface->Shade(corner.world, normal, nullptr, camera->Eye(), state.GetLights(), colour,
                           diffuse);
      corner.normalOrColour = {std::fmin(colour.red, 1.0f), std::fmin(colour.green, 1.0f),
                               std::fmin(colour.blue, 1.0f)};
    }
    result = list->Add(polygon);
  }
  if (!marked) {
    // Restores the list's own growth step and then gives back unused room, so that a large mesh
    // leaves neither behind for later additions.
    polygons.SetGrowBy(savedGrowBy);
    (void)polygons.FreeExtra();
  }
  return result;
}

// Modes 4 and 5: every face's sides as raster edges, with the vertices' shaded colours (mode
// 4) or their normals (mode 5). Closed and marked meshes skip their back faces; an open mesh
// shows them with the normals turned round.
bool RenderRaster(C3DPolygonMesh& mesh, bool marked, C3DRenderState& state) {
  C3DCamera* camera = state.GetCamera();
  C3DPolygonListBase* list = state.GetPolygonList();
  if (!camera || !RasterListOf(state)) return false;
  const uint16_t n = mesh.GetVertexCount();
  // The normals are stored in the mesh and computed again only when their count no longer matches
  // the vertices, so later passes reuse them.
  if (mesh.VertexNormals().GetCount() != n && !ComputeVertexNormals(mesh)) {
    list->MarkOutOfMemory();
    return false;
  }
  const bool closed = mesh.IsClosedSolid() || marked;
  std::vector<C3DVector> world;
  std::vector<C3DVector> projected;
  std::vector<int32_t> device;
  std::vector<C3DVector> front;
  std::vector<C3DVector> back;
  // The device array takes three integers for each vertex, which is why vertex a starts at 3 * a
  // below. The back set is sized only for an open mesh and otherwise stays empty.
  if (!foundation::TryResize(world, n) || !foundation::TryResize(projected, n) ||
      !foundation::TryResize(device, 3u * n) || !foundation::TryResize(front, n) ||
      (!closed && !foundation::TryResize(back, n))) {
    list->MarkOutOfMemory();
    return false;
  }
  (void)TransformToLevel(mesh.Vertices().Data(), world.data(), n, SCENELEVEL_MODEL,
                         SCENELEVEL_WORLD, state);
  (void)ProjectToDevice(world.data(), projected.data(), device.data(), n, SCENELEVEL_WORLD, state);
  C3DMatrix inverse = state.GetMatrix();
  InvertMatrix4x3(inverse);
  for (uint16_t i = 0; i < n; ++i) {
    front[i] = NormalToWorld(mesh.VertexNormals()[i], inverse);
    if (!closed) back[i] = {-front[i].x, -front[i].y, -front[i].z};
  }
  if (state.GetMode() == RENDERMODE_RASTER_VERTICES) {
    if (const C3DSurface* surface = AsSurface(state.FindMaterial())) {
      // The colours replace the normals in place, so the edge loop below serves both modes
      // unchanged. For a closed mesh the back set has size 0 and costs no shading.
      for (std::vector<C3DVector>* set : {&front, &back}) {
        for (uint16_t i = 0; i < set->size(); ++i) {
          SceneColour colour = {0, 0, 0};
          SceneColour diffuse = kBlackSceneColour;
          (void)surface->Shade(world[i], (*set)[i], nullptr, camera->Eye(), state.GetLights(),
                               colour, diffuse);
          (*set)[i] = {colour.red, colour.green, colour.blue};
        }
      }
    }
  }
  for (uint16_t f = 0; f < mesh.GetFaceCount(); ++f) {
    const C3DMeshFace& face = mesh.GetFace(f);
    if (face.count < 3 || !FaceIsFinite(face, world, projected)) continue;
    const int32_t first = Corner(face.indices[0]);
    const C3DVector normal = NormalToWorld(mesh.FaceNormals()[f], inverse);
    const bool seen = IsFaceTowardCamera(world[first], normal, *camera);
    if (!seen && closed) continue;
    // The back set is reached only for an open mesh, because hidden faces of closed ones were
    // skipped above; indexing it otherwise would read an empty array.
    const std::vector<C3DVector>& shades = seen ? front : back;
    // A number is taken only for a face that is drawn, and all its edges carry the same one.
    const uint32_t polygon = state.TakePolygonNumber();
    if (!PollWhileGathering(state, polygon)) return false;
    for (uint16_t k = 0; k < face.count; ++k) {
      const int32_t a = Corner(face.indices[k]);
      const int32_t b = Corner(face.indices[(k + 1) % face.count]);
      if (!AddRasterEdge(state, world[a], world[b], shades[a], shades[b], &device[3 * a],
                         &device[3 * b], polygon, false)) {
        return false;
      }
    }
  }
  return !list->RanOutOfMemory();
}

// Both mesh classes share this switch; marked selects the wire frame that reads the corner marks
// and makes the filled modes drop back faces.
bool RenderMesh(C3DPolygonMesh& mesh, bool marked, C3DRenderState& state) {
  switch (state.GetMode()) {
    case RENDERMODE_SIZEQUERY:
      return mesh.QuerySize(state);
    case RENDERMODE_BOXES:
      return DrawBoundsBoxPreview(mesh, state);
    case RENDERMODE_WIREFRAME:
      return marked ? RenderMarkedWireFrame(mesh, state) : RenderWireFrame(mesh, state);
    case RENDERMODE_POLYGONS:
      return RenderFlat(mesh, marked, state);
    case RENDERMODE_RASTER_VERTICES:
    case RENDERMODE_RASTER_PIXELS:
      return RenderRaster(mesh, marked, state);
    default:
      // A mesh keeps nothing to release, and mode 2 draws no meshes.
      return false;
  }
}

}  // namespace

bool C3DPolygonMesh::Render(C3DRenderState& state) {
  return RenderMesh(*this, false, state);
}

C3DMarkedMesh* C3DMarkedMesh::Clone() const {
  return foundation::TryNew<C3DMarkedMesh>(*this).release();
}

bool C3DMarkedMesh::Render(C3DRenderState& state) {
  return RenderMesh(*this, true, state);
}

bool C3DMarkedMesh::QuerySize(C3DRenderState& state) {
  C3DSizeQuery* query = state.GetSizeQuery();
  if (!query) return false;
  // Half the vertices are charged at 36 bytes each, plus a fixed 60: a mesh of 8 vertices reports
  // 36 * 4 + 60 = 204.
  query->memory = 36 * (GetVertexCount() / 2) + 60;
  query->polygons = GetFaceCount();
  query->vertices = GetVertexCount();
  query->flagA = 0;
  query->flagB = 1;
  query->flagC = 1;
  return true;
}

// Marks are decoded before the comparison, so with 8 vertices -7 fits and -8 does not. An empty
// list fits.
bool C3DMarkedMesh::IndicesFit(const int16_t* indices, uint16_t count) const {
  const int32_t vertices = GetVertexCount();
  for (uint16_t k = 0; k < count; ++k) {
    if (Corner(indices[k]) >= vertices) return false;
  }
  return true;
}

// Adds up the normals of the faces around each vertex and normalizes the sum: faces with (1, 0, 0)
// and (0, 1, 0) give about (0.71, 0.71, 0). The work is done in a local array, so failing to size
// it leaves the mesh's normals untouched.
bool ComputeVertexNormals(C3DPolygonMesh& mesh) {
  const uint16_t n = mesh.GetVertexCount();
  C3DVectorArray normals;
  if (!normals.SetSize(n)) return false;
  for (uint16_t i = 0; i < n; ++i) normals[i] = {0, 0, 0};
  for (uint16_t f = 0; f < mesh.GetFaceCount(); ++f) {
    const C3DMeshFace& face = mesh.GetFace(f);
    const C3DVector& fn = mesh.FaceNormals()[f];
    for (uint16_t k = 0; k < face.count; ++k) {
      C3DVector& v = normals[static_cast<uint16_t>(Corner(face.indices[k]))];
      v = {v.x + fn.x, v.y + fn.y, v.z + fn.z};
    }
  }
  // A vertex that no face uses has a zero sum. The result is ignored so that such a vertex does
  // not fail the whole mesh.
  for (C3DVector& v : normals) (void)NormalizeVector(v);
  return mesh.VertexNormals().CopyFrom(normals);
}

}  // namespace scene3d
