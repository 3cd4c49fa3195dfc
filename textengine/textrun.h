// Text runs: everything the engine needs to lay out and draw a stretch of characters of one
// format (font, paragraph settings, character style, the attribute objects the glyphs are
// painted with, the font's measured metrics, the paragraph's tab stops in the engine's form)
// and optionally a symbol placed in the text like a character. Text records keep lists of
// the runs they use and count their references; a run's records, symbol and attribute
// objects are its own copies.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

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
  // The box drawn behind the characters (an interior fill), or none.
  const graphics::CInteriorFill* background = nullptr;
};
void ZeroRunStaging(TextRunDescription& descriptor);

// An attached code of 0 reads as this: centred both ways.
inline constexpr int16_t kDefaultPlacement = 0x22;

// Runs are shared by design: the run lists of texts count their holders, and a run goes
// with its last holder.
class CTextRun : public CEngineObject, public foundation::CSharedObject {
 public:
  // Not yet held, nothing else set (a run without font, paragraph or style, which callers
  // test for).
  CTextRun() = default;
  ~CTextRun() override = default;
  CTextRun(const CTextRun&) = delete;
  CTextRun& operator=(const CTextRun&) = delete;

  int16_t Query() const override { return 0; }
  // A copy of the run (NewTextRunCopy); null when it or its font cannot be made.
  [[nodiscard]] CSharedObject* Clone() const override;

  // The attached code with 0 read as kDefaultPlacement.
  int16_t Placement() const { return m_attachedCode == 0 ? kDefaultPlacement : m_attachedCode; }
  // The script variant of the run's style (VARIANT_*).
  uint8_t ScriptVariant() const { return ScriptVariantOfStyle(m_style.get()); }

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
  // What the box behind the characters is filled with; none for no box.
  std::unique_ptr<graphics::CInteriorFill> m_background;
  int32_t m_extraValue = 0;
  int32_t m_objectOffsetX = 0;
  int32_t m_objectOffsetY = 0;
  int32_t m_objectOffsetZ = 0;
  int16_t m_dropCap = 0;
};

// The runs a text's composed form uses: every entry holds one reference on its run, no run is
// listed twice, and a run whose last reference goes is deleted.
class CTextRunList {
 public:
  CTextRunList() = default;
  CTextRunList(const CTextRunList&) = delete;
  CTextRunList& operator=(const CTextRunList&) = delete;

  // Lists the run with a reference; the run, or null when the list cannot grow (the run is
  // deleted then).
  CTextRun* Add(std::unique_ptr<CTextRun> run);
  // Lists a run that others hold too, with one more reference; false when it is listed
  // already or the list cannot grow (nothing changes then).
  bool AddShared(CTextRun* run);
  bool Contains(const CTextRun* run) const;
  // Unlists the run, giving up the list's reference; false when it is not listed.
  bool Remove(const CTextRun* run);
  size_t Count() const { return m_runs.size(); }
  // The runs in the order they were listed.
  CTextRun* At(size_t index) const { return index < m_runs.size() ? m_runs[index].Get() : nullptr; }

 private:
  std::vector<foundation::CountedRef<CTextRun>> m_runs;
};

// A copy of the run listed in the list (which holds it); null when the copy or its font
// cannot be made.
CTextRun* NewTextRunCopy(const CTextRun& source, CTextRunList& list);

// The default run of a text block: the default font record as "Helvetica" at height 15 (width,
// weight, angle and the three style bits 0), the block paragraph's tab stops and a copy of
// it, a cleared style, the default attribute objects, metrics for the frame rectangle (null:
// none). A run without font when the font cannot be copied.
std::unique_ptr<CTextRun> MakeDefaultTextRun(const ParagraphRecord* blockParagraph,
                                             const geometry::BoundsL* frame);
// A run built from a description; frame as for MakeDefaultTextRun (with no frame and no
// record to take one from, no metrics are set). Null when memory runs out for the run or its
// font.
std::unique_ptr<CTextRun> NewTextRun(const TextRunDescription& description,
                                     const geometry::BoundsL* frame, bool setMetrics = true);
// A copy of a run (null when the run or its font cannot be made).
std::unique_ptr<CTextRun> NewTextRunCopy(const CTextRun& source);
// Non-zero when the paragraph and style copies exist; 0 at once without a font copy. Without
// an attached symbol the target's object fields and both runs' flags are cleared.
int16_t CopyTextRun(CTextRun& source, CTextRun& target);
// The run's attached symbol becomes a clone of the paragraph record's (none when the record
// has none), the one before released; its cached bounds are measured again. 1; 0, the run
// unchanged, when the clone cannot be made.
int16_t SetRunAttachedSymbol(CTextRun& run, const ParagraphRecord& paragraph);
void BuildRunTabStops(const ParagraphRecord& paragraph, CTextRun& run);
void CopyRunTabStops(const EngineTabStop* tabs, int16_t count, CTextRun& run);
// The run's line height and space width from the font, paragraph and style; the paragraph
// and style copies take the spacing and margins. 1.
int16_t SetRunMetrics(const graphics::FontRecord& font, const ParagraphRecord& paragraph,
                      const TextStyleRecord& style, CTextRun& run);
// Line height and space width alone, the object offsets cleared, and drop caps from the style
// when the frame is tall enough. 1.
int16_t SetRunMetricsWithFrame(const graphics::FontRecord& font, const TextStyleRecord* style,
                               const ParagraphRecord& paragraph, const geometry::BoundsL* frame,
                               CTextRun& run);
// The attached symbol's advance (bounds width plus twice the margin), measured again only
// while RUNOBJ_REMEASURE is set; the symbol moves to the pen.
int32_t MeasureRunObject(int32_t penX, int32_t penY, CTextRun& run);
// Places the attached symbol against the line rectangle at the pen by the attached code.
void PlaceRunObject(int32_t x, int32_t top, int32_t bottom, CTextRun& run);
// The symbol's outer bounds in the context; 1 when there are any.
int16_t CallObjectBounds(const document::CSymbol* symbol, graphics::CRenderContext& context,
                         geometry::BoundsL& bounds);

}  // namespace textengine
