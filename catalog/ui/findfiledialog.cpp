/*
 * Searches a directory tree or the chosen drives for a file-name pattern and lists the matches
 * without leaving the dialog's thread. RunSearch puts the starting directories into m_queue, then
 * alternates SearchStep, which handles the directory at the front, with PumpMessages, which lets
 * the dialog react. Commands can therefore run in the middle of a search: OK and Cancel then only
 * set m_stopRequested and m_endAfterStop, and RunSearch ends the dialog after its loop. End
 * gathers the selected entries into m_chosen before it closes the dialog.
 */
#include "catalog/ui/findfiledialog.h"

#include <algorithm>
#include <cctype>

#include "catalog/catalogmessage.h"
#include "dialogs/filepaths.h"
#include "foundation/filelib.h"

namespace catalog {

namespace {

std::string Lower(std::string text) {
  // The cast keeps characters above 127 from reaching tolower as negative values, for which its
  // result is undefined.
  for (char& c : text) c = char(std::tolower(uint8_t(c)));
  return text;
}

std::string Upper(std::string text) {
  for (char& c : text) c = char(std::toupper(uint8_t(c)));
  return text;
}

// Text longer than kNormalizedPathMax comes back cut; the edit limits set in OnInitDialog keep
// typed text within that length.
std::string DlgText(HWND dialog, uint16_t id) {
  char text[dialogs::kNormalizedPathMax + 1] = {};
  GetDlgItemText(dialog, id, text, sizeof text);
  return text;
}

// Which check box a drive kind belongs to (15 removable and CD-ROM, 16 fixed and RAM, 17
// network); 0 for none.
uint16_t CheckBoxOfDrive(int16_t kind) {
  if (kind == DRIVE_REMOVABLE || kind == foundation::DRIVEKIND_CD_ROM) return FINDDLG_REMOVABLE;
  if (kind == DRIVE_FIXED || kind == foundation::DRIVEKIND_RAM_DISK) return FINDDLG_FIXED;
  if (kind == DRIVE_REMOTE) return FINDDLG_REMOTE;
  return 0;
}

}  // namespace

CCatalogFindFileDialog::CCatalogFindFileDialog(std::string directory, std::string pattern)
    : CQmModalDialog(FINDDLG_TEMPLATE, &m_map[1], 0x22, 0),
      m_directory(std::move(directory)),
      m_pattern(std::move(pattern)) {
  // The base class was given the address of m_map[1] before the array was constructed, so the
  // entries are filled here in the body. Events reach m_commands through the target of the end
  // entry.
  framework::InitEventMapEntry(0, nullptr, 0, &m_map[0]);
  framework::InitEventMapEnd(&m_map[1]);
  m_map[1].target = &m_commands;
}

int16_t CCatalogFindFileDialog::Run() { return DoModal(FINDDLG_TEMPLATE, nullptr, nullptr); }

int16_t CCatalogFindFileDialog::OnInitDialog(HWND focus) {
  const int16_t answer = CQmModalDialog::OnInitDialog(focus);
  const HWND dialog = m_hWnd;
  SendDlgItemMessage(dialog, FINDDLG_PATTERN, EM_LIMITTEXT, dialogs::kNormalizedPathMax, 0);
  SetDlgItemText(dialog, FINDDLG_PATTERN, Lower(m_pattern).c_str());
  SendDlgItemMessage(dialog, FINDDLG_PATH, EM_LIMITTEXT, dialogs::kNormalizedPathMax, 0);
  SetDlgItemText(dialog, FINDDLG_PATH, Lower(m_directory).c_str());
  CheckRadioButton(dialog, FINDDLG_FROM_PATH, FINDDLG_FROM_DRIVES, FINDDLG_FROM_PATH);
  // Each check box names its drives: "Fi&xed: c,d".
  for (uint16_t box : {uint16_t(FINDDLG_REMOVABLE), uint16_t(FINDDLG_FIXED), uint16_t(FINDDLG_REMOTE)}) {
    std::string text = DlgText(dialog, box), letters;
    for (int16_t d = 0; d < 26; ++d) {
      if (CheckBoxOfDrive(foundation::GetDriveKind(d)) != box) continue;
      if (!letters.empty()) letters += ',';
      letters += char('a' + d);
    }
    SetDlgItemText(dialog, box, (text + letters).c_str());
  }
  CheckDlgButton(dialog, FINDDLG_FIXED, 1);
  EnableFromControls();
  SetDlgItemText(dialog, FINDDLG_COUNT, "0");
  SendDlgItemMessage(dialog, FINDDLG_FOUND, LB_RESETCONTENT, 0, 0);
  // OK stays disabled until Commands sees a selection in the list of found files.
  EnableWindow(GetDlgItem(dialog, IDOK), FALSE);
  const HWND pattern = GetDlgItem(dialog, FINDDLG_PATTERN);
  // Start and end of the selection are packed into lParam here; 0 to -1 selects the whole text, so
  // typing replaces it.
  SendMessage(pattern, EM_SETSEL, 0, MAKELONG(0, -1));
  SetFocus(pattern);
  return answer;
}

void CCatalogFindFileDialog::EnableFromControls() {
  const bool path = IsDlgButtonChecked(m_hWnd, FINDDLG_FROM_PATH) != 0;
  EnableWindow(GetDlgItem(m_hWnd, FINDDLG_PATH), path);
  for (uint16_t box : {uint16_t(FINDDLG_REMOVABLE), uint16_t(FINDDLG_FIXED), uint16_t(FINDDLG_REMOTE)})
    EnableWindow(GetDlgItem(m_hWnd, box), !path);
}

bool CCatalogFindFileDialog::PumpMessages() {
  MSG msg;
  while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
    // This loop has taken the quit message away from the outer message loop, so it is posted
    // again; otherwise the program would not end.
    if (msg.message == WM_QUIT) {
      PostQuitMessage(int(msg.wParam));
      return false;
    }
    // Looked at before dispatching, so Escape stops the search whichever control has the focus.
    if (msg.message == WM_KEYUP && msg.wParam == VK_ESCAPE) return false;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
    // The dispatched message may have been a click on Cancel or OK, or may have closed the window,
    // so both are checked after every message.
    if (m_stopRequested || !m_hWnd) return false;
  }
  return !m_stopRequested;
}

