/*
 * Runs the modeless catalog window: it finds the catalog of a location, lists its subjects, shows
 * the pictures of the current subject as cells or as file rows, and hands a chosen item to the
 * manager. Data goes from the location to m_catalog with its settings file and subject list, then
 * through ShowSubject to the open subject and through RefreshItems to m_items, whose order the
 * list controls mirror. Commands, control notifications and owner-draw requests meet in
 * RunCatalogCommand, which calls the other methods. Changing the location or subject drops the
 * items before the subject they index is closed, and RefreshItems has to follow to fill the views
 * again.
 */
#include "ui/catalog/catalogwindow.h"

#include <algorithm>

#include "app/mainframe.h"
#include "catalog/catalogmessage.h"
#include "catalog/catalogsettings.h"
#include "catalog/installer.h"
#include "catalog/mediafile.h"
#include "catalog/subjectfile.h"
#include "dialoglib/pictlist.h"
#include "dialogs/catalogfiledialog.h"
#include "dialogs/eventdispatch.h"
#include "document/viewrecord.h"
#include "foundation/filelib.h"
#include "foundation/waitcursor.h"
#include "framework/eventmap.h"
#include "graphics/rendercontext.h"
#include "platform/classlib/winapp.h"
#include "ui/catalog/addfiledialog.h"
#include "ui/catalog/catalogmanager.h"
#include "ui/catalog/descriptiondialog.h"
#include "ui/catalog/preferencesdialog.h"
#include "ui/catalog/searchdialog.h"
#include "ui/catalog/smalldialogs.h"

namespace catalog {

namespace {

using framework::EVT_EXECUTE;

// The switch command's text names the view it leads to: the button text while the file view is on,
// the file text while the cells are.
constexpr uint16_t kButtonViewText = 20024;
constexpr uint16_t kFileViewText = 20025;
constexpr uint16_t kNoCatalogHere = 20038;
constexpr uint16_t kCheckCd = 20037;
constexpr uint16_t kNotSupported = 20526;
constexpr uint16_t kRemoveSubjectQuestion = 20506;
constexpr uint16_t kSubjectNotDeletable = 20511;
// Base ids to which the location number 0 to 3 is added: location 2 has menu text 20308 and name
// text 20303.
constexpr uint16_t kLocationMenuFirst = 20306;
constexpr uint16_t kLocationNameFirst = 20301;
// Picture-list notifications.
constexpr uint16_t kCellsSelected = 1;
constexpr uint16_t kCellsDragged = 2;
constexpr uint16_t kCellsDoubleClicked = 5;

// The part after the last backslash: "C:\ART\TREE.CGM" gives "TREE.CGM". A path without a
// backslash comes back whole, and one that ends in a backslash gives an empty string.
std::string NamePart(const std::string& path) {
  const size_t slash = path.find_last_of('\\');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Turns off the system's critical-error box while it looks, so a drive without a disk answers
// false instead of stopping with a prompt. An empty path is false without a look at the disk. The
// mode found on entry is put back, so callers that have set their own can call this inside it.
bool Exists(const std::string& path) {
  const UINT mode = SetErrorMode(SEM_FAILCRITICALERRORS);
  const bool there = !path.empty() && foundation::FileExists(path.c_str()) == 1;
  SetErrorMode(mode);
  return there;
}

// Adds a backslash only where one is needed: "C:\ART" and "A.MED" give "C:\ART\A.MED", while "D:"
// gives "D:A.MED", relative to the drive's current directory. An empty directory gives the name
// alone.
std::string Joined(std::string directory, const std::string& name) {
  if (!directory.empty() && directory.back() != '\\' && directory.back() != ':') directory += '\\';
  return directory + name;
}

}  // namespace

// The base takes just the address of m_map[1] here; the entries are filled in the body, once the
// members exist. The target of the end entry is m_commands, whose HandleEvent leads to
// RunCatalogCommand.
CCatalogWindow::CCatalogWindow(CMediaCatalogManager& manager, CCatalogStateProps& state,
                               CCatalogSelectionProps& selection)
    : CQmModelessDialog(kCatalogWindowTemplate, &m_map[1]),
      m_manager(manager),
      m_state(state),
      m_selection(selection) {
  framework::InitEventMapEntry(0, nullptr, 0, &m_map[0]);
  framework::InitEventMapEnd(&m_map[1]);
  m_map[1].target = &m_commands;
  SetSymbolThumbnails(manager.Settings().ReadInt(kManagerSection, kKeyCdThumbs, 0) != 0);
}

// The listener goes first, so a change of the active view can no longer reach an object that is
// being taken down. The window is destroyed before m_items is cleared, because messages sent
// during its destruction may still look items up. The settings are not written here but in Close.
CCatalogWindow::~CCatalogWindow() {
  document::ActiveViewContext().RemoveListener(&m_viewListener);
  if (m_hWnd) ::DestroyWindow(m_hWnd);
  m_items.clear();
  ClearThumbnailCache();
}

foundation::CatalogSettingsFile& CCatalogWindow::Settings() {
  return m_manager.Settings();
}

int16_t CCatalogWindow::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                    framework::CEventRouter* sender) {
  return CatalogCommandHandleEvent(id, code, control, sender);
}

// Answers any code but EVT_EXECUTE with 1 at once. m_running turns away an execute that arrives
// while an earlier one is still at work, for instance inside a dialog it opened, with 0. Without a
// window the base handles the event, with critical-error boxes off. Events that come through
// m_commands go straight to RunCatalogCommand and don't pass this guard.
int16_t CCatalogWindow::CatalogCommandHandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                                  framework::CEventRouter* sender) {
  m_busy = false;
  if (code != EVT_EXECUTE) return 1;
  if (m_running) return 0;
  m_running = true;
  int16_t answer = 0;
  if (m_hWnd) {
    answer = RunCatalogCommand(id, code);
  } else {
    const UINT mode = SetErrorMode(SEM_FAILCRITICALERRORS);
    answer = CQmModelessDialog::HandleEvent(id, code, control, sender);
    SetErrorMode(mode);
  }
  m_running = false;
  return answer;
}

// m_busy stays set during the set-up, so a selection notification raised while the cells are
// filled is not taken for the start of a drag in RunCatalogCommand. The view listener starts after
// the catalog is loaded, and the window is shown after that.
int16_t CCatalogWindow::OnInitDialog(HWND focus) {
  m_busy = true;
  const int16_t answer = CQmModelessDialog::OnInitDialog(focus);
  const UINT mode = SetErrorMode(SEM_FAILCRITICALERRORS);
  InitCatalogWindow();
  SetErrorMode(mode);
  StartListening(focus);
  ShowWindow(m_hWnd, SW_SHOW);
  m_busy = false;
  return answer;
}

// WriteState comes first because it reads the current subject and the subject list. The items and
// the rows go before the subject they were made from is closed. With m_menu at 0, BuildCatalogMenu
// and UpdateCatalogMenu return early instead of using the handle of a closed window's menu.
void CCatalogWindow::Close(int16_t result) {
  WriteState();
  m_items.clear();
  if (m_hWnd) {
    SendDlgItemMessage(m_hWnd, CATWND_CELLS, quilmar::PLM_RESETCONTENT, 0, 0);
    SendDlgItemMessage(m_hWnd, CATWND_LINES, LB_RESETCONTENT, 0, 0);
  }
  ClearThumbnailCache();
  m_catalog.CloseCurrentSubject();
  m_menu = 0;
  m_lineMeasure.Forget();
  StopListeningAndClose(result);
}

// Writes once per opening; InitCatalogWindow clears m_stateSaved again. The search results have
// the index SubjectCount(), which fails the range test below, so the subject name stored earlier
// stays for the next opening.
void CCatalogWindow::WriteState() {
  if (m_stateSaved) return;
  m_stateSaved = true;
  foundation::CatalogSettingsFile& s = Settings();
  s.WriteString(kManagerSection, kKeyCurrentCatalog,
                LoadCatalogText(uint16_t(kLocationNameFirst + m_state.location)).c_str());
  if (m_catalog.view.index >= 0 && m_catalog.view.index < m_catalog.SubjectCount())
    s.WriteString(kManagerSection, kKeyCurrentSubject,
                  m_catalog.subjects[size_t(m_catalog.view.index)].name.c_str());
  if (!dialogs::CatalogDirectoryText().empty())
    s.WriteString(kManagerSection, kKeyCurrentPath, dialogs::CatalogDirectoryText().c_str());
  s.WriteInt(kManagerSection, kKeyFileView, m_fileView ? 1 : 0);
  s.WriteInt(kManagerSection, kKeyAutoThumbs, m_thumbnails ? 1 : 0);
}

// --- set-up --------------------------------------------------------------------------------

