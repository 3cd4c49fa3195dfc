// The LZH coder: the -lh5- method of the LHA archive format. LZ77 matching over a sliding
// dictionary, with the literals, match lengths and match positions of each block sent
// through static Huffman codes at the head of the block. The clip-art installer expands
// archive members with it and the slide show packs slide pictures with it; drawing files do
// not use it.
//
// Encoding asks for a dictionary of 9 to 12 bits, or gets 13 (8192 bytes, the -lh5- window)
// for any other request; the decoder reads streams of any dictionary up to 13 bits. Both
// directions run through the caller's callbacks and keep their state per call, so any number
// of them may run at once.
//
// Decoding trusts nothing: a table count beyond its alphabet, a run of zero lengths past the
// count, a code length above 16 or lengths that do not make a complete code stop it with
// kLzhErrorBadTable, without writing past a table.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace stream {

// Encoder input: fills buffer with up to count bytes; the number read, 0 at the end, -1 on
// an error.
using LzhEncodeRead = int32_t (*)(uint8_t* buffer, uint32_t count, void* context);
// Encoder output: flag 0 delivers one byte; a last call with flag 1 and byte 0 ends the output
// of a successful encoding. 0 means the byte could not be taken.
using LzhEncodeWrite = int16_t (*)(uint8_t byte, int16_t flag, void* context);
// Decoder input: fills buffer with up to count (at most kLzhReadChunk) bytes; the number
// read, 0 at the end (the decoder then reads zero bits), kLzhReadFailed on an error.
using LzhDecodeRead = uint16_t (*)(uint8_t* buffer, uint16_t count, void* context);
// Decoder output: count (at most kLzhWindowSize) bytes; non-zero when they were taken.
using LzhDecodeWrite = int16_t (*)(const uint8_t* buffer, uint16_t count, void* context);

inline constexpr uint16_t kLzhReadChunk = 12288;
inline constexpr uint16_t kLzhWindowSize = 16384;  // what the decoder writes at a time
inline constexpr uint16_t kLzhReadFailed = 0xFFFF;
inline constexpr int16_t kLzhDefaultDictionaryBits = 13;
inline constexpr uint16_t kLzhMaxMatch = 256;

inline constexpr uint16_t kLzhErrorNone = 0;
inline constexpr uint16_t kLzhErrorRead = 1000;
inline constexpr uint16_t kLzhErrorWrite = 1001;
inline constexpr uint16_t kLzhErrorBadTable = 1002;

// The dictionary bits a request gets: 9 to 12 as asked, any other value 13.
constexpr int16_t LzhDictionaryBits(int16_t requested) {
  return requested >= 9 && requested <= 12 ? requested : kLzhDefaultDictionaryBits;
}

// Encodes everything read into one -lh5- stream, 7 zero bits completing its last byte. False
// when memory runs out, a read fails or a write is refused (the end call is then not made).
[[nodiscard]] bool EncodeLZHBlock(LzhEncodeRead read, LzhEncodeWrite write, int16_t dictionaryBits,
                                  void* context);

// Decodes outputSize bytes. error (may be null) receives kLzhErrorNone or the reason of a
// false result.
[[nodiscard]] bool DecodeLZHBlock(LzhDecodeRead read, LzhDecodeWrite write, uint32_t outputSize,
                                  uint16_t* error, void* context);

// The same over bytes in memory: out receives the stream (or the decoded bytes).
[[nodiscard]] bool EncodeLZHBytes(std::span<const uint8_t> in, int16_t dictionaryBits,
                                  std::vector<uint8_t>& out);
[[nodiscard]] bool DecodeLZHBytes(std::span<const uint8_t> in, uint32_t outputSize,
                                  std::vector<uint8_t>& out, uint16_t* error = nullptr);

}  // namespace stream
