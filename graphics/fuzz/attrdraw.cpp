// Attributes from the drawing stream drawn: a line fill, line ends and an interior fill read
// by their families' readers (damaged sizes, dash indices, end shapes, scales and widths as
// a file may carry them) stroke an open polyline with its ends and fill a rectangle on a
// device of the input's resolution. Drawing must end and never divide by zero or overflow;
// the shortening the ends ask of a straight stroke keeps its points on the stroke.
//
// Input: the resolution (16 bits), the view scale (8 bits), three points (16-bit x and y
// each: a stroke of millions of wide dashes is the stroker's own bound to keep), then the line
// fill, the line ends and the interior fill bodies with their kind words. A body that does not read
// leaves the engine's default in its place. Hatches, images, gradients and symbol tiles paint by
// their own painters (fills and wide lines' paints); here they give way to a solid colour, so that
// the run stays on the ends, the dashes, the stroker and the span fills.
#include <algorithm>
#include <memory>

#include "buildtools/fuzz/fuzzkit.h"
#include "geometry/path.h"
#include "geometry/pathpiece.h"
#include "graphics/interiorfill.h"
#include "graphics/lineends.h"
#include "graphics/linefill.h"
#include "graphics/outputdevice.h"
#include "graphics/rendercontext.h"
#include "graphics/stockattributes.h"

namespace {

using namespace graphics;
using geometry::BoundsL;
using geometry::PointL;

constexpr BoundsL kArea = {0, 0, 255, 255};

// Takes what reaches it and paints nothing: the devices clip for themselves.
class CountingDevice : public COutputDevice {
 public:
  explicit CountingDevice(int32_t dpi) {
    m_caps.logPixelsX = m_caps.logPixelsY = dpi;
    m_caps.horzRes = m_caps.vertRes = 256;
  }
  int16_t FillRect(const BoundsL&, const DrawState&) override {
    ++calls;
    return 1;
  }
  void SetPixel(PointL, const ColorSpec&) override { ++calls; }

  uint64_t calls = 0;
};

std::string Seed(uint16_t dpi, uint8_t scale, const PointL (&points)[3], const CLineFill& line,
                 const CLineEnds& ends, const CInteriorFill& fill) {
  fuzzkit::Writer w;
  w.U16(dpi).U8(scale);
  for (const PointL& p : points) w.U16(uint16_t(p.x)).U16(uint16_t(p.y));
  foundation::ByteWriter body;
  line.Write(body);
  ends.Write(body);
  fill.Write(body);
  w.Bytes(body.Bytes());
  return w.Str();
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  CreateStockAttributes();
  const PointL points[3] = {{2000, 2000}, {20000, 9000}, {12000, 22000}};  // in 16 bits
  const ColorSpec red = MakeRgbColor(255, 0, 0);
  CShapeLineEnds arrows(1, 5);
  arrows.start.pad = 2;
  arrows.end.pad = 1 << 3;
  CWideLineFill wide;
  wide.widthX = wide.widthY = 600;
  wide.dashStyle = 3;
  wide.SetPaint(std::make_unique<CSolidFill>(red, 1));
  seeds.push_back({"wide-arrows", Seed(96, 100, points, wide, arrows, CSolidFill(red, 2))});
  CShapeLineEnds automatic(12, 7);
  automatic.baseSize = kAutoLineEndSize;
  seeds.push_back({"dashed-automatic",
                   Seed(192, 100, points, CSolidLineFill(red, 43), automatic, CInvisibleFill())});
  HatchEntry hatch{6, 450, 800, 0, 0, 2};
  seeds.push_back({"hatch", Seed(300, 30, points, CSolidLineFill(red, 2), CShapeLineEnds(9, 13),
                                 CPatternFill(&hatch, 1, red, MakeRgbColor(0, 0, 0)))});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  static bool stock = CreateStockAttributes();
  (void)stock;
  fuzzkit::Input input(data, size);
  const int32_t dpi = static_cast<int16_t>(input.U16());
  const uint8_t scale = input.U8();
  PointL points[3];
  for (PointL& p : points) p = {input.S16(), input.S16()};
  const std::string_view rest = input.Rest();
  foundation::ByteReader in(reinterpret_cast<const uint8_t*>(rest.data()), uint32_t(rest.size()));
  std::unique_ptr<CLineFill> line = ReadLineFill(in);
  std::unique_ptr<CLineEnds> ends = line ? ReadLineEnds(in) : nullptr;
  std::unique_ptr<CInteriorFill> fill = ends ? ReadInteriorFill(in) : nullptr;
  if (fill && fill->Kind() != FILLKIND_SOLID && fill->Kind() != FILLKIND_NONE) fill.reset();
  if (line && line->Kind() == LINEFILL_WIDE) {
    auto& wide = static_cast<CWideLineFill&>(*line);
    if (wide.Paint() && wide.Paint()->Kind() != FILLKIND_SOLID) wide.SetPaint(nullptr);
  }

  CRenderContext ctx;
  ctx.AttachDevice(foundation::TryNewShared<CountingDevice>(dpi));
  ctx.SetClipRectDevice(kArea);
  // From a hundredth to 2.55 device units per unit.
  const double s = (1 + scale) / 100.0;
  ctx.SetViewToDevice({s, 0, 0, s, 0, 0});
  ctx.SetLineFill(line ? line.get() : StockBlackLine(), false);
  ctx.SetLineEnds(ends ? ends.get() : StockNoLineEnds(), false);
  ctx.SetInteriorFill(fill ? fill.get() : StockSolidFill(), false);
  ctx.SetFlags(RCFLAG_OUTPUT | RCFLAG_LINE_ENDS);
  (void)ctx.DrawPolyline(points, 3, false);
  const BoundsL box = {std::min(points[0].x, points[1].x), std::min(points[0].y, points[1].y),
                       std::max(points[0].x, points[1].x), std::max(points[0].y, points[1].y)};
  (void)ctx.DrawRectangle(box);

  if (ends) {
    const StrokeShortening shortening = ends->ShorteningFor(line.get());
    FUZZ_CHECK(shortening.start >= 0 && shortening.end >= 0);
    PointL a = points[0];
    PointL b = points[1];
    ShortenStraightStroke(a, b, shortening);
    for (const PointL& p : {a, b}) {
      FUZZ_CHECK(p.x >= box.left - 1 && p.x <= box.right + 1);
      FUZZ_CHECK(p.y >= box.top - 1 && p.y <= box.bottom + 1);
    }
  }
  return 0;
}
