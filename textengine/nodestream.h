// The byte channel node streams travel through: the caller supplies a transfer function and
// two values it gets back on every call, and the engine moves its big-endian records through
// it. A stream is either written or read, never both. What a read stream holds comes from
// drawing files: a source that knows how many bytes it still holds says so, and readers
// check every stored count against it before they allocate.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace textengine {

// Moves count bytes to or from buffer; answers the number moved.
using NodeTransferFn = uint16_t (*)(uint16_t count, void* buffer, uintptr_t user1, uintptr_t user2);
// The bytes a read stream still holds.
using NodeRemainingFn = uint32_t (*)(uintptr_t user1, uintptr_t user2);

struct NodeStream {
  uintptr_t user1 = 0;
  uintptr_t user2 = 0;
  NodeTransferFn transfer = nullptr;
  // Null when the source cannot tell (readers then only find out by reading short).
  NodeRemainingFn remaining = nullptr;
};

// The count moved; 0 without a transfer function.
uint16_t StreamRead(NodeStream& stream, void* buffer, uint16_t count);
uint16_t StreamWrite(NodeStream& stream, const void* buffer, uint16_t count);
// What a read stream still holds, or UINT32_MAX when its source cannot tell.
uint32_t StreamRemaining(const NodeStream& stream);

// A node stream over bytes in memory: reads move through the bytes given, writes append to
// Bytes().
class CMemoryNodeStream {
 public:
  CMemoryNodeStream() = default;
  CMemoryNodeStream(const uint8_t* data, size_t size) : m_bytes(data, data + size) {}
  CMemoryNodeStream(const CMemoryNodeStream&) = delete;
  CMemoryNodeStream& operator=(const CMemoryNodeStream&) = delete;

  // The channel for the engine: valid while this object lives.
  NodeStream Reader();
  NodeStream Writer();
  const std::vector<uint8_t>& Bytes() const { return m_bytes; }
  size_t Position() const { return m_at; }

 private:
  static uint16_t Read(uint16_t count, void* buffer, uintptr_t self, uintptr_t);
  static uint16_t Write(uint16_t count, void* buffer, uintptr_t self, uintptr_t);
  static uint32_t Remaining(uintptr_t self, uintptr_t);

  std::vector<uint8_t> m_bytes;
  size_t m_at = 0;
};

}  // namespace textengine
