#include "stream/tokens.h"

#include <algorithm>

#include "foundation/alloc.h"
#include "foundation/byteorder.h"

namespace stream {

int16_t ReadToken(CDrawingStream& stream, uint32_t& token) {
  return ReadU32(stream, token);
}

int16_t WriteToken(CDrawingStream& stream, uint32_t token) {
  return WriteU32(stream, token);
}

int16_t ReadU16(CDrawingStream& stream, uint16_t& value) {
  uint8_t b[2];
  if (!stream.Read(b, 2)) return 0;
  value = foundation::Le16(b);
  return 1;
}

int16_t ReadU32(CDrawingStream& stream, uint32_t& value) {
  uint8_t b[4];
  if (!stream.Read(b, 4)) return 0;
  value = foundation::Le32(b);
  return 1;
}

int16_t ReadDouble(CDrawingStream& stream, double& value) {
  uint8_t b[8];
  if (!stream.Read(b, 8)) return 0;
  value = foundation::LeDouble(b);
  return 1;
}

int16_t WriteU16(CDrawingStream& stream, uint16_t value) {
  uint8_t b[2];
  foundation::PutLe16(b, value);
  return stream.Write(b, 2);
}

int16_t WriteU32(CDrawingStream& stream, uint32_t value) {
  uint8_t b[4];
  foundation::PutLe32(b, value);
  return stream.Write(b, 4);
}

int16_t WriteDouble(CDrawingStream& stream, double value) {
  uint8_t b[8];
  foundation::PutLeDouble(b, value);
  return stream.Write(b, 8);
}

int16_t WriteRecord(CDrawingStream& stream, uint32_t number, const void* data, uint32_t length) {
  return WriteToken(stream, number) && WriteU32(stream, length) &&
         (length == 0 || stream.Write(data, length));
}

uint32_t CorrectedRecordLength(CDrawingStream& stream, uint32_t number, uint32_t length) {
  if (number != RECORD_LINE_ENDS || length != kShapeLineEndsShortLength) return length;
  const uint8_t* kind = stream.PeekBlock(2);
  // The line ends' kind word: 2 is the one kind whose body is 36 bytes after it.
  if (kind && kind[0] == 2 && kind[1] == 0) return kShapeLineEndsBytes;
  return length;
}

int16_t SkipRecordRest(CDrawingStream& stream, uint32_t length, uint32_t consumed) {
  if (consumed >= length) return 1;
  return stream.Skip(length - consumed);
}

int16_t ReadByteString(CDrawingStream& stream, uint32_t count, std::vector<uint8_t>& out) {
  out.clear();
  if (count > stream.DataLeftBound()) {
    stream.MarkRanOut();
    return 0;
  }
  // Grown piece by piece, so that memory follows the bytes that actually arrive.
  constexpr uint32_t kPiece = 65536;
  while (out.size() < count) {
    const uint32_t n = std::min<uint32_t>(kPiece, count - static_cast<uint32_t>(out.size()));
    const size_t at = out.size();
    if (out.capacity() < at + n &&
        !foundation::TryReserve(out,
                                std::min<size_t>(count, std::max(at + n, 2 * out.capacity())))) {
      stream.SetError(STREAMERR_MEMORY);
      out.clear();
      return 0;
    }
    if (!foundation::TryResize(out, at + n)) {
      stream.SetError(STREAMERR_MEMORY);
      out.clear();
      return 0;
    }
    if (!stream.Read(out.data() + at, n)) {
      out.clear();
      return 0;
    }
  }
  return 1;
}

int16_t ReadTextString(CDrawingStream& stream, uint32_t count, std::string& out) {
  std::vector<uint8_t> bytes;
  out.clear();
  if (!ReadByteString(stream, count, bytes)) return 0;
  if (!foundation::TryAllocate([&] { out.assign(bytes.begin(), bytes.end()); })) {
    stream.SetError(STREAMERR_MEMORY);
    return 0;
  }
  return 1;
}

int16_t SkipToEndToken(CDrawingStream& stream, uint32_t token) {
  stream.SetError(STREAMERR_SKIPPED);
  // The end tokens of the groups that are open, the innermost last.
  std::vector<uint32_t> open;
  uint32_t current = token;
  for (;;) {
    if (IsMarker(current)) {
      if (current & 1) {
        if (!open.empty() && current == open.back()) open.pop_back();
      } else {
        if (!foundation::TryAppend(open, EndTokenOf(current))) {
          stream.SetError(STREAMERR_MEMORY);
          break;
        }
        uint32_t value;
        if ((current & (TOKEN_VALUE_FOLLOWS | TOKEN_FACTORY_KEY)) && !ReadU32(stream, value)) break;
      }
    } else if (current & TOKEN_CHUNK_SWITCH) {
      // The record's data is the next chunk; the tokens go on in a chunk after it.
      stream.AscendChunk(-1);
      uint32_t isList = 0, id = 0;
      if (stream.DescendChunk(isList, id) == 1 && isList == 0) {
        stream.AscendChunk(-1);
        isList = 0;
        (void)stream.DescendChunk(isList, id);
      }
    } else {
      uint32_t length;
      if (!ReadU32(stream, length) || !stream.Skip(CorrectedRecordLength(stream, current, length)))
        break;
    }
    if (open.empty() || !ReadToken(stream, current)) break;
  }
  return 1;
}

}  // namespace stream
