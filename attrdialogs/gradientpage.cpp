/*
 * Runs the gradient page of the fill dialog, where the chosen list entry gives the shape of the
 * gradient and the marker strip and palette give its colours. All edits land in the GradientSpec
 * of the current slot, and a colour is addressed by the position of the selected marker.
 * RefreshPage carries the slot into the controls and OnTabsChanged carries marker changes back;
 * m_refreshing keeps the first from setting off the second. Edit and Remove change the named list
 * itself and then end in OnListSelection.
 */
#include <algorithm>
#include <vector>

#include "attrdialogs/filldialog.h"
#include "attrdialogs/fillpages.h"
#include "attrdialogs/upcalls.h"
#include "chrome/palettecontrol.h"
#include "dialoglib/pictlist.h"
#include "dialoglib/tablist.h"
#include "document/presetfills.h"

namespace attrdialogs {

namespace {

using graphics::CGradientFill;
using graphics::CInteriorFill;
using graphics::ColorSpec;
using graphics::GradientSpec;
using graphics::GradientStop;

// A result that is not null also proves the fill's kind, which the callers rely on for their own
// static casts.
const GradientSpec* SpecOf(const CInteriorFill* fill) {
  return fill && fill->Kind() == graphics::FILLKIND_GRADIENT
             ? &static_cast<const CGradientFill*>(fill)->Spec()
             : nullptr;
}

// Makes a copy of its own, so callers can change the stops while the spec still holds its array. A
// count without an array gives no stops.
std::vector<GradientStop> StopsOf(const GradientSpec& spec) {
  std::vector<GradientStop> stops;
  for (uint8_t i = 0; i < spec.stopCount && spec.stops; ++i) stops.push_back(spec.stops[i]);
  return stops;
}

void PutStops(GradientSpec& spec, const std::vector<GradientStop>& stops) {
  // The count is passed in one byte: without the limit, 256 stops would be passed as 0.
  const size_t count = std::min<size_t>(stops.size(), 255);
  (void)graphics::SetGradientStops(spec, stops.data(), uint8_t(count));
}

}  // namespace

CGradientPage::CGradientPage()
    : CFillPage(graphics::FILLKIND_GRADIENT, FILLPANE_GRADIENT, NAMEDLIST_GRADIENTS,
                GRADIENT_LIST) {}

// Takes preset 0, or a plain gradient when that is missing or of another kind. Either way the
// start gets the default back colour and the end the default fore colour. Null when neither could
// be made.
std::unique_ptr<CInteriorFill> CGradientPage::DefaultFill() const {
  std::unique_ptr<CInteriorFill> fill = document::NewPresetFill(0, document::PRESETFAMILY_GRADIENT);
  if (!fill || fill->Kind() != graphics::FILLKIND_GRADIENT) {
    GradientSpec spec;
    spec.angle = 900;
    fill = foundation::TryNew<CGradientFill>(spec);
  }
  if (fill) {
    GradientSpec& spec = static_cast<CGradientFill&>(*fill).EditSpec();
    spec.start = DefaultBackColor();
    spec.end = DefaultForeColor();
  }
  return fill;
}

GradientSpec* CGradientPage::EditSpec() {
  CInteriorFill* slot = MutableCurrentSlot();
  return slot && slot->Kind() == graphics::FILLKIND_GRADIENT
             ? &static_cast<CGradientFill*>(slot)->EditSpec()
             : nullptr;
}

const GradientSpec* CGradientPage::CurrentSpec() const {
  return SpecOf(CurrentSlot());
}

// Compares the shape only, with the fields that count for the kind: two fills of kind 1 with equal
// centres match even if their angles differ, and kind 0 leaves out centreX. Colours and stops are
// not compared, because TakeListEntry keeps the slot's own, and a recoloured slot must still find
// its entry.
bool CGradientPage::Matches(const CInteriorFill& entry, const CInteriorFill& slot) const {
  const GradientSpec* a = SpecOf(&entry);
  const GradientSpec* b = SpecOf(&slot);
  if (!a || !b || a->kind != b->kind) return false;
  switch (a->kind) {
    case 0:
      return a->centreY == b->centreY && a->angle == b->angle;
    case 1:
      return a->centreX == b->centreX && a->centreY == b->centreY;
    default:
      return a->centreX == b->centreX && a->centreY == b->centreY && a->angle == b->angle;
  }
}

void CGradientPage::TakeListEntry(const CInteriorFill& entry) {
  const GradientSpec* own = CurrentSpec();
  if (!own || !SpecOf(&entry)) return;
  // Copied out before ReplaceCurrentSlot, since own points into the fill that is being replaced.
  const ColorSpec start = own->start;
  const ColorSpec end = own->end;
  const std::vector<GradientStop> stops = StopsOf(*own);
  std::unique_ptr<CInteriorFill> taken = CloneFill(&entry);
  if (!taken) return;
  GradientSpec& spec = static_cast<CGradientFill&>(*taken).EditSpec();
  spec.start = start;
  spec.end = end;
  PutStops(spec, stops);
  ReplaceCurrentSlot(std::move(taken));
  InvalidatePreview();
}

void CGradientPage::UpdateButtons() {
  CNamedFillList* list = List();
  const int32_t index = ListSelection();
  // Built-in entries cannot be removed, and an index equal to the count is the custom entry. With
  // the last built-in at 9 and 12 entries, only 10 and 11 enable the button.
  EnableWindow(Item(GRADIENT_REMOVE),
               list && index > GetLastBuiltinIndex(*list) && index < list->Count());
}

void CGradientPage::InvalidatePreview() const {
  if (HWND preview = Item(GRADIENT_PREVIEW)) InvalidateRect(preview, nullptr, FALSE);
}

void CGradientPage::RefreshPage() {
  HWND tabs = Item(GRADIENT_TABS);
  // Set while the markers are rebuilt: Dispatch then drops the strip's notifications, which would
  // otherwise write the half-filled strip back into the slot.
  m_refreshing = true;
  if (tabs) SendMessage(tabs, quilmar::TLM_DELETEALL, 0, 0);
  MatchAndSelect();
  const GradientSpec* spec = CurrentSpec();
  if (spec && tabs)
    for (uint8_t i = 0; i < spec->stopCount && spec->stops; ++i)
      SendMessage(tabs, quilmar::TLM_ADDMARKER, WPARAM(spec->stops[i].position), 0);
  DescribeColor(spec ? &spec->start : nullptr);
  // Selects position 0, the start, in line with the start colour just described.
  if (tabs) SendMessage(tabs, quilmar::TLM_SETSEL, 0, 0);
  m_refreshing = false;
  UpdateButtons();
  RedrawListItem();
  InvalidatePreview();
}

int32_t CGradientPage::SelectedTab() const {
  HWND tabs = Item(GRADIENT_TABS);
  return tabs ? int16_t(SendMessage(tabs, quilmar::TLM_GETSEL, 0, 0)) : 0;
}

// Position 0 or less is the start and 100 or more the end; between them a stop must match exactly.
// With stops at 30 and 70, 70 gives the second stop's colour and 50 gives null. If two stops share
// a position, the first is taken.
ColorSpec* CGradientPage::ColorAt(GradientSpec& spec, int32_t position) {
  if (position <= 0) return &spec.start;
  if (position >= 100) return &spec.end;
  for (uint8_t i = 0; i < spec.stopCount && spec.stops; ++i)
    if (spec.stops[i].position == position) return &spec.stops[i].color;
  return nullptr;
}

ColorSpec CGradientPage::GetEditedColor() const {
  if (!m_shown) return DefaultForeColor();
  // EditSpec and ColorAt serve the editing methods and are not const; the colour is only read
  // here.
  auto* self = const_cast<CGradientPage*>(this);
  GradientSpec* spec = self->EditSpec();
  const ColorSpec* color = spec ? self->ColorAt(*spec, SelectedTab()) : nullptr;
  return color ? *color : DefaultForeColor();
}

void CGradientPage::SetEditedColor(const ColorSpec& color) {
  if (!m_shown) return;
  GradientSpec* spec = EditSpec();
  if (ColorSpec* target = spec ? ColorAt(*spec, SelectedTab()) : nullptr) *target = color;
  InvalidatePreview();
  RedrawListItem();
  DescribeColor(&color);
}

void CGradientPage::SetPaletteColor(const ColorSpec& color, uint16_t flags, uint16_t notification) {
  if (!m_shown) return;
  GradientSpec* spec = EditSpec();
  if (!spec) return;
  int32_t position = SelectedTab();
  // The other colour: the end, or the start while the end is selected.
  if (flags & 1) position = position >= 100 ? 0 : 100;
  if (ColorSpec* target = ColorAt(*spec, position)) *target = color;
  // Other notifications still store the colour and describe it, but leave the preview and list
  // item unpainted.
  if (notification == 5) {
    InvalidatePreview();
    RedrawListItem();
  }
  DescribeColor(&color);
}

// Changes a copy of the stops according to the marker event and puts the whole set back. A code
// that is not handled leaves the stops as they were but still refreshes the display.
void CGradientPage::OnTabsChanged(uint16_t code) {
  HWND tabs = Item(GRADIENT_TABS);
  GradientSpec* spec = EditSpec();
  if (!tabs || !spec) return;
  std::vector<GradientStop> stops = StopsOf(*spec);
  switch (code) {
    case quilmar::TLN_ADDED: {
      const auto position = uint16_t(int16_t(SendMessage(tabs, quilmar::TLM_GETLASTMOVED, 0, 0)));
      GradientStop stop;
      stop.color = DefaultForeColor();
      // The colour selected in the dialog's palette, else the default foreground.
      if (HWND palette = Item(FILLDLG_PALETTE)) {
        const auto index = int16_t(LOWORD(SendMessage(palette, chrome::PALM_GETCURRENT, 0, 0)));
        const imaging::PaletteRecord* shown = m_dialog->CurrentPalette();
        if (const imaging::PaletteEntry* entry =
                shown && index >= 0 ? shown->Entry(uint32_t(index)) : nullptr)
          stop.color = entry->color;
      }
      stop.position = position;
      // At 255 stops the new one is dropped, the most that the one-byte count can hold.
      if (stops.size() < 255) stops.push_back(stop);
      break;
    }
    case quilmar::TLN_REMOVED: {
      const auto position = int16_t(SendMessage(tabs, quilmar::TLM_GETLASTSEL, 0, 0));
      auto it = std::find_if(stops.begin(), stops.end(),
                             [position](const GradientStop& s) { return s.position == position; });
      if (it != stops.end()) stops.erase(it);
      break;
    }
    case quilmar::TLN_MOVED: {
      const auto last = uint32_t(SendMessage(tabs, quilmar::TLM_GETLAST, 0, 0));
      const auto moved = int16_t(LOWORD(last));
      // The low word is the new position and the high word the old one: 50 low and 30 high moves
      // the stop at 30 to 50. The loop ends at the first match, so another stop at 30 stays.
      const auto from = int16_t(HIWORD(last));
      for (GradientStop& s : stops)
        if (s.position == from) {
          s.position = uint16_t(moved);
          break;
        }
      break;
    }
    default:
      break;
  }
  PutStops(*spec, stops);
  GradientSpec& fresh = *EditSpec();
  const ColorSpec* shown = ColorAt(fresh, SelectedTab());
  DescribeColor(shown ? shown : nullptr);
  InvalidatePreview();
  RedrawListItem();
}

// Opens the gradient editor on the selected entry, after turning a selected custom gradient into a
// named one, and then brings the list control up to date.
void CGradientPage::Edit() {
  CNamedFillList* list = List();
  if (!list) return;
  int32_t index = ListSelection();
  if (index == list->Count() && list->Custom()) {
    // The custom gradient becomes a named one first: the default foreground start, no stops.
    std::unique_ptr<CInteriorFill> named = CloneFill(list->Custom());
    if (named && named->Kind() == graphics::FILLKIND_GRADIENT) {
      GradientSpec& spec = static_cast<CGradientFill&>(*named).EditSpec();
      spec.start = DefaultForeColor();
      PutStops(spec, {});
      if (AddNamedFill(NewNamedFillSymbol(*named), *list))
        EnableWindow(Item(GRADIENT_REMOVE), TRUE);
    }
  }
  // The editor counts entries from 1, and 0 means none. With 12 entries the custom one has index
  // 12; once it has been added as a named fill the count is 13 and the entry is 13. Had the adding
  // failed, it would be 0.
  const uint16_t entry = index >= 0 && index < list->Count() ? uint16_t(index + 1) : 0;
  const uint16_t before = list->Count();
  HWND window = m_dialog->Window();
  // The dialog takes no input while the editor runs; it must be enabled again on return.
  EnableWindow(window, FALSE);
  int16_t added = 0;
  GetAttrDialogUpcalls().runGradientEdit(entry, added, window);
  EnableWindow(window, TRUE);
  HWND control = Item(GRADIENT_LIST);
  if (added || list->Count() != before) {
    AppendListItems();
    if (control) {
      SendMessage(control, quilmar::PLM_REFRESH, 0, 0);
      m_selecting = true;
      SendMessage(control, quilmar::PLM_SETCURSEL, WPARAM(list->Count() - 1), 0);
      m_selecting = false;
    }
  }
  OnListSelection();
}

void CGradientPage::Remove() {
  CNamedFillList* list = List();
  const int32_t index = ListSelection();
  if (!list || index <= GetLastBuiltinIndex(*list) || index >= list->Count()) return;
  if (!RemoveNamedFill(uint16_t(index), *list)) return;
  // The selection moves to the entry before, so the item being deleted is no longer the selected
  // one.
  if (HWND control = Item(GRADIENT_LIST)) {
    m_selecting = true;
    SendMessage(control, quilmar::PLM_SETCURSEL, WPARAM(index - 1), 0);
    m_selecting = false;
    SendMessage(control, quilmar::PLM_DELETEITEM, WPARAM(index), 0);
  }
  OnListSelection();
}

// Marker events during a refresh are answered as handled but not acted on. The two buttons react
// to code 0 only; other ids go to the base page.
int16_t CGradientPage::Dispatch(uint16_t id, uint16_t code) {
  switch (id) {
    case GRADIENT_TABS:
      if (!m_refreshing) OnTabsChanged(code);
      return 1;
    case GRADIENT_EDIT:
      if (code == 0) Edit();
      return 1;
    case GRADIENT_REMOVE:
      if (code == 0) Remove();
      return 1;
    default:
      return CFillPage::Dispatch(id, code);
  }
}

int16_t CGradientPage::DrawItem(uint16_t id, const DRAWITEMSTRUCT& item) {
  if (id == GRADIENT_PREVIEW) {
    DRAWITEMSTRUCT preview = item;
    // Works on a copy, as the drawing helper is given its own control id in place of the dialog's.
    preview.CtlID = chrome::kGradientPreviewId;
    if (const CInteriorFill* slot = CurrentSlot()) chrome::DrawGradientPreview(preview, *slot);
    return 1;
  }
  return CFillPage::DrawItem(id, item);
}

}  // namespace attrdialogs
