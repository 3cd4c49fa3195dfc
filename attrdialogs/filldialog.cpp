/*
 * Runs one fill editor behind two dialogs, a modeless one that applies to the selection and a
 * modal picker that hands a fill back. Each dialog forwards its control events to the editor's
 * Dispatch and is closed by the editor through a function pointer and an owner pointer. The editor
 * keeps a mode and a page kind, and a kind without a page object is either Invisible or ignored.
 * SetUp binds the editor to a window and registers it with the shared state contexts, whose
 * changes come back through OnChange; TearDown undoes both and must run before the window goes.
 * Mode, page kind and placement outlive the window, so the next opening resumes from them.
 */
#include "attrdialogs/filldialog.h"

#include <cstring>
#include <string>

#include "attrdialogs/upcalls.h"
#include "chrome/palettecontrol.h"
#include "dialogs/controltext.h"
#include "dialogs/dialogcommands.h"
#include "dialogs/eventdispatch.h"
#include "document/viewrecord.h"
#include "foundation/statecontext.h"
#include "foundation/units.h"
#include "framework/toolcontexts.h"
#include "graphics/currentattributes.h"
#include "graphics/stockattributes.h"
#include "imaging/colortext.h"
#include "ole/clipboard.h"
#include "quilmar.h"

namespace attrdialogs {

namespace {

using framework::EVT_EXECUTE;
using framework::EVT_QUERY;
using graphics::CInteriorFill;
using graphics::ColorSpec;

// Non-owning pointers: each dialog's constructor sets its own and its destructor clears it.
CFillDialog* g_fillDialog = nullptr;
CFillPickerDialog* g_fillPicker = nullptr;

// Runs parallel to kPageButtons: index i must name the same page in both. Each kind listed here
// also needs a case in CFillEditor::Page, because the loops over this table use the returned
// pointer without a null check.
constexpr uint16_t kPageKinds[5] = {graphics::FILLKIND_SOLID, graphics::FILLKIND_GRADIENT,
                                    graphics::FILLKIND_PATTERN, graphics::FILLKIND_IMAGE,
                                    graphics::FILLKIND_SYMBOL};
constexpr uint16_t kPageButtons[5] = {FILLDLG_SOLID, FILLDLG_GRADIENT, FILLDLG_HATCH, FILLDLG_IMAGE,
                                      FILLDLG_SYMBOL};
// ShowPane hides every pane listed here except the wanted one, so a pane left out of the table
// would stay visible beside the next page. The sixth belongs to Invisible, which has no page
// object.
constexpr uint16_t kPanes[6] = {FILLPANE_SOLID, FILLPANE_GRADIENT, FILLPANE_HATCH,
                                FILLPANE_IMAGE, FILLPANE_SYMBOL,   FILLPANE_INVISIBLE};
// The hint of the dialog itself.
constexpr uint16_t kFillDialogHint = 31380;
// One block of 256 command ids, told apart by the high byte. Dispatch hands this whole range to
// the palette commands before it looks at single ids.
constexpr uint16_t kFirstPaletteCommand = kPaletteCommandGroup * 256;
constexpr uint16_t kLastPaletteCommand = kFirstPaletteCommand + 255;

void ShowItem(HWND item, bool show) {
  if (item) ShowWindow(item, show ? SW_SHOW : SW_HIDE);
}

}  // namespace

uint16_t PageButtonOfKind(uint16_t kind) {
  for (int i = 0; i < 5; ++i)
    if (kPageKinds[i] == kind) return kPageButtons[i];
  return 0;
}

// The result is wider than a kind so that -1 cannot collide with one; test for a negative value
// before narrowing it to uint16_t.
int32_t KindOfPageButton(uint16_t button) {
  for (int i = 0; i < 5; ++i)
    if (kPageButtons[i] == button) return kPageKinds[i];
  return -1;
}

// Any mode other than FILLMODE_FILL takes the line value. Invisible and unknown kinds share 19037
// in both modes.
uint16_t FillDialogHelpId(uint16_t kind, int16_t mode) {
  const bool fill = mode == FILLMODE_FILL;
  switch (kind) {
    case graphics::FILLKIND_SOLID:
      return fill ? 19064 : 19049;
    case graphics::FILLKIND_GRADIENT:
      return fill ? 19066 : 19054;
    case graphics::FILLKIND_PATTERN:
      return fill ? 19070 : 19050;
    case graphics::FILLKIND_IMAGE:
      return fill ? 19072 : 19053;
    case graphics::FILLKIND_SYMBOL:
      return fill ? 19074 : 19051;
    default:
      return 19037;
  }
}

// --- The editor ----------------------------------------------------------------------------

CFillEditor::CFillEditor(bool picker) : m_picker(picker) {
  // Gives the result a starting fill, the stock solid or else a default solid, so that a picker
  // cancelled before any SetResult still has something to report.
  if (const CInteriorFill* solid = graphics::StockSolidFill()) {
    m_result = CloneFill(solid);
  } else {
    const graphics::CSolidFill black;
    m_result = CloneFill(&black);
  }
}

// The contexts hold a pointer to this editor, so it must leave them before it dies. After a normal
// Close the flag is already false and nothing is done twice.
CFillEditor::~CFillEditor() {
  if (m_listening) TearDown();
}

// Null means Invisible or an unknown kind; callers tell the two apart by comparing the kind with
// FILLKIND_NONE.
CFillPage* CFillEditor::Page(uint16_t kind) {
  switch (kind) {
    case graphics::FILLKIND_SOLID:
      return &m_solid;
    case graphics::FILLKIND_GRADIENT:
      return &m_gradient;
    case graphics::FILLKIND_PATTERN:
      return &m_hatch;
    case graphics::FILLKIND_IMAGE:
      return &m_image;
    case graphics::FILLKIND_SYMBOL:
      return &m_symbol;
    default:
      return nullptr;
  }
}

HWND CFillEditor::Item(uint16_t id) const {
  return dialogs::FindDescendantItem(m_window, id);
}

// The copy is made before the old result is released, so passing the current result itself works.
// When the clone comes back null, the old result stays.
void CFillEditor::SetResult(const CInteriorFill& fill) {
  if (std::unique_ptr<CInteriorFill> copy = CloneFill(&fill)) m_result = std::move(copy);
}

void CFillEditor::SetMode(int16_t mode) {
  // Any value but FILLMODE_LINE becomes FILLMODE_FILL. Without a window the mode is only
  // remembered, and SetUp presses the matching button later.
  m_mode = mode == FILLMODE_LINE ? FILLMODE_LINE : FILLMODE_FILL;
  if (!m_window) return;
  SendMessage(Item(FILLDLG_LINE_MODE), WM_USER + 1, m_mode == FILLMODE_LINE ? 1 : 0, 0);
  SendMessage(Item(FILLDLG_FILL_MODE), WM_USER + 1, m_mode == FILLMODE_FILL ? 1 : 0, 0);
  RefreshMode();
}

void CFillEditor::SetUp(HWND window) {
  m_window = window;
  RECT r;
  GetWindowRect(window, &r);
  m_fullSize.cx = r.right - r.left;
  // Outer height plus four border heights plus 39: a window 300 high with 1-pixel borders gives
  // 300 + 4 + 39 = 343.
  m_fullSize.cy = r.bottom - r.top + 4 * GetSystemMetrics(SM_CYBORDER) + kFillDialogExtraHeight;
  m_initialised = true;
  // The placement is empty until the first TearDown, so the first opening only resizes the window.
  // Later openings restore the saved position and size, which already contain the extra height.
  if (IsRectEmpty(&m_placement)) {
    SetWindowPos(window, 0, 0, 0, m_fullSize.cx, m_fullSize.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  } else {
    SetWindowPos(window, 0, m_placement.left, m_placement.top, m_placement.right - m_placement.left,
                 m_placement.bottom - m_placement.top, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (HWND palette = Item(FILLDLG_PALETTE)) {
    SendMessage(palette, WM_USER + 103, chrome::PALCOLOR_BACKGROUND, LPARAM(RGB(192, 192, 192)));
    SendMessage(palette, WM_USER + 103, chrome::PALCOLOR_FRAME, 0);
    SendMessage(palette, WM_USER + 5, 13, 0);
    SendMessage(palette, WM_USER + 4, 13, 1);
    SendMessage(palette, WM_USER + 7, 1, 0);
    m_paletteCommands.SetPaletteControl(palette);
  }
  // The picker swaps Apply, Close and the toolbox button for OK and Cancel, and is locked to Fill
  // mode. It opens on the kind of the result fill when that is Invisible or has a page; otherwise
  // the page kind stays as it was.
  if (m_picker) {
    for (uint16_t id :
         {uint16_t(FILLDLG_APPLY), uint16_t(FILLDLG_CLOSE), uint16_t(FILLDLG_TOOLBOX)})
      ShowItem(Item(id), false);
    for (uint16_t id : {uint16_t(IDOK), uint16_t(IDCANCEL)}) ShowItem(Item(id), true);
    EnableWindow(Item(FILLDLG_LINE_MODE), FALSE);
    EnableWindow(Item(FILLDLG_FILL_MODE), FALSE);
    m_mode = FILLMODE_FILL;
    if (m_result && (m_result->Kind() == graphics::FILLKIND_NONE || Page(m_result->Kind())))
      m_pageKind = m_result->Kind();
  } else {
    // Only the modeless dialog follows the drawing. The picker edits a fill its caller handed in,
    // which a change of selection or current fill must not replace.
    foundation::CurrentFillContext().AddListener(this);
    foundation::CurrentLineContext().AddListener(this);
    document::ActiveViewContext().AddListener(this);
    framework::SelectionContext().AddListener(this);
  }
  imaging::GetGlobalPalette().Changes().AddListener(this);
  ole::ClipboardStateContext().AddListener(this);
  m_listening = true;
  // Called by hand to load the state as it is now: the palette into its control, and the paste
  // buttons. m_window must be set by this point, since the controls are looked up through it.
  OnChange(&imaging::GetGlobalPalette().Changes());
  OnChange(&ole::ClipboardStateContext());
  SelectPage(m_pageKind, false);
  // Relies on the two mode buttons having adjacent ids in the order of the modes: 100 + 0 is the
  // line button, 100 + 1 the fill button.
  SendMessage(Item(uint16_t(FILLDLG_LINE_MODE + m_mode)), WM_USER + 1, 1, 0);
  RefreshMode();
  if (HWND focus = Item(m_picker ? uint16_t(IDOK) : uint16_t(FILLDLG_APPLY))) SetFocus(focus);
  // The control is new at each opening, so the remembered choice to show names has to be put back
  // as a list style. Only the low 16 bits of the window style are sent, the half Windows reserves
  // for class-specific styles.
  if (m_paletteCommands.showNames) {
    if (HWND palette = Item(FILLDLG_PALETTE)) {
      const auto style = uint16_t(GetWindowLong(palette, GWL_STYLE));
      SendMessage(palette, WM_USER + 106, uint16_t(style | chrome::PALS_LIST), 1);
    }
  }
  RefreshTitle();
}

void CFillEditor::TearDown() {
  // Cleared first, so that palette notifications arriving from here on are ignored.
  m_initialised = false;
  // The IsWindow test matters when the dialog's destructor has already destroyed the window: the
  // last placement is then kept instead of being read from a dead handle.
  if (m_window && IsWindow(m_window)) GetWindowRect(m_window, &m_placement);
  // All six contexts are left in either role, though the picker joined only the first two, so
  // RemoveListener has to accept a listener that was never added.
  if (m_listening) {
    imaging::GetGlobalPalette().Changes().RemoveListener(this);
    ole::ClipboardStateContext().RemoveListener(this);
    foundation::CurrentFillContext().RemoveListener(this);
    foundation::CurrentLineContext().RemoveListener(this);
    document::ActiveViewContext().RemoveListener(this);
    framework::SelectionContext().RemoveListener(this);
    m_listening = false;
  }
  // The pages are members and outlive the window. Unmarked, they are skipped by Dispatch, DrawItem
  // and RefreshMode until they are shown again.
  for (uint16_t kind : kPageKinds) Page(kind)->MarkNotShown();
  m_paletteCommands.SetPaletteControl(0);
  m_window = 0;
}

void CFillEditor::ShowPane(uint16_t pane) {
  for (uint16_t id : kPanes) ShowItem(Item(id), id == pane);
}

// FILLKIND_NONE matches no entry, so passing it releases all five buttons.
void CFillEditor::CheckPageButtons(uint16_t kind) {
  for (int i = 0; i < 5; ++i)
    SendMessage(Item(kPageButtons[i]), WM_USER + 1, kPageKinds[i] == kind ? 1 : 0, 0);
}

// Leaves the title alone; both callers refresh it afterwards.
void CFillEditor::ShowInvisiblePane() {
  m_pageKind = graphics::FILLKIND_NONE;
  CheckPageButtons(graphics::FILLKIND_NONE);
  ShowPane(FILLPANE_INVISIBLE);
  imaging::GetColorDescription(nullptr, m_window);
  EnableWindow(Item(FILLDLG_COLOR_PICKER), FALSE);
}

// Without a window a page kind is only remembered, and SetUp shows it later. A kind that has no
// page and is not Invisible leaves the current page in place. OnChange and SetResultFill ask for a
// reload because the fill behind the page has just changed.
void CFillEditor::SelectPage(uint16_t kind, bool reload) {
  if (kind == graphics::FILLKIND_NONE) {
    ShowInvisiblePane();
  } else if (CFillPage* page = Page(kind)) {
    m_pageKind = kind;
    if (m_window) {
      page->ShowPage(*this, reload);
      CheckPageButtons(kind);
      ShowPane(page->Pane());
      EnableWindow(Item(FILLDLG_COLOR_PICKER), TRUE);
    }
  } else {
    EnableWindow(Item(FILLDLG_COLOR_PICKER), TRUE);
  }
  RefreshTitle();
}

void CFillEditor::PressPageButton(uint16_t button) {
  const int32_t kind = KindOfPageButton(button);
  if (kind < 0) return;
  // Makes the buttons toggles. With Gradient shown, pressing 111 sets the kind to Invisible;
  // pressing 111 again no longer matches and brings Gradient back.
  if (m_pageKind == uint16_t(kind)) {
    // The shown page's button again: Invisible.
    ShowInvisiblePane();
  } else {
    m_pageKind = uint16_t(kind);
    CFillPage* page = Page(m_pageKind);
    page->ShowPage(*this, false);
    CheckPageButtons(m_pageKind);
    ShowPane(page->Pane());
    EnableWindow(Item(FILLDLG_COLOR_PICKER), TRUE);
  }
  RefreshTitle();
}

void CFillEditor::RefreshMode() {
  if (!m_window) return;
  if (CFillPage* page = CurrentPage()) {
    if (page->IsShown()) page->RefreshPage();
  } else if (m_pageKind == graphics::FILLKIND_NONE) {
    imaging::GetColorDescription(nullptr, m_window);
  }
  EnableWindow(Item(FILLDLG_COLOR_PICKER), m_pageKind != graphics::FILLKIND_NONE);
  // The toolbox button follows the pane of the mode.
  dialogs::CPaneButtonHandler& pane = m_mode == FILLMODE_FILL ? m_fillPane : m_linePane;
  // Each mode has its own handler for the one toolbox button, so the handler of the new mode is
  // attached at every refresh. Dispatch chooses between the two by the same test.
  pane.HandleEvent(FILLDLG_TOOLBOX, framework::EVT_ATTACH, nullptr, nullptr);
  RefreshTitle();
}

// A pane's window text carries both titles, split at the first comma: "A,B" gives "A" in Fill mode
// and "B" in Line mode. If the pane is missing or its text has no comma, the old title stays.
void CFillEditor::RefreshTitle() {
  if (!m_window) return;
  QMSETHELPHINT(m_window, 0, FillDialogHelpId(m_pageKind, m_mode), kFillDialogHint);
  const CFillPage* page = CurrentPage();
  const uint16_t pane = page ? page->Pane() : uint16_t(FILLPANE_INVISIBLE);
  char text[128] = "";
  GetWindowText(Item(pane), text, sizeof text);
  const char* comma = std::strchr(text, ',');
  if (!comma) return;
  const std::string title =
      m_mode == FILLMODE_FILL ? std::string(text, size_t(comma - text)) : std::string(comma + 1);
  SetWindowText(m_window, title.c_str());
}

bool CFillEditor::ApplyAllowed() const {
  if (!document::GetActiveView()) return false;
  // Bit 2 of the selection's lock byte: a selected symbol takes no fill (a bitmap).
  return (framework::SelectionLockByte() & 4) == 0;
}

// In the picker this only ends the dialog with IDOK; the fill is collected in OnDialogEnded. In
// the modeless dialog a page applies its own fill, and only Invisible, which has no page, is
// handled here.
void CFillEditor::Apply() {
  if (m_picker) {
    if (closeDialog) closeDialog(*this, IDOK);
    return;
  }
  if (!ApplyAllowed()) return;
  if (CFillPage* page = CurrentPage()) {
    page->ApplyPage();
    return;
  }
  if (m_pageKind != graphics::FILLKIND_NONE) return;
  const graphics::CInvisibleFill none;
  if (m_mode == FILLMODE_FILL) {
    foundation::CStateContext& context = foundation::CurrentFillContext();
    context.SetChangeMode(2);
    context.SetObjectClone<CInteriorFill>(&none, this);
  } else {
    // The line context holds a line fill, not an interior fill, so the invisible paint goes in
    // through ApplyFillToLine instead of being set directly.
    graphics::ApplyFillToLine(&none, foundation::CurrentLineContext());
    (void)foundation::CurrentLineContext().FlushHints(this);
  }
  // The upcall receives the mode, 1 for fill and 0 for line, but no fill, which is why the context
  // is updated first.
  GetAttrDialogUpcalls().applyToSelection(m_mode == FILLMODE_FILL ? 1 : 0);
}

void CFillEditor::RunColorPicker() {
  CFillPage* page = CurrentPage();
  ColorSpec color{};
  if (page) color = page->GetEditedColor();
  std::string name;
  // Any answer but 1 leaves the page's colour as it was. With Invisible shown there is no page, so
  // the picker starts from a zeroed colour and its answer goes nowhere.
  if (GetAttrDialogUpcalls().runColorPicker(color, name, 2, m_window) != 1) return;
  if (page) page->SetEditedColor(color);
  RefreshMode();
}

void CFillEditor::ShowPalette() {
  HWND control = Item(FILLDLG_PALETTE);
  if (!control || !m_palette) return;
  SendMessage(control, WM_USER + 8, 0, LPARAM(m_palette));
  SendMessage(control, WM_USER + 6, 0, 0);
  InvalidateRect(control, nullptr, TRUE);
}

void CFillEditor::OnPaletteNotification(uint16_t code) {
  HWND control = Item(FILLDLG_PALETTE);
  // Notifications count only between SetUp and TearDown, and not while OnChange is loading a
  // palette, when m_initialised is lowered for a moment.
  if (!m_initialised || !control) return;
  if (code == chrome::PALN_DBLCLK) {
    Apply();
    return;
  }
  if (code != chrome::PALN_SELECTED && code != chrome::PALN_RELEASED) return;
  // The index is in the low word and the flags in the high word: 0x00010003 means entry 3 with
  // flags 1. A low word of 0xFFFF reads as -1 and is dropped as no entry.
  const auto value = uint32_t(SendMessage(control, chrome::PALM_GETCURRENT, 0, 0));
  const auto index = int16_t(LOWORD(value));
  const uint16_t flags = HIWORD(value);
  const imaging::PaletteEntry* entry =
      m_palette && index >= 0 ? m_palette->Entry(uint32_t(index)) : nullptr;
  if (!entry) return;
  // Invisible has no page to take a colour, so choosing one moves to the Solid page first.
  if (m_pageKind == graphics::FILLKIND_NONE) SelectPage(graphics::FILLKIND_SOLID, false);
  if (CFillPage* page = CurrentPage()) page->SetPaletteColor(entry->color, flags, code);
}

// Null means there is nothing to show, and OnChange then leaves the page alone. The line kind must
// be checked before the cast to the wide line. A wide line without paint, a solid line without a
// colour and any other line kind all end as the invisible fill.
std::unique_ptr<CInteriorFill> CFillEditor::ReportedPaint(
    foundation::CStateContext& context) const {
  if (&context == &foundation::CurrentFillContext()) return CloneFill(graphics::HeldFill(context));
  const graphics::CLineFill* line = graphics::HeldLine(context);
  if (!line) return nullptr;
  if (line->Kind() == graphics::LINEFILL_WIDE) {
    if (const CInteriorFill* paint = static_cast<const graphics::CWideLineFill*>(line)->Paint())
      return CloneFill(paint);
  }
  if (line->Kind() == graphics::LINEFILL_SOLID && line->GetForeColor())
    return std::make_unique<graphics::CSolidFill>(*line->GetForeColor());
  const graphics::CInvisibleFill none;
  return CloneFill(&none);
}

// One listener serves all contexts, so the sender is recognised by its address.
void CFillEditor::OnChange(foundation::CStateContext* context) {
  if (!context) return;
  if (context == &imaging::GetGlobalPalette().Changes()) {
    imaging::CGlobalPalette& set = imaging::GetGlobalPalette();
    m_palette = set.PaletteAt(set.CurrentPalette());
    if (m_palette) {
      // Loading the control may make it send notifications, which must not be taken for the user
      // choosing a colour. The former value is put back, not simply true, so that the flag is
      // never raised by a palette change.
      const bool held = m_initialised;
      m_initialised = false;
      ShowPalette();
      m_initialised = held;
    }
    return;
  }
  if (context == &ole::ClipboardStateContext()) {
    UpdateImageFillPasteButton(m_image);
    m_symbol.EnablePaste(true);
    return;
  }
  if (m_picker) return;
  if (context == &foundation::CurrentFillContext() ||
      context == &foundation::CurrentLineContext()) {
    const bool line = context == &foundation::CurrentLineContext();
    std::unique_ptr<CInteriorFill> paint = ReportedPaint(*context);
    if (!paint || !m_window) return;
    // Only the context of the active mode may change the page. In Fill mode a new gradient line
    // leaves the shown page where it is and merely informs the gradient page, if that one is
    // shown.
    if (line == (m_mode == FILLMODE_LINE)) {
      SelectPage(paint->Kind(), true);
    } else if (CFillPage* page = Page(paint->Kind())) {
      if (page->IsShown()) page->UpdateFromContext(*paint, line);
    }
    RefreshTitle();
    return;
  }
  if (context == &document::ActiveViewContext() && m_window) {
    // With no active view the window is hidden, not closed, so the editor stays set up and
    // listening. It returns without activation, which leaves the focus where the user is working.
    const bool active = document::GetActiveView() != nullptr;
    EnableWindow(Item(FILLDLG_APPLY), ApplyAllowed());
    if (active && !IsWindowVisible(m_window)) ShowWindow(m_window, SW_SHOWNOACTIVATE);
    if (!active && IsWindowVisible(m_window)) ShowWindow(m_window, SW_HIDE);
  }
  if (context == &framework::SelectionContext() && m_window) {
    EnableWindow(Item(FILLDLG_APPLY), ApplyAllowed());
  }
}

// Pages are asked in table order, and the first shown page that draws the item ends the search.
int16_t CFillEditor::DrawItem(uint16_t id) {
  const DRAWITEMSTRUCT* item = dialogs::CurrentDrawItem();
  if (!item) return 0;
  for (uint16_t kind : kPageKinds)
    if (Page(kind)->IsShown() && Page(kind)->DrawItem(id, *item)) return 1;
  return 0;
}

int16_t CFillEditor::Dispatch(uint16_t id, uint16_t code, CWnd* control,
                              framework::CEventRouter* router) {
  // The code is tested before any id, because a draw request can concern any control. After that
  // come the palette range, the dialog's own ids, the page buttons and last the pages, so a page
  // cannot take over an id the dialog uses.
  if (code == framework::EVT_DRAWITEM) return DrawItem(id);
  if (id >= kFirstPaletteCommand && id <= kLastPaletteCommand) {
    if (code != EVT_EXECUTE) return code == EVT_QUERY ? 1 : 0;
    // A new palette colour starts from the one being edited on the page, or from a zeroed colour
    // when Invisible is shown.
    if (id == kFirstPaletteCommand + PALCMD_ADD_COLOR) {
      CFillPage* page = CurrentPage();
      m_paletteCommands.startColor = page ? page->GetEditedColor() : ColorSpec{};
      m_paletteCommands.startName.clear();
    }
    return m_paletteCommands.HandleEvent(id, code, control, router);
  }
  switch (id) {
    case FILLDLG_PALETTE:
      OnPaletteNotification(code);
      return 1;
    case FILLDLG_APPLY:
    case IDOK:
      if (code == EVT_EXECUTE) Apply();
      return 1;
    case FILLDLG_CLOSE:
    case IDCANCEL:
      // The pressed button's id becomes the dialog result, which is how OnDialogEnded can
      // recognise IDCANCEL.
      if (code == EVT_EXECUTE && closeDialog) closeDialog(*this, int16_t(id));
      return 1;
    case FILLDLG_LINE_MODE:
    case FILLDLG_FILL_MODE:
      if (code == EVT_EXECUTE) SetMode(id == FILLDLG_FILL_MODE ? FILLMODE_FILL : FILLMODE_LINE);
      return 1;
    case FILLDLG_COLOR_PICKER:
      if (code == EVT_EXECUTE) RunColorPicker();
      return 1;
    case FILLDLG_TOOLBOX: {
      dialogs::CPaneButtonHandler& pane = m_mode == FILLMODE_FILL ? m_fillPane : m_linePane;
      return pane.HandleEvent(id, code, control, router);
    }
    default:
      break;
  }
  if (KindOfPageButton(id) >= 0) {
    if (code == EVT_EXECUTE) PressPageButton(id);
    return 1;
  }
  for (uint16_t kind : kPageKinds) {
    CFillPage* page = Page(kind);
    if (page->IsShown() && page->Dispatch(id, code)) return 1;
  }
  return 0;
}

// --- The modeless dialog --------------------------------------------------------------------

namespace {

// The owner travels as void*, so it must be cast back to exactly the type the constructor stored.
// Each dialog class therefore has its own close function.
void CloseModeless(CFillEditor& editor, int16_t result) {
  if (auto* dialog = static_cast<CFillDialog*>(editor.owner)) dialog->Close(result);
}

void ClosePicker(CFillEditor& editor, int16_t result) {
  if (auto* dialog = static_cast<CFillPickerDialog*>(editor.owner)) dialog->Close(result);
}

// The map: the palette menu button, Help, and everything else to the dialog's dispatch.
void InitFillMap(framework::EventMapEntry* map, CPaletteMenuButton& menu,
                 framework::CEventTarget& member) {
  framework::InitEventMapEntry(0, nullptr, 0, &map[0]);
  framework::InitEventMapEntry(FILLDLG_PALETTE_MENU, &menu, 0, &map[1]);
  framework::InitEventMapEntry(FILLDLG_HELP, dialogs::GetHelpButtonCommand(), 0, &map[2]);
  framework::InitEventMapEnd(&map[3]);
  // The end entry carries the target that receives whatever the entries before it do not match.
  map[3].target = &member;
}

}  // namespace

CFillDialog::CFillDialog() : CQmModelessDialog(kFillDialogTemplate, &m_map[1]) {
  InitFillMap(m_map, m_editor.PaletteMenuButton(), m_member);
  m_editor.closeDialog = &CloseModeless;
  m_editor.owner = this;
  g_fillDialog = this;
}

CFillDialog::~CFillDialog() {
  // The window is destroyed while the editor still exists, since members die only after this body.
  // The editor's own destructor then leaves the contexts if Close never ran.
  if (m_hWnd) ::DestroyWindow(m_hWnd);
  if (g_fillDialog == this) g_fillDialog = nullptr;
}

int16_t CFillDialog::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                 framework::CEventRouter* sender) {
  // The menu item is enabled only with an active view, but shows as checked whenever the window
  // exists, view or not. Executing without a view does nothing and answers 0.
  if (code == EVT_QUERY) return document::GetActiveView() ? 1 : 0;
  if (code != EVT_EXECUTE || !document::GetActiveView()) {
    return code == framework::EVT_QUERY_CHECKED && m_hWnd ? 1 : 0;
  }
  return CQmModelessDialog::HandleEvent(id, code, control, sender);
}

int16_t CFillDialog::OpenOn(int16_t mode, uint16_t kind) {
  if (!document::GetActiveView()) return 0;
  // An open dialog is switched in place, because the execute event sent below would close it. For
  // a closed one, mode and kind are stored first and SetUp picks them up.
  if (m_hWnd) {
    m_editor.SetMode(mode);
    m_editor.SelectPage(kind, true);
    return 1;
  }
  m_editor.SetMode(mode);
  m_editor.SetPageKind(kind);
  return HandleEvent(kFillDialogTemplate, EVT_EXECUTE, nullptr, nullptr);
}

int16_t CFillDialog::OnInitDialog(HWND focus) {
  framework::InitEventMapEntry(FILLDLG_HELP, dialogs::GetHelpButtonCommand(), 0, &m_map[2]);
  const int16_t answer = CQmModelessDialog::OnInitDialog(focus);
  m_editor.SetUp(m_hWnd);
  StartListening(focus);
  return answer;
}

int16_t CFillDialog::DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                                   framework::CEventTarget* target) {
  const int16_t answer = CQmModelessDialog::DispatchEvent(id, code, control, target);
  // The event map already serves these two buttons; passed on, they would fall through to the
  // pages. For other ids the editor is asked even if the base class has answered.
  if (id == FILLDLG_PALETTE_MENU || id == FILLDLG_HELP) return answer;
  if (m_editor.Dispatch(id, code, control, this)) return 1;
  return answer;
}

void CFillDialog::Close(int16_t result) {
  // Must come before the close, since the placement can be read only from a living window.
  m_editor.TearDown();
  StopListeningAndClose(result);
}

// --- The picker -----------------------------------------------------------------------------

CFillPickerDialog::CFillPickerDialog() : CQmModalDialog(kFillDialogTemplate, &m_map[1], 0x22, 0) {
  InitFillMap(m_map, m_editor.PaletteMenuButton(), m_member);
  m_editor.closeDialog = &ClosePicker;
  m_editor.owner = this;
  g_fillPicker = this;
}

CFillPickerDialog::~CFillPickerDialog() {
  if (g_fillPicker == this) g_fillPicker = nullptr;
}

// Before the window exists the fill is only stored, and SetUp opens on its kind. In an open picker
// the page changes at once, unless the kind has no page and is not Invisible.
void CFillPickerDialog::SetResultFill(const CInteriorFill& fill) {
  m_editor.SetResult(fill);
  if (!m_hWnd) return;
  if (fill.Kind() == graphics::FILLKIND_NONE || m_editor.Page(fill.Kind()))
    m_editor.SelectPage(fill.Kind(), true);
}

int16_t CFillPickerDialog::OnInitDialog(HWND focus) {
  framework::InitEventMapEntry(FILLDLG_HELP, dialogs::GetHelpButtonCommand(), 0, &m_map[2]);
  const int16_t answer = CQmModalDialog::OnInitDialog(focus);
  m_editor.SetUp(m_hWnd);
  return answer;
}

int16_t CFillPickerDialog::DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                                         framework::CEventTarget* target) {
  const int16_t answer = CQmModalDialog::DispatchEvent(id, code, control, target);
  if (id == FILLDLG_PALETTE_MENU || id == FILLDLG_HELP) return answer;
  if (m_editor.Dispatch(id, code, control, this)) return 1;
  return answer;
}

void CFillPickerDialog::Close(int16_t result) {
  m_editor.TearDown();
  CQmModalDialog::Close(result);
}

int16_t CFillPickerDialog::OnDialogEnded(int16_t result) {
  // Only IDOK changes the result. The page kind survives TearDown, so it still tells which page's
  // fill to copy; a null copy leaves the earlier result. The return value is 1 for every ending
  // except IDCANCEL.
  if (result == IDOK) {
    std::unique_ptr<CInteriorFill> chosen;
    if (const CFillPage* page = m_editor.CurrentPage()) {
      chosen = CloneFill(page->Slot(false));
    } else if (m_editor.PageKind() == graphics::FILLKIND_NONE) {
      const graphics::CInvisibleFill none;
      chosen = CloneFill(&none);
    }
    if (chosen) m_editor.SetResult(*chosen);
  }
  return result != IDCANCEL ? 1 : 0;
}

CFillDialog* GetFillDialog() {
  return g_fillDialog;
}

CFillPickerDialog* GetFillPicker() {
  return g_fillPicker;
}

}  // namespace attrdialogs
