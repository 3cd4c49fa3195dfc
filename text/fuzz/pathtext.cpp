// Text along paths from the bytes of a drawing: the input gives an outline (its points, open
// or closed), the path settings a text record carries (side, offset in either encoding,
// reversed flag, path state, start option and index, start point) and the characters'
// advances and placement flags. The outline is prepared as attaching text to it prepares it,
// and the characters are placed along it: a placement is refused only for an object that is
// not prepared or a count beyond what an array of the object's own may hold, and every matrix
// it gives is finite.
#include "text/pathtext.h"

#include <cmath>
#include <vector>

#include "buildtools/fuzz/fuzzkit.h"
#include "document/pathshape.h"
#include "foundation/sharedobject.h"
#include "graphics/engine.h"
#include "graphics/stockattributes.h"
#include "text/pathsettings.h"
#include "text/textrecord.h"

namespace {

using geometry::PointL;

struct EngineUser {
  EngineUser() {
    graphics::AddEngineUser();
    graphics::CreateStockAttributes();
  }
};

void CheckFinite(const geometry::AffineMatrix* m, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    for (double v : {m[i].m11, m[i].m12, m[i].m21, m[i].m22, m[i].dx, m[i].dy})
      FUZZ_CHECK(std::isfinite(v));
  }
}

void Run(const uint8_t* data, size_t size) {
  static EngineUser engine;
  fuzzkit::Input in(data, size);
  const uint16_t flags = in.U16();
  const bool closed = in.Bool();
  std::vector<PointL> points(in.Below(40));
  for (PointL& p : points) p = PointL{in.S32(), in.S32()};
  std::vector<int32_t> advances(in.Below(1500));
  for (int32_t& a : advances) a = in.S32() >> (in.U8() & 31);
  const bool fit = in.Bool();
  const PointL start{in.S32(), in.S32()};
  const int32_t baseline = in.S16();

  // The outline prepared by the record's settings.
  text::TextRecord record;
  record.pathSide = in.S16();
  record.encodedPathOffset = in.S16();
  record.pathOffset = in.S16();
  record.pathReversed = in.S16();
  record.pathState = int16_t(in.Below(5));
  const int16_t startOption = in.S16();
  const int32_t startIndex = in.S32() % 64;
  if (!points.empty()) {
    foundation::SharedRef<document::CShape> shape(
        new document::CPathShape(0, points.data(), int32_t(points.size()), closed ? 1 : 0));
    record.flowShape = shape;
    text::PreparedPath prepared;
    if (text::PreparePathForText(prepared, startIndex, *shape, startOption, record,
                                 &geometry::kIdentityMatrix)) {
      FUZZ_CHECK(!prepared.points.empty());
    }
    record.flowShape.Release();
  }

  // The characters placed along the points.
  text::PathTextObject object;
  if (!text::InitPathTextObject(object, points.data(), int32_t(points.size()),
                                geometry::PIECE_POLYLINE, closed, flags))
    return;
  const bool prepared = text::BuildPathPlacement(nullptr, object) == 1;
  FUZZ_CHECK(prepared == (points.size() >= 2));
  if (!text::SetPathTextAdvances(advances.data(), int32_t(advances.size()), fit, object)) return;
  text::SetTextPathStart(start, object);
  object.baselineOffset = baseline;
  const geometry::AffineMatrix* placed = text::PlaceTextOnPath(nullptr, object);
  if (prepared && advances.size() <= size_t(text::kMaxPathCharacters) && !advances.empty())
    FUZZ_CHECK(placed != nullptr);
  if (placed) CheckFinite(placed, advances.size());
  if (prepared && !advances.empty()) {
    std::vector<geometry::AffineMatrix> own(advances.size(), geometry::kIdentityMatrix);
    FUZZ_CHECK(text::PlaceTextOnPath(own.data(), object) == own.data());
    CheckFinite(own.data(), own.size());
  }
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  fuzzkit::Writer open;
  open.U16(0x0010).U8(0).U8(3);
  for (uint32_t v : {0u, 0u, 5000u, 2000u, 10000u, 0u}) open.U32(v);
  open.U8(4);
  for (int i = 0; i < 4; ++i) open.U32(1000).U8(0);
  open.U8(0).U32(5000).U32(2000).U16(50);
  open.U16(0).U16(5).U16(5).U16(0).U16(4).U16(0).U32(0);
  seeds.push_back({"open-three-points", open.Str()});
  fuzzkit::Writer square;
  square.U16(0x0012).U8(1).U8(5);
  for (uint32_t v : {0u, 0u, 4000u, 0u, 4000u, 4000u, 0u, 4000u, 0u, 0u}) square.U32(v);
  square.U8(2).U32(700).U8(0).U32(900).U8(0);
  square.U8(1).U32(0x7FFFFFFF).U32(0x7FFFFFFF).U16(0);
  square.U16(1).U16(105).U16(0).U16(1).U16(3).U16(2).U32(3);
  seeds.push_back({"closed-square-centred", square.Str()});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  return fuzzkit::RunWithoutLeaks(data, size, &Run);
}
