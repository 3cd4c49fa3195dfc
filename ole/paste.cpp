/*
 * Turns clipboard data into symbols and places them in the active view's current layer. The
 * drawing format is read by PasteClipboardObjects into a list; a foreign format passes from
 * PasteClipboardData through SymbolFromClipboardData to a converter for its kind and ends in
 * InsertPastedSymbol. DIBs and device bitmaps meet in BitmapSymbolFromPackedDib, plain and Rich
 * Text in NewPastedTextSymbol. Nothing is kept between calls: the clipboard object is passed in,
 * and the active view and its undo history are looked up each time. Handles fetched from the
 * clipboard are read but not freed here.
 */
#include "ole/paste.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string_view>

#include "document/bitmapsymbol.h"
#include "document/metafilesymbol.h"
#include "document/olesymbol.h"
#include "document/rectshape.h"
#include "document/selection.h"
#include "document/symbollinks.h"
#include "document/textsymbol.h"
#include "document/undohistory.h"
#include "document/viewrecord.h"
#include "foundation/alloc.h"
#include "graphics/attrmakers.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "graphics/rendercontext.h"
#include "imaging/imagedata.h"
#include "imaging/imagerefs.h"
#include "imaging/packeddib.h"
#include "ole/picturedata.h"
#include "ole/renderers.h"
#include "ole/rtftext.h"
#include "text/textattrs.h"
#include "text/textblock.h"
#include "text/textpage.h"
#include "text/textrecord.h"
#include "textengine/paragraph.h"
#include "textengine/textstyle.h"

namespace ole {

using document::CSymbol;
using foundation::SharedRef;
using geometry::BoundsL;
using geometry::PointL;

namespace {

// A block locked for the scope, with the bytes it holds.
class CLockedBlock {
 public:
  // GlobalSize may report more than was asked for at allocation, so the size bounds what may be
  // read and is not the length of the content. A null block or a failed lock gives null bytes and
  // size 0.
  explicit CLockedBlock(HANDLE block)
      : m_block(HGLOBAL(block)),
        m_bytes(block ? static_cast<const uint8_t*>(GlobalLock(m_block)) : nullptr),
        m_size(m_bytes ? size_t(GlobalSize(m_block)) : 0) {}
  ~CLockedBlock() {
    if (m_bytes) GlobalUnlock(m_block);
  }
  // A copy would unlock the same block a second time.
  CLockedBlock(const CLockedBlock&) = delete;
  CLockedBlock& operator=(const CLockedBlock&) = delete;
  const uint8_t* Bytes() const { return m_bytes; }
  size_t Size() const { return m_size; }

