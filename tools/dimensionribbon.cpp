/*
 * Runs the ribbon for dimension tools, which shows the unit, decimals, options and line ends of
 * dimensions and applies what is picked there. One listener hangs on several shared state contexts
 * and on the ribbon's own unit state; each change comes back through it and refreshes the
 * controls. A selection change walks the selected dimensions into a working unit and summary
 * flags, and a later pick reads those flags to decide what to write. Picks go to the selected
 * dimensions as an undoable change, or to the shared dimension settings when no dimension is
 * selected. Listening starts in OnInitDialog and has to end before the window or the ribbon goes.
 */
#include "tools/dimensionribbon.h"

#include "app/attributemenus.h"
#include "dialogs/availableunits.h"
#include "dialogs/commandpanel.h"
#include "dialogs/toolgroups.h"
#include "document/dimension.h"
#include "document/dimensionunits.h"
#include "document/selection.h"
#include "document/symbol.h"
#include "document/viewrecord.h"
#include "foundation/format.h"
#include "foundation/locale.h"
#include "framework/mainwindow.h"
#include "framework/tool.h"
#include "framework/toolcontexts.h"
#include "graphics/lineends.h"
#include "tools/creationtool.h"

namespace tools {

namespace {

// An option's 2-bit state after a switch: on exactly when it was off and available.
uint8_t ToggledOption(uint8_t state) {
  // Either bit set gives 0, which clears both at once: an unavailable option therefore needs two
  // switches to come on, the first to become available and the second to be set.
  return (state & (document::DIMOPTION_ON | document::DIMOPTION_UNAVAILABLE)) == 0
             ? uint8_t(document::DIMOPTION_ON)
             : uint8_t(0);
}

// The ribbon's tool buttons (the horizontal, vertical and aligned dimension tools).
constexpr uint16_t kToolButtons[] = {5120, 5121, 5122};
// The group of the ribbon's tools, and the button of the tool the ribbon comes with.
constexpr int16_t kDimensionToolGroup = 7;
constexpr uint16_t kAlignedDimensionButton = 5122;

// Null stands for "not a dimension with text", whether the symbol is null, of another type or
// fails the cast, so the selection walks need just one test to pass over a symbol.
const document::CDimensionWithText* AsDimension(const document::CSymbol* symbol) {
  if (!symbol || symbol->Type() != document::SYMTYPE_DIMENSION) return nullptr;
  return dynamic_cast<const document::CDimensionWithText*>(symbol);
}

// A null ribbon window gives a null item, so callers can run while the ribbon is closed and need
// to test only the result.
HWND Item(HWND ribbon, uint16_t id) {
  return ribbon ? GetDlgItem(ribbon, id) : 0;
}

void EnableItem(HWND ribbon, uint16_t id, bool on) {
  if (HWND item = Item(ribbon, id)) EnableWindow(item, on);
}

}  // namespace

// Builds the sample text of an entry: 0 decimals gives "x", and 2 decimals with a comma as
// separator gives "x,xx". A negative count is treated like 0.
std::string DecimalsEntryText(int16_t decimals, char separator) {
  std::string text = "x";
  if (decimals > 0) text += separator + std::string(size_t(decimals), 'x');
  return text;
}

bool CDimensionRibbon::CUnitState::GetUnit(int16_t, foundation::UnitDef& out) const {
  out = unit;
  return true;
}

// The notification is what carries a picked unit on: the ribbon hears it as a change of
// m_unitState and applies it there if a pick is pending.
void CDimensionRibbon::CUnitState::SetUnit(int16_t, const foundation::UnitDef& chosen) {
  unit = chosen;
  NotifyChange(nullptr);
}

// The dialog works on a scratch settings object, and the unit is read back from that. True means
// the dialog was run, not that a unit was changed; false is answered only when there is no dialog.
bool CDimensionRibbon::CUnitState::RunUnitSelection(int16_t, uint8_t options) {
  dialogs::CAvailableUnitsDialog* dialog = dialogs::GetAvailableUnitsDialog();
  if (!dialog) return false;
  foundation::CInheritedSettings chosen(nullptr);
  // Seeding the scratch settings with the present unit means that a dialog which leaves them alone
  // yields an equal unit, and so no change is announced.
  foundation::SetFirstUnit(chosen, nullptr, unit);
  const uint8_t flags =
      uint8_t(dialogs::AVAILUNITS_LENGTHS | dialogs::AVAILUNITS_HORIZONTAL |
              ((options & chrome::UNITOPT_ALL_SCOPES) ? dialogs::AVAILUNITS_CUSTOM : 0));
  dialog->Prepare(unit, &chosen, 0, flags);
  (void)dialog->HandleEvent(dialogs::kAvailableUnitsTemplate, framework::EVT_EXECUTE, nullptr,
                            nullptr);
  foundation::UnitDef picked = chosen.primaryUnit;
  // Decimals belong to the ribbon's own picker, so the present count is put back before the
  // comparison. A unit that shows 2 decimals keeps 2 whatever count the dialog returned.
  picked.decimals = unit.decimals;
  if (!foundation::UnitDefsEqual(picked, unit)) SetUnit(0, picked);
  return true;
}

int16_t CDimensionRibbon::FrameForwarder::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                                      framework::CEventRouter* sender) {
  // The line-end picker shows and sets the line ends of dimension lines.
  app::CLineEndsMenu* ends =
      (id >> 8) == app::ATTRGROUP_LINE_ENDS ? app::GetLineEndsMenu() : nullptr;
  // The line-ends menu is pointed at the dimension line ends for this one event only. The earlier
  // target has to be put back afterwards, or other users of the menu would go on editing dimension
  // line ends.
  foundation::CStateContext* was = ends ? ends->Target() : nullptr;
  if (ends) ends->SetTarget(&document::DimensionLineEnds());
  const int16_t answer = app::CMainFrameForwarder::HandleEvent(id, code, control, sender);
  if (ends) ends->SetTarget(was);
  return answer;
}

