#include "attrdialogs/linedialog.h"

#include <cstring>
#include <new>

#include "attrdialogs/linepaint.h"
#include "attrdialogs/upcalls.h"
#include "dialogs/controltext.h"
#include "dialogs/dialogcommands.h"
#include "dialogs/eventdispatch.h"
#include "document/viewrecord.h"
#include "foundation/units.h"
#include "framework/toolcontexts.h"
#include "graphics/currentattributes.h"
#include "graphics/stockattributes.h"
#include "ole/clipboard.h"
#include "quilmar.h"

namespace attrdialogs {

namespace {

using framework::EVT_EXECUTE;
using framework::EVT_QUERY;

CLineDialog* g_lineDialog = nullptr;

constexpr uint16_t kPageButtons[3] = {LINEDLG_ENDS_BUTTON, LINEDLG_STYLE_BUTTON,
                                      LINEDLG_WEIGHT_BUTTON};
constexpr uint16_t kPanels[3] = {LINEDLG_ENDS_PANEL, LINEDLG_STYLE_PANEL, LINEDLG_WEIGHT_PANEL};
constexpr uint16_t kPageHelp[3] = {19056, 19055, 19057};
constexpr uint16_t kLineDialogHint = 31518;
// The controls of the height and the pen angle, shown only for a calligraphic line.
constexpr uint16_t kCalligraphicControls[8] = {
    LINEDLG_HEIGHT_LABEL, LINEDLG_ANGLE_LABEL, LINEDLG_ANGLE_UNITS, LINEDLG_HEIGHT,
    LINEDLG_HEIGHT + 1,   LINEDLG_ANGLE,       LINEDLG_ANGLE + 1,   LINEDLG_DIAL};
constexpr uint16_t kWeightedControls[3] = {LINEDLG_CAP, LINEDLG_JOIN, LINEDLG_SCALE};
constexpr UINT kGetState = WM_USER + 0;
constexpr UINT kSetState = WM_USER + 1;
constexpr UINT kDialGetValue = WM_USER + 600;
constexpr UINT kDialSetValue = WM_USER + 601;
constexpr uint16_t kDialChanged = 1;
constexpr uint16_t kDialChanging = 2;

void ShowItem(HWND item, bool show) {
  if (item) ShowWindow(item, show ? SW_SHOW : SW_HIDE);
}

int16_t State(HWND item) {
  return item ? int16_t(SendMessage(item, kGetState, 0, 0)) : 0;
}

void SetState(HWND item, int16_t state) {
  if (item) SendMessage(item, kSetState, WPARAM(state), 0);
}

uint8_t StyleByte(int16_t cap, int16_t join, bool scale, uint8_t old) {
  return uint8_t((old & ~0x7F) | (cap & 7) | ((join & 7) << 3) |
                 (scale ? graphics::WIDEFLAG_SCALE_WITH_OBJECT : 0));
}

}  // namespace

int16_t CapCodeOfState(int16_t state) {
  return state == 0 ? 1 : state == 1 ? 2 : 0;
}
int16_t CapStateOfCode(int16_t code) {
  return code == 1 ? 0 : code == 2 ? 1 : 2;
}
int16_t JoinCodeOfState(int16_t state) {
  return state == 0 ? 2 : state == 1 ? 1 : 0;
}
int16_t JoinStateOfCode(int16_t code) {
  return code == 2 ? 0 : code == 1 ? 1 : 2;
}

CLineDialog* GetLineDialog() {
  return g_lineDialog;
}

// --- Pages ----------------------------------------------------------------------------------

HWND CLinePage::Item(uint16_t id) const {
  return m_dialog.Item(id);
}

// --- The Style page -------------------------------------------------------------------------

void CLineStylePage::Initialise() {
  if (m_initialised) return;
  const int16_t count = m_gallery.Load();
  if (HWND list = Item(LINEDLG_STYLE_LIST)) {
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    for (int16_t i = 0; i < count; ++i) SendMessage(list, LB_ADDSTRING, 0, LPARAM(i));
  }
  m_dialog.FollowLineState(true);
  m_initialised = true;
  const bool weight = m_dialog.weightChanged;
  m_dialog.OnChange(&foundation::CurrentLineContext());
  m_dialog.weightChanged = weight;
}

void CLineStylePage::ShowCurrentStyle() {
  if (!m_initialised) return;
  HWND list = Item(LINEDLG_STYLE_LIST);
  const uint16_t kind = m_dialog.LineKind();
  SendMessage(Item(LINEDLG_INVISIBLE), kSetState, kind == graphics::LINEFILL_NONE ? 1 : 0, 0);
  if (!list) return;
  if (kind == graphics::LINEFILL_NONE) {
    SendMessage(list, LB_SETCURSEL, WPARAM(-1), 0);
    return;
  }
  const int16_t style = kind == graphics::LINEFILL_WIDE ? m_dialog.WeightedLine().dashStyle
                                                        : m_dialog.PlainLine().DashStyle();
  SendMessage(list, LB_SETCURSEL, WPARAM(m_gallery.Find(style)), 0);
}

int16_t CLineStylePage::Dispatch(uint16_t id, uint16_t code) {
  if (id != LINEDLG_INVISIBLE && id != LINEDLG_STYLE_LIST) return 0;
  if (id == LINEDLG_INVISIBLE && code == 0) {
    const bool invisible = State(Item(LINEDLG_INVISIBLE)) != 0;
    m_dialog.SetLineKind(invisible ? graphics::LINEFILL_NONE : graphics::LINEFILL_SOLID);
    m_dialog.RefreshPages();
  } else if (id == LINEDLG_STYLE_LIST && (code == LBN_SELCHANGE || code == LBN_DBLCLK)) {
    const auto item = int16_t(SendMessage(Item(LINEDLG_STYLE_LIST), LB_GETCURSEL, 0, 0));
    const int16_t style = m_gallery.StyleAt(item);
    if (style >= 0) {
      m_dialog.PlainLine().SetDashStyle(style);
      m_dialog.WeightedLine().dashStyle = style;
      if (m_dialog.LineKind() == graphics::LINEFILL_NONE) {
        m_dialog.SetLineKind(graphics::LINEFILL_SOLID);
        m_dialog.RefreshPages();
      }
    }
    m_dialog.styleChanged = true;
    m_dialog.RepaintPreview();
    if (code == LBN_DBLCLK) m_dialog.Apply();
    return 1;
  }
  m_dialog.styleChanged = true;
  m_dialog.RepaintPreview();
  return 1;
}

int16_t CLineStylePage::DrawItem(const DRAWITEMSTRUCT& item) {
  if (item.CtlID != LINEDLG_STYLE_LIST) return 0;
  DrawDashStyleListItem(item, m_gallery.StyleAt(int16_t(item.itemID)));
  return 1;
}

// --- The Weight page ------------------------------------------------------------------------

CLineWeightPage::CLineWeightPage(CLineDialog& dialog) : CLinePage(dialog) {}

bool CLineWeightPage::UnitTarget::GetUnit(int16_t, foundation::UnitDef& out) const {
  out = units.primaryUnit;
  return true;
}

void CLineWeightPage::UnitTarget::SetUnit(int16_t, const foundation::UnitDef& unit) {
  foundation::SetFirstUnit(units, nullptr, unit);
}

bool CLineWeightPage::AngleUnitTarget::GetUnit(int16_t, foundation::UnitDef& out) const {
  out = units.angleUnit;
  return !out.name.empty();
}

void CLineWeightPage::AngleUnitTarget::SetUnit(int16_t, const foundation::UnitDef& unit) {
  foundation::SetAngleUnit(units, nullptr, unit);
}

void CLineWeightPage::Initialise() {
  if (m_initialised) return;
  m_units.OnParentChanged();
  // Line weights read in points until the user picks another unit.
  if (!m_unitsSet) {
    if (const foundation::UnitDef* points = foundation::GetBuiltinUnit(foundation::UNIT_POINTS))
      foundation::SetFirstUnit(m_units, nullptr, *points);
    m_unitsSet = true;
  }
  for (dialogs::CMeasureValue* field : {&m_width, &m_height}) {
    field->SetMeasureRange(kHalfPoint, 0, kMaxLineWeight);
  }
  // The pen angle's button offers the angle units from the start.
  if (m_angleUnitDisplay.RecentUnits().Entries().empty())
    m_angleUnitDisplay.RecentUnits().FillInitial(0);
  if (m_units.angleUnit.name.empty())
    if (const foundation::UnitDef* degrees = foundation::GetBuiltinUnit(foundation::UNIT_DEGREES))
      foundation::SetAngleUnit(m_units, nullptr, *degrees);
  m_dialog.FollowLineState(true);
  m_initialised = true;
  const bool style = m_dialog.styleChanged;
  m_dialog.OnChange(&foundation::CurrentLineContext());
  m_dialog.styleChanged = style;
}

void CLineWeightPage::ShowCalligraphic(bool show) {
  for (uint16_t id : kCalligraphicControls) ShowItem(Item(id), show);
}

void CLineWeightPage::Refresh() {
  if (!m_initialised) return;
  const uint16_t kind = m_dialog.LineKind();
  const graphics::CWideLineFill& wide = m_dialog.WeightedLine();
  SetState(Item(LINEDLG_HAIRLINE), kind == graphics::LINEFILL_SOLID ? 1 : 0);
  SetState(Item(LINEDLG_WEIGHTED), kind == graphics::LINEFILL_WIDE ? 1 : 0);
  if (kind == graphics::LINEFILL_WIDE) {
    const bool calligraphic = wide.widthX != wide.widthY;
    EnableWindow(Item(LINEDLG_CALLIGRAPHIC), TRUE);
    SetState(Item(LINEDLG_CALLIGRAPHIC), calligraphic ? 1 : 0);
    m_width.ShowValue(wide.widthX);
    for (uint16_t id : kWeightedControls) ShowItem(Item(id), true);
    ShowCalligraphic(calligraphic);
  } else {
    SetState(Item(LINEDLG_CALLIGRAPHIC), 0);
    EnableWindow(Item(LINEDLG_CALLIGRAPHIC), FALSE);
    m_width.ShowValue(0);
    for (uint16_t id : kWeightedControls) ShowItem(Item(id), false);
    ShowCalligraphic(false);
  }
}

void CLineWeightPage::ShowLine(const graphics::CLineFill& line) {
  graphics::CWideLineFill& own = m_dialog.WeightedLine();
  if (line.Kind() == graphics::LINEFILL_WIDE) {
    const auto& wide = static_cast<const graphics::CWideLineFill&>(line);
    own.flags = uint8_t((own.flags & ~0x7F) | (wide.flags & 0x7F));
    own.nibAngle = wide.nibAngle;
    own.widthX = wide.widthX;
    own.widthY = wide.widthY;
  }
  if (!m_initialised) return;
  m_width.ShowValue(line.Kind() == graphics::LINEFILL_WIDE ? own.widthX : 0);
  m_height.ShowValue(own.widthY);
  m_angle.ShowValue(int32_t(own.nibAngle));
  SetState(Item(LINEDLG_CAP), CapStateOfCode(own.flags & 7));
  SetState(Item(LINEDLG_JOIN), JoinStateOfCode((own.flags >> 3) & 7));
  SetState(Item(LINEDLG_SCALE), (own.flags & graphics::WIDEFLAG_SCALE_WITH_OBJECT) ? 1 : 0);
  TurnDial();
}

void CLineWeightPage::TurnDial() {
  HWND dial = Item(LINEDLG_DIAL);
  if (!dial) return;
  // Set from the pen angle: the dial's own notification of it is not the user's turn.
  m_turningDial = true;
  SendMessage(dial, kDialSetValue, WPARAM(m_dialog.WeightedLine().nibAngle / 10), 0);
  m_turningDial = false;
  InvalidateRect(dial, nullptr, FALSE);
}

void CLineWeightPage::WidthChanged() {
  graphics::CWideLineFill& wide = m_dialog.WeightedLine();
  int32_t width = m_width.GetValue();
  const bool calligraphic = State(Item(LINEDLG_CALLIGRAPHIC)) != 0;
  if (calligraphic) {
    if (width == 0) {
      // Spun past zero: the width wraps to the other end of its range.
      width = wide.widthX < kWrapLineWeight ? kMaxLineWeight : kHalfPoint;
      m_width.ShowValue(width);
    }
    wide.widthX = width;
    wide.widthY = m_height.GetValue();
    return;
  }
  if (width != 0) {
    m_dialog.SetLineKind(graphics::LINEFILL_WIDE);
    m_height.ShowValue(width);
    wide.widthX = width;
    wide.widthY = width;
  } else {
    m_dialog.SetLineKind(graphics::LINEFILL_SOLID);
    m_height.ShowValue(0);
    wide.widthX = kHalfPoint;
    wide.widthY = kHalfPoint;
  }
  m_dialog.RefreshPages();
}

void CLineWeightPage::HeightChanged() {
  graphics::CWideLineFill& wide = m_dialog.WeightedLine();
  int32_t height = m_height.GetValue();
  if (height == 0) {
    height = wide.widthY < kWrapLineWeight ? kMaxLineWeight : kHalfPoint;
    m_height.ShowValue(height);
  }
  wide.widthX = m_width.GetValue();
  wide.widthY = height;
}

int16_t CLineWeightPage::Dispatch(uint16_t id, uint16_t code) {
  graphics::CWideLineFill& wide = m_dialog.WeightedLine();
  const uint16_t group = uint16_t(id / 256);
  bool taken = true;
  if (id == LINEDLG_HAIRLINE && code == 0) {
    m_dialog.SetLineKind(graphics::LINEFILL_SOLID);
    m_dialog.RefreshPages();
  } else if (id == LINEDLG_WEIGHTED && code == 0) {
    m_dialog.SetLineKind(graphics::LINEFILL_WIDE);
    m_dialog.RefreshPages();
  } else if (id == LINEDLG_CALLIGRAPHIC && code == 0) {
    const bool calligraphic = State(Item(LINEDLG_CALLIGRAPHIC)) != 0;
    if (!calligraphic) {
      const int32_t width = m_width.GetValue();
      m_height.ShowValue(width);
      wide.widthX = width;
      wide.widthY = width;
      m_angle.ShowValue(0);
      wide.nibAngle = 0;
    }
    ShowCalligraphic(calligraphic);
  } else if (id == LINEDLG_CAP) {
    wide.flags = StyleByte(CapCodeOfState(State(Item(LINEDLG_CAP))), (wide.flags >> 3) & 7,
                           wide.flags & graphics::WIDEFLAG_SCALE_WITH_OBJECT, wide.flags);
  } else if (id == LINEDLG_JOIN) {
    wide.flags = StyleByte(wide.flags & 7, JoinCodeOfState(State(Item(LINEDLG_JOIN))),
                           wide.flags & graphics::WIDEFLAG_SCALE_WITH_OBJECT, wide.flags);
  } else if (id == LINEDLG_SCALE && code == 0) {
    wide.flags = StyleByte(wide.flags & 7, (wide.flags >> 3) & 7, State(Item(LINEDLG_SCALE)) != 0,
                           wide.flags);
  } else if (code == dialogs::kMeasureCommitCode && group == LINEDLG_WIDTH_GROUP) {
    WidthChanged();
  } else if (code == dialogs::kMeasureCommitCode && group == LINEDLG_HEIGHT_GROUP) {
    HeightChanged();
  } else if (code == dialogs::kMeasureCommitCode && group == LINEDLG_ANGLE_GROUP) {
    wide.nibAngle = int16_t(m_angle.GetValue());
  } else if (id == LINEDLG_DIAL && (code == kDialChanged || code == kDialChanging)) {
    if (m_turningDial) return 1;
    // Turned by the user: the pen angle takes the dial's whole degrees.
    const auto degrees = int32_t(int16_t(SendMessage(Item(LINEDLG_DIAL), kDialGetValue, 0, 0)));
    m_angle.ShowValue(degrees * 10);
    wide.nibAngle = int16_t(degrees * 10);
  } else if (id == LINEDLG_HAIRLINE || id == LINEDLG_WEIGHTED || id == LINEDLG_CALLIGRAPHIC ||
             id == LINEDLG_SCALE || id == LINEDLG_DIAL || group == LINEDLG_WIDTH_GROUP ||
             group == LINEDLG_HEIGHT_GROUP || group == LINEDLG_ANGLE_GROUP) {
  } else {
    taken = false;
  }
  if (!taken) return 0;
  TurnDial();
  m_dialog.weightChanged = true;
  m_dialog.RepaintPreview();
  return 1;
}

int16_t CLineWeightPage::DrawItem(const DRAWITEMSTRUCT& item) {
  if (item.CtlID != LINEDLG_DIAL) return 0;
  PaintPenNib(item, m_dialog.WeightedLine());
  return 1;
}

// --- The dialog -----------------------------------------------------------------------------

CLineDialog::CLineDialog() : CQmModelessDialog(kLineDialogTemplate, &m_map[1]) {
  framework::InitEventMapEntry(0, nullptr, 0, &m_map[0]);
  framework::InitEventMapEntry(LINEDLG_HELP, dialogs::GetHelpButtonCommand(), 0, &m_map[1]);
  framework::InitEventMapEntry(LINEDLG_WIDTH_GROUP, &m_weight.Width(), 1, &m_map[2]);
  framework::InitEventMapEntry(LINEDLG_HEIGHT_GROUP, &m_weight.Height(), 1, &m_map[3]);
  framework::InitEventMapEntry(LINEDLG_ANGLE_GROUP, &m_weight.PenAngle(), 1, &m_map[4]);
  framework::InitEventMapEntry(LINEDLG_WIDTH_UNITS, &m_weight.UnitDisplay(), 0, &m_map[5]);
  framework::InitEventMapEntry(LINEDLG_ANGLE_UNITS, &m_weight.AngleUnitDisplay(), 0, &m_map[6]);
  framework::InitEventMapEnd(&m_map[7]);
  m_map[7].target = &m_member;
  m_weighted.widthX = kHalfPoint;
  m_weighted.widthY = kHalfPoint;
  m_weighted.flags = StyleByte(1, 2, false, 0);
  if (const graphics::CInteriorFill* paint = graphics::StockSolidFill()) {
    std::unique_ptr<graphics::CAttribute> copy = paint->Clone();
    m_weighted.SetPaint(std::unique_ptr<graphics::CInteriorFill>(
        static_cast<graphics::CInteriorFill*>(copy.release())));
  }
  m_plain = graphics::CSolidLineFill(graphics::ColorSpec{}, 0);
  m_extra.Start().record.useLineFill = 0;
  m_extra.EndOfLine().record.useLineFill = 0;
  g_lineDialog = this;
}

CLineDialog::~CLineDialog() {
  if (m_hWnd) Close(IDCANCEL);
  if (g_lineDialog == this) g_lineDialog = nullptr;
}

HWND CLineDialog::Item(uint16_t id) const {
  return dialogs::FindDescendantItem(m_hWnd, id);
}

const graphics::CLineFill& CLineDialog::EditedLine() const {
  if (m_kind == graphics::LINEFILL_WIDE) return m_weighted;
  if (m_kind == graphics::LINEFILL_NONE) return m_invisible;
  return m_plain;
}

int16_t CLineDialog::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                 framework::CEventRouter* sender) {
  if (code == EVT_QUERY) return document::GetActiveView() ? 1 : 0;
  if (code != EVT_EXECUTE || !document::GetActiveView()) {
    return code == framework::EVT_QUERY_CHECKED && m_hWnd ? 1 : 0;
  }
  if (m_hWnd) {
    ShowWindow(m_hWnd, SW_SHOW);
    return 1;
  }
  return CQmModelessDialog::HandleEvent(id, code, control, sender);
}

