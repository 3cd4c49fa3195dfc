// The 32-bit flags handed down every Enumerate, CalcBounds and DrawContent of the element
// walk. The low byte carries the attribute locks in force (the low-byte layout of an
// element's override word); the other bits pass down unchanged.
#pragma once

#include <cstdint>

namespace document {

enum : uint32_t {
  WALK_LOCK_MASK = 0x007F,
  WALK_TEXT_PLACEHOLDER = 0x0080,  // text draws as the outline of its frame
  WALK_SKIP_NOPRINT = 0x0800,      // layers whose property 13 is -1 are left out (printing)
  WALK_NO_IMAGES = 0x1000,         // bitmaps draw as crossed placeholder rectangles
  WALK_OLE_OUTLINE = 0x2000,       // OLE symbols draw as the outline of their rectangle
  WALK_HIDDEN = 0x4000,            // hidden elements are walked too
  WALK_BACK_TO_FRONT = 0x8000,     // lists are walked from their last element
  // Measuring: the interior fill locked (both of its aspects), so that taking bounds never
  // replaces the context's interior fill.
  WALK_BOUNDS = 0x0030,
};

}  // namespace document
