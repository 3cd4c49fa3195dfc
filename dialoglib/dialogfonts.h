// The library's dialog fonts: "Helv" 8 points bold for font code -6, and on a
// Shift-JIS system two fonts of the Mincho face (8 points for -6, 10 points
// for -5). They exist while any layout table does.
#pragma once

#include <cstdint>

#include "win/windows.h"

namespace quilmar {

// Whether the system font's character set is Shift-JIS; examined once, when
// the first layout table is made.
[[nodiscard]] bool ShiftJisSystem();
void ExamineSystemCharset();

void CreateDialogFonts();
void DeleteDialogFonts();

// The font a template's font code sends with WM_SETFONT, or 0 for a code
// that sends none.
[[nodiscard]] HFONT FontForCode(int16_t code);

}  // namespace quilmar
