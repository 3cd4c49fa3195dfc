/*
 * Fills the List Symbols dialog from the active view and sends the counted list to the clipboard,
 * the printer or a file. Refill loads the property choice, picks "Name" and calls FillValues,
 * which rebuilds m_list; OnButton hands that same m_list on after refreshing its titles and width.
 * Both filling steps take their symbols from CollectListedSymbols, so the choice and the counts
 * describe the same set. The dialog reaches the host through callbacks set by Attach, and the
 * first filling also registers the host as a listener, so that a change of selection refills the
 * open dialog.
 */
#include "attrdialogs/symbollistdialog.h"

#include <algorithm>
#include <limits>
#include <set>

#include "attrdialogs/symbollistclipboard.h"
#include "dialogs/floatingwindow.h"
#include "document/page.h"
#include "document/propertystream.h"
#include "document/textsymbol.h"
#include "document/viewrecord.h"
#include "foundation/format.h"
#include "foundation/units.h"
#include "ole/clipboard.h"
#include "printing/targetprinter.h"
#include "text/editattributes.h"
#include "text/textblock.h"
#include "win/print.h"

namespace attrdialogs {

namespace {

constexpr uint16_t kNameString = 44;
constexpr uint16_t kUnableToWrite = 28696;   // "Unable to write to file %s."
constexpr uint16_t kListFooterString = 121;  // "Page %[0]i of %[1]i"

// The titles the Titles dialog holds.
void TakeTitles(dialogs::CListSymbolsDialog* dialog, SymbolList& list) {
  // With no dialog attached the list keeps the titles it already has.
  if (!dialog) return;
  const dialogs::CTitlesDialog& titles = dialog->Titles();
  list.titles.mainTitle = titles.Title(dialogs::TITLE_MAIN);
  list.titles.valueTitle = titles.Title(dialogs::TITLE_VALUE);
  list.titles.quantityTitle = titles.Title(dialogs::TITLE_QUANTITY);
  list.titles.separator = titles.Title(dialogs::TITLE_SEPARATOR);
}

}  // namespace

CSymbolListFileDialog::CSymbolListFileDialog() : CFileDialogBase(kTemplateId, 28, 0) {
  SetFindDialog(&m_find);
}

int16_t CSymbolListFileDialog::FillTypeList() {
  SetSection("SymbolListFileDialogs");
  // The index of the chosen type is passed on unchanged as the form for SaveSymbolListFile, so
  // these strings must stay in the order of SYMBOLLIST_TEXT, SYMBOLLIST_DIF and SYMBOLLIST_SYLK.
  for (uint16_t id : {STR_SYMBOLLIST_TEXT_TYPE, STR_SYMBOLLIST_DIF_TYPE, STR_SYMBOLLIST_SYLK_TYPE})
    AddTypeString(id);
  return 0;
}

void CSymbolListFileDialog::BeforeEnd() {
  m_typeIndex = SelectedTypeIndex();
}

int16_t CSymbolListFileDialog::OnDialogEnded(int16_t result) {
  // The list is set only around the Save As event in OnButton; without one there is nothing to
  // save.
  if (!m_list) return 0;
  return OnSymbolListSaveAsEnded(result, m_path, m_typeIndex, *m_list);
}

int16_t OnSymbolListSaveAsEnded(int16_t result, const std::string& path, int16_t typeIndex,
                                SymbolList& list) {
  if (result != 1 || path.empty()) return 0;
  if (SaveSymbolListFile(path, typeIndex, list)) return 1;
  foundation::ShowMessageFmt(kUnableToWrite, foundation::FormatArg(path.c_str()), 0,
                             MB_OK | MB_ICONEXCLAMATION, 0);
  return 0;
}

int PrintedRowsPerPage(int pageHeight, int lineHeight) {
  // The six lines are three above the rows (title, blank, heading) and three below, the last of
  // them the footer. A page 6600 high with lines of 100 has 66 lines and so 60 rows. The inner max
  // keeps a line height of 0 from dividing by zero.
  return std::max(1, pageHeight / std::max(1, lineHeight) - 6);
}

int PrintedPageCount(size_t rows, int rowsPerPage) {
  const size_t per = size_t(std::max(1, rowsPerPage));
  // Rounds up: 61 rows at 60 a page give (61 + 59) / 60 = 2 pages. No rows give 0, which is raised
  // to 1 because PrintSymbolList prints a page even for an empty list.
  return int(std::max<size_t>(1, (rows + per - 1) / per));
}

std::string ListFooterText(int16_t page, int16_t pages) {
  char format[64] = "";
  if (LoadString(foundation::GetMessageModule(), kListFooterString, format, sizeof format) <= 0)
    return {};
  char text[96] = "";
  foundation::FormatText(text, int16_t(sizeof text), format, &page, &pages);
  return text;
}

void PrintListFooter(HDC dc, int16_t lineHeight, const RECT& area, int16_t page, int16_t pages) {
  const std::string text = ListFooterText(page, pages);
  if (text.empty()) return;
  const int count = int(text.size());
  const int width = LOWORD(GetTextExtent(dc, text.c_str(), count));
  TextOut(dc, area.left + (area.right - area.left - width) / 2, area.bottom - lineHeight,
          text.c_str(), count);
}

int16_t PrintSymbolList(SymbolList& list) {
  const printing::PrintSelection& target = printing::GetTargetPrinter().selection;
  if (target.device.empty() || target.driver.empty()) return 0;
  const HDC dc =
      CreateDC(target.driver.c_str(), target.device.c_str(), target.port.c_str(), nullptr);
  if (!dc) return 0;
  // A fixed pitch of 10 points, so that the columns line up as in the text form.
  const int height = -(10 * GetDeviceCaps(dc, LOGPIXELSY) + 36) / 72;
  // The negative height asks for a character height rather than a cell height. The 36 added above
  // rounds to the nearest pixel: at 300 dots per inch, 3036 / 72 gives 42.
  const HFONT font =
      CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                 CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, "Courier New");
  const HGDIOBJ oldFont = font ? SelectObject(dc, font) : 0;
  TEXTMETRIC metrics{};
  GetTextMetrics(dc, &metrics);
  const int16_t lineHeight =
      int16_t(std::max<int>(1, metrics.tmHeight + metrics.tmExternalLeading));
  const RECT page{0, 0, int16_t(GetDeviceCaps(dc, HORZRES)), int16_t(GetDeviceCaps(dc, VERTRES))};
  const int lines = PrintedRowsPerPage(page.bottom - page.top, lineHeight);
  // Page numbers are 16-bit in the footer, so the count stops at 32767.
  const int16_t pages = int16_t(std::min(PrintedPageCount(list.rows.size(), lines), 0x7FFF));
  int16_t pageNumber = 0;
  const std::string title = GetSymbolListTitle(list.titles);
  DOCINFO info{};
  info.cbSize = sizeof info;
  info.lpszDocName = title.c_str();
  bool ok = StartDoc(dc, &info) > 0;
  size_t row = 0;
  // The test for remaining rows stands at the end of the loop, so an empty list still gets one
  // page with header and footer. The row index runs on from page to page, while line starts again
  // at 0 on each.
  while (ok) {
    ok = StartPage(dc) > 0;
    if (!ok) break;
    ++pageNumber;
    DrawSymbolListPageHeader(dc, lineHeight, page, list);
    for (int line = 0; line < lines && row < list.rows.size(); ++line, ++row) {
      const std::string text = SymbolListRow(list, list.rows[row]);
      const int count = int(std::min<size_t>(text.size(), 0x7FFF));
      const int width = LOWORD(GetTextExtent(dc, text.c_str(), count));
      TextOut(dc, page.left + (page.right - page.left - width) / 2,
              page.top + (3 + line) * lineHeight, text.c_str(), count);
    }
    PrintListFooter(dc, lineHeight, page, pageNumber, pages);
    ok = EndPage(dc) > 0;
    // Leaves with the result of the last EndPage in ok, so a failure there still aborts the
    // document below.
    if (row >= list.rows.size()) break;
  }
  if (ok)
    ok = EndDoc(dc) > 0;
  else
    AbortDoc(dc);
  // The old font goes back first, since a font must not be deleted while it is selected into a
  // device context.
  if (oldFont) SelectObject(dc, oldFont);
  if (font) DeleteObject(font);
  DeleteDC(dc);
  return ok ? 1 : 0;
}

