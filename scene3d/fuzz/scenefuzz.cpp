/*
 * Feeds arbitrary bytes to the scene reader and checks that what it accepts survives a round trip.
 * RunSceneReaderInput reads objects from the input, writes them to a new stream, reads that back
 * and compares a second writing with the first, then puts the cameras through the projection code.
 * MakeSceneReaderSeeds builds starting inputs in the same layout with the real writer. A check
 * that fails ends the process through Require.
 */
#include "scene3d/fuzz/scenefuzz.h"

#include <cstdlib>

#include "geometry/bounds.h"
#include "scene3d/bounds.h"
#include "scene3d/camera.h"
#include "scene3d/chunkstream.h"
#include "scene3d/typeregistry.h"

namespace scene3d {

namespace {

constexpr size_t kMaxObjects = 64;
constexpr int kMaxAttempts = 1024;

// Works in every build, unlike assert, which NDEBUG removes.
void Require(bool condition) {
  if (!condition) std::abort();
}

// Reads object chunks one after the other. After a failure the reader moves on by a byte,
// as a later scene in the same drawing stream would start elsewhere; the table keeps what
// was stored, so later back references meet what earlier failures left behind. The port
// must outlive the objects' use, since its table holds the shared ones.
std::vector<foundation::CountedRef<C3DNamedObject>> ReadAll(CMemorySceneStream& port, int16_t kind,
                                                            bool stopAtFailure) {
  C3DChunkStream stream(port);
  std::vector<foundation::CountedRef<C3DNamedObject>> objects;
  for (int attempt = 0; attempt < kMaxAttempts && port.Remaining() > 0; ++attempt) {
    foundation::CountedRef<C3DNamedObject> object;
    const size_t before = port.Position();
    if (!ReadSceneObject(stream, object, kind)) {
      Require(!object);
      if (stopAtFailure) break;
      // Without this step, a failure that consumed nothing could repeat at the same place until
      // the attempts ran out.
      if (port.Position() == before) (void)port.TakeBlock(1);
      continue;
    }
    Require(port.Position() > before);
    // A read can succeed without giving an object. Objects past the 64th are still read but not
    // kept, which bounds the writing that follows.
    if (object && objects.size() < kMaxObjects) objects.push_back(object);
  }
  return objects;
}

std::vector<uint8_t> WriteAll(const std::vector<foundation::CountedRef<C3DNamedObject>>& objects) {
  CMemorySceneStream port;
  C3DChunkStream stream(port);
  for (const auto& object : objects) {
    int32_t id;
    Require(WriteSceneObject(stream, id, *object));
  }
  return port.Bytes();
}

// Projected values reach integers only through the saturating conversions.
void ExerciseCamera(C3DCamera& camera) {
  (void)UpdateCameraTransform(camera);
  // Target and eye are only starting values: neither need be the smaller, so the next two calls
  // sort them component by component.
  C3DBounds box = {camera.Target(), {0, 0, 0}, camera.Eye()};
  MinVector(camera.Target(), camera.Eye(), box.minimum);
  MaxVector(camera.Target(), camera.Eye(), box.maximum);
  // This changes the camera, so its transform is updated again before the view matrix is used.
  FitCameraDepthRange(box, camera);
  (void)UpdateCameraTransform(camera);
  C3DVector points[3] = {camera.Target(), box.minimum, box.maximum};
  for (C3DVector& p : points) TransformPoint(p, camera.ViewMatrix());
  ProjectSceneVertices(points, 3, 640, 480, camera);
  // Volatile, so that the compiler cannot drop the conversions as unused.
  volatile int64_t sink = 0;
  for (const C3DVector& p : points) {
    sink = sink + geometry::RoundToDevice(p.x) + geometry::RoundToLong(p.y) +
           geometry::TruncToLong(p.z);
  }
  UnprojectSceneVertices(points, 3, 640, 480, camera);
}

}  // namespace

int RunSceneReaderInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // The remainder is 0 to 8: byte 0 gives -1, byte 1 gives 0 and byte 13 gives 3.
  const int16_t kind = static_cast<int16_t>(data[0] % 9 - 1);
  // Declared before the objects read from it, so it is destroyed after them.
  CMemorySceneStream input(data + 1, size - 1);
  const std::vector<foundation::CountedRef<C3DNamedObject>> objects = ReadAll(input, kind, false);
  if (objects.empty()) return 0;

  const std::vector<uint8_t> written = WriteAll(objects);
  CMemorySceneStream again(written);
  const std::vector<foundation::CountedRef<C3DNamedObject>> reread =
      ReadAll(again, SCENEKIND_ANY, true);
  Require(again.Remaining() == 0 && reread.size() == objects.size());
  Require(WriteAll(reread) == written);

  // Comes after the round trip, because fitting the depth range alters the cameras.
  for (const auto& object : objects) {
    if (object->GetTypeId() == SCENETYPE_CAMERA) ExerciseCamera(static_cast<C3DCamera&>(*object));
  }
  return 0;
}

std::vector<std::vector<uint8_t>> MakeSceneReaderSeeds() {
  std::vector<std::vector<uint8_t>> seeds;
  const auto add = [&](uint8_t kindByte, const std::vector<const C3DNamedObject*>& objects) {
    CMemorySceneStream port;
    C3DChunkStream stream(port);
    for (const C3DNamedObject* object : objects) {
      int32_t id;
      Require(WriteSceneObject(stream, id, *object));
    }
    // The kind byte goes first, where RunSceneReaderInput looks for it.
    std::vector<uint8_t> seed = {kindByte};
    seed.insert(seed.end(), port.Bytes().begin(), port.Bytes().end());
    seeds.push_back(std::move(seed));
  };
  foundation::CountedRef<C3DCamera> plain(static_cast<C3DCamera*>(CreateCamera()));
  add(1, {plain.Get()});

  foundation::CountedRef<C3DCamera> shared(static_cast<C3DCamera*>(CreateCamera()));
  // The list given to add holds bare pointers, so this copy is what gives the camera a second
  // reference.
  const foundation::CountedRef<C3DCamera> secondHolder = shared;
  Require(SetObjectName(*shared, "Camera 1"));
  SetCameraProjection(*shared, PROJECTION_PARALLEL);
  SetCameraViewWidth(*shared, 4.0);
  SetCameraStoredFlag(*shared, false);
  add(0, {shared.Get(), shared.Get(), plain.Get()});

  foundation::CountedRef<C3DCamera> degenerate(static_cast<C3DCamera*>(CreateCamera()));
  // With the target on the eye, the view direction has no length.
  SetCameraTarget(*degenerate, degenerate->Eye());
  SetCameraViewWidth(*degenerate, 0.0);
  add(2, {degenerate.Get()});
  return seeds;
}

}  // namespace scene3d
