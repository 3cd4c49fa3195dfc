/*
 * Carries the drawing half of a span engine: lines, blits and rectangles that the engine has cut
 * into visible pieces are sent to the output device with one shared draw state, or, while a gather
 * list is set, collected as rectangles. The fill, the line fill, the copy source and the stretch
 * rectangles must be set before the pieces that use them arrive, since each piece reads them at
 * that moment. A separate stack keeps clip nodes for later restoring.
 */
#include "graphics/softwareclipper.h"

#include <algorithm>

#include "foundation/alloc.h"
#include "geometry/path.h"
#include "graphics/interiorfill.h"
#include "graphics/outputdevice.h"

namespace graphics {

using geometry::BoundsL;
using geometry::PointL;

// Gives null both when the allocation fails and when Init refuses the device's capabilities, so a
// caller never receives a half-built clipper.
std::unique_ptr<CSoftwareClipper> CSoftwareClipper::Create(COutputDevice& device) {
  std::unique_ptr<CSoftwareClipper> clipper;
  if (!foundation::TryAllocate([&] { clipper.reset(new CSoftwareClipper(device)); })) {
    return nullptr;
  }
  if (!clipper->Init(device.m_caps)) return nullptr;
  // Rows nobody sees are not scanned; a metafile records whatever it is given.
  if (!HasDevCap(device.m_caps, DEVCAPS_METAFILE)) {
    const BoundsL clip = device.GetClipBounds();
    // An empty clip sets no limits here, so the scan range stays as Init left it.
    if (!geometry::IsRectEmptyL(clip)) {
      clipper->SetScanLimits({clip.left, clip.top, std::min(clip.right, geometry::kMaxCoord - 1),
                              std::min(clip.bottom, geometry::kMaxCoord - 1)});
    }
  }
  return clipper;
}

CSoftwareClipper::~CSoftwareClipper() {
  Free();
}

int16_t CSoftwareClipper::DrawPolyline(const PointL* points, uint16_t count, int16_t closed) {
  // A gather list can hold only rectangles. A line therefore marks the gathering as failed yet
  // returns 1, so the flag, not the result, tells whether the list is complete.
  if (m_gather) {
    m_gatherFailed = true;
    return 1;
  }
  return m_device.DrawPolyline(points, count, closed, m_state);
}

int16_t CSoftwareClipper::Blit(int32_t x, int32_t y, int32_t width, int32_t height, int32_t srcX,
                               int32_t srcY, uint32_t rop) {
  if (m_gather) {
    m_gatherFailed = true;
    return 1;
  }
  // The sums are taken in 64 bits and then clamped, because x + width can pass the 32-bit range.
  const BoundsL destination = {x, y, geometry::ClampToLong(int64_t(x) + width),
                               geometry::ClampToLong(int64_t(y) + height)};
  if (m_copyFromDevice && m_sourceDevice) {
    return m_device.BitBlt(destination, m_sourceDevice, PointL{srcX, srcY}, rop);
  }
  if (!m_copyFromDevice && m_sourceImage) {
    return m_device.DrawImage(destination, *m_sourceImage, PointL{srcX, srcY}, rop, m_state);
  }
  // With a null source of either kind the piece becomes a pattern blit in the current fill.
  return PatBltPiece(x, y, width, height, rop);
}

int16_t CSoftwareClipper::PatBltPiece(int32_t x, int32_t y, int32_t width, int32_t height,
                                      uint32_t rop) {
  // The device's pattern blit includes its right and bottom edges.
  if (width <= 0 || height <= 0) return 1;
  // A piece at x 10 of width 5 covers pixels 10 to 14, hence the 1 taken off.
  const BoundsL rect = {x, y, geometry::ClampToLong(int64_t(x) + width - 1),
                        geometry::ClampToLong(int64_t(y) + height - 1)};
  return m_device.PatBlt(rect, rop, m_state);
}

int16_t CSoftwareClipper::StretchBlit(int32_t x, int32_t y, int32_t width, int32_t height, int32_t,
                                      int32_t, uint32_t rop) {
  if (m_gather) {
    m_gatherFailed = true;
    return 1;
  }
  // The piece's share of the whole source, each product truncated towards zero.
  const BoundsL& d = m_stretchDestination;
  // The source offsets passed in are ignored; the position comes from the rectangles of
  // SetStretchRects. With destination 0 to 100 and source 0 to 50 the scale is 0.5, so a piece at
  // x 20 of width 10 reads source 10 to 15. An empty destination gives scale 0 instead of a
  // division by zero.
  const BoundsL& s = m_stretchSource;
  const double dw = double(d.right) - d.left, dh = double(d.bottom) - d.top;
  const double sx = dw != 0 ? (double(s.right) - s.left) / dw : 0;
  const double sy = dh != 0 ? (double(s.bottom) - s.top) / dh : 0;
  const int32_t left = geometry::TruncToLong(sx * (double(x) - d.left) + s.left);
  const int32_t top = geometry::TruncToLong(sy * (double(y) - d.top) + s.top);
  const BoundsL source = {left, top, geometry::TruncToLong(sx * width + left),
                          geometry::TruncToLong(sy * height + top)};
  const BoundsL destination = {x, y, geometry::ClampToLong(int64_t(x) + width),
                               geometry::ClampToLong(int64_t(y) + height)};
  if (m_copyFromDevice && m_sourceDevice) {
    return m_device.StretchBlt(destination, m_sourceDevice, source, rop);
  }
  if (!m_copyFromDevice && m_sourceImage) {
    return m_device.StretchImage(destination, *m_sourceImage, source, rop, m_state);
  }
  return PatBltPiece(x, y, width, height, rop);
}

int16_t CSoftwareClipper::FillRect(const BoundsL& rect) {
  if (m_gather) {
    // Empty rectangles are dropped without counting as a failure; only running out of memory sets
    // the flag.
    if (rect.right > rect.left && rect.bottom > rect.top && !foundation::TryAppend(*m_gather, rect))
      m_gatherFailed = true;
    return 1;
  }
  // A solid fill copied onto the device is exactly the device's own rectangle fill (which
  // includes its far edges); everything else goes through a rectangle path.
  const CInteriorFill* fill = m_state.fill;
  if (fill && fill->Kind() == FILLKIND_SOLID && m_state.rop2 == R2_COPYPEN) {
    if (rect.right <= rect.left || rect.bottom <= rect.top) return 1;
    return m_device.FillRect({rect.left, rect.top, rect.right - 1, rect.bottom - 1}, m_state);
  }
  geometry::Path path;
  geometry::PathPiece* piece = geometry::AddPathPiece(path);
  if (!piece) return 0;
  geometry::InitPathPieceFromRect(geometry::PIECE_RECT, rect, *piece);
  return m_device.FillPath(path, m_state);
}

int16_t CSoftwareClipper::FillRects(const BoundsL* rects, uint16_t count) {
  const CInteriorFill* fill = m_state.fill;
  // Gathering, a missing or non-solid fill, or another raster operation needs the base class's
  // handling.
  if (m_gather || !fill || fill->Kind() != FILLKIND_SOLID || m_state.rop2 != R2_COPYPEN) {
    return SpanEngine::FillRects(rects, count);
  }
  // Solid copies go to the device's rectangle fill together.
  BoundsL inclusive[kSpanRecordBufferSize];
  int16_t result = 1;
  for (uint16_t done = 0; done < count;) {
    uint16_t n = 0;
    // Empty rectangles take no place in the batch, so a batch may span more inputs than it holds,
    // or end up with none.
    for (; done < count && n < kSpanRecordBufferSize; ++done) {
      const BoundsL& rect = rects[done];
      if (rect.right <= rect.left || rect.bottom <= rect.top) continue;
      inclusive[n++] = {rect.left, rect.top, rect.right - 1, rect.bottom - 1};
    }
    // A failed batch doesn't stop the later ones; it only turns the final result to 0.
    if (n && !m_device.FillRects(inclusive, n, m_state)) result = 0;
  }
  return result;
}

// The pointer is kept, not a copy, so the fill must outlive the drawing that uses it. A null fill
// leaves the previous fill rule in place.
void CSoftwareClipper::SetInteriorFill(const CInteriorFill* fill) {
  m_state.fill = fill;
  if (fill) m_state.fillRule = static_cast<int16_t>(fill->FillRule());
}

void CSoftwareClipper::SetLineFill(const CLineFill* fill) {
  m_state.line = fill;
}

bool CSoftwareClipper::PushSavedClip(int16_t node) {
  return foundation::TryAppend(m_saved, node);
}

int16_t CSoftwareClipper::PopSavedClip() {
  // -1 means nothing was saved.
  if (m_saved.empty()) return -1;
  const int16_t node = m_saved.back();
  m_saved.pop_back();
  if (m_saved.empty()) m_saved.shrink_to_fit();
  return node;
}

// Each overload clears the other's source, so at most one is in force.
void CSoftwareClipper::SetCopySource(COutputDevice* device) {
  m_copyFromDevice = true;
  m_sourceDevice = device;
  m_sourceImage = nullptr;
}

void CSoftwareClipper::SetCopySource(const ImageRef* image) {
  m_copyFromDevice = false;
  m_sourceDevice = nullptr;
  m_sourceImage = image;
}

void CSoftwareClipper::SetStretchRects(const BoundsL& destination, const BoundsL& source) {
  m_stretchDestination = destination;
  m_stretchSource = source;
}

}  // namespace graphics
