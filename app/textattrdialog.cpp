/*
 * Runs the four-page Text Attributes dialog, a modeless window over the shared text contexts. The
 * Show methods copy the contexts into the controls, on opening and again from OnChange when a
 * context reports a change. The Read methods go the other way: Apply calls the one for the visible
 * page, then saves the default style or passes the changed fields to ApplyToSelectedText.
 * DispatchEvent takes the control events in between. Two flags keep the directions apart:
 * m_showing silences events from controls being filled, and m_applying silences context
 * notifications during Apply.
 */
#include "app/textattrdialog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "app/editcommands.h"
#include "app/runstate.h"
#include "app/textattrcommand.h"
#include "app/textribbon.h"
#include "attrdialogs/filldialog.h"
#include "attrdialogs/fillpages.h"
#include "chrome/bevelstyle.h"
#include "dialogs/availableunits.h"
#include "dialogs/controltext.h"
#include "dialogs/dialogcommands.h"
#include "dialogs/eventdispatch.h"
#include "document/selection.h"
#include "document/symbol.h"
#include "document/undohistory.h"
#include "document/viewrecord.h"
#include "foundation/format.h"
#include "foundation/unitformat.h"
#include "foundation/units.h"
#include "framework/mainwindow.h"
#include "graphics/fontrecord.h"
#include "graphics/offscreencontext.h"
#include "graphics/rendercontext.h"
#include "graphics/stockattributes.h"
#include "text/applytext.h"
#include "text/fontlist.h"
#include "text/textattrs.h"
#include "text/textblock.h"
#include "text/textrecord.h"
#include "text/textundo.h"
#include "textengine/fontcache.h"
#include "textengine/hyphenation.h"

