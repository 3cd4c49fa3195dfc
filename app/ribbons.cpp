/*
 * Gives each ribbon its map from control ids to targets and runs the switch from one ribbon to the
 * next. A selector's press reaches CRibbon::HandleEvent, which has the body open its window and
 * then presses the button; the ribbon giving up the area releases its own button in
 * LeaveRibbonArea. Helpers tied to a ribbon's window are started in OnInitDialog and stopped in
 * LeaveRibbonArea before the window goes, with the destructors as a second stop. The Draw ribbon's
 * constraint buttons and spinner keep no values themselves: they write the shared shape options,
 * and the change notice brings the controls up to date.
 */
#include "app/ribbons.h"

#include <algorithm>

#include "app/attributemenus.h"
#include "app/bitmapribbon.h"
#include "app/documentwindow.h"
#include "app/drawview.h"
#include "app/editcommands.h"
#include "app/mainframe.h"
#include "app/upcalls.h"
#include "attrdialogs/imageinfo.h"
#include "dialoglib/spinner.h"
#include "dialogs/commandpanel.h"
#include "dialogs/toolgroups.h"
#include "document/attributesteps.h"
#include "document/fillstatus.h"
#include "document/selection.h"
#include "document/snappoints.h"
#include "document/viewrecord.h"
#include "framework/mainwindow.h"
#include "framework/tool.h"
#include "framework/toolcontexts.h"
#include "quilmar.h"

