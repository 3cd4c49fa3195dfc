/*
 * Runs a floating panel that shows the current palette in a control and turns clicks, hovers and
 * menu commands into changes of colour, palette and layout. Control notices and menu ids both
 * arrive in OnCommand, which offers executed commands to OnPaletteCommand first and handles the
 * rest itself. Palette edits are announced to the listeners of the global palette set, and
 * OnChange then hands the current palette to the control, so an edit must be finished before
 * NotifyPaletteChange. Layout choices are written to the profile and read back in OnInitDialog,
 * while the sort key and direction live in the panel object.
 */
#include "app/floatingpalette.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "app/editcommands.h"
#include "app/filldialogs.h"
#include "app/runstate.h"
#include "attrdialogs/palettemenu.h"
#include "chrome/hintmanager.h"
#include "chrome/palettecontrol.h"
#include "dialogs/colorpickerdialog.h"
#include "dialogs/morepalettes.h"
#include "dialogs/palettecommands.h"
#include "dialogs/palettemanager.h"
#include "dialogs/palettename.h"
#include "document/attributesteps.h"
#include "document/selection.h"
#include "document/viewrecord.h"
#include "framework/mainwindow.h"
#include "framework/tool.h"
#include "graphics/currentattributes.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "imaging/colorpalette.h"
#include "imaging/colortext.h"
#include "nativefile/profiledocument.h"
#include "quilmar.h"

