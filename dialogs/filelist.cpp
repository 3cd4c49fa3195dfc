/*
 * Searches directories for files that match a pattern and hands the files the user picks to the
 * dialog's owner. StartSearch fills m_queue and posts FIND_STEP. Each such command passes through
 * DispatchEvent to RunStep, which lets SearchStep handle one directory, serves the waiting
 * messages and posts the next step. Matches gather in m_foundNames and reach the list box only in
 * StopFileSearch, so EndFileList calls that before it reads the selection. m_searching ties these
 * together: steps are ignored and the action button stays disabled according to it.
 */
#include "dialogs/filelist.h"

#include <algorithm>
#include <cctype>

#include "dialogs/dialogcommands.h"
#include "dialogs/filepaths.h"
#include "dialogs/runstate.h"
#include "foundation/filelib.h"
#include "foundation/format.h"

namespace dialogs {

namespace {

constexpr uint16_t kFieldMax = 80;
// A directory whose joined search pattern is longer than this is not searched for files, but its
// subdirectories are still visited.
constexpr size_t kLongestPattern = 80;
constexpr uint32_t kDirectoryAttribute = 0x10;
constexpr uint32_t kSkippedAttribute = 0x80;
constexpr uint16_t kCheckBoxTextMax = 128;

std::string Lower(std::string text) {
  // The cast matters: std::tolower is undefined for negative values, which a plain char gives for
  // letters above 127.
  for (char& c : text) c = char(std::tolower(uint8_t(c)));
  return text;
}

std::string Upper(std::string text) {
  for (char& c : text) c = char(std::toupper(uint8_t(c)));
  return text;
}

// A name of one entry of its directory (no separator, no drive, not "." or "..").
bool IsPlainEntryName(const char* name) {
  const std::string text = name;
  if (text.empty() || text == "." || text == "..") return false;
  // A name with a separator or a drive colon would make AppendPathName build a path outside the
  // directory being read.
  return text.find_first_of("\\/:") == std::string::npos;
}

void AppendLetter(std::string& list, char letter) {
  // The comma goes in front of every letter but the first: "a", then "a,b".
  if (!list.empty()) list += ',';
  list += letter;
}

bool IsRemovableKind(int16_t kind) {
  return kind == DRIVE_REMOVABLE || kind == foundation::DRIVEKIND_CD_ROM;
}
bool IsFixedKind(int16_t kind) {
  return kind == DRIVE_FIXED || kind == foundation::DRIVEKIND_RAM_DISK;
}

// The searching panel all Find File dialogs share: a modeless dialog without caption.
class CSearchPanel : public CQmModelessDialog {
 public:
  CSearchPanel() : CQmModelessDialog(kSearchPanelTemplate, m_map) {
    // The base constructor receives m_map's address before the member's own lifetime begins, so
    // the end mark can only be written here in the body.
    framework::InitEventMapEnd(&m_map[0]);
  }

