// The ruler grid as the tools snap to it: the View menu's "Snap to &Rulers" switch and, per
// ruler, its measuring unit and the subdivisions of one unit. The settings' owner (the
// application's settings and the rulers' dialog) writes them; the tools only read them.
#pragma once

#include <cstdint>

#include "foundation/units.h"

namespace framework {

struct RulerGridSettings {
  RulerGridSettings();

  // Points taken from the mouse move onto the grid only while this is on.
  int16_t snapToRulers = 0;
  // Subdivisions of one unit along x and along y; 0 or less leaves that axis unsnapped.
  int16_t horizontalSubdivisions = 0;
  int16_t verticalSubdivisions = 0;
  // The units of the horizontal and the vertical ruler (inches to begin with).
  foundation::UnitDef horizontalUnit;
  foundation::UnitDef verticalUnit;
};

RulerGridSettings& GetRulerGridSettings();

}  // namespace framework
