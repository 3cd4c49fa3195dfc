// The palette control. Sections: the record and the colour words; items and
// colour indices; the grid's hooks; measuring; messages; drawing a cell; type
// ahead, focus, mouse and cursor.
#include "chrome/palettecontrol.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

#include "chrome/colorbrush.h"
#include "dialoglib/windowwords.h"
#include "foundation/alloc.h"
#include "graphics/colorrecord.h"
#include "imaging/colortext.h"

namespace chrome {

namespace {

// The window extra bytes of the control, after the grid's: the record, then
// the colours of kinds 1 and 3, a reserved long and the colour of kind 4.
constexpr int kViewDataPtr = 0;
// Offsets count from the end of the grid's own bytes. With 4-byte pointers and longs they are 4
// for the background, 8 for the frame, 12 reserved and 16 for the list, 20 bytes in all.
constexpr int kBackgroundColor = kViewDataPtr + quilmar::kPointerBytes;
constexpr int kFrameColor = kBackgroundColor + quilmar::kLongBytes;
constexpr int kReservedLong = kFrameColor + quilmar::kLongBytes;
constexpr int kListColor = kReservedLong + quilmar::kLongBytes;
constexpr int kPaletteWords = kListColor + quilmar::kLongBytes;

// The byte after the model byte that marks an entry drawn as no colour.
constexpr uint8_t kNoColorMark = 100;
// Names are shown and measured up to their first zero and to this many
// characters, more than any cell can show.
constexpr size_t kMaxShownName = 255;

std::string_view NameOf(const imaging::PaletteEntry& entry) {
  std::string_view name(entry.name);
  // Without a zero, find returns npos and the minimum is the length limit. The result points into
  // the entry, so it must not outlive it.
  name = name.substr(0, std::min(name.find('\0'), kMaxShownName));
  return name;
}

// The colour's value text (its components by model).
std::string ValueTextOf(const imaging::PaletteEntry& entry) {
  return imaging::FormatColorValues(entry.color);
}

// Measures are stored in 16 bits; a width of 40000 becomes 32767 in place of wrapping to a
// negative number.
int16_t Clamp16(long v) {
  return int16_t(std::clamp<long>(v, -32768, 32767));
}

uint8_t UpperByte(uint8_t c) {
  char b = char(c);
  // Goes through Windows for the case of accented letters; it works on one byte, so halves of
  // two-byte characters should not be passed.
  AnsiUpperBuff(&b, 1);
  return uint8_t(b);
}

// Owns a brush for one scope. It is meant for FillRect and FrameRect, which take the brush without
// selecting it, so it can be deleted at the scope's end.
class CSolidBrush {
 public:
  explicit CSolidBrush(COLORREF color) : m_brush(CreateSolidBrush(color)) {}
  ~CSolidBrush() {
    if (m_brush) DeleteObject(m_brush);
  }
  CSolidBrush(const CSolidBrush&) = delete;
  CSolidBrush& operator=(const CSolidBrush&) = delete;
  operator HBRUSH() const { return m_brush; }

 private:
  HBRUSH m_brush;
};

// Both diagonals of a rectangle in a one-pixel pen.
void Cross(HDC dc, const RECT& r, COLORREF color) {
  HPEN pen = CreatePen(PS_SOLID, 1, color);
  HGDIOBJ old = SelectObject(dc, pen);
  MoveTo(dc, r.left, r.top);
  LineTo(dc, r.right, r.bottom);
  // LineTo leaves out its end point, hence the shifted corners: in a 10 by 10 cell at the origin
  // this line runs from (0, 9) to (9, 0) and the first from (0, 0) to (9, 9).
  MoveTo(dc, r.left, r.bottom - 1);
  LineTo(dc, r.right, r.top - 1);
  SelectObject(dc, old);
  DeleteObject(pen);
}

// Text in the window's font, transparently, clipped to an area.
void TextIn(HDC dc, HFONT font, const RECT& area, int x, int y, std::string_view text,
            COLORREF color) {
  if (text.empty() || area.right <= area.left || area.bottom <= area.top) return;
  // RestoreDC below undoes the clipping, font, mode and colour together, so the caller's DC comes
  // back unchanged.
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
  if (font) SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, color);
  TextOut(dc, x, y, text.data(), int(text.size()));
  RestoreDC(dc, saved);
}

}  // namespace

