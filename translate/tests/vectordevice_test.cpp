// The vector export device: what it takes of the engine's attributes, the records it
// writes for them and for each primitive, point reduction, text and images.
#include "translate/vectordevice.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "geometry/pathpiece.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "graphics/tests/enginesession.h"
#include "imaging/dibimage.h"
#include "platform/platform.h"
#include "translate/tests/translatefixtures.h"
#include "translate/vectorexport.h"

namespace translate {
namespace {

using geometry::PointL;
using graphics::ColorSpec;
using graphics::MakeRgbColor;
using test::CountSeen;
using test::KeepBlock;
using test::ParameterBlock;
using test::SeenBlocks;
using test::SeenWords;

// Each test makes its context and device through Make, draws, calls Flush and then reads back what
// KeepBlock collected in SeenBlocks. Records stay in the writer's buffer until it is flushed, so
// counting before a flush can miss them.
class VectorDevice : public graphics::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The collected blocks outlive a single test, so whatever an earlier one left behind would be
    // counted by this one.
    SeenBlocks().clear();
  }
  void TearDown() override {
    m_ctx.reset();
    // A fault armed with FailNth but not yet reached would otherwise strike in a later test.
    platform::ClearFaults();
  }
  // A context on a new device for the parameter record; the records of the header gone.
  CVectorExportDevice& Make(const ParameterBlock& parameters) {
    // The assignment destroys the previous context before the new one is initialised, so a device
    // reference from an earlier Make call must not be used after this point.
    m_ctx = std::make_unique<graphics::CRenderContext>();
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and cannot
    // stand in a function that returns a reference.
    EXPECT_TRUE(InitForVectorExport(*m_ctx, &KeepBlock, 3, parameters.Handle()));
    // With 25400 units to the inch, a coordinate of 2540 in the tests below is a tenth of an inch.
    m_ctx->SetUnitsPerInch(25400, false);
    SeenBlocks().clear();
    // The downcast is unchecked and relies on InitForVectorExport having installed the export
    // device. The reference holds until the next Make or TearDown.
    return *static_cast<CVectorExportDevice*>(m_ctx->Device());
  }
  // The state keeps plain pointers to the fill, the pen and the current context. Call it after
  // Make, and keep the fill and pen alive until the drawing call returns.
  graphics::DrawState State(const graphics::CInteriorFill* fill, const graphics::CLineFill* line) {
    graphics::DrawState s;
    s.fill = fill;
    s.line = line;
    s.context = m_ctx.get();
    return s;
  }
  // Everything written so far handed over.
  void Flush(CVectorExportDevice& device) { device.Writer()->Flush(); }

  std::unique_ptr<graphics::CRenderContext> m_ctx;
  // An invisible fill or pen is a real choice of "draw nothing", unlike a null pointer, which the
  // SelectAttributes tests pass for a side they do not ask about.
  graphics::CInvisibleFill m_noFill;
  graphics::CInvisibleLineFill m_noLine;
};

