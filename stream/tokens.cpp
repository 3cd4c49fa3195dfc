/*
 * Moves the little-endian fields, records and counted bytes of a drawing stream between the stream
 * and memory, and steps over groups a caller does not take. The field readers share one path that
 * uses the stream's decoded block when it can and a small local buffer otherwise. Callers read a
 * token first and then its length or value, since the length corrections look at the bytes that
 * come next. SkipToEndToken builds on these readers and keeps a stack of open groups, so that it
 * stops right after the group it was given.
 */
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

namespace {

// The field from where the stream holds it decoded, else read across the block's end.
template <uint32_t N>
const uint8_t* ReadField(CDrawingStream& stream, uint8_t (&room)[N]) {
  // The result points into the stream's own block or into the caller's room, so it is decoded at
  // once and not kept across another stream call.
  if (const uint8_t* at = stream.TakeDecoded(N)) return at;
  return stream.Read(room, N) ? room : nullptr;
}

}  // namespace

int16_t ReadU16(CDrawingStream& stream, uint16_t& value) {
  uint8_t room[2];
  const uint8_t* b = ReadField(stream, room);
  // On failure value keeps what it held before; the other field readers do the same.
  if (!b) return 0;
  value = foundation::Le16(b);
  return 1;
}

int16_t ReadU32(CDrawingStream& stream, uint32_t& value) {
  uint8_t room[4];
  const uint8_t* b = ReadField(stream, room);
  if (!b) return 0;
  value = foundation::Le32(b);
  return 1;
}

int16_t ReadDouble(CDrawingStream& stream, double& value) {
  uint8_t room[8];
  const uint8_t* b = ReadField(stream, room);
  if (!b) return 0;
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
  // The chain stops at the first write that fails. An empty record is just its number and a zero
  // length, and data is not looked at.
  return WriteToken(stream, number) && WriteU32(stream, length) &&
         (length == 0 || stream.Write(data, length));
}

uint32_t CorrectedRecordLength(CDrawingStream& stream, uint32_t number, uint32_t length) {
  // Must be called right after the length was read, while the body is still ahead. A record 193 of
  // length 36 whose body starts with the bytes 2, 0 gives 38.
  if (number != RECORD_LINE_ENDS || length != kShapeLineEndsShortLength) return length;
  // Peeking leaves the kind word for whoever reads the body. When two bytes cannot be peeked, the
  // stored length stands.
  const uint8_t* kind = stream.PeekBlock(2);
  // The line ends' kind word: 2 is the one kind whose body is 36 bytes after it.
  if (kind && kind[0] == 2 && kind[1] == 0) return kShapeLineEndsBytes;
  return length;
}

uint32_t CorrectedSceneRecordLength(uint32_t number, uint32_t length) {
  // Both number and length have to match, so a record 0x1000 that already states 38 bytes keeps
  // them.
  if (number == kSceneRecordShort && length == kSceneRecordShortLength)
    return kSceneRecordShortBytes;
  if (number == kSceneRecordEmpty && length == 0) return kSceneRecordEmptyBytes;
  return length;
}

int16_t SkipRecordRest(CDrawingStream& stream, uint32_t length, uint32_t consumed) {
  // Guards the unsigned subtraction: length 4 with 6 bytes consumed would otherwise ask to skip
  // 4294967294 bytes.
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
  // A count of 150000 arrives as pieces of 65536, 65536 and 18928 bytes. A count of 0 skips the
  // loop and succeeds with out empty.
  while (out.size() < count) {
    const uint32_t n = std::min<uint32_t>(kPiece, count - static_cast<uint32_t>(out.size()));
    const size_t at = out.size();
    // Capacity at least doubles when it grows, but is not asked to exceed count, which keeps
    // copying low without reserving the whole claimed length at once.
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
      // A piece that fails drops the earlier ones too, so out holds all count bytes or none.
      out.clear();
      return 0;
    }
  }
  return 1;
}

int16_t ReadByteView(CDrawingStream& stream, uint32_t count, std::vector<uint8_t>& scratch,
                     const uint8_t*& data) {
  data = stream.TakeDecoded(count);
  if (data) return 1;
  if (!ReadByteString(stream, count, scratch)) return 0;
  // With a count of 0 this pointer may be null although the call succeeds, so callers test the
  // result and not data.
  data = scratch.data();
  return 1;
}

int16_t ReadTextString(CDrawingStream& stream, uint32_t count, std::string& out) {
  std::vector<uint8_t> scratch;
  const uint8_t* bytes;
  // Cleared before anything can fail, so a failed read leaves an empty string and not the old
  // text.
  out.clear();
  if (!ReadByteView(stream, count, scratch, bytes)) return 0;
  if (!foundation::TryAllocate([&] { out.assign(bytes, bytes + count); })) {
    stream.SetError(STREAMERR_MEMORY);
    return 0;
  }
  return 1;
}