void CCatalogWindow::InitCatalogWindow() {
  // The order of this method matters: the view, thumbnail and cell settings are read before
  // BuildCatalogMenu, which makes the menu texts and check marks from them, and the catalog is
  // open before the subject list is filled.
  m_stateSaved = false;
  {
    foundation::CWaitCursorScope wait;
    ReopenCatalog();
  }
  m_fileView = Settings().ReadInt(kManagerSection, kKeyFileView, 0) == 1;
  if (PlacementState() == dialogs::PLACEMENT_FOUND) BringOntoScreen();
  // Read inverted, because the CATCMD_THUMBNAILS posted below toggles it. A stored 1 gives false
  // here and true after the command; a stored 0 or no entry ends as false. Without the posted
  // command the setting would be reversed.
  m_thumbnails = Settings().ReadInt(kManagerSection, kKeyAutoThumbs, 0) != 1;
  m_menu = GetMenu(m_hWnd);
  // Posted, not sent, so it runs after the set-up, when m_items is filled. ToggleThumbnails then
  // also corrects the check mark that BuildCatalogMenu sets from the inverted value.
  PostMessage(m_hWnd, WM_COMMAND, CATCMD_THUMBNAILS, 0);
  m_largeCells = Settings().ReadInt(kManagerSection, kKeyLargeCells, 1) != 0;
  SetCellSize(m_largeCells, false);
  BuildCatalogMenu();
  (void)FillSubjectList(false, true, -1);
  // SwitchView ends in RefreshItems, which fills m_items and selects the first row;
  // UpdateSelection has to come after it to find an item.
  SwitchView(m_fileView);
  (void)UpdateSelection();
}