TEST_F(VectorDevice, TheContextIsOfTypeOneWithTheExportCapabilities) {
  // Going by the calls in these tests, the switches are in order: extended mode, wide lines,
  // gradients, compounds and flag 1. The second block here therefore turns on extended mode and
  // compounds together.
  ParameterBlock plain, extended(true, false, false, true);
  const struct {
    const ParameterBlock* parameters;
    int16_t technology;
    // Expected value of the second capability byte; 0x84 and 0x85 differ only in bit 0x01, which
    // appears with the extended block.
    uint8_t flagsB;
  } cases[] = {{&plain, 0, 0x84}, {&extended, 2, 0x85}};
  for (const auto& c : cases) {
    CVectorExportDevice& d = Make(*c.parameters);
    EXPECT_EQ(m_ctx->DeviceType(), graphics::DEVTYPE_VECTOR_EXPORT);
    // The second pass replaces the first device, so this also checks that the current export
    // follows the newest one.
    EXPECT_EQ(CurrentVectorExport().device, &d);
    EXPECT_EQ(d.m_caps.technology, c.technology);
    EXPECT_EQ(d.m_caps.horzRes, 25920);
    EXPECT_EQ(d.m_caps.logPixelsY, 480);
    EXPECT_EQ(d.m_caps.flags[0], 0xFF);
    EXPECT_EQ(d.m_caps.flags[1], c.flagsB);
    EXPECT_EQ(d.m_caps.flags[2], 0xAE);
    EXPECT_FALSE(graphics::HasDevCap(d.m_caps, graphics::DEVCAPS_CLIP_TO_PATH));
    EXPECT_EQ(m_ctx->GradientBandSize(), 100);
  }
  // The step count is cut to one byte: 256 & 0xFF is 0, and zero falls back to the default of 100.
  // The entry has to be written before Make for the new context to see it.
  WritePrivateProfileString("TRANSLATION", "GRADIENTSTEPS", "256", "ONX.INI");  // 8 bits: 0
  Make(plain);
  EXPECT_EQ(m_ctx->GradientBandSize(), 100);
  WritePrivateProfileString("TRANSLATION", "GRADIENTSTEPS", "20", "ONX.INI");
  Make(plain);
  EXPECT_EQ(m_ctx->GradientBandSize(), 20);
  // The exports of later tests read the same ONX.INI.
  WritePrivateProfileString("TRANSLATION", "GRADIENTSTEPS", nullptr, "ONX.INI");
}

// Attributes are compared by value, not by object: the two red fills are separate objects, yet the
// second one must not cause another colour record.
TEST_F(VectorDevice, AttributesAreWrittenOnlyWhenTheyChange) {
  ParameterBlock parameters;
  CVectorExportDevice& d = Make(parameters);
  graphics::CSolidFill red(MakeRgbColor(255, 0, 0));
  graphics::CSolidFill alsoRed(MakeRgbColor(255, 0, 0));
  EXPECT_EQ(d.FillRect({0, 0, 10, 10}, State(&red, &m_noLine)), 1);
  EXPECT_EQ(d.FillRect({20, 0, 30, 10}, State(&alsoRed, &m_noLine)), 1);
  // The result is still 1: a rectangle with neither fill nor pen counts as handled although it
  // adds no record.
  EXPECT_EQ(d.FillRect({40, 0, 50, 10}, State(&m_noFill, &m_noLine)), 1);  // nothing
  Flush(d);
  EXPECT_EQ(CountSeen(VREC_FILL_COLOR), 1u);
  EXPECT_EQ(CountSeen(VREC_RECTANGLE), 2u);
  // Without a pen the outline of a solid area takes the fill's colour; the pen itself
  // gives a rectangle no colour of its own.
  EXPECT_EQ(test::SeenBodies(VREC_LINE_COLOR), (std::vector<std::vector<uint8_t>>{{255, 0, 0, 0}}));
  // SeenWords yields one entry for each record of that kind, so comparing with a one-element list
  // checks the value and also that it was written just once.
  EXPECT_EQ(SeenWords(VREC_FILL_STYLE), std::vector<int16_t>{VFILL_SOLID});
  EXPECT_EQ(SeenWords(VREC_C1_23), std::vector<int16_t>{1});
}

