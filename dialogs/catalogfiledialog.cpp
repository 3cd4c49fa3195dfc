/*
 * Implements a file dialog in which the user browses by drive, directory and file type until OK or
 * Cancel ends it. Control events arrive in DispatchEvent, which changes the directory or filter
 * and refills the lists; events it does not take go on to the browsing base. OK passes through
 * CheckBeforeOk, which may treat the press as a choice in the focused list and keep the dialog
 * open, and then through ValidateChosenPath, which stores the accepted path. The directory last
 * entered lives in the run's state, so it outlasts the dialog object.
 */
#include "dialogs/catalogfiledialog.h"

#include <cctype>
#include <cstring>

#include "dialogs/filebrowse.h"
#include "dialogs/filedialogbase.h"
#include "dialogs/filepaths.h"
#include "dialogs/runstate.h"
#include "foundation/filelib.h"

namespace dialogs {

namespace {

// Suppresses the system's critical-error boxes for a scope. The destructor restores the earlier
// mode on every way out, early returns included, and nested scopes unwind correctly because each
// one saves the mode it found.
class CErrorModeScope {
 public:
  CErrorModeScope() : m_mode(SetErrorMode(SEM_FAILCRITICALERRORS)) {}
  ~CErrorModeScope() { SetErrorMode(m_mode); }

 private:
  UINT m_mode;
};

}  // namespace

namespace {

// What this file keeps for the run, in the program's state.
struct CatalogFileDialogKept : framework::CStatePart {
  std::string directory;
};

CatalogFileDialogKept& Kept() {
  return RunState<CatalogFileDialogKept>(RunPart::kCatalogFileDialog);
}

}  // namespace

std::string& CatalogDirectoryText() {
  return Kept().directory;
}

// The base receives the map from entry 1 on, so entry 0 is set up separately. The next counter
// closes the gap when there is no menu: the end entry lands in slot 4 with a menu and in slot 3
// without. Its target is m_member.
CCatalogFileDialog::CCatalogFileDialog(uint16_t templateId, uint16_t menuId, int16_t mode)
    : CFileBrowsingDialog(templateId, &m_map[1], 0x22, mode), m_fileMenu(menuId) {
  framework::InitEventMapEntry(0, nullptr, 0, &m_map[0]);
  size_t next = 1;
  if (menuId) framework::InitEventMapEntry(FILEDLG_OPTIONS, &m_fileMenu, 0, &m_map[next++]);
  framework::InitEventMapEntry(FILEDLG_DIRECTORIES, &m_directoryList, 0, &m_map[next++]);
  framework::InitEventMapEntry(FILEDLG_DRIVES, &m_driveList, 0, &m_map[next++]);
  framework::InitEventMapEnd(&m_map[next]);
  m_map[next].target = &m_member;
}

std::string CCatalogFileDialog::SelectedTypePattern() const {
  const std::string text = SelectedTypeText();
  return text.empty() ? std::string() : TypeEntryPattern(text);
}

void CCatalogFileDialog::RefreshLists() {
  CErrorModeScope quiet;
  CFileBrowsingDialog::RefreshLists(true);
}

void CCatalogFileDialog::ApplySelectedType() {
  m_filter = SelectedTypePattern();
  FillFileList(m_hWnd, FILEDLG_FILES, m_filter);
  if (GetDlgItem(m_hWnd, FILEDLG_NAME)) SetNameFieldText(m_hWnd, FILEDLG_NAME, m_filter);
}

int16_t CCatalogFileDialog::OnInitDialog(HWND focus) {
  CErrorModeScope quiet;
  m_ended = 0;
  SendDlgItemMessage(m_hWnd, FILEDLG_TYPES, CB_RESETCONTENT, 0, 0);
  // This must come before m_path is read as the start below, because filling the type list may
  // change it.
  FillTypeList(m_path);
  if (SendDlgItemMessage(m_hWnd, FILEDLG_TYPES, CB_GETCURSEL, 0, 0) < 0)
    SendDlgItemMessage(m_hWnd, FILEDLG_TYPES, CB_SETCURSEL, 0, 0);
  try {
    m_filter = SelectedTypePattern();
  } catch (const std::bad_alloc&) {
    // Running out of memory here costs only the filter; the dialog still opens.
    m_filter.clear();
  }
  // Without a start the dialog opens in the Windows directory.
  std::string start = m_path;
  if (start.empty()) {
    char windows[kDirectoryTextMax + 1] = {};
    GetWindowsDirectory(windows, sizeof windows);
    start = windows;
  }
  OpenAt(start, true);
  CQmModalDialog::OnInitDialog(focus);
  return 1;
}

void CCatalogFileDialog::RememberDirectory() {
  const std::string directory = CurrentDirectoryText();
  if (!directory.empty()) CatalogDirectoryText() = directory;
}

// The filter is appended so that the path handed on names files as well as a directory. If the
// path is refused, the lists and the remembered directory stay as they were.
void CCatalogFileDialog::EnterDirectory(const std::string& directory) {
  if (directory.empty()) return;
  CErrorModeScope quiet;
  std::string path = AppendPathName(directory, m_filter);
  if (NormalizePath(path, m_hWnd) != PATH_OK) return;
  RefreshLists();
  RememberDirectory();
}

int16_t CCatalogFileDialog::DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                                          framework::CEventTarget* target) {
  HWND dialog = m_hWnd;
  switch (id) {
    case FILEDLG_DRIVES: {
      if (!dialog) return 1;
      if (!ComboChoiceMade(dialog, FILEDLG_DRIVES, code)) break;
      {
        CErrorModeScope quiet;
        std::string path = SelectedDriveName(dialog, FILEDLG_DRIVES) + m_filter;
        if (NormalizePath(path, dialog) == PATH_OK)
          RefreshLists();
        else
          UpdateDriveSpace(dialog, FILEDLG_DRIVES, FILEDLG_SPACE, false);
      }
      RememberDirectory();
      return 1;
    }
    case FILEDLG_FILES: {
      // A double click chooses nothing here: only OK ends the dialog.
      if (code != LBN_SELCHANGE) break;
      if (!GetDlgItem(dialog, FILEDLG_NAME)) return 1;
      SetNameFieldText(
          dialog, FILEDLG_NAME,
          FileListText(SendDlgItemMessage(dialog, FILEDLG_FILES, LB_GETCARETINDEX, 0, 0)));
      return 1;
    }
    case FILEDLG_TYPES: {
      // The filter changes once the choice is made, not while the dropped list is browsed.
      if (!ComboChoiceMade(dialog, FILEDLG_TYPES, code, CBN_SELENDOK)) break;
      ApplySelectedType();
      return 1;
    }
    default:
      break;
  }
  return CFileBrowsingDialog::DispatchEvent(id, code, control, target);
}

