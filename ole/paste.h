// Paste: the clipboard's data made into symbols of the open drawing. The program's own drawing
// format gives its symbols back (straight from the pending copy while this program still owns
// the clipboard); a foreign format gives one new symbol: a metafile picture an embedded-object
// symbol, a bitmap, DIB or image a bitmap symbol, plain, OEM or Rich Text a text symbol.
// Every block on the clipboard may come from any process: each is checked against its size
// before it is read, and one that does not hold what its header says pastes nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "document/symbol.h"
#include "foundation/sharedobject.h"
#include "geometry/bounds.h"
#include "graphics/interiorfill.h"
#include "ole/clipboard.h"
#include "ole/selectiondata.h"
#include "win/windows.h"

namespace document {
class CPage;
}

namespace ole {

// The most characters a paste of plain text takes.
inline constexpr size_t kPasteTextLimit = 10000;
// The frame of pasted and imported text, in internal units.
inline constexpr geometry::BoundsL kPastedTextFrame = {0, 0, 100000, 100000};

// The text of a clipboard block: its characters up to the first NUL or the end of the block,
// at most limit of them, OEM characters (code page 850) converted to ANSI first; every CR LF
// pair becomes one CR. "" for a null block or one that cannot be locked.
std::string ReadTextFromGlobal(HGLOBAL block, bool oem, size_t limit = kPasteTextLimit);

// The symbols of the clipboard's drawing data, each referenced by the list: while this
// program owns the clipboard and its copy is still pending, the copied symbols themselves
// (texts, also those inside pictures, as clones of their own; the rest shared); otherwise
// the data as read back. Whether the list holds a symbol (it is emptied first).
int16_t PasteClipboardObjects(SymbolList& out, CClipboard& clipboard);

// The one symbol a foreign format's data makes (the clipboard names the program's formats);
// null for another format, for data that does not read, or when memory runs out.
foundation::SharedRef<document::CSymbol> SymbolFromClipboardData(CClipboard& clipboard, UINT format,
                                                                 HANDLE data);
// The same for the format's data on the clipboard; null too when the format is not there.
foundation::SharedRef<document::CSymbol> SymbolFromClipboard(CClipboard& clipboard, UINT format);

// Adds the symbol a foreign format makes to the active view's current layer as one undo step
// "&Undo Paste", selected, and marks the drawing changed; 1 on success. 0, with nothing added
// and no step, without an active view or layer, or when the format gives no symbol.
int16_t PasteClipboardData(CClipboard& clipboard, UINT format);

// Adds the symbol to the active view's current layer as one undo step "&Undo Paste",
// selected, and marks the drawing changed; 1 on success, 0 without an active view or layer.
int16_t InsertPastedSymbol(foundation::SharedRef<document::CSymbol> symbol);

// The best format to paste: the drawing format when it is there, else the first of the
// paste table on the clipboard; 0 when there is none.
UINT BestPasteFormat(const CClipboard& clipboard);

// A bitmap symbol of a packed DIB (checked against size first): source (0, 0, width - 1,
// height - 1), SRCCOPY, destination the physical size in internal units when given (both
// values positive), else the pixels as they show at the active view's zoom. Null for bytes
// that are no DIB.
foundation::SharedRef<document::CSymbol> BitmapSymbolFromPackedDib(
    const uint8_t* bytes, size_t size, const geometry::PointL* physical);
// The physical size of a packed DIB from its resolution (pixels per metre), rounded; false
// when the header is short or either resolution is not positive.
bool DibPhysicalSize(const BITMAPINFOHEADER& header, geometry::PointL& size);
// The size in internal units that width x height device pixels show at the active view's
// zoom (one pixel one screen pixel); 96 pixels an inch without a view.
geometry::PointL PixelsAtViewZoom(int32_t width, int32_t height);

// A new text symbol in the frame of pasted text with the current character, style and
// paragraph attributes, drawn in the fill given (black when null), with no outline: the plain
// text, or the characters of the Rich Text. Null when the block cannot be made or the Rich
// Text does not read.
foundation::SharedRef<document::CSymbol> NewPastedTextSymbol(const std::string& text, bool rtf,
                                                             const graphics::CInteriorFill* fill);

}  // namespace ole
