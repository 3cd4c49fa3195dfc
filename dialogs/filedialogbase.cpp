/*
 * Runs the file dialogs from opening to the accepted path. The lists show the current directory,
 * so a path goes through NormalizePath first and the lists are refilled after it. Control events
 * update m_path and m_filter. OK passes CheckBeforeOk and ValidateChosenPath, which either move
 * the dialog to another directory or pattern and keep it open, or leave a full upper-case name in
 * m_path. Only then are the settings written and the window ended. The drive space switch and the
 * last directory live in the run's state, shared by the program's file dialogs.
 */
#include "dialogs/filedialogbase.h"

#include <cctype>
#include <cstring>

#include "dialogs/dialogcommands.h"
#include "dialogs/filebrowse.h"
#include "dialogs/filedelete.h"
#include "dialogs/filelist.h"
#include "dialogs/filepaths.h"
#include "dialogs/runstate.h"
#include "foundation/filelib.h"
#include "foundation/format.h"
#include "foundation/settings.h"

namespace dialogs {

namespace {

// Both the reading of settings and the type text written by EndFileDialog use a buffer of this
// length plus the terminating zero.
constexpr size_t kProfileTextMax = 120;

// The cast to uint8_t keeps characters above 127 from reaching toupper as negative values, for
// which its behavior is undefined.
std::string Upper(std::string text) {
  for (char& c : text) c = char(std::toupper(uint8_t(c)));
  return text;
}

int16_t Ask(uint16_t message, const std::string& text, uint16_t style, HWND owner) {
  return foundation::ShowMessageFmt(message, text.c_str(), 0, style, owner);
}

// The empty default makes a missing key read as an empty string, which OnInitDialog takes as
// "nothing remembered".
std::string ReadProfile(const std::string& section, const char* key) {
  char buffer[kProfileTextMax + 1] = {};
  foundation::ReadSettingsString(foundation::ProductSettings(), section.c_str(), key, "", buffer,
                                 int16_t(sizeof buffer));
  return buffer;
}

// What this file keeps for the run, in the program's state.
struct FileDialogBaseKept : framework::CStatePart {
  // -1 means not read yet. OnInitDialog replaces a negative value from the settings, so a later
  // change of the setting does not reach dialogs of the same run.
  int16_t driveSpaceSwitch = -1;
  std::string lastDirectory;
};

FileDialogBaseKept& Kept() {
  return RunState<FileDialogBaseKept>(RunPart::kFileDialogBase);
}

// [OnxQA] ShowDriveSpace, read by the first dialog of the run.
int16_t& DriveSpaceSwitch() {
  return Kept().driveSpaceSwitch;
}

}  // namespace

// --- What the file dialogs share ---------------------------------------------------------

std::string CFileBrowsingDialog::FieldText() const {
  char text[kNormalizedPathMax + 1] = {};
  GetDlgItemText(m_hWnd, FILEDLG_NAME, text, sizeof text);
  return text;
}

// A combo box without a selection gives CB_ERR (-1) as its index, which ends here as an empty
// text. The length is asked first because CB_GETLBTEXT takes no buffer size; it excludes the
// terminating zero, so 159 characters still fit and 160 are refused.
std::string CFileBrowsingDialog::TypeEntryText(LRESULT index) const {
  HWND types = GetDlgItem(m_hWnd, FILEDLG_TYPES);
  if (index < 0) return std::string();
  char text[160] = {};
  if (SendMessage(types, CB_GETLBTEXTLEN, WPARAM(index), 0) >= LRESULT(sizeof text))
    return std::string();
  if (SendMessage(types, CB_GETLBTEXT, WPARAM(index), LPARAM(text)) < 0) return std::string();
  return text;
}

std::string CFileBrowsingDialog::SelectedTypeText() const {
  return TypeEntryText(SendDlgItemMessage(m_hWnd, FILEDLG_TYPES, CB_GETCURSEL, 0, 0));
}

// As with the type list, the length is checked before the copy, since LB_GETTEXT is not told the
// size of the buffer. Without a selection the zeroed buffer is returned as an empty text.
std::string CFileBrowsingDialog::FileListText(LRESULT index) const {
  HWND list = GetDlgItem(m_hWnd, FILEDLG_FILES);
  char text[kNormalizedPathMax + 1] = {};
  if (index >= 0 && SendMessage(list, LB_GETTEXTLEN, WPARAM(index), 0) < LRESULT(sizeof text))
    SendMessage(list, LB_GETTEXT, WPARAM(index), LPARAM(text));
  return text;
}

void CFileBrowsingDialog::RefreshLists(bool showSpace) {
  UpdateDriveSpace(m_hWnd, FILEDLG_DRIVES, FILEDLG_SPACE, showSpace);
  FillDirectoryList(m_hWnd, FILEDLG_DIRECTORIES, FILEDLG_PATH);
  FillFileList(m_hWnd, FILEDLG_FILES, m_filter);
}

void CFileBrowsingDialog::OpenAt(const std::string& start, bool showSpace) {
  FillDriveList(m_hWnd, FILEDLG_DRIVES);
  m_path = AppendPathName(start, m_filter);
  // If the start directory cannot be entered, for instance because it was removed since the last
  // run, the Windows directory takes its place with the same filter.
  if (NormalizePath(m_path, m_hWnd) != PATH_OK) {
    char windows[kDirectoryTextMax + 1] = {};
    GetWindowsDirectory(windows, sizeof windows);
    m_path = AppendPathName(windows, m_filter);
    NormalizePath(m_path, m_hWnd);
  }
  RefreshLists(showSpace);
  // The limit on typing matches the buffer in FieldText, so a typed path is read back whole.
  SendDlgItemMessage(m_hWnd, FILEDLG_NAME, EM_LIMITTEXT, kNormalizedPathMax, 0);
  if (GetDlgItem(m_hWnd, FILEDLG_NAME)) SetNameFieldText(m_hWnd, FILEDLG_NAME, m_path);
}

// Any command other than Copy and Delete runs Rename, so callers must pass only these three. The
// dialog's answer is dropped and the file list refilled even after Cancel, because some files may
// have been changed before an operation stopped.
void CFileBrowsingDialog::RunFileOperation(uint16_t command, HWND owner,
                                           const std::string& directory, const std::string& name) {
  CCopyFileDialog copy;
  CDeleteFileDialog remove;
  CRenameFileDialog rename;
  CFileBrowseDialog& dialog = command == FILEDLG_COPY     ? static_cast<CFileBrowseDialog&>(copy)
                              : command == FILEDLG_DELETE ? static_cast<CFileBrowseDialog&>(remove)
                                                          : static_cast<CFileBrowseDialog&>(rename);
  (void)dialog.Run(owner, directory, name);
  FillFileList(m_hWnd, FILEDLG_FILES, m_filter);
}

// A break means the event was not taken here and goes on to CQmModalDialog; a return of 1 ends its
// handling.
int16_t CFileBrowsingDialog::DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                                           framework::CEventTarget* target) {
  switch (id) {
    case IDOK:
    case IDCANCEL:
      if (code != framework::EVT_EXECUTE) break;
      EndWith(id == IDOK ? 1 : 0);
      return 1;
    case FILEDLG_DIRECTORIES:
      if (code != LBN_DBLCLK) break;
      EnterDirectory(SelectedDirectoryPath(m_hWnd, FILEDLG_DIRECTORIES));
      return 1;
    case FILEDLG_COPY:
    case FILEDLG_DELETE:
    case FILEDLG_RENAME:
      if (code != framework::EVT_EXECUTE) break;
      RunFileCommand(id);
      return 1;
    default:
      break;
  }
  return CQmModalDialog::DispatchEvent(id, code, control, target);
}