CDimensionRibbon::CDimensionRibbon()
    : app::CRibbonPane(kDimensionRibbonTemplate, kRibbonArea, kDimensionRibbonTemplate,
                       RIBBONPANE_TAKES_AREA),
      m_unitDisplay(&m_unitState, &m_unitState, foundation::UNITSCOPE_LINEAR,
                    chrome::UNITOPT_ALL_SCOPES) {
  // These four controls are answered by the ribbon itself, and DispatchEvent gives them their
  // meaning. An id not added here goes to the forwarder.
  AddMember(DIMRIBBON_FIRST_OPTION, &m_plain);
  AddMember(DIMRIBBON_SECOND_OPTION, &m_plain);
  AddMember(DIMRIBBON_UNIT_DISPLAY, &m_unitDisplay);
  AddMember(DIMRIBBON_DECIMALS, &m_plain);
  // Every other control's command is the main window's, the line-end picker's for the lines.
  ForwardOthersTo(&m_forwarder);
  m_unitState.unit = document::DimensionUnitSettings().Unit();
}

// Covers a ribbon destroyed while still registered; after WM_DESTROY has already ended the
// listening this does nothing.
CDimensionRibbon::~CDimensionRibbon() {
  StopListening();
}

void CDimensionRibbon::RelayoutAround() {
  if (HWND main = framework::GetMainWindow()) dialogs::RelayoutWindow(main);
}

// The command is a toggle: it closes an open ribbon and otherwise tries to open one. The query
// also answers 1 while the ribbon is open without a drawing, so that it can still be closed.
int16_t CDimensionRibbon::HandleEvent(uint16_t, uint16_t code, CWnd*, framework::CEventRouter*) {
  switch (code) {
    case framework::EVT_EXECUTE:
      if (!framework::GetMainWindow()) return 0;
      if (m_hWnd) {
        CloseRibbon();
        return 1;
      }
      return OpenRibbon();
    case framework::EVT_QUERY:
      // Like the other tool buttons, it waits for a drawing.
      return document::GetActiveView() || m_hWnd ? 1 : 0;
    case framework::EVT_QUERY_CHECKED:
      return m_hWnd ? 1 : 0;
    default:
      return 0;
  }
}

