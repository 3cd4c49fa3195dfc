// The small caption of the floating tool windows: the window draws its own non-client area, a
// caption two fifths as high as the system's with a system-menu box at its left end. The
// window's caption buttons work on it as on any dialog's caption (CQmDialog); a press on the
// box draws it pressed, and its release on the box calls the window's OnSystemBox.
#pragma once

#include <cstdint>

#include "dialogs/qmdialog.h"
#include "win/windows.h"

namespace dialogs {

// The caption's height for a system caption height: two fifths of it, rounded down.
int16_t SmallCaptionHeight(int systemCaptionHeight);

// Where a small caption lies on the screen: the window's rectangle inside its frame, the
// caption's height high; the box is its left end, twice the caption's height wide, the bar
// the rest.
struct SmallCaptionRects {
  RECT caption{};
  RECT box{};
  RECT bar{};
};
SmallCaptionRects GetSmallCaptionRects(const RECT& windowRect, int frameX, int frameY,
                                       int captionHeight);

class CSmallCaptionDialog : public CQmModelessDialog {
 public:
  using CQmModelessDialog::CQmModelessDialog;

  // The window's small caption on the screen (empty rectangles without a window).
  SmallCaptionRects CaptionRects() const;
  // The box drawn pressed or raised and the bar in the caption colour of the state.
  void DrawSmallCaption(bool active, bool boxPressed);

 protected:
  // A click on the box, at a screen point, while the box shows pressed. Nothing by default.
  virtual void OnSystemBox(POINT screenPoint);
  // The system's caption and system menu taken off (it draws no caption of its own), the
  // client area moved below the small caption, its hit codes (HTCAPTION on the bar,
  // HTSYSMENU on the box), its painting after the caption buttons, and the box's click.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The window made with the system's caption loses it here, and its frame is measured again.
  int16_t OnInitDialog(HWND focus) override;
  // The same for a class whose OnInitDialog does not reach this one's.
  void TakeOffSystemCaption();

 private:
  int16_t m_frameX = 0;
  int16_t m_frameY = 0;
  int16_t m_caption = 0;
  bool m_boxHeld = false;
  bool m_boxShownPressed = false;
};

}  // namespace dialogs