 private:
  framework::EventMapEntry m_map[1];
};

// What this file keeps for the run, in the program's state.
struct FileListKept : framework::CStatePart {
  // A window of its own only while a search runs.
  CSearchPanel searchPanel;
};

CSearchPanel& SearchPanel() {
  return RunState<FileListKept>(RunPart::kFileList).searchPanel;
}

}  // namespace

HWND SearchPanelWindow() {
  return SearchPanel().m_hWnd;
}

DriveLetterLists ListDrivesByKind() {
  DriveLetterLists lists;
  // Drives are numbered from 0 for a:, so the letters come out in ascending order. Kinds that fit
  // none of the three groups are left out.
  for (int16_t drive = 0; drive < 26; ++drive) {
    const int16_t kind = foundation::GetDriveKind(drive);
    const char letter = char('a' + drive);
    if (IsRemovableKind(kind))
      AppendLetter(lists.removable, letter);
    else if (IsFixedKind(kind))
      AppendLetter(lists.fixed, letter);
    else if (kind == DRIVE_REMOTE)
      AppendLetter(lists.remote, letter);
  }
  return lists;
}

// The base is given the map from slot 1, behind the entry for id 0. The twelve ids fill slots 1 to
// 12, the help button takes 13 and the end mark 14, within the 16 declared. An added id moves the
// help slot, whose number OnInitDialog repeats.
CFileListDialog::CFileListDialog(uint16_t templateId, bool multipleSelection)
    : CQmModalDialog(templateId, &m_map[1], 0, 0), m_multiple(multipleSelection) {
  framework::InitEventMapEntry(0, nullptr, 0, &m_map[0]);
  const uint16_t ids[] = {IDOK,          IDCANCEL,        FIND_PATTERN,   FIND_PATH,
                          FIND_USE_PATH, FIND_USE_DRIVES, FIND_REMOVABLE, FIND_FIXED,
                          FIND_REMOTE,   FIND_SEARCH,     FIND_FOUND,     FIND_STEP};
  size_t i = 0;
  // m_member merely answers 1 to an event; the work for these ids is done in DispatchEvent.
  for (; i < std::size(ids); ++i) framework::InitEventMapEntry(ids[i], &m_member, 0, &m_map[i + 1]);
  framework::InitEventMapEntry(FIND_HELP, GetHelpButtonCommand(), 0, &m_map[i + 1]);
  framework::InitEventMapEnd(&m_map[i + 2]);
}

CFileListDialog::~CFileListDialog() {
  m_searching = false;
}

// Resets the search state, so that one object can be run more than once, and fills the controls
// from m_directory and m_searchText. The answer 0 follows the WM_INITDIALOG convention for a
// dialog that has set the focus itself.
int16_t CFileListDialog::OnInitDialog(HWND focus) {
  framework::InitEventMapEntry(FIND_HELP, GetHelpButtonCommand(), 0, &m_map[13]);
  m_ended = 0;
  m_searching = false;
  m_queue.clear();
  m_found = 0;
  CQmModalDialog::OnInitDialog(focus);
  HWND dialog = m_hWnd;
  SetDlgItemText(dialog, FIND_PATTERN, m_searchText.substr(0, kFieldMax).c_str());
  CheckRadioButton(dialog, FIND_USE_PATH, FIND_USE_DRIVES, FIND_USE_PATH);
  // Keeps typed text within the buffer of kFieldMax + 1 characters that StartSearch reads the
  // field into.
  SendDlgItemMessage(dialog, FIND_PATH, EM_LIMITTEXT, kFieldMax, 0);
  SetDlgItemText(dialog, FIND_PATH, m_directory.substr(0, kFieldMax).c_str());
  const DriveLetterLists drives = ListDrivesByKind();
  const std::pair<uint16_t, const std::string*> boxes[] = {{FIND_REMOVABLE, &drives.removable},
                                                           {FIND_FIXED, &drives.fixed},
                                                           {FIND_REMOTE, &drives.remote}};
  for (const auto& [id, letters] : boxes) {
    char text[kCheckBoxTextMax + 1] = {};
    // The caption from the template is kept and the letters are appended: "Fi&xed: " with drives c
    // and d becomes "Fi&xed: c,d". Only the fixed drives start out checked.
    GetDlgItemText(dialog, id, text, sizeof text);
    SetDlgItemText(dialog, id, (std::string(text) + *letters).substr(0, kCheckBoxTextMax).c_str());
    CheckDlgButton(dialog, id, id == FIND_FIXED ? 1 : 0);
  }
  // Has to follow CheckRadioButton, because EnableCriteria reads the radio buttons to decide
  // between the path field and the drive boxes.
  EnableCriteria(true);
  SetDlgItemInt(dialog, FIND_COUNT, 0, FALSE);
  SendDlgItemMessage(dialog, FIND_FOUND, LB_RESETCONTENT, 0, 0);
  EnableWindow(GetDlgItem(dialog, IDOK), FALSE);
  HWND field = GetDlgItem(dialog, FIND_PATTERN);
  SendMessage(field, EM_SETSEL, 0, -1);
  SetFocus(field);
  return 0;
}

// Turns the search criteria on or off as a group. Even when enabled, the path field and the three
// drive boxes exclude each other, depending on which radio button is checked.
void CFileListDialog::EnableCriteria(bool enable) {
  HWND dialog = m_hWnd;
  const bool byPath = IsDlgButtonChecked(dialog, FIND_USE_PATH) != 0;
  for (uint16_t id : {uint16_t(FIND_PATTERN), uint16_t(FIND_USE_PATH), uint16_t(FIND_USE_DRIVES),
                      uint16_t(FIND_SEARCH)})
    EnableWindow(GetDlgItem(dialog, id), enable);
  EnableWindow(GetDlgItem(dialog, FIND_PATH), enable && byPath);
  for (uint16_t id : {uint16_t(FIND_REMOVABLE), uint16_t(FIND_FIXED), uint16_t(FIND_REMOTE)})
    EnableWindow(GetDlgItem(dialog, id), enable && !byPath);
}

void CFileListDialog::UpdateActionButton() {
  HWND list = GetDlgItem(m_hWnd, FIND_FOUND);
  // A single-selection list answers LB_GETSELCOUNT with an error, so each kind of list is asked in
  // its own way. LB_GETCURSEL is negative when nothing is selected.
  const bool any = m_multiple ? SendMessage(list, LB_GETSELCOUNT, 0, 0) > 0
                              : SendMessage(list, LB_GETCURSEL, 0, 0) >= 0;
  EnableWindow(GetDlgItem(m_hWnd, IDOK), any && ActionAvailable() && !m_searching);
}

// Returns 1 for what is handled here; a break passes the event on to the base class. Search and
// the radio buttons are not acted on while a search runs, so the criteria cannot change under it.
int16_t CFileListDialog::DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                                       framework::CEventTarget* target) {
  HWND dialog = m_hWnd;
  switch (id) {
    case IDCANCEL:
      if (code != framework::EVT_EXECUTE) break;
      // Cancel (and Esc) while searching only halts the search: the files found so far stay
      // listed to choose from, and Search is enabled again.
      if (m_searching) {
        StopFileSearch();
        return 1;
      }
      EndFileList(0);
      return 1;
    case IDOK:
      if (code != framework::EVT_EXECUTE) break;
      EndFileList(1);
      return 1;
    case FIND_USE_PATH:
    case FIND_USE_DRIVES:
      if (code != framework::EVT_EXECUTE || m_searching) break;
      CheckRadioButton(dialog, FIND_USE_PATH, FIND_USE_DRIVES, id);
      EnableCriteria(true);
      return 1;
    case FIND_FOUND:
      if (code != LBN_SELCHANGE) break;
      UpdateActionButton();
      return 1;
    case FIND_SEARCH:
      if (code != framework::EVT_EXECUTE || m_searching) break;
      StartSearch();
      return 1;
    case FIND_STEP:
      // A step posted before the search was stopped may still arrive afterwards. It is swallowed
      // here instead of starting work on an emptied queue.
      if (code != framework::EVT_EXECUTE || !m_searching) return 1;
      RunStep();
      return 1;
    default:
      break;
  }
  return CQmModalDialog::DispatchEvent(id, code, control, target);
}

