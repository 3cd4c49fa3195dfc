/*
 * Turns button presses in a modeless palette into alignment of the selected symbols. DispatchEvent
 * records each press in members; ShowChoices and UpdateApply then redraw the buttons and enable
 * Apply and Undo from those members and the selection. ApplyAlignment reads them back: the symbol
 * and page modes send command ids to the current tool, while the path mode passes the shared
 * m_record to the document's path functions. OnChange re-runs the same updates when the selection
 * or edit state changes. The flags m_choosing and m_applying hold back the path feedback while a
 * point is being picked or symbols are being moved.
 */
#include "app/aligndialog.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/editcommands.h"
#include "app/runstate.h"
#include "app/upcalls.h"
#include "chrome/bevelstyle.h"
#include "dialoglib/spinner.h"
#include "dialogs/dialogcommands.h"
#include "dialogs/eventdispatch.h"
#include "document/align.h"
#include "document/groupsymbol.h"
#include "document/selection.h"
#include "document/shape.h"
#include "document/symbol.h"
#include "document/undohistory.h"
#include "document/viewrecord.h"
#include "framework/tool.h"
#include "graphics/alignpreviewlayout.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "graphics/rendercontext.h"

namespace app {

using framework::EVT_EXECUTE;

namespace {

constexpr uint16_t kPaneButton = 9;
constexpr uint16_t kHelpButton = 8;
constexpr uint16_t kSpinnerChanged = 0x300;

// What this file keeps for the run, in the program's state.
struct AlignDialogKept : framework::CStatePart {
  // Does not own the dialog. The constructor sets it and the destructor clears it, so it is null
  // while no dialog object exists.
  CAlignSymbolsDialog* dialog = nullptr;
};

AlignDialogKept& Kept() {
  return RunState<AlignDialogKept>(RunPart::kAlignDialog);
}

// In the order of the modes 10, 11 and 12. SetMode relies on each panel id being its mode plus 3.
constexpr uint16_t kPanels[] = {ALIGNDLG_SYMBOL_PANEL, ALIGNDLG_PAGE_PANEL, ALIGNDLG_PATH_PANEL};

// Returns false, with count 0, when there is no active view. A view with nothing selected also
// gives count 0 but returns true, so the result tells the two cases apart.
bool SelectionCount(uint32_t& count) {
  document::CViewRecord* view = document::GetActiveView();
  count = view ? document::CountSelected(view->selection) : 0;
  return view != nullptr;
}

// The mark is a property on the symbol itself, so it has to be taken off the old path before
// another symbol gets it. Callers hold symbols as const, hence the cast. A null symbol is ignored.
void SetPathMark(const document::CSymbol* symbol, bool on) {
  if (!symbol) return;
  document::PropertyList& props = const_cast<document::CSymbol*>(symbol)->Props();
  if (on)
    (void)props.StorePropertyNumber(document::PROP_ALIGN_PATH, 1);
  else
    props.RemoveKey(document::PROP_ALIGN_PATH);
}

// The selected symbols in selection order.
std::vector<const document::CSymbol*> SelectedSymbols() {
  std::vector<const document::CSymbol*> out;
  document::CViewRecord* view = document::GetActiveView();
  if (!view) return out;
  document::ForEachSelected(
      [&](document::CSelection&, const document::CSymbol* symbol) -> int16_t {
        out.push_back(symbol);
        return 1;
      },
      view->selection);
  return out;
}

constexpr double kPi = 3.14159265358979323846;

// The picture of a pitch: a curve with three boxes along it, upright for Follow (0) and turned
// with the curve for Rotate (1).
void DrawPitchPicture(HDC dc, const RECT& r, int16_t pitch, COLORREF ink) {
  // A curve rising and falling across the rectangle, with three boxes standing on it, all in
  // proportion to the rectangle's height.
  const double height = std::max(1, r.bottom - r.top);
  // Leaves 3 pixels free at each side. The lower limit of 1 also keeps the tangent length used for
  // Rotate above zero.
  const double left = r.left + 3, width = std::max(1, r.right - r.left - 6);
  // For a rectangle 24 high the curve starts 4.6 pixels above the bottom edge, rises 10.08 more at
  // its middle, and each box has a half side of 2.4.
  const double base = r.bottom - 1 - 0.15 * height, rise = 0.42 * height;
  const double half = std::max(1.5, 0.1 * height);
  // Maps t from 0 to 1 onto the curve, left to right. Device y grows downwards, so subtracting the
  // sine makes the curve rise, highest at t = 0.5.
  const auto at = [&](double t) {
    return std::pair<double, double>{left + t * width, base - rise * std::sin(t * kPi)};
  };
  HPEN pen = CreatePen(PS_SOLID, 1, ink);
  HBRUSH brush = CreateSolidBrush(ink);
  // One of the two may have been created before the other failed, so each is released by itself
  // before giving up.
  if (!pen || !brush) {
    if (pen) DeleteObject(pen);
    if (brush) DeleteObject(brush);
    return;
  }
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  POINT curve[17];
  for (int i = 0; i <= 16; ++i) {
    const auto [x, y] = at(i / 16.0);
    curve[i] = {int16_t(std::lround(x)), int16_t(std::lround(y))};
  }
  Polyline(dc, curve, 17);
  // Follow keeps each box upright; Rotate turns it with the curve where it stands.
  for (double t : {0.18, 0.5, 0.82}) {
    const auto [x, y] = at(t);
    // (ux, uy) is the unit vector along the box's base. It stays horizontal for Follow and becomes
    // the curve's tangent for Rotate.
    double ux = 1, uy = 0;
    if (pitch == 1) {
      // The derivative of the curve function above with respect to t. At t = 0.5 the cosine is
      // zero, so the middle box stands upright in both pitches.
      const double dx = width, dy = -rise * kPi * std::cos(t * kPi);
      const double length = std::hypot(dx, dy);
      ux = dx / length;
      uy = dy / length;
    }
    // The normal that points away from the curve, upwards.
    const double nx = uy, ny = -ux;
    // The box centre lies half a side plus one pixel off the curve, which leaves a gap of one
    // pixel under the box's base.
    const double cx = x + nx * (half + 1), cy = y + ny * (half + 1);
    POINT box[4];
    const double corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int k = 0; k < 4; ++k) {
      const double a = corners[k][0] * half, b = corners[k][1] * half;
      // Each corner is the centre plus a along the base and minus b along the normal, so corners
      // with b negative form the edge away from the curve.
      box[k] = {int16_t(std::lround(cx + a * ux - b * nx)),
                int16_t(std::lround(cy + a * uy - b * ny))};
    }
    Polygon(dc, box, 4);
  }
  // The old objects go back first, because a pen or brush must not be deleted while it is selected
  // into a device context.
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(brush);
  DeleteObject(pen);
}

void MeasurePitchItem(MEASUREITEMSTRUCT& item) {
  // The menu adds the check mark's column, so that each item is 48 pixels wide in all.
  item.itemWidth = UINT(std::max(1, 48 - int(LOWORD(GetMenuCheckMarkDimensions()))));
  item.itemHeight = 24;
}

// One item of the pitch menu: its check mark when it is the chosen pitch, and its picture.
void DrawPitchMenuItem(const DRAWITEMSTRUCT& item) {
  HDC dc = item.hDC;
  if (!dc) return;
  const bool selected = (item.itemState & ODS_SELECTED) != 0;
  const COLORREF back = GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_MENU);
  const COLORREF ink = GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
  RECT r = item.rcItem;
  if (HBRUSH brush = CreateSolidBrush(back)) {
    FillRect(dc, &r, brush);
    DeleteObject(brush);
  }
  const int check = LOWORD(GetMenuCheckMarkDimensions());
  if (item.itemState & ODS_CHECKED) {
    if (HBITMAP mark = LoadBitmap(0, MAKEINTRESOURCE(OBM_CHECK))) {
      BITMAP size{};
      GetObject(mark, sizeof size, &size);
      if (HDC memory = CreateCompatibleDC(dc)) {
        HGDIOBJ old = SelectObject(memory, mark);
        // Blitting a monochrome bitmap to a colour context paints its 0 bits in the target's text
        // colour and its 1 bits in the background colour. Setting both makes the mark match the
        // item, highlighted or not.
        const COLORREF oldText = SetTextColor(dc, ink);
        const COLORREF oldBack = SetBkColor(dc, back);
        // Centres the mark in its column. A mark wider than the column starts at the left edge
        // instead of left of the item.
        BitBlt(dc, r.left + std::max(0, (check - size.bmWidth) / 2),
               r.top + (r.bottom - r.top - size.bmHeight) / 2, size.bmWidth, size.bmHeight, memory,
               0, 0, SRCCOPY);
        SetBkColor(dc, oldBack);
        SetTextColor(dc, oldText);
        // The bitmap must leave the memory context before it can be deleted below.
        SelectObject(memory, old);
        DeleteDC(memory);
      }
      DeleteObject(mark);
    }
  }
  // The picture starts right of the check column even when the item is unchecked, so both pictures
  // line up.
  r.left = int16_t(r.left + check);
  // The menu ids are consecutive, so 4096 gives pitch 0 and 4097 gives pitch 1.
  DrawPitchPicture(dc, r, int16_t(item.itemID - ALIGNDLG_PITCH_FOLLOW), ink);
}