namespace {

// Gives the link cell by which containers are matched: two symbols count as parts of one chain
// when they yield the same cell. A symbol without a text block yields null.
const text::TextChainCell* ChainOf(const document::CSymbol* symbol) {
  const text::CTextBlock* block = text::AsTextBlock(document::GetSymbolTextBlock(symbol));
  return block ? text::GetTextBlockLink(*block) : nullptr;
}

}  // namespace

std::vector<const document::CSymbol*> CollectListedSymbols(document::CViewRecord& view,
                                                           int16_t& fromSelection) {
  std::vector<const document::CSymbol*> out;
  // Set before the page is checked, so the caller learns the source even when the result is empty.
  fromSelection = document::CountSelected(view.selection) > 0 ? 1 : 0;
  document::CPage* page = view.Page();
  if (!fromSelection) {
    if (!page) return out;
    for (uint16_t i = 0; i < page->LayerCount(); ++i) {
      if (!page->LayerAt(i)) continue;
      const document::SymbolList& list = page->LayerAt(i)->Symbols();
      for (auto* n = list.GetHeadPosition(); n; n = document::SymbolList::Next(n))
        if (n->data.Get()) out.push_back(n->data.Get());
    }
    return out;
  }
  // The chains gather the link cells of the selected texts for the second walk; taken holds every
  // symbol already in the result, so that none is listed twice.
  std::set<const text::TextChainCell*> chains;
  std::set<const document::CSymbol*> taken;
  document::ForEachSelected(
      [&](document::CSelection&, const document::CSymbol* symbol) -> int16_t {
        if (!symbol || !taken.insert(symbol).second) return 1;
        out.push_back(symbol);
        if (const text::TextChainCell* cell = ChainOf(symbol)) chains.insert(cell);
        return 1;
      },
      view.selection);
  // The other containers of the chains the selected texts flow in.
  if (!chains.empty() && page) {
    for (uint16_t i = 0; i < page->LayerCount(); ++i) {
      if (!page->LayerAt(i)) continue;
      const document::SymbolList& list = page->LayerAt(i)->Symbols();
      for (auto* n = list.GetHeadPosition(); n; n = document::SymbolList::Next(n)) {
        const document::CSymbol* symbol = n->data.Get();
        // With A selected in a chain of A, B and C, this adds B and C, while A is refused by
        // taken. Null is never put into chains, so symbols without a link do not match.
        if (symbol && chains.count(ChainOf(symbol)) && taken.insert(symbol).second)
          out.push_back(symbol);
      }
    }
  }
  return out;
}