namespace app {

using framework::EVT_EXECUTE;
using framework::EVT_QUERY;

namespace {

// What this file keeps for the run, in the program's state.
struct TextAttrDialogKept : framework::CStatePart {
  // Null until the first opening. The constructor enters the object here and the destructor takes
  // it out, so there is one dialog to find, reuse and delete.
  CTextAttrDialog* dialog = nullptr;
  COpenTextAttrDialog openDialogCommand;
};

TextAttrDialogKept& Kept() {
  return RunState<TextAttrDialogKept>(RunPart::kTextAttrDialog);
}

// Buttons and panels are indexed by page number, so entry i of both arrays must belong to the same
// page.
constexpr uint16_t kPageButtons[4] = {10, 11, 12, 13};
constexpr uint16_t kPages[4] = {14, 15, 16, 17};
// The order must match the setters in ReadFonts, which walks both arrays with one index.
constexpr uint16_t kStyleBoxes[4] = {TEXTDLG_BOLD, TEXTDLG_ITALIC, TEXTDLG_UNDERLINE,
                                     TEXTDLG_SMALL_CAPS};
constexpr UINT kSetState = WM_USER + 1;
// The index is the leader's row in the combo box and the last number of a tab item's text, so '.'
// is 1 and '-' is 2. The leader names loaded from the string table must follow the same order.
constexpr char kLeaderChars[4] = {' ', '.', '-', '_'};
// The check box style that shows a third, indeterminate state.
constexpr LONG kThreeState = 0x08;

// A check box shows a mixed value indeterminate (in the three-state style) and takes the
// style away again for a plain value.
void ShowCheck(HWND box, int16_t value, bool mixed) {
  // The style is changed before the state is sent, so that the box already knows the third state
  // when it is told to show 2.
  if (!box) return;
  const LONG style = GetWindowLong(box, GWL_STYLE);
  SetWindowLong(box, GWL_STYLE, mixed ? (style | kThreeState) : (style & ~kThreeState));
  SendMessage(box, BM_SETCHECK, mixed ? 2 : (value ? 1 : 0), 0);
}

// A missing box counts as 2, the indeterminate state. Callers that act on 0 and 1 then leave the
// attribute alone, just as for a mixed value.
int16_t CheckOf(HWND box) {
  return box ? int16_t(SendMessage(box, BM_GETCHECK, 0, 0)) : 2;
}

std::string LoadText(uint16_t id) {
  return foundation::LoadProgramString(id, "");
}

// The width of the frame a text stands in: its composed frame's, else the record's.
int32_t TextFrameWidth(const text::TextRecord& record) {
  if (record.frameLink && record.frameLink->descriptor && record.frameLink->descriptor->width > 0)
    return record.frameLink->descriptor->width;
  return record.frameWidth;
}

}  // namespace

// Position 25400 with kind 1 and leader 2 gives "00025400,1,2". The leading zeros make text order
// agree with numeric order for positions from 0 up to eight digits, which covers the largest tab
// position, 25400000. ParseTabItem reads this form back.
std::string TabItemText(int32_t position, int16_t kind, int16_t leader) {
  char text[40];
  std::snprintf(text, sizeof text, "%08li,%d,%d", long(position), kind, leader);
  return text;
}

// On failure the output arguments stay as they were, and AddTab counts on that for its starting
// position. The range check matters because kind and leader are later used as indexes into tables
// of four.
bool ParseTabItem(const char* text, int32_t& position, int16_t& kind, int16_t& leader) {
  long p = 0;
  int k = 0, l = 0;
  if (!text || std::sscanf(text, "%ld,%d,%d", &p, &k, &l) != 3) return false;
  if (k < 0 || k > 3 || l < 0 || l > 3) return false;
  position = int32_t(p);
  kind = int16_t(k);
  leader = int16_t(l);
  return true;
}

// A width of 0 or less, or an unbounded one, sets no practical limit. A frame 50000 wide allows an
// indent from -50000 to 50000 and margins up to 50000.
MarginRanges MarginRangesForWidth(int32_t frameWidth) {
  if (frameWidth <= 0 || frameWidth >= text::kUnboundedFrameWidth)
    return {-2147483647, 2147483647, 2147483647};
  return {-frameWidth, frameWidth, frameWidth};
}

// Half the reference is added so that the division rounds: spacing 200 against a reference of 300
// gives (150 + 20000) / 300 = 67. A spacing of 0 means the normal width and shows as 100, and a
// zero reference must not reach the division.
int32_t WordSpacingPercent(int32_t wordSpacing, int32_t reference) {
  if (wordSpacing == 0 || reference == 0) return 100;
  return int32_t((int64_t{reference} / 2 + int64_t{wordSpacing} * 100) / reference);
}

// Tracking is an addition to the normal width, hence the 100 added at the end: tracking 30 against
// a reference of 300 gives 10 + 100 = 110, and no tracking gives 100.
int32_t TrackingPercent(int32_t tracking, int32_t reference) {
  if (reference == 0) return 100;
  return int32_t((int64_t{reference} / 2 + int64_t{tracking} * 100) / reference + 100);
}

// A unit without a name counts as none set.
bool CTextAttrDialog::PageUnits::GetUnit(int16_t, foundation::UnitDef& out) const {
  out = settings.primaryUnit;
  return !out.name.empty();
}

void CTextAttrDialog::PageUnits::SetUnit(int16_t, const foundation::UnitDef& unit) {
  // The page's fields follow their settings' notifier and show their values again.
  foundation::SetFirstUnit(settings, nullptr, unit);
  // The list draws its positions in the tab field's unit but does not listen to the settings, so
  // it has to be repainted by hand.
  if (&settings == &dialog.m_tabUnits)
    if (HWND list = dialog.Item(TEXTDLG_TAB_LIST)) InvalidateRect(list, nullptr, TRUE);
}

// The unit dialog works on a temporary copy of the settings, and the page changes when the unit in
// that copy differs afterwards. Comparing right after the call relies on the dialog having
// finished by then. The answer true says that the dialog was run, not that a unit was chosen.
bool CTextAttrDialog::PageUnits::RunUnitSelection(int16_t, uint8_t options) {
  dialogs::CAvailableUnitsDialog* units = dialogs::GetAvailableUnitsDialog();
  if (!units) return false;
  const foundation::UnitDef before = settings.primaryUnit;
  foundation::CInheritedSettings chosen(nullptr);
  foundation::SetFirstUnit(chosen, nullptr, before);
  units->Prepare(
      before, &chosen, 0,
      uint8_t(dialogs::AVAILUNITS_LENGTHS | dialogs::AVAILUNITS_HORIZONTAL |
              ((options & chrome::UNITOPT_ALL_SCOPES) ? dialogs::AVAILUNITS_CUSTOM : 0)));
  (void)units->HandleEvent(dialogs::kAvailableUnitsTemplate, EVT_EXECUTE, nullptr, nullptr);
  if (!foundation::UnitDefsEqual(chosen.primaryUnit, before)) SetUnit(0, chosen.primaryUnit);
  return true;
}

// The base is given the address of entry 1, and the body then fills the map. The eight field
// groups take entries 1 to 8, the typeface list 9 and the six single controls 10 to 15, which
// leaves 16 for the end entry. The array has to grow with each control added here.
CTextAttrDialog::CTextAttrDialog()
    : CQmModelessDialog(kTextAttrTemplate, &m_map[1]), m_pane(TEXTCMD_ATTRIBUTES) {
  framework::InitEventMapEntry(0, nullptr, 0, &m_map[0]);
  const std::pair<uint16_t, framework::CEventTarget*> groups[] = {
      {TEXTDLG_SIZE_GROUP, &m_size},       {TEXTDLG_INDENT_GROUP, &m_indent},
      {TEXTDLG_LEFT_GROUP, &m_left},       {TEXTDLG_RIGHT_GROUP, &m_right},
      {TEXTDLG_LEADING_GROUP, &m_leading}, {TEXTDLG_BEFORE_GROUP, &m_before},
      {TEXTDLG_AFTER_GROUP, &m_after},     {TEXTDLG_TAB_GROUP, &m_tabPosition},
  };
  size_t at = 1;
  for (const auto& [group, target] : groups)
    framework::InitEventMapEntry(group, target, 1, &m_map[at++]);
  framework::InitEventMapEntry(TEXTDLG_TYPEFACE, &m_typeface, 0, &m_map[at++]);
  const std::pair<uint16_t, framework::CEventTarget*> members[] = {
      {TEXTDLG_FONT_UNITS, &m_fontUnits},
      {TEXTDLG_MARGIN_UNITS, &m_marginUnits},
      {TEXTDLG_SPACING_UNITS, &m_spacingUnitsControl},
      {TEXTDLG_TAB_UNITS, &m_tabUnitsControl},
      {TEXTDLG_TOOLBOX, &m_pane},
      {TEXTDLG_HELP, dialogs::GetHelpButtonCommand()},
  };
  for (const auto& [id, target] : members)
    framework::InitEventMapEntry(id, target, 0, &m_map[at++]);
  // OnInitDialog sets this entry again, so the Help button must stay the last of the members.
  m_helpEntry = at - 1;
  framework::InitEventMapEnd(&m_map[at]);
  // Set after InitEventMapEnd, which initialises the same entry.
  m_map[at].target = &m_member;
  Kept().dialog = this;
}

// The window is closed while the whole object still exists. The listeners must be gone before the
// memory is, since the contexts would otherwise call a dead object; after Close the second
// Follow(false) does nothing.
CTextAttrDialog::~CTextAttrDialog() {
  if (m_hWnd) Close(IDCANCEL);
  Follow(false);
  if (Kept().dialog == this) Kept().dialog = nullptr;
}

// The controls sit inside page panels, so a search among the direct children would not find them.
// The result can be null, which is why callers test it, and why number fields are addressed
// through GetParent of the control.
HWND CTextAttrDialog::Item(uint16_t id) const {
  return dialogs::FindDescendantItem(m_hWnd, id);
}

// Repeated calls with the same value do nothing, so no context gets this listener twice and
// closing twice does no harm.
void CTextAttrDialog::Follow(bool on) {
  if (m_following == on) return;
  m_following = on;
  foundation::CStateContext* contexts[] = {
      &text::CharAttrContext(),       &text::FontListState(),
      &text::TextFlagsContext(),      &text::ParagraphAttrContext(),
      &text::TextBackgroundContext(), &foundation::SelectionStateContext()};
  for (foundation::CStateContext* c : contexts) {
    if (on)
      c->AddListener(this);
    else
      c->RemoveListener(this);
  }
}

int16_t CTextAttrDialog::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                     framework::CEventRouter* sender) {
  if (code == EVT_QUERY) return 1;
  if (code != EVT_EXECUTE) return 0;
  // A window that is already open is brought to the requested page instead of being created a
  // second time.
  if (m_hWnd) {
    ShowPage(TextAttrDialogPage());
    ShowWindow(m_hWnd, SW_SHOW);
    return 1;
  }
  return CQmModelessDialog::HandleEvent(id, code, control, sender);
}