// The pitch button: a raised button face (pressed while held) with the chosen pitch's
// picture, greyed while the button is disabled, and the focus frame.
void DrawPitchButtonItem(const DRAWITEMSTRUCT& item, int16_t pitch) {
  HDC dc = item.hDC;
  if (!dc) return;
  const bool down = (item.itemState & ODS_SELECTED) != 0;
  const chrome::BevelStyle style =
      chrome::InitBevelStyle(item.rcItem, 0, down ? chrome::BEVEL_DOWN : chrome::BEVEL_RAISED);
  chrome::DrawBevelFrame(dc, 0, style);
  const RECT inner = chrome::GetBevelInnerRect(style);
  // The same width as the picture in the menu, unless the face is narrower. With a check mark 15
  // wide, a face 50 wide gets a picture of 33 and a face 30 wide one of 30.
  const int pictureWidth =
      std::min(48 - int(LOWORD(GetMenuCheckMarkDimensions())), int(inner.right - inner.left));
  const int x = (inner.left + inner.right - pictureWidth) / 2;
  // The picture takes the whole face; the focus frame runs along the face's edge.
  const RECT face{int16_t(inner.left - 1), int16_t(inner.top - 1), int16_t(inner.right + 1),
                  int16_t(inner.bottom + 1)};
  const RECT picture{int16_t(x), face.top, int16_t(x + pictureWidth), face.bottom};
  const bool grey = (item.itemState & (ODS_DISABLED | ODS_GRAYED)) != 0;
  DrawPitchPicture(dc, picture, pitch, GetSysColor(grey ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
  if (item.itemState & ODS_FOCUS) DrawFocusRect(dc, &face);
}

}  // namespace

// Any command other than the three, such as 306, keeps the last mode. A last value outside 10 to
// 12 falls back to To Symbol.
uint16_t SelectInitialAlignMode(uint16_t command, uint16_t last) {
  switch (command) {
    case 355:
      return ALIGNDLG_TO_SYMBOL;
    case 356:
      return ALIGNDLG_TO_PAGE;
    case 357:
      return ALIGNDLG_TO_PATH;
    default:
      return last >= ALIGNDLG_TO_SYMBOL && last <= ALIGNDLG_TO_PATH ? last
                                                                    : uint16_t(ALIGNDLG_TO_SYMBOL);
  }
}

// Ids 537 to 544 are the symbol panel's buttons and 545 to 552 the page panel's, each page id
// being its symbol counterpart plus 8. DispatchEvent uses a result of 0 or more to recognise a
// choice button, so a new button has to be listed here and in AlignPreviewCode.
int AlignChoiceGroup(uint16_t id) {
  switch (id) {
    case 540:
    case 541:
    case 539:
    case 543:
    case 548:
    case 549:
    case 547:
    case 551:
      return 1;
    case 537:
    case 542:
    case 538:
    case 544:
    case 545:
    case 550:
    case 546:
    case 552:
      return 0;
    default:
      return -1;
  }
}

// Both panels and both directions share the four codes. A choice of 0, meaning none, reaches the
// default and gives ALIGNCHOICE_NONE.
int16_t AlignPreviewCode(uint16_t id) {
  switch (id) {
    case 537:
    case 545:
    case 540:
    case 548:
      return graphics::ALIGNCHOICE_FIRST;
    case 542:
    case 550:
    case 541:
    case 549:
      return graphics::ALIGNCHOICE_CENTER;
    case 538:
    case 546:
    case 539:
    case 547:
      return graphics::ALIGNCHOICE_LAST;
    case 544:
    case 552:
    case 543:
    case 551:
      return graphics::ALIGNCHOICE_JUSTIFY;
    default:
      return graphics::ALIGNCHOICE_NONE;
  }
}

void DrawAlignPreviewItem(const DRAWITEMSTRUCT& item, int16_t layoutKind,
                          const AlignChoices& choices) {
  if (!item.hDC) return;
  graphics::CRenderContext ctx;
  if (!ctx.InitFromDC(item.hDC)) return;
  const RECT& r = item.rcItem;
  // A RECT's right and bottom lie just outside it, while this frame is drawn on its edges, so an
  // item from 0 to 100 gives a frame from 0 to 99.
  const geometry::BoundsL frame{r.left, r.top, r.right - 1, r.bottom - 1};
  // The white area with its black edge behind the samples.
  const graphics::CSolidFill white(graphics::MakeRgbColor(255, 255, 255),
                                   graphics::FILLRULE_ALTERNATE);
  const graphics::CSolidLineFill black(graphics::MakeRgbColor(0, 0, 0), 0);
  ctx.SetInteriorFill(&white, true);
  ctx.SetLineFill(&black, true);
  ctx.DrawRectangle(frame);
  graphics::AlignPreviewLayout layout;
  graphics::InitAlignPreviewLayout(layoutKind, frame, layout);
  graphics::RenderAlignPreview(ctx, AlignPreviewCode(choices.horizontal),
                               AlignPreviewCode(choices.vertical), layout);
  // The context is declared before the two fills and so outlives them. Taking them out here leaves
  // it without pointers to destroyed locals.
  ctx.SetLineFill(nullptr, false);
  ctx.SetInteriorFill(nullptr, false);
}

void AlignChoices::Press(uint16_t id) {
  const int group = AlignChoiceGroup(id);
  if (group < 0) return;
  uint16_t& choice = group == 0 ? horizontal : vertical;
  // Pressing 537 and then 542 leaves 542 as the horizontal choice; pressing 542 again leaves 0.
  // The other direction is not touched.
  choice = choice == id ? 0 : id;
}

// The horizontal command comes before the vertical one. With no choice made, or in the path mode,
// the list is empty and Apply sends nothing.
std::vector<uint16_t> AlignmentCommands(uint16_t mode, uint16_t h, uint16_t v, bool asGroup) {
  std::vector<uint16_t> out;
  if (mode == ALIGNDLG_TO_SYMBOL) {
    // Centre in both directions is a single command of its own, so the result is {553} and not
    // {542, 541}.
    if (h == 542 && v == 541) return {553};
    if (h) out.push_back(h);
    if (v) out.push_back(v);
  } else if (mode == ALIGNDLG_TO_PAGE) {
    if (h == 550 && v == 549) return {uint16_t(asGroup ? 565 : 554)};
    // The page commands for a group lie 11 above the single ones: 545 becomes 556 and 550 becomes
    // 561. The justify commands 551 and 552 are sent unchanged, as a group or not.
    const uint16_t g = asGroup ? 11 : 0;
    if (h) out.push_back(h == 552 ? h : uint16_t(h + g));
    if (v) out.push_back(v == 551 ? v : uint16_t(v + g));
  }
  return out;
}

// Right is expressed as Left seen from the other end: it adds no flag but inverts the direction,
// so Right with Forward gives backward 1 and Right with Backward gives 0. Centre and Justify keep
// the direction and add 2 or 3 to the flags.
void PathAlignmentFlags(int16_t pitch, uint16_t justification, uint16_t direction, uint16_t& flags,
                        int16_t& backward) {
  flags = (pitch == 0 || pitch == 1) ? document::ALIGNMODE_SPACING : 0;
  backward = direction == ALIGNDLG_BACKWARD ? 1 : 0;
  switch (justification) {
    case ALIGNDLG_PATH_RIGHT:
      backward = backward ? 0 : 1;
      break;
    case ALIGNDLG_PATH_CENTRE:
      flags |= 2;
      break;
    case ALIGNDLG_PATH_JUSTIFY:
      flags |= 3;
      break;
    default:
      break;
  }
}

CAlignSymbolsDialog* GetAlignSymbolsDialog() {
  return Kept().dialog;
}

// Bases are built before members, so the base receives the address of a map that is not filled
// yet. The entries are set up in this body.
CAlignSymbolsDialog::CAlignSymbolsDialog() : CPaletteDialog(kAlignTemplate, &m_map[1]) {
  framework::InitEventMapEntry(0, nullptr, 0, &m_map[0]);
  framework::InitEventMapEntry(kPaneButton, &m_pane, 0, &m_map[1]);
  framework::InitEventMapEntry(kHelpButton, dialogs::GetHelpButtonCommand(), 0, &m_map[2]);
  framework::InitEventMapEnd(&m_map[3]);
  m_map[3].target = &m_member;
  Kept().dialog = this;
}

// A dialog destroyed without Close is still registered as a listener, and the contexts would go on
// calling a dead object. Close clears m_listening, so the two contexts it has already left are not
// asked again.
CAlignSymbolsDialog::~CAlignSymbolsDialog() {
  document::ActiveViewContext().RemoveListener(this);
  if (m_listening) {
    foundation::SelectionStateContext().RemoveListener(this);
    foundation::EditStateContext().RemoveListener(this);
  }
  if (m_pitchMenu) DestroyMenu(m_pitchMenu);
  // Compared first, so that destroying one dialog does not drop the pointer to another that has
  // registered itself since.
  if (Kept().dialog == this) Kept().dialog = nullptr;
}

int16_t CAlignSymbolsDialog::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                         framework::CEventRouter* sender) {
  if (!document::GetActiveView()) return 0;
  if (code == EVT_EXECUTE) {
    m_opening = id;
    // Stored before the base class handles the event, because OnInitDialog shows whatever mode
    // m_mode holds when the window is created.
    m_mode = SelectInitialAlignMode(id, m_mode);
    if (m_hWnd) {
      SetMode(m_mode);
      SetFocus(m_hWnd);
      return 1;
    }
  }
  const int16_t result = CPaletteDialog::HandleEvent(id, code, control, sender);
  // A fresh opening gives the focus to Close.
  if (code == EVT_EXECUTE && m_hWnd)
    if (HWND close = GetDlgItem(m_hWnd, IDCANCEL)) SetFocus(close);
  return result;
}

