// Paths, drives and the lists of the file dialogs. Every operation works on the
// program's current DOS drive and directory: NormalizePath turns what the user
// typed into a change of them and leaves only the name or pattern; the fillers
// build the directory, drive and file lists of a dialog from the current ones.
//
// Names follow the 8.3 rule of the drives the program browses: a typed path
// loses its blanks, and the dialogs refuse longer names (see the README).
#pragma once

#include <cstdint>
#include <string>

#include "win/windows.h"

namespace dialogs {

// The messages of the paths and drives.
enum : uint16_t {
  MSG_INSERT_DISKETTE = 28771,  // "Please insert diskette into drive %s:"
  MSG_INSERT_CD = 28772,        // "Please insert CD into drive %s:"
  MSG_NETWORK_DRIVE = 28773,    // "Unable to access network drive %s"
  MSG_RAM_DRIVE = 28774,        // "Unable to access RAM drive %s"
  MSG_DRIVE_ACCESS = 28775,     // "Unable to access drive %s"
};

// Results of NormalizePath.
enum : int16_t {
  PATH_OK = 0,
  PATH_NO_DIRECTORY = -1,
  PATH_DRIVE_NOT_READY = -2,
  PATH_NO_DRIVE = -3,
};

// The longest path a dialog keeps after normalising, and the longest directory read.
inline constexpr size_t kNormalizedPathMax = 80;
inline constexpr size_t kDirectoryTextMax = 120;

// Lower-cases the text, makes "/" a "\" and drops every blank, then enters the drive and
// directory it names (asking for a diskette or CD where the drive is not ready; owner
// owns those questions) and, when the name names a directory, that too. The path keeps
// what was not entered: on success only a file name or pattern, or nothing.
int16_t NormalizePath(std::string& path, HWND owner = 0);

// dir + "\" + name, without the backslash when dir is empty or ends in "\" or ":".
std::string AppendPathName(const std::string& dir, const std::string& name);
// The text before the last "\"; "\" when it is the first character; "x:\" for a root;
// "x:" (or nothing) when there is no backslash.
std::string GetPathDirectory(const std::string& path);
std::string GetPathFileName(const std::string& path);
// The text after the last "." of the file name; empty when it has none.
std::string GetPathExtension(const std::string& path);
// The prefixes of path up to each backslash, one per call from position 0: the root with
// its backslash, then each further directory without it. False at the end (the rest has
// no backslash or ends in one).
bool GetNextPathPrefix(std::string& out, size_t& position, const std::string& path);
// The current drive in front when none is given, the drive's current directory in front
// of a relative directory, "." dropped and ".." resolved; lower case.
std::string MakeAbsolutePath(const std::string& path);
// The current directory's text, empty when it cannot be read whole.
std::string CurrentDirectoryText();
// Gives a name without extension the first pattern's extension; a name that ends in "."
// only loses the dot. Nothing changes when the pattern has no extension.
void AddDefaultExtension(std::string& path, const std::string& patterns);
// Whether the file name part keeps to eight characters before its dot and three after.
bool IsShortFileName(const std::string& name);
// True when the path names no single file: empty, a directory, or a pattern.
bool NamesNoSingleFile(const std::string& path);
// The pattern list of a type entry: the text between "(" and ")" (all of it without "(").
std::string TypeEntryPattern(const std::string& entry);
// "*." and the entry's text up to its first blank: the pattern of an "EXT - description" entry.
std::string ExtensionEntryPattern(const std::string& entry);

// The drive-space text from the free and total bytes: "1.50Mb / 20.00Mb".
std::string FormatDriveSpace(double freeBytes, double totalBytes);

// The entries of the drive and directory lists. Each carries what its owner-drawn line shows
// beside the plain name, and the readers of a list take the name back out of it.
// A drive: "c: [label],1", the drive text and its glyph (0 removable, 1 fixed, 2 network,
// 3 CD-ROM, 4 RAM drive).
struct DriveEntry {
  std::string text;
  int16_t glyph = 0;
};
std::string FormatDriveEntry(const std::string& text, int16_t glyph);
// The entry's parts; an entry without a glyph is all text, with glyph 0.
DriveEntry ParseDriveEntry(const std::string& entry);
// A directory: "name,level,kind,path", its last path component ("c:\" for a root), its level
// (0 for the root), its kind (0 an ancestor of the current directory, 1 the current one, 2 a
// subdirectory) and its full path.
struct DirectoryEntry {
  std::string name;
  int16_t level = 0;
  int16_t kind = 0;
  std::string path;
};
std::string FormatDirectoryEntry(const DirectoryEntry& entry);
// False when the text is no directory entry. A name that holds commas itself is told
// from the fields by the path, which ends in "\" and the name (or is the root it shows).
bool ParseDirectoryEntry(const std::string& text, DirectoryEntry& entry);

// The lists of a dialog, by control id.
// The file list: emptied, then the ordinary files matching each ";"-separated pattern.
void FillFileList(HWND dialog, int listId, const std::string& patterns);
// The directory list: the ancestors of the current directory, itself and its
// subdirectories, sorted; the path display shows the directory. The current entry is
// selected. Nothing changes when the current directory cannot be read.
void FillDirectoryList(HWND dialog, int listId, int pathId);
// The drives of the drive map, "c: [label]" in lower case (removable and CD-ROM drives with a
// label only when current), each entry with its glyph.
void FillDriveList(HWND dialog, int comboId);
// The drive-space text into spaceId (when show is set) and the current drive selected.
void UpdateDriveSpace(HWND dialog, int comboId, int spaceId, bool show);
// The full path of the selected directory entry; empty when none is selected.
std::string SelectedDirectoryPath(HWND dialog, int listId);
// Whether a combo box notification ends a choice: the list closing up, or a change of
// selection made while the list is not dropped (the arrow keys on a closed combo).
bool ComboChoiceMade(HWND dialog, int comboId, uint16_t code, uint16_t endCode = CBN_CLOSEUP);
// The drive of the drive combo's selected entry ("c:"); empty when none is selected.
std::string SelectedDriveName(HWND dialog, int comboId);
// Whether the selected directory entry is the current directory.
bool IsCurrentDirectorySelected(HWND dialog, int listId);
// Lower case into the field, all of it selected.
void SetNameFieldText(HWND dialog, int editId, const std::string& text);

}  // namespace dialogs
