/*
 * Measures and paints styled text runs, either as lines placed around the origin or character by
 * character along a path. Drawing chooses between the two by whether a path is set, and bounds are
 * found by running the same drawing. Both ways measure every run before painting any, because
 * alignment needs the totals, and then paint through a collector that unites the bounds of the
 * single calls. The context holds one font at a time, so a run's font has to be set again before
 * that run is measured or painted.
 */
#include "nativefile/importedtext.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "document/shapeoutline.h"
#include "foundation/sharedobject.h"
#include "geometry/matrix.h"
#include "geometry/path.h"
#include "graphics/attrmakers.h"
#include "graphics/fontlist.h"
#include "graphics/interiorfill.h"
#include "graphics/outlinefonts.h"
#include "graphics/rendercontext.h"
#include "graphics/stockattributes.h"

namespace nativefile {
namespace {

using geometry::BoundsL;
using geometry::PointL;

// DrawTextBlock starts the bounds afresh on every call while bounds are gathered; the runs'
// bounds are therefore collected here and put back at the end.
class CBoundsCollector {
 public:
  explicit CBoundsCollector(graphics::CRenderContext& ctx)
      : m_ctx(ctx),
        m_gathering((ctx.GetFlags() & graphics::RCFLAG_GATHER_BOUNDS) != 0),
        m_bounds(ctx.GetBounds()) {}
  // Replaces the bounds of the last call with the union of them all, which started from what the
  // context held on construction, so bounds gathered before this text are kept.
  ~CBoundsCollector() {
    if (!m_gathering) return;
    m_ctx.ResetBounds();
    m_ctx.AddBounds(m_bounds);
  }
  CBoundsCollector(const CBoundsCollector&) = delete;
  CBoundsCollector& operator=(const CBoundsCollector&) = delete;

  int16_t Draw(const char* text, int32_t count, PointL at, const int32_t* advances = nullptr) {
    const int16_t result = m_ctx.DrawTextBlock(text, count, at, advances);
    if (m_gathering) geometry::UnionBounds(m_bounds, m_ctx.GetBounds(), m_bounds);
    return result;
  }

  // The characters' outlines stroked in a hairline of the run's outline colour, over the
  // filled characters; the run's own paint is set again afterwards by the caller.
  int16_t Stroke(const ImportedRun& run, const char* text, int32_t count, PointL at,
                 const int32_t* advances = nullptr) {
    if (!run.outlined || count <= 0) return 1;
    geometry::Path outlines;
    // Characters that give no outlines have nothing to stroke, which counts as success; only a
    // line fill that can't be made or a failed path drawing returns failure.
    if (!m_ctx.DrawTextRun(graphics::OUTLINE_BEZIERS, advances, count, text, at, outlines) ||
        outlines.count() == 0)
      return 1;
    const auto line = graphics::NewSolidLineFill(run.outline);
    if (!line) return 0;
    m_ctx.SetLineFill(line.get(), true);
    // The interior is hidden so that the stroke doesn't paint over the filled characters. Only the
    // line is put back below, so the interior is still invisible on return.
    m_ctx.SetInteriorFill(graphics::StockInvisibleFill(), false);
    const int16_t result = m_ctx.DrawPath(outlines);
    m_ctx.SetLineFill(graphics::StockInvisibleLine(), false);
    if (m_gathering) geometry::UnionBounds(m_bounds, m_ctx.GetBounds(), m_bounds);
    return result;
  }