// Runs at every opening on the same object, so the choices of the last session are reset here. The
// mode and the pitch are left alone and carry over.
int16_t CAlignSymbolsDialog::OnInitDialog(HWND focus) {
  framework::InitEventMapEntry(kHelpButton, dialogs::GetHelpButtonCommand(), 0, &m_map[2]);
  m_symbol = {};
  m_page = {};
  m_justification = ALIGNDLG_PATH_LEFT;
  m_direction = ALIGNDLG_FORWARD;
  m_offset = 0;
  m_pathKind = 0;
  // The spinner is a child of the path panel and not of the dialog, hence the lookup in two steps.
  HWND spinner = GetDlgItem(GetDlgItem(m_hWnd, ALIGNDLG_PATH_PANEL), ALIGNDLG_OFFSET);
  SendMessage(spinner, quilmar::SPM_SETMIN, WPARAM(-200), 0);
  SendMessage(spinner, quilmar::SPM_SETMAX, WPARAM(200), 0);
  SendMessage(spinner, quilmar::SPM_SETVALUE, 0, 0);
  const int16_t answer = CQmModelessDialog::OnInitDialog(focus);
  // Guards against registering twice, which would make each change arrive twice. Close and the
  // destructor reset or test the same flag.
  if (!m_listening) {
    foundation::SelectionStateContext().AddListener(this);
    foundation::EditStateContext().AddListener(this);
    m_listening = true;
  }
  StartListening(focus);
  SetMode(m_mode);
  if (HWND close = GetDlgItem(m_hWnd, IDCANCEL)) SetFocus(close);
  return answer;
}

