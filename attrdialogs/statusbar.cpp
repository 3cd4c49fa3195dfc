/*
 * Runs the status bar panel: its buttons, the mode text, four coordinate fields with unit labels,
 * and the typing of a coordinate in place. Contexts for units, readout options, views, pointer
 * position and snap state notify CStatusBarPanel, which keeps the last position and shows it
 * through ConvertCoordinates in the units picked by ChooseFieldUnits. A typed value goes the other
 * way through CoordinatesFromFields, is published in the position context and handed to the
 * current tool. m_shownValues and m_shownUnits tie both directions together and must match what
 * the fields last showed. The event map leads each control's events to its target object.
 */
#include "attrdialogs/statusbar.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "attrdialogs/filldialog.h"
#include "attrdialogs/linedialog.h"
#include "chrome/attrdisplay.h"
#include "chrome/bevelstyle.h"
#include "chrome/readoutoptions.h"
#include "dialogs/commandpanel.h"
#include "dialogs/coordinatespanel.h"
#include "document/page.h"
#include "document/snappoints.h"
#include "document/viewrecord.h"
#include "foundation/unitformat.h"
#include "foundation/unitparse.h"
#include "foundation/units.h"
#include "framework/mainwindow.h"
#include "framework/statusline.h"
#include "framework/tool.h"
#include "framework/toolcontexts.h"
#include "geometry/toolgeometry.h"
#include "graphics/currentattributes.h"
#include "quilmar.h"
#include "text/textattrs.h"

namespace attrdialogs {

using framework::EVT_ATTACH;
using framework::EVT_DETACH;
using framework::EVT_EXECUTE;
using framework::EVT_QUERY;
using framework::EVT_QUERY_CHECKED;

// Answers 0 when there is no main window or its object is not an event router. FromHandlePermanent
// finds an object already attached to the handle and does not create a temporary one.
int16_t DispatchToMainWindow(uint16_t id, uint16_t code) {
  const HWND main = framework::GetMainWindow();
  auto* router =
      main ? dynamic_cast<framework::CEventRouter*>(CWnd::FromHandlePermanent(main)) : nullptr;
  return router ? router->DispatchControlEvent(id, code, main) : 0;
}

// --- Buttons ----------------------------------------------------------------------------

int16_t CMainCommandButton::HandleEvent(uint16_t, uint16_t code, CWnd*, framework::CEventRouter*) {
  // Execute and both queries go on under m_command, so the main window decides what the button
  // does and what state it reports. Other codes, attach and detach among them, stop here with 0.
  switch (code) {
    case EVT_EXECUTE:
    case EVT_QUERY:
    case EVT_QUERY_CHECKED:
      return DispatchToMainWindow(m_command, code);
    default:
      return 0;
  }
}

CAttributeButton::~CAttributeButton() {
  // For a button destroyed while still attached; after EVT_DETACH the flag is already clear.
  if (m_following) m_attribute.RemoveListener(this);
}

int16_t CAttributeButton::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                      framework::CEventRouter* sender) {
  if (code == EVT_EXECUTE) return OpenDialog();
  const int16_t answer = CQmOwnerDrawControl::HandleEvent(id, code, control, sender);
  // The attribute is followed once the base class has accepted the attach, and the flag keeps a
  // repeated attach from registering twice. A detach ends it whatever the base class answered.
  if (code == EVT_ATTACH && answer && !m_following) {
    m_attribute.AddListener(this);
    m_following = true;
  } else if (code == EVT_DETACH && m_following) {
    m_attribute.RemoveListener(this);
    m_following = false;
  }
  return answer;
}

int16_t CAttributeButton::OpenDialog() {
  // The address of the followed context tells a line button from a fill button, here and in
  // DrawItem, so m_attribute must be the shared context itself and not a copy.
  if (&m_attribute == &foundation::CurrentLineContext()) {
    CLineDialog* dialog = GetLineDialog();
    return dialog ? dialog->HandleEvent(kLineDialogTemplate, EVT_EXECUTE, nullptr, nullptr) : 0;
  }
  CFillDialog* dialog = GetFillDialog();
  if (!dialog) return 0;
  // On the page of the current fill's kind; Solid for a fill no page shows.
  const graphics::CInteriorFill* fill = graphics::HeldFill(m_attribute);
  // No held fill counts as solid, and so does a kind without a page button. FILLKIND_NONE is
  // passed on without that check.
  uint16_t kind = fill ? fill->Kind() : uint16_t(graphics::FILLKIND_SOLID);
  if (kind != graphics::FILLKIND_NONE && PageButtonOfKind(kind) == 0)
    kind = graphics::FILLKIND_SOLID;
  return dialog->OpenOn(FILLMODE_FILL, kind);
}

