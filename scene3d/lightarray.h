// The lights of a scene, in order, each entry holding one reference. A light may stand in
// the array more than once; every entry is its own reference.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/alloc.h"
#include "scene3d/sceneobject.h"

namespace scene3d {

class C3DLightArray {
 public:
  // The stream keeps the count in a signed 16-bit field.
  static constexpr uint16_t kMaxLights = 32767;

  uint16_t GetCount() const { return static_cast<uint16_t>(m_lights.size()); }
  C3DNamedObject* GetAt(uint16_t i) const { return m_lights[i].Get(); }
  // Adds the light at the end with a reference of its own; false, nothing added, at the
  // limit or when memory runs out.
  [[nodiscard]] bool Append(C3DNamedObject* light) {
    return m_lights.size() < kMaxLights && foundation::TryAppend(m_lights, light);
  }
  // Drops the entry and its reference; the later entries move down.
  void RemoveAt(uint16_t i) {
    if (i < m_lights.size()) m_lights.erase(m_lights.begin() + i);
  }
  void Clear() { m_lights.clear(); }

 private:
  std::vector<foundation::CountedRef<C3DNamedObject>> m_lights;
};

}  // namespace scene3d
