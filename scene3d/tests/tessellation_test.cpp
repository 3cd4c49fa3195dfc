/*
 * Checks how cones, cylinders, spheres, pyramids and boxes become polygon meshes, and how long
 * those meshes live. A pass carries a matrix; rendering a primitive through it builds the parts on
 * first need and leaves them in the geometry for later renders, until a release render drops them.
 * For the round primitives the matrix and the tolerance choose the segment count. Boxes differ:
 * they share one C3DBoxFaces set that lives as long as some box does, so a box outliving its test
 * would upset the test that expects no set at its start.
 */
#include "scene3d/tessellation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include "platform/platform.h"
#include "scene3d/polygonmesh.h"
#include "scene3d/primitives.h"
#include "scene3d/renderstate.h"
#include "scene3d/tests/drawrecorder.h"
#include "scene3d/tests/scenetesthelpers.h"

namespace scene3d::testing {
namespace {

constexpr double kPi = 3.141592653589793;

C3DMatrix Scaling(double s) {
  C3DMatrix m = kIdentity3DMatrix;
  // Just the three axis scales change; the rest of the matrix stays as in the identity.
  m.m[0][0] = m.m[1][1] = m.m[2][2] = s;
  return m;
}

// The uniform scale under which a primitive of tolerance 1 gets the count from the rule
// (before rounding to even): R = 4 x 0.5 x scale, count = T / (2 acos(1 - 1 / R)).
double ScaleForCount(double count, bool sphere) {
  // This is half the angle of one segment. Solving the rule for R gives 1 / (1 - cos a), and the
  // scale is half of R. For a cone count of 9.5, a is about 0.331, R about 18.46 and the scale
  // about 9.23.
  const double a = (sphere ? kPi : 2 * kPi) / count / 2.0;
  return 1.0 / (1.0 - std::cos(a)) / 2.0;
}

using PrimitivePass = CGeometryPass;

TEST(Tessellation, SegmentCountsFollowTheToleranceAndTheDrawnSize) {
  struct Case {
    const char* what;
    C3DMatrix matrix;
    int32_t tolerance;
    bool sphere;
    // The expected result after the raw count is cut to a whole number, raised to even and held
    // within limits. At unit size R is 2 and the raw count about 3, so the minimum of 8 applies.
    // At scale 10000 R is 20000, the angle is about 0.02 and 2 pi / 0.02 gives 314. The helper is
    // asked for counts ending in .5 so that rounding errors in the scale cannot tip the cut: 9.5
    // becomes 9, then 10.
    int32_t n;
  } cases[] = {
      // 2 pi / (2 acos(0.5)) is 2.9999999999999996 in doubles.
      {"cone at unit size", kIdentity3DMatrix, 1, false, 8},
      {"cone scaled by 10000", Scaling(10000), 1, false, 314},
      {"an odd count is raised", Scaling(ScaleForCount(9.5, false)), 1, false, 10},
      {"a sphere's 54 is too fine", Scaling(ScaleForCount(54.5, true)), 1, true, 32},
      {"a sphere's 52 stays", Scaling(ScaleForCount(52.5, true)), 1, true, 52},
      {"tolerance at R", kIdentity3DMatrix, 2, false, 8},
      {"tolerance above R", kIdentity3DMatrix, 3, true, 8},
      {"tolerance 0", Scaling(100), 0, false, 8},
      {"negative tolerance", Scaling(100), -5, false, 8},
      {"most negative tolerance", Scaling(100), INT32_MIN, true, 8},
      {"a flat matrix", Scaling(0), 1, false, 8},
      {"a matrix of NaN", Scaling(std::numeric_limits<double>::quiet_NaN()), 1, false, 8},
      {"an infinite matrix", Scaling(HUGE_VAL), 1, false, 8},
      {"a huge cone is capped", Scaling(1e6), 1, false, kMaxSegments},
      {"a huge sphere is coarse", Scaling(1e6), 1, true, kCoarseSphereSegments},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PrimitiveSegmentCount(c.matrix, c.tolerance, c.sphere), c.n) << c.what;
  }
  // Only the half axes x and z count for the cone and cylinder; the sphere's y as well.
  C3DMatrix tall = kIdentity3DMatrix;
  // With y stretched to 10000 the cone still sees R = 2 and stays at 8. The sphere sees R = 20000,
  // a raw count of about 157, which is too fine and falls back to 32.
  tall.m[1][1] = 10000;
  EXPECT_EQ(PrimitiveSegmentCount(tall, 1, false), 8);
  EXPECT_EQ(PrimitiveSegmentCount(tall, 1, true), 32);
}

TEST(Tessellation, SizeQueriesCountWhatARenderBuilds) {
  struct Case {
    const char* what;
    double scale;
    // Vertices are counted as face corners, not as distinct points. With 8 segments a cone has 8
    // triangles and one base of 8 corners: 9 polygons and 8 x 3 + 8 = 32 vertices. With 314
    // segments that becomes 315 and 942 + 314 = 1256.
    int32_t memory, polygons, vertices;
  } cones[] = {{"unit size", 1, 970, 9, 32}, {"scaled by 10000", 10000, 36160, 315, 1256}};
  for (const Case& c : cones) {
    PrimitivePass pass(Scaling(c.scale));
    C3DConeGeometry cone;
    const C3DSizeQuery q = pass.Query(cone);
    EXPECT_EQ(q.memory, c.memory) << c.what;
    EXPECT_EQ(q.polygons, c.polygons) << c.what;
    EXPECT_EQ(q.vertices, c.vertices) << c.what;
    EXPECT_EQ(q.flagA, 0);
    EXPECT_EQ(q.flagB, 1);
    EXPECT_EQ(q.flagC, 1);
  }
  PrimitivePass pass;
  C3DCylinderGeometry cylinder;
  C3DSizeQuery q = pass.Query(cylinder);
  EXPECT_EQ(q.memory, 338 + 4 * 194);
  EXPECT_EQ(q.polygons, 10);
  // Eight side faces of 4 corners and two caps of 8 give 32 + 16 = 48.
  EXPECT_EQ(q.vertices, 48);
  C3DSphereGeometry sphere;
  q = pass.Query(sphere);
  EXPECT_EQ(q.memory, 64 * 194);
  EXPECT_EQ(q.polygons, 128);
  // Four corners for each of the 128 faces, far more than the 114 points the mesh itself stores
  // for 8 segments.
  EXPECT_EQ(q.vertices, 512);

  // The polygons a render makes are those counted (the camera sees every face of these from
  // one side or the other; count the faces of the parts).
  for (C3DRoundPrimitive* p : std::initializer_list<C3DRoundPrimitive*>{&cylinder, &sphere}) {
    const C3DSizeQuery counted = pass.Query(*p);
    (void)pass.Render(*p, RENDERMODE_POLYGONS);
    int32_t faces = 0;
    for (const auto& part : p->GetParts()) faces += part->GetFaceCount();
    EXPECT_EQ(faces, counted.polygons) << p->GetTypeId();
  }
}

// Every face of a closed primitive looks away from its centre, so the renderer's culling
// keeps the faces toward the camera.
void ExpectOutwardFaces(const C3DMeshParts& parts, const char* what) {
  // An empty list would pass the loop below without checking anything. The assertion leaves this
  // helper alone; the calling test goes on.
  ASSERT_FALSE(parts.empty()) << what;
  for (const auto& part : parts) {
    EXPECT_TRUE(part->IsClosedSolid()) << what;
    for (uint16_t f = 0; f < part->GetFaceCount(); ++f) {
      const C3DMeshFace& face = part->GetFace(f);
      C3DVector centre = {0, 0, 0};
      for (uint16_t k = 0; k < face.count; ++k) {
        const C3DVector& v = part->Vertices()[static_cast<uint16_t>(face.indices[k])];
        // Dividing each vertex by the corner count while adding gives the average of the corners,
        // a point inside the face.
        centre = {centre.x + v.x / face.count, centre.y + v.y / face.count,
                  centre.z + v.z / face.count};
      }
      const C3DVector& n = part->FaceNormals()[f];
      // The dot product is positive when the normal points to the side away from the origin. This
      // works because the primitives surround the origin: a base at y = -0.5 must have a normal
      // with negative y, and the product of the two is positive.
      EXPECT_GT(n.x * centre.x + n.y * centre.y + n.z * centre.z, 0.0f) << what << " face " << f;
    }
  }
}

TEST(Tessellation, PartsOfEveryPrimitive) {
  C3DMeshParts cone;
  ASSERT_TRUE(TessellateByAngleSteps(8, cone));
  ASSERT_EQ(cone.size(), 2u);
  // The side part is the apex plus a ring of 8 points, with one triangle per segment. The base is
  // a part of its own with its own 8 points and a single face.
  EXPECT_EQ(cone[0]->GetVertexCount(), 9);
  EXPECT_EQ(cone[0]->GetFaceCount(), 8);
  EXPECT_EQ(cone[1]->GetVertexCount(), 8);
  EXPECT_EQ(cone[1]->GetFaceCount(), 1);
  // The base's first point stands at angle 0, exactly on the x axis.
  EXPECT_EQ(cone[1]->Vertices()[0], (C3DVector{0.5f, -0.5f, 0}));
  // Steps are 45 degrees, so index 2 is a quarter turn on, and the angle runs from the x axis
  // toward positive z.
  EXPECT_EQ(cone[1]->Vertices()[2], (C3DVector{0, -0.5f, 0.5f}));
  ExpectOutwardFaces(cone, "cone");

  C3DMeshParts cylinder;
  ASSERT_TRUE(TessellateCylinder(8, cylinder));
  ASSERT_EQ(cylinder.size(), 3u);
  EXPECT_EQ(cylinder[0]->GetVertexCount(), 16);
  EXPECT_EQ(cylinder[0]->GetFaceCount(), 8);
  // The caps are numbered differently from the cone's base: here the point on the x axis comes
  // last, at index 7. Part 1 is the cap at y = -0.5 and part 2 the one at y = 0.5.
  EXPECT_EQ(cylinder[1]->Vertices()[7], (C3DVector{0.5f, -0.5f, 0}));
  EXPECT_EQ(cylinder[2]->Vertices()[1], (C3DVector{0, 0.5f, -0.5f}));
  ExpectOutwardFaces(cylinder, "cylinder");

  C3DMeshParts sphere;
  ASSERT_TRUE(TessellateSphere(8, sphere));
  ASSERT_EQ(sphere.size(), 1u);
  // A count of 8 gives 16 points around and 8 bands from pole to pole: 7 rings of 16 between the
  // bands, plus the two poles, and 16 x 8 = 128 faces.
  EXPECT_EQ(sphere[0]->GetVertexCount(), 16 * 7 + 2);
  EXPECT_EQ(sphere[0]->GetFaceCount(), 128);
  ExpectOutwardFaces(sphere, "sphere");

  C3DMeshParts pyramid;
  ASSERT_TRUE(TessellatePyramid(4, pyramid));
  ASSERT_EQ(pyramid.size(), 5u);
  // A pyramid has one part per side and then its base, so four sides make five parts with the base
  // at index 4.
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(pyramid[i]->GetVertexCount(), 3);
  EXPECT_EQ(pyramid[4]->GetVertexCount(), 4);
  ExpectOutwardFaces(pyramid, "pyramid");
  // Built once: a pyramid with parts keeps them.
  ASSERT_TRUE(TessellatePyramid(7, pyramid));
  EXPECT_EQ(pyramid.size(), 5u);

  foundation::CountedRef<C3DBoxFaces> faces = Make<C3DBoxFaces>();
  ASSERT_TRUE(BuildSharedBoxFaces(*faces));
  C3DMeshParts box;
  for (uint16_t i = 0; i < C3DBoxFaces::kFaceCount; ++i) box.push_back(faces->Face(i));
  ExpectOutwardFaces(box, "box");
  // The mesh's address is compared because a rebuilt face would have equal contents and hide that
  // the second call had replaced it.
  C3DPolygonMesh* first = faces->Face(0).Get();
  ASSERT_TRUE(BuildSharedBoxFaces(*faces));
  EXPECT_EQ(faces->Face(0).Get(), first);
}

TEST(Tessellation, BadSideAndSegmentCountsBuildNothing) {
  // Fewer than 3 sides enclose no base. At the other end, a base of 5462 vertices at 12 bytes each
  // is 65544 bytes, more than a 16-bit size can express.
  for (const int32_t sides : {INT32_MIN, -3, 0, 1, 2, 5462, 32767, INT32_MAX}) {
    C3DMeshParts parts;
    EXPECT_FALSE(TessellatePyramid(sides, parts)) << sides;
    EXPECT_TRUE(parts.empty()) << sides;
    // The constructor accepts a bad side count; the refusal comes when the geometry is rendered,
    // and no polygon reaches the pass's list.
    C3DPyramidGeometry pyramid(sides);
    PrimitivePass pass;
    EXPECT_FALSE(pass.Render(pyramid, RENDERMODE_POLYGONS)) << sides;
    EXPECT_EQ(pass.List().GetCount(), 0) << sides;
  }
  for (const int32_t n : {0, -8, kMaxSegments + 2}) {
    // One list goes through all three builders, so the check at the end shows that none of them
    // left a part behind before refusing.
    C3DMeshParts parts;
    EXPECT_FALSE(TessellateByAngleSteps(n, parts));
    EXPECT_FALSE(TessellateCylinder(n, parts));
    EXPECT_FALSE(TessellateSphere(n, parts));
    EXPECT_TRUE(parts.empty());
  }
  // The finest counts still fit the meshes.
  C3DMeshParts parts;
  // The cylinder's side holds two rings, twice as many points as a cone's ring of the same count,
  // which makes it the tighter fit of the two.
  EXPECT_TRUE(TessellateCylinder(kMaxSegments, parts));
  EXPECT_EQ(parts.size(), 3u);
}

TEST(Tessellation, PartsAreKeptUntilTheCountOrTheToleranceChanges) {
  PrimitivePass unit;
  C3DConeGeometry cone;
  EXPECT_TRUE(unit.Render(cone, RENDERMODE_POLYGONS));
  ASSERT_EQ(cone.GetParts().size(), 2u);
  EXPECT_EQ(cone.GetSegmentCount(), 8);
  EXPECT_GT(unit.List().GetCount(), 0);
  C3DPolygonMesh* side = cone.GetParts()[0].Get();
  EXPECT_TRUE(unit.Render(cone, RENDERMODE_WIREFRAME));
  // Both drawing modes use the same parts, so switching from polygons to wire frame must not
  // rebuild them.
  EXPECT_EQ(cone.GetParts()[0].Get(), side);

  PrimitivePass large(Scaling(100));
  EXPECT_TRUE(large.Render(cone, RENDERMODE_POLYGONS));
  // At scale 100 R is 200 and the raw count about 31.4, cut to 31 and raised to 32. The 8-segment
  // parts no longer match, so this render replaces them.
  EXPECT_EQ(cone.GetSegmentCount(), PrimitiveSegmentCount(Scaling(100), 1, false));
  EXPECT_EQ(cone.GetParts()[0]->GetFaceCount(), cone.GetSegmentCount());

  // A copy shares the parts until it rebuilds.
  foundation::CountedRef<C3DConeGeometry> copy(cone.Clone());
  EXPECT_EQ(copy->GetParts()[0].Get(), cone.GetParts()[0].Get());
  EXPECT_EQ(copy->GetSegmentCount(), cone.GetSegmentCount());

  // The pointer has to be fetched again, since the render at scale 100 replaced the part it named.
  side = cone.GetParts()[0].Get();
  // Setting the tolerance it already has leaves the parts alone; a new value drops them at once
  // rather than at the next render. The copy holds its own references, so its parts survive the
  // change.
  cone.SetTolerance(1);
  EXPECT_EQ(cone.GetParts()[0].Get(), side);
  cone.SetTolerance(2);
  EXPECT_TRUE(cone.GetParts().empty());
  EXPECT_EQ(cone.GetTolerance(), 2);
  EXPECT_FALSE(copy->GetParts().empty());

  EXPECT_TRUE(large.Render(*copy, RENDERMODE_RELEASE));
  EXPECT_TRUE(copy->GetParts().empty());

  // The sphere's one mesh, and its size query that answers true whatever it found.
  C3DSphereGeometry sphere;
  EXPECT_TRUE(unit.Render(sphere, RENDERMODE_POLYGONS));
  ASSERT_NE(sphere.GetMesh(), nullptr);
  C3DPolygonMesh* mesh = sphere.GetMesh();
  sphere.SetTolerance(1);
  EXPECT_EQ(sphere.GetMesh(), mesh);
  sphere.SetTolerance(3);
  // GetMesh answers null while the sphere has no part, so callers must expect null after a
  // tolerance change and before the next render.
  EXPECT_EQ(sphere.GetMesh(), nullptr);
  foundation::CountedRef<CTestNode> root = Make<CTestNode>();
  C3DRenderState state;
  // Apart from the root, the pointers passed to Init are null. Under this same state the sphere
  // answers true and the cone false, so a caller cannot read the two results alike.
  ASSERT_TRUE(state.Init(*root, nullptr, nullptr, nullptr, 0, 0, nullptr, RENDERMODE_SIZEQUERY));
  EXPECT_TRUE(sphere.Render(state));
  EXPECT_FALSE(cone.Render(state));
}

TEST(Tessellation, BoxesMadeAndReleasedInAnyOrderKeepExactCounts) {
  // Holds only if no box is alive when the test starts, because the shared set exists exactly
  // while boxes hold it.
  EXPECT_EQ(C3DBoxFaces::Current(), nullptr);
  // A fixed seed makes the generator give the same numbers in each run, so a failing round can be
  // repeated.
  std::mt19937 random(52);
  for (int round = 0; round < 20; ++round) {
    std::vector<foundation::CountedRef<C3DBoxGeometry>> boxes;
    const int count = 2 + round % 5;
    for (int i = 0; i < count; ++i) {
      // The first box is always a new one, which also keeps the modulo below from dividing by an
      // empty list's size. Later ones are new or cloned, since both ways must take a hold on the
      // set.
      if (i > 0 && random() % 2) {
        boxes.emplace_back(boxes[random() % boxes.size()]->Clone());
      } else {
        boxes.push_back(Make<C3DBoxGeometry>());
      }
    }
    // A plain pointer adds no reference, so the count below is exactly one per box. It must not be
    // used once the last box is gone.
    C3DBoxFaces* faces = C3DBoxFaces::Current();
    ASSERT_NE(faces, nullptr);
    EXPECT_EQ(faces->RefCount(), count);
    PrimitivePass pass;
    std::shuffle(boxes.begin(), boxes.end(), random);
    // Any box renders the shared faces; one release empties them for all, and the next
    // render builds them again.
    EXPECT_TRUE(pass.Render(*boxes[0], RENDERMODE_POLYGONS));
    // At most three faces of a box can look toward a camera at once; the others are culled.
    EXPECT_EQ(pass.List().GetCount(), 3);
    C3DPolygonMesh* face = faces->Face(3).Get();
    ASSERT_NE(face, nullptr);
    // The set alone owns the face mesh: neither the boxes nor the rendered list hold a reference
    // to it.
    EXPECT_EQ(face->RefCount(), 1);
    EXPECT_TRUE(pass.Render(*boxes.back(), RENDERMODE_WIREFRAME));
    EXPECT_EQ(faces->Face(3).Get(), face);
    if (round % 3 == 0) {
      EXPECT_TRUE(pass.Render(*boxes[count / 2], RENDERMODE_RELEASE));
      EXPECT_EQ(faces->Face(3).Get(), nullptr);
      // The faces must be built again before going on; otherwise Face(5) would be null and the
      // reference count checks on it would go through a null pointer.
      EXPECT_TRUE(pass.Render(*boxes[0], RENDERMODE_POLYGONS));
    }
    // This extra reference keeps one mesh alive beyond the set. Its count is 2 while the set holds
    // it too and falls to 1 when the set lets go, which makes the set's end visible.
    foundation::CountedRef<C3DPolygonMesh> held(faces->Face(5).Get());
    std::shuffle(boxes.begin(), boxes.end(), random);
    while (boxes.size() > 1) {
      boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(random() % boxes.size()));
      // Removing a box must give back exactly one hold, whichever box it is, and the set must stay
      // until the last one goes.
      EXPECT_EQ(faces->RefCount(), static_cast<int>(boxes.size()));
      EXPECT_EQ(held->RefCount(), 2);
      EXPECT_TRUE(pass.Render(*boxes[0], RENDERMODE_POLYGONS));
    }
    boxes.clear();
    EXPECT_EQ(C3DBoxFaces::Current(), nullptr);
    // The last box took the faces with it; only this hold is left.
    EXPECT_EQ(held->RefCount(), 1);
  }
}

