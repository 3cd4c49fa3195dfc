/*
 * Runs the modeless coordinates dialog, whose four fields show either live values or what the user
 * types. Refresh carries data in: it takes the method from the list and the numbers from the
 * active view's selection or the tracked position, and hands them to the panel. Apply carries data
 * out: it publishes the typed values in the position context and then sends the current tool a
 * command for the method. Context listening starts in OnInitDialog and must end before the panel
 * is detached.
 */
#include "app/coordinatesdialog.h"

#include <iterator>
#include <string>
#include <vector>

#include "app/origincombo.h"
#include "app/runstate.h"
#include "chrome/readoutoptions.h"
#include "dialogs/dialogcommands.h"
#include "dialogs/stringfields.h"
#include "document/selection.h"
#include "document/viewrecord.h"
#include "framework/tool.h"
#include "framework/toolcontexts.h"

namespace app {

namespace {

constexpr uint16_t kPaneButton = 9;
constexpr uint16_t kHelpButton = 8;
// The code a combo box sends when its choice changes (CBN_SELCHANGE).
constexpr uint16_t kSelectionChanged = 1;

// What this file keeps for the run, in the program's state.
struct CoordinatesDialogKept : framework::CStatePart {
  // Not owned: the constructor sets it and the destructor clears it, so it is null while no dialog
  // exists.
  CCoordinatesDialog* dialog = nullptr;
};

CoordinatesDialogKept& Kept() {
  return RunState<CoordinatesDialogKept>(RunPart::kCoordinatesDialog);
}

constexpr int kMethodCount = int(std::size(kCoordinateMethods));

}  // namespace

CCoordinatesDialog* GetCoordinatesDialog() {
  return Kept().dialog;
}

// A unit without a name counts as no unit; out is written even then.
bool CCoordinatesDialog::UnitTarget::GetUnit(int16_t, foundation::UnitDef& out) const {
  out = dialog.m_panel.Units().primaryUnit;
  return !out.name.empty();
}

// The unit is stored before the fields are told, since they must find the new one in the panel;
// Refresh then rewrites them from the live values.
void CCoordinatesDialog::UnitTarget::SetUnit(int16_t, const foundation::UnitDef& unit) {
  dialog.m_panel.Units().primaryUnit = unit;
  for (int i = 0; i < 4; ++i) dialog.m_panel.OnFieldUnitChanged(i);
  dialog.m_unitContext.NotifyChange(nullptr);
  dialog.Refresh();
}

// Entry 0 is the leading entry and entry 4 the end, so the base class is given the address of
// entry 1, the first real one.
CCoordinatesDialog::CCoordinatesDialog()
    : CPaletteDialog(kCoordinatesTemplate, &m_map[1]),
      m_unitDisplay(&m_unitTarget, &m_unitContext, 1, chrome::UNITOPT_ALL_SCOPES) {
  framework::InitEventMapEntry(0, nullptr, 0, &m_map[0]);
  framework::InitEventMapEntry(COORDDLG_UNITS, &m_unitDisplay, 0, &m_map[1]);
  framework::InitEventMapEntry(kPaneButton, &m_pane, 0, &m_map[2]);
  framework::InitEventMapEntry(kHelpButton, dialogs::GetHelpButtonCommand(), 0, &m_map[3]);
  framework::InitEventMapEnd(&m_map[4]);
  // Every other control's event reaches the dialog's dispatch through the default.
  m_map[4].target = &m_member;
  Kept().dialog = this;
}

CCoordinatesDialog::~CCoordinatesDialog() {
  Listen(false);
  // A dialog still open at the program's end leaves no listener behind.
  document::ActiveViewContext().RemoveListener(this);
  // LoadMenu's menu is attached to no window, so Windows does not free it with the dialog.
  if (m_menu) DestroyMenu(m_menu);
  // A dialog built later may have taken the place; its pointer must stay.
  if (Kept().dialog == this) Kept().dialog = nullptr;
}

void CCoordinatesDialog::StopListeningOnDestroy() {
  Listen(false);
  CQmModelessDialog::StopListeningOnDestroy();
}

// Closing, window destruction and the destructor can all switch listening off, so a call that
// changes nothing returns early and the contexts see one removal for each registration.
void CCoordinatesDialog::Listen(bool on) {
  if (on == m_listening) return;
  m_listening = on;
  ListenToContexts(*this, {&foundation::SelectionStateContext(), &framework::PositionContext()},
                   on);
}

// The menu's check mark is the only record of the chosen system. The result is the checked item's
// distance from COORDDLG_CARTESIAN, so the item ids must stay consecutive; without a menu or a
// mark it is 0.
int16_t CCoordinatesDialog::System() const {
  if (!m_menu) return 0;
  for (uint16_t item = COORDDLG_CARTESIAN; item <= COORDDLG_POLAR_DEGREES; ++item)
    if (GetMenuState(m_menu, item, MF_BYCOMMAND) & MF_CHECKED)
      return int16_t(item - COORDDLG_CARTESIAN);
  return 0;
}

void CCoordinatesDialog::ChooseSystem(uint16_t item) {
  if (!m_menu || item < COORDDLG_CARTESIAN || item > COORDDLG_POLAR_DEGREES) return;
  for (uint16_t other = COORDDLG_CARTESIAN; other <= COORDDLG_POLAR_DEGREES; ++other)
    CheckMenuItem(m_menu, other, MF_BYCOMMAND | (other == item ? MF_CHECKED : MF_UNCHECKED));
}

int16_t CCoordinatesDialog::OnInitDialog(HWND focus) {
  framework::InitEventMapEntry(kHelpButton, dialogs::GetHelpButtonCommand(), 0, &m_map[3]);
  const foundation::CInheritedSettings& root = foundation::CInheritedSettings::RootUnitsSettings();
  // An unnamed root unit is not taken over, and the panel keeps the unit it had.
  if (!root.primaryUnit.name.empty()) m_panel.Units().primaryUnit = root.primaryUnit;
  m_panel.Attach(m_hWnd);
  // The nine methods, the current tool's one chosen (the first when it has none of them).
  const HWND list = GetDlgItem(m_hWnd, COORDDLG_METHOD);
  SendMessage(list, CB_RESETCONTENT, 0, 0);
  const int16_t current = chrome::ReadoutOptions().ReadoutMode();
  std::vector<uint16_t> listed;
  for (int i = 0; i < kMethodCount; ++i)
    dialogs::AddCoordinateListEntry(
        uint16_t(dialogs::kCoordinateModeStrings + kCoordinateMethods[i]), list, listed,
        uint16_t(dialogs::kCoordinateModeStrings + current));
  if (SendMessage(list, CB_GETCURSEL, 0, 0) < 0) SendMessage(list, CB_SETCURSEL, 0, 0);
  GiveComboListRoom(list, kMethodCount);
  // The menu outlives the window and is loaded once, but its check mark is set from the readout
  // options at each opening. A system of 2 checks the item two after COORDDLG_CARTESIAN; a value
  // outside 0 to 2, such as 5, checks COORDDLG_CARTESIAN itself.
  if (!m_menu) m_menu = LoadMenu(AfxGetInstanceHandle(), MAKEINTRESOURCE(kCoordinateSystemMenu));
  const int16_t system = chrome::ReadoutOptions().CoordinateSystem();
  ChooseSystem(uint16_t(COORDDLG_CARTESIAN + (system >= 0 && system <= 2 ? system : 0)));
  const int16_t answer = CQmModelessDialog::OnInitDialog(focus);
  m_unitContext.NotifyChange(nullptr);
  Listen(true);
  (void)StartListening(focus);
  Refresh();
  return answer;
}

// Listening ends first, so that no context change can refresh the panel once it is detached.
void CCoordinatesDialog::Close(int16_t result) {
  Listen(false);
  m_panel.Attach(0);
  StopListeningAndClose(result);
}

// With no choice in the list (CB_GETCURSEL gives -1) the previous method stays in force.
void CCoordinatesDialog::Refresh() {
  if (!m_hWnd) return;
  const auto item = int(SendDlgItemMessage(m_hWnd, COORDDLG_METHOD, CB_GETCURSEL, 0, 0));
  if (item >= 0 && item < kMethodCount) m_method = kCoordinateMethods[item];
  // Live values: the bounds of the active view's selection, measured from the ruler origin.
  geometry::PointL first{0, 0}, second{0, 0};
  geometry::BoundsL rect{0, 0, 0, 0};
  framework::CToolView* view = framework::GetActiveToolView();
  const bool live = view && document::CountSelected(view->selection) > 0 &&
                    (m_method == dialogs::COORDMODE_RANGE || m_method == dialogs::COORDMODE_SIZE ||
                     m_method == dialogs::COORDMODE_LENGTH_ANGLE);
  if (live) {
    // With the origin at (100, 50), bounds of 300, 250, 700, 450 become 200, 200, 600, 400, so
    // first is (200, 200) and second (600, 400). Where neither branch applies, all values stay 0.
    const geometry::PointL o = view->PageOrigin();
    const geometry::BoundsL& b = view->selection.selBounds;
    rect = {b.left - o.x, b.top - o.y, b.right - o.x, b.bottom - o.y};
    first = {rect.left, rect.top};
    second = {rect.right, rect.bottom};
  } else if (m_method == dialogs::COORDMODE_POSITION && view) {
    // The position the tools track, already measured from the ruler origin.
    first = second = framework::PositionContext().point;
    rect = {first.x, first.y, first.x, first.y};
  }
  dialogs::ShowCoordinatesAndValues(m_panel, true, System(), m_method, first, second, rect, 0);
}

void CCoordinatesDialog::OnChange(foundation::CStateContext* context) {
  // A tracked position moves only the Current Position fields (Apply's own publication is
  // not told back to the dialog, so the fields keep what was typed).
  if (context == &framework::PositionContext() && m_method != dialogs::COORDMODE_POSITION) return;
  Refresh();
}

// The popup's choice is not returned here: it comes to the dialog window as a command and ends in
// DispatchEvent. Messages run while the menu is up, so the button may be gone afterwards and is
// tested before it is messaged again.
void CCoordinatesDialog::ShowSystemMenu(HWND button) {
  const HMENU popup = m_menu ? GetSubMenu(m_menu, 0) : 0;
  if (!popup || !button) return;
  SendMessage(button, WM_USER + 1, 1, 0);
  RECT r;
  GetWindowRect(button, &r);
  ::TrackPopupMenu(popup, 0, r.left, r.bottom, 0, m_hWnd, nullptr);
  if (IsWindow(button)) SendMessage(button, WM_USER + 1, 0, 0);
}

// The values are published before the tool is called, because the tool reads them from the
// position context. Typed points (200, 200) and (600, 400) give that point and the rectangle 200,
// 200, 600, 400. The command id adds the method's low byte to the base, so method 3 sends base +
// 3. The focus is put back last, in case the tool's work moved it.
void CCoordinatesDialog::Apply() {
  framework::CToolView* view = framework::GetActiveToolView();
  if (!view) return;
  const HWND focus = GetFocus();
  geometry::PointL first{}, second{}, work{};
  dialogs::ReadCoordinates(first, second, work, m_panel);
  // Published as typed, from the ruler origin; the tool takes them onto the page.
  framework::CPositionContext& published = framework::PositionContext();
  published.point = first;
  published.rect = {first.x, first.y, second.x, second.y};
  published.NotifyChange(this);
  if (framework::CToolBase* tool = framework::GetCurrentTool())
    (void)tool->HandleEvent(uint16_t(kCoordinateApplyBase + (m_method & 0xFF)),
                            framework::EVT_EXECUTE, nullptr, nullptr);
  if (focus && IsWindow(focus)) SetFocus(focus);
}

// The base class sees every event first; its answer is returned only for events that nothing below
// claims.
int16_t CCoordinatesDialog::DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                                          framework::CEventTarget* target) {
  const int16_t answer = CQmModelessDialog::DispatchEvent(id, code, control, target);
  // Edit controls send EN_CHANGE for text set by the program too, so changes during the panel's
  // own update are not taken as typing.
  for (int i = 0; i < 4; ++i)
    if (id == dialogs::kCoordinateFieldIds[i] && code == EN_CHANGE && !m_panel.Updating()) {
      m_panel.OnFieldEdited(i);
      return 1;
    }
  if (id == COORDDLG_METHOD) {
    // Other notifications of the list are claimed without a refresh.
    if (code == kSelectionChanged) Refresh();
    return 1;
  }
  if (code != framework::EVT_EXECUTE) return answer;
  switch (id) {
    case COORDDLG_SYSTEM:
      // An event without a control still finds the button by its id, as the menu needs it for its
      // position.
      ShowSystemMenu(control ? control->m_hWnd : GetDlgItem(m_hWnd, COORDDLG_SYSTEM));
      return 1;
    case COORDDLG_CARTESIAN:
    case COORDDLG_POLAR_RADIANS:
    case COORDDLG_POLAR_DEGREES:
      ChooseSystem(id);
      Refresh();
      return 1;
    case IDOK:
      Apply();
      return 1;
    case IDCANCEL:
      Close(0);
      return 1;
    default:
      return answer;
  }
}

}  // namespace app