TEST_F(VectorDevice, PenStylesFollowTheEngineStyleIndex) {
  // Engine style indexes collapse onto a few record styles; 1, 7 and 13, for example, all become
  // 2. Index 43 still maps to 5, while 44 is past the range and gives -1.
  const struct {
    int16_t index;
    int16_t record;  // -1: none written
  } cases[] = {{0, 1}, {1, 2},  {7, 2},  {13, 2}, {2, 3},  {5, 3},  {3, 4},
               {6, 4}, {14, 4}, {19, 4}, {4, 5},  {20, 5}, {43, 5}, {44, -1}};
  for (const auto& c : cases) {
    EXPECT_EQ(VectorPenStyle(c.index), c.record) << c.index;
    ParameterBlock parameters;
    // A new device for each row is essential. Unchanged attributes are not written again, so on a
    // shared device index 7 after index 1 would produce no record, both being style 2.
    CVectorExportDevice& d = Make(parameters);
    graphics::CSolidLineFill pen(MakeRgbColor(0, 0, 0), c.index);
    const PointL line[2] = {{0, 0}, {100, 0}};
    d.DrawPolyline(line, 2, 0, State(&m_noFill, &pen));
    Flush(d);
    EXPECT_EQ(SeenWords(VREC_PEN_STYLE),
              c.record < 0 ? std::vector<int16_t>{} : std::vector<int16_t>{c.record})
        << c.index;
    // The line itself is written even for index 44, where the style record is left out.
    EXPECT_EQ(CountSeen(VREC_POLYLINE), 1u);
  }
  // Join and cap values of a wide pen.
  const struct {
    // The low two bits select the join and 0x18 the cap. Join bits 1 or 2 give 2, while 0 and 3
    // give 1; cap bits 0x08 give 2, 0x10 gives 0, and neither or both give 1.
    uint8_t flags;
    int16_t join, cap;
  } ends[] = {{0x00, 1, 1}, {0x01, 2, 1}, {0x02, 2, 1}, {0x03, 1, 1},
              {0x08, 1, 2}, {0x10, 1, 0}, {0x18, 1, 1}};
  for (const auto& e : ends) {
    EXPECT_EQ(VectorLineJoin(e.flags), e.join) << int(e.flags);
    EXPECT_EQ(VectorLineCap(e.flags), e.cap) << int(e.flags);
  }
}

TEST_F(VectorDevice, WidePensNeedTheWideLinesWord) {
  graphics::CWideLineFill pen;
  // Equal widths make the nib round, which is the form the device accepts; the flags on the next
  // line should come out as join 2 and cap 2.
  pen.widthX = pen.widthY = 12;
  pen.flags = 0x01 | 0x08;
  pen.SetPaint(std::make_unique<graphics::CSolidFill>(MakeRgbColor(0, 0, 255)));
  const PointL line[2] = {{0, 0}, {100, 0}};
  {
    ParameterBlock wide(false, true);
    CVectorExportDevice& d = Make(wide);
    EXPECT_EQ(d.SelectAttributes(nullptr, &pen, 0), graphics::DEVICE_DRAWS_LINE);
    d.DrawPolyline(line, 2, 0, State(&m_noFill, &pen));
    // The same line is drawn twice so that the single-record checks below prove the width, join
    // and cap are not repeated for an unchanged pen.
    d.DrawPolyline(line, 2, 0, State(&m_noFill, &pen));
    Flush(d);
    const auto widths = test::SeenBodies(VREC_LINE_WIDTH);
    ASSERT_EQ(widths.size(), 1u);
    // The reader works on a record, so one is assembled around the saved body. It only points into
    // widths, which must stay alive while the field is read; the real is decoded in its double
    // form.
    VectorRecord r;
    r.body = widths[0].data();
    r.length = uint32_t(widths[0].size());
    VectorFieldReader in(r, kRealSizeDoubles);
    EXPECT_EQ(in.ReadReal(), 12.0);
    EXPECT_EQ(CountSeen(VREC_C1_15), 1u);
    EXPECT_EQ(SeenWords(VREC_LINE_JOIN), std::vector<int16_t>{2});
    EXPECT_EQ(SeenWords(VREC_LINE_CAP_2), std::vector<int16_t>{2});
    EXPECT_EQ(SeenWords(VREC_PEN_STYLE), std::vector<int16_t>{VPEN_SOLID});
    pen.widthY = 13;
    EXPECT_EQ(d.SelectAttributes(nullptr, &pen, 0), 0);  // an oval nib is the engine's
  }
  ParameterBlock narrow;
  CVectorExportDevice& d = Make(narrow);
  EXPECT_EQ(d.SelectAttributes(nullptr, &pen, 0), 0);
  d.DrawPolyline(line, 2, 0, State(&m_noFill, &pen));
  Flush(d);
  // A pen the device refused is still recorded, as style none, so the polyline does not pick up a
  // visible pen from the stream.
  EXPECT_EQ(SeenWords(VREC_PEN_STYLE), std::vector<int16_t>{VPEN_NONE});
  EXPECT_EQ(CountSeen(VREC_LINE_WIDTH), 0u);
}

