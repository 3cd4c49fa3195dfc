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

std::string CurrentDirectoryText() {
  char buffer[kDirectoryTextMax + 1] = {};
  const uint32_t length = foundation::GetCurrentDirectoryPath(buffer, sizeof buffer);
  return length && length < sizeof buffer ? std::string(buffer) : std::string();
}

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

CCatalogFileDialog::CCatalogFileDialog(uint16_t templateId, uint16_t menuId, int16_t mode)
    : CQmModalDialog(templateId, &m_map[1], 0x22, 0), m_mode(mode), m_fileMenu(menuId) {
  framework::InitEventMapEntry(0, nullptr, 0, &m_map[0]);
  size_t next = 1;
  if (menuId) framework::InitEventMapEntry(FILEDLG_OPTIONS, &m_fileMenu, 0, &m_map[next++]);
  framework::InitEventMapEntry(FILEDLG_DIRECTORIES, &m_directoryList, 0, &m_map[next++]);
  framework::InitEventMapEntry(FILEDLG_DRIVES, &m_driveList, 0, &m_map[next++]);
  framework::InitEventMapEnd(&m_map[next]);
  m_map[next].target = &m_member;
}

std::string CCatalogFileDialog::SelectedTypePattern() const {
  HWND types = GetDlgItem(m_hWnd, FILEDLG_TYPES);
  const LRESULT index = SendMessage(types, CB_GETCURSEL, 0, 0);
  if (index < 0) return std::string();
  char text[160] = {};
  if (SendMessage(types, CB_GETLBTEXTLEN, WPARAM(index), 0) >= LRESULT(sizeof text))
    return std::string();
  SendMessage(types, CB_GETLBTEXT, WPARAM(index), LPARAM(text));
  return TypeEntryPattern(text);
}

std::string CCatalogFileDialog::FieldText() const {
  char text[kNormalizedPathMax + 1] = {};
  GetDlgItemText(m_hWnd, FILEDLG_NAME, text, sizeof text);
  return text;
}

void CCatalogFileDialog::RefreshLists() {
  CErrorModeScope quiet;
  UpdateDriveSpace(m_hWnd, FILEDLG_DRIVES, FILEDLG_SPACE, true);
  FillDirectoryList(m_hWnd, FILEDLG_DIRECTORIES, FILEDLG_PATH);
  FillFileList(m_hWnd, FILEDLG_FILES, m_filter);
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
  FillTypeList(m_path);
  if (SendDlgItemMessage(m_hWnd, FILEDLG_TYPES, CB_GETCURSEL, 0, 0) < 0)
    SendDlgItemMessage(m_hWnd, FILEDLG_TYPES, CB_SETCURSEL, 0, 0);
  try {
    m_filter = SelectedTypePattern();
  } catch (const std::bad_alloc&) {
    m_filter.clear();
  }
  FillDriveList(m_hWnd, FILEDLG_DRIVES);
  std::string start = AppendPathName(m_path, m_filter);
  if (m_path.empty() || NormalizePath(start, m_hWnd) != PATH_OK) {
    char windows[kDirectoryTextMax + 1] = {};
    GetWindowsDirectory(windows, sizeof windows);
    start = AppendPathName(windows, m_filter);
    NormalizePath(start, m_hWnd);
  }
  m_path = start;
  RefreshLists();
  SendDlgItemMessage(m_hWnd, FILEDLG_NAME, EM_LIMITTEXT, kNormalizedPathMax, 0);
  if (GetDlgItem(m_hWnd, FILEDLG_NAME)) SetNameFieldText(m_hWnd, FILEDLG_NAME, m_path);
  CQmModalDialog::OnInitDialog(focus);
  return 1;
}

