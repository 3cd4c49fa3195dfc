/*
 * Carries the spelling part's chunks over a drawing stream, converting four-letter ids to and from
 * packed codes and the stream's results to bool. Entering and creating both go through
 * DescendChunk, so each is paired with an Ascend.
 */
#include "spelling/drawingspellingstream.h"

#include <algorithm>
#include <cstring>

#include "stream/drawingstream.h"

namespace spelling {

namespace {

// A block is its 4-byte header and at least one byte, and decodes to at most this many.
constexpr uint64_t kBlockBytes = 8192;
constexpr uint64_t kSmallestBlock = 5;

uint32_t FourCC(const char id[4]) {
  return mmioFOURCC(id[0], id[1], id[2], id[3]);
}

}  // namespace

bool CDrawingSpellingStream::Descend(SpellingChunk& chunk) {
  uint32_t isList = 0, id = 0;
  if (m_stream.DescendChunk(isList, id) != 1) return false;
  for (int i = 0; i < 4; ++i) chunk.id[i] = char(id >> (8 * i));
  chunk.isList = isList != 0;
  uint32_t offset = 0, size = 0;
  if (!m_stream.GetChunkInfo(offset, size)) size = 0;
  // Rounds up to the most blocks the coded bytes could hold: 12 bytes give (12 + 4) / 5 = 3
  // blocks, reported as 24576. The product is formed in 64 bits and capped, since a large chunk
  // would overflow the 32-bit size.
  const uint64_t blocks = (uint64_t{size} + kSmallestBlock - 1) / kSmallestBlock;
  chunk.size = uint32_t(std::min<uint64_t>(blocks * kBlockBytes, 0xFFFFFFFFu));
  return true;
}

bool CDrawingSpellingStream::Read(void* buffer, uint32_t length) {
  return m_stream.Read(buffer, length) != 0;
}

bool CDrawingSpellingStream::Ascend() {
  return m_stream.AscendChunk(-1) != 0;
}

bool CDrawingSpellingStream::CreateList(const char type[4]) {
  uint32_t isList = 1, id = FourCC(type);
  return m_stream.DescendChunk(isList, id) == 1;
}

bool CDrawingSpellingStream::CreateChunk(const char id[4]) {
  uint32_t isList = 0, chunkId = FourCC(id);
  return m_stream.DescendChunk(isList, chunkId) == 1;
}

bool CDrawingSpellingStream::Write(const void* buffer, uint32_t length) {
  return m_stream.Write(buffer, length) != 0;
}

}  // namespace spelling