void CAlignSymbolsDialog::EndChoosing() {
  if (!m_choosing) return;
  // Cleared before the upcalls, so a nested call returns at once. The picked position is read
  // before endAlignPosition finishes the picking; without one the old alignment point stays.
  m_choosing = false;
  geometry::PointL point;
  if (GetAppUpcalls().chosenAlignPosition(point))
    (void)document::SetAlignmentPointNear(m_record, point);
  GetAppUpcalls().endAlignPosition();
  Pressed(160, false);
}

// Does nothing outside the path mode or while a point is being picked, since the picking has its
// own use of the view. With onlyActive it also leaves the tool alone when the user is working in
// another window.
void CAlignSymbolsDialog::EnterPathTool(bool onlyActive) {
  if (m_mode != ALIGNDLG_TO_PATH || m_choosing) return;
  if (!document::GetActiveView()) return;
  if (onlyActive && (!m_hWnd || GetActiveWindow() != m_hWnd)) return;
  GetAppUpcalls().alignPathTool(true);
  RefreshPathFeedback();
}

// May be called freely after any change, since it returns by itself when feedback is not wanted.
// During Apply the symbols are moving, so ApplyAlignment calls it again afterwards.
void CAlignSymbolsDialog::RefreshPathFeedback() {
  if (m_mode != ALIGNDLG_TO_PATH || m_choosing || m_applying) return;
  // An edit telling its listeners in the middle of its walk: the feedback follows once the
  // edit is done.
  document::CViewRecord* view = document::GetActiveView();
  if (view && view->selection.walking) return;
  GetAppUpcalls().alignFeedback(true);
}

void CAlignSymbolsDialog::OnActivate(uint16_t state, HWND, int16_t) {
  if (m_choosing || m_mode != ALIGNDLG_TO_PATH) return;
  // The activation state already says that the dialog is becoming active, so EnterPathTool need
  // not compare the active window.
  if (state != WA_INACTIVE)
    EnterPathTool(false);
  else
    GetAppUpcalls().alignPathTool(false);
}

// The object lives on for the next opening, so its state is put back here. Picking ends first,
// while the window and the path record still exist, and clearing the path takes the mark property
// off its symbol. The window itself goes last.
void CAlignSymbolsDialog::Close(int16_t result) {
  EndChoosing();
  GetAppUpcalls().alignPathTool(false);
  m_symbol = {};
  m_page = {};
  SetAlignmentPath(nullptr);
  if (framework::CToolView* view = framework::GetActiveToolView()) view->RestoreDefaultTool();
  if (m_listening) {
    foundation::SelectionStateContext().RemoveListener(this);
    foundation::EditStateContext().RemoveListener(this);
    m_listening = false;
  }
  StopListeningAndClose(result);
}