namespace app {

using framework::EVT_EXECUTE;
using framework::EVT_QUERY;
using framework::EVT_QUERY_CHECKED;

namespace {

constexpr uint16_t kSettingsSection = 104;
// The lookup's result is not tested: value starts as the fallback, which stands whenever the call
// leaves it untouched.
int16_t ReadSetting(uint16_t key, int16_t fallback) {
  int16_t value = fallback;
  nativefile::GetProfileEntryValue(kSettingsSection, key, &value, nativefile::GetProfileDocument());
  return value;
}

void WriteSetting(uint16_t key, int16_t value) {
  nativefile::WriteSettingValue(kSettingsSection, key, value, nativefile::GetProfileDocument());
}

// Null when the set has no record at its current position, so callers test the result. It is
// looked up anew on each call because the position and the records can change between messages.
const imaging::PaletteRecord* CurrentPalette() {
  imaging::CGlobalPalette& set = imaging::GetGlobalPalette();
  return set.PaletteAt(set.CurrentPalette());
}

// What this file keeps for the run, in the program's state.
struct FloatingPaletteKept : framework::CStatePart {
  std::string lastHint;
  int hintsShown = 0;
  // Together with hintControl this names the cell hinted last, so that repeated hover notices over
  // one cell show nothing new. Close resets both.
  uint16_t hintCell = kNoCell;
  HWND hintControl = 0;
};

FloatingPaletteKept& Kept() {
  return RunState<FloatingPaletteKept>(RunPart::kFloatingPalette);
}

}  // namespace

int16_t PaletteCellSize(int16_t command) {
  switch (command) {
    case FLOATPAL_MEDIUM:
      return 20;
    case FLOATPAL_LARGE:
      return 25;
    default:
      return 15;
  }
}

// The flags pick the target before a colour is looked up. With 0x8001, bit 0 selects the fill
// context and bit 15 sends the colour to SetContextLineColor; with 0x8000 the line gets its
// background colour, and with 0 its foreground colour.
void ApplyPaletteClick(uint16_t cell, uint16_t flags) {
  const bool fillButton = (flags & 1) != 0;
  const bool other = (flags & 0x8000) != 0;
  foundation::CStateContext& context =
      fillButton ? foundation::CurrentFillContext() : foundation::CurrentLineContext();
  // 0xFFFE is a marker and not a position in the palette, so it is dealt with before the entry
  // lookup.
  if (cell == kNoColorCell) {
    context.SetChangeMode(2);
    if (fillButton) {
      const graphics::CInvisibleFill none;
      context.SetObjectClone<graphics::CInteriorFill>(&none, nullptr);
    } else {
      const graphics::CInvisibleLineFill none;
      context.SetObjectClone<graphics::CLineFill>(&none, nullptr);
    }
    ApplyCurrentAttributeToSelection(fillButton);
    return;
  }
  const imaging::PaletteRecord* palette = CurrentPalette();
  const imaging::PaletteEntry* entry = palette ? palette->Entry(cell) : nullptr;
  // A cell without an entry, or no current palette, ends the click with the attributes and the
  // selection untouched.
  if (!entry) return;
  // Taken by value, so the steps below do not depend on the palette entry staying in place.
  const graphics::ColorSpec color = entry->color;
  // Stays 0 when a fill setter reports that it set nothing, or when the line context holds no
  // object; both cases lead to the plain solid attribute below.
  int16_t set = 0;
  if (fillButton) {
    set = other ? graphics::SetContextLineColor(&color, nullptr, context)
                : graphics::SetContextFillColor(&color, nullptr, context);
  } else if (context.GetObject()) {
    if (other) {
      graphics::SetCurrentLineBackgroundColor(color, context);
    } else {
      graphics::SetCurrentLineForegroundColor(color, context);
    }
    // The line setters' outcome is not asked for: holding a line object counts as having taken the
    // colour.
    set = 1;
  }
  if (!set) {
    // Nothing that takes a colour is held: a plain one of the colour.
    context.SetChangeMode(2);
    if (fillButton) {
      const graphics::CSolidFill solid(color);
      context.SetObjectClone<graphics::CInteriorFill>(&solid, nullptr);
    } else {
      const graphics::CSolidLineFill solid(color);
      context.SetObjectClone<graphics::CLineFill>(&solid, nullptr);
    }
  }
  ApplyCurrentAttributeToSelection(fillButton);
}

void ShowPaletteCellHint(HWND dialog, uint16_t controlId, HWND palette) {
  if (!palette) return;
  const uint16_t cell = uint16_t(SendMessage(palette, chrome::PALM_GETHOVER, 0, 0));
  if (cell == Kept().hintCell && palette == Kept().hintControl) return;
  // Noted before the text is built, so a cell that has no entry is not looked up again while the
  // pointer rests on it.
  Kept().hintCell = cell;
  Kept().hintControl = palette;
  std::string text;
  // The cast turns 0xFFFE into -2 for this comparison, while ApplyPaletteClick tests the unsigned
  // form.
  if (int16_t(cell) == chrome::kNoColorIndex) {
    char buffer[64] = {};
    if (LoadString(AfxGetInstanceHandle(), kNoColorString, buffer, sizeof buffer) <= 0)
      std::strcpy(buffer, "No color");
    text = buffer;
  } else if (const imaging::PaletteRecord* shown = reinterpret_cast<const imaging::PaletteRecord*>(
                 SendMessage(palette, chrome::PALM_GETPALETTE, 0, 0))) {
    const imaging::PaletteEntry* entry = shown->Entry(cell);
    if (!entry) return;
    // A named entry reads as its name, two spaces and the colour values; an unnamed one as the
    // values alone.
    if (!entry->name.empty()) text = entry->name + "  ";
    text += imaging::FormatColorValues(entry->color);
  } else {
    return;
  }
  // Stored before the title is put in front, so LastPaletteHint returns the cell's own text. The
  // early returns above leave both the text and the count as they were.
  Kept().lastHint = text;
  ++Kept().hintsShown;
  // The control's hint title stands before the cell's text.
  const chrome::CHintManager* hints = chrome::GetHintManager();
  // Without a hint manager or a dialog the title stays empty and the cell's text goes out by
  // itself.
  const std::string title =
      hints && dialog ? hints->HintTitle(HIWORD(QMGETHELPHINT(dialog, controlId))) : std::string();
  if (!title.empty()) text = title + ";" + text;
  chrome::ShowTextHint(text.c_str());
}

// The pointer leads into the kept string, so it holds good until the next hint replaces the text;
// copy it to keep it longer.
const char* LastPaletteHint() {
  return Kept().lastHint.c_str();
}

int PaletteHintsShown() {
  return Kept().hintsShown;
}

// --- The panel -------------------------------------------------------------------------

CFloatingPalette::CFloatingPalette()
    : dialogs::CSmallCaptionDialog(kFloatingPaletteTemplate, &m_map[1]) {
  // The base was given the address of entry 1, so entry 0 is an end marker standing before the map
  // proper. Ids other than FLOATPAL_OPTIONS fall to the last entry, whose target m_commands serves
  // as the default.
  framework::InitEventMapEnd(&m_map[0]);
  framework::InitEventMapEntry(FLOATPAL_OPTIONS, &m_options, 0, &m_map[1]);
  framework::InitEventMapEnd(&m_map[2])->target = &m_commands;
}

CFloatingPalette::~CFloatingPalette() {
  // Close and StopListeningOnDestroy clear the flag when they remove the listener. This covers a
  // panel destroyed without either, so that the palette set keeps no pointer to a dead object.
  if (m_listening) imaging::GetGlobalPalette().Changes().RemoveListener(this);
}

// Null while there is no window, which is why the methods that send messages to the control test
// the result first.
HWND CFloatingPalette::Control() const {
  return m_hWnd ? GetDlgItem(m_hWnd, FLOATPAL_CONTROL) : 0;
}

int16_t CFloatingPalette::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                      framework::CEventRouter* sender) {
  // The command that opens the panel closes it when a window is already there; in other cases the
  // base class handles the event.
  if (id == kShowFloatingPalette && code == EVT_EXECUTE && m_hWnd) {
    Close(IDCANCEL);
    return 1;
  }
  return dialogs::CSmallCaptionDialog::HandleEvent(id, code, control, sender);
}

