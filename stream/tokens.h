// Tokens: the 32-bit units of chunk data. A token is a record (its number, a 32-bit length
// and that many bytes) or a marker that opens (even number) or closes (the number plus 1) a
// group. Every reader reads a token, handles those it knows and skips the rest whole, so
// that data it does not understand is passed over without losing its place.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "stream/drawingstream.h"

namespace stream {

enum : uint32_t {
  TOKEN_MARKER = 0x80000000,         // a marker, not a record
  TOKEN_VALUE_FOLLOWS = 0x40000000,  // on a marker: a 32-bit value follows it
  TOKEN_CHUNK_SWITCH = 0x20000000,   // on a record: no length; its data is in the next chunk
  TOKEN_FACTORY_KEY = 0x08000000,    // on a marker: a 32-bit factory key follows it
  TOKEN_NUMBER_MASK = 0x0000FFFF,
};

// Markers and records of the format that this library and the readers of the drawing
// file's own structure use.
enum : uint32_t {
  TOKEN_PART_PROPERTIES = 0x80000000,
  TOKEN_PART_PROPERTIES_END = 0x80000001,
  TOKEN_PROPERTY_LIST = 0x80000010,
  TOKEN_PROPERTY_LIST_END = 0x80000011,
  TOKEN_PROPERTY_NAMED_TEXT = 0x80000012,
  TOKEN_PROPERTY_NAMED_NUMBER = 0x80000014,
  TOKEN_PROPERTY_ID_TEXT = 0x80000016,
  TOKEN_PROPERTY_ID_NUMBER = 0x80000018,
  TOKEN_PAGE_LIST = 0x80000020,
  TOKEN_PAGE_LIST_END = 0x80000021,
  TOKEN_PAGE = 0x80000030,
  TOKEN_PAGE_END = 0x80000031,
  TOKEN_PAGE_SETUP = 0x80000032,
  TOKEN_PAGE_SETUP_END = 0x80000033,
  TOKEN_LAYER = 0x80000040,
  TOKEN_LAYER_END = 0x80000041,
  TOKEN_ELEMENT_ATTRIBUTES = 0x80000042,
  TOKEN_ELEMENT_ATTRIBUTES_END = 0x80000043,
  TOKEN_PROPERTY_BLOCK = 0x80000044,
  TOKEN_PROPERTY_BLOCK_END = 0x80000045,
  TOKEN_SYMBOL_LIST = 0x80000046,
  TOKEN_SYMBOL_LIST_END = 0x80000047,
  TOKEN_ATTRIBUTE_LIST = 0x800000C0,
  TOKEN_ATTRIBUTE_LIST_END = 0x800000C1,
  TOKEN_ATTRIBUTE_ITEM = 0x800000C2,
  TOKEN_ATTRIBUTE_ITEM_END = 0x800000C3,
  TOKEN_WIDE_LINE_FILL_INTERIOR = 0x800000CA,
  TOKEN_WIDE_LINE_FILL_INTERIOR_END = 0x800000CB,
  TOKEN_OBJECT = 0xC0000050,
  TOKEN_OBJECT_END = 0xC0000051,

