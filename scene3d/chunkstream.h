// The chunk stream of a scene: the framing of 3D chunks inside the drawing stream, the
// object chunk that carries every scene object (tag, object id, name, payload, end marker)
// with its generic reader and writer, and the small chunks many classes share.
//
// An object chunk's id is 0 for an object written once, n > 0 for the first occurrence of a
// shared object and -n for every later one, which is written as tag, id and end marker only.
// The numbers live in the drawing stream's reference table. A reader stores a new object
// under its number only once its whole chunk has been read, and takes a back reference only
// when it names a scene object of the tag's type, so a hostile stream can neither reach a
// discarded object nor pass off one kind of object as another.
#pragma once

#include <cstdint>

#include "scene3d/matrix.h"
#include "scene3d/sceneobject.h"
#include "scene3d/streamport.h"
#include "scene3d/vector.h"

namespace scene3d {

class C3DChunkStream {
 public:
  // Object chunks nest (a group's children, a node's material); deeper nesting is refused.
  static constexpr uint16_t kMaxNesting = 64;
  // The longest name a reader accepts.
  static constexpr uint32_t kMaxNameLength = 255;

  explicit C3DChunkStream(CSceneStreamPort& port) : m_port(port) {}
  virtual ~C3DChunkStream() = default;
  C3DChunkStream(const C3DChunkStream&) = delete;
  C3DChunkStream& operator=(const C3DChunkStream&) = delete;

  // An inner chunk's header: its type and the length of its own fields. Readers check
  // neither; nothing marks a chunk's end.
  [[nodiscard]] virtual bool WriteChunkHeader(uint32_t type, uint32_t value);
  [[nodiscard]] virtual bool ReadChunkHeader(uint32_t& type, uint32_t& value);
  [[nodiscard]] virtual bool EndWriteChunk(uint32_t type);
  [[nodiscard]] virtual bool EndReadChunk(uint32_t value);

  CSceneStreamPort& Port() { return m_port; }

  // Little-endian fields of exact width.
  [[nodiscard]] bool WriteLong(uint32_t v);
  [[nodiscard]] bool WriteShort(uint16_t v);
  [[nodiscard]] bool WriteFloat(float v);
  [[nodiscard]] bool WriteDouble(double v);
  [[nodiscard]] bool WriteVectors(const C3DVector* vectors, uint16_t count);
  [[nodiscard]] bool ReadLong(uint32_t& v);
  [[nodiscard]] bool ReadLong(int32_t& v);
  [[nodiscard]] bool ReadShort(uint16_t& v);
  [[nodiscard]] bool ReadShort(int16_t& v);
  [[nodiscard]] bool ReadFloat(float& v);
  [[nodiscard]] bool ReadDouble(double& v);
  [[nodiscard]] bool ReadVectors(C3DVector* vectors, uint16_t count);

 private:
  friend bool ReadSceneObject(C3DChunkStream& stream, foundation::CountedRef<C3DNamedObject>& out,
                              int16_t kind);

  CSceneStreamPort& m_port;
  uint16_t m_nesting = 0;
};

// Reads one object chunk into out; kind SCENEKIND_ANY admits every registered type. A type
// that is not registered under the kind, or has no factory, fails before anything is
// consumed. A back reference to a number that holds nothing reads as null and succeeds. On
// failure out is null and a new object read so far is discarded.
[[nodiscard]] bool ReadSceneObject(C3DChunkStream& stream,
                                   foundation::CountedRef<C3DNamedObject>& out, int16_t kind);
// Writes one object chunk and reports the id written: 0 when the object has fewer than two
// holders, else its number in the stream's table.
[[nodiscard]] bool WriteSceneObject(C3DChunkStream& stream, int32_t& id,
                                    const C3DNamedObject& object);
// Reads 4 bytes and checks them against the type's end marker.
[[nodiscard]] bool CheckChunkEnd(C3DChunkStream& stream, uint32_t typeId);
// Consumes the next 4 bytes only when they are the type's object tag.
[[nodiscard]] bool TakeObjectTag(C3DChunkStream& stream, uint32_t typeId);
// The name chunk (4222, length + 4, the length, the bytes without NUL), written only for an
// object with a name.
[[nodiscard]] bool WriteObjectName(C3DChunkStream& stream, const C3DNamedObject& object);
// Reads a name chunk when one follows; without one the object is left unnamed. A negative
// length, or one above kMaxNameLength or the bytes left, fails.
[[nodiscard]] bool ReadObjectName(C3DChunkStream& stream, C3DNamedObject& object);

// The vector chunk (4136, 12) and the matrix chunk (4116, 96).
[[nodiscard]] bool WriteVectorChunk(C3DChunkStream& stream, const C3DVector& v);
[[nodiscard]] bool ReadVectorChunk(C3DChunkStream& stream, C3DVector& v);
[[nodiscard]] bool WriteMatrixChunk(C3DChunkStream& stream, const C3DMatrix& m);
[[nodiscard]] bool ReadMatrixChunk(C3DChunkStream& stream, C3DMatrix& m);

}  // namespace scene3d
