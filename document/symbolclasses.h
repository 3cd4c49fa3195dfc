// The class codes under which the drawing stream stores the symbol classes, and the table
// through which the stream's reader makes an object for a class code. The document model's
// own classes are built in; classes that live in higher layers (text symbols, dimension
// classes) register a factory for their codes, which then takes precedence. Codes with bits
// 0x8800 in their high word name a factory in the task's handler registry instead (the 3D
// scene pictures); the reader looks those up itself.
#pragma once

#include <cstdint>
#include <memory>

namespace document {

class CSymbol;

enum : uint32_t {
  CLASSCODE_METAFILE_SYMBOL = 0x80000056,
  CLASSCODE_BITMAP_SYMBOL = 0x80000058,
  CLASSCODE_OLE_SYMBOL = 0x8000005A,
  CLASSCODE_GROUP_SYMBOL = 0x8000005C,
  CLASSCODE_TEXT_SYMBOL = 0x8000005E,
  CLASSCODE_CLIPPED_METAFILE_SYMBOL = 0x80000062,
  CLASSCODE_TEXT_SYMBOL_VARIANT = 0x80000064,
  CLASSCODE_CLIPPED_GROUP_SYMBOL = 0x80000066,
  CLASSCODE_SCENE_PICTURE = 0x88000090,
  CLASSCODE_SCENE_PICTURE_2 = 0x88000092,
  CLASSCODE_DIMENSION_1 = 0x800000B6,
  CLASSCODE_DIMENSION_2 = 0x800000B8,
  CLASSCODE_DIMENSION_3 = 0x800000BA,
};

// Whether the code names a factory of the task's handler registry.
constexpr bool IsFactoryClassCode(uint32_t code) {
  return (code & 0x88000000u) == 0x88000000u;
}

// A new, empty object of a class (its constructor's defaults), or null when memory runs out.
using SymbolFactory = std::unique_ptr<CSymbol> (*)();

// Registers (or, with null, removes) the factory of a class code; a registered factory
// takes precedence over the built-in class of the code.
void RegisterSymbolClass(uint32_t code, SymbolFactory factory);
// Whether a class (built in or registered) has the code; without one the reader keeps the
// object raw.
bool HasSymbolClass(uint32_t code);
// The new object of the class; null for a code without a class and when memory runs out.
std::unique_ptr<CSymbol> CreateSymbolForClassCode(uint32_t code);

}  // namespace document
