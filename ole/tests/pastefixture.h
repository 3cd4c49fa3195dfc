// What the paste and import tests share: the clipboard fixture with the engines running (texts
// are composed), an active view of a drawing with its undo history, a second window that
// plays another program, and builders of the blocks other programs put on the clipboard.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "document/drawing.h"
#include "document/page.h"
#include "document/textsymbol.h"
#include "document/undohistory.h"
#include "document/viewrecord.h"
#include "graphics/tests/enginesession.h"
#include "ole/tests/olefixture.h"
#include "text/styledtext.h"
#include "text/textblock.h"
#include "textengine/enginepool.h"

namespace ole::fixtures {

using document::CSymbol;

// A packed DIB of the size and resolution, 24 bits, every pixel grey; the header's fields
// as given, the block as long as asked (the full size when 0).
inline HGLOBAL MakeDib(int32_t width, int32_t height, int32_t ppm, size_t blockSize = 0) {
  BITMAPINFOHEADER h{};
  h.biSize = 40;
  h.biWidth = width;
  h.biHeight = height;
  h.biPlanes = 1;
  h.biBitCount = 24;
  h.biXPelsPerMeter = ppm;
  h.biYPelsPerMeter = ppm;
  const size_t stride = ((size_t(width > 0 ? width : 1) * 24 + 31) / 32) * 4;
  const size_t full = 40 + stride * size_t(height > 0 ? height : 1);
  const size_t size = blockSize ? blockSize : full;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_ZEROINIT, DWORD(size));
  auto* p = static_cast<uint8_t*>(GlobalLock(block));
  std::memcpy(p, &h, std::min<size_t>(40, size));
  if (size > 40) std::memset(p + 40, 0x80, size - 40);
  GlobalUnlock(block);
  return block;
}

inline HGLOBAL MakeText(const std::string& bytes, bool terminate = true) {
  HGLOBAL block =
      GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, DWORD(bytes.size() + (terminate ? 1 : 0)));
  auto* p = static_cast<char*>(GlobalLock(block));
  std::memcpy(p, bytes.data(), bytes.size());
  if (terminate) p[bytes.size()] = 0;
  GlobalUnlock(block);
  return block;
}

class PasteTest : public ClipboardTest {
 protected:
  void SetUp() override {
    ClipboardTest::SetUp();
    ASSERT_TRUE(m_engine.StockMade());
    ASSERT_TRUE(textengine::InitTextEngine());
    view.position.drawing = &drawing;
    document::SetActiveView(&view);
    document::SetActiveHistory(&history);
    other = NewWindow("OlePasteOther", &DefWindowProc);
  }
  void TearDown() override {
    document::SetActiveHistory(nullptr);
    document::SetActiveView(nullptr);
    view.selection.Clear();
    layerList().ReleaseListItems();
    if (IsWindow(other)) DestroyWindow(other);
    textengine::ShutdownTextEngine();
    ClipboardTest::TearDown();
  }
  document::SymbolList& layerList() { return view.CurrentLayer()->Symbols(); }
  // Another program fills the clipboard with these blocks.
  void PutForeign(std::vector<std::pair<UINT, HANDLE>> blocks) {
    ASSERT_TRUE(OpenClipboard(other));
    EmptyClipboard();
    for (auto& [format, data] : blocks) SetClipboardData(format, data);
    CloseClipboard();
  }
  const CSymbol* Only() {
    EXPECT_EQ(layerList().GetCount(), 1u);
    return layerList().IsEmpty() ? nullptr
                                 : document::SymbolList::GetAt(layerList().GetHeadPosition());
  }
  const text::CTextBlock* TextBlockOf(const CSymbol* s) {
    if (!s || s->Type() != document::SYMTYPE_TEXT) return nullptr;
    return text::AsTextBlock(static_cast<const document::CTextSymbol*>(s)->Block());
  }
  std::string PlainText(const CSymbol* s) {
    const text::CTextBlock* b = TextBlockOf(s);
    std::string out;
    if (b) text::GetSymbolPlainText(b->Layout(), out, b->Record());
    return out;
  }

  graphics::test::CEngineSession m_engine;
  document::CDrawing drawing;
  document::CViewRecord view;
  document::CUndoManager history;
  HWND other = 0;
};

}  // namespace ole::fixtures
