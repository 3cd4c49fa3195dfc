// Image tracing: regions of a raster image followed into closed counter-clockwise outlines,
// nested regions traced from within, lone pixels and the background left alone, the callback
// stopping the trace, the area cut to the image, and a second trace refused while one runs.
#include "imaging/imagetrace.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "imaging/imagerefs.h"

namespace imaging {
namespace {

using geometry::PointL;

// Draws small pictures from rows of letters, traces them with TraceImageRegions or
// TraceImageRegionAt, and checks what reaches the callback. Picture turns the letters into a
// 24-bit raster image, and Recorder::Take stores each call in the Recorder handed over as the user
// pointer. Calls without points stay in calls but are left out of Outlines, so a test can tell
// outlines from plain colour reports. White is passed for both colour arguments and is also what
// '.' paints, which makes it the background here.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 160, 0);

COLORREF ColourOf(char c) {
  switch (c) {
    case 'r':
      return kRed;
    case 'b':
      return kBlue;
    case 'g':
      return kGreen;
    default:
      return kWhite;
  }
}

// A 24-bit raster record of the picture ('.' white, 'r' red, 'b' blue, 'g' green).
graphics::ImageRef Picture(const std::vector<std::string>& rows) {
  // The first row sets the width for the whole picture, so there must be at least one row and no
  // later row may be longer than it; the loops below write as many pixels as each string has
  // letters.
  RasterRecord raster;
  EXPECT_TRUE(InitRasterRecord(int32_t(rows[0].size()), int32_t(rows.size()), 1, 24, raster));
  for (size_t y = 0; y < rows.size(); ++y) {
    // The step between rows comes from the record and not from 3 * width, so any padding at the
    // end of a row is passed over.
    uint8_t* row = raster.bitmap->rows.data() + y * size_t(raster.bytesPerRow);
    for (size_t x = 0; x < rows[y].size(); ++x) {
      const COLORREF c = ColourOf(rows[y][x]);
      // Pixels are stored red first, the reverse of a 24-bit DIB, which has blue first. A 'g'
      // gives the bytes 0, 160, 0.
      row[3 * x] = GetRValue(c);
      row[3 * x + 1] = GetGValue(c);
      row[3 * x + 2] = GetBValue(c);
    }
  }
  return NewRasterImageRef(raster, true);
}

struct Call {
  std::vector<PointL> points;
  COLORREF first, second;
};

struct Recorder {
  std::vector<Call> calls;
  int stopAfter = -1;  // outlines before the callback answers 0
  // Copies the calls that carry points, in the order they came; the calls themselves are left as
  // they are.
  std::vector<Call> Outlines() const {
    std::vector<Call> out;
    for (const Call& c : calls)
      if (!c.points.empty()) out.push_back(c);
    return out;
  }
  // Static, so that it can be passed as a plain function pointer; the Recorder comes back through
  // user.
  static int16_t Take(void* user, const PointL* points, uint16_t count, COLORREF first,
                      COLORREF second) {
    auto* self = static_cast<Recorder*>(user);
    // The call is stored before the answer is chosen, so the outline that stops the trace is
    // recorded too.
    self->calls.push_back({std::vector<PointL>(points, points + count), first, second});
    // With stopAfter = 0 the first outline makes the count 1 > 0 and the answer 0; with -1 the
    // trace is never stopped. A call without points does not stop it either.
    if (count > 0 && self->stopAfter >= 0 && int(self->Outlines().size()) > self->stopAfter)
      return 0;
    return 1;
  }
};

// Twice the signed area in y-down coordinates: negative runs counter-clockwise on screen.
int64_t SignedArea(const std::vector<PointL>& p) {
  // Sums the cross product of each pair of neighbouring points and does not join the last to the
  // first, so the path must repeat its first point at the end. The square 1,1 - 1,3 - 3,3 - 3,1 -
  // 1,1 gives 2 - 6 - 6 + 2 = -8: twice its area of 4, negative because it goes down the left side
  // first.
  int64_t sum = 0;
  for (size_t i = 0; i + 1 < p.size(); ++i)
    sum += int64_t(p[i].x) * p[i + 1].y - int64_t(p[i + 1].x) * p[i].y;
  return sum;
}

void ExpectClosedCounterClockwise(const Call& c) {
  // Guards front() and back() against an empty list. A failed ASSERT leaves only this helper, and
  // the calling test goes on.
  ASSERT_GE(c.points.size(), 3u);
  EXPECT_EQ(c.points.front().x, c.points.back().x);
  EXPECT_EQ(c.points.front().y, c.points.back().y);
  // Fails for zero as well, so a path that goes out and comes back along the same line does not
  // pass.
  EXPECT_LT(SignedArea(c.points), 0);
  // Runs along an axis or a diagonal are kept as their two ends.
  for (size_t i = 0; i + 1 < c.points.size(); ++i) {
    const int32_t dx = std::abs(c.points[i + 1].x - c.points[i].x);
    const int32_t dy = std::abs(c.points[i + 1].y - c.points[i].y);
    EXPECT_TRUE(dx == 0 || dy == 0 || dx == dy) << i;
  }
}

// Passes rect on as it is; the default of null sets no area.
int16_t TraceAll(const graphics::ImageRef& image, Recorder& rec,
                 const geometry::BoundsL* rect = nullptr) {
  return TraceImageRegions(Recorder::Take, &rec, kWhite, kWhite, rect, image);
}

TEST(ImageTrace, BackgroundAndLonePixelsMakeNoOutline) {
  Recorder uniform;
  EXPECT_EQ(TraceAll(Picture({"....", "....", "...."}), uniform), 1);
  // A uniform image makes no call at all, not even one without points. For the lone pixel below
  // only the absence of outlines is checked.
  EXPECT_TRUE(uniform.calls.empty());
  Recorder lone;
  EXPECT_EQ(TraceAll(Picture({".....", "..r..", "....."}), lone), 1);
  EXPECT_TRUE(lone.Outlines().empty());
  // The trace state must be released once a trace has ended, or the next one would be refused.
  EXPECT_FALSE(CurrentTraceState().active);
}

TEST(ImageTrace, SquareGivesOneClosedCounterClockwiseOutline) {
  Recorder rec;
  EXPECT_EQ(TraceAll(Picture({".....", ".rrr.", ".rrr.", ".rrr.", "....."}), rec), 1);
  const std::vector<Call> outlines = rec.Outlines();
  ASSERT_EQ(outlines.size(), 1u);
  EXPECT_EQ(outlines[0].first, kRed);
  EXPECT_EQ(outlines[0].second, kRed);
  ExpectClosedCounterClockwise(outlines[0]);
  // The points are the corner pixels themselves: a square over columns and rows 1 to 3 gives 1 and
  // 3, not 1 and 4. Each side is kept as its two ends, and the fifth point repeats the first.
  const std::vector<PointL> expected = {{1, 1}, {1, 3}, {3, 3}, {3, 1}, {1, 1}};
  ASSERT_EQ(outlines[0].points.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(outlines[0].points[i].x, expected[i].x) << i;
    EXPECT_EQ(outlines[0].points[i].y, expected[i].y) << i;
  }
  // The inside is reported once by its colour, with no points.
  ASSERT_EQ(rec.calls.size(), 2u);
  // In this call the first colour is black and the region's own colour comes second, whereas the
  // outline call has red in both.
  EXPECT_EQ(rec.calls[1].first, RGB(0, 0, 0));
  EXPECT_EQ(rec.calls[1].second, kRed);
}

TEST(ImageTrace, RegionsInsideRegionsAreTracedFromWithin) {
  Recorder rec;
  EXPECT_EQ(TraceAll(Picture({".........", ".rrrrrrr.", ".r.....r.", ".r.bbb.r.", ".r.bbb.r.",
                              ".r.bbb.r.", ".r.....r.", ".rrrrrrr.", "........."}),
                     rec),
            1);
  const std::vector<Call> outlines = rec.Outlines();
  // Only a lower bound, because the test fixes the first and the last outline and leaves open what
  // is reported between them.
  ASSERT_GE(outlines.size(), 2u);
  EXPECT_EQ(outlines.front().first, kRed);
  EXPECT_EQ(outlines.back().first, kBlue);
  ExpectClosedCounterClockwise(outlines.front());
  ExpectClosedCounterClockwise(outlines.back());
  // The blue square's outline runs round its own pixels.
  for (const PointL& p : outlines.back().points) {
    EXPECT_GE(p.x, 3);
    EXPECT_LE(p.x, 5);
    EXPECT_GE(p.y, 3);
    EXPECT_LE(p.y, 5);
  }
}

TEST(ImageTrace, ACallbackAnsweringZeroStopsTheTrace) {
  Recorder rec;
  // Zero lets the first outline through and answers 0 to it.
  rec.stopAfter = 0;
  EXPECT_EQ(TraceAll(Picture({"rr..bb", "rr..bb", "......", "gg....", "gg...."}), rec), 0);
  EXPECT_EQ(rec.Outlines().size(), 1u);
  Recorder all;
  // The same picture traced to its end gives all three regions and the answer 1, so the single
  // outline above is due to the callback.
  EXPECT_EQ(TraceAll(Picture({"rr..bb", "rr..bb", "......", "gg....", "gg...."}), all), 1);
  EXPECT_EQ(all.Outlines().size(), 3u);
}

TEST(ImageTrace, AreasAreCutToTheImageAndItsEdgeReadsAsBackground) {
  const graphics::ImageRef image = Picture({"....", "..rr", "..rr"});
  Recorder rec;
  // The image is 4 x 3, so its last pixel is 3,2. The red square touches the right and bottom
  // edges, and its outline must still close there without leaving the image.
  const geometry::BoundsL beyond{1, 1, 400, 300};
  EXPECT_EQ(TraceAll(image, rec, &beyond), 1);
  const std::vector<Call> outlines = rec.Outlines();
  ASSERT_EQ(outlines.size(), 1u);
  ExpectClosedCounterClockwise(outlines[0]);
  for (const PointL& p : outlines[0].points) {
    EXPECT_LE(p.x, 3);
    EXPECT_LE(p.y, 2);
  }
  // A rectangle wholly off the image traces nothing; no image fails.
  Recorder none;
  const geometry::BoundsL off{10, 10, 20, 20};
  EXPECT_EQ(TraceAll(image, none, &off), 1);
  EXPECT_TRUE(none.calls.empty());
  // The answer -1 for a failure differs from 1 for a trace that found nothing and from 0 for one
  // the callback stopped.
  EXPECT_EQ(TraceAll(graphics::ImageRef(), none), -1);
}

TEST(ImageTrace, OtherImageKindsAreTracedThroughARasterCopy) {
  const graphics::ImageRef raster = Picture({"......", ".bbbb.", ".bbbb.", "......"});
  // The same pixels go through a DIB, so the blue region must come out as it would from the raster
  // image.
  std::unique_ptr<DibImage> dib = ImageRefToDibImage(raster);
  ASSERT_NE(dib, nullptr);
  const graphics::ImageRef ref = NewDibImageRef(std::move(dib));
  Recorder rec;
  EXPECT_EQ(TraceAll(ref, rec), 1);
  ASSERT_EQ(rec.Outlines().size(), 1u);
  EXPECT_EQ(rec.Outlines()[0].first, kBlue);
}

TEST(ImageTrace, RegionAtAPointGivesItsOutlineAndInnerColour) {
  const graphics::ImageRef image =
      Picture({"..........", ".gggggggg.", ".g......g.", ".g..r...g.", ".g......g.", ".gggggggg.",
               "..........", "..bbb.....", "..bbb.....", ".........."});
  Recorder square;
  // The point is x 3, y 8, inside the blue block. One outline is the whole result here: no call
  // without points follows it.
  EXPECT_EQ(TraceImageRegionAt(Recorder::Take, &square, {3, 8}, kWhite, kWhite, nullptr, image), 1);
  ASSERT_EQ(square.calls.size(), 1u);
  EXPECT_EQ(square.calls[0].first, kBlue);
  EXPECT_EQ(square.calls[0].second, kBlue);
  ExpectClosedCounterClockwise(square.calls[0]);
  // A lone pixel counts as background: the region round it is the one traced.
  Recorder lone;
  EXPECT_EQ(TraceImageRegionAt(Recorder::Take, &lone, {4, 3}, kWhite, kWhite, nullptr, image), 1);
  ASSERT_EQ(lone.calls.size(), 1u);
  EXPECT_EQ(lone.calls[0].first, kGreen);
  EXPECT_EQ(lone.calls[0].points.front().x, lone.calls[0].points.back().x);
  EXPECT_EQ(lone.calls[0].points.front().y, lone.calls[0].points.back().y);
  // A region with background all round it: the ring walk meets no edge from inside it.
  Recorder ringed;
  // The point 2,2 is the middle pixel of the square, with red on all sides of it.
  EXPECT_EQ(TraceImageRegionAt(Recorder::Take, &ringed, {2, 2}, kWhite, kWhite, nullptr,
                               Picture({".....", ".rrr.", ".rrr.", ".rrr.", "....."})),
            1);
  ASSERT_EQ(ringed.calls.size(), 1u);
  EXPECT_EQ(ringed.calls[0].first, kRed);
  ExpectClosedCounterClockwise(ringed.calls[0]);
  // A uniform image has no boundary.
  Recorder blank;
  EXPECT_EQ(TraceImageRegionAt(Recorder::Take, &blank, {1, 1}, kWhite, kWhite, nullptr,
                               Picture({"...", "..."})),
            1);
  EXPECT_TRUE(blank.calls.empty());
}

TEST(ImageTrace, OneTraceAtATime) {
  const graphics::ImageRef image = Picture({"rr..", "rr.."});
  struct Nested {
    const graphics::ImageRef* image;
    // 99 means the inner trace has not been tried; it is unlike the 1, 0 and -1 that the traces in
    // these tests answer.
    int16_t inner = 99;
    COLORREF pixel = 0;
    static int16_t Take(void* user, const PointL*, uint16_t count, COLORREF, COLORREF) {
      auto* self = static_cast<Nested*>(user);
      // The inner trace is tried once, from within the first outline call, while the outer trace
      // is still running.
      if (count > 0 && self->inner == 99) {
        Recorder ignored;
        self->inner =
            TraceImageRegions(Recorder::Take, &ignored, kWhite, kWhite, nullptr, *self->image);
      }
      return 1;
    }
  } nested{&image};
  // The outer trace still answers 1, so the refused inner one has not disturbed it.
  EXPECT_EQ(TraceImageRegions(Nested::Take, &nested, kWhite, kWhite, nullptr, image), 1);
  EXPECT_EQ(nested.inner, -1);
  // Without a trace running nothing can be read.
  EXPECT_EQ(GetTracePixel(0, 0), kTracePixelFailed);
  EXPECT_EQ(GetMaskBit(0, 0), -1);
  EXPECT_FALSE(BeginTrace(nullptr, 1, 1));
}

}  // namespace
}  // namespace imaging
