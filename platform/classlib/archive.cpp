// The archive's buffering.
#include "platform/classlib/archive.h"

#include <algorithm>
#include <cstring>

CArchive::CArchive(HFILE file, Mode mode, UINT bufferSize)
    : m_file(file), m_mode(mode), m_buffer(std::max<UINT>(bufferSize, 16)) {}

CArchive::CArchive(std::vector<uint8_t>& memory, Mode mode)
    : m_file(HFILE_ERROR), m_memory(&memory), m_mode(mode) {}

CArchive::~CArchive() {
  Close();
}

UINT CArchive::Read(void* buffer, UINT size) {
  if (m_mode != load || m_failed) return 0;
  if (m_memory) {
    const UINT k = UINT(std::min<size_t>(size, m_memory->size() - m_at));
    if (k) std::memcpy(buffer, m_memory->data() + m_at, k);
    m_at += k;
    return k;
  }
  auto* out = static_cast<uint8_t*>(buffer);
  UINT done = 0;
  while (done < size) {
    if (m_at == m_used) {
      const UINT n = _lread(m_file, m_buffer.data(), UINT(m_buffer.size()));
      if (n == UINT(HFILE_ERROR)) m_failed = TRUE;
      if (n == 0 || n == UINT(HFILE_ERROR)) break;
      m_used = n;
      m_at = 0;
    }
    const UINT k = std::min(size - done, m_used - m_at);
    std::memcpy(out + done, m_buffer.data() + m_at, k);
    m_at += k;
    done += k;
  }
  return done;
}

BOOL CArchive::Write(const void* buffer, UINT size) {
  if (m_mode != store || m_failed) return FALSE;
  if (m_memory) {
    const auto* p = static_cast<const uint8_t*>(buffer);
    m_memory->insert(m_memory->end(), p, p + size);
    return TRUE;
  }
  const auto* in = static_cast<const uint8_t*>(buffer);
  UINT done = 0;
  while (done < size) {
    if (m_used == m_buffer.size() && !Flush()) return FALSE;
    const UINT k = std::min(size - done, UINT(m_buffer.size()) - m_used);
    std::memcpy(m_buffer.data() + m_used, in + done, k);
    m_used += k;
    done += k;
  }
  return TRUE;
}

BOOL CArchive::Flush() {
  if (m_mode != store || m_failed || m_memory) return !m_failed;
  if (m_used && _lwrite(m_file, m_buffer.data(), m_used) != m_used)
    m_failed = TRUE;
  m_used = 0;
  return !m_failed;
}

void CArchive::Close() {
  if (m_mode == store) Flush();
  if (!m_memory) m_used = m_at = 0;
}