int16_t CLineDialog::OpenOn(int16_t page) {
  if (!document::GetActiveView() || page < LINEPAGE_ENDS || page > LINEPAGE_WEIGHT) return 0;
  if (m_hWnd) {
    ShowPage(page);
    ShowWindow(m_hWnd, SW_SHOW);
    return 1;
  }
  m_page = page;
  return HandleEvent(kLineDialogTemplate, EVT_EXECUTE, nullptr, nullptr);
}

int16_t CLineDialog::OnInitDialog(HWND focus) {
  framework::InitEventMapEntry(LINEDLG_HELP, dialogs::GetHelpButtonCommand(), 0, &m_map[1]);
  const int16_t answer = CQmModelessDialog::OnInitDialog(focus);
  if (!m_listening) {
    document::ActiveViewContext().AddListener(this);
    framework::SelectionContext().AddListener(this);
    m_listening = true;
  }
  ShowPage(m_page);
  if (HWND apply = Item(LINEDLG_APPLY)) SetFocus(apply);
  weightChanged = styleChanged = endsChanged = false;
  StartListening(focus);
  return answer;
}

void CLineDialog::FollowLineState(bool on) {
  if (on == m_followingLine) return;
  if (on) {
    foundation::CurrentLineContext().AddListener(this);
  } else {
    foundation::CurrentLineContext().RemoveListener(this);
  }
  m_followingLine = on;
}

