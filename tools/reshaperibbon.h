// The reshape ribbon (template 213): a pane of the main window that shows while a tool of the
// reshape family is attached to a view. Its buttons reach the current tool's commands; Add
// Point, Remove Point and Slice are tool buttons that make their tool current (or, when it is
// current, return to the reshape tool). It follows ReshapeRibbonState and the active view:
// which buttons are enabled and which are shown pressed.
#pragma once

#include <cstdint>

#include "app/ribbonpane.h"
#include "framework/eventmap.h"

namespace tools {

inline constexpr uint16_t kReshapeRibbonTemplate = 213;
// The main window's item that the ribbon is made over: its ribbon area.
inline constexpr uint16_t kReshapeRibbonContainer = 4;

// What a ribbon button answers: EVT_QUERY enabled, EVT_QUERY_CHECKED pressed, EVT_EXECUTE
// the command.
int16_t ReshapeRibbonCommand(uint16_t id, uint16_t code);

// It takes the ribbon area, and follows ReshapeRibbonState and the active view while it shows.
class CReshapeRibbon : public app::CRibbonPane {
 public:
  CReshapeRibbon();
  ~CReshapeRibbon() override;

  // EVT_EXECUTE makes the pane when it is not there.
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
  int16_t OnInitDialog(HWND focus) override;
  // Every button enabled and pressed as the current tool answers.
  void OnRibbonChanged() override;

 private:
  class CButtons : public framework::CEventTarget {
   public:
    int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                        framework::CEventRouter* sender) override;
  };
  CButtons m_buttons;
};

// The program's ribbon (null: none), which the reshape tools show while they are attached.
void SetReshapeRibbon(CReshapeRibbon* ribbon);
CReshapeRibbon* GetReshapeRibbon();
// Shows or takes away the program's ribbon.
void ShowReshapeRibbon(bool show);

}  // namespace tools
