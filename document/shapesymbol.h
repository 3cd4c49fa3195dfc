// The holder of an object whose class the program cannot interpret (type 0): it keeps the
// object as read so that saving writes it back unchanged, measures empty and draws nothing.
// The 3D scene placeholder is one that holds a scene as read and is always hidden.
#pragma once

#include <cstdint>

#include "document/symbol.h"

namespace document {

// The token that opens an object in the drawing stream.
inline constexpr uint32_t kObjectBeginToken = 0xC0000050;

class CShapeSymbol : public CSymbol {
 public:
  explicit CShapeSymbol(uint32_t beginToken = kObjectBeginToken)
      : CSymbol(SYMTYPE_SHAPE), m_beginToken(beginToken) {}
  CShapeSymbol(const CShapeSymbol& source) = default;

  [[nodiscard]] CSymbol* Copy() const override;
  void CalcContentBounds(graphics::CRenderContext& ctx, geometry::BoundsL& out, int16_t kind,
                         uint32_t flags) const override;
  // The class of the object is not the program's: it has no code of its own.
  uint32_t ClassCode() const override { return 0; }

  uint32_t BeginToken() const { return m_beginToken; }

 private:
  uint32_t m_beginToken;
};

class CScenePlaceholder : public CShapeSymbol {
 public:
  CScenePlaceholder() { SetShown(0); }
  CScenePlaceholder(const CScenePlaceholder& source) = default;

  [[nodiscard]] CSymbol* Copy() const override;
};

}  // namespace document
