/*
 * Searches the catalog by keyword from a modal dialog and hands the hits to the catalog window.
 * InitSearchDialog lends the dialog's location and subject lists to the window, which then handles
 * their events, and WM_DESTROY gives the window its own lists back. Events reach SearchDialogEvent
 * through Commands; they are offered to the window's lists first, then to the media list and the
 * buttons. The media type is kept in the window's state, while the keyword and match mode stay in
 * the dialog object for its next run.
 */
#include "ui/catalog/searchdialog.h"

#include "catalog/catalogmessage.h"
#include "catalog/catalogsettings.h"
#include "dialogs/dialogcommands.h"
#include "ui/catalog/catalogmanager.h"
#include "ui/catalog/catalogwindow.h"

namespace catalog {

namespace {

constexpr uint16_t kMediaNameFirst = 20150;
// File names, symbol names and keywords.
constexpr uint8_t kSearchKinds = KIND_FILE_NAME | KIND_SYMBOL_NAME | KIND_KEYWORDS;

// Bit 8 governs the subject controls, bit 1 the media controls and bit 4 the location controls,
// each with label and frame.
const MaskedControl kSearchMask[] = {
    {SEARCHDLG_SUBJECTS, 8},  {SEARCHDLG_SUBJECT_LABEL, 8}, {SEARCHDLG_SUBJECT_FRAME, 8},
    {SEARCHDLG_MEDIA, 1},     {SEARCHDLG_MEDIA_LABEL, 1},   {SEARCHDLG_MEDIA_FRAME, 1},
    {SEARCHDLG_LOCATIONS, 4}, {SEARCHDLG_CATALOG_LABEL, 4}, {SEARCHDLG_CATALOG_FRAME, 4},
};

}  // namespace

// Sets both states of each control, so a clear bit enables and shows it again. With mask 0x1008 a
// control of bit 8 is disabled and hidden; with 0x0008 it is disabled but stays visible. Ids the
// dialog lacks are skipped.
void ApplyControlMask(HWND dialog, uint16_t mask, const MaskedControl* controls, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const HWND control = GetDlgItem(dialog, controls[i].id);
    if (!control) continue;
    const bool off = (mask & controls[i].bit) != 0;
    EnableWindow(control, !off);
    ShowWindow(control, off && (mask & 0x1000) ? SW_HIDE : SW_SHOW);
  }
}

int16_t CatalogHelpButton(HWND dialog, uint16_t code) {
  dialogs::CHelpButtonCommand* help = dialogs::GetHelpButtonCommand();
  const HWND button = dialog ? GetDlgItem(dialog, kCatalogHelpButton) : HWND(0);
  if (!help || !button) return 0;
  return help->HandleEvent(kCatalogHelpButton, code, CWnd::FromHandle(button), nullptr);
}

// The base is built before m_map, so it gets only an address here; the body fills the entries, and
// the target set on the end entry leads to Commands.
CSearchDialog::CSearchDialog(CCatalogWindow& window)
    : CQmModalDialog(SEARCHDLG_TEMPLATE, &m_map[1], 0x22, 0), m_window(window) {
  framework::InitEventMapEntry(0, nullptr, 0, &m_map[0]);
  framework::InitEventMapEnd(&m_map[1]);
  m_map[1].target = &m_commands;
}

int16_t CSearchDialog::Run() {
  return DoModal(SEARCHDLG_TEMPLATE, nullptr, nullptr);
}

int16_t CSearchDialog::OnInitDialog(HWND focus) {
  const int16_t answer = CQmModalDialog::OnInitDialog(focus);
  InitSearchDialog();
  return answer;
}

// All Subjects is recognised by comparing the stored subject name with the loaded text; otherwise
// the subject in view is chosen. A negative answer from FillSubjectList selects the first entry
// instead.
void CSearchDialog::FillSubjects() {
  CatalogData& catalog = m_window.Catalog();
  const bool all = m_window.State().searchSubject == LoadCatalogText(IDS_ALL_SUBJECTS);
  const int16_t chosen = all ? catalog.AllSubjects() : catalog.view.index;
  if (m_window.FillSubjectList(true, true, chosen) < 0)
    SendDlgItemMessage(m_hWnd, SEARCHDLG_SUBJECTS, CB_SETCURSEL, 0, 0);
}

LRESULT CSearchDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Handled before the base sees the message, while the dialog's lists still exist. The flag keeps
  // a dialog that never borrowed from attaching null handles.
  if (message == WM_DESTROY && m_borrowed) {
    // The window's own lists again.
    m_borrowed = false;
    m_window.AttachSubjectList(m_windowSubjects, false, true, m_window.Catalog().view.index);
    m_window.AttachLocationList(m_windowLocations);
  }
  return CQmModalDialog::WindowProc(message, wParam, lParam);
}

