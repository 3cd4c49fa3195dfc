// Scenes for the tests of the library's 3D code: a lit box that renders into polygons, held
// by extended scene data, and the bytes a body writes into a drawing stream, read back.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "document/groupsymbol.h"
#include "document/rectshape.h"
#include "foundation/alloc.h"
#include "foundation/taskregistry.h"
#include "renderlib/scenedata.h"
#include "renderlib/scenesymbol.h"
#include "renderlib/symbolnodes.h"
#include "scene3d/groupnode.h"
#include "scene3d/light.h"
#include "scene3d/material.h"
#include "scene3d/primitives.h"
#include "stream/fuzz/streamkit.h"
#include "stream/tests/streamfixture.h"
#include "text/textsymbolstream.h"

namespace scenetest {

template <class T, class... Args>
foundation::CountedRef<T> Make(Args&&... args) {
  return foundation::CountedRef<T>(foundation::TryNew<T>(std::forward<Args>(args)...).release());
}

// A box of side 200 under a white light, seen from the front of extended data.
inline void PutLitBox(renderlib::C3DSceneData& data) {
  foundation::CountedRef<scene3d::C3DNamedObject> object(scene3d::CreateBoxNode());
  auto* box = static_cast<scene3d::C3DShapeNode*>(object.Get());
  scene3d::ScaleMatrix(200, 200, 200, 0, box->GetMatrix());
  scene3d::RotateMatrixY(0.5, box->GetMatrix());
  box->SetMaterial(Make<scene3d::C3DSpecularMaterial>().Get());
  data.Scene().SetRootNode(box);
  auto light = Make<scene3d::C3DLight>();
  light->SetDirection(1, 2, 3);
  data.Scene().AddLight(light.Get());
  data.Scene().SetViewport(0, 0, 800, -800);
}

inline renderlib::C3DSceneDataEx* NewLitBox() {
  auto* data = foundation::TryNewShared<renderlib::C3DSceneDataEx>();
  PutLitBox(*data);
  return data;
}

// A group of an extruded and a revolved rectangle under a light given in percent.
inline renderlib::C3DSceneDataEx* NewSymbolScene() {
  auto* data = foundation::TryNewShared<renderlib::C3DSceneDataEx>();
  auto group = Make<scene3d::C3DGroupNode>();
  const auto rect = [](int32_t right) {
    return foundation::TryNewShared<document::CGroupSymbol>(
        foundation::TryNew<document::CRectShape>(geometry::BoundsL{0, 0, right, 300}, 0).release());
  };
  auto extruded = Make<renderlib::C3DExtrudedSymbolNode>();
  extruded->SetSymbol(rect(400));
  extruded->m_depth = 200;
  EXPECT_TRUE(group->AddChild(extruded.Get()));
  auto revolved = Make<renderlib::C3DRevolvedSymbolNode>();
  revolved->SetSymbol(rect(100));
  scene3d::ScaleMatrix(1, 1, 1, 0, revolved->GetMatrix());
  revolved->GetMatrix().m[3][0] = 400;
  EXPECT_TRUE(group->AddChild(revolved.Get()));
  group->SetMaterial(Make<scene3d::C3DSpecularMaterial>().Get());
  data->Scene().SetRootNode(group.Get());
  auto light = Make<renderlib::C3DSymbolLight>();
  light->SetDrawingColour(graphics::MakeRgbColor(255, 255, 255));
  data->Scene().AddLight(light.Get());
  data->Scene().SetViewport(0, 0, 1600, -1600);
  return data;
}

// The chunk "test" a body wrote, as a file of the drawing format.
inline std::string Written(const std::function<void(stream::CDrawingStream&)>& body) {
  return streamtest::WriteChunk(stream::BLOCKMETHOD_STORED, body);
}
// The decoded bytes of that chunk.
inline std::string Payload(const std::string& file) {
  return streamkit::ChunkData(file);
}

// A task registry with the drawing files' handlers and the library's scene classes, as the
// library's start-up makes them.
class SceneRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    foundation::CreateTaskRegistry(m_registry);
    text::RegisterTextFileHandlers();
    renderlib::RegisterConvertSceneTypes();
  }
  void TearDown() override { foundation::DestroyTaskRegistry(m_registry); }

  std::unique_ptr<foundation::TaskRegistry> m_registry;
};

}  // namespace scenetest
