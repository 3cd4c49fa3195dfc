// The embedded object: the second optional object a scene node carries besides its surface.
// It is a scene object (counted, stored as an object chunk) and at the same time, through its
// fill part, an interior fill that a render context can take as its current fill; the fill
// part in turn may hold an interior fill of the drawing, read and written in the drawing's
// own form of a fill.
//
// The fill part is a base of the object itself, so the two convert into each other without
// a lookup, and a render context that owns a copy of the fill part destroys the whole copy.
// The fill part never compares equal to any fill, itself included: a context handed it
// always takes a fresh copy.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/bytestream.h"
#include "graphics/interiorfill.h"
#include "scene3d/sceneobject.h"

namespace scene3d {

// The abstract base of embedded objects on the scene side: the base value (0 in every
// object) and the clone of the concrete class.
class C3DEmbeddedBase : public C3DNamedObject {
 public:
  C3DNamedObject* Clone() const final { return CloneEmbedded(); }
  int16_t GetBaseValue() const { return m_baseValue; }

 protected:
  C3DEmbeddedBase() = default;
  // The name is not copied.
  C3DEmbeddedBase(const C3DEmbeddedBase&) : C3DNamedObject() {}
  [[nodiscard]] virtual C3DEmbeddedBase* CloneEmbedded() const = 0;

 private:
  int16_t m_baseValue = 0;
};

// The fill side: what a render context sees.
class C3DEmbeddedFillPart : public graphics::CInteriorFill {
 public:
  std::unique_ptr<graphics::CAttribute> Clone() const final { return CloneFill(); }
  bool Equals(const graphics::CAttribute&) const final { return false; }

 protected:
  C3DEmbeddedFillPart() : graphics::CInteriorFill(0, graphics::FILLRULE_ALTERNATE) {}
  C3DEmbeddedFillPart(const C3DEmbeddedFillPart&) = default;
  [[nodiscard]] virtual std::unique_ptr<graphics::CAttribute> CloneFill() const = 0;
};

class C3DEmbeddedObject final : public C3DEmbeddedBase, public C3DEmbeddedFillPart {
 public:
  // Held fills larger than this are refused by the reader.
  static constexpr uint32_t kMaxHeldFillBytes = 1u << 24;

  C3DEmbeddedObject() = default;
  // Unnamed, the source's kind and a copy of its held fill (none when memory runs out).
  C3DEmbeddedObject(const C3DEmbeddedObject& other);
  C3DEmbeddedObject& operator=(const C3DEmbeddedObject&) = delete;
  ~C3DEmbeddedObject() override;

  // Header (4106, the held fill's stream size), a 32-bit flag, then with flag 1 the held
  // fill in the drawing's form: its kind word and body, exactly as many bytes as the header
  // says. A fill of a kind the reader does not know, or one whose bytes do not match the
  // header, fails the read.
  [[nodiscard]] bool Read(C3DChunkStream& stream) override;
  [[nodiscard]] bool Write(C3DChunkStream& stream) const override;
  uint32_t GetTypeId() const override { return SCENETYPE_EMBEDDEDOBJECT; }

  // The fill part's stream operations: the same payload in a plain byte stream.
  int16_t Read(foundation::ByteReader& in) override;
  int16_t Write(foundation::ByteWriter& out) const override;
  // The held fill's stream size; 0 without one.
  uint32_t GetStreamSize() const override;

  const graphics::CInteriorFill* GetHeldFill() const { return m_held.get(); }
  // Takes the fill (null removes the one held).
  void SetHeldFill(std::unique_ptr<graphics::CInteriorFill> fill) { m_held = std::move(fill); }

 private:
  C3DEmbeddedBase* CloneEmbedded() const override;
  std::unique_ptr<graphics::CAttribute> CloneFill() const override;
  // Parses the held fill from exactly its bytes; false when they are no whole fill.
  bool TakeHeldFill(const uint8_t* bytes, uint32_t size);

  std::unique_ptr<graphics::CInteriorFill> m_held;
};

// The object behind a scene link, or null when it is none.
C3DEmbeddedObject* AsEmbeddedObject(C3DNamedObject* object);
// The fill part of an object; null for null.
const graphics::CInteriorFill* FillPartOf(const C3DEmbeddedObject* object);
// The object of a fill part; null when the fill is no embedded object's.
const C3DEmbeddedObject* EmbeddedObjectOfFill(const graphics::CInteriorFill* fill);

C3DNamedObject* CreateEmbeddedObject();

}  // namespace scene3d
