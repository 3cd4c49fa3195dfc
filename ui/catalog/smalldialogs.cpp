/*
 * Lets the user pick a subject from the full list, or see the selected item drawn large, each in a
 * modal dialog over the catalog window. Choosing a subject acts on the window directly, before the
 * dialog ends. The preview is prepared in Run, opened in OnInitDialog once the picture control
 * exists, drawn on each draw event and released after the modal loop. Both dialogs receive their
 * events through a nested Commands target set on the end entry of their map.
 */
#include "ui/catalog/smalldialogs.h"

#include "catalog/catalogsettings.h"
#include "dialogs/eventdispatch.h"
#include "ui/catalog/catalogwindow.h"
#include "ui/catalog/searchdialog.h"

namespace catalog {

// --- More Subjects -------------------------------------------------------------------------

CMoreSubjectsDialog::CMoreSubjectsDialog(CCatalogWindow& window)
    : CQmModalDialog(MORESUBJ_TEMPLATE, &m_map[1], 0x22, 0), m_window(window) {
  framework::InitEventMapEntry(0, nullptr, 0, &m_map[0]);
  framework::InitEventMapEnd(&m_map[1]);
  m_map[1].target = &m_commands;
}

int16_t CMoreSubjectsDialog::Run() {
  return DoModal(MORESUBJ_TEMPLATE, nullptr, nullptr);
}

int16_t CMoreSubjectsDialog::OnInitDialog(HWND focus) {
  const int16_t answer = CQmModalDialog::OnInitDialog(focus);
  const HWND list = GetDlgItem(m_hWnd, MORESUBJ_LIST);
  const CatalogData& catalog = m_window.Catalog();
  // Names go in by subject index and Choose reads the list position back as that index, so the
  // list must keep this order.
  for (const SubjectListEntry& s : catalog.subjects)
    SendMessage(list, LB_ADDSTRING, 0, LPARAM(s.name.c_str()));
  EnableWindow(GetDlgItem(m_hWnd, IDOK), catalog.SubjectCount() > 0);
  // The view's index can lie past the listed subjects; with 5 subjects an index of 7 selects entry
  // 0.
  const int16_t current =
      catalog.view.index < catalog.SubjectCount() ? catalog.view.index : int16_t(0);
  SendMessage(list, LB_SETCURSEL, WPARAM(current), 0);
  return answer;
}

// Does nothing and leaves the dialog open when no entry is selected, so OK and a double click can
// both call it.
void CMoreSubjectsDialog::Choose() {
  const LRESULT at = SendDlgItemMessage(m_hWnd, MORESUBJ_LIST, LB_GETCURSEL, 0, 0);
  const CatalogData& catalog = m_window.Catalog();
  if (at < 0 || at >= catalog.SubjectCount()) return;
  // Copied, so the name does not depend on the subject list while the window's calls run.
  const std::string name = catalog.subjects[size_t(at)].name;
  m_window.BringSubjectFirst(name);
  m_window.ShowSubject(int16_t(at), true);
  m_window.RefreshItems();
  EndDialog(IDOK);
}

int16_t CMoreSubjectsDialog::Commands::HandleEvent(uint16_t id, uint16_t code, CWnd*,
                                                   framework::CEventRouter*) {
  if (id == kCatalogHelpButton) return CatalogHelpButton(dialog.m_hWnd, code);
  if (id == MORESUBJ_LIST && code == LBN_DBLCLK) {
    dialog.Choose();
    return 1;
  }
  if (code != framework::EVT_EXECUTE) return 0;
  if (id == IDOK) {
    dialog.Choose();
    return 1;
  }
  if (id == IDCANCEL) {
    dialog.EndDialog(IDCANCEL);
    return 1;
  }
  return 0;
}

// --- Preview -------------------------------------------------------------------------------

CPreviewDialog::CPreviewDialog(CCatalogWindow& window)
    : CQmModalDialog(PREVIEW_TEMPLATE, &m_map[1], 0x22, 0), m_window(window) {
  framework::InitEventMapEntry(0, nullptr, 0, &m_map[0]);
  framework::InitEventMapEnd(&m_map[1]);
  m_map[1].target = &m_commands;
}

// Without a selected item no dialog opens and the answer is IDCANCEL.
int16_t CPreviewDialog::Run() {
  CatalogItem* item = m_window.SelectedItem();
  if (!item) return IDCANCEL;
  m_preview = MediaPreview();
  m_preview.fileName = ItemPath(*item);
  m_preview.kind = item->fileType;
  // An empty name marks an item that is not a symbol and sets value to -1 below; a name sets it to
  // 0.
  m_preview.secondName = item->IsSymbolItem() ? ItemLabel(*item) : std::string();
  // A symbol is shown alone; a whole file shows its first page.
  m_preview.value = m_preview.secondName.empty() ? int16_t(-1) : int16_t(0);
  const int16_t code = DoModal(PREVIEW_TEMPLATE, nullptr, nullptr);
  // m_preview outlives the modal loop, so its holder is released here, once nothing draws from it.
  m_preview.holder.reset();
  return code;
}

int16_t CPreviewDialog::OnInitDialog(HWND focus) {
  const int16_t answer = CQmModalDialog::OnInitDialog(focus);
  m_preview.dialog = m_hWnd;
  m_preview.preview = GetDlgItem(m_hWnd, PREVIEW_PICTURE);
  // Keeps the system's critical-error box away while the media file is opened; the previous mode
  // is put back afterwards.
  const UINT mode = SetErrorMode(SEM_FAILCRITICALERRORS);
  CMediaPreviewInit(m_preview);
  SetErrorMode(mode);
  return answer;
}

int16_t CPreviewDialog::Commands::HandleEvent(uint16_t id, uint16_t code, CWnd*,
                                              framework::CEventRouter*) {
  if (id == kCatalogHelpButton) return CatalogHelpButton(dialog.m_hWnd, code);
  if (id == PREVIEW_PICTURE && code == framework::EVT_DRAWITEM) {
    if (DRAWITEMSTRUCT* draw = dialogs::CurrentDrawItem()) DrawMediaItem(dialog.m_preview, *draw);
    return 1;
  }
  if (id == PREVIEW_PICTURE && code == framework::EVT_MEASUREITEM) {
    if (MEASUREITEMSTRUCT* measure = dialogs::CurrentMeasureItem()) measure->itemHeight = 180;
    return 1;
  }
  // OK and Cancel both only close the preview, so both end with IDCANCEL.
  if (code == framework::EVT_EXECUTE && (id == IDCANCEL || id == IDOK)) {
    dialog.EndDialog(IDCANCEL);
    return 1;
  }
  return 0;
}

}  // namespace catalog
