/*
 * Puts attribute objects into the symbol's slots, either as copies through the setters or by
 * moving them in through AdoptSlotObjects. KeepsAttribute decides whether an object reaches its
 * slot, while TakeOverrides gets the flags in both cases. MarkModified follows once the slot and
 * the override bits are both up to date, and only when the slot was written; the interior fill
 * leaves it out.
 */
#include "document/attributedsymbol.h"

namespace document {

void CAttributedSymbol::SetAttr1(const graphics::CLineFill* object, uint32_t flags) {
  const bool keep = KeepsAttribute(1);
  if (keep) m_slots.SetLineFill(object);
  TakeOverrides(ATTRMASK_LINEFILL, flags);
  if (keep) MarkModified();
}

void CAttributedSymbol::SetAttr2(const graphics::CLineEnds* object, uint32_t flags) {
  const bool keep = KeepsAttribute(2);
  if (keep) m_slots.SetLineEnds(object);
  TakeOverrides(ATTRMASK_LINEENDS, flags);
  if (keep) MarkModified();
}

void CAttributedSymbol::SetAttr3(const graphics::CInteriorFill* object, uint32_t flags) {
  // Interior fills never change the bounds: they stay valid.
  if (KeepsAttribute(3)) m_slots.SetInteriorFill(object);
  TakeOverrides(ATTRMASK_INTERIORFILL, flags);
}

void CAttributedSymbol::SetAttr4(const graphics::CLineStyle* object, uint32_t flags) {
  const bool keep = KeepsAttribute(4);
  if (keep) m_slots.SetLineStyle(object);
  TakeOverrides(ATTRMASK_LINESTYLE, flags);
  if (keep) MarkModified();
}

// A null member of objects leaves its slot and its override bits alone, unlike a setter called
// with null, which still goes to the slot and to TakeOverrides. Thus objects holding just a font
// touch slot 5 and nothing else. A refused object is not moved from, so it stays in objects.
void CAttributedSymbol::AdoptSlotObjects(AttributeObjects& objects, uint32_t flags) {
  if (objects.lineFill) {
    const bool keep = KeepsAttribute(1);
    if (keep) m_slots.TakeLineFill(std::move(objects.lineFill));
    TakeOverrides(ATTRMASK_LINEFILL, flags);
    if (keep) MarkModified();
  }
  // Line ends are still copied, as the setter copies them: a copy holds its own copies of
  // the end symbols.
  if (objects.lineEnds) CAttributedSymbol::SetAttr2(objects.lineEnds.get(), flags);
  // As in SetAttr3, there is no MarkModified here, because an interior fill leaves the bounds
  // valid.
  if (objects.interiorFill) {
    if (KeepsAttribute(3)) m_slots.TakeInteriorFill(std::move(objects.interiorFill));
    TakeOverrides(ATTRMASK_INTERIORFILL, flags);
  }
  if (objects.lineStyle) {
    const bool keep = KeepsAttribute(4);
    if (keep) m_slots.TakeLineStyle(std::move(objects.lineStyle));
    TakeOverrides(ATTRMASK_LINESTYLE, flags);
    if (keep) MarkModified();
  }
  if (objects.font) {
    const bool keep = KeepsAttribute(5);
    if (keep) m_slots.TakeFont(std::move(objects.font));
    TakeOverrides(ATTRMASK_FONT, flags);
    if (keep) MarkModified();
  }
}

void CAttributedSymbol::SetAttr5(const graphics::FontRecord* object, uint32_t flags) {
  const bool keep = KeepsAttribute(5);
  if (keep) m_slots.SetFont(object);
  TakeOverrides(ATTRMASK_FONT, flags);
  if (keep) MarkModified();
}

}  // namespace document
