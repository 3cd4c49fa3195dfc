/*
 * Keeps scene type ids paired with the factories that create their objects, and answers lookups by
 * id or by kind. A constant table is poured into one shared registry the first time anyone asks
 * for it; the free lookup function goes through that same registry. Each registration lands in two
 * lists, one searched for factories and one per kind searched for fit, so both must be filled
 * together. Lookups strip the flag bits from the id they are given, while registered ids are
 * stored as passed.
 */
#include "scene3d/typeregistry.h"

#include <algorithm>
#include <new>

#include "scene3d/camera.h"
#include "scene3d/embeddedobject.h"
#include "scene3d/extrudegeometry.h"
#include "scene3d/groupnode.h"
#include "scene3d/light.h"
#include "scene3d/lineset.h"
#include "scene3d/material.h"
#include "scene3d/node.h"
#include "scene3d/polygonmesh.h"
#include "scene3d/primitives.h"
#include "scene3d/revolvegeometry.h"
#include "scene3d/ribbongeometry.h"
#include "scene3d/sceneimage.h"
#include "scene3d/surface.h"

namespace scene3d {

namespace {

// One row of the table below; RegisterSceneTypes passes the three fields on in this order.
struct TypeEntry {
  uint32_t typeId;
  int16_t kind;
  SceneObjectFactory factory;
};

// The library's classes in registration order.
constexpr TypeEntry kSceneTypes[] = {
    {SCENETYPE_CAMERA, SCENEKIND_CAMERA, CreateCamera},
    {SCENETYPE_CONEGEOMETRY, SCENEKIND_GEOMETRY, CreateConeGeometry},
    {SCENETYPE_CONENODE, SCENEKIND_NODE, CreateConeNode},
    {SCENETYPE_CYLINDERGEOMETRY, SCENEKIND_GEOMETRY, CreateCylinderGeometry},
    {SCENETYPE_CYLINDERNODE, SCENEKIND_NODE, CreateCylinderNode},
    {SCENETYPE_SPHEREGEOMETRY, SCENEKIND_GEOMETRY, CreateSphereGeometry},
    {SCENETYPE_SPHERENODE, SCENEKIND_NODE, CreateSphereNode},
    {SCENETYPE_POLYGONMESH, SCENEKIND_GEOMETRY, CreatePolygonMesh},
    {SCENETYPE_LINESET, SCENEKIND_GEOMETRY, CreateLineSet},
    {SCENETYPE_LINESETNODE, SCENEKIND_NODE, CreateLineSetNode},
    {SCENETYPE_GROUPNODE, SCENEKIND_NODE, CreateGroupNode},
    {SCENETYPE_BOXGEOMETRY, SCENEKIND_GEOMETRY, CreateBoxGeometry},
    {SCENETYPE_RIBBONGEOMETRY, SCENEKIND_GEOMETRY, CreateRibbonGeometry},
    {SCENETYPE_BOXNODE, SCENEKIND_NODE, CreateBoxNode},
    {SCENETYPE_PYRAMIDGEOMETRY, SCENEKIND_GEOMETRY, CreatePyramidGeometry},
    {SCENETYPE_PYRAMIDNODE, SCENEKIND_NODE, CreatePyramidNode},
    {SCENETYPE_SHAPENODE, SCENEKIND_NODE, CreateShapeNode},
    {SCENETYPE_LIGHT, SCENEKIND_LIGHT, CreateLight},
    {SCENETYPE_FALLOFFLIGHT, SCENEKIND_LIGHT, CreateFalloffLight},
    {SCENETYPE_POINTLIGHT, SCENEKIND_LIGHT, CreatePointLight},
    {SCENETYPE_SPOTLIGHT, SCENEKIND_LIGHT, CreateSpotLight},
    {SCENETYPE_MATERIAL, SCENEKIND_SURFACE, CreateMaterial},
    {SCENETYPE_SPECULARMATERIAL, SCENEKIND_SURFACE, CreateSpecularMaterial},
    {SCENETYPE_PLAINSURFACE, SCENEKIND_SURFACE, CreatePlainSurface},
    {SCENETYPE_IMAGE, SCENEKIND_IMAGE, CreateImage},
    {SCENETYPE_EMBEDDEDOBJECT, SCENEKIND_EMBEDDED, CreateEmbeddedObject},
    {SCENETYPE_EXTRUDEGEOMETRY, SCENEKIND_GEOMETRY, CreateExtrudeGeometry},
    {SCENETYPE_EXTRUDENODE, SCENEKIND_NODE, CreateExtrudeNode},
    {SCENETYPE_REVOLVEGEOMETRY, SCENEKIND_GEOMETRY, CreateRevolveGeometry},
    {SCENETYPE_REVOLVENODE, SCENEKIND_NODE, CreateRevolveNode},
};

}  // namespace

int16_t C3DTypeRegistry::RegisterSceneType(uint32_t typeId, int16_t kind,
                                           SceneObjectFactory factory) {
  // The kind indexes m_kinds directly, so a negative or too large one has to be turned away before
  // anything is stored.
  if (kind < 0 || kind >= SCENEKIND_COUNT) return -1;
  // Both lists stay 16-bit sized, as the answer is.
  if (m_registrations.size() >= 16383) return -1;
  try {
    m_registrations.push_back({typeId, kind, factory});
    m_kinds[kind].push_back(typeId);
  } catch (const std::bad_alloc&) {
    return -1;
  }
  // The first registration answers 1 and the second 3. The limit above lets the count reach 16383,
  // whose answer 32765 still fits in 16 bits.
  return static_cast<int16_t>(2 * m_registrations.size() - 1);
}

SceneObjectFactory C3DTypeRegistry::FindSceneTypeFactory(uint32_t typeId) const {
  const uint32_t id = typeId & kTypeIdMask;
  // A linear scan from the front: if an id was registered twice, the earlier factory wins.
  for (const Registration& r : m_registrations) {
    if (r.typeId == id) return r.factory;
  }
  return nullptr;
}

bool C3DTypeRegistry::TypeFitsKind(uint32_t typeId, int16_t kind) const {
  if (kind < 0 || kind >= SCENEKIND_COUNT) return false;
  const std::vector<uint32_t>& ids = m_kinds[kind];
  // Must come before the search, which would find nothing in an empty list and so refuse the type.
  if (ids.empty()) return true;
  return std::find(ids.begin(), ids.end(), typeId & kTypeIdMask) != ids.end();
}

// The span points into the registry's own vector, so a later registration under the same kind may
// invalidate it.
std::span<const uint32_t> C3DTypeRegistry::TypesOfKind(int16_t kind) const {
  if (kind < 0 || kind >= SCENEKIND_COUNT) return {};
  return m_kinds[kind];
}

void RegisterSceneTypes(C3DTypeRegistry& registry) {
  // As at start-up everywhere: a registration that finds no memory is left out.
  for (const TypeEntry& e : kSceneTypes)
    (void)registry.RegisterSceneType(e.typeId, e.kind, e.factory);
}

C3DTypeRegistry& SceneTypeRegistry() {
  // The lambda fills a local registry before the static is initialized from it, so no caller sees
  // a half-filled one, even when first calls coincide on several threads.
  static C3DTypeRegistry s_registry = [] {
    C3DTypeRegistry registry;
    RegisterSceneTypes(registry);
    return registry;
  }();
  return s_registry;
}

SceneObjectFactory FindSceneTypeFactory(uint32_t typeId) {
  return SceneTypeRegistry().FindSceneTypeFactory(typeId);
}

}  // namespace scene3d