// ---------------------------------------------------------------------------
// The record and the colour words.

CPaletteClass& PaletteClass() {
  // One object serves every palette window; what belongs to a single window is kept in its window
  // bytes and found through Window().
  static CPaletteClass s_class;
  return s_class;
}

// The qualified call asks for the grid's size alone. The override below adds to m_paletteWords,
// which has no value yet at this point.
CPaletteClass::CPaletteClass() : m_paletteWords(int16_t(CCellGridClass::GetWindowExtra())) {}

int CPaletteClass::GetWindowExtra() {
  return m_paletteWords + kPaletteWords;
}

// Null without a window, when the record could not be allocated and once OnDestroy has cleared it,
// so callers test the result.
PaletteViewData* CPaletteClass::GetViewData() const {
  if (!Window()) return nullptr;
  return reinterpret_cast<PaletteViewData*>(GetWindowPtr(Window(), m_paletteWords + kViewDataPtr));
}

COLORREF CPaletteClass::KindColor(int kind) const {
  if (!Window()) return 0;
  // The stored word may be the kSchemeColor marker written by OnCreate; ResolveColor receives it
  // with a number that differs by kind.
  switch (kind) {
    case PALCOLOR_BACKGROUND:
      return ResolveColor(COLORREF(GetWindowLong(Window(), m_paletteWords + kBackgroundColor)), 13);
    case PALCOLOR_FRAME:
      return ResolveColor(COLORREF(GetWindowLong(Window(), m_paletteWords + kFrameColor)), 15);
    case PALCOLOR_LIST:
      return ResolveColor(COLORREF(GetWindowLong(Window(), m_paletteWords + kListColor)), 11);
    default:
      return 0;
  }
}

LRESULT CPaletteClass::GetSchemeColor(WPARAM kind) {
  // KindColor answers 0 for an unknown kind, which is also black, so such kinds are sorted out
  // first.
  if (kind != PALCOLOR_BACKGROUND && kind != PALCOLOR_FRAME && kind != PALCOLOR_LIST)
    return kUnknownColorKind;
  return LRESULT(KindColor(kind));
}

LRESULT CPaletteClass::SetSchemeColor(WPARAM kind, LPARAM color) {
  // Stays -1 for an unknown kind, and then nothing is stored. The value goes in unresolved, so
  // sending kSchemeColor returns a kind to its default.
  int offset = -1;
  if (kind == PALCOLOR_BACKGROUND) offset = kBackgroundColor;
  if (kind == PALCOLOR_FRAME) offset = kFrameColor;
  if (kind == PALCOLOR_LIST) offset = kListColor;
  if (offset < 0 || !Window()) return 0;
  SetWindowLong(Window(), m_paletteWords + offset, LONG(DWORD(color)));
  Invalidate(true);
  return 0;
}

void CPaletteClass::Invalidate(bool erase) {
  InvalidateRect(Window(), nullptr, erase ? TRUE : FALSE);
}

// ---------------------------------------------------------------------------
// Items and colour indices.

int16_t CPaletteClass::Extra() const {
  // Number of cells before the first colour; adding it turns a colour index into an item,
  // subtracting it does the reverse.
  return (StyleBits() & PALS_NOCOLOR) ? 1 : 0;
}

int16_t CPaletteClass::ColorOfItem(int item) const {
  if (item < 0) return -1;
  // With a no-colour cell in front, item 5 is colour 4 and item 0 is kNoColorIndex; without it,
  // item and colour are the same number.
  if (!Extra()) return int16_t(item);
  return item == 0 ? kNoColorIndex : int16_t(item - 1);
}

int16_t CPaletteClass::ItemOfColor(int16_t color) {
  // Every negative colour maps to item 0. With 10 colours and a no-colour cell, colour 9 is item
  // 10 of 11, while colour 10 would be item 11 and gives -1.
  const int item = color < 0 ? 0 : color + Extra();
  return item < GetItemCount() ? int16_t(item) : int16_t(-1);
}

const imaging::PaletteEntry* CPaletteClass::EntryOfItem(int item) const {
  const PaletteViewData* d = GetViewData();
  const int16_t color = ColorOfItem(item);
  // Null stands for no palette or no colour at that item; the pointer belongs to the palette.
  if (!d || !d->palette || color < 0) return nullptr;
  return d->palette->Entry(uint32_t(color));
}

