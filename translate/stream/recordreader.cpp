/*
 * Takes a block of translator records apart in three stages, so that a visitor is called only for
 * a block that has passed as a whole. Framing cuts the bytes into headers and bodies without
 * looking inside them. Checking then measures the bodies against the layout their id calls for,
 * using the real size in force at that point of the stream. The last stage calls the visitor in
 * block order. All three work on one private copy of the block, into which the framed bodies
 * point.
 */
#include "translate/stream/recordreader.h"

#include <bit>
#include <cstdio>
#include <cstring>

#include "foundation/byteorder.h"
#include "platform/outside/translator.h"

namespace translate {
namespace {

// A handle in a record names a global block of at least the size its record needs.
bool HandleHolds(uint16_t handle, uint32_t bytes) {
  // GlobalSize gives 0 for a handle that names no block, so such a number is refused here just
  // like a block that is too short.
  return handle != 0 && GlobalSize(handle) >= bytes;
}

// Whether the parameter record's gradient count fits its table.
bool ParametersSound(uint16_t handle) {
  // The size is tested before the lock, so the count is read only from a block as long as a whole
  // parameter record.
  if (!HandleHolds(handle, kExportParameterBytes)) return false;
  const auto* p = static_cast<const uint8_t*>(GlobalLock(handle));
  if (!p) return false;
  const bool sound = foundation::Le16(p + EPR_GRADIENT_COUNT) <= kGradientTableEntries;
  GlobalUnlock(handle);
  return sound;
}

std::string RefusedText(const VectorRecord* record) {
  if (!record) return "BLOCK";
  char text[32];
  std::snprintf(text, sizeof text, "CLASS %i CODE %i", int(record->Class()), int(record->Code()));
  return text;
}

}  // namespace

bool FrameVectorRecords(const uint8_t* block, uint32_t size, std::vector<VectorRecord>& out) {
  out.clear();
  if (!block || size < 2) return false;
  const uint16_t count = foundation::Le16(block);
  // Every record takes at least its header: a count the bytes cannot hold is refused
  // before anything is reserved for it.
  if (uint32_t(count) * 2 > size - 2) return false;
  out.reserve(count);
  uint32_t at = 2;
  // The position moves only after a test of the bytes left, so it never exceeds size and the
  // unsigned subtractions below cannot wrap.
  for (uint16_t i = 0; i < count; ++i) {
    VectorRecord r;
    r.offset = at;
    if (size - at < 2) return out.clear(), false;
    r.header = foundation::Le16(block + at);
    at += 2;
    // The header holds two bits of class, six of code and eight of length: 0x4204 gives class 1,
    // code 2 (id 66) and a length byte of 4.
    r.id = VectorRecordId(uint8_t(r.header >> 14), uint8_t((r.header >> 8) & 63));
    r.length = r.header & 0xFF;
    if (r.length == kLongFormLength) {
      if (size - at < 2) return out.clear(), false;
      r.length = foundation::Le16(block + at);
      at += 2;
      r.longForm = true;
      // The long form exists for long bodies; an empty one is no record.
      if (r.length == 0) return out.clear(), false;
    }
    if (size - at < r.length) return out.clear(), false;
    r.body = block + at;
    at += r.length;
    out.push_back(r);
  }
  // Bytes after the last counted record are ignored. They are normal: GlobalSize can report more
  // than was asked for, and a block is often only partly filled.
  return true;
}

double VectorFieldReader::ReadReal() {
  if (m_realBytes == 4) return double(std::bit_cast<float>(m_in.ReadU32()));
  return m_in.ReadDouble();
}

// The fourth byte is consumed but dropped: 10 20 30 00 in hex gives 0x302010. A failed read also
// gives 0, the value of black, so only Ok() tells the two apart.
uint32_t VectorFieldReader::ReadColor() {
  const uint8_t* c = ReadBytes(4);
  return c ? uint32_t(c[0]) | uint32_t(c[1]) << 8 | uint32_t(c[2]) << 16 : 0;
}

// Count, characters and pad together take an even number of bytes: 3 characters take 4 bytes, 4
// characters take 6, and an empty string still takes 2. An empty result can also mean failure, so
// callers ask Ok().
std::string VectorFieldReader::ReadCountedString() {
  const uint8_t count = m_in.ReadU8();
  const uint8_t* chars = ReadBytes(count);
  if (!m_in.Ok()) return std::string();
  std::string text(reinterpret_cast<const char*>(chars), count);
  if (count % 2 == 0) m_in.ReadU8();
  return m_in.Ok() ? text : std::string();
}

// The result points into the record's own bytes and is good only as long as they are. A count of 0
// gives the current position, or null when an earlier read has failed.
const uint8_t* VectorFieldReader::ReadBytes(uint32_t count) {
  const uint32_t at = m_in.Position();
  // Passed over in pieces: the bytes stay where they are, the reader only moves.
  uint8_t scratch[64];
  for (uint32_t left = count; left > 0;) {
    const uint32_t n = left < sizeof scratch ? left : uint32_t(sizeof scratch);
    if (!m_in.ReadBytes(scratch, n)) return nullptr;
    left -= n;
  }
  return m_in.Ok() ? m_body + at : nullptr;
}

VectorRecordCheck CheckVectorRecord(const VectorRecord& record, int16_t realSize) {
  VectorFieldReader in(record, realSize);
  const uint32_t r = in.RealBytes();
  // Being able to pass over the bytes is the whole test. A group start needs 2 + 7 * r bytes: 58
  // with doubles, 30 with floats.
  auto needs = [&](uint32_t bytes) {
    return in.Skip(bytes) ? VectorRecordCheck::kOk : VectorRecordCheck::kBad;
  };
  switch (record.id) {
    case VREC_END:
    case VREC_LAYER_END:
    case VREC_GROUP_END:
    case VREC_COMPOUND_END:
      return VectorRecordCheck::kOk;
    case VREC_IDENT:
      return needs(4);
    case VREC_REAL_SIZE: {
      const int16_t size = in.ReadWord();
      // The value is checked as well as the length, because the records after this one are
      // measured and read with it.
      return in.Ok() && (size == kRealSizeDoubles || size == kRealSizeFloats)
                 ? VectorRecordCheck::kOk
                 : VectorRecordCheck::kBad;
    }
    case VREC_APP_NAME:
      in.ReadCountedString();
      return in.Ok() ? VectorRecordCheck::kOk : VectorRecordCheck::kBad;
    case VREC_LAYER_BEGIN:
      // The extended form carries the handle of a layer block, the plain form two words.
      if (record.length < 4) {
        const uint16_t handle = in.ReadUWord();
        return in.Ok() && HandleHolds(handle, kLayerInfoBytes) ? VectorRecordCheck::kOk
                                                               : VectorRecordCheck::kBad;
      }
      return VectorRecordCheck::kOk;
    case VREC_GROUP_BEGIN:
    case VREC_TEXT_PLACEMENT:
      return needs(2 + 7 * r);
    case VREC_COMPOUND_BEGIN:
      return needs(2 + 7 * r + 2);
    case VREC_GRADIENT_INDEX:
    case VREC_C1_02:
    case VREC_PEN_STYLE:
    case VREC_LINE_CAP:
    case VREC_LINE_CAP_2:
    case VREC_C1_15:
    case VREC_C1_16:
    case VREC_LINE_JOIN:
    case VREC_LINE_JOIN_2:
    case VREC_FILL_STYLE:
    case VREC_C1_23:
    case VREC_HATCH_STYLE:
    case VREC_C1_28:
      return needs(2);
    case VREC_EXTENTS:
    case VREC_ELLIPSE:
    case VREC_RECTANGLE:
      return needs(4 * r);
    case VREC_UNITS_PER_INCH:
      return needs(r);
    case VREC_LINE_WIDTH:
      return needs(3 * r);
    case VREC_ROUND_RECT:
      return needs(6 * r);
    case VREC_ARC:
      return needs(8 * r + 4);
    case VREC_FILL_COLOR:
    case VREC_LINE_COLOR:
    case VREC_FILL_COLOR_2:
    case VREC_BACKGROUND_COLOR:
      return needs(4);
    case VREC_FONT:
      in.ReadWord();
      in.ReadCountedString();
      return in.Ok() ? VectorRecordCheck::kOk : VectorRecordCheck::kBad;
    case VREC_POLYLINE:
      return needs(4);
    case VREC_CURVE:
      return needs(8);
    case VREC_BITMAP: {
      const uint16_t handle = in.ReadUWord();
      return in.Ok() && HandleHolds(handle, kBitmapBlockBytes) ? VectorRecordCheck::kOk
                                                               : VectorRecordCheck::kBad;
    }
    case VREC_TEXT:
      in.Skip(kTextRunBytes);
      in.ReadCountedString();
      return in.Ok() ? VectorRecordCheck::kOk : VectorRecordCheck::kBad;
    case VREC_HANDLE_ESCAPE: {
      in.ReadWord();
      const int16_t subtype = in.ReadWord();
      const uint16_t handle = in.ReadUWord();
      if (!in.Ok()) return VectorRecordCheck::kBad;
      // Only these two subtypes have their block examined; for others the three words are enough
      // and the handle may be anything, even 0.
      if (subtype == VESCAPE_PARAMETERS)
        return ParametersSound(handle) ? VectorRecordCheck::kOk : VectorRecordCheck::kBad;
      if (subtype == VESCAPE_SYMBOL_NAME)
        return HandleHolds(handle, kSymbolNameBytes) ? VectorRecordCheck::kOk
                                                     : VectorRecordCheck::kBad;
      return VectorRecordCheck::kOk;
    }
    default:
      return VectorRecordCheck::kUnknown;
  }
}

int16_t ReadVectorRecordBlock(HGLOBAL block, UnknownRecords unknown, VectorRecordVisitor visitor,
                              void* data, int16_t& realSize, std::string* error) {
  auto refuse = [&](const VectorRecord* record) {
    if (error) *error = RefusedText(record);
    return int16_t(0);
  };
  const DWORD size = block ? GlobalSize(block) : 0;
  const auto* bytes = size ? static_cast<const uint8_t*>(GlobalLock(block)) : nullptr;
  if (!bytes) return refuse(nullptr);
  // The records are copied, so that a visitor may allocate and move memory.
  std::vector<uint8_t> copy(bytes, bytes + size);
  GlobalUnlock(block);
  std::vector<VectorRecord> records;
  if (!FrameVectorRecords(copy.data(), uint32_t(copy.size()), records)) return refuse(nullptr);
  // The check runs on its own copy of the real size, so a block refused during the check leaves
  // the caller's value as it was.
  int16_t size16 = realSize;
  for (const VectorRecord& r : records) {
    const VectorRecordCheck check = CheckVectorRecord(r, size16);
    if (check == VectorRecordCheck::kBad ||
        (check == VectorRecordCheck::kUnknown && unknown == UnknownRecords::kRefuse))
      return refuse(&r);
    // Read straight from the body: the check has just shown that it holds a whole word with one of
    // the two known sizes.
    if (r.id == VREC_REAL_SIZE) size16 = int16_t(foundation::Le16(r.body));
  }
  // The bodies point into the local copy, so a visitor must copy whatever it wants to keep after
  // this call.
  for (const VectorRecord& r : records) {
    // When the visitor refuses, the records before this one have already been handled and a real
    // size among them stays in force. A real size record itself is visited with the old size.
    if (visitor && !visitor(r, realSize, data)) return refuse(&r);
    if (r.id == VREC_REAL_SIZE) realSize = int16_t(foundation::Le16(r.body));
  }
  return 1;
}

}  // namespace translate
