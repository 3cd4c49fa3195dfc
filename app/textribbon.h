// The text ribbon (template 5), shown with the text tool: how text is entered (Text, Path
// Text, Shape Text) and the Path Fit button, then the font panel (21) with the font recall
// button, the typeface combo, the size field, the Bold, Italic, Underline and Small Caps
// buttons, the two alignment pickers, Text Attributes and Spell Check. In its place the Path
// Fit panel (20) shows while the path-fit tool is current.
//
// The buttons run the text attribute commands (app/textattrcommand.h) through the main
// window; the combo tells the face command when its list closes, the size field runs the size
// command when its value is committed. Afterwards the keyboard focus goes back to the view.
// The Path Fit button, the pickers and the Path Fit panel go to the objects their owners give
// (the tools and the small dialogs are made above this library).
#pragma once

#include <cstdint>

#include "app/ribbons.h"
#include "app/variantflyout.h"
#include "attrdialogs/fontcombo.h"
#include "dialogs/measurevalue.h"
#include "foundation/measuresettings.h"
#include "framework/eventtarget.h"

namespace app {

enum : uint16_t {
  TEXTRIBBON_TEXT = 10,
  TEXTRIBBON_PATH_TEXT = 12,
  TEXTRIBBON_SHAPE_TEXT = 13,
  TEXTRIBBON_PATH_FIT = 19,
  TEXTRIBBON_RECALL = 14,
  TEXTRIBBON_FONT_LIST = 15,
  TEXTRIBBON_VERTICAL = 16,
  TEXTRIBBON_HORIZONTAL = 17,
  TEXTRIBBON_PATH_PANEL = 20,
  TEXTRIBBON_FONT_PANEL = 21,
  TEXTRIBBON_SPELLING = 329,
  // The Pages button: the flyout of the Text Attributes dialog's pages (template 216).
  TEXTRIBBON_PAGES = 2830,
  TEXTRIBBON_PAGES_TEMPLATE = 216,
  // The Path Fit panel's buttons: justification (3), above and below, the offset spinner,
  // direction (2) and orientation (4).
  TEXTRIBBON_FIT_LEFT = 12288,
  TEXTRIBBON_FIT_ABOVE = 12544,
  TEXTRIBBON_FIT_BELOW = 12545,
  TEXTRIBBON_FIT_OFFSET = 256,
  TEXTRIBBON_FIT_REVERSE = 13056,
  TEXTRIBBON_FIT_NO_ROTATION = 13315,
};

// A button that drops a menu it holds: a click shows it at the button's lower-left corner in
// the parent window and lets the button up afterwards. 1 when it showed the menu.
class CMenuHandleButton : public framework::CEventTarget {
 public:
  void SetMenu(HMENU menu) { m_menu = menu; }
  HMENU Menu() const { return m_menu; }
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;

 private:
  HMENU m_menu = 0;
};

// A button that runs a flyout of commands over it: the button pressed in the flyout goes to the
// main window as its command (nothing when the flyout is closed without one).
class CCommandFlyoutButton : public framework::CEventTarget {
 public:
  explicit CCommandFlyoutButton(uint16_t templateId) : m_flyout(templateId) {}
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
  CVariantFlyout& Flyout() { return m_flyout; }

 private:
  CVariantFlyout m_flyout;
};

// The Path Fit panel: its buttons and the offset spinner go to the given handler (the value
// is the spinner's for the spinner), 0 without one.
class CPathTextPanel : public framework::CEventTarget {
 public:
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
};

// What the libraries above give the text ribbon, for the whole run: the Choose Position dialog
// of the Path Fit button and the horizontal and vertical alignment pickers. Null while none is
// given. The Path Fit panel is answered through the app table (textPathPanel,
// textPathFitCurrent).
struct TextRibbonTargets {
  framework::CEventTarget* choosePosition = nullptr;
  framework::CEventTarget* horizontalPicker = nullptr;
  framework::CEventTarget* verticalPicker = nullptr;
};
TextRibbonTargets& GetTextRibbonTargets();

// An event target that stands for one of the given targets (0 to everything while none).
class CTargetSlot : public framework::CEventTarget {
 public:
  explicit CTargetSlot(framework::CEventTarget* TextRibbonTargets::*slot) : m_slot(slot) {}
  framework::CEventTarget* Get() const { return GetTextRibbonTargets().*m_slot; }
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;