TEST(Tessellation, PrimitiveNodesMakeTheirPrimitive) {
  struct Case {
    C3DNamedObject* (*factory)();
    uint32_t node, geometry;
  } cases[] = {{CreateConeNode, SCENETYPE_CONENODE, SCENETYPE_CONEGEOMETRY},
               {CreateCylinderNode, SCENETYPE_CYLINDERNODE, SCENETYPE_CYLINDERGEOMETRY},
               {CreateSphereNode, SCENETYPE_SPHERENODE, SCENETYPE_SPHEREGEOMETRY}};
  for (const Case& c : cases) {
    foundation::CountedRef<C3DNamedObject> object(c.factory());
    auto* node = dynamic_cast<C3DShapeNode*>(object.Get());
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetTypeId(), c.node);
    EXPECT_EQ(node->GetToleranceSetMark(), 1);
    auto* primitive = dynamic_cast<C3DRoundPrimitive*>(node->GetGeometry());
    ASSERT_NE(primitive, nullptr);
    EXPECT_EQ(primitive->GetTypeId(), c.geometry);
    EXPECT_EQ(primitive->GetTolerance(), 1);
    // A refused tolerance still answers true and keeps the tolerance and the geometry.
    node->SetToleranceSetMark(0);
    EXPECT_TRUE(node->SetTolerance(0));
    EXPECT_EQ(node->GetToleranceSetMark(), 1);
    EXPECT_EQ(node->GetTolerance(), 1);
    EXPECT_EQ(node->GetGeometry(), primitive);
    EXPECT_TRUE(node->SetTolerance(6));
    EXPECT_EQ(primitive->GetTolerance(), 6);
    // A node without a geometry gets a new one of its tolerance.
    node->SetGeometry(nullptr);
    // The node remembers its own tolerance apart from the geometry: -1 is refused, yet the new
    // primitive gets the 6 set earlier.
    EXPECT_TRUE(node->SetTolerance(-1));
    primitive = dynamic_cast<C3DRoundPrimitive*>(node->GetGeometry());
    ASSERT_NE(primitive, nullptr);
    EXPECT_EQ(primitive->GetTypeId(), c.geometry);
    EXPECT_EQ(primitive->GetTolerance(), 6);
    foundation::CountedRef<C3DShapeNode> copy(node->Clone());
    EXPECT_EQ(copy->GetTypeId(), c.node);
    // Cloning a node shares its geometry by pointer, so a change made through one node's primitive
    // shows in the other.
    EXPECT_EQ(copy->GetGeometry(), primitive);

    // Written and read back: the tolerance (even a negative one) as it was.
    primitive->SetTolerance(-7);
    foundation::CountedRef<C3DNamedObject> back = ReadObject(WrittenObjects({node}));
    auto* nodeBack = dynamic_cast<C3DShapeNode*>(back.Get());
    ASSERT_NE(nodeBack, nullptr);
    EXPECT_EQ(nodeBack->GetTypeId(), c.node);
    auto* primitiveBack = dynamic_cast<C3DRoundPrimitive*>(nodeBack->GetGeometry());
    ASSERT_NE(primitiveBack, nullptr);
    EXPECT_EQ(primitiveBack->GetTypeId(), c.geometry);
    EXPECT_EQ(primitiveBack->GetTolerance(), -7);
    C3DBounds bounds;
    EXPECT_EQ(primitiveBack->GetBounds(bounds), 1);
    EXPECT_EQ(bounds.maximum, (C3DVector{0.5f, 0.5f, 0.5f}));
    std::vector<uint8_t> bytes = WrittenObjects({primitive});
    // With its last 6 bytes gone the record is incomplete, and reading must answer null instead of
    // a half-filled primitive.
    bytes.resize(bytes.size() - 6);
    EXPECT_FALSE(ReadObject(bytes));
  }
}

