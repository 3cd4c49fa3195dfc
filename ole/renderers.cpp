/*
 * Builds the clipboard data for each format a Copy offers, and reads native drawing data and text
 * links back. CopySelectionToClipboard wraps the selection in one renderer per format and hands
 * each to the clipboard, which may call Render later, so a renderer takes what it needs in its
 * constructor and keeps it. Render returns a handle, or 0 when there is nothing to give. Text
 * links work differently: the block carries only a process id and a token, and the text stays in a
 * map in this process for as long as its renderer lives.
 */
#include "ole/renderers.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

#include "document/drawing.h"
#include "document/pictureitem.h"
#include "document/textsymbol.h"
#include "document/viewrecord.h"
#include "foundation/taskregistry.h"
#include "graphics/ditherbrush.h"
#include "graphics/engine.h"
#include "graphics/rendercontext.h"
#include "nativefile/clipboarddrawing.h"
#include "ole/drawoleitem.h"
#include "stream/drawingstream.h"
#include "text/rtfwriter.h"
#include "text/styledtext.h"
#include "text/textblock.h"
#include "win/gdi.h"
#include "win/kernel.h"

namespace ole {

namespace {

// The size counts the terminating NUL, which text formats need to mark their end: "abc" makes a
// block of 4 bytes. The block is handed over unlocked and belongs to the caller; a block that
// can't be locked is freed here.
HGLOBAL NewTextBlock(const std::string& text) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, DWORD(text.size() + 1));
  if (!block) return 0;
  char* p = static_cast<char*>(GlobalLock(block));
  if (!p) {
    GlobalFree(block);
    return 0;
  }
  std::memcpy(p, text.c_str(), text.size() + 1);
  GlobalUnlock(block);
  return block;
}

// Looks only at the symbols of the list itself. The cast yields null for a picture that is not
// CPictureData, so such a picture never counts as an OLE item.
bool HoldsOleItem(const SymbolList& symbols) {
  for (auto* n = symbols.GetHeadPosition(); n; n = SymbolList::Next(n)) {
    const document::CSymbol* symbol = SymbolList::GetAt(n);
    if (!symbol || symbol->Type() != document::SYMTYPE_OLE) continue;
    const auto* picture =
        dynamic_cast<const document::CPictureData*>(document::GetPictureOfSymbol(symbol));
    if (picture && picture->Key() == kOleItemKey) return true;
  }
  return false;
}

bool HoldsText(const SymbolList& symbols) {
  for (auto* n = symbols.GetHeadPosition(); n; n = SymbolList::Next(n))
    if (const document::CSymbol* s = SymbolList::GetAt(n); s && s->Type() == document::SYMTYPE_TEXT)
      return true;
  return false;
}

// The texts handed out under ONX_TXT, by token.
std::map<uint32_t, std::string>& TextLinks() {
  // An entry lives exactly as long as its CTextLinkRenderer: the constructor adds it and the
  // destructor erases it.
  static std::map<uint32_t, std::string> links;
  return links;
}
// Shared by all text link renderers and taken without a lock, so they must be created on one
// thread.
uint32_t g_nextToken = 1;

// The layout that CTextLinkRenderer::Render writes and ResolveTextLink reads; both sides take its
// size from here, so a change to the fields alters both together.
struct TextLinkBlock {
  uint32_t process;
  uint32_t token;
};

}  // namespace

// --- Selection renderers -----------------------------------------------------------------

CSelectionRenderer::CSelectionRenderer(const SymbolList& symbols, bool cloneTexts) {
  // A null entry is passed over and leaves the renderer valid. A failed clone or insertion marks
  // it invalid, since the list would then lack a symbol; the copy code drops such a renderer
  // instead of offering part of the selection.
  for (auto* n = symbols.GetHeadPosition(); n; n = SymbolList::Next(n)) {
    const document::CSymbol* symbol = SymbolList::GetAt(n);
    if (!symbol) continue;
    if (cloneTexts && symbol->Type() == document::SYMTYPE_TEXT) {
      foundation::SharedRef<document::CSymbol> clone(symbol->Copy());
      if (!clone || !m_symbols.InsertRefBefore(nullptr, clone)) m_valid = false;
    } else if (!m_symbols.InsertRefBefore(nullptr, SymbolList::RefAt(n))) {
      m_valid = false;
    }
  }
}

UINT CNativeRenderer::GetFormat() const {
  const CClipboard* clipboard = GetClipboard();
  return clipboard ? clipboard->nativeFormat : 0;
}

// The drawing goes out compressed and with 0 as the limit, whereas COleNativeRenderer stores it
// uncompressed and passes NATIVE_SIZE_LIMIT.
HANDLE CNativeRenderer::Render() {
  HGLOBAL out = 0;
  RenderNativeToGlobal(out, stream::BLOCKMETHOD_LZW11, 0, m_symbols);
  return out;
}