// GetDlgItem finds direct children only, and most controls sit in one of the three panels. The
// dialog's own children are tried first; 0 means that no such control exists.
static HWND FindAlignItem(HWND dialog, uint16_t id) {
  if (!dialog) return 0;
  if (HWND item = GetDlgItem(dialog, id)) return item;
  for (uint16_t panel : kPanels) {
    HWND p = GetDlgItem(dialog, panel);
    if (HWND item = GetDlgItem(p, id)) return item;
  }
  return 0;
}

// Sets just the pushed look of a button. The choice itself is kept in the members, so the look has
// to be renewed whenever they change.
void CAlignSymbolsDialog::Pressed(uint16_t id, bool on) {
  if (HWND item = FindAlignItem(m_hWnd, id)) SendMessage(item, BM_SETSTATE, on ? 1 : 0, 0);
}

void CAlignSymbolsDialog::SetMode(uint16_t mode) {
  if (mode != ALIGNDLG_TO_PATH) {
    EndChoosing();
    // Reads the old mode, so it must come before m_mode takes the new one.
    if (m_mode == ALIGNDLG_TO_PATH) GetAppUpcalls().alignPathTool(false);
  }
  m_mode = mode;
  // Without a window the mode is still remembered, and OnInitDialog shows it at the next opening.
  if (!m_hWnd) return;
  for (uint16_t button = ALIGNDLG_TO_SYMBOL; button <= ALIGNDLG_TO_PATH; ++button)
    Pressed(button, button == mode);
  for (size_t i = 0; i < std::size(kPanels); ++i)
    ShowWindow(GetDlgItem(m_hWnd, kPanels[i]), kPanels[i] == mode + 3 ? SW_SHOW : SW_HIDE);
  if (mode == ALIGNDLG_TO_PATH) {
    // The path is settled before the tool is entered, so the feedback has a path to work with.
    UpdatePathPanel();
    EnterPathTool(true);
  }
  ShowChoices();
  UpdateApply();
}

void CAlignSymbolsDialog::ShowChoices() {
  if (!m_hWnd) return;
  // A choice of 0 matches no id in the range, so every button of that direction comes up.
  for (uint16_t id = 537; id <= 544; ++id)
    Pressed(id, id == m_symbol.horizontal || id == m_symbol.vertical);
  for (uint16_t id = 545; id <= 552; ++id)
    Pressed(id, id == m_page.horizontal || id == m_page.vertical);
  for (uint16_t id = ALIGNDLG_PATH_LEFT; id <= ALIGNDLG_PATH_JUSTIFY; ++id)
    Pressed(id, id == m_justification);
  Pressed(ALIGNDLG_BACKWARD, m_direction == ALIGNDLG_BACKWARD);
  Pressed(ALIGNDLG_FORWARD, m_direction == ALIGNDLG_FORWARD);
  // The previews are owner-drawn from the choices, so they need repainting when a choice changes.
  for (uint16_t preview : {ALIGNDLG_SYMBOL_PREVIEW, ALIGNDLG_PAGE_PREVIEW})
    if (HWND p = FindAlignItem(m_hWnd, preview)) InvalidateRect(p, nullptr, TRUE);
  // The path's choices change the placements the view shows.
  RefreshPathFeedback();
}

// With one symbol selected, only the page mode can enable Apply. The symbol mode needs two symbols
// and a choice; the path mode needs two because one of them serves as the path.
void CAlignSymbolsDialog::UpdateApply() {
  if (!m_hWnd) return;
  uint32_t count = 0;
  const bool view = SelectionCount(count);
  bool can = view && count > 0;
  if (can) {
    switch (m_mode) {
      case ALIGNDLG_TO_SYMBOL:
        can = count > 1 && (m_symbol.horizontal || m_symbol.vertical);
        break;
      case ALIGNDLG_TO_PAGE:
        can = m_page.horizontal || m_page.vertical;
        break;
      default:
        can = count > 1;
        break;
    }
  }
  EnableWindow(GetDlgItem(m_hWnd, IDOK), can ? TRUE : FALSE);
  EnableWindow(GetDlgItem(m_hWnd, ALIGNDLG_UNDO),
               view && foundation::EditStateContext().canUndo ? TRUE : FALSE);
}

// The context is not looked at: whichever one reports, the same state is read afresh. The path
// panel matters in the path mode alone.
void CAlignSymbolsDialog::OnChange(foundation::CStateContext*) {
  if (!m_hWnd) return;
  if (m_mode == ALIGNDLG_TO_PATH) UpdatePathPanel();
  UpdateApply();
}