int16_t CAttributeButton::DrawItem(DRAWITEMSTRUCT* item) {
  if (!item || !item->hDC) return 0;
  const uint16_t state =
      (item->itemState & ODS_SELECTED) ? chrome::BEVEL_DOWN : chrome::BEVEL_RAISED;
  // Thin edges without an outer frame, as the main window's bitmap buttons: the face is most
  // of the small button.
  const chrome::BevelStyle style =
      chrome::InitBevelStyle(item->rcItem, chrome::BEVEL_NO_FRAME | chrome::BEVEL_THIN, state);
  chrome::DrawBevelFrame(item->hDC, 0, style);
  // The inner rectangle goes into a copy, so the caller's structure keeps its own.
  DRAWITEMSTRUCT face = *item;
  face.rcItem = chrome::GetBevelInnerRect(style);
  // With no room left inside the frame, the frame alone is the finished drawing.
  if (face.rcItem.right <= face.rcItem.left || face.rcItem.bottom <= face.rcItem.top) return 1;
  if (&m_attribute == &foundation::CurrentLineContext())
    return chrome::DrawCurrentLineItem(face, graphics::HeldLine(m_attribute), true, false);
  return chrome::DrawAttributeSample(face, graphics::HeldFill(m_attribute));
}

void CAttributeButton::InvalidateOnLineAttributes(foundation::CStateContext* context) {
  // Nothing is stored here, because DrawItem reads the held attribute afresh when the repaint
  // comes.
  if (context == &m_attribute && m_hWnd) InvalidateRect(m_hWnd, nullptr, FALSE);
}

// One target serves the button itself, the menu entry that belongs to the main window, and the
// menu's coordinate systems and readout modes. The id decides which, and other ids are answered
// with 0.
int16_t CCoordinateMenuButton::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                           framework::CEventRouter*) {
  if (id == SB_COORDINATES) {
    if (code == EVT_QUERY) return 1;
    const HWND button = control ? control->m_hWnd : 0;
    if (code != EVT_EXECUTE || !button) return 0;
    // TrackPopupMenu needs a popup, not the menu that contains it, so the first submenu is taken.
    const HMENU menu = chrome::ReadoutOptions().GetOptionsMenu();
    const HMENU popup = menu ? GetSubMenu(menu, 0) : 0;
    if (!popup) return 0;
    RECT r;
    GetWindowRect(button, &r);
    ::TrackPopupMenu(popup, 0, (int32_t(r.left) + r.right) / 2, (int32_t(r.top) + r.bottom) / 2, 0,
                     GetParent(button), nullptr);
    // The menu runs its own message loop, in which the button may have been destroyed, so its
    // handle is tested before it is used again.
    if (IsWindow(button)) SendMessage(button, WM_USER + 1, 0, 0);
    return 1;
  }
  // The main window knows this command under another id, so the query and the execution are passed
  // on with that one.
  if (id == chrome::READOUT_COORDINATES)
    return code == EVT_EXECUTE || code == EVT_QUERY
               ? DispatchToMainWindow(SBFRAME_COORDINATES, code)
               : 0;
  const bool system = id >= chrome::READOUT_CARTESIAN && id <= chrome::READOUT_POLAR_DEGREES;
  const bool mode = id >= chrome::READOUT_RANGE && id <= chrome::READOUT_LENGTH_ANGLE;
  if (!system && !mode) return 0;
  if (code == EVT_QUERY) return 1;
  if (code != EVT_EXECUTE) return 0;
  if (system)
    chrome::SetCoordinateSystem(id);
  else
    chrome::SetReadoutMode(id);
  return 1;
}

// --- The information texts --------------------------------------------------------------

CStatusInfoListener::CStatusInfoListener()
    : CInfoLineListener(foundation::ActiveViewContext(), foundation::EditStateContext(),
                        text::CharAttrContext()) {
  // From here on Refresh fills m_measure through UpdateContext before each rebuild.
  context = &m_measure;
}

void CStatusInfoListener::UpdateContext(InfoContext& measure) {
  const foundation::CInheritedSettings& root = foundation::CInheritedSettings::RootUnitsSettings();
  measure.horizontal = root.primaryUnit;
  measure.vertical = root.secondUnit;
  // If the point unit cannot be loaded, a default unit replaces what the previous update left.
  if (!foundation::LoadUnitDef(foundation::UNIT_POINTS, measure.points)) measure.points = {};
  const text::CCharAttrContext& characters = text::CharAttrContext();
  measure.fontName = characters.stored.faceName;
  measure.fontSize = characters.size;
  // Only the face and size bits pass. SecondLine reads bit 0 as the font and bit 1 as the size, so
  // the two masks have to stay on those bits.
  measure.mixed = uint8_t(characters.mixed & (text::CHARMIXED_FACE | text::CHARMIXED_SIZE));
  // An unset pageSorterShown counts as not shown.
  measure.pageSorter = pageSorterShown && pageSorterShown();
  const framework::CToolView* view = framework::GetActiveToolView();
  measure.pageOrigin = view ? view->PageOrigin() : geometry::PointL{0, 0};
}

// --- The panel --------------------------------------------------------------------------

