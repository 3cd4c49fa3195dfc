// The View button of the main window's toolbox pane (4196) and the View menu's and
// accelerators' ids of group 16. The button drops a popup of eight owner-drawn pictures, two
// in each column, greyed where the view command cannot run; every other id of the group goes
// on to the view commands as 4608 + n.
#pragma once

#include <cstdint>

#include "dialogs/popupmenubutton.h"

namespace app {

inline constexpr uint16_t kViewButtonId = 4196;
inline constexpr uint16_t kViewItemGroup = 16;
inline constexpr uint16_t kViewItemCount = 8;
inline constexpr uint16_t kViewPicturesBitmap = 111;
inline constexpr int kViewPictureSize = 26;
inline constexpr int kViewItemSize = 30;

class CViewMenuButton : public dialogs::CPopupMenuButton {
 public:
  CViewMenuButton();
  ~CViewMenuButton() override;

  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
  void DrawItem(DRAWITEMSTRUCT* item) override;
  void MeasureItem(MEASUREITEMSTRUCT* item) override;

  // The popup, 0 until the button first opened it.
  HMENU Popup() const { return m_hMenu; }

 private:
  bool BuildPopup();

  HBITMAP m_pictures = 0;
};

}  // namespace app
