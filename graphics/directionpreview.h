// The direction preview of a dialog's owner-drawn item: the item's rectangle filled and
// framed, and the dialog's direction drawn across it as a line that fits the item's smaller
// side, rotated by the dialog's angle, with marks at its ends when the dialog asks for them.
#pragma once

#include <cstdint>

#include "geometry/bounds.h"

namespace graphics {

class CRenderContext;
class CInteriorFill;
class CLineFill;

struct DirectionPreview {
  geometry::BoundsL item = {0, 0, 0, 0};  // device pixels
  geometry::PointL from = {0, 0};         // the dialog's two points: their direction is drawn
  geometry::PointL to = {0, 0};
  int16_t angle = 0;  // tenths of a degree; above 1800 counts as the angle less 3600
  uint8_t flags = 0;  // the low three bits (the dialog's style) mark the line's ends
  const CInteriorFill* background = nullptr;  // null: white
  const CLineFill* line = nullptr;            // null: black
};

// Draws in device pixels; the context's attributes and flags are put back afterwards. 0 when a
// drawing call failed.
int16_t DrawDirectionPreview(CRenderContext& ctx, const DirectionPreview& preview);

}  // namespace graphics
