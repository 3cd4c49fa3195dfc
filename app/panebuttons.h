// The main window's pane buttons: panel buttons whose looks are the rows of
// the program's bitmap 110, the toolbox pane's nine and the tool pane's seven, then the View button
// and the ribbon selectors.
#pragma once

#include <cstdint>

#include "win/windows.h"

namespace app {

inline constexpr uint8_t kPaneButtonBitmap = 110;
inline constexpr uint16_t kPaneButtonWidth = 52, kPaneButtonHeight = 24;
inline constexpr uint8_t kPaneButtonHoverFrames = 2;

struct PaneButton {
  uint16_t pane;  // the pane's id in the main window
  uint16_t id;    // the button's id in the pane
};
// In the order of the strip's rows.
inline constexpr PaneButton kPaneButtons[] = {
    {20, 277},  {20, 276}, {20, 279}, {20, 296},  {20, 514},  {20, 515},  {20, 517},  {20, 512},
    {20, 513},  {19, 316}, {19, 10},  {19, 1024}, {19, 1025}, {19, 1026}, {19, 1027}, {19, 246},
    {20, 4196}, {19, 254}, {19, 252}, {19, 251},  {19, 250},  {19, 248},  {19, 247},
};

// The panel button class for the program's instance, before the main window
// is made; and its end.
bool RegisterPaneButtons(HINSTANCE instance);
void UnregisterPaneButtons(HINSTANCE instance);
// Gives each pane button of the main window its row of the strip; the number
// of buttons that got one.
int ApplyPaneButtonLooks(HWND frame);

}  // namespace app
