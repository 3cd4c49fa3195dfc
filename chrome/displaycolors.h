// Display colours: the colour-cube palette that a full-screen show realises on
// palette displays, and the start of the control colour schemes the program's
// own controls draw with (the records themselves are the dialog library's,
// `quilmar::ControlColorScheme`, looked up with `quilmar::LookupWithDefault`).
#pragma once

#include <cstdint>

#include "win/windows.h"

namespace chrome {

// Entries of the cube palette: a 6 x 6 x 6 cube (entry 36 r + 6 g + b) and the
// twenty greys it lacks at 216 to 235.
inline constexpr int kCubePaletteEntries = 236;
inline constexpr int kCubeLevels[6] = {0, 64, 128, 160, 192, 255};

// The 236-colour palette of the cube and the grey steps; 0 when no memory or
// palette could be had. The caller owns the palette.
[[nodiscard]] HPALETTE CreateColorCubePalette();

// Builds the two control colour schemes (id 0 the fixed greys nearest to what
// the display shows at its depth, id 1 the system colours read now) for the
// program's controls. Run once before the message loop; run again, it reads
// the display and the system colours afresh.
void CreateProgramColorSchemes();

}  // namespace chrome
