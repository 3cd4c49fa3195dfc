/*
 * Wraps one frame as an image object that can be copied, compared, edited and drawn. The record's
 * size, type and byte fields mirror the frame, so code that replaces the frame sets them with it.
 * Both drawing calls end in DrawFrameScaled, except that stretching on the filter export device
 * sends one DIB. DrawFrameScaled works out the visible part, samples the frame in 16.16 steps and
 * hands the rows one by one to the banded output, with buffers and a colour map that are kept
 * between draws.
 */
#include "imaging/frameimage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "foundation/alloc.h"
#include "foundation/fixedpoint.h"
#include "graphics/engine.h"
#include "graphics/rendercontext.h"
#include "imaging/bandoutput.h"
#include "imaging/colormap.h"
#include "imaging/dibimage.h"
#include "imaging/framedib.h"
#include "imaging/pixelroutines.h"
#include "imaging/rowconvert.h"

namespace imaging {

using geometry::BoundsL;
using geometry::PointL;
using graphics::ColorSpec;

namespace {

// The bytes of one pixel as GetFrameLine hands it out (1-bit rows come unpacked).
int32_t PixelSize(const FrameHeader* f) {
  // 1-bit frames report 0 bytes per pixel, as BitCount also relies on, but each of their unpacked
  // pixels takes one byte.
  return std::max<int32_t>(GetFrameBytesPerPixel(f), 1);
}

// The type of a row as GetFrameLine hands it out: 1-bit rows come as bytes of 0 and 255.
int16_t UnpackedType(const FrameHeader* f) {
  return GetFrameType(f) == FRAMETYPE_MONO ? int16_t(FRAMETYPE_GREY) : GetFrameType(f);
}

}  // namespace

bool CreateFrameImage(int16_t depthType, int32_t width, int32_t height, int32_t resolution,
                      FrameImage& image) {
  image.frame.reset();
  image.depthType = depthType;
  image.width = width;
  image.height = height;
  image.resolution = resolution;
  image.bytesPerRow = 0;
  image.totalBytes = 0;
  FramePtr frame = CreateFrame(depthType, width, height, resolution);
  if (!frame) return false;
  if (depthType == FRAMETYPE_INDEXED) {
    FrameColorTablePtr table = NewDefaultFrameColorTable();
    // On failure the new frame goes with its local pointer; the record keeps the requested size
    // but has no frame and zero byte counts.
    if (!table || !SetFrameColorTable(frame.get(), *table)) return false;
  }
  image.bytesPerRow = GetFrameBytesPerRow(frame.get());
  image.totalBytes = image.bytesPerRow * height;
  image.frame = std::move(frame);
  return true;
}

void FillFrameImageFromFrame(FramePtr frame, FrameImage& image) {
  image.frame = std::move(frame);
  // The pointer is read from the record because the parameter is empty after the move. A null
  // frame sets the fields to 0.
  const FrameHeader* f = image.frame.get();
  image.width = f ? GetFrameWidth(f) : 0;
  image.height = f ? GetFrameHeight(f) : 0;
  image.depthType = f ? GetFrameType(f) : int16_t(0);
  image.bytesPerRow = f ? GetFrameBytesPerRow(f) : 0;
  image.resolution = f ? GetFrameResolution(f) : 0;
  image.totalBytes = image.height * image.bytesPerRow;
}

// Source and target must be different records: a move ends by clearing the source, and a copy
// drops the target's frame before it looks at the source's.
bool CopyFrameImageData(FrameImage& source, bool move, FrameImage& target) {
  target.width = source.width;
  target.height = source.height;
  target.depthType = source.depthType;
  target.bytesPerRow = source.bytesPerRow;
  target.resolution = source.resolution;
  target.totalBytes = source.totalBytes;
  if (move) {
    target.frame = std::move(source.frame);
    source = FrameImage();
    return true;
  }
  target.frame.reset();
  FrameHeader* from = source.frame.get();
  if (!from) return true;
  FramePtr f = CreateFrame(GetFrameType(from), GetFrameWidth(from), GetFrameHeight(from),
                           GetFrameResolution(from));
  bool ok = f != nullptr;
  for (int32_t y = GetFrameHeight(from) - 1; ok && y >= 0; --y) ok = CopyFrameRow(from, f.get(), y);
  if (ok && GetFrameColorTable(from)) ok = SetFrameColorTable(f.get(), *GetFrameColorTable(from));
  if (!ok) {
    target = FrameImage();
    return false;
  }
  // A copy of a damaged frame lacks the same rows.
  if (IsFrameDamaged(from)) f->damaged = 1;
  target.frame = std::move(f);
  return true;
}

std::unique_ptr<graphics::CImageObject> FrameImage::Clone() const {
  std::unique_ptr<FrameImage> copy = foundation::TryNew<FrameImage>();
  // A copy leaves its source as it was.
  if (!copy || !CopyFrameImageData(const_cast<FrameImage&>(*this), false, *copy)) return nullptr;
  return copy;
}

bool FrameImagesEqual(const FrameImage& a, const FrameImage& o) {
  if (a.width != o.width || a.height != o.height || a.depthType != o.depthType ||
      a.bytesPerRow != o.bytesPerRow || a.resolution != o.resolution ||
      a.totalBytes != o.totalBytes) {
    return false;
  }
  // With equal fields, a missing frame on either side counts as equal and no pixels are compared.
  if (!a.frame || !o.frame) return true;
  const FrameColorTable* ta = GetFrameColorTable(a.frame.get());
  const FrameColorTable* tb = GetFrameColorTable(o.frame.get());
  if (a.depthType == FRAMETYPE_INDEXED && ta && tb &&
      (ta->count != tb->count ||
       std::memcmp(ta->entries, tb->entries, size_t(std::min<uint16_t>(ta->count, 256)) * 3) !=
           0)) {
    return false;
  }
  for (int32_t y = 0; y < GetFrameHeight(a.frame.get()); ++y) {
    const uint8_t* ra = LoadFrameLine(a.frame.get(), 0, y, false);
    const uint8_t* rb = LoadFrameLine(o.frame.get(), 0, y, false);
    // Whole rows are compared, so unused bits after the last pixel of a 1-bit row count as well.
    if (std::memcmp(ra, rb, size_t(GetFrameBytesPerRow(a.frame.get()))) != 0) return false;
  }
  return true;
}

bool FrameImage::Equals(const graphics::CImageObject& other) const {
  // The cast is unchecked: the caller must have made sure that the other object is a frame image
  // too.
  return FrameImagesEqual(*this, static_cast<const FrameImage&>(other));
}

ColorSpec GetFrameImagePixel(PointL p, const FrameImage& image) {
  FrameHeader* f = image.frame.get();
  if (!f || p.x < 0 || p.y < 0 || p.x >= GetFrameWidth(f) || p.y >= GetFrameHeight(f))
    return graphics::MakeRgbColor(255, 255, 255);
  const uint8_t* px = GetFrameLine(f, p.x, p.y, false);
  uint8_t rgb[3] = {255, 255, 255};
  // A single pixel goes through the row converter as a row of width 1. The unpacked type is needed
  // because a 1-bit pixel arrives here as a byte of 0 or 255.
  ConvertFrameRow(px, UnpackedType(f), GetFrameColorTable(f), rgb, FRAMETYPE_RGB, nullptr, 1);
  return graphics::MakeRgbColor(rgb[0], rgb[1], rgb[2]);
}

namespace {

void ColorBytes(const ColorSpec& color, uint8_t rgb[3]) {
  const COLORREF c = graphics::ColorToCOLORREF(color);
  rgb[0] = GetRValue(c);
  rgb[1] = GetGValue(c);
  rgb[2] = GetBValue(c);
}

}  // namespace

void SetFrameImagePixel(PointL p, const ColorSpec& color, FrameImage& image) {
  FrameHeader* f = image.frame.get();
  if (!f || p.x < 0 || p.y < 0 || p.x >= GetFrameWidth(f) || p.y >= GetFrameHeight(f)) return;
  uint8_t rgb[3];
  ColorBytes(color, rgb);
  FillFrameRunRgb(f, rgb, GetFrameLine(f, p.x, p.y, true), 1);
}

void FillFrameImageRect(const BoundsL& rect, const ColorSpec& color, FrameImage& image) {
  FrameHeader* f = image.frame.get();
  if (!f) return;
  uint8_t rgb[3];
  ColorBytes(color, rgb);
  // The callers clip; a rectangle past the frame is clamped all the same.
  const int32_t l = std::max(rect.left, 0), r = std::min<int32_t>(rect.right, GetFrameWidth(f) - 1);
  const int32_t t = std::max(rect.top, 0),
                b = std::min<int32_t>(rect.bottom, GetFrameHeight(f) - 1);
  // The run length r - l + 1 must be positive, while an empty range of rows simply skips the loop.
  // In a frame 100 wide, 90 to 120 becomes 90 to 99, a run of 10.
  if (l > r) return;
  for (int32_t y = t; y <= b; ++y) FillFrameRunRgb(f, rgb, GetFrameLine(f, l, y, true), r - l + 1);
}

ColorSpec FrameImage::GetPixel(PointL p) const {
  return GetFrameImagePixel(p, *this);
}

void FrameImage::SetPixel(PointL p, const ColorSpec& color) {
  SetFrameImagePixel(p, color, *this);
}

void FrameImage::FillRect(const BoundsL& rect, const ColorSpec& color) {
  FillFrameImageRect(rect, color, *this);
}

bool ConvertFrameImageType(const FrameImage& source, int16_t depthType, FrameImage& target) {
  // The conversion comes before the target is cleared, because clearing would destroy the source's
  // frame when both are the same record.
  FramePtr converted =
      source.frame ? ConvertFrame(source.frame.get(), depthType, nullptr) : FramePtr();
  target = FrameImage();
  if (!converted) return false;
  FillFrameImageFromFrame(std::move(converted), target);
  return true;
}

uint8_t FrameImage::BitCount() const {
  if (!frame) return 0;
  const int16_t bpp = GetFrameBytesPerPixel(frame.get());
  return bpp ? uint8_t(bpp * 8) : 1;
}

int16_t FrameImage::Draw(const graphics::ImageOutput& out, const BoundsL& dest, PointL source,
                         DWORD rop) const {
  return DrawFrameImage(out, dest, source, rop, *this);
}

int16_t FrameImage::Stretch(const graphics::ImageOutput& out, const BoundsL& dest,
                            const BoundsL& source, DWORD rop) const {
  return StretchFrameImage(out, dest, source, rop, *this);
}

int16_t DrawFrameImage(const graphics::ImageOutput& out, const BoundsL& dest, PointL source, DWORD,
                       const FrameImage& image) {
  // The source takes the destination's size, which makes the scale 1: a destination from 10 to 110
  // with source x 5 reads 5 to 105. The sums are made in 64 bits and then clamped, so they cannot
  // wrap.
  const BoundsL src = {source.x, source.y,
                       geometry::ClampToLong(int64_t(source.x) + dest.right - dest.left),
                       geometry::ClampToLong(int64_t(source.y) + dest.bottom - dest.top)};
  return DrawFrameScaled(image, dest, src, out);
}

int16_t StretchFrameImage(const graphics::ImageOutput& out, const BoundsL& dest,
                          const BoundsL& source, DWORD rop, const FrameImage& image) {
  if (out.context && out.context->DeviceType() == graphics::DEVTYPE_FILTER_EXPORT) {
    // The filter export device takes a DIB of the source rectangle (inclusive).
    auto side = [](int32_t v) { return int16_t(std::clamp<int32_t>(v, -32768, 32767)); };
    // The sides of a RECT hold 16 bits. A plain cast would wrap 40000 to -25536 and move the
    // rectangle; the clamped one is left for CreateDibFromFrame to cut to the frame.
    const RECT rect = {side(source.left), side(source.top), side(source.right),
                       side(source.bottom)};
    HGLOBAL packed = image.frame ? FrameToDib(image.frame.get(), &rect) : HGLOBAL(0);
    if (!packed) return 0;
    DibImage dib;
    const bool made = DibImageFromPackedDib(packed, dib);
    // The block is freed on both outcomes. From here on only dib is used, so it must hold its bits
    // itself.
    GlobalFree(packed);
    if (!made || !out.hdc) return 0;
    const std::vector<uint8_t> info = MakeDibInfo(dib);
    if (info.empty()) return 0;
    // In this branch right and bottom count as inside the destination, hence the + 1: 0 to 99 is
    // 100 wide. A nonzero count of lines becomes 1.
    return StretchDIBits(out.hdc, dest.left, dest.top, int(int64_t(dest.right) - dest.left + 1),
                         int(int64_t(dest.bottom) - dest.top + 1), 0, 0, dib.width, dib.height,
                         dib.bits.data(), reinterpret_cast<const BITMAPINFO*>(info.data()),
                         DIB_RGB_COLORS, rop)
               ? 1
               : 0;
  }
  return DrawFrameScaled(image, dest, source, out);
}

namespace {

// The engine's limit of rows a band.
constexpr int32_t kEngineBandRows = 10;

void ReleaseColorMap(void* map) {
  FreeDeviceColorMap(static_cast<DeviceColorMap*>(map));
}

// A memory DC: one into which a bitmap can be selected.
bool TakesBitmaps(HDC hdc) {
  HBITMAP probe = CreateCompatibleBitmap(hdc, 1, 1);
  if (!probe) return false;
  // SelectObject gives null when the DC cannot take a bitmap. The old bitmap goes back first
  // because a bitmap that is still selected cannot be deleted.
  const HGDIOBJ old = SelectObject(hdc, probe);
  if (old) SelectObject(hdc, old);
  DeleteObject(probe);
  return old != 0;
}

}  // namespace

DeviceColorMap* OpenBitmapOutput(HDC hdc, graphics::FrameOutputBuffers& buffers) {
  // The buffers come first because the colour map is built on buffers.work. A map that is already
  // there is reused; a new one is stored with its release function, so that it can be freed
  // through the untyped pointer.
  if (!graphics::EnsureFrameOutputBuffers(hdc, buffers)) return nullptr;
  if (!buffers.colorMap) {
    const graphics::EngineSettings& settings = graphics::Engine().settings;
    DeviceColorMap* map = CreateDeviceColorMap(
        hdc, DeviceColorMapMode(hdc, settings.useGDIForBLTPrinting != 0), buffers.work.data(),
        ColorMapSelectsPalette(hdc, graphics::Engine().enginePalette != 0));
    if (!map) return nullptr;
    buffers.colorMap = map;
    buffers.releaseColorMap = ReleaseColorMap;
  }
  return static_cast<DeviceColorMap*>(buffers.colorMap);
}

int16_t DrawFrameScaled(const FrameImage& image, const BoundsL& dest, const BoundsL& source,
                        const graphics::ImageOutput& out) {
  FrameHeader* frame = image.frame.get();
  if (!frame || !out.hdc) return 0;
  // The destination cut to the device clip (inclusive) before banding, the source edges moved
  // in proportion, so that no band row is wider than the device shows.
  const BoundsL clip = out.context ? out.context->GetClipRectDevice() : geometry::kDeviceRange;
  // The clip's right and bottom are inclusive and the destination's are not. Adding 1 in 64 bits
  // brings them into line without overflow at the largest value.
  const int64_t cl = clip.left, ct = clip.top, cr = int64_t(clip.right) + 1,
                cb = int64_t(clip.bottom) + 1;
  // Having nothing to show counts as success. Leaving on an empty destination also keeps dw and dh
  // above zero for the divisions.
  if (dest.right <= cl || dest.left >= cr || dest.bottom <= ct || dest.top >= cb ||
      dest.right <= dest.left || dest.bottom <= dest.top) {
    return 1;
  }
  const double dw = double(dest.right) - dest.left, dh = double(dest.bottom) - dest.top;
  const double sw = double(source.right) - source.left, sh = double(source.bottom) - source.top;
  const int64_t l = std::max<int64_t>(dest.left, cl), t = std::max<int64_t>(dest.top, ct);
  const int64_t r = std::min<int64_t>(dest.right, cr), b = std::min<int64_t>(dest.bottom, cb);
  // Each source edge moves in by the share cut from its own side: with destination 0 to 200,
  // source 0 to 100 and a clip leaving 50 to 150, sl is 25 and sr is 75.
  const double sl = source.left + (double(l) - dest.left) / dw * sw;
  const double sr = source.right - (double(dest.right) - double(r)) / dw * sw;
  const double st = source.top + (double(t) - dest.top) / dh * sh;
  const double sb = source.bottom - (double(dest.bottom) - double(b)) / dh * sh;
  const int32_t frameWidth = GetFrameWidth(frame), frameHeight = GetFrameHeight(frame);
  // The edges are rounded outwards so that partly covered source pixels still take part: 25.5 to
  // 74.5 becomes 25 to 75. They are then held inside the frame.
  const int32_t srcLeft = std::clamp<int32_t>(int32_t(std::floor(sl)), 0, frameWidth);
  const int32_t srcTop = std::clamp<int32_t>(int32_t(std::floor(st)), 0, frameHeight);
  const int32_t srcRight = std::clamp<int32_t>(int32_t(std::ceil(sr)), 0, frameWidth);
  const int32_t srcBottom = std::clamp<int32_t>(int32_t(std::ceil(sb)), 0, frameHeight);
  const int32_t width = int32_t(r - l), height = int32_t(b - t);
  if (srcRight <= srcLeft || srcBottom <= srcTop || width <= 0 || height <= 0) return 1;

  graphics::FrameOutputBuffers& buffers =
      out.buffers ? *out.buffers : graphics::SharedFrameOutputBuffers();
  DeviceColorMap* map = OpenBitmapOutput(out.hdc, buffers);
  if (!map) return 0;
  // Indexed rows go out as red, green and blue through the frame's colour table; the others in
  // their own bytes (one-bit rows come unpacked as grey).
  const bool indexed = GetFrameType(frame) == FRAMETYPE_INDEXED;
  const int32_t size = PixelSize(frame);
  // size is what a pixel takes in buffers.row, bytesPerPixel what it takes in the rows handed to
  // the bands. For indexed frames these are 1 and 3, which is why they need the second buffer.
  const int16_t bytesPerPixel = indexed ? int16_t(3) : int16_t(size);
  // Rows wider than a band buffer holds twice go out in pieces side by side.
  int32_t piece = width;
  while (piece > 1 && BandRowsFor(BandRowBytes(*map, piece), kEngineBandRows) < 1) piece /= 2;
  if (!foundation::TryResize(buffers.row,
                             std::max<size_t>(buffers.row.size(), size_t(piece) * size_t(size))))
    return 0;
  std::vector<uint8_t> rgb;
  if (indexed && !foundation::TryResize(rgb, size_t(piece) * 3)) return 0;
  // The 16.16 steps rounded up, so that a destination pixel whose centre maps exactly onto a
  // source pixel's edge takes the pixel after the edge, as exact arithmetic would.
  auto stepOf = [](int32_t source, int32_t dest) {
    // The cap matters when 65536 or more source pixels shrink into one, where the step would no
    // longer fit 32 bits.
    return uint32_t(std::min<uint64_t>(
        ((uint64_t(source) << 16) + uint64_t(dest) - 1) / uint64_t(dest), UINT32_MAX));
  };
  const uint32_t xStep = stepOf(srcRight - srcLeft, width);
  // Two source rows over three destination rows give a step of 43691. The middle row then lies at
  // 21845 + 43691 = 65536, which is source row 1; a step rounded down would reach 65535 and pick
  // row 0.
  const uint32_t yStep = stepOf(srcBottom - srcTop, height);
  // A memory DC on a display, or another device with UseAlternateBlt, sends bitmaps.
  const bool display = GetDeviceCaps(out.hdc, TECHNOLOGY) == DT_RASDISPLAY;
  const bool bitmaps =
      display ? TakesBitmaps(out.hdc) : graphics::Engine().settings.useAlternateBlt != 0;
  // The output method is state that outlives this call, so it is put back at the end. Failures
  // from here on leave the loops by break, as a return would skip that.
  const int16_t oldMethod =
      bitmaps ? SetBandOutputMethod(BANDOUTPUT_BITMAP) : GetBandOutputMethod();
  graphics::CRenderContext* ctx = out.context;
  int16_t result = 1;
  for (int32_t first = 0; first < width && result; first += piece) {
    const int32_t end = std::min(width, first + piece);
    FrameBandState state;
    const BoundsL bandDest = {int32_t(l + first), int32_t(t), int32_t(l + end), int32_t(b)};
    if (!RenderFrameBands(&state, out.hdc, map, bandDest, bytesPerPixel, kEngineBandRows)) {
      result = 0;
      break;
    }
    // Starting half a step in samples each row at its centre: two source rows over four fall at
    // 0.25, 0.75, 1.25 and 1.75, giving rows 0, 0, 1 and 1.
    uint64_t acc = yStep / 2;
    // -1 matches no source row, so each piece fetches its first row anew; the buffer still holds
    // the columns of the piece before.
    int32_t fetched = -1;
    const uint8_t* row = indexed ? rgb.data() : buffers.row.data();
    for (int32_t y = 0; y < height; ++y, acc += yStep) {
      // The rounded-up steps can add up to slightly more than the source height, so the last row
      // is the limit.
      const int32_t sy = std::min<int32_t>(srcTop + int32_t(acc >> 16), srcBottom - 1);
      if (sy != fetched) {
        const uint8_t* line = GetFrameLine(frame, 0, sy, false);
        // first and end count from the left of the whole output, not of the piece, so each piece
        // asks for the columns that follow those of the one before.
        CallFramePixelRoutine(frame, line, srcLeft, buffers.row.data(), first, end, xStep);
        if (indexed) {
          ConvertFrameRow(buffers.row.data(), FRAMETYPE_INDEXED, GetFrameColorTable(frame),
                          rgb.data(), FRAMETYPE_RGB, nullptr, end - first);
        }
        fetched = sy;
      }
      (void)NextFrameBand(&state, row);
      // The callback is asked after rows 20, 40 and so on of each piece. After a stop, the closing
      // NextFrameBand call with a null row is still made, and the zero result ends the loop over
      // the pieces.
      if ((y + 1) % 20 == 0 && ctx && ctx->GetAbortCallback() && !ctx->GetAbortCallback()(ctx)) {
        result = 0;
        break;
      }
    }
    (void)NextFrameBand(&state, nullptr);
  }
  SetBandOutputMethod(oldMethod);
  return result;
}

}  // namespace imaging