// The result is a mask of what the device draws itself: 1 for the fill and 2 for the line, so 3
// means both and 0 leaves everything to the engine.
TEST_F(VectorDevice, WhatTheDeviceTakesOfFillsAndPens) {
  graphics::CPatternFill opaqueHatch(2);
  graphics::CPatternFill clearHatch(2);
  // Clearing the flags removes the hatch's opaque background; that alone moves it from the device
  // (mask 1) to the engine (mask 0).
  clearHatch.SetFlags(0);
  graphics::CPatternFill lines;  // a line family is the engine's to draw
  graphics::CGradientFill gradient;
  graphics::CImageFill image;
  graphics::CSolidFill red(MakeRgbColor(255, 0, 0));
  graphics::CSolidLineFill redLine(MakeRgbColor(255, 0, 0)), blueLine(MakeRgbColor(0, 0, 255));
  const struct {
    const char* what;
    bool extended, gradients, flag01;
    const char* simulateHatch;
    const graphics::CInteriorFill* fill;
    const graphics::CLineFill* line;
    // Nonzero asks for fill and line as a unit, and the answer is then 3 or 0, never just one of
    // them. Red with a red pen gives 3; red with a blue pen gives 0.
    int16_t combined;
    // For gradients the mask depends on two switches: unwanted ones are accepted, wanted ones go
    // to the engine in plain mode and to the device in extended mode.
    uint16_t mask;
  } cases[] = {
      {"solid", false, false, false, nullptr, &red, nullptr, 0, 1},
      {"none", false, false, false, nullptr, &m_noFill, &m_noLine, 0, 3},
      {"opaque hatch", false, false, false, nullptr, &opaqueHatch, nullptr, 0, 1},
      {"hatch simulated", false, false, false, "1", &opaqueHatch, nullptr, 0, 0},
      {"clear hatch", false, false, false, nullptr, &clearHatch, nullptr, 0, 0},
      {"line family", false, false, false, nullptr, &lines, nullptr, 0, 0},
      {"gradient not wanted", false, false, false, nullptr, &gradient, nullptr, 0, 1},
      {"gradient wanted", false, true, false, nullptr, &gradient, nullptr, 0, 0},
      {"gradient wanted extended", true, true, false, nullptr, &gradient, nullptr, 0, 1},
      {"image", true, false, false, nullptr, &image, nullptr, 0, 0},
      {"both, same colour", false, false, false, nullptr, &red, &redLine, 1, 3},
      {"both, no pen", false, false, false, nullptr, &red, &m_noLine, 1, 3},
      {"both, other colour", false, false, false, nullptr, &red, &blueLine, 1, 0},
      {"both, flag 1", false, false, true, nullptr, &red, &redLine, 1, 0},
      {"both, hatch", false, false, false, nullptr, &opaqueHatch, &m_noLine, 1, 0},
  };
  for (const auto& c : cases) {
    // A null value deletes the key, so each row sets up its own state and the "1" of the simulated
    // hatch does not reach the rows after it.
    WritePrivateProfileString("TRANSLATION", "SimulateWinHatch", c.simulateHatch, "ONX.INI");
    ParameterBlock parameters(c.extended, false, c.gradients, false, c.flag01);
    CVectorExportDevice& d = Make(parameters);
    EXPECT_EQ(d.SelectAttributes(c.fill, c.line, c.combined), c.mask) << c.what;
  }
}

// Builds a path with one piece per rectangle, in the order given, so the number of rectangles is
// the number of pieces the device sees.
geometry::Path PathOf(std::initializer_list<geometry::BoundsL> rects) {
  geometry::Path path;
  for (const auto& r : rects)
    EXPECT_TRUE(geometry::SetRectPathPiece(r, *geometry::AddPathPiece(path)));
  return path;
}

