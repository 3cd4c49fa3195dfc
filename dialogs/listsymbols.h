// The List Symbols dialog (template 149, modeless): the symbols of the drawing listed by the
// value of one property with a count for each, and copied, printed or saved; its Titles
// sub-dialog sets the list's title texts. While it is open its help topic is current. What
// fills the lists and the copy, print and save work are the owner's (FillLists, the buttons'
// handlers).
#pragma once

#include <cstdint>
#include <functional>

#include "dialogs/commandpanel.h"
#include "dialogs/controlmembers.h"
#include "dialogs/qmdialog.h"
#include "dialogs/titlesdialog.h"
#include "framework/eventmap.h"

namespace dialogs {

enum : uint16_t {
  LISTSYM_COPY = 10,
  LISTSYM_OTHER = 11,
  LISTSYM_PRINT = 12,
  LISTSYM_PROPERTY = 13,
  LISTSYM_SAVE = 14,
  LISTSYM_VALUES = 15,
  LISTSYM_TITLES = 16,
};
inline constexpr uint16_t kListSymbolsTemplate = 149;
inline constexpr uint16_t kListSymbolsHelpTopic = 17650;
inline constexpr uint16_t kListSymbolsPane = 309;

class CListSymbolsDialog : public CQmModelessDialog {
 public:
  CListSymbolsDialog();
  ~CListSymbolsDialog() override;

  int16_t OnInitDialog(HWND focus) override;
  int16_t DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                        framework::CEventTarget* target) override;
  void Close(int16_t result) override;

  CTitlesDialog& Titles() { return m_titles; }
  // Fills the property list when the dialog opens (the owner's work; nothing by default).
  std::function<void(HWND dialog)> fillLists;
  // Another property was chosen in the property list; nothing by default.
  std::function<void(HWND dialog)> onPropertyChosen;
  // The Copy, Print and Save As buttons (id, dialog); nothing by default.
  std::function<void(uint16_t id, HWND dialog)> onButton;

 private:
  CTitlesDialog m_titles;
  CPaneButtonHandler m_pane{kListSymbolsPane};
  framework::CEventTarget m_member;
  // The values with their counts (each item's data).
  CNumberListMember m_values;
  framework::EventMapEntry m_map[11];
  uint16_t m_savedTopic = 0;
};

// The program's dialog, null while there is none.
CListSymbolsDialog* GetListSymbolsDialog();

}  // namespace dialogs
