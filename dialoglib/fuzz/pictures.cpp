// Pictures from outside bytes: a DIB file a caller names, read by the bitmap
// picture's LoadFile, and a metafile resource of any module with its
// placeable header; each drawn in several placements and freed again, with
// the bitmap cache empty afterwards.
//
// Input: a flag byte (bit 0 a metafile, else a DIB file; bits 1 to 3 pick the
// placement), then the file's or the resource's bytes.
#include "dialoglib/pictures.h"

#include <algorithm>
#include <string>
#include <vector>

#include "buildtools/fuzz/fuzzkit.h"
#include "platform/gdi/fuzz/dibs.h"
#include "win/metafile.h"
#include "win/windows.h"

namespace {

using namespace quilmar;

constexpr const char* kFile = "C:\\FUZZPIC.BMP";

std::string FileOf(const std::string& dib) {
  std::string f = "BM";
  gdifuzz::Put32(f, uint32_t(14 + dib.size()));
  gdifuzz::Put32(f, 0);
  uint32_t colors = 0;
  uint16_t bpp = uint16_t(uint8_t(dib[14]) | (uint8_t(dib[15]) << 8));
  if (bpp <= 8) colors = 1u << bpp;
  gdifuzz::Put32(f, 14 + 40 + colors * 4);
  return f + dib;
}

// A placeable metafile of a few shapes, which sets its own mapping.
std::string Placeable() {
  HDC mdc = CreateMetaFile(nullptr);
  SetMapMode(mdc, MM_ANISOTROPIC);
  SetWindowOrg(mdc, 0, 0);
  SetWindowExt(mdc, 200, 100);
  Rectangle(mdc, 10, 10, 190, 90);
  Ellipse(mdc, 20, 20, 80, 80);
  HGLOBAL bits = GetMetaFileBits(CloseMetaFile(mdc));
  const auto* p = static_cast<const char*>(GlobalLock(bits));
  std::string body(p, GlobalSize(bits));
  GlobalUnlock(bits);
  GlobalFree(bits);
  std::string h;
  gdifuzz::Put32(h, 0x9AC6CDD7);
  gdifuzz::Put16(h, 0);
  for (uint16_t v : {0, 0, 200, 100, 1440}) gdifuzz::Put16(h, v);
  gdifuzz::Put32(h, 0);
  uint16_t sum = 0;
  for (size_t i = 0; i < 20; i += 2) sum ^= uint16_t(uint8_t(h[i]) | (uint8_t(h[i + 1]) << 8));
  gdifuzz::Put16(h, sum);
  return h + body;
}

void DrawAround(CPicture& picture, uint8_t flags) {
  static const uint16_t kPlacements[8] = {0,
                                          PIC_STRETCH,
                                          PIC_PHYSICAL,
                                          PIC_ZOOM,
                                          PIC_HCENTER | PIC_VCENTER,
                                          PIC_RIGHT | PIC_BOTTOM,
                                          PIC_ZOOM | PIC_HCENTER,
                                          PIC_STRETCH | PIC_BOTTOM};
  HDC screen = GetDC(0);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP target = CreateCompatibleBitmap(screen, 40, 30);
  ReleaseDC(0, screen);
  HGDIOBJ old = SelectObject(dc, target);
  picture.Draw(dc, RECT{2, 3, 38, 27}, kPlacements[(flags >> 1) & 7], 3, 2);
  // Four copies across and down at most: a tiny picture would otherwise be
  // drawn hundreds of times, which costs time but shows nothing new.
  SIZE size = picture.DrawnSize();
  picture.Tile(
      dc,
      RECT{0, 0, int16_t(std::clamp(4 * size.cx, 1, 40)), int16_t(std::clamp(4 * size.cy, 1, 30))},
      1, 1);
  SelectObject(dc, old);
  DeleteObject(target);
  DeleteDC(dc);
}

void Run(const uint8_t* data, size_t size) {
  fuzzkit::Input in(data, size);
  const uint8_t flags = in.U8();
  const std::string_view bytes = in.Rest();
  if (flags & 1) {
    CMetafilePicture metafile;
    if (metafile.LoadBytes(reinterpret_cast<const uint8_t*>(bytes.data()),
                           uint32_t(bytes.size()))) {
      FUZZ_CHECK(metafile.Loaded());
      DrawAround(metafile, flags);
    }
    return;
  }
  HFILE f = _lcreat(kFile, 0);
  FUZZ_CHECK(f != HFILE_ERROR);
  _hwrite(f, bytes.data(), LONG(bytes.size()));
  _lclose(f);
  {
    CBitmapPicture bitmap(flags & 8 ? 4 : 0, flags & 8 ? 3 : 0, flags & 4);
    if (bitmap.LoadFile(kFile)) {
      BITMAP bm{};
      FUZZ_CHECK(GetObject(HBITMAP(bitmap.Record().handle), sizeof bm, &bm) != 0);
      FUZZ_CHECK(bm.bmWidth == bitmap.Record().right && bm.bmHeight == bitmap.Record().bottom);
      bitmap.SelectCell(1, 1);
      DrawAround(bitmap, flags);
    }
  }
  FUZZ_CHECK(CachedBitmapCount() == 0);
  OFSTRUCT of{};
  OpenFile(kFile, &of, OF_DELETE);
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  fuzzkit::Start();
  struct Dib {
    const char* name;
    int w, h, bpp;
    uint32_t compression;
  } dibs[] = {{"dib-24", 5, 3, 24, BI_RGB},   {"dib-8", 6, 4, 8, BI_RGB},
              {"dib-1", 9, 2, 1, BI_RGB},     {"dib-rle8", 7, 3, 8, BI_RLE8},
              {"dib-rle4", 7, 3, 4, BI_RLE4}, {"dib-32", 3, 3, 32, BI_RGB}};
  for (const Dib& d : dibs) {
    fuzzkit::Writer w;
    w.U8(uint8_t(d.w & 0x0E)).Bytes(FileOf(gdifuzz::PackedDib(d.w, d.h, d.bpp, d.compression)));
    seeds.push_back({d.name, w.Str()});
  }
  fuzzkit::Writer m;
  m.U8(1 | 2).Bytes(Placeable());
  seeds.push_back({"placeable-metafile", m.Str()});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  return fuzzkit::RunWithoutLeaks(data, size, &Run);
}
