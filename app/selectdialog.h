// Symbol > Select... (312, template 154 "Select"): the symbols of the active drawing whose
// attributes chosen in the Attributes list equal the current ones and whose chosen property
// has the value typed are selected, all at once or one after the other (Next Matching Symbol,
// which starts again from the front after the last one).
#pragma once

#include <cstdint>

#include "dialogs/qmdialog.h"
#include "dialogs/selecttest.h"
#include "foundation/statecontext.h"
#include "framework/eventmap.h"

namespace app {

inline constexpr uint16_t kSelectTemplate = 154;
inline constexpr uint16_t kSelectCommand = 312;
// The texts of the Attributes list: string 1280 + the attribute kind.
inline constexpr uint16_t kSelectAttributeStrings = 1280;

// Fills the Attributes list with the texts of the attribute kinds, in kind order.
void FillSelectAttributeList(HWND list);
// Whether the symbol's attribute of the kind (dialogs::SELECTATTR_*) equals the current one:
// the current interior fill, line ends, line (its style, its weight, or the whole line fill)
// or the current character attributes (the face, or the size). A symbol without the
// attribute matches only while there is no current one.
bool SymbolHasCurrentAttribute(uint16_t kind, const document::CSymbol& symbol);

// The dialog's controls.
enum : uint16_t {
  SELECTDLG_ATTRIBUTES = 101,
  SELECTDLG_PROPERTY = 102,
  SELECTDLG_VALUE = 103,
  SELECTDLG_ALL = 104,
  SELECTDLG_NEXT = 105,
  SELECTDLG_SELECT = 106,
  SELECTDLG_APPEND = 107,
  SELECTDLG_RESET = 108,
};

class CSelectDialog : public dialogs::CQmModelessDialog {
 public:
  CSelectDialog();

  // EVT_QUERY 1 while a drawing is open; EVT_EXECUTE opens the dialog.
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
  int16_t OnInitDialog(HWND focus) override;

  // Select (append 0) or Append (1): the matching symbols of the active view's page.
  void SelectMatchingSymbols(int16_t append);
  const dialogs::SelectSearch& Search() const { return m_search; }

 private:
  struct Commands : framework::CEventTarget {
    explicit Commands(CSelectDialog& owner) : dialog(owner) {}
    int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                        framework::CEventRouter* sender) override;
    CSelectDialog& dialog;
  };
  // Told when the active view changes.
  struct ViewListener : foundation::CStateListener {
    explicit ViewListener(CSelectDialog& owner) : dialog(owner) {}
    void OnChange(foundation::CStateContext*) override { dialog.UpdateEnabling(); }
    CSelectDialog& dialog;
  };
  foundation::CStateListener* Listener() override { return &m_viewListener; }
  using dialogs::CQmDialog::OnCommand;
  int16_t OnCommand(uint16_t id, uint16_t code);
  // Select, Reset and the modes only while a drawing is active; Append also only while all
  // matching symbols are chosen.
  void UpdateEnabling();
  void SetMode(bool all);
  // Reset: nothing of the active view is selected.
  void Reset();

  Commands m_commands{*this};
  ViewListener m_viewListener{*this};
  framework::EventMapEntry m_map[2];
  dialogs::SelectSearch m_search;
};

}  // namespace app
