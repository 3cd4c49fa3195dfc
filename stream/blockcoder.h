// The coders of the drawing stream's compressed blocks: LZW with 11- or 12-bit codes (most
// significant bit first, a fresh table per block, an end code and a zero code at the end)
// and run-length coding with the escape byte 0xFE. A block holds at most 8192 decoded bytes.
//
// Decoding trusts nothing: a code above the next free code, a first code that is no byte, a
// string longer than the 128-byte decoding stack of the format, output beyond the room given
// or data that ends before the end code make the block malformed (-1).
#pragma once

#include <cstdint>

namespace stream {

inline constexpr uint32_t kBlockSize = 8192;         // decoded bytes of a block at most
inline constexpr uint32_t kCodedBufferSize = 16384;  // stored bytes of a block at most
inline constexpr uint32_t kDecodeStackSize = 128;    // longest string of a code
inline constexpr uint16_t kLzwHashTableSize = 5021;  // a prime
inline constexpr uint16_t kLzwHashShift = 4;
inline constexpr uint8_t kRunLengthEscape = 0xFE;
// The bytes a decoding buffer needs beyond the room it gives, which the word copies of the
// decoder may write into.
inline constexpr uint32_t kDecodeSlack = 16;

// The string table of the LZW coder, allocated once per stream and rebuilt for every block.
class CLzwCoder {
 public:
  CLzwCoder();
  CLzwCoder(const CLzwCoder&) = delete;
  CLzwCoder& operator=(const CLzwCoder&) = delete;

  // Codes count bytes (1 to kBlockSize) with codes of width bits (11 or 12) into out, which
  // has room for capacity bytes; gives the coded length. Coding stops once it reaches limit
  // bytes, since such a block is stored instead; the result is then at least limit.
  uint32_t Compress(const uint8_t* in, uint32_t count, int width, uint8_t* out, uint32_t capacity,
                    uint32_t limit);
  // Decodes count coded bytes into out (room for capacity bytes, and kDecodeSlack more that
  // it may write into but leaves meaningless); the number of bytes made,
  // or -1 for malformed data. longestString, when given, receives the longest string that a
  // single code produced (what the decoding stack of the format held at most).
  int32_t Expand(const uint8_t* in, uint32_t count, int width, uint8_t* out, uint32_t capacity,
                 uint32_t* longestString = nullptr);

  // Decoding: every code's string is a run of bytes made before. heads hold each one's
  // first eight bytes, so that most strings are written from the table with one store,
  // without reading output just written (which a load of eight bytes can seldom take
  // straight from the stores still under way); at, where a longer one lies in the output;
  // lengths, its length (the decoding stack of the format bounds it). Named here for the
  // decoding loop of the source file, which takes them by reference.
  struct DecodeTables {
    uint64_t heads[4096];
    uint32_t at[4096];
    uint8_t lengths[4096];
  };

 private:
  // Coding: the hashed string table (a free entry has code value -1).
  int16_t m_codeValue[kLzwHashTableSize];
  uint16_t m_prefix[kLzwHashTableSize];
  uint8_t m_appended[kLzwHashTableSize];
  DecodeTables m_decode;
};

// Codes count bytes into out; the coded length, or 0 when it would pass capacity (the
// caller then stores the block).
uint32_t RunLengthCompress(const uint8_t* in, uint32_t count, uint8_t* out, uint32_t capacity);
// The number of bytes made, or -1 when they would pass capacity or an escape is cut short.
int32_t RunLengthExpand(const uint8_t* in, uint32_t count, uint8_t* out, uint32_t capacity);

}  // namespace stream
