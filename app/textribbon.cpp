/*
 * Connects the text ribbon's controls to the text attribute commands and shows the current
 * attributes back in those controls. Events go in through the members the constructor registers by
 * control id or id group. Changes come back through OnChange, which updates the panels, the
 * buttons, the face and the size from the shared attribute contexts. The m_showing flag separates
 * the two directions, so that a size the ribbon writes itself is not run as a command. Window
 * handles and listeners are handed out in OnInitDialog and withdrawn in LeaveRibbonArea or the
 * destructor.
 */
#include "app/textribbon.h"

#include "app/documentwindow.h"
#include "app/drawview.h"
#include "app/origincombo.h"
#include "app/runstate.h"
#include "app/textattrcommand.h"
#include "app/upcalls.h"
#include "dialoglib/spinner.h"
#include "framework/mainwindow.h"
#include "text/fontlist.h"
#include "text/textattrs.h"
#include "text/textundo.h"

namespace app {

using framework::EVT_ATTACH;
using framework::EVT_DETACH;
using framework::EVT_EXECUTE;
using framework::EVT_QUERY;
using framework::EVT_QUERY_CHECKED;

namespace {

// What this file keeps for the run, in the program's state.
struct TextRibbonKept : framework::CStatePart {
  CTextRibbon* textRibbon = nullptr;
  TextRibbonTargets targets;
};

TextRibbonKept& Kept() {
  return RunState<TextRibbonKept>(RunPart::kTextRibbon);
}

// The size source given to the text attribute command: the field's value while a ribbon exists,
// else the size in the character context.
int32_t RibbonSize() {
  CTextRibbon* ribbon = GetTextRibbon();
  return ribbon ? ribbon->SizeField().GetValue() : text::CharAttrContext().size;
}

}  // namespace

CTextRibbon* GetTextRibbon() {
  return Kept().textRibbon;
}

void SetTextRibbon(CTextRibbon* ribbon) {
  Kept().textRibbon = ribbon;
}

// Sends EVT_EXECUTE only while the ribbon's body is hidden, so calling this with the ribbon
// already up changes nothing.
void ShowTextRibbon() {
  if (!framework::GetMainWindow()) return;
  if (CRibbon* selector = ProgramRibbon(RIBBON_TEXT))
    if (!selector->Body()->IsShown())
      (void)selector->HandleEvent(RIBBON_TEXT, EVT_EXECUTE, nullptr, nullptr);
}

void FocusActiveView() {
  if (CMDIChildFrame* window = ActiveDocumentWindow()) {
    if (window->View().m_hWnd) {
      SetFocus(window->View().m_hWnd);
      return;
    }
  }
  if (HWND main = framework::GetMainWindow()) SetFocus(main);
}

// --- The members ---------------------------------------------------------------------------

int16_t CMenuHandleButton::HandleEvent(uint16_t, uint16_t code, CWnd* control,
                                       framework::CEventRouter*) {
  // Without a menu, or with an empty one, the button answers as disabled. GetMenuItemCount gives
  // -1 for a bad handle, which the test also turns into 0.
  if (code == EVT_QUERY) return m_menu && GetMenuItemCount(m_menu) > 0 ? 1 : 0;
  if (code != EVT_EXECUTE || !m_menu || !control || !control->m_hWnd) return 0;
  HWND button = control->m_hWnd;
  RECT r;
  GetWindowRect(button, &r);
  HWND parent = GetParent(button);
  // One pixel up from the bottom edge makes menu and button overlap: a button whose rectangle ends
  // at 124 gets its menu at 123. The call returns when the menu has closed, so the button stays
  // pressed until then.
  TrackPopupMenu(m_menu, TPM_LEFTALIGN, r.left, r.bottom - 1, 0, parent ? parent : button, nullptr);
  SendMessage(button, WM_USER + 1, 0, 0);
  return 1;
}

int16_t CCommandFlyoutButton::HandleEvent(uint16_t, uint16_t code, CWnd* control,
                                          framework::CEventRouter*) {
  if (code == EVT_QUERY) return 1;
  if (code != EVT_EXECUTE || !control || !control->m_hWnd) return 0;
  // The wrapper of the button may go while the flyout runs; its window is kept.
  HWND button = control->m_hWnd;
  const int16_t chosen = m_flyout.Choose(control);
  if (IsWindow(button)) SendMessage(button, WM_USER + 1, 0, 0);
  HWND main = framework::GetMainWindow();
  // 0 or less means no command was chosen. The button has been let up by now, before the command
  // runs and possibly changes the ribbon.
  if (chosen <= 0 || !main) return 0;
  SendMessage(main, WM_COMMAND, WPARAM(chosen), 0);
  return 1;
}

TextRibbonTargets& GetTextRibbonTargets() {
  return Kept().targets;
}

int16_t CPathTextPanel::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                    framework::CEventRouter*) {
  // Only the spinner carries a value; the handler gets 0 with the id of every other control.
  int16_t offset = 0;
  if (id == TEXTRIBBON_FIT_OFFSET && control && control->m_hWnd)
    offset = int16_t(SendMessage(control->m_hWnd, quilmar::SPM_GETVALUE, 0, 0));
  return GetAppUpcalls().textPathPanel(id, code, offset);
}