 private:
  // Initialisation follows this order: the lock needs m_block, and m_size needs m_bytes to know
  // that the lock held.
  HGLOBAL m_block;
  const uint8_t* m_bytes;
  size_t m_size;
};

// The characters of the block up to its first NUL, never past its end, at most limit.
std::string_view BlockChars(const CLockedBlock& block, size_t limit) {
  // The view returned points into the locked block and must not outlive it. With a limit of 10, a
  // 16-byte block holding "abc" and a NUL gives 3 characters, and one without a NUL gives 10.
  if (!block.Bytes()) return {};
  const char* p = reinterpret_cast<const char*>(block.Bytes());
  const size_t n = std::min(block.Size(), limit);
  const void* nul = std::memchr(p, 0, n);
  return {p, nul ? size_t(static_cast<const char*>(nul) - p) : n};
}

// Format 0 is false before the clipboard is asked, so an identifier that holds 0 counts as absent.
bool OnClipboard(const CClipboard& clipboard, UINT format) {
  UINT found = 0;
  return format && clipboard.GetPriorityFormat(&format, 1, found);
}

// Copies of the text symbols of a list, also of those inside pictures, so that the paste
// never shares a text with the copy it came from.
bool CloneTexts(SymbolList& list) {
  // Only the references in the list's nodes change, not the symbols they pointed to. When a copy
  // fails, earlier nodes already hold clones, so the caller has to drop the whole list.
  for (document::SymbolNode* n = list.GetHeadPosition(); n; n = SymbolList::Next(n)) {
    const CSymbol* s = SymbolList::GetAt(n);
    if (!s) continue;
    const bool text = s->Type() == document::SYMTYPE_TEXT;
    const auto* picture = dynamic_cast<const document::CMetafileSymbol*>(s);
    if (!text && !(picture && picture->ContainsText())) continue;
    SharedRef<CSymbol> clone(s->Copy());
    if (!clone) return false;
    n->data = clone;
  }
  return true;
}

SharedRef<CSymbol> MetafileSymbol(HANDLE data) {
  SharedRef<document::CMetafileData> picture(MetafileDataFromPict(HGLOBAL(data)));
  if (!picture) return {};
  return SharedRef<CSymbol>(foundation::TryNewShared<document::COleSymbol>(
      const_cast<document::CMetafileData*>(picture.Get())));
}

SharedRef<CSymbol> DibSymbol(HANDLE data) {
  CLockedBlock block(data);
  if (!block.Bytes()) return {};
  // Checked here as well as in BitmapSymbolFromPackedDib, because the resolution is read from the
  // header first.
  const imaging::PackedDibLayout layout = imaging::CheckPackedDib(block.Bytes(), block.Size());
  if (!layout.valid) return {};
  PointL physical{};
  const bool sized = DibPhysicalSize(layout.header, physical);
  return BitmapSymbolFromPackedDib(block.Bytes(), block.Size(), sized ? &physical : nullptr);
}

// A device-dependent bitmap: its DIB at its own depth in the palette on the clipboard (the
// default palette without one), sized by the bitmap's dimension in 0.1 mm.
SharedRef<CSymbol> BitmapSymbol(CClipboard& clipboard, HANDLE data) {
  const HBITMAP bitmap = HBITMAP(data);
  HANDLE paletteData = 0;
  // A failed fetch sets the handle back to 0, so the conversion gets either a fetched palette or
  // none.
  if (!OnClipboard(clipboard, CF_PALETTE) || !clipboard.GetData(CF_PALETTE, paletteData))
    paletteData = 0;
  const HGLOBAL dib = imaging::ConvertBitmapToDib(bitmap, 0, 0, HPALETTE(paletteData));
  if (!dib) return {};
  SIZE dimension{0, 0};
  PointL physical{};
  // Windows reports 0 by 0 for a bitmap whose dimension was not set; the view's zoom then decides
  // the size.
  const bool sized =
      GetBitmapDimensionEx(bitmap, &dimension) && dimension.cx > 0 && dimension.cy > 0;
  // One tenth of a millimetre is 100 units: 210 by 297 becomes 21000 by 29700, that is 21 by 29.7
  // mm.
  if (sized) physical = {int32_t(dimension.cx) * 100, int32_t(dimension.cy) * 100};
  SharedRef<CSymbol> symbol;
  {
    // The inner scope ends the lock before GlobalFree gets the handle.
    CLockedBlock block(dib);
    symbol = BitmapSymbolFromPackedDib(block.Bytes(), block.Size(), sized ? &physical : nullptr);
  }
  GlobalFree(dib);
  return symbol;
}

SharedRef<CSymbol> TextSymbol(HANDLE data, UINT format, const CClipboard& clipboard) {
  if (format == clipboard.rtfFormat) {
    CLockedBlock block(data);
    // Rich Text is bounded by its block alone, not by kPasteTextLimit; a cut could leave its
    // groups unclosed.
    const std::string_view rtf = BlockChars(block, block.Size());
    if (rtf.empty()) return {};
    return NewPastedTextSymbol(std::string(rtf), true, nullptr);
  }
  const std::string text = ReadTextFromGlobal(HGLOBAL(data), format == CF_OEMTEXT);
  if (text.empty()) return {};
  return NewPastedTextSymbol(text, false, nullptr);
}

}  // namespace

// The limit counts characters as they stand in the block, so dropped LFs make the result shorter
// than the limit. A lone LF is kept.
std::string ReadTextFromGlobal(HGLOBAL handle, bool oem, size_t limit) {
  CLockedBlock block(handle);
  const std::string_view chars = BlockChars(block, limit);
  std::string text;
  // The result is never longer than the source, so this guarded reservation covers every push_back
  // below, and running out of memory gives an empty text.
  if (chars.empty() || !foundation::TryAllocate([&] { text.reserve(chars.size()); })) return {};
  for (size_t i = 0; i < chars.size(); ++i) {
    text.push_back(chars[i]);
    if (chars[i] == '\r' && i + 1 < chars.size() && chars[i + 1] == '\n') ++i;
  }
  if (oem) OemToAnsiBuff(text.data(), text.data(), UINT(text.size()));
  return text;
}

int16_t PasteClipboardObjects(SymbolList& out, CClipboard& clipboard) {
  out.ReleaseListItems();
  if (!OnClipboard(clipboard, clipboard.nativeFormat)) return 0;
  CClipboardRenderer* renderer = nullptr;
  const HWND owner = clipboard.GetOwnerWindow();
  // Both tests are needed: the window shows that the clipboard's content is this program's own,
  // the lookup that a renderer for the drawing format is still there.
  if (owner && GetClipboardOwner() == owner &&
      clipboard.FindRenderer(clipboard.nativeFormat, renderer)) {
    if (const auto* own = dynamic_cast<const CSelectionRenderer*>(renderer)) {
      const SymbolList& symbols = own->Symbols();
      bool ok = true;
      for (auto* n = symbols.GetHeadPosition(); n && ok; n = SymbolList::Next(n))
        ok = out.InsertRefBefore(nullptr, SymbolList::RefAt(n)) != nullptr;
      // A partly filled list is emptied, which sends the paste on to the read-back below instead
      // of giving part of the selection.
      if (!ok || !CloneTexts(out)) out.ReleaseListItems();
    }
  }
  if (out.IsEmpty()) {
    // Read into a separate list and swapped in on success, so a failed read leaves out empty.
    SymbolList read;
    if (ReadNativeData(clipboard, read)) out.Swap(read);
  }
  return out.IsEmpty() ? 0 : 1;
}

bool DibPhysicalSize(const BITMAPINFOHEADER& header, PointL& size) {
  // biYPelsPerMeter ends at byte 32, so a shorter header has no full resolution to read.
  if (header.biSize < 32 || header.biXPelsPerMeter <= 0 || header.biYPelsPerMeter <= 0)
    return false;
  // A metre is 1000000 units: 300 pixels at 3000 per metre give 100000 units, or 10 cm.
  const int32_t w = geometry::MulDivRound(header.biWidth, 1000000, header.biXPelsPerMeter);
  const int32_t h = geometry::MulDivRound(header.biHeight, 1000000, header.biYPelsPerMeter);
  // Rounding can reach 0: one pixel at 3000000 per metre is a third of a unit.
  if (w <= 0 || h <= 0) return false;
  size = {w, h};
  return true;
}

PointL PixelsAtViewZoom(int32_t width, int32_t height) {
  double scale = ActiveViewScale();
  // The scale is pixels per unit, and the negated test also catches a NaN. With the fallback, 96
  // pixels give 25400 units, one inch.
  if (!(scale > 0)) scale = 96.0 / 25400.0;
  auto units = [scale](int32_t pixels) {
    const double v = std::round(pixels / scale);
    // Capped because converting a double beyond the int32_t range is undefined.
    return v >= 2e9 ? int32_t(2000000000) : int32_t(v);
  };
  return {units(width), units(height)};
}

SharedRef<CSymbol> BitmapSymbolFromPackedDib(const uint8_t* bytes, size_t size,
                                             const PointL* physical) {
  const imaging::PackedDibLayout layout = imaging::CheckPackedDib(bytes, size);
  if (!layout.valid) return {};
  auto dib = foundation::TryNew<imaging::DibImage>();
  if (!dib || !imaging::DibImageFromPackedDib(bytes, size, *dib)) return {};
  const int32_t width = layout.header.biWidth, height = layout.header.biHeight;
  // A frame where the image has one; the DIB itself for the depths a frame does not take.
  imaging::CImageData* data = nullptr;
  imaging::FrameImage frame;
  if (imaging::ConvertDibImageToFrameImage(*dib, frame))
    data = foundation::TryNewShared<imaging::CImageData>(frame, true);
  else
    data = foundation::TryNewShared<imaging::CImageData>(graphics::MakeImageRef(std::move(dib)));
  if (!data) return {};
  const PointL extent = physical ? *physical : PixelsAtViewZoom(width, height);
  SharedRef<CSymbol> symbol(foundation::TryNewShared<document::CBitmapSymbol>(
      data, BoundsL{0, 0, width - 1, height - 1}, BoundsL{0, 0, extent.x, extent.y},
      document::kRopSourceCopy));
  // Without a symbol nothing else holds the image, so its reference is dropped by hand.
  if (!symbol) foundation::CSharedObject::Release(data);
  return symbol;
}

SharedRef<CSymbol> NewPastedTextSymbol(const std::string& chars, bool rtf,
                                       const graphics::CInteriorFill* fill) {
  const graphics::CSolidFill black(graphics::ColorSpec{}, graphics::FILLRULE_ALTERNATE);
  if (!rtf) return text::NewTextSymbolFromContexts(chars, fill ? *fill : black, kPastedTextFrame);
  // Rich Text starts as an empty text; the callback then reads its characters into the new block.
  return text::NewTextSymbolFromContexts(
      "", fill ? *fill : black, kPastedTextFrame,
      [&](text::CTextBlock& block) { return PasteRtfIntoTextBlock(chars, block); });
}

SharedRef<CSymbol> SymbolFromClipboardData(CClipboard& clipboard, UINT format, HANDLE data) {
  // Refusing 0 here also keeps it from matching an imageFormat or rtfFormat that is 0.
  if (!data || !format) return {};
  if (format == CF_METAFILEPICT) return MetafileSymbol(data);
  if (format == CF_BITMAP) return BitmapSymbol(clipboard, data);
  // The program's own image travels as a packed DIB with its resolution.
  if (format == CF_DIB || format == clipboard.imageFormat) return DibSymbol(data);
  if (format == CF_TEXT || format == CF_OEMTEXT || format == clipboard.rtfFormat)
    return TextSymbol(data, format, clipboard);
  return {};
}

SharedRef<CSymbol> SymbolFromClipboard(CClipboard& clipboard, UINT format) {
  if (!OnClipboard(clipboard, format)) return {};
  HANDLE data = 0;
  if (!clipboard.GetData(format, data)) return {};
  return SymbolFromClipboardData(clipboard, format, data);
}

int16_t PasteClipboardData(CClipboard& clipboard, UINT format) {
  document::CViewRecord* view = document::GetActiveView();
  // Tested before the conversion, so no data is fetched when the symbol would have nowhere to go.
  if (!view || !view->CurrentLayer() || !OnClipboard(clipboard, format)) return 0;
  SharedRef<CSymbol> symbol = SymbolFromClipboard(clipboard, format);
  if (!symbol) return 0;
  return InsertPastedSymbol(symbol);
}

int16_t InsertPastedSymbol(SharedRef<CSymbol> symbol) {
  document::CViewRecord* view = document::GetActiveView();
  if (!view || !view->CurrentLayer() || !symbol) return 0;
  document::CLayer* layer = view->CurrentLayer();
  document::CUndoManager* history = document::GetActiveHistory();
  // The undo group and the suspended marks are both closed below whether or not the insertion
  // works; a return in between would leave them open.
  if (history) history->BeginUndoGroup();
  CSymbol* own = symbol.Mutable();
  document::CSelection* marks = view->SuspendSelectionMarks();
  document::SymbolNode* node = document::InsertSymbolInLayer(nullptr, own, &layer->Symbols(),
                                                             nullptr, document::UNDO_PASTE, view);
  if (node) {
    uint16_t index = 0;
    if (document::CPage* page = view->Page())
      while (index < page->LayerCount() && page->LayerAt(index) != layer) ++index;
    // Cleared only once the symbol is in the layer, so a failed insertion does not lose the old
    // selection here.
    view->selection.Clear();
    view->selection.SelectNode(index, layer->Symbols(), node);
    view->selection.Commit();
  }
  view->ResumeSelectionMarks(marks);
  if (history) {
    history->EndUndoGroup();
    if (node && !history->Modified()) history->SetModified(1);
    history->UpdateUndoState();
  }
  return node ? 1 : 0;
}

UINT BestPasteFormat(const CClipboard& clipboard) {
  if (clipboard.HasNativeData()) return clipboard.nativeFormat;
  const std::vector<UINT>& formats = clipboard.PriorityList();
  std::vector<UINT> present;
  // Zero entries are dropped and the order, which sets the preference, is kept.
  for (UINT f : formats)
    if (f) present.push_back(f);
  UINT found = 0;
  if (present.empty() || !clipboard.GetPriorityFormat(present.data(), int(present.size()), found))
    return 0;
  return found;
}

}  // namespace ole
