// The text layout object: how the text layer reaches the engine for one text. This header
// holds what the measuring functions need of it: the render context a measuring scope lends
// it, the direction mode (modes 3 and 4 set text vertically) and the hyphenation session it
// took from the engine when it was made.
#pragma once

#include <cstdint>

#include "textengine/hyphenation.h"

namespace graphics {
class CRenderContext;
}

namespace textengine {

enum : int16_t {
  DIRECTION_VERTICAL_A = 3,
  DIRECTION_VERTICAL_B = 4,
};

inline bool IsVerticalMode(int16_t mode) {
  return mode == DIRECTION_VERTICAL_A || mode == DIRECTION_VERTICAL_B;
}

class CTextLayout {
 public:
  CTextLayout() : m_hyphenationSession(GetHyphenationSession()) {}
  virtual ~CTextLayout() = default;
  CTextLayout(const CTextLayout&) = delete;
  CTextLayout& operator=(const CTextLayout&) = delete;

  // Null: the layout measures with whatever a scope lends it.
  graphics::CRenderContext* RenderContext() const { return m_renderContext; }
  void SetRenderContext(graphics::CRenderContext* context) { m_renderContext = context; }
  int16_t DirectionMode() const { return m_directionMode; }
  void SetDirectionMode(int16_t mode) { m_directionMode = mode; }
  bool IsVertical() const { return IsVerticalMode(m_directionMode); }
  CHyphenationSession* HyphenationSession() const { return m_hyphenationSession; }

 private:
  graphics::CRenderContext* m_renderContext = nullptr;
  int16_t m_directionMode = 0;
  CHyphenationSession* m_hyphenationSession = nullptr;
};

}  // namespace textengine
