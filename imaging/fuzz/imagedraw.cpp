// Images from drawing files and the clipboard drawn on a GDI device: a reference of any kind
// read from its stream body, then drawn at its own size from a source point and stretched
// from a source rectangle onto a small memory DC of 32 or 8 bits, transparent or not, with
// source and destination rectangles of any sign and size; the source may lie outside the
// image and the destination outside the DC. Nothing may read outside the image or write
// outside the DC's bitmap.
//
// Input: a byte of flags (bit 0 an 8-bit DC, bit 1 the transparent flag for raster records,
// bit 2 band output method 1), the destination and source rectangles as four signed 16-bit
// values each, a source point, then the reference body.
#include <algorithm>
#include <cstdint>
#include <string>

#include "buildtools/fuzz/fuzzkit.h"
#include "foundation/bytestream.h"
#include "graphics/imageref.h"
#include "imaging/bandoutput.h"
#include "imaging/dibimage.h"
#include "imaging/frameimage.h"
#include "imaging/imagestream.h"
#include "imaging/rasterrecord.h"

namespace {

using namespace imaging;
using geometry::BoundsL;

constexpr int kSide = 48;

BoundsL ReadRect(fuzzkit::Input& input) {
  BoundsL r;
  r.left = input.S16();
  r.top = input.S16();
  r.right = input.S16();
  r.bottom = input.S16();
  return r;
}

void Run(const uint8_t* data, size_t size) {
  fuzzkit::Input input(data, size);
  const uint8_t flags = input.U8();
  const BoundsL dest = ReadRect(input);
  const BoundsL source = ReadRect(input);
  const geometry::PointL point = {input.S16(), input.S16()};
  const std::string_view body = input.Rest();
  foundation::ByteReader in(reinterpret_cast<const uint8_t*>(body.data()), uint32_t(body.size()));
  graphics::ImageRef ref;
  if (!graphics::ReadImageRefBody(in, ref) || !ref.image) return;
  // Images larger than the fuzz run can draw in time are left out.
  const int64_t w = graphics::GetImageRefWidth(ref), h = graphics::GetImageRefHeight(ref);
  if (w > 512 || h > 512) return;
  if (ref.kind == graphics::IMAGEKIND_RASTER && (flags & 2)) {
    static_cast<RasterRecord&>(*ref.image).planes |= RASTERFLAG_TRANSPARENT;
  }
  // The destination spans at most a few times the DC.
  auto small = [](const BoundsL& r) {
    auto c = [](int32_t v) { return std::clamp<int32_t>(v, -4 * kSide, 4 * kSide); };
    return BoundsL{c(r.left), c(r.top), c(r.right), c(r.bottom)};
  };
  HDC screen = GetDC(0);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = (flags & 1) ? CreateBitmap(kSide, kSide, 1, 8, nullptr)
                               : CreateCompatibleBitmap(screen, kSide, kSide);
  HGDIOBJ old = SelectObject(dc, bitmap);
  graphics::FrameOutputBuffers buffers;
  graphics::ImageOutput out;
  out.hdc = dc;
  out.buffers = &buffers;
  const int16_t method =
      SetBandOutputMethod((flags & 4) ? BANDOUTPUT_BITMAP : BANDOUTPUT_SETDIBITS);
  (void)ref.image->Draw(out, small(dest), point, SRCCOPY);
  (void)ref.image->Stretch(out, small(dest), source, SRCCOPY);
  SetBandOutputMethod(method);
  graphics::FreeFrameOutputBuffers(buffers);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(0, screen);
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  fuzzkit::Start();
  InstallImageBodyCodec();
  auto add = [&](const char* name, uint8_t flags, const graphics::ImageRef& ref) {
    foundation::ByteWriter body;
    if (!graphics::WriteImageRefBody(body, ref)) return;
    fuzzkit::Writer w;
    w.U8(flags);
    for (int16_t v : {2, 3, 40, 30, 0, 0, 5, 4, 1, 1}) w.U16(uint16_t(v));
    w.Bytes(body.Bytes());
    seeds.push_back({name, w.Str()});
  };
  DibImage dib;
  graphics::ColorSpec colors[2] = {graphics::MakeRgbColor(255, 0, 0),
                                   graphics::MakeRgbColor(0, 0, 255)};
  const uint8_t rows[8] = {0xF0, 0, 0, 0, 0x0F, 0, 0, 0};
  if (InitDibImage(8, 2, 1, rows, colors, 0, 0, 0, 0, 2, 0, dib))
    add("dib-1bit", 0, graphics::ImageRef(graphics::IMAGEKIND_DIB, dib.Clone()));
  for (int16_t type = FRAMETYPE_MONO; type <= FRAMETYPE_CMYK; ++type) {
    FrameImage frame;
    if (!CreateFrameImage(type, 5, 4, 96, frame)) continue;
    frame.FillRect({1, 0, 3, 2}, graphics::MakeRgbColor(200, 30, 90));
    add(("frame-" + std::to_string(type)).c_str(), uint8_t(type & 1),
        graphics::ImageRef(graphics::IMAGEKIND_FRAME, frame.Clone()));
  }
  for (uint8_t bits : {1, 4, 8, 24}) {
    RasterRecord raster;
    if (!InitRasterRecord(6, 4, 1, bits, raster)) continue;
    raster.SetPixel({2, 1}, graphics::MakeRgbColor(255, 255, 255));
    add(("raster-" + std::to_string(bits)).c_str(), bits == 1 ? 2 : 4,
        graphics::ImageRef(graphics::IMAGEKIND_RASTER, raster.Clone()));
  }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  InstallImageBodyCodec();
  return fuzzkit::RunWithoutLeaks(data, size, &Run);
}
