// Scenes for the tests of the library's 3D code: a lit box that renders into polygons, held
// by extended scene data, and the bytes a body writes into a drawing stream, read back.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "foundation/alloc.h"
#include "renderlib/scenedata.h"
#include "scene3d/light.h"
#include "scene3d/material.h"
#include "scene3d/primitives.h"
#include "stream/tests/streamfixture.h"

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

// The chunk "test" a body wrote, as a file of the drawing format.
inline std::string Written(const std::function<void(stream::CDrawingStream&)>& body) {
  return streamtest::WriteChunk(stream::BLOCKMETHOD_STORED, body);
}
// The decoded bytes of that chunk: stored blocks without their headers.
inline std::string Payload(const std::string& file) {
  const std::string stored = streamtest::StoredChunkData(file);
  std::string out;
  for (size_t at = 0; at + 4 <= stored.size();) {
    uint32_t header;
    std::memcpy(&header, stored.data() + at, 4);
    const uint32_t size = header & 0x0FFFFFFF;
    out += stored.substr(at + 4, size);
    at += 4 + size;
  }
  return out;
}

}  // namespace scenetest