void CFileBrowsingDialog::EndBrowsing(int result) {
  m_directoryList.ReleaseGlyphs();
  m_driveList.ReleaseGlyphs();
  EndDialog(result);
}

// --- The program's file dialogs ----------------------------------------------------------

std::string& SharedLastDirectory() {
  return Kept().lastDirectory;
}

// The base receives only the address of m_map[1], since the map is not filled until the body runs.
// Entry 0 stays a null entry in front of it. The 13 ids take entries 1 to 13, Help takes 14, the
// toolbox button 15 if there is a pane command, and the end mark follows the last one.
CFileDialogBase::CFileDialogBase(uint16_t templateId, uint16_t menuId, int16_t mode,
                                 uint16_t paneCommand)
    : CFileBrowsingDialog(templateId, &m_map[1], 0, mode),
      m_menuId(menuId),
      m_options(menuId, *this),
      m_pane(paneCommand) {
  framework::InitEventMapEntry(0, nullptr, 0, &m_map[0]);
  const uint16_t ids[] = {
      IDOK,           IDCANCEL,       FILEDLG_PATH,  FILEDLG_DIRECTORIES, FILEDLG_DRIVES,
      FILEDLG_NAME,   FILEDLG_FILES,  FILEDLG_TYPES, FILEDLG_OPTIONS,     FILEDLG_COPY,
      FILEDLG_DELETE, FILEDLG_RENAME, FILEDLG_FIND};
  for (size_t i = 0; i < std::size(ids); ++i) {
    framework::CEventTarget* target = &m_member;
    // Without a menu the options button keeps the plain member as its target, like the other
    // controls.
    if (ids[i] == FILEDLG_OPTIONS && menuId) target = &m_options;
    if (ids[i] == FILEDLG_DIRECTORIES) target = &m_directoryList;
    if (ids[i] == FILEDLG_DRIVES) target = &m_driveList;
    framework::InitEventMapEntry(ids[i], target, 0, &m_map[i + 1]);
  }
  m_mapCount = uint16_t(std::size(ids) + 1);
  // The Help button finds the program's help command once the dialog opens.
  m_helpEntry = m_mapCount++;
  framework::InitEventMapEntry(FILEDLG_HELP, GetHelpButtonCommand(), 0, &m_map[m_helpEntry]);
  if (paneCommand) framework::InitEventMapEntry(FILEDLG_TOOLBOX, &m_pane, 0, &m_map[m_mapCount++]);
  framework::InitEventMapEnd(&m_map[m_mapCount]);
}