int16_t CTextAttrDialog::OnInitDialog(HWND focus) {
  // The Help button's command exists once the program's objects do.
  framework::InitEventMapEntry(TEXTDLG_HELP, dialogs::GetHelpButtonCommand(), 0,
                               &m_map[m_helpEntry]);
  // The base class goes first, so that the controls are in place before they are filled.
  const int16_t answer = CQmModelessDialog::OnInitDialog(focus);
  m_showing = true;
  m_units.OnParentChanged();
  m_tabUnits.OnParentChanged();
  // The selectors offer the units of every scope from the start, the one in force first.
  for (dialogs::CAttrDisplayControl* selector :
       {&m_fontUnits, &m_marginUnits, &m_spacingUnitsControl, &m_tabUnitsControl})
    if (selector->RecentUnits().Entries().empty())
      selector->RecentUnits().FillInitial(chrome::UNITOPT_ALL_SCOPES);
  if (const foundation::UnitDef* points = foundation::GetBuiltinUnit(foundation::UNIT_POINTS)) {
    foundation::SetFirstUnit(m_points, nullptr, *points);
    foundation::SetFirstUnit(m_spacingUnits, nullptr, *points);
  }
  // Fonts.
  m_typeface.LoadAndFill();
  m_size.SetMeasureRange(text::CharAttrContext().size, text::kMinTextSize, kMaxTextSize);
  if (HWND position = Item(TEXTDLG_POSITION)) {
    SendMessage(position, CB_RESETCONTENT, 0, 0);
    // The rows are normal, superscript and subscript in this order; ShowFlags and ReadFonts use
    // the row numbers 0, 1 and 2.
    for (uint16_t i = 0; i < 3; ++i)
      SendMessage(position, CB_ADDSTRING, 0,
                  LPARAM(LoadText(uint16_t(IDS_TEXT_POSITION_FIRST + i)).c_str()));
  }
  // Margins.
  m_indent.SetMeasureRange(0, -2147483647, 2147483647);
  m_left.SetMeasureRange(0, 0, 2147483647);
  m_right.SetMeasureRange(0, 0, 2147483647);
  // Spacing: leading -500 to 3000 points, the space before and after a paragraph 1000 points
  // either way.
  dialogs::InitTextSpinnerRanges(m_leading, m_before, m_after);
  // Tab Stops.
  CheckRadioButton(m_hWnd, TEXTDLG_FLUSH_LEFT, TEXTDLG_FLUSH_LEFT + 3, TEXTDLG_FLUSH_LEFT);
  // Sent through Item, which also reaches the buttons when they are nested in a panel.
  for (uint16_t id = TEXTDLG_FLUSH_LEFT; id <= TEXTDLG_FLUSH_LEFT + 3; ++id)
    SendMessage(Item(id), BM_SETCHECK, id == TEXTDLG_FLUSH_LEFT ? 1 : 0, 0);
  m_tabPosition.SetMeasureRange(text::kDefaultTabStep, 0, 25400000);
  if (HWND leader = Item(TEXTDLG_LEADER)) {
    SendMessage(leader, CB_RESETCONTENT, 0, 0);
    for (uint16_t i = 0; i < 4; ++i)
      SendMessage(leader, CB_ADDSTRING, 0,
                  LPARAM(LoadText(uint16_t(IDS_TAB_LEADER_FIRST + i)).c_str()));
    SendMessage(leader, CB_SETCURSEL, 0, 0);
  }
  // Cleared here because each Show method sets and clears the flag for itself.
  m_showing = false;
  // Listening brings news of later changes but not the present values, so these are shown by hand
  // right after.
  Follow(true);
  ShowChars();
  ShowFlags();
  ShowParagraph();
  FillTabList();
  if (HWND list = Item(TEXTDLG_TAB_LIST)) {
    const LRESULT count = SendMessage(list, LB_GETCOUNT, 0, 0);
    // The last tab is selected so that Repeat goes on from the end of the list.
    if (count > 0) SendMessage(list, LB_SETCURSEL, WPARAM(count - 1), 0);
  }
  UpdateTabButtons();
  ShowBackground();
  // Must follow ShowFlags and ShowParagraph: it reads the drop cap box to enable the height field,
  // and it may clear the hyphenation box that ShowParagraph has just set.
  EnableForSelection();
  ShowPage(TextAttrDialogPage());
  return answer;
}

// Listening stops first, so that no context change reaches the controls while the window goes
// away.
void CTextAttrDialog::Close(int16_t result) {
  Follow(false);
  CQmModelessDialog::Close(result);
}

// A page number outside 0 to 3 is ignored. A valid one is remembered even without a window, and
// the next opening then uses it.
void CTextAttrDialog::ShowPage(int16_t page) {
  if (page < TEXTPAGE_FONTS || page > TEXTPAGE_TABS) return;
  TextAttrDialogPage() = page;
  if (!m_hWnd) return;
  for (int16_t i = 0; i < 4; ++i) {
    if (HWND panel = Item(kPages[i])) ShowWindow(panel, i == page ? SW_SHOW : SW_HIDE);
    if (HWND button = Item(kPageButtons[i])) SendMessage(button, kSetState, i == page ? 1 : 0, 0);
  }
  char title[64] = "";
  // The title comes from the panel's own window text, so each page carries its title in the dialog
  // template.
  GetWindowText(Item(kPages[page]), title, sizeof title);
  SetWindowText(m_hWnd, title);
}

// The width of a space in the current font is the 100 percent of word spacing and tracking.
// Without a document, or when the font gives no positive width, a fixed width stands in, so that
// the percentages can still be worked out.
int32_t CTextAttrDialog::ReferenceWidth() const {
  if (!document::GetActiveView()) return kNoDocumentBlankWidth;
  graphics::FontRecord font = text::CharAttrContext().stored;
  text::ApplyCharAttrsToFont(&font);
  const int32_t width =
      textengine::GetCharAdvance(nullptr, textengine::RunMeasure{&font, nullptr}, uint16_t(' '));
  return width > 0 ? width : kNoDocumentBlankWidth;
}

// --- Controls from the contexts ----------------------------------------------------------

void CTextAttrDialog::ShowChars() {
  if (!m_hWnd) return;
  m_showing = true;
  const text::CCharAttrContext& c = text::CharAttrContext();
  if (m_typeface.m_hWnd)
    SendMessage(m_typeface.m_hWnd, CB_SETCURSEL,
                (c.mixed & text::CHARMIXED_FACE) ? WPARAM(-1) : WPARAM(c.face), 0);
  if (c.mixed & text::CHARMIXED_SIZE)
    m_size.Edit().SetFieldBlankState(1);
  else
    m_size.ShowValue(c.size);
  ShowCheck(Item(TEXTDLG_BOLD), c.bold, c.mixed & text::CHARMIXED_BOLD);
  ShowCheck(Item(TEXTDLG_ITALIC), c.italic, c.mixed & text::CHARMIXED_ITALIC);
  ShowCheck(Item(TEXTDLG_UNDERLINE), c.underline, c.mixed & text::CHARMIXED_UNDERLINE);
  if (HWND sample = Item(TEXTDLG_SAMPLE)) InvalidateRect(sample, nullptr, TRUE);
  m_showing = false;
}

void CTextAttrDialog::ShowFlags() {
  if (!m_hWnd) return;
  m_showing = true;
  const text::CTextFlagsContext& f = text::TextFlagsContext();
  ShowCheck(Item(TEXTDLG_SMALL_CAPS), f.smallCaps, f.mixed & text::FLAGSMIXED_SMALL_CAPS);
  if (HWND position = Item(TEXTDLG_POSITION))
    SendMessage(position, CB_SETCURSEL, f.superscript ? 1 : f.subscript ? 2 : 0, 0);
  const int32_t reference = ReferenceWidth();
  SetDlgItemInt(GetParent(Item(TEXTDLG_WORD_SPACING)), TEXTDLG_WORD_SPACING,
                UINT(WordSpacingPercent(f.wordSpacing, reference)), TRUE);
  SetDlgItemInt(GetParent(Item(TEXTDLG_TRACKING)), TEXTDLG_TRACKING,
                UINT(TrackingPercent(f.tracking, reference)), TRUE);
  ShowCheck(Item(TEXTDLG_DROP_CAPS), f.dropCap, f.mixed & text::FLAGSMIXED_DROP_CAP_HEIGHT);
  SetDlgItemInt(GetParent(Item(TEXTDLG_DROP_CAP_HEIGHT)), TEXTDLG_DROP_CAP_HEIGHT,
                UINT(f.dropCapHeight), TRUE);
  // Done after the box has been set, because it reads the box back. An indeterminate box disables
  // the height just as an unchecked one does.
  EnableWindow(Item(TEXTDLG_DROP_CAP_HEIGHT), CheckOf(Item(TEXTDLG_DROP_CAPS)) == 1);
  m_showing = false;
}

