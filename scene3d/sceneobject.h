// The bases of every 3D scene object, their type ids, and the counted link that the scene
// graph keeps between objects.
//
// A scene object is made unheld (count 0); whoever keeps it adds a reference and drops it
// again, and the holder that drops the last one destroys it. Unlike the drawing's shared
// data, links between scene objects are plain sharing, held in CountedRefs: a material or
// geometry that two nodes hold is one object, and a change made through either holder is
// seen by both.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/sharedobject.h"

namespace scene3d {

// Type ids of the registered classes (all even) and of the chunks that share the numbering.
enum : uint32_t {
  SCENETYPE_CAMERA = 4096,
  SCENETYPE_CONEGEOMETRY = 4098,
  SCENETYPE_CONENODE = 4100,
  SCENETYPE_CYLINDERGEOMETRY = 4102,
  SCENETYPE_CYLINDERNODE = 4104,
  SCENETYPE_EMBEDDEDOBJECT = 4106,
  SCENETYPE_SPHEREGEOMETRY = 4108,
  SCENETYPE_SPHERENODE = 4110,
  SCENETYPE_FALLOFFLIGHT = 4112,
  SCENETYPE_LIGHT = 4114,
  SCENETYPE_POLYGONMESH = 4118,
  SCENETYPE_LINESET = 4120,
  SCENETYPE_LINESETNODE = 4122,
  SCENETYPE_MATERIAL = 4124,
  SCENETYPE_GROUPNODE = 4126,
  SCENETYPE_POINTLIGHT = 4134,
  SCENETYPE_BOXGEOMETRY = 4138,
  SCENETYPE_BOXNODE = 4140,
  SCENETYPE_EXTRUDEGEOMETRY = 4144,
  SCENETYPE_EXTRUDENODE = 4146,
  SCENETYPE_REVOLVEGEOMETRY = 4148,
  SCENETYPE_REVOLVENODE = 4150,
  SCENETYPE_PYRAMIDGEOMETRY = 4152,
  SCENETYPE_PYRAMIDNODE = 4154,
  SCENETYPE_SHAPENODE = 4158,
  SCENETYPE_SPECULARMATERIAL = 4160,
  SCENETYPE_SPOTLIGHT = 4162,
  SCENETYPE_PLAINSURFACE = 4176,
  SCENETYPE_RIBBONGEOMETRY = 4208,
  SCENETYPE_IMAGE = 4880,

  SCENECHUNK_MATRIX = 4116,
  SCENECHUNK_VECTORARRAY = 4128,
  SCENECHUNK_VECTOR = 4136,
  SCENECHUNK_NODE = 4164,
  SCENECHUNK_NAME = 4222,
};

// An object chunk opens with its type id OR kObjectTagBits and closes with the type id OR
// kObjectEndBits; kTypeIdMask recovers the id from either.
inline constexpr uint32_t kObjectTagBits = 0xC0000000u;
inline constexpr uint32_t kObjectEndBits = 0xC0000001u;
inline constexpr uint32_t kTypeIdMask = 0x3FFFFFFFu;

class C3DChunkStream;

// The root of every scene class: a counted object that can copy itself.
class C3DObject : public foundation::CSharedObject {
 public:
  // A new, unheld copy, or null when memory runs out.
  C3DObject* Clone() const override = 0;
};

// The direct base of every registered class: an optional name, and the class's payload in
// the chunk stream. The name is a NUL-terminated text; an object without one has none,
// never an empty one.
class C3DNamedObject : public C3DObject {
 public:
  C3DNamedObject() = default;
  // Copies the name; a copy that cannot get memory for it stays unnamed.
  C3DNamedObject(const C3DNamedObject& other);
  C3DNamedObject& operator=(const C3DNamedObject&) = delete;

  C3DNamedObject* Clone() const override = 0;
  // The class payload inside the object chunk. A failed read may leave the fields read so
  // far; the caller then discards the object.
  [[nodiscard]] virtual bool Read(C3DChunkStream& stream) = 0;
  [[nodiscard]] virtual bool Write(C3DChunkStream& stream) const = 0;
  // Unregistered bases answer the name chunk's type.
  virtual uint32_t GetTypeId() const { return SCENECHUNK_NAME; }

  // Null when the object has no name.
  const char* GetName() const { return m_name.get(); }

 private:
  friend bool SetObjectName(C3DNamedObject& object, const char* text);

  std::unique_ptr<char[]> m_name;
  uint32_t m_nameCapacity = 0;
};

// Null or an empty text removes the name. False when memory runs out; the object is then
// unnamed. The text is taken up to its NUL.
[[nodiscard]] bool SetObjectName(C3DNamedObject& object, const char* text);
// The name chunk's value: the name's length + 4, or 0 without a name.
uint32_t GetNameChunkSize(const C3DNamedObject& object);

}  // namespace scene3d
