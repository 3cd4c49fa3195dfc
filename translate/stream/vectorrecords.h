// The translator record stream: the interchange format between the program and the
// vector translator modules, in both directions. Records travel in 515-byte record
// blocks (VectorRecordBlock: a count word, then the records one after the other,
// unaligned); each record is a header word (class << 14 | code << 8 | length) and
// its body, with the length 0xFF marking the long form whose body length follows
// in a word. Lengths are in 1/480 inch, reals are 8-byte doubles unless the stream
// announces 4-byte floats. The blocks passed by handle are laid out in
// platform/outside/translator.h, which the translators read too.
#pragma once

#include <cstdint>

namespace translate {

// The record block.
inline constexpr uint32_t kRecordBlockBytes = 515;
// The writer never lets a block's content pass this offset: at most 510 bytes of records.
inline constexpr uint32_t kRecordBlockLimit = 512;
inline constexpr uint8_t kLongFormLength = 0xFF;
inline constexpr uint32_t kShortFormMaxBody = 254;

enum : uint8_t {
  VRCLASS_STRUCTURE = 0,
  VRCLASS_ATTRIBUTE = 1,
  VRCLASS_PRIMITIVE = 2,
  VRCLASS_ESCAPE = 3,
};

// A record's class and code in one number: class << 6 | code.
constexpr uint16_t VectorRecordId(uint8_t cls, uint8_t code) {
  return uint16_t(cls << 6 | (code & 63));
}

enum : uint16_t {
  // Class 0: structure.
  VREC_IDENT = VectorRecordId(0, 1),
  VREC_REAL_SIZE = VectorRecordId(0, 2),
  VREC_APP_NAME = VectorRecordId(0, 3),
  VREC_END = VectorRecordId(0, 4),
  VREC_LAYER_BEGIN = VectorRecordId(0, 5),
  VREC_LAYER_END = VectorRecordId(0, 6),
  VREC_GROUP_BEGIN = VectorRecordId(0, 7),
  VREC_GROUP_END = VectorRecordId(0, 8),
  VREC_COMPOUND_BEGIN = VectorRecordId(0, 11),
  VREC_COMPOUND_END = VectorRecordId(0, 12),
  VREC_GRADIENT_INDEX = VectorRecordId(0, 23),
  // Class 1: attributes.
  VREC_EXTENTS = VectorRecordId(1, 1),
  VREC_C1_02 = VectorRecordId(1, 2),
  VREC_UNITS_PER_INCH = VectorRecordId(1, 3),
  VREC_FILL_COLOR = VectorRecordId(1, 5),
  VREC_LINE_COLOR = VectorRecordId(1, 6),
  VREC_FILL_COLOR_2 = VectorRecordId(1, 7),
  VREC_BACKGROUND_COLOR = VectorRecordId(1, 8),
  VREC_PEN_STYLE = VectorRecordId(1, 11),
  VREC_LINE_WIDTH = VectorRecordId(1, 12),
  VREC_LINE_CAP = VectorRecordId(1, 13),
  VREC_LINE_CAP_2 = VectorRecordId(1, 14),
  VREC_C1_15 = VectorRecordId(1, 15),
  VREC_C1_16 = VectorRecordId(1, 16),
  VREC_LINE_JOIN = VectorRecordId(1, 20),
  VREC_LINE_JOIN_2 = VectorRecordId(1, 21),
  VREC_FILL_STYLE = VectorRecordId(1, 22),
  VREC_C1_23 = VectorRecordId(1, 23),
  VREC_HATCH_STYLE = VectorRecordId(1, 25),
  VREC_FONT = VectorRecordId(1, 26),
  VREC_TEXT_PLACEMENT = VectorRecordId(1, 27),
  VREC_C1_28 = VectorRecordId(1, 28),
  // Class 2: primitives.
  VREC_ELLIPSE = VectorRecordId(2, 7),
  VREC_ARC = VectorRecordId(2, 8),
  VREC_POLYLINE = VectorRecordId(2, 9),
  VREC_RECTANGLE = VectorRecordId(2, 10),
  VREC_ROUND_RECT = VectorRecordId(2, 11),
  VREC_BITMAP = VectorRecordId(2, 12),
  VREC_TEXT = VectorRecordId(2, 15),
  VREC_CURVE = VectorRecordId(2, 19),
  // Class 3: escapes.
  VREC_HANDLE_ESCAPE = VectorRecordId(3, 1),
};

// The header word of a short record.
constexpr uint16_t VectorRecordHeader(uint16_t id, uint8_t length) {
  return uint16_t((id >> 6) << 14 | (id & 63) << 8 | length);
}

// The subtypes of VREC_HANDLE_ESCAPE.
enum : int16_t {
  VESCAPE_PARAMETERS = 51,
  VESCAPE_SYMBOL_NAME = 52,
};

// Values written.
inline constexpr const char* kVectorAppName = "Ornivex Application";
inline constexpr int16_t kRealSizeDoubles = 2;
inline constexpr int16_t kRealSizeFloats = 1;
inline constexpr double kVectorUnitsPerInch = 480.0;

enum : int16_t {
  VPEN_SOLID = 1,
  VPEN_DASH = 2,
  VPEN_DOT = 3,
  VPEN_DASH_DOT = 4,
  VPEN_DASH_DOT_DOT = 5,
  VPEN_NONE = 10,
};
enum : int16_t {
  VFILL_NONE = 0,
  VFILL_SOLID = 1,
  VFILL_HATCHED = 3,
  VFILL_GRADIENT = 5,
};
enum : int16_t {
  VCURVE_CLOSED_SPLINE = 1,
  VCURVE_BEZIER = 2,
  VCURVE_OPEN_SPLINE = 3,
};
enum : int16_t { VARC_OPEN = 0, VARC_CHORD = 1, VARC_PIE = 2 };

// The bits of VREC_FONT's flag word.
enum : uint16_t {
  VFONT_FIXED_PITCH = 0x8000,
  VFONT_ITALIC = 0x2000,
  VFONT_ALWAYS = 0x0400,
};

}  // namespace translate
