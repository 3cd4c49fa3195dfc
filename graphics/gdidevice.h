// The output device that draws through GDI on a device context: solid and device-hatch
// interiors become brushes, solid lines of the five device dash styles and invisible lines
// become pens, and paths reach GDI as polygons and polylines in 16-bit coordinates. What
// GDI cannot express is left to the attribute objects, which come back through the pixel
// and rectangle operations.
#pragma once

#include <cstdint>

#include "graphics/dcstate.h"
#include "graphics/outputdevice.h"

namespace graphics {

// Coordinates handed to GDI polygons and polylines stay within these.
inline constexpr int32_t kGdiCoordMin = -8192;
inline constexpr int32_t kGdiCoordMax = 16384;

class CGdiDevice : public COutputDevice {
 public:
  // Binds to the DC's engine state (its capabilities are copied); a DC of 0 leaves the
  // device unbound.
  explicit CGdiDevice(HDC hdc);
  ~CGdiDevice() override;

  COutputDevice* Clone() const override;
  int16_t IsBound() const override { return m_state ? 1 : 0; }
  uint16_t SelectAttributes(const CInteriorFill* fill, const CLineFill* line,
                            int16_t combined) override;
  int16_t FillPath(const geometry::Path& path, const DrawState& state) override;
  int16_t DrawPolyline(const geometry::PointL* points, uint16_t count, int16_t fill,
                       const DrawState& state) override;
  int16_t FillRect(const geometry::BoundsL& rect, const DrawState& state) override;
  ColorSpec GetPixel(geometry::PointL point) override;
  void SetPixel(geometry::PointL point, const ColorSpec& color) override;
  geometry::BoundsL GetClipBounds() override;

  // The region GDI clips the device's output to (not owned); 0 for none.
  void SetClipRegion(HRGN region);
  HRGN ClipRegion() const { return m_clipRegion; }
  BOOL ScrollDC(int16_t dx, int16_t dy, const RECT* scroll, const RECT* clip, HRGN update,
                RECT* updateRect);

  HDC DC() const { return m_hdc; }
  CDCState* State() const { return m_state; }

  // Whether GDI can draw the attribute with one brush or one pen.
  bool CanBrush(const CInteriorFill* fill) const;
  static bool CanPen(const CLineFill* line);

 private:
  // Selects the pen of the line (none without one) and, with withBrush, the brush of the fill,
  // with the state's fill mode and raster operation.
  void RealizeAttributes(const CInteriorFill* fill, const CLineFill* line, bool withBrush,
                         const DrawState& state);

  HDC m_hdc;
  CDCState* m_state;
  HRGN m_clipRegion = 0;
};

}  // namespace graphics