// Keeps the present path while it is still selected; otherwise it searches the selection for a new
// one. An empty selection or a search without result clears the path. Afterwards the buttons are
// matched to the path found.
void CAlignSymbolsDialog::UpdatePathPanel() {
  uint32_t count = 0;
  document::CViewRecord* view = document::GetActiveView();
  SelectionCount(count);
  // A new candidate among the selected symbols becomes the path.
  const document::CSymbol* candidate = nullptr;
  if (view && count > 0) {
    const std::vector<const document::CSymbol*> selected = SelectedSymbols();
    const bool current =
        PathSymbol() && std::find(selected.begin(), selected.end(), PathSymbol()) != selected.end();
    if (current) {
      candidate = PathSymbol();
    } else {
      document::AlignPathSearch search;
      document::ForEachSelected(
          [&](document::CSelection& s, const document::CSymbol* symbol) -> int16_t {
            return document::FindAlignPath(s, symbol, search);
          },
          view->selection);
      candidate = search.path;
    }
  }
  // Set only on a real change, because SetAlignmentPath picks a default alignment point and would
  // discard the one the user chose.
  if (candidate != PathSymbol()) SetAlignmentPath(candidate);
  if (!m_hWnd) return;
  const bool path = PathSymbol() != nullptr;
  EnableWindow(FindAlignItem(m_hWnd, ALIGNDLG_PREVIOUS), path && count > 1);
  EnableWindow(FindAlignItem(m_hWnd, ALIGNDLG_NEXT), path && count > 1);
  // The path is itself among the selected symbols, so a count above 2 means at least two symbols
  // to spread along it.
  EnableWindow(FindAlignItem(m_hWnd, ALIGNDLG_PATH_JUSTIFY), path && count > 2);
  // The alignment points of an open or of a closed path.
  for (uint16_t id :
       {ALIGNDLG_OPEN_POINTS, ALIGNDLG_POINT_START, ALIGNDLG_POINT_MIDDLE, ALIGNDLG_POINT_END})
    ShowWindow(FindAlignItem(m_hWnd, id), m_pathKind != 2 ? SW_SHOW : SW_HIDE);
  for (uint16_t id : {ALIGNDLG_CLOSED_POINTS, ALIGNDLG_POINT_TOP, ALIGNDLG_POINT_LEFT,
                      ALIGNDLG_POINT_RIGHT, ALIGNDLG_POINT_BOTTOM})
    ShowWindow(FindAlignItem(m_hWnd, id), m_pathKind == 2 ? SW_SHOW : SW_HIDE);
  RefreshPathFeedback();
}

void CAlignSymbolsDialog::SetAlignmentPath(const document::CSymbol* symbol) {
  // PathSymbol reads m_record, so the old mark has to go before the record is freed.
  SetPathMark(PathSymbol(), false);
  document::FreePathAlignmentRecord(m_record);
  // 0 stands for no path or one without readable points, 1 for an open path and 2 for a closed
  // one. UpdatePathPanel shows the point buttons from it, treating 0 like open.
  m_pathKind = 0;
  if (!symbol) return;
  SetPathMark(symbol, true);
  if (!document::LoadAlignmentPath(m_record, symbol)) {
    // A shape that cannot be read: the symbol is the path without points.
    m_record.symbol.Share(symbol);
    return;
  }
  const bool closed = document::IsAlignmentPathClosed(m_record);
  m_pathKind = closed ? 2 : 1;
  (void)ChooseAlignmentPoint(closed ? ALIGNDLG_POINT_TOP : ALIGNDLG_POINT_START);
}

// Start and End are ends of the path itself. The other buttons name a place on the symbol's
// bounds, its centre or the middle of a side, and the alignment point goes to the path's nearest
// point. False means there is no path, no current piece or no such button.
bool CAlignSymbolsDialog::ChooseAlignmentPoint(uint16_t id) {
  const document::CSymbol* symbol = PathSymbol();
  if (!symbol || !document::CurrentAlignmentPiece(m_record)) return false;
  const geometry::BoundsL& b = symbol->GetBounds();
  // The sum is taken in 64 bits: edges at 2000000000 and 2100000000 add up to more than 32 bits
  // hold, while their centre 2050000000 fits again.
  const int32_t cx = int32_t((int64_t(b.left) + b.right) / 2);
  const int32_t cy = int32_t((int64_t(b.top) + b.bottom) / 2);
  switch (id) {
    case ALIGNDLG_POINT_START:
      return document::SetPathStartPoint(m_record);
    case ALIGNDLG_POINT_END:
      return document::SetPathEndPoint(m_record);
    case ALIGNDLG_POINT_MIDDLE:
      return document::SetAlignmentPointNear(m_record, {cx, cy});
    case ALIGNDLG_POINT_TOP:
      return document::SetAlignmentPointNear(m_record, {cx, b.top});
    case ALIGNDLG_POINT_LEFT:
      return document::SetAlignmentPointNear(m_record, {b.left, cy});
    case ALIGNDLG_POINT_RIGHT:
      return document::SetAlignmentPointNear(m_record, {b.right, cy});
    case ALIGNDLG_POINT_BOTTOM:
      return document::SetAlignmentPointNear(m_record, {cx, b.bottom});
    default:
      return false;
  }
}

void CAlignSymbolsDialog::StepPath(bool next) {
  const std::vector<const document::CSymbol*> selected = SelectedSymbols();
  if (selected.size() < 2 || !PathSymbol()) return;
  auto at = std::find(selected.begin(), selected.end(), PathSymbol());
  size_t index = at == selected.end() ? 0 : size_t(at - selected.begin());
  // Wraps around at both ends. With three symbols, Previous from index 0 gives (0 + 3 - 1) % 3 =
  // 2; adding the size first keeps the unsigned index from going below zero.
  index = next ? (index + 1) % selected.size() : (index + selected.size() - 1) % selected.size();
  SetAlignmentPath(selected[index]);
  // The new path is one of the selected symbols, so the panel keeps it and just renews its buttons
  // and the feedback.
  UpdatePathPanel();
}

int16_t CAlignSymbolsDialog::RunPathAlignment(int16_t apply) {
  uint16_t flags = 0;
  int16_t backward = 0;
  PathAlignmentFlags(m_pitch, m_justification, m_direction, flags, backward);
  document::AlignPathRecord record = document::AsAlignPathRecord(m_record);
  return apply ? document::AlignAlongPathApply(flags, backward, record)
               : document::AlignAlongPathFeedback(flags, backward, record);
}

bool CAlignSymbolsDialog::MoveAlignmentPoint(geometry::PointL point) {
  return PathSymbol() && document::SetAlignmentPointNear(m_record, point);
}

