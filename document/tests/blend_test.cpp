// The two blend generators: copies of the first symbol with the transform and attributes
// interpolated, and symbols whose path points lie between the two paths'.
#include "document/blend.h"

#include <gtest/gtest.h>

#include <vector>

#include "document/groupsymbol.h"
#include "document/pathshape.h"
#include "document/tests/docfixtures.h"
#include "graphics/tests/enginesession.h"

namespace document {
namespace {

using foundation::SharedRef;
using graphics::MakeRgbColor;

// Builds pairs of closed path symbols that differ in known ways and gathers what a generator hands
// out in m_added, so the tests can check the steps by number.
class Blend : public graphics::test::EngineTest {
 protected:
  // A closed path symbol with a red or blue solid fill and a black or white hairline.
  static SharedRef<CSymbol> PathSymbol(std::vector<geometry::PointL> points, bool second) {
    // Repeating the first point closes the path, so three corners give a path of four points.
    points.push_back(points.front());
    auto* symbol = new CGroupSymbol(new CPathShape(test::MakePath(points, {})));
    // Fill and line are locals that end with this function, while the tests read the colours
    // afterwards. The symbol must therefore not depend on these two objects.
    const graphics::CSolidFill fill(second ? MakeRgbColor(0, 0, 255) : MakeRgbColor(255, 0, 0));
    const graphics::CSolidLineFill line(second ? MakeRgbColor(255, 255, 255)
                                               : MakeRgbColor(0, 0, 0));
    symbol->SetAttr3(&fill, 0);
    symbol->SetAttr1(&line, 0);
    return SharedRef<CSymbol>(symbol);
  }
  // Both colour readers dereference without a check, so they suit only symbols that have the fill
  // or line set.
  static graphics::ColorSpec FillColor(const CSymbol& s) { return *s.GetAttr3()->GetForeColor(); }
  static graphics::ColorSpec LineColor(const CSymbol& s) { return *s.GetAttr1()->GetForeColor(); }

