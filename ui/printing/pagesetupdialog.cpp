/*
 * Lets the user set the size, margins, orientation, tiling and fill of pages, and applies them to
 * one page, a whole page list or the pages selected in the page sorter. OnInitDialog fills the
 * fields from a page. Later changes to size, margins or orientation arrive in DispatchEvent, are
 * written to the measure fields and end in UpdatePageSetupControls, which derives the other
 * controls from those fields. Pages stay untouched until CloseWithOk has checked the values and
 * calls ApplyDialogToPage. Values that differ between the sorter's pages stand blank and are
 * skipped when applied.
 */
#include "ui/printing/pagesetupdialog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/documentwindow.h"
#include "app/drawview.h"
#include "attrdialogs/filldialog.h"
#include "attrdialogs/fillpages.h"
#include "chrome/bevelstyle.h"
#include "chrome/help.h"
#include "chrome/hintmanager.h"
#include "dialogs/captionbutton.h"
#include "dialogs/controltext.h"
#include "dialogs/dialogcommands.h"
#include "dialogs/eventdispatch.h"
#include "document/drawdocument.h"
#include "document/viewrecord.h"
#include "foundation/alloc.h"
#include "foundation/format.h"
#include "foundation/locale.h"
#include "foundation/settings.h"
#include "foundation/unitformat.h"
#include "foundation/unitparse.h"
#include "foundation/units.h"
#include "graphics/offscreencontext.h"
#include "graphics/stockattributes.h"
#include "printing/pagesetup.h"

