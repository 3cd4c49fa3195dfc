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

}  // namespace quilmar