  std::vector<SharedRef<CSymbol>> m_added;
  // The limit counts what m_added holds in total, not per blend, so a test that runs two blends
  // clears it in between. With limit 2 the third symbol is refused. The callback captures the
  // fixture and must not outlive it.
  BlendAddCallback Keep(size_t limit = 100) {
    return [this, limit](const SharedRef<CSymbol>& s) {
      if (m_added.size() >= limit) return false;
      m_added.push_back(s);
      return true;
    };
  }
};

TEST_F(Blend, ByTransformInterpolatesTheMatrixAndTheAttributes) {
  SharedRef<CSymbol> first = PathSymbol({{0, 0}, {100, 0}, {100, 100}}, false);
  // A copy has the same path, so only the matrix and fill set below can differ.
  SharedRef<CSymbol> second(first->Copy());
  geometry::TransformRecord moved;
  moved.matrix = {3, 0, 0, 1, 400, -40};
  const_cast<CSymbol*>(second.Get())->SetTransform(moved);
  const graphics::CSolidFill blue(MakeRgbColor(0, 0, 255));
  const_cast<CSymbol*>(second.Get())->SetAttr3(&blue, 0);

  ASSERT_EQ(BlendByTransform(*first, *second, 3, Keep()), 1);
  ASSERT_EQ(m_added.size(), 3u);
  // Three steps divide the way into quarters: dx runs from 0 to 400 and gives 100, 200, 300, while
  // m11 runs from 1 to 3 and gives 1.5, 2, 2.5.
  const double dx[] = {100, 200, 300};
  // Red falls from 255 to 0 and is rounded to the nearest value: 191.25 becomes 191, 127.5 becomes
  // 128 and 63.75 becomes 64. Blue rises through the same numbers.
  const uint8_t reds[] = {191, 128, 64}, blues[] = {64, 128, 191};
  for (size_t k = 0; k < 3; ++k) {
    const geometry::AffineMatrix& m = m_added[k]->GetTransform().matrix;
    EXPECT_DOUBLE_EQ(m.m11, 1.0 + 0.5 * double(k + 1));
    EXPECT_DOUBLE_EQ(m.dx, dx[k]);
    EXPECT_DOUBLE_EQ(m.dy, -10.0 * double(k + 1));
    EXPECT_TRUE(
        graphics::EqualColorSpecs(FillColor(*m_added[k]), MakeRgbColor(reds[k], 0, blues[k])))
        << k;
  }
  // The two ends are untouched.
  EXPECT_TRUE(graphics::EqualColorSpecs(FillColor(*first), MakeRgbColor(255, 0, 0)));
  // Had the generator moved its source instead of a copy, dx would no longer be 0.
  EXPECT_DOUBLE_EQ(first->GetTransform().matrix.dx, 0.0);
}

// One step lies halfway, so each value is the mean of the two ends.
TEST_F(Blend, ByPathsInterpolatesEachPoint) {
  SharedRef<CSymbol> first = PathSymbol({{0, 0}, {100, 0}, {100, 100}}, false);
  SharedRef<CSymbol> second = PathSymbol({{0, 100}, {300, 0}, {100, -100}}, true);
  ASSERT_EQ(BlendByPaths(*first, *second, 1, Keep()), 1);
  ASSERT_EQ(m_added.size(), 1u);
  const auto* group = dynamic_cast<const CGroupSymbol*>(m_added[0].Get());
  ASSERT_NE(group, nullptr);
  const CPathShape* path = AsPathShape(group->Shape());
  ASSERT_NE(path, nullptr);
  // For example (100, 0) and (300, 0) give (200, 0), and (100, 100) and (100, -100) give (100, 0).
  // The last point repeats the first, so the result stays closed.
  const geometry::PointL expected[] = {{0, 50}, {200, 0}, {100, 0}, {0, 50}};
  ASSERT_EQ(path->GetPointCount(), 4);
  for (int j = 0; j < 4; ++j) {
    EXPECT_EQ(path->GetPoint(j).x, expected[j].x) << j;
    EXPECT_EQ(path->GetPoint(j).y, expected[j].y) << j;
  }
  EXPECT_TRUE(graphics::EqualColorSpecs(FillColor(*group), MakeRgbColor(128, 0, 128)));
  EXPECT_TRUE(graphics::EqualColorSpecs(LineColor(*group), MakeRgbColor(128, 128, 128)));
  // The first symbol's own path is not changed.
  EXPECT_EQ(AsPathShape(static_cast<const CGroupSymbol&>(*first).Shape())->GetPoint(0).y, 0);
}

TEST_F(Blend, StopsAtTheFirstRefusalAndWithoutPaths) {
  SharedRef<CSymbol> first = PathSymbol({{0, 0}, {100, 0}, {0, 50}}, false);
  SharedRef<CSymbol> second = PathSymbol({{0, 10}, {100, 10}, {0, 60}}, true);
  // Five steps are asked for and the third is refused: the result is 0, but the two symbols
  // already handed over stay with the receiver.
  EXPECT_EQ(BlendByTransform(*first, *second, 5, Keep(2)), 0);
  EXPECT_EQ(m_added.size(), 2u);
  // Without this, the two symbols left would count against the limit of 3 below.
  m_added.clear();
  EXPECT_EQ(BlendByPaths(*first, *second, 5, Keep(3)), 0);
  EXPECT_EQ(m_added.size(), 3u);
  // The intermediate symbols do not share one path.
  EXPECT_NE(static_cast<const CGroupSymbol&>(*m_added[0]).Shape(),
            static_cast<const CGroupSymbol&>(*m_added[1]).Shape());
  m_added.clear();
  // A group without a shape has no path to blend. The callback would accept up to 100 symbols, so
  // the 0 comes from the missing path, and nothing may be handed out before that is found.
  SharedRef<CSymbol> empty(new CGroupSymbol());
  EXPECT_EQ(BlendByPaths(*first, *empty, 2, Keep()), 0);
  EXPECT_TRUE(m_added.empty());
}

}  // namespace
}  // namespace document