bool CCatalogFindFileDialog::SearchStep() {
  const std::string directory = m_queue.front();
  m_queue.erase(m_queue.begin());
  // A directory of 67 or more characters is passed over with its whole subtree; true lets the
  // search go on with the rest of the queue.
  if (directory.size() >= kSearchDirectoryLimit) return true;
  const HWND list = GetDlgItem(m_hWnd, FINDDLG_FOUND);
  const std::string pattern = dialogs::AppendPathName(directory, m_pattern);
  // When directory and pattern together reach 81 characters the files are not looked for, but the
  // subdirectories below still are.
  if (pattern.size() < 81) {
    foundation::FindFileInfo info{};
    HGLOBAL found = foundation::FindFirstFileInfo(pattern.c_str(), &info);
    if (found != FIND_HANDLE_NONE) {
      do {
        // In a do-while loop continue jumps to the condition, so the next entry is still fetched.
        if (info.attributes & (0x10 | 0x80)) continue;
        // File 32766 is the first one too many: it is not listed, the display stays at 32765, and
        // the queue is emptied. RunSearch then still reports a completed search with that count.
        if (++m_count > kMaxFilesFound) {
          foundation::FreeFindHandle(found);
          SetDlgItemInt(m_hWnd, FINDDLG_COUNT, UINT(m_count - 1), FALSE);
          ShowCatalogMessage(m_hWnd, kTooManyFilesMessage);
          m_count = kMaxFilesFound;
          m_queue.clear();
          return false;
        }
        SetDlgItemInt(m_hWnd, FINDDLG_COUNT, UINT(m_count), FALSE);
        SendMessage(list, LB_ADDSTRING, 0, LPARAM(Lower(dialogs::AppendPathName(directory, info.name)).c_str()));
      } while (foundation::FindNextFileInfo(found, &info));
      foundation::FreeFindHandle(found);
    }
  }
  // The subdirectories next, in the order found: depth first.
  std::vector<std::string> children;
  foundation::FindFileInfo info{};
  // A second pass with "*.*" is needed because the pattern would find only directories that fit
  // it: "*.drw" would miss a directory named "art". "." and ".." are left out, or the search would
  // keep coming back to the same directories.
  HGLOBAL found = foundation::FindFirstFileInfo(dialogs::AppendPathName(directory, "*.*").c_str(), &info);
  if (found != FIND_HANDLE_NONE) {
    do {
      const std::string name = info.name;
      if ((info.attributes & 0x10) && name != "." && name != "..")
        children.push_back(dialogs::AppendPathName(directory, name));
    } while (foundation::FindNextFileInfo(found, &info));
    foundation::FreeFindHandle(found);
  }
  m_queue.insert(m_queue.begin(), children.begin(), children.end());
  return true;
}

