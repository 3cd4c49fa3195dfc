// The member controls that show attributes and units in dialogs and ribbons: the attribute
// preview control of a dialog (the sample of one attribute), the ribbon's display of the
// current line, and the unit display with its popup of recent units. Their painting and
// the unit display's popup are chrome's; these bind them to their controls' windows and
// events.
#pragma once

#include <cstdint>
#include <string>

#include "chrome/unitdisplay.h"
#include "dialogs/controlmembers.h"
#include "foundation/statecontext.h"

namespace graphics {
class CAttribute;
}

namespace dialogs {

// The attribute preview control: an owner-drawn button that shows one attribute's sample.
// The attribute is the caller's (null: nothing is drawn).
class CSubDialog : public CQmMsgMapControl {
 public:
  explicit CSubDialog(const graphics::CAttribute* attribute = nullptr) : m_attribute(attribute) {}
  void SetAttribute(const graphics::CAttribute* attribute);
  const graphics::CAttribute* Attribute() const { return m_attribute; }
  int16_t DrawItem(DRAWITEMSTRUCT* item) override;

 private:
  const graphics::CAttribute* m_attribute;
};

// The current-line display of a ribbon: the current line's sample stroke, repainted whenever
// the current line changes while the control is attached.
class CCurrentLineDisplay : public CQmOwnerDrawControl, public foundation::CStateListener {
 public:
  CCurrentLineDisplay(bool horizontal, bool showWidth,
                      foundation::CStateContext& context = foundation::CurrentLineContext())
      : m_context(context), m_horizontal(horizontal), m_showWidth(showWidth) {}
  ~CCurrentLineDisplay() override;
  // EVT_ATTACH also joins the current line's listeners, EVT_DETACH leaves them.
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
  int16_t DrawItem(DRAWITEMSTRUCT* item) override;
  void OnChange(foundation::CStateContext* context) override;

 private:
  foundation::CStateContext& m_context;
  bool m_horizontal;
  bool m_showWidth;
  bool m_listening = false;
};

// The unit display: its window text is the abbreviation of the unit in force of its target,
// kept up to date through the context that announces unit changes; a click opens the popup
// of recent units under it, whose commands it carries out.
class CAttrDisplayControl : public CQmMsgMapControl, public foundation::CStateListener {
 public:
  CAttrDisplayControl(chrome::CUnitTarget* target, foundation::CStateContext* context,
                      int16_t scopeKind, uint8_t options)
      : m_context(context), m_target(target), m_scopeKind(scopeKind), m_options(options) {}
  ~CAttrDisplayControl() override;

  // EVT_ATTACH subclasses the control, joins the context's listeners and sets the text at
  // once; EVT_DETACH leaves the listeners; EVT_EXECUTE pushes the button, remembers the
  // unit in force, shows the popup and lets the button up (1). Other codes as the base's.
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
  void OnChange(foundation::CStateContext* context) override;

  chrome::CRecentUnits& RecentUnits() { return m_recent; }
  // Whether the popup could be opened.
  int16_t ShowRecentUnitsPopup();
  // A command of the owner's offered at the popup's end after a separator (0: none); its
  // choice goes to the parent window as the control's other commands do.
  void SetExtraCommand(UINT id, const std::string& text) {
    m_extraCommand = id;
    m_extraText = text;
  }

 protected:
  // The popup's commands; any other command goes on to the parent window.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  void UpdateUnitDisplayText();

  foundation::CStateContext* m_context;
  chrome::CUnitTarget* m_target;
  int16_t m_scopeKind;
  uint8_t m_options;
  chrome::CRecentUnits m_recent;
  bool m_listening = false;
  UINT m_extraCommand = 0;
  std::string m_extraText;
};

}  // namespace dialogs