namespace app {

using framework::EVT_EXECUTE;
using framework::EVT_QUERY;
using framework::EVT_QUERY_CHECKED;

void SyncPageLayerBars(int16_t isPageManager, CMDIChildFrame& window) {
  if (!window.m_hWnd) return;
  HWND pane = GetDlgItem(window.m_hWnd, DOCITEM_SORTER_PANE);
  // Both sides are reduced to bool because any nonzero value counts as true; a pane already in the
  // wanted state costs no relayout.
  if (!pane || (IsWindowVisible(pane) != 0) == (isPageManager != 0)) return;
  ShowWindow(pane, isPageManager ? SW_SHOW : SW_HIDE);
  dialogs::RelayoutWindow(window.m_hWnd);
}

// --- Ribbon bodies ---------------------------------------------------------------------

CRibbonBody::CRibbonBody(uint16_t templateId, uint16_t selectorId, uint16_t defaultTool)
    : CRibbonPane(templateId, kRibbonAreaId, selectorId, RIBBONPANE_TAKES_AREA),
      m_selectorId(selectorId),
      m_defaultTool(defaultTool) {
  // Three of the four slots CRibbonPane has for followed contexts are used here, which leaves a
  // derived ribbon one.
  Follow(foundation::SelectionStateContext());
  Follow(foundation::EditStateContext());
  // The snap-point buttons follow the drawing's snap points.
  Follow(document::GetSnapState());
}

void CRibbonBody::LeaveRibbonArea() {
  // The selector buttons are children of the main window's item 19, not of the ribbon, so the
  // button is looked up there. A button that is not found is passed over and the ribbon still
  // closes.
  if (HWND main = framework::GetMainWindow())
    if (HWND selector = GetDlgItem(GetDlgItem(main, 19), m_selectorId))
      SendMessage(selector, WM_USER + 1, 0, 0);
  CloseRibbon();
}

// --- Selectors -------------------------------------------------------------------------

int16_t CRibbon::HandleEvent(uint16_t id, uint16_t code, CWnd* control, framework::CEventRouter*) {
  switch (code) {
    case EVT_EXECUTE: {
      if (CMDIChildFrame* window = ActiveDocumentWindow())
        SyncPageLayerBars(id == RIBBON_PAGE_MANAGER ? 1 : 0, *window);
      // A ribbon already shown stays as it is, its button too; only its hook runs.
      const bool wasShown = m_body->IsShown();
      // When the window cannot be made the answer is 0 and the button is left unpressed.
      if (!wasShown && !m_body->ShowRibbon()) return 0;
      m_body->OnRibbonActivated();
      if (wasShown) return 1;
      // A command that did not come from a button has no control; the selector button is then
      // found by the command's id, so it shows as pressed either way.
      HWND button = control ? control->m_hWnd : 0;
      if (!button)
        if (HWND main = framework::GetMainWindow()) button = GetDlgItem(GetDlgItem(main, 19), id);
      if (button) SendMessage(button, WM_USER + 1, 1, 0);
      return 1;
    }
    case EVT_QUERY:
      return 1;
    case EVT_QUERY_CHECKED:
      return m_body->IsShown() ? 1 : 0;
    default:
      return 0;
  }
}

int16_t CEditRibbon::PanelSwitch::HandleEvent(uint16_t id, uint16_t code, CWnd*,
                                              framework::CEventRouter*) {
  CMainFrame* frame = GetMainFrame();
  if (!frame || !frame->m_hWnd) return 0;
  // The main window runs the command first, and the tool's panel is asked for only when an
  // execution was answered with nonzero. Queries pass through with the main window's answer
  // unchanged.
  const int16_t answer = frame->DispatchControlEvent(id, code, frame->m_hWnd);
  // The Warp and reshape buttons bring their tool's panel too.
  if (code == EVT_EXECUTE && answer) GetAppUpcalls().editRibbonToolPanel(id);
  return answer;
}

CEditRibbon::CEditRibbon() : CRibbonBody(RIBBONTPL_EDIT, RIBBON_EDIT, 10) {
  // Without these entries the three ids would go straight to the main window and no tool panel
  // would be asked for.
  for (uint16_t id : {uint16_t(1545), uint16_t(1555), uint16_t(1557)})
    AddMember(id, &m_switch, false);
  AddMember(SYMPROPS_BUTTON, &m_properties, false);
  AddMember(SYMPROPS_FIELD, &m_properties, false);
  AddMember(SYMPROPS_ITEM_GROUP, &m_properties, true);
}

void CEditRibbon::OnChange(foundation::CStateContext* context) {
  // The base brings the mapped controls up to date before the panel refreshes itself.
  // OnRibbonOpened also comes through here with a null context, so the panel is filled on opening
  // as well.
  CRibbonBody::OnChange(context);
  if (m_hWnd) m_properties.Refresh(m_hWnd);
}

namespace {

std::unique_ptr<framework::CEventRouter> MakeImageInfoDialog() {
  return std::make_unique<attrdialogs::CImageInfoDialog>();
}

}  // namespace

CBitmapRibbon::CBitmapRibbon()
    : CRibbonBody(RIBBONTPL_BITMAP, RIBBON_BITMAP, 5888),
      m_imageInfo(&MakeImageInfoDialog),
      m_controls(std::make_unique<CBitmapRibbonControls>(*this)) {
  AddMember(kImageInfoButton, &m_imageInfo, false);
  // The loop takes every id between the two ends, so an id added inside that range also goes to
  // m_controls.
  for (uint16_t id = BMPRIBBON_QUALITY; id <= BMPRIBBON_TRANSPARENCY; ++id)
    AddMember(id, m_controls.get(), false);
  AddMember(BMPRIBBON_FOREGROUND, m_controls->Swatch(BMPRIBBON_FOREGROUND), false);
  AddMember(BMPRIBBON_BACKGROUND, m_controls->Swatch(BMPRIBBON_BACKGROUND), false);
  AddMember(BMPRIBBON_FOREGROUND_LABEL, m_controls.get(), false);
  AddMember(BMPRIBBON_BACKGROUND_LABEL, m_controls.get(), false);
  for (uint16_t group = BMPGROUP_TRANSPARENCY; group <= BMPGROUP_SHOW; ++group)
    AddMember(group, m_controls.get(), true);
}

CBitmapRibbon::~CBitmapRibbon() {
  // Reached also when the ribbon was never opened or has already left the area, so Stop must bear
  // a call with nothing running.
  m_controls->Stop();
}

int16_t CBitmapRibbon::OnInitDialog(HWND focus) {
  const int16_t result = CRibbonBody::OnInitDialog(focus);
  m_controls->Start(m_hWnd);
  // The base's update ran before the controls were started; this second one lets them show their
  // state.
  CRibbonBody::OnChange(nullptr);
  return result;
}

void CBitmapRibbon::LeaveRibbonArea() {
  m_controls->Stop();
  CRibbonBody::LeaveRibbonArea();
}

CStyleRibbon::CStyleRibbon() : CRibbonBody(RIBBONTPL_STYLE, RIBBON_STYLE, 0) {
  // The buttons of the five attribute menus (groups 35 to 39).
  for (uint16_t group = ATTRGROUP_LINE_ENDS; group <= ATTRGROUP_INTERIOR_FILL; ++group)
    AddMember(group, AttributeMenuTarget(), true);
  AddMember(kFillStatusGroup, &m_fillStatus, true);
  AddMember(kDockedPaletteControl, &m_palette, false);
  // The dialog manager sends IDOK when Enter is pressed, so that key goes to the palette instead
  // of the main window.
  AddMember(IDOK, &m_palette, false);
  AddMember(kStyleLineFillButton, &m_fillMenus, false);
  AddMember(kStyleInteriorFillButton, &m_fillMenus, false);
  AddMember(kStylePaletteOptionsButton, &m_paletteOptions, false);
  AddMember(kStylePaletteCommandGroup, &m_paletteCommands, true);
}

CStyleRibbon::~CStyleRibbon() {
  m_palette.Detach();
}

int16_t CStyleRibbon::FillMenuButtons::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                                   framework::CEventRouter* sender) {
  const uint16_t group = id == kStyleLineFillButton ? ATTRGROUP_LINE_FILL : ATTRGROUP_INTERIOR_FILL;
  // A group's first id is its number times 256: group 38 gives 9728. The menu target thus sees a
  // button of its own group instead of 53 or 54.
  return AttributeMenuTarget()->HandleEvent(uint16_t(group * 256), code, control, sender);
}

