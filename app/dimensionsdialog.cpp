/*
 * Runs a modeless dialog whose three panels show either a summary of the selected dimensions or
 * the defaults for new ones. FillFromSelection gathers that summary with its mixed bits,
 * DispatchEvent clears a bit when the user sets the matching control, and ApplyDimensionStyle
 * reads the panels back and uses the remaining bits to keep each dimension's own values. The flags
 * m_filling and m_turningDial stop the program's own writes to the controls from counting as user
 * input. Changes of the selection or of its symbols arrive through OnChange and refill the panels.
 */
#include "app/dimensionsdialog.h"

#include "app/editcommands.h"
#include "app/runstate.h"
#include "chrome/help.h"
#include "dialogs/controltext.h"
#include "dialogs/dialogcommands.h"
#include "document/dimension.h"
#include "document/dimensionunits.h"
#include "document/selection.h"
#include "document/undohistory.h"
#include "document/viewrecord.h"
#include "foundation/statecontext.h"
#include "framework/tool.h"

namespace app {

namespace {

using Attributes = document::DimensionAttributes;
using Settings = document::DimensionSettings;

constexpr uint16_t kPaneButton = 9;
// The dial's value (whole degrees) and its notifications: a value set, a drag under way.
constexpr UINT kDialGetValue = WM_USER + 600;
constexpr UINT kDialSetValue = WM_USER + 601;
constexpr uint16_t kDialChanged = 1;
constexpr uint16_t kDialChanging = 2;
constexpr uint16_t kHelpButton = 8;
// Runs parallel to kPanels: the same index names a button and its panel. DispatchEvent gets that
// index by subtracting the first button's id, so the three ids must stay consecutive.
constexpr uint16_t kPanelButtons[3] = {DIMDLG_GENERAL_BUTTON, DIMDLG_ORIENTATION_BUTTON,
                                       DIMDLG_POSITION_BUTTON};
constexpr uint16_t kPanels[3] = {DIMDLG_GENERAL_PANEL, DIMDLG_ORIENTATION_PANEL,
                                 DIMDLG_POSITION_PANEL};

// What this file keeps for the run, in the program's state.
struct DimensionsDialogKept : framework::CStatePart {
  CDimensionsDialog* dialog = nullptr;
};

DimensionsDialogKept& Kept() {
  return RunState<DimensionsDialogKept>(RunPart::kDimensionsDialog);
}

const document::CDimensionWithText* AsDimension(const document::CSymbol* symbol) {
  if (!symbol || symbol->Type() != document::SYMTYPE_DIMENSION) return nullptr;
  return dynamic_cast<const document::CDimensionWithText*>(symbol);
}

// The checked radio of a group as an index from its first, -1 for none.
int16_t CheckedIndex(HWND panel, uint16_t first, uint16_t last) {
  // Only the value 1 counts as pressed, and the first such radio wins. With the third radio of a
  // group pressed the answer is 2.
  for (uint16_t id = first; id <= last; ++id)
    if (dialogs::GetControlValue(panel, id) == 1) return int16_t(id - first);
  return -1;
}

// Sets or clears a mixed bit.
void Mark(uint8_t& mixed, uint8_t bit, bool on) {
  mixed = on ? uint8_t(mixed | bit) : uint8_t(mixed & ~bit);
}

}  // namespace

CDimensionsDialog* GetDimensionsDialog() {
  return Kept().dialog;
}

bool CDimensionsDialog::UnitTarget::GetUnit(int16_t, foundation::UnitDef& out) const {
  out = dialog.m_units.primaryUnit;
  return true;
}

void CDimensionsDialog::UnitTarget::SetUnit(int16_t, const foundation::UnitDef& unit) {
  // A unit picked by the user ends the disagreement, so Apply gives it to all the selected
  // dimensions. During a fill the bit stays as it was gathered.
  if (!dialog.m_filling) dialog.m_summary.mixedA &= uint8_t(~Attributes::A_UNIT);
  foundation::SetFirstUnit(dialog.m_units, nullptr, unit);
}

// The base gets the address of m_map[1] before the entries exist; they are filled in the body.
// Entry 0 lies before that address and has a null target.
CDimensionsDialog::CDimensionsDialog()
    : CQmModelessDialog(kDimensionsTemplate, &m_map[1]),
      m_unitDisplay(&m_unitTarget, &m_units.notifier, 1, chrome::UNITOPT_ALL_SCOPES) {
  framework::InitEventMapEntry(0, nullptr, 0, &m_map[0]);
  for (size_t i = 0; i < 3; ++i)
    framework::InitEventMapEntry(kPanelButtons[i], &m_member, 0, &m_map[1 + i]);
  framework::InitEventMapEntry(dialogs::DIMGROUP_GAP, &m_gap, 1, &m_map[4]);
  framework::InitEventMapEntry(dialogs::DIMGROUP_EXTENSION, &m_extension, 1, &m_map[5]);
  framework::InitEventMapEntry(dialogs::DIMGROUP_ANGLE, &m_angle, 1, &m_map[6]);
  framework::InitEventMapEntry(dialogs::DIMGROUP_ARROW, &m_arrowLength, 1, &m_map[7]);
  framework::InitEventMapEntry(dialogs::DIMCTL_UNIT, &m_unitDisplay, 0, &m_map[8]);
  framework::InitEventMapEntry(kPaneButton, &m_pane, 0, &m_map[9]);
  framework::InitEventMapEntry(kHelpButton, dialogs::GetHelpButtonCommand(), 0, &m_map[10]);
  framework::InitEventMapEnd(&m_map[11]);
  // Every other control's event reaches the dialog's dispatch through the default.
  m_map[11].target = &m_member;
  Kept().dialog = this;
}

CDimensionsDialog::~CDimensionsDialog() {
  if (m_listening) {
    foundation::SelectionStateContext().RemoveListener(this);
    foundation::EditStateContext().RemoveListener(this);
  }
  // Clears the pointer only while it still names this dialog, so one that is destroyed after a
  // newer one was made leaves the newer one registered.
  if (Kept().dialog == this) Kept().dialog = nullptr;
}

void CDimensionsDialog::StopListeningOnDestroy() {
  if (m_listening) {
    foundation::SelectionStateContext().RemoveListener(this);
    foundation::EditStateContext().RemoveListener(this);
    // Clearing the flag keeps the destructor from removing the same listener a second time.
    m_listening = false;
  }
  CQmModelessDialog::StopListeningOnDestroy();
}

// Looks the panel windows up on each call instead of caching them. Without a window it returns the
// default record, and the pointers to the measure fields are not filled in either.
dialogs::DimensionPages CDimensionsDialog::Pages() {
  dialogs::DimensionPages pages;
  if (!m_hWnd) return pages;
  pages.general = GetDlgItem(m_hWnd, DIMDLG_GENERAL_PANEL);
  pages.orientation = GetDlgItem(m_hWnd, DIMDLG_ORIENTATION_PANEL);
  pages.position = GetDlgItem(m_hWnd, DIMDLG_POSITION_PANEL);
  pages.gap = &m_gap;
  pages.extension = &m_extension;
  pages.arrowLength = &m_arrowLength;
  pages.angle = &m_angle;
  return pages;
}

void CDimensionsDialog::ShowPanel(int16_t index) {
  if (!m_hWnd || index < 0 || index > 2) return;
  // The loop visits all three panels, so showing one also hides the others and releases their
  // buttons. An index outside 0 to 2 changes nothing.
  for (int16_t i = 0; i < 3; ++i) {
    if (HWND panel = GetDlgItem(m_hWnd, kPanels[i]))
      ShowWindow(panel, i == index ? SW_SHOW : SW_HIDE);
    SendDlgItemMessage(m_hWnd, kPanelButtons[i], WM_USER + 1, i == index ? 1 : 0, 0);
  }
}

int16_t CDimensionsDialog::OnInitDialog(HWND focus) {
  framework::InitEventMapEntry(kHelpButton, dialogs::GetHelpButtonCommand(), 0, &m_map[10]);
  m_units.OnParentChanged();
  EnsureAngleUnit();
  ShowPanel(0);
  dialogs::FillPrecisionList(Pages());
  const int16_t answer = CQmModelessDialog::OnInitDialog(focus);
  // The selection and the edits that change its symbols refill the panels too.
  if (!m_listening) {
    // The m_listening test makes opening an already listening dialog add nothing, so each
    // AddListener is matched by one RemoveListener in Close, StopListeningOnDestroy or the
    // destructor.
    foundation::SelectionStateContext().AddListener(this);
    foundation::EditStateContext().AddListener(this);
    m_listening = true;
  }
  StartListening(focus);
  return answer;
}

void CDimensionsDialog::Close(int16_t result) {
  if (m_listening) {
    foundation::SelectionStateContext().RemoveListener(this);
    foundation::EditStateContext().RemoveListener(this);
    m_listening = false;
  }
  StopListeningAndClose(result);
}

// Both contexts lead to the same full refill, so it does not matter which one reported. The
// summary is rebuilt from nothing, and bits cleared by earlier edits come back as gathered.
void CDimensionsDialog::OnChange(foundation::CStateContext*) {
  if (m_hWnd) FillFromSelection();
}

void CDimensionsDialog::EnsureAngleUnit() {
  // Settings without an angle unit of their own would show the custom angle in tenths.
  if (!m_units.angleUnit.name.empty()) return;
  if (const foundation::UnitDef* degrees = foundation::GetBuiltinUnit(foundation::UNIT_DEGREES))
    foundation::SetAngleUnit(m_units, nullptr, *degrees);
}

// Resets the summary, then lets each selected symbol add to it. A_SUMMARISED tells afterwards
// whether a dimension was among them; without it the panels show the defaults for new dimensions.
void CDimensionsDialog::FillFromSelection() {
  m_summary = Attributes{};
  // Must be set before the first control is written: setting an edit's text sends EN_CHANGE, which
  // would reach DispatchEvent and clear mixed bits that were just gathered.
  m_filling = true;
  EnsureAngleUnit();
  if (document::CViewRecord* view = document::GetActiveView()) {
    document::ForEachSelected(
        [this](document::CSelection&, const document::CSymbol* symbol) -> int16_t {
          return document::GatherDimensionAttributes(symbol, m_summary);
        },
        view->selection);
  }
  const dialogs::DimensionPages pages = Pages();
  if (m_summary.mixedA & Attributes::A_SUMMARISED) {
    foundation::UnitDef unit = m_summary.unit;
    // The summary keeps the precision apart from the unit, so it is put into the unit before the
    // fields take it for display.
    unit.decimals = m_summary.precision;
    foundation::SetFirstUnit(m_units, nullptr, unit);
    dialogs::FillGeneralPageFromSummary(pages, m_summary);
    dialogs::FillOrientationFromSummary(pages, m_summary);
    dialogs::FillPositionFromSummary(pages, m_summary);
    dialogs::SelectPrecisionEntry(pages, true, m_summary, m_summary.precision);
  } else {
    const document::CDimensionUnitSettings& defaults = document::DimensionUnitSettings();
    const foundation::UnitDef unit = defaults.Unit();
    foundation::SetFirstUnit(m_units, nullptr, unit);
    dialogs::FillGeneralPageFromSettings(pages, defaults.settings);
    dialogs::FillOrientationFromSettings(pages, defaults.settings);
    dialogs::FillPositionFromSettings(pages, defaults.settings);
    dialogs::SelectPrecisionEntry(pages, false, m_summary, unit.decimals);
  }
  // Comes after the pages are filled because the dial takes its position from the angle field.
  TurnDial();
  m_filling = false;
}

// The dial is a child of the orientation panel, not of the dialog, hence the two steps. The result
// is 0 when either window is missing.
HWND CDimensionsDialog::DialWindow() const {
  HWND panel = m_hWnd ? GetDlgItem(m_hWnd, DIMDLG_ORIENTATION_PANEL) : 0;
  return panel ? GetDlgItem(panel, dialogs::DIMCTL_ANGLE_DIAL) : 0;
}

void CDimensionsDialog::TurnDial() {
  HWND dial = DialWindow();
  if (!dial) return;
  const int32_t tenths = m_angle.Edit().BlankState() == 1 ? 0 : m_angle.CommittedAngle();
  m_turningDial = true;
  // The field holds tenths of a degree and the dial whole degrees, so 455 turns it to 45. If the
  // dial reports this as a change, m_turningDial makes DispatchEvent ignore it; otherwise 45 would
  // be committed back as 450 and the half degree lost.
  SendMessage(dial, kDialSetValue, WPARAM(tenths / 10), 0);
  m_turningDial = false;
}

// Besides returning the settings it updates the mixed bits in m_summary through the references a
// and b. A caller that needs those bits must read them after this call, as ApplyDimensionStyle
// does.
Settings CDimensionsDialog::ReadPanels() {
  const dialogs::DimensionPages pages = Pages();
  Settings s;
  uint8_t& a = m_summary.mixedA;
  uint8_t& b = m_summary.mixedB;
  // The unit with the chosen precision (none chosen: the unit's own).
  foundation::UnitDef unit = m_units.primaryUnit;
  const auto precision =
      int16_t(SendDlgItemMessage(pages.general, dialogs::DIMCTL_PRECISION, CB_GETCURSEL, 0, 0));
  // The list position is the number of decimals, so entry 3 gives three. With nothing chosen
  // CB_GETCURSEL answers -1, and the unit keeps its own decimals.
  if (precision >= 0 && precision <= 4) unit.decimals = uint8_t(precision);
  document::SetDimensionUnit(s.format, unit);
  s.format.prefix = dialogs::GetControlText(pages.general, dialogs::DIMCTL_PREFIX);
  s.format.suffix = dialogs::GetControlText(pages.general, dialogs::DIMCTL_SUFFIX);
  // The lengths: a blank field is mixed, one holding a value is not.
  Mark(a, Attributes::A_GAP, m_gap.Edit().BlankState() == 1);
  Mark(a, Attributes::A_EXTENSION, m_extension.Edit().BlankState() == 1);
  Mark(b, Attributes::B_ARROW_LENGTH, m_arrowLength.Edit().BlankState() == 1);
  Mark(b, Attributes::B_ANGLE, m_angle.Edit().BlankState() == 1);
  // The values are read even from blank fields; the mixed bits set just above tell that such a
  // value does not count.
  s.gap = m_gap.GetValue();
  s.extension = m_extension.GetValue();
  s.outsideArrowLength = m_arrowLength.GetValue();
  s.angle = int16_t(m_angle.GetValue());
  // The check boxes: the third state is mixed.
  const uint16_t extensions =
      dialogs::GetControlValue(pages.general, dialogs::DIMCTL_SHOW_EXTENSIONS);
  const uint16_t text = dialogs::GetControlValue(pages.general, dialogs::DIMCTL_SHOW_TEXT);
  const uint16_t arrows = dialogs::GetControlValue(pages.general, dialogs::DIMCTL_OUTSIDE_ARROWS);
  Mark(a, Attributes::A_SHOW_EXTENSIONS, extensions == 2);
  Mark(a, Attributes::A_SHOW_TEXT, text == 2);
  Mark(b, Attributes::B_OUTSIDE_ARROWS, arrows == 2);
  // An indeterminate box reads as false here, and its KEEP flag below marks that false as not
  // meant.
  s.showExtensions = extensions == 1;
  s.showText = text == 1;
  s.outsideArrows = arrows == 1;
  // The radio groups: none pressed is mixed.
  const int16_t orientation = CheckedIndex(pages.orientation, dialogs::DIMCTL_ORIENTATION_FIRST,
                                           dialogs::DIMCTL_ORIENTATION_LAST);
  const int16_t hpos =
      CheckedIndex(pages.position, dialogs::DIMCTL_HPOS_FIRST, dialogs::DIMCTL_HPOS_LAST);
  const int16_t vpos =
      CheckedIndex(pages.position, dialogs::DIMCTL_VPOS_FIRST, dialogs::DIMCTL_VPOS_LAST);
  // These lines set bits but never clear them, unlike Mark. Clearing is left to DispatchEvent when
  // the user presses a radio of the group.
  if (orientation < 0) b |= Attributes::B_ORIENTATION;
  if (hpos < 0) b |= Attributes::B_HPOS;
  if (vpos < 0) b |= Attributes::B_VPOS;
  s.orientation = orientation < 0 ? 0 : orientation;
  s.hpos = hpos < 0 ? 0 : hpos;
  s.vpos = vpos < 0 ? 0 : vpos;

  using S = Settings;
  // Turns the mixed bits into the record's KEEP flags. Unit, decimals, prefix, suffix and angle
  // get no flag here; ApplyDimensionStyle settles them for each dimension in turn.
  auto keep = [&s](bool mixed, uint32_t flag) {
    if (mixed) s.unchanged |= flag;
  };
  keep(a & Attributes::A_GAP, S::KEEP_GAP);
  keep(a & Attributes::A_EXTENSION, S::KEEP_EXTENSION);
  keep(b & Attributes::B_ARROW_LENGTH, S::KEEP_ARROW_LENGTH);
  keep(a & Attributes::A_SHOW_EXTENSIONS, S::KEEP_SHOW_EXTENSIONS);
  keep(a & Attributes::A_SHOW_TEXT, S::KEEP_SHOW_TEXT);
  keep(b & Attributes::B_OUTSIDE_ARROWS, S::KEEP_OUTSIDE_ARROWS);
  keep(b & Attributes::B_ORIENTATION, S::KEEP_ORIENTATION);
  keep(b & Attributes::B_HPOS, S::KEEP_HPOS);
  keep(b & Attributes::B_VPOS, S::KEEP_VPOS);
  return s;
}

// Has two outcomes, told apart by A_SUMMARISED: without a summarised dimension the defaults for
// new ones are updated, otherwise each selected dimension is rewritten as one undo step. Without
// an active view it does nothing.
void CDimensionsDialog::ApplyDimensionStyle() {
  document::CViewRecord* view = document::GetActiveView();
  if (!view) return;
  const Settings s = ReadPanels();
  const uint8_t a = m_summary.mixedA;
  const uint8_t b = m_summary.mixedB;
  if (!(a & Attributes::A_SUMMARISED)) {
    // No dimension selected: the settings of new dimension lines.
    document::CDimensionUnitSettings& defaults = document::DimensionUnitSettings();
    Settings stored = s;
    // The defaults are a complete record with no earlier dimension behind them, so no part is
    // marked as kept.
    stored.unchanged = 0;
    const foundation::UnitDef unit = document::DimensionUnit(s.format);
    const bool unitChanged = !foundation::UnitDefsEqual(unit, defaults.Unit()) ||
                             unit.decimals != defaults.Unit().decimals;
    // A reference, not a copy: the comparisons and the two lines that take the old unit and
    // precision must run before defaults.settings is overwritten below.
    const Settings& old = defaults.settings;
    const bool changed = old.extension != s.extension || old.gap != s.gap ||
                         old.outsideArrowLength != s.outsideArrowLength ||
                         old.showText != s.showText || old.showExtensions != s.showExtensions ||
                         old.outsideArrows != s.outsideArrows || old.orientation != s.orientation ||
                         old.angle != s.angle || old.hpos != s.hpos || old.vpos != s.vpos ||
                         old.format.prefix != s.format.prefix ||
                         old.format.suffix != s.format.suffix;
    // The old unit and precision go back into the record so that SetUnit below is what changes
    // them, and only when they differ.
    stored.format.unit = old.format.unit;
    stored.format.precision = old.format.precision;
    // One batch: the listeners hear of the unit and the values as one change, and of
    // nothing when nothing changed.
    foundation::CStateContext::BatchToken batch = defaults.BeginBatch();
    defaults.settings = stored;
    if (unitChanged) defaults.SetUnit(unit, this);
    if (changed) defaults.NotifyChange(this);
    defaults.EndBatch(batch, this);
    return;
  }
  document::CSelection* marks = view->SuspendSelectionMarks();
  // Recorded before the walk, while the symbols still have their old state.
  RecordUndoBySymbolState(view->selection, document::UNDO_DIMENSION_STYLE_CHANGE);
  framework::CToolBase* tool = framework::GetCurrentTool();
  if (tool) tool->SuspendFeedback(0);
  document::EnumSelection(
      [&](document::CSelection& walk, const document::CSymbol* symbol) -> int16_t {
        if (!AsDimension(symbol)) return 1;
        // The walk hands out const symbols, so the edit is made on the symbol that
        // ReplaceCurrentSymbol puts in its place.
        auto* dimension =
            dynamic_cast<document::CDimensionWithText*>(document::ReplaceCurrentSymbol(walk));
        // A dimension that cannot be made private is left as it is.
        if (!dimension) return 1;
        Settings own = s;
        // Each mixed part of the value text stays as the dimension has it.
        const document::DimensionTextFormat& format = dimension->TextFormat();
        foundation::UnitDef unit = (a & Attributes::A_UNIT) ? document::DimensionUnit(format)
                                                            : document::DimensionUnit(s.format);
        // Set after the unit is chosen, since either source brings its own decimals. With mixed
        // units and a chosen precision of 2, a millimetre and an inch dimension each keep their
        // unit and both get two decimals.
        unit.decimals =
            (a & Attributes::A_DECIMALS) ? uint8_t(format.precision) : uint8_t(s.format.precision);
        // Starts from the dimension's own format, so a prefix or suffix that is still mixed
        // survives; the agreed parts are then written over it.
        own.format = format;
        document::SetDimensionUnit(own.format, unit);
        if (!(b & Attributes::B_PREFIX)) own.format.prefix = s.format.prefix;
        if (!(b & Attributes::B_SUFFIX)) own.format.suffix = s.format.suffix;
        if (b & Attributes::B_ANGLE) own.angle = dimension->TextAngle();
        if (auto* lines = dynamic_cast<document::CDimensionSymbol*>(dimension))
          document::ApplyDimensionSettings(*lines, own);
        else
          document::ApplyDimensionSettings(*dimension, own);
        return 1;
      },
      view->selection);
  // The changes are committed before their repaint area is taken. Feedback and marks then resume
  // in the reverse order of their suspension.
  view->selection.Commit();
  view->InvalidateChangedArea(view->selection.TakeRepaintArea(), 0);
  if (tool) tool->ResumeFeedback(0);
  view->ResumeSelectionMarks(marks);
}

// The base class handles the event first, and its answer is returned for most controls. The switch
// then adds the dialog's part: clearing mixed bits, keeping dial and angle field together, and
// running the buttons.
int16_t CDimensionsDialog::DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                                         framework::CEventTarget* target) {
  const int16_t answer = CQmModelessDialog::DispatchEvent(id, code, control, target);
  uint8_t& a = m_summary.mixedA;
  uint8_t& b = m_summary.mixedB;
  auto clear = [this](uint8_t& mixed, uint8_t bit) {
    if (!m_filling) mixed &= uint8_t(~bit);
  };
  switch (id) {
    case DIMDLG_GENERAL_BUTTON:
    case DIMDLG_ORIENTATION_BUTTON:
    case DIMDLG_POSITION_BUTTON:
      // The distance from the first button is the panel index, so button 12 shows panel 2.
      if (code == framework::EVT_EXECUTE) ShowPanel(int16_t(id - DIMDLG_GENERAL_BUTTON));
      return 1;
    case dialogs::DIMCTL_PREFIX:
      if (code == EN_CHANGE) clear(b, Attributes::B_PREFIX);
      return answer;
    case dialogs::DIMCTL_SUFFIX:
      if (code == EN_CHANGE) clear(b, Attributes::B_SUFFIX);
      return answer;
    case dialogs::DIMCTL_PRECISION:
      // Closing the list counts as a choice too, because picking the entry already shown need not
      // change the selection.
      if (code == CBN_CLOSEUP || code == CBN_SELCHANGE) clear(a, Attributes::A_DECIMALS);
      return answer;
    case dialogs::DIMCTL_ANGLE_DIAL:
      // Turned by the user: the angle field takes the dial's angle.
      if ((code == kDialChanged || code == kDialChanging) && !m_turningDial) {
        // Whole degrees become tenths, so 45 is committed as 450. The cast to int16_t keeps the
        // sign of a 16-bit answer: 0xFFFB is -5 and gives -50.
        if (HWND dial = DialWindow())
          m_angle.Commit(int32_t(int16_t(SendMessage(dial, kDialGetValue, 0, 0))) * 10);
      }
      return answer;
    case dialogs::DIMGROUP_ANGLE * 256 + 1:
      if (code == dialogs::kMeasureCommitCode) TurnDial();
      return answer;
    case dialogs::DIMGROUP_ANGLE * 256 + 2:
      // A committed value, or a step of the spinner (which the quiet field tells no one).
      if (code == dialogs::kMeasureCommitCode || code == 0 || code == 1) TurnDial();
      return answer;
    case IDOK:
      // Apply leaves the dialog open, so the user can go on to other dimensions.
      if (code == framework::EVT_EXECUTE) ApplyDimensionStyle();
      return 1;
    case IDCANCEL:
      if (code == framework::EVT_EXECUTE) Close(0);
      return 1;
    default:
      break;
  }
  // Pressing a radio settles its group: the mixed bit goes, and Apply then gives the pressed
  // setting to all the selected dimensions.
  if (code == framework::EVT_EXECUTE) {
    if (id >= dialogs::DIMCTL_ORIENTATION_FIRST && id <= dialogs::DIMCTL_ORIENTATION_LAST)
      clear(b, Attributes::B_ORIENTATION);
    else if (id >= dialogs::DIMCTL_HPOS_FIRST && id <= dialogs::DIMCTL_HPOS_LAST)
      clear(b, Attributes::B_HPOS);
    else if (id >= dialogs::DIMCTL_VPOS_FIRST && id <= dialogs::DIMCTL_VPOS_LAST)
      clear(b, Attributes::B_VPOS);
  }
  return answer;
}

CDimensionOptionsCommand::~CDimensionOptionsCommand() = default;

int16_t CDimensionOptionsCommand::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                              framework::CEventRouter* sender) {
  if (!m_dialog && code != framework::EVT_EXECUTE) {
    // A question before the first run: a dialog made for it alone answers.
    CDimensionsDialog asked;
    // The temporary dialog registers itself in its constructor and withdraws in its destructor, so
    // GetDimensionsDialog answers null again once the question is done.
    return asked.HandleEvent(id, code, control, sender);
  }
  if (!m_dialog) m_dialog = std::make_unique<CDimensionsDialog>();
  return m_dialog->HandleEvent(id, code, control, sender);
}

}  // namespace app