CSymbolListDialogHost::~CSymbolListDialogHost() {
  // The context would otherwise keep a pointer to a destroyed host.
  if (m_listening) foundation::SelectionStateContext().RemoveListener(this);
}

void CSymbolListDialogHost::Attach(dialogs::CListSymbolsDialog& dialog) {
  m_dialog = &dialog;
  // Listening starts with the first filling, not with Attach, and the flag keeps later fillings
  // from registering again. The callbacks capture this, so the host must outlive the dialog or be
  // detached from it first.
  dialog.fillLists = [this](HWND window) {
    Refill(window);
    if (!m_listening) {
      foundation::SelectionStateContext().AddListenerOnce(this);
      m_listening = true;
    }
  };
  dialog.onPropertyChosen = [this](HWND window) { FillValues(window); };
  dialog.onButton = [this](uint16_t id, HWND window) { OnButton(id, window); };
}

void CSymbolListDialogHost::Detach(dialogs::CListSymbolsDialog& dialog) {
  dialog.fillLists = nullptr;
  dialog.onPropertyChosen = nullptr;
  dialog.onButton = nullptr;
  if (m_dialog == &dialog) m_dialog = nullptr;
  if (m_listening) foundation::SelectionStateContext().RemoveListener(this);
  m_listening = false;
}