// Mixed values are shown as blank fields and as alignment groups without a checked button, which
// ReadMargins and ReadSpacing take as nothing to write.
void CTextAttrDialog::ShowParagraph() {
  if (!m_hWnd) return;
  m_showing = true;
  const text::CParagraphAttrContext& p = text::ParagraphAttrContext();
  auto show = [](dialogs::CMeasureValue& field, int32_t value, bool mixed) {
    if (mixed)
      field.Edit().SetFieldBlankState(1);
    else
      field.ShowValue(value);
  };
  show(m_indent, p.firstIndent, p.mixed & text::PARAMIXED_FIRST_INDENT);
  show(m_left, p.leftMargin, p.mixed & text::PARAMIXED_LEFT_MARGIN);
  show(m_right, p.rightMargin, p.mixed & text::PARAMIXED_RIGHT_MARGIN);
  for (int16_t i = 0; i < 5; ++i)
    SendMessage(Item(uint16_t(TEXTDLG_HALIGN_FIRST + i)), BM_SETCHECK,
                !(p.mixed & text::PARAMIXED_ALIGNMENT) && p.alignment == i ? 1 : 0, 0);
  for (int16_t i = 0; i < 4; ++i)
    SendMessage(Item(uint16_t(TEXTDLG_VALIGN_FIRST + i)), BM_SETCHECK,
                !(p.mixed & text::PARAMIXED_VERTICAL) && p.vertical == i ? 1 : 0, 0);
  // A leading of 0 stands for automatic leading, unless the 0 comes with the mixed flag.
  const bool automatic = p.leading == 0 && !(p.mixed & text::PARAMIXED_LEADING);
  SendMessage(Item(TEXTDLG_DEFAULT_LEADING), BM_SETCHECK, automatic ? 1 : 0, 0);
  SendMessage(Item(TEXTDLG_NOT_DEFAULT), BM_SETCHECK, automatic ? 0 : 1, 0);
  int32_t shownLeading = p.leading;
  if (automatic) {
    graphics::FontRecord font = text::CharAttrContext().stored;
    text::ApplyCharAttrsToFont(&font);
    // The field shows what automatic leading amounts to, the font's default leading plus the size.
    // The context keeps its 0, and ReadSpacing writes 0 again while the default box is checked.
    shownLeading = textengine::GetDefaultLeading(font) + text::CharAttrContext().size;
  }
  show(m_leading, shownLeading, p.mixed & text::PARAMIXED_LEADING);
  show(m_before, p.spaceBefore, p.mixed & text::PARAMIXED_SPACE_BEFORE);
  show(m_after, p.spaceAfter, p.mixed & text::PARAMIXED_SPACE_AFTER);
  SendMessage(Item(TEXTDLG_HYPHENATION), BM_SETCHECK, p.hyphenation ? 1 : 0, 0);
  m_showing = false;
}

void CTextAttrDialog::FillTabList() {
  HWND list = Item(TEXTDLG_TAB_LIST);
  if (!list) return;
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  for (const textengine::TabStop& tab : text::ParagraphAttrContext().tabs) {
    // The tab holds the leader as a character and the list as its index, so '-' becomes 2 and an
    // unlisted character falls back to 0, the blank. The upper limit is needed because memchr
    // compares a single byte: 0x12E would otherwise match '.', which is 0x2E.
    const char* at = tab.leader > 0 && tab.leader < 256
                         ? static_cast<const char*>(std::memchr(kLeaderChars, int(tab.leader), 4))
                         : nullptr;
    const int16_t leader = at ? int16_t(at - kLeaderChars) : 0;
    SendMessage(list, LB_ADDSTRING, 0,
                LPARAM(TabItemText(tab.position, int16_t(tab.kind), leader).c_str()));
  }
  UpdateTabButtons();
}

// Has to be called after each change to the number of tabs, since the list does not report one
// here.
void CTextAttrDialog::UpdateTabButtons() {
  HWND list = Item(TEXTDLG_TAB_LIST);
  const bool any = list && SendMessage(list, LB_GETCOUNT, 0, 0) > 0;
  EnableWindow(Item(TEXTDLG_DELETE_TAB), any);
  EnableWindow(Item(TEXTDLG_EMPTY_TABS), any);
}

void CTextAttrDialog::OnChange(foundation::CStateContext* context) {
  // While Apply runs the controls are still the source, and showing a context that is half written
  // would overwrite what has yet to be read.
  if (!m_hWnd || m_applying) return;
  if (context == &text::CharAttrContext()) {
    ShowChars();
  } else if (context == &text::TextFlagsContext()) {
    ShowFlags();
  } else if (context == &text::ParagraphAttrContext()) {
    ShowParagraph();
    FillTabList();
  } else if (context == &text::FontListState()) {
    // Refilling the list replaces its rows, so ShowChars must follow to select the current face
    // again.
    m_typeface.LoadAndFill();
    ShowChars();
  } else if (context == &text::TextBackgroundContext()) {
    ShowBackground();
  } else if (context == &foundation::SelectionStateContext()) {
    EnableForSelection();
  }
}

void CTextAttrDialog::ShowBackground() {
  // The context's fill, or the drawing's current fill while the selected texts differ.
  const text::CTextBackgroundContext& c = text::TextBackgroundContext();
  const graphics::CInteriorFill* shown =
      (c.mixed & 1) ? foundation::CurrentFillContext().GetObjectAs<graphics::CInteriorFill>()
                    : c.Current();
  // The dialog keeps its own copy, so it does not depend on how long the context's fill lives.
  // What is shown here was not picked by the user, so the flag is cleared and Apply will not write
  // it. Both happen even without a window.
  m_background = shown ? graphics::CloneOf(*shown) : nullptr;
  m_backgroundPicked = false;
  if (!m_hWnd) return;
  if (HWND swatch = Item(TEXTDLG_BACKGROUND)) InvalidateRect(swatch, nullptr, TRUE);
  if (HWND sample = Item(TEXTDLG_SAMPLE)) InvalidateRect(sample, nullptr, TRUE);
}

// Cancelling, or a picker without a result, leaves the swatch as it was. A picked fill stays in
// the dialog, marked as picked, until ReadFonts hands it to the context.
void CTextAttrDialog::PickBackground() {
  attrdialogs::CFillPickerDialog* picker = attrdialogs::GetFillPicker();
  if (!picker || !m_hWnd) return;
  if (m_background) picker->SetResultFill(*m_background);
  if (picker->DoModal(TEXTDLG_BACKGROUND, this, nullptr) != IDOK || !picker->GetResultFill())
    return;
  m_background = graphics::CloneOf(*picker->GetResultFill());
  m_backgroundPicked = m_background != nullptr;
  if (HWND swatch = Item(TEXTDLG_BACKGROUND)) InvalidateRect(swatch, nullptr, TRUE);
  if (HWND sample = Item(TEXTDLG_SAMPLE)) InvalidateRect(sample, nullptr, TRUE);
}