UINT COleNativeRenderer::GetFormat() const {
  return RegisterClipboardFormat("Native");
}

HANDLE COleNativeRenderer::Render() {
  HGLOBAL out = 0;
  RenderNativeToGlobal(out, stream::BLOCKMETHOD_STORED, NATIVE_SIZE_LIMIT, m_symbols);
  return out;
}

// The copy loop writes no terminators: it skips one byte after each name and relies on
// GMEM_ZEROINIT for the NULs, so the block must be allocated zeroed. With a class name of 10
// characters and two empty names, used is 15, the block is 128 bytes, and the names start at
// offsets 0, 11 and 12.
HGLOBAL MakeLinkData(const std::string& className, const std::string& document,
                     const std::string& item) {
  const size_t used = className.size() + document.size() + item.size() + 5;
  const size_t size = used < 128 ? 128 : used;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_ZEROINIT, DWORD(size));
  if (!block) return 0;
  char* p = static_cast<char*>(GlobalLock(block));
  if (!p) {
    GlobalFree(block);
    return 0;
  }
  size_t at = 0;
  for (const std::string* s : {&className, &document, &item}) {
    std::memcpy(p + at, s->data(), s->size());
    at += s->size() + 1;
  }
  GlobalUnlock(block);
  return block;
}

// Both names come from the program's string table, with the English text standing in when a string
// loads empty. Any negative page means the master page.
std::string LinkItemName(int32_t page) {
  if (page < 0) {
    std::string name = LoadProgramString(119);
    return name.empty() ? "Master Page" : name;
  }
  std::string format = LoadProgramString(30);
  if (format.empty()) format = "Page %u";
  char text[64] = {};
  std::snprintf(text, sizeof text, format.c_str(), unsigned(page));
  return text;
}

UINT COwnerLinkRenderer::GetFormat() const {
  return RegisterClipboardFormat("OwnerLink");
}

HANDLE COwnerLinkRenderer::Render() {
  // The empty document and item still take their NULs, so a reader finds three names.
  return MakeLinkData(kOleClassName, "", "");
}

CObjectLinkRenderer::CObjectLinkRenderer(const SymbolList& symbols)
    : CSelectionRenderer(symbols, false) {
  // Starts invalid so that the early return for a missing view, drawing or file name leaves a
  // renderer that is neither offered nor rendered.
  m_valid = false;
  document::CViewRecord* view = document::GetActiveView();
  const document::CDrawing* drawing = view ? view->position.drawing : nullptr;
  if (!drawing || drawing->FileName().empty()) return;
  // Stays 0 when there is no page list or the current page is not found in it. Otherwise it is the
  // zero-based position, so the third page gives 2, while a master list gives -1, which
  // LinkItemName turns into the master page's name.
  int32_t index = 0;
  const document::CPageListPart* pages = view->position.pageList;
  if (pages && pages->Role() == document::PAGELIST_MASTER) {
    index = -1;
  } else if (pages) {
    for (uint32_t i = 0; i < pages->PageCount(); ++i)
      if (pages->PageAt(i) == view->position.page) index = int32_t(i);
  }
  // The path is cut to its first 128 characters.
  m_document = drawing->FileName().substr(0, 128);
  m_item = LinkItemName(index);
  m_valid = true;
}

CObjectLinkRenderer::CObjectLinkRenderer(const SymbolList& symbols, const std::string& document,
                                         int32_t page)
    : CSelectionRenderer(symbols, false), m_document(document), m_item(LinkItemName(page)) {
  // Keeps a failure of the base constructor and adds the rule that a link needs a document name.
  m_valid = m_valid && !document.empty();
}

UINT CObjectLinkRenderer::GetFormat() const {
  return RegisterClipboardFormat("ObjectLink");
}

HANDLE CObjectLinkRenderer::Render() {
  if (!m_valid) return 0;
  return MakeLinkData(kOleClassName, m_document, m_item);
}

HANDLE CPictureRenderer::Render() {
  return RenderMetafilePicture(m_symbols, m_target);
}

// The block holds only a handle to the metafile, so freeing the block alone would leak the
// metafile; it is deleted first, while the block is locked. A block too small for a METAFILEPICT
// is not read, but is still freed.
void CPictureRenderer::FreeData(HANDLE data) {
  if (!data) return;
  if (GlobalSize(HGLOBAL(data)) >= sizeof(METAFILEPICT))
    if (auto* pict = static_cast<METAFILEPICT*>(GlobalLock(HGLOBAL(data)))) {
      if (pict->hMF) DeleteMetaFile(pict->hMF);
      GlobalUnlock(HGLOBAL(data));
    }
  GlobalFree(HGLOBAL(data));
}

