// The Replace dialog (template 153, modeless): Cut, Copy and Paste buttons, how each clipboard
// symbol is fitted to the symbol it replaces (Scale to Fit, or Align to Border by an origin
// point), Group Clipboard Symbols and Leave Original; Apply stores the four options in the
// replace command and runs it (3075). Apply is enabled only with a selection and drawing
// symbols on the clipboard. The Symbol menu's "R&eplace..." (311) opens it.
#pragma once

#include <cstdint>

#include "app/firstusedialog.h"
#include "app/origincombo.h"
#include "dialogs/commandpanel.h"
#include "dialogs/qmdialog.h"
#include "foundation/statecontext.h"
#include "framework/eventmap.h"

namespace app {

inline constexpr uint16_t kReplaceTemplate = 153;
inline constexpr uint16_t kReplacePane = 311;
enum : uint16_t {
  REPLDLG_CUT = 10,
  REPLDLG_COPY = 11,
  REPLDLG_PASTE = 12,
  REPLDLG_SCALE_TO_FIT = 13,
  REPLDLG_ALIGN = 14,
  REPLDLG_ORIGIN = 15,
  REPLDLG_GROUP = 16,
  REPLDLG_LEAVE = 17,
};
inline constexpr uint16_t kDirectReplaceCommand = 3075;

class CReplaceDialog : public CPaletteDialog, public foundation::CStateListener {
 public:
  CReplaceDialog();
  ~CReplaceDialog() override;

  int16_t OnInitDialog(HWND focus) override;
  int16_t DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                        framework::CEventTarget* target) override;
  void Close(int16_t result) override;
  foundation::CStateListener* Listener() override { return this; }
  // The active view, its selection or the clipboard changed: Apply follows them.
  void OnChange(foundation::CStateContext* context) override;

 private:
  void StoreOptions();
  void Listen(bool on);

  dialogs::CPaneButtonHandler m_pane{kReplacePane};
  framework::CEventTarget m_member;
  COriginComboBox m_originBox;
  framework::EventMapEntry m_map[6];
  bool m_listening = false;
};

// The program's dialog, null before the first Replace command.
CReplaceDialog* GetReplaceDialog();

// Command 311.
using CReplaceDialogCommand = CFirstUseDialogCommand<CReplaceDialog>;

}  // namespace app
