// Interior fills from the drawing stream that paint themselves (hatches of line families and
// device hatches, gradients, image fills without their image) painted into a sample swatch,
// as a dialog shows one, under a view of any stretch, squeeze, turn and resolution. Painting
// must end soon whatever the spacing, the scale and the angle: the lines a family draws and
// the rows a gradient's bands are scanned in are bounded by the device pixels the swatch
// covers.
//
// Input: the device's resolution (16 bits), the view's linear part (four 16-bit values in
// 256ths), the swatch's size in device pixels (a byte, at least 1), then the interior fill's
// body with its kind word.
#include <memory>
#include <string>

#include "buildtools/fuzz/fuzzkit.h"
#include "geometry/matrix.h"
#include "graphics/gradient.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "graphics/outputdevice.h"
#include "graphics/rendercontext.h"
#include "graphics/stockattributes.h"

namespace {

using namespace graphics;
using geometry::BoundsL;
using geometry::PointL;

// Takes what reaches it and paints nothing; counts the lines and fills it is handed.
class CountingDevice : public COutputDevice {
 public:
  explicit CountingDevice(int32_t dpi) {
    m_caps.logPixelsX = m_caps.logPixelsY = dpi;
    m_caps.horzRes = m_caps.vertRes = 1024;
  }
  int16_t FillRect(const BoundsL&, const DrawState&) override {
    ++calls;
    return 1;
  }
  void SetPixel(PointL, const ColorSpec&) override { ++calls; }

  uint64_t calls = 0;
};

std::string Seed(uint16_t dpi, const int16_t (&m)[4], uint8_t size, const CInteriorFill& fill) {
  fuzzkit::Writer w;
  w.U16(dpi);
  for (const int16_t v : m) w.U16(uint16_t(v));
  w.U8(size);
  foundation::ByteWriter body;
  fill.Write(body);
  w.Bytes(body.Bytes());
  return w.Str();
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  CreateStockAttributes();
  const ColorSpec black = MakeRgbColor(0, 0, 0);
  const ColorSpec paper = MakeRgbColor(255, 250, 240);
  const HatchEntry cross[] = {{6, 450, 300, 0, 0, 0}, {6, 1350, 300, 40, 0, 2}};
  seeds.push_back(
      {"two-families", Seed(96, {256, 0, 0, 256}, 56, CPatternFill(cross, 2, black, paper))});
  const HatchEntry fine{6, 0, 1, 0, 0, 0};
  seeds.push_back(
      {"squeezed-view", Seed(96, {25600, 0, 0, 3}, 56, CPatternFill(&fine, 1, black, paper))});
  const HatchEntry turned{6, 300, 2, 0, 0, 0};
  seeds.push_back(
      {"turned-view", Seed(300, {0, 3, 25600, 0}, 56, CPatternFill(&turned, 1, black, paper))});
  seeds.push_back({"device-hatch", Seed(2, {256, 0, 0, 256}, 200, CPatternFill(4))});
  GradientSpec square;
  InitGradientSpec(black, paper, 2, 0, 30, 60, 300, 3, square);
  seeds.push_back({"square-gradient", Seed(96, {2048, 768, 0, 64}, 56, CGradientFill(square))});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  static bool stock = CreateStockAttributes();
  (void)stock;
  fuzzkit::Input input(data, size);
  const int32_t dpi = static_cast<int16_t>(input.U16());
  double m[4];
  for (double& v : m) v = input.S16() / 256.0;
  const int32_t side = std::max<int32_t>(1, input.U8());
  const std::string_view rest = input.Rest();
  foundation::ByteReader in(reinterpret_cast<const uint8_t*>(rest.data()), uint32_t(rest.size()));
  std::unique_ptr<CInteriorFill> fill = ReadInteriorFill(in);
  if (!fill) return 0;

  CRenderContext ctx;
  ctx.AttachDevice(foundation::TryNewShared<CountingDevice>(dpi));
  ctx.SetClipRectDevice({0, 0, side, side});
  const geometry::AffineMatrix view{m[0], m[1], m[2], m[3], 0, 0};
  ctx.SetViewToDevice(view);
  // The swatch: the device square mapped back into the view's units.
  geometry::AffineMatrix back;
  geometry::InvertMatrix(back, view);
  BoundsL swatch = {0, 0, side, side};
  geometry::TransformRect(swatch, back);
  ctx.SetLineFill(StockBlackLine(), false);
  ctx.SetInteriorFill(fill.get(), false);
  ctx.SetFlags(RCFLAG_OUTPUT);
  (void)ctx.DrawRectangle(swatch);
  return 0;
}