// Builds the queue from the path or the checked drives, clears the earlier result and posts the
// first step. An empty path leaves the queue empty, so the first step ends the search with 0
// files.
void CFileListDialog::StartSearch() {
  HWND dialog = m_hWnd;
  m_queue.clear();
  if (IsDlgButtonChecked(dialog, FIND_USE_PATH)) {
    char text[kFieldMax + 1] = {};
    GetDlgItemText(dialog, FIND_PATH, text, sizeof text);
    std::string path = text;
    path.erase(std::remove(path.begin(), path.end(), ' '), path.end());
    if (!path.empty()) m_queue.push_back(MakeAbsolutePath(path));
  } else {
    const bool removable = IsDlgButtonChecked(dialog, FIND_REMOVABLE) != 0;
    const bool fixed = IsDlgButtonChecked(dialog, FIND_FIXED) != 0;
    const bool remote = IsDlgButtonChecked(dialog, FIND_REMOTE) != 0;
    // Running downwards with push_front leaves the lowest letter at the head: for c and d, "d:\"
    // goes in first and "c:\" then lands before it.
    for (int16_t drive = 25; drive >= 0; --drive) {
      const int16_t kind = foundation::GetDriveKind(drive);
      if ((removable && IsRemovableKind(kind)) || (fixed && IsFixedKind(kind)) ||
          (remote && kind == DRIVE_REMOTE))
        m_queue.push_front(std::string(1, char('a' + drive)) + ":\\");
    }
  }
  char text[kFieldMax + 1] = {};
  GetDlgItemText(dialog, FIND_PATTERN, text, sizeof text);
  m_searchText = text;
  m_searchText.erase(std::remove(m_searchText.begin(), m_searchText.end(), ' '),
                     m_searchText.end());
  m_found = 0;
  SetDlgItemInt(dialog, FIND_COUNT, 0, FALSE);
  HWND list = GetDlgItem(dialog, FIND_FOUND);
  // Drawing stays off until StopFileSearch turns it on again, so every search begun here has to
  // end there.
  SendMessage(list, WM_SETREDRAW, FALSE, 0);
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  m_foundNames.clear();
  EnableWindow(GetDlgItem(dialog, IDOK), FALSE);
  // The focus moves before EnableCriteria disables the Search button; a disabled control holding
  // the focus would leave the keyboard without a target.
  SetFocus(GetDlgItem(dialog, IDCANCEL));
  EnableCriteria(false);
  m_startDirectory = CurrentDirectoryText();
  CSearchPanel& panel = SearchPanel();
  // The answer is not needed: SearchStep looks at the panel's m_hWnd itself, and the search runs
  // on without a panel.
  if (!panel.m_hWnd)
    (void)panel.HandleEvent(kSearchPanelTemplate, framework::EVT_EXECUTE, nullptr, nullptr);
  m_searching = true;
  PostMessage(dialog, WM_COMMAND, FIND_STEP, 0);
}

