// The software clipper: the span engine bound to a render context's output device. Its
// callbacks draw the visible pieces through the device; it keeps the stack of clips that
// enclosing clip levels had in force, and the copy source of the context's raster copies.
// A context attaches one when its device cannot clip to an outline, or for an
// overlap-removal pass, and destroys it when the last level that holds it ends.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "geometry/bounds.h"
#include "graphics/outputdevice.h"
#include "graphics/spanengine.h"

namespace graphics {

struct ImageRef;

class CSoftwareClipper final : public SpanEngine {
 public:
  // Null when the engine's blocks cannot be made. The device is borrowed: it must outlive
  // the clipper.
  [[nodiscard]] static std::unique_ptr<CSoftwareClipper> Create(COutputDevice& device);
  ~CSoftwareClipper() override;

  int16_t DrawPolyline(const geometry::PointL* points, uint16_t count, int16_t closed) override;
  int16_t Blit(int32_t x, int32_t y, int32_t width, int32_t height, int32_t srcX, int32_t srcY,
               uint32_t rop) override;
  int16_t StretchBlit(int32_t x, int32_t y, int32_t width, int32_t height, int32_t srcX,
                      int32_t srcY, uint32_t rop) override;
  int16_t FillRect(const geometry::BoundsL& rect) override;
  int16_t FillRects(const geometry::BoundsL* rects, uint16_t count) override;
  void SetInteriorFill(const CInteriorFill* fill) override;
  void SetLineFill(const CLineFill* fill) override;

  COutputDevice& Device() const { return m_device; }
  // While a list is given, the visible rectangles of what is filled (as FillRect is handed
  // them: right and bottom edges outside) are gathered into it instead of drawn. Output of
  // any other form cannot be gathered so and marks the gathering failed. Null ends it.
  void GatherVisible(std::vector<geometry::BoundsL>* rects) {
    m_gather = rects;
    m_gatherFailed = false;
  }
  bool GatherFailed() const { return m_gatherFailed; }
  // What the device draws the next request's pieces with (raster operation, context, pen
  // matrix); the fill and the line follow the engine's selections.
  void SetDrawState(const DrawState& state) { m_state = state; }

  // Clip levels and open overlap-removal passes that hold the clipper.
  uint16_t Nesting() const { return m_nesting; }
  void RaiseNesting() { ++m_nesting; }
  // Returns the nesting left.
  uint16_t LowerNesting() { return m_nesting ? --m_nesting : 0; }

  // The current clips of the enclosing levels. A push that cannot grow fails.
  [[nodiscard]] bool PushSavedClip(int16_t node);
  // -1 when the stack is empty.
  int16_t PopSavedClip();
  uint16_t SavedClipCount() const { return static_cast<uint16_t>(m_saved.size()); }

  // The copy source of the next CopyRect: a device, an image, or nothing (a pattern blit);
  // for stretched copies the whole destination and source rectangles.
  void SetCopySource(COutputDevice* device);
  void SetCopySource(const ImageRef* image);
  void SetStretchRects(const geometry::BoundsL& destination, const geometry::BoundsL& source);

 private:
  explicit CSoftwareClipper(COutputDevice& device) : m_device(device) {}
  int16_t PatBltPiece(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t rop);

  COutputDevice& m_device;
  DrawState m_state;
  std::vector<geometry::BoundsL>* m_gather = nullptr;
  bool m_gatherFailed = false;
  uint16_t m_nesting = 0;
  std::vector<int16_t> m_saved;
  bool m_copyFromDevice = false;
  COutputDevice* m_sourceDevice = nullptr;
  const ImageRef* m_sourceImage = nullptr;
  geometry::BoundsL m_stretchDestination = {0, 0, 0, 0};
  geometry::BoundsL m_stretchSource = {0, 0, 0, 0};
};

}  // namespace graphics
