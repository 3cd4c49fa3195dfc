// The eighteen built-in gradients. The program fills the table once before its message loop
// and frees it after; between the two it never changes. A gradient fill made for built-in
// gradient n copies row n (its own copy of any further-colour table), and nothing else points
// into the table.
#pragma once

#include <cstdint>
#include <memory>

#include "graphics/interiorfill.h"

namespace graphics {

inline constexpr uint16_t kGradientPresetCount = 18;

// The table; every row zero until InitGradientPresets fills it.
const GradientSpec* GradientPresets();

// Holds the engine for the table (the first holder starts it, which makes the white and
// black that every row copies), then fills the rows in index order: linear, radial and square
// gradients from white to black with the table's angles and origins, no bands and no further
// colours of their own.
void InitGradientPresets();
// Frees each row's further-colour table, from the first row, and lets the engine go (the last
// holder shuts it down). Nothing happens without a matching InitGradientPresets.
void FreeGradientPresets();

// A new gradient fill holding a copy of row index; null for an index outside the table, before
// the table is filled, or when memory runs out.
std::unique_ptr<CGradientFill> NewGradientPreset(uint16_t index);

}  // namespace graphics