// Overwrites the end mark with the new entry and sets a new mark behind it. With a toolbox button
// the count starts at 16, so four additions fill the 21 entries (the last at 19, the mark at 20);
// a further id is ignored without notice.
void CFileDialogBase::AddControlEvent(uint16_t id) {
  if (size_t(m_mapCount) + 1 >= std::size(m_map)) return;
  framework::InitEventMapEntry(id, &m_member, 0, &m_map[m_mapCount]);
  ++m_mapCount;
  framework::InitEventMapEnd(&m_map[m_mapCount]);
}

void CFileDialogBase::AddTypeString(uint16_t stringId) {
  char text[128] = {};
  if (LoadString(AfxGetInstanceHandle(), stringId, text, sizeof text) > 0)
    SendDlgItemMessage(m_hWnd, FILEDLG_TYPES, CB_ADDSTRING, 0, LPARAM(text));
}

// Gives -1 (CB_ERR) when no type is selected.
int16_t CFileDialogBase::SelectedTypeIndex() const {
  return int16_t(SendDlgItemMessage(m_hWnd, FILEDLG_TYPES, CB_GETCURSEL, 0, 0));
}

std::string CFileDialogBase::SelectedTypePattern() const {
  const std::string text = SelectedTypeText();
  if (text.empty()) return std::string();
  return m_typesInParentheses ? TypeEntryPattern(text.c_str())
                              : ExtensionEntryPattern(text.c_str());
}

