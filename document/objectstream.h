// Objects in the drawing stream: the frame that every symbol is written in (0xC0000050, its
// reference value, its class token, the body, the class end token, 0xC0000051), the making
// of the object a class token names, and symbol lists (0x80000046 ... 0x80000047).
//
// An object held by several holders is written once under a positive number and afterwards
// as a back reference (its negative number). A back reference to an object still being
// read (the object itself, or one that contains the reader's position) would make an object
// contain itself: it yields null. Objects nest at most CDrawingStream::kMaxObjectNesting
// deep.
#pragma once

#include <cstdint>
#include <memory>

#include "document/sharedlist.h"
#include "foundation/sharedobject.h"
#include "foundation/taskregistry.h"

namespace stream {
class CDrawingStream;
}

namespace document {

class CSymbol;

// A factory that a class token with bits 0x8800 in its high word names by its registry key:
// a new, empty object of its class, which ReadObject then reads.
using ObjectFactory = std::unique_ptr<CSymbol> (*)(stream::CDrawingStream& stream);
// Registers (null: removes) an object factory in the current task's registry. Only keys
// registered here are taken from files as object factories: a file cannot make the reader
// call a handler of another kind under its key.
void RegisterObjectFactory(uint32_t key, ObjectFactory factory);
ObjectFactory FindObjectFactory(uint32_t key);

// After 0xC0000050: the object up to and including 0xC0000051. out holds the object read, the
// one a back reference names, or null for a back reference to nothing (or to an object
// still being read). 0 when the object could not be read.
[[nodiscard]] int16_t ReadObject(stream::CDrawingStream& stream,
                                 foundation::SharedRef<CSymbol>& out);
// A link of holder to the object numbered number, which is still being read (a linked pair
// names each other): made once that object has been read whole, dropped when its reading
// fails, so that a damaged file leaves no pair holding each other.
[[nodiscard]] bool DeferLink(stream::CDrawingStream& stream, CSymbol& holder, int32_t number);
// The end of the reading of the object numbered number, once its entry was left: the links
// deferred to it are made when it was read whole (read not 0) and dropped otherwise, and an
// object whose reading failed leaves the stream's table. Answers read, or 0 when a link
// could not be made.
[[nodiscard]] int16_t FinishObjectRead(stream::CDrawingStream& stream, int32_t number,
                                       CSymbol& object, int16_t read);

// After 0x80000046: appends each object to the list up to 0x80000047; other tokens are
// skipped. An object that cannot be read fails the list.
[[nodiscard]] int16_t ReadSymbolList(stream::CDrawingStream& stream, SharedList<CSymbol>& list);
// 0x80000046, each symbol's own object frame (its Write), 0x80000047.
[[nodiscard]] int16_t WriteSymbolList(stream::CDrawingStream& stream,
                                      const SharedList<CSymbol>& list);

}  // namespace document
