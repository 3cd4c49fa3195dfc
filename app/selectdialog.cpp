/*
 * Runs the modeless dialog that selects symbols of the active drawing by chosen attributes and a
 * property value. A control's command passes through Commands to OnCommand; Select and Append copy
 * the controls into m_search and walk the drawing, with MatchFilter putting that record to the
 * matcher. m_search belongs to the dialog object and not to its window, so the mode and the typed
 * value outlast a closing. Both Reset and a search suspend the view's marks before they touch the
 * selection and resume them afterwards.
 */
#include "app/selectdialog.h"

#include <strings.h>

#include <string>

#include "app/drawview.h"
#include "app/editcommands.h"
#include "app/editoperations.h"
#include "document/selection.h"
#include "document/viewrecord.h"
#include "foundation/statecontext.h"
#include "foundation/taskregistry.h"
#include "foundation/units.h"
#include "graphics/currentattributes.h"
#include "graphics/fontrecord.h"
#include "text/textattrs.h"

namespace app {

using framework::EVT_EXECUTE;
using framework::EVT_QUERY;

namespace {

// The name of a symbol is property 5.
constexpr uint32_t kNameProperty = 5;

// A symbol the selection can take that matches the search.
int16_t MatchFilter(document::CSelection&, const document::CSymbol* symbol, const void* argument) {
  if (!symbol || !argument) return 0;
  // Hidden and locked symbols are refused before the matcher is given the search record.
  if (!symbol->Props().IsShown() || symbol->Props().IsLocked()) return 0;
  // The filter signature passes its argument as const, while the matcher takes a modifiable
  // record. The cast holds because the walks started here pass m_search, which is not const.
  auto* search = static_cast<dialogs::SelectSearch*>(const_cast<void*>(argument));
  return dialogs::MatchSelectSymbol(nullptr, *symbol, *search) ? 1 : 0;
}

// Indexed by attribute kind: index 5, "Font", goes with string 1285. Reordering the texts would
// put them on the wrong rows.
constexpr const char* kAttributeTexts[dialogs::kSelectAttributeCount] = {
    "Interior Fill Style", "Line End Style", "Line Style", "Line Weight",
    "Line Fill",           "Font",           "Font Size"};

// Two missing attributes count as equal and a single missing one as different, so Equals is
// reached only with both present.
template <class T>
bool SameAttribute(const T* a, const T* b) {
  if (!a || !b) return !a && !b;
  return a->Equals(*b);
}

// The dash style and the weight of a line; an invisible line has neither (-1).
int16_t LineDash(const graphics::CLineFill* line) {
  if (!line) return -1;
  if (line->Kind() == graphics::LINEFILL_SOLID)
    return static_cast<const graphics::CSolidLineFill*>(line)->DashStyle();
  if (line->Kind() == graphics::LINEFILL_WIDE)
    return static_cast<const graphics::CWideLineFill*>(line)->dashStyle;
  return -1;
}
int64_t LineWeight(const graphics::CLineFill* line) {
  if (!line) return -1;
  // Zero keeps a hairline apart from the -1 of a missing or invisible line.
  if (line->Kind() == graphics::LINEFILL_SOLID) return 0;  // the hairline
  if (line->Kind() == graphics::LINEFILL_WIDE) {
    const auto* wide = static_cast<const graphics::CWideLineFill*>(line);
    // Both widths go into one number, so a single comparison tests them together: widths 2 and 3
    // give 2 * 4294967296 + 3 = 8589934595. The unsigned cast keeps a negative widthY from
    // spreading its sign over the upper half.
    return (int64_t(wide->widthX) << 32) | uint32_t(wide->widthY);
  }
  return -1;
}

}  // namespace

void FillSelectAttributeList(HWND list) {
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  for (uint16_t kind = 0; kind < dialogs::kSelectAttributeCount; ++kind) {
    const std::string text = foundation::LoadProgramString(uint16_t(kSelectAttributeStrings + kind),
                                                           kAttributeTexts[kind]);
    // Row n stands for kind n only while the list box does not sort, as LB_ADDSTRING places rows
    // by text under LBS_SORT.
    SendMessage(list, LB_ADDSTRING, 0, LPARAM(text.c_str()));
  }
}

bool SymbolHasCurrentAttribute(uint16_t kind, const document::CSymbol& symbol) {
  // May be null; the three line cases below hand it to helpers that accept that.
  const graphics::CLineFill* line = graphics::HeldLine(foundation::CurrentLineContext());
  switch (kind) {
    case dialogs::SELECTATTR_INTERIOR_FILL:
      return SameAttribute(symbol.GetAttr3(), graphics::HeldFill(foundation::CurrentFillContext()));
    case dialogs::SELECTATTR_LINE_ENDS:
      return SameAttribute(symbol.GetAttr2(),
                           foundation::CurrentLineEndsHolder().GetObjectAs<graphics::CLineEnds>());
    case dialogs::SELECTATTR_LINE_STYLE:
      // Only the dash style counts here, so a solid and a wide line with the same dash match.
      return LineDash(symbol.GetAttr1()) == LineDash(line);
    case dialogs::SELECTATTR_LINE_WEIGHT:
      return LineWeight(symbol.GetAttr1()) == LineWeight(line);
    case dialogs::SELECTATTR_LINE_FILL:
      return SameAttribute(symbol.GetAttr1(), line);
    case dialogs::SELECTATTR_FONT:
    case dialogs::SELECTATTR_FONT_SIZE: {
      const graphics::FontRecord* own = symbol.GetAttr5();
      // Unlike the other kinds, a symbol without a font matches nothing, even if no current font
      // is set.
      if (!own) return false;
      graphics::FontRecord current{};
      (void)text::ApplyCharAttrsToFont(&current);
      if (kind == dialogs::SELECTATTR_FONT_SIZE) return own->height == current.height;
      // The face is compared without regard to case, and the size bound stops the comparison at
      // the end of the array.
      return strncasecmp(own->faceName, current.faceName, sizeof own->faceName) == 0;
    }
    default:
      return false;
  }
}

// The base is constructed before m_map and may only keep the address it gets. The body then fills
// the entry in and names m_commands as its target, which brings the dialog's commands to
// OnCommand.
CSelectDialog::CSelectDialog() : dialogs::CQmModelessDialog(kSelectTemplate, &m_map[1]) {
  framework::InitEventMapEnd(&m_map[0]);
  framework::InitEventMapEnd(&m_map[1])->target = &m_commands;
  m_search.propertyKey = kNameProperty;
  m_search.flags = dialogs::SELECTSEARCH_ALL;
  m_search.kindTest = &SymbolHasCurrentAttribute;
}

int16_t CSelectDialog::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                   framework::CEventRouter* sender) {
  // Without an active view a query and an execution both get 0, so the dialog cannot be opened
  // then.
  if (!document::GetActiveView()) return 0;
  if (code == EVT_QUERY) return 1;
  return dialogs::CQmModelessDialog::HandleEvent(id, code, control, sender);
}

