// What the attribute samples of the dialogs and the ribbon compare: whether two line fills
// agree in one aspect, so that the ribbon can show a value the selected objects share.
#pragma once

#include <cstdint>

#include "graphics/linefill.h"

namespace graphics {

// The aspects of a line fill.
enum : int16_t { LINEASPECT_DASH = 2, LINEASPECT_WIDTH = 3, LINEASPECT_COLOR = 4 };

// 1 when the two line fills agree in the aspect: the dash style; the width (solid lines
// agree with solid lines, wide lines when both widths match); the colour (the fore colours,
// or for two wide lines their paints, a missing paint standing for the stock solid fill).
// 0 for a null, kind 0 or invisible fill and for any other aspect.
int16_t CompareLineFillAspect(const CLineFill* a, const CLineFill* b, int16_t aspect);

}  // namespace graphics
