/*
 * Runs the modeless Transform dialog, which turns page fields into steps, previews the result on
 * the drawing and applies it. An event enters DispatchEvent and is handled by DispatchControl,
 * which hands step changes to m_editor and applying to ApplyTransformWithCopies; the preview is
 * then drawn anew. Preview frames are drawn in XOR, so m_preview has to mirror what is on screen,
 * and the frames are erased before they or the drawing change. m_filling marks fields being set by
 * code, so that their change notices do not count as typing. The chain, copies count and panel
 * state outlive the dialog in one kept record.
 */
#include "app/transformdialog.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "app/arrangecommands.h"
#include "app/drawview.h"
#include "app/mainmenu.h"
#include "app/runstate.h"
#include "app/transformapply.h"
#include "dialogs/captionbutton.h"
#include "dialogs/controltext.h"
#include "dialogs/dialogcommands.h"
#include "document/selection.h"
#include "document/viewrecord.h"
#include "foundation/format.h"
#include "framework/tool.h"
#include "graphics/marklist.h"
#include "quilmar.h"

namespace app {

using dialogs::TransformStep;

namespace {

constexpr uint16_t kPaneButton = 9;
constexpr uint16_t kHelpButton = 8;
constexpr int16_t kPivot = dialogs::kPivotOrigin;

// What this file keeps for the run, in the program's state.
struct TransformDialogKept : framework::CStatePart {
  // Set by the constructor and cleared by the destructor; it does not own the dialog, which may
  // exist without a window.
  CTransformDialog* dialog = nullptr;
  // Whether the list of steps is shown, for the whole run.
  bool listShown = true;
  // Null means there is no preview mode, and the frames are then drawn through the view's overlay.
  framework::CToolBase* previewTool = nullptr;
  // The chain of the steps, built on its first use.
  std::optional<dialogs::CTransformChain> chain;
  dialogs::GroupCopiesState groupCopies;
  // The Copies value, kept from one opening of the dialog to the next.
  int32_t copies = 0;
};

TransformDialogKept& Kept() {
  return RunState<TransformDialogKept>(RunPart::kTransformDialog);
}
// The controls that ShowListPanel shows and hides together.
constexpr uint16_t kListControls[] = {XFDLG_LIST, XFDLG_ADD, XFDLG_DELETE, XFDLG_EMPTY};
// The dial's value (whole degrees) and its notifications: a value set, a drag under way.
constexpr UINT kDialGetValue = WM_USER + 600;
constexpr UINT kDialSetValue = WM_USER + 601;
constexpr uint16_t kDialChanged = 1;
constexpr uint16_t kDialChanging = 2;
// The angle fields with a dial beside them.
struct DialField {
  int16_t kind;
  uint16_t dial;
  uint16_t field;
};
// Skew has two rows, so a dial or field is looked up by its control id, not by the kind.
constexpr DialField kDialFields[] = {
    {dialogs::TRANSFORM_FLIP, XFDLG_FLIP_DIAL, XFDLG_FLIP_ANGLE},
    {dialogs::TRANSFORM_ROTATE, XFDLG_ROTATE_DIAL, XFDLG_ROTATE_ANGLE},
    {dialogs::TRANSFORM_SKEW, XFDLG_SKEW_H_DIAL, XFDLG_SKEW_H},
    {dialogs::TRANSFORM_SKEW, XFDLG_SKEW_V_DIAL, XFDLG_SKEW_V},
};
const DialField& DialOf(uint16_t dial) {
  for (const DialField& f : kDialFields)
    if (f.dial == dial) return f;
  // An id outside the table gets the first row, so the reference is valid for any argument.
  return kDialFields[0];
}
// Radians back to tenths of a degree.
constexpr double kRadiansToTenths = 572.9577951;

// The locale's list separator ([intl] sList); a comma when none is set, so that a step's
// text never ends after its first value.
char ListSeparator() {
  char text[8] = "";
  GetProfileString("intl", "sList", ",", text, sizeof text);
  return text[0] ? text[0] : ',';
}

// Degrees typed in a field as tenths; anything that is no number is 0.
int32_t ReadTenths(HWND page, uint16_t id) {
  const std::string text = dialogs::GetControlText(page, id);
  char* end = nullptr;
  // Reads the leading number and ignores the rest: "45abc" gives 450, and "12.34" is rounded to
  // 123.
  const double degrees = std::strtod(text.c_str(), &end);
  // No digits leaves end at the start of the text. The finite test is needed because strtod also
  // accepts "inf" and "nan".
  if (end == text.c_str() || !std::isfinite(degrees)) return 0;
  // The limit is ten full turns either way; callers narrow it to the range of their own field.
  return int32_t(std::clamp(std::lround(degrees * 10), -36000L, 36000L));
}

// Whole degrees are shown without a decimal: 900 as "90", 455 as "45.5". Setting the text raises
// EN_CHANGE, so a caller that is not reacting to typing guards itself with a flag.
void ShowTenths(HWND page, uint16_t id, int32_t tenths) {
  char text[32];
  if (tenths % 10 == 0)
    std::snprintf(text, sizeof text, "%d", int(tenths / 10));
  else
    std::snprintf(text, sizeof text, "%.1f", tenths / 10.0);
  SetDlgItemText(page, id, text);
}

int32_t ReadPercent(HWND page, uint16_t id) {
  const std::string text = dialogs::GetControlText(page, id);
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  // An empty or unreadable field counts as 100, which leaves the size alone. A typed 0 or a
  // negative number becomes 1, so no scale collapses the selection to nothing.
  if (end == text.c_str()) return 100;
  return int32_t(std::clamp(value, 1L, 10000L));
}

void Check(HWND page, uint16_t id, bool on) {
  SendDlgItemMessage(page, id, BM_SETCHECK, on ? 1 : 0, 0);
}

// Only the value 1 counts as checked; an indeterminate box reads as not checked.
bool Checked(HWND page, uint16_t id) {
  return dialogs::GetControlValue(page, id) == 1;
}

geometry::PointL RulerOriginOfActiveView() {
  const framework::CToolView* view = framework::GetActiveToolView();
  return view ? view->PageOrigin() : geometry::PointL{0, 0};
}

}  // namespace

dialogs::CTransformChain& TransformChain() {
  std::optional<dialogs::CTransformChain>& chain = Kept().chain;
  if (!chain) {
    chain.emplace(dialogs::TransformStepList());
    // The ruler origin is looked up each time a step's matrix is built, so the one chain follows
    // whichever view is active at that moment.
    chain->SetStepTransform([](const TransformStep& step, const dialogs::OriginPoints& points,
                               geometry::TransformRecord& out) {
      dialogs::BuildStepMatrix(out, points, step, RulerOriginOfActiveView());
    });
  }
  return *chain;
}

CTransformDialog* GetTransformDialog() {
  return Kept().dialog;
}

// The steps stay only while the dialog has a window, because its editor is then working on this
// same list.
void DropUnusedTransformSteps() {
  if (!Kept().dialog || !Kept().dialog->m_hWnd) dialogs::TransformStepList().clear();
}

void SetTransformPreviewTool(framework::CToolBase* tool) {
  Kept().previewTool = tool;
}

framework::CToolBase* TransformPreviewTool() {
  return Kept().previewTool;
}

namespace {

// The selection's frame the steps start from, about its pivot (one symbol's own pivot).
HandleFrame StartFrame(document::CSelection& selection) {
  // The rotation centre the rotate tool shows, else the selection's own pivot.
  geometry::PointL pivot = UpdateRibbonPivot(selection, false, 0).point;
  (void)RotationPivot(pivot);
  // Of the ribbon record only the point is used: rotateMode false sets its valid to 0 but the
  // point is still computed. RotationPivot may then have replaced it.
  return HandleFrameOfBounds(selection.selBounds, pivot);
}

// A paint has wiped the frames, so they are drawn once more and the shown flag stays as it is.
// Drawing them when the flag is off would leave an outline that no later erase takes away.
void PreviewOverlay(CDrawView& view, graphics::CRenderContext& ctx) {
  const CTransformDialog* dialog = GetTransformDialog();
  if (dialog && dialog->PreviewShown() && dialog->PreviewView() == &view) dialog->DrawPreview(ctx);
}

}  // namespace

// The id is ignored because the page has one unit for all its distances. A unit without a name
// counts as none.
bool CTransformDialog::MoveUnitTarget::GetUnit(int16_t, foundation::UnitDef& out) const {
  out = units.primaryUnit;
  return !out.name.empty();
}

void CTransformDialog::MoveUnitTarget::SetUnit(int16_t, const foundation::UnitDef& unit) {
  // Both distances of the Move page read in the unit chosen.
  foundation::SetFirstUnit(units, nullptr, unit);
  foundation::SetSecondUnit(units, nullptr, unit);
}

// The base receives the address of the second map entry before the body fills the map, so the
// entries must stay in this order with the end mark last. The editor is built on the shared chain,
// which keeps the steps of an earlier opening.
CTransformDialog::CTransformDialog()
    : CPaletteDialog(kTransformTemplate, &m_map[1]), m_editor(TransformChain(), *this) {
  framework::InitEventMapEntry(0, nullptr, 0, &m_map[0]);
  framework::InitEventMapEntry(XFDLG_MOVE_H_GROUP, &m_horizontal, 1, &m_map[1]);
  framework::InitEventMapEntry(XFDLG_MOVE_V_GROUP, &m_vertical, 1, &m_map[2]);
  framework::InitEventMapEntry(kPaneButton, &m_pane, 0, &m_map[3]);
  framework::InitEventMapEntry(kHelpButton, dialogs::GetHelpButtonCommand(), 0, &m_map[4]);
  framework::InitEventMapEntry(XFDLG_MOVE_DISTANCE_GROUP, &m_distance, 1, &m_map[5]);
  framework::InitEventMapEntry(XFDLG_ORIGIN, &m_originBox, 0, &m_map[6]);
  framework::InitEventMapEntry(XFDLG_MOVE_UNITS, &m_moveUnits, 0, &m_map[7]);
  framework::InitEventMapEnd(&m_map[8]);
  // Every other control's event reaches the dialog's dispatch through the default.
  m_map[8].target = &m_member;
  Kept().dialog = this;
}

CTransformDialog::~CTransformDialog() {
  // A dialog still open at the program's end leaves no listener or overlay behind.
  document::ActiveViewContext().RemoveListener(this);
  // Close removes this listener itself and clears the flag, so it is taken off only when the
  // dialog goes without having been closed.
  if (m_followingSelection) foundation::SelectionStateContext().RemoveListener(this);
  // If another dialog has taken the slot, its registration and overlay are left alone.
  if (Kept().dialog == this) {
    SetViewPreviewOverlay(nullptr);
    Kept().dialog = nullptr;
  }
}

int16_t CTransformDialog::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                      framework::CEventRouter* sender) {
  // Nothing to transform without a drawing view.
  if (!document::GetActiveView()) return 0;
  // Remembers which command opens the dialog; OnInitDialog picks the first page from it. Commands
  // that arrive while the window exists do not change it.
  if (code == framework::EVT_EXECUTE && !m_hWnd) m_command = id;
  return CPaletteDialog::HandleEvent(id, code, control, sender);
}

