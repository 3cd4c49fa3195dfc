/*
 * Checks how the node bytes of a path divide into runs of one kind, once as stored and once for
 * drawing, where long or mixed runs are cut further. Runs repeats the search from the end of the
 * run before until the last node is reached. Neighbouring runs share that node, so the pieces join
 * without a gap. Fixed cases pin the kinds, and random bytes check that the walk stays in range
 * and ends.
 */
#include "geometry/pathruns.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace geometry {
namespace {

struct RunSpan {
  uint8_t kind;
  uint16_t first, last;
  friend bool operator==(const RunSpan&, const RunSpan&) = default;
};

// Needs at least one node: for an empty vector size() - 1 would wrap to 65535 and the search would
// read past the data. A single node gives no runs.
std::vector<RunSpan> Runs(const std::vector<uint8_t>& k, bool drawing) {
  std::vector<RunSpan> out;
  const uint16_t last = static_cast<uint16_t>(k.size() - 1);
  for (uint16_t s = 0; s < last;) {
    const PathRun r =
        drawing ? NextDrawnPathRun(k.data(), s, last) : NextPathRun(k.data(), s, last);
    out.push_back({r.kind, r.first, r.last});
    // The loop ends because a run finishes after its first node; one that stayed in place would
    // repeat for ever.
    s = r.last;
  }
  return out;
}

TEST(PathRuns, KindsDivideThePath) {
  struct Case {
    std::vector<uint8_t> kinds;
    std::vector<RunSpan> runs;
  };
  // Two curves joined at an anchor stay one run, as 0 to 6 in the second row. In the last row the
  // end node 0xA0 is 0x20 with the top bit set and still belongs to the spline.
  const Case cases[] = {
      {{0, 16, 16, 0, 0, 0}, {{RUN_BEZIER, 0, 3}, {RUN_POLYLINE, 3, 5}}},
      {{1, 16, 16, 1, 16, 16, 0}, {{RUN_BEZIER, 0, 6}}},
      {{0, 0x20, 0x20, 0x20, 0}, {{RUN_SPLINE, 0, 4}}},
      {{0, 3, 3, 0, 0}, {{RUN_CURVE_THROUGH, 0, 3}, {RUN_POLYLINE, 3, 4}}},
      {{0, 0}, {{RUN_POLYLINE, 0, 1}}},
      {{0x20, 0x20, 0x20, 0xA0}, {{RUN_SPLINE, 0, 3}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Runs(c.kinds, false), c.runs);
    EXPECT_EQ(Runs(c.kinds, true), c.runs);
  }
}

TEST(PathRuns, DrawingCutsLongBezierRunsAndStartsCurvesFromPlainPoints) {
  std::vector<uint8_t> k(301, NODE_BEZIER_CONTROL);
  // Anchors lie at the multiples of 3, so 301 nodes make 100 curves.
  for (size_t i = 0; i < k.size(); i += 3) k[i] = NODE_LOCKED_CUSP;
  k.back() = NODE_CUSP;
  EXPECT_EQ(Runs(k, false), (std::vector<RunSpan>{{RUN_BEZIER, 0, 300}}));
  // A cut has to fall on an anchor. 84 nodes further on is 28 whole curves, and the last run keeps
  // the remaining 48 / 3 = 16.
  EXPECT_EQ(Runs(k, true), (std::vector<RunSpan>{{RUN_BEZIER, 0, 84},
                                                 {RUN_BEZIER, 84, 168},
                                                 {RUN_BEZIER, 168, 252},
                                                 {RUN_BEZIER, 252, 300}}));
  // An anchor that is not plain before a curve-through point: a straight piece first when
  // drawing.
  const std::vector<uint8_t> anchor = {1, 3, 3, 0};
  EXPECT_EQ(Runs(anchor, false), (std::vector<RunSpan>{{RUN_CURVE_THROUGH, 0, 3}}));
  EXPECT_EQ(Runs(anchor, true),
            (std::vector<RunSpan>{{RUN_POLYLINE, 0, 1}, {RUN_CURVE_THROUGH, 1, 3}}));
  // A spline node before a Bezier control ends the spline run when drawing.
  const std::vector<uint8_t> mixed = {0, 0x20, 0x20, 0x10, 0x10, 0};
  EXPECT_EQ(Runs(mixed, true).front(), (RunSpan{RUN_SPLINE, 0, 2}));
}

// Node bytes from files come in any combination: every run has two or more points, follows
// the one before it and stays inside the range.
TEST(PathRuns, AnyBytesGiveRunsInsideTheRange) {
  const std::vector<std::vector<uint8_t>> fixed = {
      {0, 16},   {0, 16, 16},        {0, 0x80, 0, 0},     {0x20},
      {0, 0x20}, {0x30, 0x30, 0x30}, {16, 16, 16, 16, 16}};
  // The fixed seed gives the same 300 byte strings on each run of the test, so a failure can be
  // repeated.
  std::mt19937 random(7);
  std::vector<std::vector<uint8_t>> all = fixed;
  for (int i = 0; i < 300; ++i) {
    std::vector<uint8_t> k(2 + random() % 40);
    for (uint8_t& b : k) b = static_cast<uint8_t>(random());
    all.push_back(k);
  }
  for (const auto& k : all) {
    // A single node can't form a run of two points.
    if (k.size() < 2) continue;
    for (bool drawing : {false, true}) {
      uint16_t expected = 0;
      for (const RunSpan& r : Runs(k, drawing)) {
        EXPECT_EQ(r.first, expected);
        EXPECT_GT(r.last, r.first);
        EXPECT_LT(r.last, k.size());
        expected = r.last;
      }
      // Since the starts were matched to the ends before them, reaching the last index shows that
      // the runs cover the path without a gap.
      EXPECT_EQ(expected, k.size() - 1);
    }
  }
}

}  // namespace
}  // namespace geometry
