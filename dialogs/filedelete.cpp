/*
 * Deletes a single named file once its name, its read-only state and the user's answer allow it.
 * The two checks run before the question, so the user is not asked about a file that would be
 * refused anyway.
 */
#include "dialogs/filedelete.h"

#include "dialogs/filepaths.h"
#include "foundation/filelib.h"
#include "foundation/format.h"
#include "nativefile/savedocument.h"
#include "win/kernel.h"
#include "win/user.h"

namespace dialogs {

namespace {

int16_t Tell(uint16_t message, const std::string& name, int16_t help, uint16_t style, HWND owner) {
  return foundation::ShowMessageFmt(message, name.c_str(), help, style, owner);
}

}  // namespace

// "REPORT.TEXT" has 11 characters and passes the length test, but with its dot at 6 it leaves 11 -
// 6 - 1 = 4 for the extension and is refused.
bool IsValidDeleteName(const std::string& name) {
  const std::string file = GetPathFileName(name);
  if (file.empty() || file.size() > 12) return false;
  const size_t dot = file.rfind('.');
  if (dot != std::string::npos && file.size() - dot - 1 > 3) return false;
  // OF_PARSE makes OpenFile only parse the name into the OFSTRUCT; no file is opened, so no handle
  // has to be closed.
  OFSTRUCT of{};
  return OpenFile(name.c_str(), &of, OF_PARSE) != HFILE_ERROR;
}

int16_t DeleteFileConfirmed(const std::string& name, HWND owner,
                            nativefile::CProfileDocument& profile) {
  int16_t result = 1;
  // Stays false after a refused check or a failed delete, so a refusal shows its own message and
  // then MSG_DELETE_FAILED as well. The answer is still 1 in these cases, which lets a caller go
  // on to further files.
  bool dealtWith = false;
  if (!IsValidDeleteName(name)) {
    Tell(MSG_DELETE_INVALID_NAME, name, HELP_DELETE_INVALID_NAME, MB_OK | MB_ICONEXCLAMATION,
         owner);
  } else if (nativefile::IsReadOnlyFile(name)) {
    Tell(MSG_DELETE_READ_ONLY, name, HELP_DELETE_READ_ONLY, MB_OK | MB_ICONEXCLAMATION, owner);
  } else {
    int16_t confirm = 1;
    nativefile::GetProfileEntryValue(kConfirmDeleteSection, kConfirmDeleteKey, &confirm, profile);
    const int16_t answer = confirm == 0 ? IDYES
                                        : Tell(MSG_DELETE_CONFIRM, name, HELP_DELETE_CONFIRM,
                                               MB_YESNOCANCEL | MB_ICONEXCLAMATION, owner);
    if (answer == IDYES) {
      dealtWith = foundation::DeleteFileByName(name.c_str()) != 0;
    } else {
      // Keeping the file by choice is no failure, so no message follows. An answer other than Yes
      // or No counts as Cancel and turns the result to 0.
      dealtWith = true;
      if (answer != IDNO) result = 0;
    }
  }
  if (!dealtWith) Tell(MSG_DELETE_FAILED, name, HELP_DELETE_FAILED, MB_OK, owner);
  return result;
}

}  // namespace dialogs