TEST_F(VectorDevice, AreasOfSeveralPiecesAreCompoundsOnlyWhereTheTranslatorTakesThem) {
  graphics::CPatternFill hatch(2);
  graphics::CSolidFill green(MakeRgbColor(0, 255, 0));
  const struct {
    const char* what;
    bool compounds;
    const graphics::CInteriorFill* fill;
    int pieces;
    size_t compoundBegins, rectangles;
  } cases[] = {
      {"one hatched piece", true, &hatch, 1, 0, 1},
      {"one hatched piece, no compounds", false, &hatch, 1, 0, 1},
      {"two pieces", true, &green, 2, 1, 2},
      // The interior as the engine cuts it up, then the two outlines.
      {"two pieces, no compounds", false, &green, 2, 0, 2},
  };
  for (const auto& c : cases) {
    ParameterBlock parameters(false, false, false, c.compounds);
    CVectorExportDevice& d = Make(parameters);
    // The second rectangle lies wholly inside the first, so the two pieces form one nested area
    // rather than two separate ones.
    geometry::Path path =
        c.pieces == 1 ? PathOf({{0, 0, 100, 100}}) : PathOf({{0, 0, 100, 100}, {20, 20, 40, 40}});
    EXPECT_EQ(d.FillPath(path, State(c.fill, &m_noLine)), 1);
    Flush(d);
    EXPECT_EQ(CountSeen(VREC_COMPOUND_BEGIN), c.compoundBegins) << c.what;
    // Begin and end records must balance; a compound left open would swallow whatever is written
    // after it.
    EXPECT_EQ(CountSeen(VREC_COMPOUND_END), c.compoundBegins) << c.what;
    EXPECT_EQ(CountSeen(VREC_RECTANGLE), c.rectangles) << c.what;
    if (!c.compounds && c.pieces == 2) {
      EXPECT_GT(CountSeen(VREC_POLYLINE), 0u) << c.what;  // the bands of the interior
      // A fill style is recorded when it changes, and the outlines come last, so the final entry
      // is the style in force for them.
      const std::vector<int16_t> styles = SeenWords(VREC_FILL_STYLE);
      EXPECT_EQ(styles.back(), VFILL_NONE) << c.what;  // the outlines go unfilled
    }
  }
}

// A straight run of points with a zig-zag of the amplitude.
std::vector<PointL> Zigzag(uint32_t count, int32_t amplitude) {
  // Points advance by 10 in x and every second one is raised: count 3 with amplitude 2 gives
  // (0,0), (10,2), (20,0). Amplitude 0 gives a straight line, which can shrink to its two ends.
  std::vector<PointL> points;
  for (uint32_t i = 0; i < count; ++i) points.push_back({int32_t(i) * 10, (i % 2) ? amplitude : 0});
  return points;
}

