// The ribbons of the main window: a selector (CRibbon, the target of a selector button's id)
// and a body (CRibbonBody, the ribbon's pane over its template) each. A selector's execution
// makes the body's window in the ribbon area when it has none, sends the ribbon that stood
// there away, presses the selector's button and switches the active document window's page
// manager display on for the Page Manager ribbon and off for the others.
#pragma once

#include <cstdint>
#include <memory>

#include "app/dockedpalette.h"
#include "app/filloptions.h"
#include "app/ribbonarea.h"
#include "app/ribbonpane.h"
#include "app/symbolpropertiespanel.h"
#include "app/transientdialog.h"
#include "app/variantflyout.h"
#include "attrdialogs/palettemenu.h"
#include "dialogs/popupmenubutton.h"
#include "dialogs/qmdialog.h"
#include "foundation/statecontext.h"
#include "framework/eventmap.h"

namespace app {

class CMDIChildFrame;

// The selector ids and the ribbons' templates.
enum : uint16_t {
  RIBBON_PAGE_MANAGER = 247,
  RIBBON_BITMAP = 248,
  RIBBON_STYLE = 250,
  RIBBON_TEXT = 251,
  RIBBON_DRAW = 252,
  RIBBON_EDIT = 254,
};
enum : uint16_t {
  RIBBONTPL_EDIT = 2,
  RIBBONTPL_DRAW = 4,
  RIBBONTPL_TEXT = 5,
  RIBBONTPL_STYLE = 6,
  RIBBONTPL_BITMAP = 8,
  RIBBONTPL_PAGE_MANAGER = 240,
};
// The Style ribbon's Fill Options button (group 22) and its popup, menu 15.
inline constexpr uint16_t kFillStatusButton = kFillOptionsButton;
inline constexpr uint16_t kFillStatusGroup = 22;

// Shows the document window's page manager display (its slide sorter pane) when the flag is
// set and hides it otherwise.
void SyncPageLayerBars(int16_t isPageManager, CMDIChildFrame& window);

class CRibbon;

// A ribbon of a selector button: a pane in the ribbon area that follows the selection, the
// edit state and the drawing's snap points while it shows.
class CRibbonBody : public CRibbonPane {
 public:
  CRibbonBody(uint16_t templateId, uint16_t selectorId, uint16_t defaultTool);

  // The window made in the ribbon area when it has none, shown, and the area taken.
  int16_t ShowRibbon() { return OpenRibbon(); }
  // The selector's button released, and the ribbon closed.
  void LeaveRibbonArea() override;

  // Each press of the ribbon's button, after the ribbon shows; nothing by default.
  virtual void OnRibbonActivated() {}
  uint16_t SelectorId() const { return m_selectorId; }
  uint16_t DefaultTool() const { return m_defaultTool; }
  void SetSelector(CRibbon* selector) { m_selector = selector; }

 protected:
  // The controls brought up to date as a change of the followed state would.
  void OnRibbonOpened() override { OnChange(nullptr); }

 private:
  uint16_t m_selectorId;
  uint16_t m_defaultTool;
  CRibbon* m_selector = nullptr;
};

class CRibbon : public framework::CEventTarget {
 public:
  explicit CRibbon(CRibbonBody* body) : m_body(body) { body->SetSelector(this); }

  // EVT_EXECUTE shows the ribbon (1); EVT_QUERY 1; EVT_QUERY_CHECKED whether it shows.
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
  CRibbonBody* Body() const { return m_body; }

 private:
  CRibbonBody* m_body;
};

// The Edit ribbon: its tool buttons and the Symbol Properties panel, which follows the
// selection.
class CEditRibbon : public CRibbonBody {
 public:
  CEditRibbon();
  void OnChange(foundation::CStateContext* context) override;
  CSymbolPropertiesPanel& SymbolProperties() { return m_properties; }

 private:
  struct PanelSwitch : framework::CEventTarget {
    int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                        framework::CEventRouter* sender) override;
  };
  CSymbolPropertiesPanel m_properties;
  PanelSwitch m_switch;
};

// The bitmap ribbon; its Bitmap Information button (21) opens the Image Information dialog,
// made for each use.
class CBitmapRibbonControls;
class CBitmapRibbon : public CRibbonBody {
 public:
  static constexpr uint16_t kImageInfoButton = 21;
  CBitmapRibbon();
  ~CBitmapRibbon() override;
  CTransientDialogCommand& ImageInfoCommand() { return m_imageInfo; }
  // The trace settings, the colours and the transparency of a selected bitmap
  // (app/bitmapribbon.h).
  CBitmapRibbonControls& Controls() { return *m_controls; }
  int16_t OnInitDialog(HWND focus) override;
  void LeaveRibbonArea() override;

