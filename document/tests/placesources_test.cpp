#include "document/placesources.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "document/tests/editfixtures.h"

namespace document::test {
namespace {

class PlaceSourcesTest : public EditTest {
 protected:
  CSymbol* AddSource(const geometry::BoundsL& rect) {
    CSymbol* s = RectSymbol(rect);
    EXPECT_NE(sources.InsertSharedInList(nullptr, s), nullptr);
    return s;
  }
  CSymbol* AddTarget(const geometry::BoundsL& rect) {
    CSymbol* s = RectSymbol(rect);
    EXPECT_NE(List(0).InsertSharedInList(nullptr, s), nullptr);
    return s;
  }
  geometry::PointL Centre(const CSymbol* s) { return AnchorPoint(0x11, s->GetShapeBounds()); }
  // The source each layer position now holds, by its width: source i is 10 (i + 1) wide.
  std::vector<int> SourceIndices() {
    std::vector<int> out;
    for (const CSymbol* s : Symbols(0)) out.push_back(Width(s) / 10 - 1);
    return out;
  }
  static int32_t Width(const CSymbol* s) {
    const geometry::BoundsL& b = s->GetShapeBounds();
    return b.right - b.left;
  }
  void TearDown() override {
    sources.ReleaseListItems();
    EditTest::TearDown();
  }