// The event map needs a CEventTarget, so this nested object passes the id and code on to the panel
// and drops the control and the sender.
int16_t CFloatingPalette::Commands::HandleEvent(uint16_t id, uint16_t code, CWnd*,
                                                framework::CEventRouter*) {
  return palette.OnCommand(id, code);
}

int16_t CFloatingPalette::OnCommand(uint16_t id, uint16_t code) {
  // Queries are answered alike for every id, available and unchecked; the marks the user sees are
  // set by CheckPaletteMenu just before the menu is shown.
  if (code == EVT_QUERY) return 1;
  if (code == EVT_QUERY_CHECKED) return 0;
  // A false answer means the id is not a colour or palette command, and the switch takes it.
  if (code == EVT_EXECUTE && OnPaletteCommand(id)) return 1;
  switch (id) {
    case FLOATPAL_CONTROL: {
      HWND palette = Control();
      if (code == chrome::PALN_SELECTED && palette) {
        // The control packs the cell in the low word and the button flags in the high word:
        // 0x80010005 is cell 5 with flags 0x8001, which asks for the fill's second colour.
        const DWORD current = DWORD(SendMessage(palette, chrome::PALM_GETCURRENT, 0, 0));
        ApplyPaletteClick(LOWORD(current), HIWORD(current));
      } else if (code == chrome::PALN_HOVER) {
        ShowPaletteCellHint(m_hWnd, FLOATPAL_CONTROL, palette);
      }
      return 1;
    }
    case FLOATPAL_BY_ROWS:
    case FLOATPAL_BY_COLUMNS:
      if (code != EVT_EXECUTE) return 0;
      SetPaletteStyleBit(id == FLOATPAL_BY_ROWS);
      return 1;
    case FLOATPAL_SMALL:
    case FLOATPAL_MEDIUM:
    case FLOATPAL_LARGE:
      if (code != EVT_EXECUTE) return 0;
      SetCellSize(int16_t(id));
      // The profile keeps the command id and not the pixels: Medium stores 104, which
      // PaletteCellSize turns back into 20 at the next opening.
      WriteSetting(FLOATPAL_KEY_CELL_SIZE, int16_t(id));
      return 1;
    case FLOATPAL_SHOW_NAMES:
      if (code != EVT_EXECUTE) return 0;
      // Names are listed by rows; without them the stored arrangement comes back.
      m_byRows = !m_showNames ? true : ReadSetting(FLOATPAL_KEY_BY_ROWS, 0) != 0;
      // Flipped after m_byRows is worked out, since the line above tests the old value.
      // FLOATPAL_KEY_BY_ROWS is not written here, which is what lets the user's arrangement return
      // when the names are turned off.
      m_showNames = !m_showNames;
      WriteSetting(FLOATPAL_KEY_SHOW_NAMES, m_showNames ? 1 : 0);
      ApplyStyle();
      return 1;
    case IDCANCEL:
      if (code != EVT_EXECUTE) return 0;
      Close(IDCANCEL);
      return 1;
    default:
      return 0;
  }
}

