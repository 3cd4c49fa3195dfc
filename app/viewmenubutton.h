// The View button of the main window's toolbox pane (4196): the program's tool flyout, over
// the view commands. Its popup holds eight icons, two in each column, greyed where the view
// command cannot run; an icon chosen, and every other id of group 16 (the View menu's and the
// accelerators'), goes on to the view commands as 4608 + n.
#pragma once

#include <cstdint>

#include "dialogs/toolflyout.h"

namespace app {

inline constexpr uint16_t kViewButtonId = 4196;
inline constexpr uint16_t kViewItemGroup = 16;
inline constexpr uint16_t kViewItemCount = 8;

class CViewMenuButton : public dialogs::CToolFlyoutButton {
 public:
  CViewMenuButton();

  // EVT_QUERY of an item: the view command's answer; everything else the flyout's.
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;

 protected:
  bool ItemEnabled(uint16_t id) override;
};

}  // namespace app