void CSymbolListDialogHost::OnChange(foundation::CStateContext* context) {
  if (context != &foundation::SelectionStateContext()) return;
  // A change can arrive when no dialog is attached or its window is already gone; there is nothing
  // to refill then.
  const HWND window = m_dialog ? m_dialog->m_hWnd : 0;
  if (!window || !IsWindow(window)) return;
  Refill(window);
  dialogs::ShowIfViewActive(window);
}

void CSymbolListDialogHost::Refill(HWND dialog) {
  // The order matters: FillValues reads the combo's current item, so the properties must be loaded
  // and "Name" chosen before it runs. As OnChange comes through here too, a change of selection
  // also puts the choice back to "Name".
  FillProperties(dialog);
  const HWND combo = GetDlgItem(dialog, dialogs::LISTSYM_PROPERTY);
  const std::string name = foundation::LoadProgramString(kNameString, "Name");
  const LRESULT at = SendMessage(combo, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(name.c_str()));
  // When no listed symbol has a name the choice is cleared, and FillValues then counts every
  // symbol as other.
  SendMessage(combo, CB_SETCURSEL, at == CB_ERR ? WPARAM(-1) : WPARAM(at), 0);
  FillValues(dialog);
}

void CSymbolListDialogHost::FillProperties(HWND dialog) {
  const HWND combo = GetDlgItem(dialog, dialogs::LISTSYM_PROPERTY);
  SendMessage(combo, WM_SETREDRAW, 0, 0);
  SendMessage(combo, CB_RESETCONTENT, 0, 0);
  if (document::CViewRecord* view = document::GetActiveView()) {
    const std::string nameOfName = foundation::LoadProgramString(kNameString, "Name");
    for (const document::CSymbol* symbol : CollectListedSymbols(*view, m_fromSelection)) {
      const document::PropertyList::Map* entries = symbol->Props().Entries();
      if (!entries) continue;
      for (const auto& [key, value] : *entries) {
        std::string name;
        if (key == document::PROP_NAME)
          name = nameOfName;
        else if (!document::GetPropertyKeyName(key, name) || name.empty())
          continue;
        // The cut comes before the search, so names that agree in their first 255 characters share
        // one item.
        if (name.size() > kMaxListedValue) name.resize(kMaxListedValue);
        // This search ignores case, so names that differ only in case appear once, with the key of
        // the first one met.
        if (SendMessage(combo, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(name.c_str())) != CB_ERR)
          continue;
        const LRESULT item = SendMessage(combo, CB_ADDSTRING, 0, LPARAM(name.c_str()));
        // FillValues reads the key back from the item, so it does not depend on the item's
        // position or its shortened text.
        if (item >= 0) SendMessage(combo, CB_SETITEMDATA, WPARAM(item), LPARAM(key));
      }
    }
  }
  SendMessage(combo, WM_SETREDRAW, 1, 0);
  InvalidateRect(combo, nullptr, TRUE);
}

