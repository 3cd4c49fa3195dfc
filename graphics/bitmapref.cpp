/*
 * Wraps a GDI bitmap handle together with its format, an ownership flag and the two colours that a
 * one-bit bitmap is painted with. Pixel reads, fills and inversions select the bitmap into the
 * engine's shared memory DC for a moment, while drawing to an output uses a temporary DC. The
 * class methods mostly forward to free functions that work on the same record. Ownership decides
 * who deletes the handle, so handles are replaced, copied or handed over through the functions
 * here that keep the flag in step.
 */
#include "graphics/bitmapref.h"

#include <cstring>
#include <memory>

#include "foundation/alloc.h"
#include "graphics/dcstate.h"
#include "graphics/engine.h"

namespace graphics {

using geometry::BoundsL;
using geometry::PointL;

// MakePatternBitmapRef picks a pattern by its first index, 0 to 31, and its bound check must match
// the size of this table.
const uint8_t kBuiltinPatterns[32][8] = {
    {0xBB, 0x77, 0xEE, 0xDD, 0xBB, 0x77, 0xEE, 0xDD},
    {0xF9, 0xF3, 0xE7, 0xCF, 0x9F, 0x3F, 0x7E, 0xFC},
    {0xCF, 0xCF, 0xCF, 0xCF, 0xCF, 0xCF, 0xCF, 0xCF},
    {0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC},
    {0x9F, 0x9F, 0x9F, 0x9F, 0x9F, 0x00, 0x9F, 0x9F},
    {0x00, 0xBB, 0xBB, 0xBB, 0x00, 0xBB, 0xBB, 0xBB},
    {0x44, 0x00, 0x11, 0x00, 0x44, 0x00, 0x11, 0x00},
    {0x01, 0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0xFF},
    {0x44, 0x11, 0x44, 0x11, 0x44, 0x11, 0x44, 0x11},
    {0x44, 0x88, 0x11, 0x22, 0x44, 0x88, 0x11, 0x22},
    {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA},
    {0xAA, 0xFF, 0xAA, 0xFF, 0xAA, 0xFF, 0xAA, 0xFF},
    {0xEE, 0xBB, 0xEE, 0xBB, 0xEE, 0xBB, 0xEE, 0xBB},
    {0xBB, 0xFF, 0xEE, 0xFF, 0xBB, 0xFF, 0xEE, 0xFF},
    {0xBF, 0xFF, 0xFB, 0xFF, 0xBF, 0xFF, 0xFB, 0xFF},
    {0x7F, 0xFB, 0xDF, 0xFD, 0xBF, 0xF7, 0xFE, 0xEF},
    {0x9F, 0x9F, 0xF9, 0x39, 0x27, 0xE7, 0x7E, 0x72},
    {0x9F, 0xFF, 0xFF, 0xFF, 0x9F, 0xFF, 0xFF, 0xFF},
    {0x33, 0xFF, 0x3F, 0xFF, 0x33, 0xFF, 0x3F, 0xFF},
    {0xFC, 0xF9, 0xF3, 0xFF, 0x9F, 0xCF, 0xE7, 0xFF},
    {0xF0, 0xF0, 0xF0, 0xF0, 0x0F, 0x0F, 0x0F, 0x0F},
    {0x80, 0x9F, 0x9F, 0x9F, 0x00, 0xF9, 0xF9, 0xF9},
    {0x9F, 0x3F, 0x7E, 0xFC, 0xF9, 0xF0, 0x66, 0x0F},
    {0xF9, 0xFE, 0x7F, 0x7F, 0x7E, 0xBD, 0xDB, 0xE7},
    {0xF1, 0xF1, 0xE4, 0x0E, 0x1F, 0x1F, 0x4E, 0xE0},
    {0x1E, 0x3E, 0x7E, 0x3E, 0x1E, 0xCC, 0xE0, 0xCC},
    {0xC9, 0xE3, 0xF7, 0xFF, 0x00, 0xFF, 0x3E, 0x9C},
    {0xFF, 0x7E, 0x3C, 0x99, 0xE7, 0xC3, 0x99, 0xFF},
    {0x55, 0xEA, 0xF5, 0xFA, 0xFD, 0xFF, 0xFD, 0xFA},
    {0x38, 0x74, 0xEE, 0x47, 0x87, 0xC5, 0xCE, 0x5C},
    {0x88, 0x76, 0x70, 0x70, 0x88, 0x67, 0x0F, 0x0F},
    {0x00, 0xFE, 0xFD, 0xFB, 0xF7, 0xEF, 0xD5, 0xAA},
};

namespace {

ColorSpec DefaultBackground() {
  return Engine().defaultColors[DEFCOLOR_WHITE];
}

// Overwrites the handle without deleting it, so an owned bitmap has to be deleted or handed over
// before this is called.
void ResetFields(BitmapRef& ref) {
  ref.width = ref.height = 0;
  ref.planes = ref.bitsPerPixel = 0;
  ref.bytesPerLine = 0;
  ref.bitmap = 0;
  ref.owned = 0;
  ref.flags = 0;
  ref.foreground = ColorSpec{};
  ref.background = DefaultBackground();
}

// Leaves the format fields as they were when there is no bitmap or GDI cannot describe it;
// InitBitmapRef has zeroed them by then.
void TakeFormat(HBITMAP bitmap, BitmapRef& ref) {
  BITMAP info{};
  if (!bitmap || GetObject(bitmap, sizeof info, &info) <= 0) return;
  ref.width = info.bmWidth;
  ref.height = info.bmHeight;
  ref.planes = info.bmPlanes;
  ref.bitsPerPixel = info.bmBitsPixel;
  ref.bytesPerLine = info.bmWidthBytes;
}

// Runs an operation on the engine's shared memory DC with the wrapper's bitmap selected,
// and selects the previous bitmap back.
template <class F>
bool OnMemoryDC(const BitmapRef& ref, F&& operation) {
  // The operation does not run, and the answer is false, when there is no bitmap, no shared DC or
  // the selection fails. GDI lets a bitmap be selected into only one DC at a time, so it must be
  // selected out again or later selections elsewhere would fail.
  HDC dc = Engine().memoryDC;
  if (!ref.bitmap || !dc) return false;
  HGDIOBJ previous = SelectObject(dc, ref.bitmap);
  if (!previous) return false;
  operation(dc);
  SelectObject(dc, previous);
  return true;
}

// Converts bounds whose right and bottom pixels are included into a RECT, which excludes them:
// left 2 and right 5 become 2 and 6, covering the four pixels 2 to 5.
RECT InclusiveRect(const BoundsL& r) {
  return RECT{int16_t(r.left), int16_t(r.top), int16_t(r.right + 1), int16_t(r.bottom + 1)};
}

}  // namespace

BitmapRef::BitmapRef() {
  background = DefaultBackground();
}

BitmapRef::~BitmapRef() {
  if (owned && bitmap) DeleteObject(bitmap);
}

std::unique_ptr<CImageObject> BitmapRef::Clone() const {
  std::unique_ptr<BitmapRef> copy = foundation::TryNew<BitmapRef>();
  if (!copy) return nullptr;
  // With take false the source is only read, so the const_cast changes nothing in it. If the
  // pixels cannot be copied, the clone still comes back, with the format and colours but no
  // bitmap.
  CopyBitmapWrapper(const_cast<BitmapRef&>(*this), false, *copy);
  return copy;
}

// Compares format, flags and colours first, so both buffers below have the same size. The pixel
// comparison reads at most the first 65535 bytes: 100 rows of 300 bytes in one plane are compared
// whole, as 30000 bytes.
bool GdiBitmapsEqual(const BitmapRef& a, const BitmapRef& o) {
  if (a.width != o.width || a.height != o.height || a.planes != o.planes ||
      a.bitsPerPixel != o.bitsPerPixel || a.bytesPerLine != o.bytesPerLine || a.flags != o.flags ||
      !EqualColorSpecs(a.foreground, o.foreground) ||
      !EqualColorSpecs(a.background, o.background)) {
    return false;
  }
  if (!a.bitmap || !o.bitmap) return true;
  const int64_t bytes =
      std::min<int64_t>(int64_t(a.height) * a.bytesPerLine * std::max(1, int(a.planes)), 65535);
  if (bytes <= 0) return true;
  std::unique_ptr<uint8_t[]> ba = foundation::TryNewArray<uint8_t>(size_t(bytes));
  std::unique_ptr<uint8_t[]> bo = foundation::TryNewArray<uint8_t>(size_t(bytes));
  // Running out of memory counts as unequal.
  if (!ba || !bo) return false;
  const LONG na = GetBitmapBits(a.bitmap, LONG(bytes), ba.get());
  const LONG nb = GetBitmapBits(o.bitmap, LONG(bytes), bo.get());
  return na == nb && std::memcmp(ba.get(), bo.get(), size_t(na > 0 ? na : 0)) == 0;
}

bool BitmapRef::Equals(const CImageObject& other) const {
  // The cast relies on the caller passing another BitmapRef; nothing here checks the kind.
  return GdiBitmapsEqual(*this, static_cast<const BitmapRef&>(other));
}

ColorSpec BitmapRef::GetPixel(PointL point) const {
  return GetBitmapPixel(point, *this);
}

void BitmapRef::SetPixel(PointL point, const ColorSpec& color) {
  SetBitmapPixel(point, color, *this);
}

void BitmapRef::FillRect(const BoundsL& rect, const ColorSpec& color) {
  FillBitmapRect(rect, color, *this);
}

void BitmapRef::InvertRect(const BoundsL& rect) {
  InvertBitmapRect(rect, *this);
}

// Blits the bitmap to the output through a temporary memory DC and answers 1 only when the blit
// succeeded. Right and bottom are exclusive here, unlike in FillBitmapRect: a destination from 10
// to 50 is 40 pixels wide.
int16_t BitmapRef::Copy(const ImageOutput& out, const BoundsL& dest, const BoundsL& source,
                        bool stretch, DWORD rop) const {
  if (!bitmap || !out.hdc) return 0;
  // When GDI blits a monochrome bitmap to a colour DC, 0 bits take the text colour and 1 bits the
  // background colour, so both must be set before the blit.
  if (IsOneBit() && out.state) {
    SetDeviceTextColor(ColorToCOLORREF(foreground), *out.state);
    SetDeviceBkColor(ColorToCOLORREF(background), *out.state);
  }
  HDC memory = CreateCompatibleDC(out.hdc);
  // Falls back to a memory DC compatible with the screen when the output's DC yields none.
  if (!memory) memory = CreateCompatibleDC(0);
  if (!memory) return 0;
  HGDIOBJ previous = SelectObject(memory, bitmap);
  BOOL done = FALSE;
  if (previous) {
    // The subtraction is done in 64 bits because the difference of two 32-bit coordinates may not
    // fit in 32.
    const int w = int(int64_t(dest.right) - dest.left), h = int(int64_t(dest.bottom) - dest.top);
    if (stretch) {
      done = ::StretchBlt(out.hdc, dest.left, dest.top, w, h, memory, source.left, source.top,
                          int(int64_t(source.right) - source.left),
                          int(int64_t(source.bottom) - source.top), rop);
    } else {
      done = ::BitBlt(out.hdc, dest.left, dest.top, w, h, memory, source.left, source.top, rop);
    }
    // The bitmap is selected out before the DC is deleted, leaving it free for the next selection.
    SelectObject(memory, previous);
  }
  DeleteDC(memory);
  return done ? 1 : 0;
}

int16_t BitmapRef::Draw(const ImageOutput& out, const BoundsL& dest, PointL source,
                        DWORD rop) const {
  return DrawBitmapRecord(out, dest, source, rop, *this);
}

int16_t BitmapRef::Stretch(const ImageOutput& out, const BoundsL& dest, const BoundsL& source,
                           DWORD rop) const {
  return StretchBitmapRecord(out, dest, source, rop, *this);
}

int16_t DrawBitmapRecord(const ImageOutput& out, const BoundsL& dest, PointL source, DWORD rop,
                         const BitmapRef& record) {
  // An unstretched copy uses only the left and top of the source rectangle, so an empty one at the
  // source point is enough.
  return record.Copy(out, dest, {source.x, source.y, source.x, source.y}, false, rop);
}

int16_t StretchBitmapRecord(const ImageOutput& out, const BoundsL& dest, const BoundsL& source,
                            DWORD rop, const BitmapRef& record) {
  return record.Copy(out, dest, source, true, rop);
}

bool BitmapRef::PatternBrush(LOGBRUSH& brush, CDCState& state) const {
  return ImageFillBrushFromBitmap(*this, brush, state);
}

// Returns a new bitmap that the caller must delete, or 0 when this is not a one-bit image or the
// copy fails.
HBITMAP BitmapRef::MakeMonoBitmap() const {
  if (!IsOneBit() || !bitmap) return 0;
  BitmapRef copy;
  CopyBitmapWrapper(const_cast<BitmapRef&>(*this), false, copy);
  HBITMAP b = copy.bitmap;
  // Gives up ownership so that the local wrapper's destructor does not delete the bitmap being
  // returned.
  copy.owned = 0;
  return b;
}

// Attaches a handle and reads its format from GDI, resetting the colours as well. It does not
// delete a bitmap the record already owns; ReplaceBitmap does that first.
void InitBitmapRef(HBITMAP bitmap, int16_t owned, BitmapRef& ref) {
  ResetFields(ref);
  if (!bitmap) return;
  ref.bitmap = bitmap;
  ref.owned = owned;
  TakeFormat(bitmap, ref);
}

void CreateBitmapRef(int32_t width, int32_t height, uint8_t planes, uint8_t bitsPerPixel,
                     const void* bits, BitmapRef& ref) {
  HBITMAP b = CreateBitmap(int16_t(width), int16_t(height), planes, bitsPerPixel, bits);
  // If creation fails, b is 0 and the record ends up empty, its former bitmap deleted if it was
  // owned.
  ReplaceBitmap(b, b ? 1 : 0, ref);
}

void ReplaceBitmap(HBITMAP bitmap, int16_t owned, BitmapRef& ref) {
  // The handle comparison keeps a bitmap alive when the same handle is put in again, for instance
  // to change its ownership.
  if (ref.owned && ref.bitmap && ref.bitmap != bitmap) DeleteObject(ref.bitmap);
  InitBitmapRef(bitmap, owned, ref);
}

// Drops the bitmap but keeps the format and colours; ResetBitmapRef clears those too.
void DeleteBitmapRef(BitmapRef& ref) {
  if (ref.owned && ref.bitmap) DeleteObject(ref.bitmap);
  ref.bitmap = 0;
  ref.owned = 0;
}

void ResetBitmapRef(BitmapRef& ref) {
  DeleteBitmapRef(ref);
  ResetFields(ref);
}

bool MakePatternBitmapRef(int32_t n, const ColorSpec& foreground, const ColorSpec& background,
                          BitmapRef& ref) {
  if (n < 0 || n >= 32) return false;
  // Monochrome bitmap rows are padded to 16 bits.
  uint8_t bits[16] = {};
  // Each pattern byte goes into the first byte of its two-byte row, so row 3 lands in bits[6] and
  // bits[7] stays 0 as padding.
  for (int y = 0; y < 8; ++y) bits[y * 2] = kBuiltinPatterns[n][y];
  HBITMAP b = CreateBitmap(8, 8, 1, 1, bits);
  if (!b) return false;
  ReplaceBitmap(b, 1, ref);
  // The colours are set after ReplaceBitmap, which resets them to the defaults.
  ref.foreground = foreground;
  ref.background = background;
  return true;
}

void FillBitmapRect(const BoundsL& rect, const ColorSpec& color, BitmapRef& ref) {
  OnMemoryDC(ref, [&](HDC dc) {
    HBRUSH brush = CreateSolidBrush(ColorToCOLORREF(color));
    if (!brush) return;
    const RECT r = InclusiveRect(rect);
    ::FillRect(dc, &r, brush);
    DeleteObject(brush);
  });
}

void InvertBitmapRect(const BoundsL& rect, BitmapRef& ref) {
  OnMemoryDC(ref, [&](HDC dc) {
    const RECT r = InclusiveRect(rect);
    ::InvertRect(dc, &r);
  });
}

ColorSpec GetBitmapPixel(PointL point, const BitmapRef& ref) {
  // The default white is the answer when the bitmap cannot be selected or the point lies outside
  // it, where GDI returns CLR_INVALID.
  ColorSpec c = DefaultBackground();
  OnMemoryDC(ref, [&](HDC dc) {
    const COLORREF v = ::GetPixel(dc, int16_t(point.x), int16_t(point.y));
    if (v != CLR_INVALID) SetColorFromCOLORREF(v, c);
  });
  return c;
}

void SetBitmapPixel(PointL point, const ColorSpec& color, BitmapRef& ref) {
  OnMemoryDC(ref, [&](HDC dc) {
    ::SetPixel(dc, int16_t(point.x), int16_t(point.y), ColorToCOLORREF(color));
  });
}

LONG SetBitmapBitsOfRef(const void* bits, DWORD size, BitmapRef& ref) {
  if (!ref.bitmap) return 0;
  return SetBitmapBits(ref.bitmap, size, bits);
}

// Makes target a copy of source, or with take hands the handle over. Format, flags and colours are
// carried over in either case, and target is left without a bitmap when the pixels cannot be read
// or recreated.
void CopyBitmapWrapper(BitmapRef& source, bool take, BitmapRef& target) {
  // Copying onto itself would delete the owned bitmap before it could be read.
  if (&source == &target) return;
  if (target.owned && target.bitmap) DeleteObject(target.bitmap);
  HBITMAP from = source.bitmap;
  target.width = source.width;
  target.height = source.height;
  target.planes = source.planes;
  target.bitsPerPixel = source.bitsPerPixel;
  target.bytesPerLine = source.bytesPerLine;
  target.flags = source.flags;
  target.foreground = source.foreground;
  target.background = source.background;
  target.bitmap = 0;
  target.owned = 0;
  if (!from) return;
  if (take) {
    // The target inherits whatever ownership the source had, so a borrowed handle stays borrowed.
    // The source keeps the handle but no longer deletes it, and may use it only while the bitmap
    // still exists.
    target.bitmap = from;
    target.owned = source.owned;
    source.owned = 0;
    return;
  }
  const int64_t bytes = int64_t(source.planes) * source.height * source.bytesPerLine;
  // The size must be positive and fit the LONG that GetBitmapBits takes.
  if (source.width <= 0 || bytes <= 0 || bytes > 0x7FFFFFFF) return;
  std::unique_ptr<uint8_t[]> bits = foundation::TryNewArray<uint8_t>(size_t(bytes));
  if (!bits) return;
  if (GetBitmapBits(from, LONG(bytes), bits.get()) != LONG(bytes)) return;
  target.bitmap = CreateBitmap(int16_t(source.width), int16_t(source.height), source.planes,
                               source.bitsPerPixel, bits.get());
  target.owned = target.bitmap ? 1 : 0;
}

// Describes a pattern brush that refers to the wrapper's own bitmap rather than a copy, so the
// bitmap must still exist when a brush is made from it. For a one-bit bitmap the colours go into
// the device state, since the pattern itself carries none. On false, brush and state are
// untouched.
bool ImageFillBrushFromBitmap(const BitmapRef& ref, LOGBRUSH& brush, CDCState& state) {
  if (!ref.bitmap) return false;
  if (ref.IsOneBit()) {
    SetDeviceTextColor(ColorToCOLORREF(ref.foreground), state);
    SetDeviceBkColor(ColorToCOLORREF(ref.background), state);
  }
  brush = LOGBRUSH{BS_PATTERN, 0, int16_t(ref.bitmap)};
  return true;
}

ImageRef CreateBitmapImageRef(BitmapRef& wrapper, bool take) {
  std::unique_ptr<BitmapRef> copy = foundation::TryNew<BitmapRef>();
  // Nothing has been taken yet at this point, so the wrapper still owns its bitmap when the
  // allocation fails.
  if (!copy) return ImageRef{IMAGEKIND_GDIBITMAP, nullptr};
  CopyBitmapWrapper(wrapper, take, *copy);
  return ImageRef{IMAGEKIND_GDIBITMAP, std::move(copy)};
}

// A GDI bitmap is copied whatever its depth, while DIB and raster images are converted only when
// they are one bit deep. The converted wrapper owns its bitmap and has the default colours, not
// those of the image.
std::unique_ptr<BitmapRef> MakeBitmapFromImage(const ImageRef& ref) {
  if (!ref.image) return nullptr;
  if (ref.kind == IMAGEKIND_GDIBITMAP) {
    std::unique_ptr<BitmapRef> copy = foundation::TryNew<BitmapRef>();
    if (copy)
      CopyBitmapWrapper(const_cast<BitmapRef&>(static_cast<const BitmapRef&>(*ref.image)), false,
                        *copy);
    return copy;
  }
  if ((ref.kind != IMAGEKIND_DIB && ref.kind != IMAGEKIND_RASTER) || !ref.image->IsOneBit())
    return nullptr;
  HBITMAP mono = ref.image->MakeMonoBitmap();
  if (!mono) return nullptr;
  std::unique_ptr<BitmapRef> wrapper = foundation::TryNew<BitmapRef>();
  if (!wrapper) {
    // No wrapper exists to own the new bitmap yet, so it has to be deleted here.
    DeleteObject(mono);
    return nullptr;
  }
  InitBitmapRef(mono, 1, *wrapper);
  return wrapper;
}

// Tests the DC by selecting a bitmap into it, which GDI allows only for memory DCs. The bitmap is
// monochrome because such a bitmap fits a memory DC of any colour format. The DC's own bitmap is
// put back at once.
bool IsMemoryDC(HDC hdc) {
  HBITMAP mono = Engine().monoBitmap;
  if (!hdc || !mono) return false;
  HGDIOBJ previous = SelectObject(hdc, mono);
  if (!previous) return false;
  SelectObject(hdc, previous);
  return true;
}

}  // namespace graphics
