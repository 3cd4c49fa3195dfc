// The wrapper of a GDI bitmap, the image object of kind 1: the bitmap's format, the
// handle, whether the wrapper owns it (it then deletes it), and the colours a one-bit
// bitmap is drawn in. Its pixel and rectangle operations work on the engine's shared
// memory DC; drawing copies from a memory DC compatible with the device.
#pragma once

#include <cstdint>
#include <memory>

#include "graphics/colorrecord.h"
#include "graphics/imageref.h"
#include "win/gdi.h"

namespace graphics {

// The engine's 32 built-in 8 x 8 patterns, one byte per row from the top, bit 7 the
// leftmost pixel; a clear bit takes the foreground colour.
extern const uint8_t kBuiltinPatterns[32][8];

enum : uint8_t { BITMAPFLAG_TRANSPARENT = 0x01 };

class BitmapRef : public CImageObject {
 public:
  BitmapRef();
  ~BitmapRef() override;
  // The handle is owned: copies go through CopyBitmapWrapper.
  BitmapRef(const BitmapRef&) = delete;
  BitmapRef& operator=(const BitmapRef&) = delete;

  uint16_t Kind() const override { return IMAGEKIND_GDIBITMAP; }
  // A wrapper of a copy of the bitmap.
  [[nodiscard]] std::unique_ptr<CImageObject> Clone() const override;
  // The format, flag and colours; when both hold a bitmap, its bits too.
  bool Equals(const CImageObject& other) const override;
  ColorSpec GetPixel(geometry::PointL point) const override;
  void SetPixel(geometry::PointL point, const ColorSpec& color) override;
  void FillRect(const geometry::BoundsL& rect, const ColorSpec& color) override;
  void InvertRect(const geometry::BoundsL& rect) override;
  uint8_t Planes() const override { return planes; }
  uint8_t BitCount() const override { return bitsPerPixel; }
  int16_t Draw(const ImageOutput& out, const geometry::BoundsL& dest, geometry::PointL source,
               DWORD rop) const override;
  int16_t Stretch(const ImageOutput& out, const geometry::BoundsL& dest,
                  const geometry::BoundsL& source, DWORD rop) const override;
  bool PatternBrush(LOGBRUSH& brush, CDCState& state) const override;
  HBITMAP MakeMonoBitmap() const override;

  uint8_t planes = 0;
  uint8_t bitsPerPixel = 0;
  int32_t bytesPerLine = 0;
  HBITMAP bitmap = 0;
  int16_t owned = 0;
  uint8_t flags = 0;
  ColorSpec foreground;  // one-bit bitmaps: the colour of set bits
  ColorSpec background;  // and of clear bits

 private:
  friend int16_t DrawBitmapRecord(const ImageOutput&, const geometry::BoundsL&, geometry::PointL,
                                  DWORD, const BitmapRef&);
  friend int16_t StretchBitmapRecord(const ImageOutput&, const geometry::BoundsL&,
                                     const geometry::BoundsL&, DWORD, const BitmapRef&);
  int16_t Copy(const ImageOutput& out, const geometry::BoundsL& dest,
               const geometry::BoundsL& source, bool stretch, DWORD rop) const;
};

// The record on a GDI device from a memory DC holding its bitmap: BitBlt from a source point
// or StretchBlt from a source rectangle, a one-bit bitmap in its foreground (text colour) and
// background colours. Nonzero on success.
int16_t DrawBitmapRecord(const ImageOutput& out, const geometry::BoundsL& dest,
                         geometry::PointL source, DWORD rop, const BitmapRef& record);
int16_t StretchBitmapRecord(const ImageOutput& out, const geometry::BoundsL& dest,
                            const geometry::BoundsL& source, DWORD rop, const BitmapRef& record);

// Resets the wrapper (the engine's default background), then takes the bitmap and, when
// there is one, its format and the owned flag.
void InitBitmapRef(HBITMAP bitmap, int16_t owned, BitmapRef& ref);
// A new owned bitmap of the low words of the sizes; the wrapper is reset on failure.
void CreateBitmapRef(int32_t width, int32_t height, uint8_t planes, uint8_t bitsPerPixel,
                     const void* bits, BitmapRef& ref);
// The old bitmap deleted when owned, then InitBitmapRef.
void ReplaceBitmap(HBITMAP bitmap, int16_t owned, BitmapRef& ref);
void DeleteBitmapRef(BitmapRef& ref);
void ResetBitmapRef(BitmapRef& ref);
// An 8 x 8 monochrome bitmap of built-in pattern n in the two colours; false for n of 32
// or more, the wrapper unchanged.
bool MakePatternBitmapRef(int32_t n, const ColorSpec& foreground, const ColorSpec& background,
                          BitmapRef& ref);
// The format, flag byte and both colours equal and, when both hold a bitmap, the bits of
// the first 65535 bytes.
bool GdiBitmapsEqual(const BitmapRef& a, const BitmapRef& b);
// The rectangle (right and bottom included) filled in a colour or inverted on the
// engine's shared memory DC; nothing without a bitmap.
void FillBitmapRect(const geometry::BoundsL& rect, const ColorSpec& color, BitmapRef& ref);
void InvertBitmapRect(const geometry::BoundsL& rect, BitmapRef& ref);
// Without a bitmap the engine's default colour (white).
ColorSpec GetBitmapPixel(geometry::PointL point, const BitmapRef& ref);
void SetBitmapPixel(geometry::PointL point, const ColorSpec& color, BitmapRef& ref);
// SetBitmapBits; 0 without a bitmap.
LONG SetBitmapBitsOfRef(const void* bits, DWORD size, BitmapRef& ref);

// Copies the fields. With take the handle and its ownership move to the target;
// otherwise the target gets its own copy of the bits in a new bitmap of the same format
// (no bitmap when the bits cannot be read or the bitmap cannot be made). A bitmap the
// target owned before is deleted.
void CopyBitmapWrapper(BitmapRef& source, bool take, BitmapRef& target);
// A BS_PATTERN brush over the wrapper's bitmap; a monochrome bitmap first sets the DC's
// text colour to the foreground and its background colour to the background.
bool ImageFillBrushFromBitmap(const BitmapRef& ref, LOGBRUSH& brush, CDCState& state);

// A kind-1 reference to a new wrapper copied from the given one: with take it takes the
// bitmap over, else it holds a duplicate. Empty when memory runs out.
ImageRef CreateBitmapImageRef(BitmapRef& wrapper, bool take);
// A new wrapper: of the same bitmap (a duplicate) for kind 1, a monochrome bitmap for a
// one-bit image of kind 2 or 5; null otherwise.
std::unique_ptr<BitmapRef> MakeBitmapFromImage(const ImageRef& ref);
// True when the 1 x 1 monochrome bitmap can be selected into the DC (a memory DC).
bool IsMemoryDC(HDC hdc);

}  // namespace graphics