void CLineDialog::ShowPage(int16_t page) {
  if (page < LINEPAGE_ENDS || page > LINEPAGE_WEIGHT) return;
  m_page = page;
  if (!m_hWnd) return;
  CLinePage* pages[3] = {&m_endsPage, &m_style, &m_weight};
  pages[page]->Initialise();
  for (int16_t i = 0; i < 3; ++i) {
    ShowItem(Item(kPanels[i]), i == page);
    SetState(Item(kPageButtons[i]), i == page ? 1 : 0);
  }
  m_panes[page].HandleEvent(LINEDLG_TOOLBOX, framework::EVT_ATTACH, nullptr, nullptr);
  UpdateApply();
  SetCaption();
}

void CLineDialog::SetCaption() {
  if (!m_hWnd) return;
  QMSETHELPHINT(m_hWnd, 0, kPageHelp[m_page], kLineDialogHint);
  char text[64] = "";
  GetWindowText(Item(kPanels[m_page]), text, sizeof text);
  SetWindowText(m_hWnd, text);
}

bool CLineDialog::ApplyAllowed() const {
  if (!document::GetActiveView()) return false;
  // What the selected symbols refuse: bit 1 their line ends, bit 0 their line style and weight.
  const uint8_t refused = framework::SelectionLockByte();
  return (refused & (m_page == LINEPAGE_ENDS ? 2u : 1u)) == 0;
}

