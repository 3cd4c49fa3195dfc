/*
 * Keeps a picture's children in a shared list and answers for bounds, drawing, capabilities and
 * counts by walking them in order. Copies share the children except those with text, which are
 * copied in a second step after the object itself. The clipped form runs the same walks and
 * applies its rectangle to the result. The walks go down through nested pictures, so they rely on
 * no picture containing itself, which AppendChild checks.
 */
#include "document/metafilesymbol.h"

#include "document/clipping.h"
#include "document/drawwalk.h"
#include "document/groupsymbol.h"
#include "foundation/alloc.h"
#include "graphics/rendercontext.h"

namespace document {

using geometry::BoundsL;
using graphics::CRenderContext;
using List = SharedList<CSymbol>;

namespace {

// Searches depth first and compares addresses, not contents. GetGroupMembers supplies the next
// level, so both pictures and compound shapes are entered.
bool ContainsSymbol(const CSymbol& root, const CSymbol* wanted) {
  if (&root == wanted) return true;
  const List* members = GetGroupMembers(&root);
  if (!members) return false;
  for (auto pos = members->GetHeadPosition(); pos; pos = List::Next(pos)) {
    const CSymbol* child = List::GetAt(pos);
    if (child && ContainsSymbol(*child, wanted)) return true;
  }
  return false;
}

}  // namespace

CMetafileSymbol::CMetafileSymbol() : CAttributedSymbol(SYMTYPE_METAFILE) {}

CMetafileSymbol::CMetafileSymbol(const List& symbols)
    : CAttributedSymbol(SYMTYPE_METAFILE), m_children(symbols) {}

CMetafileSymbol::CMetafileSymbol(const CMetafileSymbol& source)
    : CAttributedSymbol(source), m_children(source.m_children) {}

CSymbol* CMetafileSymbol::Copy() const {
  std::unique_ptr<CSymbol> copy(CopySymbol(*this));
  // Until this step the copy still shares its text children with the source. When it fails, the
  // unique_ptr deletes the partial copy.
  if (!copy || !static_cast<CMetafileSymbol&>(*copy).OwnTextChildren()) return nullptr;
  return copy.release();
}

// Text cannot be shared between pictures (a text block knows the one symbol that owns it),
// so a copy holds its own copies of the children that hold text.
bool CMetafileSymbol::OwnTextChildren() {
  for (auto pos = m_children.GetHeadPosition(); pos; pos = List::Next(pos)) {
    const CSymbol* child = List::GetAt(pos);
    if (!child) continue;
    const bool text = child->Type() == SYMTYPE_TEXT ||
                      (child->Type() == SYMTYPE_METAFILE &&
                       static_cast<const CMetafileSymbol*>(child)->ContainsText());
    if (!text) continue;
    // For a nested picture this is its own Copy, which treats its children the same way, so text
    // is copied at each level of nested pictures.
    CSymbol* own = child->Copy();
    if (!own) return false;
    List::RefAt(pos).Set(own);
  }
  return true;
}

bool CMetafileSymbol::IsWholeCopyOf(const CSymbol& source) const {
  // The count shows whether the copied list has as many nodes as the source's; the children
  // themselves are not compared.
  return CAttributedSymbol::IsWholeCopyOf(source) &&
         m_children.GetCount() == static_cast<const CMetafileSymbol&>(source).m_children.GetCount();
}

bool CMetafileSymbol::ContainsText() const {
  for (auto pos = m_children.GetHeadPosition(); pos; pos = List::Next(pos)) {
    const CSymbol* child = List::GetAt(pos);
    if (!child) continue;
    if (child->Type() == SYMTYPE_TEXT) return true;
    if (child->Type() == SYMTYPE_METAFILE &&
        static_cast<const CMetafileSymbol*>(child)->ContainsText()) {
      return true;
    }
  }
  return false;
}

void CMetafileSymbol::CalcContentBounds(CRenderContext& ctx, BoundsL& out, int16_t kind,
                                        uint32_t flags) const {
  out = geometry::kEmptyBounds;
  for (auto pos = m_children.GetHeadPosition(); pos; pos = List::Next(pos)) {
    const CSymbol* child = List::GetAt(pos);
    if (!child) continue;
    // Reset for each child, so one that sets no bounds does not pass on those of the child before
    // it.
    BoundsL childBounds = geometry::kEmptyBounds;
    child->CalcBounds(ctx, childBounds, kind, flags);
    geometry::UnionBounds(out, childBounds, out);
  }
}

int16_t CMetafileSymbol::DrawContent(CRenderContext& ctx, uint32_t flags) const {
  return EnumElementChildren(ctx, flags, m_children);
}

uint32_t CMetafileSymbol::GetCapabilities() const {
  uint32_t bits = 0;
  for (auto pos = m_children.GetHeadPosition(); pos; pos = List::Next(pos)) {
    if (const CSymbol* child = List::GetAt(pos)) bits |= child->GetCapabilities();
  }
  return bits;
}

uint32_t CMetafileSymbol::CountSymbols() const {
  // Summed in 64 bits and capped at the end. Two children of 0x80000000 each make 0x100000001 with
  // the picture itself, which would wrap to 1 in 32 bits; the answer is 0xFFFFFFFF.
  uint64_t count = 1;
  for (auto pos = m_children.GetHeadPosition(); pos; pos = List::Next(pos)) {
    if (const CSymbol* child = List::GetAt(pos)) count += child->CountSymbols();
  }
  return count > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(count);
}

bool CMetafileSymbol::AppendChild(const CSymbol* child) {
  // If group G holds this picture, appending G would close a loop, and walks such as CountSymbols
  // would never end.
  if (!child || ContainsSymbol(*child, this)) return false;
  if (!m_children.InsertSharedInList(nullptr, child)) return false;
  MarkModified();
  return true;
}

// Later edits through the reference cannot be seen here, so the mark is set on the call. There is
// no loop check on this path: the caller must not put in a symbol that contains this picture.
List& CMetafileSymbol::EditChildren() {
  MarkModified();
  return m_children;
}

// The clipped picture.

CClippedMetafileSymbol::CClippedMetafileSymbol(const BoundsL& clipRect) : m_clipRect(clipRect) {}

CSymbol* CClippedMetafileSymbol::Copy() const {
  // The copy is made as the clipped class, so it keeps the clip rectangle that the base class's
  // Copy would lose.
  std::unique_ptr<CSymbol> copy(CopySymbol(*this));
  if (!copy || !static_cast<CClippedMetafileSymbol&>(*copy).OwnTextChildren()) return nullptr;
  return copy.release();
}

void CClippedMetafileSymbol::CalcContentBounds(CRenderContext& ctx, BoundsL& out, int16_t kind,
                                               uint32_t flags) const {
  // The children's union has to be complete before it is clipped, as the clipping works on the
  // value in out.
  CMetafileSymbol::CalcContentBounds(ctx, out, kind, flags);
  ClipContentBounds(ctx, m_clipRect, out);
}

int16_t CClippedMetafileSymbol::DrawContent(CRenderContext& ctx, uint32_t flags) const {
  // The qualified call runs the base drawing inside the clip; an unqualified one would come back
  // to this method without end.
  return DrawClippedToRect(ctx, m_clipRect,
                           [&] { return CMetafileSymbol::DrawContent(ctx, flags); });
}

// The list belongs to the symbol or its shape, so the pointer is good only as long as they live. A
// group symbol without a shape gives null.
const List* GetGroupMembers(const CSymbol* symbol) {
  switch (GetSymbolType(symbol)) {
    case SYMTYPE_METAFILE:
      return &static_cast<const CMetafileSymbol*>(symbol)->Children();
    case SYMTYPE_GROUP: {
      const CShape* shape = GetShapeOfShapeSymbol(symbol);
      return shape ? shape->MemberSymbols() : nullptr;
    }
    default:
      return nullptr;
  }
}

}  // namespace document
