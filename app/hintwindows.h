// The two homes of the hint line: a modeless window of its own ("Hints", or
// "Floating Hints" on a screen 640 pixels wide or less) and a bar in the main
// window. Each attaches its title and text controls to the hint and help
// manager when it opens and lets them go when it closes.
#pragma once

#include <cstdint>

#include "dialogs/qmdialog.h"

namespace app {

// The hint line window's templates, its controls (title, text, help button) and the
// help topic of its help button.
inline constexpr uint16_t kHintWindowTemplate = 220;
inline constexpr uint16_t kSmallHintWindowTemplate = 224;
inline constexpr uint16_t kHintTitleControl = 100;
inline constexpr uint16_t kHintTextControl = 101;
inline constexpr uint16_t kHintHelpControl = 102;
inline constexpr uint16_t kHintOptionsMenu = 43;
// The bar's template, its container item in the main window and its two controls.
inline constexpr uint16_t kHintBarTemplate = 189;
inline constexpr uint16_t kHintBarContainer = 12347;
inline constexpr uint16_t kHintBarTitleControl = 11;
inline constexpr uint16_t kHintBarTextControl = 12;

class CHintLineWindow : public dialogs::CQmModelessDialog {
 public:
  CHintLineWindow();

  // The template for the screen, then the modeless dialog's handling; an execute
  // that opened the window attaches the hint line to it as a window.
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
  // The options menu at a screen point: the hint line's places, the font sizes, button
  // hints and Close, with the current ones checked; the chosen command comes to the
  // window's map. Nonzero when the menu was shown.
  BOOL ShowOptionsMenu(POINT screenPoint);

 protected:
  // The hint line lets go of the window's controls when it goes.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CHintBarPane : public dialogs::CQmPaneDialog {
 public:
  CHintBarPane();

  // Execute removes a shown bar, or makes it and attaches the hint line to it as a bar;
  // either way the main window takes its natural size again. Other events: the pane's.
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
};

}  // namespace app
