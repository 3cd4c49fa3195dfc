/*
 * Puts three fill kinds, hatch, image and symbol, on dialog pages that share a foreground and a
 * background swatch. Dispatch carries a control's change into the current slot, and RefreshPage
 * goes the other way, from the slot to the controls. Picking a list entry ends in TakeListEntry,
 * which copies the entry, carries over the slot's own settings such as its colours, and replaces
 * the slot with the copy. Matches ignores those same colours, so a recoloured fill is still
 * recognised as its list entry. Image fills keep their colours in the bitmap's colour table, so
 * that page has its own ways to read and write them.
 */
#include <algorithm>

#include "attrdialogs/editsymbolfill.h"
#include "attrdialogs/filldialog.h"
#include "attrdialogs/fillpages.h"
#include "attrdialogs/imagepaste.h"
#include "attrdialogs/upcalls.h"
#include "chrome/palswatch.h"
#include "dialoglib/pictlist.h"
#include "document/metafilesymbol.h"
#include "document/presetfills.h"
#include "document/symbolfill.h"
#include "imaging/dibimage.h"
#include "imaging/patternfill.h"
#include "ole/clipboard.h"
#include "ole/paste.h"
#include "ole/renderers.h"
#include "ole/replace.h"

namespace attrdialogs {

namespace {

using graphics::CImageFill;
using graphics::CInteriorFill;
using graphics::ColorSpec;
using graphics::CPatternFill;

// The colour table of a one-bit DIB image behind an image fill; null for any other image.
imaging::DibImage* OneBitDib(const graphics::ImageRef& ref) {
  // The cast gives null for an empty reference as well as for another image class. The size test
  // lets callers index entries 0 and 1 without checking, and the result stays valid only as long
  // as the image behind the reference does.
  auto* dib = dynamic_cast<imaging::DibImage*>(ref.image.get());
  return dib && graphics::GetImageBitCount(ref) == 1 && dib->colors.size() >= 2 ? dib : nullptr;
}

// Looser than OneBitDib, as neither the image class nor the table size is tested. A one-bit image
// can therefore pass here while SetImageColor still refuses it. The kind is tested before the
// cast, and null gives false.
bool IsOneBit(const CInteriorFill* fill) {
  return fill && fill->Kind() == graphics::FILLKIND_IMAGE &&
         graphics::GetImageBitCount(static_cast<const CImageFill*>(fill)->Image()) == 1;
}

// The two colours of an image fill (the defaults for images without a colour table).
ColorSpec ImageColor(const CImageFill& fill, bool foreground) {
  // Entry 0 of the table is the foreground and entry 1 the background; SetImageColor writes by the
  // same rule.
  if (const imaging::DibImage* dib = OneBitDib(fill.Image()))
    return dib->colors[foreground ? 0 : 1];
  return foreground ? DefaultForeColor() : DefaultBackColor();
}

// Gives a one-bit image fill a colour; false for a fill whose image takes none.
bool SetImageColor(CImageFill& fill, bool foreground, const ColorSpec& color) {
  // The colour goes into the table through a local reference, which is then handed back to the
  // fill with TakeImage. A refused fill returns earlier and is never given an image.
  graphics::ImageRef image = fill.Image();
  imaging::DibImage* dib = OneBitDib(image);
  if (!dib) return false;
  dib->colors[foreground ? 0 : 1] = color;
  fill.TakeImage(std::move(image));
  return true;
}

}  // namespace

// --- Two colours ------------------------------------------------------------------------

CTwoColorPage::CTwoColorPage(uint16_t kind, uint16_t pane, int16_t listType, uint16_t listControl,
                             uint16_t foreSwatch, uint16_t backSwatch)
    : CFillPage(kind, pane, listType, listControl),
      m_foreSwatch(foreSwatch),
      m_backSwatch(backSwatch) {}

// Starts with the foreground swatch switched on and the background off, so the first colour picked
// has a definite target. A page without one of the swatches skips it.
void CTwoColorPage::OnFirstShow() {
  if (HWND fore = Item(m_foreSwatch)) SendMessage(fore, WM_USER + 1, 1, 0);
  if (HWND back = Item(m_backSwatch)) SendMessage(back, WM_USER + 1, 0, 0);
}

// False means no slot or a fill that refused the colour. CImagePage replaces this, and the two
// palette entry points below reach its version through this call.
bool CTwoColorPage::SetSlotColor(bool foreground, const ColorSpec& color) {
  CInteriorFill* slot = MutableCurrentSlot();
  if (!slot) return false;
  return (foreground ? slot->SetForeColor(color) : slot->SetBackColor(color)) != 0;
}

// Both swatches are filled, but the description follows only the active one.
void CTwoColorPage::ShowSlotColors() const {
  const CInteriorFill* slot = CurrentSlot();
  if (!slot) return;
  ShowSwatchColor(m_foreSwatch, slot->GetForeColor());
  ShowSwatchColor(m_backSwatch, slot->GetBackColor());
  const bool fore = ForegroundActive(m_foreSwatch);
  DescribeColor(fore ? slot->GetForeColor() : slot->GetBackColor());
}

// Bit 0 of the flags swaps the target: with the foreground active, flags 1 colours the background
// and flags 0 the foreground. The swatch shows the new colour even when the fill refuses it, while
// the list item is redrawn only for notification 5 and an accepted colour.
void CTwoColorPage::SetPaletteColor(const ColorSpec& color, uint16_t flags, uint16_t notification) {
  if (!m_shown) return;
  bool fore = ForegroundActive(m_foreSwatch);
  if (flags & 1) fore = !fore;
  const bool taken = SetSlotColor(fore, color);
  ShowSwatchColor(fore ? m_foreSwatch : m_backSwatch, &color);
  if (notification == 5 && taken) RedrawListItem();
  DescribeColor(&color);
}

// The default foreground stands in for a page not shown, a missing slot and a fill that reports no
// colour, even while the background swatch is active.
ColorSpec CTwoColorPage::GetEditedColor() const {
  const CInteriorFill* slot = m_shown ? CurrentSlot() : nullptr;
  if (!slot) return DefaultForeColor();
  const ColorSpec* color =
      ForegroundActive(m_foreSwatch) ? slot->GetForeColor() : slot->GetBackColor();
  return color ? *color : DefaultForeColor();
}

// The result of SetSlotColor is not needed: RefreshPage reads the slot again, so a refused colour
// does not stay on the swatch as it does in SetPaletteColor.
void CTwoColorPage::SetEditedColor(const ColorSpec& color) {
  if (!m_shown) return;
  SetSlotColor(ForegroundActive(m_foreSwatch), color);
  RefreshPage();
}

// A notification from either swatch only updates the description, whatever its code, and counts as
// handled even without a slot. Other ids go on to CFillPage.
int16_t CTwoColorPage::Dispatch(uint16_t id, uint16_t code) {
  if (id == m_foreSwatch || id == m_backSwatch) {
    const CInteriorFill* slot = CurrentSlot();
    if (slot) DescribeColor(id == m_foreSwatch ? slot->GetForeColor() : slot->GetBackColor());
    (void)code;
    return 1;
  }
  return CFillPage::Dispatch(id, code);
}

// --- Hatch ------------------------------------------------------------------------------

CHatchPage::CHatchPage()
    : CTwoColorPage(graphics::FILLKIND_PATTERN, FILLPANE_HATCH, NAMEDLIST_HATCHES, HATCH_LIST,
                    HATCH_FORE, HATCH_BACK) {}

// Falls back to a bare fill when preset 0 is not to be had, and gives either one the default
// colours. The result can still be null, so callers must allow for it.
std::unique_ptr<CInteriorFill> CHatchPage::DefaultFill() const {
  std::unique_ptr<CPatternFill> fill = graphics::NewPatternFill(0);
  if (!fill) fill = foundation::TryNew<CPatternFill>();
  if (fill) {
    fill->SetForeColor(DefaultForeColor());
    fill->SetBackColor(DefaultBackColor());
  }
  return fill;
}

// The probe is the entry dressed in the slot's scales and colours, so these can't cause a
// mismatch. An entry with width scale 100 still matches a slot made from it and set to 150 and
// red. Both fills must be pattern fills with both colours present, as the casts and dereferences
// are unchecked.
bool CHatchPage::Matches(const CInteriorFill& entry, const CInteriorFill& slot) const {
  const auto& own = static_cast<const CPatternFill&>(slot);
  CPatternFill probe(static_cast<const CPatternFill&>(entry));
  probe.SetWidthScale(own.WidthScale());
  probe.SetSpacingScale(own.SpacingScale());
  probe.SetForeColor(*own.GetForeColor());
  probe.SetBackColor(*own.GetBackColor());
  return probe.Equals(own);
}

// Only the pattern itself comes from the entry. Everything wanted from the old slot has to be read
// before ReplaceCurrentSlot, since own points at the fill being replaced.
void CHatchPage::TakeListEntry(const CInteriorFill& entry) {
  const auto* own = static_cast<const CPatternFill*>(CurrentSlot());
  if (!own) return;
  auto taken = std::make_unique<CPatternFill>(static_cast<const CPatternFill&>(entry));
  taken->SetForeColor(*own->GetForeColor());
  taken->SetBackColor(*own->GetBackColor());
  // Takes the opaque bit from the slot and all other bits from the entry: an opaque slot stays
  // opaque when a transparent entry is picked, and the reverse.
  taken->SetFlags(uint16_t((taken->Flags() & ~graphics::PATTERNFLAG_OPAQUE) |
                           (own->Flags() & graphics::PATTERNFLAG_OPAQUE)));
  taken->SetWidthScale(own->WidthScale());
  taken->SetSpacingScale(own->SpacingScale());
  ReplaceCurrentSlot(std::move(taken));
  EnableSpinners();
}

// Weight and spacing can be edited only for the line family of hatches. Without a slot the
// controls are disabled too.
void CHatchPage::EnableSpinners() const {
  const auto* slot = static_cast<const CPatternFill*>(CurrentSlot());
  const bool lines = slot && slot->GetDeviceHatch() == graphics::kHatchLineFamily;
  for (uint16_t id :
       {uint16_t(HATCH_WEIGHT), uint16_t(HATCH_SPACING), uint16_t(1120), uint16_t(1121)})
    EnableWindow(Item(id), lines);
}

void CHatchPage::RefreshPage() {
  MatchAndSelect();
  ShowSlotColors();
  if (const auto* slot = static_cast<const CPatternFill*>(CurrentSlot())) {
    // The box says transparent while the flag says opaque, hence the reversed value. Dispatch
    // reverses it again when reading the box.
    SendMessage(Item(HATCH_TRANSPARENT), WM_USER + 1,
                (slot->Flags() & graphics::PATTERNFLAG_OPAQUE) ? 0 : 1, 0);
    SendMessage(Item(HATCH_WEIGHT), WM_USER + 710, slot->WidthScale(), 0);
    SendMessage(Item(HATCH_SPACING), WM_USER + 710, slot->SpacingScale(), 0);
  }
  EnableSpinners();
  RedrawListItem();
}

int16_t CHatchPage::Dispatch(uint16_t id, uint16_t code) {
  // May be null, so each case that uses the slot tests it first.
  auto* slot = static_cast<CPatternFill*>(MutableCurrentSlot());
  switch (id) {
    case HATCH_WEIGHT:
    case HATCH_SPACING: {
      if (!slot || code != SPINNER_CHANGED) return 1;
      // The reply is cut to a signed 16-bit number before the lower limit applies: 250 stays 250,
      // while 0 and 0xFFFF (read as -1) both become 1. Without the signed step, 0xFFFF would be
      // stored as 65535.
      const auto value =
          uint16_t(std::max<int32_t>(1, int16_t(SendMessage(Item(id), WM_USER + 709, 0, 0))));
      if (id == HATCH_WEIGHT) {
        slot->SetWidthScale(value);
      } else {
        slot->SetSpacingScale(value);
      }
      RedrawListItem();
      return 1;
    }
    case HATCH_TRANSPARENT: {
      if (!slot || code != 0) return 1;
      const bool transparent = SendMessage(Item(id), WM_USER + 0, 0, 0) != 0;
      slot->SetFlags(uint16_t(transparent ? slot->Flags() & ~graphics::PATTERNFLAG_OPAQUE
                                          : slot->Flags() | graphics::PATTERNFLAG_OPAQUE));
      RedrawListItem();
      return 1;
    }
    default:
      return CTwoColorPage::Dispatch(id, code);
  }
}

// --- Image ------------------------------------------------------------------------------

CImagePage::CImagePage()
    : CTwoColorPage(graphics::FILLKIND_IMAGE, FILLPANE_IMAGE, NAMEDLIST_IMAGES, IMAGE_LIST,
                    IMAGE_FORE, IMAGE_BACK) {}

// Unlike the hatch default, this sets no colours, so a preset keeps those in its own image.
std::unique_ptr<CInteriorFill> CImagePage::DefaultFill() const {
  std::unique_ptr<CImageFill> fill = imaging::NewPatternFillByIndex(0);
  if (!fill) fill = foundation::TryNew<CImageFill>(true, uint16_t(100), true);
  return fill;
}

// Writes to the image's colour table; an image without two table colours gives false and the slot
// keeps its picture.
bool CImagePage::SetSlotColor(bool foreground, const ColorSpec& color) {
  auto* slot = static_cast<CImageFill*>(MutableCurrentSlot());
  return slot && SetImageColor(*slot, foreground, color);
}

// The scale is always ignored, the colours only when both images are one-bit. A black and white
// entry thus matches a red and yellow slot with the same bits, whereas for deeper images the
// picture's own colours still count.
bool CImagePage::Matches(const CInteriorFill& entry, const CInteriorFill& slot) const {
  const auto& own = static_cast<const CImageFill&>(slot);
  CImageFill probe(static_cast<const CImageFill&>(entry));
  probe.SetScale(own.Scale());
  if (IsOneBit(&probe) && IsOneBit(&own)) {
    SetImageColor(probe, true, ImageColor(own, true));
    SetImageColor(probe, false, ImageColor(own, false));
  }
  return probe.Equals(own);
}

// The entry's picture replaces the slot's, but the scale stays. As on the hatch page, own must not
// be used once the slot is replaced.
void CImagePage::TakeListEntry(const CInteriorFill& entry) {
  const auto* own = static_cast<const CImageFill*>(CurrentSlot());
  if (!own) return;
  auto taken = std::make_unique<CImageFill>(static_cast<const CImageFill&>(entry));
  taken->SetScale(own->Scale());
  if (IsOneBit(taken.get())) {
    // One-bit images keep the slot's colours, or take those the swatches show.
    ColorSpec fore = ImageColor(*own, true);
    // If the slot's image is not one-bit, both values are the defaults at this point, so a missing
    // swatch control still leaves a usable colour.
    ColorSpec back = ImageColor(*own, false);
    if (!IsOneBit(own)) {
      if (HWND swatch = Item(IMAGE_FORE))
        graphics::SetColorFromCOLORREF(COLORREF(SendMessage(swatch, chrome::PSM_GETCOLOR, 0, 0)),
                                       fore);
      if (HWND swatch = Item(IMAGE_BACK))
        graphics::SetColorFromCOLORREF(COLORREF(SendMessage(swatch, chrome::PSM_GETCOLOR, 0, 0)),
                                       back);
    }
    SetImageColor(*taken, true, fore);
    SetImageColor(*taken, false, back);
  }
  ReplaceCurrentSlot(std::move(taken));
  ShowImageControls();
}

// Swatches mean something only for one-bit images and are hidden for others and for an empty slot.
// Device patterns can't be scaled, so their spinner is disabled.
void CImagePage::ShowImageControls() const {
  const auto* slot = static_cast<const CImageFill*>(CurrentSlot());
  const bool oneBit = IsOneBit(slot);
  for (uint16_t id : {uint16_t(IMAGE_FORE), uint16_t(IMAGE_BACK)})
    if (HWND swatch = Item(id)) ShowWindow(swatch, oneBit ? SW_SHOW : SW_HIDE);
  EnableWindow(Item(IMAGE_SCALE), slot && !(slot->Flags() & graphics::IMAGEFLAG_DEVICE_PATTERN));
}

// Only entries past the built-in ones can be removed. With the last built-in at 5 and a count of
// 8, that is 6 and 7; index 8 is the custom item, which is not in the list proper.
void CImagePage::UpdateButtons() {
  CNamedFillList* list = List();
  const int32_t index = ListSelection();
  EnableWindow(Item(IMAGE_REMOVE),
               list && index >= 0 && index > GetLastBuiltinIndex(*list) && index < list->Count());
}

// Asks for a single format, and enables the button only if exactly that one is reported. A missing
// clipboard disables it.
void UpdateImageFillPasteButton(const CImagePage& page) {
  if (!page.IsShown()) return;
  const HWND paste = page.Item(IMAGE_PASTE);
  if (!paste) return;
  UINT format = CF_DIB;
  ole::CClipboard* clipboard = ole::GetClipboard();
  UINT found = 0;
  const bool dib = clipboard && clipboard->GetPriorityFormat(&format, 1, found) && found == CF_DIB;
  EnableWindow(paste, dib ? TRUE : FALSE);
}

void CImagePage::OnSetUp() {
  UpdateImageFillPasteButton(*this);
}

// The colours are read with ImageColor instead of ShowSlotColors because they live in the image.
// For an image without a colour table they are defaults, put on swatches that ShowImageControls
// then hides if the image is not one-bit.
void CImagePage::RefreshPage() {
  MatchAndSelect();
  if (const auto* slot = static_cast<const CImageFill*>(CurrentSlot())) {
    SendMessage(Item(IMAGE_SCALE), WM_USER + 710, slot->Scale(), 0);
    const ColorSpec fore = ImageColor(*slot, true);
    const ColorSpec back = ImageColor(*slot, false);
    ShowSwatchColor(IMAGE_FORE, &fore);
    ShowSwatchColor(IMAGE_BACK, &back);
    DescribeColor(ForegroundActive(IMAGE_FORE) ? &fore : &back);
  }
  ShowImageControls();
  RedrawListItem();
  UpdateButtons();
}

void CImagePage::Remove() {
  if (RemoveSelectedEntry()) UpdateButtons();
}

// Returns 1 only when a new entry was added. A missing clipboard or list, no DIB data or a bitmap
// that can't be converted gives 0 before the list is touched.
int16_t CImagePage::Paste() {
  ole::CClipboard* clipboard = ole::GetClipboard();
  CNamedFillList* list = List();
  HANDLE data = 0;
  if (!clipboard || !list || !clipboard->GetData(CF_DIB, data) || !data) return 0;
  const auto* bytes = static_cast<const uint8_t*>(GlobalLock(HGLOBAL(data)));
  std::unique_ptr<CImageFill> fill =
      bytes ? NewImageFillFromPackedDib(bytes, GlobalSize(HGLOBAL(data))) : nullptr;
  // The fill is complete by now, so the memory is unlocked before the result is tested; a failed
  // conversion then leaves no lock behind.
  if (bytes) GlobalUnlock(HGLOBAL(data));
  if (!fill) return 0;
  if (!AddListEntry(*fill)) return 0;
  UpdateButtons();
  return 1;
}

int16_t CImagePage::Dispatch(uint16_t id, uint16_t code) {
  switch (id) {
    case IMAGE_SCALE: {
      auto* slot = static_cast<CImageFill*>(MutableCurrentSlot());
      // Other spinner codes are swallowed without a change. The value has the same lower limit of
      // 1 as the hatch spinners.
      if (slot && code == SPINNER_CHANGED)
        slot->SetScale(
            uint16_t(std::max<int32_t>(1, int16_t(SendMessage(Item(id), WM_USER + 709, 0, 0)))));
      return 1;
    }
    case IMAGE_REMOVE:
      if (code == 0) Remove();
      return 1;
    case IMAGE_PASTE:
      if (code == 0) Paste();
      return 1;
    // Handled here because the base class would ask the fill for its colour, not the image's
    // table.
    case IMAGE_FORE:
    case IMAGE_BACK: {
      if (const auto* slot = static_cast<const CImageFill*>(CurrentSlot())) {
        const ColorSpec color = ImageColor(*slot, id == IMAGE_FORE);
        DescribeColor(&color);
      }
      return 1;
    }
    default:
      return CTwoColorPage::Dispatch(id, code);
  }
}

// --- Symbol -----------------------------------------------------------------------------

CSymbolPage::CSymbolPage()
    : CTwoColorPage(graphics::FILLKIND_SYMBOL, FILLPANE_SYMBOL, NAMEDLIST_SYMBOL_FILLS, SYMBOL_LIST,
                    SYMBOL_FORE, SYMBOL_BACK) {}

std::unique_ptr<CInteriorFill> CSymbolPage::DefaultFill() const {
  std::unique_ptr<CInteriorFill> fill = document::NewSymbolFillPreset(0);
  if (!fill) fill = foundation::TryNew<document::CSymbolFill>();
  return fill;
}

// Colours are levelled out before comparing, so only the remaining properties decide. The slot
// must have both colours and the entry must be a symbol fill.
bool CSymbolPage::Matches(const CInteriorFill& entry, const CInteriorFill& slot) const {
  document::CSymbolFill probe(static_cast<const document::CSymbolFill&>(entry));
  probe.SetForeColor(*slot.GetForeColor());
  probe.SetBackColor(*slot.GetBackColor());
  return probe.Equals(slot);
}

// Keeps the slot's colours and its opaque setting; the symbol and its tiling come from the entry.
void CSymbolPage::TakeListEntry(const CInteriorFill& entry) {
  const auto* own = static_cast<const document::CSymbolFill*>(CurrentSlot());
  if (!own) return;
  auto taken =
      std::make_unique<document::CSymbolFill>(static_cast<const document::CSymbolFill&>(entry));
  taken->SetForeColor(*own->GetForeColor());
  taken->SetBackColor(*own->GetBackColor());
  taken->opaque = own->opaque;
  ReplaceCurrentSlot(std::move(taken));
}

// Edit and Copy also work on the custom item, whose index equals the count, but Remove does not.
// The test of any comes first, which keeps a null list from being dereferenced.
void CSymbolPage::UpdateButtons() {
  CNamedFillList* list = List();
  const int32_t index = ListSelection();
  const bool any = list && index >= 0;
  EnableWindow(Item(SYMBOL_EDIT), any);
  EnableWindow(Item(SYMBOL_COPY), any);
  EnableWindow(Item(SYMBOL_REMOVE),
               any && index > GetLastBuiltinIndex(*list) && index < list->Count());
}

// The argument is ignored; the clipboard itself is asked each time.
void CSymbolPage::EnablePaste(bool) const {
  EnableWindow(Item(SYMBOL_PASTE), ole::ClipboardHasDrawingSymbols() != 0);
}

void CSymbolPage::RefreshPage() {
  MatchAndSelect();
  if (const auto* slot = static_cast<const document::CSymbolFill*>(CurrentSlot()))
    SendMessage(Item(SYMBOL_TRANSPARENT), WM_USER + 1, slot->opaque ? 0 : 1, 0);
  ShowSlotColors();
  UpdateButtons();
  RedrawListItem();
}

void CSymbolPage::Edit() {
  CNamedFillList* list = List();
  CEditSymbolFillDialog* edit = GetEditSymbolFillDialog();
  if (!list || !edit) return;
  int32_t index = ListSelection();
  // The custom item is first stored as a named entry, so that the dialog has a gallery entry to
  // work on. With 10 entries and index 10, the count becomes 11 and index 10 is now that entry. If
  // storing fails, the index still equals the count and the dialog gets 0 below.
  if (index == list->Count() && list->Custom()) {
    if (AddNamedFill(NewNamedFillSymbol(*list->Custom()), *list)) {
      AppendListItems();
    }
  }
  const CInteriorFill* slot = CurrentSlot();
  // The dialog counts from 1, with 0 for no entry: index 10 is passed as 11.
  edit->galleryIndex = index >= 0 && index < list->Count() ? uint16_t(index + 1) : 0;
  if (slot) {
    edit->foreground = *slot->GetForeColor();
    edit->background = *slot->GetBackColor();
  }
  // Taken after the custom item was stored, so the comparison below sees only entries added by the
  // dialog.
  const uint16_t before = list->Count();
  HWND window = m_dialog->Window();
  EnableWindow(window, FALSE);
  edit->DoModal(0, CWnd::FromHandle(window), nullptr);
  EnableWindow(window, TRUE);
  if (edit->galleryChanged && list->Count() > before) {
    AppendListItems();
    if (HWND control = Item(SYMBOL_LIST)) {
      SendMessage(control, quilmar::PLM_REFRESH, 0, 0);
      // Raised only around the selection made by code; the page's own selection handling is run
      // once, explicitly, below.
      m_selecting = true;
      SendMessage(control, quilmar::PLM_SETCURSEL, WPARAM(list->Count() - 1), 0);
      m_selecting = false;
    }
  }
  // Runs after the dialog whether or not an entry was added.
  OnListSelection();
}

void CSymbolPage::Remove() {
  if (RemoveSelectedEntry()) UpdateButtons();
}

// Wraps all pasted objects in one metafile symbol, which becomes the sample of a new fill. Each
// failure before AddListEntry leaves the list unchanged.
int16_t CSymbolPage::Paste() {
  ole::CClipboard* clipboard = ole::GetClipboard();
  CNamedFillList* list = List();
  if (!clipboard || !list) return 0;
  ole::SymbolList pasted;
  if (!ole::PasteClipboardObjects(pasted, *clipboard) || pasted.IsEmpty()) return 0;
  foundation::SharedRef<document::CSymbol> group;
  // A failed allocation leaves the group empty, which the test below catches together with a
  // missing fill.
  if (auto* picture = new (std::nothrow) document::CMetafileSymbol(pasted)) group.Share(picture);
  auto fill = foundation::TryNew<document::CSymbolFill>();
  if (!group || !fill || !document::SetSymbolFillSample(group.Get(), *fill)) return 0;
  fill->tile.arrangement = document::SYMFILL_ROWS;
  fill->tile.rotationMode = 0;
  if (!AddListEntry(*fill)) return 0;
  UpdateButtons();
  return 1;
}

// Does nothing without a selection or when the fill holds no symbol. The kind is checked before
// the cast.
void CSymbolPage::Copy() {
  CNamedFillList* list = List();
  ole::CClipboard* clipboard = ole::GetClipboard();
  const int32_t index = ListSelection();
  if (!list || !clipboard || index < 0) return;
  const CInteriorFill* fill = index < list->Count() ? list->Fill(uint16_t(index)) : list->Custom();
  const auto* symbolFill = fill && fill->Kind() == graphics::FILLKIND_SYMBOL
                               ? static_cast<const document::CSymbolFill*>(fill)
                               : nullptr;
  const document::CSymbol* symbol = symbolFill ? symbolFill->Symbol() : nullptr;
  if (!symbol) return;
  ole::SymbolList members;
  // A metafile symbol is taken apart again, so a fill pasted from three objects is copied as its
  // members, not as one group.
  if (const auto* picture = dynamic_cast<const document::CMetafileSymbol*>(symbol)) {
    for (auto pos = picture->Children().GetHeadPosition(); pos; pos = picture->Children().Next(pos))
      members.InsertRefBefore(nullptr, picture->Children().RefAt(pos));
  } else {
    foundation::SharedRef<document::CSymbol> ref;
    // The reference wants a non-const pointer, hence the cast; nothing here changes the symbol.
    ref.Share(const_cast<document::CSymbol*>(symbol));
    members.InsertRefBefore(nullptr, ref);
  }
  clipboard->PutRenderer(std::make_unique<ole::CNativeRenderer>(members), true, true);
}

int16_t CSymbolPage::Dispatch(uint16_t id, uint16_t code) {
  switch (id) {
    case SYMBOL_TRANSPARENT: {
      auto* slot = static_cast<document::CSymbolFill*>(MutableCurrentSlot());
      if (slot && code == 0) {
        // A ticked box means transparent, so it stores 0 in opaque.
        slot->opaque = SendMessage(Item(id), WM_USER + 0, 0, 0) != 0 ? 0 : 1;
        RedrawListItem();
      }
      return 1;
    }
    // The buttons act on code 0 alone; other codes are swallowed and don't reach the base page.
    case SYMBOL_EDIT:
      if (code == 0) Edit();
      return 1;
    case SYMBOL_REMOVE:
      if (code == 0) Remove();
      return 1;
    case SYMBOL_PASTE:
      if (code == 0) Paste();
      return 1;
    case SYMBOL_COPY:
      if (code == 0) Copy();
      return 1;
    default:
      return CTwoColorPage::Dispatch(id, code);
  }
}

}  // namespace attrdialogs
