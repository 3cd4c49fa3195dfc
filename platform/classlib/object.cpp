// Run-time classes and the owning object sequences.
#include "platform/classlib/object.h"

#include "platform/classlib/archive.h"

// The null base ends the walk in IsDerivedFrom, and the null factory makes ReadObject refuse this
// class.
const CRuntimeClass CObject::classCObject = {"CObject", 0xFFFF, nullptr, nullptr};

// The walk starts at the class itself, so a class counts as derived from itself.
bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
  for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass)
    if (c == base) return true;
  return false;
}

const CRuntimeClass* CObject::GetRuntimeClass() const {
  return &classCObject;
}

void CObject::Serialize(CArchive&) {}

bool CObject::IsKindOf(const CRuntimeClass* cls) const {
  return GetRuntimeClass()->IsDerivedFrom(cls);
}

CObject* CObSequence::GetAt(int index) const {
  return index >= 0 && index < GetSize() ? m_items[size_t(index)].get() : nullptr;
}

std::span<const CRuntimeClass* const> CObSequence::ElementClasses(CArchive& archive) const {
  return archive.ElementClasses();
}

void CObSequence::Serialize(CArchive& archive) {
  if (archive.IsStoring()) {
    archive.WriteWord(uint16_t(m_items.size()));
    for (const auto& item : m_items) archive.WriteObject(item.get());
    return;
  }
  m_items.clear();
  const uint16_t count = archive.ReadWord();
  // Every element takes at least its two-byte tag.
  if (uint32_t(count) * 2 > archive.BytesLeft())
    throw CArchiveException(CArchiveException::endOfFile);
  const auto accepted = ElementClasses(archive);
  // Null elements are kept, so positions survive a round trip. If an element throws, those read
  // before it stay in the sequence.
  for (uint16_t i = 0; i < count; ++i) m_items.push_back(archive.ReadObject(accepted));
}

// The macro makes the C++ name the stored name, so renaming a class or changing its schema makes
// ReadObject refuse older data.
IMPLEMENT_SERIAL(CObList, CObject, 0)
IMPLEMENT_SERIAL(CObArray, CObject, 0)
