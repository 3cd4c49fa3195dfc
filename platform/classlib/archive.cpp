// The archive's buffering.
#include "platform/classlib/archive.h"

#include <algorithm>
#include <cstring>

// A smaller size is raised to 16; with an empty buffer the loop in Write would flush and copy
// nothing for ever.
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
    // The bytes from m_at to m_used are read but not yet handed out, and the file is touched only
    // when none remain. With a 512-byte buffer, a first Read of 600 copies 512, refills and copies
    // 88.
    if (m_at == m_used) {
      const UINT n = _lread(m_file, m_buffer.data(), UINT(m_buffer.size()));
      if (n == UINT(HFILE_ERROR)) m_failed = TRUE;
      // End of file gives a short count without marking the archive failed; a read error does
      // both.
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
    // A buffer that has just become full is written out only when more bytes come, or by Flush or
    // Close.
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
  // A short write, as on a full disk, counts as a failure.
  if (m_used && _lwrite(m_file, m_buffer.data(), m_used) != m_used) m_failed = TRUE;
  m_used = 0;
  return !m_failed;
}

// The file handle stays open. The buffer is empty afterwards, so the destructor's Close after an
// explicit one writes nothing twice.
void CArchive::Close() {
  if (m_mode == store) Flush();
  if (!m_memory) m_used = m_at = 0;
}

namespace {

constexpr uint16_t kNullTag = 0;
constexpr uint16_t kNewClassTag = 0xFFFF;
constexpr uint16_t kClassTag = 0x8000;
// Indices stay below this, so a class reference is at most 0xFFFD and cannot be mistaken for the
// new-class tag.
constexpr size_t kMaxMapCount = 0x7FFE;
constexpr int kMaxDepth = 16;

}  // namespace

void CArchive::WriteWord(uint16_t value) {
  const uint8_t b[2] = {uint8_t(value), uint8_t(value >> 8)};
  Write(b, 2);
}

void CArchive::WriteDWord(uint32_t value) {
  const uint8_t b[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16),
                        uint8_t(value >> 24)};
  Write(b, 4);
}

void CArchive::WriteString(const std::string& text) {
  // Longer text is cut to 65534 characters. A length of 254 still fits the single byte; 255 is
  // written as FF FF 00, since FF alone announces the long form.
  const size_t n = std::min<size_t>(text.size(), 0xFFFE);
  if (n < 255) {
    WriteByte(uint8_t(n));
  } else {
    WriteByte(0xFF);
    WriteWord(uint16_t(n));
  }
  Write(text.data(), UINT(n));
}

void CArchive::ReadExact(void* buffer, UINT size) {
  if (Read(buffer, size) != size) throw CArchiveException(CArchiveException::endOfFile);
}

uint8_t CArchive::ReadByte() {
  uint8_t b;
  ReadExact(&b, 1);
  return b;
}

uint16_t CArchive::ReadWord() {
  uint8_t b[2];
  ReadExact(b, 2);
  return uint16_t(b[0] | b[1] << 8);
}