 private:
  CTransientDialogCommand m_imageInfo;
  std::unique_ptr<CBitmapRibbonControls> m_controls;
};

// The Style ribbon's wide Line Fill (53) and Interior Fill (54) buttons drop the line fill and
// interior fill menus (groups 38 and 39); Palette Options (110) drops the palette menu, whose
// commands (group 28) act on the docked palette.
inline constexpr uint16_t kStyleLineFillButton = 53;
inline constexpr uint16_t kStyleInteriorFillButton = 54;
inline constexpr uint16_t kStylePaletteOptionsButton = 110;
inline constexpr uint16_t kStylePaletteCommandGroup = 28;

class CStyleRibbon : public CRibbonBody {
 public:
  CStyleRibbon();
  ~CStyleRibbon() override;
  CFillOptionsButton& FillStatus() { return m_fillStatus; }
  CDockedPalettePanel& Palette() { return m_palette; }
  attrdialogs::CPaletteCommands& PaletteCommands() { return m_paletteCommands; }
  int16_t OnInitDialog(HWND focus) override;
  void LeaveRibbonArea() override;

 private:
  // 53 and 54 as the menus' own buttons.
  struct FillMenuButtons : framework::CEventTarget {
    int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                        framework::CEventRouter* sender) override;
  };
  CFillOptionsButton m_fillStatus;
  CDockedPalettePanel m_palette;
  FillMenuButtons m_fillMenus;
  attrdialogs::CPaletteCommands m_paletteCommands;
  attrdialogs::CPaletteMenuButton m_paletteOptions{m_paletteCommands};
};

// The Draw ribbon's Line Length button (1029): drops menu 40, Show line length (4865), Hide
// line length (4864) and the Line Length Options dialog (1030), each enabled and checked as
// the main window's command answers.
inline constexpr uint16_t kLineLengthButton = 1029;
inline constexpr uint16_t kLineLengthMenu = 40;
class CLineLengthButton : public dialogs::CPopupMenuButton {
 public:
  CLineLengthButton() : CPopupMenuButton(kLineLengthMenu, dialogs::POPUP_BELOW) {}
  // Without a button of its own (the Toolbox's 3080 reaches it through the main window) the
  // menu opens at the mouse and its commands go to the main window.
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
  void PreparePopup(HMENU popup) override;
};

// The Draw ribbon's Sides spinner (1033): the number of sides of the polygons and stars the
// polygon tool draws. A committed value (SPN_COMMITTED from the spinner's window) is brought
// into 3..100 and written to the shape options, whose listeners hear of the change.
inline constexpr uint16_t kPolygonSidesSpinner = 1033;
// Its label, enabled with it.
inline constexpr uint16_t kPolygonSidesLabel = 1044;
class CPolygonSidesSpinner : public framework::CEventTarget {
 public:
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
};

// The Draw ribbon's four constraint buttons, one for each two-bit field of the creation
// options (framework/toolcontexts.h): Angle (20), Proportional (21), Reverse Direction (22)
// and From Center (23). A button is greyed while its constraint does not apply to the current
// tool and pressed while it is on; a press turns it on or off.
inline constexpr uint16_t kFirstConstraintButton = 20;
inline constexpr uint16_t kLastConstraintButton = 23;
class CConstraintButtons : public framework::CEventTarget {
 public:
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
};

// The Draw ribbon: the buttons of its five tool families run their variant flyouts.
// Its Rounded (1031) and Star (1032) buttons are the current tool's and follow the shape
// options; its Line Length button drops the line-length menu; its Sides spinner shows and
// sets the polygon tool's number of sides.
class CDrawRibbon : public CRibbonBody {
 public:
  CDrawRibbon();
  ~CDrawRibbon() override;
  CToolFamily& Family(size_t index) { return m_families[index]; }
  CLineLengthButton& LineLength() { return m_lineLength; }
  int16_t OnInitDialog(HWND focus) override;
  void LeaveRibbonArea() override;

 protected:
  void OnRibbonChanged() override;

 private:
  void FollowShapeOptions(bool follow);
  bool m_followingOptions = false;
  CLineLengthButton m_lineLength;
  CPolygonSidesSpinner m_sides;
  CConstraintButtons m_constraints;
  CToolFamily m_families[5] = {
      {1024, 206}, {1025, 207}, {1026, 208, 1031, 1291}, {1027, 209, 1032, 1294}, {1028, 210}};
};

// The program's ribbon of a selector id, null when it has none.
CRibbon* ProgramRibbon(uint16_t selectorId);

}  // namespace app