// Gives 0 without a window or for a kind out of range; callers test for that before touching the
// page's controls.
HWND CTransformDialog::Page(int16_t kind) const {
  if (!m_hWnd || kind < 0 || kind >= dialogs::kTransformKinds) return 0;
  return GetDlgItem(m_hWnd, uint16_t(XFDLG_FIRST_PAGE + kind));
}

// Walks all the kinds so that exactly one page is visible and the page buttons agree with it,
// whatever was shown before.
void CTransformDialog::ShowPage(int16_t kind) {
  for (int16_t k = 0; k < dialogs::kTransformKinds; ++k) {
    if (HWND page = Page(k)) ShowWindow(page, k == kind ? SW_SHOW : SW_HIDE);
    SendDlgItemMessage(m_hWnd, uint16_t(XFDLG_FIRST_PAGE_BUTTON + k), WM_USER + 1,
                       k == kind ? 1 : 0, 0);
  }
}

int16_t CTransformDialog::OnInitDialog(HWND focus) {
  framework::InitEventMapEntry(kHelpButton, dialogs::GetHelpButtonCommand(), 0, &m_map[4]);
  m_units.OnParentChanged();
  // The ten origins, the pivot chosen.
  FillOriginCombo(GetDlgItem(m_hWnd, XFDLG_ORIGIN), kPivot);
  // Filling the fields raises change notices; without this flag they would reach the editor as a
  // changed page.
  m_filling = true;
  const int16_t answer = CQmModelessDialog::OnInitDialog(focus);
  // Repeat Last without kept steps opens the Move page.
  const bool repeat = m_command == CMD_TRANSFORM_REPEAT && !dialogs::TransformStepList().empty();
  // Relies on the commands running in the order of the kinds: CMD_TRANSFORM_MOVE + 2 opens page 2,
  // Flip. Any other command opens Move.
  const int16_t kind = m_command >= CMD_TRANSFORM_MOVE && m_command <= CMD_TRANSFORM_SKEW
                           ? int16_t(m_command - CMD_TRANSFORM_MOVE)
                           : int16_t(dialogs::TRANSFORM_MOVE);
  m_editor.Open(kind);
  ShowMoveMode();
  // When steps are being repeated the page is not selected here, so the editor stays on what Open
  // chose from the kept steps.
  if (!repeat) m_editor.SelectPage(kind);
  m_filling = false;
  RefreshList();
  // The copies of the last use; Group Copies as it was left when there are copies to group.
  EnableWindow(GetDlgItem(m_hWnd, XFDLG_GROUP), FALSE);
  m_filling = true;
  SetDlgItemInt(m_hWnd, XFDLG_COPIES, UINT(Kept().copies), FALSE);
  m_filling = false;
  UpdateGroupCopies();
  dialogs::ReleaseCaptionButtons(*this);
  dialogs::AddCaptionButton(0, XFDLG_LIST_TOGGLE, *this);
  // Without a preview mode the frames are drawn over the view's paints.
  SetViewPreviewOverlay(Kept().previewTool ? nullptr : &PreviewOverlay);
  EnterPreviewMode();
  if (!Kept().listShown) ShowListPanel(false);
  // The selection's changes as well as the active view's.
  if (!m_followingSelection) {
    m_followingSelection = true;
    foundation::SelectionStateContext().AddListener(this);
  }
  (void)StartListening(focus);
  // The focus on the button of the page shown, so that it stands out.
  if (HWND button =
          GetDlgItem(m_hWnd, uint16_t(XFDLG_FIRST_PAGE_BUTTON + m_editor.CurrentPage()))) {
    SetFocus(button);
    // Zero tells Windows that the focus has been set here and must not be moved to the default
    // control.
    return 0;
  }
  return answer;
}

