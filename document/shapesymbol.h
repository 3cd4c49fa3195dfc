// The holder of an object whose class the program cannot interpret (type 0): it keeps the
// object as read so that saving writes it back unchanged, measures empty and draws nothing.
// The 3D scene placeholder is one that holds a scene as read and is always hidden.
#pragma once

#include <cstdint>

#include "document/symbol.h"
#include "document/valuelist.h"
#include "foundation/sharedobject.h"

namespace document {

// The token that opens an object in the drawing stream.
inline constexpr uint32_t kObjectBeginToken = 0xC0000050;

class CShapeSymbol : public CSymbol {
 public:
  explicit CShapeSymbol(uint32_t beginToken = kObjectBeginToken)
      : CSymbol(SYMTYPE_SHAPE), m_beginToken(beginToken) {}
  // The object's tokens are copied, not shared: each holder's objects are its own.
  CShapeSymbol(const CShapeSymbol& source);

  [[nodiscard]] CSymbol* Copy() const override;
  // The object as it was read, from its reference value up to and including 0xC0000051.
  int16_t Read(stream::CDrawingStream& stream) override;
  // The object written back as read.
  int16_t Write(stream::CDrawingStream& stream) const override;
  bool IsWholeCopyOf(const CSymbol& source) const override;
  void CalcContentBounds(graphics::CRenderContext& ctx, geometry::BoundsL& out, int16_t kind,
                         uint32_t flags) const override;
  // The class of the object is not the program's: it has no code of its own.
  uint32_t ClassCode() const override { return 0; }

  uint32_t BeginToken() const { return m_beginToken; }
  // The object's tokens; null until it was read.
  const CValueList* Values() const { return m_values.Get(); }

 protected:
  // Read with the plain reader or the scene-aware one.
  int16_t ReadTokens(stream::CDrawingStream& stream, bool scene);

 private:
  uint32_t m_beginToken;
  foundation::SharedRef<CValueList> m_values;
};

class CScenePlaceholder : public CShapeSymbol {
 public:
  CScenePlaceholder() { CSymbol::SetShown(0); }
  CScenePlaceholder(const CScenePlaceholder& source) = default;

  // A plain CShapeSymbol holding a copy of the scene.
  [[nodiscard]] CSymbol* Copy() const override;
  // The scene object as read, with the scene-aware reader.
  int16_t Read(stream::CDrawingStream& stream) override;
  // A scene is never shown: 1 when asked to hide, 0 when asked to show.
  int16_t SetShown(int16_t shown) override;
  // The placeholder knows nothing of the scene's extent: whatever the context, kind and
  // flags, its bounds are the square (0, 0) to (1, 1), so that every list that unites the
  // bounds of its symbols stays sound, and it draws nothing.
  void CalcContentBounds(graphics::CRenderContext& ctx, geometry::BoundsL& out, int16_t kind,
                         uint32_t flags) const override;
  void CalcBounds(graphics::CRenderContext& ctx, geometry::BoundsL& out, int16_t kind,
                  uint32_t flags) const override;
  int16_t DrawContent(graphics::CRenderContext& ctx, uint32_t flags) const override;
};

}  // namespace document
