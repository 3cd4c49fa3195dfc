// The element interface of pages, layers and symbols: one walk entry (Enumerate) through
// which drawing, printing, hit tests and measuring reach every visible symbol, and five
// attribute slots through which an element overrides the line fill, line ends, interior
// fill, line style and font of everything beneath it.
//
// The override word of an element holds two bits per attribute, the same bit in both bytes:
// a low-byte bit refuses a lock of that attribute coming from an enclosing element, a
// high-byte bit locks the element's own attribute for its content. A setter's 32-bit flags
// carry the auxiliary word in their low word and the override word in their high word; a
// setter takes only its slot's bits of the high word.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "document/propertylist.h"
#include "graphics/fontrecord.h"
#include "graphics/interiorfill.h"
#include "graphics/lineends.h"
#include "graphics/linefill.h"
#include "graphics/linestyle.h"

namespace graphics {
class CRenderContext;
}

namespace document {

// The override-word masks of the five slots.
enum : uint16_t {
  ATTRMASK_LINEFILL = 0x0303,
  ATTRMASK_LINEENDS = 0x0404,
  ATTRMASK_INTERIORFILL = 0x3030,
  ATTRMASK_LINESTYLE = 0x0808,
  ATTRMASK_FONT = 0x4040,
};

// The lock bits of the low byte (of an override word and of the walk flags). Each fill has
// two aspects: the lower bit its colours, the upper bit the rest of it.
enum : uint16_t {
  LOCK_LINEFILL_COLOR = 0x01,
  LOCK_LINEFILL = 0x03,
  LOCK_LINEENDS = 0x04,
  LOCK_LINESTYLE = 0x08,
  LOCK_INTERIORFILL_COLOR = 0x10,
  LOCK_INTERIORFILL = 0x30,
  LOCK_FONT = 0x40,
  LOCK_ALL = 0x7F,
};

// The override word after a setter: the mask's bits from the high word of flags, every
// other bit kept.
constexpr uint16_t TakeOverrideBits(uint16_t overrides, uint16_t mask, uint32_t flags) {
  return static_cast<uint16_t>((overrides & ~mask) | ((flags >> 16) & mask));
}

// Attribute objects made for one element (a reader's), to be handed over whole.
struct AttributeObjects {
  std::unique_ptr<graphics::CLineFill> lineFill;
  std::unique_ptr<graphics::CLineEnds> lineEnds;
  std::unique_ptr<graphics::CInteriorFill> interiorFill;
  std::unique_ptr<graphics::CLineStyle> lineStyle;
  std::unique_ptr<graphics::FontRecord> font;
};

// The 32-bit attribute word of an element: the auxiliary word low, the override word high.
constexpr uint32_t MakeAttributeWord(uint16_t auxWord, uint16_t overrides) {
  return (uint32_t{overrides} << 16) | auxWord;
}

class CDrawElement {
 public:
  virtual ~CDrawElement() = default;

  // Draws (or measures, or hit-tests) the element through the context; 0 stops the whole
  // walk. The base draws nothing.
  virtual int16_t Enumerate(graphics::CRenderContext& ctx, uint32_t flags) const;

  // The five slots; null when not set. The base has none.
  virtual const graphics::CLineFill* GetAttr1() const { return nullptr; }
  virtual const graphics::CLineEnds* GetAttr2() const { return nullptr; }
  virtual const graphics::CInteriorFill* GetAttr3() const { return nullptr; }
  virtual const graphics::CLineStyle* GetAttr4() const { return nullptr; }
  virtual const graphics::FontRecord* GetAttr5() const { return nullptr; }
  // The element keeps its own copy of the object (none for null). The base ignores them.
  virtual void SetAttr1(const graphics::CLineFill* object, uint32_t flags);
  virtual void SetAttr2(const graphics::CLineEnds* object, uint32_t flags);
  virtual void SetAttr3(const graphics::CInteriorFill* object, uint32_t flags);
  virtual void SetAttr4(const graphics::CLineStyle* object, uint32_t flags);
  virtual void SetAttr5(const graphics::FontRecord* object, uint32_t flags);
  // The same for each object present, in slot order, the objects being the element's to
  // keep: a class that stores them as they are takes them over (the slots it does not keep
  // are left to the caller); the base copies them through the setters.
  virtual void AdoptAttributes(AttributeObjects& objects, uint32_t flags);

  const PropertyList& Props() const { return m_props; }
  PropertyList& Props() { return m_props; }
  bool IsShown() const { return m_props.IsShown(); }
  // The text of a property (a number in decimal), for callers that hold the element.
  int16_t GetPropertyString(uint32_t key, std::string& text) const {
    return m_props.GetPropertyText(key, text);
  }

 protected:
  CDrawElement() = default;
  CDrawElement(const CDrawElement&) = default;
  CDrawElement& operator=(const CDrawElement&) = default;

 private:
  PropertyList m_props;  // shown, not locked, no map
};

// Five owned attribute objects, null meaning "not set". A copy clones each object; a clone
// that fails leaves its slot empty.
class CAttributeSlots {
 public:
  CAttributeSlots() = default;
  CAttributeSlots(const CAttributeSlots& other);
  CAttributeSlots& operator=(const CAttributeSlots&) = delete;

  const graphics::CLineFill* LineFill() const { return m_lineFill.get(); }
  const graphics::CLineEnds* LineEnds() const { return m_lineEnds.get(); }
  const graphics::CInteriorFill* InteriorFill() const { return m_interiorFill.get(); }
  const graphics::CLineStyle* LineStyle() const { return m_lineStyle.get(); }
  const graphics::FontRecord* Font() const { return m_font.get(); }

  // Each destroys the object held and keeps a copy of the given one (null keeps none, and
  // so does a copy that runs out of memory).
  void SetLineFill(const graphics::CLineFill* object);
  void SetLineEnds(const graphics::CLineEnds* object);
  void SetInteriorFill(const graphics::CInteriorFill* object);
  void SetLineStyle(const graphics::CLineStyle* object);
  void SetFont(const graphics::FontRecord* object);
  // The same, keeping the given object itself.
  void TakeLineFill(std::unique_ptr<graphics::CLineFill> object);
  void TakeInteriorFill(std::unique_ptr<graphics::CInteriorFill> object);
  void TakeLineStyle(std::unique_ptr<graphics::CLineStyle> object);
  void TakeFont(std::unique_ptr<graphics::FontRecord> object);

 private:
  std::unique_ptr<graphics::CLineFill> m_lineFill;
  std::unique_ptr<graphics::CLineEnds> m_lineEnds;
  std::unique_ptr<graphics::CInteriorFill> m_interiorFill;
  std::unique_ptr<graphics::CLineStyle> m_lineStyle;
  std::unique_ptr<graphics::FontRecord> m_font;
};

// The element that stores its five attributes: the part that pages and layers share.
class CAttrElement : public CDrawElement {
 public:
  CAttrElement() = default;
  CAttrElement(const CAttrElement&) = default;
  CAttrElement& operator=(const CAttrElement&) = delete;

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

  uint16_t AuxWord() const { return m_auxWord; }
  uint16_t AttrOverrides() const { return m_attrOverrides; }
  uint32_t AttributeWord() const { return MakeAttributeWord(m_auxWord, m_attrOverrides); }
  // Callers that set several overrides at once write the words directly.
  void SetAuxWord(uint16_t word) { m_auxWord = word; }
  void SetAttrOverrides(uint16_t overrides) { m_attrOverrides = overrides; }

 private:
  uint16_t m_auxWord = 0;
  uint16_t m_attrOverrides = 0;
  CAttributeSlots m_slots;
};

}  // namespace document