void CTransformDialog::Close(int16_t result) {
  if (m_followingSelection) {
    m_followingSelection = false;
    foundation::SelectionStateContext().RemoveListener(this);
  }
  // Copies answers 0 once the window is gone, so the value is saved before the closing below.
  Kept().copies = Copies();
  if (IsWindowEnabled(GetDlgItem(m_hWnd, XFDLG_GROUP)))
    Kept().groupCopies.remembered = Checked(m_hWnd, XFDLG_GROUP);
  // Erased while m_preview still holds the frames and their view, and before the tool changes.
  ErasePreview();
  SetViewPreviewOverlay(nullptr);
  m_active = false;
  // Restoring the view's tool can cause activations and events; while this is set,
  // EnterPreviewMode and OnActivate do not bring the preview back.
  m_closing = true;
  LeavePreviewMode();
  m_closing = false;
  dialogs::ReleaseCaptionButtons(*this);
  StopListeningAndClose(result);
}

// Each kind starts as something harmless: a move by nothing relative to the selection, a scale of
// 100 percent, no turn or skew. Flip is the exception, with 900 for the horizontal flip. A new
// move keeps the mode the page is in.
TransformStep CTransformDialog::DefaultStep(int16_t kind) {
  TransformStep step;
  step.kind = kind;
  step.origin = kPivot;
  switch (kind) {
    case dialogs::TRANSFORM_MOVE:
      step.flag = 1;
      step.cartesian = m_moveCartesian ? 1 : 0;
      break;
    case dialogs::TRANSFORM_SCALE:
      step.value1 = step.value2 = 100;
      step.flag = 1;
      break;
    case dialogs::TRANSFORM_FLIP:
      step.value1 = 900;
      break;
    default:
      break;
  }
  return step;
}

