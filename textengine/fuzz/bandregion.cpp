// Band regions as node streams in drawing files store them: any record (counts above the
// capacity, capacities beyond what the stream holds, band heights of 0 or below, bands out of
// order, empty or near 2^31) is read into a sound region or refused; a region read writes
// back and reads again to the same bands, and the set operations, offsets and insets keep
// the bands ordered, inside the coordinate range and inside the array.
//
// Input: a selector byte, an offset (two 32-bit values), two inset amounts (16-bit, in band
// heights: the cost of a uniform inset grows with the square of its steps, which is no
// fault), then the stream of up to two stored regions.
#include "textengine/bandregion.h"

#include <algorithm>
#include <memory>

#include "buildtools/fuzz/fuzzkit.h"
#include "textengine/enginepool.h"
#include "textengine/outlineregion.h"

namespace {

using namespace textengine;
using RegionPtr = std::unique_ptr<BandRegion, BandRegionDeleter>;

void CheckSound(const BandRegion* r) {
  FUZZ_CHECK(r->count <= r->capacity);
  FUZZ_CHECK(EngineBlockSize(r->bands) >= uint32_t(r->capacity) * sizeof(Band));
  for (uint32_t i = 0; i < r->count; ++i) {
    const Band& b = r->bands[i];
    FUZZ_CHECK(b.left < b.right);
    if (i > 0) {
      const Band& a = r->bands[i - 1];
      FUZZ_CHECK(a.y < b.y || (a.y == b.y && a.left <= b.left));
    }
    const int64_t y = int64_t(b.y) + r->originY;
    FUZZ_CHECK(y >= INT32_MIN && y + r->bandHeight <= INT32_MAX);
    FUZZ_CHECK(int64_t(b.left) + r->originX >= INT32_MIN);
    FUZZ_CHECK(int64_t(b.right) + r->originX <= INT32_MAX);
  }
}

void Body(const uint8_t* data, size_t size) {
  fuzzkit::Input in(data, size);
  const uint8_t selector = in.U8();
  const int32_t dx = in.S32(), dy = in.S32();
  const int32_t insetX = in.S16() % 64, insetY = in.S16() % 64;
  const std::string_view rest = in.Rest();
  CMemoryNodeStream source(reinterpret_cast<const uint8_t*>(rest.data()), rest.size());
  NodeStream stream = source.Reader();
  if (selector & 0x80) stream.remaining = nullptr;

  int16_t error = 0;
  RegionPtr a(ReadBandRegion(stream, &error));
  FUZZ_CHECK((a != nullptr) == (error == 0));
  FUZZ_CHECK(a || error == -2 || error == -3);
  if (!a) return;
  CheckSound(a.get());
  FUZZ_CHECK(a->capacity <= uint32_t(a->count) + kStoredCapacitySlack);
  RegionPtr b(ReadBandRegion(stream, &error));
  if (b) CheckSound(b.get());

  // Written and read again: the same bands.
  CMemoryNodeStream out;
  NodeStream writer = out.Writer();
  FUZZ_CHECK(WriteBandRegion(writer, a.get()) == 0);
  CMemoryNodeStream back(out.Bytes().data(), out.Bytes().size());
  NodeStream reader = back.Reader();
  RegionPtr again(ReadBandRegion(reader, &error));
  FUZZ_CHECK(again && again->count == a->count);
  FUZZ_CHECK(
      std::equal(a->bands, a->bands + a->count, again->bands, [](const Band& x, const Band& y) {
        return x.left == y.left && x.right == y.right && x.y == y.y;
      }));

  const int32_t bh = a->bandHeight;
  RegionPtr result(CreateBandRegion(bh));
  if (!result) return;
  if (b) {
    const int16_t u = UnionBandRegions(a.get(), b.get(), result.get());
    FUZZ_CHECK(u == 0 || u == -3 || u == -7);
    // -7 also for a union whose extent would leave the coordinate range.
    FUZZ_CHECK(a->bandHeight == b->bandHeight || u == -7);
    CheckSound(result.get());
    const int16_t i = IntersectBandRegions(a.get(), b.get(), result.get());
    FUZZ_CHECK(i == 0 || i == -3 || i == -7);
    CheckSound(result.get());
    const int16_t s = SubtractBandRegions(a.get(), b.get(), result.get());
    FUZZ_CHECK(s == 0 || s == -3 || s == -7);
    CheckSound(result.get());
  }
  const int16_t o = OffsetBandRegion(a.get(), dx, dy);
  FUZZ_CHECK(o == 0 || o == -7);
  CheckSound(a.get());
  const int16_t inset = InsetBandRegion(a.get(), ClampEngineInt(int64_t(insetX) * bh / 2),
                                        ClampEngineInt(int64_t(insetY) * bh / 2), selector & 1);
  FUZZ_CHECK(inset == 0 || inset == -3 || inset == -7);
  CheckSound(a.get());
}

std::string Stored(const BandRegion* region) {
  CMemoryNodeStream out;
  NodeStream writer = out.Writer();
  (void)WriteBandRegion(writer, region);
  return std::string(out.Bytes().begin(), out.Bytes().end());
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  RegionPtr rect(CreateBandRegion(kTextBandHeight));
  (void)SetRectBandRegion(rect.get(), EngineRect{0, 0, 5000, 4 * kTextBandHeight});
  RegionPtr spans(CreateBandRegion(kTextBandHeight));
  for (int i = 0; i < 6; ++i) {
    (void)AddBand(spans.get(), i * 300, i * 300 + 500, (i / 2) * kTextBandHeight);
  }
  const std::string head(1 + 8 + 4, '\0');
  std::string inset = head;
  inset[0] = 1;
  inset[9] = 3;
  seeds.push_back({"rect", head + Stored(rect.get())});
  seeds.push_back({"two-regions", head + Stored(rect.get()) + Stored(spans.get())});
  seeds.push_back({"uniform-inset", inset + Stored(spans.get()) + Stored(rect.get())});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  return fuzzkit::RunWithoutLeaks(data, size, &Body);
}
