/*
 * Compares, copies, streams and samples the fills, and paints a solid fill's path. A stream record
 * is the kind word, the fill rule and then the fields of the kind. Write puts out the whole
 * record, but ReadInteriorFill takes the kind word to choose the class, so the Read methods start
 * at the fill rule. A changed field must therefore change GetStreamSize, Write and Read together,
 * in the same order. Running out of memory for hatch entries or gradient stops leaves a count of
 * 0, and the cloning methods and NewPatternFill find such a failure by comparing counts.
 */
#include "graphics/interiorfill.h"

#include <algorithm>
#include <cmath>

#include "foundation/alloc.h"
#include "geometry/matrix.h"
#include "graphics/attrpaint.h"
#include "graphics/attrstream.h"
#include "graphics/linefill.h"
#include "graphics/rendercontext.h"
#include "graphics/stockattributes.h"

namespace graphics {

namespace {

ColorSpec DefaultBlack() {
  return MakeRgbColor(0, 0, 0);
}
ColorSpec DefaultWhite() {
  return MakeRgbColor(255, 255, 255);
}

}  // namespace

// The base: the kind and the fill rule.

int16_t CInteriorFill::PaintPath(CRenderContext&, const geometry::Path&) const {
  // Paints nothing and still gives 1, because 0 would tell the caller that painting was stopped.
  return 1;
}

bool CInteriorFill::Equals(const CAttribute& other) const {
  // The base test has to come first: it rules out another kind before the cast to this class. The
  // derived Equals methods keep the same order.
  return CAttribute::Equals(other) &&
         m_fillRule == static_cast<const CInteriorFill&>(other).m_fillRule;
}

int16_t CInteriorFill::Read(foundation::ByteReader& in) {
  // The kind word is not read here, although Write puts it out: ReadInteriorFill has already
  // consumed it.
  m_fillRule = in.ReadU16();
  return in.Ok() ? 1 : 0;
}

int16_t CInteriorFill::Write(foundation::ByteWriter& out) const {
  // The word that ReadInteriorFill later switches on, so it must stay the first of the record.
  out.WriteU16(m_kind);
  out.WriteU16(m_fillRule);
  return 1;
}

// Solid.

std::unique_ptr<CAttribute> CSolidFill::Clone() const {
  return CloneAs(*this);
}

bool CSolidFill::Equals(const CAttribute& other) const {
  if (!CInteriorFill::Equals(other)) return false;
  return EqualColorSpecs(m_color, static_cast<const CSolidFill&>(other).m_color) != 0;
}

// One colour serves as both fore and back colour, so of two calls to the setters the later one
// wins.
int16_t CSolidFill::SetForeColor(const ColorSpec& color) {
  m_color = color;
  return 1;
}
int16_t CSolidFill::SetBackColor(const ColorSpec& color) {
  m_color = color;
  return 1;
}

uint32_t CSolidFill::GetStreamSize() const {
  // The 4 bytes are the kind and the fill rule, which CInteriorFill::Write puts out.
  return 4 + GetColorSpecStreamSize(m_color);
}

int16_t CSolidFill::Read(foundation::ByteReader& in) {
  m_fillRule = in.ReadU16();
  return ReadColorSpec(in, m_color) ? 1 : 0;
}

int16_t CSolidFill::Write(foundation::ByteWriter& out) const {
  CInteriorFill::Write(out);
  WriteColorSpec(out, m_color);
  return 1;
}

// Pattern.

CPatternFill::CPatternFill()
    : CInteriorFill(FILLKIND_PATTERN, FILLRULE_ALTERNATE),
      m_fore(DefaultBlack()),
      m_back(DefaultWhite()) {}

// The delegated constructor runs first and sets the rule and the default colours; the entry is
// added to a complete object.
CPatternFill::CPatternFill(uint16_t style) : CPatternFill() {
  HatchEntry e;
  e.style = style;
  e.angle = 0;
  SetEntries(&e, 1);
}

CPatternFill::CPatternFill(const HatchEntry* entries, uint16_t count, const ColorSpec& fore,
                           const ColorSpec& back)
    : CPatternFill() {
  m_fore = fore;
  m_back = back;
  SetEntries(entries, count);
}

// The members first get their in-class defaults, so the assignment starts from a valid fill with
// no entries. If it cannot allocate, the copy has m_count 0 and the constructor reports nothing;
// Clone checks for that.
CPatternFill::CPatternFill(const CPatternFill& other) : CInteriorFill(other) {
  *this = other;
}

CPatternFill& CPatternFill::operator=(const CPatternFill& other) {
  // Needed for more than speed: SetEntries releases the old array before it copies, so
  // self-assignment would read freed entries.
  if (this == &other) return *this;
  CInteriorFill::operator=(other);
  m_fore = other.m_fore;
  m_back = other.m_back;
  m_flags = other.m_flags & 3;
  m_spacingScale = other.m_spacingScale;
  m_widthScale = other.m_widthScale;
  m_defaultWidth = other.m_defaultWidth;
  SetEntries(other.m_entries.get(), other.m_count);
  return *this;
}

// Takes a copy of the entries; the caller keeps its array. The source must not be this fill's own
// array, which is released before the copy. A null pointer or a count of 0 just empties the fill.
void CPatternFill::SetEntries(const HatchEntry* entries, uint16_t count) {
  m_entries.reset();
  m_count = 0;
  if (!entries || count == 0) return;
  // Out of memory leaves a fill without entries, which paints nothing.
  m_entries = foundation::TryNewArray<HatchEntry>(count);
  if (!m_entries) return;
  std::copy(entries, entries + count, m_entries.get());
  // Set only once the array is filled, so a count above 0 always comes with an array of that many
  // entries. The loops over m_entries rely on this.
  m_count = count;
}

int16_t CPatternFill::SetDeviceHatch(uint16_t style) {
  if (style == kHatchLineFamily) return 0;
  HatchEntry e;
  e.style = style;
  SetEntries(&e, 1);
  return 1;
}

// Styles 2, 2 give 2, while 2, 3 give 6. The result 6 is thus an answer of "no single device
// hatch", not proof that the fill has line families.
uint16_t CPatternFill::GetDeviceHatch() const {
  if (m_count == 0) return kHatchLineFamily;
  const uint16_t style = m_entries[0].style;
  if (style == kHatchLineFamily) return kHatchLineFamily;
  for (uint16_t i = 1; i < m_count; ++i) {
    if (m_entries[i].style != style) return kHatchLineFamily;
  }
  return style;
}

std::unique_ptr<CAttribute> CPatternFill::Clone() const {
  auto copy = CloneAs(*this);
  // A copy whose entries could not be allocated is no copy.
  if (copy && static_cast<CPatternFill&>(*copy).m_count != m_count) return nullptr;
  return copy;
}

bool CPatternFill::Equals(const CAttribute& other) const {
  if (!CInteriorFill::Equals(other)) return false;
  const auto& o = static_cast<const CPatternFill&>(other);
  if (m_count != o.m_count || !EqualColorSpecs(m_fore, o.m_fore) ||
      !EqualColorSpecs(m_back, o.m_back) || (m_flags & 3) != (o.m_flags & 3) ||
      m_spacingScale != o.m_spacingScale || m_widthScale != o.m_widthScale ||
      m_defaultWidth != o.m_defaultWidth) {
    return false;
  }
  // Without entries both pointers are null and the range is empty, which compares equal. The order
  // of the entries counts: the same families in another order make a different fill.
  return std::equal(m_entries.get(), m_entries.get() + m_count, o.m_entries.get());
}

int16_t CPatternFill::SetForeColor(const ColorSpec& color) {
  m_fore = color;
  return 1;
}
int16_t CPatternFill::SetBackColor(const ColorSpec& color) {
  m_back = color;
  return 1;
}

uint32_t CPatternFill::GetStreamSize() const {
  // The 16 bytes are six words (kind, fill rule, entry count, flags and the two scales) and the
  // four-byte default width. Two entries, for example, add 28 bytes before the colours.
  return 16 + kHatchEntryBytes * m_count + GetColorSpecStreamSize(m_fore) +
         GetColorSpecStreamSize(m_back);
}

int16_t CPatternFill::Write(foundation::ByteWriter& out) const {
  CInteriorFill::Write(out);
  out.WriteU16(m_count);
  for (uint16_t i = 0; i < m_count; ++i) {
    // The fields below must add up to kHatchEntryBytes: 2 + 2 + 4 + 2 + 2 + 2 = 14. Both
    // GetStreamSize and the length check in Read count on it.
    const HatchEntry& e = m_entries[i];
    out.WriteU16(e.style);
    out.WriteI16(e.angle);
    out.WriteI32(e.spacing);
    out.WriteI16(e.width);
    out.WriteI16(e.offset);
    out.WriteI16(e.dash);
  }
  WriteColorSpec(out, m_fore);
  WriteColorSpec(out, m_back);
  // In the stream bit 1 means fixed to the page, the opposite of the bit in memory.
  uint16_t flags = m_flags & PATTERNFLAG_OPAQUE;
  // In-memory flags 3 (opaque, follows the object) become 1 in the stream, and 1 (opaque, fixed)
  // becomes 3.
  if (!(m_flags & PATTERNFLAG_FOLLOWS_OBJECT)) flags |= 2;
  out.WriteU16(flags);
  out.WriteU16(m_spacingScale);
  out.WriteU16(m_widthScale);
  out.WriteI32(m_defaultWidth);
  return 1;
}

// The old entries go before the new count is checked, so a failed read leaves the fill without
// them and possibly with only some of its other fields replaced. ReadInteriorFill discards such an
// object.
int16_t CPatternFill::Read(foundation::ByteReader& in) {
  m_fillRule = in.ReadU16();
  const uint16_t count = in.ReadU16();
  m_entries.reset();
  m_count = 0;
  // Checks the count against the bytes left before allocating, so a false count cannot ask for a
  // large array. Three entries need 42 bytes, and with 41 left the read fails. The product is at
  // most 65535 * 14 = 917490, well within 32 bits.
  if (!in.Ok() || uint32_t{count} * kHatchEntryBytes > in.Remaining()) {
    in.Fail();
    return 0;
  }
  if (count) {
    m_entries = foundation::TryNewArray<HatchEntry>(count);
    if (!m_entries) {
      in.Fail();
      return 0;
    }
    for (uint16_t i = 0; i < count; ++i) {
      HatchEntry& e = m_entries[i];
      e.style = in.ReadU16();
      e.angle = in.ReadI16();
      e.spacing = in.ReadI32();
      e.width = in.ReadI16();
      e.offset = in.ReadI16();
      e.dash = in.ReadI16();
    }
    m_count = count;
  }
  ReadColorSpec(in, m_fore);
  ReadColorSpec(in, m_back);
  const uint16_t flags = in.ReadU16();
  // The inverse of the mapping in Write: stream flags 1 give 3 in memory, and 3 give 1. Other
  // stream bits are dropped.
  m_flags = (flags & PATTERNFLAG_OPAQUE) | ((flags & 2) ? 0 : PATTERNFLAG_FOLLOWS_OBJECT);
  m_spacingScale = in.ReadU16();
  m_widthScale = in.ReadU16();
  m_defaultWidth = in.ReadI32();
  return in.Ok() ? 1 : 0;
}

namespace {

// One built-in family: angle, spacing, width, offset, dash.
struct PatternRow {
  // In tenths of a degree, as in HatchEntry.
  int16_t angle;
  int32_t spacing;
  int16_t width;
  int16_t offset;
  int16_t dash;
};

// 0, 90, 45 and 315 degrees. The order is part of the numbering of the patterns, since groups of
// four take their angle by index from here.
constexpr int16_t kFourAngles[4] = {0, 900, 450, 3150};

// Writes the rows of pattern n from rows[0] on and gives their number, 0 when n is outside 0 to
// 40. The array must have room for four rows, the most that a pattern uses; add does not check it.
uint16_t BuiltInPattern(int32_t n, PatternRow* rows) {
  uint16_t k = 0;
  auto add = [&](int16_t a, int32_t s, int16_t w, int16_t o, int16_t d) {
    rows[k++] = {a, s, w, o, d};
  };
  if (n >= 0 && n <= 3) {
    add(kFourAngles[n], 3175, 0, 0, 0);
  } else if (n == 4) {
    add(0, 3175, 0, 0, 0);
    add(900, 3175, 0, 0, 0);
  } else if (n == 5) {
    add(450, 3175, 0, 0, 0);
    add(3150, 3175, 0, 0, 0);
  } else if (n == 6 || n == 7) {
    add(n == 6 ? 600 : 3000, 3175, 0, 0, 0);
  } else if (n == 8) {
    add(600, 3175, 0, 0, 0);
    add(3000, 3175, 0, 0, 0);
  } else if (n >= 9 && n <= 12) {
    const int16_t a = kFourAngles[n - 9];
    add(a, 3175, 0, 0, 0);
    // The second family has the same angle and spacing, with an offset of 793, a quarter of 3175
    // rounded down, so the lines come in pairs.
    add(a, 3175, 0, 793, 0);
  } else if (n >= 13 && n <= 20) {
    // Two groups of four share this branch: 13 to 16 with dash 1 and 17 to 20 with dash 2. For n =
    // 18 the index is (18 - 13) % 4 = 1, so the angle is 900 and the dash 2.
    const int16_t a = kFourAngles[(n - 13) % 4];
    add(a, 3175, 0, 0, 0);
    add(a, 3175, 0, 1587, n <= 16 ? 1 : 2);
  } else if (n == 21) {
    add(450, 3175, 0, 0, 0);
    add(3150, 3175, 0, 0, 1);
  } else if (n >= 22 && n <= 25) {
    add(kFourAngles[n - 22], 3175, 0, 0, 1);
  } else if (n == 26) {
    add(0, 3175, 0, 0, 1);
    add(900, 3175, 0, 0, 1);
  } else if (n == 27) {
    add(450, 3175, 0, 0, 1);
    add(3150, 3175, 0, 0, 1);
  } else if (n >= 28 && n <= 31) {
    const int16_t a = kFourAngles[n - 28];
    add(a, 4233, 352, 0, 0);
    add(a, 4233, 1411, 1587, 0);
  } else if (n >= 32 && n <= 35) {
    const int16_t a = kFourAngles[n - 32];
    add(a, 6350, 0, 0, 0);
    add(a, 6350, 0, 1587, 0);
    add(a, 6350, 0, 3175, 0);
  } else if (n >= 36 && n <= 39) {
    const int16_t a = kFourAngles[n - 36];
    // Four families with one spacing of 15875 and different offsets form a repeating group of
    // lines with widths 352, 705, 1058 and 705.
    add(a, 15875, 352, 0, 0);
    add(a, 15875, 705, 3704, 0);
    add(a, 15875, 1058, 7937, 0);
    add(a, 15875, 705, 12170, 0);
  } else if (n == 40) {
    add(0, 6350, 176, 0, 0);
    // 25400 is four times 6350 and both offsets are 0, so the wider lines fall on every fourth
    // fine line. The two rows after this repeat the pair at 90 degrees.
    add(0, 25400, 352, 0, 0);
    add(900, 6350, 176, 0, 0);
    add(900, 25400, 352, 0, 0);
  }
  return k;
}

}  // namespace

std::unique_ptr<CPatternFill> NewPatternFill(int32_t n) {
  // Four is the largest number of rows that BuiltInPattern writes; a pattern with more needs both
  // arrays enlarged.
  PatternRow rows[4];
  const uint16_t count = BuiltInPattern(n, rows);
  if (count == 0) return nullptr;
  HatchEntry entries[4];
  for (uint16_t i = 0; i < count; ++i) {
    entries[i] = {kHatchLineFamily, rows[i].angle,  rows[i].spacing,
                  rows[i].width,    rows[i].offset, rows[i].dash};
  }
  std::unique_ptr<CPatternFill> fill(
      foundation::TryNew<CPatternFill>(entries, count, DefaultBlack(), DefaultWhite()));
  // The constructor cannot report that the entries found no memory, so a count that differs stands
  // for that failure.
  if (!fill || fill->Count() != count) return nullptr;
  return fill;
}

// Image.

CImageFill::CImageFill(bool follows, uint16_t scale, bool pattern)
    : CInteriorFill(FILLKIND_IMAGE, FILLRULE_ALTERNATE),
      m_flags(static_cast<uint16_t>((follows ? IMAGEFLAG_FOLLOWS_OBJECT : 0) |
                                    (pattern ? IMAGEFLAG_DEVICE_PATTERN : 0))),
      m_scale(scale) {}

std::unique_ptr<CAttribute> CImageFill::Clone() const {
  return CloneAs(*this);
}

bool CImageFill::Equals(const CAttribute& other) const {
  if (!CInteriorFill::Equals(other)) return false;
  const auto& o = static_cast<const CImageFill&>(other);
  // Only the two defined flag bits are compared.
  return (m_flags & 3) == (o.m_flags & 3) && m_scale == o.m_scale &&
         ImageRefsEqual(m_image, o.m_image);
}

// Without the image services' one-bit images, the two colours are the defaults.
const ColorSpec* CImageFill::GetForeColor() const {
  // The caller gets an address, so the colour has to outlive the call. All image fills share this
  // one object.
  static const ColorSpec s_black = DefaultBlack();
  return &s_black;
}
const ColorSpec* CImageFill::GetBackColor() const {
  static const ColorSpec s_white = DefaultWhite();
  return &s_white;
}

uint32_t CImageFill::GetStreamSize() const {
  // Four words come before the image reference: kind, fill rule, flags and scale.
  return 8 + GetImageRefStreamSize(m_image);
}

int16_t CImageFill::Write(foundation::ByteWriter& out) const {
  CInteriorFill::Write(out);
  // The stream places the bits differently from memory: bit 0 is the device pattern, and bit 1 is
  // set when the image does not follow the object. Flags 3 in memory become 1, and flags 0 become
  // 2.
  uint16_t flags = (m_flags & IMAGEFLAG_DEVICE_PATTERN) ? 1 : 0;
  if (!(m_flags & IMAGEFLAG_FOLLOWS_OBJECT)) flags |= 2;
  out.WriteU16(flags);
  out.WriteU16(m_scale);
  // The records of images with a body are the image services'.
  return WriteImageRefBody(out, m_image) ? 1 : 0;
}

int16_t CImageFill::Read(foundation::ByteReader& in) {
  m_fillRule = in.ReadU16();
  const uint16_t flags = in.ReadU16();
  m_flags = static_cast<uint16_t>(((flags & 1) ? IMAGEFLAG_DEVICE_PATTERN : 0) |
                                  ((flags & 2) ? 0 : IMAGEFLAG_FOLLOWS_OBJECT));
  m_scale = in.ReadU16();
  // Drops the old image first, so a short record cannot leave it paired with the new flags and
  // scale.
  m_image = ImageRef{};
  if (!in.Ok()) return 0;
  return ReadImageRefBody(in, m_image) ? 1 : 0;
}

// Gradient.

GradientSpec::GradientSpec(const GradientSpec& other) {
  *this = other;
}

// Copies the stops into an array of its own. When there is no memory for them the other fields are
// still copied and stopCount stays 0, which CGradientFill::Clone looks for.
GradientSpec& GradientSpec::operator=(const GradientSpec& other) {
  if (this == &other) return *this;
  kind = other.kind;
  reserved = other.reserved;
  angle = other.angle;
  step = other.step;
  centreX = other.centreX;
  centreY = other.centreY;
  start = other.start;
  end = other.end;
  stops.reset();
  stopCount = 0;
  if (other.stopCount && other.stops) {
    stops = foundation::TryNewArray<GradientStop>(other.stopCount);
    if (stops) {
      std::copy(other.stops.get(), other.stops.get() + other.stopCount, stops.get());
      stopCount = other.stopCount;
    }
  }
  return *this;
}

// Null stops or a count of 0 clear the gradient's stops and count as success. The source must not
// be the gradient's own array, which is released before the copy.
bool SetGradientStops(GradientSpec& spec, const GradientStop* stops, uint8_t count) {
  spec.stops.reset();
  spec.stopCount = 0;
  if (!count || !stops) return true;
  spec.stops = foundation::TryNewArray<GradientStop>(count);
  if (!spec.stops) return false;
  std::copy(stops, stops + count, spec.stops.get());
  spec.stopCount = count;
  return true;
}

bool EqualGradientSpecs(const GradientSpec& a, const GradientSpec& b) {
  if (a.kind != b.kind || a.reserved != b.reserved || a.angle != b.angle || a.step != b.step ||
      a.stopCount != b.stopCount || a.centreX != b.centreX || a.centreY != b.centreY ||
      !EqualColorSpecs(a.start, b.start) || !EqualColorSpecs(a.end, b.end)) {
    return false;
  }
  // The counts are known to be equal here, so one index serves both arrays.
  for (uint8_t i = 0; i < a.stopCount; ++i) {
    if (!EqualColorSpecs(a.stops[i].color, b.stops[i].color) ||
        a.stops[i].position != b.stops[i].position) {
      return false;
    }
  }
  return true;
}

uint32_t GetGradientSpecStreamSize(const GradientSpec& spec) {
  // The 10 bytes are three words (kind, reserved, angle) and four single bytes (step, stop count
  // and the two centre coordinates).
  uint32_t n = 10 + GetColorSpecStreamSize(spec.start) + GetColorSpecStreamSize(spec.end);
  for (uint8_t i = 0; i < spec.stopCount; ++i) n += GetColorSpecStreamSize(spec.stops[i].color) + 2;
  return n;
}

void WriteGradientSpec(foundation::ByteWriter& out, const GradientSpec& spec) {
  out.WriteU16(spec.kind);
  out.WriteU16(spec.reserved);
  out.WriteU16(spec.angle);
  out.WriteU8(spec.step);
  out.WriteU8(spec.stopCount);
  out.WriteU8(spec.centreX);
  out.WriteU8(spec.centreY);
  WriteColorSpec(out, spec.start);
  WriteColorSpec(out, spec.end);
  for (uint8_t i = 0; i < spec.stopCount; ++i) {
    WriteColorSpec(out, spec.stops[i].color);
    out.WriteU16(spec.stops[i].position);
  }
}

bool ReadGradientSpec(foundation::ByteReader& in, GradientSpec& spec) {
  spec.kind = in.ReadU16();
  spec.reserved = in.ReadU16();
  spec.angle = in.ReadU16();
  spec.step = in.ReadU8();
  // Held in a local until the stops are read, so that stopCount never promises stops that are not
  // there.
  const uint8_t count = in.ReadU8();
  spec.centreX = in.ReadU8();
  spec.centreY = in.ReadU8();
  ReadColorSpec(in, spec.start);
  ReadColorSpec(in, spec.end);
  spec.stops.reset();
  spec.stopCount = 0;
  // Every stop takes at least six bytes: a colour header and its position.
  if (!in.Ok() || uint32_t{count} * 6 > in.Remaining()) {
    in.Fail();
    return false;
  }
  if (count) {
    spec.stops = foundation::TryNewArray<GradientStop>(count);
    if (!spec.stops) {
      in.Fail();
      return false;
    }
    for (uint8_t i = 0; i < count; ++i) {
      ReadColorSpec(in, spec.stops[i].color);
      spec.stops[i].position = in.ReadU16();
    }
    spec.stopCount = count;
  }
  return in.Ok();
}

std::unique_ptr<CAttribute> CGradientFill::Clone() const {
  auto copy = CloneAs(*this);
  // A gradient that lost its stops would look different, so it is given up instead of being
  // returned as a copy.
  if (copy && static_cast<CGradientFill&>(*copy).m_spec.stopCount != m_spec.stopCount) {
    return nullptr;
  }
  return copy;
}

bool CGradientFill::Equals(const CAttribute& other) const {
  return CInteriorFill::Equals(other) &&
         EqualGradientSpecs(m_spec, static_cast<const CGradientFill&>(other).m_spec);
}

int16_t CGradientFill::SetForeColor(const ColorSpec& color) {
  m_spec.start = color;
  return 1;
}
int16_t CGradientFill::SetBackColor(const ColorSpec& color) {
  m_spec.end = color;
  return 1;
}

uint32_t CGradientFill::GetStreamSize() const {
  return 4 + GetGradientSpecStreamSize(m_spec);
}

int16_t CGradientFill::Write(foundation::ByteWriter& out) const {
  CInteriorFill::Write(out);
  WriteGradientSpec(out, m_spec);
  return 1;
}

int16_t CGradientFill::Read(foundation::ByteReader& in) {
  m_fillRule = in.ReadU16();
  return ReadGradientSpec(in, m_spec) ? 1 : 0;
}

// Invisible.

std::unique_ptr<CAttribute> CInvisibleFill::Clone() const {
  return CloneAs(*this);
}

bool CInvisibleFill::Equals(const CAttribute& other) const {
  return CInteriorFill::Equals(other);
}

uint32_t CInvisibleFill::GetStreamSize() const {
  // Must make the same choice as Write: the short form is two words, the long form has m_extra as
  // a third.
  return m_extra == 0 ? 4 : 6;
}

int16_t CInvisibleFill::Write(foundation::ByteWriter& out) const {
  // Without an extra word the record is code 1 and the fill rule. A long record whose extra word
  // is 0 is therefore written back in the short form.
  if (m_extra == 0) {
    out.WriteU16(kFillCodeShortInvisible);
    out.WriteU16(m_fillRule);
    return 1;
  }
  CInteriorFill::Write(out);
  out.WriteU16(m_extra);
  return 1;
}

// Reads the body of the long form only; ReadInteriorFill handles the short form itself, as that
// has no extra word to read.
int16_t CInvisibleFill::Read(foundation::ByteReader& in) {
  m_fillRule = in.ReadU16();
  m_extra = in.ReadU16();
  return in.Ok() ? 1 : 0;
}

// The caller owns the result. A null result comes with a failed reader, also when memory runs out,
// so reading cannot go on past a fill that was not understood.
std::unique_ptr<CInteriorFill> ReadInteriorFill(foundation::ByteReader& in) {
  const uint16_t code = in.ReadU16();
  if (!in.Ok()) return nullptr;
  std::unique_ptr<CInteriorFill> fill;
  switch (code) {
    case kFillCodeShortInvisible: {
      std::unique_ptr<CInvisibleFill> invisible = foundation::TryNew<CInvisibleFill>();
      if (!invisible) break;
      // m_extra keeps its default 0, so the fill would be written in the short form again.
      invisible->SetFillRule(in.ReadU16());
      if (!in.Ok()) return nullptr;
      return invisible;
    }
    case FILLKIND_SOLID:
      fill = foundation::TryNew<CSolidFill>();
      break;
    case FILLKIND_PATTERN:
      fill = foundation::TryNew<CPatternFill>();
      break;
    case FILLKIND_IMAGE:
      // The arguments do not matter: Read replaces both the flags and the scale.
      fill = foundation::TryNew<CImageFill>(true, 0, true);
      break;
    case FILLKIND_GRADIENT:
      fill = foundation::TryNew<CGradientFill>();
      break;
    case FILLKIND_NONE:
      fill = foundation::TryNew<CInvisibleFill>();
      break;
    default:
      break;
  }
  if (!fill || !fill->Read(in)) {
    in.Fail();
    return nullptr;
  }
  return fill;
}

uint16_t CopyAttributeEntries(const CPatternFill& attribute, std::span<HatchEntry> buffer) {
  // Neither bound can be passed: five entries and room for three give 3. The result fits 16 bits
  // because it is at most Count().
  const uint16_t n = static_cast<uint16_t>(std::min<size_t>(attribute.Count(), buffer.size()));
  std::copy_n(attribute.Entries(), n, buffer.begin());
  return n;
}

int16_t SetColorField(const ColorSpec* color, CInteriorFill* fill, ColorField field) {
  if (!color || !fill) return 0;
  // The kind is checked before the call, so image and invisible fills are refused here whatever
  // their setters would do.
  const uint16_t kind = fill->Kind();
  if (kind != FILLKIND_SOLID && kind != FILLKIND_PATTERN && kind != FILLKIND_GRADIENT) return 0;
  return field == ColorField::kFirst ? fill->SetForeColor(*color) : fill->SetBackColor(*color);
}

const ColorSpec* ColorFieldOf(const CAttribute* attribute, ColorField field) {
  if (!attribute) return nullptr;
  return field == ColorField::kFirst ? attribute->GetForeColor() : attribute->GetBackColor();
}

// Painting by the fills themselves.

int16_t CSolidFill::PaintPath(CRenderContext& ctx, const geometry::Path& path) const {
  return FillPathSpans(ctx, m_fillRule, path, this);
}

// Samples.

int16_t CInteriorFill::DrawSample(CRenderContext& ctx, const geometry::BoundsL& rect,
                                  const CLineFill* line) const {
  // Puts the context's fill and line fill back on every return, so the sample leaves no trace in
  // them.
  CRenderContext::AttributeSaver saver(ctx);
  ctx.SetInteriorFill(this, false);
  ctx.SetLineFill(line ? line : StockBlackLine(), false);
  // DrawRectangle takes object units, so the device rectangle goes back through the transform in
  // force at this moment. CPatternFill::DrawSample relies on that when it changes the view first.
  return ctx.DrawRectangle(ctx.Transform().DeviceToObjectRect(rect));
}

int16_t CPatternFill::DrawSample(CRenderContext& ctx, const geometry::BoundsL& rect,
                                 const CLineFill* line) const {
  // Finds the smallest positive spacing among the line families, after the percentage. Device
  // hatches are skipped, as their pattern is in device pixels and does not scale. A spacing of
  // 3175 at 50 percent gives 1587; the 64-bit product cannot overflow.
  int64_t spacing = 0;
  for (uint16_t i = 0; i < m_count; ++i) {
    if (m_entries[i].style != kHatchLineFamily) continue;
    const int64_t s = int64_t{m_entries[i].spacing} * m_spacingScale / 100;
    if (s > 0 && (spacing == 0 || s < spacing)) spacing = s;
  }
  if (spacing == 0) return CInteriorFill::DrawSample(ctx, rect, line);
  const geometry::BoundsL world = ctx.Transform().DeviceToObjectRect(rect);
  const double w = static_cast<double>(world.right) - world.left;
  const double h = static_cast<double>(world.bottom) - world.top;
  // The absolute values allow for a transform that flips an axis and so gives a negative width or
  // height.
  const double side = std::min(std::fabs(w), std::fabs(h));
  if (side <= 0) return CInteriorFill::DrawSample(ctx, rect, line);
  CRenderContext::TransformSaver saver(ctx);
  geometry::AffineMatrix view = ctx.Transform().WorldToView();
  // With a side of 1270 object units and a spacing of 3175 the scale is 1270 / 12700 = 0.1. Under
  // the new view the same device rectangle measures 12700 units, which is four spacings.
  const double scale = side / (4.0 * static_cast<double>(spacing));
  geometry::ScaleMatrixAbout({0, 0}, scale, scale, view);
  // Must come before the call below, which converts the device rectangle again with this view. The
  // saver restores the old view on return.
  ctx.SetWorldToView(view);
  return CInteriorFill::DrawSample(ctx, rect, line);
}

int16_t CInvisibleFill::DrawSample(CRenderContext& ctx, const geometry::BoundsL& rect,
                                   const CLineFill* line) const {
  const geometry::BoundsL world = ctx.Transform().DeviceToObjectRect(rect);
  // The context keeps the white fill and the black line afterwards.
  ctx.SetInteriorFill(StockWhiteFill(), false);
  ctx.SetLineFill(line ? line : StockBlackLine(), false);
  int16_t result = ctx.DrawRectangle(world);
  // The line argument is for the outline only; the diagonals are black whatever it is.
  ctx.SetLineFill(StockBlackLine(), false);
  const geometry::PointL d1[2] = {{world.left, world.top}, {world.right, world.bottom}};
  const geometry::PointL d2[2] = {{world.right, world.top}, {world.left, world.bottom}};
  // Each step runs only if the one before succeeded, so a stop during the box also skips the
  // diagonals and 0 reaches the caller.
  if (result) result = ctx.DrawPolyline(d1, 2, false);
  if (result) result = ctx.DrawPolyline(d2, 2, false);
  return result;
}

}  // namespace graphics
