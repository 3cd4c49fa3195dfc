/*
 * Serves chunks held in memory to a reader and gathers the chunks a writer makes. Descend or
 * CreateChunk picks the current chunk, and Read and Write work on it until Ascend lets it go. The
 * writing calls can be set to fail from a chosen one on.
 */
#include "spelling/spellingstream.h"

#include <cstring>

namespace spelling {

bool CMemorySpellingStream::Descend(SpellingChunk& chunk) {
  if (m_next >= m_chunks.size()) return false;
  const Chunk& c = m_chunks[m_next];
  // A short identifier is padded with spaces and a long one cut to four letters.
  std::memset(chunk.id, ' ', 4);
  std::memcpy(chunk.id, c.id.data(), c.id.size() < 4 ? c.id.size() : 4);
  chunk.isList = c.isList;
  chunk.size = uint32_t(c.bytes.size());
  m_current = int(m_next++);
  m_position = 0;
  ++m_depth;
  return true;
}

bool CMemorySpellingStream::Read(void* buffer, uint32_t length) {
  if (m_current < 0) return false;
  const Chunk& c = m_chunks[size_t(m_current)];
  if (length > c.bytes.size() - m_position) return false;
  if (length) std::memcpy(buffer, c.bytes.data() + m_position, length);
  m_position += length;
  return true;
}

// An entered chunk is left first; only at depth 0 does the innermost open list close.
bool CMemorySpellingStream::Ascend() {
  if (m_depth > 0) {
    --m_depth;
    m_current = -1;
    return true;
  }
  if (m_openLists.empty()) return false;
  m_openLists.pop_back();
  return true;
}

bool CMemorySpellingStream::CreateList(const char type[4]) {
  // Lists, chunks and writes share one counter: with 3 set, two calls pass and the third fails.
  if (m_failWritesFrom && ++m_writes >= m_failWritesFrom) return false;
  m_openLists.emplace_back(type, 4);
  return true;
}

bool CMemorySpellingStream::CreateChunk(const char id[4]) {
  if (m_failWritesFrom && ++m_writes >= m_failWritesFrom) return false;
  Chunk c;
  c.id.assign(id, 4);
  c.listType = m_openLists.empty() ? std::string() : m_openLists.back();
  m_chunks.push_back(std::move(c));
  m_current = int(m_chunks.size() - 1);
  ++m_depth;
  return true;
}

bool CMemorySpellingStream::Write(const void* buffer, uint32_t length) {
  if (m_failWritesFrom && ++m_writes >= m_failWritesFrom) return false;
  if (m_current < 0) return false;
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  auto& out = m_chunks[size_t(m_current)].bytes;
  out.insert(out.end(), bytes, bytes + length);
  return true;
}

}  // namespace spelling
