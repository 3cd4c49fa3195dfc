#include "textengine/linefit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>

#include "textengine/codewidth.h"
#include "textengine/enginepool.h"
#include "textengine/tests/composefixture.h"
#include "textengine/tests/regionfixture.h"

namespace textengine::test {
namespace {

class LineFitTest : public ComposeFixture {
 protected:
  void Select(CTextRun* run) { ASSERT_EQ(SelectRunForMeasuring(&m_context, run), 0); }
};

TEST_F(LineFitTest, PlainAndAutoSizedFramesPlaceTheFirstLineAtTheFontSize) {
  struct Case {
    uint16_t mode;
    int32_t width;
    int32_t height;
    int32_t fontSize;
    int32_t leftMargin;
    int16_t fits;
    int32_t available;
  };
  const Case cases[] = {
      {FRAME_FIXED, 5000, 1000, 1200, 0, 0, 5000},
      {FRAME_FIXED, 5000, 1000, 800, 300, 1, 4700},
      // Zero and negative sizes: nothing fits below a font size.
      {FRAME_FIXED, 0, 0, 800, 0, 0, 0},
      {FRAME_FIXED, -50, -50, 800, 0, 0, -50},
      {FRAME_AUTO_WIDTH, 5000, 1000, 800, 0, 1, kUnboundedWidth},
      {FRAME_AUTO_WIDTH, 5000, 1000, 1200, 0, 0, kUnboundedWidth},
      {FRAME_AUTO_HEIGHT, 5000, 10, 1200, 0, 1, 5000},
      {FRAME_AUTO_HEIGHT, 300, 10, 1200, 300, 0, 0},
      {FRAME_AUTO_SIZE, -5, -5, 1200, 0, 1, kUnboundedWidth},
      {FRAME_FIXED, INT32_MAX, INT32_MAX, 800, -100, 1, INT32_MAX},
  };
  for (const Case& c : cases) {
    TextFrame* frame = NewFrame(c.width, c.height);
    frame->mode = c.mode;
    CTextRun* run = MakeStyle(c.fontSize);
    run->m_paragraph->leftMargin = c.leftMargin;
    Select(run);
    LineFitRecord fit;
    EXPECT_EQ(FitNextLine(&m_context, frame, &fit, 6, 0, nullptr), c.fits)
        << c.mode << " " << c.height;
    EXPECT_EQ(fit.y, c.fontSize);
    EXPECT_EQ(fit.x, c.leftMargin);
    EXPECT_EQ(fit.availableWidth, c.available) << c.mode;
    EXPECT_EQ(fit.modeCopy, c.mode);
  }
}

TEST_F(LineFitTest, NoFollowingPlaceAndTheFrameBreakStopAtOnce) {
  TextFrame* frame = NewFrame(5000, 5000);
  Select(m_style);
  LineFitRecord fit;
  fit.y = kNoPosition;
  EXPECT_EQ(FitNextLine(&m_context, frame, &fit, 3, 0, nullptr), 0);
  fit.y = 2000;
  EXPECT_EQ(FitNextLine(&m_context, frame, &fit, BREAK_FORCED_11, 0, nullptr), 0);
  EXPECT_EQ(FitNextLine(&m_context, frame, &fit, BREAK_SPACE, 0, nullptr), 1);
  EXPECT_EQ(fit.y, 2000);
  // A region frame whose region was never attached is fitted as a plain one.
  frame->mode = FRAME_REGION;
  CompositionState state;
  EXPECT_EQ(FitNextLine(&m_context, frame, &fit, BREAK_SPACE, 0, &state), 1);
  EXPECT_EQ(fit.modeCopy, FRAME_FIXED);
}

constexpr int32_t kH = 100;

int64_t StepsUpTo(int64_t from, int64_t to, int64_t step) {
  if (from >= to) return from;
  return from + (to - from + step - 1) / step * step;
}

// The search as it was first written, which walks the rows below again after every step:
// the reference the faster search must agree with.
EngineRect* ReferenceBandSpan(EngineRect* out, const BandRegion* region, int32_t startY,
                              int32_t startX, int32_t step) {
  if (!out) return out;
  auto fail = [out] {
    out->width = 0;
    out->height = 0;
    return out;
  };
  if (!region || !region->bands || region->count == 0 || region->bandHeight <= 0) return fail();
  const int64_t h = region->bandHeight;
  const int64_t width = out->width;
  const int64_t height = out->height;
  // A negative leading would walk the search upwards forever: it steps by the band height.
  const int64_t s = step < 0 ? h : step;
  int64_t y = startY;
  int64_t x = startX;
  const int64_t top = region->extent.top;
  const int64_t regionLeft = int64_t(region->extent.left) - region->originX;
  if (y < top) {
    if (s != 0) {
      y = StepsUpTo(y, top, s);
      x = region->extent.left;
    } else {
      y = top;
    }
  }
  y -= region->originY;
  x -= region->originX;

  const Band* bands = region->bands;
  const size_t count = region->count;
  // Bands whose rows end at or above y can never take the rectangle; they are ordered by y.
  size_t p = size_t(
      std::partition_point(bands, bands + count, [&](const Band& b) { return b.y + h <= y; }) -
      bands);
  int64_t right = 0;
  for (;;) {
    // The scan of bands for a row that holds y and a span that takes the width.
    if (p >= count) return fail();
    const Band& band = bands[p];
    if (band.y + h <= y) {
      ++p;
      continue;
    }
    if (band.y > y) {
      if (s == 0) return fail();
      y = StepsUpTo(y, band.y, s);
      x = regionLeft;
      continue;
    }
    if (std::max<int64_t>(band.left, x) + width > band.right) {
      ++p;
      continue;
    }
    x = std::max<int64_t>(x, band.left);
    right = band.right;
    // The rows below, down to the rectangle's bottom, must hold the span too.
    int64_t g = y + h;
    size_t q = p + 1;
    enum { kFound, kRestartHere, kGoOnAt, kStepDown, kFail } next = kFail;
    for (;;) {
      while (q < count && bands[q].y + h <= g) ++q;
      if (q >= count) {
        next = kFail;
        break;
      }
      if (bands[q].y > g) {
        // A gap in the shape: the scan goes on there, which steps y at once.
        p = q;
        next = kGoOnAt;
        break;
      }
      size_t r = q;
      while (r < count && bands[r].y <= g && bands[r].right <= x) ++r;
      if (r >= count || bands[r].y > g) {
        next = kStepDown;
        break;
      }
      // The band of this row that holds x + width: the first one right of x, or a later
      // one (spans of a row may overlap in regions that were not merged).
      size_t t = r;
      while (t < count && bands[t].y <= g &&
             std::max<int64_t>(bands[t].left, x) + width > bands[t].right)
        ++t;
      if (t >= count || bands[t].y > g) {
        next = kStepDown;
        break;
      }
      if (bands[t].left > x) {
        x = bands[t].left;
        next = kRestartHere;
        break;
      }
      right = std::min<int64_t>(right, bands[t].right);
      if (bands[t].y + h >= y + height) {
        next = kFound;
        break;
      }
      g += h;
      q = t + 1;
    }
    switch (next) {
      case kFound:
        out->left = ClampEngineInt(x + region->originX);
        out->top = ClampEngineInt(y + region->originY);
        out->width = ClampEngineInt(right - x);
        return out;
      case kRestartHere:
      case kGoOnAt:
        continue;
      case kStepDown:
        if (s == 0) return fail();
        y += s;
        x = regionLeft;
        ++p;
        continue;
      case kFail:
        return fail();
    }
  }
}

TEST_F(LineFitTest, BandSpansNeedRoomInTheRowBelowToo) {
  // Rows 0, 100, 200 are 1000 wide; row 400 after a gap; row 500 holds two spans.
  RegionPtr region = MakeRegion({{0, 1000, 0},
                                 {0, 1000, 100},
                                 {0, 1000, 200},
                                 {0, 1000, 400},
                                 {0, 300, 500},
                                 {600, 900, 500}},
                                kH);
  ASSERT_TRUE(region);
  struct Case {
    const char* what;
    int32_t y, x, step, width, height;
    EngineRect found;
  };
  const Case cases[] = {
      {"a line of one row at the top", 0, 0, 50, 200, 100, {0, 0, 1000, 100}},
      {"two rows", 0, 0, 50, 200, 200, {0, 0, 1000, 200}},
      {"step 0 in the gap", 320, 0, 0, 200, 50, {0, 320, 0, 0}},
      {"half a band in the last row", 500, 0, 0, 100, 50, {0, 500, 0, 0}},
      {"stepping over the gap", 250, 0, 100, 200, 50, {0, 450, 300, 50}},
      {"a negative step goes down by band heights", 230, 0, -7, 200, 50, {0, 430, 300, 50}},
      {"from above the region", -950, 40, 100, 100, 50, {0, 50, 1000, 50}},
      {"step 0 from above starts at the top", -1000, 40, 0, 100, 50, {40, 0, 960, 50}},
      {"the row below narrows the span", 420, 0, 0, 200, 50, {0, 420, 300, 50}},
  };
  for (const Case& c : cases) {
    EngineRect out{0, 0, c.width, c.height};
    FindBandSpan(&out, region.get(), c.y, c.x, c.step);
    if (c.found.width == 0) {
      EXPECT_EQ(out.width, 0) << c.what;
      EXPECT_EQ(out.height, 0) << c.what;
    } else {
      EXPECT_EQ(out, (EngineRect{c.found.left, c.found.top, c.found.width, c.height})) << c.what;
    }
  }
}

TEST_F(LineFitTest, ASpanRightOfTheLastOneIsFoundInTheSameRow) {
  // Two lobes side by side over four rows.
  RegionPtr region = MakeRegion({{0, 300, 0},
                                 {500, 900, 0},
                                 {0, 300, 100},
                                 {500, 900, 100},
                                 {0, 300, 200},
                                 {500, 900, 200},
                                 {0, 300, 300},
                                 {500, 900, 300}},
                                kH);
  ASSERT_TRUE(region);
  EngineRect out{0, 0, 100, 100};
  FindBandSpan(&out, region.get(), 0, 300, 100);
  EXPECT_EQ(out, (EngineRect{500, 0, 400, 100}));
  out = EngineRect{0, 0, 100, 100};
  FindBandSpan(&out, region.get(), 0, 900, 100);
  EXPECT_EQ(out, (EngineRect{0, 100, 300, 100}));
  // Spans of a row that overlap (a region nobody merged) still end the search.
  RegionPtr overlapping = MakeRegion({{0, 1000, 0}, {0, 250, 100}, {100, 600, 100}}, kH);
  out = EngineRect{0, 0, 300, 50};
  FindBandSpan(&out, overlapping.get(), 0, 200, 0);
  EXPECT_EQ(out, (EngineRect{200, 0, 400, 50}));
  // One band row: nothing below it.
  RegionPtr one = MakeRegion({{0, 1000, 0}}, kH);
  out = EngineRect{0, 0, 100, 10};
  FindBandSpan(&out, one.get(), 0, 0, 100);
  EXPECT_EQ(out.width, 0);
  out = EngineRect{0, 0, 100, 10};
  FindBandSpan(&out, nullptr, 0, 0, 100);
  EXPECT_EQ(out.width, 0);
}

TEST_F(LineFitTest, BandSpanSearchAgreesWithTheRowByRowWalkOnRandomRegions) {
  std::mt19937 random(11);
  auto pick = [&](int64_t lo, int64_t hi) {
    return lo + int64_t(random() % uint32_t(hi - lo + 1));
  };
  for (int round = 0; round < 3000; ++round) {
    const int32_t h = int32_t(pick(1, 6)) * 10;
    RegionPtr region(CreateBandRegion(h));
    ASSERT_TRUE(region);
    // Rows mostly on the grid, sometimes off it, with gaps, narrow runs and split rows.
    const int rows = int(pick(1, 40));
    int64_t y = pick(-100, 100);
    for (int row = 0; row < rows; ++row) {
      const int spans = int(pick(1, 3));
      const bool narrow = pick(0, 3) == 0;
      for (int k = 0; k < spans; ++k) {
        const int64_t left = pick(0, 400);
        const int64_t w = narrow ? pick(1, 30) : pick(1, 400);
        ASSERT_EQ(AddBand(region.get(), left, left + w, y), 0);
      }
      const int64_t r = pick(0, 9);
      y += r == 0 ? h * pick(2, 4) : r == 1 ? pick(1, 2 * h) : h;
    }
    for (int query = 0; query < 8; ++query) {
      const int32_t startY = int32_t(pick(-200, y + 50));
      const int32_t startX = int32_t(pick(-20, 420));
      const int32_t step = int32_t(pick(0, 3) == 0 ? pick(-5, 0) : pick(1, 3 * h));
      const EngineRect ask{0, 0, int32_t(pick(-5, 120)), int32_t(pick(0, 25 * h))};
      EngineRect fast = ask;
      EngineRect slow = ask;
      FindBandSpan(&fast, region.get(), startY, startX, step);
      ReferenceBandSpan(&slow, region.get(), startY, startX, step);
      ASSERT_EQ(fast, slow) << "round " << round << " y " << startY << " x " << startX << " step "
                            << step << " size " << ask.width << "x" << ask.height;
    }
  }
}

TEST_F(LineFitTest, ATallRegionOfManyBandsIsSearchedQuickly) {
  // 60000 rows 1000 wide with a run of narrow rows in the middle, searched for a rectangle
  // taller than half the region: the row-by-row walk goes down to the narrow run again for
  // every step down, some 10^9 rows.
  RegionPtr region(CreateBandRegion(kH));
  ASSERT_TRUE(region);
  constexpr int kRows = 60000;
  for (int row = 0; row < kRows; ++row) {
    const bool narrow = row >= kRows / 2 - 10 && row < kRows / 2;
    ASSERT_EQ(AddBand(region.get(), 0, narrow ? 50 : 1000, int64_t(row) * kH), 0);
  }
  const auto began = std::chrono::steady_clock::now();
  const int32_t height = (kRows / 2 - 5) * kH;
  EngineRect out{0, 0, 200, height};
  FindBandSpan(&out, region.get(), 0, 0, 30);
  EXPECT_EQ(out, (EngineRect{0, kRows / 2 * kH, 1000, height}));
  out = EngineRect{0, 0, 200, int32_t(kRows) * kH * 2};
  FindBandSpan(&out, region.get(), 0, 0, 30);
  EXPECT_EQ(out.width, 0);
  // A slanted shape: every row starts one further right, so the span found moves right
  // with each row below, which must not send the walk back to the top each time.
  RegionPtr slanted(CreateBandRegion(kH));
  ASSERT_TRUE(slanted);
  for (int row = 0; row < kRows; ++row)
    ASSERT_EQ(AddBand(slanted.get(), row, row + 100000, int64_t(row) * kH), 0);
  out = EngineRect{0, 0, 1000, kRows / 2 * kH};
  FindBandSpan(&out, slanted.get(), 0, 0, 30);
  EXPECT_EQ(out, (EngineRect{kRows / 2 - 1, 0, 100000 - (kRows / 2 - 1), kRows / 2 * kH}));
  EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(2));
}

TEST_F(LineFitTest, RegionLinesGoIntoSpansAndStepByTheLeading) {
  TextFrame* frame = NewFrame(10000, 10000);
  ASSERT_EQ(SetFrameMode(frame, FRAME_REGION), 0);
  // Bands of the default height: a 6000 wide rectangle from y 0 to 10530.
  frame->region = MakeRect(1000, 0, 6000, 10 * kTextBandHeight).release();
  CompositionState state;
  const uint32_t blocks = EngineBlockCount();
  ASSERT_EQ(AttachFrameRegion(&m_context, frame, nullptr, &state), 0);
  ASSERT_NE(state.workingRegion, nullptr);
  EXPECT_NE(state.workingRegion, frame->region);
  EXPECT_TRUE(frame->header.flags & FRAMEFLAG_WORK_REGION);
  EXPECT_EQ(m_context.composingFrame, frame);
  m_style->m_paragraph->leftMargin = 200;
  Select(m_style);
  LineFitRecord fit;
  fit.topOffset = -900;
  fit.bottomOffset = 300;
  fit.leading = 1200;
  ASSERT_EQ(FitNextLine(&m_context, frame, &fit, 6, 0, &state), 1);
  EXPECT_EQ(fit.y, 1000);
  EXPECT_EQ(fit.x, 1200);
  EXPECT_EQ(fit.availableWidth, 5800);
  EXPECT_EQ(fit.modeCopy, FRAME_REGION);
  EXPECT_EQ(state.rightEdge, 7000);
  // The next line: the row holds no span right of the first, so it goes a leading down.
  ASSERT_EQ(FitNextLine(&m_context, frame, &fit, 3, 0, &state), 1);
  EXPECT_EQ(fit.x, 1200);
  EXPECT_EQ(fit.y, 1000 + 1200);
  // Fitted again, taller: from the same place.
  fit.topOffset = -2000;
  ASSERT_EQ(FitNextLine(&m_context, frame, &fit, 3, 1, &state), 1);
  EXPECT_EQ(fit.y, 1300 + 2000);
  // Past the region's bottom nothing fits.
  fit.y = 10 * kTextBandHeight;
  fit.topOffset = -900;
  EXPECT_EQ(FitNextLine(&m_context, frame, &fit, 3, 0, &state), 0);
  DetachFrameRegion(&m_context, frame, &state);
  EXPECT_EQ(state.workingRegion, nullptr);
  EXPECT_FALSE(frame->header.flags & FRAMEFLAG_WORK_REGION);
  EXPECT_EQ(m_context.composingFrame, nullptr);
  EXPECT_EQ(EngineBlockCount(), blocks);
}

TEST_F(LineFitTest, AShapeWithoutOutlineIsComposedAsAFixedFrame) {
  TextFrame* frame = NewFrame(3000, 3000);
  ASSERT_EQ(SetFrameMode(frame, FRAME_SHAPE), 0);
  CompositionState state;
  ASSERT_EQ(AttachFrameRegion(&m_context, frame, nullptr, &state), 0);
  EXPECT_EQ(state.workingRegion, nullptr);
  EXPECT_EQ(frame->mode, FRAME_FIXED);
  DetachFrameRegion(&m_context, frame, &state);
}

TEST_F(LineFitTest, LinesAreAlignedInTheWidthGiven) {
  TextFrame* frame = NewFrame(1000, 1000);
  ContentNode* p = AddParagraph(frame, "ab cd ef");
  struct Case {
    int16_t alignment;
    int16_t paragraphEnd;
    int32_t x;
    int32_t width;
  };
  for (const Case& c : {Case{LINEALIGN_CENTRE, 1, 350, 300}, Case{LINEALIGN_RIGHT, 1, 700, 300},
                        Case{LINEALIGN_LEFT, 1, 0, 300}, Case{-1, 1, 0, 300},
                        Case{LINEALIGN_JUSTIFY, 1, 0, 300}, Case{LINEALIGN_JUSTIFY, 0, 0, 1000}}) {
    TextLine* line = CreateLine(p, frame, nullptr);
    ASSERT_NE(line, nullptr);
    line->alignment = c.alignment;
    line->paragraphEnd = c.paragraphEnd;
    line->width = 300;
    line->start = 0;
    line->end = 8;
    line->bounds = EngineRect{0, 0, 300, 100};
    EXPECT_EQ(AlignLine(&m_context, line, 1000), nullptr);
    EXPECT_EQ(line->x, c.x) << c.alignment;
    EXPECT_EQ(line->bounds.left, c.x);
    EXPECT_EQ(line->width, c.width) << c.alignment;
    FreeFrameLines(frame, false);
  }
  // The justified line's two spaces share what the six letters leave.
  EXPECT_EQ(p->codes[2].value, 200);
  EXPECT_EQ(p->codes[5].value, 200);
}

TEST_F(LineFitTest, TrimmingFreesTheStaleLines) {
  TextFrame* frame = NewFrame(1000, 1000);
  ContentNode* p = AddParagraph(frame, "ab");
  ContentNode* q = AddParagraph(frame, "cd");
  auto fill = [&] {
    FreeFrameLines(frame, false);
    TextLine* a = CreateLine(p, frame, nullptr);
    TextLine* b = CreateLine(p, frame, a);
    CreateLine(q, frame, b);
    frame->header.flags = 0;
    return a;
  };
  TextLine* a = fill();
  TrimFrameLines(&m_context, frame, p, a, 0, nullptr);
  EXPECT_EQ(CountFrameLines(frame), 1u);
  EXPECT_TRUE(frame->header.flags & NODEFLAG_REDRAW);
  fill();
  TrimFrameLines(&m_context, frame, q, nullptr, 0, nullptr);
  EXPECT_EQ(CountFrameLines(frame), 3u);
  TrimFrameLines(&m_context, frame, p, nullptr, 0, nullptr);
  EXPECT_EQ(CountFrameLines(frame), 0u);
  EXPECT_EQ(p->firstLine, nullptr);
  // With the retry flag a first line that still fits where it is stays.
  a = fill();
  a->y = 800;
  a->lineStyle = m_style;
  TrimFrameLines(&m_context, frame, p, nullptr, 1, nullptr);
  EXPECT_EQ(CountFrameLines(frame), 3u);
  a->y = 1800;
  TrimFrameLines(&m_context, frame, p, nullptr, 1, nullptr);
  EXPECT_EQ(CountFrameLines(frame), 0u);
}

}  // namespace
}  // namespace textengine::test
