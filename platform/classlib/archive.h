// The class library's archive: bytes stored to or loaded from an open file
// through a buffer. A failed transfer marks the archive failed; everything
// after it does nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "win/kernel.h"

class CArchive {
 public:
  enum Mode { store = 0, load = 1 };
  // The file stays the caller's; Close (or the destructor) flushes a storing
  // archive.
  CArchive(HFILE file, Mode mode, UINT bufferSize = 512);
  // An archive over bytes in memory: storing appends to them, loading reads
  // them from the start. The bytes stay the caller's.
  CArchive(std::vector<uint8_t>& memory, Mode mode);
  CArchive(const CArchive&) = delete;
  CArchive& operator=(const CArchive&) = delete;
  ~CArchive();

  BOOL IsStoring() const { return m_mode == store; }
  BOOL IsLoading() const { return m_mode == load; }
  // The bytes moved: fewer than asked for only at the end of the file or after
  // a failure.
  UINT Read(void* buffer, UINT size);
  BOOL Write(const void* buffer, UINT size);
  BOOL Flush();
  void Close();
  BOOL Failed() const { return m_failed; }

 private:
  HFILE m_file;
  std::vector<uint8_t>* m_memory = nullptr;
  Mode m_mode;
  std::vector<uint8_t> m_buffer;
  UINT m_used = 0, m_at = 0;
  BOOL m_failed = FALSE;
};