// ---------------------------------------------------------------------------
// The grid's hooks.

int16_t CPaletteClass::GetSelectionMode() {
  const uint16_t s = StyleBits();
  // The extended style wins when both selection bits are set.
  if (s & PALS_EXTENDED) return CELLGRID_EXTENDED;
  return (s & PALS_MULTIPLE) ? CELLGRID_MULTIPLE : CELLGRID_SINGLE;
}
BOOL CPaletteClass::IsVertical() {
  return (StyleBits() & PALS_ACROSS) ? 0 : 1;
}
BOOL CPaletteClass::FocusOnClick() {
  // A list takes the focus even when PALS_NOFOCUS is set.
  return (StyleBits() & PALS_LIST) || !(StyleBits() & PALS_NOFOCUS);
}
BOOL CPaletteClass::Wraps() {
  return (StyleBits() & PALS_WRAP) != 0;
}
BOOL CPaletteClass::HasScrollBars() {
  return (StyleBits() & PALS_SCROLLBARS) != 0;
}
BOOL CPaletteClass::KeepsScrollBar() {
  return (StyleBits() & PALS_KEEPSCROLLBAR) != 0;
}
BOOL CPaletteClass::FitsWidth() {
  return (StyleBits() & PALS_FITWIDTH) != 0;
}
BOOL CPaletteClass::FitsHeight() {
  return (StyleBits() & PALS_FITHEIGHT) != 0;
}
BOOL CPaletteClass::IsRangeLinear() {
  return (StyleBits() & PALS_RECTRANGES) ? 0 : 1;
}

uint16_t CPaletteClass::GetCellWidth() {
  // A list has a single column, whatever width was requested.
  if (StyleBits() & PALS_LIST) return CELLGRID_COUNT | 1;
  const PaletteViewData* d = GetViewData();
  return d ? d->cellWidthRequest : uint16_t(CELLGRID_COUNT | 1);
}

uint16_t CPaletteClass::GetCellHeight() {
  const PaletteViewData* d = GetViewData();
  if (!(StyleBits() & PALS_LIST)) return d ? d->cellHeightRequest : uint16_t(CELLGRID_COUNT | 1);
  if (!d) return CELLGRID_FIT;
  // Rows get a quarter more than the taller of the two texts: 16 pixels make 16 * 125 / 100 = 20.
  // The clamp to 0x3FF keeps the height clear of the flag combined with it. MeasureTexts must have
  // run for the current font and palette.
  const int line = std::max(d->valueTextHeight, d->nameTextHeight) * 125 / 100;
  return uint16_t(CELLGRID_FIT | std::clamp(line, 0, 0x3FF));
}

int16_t CPaletteClass::GetGapUnits() {
  const PaletteViewData* d = GetViewData();
  return d ? d->gapUnits : 1;
}

COLORREF CPaletteClass::GetGapColor() {
  // List cells are filled with the list colour too, so the gaps between rows do not show as lines.
  return KindColor((StyleBits() & PALS_LIST) ? PALCOLOR_LIST : PALCOLOR_FRAME);
}

COLORREF CPaletteClass::GetEmptyColor() {
  return KindColor(PALCOLOR_BACKGROUND);
}

// Past 32767 items the grid's 16-bit indices end: the colours beyond are not
// shown.
int16_t CPaletteClass::GetItemCount() {
  const PaletteViewData* d = GetViewData();
  const int colors = d && d->palette ? d->palette->Count() : 0;
  // Counts the no-colour cell as well. The sum is formed as an int and capped before it is
  // narrowed, so a large palette cannot turn negative.
  return int16_t(std::min(colors + Extra(), 0x7FFF));
}

void CPaletteClass::OnSelectionChanged(int16_t, int16_t state) {
  // The parent hears of items being selected, not of their being cleared.
  if (state) quilmar::NotifyParentCommand(Window(), PALN_SELECTED);
}

void CPaletteClass::OnHoverItem(int16_t item) {
  // Stored before the parent is told, so a PALM_GETHOVER sent from its handler gets the new
  // colour.
  if (PaletteViewData* d = GetViewData()) d->hoverColor = ColorOfItem(item);
  quilmar::NotifyParentCommand(Window(), PALN_HOVER);
}

