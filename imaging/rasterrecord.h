// Raster records, the image objects of kind 5: an image held as a device-layout bitmap
// (rows top first, aligned to 16 bits, 24-bit pixels red, green, blue) with its own colour
// table. A one-bit record keeps its two colours in the opposite order to a DIB image's, and
// the conversions between the two swap them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/imageref.h"
#include "imaging/dibimage.h"
#include "imaging/frameimage.h"
#include "imaging/vbm.h"

namespace imaging {

// The device bitmap behind a record, in one of the layouts of a VBM: mostly one plane of 1, 4,
// 8 or 24 bits per pixel, but also 2, 16 or 32 bits, 2, 3, 4 or 8 planes of 1 bit and 3
// planes of 8 bits. A row holds its planes one after another, each bytesPerRow / planes bytes.
struct RasterBitmap {
  int32_t width = 0;
  int32_t height = 0;
  uint8_t planes = 1;
  uint8_t bitsPerPixel = 0;
  int32_t bytesPerRow = 0;  // all planes
  std::vector<uint8_t> rows;
  std::vector<COLORREF> colors;  // the layout's 2 to 256 entries, none for colour components
};

enum : uint8_t { RASTERFLAG_TRANSPARENT = 0x80 };

class RasterRecord : public graphics::CImageObject {
 public:
  RasterRecord() = default;

  uint16_t Kind() const override { return graphics::IMAGEKIND_RASTER; }
  [[nodiscard]] std::unique_ptr<graphics::CImageObject> Clone() const override;
  // Two records that both hold a bitmap are unequal.
  bool Equals(const graphics::CImageObject& other) const override;
  graphics::ColorSpec GetPixel(geometry::PointL point) const override;
  void SetPixel(geometry::PointL point, const graphics::ColorSpec& color) override;
  void FillRect(const geometry::BoundsL& rect, const graphics::ColorSpec& color) override;
  // Every pixel replaced by its colour with red, green and blue complemented.
  void InvertRect(const geometry::BoundsL& rect) override;
  // One plane, one bit, the transparent flag set and the pixel of colour 0.
  bool IsTransparentAt(geometry::PointL point) const override;
  uint8_t Planes() const override { return uint8_t(planes & 0x7F); }
  uint8_t BitCount() const override { return bitsPerPixel; }
  // DrawRasterRecord and StretchRasterRecord.
  int16_t Draw(const graphics::ImageOutput& out, const geometry::BoundsL& dest,
               geometry::PointL source, DWORD rop) const override;
  int16_t Stretch(const graphics::ImageOutput& out, const geometry::BoundsL& dest,
                  const geometry::BoundsL& source, DWORD rop) const override;
  HBITMAP MakeMonoBitmap() const override;

  uint8_t planes = 1;  // bit 7: the transparent background flag
  uint8_t bitsPerPixel = 0;
  int32_t bytesPerRow = 0;
  int32_t totalBytes = 0;  // 0 marks an empty record
  COLORREF background = 0x00FFFFFF;
  std::unique_ptr<RasterBitmap> bitmap;
};

// A bitmap of the size and layout (planes without the flag bit), zeroed, with the layout's
// default colour table when it has one other than two colours; false (empty) when it cannot
// be made.
bool InitRasterRecord(int32_t width, int32_t height, uint8_t planes, uint8_t bitsPerPixel,
                      RasterRecord& raster);
// The bytes of one row (each plane padded to 16 bits) of a record of the width and layout
// that InitRasterRecord would make; -1 for a width or layout it refuses.
int32_t RasterBytesPerRowFor(int32_t width, uint8_t planes, uint8_t bitsPerPixel);
// The same for one plane of 1, 4, 8 or 24 bits, the depths a DIB image shares; -1 otherwise.
int32_t RasterBytesPerRowFor(int32_t width, uint8_t bitsPerPixel);
bool RasterRecordFromDibImage(const DibImage& dib, RasterRecord& raster);
// The size, depth, row and colour fields copied; with move the target takes the bitmap and
// the source is emptied, else the bitmap is duplicated. False, the target empty, when memory
// runs out.
bool CopyRasterRecord(RasterRecord& source, bool move, RasterRecord& target);
// Planes (with the flag), depth, bytes per row and total equal, and not both holding a
// bitmap: two records with bitmaps are unequal.
bool RasterRecordsEqual(const RasterRecord& a, const RasterRecord& b);
// Pixels, y from the top: white outside the bitmap or without one, where nothing is written.
// Rectangles are inclusive and clamped; inverting complements red, green and blue.
graphics::ColorSpec GetRasterPixel(geometry::PointL point, const RasterRecord& raster);
// The colour of a pixel of the bitmap, (x, y) within it (not checked).
COLORREF RasterBitmapPixel(const RasterBitmap& bitmap, int32_t x, int32_t y);
void SetRasterPixel(geometry::PointL point, const graphics::ColorSpec& color, RasterRecord& raster);
void FillRasterRect(const geometry::BoundsL& rect, const graphics::ColorSpec& color,
                    RasterRecord& raster);
void InvertRasterRect(const geometry::BoundsL& rect, RasterRecord& raster);
// A record of the frame's pixels: one-bit frames give one bit with white as entry 0 and black
// as entry 1, grey frames 8 bits with a grey ramp, indexed frames 8 bits with the frame's
// table, colour and CMYK frames 24 bits (CMYK rows converted). False, the record empty,
// without a frame, for a frame that lost rows or when the bitmap cannot be made.
bool RasterRecordFromFrameImage(const FrameImage& image, RasterRecord& raster);
// A DIB image of 1, 4, 8 or 24 bits: one plane of 1, 4 or 8 bits keeps its values and table,
// 3 or 4 planes of 1 bit become 4 bits and 8 planes of 1 bit 8 bits with the record's table,
// and every other layout 24 bits of its pixels' colours. Null for a record without a bitmap or
// when memory runs out.
std::unique_ptr<DibImage> RasterRecordToDibImage(const RasterRecord& raster);

// A VBM of the record's pixels (a one-bit record with its foreground as value 0); 0 when
// memory runs out.
DeviceBitmap RasterRecordToVbm(const RasterRecord& raster);
// Whether a one-bit image in these colours goes to the device through a 4-bit copy: a
// monochrome device (one plane, one bit, two colours), DoNotInvertMonoBmps off, and colours
// other than black on white.
bool RecolorsMonoForDevice(HDC hdc, COLORREF textColor, COLORREF background);
// The record on a GDI device through the blit engine, at its own size from a source point or a
// source rectangle stretched (right and bottom excluded). A one-bit record draws in its colour
// 1 on its colour 0 (white for a transparent one, whose background leaves the destination
// showing); a colour record stretched takes its background value as the DC's background. On
// the filter export device the stretched record goes out as a DIB. A source part outside the
// image is cut to it. Nonzero on success.
int16_t DrawRasterRecord(const graphics::ImageOutput& out, const geometry::BoundsL& dest,
                         geometry::PointL source, DWORD rop, const RasterRecord& raster);
int16_t StretchRasterRecord(const graphics::ImageOutput& out, const geometry::BoundsL& dest,
                            const geometry::BoundsL& source, DWORD rop, const RasterRecord& raster);

}  // namespace imaging
