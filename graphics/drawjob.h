// One fill-and-line drawing of a path through a render context: the attributes it uses (the
// line fill possibly a private replacement adapted to the device), which of them the device
// draws itself, and the steps that draw the fill and the line either through the device or
// through the attribute objects' own painting.
#pragma once

#include <cstdint>
#include <memory>

#include "geometry/matrix.h"
#include "geometry/path.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"

namespace graphics {

class CRenderContext;

class CDrawJob {
 public:
  // path may be null: the job then only prepares the attributes.
  CDrawJob(CRenderContext& ctx, geometry::Path* path) : m_ctx(ctx), m_path(path) {}
  CDrawJob(const CDrawJob&) = delete;
  CDrawJob& operator=(const CDrawJob&) = delete;

  // Asks the device what it draws itself, adapts a wide pen to the device and maps the path
  // to device space in place; 0 when the mapping failed.
  int16_t Prepare();
  int16_t FillStep();
  int16_t LineStep();
  // The path through the device's FillPath with these attributes (nothing while output is
  // off or without device).
  int16_t DeviceDraw(const CInteriorFill* fill, const CLineFill* line);

  const CLineFill* Line() const { return m_line; }
  const geometry::AffineMatrix* PenMatrix() const { return m_penMatrix; }
  uint16_t Mask() const { return m_mask; }
  // The device-space path the steps draw (a prepared job without one, for an outline).
  void SetPath(geometry::Path* path) { m_path = path; }

 private:
  void AdaptWidePen(bool cloneAllowed);

  CRenderContext& m_ctx;
  geometry::Path* m_path;
  const CInteriorFill* m_fill = nullptr;
  const CLineFill* m_line = nullptr;
  std::unique_ptr<CLineFill> m_ownedLine;
  const geometry::AffineMatrix* m_penMatrix = nullptr;
  uint16_t m_mask = 0;
};

}  // namespace graphics