void CLineDialog::UpdateApply() {
  HWND apply = Item(LINEDLG_APPLY);
  if (!apply) return;
  EnableWindow(apply, ApplyAllowed() ? TRUE : FALSE);
}

void CLineDialog::RefreshPages() {
  m_weight.Refresh();
  m_style.ShowCurrentStyle();
  RepaintPreview();
}

void CLineDialog::RepaintPreview() {
  if (HWND preview = Item(LINEDLG_PREVIEW)) InvalidateRect(preview, nullptr, TRUE);
}

void CLineDialog::Apply() {
  // A double click in the style list applies as the button does, and only when it may.
  if (!ApplyAllowed()) return;
  if (m_page == LINEPAGE_WEIGHT) weightChanged = true;
  if (m_page == LINEPAGE_STYLE) styleChanged = true;
  if (m_page == LINEPAGE_ENDS) endsChanged = true;
  if (HWND apply = Item(LINEDLG_APPLY)) SetFocus(apply);
  const AttrDialogUpcalls& calls = GetAttrDialogUpcalls();
  if (weightChanged || styleChanged) {
    foundation::CStateContext& context = foundation::CurrentLineContext();
    const int16_t style = styleChanged ? 1 : 0;
    const int16_t weight = weightChanged ? 1 : 0;
    switch (m_kind) {
      case graphics::LINEFILL_WIDE:
        graphics::ModifyObject(&m_weighted, this, 1, 0, style, weight, context);
        break;
      case graphics::LINEFILL_NONE:
        graphics::ModifyObject(&m_invisible, this, 1, 0, 0, 0, context);
        break;
      default:
        graphics::ModifyObject(&m_plain, this, 1, 0, style, weight, context);
        break;
    }
    AddRecentLine(m_kind, m_plain, m_weighted);
    calls.applyAttributeChange(&context);
  }
  if (endsChanged) {
    AddRecentLineEnds(m_ends);
    foundation::CStateContext& context = foundation::CurrentLineEndsHolder();
    context.SetObjectClone<graphics::CLineEnds>(&m_ends, nullptr);
    calls.applyAttributeChange(&context);
  }
}

