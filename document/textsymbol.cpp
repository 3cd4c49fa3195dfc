/*
 * Implements the text symbol mostly by passing work on to its text block: measuring, drawing,
 * attributes and the written text data all come from there, and a missing block is a normal state.
 * The block refers back to its symbol through a plain pointer, which Copy sets for the new pair
 * and DrawContent fills in when it is still null. Attribute setters change the block first and
 * then the symbol's override bits. Write nests the block's data, made by WriteTextData, inside the
 * symbol's own frame.
 */
#include "document/textsymbol.h"

#include "document/symbolframe.h"
#include "document/symbolstream.h"
#include "foundation/alloc.h"
#include "graphics/rendercontext.h"
#include "stream/drawingstream.h"
#include "stream/tokens.h"

namespace document {

using geometry::BoundsL;
using graphics::CRenderContext;

CTextSymbol::CTextSymbol(CTextBlock* block, uint32_t classCode)
    : CSymbol(SYMTYPE_TEXT), m_classCode(classCode) {
  m_block.Set(block);
}

// Two paths return this same object, so a caller that needs a distinct symbol must use Copy, which
// reports failure as null.
foundation::CSharedObject* CTextSymbol::Clone() const {
  if (GetChildCount() > 0) return const_cast<CTextSymbol*>(this);
  CSymbol* copy = Copy();
  return copy ? copy : const_cast<CTextSymbol*>(this);
}

CSymbol* CTextSymbol::Copy() const {
  // The unique_ptr deletes the half-made symbol if the block cannot be copied; release() passes
  // the finished one to the caller.
  std::unique_ptr<CTextSymbol> copy(static_cast<CTextSymbol*>(CopySymbol(*this)));
  if (!copy) return nullptr;
  if (m_block) {
    CTextBlock* block = m_block->CopyBlock();
    if (!block) return nullptr;
    copy->m_block.Set(block);
    // The copy's block is the copy's: the original may go while the copy lives on.
    block->SetOwner(copy.get());
  }
  return copy.release();
}

// The block's owner is not touched here; a block without one gets this symbol in DrawContent.
void CTextSymbol::SetBlock(CTextBlock* block) {
  m_block.Set(block);
  MarkModified();
}

void CTextSymbol::CalcContentBounds(CRenderContext& ctx, BoundsL& out, int16_t kind,
                                    uint32_t flags) const {
  out = geometry::kEmptyBounds;
  if (m_block) m_block->CalcBounds(ctx, out, kind, flags);
}

int16_t CTextSymbol::DrawContent(CRenderContext& ctx, uint32_t flags) const {
  if (!(flags & WALK_TEXT_PLACEHOLDER)) {
    if (!m_block) return 1;
    // The owner must be known before the block draws. SetOwner can be called from this const
    // method because the pointer is mutable.
    if (!m_block->Owner()) m_block->SetOwner(this);
    return m_block->Draw(ctx, flags);
  }
  if (m_block && m_block->HasLayout()) return m_block->DrawLayoutFrame(ctx);
  // The frame: the bounds, taken in the parent's coordinates, mapped back into the text's.
  const BoundsL frame = geometry::TransformRectBoundsInverse(GetBounds(), GetTransform().matrix);
  // An empty frame counts as success, since 0 would stop the walk over the remaining symbols.
  if (geometry::IsRectEmptyL(frame)) return 1;
  return ctx.DrawRectangle(frame);
}

uint32_t CTextSymbol::GetCapabilities() const {
  return m_block && m_block->IsFlowed() && !m_block->IsPathText() ? 16 : 0;
}

int16_t CTextSymbol::Write(stream::CDrawingStream& stream) const {
  const uint32_t classToken = ClassCode();
  // The end token is derived from the class code, so a variant of the text symbol closes with the
  // token that matches its own start.
  return WriteSymbolFrame(
      stream, *this, classToken, stream::EndTokenOf(classToken), [&]() -> int16_t {
        return WriteSymbolBody(stream, *this) && (!m_block || WriteTextData(stream, *m_block));
      });
}

// A negative number is a back reference to a block already written: for -3 only the start token,
// the number and the end token go out. Otherwise the body stands between number and end token. The
// first step that fails ends the chain with 0.
int16_t WriteTextData(stream::CDrawingStream& stream, const CTextBlock& block) {
  int32_t number;
  return stream.NumberShared(block, number) && stream::WriteToken(stream, TOKEN_TEXT_DATA) &&
         stream::WriteU32(stream, uint32_t(number)) && (number < 0 || block.WriteData(stream)) &&
         stream::WriteToken(stream, TOKEN_TEXT_DATA_END);
}

const CTextBlock* GetSymbolTextBlock(const CSymbol* symbol) {
  // This type test is what makes the static_cast below valid.
  if (GetSymbolType(symbol) != SYMTYPE_TEXT) return nullptr;
  return static_cast<const CTextSymbol*>(symbol)->Block();
}

namespace {

// The override bits of each text attribute setter.
constexpr uint16_t kLineFillOverrides = 0x0003;
// Each mask picks the bits its setter takes from the caller's flags: of 0x0033, SetAttr3 is
// concerned with 0x0030 alone.
constexpr uint16_t kInteriorFillOverrides = 0x0030;
constexpr uint16_t kLineStyleOverrides = 0x0808;
constexpr uint16_t kFontOverrides = 0x4040;

}  // namespace

const graphics::CLineFill* CTextSymbol::GetAttr1() const {
  return m_block ? m_block->TextLineFill() : nullptr;
}

const graphics::CInteriorFill* CTextSymbol::GetAttr3() const {
  return m_block ? m_block->TextInteriorFill() : nullptr;
}

const graphics::CLineStyle* CTextSymbol::GetAttr4() const {
  return m_block ? m_block->TextLineStyle() : nullptr;
}

const graphics::FontRecord* CTextSymbol::GetAttr5() const {
  return m_block ? m_block->TextFont() : nullptr;
}

// Without a block the override bits stay as they were, so they never describe an attribute that
// was not stored.
void CTextSymbol::SetAttr1(const graphics::CLineFill* object, uint32_t flags) {
  if (CTextBlock* block = m_block.Mutable()) {
    block->SetTextLineFill(object);
    SetAttrOverrides(TakeOverrideBits(AttrOverrides(), kLineFillOverrides, flags));
  }
  MarkModified();
}

void CTextSymbol::SetAttr3(const graphics::CInteriorFill* object, uint32_t flags) {
  // A fill changes no bounds: the symbol is not marked modified.
  if (CTextBlock* block = m_block.Mutable()) {
    block->SetTextInteriorFill(object);
    SetAttrOverrides(TakeOverrideBits(AttrOverrides(), kInteriorFillOverrides, flags));
  }
}

void CTextSymbol::SetAttr4(const graphics::CLineStyle* object, uint32_t flags) {
  if (CTextBlock* block = m_block.Mutable()) {
    block->SetTextLineStyle(object);
    SetAttrOverrides(TakeOverrideBits(AttrOverrides(), kLineStyleOverrides, flags));
  }
  MarkModified();
}

void CTextSymbol::SetAttr5(const graphics::FontRecord* object, uint32_t flags) {
  if (CTextBlock* block = m_block.Mutable()) {
    block->SetTextFont(object);
    SetAttrOverrides(TakeOverrideBits(AttrOverrides(), kFontOverrides, flags));
  }
  MarkModified();
}

}  // namespace document
