/*
 * Asks for a keyword, a match mode and a subject, searches the catalog and hands a successful
 * search to the catalog window. InitSearchDialog fills the lists from the state of that window and
 * its catalog; locations and subjects carry their numbers as item data, because list positions can
 * differ from them. Changes of media type and location go to the window at once, so Cancel does
 * not take them back. ExecuteSearch closes the dialog only when something was found.
 */
#include "catalog/ui/searchdialog.h"

#include "catalog/catalogmessage.h"
#include "catalog/catalogsettings.h"
#include "catalog/ui/catalogmanager.h"
#include "catalog/ui/catalogwindow.h"

namespace catalog {

namespace {

constexpr uint16_t kMediaNameFirst = 20150;
constexpr uint16_t kLocationNameFirst = 20301;
// File names, symbol names and keywords.
constexpr uint8_t kSearchKinds = KIND_FILE_NAME | KIND_SYMBOL_NAME | KIND_KEYWORDS;

// A bit set in the mask turns its controls off: 8 the subjects, 1 the media types, 4 the
// locations, each with its labels.
const MaskedControl kSearchMask[] = {
    {SEARCHDLG_SUBJECTS, 8},       {SEARCHDLG_SUBJECT_LABEL, 8}, {SEARCHDLG_MEDIA, 1},
    {SEARCHDLG_MEDIA_LABEL, 1},    {SEARCHDLG_MEDIA_FRAME, 1},   {SEARCHDLG_LOCATIONS, 4},
    {SEARCHDLG_CATALOG_LABEL, 4},
};

}  // namespace

// Bit 0x1000 decides how a control is turned off: mask 0x0004 only grays the location list, 0x1004
// also hides it. Controls whose bit is clear are enabled and shown again, so a later call with
// another mask works. Ids the dialog does not have are skipped.
void ApplyControlMask(HWND dialog, uint16_t mask, const MaskedControl* controls, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const HWND control = GetDlgItem(dialog, controls[i].id);
    if (!control) continue;
    const bool off = (mask & controls[i].bit) != 0;
    EnableWindow(control, !off);
    ShowWindow(control, off && (mask & 0x1000) ? SW_HIDE : SW_SHOW);
  }
}

CSearchDialog::CSearchDialog(CCatalogWindow& window)
    : CQmModalDialog(SEARCHDLG_TEMPLATE, &m_map[1], 0x22, 0), m_window(window) {
  framework::InitEventMapEntry(0, nullptr, 0, &m_map[0]);
  framework::InitEventMapEnd(&m_map[1]);
  m_map[1].target = &m_commands;
}

int16_t CSearchDialog::Run() { return DoModal(SEARCHDLG_TEMPLATE, nullptr, nullptr); }

int16_t CSearchDialog::OnInitDialog(HWND focus) {
  const int16_t answer = CQmModalDialog::OnInitDialog(focus);
  InitSearchDialog();
  return answer;
}

void CSearchDialog::FillLocations() {
  const HWND list = GetDlgItem(m_hWnd, SEARCHDLG_LOCATIONS);
  SendMessage(list, CB_RESETCONTENT, 0, 0);
  for (int16_t l = 0; l < 4; ++l) {
    // The current location is listed even when it is not available, so the list can always show it
    // as selected.
    if (!IsLocationAvailable(l) && l != m_window.State().location) continue;
    const LRESULT at = SendMessage(list, CB_ADDSTRING, 0, LPARAM(LoadCatalogText(uint16_t(kLocationNameFirst + l)).c_str()));
    SendMessage(list, CB_SETITEMDATA, WPARAM(at), l);
    if (l == m_window.State().location) SendMessage(list, CB_SETCURSEL, WPARAM(at), 0);
  }
}