// Moves the window onto the screen first and cuts it only if it still sticks out. On a screen 640
// wide, a window 300 wide at 500 moves to 340. A window 700 wide at 100 is wider than the screen,
// so it stays at 100 and is cut to end at 640.
void CCatalogWindow::BringOntoScreen() {
  if (!m_hWnd) return;
  HDC screen = GetDC(0);
  const int width = GetDeviceCaps(screen, HORZRES), height = GetDeviceCaps(screen, VERTRES);
  ReleaseDC(0, screen);
  RECT r;
  GetWindowRect(m_hWnd, &r);
  const int w = r.right - r.left, h = r.bottom - r.top;
  if (r.right > width && w < width) r.left = width - w;
  if (r.bottom > height && h < height) r.top = height - h;
  if (r.left < 0) r.left = 0;
  if (r.top < 0) r.top = 0;
  r.right = std::min(r.left + w, width);
  r.bottom = std::min(r.top + h, height);
  SetWindowPos(m_hWnd, 0, r.left, r.top, r.right - r.left, r.bottom - r.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

// Finds a popup by an item it holds, so the result doesn't depend on the popup's place in the
// options menu. It looks in the popups directly under the first menu of the bar and no deeper, and
// returns 0 when there is no menu or the item is not in it.
HMENU CCatalogWindow::PopupByItem(uint16_t firstId) const {
  HMENU options = m_menu ? GetSubMenu(m_menu, 0) : 0;
  if (!options) return 0;
  for (int i = 0; i < GetMenuItemCount(options); ++i) {
    HMENU sub = GetSubMenu(options, i);
    if (!sub) continue;
    for (int j = 0; j < GetMenuItemCount(sub); ++j)
      if (GetMenuItemID(sub, j) == firstId) return sub;
  }
  return 0;
}

// The item for more subjects marks this popup because it stays there, while the recent subjects
// beside it are deleted and inserted again.
HMENU CCatalogWindow::SubjectsMenu() const {
  return PopupByItem(CATCMD_MORE_SUBJECTS);
}

// i counts from 1: entry 1 has the id CATCMD_RECENT_FIRST and position 0. An item that exists gets
// the new text; when ModifyMenu fails because the item is not there yet, the text is inserted at
// position i - 1, which keeps the recent subjects on top and in order.
void CCatalogWindow::SetRecentMenuItem(int16_t i, const std::string& text) {
  HMENU subjects = SubjectsMenu();
  if (!subjects) return;
  const UINT id = UINT(CATCMD_RECENT_FIRST - 1 + i);
  if (GetMenuString(subjects, id, nullptr, 0, MF_BYCOMMAND) >= 0 &&
      ModifyMenu(subjects, id, MF_BYCOMMAND | MF_STRING, id, text.c_str()))
    return;
  InsertMenu(subjects, UINT(i - 1), MF_BYPOSITION | MF_STRING, id, text.c_str());
}

// Inserts and appends without removing anything but the placeholder. It therefore expects a popup
// without recent subjects and a location popup that still holds its placeholder; RunPreferences
// restores that state before it calls this again.
void CCatalogWindow::BuildCatalogMenu() {
  if (!m_menu) return;
  std::vector<std::string> names;
  for (const SubjectListEntry& s : m_catalog.subjects) names.push_back(s.name);
  const std::vector<std::string> recent = FillRecentSubjects(Settings(), names);
  if (HMENU subjects = SubjectsMenu()) {
    for (size_t i = 0; i < recent.size(); ++i)
      InsertMenu(subjects, UINT(i), MF_BYPOSITION | MF_STRING, UINT(CATCMD_RECENT_FIRST + i),
                 recent[i].c_str());
  }
  if (HMENU locations = PopupByItem(CATCMD_LOCATION_PLACEHOLDER)) {
    for (int16_t l = 0; l < 4; ++l) {
      // The current location is listed even when it is not available, so that the check mark set
      // below has an item to go to.
      if (!IsLocationAvailable(l) && l != m_state.location) continue;
      AppendMenu(locations, MF_STRING, UINT(CATCMD_LOCATION_FIRST + l),
                 LoadCatalogText(uint16_t(kLocationMenuFirst + l)).c_str());
    }
    // Removed after the locations are appended: until then it is the item by which the popup is
    // found.
    DeleteMenu(locations, CATCMD_LOCATION_PLACEHOLDER, MF_BYCOMMAND);
  }
  CheckMenuItem(m_menu, CATCMD_THUMBNAILS, m_thumbnails ? MF_CHECKED : MF_UNCHECKED);
  ModifyMenu(m_menu, CATCMD_SWITCH_VIEW, MF_BYCOMMAND | MF_STRING, CATCMD_SWITCH_VIEW,
             LoadCatalogText(m_fileView ? kButtonViewText : kFileViewText).c_str());
  CheckMenuItem(m_menu, UINT(CATCMD_FILE_TYPE_FIRST + m_state.fileTypeFilter), MF_CHECKED);
  CheckMenuItem(m_menu, UINT(CATCMD_LOCATION_FIRST + m_state.location), MF_CHECKED);
  CheckMenuItem(m_menu, m_largeCells ? CATCMD_LARGE_CELLS : CATCMD_SMALL_CELLS, MF_CHECKED);
}

// Called when the options popup is about to open, so the states are worked out from the catalog
// and selection of that moment and nothing has to update the menu in between.
void CCatalogWindow::UpdateCatalogMenu() {
  if (!m_menu) return;
  const auto enable = [&](UINT id, bool on) {
    EnableMenuItem(m_menu, id, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
  };
  HMENU options = GetSubMenu(m_menu, 0);
  // Popups have no command id and are reached by position. The positions used below count
  // separators too, so an item added to or taken from the options menu shifts them.
  const auto enablePopup = [&](int position, bool on) {
    if (options)
      EnableMenuItem(options, UINT(position), MF_BYPOSITION | (on ? MF_ENABLED : MF_GRAYED));
  };
  const bool available = m_catalogAvailable;
  const bool readOnly = IsReadOnlyLocation(m_state.location);
  CatalogItem* item = SelectedItem();
  const bool results = m_catalog.view.index == m_catalog.SubjectCount();
  enablePopup(0, available);
  enable(CATCMD_SEARCH_RESULTS, available && !m_catalog.searchResultsPath.empty());
  // The mark goes to the first recent entry, the place to which ChooseRecentSubject and
  // BringSubjectFirst bring a subject.
  CheckMenuItem(m_menu, CATCMD_RECENT_FIRST, available && !results ? MF_CHECKED : MF_UNCHECKED);
  CheckMenuItem(m_menu, CATCMD_SEARCH_RESULTS, available && results ? MF_CHECKED : MF_UNCHECKED);
  enable(CATCMD_MORE_SUBJECTS, available);
  enable(CATCMD_SEARCH, available);
  bool preview = false;
  if (item) {
    // The look at the disk comes last: for the CD-ROM and for media file types the earlier tests
    // already decide, so opening the menu doesn't have to wait for a drive.
    preview = m_state.location == LOCATION_CD_ROM || IsMediaFileType(item->fileType) ||
              Exists(ItemPath(*item));
  }
  enable(CATCMD_PREVIEW, available && preview);
  enable(CATCMD_DESCRIPTION, available && item && m_state.location != LOCATION_COMPANION);
  enablePopup(6, available);
  for (UINT id : {CATCMD_ADD_FILE, CATCMD_REMOVE_FILE, CATCMD_ADD_SUBJECT, CATCMD_REMOVE_SUBJECT,
                  CATCMD_RENAME_SUBJECT})
    enable(id, available && !readOnly);
  for (UINT id : {CATCMD_SWITCH_VIEW, CATCMD_THUMBNAILS, CATCMD_SMALL_CELLS, CATCMD_LARGE_CELLS})
    enable(id, available);
  enablePopup(10, available);
  enablePopup(11, available);
  enablePopup(12, available);
}

// Leaves the views empty, so a caller has to fill them with RefreshItems or SwitchView.
// OpenCatalogAtLocation comes last because it can put up messages and dialogs, and by then the
// rows of the old location are gone.
void CCatalogWindow::ReopenCatalog() {
  m_items.clear();
  if (m_hWnd) {
    SendDlgItemMessage(m_hWnd, CATWND_CELLS, quilmar::PLM_RESETCONTENT, 0, 0);
    SendDlgItemMessage(m_hWnd, CATWND_LINES, LB_RESETCONTENT, 0, 0);
  }
  m_catalog.ClearCatalog();
  FillLocationList();
  (void)FillSubjectList(false, false, -1);
  OpenCatalogAtLocation();
}

// Asks until the location's settings file is found or the user gives up. Away from the CD-ROM, the
// preferences are offered after each failure, and leaving them without OK ends the search with the
// catalog not available. For the CD-ROM, Retry looks again and Cancel changes to the local
// location; if that has no file either, the next round offers the preferences.
void CCatalogWindow::OpenCatalogAtLocation() {
  try {
    std::string path;
    (void)CatalogIniPath(m_state.location, path);
    const UINT mode = SetErrorMode(SEM_FAILCRITICALERRORS);
    bool found = Exists(path);
    while (!found) {
      if (m_state.location != LOCATION_CD_ROM) {
        ShowCatalogMessage(m_hWnd, kNoCatalogHere);
        CPreferencesDialog preferences(*this);
        if (preferences.Run() != IDOK) break;
        (void)CatalogIniPath(m_state.location, path);
        found = Exists(path);
        continue;
      }
      if (ShowCatalogMessage(m_hWnd, kCheckCd, nullptr, MB_RETRYCANCEL | MB_ICONEXCLAMATION) !=
          IDRETRY) {
        CheckMenuItem(m_menu, UINT(CATCMD_LOCATION_FIRST) + UINT(LOCATION_CD_ROM), MF_UNCHECKED);
        CheckMenuItem(m_menu, UINT(CATCMD_LOCATION_FIRST) + UINT(LOCATION_LOCAL), MF_CHECKED);
        // The state changes before FillLocationList and CatalogIniPath, which both work from it.
        // The callers see the new location in m_state as well.
        m_state.location = LOCATION_LOCAL;
        FillLocationList();
        (void)CatalogIniPath(m_state.location, path);
      }
      found = Exists(path);
    }
    m_catalogAvailable = found;
    SetErrorMode(mode);
    m_catalog.location = m_state.location;
    SetUpSettingsFile(m_catalog.settings, path.empty() ? nullptr : path.c_str(), 0);
    // Without a path the file name is emptied, so LoadSubjectList reads no subjects instead of
    // those of the catalog that was open before.
    if (path.empty()) m_catalog.settings.SetFileName("");
    LoadSubjectList();
    // LoadSubjectList has left a valid index, or 0 for an empty list. In an empty catalog 0 equals
    // the count, and no subject is selected.
    if (m_catalog.view.index < m_catalog.SubjectCount()) (void)m_catalog.SelectSubject(-1);
    if (IsReadOnlyLocation(m_state.location)) {
      m_catalog.thumbnailLock = true;
    }
  } catch (const std::bad_alloc&) {
    m_catalogAvailable = false;
  }
}

std::vector<std::pair<std::string, std::string>> CCatalogWindow::ReadSubjectsSection(
    const std::string& path) {
  return catalog::ReadSubjectsSection(path);
}

// Fills the subject list from the settings file and sets the index of the subject to start with.
// It passes over entries without a name or file, names of kSubjectNameSize characters or more, and
// names already in the list, so the first of two equal names stays. If memory runs out, the list
// is emptied rather than left half filled.
void CCatalogWindow::LoadSubjectList() {
  try {
    m_catalog.subjects.clear();
    const std::string& file = m_catalog.settings.FileName();
    if (!file.empty()) {
      const std::string directory = LocationDirectory(m_state.location);
      for (auto& [name, subjectFile] : ReadSubjectsSection(file)) {
        if (name.empty() || subjectFile.empty() || name.size() >= kSubjectNameSize) continue;
        // The companion location's entries are used as they stand; those of the other locations
        // are names relative to the location's directory.
        const std::string subjectPath =
            m_state.location == LOCATION_COMPANION ? subjectFile : Joined(directory, subjectFile);
        if (m_catalog.FindSubject(name) >= 0) continue;
        // Files on the CD-ROM are taken as present, which saves a look at the disc for every
        // subject. Elsewhere a subject without its file is left out.
        if (m_state.location == LOCATION_CD_ROM || Exists(subjectPath))
          m_catalog.InsertSubject(name, subjectPath);
      }
      m_catalog.perSubjectThumbnails = m_catalog.settings.ReadInt("Version", "VersionNo", 0) > 0;
    }
    std::string current;
    Settings().ReadString(kManagerSection, kKeyCurrentSubject, "", current);
    const int16_t index = current.empty() ? int16_t(-1) : m_catalog.FindSubject(current);
    // A stored subject that this catalog doesn't have, or none stored, starts with the first one.
    m_catalog.view.index = index < 0 ? int16_t(0) : index;
  } catch (const std::bad_alloc&) {
    m_catalog.subjects.clear();
  }
}

// A list attached by AttachLocationList is used for as long as its window exists. Once that window
// is gone, the catalog window's own control takes over again, so a destroyed list needs no
// detaching. SubjectList works the same way.
HWND CCatalogWindow::LocationList() const {
  if (m_locationList && IsWindow(m_locationList)) return m_locationList;
  return m_hWnd ? GetDlgItem(m_hWnd, CATWND_LOCATIONS) : 0;
}

HWND CCatalogWindow::SubjectList() const {
  if (m_subjectList && IsWindow(m_subjectList)) return m_subjectList;
  return m_hWnd ? GetDlgItem(m_hWnd, CATWND_SUBJECTS) : 0;
}

// Returns the list used until now, so that a caller can attach it again when it is done. Attaching
// 0 goes back to the window's own control.
HWND CCatalogWindow::AttachLocationList(HWND list) {
  const HWND before = LocationList();
  m_locationList = list;
  FillLocationList();
  return before;
}

// The new list is set before it is filled, so an index of -1 keeps the selection of the new list,
// or takes the current subject if that list has none.
HWND CCatalogWindow::AttachSubjectList(HWND list, bool withAll, bool withSearch, int16_t index) {
  const HWND before = SubjectList();
  m_subjectList = list;
  (void)FillSubjectList(withAll, withSearch, index);
  return before;
}

// The location number is kept as item data because positions differ from it: if location 1 is not
// available, location 2 stands at position 1. When the current location is not in the list,
// nothing is selected and thumbnailLock is set.
void CCatalogWindow::FillLocationList() {
  const HWND list = LocationList();
  if (!list) return;
  SendMessage(list, CB_RESETCONTENT, 0, 0);
  bool listed = false;
  for (int16_t l = 0; l < 4; ++l) {
    if (!IsLocationAvailable(l)) continue;
    const LRESULT at = SendMessage(
        list, CB_ADDSTRING, 0, LPARAM(LoadCatalogText(uint16_t(kLocationNameFirst + l)).c_str()));
    SendMessage(list, CB_SETITEMDATA, WPARAM(at), l);
    if (l == m_state.location) {
      SendMessage(list, CB_SETCURSEL, WPARAM(at), 0);
      listed = true;
    }
  }
  if (!listed) m_catalog.thumbnailLock = true;
}

// Fills the list and selects the entry whose item data is the index; returns its position, or -1
// when there is no list or no such entry. An index of -1 stands for the entry selected now, or for
// the current subject if none is, and has to be resolved before the list is emptied.
int16_t CCatalogWindow::FillSubjectList(bool withAll, bool withSearch, int16_t index) {
  const HWND list = SubjectList();
  if (!list) return -1;
  if (index == -1) {
    const LRESULT selected = SendMessage(list, CB_GETCURSEL, 0, 0);
    index = selected >= 0 ? int16_t(SendMessage(list, CB_GETITEMDATA, WPARAM(selected), 0))
                          : m_catalog.view.index;
  }
  SendMessage(list, CB_RESETCONTENT, 0, 0);
  const auto add = [&](const std::string& text, int16_t data) {
    const LRESULT at = SendMessage(list, CB_ADDSTRING, 0, LPARAM(text.c_str()));
    SendMessage(list, CB_SETITEMDATA, WPARAM(at), data);
  };
  // The count also numbers the two special entries. With 5 subjects, 0 to 4 are subjects, 5 is the
  // search results and 6 is all subjects. Adding or removing a subject therefore changes the
  // meaning of the numbers in a list filled earlier.
  const int16_t count = m_catalog.SubjectCount();
  if (withAll) add(LoadCatalogText(IDS_ALL_SUBJECTS), int16_t(count + 1));
  if (withSearch && !m_catalog.searchResultsPath.empty())
    add(LoadCatalogText(IDS_SEARCH_RESULTS), count);
  for (int16_t i = 0; i < count; ++i) add(m_catalog.subjects[size_t(i)].name, i);
  // The entry is looked up by its data, because the special entries and any sorting by the control
  // move subjects away from the position that equals their index.
  const LRESULT n = SendMessage(list, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < n; ++i) {
    if (int16_t(SendMessage(list, CB_GETITEMDATA, WPARAM(i), 0)) == index) {
      SendMessage(list, CB_SETCURSEL, WPARAM(i), 0);
      return int16_t(i);
    }
  }
  SendMessage(list, CB_SETCURSEL, WPARAM(-1), 0);
  return -1;
}

// --- subjects and items --------------------------------------------------------------------

bool CCatalogWindow::SelectSubject(int16_t index) {
  return m_catalog.SelectSubject(index);
}

// Drops the items and rows before the subject closes, since they refer to its files by index. The
// views stay empty until the caller runs RefreshItems. selectInList is false when the choice came
// from the list itself or the caller fills the list afterwards.
void CCatalogWindow::ShowSubject(int16_t index, bool selectInList) {
  m_items.clear();
  if (m_hWnd) {
    SendDlgItemMessage(m_hWnd, CATWND_CELLS, quilmar::PLM_RESETCONTENT, 0, 0);
    SendDlgItemMessage(m_hWnd, CATWND_LINES, LB_RESETCONTENT, 0, 0);
  }
  m_catalog.CloseCurrentSubject();
  if (SelectSubject(index) && selectInList) (void)FillSubjectList(false, true, index);
}

// Makes the rows of the view that is on from the files of the open subject. The controls hold no
// text, just numbers; the drawing code finds the item in m_items by its row. Pointers got from
// SelectedItem before this call are no longer valid after it.
void CCatalogWindow::RefreshItems() {
  if (!m_hWnd) return;
  foundation::CWaitCursorScope wait;
  const HWND cells = GetDlgItem(m_hWnd, CATWND_CELLS);
  const HWND lines = GetDlgItem(m_hWnd, CATWND_LINES);
  SendMessage(cells, quilmar::PLM_RESETCONTENT, 0, 0);
  SendMessage(lines, LB_RESETCONTENT, 0, 0);
  ClearThumbnailCache();
  m_items.clear();
  const auto& files = m_catalog.view.subject.files;
  std::vector<std::unique_ptr<CatalogItem>> items;
  std::vector<int16_t> shownFiles;
  for (int16_t i = 0; i < int16_t(files.size()); ++i) {
    const CatalogFileEntry& entry = files[size_t(i)];
    // An entry without a name can't be labelled and is left out.
    if (entry.nameId == 0 || !StringText(m_catalog.view.subject.strings, entry.nameId)) continue;
    if (MediaTypeOfFileType(int16_t(entry.fileType)) != MEDIA_PICTURE) continue;
    // Filter 0 lets every picture type through; any other value has to equal the entry's file
    // type.
    if (m_state.fileTypeFilter != 0 && m_state.fileTypeFilter != int16_t(entry.fileType)) continue;
    shownFiles.push_back(i);
  }
  // In the cell view the items of all files are sorted together; in the file view the symbols are
  // sorted within their file, so that they stay under its row.
  if (!m_fileView) {
    for (int16_t i : shownFiles) AddFileEntryItems(m_catalog, i, items);
    SortItems(items);
  } else {
    // File groups in file-name order, each followed by its symbols in label order.
    std::vector<std::unique_ptr<CatalogItem>> groups;
    for (int16_t i : shownFiles)
      groups.push_back(std::make_unique<CatalogItem>(m_catalog, i, int16_t(-1)));
    // Compares without regard to case. Being stable, the sort keeps files with equal labels in the
    // order of the subject.
    std::stable_sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) {
      return lstrcmpi(ItemLabel(*a).c_str(), ItemLabel(*b).c_str()) < 0;
    });
    for (auto& group : groups) {
      const int16_t file = group->fileIndex;
      const std::string path = ItemPath(*group);
      std::vector<std::unique_ptr<CatalogItem>> symbols;
      const auto& entry = files[size_t(file)];
      // Symbol rows are made for file types 1 to 4; a file of another type stands as a single row.
      if (entry.fileType >= 1 && entry.fileType <= 4) {
        for (size_t s = 0; s < entry.symbols.size(); ++s) {
          auto symbol = std::make_unique<CatalogItem>(m_catalog, file, int16_t(s));
          // The path is worked out once for the file and copied to its symbols, which saves doing
          // it again for each of them.
          symbol->pathCache = path;
          symbols.push_back(std::move(symbol));
        }
        SortItems(symbols);
      }
      items.push_back(std::move(group));
      for (auto& s : symbols) items.push_back(std::move(s));
    }
  }
  // The items are in place before the first row is added, because the controls can ask for a row
  // to be measured or drawn as soon as it exists. RunCatalogCommand refuses to draw a row number
  // beyond m_items.
  m_items = std::move(items);
  for (size_t i = 0; i < m_items.size(); ++i) {
    if (m_fileView) {
      // A row's position has to equal its index in m_items, as SelectedItem and the drawing code
      // go by position. The list must therefore not sort.
      SendMessage(lines, LB_ADDSTRING, 0, LPARAM(i));
    } else {
      SendMessage(cells, quilmar::PLM_INSERTITEM, WPARAM(-1), 0);
      SendMessage(cells, quilmar::PLM_SETITEMDATA, WPARAM(i), LPARAM(i));
    }
  }
  // Selects the first row, so that commands such as insert and preview have an item. In the file
  // view this raises no LBN_SELCHANGE, so m_selection keeps its old content until UpdateSelection
  // runs.
  if (!m_items.empty()) {
    if (m_fileView)
      SendMessage(lines, LB_SETCURSEL, 0, 0);
    else
      SendMessage(cells, quilmar::PLM_SETCURSEL, 0, 0);
  }
  if (!m_fileView) SendMessage(cells, quilmar::PLM_REFRESH, 0, 0);
  InvalidateRect(m_fileView ? lines : cells, nullptr, TRUE);
  SetWindowText(m_hWnd, m_catalog.view.subject.name.c_str());
}

// Returns the selected row's item, or null without a window, a selection or a matching item. The
// picture list's answer is narrowed to 16 bits with its sign, so that 0xFFFF is read as -1 and
// caught by the range test. The item belongs to m_items and lasts until that is changed.
CatalogItem* CCatalogWindow::SelectedItem() {
  if (!m_hWnd) return nullptr;
  LRESULT at = -1;
  if (m_fileView)
    at = SendDlgItemMessage(m_hWnd, CATWND_LINES, LB_GETCURSEL, 0, 0);
  else
    at = int16_t(SendDlgItemMessage(m_hWnd, CATWND_CELLS, quilmar::PLM_GETCURSEL, 0, 0));
  if (at < 0 || size_t(at) >= m_items.size()) return nullptr;
  return m_items[size_t(at)].get();
}

// Sizes both views, the hidden one too, so that a switch needs no more than showing the other.
void CCatalogWindow::LayOutViews() {
  if (!m_hWnd) return;
  RECT r;
  GetClientRect(m_hWnd, &r);
  for (uint16_t id : {CATWND_CELLS, CATWND_LINES})
    if (HWND view = GetDlgItem(m_hWnd, id)) MoveWindow(view, 0, 0, r.right, r.bottom, TRUE);
}

// m_fileView is set first, since RefreshItems fills just the control of the view that is on. The
// views are laid out before one is shown, and the rows are made again because the two views list
// different items.
void CCatalogWindow::SwitchView(bool fileView) {
  m_fileView = fileView;
  if (!m_hWnd) return;
  LayOutViews();
  const HWND shown = GetDlgItem(m_hWnd, fileView ? CATWND_LINES : CATWND_CELLS);
  ShowWindow(GetDlgItem(m_hWnd, fileView ? CATWND_CELLS : CATWND_LINES), SW_HIDE);
  ShowWindow(shown, SW_SHOW);
  SetFocus(shown);
  RefreshItems();
}

// Keeps the choice even without a window, so that drawing and the menu find it later.
// InitCatalogWindow passes no redraw because the cells are not filled yet.
void CCatalogWindow::SetCellSize(bool large, bool redraw) {
  m_largeCells = large;
  if (!m_hWnd) return;
  const int16_t size = large ? kLargeCell : kSmallCell;
  const HWND cells = GetDlgItem(m_hWnd, CATWND_CELLS);
  SendMessage(cells, quilmar::PLM_SETCELLSIZE, 0, MAKELONG(size, size));
  if (redraw) InvalidateRect(cells, nullptr, TRUE);
}

// Turning thumbnails off releases the images and resets previewTried, so no trace of an earlier
// attempt is left. Turning them on builds nothing here: the previews come when a cell is drawn, or
// at once in ToggleThumbnails if the settings ask for it.
void CCatalogWindow::SetThumbnails(bool on) {
  m_thumbnails = on;
  if (!on) {
    for (auto& item : m_items) {
      item->preview = graphics::ImageRef();
      item->previewTried = false;
    }
    ClearThumbnailCache();
  }
}

void CCatalogWindow::ToggleThumbnails() {
  SetThumbnails(!m_thumbnails);
  if (m_menu) CheckMenuItem(m_menu, CATCMD_THUMBNAILS, m_thumbnails ? MF_CHECKED : MF_UNCHECKED);
  // With this setting at 1 the previews of the whole subject are built now instead of cell by cell
  // while drawing. The file view shows no previews and is left out.
  if (m_thumbnails && Settings().ReadInt(kManagerSection, kKeyBuildThumbs, 0) == 1 && !m_fileView) {
    bool built = false;
    // The call stands left of the ||, so it runs for every item; the other way round the loop
    // would build nothing more after the first success.
    for (auto& item : m_items) built = BuildItemPreview(*item) || built;
    // The subject file is written just when a preview was built and the subject changed by it or
    // before; a subject with nothing new is not written.
    if (built && m_catalog.view.subject.modified) {
      const bool debug = Settings().ReadInt(kManagerSection, kKeyDebugStrings, 0) == 1;
      if (debug) OutputDebugString("Writing .MED ...  ");
      (void)WriteSubjectFile(m_catalog.view.subject);
      if (debug) OutputDebugString("Done.");
    }
  }
  if (m_hWnd) InvalidateRect(GetDlgItem(m_hWnd, CATWND_CELLS), nullptr, TRUE);
}

// Copies the selected item into the selection package. Without an item it empties the fields, sets
// the index to -1 and returns false. A row for a whole file gets an empty name, which tells it
// from a symbol.
bool CCatalogWindow::UpdateSelection() {
  CatalogItem* item = SelectedItem();
  if (!item) {
    m_selection.path.clear();
    m_selection.name.clear();
    m_selection.itemIndex = -1;
    m_selection.fileType = 0;
    m_selection.mediaType = 0;
    return false;
  }
  m_selection.path = ItemPath(*item);
  m_selection.name = item->IsSymbolItem() ? ItemLabel(*item) : std::string();
  m_selection.itemIndex = item->symbolIndex;
  m_selection.fileType = item->fileType;
  m_selection.mediaType = MediaTypeOfFileType(item->fileType);
  return true;
}

// Loads the selected item as a symbol and hands it to the manager. The steps are: make sure the
// file is there, refuse unknown types, open the file and copy the symbol, then set the symbol,
// build the item list and notify. A failure on the way returns false before the manager is
// touched, so its earlier symbol stays.
bool CCatalogWindow::InsertSelectedItem() {
  CatalogItem* item = SelectedItem();
  if (!item) return false;
  const UINT mode = SetErrorMode(SEM_FAILCRITICALERRORS);
  const std::string path = ItemPath(*item);
  const int16_t fileType = item->fileType;
  // CD audio has no file to look for, so it skips this test.
  if (fileType != kFileTypeCdAudio && !Exists(path)) {
    SetErrorMode(mode);
    const CatalogFileEntry* entry = item->FileEntry();
    if (entry && entry->directoryId == 0) {
      // Catalogued without its directory: it can come from the distribution disks.
      if (!InstallCatalogFile(path.c_str(), &PromptForDisk, this)) return false;
    } else {
      ShowCatalogMessage(m_hWnd, IDS_FILE_UNAVAILABLE, NamePart(path).c_str());
      return false;
    }
  }
  // A file type of -1 has to be stopped here, since BuildItemPropertyList writes nothing for it
  // and the listener would see an old list.
  if (fileType < 0 || MediaTypeOfFileType(fileType) < 0) {
    SetErrorMode(mode);
    ShowCatalogMessage(m_hWnd, kNotSupported);
    return false;
  }
  // Stays empty for media file types, for a file that can't be opened and for a symbol that is not
  // found; all of these end in the one message below.
  foundation::SharedRef<document::CSymbol> prepared;
  if (!IsMediaFileType(fileType)) {
    foundation::CWaitCursorScope wait;
    std::unique_ptr<CMediaFileHolder> holder;
    if (OpenMediaFile(path.c_str(), fileType, holder) && holder) {
      const std::string name = item->IsSymbolItem() ? ItemLabel(*item) : std::string();
      // For a whole file the holder is asked for index -1 without a name, for a symbol for index 0
      // with its label as the name.
      const document::CSymbol* symbol = holder->GetItem(name.empty() ? int16_t(-1) : int16_t(0),
                                                        name.empty() ? nullptr : name.c_str(), 0);
      if (symbol) {
        // The holder goes away at the end of this block, so the manager gets a copy that doesn't
        // depend on it.
        if (document::CSymbol* copy = symbol->Copy())
          prepared = foundation::SharedRef<document::CSymbol>(copy);
      }
    }
  }
  SetErrorMode(mode);
  if (!prepared) {
    ShowCatalogMessage(m_hWnd, IDS_CANNOT_OPEN_MEDIA, NamePart(path).c_str());
    return false;
  }
  // The symbol has to be set before the list is built, because PreparedToken answers 0 without
  // one. The notification comes last: its listener reads the list and compares the token in it
  // with the manager's.
  m_manager.SetPreparedSymbol(prepared);
  BuildItemPropertyList(m_state, "CATALOG", path,
                        item->IsSymbolItem() ? ItemLabel(*item) : std::string(), fileType,
                        m_manager.PreparedToken());
  NotifyCatalogSelection(m_manager);
  return true;
}

// The current location or a number outside 0 to 3 does nothing. The check mark's id is computed
// from m_state.location, so the old mark is cleared before the field changes.
void CCatalogWindow::SelectCatalogLocation(int16_t location) {
  if (location == m_state.location || location < 0 || location > 3) return;
  CheckMenuItem(m_menu, UINT(CATCMD_LOCATION_FIRST + m_state.location), MF_UNCHECKED);
  m_state.location = location;
  CheckMenuItem(m_menu, UINT(CATCMD_LOCATION_FIRST + location), MF_CHECKED);
  // This can end in the local location when the user gives up on the CD-ROM; OpenCatalogAtLocation
  // has then moved the check mark as well.
  ReopenCatalog();
  // The first subjects of the new location take the recent entries, both in the settings and in
  // the menu. Entry i shows subject i - 1.
  const int16_t n = std::min<int16_t>(m_catalog.SubjectCount(), kRecentSubjectCount);
  for (int16_t i = 1; i <= n; ++i) {
    SetRecentSubject(Settings(), i, m_catalog.subjects[size_t(i - 1)].name);
    SetRecentMenuItem(i, m_catalog.subjects[size_t(i - 1)].name);
  }
  ShowSubject(0, true);
  RefreshItems();
}

// i counts from 1. The recent list holds names, so the index is looked up in the present catalog;
// a name that is no longer there does nothing.
void CCatalogWindow::ChooseRecentSubject(int16_t i) {
  const std::string name = RecentSubject(Settings(), i);
  const int16_t index = m_catalog.FindSubject(name);
  if (index < 0) return;
  m_searchResults = false;
  ShowSubject(index, true);
  // The chosen subject and the first entry change places, so just these two menu items get new
  // text. The name was read before the swap, as entry i then holds another subject.
  SwapRecentSubject(Settings(), i);
  SetRecentMenuItem(i, RecentSubject(Settings(), i));
  SetRecentMenuItem(1, RecentSubject(Settings(), 1));
  RefreshItems();
}

void CCatalogWindow::BringSubjectFirst(const std::string& name) {
  const int16_t at = FindSubjectInRecent(Settings(), name);
  if (at > 1) {
    SwapRecentSubject(Settings(), int16_t(at - 1));
    SetRecentMenuItem(int16_t(at - 1), RecentSubject(Settings(), int16_t(at - 1)));
  } else if (at == 0) {
    PushRecentSubject(Settings(), name);
    // A pushed name moves the entries behind it, so all the items are written again; empty entries
    // get no menu item.
    for (int16_t i = 1; i <= kRecentSubjectCount; ++i) {
      const std::string text = RecentSubject(Settings(), i);
      if (!text.empty()) SetRecentMenuItem(i, text);
    }
  }
  SetRecentMenuItem(1, RecentSubject(Settings(), 1));
}

// After OK the menu is brought back to the state BuildCatalogMenu expects, and built again with
// the new settings. Returns false and leaves the menu alone when the dialog is left in another
// way.
bool CCatalogWindow::RunPreferences() {
  CPreferencesDialog dialog(*this);
  if (dialog.Run() != IDOK) return false;
  // The recent subjects and the locations as they are now.
  if (HMENU subjects = SubjectsMenu()) {
    for (int16_t i = kRecentSubjectCount; i >= 1; --i)
      DeleteMenu(subjects, UINT(CATCMD_RECENT_FIRST - 1 + i), MF_BYCOMMAND);
  }
  // BuildCatalogMenu has removed the placeholder, so the popup is found by the current location's
  // item, which it lists in any case.
  if (HMENU locations = PopupByItem(CATCMD_LOCATION_FIRST + m_state.location)) {
    while (GetMenuItemCount(locations) > 0) DeleteMenu(locations, 0, MF_BYPOSITION);
    // Put back so that BuildCatalogMenu can find the emptied popup; it deletes the item again.
    AppendMenu(locations, MF_STRING, CATCMD_LOCATION_PLACEHOLDER, "Catalog");
  }
  BuildCatalogMenu();
  return true;
}

void CCatalogWindow::ShowSearchResults() {
  if (m_catalog.searchResultsPath.empty()) return;
  m_searchResults = true;
  ShowSubject(m_catalog.SubjectCount(), true);
  RefreshItems();
}

int16_t CCatalogWindow::DescribeFiles(const std::vector<std::string>& paths) {
  CDescriptionDialog dialog(*this);
  return dialog.DescribeNewFiles(paths);
}

// Asks for a name and then adds, renames, or goes to the subject that already has that name,
// whichever mode was asked for. The search results can't be renamed, and leaving the name dialog
// changes nothing.
void CCatalogWindow::AddOrRenameSubject(bool rename) {
  try {
    const bool results = m_catalog.view.index == m_catalog.SubjectCount();
    if (rename && results) return;
    const std::string old = rename ? m_catalog.view.subject.name : std::string();
    const std::optional<std::string> name = m_nameDialog.AskSubjectName(old, !rename);
    if (!name) return;
    const int16_t found = m_catalog.FindSubject(*name);
    if (found < 0 && !rename) {
      if (!m_catalog.AddSubject(*name)) return;
      (void)FillSubjectList(false, true, m_catalog.view.index);
      BringSubjectFirst(*name);
    } else if (found < 0) {
      if (!m_catalog.RenameSubject(*name)) return;
      (void)FillSubjectList(false, true, m_catalog.view.index);
      // The recent list knows the subject by its old name, which was copied before the rename
      // changed it in the view.
      RenameRecentSubject(Settings(), old, *name);
      SetRecentMenuItem(1, RecentSubject(Settings(), 1));
      for (int16_t i = 1; i <= kRecentSubjectCount; ++i) {
        const std::string text = RecentSubject(Settings(), i);
        if (!text.empty()) SetRecentMenuItem(i, text);
      }
    } else {
      BringSubjectFirst(m_catalog.subjects[size_t(found)].name);
      ShowSubject(found, true);
    }
    RefreshItems();
  } catch (const std::bad_alloc&) {
  }
}

// IDYES means the file is out of the subject and the rows have to be made again, IDNO that nothing
// happened. Any other answer is reported as a locked subject.
void CCatalogWindow::RemoveFileWithQuestion() {
  CatalogItem* item = SelectedItem();
  if (!item || item->fileIndex < 0) return;
  const int16_t file = item->fileIndex;
  const int16_t answer = m_catalog.RemoveFileWithQuestion(file);
  if (answer == IDYES) {
    RefreshItems();
  } else if (answer != IDNO) {
    CatalogBeep();
    ShowCatalogMessage(m_hWnd, IDS_SUBJECT_LOCKED, m_catalog.view.subject.name.c_str());
  }
}

// Removes the current subject, or the search results if they are shown, and then opens another
// subject. The question to the user is asked in RunCatalogCommand. The name and path are copied
// first, because they are needed after the subject is closed and erased.
void CCatalogWindow::RemoveCurrentSubject() {
  const int16_t index = m_catalog.view.index;
  const bool results = index == m_catalog.SubjectCount();
  const std::string name = m_catalog.view.subject.name;
  // Refuses a subject that can't be written while its file exists. If the file is gone, the entry
  // can still be taken out of the catalog.
  if (!results && !m_catalog.IsSubjectWritable(index) && index < m_catalog.SubjectCount() &&
      Exists(m_catalog.subjects[size_t(index)].path)) {
    ShowCatalogMessage(m_hWnd, kSubjectNotDeletable, name.c_str());
    return;
  }
  m_items.clear();
  // Emptied so that the FillSubjectList below finds no selected entry and takes the index from the
  // view; otherwise it would keep the number of the removed subject.
  SendDlgItemMessage(m_hWnd, CATWND_SUBJECTS, CB_RESETCONTENT, 0, 0);
  // The search results are no entry of the subject list, so removing them deletes their file and
  // forgets the path, and the settings stay as they are.
  if (results) {
    m_catalog.CloseCurrentSubject();
    if (!m_catalog.searchResultsPath.empty())
      foundation::DeleteFileByName(m_catalog.searchResultsPath.c_str());
    m_catalog.searchResultsPath.clear();
    m_searchResults = false;
  } else {
    const std::string path = m_catalog.subjects[size_t(index)].path;
    m_catalog.DeleteSubjectFile(m_catalog.view);
    m_catalog.subjects.erase(m_catalog.subjects.begin() + index);
    m_catalog.settings.WriteString(m_catalog.subjectsSection.c_str(), name.c_str(), nullptr);
    if (Exists(path)) foundation::DeleteFileByName(path.c_str());
    // The removed subject leaves the recent list and the menu.
    RenameRecentSubject(Settings(), name, "");
    if (HMENU subjects = SubjectsMenu()) {
      for (int16_t i = kRecentSubjectCount; i >= 1; --i)
        DeleteMenu(subjects, UINT(CATCMD_RECENT_FIRST - 1 + i), MF_BYCOMMAND);
      std::vector<std::string> names;
      for (const SubjectListEntry& s : m_catalog.subjects) names.push_back(s.name);
      const auto recent = FillRecentSubjects(Settings(), names);
      for (size_t i = 0; i < recent.size(); ++i)
        InsertMenu(subjects, UINT(i), MF_BYPOSITION | MF_STRING, UINT(CATCMD_RECENT_FIRST + i),
                   recent[i].c_str());
    }
  }
  if (m_catalog.SubjectCount() > 0) {
    // The first recent subject is opened next. If the catalog doesn't have it, the -1 is raised to
    // 0 and the first subject is opened.
    const int16_t first = std::max<int16_t>(m_catalog.FindSubject(RecentSubject(Settings(), 1)), 0);
    ShowSubject(first, false);
  } else {
    m_catalog.CloseCurrentSubject();
  }
  (void)FillSubjectList(false, true, -1);
  RefreshItems();
}

// --- drawing -------------------------------------------------------------------------------

void CCatalogWindow::DrawItemLabel(HDC dc, const RECT& box, bool cutToFit, UINT format,
                                   const std::string& label) {
  std::string text = label;
  if (cutToFit) {
    SIZE size{};
    GetTextExtentPoint(dc, text.c_str(), int(text.size()), &size);
    const int width = box.right - box.left;
    if (size.cx > width && !text.empty()) {
      TEXTMETRIC tm{};
      GetTextMetrics(dc, &tm);
      const int widest = std::max<int>(1, tm.tmMaxCharWidth);
      // The least number of characters that can be too many, taking each as wide as the widest.
      // With a text of 100, a box of 60 and a widest character of 12 this is (40 + 11) / 12 = 4.
      // The loop below takes off the rest one by one, so it measures less often and never cuts too
      // much.
      const size_t drop = size_t((size.cx - width + widest - 1) / widest);
      text.resize(text.size() > drop ? text.size() - drop : 0);
      while (!text.empty()) {
        GetTextExtentPoint(dc, text.c_str(), int(text.size()), &size);
        if (size.cx <= width) break;
        text.pop_back();
      }
    }
  }
  RECT r = box;
  // DT_NOPREFIX shows an ampersand in a file name as it is, instead of underlining the next
  // character.
  DrawText(dc, text.c_str(), int(text.size()), &r,
           format | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
}

// Stands in for a preview. The bitmap is stretched into the square, so one set of icons serves
// both cell sizes. A type without an icon, or a bitmap that can't be loaded, draws nothing.
void CCatalogWindow::DrawLargeIcon(HDC dc, const RECT& square, const CatalogItem& item) {
  const int16_t icon = MediaIconOfFileType(item.fileType);
  if (icon < 0) return;
  HBITMAP bitmap = LoadBitmap(AfxGetInstanceHandle(), MAKEINTRESOURCE(kLargeIconFirst + icon));
  if (!bitmap) return;
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, bitmap);
  StretchBlt(dc, square.left, square.top, square.right - square.left, square.bottom - square.top,
             memory, 0, 0, kLargePreview, kLargePreview, SRCCOPY);
  // GDI doesn't delete a bitmap that is selected into a device context, so the old one goes back
  // first.
  SelectObject(memory, old);
  DeleteDC(memory);
  DeleteObject(bitmap);
}

// The icons stand side by side in one bitmap, 16 pixels each: icon 3 starts at 48.
void CCatalogWindow::DrawSmallIcon(HDC dc, POINT at, int16_t fileType) {
  const int16_t icon = MediaIconOfFileType(fileType);
  if (icon < 0) return;
  HBITMAP strip = LoadBitmap(AfxGetInstanceHandle(), MAKEINTRESOURCE(kSmallIconStrip));
  if (!strip) return;
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, strip);
  BitBlt(dc, at.x, at.y, 16, 16, memory, icon * 16, 0, SRCCOPY);
  SelectObject(memory, old);
  DeleteDC(memory);
  DeleteObject(strip);
}