void CTextAttrDialog::DrawBackground(const DRAWITEMSTRUCT& item) {
  const RECT& r = item.rcItem;
  const bool pressed = (item.itemState & ODS_SELECTED) != 0;
  const chrome::BevelStyle style = chrome::InitBevelStyle(
      r, chrome::BEVEL_THIN, pressed ? chrome::BEVEL_DOWN : chrome::BEVEL_RAISED);
  chrome::DrawBevelFrame(item.hDC, 0, style);
  RECT inner = chrome::GetBevelInnerRect(style);
  InflateRect(&inner, -2, -2);
  const int16_t w = int16_t(inner.right - inner.left), h = int16_t(inner.bottom - inner.top);
  // A swatch of one pixel or less has no room for a fill or a cross.
  if (w <= 1 || h <= 1) return;
  if (!m_background) {
    // No background: white, crossed out.
    PatBlt(item.hDC, inner.left, inner.top, w, h, WHITENESS);
    // LineTo leaves out its end point, so both lines aim one pixel beyond the area: the first ends
    // on the bottom right pixel, the second on the top right one.
    MoveTo(item.hDC, inner.left, inner.top);
    LineTo(item.hDC, inner.right, inner.bottom);
    MoveTo(item.hDC, inner.left, int16_t(inner.bottom - 1));
    LineTo(item.hDC, inner.right, int16_t(inner.top - 1));
  } else {
    (void)graphics::PaintFillSwatch(item.hDC, inner.left, inner.top, w, h, *m_background);
  }
  if (item.itemState & ODS_FOCUS) {
    RECT focusRect = r;
    InflateRect(&focusRect, -2, -2);
    DrawFocusRect(item.hDC, &focusRect);
  }
}

// The walk gathers whether there is a selection, whether all of it is text and whether some of it
// is text in a frame. With nothing selected the dialog edits the default style, so the alignment
// and drop cap controls are then available too.
void CTextAttrDialog::EnableForSelection() {
  if (!m_hWnd) return;
  bool any = false, allText = true, frameText = false;
  // The narrowest frame among the selected texts bounds the margins.
  int32_t width = text::kUnboundedFrameWidth;
  if (document::CViewRecord* view = document::GetActiveView()) {
    document::EnumSelection(
        [&](document::CSelection&, const document::CSymbol* symbol) -> int16_t {
          any = true;
          const auto* block =
              symbol ? text::AsTextBlock(document::GetSymbolTextBlock(symbol)) : nullptr;
          if (!symbol || symbol->Type() != document::SYMTYPE_TEXT || !block) {
            allText = false;
          } else {
            if (text::IsFrameText(&block->Record())) frameText = true;
            // Frames of 60000 and 40000 give 40000, so a margin fits each selected text. When no
            // text is found the width stays unbounded and the limits stay wide.
            width = std::min(width, TextFrameWidth(block->Record()));
          }
          return 1;
        },
        view->selection);
  }
  // One frame text in the selection is enough for the vertical alignments, while the drop caps
  // below need every selected symbol to be text.
  for (uint16_t id = TEXTDLG_VALIGN_FIRST; id < TEXTDLG_VALIGN_FIRST + 4; ++id)
    EnableWindow(Item(id), !any || frameText);
  const bool dropCaps = !any || allText;
  EnableWindow(Item(TEXTDLG_DROP_CAPS), dropCaps);
  EnableWindow(Item(TEXTDLG_DROP_CAP_HEIGHT), dropCaps && CheckOf(Item(TEXTDLG_DROP_CAPS)) == 1);
  const MarginRanges ranges = MarginRangesForWidth(width);
  m_indent.SetSpinRange(ranges.indentMinimum, ranges.indentMaximum);
  m_left.SetSpinRange(0, ranges.marginMaximum);
  m_right.SetSpinRange(0, ranges.marginMaximum);
  // Without a hyphenation dictionary for the language hyphenation is off and cannot be chosen.
  const textengine::CHyphenationSession* session = textengine::GetHyphenationSession();
  const bool hyphenation = session && session->HyphenationAvailable();
  // Cleared as well as disabled, because ReadSpacing reads the box without asking whether it is
  // enabled.
  if (!hyphenation) SendMessage(Item(TEXTDLG_HYPHENATION), BM_SETCHECK, 0, 0);
  EnableWindow(Item(TEXTDLG_HYPHENATION), hyphenation);
}

// --- Tab stops ---------------------------------------------------------------------------

void CTextAttrDialog::AddTab(bool repeat) {
  HWND list = Item(TEXTDLG_TAB_LIST);
  if (!list) return;
  int16_t kind = 0;
  for (int16_t i = 0; i < 4; ++i)
    if (SendMessage(Item(uint16_t(TEXTDLG_FLUSH_LEFT + i)), BM_GETCHECK, 0, 0) == 1) kind = i;
  const LRESULT chosen = SendMessage(Item(TEXTDLG_LEADER), CB_GETCURSEL, 0, 0);
  const int16_t leader = int16_t(chosen >= 0 && chosen < 4 ? chosen : 0);
  const int32_t interval = m_tabPosition.GetValue();
  int32_t position = interval;
  if (repeat) {
    // Without a selected tab, or with a text that cannot be parsed, the position stays 0 and the
    // first tab stands one interval in.
    position = 0;
    const LRESULT selected = SendMessage(list, LB_GETCURSEL, 0, 0);
    char text[40] = "";
    int16_t k = 0, l = 0;
    if (selected >= 0 && SendMessage(list, LB_GETTEXT, WPARAM(selected), LPARAM(text)) > 0)
      (void)ParseTabItem(text, position, k, l);
  }
  for (int n = 0; n < (repeat ? 10 : 1); ++n) {
    // Added in 64 bits and then limited, so a large interval cannot overflow.
    if (repeat) position = int32_t(std::min<int64_t>(int64_t{position} + interval, 25400000));
    // A position already listed asks first; No ends the adding.
    const LRESULT count = SendMessage(list, LB_GETCOUNT, 0, 0);
    LRESULT same = -1;
    for (LRESULT i = 0; i < count && same < 0; ++i) {
      char text[40] = "";
      int32_t p = 0;
      int16_t k = 0, l = 0;
      if (SendMessage(list, LB_GETTEXT, WPARAM(i), LPARAM(text)) > 0 &&
          ParseTabItem(text, p, k, l) && p == position)
        same = i;
    }
    if (same >= 0) {
      std::string shown;
      foundation::FormatMeasurement(shown, position, false, m_tabPosition.Unit());
      if (foundation::ShowMessageFmt(IDS_TAB_OVERWRITE, foundation::FormatArg(shown.c_str()), 0,
                                     MB_YESNO | MB_ICONQUESTION, m_hWnd) != IDYES)
        break;
      // The old tab goes before the new one is added, so a position is listed once and takes the
      // new kind and leader.
      SendMessage(list, LB_DELETESTRING, WPARAM(same), 0);
    }
    const LRESULT added =
        SendMessage(list, LB_ADDSTRING, 0, LPARAM(TabItemText(position, kind, leader).c_str()));
    // The new tab becomes the selected one, so a further Repeat goes on from there.
    if (added >= 0) SendMessage(list, LB_SETCURSEL, WPARAM(added), 0);
    // An interval of 0 would put each further tab on the same position and ask about it again.
    if (interval <= 0) break;
  }
  UpdateTabButtons();
}

