// The file dialogs' Delete: one file deleted after the checks and the question the user
// asked for in the Preferences (Confirm File Delete).
#pragma once

#include <cstdint>
#include <string>

#include "nativefile/profiledocument.h"
#include "win/windows.h"

namespace dialogs {

enum : uint16_t {
  MSG_DELETE_INVALID_NAME = 28686,  // "Invalid filename %s"
  MSG_DELETE_READ_ONLY = 28736,     // "This file is read-only."
  MSG_DELETE_CONFIRM = 28737,       // "Are you sure that you want to delete %s?"
  MSG_DELETE_FAILED = 28738,        // "Could not delete %s."
};
// The help contexts of the four messages.
enum : int16_t {
  HELP_DELETE_INVALID_NAME = 20018,
  HELP_DELETE_READ_ONLY = 20024,
  HELP_DELETE_CONFIRM = 20001,
  HELP_DELETE_FAILED = 20012,
};
// The profile entry of the question: section 104, key 1004 (default 1, asked).
inline constexpr uint16_t kConfirmDeleteSection = 104;
inline constexpr uint16_t kConfirmDeleteKey = 1004;

// A name the file dialogs take: at most 12 characters after the last backslash, an extension
// of at most 3, and a name the system can parse.
bool IsValidDeleteName(const std::string& name);

// Deletes one file: an invalid name or a read-only file is told and not deleted; with the
// question on, Yes deletes, No keeps the file, Cancel keeps it and answers 0 so that the
// caller deletes no further files. A file that was not deleted or kept is told as "Could not
// delete". 1 unless cancelled.
int16_t DeleteFileConfirmed(
    const std::string& name, HWND owner,
    nativefile::CProfileDocument& profile = nativefile::GetProfileDocument());

}  // namespace dialogs
