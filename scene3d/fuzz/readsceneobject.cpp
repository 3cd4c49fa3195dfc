// The scene reader over mutated chunk streams on the memory stream. The first byte picks the
// kind asked for (-1 for any, up to 7, one beyond the table); the rest is a chunk stream of
// object chunks read one after the other, moving on by a byte after a chunk that fails, so
// that later back references meet what failed reads left in the table. Whatever reads back
// is written, read and written again, which must give the same bytes; read cameras are then
// updated, fitted, projected and converted to integers through the saturating helpers; read
// nodes are measured and size-queried, and read surfaces shade points under the read lights.
#include <cstdint>
#include <vector>

#include "buildtools/fuzz/fuzzkit.h"
#include "geometry/bounds.h"
#include "scene3d/bounds.h"
#include "scene3d/camera.h"
#include "scene3d/chunkstream.h"
#include "scene3d/fuzz/samplescene.h"
#include "scene3d/lightarray.h"
#include "scene3d/renderstate.h"
#include "scene3d/typeregistry.h"

namespace {

using scene3d::C3DNamedObject;
using ObjectList = std::vector<foundation::CountedRef<C3DNamedObject>>;

constexpr size_t kMaxObjects = 64;
constexpr int kMaxAttempts = 1024;

// The port must outlive the objects' use, since its table holds the shared ones.
ObjectList ReadAll(scene3d::CMemorySceneStream& port, int16_t kind, bool stopAtFailure) {
  scene3d::C3DChunkStream stream(port);
  ObjectList objects;
  for (int attempt = 0; attempt < kMaxAttempts && port.Remaining() > 0; ++attempt) {
    foundation::CountedRef<C3DNamedObject> object;
    const size_t before = port.Position();
    if (!scene3d::ReadSceneObject(stream, object, kind)) {
      FUZZ_CHECK(!object);
      if (stopAtFailure) break;
      if (port.Position() == before) (void)port.TakeBlock(1);
      continue;
    }
    FUZZ_CHECK(port.Position() > before);
    if (object && objects.size() < kMaxObjects) objects.push_back(object);
  }
  return objects;
}

std::vector<uint8_t> WriteAll(const ObjectList& objects) {
  scene3d::CMemorySceneStream port;
  scene3d::C3DChunkStream stream(port);
  for (const auto& object : objects) {
    int32_t id;
    FUZZ_CHECK(scene3d::WriteSceneObject(stream, id, *object));
  }
  return port.Bytes();
}

void ExerciseCamera(scene3d::C3DCamera& camera) {
  (void)scene3d::UpdateCameraTransform(camera);
  scene3d::C3DBounds box = {camera.Target(), {0, 0, 0}, camera.Eye()};
  scene3d::MinVector(camera.Target(), camera.Eye(), box.minimum);
  scene3d::MaxVector(camera.Target(), camera.Eye(), box.maximum);
  scene3d::FitCameraDepthRange(box, camera);
  (void)scene3d::UpdateCameraTransform(camera);
  scene3d::C3DVector points[3] = {camera.Target(), box.minimum, box.maximum};
  for (scene3d::C3DVector& p : points) scene3d::TransformPoint(p, camera.ViewMatrix());
  scene3d::ProjectSceneVertices(points, 3, 640, 480, camera);
  volatile int64_t sink = 0;
  for (const scene3d::C3DVector& p : points) {
    sink = sink + geometry::RoundToDevice(p.x) + geometry::RoundToLong(p.y) +
           geometry::TruncToLong(p.z);
  }
  scene3d::UnprojectSceneVertices(points, 3, 640, 480, camera);
}

// A size query and the bounds of the node's graph; both end, whatever the graph names.
void ExerciseNode(scene3d::C3DNode& node) {
  scene3d::C3DRenderState pass;
  scene3d::C3DSizeQuery query;
  if (pass.Init(node, nullptr, nullptr, nullptr, 1, 1, nullptr, scene3d::RENDERMODE_SIZEQUERY)) {
    pass.SetSizeQuery(&query);
    (void)scene3d::RenderNode(node, pass);
  }
  scene3d::C3DTraversalState walk;
  walk.Init(node);
  scene3d::C3DBounds bounds;
  if (node.GetBoundsWithMargin(walk, bounds)) {
    volatile int64_t sink = int64_t{geometry::RoundToDevice(bounds.minimum.x)} +
                            geometry::RoundToLong(bounds.maximum.z);
    (void)sink;
  }
  FUZZ_CHECK(walk.Depth() == 0);
}

void ExerciseSurface(const scene3d::C3DSurface& surface, const scene3d::C3DLightArray& lights) {
  const scene3d::C3DVector points[] = {{0, 0, 0}, {1, 2, 3}, {10, 0, 0}};
  for (const scene3d::C3DVector& p : points) {
    scene3d::SceneColour colour = {0, 0, 0};
    scene3d::SceneColour diffuse = {0, 0, 0};
    FUZZ_CHECK(surface.Shade(p, {0, 0, 1}, nullptr, {0, 0, 20}, &lights, colour, diffuse));
    volatile uint8_t sink = scene3d::ColourComponentToByte(colour.red) +
                            scene3d::ColourComponentToByte(colour.green) +
                            scene3d::ColourComponentToByte(diffuse.blue);
    (void)sink;
  }
}

// Copies of images and embedded objects write what the originals write.
void ExerciseCopies(const C3DNamedObject& object) {
  const auto* embedded = dynamic_cast<const scene3d::C3DEmbeddedObject*>(&object);
  const auto* image = dynamic_cast<const scene3d::C3DImage*>(&object);
  if (!embedded && !image) return;
  foundation::CountedRef<C3DNamedObject> copy;
  if (embedded) {
    std::unique_ptr<graphics::CAttribute> fill = scene3d::FillPartOf(embedded)->Clone();
    FUZZ_CHECK(fill && !fill->Equals(*fill));
    foundation::ByteWriter out;
    FUZZ_CHECK(fill->Write(out));
    foundation::ByteReader in(out.Bytes());
    scene3d::C3DEmbeddedObject back;
    FUZZ_CHECK(back.Read(in) && in.Remaining() == 0);
    copy.Set(static_cast<const C3DNamedObject&>(*embedded).Clone());
  } else {
    copy.Set(image->Clone());
  }
  if (!copy) return;
  // A copy is unnamed where the class says so: compare payloads through a fresh write.
  scene3d::CMemorySceneStream a;
  scene3d::CMemorySceneStream b;
  scene3d::C3DChunkStream sa(a);
  scene3d::C3DChunkStream sb(b);
  FUZZ_CHECK(object.Write(sa) == copy->Write(sb));
  FUZZ_CHECK(a.Bytes() == b.Bytes());
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  using namespace scene3d;
  const auto add = [&](const char* name, uint8_t kindByte,
                       const std::vector<const C3DNamedObject*>& objects) {
    CMemorySceneStream port;
    C3DChunkStream stream(port);
    for (const C3DNamedObject* object : objects) {
      int32_t id;
      FUZZ_CHECK(WriteSceneObject(stream, id, *object));
    }
    fuzzkit::Writer w;
    w.U8(kindByte).Bytes(port.Bytes());
    seeds.push_back({name, w.Str()});
  };
  foundation::CountedRef<C3DCamera> plain(static_cast<C3DCamera*>(CreateCamera()));
  add("camera", 1, {plain.Get()});

  foundation::CountedRef<C3DCamera> shared(static_cast<C3DCamera*>(CreateCamera()));
  const foundation::CountedRef<C3DCamera> secondHolder = shared;
  FUZZ_CHECK(SetObjectName(*shared, "Camera 1"));
  SetCameraProjection(*shared, PROJECTION_PARALLEL);
  SetCameraViewWidth(*shared, 4.0);
  SetCameraStoredFlag(*shared, false);
  add("shared_named_parallel", 0, {shared.Get(), shared.Get(), plain.Get()});

  foundation::CountedRef<C3DCamera> degenerate(static_cast<C3DCamera*>(CreateCamera()));
  SetCameraTarget(*degenerate, degenerate->Eye());
  SetCameraViewWidth(*degenerate, 0.0);
  add("degenerate", 2, {degenerate.Get()});

  const auto graph = sample::Graph();
  add("graph", 0, {graph.Get()});
  std::vector<const C3DNamedObject*> objects;
  const auto lights = sample::Lights();
  for (const auto& light : lights) objects.push_back(light.Get());
  add("lights", 4, objects);
  const auto specular = sample::Make<C3DSpecularMaterial>();
  const auto material = sample::Make<C3DMaterial>();
  const auto plainSurface = sample::Make<C3DPlainSurface>();
  objects.push_back(specular.Get());
  objects.push_back(material.Get());
  objects.push_back(plainSurface.Get());
  add("lights_and_surfaces", 0, objects);
  const auto mesh = sample::Make<C3DPolygonMesh>();
  FUZZ_CHECK(BuildExtrusionMesh(sample::Ring(6, 3), {1, 0, 4}, 3, true, true, true, 0.5, 1.5, false,
                                *mesh));
  add("mesh", 3, {mesh.Get(), mesh.Get()});
  const auto band = sample::BandAndLines(material.Get());
  add("band_and_lines", 0, {band.Get()});
  const auto embedded = sample::FilledEmbedded();
  add("embedded", 6, {embedded.Get(), embedded.Get()});
  const auto image = sample::SmallImage();
  add("image", 7, {image.Get()});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  if (size < 1) return 0;
  const int16_t kind = static_cast<int16_t>(data[0] % 9 - 1);
  scene3d::CMemorySceneStream input(data + 1, size - 1);
  const ObjectList objects = ReadAll(input, kind, false);
  if (objects.empty()) return 0;

  const std::vector<uint8_t> written = WriteAll(objects);
  scene3d::CMemorySceneStream again(written);
  const ObjectList reread = ReadAll(again, scene3d::SCENEKIND_ANY, true);
  FUZZ_CHECK(again.Remaining() == 0 && reread.size() == objects.size());
  FUZZ_CHECK(WriteAll(reread) == written);

  scene3d::C3DLightArray lights;
  for (const auto& object : objects) {
    if (object->GetTypeId() == scene3d::SCENETYPE_CAMERA) {
      ExerciseCamera(static_cast<scene3d::C3DCamera&>(*object));
    }
    if (auto* node = dynamic_cast<scene3d::C3DNode*>(object.Get())) ExerciseNode(*node);
    if (dynamic_cast<scene3d::C3DLight*>(object.Get())) (void)lights.Append(object.Get());
    ExerciseCopies(*object);
  }
  for (const auto& object : objects) {
    if (auto* surface = dynamic_cast<scene3d::C3DSurface*>(object.Get())) {
      ExerciseSurface(*surface, lights);
    }
  }
  return 0;
}
