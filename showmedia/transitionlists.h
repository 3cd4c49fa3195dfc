// The two lists of the slide transition dialog: the sixteen transition effects, each entry
// carrying its effect number as item data, and the five speeds from "Very Fast" to "Very Slow".
#pragma once

#include <cstdint>

#include "win/kernel.h"
#include "win/user.h"

namespace showmedia {

inline constexpr uint16_t kFirstEffectNameString = 902;  // "Blinds"; 917 "X-ray"
inline constexpr uint16_t kEffectNameCount = 16;
inline constexpr uint16_t kFirstSpeedNameString = 938;  // "Very Fast"; 942 "Very Slow"
inline constexpr uint16_t kSpeedNameCount = 5;

// Adds the effect names (strings 902 to 917 of module) to a combo box, then gives the entry of
// each name its effect number, 1 to 16, whatever order the list shows them in.
void FillTransitionEffectList(HWND effects, HINSTANCE module);
// Adds the speed names (strings 938 to 942) to a combo box in their order, without item data.
void FillTransitionSpeedList(HWND speeds, HINSTANCE module);

}  // namespace showmedia