namespace printing {

namespace {

constexpr uint16_t kPaneButton = 9;
constexpr uint16_t kHelpButton = 8;
// 1 cm and 100000 cm in internal units (25400 per inch).
constexpr int32_t kMinPageLength = 10000;
constexpr int32_t kMaxPageLength = 1000000000;

// An indeterminate box (state 2) counts as not checked here. Code that must tell the three states
// apart reads BM_GETCHECK itself.
bool Checked(HWND dialog, uint16_t id) {
  return dialogs::GetControlValue(dialog, id) == 1;
}

void Check(HWND dialog, uint16_t id, bool on) {
  SendDlgItemMessage(dialog, id, BM_SETCHECK, on ? 1 : 0, 0);
}

// The unit an entry shows in: inches (1), centimetres (0), or as [intl] iMeasure says.
foundation::UnitDef EntryUnit(int32_t unit) {
  // The setting is read at the first call and kept until the program ends, so a later change of
  // iMeasure is not seen. A missing entry counts as 1, inches.
  static const int16_t measure =
      foundation::ReadSettingsInt(foundation::SystemSettings(), "intl", "iMeasure", 1);
  const bool inches = unit == 1 || (unit < 0 && measure == 1);
  foundation::UnitDef def;
  foundation::LoadUnitDef(inches ? foundation::UNIT_INCHES : foundation::UNIT_CENTIMETERS, def);
  return def;
}

// The names are consecutive strings starting at kPageSizeNamesString, in the order of the rows of
// PageSizeTable, so a new size needs its string at the same place. text starts empty, so a string
// that is not found gives an empty name.
std::string SizeName(int index) {
  char text[64] = "";
  LoadString(foundation::GetMessageModule(), uint16_t(kPageSizeNamesString + index), text,
             sizeof text);
  return text;
}

// A sheet upright or on its side, its top right corner folded, with a line of text.
void DrawOrientationPicture(const DRAWITEMSTRUCT& item, bool landscape) {
  const RECT& r = item.rcItem;
  FillRect(item.hDC, &r, HBRUSH(GetStockObject(LTGRAY_BRUSH)));
  const int16_t cx = int16_t((r.left + r.right) / 2), cy = int16_t((r.top + r.bottom) / 2);
  // These are half sizes around the centre: an upright sheet is 16 wide and 22 high, one on its
  // side 22 by 16.
  const int16_t w = landscape ? 11 : 8, h = landscape ? 8 : 11, fold = 4;
  const auto at = [](int x, int y) { return POINT{int16_t(x), int16_t(y)}; };
  const POINT sheet[5] = {at(cx - w, cy - h), at(cx + w - fold, cy - h), at(cx + w, cy - h + fold),
                          at(cx + w, cy + h), at(cx - w, cy + h)};
  HGDIOBJ oldBrush = SelectObject(item.hDC, GetStockObject(WHITE_BRUSH));
  HGDIOBJ oldPen = SelectObject(item.hDC, GetStockObject(BLACK_PEN));
  Polygon(item.hDC, sheet, 5);
  MoveToEx(item.hDC, cx + w - fold, cy - h, nullptr);
  LineTo(item.hDC, cx + w - fold, cy - h + fold);
  // LineTo leaves out its end point, so the line is drawn to one pixel beyond the sheet's edge.
  LineTo(item.hDC, cx + w + 1, cy - h + fold);
  // The text lines are 3 pixels apart and stop short of the lower edge: five on the upright sheet
  // (cy - 5 to cy + 7), three on the other (cy - 2 to cy + 4).
  for (int line = cy - h + 6; line < cy + h - 2; line += 3) {
    MoveToEx(item.hDC, cx - w + 3, line, nullptr);
    LineTo(item.hDC, cx + w - 3, line);
  }
  // The caller's pen and brush go back into the device context. The ones used here are stock
  // objects and need no deletion.
  SelectObject(item.hDC, oldPen);
  SelectObject(item.hDC, oldBrush);
}

}  // namespace

// Widths and heights are in internal units: 215900 by 279400 is 8.5 by 11 inches. The third value
// is the unit for display, as EntryUnit reads it. The table is shared and writable:
// RefreshSizeEntries writes the printable, master and screen rows whenever the dialog opens, and a
// row whose size is zero or negative is skipped by MatchPageSize.
std::array<PageSizeEntry, 15>& PageSizeTable() {
  static std::array<PageSizeEntry, 15> table = {{
      {215900, 279400, 1},
      {279400, 431800, 1},
      {431800, 558800, 1},
      {558800, 863600, 1},
      {863600, 1117600, 1},
      {209999, 296999, 0},
      {296999, 419999, 0},
      {419999, 593999, 0},
      {593999, 840999, 0},
      {840999, 1189000, 0},
      {279400, 186200, 0},
      {0, 0, -1},
      {-1, -1, -1},
      {0, 0, -1},
      {0, 0, -1},
  }};
  return table;
}

// Finds the first of the leading count rows that fits in either orientation: 279400 by 215900
// gives row 0, whose size is 215900 by 279400. Because the first hit wins, the order of the table
// decides between rows within the tolerance of each other. The differences are taken in 64 bits so
// that they cannot overflow.
int MatchPageSize(int32_t width, int32_t height, int32_t tolerance, int count) {
  const auto near = [tolerance](int32_t a, int32_t b) {
    return std::llabs(int64_t(a) - int64_t(b)) <= tolerance;
  };
  const auto& table = PageSizeTable();
  for (int i = 0; i < count && i < int(table.size()); ++i) {
    const PageSizeEntry& e = table[size_t(i)];
    // Custom Size, and sizes not known (no screen, no printer), match nothing.
    if (i == PAGESIZE_CUSTOM || e.width <= 0 || e.height <= 0) continue;
    if ((near(width, e.width) && near(height, e.height)) ||
        (near(width, e.height) && near(height, e.width)))
      return i;
  }
  return PAGESIZE_CUSTOM;
}

// The entry's own unit governs the text: 1 gives inches, 0 centimetres and -1 the system's
// measure. The index must be a row of the table.
std::string FormatPageSizeName(int index, const std::string& name) {
  const PageSizeEntry& e = PageSizeTable()[size_t(index)];
  const foundation::UnitDef unit = EntryUnit(e.unit);
  std::string width, height;
  foundation::FormatMeasurement(width, e.width, false, unit);
  foundation::FormatMeasurement(height, e.height, false, unit);
  const std::string format =
      foundation::LoadProgramString(kPageSizeFormatString, "%[0]s (%[1]s x %[2]s)");
  char text[80] = "";
  foundation::FormatText(text, int16_t(sizeof text), format.c_str(), name.c_str(), width.c_str(),
                         height.c_str());
  return text;
}

// The first tile covers a whole sheet and each further one adds a printable length. With a
// printable length of 200000 on a sheet of 215900, a page of 415900 gives (415900 + 200000 -
// 215900) / 200000 = 2. The result is rounded to hundredths, as the field shows it; without a
// printable length the count is 1.
double TileCount(int32_t length, int32_t printable, int32_t sheet) {
  if (printable <= 0) return 1.0;
  const double tiles = (double(length) + printable - sheet) / printable;
  return std::round(tiles * 100.0) / 100.0;
}

// Gives the multiples of step that lie inside the length: 500000 with a step of 200000 gives
// 200000 and 400000, while 400000 gives 200000 alone, as no line falls on the page's edge. The
// limit bounds the work for a tiny step, and the 64-bit counter cannot wrap on its last addition.
std::vector<int32_t> TileLinePositions(int32_t length, int32_t step, size_t limit) {
  std::vector<int32_t> lines;
  if (step <= 0) return lines;
  for (int64_t at = step; at < length && lines.size() < limit; at += step)
    lines.push_back(int32_t(at));
  return lines;
}

// Steps to the next whole count: 2.5 goes up to 3 or down to 2, and 2 goes up to 3 or down to 1.
// Down from 1 gives 0, which CTileCountValue::SetValue turns back into 1.
double StepTileCount(double count, bool up) {
  const double whole = std::trunc(count);
  return up ? whole + 1.0 : (whole == count ? count - 1.0 : whole);
}

// The reverse of TileCount: 2 tiles of 200000 on a sheet of 215900 give 400000 + 215900 - 200000 =
// 415900. The limits are applied while the value is still a double, since converting one that does
// not fit int32_t is undefined.
int32_t LengthOfTiles(double count, int32_t printable, int32_t sheet) {
  const double length = std::trunc(count * printable) + sheet - printable;
  if (length > kMaxPageLength) return kMaxPageLength;
  if (length < 0) return 0;
  return int32_t(length);
}

// --- The tile counts ---------------------------------------------------------------------

void CTileCountValue::SetValue(double value) {
  // NaN must be caught here: it is neither at most 0 nor above the maximum and would be stored as
  // it is. Zero and negative counts become 1 too.
  if (!std::isfinite(value) || value <= 0) value = 1.0;
  if (value > m_maximum) value = m_maximum;
  m_value = value;
  Show();
}

// Takes over what is typed in the field, unless the count is indeterminate and the field therefore
// empty. Text that is no number leaves the last value in place. The number read is not limited
// here, so a caller that keeps it passes it through SetValue.
double CTileCountValue::GetValue() {
  if (m_state != 1 && m_edit.m_hWnd) {
    char text[32] = "";
    GetWindowText(m_edit.m_hWnd, text, sizeof text);
    if (const double* read = foundation::ParseLocaleNumber(text); read && std::isfinite(*read))
      m_value = *read;
  }
  return m_value;
}

// Raising the maximum again does not bring back a count that was cut down before.
void CTileCountValue::SetMaximum(double maximum) {
  m_maximum = maximum;
  if (m_value > maximum) {
    m_value = maximum;
    Show();
  }
}

// State 1 empties the field while m_value keeps the count behind it. Leaving that state gives 2,
// which shows and reads the number just as 0 does.
void CTileCountValue::SetIndeterminate(bool on) {
  if (on == (m_state == 1)) return;
  m_state = on ? 1 : 2;
  Show();
}

// SetWindowText makes the edit control send EN_CHANGE before it returns. m_updating marks that
// time, so that the handler does not take the program's own text for typing.
void CTileCountValue::Show() {
  if (!m_edit.m_hWnd) return;
  char text[32] = "";
  if (m_state != 1) std::snprintf(text, sizeof text, "%.2f", m_value);
  m_updating = true;
  SetWindowText(m_edit.m_hWnd, text);
  m_updating = false;
}

// The message is sent, so the dialog has taken over the new count and recalculated its fields
// before this returns. The code travels in the high word of lParam.
void CTileCountValue::TellDialog(uint16_t id) {
  if (HWND dialog = m_edit.m_hWnd ? GetParent(m_edit.m_hWnd) : HWND(0))
    SendMessage(dialog, WM_COMMAND, id, MAKELONG(0, dialogs::kMeasureCommitCode));
}

// Serves two controls of one group, told apart by the low byte of the id: 1 is the edit field and
// 2 the control that steps the count, with code 0 for up and 1 for down.
int16_t CTileCountValue::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                     framework::CEventRouter* sender) {
  // The group stays in the high byte: an event from 0x0502 is reported to the dialog under 0x0501,
  // and the dialog finds the group again with id >> 8.
  const uint16_t edit = uint16_t((id & 0xFF00) | 1);
  if ((id & 0xFF) == 1) {
    switch (code) {
      case framework::EVT_ATTACH:
      case framework::EVT_DETACH: {
        const int16_t answer = m_edit.HandleEvent(id, code, control, sender);
        // Show needs the edit window, so it can run only after the attach.
        if (code == framework::EVT_ATTACH) Show();
        return answer;
      }
      case EN_SETFOCUS:
        m_focused = true;
        return 1;
      case EN_CHANGE:
        // Changes count as typing only while the field has the focus and Show is not writing.
        // Tabbing through the field therefore commits nothing.
        if (m_focused && !m_updating) m_edited = true;
        return 1;
      case EN_KILLFOCUS:
        m_focused = false;
        if (m_edited) {
          m_edited = false;
          m_state = 0;
          // GetValue reads the typed text, then SetValue limits it and writes it back, so "0"
          // turns into "1.00". The state is reset first because GetValue ignores the text while
          // the count is indeterminate.
          SetValue(GetValue());
          TellDialog(edit);
        }
        return 1;
      default:
        return 0;
    }
  }
  if ((id & 0xFF) == 2 && (code == 0 || code == 1)) {
    // An indeterminate count steps from the value it stands for.
    const double now = m_state == 1 ? m_value : GetValue();
    m_state = 0;
    // The step already takes in what was typed; clearing the mark keeps the later loss of focus
    // from committing it a second time.
    m_edited = false;
    SetValue(StepTileCount(now, code == 0));
    TellDialog(edit);
    return 1;
  }
  return 0;
}

