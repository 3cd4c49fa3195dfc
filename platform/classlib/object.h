// The class library's objects: a run-time class per serial class (its stored name, schema and
// factory), kind tests along the base chain, and the serialisation operation that an archive
// calls. Owning sequences of objects (CObList, CObArray) store a word count and then each
// element as an object.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <span>
#include <vector>

class CArchive;
class CObject;

struct CRuntimeClass {
  const char* m_lpszClassName;
  uint16_t m_wSchema;
  // Null for classes that are never created from an archive.
  CObject* (*m_pfnCreateObject)();
  const CRuntimeClass* m_pBaseClass;

  bool IsDerivedFrom(const CRuntimeClass* base) const;
};

class CObject {
 public:
  CObject() = default;
  CObject(const CObject&) = default;
  CObject& operator=(const CObject&) = default;
  virtual ~CObject() = default;

  virtual const CRuntimeClass* GetRuntimeClass() const;
  virtual void Serialize(CArchive& archive);
  bool IsKindOf(const CRuntimeClass* cls) const;

  static const CRuntimeClass classCObject;
};

// A serial class: its run-time class with the stored name and schema, and a factory.
#define DECLARE_SERIAL(name)                             \
 public:                                                 \
  static const CRuntimeClass class##name;                \
  static const CRuntimeClass* StaticClass() {            \
    return &class##name;                                 \
  }                                                      \
  const CRuntimeClass* GetRuntimeClass() const override; \
  static CObject* CreateObject();

#define IMPLEMENT_SERIAL(name, base, schema)                                   \
  CObject* name::CreateObject() {                                              \
    return new name;                                                           \
  }                                                                            \
  const CRuntimeClass name::class##name = {#name, schema, &name::CreateObject, \
                                           &base::class##base};                \
  const CRuntimeClass* name::GetRuntimeClass() const {                         \
    return &name::class##name;                                                 \
  }

#define RUNTIME_CLASS(name) (&name::class##name)

// Archive failures: a short read, a class the reader does not accept, a schema it does not
// know, or bytes that make no sense at that place.
class CArchiveException : public std::exception {
 public:
  enum Cause { none, generic, badClass, badSchema, badIndex, endOfFile };
  explicit CArchiveException(Cause cause) : m_cause(cause) {}
  const char* what() const noexcept override { return "archive failure"; }
  Cause m_cause;
};

// The elements are owned. On loading, an element must be of one of the accepted classes
// (ElementClasses), and the stored count is refused when the bytes left cannot hold it.
class CObSequence : public CObject {
 public:
  int GetSize() const { return int(m_items.size()); }
  int GetCount() const { return GetSize(); }
  bool IsEmpty() const { return m_items.empty(); }
  CObject* GetAt(int index) const;
  void Add(std::unique_ptr<CObject> item) { m_items.push_back(std::move(item)); }
  void RemoveAll() { m_items.clear(); }
  const std::vector<std::unique_ptr<CObject>>& Items() const { return m_items; }
  void Serialize(CArchive& archive) override;

 protected:
  // The classes an element may have when loading; by default the archive's element classes.
  virtual std::span<const CRuntimeClass* const> ElementClasses(CArchive& archive) const;

 private:
  std::vector<std::unique_ptr<CObject>> m_items;
};

class CObList : public CObSequence {
  DECLARE_SERIAL(CObList)
};

class CObArray : public CObSequence {
  DECLARE_SERIAL(CObArray)
};
