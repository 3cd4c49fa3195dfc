// Reference-counted objects: the one intrusive base of everything the program shares by
// count.
//
// Shared data (symbols, shapes, text blocks, attributes, images, pictures) is held by every
// holder that needs it (layers, the selection, undo records, the clipboard, copies), each
// through one SharedRef. A SharedRef gives const access only; the one door to change the
// data is Mutable(), which first gives the holder a private clone when anyone else still
// holds the object, and drops what the object caches about its bounds. Objects that are
// shared by design and never copied on write (output devices, the state of a device
// context) use the same count through a CountedRef, which gives ordinary access.
#pragma once

#include <cstdint>
#include <type_traits>
#include <utility>

#include "foundation/alloc.h"
#include "foundation/smallblocks.h"

namespace foundation {

class CSharedObject : public SmallBlockAllocated {
 public:
  CSharedObject() = default;
  // The count belongs to the object, not to its data: copies start unheld.
  CSharedObject(const CSharedObject&) : m_refCount(0) {}
  CSharedObject& operator=(const CSharedObject&) { return *this; }
  virtual ~CSharedObject() = default;

  // A new object of the same class holding a copy of the data, or null when memory runs out
  // (or when the class cannot be copied).
  [[nodiscard]] virtual CSharedObject* Clone() const = 0;
  // Forgets bounds computed from the data, before the data changes. Nothing by default.
  virtual void DropCachedBounds() {}

  uint16_t RefCount() const { return m_refCount; }

  // Null-safe; returns the object.
  static CSharedObject* AddRef(CSharedObject* object);
  // Null-safe. With two or more holders one is dropped; otherwise the object is destroyed (a
  // never-held object is disposed of by a single release).
  static void Release(CSharedObject* object);

  // A count that reaches its 16-bit limit sticks there: the object then lives for the rest
  // of the run instead of being freed while still held.
  static constexpr uint16_t kImmortal = 0xFFFF;

 private:
  uint16_t m_refCount = 0;
};

// A new shared object of class T built from the arguments, not yet held (its first holder
// takes it); null when memory runs out.
template <class T, class... Args>
[[nodiscard]] T* TryNewShared(Args&&... args) {
  return TryNew<T>(std::forward<Args>(args)...).release();
}

// Replaces a held reference: the new object gains a holder before the old one loses its
// own, so that an object reachable only through the old one survives.
template <class T>
T* AssignShared(T* oldObject, T* newObject) {
  if (oldObject == newObject) return newObject;
  CSharedObject::AddRef(newObject);
  CSharedObject::Release(oldObject);
  return newObject;
}

// One counted reference to an object of type T (or null), with ordinary access.
template <class T>
class CountedRef {
 public:
  CountedRef() = default;
  explicit CountedRef(T* object) { Set(object); }
  CountedRef(const CountedRef& other) { Set(other.m_object); }
  CountedRef(CountedRef&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
  CountedRef& operator=(const CountedRef& other) {
    Set(other.m_object);
    return *this;
  }
  CountedRef& operator=(CountedRef&& other) noexcept {
    if (this != &other) {
      Release();
      m_object = std::exchange(other.m_object, nullptr);
    }
    return *this;
  }
  ~CountedRef() { Release(); }

  void Set(T* object) { m_object = AssignShared(m_object, object); }
  void Release() {
    CSharedObject::Release(m_object);
    m_object = nullptr;
  }

  T* Get() const { return m_object; }
  T* operator->() const { return m_object; }
  T& operator*() const { return *m_object; }
  explicit operator bool() const { return m_object != nullptr; }

 private:
  T* m_object = nullptr;
};

// One counted reference to shared data of type T (or null): const access, and Mutable() as
// the one door to change it.
template <class T>
class SharedRef {
 public:
  SharedRef() = default;
  explicit SharedRef(T* object) { Set(object); }
  SharedRef(const SharedRef& other) { Set(other.m_object); }
  // Another reference to what a holder of a derived class holds.
  template <class U>
  SharedRef(const SharedRef<U>& other) {  // NOLINT(google-explicit-constructor)
    Set(other.m_object);
  }
  SharedRef(SharedRef&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
  SharedRef& operator=(const SharedRef& other) {
    Set(other.m_object);
    return *this;
  }
  SharedRef& operator=(SharedRef&& other) noexcept {
    if (this != &other) {
      Release();
      m_object = std::exchange(other.m_object, nullptr);
    }
    return *this;
  }
  ~SharedRef() { Release(); }

  // Takes a reference to the object (a new one, or one this holder may change: the data of
  // an object held elsewhere is still changed only through Mutable()).
  void Set(T* object) { m_object = AssignShared(m_object, object); }
  // Another holder of an object reached through a const path (a list node, a walk): the
  // data still changes only through Mutable().
  void Share(const T* object) { Set(const_cast<T*>(object)); }
  void Release() {
    CSharedObject::Release(m_object);
    m_object = nullptr;
  }

  // Copy-on-write: with two or more holders this one first gets a private clone; the
  // object's cached bounds are dropped. Null when there is no object, or when the clone
  // fails (the holder then keeps the shared object, unchanged).
  [[nodiscard]] T* Mutable() {
    if (!m_object) return nullptr;
    if (m_object->RefCount() >= 2) {
      T* clone = static_cast<T*>(m_object->Clone());
      if (!clone) return nullptr;
      Set(clone);
    }
    m_object->DropCachedBounds();
    return m_object;
  }

  const T* Get() const { return m_object; }
  const T* operator->() const { return m_object; }
  const T& operator*() const { return *m_object; }
  explicit operator bool() const { return m_object != nullptr; }

 private:
  template <class U>
  friend class SharedRef;

  T* m_object = nullptr;
};

// The steps on objects and on holders' references by the names the document code uses for
// them. ReleaseShared gives null, for the field it has just released.
template <class T>
T* ReleaseShared(T* object) {
  CSharedObject::Release(object);
  return nullptr;
}
template <class T>
void SetSharedRef(SharedRef<T>& field, std::type_identity_t<T>* object) {
  field.Set(object);
}
template <class T>
void ReleaseSharedRef(SharedRef<T>& field) {
  field.Release();
}
// A field that starts empty takes another reference to what source holds (copy
// constructors).
template <class T>
void InitSharedRefCopy(SharedRef<T>& field, const SharedRef<T>& source) {
  field = source;
}
// Copy-on-write: the field's Mutable(), the one door to change shared data (a private clone
// when anyone else holds the object; null when there is none or the clone fails, and the
// field then keeps the shared object).
template <class T>
[[nodiscard]] T* MakeSharedUnique(SharedRef<T>& field) {
  return field.Mutable();
}
template <class T>
[[nodiscard]] T* UnshareShared(SharedRef<T>& field) {
  return field.Mutable();
}

}  // namespace foundation