void CSymbolListDialogHost::FillValues(HWND dialog) {
  // Only the titles survive the reset; rows, quantities, other and width are counted anew.
  const SymbolList kept = m_list;
  m_list = SymbolList{};
  m_list.titles = kept.titles;
  TakeTitles(m_dialog, m_list);
  // Must follow the titles, from which the starting width is derived, and precede the values,
  // which can only widen it.
  WidenSymbolList(m_list, -1);
  const HWND combo = GetDlgItem(dialog, dialogs::LISTSYM_PROPERTY);
  const LRESULT chosen = SendMessage(combo, CB_GETCURSEL, 0, 0);
  document::CViewRecord* view = document::GetActiveView();
  if (view && chosen == CB_ERR) {
    // No property to count by: every symbol lacks it.
    const size_t walked = CollectListedSymbols(*view, m_fromSelection).size();
    m_list.other = uint32_t(std::min<size_t>(walked, std::numeric_limits<uint32_t>::max()));
  } else if (view) {
    const auto key = uint32_t(SendMessage(combo, CB_GETITEMDATA, WPARAM(chosen), 0));
    for (const document::CSymbol* symbol : CollectListedSymbols(*view, m_fromSelection)) {
      std::string value;
      if (symbol->Props().GetPropertyText(key, value)) {
        // Values that agree in their first 255 characters are counted as one.
        if (value.size() > kMaxListedValue) value.resize(kMaxListedValue);
        AddSymbolValue(m_list, value);
      } else if (m_list.other < std::numeric_limits<uint32_t>::max()) {
        ++m_list.other;
      }
    }
  }
  // The order ignores case. Rows that differ only in case compare equal and may stand in either
  // order; their counts stay apart, since quantities are keyed by the exact text.
  std::sort(m_list.rows.begin(), m_list.rows.end(), [](const std::string& a, const std::string& b) {
    return lstrcmpi(a.c_str(), b.c_str()) < 0;
  });
  const HWND values = GetDlgItem(dialog, dialogs::LISTSYM_VALUES);
  SendMessage(values, WM_SETREDRAW, 0, 0);
  SendMessage(values, LB_RESETCONTENT, 0, 0);
  for (const std::string& value : m_list.rows) {
    // The count is the item's data; the list draws it at the right.
    const std::string row = SymbolListValueText(value);
    const LRESULT item = SendMessage(values, LB_ADDSTRING, 0, LPARAM(row.c_str()));
    // The count is looked up by the original value, not by the shown row, whose control characters
    // have become blanks. The index returned by the insertion is used because a sorted list box
    // may place the item elsewhere.
    if (item >= 0)
      SendMessage(values, LB_SETITEMDATA, WPARAM(item), LPARAM(GetValueQuantity(m_list, value)));
  }
  SendMessage(values, WM_SETREDRAW, 1, 0);
  InvalidateRect(values, nullptr, TRUE);
  SetDlgItemText(dialog, dialogs::LISTSYM_OTHER, std::to_string(m_list.other).c_str());
  // Copy, Print and Save As have something to give only while there is a value.
  const BOOL any = m_list.rows.empty() ? FALSE : TRUE;
  for (uint16_t id : {dialogs::LISTSYM_COPY, dialogs::LISTSYM_PRINT, dialogs::LISTSYM_SAVE})
    EnableWindow(GetDlgItem(dialog, id), any);
}

void CSymbolListDialogHost::OnButton(uint16_t id, HWND) {
  // The titles may have been edited since the values were counted, so the width is worked out
  // again from them.
  TakeTitles(m_dialog, m_list);
  WidenSymbolList(m_list, -1);
  for (const std::string& value : m_list.rows) {
    const uint32_t count = GetValueQuantity(m_list, value);
    // The reset above dropped what the values had added, so each row widens the list again: a
    // value of 30 characters with count 12 needs 2 + 30 + 8 = 40.
    WidenSymbolList(m_list, int32_t(std::to_string(count).size() + value.size() + 8));
  }
  switch (id) {
    case dialogs::LISTSYM_COPY:
      if (ole::CClipboard* clipboard = ole::GetClipboard()) CopySymbolList(*clipboard, m_list);
      break;
    case dialogs::LISTSYM_PRINT:
      PrintSymbolList(m_list);
      break;
    case dialogs::LISTSYM_SAVE:
      // The file dialog borrows m_list for this one event; clearing the pointer afterwards makes a
      // later OnDialogEnded do nothing.
      m_saveAs.SetList(&m_list);
      m_saveAs.HandleEvent(dialogs::LISTSYM_SAVE, framework::EVT_EXECUTE, nullptr, nullptr);
      m_saveAs.SetList(nullptr);
      break;
    default:
      break;
  }
}

}  // namespace attrdialogs
