// The library's dialog fonts: "Helv" 8 points bold for font code -6, and on a
// Shift-JIS system two fonts of the Mincho face (8 points for -6, 10 points
// for -5). They are counted by their users, every layout table and every
// dialog that holds them without a table (a root whose class keeps no
// layout), and exist from the first user to the last.
#pragma once

#include <cstdint>

#include "win/windows.h"

namespace quilmar {

// Whether the system font's character set is Shift-JIS; examined once, when
// the first layout table is made.
[[nodiscard]] bool ShiftJisSystem();
void ExamineSystemCharset();

// A user more or less; the fonts are made with the first and deleted with the
// last.
void AddDialogFontUser();
void ReleaseDialogFontUser();
// Makes the windows of a dialog, which were given the fonts, their user until
// the dialog's window is destroyed.
void HoldDialogFontsWith(HWND dialog);
// What the library's unloading leaves: no fonts, no users, no window held.
void ResetDialogFonts();
[[nodiscard]] int DialogFontUsers();

// Whether a font is one of the dialog fonts (not a stock font).
[[nodiscard]] bool IsDialogFont(HFONT font);

// The font a template's font code sends with WM_SETFONT, or 0 for a code
// that sends none.
[[nodiscard]] HFONT FontForCode(int16_t code);

}  // namespace quilmar
