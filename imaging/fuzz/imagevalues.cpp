// The image values drawing files and the clipboard carry: the bodies of DIB images, frame
// images and raster records (in both forms), and image references of any kind. What reads
// must announce the size it writes, write exactly that many bytes, and read back from them
// into a record that writes the same bytes again. A reference read is copied (the copy equal
// to it where its kind compares), edited pixel by pixel and by rectangles, and converted into
// the other kinds.
//
// Input: a byte choosing the body (DIB, frame, raster, older raster, reference), then the body.
#include <cstdint>
#include <string>
#include <vector>

#include "buildtools/fuzz/fuzzkit.h"
#include "foundation/bytestream.h"
#include "graphics/imageref.h"
#include "imaging/imagerefs.h"
#include "imaging/imagestream.h"
#include "imaging/imagetrace.h"

namespace {

using namespace imaging;

enum : uint8_t { BODY_DIB, BODY_FRAME, BODY_RASTER, BODY_RASTER_OLD, BODY_REF, BODY_COUNT };

// Works on a copy, so that the reference still writes what was read.
void EditAndConvert(const graphics::ImageRef& ref) {
  graphics::ImageRef copy;
  graphics::CopyImageRef(ref, copy);
  // Raster records holding bitmaps never compare equal.
  if (copy.image && ref.kind != graphics::IMAGEKIND_RASTER)
    FUZZ_CHECK(graphics::ImageRefsEqual(copy, ref));
  const graphics::ColorSpec red = graphics::MakeRgbColor(255, 0, 0);
  // Records read may carry any size: the points and rectangles stay in 32 bits.
  const int64_t w = graphics::GetImageRefWidth(copy), h = graphics::GetImageRefHeight(copy);
  auto at = [](int64_t v) { return geometry::ClampToLong(v); };
  graphics::SetImagePixel({at(w - 1), at(h - 1)}, red, copy);
  (void)graphics::GetImagePixel({at(w / 2), at(h / 2)}, copy);
  graphics::FillImageRect(copy, red, {-3, 1, at(w + 5), at(h / 2)});
  graphics::InvertImageRect(copy, {at(w / 3), -1, at(w), at(h)});
  (void)ImageRefToDibImage(ref);
  (void)ImageRefToFrameImage(ref);
  (void)ImageRefToRasterRecord(ref);
  (void)ImageRefToGdiBitmap(ref);
  // Tracing reads every pixel of the image as it was read; kept to images of a megapixel.
  if (w > 0 && h > 0 && w * h <= (int64_t(1) << 20)) {
    auto goOn = [](void*, const geometry::PointL*, uint16_t, COLORREF, COLORREF) -> int16_t {
      return 1;
    };
    (void)TraceImageRegions(goOn, nullptr, RGB(255, 255, 255), RGB(255, 255, 255), nullptr, ref);
    (void)TraceImageRegionAt(goOn, nullptr, {at(w / 2), at(h / 2)}, RGB(255, 255, 255),
                             RGB(255, 255, 255), nullptr, ref);
  }
}

// Reads a record of the body's kind; writes what was read into out. False when refused.
bool ReadAndWrite(uint8_t which, foundation::ByteReader& in, foundation::ByteWriter& out,
                  uint32_t& size) {
  switch (which) {
    case BODY_DIB: {
      DibImage dib;
      if (!ReadDibImageBody(in, dib)) return false;
      size = GetDibImageStreamSize(dib);
      WriteDibImageBody(out, dib);
      return true;
    }
    case BODY_FRAME: {
      FrameImage frame;
      if (!ReadFrameImageBody(in, frame)) return false;
      size = GetFrameImageStreamSize(frame);
      FUZZ_CHECK(WriteFrameImageBody(out, frame));
      return true;
    }
    case BODY_RASTER:
    case BODY_RASTER_OLD: {
      RasterRecord raster;
      if (!ReadRasterRecordBody(in, which == BODY_RASTER_OLD, raster)) return false;
      size = GetRasterRecordStreamSize(raster);
      WriteRasterRecordBody(out, raster);
      return true;
    }
    default: {
      graphics::ImageRef ref;
      if (!graphics::ReadImageRefBody(in, ref)) {
        FUZZ_CHECK(ref.image == nullptr);
        return false;
      }
      // The older raster form is read as the current one.
      FUZZ_CHECK(ref.kind != graphics::IMAGEKIND_RASTER_OLD);
      size = graphics::GetImageRefStreamSize(ref);
      FUZZ_CHECK(graphics::WriteImageRefBody(out, ref));
      EditAndConvert(ref);
      return true;
    }
  }
}

void Run(const uint8_t* data, size_t size) {
  fuzzkit::Input input(data, size);
  const uint8_t which = uint8_t(input.U8() % BODY_COUNT);
  const std::string_view body = input.Rest();
  foundation::ByteReader in(reinterpret_cast<const uint8_t*>(body.data()), uint32_t(body.size()));
  foundation::ByteWriter first;
  uint32_t announced = 0;
  if (!ReadAndWrite(which, in, first, announced)) return;
  FUZZ_CHECK(first.Size() == announced);
  // The older raster form is written as the current one.
  const uint8_t again = which == BODY_RASTER_OLD ? uint8_t(BODY_RASTER) : which;
  foundation::ByteReader back(first.Bytes());
  foundation::ByteWriter second;
  uint32_t announcedAgain = 0;
  FUZZ_CHECK(ReadAndWrite(again, back, second, announcedAgain));
  FUZZ_CHECK(back.Position() == first.Size());
  FUZZ_CHECK(second.Bytes() == first.Bytes());
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  fuzzkit::Start();
  InstallImageBodyCodec();
  auto add = [&](const char* name, uint8_t which, const foundation::ByteWriter& body) {
    fuzzkit::Writer w;
    w.U8(which);
    w.Bytes(body.Bytes());
    seeds.push_back({name, w.Str()});
  };
  // A 4-bit DIB with its table, a frame of each depth, rasters of each depth, and references.
  DibImage dib;
  graphics::ColorSpec colors[16];
  for (int i = 0; i < 16; ++i) colors[i] = graphics::MakeRgbColor(uint8_t(16 * i), 0, uint8_t(i));
  const uint8_t rows[8] = {0x01, 0x23, 0, 0, 0x45, 0x67, 0, 0};
  if (InitDibImage(3, 2, 4, rows, colors, 0, 0, 2835, 2835, 16, 0, dib)) {
    foundation::ByteWriter w;
    WriteDibImageBody(w, dib);
    add("dib-4bit", BODY_DIB, w);
    foundation::ByteWriter r;
    graphics::ImageRef ref(graphics::IMAGEKIND_DIB, dib.Clone());
    (void)graphics::WriteImageRefBody(r, ref);
    add("ref-dib", BODY_REF, r);
  }
  for (int16_t type = FRAMETYPE_MONO; type <= FRAMETYPE_CMYK; ++type) {
    FrameImage frame;
    if (!CreateFrameImage(type, 5, 3, 96, frame)) continue;
    frame.FillRect({1, 0, 3, 2}, graphics::MakeRgbColor(200, 30, 90));
    foundation::ByteWriter w;
    if (!WriteFrameImageBody(w, frame)) continue;
    add(("frame-" + std::to_string(type)).c_str(), BODY_FRAME, w);
  }
  for (uint8_t bits : {1, 4, 8, 24}) {
    RasterRecord raster;
    if (!InitRasterRecord(6, 2, 1, bits, raster)) continue;
    raster.SetPixel({2, 1}, graphics::MakeRgbColor(255, 255, 255));
    foundation::ByteWriter w;
    WriteRasterRecordBody(w, raster);
    add(("raster-" + std::to_string(bits)).c_str(), BODY_RASTER, w);
    if (bits == 8) {
      foundation::ByteWriter r;
      graphics::ImageRef ref(graphics::IMAGEKIND_RASTER, raster.Clone());
      (void)graphics::WriteImageRefBody(r, ref);
      add("ref-raster", BODY_REF, r);
    }
  }
  // The device layouts a DIB does not share: planes of one bit, 16 bits, three planes of 8.
  const uint8_t layouts[][2] = {{3, 1}, {4, 1}, {8, 1}, {1, 16}, {3, 8}};
  for (const auto& layout : layouts) {
    RasterRecord raster;
    if (!InitRasterRecord(6, 2, layout[0], layout[1], raster)) continue;
    raster.SetPixel({2, 1}, graphics::MakeRgbColor(255, 0, 0));
    foundation::ByteWriter w;
    WriteRasterRecordBody(w, raster);
    add(("raster-" + std::to_string(layout[0]) + "x" + std::to_string(layout[1])).c_str(),
        BODY_RASTER, w);
  }
  // The older raster form: no background colour.
  foundation::ByteWriter old;
  old.WriteU32(8);
  old.WriteI32(3);
  old.WriteI32(2);
  old.WriteU8(1);
  old.WriteU8(8);
  old.WriteI32(4);
  for (int i = 0; i < 256; ++i) old.WriteU32(uint32_t(i) * 0x010101);
  for (int i = 0; i < 8; ++i) old.WriteU8(uint8_t(i));
  add("raster-older", BODY_RASTER_OLD, old);
  foundation::ByteWriter empty;
  empty.WriteU32(0);
  add("frame-empty", BODY_FRAME, empty);
  foundation::ByteWriter kind1;
  kind1.WriteU16(graphics::IMAGEKIND_GDIBITMAP);
  add("ref-kind1", BODY_REF, kind1);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  InstallImageBodyCodec();
  return fuzzkit::RunWithoutLeaks(data, size, &Run);
}
