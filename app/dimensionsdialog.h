// The Dimensions dialog (template 186, modeless): the style of the selected dimension symbols
// on three panels (General, Text Orientation, Text Position) chosen by buttons 10 to 12. It
// follows the selection while open: settings the selected dimensions disagree on show as mixed,
// and a mixed setting the user leaves alone is left as each dimension has it. Apply changes the
// selected dimensions as one undoable edit, or, with none selected, the settings new dimension
// lines take. Command 361 (the dimension ribbon's Options button and its Toolbox pane) opens it.
#pragma once

#include <cstdint>

#include "chrome/unitdisplay.h"
#include "dialogs/attrcontrols.h"
#include "dialogs/commandpanel.h"
#include "dialogs/dimensionpages.h"
#include "dialogs/measurevalue.h"
#include "dialogs/qmdialog.h"
#include "document/dimensiongather.h"
#include "foundation/measuresettings.h"
#include "framework/eventmap.h"

namespace app {

inline constexpr uint16_t kDimensionsTemplate = 186;
inline constexpr uint16_t kDimensionOptionsCommand = 361;
enum : uint16_t {
  DIMDLG_GENERAL_BUTTON = 10,
  DIMDLG_ORIENTATION_BUTTON = 11,
  DIMDLG_POSITION_BUTTON = 12,
  DIMDLG_GENERAL_PANEL = 13,
  DIMDLG_ORIENTATION_PANEL = 14,
  DIMDLG_POSITION_PANEL = 15,
};

class CDimensionsDialog : public dialogs::CQmModelessDialog, public foundation::CStateListener {
 public:
  CDimensionsDialog();
  ~CDimensionsDialog() override;

  int16_t OnInitDialog(HWND focus) override;
  int16_t DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                        framework::CEventTarget* target) override;
  void Close(int16_t result) override;
  foundation::CStateListener* Listener() override { return this; }
  void StopListeningOnDestroy() override;
  // The active view or its selection changed: the panels show the selected dimensions'
  // settings, or those of new dimensions.
  void OnChange(foundation::CStateContext* context) override;

  // Fills the panels (the filling clears no mixed bit).
  void FillFromSelection();
  // Applies the panels: to the selected dimensions as one undo step, or to the settings of
  // new dimensions.
  void Apply();
  // Shows one of the three panels (0 General, 1 Orientation, 2 Position).
  void ShowPanel(int16_t index);
  // The dial points at the angle field's value (at 0 while the field is blank).
  void TurnDial();
  // Degrees for the custom angle while the settings followed have no angle unit.
  void EnsureAngleUnit();
  HWND DialWindow() const;

  const document::DimensionAttributes& Summary() const { return m_summary; }
  foundation::CInheritedSettings& Units() { return m_units; }

 private:
  // The unit button's target: the dialog's dimension unit.
  struct UnitTarget : chrome::CUnitTarget {
    explicit UnitTarget(CDimensionsDialog& owner) : dialog(owner) {}
    bool GetUnit(int16_t scopeKind, foundation::UnitDef& out) const override;
    void SetUnit(int16_t scopeKind, const foundation::UnitDef& unit) override;
    CDimensionsDialog& dialog;
  };
  dialogs::DimensionPages Pages();
  // The panels read into the settings record, with the mixed bits of blank fields and
  // indeterminate check boxes brought up to date.
  document::DimensionSettings ReadPanels();

  foundation::CInheritedSettings m_units;
  dialogs::CMeasureValue m_gap{&m_units, 3, 0, 1};
  dialogs::CMeasureValue m_extension{&m_units, 3, 0, 1};
  dialogs::CMeasureValue m_arrowLength{&m_units, 3, 0, 1};
  dialogs::CAngleMeasureValue m_angle{&m_units, 0, 1};
  UnitTarget m_unitTarget{*this};
  dialogs::CAttrDisplayControl m_unitDisplay;
  dialogs::CPaneButtonHandler m_pane{kDimensionOptionsCommand};
  framework::CEventTarget m_member;
  framework::EventMapEntry m_map[12];
  document::DimensionAttributes m_summary;
  bool m_filling = false;
  bool m_listening = false;
  bool m_turningDial = false;
};

// The program's dialog, null before the first Dimension Options command.
CDimensionsDialog* GetDimensionsDialog();

// Command 361: makes the dialog on its first execute and keeps it for the run; a query before
// that is answered by a dialog made for the question alone.
class CDimensionOptionsCommand : public framework::CEventTarget {
 public:
  ~CDimensionOptionsCommand() override;
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
  CDimensionsDialog* Dialog() const { return m_dialog.get(); }

 private:
  std::unique_ptr<CDimensionsDialog> m_dialog;
};

}  // namespace app
