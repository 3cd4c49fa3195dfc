// What the spelling part needs of the stream it is read from and written to:
// chunks inside lists, each with a four-letter identifier, and their bytes.
// The drawing stream offers the same operations; memory streams serve tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace spelling {

struct SpellingChunk {
  char id[4] = {};
  bool isList = false;
  uint32_t size = 0;  // bytes of a chunk's data
};

class CSpellingStream {
 public:
  virtual ~CSpellingStream() = default;
  // Enters the next chunk of the current list; false when there is none.
  [[nodiscard]] virtual bool Descend(SpellingChunk& chunk) = 0;
  // The next length bytes of the current chunk; false when fewer are left.
  [[nodiscard]] virtual bool Read(void* buffer, uint32_t length) = 0;
  // Leaves the chunk or list entered last.
  [[nodiscard]] virtual bool Ascend() = 0;
  [[nodiscard]] virtual bool CreateList(const char type[4]) = 0;
  [[nodiscard]] virtual bool CreateChunk(const char id[4]) = 0;
  [[nodiscard]] virtual bool Write(const void* buffer, uint32_t length) = 0;
};

// A stream over chunks in memory: written chunks are kept with the list they
// were made in; reading walks chunks given in order.
class CMemorySpellingStream final : public CSpellingStream {
 public:
  struct Chunk {
    std::string id;  // four letters
    bool isList = false;
    std::string listType;  // the type of the list a chunk was written in
    std::vector<uint8_t> bytes;
  };

  CMemorySpellingStream() = default;
  explicit CMemorySpellingStream(std::vector<Chunk> chunks) : m_chunks(std::move(chunks)) {}

  bool Descend(SpellingChunk& chunk) override;
  bool Read(void* buffer, uint32_t length) override;
  bool Ascend() override;
  bool CreateList(const char type[4]) override;
  bool CreateChunk(const char id[4]) override;
  bool Write(const void* buffer, uint32_t length) override;

  [[nodiscard]] const std::vector<Chunk>& Chunks() const { return m_chunks; }
  // Writes fail from the n-th on (1 = the next), to test a failing stream.
  void FailWritesFrom(int n) { m_failWritesFrom = n; }

 private:
  std::vector<Chunk> m_chunks;
  size_t m_next = 0;
  int m_current = -1;
  uint32_t m_position = 0;
  std::vector<std::string> m_openLists;
  int m_depth = 0;
  int m_writes = 0;
  int m_failWritesFrom = 0;
};

}  // namespace spelling