// ---------------------------------------------------------------------------
// Measuring.

PaletteTextMeasures MeasurePaletteTexts(const imaging::PaletteRecord* palette, HWND window,
                                        HFONT font) {
  PaletteTextMeasures m;
  HDC dc = GetDC(window);
  if (!dc) return m;
  // Without a font the DC's default one is measured.
  const HGDIOBJ old = font ? SelectObject(dc, font) : HGDIOBJ(0);
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  m.avgCharWidth = Clamp16(tm.tmAveCharWidth);
  // The font height is the starting value, so an empty or generated palette still gives usable row
  // heights.
  m.valueHeight = m.nameHeight = Clamp16(tm.tmHeight);
  // A generated palette's colours are made as they are drawn: it measures nothing wide.
  const uint32_t colors = palette && !palette->IsGenerated() ? palette->Count() : 0;
  for (uint32_t i = 0; i < colors; ++i) {
    const imaging::PaletteEntry* e = palette->Entry(i);
    if (!e) continue;
    SIZE size{};
    const std::string value = ValueTextOf(*e);
    if (!value.empty() && GetTextExtentPoint(dc, value.data(), int(value.size()), &size)) {
      // Widths and heights are maxima over the whole palette, which lets all list rows share one
      // layout.
      m.valueWidth = std::max(m.valueWidth, Clamp16(size.cx));
      m.valueHeight = std::max(m.valueHeight, Clamp16(size.cy));
    }
    const std::string_view name = NameOf(*e);
    if (!name.empty() && GetTextExtentPoint(dc, name.data(), int(name.size()), &size)) {
      m.nameWidth = std::max(m.nameWidth, Clamp16(size.cx));
      m.nameHeight = std::max(m.nameHeight, Clamp16(size.cy));
    }
  }
  // The font has to be out of the DC before the DC is given back.
  if (font) SelectObject(dc, old);
  ReleaseDC(window, dc);
  return m;
}

// Stores what GetCellHeight and the list drawing rely on. Run it after a change of palette, font
// or style and before Relayout, or rows are laid out with the old heights.
void CPaletteClass::MeasureTexts() {
  PaletteViewData* d = GetViewData();
  if (!d) return;
  const PaletteTextMeasures m = MeasurePaletteTexts(d->palette, 0, Font());
  d->avgCharWidth = m.avgCharWidth;
  d->valueTextWidth = m.valueWidth;
  d->valueTextHeight = m.valueHeight;
  d->nameTextWidth = m.nameWidth;
  d->nameTextHeight = m.nameHeight;
}

// ---------------------------------------------------------------------------
// Messages.

int16_t CPaletteClass::SelectedCount() {
  const CellGridState* s = GetState();
  if (!s) return 0;
  // The selection bytes and the item count can differ in length, so just the part common to both
  // is counted.
  const size_t n = std::min(s->selection.size(), size_t(GetItemCount()));
  return int16_t(std::count_if(s->selection.begin(), s->selection.begin() + long(n),
                               [](uint8_t b) { return b != 0; }));
}

LRESULT CPaletteClass::CopySelected(WPARAM maximum, LPARAM buffer) {
  const CellGridState* s = GetState();
  auto* out = reinterpret_cast<int16_t*>(buffer);
  if (!s || !out) return 0;
  const size_t n = std::min(s->selection.size(), size_t(GetItemCount()));
  int16_t written = 0;
  // Writes colour indices in item order and stops at the caller's maximum, itself capped at 32767,
  // the most the 16-bit count can hold. A selected no-colour cell is written as kNoColorIndex.
  for (size_t i = 0; i < n && written < int16_t(std::min<WPARAM>(maximum, 0x7FFF)); ++i)
    if (s->selection[i]) out[written++] = ColorOfItem(int(i));
  return written;
}