int16_t CTargetSlot::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                 framework::CEventRouter* sender) {
  // Looked up afresh at each event, so a target given or withdrawn after the ribbon was built
  // takes effect at once.
  framework::CEventTarget* target = Get();
  return target ? target->HandleEvent(id, code, control, sender) : 0;
}

int16_t CTextRibbon::CSizeMember::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                              framework::CEventRouter* sender) {
  if (code == dialogs::kMeasureCommitCode) {
    // A commit caused by the ribbon filling its own field counts as handled but runs no command
    // and leaves the focus alone.
    if (m_ribbon.m_showing) return 1;
    (void)TextAttrCommand().Run(id, m_ribbon.m_size.GetValue());
    FocusActiveView();
    return 1;
  }
  return m_ribbon.m_size.HandleEvent(id, code, control, sender);
}

int16_t CTextRibbon::CFontListMember::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                                  framework::CEventRouter* sender) {
  // The combo handles the event before the focus moves, so its work on the closing list is done
  // when the view gets the keyboard.
  const int16_t result = m_ribbon.m_fontList.HandleEvent(id, code, control, sender);
  if (code == CBN_CLOSEUP) FocusActiveView();
  return result;
}

int16_t CTextRibbon::CPanelMember::HandleEvent(uint16_t, uint16_t code, CWnd*,
                                               framework::CEventRouter*) {
  return code == EVT_QUERY ? 1 : 0;
}

// --- The ribbon ----------------------------------------------------------------------------

CTextRibbon::CTextRibbon()
    : CRibbonBody(RIBBONTPL_TEXT, RIBBON_TEXT, TEXTRIBBON_TEXT),
      m_fontList(true, &TextAttrCommand(), TEXTCMD_FACE) {
  AddMember(TEXTRIBBON_PATH_FIT, &m_choosePosition, false);
  AddMember(TEXTRIBBON_FONT_LIST, &m_fontListMember, false);
  AddMember(TEXTCMD_SIZE_GROUP, &m_sizeMember, true);
  AddMember(TEXTRIBBON_RECALL, &m_recall, false);
  AddMember(TEXTRIBBON_PAGES, &m_pages, false);
  AddMember(TEXTRIBBON_HORIZONTAL, &m_horizontal, false);
  AddMember(TEXTRIBBON_VERTICAL, &m_vertical, false);
  // Panel buttons are registered by the high byte of their id: 12288 >> 8 is 48 and 13315 >> 8 is
  // 52, so groups 48 to 52 go to the panel. The spinner's id, 256, lies outside them and is added
  // by itself.
  for (uint16_t group = TEXTRIBBON_FIT_LEFT >> 8; group <= TEXTRIBBON_FIT_NO_ROTATION >> 8; ++group)
    AddMember(group, &m_pathPanel, true);
  AddMember(TEXTRIBBON_FIT_OFFSET, &m_pathPanel, false);
  AddMember(TEXTRIBBON_FONT_PANEL, &m_panels, false);
  AddMember(TEXTRIBBON_PATH_PANEL, &m_panels, false);
  m_size.SetWholeMinor(1);
  TextAttrCommand().SetSizeSource(&RibbonSize);
  SetTextRibbon(this);
}

// Withdraws every pointer and handle that outside objects got from this ribbon before its members
// go. The registered ribbon is cleared only if it is still this one, so a successor stays
// registered.
CTextRibbon::~CTextRibbon() {
  Follow(false);
  text::FontRecallList().Listen(false);
  if (GetTextRibbon() == this) SetTextRibbon(nullptr);
  TextAttrCommand().SetFontList(0);
  TextAttrCommand().SetSizeSource(nullptr);
  text::FontRecallList().SetButton(0);
  if (HMENU menu = m_recall.Menu()) {
    // The recall list lets go of the menu first, so that it never holds a destroyed handle.
    text::FontRecallList().SetMenu(0);
    DestroyMenu(menu);
  }
}

void CTextRibbon::Follow(bool on) {
  // Makes repeated calls harmless: a second OnInitDialog adds no listener twice, and the
  // destructor can follow LeaveRibbonArea.
  if (m_following == on) return;
  m_following = on;
  foundation::CStateContext* contexts[] = {&text::CharAttrContext(), &text::TextFlagsContext(),
                                           &text::ParagraphAttrContext(), &text::FontListState()};
  for (foundation::CStateContext* context : contexts) {
    if (on)
      context->AddListener(this);
    else
      context->RemoveListener(this);
  }
}