// Draws one cell: the preview, or the type's icon if there is none, and in large cells the label
// under it. m_drawing makes a nested call return at once, as building a preview can take a while
// and must not start again inside itself.
void CCatalogWindow::DrawItemCell(const DRAWITEMSTRUCT& draw, bool large, CatalogItem& item) {
  if (m_drawing) return;
  m_drawing = true;
  MSG key;
  // Looks whether Escape waits in the queue and leaves it there. While it does, no new previews
  // are built, so a slow filling of the window can be cut short; the cells get icons instead.
  const bool escape =
      PeekMessage(&key, 0, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE) && key.wParam == VK_ESCAPE;
  if (m_thumbnails && !escape) (void)BuildItemPreview(item);
  const RECT& cell = draw.rcItem;
  const bool selected = (draw.itemState & ODS_SELECTED) != 0;
  const int side = large ? kLargePreview : kSmallPreview;
  // A selected cell shows its picture one pixel further right and down.
  const int shift = selected ? 1 : 0;
  RECT square;
  square.left = cell.left + (cell.right - cell.left - side) / 2 + shift;
  square.top = cell.top + 2 + shift;
  square.right = square.left + side;
  square.bottom = square.top + side;
  bool drawn = false;
  if (item.preview.image) {
    graphics::CRenderContext ctx;
    if (ctx.InitFromDC(draw.hDC)) {
      // With both matrices at identity, the square's device pixels can be passed to the drawing as
      // they are.
      ctx.SetViewToDevice(geometry::kIdentityMatrix);
      ctx.SetWorldToView(geometry::kIdentityMatrix);
      drawn = DrawThumbnailImage(ctx, {square.left, square.top, square.right, square.bottom},
                                 item.preview) != 0;
    }
  }
  if (!drawn) DrawLargeIcon(draw.hDC, square, item);
  if (large) {
    HGDIOBJ font = SelectObject(draw.hDC, GetStockObject(ANSI_VAR_FONT));
    const int mode = SetBkMode(draw.hDC, TRANSPARENT);
    const COLORREF colour =
        SetTextColor(draw.hDC, ItemMatched(item) ? RGB(255, 0, 0) : RGB(0, 0, 0));
    RECT box;
    box.left = cell.left + (cell.right - cell.left - kLabelWidth) / 2;
    box.right = box.left + kLabelWidth;
    box.bottom = cell.bottom - 1;
    box.top = box.bottom - kLabelHeight;
    DrawItemLabel(draw.hDC, box, true, DT_CENTER | DT_BOTTOM, ItemLabel(item));
    SetTextColor(draw.hDC, colour);
    SetBkMode(draw.hDC, mode);
    SelectObject(draw.hDC, font);
  }
  m_drawing = false;
}

