/*
 * Draws a block's text one character at a time along an outline, and lets a block take or give up
 * such an outline. CollectPathCharacters flattens the paragraphs into parallel arrays,
 * MeasurePathCharacters adds an offset and a height for each entry, and DrawPathText walks them
 * with one index beside the placement matrices. The block's record carries the state between
 * calls: the layout functions at the end put the shape and transforms there, and drawing returns 0
 * without the path object that attaching makes.
 */
#include "text/pathdraw.h"

#include <algorithm>
#include <cmath>

#include "document/shape.h"
#include "foundation/alloc.h"
#include "geometry/bounds.h"
#include "text/framelink.h"
#include "text/frametext.h"
#include "text/pathsettings.h"
#include "text/textblock.h"
#include "text/textdraw.h"
#include "text/textrecord.h"
#include "textengine/engineresult.h"
#include "textengine/entrypoints.h"
#include "textengine/textcode.h"
#include "textengine/textframe.h"
#include "textengine/textlayout.h"
#include "textengine/textmeasure.h"
#include "textengine/textrun.h"

namespace text {

using geometry::AffineMatrix;
using geometry::BoundsL;
using graphics::CRenderContext;
using textengine::ContentNode;
using textengine::CTextRun;

namespace {

constexpr uint16_t kParagraphMarker = 16;
constexpr uint16_t kObjectCode = 14;

// The side the characters take: on the outline with their descent, hanging from it, on their
// baseline, or at a distance.
enum : int16_t {
  SIDE_STANDING = 0,
  SIDE_HANGING = 1,
  SIDE_BASELINE = 2,
  SIDE_DISTANCE = 3,
};

const graphics::FontRecord* RunFont(const CTextRun* run, const TextRecord& r) {
  if (run && run->m_font) return run->m_font.get();
  return r.font.get();
}

}  // namespace

bool CollectPathCharacters(CTextBlock& block, PathCharacters& out) {
  out = PathCharacters{};
  const TextRecord& r = block.Record();
  textengine::CTextLayout* layout = block.Layout();
  if (!layout || !r.frameLink) return false;
  textengine::TextFrame* frame = LinkFrame(layout, *r.frameLink);
  ContentNode* content = nullptr;
  if (!frame ||
      textengine::GetFrameContent(layout->Context(), frame, &content) != textengine::ENGINE_OK)
    return false;
  return foundation::TryAllocate([&] {
    int32_t paragraph = 0;
    for (const ContentNode* p = content; p; p = textengine::NextParagraph(p), ++paragraph) {
      // k is the next run to enter and only moves forward within a paragraph, which relies on runs
      // sorted by start. With runs starting at 0 and 5, codes 0 to 4 take the first and code 5
      // moves on to the second.
      int32_t k = 0;
      const CTextRun* run = nullptr;
      for (int32_t i = 0; i < p->codeCount && p->codes; ++i) {
        while (p->runs && k < p->runCount && p->runs[k].start <= i) run = p->runs[k++].style;
        const textengine::TextCode& code = p->codes[i];
        const uint16_t c = textengine::CodeOf(code);
        if (c == textengine::CODE_END) break;
        if (textengine::IsAdjustmentCode(c)) {
          // The adjustment goes to the last collected character, even one of an earlier paragraph;
          // before the first character it is dropped. In ems it counts thousandths of the font
          // height: -50 at height 40 takes 2 units off the advance.
          if (!out.advances.empty()) {
            const int64_t size = run && run->m_font ? run->m_font->height : 0;
            out.advances.back() =
                geometry::ClampToLong(out.advances.back() + (c == textengine::CODE_ADJUST_EM
                                                                 ? int64_t(code.value) * size / 1000
                                                                 : int64_t(code.value)));
          }
          continue;
        }
        if (c == kParagraphMarker || c == kObjectCode || c < 32) continue;
        out.codes.push_back(c);
        out.advances.push_back(code.value);
        out.runs.push_back(run);
        // The index counts skipped codes too: in an adjustment followed by A and B, the letters
        // are stored as codes 1 and 2.
        out.where.push_back(PathCharCode{paragraph, i});
      }
    }
  });
}

bool MeasurePathCharacters(CRenderContext& ctx, const TextRecord& r, const PathCharacters& chars,
                           std::vector<double>& offsets, std::vector<int32_t>& heights) {
  const size_t n = chars.codes.size();
  std::vector<int32_t> ascents;
  if (!foundation::TryResize(ascents, n) || !foundation::TryResize(offsets, n) ||
      !foundation::TryResize(heights, n))
    return false;
  int32_t largestAscent = 0, largestDescent = 0;
  const graphics::FontRecord saved = ctx.Font();
  const void* last = nullptr;
  int32_t ascent = 0, height = 0;
  for (size_t i = 0; i < n; ++i) {
    // Metrics are read again only when the run changes. The first character needs its own test
    // because a null run would equal the initial value of last and leave the metrics at zero.
    if (i == 0 || chars.runs[i] != last) {
      last = chars.runs[i];
      const graphics::FontRecord* font = RunFont(static_cast<const CTextRun*>(last), r);
      if (font) ctx.SetFont(*font);
      const graphics::FontMetrics metrics = ctx.GetFontMetricsFromRecord(true);
      ascent = metrics.ascent;
      height = metrics.height;
      largestAscent = std::max(largestAscent, metrics.ascent);
      largestDescent = std::max(largestDescent, metrics.descent);
    }
    ascents[i] = ascent;
    heights[i] = std::max(1, height);
  }
  ctx.SetFont(saved);
  // A second pass, because the side rules need the largest ascent and descent of the whole text.
  // An offset is where a cell's top goes, so the baseline lies at offset plus ascent. With a
  // largest ascent of 12 and descent of 4, a character of ascent 8 gets -12 standing and 4
  // hanging: the baselines fall at -4 and 12, whatever the character's own font size.
  for (size_t i = 0; i < n; ++i) {
    const double y = ascents[i];
    switch (r.pathSide) {
      case SIDE_STANDING:
        offsets[i] = -double(largestDescent) - y;
        break;
      case SIDE_HANGING:
        offsets[i] = double(largestAscent) - y;
        break;
      case SIDE_DISTANCE:
        // A percentage of the character's own ascent: 50 with an ascent of 10 gives -5, and 100
        // gives the same offset as the baseline case.
        offsets[i] = y * r.pathOffset / -100.0;
        break;
      default:
        offsets[i] = -y;
        break;
    }
  }
  return true;
}

int16_t DrawPathText(CRenderContext& ctx, CTextBlock& block, bool measuring) {
  TextRecord& r = block.Record();
  textengine::CTextLayout* layout = block.Layout();
  if (!r.pathText || !layout) return 0;
  PathCharacters chars;
  if (!CollectPathCharacters(block, chars)) return 0;
  const size_t n = chars.codes.size();
  if (n == 0) return 1;
  std::vector<double> offsets;
  std::vector<int32_t> heights;
  if (!MeasurePathCharacters(ctx, r, chars, offsets, heights)) return 0;
  PathTextObject& path = *r.pathText;
  // At a distance: the baseline moves off the outline to the side the text sits on.
  path.baselineOffset = 0;
  // Hanging text takes the offset as it is and the other sides its negative: 30 becomes 30 or -30.
  if (r.pathPositionMode == 3 && r.pathOffset != 0)
    path.baselineOffset = r.pathSide == 1 ? r.pathOffset : -r.pathOffset;
  if (!SetPathTextAdvances(chars.advances.data(), int32_t(n), false, path)) return 0;
  AffineMatrix* placed = PlaceTextOnPath(nullptr, path);
  if (!placed) return 0;
  int16_t result = 1;
  BoundsL drawn = geometry::kEmptyBounds;
  geometry::Path* collector = static_cast<geometry::Path*>(layout->m_outlineCollector);
  const bool gathering = !measuring && (ctx.GetFlags() & graphics::RCFLAG_GATHER_BOUNDS);
  const graphics::FontRecord savedFont = ctx.Font();
  for (size_t i = 0; i < n; ++i) {
    const CTextRun* run = static_cast<const CTextRun*>(chars.runs[i]);
    const graphics::FontRecord* font = RunFont(run, r);
    if (font) ctx.SetFont(*font);
    CRunAttributes attributes(ctx, run);
    AffineMatrix m = placed[i];
    // Moves along the second row of the matrix, the character's own downward axis. Unturned (m21
    // 0, m22 1), an offset of -12 lowers dy by 12; with m21 -1 and m22 0 it raises dx by 12
    // instead.
    if (offsets[i] != 0) {
      m.dx += offsets[i] * m.m21;
      m.dy += offsets[i] * m.m22;
    }
    const uint16_t c = chars.codes[i];
    // The character's cell in the text's coordinates (a space adds nothing).
    if (c != ' ') {
      const double w = std::max(1, chars.advances[i]), h = heights[i];
      const double xs[4] = {0, w, w, 0}, ys[4] = {0, 0, h, h};
      for (int k = 0; k < 4; ++k) {
        const double x = xs[k] * m.m11 + ys[k] * m.m21 + m.dx;
        const double y = xs[k] * m.m12 + ys[k] * m.m22 + m.dy;
        // The clamp also leaves room for px + 1 and py + 1 to fit in 32 bits.
        const int32_t px = geometry::ClampToLong(int64_t(std::clamp(x, -2.0e9, 2.0e9)));
        const int32_t py = geometry::ClampToLong(int64_t(std::clamp(y, -2.0e9, 2.0e9)));
        geometry::UnionBounds(drawn, BoundsL{px, py, px + 1, py + 1}, drawn);
      }
    }
    if (measuring) continue;
    if (!ctx.PushTransform(m)) {
      result = 0;
      continue;
    }
    // A code above 255 goes out as two bytes, the low one first: 0x8140 becomes 0x40, 0x81. The
    // advance sits on the second byte, so the pair moves on once.
    char bytes[2];
    int32_t advances[2] = {chars.advances[i], 0};
    int32_t length = 1;
    bytes[0] = char(c & 0xFF);
    if (c > 0xFF) {
      bytes[1] = char(c >> 8);
      advances[0] = 0;
      advances[1] = chars.advances[i];
      length = 2;
    }
    const geometry::PointL origin{0, 0};
    if (collector) {
      ctx.DrawTextRun(layout->m_collectorOption, advances, length, bytes, origin, *collector);
    } else if (gathering) {
      if (c != ' ')
        ctx.AddBounds(ctx.Transform().ObjectToWorldRect(
            BoundsL{0, 0, std::max(1, chars.advances[i]), heights[i]}));
    } else if (!ctx.DrawTextBlock(bytes, length, origin, advances)) {
      result = 0;
    }
    layout->m_placementCache = uint32_t(i);
    ctx.PopTransform();
  }
  ctx.SetFont(savedFont);
  // What the characters cover: measured, or kept for the repaint of the next edit.
  if (r.frameLink) {
    // A real draw starts the rectangle afresh; the other passes add to what is there. Text of
    // spaces alone leaves drawn empty and adds nothing.
    if (!measuring && !gathering) r.frameLink->textBounds = geometry::kEmptyBounds;
    if (!geometry::IsRectEmptyL(drawn)) AddToTextBounds(drawn, block);
  }
  std::vector<AffineMatrix> kept;
  // The record gets its own copy of the matrices. When the copy cannot be allocated, it keeps its
  // former placements and the result stays that of the drawing.
  if (foundation::TryAllocate([&] { kept.assign(placed, placed + n); }))
    StorePathPoints(std::move(kept), {}, path.points.data(), int32_t(path.points.size()), r);
  return result;
}

bool LayoutTextWithTransform(int16_t startOption, int16_t side, int16_t offset, int16_t reversed,
                             int32_t startIndex, const geometry::TransformRecord* transform,
                             CTextBlock& block) {
  // A linked block shares its chain's layout and flows on in a shape: it stays so.
  if (block.ChainCell()) return false;
  if (!block.EnsureLayout()) return false;
  TextRecord& r = block.Record();
  geometry::CopyTransform(transform ? *transform : geometry::IdentityTransformRecord(),
                          r.textTransform);
  geometry::CopyTransform(r.textTransform, r.frameTransform);
  // This reference keeps the shape alive while attaching replaces the record's own.
  const foundation::SharedRef<document::CShape> shape = r.flowShape;
  if (!shape) return false;
  return AttachTextToPath(block.Layout(), *shape, startOption, side, offset, reversed, startIndex,
                          0, r);
}

bool LayTextAlongPath(const document::CShape& path, int16_t startOption, int16_t side,
                      int16_t offset, CTextBlock& block) {
  if (block.ChainCell() || !block.EnsureLayout()) return false;
  // Shared before the layout, because LayoutTextWithTransform takes its shape from the record and
  // fails without one.
  block.Record().flowShape.Share(&path);
  if (LayoutTextWithTransform(startOption, side, offset, 0, 0, nullptr, block)) return true;
  (void)SetTextBlockFlowShape(nullptr, nullptr, block);
  block.Record().flowShape = {};
  return false;
}

bool SetTextBlockFlowShape(const document::CShape* shape,
                           const geometry::TransformRecord* transform, CTextBlock& block) {
  if (!block.EnsureLayout()) return false;
  TextRecord& r = block.Record();
  // Only textTransform is set here, while LayoutTextWithTransform copies it to frameTransform as
  // well. A null shape is passed on, which is how LayTextAlongPath goes back to lines.
  geometry::CopyTransform(transform ? *transform : geometry::IdentityTransformRecord(),
                          r.textTransform);
  return SetTextFlowShape(r, 0, shape, block.Layout());
}

}  // namespace text