namespace {

// The units of the four coordinate fields: the first pair is a point (polar in a polar
// system), the second what the readout mode makes it (a size is never polar, a length and
// angle always is). The angle unit goes into angle.
void ChooseFieldUnits(foundation::UnitDef& angle, const foundation::UnitDef* units[4]) {
  const foundation::CInheritedSettings& root = foundation::CInheritedSettings::RootUnitsSettings();
  if (!foundation::LoadUnitDef(foundation::UNIT_DEGREES, angle)) angle = {};
  const int16_t system = chrome::ReadoutOptions().CoordinateSystem();
  const int16_t mode = chrome::ReadoutOptions().ReadoutMode();
  // Radians are the built-in row after degrees.
  if (system == 1)
    if (const foundation::UnitDef* radians =
            foundation::GetBuiltinUnit(foundation::UNIT_DEGREES + 1))
      angle = *radians;
  // System 0 is the plain x and y one. Among the others, 1 measures angles in radians when that
  // unit is found, and the rest keep degrees.
  const bool polar = system != 0;
  // The readout mode is compared with the low byte of the menu ids. Width and height ignore a
  // polar system, length and angle need none, and the remaining mode follows the system.
  const bool secondPolar = mode == (chrome::READOUT_WIDTH_HEIGHT & 0xFF)   ? false
                           : mode == (chrome::READOUT_LENGTH_ANGLE & 0xFF) ? true
                                                                           : polar;
  units[0] = &root.primaryUnit;
  // The array may point at the caller's angle, so that variable has to live as long as the array
  // is used. FitCoordinateFields also compares against its address to tell an angle field from a
  // length.
  units[1] = polar ? &angle : &root.secondUnit;
  units[2] = &root.primaryUnit;
  units[3] = secondPolar ? &angle : &root.secondUnit;
}

int WindowWidth(HWND window) {
  // Zeroed first, so that a failed call gives a width of 0.
  RECT r{};
  GetWindowRect(window, &r);
  return int(r.right - r.left);
}

// The width a text field needs to show the text whole in its font.
int FieldWidthFor(HWND field, const std::string& text) {
  // An empty text asks for no width, so the callers keep the field as it is or at its template
  // width.
  if (text.empty()) return 0;
  HDC dc = GetDC(field);
  // A fresh device context holds the system font, and without the field's own font the measured
  // width would belong to other glyphs. The old font is put back before the context is released.
  HGDIOBJ old = SelectObject(dc, HGDIOBJ(SendMessage(field, WM_GETFONT, 0, 0)));
  SIZE extent{0, 0};
  GetTextExtentPoint(dc, text.c_str(), int(text.size()), &extent);
  SelectObject(dc, old);
  ReleaseDC(field, dc);
  return int(extent.cx) + 2;
}

}  // namespace

// The base class gets the map from entry 1 on; entry 0 is set up separately and stays outside it.
// The six contexts joined in the body match the six left in the destructor, so a context added to
// one must be added to the other.
CStatusBarPanel::CStatusBarPanel()
    : CQmDialog(kStatusBarTemplate, &m_map[1], 0),
      m_line(foundation::CurrentLineContext()),
      m_fill(foundation::CurrentFillContext()) {
  BuildStatusBarEventMap(*this);
  foundation::CInheritedSettings::RootUnitsSettings().notifier.AddListener(this);
  chrome::ReadoutOptions().AddListener(this);
  foundation::ActiveViewContext().AddListener(this);
  framework::PositionContext().AddListener(this);
  // The change of drawing window, which also tells of the last one closing.
  document::ActiveViewContext().AddListener(this);
  document::GetSnapState().AddListener(this);
}

// Each context joined in the constructor is left here, or it would go on notifying a destroyed
// panel.
CStatusBarPanel::~CStatusBarPanel() {
  document::GetSnapState().RemoveListener(this);
  framework::PositionContext().RemoveListener(this);
  document::ActiveViewContext().RemoveListener(this);
  foundation::ActiveViewContext().RemoveListener(this);
  chrome::ReadoutOptions().RemoveListener(this);
  foundation::CInheritedSettings::RootUnitsSettings().notifier.RemoveListener(this);
}

