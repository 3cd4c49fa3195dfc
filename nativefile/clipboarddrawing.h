// Symbols on the clipboard and in OLE native data: a memory drawing stream whose form holds
// the chunk "drwl" with a symbol list (0x80000046, each symbol as an object, 0x80000047).
// Older programs put a drawing of the older format there instead (bytes 9 to 11 of the
// block are 1, 255 and 2); its symbols are taken from every layer of every page.
#pragma once

#include <cstdint>

#include "document/sharedlist.h"
#include "document/symbol.h"
#include "win/mmsystem.h"
#include "win/windows.h"

namespace nativefile {

inline constexpr FOURCC kClipboardSymbolChunk = mmioFOURCC('d', 'r', 'w', 'l');

// Appends the block's symbols to the list, in their order (pages, layers, symbols for an
// older drawing). A block that is neither form, or whose symbols cannot all be read, is
// refused: error (2,6) goes to the stream's error report, the list is left as it was and the
// result is 0. A stream that cannot be set up is error (2,7).
[[nodiscard]] int16_t ReadClipboardDrawing(HGLOBAL block,
                                           document::SharedList<document::CSymbol>& list);

// A new movable block of the symbols in the clipboard form, in blocks of the method (the
// stream stores a block whose coding is not shorter); 0 when it cannot be written.
[[nodiscard]] HGLOBAL WriteClipboardDrawing(const document::SharedList<document::CSymbol>& list,
                                            uint16_t blockMethod = 0x3000);

}  // namespace nativefile
