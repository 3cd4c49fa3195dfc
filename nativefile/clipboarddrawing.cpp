/*
 * Moves symbols between a list in memory and a global memory block. Reading tries the block as a
 * drawing stream first and as an older drawing only when that stream will not open; a stream that
 * opens but holds no usable symbol chunk is refused without trying the older form. Both ways
 * gather into a private list, and the caller's list changes only in the last step. Writing builds
 * a memory stream with one symbol chunk, and closing it yields the block.
 */
#include "nativefile/clipboarddrawing.h"

#include <memory>

#include "document/drawing.h"
#include "document/objectstream.h"
#include "document/page.h"
#include "foundation/alloc.h"
#include "nativefile/olddrawing.h"
#include "stream/drawingstream.h"
#include "stream/tokens.h"

namespace nativefile {

namespace {

using SymbolList = document::SharedList<document::CSymbol>;

// The chunk "drwl" at the form's level, entered; false when the form has none.
bool EnterSymbolChunk(stream::CDrawingStream& stream) {
  stream.AscendChunk(0);
  for (;;) {
    uint32_t isList = 0, id = 0;
    if (stream.DescendChunk(isList, id) != 1) return false;
    if (!isList && id == kClipboardSymbolChunk) return true;
    // Leaves the chunk just entered, so that the next descent finds the one behind it and not
    // something inside it.
    stream.AscendChunk(-1);
  }
}

int16_t ReadSymbolChunk(stream::CDrawingStream& stream, SymbolList& read) {
  if (!EnterSymbolChunk(stream)) return 0;
  uint32_t token;
  if (!stream::ReadToken(stream, token) || token != stream::TOKEN_SYMBOL_LIST) return 0;
  // Cleared here so that the test below speaks for the symbol list alone: a list cut short is
  // refused even when ReadSymbolList reports success.
  stream.ClearRanOut();
  const int16_t result = document::ReadSymbolList(stream, read);
  return result && !stream.RanOut() && stream.Severity() < stream::STREAMSEV_ERROR;
}

// Every symbol of every layer of every page, in order; the layers are emptied.
bool TakeOlderDrawingSymbols(document::CDrawing& drawing, SymbolList& read) {
  for (const auto& part : drawing.Parts()) {
    auto* pages = dynamic_cast<document::CPageListPart*>(part.get());
    if (!pages) continue;
    for (uint32_t p = 0; p < pages->PageCount(); ++p) {
      document::CPage* page = pages->PageAt(p);
      if (!page) continue;
      for (uint32_t l = 0; l < page->LayerCount(); ++l) {
        document::CLayer* layer = page->LayerAt(l);
        if (!layer) continue;
        SymbolList& symbols = layer->Symbols();
        for (auto pos = symbols.GetHeadPosition(); pos; pos = SymbolList::Next(pos)) {
          if (!read.InsertRefBefore(nullptr, SymbolList::RefAt(pos))) return false;
        }
        // Emptied only after the whole layer is in read. The older drawing is destroyed before
        // AppendAll runs, so read must hold the symbols on its own by then.
        symbols.ReleaseListItems();
      }
    }
  }
  return true;
}

// The symbols read go to the end of the list, all or none.
bool AppendAll(SymbolList& read, SymbolList& list) {
  // With nothing to keep, a swap takes the symbols without inserting, and the code below can count
  // on a real tail.
  if (list.IsEmpty()) {
    list.Swap(read);
    return true;
  }
  // The old tail marks where to undo to: if a list of 3 fails on the third insertion, the two
  // added are removed until the tail is item 3 again.
  const SymbolList::Position last = list.GetTailPosition();
  for (auto pos = read.GetHeadPosition(); pos; pos = SymbolList::Next(pos)) {
    if (!list.InsertRefBefore(nullptr, SymbolList::RefAt(pos))) {
      while (list.GetTailPosition() != last) list.RemoveAt(list.GetTailPosition());
      return false;
    }
  }
  return true;
}

}  // namespace

int16_t ReadClipboardDrawing(HGLOBAL block, SymbolList& list) {
  stream::CDrawingStream stream(0, stream::STREAMFLAG_MEMORY_ARG, nullptr, 0, 0);
  if (!stream.AllocBuffers()) {
    stream.SetError(stream::STREAMERR_MEMORY);
    return 0;
  }
  SymbolList read;
  int16_t result = 0;
  if (block && stream.OpenForRead(nullptr, block)) {
    result = ReadSymbolChunk(stream, read);
    stream.Close(0, nullptr);
  } else if (IsOldFormatClipboardData(block)) {
    // The check above looks at bytes 9 to 11 only when the block holds them.
    std::unique_ptr<document::CDrawing> drawing = foundation::TryNew<document::CDrawing>();
    if (!drawing) {
      stream.SetError(stream::STREAMERR_MEMORY);
      return 0;
    }
    result = ReadOldDrawingFile(*drawing, "", block) && TakeOlderDrawingSymbols(*drawing, read);
  }
  if (!result) {
    stream.SetError(stream::STREAMERR_IO);
    return 0;
  }
  if (!AppendAll(read, list)) {
    stream.SetError(stream::STREAMERR_MEMORY);
    return 0;
  }
  return 1;
}

HGLOBAL WriteClipboardDrawing(const SymbolList& list, uint16_t blockMethod) {
  int16_t wrote = 0;
  const std::unique_ptr<stream::CDrawingStream> stream = stream::WriteNumberedByUse(
      [blockMethod]() -> std::unique_ptr<stream::CDrawingStream> {
        auto made = foundation::TryNew<stream::CDrawingStream>(
            blockMethod, stream::STREAMFLAG_MEMORY_ARG, nullptr, 0, stream::FORMAT_VERSION_41);
        if (!made || !made->AllocBuffers() || !made->OpenForWrite(nullptr)) return nullptr;
        return made;
      },
      [&](stream::CDrawingStream& s) -> int16_t {
        uint32_t isList = 0, id = kClipboardSymbolChunk;
        return s.DescendChunk(isList, id) == 1 && document::WriteSymbolList(s, list) &&
               s.AscendChunk(0);
      },
      wrote);
  HGLOBAL block = 0;
  // Close is told whether the body was written, and its block counts only when it succeeds.
  if (!stream || !stream->Close(wrote, &block)) return 0;
  return block;
}

}  // namespace nativefile
