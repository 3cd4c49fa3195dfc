// The profile geometries over profiles and settings of any shape, as drawing symbols and
// scene chunks bring them: an extrusion or a revolution is measured, grouped, checked for
// crossings, built and rendered in the modes that build, and every mesh it keeps must stay
// inside its 16-bit counts with every face index naming a vertex.
//
// Input: a header byte (bit 0 revolution, bits 1 to 3 the drawing modes), the
// tolerance (32 bits), the scale of the matrix, the depth (three floats) or the sweep and
// the offset (two floats), the two scales of an extrusion (floats), then pieces until the
// bytes run out: a flags byte (bit 0 closed, bit 1 starts a figure, bit 2 a poly-Bezier), a
// point count (below 700) and the points (two 32-bit values each, those of a curve shifted
// down to 21 bits).
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "buildtools/fuzz/fuzzkit.h"
#include "geometry/path.h"
#include "graphics/rendercontext.h"
#include "scene3d/camera.h"
#include "scene3d/extrudegeometry.h"
#include "scene3d/markedmesh.h"
#include "scene3d/node.h"
#include "scene3d/polygonlist.h"
#include "scene3d/polygonmesh.h"
#include "scene3d/renderstate.h"
#include "scene3d/revolvegeometry.h"

namespace {

using namespace scene3d;

class CEmptyNode : public C3DNode {
 public:
  CEmptyNode* Clone() const override { return foundation::TryNew<CEmptyNode>(*this).release(); }
  bool Read(C3DChunkStream&) override { return true; }
  bool Write(C3DChunkStream&) const override { return true; }
  bool Render(C3DRenderState&) override { return true; }
  bool GetBounds(C3DTraversalState&, C3DBounds&) override { return false; }
};

constexpr size_t kMaxPieces = 6;
constexpr uint32_t kMaxPoints = 700;

float Float(fuzzkit::Input& in) {
  return std::bit_cast<float>(in.U32());
}

void CheckMesh(const C3DPolygonMesh& mesh) {
  const int32_t vertices = mesh.GetVertexCount();
  FUZZ_CHECK(vertices <= C3DVectorArray::kMaxVectors);
  FUZZ_CHECK(mesh.FaceNormals().GetCount() == mesh.GetFaceCount());
  for (uint16_t f = 0; f < mesh.GetFaceCount(); ++f) {
    const C3DMeshFace& face = mesh.GetFace(f);
    FUZZ_CHECK(face.count > 0);
    for (uint16_t k = 0; k < face.count; ++k) FUZZ_CHECK(std::abs(face.indices[k]) < vertices);
  }
}

void Render(C3DMeshGeometry& geometry, C3DNode& root, C3DCamera& camera, int16_t mode) {
  graphics::CRenderContext context;
  C3DPolygonList list;
  C3DRenderState pass;
  if (!pass.Init(root, &camera, nullptr, &context, 100, 100, &list, mode)) return;
  C3DSizeQuery query;
  pass.SetSizeQuery(&query);
  const bool rendered = geometry.Render(pass);
  if (mode == RENDERMODE_SIZEQUERY && rendered) {
    FUZZ_CHECK(query.polygons >= 0 && query.vertices >= 0 && query.memory >= 0);
  }
  if (mode == RENDERMODE_RELEASE) FUZZ_CHECK(geometry.GetMeshParts().empty());
  for (const auto& part : geometry.GetMeshParts()) CheckMesh(*part);
  for (const auto& part : geometry.GetMarkedParts()) CheckMesh(*part);
  if (rendered && mode > RENDERMODE_SIZEQUERY && mode != RENDERMODE_RELEASE) {
    FUZZ_CHECK(!geometry.GetMeshParts().empty());
  }
}

void Run(const uint8_t* data, size_t size) {
  fuzzkit::Input in(data, size);
  const uint8_t header = in.U8();
  const int32_t tolerance = in.S32();
  const float scale = Float(in);
  const C3DVector depth = {Float(in), Float(in), Float(in)};
  const float scaleX = Float(in);
  const float scaleY = Float(in);
  auto path = std::make_unique<geometry::Path>();
  while (in.Remaining() > 0 && path->pieces.size() < kMaxPieces) {
    const uint8_t flags = in.U8();
    const uint32_t count = in.Below(kMaxPoints);
    const uint16_t kind = (flags & 4) ? geometry::PIECE_BEZIER : geometry::PIECE_POLYLINE;
    // Curves across the whole coordinate range flatten into the most points a piece holds,
    // at every build: bounded, but it would keep the fuzzer on that one path. They stay
    // within 2^20 units; polylines take any coordinates.
    const int shift = kind == geometry::PIECE_BEZIER ? 11 : 0;
    std::vector<geometry::PointL> points;
    for (uint32_t i = 0; i < count && in.Remaining() > 0; ++i) {
      const int32_t x = in.S32() >> shift;
      points.push_back({x, in.S32() >> shift});
    }
    auto piece = std::make_unique<geometry::PathPiece>();
    geometry::InitPathPieceFromPoints(kind, points.data(), static_cast<int32_t>(points.size()),
                                      (flags & 1) ? 1 : 0, kind == geometry::PIECE_BEZIER ? 3 : 0,
                                      0, *piece);
    piece->glyphStart = (flags & 2) ? 1 : 0;
    path->pieces.push_back(std::move(piece));
  }

  foundation::CountedRef<C3DMeshGeometry> geometry;
  if (header & 1) {
    auto revolve = foundation::TryNew<C3DRevolveGeometry>(tolerance, std::move(path));
    if (!revolve) return;
    revolve->SetSweepAngle(depth.x);
    revolve->SetRadiusOffset(depth.y);
    geometry.Set(revolve.release());
  } else {
    auto extrude = foundation::TryNew<C3DExtrudeGeometry>(tolerance, std::move(path));
    if (!extrude) return;
    extrude->SetDepth(depth);
    extrude->SetScales(scaleX, scaleY);
    geometry.Set(extrude.release());
  }
  foundation::CountedRef<CEmptyNode> root(foundation::TryNew<CEmptyNode>().release());
  if (!root) return;
  C3DMatrix& m = root->GetMatrix();
  m.m[0][0] = m.m[1][1] = m.m[2][2] = scale;
  foundation::CountedRef<C3DCamera> camera(static_cast<C3DCamera*>(CreateCamera()));
  if (!camera) return;
  SetCameraEye(*camera, {300, 400, 5000});
  SetCameraTarget(*camera, {0, 0, 0});
  SetCameraUp(*camera, {0, 1, 0});
  SetCameraProjection(*camera, PROJECTION_PERSPECTIVE);
  SetCameraViewWidth(*camera, 2000);
  (void)UpdateCameraTransform(*camera);
  FitCameraDepthRange({{-3000, -3000, -3000}, {0, 0, 0}, {3000, 3000, 3000}}, *camera);
  (void)UpdateCameraTransform(*camera);

  // A size pass, two drawing modes in the order the header picks (each build flattens the
  // curves anew, so an input costs what its renders do), a copy drawn, then a release.
  static constexpr int16_t kModes[4] = {RENDERMODE_POLYGONS, RENDERMODE_RASTER_VERTICES,
                                        RENDERMODE_WIREFRAME, RENDERMODE_BOXES};
  const int first = (header >> 1) & 3;
  Render(*geometry, *root, *camera, RENDERMODE_SIZEQUERY);
  Render(*geometry, *root, *camera, kModes[first]);
  Render(*geometry, *root, *camera, kModes[(first + 1 + ((header >> 3) & 1)) % 4]);
  foundation::CountedRef<C3DMeshGeometry> copy(geometry->Clone());
  if (copy) Render(*copy, *root, *camera, kModes[first]);
  Render(*geometry, *root, *camera, RENDERMODE_RELEASE);
  C3DBounds bounds;
  (void)geometry->GetBounds(bounds);
}

// The input of one profile.
class CProfileWriter {
 public:
  CProfileWriter(uint8_t header, int32_t tolerance, float scale, C3DVector depth, float sx = 1,
                 float sy = 1) {
    m_w.U8(header).U32(static_cast<uint32_t>(tolerance)).U32(std::bit_cast<uint32_t>(scale));
    for (const float v : {depth.x, depth.y, depth.z, sx, sy}) m_w.U32(std::bit_cast<uint32_t>(v));
  }
  CProfileWriter& Piece(uint8_t flags, const std::vector<geometry::PointL>& points) {
    m_w.U8(flags).U32(static_cast<uint32_t>(points.size()));
    for (const geometry::PointL& p : points) {
      m_w.U32(static_cast<uint32_t>(p.x)).U32(static_cast<uint32_t>(p.y));
    }
    return *this;
  }
  std::string Str() const { return m_w.Str(); }

