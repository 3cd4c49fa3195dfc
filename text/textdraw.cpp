/*
 * Draws a block's text or measures it, both along the same chain of calls. DrawTextOfBlock finds a
 * context and sends a plain record to DrawPlainText as one string, and other records to
 * DrawTextLayout, which lays down the background before the characters. For text in a frame the
 * engine then walks the lines and calls DrawRunSegment, which turns glyph codes into bytes and
 * advances for DrawRunChars and OutputRunChars. A RunDrawState on the stack of DrawFrameLines
 * carries the block, context and collector through that walk. ComputeTextBounds runs the chain
 * with the frame link set to measuring, so that boxes collect in its textBounds while nothing is
 * put out.
 */
#include "text/textdraw.h"

#include <algorithm>
#include <vector>

#include "document/metafilesymbol.h"
#include "document/symbol.h"
#include "document/textsymbol.h"
#include "foundation/alloc.h"
#include "graphics/engine.h"
#include "graphics/interiorfill.h"
#include "graphics/stockattributes.h"
#include "text/framelink.h"
#include "text/frametext.h"
#include "text/pathdraw.h"
#include "text/textblock.h"
#include "text/textrecord.h"
#include "textengine/charclass.h"
#include "textengine/engineresult.h"
#include "textengine/entrypoints.h"
#include "textengine/fontcache.h"
#include "textengine/framerecords.h"
#include "textengine/textframe.h"
#include "textengine/textlayout.h"
#include "textengine/textmeasure.h"
#include "textengine/textrun.h"
#include "textengine/textstyle.h"
#include "win/kernel.h"

namespace text {

using geometry::BoundsL;
using geometry::PointL;
using graphics::CRenderContext;
using textengine::CTextLayout;
using textengine::CTextRun;
using textengine::TextFrame;

namespace {

// The character that leads a run whose first code marks it (run flag 0x20): never drawn.
constexpr uint16_t kLeadingMarker = 16;
// The code that holds a run's inline object in the text.
constexpr uint16_t kObjectCode = 14;

// The record's font comes first, then the engine's default, then an empty static record, so
// callers can take a reference without testing for null.
const graphics::FontRecord& FontOf(const TextRecord& r) {
  if (r.font) return *r.font;
  static const graphics::FontRecord fallback{};
  return graphics::Engine().defaultFontRecord ? *graphics::Engine().defaultFontRecord : fallback;
}

// A block without a frame link has no frame, and callers must expect null.
TextFrame* FrameOf(CTextBlock& block) {
  const TextRecord& r = block.Record();
  return r.frameLink ? LinkFrame(block.Layout(), *r.frameLink) : nullptr;
}

// Empty boxes are passed over, so a piece that drew nothing cannot stretch the union towards its
// own coordinates.
void UniteInto(BoundsL& into, const BoundsL& box) {
  if (geometry::IsRectEmptyL(box)) return;
  geometry::UnionBounds(into, box, into);
}

// The context to draw with: the one given, else the task's measuring context (a temporary
// one on the desktop window when the task has none, destroyed with the scope).
class CDrawTarget {
 public:
  explicit CDrawTarget(CRenderContext* given) : m_measure(given) {}
  CRenderContext* Get() const { return m_measure.Get(); }

 private:
  textengine::CMeasureContext m_measure;
};

// The flag byte of the context for a scope.
class CFlagScope {
 public:
  // The bits in clear go before those in set come in, so a bit named in both ends up set. With
  // saved flags 0110, set 0001 and clear 0100 the context gets 0011.
  CFlagScope(CRenderContext& ctx, uint16_t set, uint16_t clear)
      : m_ctx(ctx), m_saved(ctx.GetFlags()) {
    ctx.SetFlags(uint16_t((m_saved & ~clear) | set));
  }
  // The whole saved value returns, so a flag changed by anything inside the scope is undone as
  // well.
  ~CFlagScope() { m_ctx.SetFlags(m_saved); }
  CFlagScope(const CFlagScope&) = delete;
  CFlagScope& operator=(const CFlagScope&) = delete;

