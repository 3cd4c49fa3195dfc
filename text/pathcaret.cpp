/*
 * Finds, draws and moves the caret and the selection, chiefly for text set along a path. Path text
 * is handled by placed-character index: a paragraph and code position is turned into such an index
 * for drawing, and a clicked point is turned into one and then back into a position for selecting.
 * Drawing inverts pixels, so the same shape drawn a second time removes it, and calls must come in
 * pairs with the layout unchanged between them. The layout carries the shared state: the caret's
 * point and box, the index where a drag began and the frame last reported.
 */
#include "text/pathcaret.h"

#include <algorithm>
#include <cmath>

#include "foundation/alloc.h"
#include "geometry/matrix.h"
#include "text/editattributes.h"
#include "text/pathdraw.h"
#include "text/pathtext.h"
#include "text/textblock.h"
#include "text/texteditor.h"
#include "text/textrecord.h"
#include "text/typingqueue.h"
#include "textengine/coderuns.h"
#include "textengine/layoutobject.h"
#include "textengine/paragraph.h"
#include "textengine/textlayout.h"
#include "textengine/textposition.h"
#include "win/gdi.h"
#include "win/user.h"

namespace text {

using geometry::AffineMatrix;
using geometry::BoundsL;
using geometry::PointL;
using textengine::CTextLayout;

namespace {

// The width of a caret in device pixels.
constexpr double kCaretPixels = 2;

// Clamped as doubles before rounding, because llround has no defined result for a value outside
// its range. Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
PointL Apply(const AffineMatrix& m, double x, double y) {
  const double px = x * m.m11 + y * m.m21 + m.dx;
  const double py = x * m.m12 + y * m.m22 + m.dy;
  return PointL{geometry::ClampToLong(std::llround(std::clamp(px, -2147483648.0, 2147483647.0))),
                geometry::ClampToLong(std::llround(std::clamp(py, -2147483648.0, 2147483647.0)))};
}

// Object units per device pixel along x.
double UnitsPerPixel(const graphics::CRenderContext& ctx) {
  const AffineMatrix& m = ctx.Transform().ObjectToDevice();
  // The length of the transformed x unit, so a turned view gives the same scale as an upright one.
  // A scale of 0.1 makes 10 units per pixel and a caret 20 units wide; a scale of 0 falls back to
  // 1.
  const double scale = std::hypot(m.m11, m.m12);
  return scale > 0 ? 1 / scale : 1;
}

// The shape must have at least one point. The count goes over as 16 bits, so points after the
// 65535th are left out; at four points a character that begins with a selection of 16384
// characters.
BoundsL ShapeBounds(const std::vector<PointL>& shape) {
  BoundsL box{shape[0].x, shape[0].y, shape[0].x, shape[0].y};
  geometry::ExtendBoundsByPoints(box, shape.data(),
                                 uint16_t(std::min<size_t>(shape.size(), 0xFFFF)));
  return box;
}

const CTextBlock* EditedBlock(const CTextLayout* layout) {
  return layout ? AsTextBlock(layout->m_editedBlock) : nullptr;
}

}  // namespace

// A box less than 2 units wide or high is an insertion caret; in overtype mode even such a thin
// box is drawn as a polygon.
int16_t CaretShapeKind(const BoundsL& box, bool overtype) {
  const bool thin = int64_t(box.right) - box.left < 2 || int64_t(box.bottom) - box.top < 2;
  return thin && !overtype ? CARETSHAPE_BOX : CARETSHAPE_POLYGON;
}

int16_t ReportCaret(CTextLayout* layout, const BoundsL& box, PointL origin) {
  const int64_t left = int64_t(box.left) + origin.x, top = int64_t(box.top) + origin.y;
  // Right and bottom are the moved left and top plus the size, summed in 64 bits, so an origin
  // near the limit clamps the edges instead of wrapping them round.
  const BoundsL absolute{geometry::ClampToLong(left), geometry::ClampToLong(top),
                         geometry::ClampToLong(left + (int64_t(box.right) - box.left)),
                         geometry::ClampToLong(top + (int64_t(box.bottom) - box.top))};
  const bool overtype = layout && layout->m_overtype;
  const int16_t kind = CaretShapeKind(absolute, overtype);
  if (!layout) return kind;
  CTextBlock* block = const_cast<CTextBlock*>(EditedBlock(layout));
  if (block && IsPathText(&block->Record())) {
    // Path text takes its caret from the selection, not from the box passed in, and this call also
    // toggles it on the screen.
    InvertPathSelection(layout, layout->RenderContext(), layout->m_selection);
  } else {
    layout->m_caretPoint = PointL{absolute.left, absolute.top};
    // Overtype is passed as false on purpose of the test: only a thin box replaces the stored
    // caret box, so a wide selection leaves the last one in place.
    if (CaretShapeKind(absolute, false) == CARETSHAPE_BOX) layout->m_caretBox = absolute;
  }
  // Comes last, since it compares the caret box stored just above with the window.
  if (block) KeepCaretVisible(layout, *block);
  return kind;
}

// Does two separate things: reports the attributes when a collapsed caret has entered another
// frame, then tells the handler when the caret is out of view. The result covers only the second.
int16_t KeepCaretVisible(CTextLayout* layout, CTextBlock& block) {
  if (!layout || !layout->m_feedback || !layout->m_selection) return 0;
  const textengine::TextSelection& s = *layout->m_selection;
  if (textengine::IsSelectionCollapsed(&s) == 1 && s.start.frame != layout->m_reportedFrame) {
    textengine::LayoutFeedback what;
    const textengine::ContentNode* content = s.start.content;
    const textengine::CTextRun* run =
        content ? textengine::GetCodeRunStyle(
                      content->runs, std::clamp(s.start.index, 0, std::max(content->codeCount, 0)))
                : nullptr;
    // Each attribute falls back on its own to the block's, so a run with a font but no style
    // reports its font and the block's style.
    what.run = run;
    what.font = run && run->m_font ? run->m_font.get() : GetTextBlockFont(block);
    what.paragraph = run && run->m_paragraph ? run->m_paragraph.get() : GetChainParagraph(block);
    what.style = run && run->m_style ? run->m_style.get() : GetChainStyleRecord(block);
    // Stored before the handler runs, so that a call back into this method from there does not
    // report the same frame again.
    layout->m_reportedFrame = s.start.frame;
    layout->m_feedback(layout, textengine::FEEDBACK_NEW_FRAME_ATTRIBUTES, what);
  }
  graphics::CRenderContext* ctx = layout->RenderContext();
  if (!layout->m_editWindow || !ctx) return 0;
  RECT client{};
  GetClientRect(layout->m_editWindow, &client);
  const BoundsL area = ctx->Transform().DeviceToWorldRect(
      BoundsL{client.left, client.top, client.right, client.bottom});
  const BoundsL& caret = layout->m_caretBox;
  // All four edges must lie within the window: a caret that is partly cut off counts as outside.
  const bool inside = caret.left >= area.left && caret.right <= area.right &&
                      caret.top >= area.top && caret.bottom <= area.bottom;
  if (inside) return 0;
  layout->m_feedback(layout, textengine::FEEDBACK_CARET_OUTSIDE, textengine::LayoutFeedback{});
  return 1;
}

void DrawCaretShape(graphics::CRenderContext& ctx, int16_t kind, const std::vector<PointL>& shape) {
  if (shape.empty()) return;
  if (kind == CARETSHAPE_BOX) {
    // The box goes to the context in object units, while the polygon below is converted to device
    // points by hand.
    ctx.PatBltRect(ShapeBounds(shape), DSTINVERT);
    return;
  }
  HDC dc = ctx.GetDC();
  if (!dc || shape.size() < 3) return;
  std::vector<POINT> device;
  if (!foundation::TryResize(device, shape.size())) return;
  const AffineMatrix& m = ctx.Transform().ObjectToDevice();
  for (size_t i = 0; i < shape.size(); ++i) {
    const PointL p = Apply(m, shape[i].x, shape[i].y);
    // Limited to 32000 either way so that the cast to 16 bits cannot wrap a far point to the
    // opposite side.
    device[i] = POINT{int16_t(std::clamp<int32_t>(p.x, -32000, 32000)),
                      int16_t(std::clamp<int32_t>(p.y, -32000, 32000))};
  }
  // R2_NOT inverts whatever is below, whatever the brush's colour; a brush is still needed to fill
  // the inside, and the null pen keeps an outline from being inverted as well.
  const int rop = SetROP2(dc, R2_NOT);
  HGDIOBJ pen = SelectObject(dc, GetStockObject(NULL_PEN));
  HGDIOBJ brush = SelectObject(dc, GetStockObject(BLACK_BRUSH));
  Polygon(dc, device.data(), int(device.size()));
  SelectObject(dc, brush);
  SelectObject(dc, pen);
  SetROP2(dc, rop);
}

int32_t PathCharIndexAt(const CTextBlock& block, int32_t paragraph, int32_t index) {
  PathCharacters chars;
  if (!CollectPathCharacters(const_cast<CTextBlock&>(block), chars)) return 0;
  int32_t k = 0;
  for (const PathCharCode& at : chars.where) {
    // Counts the characters before the position and relies on their being in text order. With
    // characters at (0,0), (0,1) and (1,0), both the end of paragraph 0 and the start of paragraph
    // 1 give 2.
    if (at.paragraph > paragraph || (at.paragraph == paragraph && at.code >= index)) break;
    ++k;
  }
  return k;
}

int32_t NearestPathCharacter(const CTextBlock& block, PointL point) {
  const TextRecord& r = block.Record();
  const std::vector<AffineMatrix>& placed = r.pathPoints;
  if (placed.empty()) return 0;
  const auto distance = [&](double x, double y) { return std::hypot(x - point.x, y - point.y); };
  size_t best = 0;
  double nearest = 0;
  for (size_t i = 0; i < placed.size(); ++i) {
    const double d = distance(placed[i].dx, placed[i].dy);
    // Measured to where each character starts; on a tie the earlier one stays.
    if (i == 0 || d < nearest) {
      nearest = d;
      best = i;
    }
  }
  // The last character has no follower whose start could stand for its far edge, so that edge is
  // tested too. With a start at 100, an advance of 40 and a point at 125 the distances are 25 and
  // 15, and the result is the count, meaning behind the last.
  if (best + 1 == placed.size() && r.pathText && best < r.pathText->advances.size()) {
    const AffineMatrix& m = placed[best];
    const double advance = r.pathText->advances[best];
    if (distance(m.dx + advance * m.m11, m.dy + advance * m.m12) < nearest)
      return int32_t(placed.size());
  }
  return int32_t(best);
}

bool PathSelectionShape(graphics::CRenderContext& ctx, CTextBlock& block, int32_t first,
                        int32_t last, std::vector<PointL>& shape) {
  shape.clear();
  TextRecord& r = block.Record();
  if (!r.pathText) return false;
  if (first > last) std::swap(first, last);
  PathCharacters chars;
  std::vector<double> offsets;
  std::vector<int32_t> heights;
  if (!CollectPathCharacters(block, chars) ||
      !MeasurePathCharacters(ctx, r, chars, offsets, heights))
    return false;
  const double width = kCaretPixels * UnitsPerPixel(ctx);
  const std::vector<AffineMatrix>& placed = r.pathPoints;
  // Placements and characters can differ in number, so the smaller count bounds the indexes used
  // below.
  const int32_t n = int32_t(std::min(placed.size(), chars.codes.size()));
  return foundation::TryAllocate([&] {
           const auto caret = [&](const AffineMatrix& m, double x, double top, double bottom) {
             shape = {Apply(m, x, top), Apply(m, x + width, top), Apply(m, x + width, bottom),
                      Apply(m, x, bottom)};
           };
           if (n == 0) {
             // An empty text: a caret at the first place, from a placement of one character.
             PathTextObject probe = *r.pathText;
             const int32_t one[] = {std::max<int32_t>(1, r.font ? r.font->height / 2 : 1)};
             if (!SetPathTextAdvances(one, 1, false, probe)) return;
             const AffineMatrix* m = PlaceTextOnPath(nullptr, probe);
             // Leaves the shape empty, which the size test at the end turns into false.
             if (!m) return;
             const double height = r.font && r.font->height > 0 ? r.font->height : 100;
             const bool right = r.paragraph && r.paragraph->alignment == textengine::ALIGN_RIGHT;
             caret(m[0], right ? one[0] : 0, -height, 0);
             return;
           }
           const auto top = [&](int32_t i) { return offsets[size_t(i)]; };
           const auto bottom = [&](int32_t i) { return offsets[size_t(i)] + heights[size_t(i)]; };
           const auto advance = [&](int32_t i) { return double(chars.advances[size_t(i)]); };
           first = std::clamp(first, 0, n);
           last = std::clamp(last, 0, n);
           if (first == last) {
             if (first < n)
               caret(placed[size_t(first)], 0, top(first), bottom(first));
             else
               caret(placed[size_t(n - 1)], advance(n - 1), top(n - 1), bottom(n - 1));
             return;
           }
           // The tops run forward and the bottoms run back, so the points form one closed outline
           // that does not cross over between the two edges. Each point uses its own character's
           // placement and so follows the bends; three characters give 12 points.
           for (int32_t i = first; i < last; ++i) {
             shape.push_back(Apply(placed[size_t(i)], 0, top(i)));
             shape.push_back(Apply(placed[size_t(i)], advance(i), top(i)));
           }
           for (int32_t i = last - 1; i >= first; --i) {
             shape.push_back(Apply(placed[size_t(i)], advance(i), bottom(i)));
             shape.push_back(Apply(placed[size_t(i)], 0, bottom(i)));
           }
         }) &&
         shape.size() >= 3;
}

// The result tells whether the edited block is path text, not whether anything was drawn: it is
// true even without a context or a selection.
bool InvertPathSelection(CTextLayout* layout, graphics::CRenderContext* context,
                         const textengine::TextSelection* selection) {
  CTextBlock* block = const_cast<CTextBlock*>(EditedBlock(layout));
  if (!block || !IsPathText(&block->Record())) return false;
  if (!context || !selection) return true;
  const int32_t a =
      PathCharIndexAt(*block, selection->start.paragraphNumber, selection->start.index);
  const int32_t b = PathCharIndexAt(*block, selection->end.paragraphNumber, selection->end.index);
  std::vector<PointL> shape;
  if (PathSelectionShape(*context, *block, a, b, shape)) {
    DrawCaretShape(*context, CARETSHAPE_POLYGON, shape);
    const BoundsL box = ShapeBounds(shape);
    layout->m_caretPoint = PointL{box.left, box.top};
    // A real selection moves the caret point but keeps the stored box of the last collapsed caret.
    if (a == b) layout->m_caretBox = box;
  }
  return true;
}

int16_t SelectCharRange(int32_t first, int32_t last, CTextEditor& editor) {
  CTextBlock* block = editor.Block();
  CTextLayout* layout = editor.Layout();
  if (!block || !layout || !layout->m_selection) return 0;
  if (first > last) std::swap(first, last);
  PathCharacters chars;
  if (!CollectPathCharacters(*block, chars)) return 0;
  // A placed-character index as a position: before that character, or behind the last.
  const auto position = [&](int32_t k, int32_t& paragraph, int32_t& code) {
    const int32_t n = int32_t(chars.where.size());
    if (n == 0) return false;
    if (k < n) {
      paragraph = chars.where[size_t(std::max(0, k))].paragraph;
      code = chars.where[size_t(std::max(0, k))].code;
    } else {
      // Behind the last character means one code further: if that one is code 7 of paragraph 2,
      // the position is code 8 there.
      paragraph = chars.where.back().paragraph;
      code = chars.where.back().code + 1;
    }
    return true;
  };
  int32_t p1 = 0, c1 = 0, p2 = 0, c2 = 0;
  // With no placed characters there is no position to give, so the selection stays as it was.
  if (!position(first, p1, c1) || !position(last, p2, c2)) return 0;
  SelectRangeByIndexes(p1, c1, p2, c2, editor);
  if (TextInputQueue* queue = editor.Queue()) {
    // Read after the selection has moved, so that the typing style is the one at the new caret.
    if (textengine::CTextRun* run = RunAtCaret(editor)) queue->typingStyle = run;
  }
  return 1;
}

int16_t PlaceCaretOnPathText(PointL point, CTextEditor& editor) {
  CTextBlock* block = editor.Block();
  CTextLayout* layout = editor.Layout();
  if (!block || !layout) return 0;
  const int32_t index = NearestPathCharacter(*block, point);
  // Kept as the fixed end for ExtendOnPathText, so a drag has to begin with this call.
  layout->m_pathCaretIndex = index;
  return SelectCharRange(index, index, editor);
}

int16_t ExtendOnPathText(PointL point, CTextEditor& editor) {
  CTextBlock* block = editor.Block();
  CTextLayout* layout = editor.Layout();
  if (!block || !layout) return 0;
  // The fixed end is not updated, so a drag can turn back past it: begun at 5 and taken to 2 it
  // selects 2 to 5, and taken on to 8 it selects 5 to 8.
  return SelectCharRange(layout->m_pathCaretIndex, NearestPathCharacter(*block, point), editor);
}

}  // namespace text
