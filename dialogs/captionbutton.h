// Picture buttons in a dialog's title bar, left of the system's minimize and
// maximize boxes. Each stands for a command id that a click sends through the
// dialog's own event map, as a control of the dialog would; a button can step
// through several pictures (states), one per click. The dialog's non-client
// messages draw and track them (CQmDialog::WindowProc).
#pragma once

#include <cstdint>

#include "chrome/controlbitmaps.h"
#include "win/windows.h"

namespace dialogs {

class CQmDialog;

// The kinds of caption button: their bitmap strips (of the program's resources) and
// numbers of states.
inline constexpr uint16_t kCaptionButtonBitmaps[3] = {16384, 16385, 16386};
inline constexpr uint16_t kCaptionButtonStates[3] = {2, 1, 1};
// A frame of a strip is 20 x 20 inside a one-pixel border; pure blue is transparent.
inline constexpr int16_t kCaptionButtonSize = 20;
inline constexpr COLORREF kCaptionButtonKey = 0x00FF0000;

class CCaptionButton : public chrome::CMaskBitmap {
 public:
  CCaptionButton()
      : chrome::CMaskBitmap(kCaptionButtonKey, kCaptionButtonSize, kCaptionButtonSize, 0, 0, 1) {}

  uint16_t commandId = 0;
  RECT rect{};        // relative to the dialog window's top-left corner
  RECT screenRect{};  // on the screen, for hit tests
  uint16_t resourceId = 0;
  uint16_t stateCount = 1;
  uint16_t state = 0;
};

// Adds a button of a kind (0 to 2) for the command, unless the dialog's window has no
// caption (neither WS_BORDER nor WS_DLGFRAME); a failed allocation adds none.
void AddCaptionButton(int kind, uint16_t commandId, CQmDialog& dialog);
// The button's rectangle in the window: the caption's right end, left of the maximize
// and minimize boxes the style has, one step further left per index.
void SetCaptionButtonRect(CCaptionButton& button, int index, DWORD style, const RECT& windowRect);
void UpdateCaptionButtonScreenRect(CCaptionButton& button, const RECT& windowRect);
// The pressed button (-1 none): pressing captures the mouse, -1 lets it go.
void SetPressedCaptionButton(int16_t index, CQmDialog& dialog);
// Redraws a pressed button with the look and keeps the look.
void SetCaptionButtonLook(int16_t pressed, CQmDialog& dialog);
// Steps the first button of the command to its next state and sends the command as a
// click does; 1 when there was one.
int16_t PressCaptionButton(uint16_t commandId, CQmDialog& dialog);
// The button as a bevel (raised, or pressed), and its picture: the row of its state, the
// column 1 while pressed.
void DrawCaptionButton(HDC dc, int16_t pressed, CCaptionButton& button);
// Every button of the dialog deleted and the list emptied.
void ReleaseCaptionButtons(CQmDialog& dialog);
// Closes the list of a combo box that has the focus (or whose child has it).
void CloseFocusedComboList();

}  // namespace dialogs