int16_t CStyleRibbon::OnInitDialog(HWND focus) {
  const int16_t result = CRibbonBody::OnInitDialog(focus);
  m_palette.Attach(m_hWnd);
  // The commands take the control from the panel, so this must follow Attach.
  m_paletteCommands.SetPaletteControl(m_palette.Control());
  return result;
}

void CStyleRibbon::LeaveRibbonArea() {
  // Taken down in the reverse order of OnInitDialog: the commands let go of the control before the
  // panel is detached and the window destroyed.
  m_paletteCommands.SetPaletteControl(0);
  m_palette.Detach();
  CRibbonBody::LeaveRibbonArea();
}

CDrawRibbon::CDrawRibbon() : CRibbonBody(RIBBONTPL_DRAW, RIBBON_DRAW, 1025) {
  // Ids 1024 to 1028 must keep the order of m_families, since the index alone pairs a button with
  // its family.
  for (uint16_t i = 0; i < 5; ++i) AddMember(uint16_t(1024 + i), &m_families[i], false);
  AddMember(kLineLengthButton, &m_lineLength, false);
  AddMember(kPolygonSidesSpinner, &m_sides, false);
  AddMember(kPolygonSidesLabel, &m_sides, false);
  for (uint16_t id = kFirstConstraintButton; id <= kLastConstraintButton; ++id)
    AddMember(id, &m_constraints, false);
}

int16_t CConstraintButtons::HandleEvent(uint16_t id, uint16_t code, CWnd*,
                                        framework::CEventRouter*) {
  if (id < kFirstConstraintButton || id > kLastConstraintButton) return 0;
  framework::CShapeOptionsContext& options = framework::ShapeOptionsContext();
  // Each button owns two bits: 1 means on, 2 means not applicable. Button 22 gives shift 4; with
  // creationOptions 0x10 its field is 1, so it shows pressed, and a press flips bit 4 and leaves
  // 0x00.
  const int shift = 2 * (id - kFirstConstraintButton);
  // Without a current tool no constraint applies.
  const uint16_t bits =
      framework::GetCurrentTool() ? uint16_t((options.creationOptions >> shift) & 3) : uint16_t(2);
  switch (code) {
    case EVT_QUERY:
      return (bits & 2) ? 0 : 1;
    case EVT_QUERY_CHECKED:
      return bits == 1 ? 1 : 0;
    case EVT_EXECUTE:
      // A constraint that does not apply to the current tool stays as it is.
      if (bits & 2) return 0;
      options.creationOptions = uint16_t(options.creationOptions ^ (1u << shift));
      // Sent after the new value is stored, because listeners read the options when they are told.
      options.NotifyChange(nullptr);
      return 1;
    default:
      return 0;
  }
}