LRESULT CPaletteClass::OnUserMessage() {
  PaletteViewData* d = GetViewData();
  const WPARAM w = WParam();
  const LPARAM l = LParam();
  const bool single = GetSelectionMode() == CELLGRID_SINGLE;
  // Lays the grid out again for a new count or cell size; the caret stays on
  // an item, and what was under the mouse is reported again when it moves.
  auto rebuild = [this, d](bool clear) {
    if (d) d->hoverColor = -1;
    if (CellGridState* s = GetState()) {
      const int16_t count = GetItemCount();
      // With 20 items reduced to 8, a caret at 15 moves to 7; with none left it stays at 0.
      if (s->caretItem >= count) s->caretItem = int16_t(std::max(count - 1, 0));
    }
    Relayout(clear);
  };
  switch (Message()) {
    case PALM_GETCURRENT: {
      const CellGridState* s = GetState();
      const int16_t color = s ? ColorOfItem(s->currentItem) : int16_t(-1);
      const uint16_t flags = s ? s->selectFlags : 0;
      // Colour in the low word, flags in the high one: colour 5 with flags 1 is 0x00010005. No
      // current colour reads as 0xFFFF in the low word, so take that word as signed.
      return LRESULT(DWORD(uint16_t(color)) | (DWORD(flags) << 16));
    }
    case PALM_GETPALETTE:
      return d ? reinterpret_cast<LRESULT>(d->palette) : 0;
    case PALM_GETTOP: {
      const CellGridState* s = GetState();
      // The first item is meaningful once a layout exists; before that, or past the end, the
      // answer is -1.
      return s && s->layoutValid && s->topItem < GetItemCount() ? ColorOfItem(s->topItem) : -1;
    }
    case PALM_REMEASURE:
      MeasureTexts();
      // Follows the measuring, since a list takes its row height from the texts.
      rebuild(w != 0);
      if (LOWORD(l)) Invalidate(false);
      return 0;
    case PALM_SETCELLWIDTH:
    case PALM_SETCELLHEIGHT: {
      if (!d) return 0;
      // The low word of lParam selects the kind of request, and a nonzero high word forces kind 0.
      // Kinds 0 and 1 keep 13 bits of wParam and kind 2 keeps 15, so stray high bits cannot be
      // read as flags: 0x2010 with kind 0 is 0x0010.
      const uint16_t kind = HIWORD(l) ? 0 : LOWORD(l);
      uint16_t request = w & 0x1FFF;
      if (kind == 1) request = CELLGRID_NEARFIT | (w & 0x1FFF);
      if (kind == 2) request = CELLGRID_COUNT | (w & 0x7FFF);
      (Message() == PALM_SETCELLWIDTH ? d->cellWidthRequest : d->cellHeightRequest) = request;
      rebuild(false);
      Invalidate(true);
      return 0;
    }
    case PALM_SELECT: {
      const int16_t item = ItemOfColor(int16_t(w));
      // An index outside the palette is refused here, before the grid sees it.
      if (item < 0) return -1;
      SetCaretItem(item, true, 1, single, true);
      return 0;
    }
    case PALM_SETGAP:
      if (!d) return 0;
      d->gapUnits = int16_t(w);
      rebuild(false);
      Invalidate(true);
      return 0;
    case PALM_SETPALETTE:
      if (!d) return 0;
      // Kept by pointer, so the palette must outlive its use here; send a new one or null before
      // it goes away.
      d->palette = reinterpret_cast<const imaging::PaletteRecord*>(l);
      MeasureTexts();
      // The old selection refers to the previous palette's colours, so this relayout clears it.
      rebuild(true);
      Invalidate(true);
      return 0;
    case PALM_SETCARET:
    case PALM_SHOWCARET: {
      const int16_t item = ItemOfColor(int16_t(w));
      if (item < 0) return -1;
      // Hands the item's present selection state back to the grid along with the move.
      SetCaretItem(item, false, IsItemSelected(item), true, true);
      return 0;
    }
    case PALM_GETCOUNT:
      // Colours only, without the no-colour cell.
      return GetItemCount() - Extra();
    case PALM_GETSTATE: {
      const int16_t item = ItemOfColor(int16_t(w));
      return item < 0 ? -1 : IsItemSelected(item);
    }
    case PALM_SETSTATE: {
      // Here the colour is in lParam and the wanted state in wParam.
      const int16_t item = ItemOfColor(int16_t(LOWORD(l)));
      if (item < 0) return -1;
      SetCaretItem(item, true, w != 0 ? 1 : 0, single, true);
      return 0;
    }
    case PALM_GETSELCOUNT:
      // Questions about several selected colours are answered with -1 in single-selection mode.
      return single ? -1 : SelectedCount();
    case PALM_GETSELECTED:
      return single ? -1 : CopySelected(w, l);
    case PALM_GETCARET: {
      const CellGridState* s = GetState();
      return s && s->caretItem < GetItemCount() ? ColorOfItem(s->caretItem) : -1;
    }
    case PALM_GETHOVER:
      return d ? d->hoverColor : -1;
    case SCM_SETSTYLE: {
      // The grid stores the new style first, because list mode, the no-colour cell and so the item
      // count all follow from it.
      const LRESULT result = CCellGridClass::OnUserMessage();
      MeasureTexts();
      rebuild(false);
      Invalidate(true);
      return result;
    }
    default:
      return CCellGridClass::OnUserMessage();
  }
}

