// The Ends page of the Line dialog: which end is edited, its shape from the gallery, its size,
// offsets, angle, flips and whether it takes the line's style.
#include <new>

#include "attrdialogs/linedialog.h"
#include "attrdialogs/linepaint.h"
#include "dialoglib/pictlist.h"
#include "dialoglib/spinner.h"
#include "document/metafilesymbol.h"
#include "graphics/currentattributes.h"
#include "ole/clipboard.h"
#include "ole/paste.h"
#include "ole/replace.h"

namespace attrdialogs {

namespace {

using document::CSymbolLineEnds;
using graphics::LineEndRecord;

constexpr UINT kGetState = WM_USER + 0;
constexpr UINT kSetState = WM_USER + 1;
constexpr uint16_t kSpinnerChanged = 768;
constexpr uint16_t kListSelected = 1;
constexpr uint16_t kListDoubleClick = 5;

// The shape and style id are left out because they have their own "same" box on the page.
bool SameAttributes(const LineEndRecord& a, const LineEndRecord& b) {
  return a.lengthScale == b.lengthScale && a.widthScale == b.widthScale && a.xOffset == b.xOffset &&
         a.yOffset == b.yOffset && a.rotation == b.rotation && a.flags == b.flags &&
         a.useLineFill == b.useLineFill;
}

// The whole record is assigned and the style id put back, so a field added to the record is copied
// without a change here.
void CopyAttributes(const LineEndRecord& from, LineEndRecord& to) {
  const uint16_t shape = to.shape;
  to = from;
  to.shape = shape;
}

// The end (its shape, else its style id) given to another.
void TakeEnd(const CSymbolLineEnds::End& from, CSymbolLineEnds::End& to) {
  // The two ends then share one symbol. The style id is cleared next to a shape, so no old id
  // remains behind it.
  to.symbol = from.symbol;
  to.record.shape = from.symbol ? 0 : from.record.shape;
}

// A control that does not exist counts as unchecked.
bool Checked(HWND item) {
  return item && SendMessage(item, kGetState, 0, 0) != 0;
}

void Check(HWND item, bool on) {
  if (item) SendMessage(item, kSetState, on ? 1 : 0, 0);
}

}  // namespace

// The reference leads into the dialog's own record, so writing through it changes the ends being
// edited. 0 is the start, any other value the end.
CSymbolLineEnds::End& CLineEndsPage::End(int16_t which) {
  return which ? m_dialog.Ends().EndOfLine() : m_dialog.Ends().Start();
}

// Without a list the result is -1, which both TakeGalleryItem and the gallery's Remove turn down.
int16_t CLineEndsPage::GallerySelection() const {
  HWND list = Item(LINEDLG_GALLERY);
  return list ? int16_t(SendMessage(list, quilmar::PLM_GETCURSEL, 0, 0)) : -1;
}

void CLineEndsPage::Initialise() {
  // A second call would register the dialog as listener again.
  if (m_initialised) return;
  m_current = 0;
  if (HWND selector = Item(LINEDLG_END_SELECTOR)) {
    SendMessage(selector, quilmar::PLM_RESETCONTENT, 0, 0);
    // The items carry no data; DrawItem paints them from their index, 0 for the start and 1 for
    // the end.
    for (int i = 0; i < 2; ++i) SendMessage(selector, quilmar::PLM_INSERTITEM, WPARAM(-1), 0);
    SendMessage(selector, quilmar::PLM_REFRESH, 0, 0);
    SendMessage(selector, quilmar::PLM_SETCURSEL, 0, 0);
  }
  // The count has to be loaded before the list is filled and before ShowCurrentEnds searches the
  // gallery.
  const int16_t count = m_gallery.Load();
  if (HWND gallery = Item(LINEDLG_GALLERY)) {
    SendMessage(gallery, quilmar::PLM_RESETCONTENT, 0, 0);
    for (int16_t i = 0; i < count; ++i)
      SendMessage(gallery, quilmar::PLM_INSERTITEM, WPARAM(-1), 0);
    SendMessage(gallery, quilmar::PLM_REFRESH, 0, 0);
    SendMessage(gallery, quilmar::PLM_SETCURSEL, 0, 0);
  }
  for (uint16_t id : {uint16_t(LINEDLG_END_WIDTH), uint16_t(LINEDLG_END_HEIGHT)}) {
    SendMessage(Item(id), quilmar::SPM_SETMIN, 1, 0);
    SendMessage(Item(id), quilmar::SPM_SETVALUE, 100, 0);
  }
  SendMessage(Item(LINEDLG_END_ANGLE), quilmar::SPM_SETMIN, 0, 0);
  SendMessage(Item(LINEDLG_END_ANGLE), quilmar::SPM_SETMAX, 360, 0);
  Check(Item(LINEDLG_USE_LINE), true);
  // Uninitialise has to take back both registrations before the dialog goes away.
  foundation::CurrentLineEndsHolder().AddListener(&m_dialog);
  ole::ClipboardStateContext().AddListener(&m_dialog);
  // Set before ShowCurrentEnds, which does nothing while the flag is false.
  m_initialised = true;
  ShowCurrentEnds();
  // Cleared after the controls are filled, since any notification they send through Dispatch sets
  // it.
  m_dialog.endsChanged = false;
  EnablePaste();
  UpdateRemove();
}

void CLineEndsPage::Uninitialise() {
  if (!m_initialised) return;
  foundation::CurrentLineEndsHolder().RemoveListener(&m_dialog);
  ole::ClipboardStateContext().RemoveListener(&m_dialog);
  m_initialised = false;
}

void CLineEndsPage::ShowCurrentEnds() {
  if (!m_initialised) return;
  const graphics::CLineEnds* current =
      foundation::CurrentLineEndsHolder().GetObjectAs<graphics::CLineEnds>();
  // If there are no current ends, or they are of another kind, these defaults are what the dialog
  // gets.
  CSymbolLineEnds shown(0, 0);
  if (current && current->Kind() == graphics::LINEENDS_SYMBOL) {
    CopyLineEndsRecord(static_cast<const CSymbolLineEnds&>(*current), shown);
  } else if (current && current->Kind() == graphics::LINEENDS_SHAPE) {
    // The built-in ends of the ribbon and the tools: the same two end records.
    const auto& builtin = static_cast<const graphics::CShapeLineEnds&>(*current);
    shown.Start().record = builtin.start;
    shown.EndOfLine().record = builtin.end;
    shown.SetSizes(builtin.baseSize, builtin.sizeFactor);
  }
  CopyLineEndsRecord(shown, m_dialog.Ends());
  const CSymbolLineEnds::End& start = End(0);
  const CSymbolLineEnds::End& end = End(1);
  // The two boxes are derived from the records, so ends that already match go on being edited
  // together.
  Check(Item(LINEDLG_SAME_TYPE), SameEnds(start, end));
  Check(Item(LINEDLG_SAME_ATTRIBUTES), SameAttributes(start.record, end.record));
  SelectEnd(m_current);
  RedrawSelector();
  UpdateRemove();
}

void CLineEndsPage::SelectEnd(int16_t which) {
  m_current = which ? 1 : 0;
  SendMessage(Item(LINEDLG_END_SELECTOR), quilmar::PLM_SETCURSEL, WPARAM(m_current), 0);
  const LineEndRecord& r = End(m_current).record;
  SendMessage(Item(LINEDLG_END_WIDTH), quilmar::SPM_SETVALUE, WPARAM(r.lengthScale), 0);
  SendMessage(Item(LINEDLG_END_HEIGHT), quilmar::SPM_SETVALUE, WPARAM(r.widthScale), 0);
  SendMessage(Item(LINEDLG_END_XOFFSET), quilmar::SPM_SETVALUE, WPARAM(r.xOffset), 0);
  SendMessage(Item(LINEDLG_END_YOFFSET), quilmar::SPM_SETVALUE, WPARAM(r.yOffset), 0);
  // The record keeps tenths of a degree and the spinner whole degrees: 450 shows as 45, and so
  // does 455.
  SendMessage(Item(LINEDLG_END_ANGLE), quilmar::SPM_SETVALUE, WPARAM(r.rotation / 10), 0);
  // Bit 2 of the flags is the horizontal flip and bit 1 the vertical one, as StoreValue writes
  // them.
  Check(Item(LINEDLG_FLIP_HORIZONTAL), (r.flags & 2) != 0);
  Check(Item(LINEDLG_FLIP_VERTICAL), (r.flags & 1) != 0);
  Check(Item(LINEDLG_USE_LINE), r.useLineFill != 0);
  ShowGallerySelection();
}

// The list holds either the gallery's items or one more, the extra item at position Count. That
// extra is added when the edited end is not in the gallery and removed when it is; TakeGalleryItem
// and DrawItem rely on this position.
void CLineEndsPage::ShowGallerySelection() {
  HWND list = Item(LINEDLG_GALLERY);
  const int16_t count = m_gallery.Count();
  const auto items = int16_t(list ? SendMessage(list, quilmar::PLM_GETCOUNT, 0, 0) : 0);
  const CSymbolLineEnds::End& end = End(m_current);
  int16_t index = m_gallery.Find(end);
  if (index >= 0) {
    if (items > count) SendMessage(list, quilmar::PLM_DELETEITEM, WPARAM(count), 0);
  } else {
    // An end the gallery lacks is one extra item after the gallery's own.
    CSymbolLineEnds& extra = m_dialog.ExtraRecord();
    // The extra record is reused, so what it held for an earlier end is cleared first.
    CopyLineEndsRecord(CSymbolLineEnds(0, 0), extra);
    extra.Start().record.useLineFill = 0;
    extra.EndOfLine().record.useLineFill = 0;
    if (end.symbol) {
      // A shape SetEndShape refuses is shared as it stands, uncentred, so the extra item still
      // holds the end being edited.
      if (!SetEndShape(extra, false, end.symbol.Get())) extra.Start().symbol = end.symbol;
    } else {
      extra.Start().record.shape = end.record.shape;
    }
    // If the extra item is already there it is only repainted, so there is never a second one.
    if (list && items == count) SendMessage(list, quilmar::PLM_INSERTITEM, WPARAM(-1), 0);
    if (list) InvalidateRect(list, nullptr, FALSE);
    index = count;
  }
  if (list) SendMessage(list, quilmar::PLM_SETCURSEL, WPARAM(index), 0);
}

// Only the shape or style id is taken. The size, offsets, angle and flips of the edited end stay
// as they are.
void CLineEndsPage::TakeGalleryItem(int16_t index) {
  const CSymbolLineEnds* source =
      index == m_gallery.Count() ? &m_dialog.ExtraRecord() : m_gallery.Record(index);
  if (!source || index < 0) return;
  TakeEnd(source->Start(), End(m_current));
  if (Checked(Item(LINEDLG_SAME_TYPE))) TakeEnd(source->Start(), End(1 - m_current));
  RedrawSelector();
  UpdateRemove();
}

void CLineEndsPage::StoreValue(uint16_t id) {
  const bool both = Checked(Item(LINEDLG_SAME_ATTRIBUTES));
  // Applies one setter to the edited end and, with the "same attributes" box checked, to the other
  // end too.
  auto store = [&](auto set) {
    set(End(m_current).record);
    if (both) set(End(1 - m_current).record);
  };
  const auto value = int16_t(SendMessage(Item(id), quilmar::SPM_GETVALUE, 0, 0));
  switch (id) {
    case LINEDLG_END_WIDTH:
      store([&](LineEndRecord& r) { r.lengthScale = value; });
      break;
    case LINEDLG_END_HEIGHT:
      store([&](LineEndRecord& r) { r.widthScale = value; });
      break;
    case LINEDLG_END_XOFFSET:
      store([&](LineEndRecord& r) { r.xOffset = value; });
      break;
    case LINEDLG_END_YOFFSET:
      store([&](LineEndRecord& r) { r.yOffset = value; });
      break;
    case LINEDLG_END_ANGLE:
      // 45 degrees are stored as 450; the spinner's maximum of 360 gives 3600, well within 16
      // bits.
      store([&](LineEndRecord& r) { r.rotation = int16_t(value * 10); });
      break;
    case LINEDLG_FLIP_HORIZONTAL:
    case LINEDLG_FLIP_VERTICAL: {
      // Both flips are read together whichever box was clicked: both checked give 3, only the
      // horizontal one 2. The mask ~3 keeps the other bits of the flags.
      const auto flips = uint8_t((Checked(Item(LINEDLG_FLIP_HORIZONTAL)) ? 2 : 0) +
                                 (Checked(Item(LINEDLG_FLIP_VERTICAL)) ? 1 : 0));
      store([&](LineEndRecord& r) { r.flags = uint8_t((r.flags & ~3) | flips); });
      break;
    }
    case LINEDLG_USE_LINE: {
      const int16_t use = Checked(Item(LINEDLG_USE_LINE)) ? 1 : 0;
      store([&](LineEndRecord& r) { r.useLineFill = use; });
      break;
    }
    default:
      // An unknown id changes nothing, so there is nothing to redraw.
      return;
  }
  RedrawSelector();
}

void CLineEndsPage::Paste() {
  ole::CClipboard* clipboard = ole::GetClipboard();
  ole::SymbolList pasted;
  if (!clipboard || !ole::PasteClipboardObjects(pasted, *clipboard) || pasted.IsEmpty()) {
    UpdateRemove();
    return;
  }
  foundation::SharedRef<document::CSymbol> picture;
  // Even a single pasted symbol is wrapped in a picture, so the gallery receives one symbol
  // however many were pasted.
  if (auto* joined = new (std::nothrow) document::CMetafileSymbol(pasted)) picture.Share(joined);
  const int16_t index = picture ? m_gallery.AddShape(*picture) : int16_t(-1);
  if (index < 0) {
    // A shape the gallery refuses (empty, a point, too large, of a kind not drawn) adds nothing.
    UpdateRemove();
    return;
  }
  // A pasted end starts without the line's fill. The box is cleared as well, so that control and
  // record agree.
  End(m_current).record.useLineFill = 0;
  if (Checked(Item(LINEDLG_SAME_ATTRIBUTES))) End(1 - m_current).record.useLineFill = 0;
  Check(Item(LINEDLG_USE_LINE), false);
  if (HWND list = Item(LINEDLG_GALLERY)) {
    // index equals the old count, so the new item goes in ahead of an extra item, which then
    // stands at the new Count again.
    SendMessage(list, quilmar::PLM_INSERTITEM, WPARAM(index), 0);
    SendMessage(list, quilmar::PLM_REFRESH, 0, 0);
    SendMessage(list, quilmar::PLM_SETCURSEL, WPARAM(index), 0);
  }
  // The pasted shape becomes the end being edited, as a choice in the gallery would make it.
  TakeGalleryItem(index);
  // The edited end is now in the gallery, so an extra item can go. With 15 items and an extra one,
  // the paste makes index 15, the extra moves to 16, and position 16 is deleted here.
  ShowGallerySelection();
}

void CLineEndsPage::Remove() {
  // Read before the removal because the later items move down with it. The gallery itself refuses
  // -1, the built-in ends and the extra item.
  const int16_t selected = GallerySelection();
  if (!m_gallery.Remove(selected)) {
    UpdateRemove();
    return;
  }
  if (HWND list = Item(LINEDLG_GALLERY)) {
    SendMessage(list, quilmar::PLM_DELETEITEM, WPARAM(selected), 0);
    SendMessage(list, quilmar::PLM_REFRESH, 0, 0);
    // The following item has moved into the freed place and is selected. When the last item went,
    // say index 16 of 17, the new count is 16 and index 15 is selected.
    const int16_t next = selected < m_gallery.Count() ? selected : int16_t(selected - 1);
    if (next >= 0) SendMessage(list, quilmar::PLM_SETCURSEL, WPARAM(next), 0);
  }
  UpdateRemove();
}

void CLineEndsPage::UpdateRemove() {
  const int16_t selected = GallerySelection();
  // The same range that CLineEndsGallery::Remove accepts; the extra item at position Count lies
  // outside it.
  EnableWindow(Item(LINEDLG_REMOVE),
               selected >= kBuiltinLineEnds && selected < m_gallery.Count() ? TRUE : FALSE);
}

void CLineEndsPage::EnablePaste() {
  EnableWindow(Item(LINEDLG_PASTE), ole::ClipboardHasDrawingSymbols() ? TRUE : FALSE);
}

// The whole selector is invalidated because a change may have reached both ends.
void CLineEndsPage::RedrawSelector() {
  if (HWND selector = Item(LINEDLG_END_SELECTOR)) InvalidateRect(selector, nullptr, FALSE);
  m_dialog.RepaintPreview();
}

int16_t CLineEndsPage::Dispatch(uint16_t id, uint16_t code) {
  // The result 0 tells the caller that the id is not one of this page's. The test needs the page's
  // ids to lie between these two.
  if (id < LINEDLG_END_SELECTOR || id > LINEDLG_SAME_ATTRIBUTES) return 0;
  m_dialog.endsChanged = true;
  switch (id) {
    case LINEDLG_END_SELECTOR: {
      const auto selected =
          int16_t(SendMessage(Item(LINEDLG_END_SELECTOR), quilmar::PLM_GETCURSEL, 0, 0));
      // Choosing the end already shown, or having no selection, does not reload the controls.
      if ((selected == 0 || selected == 1) && selected != m_current) SelectEnd(selected);
      break;
    }
    case LINEDLG_GALLERY:
      if (code == kListSelected || code == kListDoubleClick) TakeGalleryItem(GallerySelection());
      break;
    case LINEDLG_END_WIDTH:
    case LINEDLG_END_HEIGHT:
    case LINEDLG_END_XOFFSET:
    case LINEDLG_END_YOFFSET:
    case LINEDLG_END_ANGLE:
      if (code == kSpinnerChanged) StoreValue(id);
      break;
    case LINEDLG_FLIP_HORIZONTAL:
    case LINEDLG_FLIP_VERTICAL:
    case LINEDLG_USE_LINE:
      if (code == 0) StoreValue(id);
      break;
    case LINEDLG_SAME_TYPE:
      // Checking the box copies the edited end over the other one. Clearing it changes neither
      // end; it only stops later choices from going to both.
      if (code == 0 && Checked(Item(id))) TakeEnd(End(m_current), End(1 - m_current));
      RedrawSelector();
      break;
    case LINEDLG_SAME_ATTRIBUTES:
      if (code == 0 && Checked(Item(id)))
        CopyAttributes(End(m_current).record, End(1 - m_current).record);
      RedrawSelector();
      break;
    case LINEDLG_PASTE:
      if (code == 0) Paste();
      break;
    case LINEDLG_REMOVE:
      if (code == 0) Remove();
      break;
    default:
      break;
  }
  return 1;
}

int16_t CLineEndsPage::DrawItem(const DRAWITEMSTRUCT& item) {
  if (item.CtlID == LINEDLG_END_SELECTOR) {
    // An item id of -1, which an empty list may send, is unsigned and so also ends here.
    if (item.itemID > 1) return 1;
    const CSymbolLineEnds::End& end = End(int16_t(item.itemID));
    std::unique_ptr<CSymbolLineEnds> shown = GalleryRecordOf(end);
    // GalleryRecordOf brings only the shape or style. The attributes are added so that the
    // selector shows the end with its size, angle and flips, while gallery items are drawn from
    // their own records.
    if (shown) CopyAttributes(end.record, shown->Start().record);
    DrawLineEndsListItem(item, shown.get());
    return 1;
  }
  if (item.CtlID != LINEDLG_GALLERY) return 0;
  // For an id of -1 the cast gives -1 and Record returns null, so the drawing function must accept
  // a null record.
  const auto index = int16_t(item.itemID);
  DrawLineEndsListItem(
      item, index == m_gallery.Count() ? &m_dialog.ExtraRecord() : m_gallery.Record(index));
  return 1;
}

}  // namespace attrdialogs