void CLineDialog::ShowLineFromState() {
  const graphics::CLineFill* line = graphics::HeldLine(foundation::CurrentLineContext());
  if (line &&
      (line->Kind() == graphics::LINEFILL_SOLID || line->Kind() == graphics::LINEFILL_WIDE ||
       line->Kind() == graphics::LINEFILL_NONE)) {
    if (line->Kind() == graphics::LINEFILL_SOLID) {
      const auto& plain = static_cast<const graphics::CSolidLineFill&>(*line);
      m_plain = plain;
      m_weighted.dashStyle = plain.DashStyle();
    } else if (line->Kind() == graphics::LINEFILL_WIDE) {
      const auto& wide = static_cast<const graphics::CWideLineFill&>(*line);
      m_weighted = wide;
      m_plain.SetDashStyle(wide.dashStyle);
    }
    m_weight.ShowLine(*line);
    m_kind = line->Kind();
    RefreshPages();
  }
  weightChanged = false;
  styleChanged = false;
  RepaintPreview();
}

void CLineDialog::OnChange(foundation::CStateContext* context) {
  if (context == &foundation::CurrentLineContext()) {
    ShowLineFromState();
  } else if (context == &foundation::CurrentLineEndsHolder()) {
    m_endsPage.ShowCurrentEnds();
    endsChanged = false;
  } else if (context == &ole::ClipboardStateContext()) {
    m_endsPage.EnablePaste();
  } else if (context == &document::ActiveViewContext() ||
             context == &framework::SelectionContext()) {
    UpdateApply();
  }
}

