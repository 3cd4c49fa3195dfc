// Snapping onto the ruler grid while "Snap to &Rulers" is on: each ruler axis has a unit and
// a number of grid subdivisions per unit, counted from the page origin. A value exactly
// half-way between two grid lines goes to the lower one. The tools' cursor lookup snaps the
// tracked point (unless it lies on a snap point, a guide or a mark), the arrow keys move the
// pointer by one grid step, placed points and symbols are snapped to the grid.
#pragma once

#include <cstdint>

#include "foundation/units.h"
#include "geometry/bounds.h"
#include "win/wintypes.h"

namespace document {
class CSelection;
class CSymbol;
}  // namespace document

namespace framework {

class CToolView;

// The nearest grid line of the ruler unit's grid from origin with subdivisions lines per unit.
int32_t SnapToRulerLine(int32_t value, int32_t origin, const foundation::UnitDef& unit,
                        int16_t subdivisions);
// The point on the grid of both rulers relative to origin, an axis without subdivisions
// kept; the input itself when snapping is off. 1 when the output differs from the input.
int16_t SnapPointToRulerGrid(const geometry::PointL& in, geometry::PointL& out,
                             geometry::PointL origin);
// The same without testing the switch (the symbol snap of a selection walk).
geometry::PointL SnapToRulerGrid(geometry::PointL point, geometry::PointL origin);
// One arrow-key step along an axis (0 horizontal, 1 vertical): one unit divided by the
// axis's subdivisions, rounded; 0 for an axis without subdivisions.
int32_t RulerNudgeStep(int16_t axis);
// The arrow-key nudge of the tools: for a key-down of an arrow key while snapping is on and
// both axes have subdivisions, the tracked point moves by one step, the pointer is put there
// on the screen and the view's tracker takes it as a mouse move. 1 when the key was handled.
int16_t NudgeTrackedPoint(CToolView* view, uint16_t message, uint16_t virtualKey);

// The step of a selection walk that snaps the walk's symbol to the grid: the symbol is made
// private, and moved so that the top-left corner of its bounds lies on the grid of both rulers
// from origin (on the axes with subdivisions, whether or not snapping is on). 1, so that the
// walk goes on (also when no private copy could be made).
int16_t SnapSymbolToRulerGrid(document::CSelection& walk, const document::CSymbol* symbol,
                              geometry::PointL origin);

}  // namespace framework
