// One attribute slot of a render context: the object the slot holds is either borrowed (its
// owner keeps it alive while the context uses it: the stock objects, or a caller's object
// set without the copy flag) or owned (a private clone the slot frees).
#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "graphics/attribute.h"

namespace graphics {

template <class T>
class CAttributeSlot {
 public:
  CAttributeSlot() = default;
  explicit CAttributeSlot(const T* borrowed) : m_object(borrowed) {}
  CAttributeSlot(CAttributeSlot&& other) noexcept
      : m_object(std::exchange(other.m_object, nullptr)), m_owned(std::move(other.m_owned)) {}
  CAttributeSlot& operator=(CAttributeSlot&& other) noexcept {
    if (this != &other) {
      m_owned = std::move(other.m_owned);
      m_object = std::exchange(other.m_object, nullptr);
    }
    return *this;
  }
  CAttributeSlot(const CAttributeSlot&) = delete;
  CAttributeSlot& operator=(const CAttributeSlot&) = delete;

  const T* Get() const { return m_object; }
  bool Owns() const { return m_owned != nullptr; }

  // The slot borrows the object (which may be null).
  void Borrow(const T* object) {
    if (object == m_object && m_owned) {
      // Borrowing the owned object itself would free it; the slot keeps owning it.
      return;
    }
    m_owned.reset();
    m_object = object;
  }
  // The slot owns a private clone of the object; false (the slot empty) when the clone fails.
  bool OwnCloneOf(const T& object) {
    std::unique_ptr<T> clone = CloneOf(object);
    m_object = clone.get();
    m_owned = std::move(clone);
    return m_object != nullptr;
  }

  // The setting protocol of every slot: null selects the stock object (never copied); with
  // copy, an object equal to the one held changes nothing, else the slot owns a clone;
  // without, the slot borrows the object (setting the object it already holds changes
  // nothing). 1 when the slot holds an object afterwards.
  int16_t Set(const T* object, bool copy, const T* stock) {
    if (!object) {
      object = stock;
      copy = false;
    }
    if (copy && m_object && object && m_object->Equals(*object)) return 1;
    if (object == m_object && !copy) return m_object ? 1 : 0;
    if (copy && object) {
      OwnCloneOf(*object);
    } else {
      Borrow(object);
    }
    return m_object ? 1 : 0;
  }

 private:
  const T* m_object = nullptr;
  std::unique_ptr<T> m_owned;
};

}  // namespace graphics