// ---------------------------------------------------------------------------
// Drawing a cell.

void CPaletteClass::FrameSelection(HDC dc, const RECT& cell) {
  CSolidBrush white(RGB(255, 255, 255)), frame(KindColor(PALCOLOR_FRAME));
  RECT r = cell;
  // A white ring with one of the frame colour inside it, so the mark shows on light and dark cells
  // alike.
  FrameRect(dc, &r, white);
  InflateRect(&r, -1, -1);
  FrameRect(dc, &r, frame);
}

void CPaletteClass::DrawNoColor(HDC dc, const RECT& cell, bool selected) {
  const COLORREF frameColor = KindColor(PALCOLOR_FRAME);
  CSolidBrush list(KindColor(PALCOLOR_LIST)), frame(frameColor);
  FillRect(dc, &cell, list);
  if (!(StyleBits() & PALS_LIST)) {
    Cross(dc, cell, frameColor);
    if (selected) FrameSelection(dc, cell);
    return;
  }
  const PaletteViewData* d = GetViewData();
  const int height = cell.bottom - cell.top;
  // The sample is a square as wide as the row is high: in a row of 20 it covers 1 to 19 after the
  // inset, and the text area starts at 20.
  RECT swatch{cell.left, cell.top, int16_t(cell.left + height), cell.bottom};
  InflateRect(&swatch, -1, -1);
  FrameRect(dc, &swatch, frame);
  Cross(dc, swatch, frameColor);
  const RECT text{int16_t(cell.left + height), cell.top, cell.right, cell.bottom};
  const int avg = d ? d->avgCharWidth : 0;
  const int line = d ? d->valueTextHeight : 0;
  TextIn(dc, Font(), text, swatch.right + avg, cell.top + (height - line) / 2,
         imaging::LoadColorModelText(imaging::kNoColorModel), frameColor);
  // In a list just the text part is framed; a column too narrow for text shows no frame.
  if (selected && text.right > text.left) {
    RECT r = text;
    InflateRect(&r, -1, -1);
    FrameRect(dc, &r, frame);
  }
}

