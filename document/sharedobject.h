// Reference-counted shared data with copy-on-write.
//
// Symbols, shapes, text blocks, images and pictures are shared by every holder
// that needs them (layers, the selection, undo records, the clipboard, copies).
// Each holder keeps exactly one counted reference in a SharedRef; data is only
// ever changed through a holder's field after MakeUnique, which clones the
// object when anyone else still holds it.
#pragma once

#include <cstdint>
#include <utility>

namespace document {

class CSharedObject {
 public:
  CSharedObject() = default;
  // The count belongs to the object, not to its data: copies start unheld.
  CSharedObject(const CSharedObject&) : m_refCount(0) {}
  CSharedObject& operator=(const CSharedObject&) { return *this; }
  virtual ~CSharedObject() = default;

  // A new object of the same class holding a copy of the data, or null when
  // memory runs out. A class may return itself when it must be changed in place.
  virtual CSharedObject* Clone() const = 0;

  uint16_t RefCount() const { return m_refCount; }

  // Null-safe; returns the object.
  static CSharedObject* AddRef(CSharedObject* object);
  // Null-safe. With two or more holders one is dropped; otherwise the object is
  // destroyed (a never-held object is disposed of by a single release).
  static void Release(CSharedObject* object);

  // A count that reaches its 16-bit limit sticks there: the object then lives
  // for the rest of the run instead of being freed while still held.
  static constexpr uint16_t kImmortal = 0xFFFF;

 private:
  uint16_t m_refCount = 0;
};

// Releases and returns null, for "field = ReleaseShared(field)".
inline CSharedObject* ReleaseShared(CSharedObject* object) {
  CSharedObject::Release(object);
  return nullptr;
}

// Replaces a held reference: the new object gains a holder before the old one
// loses its own, so that an object reachable only through the old one survives.
template <class T>
T* AssignShared(T* oldObject, T* newObject) {
  if (oldObject == newObject) return newObject;
  CSharedObject::AddRef(newObject);
  CSharedObject::Release(oldObject);
  return newObject;
}

// One counted reference to a shared object of type T (or null).
template <class T>
class SharedRef {
 public:
  SharedRef() = default;
  explicit SharedRef(T* object) { Set(object); }
  SharedRef(const SharedRef& other) { Set(other.m_object); }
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

  void Set(T* object) { m_object = AssignShared(m_object, object); }
  void Release() { m_object = static_cast<T*>(ReleaseShared(m_object)); }

  // Copy-on-write: with two or more holders the field gets a private clone
  // (null when cloning fails; the caller must check before changing anything).
  T* MakeUnique() {
    if (!m_object || m_object->RefCount() < 2) return m_object;
    T* clone = static_cast<T*>(m_object->Clone());
    Set(clone);
    return clone;
  }

  T* Get() const { return m_object; }
  T* operator->() const { return m_object; }
  T& operator*() const { return *m_object; }
  explicit operator bool() const { return m_object != nullptr; }

 private:
  T* m_object = nullptr;
};

template <class T>
void SetSharedRef(SharedRef<T>& field, T* object) {
  field.Set(object);
}
template <class T>
void ReleaseSharedRef(SharedRef<T>& field) {
  field.Release();
}
template <class T>
T* MakeSharedUnique(SharedRef<T>& field) {
  return field.MakeUnique();
}

}  // namespace document