 private:
  CRenderContext& m_ctx;
  uint16_t m_saved;
};

// The font of the context for a scope.
class CFontScope {
 public:
  // The old font is kept as a copy of the record, because SetFont replaces what the context holds.
  CFontScope(CRenderContext& ctx, const graphics::FontRecord& font)
      : m_ctx(ctx), m_saved(ctx.Font()) {
    ctx.SetFont(font);
  }
  ~CFontScope() { m_ctx.SetFont(m_saved); }
  CFontScope(const CFontScope&) = delete;
  CFontScope& operator=(const CFontScope&) = delete;

 private:
  CRenderContext& m_ctx;
  graphics::FontRecord m_saved;
};

// The record's own attributes over whatever the context holds (those of the symbol's
// element walk): each one the record has replaces the context's for the drawing.
void SelectRecordAttributes(CRenderContext& ctx, const TextRecord& r) {
  // Nothing is put back here, so the caller needs an AttributeSaver around the call. The record's
  // attribute2 is left out because it is the background, which is handed to the fill calls
  // directly.
  if (r.attribute1) ctx.SetInteriorFill(r.attribute1.get(), false);
  if (r.attribute3) ctx.SetLineFill(r.attribute3.get(), false);
  if (r.attribute4) ctx.SetLineStyle(r.attribute4.get(), false);
}

// A fill object of kind FILLKIND_NONE counts the same as no background at all.
bool IsVisibleBackground(const graphics::CInteriorFill* background) {
  return background && background->Kind() != graphics::FILLKIND_NONE;
}

// The plain form: the string in the record's font at its anchor, placed by the alignments.
int16_t DrawPlainText(CRenderContext& ctx, const BoundsL* clip, CTextBlock& block) {
  const TextRecord& r = block.Record();
  // Nothing to draw counts as success. While bounds are gathered they are still reset, or the
  // caller would read those of an earlier drawing.
  if (r.text.empty()) {
    if (ctx.GetFlags() & graphics::RCFLAG_GATHER_BOUNDS) ctx.ResetBounds();
    return 1;
  }
  // The drawing calls take 32-bit lengths, so a longer string is cut at INT32_MAX.
  const int32_t length = int32_t(std::min<size_t>(r.text.size(), INT32_MAX));
  std::vector<int32_t> advances;
  // The advances need one entry per byte. If they cannot be allocated, the text is not drawn and
  // the result is 0.
  if (!foundation::TryResize(advances, size_t(length))) return 0;
  CFontScope font(ctx, FontOf(r));
  const bool doubleByte = FontOf(r).charSet == SHIFTJIS_CHARSET;
  for (int32_t i = 0; i < length; ++i) {
    const uint8_t c = uint8_t(r.text[size_t(i)]);
    // A pair is packed with its lead byte low, and its advance is booked on the second byte. Bytes
    // 0x82 0xA0 become code 0xA082 with advances 0 and the full width. A lead byte that ends the
    // string has no partner and is measured as a single character.
    if (doubleByte && IsDBCSLeadByte(c) && i + 1 < length) {
      const uint16_t pair = uint16_t(c | (uint16_t(uint8_t(r.text[size_t(i) + 1])) << 8));
      PointL advance{0, 0};
      textengine::MeasureCharAdvance(&advance, pair, &FontOf(r), &ctx);
      advances[size_t(i)] = 0;
      advances[size_t(i) + 1] = advance.x;
      ++i;
      continue;
    }
    PointL advance{0, 0};
    textengine::MeasureCharAdvance(&advance, c, &FontOf(r), &ctx);
    advances[size_t(i)] = advance.x;
  }
  // The box: as wide as the advances, as high as the font's lines.
  const PointL size = ctx.MeasureText(r.text.c_str(), length);
  const BoundsL box = PlaceTextFrame(r.anchor, size.x, size.y, r.justification, r.alignment);
  // Justification and alignment are already worked into the box, so the string starts at its top
  // left corner in each case.
  const PointL at{box.left, box.top};
  if (ctx.GetFlags() & graphics::RCFLAG_GATHER_BOUNDS) {
    // Measuring: the box the string and its background fill, under the transforms in force.
    ctx.ResetBounds();
    // The reset before this line leaves the context holding this text's box alone, in world units.
    ctx.AddBounds(ctx.Transform().ObjectToWorldRect(box));
    return 1;
  }
  if (!clip && IsVisibleBackground(r.attribute2.get())) ctx.FillRectangle(box, r.attribute2.get());
  // The saver covers both ways of output below, and the record's attributes leave the context on
  // either return.
  CRenderContext::AttributeSaver saver(ctx);
  SelectRecordAttributes(ctx, r);
  if (r.outlineCollector) {
    return ctx.DrawTextRun(r.outlineMode, advances.data(), length, r.text.c_str(), at,
                           *r.outlineCollector);
  }
  return ctx.DrawTextBlock(r.text.c_str(), length, at, advances.data());
}

// What the engine's line walk carries as its single integer value: the address of this struct,
// which lives on the stack of DrawFrameLines and is valid only during the walk.
struct LineWalk {
  textengine::GlyphDrawer drawer;
  const BoundsL* clip = nullptr;
};

void DrawLineInClip(textengine::EngineContext* context, textengine::TextLine* line,
                    uintptr_t value) {
  // The value must be the address of a LineWalk. No clipping happens here; DrawFrameLines has
  // already chosen between the whole frame and a rectangle of it.
  auto* walk = reinterpret_cast<LineWalk*>(value);
  textengine::DrawLine(context, line, walk->drawer);
}

// The lines of the block's frame through the glyph callback; the walk's last result.
int16_t DrawFrameLines(CRenderContext& ctx, const BoundsL* clip, CTextBlock& block,
                       bool measuring) {
  CTextLayout* layout = block.Layout();
  TextFrame* frame = FrameOf(block);
  const TextRecord& r = block.Record();
  // The walk needs the engine frame and also the descriptor, whose rectangle gives the origin of
  // the lines. A block lacking any of them returns 0.
  if (!layout || !frame || !r.frameLink || !r.frameLink->descriptor) return 0;
  RunDrawState state;
  state.block = &block;
  state.ctx = &ctx;
  // A collector taken from the layout overrides both drawing and measuring when OutputRunChars
  // decides what to do with the characters.
  state.collector = static_cast<geometry::Path*>(layout->m_outlineCollector);
  state.collectorMode = layout->m_collectorOption;
  state.measuring = measuring;
  LineWalk walk;
  walk.clip = clip;
  walk.drawer.callback = &DrawRunSegment;
  walk.drawer.value = reinterpret_cast<uintptr_t>(&state);
  walk.drawer.directionMode = layout->DirectionMode();
  walk.drawer.originX = r.frameLink->descriptor->rect.left;
  walk.drawer.originY = r.frameLink->descriptor->rect.top;
  // The layout works with this context only for the walk. There is no return between here and the
  // call that puts the previous one back, and none should be added without restoring it.
  graphics::CRenderContext* previous = layout->RenderContext();
  layout->SetRenderContext(&ctx);
  int16_t walked = textengine::ENGINE_OK;
  if (clip) {
    // The clip is in the frame's coordinates less its origin, as the lines are.
    const BoundsL& rect = r.frameLink->descriptor->rect;
    // The engine wants a corner with width and height, not two corners. For a frame at (100, 200),
    // a clip from (150, 220) to (250, 260) becomes left 50, top 20, width 100, height 40. The
    // differences are taken in 64 bits and clamped so that extreme coordinates cannot wrap.
    textengine::EngineRect area;
    area.left = textengine::ClampEngineInt(int64_t(clip->left) - rect.left);
    area.top = textengine::ClampEngineInt(int64_t(clip->top) - rect.top);
    area.width = textengine::ClampEngineInt(int64_t(clip->right) - clip->left);
    area.height = textengine::ClampEngineInt(int64_t(clip->bottom) - clip->top);
    walked = textengine::WalkLinesInRect(layout->Context(), frame, area, &DrawLineInClip,
                                         reinterpret_cast<uintptr_t>(&walk));
  } else {
    walked = textengine::WalkFrameLines(layout->Context(), frame, &DrawLineInClip,
                                        reinterpret_cast<uintptr_t>(&walk));
  }
  layout->SetRenderContext(previous);
  // The last result starts at 1, so a walk that meets no drawable segment still succeeds. An
  // engine error gives 0 whatever the segments returned.
  return walked == textengine::ENGINE_OK ? state.lastResult : 0;
}

// The text's characters: along its path, else the lines of its frame.
int16_t DrawTextCharacters(CRenderContext& ctx, const BoundsL* clip, CTextBlock& block,
                           bool measuring) {
  // Path text has no use for the clip, which is not passed on.
  if (IsPathText(&block.Record())) return DrawPathText(ctx, block, measuring);
  return DrawFrameLines(ctx, clip, block, measuring);
}

// The outline of the flow shape filled with the background, in the text's coordinates.
void FillFlowShape(CRenderContext& ctx, const TextRecord& r, const graphics::CInteriorFill* fill) {
  const document::CShape* shape = r.flowShape.Get();
  if (!shape) return;
  geometry::Path path;
  // A shape that yields no outline leaves the background unfilled.
  if (!shape->AppendToPath(path, 1, 0, 0)) return;
  // The push is remembered, because only a transform that was really pushed may be popped at the
  // end.
  const bool pushed = !geometry::IsIdentityMatrix(r.textTransform.matrix) &&
                      ctx.PushTransformRecord(r.textTransform) != 0;
  {
    CRenderContext::AttributeSaver saver(ctx);
    ctx.SetInteriorFill(fill, false);
    // The invisible line keeps DrawPath from stroking the shape's outline along with the fill.
    ctx.SetLineFill(graphics::StockAttributes().invisibleLine.get(), false);
    ctx.DrawPath(path);
  }
  if (pushed) ctx.PopTransform();
}

}  // namespace

int16_t DrawTextOfBlock(CRenderContext* given, const BoundsL* clip, CTextBlock& block,
                        uint32_t flags, int16_t countFlag) {
  // A temporary context belongs to this object, so it must stay in scope until the drawing below
  // has finished.
  CDrawTarget target(given);
  CRenderContext* ctx = target.Get();
  if (!ctx) return 0;
  // A text read from a drawing is laid out the first time it is drawn.
  if (block.Stored()) block.TakeStoredText();
  (void)flags;
  // The form is read only after stored text has been taken over above.
  if (block.Record().plain) return DrawPlainText(*ctx, clip, block);
  return DrawTextLayout(*ctx, clip, countFlag, block);
}

int16_t DrawTextBlockUnclipped(CRenderContext* ctx, CTextBlock& block, uint32_t flags,
                               int16_t countFlag) {
  return DrawTextOfBlock(ctx, nullptr, block, flags, countFlag);
}

// Fills the background first and the characters over it. For frame and path text the background's
// size is not known beforehand, so the lines are run once to measure them and a second time to
// draw.
int16_t DrawTextLayout(CRenderContext& ctx, const BoundsL* clip, int16_t countFlag,
                       CTextBlock& block) {
  CTextLayout* layout = block.Layout();
  if (!layout) return 0;
  TextRecord& r = block.Record();
  textengine::CTextMeasureScope scope(layout);
  const bool collecting = layout->m_outlineCollector != nullptr;
  (void)countFlag;
  // Read before the background pass below switches the link's flag on and off, so the final
  // drawing follows what the caller had set.
  const bool measuring = r.frameLink && r.frameLink->measuring;
  const graphics::CInteriorFill* background = r.attribute2.get();
  const document::CSymbol* owner = block.Owner();
  // A symbol whose transform has warps gets no background from here.
  const bool extras = owner && owner->GetTransform().warps.count() > 0;
  // The background belongs only to a real, complete drawing: not to outlines being collected, a
  // clipped repaint, a measurement or a gathering of bounds.
  if (IsVisibleBackground(background) && !collecting && !extras && !clip && !measuring &&
      !(ctx.GetFlags() & graphics::RCFLAG_GATHER_BOUNDS)) {
    if (!IsFrameText(&r) && !IsPathText(&r)) {
      FillFlowShape(ctx, r, background);
    } else {
      BoundsL box = geometry::kEmptyBounds;
      // With this flag set, segments add their boxes to the link's textBounds, which is emptied
      // first and read back as the size of the background.
      r.frameLink->measuring = 1;
      {
        // Output is off only within this block. The scope must close before FillRectangle, or the
        // background would be filled under the measuring flags.
        CFlagScope flags(ctx, graphics::RCFLAG_GATHER_BOUNDS, graphics::RCFLAG_OUTPUT);
        r.frameLink->textBounds = geometry::kEmptyBounds;
        DrawTextCharacters(ctx, nullptr, block, true);
        box = r.frameLink->textBounds;
      }
      r.frameLink->measuring = 0;
      // Text that drew nothing has an empty box and gets no background.
      if (!geometry::IsRectEmptyL(box)) ctx.FillRectangle(box, background);
    }
  }
  // The selection is not drawn into the text's output.
  textengine::TextSelection* selection = layout->m_selection;
  layout->m_selection = nullptr;
  const int16_t result = DrawTextCharacters(ctx, clip, block, measuring);
  // The editor finds its selection in the layout, so it has to return here whatever the drawing
  // gave back.
  layout->m_selection = selection;
  return result;
}

// Measures in one of three ways: the box of a plain text, the boxes of the lines, or the bounds of
// the flow shape. A nonempty result of the last is united with the second.
void ComputeTextBounds(CRenderContext& ctx, CTextBlock& block, int16_t mode, uint32_t flags,
                       BoundsL& out) {
  // Emptied first, so each early exit reports that nothing is drawn.
  out = geometry::kEmptyBounds;
  if (block.Stored()) block.TakeStoredText();
  CFlagScope scope(ctx, graphics::RCFLAG_GATHER_BOUNDS, graphics::RCFLAG_OUTPUT);
  TextRecord& r = block.Record();
  if (r.plain) {
    if (r.text.empty()) return;
    ctx.ResetBounds();
    DrawTextBlockUnclipped(&ctx, block, flags, 1);
    // No transform is applied here, since DrawPlainText added the box in world units already.
    out = ctx.GetBounds();
    return;
  }
  const bool flowed = !IsFrameText(&r) && !IsPathText(&r);
  const bool runShapes = TextRunsHaveShapes(r);
  // Text flowing in a shape is covered by the shape's own bounds. Its lines are measured too only
  // when its runs hold shapes.
  if (!flowed || runShapes) {
    if (r.frameLink) {
      TextFrameLink& link = *r.frameLink;
      // The link's state is saved because this call may come while the block is already being
      // measured.
      const int16_t savedMeasuring = link.measuring;
      const int32_t savedWord = link.word;
      link.measuring = 1;
      link.word = mode;
      // Unlike the two saved fields, textBounds is not put back. It keeps the measured rectangle
      // in frame coordinates after the call, and the text editor calls for just that.
      link.textBounds = geometry::kEmptyBounds;
      TextFrame* frame = FrameOf(block);
      textengine::ContentNode* content = nullptr;
      int32_t codes = 0;
      // The lines are walked only if the frame's content can be had and holds at least one code;
      // otherwise the rectangle stays empty.
      if (frame && block.Layout() &&
          textengine::GetFrameContent(block.Layout()->Context(), frame, &content) ==
              textengine::ENGINE_OK &&
          textengine::CountChainCodes(content, &codes) == textengine::ENGINE_OK && codes != 0) {
        textengine::CTextMeasureScope measure(block.Layout());
        DrawTextCharacters(ctx, nullptr, block, true);
        // The segments gather untransformed boxes, and the union is brought into world units once,
        // here.
        if (!geometry::IsRectEmptyL(link.textBounds))
          out = ctx.Transform().ObjectToWorldRect(link.textBounds);
      }
      link.measuring = savedMeasuring;
      link.word = savedWord;
    }
  }
  if (flowed && r.flowShape) {
    BoundsL shapeBounds = geometry::kEmptyBounds;
    bool pushed = false;
    // The shape is measured under the same text transform with which FillFlowShape fills it.
    if (!geometry::IsIdentityMatrix(r.textTransform.matrix))
      pushed = ctx.PushTransform(r.textTransform.matrix) != 0;
    r.flowShape->CalcBounds(ctx, shapeBounds, mode, flags);
    if (pushed) ctx.PopTransform();
    UniteInto(out, shapeBounds);
  }
}

// The union grows until someone empties it, so a measuring pass must reset textBounds before it
// starts. Without a frame link the box is dropped.
void AddToTextBounds(const BoundsL& box, CTextBlock& block) {
  TextRecord& r = block.Record();
  if (!r.frameLink) return;
  UniteInto(r.frameLink->textBounds, box);
}

// Works in four steps: the leading codes are dealt with, the remaining glyphs become bytes with
// one advance each, the font and cell are settled, and the pen is moved from the baseline to the
// top of the cell for DrawRunChars.
int16_t DrawRunSegment(CTextLayout* layout, const textengine::GlyphRun& glyphs, uintptr_t value) {
  auto* state = reinterpret_cast<RunDrawState*>(value);
  // A segment with nothing in it, or a call without its state, returns 1 like a successful one.
  if (!state || !state->ctx || !state->block || glyphs.count <= 0 || !glyphs.run) return 1;
  CRenderContext& ctx = *state->ctx;
  const CTextRun* run = glyphs.run;
  // Without a layout the first glyph decides: an advance in y and none in x means vertical.
  const bool vertical = layout ? layout->IsVertical()
                               : glyphs.glyphs[0].xAdvance == 0 && glyphs.glyphs[0].yAdvance != 0;
  int32_t first = 0;
  if (glyphs.glyphs[0].character == kLeadingMarker) first = 1;
  if (first < glyphs.count && glyphs.glyphs[first].character == kObjectCode) {
    // The inline object stands in its own box; the text's drawing of it is the object's.
    if (const document::CSymbol* object = run->m_symbol.Get()) {
      PrepareInlinePicture(object);
      // A measured object contributes its own bounds. While outlines are collected it is skipped,
      // since it has no characters to give.
      if (state->measuring)
        AddToTextBounds(object->GetBounds(), *state->block);
      else if (!state->collector)
        object->Enumerate(ctx, 0);
    }
    // The object's code is passed over even when the run has no symbol for it, so it never reaches
    // the font as a character.
    ++first;
  }
  const int32_t count = glyphs.count - first;
  if (count <= 0) return 1;
  std::vector<char> bytes;
  std::vector<int32_t> advances;
  // Each glyph gives at most two bytes and two advances. Reserving that much up front means the
  // pushes in the loop cannot fail for want of memory.
  if (!foundation::TryReserve(bytes, size_t(count) * 2) ||
      !foundation::TryReserve(advances, size_t(count) * 2))
    return 0;
  for (int32_t i = first; i < glyphs.count; ++i) {
    const textengine::GlyphEntry& g = glyphs.glyphs[i];
    const int32_t advance = vertical ? g.yAdvance : g.xAdvance;
    // After an advance of 600, a space of -50 leaves 550 there and adds a space of width 0. The
    // space keeps its byte, so bytes and advances still match one to one. At the start of a
    // segment there is no gap to narrow, and the space goes through as an ordinary character.
    if (g.character == ' ' && advance < 0 && !advances.empty()) {
      // A negative adjustment drawn as a space narrows the gap before it.
      advances.back() = textengine::ClampEngineInt(int64_t(advances.back()) + advance);
      bytes.push_back(' ');
      advances.push_back(0);
      continue;
    }
    // A code above 0xFF is a double-byte pair with its first byte low, as in DrawPlainText. Code
    // 0xA082 gives bytes 0x82 0xA0 with advances 0 and the full advance.
    if (g.character > 0xFF) {
      bytes.push_back(char(g.character & 0xFF));
      bytes.push_back(char(g.character >> 8));
      advances.push_back(0);
      advances.push_back(advance);
    } else {
      bytes.push_back(char(g.character));
      advances.push_back(advance);
    }
  }
  graphics::FontRecord font = run->m_font ? *run->m_font : FontOf(state->block->Record());
  // Small capitals are measured one character at a time, capitals in the run's font and the
  // others in the reduced font, and are drawn so.
  // The run's style asks for them (its codes may carry the variant too).
  const uint8_t variant = uint8_t(glyphs.variant | run->ScriptVariant());
  const bool smallCaps = (variant & textengine::VARIANT_SMALL_CAPS) && !vertical;
  graphics::FontRecord reduced = font;
  // Small capitals keep the run's height in font and put the smaller one in reduced, since both
  // are needed. Other variants change font itself, and only if the engine supplies a positive
  // height.
  if (smallCaps) {
    reduced.height = textengine::ScaleForScriptVariant(font.height, variant, nullptr);
  } else if (glyphs.variant != 0 && glyphs.height > 0) {
    font.height = glyphs.height;
  }
  // The pen is on the baseline; the output places the characters by the top of their cell.
  int32_t ascent = 0;
  {
    // The metrics must come from the font with its final height, hence after the variant has been
    // applied.
    CFontScope scope(ctx, font);
    const graphics::FontMetrics metrics = ctx.GetFontMetricsFromRecord(true);
    ascent = metrics.ascent;
    state->cellHeight = metrics.height;
    // A font width of 0 names no width, so the widest character stands in. At least 1 keeps
    // measured cells from being empty.
    state->cellWidth = std::max<int32_t>(1, font.width ? font.width : metrics.maxCharWidth);
  }
  // A greater baseline shift raises the text. With y 1000, shift 100 and ascent 200 the cell
  // starts at 700.
  PointL start{glyphs.x,
               textengine::ClampEngineInt(int64_t(glyphs.y) - glyphs.baselineShift - ascent)};
  // The skipped marker and object still take up room on the line, so the pen moves past their
  // advances.
  if (first > 0 && !vertical) {
    for (int32_t i = 0; i < first; ++i)
      start.x = textengine::ClampEngineInt(int64_t(start.x) + glyphs.glyphs[i].xAdvance);
  }
  BoundsL drawn = geometry::kEmptyBounds;
  const int16_t result =
      DrawRunChars(*state, start, bytes.data(), int32_t(bytes.size()), advances.data(), font, run,
                   vertical, drawn, smallCaps ? &reduced : nullptr);
  // DrawFrameLines reports this value once the walk is over.
  state->lastResult = result;
  if (result && state->measuring) AddToTextBounds(drawn, *state->block);
  return result;
}

namespace {

// The ascent of a font in the context.
int32_t AscentOf(CRenderContext& ctx, const graphics::FontRecord& font) {
  // The font is selected only for the reading, and the previous one is back on return.
  CFontScope scope(ctx, font);
  return ctx.GetFontMetricsFromRecord(true).ascent;
}

// Small capitals, one character at a time (a double-byte pair as one): capitals and double-byte
// characters in the run's font, every other character as its capital in the reduced font,
// lowered so that both stand on the run's baseline. The run's attributes are put back after
// each character.
int16_t DrawSmallCapitals(RunDrawState& state, PointL start, const char* characters, int32_t length,
                          const int32_t* advances, const graphics::FontRecord& font,
                          const graphics::FontRecord& reduced, const CTextRun* run, bool doubleByte,
                          BoundsL& bounds) {
  CRenderContext& ctx = *state.ctx;
  // Both cells start at their top, so the shorter one has to move down by the difference in
  // ascent. Ascents of 200 and 140 lower the reduced characters by 60.
  const int32_t drop = AscentOf(ctx, font) - AscentOf(ctx, reduced);
  PointL at = start;
  int16_t result = 1;
  for (int32_t i = 0; i < length && result;) {
    const bool pair = doubleByte && IsDBCSLeadByte(uint8_t(characters[i])) && i + 1 < length;
    const int32_t n = pair ? 2 : 1;
    uint16_t code = uint8_t(characters[i]);
    // ToSmallCapital replaces the code in place and is reached only for single characters that are
    // not capitals. If it has no capital to give, the character keeps the run's font.
    const bool full = pair || (textengine::GetCharClass(code) & textengine::CHARCLASS_UPPER) ||
                      !textengine::ToSmallCapital(&code);
    const char one[2] = {pair ? characters[i] : char(code), pair ? characters[i + 1] : '\0'};
    int32_t advance = 0;
    // For a pair the sum is that of both bytes, 0 and the full advance.
    for (int32_t k = 0; advances && k < n; ++k) advance += advances[i + k];
    BoundsL drawn = geometry::kEmptyBounds;
    {
      CFontScope fontScope(ctx, full ? font : reduced);
      CRunAttributes attributes(ctx, run);
      const PointL cell{at.x, full ? at.y : textengine::ClampEngineInt(int64_t(at.y) + drop)};
      result = OutputRunChars(state, cell, one, n, advances ? advances + i : nullptr, drawn);
    }
    UniteInto(bounds, drawn);
    // The pen follows the given advances and not the drawn width, so the line keeps the spacing of
    // the layout.
    at.x = textengine::ClampEngineInt(int64_t(at.x) + advance);
    i += n;
  }
  return result;
}

}  // namespace

int16_t DrawRunChars(RunDrawState& state, PointL start, const char* characters, int32_t length,
                     const int32_t* advances, const graphics::FontRecord& font, const CTextRun* run,
                     bool vertical, BoundsL& bounds, const graphics::FontRecord* reduced) {
  // The bounds are emptied before any exit, and the outputs below only add to them.
  bounds = geometry::kEmptyBounds;
  if (!state.ctx || length <= 0) return 1;
  CRenderContext& ctx = *state.ctx;
  const bool doubleByte = font.charSet == SHIFTJIS_CHARSET;
  if (reduced && !vertical)
    return DrawSmallCapitals(state, start, characters, length, advances, font, *reduced, run,
                             doubleByte, bounds);
  CFontScope fontScope(ctx, font);
  CRunAttributes attributes(ctx, run);
  if (!vertical) return OutputRunChars(state, start, characters, length, advances, bounds);
  // One character (a double-byte pair as one) below the other by the font's height.
  const int32_t step = std::max<int32_t>(1, font.height);
  // The column starts one font width to the left of the pen.
  PointL at{textengine::ClampEngineInt(int64_t(start.x) - font.width), start.y};
  int16_t result = 1;
  for (int32_t i = 0; i < length;) {
    const int32_t n =
        doubleByte && IsDBCSLeadByte(uint8_t(characters[i])) && i + 1 < length ? 2 : 1;
    BoundsL one = geometry::kEmptyBounds;
    // Without advances a measured cell takes the width stored in the state by DrawRunSegment.
    result = OutputRunChars(state, at, characters + i, n, nullptr, one);
    UniteInto(bounds, one);
    at.y = textengine::ClampEngineInt(int64_t(at.y) + step);
    i += n;
  }
  return result;
}

// The order of the tests decides: a collector takes the characters first, then measuring, and only
// what is left is really drawn. In the first and last case bounds stays as it came.
int16_t OutputRunChars(RunDrawState& state, PointL at, const char* characters, int32_t length,
                       const int32_t* advances, BoundsL& bounds) {
  CRenderContext& ctx = *state.ctx;
  if (state.collector) {
    return ctx.DrawTextRun(state.collectorMode, advances, length, characters, at, *state.collector);
  }
  if (state.measuring || (ctx.GetFlags() & graphics::RCFLAG_GATHER_BOUNDS)) {
    // The cell of the characters, in the frame's coordinates.
    int64_t width = 0;
    for (int32_t i = 0; advances && i < length; ++i) width += advances[i];
    if (!advances) width = state.cellWidth;
    const BoundsL cell{at.x, at.y, textengine::ClampEngineInt(int64_t(at.x) + width),
                       textengine::ClampEngineInt(int64_t(at.y) + state.cellHeight)};
    UniteInto(bounds, cell);
    // While the link measures, the cell goes back through bounds and is transformed at the end by
    // ComputeTextBounds. Otherwise the context gathers it here, so that no cell is counted in
    // both.
    if (!state.measuring) ctx.AddBounds(ctx.Transform().ObjectToWorldRect(cell));
    return 1;
  }
  return ctx.DrawTextBlock(characters, length, at, advances);
}

// The saver is built before any attribute is set, so it holds the earlier ones. Attributes the run
// lacks, and a null run, leave those of the context in force.
CRunAttributes::CRunAttributes(CRenderContext& ctx, const CTextRun* run) : m_saver(ctx) {
  if (!run) return;
  if (run->m_interiorFill) ctx.SetInteriorFill(run->m_interiorFill.get(), false);
  if (run->m_lineFill) ctx.SetLineFill(run->m_lineFill.get(), false);
  if (run->m_lineStyle) ctx.SetLineStyle(run->m_lineStyle.get(), false);
}

// The recursion ends at null and at symbols that are not metafiles, so pictures inside another
// kind of symbol are not reached.
void PrepareInlinePicture(const document::CSymbol* picture) {
  if (!picture || picture->Type() != document::SYMTYPE_METAFILE) return;
  auto* symbol = const_cast<document::CSymbol*>(picture);
  symbol->MarkModified();
  const auto* metafile = dynamic_cast<const document::CMetafileSymbol*>(picture);
  if (!metafile) return;
  using List = document::SharedList<document::CSymbol>;
  for (auto pos = metafile->Children().GetHeadPosition(); pos; pos = List::Next(pos))
    PrepareInlinePicture(List::GetAt(pos));
}

}  // namespace text
