// A growable array of vectors in one block of at most 65532 bytes (5461 vectors): geometry
// outlines, vertex lists and corner sets. It keeps count <= capacity <= kMaxVectors; every
// growth that would pass the limit or finds no memory fails and changes nothing.
#pragma once

#include <cstdint>

#include "scene3d/vector.h"

namespace scene3d {

class C3DChunkStream;

class C3DVectorArray {
 public:
  static constexpr uint16_t kMaxVectors = 5461;

  C3DVectorArray() = default;
  ~C3DVectorArray();
  C3DVectorArray(const C3DVectorArray&) = delete;
  C3DVectorArray& operator=(const C3DVectorArray&) = delete;
  C3DVectorArray(C3DVectorArray&& other) noexcept;
  C3DVectorArray& operator=(C3DVectorArray&& other) noexcept;

  uint16_t GetCount() const { return m_count; }
  uint16_t GetCapacity() const { return m_capacity; }
  uint16_t GetGrowBy() const { return m_growBy; }
  void SetGrowBy(uint16_t growBy) { m_growBy = growBy; }
  const C3DVector* Data() const { return m_data; }
  C3DVector* Data() { return m_data; }
  const C3DVector& operator[](uint16_t i) const { return m_data[i]; }
  C3DVector& operator[](uint16_t i) { return m_data[i]; }

  // 0 frees the block. Within the capacity only the count changes; beyond it the block
  // grows to the larger of capacity + grow-by and n. New elements are zero.
  [[nodiscard]] bool SetSize(uint16_t n);
  // Shrinks the block to the count.
  [[nodiscard]] bool FreeExtra();
  // Grows the array to i + 1 when i is beyond the end, then sets element i.
  [[nodiscard]] bool SetAtGrow(uint16_t i, const C3DVector& v);
  // n copies of v at i: inside the array the elements from i move up by n; at or beyond the
  // end the count becomes i + n.
  [[nodiscard]] bool InsertAt(uint16_t i, const C3DVector& v, uint16_t n = 1);
  // Removes the elements i .. i + n - 1 that exist.
  void RemoveAt(uint16_t i, uint16_t n = 1);
  [[nodiscard]] bool InsertArray(uint16_t i, const C3DVectorArray& other);
  void Swap(uint16_t i, uint16_t j);
  // Makes this a copy of other (elements and grow-by); on failure this is left as it was.
  [[nodiscard]] bool CopyFrom(const C3DVectorArray& other);

  // The vector array chunk: header (4128, 12 x count + 2), the 16-bit count, the vectors.
  [[nodiscard]] bool Write(C3DChunkStream& stream) const;
  // A failed header or count leaves the array as it was; a refused count or a failure after
  // it empties the array.
  [[nodiscard]] bool Read(C3DChunkStream& stream);

 private:
  [[nodiscard]] bool Reallocate(uint16_t capacity);

  C3DVector* m_data = nullptr;
  uint16_t m_count = 0;
  uint16_t m_capacity = 0;
  uint16_t m_growBy = 0;
};

}  // namespace scene3d
