/*
 * Reads and writes scene objects as nested chunks over a stream port, in little-endian order
 * whatever the host. An object is a tag and a reference number, then an optional name chunk and
 * the type's own payload, then an end marker. The number decides the path: 0 is an unshared
 * object, a positive number one that enters the port's reference table, and a negative number a
 * back reference with no name or payload. Objects read through their own Read and may hold further
 * objects, so the stream counts the nesting. The value helpers report failure as false, and
 * callers chain them with && to stop at the first one.
 */
#include "scene3d/chunkstream.h"

#include <bit>
#include <cstring>

#include "foundation/byteorder.h"
#include "scene3d/typeregistry.h"

namespace scene3d {

bool C3DChunkStream::WriteChunkHeader(uint32_t type, uint32_t value) {
  return WriteLong(type) && WriteLong(value);
}

bool C3DChunkStream::ReadChunkHeader(uint32_t& type, uint32_t& value) {
  return ReadLong(type) && ReadLong(value);
}

// Chunks inside an object have no end mark in the stream. An object's own marker is written by
// WriteSceneObject and checked by CheckChunkEnd.
bool C3DChunkStream::EndWriteChunk(uint32_t) {
  return true;
}

bool C3DChunkStream::EndReadChunk(uint32_t) {
  return true;
}

bool C3DChunkStream::WriteLong(uint32_t v) {
  uint8_t b[4];
  foundation::PutLe32(b, v);
  return m_port.Write(b, 4);
}

bool C3DChunkStream::WriteShort(uint16_t v) {
  uint8_t b[2];
  foundation::PutLe16(b, v);
  return m_port.Write(b, 2);
}

// The float travels as its bit pattern, so no conversion can alter it.
bool C3DChunkStream::WriteFloat(float v) {
  return WriteLong(std::bit_cast<uint32_t>(v));
}

bool C3DChunkStream::WriteDouble(double v) {
  uint8_t b[8];
  foundation::PutLeDouble(b, v);
  return m_port.Write(b, 8);
}

// Goes out in batches of up to 256 vectors to bound the stack buffer: 600 vectors become writes of
// 256, 256 and 88. A count of 0 writes nothing and succeeds.
bool C3DChunkStream::WriteVectors(const C3DVector* vectors, uint16_t count) {
  uint8_t buffer[12 * 256];
  uint32_t done = 0;
  while (done < count) {
    const uint32_t n = count - done < 256 ? count - done : 256;
    for (uint32_t i = 0; i < n; ++i) {
      const C3DVector& v = vectors[done + i];
      foundation::PutLeFloat(buffer + 12 * i, v.x);
      foundation::PutLeFloat(buffer + 12 * i + 4, v.y);
      foundation::PutLeFloat(buffer + 12 * i + 8, v.z);
    }
    if (!m_port.Write(buffer, 12 * n)) return false;
    done += n;
  }
  return true;
}

// The output is assigned only after a full read, so a failure leaves the caller's value alone; the
// other single-value reads do the same.
bool C3DChunkStream::ReadLong(uint32_t& v) {
  uint8_t b[4];
  if (!m_port.Read(b, 4)) return false;
  v = foundation::Le32(b);
  return true;
}

bool C3DChunkStream::ReadLong(int32_t& v) {
  uint32_t u;
  if (!ReadLong(u)) return false;
  v = static_cast<int32_t>(u);
  return true;
}

bool C3DChunkStream::ReadShort(uint16_t& v) {
  uint8_t b[2];
  if (!m_port.Read(b, 2)) return false;
  v = foundation::Le16(b);
  return true;
}

bool C3DChunkStream::ReadShort(int16_t& v) {
  uint16_t u;
  if (!ReadShort(u)) return false;
  v = static_cast<int16_t>(u);
  return true;
}

bool C3DChunkStream::ReadFloat(float& v) {
  uint32_t u;
  if (!ReadLong(u)) return false;
  v = std::bit_cast<float>(u);
  return true;
}

bool C3DChunkStream::ReadDouble(double& v) {
  uint8_t b[8];
  if (!m_port.Read(b, 8)) return false;
  v = foundation::LeDouble(b);
  return true;
}

// When a later batch fails, the vectors of the batches before it have already been replaced.
bool C3DChunkStream::ReadVectors(C3DVector* vectors, uint16_t count) {
  uint8_t buffer[12 * 256];
  uint32_t done = 0;
  while (done < count) {
    const uint32_t n = count - done < 256 ? count - done : 256;
    if (!m_port.Read(buffer, 12 * n)) return false;
    for (uint32_t i = 0; i < n; ++i) {
      const uint8_t* p = buffer + 12 * i;
      vectors[done + i] = {foundation::LeFloat(p), foundation::LeFloat(p + 4),
                           foundation::LeFloat(p + 8)};
    }
    done += n;
  }
  return true;
}

bool ReadSceneObject(C3DChunkStream& stream, foundation::CountedRef<C3DNamedObject>& out,
                     int16_t kind) {
  // Released first, so a failed read leaves out empty instead of holding the earlier object.
  out.Release();
  CSceneStreamPort& port = stream.Port();
  // ReadBlock only looks ahead; TakeBlock below moves past the 8 bytes. A refusal before that
  // leaves the stream position at the tag.
  const uint8_t* head = port.ReadBlock(8);
  if (!head) return false;
  const uint32_t tag = foundation::Le32(head);
  const int32_t id = static_cast<int32_t>(foundation::Le32(head + 4));
  const uint32_t typeId = tag & kTypeIdMask;
  const uint32_t storedTag = typeId | kObjectTagBits;
  const C3DTypeRegistry& registry = SceneTypeRegistry();
  // A negative kind accepts whatever type the registry can make.
  if (kind >= 0 && !registry.TypeFitsKind(typeId, kind)) return false;

  if (id < 0) {
    // The table is shared with everything else the drawing stream carries: only a scene
    // object of the tag's own type may stand here. A number that holds nothing reads as null.
    C3DNamedObject* object = nullptr;
    const SceneStreamReference ref = port.GetReference(id);
    if (ref.object) {
      object = dynamic_cast<C3DNamedObject*>(ref.object);
      if (ref.tag != storedTag || !object || object->GetTypeId() != typeId) return false;
    }
    if (!port.TakeBlock(8) || !CheckChunkEnd(stream, tag)) return false;
    out.Set(object);
    return true;
  }

  // Nested objects come back here through Read, so this limit bounds the recursion that the
  // stream's contents can cause.
  if (stream.m_nesting >= C3DChunkStream::kMaxNesting) return false;
  const SceneObjectFactory factory = registry.FindSceneTypeFactory(typeId);
  if (!factory) return false;
  foundation::CountedRef<C3DNamedObject> object(factory());
  if (!object || !port.TakeBlock(8)) return false;
  ++stream.m_nesting;
  const bool read = ReadObjectName(stream, *object) && object->Read(stream);
  // Lowered before the result is looked at, so a failed read leaves the count balanced.
  --stream.m_nesting;
  // Only a complete chunk enters the table, so no later back reference can reach an object
  // that is discarded here.
  if (!read || !CheckChunkEnd(stream, tag)) return false;
  // A number of 0 means that nothing refers back to the object, so it needs no table entry.
  if (id > 0 && !port.StoreReference(id, storedTag, object.Get())) return false;
  out = std::move(object);
  return true;
}

// An object with a single reference is written with number 0. From two references on, the port
// supplies the number: a positive one is followed by name and payload, a negative one goes
// straight to the end marker, and 0 is a failure.
bool WriteSceneObject(C3DChunkStream& stream, int32_t& id, const C3DNamedObject& object) {
  id = 0;
  const uint32_t typeId = object.GetTypeId() & kTypeIdMask;
  if (!stream.WriteLong(typeId | kObjectTagBits)) return false;
  if (object.RefCount() >= 2) {
    id = stream.Port().AddReference(typeId | kObjectTagBits, &object);
    if (id == 0) return false;
  }
  if (!stream.WriteLong(static_cast<uint32_t>(id))) return false;
  if (id >= 0) {
    const bool named = WriteObjectName(stream, object);
    // The payload is written even after a failed name, as a reader expects it.
    const bool body = object.Write(stream);
    if (!named || !body) return false;
  }
  return stream.WriteLong(typeId | kObjectEndBits);
}

// Consumes the marker's 4 bytes whether or not they match.
bool CheckChunkEnd(C3DChunkStream& stream, uint32_t typeId) {
  uint32_t marker;
  return stream.ReadLong(marker) && marker == (typeId | kObjectEndBits);
}

// The tag is consumed only when it matches, so after a mismatch the caller can still read the same
// bytes as something else.
bool TakeObjectTag(C3DChunkStream& stream, uint32_t typeId) {
  const uint8_t* head = stream.Port().ReadBlock(4);
  if (!head || foundation::Le32(head) != (typeId | kObjectTagBits)) return false;
  return stream.Port().TakeBlock(4) != nullptr;
}

// The header's value counts the 4-byte length field as well: the name "Slab" is written with value
// 8, length 4 and its four characters without a terminator. An object without a name writes no
// chunk at all.
bool WriteObjectName(C3DChunkStream& stream, const C3DNamedObject& object) {
  const char* name = object.GetName();
  if (!name) return true;
  const uint32_t length = static_cast<uint32_t>(std::strlen(name));
  return stream.WriteChunkHeader(SCENECHUNK_NAME, length + 4) && stream.WriteLong(length) &&
         stream.Port().Write(name, length) && stream.EndWriteChunk(SCENECHUNK_NAME);
}

bool ReadObjectName(C3DChunkStream& stream, C3DNamedObject& object) {
  // Only the type is looked at: an object without name and payload has just its 4-byte end
  // marker left, which may be the last thing in the stream.
  const uint8_t* head = stream.Port().ReadBlock(4);
  if (!head) return false;
  if (foundation::Le32(head) != SCENECHUNK_NAME) return true;
  uint32_t type;
  uint32_t value;
  int32_t length;
  if (!stream.ReadChunkHeader(type, value)) return false;
  (void)SetObjectName(object, nullptr);
  if (!stream.ReadLong(length)) return false;
  // Negative lengths are refused before the cast would turn them into huge ones, and the upper
  // limit keeps the read and the terminator within the buffer.
  if (length < 0 || static_cast<uint32_t>(length) > C3DChunkStream::kMaxNameLength) return false;
  char text[C3DChunkStream::kMaxNameLength + 1];
  if (!stream.Port().Read(text, static_cast<uint32_t>(length))) return false;
  // The stream carries no terminator, so it is added here.
  text[length] = '\0';
  return SetObjectName(object, text) && stream.EndReadChunk(value);
}

bool WriteVectorChunk(C3DChunkStream& stream, const C3DVector& v) {
  return stream.WriteChunkHeader(SCENECHUNK_VECTOR, 12) && stream.WriteVectors(&v, 1) &&
         stream.EndWriteChunk(SCENECHUNK_VECTOR);
}

bool ReadVectorChunk(C3DChunkStream& stream, C3DVector& v) {
  uint32_t type;
  uint32_t value;
  return stream.ReadChunkHeader(type, value) && stream.ReadVectors(&v, 1) &&
         stream.EndReadChunk(value);
}

// The 96 bytes are 12 doubles, four rows of three, written row by row; ReadMatrixChunk walks the
// rows in the same order.
bool WriteMatrixChunk(C3DChunkStream& stream, const C3DMatrix& m) {
  if (!stream.WriteChunkHeader(SCENECHUNK_MATRIX, 96)) return false;
  for (const auto& row : m.m) {
    for (const double v : row) {
      if (!stream.WriteDouble(v)) return false;
    }
  }
  return stream.EndWriteChunk(SCENECHUNK_MATRIX);
}

// Values go straight into the matrix, so a failure part way leaves the earlier elements replaced.
bool ReadMatrixChunk(C3DChunkStream& stream, C3DMatrix& m) {
  uint32_t type;
  uint32_t value;
  if (!stream.ReadChunkHeader(type, value)) return false;
  for (auto& row : m.m) {
    for (double& v : row) {
      if (!stream.ReadDouble(v)) return false;
    }
  }
  return stream.EndReadChunk(value);
}

}  // namespace scene3d
