// The class library's archive: bytes stored to or loaded from an open file
// through a buffer. A failed transfer marks the archive failed; everything
// after it does nothing.
//
// The stored form: little-endian words and longs; a string is a length byte
// (below 255) or 0xFF and a 16-bit length, then the characters; an object is
// the word 0 when null, else the new-class tag 0xFFFF, the schema word and the
// class name (16-bit length and characters), or 0x8000 with the index of a
// class already written since the map was reset, followed by the object's own
// bytes. Objects are always written whole: a reader takes no object
// back-references, so no loaded object ever has two owners.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/classlib/object.h"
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
  HFILE GetFile() const { return m_file; }

  // Typed transfers. Writes leave a failure in Failed(); a read that comes up
  // short throws CArchiveException(endOfFile).
  void WriteByte(uint8_t value) { Write(&value, 1); }
  void WriteWord(uint16_t value);
  void WriteDWord(uint32_t value);
  void WriteString(const std::string& text);
  uint8_t ReadByte();
  uint16_t ReadWord();
  uint32_t ReadDWord();
  std::string ReadString();
  void ReadExact(void* buffer, UINT size);

  // Null is stored as the word 0.
  void WriteObject(const CObject* object);
  // Creates the stored object only when its class name is one of the accepted
  // classes (else badClass) and its schema is the class's (else badSchema);
  // null for the word 0. A throw leaves nothing built.
  std::unique_ptr<CObject> ReadObject(std::span<const CRuntimeClass* const> accepted);
  template <typename T>
  std::unique_ptr<T> ReadObjectOf(std::span<const CRuntimeClass* const> accepted) {
    auto object = ReadObject(accepted);
    if (object && !object->IsKindOf(T::StaticClass()))
      throw CArchiveException(CArchiveException::badClass);
    return std::unique_ptr<T>(static_cast<T*>(object.release()));
  }
  // A fresh object table holding only the null entry (count 1).
  void ResetMap();
  size_t MapCount() const { return m_mapCount; }

  // Loading: the buffered input not yet read goes back to the file, whose
  // position is then the archive's read position.
  void DiscardReadAhead();
  // Loading: the bytes from the read position to the end of the file.
  uint32_t BytesLeft();
  // The classes a collection read from this archive accepts for its elements
  // when it names none of its own.
  std::span<const CRuntimeClass* const> ElementClasses() const { return m_elementClasses; }
  void SetElementClasses(std::span<const CRuntimeClass* const> classes) {
    m_elementClasses = classes;
  }

 private:
  HFILE m_file;
  std::vector<uint8_t>* m_memory = nullptr;
  Mode m_mode;
  std::vector<uint8_t> m_buffer;
  UINT m_used = 0, m_at = 0;
  BOOL m_failed = FALSE;
  size_t m_mapCount = 1;
  int m_depth = 0;
  std::map<const CRuntimeClass*, uint16_t> m_storedClasses;
  std::vector<const CRuntimeClass*> m_loadedClasses;  // by index; null for other entries
  std::span<const CRuntimeClass* const> m_elementClasses;
};
