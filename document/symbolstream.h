// Symbols in the drawing stream: the object frame every symbol class is written in, the
// default symbol body that each class writes first (its property block, transform, pivot and
// attribute word, valid bounds and links), and the per-class bodies. The readers take what
// they know and skip the rest whole, so that a newer writer's additions are passed over.
//
// Frame: 0xC0000050, the reference value (0 for an object held once; a shared one is numbered
// the first time and afterwards written as its negative number with no body), the class
// token, the body, the class end token (class token + 1), 0xC0000051.
#pragma once

#include <cstdint>

#include "foundation/sharedobject.h"
#include "foundation/taskregistry.h"

namespace imaging {
class CImageData;
}
namespace stream {
class CDrawingStream;
}

namespace document {

class CDrawElement;
class CSymbol;

enum : uint32_t {
  TOKEN_SYMBOL_BODY = 0x80000052,
  TOKEN_SYMBOL_BODY_END = 0x80000053,
  TOKEN_SYMBOL_LINKS = 0x80000054,
  TOKEN_SYMBOL_LINKS_END = 0x80000055,
  TOKEN_SHARED_IMAGE = 0xC0000060,
  TOKEN_SHARED_IMAGE_END = 0xC0000061,
  TOKEN_DIMENSION_PART = 0x800000B2,
  TOKEN_DIMENSION_PART_END = 0x800000B3,
  TOKEN_DIMENSION_TEXT_BODY = 0x800000B0,
  TOKEN_DIMENSION_TEXT_BODY_END = 0x800000B1,
  TOKEN_DIMENSION_END = 0x800000B7,
  // The embedded item's record: no length, its data is the next chunk ("drbb"); bit 27 when
  // the item keeps its data as tokens.
  TOKEN_OLE_ITEM = 0x20000052,
  TOKEN_OLE_ITEM_TOKENS = 0x28000052,

  RECORD_SYMBOL_PLACEMENT = 80,
  RECORD_SYMBOL_SHAPE_BOUNDS = 81,
  RECORD_SYMBOL_BOUNDS = 82,
  RECORD_BITMAP_SYMBOL = 83,
  RECORD_DIMENSION_TEXT = 178,
  RECORD_DIMENSION_TEXT_FLAGS = 179,
  RECORD_DIMENSION_LINES = 182,
};

// The key under which a factory makes a dimension's text symbol: (4, 31).
inline constexpr uint32_t kDimensionTextFactoryKey = foundation::MakeHandlerKey(4, 31);
using DimensionTextFactory = int16_t (*)(foundation::SharedRef<CSymbol>& out);
// The key of the callback told after each symbol of a list is written (save progress).
inline constexpr uint32_t kSymbolWrittenKey = foundation::MakeHandlerKey(5, 32);
using SymbolWrittenCallback = void (*)();

// The default body, 0x80000052 ... 0x80000053: the base of every class's Write.
[[nodiscard]] int16_t WriteSymbolBody(stream::CDrawingStream& stream, const CSymbol& symbol);
// After 0x80000052: up to and including 0x80000053, into the symbol's own fields.
[[nodiscard]] int16_t ReadObjectAttributes(stream::CDrawingStream& stream, CSymbol& symbol);

// Appends other to the symbol's links as a file holds them (no check for doubles); false
// when memory runs out.
[[nodiscard]] bool AppendLinkAsRead(CSymbol& symbol, CSymbol* other);

// The five attribute slots of an element (a symbol, a page, a layer) as an attribute list,
// when any is set.
[[nodiscard]] int16_t WriteElementAttributeList(stream::CDrawingStream& stream,
                                                const CDrawElement& element);
// After 0x800000C0: the slots of the mask set on the element with overrides, its override
// word, in the flags' high word, so that the overrides stay as read.
[[nodiscard]] int16_t ReadElementAttributeList(stream::CDrawingStream& stream,
                                               CDrawElement& element, uint16_t overrides,
                                               uint16_t mask);
// The same for a symbol (its override word unchanged).
[[nodiscard]] int16_t WriteSymbolAttributes(stream::CDrawingStream& stream, const CSymbol& symbol);
[[nodiscard]] int16_t ReadSymbolAttributes(stream::CDrawingStream& stream, CSymbol& symbol,
                                           uint16_t mask);

// The shared image of a bitmap symbol: 0xC0000060, its reference value, TVAL_IMAGEREF,
// 0xC0000061.
[[nodiscard]] int16_t WriteSharedImage(stream::CDrawingStream& stream,
                                       const imaging::CImageData& image);
// After 0xC0000060: the image data read, the one a back reference names, or null.
[[nodiscard]] int16_t ReadSharedImage(stream::CDrawingStream& stream,
                                      foundation::SharedRef<imaging::CImageData>& out);

// Installs the stream's item writer and factories for the attributes that hold symbols, and
// the dimension classes: called once before drawings are read or written.
void RegisterSymbolStreamHandlers();

}  // namespace document
