/*
 * Keeps an uninterpreted object as a list of its tokens, which Read fills and Write plays back.
 * Copies duplicate that list, and a copy that fell short is told apart by IsWholeCopyOf. The scene
 * placeholder uses the same storage through ReadTokens but picks the scene-aware reader, reports
 * fixed bounds and refuses to be shown.
 */
#include "document/shapesymbol.h"

#include "foundation/alloc.h"
#include "stream/drawingstream.h"
#include "stream/tokens.h"

namespace document {

CShapeSymbol::CShapeSymbol(const CShapeSymbol& source)
    : CSymbol(source), m_beginToken(source.m_beginToken) {
  if (!source.m_values) return;
  std::unique_ptr<CValueList> values = foundation::TryNew<CValueList>(*source.m_values);
  // An incomplete duplicate is thrown away, leaving m_values null, so a truncated object is never
  // written out.
  if (values && values->IsWholeCopyOf(*source.m_values)) m_values.Set(values.release());
}

CSymbol* CShapeSymbol::Copy() const {
  return CopySymbol(*this);
}

bool CShapeSymbol::IsWholeCopyOf(const CSymbol& source) const {
  if (!CSymbol::IsWholeCopyOf(source)) return false;
  const auto* other = dynamic_cast<const CShapeSymbol*>(&source);
  // Fails only when the source has tokens and this symbol has none; a source that was never read
  // has nothing to lose.
  return !other || !other->m_values || m_values;
}

void CShapeSymbol::CalcContentBounds(graphics::CRenderContext&, geometry::BoundsL& out, int16_t,
                                     uint32_t) const {
  out = geometry::kEmptyBounds;
}

int16_t CShapeSymbol::Read(stream::CDrawingStream& stream) {
  return ReadTokens(stream, false);
}

int16_t CShapeSymbol::ReadTokens(stream::CDrawingStream& stream, bool scene) {
  std::unique_ptr<CValueList> values = foundation::TryNew<CValueList>(m_beginToken);
  if (!values) {
    stream.SetError(stream::STREAMERR_MEMORY);
    return 0;
  }
  // Replaces any earlier list before reading, so a failed read does not bring the old tokens back.
  m_values.Set(values.release());
  return scene ? ReadSceneValueList(stream, this, *m_values.Mutable())
               : ReadValueList(stream, this, *m_values.Mutable());
}

int16_t CShapeSymbol::Write(stream::CDrawingStream& stream) const {
  if (!m_values) {
    // Never read: an empty object of no class.
    return stream::WriteToken(stream, stream::TOKEN_OBJECT) && stream::WriteU32(stream, 0) &&
           stream::WriteToken(stream, stream::TOKEN_OBJECT_END);
  }
  return WriteValueList(stream, this, *m_values);
}

CSymbol* CScenePlaceholder::Copy() const {
  // The cast selects CShapeSymbol's copy, so the result loses the placeholder's overrides,
  // including its unit-square bounds.
  return CopySymbol(static_cast<const CShapeSymbol&>(*this));
}

int16_t CScenePlaceholder::Read(stream::CDrawingStream& stream) {
  return ReadTokens(stream, true);
}

void CScenePlaceholder::CalcContentBounds(graphics::CRenderContext&, geometry::BoundsL& out,
                                          int16_t, uint32_t) const {
  out = geometry::BoundsL{0, 0, 1, 1};
}

void CScenePlaceholder::CalcBounds(graphics::CRenderContext&, geometry::BoundsL& out, int16_t,
                                   uint32_t) const {
  out = geometry::BoundsL{0, 0, 1, 1};
}

int16_t CScenePlaceholder::DrawContent(graphics::CRenderContext&, uint32_t) const {
  return 1;
}

int16_t CScenePlaceholder::SetShown(int16_t shown) {
  // Calls the base directly, since its own override would recurse. Only bit 0 of the request
  // counts: 2 returns 1, 3 returns 0.
  CSymbol::SetShown(0);
  return (shown & 1) ? 0 : 1;
}

}  // namespace document
