// What the fuzz targets of readers over the drawing stream share: the input laid out as the
// data of a chunk "test" in a form built byte by byte, memory blocks holding forms, and that
// chunk read token by token and written again through memory streams.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "stream/drawingstream.h"
#include "stream/tokens.h"
#include "win/windows.h"

namespace streamkit {

inline std::string Le16(uint16_t v) {
  return std::string{char(v), char(v >> 8)};
}
inline std::string Le32(uint32_t v) {
  return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}

// A chunk with its id, size and data, padded to an even size.
inline std::string Chunk(const std::string& id, const std::string& data) {
  std::string c = id + Le32(uint32_t(data.size())) + data;
  if (data.size() & 1) c.push_back('\0');
  return c;
}

// A form holding the version chunk and a chunk "test" of the data in stored blocks.
inline std::string FormOf(const std::string& data, uint16_t version = stream::FORMAT_VERSION_41) {
  std::string blocks;
  for (size_t at = 0; at < data.size(); at += 8192) {
    const std::string piece = data.substr(at, 8192);
    blocks += Le32(1u << 28 | uint32_t(piece.size())) + piece;
  }
  return Chunk("RIFF",
               "ONX " + Chunk("itpd", Le16(version) + Le16(0x8000)) + Chunk("test", blocks));
}

// A moveable block holding the bytes (a block of one byte for none); 0 when there is no room.
inline HGLOBAL BlockOf(std::string_view bytes) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, DWORD(bytes.size() ? bytes.size() : 1));
  if (!h) return 0;
  if (!bytes.empty()) {
    std::memcpy(GlobalLock(h), bytes.data(), bytes.size());
    GlobalUnlock(h);
  }
  return h;
}
inline HGLOBAL BlockOf(const uint8_t* data, size_t size) {
  return BlockOf(std::string_view(reinterpret_cast<const char*>(data), size));
}

// The form a memory stream wrote into a block: the length its header gives, and no more than
// the block holds (a block is often larger than asked for).
inline std::string FormBytesOf(HGLOBAL h) {
  const char* p = static_cast<const char*>(GlobalLock(h));
  uint32_t size;
  std::memcpy(&size, p + 4, 4);
  std::string bytes(p, std::min<size_t>(size + 8u, GlobalSize(h)));
  GlobalUnlock(h);
  return bytes;
}

// Every byte of a block.
inline std::string BlockBytesOf(HGLOBAL h) {
  std::string bytes(static_cast<const char*>(GlobalLock(h)), GlobalSize(h));
  GlobalUnlock(h);
  return bytes;
}

// Reads the form's chunk "test" token by token: read(stream, token) reads what the token
// begins (passing over, with SkipToEndToken, what it does not read) and returns false when
// that could not be read, which ends the reading. False when an object could not be read or
// there was no room for the form.
template <class Read>
bool ReadChunkTokens(const std::string& form, Read read) {
  HGLOBAL block = BlockOf(form);
  if (!block) return false;
  bool ok = true;
  {
    stream::CDrawingStream stream(0, stream::STREAMFLAG_MEMORY_ARG, nullptr, 0, 0);
    if (stream.OpenForRead(nullptr, block)) {
      stream.AscendChunk(0);
      uint32_t isList = 0, id = 0;
      if (stream.DescendChunk(isList, id) == 1) {
        uint32_t token;
        while (ok && stream::ReadToken(stream, token)) ok = read(stream, token);
      }
      stream.Close(0, nullptr);
    }
  }
  GlobalFree(block);
  return ok;
}

// The form a memory stream writes with a chunk "test" of what write(stream) writes, in
// stored blocks; empty when write returns false or the stream fails.
template <class Write>
std::string WriteChunk(Write write, uint16_t version = stream::FORMAT_VERSION_41) {
  stream::CDrawingStream stream(uint16_t(stream::BLOCKMETHOD_STORED), stream::STREAMFLAG_MEMORY_ARG,
                                nullptr, 0, version);
  if (!stream.OpenForWrite(nullptr)) return {};
  uint32_t isList = 0, id = mmioFOURCC('t', 'e', 's', 't');
  bool ok = stream.DescendChunk(isList, id) == 1;
  ok = ok && write(stream);
  ok = ok && stream.AscendChunk(0) == 1;
  HGLOBAL h = 0;
  ok = stream.Close(1, &h) == 1 && ok;
  std::string bytes = h ? FormBytesOf(h) : std::string();
  if (h) GlobalFree(h);
  return ok ? bytes : std::string();
}

// The data of a written form's chunk "test" without its block headers: what FormOf takes.
inline std::string ChunkData(const std::string& form) {
  const size_t at = form.find("test");
  if (at == std::string::npos) return {};
  uint32_t length;
  std::memcpy(&length, form.data() + at + 4, 4);
  std::string data;
  for (size_t p = at + 8; p + 4 <= at + 8 + length;) {
    uint32_t header;
    std::memcpy(&header, form.data() + p, 4);
    const uint32_t n = header & 0x0FFFFFFF;
    data += form.substr(p + 4, n);
    p += 4 + n;
  }
  return data;
}

}  // namespace streamkit
