/*
 * Carries the behaviour the Fill dialog's pages share, and the Solid page with its four-corner
 * blend grid. ShowPage has to run first: it stores the dialog, fills the picture list and creates
 * both slots, and until then control lookups give null and context updates are ignored. After
 * that, list choices, palette clicks and context updates put fills into a slot, RefreshPage brings
 * the controls in line with the current mode's slot, and ApplyPage passes that slot to the current
 * fill or line context before the selection is changed. The m_selecting flag keeps the page from
 * reacting to selections it makes in its own list.
 */
#include "attrdialogs/fillpages.h"

#include <algorithm>

#include "attrdialogs/filldialog.h"
#include "attrdialogs/upcalls.h"
#include "chrome/palswatch.h"
#include "dialoglib/pictlist.h"
#include "foundation/alloc.h"
#include "foundation/statecontext.h"
#include "graphics/currentattributes.h"
#include "graphics/rendercontext.h"
#include "graphics/stockattributes.h"
#include "imaging/colortext.h"

namespace attrdialogs {

namespace {

using graphics::CInteriorFill;
using graphics::ColorSpec;

// Tick count after which the item being drawn is to stop. It is a global because the poll receives
// nothing but the render context.
uint32_t g_itemDeadline = 0;

// Gives 1 to go on and 0 to stop. With a deadline of 0x10 just past the wrap and a tick count of
// 0xFFFFFFF0, the difference reads as -32, so drawing goes on.
int16_t ItemDeadlinePoll(graphics::CRenderContext*) {
  // Compared as a difference, so that the tick count's wrap does not end a drawing early.
  return int32_t(GetTickCount() - g_itemDeadline) > 0 ? 0 : 1;
}

}  // namespace

ColorSpec DefaultForeColor() {
  return graphics::MakeRgbColor(0, 0, 0);
}

ColorSpec DefaultBackColor() {
  return graphics::MakeRgbColor(255, 255, 255);
}

// Clone hands back the base attribute type, so ownership is released and taken up again under the
// derived type. The static cast relies on the clone of an interior fill being an interior fill
// itself; a null clone stays null.
std::unique_ptr<CInteriorFill> CloneFill(const CInteriorFill* fill) {
  if (!fill) return nullptr;
  std::unique_ptr<graphics::CAttribute> copy = fill->Clone();
  return std::unique_ptr<CInteriorFill>(static_cast<CInteriorFill*>(copy.release()));
}

// The white background is painted before any test of the fill, so a null fill leaves a blank item
// rather than old pixels.
void DrawFillListItem(const DRAWITEMSTRUCT& item, const CInteriorFill* fill, uint32_t limitMs) {
  if (!item.hDC) return;
  RECT r = item.rcItem;
  FillRect(item.hDC, &r, HBRUSH(GetStockObject(WHITE_BRUSH)));
  if (!fill) return;
  graphics::CRenderContext ctx;
  if (!ctx.InitFromDC(item.hDC)) return;
  ctx.SetUnitsPerInch(25400, false);
  // The deadline has to be set before the hook is installed, or the first poll would compare
  // against the previous item's time.
  g_itemDeadline = GetTickCount() + limitMs;
  graphics::CRenderContext::AbortCallback before = ctx.SwapHookField(&ItemDeadlinePoll);
  const graphics::CInvisibleLineFill noFrame;
  // An item from 0 to 40 gives 2 to 37, which leaves columns 38 and 39 clear because a RECT's
  // right edge is exclusive. An item 5 pixels wide gives 2 to 2 and is skipped by the test below.
  const geometry::BoundsL rect{r.left + 2, r.top + 2, r.right - 3, r.bottom - 3};
  if (rect.right > rect.left && rect.bottom > rect.top) fill->DrawSample(ctx, rect, &noFrame);
  ctx.SwapHookField(before);
}

// --- The page protocol ---------------------------------------------------------------------

CFillPage::CFillPage(uint16_t kind, uint16_t pane, int16_t listType, uint16_t listControl)
    : m_kind(kind), m_pane(pane), m_listType(listType), m_listControl(listControl) {}

CFillPage::~CFillPage() = default;

CNamedFillList* CFillPage::List() const {
  return m_listType < 0 ? nullptr : &NamedFillList(uint16_t(m_listType));
}

// False until ShowPage has stored the dialog, so the fill slot counts as the current one before
// that.
bool CFillPage::LineMode() const {
  return m_dialog && m_dialog->Mode() == FILLMODE_LINE;
}

bool CFillPage::IsCurrentPage() const {
  return m_dialog && m_dialog->PageKind() == m_kind;
}

// Gives null before the first showing as well as for an absent control, which is why callers test
// the handle before sending to it.
HWND CFillPage::Item(uint16_t id) const {
  return m_dialog ? m_dialog->Item(id) : HWND(0);
}

const CInteriorFill* CFillPage::CurrentSlot() const {
  return LineMode() ? m_lineSlot.get() : m_fillSlot.get();
}

CInteriorFill* CFillPage::MutableCurrentSlot() {
  return LineMode() ? m_lineSlot.get() : m_fillSlot.get();
}

// A null fill leaves the slot as it was, so a clone or allocation that failed never empties a slot
// already set.
void CFillPage::ReplaceSlot(bool lineFill, std::unique_ptr<CInteriorFill> fill) {
  if (!fill) return;
  (lineFill ? m_lineSlot : m_fillSlot) = std::move(fill);
}

void CFillPage::ReplaceCurrentSlot(std::unique_ptr<CInteriorFill> fill) {
  ReplaceSlot(LineMode(), std::move(fill));
}

// The low 16 bits of the answer are read as signed, so 0xFFFF becomes -1, the same value a missing
// control gives.
int32_t CFillPage::ListSelection() const {
  HWND list = Item(m_listControl);
  return list ? int16_t(SendMessage(list, quilmar::PLM_GETCURSEL, 0, 0)) : -1;
}

void CFillPage::RedrawListItem() const {
  if (HWND list = Item(m_listControl)) SendMessage(list, quilmar::PLM_REDRAWITEM, WPARAM(-1), 0);
}

// Items are inserted without data, since DrawItem finds the fill by item index. Counting starts at
// what the control holds: with 3 items and 5 entries, two are added.
void CFillPage::AppendListItems() const {
  HWND control = Item(m_listControl);
  CNamedFillList* list = List();
  if (!control || !list) return;
  for (auto items = int32_t(SendMessage(control, quilmar::PLM_GETCOUNT, 0, 0));
       items < list->Count(); ++items)
    SendMessage(control, quilmar::PLM_INSERTITEM, WPARAM(-1), 0);
}

// A page without the swatch control counts as having the foreground active.
bool CFillPage::ForegroundActive(uint16_t foreSwatch) const {
  HWND swatch = Item(foreSwatch);
  return !swatch || SendMessage(swatch, WM_USER + 0, 0, 0) != 0;
}

void CFillPage::ShowSwatchColor(uint16_t id, const ColorSpec* color) const {
  HWND swatch = Item(id);
  if (!swatch || !color) return;
  SendMessage(swatch, chrome::PSM_SETCOLOR, 0, LPARAM(graphics::ColorToCOLORREF(*color)));
  InvalidateRect(swatch, nullptr, FALSE);
}

// A page can be updated while another one is in front; the test keeps it from overwriting the
// description of the visible page's colour.
void CFillPage::DescribeColor(const ColorSpec* color) const {
  if (m_dialog && IsCurrentPage()) imaging::GetColorDescription(color, m_dialog->Window());
}

int16_t CFillPage::ShowPage(CFillEditor& dialog, bool reload) {
  if (!m_shown) {
    // Stored ahead of everything else because Item and LineMode both go through it.
    m_dialog = &dialog;
    if (CNamedFillList* list = List()) {
      LoadNamedFillList(*list);
      if (HWND control = Item(m_listControl)) {
        SendMessage(control, quilmar::PLM_RESETCONTENT, 0, 0);
        AppendListItems();
        SendMessage(control, quilmar::PLM_REFRESH, 0, 0);
        // The slots do not exist yet, so a notification caused by this selection must not be
        // handled as a user's choice.
        m_selecting = true;
        SendMessage(control, quilmar::PLM_SETCURSEL, 0, 0);
        m_selecting = false;
      }
    }
    m_fillSlot = DefaultFill();
    m_lineSlot = DefaultFill();
    m_matched = -1;
    OnFirstShow();
    // Has to be set before the reload below, since UpdateFromContext returns at once while the
    // page is not shown.
    m_shown = true;
    OnSetUp();
    reload = true;
  }
  if (reload) {
    if (dialog.IsPicker()) {
      const CInteriorFill* result = dialog.ResultFill();
      // The picker's result goes into the fill slot, whatever the mode.
      if (result && result->Kind() == m_kind) UpdateFromContext(*result, false);
    } else {
      // A wide line carries a paint of its own, which is loaded when it is of this page's kind. If
      // neither line nor fill suits the page, the slots keep what they held.
      const graphics::CLineFill* line = graphics::HeldLine(foundation::CurrentLineContext());
      const CInteriorFill* paint = line && line->Kind() == graphics::LINEFILL_WIDE
                                       ? static_cast<const graphics::CWideLineFill*>(line)->Paint()
                                       : nullptr;
      if (paint && paint->Kind() == m_kind) {
        UpdateFromContext(*paint, true);
      } else if (!paint && m_kind == graphics::FILLKIND_SOLID && line &&
                 line->Kind() == graphics::LINEFILL_SOLID && line->GetForeColor()) {
        // A solid line has a colour but no paint, so a temporary solid fill stands in for it; the
        // slot receives a clone, so the local may go out of scope.
        const graphics::CSolidFill solid(*line->GetForeColor());
        UpdateFromContext(solid, true);
      }
      const CInteriorFill* fill = graphics::HeldFill(foundation::CurrentFillContext());
      if (fill && fill->Kind() == m_kind) UpdateFromContext(*fill, false);
    }
  }
  RefreshPage();
  return 1;
}

bool CFillPage::Matches(const CInteriorFill& entry, const CInteriorFill& slot) const {
  return entry.Equals(slot);
}

void CFillPage::TakeListEntry(const CInteriorFill& entry) {
  ReplaceCurrentSlot(CloneFill(&entry));
}

// Keeps the control at either one item per entry or one more, the custom item, whose index equals
// the list's count. With 12 entries and no match, the slot becomes the custom fill at index 12; if
// entry 4 matches later, the thirteenth item is deleted and 4 selected.
void CFillPage::MatchAndSelect() {
  CNamedFillList* list = List();
  HWND control = Item(m_listControl);
  const CInteriorFill* slot = CurrentSlot();
  if (!list || !slot) return;
  int32_t index = -1;
  for (uint16_t i = 0; i < list->Count() && index < 0; ++i) {
    const CInteriorFill* entry = list->Fill(i);
    if (entry && entry->Kind() == slot->Kind() && Matches(*entry, *slot)) index = i;
  }
  const int32_t count = list->Count();
  int32_t items = control ? int32_t(SendMessage(control, quilmar::PLM_GETCOUNT, 0, 0)) : 0;
  if (index < 0) {
    index = count;
    list->SetCustom(*slot);
    // Inserted just when the control has no custom item yet; otherwise the existing one stands for
    // the new custom fill.
    if (control && items == count) SendMessage(control, quilmar::PLM_INSERTITEM, WPARAM(-1), 0);
  } else if (control && items > count) {
    SendMessage(control, quilmar::PLM_DELETEITEM, WPARAM(items - 1), 0);
  }
  m_matched = index;
  if (control && ListSelection() != index) {
    m_selecting = true;
    SendMessage(control, quilmar::PLM_SETCURSEL, WPARAM(index), 0);
    m_selecting = false;
  }
}

void CFillPage::RefreshPage() {
  MatchAndSelect();
  UpdateButtons();
  RedrawListItem();
}

// In the picker this goes to the dialog's Apply and leaves the current contexts alone.
void CFillPage::ApplyPage() {
  if (!m_dialog) return;
  if (m_dialog->IsPicker()) {
    m_dialog->Apply();
    return;
  }
  const CInteriorFill* slot = CurrentSlot();
  if (!slot) return;
  if (!LineMode()) {
    foundation::CStateContext& context = foundation::CurrentFillContext();
    context.SetChangeMode(2);
    // The context is given a clone, so the page can go on replacing its slot without touching the
    // applied fill.
    context.SetObjectClone<CInteriorFill>(slot, m_dialog);
  } else {
    graphics::ApplyFillToLine(slot, foundation::CurrentLineContext());
    (void)foundation::CurrentLineContext().FlushHints(m_dialog);
  }
  // Comes after the context has been changed; 0 reports a line change and 1 a fill change.
  GetAttrDialogUpcalls().applyToSelection(LineMode() ? 0 : 1);
}

// The slot is replaced even when it belongs to the other mode, but the controls are refreshed just
// for the slot they show.
void CFillPage::UpdateFromContext(const CInteriorFill& fill, bool lineContext) {
  if (!m_shown || fill.Kind() != m_kind) return;
  ReplaceSlot(lineContext, CloneFill(&fill));
  if (lineContext == LineMode()) RefreshPage();
}

void CFillPage::SetPaletteColor(const ColorSpec&, uint16_t, uint16_t) {}

ColorSpec CFillPage::GetEditedColor() const {
  return DefaultForeColor();
}

void CFillPage::SetEditedColor(const ColorSpec&) {}

// An index at or past the list's count means the custom fill. An entry of another kind is not
// taken into the slot, though the index is still recorded as matched.
void CFillPage::OnListSelection() {
  CNamedFillList* list = List();
  const int32_t index = ListSelection();
  if (!list || index < 0) return;
  const CInteriorFill* entry = index < list->Count() ? list->Fill(uint16_t(index)) : list->Custom();
  if (entry && CurrentSlot() && entry->Kind() == m_kind) TakeListEntry(*entry);
  m_matched = index;
  UpdateButtons();
  RedrawListItem();
}

// Built-in entries and the custom item are refused: the index must lie above the last built-in one
// and below the list's count.
bool CFillPage::RemoveSelectedEntry() {
  CNamedFillList* list = List();
  const int32_t index = ListSelection();
  if (!list || index <= GetLastBuiltinIndex(*list) || index >= list->Count()) return false;
  if (!RemoveNamedFill(uint16_t(index), *list)) return false;
  if (HWND control = Item(m_listControl)) {
    SendMessage(control, quilmar::PLM_DELETEITEM, WPARAM(index), 0);
    const auto items = int32_t(SendMessage(control, quilmar::PLM_GETCOUNT, 0, 0));
    m_selecting = true;
    // Removing item 7 of 8 leaves 7 items, so 6 is selected. With a custom item behind it, 8
    // remain and index 7 is selected, which is now the custom item.
    SendMessage(control, quilmar::PLM_SETCURSEL, WPARAM(index < items ? index : index - 1), 0);
    m_selecting = false;
  }
  // Called directly because Dispatch ignored any notification while m_selecting was set.
  OnListSelection();
  return true;
}

bool CFillPage::AddListEntry(const CInteriorFill& fill) {
  CNamedFillList* list = List();
  if (!list) return false;
  // Read before the entry is added, so it is the position the new entry will have.
  const uint16_t index = list->Count();
  if (!AddNamedFill(NewNamedFillSymbol(fill), *list)) return false;
  if (HWND control = Item(m_listControl)) {
    // The custom item, when shown, stays last.
    const auto items = int32_t(SendMessage(control, quilmar::PLM_GETCOUNT, 0, 0));
    // With 12 old entries and 13 items, the new item goes in at 12 and pushes the custom one to
    // 13; with 12 items there is no custom one and -1 appends.
    SendMessage(control, quilmar::PLM_INSERTITEM, WPARAM(items > index ? index : -1), 0);
    SendMessage(control, quilmar::PLM_REFRESH, 0, 0);
    SendMessage(control, quilmar::PLM_SETCURSEL, WPARAM(index), 0);
    if (ListSelection() == index) OnListSelection();
    InvalidateRect(control, nullptr, TRUE);
  }
  return true;
}

// Gives 0 for controls other than the page's list, so an overriding page can tell what is left to
// handle. Events during the page's own selection are claimed but not acted on.
int16_t CFillPage::Dispatch(uint16_t id, uint16_t code) {
  if (id != m_listControl || m_listType < 0) return 0;
  if (m_selecting) return 1;
  if (code == PICTLIST_SELECTED) {
    OnListSelection();
  } else if (code == PICTLIST_DOUBLE_CLICK) {
    ApplyPage();
  }
  return 1;
}

int16_t CFillPage::DrawItem(uint16_t id, const DRAWITEMSTRUCT& item) {
  if (id != m_listControl || m_listType < 0) return 0;
  CNamedFillList* list = List();
  const auto index = int32_t(item.itemID);
  const CInteriorFill* fill = nullptr;
  // The selected item shows the slot and not the list entry, since the slot may differ in details
  // that Matches leaves out, such as colours.
  if (item.itemState == ODS_SELECTED) {
    fill = CurrentSlot();
  } else if (index == list->Count()) {
    fill = list->Custom();
  } else if (index >= 0 && index < list->Count()) {
    fill = list->Fill(uint16_t(index));
  }
  DrawFillListItem(item, fill);
  return 1;
}

// --- Solid -------------------------------------------------------------------------------

CSolidPage::CSolidPage() : CFillPage(graphics::FILLKIND_SOLID, FILLPANE_SOLID, -1, 0) {
  m_corners[0] = graphics::MakeRgbColor(0, 0, 0);
  m_corners[1] = graphics::MakeRgbColor(255, 0, 0);
  m_corners[2] = graphics::MakeRgbColor(0, 0, 255);
  m_corners[3] = graphics::MakeRgbColor(255, 0, 255);
  BuildGrid();
}

std::unique_ptr<CInteriorFill> CSolidPage::DefaultFill() const {
  return foundation::TryNew<graphics::CSolidFill>(ColorSpec{});
}

// Blends each channel along the top and bottom edges, then between those two results by row.
// Entries are stored row by row, so row 2, column 3 is entry 23.
void CSolidPage::BuildGrid() {
  std::vector<imaging::PaletteEntry>& entries = m_grid.MutableEntries();
  entries.clear();
  // Half the span is added to round to nearest: from 0 to 255 at step 2 of 9, (510 + 4) / 9 gives
  // 57, where plain division would give 56. Steps 0 and 9 return the end values exactly.
  auto mix = [](uint8_t a, uint8_t b, int t, int span) {
    return uint8_t((a * (span - t) + b * t + span / 2) / span);
  };
  for (int row = 0; row < kBlendRows; ++row) {
    for (int column = 0; column < kBlendColumns; ++column) {
      imaging::PaletteEntry entry;
      entry.color = graphics::MakeRgbColor(0, 0, 0);
      for (int c = 0; c < 3; ++c) {
        const uint8_t top =
            mix(m_corners[0].value[c], m_corners[1].value[c], column, kBlendColumns - 1);
        const uint8_t bottom =
            mix(m_corners[2].value[c], m_corners[3].value[c], column, kBlendColumns - 1);
        entry.color.value[c] = mix(top, bottom, row, kBlendRows - 1);
      }
      entries.push_back(entry);
    }
  }
}

// The grid must be rebuilt before its control is sent the record, or it would be handed the old
// blend. Corners outside 0 to 3 are ignored.
void CSolidPage::SetCorner(int corner, const ColorSpec& color) {
  if (corner < 0 || corner > 3) return;
  m_corners[corner] = color;
  BuildGrid();
  ShowSwatchColor(uint16_t(SOLID_CORNER_FIRST + corner), &m_corners[corner]);
  if (HWND grid = Item(SOLID_BLEND_GRID)) {
    SendMessage(grid, WM_USER + 8, 0, LPARAM(&m_grid));
    InvalidateRect(grid, nullptr, TRUE);
  }
}

void CSolidPage::OnFirstShow() {
  for (int corner = 0; corner < 4; ++corner)
    ShowSwatchColor(uint16_t(SOLID_CORNER_FIRST + corner), &m_corners[corner]);
  if (HWND grid = Item(SOLID_BLEND_GRID)) {
    SendMessage(grid, WM_USER + 5, kBlendRows, 2);
    SendMessage(grid, WM_USER + 4, kBlendColumns, 2);
    SendMessage(grid, WM_USER + 8, 0, LPARAM(&m_grid));
  }
}

// Replaces the base refresh entirely, as this page has no list to match. Both swatches get their
// colour, including the hidden one.
void CSolidPage::RefreshPage() {
  const bool line = LineMode();
  if (HWND fill = Item(SOLID_FILL_SWATCH)) ShowWindow(fill, line ? SW_HIDE : SW_SHOW);
  if (HWND stroke = Item(SOLID_LINE_SWATCH)) ShowWindow(stroke, line ? SW_SHOW : SW_HIDE);
  ShowSwatchColor(SOLID_FILL_SWATCH, m_fillSlot ? m_fillSlot->GetForeColor() : nullptr);
  ShowSwatchColor(SOLID_LINE_SWATCH, m_lineSlot ? m_lineSlot->GetForeColor() : nullptr);
  const CInteriorFill* slot = CurrentSlot();
  DescribeColor(slot ? slot->GetForeColor() : nullptr);
}

// Builds a new solid fill from the colour, so nothing else of the previous fill is carried over.
void CSolidPage::SetSlotColor(bool lineFill, const ColorSpec& color) {
  ReplaceSlot(lineFill, foundation::TryNew<graphics::CSolidFill>(color));
  ShowSwatchColor(lineFill ? SOLID_LINE_SWATCH : SOLID_FILL_SWATCH, &color);
}

// Updates the swatch of the slot concerned in either mode, while the description follows the
// current mode's slot.
void CSolidPage::UpdateFromContext(const CInteriorFill& fill, bool lineContext) {
  if (!m_shown || fill.Kind() != graphics::FILLKIND_SOLID) return;
  ReplaceSlot(lineContext, CloneFill(&fill));
  const CInteriorFill* slot = Slot(lineContext);
  ShowSwatchColor(lineContext ? SOLID_LINE_SWATCH : SOLID_FILL_SWATCH,
                  slot ? slot->GetForeColor() : nullptr);
  if (lineContext == LineMode()) DescribeColor(slot ? slot->GetForeColor() : nullptr);
}

// In Fill mode, bit 0 of the flags sends the colour to the line slot; in Line Fill mode the line
// slot is used whatever the flags.
void CSolidPage::SetPaletteColor(const ColorSpec& color, uint16_t flags, uint16_t) {
  if (!m_shown) return;
  SetSlotColor(LineMode() || (flags & 1) != 0, color);
  DescribeColor(&color);
}

ColorSpec CSolidPage::GetEditedColor() const {
  const CInteriorFill* slot = m_shown ? CurrentSlot() : nullptr;
  return slot && slot->GetForeColor() ? *slot->GetForeColor() : DefaultForeColor();
}

void CSolidPage::SetEditedColor(const ColorSpec& color) {
  if (!m_shown) return;
  SetSlotColor(LineMode(), color);
  RefreshPage();
}

// Identifiers 256 to 259 map to corners 0 to 3, so 258 sets corner 2, the bottom left. Other
// identifiers below or above the grid's give 0.
int16_t CSolidPage::Dispatch(uint16_t id, uint16_t code) {
  if (id >= SOLID_CORNER_FIRST && id < SOLID_BLEND_GRID) {
    // A corner swatch pressed takes the colour the page edits; the grid blends anew.
    if (code == 0 && m_shown) SetCorner(id - SOLID_CORNER_FIRST, GetEditedColor());
    return 1;
  }
  if (id != SOLID_BLEND_GRID) return 0;
  HWND grid = Item(SOLID_BLEND_GRID);
  if (!grid) return 1;
  if (code == 2) {
    // Read as signed so that a selection of -1 is recognised and rejected below instead of
    // becoming entry 65535.
    const auto index = int16_t(LOWORD(SendMessage(grid, WM_USER + 0, 0, 0)));
    const auto* shown =
        reinterpret_cast<const imaging::PaletteRecord*>(SendMessage(grid, WM_USER + 1, 0, 0));
    const imaging::PaletteEntry* entry =
        shown && index >= 0 ? shown->Entry(uint32_t(index)) : nullptr;
    if (entry) SetPaletteColor(entry->color, 0, code);
  } else if (code == 1) {
    ApplyPage();
  }
  return 1;
}

}  // namespace attrdialogs
