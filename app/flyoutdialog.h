// The flyouts of the main window: small modal menu dialogs, one per flyout
// button, whose buttons send their commands to the frame like any other. A
// flyout opens at the top right corner of its owner's client area, and its
// button pops back up in both of the main window's panes once it is closed.
#pragma once

#include <cstdint>

#include "app/commandmaps.h"
#include "dialogs/qmdialog.h"
#include "framework/eventmap.h"

namespace app {

class CFlyoutDialog : public dialogs::CQmModalDialog {
 public:
  explicit CFlyoutDialog(uint16_t templateId);

  // The modal dialog's handling, then the event's button is unchecked in both
  // panes of the main window; the command of the flyout's button that ended it then goes to
  // the main window.
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
  int16_t OnDialogEnded(int16_t result) override;
  // The command the last run ended with, 0 for none.
  uint16_t Chosen() const { return m_chosen; }
  // The owner the modal dialog's placement gives, and the point at the top
  // right corner of its client area.
  CWnd* GetOwnerAndRect(uint16_t id, uint16_t code, CWnd* window, framework::CEventRouter* router,
                        RECT* rect) override;

 private:
  // The flyout's one map entry, its default: a button of the flyout ends it with its command,
  // Cancel (Escape) with none.
  struct CButtons : framework::CEventTarget {
    explicit CButtons(CFlyoutDialog& flyout) : owner(flyout) {}
    int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                        framework::CEventRouter* sender) override;
    CFlyoutDialog& owner;
  };
  CButtons m_buttons{*this};
  framework::EventMapEntry m_map[2];
  uint16_t m_chosen = 0;
};

// The eight flyouts: their button in the main window, their template, their
// entry in the frame's map; in the order they are built.
struct FlyoutSpec {
  uint16_t buttonId;
  uint16_t templateId;
  CommandTarget target;
};
inline constexpr FlyoutSpec kFlyouts[] = {
    {22, 12, CommandTarget::kFileFlyout},      {23, 13, CommandTarget::kPrintFlyout},
    {24, 14, CommandTarget::kAlignFlyout},     {26, 19, CommandTarget::kPreferencesFlyout},
    {25, 20, CommandTarget::kTransformFlyout}, {27, 21, CommandTarget::kHintsFlyout},
    {28, 22, CommandTarget::kStatusFlyout},    {29, 23, CommandTarget::kGradientFlyout},
};

}  // namespace app