// With "*.*" selected there is no extension to add to a typed name, so the first entry's pattern
// is used, such as "*.TXT". ValidateChosenPath passes the result to AddDefaultExtension.
std::string CFileDialogBase::DefaultTypePattern() const {
  const std::string pattern = SelectedTypePattern();
  if (GetPathExtension(pattern).find_first_of("*?") == std::string::npos) return pattern;
  const std::string first = TypeEntryText(0);
  if (first.empty()) return pattern;
  return m_typesInParentheses ? TypeEntryPattern(first.c_str())
                              : ExtensionEntryPattern(first.c_str());
}

void CFileDialogBase::RefreshLists() {
  CFileBrowsingDialog::RefreshLists(DriveSpaceSwitch() != 0);
}

// Shows m_path, not what was last typed, so callers set m_path to the wanted text beforehand.
void CFileDialogBase::RestoreField() {
  SetNameFieldText(m_hWnd, FILEDLG_NAME, m_path);
  SetFocus(GetDlgItem(m_hWnd, FILEDLG_NAME));
}

int16_t CFileDialogBase::OnInitDialog(HWND focus) {
  // Fills the Help entry a second time, because the command found at construction may differ from
  // the one present now.
  framework::InitEventMapEntry(FILEDLG_HELP, GetHelpButtonCommand(), 0, &m_map[m_helpEntry]);
  if (DriveSpaceSwitch() < 0)
    DriveSpaceSwitch() =
        foundation::ReadSettingsInt(foundation::ProductSettings(), "OnxQA", "ShowDriveSpace", 1);
  m_ended = 0;
  SendDlgItemMessage(m_hWnd, FILEDLG_TYPES, CB_RESETCONTENT, 0, 0);
  // Runs before the settings are read, since the subclass may set m_section here. A nonzero answer
  // means that the selection is left as the subclass made it. Otherwise LastType is searched from
  // the top of the list, and the first entry is selected when nothing was remembered or found.
  if (FillTypeList() == 0) {
    const std::string last = ReadProfile(m_section, "LastType");
    if (last.empty() || SendDlgItemMessage(m_hWnd, FILEDLG_TYPES, CB_SELECTSTRING, WPARAM(-1),
                                           LPARAM(last.c_str())) == CB_ERR)
      SendDlgItemMessage(m_hWnd, FILEDLG_TYPES, CB_SETCURSEL, 0, 0);
  }
  // Needs the selected type, so it follows the type list and precedes OpenAt, which appends the
  // filter to the start directory.
  m_filter = SelectedTypePattern();
  // With the lock set, dialogs open where the last one ended, whatever their section. Until one
  // has ended with OK in this run the shared directory is empty, and the section's own LastDir is
  // used.
  const bool locked = foundation::ReadSettingsInt(foundation::ProductSettings(), "Preferences",
                                                  "LockFileDialogs", 0) != 0;
  std::string start = locked && !SharedLastDirectory().empty() ? SharedLastDirectory()
                                                               : ReadProfile(m_section, "LastDir");
  OpenAt(start, DriveSpaceSwitch() != 0);
  CQmModalDialog::OnInitDialog(focus);
  return 1;
}

// A path that cannot be entered returns before the lists and the name field are touched.
void CFileDialogBase::EnterPath(std::string path) {
  m_path = AppendPathName(path, m_filter);
  if (NormalizePath(m_path, m_hWnd) != PATH_OK) return;
  RefreshLists();
  SetNameFieldText(m_hWnd, FILEDLG_NAME, m_path);
}

