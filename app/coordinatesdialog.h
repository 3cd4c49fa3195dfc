// The Coordinates dialog (template 107, modeless): the coordinates of the current tool's
// operation in four measurement fields, chosen by a method (Width/Height, Length/Angle, Range,
// Current Position, Click, Double Click, Ruler Origin, X Guide, Y Guide) and a coordinate
// system (menu 38: Cartesian, Polar in radians or in degrees). Apply publishes the typed
// values and hands them to the current tool as command 768 + method. Command 321 opens it
// (the status bar's coordinate menu, "Coordi&nates...").
#pragma once

#include <cstdint>

#include "app/firstusedialog.h"
#include "chrome/unitdisplay.h"
#include "dialogs/attrcontrols.h"
#include "dialogs/commandpanel.h"
#include "dialogs/coordinatespanel.h"
#include "dialogs/qmdialog.h"
#include "foundation/statecontext.h"
#include "framework/eventmap.h"

namespace app {

inline constexpr uint16_t kCoordinatesTemplate = 107;
inline constexpr uint16_t kCoordinatesPane = 321;
inline constexpr uint16_t kCoordinateSystemMenu = 38;
enum : uint16_t {
  COORDDLG_SYSTEM = 10,
  COORDDLG_METHOD = 11,
  COORDDLG_UNITS = 12,
  COORDDLG_CARTESIAN = 12544,
  COORDDLG_POLAR_RADIANS = 12545,
  COORDDLG_POLAR_DEGREES = 12546,
};
// The command the current tool receives on Apply: this plus the method.
inline constexpr uint16_t kCoordinateApplyBase = 768;
// The methods in the order of the list.
inline constexpr int16_t kCoordinateMethods[] = {11, 12, 10, 15, 16, 17, 18, 19, 20};

class CCoordinatesDialog : public CPaletteDialog, public foundation::CStateListener {
 public:
  CCoordinatesDialog();
  ~CCoordinatesDialog() override;

  int16_t OnInitDialog(HWND focus) override;
  int16_t DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                        framework::CEventTarget* target) override;
  void Close(int16_t result) override;
  foundation::CStateListener* Listener() override { return this; }
  void StopListeningOnDestroy() override;
  // The active view, the selection or the published coordinates changed.
  void OnChange(foundation::CStateContext* context) override;

  int16_t Method() const { return m_method; }
  // 0 Cartesian, 1 polar in radians, 2 polar in degrees: the checked item of menu 38.
  int16_t System() const;
  dialogs::CCoordinatesPanel& Panel() { return m_panel; }
  // The method and system from the controls, the labels and the live values shown.
  void Refresh();

 private:
  struct UnitTarget : chrome::CUnitTarget {
    explicit UnitTarget(CCoordinatesDialog& owner) : dialog(owner) {}
    bool GetUnit(int16_t scopeKind, foundation::UnitDef& out) const override;
    void SetUnit(int16_t scopeKind, const foundation::UnitDef& unit) override;
    CCoordinatesDialog& dialog;
  };

  void ShowSystemMenu(HWND button);
  void ChooseSystem(uint16_t item);
  void Apply();
  void Listen(bool on);

  dialogs::CCoordinatesPanel m_panel;
  foundation::CStateContext m_unitContext;
  UnitTarget m_unitTarget{*this};
  dialogs::CAttrDisplayControl m_unitDisplay;
  dialogs::CPaneButtonHandler m_pane{kCoordinatesPane};
  framework::CEventTarget m_member;
  framework::EventMapEntry m_map[6];
  HMENU m_menu = 0;
  int16_t m_method = kCoordinateMethods[0];
  bool m_listening = false;
};

// The program's dialog, null before the first Coordinates command.
CCoordinatesDialog* GetCoordinatesDialog();

// Command 321.
using CCoordinatesDialogCommand = CFirstUseDialogCommand<CCoordinatesDialog>;

}  // namespace app