 private:
  graphics::CRenderContext& m_ctx;
  bool m_gathering;
  BoundsL m_bounds;
};

// Paints the text of one run: its font and a solid fill of its colour, no outline.
void UseRun(graphics::CRenderContext& ctx, const ImportedRun& run, bool unrotated) {
  graphics::FontRecord font = run.font;
  // Along a path the pushed transform turns each character; the font's own angle would be added to
  // that.
  if (unrotated) font.angle = 0;
  ctx.SetFont(font);
  const graphics::CSolidFill fill(run.color, graphics::FILLRULE_ALTERNATE);
  ctx.SetInteriorFill(&fill, true);
}

struct RunBox {
  PointL size;
  int32_t ascent;
};

// Bytes of the character at text[i]: a Shift-JIS lead byte takes its trail byte with it.
size_t CharacterLength(const std::string& text, size_t i, uint8_t charSet) {
  const auto c = uint8_t(text[i]);
  // With the Shift-JIS set, bytes 0x83 0x41 count as one character of 2, while 0xB1 stands alone.
  // A lead byte that ends the text counts 1, so callers never step past the end.
  const bool lead = charSet == SHIFTJIS_CHARSET && ((c >= 0x81 && c <= 0x9F) || c >= 0xE0);
  return lead && i + 1 < text.size() ? 2 : 1;
}

int32_t Saturate(int64_t v) {
  // The range is symmetric, leaving out INT32_MIN, so a result can be negated without overflow.
  // 3000000000 becomes 2147483647.
  return int32_t(std::clamp<int64_t>(v, -INT32_MAX, INT32_MAX));
}

// The advance of each byte of a spaced run (a character's on its first byte), with the run's
// font in the context; empty for a run without spacing, which the font alone sets.
std::vector<int32_t> SpacedAdvances(graphics::CRenderContext& ctx, const ImportedRun& run) {
  // Advances that came with the run win over its spacing, but only when there is exactly one for
  // each byte; otherwise they are ignored.
  if (run.advances.size() == run.text.size() && !run.text.empty()) return run.advances;
  std::vector<int32_t> advances;
  if (run.spacing == 0) return advances;
  // Trail bytes keep 0, so the sum counts a two-byte character once. Widths 10 and 12 with spacing
  // 3 give 13 and 15, a run 28 wide.
  advances.assign(run.text.size(), 0);
  for (size_t i = 0; i < run.text.size();) {
    const size_t n = CharacterLength(run.text, i, run.font.charSet);
    const int32_t width = ctx.MeasureText(run.text.data() + i, int32_t(n)).x;
    advances[i] = Saturate(int64_t(width) + run.spacing);
    i += n;
  }
  return advances;
}

uint8_t VerticalOf(uint8_t align) {
  const uint8_t v = align & TEXTALIGN_VERTICAL;
  // With all the vertical bits set the value names no single position and falls back to 0, which
  // both drawing ways treat as top.
  return v == TEXTALIGN_VERTICAL ? 0 : v;
}

// Expects the run's font to be set already. Given advances replace the measured width, so that the
// box agrees with where the characters are drawn.
RunBox Measure(graphics::CRenderContext& ctx, const ImportedRun& run,
               const std::vector<int32_t>& advances) {
  PointL size = ctx.MeasureText(run.text.data(), int32_t(run.text.size()));
  if (!advances.empty()) {
    int64_t width = 0;
    for (int32_t a : advances) width += a;
    size.x = Saturate(width);
  }
  int32_t ascent = ctx.GetFontMetricsFromRecord(true).ascent;
  // The inner maximum keeps the upper limit from falling below the lower one, which std::clamp
  // requires. For a box of normal height the descent, height less ascent, is then never negative.
  ascent = std::clamp(ascent, 0, std::max(0, size.y));
  return {size, ascent};
}

// A polyline walked by its length: the point at a distance from its start and the
// direction there; before the start and past the end the first and last pieces go on.
class CPolylineWalk {
 public:
  explicit CPolylineWalk(const geometry::PointList& points) {
    for (uint16_t i = 0; i < points.count; ++i) {
      const PointL p = points[i];
      // Repeated points are dropped so that every piece has a length above zero; At divides by it.
      // Points (0,0), (3,4), (3,4), (3,10) leave lengths 0, 5, 11.
      if (!m_points.empty() && p == m_points.back()) continue;
      const double along = m_points.empty()
                               ? 0.0
                               : m_lengths.back() + std::hypot(double(p.x) - m_points.back().x,
                                                               double(p.y) - m_points.back().y);
      m_points.push_back(p);
      m_lengths.push_back(along);
    }
  }
  // Must hold before Length or At is called: Length reads the last element, and the index limit in
  // At would wrap around with fewer than two points.
  bool Usable() const { return m_points.size() >= 2; }
  double Length() const { return m_lengths.back(); }

  void At(double s, double& x, double& y, double& angle) const {
    // With lengths 0, 5, 11, a distance of 7 picks piece 1 at t = 2/6. A distance of -2 stays on
    // piece 0 at t = -0.4, and 14 is held to piece 1 at t = 1.5, so both ends run on straight.
    const auto it = std::upper_bound(m_lengths.begin(), m_lengths.end(), s);
    size_t piece = it == m_lengths.begin() ? 0 : size_t(it - m_lengths.begin()) - 1;
    piece = std::min(piece, m_points.size() - 2);
    const PointL a = m_points[piece];
    const PointL b = m_points[piece + 1];
    const double length = m_lengths[piece + 1] - m_lengths[piece];
    const double t = (s - m_lengths[piece]) / length;
    x = a.x + t * (double(b.x) - a.x);
    y = a.y + t * (double(b.y) - a.y);
    angle = std::atan2(double(b.y) - a.y, double(b.x) - a.x);
  }

