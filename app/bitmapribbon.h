// The bitmap ribbon's own controls: the trace settings (quality 23, lines or curves 24, the
// traced bitmap shown or hidden 25), the foreground and background swatches of a selected
// one-bit bitmap (27 and 28, with their labels 29 and 30) and its transparency (26). They
// follow the bitmap tools' state; their menus set the trace settings in it and change the
// selected bitmap (one undo step).
#pragma once

#include <cstdint>
#include <memory>

#include "app/ribbons.h"
#include "dialogs/attrcontrols.h"
#include "dialogs/popupmenubutton.h"
#include "document/bitmaptoolstate.h"
#include "foundation/statecontext.h"
#include "framework/eventtarget.h"
#include "graphics/attribute.h"

namespace app {

enum : uint16_t {
  BMPRIBBON_QUALITY = 23,
  BMPRIBBON_LINES = 24,
  BMPRIBBON_SHOW = 25,
  BMPRIBBON_TRANSPARENCY = 26,
  BMPRIBBON_FOREGROUND = 27,
  BMPRIBBON_BACKGROUND = 28,
  BMPRIBBON_FOREGROUND_LABEL = 29,
  BMPRIBBON_BACKGROUND_LABEL = 30,
};
// The menus' groups (the high byte of their items) and items.
enum : uint16_t {
  BMPGROUP_TRANSPARENCY = 0x41,
  BMPGROUP_QUALITY = 0x42,
  BMPGROUP_LINES = 0x43,
  BMPGROUP_SHOW = 0x44,
  BMPITEM_OPAQUE = 0x4100,
  BMPITEM_TRANSPARENT = 0x4101,
  BMPITEM_FINE = 0x4200,
  BMPITEM_AVERAGE = 0x4201,
  BMPITEM_COARSE = 0x4202,
  BMPITEM_LINES = 0x4300,
  BMPITEM_CURVES = 0x4301,
  BMPITEM_HIDE = 0x4400,
  BMPITEM_SHOW = 0x4401,
};
// The menus of the buttons: 22 transparency, 23 quality, 24 lines, 25 show.
inline constexpr uint16_t kTransparencyMenu = 22;
// The message that selects a menu button's picture (wParam 1, lParam the index).
inline constexpr UINT kSetButtonPicture = WM_USER + 725;

class CBitmapRibbonControls : public framework::CEventTarget, public foundation::CStateListener {
 public:
  explicit CBitmapRibbonControls(CBitmapRibbon& ribbon);
  ~CBitmapRibbonControls() override;

  // The ribbon's window was made: the menus show Average, Lines and Opaque, the swatches are
  // off, and the controls follow the state from now on.
  void Start(HWND ribbon);
  void Stop();

  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
  // The state changed (or, for null, anything may have).
  void OnChange(foundation::CStateContext* context) override;

  // The item of the value checked (the one before unchecked) and the button's picture; with
  // publish, a changed value goes into the state.
  void SetTraceQuality(int16_t value, bool publish);
  void SetTraceLineType(int16_t value, bool publish);
  void SetBitmapShown(int16_t value, bool publish);
  void ShowBackgroundMode(bool transparent, bool publish);
  // Labels, swatches and the transparency button on or off; the background swatch only while
  // the background is opaque. Swatches that are off show no colour.
  void EnableColourSwatches(bool enable);
  // The swatch's object replaced by a clone of the given one (null: none), repainted when asked.
  void SetPreviewObject(uint16_t control, const graphics::CAttribute* object, bool repaint);
  const graphics::CAttribute* GetPreviewObject(uint16_t control) const;

  // The member of swatch 27 or 28 (it draws the swatch and takes its clicks).
  framework::CEventTarget* Swatch(uint16_t id) {
    return id == BMPRIBBON_FOREGROUND ? &m_foreground : &m_background;
  }
  // The popup of a menu button, 0 before the ribbon first showed.
  HMENU PopupOf(uint16_t button) const;
  int16_t ShownQuality() const { return m_quality; }
  int16_t ShownLineType() const { return m_lineType; }
  int16_t ShownBitmapShown() const { return m_shown; }
  bool ShownTransparent() const { return m_transparent; }

 private:
  class CSwatch : public dialogs::CSubDialog {
   public:
    CSwatch(CBitmapRibbonControls& owner, uint16_t id) : m_owner(owner), m_id(id) {}
    int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                        framework::CEventRouter* sender) override;
    std::unique_ptr<graphics::CAttribute> object;

   private:
    CBitmapRibbonControls& m_owner;
    uint16_t m_id;
  };

  HWND Item(uint16_t id) const { return m_window ? GetDlgItem(m_window, id) : 0; }
  void CheckItem(uint16_t menuId, uint16_t item, uint16_t before);
  void ChooseSwatchColor(uint16_t control);
  bool ChangeSelectedBitmap(uint16_t change, const graphics::ColorSpec& color);
  bool Enabled(uint16_t id) const;

  HWND m_window = 0;
  bool m_listening = false;
  uint16_t m_lastFlags = 0;
  int16_t m_quality = -1;
  int16_t m_lineType = -1;
  int16_t m_shown = -1;
  bool m_transparent = false;
  bool m_swatchesOn = false;
  dialogs::CPopupMenuButton m_transparencyMenu{kTransparencyMenu, dialogs::POPUP_BELOW};
  dialogs::CPopupMenuButton m_qualityMenu{BMPRIBBON_QUALITY, dialogs::POPUP_BELOW};
  dialogs::CPopupMenuButton m_linesMenu{BMPRIBBON_LINES, dialogs::POPUP_BELOW};
  dialogs::CPopupMenuButton m_showMenu{BMPRIBBON_SHOW, dialogs::POPUP_BELOW};
  CSwatch m_foreground{*this, BMPRIBBON_FOREGROUND};
  CSwatch m_background{*this, BMPRIBBON_BACKGROUND};
};

}  // namespace app
