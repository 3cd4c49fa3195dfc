/*
 * Lets the user pick a standalone program and a target drive, then packs the program for diskettes
 * under a progress dialog. CopyShowToDiskettes runs the modal dialog. OnInitDialog fills its drive
 * list, and BeforeEnd turns the chosen drive into m_target. The command reads Path() and
 * TargetPath() once the dialog has returned IDOK, and an empty one ends it like a cancel.
 */
#include "ui/showmedia/diskettedialog.h"

#include <cctype>

#include "dialogs/progressdialog.h"
#include "foundation/filelib.h"
#include "foundation/units.h"
#include "showmedia/diskettes.h"
#include "showmedia/showcontainer.h"
#include "win/kernel.h"
#include "win/user.h"

namespace showmedia {

CCopyDisketteDialog::CCopyDisketteDialog() : CShowFileDialog(kCopyDisketteTemplate, 0, 1) {}

int16_t CCopyDisketteDialog::FillTypeList() {
  return SetUpInstallerFileDialog(*this);
}

int16_t CCopyDisketteDialog::OnInitDialog(HWND focus) {
  const int16_t answer = CShowFileDialog::OnInitDialog(focus);
  // Every drive there is; the first removable one is chosen.
  HWND drives = GetDlgItem(m_hWnd, DISKETTE_TARGET_DRIVE);
  LRESULT chosen = -1;
  for (int d = 0; drives && d < 26; ++d) {
    const UINT type = GetDriveType(d);
    if (type < DRIVE_REMOVABLE) continue;
    const char text[3] = {char('a' + d), ':', 0};
    const LRESULT at = SendMessage(drives, CB_ADDSTRING, 0, LPARAM(text));
    // CB_ADDSTRING answers with the entry's index, so chosen is a list position and not a drive
    // number.
    if (at >= 0 && type == DRIVE_REMOVABLE && chosen < 0) chosen = at;
  }
  if (drives) SendMessage(drives, CB_SETCURSEL, WPARAM(chosen < 0 ? 0 : chosen), 0);
  return answer;
}

// Each early return leaves m_target empty, and CopyShowToDiskettes then answers 0. With drive a:
// chosen, a path of "a:\shows\x.exe" gives "A:\shows\" and one of "c:\shows\x.exe" gives "A:\".
void CCopyDisketteDialog::BeforeEnd() {
  m_target.clear();
  char text[8] = {};
  HWND drives = GetDlgItem(m_hWnd, DISKETTE_TARGET_DRIVE);
  const LRESULT at = drives ? SendMessage(drives, CB_GETCURSEL, 0, 0) : -1;
  // The length is checked first because CB_GETLBTEXT copies the whole entry without knowing the
  // size of text.
  if (at < 0 || SendMessage(drives, CB_GETLBTEXTLEN, WPARAM(at), 0) >= LRESULT(sizeof text)) return;
  SendMessage(drives, CB_GETLBTEXT, WPARAM(at), LPARAM(text));
  const char letter = char(std::toupper(uint8_t(text[0])));
  if (letter < 'A' || letter > 'Z') return;
  const char drive[3] = {letter, ':', 0};
  // The dialog's directory, when it lies on the target drive.
  char pathDrive[8] = {}, directory[260] = {};
  const std::string shown = Path().empty() ? std::string() : Path();
  if (!shown.empty()) foundation::SplitPath(shown.c_str(), pathDrive, directory, nullptr, nullptr);
  const bool same = std::toupper(uint8_t(pathDrive[0])) == uint8_t(letter);
  char joined[300] = {};
  foundation::MakePath(joined, drive, same && directory[0] ? directory : "\\", nullptr, nullptr);
  m_target = joined;
}

int16_t CopyShowToDiskettes(HWND owner) {
  CCopyDisketteDialog dialog;
  if (dialog.DoModal(kCopyDisketteTemplate, CWnd::FromHandle(owner), nullptr) != IDOK ||
      dialog.Path().empty() || dialog.TargetPath().empty())
    return 0;
  dialogs::CProgressScope progress(
      foundation::LoadProgramString(STR_SHOW_CREATING_ARCHIVE, "Creating Archive File"));
  const bool copied = PackShowForDiskettes(dialog.Path().c_str(), dialog.TargetPath().c_str(),
                                           owner, progress.Window());
  return copied ? 1 : 0;
}

}  // namespace showmedia