// Multiplies the horizontal scales of the two transforms: 0.05 from world to view and 2 from view
// to device give 0.1. Callers read 0 as no scale known.
double ActiveViewScale() {
  document::CViewRecord* view = document::GetActiveView();
  if (!view || !view->context) return 0;
  const graphics::CTransformState& t = view->context->Transform();
  return t.WorldToView().m11 * t.ViewToDevice().m11;
}

// The view's scale is fetched here and not in Render, so a delayed bitmap keeps the zoom of the
// moment of copying even if the view changes or closes. It can still be 0 without a view, and
// Render then reports that no scale is given.
CBitmapRenderer::CBitmapRenderer(const SymbolList& symbols, const TargetSize& target, double scale)
    : CSelectionRenderer(symbols, true),
      m_target(target),
      m_scale(scale > 0 ? scale : ActiveViewScale()) {}

HANDLE CBitmapRenderer::Render() {
  return RenderSymbolBitmap(m_symbols, m_target, m_scale > 0, m_scale);
}

// A CF_BITMAP handle is a GDI object and not global memory. CDibRenderer inherits from this class
// but yields a memory block, which is why it overrides FreeData again to get back to the base
// release.
void CBitmapRenderer::FreeData(HANDLE data) {
  if (data) DeleteObject(data);
}

HANDLE CDibRenderer::Render() {
  return RenderSymbolDib(m_symbols, m_target, m_scale > 0, m_scale);
}

// A plain record holds its characters directly; for others they are gathered from the layout, and
// a result of 0 or less counts as no text.
std::string SymbolText(const document::CSymbol* symbol) {
  const text::CTextBlock* block = text::AsTextBlock(document::GetSymbolTextBlock(symbol));
  if (!block) return {};
  if (block->Record().plain) return block->Record().text;
  std::string chars;
  if (text::GetSymbolPlainText(block->Layout(), chars, block->Record()) <= 0) return {};
  return chars;
}

HANDLE CTextRenderer::Render() {
  std::string all;
  bool any = false;
  for (auto* n = m_symbols.GetHeadPosition(); n; n = SymbolList::Next(n)) {
    const document::CSymbol* symbol = SymbolList::GetAt(n);
    if (!symbol || symbol->Type() != document::SYMTYPE_TEXT) continue;
    const std::string text = SymbolText(symbol);
    // Empty texts are skipped before the separator is added, so "A", "" and "B" give "A", one line
    // feed and "B".
    if (text.empty()) continue;
    if (any) all.push_back('\n');
    all += text;
    any = true;
  }
  return any ? NewTextBlock(all) : 0;
}

// Works in two passes. texts and parts grow together, so equal indexes belong to the same symbol,
// and a block that yields no styled text enters neither. The runs pointers are borrowed from the
// blocks in m_symbols, which outlive the call.
HANDLE CRtfRenderer::Render() {
  std::vector<textengine::CStyledString> texts;
  std::vector<text::RtfText> parts;
  for (auto* n = m_symbols.GetHeadPosition(); n; n = SymbolList::Next(n)) {
    const document::CSymbol* symbol = SymbolList::GetAt(n);
    if (!symbol || symbol->Type() != document::SYMTYPE_TEXT) continue;
    // GetBlockStyledText takes a block that is not const; the text symbols in this list are the
    // clones made by the constructor.
    auto* block =
        const_cast<text::CTextBlock*>(text::AsTextBlock(document::GetSymbolTextBlock(symbol)));
    textengine::CStyledString styled;
    if (!block || !text::GetBlockStyledText(*block, styled)) continue;
    texts.push_back(std::move(styled));
    parts.push_back({nullptr, block->Record().runs.get()});
  }
  if (texts.empty()) return 0;
  // The pointers are set only now because push_back can move the elements of texts, which would
  // leave earlier pointers dangling.
  for (size_t i = 0; i < parts.size(); ++i) parts[i].styled = &texts[i];
  std::string rtf;
  text::WriteRtfDocument(rtf, parts);
  return NewTextBlock(rtf);
}

HANDLE CStringRenderer::Render() {
  return NewTextBlock(m_text);
}

// The base first copies the ANSI text, which gives m_text the right length; the conversion then
// overwrites it byte for byte, so the length stays the same.
COemStringRenderer::COemStringRenderer(const std::string& ansi) : CStringRenderer(ansi) {
  if (!m_text.empty()) AnsiToOemBuff(ansi.c_str(), m_text.data(), UINT(ansi.size()));
}

// The text is registered at once, so the token resolves even before the block is rendered.
CTextLinkRenderer::CTextLinkRenderer(UINT format, std::string styledText)
    : m_format(format), m_token(g_nextToken++) {
  TextLinks()[m_token] = std::move(styledText);
}

CTextLinkRenderer::~CTextLinkRenderer() {
  TextLinks().erase(m_token);
}