  RECORD_PROPERTY_FLAGS = 16,
  RECORD_PROPERTY_KEY = 17,
  RECORD_PROPERTY_VALUE = 18,
  RECORD_CURRENT_PAGE = 32,
  RECORD_PAGE_HEADER = 48,
  RECORD_PAGE_SETUP = 49,
  RECORD_PAGE_TRANSFORM = 52,
  RECORD_ATTRIBUTE_WORD = 64,
  RECORD_LINE_FILL = 192,
  RECORD_LINE_ENDS = 193,
  RECORD_INTERIOR_FILL = 194,
  RECORD_FONT = 195,
  RECORD_LINE_STYLE = 196,
  RECORD_SYMBOL_FILL_ITEM = 197,
  RECORD_SYMBOL_LINE_ENDS_ITEM = 198,
  RECORD_LINE_FILL_VALUED = 199,
  RECORD_INTERIOR_FILL_VALUED = 200,
  RECORD_LINE_STYLE_VALUED = 201,
};

// The forms of the format whose data a plain walk of tokens would misread. A text run's
// format entry carries a value without bit 30 or 27. The data of 3D scenes, which only the
// rendering library reads, hold the rest: the fixed record (a reference value, 104 bytes
// without a length, its end token), the group that the same token opens and closes, records
// whose tokens are markers (one with a record number after the marker), a group of such
// records that opens without a value although it carries bit 30, and two records whose
// stored lengths are short of their bytes. A dimension's label opens with record 176 and
// holds three counted texts (the value, the prefix and the suffix) without record headers.
enum : uint32_t {
  kTextRunEntry = 0x8000008A,
  kDimensionLabel = 0x800000B4,
  kDimensionLabelValue = 176,
  kSceneFixedRecord = 0xC0001150,
  kSceneFixedRecordBytes = 104,
  kSceneToggleGroup = 0xC0001F01,
  kSceneMarkedRecord = 0x80000346,
  kSceneValuedRecord = 0xC000103C,
  kSceneValuedRecordNumber = 0x0000103C,
  kSceneRecordGroup = 0xC0000094,
  kSceneRecordShort = 0x00001000,
  kSceneRecordShortLength = 20,
  kSceneRecordShortBytes = 38,
  kSceneRecordEmpty = 0x00001070,
  kSceneRecordEmptyBytes = 28,
};

constexpr bool IsMarker(uint32_t token) {
  return (token & TOKEN_MARKER) != 0;
}
// An opening marker has an even number; its end token is the number plus 1.
constexpr bool IsOpeningMarker(uint32_t token) {
  return IsMarker(token) && (token & 1) == 0;
}
constexpr uint32_t EndTokenOf(uint32_t token) {
  return token | 1;
}

[[nodiscard]] int16_t ReadToken(CDrawingStream& stream, uint32_t& token);
[[nodiscard]] int16_t WriteToken(CDrawingStream& stream, uint32_t token);
// Skips the group or record that token (already read) begins: a record alone, a group up to
// its own end token, following chunk switches. Each form inside is passed by the size the
// format states for it (a record's length, the fixed record's 104 bytes, a marker's value, a
// label's counted texts),
// never by reading its bytes as tokens. Warning (1,2); always 1.
int16_t SkipToEndToken(CDrawingStream& stream, uint32_t token);

// Reads a group's tokens up to and including its end token: take(token) answers 1 when it
// read the token's data, 0 when reading failed, -1 for a token it does not take, which is
// skipped whole.
template <class Take>
int16_t ReadGroup(CDrawingStream& stream, uint32_t end, Take&& take) {
  uint32_t token;
  for (;;) {
    if (!ReadToken(stream, token)) return 0;
    if (token == end) return 1;
    const int16_t taken = take(token);
    if (taken == 0) return 0;
    if (taken < 0) SkipToEndToken(stream, token);
  }
}

// Little-endian fields of chunk data.
[[nodiscard]] int16_t ReadU16(CDrawingStream& stream, uint16_t& value);
[[nodiscard]] int16_t ReadU32(CDrawingStream& stream, uint32_t& value);
[[nodiscard]] int16_t ReadDouble(CDrawingStream& stream, double& value);
[[nodiscard]] int16_t WriteU16(CDrawingStream& stream, uint16_t value);
[[nodiscard]] int16_t WriteU32(CDrawingStream& stream, uint32_t value);
[[nodiscard]] int16_t WriteDouble(CDrawingStream& stream, double value);

// A record: its number, its length and the bytes.
[[nodiscard]] int16_t WriteRecord(CDrawingStream& stream, uint32_t number, const void* data,
                                  uint32_t length);
// The true length of a record whose number and length were just read. Line ends of kind 2
// (record 193) hold 38 bytes, but were long written with the length 36: such a record is
// taken as its 38 bytes, so that readers that step over it stay in step.
[[nodiscard]] uint32_t CorrectedRecordLength(CDrawingStream& stream, uint32_t number,
                                             uint32_t length);
inline constexpr uint32_t kShapeLineEndsShortLength = 36;
inline constexpr uint32_t kShapeLineEndsBytes = 38;
// The same for the two records of scene data whose stored lengths are short: 0x1000 of
// length 20 carries 38 bytes and 0x1070 of length 0 carries 28.
[[nodiscard]] uint32_t CorrectedSceneRecordLength(uint32_t number, uint32_t length);

// The rest of a record of length whose first consumed bytes were read.
int16_t SkipRecordRest(CDrawingStream& stream, uint32_t length, uint32_t consumed);
// Exactly count bytes (a length from the file) into out; refused before anything is
// allocated when the chunk cannot hold them, and grown as the bytes arrive.
[[nodiscard]] int16_t ReadByteString(CDrawingStream& stream, uint32_t count,
                                     std::vector<uint8_t>& out);
// The same for bytes that are only looked at before the next call on the stream: data points
// at them where the stream holds them decoded, else at scratch, which ReadByteString fills.
[[nodiscard]] int16_t ReadByteView(CDrawingStream& stream, uint32_t count,
                                   std::vector<uint8_t>& scratch, const uint8_t*& data);
[[nodiscard]] int16_t ReadTextString(CDrawingStream& stream, uint32_t count, std::string& out);

}  // namespace stream