int16_t CSelectDialog::OnInitDialog(HWND) {
  // Fetched again at each opening, since a new window has new control handles.
  m_search.attributeList = GetDlgItem(m_hWnd, SELECTDLG_ATTRIBUTES);
  FillSelectAttributeList(m_search.attributeList);
  HWND properties = GetDlgItem(m_hWnd, SELECTDLG_PROPERTY);
  SendMessage(properties, CB_RESETCONTENT, 0, 0);
  auto add = [&](const char* name, uint32_t key) {
    const LRESULT at = SendMessage(properties, CB_ADDSTRING, 0, LPARAM(name));
    // The key is attached to the row the box reports, so it stays with its name even if the box
    // sorts. A negative result means that no row was added.
    if (at >= 0) SendMessage(properties, CB_SETITEMDATA, WPARAM(at), LPARAM(key));
  };
  add("Name", kNameProperty);
  if (const foundation::TaskRegistry* registry = foundation::GetTaskRegistry();
      registry && registry->idToName)
    for (const auto& [id, name] : *registry->idToName) add(name.c_str(), id);
  SendMessage(properties, CB_SETCURSEL, 0, 0);
  SetMode((m_search.flags & dialogs::SELECTSEARCH_ALL) != 0);
  // The value typed last is offered again, ready to be typed over.
  if (m_search.hasValue) {
    const HWND value = GetDlgItem(m_hWnd, SELECTDLG_VALUE);
    SetWindowText(value, m_search.value.c_str());
    SendMessage(value, EM_SETSEL, 0, MAKELPARAM(0, -1));
  }
  // Listening covers later view changes; the UpdateEnabling call that follows covers the state at
  // opening.
  document::ActiveViewContext().AddListener(&m_viewListener);
  UpdateEnabling();
  return 1;
}

int16_t CSelectDialog::Commands::HandleEvent(uint16_t id, uint16_t code, CWnd*,
                                             framework::CEventRouter*) {
  return dialog.OnCommand(id, code);
}

