// The hit codes of a strip that moves its window: a press on the strip drags the window, and
// its left end, twice the strip's edge width wide, is the system-menu box.
#pragma once

#include "win/windows.h"

namespace chrome {

// HTSYSMENU within the strip's left 2 x edgeWidth pixels, HTCAPTION elsewhere in the strip,
// HTNOWHERE outside it (the caller's default answer then stands). Screen coordinates.
LRESULT CaptionHitTest(const RECT& strip, POINT point, int edgeWidth);

}  // namespace chrome