// The order matters: the decimals picker is filled before the contexts are reported, because
// reporting them selects an entry in it.
int16_t CDimensionRibbon::OnInitDialog(HWND focus) {
  // Dimension lines end in the first end shape at both ends.
  const graphics::CShapeLineEnds arrows(1, 1);
  document::DimensionLineEnds().SetObjectClone<graphics::CLineEnds>(&arrows, &m_listener);
  if (HWND picker = Item(m_hWnd, DIMRIBBON_DECIMALS)) {
    SendMessage(picker, CB_RESETCONTENT, 0, 0);
    const char separator = foundation::GetDecimalSeparator();
    // An entry's index is its number of decimals. ShowDecimals and ApplyDimensionUnits use the
    // index directly as the count, so entries must not be reordered or skipped.
    for (int16_t i = 0; i < kDecimalsEntryCount; ++i) {
      char text[32] = {};
      std::string entry;
      if (LoadString(foundation::GetMessageModule(), UINT(kDecimalsEntryString + i), text,
                     sizeof text) > 0) {
        // Resource texts are written with a point, which gives way to the locale's separator:
        // "x.xx" becomes "x,xx" where that is a comma. The fallback text gets the separator
        // directly.
        entry = text;
        for (char& c : entry)
          if (c == '.') c = separator;
      } else {
        entry = DecimalsEntryText(i, separator);
      }
      SendMessage(picker, CB_ADDSTRING, 0, LPARAM(entry.c_str()));
    }
    // The dropped list shows every entry.
    RECT field;
    // The height set on a drop-down combo box includes its list. A closed field 24 high with items
    // of 16 and n entries gets 24 + 16n + 2; a failed item height query returns a negative value
    // and 16 is used.
    GetWindowRect(picker, &field);
    const LRESULT item = SendMessage(picker, CB_GETITEMHEIGHT, 0, 0);
    SetWindowPos(picker, 0, 0, 0, field.right - field.left,
                 (field.bottom - field.top) + int(kDecimalsEntryCount * (item > 0 ? item : 16) + 2),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // Ending any earlier registration first keeps a repeated initialisation from adding the listener
  // twice.
  StopListening();
  m_listening = true;
  foundation::CStateContext* told[] = {&document::SecondDimensionOption(),
                                       &document::DimensionUnitSettings(),
                                       &framework::SelectionContext(), &m_unitState};
  // Each context is reported as soon as it is listened to, so the controls start from the present
  // state. The unit state comes last because the selection before it may set its unit.
  for (foundation::CStateContext* context : told) {
    context->AddListener(&m_listener);
    OnDimensionRibbonContextChanged(context);
  }
  // Only registered, not reported: attaching the listener does not itself copy the dimension line
  // ends into the current line ends.
  document::DimensionLineEnds().AddListener(&m_listener);
  dialogs::CQmPaneDialog::OnInitDialog(focus);
  TakeUpDefaultTool();
  // A ribbon takes no focus from the drawing.
  return 0;
}

// Makes the aligned dimension tool current, but only when the view's current tool is not already
// one of the group. Nothing happens without a view or a tool table, or when that tool is missing
// or unavailable. The table ends at an entry whose command is 0.
void CDimensionRibbon::TakeUpDefaultTool() {
  framework::CToolView* view = framework::GetActiveToolView();
  dialogs::ToolGroupEntry* table = dialogs::ToolGroupTable(kDimensionToolGroup);
  if (!view || !table || dialogs::FindCurrentToolEntry(view, table) >= 0) return;
  for (int16_t i = 0; table[i].command; ++i) {
    framework::CToolBase* tool = table[i].tool;
    if (table[i].command != kAlignedDimensionButton || !tool || !tool->IsAvailable()) continue;
    // The ribbon shows already: the tool becoming current does not show it again.
    dialogs::CQmDialog* before = dialogs::RibbonInActivation();
    dialogs::RibbonInActivation() = this;
    // The tool is given the command choice before it becomes current, so that it is activated with
    // the choice already made.
    tool->TakeCommandChoice(kAlignedDimensionButton);
    view->SetTool(tool, 1);
    dialogs::RibbonInActivation() = before;
    return;
  }
}

// Mirrors the registrations of OnInitDialog: a context added there must be removed here too. The
// flag makes repeated calls harmless.
void CDimensionRibbon::StopListening() {
  if (!m_listening) return;
  m_listening = false;
  document::SecondDimensionOption().RemoveListener(&m_listener);
  document::DimensionUnitSettings().RemoveListener(&m_listener);
  framework::SelectionContext().RemoveListener(&m_listener);
  m_unitState.RemoveListener(&m_listener);
  document::DimensionLineEnds().RemoveListener(&m_listener);
}

LRESULT CDimensionRibbon::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Listening ends before the base class handles the destruction, so no later change reaches
  // controls that are going away.
  if (message == WM_DESTROY) StopListening();
  return dialogs::CQmPaneDialog::WindowProc(message, wParam, lParam);
}

// The base class dispatches first; its answer is then replaced for queries about the four own
// controls, and the second switch carries out clicks and picks.
int16_t CDimensionRibbon::DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                                        framework::CEventTarget* target) {
  int16_t answer = dialogs::CQmPaneDialog::DispatchEvent(id, code, control, target);
  // When a dimension tool becomes current the ribbon's controls are refreshed from what their
  // commands answer: the ribbon's own controls answer from the state they show, so that the
  // options stay as they are set and the unit controls stay usable with a drawing.
  if (code == framework::EVT_QUERY || code == framework::EVT_QUERY_CHECKED) {
    const bool query = code == framework::EVT_QUERY;
    // For a query the answer is whether the option is available, for a checked query whether its
    // on bit is set. An option that is unavailable but on answers 0 to the first and nonzero to
    // the second.
    const auto fromOption = [query](uint8_t option) -> int16_t {
      return query ? !(option & document::DIMOPTION_UNAVAILABLE)
                   : (option & document::DIMOPTION_ON);
    };
    switch (id) {
      case DIMRIBBON_FIRST_OPTION:
        answer = fromOption(document::DimensionUnitSettings().FirstOption());
        break;
      case DIMRIBBON_SECOND_OPTION:
        answer = fromOption(document::SecondDimensionOption().state);
        break;
      case DIMRIBBON_UNIT_DISPLAY:
      case DIMRIBBON_DECIMALS:
        answer = query && document::GetActiveView() != nullptr;
        break;
      default:
        break;
    }
  }
  switch (id) {
    case DIMRIBBON_UNIT_DISPLAY:
      // The click opens the popup of units; the pick comes back as a change of the unit
      // state, which then applies.
      if (code == framework::EVT_EXECUTE) {
        m_applyPending = true;
        // A unit picked by the user is meant for all selected dimensions, so they no longer count
        // as differing. While the flag stood, ApplyUnitsToDimension would leave each one its own
        // unit.
        if (!m_updating) m_summary &= uint8_t(~DIMSUMMARY_UNITS_DIFFER);
      } else {
        // Any other event of this control drops the pending pick, so that a later change of the
        // unit state is not taken for one.
        m_applyPending = false;
      }
      break;
    case DIMRIBBON_DECIMALS:
      if (code == CBN_CLOSEUP) {
        if (!m_updating) m_summary &= uint8_t(~DIMSUMMARY_DECIMALS_DIFFER);
        // True makes the picker's selected entry the source of the decimals instead of the unit
        // state.
        ApplyDimensionUnits(true);
      }
      break;
    // A click switches the option on only from off and available; an option
    // marked as not applying becomes available again, switched off.
    case DIMRIBBON_FIRST_OPTION:
      if (code == framework::EVT_EXECUTE) {
        document::CDimensionUnitSettings& settings = document::DimensionUnitSettings();
        // The check box is not touched here: the changed settings report back and FollowOption
        // brings the box into line.
        settings.SetFirstOption(ToggledOption(settings.FirstOption()), nullptr);
      }
      break;
    case DIMRIBBON_SECOND_OPTION:
      if (code == framework::EVT_EXECUTE) {
        document::CDimensionOptionContext& option = document::SecondDimensionOption();
        option.state = ToggledOption(option.state);
        option.NotifyChange(nullptr);
      }
      break;
    default:
      break;
  }
  return answer;
}