TEST_F(VectorDevice, LongPointListsAreReducedOnCopies) {
  graphics::CSolidLineFill pen(MakeRgbColor(0, 0, 0));
  // Null settings leave the keys out and test the defaults: factor 4, and reduction only above 50
  // points, hence the pair 50 and 51. In the long rows, amplitude 3 lies between the tolerances 2
  // and 5, so the same points shrink to 2 nodes when drawn but keep all 2049 as a piece; amplitude
  // 1 is below both.
  const struct {
    const char* what;
    const char* factor;
    const char* threshold;
    uint32_t count;
    int32_t amplitude;
    bool asPiece;
    int16_t nodes;
  } cases[] = {
      {"50 points", nullptr, nullptr, 50, 0, false, 50},
      {"51 points", nullptr, nullptr, 51, 0, false, 2},
      {"threshold 0 is 50", nullptr, "0", 51, 0, false, 2},
      {"threshold 0 keeps 50", nullptr, "0", 50, 0, false, 50},
      {"factor -3 is 1: a zig-zag of 2 stays", "-3", nullptr, 51, 2, false, 51},
      {"factor 4 drops a zig-zag of 2", nullptr, nullptr, 51, 2, false, 2},
      // 2049 points at factor 2: tolerance 5 when drawn, 2 when a piece.
      {"2049 drawn", "2", nullptr, 2049, 3, false, 2},
      {"2049 as a piece", "2", nullptr, 2049, 3, true, 2049},
      {"2049 as a piece, small", "2", nullptr, 2049, 1, true, 2},
  };
  for (const auto& c : cases) {
    WritePrivateProfileString("TRANSLATION", "ExportPointReductionFactor", c.factor, "ONX.INI");
    WritePrivateProfileString("TRANSLATION", "ExportPointReductionThreshhold", c.threshold,
                              "ONX.INI");
    ParameterBlock parameters;
    CVectorExportDevice& d = Make(parameters);
    std::vector<PointL> points = Zigzag(c.count, c.amplitude);
    // The reduction must work on its own copy, as the caller may go on using its points; this
    // snapshot is compared with them after drawing.
    const std::vector<PointL> before = points;
    if (c.asPiece) {
      geometry::Path path;
      geometry::InitPathPieceFromPoints(geometry::PIECE_POLYLINE, points.data(),
                                        int32_t(points.size()), 0, 0, 0,
                                        *geometry::AddPathPiece(path));
      d.FillPath(path, State(&m_noFill, &pen));
    } else {
      d.DrawPolyline(points.data(), uint16_t(points.size()), 0, State(&m_noFill, &pen));
    }
    EXPECT_EQ(test::SeenNodes(), std::vector<int16_t>{c.nodes}) << c.what;
    EXPECT_EQ(points.size(), before.size());
    EXPECT_TRUE(std::equal(points.begin(), points.end(), before.begin(),
                           [](PointL a, PointL b) { return a.x == b.x && a.y == b.y; }))
        << c.what << ": the caller's points changed";
    SeenBlocks().clear();
  }
}

TEST_F(VectorDevice, APolylineWithoutAVectorWritesNoRecord) {
  ParameterBlock parameters;
  CVectorExportDevice& d = Make(parameters);
  graphics::CSolidLineFill pen(MakeRgbColor(0, 0, 0));
  const PointL line[2] = {{0, 0}, {100, 0}};
  d.DrawPolyline(line, 2, 0, State(&m_noFill, &pen));  // the library is bound for the stream
  Flush(d);
  SeenBlocks().clear();
  // A different style index from the first pen, so a pen style record is due and shows how far the
  // call got before the allocation failed.
  graphics::CSolidLineFill dashed(MakeRgbColor(0, 0, 0), 1);
  // Armed only after the first line has been drawn, so that one-time allocations of the setup do
  // not use up the failure meant for the point list.
  platform::FailNth(platform::FAULT_GLOBAL_ALLOC, 1);
  d.DrawPolyline(line, 2, 0, State(&m_noFill, &dashed));
  Flush(d);
  EXPECT_EQ(CountSeen(VREC_POLYLINE), 0u);
  EXPECT_EQ(CountSeen(VREC_PEN_STYLE), 1u);  // its attributes were written before
  // Neither an open list without a pen nor an empty one writes anything.
  SeenBlocks().clear();
  graphics::CSolidFill red(MakeRgbColor(255, 0, 0));
  // The third argument tells an open list (0) from a closed one (1). Unlike the failed allocation
  // above, these two calls must stop before writing even their attributes.
  d.DrawPolyline(line, 2, 0, State(&red, &m_noLine));
  d.DrawPolyline(line, 0, 1, State(&red, &pen));
  Flush(d);
  EXPECT_TRUE(SeenBlocks().empty());
}