// --- The dialog -------------------------------------------------------------------------

int16_t& CPageSetupDialog::ApplyToAllFlag() {
  // The choice outlives the dialog: Finish stores it and the next OnInitDialog checks the box by
  // it.
  static int16_t applyToAll = 0;
  return applyToAll;
}

// The dialog has one unit for all its fields, so the index is ignored here and in SetUnit.
bool CPageSetupDialog::UnitTarget::GetUnit(int16_t, foundation::UnitDef& out) const {
  out = dialog.m_units.primaryUnit;
  return true;
}

void CPageSetupDialog::UnitTarget::SetUnit(int16_t, const foundation::UnitDef& unit) {
  foundation::SetFirstUnit(dialog.m_units, nullptr, unit);
}

CPageSetupDialog::CPageSetupDialog(CTargetPrinter& target)
    : CQmModalDialog(kPageSetupTemplate, &m_map[1], 0, 0),
      m_target(target),
      m_unitDisplay(&m_unitTarget, &m_units.notifier, 1, chrome::UNITOPT_ALL_SCOPES) {
  // The base class gets the map from entry 1 on. Entries 1 to 6 are the measure groups, 7 and 8
  // the tile counts, 9 to 11 single controls, and 12 ends the map with m_member as its target. A
  // further control needs its entry before that end and a larger array.
  framework::InitEventMapEntry(0, nullptr, 0, &m_map[0]);
  framework::InitEventMapEntry(PAGESETUP_WIDTH_GROUP, &m_width, 1, &m_map[1]);
  framework::InitEventMapEntry(PAGESETUP_HEIGHT_GROUP, &m_height, 1, &m_map[2]);
  framework::InitEventMapEntry(PAGESETUP_LEFT_GROUP, &m_left, 1, &m_map[3]);
  framework::InitEventMapEntry(PAGESETUP_TOP_GROUP, &m_top, 1, &m_map[4]);
  framework::InitEventMapEntry(PAGESETUP_RIGHT_GROUP, &m_right, 1, &m_map[5]);
  framework::InitEventMapEntry(PAGESETUP_BOTTOM_GROUP, &m_bottom, 1, &m_map[6]);
  framework::InitEventMapEntry(PAGESETUP_ROWS_GROUP, &m_rows, 1, &m_map[7]);
  framework::InitEventMapEntry(PAGESETUP_COLUMNS_GROUP, &m_columns, 1, &m_map[8]);
  framework::InitEventMapEntry(PAGESETUP_UNIT, &m_unitDisplay, 0, &m_map[9]);
  framework::InitEventMapEntry(kPaneButton, &m_pane, 0, &m_map[10]);
  framework::InitEventMapEntry(kHelpButton, dialogs::GetHelpButtonCommand(), 0, &m_map[11]);
  framework::InitEventMapEnd(&m_map[12]);
  m_map[12].target = &m_member;
}

// Must run before the size list and the labels are filled, since both take their text from the
// table. The master row first gets the default page size, which stands unless the active drawing
// has a master page.
void CPageSetupDialog::RefreshSizeEntries() {
  auto& table = PageSizeTable();
  const geometry::PointL sheet = m_target.SheetSize();
  table[PAGESIZE_PRINTABLE] = {sheet.x, sheet.y, -1};
  table[PAGESIZE_MASTER] = {document::kDefaultPageWidth, document::kDefaultPageHeight, -1};
  if (document::CViewRecord* view = document::GetActiveView(); view && view->position.drawing)
    if (const document::CPage* master = FindMasterPage(*view->position.drawing))
      table[PAGESIZE_MASTER] = {master->Setup().width, master->Setup().height, -1};
  // The screen in internal units, from its size in millimetres.
  HDC screen = GetDC(0);
  const int mmX = GetDeviceCaps(screen, HORZSIZE), mmY = GetDeviceCaps(screen, VERTSIZE);
  ReleaseDC(0, screen);
  // A millimetre is 1000 internal units, so a screen 320 mm wide becomes 320000.
  table[PAGESIZE_SCREEN] = {int32_t(mmX * 1000), int32_t(mmY * 1000), -1};
}

// The selection holds one character for each page, '1' for a selected one: "0110" gives the second
// and third page. The loop ends with the shorter of the page list and the selection. Without an
// active sorter, a drawing or its page list the result is empty.
std::vector<document::CPage*> CPageSetupDialog::SelectedPages() const {
  std::vector<document::CPage*> pages;
  const document::CViewRecord* view = document::GetActiveView();
  if (!m_sorter.Active() || !view || !view->position.drawing) return pages;
  document::CPageListPart* list =
      document::FindPageList(*view->position.drawing, document::PAGELIST_PAGES);
  if (!list) return pages;
  const std::string& marks = m_sorter.Selection();
  for (uint32_t i = 0; i < list->PageCount() && i < marks.size(); ++i)
    if (marks[i] == '1')
      if (document::CPage* page = list->PageAt(i)) pages.push_back(page);
  return pages;
}

