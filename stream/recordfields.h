// Records of fixed fields: the fields at the start of a record are read when the record holds
// them all (a newer writer's surplus is skipped); a shorter record is passed over whole and
// the fields keep what they held.
#pragma once

#include <cstdint>

#include "foundation/bytestream.h"
#include "geometry/bounds.h"
#include "stream/drawingstream.h"
#include "stream/tokens.h"

namespace stream {

inline constexpr uint32_t kMaxFixedRecordBytes = 64;

// After the record's number: its length and, when it covers size bytes, fields(reader)
// over them. size is at most kMaxFixedRecordBytes.
template <class Fields>
int16_t ReadFixedRecord(CDrawingStream& stream, uint32_t size, Fields&& fields) {
  uint32_t length;
  if (!ReadU32(stream, length)) return 0;
  if (length < size || size > kMaxFixedRecordBytes) return stream.Skip(length);
  uint8_t bytes[kMaxFixedRecordBytes];
  if (!stream.Read(bytes, size)) return 0;
  foundation::ByteReader in(bytes, size);
  fields(in);
  return SkipRecordRest(stream, length, size);
}

// A record whose fields a writer holds.
[[nodiscard]] inline int16_t WriteRecord(CDrawingStream& stream, uint32_t number,
                                         const foundation::ByteWriter& out) {
  return WriteRecord(stream, number, out.Bytes().data(), out.Size());
}

// A rectangle field: left, top, right, bottom, 32 bits each.
inline geometry::BoundsL ReadRect(foundation::ByteReader& in) {
  geometry::BoundsL r;
  r.left = in.ReadI32();
  r.top = in.ReadI32();
  r.right = in.ReadI32();
  r.bottom = in.ReadI32();
  return r;
}
inline void WriteRect(foundation::ByteWriter& out, const geometry::BoundsL& r) {
  out.WriteI32(r.left);
  out.WriteI32(r.top);
  out.WriteI32(r.right);
  out.WriteI32(r.bottom);
}

}  // namespace stream