TEST(Tessellation, ShapeNodesDrawTheirPrimitivesInTheDrawingModes) {
  // Mode 1 draws the wire frame of every part; mode 3 the faces toward the camera.
  for (C3DNamedObject* (*factory)() :
       {CreateConeNode, CreateCylinderNode, CreateSphereNode, CreateBoxNode, CreatePyramidNode}) {
    foundation::CountedRef<C3DNamedObject> object(factory());
    auto* node = static_cast<C3DShapeNode*>(object.Get());
    PrimitivePass pass;
    EXPECT_TRUE(pass.Render(*node->GetGeometry(), RENDERMODE_WIREFRAME)) << node->GetTypeId();
    // Wire frames arrive at the recorder as lines, while polygon mode fills the pass's list, so
    // the two modes are checked in different places.
    EXPECT_FALSE(pass.Recorder().Lines().empty()) << node->GetTypeId();
    EXPECT_TRUE(pass.Render(*node->GetGeometry(), RENDERMODE_POLYGONS)) << node->GetTypeId();
    EXPECT_GT(pass.List().GetCount(), 0) << node->GetTypeId();
  }
}

// Every face of a kept part names its vertices and has its normal.
void ExpectWholeParts(const C3DMeshParts& parts) {
  // An empty list passes here, unlike in ExpectOutwardFaces, because a build whose first
  // allocation fails may keep no part at all.
  for (const auto& part : parts) {
    ASSERT_TRUE(part);
    EXPECT_EQ(part->FaceNormals().GetCount(), part->GetFaceCount());
    for (uint16_t f = 0; f < part->GetFaceCount(); ++f) {
      const C3DMeshFace& face = part->GetFace(f);
      for (uint16_t k = 0; k < face.count; ++k) {
        EXPECT_LT(face.indices[k], part->GetVertexCount());
      }
    }
  }
}