TransformStep CTransformDialog::ReadStep(int16_t kind) {
  TransformStep step;
  const HWND page = Page(kind);
  // Without a window or for an unknown kind the answer is a step with its default members.
  if (!page) return step;
  step.kind = kind;
  const auto origin = int16_t(SendDlgItemMessage(m_hWnd, XFDLG_ORIGIN, CB_GETCURSEL, 0, 0));
  // CB_GETCURSEL answers -1 when nothing is chosen, and the pivot is taken then.
  step.origin = origin >= 0 && origin < dialogs::kOriginCount ? origin : kPivot;
  switch (kind) {
    case dialogs::TRANSFORM_MOVE:
      if (m_moveCartesian) {
        step.value1 = m_horizontal.GetValue();
        step.value2 = m_vertical.GetValue();
      } else {
        // In polar mode value1 is the distance and value2 the angle in tenths; cartesian tells
        // later readers which meaning applies.
        step.value1 = m_distance.GetValue();
        step.value2 = ReadTenths(page, XFDLG_MOVE_ANGLE);
      }
      step.flag = Checked(page, XFDLG_MOVE_RULER) ? 0 : 1;
      step.cartesian = m_moveCartesian ? 1 : 0;
      break;
    case dialogs::TRANSFORM_SCALE:
      step.value1 = ReadPercent(page, XFDLG_SCALE_H);
      step.value2 = ReadPercent(page, XFDLG_SCALE_V);
      step.flag = Checked(page, XFDLG_SCALE_PROPORTIONAL) ? 1 : 0;
      break;
    case dialogs::TRANSFORM_FLIP:
      // Lines at 0 and 180 degrees are the same mirror, so the range ends at 179. A typed 200
      // becomes 1790 and a negative angle 0.
      step.value1 = std::clamp(ReadTenths(page, XFDLG_FLIP_ANGLE), 0, 1790);
      break;
    case dialogs::TRANSFORM_ROTATE:
      // The remainder keeps the sign of a negative angle, hence the added turn: -45 degrees is
      // -450, then 3150.
      step.value1 = ((ReadTenths(page, XFDLG_ROTATE_ANGLE) % 3600) + 3600) % 3600;
      break;
    case dialogs::TRANSFORM_SKEW:
      // Held to 89 degrees because the shear grows without bound toward 90.
      step.value1 = std::clamp(ReadTenths(page, XFDLG_SKEW_H), -890, 890);
      step.value2 = std::clamp(ReadTenths(page, XFDLG_SKEW_V), -890, 890);
      break;
    default:
      break;
  }
  return step;
}

void CTransformDialog::ShowStep(int16_t kind, const TransformStep* given) {
  const HWND page = Page(kind);
  if (!page) return;
  // Saved and put back instead of cleared, since OnInitDialog may already be filling when the
  // editor calls this.
  const bool filling = m_filling;
  m_filling = true;
  ShowPage(kind);
  const TransformStep step = given ? *given : DefaultStep(kind);
  const HWND origin = GetDlgItem(m_hWnd, XFDLG_ORIGIN);
  SendMessage(
      origin, CB_SETCURSEL,
      WPARAM(step.origin >= 0 && step.origin < dialogs::kOriginCount ? step.origin : kPivot), 0);
  // Every kind but a relative move uses the origin, so it is enabled here and the move case below
  // may turn it off again.
  EnableWindow(origin, TRUE);
  switch (kind) {
    case dialogs::TRANSFORM_MOVE:
      // The mode comes from the step and must be set before the fields are shown, because it
      // decides which pair of them is visible.
      m_moveCartesian = step.cartesian != 0;
      ShowMoveMode();
      if (m_moveCartesian) {
        m_horizontal.SetMeasureValue(step.value1);
        m_vertical.SetMeasureValue(step.value2);
      } else {
        m_distance.SetMeasureValue(step.value1);
        ShowTenths(page, XFDLG_MOVE_ANGLE, step.value2);
      }
      Check(page, XFDLG_MOVE_RELATIVE, step.flag != 0);
      Check(page, XFDLG_MOVE_RULER, step.flag == 0);
      // The origin matters only to a move along the rulers.
      EnableWindow(origin, step.flag == 0);
      break;
    case dialogs::TRANSFORM_SCALE:
      SetDlgItemInt(page, XFDLG_SCALE_H, UINT(step.value1), FALSE);
      SetDlgItemInt(page, XFDLG_SCALE_V, UINT(step.value2), FALSE);
      Check(page, XFDLG_SCALE_PROPORTIONAL, step.flag != 0);
      break;
    case dialogs::TRANSFORM_FLIP:
      ShowTenths(page, XFDLG_FLIP_ANGLE, step.value1);
      // The boxes mirror the angle: 900 checks horizontal, 0 vertical, and 450 neither.
      Check(page, XFDLG_FLIP_HORIZONTAL, step.value1 == 900);
      Check(page, XFDLG_FLIP_VERTICAL, step.value1 == 0);
      break;
    case dialogs::TRANSFORM_ROTATE:
      ShowTenths(page, XFDLG_ROTATE_ANGLE, step.value1);
      break;
    case dialogs::TRANSFORM_SKEW:
      ShowTenths(page, XFDLG_SKEW_H, step.value1);
      ShowTenths(page, XFDLG_SKEW_V, step.value2);
      break;
    default:
      break;
  }
  m_filling = filling;
}

