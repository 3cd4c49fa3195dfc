// Pieces of the clip-art catalog's dialogs: blanks trimmed from typed texts and the drives of
// one catalog location with their volume labels.
#pragma once

#include <cstdint>
#include <string>

#include "win/windows.h"

namespace dialogs {

enum : uint16_t {
  TRIM_LEADING = 1,
  TRIM_TRAILING = 2,
  TRIM_ALL = 4,
};
// Removes blanks (spaces only) in place: every one with TRIM_ALL, else the leading ones with
// TRIM_LEADING, else the trailing ones; two-byte characters stay whole. 1 when anything was
// removed; 0 for a null or empty text.
int16_t TrimBlanks(char* text, uint16_t flags);

// "[label]" of a drive (0 = A:) that is neither removable nor a CD-ROM drive: its volume label
// without its dot, in the ANSI character set; empty for other drives and drives without one.
std::string GetDriveLabelText(int16_t drive, int16_t kind);

// The drive combo box of a catalog location (0 Local: removable, fixed and RAM drives; 1
// CD-ROM drives; 2 network drives): "x: [label]" in lower case with the glyph (0 removable, 1
// fixed, 2 network, 3 CD-ROM, 4 RAM) in each entry (FormatDriveEntry), the current drive
// selected (else the first).
void FillLocationDriveList(int16_t locationKind, HWND combo);
// The glyph a drive of the location is listed with, or -1 when the location has no such drive.
int16_t LocationDriveGlyph(int16_t locationKind, int16_t driveKind);

}  // namespace dialogs