int16_t CPolygonSidesSpinner::HandleEvent(uint16_t, uint16_t code, CWnd* control,
                                          framework::CEventRouter*) {
  if (code == EVT_QUERY) return 1;
  if (code != quilmar::SPN_COMMITTED || !control || !IsWindow(control->m_hWnd)) return 0;
  const auto typed = int16_t(SendMessage(control->m_hWnd, quilmar::SPM_GETVALUE, 0, 0));
  // A typed 200 is stored as 100 and a typed 2 as 3.
  const auto sides = uint16_t(
      std::clamp<int>(typed, framework::kFewestPolygonSides, framework::kMostPolygonSides));
  framework::SetPolygonSides(sides);
  // A number out of range shows as the one taken.
  if (sides != typed) SendMessage(control->m_hWnd, quilmar::SPM_SETVALUE, WPARAM(sides), 0);
  return 1;
}

int16_t CLineLengthButton::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                       framework::CEventRouter* sender) {
  CMainFrame* frame = GetMainFrame();
  // Queries and presses of a real button keep the base class's handling; only an execution without
  // a control window opens the menu here.
  if (code != EVT_EXECUTE || (control && control->m_hWnd) || !frame || !frame->m_hWnd)
    return CPopupMenuButton::HandleEvent(id, code, control, sender);
  if (!m_hMenu && !LoadMenu(MenuId())) return 0;
  HMENU popup = GetSubMenu(0);
  if (!popup) return 0;
  PreparePopup(popup);
  POINT at{0, 0};
  GetCursorPos(&at);
  ::TrackPopupMenu(popup, 0, at.x, at.y, 0, frame->m_hWnd, nullptr);
  return 1;
}

void CLineLengthButton::PreparePopup(HMENU popup) {
  CMainFrame* frame = GetMainFrame();
  if (!frame || !frame->m_hWnd) return;
  const int count = GetMenuItemCount(popup);
  for (int i = 0; i < count; ++i) {
    const UINT id = GetMenuItemID(popup, i);
    // GetMenuItemID gives 0 for a separator and -1 for an item that opens a submenu; neither has a
    // command to ask about.
    if (id == 0 || id == UINT(-1)) continue;
    const bool enabled = frame->DispatchControlEvent(uint16_t(id), EVT_QUERY, frame->m_hWnd) != 0;
    EnableMenuItem(popup, id, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
    // A greyed item is never asked for its check and loses any it had.
    const bool checked =
        enabled && frame->DispatchControlEvent(uint16_t(id), EVT_QUERY_CHECKED, frame->m_hWnd) != 0;
    CheckMenuItem(popup, id, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
  }
}

CDrawRibbon::~CDrawRibbon() {
  // The context holds a bare pointer to this ribbon, which must not outlive it.
  FollowShapeOptions(false);
}

void CDrawRibbon::FollowShapeOptions(bool follow) {
  // Leaving the area and the destructor both end the following; the flag keeps the listener from
  // being added or removed twice.
  if (follow == m_followingOptions) return;
  m_followingOptions = follow;
  if (follow) {
    framework::ShapeOptionsContext().AddListener(this);
  } else {
    framework::ShapeOptionsContext().RemoveListener(this);
  }
}

int16_t CDrawRibbon::OnInitDialog(HWND focus) {
  HWND sides = GetDlgItem(m_hWnd, kPolygonSidesSpinner);
  // The range is set before the base's OnInitDialog, which brings the controls up to date and so
  // may write the number of sides into the spinner.
  SendMessage(sides, quilmar::SPM_SETMIN, WPARAM(framework::kFewestPolygonSides), 0);
  SendMessage(sides, quilmar::SPM_SETMAX, WPARAM(framework::kMostPolygonSides), 0);
  FollowShapeOptions(true);
  return CRibbonBody::OnInitDialog(focus);
}

void CDrawRibbon::OnRibbonChanged() {
  CRibbonBody::OnRibbonChanged();
  HWND sides = m_hWnd ? GetDlgItem(m_hWnd, kPolygonSidesSpinner) : HWND(0);
  const WPARAM shown = framework::ShapeOptionsContext().polygonSides;
  // The value is written only when it differs, so an update caused by something else leaves the
  // spinner alone.
  if (sides && WPARAM(SendMessage(sides, quilmar::SPM_GETVALUE, 0, 0)) != shown)
    SendMessage(sides, quilmar::SPM_SETVALUE, shown, 0);
}

void CDrawRibbon::LeaveRibbonArea() {
  FollowShapeOptions(false);
  CRibbonBody::LeaveRibbonArea();
}

}  // namespace app