TEST_F(VectorDevice, TextRunsTravelInTheLongFormWithAtMost255Characters) {
  ParameterBlock parameters;
  CVectorExportDevice& d = Make(parameters);
  graphics::CSolidFill black(MakeRgbColor(0, 0, 0));
  graphics::FontRecord font = m_ctx->Font();
  graphics::DrawState state = State(&black, &m_noLine);
  state.font = &font;
  const std::string longText(300, 'x');
  // The body is a 46-byte run, a count byte and the characters, padded to an even length. Empty
  // text takes 46 + 1 + 1 pad = 48, one letter 46 + 1 + 1 = 48, and 300 letters are cut to 255,
  // the most a count byte holds, giving 302.
  const struct {
    const char* what;
    std::string text;
    uint32_t bodyLength;
    uint8_t count;
  } cases[] = {{"empty", "", 48, 0}, {"one", "a", 48, 1}, {"300", longText, 46 + 1 + 255, 255}};
  for (const auto& c : cases) {
    SeenBlocks().clear();
    EXPECT_EQ(
        d.TextOut(c.text.data(), uint16_t(c.text.size()), {480, 960}, nullptr, nullptr, state), 1);
    Flush(d);
    const auto texts = test::SeenBodies(VREC_TEXT);
    ASSERT_EQ(texts.size(), 1u) << c.what;
    EXPECT_EQ(texts[0].size(), c.bodyLength) << c.what;
    EXPECT_EQ(texts[0][kTextRunBytes], c.count) << c.what;
    EXPECT_EQ(texts[0][TRB_VALIGN], 2) << c.what;
    // The placement comes with each text, even though the position is the same in all three cases;
    // it is not held back like an unchanged attribute.
    EXPECT_EQ(CountSeen(VREC_TEXT_PLACEMENT), 1u) << c.what;
  }
  // The empty text's record whole: FF 8F 30 00, the run, count 0 and the pad.
  SeenBlocks().clear();
  d.TextOut("", 0, {0, 0}, nullptr, nullptr, state);
  Flush(d);
  std::vector<VectorRecord> records;
  const auto& bytes = SeenBlocks().back().bytes;
  // The framing must succeed before records.back() may be used. The header it locates is
  // little-endian: FF 8F reads as 0x8FFF and 30 00 as 0x0030, the body length of 48.
  ASSERT_TRUE(FrameVectorRecords(bytes.data(), uint32_t(bytes.size()), records));
  const VectorRecord& text = records.back();
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + text.offset, bytes.begin() + text.offset + 4),
            (std::vector<uint8_t>{0xFF, 0x8F, 0x30, 0x00}));
  EXPECT_EQ(text.body[46], 0x00);
  EXPECT_EQ(text.body[47], 0x20);
  // A background brush: its box first, as a filled polygon without a pen.
  SeenBlocks().clear();
  graphics::CSolidFill yellow(MakeRgbColor(255, 255, 0));
  d.TextOut("box", 3, {480, 960}, nullptr, &yellow, state);
  Flush(d);
  // The four nodes are the corners of the background box. The text has to come last in the stream,
  // or the box would cover it.
  EXPECT_EQ(test::SeenNodes(), std::vector<int16_t>{4});
  const std::vector<uint16_t> ids = test::SeenIds();
  EXPECT_EQ(ids.back(), VREC_TEXT);
}

TEST_F(VectorDevice, ImagesTravelInExtendedModeOnly) {
  auto dib = std::make_unique<imaging::DibImage>();
  ASSERT_TRUE(imaging::InitDibImage(4, 2, 24, nullptr, nullptr, 0, 0, 0, 0, 0, 0, *dib));
  // Ownership of the image moves into the reference here; dib is empty afterwards.
  const graphics::ImageRef image = graphics::MakeImageRef(std::move(dib));
  graphics::CSolidFill black(MakeRgbColor(0, 0, 0));
  {
    ParameterBlock plain;
    CVectorExportDevice& d = Make(plain);
    // Plain mode reports the image as handled, with result 1, but must not put a bitmap record
    // into the stream.
    EXPECT_EQ(d.DrawImage({0, 0, 40, 20}, image, {0, 0}, SRCCOPY, State(&black, &m_noLine)), 1);
    Flush(d);
    EXPECT_EQ(CountSeen(VREC_BITMAP), 0u);
  }
  ParameterBlock extended(true);
  CVectorExportDevice& d = Make(extended);
  // Taken before the call so that the same number afterwards shows the device released every
  // memory block it allocated for the bitmap.
  const size_t handles = platform::OpenMemoryHandles();
  EXPECT_EQ(
      d.StretchImage({10, 20, 50, 40}, image, {1, 0, 2, 1}, SRCCOPY, State(&black, &m_noLine)), 1);
  EXPECT_EQ(platform::OpenMemoryHandles(), handles);  // the blocks went after the flush
  const auto bitmaps = test::SeenBodies(VREC_BITMAP);
  ASSERT_EQ(bitmaps.size(), 1u);
  // There is no Flush in this part: the device hands the stream over itself before it frees the
  // bitmap's memory, so the bitmap must be the last record of the last block.
  EXPECT_EQ(SeenBlocks().back().ids.back(), VREC_BITMAP);
}

}  // namespace
}  // namespace translate