void BuildStatusBarEventMap(CStatusBarPanel& panel) {
  framework::EventMapEntry* map = panel.m_map;
  framework::InitEventMapEntry(0, nullptr, 0, &map[0]);
  struct Row {
    uint16_t id;
    framework::CEventTarget* target;
    int16_t group;
  };
  // The two lines and the marker share m_info, which tells them apart by id. The coordinate button
  // and the commands of its menu share m_coordinateMenu, the latter through a row marked as a
  // group.
  const Row rows[] = {
      {SB_FILL, &panel.m_fill, 0},
      {SB_LINE, &panel.m_line, 0},
      {SB_SNAP_TO_RULERS, &panel.m_snapToRulers, 0},
      {SB_SNAP_POINTS, &panel.m_snapPoints, 0},
      {SB_ZOOM, &panel.m_zoom, 0},
      {SB_MODE, &panel.m_mode, 0},
      {SB_ZOOM_PAGE, &panel.m_zoomPage, 0},
      {SB_ZOOM_IN, &panel.m_zoomIn, 0},
      {SB_ZOOM_OUT, &panel.m_zoomOut, 0},
      {SB_INFO_FIRST, &panel.m_info, 0},
      {SB_INFO_SECOND, &panel.m_info, 0},
      {SB_TRANSFORMED, &panel.m_info, 0},
      {SB_COORDINATES, &panel.m_coordinateMenu, 0},
      {kCoordinateCommandGroup, &panel.m_coordinateMenu, 1},
  };
  // The 14 rows need two entries more, the one at index 0 and the end mark, so m_map must hold at
  // least 16.
  static_assert(std::size(rows) + 2 <=
                sizeof(CStatusBarPanel::m_map) / sizeof(framework::EventMapEntry));
  // Rows fill entries 1 to 14, which leaves i at 15 for the end mark.
  size_t i = 1;
  for (const Row& row : rows)
    framework::InitEventMapEntry(row.id, row.target, row.group, &map[i++]);
  framework::InitEventMapEnd(&map[i]);
}

int16_t CStatusBarPanel::OnInitDialog(HWND focus) {
  const int16_t answer = CQmDialog::OnInitDialog(focus);
  // A new window of the panel (the other layout): its template's widths are measured afresh.
  std::fill(std::begin(m_fieldWidths), std::end(m_fieldWidths), int16_t(0));
  m_point = framework::PositionContext().point;
  m_rect = framework::PositionContext().rect;
  // The labels come first: their call to FitCoordinateFields records the template widths in the
  // array just cleared, before a long value can widen a field.
  ShowCoordinateLabels();
  ShowCoordinateValues();
  ShowMode();
  ShowSnapPointButton();
  EnableViewControls(document::GetActiveView() != nullptr);
  return answer;
}

void CStatusBarPanel::OnChange(foundation::CStateContext* context) {
  // Snap points affect nothing but their button, so the fields are left alone.
  if (context == &document::GetSnapState()) {
    ShowSnapPointButton();
    return;
  }
  if (context == &framework::PositionContext()) {
    const framework::CPositionContext& position = framework::PositionContext();
    // While the tool's readout is its selection's (the position report of a tool that holds a
    // selection marks the second readout so), the pointer moving over the drawing, reported
    // without bounds, leaves the selection's bounds in the fields.
    const bool hover = position.rect == geometry::BoundsL{0, 0, 0, 0};
    if (hover && m_positionShown && (framework::SecondReadoutContext().flags & 1)) return;
    m_point = position.point;
    m_rect = position.rect;
    // Without an open drawing a reported position is stored but not shown.
    m_positionShown = document::GetActiveView() != nullptr;
  } else {
    // Reached for the units, the readout options and both active view contexts. Any of them may
    // change what the labels and the mode text say, while a plain pointer move skips this work.
    ShowSnapPointButton();
    // Another drawing window: its position shows once the pointer moves in it.
    if (context == &document::ActiveViewContext()) m_positionShown = false;
    ShowCoordinateLabels();
    ShowMode();
  }
  ShowCoordinateValues();
}

void CStatusBarPanel::ShowCoordinateValues() {
  if (!m_hWnd) return;
  const bool drawing = m_positionShown && document::GetActiveView() != nullptr;
  const geometry::PointL p = m_point;
  // For bounds from (100, 50) to (300, 200) with the pointer at (300, 200), the start below is
  // (100, 50); with the pointer at (100, 50) it is (300, 200).
  const geometry::BoundsL& r = m_rect;
  // The drag runs from the corner of its bounds across from the pointer.
  const geometry::PointL start = {p.x == r.left ? r.right : r.left,
                                  p.y == r.top ? r.bottom : r.top};
  const int16_t system = chrome::ReadoutOptions().CoordinateSystem();
  const int16_t mode = chrome::ReadoutOptions().ReadoutMode();
  const bool polar = system != 0;
  // This is the range readout, start and pointer both in the chosen system. The two other modes
  // replace what they need below.
  geometry::PointL first = start, second = p;
  bool secondPolar = polar;
  if (mode == (chrome::READOUT_WIDTH_HEIGHT & 0xFF)) {
    first = {r.left, r.top};
    second = {r.right - r.left, r.bottom - r.top};
    secondPolar = false;
  } else if (mode == (chrome::READOUT_LENGTH_ANGLE & 0xFF)) {
    // The second pair is the way from the start to the pointer, shown as length and angle: an
    // offset of (200, 150) has length 250.
    second = {p.x - start.x, p.y - start.y};
    secondPolar = true;
  }
  foundation::UnitDef angle;
  const foundation::UnitDef* units[4];
  ChooseFieldUnits(angle, units);
  // The first flag tells whether the input is polar, the second whether the result is.
  // CoordinatesFromFields swaps them for the way back.
  const geometry::PointL a = geometry::ConvertCoordinates(false, polar, first);
  const geometry::PointL b = geometry::ConvertCoordinates(false, secondPolar, second);
  const struct {
    int32_t value;
    const foundation::UnitDef* unit;
  } fields[4] = {{a.x, units[0]}, {a.y, units[1]}, {b.x, units[2]}, {b.y, units[3]}};
  bool fits = true;
  for (int i = 0; i < 4; ++i) {
    // Kept even while the fields are blank. CommitCoordinateEntry takes the values not typed from
    // here and reads the typed one in this unit, which is copied because the pointer may lead to
    // the local angle.
    m_shownValues[i] = fields[i].value;
    m_shownUnits[i] = *fields[i].unit;
    std::string text;
    if (drawing) foundation::FormatMeasurement(text, fields[i].value, false, *fields[i].unit);
    // Field i has its label at SB_COORD_LABEL + 256 * i and its value at the next id; the code for
    // the fields relies on this spacing throughout.
    const uint16_t id = uint16_t(SB_COORD_LABEL + 256 * i + 1);
    char shown[64] = "";
    GetDlgItemText(m_hWnd, id, shown, sizeof shown);
    // An unchanged text is not set again, which spares the field a repaint on each pointer move.
    if (text != shown) SetDlgItemText(m_hWnd, id, text.c_str());
    if (HWND field = GetDlgItem(m_hWnd, id))
      if (FieldWidthFor(field, text) > WindowWidth(field)) fits = false;
  }
  // A position beyond what the fields were made for (a selection far off the page).
  if (!fits) FitCoordinateFields();
}