// Looks at one symbol however many are selected, and a fill of kind FILLKIND_NONE counts as no
// colour. OnPaletteCommand copies the result at once instead of holding the pointer while a dialog
// runs.
const graphics::ColorSpec* SelectedFillColor() {
  document::CViewRecord* view = document::GetActiveView();
  if (!view || document::CountSelected(view->selection) == 0) return nullptr;
  const document::CSymbol* symbol = document::GetFirst(view->selection);
  const graphics::CInteriorFill* fill = symbol ? symbol->GetAttr3() : nullptr;
  if (!fill || fill->Kind() == graphics::FILLKIND_NONE) return nullptr;
  return fill->GetForeColor();
}

// True means the id was taken, even if the work came to nothing, as with a palette position that
// does not exist.
bool CFloatingPalette::OnPaletteCommand(uint16_t id) {
  imaging::CGlobalPalette& set = imaging::GetGlobalPalette();
  if (id == FLOATPAL_ADD_COLOR) {
    // The dialog opens on the selected symbol's fill colour, else on the colour of the control's
    // current cell, else on this default-constructed one.
    graphics::ColorSpec start;
    if (const graphics::ColorSpec* fill = SelectedFillColor()) {
      start = *fill;
    } else if (HWND palette = Control()) {
      const uint16_t cell = LOWORD(SendMessage(palette, chrome::PALM_GETCURRENT, 0, 0));
      const imaging::PaletteRecord* current = CurrentPalette();
      if (const imaging::PaletteEntry* entry = current ? current->Entry(cell) : nullptr)
        start = entry->color;
    }
    // The dialog's outcome is not asked for. The palette is sorted afterwards in either case,
    // which puts an added colour in its place under the current key and direction.
    dialogs::RunAddColorDialog(framework::GetMainWindow(), start);
    (void)dialogs::SortCurrentPalette(m_descending, m_sortKey);
    return true;
  }
  if (id == FLOATPAL_DELETE_COLOR) {
    DeleteCurrentColor();
    return true;
  }
  // Negative for an id that is no sort command, which lets the tests below have their turn.
  const int16_t key = dialogs::FloatingSortKey(id);
  if (key >= 0) {
    m_sortKey = key;
    (void)dialogs::SortCurrentPalette(m_descending, m_sortKey);
    return true;
  }
  if (id == FLOATPAL_ASCENDING || id == FLOATPAL_DESCENDING) {
    // Stored before sorting, because the direction is an argument of the sort; MakePaletteCurrent
    // uses it again for the next palette chosen.
    m_descending = id == FLOATPAL_DESCENDING;
    (void)dialogs::SortCurrentPalette(m_descending, m_sortKey);
    return true;
  }
  if (id == FLOATPAL_PALETTE_MANAGER) {
    dialogs::RunPaletteManager(framework::GetMainWindow());
    return true;
  }
  if (id == FLOATPAL_MORE_PALETTES) {
    dialogs::CMorePalettesDialog more;
    if (more.HandleEvent(0, EVT_EXECUTE, nullptr, nullptr) && more.ChosenPalette() >= 0)
      MakePaletteCurrent(uint32_t(more.ChosenPalette()));
    return true;
  }
  // Ids 2581 to 2836 stand for positions 0 to 255, so 2583 asks for position 2. Positions beyond
  // the palettes present are turned away by MakePaletteCurrent.
  if (id >= FLOATPAL_FIRST_PALETTE && id < FLOATPAL_FIRST_PALETTE + 256) {
    MakePaletteCurrent(uint32_t(id - FLOATPAL_FIRST_PALETTE));
    return true;
  }
  (void)set;
  return false;
}