namespace translate {
namespace {

// Goes through the context instead of calling the device directly, which checks that the engine
// chooses the device's text path by itself.
TEST_F(VectorDevice, TextThroughTheContextReachesTheDeviceAsText) {
  ParameterBlock parameters;
  Make(parameters);
  graphics::CSolidFill red(MakeRgbColor(255, 0, 0));
  graphics::CInvisibleLineFill none;
  m_ctx->SetInteriorFill(&red, false);
  m_ctx->SetLineFill(&none, false);
  graphics::FontRecord font = m_ctx->Font();
  font.height = 3600;
  std::strcpy(font.faceName, "Arial");
  m_ctx->SetFont(font);
  EXPECT_EQ(m_ctx->DrawTextBlock("Ink", 3, {2540, 2540}, nullptr), 1);
  // Read after drawing, when the context has settled on a mode for this font and device.
  EXPECT_EQ(m_ctx->TextMode(), graphics::TEXTMODE_DEVICE);
  static_cast<CVectorExportDevice*>(m_ctx->Device())->Writer()->Flush();
  EXPECT_EQ(CountSeen(VREC_TEXT), 1u);
  // Letters turned into outlines would show up as curves, so a count of zero confirms the text
  // stayed text.
  EXPECT_EQ(CountSeen(VREC_CURVE), 0u);
}

}  // namespace
}  // namespace translate

namespace translate {
namespace {

// The same check one level higher: the symbol brings its own fill, pen and font, and nothing is
// set on the context beforehand.
TEST_F(VectorDevice, TextOfASymbolReachesTheDeviceAsText) {
  ParameterBlock parameters;
  Make(parameters);
  graphics::CSolidFill red(MakeRgbColor(255, 0, 0));
  graphics::CInvisibleLineFill none;
  graphics::FontRecord font = m_ctx->Font();
  font.height = 3600;
  std::strcpy(font.faceName, "Arial");
  foundation::SharedRef<document::CGroupSymbol> text(
      new document::CGroupSymbol(new test::CTestText({2540, 2540}, "Ink")));
  text.Mutable()->SetAttr1(&none, 0);
  // The red is given as the interior fill and the pen is invisible, yet the stream is expected to
  // carry it as a line colour, because text records take their colour from there.
  text.Mutable()->SetAttr3(&red, 0);
  text.Mutable()->SetAttr5(&font, 0);
  // Enumerating the group draws its member through the context with the attributes set above; 1
  // reports that it was carried out.
  EXPECT_EQ(text->Enumerate(*m_ctx, 0), 1);
  static_cast<CVectorExportDevice*>(m_ctx->Device())->Writer()->Flush();
  EXPECT_EQ(CountSeen(VREC_TEXT), 1u);
  EXPECT_EQ(CountSeen(VREC_CURVE), 0u);
  // The text's colour is the line colour; the font record names the face the device found.
  EXPECT_EQ(test::SeenBodies(VREC_LINE_COLOR).back(), (std::vector<uint8_t>{255, 0, 0, 0}));
  EXPECT_EQ(CountSeen(VREC_FONT), 1u);
}

}  // namespace
}  // namespace translate
