// The painter's ordering and the hand-out over polygons of any shape and any coordinates
// (NaN, infinities and the float range included, as damaged scenes bring them): the
// ordering ends within the polls its progress callback allows, leaves every polygon
// finished or the list empty, and the hand-out gives closed pieces within the coordinate
// range.
//
// Input: a header byte (bit 0 resolve, bit 1 overlays in the sort, bit 2 perspective, bit 3
// flat mode 3 else mode 4, bit 4 reversed hand-out, bits 5 to 7 the polls allowed), then
// polygons until the bytes run out: a flags byte (bit 0 line, bit 1 edge list), a corner
// count (0 to 40), and per corner three raw 32-bit floats and, for an edge list, a byte
// whose bit 0 ends a contour there.
#include "scene3d/depthsort.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "buildtools/fuzz/fuzzkit.h"
#include "geometry/bounds.h"
#include "graphics/rendercontext.h"
#include "scene3d/bounds.h"
#include "scene3d/camera.h"
#include "scene3d/node.h"
#include "scene3d/polygonlist.h"
#include "scene3d/renderstate.h"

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

class CSurface : public C3DNamedObject {
 public:
  CSurface* Clone() const override { return foundation::TryNew<CSurface>(*this).release(); }
  bool Read(C3DChunkStream&) override { return true; }
  bool Write(C3DChunkStream&) const override { return true; }
};

constexpr uint32_t kMaxCorners = 40;

int g_pollsLeft = 0;

int16_t Poll(graphics::CRenderContext*) {
  return g_pollsLeft-- > 0 ? 1 : 0;
}

struct HandOut {
  uint32_t polygons = 0;
};

bool Take(const geometry::Path& path, const SceneColour&, void* data) {
  FUZZ_CHECK(path.count() > 0);
  for (uint16_t i = 0; i < path.count(); ++i) {
    const geometry::PathPiece& piece = *path.piece(i);
    FUZZ_CHECK(piece.kind == geometry::PIECE_POLYLINE && piece.closed == 1);
    for (uint16_t k = 0; k < piece.points.count; ++k) {
      const geometry::PointL& p = piece.points.points[k];
      FUZZ_CHECK(p.x >= geometry::kMinCoord && p.x <= geometry::kMaxCoord);
      FUZZ_CHECK(p.y >= geometry::kMinCoord && p.y <= geometry::kMaxCoord);
    }
  }
  ++static_cast<HandOut*>(data)->polygons;
  return true;
}

float Float(fuzzkit::Input& in) {
  return std::bit_cast<float>(in.U32());
}

