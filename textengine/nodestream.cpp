/*
 * Moves counted bytes through a caller-supplied transfer callback and stores pairs as two
 * big-endian 32-bit values on top of it. The pair functions go through the read and write
 * wrappers, which pass the stream's two user values to the callback. The memory stream supplies
 * such callbacks over one byte vector: writes append at its end, reads advance a separate
 * position.
 */
#include "textengine/nodestream.h"

#include <algorithm>
#include <cstring>

#include "foundation/byteorder.h"

namespace textengine {

uint16_t StreamRead(NodeStream& stream, void* buffer, uint16_t count) {
  if (!stream.transfer || (!buffer && count)) return 0;
  return stream.transfer(count, buffer, stream.user1, stream.user2);
}

uint16_t StreamWrite(NodeStream& stream, const void* buffer, uint16_t count) {
  if (!stream.transfer || (!buffer && count)) return 0;
  // The channel has one form for both directions; a writing transfer only reads the buffer.
  return stream.transfer(count, const_cast<void*>(buffer), stream.user1, stream.user2);
}

uint32_t StreamRemaining(const NodeStream& stream) {
  // Without a callback the amount is unknown and reported as UINT32_MAX, as for a memory writer.
  return stream.remaining ? stream.remaining(stream.user1, stream.user2) : UINT32_MAX;
}

int16_t WritePair(NodeStream& stream, const PairRecord& pair) {
  uint8_t bytes[kPairRecordSize];
  foundation::PutBe32(bytes, uint32_t(pair.first));
  foundation::PutBe32(bytes + 4, pair.second);
  return StreamWrite(stream, bytes, kPairRecordSize) == kPairRecordSize ? 1 : 0;
}

int16_t ReadPairs(NodeStream& stream, PairRecord* out, uint16_t count) {
  if (count > kMaxStoredPairs || (count && !out)) return 0;
  if (!count) return 1;
  std::vector<uint8_t> bytes(size_t(count) * kPairRecordSize);
  // Transfer counts are 16 bits wide: at eight bytes a pair, 8191 pairs (65528 bytes) are the most
  // one call can carry.
  const auto size = uint16_t(bytes.size());
  // A short read leaves out untouched, but the bytes it took stay consumed.
  if (StreamRead(stream, bytes.data(), size) != size) return 0;
  for (uint16_t i = 0; i < count; ++i) {
    const uint8_t* p = bytes.data() + size_t(i) * kPairRecordSize;
    out[i] = PairRecord{int32_t(foundation::Be32(p)), foundation::Be32(p + 4)};
  }
  return 1;
}

NodeStream CMemoryNodeStream::Reader() {
  // The stream holds this object's address, so the object must outlive it and not move.
  return NodeStream{reinterpret_cast<uintptr_t>(this), 0, &Read, &Remaining};
}

NodeStream CMemoryNodeStream::Writer() {
  return NodeStream{reinterpret_cast<uintptr_t>(this), 0, &Write, nullptr};
}

uint16_t CMemoryNodeStream::Read(uint16_t count, void* buffer, uintptr_t self, uintptr_t) {
  auto* s = reinterpret_cast<CMemoryNodeStream*>(self);
  // m_at never passes the end here: with 10 bytes held and 8 read, a request for 8 yields 2.
  const size_t n = std::min<size_t>(count, s->m_bytes.size() - s->m_at);
  if (n) std::memcpy(buffer, s->m_bytes.data() + s->m_at, n);
  s->m_at += n;
  return uint16_t(n);
}

uint16_t CMemoryNodeStream::Write(uint16_t count, void* buffer, uintptr_t self, uintptr_t) {
  auto* s = reinterpret_cast<CMemoryNodeStream*>(self);
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  s->m_bytes.insert(s->m_bytes.end(), bytes, bytes + count);
  return count;
}

uint32_t CMemoryNodeStream::Remaining(uintptr_t self, uintptr_t) {
  auto* s = reinterpret_cast<CMemoryNodeStream*>(self);
  return uint32_t(std::min<size_t>(s->m_bytes.size() - s->m_at, UINT32_MAX));
}

}  // namespace textengine
