// The ruler grid as the tools snap to it: the View menu's "Snap to &Rulers" switch and, per
// ruler, its measuring unit and the subdivisions of one unit. The settings' owner (the
// application's settings and the rulers' dialog) writes them; the tools only read them.
#pragma once

#include <cstdint>

#include "foundation/statecontext.h"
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

// The rulers' settings as the application keeps them: the units above, one for the
// horizontal and one for the vertical rulers, with a context whose listeners (the rulers of
// the active drawing's windows) hear when one changes.
foundation::CStateContext& RulerSettingsContext();
// Where the profile keeps the horizontal and the vertical ruler's unit (list 112).
inline constexpr uint16_t kRulerUnitProfileKey = 1002;
// Writes a ruler's unit into the record of its axis (0 horizontal, 1 vertical): when the
// unit's name differs from the stored one, every value is copied, the record is kept in the
// profile and the listeners but the sender are told. True when it changed.
bool WriteRulerRecord(int16_t axis, const foundation::UnitDef& unit,
                      const foundation::CStateListener* sender);

}  // namespace framework