uint32_t CArchive::ReadDWord() {
  uint8_t b[4];
  ReadExact(b, 4);
  return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

std::string CArchive::ReadString() {
  uint32_t n = ReadByte();
  if (n == 0xFF) n = ReadWord();
  // Tested before the string is allocated, so a false length costs no memory.
  if (n > BytesLeft()) throw CArchiveException(CArchiveException::endOfFile);
  std::string text(n, '\0');
  if (n) ReadExact(text.data(), n);
  return text;
}

// Classes and objects draw their indices from one counter that starts at 1, and null takes none.
// After a reset, the first object of a class gives the class 1 and itself 2; a second object of
// that class is written with 0x8001 and takes 3.
void CArchive::WriteObject(const CObject* object) {
  if (!object) {
    WriteWord(kNullTag);
    return;
  }
  const CRuntimeClass* cls = object->GetRuntimeClass();
  auto known = m_storedClasses.find(cls);
  if (known != m_storedClasses.end()) {
    WriteWord(uint16_t(kClassTag | known->second));
  } else {
    WriteWord(kNewClassTag);
    WriteWord(cls->m_wSchema);
    const std::string name = cls->m_lpszClassName;
    WriteWord(uint16_t(name.size()));
    Write(name.data(), UINT(name.size()));
    if (m_mapCount < kMaxMapCount) m_storedClasses[cls] = uint16_t(m_mapCount++);
  }
  if (m_mapCount < kMaxMapCount) ++m_mapCount;  // the object's own entry
  const_cast<CObject*>(object)->Serialize(*this);
}

// Must count entries exactly as WriteObject does, class first, then the object, then whatever is
// nested in it, or later class references point to the wrong entry.
std::unique_ptr<CObject> CArchive::ReadObject(std::span<const CRuntimeClass* const> accepted) {
  const uint16_t tag = ReadWord();
  if (tag == kNullTag) return nullptr;
  const CRuntimeClass* cls = nullptr;
  if (tag == kNewClassTag) {
    const uint16_t schema = ReadWord();
    const uint16_t length = ReadWord();
    if (length > 64) throw CArchiveException(CArchiveException::badClass);
    std::string name(length, '\0');
    ReadExact(name.data(), length);
    for (const CRuntimeClass* c : accepted)
      if (c && name == c->m_lpszClassName) cls = c;
    if (!cls || !cls->m_pfnCreateObject) throw CArchiveException(CArchiveException::badClass);
    if (schema != cls->m_wSchema) throw CArchiveException(CArchiveException::badSchema);
    if (m_mapCount >= kMaxMapCount) throw CArchiveException(CArchiveException::badIndex);
    m_loadedClasses.resize(m_mapCount + 1, nullptr);
    m_loadedClasses[m_mapCount++] = cls;
  } else if (tag & kClassTag) {
    const size_t index = tag & ~kClassTag;
    if (index >= m_loadedClasses.size() || !m_loadedClasses[index])
      throw CArchiveException(CArchiveException::badIndex);
    cls = m_loadedClasses[index];
    // The class may have been let in earlier under another list, so it is tested against this
    // call's list too.
    bool named = false;
    for (const CRuntimeClass* c : accepted) named = named || c == cls;
    if (!named) throw CArchiveException(CArchiveException::badClass);
  } else {
    throw CArchiveException(CArchiveException::badIndex);
  }
  if (m_mapCount >= kMaxMapCount) throw CArchiveException(CArchiveException::badIndex);
  ++m_mapCount;
  // The object's own entry stays null, so a class reference to it is refused: after one object,
  // 0x8002 finds null and throws badIndex.
  m_loadedClasses.resize(m_mapCount, nullptr);
  // Nesting is bounded so that hostile bytes cannot run the stack out.
  if (m_depth >= kMaxDepth) throw CArchiveException(CArchiveException::badIndex);
  // Owned before Serialize runs, so a throw from there destroys the half-read object.
  std::unique_ptr<CObject> object(cls->m_pfnCreateObject());
  ++m_depth;
  try {
    object->Serialize(*this);
  } catch (...) {
    --m_depth;
    throw;
  }
  --m_depth;
  return object;
}

// Writer and reader must reset at the same point of the stream, because class references count
// from the last reset.
void CArchive::ResetMap() {
  if (m_mode == store) Flush();
  m_storedClasses.clear();
  m_loadedClasses.clear();
  m_mapCount = 1;
}

void CArchive::DiscardReadAhead() {
  if (m_mode != load) return;
  const LONG unread = LONG(m_used - m_at);
  if (unread) _llseek(m_file, -unread, 1);
  m_used = m_at = 0;
}

// The file position lies past the buffered bytes, so the unread ones are added. In a 1000-byte
// file with 512 buffered and 100 consumed, 488 + 412 gives 900. The position is put back after
// measuring.
uint32_t CArchive::BytesLeft() {
  if (m_mode != load || m_failed) return 0;
  const LONG here = _llseek(m_file, 0, 1);
  const LONG end = _llseek(m_file, 0, 2);
  _llseek(m_file, here, 0);
  if (here < 0 || end < here) return 0;
  return uint32_t(end - here) + (m_used - m_at);
}
