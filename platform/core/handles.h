// A table of 16-bit handles for one kind of object. Values are handed out in
// increasing order and reused least recently first, so that a stale handle keeps
// failing for as long as possible; 0 is never a valid handle.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace platform {

template <class T>
class HandleTable {
 public:
  // first..last bounds the values; stride spaces them (Windows' handles of some
  // kinds are even, for instance).
  explicit HandleTable(uint16_t first = 1, uint16_t last = 0xFFFF, uint16_t stride = 1)
      : m_first(first), m_last(last), m_stride(stride), m_next(first) {}

  // Returns 0 when the table is full.
  uint16_t Add(std::unique_ptr<T> object) {
    uint16_t h = 0;
    if (m_next != 0 && m_next <= m_last) {
      h = m_next;
      uint32_t n = uint32_t(m_next) + m_stride;
      m_next = n > m_last ? 0 : uint16_t(n);
    } else if (!m_free.empty()) {
      h = m_free.front();
      m_free.pop_front();
    } else {
      return 0;
    }
    size_t i = Index(h);
    if (m_slots.size() <= i) m_slots.resize(i + 1);
    m_slots[i] = std::move(object);
    ++m_count;
    return h;
  }

  T* Get(uint16_t h) const {
    if (!Valid(h)) return nullptr;
    size_t i = Index(h);
    return i < m_slots.size() ? m_slots[i].get() : nullptr;
  }

  std::unique_ptr<T> Remove(uint16_t h) {
    if (!Get(h)) return nullptr;
    std::unique_ptr<T> object = std::move(m_slots[Index(h)]);
    m_free.push_back(h);
    --m_count;
    return object;
  }

  size_t Count() const { return m_count; }

  template <class F>
  void ForEach(F&& f) const {
    for (size_t i = 0; i < m_slots.size(); ++i)
      if (m_slots[i]) f(uint16_t(m_first + i * m_stride), m_slots[i].get());
  }

  void Clear() {
    m_slots.clear();
    m_free.clear();
    m_next = m_first;
    m_count = 0;
  }

 private:
  bool Valid(uint16_t h) const {
    return h != 0 && h >= m_first && h <= m_last && (h - m_first) % m_stride == 0;
  }
  size_t Index(uint16_t h) const { return (h - m_first) / m_stride; }

  uint16_t m_first, m_last, m_stride, m_next;
  std::vector<std::unique_ptr<T>> m_slots;
  std::deque<uint16_t> m_free;
  size_t m_count = 0;
};

}  // namespace platform