void CPaletteClass::DrawColor(HDC dc, const imaging::PaletteEntry& entry, const RECT& cell,
                              bool selected) {
  PaletteViewData* d = GetViewData();
  const graphics::RgbColor rgb = graphics::ColorToRGB(entry.color);
  // OnPaint sets the flag and the first colour cell clears it, so the display palette is realized
  // once per paint and before the brush is made.
  if (d && d->realizePending && HasDisplayPalette()) {
    RealizeDisplayPalette(dc);
    d->realizePending = 0;
  }
  HBRUSH color = CreateColorBrush(dc, RGB(rgb.red, rgb.green, rgb.blue));
  if (!(StyleBits() & PALS_LIST)) {
    if (color) FillRect(dc, &cell, color);
    if (selected) FrameSelection(dc, cell);
    // A brush from CreateColorBrush goes back through ReleaseColorBrush, not through DeleteObject.
    ReleaseColorBrush(color);
    return;
  }
  const COLORREF frameColor = KindColor(PALCOLOR_FRAME);
  CSolidBrush list(KindColor(PALCOLOR_LIST)), frame(frameColor);
  FillRect(dc, &cell, list);
  const int height = cell.bottom - cell.top;
  RECT swatch{cell.left, cell.top, int16_t(cell.left + height), cell.bottom};
  InflateRect(&swatch, -1, -1);
  if (color) FillRect(dc, &swatch, color);
  FrameRect(dc, &swatch, frame);
  ReleaseColorBrush(color);

  const RECT text{int16_t(cell.left + height), cell.top, cell.right, cell.bottom};
  const int avg = d ? d->avgCharWidth : 0;
  const std::string_view name = NameOf(entry);
  const std::string value = ValueTextOf(entry);
  const HFONT font = Font();
  // Width for both texts and three gaps, from the palette's widest: 3 * 6 + 60 + 90 = 168. A row
  // with a name shows its value too only above that, and the shared maxima make all named rows
  // decide alike.
  const int room = 3 * avg + (d ? d->valueTextWidth + d->nameTextWidth : 0);
  if (!value.empty() && (name.empty() || text.right - text.left > room))
    TextIn(dc, font, text, text.left + avg, cell.top + (height - (d ? d->valueTextHeight : 0)) / 2,
           value, frameColor);
  if (!name.empty()) {
    SIZE size{};
    if (d) size = SIZE{d->nameTextWidth, d->nameTextHeight};
    const HGDIOBJ old = font ? SelectObject(dc, font) : HGDIOBJ(0);
    SIZE measured{};
    // The name's own width is needed for right alignment; the palette-wide size stands in if
    // measuring fails.
    if (GetTextExtentPoint(dc, name.data(), int(name.size()), &measured)) size = measured;
    if (font) SelectObject(dc, old);
    // Right-aligned with one gap, but not further left than the first gap, so a long name keeps
    // its beginning and is clipped at the end. In an area of 20 to 200 with a gap of 6, a name of
    // 50 starts at 144.
    const int x = std::max<int>(text.left + avg, text.right - avg - size.cx);
    TextIn(dc, font, text, x, cell.top + (height - size.cy) / 2, name, frameColor);
  }
  if (selected && text.right > text.left) {
    RECT r = text;
    InflateRect(&r, -1, -1);
    FrameRect(dc, &r, frame);
  }
}

void CPaletteClass::DrawCell(HDC dc, int16_t item, const RECT& cell, uint16_t state) {
  const bool selected = (state & CELLGRID_SELECTED) != 0;
  const imaging::PaletteEntry* entry = EntryOfItem(item);
  const bool marked =
      entry && (StyleBits() & PALS_MARKEDNOCOLOR) && entry->color.id == kNoColorMark;
  // Tested before the entry itself, because a marked entry does exist and would otherwise be drawn
  // as a colour.
  if ((Extra() && item == 0) || marked) {
    DrawNoColor(dc, cell, selected);
  } else if (entry) {
    DrawColor(dc, *entry, cell, selected);
  } else {
    // An item without an entry is still painted, so that no old pixels remain in its cell.
    CSolidBrush empty(GetBackColor());
    FillRect(dc, &cell, empty);
  }
}

// ---------------------------------------------------------------------------
// Type ahead, focus, mouse and cursor.

// In list mode a character picks the next colour whose name starts with it,
// case aside, going round from the current colour; from no current colour
// every colour is a candidate, the first one first.
LRESULT CPaletteClass::OnChar(WPARAM ch, WORD, WORD) {
  // Outside a list, and for the space character, the key is left to the default handling.
  if (!(StyleBits() & PALS_LIST) || ch == ' ') return Default();
  const PaletteViewData* d = GetViewData();
  const CellGridState* s = GetState();
  const int colors = GetItemCount() - Extra();
  const int16_t current = s ? ColorOfItem(s->currentItem) : int16_t(-1);
  const bool twoBytes = HIBYTE(ch) != 0;
  // A two-byte character has its lead byte in the high half and is compared exactly; a single byte
  // is compared in upper case.
  const uint8_t first = twoBytes ? HIBYTE(ch) : UpperByte(LOBYTE(ch));
  int found = -1;
  // With a current colour, that colour itself is left out. An empty palette gives 0 or -1
  // candidates, so the loop does not start and the remainder below cannot divide by zero.
  const int candidates = current >= 0 ? colors - 1 : colors;
  for (int k = 1; d && d->palette && k <= candidates; ++k) {
    // With 10 colours and 7 current the order is 8, 9, 0 and on to 6: for k = 3, (7 + 3) % 10 is
    // 0.
    const int i = current >= 0 ? (current + k) % colors : k - 1;
    const imaging::PaletteEntry* e = d->palette->Entry(uint32_t(i));
    if (!e) continue;
    const std::string_view name = NameOf(*e);
    if (name.empty()) continue;
    const bool match =
        twoBytes ? name.size() >= 2 && uint8_t(name[0]) == first && uint8_t(name[1]) == LOBYTE(ch)
                 : UpperByte(uint8_t(name[0])) == first;
    if (match) {
      found = i;
      break;
    }
  }
  if (found < 0) {
    MessageBeep(UINT(-1));
    return 0;
  }
  // The search runs over colours, so the no-colour cell is added back to get the item.
  SetCaretItem(int16_t(found + Extra()), true, 1, true, false);
  return 0;
}