int16_t CLineDialog::DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                                   framework::CEventTarget* target) {
  const int16_t answer = CQmModelessDialog::DispatchEvent(id, code, control, target);
  if (id == LINEDLG_HELP) return answer;
  if (id == LINEDLG_TOOLBOX) return m_panes[m_page].HandleEvent(id, code, control, this);
  if (code == framework::EVT_DRAWITEM) {
    const DRAWITEMSTRUCT* item = dialogs::CurrentDrawItem();
    if (!item) return answer;
    if (item->CtlID == LINEDLG_PREVIEW) {
      PaintLinePreview(*item, EditedLine());
      return 1;
    }
    if (m_weight.IsInitialised() && m_weight.DrawItem(*item)) return 1;
    if (m_style.IsInitialised() && m_style.DrawItem(*item)) return 1;
    if (m_endsPage.IsInitialised() && m_endsPage.DrawItem(*item)) return 1;
    return answer;
  }
  if (code == framework::EVT_MEASUREITEM && id == LINEDLG_STYLE_LIST) {
    if (MEASUREITEMSTRUCT* measure = dialogs::CurrentMeasureItem()) measure->itemHeight = 10;
    return 1;
  }
  // The router's own events (attach, detach, queries) are no user's action.
  if (code >= framework::EVT_ATTACH) return answer;
  for (int16_t i = 0; i < 3; ++i) {
    if (id == kPageButtons[i]) {
      ShowPage(i);
      return 1;
    }
  }
  if (id == LINEDLG_APPLY) {
    if (code == EVT_EXECUTE || code == 0) Apply();
    return 1;
  }
  if (id == LINEDLG_CLOSE) {
    if (code == EVT_EXECUTE || code == 0) Close(IDCANCEL);
    return 1;
  }
  if (m_weight.IsInitialised() && m_weight.Dispatch(id, code)) return 1;
  if (m_style.IsInitialised() && m_style.Dispatch(id, code)) return 1;
  if (m_endsPage.IsInitialised() && m_endsPage.Dispatch(id, code)) return 1;
  return answer;
}

void CLineDialog::Close(int16_t result) {
  // The shared listener of the line state goes once, when both pages are closed.
  m_weight.Uninitialise();
  m_style.Uninitialise();
  FollowLineState(false);
  m_endsPage.Uninitialise();
  if (m_listening) {
    document::ActiveViewContext().RemoveListener(this);
    framework::SelectionContext().RemoveListener(this);
    m_listening = false;
  }
  StopListeningAndClose(result);
}

}  // namespace attrdialogs