std::string CTransformDialog::ShortName(int16_t kind) {
  static const char* const kNames[] = {"Move", "Scale", "Flip", "Rotate", "Skew"};
  // The names stand in the order of the kinds; a kind outside the table gives an empty text.
  return kind >= 0 && kind < dialogs::kTransformKinds ? kNames[kind] : "";
}

std::string CTransformDialog::StepText(const TransformStep& step) {
  // A move shows its two values in the units chosen on its page; the other kinds get the angle
  // unit in both places.
  const foundation::UnitDef units[2] = {
      step.kind == dialogs::TRANSFORM_MOVE ? m_units.primaryUnit : m_units.angleUnit,
      step.kind == dialogs::TRANSFORM_MOVE ? m_units.secondUnit : m_units.angleUnit};
  return dialogs::FormatStepText(step, units, ListSeparator());
}

// Rebuilds the list box from the editor, which holds the real lines and selection. It has to
// follow every change to the editor's list, or the box and its buttons show an old state.
void CTransformDialog::RefreshList() {
  if (!m_hWnd) return;
  const HWND list = GetDlgItem(m_hWnd, XFDLG_LIST);
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  for (const std::string& line : m_editor.Lines())
    SendMessage(list, LB_ADDSTRING, 0, LPARAM(line.c_str()));
  // Resetting the box also dropped its selection, so it is set again after the lines are in.
  SendMessage(list, LB_SETCURSEL, WPARAM(m_editor.SelectedLine()), 0);
  SetDlgItemText(m_hWnd, XFDLG_ADD, m_editor.AddButtonText().c_str());
  EnableWindow(GetDlgItem(m_hWnd, XFDLG_DELETE), m_editor.CanDelete());
  EnableWindow(GetDlgItem(m_hWnd, XFDLG_EMPTY), m_editor.CanDelete());
}

bool CTransformDialog::ListPanelShown() {
  return Kept().listShown;
}

void CTransformDialog::ShowListPanel(bool shown) {
  if (!m_hWnd) return;
  for (uint16_t id : kListControls) ShowWindow(GetDlgItem(m_hWnd, id), shown ? SW_SHOW : SW_HIDE);
  // The dialog keeps its place and takes the size of what it shows.
  RECT now;
  GetWindowRect(m_hWnd, &now);
  POINT at{now.left, now.top};
  // GetWindowRect answers in screen coordinates; the corner is converted to the owner's while
  // width and height stay as measured.
  if (const HWND owner = GetParent(m_hWnd)) ScreenToClient(owner, &at);
  RECT area;
  SetRect(&area, at.x, at.y, at.x + (now.right - now.left), at.y + (now.bottom - now.top));
  QMRESIZEDIALOG(m_hWnd, &area);
}

void CTransformDialog::ToggleListPanel() {
  // The flag is changed first and is kept for the run, so the next opening shows the panel as it
  // was left.
  Kept().listShown = !Kept().listShown;
  ShowListPanel(Kept().listShown);
}

void CTransformDialog::TurnDial(int16_t kind, uint16_t dial, uint16_t field) {
  const HWND page = Page(kind);
  // The dial and the field follow each other. The flag stops the loop in which a turned dial
  // writes the field, whose change would set the dial again.
  if (!page || m_turningDial) return;
  m_turningDial = true;
  // The dial takes whole degrees within one turn: a typed -30 gives 3300 and sets 330, and 45.7
  // sets 45.
  const int32_t tenths = ((ReadTenths(page, field) % 3600) + 3600) % 3600;
  SendDlgItemMessage(page, dial, kDialSetValue, WPARAM(tenths / 10), 0);
  m_turningDial = false;
}

void CTransformDialog::ShowMoveMode() {
  const HWND page = Page(dialogs::TRANSFORM_MOVE);
  if (!page) return;
  // Each mode's labels and spin parts are hidden with its fields, so a control added to one mode
  // belongs in its table here.
  static constexpr uint16_t kCartesian[] = {120, XFDLG_MOVE_H, XFDLG_MOVE_H + 1,
                                            121, XFDLG_MOVE_V, XFDLG_MOVE_V + 1};
  static constexpr uint16_t kPolar[] = {136, XFDLG_MOVE_DISTANCE, XFDLG_MOVE_DISTANCE + 1,
                                        137, XFDLG_MOVE_ANGLE,    138};
  for (uint16_t id : kCartesian)
    ShowWindow(GetDlgItem(page, id), m_moveCartesian ? SW_SHOW : SW_HIDE);
  for (uint16_t id : kPolar) ShowWindow(GetDlgItem(page, id), m_moveCartesian ? SW_HIDE : SW_SHOW);
  // The button names the mode it leads to, not the one shown, and the units control gets the same
  // text for its entry.
  const char* other = m_moveCartesian ? "Pola&r" : "Cartesia&n";
  SetDlgItemText(page, XFDLG_MOVE_SWITCH, other);
  m_moveUnits.SetExtraCommand(XFDLG_MOVE_SWITCH, other);
}