// Takes one directory from the head of the queue, collects its matching files and puts its
// subdirectories in its place. False means the queue was empty or the file limit was passed; a
// directory that is skipped or cannot be listed still answers true.
bool CFileListDialog::SearchStep() {
  if (m_queue.empty()) return false;
  const std::string directory = m_queue.front();
  m_queue.pop_front();
  if (directory.size() >= kLongestSearchedDirectory) return true;
  CSearchPanel& panel = SearchPanel();
  if (panel.m_hWnd) {
    SetDlgItemText(panel.m_hWnd, FIND_PANEL_DIRECTORY, Lower(directory).c_str());
    UpdateWindow(panel.m_hWnd);
  }
  const std::string pattern = AppendPathName(directory, m_searchText);
  foundation::FindFileInfo info{};
  // A directory of 66 characters, a backslash and a 13-character pattern make 80 and are searched;
  // a 14-character pattern makes 81 and is not.
  if (!m_searchText.empty() && pattern.size() <= kLongestPattern) {
    HGLOBAL found = foundation::FindFirstFileInfo(pattern.c_str(), &info);
    if (found != FIND_HANDLE_NONE) {
      bool tooMany = false;
      do {
        // In a do-while loop, continue jumps to the condition, so FindNextFileInfo still advances
        // to the next entry.
        if (info.attributes & (kDirectoryAttribute | kSkippedAttribute)) continue;
        if (!IsPlainEntryName(info.name)) continue;
        ++m_found;
        SetDlgItemInt(m_hWnd, FIND_COUNT, UINT(m_found), FALSE);
        // The count is raised before the test: file 32766 trips it without being stored, which
        // leaves exactly 32765 names.
        if (m_found > kMostFilesFound) {
          tooMany = true;
          break;
        }
        m_foundNames.push_back(Lower(AppendPathName(directory, info.name)));
      } while (foundation::FindNextFileInfo(found, &info));
      foundation::FreeFindHandle(found);
      if (tooMany) {
        // What was listed stays; the count shows the files found before the limit.
        m_found = kMostFilesFound;
        SetDlgItemInt(m_hWnd, FIND_COUNT, UINT(m_found), FALSE);
        foundation::ShowFormattedMessage(MSG_TOO_MANY_FOUND, MB_OK | MB_ICONEXCLAMATION, m_hWnd);
        m_queue.clear();
        return false;
      }
    }
  }
  // The subdirectories at the head of the queue: depth first. Links to directories are
  // not listed by the file library, so the walk stays inside the tree.
  std::vector<std::string> subdirectories;
  // A second listing is needed because the user's pattern, such as "*.txt", would not match most
  // directory names.
  HGLOBAL found = foundation::FindFirstFileInfo(AppendPathName(directory, "*.*").c_str(), &info);
  if (found != FIND_HANDLE_NONE) {
    do {
      if (!(info.attributes & kDirectoryAttribute) || !IsPlainEntryName(info.name)) continue;
      subdirectories.push_back(AppendPathName(directory, info.name));
    } while (foundation::FindNextFileInfo(found, &info));
    foundation::FreeFindHandle(found);
  }
  // Pushed in reverse so that the first one found is searched first: for a and b, b goes in and
  // then a in front of it.
  for (auto it = subdirectories.rbegin(); it != subdirectories.rend(); ++it)
    m_queue.push_front(*it);
  return true;
}