void CSearchDialog::InitSearchDialog() {
  const HWND keyword = GetDlgItem(m_hWnd, SEARCHDLG_KEYWORD);
  SendMessage(keyword, EM_LIMITTEXT, kKeywordLimit, 0);
  // The catalog's location and subject lists serve the dialog while it is open.
  m_windowLocations = m_window.AttachLocationList(GetDlgItem(m_hWnd, SEARCHDLG_LOCATIONS));
  // Must be read before the attach below replaces it, or there would be nothing to restore.
  m_windowSubjects = m_window.SubjectList();
  m_window.AttachSubjectList(GetDlgItem(m_hWnd, SEARCHDLG_SUBJECTS), true, true,
                             m_window.Catalog().view.index);
  m_borrowed = true;
  FillSubjects();
  const HWND media = GetDlgItem(m_hWnd, SEARCHDLG_MEDIA);
  SendMessage(media, CB_RESETCONTENT, 0, 0);
  for (int16_t m = 0; m < 4; ++m)
    SendMessage(media, CB_ADDSTRING, 0,
                LPARAM(LoadCatalogText(uint16_t(kMediaNameFirst + m)).c_str()));
  SendMessage(media, CB_SETCURSEL, WPARAM(m_window.State().mediaType), 0);
  SetWindowText(keyword, m_keyword.c_str());
  CheckDlgButton(m_hWnd, SEARCHDLG_PARTIAL, m_complete ? 0 : 1);
  CheckDlgButton(m_hWnd, SEARCHDLG_COMPLETE, m_complete ? 1 : 0);
  ApplyControlMask(m_hWnd, m_window.State().controlMask, kSearchMask, std::size(kSearchMask));
  SendMessage(keyword, EM_SETSEL, 0, MAKELONG(0, -1));
  SetFocus(keyword);
}

bool CSearchDialog::ExecuteSearch() {
  char text[kKeywordLimit + 1] = {};
  GetDlgItemText(m_hWnd, SEARCHDLG_KEYWORD, text, sizeof text);
  m_keyword = text;
  m_complete = IsDlgButtonChecked(m_hWnd, SEARCHDLG_COMPLETE) != 0;
  const HWND subjects = GetDlgItem(m_hWnd, SEARCHDLG_SUBJECTS);
  const LRESULT at = SendMessage(subjects, CB_GETCURSEL, 0, 0);
  CatalogData& catalog = m_window.Catalog();
  // The item data, not the list position, carries the subject index; with no selection all
  // subjects are searched.
  const int16_t subject = at >= 0 ? int16_t(SendMessage(subjects, CB_GETITEMDATA, WPARAM(at), 0))
                                  : catalog.AllSubjects();
  // An empty keyword is never searched and ends at the no-matches message.
  const bool found =
      !m_keyword.empty() && catalog.SearchCatalog(m_keyword, m_complete, kSearchKinds, subject);
  if (found) {
    m_window.ShowSearchResults();
    EndDialog(IDOK);
    return true;
  }
  ShowCatalogMessage(m_hWnd, kNoMatchesMessage, m_keyword.c_str(), MB_OK | MB_ICONINFORMATION);
  const HWND keyword = GetDlgItem(m_hWnd, SEARCHDLG_KEYWORD);
  SendMessage(keyword, EM_SETSEL, 0, MAKELONG(0, -1));
  SetFocus(keyword);
  return false;
}

int16_t CSearchDialog::Commands::HandleEvent(uint16_t id, uint16_t code, CWnd*,
                                             framework::CEventRouter*) {
  return dialog.SearchDialogEvent(id, code);
}

int16_t CSearchDialog::SearchDialogEvent(uint16_t id, uint16_t code) {
  if (id == kCatalogHelpButton) return CatalogHelpButton(m_hWnd, code);
  // Comes before the EVT_EXECUTE test because list notifications carry other codes.
  if (m_window.HandleCatalogListEvent(GetDlgItem(m_hWnd, id), code)) {
    // Another catalog: its subjects, with All Subjects.
    if (id == SEARCHDLG_LOCATIONS) FillSubjects();
    return 1;
  }
  if (id == SEARCHDLG_MEDIA && code == CBN_SELCHANGE) {
    const LRESULT at = SendDlgItemMessage(m_hWnd, id, CB_GETCURSEL, 0, 0);
    if (at >= 0) m_window.State().mediaType = int16_t(at);
    return 1;
  }
  if (code != framework::EVT_EXECUTE) return 0;
  switch (id) {
    case IDOK:
    case SEARCHDLG_SEARCH:
      (void)ExecuteSearch();
      return 1;
    case IDCANCEL:
    case SEARCHDLG_CANCEL:
      EndDialog(IDCANCEL);
      return 1;
    default:
      return 0;
  }
}

}  // namespace catalog
