/*
 * Trims spaces from a text in place and fills a combo box with the drives of one catalog location.
 * The fill asks for the kind of all 26 drive numbers, lets the location's rule turn each kind into
 * a glyph or reject it, and reads a volume label only for the drives accepted. Critical-error
 * boxes are switched off while drives are probed, and the previous error mode is restored
 * afterwards. Nothing is kept between calls.
 */
#include "dialogs/catalogdialogpieces.h"

#include <cstring>

#include "dialogs/filepaths.h"
#include "foundation/filelib.h"

namespace dialogs {

int16_t TrimBlanks(char* text, uint16_t flags) {
  if (!text || !*text) return 0;
  const size_t length = std::strlen(text);
  if (flags & TRIM_ALL) {
    char* out = text;
    for (const char* in = text; *in;) {
      const char* next = AnsiNext(in);
      // The one-byte step matters: a two-byte character is copied whole, whatever its bytes are.
      if (!(next == in + 1 && *in == ' ')) {
        // Source and target overlap once a space has been dropped, hence memmove.
        std::memmove(out, in, size_t(next - in));
        out += next - in;
      }
      in = next;
    }
    *out = 0;
    return std::strlen(text) != length ? 1 : 0;
  }
  if (flags & TRIM_LEADING) {
    const char* first = text;
    while (*first == ' ') first = AnsiNext(first);
    if (first == text) return 0;
    std::memmove(text, first, std::strlen(first) + 1);
    return 1;
  }
  if (flags & TRIM_TRAILING) {
    // Back from the end to the last character that is no blank.
    char* end = text + length;
    while (end > text) {
      char* previous = AnsiPrev(text, end);
      if (!(end - previous == 1 && *previous == ' ')) break;
      end = previous;
    }
    // Still at the terminator, so there was no trailing space. A text of spaces only brings end
    // back to its start and becomes empty.
    if (*end == 0) return 0;
    *end = 0;
    return 1;
  }
  return 0;
}

std::string GetDriveLabelText(int16_t drive, int16_t kind) {
  if (drive < 0 || drive > 25 || kind == DRIVE_REMOVABLE || kind == foundation::DRIVEKIND_CD_ROM)
    return {};
  const std::string pattern = std::string(1, char('A' + drive)) + ":\\*.*";
  DOSFINDDATA found{};
  const UINT mode = SetErrorMode(SEM_FAILCRITICALERRORS);
  const bool have = DosFindFirst(pattern.c_str(), _A_VOLID, &found) == 0;
  SetErrorMode(mode);
  if (!have || !found.name[0]) return {};
  std::string label;
  // The label arrives as a file name: MYVOLUMELAB is found as "MYVOLUME.LAB", and dropping the dot
  // joins it again.
  for (const char* c = found.name; *c && size_t(c - found.name) < sizeof found.name; ++c)
    if (*c != '.') label += *c;
  std::string ansi(label.size() + 1, '\0');
  OemToAnsi(label.c_str(), ansi.data());
  ansi.resize(std::strlen(ansi.c_str()));
  return "[" + ansi + "]";
}

int16_t LocationDriveGlyph(int16_t locationKind, int16_t driveKind) {
  switch (locationKind) {
    case 0:
      if (driveKind == DRIVE_REMOVABLE) return 0;
      if (driveKind == DRIVE_FIXED) return 1;
      if (driveKind == foundation::DRIVEKIND_RAM_DISK) return 4;
      return -1;
    case 1:
      return driveKind == foundation::DRIVEKIND_CD_ROM ? 3 : -1;
    case 2:
      return driveKind == DRIVE_REMOTE ? 2 : -1;
    default:
      return -1;
  }
}

void FillLocationDriveList(int16_t locationKind, HWND combo) {
  if (!combo) return;
  SendMessage(combo, CB_RESETCONTENT, 0, 0);
  SendMessage(combo, WM_SETREDRAW, 0, 0);
  const UINT mode = SetErrorMode(SEM_FAILCRITICALERRORS);
  for (int16_t drive = 0; drive < 26; ++drive) {
    const int16_t kind = foundation::GetDriveKind(drive);
    const int16_t glyph = LocationDriveGlyph(locationKind, kind);
    if (glyph < 0) continue;
    // Drive 2 labelled DISK gives "c: [DISK]", lowered to "c: [disk]"; without a label the
    // trailing space goes and "c:" remains.
    std::string text = std::string(1, char('a' + drive)) + ": " + GetDriveLabelText(drive, kind);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    AnsiLower(text.data());
    const std::string entry = FormatDriveEntry(text, glyph);
    SendMessage(combo, CB_ADDSTRING, 0, LPARAM(entry.c_str()));
  }
  SetErrorMode(mode);
  SendMessage(combo, WM_SETREDRAW, 1, 0);
  InvalidateRect(combo, nullptr, TRUE);
  const std::string current = std::string(1, char('a' + foundation::GetCurrentDrive())) + ":";
  LRESULT index = SendMessage(combo, CB_FINDSTRING, WPARAM(-1), LPARAM(current.c_str()));
  // The current drive may belong to another location and so be absent from this list.
  if (index == CB_ERR) index = 0;
  SendMessage(combo, CB_SETCURSEL, WPARAM(index), 0);
}

}  // namespace dialogs