 private:
  framework::CEventTarget* TextRibbonTargets::*m_slot;
};

class CTextRibbon : public CRibbonBody {
 public:
  CTextRibbon();
  ~CTextRibbon() override;

  // The size range (2 to 3000 points), the combo's icons and faces, the recall menu, the
  // listeners on the attribute contexts and the font list; then the controls as they say.
  int16_t OnInitDialog(HWND focus) override;
  void LeaveRibbonArea() override;
  // The selection, the edit state or an attribute context changed: buttons, face and size
  // as the attributes say.
  void OnChange(foundation::CStateContext* context) override;

  // The Path Fit panel in place of the font panel (or back).
  void ShowPathPanel(bool show);
  bool PathPanelShown() const { return m_pathPanelShown; }

  attrdialogs::CAttrValueControl& FontList() { return m_fontList; }
  dialogs::CMeasureValue& SizeField() { return m_size; }
  CMenuHandleButton& RecallButton() { return m_recall; }
  CCommandFlyoutButton& PagesButton() { return m_pages; }
  CPathTextPanel& PathPanel() { return m_pathPanel; }
  // The Choose Position dialog (Path Fit) and the two alignment pickers.
  CTargetSlot& ChoosePosition() { return m_choosePosition; }
  CTargetSlot& HorizontalPicker() { return m_horizontal; }
  CTargetSlot& VerticalPicker() { return m_vertical; }

 private:
  // The size field's member: the field's own handling, and a committed value runs the size
  // command with the focus given back to the view.
  class CSizeMember : public framework::CEventTarget {
   public:
    explicit CSizeMember(CTextRibbon& ribbon) : m_ribbon(ribbon) {}
    int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                        framework::CEventRouter* sender) override;

   private:
    CTextRibbon& m_ribbon;
  };
  // The combo's member: its own handling, then the focus back to the view once the list
  // closed.
  class CFontListMember : public framework::CEventTarget {
   public:
    explicit CFontListMember(CTextRibbon& ribbon) : m_ribbon(ribbon) {}
    int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                        framework::CEventRouter* sender) override;

   private:
    CTextRibbon& m_ribbon;
  };
  // The font and Path Fit panels hold the controls and are no commands: they answer as
  // enabled, so that the ribbon never greys a whole panel on what the current tool says of
  // the panel's id.
  class CPanelMember : public framework::CEventTarget {
   public:
    int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                        framework::CEventRouter* sender) override;
  };
  void Follow(bool on);
  void ShowAttributes();
  void UpdateButtons(HWND panel);

  foundation::CInheritedSettings m_sizeUnits;
  dialogs::CMeasureValue m_size{&m_sizeUnits, 3, 0, 1};
  CSizeMember m_sizeMember{*this};
  attrdialogs::CAttrValueControl m_fontList;
  CFontListMember m_fontListMember{*this};
  CMenuHandleButton m_recall;
  CCommandFlyoutButton m_pages{TEXTRIBBON_PAGES_TEMPLATE};
  CPathTextPanel m_pathPanel;
  CPanelMember m_panels;
  CTargetSlot m_choosePosition{&TextRibbonTargets::choosePosition};
  CTargetSlot m_horizontal{&TextRibbonTargets::horizontalPicker};
  CTargetSlot m_vertical{&TextRibbonTargets::verticalPicker};
  bool m_following = false;
  bool m_pathPanelShown = false;
  bool m_showing = false;
};

// The program's text ribbon (null before it is built or after it went).
CTextRibbon* GetTextRibbon();
void SetTextRibbon(CTextRibbon* ribbon);
// Shows the text ribbon (with its selector pressed), as a text tool does when it becomes
// current; nothing without a main window.
void ShowTextRibbon();

// Gives the keyboard focus back to the active view (the main window without one).
void FocusActiveView();

}  // namespace app