void CTransformDialog::SwitchMoveMode() {
  const HWND page = Page(dialogs::TRANSFORM_MOVE);
  if (!page) return;
  const auto toInt = [](double v) {
    // Converting a double outside the int32 range is undefined in C++, so the value is limited
    // first and anything not finite becomes 0.
    if (!std::isfinite(v)) return int32_t(0);
    return int32_t(std::clamp(std::trunc(v), double(INT32_MIN), double(INT32_MAX)));
  };
  const bool filling = m_filling;
  m_filling = true;
  if (m_moveCartesian) {
    const double h = m_horizontal.GetValue(), v = m_vertical.GetValue();
    // A move of 300 across and 400 along the other axis becomes a distance of 500 at 531 tenths,
    // shown as 53.1. Fractions are cut off, so switching there and back can change a value
    // slightly.
    m_distance.SetMeasureValue(toInt(std::sqrt(h * h + v * v)));
    ShowTenths(page, XFDLG_MOVE_ANGLE, toInt(std::atan2(v, h) * kRadiansToTenths));
  } else {
    const double d = m_distance.GetValue();
    const double a = dialogs::StepAngleRadians(ReadTenths(page, XFDLG_MOVE_ANGLE));
    m_horizontal.SetMeasureValue(toInt(d * std::cos(a)));
    m_vertical.SetMeasureValue(toInt(d * std::sin(a)));
  }
  // Flipped only after the old mode's fields have been read, then ShowMoveMode swaps the visible
  // pair.
  m_moveCartesian = !m_moveCartesian;
  ShowMoveMode();
  m_filling = filling;
}

int32_t CTransformDialog::Copies() const {
  if (!m_hWnd) return 0;
  const std::string text = dialogs::GetControlText(m_hWnd, XFDLG_COPIES);
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  // An empty or unreadable field means 0, which transforms the selection itself and makes no
  // copies.
  if (end == text.c_str()) return 0;
  return int32_t(std::clamp(value, 0L, long(kMostCopies)));
}

void CTransformDialog::UpdateGroupCopies() {
  dialogs::GroupCopiesState& state = Kept().groupCopies;
  // The window holds the current state of the box, so it is read back first; ApplyCopiesCount then
  // adjusts it to the number of copies and the result is written to the box.
  state.enabled = IsWindowEnabled(GetDlgItem(m_hWnd, XFDLG_GROUP)) != 0;
  state.checked = Checked(m_hWnd, XFDLG_GROUP);
  dialogs::ApplyCopiesCount(Copies(), state);
  EnableWindow(GetDlgItem(m_hWnd, XFDLG_GROUP), state.enabled);
  Check(m_hWnd, XFDLG_GROUP, state.checked);
}

void CTransformDialog::DrawPreview(graphics::CRenderContext& ctx) const {
  for (const auto& [frame, emphasised] : m_preview.frames)
    DrawHandleFrameOutline(ctx, frame, emphasised);
  // The mark uses the same XOR mode as the frames, so a second call with unchanged m_preview
  // removes both.
  if (m_preview.pivot) {
    const int16_t rop = ctx.RasterOp();
    ctx.SetRasterOp(R2_NOTXORPEN);
    graphics::DrawMark(ctx, graphics::MARKGLYPH_CENTRE, m_preview.pivotPoint);
    ctx.SetRasterOp(rop);
  }
}

void CTransformDialog::TogglePreview() {
  // With nothing to draw, or no view and context to draw in, the shown flag must not change
  // either.
  if ((m_preview.frames.empty() && !m_preview.pivot) || !m_preview.view || !m_preview.view->context)
    return;
  DrawPreview(*m_preview.view->context);
  // The flag flips with each drawing, which keeps it equal to what is on the screen.
  m_preview.shown = !m_preview.shown;
}

void CTransformDialog::ErasePreview() {
  // Another view made active meanwhile leaves the frames out of its next paint.
  if (m_preview.shown && m_preview.view == document::GetActiveView()) TogglePreview();
  // Cleared even when nothing was erased, so the overlay finds no frames at that view's next
  // paint.
  m_preview = {};
}

void CTransformDialog::EnterPreviewMode() {
  framework::CToolView* view = framework::GetActiveToolView();
  // A view already in the mode is left alone, so this can be called after every event without
  // choosing the tool again.
  if (!m_hWnd || m_closing || !Kept().previewTool || !view ||
      view->SelectedTool() == Kept().previewTool)
    return;
  // The mode belongs to one view: one left behind goes back to its default tool first.
  LeavePreviewMode();
  view->SetTool(Kept().previewTool, 0);
}

// The remembered view is checked with IsLiveToolView before anything is called on it, and its tool
// is restored only if it is still the preview tool, so a tool the user picked meanwhile stays.
void CTransformDialog::LeavePreviewMode() {
  if (!Kept().previewTool) return;
  // The tool keeps the last view it ran in, which may have gone since.
  if (framework::CToolView* view = Kept().previewTool->View();
      framework::IsLiveToolView(view) && view->SelectedTool() == Kept().previewTool)
    view->RestoreDefaultTool();
}

