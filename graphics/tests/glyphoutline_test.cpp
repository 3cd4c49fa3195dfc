// Glyph outlines: native TrueType data turned into figures, the glyph cache and its ages,
// and the scaling of cached outlines.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "graphics/glyphcache.h"
#include "graphics/outlinefonts.h"
#include "graphics/rendercontext.h"
#include "graphics/tests/enginesession.h"

namespace graphics {
namespace {

using geometry::PointL;
using test::EngineTest;

// GGO_NATIVE data written field by field.
struct Native {
  // The buffer is built in order: Begin, any number of Record calls, then End.
  std::vector<uint8_t> bytes;
  // Offset of the current polygon's header, kept so that End can fill in its size.
  size_t headerAt = 0;
  // Low byte first, the order in which the native structures lie in memory.
  void U16(uint32_t v) {
    bytes.push_back(uint8_t(v));
    bytes.push_back(uint8_t(v >> 8));
  }
  void U32(uint32_t v) {
    U16(v & 0xFFFF);
    U16(v >> 16);
  }
  // Coordinates are 16.16 fixed point, so 300 is stored as 300 * 65536. The cast goes through
  // int32_t because converting a negative double straight to an unsigned type is undefined.
  void Point(double x, double y) {
    U32(uint32_t(int32_t(x * 65536)));
    U32(uint32_t(int32_t(y * 65536)));
  }
  // The header takes 16 bytes: size, type and start point. The size stays 0 until End, since the
  // records that follow count towards it.
  void Begin(double x, double y) {
    headerAt = bytes.size();
    U32(0);
    U32(TT_POLYGON_TYPE);
    Point(x, y);
  }
  void Record(uint16_t type, const std::vector<std::pair<double, double>>& points) {
    U16(type);
    U16(uint16_t(points.size()));
    for (auto& p : points) Point(p.first, p.second);
  }
  // The size covers the header and every record since Begin, so End must come after the last
  // Record and before another Begin moves headerAt.
  void End() {
    const uint32_t cb = uint32_t(bytes.size() - headerAt);
    for (int i = 0; i < 4; ++i) bytes[headerAt + i] = uint8_t(cb >> (8 * i));
  }
};

TEST(GlyphOutlines, FixedPointRoundsHalvesAwayFromZero) {
  EXPECT_EQ(RoundFixed1616(0x28000), 3);    // 2.5
  EXPECT_EQ(RoundFixed1616(-0x28000), -3);  // -2.5
  EXPECT_EQ(RoundFixed1616(-0x10000), -1);
  // 0x17FFF is just below 1.5, so it rounds down.
  EXPECT_EQ(RoundFixed1616(0x17FFF), 1);
  // The most negative value has no positive counterpart in 32 bits, so rounding by negating first
  // would overflow here.
  EXPECT_EQ(RoundFixed1616(INT32_MIN), -32768);
}

TEST(GlyphOutlines, QuadraticsBecomeCubicsThroughImpliedMidpoints) {
  Native n;
  n.Begin(0, 0);
  // Three off-curve points and the end point.
  n.Record(TT_PRIM_QSPLINE, {{0, 300}, {300, 300}, {300, 0}, {600, 0}});
  // A line below the baseline, so that the figure does not end at its start and needs a closing
  // segment.
  n.Record(TT_PRIM_LINE, {{600, -300}});
  n.End();
  PointListArray out;
  ASSERT_TRUE(
      NativeOutlineToFigures(n.bytes.data(), uint32_t(n.bytes.size()), 1000, out, OUTLINE_BEZIERS));
  ASSERT_EQ(out.count(), 1);
  const geometry::PointList& f = out.figures[0];
  // Start, three cubics, the line and the closing line as straight segments.
  ASSERT_EQ(f.count, 1 + 3 * 3 + 3 + 3);
  // Font data has y growing upwards and the figures have it growing downwards from the baseline
  // given, here 1000.
  auto y = [](int32_t v) { return 1000 - v; };
  // Two off-curve points in a row imply an on-curve point halfway: (0,300) and (300,300) give
  // (150,300). A cubic's control points lie two thirds of the way from each end to the quadratic's
  // control point: from (0,0) towards (0,300) is (0,200), and from (150,300) is (50,300).
  const PointL expected[10] = {{0, y(0)},     {0, y(200)},   {50, y(300)},  {150, y(300)},
                               {250, y(300)}, {300, y(250)}, {300, y(150)}, {300, y(50)},
                               {400, y(0)},   {600, y(0)}};
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(f[uint16_t(i)].x, expected[i].x) << i;
    EXPECT_EQ(f[uint16_t(i)].y, expected[i].y) << i;
  }
  EXPECT_EQ(f[uint16_t(f.count - 1)].x, 0);
  EXPECT_EQ(f[uint16_t(f.count - 1)].y, 1000);