int16_t CFileDialogBase::DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                                       framework::CEventTarget* target) {
  HWND dialog = m_hWnd;
  switch (id) {
    case FILEDLG_DRIVES: {
      if (!ComboChoiceMade(dialog, FILEDLG_DRIVES, code)) break;
      m_path = SelectedDriveName(dialog, FILEDLG_DRIVES) + m_filter;
      // On a drive that cannot be entered the directory and file lists stay as they are, and only
      // the space display is updated, with its figure turned off.
      if (NormalizePath(m_path, dialog) != PATH_OK) {
        UpdateDriveSpace(dialog, FILEDLG_DRIVES, FILEDLG_SPACE, false);
        return 1;
      }
      RefreshLists();
      return 1;
    }
    case FILEDLG_NAME: {
      if (code != EN_CHANGE) break;
      m_path = FieldText();
      // A typed trailing backslash, as in "C:\DOCS\", moves the dialog into that directory at
      // once, without waiting for OK. Other text is only remembered in m_path.
      if (!m_path.empty() && m_path.back() == '\\' && NormalizePath(m_path, dialog) == PATH_OK) {
        std::string keep = m_filter;
        RefreshLists();
        m_filter = keep;
      }
      return 1;
    }
    case FILEDLG_FILES: {
      if (code != LBN_SELCHANGE && code != LBN_DBLCLK) break;
      m_path = FileListText(SendDlgItemMessage(dialog, FILEDLG_FILES, LB_GETCURSEL, 0, 0));
      SetNameFieldText(dialog, FILEDLG_NAME, m_path);
      // The name is already in the field here, which matters because the checks of OK read the
      // field again.
      if (code == LBN_DBLCLK) EndFileDialog(1);
      return 1;
    }
    case FILEDLG_FIND:
      if (code != framework::EVT_EXECUTE || !m_find) break;
      RunFind();
      return 1;
    case FILEDLG_TYPES: {
      if (!ComboChoiceMade(dialog, FILEDLG_TYPES, code)) break;
      m_filter = SelectedTypePattern();
      m_path = FieldText();
      // A pattern in the field is replaced by the new type's pattern, but the name of a single
      // file typed by the user is kept and only the list changes.
      if (NamesNoSingleFile(m_path)) {
        m_path = m_filter;
        FillFileList(dialog, FILEDLG_FILES, m_filter);
        SetNameFieldText(dialog, FILEDLG_NAME, m_path);
      } else {
        FillFileList(dialog, FILEDLG_FILES, m_filter);
      }
      return 1;
    }
    default:
      break;
  }
  return CFileBrowsingDialog::DispatchEvent(id, code, control, target);
}

void CFileDialogBase::COptionsButton::PreparePopup(HMENU popup) {
  if (!m_dialog.m_find) EnableMenuItem(popup, FILEDLG_FIND, MF_BYCOMMAND | MF_GRAYED);
}

std::string CFileDialogBase::PathDisplayText() const {
  char text[kDirectoryTextMax + 1] = {};
  GetDlgItemText(m_hWnd, FILEDLG_PATH, text, sizeof text);
  return text;
}

void CFileDialogBase::RunFileOperation(uint16_t command) {
  CFileBrowsingDialog::RunFileOperation(command, m_hWnd, PathDisplayText(), FieldText());
  RestoreField();
}

// Goes through the name field because ValidateChosenPath reads its path from there. The focus must
// be moved too: if it stayed in the directory list or on a combo box, CheckBeforeOk would treat OK
// as a choice in that control and keep the dialog open.
void CFileDialogBase::AcceptFoundFile(const std::string& path) {
  SetDlgItemText(m_hWnd, FILEDLG_NAME, path.substr(0, kNormalizedPathMax).c_str());
  SetFocus(GetDlgItem(m_hWnd, FILEDLG_NAME));
  EndFileDialog(1);
}

// Three outcomes: the subclass takes the first chosen file and ends the dialog through its own
// checks, a successful Find ends it as cancelled with an empty path, or it stays open with the
// file list refilled and the field restored.
void CFileDialogBase::RunFind() {
  const bool found = m_find->Run(m_hWnd, PathDisplayText(), FieldText()) != 0;
  if (found && !m_find->ChosenFiles().empty() && TakeFoundFile(m_find->ChosenFiles().front()))
    return;
  if (found && EndsAfterFind()) {
    BeforeEnd();
    m_path.clear();
    EndDialog(IDCANCEL);
    return;
  }
  FillFileList(m_hWnd, FILEDLG_FILES, m_filter);
  RestoreField();
}

