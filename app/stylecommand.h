// The Style menu: Copy Style takes the five attribute parts of one selected symbol, Apply
// Style gives them to every selected symbol as one undo step, and Set Default Style makes the
// symbol's line fill, line ends and interior fill the current ones that new symbols take.
#pragma once

#include <cstdint>

#include "document/drawelement.h"
#include "framework/eventtarget.h"

namespace document {
class CSymbol;
}

namespace app {

enum : uint16_t {
  STYLE_APPLY = 313,
  STYLE_COPY = 314,
  STYLE_SET_DEFAULT = 364,
};
inline constexpr uint16_t kUndoStyleChange = 24628;

// The five parts given to one symbol; a picture passes them to each child and keeps none of
// its own.
void ApplyStyleToSymbol(document::CSymbol& symbol, const document::CAttributeSlots& style);

class CStyleCommand : public framework::CEventTarget {
 public:
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;

  // 1 while the copied style has none of the five parts (also before the first Copy Style).
  int16_t EmptyStyle() const { return m_empty; }
  const document::CAttributeSlots& Style() const { return m_style; }

 private:
  int16_t Apply(uint16_t code);
  int16_t Copy(uint16_t id, uint16_t code);

  int16_t m_empty = 1;
  document::CAttributeSlots m_style;
};

}  // namespace app
