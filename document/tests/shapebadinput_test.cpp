// Shapes as files, the clipboard and the mouse deliver them: every slot and node operation
// gives a result on degenerate and malformed geometry, stays inside the points and never
// grows a path past its limit.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "document/compoundshape.h"
#include "document/ellipseshape.h"
#include "document/groupsymbol.h"
#include "document/lineshape.h"
#include "document/pathnodes.h"
#include "document/pathshape.h"
#include "document/polygonshape.h"
#include "document/rectshape.h"
#include "document/simplifypath.h"
#include "document/tests/docfixtures.h"

namespace document {
namespace {

using geometry::BoundsL;
using geometry::PointL;
using BadShapeTest = test::PieceTest;

// Builds a path with raw node bytes, however malformed. If kinds is shorter than points, the
// remaining nodes keep what the constructor gave them. The caller owns the result.
CPathShape* PathOf(const std::vector<PointL>& points, const std::vector<uint8_t>& kinds) {
  CPathShape* path = new CPathShape(0, points.data(), int32_t(points.size()), 0);
  for (size_t i = 0; i < kinds.size() && i < points.size(); ++i) {
    path->SetNodeKind(int32_t(i), kinds[i]);
  }
  return path;
}

void ExpectWellFormed(const CPathShape& path) {
  EXPECT_LE(path.GetPointCount(), geometry::kMaxListPoints);
  // For an empty path this holds whatever the kinds pointer is. For a path with points it fails if
  // the node kinds are null.
  EXPECT_EQ(path.GetPointCount() == 0, path.NodeKinds() == nullptr || path.GetPointCount() == 0);
}

// Every slot of the shape, and every node operation on a copy of a path shape.
void Exercise(const CShape& shape, graphics::CRenderContext& ctx) {
  SCOPED_TRACE(shape.ShapeType());
  // Two spare entries keep the buffer from being empty for a shape without handles. GetHandles
  // must not report more than the buffer holds.
  std::vector<PointL> handles(shape.GetHandleCount() + 2);
  EXPECT_LE(shape.GetHandles(handles.data(), uint16_t(handles.size())), handles.size());
  (void)shape.GetVertexCount();
  BoundsL b;
  (void)shape.CalcBounds(ctx, b, 0, 0);
  (void)shape.Draw(ctx, 0);
  for (int16_t beziers : {0, 1}) {
    geometry::Path path;
    (void)shape.AppendToPath(path, beziers, 0, beziers ? 0 : -5);
  }
  // A null result is accepted, but a converted shape must be a path.
  std::unique_ptr<CShape> converted(shape.ConvertToPath());
  if (converted) ExpectWellFormed(*converted->AsPath());
  std::unique_ptr<CShape> copy(shape.Duplicate());
  if (!copy) return;
  // The changes are made on a duplicate, so the caller's shape stays as it was. The offset pushes
  // x and y towards opposite ends of the coordinate range, the first matrix overshoots it by far,
  // and the last one is all zeros and has no inverse.
  copy->Offset({geometry::kMaxCoord, geometry::kMinCoord});
  copy->Transform({-3, 0.5, 1e9, -1e9, 1e12, -1e12});
  copy->Transform({0, 0, 0, 0, 0, 0});
  CPathShape* path = copy->AsPath();
  if (!path) return;
  const int32_t n = path->GetPointCount();
  // Covers nodes before, inside and after the path. Five points give -1, 0, 1, 2, 3, 4, 5 and 10;
  // an empty path gives only indexes that don't exist.
  for (int32_t node : {-1, 0, 1, n / 2, n - 2, n - 1, n, n + 5}) {
    (void)path->DrawSegment(ctx, node);
    (void)path->DrawRange(ctx, node, 3);
    NearestPathSegment nearest;
    (void)FindNearestPathSegment(*path, {node, node}, nearest);
    // The copy is made anew for each node, so nodes added in one round don't shift the next. The
    // curve conversion then works on the already expanded path.
    CPathShape expanded(*path);
    int32_t index = node, mark = node;
    (void)ExpandCurveRun(nullptr, mark, expanded, index, 2);
    ExpectWellFormed(expanded);
    (void)LineSegmentToCurve(nullptr, 0, expanded, node);
    ExpectWellFormed(expanded);
  }
  // Reverses the path itself, so the copies below all start from the reversed order.
  path->ReverseNodes();
  CPathShape curves(*path);
  ConvertLinesToCurves(curves);
  ExpectWellFormed(curves);
  CPathShape runs(*path);
  (void)ConvertPathRunsToBeziers(runs);
  ExpectWellFormed(runs);
  CPathShape all(*path);
  (void)ExpandAllCurveRuns(nullptr, 0, all);
  ExpectWellFormed(all);
  CPathShape simplified(*path);
  EXPECT_TRUE(SimplifyPathShape(0, simplified));
  // Runs on the result of the first call, this time with a negative value.
  EXPECT_TRUE(SimplifyPathShape(-50, simplified));
  ExpectWellFormed(simplified);
  // The call gets the slot and not the shape, so the path is looked up through the slot afterwards
  // in case another one was put there.
  foundation::SharedRef<CShape> slot(new CPathShape(*path));
  (void)AddExplicitClosingNode(slot);
  ExpectWellFormed(*slot->AsPath());
}

TEST_F(BadShapeTest, DegenerateAndMalformedShapesGiveResults) {
  std::vector<std::unique_ptr<CShape>> shapes;
  // The first four shapes are reused as members of the compound below, so putting others in front
  // changes what it holds.
  shapes.emplace_back(new CRectShape({0, 0, 0, 0}, 0));
  shapes.emplace_back(new CRectShape({10, 10, 0, 0}, -50));
  shapes.emplace_back(new CRectShape({0, 0, 100, 100}, geometry::kMaxCoord));
  shapes.emplace_back(new CEllipseShape({5, 5, 5, 5}));
  shapes.emplace_back(new CEllipseShape({0, 0, 100, 100}, {50, 50}, {50, 50}, ARC_PIE));
  shapes.emplace_back(new CEllipseShape({0, 0, 100, 0}, {0, 0}, {100, 0}, 77));
  // Zero to two sides can't enclose an area, and 65535 is the largest value of the type.
  for (uint16_t sides : {0, 1, 2, 3, 65535}) {
    shapes.emplace_back(new CPolygonShape({0, 0}, {100, 0}, 0, sides, 1));
    shapes.emplace_back(new CPolygonShape({0, 0}, {100, 0}, 65535, sides, 0));
  }
  shapes.emplace_back(new CPolygonShape({3, 3}, {3, 3}, 50, 6, 0));
  shapes.emplace_back(new CLineShape({7, 7}, {7, 7}));
  shapes.emplace_back(new CLineShape({geometry::kMinCoord, 0}, {geometry::kMaxCoord, 0}));
  const std::vector<PointL> five = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {5, 5}};
  const std::vector<PointL> same(6, PointL{4, 4});
  shapes.emplace_back(PathOf(five, {0, 0, 0x80, 0, 0}));        // closed bit in the middle
  shapes.emplace_back(PathOf(five, {0, 0x10, 0, 0x10, 0x10}));  // controls not in threes
  shapes.emplace_back(PathOf(five, {0, 0, 0x20, 0, 0}));        // a lone spline node
  shapes.emplace_back(PathOf(five, {0x20, 0x20, 0x20, 0x20, 0xA0}));
  shapes.emplace_back(PathOf(five, {3, 3, 3, 3, 0x83}));
  // Most of these bytes set 0x10 and 0x20 together, so a node claims to be a control and a spline
  // node at once: 0x33 is 0x30 plus 3.
  shapes.emplace_back(PathOf(five, {0xFF, 0x33, 0x13, 0x23, 0x93}));
  shapes.emplace_back(PathOf(same, {3, 3, 0x20, 0x10, 0x10, 0x83}));
  shapes.emplace_back(PathOf({{1, 1}}, {0x90}));
  shapes.emplace_back(new CPathShape());
  // The point limit, with node bytes of every kind.
  std::mt19937 random(11);
  // A path already at the limit leaves no room for another node, so an operation that wants to add
  // one must cope without growing the path.
  std::vector<PointL> many(geometry::kMaxListPoints);
  std::vector<uint8_t> kinds(many.size());
  // 0x10 is listed twice, so controls come up in about two of eight nodes. The generator has a
  // fixed seed, which makes a failure repeatable.
  const uint8_t pick[] = {0, 1, 2, 3, 0x10, 0x10, 0x20, 0x80};
  for (size_t i = 0; i < many.size(); ++i) {
    many[i] = {int32_t(random() % 20000), int32_t(random() % 20000)};
    kinds[i] = pick[random() % 8];
  }
  shapes.emplace_back(PathOf(many, kinds));
  // Makes sure the path really was built with the full number of points; a shorter one would not
  // test the limit.
  ASSERT_EQ(shapes.back()->AsPath()->GetPointCount(), geometry::kMaxListPoints);
  CCompoundShape* compound = new CCompoundShape(1);
  for (size_t i = 0; i < 4; ++i) {
    // The members are duplicates, because the vector still owns the originals.
    ASSERT_TRUE(compound->AppendMember(new CGroupSymbol(shapes[i]->Duplicate())));
  }
  // A group without a shape is a valid member to append, and the compound's slots must get past
  // it.
  ASSERT_TRUE(compound->AppendMember(new CGroupSymbol()));
  shapes.emplace_back(compound);
  for (const auto& shape : shapes) Exercise(*shape, ctx);
}

}  // namespace
}  // namespace document