  SymbolList sources;
};

// Sources 10, 20, 30 ... wide; the selected symbols taken from the back receive them in list
// order, cycling, and each lands centred on its target. A source placed twice is copied for
// the second target.
TEST_F(PlaceSourcesTest, DistributionFromTheBack) {
  struct Case {
    int sources, selected;
    std::vector<int> want;  // the source at each layer position, back to front
  };
  const Case cases[] = {
      {3, 3, {0, 1, 2}},
      {2, 5, {0, 1, 0, 1, 0}},
      {1, 3, {0, 0, 0}},
      {4, 2, {0, 1}},
  };
  for (const Case& c : cases) {
    List(0).ReleaseListItems();
    view.selection.Clear();
    sources.ReleaseListItems();
    for (int i = 0; i < c.sources; ++i) AddSource({0, 0, 10 * (i + 1), 5});
    std::vector<geometry::PointL> centres;
    std::vector<int> indices;
    for (int i = 0; i < c.selected; ++i) {
      centres.push_back(Centre(AddTarget({1000 * i, 500, 1000 * i + 100, 600})));
      indices.push_back(i);
    }
    for (int i : indices) Select(0, {i});
    ASSERT_TRUE(PlaceSourcesAtSelection(view.selection, sources, 0, 0, PLACE_CENTRE));
    EXPECT_EQ(SourceIndices(), c.want) << c.sources << " sources on " << c.selected;
    std::vector<const CSymbol*> placed = Symbols(0);
    for (size_t i = 0; i < placed.size(); ++i) {
      EXPECT_EQ(Centre(placed[i]), centres[i]) << i;
      for (size_t j = 0; j < i; ++j) EXPECT_NE(placed[i], placed[j]);
    }
    view.selection.Commit();
    EXPECT_EQ(Selected(), placed);
  }
}

// Each reference position puts that point of the source on the same point of the target;
// -1 moves nothing and values beyond 8 count as the centre.
TEST_F(PlaceSourcesTest, ReferencePositions) {
  struct Case {
    int16_t position;
    geometry::PointL topLeft;  // where the source (0, 0)-(10, 6) ends up
  };
  // The target spans (100, 50)-(141, 71): its middles are 120 and 60.
  const Case cases[] = {
      {PLACE_CENTRE, {115, 57}},
      {PLACE_TOP_LEFT, {100, 50}},
      {PLACE_TOP_CENTRE, {115, 50}},
      {PLACE_TOP_RIGHT, {131, 50}},
      {PLACE_MIDDLE_LEFT, {100, 57}},
      {PLACE_MIDDLE_RIGHT, {131, 57}},
      {PLACE_BOTTOM_LEFT, {100, 65}},
      {PLACE_BOTTOM_CENTRE, {115, 65}},
      {PLACE_BOTTOM_RIGHT, {131, 65}},
      {PLACE_NONE, {0, 0}},
      {99, {115, 57}},
      {-7, {115, 57}},
  };
  for (const Case& c : cases) {
    List(0).ReleaseListItems();
    view.selection.Clear();
    sources.ReleaseListItems();
    AddSource({0, 0, 10, 6});
    AddTarget({100, 50, 141, 71});
    Select(0, {0});
    ASSERT_TRUE(PlaceSourcesAtSelection(view.selection, sources, 0, 0, c.position));
    const geometry::BoundsL& b = List(0).GetHeadPosition()->data->GetShapeBounds();
    EXPECT_EQ((geometry::PointL{b.left, b.top}), c.topLeft) << c.position;
    EXPECT_EQ(b.right - b.left, 10) << c.position;
  }
}

// The size flag scales to the target, top-left on top-left, with the source's extent counted
// one unit more than it measures; a source of zero width maps with width 1, and empty or
// inverted bounds never divide by zero.
TEST_F(PlaceSourcesTest, SizeFlagScalesWithTheSourceExtentPlusOne) {
  struct Case {
    geometry::BoundsL source;
    int16_t position;
    double sx, sy;
    geometry::PointL topLeft;
  };
  const Case cases[] = {
      {{0, 0, 200, 100}, PLACE_CENTRE, 100.0 / 201, 50.0 / 101, {10, 20}},
      {{0, 0, 200, 100}, PLACE_BOTTOM_RIGHT, 100.0 / 201, 50.0 / 101, {10, 20}},  // still top left
      {{5, 0, 5, 100}, PLACE_TOP_LEFT, 100.0, 50.0 / 101, {10, 20}},
      {{-300, -300, -300, -300}, PLACE_TOP_LEFT, 100.0, 50.0, {10, 20}},
      {{0, 0, 200, 100}, PLACE_NONE, 100.0 / 201, 50.0 / 101, {0, 0}},  // scaled in place
  };
  for (const Case& c : cases) {
    List(0).ReleaseListItems();
    view.selection.Clear();
    sources.ReleaseListItems();
    AddSource(c.source);
    AddTarget({10, 20, 110, 70});
    Select(0, {0});
    ASSERT_TRUE(PlaceSourcesAtSelection(view.selection, sources, 0, 1, c.position));
    const CSymbol* placed = List(0).GetHeadPosition()->data.Get();
    const geometry::AffineMatrix& m = placed->GetTransform().matrix;
    EXPECT_DOUBLE_EQ(m.m11, c.sx) << c.source.right;
    EXPECT_DOUBLE_EQ(m.m22, c.sy) << c.source.right;
    const geometry::BoundsL& b = placed->GetShapeBounds();
    EXPECT_EQ((geometry::PointL{b.left, b.top}), c.topLeft) << c.source.right;
  }

  // A source with nothing to measure (empty bounds) gets a finite transform.
  List(0).ReleaseListItems();
  view.selection.Clear();
  sources.ReleaseListItems();
  ASSERT_NE(sources.InsertSharedInList(nullptr, new CGroupSymbol()), nullptr);
  AddTarget({10, 20, 110, 70});
  Select(0, {0});
  ASSERT_TRUE(PlaceSourcesAtSelection(view.selection, sources, 0, 1, PLACE_CENTRE));
  EXPECT_TRUE(geometry::IsFiniteMatrix(List(0).GetHeadPosition()->data->GetTransform().matrix));
}

// With the insert flag the target stays in the layer, the source joins it in front of the
// target and the selection holds the source; an empty source list or selection does nothing.
TEST_F(PlaceSourcesTest, InsertFlagAndNothingToDo) {
  CSymbol* source = AddSource({0, 0, 10, 10});
  CSymbol* back = AddTarget({0, 0, 20, 20});
  CSymbol* front = AddTarget({100, 0, 120, 20});
  EXPECT_TRUE(PlaceSourcesAtSelection(view.selection, sources, 1, 0, PLACE_CENTRE));
  EXPECT_EQ(Symbols(0), (std::vector<const CSymbol*>{back, front}));
  Select(0, {1});
  SymbolList none;
  EXPECT_TRUE(PlaceSourcesAtSelection(view.selection, none, 1, 0, PLACE_CENTRE));
  EXPECT_EQ(Symbols(0), (std::vector<const CSymbol*>{back, front}));

  ASSERT_TRUE(PlaceSourcesAtSelection(view.selection, sources, 1, 0, PLACE_CENTRE));
  EXPECT_EQ(Symbols(0), (std::vector<const CSymbol*>{back, front, source}));
  view.selection.Commit();
  EXPECT_EQ(Selected(), (std::vector<const CSymbol*>{source}));
  EXPECT_EQ(Centre(source), Centre(front));
}

TEST(AnchorPoints, CodesAndTheLimits) {
  struct Case {
    int16_t position, size;
    uint8_t code;
  };
  const Case codes[] = {{0, 0, 17}, {1, 0, 0},  {2, 0, 16}, {3, 0, 32}, {4, 0, 1}, {5, 0, 33},
                        {6, 0, 2},  {7, 0, 18}, {8, 0, 34}, {9, 0, 17}, {3, 1, 0}, {-1, 1, 0}};
  for (const Case& c : codes) EXPECT_EQ(AnchorCodeOfPosition(c.position, c.size), c.code);
  const geometry::BoundsL wide = {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
  EXPECT_EQ(AnchorPoint(0x11, wide), (geometry::PointL{0, 0}));
  EXPECT_EQ(AnchorPoint(0x22, wide), (geometry::PointL{INT32_MAX, INT32_MAX}));
  EXPECT_EQ(AnchorPoint(0x11, (geometry::BoundsL{INT32_MAX - 1, -3, INT32_MAX, 0})),
            (geometry::PointL{INT32_MAX - 1, -1}));  // toward zero
}

}  // namespace
}  // namespace document::test
