/*
 * Checks the box and pyramid geometries and their nodes by the numbers they report, without
 * drawing a picture. The size cases go through QueryOf, which renders a geometry in size query
 * mode and hands back the filled record. The others call the objects directly, compare reference
 * counts and pointers to tell sharing from copying, or write objects to bytes and read them back
 * through the scene helpers.
 */
#include "scene3d/primitives.h"

#include <gtest/gtest.h>

#include "scene3d/renderstate.h"
#include "scene3d/tests/scenetesthelpers.h"
#include "scene3d/typeregistry.h"

namespace scene3d::testing {
namespace {

// The state holds a pointer to the local record, so the record must be attached before Render and
// is returned by value afterwards.
C3DSizeQuery QueryOf(C3DGeometry& geometry) {
  foundation::CountedRef<CTestNode> root = Make<CTestNode>();
  C3DRenderState state;
  EXPECT_TRUE(state.Init(*root, nullptr, nullptr, nullptr, 0, 0, nullptr, RENDERMODE_SIZEQUERY));
  C3DSizeQuery query;
  state.SetSizeQuery(&query);
  EXPECT_TRUE(geometry.Render(state));
  return query;
}

TEST(Primitives, SizeQueries) {
  struct Case {
    // Polygons are sides + 1 and vertices 4 x sides, with no clamping at zero: 4 sides give 5 and
    // 16, and -3 sides give -2 and -12.
    int32_t sides, memory, polygons, vertices;
  } cases[] = {{4, 510, 5, 16}, {3, 316, 4, 12}, {0, 50, 1, 0}, {-3, -216, -2, -12}};
  for (const Case& c : cases) {
    C3DPyramidGeometry pyramid(c.sides);
    const C3DSizeQuery q = QueryOf(pyramid);
    EXPECT_EQ(q.memory, c.memory) << c.sides;
    EXPECT_EQ(q.polygons, c.polygons) << c.sides;
    EXPECT_EQ(q.vertices, c.vertices) << c.sides;
    EXPECT_EQ(q.flagA, 0);
    EXPECT_EQ(q.flagB, 1);
    EXPECT_EQ(q.flagC, 1);
  }
  // A side count from a file at the ends of its range stays within the record's values.
  C3DPyramidGeometry huge(INT32_MAX);
  // The memory figure saturates at the top of the 32-bit range instead of wrapping.
  EXPECT_EQ(QueryOf(huge).memory, INT32_MAX);

  C3DBoxGeometry box;
  const C3DSizeQuery q = QueryOf(box);
  EXPECT_EQ(q.memory, 582);
  EXPECT_EQ(q.polygons, 6);
  // Six faces of four corners each; corners are not shared between faces.
  EXPECT_EQ(q.vertices, 24);
}

TEST(Primitives, BoundsAreTheUnitCube) {
  C3DBoxGeometry box;
  // An odd side count shows that the bounds stay the full cube whatever the base polygon covers.
  C3DPyramidGeometry pyramid(7);
  for (C3DGeometry* g : {static_cast<C3DGeometry*>(&box), static_cast<C3DGeometry*>(&pyramid)}) {
    C3DBounds b;
    EXPECT_EQ(g->GetBounds(b), 1);
    EXPECT_EQ(b.minimum, (C3DVector{-0.5f, -0.5f, -0.5f}));
    EXPECT_EQ(b.centre, (C3DVector{0, 0, 0}));
    EXPECT_EQ(b.maximum, (C3DVector{0.5f, 0.5f, 0.5f}));
  }
}

TEST(Primitives, NodesKeepTheirTolerance) {
  foundation::CountedRef<C3DNamedObject> boxNode(CreateBoxNode());
  foundation::CountedRef<C3DNamedObject> pyramidNode(CreatePyramidNode());
  auto* box = static_cast<C3DBoxNode*>(boxNode.Get());
  auto* pyramid = static_cast<C3DPyramidNode*>(pyramidNode.Get());
  EXPECT_EQ(box->GetTypeId(), SCENETYPE_BOXNODE);
  // The node refuses a new tolerance and keeps 4, whereas the pyramid geometry itself accepts one
  // as its side count.
  EXPECT_FALSE(box->SetTolerance(8));
  EXPECT_EQ(box->GetTolerance(), 4);
  EXPECT_FALSE(pyramid->SetTolerance(8));
  ASSERT_NE(pyramid->GetGeometry(), nullptr);
  EXPECT_EQ(static_cast<C3DPyramidGeometry*>(pyramid->GetGeometry())->GetSideCount(), 4);
  EXPECT_NE(dynamic_cast<C3DBoxGeometry*>(box->GetGeometry()), nullptr);
  foundation::CountedRef<C3DShapeNode> copy(box->Clone());
  EXPECT_EQ(copy->GetTypeId(), SCENETYPE_BOXNODE);
  // Cloning a node shares its geometry, so the pointers are equal.
  EXPECT_EQ(copy->GetGeometry(), box->GetGeometry());
}

TEST(Primitives, StreamRoundTrips) {
  foundation::CountedRef<C3DPyramidGeometry> pyramid = Make<C3DPyramidGeometry>(9);
  foundation::CountedRef<C3DBoxGeometry> box = Make<C3DBoxGeometry>();
  foundation::CountedRef<C3DNamedObject> read = ReadObject(WrittenObjects({pyramid.Get()}));
  auto* back = dynamic_cast<C3DPyramidGeometry*>(read.Get());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetSideCount(), 9);
  EXPECT_TRUE(back->GetParts().empty());
  EXPECT_NE(dynamic_cast<C3DBoxGeometry*>(ReadObject(WrittenObjects({box.Get()})).Get()), nullptr);
  foundation::CountedRef<C3DNamedObject> node(CreatePyramidNode());
  foundation::CountedRef<C3DNamedObject> nodeBack = ReadObject(WrittenObjects({node.Get()}));
  auto* pyramidNode = dynamic_cast<C3DPyramidNode*>(nodeBack.Get());
  ASSERT_NE(pyramidNode, nullptr);
  EXPECT_EQ(pyramidNode->GetTolerance(), 4);
  EXPECT_NE(dynamic_cast<C3DPyramidGeometry*>(pyramidNode->GetGeometry()), nullptr);
  // A short payload fails.
  std::vector<uint8_t> bytes = WrittenObjects({pyramid.Get()});
  // Cutting off the last six bytes must yield an empty reference, not a half-read pyramid.
  bytes.resize(bytes.size() - 6);
  EXPECT_FALSE(ReadObject(bytes));
}

TEST(Primitives, BoxesShareOneCountedSetOfFaces) {
  // This holds only while no other box geometry is alive in the process, so a box leaked by an
  // earlier test would fail here.
  EXPECT_EQ(C3DBoxFaces::Current(), nullptr);
  {
    foundation::CountedRef<C3DBoxGeometry> a = Make<C3DBoxGeometry>();
    C3DBoxFaces* faces = a->GetFaces();
    ASSERT_NE(faces, nullptr);
    foundation::CountedRef<C3DPolygonMesh> mesh = Make<C3DPolygonMesh>();
    faces->Face(0).Set(mesh.Get());
    foundation::CountedRef<C3DBoxGeometry> b(a->Clone());
    foundation::CountedRef<C3DBoxGeometry> c = Make<C3DBoxGeometry>();
    EXPECT_EQ(b->GetFaces(), faces);
    EXPECT_EQ(c->GetFaces(), faces);
    // One count for each of a, b and c, whether cloned or newly made.
    EXPECT_EQ(faces->RefCount(), 3);
    a.Release();
    b.Release();
    // The faces stay for the box that is left.
    EXPECT_EQ(c->GetFaces()->Face(0).Get(), mesh.Get());
    // The two holders are the local reference and the face slot. Releasing c, the last box,
    // destroys the set and drops the slot's hold; the raw faces pointer must not be used after
    // that.
    EXPECT_EQ(mesh->RefCount(), 2);
    c.Release();
    EXPECT_EQ(mesh->RefCount(), 1);
  }
  EXPECT_EQ(C3DBoxFaces::Current(), nullptr);
}

TEST(Primitives, PyramidSideCountAndCopies) {
  C3DPyramidGeometry pyramid;
  foundation::CountedRef<C3DPolygonMesh> part = Make<C3DPolygonMesh>();
  pyramid.GetParts().emplace_back(part.Get());
  foundation::CountedRef<C3DPyramidGeometry> copy(pyramid.Clone());
  EXPECT_EQ(copy->GetParts().size(), 1u);
  // The local reference, the pyramid's list and the copy's list: cloning shares the built meshes.
  EXPECT_EQ(part->RefCount(), 3);
  // Setting the current side count again keeps the parts; a different one, 5 here, discards them
  // because they were built for four sides.
  pyramid.SetTolerance(4);
  EXPECT_EQ(pyramid.GetParts().size(), 1u);
  pyramid.SetTolerance(5);
  EXPECT_TRUE(pyramid.GetParts().empty());
  EXPECT_EQ(pyramid.GetSideCount(), 5);
}

}  // namespace
}  // namespace scene3d::testing