 private:
  fuzzkit::Writer m_w;
};

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  const std::vector<geometry::PointL> square = {
      {-50, -50}, {50, -50}, {50, 50}, {-50, 50}, {-50, -50}};
  const std::vector<geometry::PointL> hole = {
      {-20, -20}, {20, -20}, {20, 20}, {-20, 20}, {-20, -20}};
  seeds.push_back({"holed-extrusion",
                   CProfileWriter(0, 1, 5, {0, 0, -100}).Piece(1, square).Piece(1, hole).Str()});
  seeds.push_back({"tapered-extrusion", CProfileWriter(2, 2, 5, {10, 0, -100}, 0.5f, 1.0f)
                                            .Piece(1, square)
                                            .Piece(0, {{0, 0}, {100, 0}})
                                            .Str()});
  seeds.push_back({"figures", CProfileWriter(4, 1, 2, {0, 0, -40})
                                  .Piece(1, square)
                                  .Piece(3, hole)
                                  .Piece(5, {{0, 0}, {30, 60}, {60, 60}, {90, 0}})
                                  .Str()});
  seeds.push_back(
      {"vase", CProfileWriter(1, 1, 10, {6.2831855f, 0, 0})
                   .Piece(0, {{30, -50}, {45, -30}, {40, -10}, {22, 10}, {20, 30}, {34, 50}})
                   .Str()});
  seeds.push_back(
      {"offset-ring", CProfileWriter(3, 3, 4, {3.1415927f, 100, 0}).Piece(1, square).Str()});
  seeds.push_back({"eight", CProfileWriter(6, 1, 1, {0, 0, -10})
                                .Piece(1, {{0, 0}, {100, 100}, {100, 0}, {0, 100}, {0, 0}})
                                .Str()});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  Run(data, size);
  return 0;
}