std::vector<geometry::BoundsL> CAlignSymbolsDialog::PathPlacements() {
  if (!PathSymbol()) return {};
  uint16_t flags = 0;
  int16_t backward = 0;
  PathAlignmentFlags(m_pitch, m_justification, m_direction, flags, backward);
  document::AlignPathRecord record = document::AsAlignPathRecord(m_record);
  if (!document::AlignAlongPathLayout(flags, backward, record)) return {};
  // A member of a local is not moved by a plain return, so the move is written out to avoid
  // copying the list.
  return std::move(record.placements);
}

// Returns 0 without a view or when nothing was done. In the symbol and page modes it is 1 as soon
// as one command was handled.
int16_t CAlignSymbolsDialog::ApplyAlignment() {
  document::CViewRecord* view = document::GetActiveView();
  if (!view) return 0;
  const bool asGroup =
      m_hWnd && IsDlgButtonChecked(GetDlgItem(m_hWnd, ALIGNDLG_PAGE_PANEL), ALIGNDLG_AS_GROUP);
  // Remembered because running the alignment may take the focus elsewhere. It is given back below
  // if that window still exists.
  HWND focus = GetFocus();
  int16_t result = 0;
  if (m_mode == ALIGNDLG_TO_PATH) {
    // EnterPathTool refuses to work during picking, so the picking must end first. That also takes
    // over the point picked so far.
    EndChoosing();
    // The view shows the alignment with the select tool of the path mode; its feedback goes
    // while the symbols move and comes back at their new places.
    EnterPathTool(false);
    GetAppUpcalls().alignFeedback(false);
    // The tool's handles go with its feedback and come back around the moved symbols.
    framework::CToolBase* tool = framework::GetCurrentTool();
    if (tool) tool->SuspendFeedback(0);
    // Changes to the document can reach OnChange in the middle of the move and ask for feedback.
    // The flag stops that and has to be cleared again before the refresh below.
    m_applying = true;
    result = RunPathAlignment(1);
    m_applying = false;
    if (tool) tool->ResumeFeedback(0);
    RefreshPathFeedback();
  } else {
    const AlignChoices& c = m_mode == ALIGNDLG_TO_SYMBOL ? m_symbol : m_page;
    const std::vector<uint16_t> commands =
        AlignmentCommands(m_mode, c.horizontal, c.vertical, asGroup);
    framework::CToolBase* tool = framework::GetCurrentTool();
    document::CUndoManager* history = document::GetActiveHistory();
    // Horizontal and vertical are separate commands; the group makes them one undo step. Each
    // Begin needs its End, so nothing may return in between.
    if (history) history->BeginUndoGroup();
    for (uint16_t id : commands)
      if (tool && tool->EventPart().HandleEvent(id, EVT_EXECUTE, nullptr, nullptr)) result = 1;
    if (history) history->EndUndoGroup();
  }
  if (focus && IsWindow(focus)) SetFocus(focus);
  UpdateApply();
  return result;
}

void CAlignSymbolsDialog::ShowPitchMenu() {
  // Created at the first use and kept until the destructor destroys it.
  if (!m_pitchMenu) {
    // Each pitch is shown by its picture, which the dialog measures and draws.
    m_pitchMenu = CreatePopupMenu();
    if (!m_pitchMenu) return;
    AppendMenu(m_pitchMenu, MF_OWNERDRAW, ALIGNDLG_PITCH_FOLLOW, nullptr);
    AppendMenu(m_pitchMenu, MF_OWNERDRAW, ALIGNDLG_PITCH_ROTATE, nullptr);
  }
  CheckMenuItem(m_pitchMenu, ALIGNDLG_PITCH_FOLLOW, m_pitch == 0 ? MF_CHECKED : MF_UNCHECKED);
  CheckMenuItem(m_pitchMenu, ALIGNDLG_PITCH_ROTATE, m_pitch == 1 ? MF_CHECKED : MF_UNCHECKED);
  HWND button = FindAlignItem(m_hWnd, ALIGNDLG_PITCH);
  RECT r;
  GetWindowRect(button, &r);
  // The choice is not returned here: it arrives at DispatchEvent as the command of the chosen
  // item, which sets m_pitch.
  TrackPopupMenu(m_pitchMenu, TPM_LEFTALIGN, r.left, r.bottom, 0, m_hWnd, nullptr);
  SendMessage(button, BM_SETSTATE, 0, 0);
}

