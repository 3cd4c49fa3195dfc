// What the List Symbols dialog lists and how its list leaves the program: the property choice
// ("Name" and the names the task's registry holds), the values of the chosen property among
// the selected symbols of the active view with their counts and the count of others, and the
// Copy (DIF, SYLK and text on the clipboard), Print (the list's pages on the target printer)
// and Save As (the symbol list's file dialog) buttons.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "attrdialogs/symbollist.h"
#include "dialogs/filedialogbase.h"
#include "dialogs/filelist.h"
#include "dialogs/listsymbols.h"
#include "foundation/statecontext.h"

namespace document {
class CSymbol;
class CViewRecord;
}  // namespace document

namespace attrdialogs {

// The file types of the list's Save As dialog: text, DIF and SYLK.
enum : uint16_t {
  STR_SYMBOLLIST_TEXT_TYPE = 1792,
  STR_SYMBOLLIST_DIF_TYPE,
  STR_SYMBOLLIST_SYLK_TYPE
};

// The Save As dialog of the symbol list (the Save As template): its three types, its own
// section of the settings; its end saves the list that it was given.
class CSymbolListFileDialog : public dialogs::CFileDialogBase {
 public:
  static constexpr uint16_t kTemplateId = 116;
  CSymbolListFileDialog();
  void SetList(SymbolList* list) { m_list = list; }
  int16_t OnDialogEnded(int16_t result) override;

 protected:
  int16_t FillTypeList() override;
  void BeforeEnd() override;
  // Find only picks the file the list is written to; OK's checks follow as for a typed name.
  bool TakeFoundFile(const std::string& path) override {
    AcceptFoundFile(path);
    return true;
  }

 private:
  // Save As's Find File template; its end hands the chosen file back to this dialog.
  dialogs::CFileListDialog m_find{dialogs::kFindSaveAsTemplate, false};
  SymbolList* m_list = nullptr;
  int16_t m_typeIndex = 0;
};

// The end of the Save As dialog: on OK (1) the list's form of the type goes to the path; an
// empty path does nothing. A file that could not be written is reported. 1 when it was saved.
int16_t OnSymbolListSaveAsEnded(int16_t result, const std::string& path, int16_t typeIndex,
                                SymbolList& list);

// Prints the list on the target printer: each page the header, then its rows from the fourth
// line on. 1 when the document was printed.
int16_t PrintSymbolList(SymbolList& list);
// The rows a printed page holds below its header and above its footer (the page's lines less
// six, at least one), and the pages that many rows need (at least one).
int PrintedRowsPerPage(int pageHeight, int lineHeight);
int PrintedPageCount(size_t rows, int rowsPerPage);
// The footer of a printed list: STRING 121 ("Page %[0]i of %[1]i") of the page and the page
// count, centred on the page's last line; empty (nothing drawn) without the string.
std::string ListFooterText(int16_t page, int16_t pages);
void PrintListFooter(HDC dc, int16_t lineHeight, const RECT& area, int16_t page, int16_t pages);

// The symbols the list describes: the selected ones, with every other container of a text
// chain one of them flows in (fromSelection 1), or with nothing selected every symbol of the
// view's page (0). Each appears once, in drawing order.
std::vector<const document::CSymbol*> CollectListedSymbols(document::CViewRecord& view,
                                                           int16_t& fromSelection);

// The longest value text the list takes from a symbol; longer ones are cut.
inline constexpr size_t kMaxListedValue = 255;

class CSymbolListDialogHost final : public foundation::CStateListener {
 public:
  ~CSymbolListDialogHost();
  // Hands the dialog its filling and its buttons; while the dialog is open the host follows
  // the active view and its selection.
  void Attach(dialogs::CListSymbolsDialog& dialog);
  void Detach(dialogs::CListSymbolsDialog& dialog);

  // Every property a listed symbol carries, once, by its name ("Name" for property 5), its
  // key as the item's data; then "Name" chosen and the values counted.
  void FillProperties(HWND dialog);
  // The values of the chosen property among the listed symbols with their counts, and the
  // count of those without it; Copy, Print and Save As enabled while there is a value.
  void FillValues(HWND dialog);
  void OnButton(uint16_t id, HWND dialog);
  // The property list, "Name" current, the values and the buttons, as the dialog opens.
  void Refill(HWND dialog);

  void OnChange(foundation::CStateContext* context) override;

  SymbolList& List() { return m_list; }
  int16_t FromSelection() const { return m_fromSelection; }

 private:
  dialogs::CListSymbolsDialog* m_dialog = nullptr;
  SymbolList m_list;
  CSymbolListFileDialog m_saveAs;
  int16_t m_fromSelection = 0;
  bool m_listening = false;
};

}  // namespace attrdialogs
