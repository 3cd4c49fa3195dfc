// Shapes in the drawing stream: the shape object frame (0xC0000070, the reference value, the
// class token, the class's records, the class end token, 0xC0000071) and the class tokens of
// the shape classes. A shape held by several symbols is written once and afterwards as a
// back reference, as symbols are.
#pragma once

#include <cstdint>

#include "foundation/sharedobject.h"

namespace stream {
class CDrawingStream;
}

namespace document {

class CShape;

enum : uint32_t {
  TOKEN_SHAPE_OBJECT = 0xC0000070,
  TOKEN_SHAPE_OBJECT_END = 0xC0000071,
  SHAPECLASS_ELLIPSE = 0x80000072,
  SHAPECLASS_LINE = 0x80000074,
  SHAPECLASS_POLYGON = 0x80000076,
  SHAPECLASS_COMPOUND = 0x80000078,
  SHAPECLASS_PATH = 0x8000007A,
  SHAPECLASS_RECT = 0x8000007C,

  RECORD_ELLIPSE_SHAPE = 112,
  RECORD_LINE_SHAPE = 113,
  RECORD_POLYGON_SHAPE = 114,
  RECORD_COMPOUND_CLOSED = 115,
  RECORD_PATH_NODES = 116,
  RECORD_RECT_SHAPE = 117,
};

// The class token of a shape type; 0 for the raw type and unknown types.
uint32_t ShapeClassToken(int16_t shapeType);
// A new, empty shape of the class a class token names (a compound with closed 1); null for
// a token of no shape class, or when memory runs out.
[[nodiscard]] CShape* CreateShapeForClassToken(uint32_t classToken);

// After 0xC0000070: the shape object up to and including 0xC0000071. out holds the shape
// read, the one a back reference names, or null (a back reference to nothing or to a shape
// still being read, or a shape of a class the program does not know, whose tokens are
// skipped). 0 when the object could not be read.
[[nodiscard]] int16_t ReadShape(stream::CDrawingStream& stream, foundation::SharedRef<CShape>& out);
// The shape's object frame with its records; a shape held twice or more is numbered.
[[nodiscard]] int16_t WriteShape(stream::CDrawingStream& stream, const CShape& shape);

}  // namespace document