// What OK means depends on the focus. In the directory list it enters the selected directory, and
// so it does on the OK button while a directory other than the current one is selected. In the
// type or drive box it only puts the focus on the box. In these cases the answer is 0 and the
// dialog stays open.
int16_t CFileDialogBase::CheckBeforeOk() {
  HWND focus = GetFocus();
  HWND directories = GetDlgItem(m_hWnd, FILEDLG_DIRECTORIES);
  if (focus && (focus == directories || (focus == GetDlgItem(m_hWnd, IDOK) &&
                                         !IsCurrentDirectorySelected(m_hWnd, FILEDLG_DIRECTORIES) &&
                                         SendMessage(directories, LB_GETCURSEL, 0, 0) >= 0))) {
    EnterPath(SelectedDirectoryPath(m_hWnd, FILEDLG_DIRECTORIES));
    return 0;
  }
  for (uint16_t combo : {uint16_t(FILEDLG_TYPES), uint16_t(FILEDLG_DRIVES)}) {
    HWND box = GetDlgItem(m_hWnd, combo);
    // IsChild covers the case where the focus is in a window inside the combo box instead of the
    // box itself.
    if (focus && box && (focus == box || IsChild(box, focus))) {
      SetFocus(box);
      return 0;
    }
  }
  return ValidateChosenPath();
}

