// What the scene's chunks need of the stream they travel in: its bytes, a look at the next
// bytes without taking them, and its one table of shared objects. A stream that carries
// scene chunks implements this interface; CMemorySceneStream does so over bytes in memory.
//
// The reference table is shared by everything the stream carries, so each entry keeps a
// tag saying what was stored there; a reader that follows a back reference checks the tag
// and the object before it trusts it. Entry 0 is always empty, so numbers start at 1.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "foundation/sharedobject.h"

namespace scene3d {

// An entry of the reference table: the tag it was stored with and the object, null when
// the number names no entry.
struct SceneStreamReference {
  uint32_t tag = 0;
  foundation::CSharedObject* object = nullptr;
};

class CSceneStreamPort {
 public:
  virtual ~CSceneStreamPort() = default;

  // Exactly length bytes, or false with nothing taken when fewer are left.
  [[nodiscard]] virtual bool Read(void* buffer, uint32_t length) = 0;
  [[nodiscard]] virtual bool Write(const void* buffer, uint32_t length) = 0;
  // The next n bytes in one piece, null when fewer are left. ReadBlock leaves them in the
  // stream; TakeBlock consumes them. The pointer lasts until the next call on the stream.
  virtual const uint8_t* ReadBlock(uint16_t n) = 0;
  virtual const uint8_t* TakeBlock(uint16_t n) = 0;

  // Writing: the object's number, negative (-i) when it was entered before at entry i,
  // otherwise a new positive number; 0 when the table cannot grow. The table only records
  // the object's identity: the objects written outlive the write.
  virtual int32_t AddReference(uint32_t tag, const foundation::CSharedObject* object) = 0;
  // Reading: keeps a counted reference to the object at entry number (replacing what was
  // there) until the stream ends. False for a number the table refuses (0 or less, or far
  // beyond the entries so far) and when memory runs out.
  [[nodiscard]] virtual bool StoreReference(int32_t number, uint32_t tag,
                                            foundation::CSharedObject* object) = 0;
  // The entry -number for a negative number; an empty reference for any number that names
  // no stored object.
  virtual SceneStreamReference GetReference(int32_t number) const = 0;
};

// The port over bytes in memory: reading walks the bytes it was given, writing appends.
// Tests and the fuzz target use it; each instance has a table of its own.
class CMemorySceneStream : public CSceneStreamPort {
 public:
  // How far beyond the last entry a stored number may lie: numbers of objects that were
  // skipped leave gaps, but a number from a hostile stream must not size the table.
  static constexpr uint32_t kMaxReferenceGap = 1024;

  CMemorySceneStream() = default;
  explicit CMemorySceneStream(std::vector<uint8_t> bytes) : m_bytes(std::move(bytes)) {}
  CMemorySceneStream(const uint8_t* data, size_t size) : m_bytes(data, data + size) {}
  ~CMemorySceneStream() override;
  CMemorySceneStream(const CMemorySceneStream&) = delete;
  CMemorySceneStream& operator=(const CMemorySceneStream&) = delete;

  bool Read(void* buffer, uint32_t length) override;
  bool Write(const void* buffer, uint32_t length) override;
  const uint8_t* ReadBlock(uint16_t n) override;
  const uint8_t* TakeBlock(uint16_t n) override;
  int32_t AddReference(uint32_t tag, const foundation::CSharedObject* object) override;
  bool StoreReference(int32_t number, uint32_t tag, foundation::CSharedObject* object) override;
  SceneStreamReference GetReference(int32_t number) const override;

  const std::vector<uint8_t>& Bytes() const { return m_bytes; }
  size_t Position() const { return m_position; }
  size_t Remaining() const { return m_bytes.size() - m_position; }
  // Writes fail once the stream would hold more than limit bytes.
  void SetWriteLimit(size_t limit) { m_writeLimit = limit; }
  // The number of table entries, entry 0 included.
  size_t ReferenceCount() const { return m_references.size(); }

 private:
  struct Entry {
    uint32_t tag = 0;
    const foundation::CSharedObject* identity = nullptr;
    foundation::CSharedObject* held = nullptr;
  };

  std::vector<uint8_t> m_bytes;
  size_t m_position = 0;
  size_t m_writeLimit = SIZE_MAX;
  std::vector<Entry> m_references = std::vector<Entry>(1);
};

}  // namespace scene3d
