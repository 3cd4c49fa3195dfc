/*
 * Checks the band that a C3DRibbonGeometry lays along a row of points, from its faces and dashes
 * to its bounds and stored bytes. Band builds a ribbon from plain points, a CGeometryPass renders
 * it, and Corners or Extents turn the resulting polygon list into values that can be compared;
 * line drawing in wire frame is read from the pass's recorder instead. The dash table is also
 * stepped through directly, without rendering. The stream tests patch single bytes at computed
 * offsets, so they depend on the exact layout that the ribbon writes.
 */
#include "scene3d/ribbongeometry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene3d/chunkstream.h"
#include "scene3d/polygonlist.h"
#include "scene3d/renderstate.h"
#include "scene3d/tests/drawrecorder.h"
#include "scene3d/tests/scenetesthelpers.h"

namespace scene3d::testing {
namespace {

// EXPECT is used here and in Band because a fatal ASSERT returns without a value, which does not
// compile in a function that returns one.
C3DVectorArray Points(std::initializer_list<C3DVector> points) {
  C3DVectorArray array;
  for (const C3DVector& p : points) EXPECT_TRUE(array.Append(p));
  return array;
}

// A band of width 1 across z along the points.
foundation::CountedRef<C3DRibbonGeometry> Band(std::initializer_list<C3DVector> points,
                                               bool closed = false) {
  auto ribbon = Make<C3DRibbonGeometry>(closed);
  // The direction (0, 0, 1) with width 1 puts the band's edges at z = 0.5 and z = -0.5. No dash
  // pattern is set, so the band is solid until a test asks for dashes.
  EXPECT_TRUE(ribbon->SetPoints(Points(points), {0, 0, 1}));
  ribbon->SetWidth(1);
  return ribbon;
}

std::vector<C3DVector> Corners(const ScenePolygon& polygon) {
  std::vector<C3DVector> corners;
  for (const SceneVertex& v : polygon.Vertices()) corners.push_back(v.world);
  return corners;
}

// The x extent of each face along a band on the x axis.
std::vector<std::pair<float, float>> Extents(C3DPolygonList& list) {
  std::vector<std::pair<float, float>> extents;
  for (uint16_t i = 0; i < list.GetCount(); ++i) {
    // The corners of a face run start, end, end, start, so vertices 0 and 1 lie on the same edge
    // and their x values are where the piece begins and ends.
    const SceneVertex* v = list.GetAt(i)->Vertices().Data();
    extents.emplace_back(v[0].world.x, v[1].world.x);
  }
  return extents;
}

TEST(RibbonGeometry, ASolidBandIsOneFaceSeenFromBothSidesAndClosesBack) {
  const auto open = Band({{0, 0, 0}, {10, 0, 0}});
  // The first two corners are the end points moved by half the width along the direction, the last
  // two are the same points moved the other way, in reverse order.
  const std::vector<C3DVector> face = {{0, 0, 0.5f}, {10, 0, 0.5f}, {10, 0, -0.5f}, {0, 0, -0.5f}};
  // From above the stored normal (0, -10, 0) faces away and is turned round; from below it
  // is seen as it is.
  struct Case {
    C3DVector eye;
    C3DVector normal;
  };
  // The stored normal is the segment (10, 0, 0) crossed with the direction (0, 0, 1), which gives
  // (0, -10, 0) without scaling to unit length. Only the normal depends on the eye; the corners
  // are expected in the same order from both sides.
  for (const Case& c : {Case{{2, 3, 4}, {0, 10, 0}}, Case{{2, -3, 4}, {0, -10, 0}}}) {
    CGeometryPass pass(kIdentity3DMatrix, c.eye);
    ASSERT_TRUE(pass.Render(*open, RENDERMODE_POLYGONS));
    ASSERT_EQ(pass.List().GetCount(), 1);
    const ScenePolygon& polygon = *pass.List().GetAt(0);
    EXPECT_EQ(Corners(polygon), face);
    EXPECT_EQ(polygon.Vertices()[1].normalOrColour, c.normal);
    EXPECT_FALSE(polygon.HasFlag(POLYFLAG_LINE));
  }

  // Closing adds a segment from the last point back to the first. With two points it covers the
  // same place as the first face, but its corners start at x = 10.
  const auto closed = Band({{0, 0, 0}, {10, 0, 0}}, true);
  CGeometryPass pass;
  ASSERT_TRUE(pass.Render(*closed, RENDERMODE_POLYGONS));
  ASSERT_EQ(pass.List().GetCount(), 2);
  EXPECT_EQ(Corners(*pass.List().GetAt(1)),
            (std::vector<C3DVector>{{10, 0, 0.5f}, {0, 0, 0.5f}, {0, 0, -0.5f}, {10, 0, -0.5f}}));
}

TEST(RibbonGeometry, DashesAreCutAtTheSegmentEndAndShortGapsAreBridged) {
  CGeometryPass pass;
  const auto ribbon = Band({{0, 0, 0}, {2.5f, 0, 0}});
  // Pattern 2 is one unit of dash and one of gap, and 0.1 is the minimum length. With a unit of 1
  // the dashes are 0 to 1 and 2 to 3, the second cut at the segment's end at 2.5.
  ASSERT_TRUE(ribbon->SetDashPattern(2, 0.1));
  ribbon->SetDashUnit(1);
  ASSERT_TRUE(pass.Render(*ribbon, RENDERMODE_POLYGONS));
  EXPECT_EQ(Extents(pass.List()), (std::vector<std::pair<float, float>>{{0, 1}, {2, 2.5f}}));

  // Gaps of 0.05 are shorter than the minimum: every dash starts where the last one ended.
  const auto fine = Band({{0, 0, 0}, {1.1f, 0, 0}});
  // Pattern 1 is four units of dash and one of gap: with a unit of 0.05 the dash is 0.2 long,
  // above the minimum of 0.1, and the gap is below it.
  ASSERT_TRUE(fine->SetDashPattern(1, 0.1));
  fine->SetDashUnit(0.05);
  // The pass is used again, and its list must hold the faces of this render alone, or the dashes
  // above would break the chain checked below.
  ASSERT_TRUE(pass.Render(*fine, RENDERMODE_POLYGONS));
  const auto runs = Extents(pass.List());
  ASSERT_GE(runs.size(), 4u);
  EXPECT_EQ(runs.front().first, 0);
  EXPECT_FLOAT_EQ(runs.back().second, 1.1f);
  // Neighbouring dashes must share exactly the same x; only the end of the last one is allowed
  // float rounding.
  for (size_t i = 1; i < runs.size(); ++i) EXPECT_EQ(runs[i].first, runs[i - 1].second) << i;
}

TEST(RibbonGeometry, ASegmentBelowTheMinimumIsSkippedWithoutMovingThePattern) {
  CGeometryPass pass;
  // The first segment (0.05 long) is skipped; the second starts the pattern afresh.
  const auto dashed = Band({{-0.05f, 0, 0}, {0, 0, 0}, {2.5f, 0, 0}});
  ASSERT_TRUE(dashed->SetDashPattern(2, 0.1));
  dashed->SetDashUnit(1);
  ASSERT_TRUE(pass.Render(*dashed, RENDERMODE_POLYGONS));
  // If the skipped 0.05 had used up part of the first dash, the runs would be 0 to 0.95 and 1.95
  // to 2.5.
  EXPECT_EQ(Extents(pass.List()), (std::vector<std::pair<float, float>>{{0, 1}, {2, 2.5f}}));

  // A solid band draws it.
  const auto solid = Band({{-0.05f, 0, 0}, {0, 0, 0}, {2.5f, 0, 0}});
  ASSERT_TRUE(pass.Render(*solid, RENDERMODE_POLYGONS));
  EXPECT_EQ(pass.List().GetCount(), 2);
}

TEST(RibbonGeometry, EveryPatternRunsAsItsTableSays) {
  // The runs of patterns 1 to 43 in dash units, dash first.
  const char* const kRuns[kRibbonPatternCount] = {"D4g1",
                                                  "D1g1",
                                                  "D4g1D1g1",
                                                  "D4g1D1g1D1g1",
                                                  "D2g1",
                                                  "D2g1D1g1",
                                                  "D2g2",
                                                  "D4g2",
                                                  "D6g1",
                                                  "D6g2",
                                                  "D8g1",
                                                  "D8g2",
                                                  "D8g4",
                                                  "D4g2D1g2",
                                                  "D6g1D1g1",
                                                  "D8g1D1g1",
                                                  "D8g1D2g1",
                                                  "D8g2D2g2",
                                                  "D12g6",
                                                  "D4g2D1g1D1g2",
                                                  "D6g1D1g1D1g1",
                                                  "D6g1D2g1D2g1",
                                                  "D8g2D1g1D1g2",
                                                  "D8g1D2g1D2g1",
                                                  "D8g2D2g2D2g2",
                                                  "D8g2D3g2D3g2",
                                                  "D4g1D1g1D1g1D1g1",
                                                  "D4g2D1g1D1g1D1g2",
                                                  "D6g1D1g1D1g1D1g1",
                                                  "D6g1D2g1D1g1D2g1",
                                                  "D6g1D2g1D2g1D2g1",
                                                  "D9g1D1g1D1g1D1g1",
                                                  "D9g2D1g1D1g1D1g2",
                                                  "D9g1D3g1D1g1D3g1",
                                                  "D4g1D4g1D1g1",
                                                  "D1g1D2g1D4g1",
                                                  "D1g1D2g1D4g1D8g1",
                                                  "D4g1D2g1D1g1",
                                                  "D8g1D4g1D2g1D1g1",
                                                  "D1g1D4g1D4g1D1g1",
                                                  "D1g1D2g1D4g1D2g1",
                                                  "D1g1D2g1D1g1D3g1D1g1D2g1",
                                                  "D1g1D2g3D3g2D2g1D4g3D1g1D3g1D6g3"};
  // Pattern numbers start at 1, while the table and kRuns are indexed from 0, hence n - 1
  // throughout.
  for (int16_t n = 1; n <= static_cast<int16_t>(kRibbonPatternCount); ++n) {
    C3DRibbonGeometry ribbon;
    ASSERT_TRUE(ribbon.SetDashPattern(n, 0.1));
    // With a unit of 1 a run's length is its number of bits, so the cast to an integer loses
    // nothing.
    ribbon.SetDashUnit(1);
    ribbon.ResetDashState();
    // Two repetitions: the second must start where the first did.
    std::string once;
    std::string twice;
    int32_t bits = 0;
    // A run counts towards the repetition it starts in. Pattern 1 spans 5 bits: the runs starting
    // at 0 and 4 go to the first string, those at 5 and 9 to the second, and the loop ends at 10.
    while (bits < 2 * RIBBON_DASH_PATTERNS[n - 1].bitCount) {
      // The kind has to be read first, because NextDashRun moves the state on to the following
      // run.
      const char kind = ribbon.IsGap() ? 'g' : 'D';
      const auto run = static_cast<int32_t>(ribbon.NextDashRun());
      (bits < RIBBON_DASH_PATTERNS[n - 1].bitCount ? once : twice) += kind + std::to_string(run);
      bits += run;
    }
    EXPECT_EQ(once, kRuns[n - 1]) << n;
    EXPECT_EQ(twice, once) << n;
  }
}

TEST(RibbonGeometry, ANarrowBandIsDrawnAsLines) {
  CGeometryPass pass;
  const auto ribbon = Band({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
  ribbon->SetWidth(1e-6);
  ASSERT_TRUE(pass.Render(*ribbon, RENDERMODE_WIREFRAME));
  EXPECT_TRUE(ribbon->DrawsLines());
  // One line per segment, vertex 0 to vertex 2 of (P, Q, Q, P).
  EXPECT_EQ(pass.Recorder().Lines().size(), 2u);
  // In polygon mode the same two segments go into the list, marked as lines, rather than to the
  // recorder.
  ASSERT_TRUE(pass.Render(*ribbon, RENDERMODE_POLYGONS));
  ASSERT_EQ(pass.List().GetCount(), 2);
  EXPECT_TRUE(pass.List().GetAt(0)->HasFlag(POLYFLAG_LINE));
}

TEST(RibbonGeometry, BoundsTakeInTheBandAndAnEmptyRibbonMeasuresNothing) {
  C3DRibbonGeometry empty;
  // The sevens are a marker: an empty ribbon must return 0 and leave the caller's bounds
  // untouched.
  C3DBounds out = {{7, 7, 7}, {7, 7, 7}, {7, 7, 7}};
  const C3DBounds before = out;
  EXPECT_EQ(empty.GetBounds(out), 0);
  EXPECT_EQ(out, before);

  const auto ribbon = Band({{0, 0, 0}, {10, 0, 0}});
  ASSERT_EQ(ribbon->GetBounds(out), 2);
  EXPECT_EQ(out.minimum, (C3DVector{0, 0, -0.5f}));
  EXPECT_EQ(out.maximum, (C3DVector{10, 0, 0.5f}));
  // The centre reported for this band is the origin, not the middle of its extent, which would be
  // (5, 0, 0).
  EXPECT_EQ(out.centre, (C3DVector{0, 0, 0}));
}

TEST(RibbonGeometry, ASizeQueryCountsNothingAndFailsAtTheFirstSegment) {
  CGeometryPass pass;
  const auto ribbon = Band({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
  // Zero totals do not mean that there is nothing to draw: this ribbon has two segments.
  const C3DSizeQuery query = pass.Query(*ribbon, false);
  EXPECT_EQ(query.memory, 0);
  EXPECT_EQ(query.polygons, 0);
  EXPECT_EQ(query.vertices, 0);
  EXPECT_FALSE(pass.Render(*ribbon, RENDERMODE_RELEASE));
}

TEST(RibbonGeometry, WrittenAndReadBackWithItsDerivedFields) {
  const auto ribbon = Band({{0, 0, 0}, {10, 0, 0}, {10, 5, 2}}, true);
  ASSERT_TRUE(ribbon->SetDashPattern(43, 0.25));
  ribbon->SetDashUnit(0.75);
  ribbon->SetWidth(3);
  std::vector<uint8_t> bytes = WrittenObjects({ribbon.Get()});
  // Tag and id, then points (10 + 36), direction (20), then the 4208 chunk with value 0.
  const size_t inner = 8 + 46 + 20;
  // The total is 114 bytes: 74 before the inner chunk, then 8 + 28 + 4. This check is fatal
  // because the offsets used below are only right for this layout.
  ASSERT_EQ(bytes.size(), inner + 8 + 28 + 4);
  EXPECT_EQ(Concat({std::vector<uint8_t>(bytes.begin() + inner, bytes.begin() + inner + 8)}),
            Longs({SCENETYPE_RIBBONGEOMETRY, 0}));
  // Any value of that header reads.
  bytes[inner + 4] = 0x55;
  const auto read = ReadObject(bytes, SCENEKIND_GEOMETRY);
  ASSERT_TRUE(read);
  const auto& back = static_cast<const C3DRibbonGeometry&>(*read);
  EXPECT_TRUE(back.IsClosed());
  EXPECT_EQ(back.GetPatternNumber(), 43);
  EXPECT_EQ(back.GetDashUnit(), 0.75);
  EXPECT_EQ(back.GetMinimumDash(), 0.25);
  EXPECT_EQ(back.GetWidth(), 3);
  // The half width and both offsets follow from the width of 3 and the direction (0, 0, 1).
  EXPECT_EQ(back.GetHalfWidth(), 1.5);
  EXPECT_EQ(back.GetOffset(), (C3DVector{0, 0, 1.5f}));
  EXPECT_EQ(back.GetNegativeOffset(), (C3DVector{0, 0, -1.5f}));
  EXPECT_EQ(back.GetPoints().GetCount(), 3);
  // The changed header value is not kept by the reader: writing the object again gives 0, so the
  // byte is restored before the comparison.
  bytes[inner + 4] = 0;
  EXPECT_EQ(WrittenObjects({read.Get()}), bytes);

  const foundation::CountedRef<C3DNamedObject> clone(ribbon->Clone());
  ASSERT_TRUE(clone);
  // Comparing the written bytes covers the stored fields of the clone in one step.
  EXPECT_EQ(WrittenObjects({clone.Get()}), bytes);
}

TEST(RibbonGeometry, APatternBeyondTheTableFailsTheRead) {
  const auto ribbon = Band({{0, 0, 0}, {10, 0, 0}});
  std::vector<uint8_t> bytes = WrittenObjects({ribbon.Get()});
  // Tag and id take 8 bytes, two points 10 + 24, the direction 20 and the chunk header 8; the
  // pattern number lies 2 bytes further on, at offset 72.
  const size_t pattern = 8 + 10 + 24 + 20 + 8 + 2;
  // 43 is the last pattern in the table and shows that a patched stream still reads; 44 is the
  // first beyond it, and 0xFFFF is -1 as a signed 16-bit number.
  for (const uint16_t number : {uint16_t{43}, uint16_t{44}, uint16_t{0xFFFF}}) {
    // The number is stored low byte first.
    bytes[pattern] = static_cast<uint8_t>(number);
    bytes[pattern + 1] = static_cast<uint8_t>(number >> 8);
    EXPECT_EQ(static_cast<bool>(ReadObject(bytes)), number == 43) << number;
  }
  C3DRibbonGeometry plain;
  EXPECT_FALSE(plain.SetDashPattern(44, 0.1));
  EXPECT_FALSE(plain.SetDashPattern(-1, 0.1));
  // A refused pattern leaves the previous number, here 0, in place.
  EXPECT_EQ(plain.GetPatternNumber(), 0);
}

TEST(RibbonGeometry, AUnitThatCannotStepDrawsTheSegmentSolid) {
  CGeometryPass pass;
  // A unit of zero would never advance, a negative one would step backwards, and 1e-12 would need
  // some 10,000,000,000,000 runs to cover a length of 10.
  for (const double unit : {0.0, -1.0, 1e-12}) {
    const auto ribbon = Band({{0, 0, 0}, {10, 0, 0}});
    // A minimum of 0 keeps the rule for short gaps from bridging them, so the solid result comes
    // from the unit alone.
    ASSERT_TRUE(ribbon->SetDashPattern(2, 0.0));
    ribbon->SetDashUnit(unit);
    ASSERT_TRUE(pass.Render(*ribbon, RENDERMODE_POLYGONS)) << unit;
    EXPECT_EQ(Extents(pass.List()), (std::vector<std::pair<float, float>>{{0, 10}})) << unit;
  }
}

}  // namespace
}  // namespace scene3d::testing