// Draws one row of the file view. A file has its 16 pixel icon at 2 and its text at 20; a symbol
// has no icon and its text at 36, one icon's width further in, which sets it under its file. Items
// that match are red.
void CCatalogWindow::DrawItemLine(const DRAWITEMSTRUCT& draw, CatalogItem& item) {
  const RECT& line = draw.rcItem;
  FillRect(draw.hDC, &line, HBRUSH(GetStockObject(WHITE_BRUSH)));
  const int mode = SetBkMode(draw.hDC, TRANSPARENT);
  const bool file = !item.IsSymbolItem();
  if (file) {
    POINT at;
    at.x = line.left + 2;
    at.y = line.top + 1;
    DrawSmallIcon(draw.hDC, at, item.fileType);
  }
  const COLORREF colour = SetTextColor(draw.hDC, ItemMatched(item) ? RGB(255, 0, 0) : RGB(0, 0, 0));
  HGDIOBJ font = SelectObject(draw.hDC, GetStockObject(ANSI_VAR_FONT));
  RECT text = line;
  text.left = int16_t(line.left + (file ? 20 : 36));
  text.right = int16_t(line.right - 20);
  DrawItemLabel(draw.hDC, text, false, DT_LEFT | DT_VCENTER, ItemLabel(item, true));
  SelectObject(draw.hDC, font);
  SetTextColor(draw.hDC, colour);
  SetBkMode(draw.hDC, mode);
  // The empty brush lets Rectangle draw its outline over the finished row without covering it. The
  // white pen makes the frame of a row that is not selected vanish on the white ground.
  HGDIOBJ brush = SelectObject(draw.hDC, GetStockObject(NULL_BRUSH));
  HGDIOBJ pen = SelectObject(
      draw.hDC, GetStockObject((draw.itemState & ODS_SELECTED) ? BLACK_PEN : WHITE_PEN));
  Rectangle(draw.hDC, line.left, line.top, line.right, line.bottom);
  SelectObject(draw.hDC, pen);
  SelectObject(draw.hDC, brush);
}