void CStatusBarPanel::ShowMode() {
  const HWND field = m_hWnd ? GetDlgItem(m_hWnd, SB_MODE) : 0;
  framework::CStatusLine& line = framework::GetStatusLine();
  // The status line has to know which window shows the mode, and 0 when there is none. SetFields
  // takes both fields at once, so the zoom field is handed back as it was.
  if (line.ModeField() != field) line.SetFields(field, line.ZoomField());
  if (!field) return;
  // Without a drawing and a tool that named its mode the line is idle.
  const bool working = document::GetActiveView() && framework::GetCurrentTool() && line.ModeId();
  framework::ShowModeString(field, working ? line.ModeId() : framework::kSelectModeString);
}

void CStatusBarPanel::ShowSnapPointButton() {
  const HWND button = m_hWnd ? GetDlgItem(m_hWnd, SB_SNAP_POINTS) : 0;
  if (!button) return;
  const document::CViewRecord* view = document::GetActiveView();
  const bool points = view && document::HasSnapPoints(*view);
  framework::CToolBase* tool = view ? framework::GetCurrentTool() : nullptr;
  // Existing points are enough to enable the button. Without any, the current tool is asked
  // whether it would accept the command that adds them, and without a view no tool is asked.
  const bool enabled =
      points || (tool && tool->EventPart().HandleEvent(kAddSnapPointsCommand, EVT_QUERY, nullptr,
                                                       nullptr) != 0);
  SendMessage(button, WM_USER + 1, points ? 1 : 0, 0);
  // IsWindowEnabled may return any nonzero value, so it is reduced to a bool before the
  // comparison. EnableWindow is called just for a real change.
  if ((IsWindowEnabled(button) != 0) != enabled) EnableWindow(button, enabled);
}

void CStatusBarPanel::EnableViewControls(bool enable) {
  if (!m_hWnd) return;
  for (uint16_t id : {SB_ZOOM_PAGE, SB_ZOOM_IN, SB_ZOOM_OUT})
    if (HWND control = GetDlgItem(m_hWnd, id)) EnableWindow(control, enable);
}

// --- Typing a coordinate --------------------------------------------------------------

void CoordinatesFromFields(const int32_t values[4], int16_t readoutMode, bool polar,
                           geometry::PointL& first, geometry::PointL& second) {
  // Undoes the conversion of ShowCoordinateValues. The first point must be plain x and y before
  // the second is worked out, because two of the modes add to it.
  first = geometry::ConvertCoordinates(polar, false, {values[0], values[1]});
  if (readoutMode == (chrome::READOUT_WIDTH_HEIGHT & 0xFF)) {
    // Fields 100, 50, 200 and 150 give the points (100, 50) and (300, 200). A negative size puts
    // the second point left of or above the first.
    second = {first.x + values[2], first.y + values[3]};
  } else if (readoutMode == (chrome::READOUT_LENGTH_ANGLE & 0xFF)) {
    // Length and angle are polar whatever system the first pair uses, so the polar flag is not
    // consulted here.
    const geometry::PointL offset =
        geometry::ConvertCoordinates(true, false, {values[2], values[3]});
    second = {first.x + offset.x, first.y + offset.y};
  } else {
    second = geometry::ConvertCoordinates(polar, false, {values[2], values[3]});
  }
}

