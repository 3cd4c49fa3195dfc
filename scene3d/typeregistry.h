// The registry of scene classes: every type id with the factory that makes a default object
// of it, and the type ids grouped by the kind of place an object may be read into. The
// library's one registry is filled on first use and only grows afterwards.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "scene3d/sceneobject.h"

namespace scene3d {

enum : int16_t {
  SCENEKIND_CAMERA = 0,
  SCENEKIND_NODE = 1,
  SCENEKIND_GEOMETRY = 2,
  SCENEKIND_SURFACE = 3,
  SCENEKIND_LIGHT = 4,
  SCENEKIND_EMBEDDED = 5,
  SCENEKIND_IMAGE = 6,
  SCENEKIND_COUNT = 7,
  // Passed to ReadSceneObject: any registered type.
  SCENEKIND_ANY = -1,
};

// Makes a new unheld object of its type with the class's defaults, or null when memory
// runs out.
using SceneObjectFactory = C3DNamedObject* (*)();

class C3DTypeRegistry {
 public:
  struct Registration {
    uint32_t typeId;
    int16_t kind;
    SceneObjectFactory factory;
  };

  // Appends without looking for duplicates. Answers the factory's index in the list of
  // alternating ids and factories (twice the registration's position, plus one), or -1 for
  // a kind outside 0..6 or when memory runs out.
  int16_t RegisterSceneType(uint32_t typeId, int16_t kind, SceneObjectFactory factory);
  // The factory of the first registration of the id with the flag bits 30 and 31 cleared;
  // null for an unknown id or a type whose class is not built into this library.
  SceneObjectFactory FindSceneTypeFactory(uint32_t typeId) const;
  // Whether an object of the type may stand where the kind is expected: the id (flag bits
  // cleared) is registered under the kind, or no type is. A kind outside 0..6 admits none.
  bool TypeFitsKind(uint32_t typeId, int16_t kind) const;

  std::span<const Registration> Registrations() const { return m_registrations; }
  std::span<const uint32_t> TypesOfKind(int16_t kind) const;

 private:
  std::vector<Registration> m_registrations;
  std::array<std::vector<uint32_t>, SCENEKIND_COUNT> m_kinds;
};

// The library's registry, made and filled by RegisterSceneTypes on first use.
C3DTypeRegistry& SceneTypeRegistry();
// The 30 registrations of the library's own classes, in their fixed order.
void RegisterSceneTypes(C3DTypeRegistry& registry);
// FindSceneTypeFactory of the library's registry.
SceneObjectFactory FindSceneTypeFactory(uint32_t typeId);

}  // namespace scene3d