void CCatalogFileDialog::RememberDirectory() {
  const std::string directory = CurrentDirectoryText();
  if (!directory.empty()) CatalogDirectoryText() = directory;
}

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
    case IDOK:
    case IDCANCEL:
      if (code != framework::EVT_EXECUTE) break;
      EndCatalogFileDialog(id == IDOK ? 1 : 0);
      return 1;
    case FILEDLG_DIRECTORIES:
      if (code != LBN_DBLCLK) break;
      EnterDirectory(SelectedDirectoryPath(dialog, FILEDLG_DIRECTORIES));
      return 1;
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
      HWND list = GetDlgItem(dialog, FILEDLG_FILES);
      const LRESULT index = SendMessage(list, LB_GETCARETINDEX, 0, 0);
      char text[kNormalizedPathMax + 1] = {};
      if (index >= 0 && SendMessage(list, LB_GETTEXTLEN, WPARAM(index), 0) < LRESULT(sizeof text))
        SendMessage(list, LB_GETTEXT, WPARAM(index), LPARAM(text));
      SetNameFieldText(dialog, FILEDLG_NAME, text);
      return 1;
    }
    case FILEDLG_COPY:
    case FILEDLG_DELETE:
    case FILEDLG_RENAME:
      if (code != framework::EVT_EXECUTE) break;
      RunFileOperation(id);
      return 1;
    case FILEDLG_TYPES: {
      // The filter changes once the choice is made, not while the dropped list is browsed.
      if (!ComboChoiceMade(dialog, FILEDLG_TYPES, code, CBN_SELENDOK)) break;
      ApplySelectedType();
      return 1;
    }
    default:
      break;
  }
  return CQmModalDialog::DispatchEvent(id, code, control, target);
}

void CCatalogFileDialog::CFileMenuButton::PreparePopup(HMENU) {}

std::string CCatalogFileDialog::ChosenSourceName() const {
  if (GetDlgItem(m_hWnd, FILEDLG_NAME)) return FieldText();
  // The file list's first selected entry, else the filter.
  const HWND files = GetDlgItem(m_hWnd, FILEDLG_FILES);
  int16_t first = -1;
  char text[kNormalizedPathMax + 1] = {};
  if (SendMessage(files, LB_GETSELITEMS, 1, LPARAM(&first)) == 1 && first >= 0 &&
      SendMessage(files, LB_GETTEXTLEN, WPARAM(first), 0) < LRESULT(sizeof text) &&
      SendMessage(files, LB_GETTEXT, WPARAM(first), LPARAM(text)) > 0)
    return text;
  return m_filter;
}

void CCatalogFileDialog::RunFileOperation(uint16_t command) {
  CCopyFileDialog copy;
  CDeleteFileDialog remove;
  CRenameFileDialog rename;
  CFileBrowseDialog& dialog = command == FILEDLG_COPY     ? static_cast<CFileBrowseDialog&>(copy)
                              : command == FILEDLG_DELETE ? static_cast<CFileBrowseDialog&>(remove)
                                                          : static_cast<CFileBrowseDialog&>(rename);
  // Run over the main window as the catalog's other dialogs are.
  (void)dialog.Run(0, CurrentDirectoryText(), ChosenSourceName());
  FillFileList(m_hWnd, FILEDLG_FILES, m_filter);
  OnFilesChanged();
}

int16_t CCatalogFileDialog::CheckBeforeOk() {
  HWND focus = GetFocus();
  if (focus && focus == GetDlgItem(m_hWnd, FILEDLG_DIRECTORIES)) {
    EnterDirectory(SelectedDirectoryPath(m_hWnd, FILEDLG_DIRECTORIES));
    return 0;
  }
  for (uint16_t combo : {uint16_t(FILEDLG_TYPES), uint16_t(FILEDLG_DRIVES)}) {
    HWND box = GetDlgItem(m_hWnd, combo);
    if (focus && box && (focus == box || IsChild(box, focus))) {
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
  for (char& c : full) c = char(std::toupper(uint8_t(c)));
  const bool exists = foundation::FileExists(full.c_str()) == 1;
  if (exists != (m_mode == 1)) return refuse();
  m_path = full;
  return 1;
}

void CCatalogFileDialog::EndCatalogFileDialog(int16_t ok) {
  if (!ok) {
    m_directoryList.ReleaseGlyphs();
    m_driveList.ReleaseGlyphs();
    EndDialog(IDCANCEL);
    return;
  }
  if (!m_hWnd || !CheckBeforeOk()) return;
  OFSTRUCT parsed{};
  if (OpenFile(m_path.c_str(), &parsed, OF_PARSE) == HFILE_ERROR) return;
  char name[sizeof parsed.szPathName + 1] = {};
  OemToAnsi(parsed.szPathName, name);
  m_path = name;
  m_directoryList.ReleaseGlyphs();
  m_driveList.ReleaseGlyphs();
  EndDialog(IDOK);
}

}  // namespace dialogs