LRESULT CCatalogWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      // Goes through Close, so that the state is written and the listener removed before the
      // window goes.
      Close(IDCANCEL);
      return 0;
    case WM_SIZE: {
      const LRESULT answer = CQmModelessDialog::WindowProc(message, wParam, lParam);
      LayOutViews();
      return answer;
    }
    case WM_GETMINMAXINFO: {
      // Room for one large cell, the scroll bar, the frame, caption and menu.
      const LRESULT answer = CQmModelessDialog::WindowProc(message, wParam, lParam);
      // Set after the base has handled the message, so that these sizes stand.
      if (auto* info = reinterpret_cast<MINMAXINFO*>(lParam)) {
        info->ptMinTrackSize.x =
            int16_t(4 * GetSystemMetrics(SM_CXBORDER) + 2 * GetSystemMetrics(SM_CXFRAME) +
                    GetSystemMetrics(SM_CXVSCROLL) + kLargeCell);
        info->ptMinTrackSize.y =
            int16_t(4 * GetSystemMetrics(SM_CYBORDER) + 2 * GetSystemMetrics(SM_CYFRAME) +
                    GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYMENU) + kLargeCell);
      }
      return answer;
    }
    case WM_CTLCOLOR:
      // The file view's list paints as its class does; nothing else asks for colours.
      if (HIWORD(lParam) == CTLCOLOR_LISTBOX && GetDlgCtrlID(HWND(LOWORD(lParam))) == CATWND_LINES)
        break;
      return 0;
    case WM_INITMENUPOPUP:
      // A high word other than 0 marks the system menu. The test against the first popup keeps the
      // update from running again for each popup inside it.
      if (!HIWORD(lParam) && m_menu && HMENU(wParam) == GetSubMenu(m_menu, 0)) UpdateCatalogMenu();
      break;
    default:
      break;
  }
  return CQmModelessDialog::WindowProc(message, wParam, lParam);
}

