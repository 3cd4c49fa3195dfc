// A symbol that refuses what the given bits name, as a bitmap or a picture kept as it was read
// does: the dialogs' tests select it to see what they grey.
#pragma once

#include <cstdint>

#include "document/groupsymbol.h"
#include "document/shape.h"

namespace app {

class CRefusingSymbol : public document::CGroupSymbol {
 public:
  CRefusingSymbol(document::CShape* shape, uint32_t refused)
      : CGroupSymbol(shape), m_refused(refused) {}
  CRefusingSymbol(const CRefusingSymbol&) = default;
  [[nodiscard]] document::CSymbol* Copy() const override { return new CRefusingSymbol(*this); }
  uint32_t GetCapabilities() const override { return m_refused; }

 private:
  uint32_t m_refused;
};

}  // namespace app
