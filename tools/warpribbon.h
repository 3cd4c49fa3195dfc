// The warp ribbon (template 217): a pane of the main window that shows while the Warp tool is
// current. Its buttons reach the tool's commands: Add and Remove envelopes, the warp type
// (only the current type's button shows; pressing it drops the popup of the three types),
// More Columns, More Rows and the node types of a Bezier warp. It follows the tool's state.
#pragma once

#include <cstdint>

#include "app/ribbonpane.h"
#include "dialogs/valuepopup.h"
#include "foundation/statecontext.h"
#include "framework/eventmap.h"

namespace tools {

inline constexpr uint16_t kWarpRibbonTemplate = 217;

// What the Warp tool publishes for the ribbon: told on every change of its envelope, grid,
// warp type or node type.
foundation::CStateContext& WarpRibbonState();

// The popup of the warp types (the value popup's template: buttons Line, Curve and Bezier),
// opened over the ribbon's warp type button with the type in use focused.
class CWarpTypePopup : public dialogs::CValuePopupDialog {
 public:
  explicit CWarpTypePopup(uint16_t current);
  int16_t OnInitDialog(HWND focus) override;
};
// Runs the popup over the button: the type chosen, 0 when it was closed without a choice.
uint16_t ChooseWarpType(CWnd* button, uint16_t current);

// It stands in the ribbon area beside the ribbon there, and follows WarpRibbonState and the
// active view while it shows.
class CWarpRibbon : public app::CRibbonPane {
 public:
  CWarpRibbon();
  ~CWarpRibbon() override;

  // EVT_EXECUTE makes the pane when it is not there.
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
  // The buttons enabled, shown and pressed as the current tool answers.
  void OnRibbonChanged() override;

 protected:
  // The layout has placed the buttons: the warp type's takes its place.
  void OnRibbonOpened() override { OnRibbonChanged(); }

 private:
  class CButtons : public framework::CEventTarget {
   public:
    int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                        framework::CEventRouter* sender) override;
  };
  CButtons m_buttons;
  // The place of the warp type button that shows.
  RECT m_typeSlot = {0, 0, 0, 0};
};

// The program's warp ribbon (null: none), which the Warp tool shows while it is current.
void SetWarpRibbon(CWarpRibbon* ribbon);
CWarpRibbon* GetWarpRibbon();
void ShowWarpRibbon(bool show);

}  // namespace tools
