// The scene model's growable arrays: one block of fixed-size elements with a 16-bit count, a
// capacity and a grow step, on which the vector array, the renderer's per-polygon arrays and
// the polygon lists are built. count <= capacity <= kMax always holds; every growth that
// would pass kMax or finds no memory fails and leaves the array as it was. New elements
// are zero. Elements are plain data: they move with the block.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <utility>

#include "foundation/alloc.h"

namespace scene3d {

// The most elements a renderer array holds (a signed 16-bit count).
inline constexpr uint16_t kMaxSceneArrayCount = 32767;

template <class T, uint16_t kMax = kMaxSceneArrayCount>
class C3DArray {
  static_assert(std::is_trivially_copyable_v<T>, "elements move with their block");

 public:
  static constexpr uint16_t kMaxCount = kMax;

  C3DArray() = default;
  ~C3DArray() { std::free(m_data); }
  C3DArray(const C3DArray&) = delete;
  C3DArray& operator=(const C3DArray&) = delete;
  C3DArray(C3DArray&& other) noexcept
      : m_data(std::exchange(other.m_data, nullptr)),
        m_count(std::exchange(other.m_count, 0)),
        m_capacity(std::exchange(other.m_capacity, 0)),
        m_growBy(other.m_growBy) {}
  C3DArray& operator=(C3DArray&& other) noexcept {
    if (this != &other) {
      std::free(m_data);
      m_data = std::exchange(other.m_data, nullptr);
      m_count = std::exchange(other.m_count, 0);
      m_capacity = std::exchange(other.m_capacity, 0);
      m_growBy = other.m_growBy;
    }
    return *this;
  }

  uint16_t GetCount() const { return m_count; }
  uint16_t GetCapacity() const { return m_capacity; }
  uint16_t GetGrowBy() const { return m_growBy; }
  void SetGrowBy(uint16_t growBy) { m_growBy = growBy; }
  bool IsEmpty() const { return m_count == 0; }
  const T* Data() const { return m_data; }
  T* Data() { return m_data; }
  const T& operator[](uint16_t i) const { return m_data[i]; }
  T& operator[](uint16_t i) { return m_data[i]; }
  const T* begin() const { return m_data; }
  const T* end() const { return m_data + m_count; }
  T* begin() { return m_data; }
  T* end() { return m_data + m_count; }

  // 0 frees the block. Within the capacity only the count changes; beyond it the block
  // grows to the larger of capacity + grow-by and n.
  [[nodiscard]] bool SetSize(uint16_t n) {
    if (n == 0) {
      m_count = 0;
      Reallocate(0);
      return true;
    }
    if (n > kMax) return false;
    if (n > m_capacity) {
      const uint32_t grown = uint32_t{m_capacity} + m_growBy;
      uint32_t capacity = grown > n ? grown : n;
      if (capacity > kMax) capacity = kMax;
      if (!Reallocate(static_cast<uint16_t>(capacity))) return false;
    }
    if (n > m_count)
      std::memset(static_cast<void*>(m_data + m_count), 0, (n - m_count) * sizeof(T));
    m_count = n;
    return true;
  }
  // Room for n elements without changing the count.
  [[nodiscard]] bool Reserve(uint16_t n) {
    if (n <= m_capacity) return true;
    return n <= kMax && Reallocate(n);
  }
  // Shrinks the block to the count.
  [[nodiscard]] bool FreeExtra() {
    if (m_capacity == 0 || m_capacity <= m_count) return true;
    return Reallocate(m_count);
  }
  // Frees the block.
  void Free() {
    m_count = 0;
    Reallocate(0);
  }
  // Grows the array to i + 1 when i is beyond the end, then sets element i.
  [[nodiscard]] bool SetAtGrow(uint16_t i, const T& value) {
    if (i >= m_count) {
      if (i >= kMax || !SetSize(static_cast<uint16_t>(i + 1))) return false;
    }
    m_data[i] = value;
    return true;
  }
  [[nodiscard]] bool Append(const T& value) { return SetAtGrow(m_count, value); }
  // n copies of value at i: inside the array the elements from i move up by n; at or beyond
  // the end the count becomes i + n.
  [[nodiscard]] bool InsertAt(uint16_t i, const T& value, uint16_t n = 1) {
    if (n == 0) return true;
    const T copy = value;  // value may live in the block that moves
    const uint16_t oldCount = m_count;
    if (i >= oldCount) {
      if (uint32_t{i} + n > kMax || !SetSize(static_cast<uint16_t>(i + n))) return false;
    } else {
      if (uint32_t{oldCount} + n > kMax || !SetSize(static_cast<uint16_t>(oldCount + n))) {
        return false;
      }
      std::memmove(static_cast<void*>(m_data + i + n), m_data + i, (oldCount - i) * sizeof(T));
    }
    for (uint16_t k = 0; k < n; ++k) m_data[i + k] = copy;
    return true;
  }
  // All of other's elements at i, the elements from i moving up.
  [[nodiscard]] bool InsertArray(uint16_t i, const C3DArray& other) {
    const uint16_t n = other.m_count;
    if (n == 0) return true;
    if (&other == this) {
      C3DArray copy;
      return copy.CopyFrom(other) && InsertArray(i, copy);
    }
    if (!InsertAt(i, other.m_data[0], n)) return false;
    std::memcpy(static_cast<void*>(m_data + i), other.m_data, size_t{n} * sizeof(T));
    return true;
  }
  // Removes the elements i .. i + n - 1 that exist.
  void RemoveAt(uint16_t i, uint16_t n = 1) {
    if (i >= m_count) return;
    if (n > m_count - i) n = static_cast<uint16_t>(m_count - i);
    std::memmove(static_cast<void*>(m_data + i), m_data + i + n, (m_count - i - n) * sizeof(T));
    m_count = static_cast<uint16_t>(m_count - n);
  }
  void Swap(uint16_t i, uint16_t j) {
    if (i >= m_count || j >= m_count) return;
    std::swap(m_data[i], m_data[j]);
  }
  // Makes this a copy of other (elements and grow-by); on failure this is left as it was.
  [[nodiscard]] bool CopyFrom(const C3DArray& other) {
    if (&other == this) return true;
    C3DArray copy;
    copy.m_growBy = other.m_growBy;
    if (other.m_count) {
      if (!copy.SetSize(other.m_count)) return false;
      std::memcpy(static_cast<void*>(copy.m_data), other.m_data, size_t{other.m_count} * sizeof(T));
    }
    *this = std::move(copy);
    return true;
  }

 private:
  // Capacity 0 always succeeds.
  bool Reallocate(uint16_t capacity) {
    if (capacity == m_capacity) return true;
    if (capacity == 0) {
      std::free(m_data);
      m_data = nullptr;
      m_capacity = 0;
      return true;
    }
    void* block = foundation::TryRealloc(m_data, size_t{capacity} * sizeof(T));
    if (!block) return false;
    m_data = static_cast<T*>(block);
    m_capacity = capacity;
    return true;
  }

  T* m_data = nullptr;
  uint16_t m_count = 0;
  uint16_t m_capacity = 0;
  uint16_t m_growBy = 0;
};

}  // namespace scene3d
