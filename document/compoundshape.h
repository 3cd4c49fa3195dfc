// The compound shape: member symbols (shape symbols, each with its own shape and transform)
// that together make one figure, filled as one area when closed. Members are shared between
// copies of a compound; a compound that changes its members makes each private first.
#pragma once

#include <cstdint>

#include "document/shape.h"
#include "document/sharedlist.h"

namespace document {

class CSymbol;

// The walk flags a compound draws its members with: every attribute but the font locked to
// the compound's, OLE symbols as outlines, hidden members too.
inline constexpr uint32_t kCompoundMemberFlags = 0x733F;

class CCompoundShape : public CShape {
 public:
  // A compound read from a drawing starts closed.
  explicit CCompoundShape(int16_t closed = 1);
  // Shares the members (a copy that ran out of memory holds only the first of them).
  CCompoundShape(const CCompoundShape&) = default;

  // Read takes the records after the class token up to and including the class end token;
  // Write writes the records alone (WriteShape writes the frame). In shapestream.cpp.
  int16_t Read(stream::CDrawingStream& stream) override;
  int16_t Write(stream::CDrawingStream& stream) const override;

  // The union of the members' bounds.
  int16_t CalcBounds(graphics::CRenderContext& ctx, geometry::BoundsL& out, int16_t kind,
                     uint32_t flags) const override;
  // The sum of the members' shapes' counts (at most 65535).
  uint16_t GetVertexCount() const override;
  // Null also when not every member could be shared.
  [[nodiscard]] CShape* Duplicate() const override;
  uint16_t GetHandleCount() const override { return 0; }
  uint16_t GetHandles(geometry::PointL*, uint16_t) const override { return 0; }
  // The members' outline as one figure, collected on a context of its own.
  int16_t AppendToPath(geometry::Path& path, int16_t asBeziers, int16_t value,
                       int16_t tolerance) const override;
  // The OR of the members' restriction bits and the sum of their symbol counts.
  uint32_t GetSymbolFlags() const override;
  uint32_t GetNestedSymbolCount() const override;
  // The number of members (at most 65535).
  uint16_t GetSubShapeCount() const override {
    return uint16_t(MemberCount() > 0xFFFF ? 0xFFFF : MemberCount());
  }
  // Each member's transform moved; nothing changes when a member cannot be made private.
  void Offset(geometry::PointL displacement) override;
  // The members drawn into one figure (with line ends when open); 0 when the figure cannot
  // be begun.
  int16_t Draw(graphics::CRenderContext& ctx, uint32_t flags) const override;
  // The matrix composed into each member's transform (after it).
  void Transform(const geometry::AffineMatrix& m) override;
  bool IsClosedFigure() const override { return m_closed != 0; }
  const CCompoundShape* AsCompound() const override { return this; }
  CCompoundShape* AsCompound() override { return this; }
  const SharedList<CSymbol>* MemberSymbols() const override { return &m_members; }

  int16_t Closed() const { return m_closed; }
  void SetClosed(int16_t closed) { m_closed = closed; }
  const SharedList<CSymbol>& Members() const { return m_members; }
  uint32_t MemberCount() const { return m_members.GetCount(); }
  // The members to change: a node's Mutable() gives this compound a private copy of a member
  // still held elsewhere (other copies of the compound keep theirs). Only for a compound held
  // by one symbol (its shape symbol's MutableShape()).
  SharedList<CSymbol>& EditMembers() { return m_members; }
  // Appends a member (taking a reference, also on a symbol held elsewhere). False, nothing
  // held, when memory runs out or the symbol contains this compound (a figure cannot be its
  // own member).
  [[nodiscard]] bool AppendMember(const CSymbol* symbol);
  // Releases every member.
  void RemoveAllMembers();

 private:
  // Every member made private to this compound; false (some may be) when memory runs out.
  bool MakeMembersPrivate();

  SharedList<CSymbol> m_members;
  int16_t m_closed;
};

// Whether the symbol is, or holds at any depth (through compound members and picture
// children), a symbol whose shape is the given one.
bool SymbolContainsShape(const CSymbol* symbol, const CShape* shape);

}  // namespace document