void CCatalogFileDialog::CFileMenuButton::PreparePopup(HMENU) {}

// The name field wins whenever the template has one, even if it is empty.
std::string CCatalogFileDialog::ChosenSourceName() const {
  if (GetDlgItem(m_hWnd, FILEDLG_NAME)) return FieldText();
  // The file list's first selected entry, else the filter.
  const HWND files = GetDlgItem(m_hWnd, FILEDLG_FILES);
  int16_t first = -1;
  char text[kNormalizedPathMax + 1] = {};
  // Asks for one selected index at most, received in a 16-bit variable. The length is checked
  // before the text is fetched, so the text and its terminator fit the buffer.
  if (SendMessage(files, LB_GETSELITEMS, 1, LPARAM(&first)) == 1 && first >= 0 &&
      SendMessage(files, LB_GETTEXTLEN, WPARAM(first), 0) < LRESULT(sizeof text) &&
      SendMessage(files, LB_GETTEXT, WPARAM(first), LPARAM(text)) > 0)
    return text;
  return m_filter;
}

void CCatalogFileDialog::RunFileOperation(uint16_t command) {
  // Run over the main window as the catalog's other dialogs are.
  CFileBrowsingDialog::RunFileOperation(command, 0, CurrentDirectoryText(), ChosenSourceName());
  OnFilesChanged();
}

// OK pressed while a list has the focus means "take this entry", so the choice is carried out and
// 0 keeps the dialog open. Only with the focus elsewhere is the file name checked.
int16_t CCatalogFileDialog::CheckBeforeOk() {
  HWND focus = GetFocus();
  if (focus && focus == GetDlgItem(m_hWnd, FILEDLG_DIRECTORIES)) {
    EnterDirectory(SelectedDirectoryPath(m_hWnd, FILEDLG_DIRECTORIES));
    return 0;
  }
  for (uint16_t combo : {uint16_t(FILEDLG_TYPES), uint16_t(FILEDLG_DRIVES)}) {
    HWND box = GetDlgItem(m_hWnd, combo);
    // The focus may sit in a child window of the combo box rather than in the box itself.
    if (focus && box && (focus == box || IsChild(box, focus))) {
      // The events of a finished choice are replayed through the normal handler. The types handler
      // asks for CBN_SELENDOK by name; the drives handler does not, and is sent CBN_CLOSEUP too.
      DispatchEvent(combo, CBN_SELENDOK, nullptr, nullptr);
      if (combo == FILEDLG_DRIVES) DispatchEvent(combo, CBN_CLOSEUP, nullptr, nullptr);
      return 0;
    }
  }
  return ValidateChosenPath();
}

int16_t CCatalogFileDialog::ValidateChosenPath() {
  HWND dialog = m_hWnd;
  const std::string typed = FieldText();
  // The typed text was saved before anything could change the field, and is put back after the
  // refresh so that the user can correct it.
  auto refuse = [&] {
    RefreshLists();
    if (GetDlgItem(dialog, FILEDLG_NAME)) {
      SetNameFieldText(dialog, FILEDLG_NAME, typed);
      SetFocus(GetDlgItem(dialog, FILEDLG_NAME));
    }
    return int16_t(0);
  };
  std::string path = typed;
  CErrorModeScope quiet;
  // A missing directory is not made, and nothing is asked.
  if (NormalizePath(path, dialog) != PATH_OK || path.empty() || NamesNoSingleFile(path) ||
      !IsShortFileName(path))
    return refuse();
  std::string full = AppendPathName(CurrentDirectoryText(), path);
  // The cast keeps characters above 127 from reaching toupper as negative values.
  for (char& c : full) c = char(std::toupper(uint8_t(c)));
  const bool exists = foundation::FileExists(full.c_str()) == 1;
  // Refuses a missing file in mode 1 and an existing one in mode 0. m_path is assigned only past
  // this point, so a refusal leaves it unchanged.
  if (exists != (Mode() == 1)) return refuse();
  m_path = full;
  return 1;
}

void CCatalogFileDialog::EndCatalogFileDialog(int16_t ok) {
  if (!ok) {
    EndBrowsing(IDCANCEL);
    return;
  }
  if (!m_hWnd || !CheckBeforeOk()) return;
  OFSTRUCT parsed{};
  // OF_PARSE only fills the structure and opens no file. The qualified name comes back in the OEM
  // character set and is converted before it replaces m_path.
  if (OpenFile(m_path.c_str(), &parsed, OF_PARSE) == HFILE_ERROR) return;
  char name[sizeof parsed.szPathName + 1] = {};
  OemToAnsi(parsed.szPathName, name);
  m_path = name;
  EndBrowsing(IDOK);
}

}  // namespace dialogs
