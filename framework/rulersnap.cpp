/*
 * Rounds points and symbol corners to the grid that the two ruler settings describe, and turns
 * arrow keys into moves of one grid step. Each call reads the shared settings afresh, so a changed
 * unit or subdivision counts from the next call on. Snapping handles each axis by itself; the
 * nudge adds a step to the tracked point in the shared drag state without rounding it to a grid
 * line, then hands it to the view's tracker as a mouse move.
 */
#include "framework/rulersnap.h"

#include "document/selection.h"
#include "document/symbol.h"
#include "foundation/unitformat.h"
#include "framework/mousetracker.h"
#include "framework/rulergrid.h"
#include "framework/tool.h"
#include "geometry/gridsnap.h"
#include "win/user.h"

namespace framework {
namespace {

// One ruler unit in internal units.
int32_t UnitLength(const foundation::UnitDef& unit) {
  return foundation::ClampMeasurement(1.0, unit);
}

}  // namespace

int32_t SnapToRulerLine(int32_t value, int32_t origin, const foundation::UnitDef& unit,
                        int16_t subdivisions) {
  return geometry::SnapValueToGrid(value, origin, UnitLength(unit), subdivisions,
                                   geometry::GridHalfway::kDown);
}

geometry::PointL SnapToRulerGrid(geometry::PointL point, geometry::PointL origin) {
  const RulerGridSettings& grid = GetRulerGridSettings();
  if (grid.horizontalSubdivisions > 0)
    point.x = SnapToRulerLine(point.x, origin.x, grid.horizontalUnit, grid.horizontalSubdivisions);
  if (grid.verticalSubdivisions > 0)
    point.y = SnapToRulerLine(point.y, origin.y, grid.verticalUnit, grid.verticalSubdivisions);
  return point;
}

int16_t SnapPointToRulerGrid(const geometry::PointL& in, geometry::PointL& out,
                             geometry::PointL origin) {
  // in and out must be different objects: out is written before the comparison, so one object for
  // both would give 0 even when the point moved.
  out = GetRulerGridSettings().snapToRulers ? SnapToRulerGrid(in, origin) : in;
  return (out.x != in.x || out.y != in.y) ? 1 : 0;
}

int32_t RulerNudgeStep(int16_t axis) {
  const RulerGridSettings& grid = GetRulerGridSettings();
  const int16_t n = axis == 0 ? grid.horizontalSubdivisions : grid.verticalSubdivisions;
  if (n <= 0) return 0;
  const int64_t length = UnitLength(axis == 0 ? grid.horizontalUnit : grid.verticalUnit);
  // Half the divisor is added first to round to nearest: a length of 1000 with 16 subdivisions
  // gives (1000 + 8) / 16 = 63. The 64-bit length keeps the sum from overflowing.
  return int32_t((length + n / 2) / n);
}

int16_t NudgeTrackedPoint(CToolView* view, uint16_t message, uint16_t virtualKey) {
  const RulerGridSettings& grid = GetRulerGridSettings();
  if (message != WM_KEYDOWN || !grid.snapToRulers || grid.horizontalSubdivisions <= 0 ||
      grid.verticalSubdivisions <= 0)
    return 0;
  int64_t dx = 0, dy = 0;
  switch (virtualKey) {
    case VK_LEFT:
      dx = -RulerNudgeStep(0);
      break;
    case VK_RIGHT:
      dx = RulerNudgeStep(0);
      break;
    case VK_UP:
      dy = -RulerNudgeStep(1);
      break;
    case VK_DOWN:
      dy = RulerNudgeStep(1);
      break;
    default:
      return 0;
  }
  DragState& drag = GetDragState();
  const geometry::PointL moved = {geometry::ClampToLong(drag.tracked.x + dx),
                                  geometry::ClampToLong(drag.tracked.y + dy)};
  // Stored before the view is looked at, so the point has moved, and the key counts as handled,
  // even without a view or window.
  drag.tracked = moved;
  if (!view) return 1;
  // As a mouse move: the pointer goes to the point on the screen, and the tracker takes the
  // move with the modifiers held now.
  geometry::PointL device = moved;
  view->Tracker().Mapping().Transform().ObjectToDevicePoints(&device, 1);
  // The casts below narrow to 16 bits, so a point outside the device range leaves the pointer
  // where it is.
  if (!geometry::IsInDeviceRange(device)) return 1;
  POINT screen = {int16_t(device.x), int16_t(device.y)};
  if (HWND window = view->Window()) {
    // Converts screen in place; the tracker below still gets the client coordinates from device.
    ClientToScreen(window, &screen);
    SetCursorPos(screen.x, screen.y);
    const uint16_t flags = uint16_t((GetKeyState(VK_SHIFT) < 0 ? TRACK_SHIFT : 0) |
                                    (GetKeyState(VK_CONTROL) < 0 ? TRACK_CONTROL : 0));
    view->Tracker().TrackMouseMove(window, flags, int16_t(device.x), int16_t(device.y));
  }
  return 1;
}

int16_t SnapSymbolToRulerGrid(document::CSelection& walk, const document::CSymbol*,
                              geometry::PointL origin) {
  document::CSymbol* symbol = document::ReplaceCurrentSymbol(walk);
  if (!symbol) return 1;
  const geometry::BoundsL& bounds = symbol->GetBounds();
  // Copied by value, because bounds refers into the symbol that OffsetL moves. A corner already on
  // the grid causes no move and no modified mark.
  const geometry::PointL corner = {bounds.left, bounds.top};
  const geometry::PointL snapped = SnapToRulerGrid(corner, origin);
  if (snapped.x != corner.x || snapped.y != corner.y) {
    symbol->OffsetL({geometry::ClampToLong(int64_t(snapped.x) - corner.x),
                     geometry::ClampToLong(int64_t(snapped.y) - corner.y)});
    symbol->MarkModified();
  }
  return 1;
}

}  // namespace framework
