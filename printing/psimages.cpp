// Images of the PostScript device: one-bit images as image masks or one-bit grey images,
// others as eight-bit grey images or, when the device sends colour, as RGB colour images;
// rows top first, as hexadecimal lines or, with [Onxgre] PSBinaryBmp, as binary bytes in a
// data bracket. Every read stays inside the image: the source rectangle is limited to it.
#include <algorithm>
#include <new>
#include <vector>

#include "imaging/dibimage.h"
#include "imaging/imagerefs.h"
#include "imaging/rasterrecord.h"
#include "printing/psdevice.h"

namespace printing {

using graphics::EmitFormat;
using graphics::EmitString;
using graphics::PSWriter;

namespace {

constexpr DWORD kBlackness = 0x000042;
constexpr DWORD kWhiteness = 0xFF0062;
// Larger images are refused: their rows would not fit the device's operands.
constexpr int32_t kMaxImageSide = 32767;

bool IsBlack(const graphics::ColorSpec& c) {
  const graphics::RgbColor rgb = graphics::ColorToRGB(c);
  return rgb.red == 0 && rgb.green == 0 && rgb.blue == 0;
}

bool IsWhite(const graphics::ColorSpec& c) {
  const graphics::RgbColor rgb = graphics::ColorToRGB(c);
  return rgb.red == 255 && rgb.green == 255 && rgb.blue == 255;
}

uint8_t GreyOf(uint8_t r, uint8_t g, uint8_t b) {
  return uint8_t((30 * r + 59 * g + 11 * b) / 100);
}

// The one-bit row y (from the top) of the image from column left, (w - 1) / 8 + 1 bytes,
// shifted to start at bit 7; bytes past the stored row read as 0.
void MonoRow(const imaging::DibImage& dib, int32_t y, int32_t left, int32_t w,
             std::vector<uint8_t>& out) {
  const int64_t stride = dib.Stride();
  const uint8_t* row = dib.bits.data() + (dib.height - 1 - y) * stride;
  const size_t n = size_t((w - 1) / 8 + 1);
  const int32_t first = left / 8, shift = left % 8;
  auto at = [&](int64_t i) -> uint8_t { return i < stride ? row[i] : 0; };
  for (size_t i = 0; i < n; ++i) {
    const int64_t b = first + int64_t(i);
    out[i] = shift == 0 ? at(b) : uint8_t((at(b) << shift) | (at(b + 1) >> (8 - shift)));
  }
  // The bits past the width are left as the image has them; the interpreter reads only w.
}

graphics::RgbColor DibPixelRgb(const imaging::DibImage& dib, const uint8_t* row, int32_t x) {
  switch (dib.bitCount) {
    case 24:
      return {row[3 * x + 2], row[3 * x + 1], row[3 * x]};
    case 8:
    case 4: {
      const uint8_t index =
          dib.bitCount == 8 ? row[x] : uint8_t((x % 2 == 0) ? row[x / 2] >> 4 : row[x / 2] & 15);
      if (index < dib.colors.size()) return graphics::ColorToRGB(dib.colors[index]);
      return {0, 0, 0};
    }
    default:
      return {0, 0, 0};
  }
}

}  // namespace

int16_t CPostScriptDevice::ImageShortcut(const geometry::BoundsL& dest, int32_t width,
                                         int32_t height, DWORD rop) {
  if (rop != kBlackness && rop != kWhiteness) return 0;
  EmitFormat(*Writer(), true, "%ld %ld %ld %ld %d rt ", long(height), long(width), long(dest.left),
             long(dest.top), 1);
  EmitString(*Writer(), "p ", true, false);
  SetPSColor(*this, rop == kBlackness ? graphics::MakeRgbColor(0, 0, 0)
                                      : graphics::MakeRgbColor(255, 255, 255));
  EmitString(*Writer(), "f ", true, false);
  return 1;
}

int16_t CPostScriptDevice::DrawImage(const geometry::BoundsL& dest, const graphics::ImageRef& image,
                                     geometry::PointL sourcePoint, DWORD rop,
                                     const graphics::DrawState& state) {
  (void)state;
  if (!Writer()) return 0;
  SetPSMatrix(*this, nullptr);
  const int32_t w = graphics::GetImageRefWidth(image), h = graphics::GetImageRefHeight(image);
  if (ImageShortcut(dest, w, h, rop)) return 1;
  return EmitImage(dest, image, {sourcePoint.x, sourcePoint.y, w - 1, h - 1}, false);
}

int16_t CPostScriptDevice::StretchImage(const geometry::BoundsL& dest,
                                        const graphics::ImageRef& image,
                                        const geometry::BoundsL& sourceRect, DWORD rop,
                                        const graphics::DrawState& state) {
  (void)state;
  if (!Writer()) return 0;
  SetPSMatrix(*this, nullptr);
  if (ImageShortcut(dest, dest.right - dest.left, dest.bottom - dest.top, rop)) return 1;
  geometry::BoundsL source = sourceRect;
  if (source.right == 0) source.right = graphics::GetImageRefWidth(image);
  if (source.bottom == 0) source.bottom = graphics::GetImageRefHeight(image);
  return EmitImage(dest, image, source, true);
}

int16_t CPostScriptDevice::EmitImage(const geometry::BoundsL& dest, const graphics::ImageRef& image,
                                     geometry::BoundsL source, bool sized) {
  PSWriter& w = *Writer();
  // Every kind but a DIB (device bitmaps of any depth, frames, raster records) is drawn
  // from a DIB copy of its own.
  graphics::ImageRef converted;
  const graphics::ImageRef* ref = &image;
  if (image.kind != graphics::IMAGEKIND_DIB) {
    converted = imaging::CloneImageRef(image);
    ref = &converted;
  }
  if (ref->kind != graphics::IMAGEKIND_DIB || !ref->image) return 0;
  const auto& dib = static_cast<const imaging::DibImage&>(*ref->image);
  if (!dib.HasRows() || dib.width <= 0 || dib.height <= 0 || dib.width > kMaxImageSide ||
      dib.height > kMaxImageSide)
    return 0;
  // The rectangle limited to the image: right and bottom are the last column and row.
  source.left = std::max<int32_t>(source.left, 0);
  source.top = std::max<int32_t>(source.top, 0);
  source.right = std::min<int32_t>(source.right, dib.width - 1);
  source.bottom = std::min<int32_t>(source.bottom, dib.height - 1);
  if (source.right < source.left || source.bottom < source.top) return 1;
  const int32_t W = source.right - source.left + 1, H = source.bottom - source.top + 1;
  const int64_t dw = sized ? int64_t{dest.right} - dest.left + 1 : W;
  const int64_t dh = sized ? int64_t{dest.bottom} - dest.top + 1 : H;
  const long left = dest.left, top = dest.top;
  std::vector<uint8_t> row;

  if (dib.bitCount == 1) {
    if (dib.colors.size() < 2) return 0;
    const int32_t rowBytes = (W - 1) / 8 + 1;
    try {
      row.resize(size_t(rowBytes));
    } catch (const std::bad_alloc&) {
      return 0;
    }
    const graphics::ColorSpec& c0 = dib.colors[0];
    const graphics::ColorSpec& c1 = dib.colors[1];
    // A raster record with a transparent background paints only its pixels of value 1.
    const bool mask = image.kind == graphics::IMAGEKIND_RASTER && image.image &&
                      (static_cast<const imaging::RasterRecord&>(*image.image).planes &
                       imaging::RASTERFLAG_TRANSPARENT);
    if (!mask && IsBlack(c0) && IsWhite(c1)) {
      EmitFormat(w, false, "%ld %ld %ld %d %ld %ld %ld %ld %ld ", long(W), long(H), 1L, 0,
                 long(rowBytes), long(dw), long(dh), left, top);
      EmitString(w, "i", true, false);
      for (int32_t y = source.top; y <= source.bottom; ++y) {
        MonoRow(dib, y, source.left, W, row);
        graphics::EmitHexData(w, row.data(), uint32_t(rowBytes));
      }
      return 1;
    }
    const bool invert = mask;  // the mask paints the pixels of value 1
    if (!mask) {
      EmitFormat(w, true, "%ld %ld %ld %ld %d rt ", long(dh), long(dw), left, top, 1);
      EmitString(w, "p ", true, false);
      SetPSColor(*this, c1);
      EmitString(w, "f ", true, false);
    }
    SetPSColor(*this, mask ? c1 : c0);
    EmitFormat(w, true, "%ld %ld %d %ld %ld %ld %ld %ld im ", long(W), long(H), 0, long(rowBytes),
               long(dw), long(dh), left, top);
    for (int32_t y = source.top; y <= source.bottom; ++y) {
      MonoRow(dib, y, source.left, W, row);
      if (invert)
        for (uint8_t& b : row) b = uint8_t(~b);
      graphics::EmitHexData(w, row.data(), uint32_t(rowBytes));
    }
    return 1;
  }

  if (dib.bitCount != 4 && dib.bitCount != 8 && dib.bitCount != 24) return 0;
  const bool color = m_colorImages != 0;
  const bool binary = m_binaryImages != 0;
  const int32_t components = color ? 3 : 1;
  const int64_t rowBytes = int64_t{components} * W;
  try {
    row.resize(size_t(rowBytes));
  } catch (const std::bad_alloc&) {
    return 0;
  }
  if (color) {
    EmitFormat(w, false, "%ld %ld %ld %d %ld %ld %ld %ld %ld %ld ", long(W), long(H), 8L,
               binary ? 1 : 0, long(components), long(rowBytes), long(dw), long(dh), left, top);
    if (binary) graphics::BeginData(w, int32_t(rowBytes * H + 6));
    EmitString(w, "ic", true, false);
  } else {
    EmitFormat(w, false, "%ld %ld %ld %d %ld %ld %ld %ld %ld ", long(W), long(H), 8L,
               binary ? 1 : 0, long(rowBytes), long(dw), long(dh), left, top);
    if (binary) graphics::BeginData(w, int32_t(rowBytes * H + 5));
    EmitString(w, "i", true, false);
  }
  const int64_t stride = dib.Stride();
  for (int32_t y = source.top; y <= source.bottom; ++y) {
    const uint8_t* src = dib.bits.data() + (dib.height - 1 - y) * stride;
    for (int32_t x = 0; x < W; ++x) {
      const graphics::RgbColor c = DibPixelRgb(dib, src, source.left + x);
      if (color) {
        row[size_t(3 * x)] = c.red;
        row[size_t(3 * x + 1)] = c.green;
        row[size_t(3 * x + 2)] = c.blue;
      } else {
        row[size_t(x)] = GreyOf(c.red, c.green, c.blue);
      }
    }
    if (binary)
      graphics::EmitBinaryData(w, row.data(), uint32_t(rowBytes));
    else
      graphics::EmitHexData(w, row.data(), uint32_t(rowBytes));
  }
  if (binary) graphics::EndData(w);
  return 1;
}

}  // namespace printing