int16_t CPageSetupDialog::OnInitDialog(HWND focus) {
  // The help command is fetched anew for this opening and entered before the base class starts up
  // the dialog.
  framework::InitEventMapEntry(kHelpButton, dialogs::GetHelpButtonCommand(), 0, &m_map[11]);
  const int16_t answer = CQmModalDialog::OnInitDialog(focus);
  // The caption button that shows and hides the preview.
  dialogs::AddCaptionButton(0, PAGESETUP_TOGGLE_PREVIEW, *this);
  // The fields show the program's measuring unit (inches or centimetres by [intl] iMeasure
  // while it has none).
  m_units.OnParentChanged();
  if (m_units.primaryUnit.name.empty()) foundation::SetFirstUnit(m_units, nullptr, EntryUnit(-1));
  document::CViewRecord* view = document::GetActiveView();
  m_page = view ? view->Page() : nullptr;
  if (view && view->position.pageList)
    m_editingMaster = view->position.pageList->Role() == document::PAGELIST_MASTER;
  // From the page sorter: its selected pages, the first of them shown.
  if (m_sorter.Begin()) {
    const std::vector<document::CPage*> pages = SelectedPages();
    // A sorter without selected pages is ended at once, and the dialog goes on with the view's own
    // page. After this point an active sorter stands for at least one page.
    if (pages.empty()) {
      m_sorter.End();
    } else {
      m_page = pages.front();
      m_editingMaster = false;
      // With the box still checked, CloseWithOk would take its branch for the whole page list and
      // pass over the sorter's selection.
      ApplyToAllFlag() = 0;
    }
  }
  RefreshSizeEntries();
  const HWND sizes = GetDlgItem(m_hWnd, PAGESETUP_SIZES);
  // Row numbers of the combo box double as indices into PageSizeTable: TakeSizeEntry gets the
  // chosen row and MatchPageSize's answer is selected as one. "Custom Size" is the last row and
  // goes in without measurements.
  for (int i = 0; i <= PAGESIZE_CUSTOM; ++i) {
    const std::string name = SizeName(i);
    const std::string text = i < PAGESIZE_CUSTOM && PageSizeTable()[size_t(i)].width > 0
                                 ? FormatPageSizeName(i, name)
                                 : name;
    SendMessage(sizes, CB_ADDSTRING, 0, LPARAM(text.c_str()));
  }
  SendMessage(sizes, CB_SETCURSEL, 0, 0);
  for (dialogs::CMeasureValue* field : {&m_width, &m_height})
    field->SetMeasureRange(0, kMinPageLength, kMaxPageLength);
  for (dialogs::CMeasureValue* field : {&m_left, &m_top, &m_right, &m_bottom})
    field->SetMeasureRange(0, 0, kMaxPageLength);
  m_columns.SetValue(1.0);
  m_rows.SetValue(1.0);
  Check(m_hWnd, PAGESETUP_APPLY_ALL, ApplyToAllFlag() != 0 && !m_editingMaster);
  SetDlgItemText(m_hWnd, PAGESETUP_USE_MASTER,
                 FormatPageSizeName(PAGESIZE_MASTER, SizeName(PAGESIZE_MASTER)).c_str());
  SetDlgItemText(m_hWnd, PAGESETUP_USE_PRINTABLE,
                 FormatPageSizeName(PAGESIZE_PRINTABLE, SizeName(PAGESIZE_PRINTABLE)).c_str());
  if (m_editingMaster) {
    EnableWindow(GetDlgItem(m_hWnd, PAGESETUP_USE_MASTER), FALSE);
    EnableWindow(GetDlgItem(m_hWnd, PAGESETUP_APPLY_ALL), FALSE);
  }
  // The fields come first, as UpdatePageSetupControls calculates the other controls from them.
  if (m_page) ShowSetup(*m_page);
  UpdatePageSetupControls(false);
  // This has to follow the update above, which checks the button for a listed size or for the
  // printable area and would undo the choice of the master page.
  if (m_page && !m_editingMaster && m_page->MasterIndex() >= 0)
    CheckRadioButton(m_hWnd, PAGESETUP_USE_SIZE, PAGESETUP_USE_PRINTABLE, PAGESETUP_USE_MASTER);
  // Blanking comes last, after the fields have been filled from the first page.
  if (m_sorter.Active()) MarkDifferingValues();
  m_units.notifier.NotifyChange(nullptr);
  return answer;
}

// Compares the selected pages with the first one and blanks what is not the same on all of them. A
// blank field tells ApplyDialogToPage to leave that value of the page as it is.
void CPageSetupDialog::MarkDifferingValues() {
  const std::vector<document::CPage*> pages = SelectedPages();
  if (pages.empty()) return;
  const document::CPage& first = *pages.front();
  const document::PageSetup& a = first.Setup();
  bool width = false, height = false, left = false, right = false, top = false, bottom = false;
  bool orientation = false, fill = false, crop = false;
  const graphics::CInteriorFill* firstFill = first.GetAttr3();
  const auto sameFill = [](const graphics::CInteriorFill* x, const graphics::CInteriorFill* y) {
    if (!x || !y) return x == y;
    return x->Equals(*y);
  };
  for (const document::CPage* page : pages) {
    const document::PageSetup& b = page->Setup();
    width |= b.width != a.width;
    height |= b.height != a.height;
    left |= b.printable.left != a.printable.left;
    top |= b.printable.top != a.printable.top;
    // Right and bottom are compared as margins, not as coordinates: pages 200000 and 300000 wide
    // whose printable areas end at 190000 and 290000 both have a right margin of 10000.
    right |= b.width - b.printable.right != a.width - a.printable.right;
    bottom |= b.height - b.printable.bottom != a.height - a.printable.bottom;
    orientation |= b.orientation != a.orientation;
    fill |= !sameFill(page->GetAttr3(), firstFill);
    crop |= (page->CropMarks() != 0) != (first.CropMarks() != 0);
  }
  const auto blank = [](dialogs::CMeasureValue& field, bool on) {
    if (!on) return;
    field.Edit().SetFieldBlankState(1);
    field.Redisplay();
  };
  blank(m_width, width);
  blank(m_height, height);
  blank(m_left, left);
  blank(m_top, top);
  blank(m_right, right);
  blank(m_bottom, bottom);
  if (width) m_columns.SetIndeterminate(true);
  if (height) m_rows.SetIndeterminate(true);
  // A selection of -1 empties the combo box, and UpdatePageSetupControls leaves an empty one
  // alone.
  if (width || height) SendDlgItemMessage(m_hWnd, PAGESETUP_SIZES, CB_SETCURSEL, WPARAM(-1), 0);
  if (orientation) {
    // State 1 stands for mixed orientations: neither button is checked and both pictures are
    // hidden. Choosing a size or an orientation ends it by setting 2.
    m_orientationState = 1;
    UpdatePageSetupControls(true);
  }
  // Check state 2 is the indeterminate one; ApplyDialogToPage reads it as "keep the page's own".
  if (fill) SendDlgItemMessage(m_hWnd, PAGESETUP_PAGE_FILL, BM_SETCHECK, 2, 0);
  if (crop) SendDlgItemMessage(m_hWnd, PAGESETUP_CROP_MARKS, BM_SETCHECK, 2, 0);
}

