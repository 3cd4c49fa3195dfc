/*
 * Lets the user choose where the catalog is read from (local, network or CD-ROM), browse to its
 * directory and switch automatic pasting. The three directories are edited as working copies,
 * loaded when the dialog opens and written to the settings only by a successful save. Browsing
 * works through the process's current directory: a chosen path is entered, the lists are filled
 * from it, and saving reads it back for a local or network catalog. The radio buttons are the only
 * record of the chosen location, so they must be set before the lists are filled.
 */
#include "ui/catalog/preferencesdialog.h"

#include "catalog/catalogdata.h"
#include "catalog/catalogmessage.h"
#include "catalog/catalogsettings.h"
#include "dialogs/catalogdialogpieces.h"
#include "dialogs/filepaths.h"
#include "foundation/filelib.h"
#include "ui/catalog/catalogmanager.h"
#include "ui/catalog/catalogwindow.h"
#include "ui/catalog/searchdialog.h"

namespace catalog {

namespace {

constexpr uint16_t kNoCatalogHere = 20038;

std::string CurrentDirectory() {
  char text[dialogs::kDirectoryTextMax + 1] = {};
  foundation::GetCurrentDirectoryPath(text, sizeof text);
  return text;
}

// One match of either pattern is enough. The search handle is freed at once, since only the
// existence of a file matters.
bool HasSubjectFiles(const std::string& directory) {
  for (const char* pattern : {"*.MED", "*.CAT"}) {
    foundation::FindFileInfo info;
    HGLOBAL h =
        foundation::FindFirstFileInfo(dialogs::AppendPathName(directory, pattern).c_str(), &info);
    if (h != FIND_HANDLE_NONE) {
      foundation::FreeFindHandle(h);
      return true;
    }
  }
  return false;
}

}  // namespace

// Drives 0 to 25 stand for A to Z, and the first of each kind is kept: with CD-ROM drives at 3 and
// 4, m_firstCdRom is 3. The scan runs once per dialog object; a field left negative disables that
// location's radio button and keeps its directory from being saved.
CPreferencesDialog::CPreferencesDialog(CCatalogWindow& window)
    : CQmModalDialog(PREFDLG_TEMPLATE, &m_map[1], 0x22, 0), m_window(window) {
  framework::InitEventMapEntry(0, nullptr, 0, &m_map[0]);
  framework::InitEventMapEnd(&m_map[1]);
  m_map[1].target = &m_commands;
  for (int16_t d = 0; d < 26; ++d) {
    const int16_t kind = foundation::GetDriveKind(d);
    if (kind == foundation::DRIVEKIND_CD_ROM && m_firstCdRom < 0) m_firstCdRom = d;
    if (kind == DRIVE_REMOTE && m_firstNetwork < 0) m_firstNetwork = d;
  }
}

int16_t CPreferencesDialog::Run() {
  return DoModal(PREFDLG_TEMPLATE, nullptr, nullptr);
}

// Returns a reference, so callers also assign through it. Any value other than network or CD-ROM
// means the local directory.
std::string& CPreferencesDialog::DirectoryOf(int16_t location) {
  return location == LOCATION_NETWORK ? m_network : location == LOCATION_CD_ROM ? m_cdRom : m_local;
}

// Reads the controls, so the dialog's window must exist. CD-ROM is the answer when neither of the
// other two is checked.
int16_t CPreferencesDialog::LocationOfRadios() const {
  if (IsDlgButtonChecked(m_hWnd, PREFDLG_LOCAL)) return LOCATION_LOCAL;
  if (IsDlgButtonChecked(m_hWnd, PREFDLG_NETWORK)) return LOCATION_NETWORK;
  return LOCATION_CD_ROM;
}

void CPreferencesDialog::ShowDirectoryControls(bool show) {
  for (uint16_t id : {PREFDLG_DIRECTORIES_LABEL, PREFDLG_DIRECTORY_FRAME, PREFDLG_DIRECTORY,
                      PREFDLG_DIRECTORIES_FRAME, PREFDLG_DIRECTORIES})
    ShowWindow(GetDlgItem(m_hWnd, id), show ? SW_SHOW : SW_HIDE);
}

int16_t CPreferencesDialog::OnInitDialog(HWND focus) {
  const int16_t answer = CQmModalDialog::OnInitDialog(focus);
  m_local = CatalogDirectory(LOCATION_LOCAL);
  m_network = CatalogDirectory(LOCATION_NETWORK);
  m_cdRom = CatalogDirectory(LOCATION_CD_ROM);
  const int16_t location = m_window.State().location;
  const uint16_t radio = location == LOCATION_CD_ROM    ? PREFDLG_CD_ROM
                         : location == LOCATION_NETWORK ? PREFDLG_NETWORK
                                                        : PREFDLG_LOCAL;
  // The button has to be checked before SetUpBrowsing, which asks the radio buttons for the
  // location.
  CheckRadioButton(m_hWnd, PREFDLG_LOCAL, PREFDLG_CD_ROM, radio);
  EnableWindow(GetDlgItem(m_hWnd, PREFDLG_NETWORK), m_firstNetwork >= 0);
  EnableWindow(GetDlgItem(m_hWnd, PREFDLG_CD_ROM), m_firstCdRom >= 0);
  ShowDirectoryControls(radio != PREFDLG_CD_ROM);
  SetUpBrowsing();
  CheckDlgButton(m_hWnd, PREFDLG_AUTOPASTE,
                 m_window.Settings().ReadInt(kManagerSection, kKeyAutoPaste, 0) ? 1 : 0);
  return answer;
}

void CPreferencesDialog::SetUpBrowsing() {
  const int16_t location = LocationOfRadios();
  // A copy is normalized, so the stored directory keeps its text whatever becomes of the path.
  std::string path = DirectoryOf(location);
  (void)dialogs::NormalizePath(path, m_hWnd);
  const UINT mode = SetErrorMode(SEM_FAILCRITICALERRORS);
  // The list kind is 0 for local, 1 for CD-ROM and 2 for network drives.
  dialogs::FillLocationDriveList(location == LOCATION_LOCAL     ? 0
                                 : location == LOCATION_NETWORK ? 2
                                                                : 1,
                                 GetDlgItem(m_hWnd, PREFDLG_DRIVES));
  dialogs::FillDirectoryList(m_hWnd, PREFDLG_DIRECTORIES, PREFDLG_DIRECTORY);
  SetErrorMode(mode);
}

void CPreferencesDialog::OpenSelectedDirectory() {
  std::string path = dialogs::SelectedDirectoryPath(m_hWnd, PREFDLG_DIRECTORIES);
  if (path.empty()) return;
  std::string entered = path;
  // The stored directory and the list change only when the path could be entered; after a failure
  // both still show the former directory.
  if (dialogs::NormalizePath(entered, m_hWnd) == dialogs::PATH_OK) {
    DirectoryOf(LocationOfRadios()) = CurrentDirectory();
    dialogs::FillDirectoryList(m_hWnd, PREFDLG_DIRECTORIES, PREFDLG_DIRECTORY);
  }
}

void CPreferencesDialog::ChooseDrive() {
  const HWND drives = GetDlgItem(m_hWnd, PREFDLG_DRIVES);
  const std::string drive = dialogs::SelectedDriveName(m_hWnd, PREFDLG_DRIVES);
  if (drive.empty()) return;
  // The backslash matters: "d:" alone means the current directory on that drive, "d:\" its root.
  const std::string root = drive + "\\";
  const int16_t location = LocationOfRadios();
  DirectoryOf(location) = root;
  std::string entered = root;
  // Set before the path is tried, so that an empty or unready drive does not raise the system's
  // own error box.
  const UINT mode = SetErrorMode(SEM_FAILCRITICALERRORS);
  if (dialogs::NormalizePath(entered, m_hWnd) == dialogs::PATH_OK) {
    dialogs::FillLocationDriveList(location == LOCATION_LOCAL     ? 0
                                   : location == LOCATION_NETWORK ? 2
                                                                  : 1,
                                   drives);
    dialogs::FillDirectoryList(m_hWnd, PREFDLG_DIRECTORIES, PREFDLG_DIRECTORY);
  } else {
    // The drive could not be entered, so the list goes back to the current one: drive 2 gives
    // "c:", searched as a prefix without regard to case. If it is not listed, the first line is
    // chosen. CB_SETCURSEL sends no CBN_SELCHANGE, so this does not call ChooseDrive again.
    const std::string current = std::string(1, char('a' + foundation::GetCurrentDrive())) + ":";
    LRESULT found = SendMessage(drives, CB_FINDSTRING, WPARAM(-1), LPARAM(current.c_str()));
    SendMessage(drives, CB_SETCURSEL, WPARAM(found == CB_ERR ? 0 : found), 0);
  }
  SetErrorMode(mode);
}

// Answers false, with nothing written and the dialog left open, when the chosen directory has no
// catalog file. Otherwise it stores the settings, brings the window's catalog into line with them
// and answers true.
bool CPreferencesDialog::Save() {
  const bool cd = IsDlgButtonChecked(m_hWnd, PREFDLG_CD_ROM) != 0;
  const std::string catalogFile =
      LoadCatalogText(IDS_CATALOG_FILE) + LoadCatalogText(IDS_INI_EXTENSION);
  // The directory controls are hidden for a CD-ROM, so its stored directory is used; for the other
  // locations the directory browsed to is the current one.
  const std::string directory = cd ? m_cdRom : CurrentDirectory();
  const std::string path = dialogs::AppendPathName(directory, catalogFile);
  const UINT mode = SetErrorMode(SEM_FAILCRITICALERRORS);
  const bool there = foundation::FileExists(path.c_str()) == 1;
  if (!there) {
    // The former error mode is restored before the message, as this way out does not reach the
    // restore further down.
    SetErrorMode(mode);
    ShowCatalogMessage(m_hWnd, kNoCatalogHere);
    return false;
  }
  // Brings the working copy up to date before the directories are written below.
  if (!cd) DirectoryOf(LocationOfRadios()) = CurrentDirectory();
  foundation::CatalogSettingsFile& settings = m_window.Settings();
  settings.WriteString(kManagerSection, "Media", m_local.c_str());
  // Without a drive of the kind, its entry in the settings is left as it was.
  if (m_firstNetwork >= 0) settings.WriteString(kManagerSection, "NetMedia", m_network.c_str());
  if (m_firstCdRom >= 0) settings.WriteString(kManagerSection, "CDMedia", m_cdRom.c_str());
  m_window.Catalog().CloseCurrentSubject();
  const int16_t location = LocationOfRadios();
  // A changed location is opened through the window. For the same location the catalog is opened
  // again if the directory holds subject files, and emptied if it holds none.
  if (location != m_window.State().location) {
    m_window.SelectCatalogLocation(location);
  } else if (HasSubjectFiles(directory)) {
    m_window.ReopenCatalog();
  } else {
    m_window.Catalog().ClearCatalog();
  }
  m_window.RefreshItems();
  SetErrorMode(mode);
  const bool autoPaste = IsDlgButtonChecked(m_hWnd, PREFDLG_AUTOPASTE) != 0;
  settings.WriteInt(kManagerSection, kKeyAutoPaste, autoPaste ? 1 : 0);
  // The manager's copy is set along with the stored value, so the choice applies without the
  // settings being read again.
  m_window.Manager().autoPaste = autoPaste ? 1 : 0;
  return true;
}

int16_t CPreferencesDialog::Commands::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                                  framework::CEventRouter* sender) {
  // The two lists draw their own lines; their notifications are the dialog's.
  if (id == PREFDLG_DIRECTORIES || id == PREFDLG_DRIVES) {
    dialogs::CPathListMember& list =
        id == PREFDLG_DRIVES ? dialog.m_driveList : dialog.m_directoryList;
    // The list member gets the event first; an answer of 0 passes it on to the dialog's own
    // handling, which deals with double clicks and drive choices.
    if (const int16_t answer = list.HandleEvent(id, code, control, sender)) return answer;
  }
  return dialog.PreferencesDialogEvent(id, code);
}

