/*
 * Keeps an object's name in a buffer of its own, which grows when a longer name comes and is
 * reused otherwise. Null and empty text both clear the name.
 */
#include "scene3d/sceneobject.h"

#include <cstring>

#include "foundation/alloc.h"

namespace scene3d {

C3DNamedObject::C3DNamedObject(const C3DNamedObject& other) : C3DObject(other) {
  // A copy without its name is still a usable copy.
  (void)SetObjectName(*this, other.GetName());
}

bool SetObjectName(C3DNamedObject& object, const char* text) {
  if (!text || !*text) {
    object.m_name.reset();
    object.m_nameCapacity = 0;
    return true;
  }
  const size_t length = std::strlen(text);
  if (length >= UINT32_MAX) return false;
  const uint32_t needed = static_cast<uint32_t>(length) + 1;
  // The old buffer goes first, so a failed allocation leaves the object unnamed.
  if (!object.m_name || object.m_nameCapacity < needed) {
    object.m_name.reset();
    object.m_nameCapacity = 0;
    std::unique_ptr<char[]> buffer = foundation::TryNewArray<char>(needed);
    if (!buffer) return false;
    object.m_name = std::move(buffer);
    object.m_nameCapacity = needed;
  }
  // The text may lie inside the present name, hence memmove.
  std::memmove(object.m_name.get(), text, needed);
  return true;
}

uint32_t GetNameChunkSize(const C3DNamedObject& object) {
  // A name "ab" gives 6.
  const char* name = object.GetName();
  return name ? static_cast<uint32_t>(std::strlen(name)) + 4 : 0;
}

}  // namespace scene3d