void CCatalogFindFileDialog::RunSearch() {
  // PumpMessages can deliver another Search command while the loop below runs; a nested search
  // would overwrite the queue and the count.
  if (m_searching) return;
  const HWND dialog = m_hWnd;
  m_queue.clear();
  if (IsDlgButtonChecked(dialog, FINDDLG_FROM_PATH)) {
    m_queue.push_back(DlgText(dialog, FINDDLG_PATH));
  } else {
    // Each drive is inserted at the front, so counting down from z leaves the lowest letter first.
    for (int16_t d = 25; d >= 0; --d) {
      const uint16_t box = CheckBoxOfDrive(foundation::GetDriveKind(d));
      if (box && IsDlgButtonChecked(dialog, box)) m_queue.insert(m_queue.begin(), std::string(1, char('a' + d)) + ":\\");
    }
  }
  m_pattern = DlgText(dialog, FINDDLG_PATTERN);
  m_count = 0;
  m_stopRequested = false;
  const HWND list = GetDlgItem(dialog, FINDDLG_FOUND);
  SetDlgItemText(dialog, FINDDLG_COUNT, "0");
  SendMessage(list, WM_SETREDRAW, FALSE, 0);
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  EnableWindow(GetDlgItem(dialog, IDOK), FALSE);
  EnableWindow(GetDlgItem(dialog, FINDDLG_SEARCH), FALSE);
  char saved[dialogs::kDirectoryTextMax + 1] = {};
  foundation::GetCurrentDirectoryPath(saved, sizeof saved);
  m_searching = true;
  // The Search button has just been disabled and a disabled control gets no keys, so the focus
  // moves to Cancel.
  SetFocus(GetDlgItem(dialog, IDCANCEL));
  // With this mode a drive without a disk makes the find call fail instead of bringing up a system
  // error box. The earlier mode is put back after the loop.
  const UINT mode = SetErrorMode(SEM_FAILCRITICALERRORS);
  bool escaped = false;
  while (!m_queue.empty()) {
    if (!SearchStep()) break;
    if (!PumpMessages()) {
      // PumpMessages also returns false for Escape and for a quit message; without a stop request
      // both end the dialog as Cancel.
      escaped = !m_stopRequested;
      break;
    }
  }
  SetErrorMode(mode);
  m_queue.clear();
  m_searching = false;
  // The window can be destroyed by a message handled during the search; its controls must not be
  // touched then.
  if (!m_hWnd) return;
  SendMessage(list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list, nullptr, TRUE);
  std::string back = saved;
  if (!back.empty()) (void)dialogs::NormalizePath(back, dialog);
  EnableWindow(GetDlgItem(dialog, FINDDLG_SEARCH), TRUE);
  if (escaped || m_stopRequested) {
    // Escape, Cancel or OK pressed while searching: the dialog ends so.
    End(m_stopRequested ? m_endAfterStop : IDCANCEL);
    return;
  }
  ShowCatalogCount(dialog, kSearchCompletedMessage, long(m_count), MB_OK | MB_ICONINFORMATION);
  SetFocus(dialog);
}

void CCatalogFindFileDialog::End(int16_t result) {
  // Cleared for every result, so Cancel leaves no choice from an earlier run.
  m_chosen.clear();
  if (result == IDOK) {
    const HWND list = GetDlgItem(m_hWnd, FINDDLG_FOUND);
    const LRESULT n = SendMessage(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) {
      if (SendMessage(list, LB_GETSEL, WPARAM(i), 0) <= 0) continue;
      char text[dialogs::kNormalizedPathMax + 1] = {};
      // LB_GETTEXT takes no buffer size, so the length is checked first. An entry that would leave
      // no room for the NUL is skipped.
      if (SendMessage(list, LB_GETTEXTLEN, WPARAM(i), 0) >= LRESULT(sizeof text)) continue;
      SendMessage(list, LB_GETTEXT, WPARAM(i), LPARAM(text));
      m_chosen.push_back(Upper(text));
    }
  }
  EndDialog(result);
}

int16_t CCatalogFindFileDialog::Commands::HandleEvent(uint16_t id, uint16_t code, CWnd*, framework::CEventRouter*) {
  const HWND window = dialog.m_hWnd;
  if (id == FINDDLG_FOUND) {
    if (code == LBN_SELCHANGE)
      EnableWindow(GetDlgItem(window, IDOK), SendDlgItemMessage(window, FINDDLG_FOUND, LB_GETSELCOUNT, 0, 0) > 0);
    return 1;
  }
  if (code != framework::EVT_EXECUTE) return 0;
  switch (id) {
    case FINDDLG_FROM_PATH:
    case FINDDLG_FROM_DRIVES:
      CheckRadioButton(window, FINDDLG_FROM_PATH, FINDDLG_FROM_DRIVES, id);
      dialog.EnableFromControls();
      return 1;
    case FINDDLG_SEARCH:
      dialog.RunSearch();
      return 1;
    case IDOK:
    case IDCANCEL:
      if (dialog.m_searching) {
        // The search stops first; it ends the dialog when it has.
        dialog.m_stopRequested = true;
        dialog.m_endAfterStop = int16_t(id);
        return 1;
      }
      dialog.End(int16_t(id));
      return 1;
    default:
      return 0;
  }
}

}  // namespace catalog
