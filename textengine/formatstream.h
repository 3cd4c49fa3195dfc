// The format records of text in the drawing stream: the paragraph format (0x80000080 ...
// 0x80000081), the character format (0x80000086 ... 0x80000087) with its own font record,
// the text layout group (0x80000088 ... 0x80000089) and the text frame record (0x80000084
// ... 0x80000085).
//
// The layout group and the frame record are kept as the stream holds them, field by field,
// until the text record takes them; the layout group is written by the text layer's text
// record writer (text/textrecord.h). The readers follow the format's rules: a loop over
// tokens up to the group's end token, records taken when their length covers the fields
// (the surplus skipped), shorter records and every other token skipped whole.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "document/shape.h"
#include "foundation/sharedobject.h"
#include "geometry/transform.h"
#include "textengine/paragraph.h"
#include "textengine/textstyle.h"

namespace stream {
class CDrawingStream;
}

namespace textengine {

enum : uint32_t {
  TOKEN_PARAGRAPH_FORMAT = 0x80000080,
  TOKEN_PARAGRAPH_FORMAT_END = 0x80000081,
  TOKEN_TAB_STOP = 0x80000082,
  TOKEN_TAB_STOP_END = 0x80000083,
  TOKEN_TEXT_FRAME = 0x80000084,
  TOKEN_TEXT_FRAME_END = 0x80000085,
  TOKEN_CHARACTER_FORMAT = 0x80000086,
  TOKEN_CHARACTER_FORMAT_END = 0x80000087,
  TOKEN_TEXT_LAYOUT = 0x80000088,
  TOKEN_TEXT_LAYOUT_END = 0x80000089,

  RECORD_PARAGRAPH = 130,
  RECORD_TAB_STOP = 131,
  RECORD_TEXT_FRAME = 132,
  RECORD_CHARACTER = 133,
  RECORD_TEXT_LAYOUT = 134,
  RECORD_TEXT_FRAME_EXTENSION = 138,
  RECORD_EXTENSION = 139,  // the paragraph's extension value; in a layout group 54 bytes
  RECORD_TEXT_KIND = 140,
  RECORD_TEXT_LAYOUT_BYTES = 141,
  RECORD_TEXT_LAYOUT_WORD = 142,
};

// What the text layout group fills: the eleven values of record 134 (values 2 and 3 each
// into two fields, value 7 into the layout), records 138 to 142, the transform and the flow
// shape. present marks the records read.
struct TextLayoutRecord {
  TextLayoutRecord() = default;
  // A copy whose warps could not be copied keeps the matrix alone (whole reports it).
  TextLayoutRecord(const TextLayoutRecord& other);
  TextLayoutRecord& operator=(const TextLayoutRecord& other);
  bool whole = true;

  enum : uint16_t {
    HAS_LAYOUT = 0x01,
    HAS_FRAME_EXTENSION = 0x02,
    HAS_BYTES54 = 0x04,
    HAS_KIND = 0x08,
    HAS_BYTES8 = 0x10,
    HAS_WORD = 0x20,
    HAS_TRANSFORM = 0x40,
  };
  uint16_t present = 0;
  int16_t value1 = 0;
  std::array<int16_t, 2> value2{};
  std::array<int16_t, 2> value3{};  // record 142 sets the second
  std::array<int16_t, 3> values4to6{};
  int16_t layoutValue = 0;  // value 7: the layout object's
  std::array<int16_t, 4> values8to11{};
  // 3 when read from a 4.0 drawing, 4 otherwise; 0 before record 134 was read.
  int16_t formatMark = 0;
  int32_t frameExtensionLong = 0;
  int16_t frameExtensionWord = 0;
  std::array<uint8_t, 54> bytes54{};
  int16_t kind = 0;
  std::array<uint8_t, 8> bytes8{};
  geometry::TransformRecord transform;
  foundation::SharedRef<document::CShape> flowShape;
};

// The text frame record's 86 bytes (the frame's values and the text's), as they stand.
struct TextFrameRecord {
  bool present = false;
  std::array<uint8_t, 86> bytes{};
};

// Readers: each after its opening token, up to and including its end token.
[[nodiscard]] int16_t ReadParagraphFormat(stream::CDrawingStream& stream,
                                          ParagraphRecord& paragraph);
// The next tab stop of the paragraph's count: no entry left, and the group is skipped.
[[nodiscard]] int16_t ReadTabStop(stream::CDrawingStream& stream, TabStop& tab);
[[nodiscard]] int16_t ReadCharacterFormat(stream::CDrawingStream& stream, TextStyleRecord& style);
[[nodiscard]] int16_t ReadTextLayoutGroup(stream::CDrawingStream& stream, TextLayoutRecord& layout);
[[nodiscard]] int16_t ReadTextFrameRecord(stream::CDrawingStream& stream, TextFrameRecord& frame);

// Writers: the whole group, begin and end token included.
[[nodiscard]] int16_t WriteParagraphFormat(stream::CDrawingStream& stream,
                                           const ParagraphRecord& paragraph);
[[nodiscard]] int16_t WriteCharacterFormat(stream::CDrawingStream& stream,
                                           const TextStyleRecord& style);
[[nodiscard]] int16_t WriteTextFrameRecord(stream::CDrawingStream& stream,
                                           const TextFrameRecord& frame);

}  // namespace textengine
