// DIB images, the image objects of kind 2: a device-independent image with its colour
// table and bottom-up rows, each padded to a 32-bit multiple. Images made from outside
// bytes (packed DIBs from files and the clipboard) are checked whole before a row is read:
// sizes in 64 bits, the header's size, bit count and colour count against the bytes there.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/bitmapref.h"
#include "graphics/colorrecord.h"
#include "graphics/imageref.h"

namespace imaging {

class DibImage : public graphics::CImageObject {
 public:
  DibImage() = default;

  uint16_t Kind() const override { return graphics::IMAGEKIND_DIB; }
  [[nodiscard]] std::unique_ptr<graphics::CImageObject> Clone() const override;
  // The nine value fields, the colour table and the bits.
  bool Equals(const graphics::CImageObject& other) const override;
  // Uncompressed images of 1, 4, 8 or 24 bits answer; a 1-bit pixel reads as black or white.
  graphics::ColorSpec GetPixel(geometry::PointL point) const override;
  // A one-bit pixel in its colour of the table, as GDI draws the image.
  graphics::ColorSpec ShownPixel(geometry::PointL point) const override;
  void SetPixel(geometry::PointL point, const graphics::ColorSpec& color) override;
  void FillRect(const geometry::BoundsL& rect, const graphics::ColorSpec& color) override;
  void InvertRect(const geometry::BoundsL& rect) override;
  uint8_t BitCount() const override { return uint8_t(bitCount); }
  // SetDIBitsToDevice in bands of rows.
  int16_t Draw(const graphics::ImageOutput& out, const geometry::BoundsL& dest,
               geometry::PointL source, DWORD rop) const override;
  // One StretchDIBits.
  int16_t Stretch(const graphics::ImageOutput& out, const geometry::BoundsL& dest,
                  const geometry::BoundsL& source, DWORD rop) const override;
  // A solid brush when the first two colours are equal, else a DIB pattern brush.
  bool PatternBrush(LOGBRUSH& brush, graphics::CDCState& state) const override;
  HBITMAP MakeMonoBitmap() const override;

  // ((bit count x width + 31) / 32) x 4; 0 for sizes that are not positive.
  int64_t Stride() const;
  // The bytes of the rows: the image size, or stride x height when it is 0.
  int64_t RowBytes() const;
  // Uncompressed with rows for every line: the pixel operations act only then.
  bool HasRows() const;

