/*
 * Edits the program's palettes in a modal dialog on a working copy, and blends colours in two
 * mixer grids. OnInitDialog copies the global set into m_working; OK assigns it back and tells the
 * listeners, Cancel drops it. DispatchEvent routes the commands, and the handlers that add, alter
 * or remove single colours call UnlockCurrent first, because the master palette is to be changed
 * only as a copy. Where colours were added, ResortCurrentPalette brings back the chosen order, and
 * FillColors or FillLists shows the result. Both refill controls, so handlers read the selection
 * beforehand.
 */
#include "dialogs/palettemanager.h"

#include <algorithm>
#include <cstring>

#include "chrome/palettecontrol.h"
#include "dialogs/colorpickerdialog.h"
#include "dialogs/dialogcommands.h"
#include "dialogs/palettecommands.h"
#include "dialogs/palettename.h"
#include "dialogs/runstate.h"
#include "foundation/waitcursor.h"
#include "imaging/colortext.h"
#include "imaging/palettefile.h"
#include "quilmar.h"

namespace dialogs {

namespace {

using graphics::ColorSpec;

constexpr uint16_t kHelpButton = 8;
constexpr uint16_t kToolboxButton = 9;
constexpr UINT kSpinGetValue = WM_USER + 709;
constexpr UINT kSpinSetValue = WM_USER + 710;
constexpr UINT kSwatchSetColor = WM_USER + 801;
// The sort keys of the menu's positions.
constexpr int16_t kMenuKeys[12] = {
    imaging::SORTKEY_RED,   imaging::SORTKEY_GREEN,     imaging::SORTKEY_BLUE,
    imaging::SORTKEY_HUE,   imaging::SORTKEY_LIGHTNESS, imaging::SORTKEY_SATURATION,
    imaging::SORTKEY_CYAN,  imaging::SORTKEY_MAGENTA,   imaging::SORTKEY_YELLOW,
    imaging::SORTKEY_BLACK, imaging::SORTKEY_NAME,      imaging::SORTKEY_NONE};

// What this file keeps for the run, in the program's state.
struct PaletteManagerKept : framework::CStatePart {
  CPaletteManagerDialog* manager = nullptr;
};

PaletteManagerKept& Kept() {
  return RunState<PaletteManagerKept>(RunPart::kPaletteManager);
}

// A colour of the mixer in RGB or HLS as three signed channels.
struct Channels {
  int16_t c[3];
};
// Splits a colour into the three numbers the mixers blend: RGB for a nonzero mixMode, HLS for
// zero. The packed HLS value has its first channel in the low 16 bits and the other two in one
// byte each above it, so 0x40800078 gives 120, 128 and 64.
Channels ChannelsOf(const ColorSpec& color, int16_t mixMode) {
  if (mixMode) {
    const graphics::RgbColor rgb = graphics::ColorToRGB(color);
    return {{rgb.red, rgb.green, rgb.blue}};
  }
  const uint32_t hls = graphics::ColorToHls(color);
  return {{int16_t(hls & 0xFFFF), int16_t((hls >> 16) & 0xFF), int16_t(hls >> 24)}};
}
// The inverse of ChannelsOf, to be called with the same mixMode. The casts narrow without
// clamping, which holds because Between yields values lying between two valid ends.
ColorSpec ColorOf(const Channels& v, int16_t mixMode) {
  if (mixMode) return graphics::MakeRgbColor(uint8_t(v.c[0]), uint8_t(v.c[1]), uint8_t(v.c[2]));
  return graphics::MakeHlsColor(uint16_t(v.c[0]), uint8_t(v.c[1]), uint8_t(v.c[2]));
}
// Step i of n from a to b, in whole numbers cut toward a: from 0 to 255 in 5 steps the values are
// 0, 63, 127, 191 and 255. The last step lands exactly on b, as i is then n - 1. A single step
// gives a and avoids dividing by zero. The product is cut to 16 bits, so it must stay below 32768;
// 63 * 255 = 16065 does.
Channels Between(const Channels& a, const Channels& b, int16_t i, int16_t n) {
  Channels r;
  for (int k = 0; k < 3; ++k)
    r.c[k] = n <= 1 ? a.c[k] : int16_t(a.c[k] + int16_t(i * (b.c[k] - a.c[k])) / int16_t(n - 1));
  return r;
}

}  // namespace

// --- Mixers ----------------------------------------------------------------------------

uint32_t MixerCornerIndex(const PaletteMixer& mixer, int corner) {
  // Cells run row by row, and corners are numbered top left, top right, bottom left, bottom right:
  // a 5 by 5 grid has them at 0, 4, 20 and 24. One row of 8 gives 0, 7, 0, 7, so the bottom
  // corners fall on the top ones. Sizes below 1 count as 1, which keeps the unsigned subtractions
  // from wrapping.
  const uint32_t rows = uint32_t(std::max<int16_t>(mixer.rows, 1));
  const uint32_t columns = uint32_t(std::max<int16_t>(mixer.columns, 1));
  switch (corner) {
    case 0:
      return 0;
    case 1:
      return columns - 1;
    case 2:
      return (rows - 1) * columns;
    default:
      return rows * columns - 1;
  }
}

// Recomputes every cell from the four corner cells, which are thus the mixer's real input. To
// change a blend, set a corner or mixMode and call this again.
void FillMixerGrid(PaletteMixer& mixer) {
  if (!mixer.grid) return;
  const int16_t rows = std::max<int16_t>(mixer.rows, 1),
                columns = std::max<int16_t>(mixer.columns, 1);
  // The corner entries are dereferenced below without a null test, which relies on the grid having
  // all its cells.
  if (mixer.grid->Count() < uint32_t(rows) * uint32_t(columns)) return;
  // All four corners are read before the first cell is written, since the loops write the corner
  // cells too.
  Channels corner[4];
  for (int i = 0; i < 4; ++i)
    corner[i] = ChannelsOf(mixer.grid->Entry(MixerCornerIndex(mixer, i))->color, mixer.mixMode);
  for (int16_t i = 0; i < rows; ++i) {
    // The ends of row i come from blending down the left and right edges; the cells between them
    // are then blended across. With one row the ends are simply corners 0 and 1.
    const Channels left = Between(corner[0], corner[2], i, rows);
    const Channels right = Between(corner[1], corner[3], i, rows);
    for (int16_t j = 0; j < columns; ++j) {
      const imaging::PaletteEntry cell{ColorOf(Between(left, right, j, columns), mixer.mixMode),
                                       {}};
      (void)mixer.grid->SetEntry(uint32_t(i) * uint32_t(columns) + uint32_t(j), cell);
    }
  }
}

bool SetMixerSize(PaletteMixer& mixer, int16_t rows, int16_t columns) {
  rows = std::max<int16_t>(rows, 1);
  columns = std::max<int16_t>(columns, 1);
  // The size alone is not enough for this shortcut: the constructor sets rows and columns before a
  // grid exists, and the first call must still build one.
  if (mixer.grid && rows == mixer.rows && columns == mixer.columns) return true;
  ColorSpec corners[4] = {graphics::MakeRgbColor(0, 0, 0), graphics::MakeRgbColor(255, 0, 0),
                          graphics::MakeRgbColor(0, 0, 255), graphics::MakeRgbColor(255, 0, 255)};
  // The corners are read at the positions of the old size. Going from 8 to 10 columns moves the
  // right end from cell 7 to cell 9. Without a grid the mixer starts with black, red, blue and
  // magenta.
  if (mixer.grid)
    for (int i = 0; i < 4; ++i)
      if (const imaging::PaletteEntry* e = mixer.grid->Entry(MixerCornerIndex(mixer, i)))
        corners[i] = e->color;
  auto grid = imaging::NewPalette();
  if (!grid || !grid->Reserve(size_t(rows) * size_t(columns))) return false;
  for (int32_t i = 0; i < int32_t(rows) * columns; ++i)
    if (!grid->AppendEntry({graphics::MakeRgbColor(0, 0, 0), {}})) return false;
  // The mixer is touched only from here on, so a failure while building the new grid returns false
  // with the old grid and size in place. The grid object is replaced, so ShowMixers must follow to
  // give the control the new one.
  mixer.grid = std::move(grid);
  mixer.rows = rows;
  mixer.columns = columns;
  // Bottom corners first: in a grid of one row they are the top ones, which win.
  for (int i = 3; i >= 0; --i)
    (void)mixer.grid->SetEntry(MixerCornerIndex(mixer, i), {corners[i], {}});
  FillMixerGrid(mixer);
  return true;
}

// Takes the indices by value to sort them and drop duplicates. Removing from the highest down
// keeps the remaining indices valid, and each removal below the current palette moves its index
// down by one. Deleting 1 and 3 of five palettes with 2 current leaves the same palette current,
// now as 1.
void DeletePalettes(imaging::CColorPalette& set, std::vector<uint16_t> indices) {
  std::sort(indices.begin(), indices.end());
  indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
  uint16_t current = set.CurrentPalette();
  for (auto it = indices.rbegin(); it != indices.rend(); ++it) {
    if (*it >= set.PaletteCount()) continue;
    set.RemovePalette(*it);
    if (*it < current) --current;
  }
  // If the current palette itself was deleted, the one that moved into its place becomes current,
  // or the last one when there is none after it: deleting 4 of 0 to 4 gives 3.
  set.SetCurrentPalette(
      set.PaletteCount() == 0 ? 0 : std::min<uint16_t>(current, uint16_t(set.PaletteCount() - 1)));
}

bool WritesVersion4(const std::string& fileName) {
  return imaging::IsPl4FileName(fileName.c_str());
}

// --- Palette file dialogs ----------------------------------------------------------------

CPaletteFileDialog::CPaletteFileDialog(bool import)
    : CFileDialogBase(import ? kPaletteImportTemplate : kPaletteExportTemplate, 28, import ? 1 : 0),
      m_import(import) {
  // The cast gives both arms of the choice one pointer type. The find dialogs are members, so they
  // last as long as this dialog.
  SetFindDialog(import ? static_cast<CFileListDialog*>(&m_findImport) : &m_findExport);
}

void CPaletteFileDialog::AppendPaletteFilesToImport(const std::vector<std::string>& paths) {
  m_found.insert(m_found.end(), paths.begin(), paths.end());
}

// The selected paths count only after OK, but files gathered through AppendPaletteFilesToImport
// are returned whatever the end code. A cancelled file dialog can therefore still lead to an
// import.
std::vector<std::string> CPaletteFileDialog::FilesToImport(int16_t endCode) const {
  std::vector<std::string> files;
  if (!m_import) return files;
  if (endCode == IDOK) files = m_paths;
  files.insert(files.end(), m_found.begin(), m_found.end());
  return files;
}

// Export accepts the one path as its file. Import declines it, as its files are gathered in
// m_found instead.
bool CPaletteFileDialog::TakeFoundFile(const std::string& path) {
  if (m_import) return false;
  AcceptFoundFile(path);
  return true;
}

int16_t CPaletteFileDialog::FillTypeList() {
  SetSection("PaletteFileDialogs");
  for (uint16_t id : {211, 33, 516}) AddTypeString(id);
  // Files gathered in an earlier run must not be imported again.
  m_found.clear();
  if (m_import) CheckDlgButton(m_hWnd, 33, 0);
  SendDlgItemMessage(m_hWnd, FILEDLG_TYPES, CB_SETCURSEL, 0, 0);
  return 1;
}

void CPaletteFileDialog::BeforeEnd() {
  // The check box is read here, before the dialog ends, and kept so that Import can ask
  // ReplaceChosen after DoModal has returned.
  m_replace = m_import && IsDlgButtonChecked(m_hWnd, 33) != 0;
  m_paths.clear();
  if (!m_import || m_path.empty()) return;
  // The selected files lie in the directory of the one the name field holds.
  HWND list = GetDlgItem(m_hWnd, FILEDLG_FILES);
  const LRESULT count = SendMessage(list, LB_GETSELCOUNT, 0, 0);
  const size_t slash = m_path.find_last_of('\\');
  if (count > 1 && slash != std::string::npos) {
    std::vector<int16_t> items(size_t(count), 0);
    const LRESULT got = SendMessage(list, LB_GETSELITEMS, WPARAM(count), LPARAM(items.data()));
    for (LRESULT i = 0; i < got; ++i) {
      char name[260] = "";
      if (SendMessage(list, LB_GETTEXTLEN, WPARAM(items[size_t(i)]), 0) >= LRESULT(sizeof name))
        continue;
      SendMessage(list, LB_GETTEXT, WPARAM(items[size_t(i)]), LPARAM(name));
      // In capitals, as the name field's file is once checked.
      AnsiUpper(name);
      if (name[0]) m_paths.push_back(m_path.substr(0, slash + 1) + name);
    }
  }
  // The name field's path is the fallback when no list of several files came about, for instance
  // with a single selection or a path without a backslash.
  if (m_paths.empty()) m_paths.push_back(m_path);
}

// --- The dialog --------------------------------------------------------------------------

CPaletteManagerDialog* GetPaletteManagerDialog() {
  return Kept().manager;
}

CPaletteManagerDialog::CPaletteManagerDialog()
    : CQmModalDialog(kPaletteManagerTemplate, &m_map[1], 0, 0) {
  framework::InitEventMapEnd(&m_map[0]);
  framework::InitEventMapEntry(kHelpButton, GetHelpButtonCommand(), 0, &m_map[1]);
  framework::InitEventMapEntry(PALMGR_SORT, &m_sort, 0, &m_map[2]);
  framework::InitEventMapEntry(PALMGR_MODEL, &m_model, 0, &m_map[3]);
  framework::InitEventMapEntry(kToolboxButton, &m_toolbox, 0, &m_map[4]);
  // The end entry carries m_member as its target; DispatchEvent handles only events arriving with
  // that target and leaves the others to the base class.
  framework::InitEventMapEnd(&m_map[5])->target = &m_member;
  framework::InitEventMapEnd(&m_map[6]);
  // Only the sizes are set here. The grids are built by SetMixerSize in OnInitDialog.
  m_four.rows = 5;
  m_four.columns = 5;
  m_two.rows = 1;
  m_two.columns = 8;
}

CPaletteManagerDialog::~CPaletteManagerDialog() {
  if (Kept().manager == this) Kept().manager = nullptr;
}

// Borrowed from the working set and null without one. The pointer must be asked for again after
// UnlockCurrent, which may make a copy the current palette.
imaging::PaletteRecord* CPaletteManagerDialog::Current() {
  return m_working ? m_working->PaletteAt(m_working->CurrentPalette()) : nullptr;
}

// To be called before the colours of the current palette are edited. True means that Current() may
// be changed: either it is not the master palette or a copy was made. False means that there is no
// palette or the copy did not come about, and the caller must then change nothing.
bool CPaletteManagerDialog::UnlockCurrent() {
  if (!m_working || !Current()) return false;
  if (!imaging::IsMasterPalette(-1, *m_working)) return true;
  if (!imaging::CopyMasterPalette(m_working->CurrentPalette(), *m_working, m_hWnd,
                                  PaletteNameAsker(m_hWnd)))
    return false;
  // This refills the list box and sets up the colour grid anew, so a caller that works on a
  // selection has to read it before calling.
  FillLists();
  return true;
}

int16_t CPaletteManagerDialog::OnInitDialog(HWND focus) {
  framework::InitEventMapEntry(kHelpButton, GetHelpButtonCommand(), 0, &m_map[1]);
  Kept().manager = this;
  m_ready = false;
  m_working = std::make_unique<imaging::CColorPalette>();
  // All edits until OK go to this copy, which is why Cancel needs no undoing.
  imaging::CopyColorPalette(imaging::GetGlobalPalette(), *m_working);
  const int16_t result = CQmModalDialog::OnInitDialog(focus);
  for (uint16_t id : {PALMGR_COLORS, PALMGR_TWO_GRID, PALMGR_FOUR_GRID}) {
    HWND c = Item(id);
    SendMessage(c, WM_USER + 103, chrome::PALCOLOR_BACKGROUND, LPARAM(RGB(192, 192, 192)));
    SendMessage(c, WM_USER + 103, chrome::PALCOLOR_LIST, LPARAM(RGB(255, 255, 255)));
    SendMessage(c, chrome::PALM_SETCELLWIDTH, 15, 0);
    SendMessage(c, chrome::PALM_SETCELLHEIGHT, 15, 0);
  }
  // The spin control may report this change, but m_ready is still false and the event is not
  // handled; the two calls below set the sizes directly.
  SendMessage(Item(PALMGR_MIX_COUNT), kSpinSetValue, 8, 0);
  (void)SetMixerSize(m_two, 1, 8);
  (void)SetMixerSize(m_four, 5, 5);
  FillLists();
  ShowMixers();
  m_ready = true;
  return result;
}

// Line numbers double as palette indices, both here for the current line and in SelectedPalettes
// and the handlers. The two controls must therefore keep the order in which the names are added
// and not sort them.
void CPaletteManagerDialog::FillLists() {
  HWND combo = Item(PALMGR_CURRENT), list = Item(PALMGR_PALETTES);
  SendMessage(combo, CB_RESETCONTENT, 0, 0);
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  const std::string unnamed = UnnamedPaletteText();
  if (m_working) {
    for (uint16_t i = 0; i < m_working->PaletteCount(); ++i) {
      const imaging::PaletteRecord* p = m_working->PaletteAt(i);
      const std::string name = p && !p->Name().empty() ? p->Name() : unnamed;
      SendMessage(combo, CB_ADDSTRING, 0, LPARAM(name.c_str()));
      SendMessage(list, LB_ADDSTRING, 0, LPARAM(name.c_str()));
    }
    if (m_working->PaletteCount() > 0)
      SendMessage(combo, CB_SETCURSEL, m_working->CurrentPalette(), 0);
  }
  FillColors();
}

// Also called with no current palette; the grid then gets null and the name and description are
// emptied.
void CPaletteManagerDialog::FillColors() {
  HWND colors = Item(PALMGR_COLORS);
  SendMessage(colors, chrome::PALM_SETPALETTE, 0, LPARAM(Current()));
  SendMessage(colors, chrome::PALM_REMEASURE, 0, 1);
  InvalidateRect(colors, nullptr, TRUE);
  ShowCurrentColor();
  RefreshButtons();
}

std::vector<uint16_t> CPaletteManagerDialog::SelectedPalettes() const {
  std::vector<uint16_t> out;
  HWND list = Item(PALMGR_PALETTES);
  const LRESULT count = SendMessage(list, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i)
    if (SendMessage(list, LB_GETSEL, WPARAM(i), 0) > 0) out.push_back(uint16_t(i));
  return out;
}

// The count sizes the buffer before the indices are fetched, and a count of zero or less skips the
// second message. Negative indices stand for no palette entry and are dropped, so callers can use
// the result directly as entry numbers.
std::vector<uint16_t> CPaletteManagerDialog::SelectedColors() const {
  HWND colors = Item(PALMGR_COLORS);
  const LRESULT count = SendMessage(colors, chrome::PALM_GETSELCOUNT, 0, 0);
  std::vector<int16_t> raw(size_t(count > 0 ? count : 0));
  if (count > 0) SendMessage(colors, chrome::PALM_GETSELECTED, WPARAM(count), LPARAM(raw.data()));
  std::vector<uint16_t> out;
  for (int16_t i : raw)
    if (i >= 0) out.push_back(uint16_t(i));
  return out;
}

void CPaletteManagerDialog::RefreshButtons() {
  const bool anyColor = !SelectedColors().empty();
  EnableWindow(Item(PALMGR_DELETE_COLOR), anyColor);
  EnableWindow(Item(PALMGR_MODEL), anyColor);
  EnableWindow(Item(PALMGR_EXPORT), m_working && m_working->PaletteCount() > 0);
  EnableWindow(Item(PALMGR_RENAME), SendMessage(Item(PALMGR_CURRENT), CB_GETCURSEL, 0, 0) >= 0);
  const std::vector<uint16_t> selected = SelectedPalettes();
  bool deletable = !selected.empty() && m_working;
  // The current palette and the master palette cannot be deleted; one of them in the selection
  // disables the button for the whole selection.
  for (uint16_t i : selected)
    if (i == m_working->CurrentPalette() || imaging::IsMasterPalette(i, *m_working))
      deletable = false;
  EnableWindow(Item(PALMGR_DELETE), deletable);
  // Merging is offered unless the sole selected palette is the current one, which would be merged
  // into itself.
  EnableWindow(Item(PALMGR_MERGE),
               !(selected.size() == 1 && m_working && selected[0] == m_working->CurrentPalette()));
}

void CPaletteManagerDialog::ShowCurrentColor() {
  const imaging::PaletteRecord* palette = Current();
  const int16_t cell =
      int16_t(LOWORD(SendMessage(Item(PALMGR_COLORS), chrome::PALM_GETCURRENT, 0, 0)));
  const imaging::PaletteEntry* entry =
      palette && cell >= 0 ? palette->Entry(uint16_t(cell)) : nullptr;
  // The placeholder string is a temporary that lives until the end of this full expression, so its
  // pointer stays valid for the call.
  SetWindowText(
      Item(PALMGR_NAME),
      entry ? (entry->name.empty() ? UnnamedPaletteText().c_str() : entry->name.c_str()) : "");
  SetWindowText(Item(PALMGR_DESCRIPTION),
                entry ? imaging::FormatColorValues(entry->color).c_str() : "");
}

// Runs both for the button and whenever the name field loses the focus, so it must do nothing
// lasting when the name was not edited.
void CPaletteManagerDialog::ApplyName() {
  imaging::PaletteRecord* palette = Current();
  const int16_t cell =
      int16_t(LOWORD(SendMessage(Item(PALMGR_COLORS), chrome::PALM_GETCURRENT, 0, 0)));
  if (!palette || cell < 0 || !palette->Entry(uint16_t(cell))) return;
  char text[128] = "";
  GetWindowText(Item(PALMGR_NAME), text, sizeof text);
  std::string name = text;
  // The field shows the placeholder for an empty name, so the placeholder is turned back into an
  // empty name before the comparison.
  if (name == UnnamedPaletteText()) name.clear();
  // Only a real change goes on to UnlockCurrent. Otherwise merely leaving the field would ask for
  // a copy of the master palette.
  if (name != palette->Entry(uint16_t(cell))->name) {
    if (!UnlockCurrent()) return;
    palette = Current();
    if (imaging::PaletteEntry* entry = palette ? palette->MutableEntry(uint16_t(cell)) : nullptr)
      entry->name = name;
    FillColors();
    // FillColors set up the grid anew, so the cell being named is selected again.
    SendMessage(Item(PALMGR_COLORS), chrome::PALM_SELECT, WPARAM(cell), 0);
  }
  ShowCurrentColor();
}

// Does nothing while sorting is off, so handlers can call it after an edit without checking. It
// changes only the palette; showing the new order is left to the caller.
void CPaletteManagerDialog::ResortCurrentPalette() {
  imaging::PaletteRecord* palette = Current();
  if (m_sortOn && palette)
    (void)imaging::SortPalette(m_descending, m_keys[0], m_keys[1], m_keys[2], 0, *palette);
}

void CPaletteManagerDialog::HandleSortCommand(uint16_t command) {
  // The low byte tells the items apart. For the primary key 10 gives red and 20 the name; only the
  // second and third keys reach the table's twelfth place, no key, with 41 and 61.
  const uint16_t item = command & 0xFF;
  if (item == 1)
    m_sortOn = true;
  else if (item == 2)
    m_sortOn = false;
  else if (item == 3)
    m_descending = true;
  else if (item == 4)
    m_descending = false;
  else if (item >= 10 && item <= 20)
    m_keys[0] = kMenuKeys[item - 10];
  else if (item >= 30 && item <= 41)
    m_keys[1] = kMenuKeys[item - 30];
  else if (item >= 50 && item <= 61)
    m_keys[2] = kMenuKeys[item - 50];
  else
    return;
  // A key or direction chosen while sorting is off is only remembered and takes effect when
  // sorting is turned on. Turning sorting off leaves the colours in the order they have.
  if (m_sortOn && Current()) {
    ResortCurrentPalette();
    FillColors();
  }
}

void CPaletteManagerDialog::UpdateSortMenu(HMENU popup) const {
  CheckMenuItem(popup, PALSORT_ON, MF_BYCOMMAND | (m_sortOn ? MF_CHECKED : MF_UNCHECKED));
  CheckMenuItem(popup, PALSORT_OFF, MF_BYCOMMAND | (m_sortOn ? MF_UNCHECKED : MF_CHECKED));
  CheckMenuItem(popup, PALSORT_DESCENDING,
                MF_BYCOMMAND | (m_descending ? MF_CHECKED : MF_UNCHECKED));
  CheckMenuItem(popup, PALSORT_ASCENDING,
                MF_BYCOMMAND | (m_descending ? MF_UNCHECKED : MF_CHECKED));
  const uint16_t firsts[3] = {PALSORT_PRIMARY, PALSORT_SECONDARY, PALSORT_TERTIARY};
  for (int k = 0; k < 3; ++k)
    for (uint16_t i = 0; i < 12; ++i)
      CheckMenuItem(popup, uint16_t(firsts[k] + i),
                    MF_BYCOMMAND | (kMenuKeys[i] == m_keys[k] ? MF_CHECKED : MF_UNCHECKED));
  // The direction and the key submenus mean nothing while sorting is off, so they are greyed
  // together.
  const UINT grey = m_sortOn ? MF_ENABLED : MF_GRAYED;
  EnableMenuItem(popup, PALSORT_DESCENDING, MF_BYCOMMAND | grey);
  EnableMenuItem(popup, PALSORT_ASCENDING, MF_BYCOMMAND | grey);
  // The three key submenus follow the sorting items.
  for (int position = 2; position < 5; ++position)
    EnableMenuItem(popup, UINT(position), MF_BYPOSITION | grey);
  // A key already used at a higher level is not offered again: the second submenu greys the
  // primary key, the third greys the primary and the secondary.
  GraySortKeyItems(GetSubMenu(popup, 3), m_keys[0], m_keys[0]);
  GraySortKeyItems(GetSubMenu(popup, 4), m_keys[0], m_keys[1]);
}

void CPaletteManagerDialog::CModelButton::PreparePopup(HMENU popup) {
  const imaging::PaletteRecord* palette = m_owner.Current();
  // One flag for each model, so a selection of mixed models checks several items. The comparison
  // with COLORMODEL_HLS keeps spot colours from indexing past the array.
  bool models[3] = {false, false, false};
  for (uint16_t i : m_owner.SelectedColors())
    if (const imaging::PaletteEntry* e = palette ? palette->Entry(i) : nullptr)
      if (e->color.Model() <= graphics::COLORMODEL_HLS) models[e->color.Model()] = true;
  const uint16_t items[3] = {PALMODEL_RGB, PALMODEL_CMYK, PALMODEL_HLS};
  for (int m = 0; m < 3; ++m)
    CheckMenuItem(popup, items[m], MF_BYCOMMAND | (models[m] ? MF_CHECKED : MF_UNCHECKED));
}

void CPaletteManagerDialog::HandleModelCommand(uint16_t command) {
  const uint16_t item = command & 0xFF;
  static const uint8_t kModels[3] = {graphics::COLORMODEL_RGB, graphics::COLORMODEL_CMYK,
                                     graphics::COLORMODEL_HLS};
  if (item > 2) return;  // the spot models: the engine's change makes none of them
  // Read before UnlockCurrent, which sets up the grid anew.
  const std::vector<uint16_t> selected = SelectedColors();
  if (selected.empty() || !UnlockCurrent()) return;
  imaging::PaletteRecord* palette = Current();
  for (uint16_t i : selected)
    if (imaging::PaletteEntry* e = palette ? palette->MutableEntry(i) : nullptr)
      if (e->color.Model() != kModels[item])
        (void)graphics::ConvertColorModel(kModels[item], e->color);
  FillColors();
}

bool CPaletteManagerDialog::SavePaletteCommand(const std::string& fileName) {
  if (!m_working) return false;
  // Shows the wait cursor until the function returns, that is, for the whole write.
  foundation::CWaitCursorScope wait;
  return imaging::WritePaletteFile(fileName.c_str(), WritesVersion4(fileName), *m_working);
}

// Imports into the working set only; the program's palettes change when the manager is closed with
// OK.
void CPaletteManagerDialog::Import() {
  CPaletteFileDialog dialog(true);
  const std::vector<std::string> files =
      dialog.FilesToImport(dialog.DoModal(0, CWnd::FromHandle(m_hWnd), nullptr));
  if (files.empty() || !m_working) return;
  {
    foundation::CWaitCursorScope wait;
    if (dialog.ReplaceChosen()) {
      // Replacing starts from the default palettes, not from an empty set, and gives the current
      // one the master palette's name. The fresh set takes over even if the defaults could not be
      // loaded.
      auto fresh = std::make_unique<imaging::CColorPalette>();
      if (imaging::LoadDefaultPalettes(AfxGetInstanceHandle(), *fresh)) {
        if (imaging::PaletteRecord* p = fresh->PaletteAt(fresh->CurrentPalette()))
          p->SetName(imaging::MasterPaletteName());
      }
      m_working = std::move(fresh);
    }
    // These pointers refer to the strings in files, which must stay unchanged until the import
    // returns.
    std::vector<const char*> names;
    for (const std::string& path : files) names.push_back(path.c_str());
    (void)imaging::ImportPaletteFiles(names.data(), int32_t(names.size()), *m_working, m_hWnd);
  }
  ResortCurrentPalette();
  FillLists();
}

// Brings the whole mixer part in line with the state: grids, swatches, visibility and button
// texts. Call it after a change to a grid, m_showFour, mixMode or m_panelShown.
void CPaletteManagerDialog::ShowMixers() {
  SendMessage(Item(PALMGR_TWO_GRID), chrome::PALM_SETPALETTE, 0, LPARAM(m_two.grid.get()));
  SendMessage(Item(PALMGR_FOUR_GRID), chrome::PALM_SETPALETTE, 0, LPARAM(m_four.grid.get()));
  for (int i = 0; i < 2; ++i)
    if (const imaging::PaletteEntry* e =
            m_two.grid ? m_two.grid->Entry(MixerCornerIndex(m_two, i)) : nullptr)
      SendMessage(Item(uint16_t(PALMGR_TWO_ENDS + i)), kSwatchSetColor, 0,
                  LPARAM(graphics::ColorToCOLORREF(e->color)));
  for (int i = 0; i < 4; ++i)
    if (const imaging::PaletteEntry* e =
            m_four.grid ? m_four.grid->Entry(MixerCornerIndex(m_four, i)) : nullptr)
      SendMessage(Item(uint16_t(PALMGR_FOUR_CORNERS + i)), kSwatchSetColor, 0,
                  LPARAM(graphics::ColorToCOLORREF(e->color)));
  // At most one of the two mixers is visible, and neither is while the panel is hidden.
  const int two = m_panelShown && !m_showFour ? SW_SHOW : SW_HIDE;
  const int four = m_panelShown && m_showFour ? SW_SHOW : SW_HIDE;
  const uint16_t twoItems[] = {PALMGR_TWO_ENDS, PALMGR_TWO_ENDS + 1, PALMGR_TWO_GRID,
                               PALMGR_MIX_COUNT};
  const uint16_t fourItems[] = {PALMGR_FOUR_CORNERS, PALMGR_FOUR_CORNERS + 1,
                                PALMGR_FOUR_CORNERS + 2, PALMGR_FOUR_CORNERS + 3, PALMGR_FOUR_GRID};
  for (uint16_t id : twoItems) ShowWindow(Item(id), two);
  for (uint16_t id : fourItems) ShowWindow(Item(id), four);
  for (uint16_t id : {PALMGR_FOUR_COLOR, PALMGR_MIX_MODE, PALMGR_ADD_MIXED, PALMGR_ADD_ALL_MIXED})
    ShowWindow(Item(id), m_panelShown ? SW_SHOW : SW_HIDE);
  // The two buttons name what a click switches to, not what is shown: with the four-colour mixer
  // visible the text offers two colours. The mix mode is read from m_two because the handler sets
  // it for both mixers at once.
  SetWindowText(Item(PALMGR_FOUR_COLOR), m_showFour ? "2 &Color" : "4 &Color");
  SetWindowText(Item(PALMGR_MIX_MODE), m_two.mixMode ? "HLS Mi&x" : "RGB Mi&x");
  for (uint16_t id : {PALMGR_TWO_GRID, PALMGR_FOUR_GRID}) InvalidateRect(Item(id), nullptr, TRUE);
  Relayout();
}

void CPaletteManagerDialog::Relayout() {
  RECT window;
  GetWindowRect(m_hWnd, &window);
  QMRESIZEDIALOG(m_hWnd, &window);
  RECT client;
  // The client size is read after QMRESIZEDIALOG, since it depends on the window's new size.
  GetClientRect(m_hWnd, &client);
  QMONSIZEDIALOG(m_hWnd, int16_t(client.right), int16_t(client.bottom));
  RedrawWindow(m_hWnd, nullptr, 0, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// Takes the current cell of the colour grid as the corner's colour, or black when there is none.
// The two-colour mixer uses only corners 0 and 1, its bottom corners being the same cells.
void CPaletteManagerDialog::SetMixerCorner(bool four, int corner) {
  PaletteMixer& mixer = four ? m_four : m_two;
  if (!mixer.grid) return;
  const imaging::PaletteRecord* palette = Current();
  const int16_t cell =
      int16_t(LOWORD(SendMessage(Item(PALMGR_COLORS), chrome::PALM_GETCURRENT, 0, 0)));
  const imaging::PaletteEntry* entry =
      palette && cell >= 0 ? palette->Entry(uint16_t(cell)) : nullptr;
  // The entry's name is left behind, so mixed colours enter a palette unnamed.
  const imaging::PaletteEntry chosen{entry ? entry->color : graphics::MakeRgbColor(0, 0, 0), {}};
  (void)mixer.grid->SetEntry(MixerCornerIndex(mixer, corner), chosen);
  FillMixerGrid(mixer);
  ShowMixers();
}

void CPaletteManagerDialog::AddMixed(bool all) {
  PaletteMixer& mixer = m_showFour ? m_four : m_two;
  if (!mixer.grid || !UnlockCurrent()) return;
  imaging::PaletteRecord* palette = Current();
  if (!palette) return;
  std::vector<uint16_t> cells;
  if (all) {
    for (uint16_t i = 0; i < mixer.grid->Count(); ++i) cells.push_back(i);
  } else {
    HWND grid = Item(m_showFour ? PALMGR_FOUR_GRID : PALMGR_TWO_GRID);
    // Can be read after UnlockCurrent, because that refills the lists and the colour grid but not
    // the mixer grids.
    const int16_t cell = int16_t(LOWORD(SendMessage(grid, chrome::PALM_GETCURRENT, 0, 0)));
    if (cell >= 0) cells.push_back(uint16_t(cell));
  }
  for (uint16_t i : cells)
    if (const imaging::PaletteEntry* e = mixer.grid->Entry(i)) (void)palette->AddEntryIfNew(*e);
  ResortCurrentPalette();
  FillColors();
}

int16_t CPaletteManagerDialog::DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                                             framework::CEventTarget* target) {
  const int16_t answer = CQmModalDialog::DispatchEvent(id, code, control, target);
  // m_ready is false during the setup and from the moment of closing, so below this line m_working
  // has been set up and the controls are filled.
  if (target != &m_member || !m_ready || !m_hWnd) return answer;
  const bool execute = code == framework::EVT_EXECUTE;
  // The items of the sort menu share the button's high byte, and HandleSortCommand tells them
  // apart by the low one. The button's own id is left to the switch.
  if (id / 256 == PALMGR_SORT / 256 && id != PALMGR_SORT) {
    if (execute) HandleSortCommand(id);
    return 1;
  }
  if (id >= PALMODEL_RGB && id <= PALMODEL_RGB + 4) {
    if (execute) HandleModelCommand(id);
    return 1;
  }
  switch (id) {
    case IDOK:
    case IDCANCEL:
      if (!execute) return 1;
      // Cleared before m_working is released, so events sent while the dialog closes do not reach
      // the handlers.
      m_ready = false;
      if (id == IDOK && m_working) {
        if (imaging::AssignColorPalette(*m_working, imaging::GetGlobalPalette()))
          imaging::GetGlobalPalette().NotifyPaletteChange();
      }
      m_working.reset();
      EndDialog(id == IDOK ? IDOK : IDCANCEL);
      return 1;
    case PALMGR_CURRENT:
      if (code == CBN_SELCHANGE && m_working) {
        const LRESULT index = SendMessage(Item(id), CB_GETCURSEL, 0, 0);
        if (index >= 0 && index < m_working->PaletteCount())
          m_working->SetCurrentPalette(uint16_t(index));
        FillColors();
      }
      return 1;
    case PALMGR_PALETTES:
      if (code == LBN_SELCHANGE) RefreshButtons();
      if (code == LBN_DBLCLK && m_working) {
        // The list allows several selected lines, so the double-clicked one is found by the caret
        // and not by the selection.
        const LRESULT index = SendMessage(Item(id), LB_GETCARETINDEX, 0, 0);
        if (index >= 0 && index < m_working->PaletteCount()) {
          m_working->SetCurrentPalette(uint16_t(index));
          SendMessage(Item(PALMGR_CURRENT), CB_SETCURSEL, WPARAM(index), 0);
          FillColors();
        }
      }
      return 1;
    case PALMGR_NEW:
      if (execute && m_working) {
        const std::string name = RunPaletteNameDialog(m_hWnd, std::string());
        if (!name.empty() && m_working->AppendPalette(imaging::NewNamedPalette(name))) FillLists();
      }
      return 1;
    case PALMGR_RENAME:
      if (execute && Current()) {
        // The master palette keeps its name. Renaming it offers the copy instead, which gets its
        // name in the course of copying.
        if (imaging::IsMasterPalette(-1, *m_working)) {
          (void)UnlockCurrent();
        } else {
          const std::string name = RunPaletteNameDialog(m_hWnd, Current()->Name());
          if (!name.empty()) Current()->SetName(name);
        }
        FillLists();
      }
      return 1;
    case PALMGR_DELETE:
      // The button's state stands in for the checks made in RefreshButtons, which keep the current
      // and the master palette from being deleted.
      if (execute && m_working && IsWindowEnabled(Item(id))) {
        DeletePalettes(*m_working, SelectedPalettes());
        FillLists();
      }
      return 1;
    case PALMGR_MERGE:
      if (execute && m_working && Current()) {
        // Collected before UnlockCurrent, which empties the list box and with it the selection.
        std::vector<uint16_t> others;
        for (uint16_t i : SelectedPalettes())
          if (i != m_working->CurrentPalette()) others.push_back(i);
        if (others.empty() || !UnlockCurrent()) return 1;
        // Fetched after UnlockCurrent, so the colours go into the copy when the master palette was
        // current. Colours already present are skipped.
        imaging::PaletteRecord* into = Current();
        for (uint16_t i : others)
          if (const imaging::PaletteRecord* from = m_working->PaletteAt(i))
            for (uint16_t k = 0; k < from->Count(); ++k) (void)into->AddEntryIfNew(*from->Entry(k));
        ResortCurrentPalette();
        FillLists();
      }
      return 1;
    case PALMGR_IMPORT:
      if (execute) Import();
      return 1;
    case PALMGR_EXPORT:
      if (execute && m_working && m_working->PaletteCount() > 0) {
        CPaletteFileDialog dialog(false);
        EnableWindow(m_hWnd, FALSE);
        if (dialog.DoModal(0, CWnd::FromHandle(m_hWnd), nullptr) == IDOK && !dialog.Path().empty())
          (void)SavePaletteCommand(dialog.Path());
        EnableWindow(m_hWnd, TRUE);
      }
      return 1;
    case PALMGR_NAME:
      if (code == EN_KILLFOCUS) ApplyName();
      return 1;
    case PALMGR_APPLY_NAME:
      if (execute) ApplyName();
      return 1;
    case PALMGR_NEW_COLOR:
      if (execute && UnlockCurrent()) {
        RunAddToPaletteDialog(m_hWnd, *Current(), [] {});
        ResortCurrentPalette();
        FillColors();
      }
      return 1;
    case PALMGR_COLORS:
      if (code == chrome::PALN_SELECTED || code == chrome::PALN_DBLCLK ||
          code == chrome::PALN_RELEASED) {
        ShowCurrentColor();
        RefreshButtons();
      }
      return 1;
    case PALMGR_DELETE_COLOR:
      if (execute) {
        std::vector<uint16_t> selected = SelectedColors();
        if (selected.empty() || !UnlockCurrent()) return 1;
        // Sorting through reverse iterators puts the highest index first, so a removal does not
        // shift those still to come: of 2 and 5, entry 5 goes first and 2 still means the same
        // colour.
        std::sort(selected.rbegin(), selected.rend());
        for (uint16_t i : selected) (void)Current()->RemoveEntry(i);
        FillColors();
      }
      return 1;
    case PALMGR_FOUR_COLOR:
      if (execute) {
        m_showFour = !m_showFour;
        ShowMixers();
      }
      return 1;
    case PALMGR_MIX_MODE:
      if (execute) {
        m_two.mixMode = m_four.mixMode = int16_t(m_two.mixMode ? 0 : 1);
        // The corners stay as they are; only the path between them changes, so both grids are
        // blended again in the new mode.
        FillMixerGrid(m_two);
        FillMixerGrid(m_four);
        ShowMixers();
      }
      return 1;
    case PALMGR_MIX_COUNT:
      if (code == 0x300 || code == 0x301) {
        // Kept between 2 and 64: an entry of 1 gives 2 columns, so that both ends have a cell of
        // their own, and 100 gives 64.
        const int16_t n =
            std::clamp<int16_t>(int16_t(SendMessage(Item(id), kSpinGetValue, 0, 0)), 2, 64);
        if (SetMixerSize(m_two, 1, n)) ShowMixers();
      }
      return 1;
    case PALMGR_ADD_MIXED:
    case PALMGR_ADD_ALL_MIXED:
      if (execute) AddMixed(id == PALMGR_ADD_ALL_MIXED);
      return 1;
    case PALMGR_MIXER_PANEL:
      if (execute) {
        m_panelShown = !m_panelShown;
        ShowMixers();
      }
      return 1;
    case PALMGR_TWO_GRID:
    case PALMGR_FOUR_GRID:
      RefreshButtons();
      return 1;
    default:
      // The swatches of the ends and corners have consecutive ids, and the offset from the first
      // is the corner number for MixerCornerIndex.
      if (execute && (id == PALMGR_TWO_ENDS || id == PALMGR_TWO_ENDS + 1)) {
        SetMixerCorner(false, id == PALMGR_TWO_ENDS ? 0 : 1);
        return 1;
      }
      if (execute && id >= PALMGR_FOUR_CORNERS && id < PALMGR_FOUR_CORNERS + 4) {
        SetMixerCorner(true, id - PALMGR_FOUR_CORNERS);
        return 1;
      }
      return answer;
  }
}

void RunPaletteManager(HWND owner) {
  // The dialog lives only for this call, and its destructor withdraws the pointer that
  // OnInitDialog registered.
  CPaletteManagerDialog dialog;
  (void)dialog.DoModal(0, owner ? CWnd::FromHandle(owner) : nullptr, nullptr);
}

}  // namespace dialogs