  // Flattened, the same figure stays closed and passes through the on-curve points.
  PointListArray flat;
  ASSERT_TRUE(NativeOutlineToFigures(n.bytes.data(), uint32_t(n.bytes.size()), 1000, flat,
                                     OUTLINE_FLATTENED));
  ASSERT_EQ(flat.count(), 1);
  // The start, three curve ends, the line and the closing point make 6, so more than that shows
  // that the curves were subdivided.
  EXPECT_GT(flat.figures[0].count, 6);
}

TEST(GlyphOutlines, DamagedNativeDataIsRefusedWhole) {
  Native good;
  good.Begin(0, 0);
  good.Record(TT_PRIM_LINE, {{10, 0}, {10, 10}});
  good.End();
  struct Damage {
    size_t at;
    uint8_t value;
  };
  // The data is 36 bytes long, with its only record at 16. In turn: a size past the buffer, a size
  // smaller than the header, a record without points, a point count past the end and an unknown
  // record type.
  const Damage damages[] = {{0, 0xFF}, {0, 4}, {18, 0}, {18, 200}, {16, 7}};
  for (const Damage& d : damages) {
    Native bad = good;
    bad.bytes[d.at] = d.value;
    PointListArray out;
    EXPECT_FALSE(NativeOutlineToFigures(bad.bytes.data(), uint32_t(bad.bytes.size()), 0, out, 1))
        << d.at;
    EXPECT_EQ(out.count(), 0);
  }
  PointListArray out;
  // Ten bytes cannot hold a header, while no data at all is a valid outline with no figures.
  EXPECT_FALSE(NativeOutlineToFigures(good.bytes.data(), 10, 0, out, 1));
  EXPECT_TRUE(NativeOutlineToFigures(good.bytes.data(), 0, 0, out, 1));
}

TEST(PointListArrays, CopyMoveAndScale) {
  PointListArray a;
  geometry::PointList l;
  ASSERT_TRUE(geometry::CPointList::AppendPoint(l, {10, -20}));
  ASSERT_TRUE(MovePointListIntoArray(l, a));
  // Moving empties the source list, so its points have a single owner.
  EXPECT_EQ(l.count, 0);
  geometry::PointList empty;
  ASSERT_TRUE(MovePointListIntoArray(empty, a));
  PointListArray b;
  ASSERT_TRUE(AppendPointListArray(a, b));
  ASSERT_EQ(b.count(), 1);  // the empty figure is skipped
  OffsetPointListArray(b, {5, 5});
  ScalePointListArray(b, 3);
  DividePointListArray(b, 5);
  DividePointListArray(b, 0);
  // 10 becomes 15, 45, then 9, and -20 becomes -15, -45, then -9; dividing by zero changes
  // nothing. The source array keeps its 10, so the append copied the points.
  EXPECT_EQ(b.figures[0][0].x, 9);
  EXPECT_EQ(b.figures[0][0].y, -9);
  EXPECT_EQ(a.figures[0][0].x, 10);
  // 9 times this factor does not fit in 32 bits, so the result stops at the largest value.
  ScalePointListArray(b, 0x7FFFFFFF);
  EXPECT_EQ(b.figures[0][0].x, 0x7FFFFFFF);
}

FontRecord Record(const char* face, int32_t height, int32_t width = 0) {
  FontRecord r;
  r.height = height;
  r.width = width;
  r.weight = FW_NORMAL;
  std::strncpy(r.faceName, face, sizeof r.faceName - 1);
  return r;
}

class GlyphCacheTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The cache outlives a single test, and the ages checked below hold only if it starts empty.
    ResetGlyphCache();
    m_ctx.InitWithoutDevice();
    m_ctx.SetFont(Record("Liberation Sans", 1000));
  }
  void TearDown() override { ResetGlyphCache(); }
  // Returns -1 for a glyph that is not cached; the lookup itself must leave the ages alone.
  int AgeOf(uint16_t character) {
    const GlyphCacheEntry* e = FindCachedGlyph(character, OUTLINE_BEZIERS, m_ctx.RealizedFont());
    return e ? e->age : -1;
  }
  CRenderContext m_ctx;
};