// Owner-draw requests are answered before the base class sees them, and other events go to the
// base class first. In the last switch, cases that break go on to refresh the buttons and Apply,
// while those that return have done their own updating or need none.
int16_t CAlignSymbolsDialog::DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                                           framework::CEventTarget* target) {
  if (code == framework::EVT_DRAWITEM &&
      (id == ALIGNDLG_SYMBOL_PREVIEW || id == ALIGNDLG_PAGE_PREVIEW)) {
    if (const DRAWITEMSTRUCT* item = dialogs::CurrentDrawItem()) {
      if (id == ALIGNDLG_SYMBOL_PREVIEW) {
        DrawAlignPreviewItem(*item, graphics::ALIGNLAYOUT_SYMBOLS, m_symbol);
      } else {
        DrawAlignPreviewItem(*item, graphics::ALIGNLAYOUT_PAGE, m_page);
      }
    }
    return 1;
  }
  if (id == ALIGNDLG_PITCH && code == framework::EVT_DRAWITEM) {
    if (const DRAWITEMSTRUCT* item = dialogs::CurrentDrawItem())
      if (item->CtlType == ODT_BUTTON) DrawPitchButtonItem(*item, m_pitch);
    return 1;
  }
  if (id == ALIGNDLG_PITCH_FOLLOW || id == ALIGNDLG_PITCH_ROTATE) {
    if (code == framework::EVT_MEASUREITEM) {
      if (MEASUREITEMSTRUCT* item = dialogs::CurrentMeasureItem())
        if (item->CtlType == ODT_MENU) MeasurePitchItem(*item);
      return 1;
    }
    if (code == framework::EVT_DRAWITEM) {
      if (const DRAWITEMSTRUCT* item = dialogs::CurrentDrawItem())
        if (item->CtlType == ODT_MENU) DrawPitchMenuItem(*item);
      return 1;
    }
  }
  const int16_t answer = CQmModelessDialog::DispatchEvent(id, code, control, target);
  // Handling in the base class may have left the dialog without a window, and everything below
  // needs one.
  if (!m_hWnd) return answer;
  if (id == ALIGNDLG_OFFSET) {
    if (code == kSpinnerChanged || code == kSpinnerChanged + 1) {
      HWND spinner = FindAlignItem(m_hWnd, ALIGNDLG_OFFSET);
      // The spinner counts in halves, so its range of -200 to 200 gives offsets from -100 to 100.
      // The division drops the remainder towards zero: 5 gives 2 and -5 gives -2.
      m_offset = int16_t(int16_t(SendMessage(spinner, quilmar::SPM_GETVALUE, 0, 0)) / 2);
      // The path functions read the offset from the record, so both copies are kept equal here.
      m_record.offset = m_offset;
    }
    return 1;
  }
  // An owner-drawn button tells of a second click soon after the first as a double click;
  // the pitch button drops its menu for it all the same.
  if (id == ALIGNDLG_PITCH && code == BN_DOUBLECLICKED) code = EVT_EXECUTE;
  if (code != EVT_EXECUTE) return answer;
  // Without a view there is nothing to align, so presses are swallowed, but the dialog can still
  // be closed.
  if (!document::GetActiveView() && id != IDCANCEL) return 1;
  // Ids up to 544 belong to the symbol panel and those above to the page panel, so each panel
  // keeps its own pair of choices.
  if (AlignChoiceGroup(id) >= 0) {
    (id <= 544 ? m_symbol : m_page).Press(id);
    ShowChoices();
    UpdateApply();
    return 1;
  }
  switch (id) {
    case IDOK:
      ApplyAlignment();
      return 1;
    case IDCANCEL:
      Close(0);
      return 1;
    case ALIGNDLG_TO_SYMBOL:
    case ALIGNDLG_TO_PAGE:
    case ALIGNDLG_TO_PATH:
      SetMode(id);
      return 1;
    case ALIGNDLG_SYMBOL_RESET:
      m_symbol = {};
      break;
    case ALIGNDLG_PAGE_RESET:
      m_page = {};
      break;
    case ALIGNDLG_PATH_LEFT:
    case ALIGNDLG_PATH_RIGHT:
    case ALIGNDLG_PATH_CENTRE:
    case ALIGNDLG_PATH_JUSTIFY:
      m_justification = id;
      break;
    case ALIGNDLG_BACKWARD:
    case ALIGNDLG_FORWARD:
      m_direction = id;
      break;
    case ALIGNDLG_NEXT:
    case ALIGNDLG_PREVIOUS:
      StepPath(id == ALIGNDLG_NEXT);
      break;
    case ALIGNDLG_POINT_START:
    case ALIGNDLG_POINT_MIDDLE:
    case ALIGNDLG_POINT_END:
    case ALIGNDLG_POINT_TOP:
    case ALIGNDLG_POINT_LEFT:
    case ALIGNDLG_POINT_RIGHT:
    case ALIGNDLG_POINT_BOTTOM:
      (void)ChooseAlignmentPoint(id);
      break;
    case ALIGNDLG_PITCH_FOLLOW:
    case ALIGNDLG_PITCH_ROTATE:
      m_pitch = int16_t(id - ALIGNDLG_PITCH_FOLLOW);
      // The button shows the pitch's picture; its text names the pitch.
      if (HWND button = FindAlignItem(m_hWnd, ALIGNDLG_PITCH)) {
        SetWindowText(button, m_pitch ? "Rotate" : "Follow");
        InvalidateRect(button, nullptr, FALSE);
      }
      break;
    case ALIGNDLG_PITCH:
      ShowPitchMenu();
      return 1;
    case 20:
      EndChoosing();
      break;
    case 160:
    case 161:
      // The alignment point picked with the mouse on the path.
      if (m_choosing) {
        // In this order, because EnterPathTool does nothing while m_choosing is set.
        EndChoosing();
        EnterPathTool(true);
      } else if (PathSymbol() && GetAppUpcalls().startAlignPosition(PathSymbol(), m_record.at)) {
        // Set only once the picking has really started. From here until EndChoosing the path tool
        // and its feedback stay out of the way.
        m_choosing = true;
        Pressed(160, true);
      }
      return 1;
    case ALIGNDLG_UNDO:
      if (framework::CToolBase* tool = framework::GetCurrentTool())
        tool->EventPart().HandleEvent(EDIT_UNDO, EVT_EXECUTE, nullptr, nullptr);
      // An undo can change the selected symbols or the path, so the path is looked up again.
      if (m_mode == ALIGNDLG_TO_PATH) UpdatePathPanel();
      break;
    default:
      return answer;
  }
  ShowChoices();
  UpdateApply();
  return 1;
}

// The dialog is made at the first execute and kept, so later commands find the mode last used.
int16_t CAlignDialogCommand::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                         framework::CEventRouter* sender) {
  if (!m_dialog && code != EVT_EXECUTE) {
    // A question asked before then is answered by a passing dialog without a window. Its
    // constructor registers it and its destructor takes it out again, so GetAlignSymbolsDialog
    // returns null afterwards.
    CAlignSymbolsDialog asked;
    return asked.HandleEvent(id, code, control, sender);
  }
  if (!m_dialog) m_dialog = std::make_unique<CAlignSymbolsDialog>();
  return m_dialog->HandleEvent(id, code, control, sender);
}

}  // namespace app
