// Frame images, the image objects of kind 3: a record over one frame of the frame store,
// and their output on GDI devices, scaled into a device rectangle row by row.
#pragma once

#include <cstdint>
#include <memory>

#include "graphics/imageref.h"
#include "imaging/framestore.h"

namespace imaging {

struct DeviceColorMap;

class FrameImage : public graphics::CImageObject {
 public:
  FrameImage() = default;

  uint16_t Kind() const override { return graphics::IMAGEKIND_FRAME; }
  // A new frame of the same type and size with every row copied; null without memory or
  // when a row cannot be copied.
  [[nodiscard]] std::unique_ptr<graphics::CImageObject> Clone() const override;
  bool Equals(const graphics::CImageObject& other) const override;
  graphics::ColorSpec GetPixel(geometry::PointL point) const override;
  void SetPixel(geometry::PointL point, const graphics::ColorSpec& color) override;
  void FillRect(const geometry::BoundsL& rect, const graphics::ColorSpec& color) override;
  // Frames are not inverted.
  void InvertRect(const geometry::BoundsL&) override {}
  uint8_t BitCount() const override;
  int32_t Resolution() const override { return resolution; }
  int16_t Draw(const graphics::ImageOutput& out, const geometry::BoundsL& dest,
               geometry::PointL source, DWORD rop) const override;
  int16_t Stretch(const graphics::ImageOutput& out, const geometry::BoundsL& dest,
                  const geometry::BoundsL& source, DWORD rop) const override;

  int16_t depthType = 0;
  int32_t bytesPerRow = 0;
  int32_t resolution = 0;
  int32_t totalBytes = 0;  // height x bytes per row; 0 without a frame
  FramePtr frame;
};

// Creates the frame; false (no frame, total 0) when it cannot be made. Indexed frames get
// the default colour table.
bool CreateFrameImage(int16_t depthType, int32_t width, int32_t height, int32_t resolution,
                      FrameImage& image);
// The record takes the frame and its fields.
void FillFrameImageFromFrame(FramePtr frame, FrameImage& image);

// The six fields copied; with move the target takes the frame and the source is emptied,
// else a new frame of the same type and size gets every row and the colour table. False, the
// target empty, when the new frame cannot be made.
bool CopyFrameImageData(FrameImage& source, bool move, FrameImage& target);
// The six fields equal and, when both have frames, the colour tables of indexed frames and
// every row byte for byte.
bool FrameImagesEqual(const FrameImage& a, const FrameImage& b);
// Pixels as RGB, y from the top: white outside the frame or without one, where nothing is
// written. The rectangle is inclusive and clamped to the frame.
graphics::ColorSpec GetFrameImagePixel(geometry::PointL point, const FrameImage& image);
void SetFrameImagePixel(geometry::PointL point, const graphics::ColorSpec& color,
                        FrameImage& image);
void FillFrameImageRect(const geometry::BoundsL& rect, const graphics::ColorSpec& color,
                        FrameImage& image);

// The target describes a new frame of the depth type converted from the source's whole;
// false, the target empty, without a source frame or when the new one cannot be made. The
// target may be the source.
bool ConvertFrameImageType(const FrameImage& source, int16_t depthType, FrameImage& target);

// The frame image on a GDI device: at its own size from a source point (the destination's
// size taken from there), or a source rectangle stretched; on the filter export device the
// rectangle goes out as one DIB.
int16_t DrawFrameImage(const graphics::ImageOutput& out, const geometry::BoundsL& dest,
                       geometry::PointL source, DWORD rop, const FrameImage& image);
int16_t StretchFrameImage(const graphics::ImageOutput& out, const geometry::BoundsL& dest,
                          const geometry::BoundsL& source, DWORD rop, const FrameImage& image);

// The device's bitmap output: its buffers and the colour map of its DC, made on the first
// frame output and kept with the buffers; null when memory runs out.
DeviceColorMap* OpenBitmapOutput(HDC hdc, graphics::FrameOutputBuffers& buffers);
// Draws the source rectangle of the frame scaled into the destination (both with right and
// bottom excluded) through the banded output, at most 10 rows a band: the destination is cut
// to the context's device clip first (the source in proportion), rows too wide for a band go
// out in pieces side by side, each source row is fetched once per change of source row, and
// every 20 rows the context's progress callback may stop the output (0). Indexed frames go out
// as red, green and blue. A memory DC of a display, or another device with UseAlternateBlt,
// gets band bitmaps (method 1). 0 when the buffers or the colour map cannot be made.
int16_t DrawFrameScaled(const FrameImage& image, const geometry::BoundsL& dest,
                        const geometry::BoundsL& source, const graphics::ImageOutput& out);

}  // namespace imaging
