// A scene from a chunk stream: the reader stays within the bytes and refuses what does not
// fit; a scene that reads writes back to bytes that read and write again to the same bytes,
// and renders into polygons within the polls its progress callback allows, every float
// reaching an integer through the saturating conversions.
//
// Input: a byte of request flags for the render, a byte of polls allowed (bits 0 to 2) and
// the raster mode (bit 3: 5, else 4), then the scene's stream form.
#include <string>
#include <vector>

#include "buildtools/fuzz/fuzzkit.h"
#include "geometry/bounds.h"
#include "graphics/rendercontext.h"
#include "scene3d/chunkstream.h"
#include "scene3d/fuzz/samplescene.h"
#include "scene3d/renderstate.h"
#include "scene3d/scene.h"

namespace {

using namespace scene3d;

int g_pollsLeft = 0;

int16_t Poll(graphics::CRenderContext*) {
  return g_pollsLeft-- > 0 ? 1 : 0;
}

bool Take(const geometry::Path& path, const SceneColour&, void*) {
  FUZZ_CHECK(path.count() > 0);
  return true;
}

std::vector<uint8_t> Written(const C3DScene& scene, bool& ok) {
  CMemorySceneStream port;
  C3DChunkStream stream(port);
  ok = scene.Write(stream);
  return port.Bytes();
}

void Run(const uint8_t* data, size_t size) {
  fuzzkit::Input in(data, size);
  const uint16_t requestFlags = in.U8();
  const uint8_t second = in.U8();
  const int polls = second & 7;
  const int16_t rasterMode = (second & 8) ? RENDERMODE_RASTER_PIXELS : RENDERMODE_RASTER_VERTICES;
  const std::string_view rest = in.Rest();
  CMemorySceneStream port(reinterpret_cast<const uint8_t*>(rest.data()), rest.size());
  C3DChunkStream stream(port);
  C3DScene scene;
  if (!scene.Read(stream)) return;
  FUZZ_CHECK(scene.GetPolygonCache()->GetCount() == 0);
  FUZZ_CHECK(!(scene.GetFlags() & SCENEFLAG_LIGHTSCHANGED));

  bool wrote = false;
  const std::vector<uint8_t> first = Written(scene, wrote);
  FUZZ_CHECK(wrote == (scene.GetRootNode() && scene.GetCamera()));
  if (wrote) {
    CMemorySceneStream again(first);
    C3DChunkStream againStream(again);
    C3DScene reread;
    FUZZ_CHECK(reread.Read(againStream) && again.Remaining() == 0);
    bool rewrote = false;
    FUZZ_CHECK(Written(reread, rewrote) == first && rewrote);
  }

  C3DBounds bounds;
  for (int16_t level = SCENELEVEL_MODEL; level <= SCENELEVEL_PROJECTED; ++level) {
    if (!scene.GetBounds(level, bounds)) continue;
    volatile int64_t sink = int64_t{geometry::RoundToDevice(bounds.minimum.x)} +
                            geometry::RoundToLong(bounds.maximum.y) +
                            geometry::TruncToLong(bounds.centre.z);
    (void)sink;
  }
  graphics::CRenderContext context;
  context.SwapHookField(Poll);
  g_pollsLeft = polls;
  for (const int16_t detail : {1, 3})
    (void)scene.RenderScene(&context, requestFlags, detail, Take, nullptr);
  // One raster mode over a small device area: every edge walk stays within it.
  context.SetClipRectDevice({0, 0, 64, 48});
  g_pollsLeft = 64 * polls;
  (void)scene.Render(&context, requestFlags, rasterMode);
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  // A scene whose root is a reference to nothing: it reads, and has nothing to write.
  C3DScene scene;
  fuzzkit::Writer w;
  w.U8(0).U8(7);
  const uint8_t head[] = {0x3C, 0x10, 0x00, 0xC0, 0x3C, 0x10, 0, 0, 14, 0,    0,    0,    1,
                          0,    7,    0,    0,    0,    0x40, 1, 0, 0,  0x10, 0xFF, 0xFF, 0xFF};
  w.Bytes(std::string_view(reinterpret_cast<const char*>(head), sizeof head));
  // The root: a node chunk that refers back to an empty entry.
  w.U32(0xC000103Eu).U32(0xFFFFFFFFu).U32(0xC000103Fu);
  CMemorySceneStream cameraPort;
  C3DChunkStream cameraStream(cameraPort);
  int32_t id;
  (void)WriteSceneObject(cameraStream, id, *scene.GetCamera());
  w.Bytes(cameraPort.Bytes());
  // One light, likewise a reference to nothing.
  w.U32(0xC0001012u).U32(0xFFFFFFFEu).U32(0xC0001013u);
  seeds.push_back({"empty-root", w.Str()});

  // A scene of every node, surface, light and mesh class.
  C3DScene full;
  const auto graph = sample::Graph();
  full.SetRootNode(graph.Get());
  for (const auto& light : sample::Lights()) full.AddLight(light.Get());
  bool wrote = false;
  const std::vector<uint8_t> bytes = Written(full, wrote);
  FUZZ_CHECK(wrote);
  fuzzkit::Writer sample;
  sample.U8(0).U8(7).Bytes(bytes);
  seeds.push_back({"every-class", sample.Str()});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  Run(data, size);
  return 0;
}
