#include "attrdialogs/symbollistdialog.h"

#include <algorithm>

#include "attrdialogs/symbollistclipboard.h"
#include "document/viewrecord.h"
#include "foundation/format.h"
#include "foundation/taskregistry.h"
#include "foundation/units.h"
#include "ole/clipboard.h"
#include "printing/targetprinter.h"
#include "win/print.h"

namespace attrdialogs {

namespace {

constexpr uint16_t kNameString = 5;
constexpr uint16_t kUnableToWrite = 28696;  // "Unable to write to file %s."

// The titles the Titles dialog holds.
void TakeTitles(dialogs::CListSymbolsDialog* dialog, SymbolList& list) {
  if (!dialog) return;
  const dialogs::CTitlesDialog& titles = dialog->Titles();
  list.titles.mainTitle = titles.Title(dialogs::TITLE_MAIN);
  list.titles.valueTitle = titles.Title(dialogs::TITLE_VALUE);
  list.titles.quantityTitle = titles.Title(dialogs::TITLE_QUANTITY);
  list.titles.separator = titles.Title(dialogs::TITLE_SEPARATOR);
}

}  // namespace

CSymbolListFileDialog::CSymbolListFileDialog() : CFileDialogBase(kTemplateId, 28, 0) {}

int16_t CSymbolListFileDialog::FillTypeList() {
  SetSection("SymbolListFileDialogs");
  for (uint16_t id : {STR_SYMBOLLIST_TEXT_TYPE, STR_SYMBOLLIST_DIF_TYPE, STR_SYMBOLLIST_SYLK_TYPE})
    AddTypeString(id);
  return 0;
}

void CSymbolListFileDialog::BeforeEnd() {
  m_typeIndex = SelectedTypeIndex();
}

int16_t CSymbolListFileDialog::OnDialogEnded(int16_t result) {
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

int16_t PrintSymbolList(SymbolList& list) {
  const printing::PrintSelection& target = printing::GetTargetPrinter().selection;
  if (target.device.empty() || target.driver.empty()) return 0;
  const HDC dc = CreateDC(target.driver.c_str(), target.device.c_str(), target.port.c_str(), nullptr);
  if (!dc) return 0;
  // A fixed pitch of 10 points, so that the columns line up as in the text form.
  const int height = -(10 * GetDeviceCaps(dc, LOGPIXELSY) + 36) / 72;
  const HFONT font = CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, "Courier New");
  const HGDIOBJ oldFont = font ? SelectObject(dc, font) : 0;
  TEXTMETRIC metrics{};
  GetTextMetrics(dc, &metrics);
  const int16_t lineHeight = int16_t(std::max<int>(1, metrics.tmHeight + metrics.tmExternalLeading));
  const RECT page{0, 0, int16_t(GetDeviceCaps(dc, HORZRES)), int16_t(GetDeviceCaps(dc, VERTRES))};
  const int lines = std::max(1, (page.bottom - page.top) / lineHeight - 3);
  const std::string title = GetSymbolListTitle(list.titles);
  DOCINFO info{};
  info.cbSize = sizeof info;
  info.lpszDocName = title.c_str();
  bool ok = StartDoc(dc, &info) > 0;
  size_t row = 0;
  while (ok) {
    ok = StartPage(dc) > 0;
    if (!ok) break;
    DrawSymbolListPageHeader(dc, lineHeight, page, list);
    for (int line = 0; line < lines && row < list.rows.size(); ++line, ++row) {
      const std::string text = SymbolListRow(list, list.rows[row]);
      const int count = int(std::min<size_t>(text.size(), 0x7FFF));
      const int width = LOWORD(GetTextExtent(dc, text.c_str(), count));
      TextOut(dc, page.left + (page.right - page.left - width) / 2,
              page.top + (3 + line) * lineHeight, text.c_str(), count);
    }
    ok = EndPage(dc) > 0;
    if (row >= list.rows.size()) break;
  }
  if (ok)
    ok = EndDoc(dc) > 0;
  else
    AbortDoc(dc);
  if (oldFont) SelectObject(dc, oldFont);
  if (font) DeleteObject(font);
  DeleteDC(dc);
  return ok ? 1 : 0;
}

void CSymbolListDialogHost::Attach(dialogs::CListSymbolsDialog& dialog) {
  m_dialog = &dialog;
  dialog.fillLists = [this](HWND window) {
    FillProperties(window);
    FillValues(window);
  };
  dialog.onPropertyChosen = [this](HWND window) { FillValues(window); };
  dialog.onButton = [this](uint16_t id, HWND window) { OnButton(id, window); };
}

void CSymbolListDialogHost::Detach(dialogs::CListSymbolsDialog& dialog) {
  dialog.fillLists = nullptr;
  dialog.onPropertyChosen = nullptr;
  dialog.onButton = nullptr;
  if (m_dialog == &dialog) m_dialog = nullptr;
}

void CSymbolListDialogHost::FillProperties(HWND dialog) {
  m_names.assign(1, foundation::LoadProgramString(kNameString, "Name"));
  if (const foundation::TaskRegistry* registry = foundation::GetTaskRegistry();
      registry && registry->idToName) {
    for (const auto& [id, name] : *registry->idToName)
      if (id != document::PROP_NAME) m_names.push_back(name);
  }
  const HWND combo = GetDlgItem(dialog, dialogs::LISTSYM_PROPERTY);
  SendMessage(combo, CB_RESETCONTENT, 0, 0);
  for (const std::string& name : m_names)
    SendMessage(combo, CB_ADDSTRING, 0, LPARAM(name.c_str()));
  SendMessage(combo, CB_SETCURSEL, 0, 0);
}

void CSymbolListDialogHost::FillValues(HWND dialog) {
  const SymbolList kept = m_list;
  m_list = SymbolList{};
  m_list.titles = kept.titles;
  TakeTitles(m_dialog, m_list);
  WidenSymbolList(m_list, -1);
  const auto chosen = int16_t(SendDlgItemMessage(dialog, dialogs::LISTSYM_PROPERTY, CB_GETCURSEL, 0, 0));
  if (document::CViewRecord* view = document::GetActiveView(); view && chosen >= 0) {
    document::ForEachSelected(
        [this, chosen](document::CSelection&, const document::CSymbol* symbol) -> int16_t {
          if (symbol) CountSymbolValue(m_list, *symbol, m_names, chosen);
          return 1;
        },
        view->selection);
  }
  std::sort(m_list.rows.begin(), m_list.rows.end(),
            [](const std::string& a, const std::string& b) { return lstrcmpi(a.c_str(), b.c_str()) < 0; });
  const HWND values = GetDlgItem(dialog, dialogs::LISTSYM_VALUES);
  SendMessage(values, LB_RESETCONTENT, 0, 0);
  for (const std::string& value : m_list.rows) {
    const std::string row = SymbolListRow(m_list, value);
    SendMessage(values, LB_ADDSTRING, 0, LPARAM(row.c_str()));
  }
  SetDlgItemText(dialog, dialogs::LISTSYM_OTHER, std::to_string(m_list.other).c_str());
}

void CSymbolListDialogHost::OnButton(uint16_t id, HWND) {
  TakeTitles(m_dialog, m_list);
  WidenSymbolList(m_list, -1);
  for (const std::string& value : m_list.rows) {
    const uint32_t count = GetValueQuantity(m_list, value);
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
      m_saveAs.SetList(&m_list);
      m_saveAs.HandleEvent(dialogs::LISTSYM_SAVE, framework::EVT_EXECUTE, nullptr, nullptr);
      m_saveAs.SetList(nullptr);
      break;
    default:
      break;
  }
}

}  // namespace attrdialogs
