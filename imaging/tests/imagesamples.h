// The sample images whose stored forms are checked in: one 7 x 3 image of each kind, each
// with a few pixels of its own.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "graphics/bitmapref.h"
#include "graphics/imageref.h"
#include "imaging/imagerefs.h"
#include "imaging/packeddib.h"
#include "imaging/rasterrecord.h"

namespace imaging::test {

// A 4-bit DIB, the indexed frame of it, a one-bit raster record, or a GDI bitmap of the
// screen's depth (any other kind).
inline graphics::ImageRef SampleImageOfKind(uint16_t kind) {
  using graphics::MakeRgbColor;
  DibImage dib;
  graphics::ColorSpec table[16];
  for (int i = 0; i < 16; ++i) table[i] = MakeRgbColor(uint8_t(17 * i), uint8_t(255 - 17 * i), 0);
  EXPECT_TRUE(InitDibImage(7, 3, 4, nullptr, table, 0, 0, 0, 0, 0, 0, dib));
  FillDibRect({0, 0, 6, 2}, table[3], dib);
  SetDibPixel({1, 1}, table[12], dib);
  SetDibPixel({6, 2}, table[15], dib);
  switch (kind) {
    case graphics::IMAGEKIND_DIB:
      return NewDibImageRef(dib, true);
    case graphics::IMAGEKIND_FRAME: {
      FrameImage frame;
      EXPECT_TRUE(ConvertDibImageToFrameImage(dib, frame));
      return NewFrameImageRef(frame, true);
    }
    case graphics::IMAGEKIND_RASTER: {
      RasterRecord raster;
      EXPECT_TRUE(InitRasterRecord(7, 3, 1, 1, raster));
      raster.bitmap->colors = {RGB(255, 255, 255), RGB(0, 0, 0)};
      FillRasterRect({2, 0, 4, 2}, MakeRgbColor(0, 0, 0), raster);
      return NewRasterImageRef(raster, true);
    }
    default: {
      const graphics::ImageRef dibRef = NewDibImageRef(dib, true);
      std::unique_ptr<DibImage> back = ImageRefToDibImage(dibRef);
      std::unique_ptr<graphics::BitmapRef> bitmap =
          back ? BitmapRefFromDibOnScreen(*back) : nullptr;
      return graphics::MakeImageRef(std::move(bitmap));
    }
  }
}

}  // namespace imaging::test