int16_t CTextRibbon::OnInitDialog(HWND focus) {
  // Held until the fields are filled, so that a commit raised by setting them runs no size
  // command.
  m_showing = true;
  // Text sizes read in points.
  if (const foundation::UnitDef* points = foundation::GetBuiltinUnit(foundation::UNIT_POINTS))
    foundation::SetFirstUnit(m_sizeUnits, nullptr, *points);
  // With nothing selected the ribbon shows the default text style as the profile keeps it;
  // over a selection or an edited text the contexts show that text's attributes and stay.
  if (TextDefaultCase() && !text::CurrentTextEditor()) {
    text::DefaultTextStyle style;
    (void)text::LoadDefaultTextStyle(true, style);
  }
  m_size.SetMeasureRange(text::CharAttrContext().size, text::kMinTextSize, kMaxTextSize);
  m_fontList.LoadAndFill();
  if (m_fontList.m_hWnd) GiveComboListRoom(m_fontList.m_hWnd, 10);
  TextAttrCommand().SetFontList(m_fontList.m_hWnd);
  // The menu outlives the dialog window: a later OnInitDialog finds it and keeps it, and the
  // destructor destroys it.
  if (!m_recall.Menu()) {
    m_recall.SetMenu(CreatePopupMenu());
    text::FontRecallList().SetMenu(m_recall.Menu());
  }
  text::FontRecallList().SetButton(
      GetDlgItem(m_hWnd, TEXTRIBBON_RECALL) ? GetDlgItem(m_hWnd, TEXTRIBBON_RECALL) : 0);
  // The recall menu follows the units its sizes are shown in and the faces there are.
  text::FontRecallList().Listen(true);
  Follow(true);
  m_showing = false;
  const int16_t result = CRibbonBody::OnInitDialog(focus);
  // A fresh window knows nothing of the panel chosen earlier, so the remembered choice is applied
  // again.
  ShowPathPanel(m_pathPanelShown);
  return result;
}

// The window handles are taken back before the base class runs; the recall menu and the registered
// ribbon stay for the next showing.
void CTextRibbon::LeaveRibbonArea() {
  Follow(false);
  TextAttrCommand().SetFontList(0);
  text::FontRecallList().SetButton(0);
  CRibbonBody::LeaveRibbonArea();
}

void CTextRibbon::ShowPathPanel(bool show) {
  // Stored before the window test, so a choice made without a window takes effect in the next
  // OnInitDialog.
  m_pathPanelShown = show;
  if (!m_hWnd) return;
  if (HWND path = GetDlgItem(m_hWnd, TEXTRIBBON_PATH_PANEL))
    ShowWindow(path, show ? SW_SHOW : SW_HIDE);
  if (HWND font = GetDlgItem(m_hWnd, TEXTRIBBON_FONT_PANEL))
    ShowWindow(font, show ? SW_HIDE : SW_SHOW);
}

void CTextRibbon::UpdateButtons(HWND panel) {
  if (!panel) return;
  for (HWND child = GetWindow(panel, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    const uint16_t id = uint16_t(GetWindowWord(child, GWW_ID));
    // Skips children without a usable id, and the size field and typeface combo, which are
    // therefore never greyed here.
    if (!id || id == 0xFFFF || id >> 8 == TEXTCMD_SIZE_GROUP || id == TEXTRIBBON_FONT_LIST)
      continue;
    const bool enabled = DispatchControlEvent(id, EVT_QUERY, m_hWnd) != 0;
    EnableWindow(child, enabled);
    if (enabled)
      SendMessage(child, WM_USER + 1, WPARAM(DispatchControlEvent(id, EVT_QUERY_CHECKED, m_hWnd)),
                  0);
  }
}

void CTextRibbon::ShowAttributes() {
  const text::CCharAttrContext& chars = text::CharAttrContext();
  m_showing = true;
  if (m_fontList.m_hWnd) {
    // Mixed faces give -1, which clears the combo's selection. CB_GETCURSEL also answers -1 with
    // nothing selected, so the comparison then finds no difference and sends nothing.
    const int16_t face = (chars.mixed & text::CHARMIXED_FACE) ? -1 : chars.face;
    if (int16_t(SendMessage(m_fontList.m_hWnd, CB_GETCURSEL, 0, 0)) != face)
      SendMessage(m_fontList.m_hWnd, CB_SETCURSEL, WPARAM(face), 0);
  }
  if (m_size.EditWindow()) {
    if (chars.mixed & text::CHARMIXED_SIZE)
      m_size.Edit().SetFieldBlankState(1);
    else
      m_size.ShowValue(chars.size);
  }
  m_showing = false;
}

void CTextRibbon::OnChange(foundation::CStateContext* context) {
  if (!m_hWnd) return;
  if (context == &text::FontListState()) {
    // The list is refilled before ShowAttributes below, which selects the face by its index in the
    // new list.
    m_fontList.LoadAndFill();
  }
  CRibbonBody::OnChange(context);
  if (const bool pathFit = GetAppUpcalls().textPathFitCurrent(); pathFit != m_pathPanelShown)
    ShowPathPanel(pathFit);
  UpdateButtons(GetDlgItem(m_hWnd, TEXTRIBBON_FONT_PANEL));
  UpdateButtons(GetDlgItem(m_hWnd, TEXTRIBBON_PATH_PANEL));
  ShowAttributes();
}

}  // namespace app