// --- Apply -------------------------------------------------------------------------------

void CTextAttrDialog::ReadFonts() {
  if (m_typeface.m_hWnd) {
    const LRESULT face = SendMessage(m_typeface.m_hWnd, CB_GETCURSEL, 0, 0);
    if (face >= 0) text::SetCharFace(int16_t(face), this);
  }
  text::CParagraphAttrContext& p = text::ParagraphAttrContext();
  if (m_size.Edit().BlankState() != 1) {
    text::SetCharSize(std::clamp(m_size.GetValue(), text::kMinTextSize, kMaxTextSize), this);
    // As in the size commands, a plain space before of 0 is set to the size and back to 0, so that
    // it is written along with the new size while its value stays the same.
    if (p.spaceBefore == 0 && !(p.mixed & text::PARAMIXED_SPACE_BEFORE)) {
      text::SetSpaceBefore(text::CharAttrContext().size, this);
      text::SetSpaceBefore(0, this);
    }
  }
  using Setter = int16_t (*)(int16_t, const foundation::CStateListener*, bool);
  const Setter setters[4] = {&text::SetCharBold, &text::SetCharItalic, &text::SetCharUnderline,
                             &text::SetSmallCaps};
  for (int i = 0; i < 4; ++i) {
    const int16_t state = CheckOf(Item(kStyleBoxes[i]));
    if (state == 0 || state == 1) setters[i](state, this, false);
  }
  const LRESULT position = SendMessage(Item(TEXTDLG_POSITION), CB_GETCURSEL, 0, 0);
  if (position >= 0) {
    // Both are written each time, so choosing one position takes the other away, and row 0 clears
    // both.
    text::SetSuperscript(position == 1 ? 1 : 0, this);
    text::SetSubscript(position == 2 ? 1 : 0, this);
  }
  // A fill that was merely shown is not written back; that would turn a mixed background into a
  // uniform one.
  if (m_backgroundPicked) text::SetTextBackground(m_background.get(), this);
}

// Each value is taken if its control states one. A group in which no button is checked writes no
// alignment.
void CTextAttrDialog::ReadMargins() {
  if (m_indent.Edit().BlankState() != 1) text::SetFirstIndent(m_indent.GetValue(), this);
  if (m_left.Edit().BlankState() != 1) text::SetLeftMargin(m_left.GetValue(), this);
  if (m_right.Edit().BlankState() != 1) text::SetRightMargin(m_right.GetValue(), this);
  for (int16_t i = 0; i < 5; ++i)
    if (SendMessage(Item(uint16_t(TEXTDLG_HALIGN_FIRST + i)), BM_GETCHECK, 0, 0) == 1)
      text::SetHorizontalAlignment(i, this);
  for (int16_t i = 0; i < 4; ++i)
    if (SendMessage(Item(uint16_t(TEXTDLG_VALIGN_FIRST + i)), BM_GETCHECK, 0, 0) == 1)
      text::SetVerticalAlignment(i, this);
}

void CTextAttrDialog::ReadSpacing() {
  // The default box takes precedence over the number in the field, which then just shows what the
  // automatic leading comes to.
  if (CheckOf(Item(TEXTDLG_DEFAULT_LEADING)) == 1)
    text::SetLeading(0, this);
  else if (m_leading.Edit().BlankState() != 1)
    text::SetLeading(m_leading.GetValue(), this);
  if (m_before.Edit().BlankState() != 1) text::SetSpaceBefore(m_before.GetValue(), this);
  if (m_after.Edit().BlankState() != 1) text::SetSpaceAfter(m_after.GetValue(), this);
  const int16_t hyphenation = CheckOf(Item(TEXTDLG_HYPHENATION));
  if (hyphenation == 0 || hyphenation == 1) text::SetHyphenation(hyphenation, this);
  text::CTextFlagsContext& f = text::TextFlagsContext();
  // The same reference as in ShowFlags, so a percentage nobody touched compares equal below.
  const int32_t reference = ReferenceWidth();
  BOOL ok = FALSE;
  const int32_t word = int32_t(
      GetDlgItemInt(GetParent(Item(TEXTDLG_WORD_SPACING)), TEXTDLG_WORD_SPACING, &ok, TRUE));
  // Writing an untouched percentage would shift the value by rounding: spacing 200 against a
  // reference of 300 shows as 67, which converts back to 201. A 100 shown for spacing 0 is let
  // through, since it converts back to exactly 0.
  if (ok && (word != WordSpacingPercent(f.wordSpacing, reference) ||
             (word == 100 && f.wordSpacing == 0))) {
    text::SetWordSpacing(word == 100 ? 0 : int32_t(int64_t{reference} * word / 100), this);
    // A value stated here holds for the whole selection, so it no longer counts as mixed.
    f.mixed = uint8_t(f.mixed & ~text::FLAGSMIXED_WORD_SPACING);
  }
  const int32_t tracking =
      int32_t(GetDlgItemInt(GetParent(Item(TEXTDLG_TRACKING)), TEXTDLG_TRACKING, &ok, TRUE));
  if (ok && tracking != TrackingPercent(f.tracking, reference)) {
    // The reverse of TrackingPercent: 110 against a reference of 300 gives 300 * 10 / 100 = 30.
    text::SetTracking(int32_t(int64_t{reference} * (tracking - 100) / 100), this);
    f.mixed = uint8_t(f.mixed & ~text::FLAGSMIXED_TRACKING);
  }
  const int16_t dropCaps = CheckOf(Item(TEXTDLG_DROP_CAPS));
  if (dropCaps == 0 || dropCaps == 1) {
    text::SetDropCapFlag(dropCaps, this);
    const int32_t height = int32_t(GetDlgItemInt(GetParent(Item(TEXTDLG_DROP_CAP_HEIGHT)),
                                                 TEXTDLG_DROP_CAP_HEIGHT, &ok, TRUE));
    // The height is limited to 1 to 1000 before it is narrowed to 16 bits; a field that holds no
    // number leaves it alone.
    if (ok) text::SetDropCapHeight(int16_t(std::clamp(height, 1, 1000)), this);
  }
}

// The list replaces the tab stops as a whole, so an empty list removes them all. An item that
// cannot be parsed is skipped.
void CTextAttrDialog::ReadTabs() {
  HWND list = Item(TEXTDLG_TAB_LIST);
  if (!list) return;
  std::vector<textengine::TabStop> tabs;
  const LRESULT count = SendMessage(list, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    char text[40] = "";
    int32_t position = 0;
    int16_t kind = 0, leader = 0;
    if (SendMessage(list, LB_GETTEXT, WPARAM(i), LPARAM(text)) <= 0 ||
        !ParseTabItem(text, position, kind, leader))
      continue;
    textengine::TabStop tab{};
    tab.position = position;
    tab.kind = kind;
    // ParseTabItem has already limited the index to 0 to 3. Going through uint8_t keeps the
    // character code free of sign extension.
    tab.leader = uint16_t(uint8_t(kLeaderChars[leader]));
    tabs.push_back(tab);
  }
  text::SetTabStops(tabs.empty() ? nullptr : tabs.data(), int16_t(tabs.size()), this);
}