// CommitCoordinateEntry adds the result to 768 to form the event for the tool. A mode that is
// neither of the two tested counts as a range.
int16_t CoordinateMethodOfReadout(int16_t readoutMode) {
  if (readoutMode == (chrome::READOUT_WIDTH_HEIGHT & 0xFF)) return dialogs::COORDMODE_SIZE;
  if (readoutMode == (chrome::READOUT_LENGTH_ANGLE & 0xFF)) return dialogs::COORDMODE_LENGTH_ANGLE;
  return dialogs::COORDMODE_RANGE;
}

namespace {

// The edit over a coordinate field: Enter takes its value, Escape and the loss of the focus
// drop it. One at a time.
CStatusBarPanel* g_entryPanel = nullptr;
// The edit's own window procedure, saved when the edit is opened. It is kept after the entry ends,
// because the edit still receives messages while it is being destroyed.
WNDPROC g_entryEditProc = nullptr;
constexpr uint16_t kCoordinateEntryId = 0x7F01;
constexpr UINT kCoordinateEntryMessage = WM_USER + 0x7F0;
enum : WPARAM { kEntryFocusLost = 0, kEntryTake = 1, kEntryDrop = 2 };

LRESULT CALLBACK CoordinateEntryProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  CStatusBarPanel* panel = g_entryPanel;
  const WNDPROC edit = g_entryEditProc;
  // EndCoordinateEntry clears the panel's side first, so messages sent while the edit closes skip
  // this block. The loss of focus that the closing itself causes therefore posts nothing.
  if (panel && panel->CoordinateEntry() == hwnd) {
    // Asks for all keys, so that dialog key handling does not take Enter and Escape before the
    // edit sees them.
    if (message == WM_GETDLGCODE)
      return DLGC_WANTALLKEYS | CallWindowProc(edit, hwnd, message, wParam, lParam);
    // The panel takes or drops the edit once the edit's own message is done.
    if (message == WM_KEYDOWN && (wParam == VK_RETURN || wParam == VK_ESCAPE)) {
      // The handle travels along so that the panel can ignore a message from an edit it has closed
      // in the meantime.
      PostMessage(GetParent(hwnd), kCoordinateEntryMessage,
                  wParam == VK_RETURN ? kEntryTake : kEntryDrop, LPARAM(hwnd));
      return 0;
    }
    // The key press still produces a character message, and a single-line edit would beep at these
    // two.
    if (message == WM_CHAR && (wParam == '\r' || wParam == 27)) return 0;
    if (message == WM_KILLFOCUS) {
      // The edit finishes its own focus handling before the panel hears of the loss.
      const LRESULT answer = CallWindowProc(edit, hwnd, message, wParam, lParam);
      PostMessage(GetParent(hwnd), kCoordinateEntryMessage, kEntryFocusLost, LPARAM(hwnd));
      return answer;
    }
  }
  return CallWindowProc(edit, hwnd, message, wParam, lParam);
}

}  // namespace

bool CStatusBarPanel::BeginCoordinateEntry(int field) {
  if (!m_hWnd || field < 0 || field > 3) return false;
  // The values not typed come from the shown position and the result goes to a tool, so without a
  // position, a drawing and a tool there is nothing to start.
  if (!m_positionShown || !document::GetActiveView() || !framework::GetCurrentTool()) return false;
  // The saved procedure and g_entryPanel serve a single edit, so one still open is closed first.
  EndCoordinateEntry();
  const HWND value = GetDlgItem(m_hWnd, uint16_t(SB_COORD_LABEL + 256 * field + 1));
  if (!value) return false;
  RECT r;
  GetWindowRect(value, &r);
  POINT a{r.left, r.top}, b{r.right, r.bottom};
  // A child window is placed in its parent's client coordinates, while GetWindowRect gives screen
  // coordinates.
  ScreenToClient(m_hWnd, &a);
  ScreenToClient(m_hWnd, &b);
  char shown[64] = "";
  GetWindowText(value, shown, sizeof shown);
  const HINSTANCE instance = HINSTANCE(GetWindowWord(m_hWnd, GWW_HINSTANCE));
  const HWND entry =
      CreateWindow("edit", shown, WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, a.x, a.y,
                   b.x - a.x, b.y - a.y, m_hWnd, HMENU(kCoordinateEntryId), instance, nullptr);
  if (!entry) return false;
  SendMessage(entry, WM_SETFONT, WPARAM(SendMessage(value, WM_GETFONT, 0, 0)), 0);
  // The old procedure must be saved before the new one is installed, since CoordinateEntryProc
  // calls it from the first message on.
  g_entryEditProc = WNDPROC(GetWindowPtr(entry, GWL_WNDPROC));
  SetWindowPtr(entry, GWL_WNDPROC, LONG_PTR(&CoordinateEntryProc));
  g_entryPanel = this;
  m_entry = entry;
  m_entryField = field;
  // Read before the focus moves, so that EndCoordinateEntry can give it back.
  m_entryFocus = GetFocus();
  SetFocus(entry);
  SendMessage(entry, EM_SETSEL, 0, MAKELONG(0, -1));
  return true;
}

