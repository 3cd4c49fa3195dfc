/*
 * Checks the polygon mesh through its life: adding faces with their normals, inserting vertices,
 * answering size and bounds queries, copying, and being written to and read from a stream. Stream
 * tests start from the bytes of a good mesh, compare them with what a read or a copy writes again,
 * or damage chosen bytes and expect the read to fail or repair itself. The rules checked
 * throughout are that face indices name existing vertices and that there is one normal for each
 * face. The last test checks that these hold when memory runs out at any point of a copy or read.
 */
#include "scene3d/polygonmesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "foundation/alloc.h"
#include "platform/platform.h"
#include "scene3d/node.h"
#include "scene3d/renderstate.h"
#include "scene3d/tests/scenetesthelpers.h"

namespace scene3d {
namespace {

using testing::Longs;
using testing::ReadObject;
using testing::WrittenObjects;

foundation::CountedRef<C3DPolygonMesh> MeshOf(std::initializer_list<C3DVector> vertices) {
  foundation::CountedRef<C3DPolygonMesh> mesh(foundation::TryNew<C3DPolygonMesh>().release());
  for (const C3DVector& v : vertices) {
    EXPECT_TRUE(mesh->Vertices().Append(v));
    // Vertices go straight into the array, so the bounds have to be extended alongside them. The
    // bounds and copy tests below rely on it.
    ExtendBounds(mesh->Bounds(), mesh->Bounds(), v);
  }
  return mesh;
}

std::vector<int16_t> FaceOf(const C3DPolygonMesh& mesh, uint16_t i) {
  const C3DMeshFace& face = mesh.GetFace(i);
  return std::vector<int16_t>(face.indices, face.indices + face.count);
}

// Returns the size of the buffer when the pattern is absent, which is why callers compare the
// result with bytes.size().
size_t Find(const std::vector<uint8_t>& bytes, const std::vector<uint8_t>& pattern) {
  return static_cast<size_t>(
      std::search(bytes.begin(), bytes.end(), pattern.begin(), pattern.end()) - bytes.begin());
}

TEST(PolygonMesh, FaceNormalsComeFromTheFirstThreeCornersOrFromEveryCorner) {
  auto mesh = MeshOf({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  const int16_t triangle[] = {0, 1, 3};
  const int16_t square[] = {0, 1, 2, 3};
  ASSERT_TRUE(mesh->AddFace(triangle, 3, false));
  ASSERT_TRUE(mesh->AddFace(square, 4, false));
  ASSERT_TRUE(mesh->AddFace(square, 4, true));
  ASSERT_EQ(mesh->GetFaceCount(), 3);
  ASSERT_EQ(mesh->FaceNormals().GetCount(), 3);
  EXPECT_EQ(mesh->FaceNormals()[0], (C3DVector{0, 0, 1}));
  // The normals are not scaled to unit length. With false, the cross products at the square's four
  // corners add up to 4; with true, only the first three corners count and give 1. The triangle
  // gives 1 even with false, so three corners are not summed.
  EXPECT_EQ(mesh->FaceNormals()[1], (C3DVector{0, 0, 4}));
  EXPECT_EQ(mesh->FaceNormals()[2], (C3DVector{0, 0, 1}));
  EXPECT_EQ(FaceOf(*mesh, 1), (std::vector<int16_t>{0, 1, 2, 3}));

  // Corners that name no vertex, and faces without corners, are refused.
  const int16_t past[] = {0, 1, 4};
  const int16_t negative[] = {0, -1, 2};
  // There are four vertices, so index 4 is one past the end. A refused face must add neither
  // indices nor a normal, or the two arrays would fall out of step.
  EXPECT_FALSE(mesh->AddFace(past, 3, true));
  EXPECT_FALSE(mesh->AddFace(negative, 3, true));
  EXPECT_FALSE(mesh->AddFace(square, 0, true));
  EXPECT_EQ(mesh->GetFaceCount(), 3);
  EXPECT_EQ(mesh->FaceNormals().GetCount(), 3);
}

TEST(PolygonMesh, SizesBoundsAndInsertedVertices) {
  auto mesh = MeshOf({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 2, 2}, {3, 0, 0}, {0, 3, -1}});
  foundation::CountedRef<C3DNode> root(foundation::TryNew<testing::CTestNode>().release());
  C3DRenderState state;
  ASSERT_TRUE(state.Init(*root, nullptr, nullptr, nullptr, 1, 1, nullptr, RENDERMODE_SIZEQUERY));
  // In this mode the mesh needs somewhere to put its figures, so the query fails until one is
  // attached.
  EXPECT_FALSE(mesh->QuerySize(state));
  C3DSizeQuery query;
  state.SetSizeQuery(&query);
  const int16_t face[] = {0, 2, 5};
  ASSERT_TRUE(mesh->AddFace(face, 3, true));
  ASSERT_TRUE(mesh->QuerySize(state));
  EXPECT_EQ(query.memory, 0);
  EXPECT_EQ(query.polygons, 1);
  EXPECT_EQ(query.vertices, 6);
  EXPECT_EQ(query.flagB, 1);
  EXPECT_EQ(query.flagC, 1);
  for (int i = 0; i < 8; ++i) ASSERT_TRUE(mesh->AddFace(face, 3, true));
  // Cleared so that the figures checked next come from Render alone, which in the size query mode
  // fills in the same structure.
  query = {};
  ASSERT_TRUE(mesh->Render(state));
  EXPECT_EQ(query.memory, 1164);
  EXPECT_EQ(query.polygons, 9);

  C3DBounds out;
  // The result is 6 for six vertices and 0 for a mesh without any, so a caller can tell that empty
  // bounds mean nothing.
  EXPECT_EQ(mesh->GetBounds(out), 6);
  EXPECT_EQ(out.minimum, (C3DVector{0, 0, -1}));
  EXPECT_EQ(out.maximum, (C3DVector{3, 3, 2}));
  auto empty = MeshOf({});
  EXPECT_EQ(empty->GetBounds(out), 0);

  // Gives the mesh one normal per vertex, so that the insertion has something to drop.
  ASSERT_TRUE(mesh->VertexNormals().SetSize(6));
  ASSERT_TRUE(mesh->InsertVertex(2, {9, 9, 9}));
  EXPECT_EQ(mesh->GetVertexCount(), 7);
  EXPECT_EQ(mesh->Vertices()[2], (C3DVector{9, 9, 9}));
  EXPECT_EQ(mesh->Vertices()[3], (C3DVector{0, 1, 0}));
  // Indices at or after the insertion point move up by one: {0, 2, 5} becomes {0, 3, 6}, so the
  // faces keep their old corners.
  for (uint16_t i = 0; i < 9; ++i) EXPECT_EQ(FaceOf(*mesh, i), (std::vector<int16_t>{0, 3, 6}));
  // The vertex normals no longer match one per vertex: the renderer makes them again.
  EXPECT_EQ(mesh->VertexNormals().GetCount(), 0);
  // Beyond the end the vertex goes last.
  ASSERT_TRUE(mesh->InsertVertex(100, {5, 5, 5}));
  EXPECT_EQ(mesh->Vertices()[7], (C3DVector{5, 5, 5}));
}

TEST(PolygonMesh, StreamRoundTripAndCopies) {
  auto mesh = MeshOf({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 1}});
  const int16_t quad[] = {0, 1, 2, 3};
  const int16_t tri[] = {3, 1, 0};
  ASSERT_TRUE(mesh->AddFace(quad, 4, false));
  ASSERT_TRUE(mesh->AddFace(tri, 3, true));
  ASSERT_TRUE(mesh->VertexNormals().SetSize(4));
  mesh->VertexNormals()[1] = {0, 0, 1};
  mesh->SetClosedSolid(false);
  const std::vector<uint8_t> bytes = WrittenObjects({mesh.Get()});
  // The face count chunk, then each face's chunk: header, count, indices.
  EXPECT_LT(Find(bytes, Longs({SCENETYPE_POLYGONMESH, 2})), bytes.size());
  // The length 10 is two bytes of corner count plus four indices of two bytes, low byte first. The
  // count 4 follows the eight header bytes.
  const std::vector<uint8_t> firstFace = {0x68, 0x10, 0, 0, 10, 0, 0, 0, 4,
                                          0,    0,    0, 1, 0,  2, 0, 3, 0};
  EXPECT_LT(Find(bytes, firstFace), bytes.size());

  const auto read = ReadObject(bytes, SCENEKIND_GEOMETRY);
  ASSERT_TRUE(read);
  const auto& back = dynamic_cast<const C3DPolygonMesh&>(*read);
  ASSERT_EQ(back.GetVertexCount(), 4);
  ASSERT_EQ(back.GetFaceCount(), 2);
  EXPECT_EQ(FaceOf(back, 0), (std::vector<int16_t>{0, 1, 2, 3}));
  EXPECT_EQ(FaceOf(back, 1), (std::vector<int16_t>{3, 1, 0}));
  // The quad's normal was summed over all corners, and it comes back unchanged along with the
  // triangle's, so a reader doesn't depend on knowing which way was chosen.
  EXPECT_EQ(back.FaceNormals()[0], mesh->FaceNormals()[0]);
  EXPECT_EQ(back.FaceNormals()[1], mesh->FaceNormals()[1]);
  EXPECT_EQ(back.VertexNormals()[1], (C3DVector{0, 0, 1}));
  EXPECT_EQ(back.Vertices()[3], (C3DVector{0, 4, 1}));
  // The stream keeps no bounds: they are taken from the vertices read.
  EXPECT_EQ(back.Bounds().minimum, (C3DVector{0, 0, 0}));
  EXPECT_EQ(back.Bounds().maximum, (C3DVector{4, 4, 1}));
  // Writing the mesh that was read must give the same bytes, which also covers fields not compared
  // one by one above.
  EXPECT_EQ(WrittenObjects({read.Get()}), bytes);

  foundation::CountedRef<C3DPolygonMesh> copy(mesh->Clone());
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->RefCount(), 1);
  EXPECT_FALSE(copy->IsClosedSolid());
  ASSERT_EQ(copy->GetFaceCount(), 2);
  // The copy needs its own index storage, because the original is released below before the copy
  // is written.
  EXPECT_NE(copy->GetFace(0).indices, mesh->GetFace(0).indices);
  EXPECT_EQ(FaceOf(*copy, 1), (std::vector<int16_t>{3, 1, 0}));
  EXPECT_EQ(copy->Bounds(), mesh->Bounds());
  mesh.Release();
  EXPECT_EQ(WrittenObjects({copy.Get()}), bytes);
}

TEST(PolygonMesh, DamagedFacesFailTheRead) {
  auto mesh = MeshOf({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  const int16_t tri[] = {0, 1, 2};
  ASSERT_TRUE(mesh->AddFace(tri, 3, true));
  const std::vector<uint8_t> bytes = WrittenObjects({mesh.Get()});
  const size_t faceAt = Find(bytes, {0x68, 0x10, 0, 0, 8, 0, 0, 0, 3, 0});
  ASSERT_LT(faceAt, bytes.size());
  // The two bytes just before the first face's chunk hold the number of faces, here 1.
  const size_t countAt = faceAt - 2;
  ASSERT_EQ(bytes[countAt], 1);
  struct Case {
    const char* what;
    size_t at;
    uint8_t low;
    uint8_t high;
  };
  // The corner count starts 8 bytes into the face chunk and the indices at 10, so offset 12 is the
  // second index. Values are low byte first: FE FF is -2 and 00 80 is -32768. With three vertices,
  // index 3 is the first invalid one.
  const Case cases[] = {
      {"no corners", faceAt + 8, 0, 0},
      {"negative corner count", faceAt + 8, 0xFE, 0xFF},
      {"an index past the vertices", faceAt + 12, 3, 0},
      {"a negative index", faceAt + 12, 0xFF, 0xFF},
      {"the most negative index", faceAt + 12, 0x00, 0x80},
      {"a negative face count", countAt, 0xFF, 0xFF},
      {"more faces than chunks", countAt, 2, 0},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> damaged = bytes;
    damaged[c.at] = c.low;
    damaged[c.at + 1] = c.high;
    EXPECT_FALSE(ReadObject(damaged, SCENEKIND_GEOMETRY)) << c.what;
  }
  // Face normals that do not match the faces are made again; vertex normals that do not
  // match the vertices are dropped.
  std::vector<uint8_t> noNormals = bytes;
  // The face normals' array chunk (the third) holds one vector: make it hold none.
  size_t at = 8;
  for (int array = 0; array < 2; ++array) {
    const uint32_t size = uint32_t{noNormals[at + 4]} | uint32_t{noNormals[at + 5]} << 8;
    at += 8 + size;
  }
  ASSERT_EQ(noNormals[at + 8], 1);
  // Only the two bytes of the count remain, so the length becomes 2, the count 0, and the twelve
  // bytes of the vector, from 10 up to 22, are removed.
  noNormals[at + 4] = 2;
  noNormals[at + 8] = 0;
  noNormals.erase(noNormals.begin() + static_cast<std::ptrdiff_t>(at + 10),
                  noNormals.begin() + static_cast<std::ptrdiff_t>(at + 22));
  const auto read = ReadObject(noNormals, SCENEKIND_GEOMETRY);
  ASSERT_TRUE(read);
  const auto& back = static_cast<const C3DPolygonMesh&>(*read);
  ASSERT_EQ(back.FaceNormals().GetCount(), 1);
  EXPECT_EQ(back.FaceNormals()[0], (C3DVector{0, 0, 1}));
}

TEST(PolygonMesh, CopiesAndReadsThatRunOutOfMemoryKeepTheirInvariants) {
  foundation::CountedRef<C3DPolygonMesh> mesh(foundation::TryNew<C3DPolygonMesh>().release());
  for (int i = 0; i < 40; ++i) {
    ASSERT_TRUE(mesh->Vertices().Append({static_cast<float>(i), static_cast<float>(i % 3), 0}));
  }
  // Small blocks make the face indices need many separate allocations, so that failures can also
  // strike in the middle of the faces.
  mesh->SetPoolBlockSize(32);
  for (int16_t i = 0; i + 3 < 40; ++i) {
    const int16_t face[] = {i, static_cast<int16_t>(i + 1), static_cast<int16_t>(i + 3)};
    ASSERT_TRUE(mesh->AddFace(face, 3, true));
  }
  const std::vector<uint8_t> bytes = WrittenObjects({mesh.Get()});
  int n = 1;
  for (; n < 200; ++n) {
    SCOPED_TRACE(n);
    // The count runs on from the copy into the read: if the copy makes 12 allocations, n = 13
    // fails the first one of the read.
    platform::FailNth(platform::FAULT_POOL_ALLOC, n);
    foundation::CountedRef<C3DPolygonMesh> copy(mesh->Clone());
    const auto read = ReadObject(bytes, SCENEKIND_GEOMETRY);
    platform::ClearFaults();
    // A copy may come back incomplete, but what it has must be consistent: one normal per face,
    // and each face equal to the original's with the same number.
    if (copy) {
      EXPECT_EQ(copy->FaceNormals().GetCount(), copy->GetFaceCount());
      for (uint16_t f = 0; f < copy->GetFaceCount(); ++f) {
        EXPECT_EQ(FaceOf(*copy, f), FaceOf(*mesh, f));
      }
      // Without its vertices a copy keeps no face either.
      EXPECT_TRUE(copy->GetVertexCount() == 40 || copy->GetFaceCount() == 0);
    }
    // A read has no such middle state: it gives nothing or a mesh that writes the same bytes.
    if (read) {
      EXPECT_EQ(WrittenObjects({read.Get()}), bytes);
    }
    if (copy && read && copy->GetFaceCount() == mesh->GetFaceCount()) break;
  }
  // Shows that the loop ended because both the copy and the read went through whole, not because
  // it ran out of tries.
  EXPECT_LT(n, 200);
}

}  // namespace
}  // namespace scene3d