TEST(Tessellation, FailedAllocationsKeepOnlyWholeParts) {
  struct Case {
    const char* what;
    size_t parts;
  } cases[] = {{"cone", 2}, {"cylinder", 3}, {"sphere", 1}, {"pyramid", 5}};
  for (const Case& c : cases) {
    bool finished = false;
    int failures = 0;
    // Each turn starts with a new geometry and fails one allocation later than the turn before.
    // The loop ends at the first n that leaves all parts built; the bound of 300 stops it if that
    // never happens, and the check on finished then reports it.
    for (int n = 1; n < 300 && !finished; ++n) {
      SCOPED_TRACE(::testing::Message() << c.what << " " << n);
      foundation::CountedRef<C3DGeometry> geometry;
      const std::string what = c.what;
      // Set must take its own reference within this statement, as the temporary from Make lets go
      // at its end.
      if (what == "cone") geometry.Set(Make<C3DConeGeometry>().Get());
      if (what == "cylinder") geometry.Set(Make<C3DCylinderGeometry>().Get());
      if (what == "sphere") geometry.Set(Make<C3DSphereGeometry>().Get());
      if (what == "pyramid") geometry.Set(Make<C3DPyramidGeometry>(4).Get());
      PrimitivePass pass;
      // Armed after the geometry and the pass exist, so n counts allocations from the render on.
      // It is cleared right after the render, since an n beyond the render's last allocation would
      // still be waiting.
      platform::FailNth(platform::FAULT_POOL_ALLOC, n);
      (void)pass.Render(*geometry, RENDERMODE_POLYGONS);
      platform::ClearFaults();
      const C3DMeshParts& parts = what == "pyramid"
                                      ? static_cast<C3DPyramidGeometry&>(*geometry).GetParts()
                                      : static_cast<C3DRoundPrimitive&>(*geometry).GetParts();
      ExpectWholeParts(parts);
      if (parts.size() == c.parts) {
        finished = true;
      } else {
        ++failures;
      }
    }
    EXPECT_TRUE(finished) << c.what;
    // At least one turn must have lost a part, otherwise the injected failure never reached the
    // building code.
    EXPECT_GT(failures, 0) << c.what;
  }
  // The shared box faces alike: a face that could not be made is missing until the set is
  // released.
  for (int n = 1; n < 100; ++n) {
    // The box of the previous turn is gone by now and took the shared set with it, so each n
    // starts without faces.
    foundation::CountedRef<C3DBoxGeometry> box = Make<C3DBoxGeometry>();
    PrimitivePass pass;
    platform::FailNth(platform::FAULT_POOL_ALLOC, n);
    (void)pass.Render(*box, RENDERMODE_POLYGONS);
    platform::ClearFaults();
    C3DMeshParts faces;
    for (uint16_t i = 0; i < C3DBoxFaces::kFaceCount; ++i) {
      if (box->GetFaces()->Face(i)) faces.push_back(box->GetFaces()->Face(i));
    }
    ExpectWholeParts(faces);
    // The release is needed before the second render: a set with some faces missing is not
    // completed by rendering again.
    EXPECT_TRUE(pass.Render(*box, RENDERMODE_RELEASE));
    EXPECT_TRUE(pass.Render(*box, RENDERMODE_POLYGONS));
    EXPECT_TRUE(box->GetFaces()->Face(5));
  }
}

}  // namespace
}  // namespace scene3d::testing