void CTransformDialog::UpdatePreview() {
  // The old frames have to be drawn over with their old numbers, so they go before any new ones
  // are worked out. This also leaves no frames behind when one of the tests below returns.
  ErasePreview();
  document::CViewRecord* view = document::GetActiveView();
  if (!m_hWnd || !view || !view->context || document::CountSelected(view->selection) == 0) return;
  // With a preview mode the frames show only while the view is in it.
  if (Kept().previewTool) {
    const framework::CToolView* toolView = framework::GetActiveToolView();
    if (!toolView || static_cast<const document::CViewRecord*>(toolView) != view ||
        toolView->SelectedTool() != Kept().previewTool)
      return;
  }
  const HandleFrame start = StartFrame(view->selection);
  dialogs::CTransformChain& chain = TransformChain();
  // The chain is shared and the selection may have moved since the last call, so the base is set
  // each time.
  chain.SetBase(start, geometry::IdentityTransformRecord());
  const int32_t copies = Copies();
  std::vector<geometry::TransformRecord> transforms;
  std::vector<HandleFrame> frames;
  (void)ComputeCopyTransforms(chain, start, std::max(copies, 1), transforms, frames);
  // Copy numbers start at 1 and frames at index 0. The size is checked because the computation can
  // stop early and leave fewer frames than copies.
  for (const PreviewFrame& shown : PreviewFrameCopies(copies))
    if (shown.copy >= 1 && size_t(shown.copy) <= frames.size())
      m_preview.frames.emplace_back(frames[size_t(shown.copy - 1)], shown.emphasised);
  // The pivot the steps act about, marked while the dialog is in use with it as the origin.
  m_preview.pivot =
      m_active && SendDlgItemMessage(m_hWnd, XFDLG_ORIGIN, CB_GETCURSEL, 0, 0) == kPivot;
  m_preview.pivotPoint = start[size_t(kPivot)];
  m_preview.view = view;
  // The reset in ErasePreview left shown false, so this toggle draws the frames and marks them as
  // shown.
  TogglePreview();
}

void CTransformDialog::OnActivate(uint16_t state, HWND, int16_t) {
  m_active = state != WA_INACTIVE;
  // Activation decides whether the pivot is marked, so the preview is redrawn when it changes, but
  // not while the dialog is closing.
  if (m_hWnd && !m_closing) UpdatePreview();
}

void CTransformDialog::OnChange(foundation::CStateContext*) {
  // A view left behind in the preview mode goes back to its default tool.
  if (Kept().previewTool && Kept().previewTool->View() != framework::GetActiveToolView())
    LeavePreviewMode();
  // Apply needs a selection in an active view.
  if (m_hWnd) {
    const document::CViewRecord* view = document::GetActiveView();
    EnableWindow(GetDlgItem(m_hWnd, IDOK), view && document::CountSelected(view->selection) > 0);
  }
  UpdatePreview();
}

void CTransformDialog::Apply() {
  document::CViewRecord* view = document::GetActiveView();
  if (!view) return;
  document::CSelection& selection = view->selection;
  if (document::CountSelected(selection) == 0) {
    // The button stays off until OnChange finds a selection again.
    EnableWindow(GetDlgItem(m_hWnd, IDOK), FALSE);
    return;
  }
  const HandleFrame start = StartFrame(selection);
  dialogs::CTransformChain& chain = TransformChain();
  // Erased while the pixels below are still the ones the frames were drawn on; once the drawing
  // has changed, a second XOR would leave traces. DispatchEvent draws the new preview afterwards.
  ErasePreview();
  chain.SetBase(start, geometry::IdentityTransformRecord());
  // A disabled box may still be checked, so both are asked.
  const bool group =
      IsWindowEnabled(GetDlgItem(m_hWnd, XFDLG_GROUP)) && Checked(m_hWnd, XFDLG_GROUP);
  (void)ApplyTransformWithCopies(*view, chain, start, Copies(), group);
}

int16_t CTransformDialog::DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                                        framework::CEventTarget* target) {
  // The window is tested only after this call, because Cancel closes the dialog inside it.
  const int16_t answer = DispatchControl(id, code, control, target);
  // Whatever a click, a choice or a typed value changed, the preview shows it, with the view
  // in the preview mode again while the dialog is used.
  if (m_hWnd && (code == framework::EVT_EXECUTE || code == EN_CHANGE || code == CBN_SELCHANGE ||
                 code == 567)) {
    // The mode comes first: with a preview tool, UpdatePreview draws nothing until the view is
    // using it.
    EnterPreviewMode();
    UpdatePreview();
  }
  return answer;
}