// The page stores its printable area as a rectangle, while the fields show margins: a width of
// 215900 with the area ending at 205900 shows a right margin of 10000. The fill is cloned, so the
// dialog's choice stays apart from the page's until it is applied.
void CPageSetupDialog::ShowSetup(const document::CPage& page) {
  const document::PageSetup& s = page.Setup();
  m_width.SetMeasureValue(s.width);
  m_height.SetMeasureValue(s.height);
  m_left.SetMeasureValue(s.printable.left);
  m_top.SetMeasureValue(s.printable.top);
  m_right.SetMeasureValue(s.width - s.printable.right);
  m_bottom.SetMeasureValue(s.height - s.printable.bottom);
  Check(m_hWnd, PAGESETUP_CROP_MARKS, page.CropMarks() != 0);
  const graphics::CInteriorFill* fill = page.GetAttr3();
  m_fill = attrdialogs::CloneFill(fill ? fill : DefaultPageFill());
  // The box is checked only for a fill that differs from the default; the swatch shows the default
  // otherwise.
  Check(m_hWnd, PAGESETUP_PAGE_FILL, fill && !fill->Equals(*DefaultPageFill()));
  if (HWND swatch = GetDlgItem(m_hWnd, PAGESETUP_SWATCH)) InvalidateRect(swatch, nullptr, TRUE);
}

// The picker starts from the dialog's current fill, and its result is cloned into m_fill.
// Cancelling leaves the fill and the check box as they were. No page changes before OK.
void CPageSetupDialog::ChooseFill() {
  attrdialogs::CFillPickerDialog* picker = attrdialogs::GetFillPicker();
  if (!picker) return;
  if (m_fill) picker->SetResultFill(*m_fill);
  if (picker->DoModal(PAGESETUP_SWATCH, this, nullptr) != IDOK || !picker->GetResultFill()) return;
  m_fill = attrdialogs::CloneFill(picker->GetResultFill());
  Check(m_hWnd, PAGESETUP_PAGE_FILL, true);
  if (HWND swatch = GetDlgItem(m_hWnd, PAGESETUP_SWATCH)) InvalidateRect(swatch, nullptr, TRUE);
  UpdatePageSetupControls(false);
}

void CPageSetupDialog::RedrawPreview() {
  if (HWND preview = m_hWnd ? GetDlgItem(m_hWnd, PAGESETUP_PREVIEW) : HWND(0))
    InvalidateRect(preview, nullptr, TRUE);
}

void CPageSetupDialog::DrawSwatch(const DRAWITEMSTRUCT& item) {
  const RECT& r = item.rcItem;
  const bool pressed = (item.itemState & ODS_SELECTED) != 0;
  const chrome::BevelStyle style = chrome::InitBevelStyle(
      r, chrome::BEVEL_THIN, pressed ? chrome::BEVEL_DOWN : chrome::BEVEL_RAISED);
  chrome::DrawBevelFrame(item.hDC, 0, style);
  // The page fill inside the bevel.
  RECT inner = chrome::GetBevelInnerRect(style);
  InflateRect(&inner, -2, -2);
  const int16_t w = int16_t(inner.right - inner.left), h = int16_t(inner.bottom - inner.top);
  if (w <= 1 || h <= 1 || !m_fill) return;
  (void)graphics::PaintFillSwatch(item.hDC, inner.left, inner.top, w, h, *m_fill);
  if (item.itemState & ODS_FOCUS) {
    RECT focusRect = r;
    InflateRect(&focusRect, -2, -2);
    DrawFocusRect(item.hDC, &focusRect);
  }
}

void CPageSetupDialog::DrawPageSetupPreview(const DRAWITEMSTRUCT& item) {
  const HDC dc = item.hDC;
  const RECT& r = item.rcItem;
  FillRect(dc, &r, HBRUSH(GetStockObject(LTGRAY_BRUSH)));
  const int32_t width = Width(), height = Height();
  if (width <= 0 || height <= 0) return;
  // The page as large as fits with a margin of 4 pixels, its proportions kept.
  const double room =
      std::min((r.right - r.left - 8) / double(width), (r.bottom - r.top - 8) / double(height));
  if (room <= 0) return;
  // Both mappings put the middle of the page in the middle of the item. If the width decides, an
  // item from 0 to 108 and a page of 200000 give room = 100 / 200000 = 0.0005, so x(0) = 54 - 50 =
  // 4 and x(200000) = 104, which leaves 4 pixels on each side.
  const auto x = [&](int64_t v) {
    return int16_t((r.left + r.right) / 2 + (v - width / 2.0) * room);
  };
  const auto y = [&](int64_t v) {
    return int16_t((r.top + r.bottom) / 2 + (v - height / 2.0) * room);
  };
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
  // Rectangle leaves out its right and bottom edge, hence the added pixel here and for the
  // printable area.
  Rectangle(dc, x(0), y(0), x(width) + 1, y(height) + 1);
  // The printable area inside the margins, dotted.
  HPEN dotted = CreatePen(PS_DOT, 1, RGB(0, 0, 128));
  SelectObject(dc, dotted);
  SelectObject(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, x(m_left.GetValue()), y(m_top.GetValue()),
            x(int64_t(width) - m_right.GetValue()) + 1,
            y(int64_t(height) - m_bottom.GetValue()) + 1);
  // The printer pages: a line at every printable width and height (none without a printer).
  HPEN tiles = CreatePen(PS_SOLID, 1, RGB(192, 0, 0));
  SelectObject(dc, tiles);
  const geometry::PointL printable = m_target.printableSize;
  // At most 1000 lines are drawn in each direction, so a huge page on small sheets cannot hold up
  // the painting.
  for (int32_t at : TileLinePositions(width, printable.x, 1000)) {
    MoveToEx(dc, x(at), y(0), nullptr);
    LineTo(dc, x(at), y(height));
  }
  for (int32_t at : TileLinePositions(height, printable.y, 1000)) {
    MoveToEx(dc, x(0), y(at), nullptr);
    LineTo(dc, x(width), y(at));
  }
  // The old pen goes back first because a pen must not be deleted while it is selected into a
  // device context.
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(tiles);
  DeleteObject(dotted);
}

