/*
 * Stores and copies the five drawing attributes of an element. The base element ignores its
 * setters, while CAttrElement passes each object to its slots and then merges that slot's bits
 * into the override word. The slots own their objects: the Set methods keep a copy, the Take
 * methods keep the object itself.
 */
#include "document/drawelement.h"

#include "foundation/alloc.h"

namespace document {

using graphics::CInteriorFill;
using graphics::CLineEnds;
using graphics::CLineFill;
using graphics::CLineStyle;
using graphics::FontRecord;

// Returning 1 lets the walk go on past an element that draws nothing.
int16_t CDrawElement::Enumerate(graphics::CRenderContext&, uint32_t) const {
  return 1;
}

void CDrawElement::SetAttr1(const CLineFill*, uint32_t) {}
void CDrawElement::SetAttr2(const CLineEnds*, uint32_t) {}
void CDrawElement::SetAttr3(const CInteriorFill*, uint32_t) {}
void CDrawElement::SetAttr4(const CLineStyle*, uint32_t) {}
void CDrawElement::SetAttr5(const FontRecord*, uint32_t) {}

// Absent objects are skipped, so those attributes stay as they are instead of being cleared. The
// calls are virtual and reach the derived setters; the objects stay with the caller, and the same
// flags serve every call because each CAttrElement setter masks out its own bits.
void CDrawElement::AdoptAttributes(AttributeObjects& objects, uint32_t flags) {
  if (objects.lineFill) SetAttr1(objects.lineFill.get(), flags);
  if (objects.lineEnds) SetAttr2(objects.lineEnds.get(), flags);
  if (objects.interiorFill) SetAttr3(objects.interiorFill.get(), flags);
  if (objects.lineStyle) SetAttr4(objects.lineStyle.get(), flags);
  if (objects.font) SetAttr5(objects.font.get(), flags);
}

namespace {

template <class T>
std::unique_ptr<T> CopyOf(const T* object) {
  return object ? graphics::CloneOf(*object) : nullptr;
}

// Being a non-template, this overload is chosen for fonts, which are copied by constructor instead
// of through CloneOf.
std::unique_ptr<FontRecord> CopyOf(const FontRecord* font) {
  return font ? foundation::TryNew<FontRecord>(*font) : nullptr;
}

}  // namespace

CAttributeSlots::CAttributeSlots(const CAttributeSlots& other)
    : m_lineFill(CopyOf(other.LineFill())),
      m_lineEnds(CopyOf(other.LineEnds())),
      m_interiorFill(CopyOf(other.InteriorFill())),
      m_lineStyle(CopyOf(other.LineStyle())),
      m_font(CopyOf(other.Font())) {}

// The old object goes first: a copy of a huge attribute then reuses its memory.
void CAttributeSlots::SetLineFill(const CLineFill* object) {
  // Setting the object already held must return here: the reset below would destroy it before it
  // could be copied.
  if (object == m_lineFill.get()) return;
  m_lineFill.reset();
  m_lineFill = CopyOf(object);
}

void CAttributeSlots::SetLineEnds(const CLineEnds* object) {
  if (object == m_lineEnds.get()) return;
  m_lineEnds.reset();
  m_lineEnds = CopyOf(object);
}

void CAttributeSlots::SetInteriorFill(const CInteriorFill* object) {
  if (object == m_interiorFill.get()) return;
  m_interiorFill.reset();
  m_interiorFill = CopyOf(object);
}

void CAttributeSlots::SetLineStyle(const CLineStyle* object) {
  if (object == m_lineStyle.get()) return;
  m_lineStyle.reset();
  m_lineStyle = CopyOf(object);
}

void CAttributeSlots::SetFont(const FontRecord* object) {
  if (object == m_font.get()) return;
  m_font.reset();
  m_font = CopyOf(object);
}

// No copy is made, and a null pointer empties the slot. The override word belongs to the element
// and is not touched.
void CAttributeSlots::TakeLineFill(std::unique_ptr<CLineFill> object) {
  m_lineFill = std::move(object);
}

void CAttributeSlots::TakeInteriorFill(std::unique_ptr<CInteriorFill> object) {
  m_interiorFill = std::move(object);
}

void CAttributeSlots::TakeLineStyle(std::unique_ptr<CLineStyle> object) {
  m_lineStyle = std::move(object);
}

void CAttributeSlots::TakeFont(std::unique_ptr<FontRecord> object) {
  m_font = std::move(object);
}

void CAttrElement::SetAttr1(const CLineFill* object, uint32_t flags) {
  m_slots.SetLineFill(object);
  // Runs for a null object too, so clearing the attribute still updates its bits. With overrides
  // 0x0404 and flags 0x01020000, the high word gives 0x0102 under mask 0x0303 and the result is
  // 0x0506. The low word of flags is not stored.
  m_attrOverrides = TakeOverrideBits(m_attrOverrides, ATTRMASK_LINEFILL, flags);
}

void CAttrElement::SetAttr2(const CLineEnds* object, uint32_t flags) {
  m_slots.SetLineEnds(object);
  m_attrOverrides = TakeOverrideBits(m_attrOverrides, ATTRMASK_LINEENDS, flags);
}

void CAttrElement::SetAttr3(const CInteriorFill* object, uint32_t flags) {
  m_slots.SetInteriorFill(object);
  m_attrOverrides = TakeOverrideBits(m_attrOverrides, ATTRMASK_INTERIORFILL, flags);
}

void CAttrElement::SetAttr4(const CLineStyle* object, uint32_t flags) {
  m_slots.SetLineStyle(object);
  m_attrOverrides = TakeOverrideBits(m_attrOverrides, ATTRMASK_LINESTYLE, flags);
}

void CAttrElement::SetAttr5(const FontRecord* object, uint32_t flags) {
  m_slots.SetFont(object);
  m_attrOverrides = TakeOverrideBits(m_attrOverrides, ATTRMASK_FONT, flags);
}

}  // namespace document
