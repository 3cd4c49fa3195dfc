// DIB files read by the control bitmaps: the input is the file, read through
// CDibImage::LoadFromFile from disk and through the shared picture cache, and,
// when it loads, made into display and monochrome bitmaps, its colour table
// walked and changed, and the picture drawn into a small bitmap. A file that
// loads has its header, table and rows inside what was read; nothing stays
// behind.
#include <cstring>
#include <string>

#include "buildtools/fuzz/fuzzkit.h"
#include "chrome/controlbitmaps.h"
#include "win/windows.h"

namespace {

constexpr const char* kFile = "C:\\FUZZ.BMP";

bool WriteFile(const uint8_t* data, size_t size) {
  HFILE f = _lcreat(kFile, 0);
  if (f == HFILE_ERROR) return false;
  const bool ok =
      size == 0 || _hwrite(f, reinterpret_cast<const char*>(data), LONG(size)) == LONG(size);
  _lclose(f);
  return ok;
}

void Run(const uint8_t* data, size_t size) {
  if (size > (1u << 20) || !WriteFile(data, size)) return;
  {
    chrome::CDibImage image;
    const bool loaded = image.LoadFromFile(kFile) != 0;
    chrome::CDibImage fromBytes;
    FUZZ_CHECK(loaded == (fromBytes.LoadFromFileBytes(data, uint32_t(size)) != 0));
    if (loaded) {
      FUZZ_CHECK(image.Size() + 14 <= size);
      FUZZ_CHECK(chrome::CheckControlDib(image.Bits(), image.Size()));
      const int n = image.ColorCount();
      FUZZ_CHECK(n >= 0 && n <= 256);
      for (int i = 0; i < n; ++i) image.SetTableColor(i, image.TableColor(i) ^ 0xFFFFFF);
      (void)image.FindTableColor(RGB(0, 0, 255));
      if (image.Width() <= 512 && image.Height() <= 512) {
        if (HBITMAP b = image.MakeDisplayBitmap()) DeleteObject(b);
        if (HBITMAP b = image.MakeMonochromeBitmap()) DeleteObject(b);
      }
    }
    chrome::CCachedBitmap picture;
    if (loaded && image.Width() <= 512 && image.Height() <= 512 && picture.LoadFromFile(kFile)) {
      HDC screen = GetDC(0);
      HDC dc = CreateCompatibleDC(screen);
      HBITMAP target = CreateCompatibleBitmap(screen, 16, 16);
      ReleaseDC(0, screen);
      HGDIOBJ old = SelectObject(dc, target);
      picture.Draw(dc, RECT{0, 0, 16, 16}, chrome::BMP_HCENTER | chrome::BMP_VCENTER, 1, 1);
      picture.Draw(dc, RECT{0, 0, 16, 16}, chrome::BMP_STRETCH, 1, 1);
      SelectObject(dc, old);
      DeleteObject(target);
      DeleteDC(dc);
    }
  }
  OFSTRUCT of{};
  OpenFile(kFile, &of, OF_DELETE);
}

std::string MakeFile(int bits, int width, int height, int colors) {
  const int stride = (width * bits + 31) / 32 * 4;
  const uint32_t table = uint32_t(colors) * 4, rows = uint32_t(stride * height);
  fuzzkit::Writer w;
  w.U8('B').U8('M').U32(14 + 40 + table + rows).U16(0).U16(0).U32(14 + 40 + table);
  w.U32(40).U32(uint32_t(width)).U32(uint32_t(height)).U16(1).U16(uint16_t(bits)).U32(0).U32(rows);
  w.U32(0).U32(0).U32(uint32_t(colors)).U32(0);
  for (int i = 0; i < colors; ++i)
    w.U8(uint8_t(i * 37)).U8(uint8_t(i * 11)).U8(uint8_t(255 - i)).U8(0);
  for (uint32_t i = 0; i < rows; ++i) w.U8(uint8_t(i * 7));
  return w.Str();
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  seeds.push_back({"mono-9x3", MakeFile(1, 9, 3, 2)});
  seeds.push_back({"four-bit-5x4", MakeFile(4, 5, 4, 16)});
  seeds.push_back({"eight-bit-used-3", MakeFile(8, 6, 2, 3)});
  seeds.push_back({"true-colour-3x3", MakeFile(24, 3, 3, 0)});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  return fuzzkit::RunWithoutLeaks(data, size, &Run);
}
