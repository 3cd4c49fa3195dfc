// Text runs: everything the engine needs to lay out and draw a stretch of characters of one
// format (font, paragraph settings, character style, the attribute objects the glyphs are
// painted with, the font's measured metrics, the paragraph's tab stops in the engine's form)
// and optionally a symbol placed in the text like a character. Text records keep lists of
// the runs they use and count their references; a run's records, symbol and attribute
// objects are its own copies.
#pragma once

#include <cstdint>
#include <memory>

#include "document/symbol.h"
#include "foundation/sharedobject.h"
#include "geometry/bounds.h"
#include "graphics/fontrecord.h"
#include "graphics/interiorfill.h"
#include "graphics/lineends.h"
#include "graphics/linefill.h"
#include "graphics/linestyle.h"
#include "textengine/paragraph.h"
#include "textengine/textstyle.h"

namespace graphics {
class CRenderContext;
}

namespace textengine {

// The objects the engine hands out through its default-object interface.
class CEngineObject {
 public:
  virtual ~CEngineObject() = default;
  virtual int16_t Query() const = 0;

 protected:
  CEngineObject() = default;
  CEngineObject(const CEngineObject&) = default;
  CEngineObject& operator=(const CEngineObject&) = default;
};

// Inline-object flags of a run.
enum : uint16_t {
  // The attached symbol sits against the line and takes no width (code 15).
  RUNOBJ_PLACED = 0x01,
  // The attached symbol stands in the text as a character (code 14) and takes its width.
  RUNOBJ_INLINE = 0x02,
  // The object's cached bounds must be measured again.
  RUNOBJ_REMEASURE = 0x04,
};

// What a run is built from.
struct TextRunDescription {
  const graphics::FontRecord* font = nullptr;
  const ParagraphRecord* paragraph = nullptr;
  const TextStyleRecord* style = nullptr;
  const graphics::CLineFill* lineFill = nullptr;
  const graphics::CLineEnds* lineEnds = nullptr;
  const graphics::CInteriorFill* interiorFill = nullptr;
  const graphics::CLineStyle* lineStyle = nullptr;
};
void ZeroRunStaging(TextRunDescription& descriptor);

// An attached code of 0 reads as this: centred both ways.
inline constexpr int16_t kDefaultPlacement = 0x22;

class CTextRun : public CEngineObject {
 public:
  // Reference count 0, deletable, nothing else set (a run without font, paragraph or style,
  // which callers test for).
  CTextRun() = default;
  ~CTextRun() override = default;
  CTextRun(const CTextRun&) = delete;
  CTextRun& operator=(const CTextRun&) = delete;

  int16_t Query() const override { return 0; }

  // The attached code with 0 read as kDefaultPlacement.
  int16_t Placement() const { return m_attachedCode == 0 ? kDefaultPlacement : m_attachedCode; }
  // The script variant of the run's style (VARIANT_*).
  uint8_t ScriptVariant() const { return ScriptVariantOfStyle(m_style.get()); }

  uint16_t m_refCount = 0;
  int16_t m_deletable = 1;
  int32_t m_spaceWidth = 0;
  // The paragraph's leading, or the font's height when the leading is 0.
  int32_t m_lineHeight = 0;
  int16_t m_metricsValue = 0;
  std::unique_ptr<EngineTabStop[]> m_tabs;
  int16_t m_tabCount = 0;
  uint16_t m_objectFlags = 0;
  int16_t m_value2 = 0;
  // Bits 0 to 2 horizontal (1, 2 or 4), bits 4 to 6 vertical (0x10, 0x20 or 0x40).
  int16_t m_attachedCode = 0;
  // Space kept left and right of the attached symbol.
  int32_t m_margin = 0;
  geometry::PointL m_objectPosition{0, 0};
  geometry::BoundsL m_objectBounds{0, 0, 0, 0};
  foundation::SharedRef<document::CSymbol> m_symbol;
  std::unique_ptr<ParagraphRecord> m_paragraph;
  std::unique_ptr<TextStyleRecord> m_style;
  std::unique_ptr<graphics::FontRecord> m_font;
  std::unique_ptr<graphics::CLineFill> m_lineFill;
  std::unique_ptr<graphics::CLineEnds> m_lineEnds;
  // What the glyphs are painted with.
  std::unique_ptr<graphics::CInteriorFill> m_interiorFill;
  std::unique_ptr<graphics::CLineStyle> m_lineStyle;
  int32_t m_extraValue = 0;
  int32_t m_objectOffsetX = 0;
  int32_t m_objectOffsetY = 0;
  int32_t m_objectOffsetZ = 0;
  int16_t m_dropCap = 0;
};

}  // namespace textengine