// The order matters: open the batches, clear the change masks, read the visible page, pass the
// result on, close the batches. Values entered on the other pages are not read. While a text is
// edited, or with no text among the selected symbols, the contexts are all that changes.
void CTextAttrDialog::Apply() {
  text::CCharAttrContext& chars = text::CharAttrContext();
  text::CTextFlagsContext& flags = text::TextFlagsContext();
  text::CParagraphAttrContext& paragraph = text::ParagraphAttrContext();
  m_applying = true;
  const auto charBatch = chars.BeginBatch();
  const auto flagsBatch = flags.BeginBatch();
  const auto paragraphBatch = paragraph.BeginBatch();
  // Cleared before the page is read, so that the masks fetched further down tell what this Apply
  // has set and nothing older.
  chars.changeMask = 0;
  flags.changeMask = 0;
  paragraph.changeMask = 0;
  switch (TextAttrDialogPage()) {
    case TEXTPAGE_FONTS:
      ReadFonts();
      break;
    case TEXTPAGE_MARGINS:
      ReadMargins();
      break;
    case TEXTPAGE_SPACING:
      ReadSpacing();
      break;
    default:
      ReadTabs();
      break;
  }
  const bool editing = text::CurrentTextEditor() != nullptr;
  // TextDefaultCase does not look at the text editor, so editing is ruled out here; otherwise
  // formatting a text being edited could alter the default style.
  if (TextDefaultCase() && !editing) {
    // The stored records are brought up to the current values first, because the default style
    // saved below is built from the contexts.
    text::ApplyCharAttrsToFont(&chars.stored);
    flags.storedDropCap = flags.dropCap;
    text::GetTextStyleFromFlags(flags.stored);
    text::GetCurrentTextAttributes(&paragraph.stored);
    paragraph.storedVertical = paragraph.vertical;
    text::StoreTextBackgroundDefault();
    SaveContextsAsDefaultTextStyle();
  } else if (TextSelectionCase()) {
    SelectedTextChange change;
    change.fontMask = text::GetCharApplyMask();
    change.styleMask = text::GetFlagsApplyMask();
    change.paragraphMask = text::GetParagraphApplyMask();
    const uint16_t extra = text::GetParagraphExtraApplyMask();
    // Vertical alignment and hyphenation have no field in the paragraph mask. Bits 1 and 2 of the
    // extra mask report them, and they travel as separate values whose -1 means unchanged.
    if (extra & 0x1) change.verticalMode = text::VerticalCodeToMode(paragraph.vertical);
    if (extra & 0x2) change.hyphenation = paragraph.hyphenation;
    // A background picked here goes to every selected text alike.
    const bool background = m_backgroundPicked && !(text::TextBackgroundContext().mixed & 1);
    if (background) {
      change.applyBackground = true;
      change.background = text::TextBackgroundContext().Current();
    }
    // When the page changed nothing, no undo step is recorded and no symbol is touched.
    if (change.fontMask || change.styleMask || change.paragraphMask || extra || background) {
      change.font = chars.stored;
      text::ApplyCharAttrsToFont(&change.font);
      text::GetTextStyleFromFlags(change.style);
      text::GetCurrentTextAttributes(&change.paragraph);
      ApplyToSelectedText(change);
    }
  }
  // The pick has been used, so a later Apply does not write it again.
  m_backgroundPicked = false;
  FocusActiveView();
  // The batches end in the reverse of the order in which they began, each with the value its
  // BeginBatch returned, and after the symbols have been changed.
  paragraph.EndBatch(paragraphBatch, this);
  flags.EndBatch(flagsBatch, this);
  chars.EndBatch(charBatch, this);
  // Cleared last, so that notifications sent as the batches end do not make the dialog fill its
  // controls again.
  m_applying = false;
}

// --- Events ------------------------------------------------------------------------------

// A tab list item on one line, vertically centred: its position in the tab field's unit 4
// pixels in, the kind's mark 80 pixels further, the leader's name (without its first
// character) 16 pixels further still.
void CTextAttrDialog::DrawTabItem(const DRAWITEMSTRUCT& item) {
  const bool selected = (item.itemState & ODS_SELECTED) != 0;
  HBRUSH back = CreateSolidBrush(selected ? GetSysColor(COLOR_HIGHLIGHT) : RGB(255, 255, 255));
  FillRect(item.hDC, &item.rcItem, back);
  DeleteObject(back);
  char text[40] = "";
  SendMessage(item.hwndItem, LB_GETTEXT, item.itemID, LPARAM(text));
  int32_t position = 0;
  int16_t kind = 0, leader = 0;
  // The row is already painted, so an item that cannot be parsed shows as an empty one.
  if (!ParseTabItem(text, position, kind, leader)) return;
  SetBkMode(item.hDC, TRANSPARENT);
  SetTextColor(item.hDC, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : RGB(0, 0, 0));
  std::string shown;
  foundation::FormatMeasurement(shown, position, false, m_tabPosition.Unit());
  static const char* const kKinds[4] = {"L", "R", "C", "D"};
  const std::string leaderName = LoadText(uint16_t(IDS_TAB_LEADER_FIRST + leader));
  RECT r = item.rcItem;
  r.left = int16_t(r.left + 4);
  DrawText(item.hDC, shown.c_str(), -1, &r, DT_SINGLELINE | DT_VCENTER);
  r.left = int16_t(r.left + 80);
  DrawText(item.hDC, kKinds[kind], -1, &r, DT_SINGLELINE | DT_VCENTER);
  r.left = int16_t(r.left + 16);
  DrawText(item.hDC, leaderName.empty() ? "" : leaderName.c_str() + 1, -1, &r,
           DT_SINGLELINE | DT_VCENTER);
}

