#include "scene3d/vectorarray.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "foundation/alloc.h"
#include "scene3d/chunkstream.h"
#include "scene3d/sceneobject.h"

namespace scene3d {

C3DVectorArray::~C3DVectorArray() {
  std::free(m_data);
}

C3DVectorArray::C3DVectorArray(C3DVectorArray&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)),
      m_count(std::exchange(other.m_count, 0)),
      m_capacity(std::exchange(other.m_capacity, 0)),
      m_growBy(other.m_growBy) {}

C3DVectorArray& C3DVectorArray::operator=(C3DVectorArray&& other) noexcept {
  if (this != &other) {
    std::free(m_data);
    m_data = std::exchange(other.m_data, nullptr);
    m_count = std::exchange(other.m_count, 0);
    m_capacity = std::exchange(other.m_capacity, 0);
    m_growBy = other.m_growBy;
  }
  return *this;
}

bool C3DVectorArray::Reallocate(uint16_t capacity) {
  if (capacity == m_capacity) return true;
  if (capacity == 0) {
    std::free(m_data);
    m_data = nullptr;
    m_capacity = 0;
    return true;
  }
  if (capacity > kMaxVectors) return false;
  void* block = foundation::TryRealloc(m_data, size_t{capacity} * sizeof(C3DVector));
  if (!block) return false;
  m_data = static_cast<C3DVector*>(block);
  m_capacity = capacity;
  return true;
}

bool C3DVectorArray::SetSize(uint16_t n) {
  if (n == 0) {
    m_count = 0;
    return Reallocate(0);
  }
  if (n > kMaxVectors) return false;
  if (n > m_capacity) {
    const uint32_t grown = uint32_t{m_capacity} + m_growBy;
    uint32_t capacity = grown > n ? grown : n;
    if (capacity > kMaxVectors) capacity = kMaxVectors;
    if (!Reallocate(static_cast<uint16_t>(capacity))) return false;
  }
  if (n > m_count)
    std::memset(m_data + m_count, 0, static_cast<size_t>(n - m_count) * sizeof(C3DVector));
  m_count = n;
  return true;
}

bool C3DVectorArray::FreeExtra() {
  if (m_capacity == 0 || m_capacity <= m_count) return true;
  return Reallocate(m_count);
}

bool C3DVectorArray::SetAtGrow(uint16_t i, const C3DVector& v) {
  if (i >= m_count) {
    if (i >= kMaxVectors || !SetSize(static_cast<uint16_t>(i + 1))) return false;
  }
  m_data[i] = v;
  return true;
}

bool C3DVectorArray::InsertAt(uint16_t i, const C3DVector& v, uint16_t n) {
  if (n == 0) return true;
  const uint16_t oldCount = m_count;
  if (i >= oldCount) {
    if (uint32_t{i} + n > kMaxVectors) return false;
    if (!SetSize(static_cast<uint16_t>(i + n))) return false;
  } else {
    if (uint32_t{oldCount} + n > kMaxVectors) return false;
    if (!SetSize(static_cast<uint16_t>(oldCount + n))) return false;
    std::memmove(m_data + i + n, m_data + i, static_cast<size_t>(oldCount - i) * sizeof(C3DVector));
  }
  for (uint16_t k = 0; k < n; ++k) m_data[i + k] = v;
  return true;
}

void C3DVectorArray::RemoveAt(uint16_t i, uint16_t n) {
  if (i >= m_count) return;
  if (n > m_count - i) n = static_cast<uint16_t>(m_count - i);
  std::memmove(m_data + i, m_data + i + n,
               static_cast<size_t>(m_count - i - n) * sizeof(C3DVector));
  m_count = static_cast<uint16_t>(m_count - n);
}

bool C3DVectorArray::InsertArray(uint16_t i, const C3DVectorArray& other) {
  const uint16_t n = other.m_count;
  if (n == 0) return true;
  if (&other == this) {
    C3DVectorArray copy;
    return copy.CopyFrom(other) && InsertArray(i, copy);
  }
  if (!InsertAt(i, other.m_data[0], n)) return false;
  std::memcpy(m_data + i, other.m_data, size_t{n} * sizeof(C3DVector));
  return true;
}

void C3DVectorArray::Swap(uint16_t i, uint16_t j) {
  if (i >= m_count || j >= m_count) return;
  std::swap(m_data[i], m_data[j]);
}

bool C3DVectorArray::CopyFrom(const C3DVectorArray& other) {
  if (&other == this) return true;
  C3DVectorArray copy;
  copy.m_growBy = other.m_growBy;
  if (other.m_count) {
    if (!copy.SetSize(other.m_count)) return false;
    std::memcpy(copy.m_data, other.m_data, size_t{other.m_count} * sizeof(C3DVector));
  }
  *this = std::move(copy);
  return true;
}

bool C3DVectorArray::Write(C3DChunkStream& stream) const {
  const uint16_t size = static_cast<uint16_t>(m_count * 12u + 2u);
  return stream.WriteChunkHeader(SCENECHUNK_VECTORARRAY, size) && stream.WriteShort(m_count) &&
         stream.WriteVectors(m_data, m_count) && stream.EndWriteChunk(SCENECHUNK_VECTORARRAY);
}

bool C3DVectorArray::Read(C3DChunkStream& stream) {
  uint32_t type;
  uint32_t value;
  uint16_t count;
  if (!stream.ReadChunkHeader(type, value) || !stream.ReadShort(count)) return false;
  // Above the limit the 16-bit byte size would wrap: such a count is refused, not allocated.
  bool ok = count <= kMaxVectors;
  if (ok) {
    if (count >= 1 && count <= m_capacity) {
      m_count = count;
    } else {
      ok = SetSize(count);
    }
  }
  ok = ok && stream.ReadVectors(m_data, count) && stream.EndReadChunk(value);
  if (!ok) {
    m_count = 0;
    (void)SetSize(0);
  }
  return ok;
}

}  // namespace scene3d
