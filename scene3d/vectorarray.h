// A growable array of vectors in one block of at most 65532 bytes (5461 vectors): geometry
// outlines, vertex lists and corner sets. It keeps count <= capacity <= kMaxVectors; every
// growth that would pass the limit or finds no memory fails and changes nothing.
#pragma once

#include <cstdint>

#include "scene3d/scenearray.h"
#include "scene3d/vector.h"

namespace scene3d {

class C3DChunkStream;

class C3DVectorArray : public C3DArray<C3DVector, 5461> {
 public:
  static constexpr uint16_t kMaxVectors = kMaxCount;

  // The vector array chunk: header (4128, 12 x count + 2), the 16-bit count, the vectors.
  [[nodiscard]] bool Write(C3DChunkStream& stream) const;
  // A failed header or count leaves the array as it was; a refused count or a failure after
  // it empties the array.
  [[nodiscard]] bool Read(C3DChunkStream& stream);
};

}  // namespace scene3d
