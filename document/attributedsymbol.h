// The symbols that hold the five attribute slots themselves (shape symbols, pictures, the
// dimension classes): every setter stores the element's own copy of the object and takes its
// slot's override bits; a class may refuse to keep an object its content cannot show. All
// but the interior fill change the bounds.
#pragma once

#include <cstdint>

#include "document/drawelement.h"
#include "document/symbol.h"

namespace document {

class CAttributedSymbol : public CSymbol {
 public:
  const graphics::CLineFill* GetAttr1() const override { return m_slots.LineFill(); }
  const graphics::CLineEnds* GetAttr2() const override { return m_slots.LineEnds(); }
  const graphics::CInteriorFill* GetAttr3() const override { return m_slots.InteriorFill(); }
  const graphics::CLineStyle* GetAttr4() const override { return m_slots.LineStyle(); }
  const graphics::FontRecord* GetAttr5() const override { return m_slots.Font(); }
  void SetAttr1(const graphics::CLineFill* object, uint32_t flags) override;
  void SetAttr2(const graphics::CLineEnds* object, uint32_t flags) override;
  void SetAttr3(const graphics::CInteriorFill* object, uint32_t flags) override;
  void SetAttr4(const graphics::CLineStyle* object, uint32_t flags) override;
  void SetAttr5(const graphics::FontRecord* object, uint32_t flags) override;
  // A copy whose attribute objects could not all be cloned is not whole.
  bool IsWholeCopyOf(const CSymbol& source) const override {
    return CSymbol::IsWholeCopyOf(source) && HoldsSameSlots(*this, source);
  }
  // Whether a holds an object in every slot where b holds one.
  static bool HoldsSameSlots(const CSymbol& a, const CSymbol& b) {
    return (!b.GetAttr1() || a.GetAttr1()) && (!b.GetAttr2() || a.GetAttr2()) &&
           (!b.GetAttr3() || a.GetAttr3()) && (!b.GetAttr4() || a.GetAttr4()) &&
           (!b.GetAttr5() || a.GetAttr5());
  }

 protected:
  explicit CAttributedSymbol(uint16_t type) : CSymbol(type) {}
  // Clones the attributes.
  CAttributedSymbol(const CAttributedSymbol& source) = default;

  // AdoptAttributes for a class whose setters are these: the same steps as the setters, the
  // kept fills, line style and font moved into the slots instead of copied.
  void AdoptSlotObjects(AttributeObjects& objects, uint32_t flags);

  // Whether the class keeps an object in slot 1 to 5; the override bits are taken either way.
  virtual bool KeepsAttribute(int slot) const {
    (void)slot;
    return true;
  }

 private:
  CAttributeSlots m_slots;
};

}  // namespace document