// First resolves the directory, then treats an empty name or a pattern as a request to list files,
// and last checks a single file according to the mode. Only that last step can answer 1.
int16_t CFileDialogBase::ValidateChosenPath() {
  HWND dialog = m_hWnd;
  m_path = FieldText();
  int16_t r = NormalizePath(m_path, dialog);
  bool noSingleFile = NamesNoSingleFile(m_path);
  if (r == PATH_NO_DIRECTORY) {
    std::string copy = MakeAbsolutePath(m_path);
    // NormalizePath changes its argument, so it is tried on a copy of the absolute path; the
    // original is still needed for creating the directory. In mode 1 a missing directory is
    // refused without the offer to create it.
    std::string probe = copy;
    bool invalid = Mode() == 1 || NormalizePath(probe, dialog) == PATH_OK;
    if (!invalid) {
      const size_t semicolon = copy.rfind(';');
      // A semicolon may separate patterns in the name part but not stand in the directory. In
      // "C:\A;B\C.TXT" it is at 4, before the last backslash at 6, and the path is refused; in
      // "C:\NEW\*.A;*.B" it is at 10, after the backslash at 6, and passes.
      if (semicolon != std::string::npos && semicolon < copy.rfind('\\')) invalid = true;
    }
    if (!invalid) {
      const std::string holder = GetPathDirectory(copy);
      if (Ask(MSG_CREATE_DIRECTORY, Upper(holder), MB_YESNO | MB_ICONEXCLAMATION, dialog) ==
          IDYES) {
        std::string prefix;
        size_t position = 0;
        // Walks down the path one prefix at a time, entering the directories that exist and making
        // and entering those that do not. After the last one the new directory is current.
        while (GetNextPathPrefix(prefix, position, copy)) {
          if (foundation::SetCurrentDirectoryPath(prefix.c_str())) continue;
          if (foundation::MakeDirectory(prefix.c_str()) &&
              foundation::SetCurrentDirectoryPath(prefix.c_str()))
            continue;
          m_path = MakeAbsolutePath(m_path);
          Ask(MSG_CREATE_FAILED, std::string(), MB_OK | MB_ICONEXCLAMATION, dialog);
          invalid = true;
          break;
        }
      } else {
        invalid = true;
      }
    }
    // Reached also after No to the question and after a failed creation, so the latter shows two
    // messages in turn.
    if (invalid) {
      Ask(MSG_INVALID_PATH, std::string(), MB_OK | MB_ICONEXCLAMATION, dialog);
      RestoreField();
      return 0;
    }
    // The directory part has been entered by now, so only the name remains, and whether it is a
    // pattern must be decided again.
    m_path = GetPathFileName(copy);
    noSingleFile = NamesNoSingleFile(m_path);
  } else if (r == PATH_DRIVE_NOT_READY) {
    RestoreField();
    return 0;
  } else if (r == PATH_NO_DRIVE) {
    Ask(MSG_INVALID_DRIVE, std::string(), MB_OK | MB_ICONEXCLAMATION, dialog);
    RestoreField();
    return 0;
  }
  // OK on an empty name returns to the selected type's pattern and keeps the dialog open.
  if (m_path.empty()) {
    m_filter = SelectedTypePattern();
    m_path = m_filter;
    RefreshLists();
    RestoreField();
    return 0;
  }
  // A typed pattern becomes the new filter: "*.BAK" and OK list the matching files instead of
  // ending the dialog.
  if (noSingleFile) {
    m_filter = GetPathFileName(m_path);
    RefreshLists();
    SetNameFieldText(dialog, FILEDLG_NAME, m_path);
    return 0;
  }
  // Kept from before the default extension is added, so that after a refusal the field shows what
  // the user typed.
  const std::string typed = m_path;
  AddDefaultExtension(m_path, DefaultTypePattern());
  auto refuse = [&] {
    RefreshLists();
    m_path = typed;
    RestoreField();
    return int16_t(0);
  };
  if (!IsShortFileName(m_path)) {
    Ask(MSG_INVALID_FILENAME, Upper(GetPathFileName(m_path)), MB_OK | MB_ICONEXCLAMATION, dialog);
    return refuse();
  }
  // DOS names are blind to case: the chosen file is handed on in upper case.
  std::string full = Upper(AppendPathName(CurrentDirectoryText(), m_path));
  if (Mode() == 1) {
    if (foundation::FileExists(full.c_str()) == 1) {
      m_path = full;
      return 1;
    }
    Ask(MSG_FILE_NOT_FOUND, full, MB_OK | MB_ICONEXCLAMATION, dialog);
    return refuse();
  }
  // The two hooks enclose the checks of a file to be written. EndFileChecks must run after a
  // refusal too, so the branches between them set accepted instead of returning.
  BeginFileChecks();
  bool accepted = true;
  if (IsFileOpenAsDrawing(full)) {
    Ask(MSG_OPEN_AS_DRAWING, std::string(), MB_OK | MB_ICONEXCLAMATION, dialog);
    accepted = false;
  } else if (foundation::FileExists(full.c_str()) == 1) {
    // Opening for reading and writing tests whether the existing file can be written; a read-only
    // one fails here. It is closed again before the user is asked about overwriting.
    HFILE file = foundation::OpenFileMode(full.c_str(), OF_READWRITE);
    if (file == HFILE_ERROR) {
      Ask(28712, std::string(), MB_OK | MB_ICONEXCLAMATION, dialog);
      accepted = false;
    } else {
      foundation::CloseFile(file);
      accepted = Ask(28694, full, MB_YESNO | MB_ICONEXCLAMATION, dialog) == IDYES;
    }
  }
  EndFileChecks();
  if (!accepted) return refuse();
  m_path = full;
  return 1;
}

// Cancel skips the checks and writes no settings. With OK the type and directory are saved before
// BeforeEnd and the end of the window, as the type's text is read from its control.
void CFileDialogBase::EndFileDialog(int16_t ok) {
  if (ok) {
    if (!CheckBeforeOk()) return;
    char type[kProfileTextMax + 1] = {};
    GetDlgItemText(m_hWnd, FILEDLG_TYPES, type, sizeof type);
    const std::string directory = GetPathDirectory(m_path);
    foundation::WriteSettingsString(foundation::ProductSettings(), m_section.c_str(), "LastType",
                                    type);
    foundation::WriteSettingsString(foundation::ProductSettings(), m_section.c_str(), "LastDir",
                                    directory.c_str());
    // The lock is read again here, so a directory is shared only if the setting is on when the
    // dialog ends.
    if (foundation::ReadSettingsInt(foundation::ProductSettings(), "Preferences", "LockFileDialogs",
                                    0))
      SharedLastDirectory() = directory;
  }
  BeforeEnd();
  EndBrowsing(ok ? IDOK : IDCANCEL);
}

}  // namespace dialogs
