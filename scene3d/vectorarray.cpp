#include "scene3d/vectorarray.h"

#include "scene3d/chunkstream.h"
#include "scene3d/sceneobject.h"

namespace scene3d {

bool C3DVectorArray::Write(C3DChunkStream& stream) const {
  const uint16_t size = static_cast<uint16_t>(GetCount() * 12u + 2u);
  return stream.WriteChunkHeader(SCENECHUNK_VECTORARRAY, size) && stream.WriteShort(GetCount()) &&
         stream.WriteVectors(Data(), GetCount()) && stream.EndWriteChunk(SCENECHUNK_VECTORARRAY);
}

bool C3DVectorArray::Read(C3DChunkStream& stream) {
  uint32_t type;
  uint32_t value;
  uint16_t count;
  if (!stream.ReadChunkHeader(type, value) || !stream.ReadShort(count)) return false;
  // Above the limit the 16-bit byte size would wrap: such a count is refused, not allocated.
  bool ok = count <= kMaxVectors;
  if (ok) {
    ok = SetSize(count);
  }
  ok = ok && stream.ReadVectors(Data(), count) && stream.EndReadChunk(value);
  if (!ok) Free();
  return ok;
}

}  // namespace scene3d