  uint16_t bitCount = 0;
  uint16_t compression = 0;
  uint32_t imageSize = 0;
  int32_t xPelsPerMetre = 0;
  int32_t yPelsPerMetre = 0;
  uint16_t colorsUsed = 0;
  uint16_t colorsImportant = 0;
  // GetColorTableSize entries or none.
  std::vector<graphics::ColorSpec> colors;
  std::vector<uint8_t> bits;
};

// The nine value fields copied; with move the target takes the colour table and the bits and
// the source is emptied, else both are duplicated. False when memory runs out (the target's
// table and bits empty).
bool CopyDibImageData(DibImage& source, bool move, DibImage& target);
// The nine value fields, every colour table entry and the bits equal.
bool DibImagesEqual(const DibImage& a, const DibImage& b);
// The pixel operations of uncompressed images of 1, 4, 8 or 24 bits, y counted from the top.
// A point outside the image reads white and is not written; other images read black. One-bit
// pixels read black or white and are set when the colour's grey level is not 0; table images
// take the nearest entry.
graphics::ColorSpec GetDibPixel(geometry::PointL point, const DibImage& dib);
void SetDibPixel(geometry::PointL point, const graphics::ColorSpec& color, DibImage& dib);
// The inclusive rectangle, clamped to the image, filled with the colour or inverted (table
// images take the entry nearest each colour's complement).
void FillDibRect(const geometry::BoundsL& rect, const graphics::ColorSpec& color, DibImage& dib);
void InvertDibRect(const geometry::BoundsL& rect, DibImage& dib);
// The pixels of an inclusive rectangle, inside the image, of one-bit rows stored bottom-up
// stride bytes apart: set when grey is not 0, else cleared. A rectangle outside does nothing.
void FillMonoRect(const geometry::BoundsL& rect, uint32_t grey, size_t stride, int32_t height,
                  uint8_t* bits);
// The BITMAPINFO of the image for a number of rows (the image's height by default): the
// 40-byte header with the image's fields and its colour table as quads; empty when memory
// runs out.
std::vector<uint8_t> MakeDibInfo(const DibImage& dib, int32_t rows);
std::vector<uint8_t> MakeDibInfo(const DibImage& dib);
// The rows of a band of DIB output: 32768 / rowBytes, at least 1.
int32_t RowsPerDibBand(int64_t rowBytes);
// The image on a GDI device: at its own size from a source point with SetDIBitsToDevice in
// bands of RowsPerDibBand rows from the bottom row up, or the source rectangle stretched with
// one StretchDIBits. Nonzero on success; 0 for an image without its rows or a failed call.
int16_t DrawDibImage(const graphics::ImageOutput& out, const geometry::BoundsL& dest,
                     geometry::PointL source, DWORD rop, const DibImage& dib);
int16_t StretchDibImage(const graphics::ImageOutput& out, const geometry::BoundsL& dest,
                        const geometry::BoundsL& source, DWORD rop, const DibImage& dib);
// The brush of an image fill of the image: solid in entry 0 when entries 0 and 1 are equal,
// else a DIB pattern of the packed image (the brush cache owns the block); false, the brush as
// the caller set it, when the image cannot be packed.
bool ImageFillBrushFromDib(const DibImage& dib, LOGBRUSH& brush, graphics::CDCState& state);
// 2, 16 or 256 for 1, 4 or 8 bits per pixel, else 0.
uint16_t GetColorTableSize(const DibImage& dib);
// The fields; the colour table (of the bit count's size) and the rows copied when given.
// False, the image emptied, when the sizes are not positive or too large, or memory runs
// out.
bool InitDibImage(int32_t width, int32_t height, uint16_t bitCount, const void* bits,
                  const graphics::ColorSpec* colors, uint16_t compression, uint32_t imageSize,
                  int32_t xPelsPerMetre, int32_t yPelsPerMetre, uint16_t colorsUsed,
                  uint16_t colorsImportant, DibImage& dib);
// A packed DIB: a 40-byte header, its colour table of RGB quads and the rows. False, the
// image empty, when the header's sizes, bit count or colour count disagree with the bytes.
bool DibImageFromPackedDib(const uint8_t* packed, size_t size, DibImage& dib);
bool DibImageFromPackedDib(HGLOBAL packed, DibImage& dib);
// A movable global block of the packed form (header, the colour table as quads and, unless
// headerOnly, the rows); 0 when it cannot be made. The table holds the used colours when the
// image counts fewer than its bit count has (PackedColorTableSize entries).
uint16_t PackedColorTableSize(const DibImage& dib);
HGLOBAL PackBitmapAsDib(bool headerOnly, const DibImage& dib);
// An 8 x 8 one-bit image of built-in pattern n with the colour table {colour0, colour1};
// false for n above 31, the image unchanged.
bool MakePatternBitmap(int32_t n, const graphics::ColorSpec& color0,
                       const graphics::ColorSpec& color1, DibImage& dib);

// A new owned bitmap wrapper of the image: monochrome for 1 bit, else compatible with the
// DC (the screen's for the second form); the colours from the last and the first colour
// table entries. Null for sizes of 32768 or more, for an image whose rows (or image size) do
// not cover its lines, or on any failure.
std::unique_ptr<graphics::BitmapRef> BitmapRefFromDib(const DibImage& dib, HDC hdc);
std::unique_ptr<graphics::BitmapRef> BitmapRefFromDibOnScreen(const DibImage& dib);

}  // namespace imaging
