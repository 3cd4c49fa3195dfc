// Drawing text blocks and measuring what they draw. A plain text is one string in its font at
// its anchor, placed by its justification and vertical alignment, with its background box
// behind it; a composed text is drawn line by line: the engine walks the lines of the block's
// frame and hands each run of glyphs to DrawRunSegment, which draws it in the run's font and
// attributes. The same drawing, with the context gathering bounds instead of drawing, gives
// the text's bounds.
//
// With an outline collector set (the record's for plain text, the layout's for composed
// text) the characters go into the collector as outlines and nothing reaches the device.
#pragma once

#include <cstdint>

#include "geometry/bounds.h"
#include "geometry/path.h"
#include "geometry/transform.h"
#include "graphics/rendercontext.h"
#include "textengine/glyphrun.h"

namespace document {
class CSymbol;
}
namespace textengine {
class CTextLayout;
class CTextRun;
}  // namespace textengine

namespace text {

class CTextBlock;

// Draws the block's text through the context (the task's measuring context when null). A
// clip rectangle leaves the background box out (an edit repaints only its lines). The
// composed form is built first for a text read from a drawing. Nonzero when something was
// drawn or there was nothing to draw; 0 when the drawing state could not be made.
int16_t DrawTextOfBlock(graphics::CRenderContext* ctx, const geometry::BoundsL* clip,
                        CTextBlock& block, uint32_t flags, int16_t countFlag);
// The same without a clip rectangle.
int16_t DrawTextBlockUnclipped(graphics::CRenderContext* ctx, CTextBlock& block, uint32_t flags,
                               int16_t countFlag);

// The bounds of what the text draws under the context's transforms, in world units: a plain
// text's box, the lines of a frame text (with the runs' inline objects), the flow shape of
// text in a shape (united with its lines when its runs hold shapes). The empty BoundsL for
// nothing.
void ComputeTextBounds(graphics::CRenderContext& ctx, CTextBlock& block, int16_t mode,
                       uint32_t flags, geometry::BoundsL& out);
// Enlarges the rectangle the frame link gathers while the text is measured by the box.
void AddToTextBounds(const geometry::BoundsL& box, CTextBlock& block);

// The composed text of the block drawn through its layout: its background (the chain's),
// then the lines of its frame. Nonzero when something was drawn.
int16_t DrawTextLayout(graphics::CRenderContext& ctx, const geometry::BoundsL* clip,
                       int16_t countFlag, CTextBlock& block);

// What a line walk draws with: the block, the context and the collector.
struct RunDrawState {
  CTextBlock* block = nullptr;
  graphics::CRenderContext* ctx = nullptr;
  geometry::Path* collector = nullptr;
  int16_t collectorMode = 0;
  // Set while the text is measured: the drawn boxes go into the frame link's rectangle.
  bool measuring = false;
  int16_t lastResult = 1;
  // The cell of the segment's font: its height, and the width of one character drawn without
  // advances.
  int32_t cellHeight = 0;
  int32_t cellWidth = 0;
};

// The glyph callback of the engine's line walk (value: a RunDrawState): draws the segment's
// inline object and its characters.
int16_t DrawRunSegment(textengine::CTextLayout* layout, const textengine::GlyphRun& run,
                       uintptr_t value);
// Draws the characters with their advances (world units, one per byte) from the pen at the
// top of the characters' cell: in one output for horizontal text, one character below the
// other for vertical layouts, one at a time for small capitals. bounds receives what the
// outputs drew when the context gathers bounds.
// With a reduced font (small capitals), capitals and double-byte characters are drawn in the
// run's font and every other character as its capital in the reduced font, on one baseline.
int16_t DrawRunChars(RunDrawState& state, geometry::PointL start, const char* characters,
                     int32_t length, const int32_t* advances, const graphics::FontRecord& font,
                     const textengine::CTextRun* run, bool vertical, geometry::BoundsL& bounds,
                     const graphics::FontRecord* reduced = nullptr);
// One output of characters through the context, in the frame's symbol transform, adding the
// box drawn to bounds.
int16_t OutputRunChars(RunDrawState& state, geometry::PointL at, const char* characters,
                       int32_t length, const int32_t* advances, geometry::BoundsL& bounds);

// The run's attribute objects selected into the context for its characters; the previous
// ones come back when the scope ends.
class CRunAttributes {
 public:
  CRunAttributes(graphics::CRenderContext& ctx, const textengine::CTextRun* run);
  CRunAttributes(const CRunAttributes&) = delete;
  CRunAttributes& operator=(const CRunAttributes&) = delete;

 private:
  graphics::CRenderContext::AttributeSaver m_saver;
};

// Marks a picture symbol and, through its children, every nested picture (type 5) changed,
// so that each measures again before it is drawn as an inline object.
void PrepareInlinePicture(const document::CSymbol* picture);

}  // namespace text
