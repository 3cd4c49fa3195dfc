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

class CTextRun;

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

// Pair records: two 32-bit values, 8 bytes. Run arrays travel as pairs of a start and the
// identifier of the start's run.
struct PairRecord {
  int32_t first = 0;
  uint32_t second = 0;
};
inline constexpr uint32_t kPairRecordSize = 8;
// What a reader accepts in one go; the bytes of that many fit one transfer.
inline constexpr uint16_t kMaxStoredPairs = 8191;

// 1 when the pair was written, else 0.
int16_t WritePair(NodeStream& stream, const PairRecord& pair);
// count pairs into out; 0 when count passes kMaxStoredPairs or the stream runs short, else 1.
int16_t ReadPairs(NodeStream& stream, PairRecord* out, uint16_t count);

// How a node stream names text runs: the 32-bit identifier under which the owner stores a run
// (an address names nothing in a file, and a 64-bit one does not fit), and back from it the
// run it names (null for none).
using RunIdentifyFn = uint32_t (*)(const CTextRun* run, uintptr_t user);
using RunResolveFn = CTextRun* (*)(uint32_t identifier, uintptr_t user);
struct RunNaming {
  RunIdentifyFn identify = nullptr;
  RunResolveFn resolve = nullptr;
  uintptr_t user = 0;
};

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
