#include "tools/gridsnap.h"

#include "foundation/unitformat.h"
#include "framework/rulergrid.h"
#include "framework/tool.h"
#include "geometry/gridsnap.h"

namespace tools {

void SnapPointToGrid(geometry::PointL& point) {
  const framework::RulerGridSettings& grid = framework::GetRulerGridSettings();
  const framework::GuideHitState& hit = framework::GetGuideHitState();
  if (!grid.snapToRulers || hit.snapPointHit != 0 || hit.guideIndex != -1 || hit.markIndex != -1) {
    return;
  }
  // One unit of the ruler in internal units; a unit whose scale gives no spacing leaves the
  // axis as it is (SnapValueToGrid refuses a spacing of 0).
  if (grid.horizontalSubdivisions > 0) {
    const int32_t spacing = foundation::ClampMeasurement(1.0, grid.horizontalUnit);
    point.x = geometry::SnapValueToGrid(point.x, 0, spacing, grid.horizontalSubdivisions);
  }
  if (grid.verticalSubdivisions > 0) {
    const int32_t spacing = foundation::ClampMeasurement(1.0, grid.verticalUnit);
    point.y = geometry::SnapValueToGrid(point.y, 0, spacing, grid.verticalSubdivisions);
  }
}

}  // namespace tools
