// Drawings as a stream of symbols drawn into the PostScript file device: each symbol an
// opcode, its geometry and what it carries from a file (a line fill and an interior fill in
// their stream form, a text run with its face name, a spot colour name, a packed DIB). The
// document must end, the file must end with its end-of-file comment, and no read may pass an
// image, a run or a name (the sanitizers watch).
//
// Input: the drawing's box (four 16-bit values), then symbols until the bytes run out: an
// opcode byte and its fields (16-bit coordinates; a length byte before text and names; a
// 16-bit size before a packed DIB; attribute bodies with their kind words).
#include "printing/psdevice.h"

#include <algorithm>
#include <memory>
#include <string>

#include "buildtools/fuzz/fuzzkit.h"
#include "foundation/bytestream.h"
#include "geometry/path.h"
#include "geometry/pathpiece.h"
#include "graphics/colorrecord.h"
#include "graphics/engine.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "graphics/pathcollection.h"
#include "graphics/psfonts.h"
#include "graphics/rendercontext.h"
#include "graphics/stockattributes.h"
#include "imaging/dibimage.h"
#include "imaging/imagerefs.h"
#include "win/windows.h"

namespace {

using geometry::BoundsL;
using geometry::PointL;
using namespace graphics;

constexpr const char* kPath = "C:\\FUZZ.EPS";

enum : uint8_t {
  OP_RECT,
  OP_ELLIPSE,
  OP_POLYLINE,
  OP_BEZIER,
  OP_ARC,
  OP_ROUNDRECT,
  OP_TEXT,
  OP_LINE_FILL,
  OP_INTERIOR_FILL,
  OP_SPOT,
  OP_IMAGE,
  OP_CLIP,
  OP_UNCLIP,
  OP_PAGE,
  OP_COUNT
};

// The spot library's stand-in: one palette whose colour names are the input's.
std::string g_spotName;
const SpotColorLibrary kSpots = {
    [] { return int16_t(1); },
    [](int16_t) { return "Spot"; },
    nullptr,
    [](int16_t) { return int16_t(4); },
    [](int16_t, int16_t kind, int32_t index, uint8_t* result) -> int16_t {
      for (int i = 0; i < 4; ++i) result[i] = uint8_t((index * 37 + i * 11 + kind) % 101);
      return 1;
    },
    [](int16_t, int16_t, int32_t) { return g_spotName.c_str(); },
};

BoundsL Box(fuzzkit::Input& in) {
  BoundsL r{in.S16(), in.S16(), in.S16(), in.S16()};
  if (r.right < r.left) std::swap(r.left, r.right);
  if (r.bottom < r.top) std::swap(r.top, r.bottom);
  return r;
}

void Body(const uint8_t* data, size_t size) {
  fuzzkit::Input in(data, size);
  const BoundsL box = Box(in);
  // One device for every input, as an export keeps one for its pages: its font list is
  // built once.
  static printing::CPostScriptDevice* device = [] {
    static foundation::CountedRef<COutputDevice> hold(
        foundation::TryNewShared<printing::CPostScriptDevice>());
    auto* made = static_cast<printing::CPostScriptDevice*>(hold.Get());
    // Without downloadable fonts: converting a whole font for every input would leave no time
    // for the rest (the downloads have a target of their own); text takes the printer's faces.
    if (made) graphics::FreePostScriptFontList(made->Channel().Fonts());
    return made;
  }();
  if (!device) return;
  CRenderContext ctx;
  ctx.InitWithoutDevice();
  if (!ctx.AttachDevice(device)) return;
  device->InitForFile(kPath, 0, 0, nullptr, 25400, box);
  ctx.SetUnitsPerInch(25400, false);
  ctx.SetClipRectWorld(box);
  FUZZ_CHECK(device->StartDoc(kPath) == 1);
  device->StartPage();
  std::unique_ptr<CLineFill> line;
  std::unique_ptr<CInteriorFill> fill;
  int clips = 0;
  for (int symbols = 0; in.Remaining() > 0 && symbols < 64; ++symbols) {
    const uint8_t op = uint8_t(in.U8() % OP_COUNT);
    switch (op) {
      case OP_RECT:
        (void)ctx.DrawRectangle(Box(in));
        break;
      case OP_ELLIPSE:
        (void)ctx.DrawEllipse(Box(in));
        break;
      case OP_ROUNDRECT: {
        const BoundsL r = Box(in);
        (void)ctx.DrawRoundRect(r, in.S16(), in.S16());
        break;
      }
      case OP_POLYLINE:
      case OP_BEZIER: {
        PointL points[16];
        const uint16_t n = uint16_t(in.U8() % 16 + 1);
        for (uint16_t i = 0; i < n; ++i) points[i] = {in.S16(), in.S16()};
        const bool closed = in.Bool();
        if (op == OP_POLYLINE)
          (void)ctx.DrawPolyline(points, n, closed);
        else
          (void)ctx.DrawBezier(points, n, closed);
        break;
      }
      case OP_ARC: {
        const BoundsL r = Box(in);
        const PointL a{in.S16(), in.S16()}, b{in.S16(), in.S16()};
        (void)ctx.DrawArc(r, a, b, int16_t(in.U8() & 1), int16_t(in.U8() & 1),
                          int16_t(in.U8() & 1));
        break;
      }
      case OP_TEXT: {
        FontRecord font;
        font.height = in.S16();
        font.width = in.S16() % 64;
        font.weight = in.S16();
        font.angle = in.S16();
        font.charSet = in.U8();
        font.style = in.U8() & 7;
        const std::string face = std::string(in.Bytes(in.U8() % 40));
        std::copy_n(face.begin(), std::min<size_t>(face.size(), sizeof font.faceName - 1),
                    font.faceName);
        const std::string text = std::string(in.Bytes(in.U8()));
        ctx.SetFont(font);
        const PointL at{in.S16(), in.S16()};
        (void)ctx.DrawTextBlock(text.data(), int32_t(text.size()), at, nullptr);
        break;
      }
      case OP_LINE_FILL:
      case OP_INTERIOR_FILL: {
        const std::string_view body = in.Bytes(in.U8());
        foundation::ByteReader reader(reinterpret_cast<const uint8_t*>(body.data()),
                                      uint32_t(body.size()));
        if (op == OP_LINE_FILL) {
          line = ReadLineFill(reader);
          ctx.SetLineFill(line ? line.get() : StockBlackLine(), false);
        } else {
          fill = ReadInteriorFill(reader);
          ctx.SetInteriorFill(fill ? fill.get() : StockSolidFill(), false);
        }
        break;
      }
      case OP_SPOT: {
        g_spotName = std::string(in.Bytes(in.U8()));
        const ColorSpec spot = MakeSpotColor(COLORMODEL_SPOT, uint16_t(in.U8() % 4), in.U8());
        fill = std::make_unique<CSolidFill>(spot, uint16_t(1 + (in.U8() & 1)));
        ctx.SetInteriorFill(fill.get(), false);
        break;
      }
      case OP_IMAGE: {
        const std::string_view packed = in.Bytes(in.U16());
        imaging::DibImage dib;
        const BoundsL dest = Box(in);
        if (imaging::DibImageFromPackedDib(reinterpret_cast<const uint8_t*>(packed.data()),
                                           packed.size(), dib)) {
          const ImageRef ref = imaging::NewDibImageRef(dib, true);
          (void)ctx.DrawImage(dest, ref, nullptr, SRCCOPY);
        }
        break;
      }
      case OP_CLIP: {
        if (!ctx.BeginClipPath(1, 0)) break;
        (void)ctx.DrawEllipse(Box(in));
        if (ctx.EndClipPath(false)) ++clips;
        break;
      }
      case OP_UNCLIP:
        if (clips > 0) {
          ctx.PopClip();
          --clips;
        }
        break;
      case OP_PAGE:
        device->EndPage();
        device->StartPage();
        break;
    }
  }
  while (clips-- > 0) ctx.PopClip();
  device->EndPage();
  FUZZ_CHECK(device->EndDoc() == 1);
  ctx.ReleaseDevice();
  // The file ends with its end-of-file comment.
  const HFILE file = _lopen(kPath, 0);
  FUZZ_CHECK(file != HFILE_ERROR);
  char tail[7] = {};
  FUZZ_CHECK(_llseek(file, -7, 2) >= 0 && _lread(file, tail, 7) == 7);
  _lclose(file);
  FUZZ_CHECK(std::string(tail, 7) == "%%EOF\r\n");
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  fuzzkit::Writer w;
  w.U16(0).U16(0).U16(20000).U16(20000);
  w.U8(OP_RECT).U16(100).U16(100).U16(5000).U16(3000);
  w.U8(OP_SPOT).U8(5).Bytes("Ro(se").U8(2).U8(50);
  w.U8(OP_ELLIPSE).U16(2000).U16(2000).U16(9000).U16(6000);
  w.U8(OP_TEXT).U16(600).U16(0).U16(400).U16(0).U8(0).U8(2).U8(15).Bytes("Liberation Sans");
  w.U8(5).Bytes("Hi (x").U16(3000).U16(3000);
  w.U8(OP_POLYLINE).U8(3).U16(0).U16(0).U16(1000).U16(500).U16(2000).U16(0).U16(500).U16(900).U8(1);
  w.U8(OP_CLIP).U16(0).U16(0).U16(8000).U16(8000);
  w.U8(OP_ARC)
      .U16(0)
      .U16(0)
      .U16(4000)
      .U16(4000)
      .U16(4000)
      .U16(2000)
      .U16(2000)
      .U16(0)
      .U8(0)
      .U8(1)
      .U8(0);
  w.U8(OP_UNCLIP);
  seeds.push_back({"shapes", w.Str()});
  // A 2 x 2 one-bit packed DIB.
  fuzzkit::Writer image;
  image.U16(0).U16(0).U16(20000).U16(20000).U8(OP_IMAGE);
  fuzzkit::Writer dib;
  dib.U32(40).U32(2).U32(2).U16(1).U16(1).U32(0).U32(8).U32(0).U32(0).U32(2).U32(0);
  dib.U32(0x000000FF).U32(0x00FFFF00).U32(0x80000000).U32(0x40000000);
  image.U16(uint16_t(dib.Str().size())).Bytes(dib.Str()).U16(100).U16(100).U16(900).U16(900);
  seeds.push_back({"image", image.Str()});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  static bool started = [] {
    AddEngineUser();
    CreateStockAttributes();
    SetSpotColorLibrary(&kSpots);
    return true;
  }();
  (void)started;
  return fuzzkit::RunWithoutLeaks(data, size, &Body);
}