BOOL CStatusBarPanel::PreTranslateMessage(MSG* msg) {
  if (!msg || !m_entry || msg->hwnd != m_entry || msg->message < WM_KEYFIRST ||
      msg->message > WM_KEYLAST)
    return CQmDialog::PreTranslateMessage(msg);
  // Key messages for the open edit are delivered here and reported as handled, so the base class
  // does not act on Enter or Escape itself. Other messages take the usual way above.
  TranslateMessage(msg);
  DispatchMessage(msg);
  return TRUE;
}

void CStatusBarPanel::EndCoordinateEntry() {
  const HWND entry = m_entry;
  if (!entry) return;
  // The state is cleared before the calls below, because moving the focus and destroying the
  // window send messages at once. A nested call then finds no entry and returns.
  m_entry = 0;
  m_entryField = -1;
  if (g_entryPanel == this) g_entryPanel = nullptr;
  const HWND focus = m_entryFocus;
  m_entryFocus = 0;
  // The focus goes back only if the edit still has it; when the user has moved it elsewhere it
  // stays there.
  if (GetFocus() == entry && focus && IsWindow(focus)) SetFocus(focus);
  if (IsWindow(entry)) ::DestroyWindow(entry);
}

bool CStatusBarPanel::CommitCoordinateEntry() {
  if (!m_entry || m_entryField < 0) return false;
  const int field = m_entryField;
  char typed[64] = "";
  GetWindowText(m_entry, typed, sizeof typed);
  int32_t values[4];
  // The other three values come from the stored numbers and not from the texts, so the rounding of
  // the display does not creep into them.
  for (int i = 0; i < 4; ++i) values[i] = m_shownValues[i];
  foundation::UnitDef unit = m_shownUnits[field];
  int32_t parsed = 0;
  if (!foundation::ParseWholeMeasurementText(parsed, typed, unit)) {
    // Not a measurement: the edit stays for another try.
    MessageBeep(0);
    SendMessage(m_entry, EM_SETSEL, 0, MAKELONG(0, -1));
    return false;
  }
  values[field] = parsed;
  // The edit is closed and the focus given back before anything is published, so the listeners and
  // the tool find no entry open.
  EndCoordinateEntry();
  const int16_t mode = chrome::ReadoutOptions().ReadoutMode();
  geometry::PointL first, second;
  CoordinatesFromFields(values, mode, chrome::ReadoutOptions().CoordinateSystem() != 0, first,
                        second);
  // Published as typed, from the page origin; the tool takes them onto the page.
  framework::CPositionContext& published = framework::PositionContext();
  published.point = first;
  // The rectangle carries the first point in left and top and the second in right and bottom,
  // unsorted, so left may exceed right.
  published.rect = {first.x, first.y, second.x, second.y};
  m_point = published.point;
  m_rect = published.rect;
  published.NotifyChange(this);
  // The event's id tells the tool how the two points were given. The result is true even without a
  // tool, since the position has been published by then.
  if (framework::CToolBase* tool = framework::GetCurrentTool())
    (void)tool->HandleEvent(uint16_t(768 + CoordinateMethodOfReadout(mode)), EVT_EXECUTE, nullptr,
                            nullptr);
  return true;
}

LRESULT CStatusBarPanel::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_LBUTTONDOWN && m_hWnd) {
    // The value fields let the mouse through: two presses on one within the double-click
    // time open its edit.
    POINT p{int16_t(LOWORD(lParam)), int16_t(HIWORD(lParam))};
    // The position in lParam is relative to the client area, while the rectangles of the fields
    // are in screen coordinates.
    ClientToScreen(m_hWnd, &p);
    int field = -1;
    for (int i = 0; i < 4 && field < 0; ++i) {
      const HWND value = GetDlgItem(m_hWnd, uint16_t(SB_COORD_LABEL + 256 * i + 1));
      // A missing or hidden field cannot be hit, so a layout may leave some out.
      if (!value || !IsWindowVisible(value)) continue;
      RECT r;
      GetWindowRect(value, &r);
      if (PtInRect(&r, p)) field = i;
    }
    const LONG now = GetMessageTime();
    // The difference is read as unsigned, so the tick counter may wrap: from 0xFFFFFFF0 to 0x10
    // makes 32 milliseconds.
    if (field >= 0 && field == m_lastDownField &&
        uint32_t(now - m_lastDownTime) <= GetDoubleClickTime()) {
      // The edit opens at the release, so that the release does not land in it.
      m_lastDownField = -1;
      // With the last field reset, a third quick press begins a new pair instead of opening the
      // edit again.
      m_entryPending = field;
      return 0;
    }
    // A first press, or one on another field, starts the wait anew and still reaches the base
    // class below.
    m_entryPending = -1;
    m_lastDownField = field;
    m_lastDownTime = now;
  } else if (message == WM_LBUTTONUP && m_entryPending >= 0) {
    const int field = m_entryPending;
    m_entryPending = -1;
    BeginCoordinateEntry(field);
    return 0;
  } else if (message == kCoordinateEntryMessage) {
    // From the edit still open: Enter takes it, Escape drops it, and so does the focus
    // moving elsewhere.
    if (!m_entry || HWND(lParam) != m_entry) return 0;
    // A focus message was posted, so the focus may have returned to the edit by now; in that case
    // the entry stays open.
    if (wParam == kEntryTake)
      CommitCoordinateEntry();
    else if (wParam == kEntryDrop || GetFocus() != m_entry)
      EndCoordinateEntry();
    return 0;
  } else if (message == WM_DESTROY) {
    // A window receives WM_DESTROY before its children are destroyed, so the edit still exists and
    // can be closed in order.
    EndCoordinateEntry();
  }
  // A field of a window that goes is no longer the status line's.
  if (message == WM_DESTROY && m_hWnd) {
    framework::CStatusLine& line = framework::GetStatusLine();
    // Withdrawn only if it is this panel's field; one that another window has registered since
    // stays.
    if (line.ModeField() && line.ModeField() == GetDlgItem(m_hWnd, SB_MODE))
      line.SetFields(0, line.ZoomField());
  }
  return CQmDialog::WindowProc(message, wParam, lParam);
}

