// The shape symbol (type 1): one shared shape, single or compound, with the five attribute
// slots; and its clipped form, whose content is clipped to a rectangle of its own
// coordinates.
#pragma once

#include <cstdint>

#include "document/attributedsymbol.h"
#include "document/shape.h"
#include "document/symbol.h"
#include "document/symbolclasses.h"
#include "foundation/sharedobject.h"

namespace document {

class CGroupSymbol : public CAttributedSymbol {
 public:
  // Takes a reference on the shape (null allowed).
  explicit CGroupSymbol(CShape* shape = nullptr);
  // Another holder of a shape held elsewhere.
  explicit CGroupSymbol(const foundation::SharedRef<CShape>& shape);
  // Shares the shape; clones the attributes.
  CGroupSymbol(const CGroupSymbol& source);

  [[nodiscard]] CSymbol* Copy() const override;
  // The shape's own bounds; empty without a shape.
  void CalcContentBounds(graphics::CRenderContext& ctx, geometry::BoundsL& out, int16_t kind,
                         uint32_t flags) const override;
  // The shape draws itself; 1 without a shape.
  int16_t DrawContent(graphics::CRenderContext& ctx, uint32_t flags) const override;
  uint32_t GetCapabilities() const override;
  // 1, and a compound shape's members.
  uint32_t CountSymbols() const override;
  uint32_t ClassCode() const override { return CLASSCODE_GROUP_SYMBOL; }
  int16_t Read(stream::CDrawingStream& stream) override;
  int16_t Write(stream::CDrawingStream& stream) const override;
  // Takes the objects over; a class below that changes a setter must copy through it.
  void AdoptAttributes(AttributeObjects& objects, uint32_t flags) override {
    AdoptSlotObjects(objects, flags);
  }

  const CShape* Shape() const { return m_shape.Get(); }
  // Replaces the shape (null allowed) and marks the symbol modified.
  void SetShape(CShape* shape);
  // The shape to change: first made private to this symbol, which is marked modified. Null
  // without a shape or when the private copy cannot be made.
  CShape* MutableShape();

 protected:
  // The body after the class token, and one token of it (1 read, 0 failed, -1 not taken).
  int16_t WriteGroupBody(stream::CDrawingStream& stream) const;
  int16_t ReadGroupToken(stream::CDrawingStream& stream, uint32_t token);
  // Line ends are kept only without a shape or on an open one, interior fills only without a
  // shape or on a closed one.
  bool KeepsAttribute(int slot) const override;

 private:
  foundation::SharedRef<CShape> m_shape;
};

class CClippedGroupSymbol : public CGroupSymbol {
 public:
  // An empty rectangle clips nothing.
  explicit CClippedGroupSymbol(CShape* shape = nullptr,
                               const geometry::BoundsL& clipRect = geometry::kEmptyBounds);
  CClippedGroupSymbol(const CClippedGroupSymbol& source) = default;

  [[nodiscard]] CSymbol* Copy() const override;
  // The group's bounds within the clip rectangle.
  void CalcContentBounds(graphics::CRenderContext& ctx, geometry::BoundsL& out, int16_t kind,
                         uint32_t flags) const override;
  // A clipped group without a shape draws nothing.
  int16_t DrawContent(graphics::CRenderContext& ctx, uint32_t flags) const override;
  uint32_t ClassCode() const override { return CLASSCODE_CLIPPED_GROUP_SYMBOL; }
  int16_t Read(stream::CDrawingStream& stream) override;
  int16_t Write(stream::CDrawingStream& stream) const override;

  const geometry::BoundsL& ClipRect() const { return m_clipRect; }
  void SetClipRect(const geometry::BoundsL& rect) {
    m_clipRect = rect;
    MarkModified();
  }

 private:
  geometry::BoundsL m_clipRect;
};

// The one shape symbol drawn as a wireframe (its outline in a plain black line, unfilled)
// while the reshape tools show it so; null for none. The symbol is held meanwhile.
void SetWireframeSymbol(const CSymbol* symbol);
const CSymbol* WireframeSymbol();

// The shape of a shape symbol (type 1); null for any other symbol.
const CShape* GetShapeOfShapeSymbol(const CSymbol* symbol);
// Replaces the shape of a shape symbol; nothing for other symbols.
void SetSymbolShape(CSymbol* symbol, CShape* shape);

// Bounds within a clip rectangle of the object coordinates: out meets the rectangle mapped
// through the context's object transform (empty when they do not meet); an empty rectangle
// leaves out as it is.
void ClipContentBounds(const graphics::CRenderContext& ctx, const geometry::BoundsL& clipRect,
                       geometry::BoundsL& out);

}  // namespace document
