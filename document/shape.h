// The shape base: the geometry of a basic symbol (a rectangle, an ellipse or arc, a regular
// polygon or star, a line, a free path, or a compound figure whose members are symbols), in
// the symbol's own coordinates. Shapes are shared: several symbols hold one shape, and a
// holder changes it only after making its reference private (SharedRef::Mutable), and then
// marks its symbol modified.
//
// Shapes live with the symbols rather than with the geometry because they measure and draw
// themselves through a render context and because a compound shape holds symbols.
#pragma once

#include <cstdint>

#include "document/sharedlist.h"
#include "foundation/sharedobject.h"
#include "geometry/bounds.h"
#include "geometry/matrix.h"
#include "geometry/path.h"

namespace graphics {
class CRenderContext;
}
namespace stream {
class CDrawingStream;
}

namespace document {

class CSymbol;
class CCompoundShape;
class CPathShape;

// The shape type word, fixed at construction.
enum : int16_t {
  SHAPE_RAW = 0,
  SHAPE_RECT = 1,
  SHAPE_ELLIPSE = 2,
  SHAPE_POLYGON = 3,
  SHAPE_LINE = 4,
  SHAPE_PATH = 5,
  SHAPE_COMPOUND = 6,
};

class CShape : public foundation::CSharedObject {
 public:
  int16_t ShapeType() const { return m_type; }

  // The sixteen operations, in their order (the destructor comes first).
  // A copy: Duplicate.
  [[nodiscard]] CSharedObject* Clone() const override;
  // A new path shape with the same outline, or null (no outline, or no memory).
  [[nodiscard]] virtual CShape* ConvertToPath() const { return nullptr; }
  // The shape's bounds under the context's transform and attributes, in world units; kind
  // is not used by shapes, flags go on to Draw. 0 on failure.
  virtual int16_t CalcBounds(graphics::CRenderContext& ctx, geometry::BoundsL& out, int16_t kind,
                             uint32_t flags) const = 0;
  virtual uint16_t GetVertexCount() const = 0;
  // A new shape of the same class, copy-constructed; null when memory runs out.
  [[nodiscard]] virtual CShape* Duplicate() const = 0;
  virtual uint16_t GetHandleCount() const = 0;
  // Copies at most room reshape handles; the number copied (0 when room is below the
  // class's minimum).
  virtual uint16_t GetHandles(geometry::PointL* out, uint16_t room) const = 0;
  virtual int16_t AppendToPath(geometry::Path& path, int16_t asBeziers, int16_t value,
                               int16_t tolerance) const = 0;
  // What a symbol holding the shape reports for its members (a compound's OR of its members'
  // restriction bits, and the sum of their symbol counts).
  virtual uint32_t GetSymbolFlags() const { return 0; }
  virtual uint32_t GetNestedSymbolCount() const { return 0; }
  // The number of sub-shapes: a compound's members; 0 for every other class.
  virtual uint16_t GetSubShapeCount() const { return 0; }
  virtual void Offset(geometry::PointL displacement) = 0;
  // The shape's records after its class token; the base reads and writes nothing.
  virtual int16_t Read(stream::CDrawingStream& stream);
  // Draws the shape through the context; 0 stops the walk.
  virtual int16_t Draw(graphics::CRenderContext& ctx, uint32_t flags) const = 0;
  virtual void Transform(const geometry::AffineMatrix& m) = 0;
  virtual int16_t Write(stream::CDrawingStream& stream) const;

  // Whether the outline is a closed figure (an interior to fill) rather than open line work
  // (ends to decorate). A raw shape has neither.
  virtual bool IsClosedFigure() const { return false; }
  // The classes that other code asks for by name.
  virtual const CCompoundShape* AsCompound() const { return nullptr; }
  virtual CCompoundShape* AsCompound() { return nullptr; }
  virtual const CPathShape* AsPath() const { return nullptr; }
  virtual CPathShape* AsPath() { return nullptr; }
  // The member symbols of a compound shape; null for every other class.
  virtual const SharedList<CSymbol>* MemberSymbols() const { return nullptr; }

  // The symbol code's names for six of the operations above.
  [[nodiscard]] CShape* ToPath() const { return ConvertToPath(); }
  int16_t CalcShapeBounds(graphics::CRenderContext& ctx, geometry::BoundsL& out, int16_t kind,
                          uint32_t flags) const {
    return CalcBounds(ctx, out, kind, flags);
  }
  uint16_t VertexCount() const { return GetVertexCount(); }
  uint16_t GetPoints(geometry::PointL* out, uint16_t room) const { return GetHandles(out, room); }
  void OffsetShapeL(geometry::PointL displacement) { Offset(displacement); }
  void TransformShape(const geometry::AffineMatrix& m) { Transform(m); }

 protected:
  explicit CShape(int16_t type) : m_type(type) {}
  CShape(const CShape&) = default;
  CShape& operator=(const CShape&) = delete;

 private:
  int16_t m_type;
};

// Null-safe forms of the class questions (false and null for a null shape).
inline bool IsShapeClosed(const CShape* shape) {
  return shape && shape->IsClosedFigure();
}
inline const CCompoundShape* AsCompoundShape(const CShape* shape) {
  return shape ? shape->AsCompound() : nullptr;
}
inline const CPathShape* AsPathShape(const CShape* shape) {
  return shape ? shape->AsPath() : nullptr;
}

}  // namespace document