void CStatusBarPanel::ShowCoordinateLabels() {
  if (!m_hWnd) return;
  foundation::UnitDef angle;
  const foundation::UnitDef* units[4];
  ChooseFieldUnits(angle, units);
  // Without a drawing there is nothing to measure: the labels stay blank.
  const bool drawing = document::GetActiveView() != nullptr;
  for (int i = 0; i < 4; ++i)
    SetDlgItemText(m_hWnd, uint16_t(SB_COORD_LABEL + 256 * i),
                   drawing ? units[i]->abbreviation.c_str() : "");
  // Comes after the labels are set, because it reads their texts back to measure them.
  FitCoordinateFields();
}

void CStatusBarPanel::FitCoordinateFields() {
  if (!m_hWnd) return;
  foundation::UnitDef angle;
  const foundation::UnitDef* units[4];
  ChooseFieldUnits(angle, units);
  // Positions are relative to the page origin and the window scrolls a page beyond the page
  // on every side: a length of twice the page's longer side, negative, is as long as any.
  int64_t side = std::max(document::kDefaultPageWidth, document::kDefaultPageHeight);
  // Replaces the default page size once a page is active. The 0 in the list keeps a negative size
  // out.
  if (const document::CPage* page = document::GetActivePage())
    side = std::max<int64_t>({page->Setup().width, page->Setup().height, 0});
  // Worked out in 64 bits and capped, since doubling a large side could exceed 32. A page of 3000
  // by 2000 gives -6000.
  const int32_t length = int32_t(-std::min<int64_t>(2 * side, 2147483647));
  // Angles run up to a whole turn (3600 in every angle unit).
  const int32_t turn = -3599;
  bool changed = false;
  for (int i = 0; i < 4; ++i) {
    const uint16_t labelId = uint16_t(SB_COORD_LABEL + 256 * i);
    const uint16_t valueId = uint16_t(labelId + 1);
    const HWND label = GetDlgItem(m_hWnd, labelId);
    const HWND value = GetDlgItem(m_hWnd, valueId);
    if (!label || !value) continue;
    // 0 means not measured yet. The widths are stored in pairs, label at 2 * i and value at 2 * i
    // + 1, and must be taken before the first resize, or a widened field would become its own
    // minimum.
    if (m_fieldWidths[2 * i] == 0) {
      // The template's widths are the least the fields take.
      m_fieldWidths[2 * i] = int16_t(WindowWidth(label));
      m_fieldWidths[2 * i + 1] = int16_t(WindowWidth(value));
    }
    char text[64] = "";
    GetDlgItemText(m_hWnd, labelId, text, sizeof text);
    const int labelWidth = std::max<int>(m_fieldWidths[2 * i], FieldWidthFor(label, text));
    std::string longest;
    foundation::FormatMeasurement(longest, units[i] == &angle ? turn : length, false, *units[i]);
    GetDlgItemText(m_hWnd, valueId, text, sizeof text);
    // The largest of three widths wins: the template's, that of the longest expected value, and
    // that of the text now shown, which may be longer still.
    const int valueWidth = std::max<int>(
        {m_fieldWidths[2 * i + 1], FieldWidthFor(value, longest), FieldWidthFor(value, text)});
    // The call stands to the right of |=, which does not short-circuit, so both controls are sized
    // even when the first has already changed. Widths are capped at 400.
    changed |= QMSETCONTROLSIZE(m_hWnd, labelId, 0x01, int16_t(std::min(labelWidth, 400)), 0) != 0;
    changed |= QMSETCONTROLSIZE(m_hWnd, valueId, 0x01, int16_t(std::min(valueWidth, 400)), 0) != 0;
  }
  // The layout is redone only when a width really changed, as this also runs from pointer moves
  // whose text does not fit.
  if (changed) dialogs::RelayoutWindow(m_hWnd);
}

}  // namespace attrdialogs