void CFileListDialog::RunStep() {
  HWND dialog = m_hWnd;
  SetFocus(GetDlgItem(dialog, IDCANCEL));
  // SearchStep has to come first, since it may refill the queue. Testing for an empty queue
  // afterwards ends the search right after the last directory, without one more step.
  if (!SearchStep() || m_queue.empty()) {
    StopFileSearch();
    return;
  }
  MSG msg;
  // Serves what is waiting before the next step is posted, so the loop does not meet its own step
  // and RunStep is not nested through it.
  while (m_searching && PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // PeekMessage has removed the quit message; posting it again lets the outer message loop see
      // it.
      PostQuitMessage(int(msg.wParam));
      break;
    }
    if (msg.message == WM_KEYUP && msg.wParam == VK_ESCAPE) {
      SendMessage(dialog, WM_COMMAND, IDCANCEL, MAKELONG(GetDlgItem(dialog, IDCANCEL), BN_CLICKED));
      continue;
    }
    if (IsWindow(dialog) && IsDialogMessage(dialog, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  // Cancel, OK or the end of the run stopped the search while its messages were handled.
  if (!m_searching || !IsWindow(dialog)) return;
  UpdateWindow(dialog);
  PostMessage(dialog, WM_COMMAND, FIND_STEP, 0);
}

// Does nothing unless a search is running, which lets EndFileList call it unconditionally.
void CFileListDialog::StopFileSearch() {
  if (!m_searching) return;
  HWND dialog = m_hWnd;
  // The list is not drawn while the search runs: the files found go in at its end, in the
  // order the sorted list keeps, each appended (one comparison pass instead of one per file).
  HWND list = GetDlgItem(dialog, FIND_FOUND);
  std::stable_sort(m_foundNames.begin(), m_foundNames.end(),
                   [](const std::string& a, const std::string& b) {
                     return lstrcmpi(a.c_str(), b.c_str()) < 0;
                   });
  for (const std::string& name : m_foundNames)
    SendMessage(list, LB_INSERTSTRING, WPARAM(-1), LPARAM(name.c_str()));
  m_foundNames.clear();
  SendMessage(list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list, nullptr, TRUE);
  m_queue.clear();
  CSearchPanel& panel = SearchPanel();
  if (panel.m_hWnd) panel.Close(IDOK);
  if (!m_startDirectory.empty()) {
    // The closing backslash makes NormalizePath take the last part as a directory: "c:\work" is
    // passed as "c:\work\". A copy is passed because the call rewrites its argument.
    std::string start = m_startDirectory + "\\";
    NormalizePath(start, dialog);
  }
  // Cleared before UpdateActionButton, which keeps the button disabled while it is set, and before
  // the message box, whose own message loop could deliver a leftover step.
  m_searching = false;
  EnableCriteria(true);
  UpdateActionButton();
  // The limit of 32765 keeps the count within 16 bits. The message function takes the address of
  // the number.
  const int16_t count = int16_t(m_found);
  foundation::ShowFormattedMessage(MSG_SEARCH_COMPLETED, MB_OK, dialog, &count);
  SetFocus(dialog);
}

// Reads the selection before EndDialog, while the list box still exists. The selection is
// collected on Cancel too; OnDialogEnded ignores it unless the result is IDOK.
void CFileListDialog::EndFileList(int16_t ok) {
  StopFileSearch();
  m_chosen.clear();
  HWND list = GetDlgItem(m_hWnd, FIND_FOUND);
  auto take = [&](LRESULT index) {
    char text[kDirectoryTextMax + 1] = {};
    // The length excludes the terminating zero, so a text as long as the buffer would not fit;
    // such an entry is left out.
    if (SendMessage(list, LB_GETTEXTLEN, index, 0) >= LRESULT(sizeof text)) return;
    SendMessage(list, LB_GETTEXT, index, LPARAM(text));
    m_chosen.push_back(Upper(text));
  };
  if (m_multiple) {
    const LRESULT count = SendMessage(list, LB_GETSELCOUNT, 0, 0);
    if (count > 0) {
      std::vector<int16_t> items(static_cast<size_t>(count));
      const LRESULT got = SendMessage(list, LB_GETSELITEMS, WPARAM(count), LPARAM(items.data()));
      for (LRESULT i = 0; i < got; ++i) take(items[size_t(i)]);
    }
  } else {
    const LRESULT index = SendMessage(list, LB_GETCURSEL, 0, 0);
    if (index >= 0) take(index);
  }
  EndDialog(ok ? IDOK : IDCANCEL);
}

int16_t CFileListDialog::OnDialogEnded(int16_t result) {
  if (result != IDOK || m_chosen.empty()) return 0;
  return ApplyChosenFiles(m_owner);
}

// The owner is stored first because OnDialogEnded needs it once DoModal has returned. A negative
// end from DoModal gives 0, the same answer as a cancelled dialog.
int16_t CFileListDialog::Run(HWND owner, const std::string& directory,
                             const std::string& searchText) {
  m_directory = directory;
  m_searchText = searchText;
  m_chosen.clear();
  m_owner = owner;
  const int16_t end = DoModal(0, owner ? CWnd::FromHandle(owner) : nullptr, nullptr);
  if (end < 0) return 0;
  return OnDialogEnded(end);
}

}  // namespace dialogs
