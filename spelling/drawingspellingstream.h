// The spelling part's stream over the drawing stream: the chunks of the part's LIST, their
// block-coded data read and written through the drawing stream.
#pragma once

#include <cstdint>

#include "spelling/spellingstream.h"

namespace stream {
class CDrawingStream;
}

namespace spelling {

class CDrawingSpellingStream final : public CSpellingStream {
 public:
  explicit CDrawingSpellingStream(stream::CDrawingStream& stream) : m_stream(stream) {}

  // The size a chunk reports is the most its blocks can decode to (every block of 8192
  // bytes or fewer): the chunk's own size counts coded bytes, fewer than a compressed list
  // holds.
  bool Descend(SpellingChunk& chunk) override;
  bool Read(void* buffer, uint32_t length) override;
  bool Ascend() override;
  bool CreateList(const char type[4]) override;
  bool CreateChunk(const char id[4]) override;
  bool Write(const void* buffer, uint32_t length) override;

 private:
  stream::CDrawingStream& m_stream;
};

}  // namespace spelling