// Selects, sorts and then announces. The order matters because OnChange reads the current palette
// again and shows its entries as they stand then. An index at or past the count changes nothing
// and announces nothing.
void CFloatingPalette::MakePaletteCurrent(uint32_t index) {
  imaging::CGlobalPalette& set = imaging::GetGlobalPalette();
  if (index >= set.PaletteCount()) return;
  set.SetCurrentPalette(uint16_t(index));
  if (imaging::PaletteRecord* palette = set.PaletteAt(index))
    (void)imaging::SortPalette(m_descending, m_sortKey, 0, 0, 0, *palette);
  set.NotifyPaletteChange();
}

void CFloatingPalette::DeleteCurrentColor() {
  HWND control = Control();
  if (!control) return;
  const uint16_t cell = LOWORD(SendMessage(control, chrome::PALM_GETCURRENT, 0, 0));
  imaging::CGlobalPalette& set = imaging::GetGlobalPalette();
  const imaging::PaletteRecord* shown = CurrentPalette();
  if (!shown || cell >= shown->Count()) return;
  // A master palette is not edited directly: CopyMasterPalette must succeed first, and its failure
  // ends the command with nothing removed.
  if (imaging::IsMasterPalette(-1, set) &&
      !imaging::CopyMasterPalette(set.CurrentPalette(), set, m_hWnd,
                                  dialogs::PaletteNameAsker(framework::GetMainWindow())))
    return;
  // Looked up again after the copying step, so the entry goes from the palette that is current now
  // and not from the one that shown points to.
  imaging::PaletteRecord* palette = set.PaletteAt(set.CurrentPalette());
  if (!palette || !palette->RemoveEntry(cell)) return;
  set.NotifyPaletteChange();
  // Comes after the notification, because OnChange hands the control its palette again. Removing
  // cell 5 selects cell 4, removing cell 0 selects the new cell 0, and an emptied palette gets no
  // selection.
  if (palette->Count() > 0)
    SendMessage(control, chrome::PALM_SELECT, WPARAM(cell > 0 ? cell - 1 : 0), 0);
}

void CFloatingPalette::SetFloatingPaletteColor(const graphics::ColorSpec& color) {
  HWND control = Control();
  const imaging::PaletteRecord* palette = CurrentPalette();
  if (!control || !palette) return;
  for (uint16_t i = 0; i < palette->Count(); ++i) {
    if (graphics::EqualColorSpecs(palette->Entry(i)->color, color)) {
      SendMessage(control, chrome::PALM_SELECT, i, 0);
      return;
    }
  }
  SendMessage(control, chrome::PALM_SETPALETTE, 0, reinterpret_cast<LPARAM>(palette));
}

bool CFloatingPalette::ShowPaletteMenu(POINT at) {
  if (!m_hWnd) return false;
  // The menu is loaded once into m_options and reused, so changes made to it last from one showing
  // to the next. CheckPaletteMenu therefore clears marks as well as setting them.
  if (!m_options.m_hMenu && !m_options.LoadMenu(kFloatingPaletteMenu)) return false;
  // TrackPopupMenu needs a popup, which is the first submenu of the loaded menu.
  HMENU popup = GetSubMenu(m_options.m_hMenu, 0);
  if (!popup) return false;
  CheckPaletteMenu(popup, *this);
  ::TrackPopupMenu(popup, 0, at.x, at.y, 0, m_hWnd, nullptr);
  return true;
}

void CFloatingPalette::OnSystemBox(POINT) {
  const dialogs::SmallCaptionRects r = CaptionRects();
  ShowPaletteMenu(POINT{r.box.left, r.box.bottom});
}

void CFloatingPalette::COptionsButton::PreparePopup(HMENU popup) {
  CheckPaletteMenu(popup, palette);
}