void CDimensionRibbon::OnDimensionRibbonContextChanged(foundation::CStateContext* context) {
  if (context == &framework::SelectionContext()) {
    OnSelectionChanged();
  } else if (context == &m_unitState) {
    // The unit state also changes when the selection does. Only a pending pick may write to
    // dimensions; otherwise the change is merely shown.
    if (m_applyPending) {
      ApplyDimensionUnits(false);
      m_applyPending = false;
    }
    ShowDecimals();
  } else if (context == &document::SecondDimensionOption()) {
    FollowOption(DIMRIBBON_SECOND_OPTION, document::SecondDimensionOption().state);
  } else if (context == &document::DimensionUnitSettings()) {
    FollowOption(DIMRIBBON_FIRST_OPTION, document::DimensionUnitSettings().FirstOption());
  } else if (context == &document::DimensionLineEnds()) {
    foundation::CurrentLineEndsHolder().SetObjectClone(
        document::DimensionLineEnds().GetObjectAs<graphics::CLineEnds>(), nullptr);
  }
}

// Refreshes the buttons, then summarises the selected dimensions into the unit state. With no
// dimension among the selected symbols the unit of the shared settings is shown.
void CDimensionRibbon::OnSelectionChanged() {
  // The commands' controls, and what needs an open drawing.
  const auto askFrame = [this](uint16_t id, uint16_t code) {
    return MainFrameForwarder().HandleEvent(id, code, nullptr, nullptr);
  };
  for (uint16_t id : kToolButtons) {
    HWND button = Item(m_hWnd, id);
    if (!button) continue;
    const bool enabled = askFrame(id, framework::EVT_QUERY) != 0;
    EnableWindow(button, enabled);
    // The checked query is made only for an enabled button; a disabled one is shown unchecked.
    SendMessage(button, BM_SETCHECK, enabled && askFrame(id, framework::EVT_QUERY_CHECKED), 0);
  }
  EnableItem(m_hWnd, DIMRIBBON_LINE_ENDS, askFrame(DIMRIBBON_LINE_ENDS, framework::EVT_QUERY));
  document::CViewRecord* view = document::GetActiveView();
  for (uint16_t id : {DIMRIBBON_DIMENSIONS_DIALOG, DIMRIBBON_UNIT_DISPLAY, DIMRIBBON_DECIMALS})
    EnableItem(m_hWnd, id, view != nullptr);

  m_summary &=
      uint8_t(~(DIMSUMMARY_SELECTED | DIMSUMMARY_UNITS_DIFFER | DIMSUMMARY_DECIMALS_DIFFER));
  // While this is set, ShowDecimals shows no entry for disagreeing decimals, and dispatched picks
  // leave the differ flags alone. It must therefore span the walk and both notifications.
  m_updating = true;
  document::CSelection* selection = framework::SelectionContext().Selection();
  document::CSelection* marks = view ? view->SuspendSelectionMarks() : nullptr;
  if (selection && selection->count > 0) {
    document::SelectionForEachReverse(
        [&](document::CSelection&, const document::CSymbol* symbol) {
          return CollectDimensionUnits(symbol, *this);
        },
        *selection);
    m_unitState.unit = m_workingUnit;
    m_unitState.NotifyChange(nullptr);
  }
  // The walk found no dimension, so the working unit says nothing about this selection and the
  // shared unit replaces it.
  if (!(m_summary & DIMSUMMARY_SELECTED)) {
    m_unitState.unit = document::DimensionUnitSettings().Unit();
    m_unitState.NotifyChange(nullptr);
  }
  m_updating = false;
  if (view) view->ResumeSelectionMarks(marks);
}