// Derives the controls from the six measure fields, so it runs after a change to any of them. With
// keepSizeChoice the size list and its three radio buttons stay as the caller left them;
// orientation, tile counts, the OK button and the preview are brought up to date in either case.
void CPageSetupDialog::UpdatePageSetupControls(bool keepSizeChoice) {
  const geometry::PointL printable = m_target.printableSize;
  const geometry::PointL sheet = m_target.SheetSize();
  const geometry::PointL offset = m_target.printingOffset;
  const int32_t width = Width(), height = Height();
  const int32_t left = m_left.GetValue(), top = m_top.GetValue();
  const int32_t right = m_right.GetValue(), bottom = m_bottom.GetValue();
  if (!keepSizeChoice) {
    // Sizes may be off by 0.65 of the unit's slack, cut to a whole number: a slack of 100 allows
    // 65. A negative slack counts as 0 and asks for exact values.
    const int32_t tolerance =
        int32_t(0.65 * std::max<int32_t>(foundation::GetUnitSlack(m_units.primaryUnit), 0));
    const auto near = [tolerance](int64_t a, int64_t b) { return std::llabs(a - b) <= tolerance; };
    // The printable area counts as chosen only if the sheet size and all four margins agree. The
    // right margin is what the sheet has left over: 215900 - 6000 offset - 203900 printable =
    // 6000.
    const bool printableArea = near(width, sheet.x) && near(height, sheet.y) &&
                               near(left, offset.x) && near(top, offset.y) &&
                               near(right, int64_t(sheet.x) - offset.x - printable.x) &&
                               near(bottom, int64_t(sheet.y) - offset.y - printable.y);
    const HWND sizes = GetDlgItem(m_hWnd, PAGESETUP_SIZES);
    const int count = int(SendMessage(sizes, CB_GETCOUNT, 0, 0));
    // count - 1 leaves out the last row, "Custom Size", which is also the answer when nothing
    // fits.
    const int found = MatchPageSize(width, height, tolerance, count - 1);
    // A combo box that shows no size (the sorter's pages differ) keeps showing none.
    if (!printableArea && SendMessage(sizes, CB_GETCURSEL, 0, 0) >= 0)
      SendMessage(sizes, CB_SETCURSEL, WPARAM(found), 0);
    CheckRadioButton(m_hWnd, PAGESETUP_USE_SIZE, PAGESETUP_USE_PRINTABLE,
                     printableArea ? PAGESETUP_USE_PRINTABLE : PAGESETUP_USE_SIZE);
  }
  if (m_orientationState == 1) {
    Check(m_hWnd, PAGESETUP_PORTRAIT, false);
    Check(m_hWnd, PAGESETUP_LANDSCAPE, false);
  } else {
    // A square page counts as portrait, for the buttons as for the pictures below.
    CheckRadioButton(m_hWnd, PAGESETUP_PORTRAIT, PAGESETUP_LANDSCAPE,
                     width > height ? PAGESETUP_LANDSCAPE : PAGESETUP_PORTRAIT);
  }
  ShowWindow(GetDlgItem(m_hWnd, PAGESETUP_PORTRAIT_PICTURE),
             m_orientationState != 1 && width <= height ? SW_SHOW : SW_HIDE);
  ShowWindow(GetDlgItem(m_hWnd, PAGESETUP_LANDSCAPE_PICTURE),
             m_orientationState != 1 && width > height ? SW_SHOW : SW_HIDE);
  // The tile counts stand empty while the length they count is.
  const bool widthBlank = m_width.Edit().BlankState() == 1;
  const bool heightBlank = m_height.Edit().BlankState() == 1;
  // The state is set before the value, because SetValue displays at once and must leave the field
  // empty while it is indeterminate. The number is still stored, and stepping starts from it.
  m_columns.SetIndeterminate(widthBlank);
  m_rows.SetIndeterminate(heightBlank);
  m_columns.SetValue(TileCount(width, printable.x, sheet.x));
  m_rows.SetValue(TileCount(height, printable.y, sheet.y));
  // Something must remain between the margins: a width of 100000 with 50000 on either side
  // disables OK. CloseWithOk tests the same again, together with the permitted page lengths.
  const bool room =
      width > 0 && height > 0 && int64_t(left) + right < width && int64_t(top) + bottom < height;
  EnableWindow(GetDlgItem(m_hWnd, IDOK), room ? TRUE : FALSE);
  RedrawPreview();
}

// Puts a table row into the width and height fields; "Custom Size" and numbers outside the table,
// such as the -1 of an empty combo box, change nothing. The printable and master rows set more
// than the size and keep the radio button, which the update would otherwise move to another
// choice.
void CPageSetupDialog::TakeSizeEntry(int entry) {
  if (entry < 0 || entry >= int(PageSizeTable().size()) || entry == PAGESIZE_CUSTOM) return;
  const PageSizeEntry& e = PageSizeTable()[size_t(entry)];
  m_width.SetMeasureValue(e.width);
  m_height.SetMeasureValue(e.height);
  bool keep = false;
  if (entry == PAGESIZE_PRINTABLE) {
    const geometry::PointL sheet = m_target.SheetSize();
    const geometry::PointL offset = m_target.printingOffset;
    const geometry::PointL printable = m_target.printableSize;
    m_left.SetMeasureValue(offset.x);
    m_top.SetMeasureValue(offset.y);
    m_right.SetMeasureValue(sheet.x - offset.x - printable.x);
    m_bottom.SetMeasureValue(sheet.y - offset.y - printable.y);
    keep = true;
  } else if (entry == PAGESIZE_MASTER && !m_editingMaster) {
    document::CViewRecord* view = document::GetActiveView();
    const document::CPage* master =
        view && view->position.drawing ? FindMasterPage(*view->position.drawing) : nullptr;
    // Replaces the size just set with the master page's full setup: its size, margins, crop marks
    // and fill.
    if (master) ShowSetup(*master);
    keep = true;
  }
  // A size chosen for the sorter's pages is every page's.
  if (m_orientationState == 1) m_orientationState = 2;
  UpdatePageSetupControls(keep);
}