int16_t CSelectDialog::OnCommand(uint16_t id, uint16_t code) {
  if (code == EVT_QUERY) return 1;
  if (code != EVT_EXECUTE) return 0;
  switch (id) {
    case SELECTDLG_ALL:
    case SELECTDLG_NEXT:
      SetMode(id == SELECTDLG_ALL);
      return 1;
    case SELECTDLG_SELECT:
    case SELECTDLG_APPEND:
      SelectMatchingSymbols(id == SELECTDLG_APPEND ? 1 : 0);
      return 1;
    case SELECTDLG_RESET:
      Reset();
      return 1;
    case IDCANCEL:
      StopListeningAndClose(IDCANCEL);
      return 1;
    default:
      return 0;
  }
}

void CSelectDialog::UpdateEnabling() {
  // SetMode and the view listener both lead here, and without a window there is nothing to enable.
  if (!m_hWnd) return;
  const BOOL active = GetActiveDrawView() ? TRUE : FALSE;
  for (uint16_t id : {SELECTDLG_SELECT, SELECTDLG_RESET, SELECTDLG_ALL, SELECTDLG_NEXT})
    EnableWindow(GetDlgItem(m_hWnd, id), active);
  // One symbol after the other replaces the selection: nothing to append to.
  EnableWindow(GetDlgItem(m_hWnd, SELECTDLG_APPEND),
               active && (m_search.flags & dialogs::SELECTSEARCH_ALL) ? TRUE : FALSE);
}

void CSelectDialog::SetMode(bool all) {
  // Only the one bit changes; other flags keep their values. The mode is stored even when no
  // window exists to show it.
  m_search.flags = uint8_t(all ? (m_search.flags | dialogs::SELECTSEARCH_ALL)
                               : (m_search.flags & ~dialogs::SELECTSEARCH_ALL));
  if (!m_hWnd) return;
  CheckRadioButton(m_hWnd, SELECTDLG_ALL, SELECTDLG_NEXT, all ? SELECTDLG_ALL : SELECTDLG_NEXT);
  UpdateEnabling();
}

void CSelectDialog::Reset() {
  CDrawView* view = GetActiveDrawView();
  if (!view) return;
  (void)view->RestoreTool(0);
  document::CSelection* marks = view->SuspendMarks(&view->selection, 1);
  DeselectAllSymbols(view->selection);
  view->selection.Commit();
  // The search must not go on holding a symbol that has just been deselected.
  m_search.lastMatch = nullptr;
  view->ResumeMarks(marks, 1);
  InvalidateView(*view);
  foundation::SelectionStateContext().NotifyChange(nullptr);
}

void CSelectDialog::SelectMatchingSymbols(int16_t append) {
  CDrawView* view = GetActiveDrawView();
  if (!view) return;
  (void)view->RestoreTool(0);
  // Without a window the search runs with the property and value it already holds.
  if (m_hWnd) {
    const LRESULT chosen = SendDlgItemMessage(m_hWnd, SELECTDLG_PROPERTY, CB_GETCURSEL, 0, 0);
    if (chosen >= 0)
      m_search.propertyKey = uint32_t(
          SendDlgItemMessage(m_hWnd, SELECTDLG_PROPERTY, CB_GETITEMDATA, WPARAM(chosen), 0));
    // Holds 255 characters and the terminator; longer input is cut.
    char text[256] = {};
    GetDlgItemText(m_hWnd, SELECTDLG_VALUE, text, sizeof text);
    m_search.value = text;
    m_search.hasValue = text[0] != 0;
  }
  document::CSelection* marks = view->SuspendMarks(&view->selection, 1);
  // Read before the selection changes: the step-by-step search goes on from what is selected now,
  // not from its own previous result.
  m_search.lastMatch = GetTopSelectedSymbol(view->selection, nullptr);
  const int16_t exclusive = append ? 0 : 1;
  if (m_search.flags & dialogs::SELECTSEARCH_ALL) {
    ToggleAllAccepted(*view, &MatchFilter, &m_search, exclusive);
  } else {
    // Called once, before the first walk only, because NeedsSecondWalk judges by what that walk
    // left in m_search. If A, B and C match and C is selected, the first walk finds nothing after
    // C and the second takes A.
    dialogs::BeginSelectWalk(m_search);
    ToggleFirstAccepted(*view, &MatchFilter, &m_search, exclusive);
    // Nothing after the last match: once more from the front.
    if (dialogs::NeedsSecondWalk(m_search))
      ToggleFirstAccepted(*view, &MatchFilter, &m_search, exclusive);
  }
  view->ResumeMarks(marks, 1);
  InvalidateView(*view);
  foundation::SelectionStateContext().NotifyChange(nullptr);
}

}  // namespace app
