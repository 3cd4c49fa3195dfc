// Attribute schemes: the two built-in ones, filled once when the library
// starts, and the registered ones, kept together in one moveable global block
// that each access locks and each release unlocks.
#pragma once

#include "quilmar.h"

namespace quilmar {

// Fills schemes 0 and 1 from the display and the system colours of now.
void InitBuiltinSchemes();

// Frees the registered schemes (the library is going away).
void ClearRegisteredSchemes();

// The colour a control draws with for one of its attribute codes: its
// override unless that is QM_SCHEMECOLOR, else colour `colorIndex` (1 to 16)
// of its scheme; QCM_NOCOLOR when the scheme cannot be reached.
[[nodiscard]] LRESULT ColorInForce(COLORREF override, int16_t schemeId, int colorIndex);

}  // namespace quilmar
