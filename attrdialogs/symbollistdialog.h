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
#include "dialogs/listsymbols.h"

namespace attrdialogs {

// The file types of the list's Save As dialog: text, DIF and SYLK.
enum : uint16_t { STR_SYMBOLLIST_TEXT_TYPE = 1792, STR_SYMBOLLIST_DIF_TYPE, STR_SYMBOLLIST_SYLK_TYPE };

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

 private:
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

class CSymbolListDialogHost {
 public:
  // Hands the dialog its filling and its buttons.
  void Attach(dialogs::CListSymbolsDialog& dialog);
  void Detach(dialogs::CListSymbolsDialog& dialog);

  // The property names ("Name" first), the property list filled with them.
  void FillProperties(HWND dialog);
  // Counts the selected symbols of the active view by the chosen property and shows the
  // values with their counts and the count of others.
  void FillValues(HWND dialog);
  void OnButton(uint16_t id, HWND dialog);

  SymbolList& List() { return m_list; }
  const std::vector<std::string>& Names() const { return m_names; }

 private:
  dialogs::CListSymbolsDialog* m_dialog = nullptr;
  std::vector<std::string> m_names;
  SymbolList m_list;
  CSymbolListFileDialog m_saveAs;
};

}  // namespace attrdialogs