int16_t CPreferencesDialog::PreferencesDialogEvent(uint16_t id, uint16_t code) {
  if (id == kCatalogHelpButton) return CatalogHelpButton(m_hWnd, code);
  const HWND window = m_hWnd;
  // The control is tested along with the code, because list box and combo box notifications share
  // the same small numbers.
  if (id == PREFDLG_DIRECTORIES && code == LBN_DBLCLK) {
    OpenSelectedDirectory();
    return 1;
  }
  if (id == PREFDLG_DRIVES && code == CBN_SELCHANGE) {
    ChooseDrive();
    return 1;
  }
  if (code != framework::EVT_EXECUTE) return 0;
  switch (id) {
    case PREFDLG_LOCAL:
    case PREFDLG_NETWORK:
    case PREFDLG_CD_ROM:
      CheckRadioButton(window, PREFDLG_LOCAL, PREFDLG_CD_ROM, id);
      ShowDirectoryControls(id != PREFDLG_CD_ROM);
      SetUpBrowsing();
      return 1;
    case PREFDLG_SAVE:
    case IDOK:
      // A failed save keeps the dialog open so that another directory can be chosen.
      if (Save()) EndDialog(IDOK);
      return 1;
    case PREFDLG_CANCEL:
    case IDCANCEL:
      // The working copies are simply not written, so the stored directories and the automatic
      // pasting choice stay as they were.
      EndDialog(IDCANCEL);
      return 1;
    default:
      return 0;
  }
}

}  // namespace catalog