 private:
  std::vector<PointL> m_points;
  std::vector<double> m_lengths;
};

}  // namespace

CImportedText::CImportedText(std::vector<ImportedRun> runs, uint8_t align)
    : m_runs(std::move(runs)), m_align(align) {}

foundation::CSharedObject* CImportedText::Clone() const {
  return foundation::TryNewShared<CImportedText>(*this);
}

int16_t CImportedText::Draw(graphics::CRenderContext& ctx, uint32_t) const {
  graphics::CRenderContext::AttributeSaver saved(ctx);
  const graphics::FontRecord previous = ctx.Font();
  ctx.SetLineFill(graphics::StockInvisibleLine(), false);
  const int16_t result = m_path.Get() ? DrawAlongPath(ctx) : DrawLines(ctx);
  ctx.SetFont(previous);
  return result;
}

// Bounds come from really drawing, so they follow the alignment, the path and the outline strokes
// without a second layout to keep in step.
void CImportedText::CalcBounds(graphics::CRenderContext& ctx, BoundsL& out, int16_t,
                               uint32_t flags) const {
  (void)document::GatherShapeBounds(ctx, out, [&] { return Draw(ctx, flags); });
}

int16_t CImportedText::DrawLines(graphics::CRenderContext& ctx) const {
  struct Line {
    size_t first, end;
    int32_t width = 0, ascent = 0, descent = 0;
  };
  std::vector<Line> lines;
  std::vector<RunBox> boxes;
  std::vector<std::vector<int32_t>> advances;
  for (size_t i = 0; i < m_runs.size(); ++i) {
    // The first run opens a line even when it isn't marked as a new one, so lines.back() is valid
    // below.
    if (lines.empty() || m_runs[i].newLine) lines.push_back({i, i});
    Line& line = lines.back();
    UseRun(ctx, m_runs[i], false);
    advances.push_back(SpacedAdvances(ctx, m_runs[i]));
    const RunBox box = Measure(ctx, m_runs[i], advances.back());
    boxes.push_back(box);
    line.end = i + 1;
    line.width = Saturate(int64_t(line.width) + box.size.x);
    line.ascent = std::max(line.ascent, box.ascent);
    line.descent = std::max(line.descent, box.size.y - box.ascent);
  }
  int64_t height = 0;
  for (const Line& line : lines) height += int64_t(line.ascent) + line.descent;
  if (!lines.empty()) height += int64_t(m_lineSpacing) * int64_t(lines.size() - 1);
  const uint8_t vertical = VerticalOf(m_align);
  // y grows downwards from the anchor. A block 30 high starts at -30 for bottom, -15 for middle
  // and 0 for top.
  int64_t top = vertical == TEXTALIGN_BOTTOM   ? -height
                : vertical == TEXTALIGN_MIDDLE ? -height / 2
                                               : 0;
  CBoundsCollector out(ctx);
  int16_t result = 1;
  for (const Line& line : lines) {
    int64_t x = 0;
    // Each line is aligned by its own width; right wins when both the right and centre bits are
    // set.
    if (m_align & TEXTALIGN_RIGHT) {
      x = -int64_t(line.width);
    } else if (m_align & TEXTALIGN_CENTER) {
      x = -int64_t(line.width) / 2;
    }
    for (size_t i = line.first; i < line.end; ++i) {
      const ImportedRun& run = m_runs[i];
      UseRun(ctx, run, false);
      // A run is placed by its top, so a smaller ascent moves it down to the common baseline:
      // ascent 6 in a line of ascent 8 starts 2 lower.
      const PointL at = {Saturate(x), Saturate(top + line.ascent - boxes[i].ascent)};
      const int32_t* spaced = advances[i].empty() ? nullptr : advances[i].data();
      if (!out.Draw(run.text.data(), int32_t(run.text.size()), at, spaced)) result = 0;
      if (!out.Stroke(run, run.text.data(), int32_t(run.text.size()), at, spaced)) result = 0;
      x += boxes[i].size.x;
    }
    top += int64_t(line.ascent) + line.descent + m_lineSpacing;
  }
  return result;
}

int16_t CImportedText::DrawAlongPath(graphics::CRenderContext& ctx) const {
  geometry::Path flat;
  if (!m_path->AppendToPath(flat, 0, 0, 8) || flat.count() == 0) return 1;
  // Only the first piece of the flattened path carries text. A path that is empty or has all its
  // points in one place draws nothing and still returns success.
  const CPolylineWalk walk(flat.piece(0)->points);
  if (!walk.Usable()) return 1;
  // The characters' advances first, for the start that the alignment asks for.
  std::vector<std::vector<int32_t>> advances(m_runs.size());
  std::vector<int32_t> ascents(m_runs.size());
  int32_t largestAscent = 0, largestDescent = 0;
  double total = 0;
  for (size_t r = 0; r < m_runs.size(); ++r) {
    const ImportedRun& run = m_runs[r];
    UseRun(ctx, run, true);
    const RunBox box = Measure(ctx, run, {});
    ascents[r] = box.ascent;
    largestAscent = std::max(largestAscent, box.ascent);
    largestDescent = std::max(largestDescent, box.size.y - box.ascent);
    const bool placed = run.advances.size() == run.text.size();
    // Unlike in DrawLines, the advances collected here are one per character, not per byte, so a
    // two-byte character adds up the entries of both its bytes.
    for (size_t i = 0; i < run.text.size();) {
      const size_t n = CharacterLength(run.text, i, run.font.charSet);
      const int32_t advance =
          placed
              ? Saturate(int64_t(run.advances[i]) + (n == 2 ? run.advances[i + 1] : 0))
              : Saturate(int64_t(ctx.MeasureText(run.text.data() + i, int32_t(n)).x) + run.spacing);
      advances[r].push_back(advance);
      total += advance;
      i += n;
    }
  }
  double s = 0;
  if (m_align & TEXTALIGN_RIGHT) {
    // The start may be negative when the text is longer than the path: length 100 and total 140
    // give -40 here and -20 when centred, on the straight extension before the first point.
    s = walk.Length() - total;
  } else if (m_align & TEXTALIGN_CENTER) {
    s = (walk.Length() - total) / 2;
  }
  // Across the path: the top of each character's cell, from the shared baseline of the text
  // standing on the path (top), hanging from it (bottom), or from the middle of the
  // character's ascent.
  const uint8_t vertical = VerticalOf(m_align);
  // With largest ascent 10 and largest descent 3, a run of ascent 8 gets -11 for top, 2 for bottom
  // and -4 for middle.
  const auto cellTop = [&](size_t r) {
    if (vertical == TEXTALIGN_MIDDLE) return -ascents[r] / 2;
    if (vertical == TEXTALIGN_BOTTOM) return largestAscent - ascents[r];
    return -largestDescent - ascents[r];
  };
  CBoundsCollector out(ctx);
  int16_t result = 1;
  for (size_t r = 0; r < m_runs.size(); ++r) {
    const ImportedRun& run = m_runs[r];
    UseRun(ctx, run, true);
    size_t c = 0;
    // c counts characters and indexes the advances, while i counts bytes of the text; they part
    // after the first two-byte character.
    for (size_t i = 0; i < run.text.size(); ++c) {
      const size_t n = CharacterLength(run.text, i, run.font.charSet);
      const double half = advances[r][c] / 2.0;
      // Each character stands on the path where its middle falls, turned to the path there.
      double x, y, angle;
      walk.At(s + half, x, y, angle);
      const double cosine = std::cos(angle), sine = std::sin(angle);
      // The origin is moved back by half the advance along the direction, so that the character's
      // middle lands on the path point: at x = 50, angle 0 and half = 5 the cell starts at 45.
      const geometry::AffineMatrix m = {cosine,         sine, -sine, cosine, x - half * cosine,
                                        y - half * sine};
      // A character whose transform is not finite or can't be pushed is left out, yet its advance
      // still counts below, so the later ones keep their places. The pop stays inside the branch
      // to match the push.
      if (geometry::IsFiniteMatrix(m) && ctx.PushTransform(m)) {
        if (!out.Draw(run.text.data() + i, int32_t(n), {0, cellTop(r)})) result = 0;
        if (run.outlined) {
          if (!out.Stroke(run, run.text.data() + i, int32_t(n), {0, cellTop(r)})) result = 0;
          // Stroke leaves the interior invisible; without this the run's next characters would
          // lose their fill.
          UseRun(ctx, run, true);
        }
        ctx.PopTransform();
      }
      s += advances[r][c];
      i += n;
    }
  }
  return result;
}

}  // namespace nativefile
