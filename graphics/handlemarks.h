// The handle sets of a selection box: eight box handles, or the eight rotate-and-skew
// handles, around a rectangle, as the marks of a mark list. A handle's kind carries its glyph
// in the low byte and, in the high byte, the sides of the box that it moves (1 bottom, 2 top,
// 4 right, 8 left), which the selection drags read.
#pragma once

#include <cstdint>

#include "geometry/bounds.h"
#include "graphics/marklist.h"

namespace graphics {

// The set kinds a handle list keeps as its list kind.
enum : uint16_t {
  HANDLES_BOX = 1,
  HANDLES_LINE = 2,
  HANDLES_ROTATE_SKEW = 4,
};

// The kinds of the eight box and rotate-and-skew handles, clockwise from the top left.
extern const uint16_t kBoxHandleKinds[8];
extern const uint16_t kRotateSkewHandleKinds[8];

// Fills the list with the eight handles of the rectangle (the middle ones at the truncated
// midpoints) and sets its set kind.
void SetBoxHandles(const geometry::BoundsL& bounds, CMarkList& list);
void SetRotateSkewHandles(const geometry::BoundsL& bounds, CMarkList& list);
// Replaces the marks by count points and kinds, and marks the list changed.
void FillMarkList(const uint16_t* kinds, const geometry::PointL* points, uint16_t count,
                  CMarkList& list);

}  // namespace graphics
