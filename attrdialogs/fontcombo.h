// The typeface combo box: an owner-drawn drop-down list of the font list's faces, each item
// "name,kind" drawn as a small icon of the font's kind and the name. The control follows the
// box's focus and drop-down notifications, so that its owner knows whether a choice was
// confirmed or cancelled, and can tell a linked command when the list closes.
#pragma once

#include <cstdint>

#include "chrome/controlbitmaps.h"
#include "dialogs/controlmembers.h"
#include "win/windows.h"

namespace attrdialogs {

// The bitmaps of the four kind icons (16 x 12, 16 colours): the first (kind 2), the second
// (kind 1), the third (kind 3) and the fourth (kind 4).
inline constexpr uint16_t kFontKindBitmaps[4] = {104, 103, 105, 106};
// An item is drawn at least this high; the icon 4 pixels in, the name 24 pixels in.
inline constexpr int16_t kFontItemHeight = 13;

class CAttrValueControl : public dialogs::CQmOwnerDrawControl {
 public:
  // With notifyOnCloseUp, a linked target and an event id that is not 0, the closing of the
  // list is told to the target as that event (code 0).
  CAttrValueControl(bool notifyOnCloseUp, framework::CEventTarget* linked, uint16_t closeUpId);
  ~CAttrValueControl() override;

  // The base's handling, then the combo box notifications: the focus, the list closing, the
  // choice confirmed (CBN_SELENDOK) or cancelled (CBN_SELENDCANCEL). The base's result.
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
  int16_t DrawItem(DRAWITEMSTRUCT* item) override;
  int16_t MeasureItem(MEASUREITEMSTRUCT* item) override;

  // Loads the four icons and fills the box from the font list with redrawing off, keeping the
  // face selected (the first item when none was).
  void LoadAndFill();

  int16_t SelectionAtFocus() const { return m_selectionAtFocus; }
  bool HasFocus() const { return m_hasFocus != 0; }
  bool ChoiceConfirmed() const { return m_confirmed != 0; }
  chrome::CMaskBitmap& Icon(size_t slot) { return m_icons[slot]; }

 private:
  chrome::CMaskBitmap m_icons[4] = {
      chrome::CMaskBitmap(RGB(0, 0, 255), 16, 13), chrome::CMaskBitmap(RGB(0, 0, 255), 16, 13),
      chrome::CMaskBitmap(RGB(0, 0, 255), 16, 13), chrome::CMaskBitmap(RGB(255, 255, 255), 16, 13)};
  int16_t m_selectionAtFocus = -1;
  int16_t m_hasFocus = 0;
  int16_t m_confirmed = 1;
  int16_t m_notifyOnCloseUp;
  framework::CEventTarget* m_linked;
  uint16_t m_closeUpId;
};

}  // namespace attrdialogs