TEST_F(GlyphCacheTest, TheFiftyThirdGlyphReplacesTheOldest) {
  PointListArray out;
  PointL advance;
  // Exactly as many glyphs as the cache holds; '~' lies outside this range, so it is new later.
  for (uint16_t c = 'A'; c < 'A' + 52; ++c)
    ASSERT_TRUE(m_ctx.GetGlyphOutlineCached(c, OUTLINE_BEZIERS, true, out, advance)) << c;
  // Age 1 is the oldest entry and 52 the newest.
  EXPECT_EQ(AgeOf('A'), 1);
  EXPECT_EQ(AgeOf('A' + 51), 52);
  // A hit keeps every age.
  ASSERT_TRUE(m_ctx.GetGlyphOutlineCached('A', OUTLINE_BEZIERS, true, out, advance));
  EXPECT_EQ(AgeOf('A'), 1);
  EXPECT_GT(out.count(), 0);
  ASSERT_TRUE(m_ctx.GetGlyphOutlineCached('~', OUTLINE_BEZIERS, true, out, advance));
  // 'A' goes although it was just used: replacement follows the order of entry, not of use. The
  // others each move down by one, 'B' from 2 to 1.
  EXPECT_EQ(AgeOf('A'), -1);
  EXPECT_EQ(AgeOf('~'), 52);
  EXPECT_EQ(AgeOf('B'), 1);
  EXPECT_EQ(AgeOf('A' + 51), 51);
  // Another size of the same face hits the same entry.
  m_ctx.SetFont(Record("Liberation Sans", 250));
  ASSERT_TRUE(m_ctx.GetGlyphOutlineCached('B', OUTLINE_BEZIERS, true, out, advance));
  EXPECT_EQ(AgeOf('B'), 1);
}

TEST_F(GlyphCacheTest, OutlinesScaleWithTheRequestedSize) {
  PointListArray big, small, wide;
  PointL bigAdvance, smallAdvance, wideAdvance;
  ASSERT_TRUE(m_ctx.GetGlyphOutlineCached('H', OUTLINE_BEZIERS, true, big, bigAdvance));
  m_ctx.SetFont(Record("Liberation Sans", 100));
  ASSERT_TRUE(m_ctx.GetGlyphOutlineCached('H', OUTLINE_BEZIERS, true, small, smallAdvance));
  ASSERT_EQ(big.count(), small.count());
  for (uint16_t i = 0; i < big.figures[0].count; ++i) {
    // Integer division drops the fraction, so 725 at size 1000 becomes 72 at size 100.
    EXPECT_EQ(small.figures[0][i].x, big.figures[0][i].x * 100 / 1000);
    EXPECT_EQ(small.figures[0][i].y, big.figures[0][i].y * 100 / 1000);
  }
  EXPECT_EQ(smallAdvance.x, bigAdvance.x * 100 / 1000);
  EXPECT_EQ(smallAdvance.y, 0);
  // A width equal to the average width at 1000 units gives the same shape.
  const GlyphCacheEntry* e = FindCachedGlyph('H', OUTLINE_BEZIERS, m_ctx.RealizedFont());
  ASSERT_NE(e, nullptr);
  m_ctx.SetFont(Record("Liberation Sans", 1000, e->averageWidth));
  ASSERT_TRUE(m_ctx.GetGlyphOutlineCached('H', OUTLINE_BEZIERS, true, wide, wideAdvance));
  for (uint16_t i = 0; i < big.figures[0].count; ++i)
    EXPECT_EQ(wide.figures[0][i].x, big.figures[0][i].x);
  // A turned record turns the figures about the origin.
  FontRecord turned = Record("Liberation Sans", 1000);
  // Angles are in tenths of a degree, so this is a quarter turn.
  turned.angle = 900;
  m_ctx.SetFont(turned);
  PointListArray up;
  PointL upAdvance;
  ASSERT_TRUE(m_ctx.GetGlyphOutlineCached('H', OUTLINE_BEZIERS, true, up, upAdvance));
  EXPECT_EQ(upAdvance.x, 0);
  // The advance (w, 0) becomes (0, -w), upwards, because y grows downwards.
  EXPECT_EQ(upAdvance.y, -bigAdvance.x);
}

TEST_F(GlyphCacheTest, NothingIsDrawnAtSizeZero) {
  m_ctx.SetFont(Record("Liberation Sans", 0));
  PointListArray out;
  PointL advance;
  EXPECT_FALSE(m_ctx.GetGlyphOutlineCached('H', OUTLINE_BEZIERS, true, out, advance));
  EXPECT_EQ(out.count(), 0);
}

}  // namespace
}  // namespace graphics