void CSearchDialog::FillSubjects() {
  const HWND list = GetDlgItem(m_hWnd, SEARCHDLG_SUBJECTS);
  CatalogData& catalog = m_window.Catalog();
  SendMessage(list, CB_RESETCONTENT, 0, 0);
  const int16_t count = catalog.SubjectCount();
  const bool all = m_window.State().searchSubject == LoadCatalogText(IDS_ALL_SUBJECTS);
  // The item data is the subject number later given to SearchCatalog. With three subjects the
  // values 0 to 2 are the subjects and 3, the count, stands for the search results; AllSubjects()
  // supplies the value for all of them.
  const int16_t chosen = all ? catalog.AllSubjects() : catalog.view.index;
  const auto add = [&](const std::string& text, int16_t data) {
    const LRESULT at = SendMessage(list, CB_ADDSTRING, 0, LPARAM(text.c_str()));
    SendMessage(list, CB_SETITEMDATA, WPARAM(at), data);
    if (data == chosen) SendMessage(list, CB_SETCURSEL, WPARAM(at), 0);
  };
  add(LoadCatalogText(IDS_ALL_SUBJECTS), catalog.AllSubjects());
  if (!catalog.searchResultsPath.empty()) add(LoadCatalogText(IDS_SEARCH_RESULTS), count);
  for (int16_t i = 0; i < count; ++i) add(catalog.subjects[size_t(i)].name, i);
  // No entry matches when the current view is one that was not listed; the first entry is then
  // selected, so the list is never left without a choice.
  if (SendMessage(list, CB_GETCURSEL, 0, 0) < 0) SendMessage(list, CB_SETCURSEL, 0, 0);
}

void CSearchDialog::InitSearchDialog() {
  const HWND keyword = GetDlgItem(m_hWnd, SEARCHDLG_KEYWORD);
  SendMessage(keyword, EM_LIMITTEXT, kKeywordLimit, 0);
  FillLocations();
  FillSubjects();
  const HWND media = GetDlgItem(m_hWnd, SEARCHDLG_MEDIA);
  SendMessage(media, CB_RESETCONTENT, 0, 0);
  // The position in this list is the media type itself: HandleEvent stores the selected position
  // in the state. The four names must therefore stay in this order.
  for (int16_t m = 0; m < 4; ++m) SendMessage(media, CB_ADDSTRING, 0, LPARAM(LoadCatalogText(uint16_t(kMediaNameFirst + m)).c_str()));
  SendMessage(media, CB_SETCURSEL, WPARAM(m_window.State().mediaType), 0);
  // Keyword and match mode come from the members, so they show the last search made with this
  // object.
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
  // Without a selection the search covers all subjects.
  const int16_t subject = at >= 0 ? int16_t(SendMessage(subjects, CB_GETITEMDATA, WPARAM(at), 0)) : catalog.AllSubjects();
  // An empty keyword never reaches the catalog and is answered like a search without matches.
  const bool found = !m_keyword.empty() && catalog.SearchCatalog(m_keyword, m_complete, kSearchKinds, subject);
  if (found) {
    m_window.ShowSearchResults();
    EndDialog(IDOK);
    return true;
  }
  ShowCatalogMessage(m_hWnd, kNoMatchesMessage, m_keyword.c_str(), MB_OK | MB_ICONINFORMATION);
  const HWND keyword = GetDlgItem(m_hWnd, SEARCHDLG_KEYWORD);
  // The dialog stays open with the keyword selected, ready to be typed over.
  SendMessage(keyword, EM_SETSEL, 0, MAKELONG(0, -1));
  SetFocus(keyword);
  return false;
}

int16_t CSearchDialog::Commands::HandleEvent(uint16_t id, uint16_t code, CWnd*, framework::CEventRouter*) {
  if (id == SEARCHDLG_MEDIA && code == CBN_SELCHANGE) {
    const LRESULT at = SendDlgItemMessage(dialog.m_hWnd, id, CB_GETCURSEL, 0, 0);
    if (at >= 0) dialog.m_window.State().mediaType = int16_t(at);
    return 1;
  }
  if (id == SEARCHDLG_LOCATIONS && code == CBN_SELCHANGE) {
    const LRESULT at = SendDlgItemMessage(dialog.m_hWnd, id, CB_GETCURSEL, 0, 0);
    if (at >= 0) {
      const int16_t location = int16_t(SendDlgItemMessage(dialog.m_hWnd, id, CB_GETITEMDATA, WPARAM(at), 0));
      // The location is changed first because FillSubjects reads the window's catalog. The list
      // has to be filled again: its item data are subject numbers of the catalog shown before.
      dialog.m_window.SelectCatalogLocation(location);
      dialog.FillSubjects();
    }
    return 1;
  }
  if (code != framework::EVT_EXECUTE) return 0;
  switch (id) {
    case IDOK:
    case SEARCHDLG_SEARCH:
      (void)dialog.ExecuteSearch();
      return 1;
    case IDCANCEL:
    case SEARCHDLG_CANCEL:
      dialog.EndDialog(IDCANCEL);
      return 1;
    default:
      return 0;
  }
}

}  // namespace catalog