void CheckPaletteMenu(HMENU popup, const CFloatingPalette& palette) {
  if (!popup) return;
  // The sizes are compared below by pixels and not by id. A stored value that is no size command,
  // such as 0, gives 15 and so checks Small.
  const int16_t size = ReadSetting(FLOATPAL_KEY_CELL_SIZE, FLOATPAL_SMALL);
  for (uint16_t id : {FLOATPAL_SMALL, FLOATPAL_MEDIUM, FLOATPAL_LARGE})
    CheckMenuItem(
        popup, id,
        MF_BYCOMMAND |
            (PaletteCellSize(size) == PaletteCellSize(int16_t(id)) ? MF_CHECKED : MF_UNCHECKED));
  CheckMenuItem(popup, FLOATPAL_BY_ROWS,
                MF_BYCOMMAND | (palette.m_byRows ? MF_CHECKED : MF_UNCHECKED));
  CheckMenuItem(popup, FLOATPAL_BY_COLUMNS,
                MF_BYCOMMAND | (palette.m_byRows ? MF_UNCHECKED : MF_CHECKED));
  CheckMenuItem(popup, FLOATPAL_SHOW_NAMES,
                MF_BYCOMMAND | (palette.m_showNames ? MF_CHECKED : MF_UNCHECKED));
  // Covers twelve ids, 2562 to 2573, and leaves the translation from id to key to FloatingSortKey,
  // as OnPaletteCommand does.
  for (uint16_t id = FLOATPAL_NO_SORTING; id <= FLOATPAL_NO_SORTING + 11; ++id)
    CheckMenuItem(
        popup, id,
        MF_BYCOMMAND |
            (dialogs::FloatingSortKey(id) == palette.m_sortKey ? MF_CHECKED : MF_UNCHECKED));
  CheckMenuItem(popup, FLOATPAL_ASCENDING,
                MF_BYCOMMAND | (palette.m_descending ? MF_UNCHECKED : MF_CHECKED));
  CheckMenuItem(popup, FLOATPAL_DESCENDING,
                MF_BYCOMMAND | (palette.m_descending ? MF_CHECKED : MF_UNCHECKED));
  // The palettes of an earlier showing go, and More palettes stands again before the
  // Palette Manager; then the palettes around the current one are listed before it.
  for (uint16_t id = FLOATPAL_FIRST_PALETTE;
       id <= FLOATPAL_FIRST_PALETTE + attrdialogs::kLastListedPalette; ++id)
    DeleteMenu(popup, id, MF_BYCOMMAND);
  // GetMenuState answers -1 when the item is absent; testing for it keeps a menu that still has
  // the item from getting a second one.
  if (GetMenuState(popup, FLOATPAL_MORE_PALETTES, MF_BYCOMMAND) == UINT(-1)) {
    InsertMenu(popup, FLOATPAL_PALETTE_MANAGER, MF_BYCOMMAND | MF_STRING, FLOATPAL_MORE_PALETTES,
               "&More palettes...");
  }
  const imaging::CGlobalPalette& set = imaging::GetGlobalPalette();
  (void)attrdialogs::BuildPaletteMenu(popup, kFloatingPaletteGroup, set);
  const int32_t current = set.CurrentPalette();
  // A current palette beyond the listed positions has no item of its own, so nothing is checked
  // then.
  if (current >= 0 && current <= attrdialogs::kLastListedPalette)
    CheckMenuItem(popup, uint16_t(FLOATPAL_FIRST_PALETTE + current), MF_BYCOMMAND | MF_CHECKED);
}

SIZE CFloatingPalette::NaturalSize() const {
  const imaging::PaletteRecord* palette = CurrentPalette();
  // Counting one more than the entries keeps cells at 1 or above, so columns cannot be 0 in the
  // division below, even without a palette.
  const int cells = int(palette ? palette->Count() : 0) + 1;
  const int border = GetSystemMetrics(SM_CXBORDER) * 2 + 8;
  const int scroll = GetSystemMetrics(SM_CXVSCROLL);
  // The list of names asks for a fixed width and six rows, whatever the number of entries.
  if (m_showNames)
    return SIZE{int16_t(220 + border + scroll), int16_t(6 * m_cellSize + border + 60)};
  const int columns = std::min(cells, 12);
  // Rounds up to whole rows and stops at six. 30 entries make 31 cells in 12 columns, (31 + 11) /
  // 12 = 3 rows; at 15 pixels that is 180 by 45 before the additions below. 100 entries would need
  // 9 rows and get 6.
  const int rows = std::min((cells + columns - 1) / columns, 6);
  return SIZE{int16_t(columns * m_cellSize + border + scroll),
              int16_t(rows * m_cellSize + border + 60)};
}

