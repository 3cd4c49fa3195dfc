/*
 * Takes apart, joins and completes path texts, and fills the drive, directory and file lists of
 * the dialogs. NormalizePath moves the process's current drive and directory to what the user
 * typed; the fill functions and UpdateDriveSpace read that shared state, so they show a new place
 * only when called after it. Drive and directory lines are stored in the controls as
 * comma-separated texts, written by the Format functions and read back by the matching Parse
 * functions, so both sides of a pair have to change together.
 */
#include "dialogs/filepaths.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "dialogs/catalogdialogpieces.h"
#include "foundation/filelib.h"
#include "foundation/format.h"

namespace dialogs {

namespace {

std::string Lower(std::string text) {
  // Goes through uint8_t because std::tolower accepts only unsigned char values and EOF.
  for (char& c : text) c = char(std::tolower(uint8_t(c)));
  return text;
}

std::string CurrentDirectory() {
  char buffer[kDirectoryTextMax + 1] = {};
  const uint32_t length = foundation::GetCurrentDirectoryPath(buffer, sizeof buffer);
  // A length that reaches the buffer size means the path did not fit, so it is treated like a
  // failure and gives an empty string.
  if (length == 0 || length >= sizeof buffer) return std::string();
  return buffer;
}

// The drive as a number (0 = A:) from its letter.
int16_t DriveNumber(char letter) {
  // 'C' and 'c' both give 2. The result is a usable drive number only for the letters a to z,
  // which NormalizePath checks beforehand.
  return int16_t(std::tolower(uint8_t(letter)) - 'a');
}

// Asks the drive for its free space until it answers; false when the user gave up or the
// drive cannot be reached (the user has been told).
bool WaitForDrive(char letter, HWND owner) {
  const std::string upper(1, char(std::toupper(uint8_t(letter))));
  const char name[3] = {letter, ':', 0};
  const int16_t kind = foundation::GetDriveKind(DriveNumber(letter));
  // Only removable and CD-ROM drives offer OK and Cancel, and OK tries the drive again. For the
  // other kinds one message is shown and the wait ends with false.
  while (!foundation::GetDiskFreeSpaceInfo(name, nullptr, nullptr, nullptr, nullptr)) {
    uint16_t message = MSG_DRIVE_ACCESS;
    bool prompt = false;
    if (kind == DRIVE_REMOVABLE) message = MSG_INSERT_DISKETTE, prompt = true;
    if (kind == foundation::DRIVEKIND_CD_ROM) message = MSG_INSERT_CD, prompt = true;
    if (kind == DRIVE_REMOTE) message = MSG_NETWORK_DRIVE;
    if (kind == foundation::DRIVEKIND_RAM_DISK) message = MSG_RAM_DRIVE;
    const uint16_t style = (prompt ? MB_OKCANCEL : MB_OK) | MB_ICONEXCLAMATION;
    const int16_t answer = foundation::ShowMessageFmt(message, upper.c_str(), 0, style, owner);
    if (!prompt || answer != IDOK) return false;
  }
  return true;
}

}  // namespace

int16_t NormalizePath(std::string& path, HWND owner) {
  std::string text;
  for (char c : Lower(path)) {
    if (c == ' ') continue;
    text += c == '/' ? '\\' : c;
  }
  std::string drive, directory, name;
  size_t rest = 0;
  if (text.size() >= 2 && text[1] == ':') {
    drive = text.substr(0, 2);
    rest = 2;
  }
  const size_t slash = text.rfind('\\');
  // A backslash counts as part of the directory only behind the drive. Without one, everything
  // after the drive is the name.
  if (slash != std::string::npos && slash >= rest) {
    directory = text.substr(rest, slash + 1 - rest);
    name = text.substr(slash + 1);
  } else {
    name = text.substr(rest);
  }
  // "\work\" becomes "\work", while the root "\" keeps its backslash.
  if (directory.size() > 2 && directory.back() == '\\') directory.pop_back();

  int16_t result = PATH_OK;
  const int16_t previousDrive = foundation::GetCurrentDrive();
  bool driveEntered = false, nameEntered = false;
  if (!drive.empty()) {
    // Mode 1 stops the system's own box for a drive that is not ready, so that WaitForDrive can
    // ask instead. The earlier mode is put back at the end of this block, whatever the result.
    const UINT mode = SetErrorMode(1);
    // Kinds 0 and 1 stand for an unknown or missing drive. This case returns its code without a
    // message, whereas WaitForDrive has already told the user about its failures.
    if (!std::isalpha(uint8_t(drive[0])) || foundation::GetDriveKind(DriveNumber(drive[0])) <= 1) {
      result = PATH_NO_DRIVE;
    } else if (!WaitForDrive(drive[0], owner)) {
      result = PATH_DRIVE_NOT_READY;
    } else {
      const std::string upper(1, char(std::toupper(uint8_t(drive[0]))));
      if (!foundation::SelectDrive(DriveNumber(drive[0]))) {
        result = PATH_DRIVE_NOT_READY;
      } else {
        foundation::FindFileInfo info{};
        // Listing the drive's current directory proves that it can be read. Errors 18 (no more
        // files) and 2 (file not found) only mean that it is empty, so the drive still counts as
        // entered.
        HGLOBAL found = foundation::FindFirstFileInfo((drive + "*.*").c_str(), &info);
        if (found != FIND_HANDLE_NONE) {
          foundation::FreeFindHandle(found);
          driveEntered = true;
        } else if (foundation::GetLastFileError() == 18 || foundation::GetLastFileError() == 2 ||
                   (foundation::GetLastFileError() == 3 && !directory.empty() &&
                    directory[0] == '\\')) {
          // A drive whose current directory went away still takes a path from its root.
          driveEntered = true;
        } else {
          result = PATH_NO_DRIVE;
          foundation::SelectDrive(previousDrive);
        }
      }
      // Reached only after WaitForDrive succeeded, so the user does not get a second message for
      // the same failure.
      if (result != PATH_OK)
        foundation::ShowMessageFmt(MSG_DRIVE_ACCESS, upper.c_str(), 0, MB_OK | MB_ICONEXCLAMATION,
                                   owner);
    }
    SetErrorMode(mode);
  }
  // The drive has to be selected first, because the directory text carries no drive letter and
  // applies to the current drive.
  if (result == PATH_OK && !directory.empty() &&
      !foundation::SetCurrentDirectoryPath(directory.c_str())) {
    result = PATH_NO_DIRECTORY;
    if (driveEntered) {
      foundation::SelectDrive(previousDrive);
      // Puts the drive back into the rebuilt text: if "\none" is missing on d:, "d:\none\x.txt"
      // comes back whole.
      driveEntered = false;
    }
  }
  // The last part may itself be a directory. For "c:\work\docs" the change to docs is tried, and
  // on success path ends up empty; otherwise docs stays in path as a file name, and that is no
  // error.
  if (result == PATH_OK && !name.empty() && name != "." && !NamesNoSingleFile(name))
    nameEntered = foundation::SetCurrentDirectoryPath(name.c_str()) != 0;
  else if (result == PATH_OK && name == ".")
    nameEntered = true;

  std::string rebuilt;
  if (!driveEntered) rebuilt += drive;
  if (result != PATH_OK)
    rebuilt += directory.size() > 1 && !name.empty() ? directory + "\\" : directory;
  if (!nameEntered) rebuilt += name;
  // The rebuilt text is cut to kNormalizedPathMax characters, without a change of the result code.
  if (rebuilt.size() > kNormalizedPathMax) rebuilt.resize(kNormalizedPathMax);
  path = rebuilt;
  return result;
}

// Adds a backslash only where one is needed: "c:\a" and "x" give "c:\a\x", "c:\" and "x" give
// "c:\x". "c:" and "x" give "c:x", which stays relative to that drive's current directory.
std::string AppendPathName(const std::string& dir, const std::string& name) {
  if (dir.empty() || dir.back() == '\\' || dir.back() == ':') return dir + name;
  return dir + "\\" + name;
}

// Roots keep their backslash: "c:\x" gives "c:\", "\x" gives "\", but "c:\a\x" gives "c:\a".
// Without a backslash only a drive is returned, "c:" for "c:x", or nothing.
std::string GetPathDirectory(const std::string& path) {
  const size_t slash = path.rfind('\\');
  if (slash == std::string::npos) {
    const size_t colon = path.find(':');
    return colon == std::string::npos ? std::string() : path.substr(0, colon + 1);
  }
  if (slash == 0) return "\\";
  if (slash == 2 && path[1] == ':') return path.substr(0, 3);
  return path.substr(0, slash);
}

std::string GetPathFileName(const std::string& path) {
  const size_t slash = path.find_last_of("\\:");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string GetPathExtension(const std::string& path) {
  // Only the file name is searched, so a dot in a directory, as in "c:\a.b\file", does not count.
  // "file." and "file" both give an empty extension.
  const std::string name = GetPathFileName(path);
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

// Walks down a path one directory per call, with position, starting at 0, as the cursor.
// "c:\a\b\x.txt" yields "c:\", "c:\a" and "c:\a\b" with positions 3, 5 and 7, then false. The last
// component is not returned, even when a backslash follows it.
bool GetNextPathPrefix(std::string& out, size_t& position, const std::string& path) {
  if (position >= path.size()) return false;
  size_t slash = path.find('\\', position);
  if (slash == std::string::npos || slash + 1 == path.size()) return false;
  // The root keeps its backslash; further directories do not.
  const bool root = slash == position && (slash == 0 || (slash == 2 && path[1] == ':'));
  if (position == 0 && slash == 2 && path[1] == ':') {
    out = path.substr(0, 3);
    position = 3;
    return true;
  }
  if (root) {
    out = path.substr(0, slash + 1);
    position = slash + 1;
    return true;
  }
  out = path.substr(0, slash);
  position = slash + 1;
  return true;
}

std::string CurrentDirectoryText() {
  char buffer[kDirectoryTextMax + 1] = {};
  const uint32_t length = foundation::GetCurrentDirectoryPath(buffer, sizeof buffer);
  // Empty on failure, which StopFileSearch takes as having no directory to go back to.
  return length && length < sizeof buffer ? std::string(buffer) : std::string();
}

// Works out a full lower-case path from the text without changing the current directory. With
// c:\work current, "..\docs\a.txt" becomes "\work\..\docs\a.txt", ".." removes work, and the
// result is "c:\docs\a.txt".
std::string MakeAbsolutePath(const std::string& path) {
  std::string text = Lower(path);
  std::string drive;
  if (text.size() >= 2 && text[1] == ':') {
    drive = text.substr(0, 2);
    text.erase(0, 2);
  } else {
    drive = std::string(1, char('a' + foundation::GetCurrentDrive())) + ":";
  }
  // A relative path starts from the current directory of its own drive, so "d:x" follows d: even
  // when c: is current. If that directory cannot be read, the root of the drive is used.
  if (text.empty() || text[0] != '\\') {
    char buffer[kDirectoryTextMax + 1] = {};
    const uint32_t length =
        foundation::GetDriveDirectoryPath(DriveNumber(drive[0]), buffer, sizeof buffer);
    std::string current = length && length < sizeof buffer ? Lower(buffer) : drive + "\\";
    // The drive is kept apart in drive and added again at the end, so it must not appear here as
    // well.
    if (current.size() >= 2 && current[1] == ':') current.erase(0, 2);
    text = AppendPathName(current.empty() ? "\\" : current, text);
  }
  std::vector<std::string> parts;
  size_t start = 1;
  while (start <= text.size()) {
    size_t end = text.find('\\', start);
    if (end == std::string::npos) end = text.size();
    const std::string part = text.substr(start, end - start);
    if (part == "..") {
      // A ".." at the root has nothing to remove and is ignored: "c:\..\x" gives "c:\x".
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string result = drive + "\\";
  // Only the root ends in a backslash: "c:\a\" gives "c:\a", and no parts at all give "c:\".
  for (size_t i = 0; i < parts.size(); ++i) result += (i ? "\\" : "") + parts[i];
  return result;
}

// Takes the extension from the first pattern only: with "*.txt;*.doc", "note" becomes "note.txt".
// A closing dot asks for no extension, so "note." becomes "note". A path that already has an
// extension is left alone.
void AddDefaultExtension(std::string& path, const std::string& patterns) {
  if (!GetPathExtension(path).empty()) return;
  const std::string first = patterns.substr(0, patterns.find(';'));
  const std::string extension = GetPathExtension(first);
  if (extension.empty()) return;
  if (!path.empty() && path.back() == '.')
    path.pop_back();
  else
    path += "." + extension;
}

// Checks only the 8.3 lengths, not which characters are used. The split is at the last dot, so
// "readme.text" fails with its four-letter extension.
bool IsShortFileName(const std::string& name) {
  const std::string file = GetPathFileName(name);
  const size_t dot = file.rfind('.');
  const size_t base = dot == std::string::npos ? file.size() : dot;
  const size_t extension = dot == std::string::npos ? 0 : file.size() - dot - 1;
  return base <= 8 && extension <= 3;
}

bool NamesNoSingleFile(const std::string& path) {
  // An empty path, a directory ending in a backslash and a bare drive have no file name at all;
  // the wildcards below could name several files.
  if (path.empty() || path.back() == '\\' || path.back() == ':') return true;
  return path.find_first_of("*?") != std::string::npos;
}

// "Text (*.txt)" gives "*.txt". An entry without a bracket is returned whole, and a missing
// closing bracket takes everything to the end.
std::string TypeEntryPattern(const std::string& entry) {
  const size_t open = entry.find('(');
  if (open == std::string::npos) return entry;
  const size_t close = entry.find(')', open);
  return entry.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
}

std::string ExtensionEntryPattern(const std::string& entry) {
  // Uses the text before the first blank: "txt Text files" gives "*.txt". Without a blank the
  // whole entry is the extension.
  return "*." + entry.substr(0, entry.find(' '));
}

std::string FormatDriveSpace(double freeBytes, double totalBytes) {
  static const char* const kUnits[] = {"Kb", "Mb", "Gb"};
  auto part = [](double bytes) {
    double value = bytes / 1024.0;
    int unit = 0;
    // 1536000 bytes are 1500 Kb and then 1.46 Mb. The unit stops at the last table entry, so
    // larger values simply grow: 2048 Gb is shown as "2048.00Gb".
    while (value >= 1024.0 && unit < 2) {
      value *= 1.0 / 1024.0;
      ++unit;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.2f%s", value, kUnits[unit]);
    return std::string(text);
  };
  return part(freeBytes) + " / " + part(totalBytes);
}

// Lists the files for a set of patterns separated by semicolons; a pattern without a directory
// applies to the current one. Drawing is off during the fill and the list is repainted once at the
// end.
void FillFileList(HWND dialog, int listId, const std::string& patterns) {
  HWND list = GetDlgItem(dialog, listId);
  if (!list) return;
  SendMessage(list, WM_SETREDRAW, FALSE, 0);
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  size_t start = 0;
  while (start <= patterns.size()) {
    size_t end = patterns.find(';', start);
    if (end == std::string::npos) end = patterns.size();
    const std::string pattern = patterns.substr(start, end - start);
    start = end + 1;
    // A doubled or closing semicolon produces an empty pattern, which is skipped.
    if (pattern.empty()) continue;
    foundation::FindFileInfo info{};
    HGLOBAL found = foundation::FindFirstFileInfo(pattern.c_str(), &info);
    if (found == FIND_HANDLE_NONE) continue;
    do {
      if (info.attributes & 0x10) continue;
      const std::string name = Lower(info.name);
      // A file that matches two of the patterns is listed only once.
      if (SendMessage(list, LB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(name.c_str())) == LB_ERR)
        SendMessage(list, LB_ADDSTRING, 0, LPARAM(name.c_str()));
    } while (foundation::FindNextFileInfo(found, &info));
    foundation::FreeFindHandle(found);
  }
  SendMessage(list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list, nullptr, TRUE);
}

namespace {

// A small count of a list entry up to the next comma (or the end); false for anything else.
bool ReadEntryNumber(const std::string& text, size_t& at, int16_t& value, bool last) {
  // At most four digits are accepted, so the largest value, 9999, fits in 16 bits. value and at
  // change only on success; at then stands behind the comma.
  size_t end = last ? text.size() : text.find(',', at);
  if (end == std::string::npos || end == at || end - at > 4) return false;
  int16_t number = 0;
  for (size_t i = at; i < end; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    number = int16_t(number * 10 + (text[i] - '0'));
  }
  value = number;
  at = end + 1;
  return true;
}

}  // namespace

std::string FormatDriveEntry(const std::string& text, int16_t glyph) {
  return text + "," + std::to_string(glyph);
}

// Splits at the last comma, since the text before it may contain commas: "c: data,1" gives "c:
// data" and glyph 1. If no number from 0 to 4 follows, the whole entry is taken as text with glyph
// 0.
DriveEntry ParseDriveEntry(const std::string& entry) {
  const size_t comma = entry.rfind(',');
  if (comma != std::string::npos) {
    size_t at = comma + 1;
    int16_t glyph = 0;
    if (ReadEntryNumber(entry, at, glyph, true) && glyph <= 4)
      return {entry.substr(0, comma), glyph};
  }
  return {entry, 0};
}

// The directory docs at level 2 is written as "docs,2,1,c:\work\docs" when it is the current one.
std::string FormatDirectoryEntry(const DirectoryEntry& entry) {
  return entry.name + "," + std::to_string(entry.level) + "," + std::to_string(entry.kind) + "," +
         entry.path;
}

// Names may contain commas, so each comma is tried until the numbers and the path agree. In
// "a,b,1,2,c:\a,b" the first comma fails because "b" is no number; the second gives the name
// "a,b", which the path ends with. entry is written only on success.
bool ParseDirectoryEntry(const std::string& text, DirectoryEntry& entry) {
  for (size_t comma = text.find(','); comma != std::string::npos;
       comma = text.find(',', comma + 1)) {
    size_t at = comma + 1;
    int16_t level = 0, kind = 0;
    if (!ReadEntryNumber(text, at, level, false) || !ReadEntryNumber(text, at, kind, false) ||
        kind > 2 || at > text.size())
      continue;
    // The path is the root that the name shows, or ends in "\" and the name.
    const std::string name = text.substr(0, comma), path = text.substr(at);
    if (name.empty()) continue;
    const bool root = path == name && name.back() == '\\';
    if (!root && (path.size() <= name.size() ||
                  path.compare(path.size() - name.size(), std::string::npos, name) != 0 ||
                  path[path.size() - name.size() - 1] != '\\'))
      continue;
    entry = {name, level, kind, path};
    return true;
  }
  return false;
}

// Shows the current directory as a tree: its ancestors, itself and its subdirectories. For
// c:\work\docs, "c:\" has level 0, work 1, docs 2 and its subdirectories 3. Nothing is changed if
// the list is missing or the directory text is shorter than a root.
void FillDirectoryList(HWND dialog, int listId, int pathId) {
  HWND list = GetDlgItem(dialog, listId);
  const std::string current = Lower(CurrentDirectory());
  if (!list || current.size() < 3) return;
  SendMessage(list, WM_SETREDRAW, FALSE, 0);
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  if (pathId) SetDlgItemText(dialog, pathId, current.c_str());
  // The ancestors from the root down, then the directory itself.
  std::vector<DirectoryEntry> chain{{current.substr(0, 3), 0, 0, current.substr(0, 3)}};
  size_t start = 3;
  while (start < current.size()) {
    size_t end = current.find('\\', start);
    if (end == std::string::npos) end = current.size();
    const std::string name = current.substr(start, end - start);
    chain.push_back({name, int16_t(chain.size()), 0, AppendPathName(chain.back().path, name)});
    start = end + 1;
  }
  // Ancestors have kind 0, the current directory 1 and its subdirectories 2.
  // IsCurrentDirectorySelected relies on the 1.
  chain.back().kind = 1;
  auto add = [&](const DirectoryEntry& entry) {
    const std::string text = FormatDirectoryEntry(entry);
    return SendMessage(list, LB_ADDSTRING, 0, LPARAM(text.c_str()));
  };
  LRESULT selected = LB_ERR;
  // The last index kept is that of the current directory, which is selected below. It stays right
  // because the subdirectories are added after it, which needs a list box that does not sort by
  // itself.
  for (const DirectoryEntry& entry : chain) selected = add(entry);
  std::vector<std::string> children;
  foundation::FindFileInfo info{};
  HGLOBAL found = foundation::FindFirstFileInfo(AppendPathName(current, "*.*").c_str(), &info);
  if (found != FIND_HANDLE_NONE) {
    do {
      const std::string name = Lower(info.name);
      if ((info.attributes & 0x10) && name != "." && name != "..")
        children.push_back(
            FormatDirectoryEntry({name, int16_t(chain.size()), 2, AppendPathName(current, name)}));
    } while (foundation::FindNextFileInfo(found, &info));
    foundation::FreeFindHandle(found);
  }
  // Sorted here because the list keeps the order of insertion. The comparison works on the whole
  // entry text, which begins with the name.
  std::sort(children.begin(), children.end(), [](const std::string& a, const std::string& b) {
    return lstrcmp(a.c_str(), b.c_str()) < 0;
  });
  for (const std::string& child : children)
    SendMessage(list, LB_ADDSTRING, 0, LPARAM(child.c_str()));
  SendMessage(list, LB_SETCURSEL, selected, 0);
  SendMessage(list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list, nullptr, TRUE);
}

namespace {

// The glyph of a drive kind: 0 removable, 1 fixed, 2 network, 3 CD-ROM, 4 RAM drive.
int DriveGlyph(int16_t kind) {
  // FillDriveList lets only five kinds through, so the default case is the RAM drive there.
  // ParseDriveEntry accepts glyphs up to 4; a further glyph needs that limit raised too.
  switch (kind) {
    case DRIVE_REMOVABLE:
      return 0;
    case DRIVE_FIXED:
      return 1;
    case DRIVE_REMOTE:
      return 2;
    case foundation::DRIVEKIND_CD_ROM:
      return 3;
    default:
      return 4;
  }
}

}  // namespace

void FillDriveList(HWND dialog, int comboId) {
  HWND combo = GetDlgItem(dialog, comboId);
  if (!combo) return;
  const int16_t current = foundation::GetCurrentDrive();
  SendMessage(combo, WM_SETREDRAW, FALSE, 0);
  SendMessage(combo, CB_RESETCONTENT, 0, 0);
  for (int16_t drive = 0; drive < 26; ++drive) {
    const int16_t kind = foundation::GetDriveKind(drive);
    if (kind != DRIVE_REMOVABLE && kind != DRIVE_FIXED && kind != DRIVE_REMOTE &&
        kind != foundation::DRIVEKIND_CD_ROM && kind != foundation::DRIVEKIND_RAM_DISK)
      continue;
    // Removable and CD-ROM drives are not read for a label unless they are current.
    const bool removable = kind == DRIVE_REMOVABLE || kind == foundation::DRIVEKIND_CD_ROM;
    // Passing DRIVE_FIXED for a current removable drive affects only the label; the glyph below
    // still comes from its real kind.
    const std::string label =
        GetDriveLabelText(drive, removable && drive == current ? int16_t(DRIVE_FIXED) : kind);
    std::string text = std::string(1, char('a' + drive)) + ":";
    if (!label.empty()) text += " " + label;
    for (char& c : text) c = char(std::tolower(uint8_t(c)));
    // A floppy drive without a label becomes "a:,0".
    const std::string entry = FormatDriveEntry(text, DriveGlyph(kind));
    SendMessage(combo, CB_ADDSTRING, 0, LPARAM(entry.c_str()));
  }
  SendMessage(combo, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(combo, nullptr, TRUE);
}

void UpdateDriveSpace(HWND dialog, int comboId, int spaceId, bool show) {
  uint32_t sectors = 0, bytes = 0, freeClusters = 0, totalClusters = 0;
  // A null name asks about the current drive. If the query fails or show is false, the space text
  // is left as it was, but the combo selection is still updated.
  if (foundation::GetDiskFreeSpaceInfo(nullptr, &sectors, &bytes, &freeClusters, &totalClusters) &&
      show) {
    // Computed as double because the product can exceed 32 bits: 32768 bytes per cluster times
    // 200000 clusters is over 6.5 billion.
    const double cluster = double(sectors) * double(bytes);
    SetDlgItemText(dialog, spaceId,
                   FormatDriveSpace(cluster * freeClusters, cluster * totalClusters).c_str());
  }
  const std::string drive = std::string(1, char('a' + foundation::GetCurrentDrive())) + ":";
  HWND combo = GetDlgItem(dialog, comboId);
  if (combo) {
    // CB_FINDSTRING matches the beginning of an entry, so "c:" finds the line whatever label and
    // glyph follow.
    const LRESULT index = SendMessage(combo, CB_FINDSTRING, WPARAM(-1), LPARAM(drive.c_str()));
    if (index != CB_ERR) SendMessage(combo, CB_SETCURSEL, index, 0);
  }
}

// Moving through an open drop-down list reports a selection change at each step, so that code
// counts only when the list is closed. endCode counts in any case.
bool ComboChoiceMade(HWND dialog, int comboId, uint16_t code, uint16_t endCode) {
  if (code == endCode) return true;
  return code == CBN_SELCHANGE &&
         SendDlgItemMessage(dialog, comboId, CB_GETDROPPEDSTATE, 0, 0) == 0;
}

std::string SelectedDriveName(HWND dialog, int comboId) {
  // Room for the longest entry: "a: ", an eleven-letter label in brackets and the glyph.
  char text[64] = {};
  const LRESULT index = SendDlgItemMessage(dialog, comboId, CB_GETCURSEL, 0, 0);
  // An entry that would not fit together with its terminating zero is treated like no selection.
  if (index < 0 || SendDlgItemMessage(dialog, comboId, CB_GETLBTEXTLEN, WPARAM(index), 0) >=
                       LRESULT(sizeof text))
    return std::string();
  SendDlgItemMessage(dialog, comboId, CB_GETLBTEXT, WPARAM(index), LPARAM(text));
  const std::string drive = ParseDriveEntry(text).text;
  // Only the letter and the colon are returned, without the label; a text with no colon in second
  // place gives an empty string.
  return drive.size() >= 2 && drive[1] == ':' ? drive.substr(0, 2) : std::string();
}

namespace {

// The entry of the list's selected line; false when none is selected or it is no entry.
bool SelectedDirectoryEntry(HWND dialog, int listId, DirectoryEntry& entry) {
  HWND list = GetDlgItem(dialog, listId);
  if (!list) return false;
  const LRESULT index = SendMessage(list, LB_GETCURSEL, 0, 0);
  if (index < 0) return false;
  const LRESULT length = SendMessage(list, LB_GETTEXTLEN, index, 0);
  // Covers the negative LB_ERR as well as empty lines, and bounds the buffer allocated next.
  if (length <= 0 || length > LRESULT(4 * kDirectoryTextMax)) return false;
  // One more character than the length, because LB_GETTEXT also writes the terminating zero; the
  // resize below drops it again.
  std::string text(size_t(length) + 1, '\0');
  SendMessage(list, LB_GETTEXT, index, LPARAM(text.data()));
  text.resize(std::strlen(text.c_str()));
  return ParseDirectoryEntry(text, entry);
}

}  // namespace

std::string SelectedDirectoryPath(HWND dialog, int listId) {
  DirectoryEntry entry;
  // Empty when nothing is selected or the line does not parse as an entry, so callers need no
  // separate test.
  return SelectedDirectoryEntry(dialog, listId, entry) ? entry.path : std::string();
}

bool IsCurrentDirectorySelected(HWND dialog, int listId) {
  DirectoryEntry entry;
  return SelectedDirectoryEntry(dialog, listId, entry) && entry.kind == 1;
}

void SetNameFieldText(HWND dialog, int editId, const std::string& text) {
  SetDlgItemText(dialog, editId, Lower(text).c_str());
  SendDlgItemMessage(dialog, editId, EM_SETSEL, 0, MAKELPARAM(0, -1));
}

}  // namespace dialogs