HANDLE CTextLinkRenderer::Render() {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, sizeof(TextLinkBlock));
  auto* p = block ? static_cast<TextLinkBlock*>(GlobalLock(block)) : nullptr;
  // Covers both a failed allocation and a failed lock; only the second leaves a block to free.
  if (!p) {
    if (block) GlobalFree(block);
    return 0;
  }
  p->process = uint32_t(getpid());
  p->token = m_token;
  GlobalUnlock(block);
  return block;
}

// The outputs are written only on success. The block is copied out before it is unlocked, because
// the pointer is not valid afterwards.
bool ResolveTextLink(HGLOBAL block, std::string& styledText, uint32_t* token) {
  if (!block || GlobalSize(block) < sizeof(TextLinkBlock)) return false;
  const auto* p = static_cast<const TextLinkBlock*>(GlobalLock(block));
  if (!p) return false;
  const TextLinkBlock link = *p;
  GlobalUnlock(block);
  // Must come before the lookup: tokens start at 1 in every process, so another process's token 1
  // could otherwise name an unrelated text here.
  if (link.process != uint32_t(getpid())) return false;
  auto it = TextLinks().find(link.token);
  if (it == TextLinks().end()) return false;
  styledText = it->second;
  if (token) *token = link.token;
  return true;
}

int16_t ReadNativeData(CClipboard& clipboard, SymbolList& symbols) {
  HANDLE data = 0;
  if (!clipboard.nativeFormat || !clipboard.GetData(clipboard.nativeFormat, data) || !data)
    return 0;
  return nativefile::ReadClipboardDrawing(HGLOBAL(data), symbols);
}

// --- Copy ---------------------------------------------------------------------------------

// A copy of the program's display palette, placed at once, while the screen is a palette
// device and the engine sweeps its palette.
void PutDisplayPalette(const CClipboard& clipboard) {
  // Opens the clipboard itself and adds to what is already there without emptying it, so it has to
  // run after the put that empties.
  const HWND owner = clipboard.GetOwnerWindow();
  if (!owner || !OpenClipboard(owner)) return;
  const graphics::EngineGlobals& engine = graphics::Engine();
  if (engine.settings.enableSweepingPalette &&
      graphics::HasDevCap(engine.screenCaps, graphics::DEVCAPS_PALETTE)) {
    // Leaves out the reserved system colours: 256 entries with 20 reserved give 236.
    const int32_t size = int32_t(engine.screenCaps.sizePalette) - engine.screenCaps.numReserved;
    if (const HPALETTE palette = graphics::CreateEnginePalette(size)) {
      // Once SetClipboardData succeeds the system owns the palette, so it is deleted here only on
      // failure.
      if (!SetClipboardData(CF_PALETTE, palette)) DeleteObject(palette);
    }
  }
  CloseClipboard();
}

int16_t CopySelectionToClipboard(const SymbolList& symbols, bool noLink) {
  CClipboard* clipboard = GetClipboard();
  if (!clipboard) return 1;
  // With an OLE item in the selection the formats that follow this flag are put at once;
  // COleNativeRenderer is passed as delayed in either case, and COwnerLinkRenderer never is.
  const bool delay = !HoldsOleItem(symbols);
  auto put = [&](std::unique_ptr<CSelectionRenderer> renderer, bool delayed, bool empty) {
    if (!renderer || !renderer->IsValid()) return int16_t(0);
    return clipboard->PutRenderer(std::move(renderer), delayed, empty);
  };
  // The only put that asks for emptying, so it must stay first; anywhere later it would clear the
  // formats placed before it.
  put(std::make_unique<CNativeRenderer>(symbols), delay, true);
  const int16_t native = put(std::make_unique<COleNativeRenderer>(symbols), true, false);
  if (!noLink) put(std::make_unique<CObjectLinkRenderer>(symbols), delay, false);
  // OwnerLink describes the owner of the Native data, so it is offered only when that data was
  // accepted.
  if (native) put(std::make_unique<COwnerLinkRenderer>(symbols), false, false);
  put(std::make_unique<CPictureRenderer>(symbols, TargetSize{}), delay, false);
  // Read once so that the DIB and the bitmap are made at the same scale.
  const double scale = ActiveViewScale();
  put(std::make_unique<CDibRenderer>(symbols, TargetSize{}, scale), delay, false);
  put(std::make_unique<CBitmapRenderer>(symbols, TargetSize{}, scale), delay, false);
  PutDisplayPalette(*clipboard);
  if (HoldsText(symbols)) {
    if (clipboard->rtfFormat)
      put(std::make_unique<CRtfRenderer>(symbols, clipboard->rtfFormat), delay, false);
    put(std::make_unique<CTextRenderer>(symbols), delay, false);
  }
  return 1;
}

}  // namespace ole
