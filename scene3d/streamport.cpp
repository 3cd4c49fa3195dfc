/*
 * Serves scene chunks from a byte vector and keeps the numbered table of objects they share. Reads
 * advance a position that never passes the end, while writes append at the end whatever that
 * position is. When writing, AddReference records identities without owning them; when reading,
 * StoreReference holds counted references, which GetReference looks up and the destructor drops.
 */
#include "scene3d/streamport.h"

#include <cstring>

#include "foundation/alloc.h"

namespace scene3d {

CMemorySceneStream::~CMemorySceneStream() {
  // Entry 0, gaps and entries made by AddReference hold null, so this relies on Release accepting
  // null.
  for (Entry& e : m_references) foundation::CSharedObject::Release(e.held);
}

bool CMemorySceneStream::Read(void* buffer, uint32_t length) {
  if (length > Remaining()) return false;
  if (length) std::memcpy(buffer, m_bytes.data() + m_position, length);
  m_position += length;
  return true;
}

bool CMemorySceneStream::Write(const void* buffer, uint32_t length) {
  // Testing the length first keeps the subtraction from wrapping. With a limit of 10 and 8 bytes
  // present, 2 more fit and 3 are refused.
  if (length > m_writeLimit || m_bytes.size() > m_writeLimit - length) return false;
  const uint8_t* bytes = static_cast<const uint8_t*>(buffer);
  return foundation::TryAllocate([&] { m_bytes.insert(m_bytes.end(), bytes, bytes + length); });
}

const uint8_t* CMemorySceneStream::ReadBlock(uint16_t n) {
  if (n > Remaining()) return nullptr;
  return m_bytes.data() + m_position;
}

const uint8_t* CMemorySceneStream::TakeBlock(uint16_t n) {
  const uint8_t* block = ReadBlock(n);
  if (block) m_position += n;
  return block;
}

int32_t CMemorySceneStream::AddReference(uint32_t tag, const foundation::CSharedObject* object) {
  // Searches from the newest entry and stops before the empty entry 0. Adding A, B and A again
  // answers 1, 2 and -1.
  for (size_t i = m_references.size() - 1; i >= 1; --i) {
    if (m_references[i].identity == object) return -static_cast<int32_t>(i);
  }
  if (m_references.size() > INT32_MAX - 1) return 0;
  if (!foundation::TryAppend(m_references, Entry{tag, object, nullptr})) return 0;
  return static_cast<int32_t>(m_references.size() - 1);
}

bool CMemorySceneStream::StoreReference(int32_t number, uint32_t tag,
                                        foundation::CSharedObject* object) {
  // With only entry 0 present, the numbers 1 to 1025 are accepted.
  if (number <= 0 || static_cast<size_t>(number) > m_references.size() + kMaxReferenceGap) {
    return false;
  }
  const size_t index = static_cast<size_t>(number);
  if (index >= m_references.size() && !foundation::TryResize(m_references, index + 1)) {
    return false;
  }
  Entry& e = m_references[index];
  // The new reference comes before the old one is dropped: storing the same object again could
  // otherwise destroy it in between.
  foundation::CSharedObject::AddRef(object);
  foundation::CSharedObject::Release(e.held);
  e = {tag, object, object};
  return true;
}

SceneStreamReference CMemorySceneStream::GetReference(int32_t number) const {
  if (number >= 0) return {};
  // Negated in 64 bits, because INT32_MIN has no positive 32-bit counterpart. The object is
  // returned without an added reference.
  const uint64_t index = static_cast<uint64_t>(-static_cast<int64_t>(number));
  if (index >= m_references.size()) return {};
  const Entry& e = m_references[index];
  return {e.tag, e.held};
}

}  // namespace scene3d