LRESULT CPaletteClass::OnCreate(LPARAM create) {
  HWND hwnd = Window();
  // A failed allocation stores null and the window still comes up, which is why the other methods
  // test the record.
  std::unique_ptr<PaletteViewData> d = foundation::TryNew<PaletteViewData>();
  // Ownership passes to the window word until OnDestroy. It is stored before the grid's OnCreate,
  // so hooks called from there can find it.
  SetWindowPtr(hwnd, m_paletteWords + kViewDataPtr, reinterpret_cast<LONG_PTR>(d.release()));
  for (int offset : {kFrameColor, kBackgroundColor, kListColor})
    SetWindowLong(hwnd, m_paletteWords + offset, LONG(kSchemeColor));
  return CCellGridClass::OnCreate(create);
}

LRESULT CPaletteClass::OnDestroy() {
  if (PaletteViewData* d = GetViewData()) {
    // The word is cleared before the record is deleted, so hooks reached from the grid's OnDestroy
    // see null and not freed memory.
    SetWindowPtr(Window(), m_paletteWords + kViewDataPtr, 0);
    std::unique_ptr<PaletteViewData> owned(d);
  }
  return CCellGridClass::OnDestroy();
}

LRESULT CPaletteClass::OnPaint() {
  // Asks DrawColor to realize the display palette again, as each paint brings its own DC.
  if (PaletteViewData* d = GetViewData()) d->realizePending = 1;
  return CCellGridClass::OnPaint();
}

LRESULT CPaletteClass::OnSetCursor(WPARAM window, WORD, WORD) {
  // Uses the class cursor of the window under the mouse and the arrow when it has none. Returning
  // 1 tells Windows the cursor is settled.
  HCURSOR cursor = window ? HCURSOR(GetClassWord(HWND(window), GCW_HCURSOR)) : HCURSOR(0);
  SetCursor(cursor ? cursor : LoadCursor(0, IDC_ARROW));
  return 1;
}

LRESULT CPaletteClass::OnSetFocus(WPARAM previous) {
  // The grid acts first, so a parent that queries the control from its handler finds the new
  // state. After the notification just the local result is used; the mouse handlers below keep the
  // same order.
  const LRESULT result = CCellGridClass::OnSetFocus(previous);
  quilmar::NotifyParentCommand(Window(), PALN_SETFOCUS);
  return result;
}

LRESULT CPaletteClass::OnKillFocus(WPARAM next) {
  const LRESULT result = CCellGridClass::OnKillFocus(next);
  quilmar::NotifyParentCommand(Window(), PALN_KILLFOCUS);
  return result;
}

LRESULT CPaletteClass::OnLButtonDblClk(WPARAM keys, LPARAM point) {
  const LRESULT result = CCellGridClass::OnLButtonDblClk(keys, point);
  quilmar::NotifyParentCommand(Window(), PALN_DBLCLK);
  return result;
}

LRESULT CPaletteClass::OnRButtonDblClk(WPARAM keys, LPARAM point) {
  const LRESULT result = CCellGridClass::OnRButtonDblClk(keys, point);
  // The right button sends the same code as the left, here and on release, so the parent cannot
  // tell them apart by the code.
  quilmar::NotifyParentCommand(Window(), PALN_DBLCLK);
  return result;
}

LRESULT CPaletteClass::OnLButtonUp(WPARAM keys, LPARAM point) {
  const LRESULT result = CCellGridClass::OnLButtonUp(keys, point);
  quilmar::NotifyParentCommand(Window(), PALN_RELEASED);
  return result;
}

LRESULT CPaletteClass::OnRButtonUp(WPARAM keys, LPARAM point) {
  const LRESULT result = CCellGridClass::OnRButtonUp(keys, point);
  quilmar::NotifyParentCommand(Window(), PALN_RELEASED);
  return result;
}

}  // namespace chrome