// Turns the page by exchanging width with height, left with top and right with bottom: 215900 by
// 279400 with a left margin of 10000 becomes 279400 by 215900 with a top margin of 10000. If the
// page already lies as asked, only the controls are refreshed.
void CPageSetupDialog::SwapOrientation(bool landscape) {
  if (m_orientationState == 1) m_orientationState = 2;
  const int32_t width = Width(), height = Height();
  if ((width > height) == landscape) {
    UpdatePageSetupControls(true);
    return;
  }
  const int32_t left = m_left.GetValue(), top = m_top.GetValue();
  const int32_t right = m_right.GetValue(), bottom = m_bottom.GetValue();
  const auto blankOf = [](dialogs::CMeasureValue& field) { return field.Edit().BlankState(); };
  // The blank marks travel with their values, so the width takes over the height's mark in
  // blanks[1]. Values and marks are all read before the first put, since each put overwrites a
  // field that another one still needs.
  const uint8_t blanks[6] = {blankOf(m_width), blankOf(m_height), blankOf(m_left),
                             blankOf(m_top),   blankOf(m_right),  blankOf(m_bottom)};
  const auto put = [](dialogs::CMeasureValue& field, int32_t value, uint8_t blank) {
    field.SetMeasureValue(value);
    if (blank == 1) {
      field.Edit().SetFieldBlankState(1);
      field.Redisplay();
    }
  };
  put(m_width, height, blanks[1]);
  put(m_height, width, blanks[0]);
  put(m_left, top, blanks[3]);
  put(m_top, left, blanks[2]);
  put(m_right, bottom, blanks[5]);
  put(m_bottom, right, blanks[4]);
  RedrawPreview();
  UpdatePageSetupControls(false);
}

// The count becomes a page length, and the update then recalculates the count from that length. A
// count whose length was cut to the maximum is therefore corrected in the field.
void CPageSetupDialog::TakeTileCount(bool columns) {
  const geometry::PointL printable = m_target.printableSize;
  const geometry::PointL sheet = m_target.SheetSize();
  if (columns) {
    m_width.SetMeasureValue(LengthOfTiles(m_columns.GetValue(), printable.x, sheet.x));
  } else {
    m_height.SetMeasureValue(LengthOfTiles(m_rows.GetValue(), printable.y, sheet.y));
  }
  RedrawPreview();
  UpdatePageSetupControls(false);
}

// The base class sees the event first, and its answer is returned for whatever is not handled
// here. Drawing and committed measurements are recognised by their code before the switch looks at
// the id.
int16_t CPageSetupDialog::DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                                        framework::CEventTarget* target) {
  const int16_t answer = CQmModalDialog::DispatchEvent(id, code, control, target);
  if (code == framework::EVT_DRAWITEM) {
    const DRAWITEMSTRUCT* item = dialogs::CurrentDrawItem();
    if (!item) return answer;
    if (id == PAGESETUP_PREVIEW)
      DrawPageSetupPreview(*item);
    else if (id == PAGESETUP_SWATCH)
      DrawSwatch(*item);
    else if (id == PAGESETUP_PORTRAIT_PICTURE || id == PAGESETUP_LANDSCAPE_PICTURE)
      DrawOrientationPicture(*item, id == PAGESETUP_LANDSCAPE_PICTURE);
    else
      return answer;
    return 1;
  }
  if (code == dialogs::kMeasureCommitCode) {
    // The high byte names the group: an id of 0x0501 belongs to group 5.
    const uint16_t group = uint16_t(id >> 8);
    if (group == PAGESETUP_COLUMNS_GROUP || group == PAGESETUP_ROWS_GROUP) {
      TakeTileCount(group == PAGESETUP_COLUMNS_GROUP);
      return 1;
    }
    // The range test relies on the six measure groups being numbered between width and bottom. The
    // tile counts have been answered above, so their numbers do not matter here.
    if (group >= PAGESETUP_WIDTH_GROUP && group <= PAGESETUP_BOTTOM_GROUP) {
      RedrawPreview();
      UpdatePageSetupControls(false);
      return 1;
    }
  }
  switch (id) {
    case IDOK:
      // Values that CloseWithOk refuses keep the dialog open, as Finish is then not called.
      if (code == 0 && CloseWithOk()) Finish(IDOK);
      return 1;
    case IDCANCEL:
      if (code == 0) Finish(IDCANCEL);
      return 1;
    case PAGESETUP_PORTRAIT:
    case PAGESETUP_LANDSCAPE:
      if (code == 0) SwapOrientation(id == PAGESETUP_LANDSCAPE);
      return 1;
    case PAGESETUP_PAGE_FILL:
      if (code == 0) UpdatePageSetupControls(false);
      return 1;
    case PAGESETUP_SIZES: {
      if (code != CBN_SELCHANGE) return answer;
      const int chosen = int(SendDlgItemMessage(m_hWnd, PAGESETUP_SIZES, CB_GETCURSEL, 0, 0));
      // "Custom Size" changes nothing.
      if (chosen < 0 || chosen == PAGESIZE_CUSTOM) return 1;
      // The button is set before the entry is taken: for the printable and master rows
      // TakeSizeEntry leaves the buttons alone, so this choice stands.
      CheckRadioButton(m_hWnd, PAGESETUP_USE_SIZE, PAGESETUP_USE_PRINTABLE, PAGESETUP_USE_SIZE);
      TakeSizeEntry(chosen);
      return 1;
    }
    case PAGESETUP_USE_SIZE:
      if (code == 0)
        TakeSizeEntry(int(SendDlgItemMessage(m_hWnd, PAGESETUP_SIZES, CB_GETCURSEL, 0, 0)));
      return 1;
    case PAGESETUP_USE_MASTER:
      if (code == 0) TakeSizeEntry(PAGESIZE_MASTER);
      return 1;
    case PAGESETUP_USE_PRINTABLE:
      if (code == 0) TakeSizeEntry(PAGESIZE_PRINTABLE);
      return 1;
    case PAGESETUP_TOGGLE_PREVIEW:
      if (code == 0)
        if (HWND frame = GetDlgItem(m_hWnd, PAGESETUP_PREVIEW_FRAME)) {
          ShowWindow(frame, IsWindowVisible(frame) ? SW_HIDE : SW_SHOW);
          // The dialog takes the size of what it shows.
          dialogs::RelayoutWindow(m_hWnd);
        }
      return 1;
    case PAGESETUP_SWATCH:
      if (code == 0) ChooseFill();
      return 1;
    default:
      return answer;
  }
}