void CDimensionRibbon::ShowDecimals() {
  HWND picker = Item(m_hWnd, DIMRIBBON_DECIMALS);
  if (!picker) return;
  int16_t index = m_unitState.unit.decimals;
  // Disagreeing decimals, and decimals the picker has no entry for, show no entry.
  if ((m_updating && (m_summary & DIMSUMMARY_DECIMALS_DIFFER)) || index >= kDecimalsEntryCount)
    index = -1;
  SendMessage(picker, CB_SETCURSEL, WPARAM(index), 0);
}

void CDimensionRibbon::FollowOption(uint16_t box, uint8_t state) {
  HWND item = Item(m_hWnd, box);
  if (!item) return;
  // The control's look is packed like an option state, checked as 1 and disabled as 2, so a
  // checked, disabled box reads 3. The comparison relies on the option bits having those same
  // values; a match leaves the window untouched.
  const uint8_t shown = uint8_t((SendMessage(item, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0) |
                                (IsWindowEnabled(item) ? 0 : 2));
  if (shown == (state & 3)) return;
  EnableWindow(item, !(state & document::DIMOPTION_UNAVAILABLE));
  SendMessage(item, BM_SETCHECK, (state & document::DIMOPTION_ON) ? BST_CHECKED : BST_UNCHECKED, 0);
}

// Keeps the unit in m_workingUnit with its old decimals and the wanted count in m_decimals.
// ApplyUnitsToDimension tells from a difference between the two that the decimals were changed.
void CDimensionRibbon::ApplyDimensionUnits(bool fromPicker) {
  m_workingUnit = m_unitState.unit;
  if (fromPicker) {
    const LRESULT chosen = SendMessage(Item(m_hWnd, DIMRIBBON_DECIMALS), CB_GETCURSEL, 0, 0);
    // A list closed without an entry chosen asks for nothing.
    if (chosen < 0 || chosen >= kDecimalsEntryCount) return;
    m_decimals = int16_t(chosen);
  } else {
    m_decimals = m_workingUnit.decimals;
  }
  if (m_summary & DIMSUMMARY_SELECTED) {
    document::CSelection* selection = framework::SelectionContext().Selection();
    if (!selection) return;
    document::CViewRecord* view = document::GetActiveView();
    document::CSelection* marks = view ? view->SuspendSelectionMarks() : nullptr;
    // The symbols' state has to be recorded before the walk replaces them, or undo would have no
    // earlier state to return to.
    RecordUndoBySymbolState(*selection, kUndoDimensionStyleChange);
    framework::CToolBase* tool = framework::GetCurrentTool();
    if (tool) tool->SuspendFeedback(0);
    document::EnumSelection(
        [&](document::CSelection& walk, const document::CSymbol* symbol) {
          return ApplyUnitsToDimension(walk, symbol, *this);
        },
        *selection);
    selection->Commit();
    // The repaint area is taken after the commit and before tool feedback and selection marks
    // return, in the reverse order of their suspension.
    if (view) view->InvalidateChangedArea(selection->TakeRepaintArea(), 0);
    if (tool) tool->ResumeFeedback(0);
    if (view) view->ResumeSelectionMarks(marks);
    return;
  }
  document::CDimensionUnitSettings& settings = document::DimensionUnitSettings();
  foundation::CStateContext::BatchToken token = settings.BeginBatch();
  // With a unit of 2 decimals and entry 3 picked, the shared settings receive the same unit with 3
  // decimals.
  if (m_decimals != m_workingUnit.decimals) m_workingUnit.decimals = uint8_t(m_decimals);
  settings.SetUnit(m_workingUnit, &m_listener);
  settings.EndBatch(token, &m_listener);
}

// The first dimension visited sets the reference unit, and later ones only raise the differ flags.
// Decimals of 2, 2 and 3 raise the decimals flag at the third while the reference stays at 2. The
// selected flag doubles as "a first one was seen", so it must be cleared before a walk.
int16_t CollectDimensionUnits(const document::CSymbol* symbol, CDimensionRibbon& ribbon) {
  const document::CDimensionWithText* dimension = AsDimension(symbol);
  if (!dimension) return 1;
  const foundation::UnitDef unit = document::DimensionUnit(dimension->TextFormat());
  if (!(ribbon.m_summary & DIMSUMMARY_SELECTED)) {
    ribbon.m_workingUnit = unit;
    ribbon.m_decimals = unit.decimals;
  } else {
    if (!(ribbon.m_summary & DIMSUMMARY_UNITS_DIFFER) &&
        !foundation::UnitDefsEqual(unit, ribbon.m_workingUnit))
      ribbon.m_summary |= DIMSUMMARY_UNITS_DIFFER;
    if (!(ribbon.m_summary & DIMSUMMARY_DECIMALS_DIFFER) &&
        unit.decimals != ribbon.m_workingUnit.decimals)
      ribbon.m_summary |= DIMSUMMARY_DECIMALS_DIFFER;
  }
  ribbon.m_summary |= DIMSUMMARY_SELECTED;
  return 1;
}

int16_t ApplyUnitsToDimension(document::CSelection& walk, const document::CSymbol* symbol,
                              CDimensionRibbon& ribbon) {
  if (!AsDimension(symbol)) return 1;
  // Changes go to the object returned by the replacement, not to the symbol passed in, which is
  // const and may no longer be the current one.
  auto* dimension =
      dynamic_cast<document::CDimensionWithText*>(document::ReplaceCurrentSymbol(walk));
  // A dimension that cannot be made private is left as it is.
  if (!dimension) return 1;
  document::DimensionTextFormat format = dimension->TextFormat();
  const uint8_t both = DIMSUMMARY_UNITS_DIFFER | DIMSUMMARY_DECIMALS_DIFFER;
  if ((ribbon.m_summary & both) != both) {
    // Where units still differ, each dimension keeps its own and only the decimals can change. One
    // in inches and one in millimetres, both with 2 decimals, keep their units when 3 is picked,
    // and each gets 3 decimals.
    foundation::UnitDef unit = (ribbon.m_summary & DIMSUMMARY_UNITS_DIFFER)
                                   ? document::DimensionUnit(format)
                                   : ribbon.m_workingUnit;
    if (!(ribbon.m_summary & DIMSUMMARY_DECIMALS_DIFFER) &&
        ribbon.m_decimals != ribbon.m_workingUnit.decimals)
      unit.decimals = uint8_t(ribbon.m_decimals);
    document::SetDimensionUnit(format, unit);
  }
  dimension->SetTextFormat(format);
  // Marked after the new format is in place, so that whatever is worked out again for the
  // dimension uses that format.
  dimension->MarkDimensionDirty();
  return 1;
}

}  // namespace tools