namespace {

// The next 4 bytes of the chunk, not consumed; false when there are none.
bool PeekU32(CDrawingStream& stream, uint32_t& value) {
  const uint8_t* next = stream.PeekBlock(4);
  if (!next) return false;
  value = foundation::Le32(next);
  return true;
}

bool SkipLengthAndBytes(CDrawingStream& stream, uint32_t number) {
  uint32_t length;
  if (!ReadU32(stream, length)) return false;
  // The two corrections look at different record numbers, so at most one of them changes the
  // length.
  length = CorrectedSceneRecordLength(number, CorrectedRecordLength(stream, number, length));
  return stream.Skip(length) != 0;
}

// A u32 count and that many bytes.
bool SkipCountedText(CDrawingStream& stream) {
  uint32_t count;
  return ReadU32(stream, count) && stream.Skip(count) != 0;
}

// The tokens the stream goes on with after a record whose data is the next chunk.
void FollowChunkSwitch(CDrawingStream& stream) {
  stream.AscendChunk(-1);
  uint32_t isList = 0, id = 0;
  // A chunk that is not a list is taken as the record's data: it is left again and the walk goes
  // on in the chunk after it. A list is stayed in.
  if (stream.DescendChunk(isList, id) == 1 && isList == 0) {
    stream.AscendChunk(-1);
    isList = 0;
    (void)stream.DescendChunk(isList, id);
  }
}

}  // namespace

int16_t SkipToEndToken(CDrawingStream& stream, uint32_t token) {
  stream.SetError(STREAMERR_SKIPPED);
  // The end tokens of the groups that are open, the innermost last.
  std::vector<uint32_t> open;
  const auto push = [&](uint32_t end) {
    if (foundation::TryAppend(open, end)) return true;
    stream.SetError(STREAMERR_MEMORY);
    return false;
  };
  // For the tokens 0x80000040, 0x80000030, 0x80000031, 0x80000041 the stack grows to two end
  // tokens, drops to one and is empty at the last, where the walk stops.
  uint32_t current = token;
  for (;;) {
    uint32_t next = 0;
    if (!IsMarker(current)) {
      if (current & TOKEN_CHUNK_SWITCH) {
        FollowChunkSwitch(stream);
      } else if (!SkipLengthAndBytes(stream, current)) {
        break;
      }
    } else if (current == kSceneToggleGroup) {
      // The same token closes the group it opened; an opening carries a value.
      if (!open.empty() && open.back() == kSceneToggleGroup) {
        // This token is odd, so it has to be handled before the test for closing markers below,
        // which would take an opening for a stray end.
        open.pop_back();
      } else if (!push(kSceneToggleGroup) || !ReadU32(stream, next)) {
        break;
      }
    } else if (current == kSceneMarkedRecord) {
      // The token is even and would otherwise open a group whose end token does not come.
      if (!SkipLengthAndBytes(stream, current)) break;
    } else if (current == kSceneValuedRecord && PeekU32(stream, next) &&
               next == kSceneValuedRecordNumber) {
      // The record number is read again to consume it, as the test above just peeked. When another
      // word follows, the token falls through and is treated as an ordinary group with a value.
      if (!ReadU32(stream, next) || !SkipLengthAndBytes(stream, next)) break;
    } else if (current & 1) {
      // An end token that does not match the innermost open group is passed over and closes
      // nothing.
      if (!open.empty() && current == open.back()) open.pop_back();
    } else if (current == kDimensionLabel) {
      // The value's record, then the prefix and the suffix, each a count and its bytes.
      if (!push(EndTokenOf(current))) break;
      if (PeekU32(stream, next) && next == kDimensionLabelValue &&
          (!ReadU32(stream, next) || !SkipCountedText(stream) || !SkipCountedText(stream) ||
           !SkipCountedText(stream))) {
        break;
      }
    } else if (current == kSceneFixedRecord && PeekU32(stream, next) && int32_t(next) >= 0) {
      // Its value, then the bytes that have no length; its end token follows them.
      if (!push(EndTokenOf(current)) || !ReadU32(stream, next) ||
          !stream.Skip(kSceneFixedRecordBytes)) {
        break;
      }
    } else {
      // The end token keeps the flag bits of its opening: 0xC0000050 is closed by 0xC0000051.
      if (!push(EndTokenOf(current))) break;
      const bool valueless =
          current == kSceneRecordGroup && PeekU32(stream, next) && next == kSceneValuedRecord;
      const bool valued = ((current & (TOKEN_VALUE_FOLLOWS | TOKEN_FACTORY_KEY)) && !valueless) ||
                          current == kTextRunEntry;
      if (valued && !ReadU32(stream, next)) break;
    }
    // The stack is tested first, so a lone record ends the walk without reading the next token,
    // which belongs to the caller.
    if (open.empty() || !ReadToken(stream, current)) break;
  }
  return 1;
}

}  // namespace stream