// Works on a copy of the page's setup and writes it back only after the check below. If no
// printable area would remain, it returns 0 and the page is untouched.
int16_t CPageSetupDialog::ApplyDialogToPage(document::CPage& page) {
  document::PageSetup setup = page.Setup();
  const auto determinate = [](dialogs::CMeasureValue& field) {
    return field.Edit().BlankState() != 1;
  };
  if (determinate(m_width)) {
    const int32_t width = Width();
    // The right edge moves along with the width, which keeps the margin even if its own field is
    // blank: an edge at 190000 of 200000 goes to 290000 of 300000. It needs the old width, so it
    // comes before the assignment.
    setup.printable.right += width - setup.width;
    setup.width = width;
  }
  if (determinate(m_height)) {
    const int32_t height = Height();
    setup.printable.bottom += height - setup.height;
    setup.height = height;
  }
  if (determinate(m_left)) setup.printable.left = m_left.GetValue();
  // The margin is taken off the width set above, so the sizes must be settled before the margins.
  if (determinate(m_right)) setup.printable.right = setup.width - m_right.GetValue();
  if (determinate(m_top)) setup.printable.top = m_top.GetValue();
  if (determinate(m_bottom)) setup.printable.bottom = setup.height - m_bottom.GetValue();
  setup.orientation =
      setup.height < setup.width ? document::ORIENT_LANDSCAPE : document::ORIENT_PORTRAIT;
  if (setup.width < 1 || setup.height < 1 || setup.printable.left >= setup.printable.right ||
      setup.printable.top >= setup.printable.bottom)
    return 0;
  // The page fill: the swatch's when "Page Fill" is checked, none when it is not, the page's
  // own while it stands indeterminate.
  const LRESULT fillState = SendDlgItemMessage(m_hWnd, PAGESETUP_PAGE_FILL, BM_GETCHECK, 0, 0);
  const bool keepFill = fillState == 2;
  std::unique_ptr<graphics::CInteriorFill> ownFill;
  // The page's own fill is copied before ApplyPageSetup and set again after it, so it survives
  // whatever that call does to the page's attributes.
  if (keepFill && page.GetAttr3()) ownFill = attrdialogs::CloneFill(page.GetAttr3());
  ApplyPageSetup(page, setup, 1, keepFill ? 0 : 1);
  if (fillState == 1 && m_fill) page.SetAttr3(m_fill.get(), page.AttributeWord());
  if (ownFill) page.SetAttr3(ownFill.get(), page.AttributeWord());
  document::CViewRecord* view = document::GetActiveView();
  // Index 0 together with the page pointer ties the page to the master; any other choice cuts the
  // tie with -1 and null. OnInitDialog recognises a tied page by an index of at least 0.
  if (!m_editingMaster && Checked(m_hWnd, PAGESETUP_USE_MASTER) && view && view->position.drawing) {
    page.SetMasterIndex(0);
    page.SetMasterPage(FindMasterPage(*view->position.drawing));
  } else {
    page.SetMasterIndex(-1);
    page.SetMasterPage(nullptr);
  }
  const LRESULT crop = SendDlgItemMessage(m_hWnd, PAGESETUP_CROP_MARKS, BM_GETCHECK, 0, 0);
  if (crop != 2) page.SetCropMarks(crop == 1 ? 1 : 0);
  return 1;
}

bool CPageSetupDialog::CloseWithOk() {
  const int32_t width = Width(), height = Height();
  const int64_t left = m_left.GetValue(), top = m_top.GetValue();
  const int64_t right = m_right.GetValue(), bottom = m_bottom.GetValue();
  dialogs::CMeasureValue* failing = nullptr;
  // The tests run from size to margins and stop at the first failure, whose field gets the focus.
  // Margins that add up to the full length fail as well.
  if (width < kMinPageLength || width > kMaxPageLength)
    failing = &m_width;
  else if (height < kMinPageLength || height > kMaxPageLength)
    failing = &m_height;
  else if (left + right >= width)
    failing = &m_left;
  else if (top + bottom >= height)
    failing = &m_top;
  if (failing) {
    if (chrome::CHintManager* manager = chrome::GetHintManager())
      chrome::MessageBoxById(kInvalidPageMessage, kInvalidPageHelp, MB_ICONEXCLAMATION, *manager);
    if (failing->EditWindow()) SetFocus(failing->EditWindow());
    return false;
  }
  document::CViewRecord* view = document::GetActiveView();
  app::CMDIChildFrame* window = app::ActiveDocumentWindow();
  // With no view, window or page there is nothing to apply to, and true lets the dialog close.
  if (!view || !window || !m_page) return true;
  // UpdateSlideParts goes by index, so the page's position in the list is searched first.
  const auto told = [window](document::CPageListPart& list, const document::CPage* page) {
    for (uint32_t i = 0; i < list.PageCount(); ++i)
      if (list.PageAt(i) == page) app::UpdateSlideParts(*window, int16_t(i));
  };
  document::CPageListPart* regular =
      view->position.drawing
          ? document::FindPageList(*view->position.drawing, document::PAGELIST_PAGES)
          : nullptr;
  // There are three ways to apply. "Apply to all" writes the view's whole page list and saves its
  // first page as the default setup. The sorter's pages are written without touching the default.
  // Otherwise the one page is written and saved as the default, and after a master page the
  // regular pages are brought into line with it.
  if (Checked(m_hWnd, PAGESETUP_APPLY_ALL) && !m_editingMaster && view->position.pageList) {
    document::CPageListPart& list = *view->position.pageList;
    for (uint32_t i = 0; i < list.PageCount(); ++i)
      if (document::CPage* page = list.PageAt(i)) {
        ApplyDialogToPage(*page);
        app::UpdateSlideParts(*window, int16_t(i));
      }
    if (list.PageAt(0)) SaveDefaultPageSetup(*list.PageAt(0), 0);
  } else if (m_sorter.Active()) {
    for (document::CPage* page : SelectedPages()) {
      ApplyDialogToPage(*page);
      if (regular) told(*regular, page);
    }
  } else {
    ApplyDialogToPage(*m_page);
    SaveDefaultPageSetup(*m_page, m_editingMaster ? 1 : 0);
    if (m_editingMaster && regular)
      for (uint32_t i = 0; i < regular->PageCount(); ++i)
        if (document::CPage* page = regular->PageAt(i)) FollowMasterPage(*page);
  }
  if (!m_sorter.Active())
    if (app::CDrawView* drawView = app::GetActiveDrawView(); drawView && drawView->m_hWnd)
      InvalidateRect(drawView->m_hWnd, nullptr, TRUE);
  if (window->Document()) window->Document()->SetModified(1);
  return true;
}

// Runs for OK and Cancel alike, so the state of "Apply to all" is remembered even after Cancel.
// The box is read before EndDialog, while the dialog's controls are still there.
void CPageSetupDialog::Finish(int16_t result) {
  ApplyToAllFlag() = Checked(m_hWnd, PAGESETUP_APPLY_ALL) ? 1 : 0;
  m_sorter.End(true);
  EndDialog(result);
}

// Page Setup needs at least one open document window.
bool CPageSetupCommand::Enabled() const {
  return !app::DocumentWindowList().empty();
}

}  // namespace printing