// Sets the pixels first, since NaturalSize reads m_cellSize, then tells the control and adjusts
// the window. Without a window the size is just remembered.
void CFloatingPalette::SetCellSize(int16_t command) {
  m_cellSize = PaletteCellSize(command);
  if (HWND palette = Control()) {
    SendMessage(palette, chrome::PALM_SETCELLWIDTH, WPARAM(m_cellSize), 0);
    SendMessage(palette, chrome::PALM_SETCELLHEIGHT, WPARAM(m_cellSize), 0);
    InvalidateRect(palette, nullptr, TRUE);
  }
  if (!m_hWnd) return;
  RECT r;
  GetWindowRect(m_hWnd, &r);
  const SIZE natural = NaturalSize();
  // In place before SetWindowPos, because resizing can bring WM_GETMINMAXINFO, which WindowProc
  // answers from these two fields.
  m_minTrack = natural;
  m_limitTrack = true;
  // The window grows when the cells need it but does not shrink: going from Large to Small lowers
  // the minimum and leaves the outer size as it is.
  const int width = std::max<int>(r.right - r.left, natural.cx);
  const int height = std::max<int>(r.bottom - r.top, natural.cy);
  if (width != r.right - r.left || height != r.bottom - r.top)
    SetWindowPos(m_hWnd, 0, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CFloatingPalette::SetPaletteStyleBit(bool byRows) {
  // Choosing the arrangement already in use writes no setting and does not disturb the control.
  if (byRows == m_byRows) return;
  m_byRows = byRows;
  WriteSetting(FLOATPAL_KEY_BY_ROWS, byRows ? 1 : 0);
  ApplyStyle();
}

void CFloatingPalette::ApplyStyle() {
  HWND palette = Control();
  if (!palette) return;
  DWORD style = DWORD(GetWindowLong(palette, GWL_STYLE));
  // Clears just the two arrangement bits and keeps the rest of the control's style.
  style &= ~DWORD(chrome::PALS_ACROSS | chrome::PALS_LIST);
  // Names force the across bit, even when By Columns has cleared m_byRows while they are shown.
  if (m_byRows || m_showNames) style |= chrome::PALS_ACROSS;
  if (m_showNames) style |= chrome::PALS_LIST;
  SetWindowLong(palette, GWL_STYLE, LONG(style));
  // SetWindowLong changes the stored style alone, so the control has to be told to measure and
  // paint itself again.
  SendMessage(palette, chrome::PALM_REMEASURE, 0, 1);
  InvalidateRect(palette, nullptr, TRUE);
}

void CFloatingPalette::Place() {
  HWND main = framework::GetMainWindow();
  if (!main || !m_hWnd) return;
  RECT c;
  GetClientRect(main, &c);
  POINT origin{0, 0};
  ClientToScreen(main, &origin);
  const int h = GetSystemMetrics(SM_CYHSCROLL), w = GetSystemMetrics(SM_CXVSCROLL);
  // Works in the main window's client coordinates. For a client area of 800 by 600 and scroll bars
  // of 17, bottom is 600 - 59 = 541, top is 541 - 156 = 385, right is 766 and left is 633.
  const int bottom = c.bottom - 7 * h / 2;
  int top = bottom - 2 * (c.bottom - (c.top + 3 * h)) / 7;
  const int right = c.right - 2 * w;
  int left = right - (c.right - c.left) / 6;
  const SIZE natural = NaturalSize();
  m_minTrack = natural;
  m_limitTrack = true;
  // The right and bottom edges stay put, so a panel that needs more room reaches further left and
  // up. With right at 766 and a natural width of 207, left moves from 633 to 559.
  left = std::min(left, right - int(natural.cx));
  top = std::min(top, bottom - int(natural.cy));
  SetWindowPos(m_hWnd, 0, origin.x + left, origin.y + top, right - left, bottom - top,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

int16_t CFloatingPalette::OnInitDialog(HWND) {
  TakeOffSystemCaption();
  // Registers once, however often the dialog is initialised, so that a single removal undoes it.
  if (!m_listening) {
    m_listening = true;
    imaging::GetGlobalPalette().Changes().AddListener(this);
  }
  // The layout fields are loaded first because NaturalSize and ApplyStyle, used further down, read
  // them.
  m_cellSize = PaletteCellSize(ReadSetting(FLOATPAL_KEY_CELL_SIZE, FLOATPAL_SMALL));
  m_byRows = ReadSetting(FLOATPAL_KEY_BY_ROWS, 0) != 0;
  m_showNames = ReadSetting(FLOATPAL_KEY_SHOW_NAMES, 0) != 0;
  // The names option outranks a stored arrangement by columns, as it does when OnCommand switches
  // it on.
  if (m_showNames) m_byRows = true;
  if (HWND palette = Control()) {
    // The panel's colours: a light grey ground, black frames and text, white behind the list.
    SendMessage(palette, WM_USER + 103, chrome::PALCOLOR_BACKGROUND, LPARAM(RGB(192, 192, 192)));
    SendMessage(palette, WM_USER + 103, chrome::PALCOLOR_FRAME, LPARAM(RGB(0, 0, 0)));
    SendMessage(palette, WM_USER + 103, chrome::PALCOLOR_LIST, LPARAM(RGB(255, 255, 255)));
  }
  // Called directly to give the control its first palette; OnChange does not use its argument.
  OnChange(nullptr);
  SetCellSize(ReadSetting(FLOATPAL_KEY_CELL_SIZE, FLOATPAL_SMALL));
  ApplyStyle();
  // Comes after the sizing and works out the outer rectangle anew from the main window, so it
  // decides the opening size.
  Place();
  WriteSetting(FLOATPAL_KEY_OPEN, 1);
  return 1;
}

void CFloatingPalette::OnChange(foundation::CStateContext*) {
  // Stops a nested call, should one of the messages below lead to another palette change.
  if (m_refreshing) return;
  HWND palette = Control();
  if (!palette) return;
  m_refreshing = true;
  SendMessage(palette, chrome::PALM_SETPALETTE, 0, reinterpret_cast<LPARAM>(CurrentPalette()));
  SendMessage(palette, chrome::PALM_REMEASURE, 0, 1);
  InvalidateRect(palette, nullptr, TRUE);
  m_refreshing = false;
}

LRESULT CFloatingPalette::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_GETMINMAXINFO) return CSmallCaptionDialog::WindowProc(message, wParam, lParam);
  // The base answers first, so that the minimum written below is what remains in the structure.
  const LRESULT answer = CSmallCaptionDialog::WindowProc(message, wParam, lParam);
  if (auto* info = reinterpret_cast<MINMAXINFO*>(lParam)) {
    info->ptMinTrackSize.x = m_limitTrack ? m_minTrack.cx : 0;
    info->ptMinTrackSize.y = m_limitTrack ? m_minTrack.cy : 0;
  }
  return answer;
}

void CFloatingPalette::StopListeningOnDestroy() {
  m_limitTrack = false;
  if (m_listening) {
    // Cleared along with the removal so that Close and the destructor do not remove the listener
    // again. Unlike Close, this path leaves the stored open setting as it is.
    m_listening = false;
    imaging::GetGlobalPalette().Changes().RemoveListener(this);
  }
  CSmallCaptionDialog::StopListeningOnDestroy();
}

void CFloatingPalette::Close(int16_t result) {
  if (m_listening) {
    m_listening = false;
    imaging::GetGlobalPalette().Changes().RemoveListener(this);
  }
  // Done before the base class closes the panel, while m_hWnd still tells whether there was a
  // window; without one the setting keeps its value.
  if (m_hWnd) WriteSetting(FLOATPAL_KEY_OPEN, 0);
  // Forgetting the last cell lets the first hover after reopening show its hint, even over the
  // same cell.
  Kept().hintControl = 0;
  Kept().hintCell = kNoCell;
  dialogs::CSmallCaptionDialog::Close(result);
}

}  // namespace app
