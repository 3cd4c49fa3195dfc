// The style ribbon's "Fill Options" button (control 5632): a popup menu button that drops menu
// 15, "Fill Status", and carries out its four commands on the selected symbols as one undo
// step ("Undo Style Change"): Fill Overlaps and Skip Overlaps set the fill rule of their
// interior fills, Fill Before Line and Fill After Line the order of fill and wide line. A
// picture without the attribute passes the command to its members.
#pragma once

#include <cstdint>

#include "app/stylecommand.h"
#include "dialogs/popupmenubutton.h"

namespace app {

inline constexpr uint16_t kFillOptionsButton = 5632;
inline constexpr uint16_t kFillStatusMenu = 15;

class CFillOptionsButton : public dialogs::CPopupMenuButton {
 public:
  CFillOptionsButton() : CPopupMenuButton(kFillStatusMenu, dialogs::POPUP_BELOW) {}

  // The four commands (5633 to 5636): executed with a current selection, 1 for every code;
  // every other id goes to the popup button.
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
  // Greys, enables and checks the four items from the selection.
  void PreparePopup(HMENU popup) override;
};

// The command on the current selection with its undo step and the view's brackets; 1.
int16_t RunFillStatusCommand(uint16_t command);

}  // namespace app