int16_t CTextAttrDialog::DrawItem(const DRAWITEMSTRUCT& item) {
  if (item.CtlID == TEXTDLG_BACKGROUND) {
    DrawBackground(item);
    return 1;
  }
  if (item.CtlID == TEXTDLG_SAMPLE) {
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    FillRect(item.hDC, &item.rcItem, white);
    DeleteObject(white);
    // The sample stands on the background's colour where it has one.
    const graphics::ColorSpec* back = m_background ? m_background->GetForeColor() : nullptr;
    if (back && m_background->Kind() != graphics::FILLKIND_NONE) {
      HBRUSH brush = CreateSolidBrush(graphics::ColorToCOLORREF(*back));
      RECT inner = item.rcItem;
      InflateRect(&inner, -4, -4);
      FillRect(item.hDC, &inner, brush);
      DeleteObject(brush);
    }
    graphics::FontRecord record = text::CharAttrContext().stored;
    text::ApplyCharAttrsToFont(&record);
    LOGFONT lf = graphics::FontRecordToLogFont(record);
    // About two pixels to the point, kept between 12 and 32 so that the sample fits: 12 points are
    // 4233 units, and 4233 * 2 / 353 gives 23. The minus sign asks Windows for the character
    // height rather than the cell height. The width is reset to 0 so that it follows the new
    // height.
    lf.lfHeight = int16_t(-std::clamp<int32_t>(record.height * 2 / 353, 12, 32));
    lf.lfWidth = 0;
    HFONT font = CreateFontIndirect(&lf);
    HGDIOBJ old = font ? SelectObject(item.hDC, font) : HGDIOBJ(0);
    SetBkMode(item.hDC, TRANSPARENT);
    SetTextColor(item.hDC, RGB(0, 0, 0));
    const std::string sample = LoadText(IDS_TEXT_SAMPLE);
    RECT r = item.rcItem;
    DrawText(item.hDC, sample.c_str(), int(sample.size()), &r,
             DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    // A font must not be deleted while it is selected into a device context, so the old one goes
    // back first.
    if (old) SelectObject(item.hDC, old);
    if (font) DeleteObject(font);
    return 1;
  }
  // Windows sends item -1 for an empty list box, which has no text to fetch.
  if (item.CtlID == TEXTDLG_TAB_LIST && int16_t(item.itemID) >= 0) {
    DrawTabItem(item);
    return 1;
  }
  return 0;
}

// The base class handles the event first, so the fields and selectors have done their part, and
// its answer stands for whatever is not treated here.
int16_t CTextAttrDialog::DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                                       framework::CEventTarget* target) {
  const int16_t answer = CQmModelessDialog::DispatchEvent(id, code, control, target);
  if (code == framework::EVT_DRAWITEM) {
    const DRAWITEMSTRUCT* item = dialogs::CurrentDrawItem();
    return item && DrawItem(*item) ? 1 : answer;
  }
  if (code == framework::EVT_MEASUREITEM && id == TEXTDLG_TAB_LIST) {
    if (MEASUREITEMSTRUCT* measure = dialogs::CurrentMeasureItem()) measure->itemHeight = 16;
    return 1;
  }
  // Codes from EVT_ATTACH upwards are not commands. Events raised while the dialog fills its own
  // controls stop here, or showing a value would count as the user entering it.
  if (code >= framework::EVT_ATTACH || m_showing) return answer;
  if (LineSpacingControlHandler(id, code)) return 1;
  for (int16_t i = 0; i < 4; ++i) {
    if (id == kPageButtons[i]) {
      ShowPage(i);
      return 1;
    }
  }
  switch (id) {
    case TEXTDLG_APPLY:
      Apply();
      return 1;
    case TEXTDLG_CLOSE:
      Close(IDCANCEL);
      return 1;
    case TEXTDLG_BACKGROUND:
      if (code == EVT_EXECUTE) PickBackground();
      return 1;
    case TEXTDLG_ADD_TAB:
      AddTab(false);
      return 1;
    case TEXTDLG_REPEAT_TAB:
      AddTab(true);
      return 1;
    case TEXTDLG_DELETE_TAB: {
      HWND list = Item(TEXTDLG_TAB_LIST);
      const LRESULT selected = SendMessage(list, LB_GETCURSEL, 0, 0);
      if (selected < 0) return 1;
      SendMessage(list, LB_DELETESTRING, WPARAM(selected), 0);
      const LRESULT count = SendMessage(list, LB_GETCOUNT, 0, 0);
      if (count > 0)
        SendMessage(list, LB_SETCURSEL, WPARAM(std::min<LRESULT>(selected, count - 1)), 0);
      UpdateTabButtons();
      return 1;
    }
    case TEXTDLG_EMPTY_TABS:
      SendMessage(Item(TEXTDLG_TAB_LIST), LB_RESETCONTENT, 0, 0);
      UpdateTabButtons();
      return 1;
    default:
      return answer;
  }
}

// Keeps the two leading buttons and the leading field in step, and the drop cap height with its
// box. Answering true ends the dispatch; false lets it go on.
bool CTextAttrDialog::LineSpacingControlHandler(uint16_t id, uint16_t code) {
  // A field's controls are numbered from its group: the group is the high byte, the edit ends in 1
  // and the spinner in 2.
  const uint16_t leadingEdit = uint16_t(TEXTDLG_LEADING_GROUP * 256 + 1);
  const uint16_t leadingSpin = uint16_t(TEXTDLG_LEADING_GROUP * 256 + 2);
  if (id == leadingEdit || id == leadingSpin) {
    // A leading typed, stepped or about to be typed is no automatic leading; a committed value
    // too, or Apply would drop it.
    if (code == EVT_EXECUTE || code == 1 || code == EN_SETFOCUS ||
        code == dialogs::kMeasureCommitCode) {
      SendMessage(Item(TEXTDLG_NOT_DEFAULT), BM_SETCHECK, 1, 0);
      SendMessage(Item(TEXTDLG_DEFAULT_LEADING), BM_SETCHECK, 0, 0);
    }
    return false;  // the field's own handling stands
  }
  if (code != EVT_EXECUTE) return false;
  switch (id) {
    case TEXTDLG_DEFAULT_LEADING: {
      const bool automatic = CheckOf(Item(TEXTDLG_DEFAULT_LEADING)) == 1;
      SendMessage(Item(TEXTDLG_NOT_DEFAULT), BM_SETCHECK, automatic ? 0 : 1, 0);
      // The field shows what the automatic leading comes to in the current attributes.
      if (automatic) {
        graphics::FontRecord font = text::CharAttrContext().stored;
        text::ApplyCharAttrsToFont(&font);
        // Without the flag the value shown here could come back as a typed leading and uncheck the
        // default box the user has just checked.
        m_showing = true;
        m_leading.ShowValue(textengine::GetDefaultLeading(font) + text::CharAttrContext().size);
        m_showing = false;
      }
      return true;
    }
    case TEXTDLG_DROP_CAPS:
      EnableWindow(Item(TEXTDLG_DROP_CAP_HEIGHT), CheckOf(Item(TEXTDLG_DROP_CAPS)) == 1);
      return true;
    case TEXTDLG_NOT_DEFAULT:
      // Moving the focus into the field raises its EN_SETFOCUS, and the branch above then sets
      // both buttons.
      if (HWND field = m_leading.EditWindow()) SetFocus(field);
      return true;
    default:
      return false;
  }
}

// --- The command -------------------------------------------------------------------------

CTextAttrDialog* GetTextAttrDialog() {
  return Kept().dialog;
}

// The dialog object is made on first use and then kept for later openings. A failed allocation
// answers 0.
int16_t COpenTextAttrDialog::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                         framework::CEventRouter* sender) {
  if (code == EVT_QUERY) return 1;
  if (code != EVT_EXECUTE && code != 1) return 0;
  CTextAttrDialog* dialog = Kept().dialog;
  // The pointer need not be stored here, because the constructor enters the new object in the run
  // state.
  if (!dialog) dialog = new (std::nothrow) CTextAttrDialog;
  if (!dialog) return 0;
  return dialog->HandleEvent(kTextAttrTemplate, EVT_EXECUTE, control, sender);
  (void)id;
}

COpenTextAttrDialog& OpenTextAttrDialogCommand() {
  return Kept().openDialogCommand;
}

// The destructor closes an open window and clears the kept pointer, so a second call deletes null,
// which does nothing, and a later command makes a new dialog.
void DestroyTextAttrDialog() {
  delete Kept().dialog;
}

}  // namespace app
