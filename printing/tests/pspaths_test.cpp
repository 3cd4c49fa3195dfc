// Paths, strokes, fills and clips of the PostScript device.
#include <gtest/gtest.h>

#include <string>

#include "geometry/path.h"
#include "graphics/linefill.h"
#include "graphics/pathcollection.h"
#include "graphics/rendercontext.h"
#include "graphics/stockattributes.h"
#include "printing/psdevice.h"
#include "printing/tests/psfixture.h"

namespace printing {
namespace {

using pstest::CountOf;
using pstest::PSDeviceTest;

geometry::Path RectPath(const geometry::BoundsL& r) {
  geometry::Path path;
  geometry::PathPiece* piece = geometry::AddPathPiece(path);
  geometry::InitPathPieceFromRect(geometry::PIECE_RECT, r, *piece);
  return path;
}

// A closed polyline ends with "p" in the page text; an open one goes straight on to its colour and
// stroke.
geometry::Path PointsPath(std::initializer_list<geometry::PointL> points, bool closed) {
  geometry::Path path;
  geometry::PathPiece* piece = geometry::AddPathPiece(path);
  std::vector<geometry::PointL> v(points);
  geometry::InitPathPieceFromPoints(geometry::PIECE_POLYLINE, v.data(), int32_t(v.size()),
                                    closed ? 1 : 0, 1, 0, *piece);
  return path;
}

class PSPathTest : public PSDeviceTest {
 protected:
  // The rule given here does not decide how a path is filled: the rule in the DrawState does, so
  // the same fill ends in "f" for winding and "e" for alternate.
  graphics::CSolidFill m_blue{graphics::MakeRgbColor(0, 0, 255), graphics::FILLRULE_WINDING};
  graphics::CSolidLineFill m_red{graphics::MakeRgbColor(255, 0, 0), 0};
};

TEST_F(PSPathTest, AFillAndALineAreWrittenInTheirOrder) {
  // The rectangle operator takes the height before the width: 70 - 20 = 50, then 110 - 10 = 100,
  // then the corner. The first paint stands between gs and gr because painting uses up the current
  // path in PostScript, and the second paint needs it again.
  geometry::Path rect = RectPath({10, 20, 110, 70});
  EXPECT_EQ(Page([&](CPostScriptDevice& d) { d.FillPath(rect, State(&m_blue, &m_red)); }),
            "50 100 10 20 1 rt p gs 0.000 0.000 1.000 c f gr 1.000 0.000 0.000 c s ");
  // A wide line stroked before the fill.
  graphics::CWideLineFill wide;
  wide.widthX = wide.widthY = 10;
  // Join 1 in the flags comes out as "2 lj" and cap 2 as "2 lc", PostScript's own numbers for
  // bevel and projecting square.
  wide.flags = graphics::WIDEFLAG_STROKE_FIRST | (1 << 3) | 2;  // bevel, square
  wide.SetPaint(std::make_unique<graphics::CSolidFill>(graphics::MakeRgbColor(0, 255, 0)));
  const std::string page = Page([&](CPostScriptDevice& d) {
    graphics::DrawState s = State(&m_blue, &wide, graphics::FILLRULE_ALTERNATE);
    d.FillPath(rect, s);
  });
  EXPECT_EQ(page,
            "50 100 10 20 1 rt p gs 10 lw 2 lj 2 lc 0.000 1.000 0.000 c s gr "
            "0.000 0.000 1.000 c e ");
  // Neither visible: nothing.
  EXPECT_EQ(Page([&](CPostScriptDevice& d) {
              // Both attributes are real objects, not null, and still not even the path is
              // written.
              d.FillPath(rect,
                         State(graphics::StockInvisibleFill(), graphics::StockInvisibleLine()));
            }),
            "");
}

TEST_F(PSPathTest, DashLengthsFollowTheCapAndTheResolution) {
  const int32_t style[2] = {12, 8};
  struct Case {
    // With cap 1 the lengths are quarters of the line width: 12 * 10 / 4 = 30 and 8 * 10 / 4 = 20.
    // Cap 2 widens the gap by the width to 30, and cap 0 shortens the dash to 10.
    int16_t cap;
    int32_t on, off;
  } cases[] = {{1, 30, 20}, {2, 30, 30}, {0, 10, 20}};
  for (const Case& c : cases) {
    int32_t out[2];
    PSGeometricDash(style, 2, c.cap, 10, out);
    EXPECT_EQ(out[0], c.on) << c.cap;
    EXPECT_EQ(out[1], c.off) << c.cap;
  }
  int32_t simple[2];
  // Simple lengths count 96 to the inch and are cut, not rounded: 12 * 300 / 96 = 37.5 gives 37,
  // and 8 * 300 / 96 is 25. On the page, at 2000 per inch, 16 and 8 become 333 and 166.
  PSSimpleDash(style, 2, 300, 1.0, simple);
  EXPECT_EQ(simple[0], 37);
  EXPECT_EQ(simple[1], 25);
  // A dash style is written once for simple lines; a wide line's after its width changed.
  graphics::CSolidLineFill dashed(graphics::MakeRgbColor(0, 0, 0), 8);  // 16, 8
  geometry::Path line = PointsPath({{0, 0}, {100, 0}}, false);
  graphics::CWideLineFill wide;
  wide.widthX = 10;
  wide.flags = 1;  // flat caps
  wide.dashStyle = 8;
  const std::string page = Page([&](CPostScriptDevice& d) {
    d.FillPath(line, State(nullptr, &dashed));
    d.FillPath(line, State(nullptr, &dashed));
    d.FillPath(line, State(nullptr, &wide));
    // The same object changes between two draws, so the device cannot go by the object or its
    // style number alone to tell whether the dash is still current: 40 and 20 must become 80 and
    // 40.
    wide.widthX = 20;
    d.FillPath(line, State(nullptr, &wide));
  });
  EXPECT_EQ(CountOf(page, "[ 333 166 ] 0 sd "), 1u) << page;
  EXPECT_EQ(CountOf(page, "[ 40 20 ] 0 sd "), 1u) << page;
  EXPECT_EQ(CountOf(page, "[ 80 40 ] 0 sd "), 1u) << page;
}

TEST_F(PSPathTest, PiecesAreWrittenByKind) {
  // The repeated points add no step, so five points leave two "r" steps before the closing "p".
  geometry::Path repeated = PointsPath({{0, 0}, {0, 0}, {10, 0}, {10, 0}, {10, 5}}, true);
  // A rectangle of no width is written 1 wide, so that filling it still leaves a mark.
  geometry::Path zeroWidth = RectPath({10, 10, 10, 30});
  // A single point becomes a line one unit long, which a stroke can show.
  geometry::Path dot = PointsPath({{7, 8}}, false);
  EXPECT_EQ(Page([&](CPostScriptDevice& d) {
              d.FillPath(repeated, State(nullptr, &m_red));
              d.FillPath(zeroWidth, State(&m_blue, nullptr));
              d.FillPath(dot, State(nullptr, &m_red));
            }),
            "0 0 m 10 0 r 0 5 r p 1.000 0.000 0.000 c s 20 1 10 10 1 rt p 0.000 0.000 1.000 c f "
            "7 8 m 1 0 r 1.000 0.000 0.000 c s ");
  // A device polyline writes a step to every following point, repeated ones too.
  const geometry::PointL line[4] = {{0, 0}, {0, 0}, {10, 0}, {10, 0}};
  EXPECT_EQ(Page([&](CPostScriptDevice& d) { d.DrawPolyline(line, 4, 0, State(nullptr, &m_red)); }),
            "0 0 m 0 0 r 10 0 r 0 0 r 1.000 0.000 0.000 c s ");
  // A figure of an ellipse after a polyline, and one beginning with an ellipse.
  graphics::PathCollection figures;
  // The new collection already has a group, which add relies on when it takes the last one.
  ASSERT_TRUE(graphics::InitPathCollection(graphics::PATHCOLL_AREAS, 0, figures));
  auto add = [&](geometry::PathPiece&& piece) {
    auto entry = std::make_unique<graphics::PathPieceEntry>();
    entry->piece = std::move(piece);
    figures.groups.back()->entries.push_back(std::move(entry));
  };
  const geometry::PointL pts[2] = {{0, 0}, {10, 10}};
  geometry::PathPiece poly, ellipse, first;
  add(std::move(
      geometry::InitPathPieceFromPoints(geometry::PIECE_POLYLINE, pts, 2, 0, 1, 0, poly)));
  add(std::move(geometry::InitPathPieceFromRect(geometry::PIECE_ELLIPSE, {0, 0, 40, 20}, ellipse)));
  // Pieces go into the last group, so the new figure must begin before its ellipse is added. The
  // first operand of "el" shows the difference: 0 continues a figure, 1 begins one. The bounds 40
  // by 20 give centre 20, 10 and radii 20, 10.
  ASSERT_TRUE(graphics::BeginPathGroup(true, figures));
  add(std::move(geometry::InitPathPieceFromRect(geometry::PIECE_ELLIPSE, {0, 0, 40, 20}, first)));
  EXPECT_EQ(Page([&](CPostScriptDevice& d) { d.DrawPieces(figures, State(&m_blue, nullptr)); }),
            "0 0 m 10 10 r 0 20 10 20 10 el p 1 20 10 20 10 el p 0.000 0.000 1.000 c f ");
}

TEST_F(PSPathTest, ClipsAreWrittenUnlessTheEngineClipsInSoftware) {
  graphics::PathCollection clip;
  ASSERT_TRUE(graphics::InitPathCollection(0, 0, clip));
  auto entry = std::make_unique<graphics::PathPieceEntry>();
  geometry::InitPathPieceFromRect(geometry::PIECE_RECT, {0, 0, 50, 50}, entry->piece);
  clip.groups.back()->entries.push_back(std::move(entry));
  // Starting at -1 tells a call that never ran from one that returned 0.
  int16_t pushed = -1, popped = -1;
  EXPECT_EQ(Page([&](CPostScriptDevice& d) {
              pushed = d.PushClip(clip, State(nullptr, nullptr, 2));
              SetPSColor(d, graphics::MakeRgbColor(0, 0, 255));
              popped = d.PopClip();
              // The same blue is written again because ending the clip restores the earlier
              // graphics state, and the colour set inside the clip goes with it.
              SetPSColor(d, graphics::MakeRgbColor(0, 0, 255));
            }),
            "50 50 0 0 1 rt p 2 clp n 0.000 0.000 1.000 c gr n 0.000 0.000 1.000 c ");
  EXPECT_EQ(pushed, 1);
  EXPECT_EQ(popped, 1);
  // Set before Page builds its device; SetUp clears it again for the next test.
  WritePrivateProfileString("Onxgre", "PSPathSimulation", "1", "onx.ini");
  EXPECT_EQ(Page([&](CPostScriptDevice& d) {
              pushed = d.PushClip(clip, State(nullptr, nullptr, 2));
              popped = d.PopClip();
            }),
            "");
  EXPECT_EQ(pushed, 0);
  EXPECT_EQ(popped, 0);
}

TEST_F(PSPathTest, RectanglesPixelsAndPatterns) {
  graphics::CPatternFill hatch(3);
  graphics::CPatternFill clear(4);
  // Without its flags the pattern gets no white background: the "gs 1.000 g e gr" of the first
  // pattern is missing from the second.
  clear.SetFlags(0);
  EXPECT_EQ(Page([&](CPostScriptDevice& d) {
              // A rectangle of no height is stroked as a line of its width, even though the state
              // has only a fill.
              d.FillRect({0, 5, 40, 5}, State(&m_blue, nullptr));
              d.SetPixel({3, 4}, graphics::MakeRgbColor(255, 0, 0));
              d.FillRect({0, 0, 10, 10}, State(&hatch, nullptr, 1));
              d.FillRect({0, 0, 10, 10}, State(&clear, nullptr, 2));
            }),
            "0 5 m 40 0 r 0.000 0.000 1.000 c s 3 4 m 1 0 r 1.000 0.000 0.000 c s "
            "10 10 0 0 1 rt p gs 1.000 g e gr 0.000 g 1 3 hf n 10 10 0 0 1 rt p 2 4 hf n ");
}

// A dash style of more lengths than the interpreter's dash array takes is walked by the engine:
// each dash of a long outline at 2000 dots per inch goes into the job as one line, not as one
// line per pixel.
TEST_F(PSPathTest, DashesTheInterpreterCannotTakeAreWrittenOneLineADash) {
  for (const int16_t style : {int16_t{42}, int16_t{43}}) {
    SCOPED_TRACE(style);
    const int32_t* lengths = nullptr;
    uint16_t count = 0;
    ASSERT_TRUE(graphics::GetDashPattern(style, lengths, count));
    // Makes sure the style really is too long for the dash array; a shorter one would not reach
    // the walk tested here.
    ASSERT_GT(count, 11);
    graphics::CSolidLineFill dashed(graphics::MakeRgbColor(0, 0, 0), style);
    // A box 8 by 10 inches, 1 inch in: 72,000 pixels around at 2000 dpi.
    const geometry::BoundsL box = {25400, 25400, 228600, 279400};
    const std::string page = Page([&](CPostScriptDevice& d) {
      graphics::CRenderContext ctx;
      ctx.InitWithoutDevice();
      // A failed ASSERT in here leaves only the lambda: Page still finishes the document, and the
      // line count below is checked all the same.
      ASSERT_EQ(ctx.AttachDevice(&d), 1);
      ASSERT_EQ(ctx.SetUnitsPerInch(25400, false), 1);
      ctx.SetClipRectWorld(kLetter);
      ctx.SetInteriorFill(nullptr, false);
      ctx.SetLineFill(&dashed, false);
      ASSERT_EQ(ctx.DrawRectangle(box), 1);
      ctx.SetLineFill(nullptr, false);
    });
    // Each side holds its length over the pattern's period of whole patterns, each of
    // count / 2 dashes, and a dash may break at each corner.
    int64_t period = 0;
    // The lengths are scaled to the same 2000 per inch as the outline, so that the division below
    // compares pixels with pixels.
    for (uint16_t i = 0; i < count; ++i) period += graphics::ScaledDashLength(lengths, i, 2000);
    const int64_t around = 2 * (16000 + 20000);
    // The 1 covers the pattern cut off by the integer division, the 4 the corners. A pattern of 12
    // lengths and 1000 pixels, for example, would allow (72 + 1) * 6 + 4 = 442 lines.
    const size_t most = size_t((around / period + 1) * (count / 2) + 4);
    // Each dash is a move and one "r" step, so the steps count the dashes; a rectangle written
    // whole would use "rt" and not match.
    const size_t lines = CountOf(page, " r ");
    // Without a lower bound an empty page would pass the upper one.
    EXPECT_GT(lines, most / 2) << "the dashes are drawn";
    EXPECT_LE(lines, most);
  }
}

}  // namespace
}  // namespace printing