void Run(const uint8_t* data, size_t size) {
  fuzzkit::Input in(data, size);
  const uint8_t header = in.U8();
  const bool resolve = header & 1;
  const bool keepFlagged = header & 2;
  const int16_t mode = (header & 8) ? RENDERMODE_POLYGONS : RENDERMODE_RASTER_VERTICES;
  const int16_t order = (header & 16) ? DRAWORDER_REVERSE : DRAWORDER_LIST;

  foundation::CountedRef<CEmptyNode> root(foundation::TryNew<CEmptyNode>().release());
  foundation::CountedRef<CSurface> surface(foundation::TryNew<CSurface>().release());
  HandOut handOut;
  C3DOutputPolygonList list(Take, &handOut);
  C3DBounds box;
  SetEmptyBounds(box);
  bool anyFinite = false;
  while (in.Remaining() > 0) {
    const uint8_t flags = in.U8() & (POLYFLAG_LINE | POLYFLAG_EDGELIST);
    const auto n = static_cast<uint16_t>(in.U8() % (kMaxCorners + 1));
    std::vector<C3DVector> corners(n);
    std::vector<uint16_t> ends;
    for (uint16_t k = 0; k < n; ++k) {
      corners[k] = {Float(in), Float(in), Float(in)};
      if ((flags & POLYFLAG_EDGELIST) && (in.U8() & 1)) ends.push_back(k);
      const C3DVector& c = corners[k];
      if (std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.z)) {
        ExtendBounds(box, box, c);
        anyFinite = true;
      }
    }
    ScenePolygon* polygon = list.NewPolygon(surface.Get());
    FUZZ_CHECK(polygon);
    FUZZ_CHECK(
        polygon->SetFromArrays(corners.data(), {0.5f, 0.25f, 1}, corners.data(), n, surface.Get()));
    polygon->SetFlags(polygon->Flags() | flags);
    for (const uint16_t end : ends) FUZZ_CHECK(polygon->EdgeList().Append(end));
    FUZZ_CHECK(list.Add(polygon));
  }
  const uint16_t made = list.GetCount();

  foundation::CountedRef<C3DCamera> camera(static_cast<C3DCamera*>(CreateCamera()));
  SetCameraEye(*camera, {0, 0, 0});
  SetCameraTarget(*camera, {0, 0, -1});
  SetCameraProjection(*camera, (header & 4) ? PROJECTION_PERSPECTIVE : PROJECTION_PARALLEL);
  (void)UpdateCameraTransform(*camera);
  if (anyFinite) FitCameraDepthRange(box, *camera);
  graphics::CRenderContext context;
  context.SwapHookField(Poll);
  g_pollsLeft = header >> 5;
  C3DRenderState pass;
  if (!pass.Init(*root, camera.Get(), nullptr, &context, 640, -480, &list, mode)) return;

  const bool sorted = SortScenePolygons(pass, resolve, keepFlagged, list);
  FUZZ_CHECK(list.ColoursFinal());
  bool missingColours = false;
  for (const ScenePolygon* p : list.Polygons()) {
    FUZZ_CHECK(p->Vertices().IsEmpty());
    if (!p->Colours() && !p->Outline().IsEmpty()) missingColours = true;
  }
  FUZZ_CHECK(!missingColours || !sorted);
  FUZZ_CHECK(sorted || missingColours || list.GetCount() == 0);
  if (!resolve && sorted) FUZZ_CHECK(list.GetCount() == made);

  // A polygon of more points than a path piece holds ends the hand-out too.
  const bool handed = list.Draw(pass, order);
  if (handed) FUZZ_CHECK(!missingColours);
  FUZZ_CHECK(handOut.polygons <= list.GetCount());
}

// A polygon as the input spells it.
void AddPolygon(fuzzkit::Writer& w, uint8_t flags, const std::vector<C3DVector>& corners) {
  w.U8(flags).U8(static_cast<uint8_t>(corners.size()));
  for (const C3DVector& c : corners) {
    w.U32(std::bit_cast<uint32_t>(c.x))
        .U32(std::bit_cast<uint32_t>(c.y))
        .U32(std::bit_cast<uint32_t>(c.z));
    if (flags & POLYFLAG_EDGELIST) w.U8(1);
  }
}

std::vector<C3DVector> Slope(float x0, float x1, float z0, float z1) {
  return {{x0, -10, z0}, {x1, -10, z1}, {x1, 10, z1}, {x0, 10, z0}};
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  // Pairs that pierce each other, in both projections and both modes.
  for (const uint8_t header : {0xE9, 0xED, 0xE1, 0xFB}) {
    fuzzkit::Writer w;
    w.U8(header);
    AddPolygon(w, 0, Slope(-10, 10, -110, -90));
    AddPolygon(w, 0, Slope(-10, 10, -91, -109));
    AddPolygon(w, 0, Slope(-5, 15, -100, -100));
    AddPolygon(w, POLYFLAG_LINE, {{0, 0, -120}, {0, 0, -120}, {0, 0, -80}, {0, 0, -80}});
    seeds.push_back({"piercing-" + std::to_string(header), w.Str()});
  }
  // A fan of mutually piercing strips, and an overlay with contours.
  fuzzkit::Writer fan;
  fan.U8(0xE9);
  for (int k = 0; k < 24; ++k) {
    const float tilt = static_cast<float>(k - 12);
    AddPolygon(fan, 0, Slope(-20, 20, -100 - tilt, -100 + tilt));
  }
  AddPolygon(fan, POLYFLAG_EDGELIST, {{-5, -5, -90}, {5, -5, -90}, {5, 5, -90}, {-5, 5, -90}});
  seeds.push_back({"fan", fan.Str()});
  fuzzkit::Writer odd;
  odd.U8(0xEB);
  AddPolygon(odd, 0, {{0, 0, -5}});
  AddPolygon(odd, 0, {});
  AddPolygon(odd, 0, {{3e38f, -3e38f, -1}, {-3e38f, 3e38f, -3e38f}, {1, 1, 3e38f}});
  seeds.push_back({"degenerate", odd.Str()});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  Run(data, size);
  return 0;
}
