// Dimension symbols with the fields a drawing file can give them (anchors anywhere in the
// range or coinciding, any kind, text orientation, angle and positions, gaps, extensions and
// arrow lengths at their limits), laid out under a fuzzed placement, drawn, measured, copied,
// converted to a picture and given the Dimensions dialog's settings: each recomputes without
// a fault, keeps its lines finite and leaves the context's transforms as they were.
//
// Input: kind, anchors, text point (each coordinate a 16-bit value times a scale), the text
// options, the lengths, the two flags, then the placement matrix and the settings record.
#include <memory>

#include "buildtools/fuzz/fuzzkit.h"
#include "document/dimension.h"
#include "document/lineshape.h"
#include "document/metafilesymbol.h"
#include "geometry/bounds.h"
#include "graphics/engine.h"
#include "graphics/outputdevice.h"
#include "graphics/rendercontext.h"
#include "graphics/stockattributes.h"

namespace {

using namespace document;
using geometry::PointL;

// Claims to draw fills and lines itself and reports success without output, so the drawing code
// runs with no real device behind it.
class CNullDevice : public graphics::COutputDevice {
 public:
  uint16_t SelectAttributes(const graphics::CInteriorFill*, const graphics::CLineFill*,
                            int16_t) override {
    return graphics::DEVICE_DRAWS_FILL | graphics::DEVICE_DRAWS_LINE;
  }
  int16_t FillPath(const geometry::Path&, const graphics::DrawState&) override { return 1; }
  int16_t DrawPieces(graphics::PathCollection&, const graphics::DrawState&) override { return 1; }
};

// Scale 1 keeps points close together, 65537 spreads them over nearly the whole 32-bit range
// (32767 * 65537 = 2147450879), and 0x7FFFFFFF sends all but -1, 0 and 1 to the clamp. The product
// is formed in 64 bits so that it cannot overflow first.
PointL Point(fuzzkit::Input& in) {
  static const int32_t kScales[4] = {1, 97, 65537, 0x7FFFFFFF};
  const int32_t scale = kScales[in.U8() & 3];
  const int32_t x = geometry::ClampToLong(int64_t{in.S16()} * scale);
  return {x, geometry::ClampToLong(int64_t{in.S16()} * scale)};
}

// The selector byte decides how many bytes follow: two, four or none for the two limits. A seed
// has to match this.
int32_t Length(fuzzkit::Input& in) {
  switch (in.U8() & 3) {
    case 0:
      return in.S16();
    case 1:
      return in.S32();
    case 2:
      return 0x7FFFFFFF;
    default:
      return -0x7FFFFFFF;
  }
}

void Check(const CDimensionSymbol& d) {
  for (int i = 0; i < 4; ++i) {
    // A dimension need not have all four lines, so a null one is passed over. The one value the
    // comparisons reject is the lowest 32-bit integer, -0x80000000.
    if (const auto* line = static_cast<const CLineShape*>(d.Line(i))) {
      FUZZ_CHECK(line->Start().x >= -0x7FFFFFFF && line->End().y >= -0x7FFFFFFF);
    }
  }
  FUZZ_CHECK(d.GetMeasuredLength() >= 0);
}

void Run(const uint8_t* data, size_t size) {
  // A static initialiser, so the engine and the stock attributes are set up on the first input and
  // shared by later ones.
  static const bool engine = [] {
    graphics::AddEngineUser();
    return graphics::CreateStockAttributes();
  }();
  (void)engine;
  fuzzkit::Input in(data, size);
  const int16_t kind = static_cast<int16_t>(in.U8() % 5);
  const PointL a1 = Point(in);
  const PointL a2 = Point(in);
  const PointL text = Point(in);
  // The remainder of a signed byte keeps its sign, so this gives -5 to 5 and the symbol also meets
  // negative option values, as do the two positions below. The settings record further down uses
  // unsigned bytes and stays at 0 or above.
  const int16_t orientation = static_cast<int16_t>(static_cast<int8_t>(in.U8()) % 6);
  const int16_t angle = in.S16();
  const int16_t hpos = static_cast<int16_t>(static_cast<int8_t>(in.U8()) % 5);
  const int16_t vpos = static_cast<int16_t>(static_cast<int8_t>(in.U8()) % 4);
  const int32_t extension = Length(in);
  const int32_t gap = Length(in);
  const int32_t arrow = Length(in);
  const uint8_t flags = in.U8();
  CDimensionSymbol d(kind, nullptr, a1, a2, text, orientation, angle, hpos, vpos, flags & 1,
                     extension, gap, arrow, flags & 2, flags & 4);
  // Hands the same values to the setters after the constructor, so both ways in are exercised
  // before the layout is recomputed.
  d.SetTextOrientation(orientation, angle);
  d.SetTextHPos(hpos);
  d.SetTextVPos(vpos);
  d.RecomputeDimension();
  Check(d);

  graphics::CRenderContext ctx;
  ctx.AttachDevice(new CNullDevice);
  geometry::AffineMatrix m = geometry::kIdentityMatrix;
  // The matrix bytes are read just when this bit is set; without it the settings record starts
  // here in the input. Dividing by 256 gives factors from -128 to just under 128, with 512 read as
  // 2.0.
  if (flags & 8) {
    m.m11 = in.S16() / 256.0;
    m.m12 = in.S16() / 256.0;
    m.m21 = in.S16() / 256.0;
    m.m22 = in.S16() / 256.0;
    m.dx = in.S32();
    m.dy = in.S32();
  }
  const bool pushed = ctx.PushTransform(m) != 0;
  // Taken after the push, so the checks below hold whether or not the push succeeded. The pop is
  // likewise tied to a successful push.
  const uint16_t depth = ctx.Transform().TransformCount();
  (void)d.Enumerate(ctx, 0);
  FUZZ_CHECK(ctx.Transform().TransformCount() == depth);
  geometry::BoundsL bounds = geometry::kEmptyBounds;
  d.CalcBounds(ctx, bounds, BOUNDS_OUTER, 0);
  FUZZ_CHECK(ctx.Transform().TransformCount() == depth);
  if (pushed) ctx.PopTransform();
  Check(d);

  std::unique_ptr<CSymbol> copy(d.Copy());
  // The copy may be null. When present it is laid out again by itself, while the original is still
  // alive.
  if (copy) static_cast<CDimensionSymbol&>(*copy).RecomputeDimension();
  std::unique_ptr<CMetafileSymbol> picture(d.ConvertDimensionToPicture());

  DimensionSettings settings;
  settings.unchanged = in.U16();
  settings.extension = Length(in);
  settings.gap = Length(in);
  settings.outsideArrowLength = Length(in);
  settings.showText = in.Bool();
  settings.showExtensions = in.Bool();
  settings.outsideArrows = in.Bool();
  settings.orientation = static_cast<int16_t>(in.U8() % 6);
  settings.angle = in.S16();
  settings.hpos = static_cast<int16_t>(in.U8() % 5);
  settings.vpos = static_cast<int16_t>(in.U8() % 4);
  settings.format.precision = in.S16();
  ApplyDimensionSettings(d, settings);
  d.RecomputeDimension();
  Check(d);
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  auto seed = [&](const char* name, int16_t kind, int16_t x2, int16_t y2, int16_t tx, int16_t ty,
                  uint8_t flags) {
    // The writes must follow the order of the reads in Run: kind, three points each led by a scale
    // selector, text options, three lengths each led by a length selector, then the flags.
    fuzzkit::Writer w;
    w.U8(uint8_t(kind)).U8(0).U16(0).U16(0).U8(0).U16(uint16_t(x2)).U16(uint16_t(y2));
    w.U8(0).U16(uint16_t(tx)).U16(uint16_t(ty));
    w.U8(0).U16(0).U8(0).U8(0);
    w.U8(0).U16(3175).U8(0).U16(2540).U8(0).U16(12700).U8(flags);
    // Flags 11 include bit 8, so the aligned seed reads these as a matrix that doubles both axes
    // and shifts by 100. The other seeds read the same bytes as the start of the settings record.
    w.U16(512).U16(0).U16(0).U16(512).U32(100).U32(100);
    seeds.push_back({name, w.Str()});
  };
  seed("horizontal", 1, 10000, 0, 5000, 5000, 3);
  seed("vertical-outside", 2, 0, 10000, 5000, 5000, 7);
  seed("aligned-placed", 3, 3000, 4000, -4000, 3000, 11);
  // Both anchors lie at the origin, which gives a length of 0 and no direction to align to.
  seed("coinciding", 3, 0, 0, 0, 0, 1);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  return fuzzkit::RunWithoutLeaks(data, size, &Run);
}