// --- events --------------------------------------------------------------------------------

int16_t CCatalogWindow::DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                                      framework::CEventTarget* target) {
  return CQmModelessDialog::DispatchEvent(id, code, control, target);
}

int16_t CCatalogWindow::Commands::HandleEvent(uint16_t id, uint16_t code, CWnd*,
                                              framework::CEventRouter*) {
  return window.RunCatalogCommand(id, code);
}

// Takes the change of selection in either list and returns 1 when the control was one of them. The
// control is compared with the lists in use rather than by id, so a list attached from another
// dialog works too.
int16_t CCatalogWindow::HandleCatalogListEvent(HWND control, uint16_t code) {
  if (!control || code != CBN_SELCHANGE) return 0;
  if (control == LocationList()) {
    const LRESULT at = SendMessage(control, CB_GETCURSEL, 0, 0);
    if (at >= 0) {
      const int16_t location = int16_t(SendMessage(control, CB_GETITEMDATA, WPARAM(at), 0));
      // Choosing the same location again doesn't load the catalog a second time.
      if (location != m_state.location) {
        CheckMenuItem(m_menu, UINT(CATCMD_LOCATION_FIRST + m_state.location), MF_UNCHECKED);
        m_state.location = location;
        CheckMenuItem(m_menu, UINT(CATCMD_LOCATION_FIRST + location), MF_CHECKED);
        ReopenCatalog();
        RefreshItems();
      }
    }
    return 1;
  }
  if (control == SubjectList()) {
    const LRESULT at = SendMessage(control, CB_GETCURSEL, 0, 0);
    if (at >= 0) {
      const int16_t index = int16_t(SendMessage(control, CB_GETITEMDATA, WPARAM(at), 0));
      // The entry for all subjects opens nothing; the subject shown stays, and just its rows are
      // made again.
      if (index != m_catalog.AllSubjects()) ShowSubject(index, false);
      RefreshItems();
    }
    return 1;
  }
  return 0;
}

