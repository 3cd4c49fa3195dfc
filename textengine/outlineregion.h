// Band regions from outlines, and the insets that keep text away from outlines: the outline
// is scan-converted on the band grid, one span list per band row; insets grow or shrink a
// region in steps that stay on the grid.
#pragma once

#include <cstddef>
#include <cstdint>

#include "textengine/bandregion.h"
#include "textengine/curveexpand.h"

namespace textengine {

// The region (emptied first) takes the bands of the outline in the first size records of
// points (curves flattened, an edge from every point but the end record and kind 2 points).
// 0; -7 for a null region, an array without end record or an outline whose size leaves the
// 32-bit range; -3 when memory runs out or the outline spans more than 65535 band rows; -6 for
// a row with an odd number of crossings (an open or malformed outline: the rows before stay).
int16_t BuildRegionFromPath(BandRegion* region, const PathPoint* points, size_t size);

// Shrinks the region by dx and dy (grows it for negative values) and moves its bounds. A
// uniform inset (dx equal to dy and the flag set) goes in steps of two band heights so that
// corners are cut off gradually; dx and dy of opposite signs go one direction after the
// other. 0 or the first error of the steps.
int16_t InsetBandRegion(BandRegion* region, int32_t dx, int32_t dy, bool uniform);
// Horizontally by dx, then vertically by dy rounded to the grid; 0, -7 or the first error.
int16_t InsetRegionSeparately(BandRegion* region, int32_t dx, int32_t dy);
// One step: the region moved horizontally and a copy moved vertically, then intersected
// (when either amount shrinks) or united; 0, -7, -3.
int16_t InsetRegionStep(BandRegion* region, int64_t dx, int64_t dy);

// a > 0: every band loses a on both sides (bands of width 2a or less go); 0, -7, -3.
int16_t ShrinkRegionHorizontally(BandRegion* region, int64_t a);
// a < 0: every band gains |a| on both sides, and spans of a row whose gap closes join.
int16_t GrowRegionHorizontally(BandRegion* region, int64_t a);
// a > 0 (on the grid): what lies less than a from the region's top or bottom edge goes.
int16_t ShrinkRegionVertically(BandRegion* region, int64_t a);
// a < 0 (on the grid): every span reaches |a| further up and down; -3 when the result would
// need more than 65535 rows.
int16_t GrowRegionVertically(BandRegion* region, int64_t a);

// Inserts the span (band coordinates) merged with the spans of its row that it overlaps or
// touches; 0, -7, -3.
int16_t AddSpanMerged(BandRegion* region, int64_t left, int64_t right, int64_t y);
// 1 when band index is not wholly covered by the spans of the row above (direction -1) or
// below (+1).
int16_t IsSpanExposed(const BandRegion* region, uint32_t index, int direction);

}  // namespace textengine
