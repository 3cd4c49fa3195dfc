// Outlines as shapes of drawings hand them to text that flows into them: any points (curves
// with control points anywhere, coordinates near 2^31, open, self-intersecting and
// degenerate figures, missing end records) give a sound region or -3, -6 or -7, and insets
// of the region keep it sound.
//
// Input: a selector byte (bit 0 uniform insets, 1 a band height from the input, 2 an end
// record added, 3 coordinates of the whole range rather than 20 bits), the band height (16-bit),
// two inset amounts (16-bit, in band heights; regions of more than 2048 bands are not inset), then
// points of 9 bytes (x, y, kind byte: 0xFF ends).
#include "textengine/outlineregion.h"

#include <memory>
#include <vector>

#include "buildtools/fuzz/fuzzkit.h"
#include "textengine/bandregion.h"

namespace {

using namespace textengine;
using RegionPtr = std::unique_ptr<BandRegion, BandRegionDeleter>;

void Body(const uint8_t* data, size_t size) {
  fuzzkit::Input in(data, size);
  const uint8_t selector = in.U8();
  const int32_t bandHeight = (selector & 2) ? 1 + in.U16() : kTextBandHeight;
  if (!(selector & 2)) (void)in.U16();
  const int32_t insetX = in.S16() % 16, insetY = in.S16() % 16;
  std::vector<PathPoint> points;
  while (in.Remaining() >= 9) {
    PathPoint p;
    // Most outlines are a few thousand rows at most; with bit 3 the whole 32-bit range.
    const int shift = (selector & 8) ? 0 : 12;
    p.x = in.S32() >> shift;
    p.y = in.S32() >> shift;
    const uint8_t kind = in.U8();
    p.kind = kind == 0xFF ? int16_t(POINT_END) : int16_t(kind % 6);
    points.push_back(p);
  }
  if (selector & 4) points.push_back(PathPoint{0, points.empty() ? 0 : points[0].y, POINT_END});
  RegionPtr region(CreateBandRegion(bandHeight));
  if (!region) return;
  const int16_t r = BuildRegionFromPath(region.get(), points.data(), points.size());
  FUZZ_CHECK(r == 0 || r == -3 || r == -6 || r == -7);
  for (uint32_t i = 0; i < region->count; ++i) {
    const Band& b = region->bands[i];
    FUZZ_CHECK(b.left < b.right);
    if (i > 0) FUZZ_CHECK(region->bands[i - 1].y <= b.y);
  }
  // Insets cost time linear in the bands, which the instrumented build takes more than a
  // second for on regions of thousands of rows; those are built but not inset.
  if (r != 0 || region->count > 2048) return;
  const int16_t inset =
      InsetBandRegion(region.get(), insetX * bandHeight / 2, insetY * bandHeight / 2, selector & 1);
  FUZZ_CHECK(inset == 0 || inset == -3 || inset == -7);
  for (uint32_t i = 1; i < region->count; ++i) {
    const Band& a = region->bands[i - 1];
    const Band& b = region->bands[i];
    FUZZ_CHECK(b.left < b.right && (a.y < b.y || (a.y == b.y && a.left <= b.left)));
  }
}

void Point(std::string& out, int32_t x, int32_t y, uint8_t kind) {
  for (int i = 0; i < 4; ++i) out.push_back(char(uint32_t(x) >> (8 * i)));
  for (int i = 0; i < 4; ++i) out.push_back(char(uint32_t(y) >> (8 * i)));
  out.push_back(char(kind));
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  std::string rect(7, '\0');
  rect[3] = 2;  // inset 2 half band heights
  Point(rect, 0, 0, 1);
  Point(rect, 4000, 0, 3);
  Point(rect, 4000, 6000, 3);
  Point(rect, 0, 6000, 3);
  Point(rect, 0, 0, 3);
  Point(rect, 0, 0, 0xFF);
  seeds.push_back({"rect", rect});
  std::string curve(7, '\0');
  curve[0] = 1;
  Point(curve, 0, 5000, 1);
  Point(curve, 0, 0, 5);
  Point(curve, 6000, 0, 5);
  Point(curve, 6000, 5000, 3);
  Point(curve, 0, 5000, 3);
  Point(curve, 2000, 1000, 2);
  Point(curve, 3000, 2000, 1);
  Point(curve, 3500, 3000, 3);
  Point(curve, 2500, 3000, 3);
  Point(curve, 3000, 2000, 3);
  Point(curve, 0, 5000, 0xFF);
  seeds.push_back({"curve-and-hole", curve});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  return fuzzkit::RunWithoutLeaks(data, size, &Body);
}