int16_t CTransformDialog::DispatchControl(uint16_t id, uint16_t code, CWnd* control,
                                          framework::CEventTarget* target) {
  // The base sees each event first. Its answer is passed on by the cases that break, while those
  // that return 1 claim the event whatever its code.
  const int16_t answer = CQmModelessDialog::DispatchEvent(id, code, control, target);
  if (!m_hWnd) return answer;
  const bool execute = code == framework::EVT_EXECUTE;
  if (id >= XFDLG_FIRST_PAGE_BUTTON && id < XFDLG_FIRST_PAGE_BUTTON + dialogs::kTransformKinds) {
    if (execute) {
      m_editor.SelectPage(int16_t(id - XFDLG_FIRST_PAGE_BUTTON));
      RefreshList();
    }
    return 1;
  }
  // Set by the cases that alter the step being edited; the editor is then told once, at the end.
  bool pageChanged = false;
  switch (id) {
    case IDOK:
      if (execute) Apply();
      return 1;
    case IDCANCEL:
      if (execute) Close(0);
      return 1;
    case XFDLG_ADD:
      if (execute) {
        m_editor.AddOrModify();
        RefreshList();
      }
      return 1;
    case XFDLG_DELETE:
      if (execute) {
        m_editor.DeleteLine(int32_t(SendDlgItemMessage(m_hWnd, XFDLG_LIST, LB_GETCURSEL, 0, 0)));
        RefreshList();
      }
      return 1;
    case XFDLG_EMPTY:
      if (execute) {
        m_editor.Empty();
        RefreshList();
      }
      return 1;
    case XFDLG_LIST:
      if (code == LBN_SELCHANGE) {
        m_editor.SelectLine(int32_t(SendDlgItemMessage(m_hWnd, XFDLG_LIST, LB_GETCURSEL, 0, 0)));
        RefreshList();
      }
      return 1;
    case XFDLG_COPIES:
      // Group Copies depends on the count, not on the step, so the editor is not told of a new
      // number.
      if (code == EN_CHANGE) UpdateGroupCopies();
      return 1;
    case XFDLG_ORIGIN:
      pageChanged = code == CBN_SELCHANGE;
      break;
    case XFDLG_FLIP_HORIZONTAL:
    case XFDLG_FLIP_VERTICAL:
      if (execute && !m_filling) {
        const HWND page = Page(dialogs::TRANSFORM_FLIP);
        ShowTenths(page, XFDLG_FLIP_ANGLE, id == XFDLG_FLIP_HORIZONTAL ? 900 : 0);
        // Both boxes are set outright, so exactly one is checked after a click and it matches the
        // angle written above.
        Check(page, XFDLG_FLIP_HORIZONTAL, id == XFDLG_FLIP_HORIZONTAL);
        Check(page, XFDLG_FLIP_VERTICAL, id == XFDLG_FLIP_VERTICAL);
        pageChanged = true;
      }
      break;
    case XFDLG_MOVE_RULER:
    case XFDLG_MOVE_RELATIVE:
      if (execute) {
        // The same rule as in ShowStep: a relative move has no use for an origin.
        EnableWindow(GetDlgItem(m_hWnd, XFDLG_ORIGIN), id == XFDLG_MOVE_RULER);
        pageChanged = true;
      }
      break;
    case XFDLG_SCALE_PROPORTIONAL:
      pageChanged = execute;
      break;
    case XFDLG_SCALE_H:
    case XFDLG_SCALE_V:
      if (code == EN_CHANGE && !m_filling) {
        const HWND page = Page(dialogs::TRANSFORM_SCALE);
        // Proportional: the other percentage follows.
        if (Checked(page, XFDLG_SCALE_PROPORTIONAL)) {
          // Writing the other field raises its own EN_CHANGE; without the flag the two fields
          // would keep answering each other. It was false on entry, so it can simply be cleared
          // afterwards.
          m_filling = true;
          SetDlgItemInt(page, id == XFDLG_SCALE_H ? XFDLG_SCALE_V : XFDLG_SCALE_H,
                        UINT(ReadPercent(page, id)), FALSE);
          m_filling = false;
        }
        pageChanged = true;
      }
      break;
    case XFDLG_LIST_TOGGLE:
      if (execute) ToggleListPanel();
      return 1;
    case XFDLG_MOVE_SWITCH:
      if (execute) {
        SwitchMoveMode();
        pageChanged = true;
      }
      break;
    case XFDLG_FLIP_DIAL:
    case XFDLG_ROTATE_DIAL:
    case XFDLG_SKEW_H_DIAL:
    case XFDLG_SKEW_V_DIAL:
      // The angle follows the dial.
      if ((code == kDialChanged || code == kDialChanging) && !m_turningDial && !m_filling) {
        const DialField& f = DialOf(id);
        const HWND page = Page(f.kind);
        int32_t degrees = int32_t(int16_t(SendDlgItemMessage(page, id, kDialGetValue, 0, 0)));
        // Brought into 0 to 359 first, so a dial at -10 counts as 350.
        degrees = ((degrees % 360) + 360) % 360;
        // A mirror line at 270 degrees is the one at 90, so half a turn is enough.
        if (f.kind == dialogs::TRANSFORM_FLIP) degrees %= 180;
        // Skew is signed: 350 becomes -10, and 120 is held at 89.
        if (f.kind == dialogs::TRANSFORM_SKEW)
          degrees = std::clamp(degrees > 180 ? degrees - 360 : degrees, -89, 89);
        // Writing the field would otherwise make TurnDial set the dial that is being dragged.
        m_turningDial = true;
        ShowTenths(page, f.field, degrees * 10);
        m_turningDial = false;
        pageChanged = true;
      }
      break;
    case XFDLG_FLIP_ANGLE:
    case XFDLG_ROTATE_ANGLE:
    case XFDLG_SKEW_H:
    case XFDLG_SKEW_V:
      if (code == EN_CHANGE)
        for (const DialField& f : kDialFields)
          if (f.field == id) TurnDial(f.kind, f.dial, f.field);
      pageChanged = code == EN_CHANGE;
      break;
    case XFDLG_MOVE_ANGLE:
      pageChanged = code == EN_CHANGE;
      break;
    // These ids carry the group's id in their high byte, so dividing by 256 gives the group
    // whichever of its fields reported.
    default:
      // The measurement fields of the Move page report a new value.
      pageChanged = (id / 256 == XFDLG_MOVE_H_GROUP || id / 256 == XFDLG_MOVE_V_GROUP ||
                     id / 256 == XFDLG_MOVE_DISTANCE_GROUP) &&
                    code == 567;
      break;
  }
  // Values set by code are held back here, so that showing a step does not count as an edit of it.
  if (pageChanged && !m_filling) m_editor.PageChanged();
  return answer;
}

}  // namespace app
