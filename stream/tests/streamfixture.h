// Streams over memory blocks for the stream's tests: files built byte by byte, and the
// chunk data a body writes read back through a second stream.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

#include "stream/drawingstream.h"
#include "win/windows.h"

namespace streamtest {

inline std::string Le16(uint16_t v) {
  return std::string{char(v), char(v >> 8)};
}
inline std::string Le32(uint32_t v) {
  return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}
inline std::string Bytes(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s.push_back(char(b));
  return s;
}

// A chunk with its id, size and the data, padded to an even size.
inline std::string Chunk(const std::string& id, const std::string& data) {
  std::string c = id + Le32(uint32_t(data.size())) + data;
  if (data.size() & 1) c.push_back('\0');
  return c;
}
inline std::string List(const std::string& type, const std::string& chunks) {
  return Chunk("LIST", type + chunks);
}
inline std::string Form(uint16_t version, const std::string& chunks) {
  return Chunk("RIFF", "ONX " + Chunk("itpd", Le16(version) + Le16(0x8000)) + chunks);
}
// One block: the header (method in the top four bits, the data's length) and the data.
inline std::string Block(uint32_t method, const std::string& data) {
  return Le32(method << 28 | uint32_t(data.size())) + data;
}

// Chunk data as stored blocks of at most 8192 bytes.
inline std::string StoredBlocks(const std::string& data) {
  std::string out;
  for (size_t at = 0; at < data.size(); at += 8192) out += Block(1, data.substr(at, 8192));
  return out;
}

inline HGLOBAL BlockOf(const std::string& bytes) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, DWORD(bytes.size() ? bytes.size() : 1));
  if (!h) return 0;
  void* p = GlobalLock(h);
  if (!bytes.empty()) std::memcpy(p, bytes.data(), bytes.size());
  GlobalUnlock(h);
  return h;
}
inline std::string BytesOf(HGLOBAL h) {
  if (!h) return {};
  const char* p = static_cast<const char*>(GlobalLock(h));
  // A memory file keeps its form's length in the form's header.
  uint32_t size = 0;
  std::memcpy(&size, p + 4, 4);
  std::string s(p, std::min<size_t>(size + 8, GlobalSize(h)));
  GlobalUnlock(h);
  return s;
}

// A memory block holding a form whose one chunk "test" is what body wrote.
inline std::string WriteChunk(uint16_t method,
                              const std::function<void(stream::CDrawingStream&)>& body,
                              uint16_t version = stream::FORMAT_VERSION_41) {
  stream::CDrawingStream stream(method, stream::STREAMFLAG_MEMORY_ARG, nullptr, 0, version);
  EXPECT_TRUE(stream.OpenForWrite(nullptr));
  uint32_t isList = 0, id = mmioFOURCC('t', 'e', 's', 't');
  EXPECT_EQ(stream.DescendChunk(isList, id), 1);
  body(stream);
  EXPECT_EQ(stream.AscendChunk(0), 1);
  HGLOBAL h = 0;
  EXPECT_EQ(stream.Close(1, &h), 1);
  std::string bytes = BytesOf(h);
  if (h) GlobalFree(h);
  return bytes;
}

// Opens a memory block read stream on the bytes and enters the first chunk after the
// version chunk; the stream keeps the block, which the fixture frees.
class ReadStream {
 public:
  explicit ReadStream(const std::string& file)
      : m_block(BlockOf(file)), m_stream(0, stream::STREAMFLAG_MEMORY_ARG, nullptr, 0, 0) {
    m_open = m_stream.OpenForRead(nullptr, m_block) != 0;
    if (!m_open) return;
    m_stream.AscendChunk(0);
    uint32_t isList = 0, id = 0;
    m_entered = m_stream.DescendChunk(isList, id) == 1;
  }
  ~ReadStream() {
    m_stream.Close(0, nullptr);
    GlobalFree(m_block);
  }
  ReadStream(const ReadStream&) = delete;
  ReadStream& operator=(const ReadStream&) = delete;

  stream::CDrawingStream& operator*() { return m_stream; }
  stream::CDrawingStream* operator->() { return &m_stream; }
  bool Open() const { return m_open; }
  bool Entered() const { return m_entered; }

 private:
  HGLOBAL m_block;
  stream::CDrawingStream m_stream;
  bool m_open = false;
  bool m_entered = false;
};

// The data of the chunk "test" as the file holds it (block headers included).
inline std::string StoredChunkData(const std::string& file) {
  const size_t at = file.find("test");
  if (at == std::string::npos) return {};
  uint32_t size;
  std::memcpy(&size, file.data() + at + 4, 4);
  return file.substr(at + 8, size);
}

}  // namespace streamtest