// The tests run from special to general: list changes, drawing and measuring, queries,
// notifications of the two views, then command ranges and single commands. A notification code can
// equal one of another control, so the control's id is tested along with it. Returns 1 for what
// was handled.
int16_t CCatalogWindow::RunCatalogCommand(uint16_t id, uint16_t code) {
  if (!m_hWnd) return 0;
  if (id == CATWND_LOCATIONS || id == CATWND_SUBJECTS) {
    if (HandleCatalogListEvent(GetDlgItem(m_hWnd, id), code)) return 1;
  }
  if (code == framework::EVT_DRAWITEM) {
    const DRAWITEMSTRUCT* draw = dialogs::CurrentDrawItem();
    // An item number of -1 comes when an empty list draws its focus, and a number past the end
    // when the rows and m_items differ for a moment; neither has an item to draw.
    if (!draw || draw->itemID == UINT(-1) || draw->itemID >= m_items.size()) return 0;
    CatalogItem& item = *m_items[draw->itemID];
    if (id == CATWND_CELLS)
      DrawItemCell(*draw, m_largeCells, item);
    else if (id == CATWND_LINES)
      DrawItemLine(*draw, item);
    else
      return 0;
    return 1;
  }
  if (code == framework::EVT_MEASUREITEM && id == CATWND_LINES) {
    if (MEASUREITEMSTRUCT* measure = dialogs::CurrentMeasureItem()) {
      HWND list = GetDlgItem(m_hWnd, CATWND_LINES);
      m_lineMeasure.MeasureCatalogItem(list ? list : m_hWnd, measure);
    }
    return 1;
  }
  if (code == framework::EVT_QUERY || code == framework::EVT_QUERY_CHECKED) return 0;
  if (id == CATWND_CELLS && code != EVT_EXECUTE) {
    switch (code) {
      case kCellsSelected:
        // A selection may be the start of a drag, so dragging is set and an earlier placing is
        // ended. m_busy keeps the first selection made during the set-up from doing this.
        if (UpdateSelection() && !m_busy) {
          m_manager.dragging = 1;
          m_manager.EndDrag(1);
        }
        return 1;
      case kCellsDragged: {
        if (!m_manager.dragging) return 1;
        POINT cursor;
        GetCursorPos(&cursor);
        // A drag has three stages: inside the window nothing happens, on leaving it the item is
        // loaded once, and from then on just the feedback moves. m_dragStarted keeps the item from
        // being loaded again at every move.
        if (m_dragStarted) {
          m_manager.DragTo(&cursor);
          return 1;
        }
        RECT r;
        GetWindowRect(m_hWnd, &r);
        if (PtInRect(&r, cursor)) return 1;
        if (InsertSelectedItem()) {
          m_dragStarted = true;
          m_manager.DragTo(&cursor);
        } else {
          // After a failure the drag is over, so further moves don't bring up the same message
          // again.
          m_manager.dragging = 0;
          m_manager.EndDrag(0);
        }
        return 1;
      }
      case kCellsDoubleClicked:
        // Cleared before the insertion, whose listener runs inside the call and would otherwise
        // take the item for a dragged one.
        m_manager.dragging = 0;
        (void)InsertSelectedItem();
        return 1;
      default:
        return 1;
    }
  }
  if (id == CATWND_CELLS && code == EVT_EXECUTE) {
    // The button released: a drag that left the window drops its symbol.
    if (m_manager.dragging && m_dragStarted) m_manager.EndDrag(0);
    // A plain click ends here as well: it never left the window, so both flags are cleared without
    // a drop.
    m_manager.dragging = 0;
    m_dragStarted = false;
    return 1;
  }
  if (id == CATWND_LINES && code != EVT_EXECUTE) {
    if (code == LBN_SELCHANGE) (void)UpdateSelection();
    if (code == LBN_DBLCLK) (void)InsertSelectedItem();
    if (code == 4) m_manager.dragging = 0;
    return 1;
  }
  if (code != EVT_EXECUTE) return 0;
  // Command ids count from 0 and recent entries from 1, hence the + 1.
  if (id >= CATCMD_RECENT_FIRST && id < CATCMD_RECENT_FIRST + kRecentSubjectCount) {
    ChooseRecentSubject(int16_t(id - CATCMD_RECENT_FIRST + 1));
    return 1;
  }
  if (id >= CATCMD_LOCATION_FIRST && id < CATCMD_LOCATION_FIRST + 4) {
    SelectCatalogLocation(int16_t(id - CATCMD_LOCATION_FIRST));
    return 1;
  }
  if (id >= CATCMD_FILE_TYPE_FIRST && id <= CATCMD_FILE_TYPE_LAST &&
      id != CATCMD_FILE_TYPE_FIRST + 5) {
    // The old mark is cleared while the field still names it. The filter is the offset from the
    // first command, and offset 0 shows all types in RefreshItems.
    CheckMenuItem(m_menu, UINT(CATCMD_FILE_TYPE_FIRST + m_state.fileTypeFilter), MF_UNCHECKED);
    m_state.fileTypeFilter = int16_t(id - CATCMD_FILE_TYPE_FIRST);
    CheckMenuItem(m_menu, id, MF_CHECKED);
    RefreshItems();
    return 1;
  }
  switch (id) {
    case IDOK:
      // From the keyboard the pointer is elsewhere: the item's frame comes to the pointer.
      // Enter is no drag, whatever the cell's selection began.
      m_manager.dragging = 0;
      // Holds for this one insertion: the listener runs inside it and chooses the tool by this
      // flag. Left on, later insertions with the mouse would go to the drop tool too.
      m_manager.SetDropPlacing(true);
      (void)InsertSelectedItem();
      m_manager.SetDropPlacing(false);
      return 1;
    // Ends a drag under way but doesn't close the window; that takes CATCMD_CLOSE or WM_CLOSE.
    case IDCANCEL:
      if (m_dragStarted) {
        m_manager.dragging = 0;
        m_manager.EndDrag(0);
      }
      m_dragStarted = false;
      return 1;
    case CATCMD_SWITCH_VIEW:
      SwitchView(!m_fileView);
      // SwitchView has already changed m_fileView, so the text now names the view just left.
      ModifyMenu(m_menu, CATCMD_SWITCH_VIEW, MF_BYCOMMAND | MF_STRING, CATCMD_SWITCH_VIEW,
                 LoadCatalogText(m_fileView ? kButtonViewText : kFileViewText).c_str());
      return 1;
    case CATCMD_THUMBNAILS:
      ToggleThumbnails();
      return 1;
    case CATCMD_SMALL_CELLS:
    case CATCMD_LARGE_CELLS: {
      const bool large = id == CATCMD_LARGE_CELLS;
      CheckMenuItem(m_menu, CATCMD_SMALL_CELLS, large ? MF_UNCHECKED : MF_CHECKED);
      CheckMenuItem(m_menu, CATCMD_LARGE_CELLS, large ? MF_CHECKED : MF_UNCHECKED);
      SetCellSize(large, true);
      // Written at once, because WriteState doesn't include the cell size.
      Settings().WriteInt(kManagerSection, kKeyLargeCells, large ? 1 : 0);
      return 1;
    }
    case CATCMD_MORE_SUBJECTS: {
      CMoreSubjectsDialog dialog(*this);
      (void)dialog.Run();
      // The dialog may have changed the subject, and the file view's list sends no notification
      // for a selection made by the program, so the selection is copied by hand.
      if (m_fileView) (void)UpdateSelection();
      return 1;
    }
    case CATCMD_PREVIEW: {
      if (!SelectedItem()) return 1;
      CPreviewDialog dialog(*this);
      (void)dialog.Run();
      return 1;
    }
    case CATCMD_DESCRIPTION: {
      if (!SelectedItem() || m_state.location == LOCATION_COMPANION) return 1;
      CDescriptionDialog dialog(*this);
      (void)dialog.SetUpDescriptionForItem();
      return 1;
    }
    case CATCMD_REMOVE_FILE:
      RemoveFileWithQuestion();
      return 1;
    case CATCMD_ADD_SUBJECT:
    case CATCMD_RENAME_SUBJECT:
      // The menu greys these commands too, but it is updated just when it opens, so the location
      // is tested again here.
      if (IsReadOnlyLocation(m_state.location)) return 1;
      AddOrRenameSubject(id == CATCMD_RENAME_SUBJECT);
      return 1;
    case CATCMD_REMOVE_SUBJECT: {
      const std::string name = m_catalog.view.subject.name;
      if (ShowCatalogMessage(m_hWnd, kRemoveSubjectQuestion, name.c_str(),
                             MB_YESNO | MB_ICONEXCLAMATION) == IDYES)
        RemoveCurrentSubject();
      return 1;
    }
    case CATCMD_SEARCH_RESULTS:
      ShowSearchResults();
      return 1;
    case CATCMD_PREFERENCES:
      (void)RunPreferences();
      return 1;
    case CATCMD_SEARCH: {
      CSearchDialog dialog(*this);
      (void)dialog.Run();
      return 1;
    }
    case CATCMD_ADD_FILE: {
      if (!m_catalogAvailable || IsReadOnlyLocation(m_state.location)) return 1;
      CAddFileDialog dialog(*this);
      (void)dialog.Run();
      return 1;
    }
    case CATCMD_CLOSE:
      Close(IDCANCEL);
      return 1;
    default:
      return 0;
  }
}

// Ties the window to the active view: without one it is hidden, and with one it comes back.
// Nothing is remembered about the hiding; each change works out anew whether the window should
// show.
void CCatalogWindow::ViewListener::OnChange(foundation::CStateContext*) {
  const HWND w = window.GetSafeHwnd();
  if (!w) return;
  const bool active = document::GetActiveView() != nullptr;
  if (!active && IsWindowVisible(w)) ShowWindow(w, SW_HIDE);
  const HWND main = app::GetMainFrame() ? app::GetMainFrame()->m_hWnd : 0;
  // It stays hidden while the main window is minimized, while an item is being placed, and while
  // the place-object tool is selected, so that it doesn't cover the drawing at that moment. It is
  // shown without being activated, which leaves the focus in the drawing.
  if (active && !IsWindowVisible(w) && !(main && IsIconic(main)) &&
      window.m_manager.Placing() == 0 &&
      !(window.m_manager.PlaceTool() && framework::GetActiveToolView() &&
        framework::GetActiveToolView()->SelectedTool() == window.m_manager.PlaceTool()))
    ShowWindow(w, SW_SHOWNOACTIVATE);
}

}  // namespace catalog
