/*
 * Reads and writes single values that are stored as a type token, a 32-bit length and a body. When
 * reading, the caller has already taken the type token; the overload for the destination states
 * which type it accepts, and ReadValue fetches the bytes and hands them to a body reader. When
 * writing, WriteValue builds the body in memory first, because its length goes in front of it.
 * Bodies nest without lengths of their own: a transform holds a matrix and a warp list, which in
 * turn holds mesh warps, so each body reader must consume exactly what its writer wrote.
 */
#include "stream/typedvalues.h"

#include <cstring>
#include <vector>

#include "foundation/alloc.h"
#include "graphics/attrstream.h"
#include "imaging/imagestream.h"
#include "stream/recordfields.h"
#include "stream/tokens.h"

namespace stream {
namespace {

using foundation::ByteReader;
using foundation::ByteWriter;

// Reads the length and the value's bytes, then the body from them. A type the destination
// does not take is stepped over; so is what a body reader leaves of the value.
template <class Body>
int16_t ReadValue(CDrawingStream& stream, bool accepted, Body&& body) {
  // A result of 1 means that the stream stands after the value, not that the destination was
  // filled: a type it does not accept is skipped with the destination untouched.
  uint32_t length;
  if (!ReadU32(stream, length)) return 0;
  if (!accepted) return stream.Skip(length);
  std::vector<uint8_t> scratch;
  const uint8_t* bytes;
  if (!ReadByteView(stream, length, scratch, bytes)) return 0;
  // The bytes may lie in the stream's own block, so a body must work from this reader and make no
  // call on the stream.
  ByteReader in(bytes, length);
  const bool ok = body(in);
  // Tested before ok, so a body that refuses its data with bytes still unread gives a warning and
  // 1. The result 0 is left for a body that reached the end and still failed. A word stored with
  // length 4 is read from its first 2 bytes and also ends here.
  if (in.Position() < length) {
    // The reader stopped early: the rest of the value is passed over.
    stream.SetError(STREAMERR_SKIPPED);
    return 1;
  }
  return ok ? 1 : 0;
}

template <class Body>
int16_t WriteValue(CDrawingStream& stream, uint32_t type, bool accepted, Body&& body) {
  if (!WriteToken(stream, type)) return 0;
  if (!accepted) return 0;
  // The body is collected here since its size is known just when it is complete. If memory runs
  // out meanwhile, neither a length nor part of a body follows the token.
  ByteWriter out;
  if (!foundation::TryAllocate([&] { body(out); })) {
    stream.SetError(STREAMERR_MEMORY);
    return 0;
  }
  return WriteU32(stream, out.Size()) &&
         (out.Size() == 0 || stream.Write(out.Bytes().data(), out.Size()));
}

// A point takes 8 bytes, x before y; the checks that divide the remaining bytes by 8 rest on this
// size.
void WritePoint(ByteWriter& out, const geometry::PointL& p) {
  out.WriteI32(p.x);
  out.WriteI32(p.y);
}
geometry::PointL ReadPoint(ByteReader& in) {
  geometry::PointL p;
  p.x = in.ReadI32();
  p.y = in.ReadI32();
  return p;
}

bool IsRawBlockType(uint32_t type) {
  // TVAL_WORD has a fixed size too but is left out, so that it goes through the uint16_t overloads
  // as a number and not as plain bytes.
  return type == TVAL_BLOCK8 || type == TVAL_BLOCK16 || type == TVAL_RECT || type == TVAL_BLOCK32 ||
         type == TVAL_BLOCK20 || type == TVAL_BLOCK49;
}

// A grid of columns by rows points from the patch counts; false when they give none that
// the warp could hold.
bool GridSize(uint16_t across, uint16_t down, int16_t cubic, uint16_t& columns, uint16_t& rows) {
  columns = geometry::MeshWarpGridSize(across, cubic);
  rows = geometry::MeshWarpGridSize(down, cubic);
  // A patch count that is not zero but gives a grid size of zero is one the warp cannot hold, and
  // is refused.
  if ((across && !columns) || (down && !rows)) return false;
  // A grid with one side empty has no points, so both sides become zero and the result is still
  // true: a warp without a grid is valid.
  if (!columns || !rows) columns = rows = 0;
  return true;
}

}  // namespace

// Answers 0 for the types whose bodies vary in length. That 0 would equal the size of an empty
// buffer, which is why the raw overloads ask IsRawBlockType as well.
uint32_t FixedTypedValueSize(uint32_t type) {
  switch (type) {
    case TVAL_BLOCK8:
      return 8;
    case TVAL_BLOCK16:
    case TVAL_RECT:
      return 16;
    case TVAL_BLOCK32:
      return 32;
    case TVAL_WORD:
      return 2;
    case TVAL_BLOCK20:
      return 20;
    case TVAL_BLOCK49:
      return 49;
    default:
      return 0;
  }
}

// Bodies.

void WritePointListBody(ByteWriter& out, const geometry::PointList& list) {
  // An empty list is the 2 bytes of its count; three points make 26 bytes.
  out.WriteU16(list.count);
  for (const geometry::PointL& p : list) WritePoint(out, p);
}

bool ReadPointListBody(ByteReader& in, geometry::PointList& list) {
  // Emptied first, so a refused body leaves an empty list and not the old points.
  geometry::CPointList::InitEmpty(list);
  const uint16_t count = in.ReadU16();
  // The count is checked against the bytes that are there before memory is taken for it: 1000
  // points with 80 bytes left fail, as 80 / 8 is 10. Dividing avoids a product that could
  // overflow.
  if (!in.Ok() || count > geometry::kMaxListPoints || in.Remaining() / 8 < count) {
    in.Fail();
    return false;
  }
  if (count == 0) return true;
  geometry::PointList read;
  if (!geometry::CPointList::InitWithCapacity(read, count)) {
    in.Fail();
    return false;
  }
  for (uint16_t i = 0; i < count; ++i) read.points[i] = ReadPoint(in);
  // The count is set once the points are in place, and the finished list then replaces the
  // caller's in one move.
  read.count = count;
  list = std::move(read);
  return true;
}

void WritePointListsBody(ByteWriter& out, const geometry::PolygonSet& set) {
  out.WriteU16(set.count());
  for (const geometry::PointList& list : set.polygons) WritePointListBody(out, list);
}

bool ReadPointListsBody(ByteReader& in, geometry::PolygonSet& set) {
  geometry::FreePolygonSet(set);
  const uint16_t count = in.ReadU16();
  // Even an empty list takes the 2 bytes of its own count, so no more than half the remaining
  // bytes can be lists.
  if (!in.Ok() || in.Remaining() / 2 < count) {
    in.Fail();
    return false;
  }
  for (uint16_t i = 0; i < count; ++i) {
    // The new list is filled in place. On failure the set keeps the lists read before it, and a
    // list that was refused stays as an empty last one.
    geometry::PointList* list = geometry::AddPolygon(set);
    if (!list || !ReadPointListBody(in, *list)) {
      in.Fail();
      return false;
    }
  }
  return true;
}

void WriteLinearMatrixBody(ByteWriter& out, const geometry::LinearMatrix& m) {
  // Each bit marks an entry that differs from the identity, and just those are stored. The
  // identity is one zero byte; a matrix whose m11 alone is 2.0 is the byte 1 and one double, 9
  // bytes in all.
  uint8_t flags = 0;
  if (m.m11 != 1.0) flags |= 1;
  if (m.m12 != 0.0) flags |= 2;
  if (m.m21 != 0.0) flags |= 4;
  if (m.m22 != 1.0) flags |= 8;
  out.WriteU8(flags);
  // The order must match the bits above, since entry i is written when bit i is set, and the
  // reader fills its array by the same rule.
  const double values[4] = {m.m11, m.m12, m.m21, m.m22};
  for (int i = 0; i < 4; ++i) {
    if (flags & (1 << i)) out.WriteDouble(values[i]);
  }
}

void SetMatrix2x2Identity(geometry::LinearMatrix& m) {
  m = geometry::kIdentityLinearMatrix;
}

bool ReadMatrix2x2Value(ByteReader& in, geometry::LinearMatrix& m) {
  // The identity stays in m when the body is refused, because the result is assigned after all
  // entries were read.
  SetMatrix2x2Identity(m);
  const uint8_t flags = in.ReadU8();
  // A linear matrix has no translation: bits 4 to 7 name nothing.
  if (flags & 0xF0) in.Fail();
  if (!in.Ok()) return false;
  // Entries without a bit keep these identity values. Flags of 5 read two doubles, m11 and then
  // m21.
  double values[4] = {1, 0, 0, 1};
  for (int i = 0; i < 4; ++i) {
    if (!(flags & (1 << i))) continue;
    values[i] = in.ReadDouble();
    // Negative zero compares equal to 0.0, so this replaces it by positive zero and leaves every
    // other number as it is.
    if (values[i] == 0.0) values[i] = 0.0;
  }
  if (!in.Ok()) return false;
  m = {values[0], values[1], values[2], values[3]};
  return true;
}

void WriteMeshWarpBody(ByteWriter& out, const geometry::MeshWarp& warp) {
  // A warp whose grid does not match its patch counts maps nothing; it is written as the
  // empty warp it stands for.
  uint16_t columns = 0, rows = 0;
  // The order of the tests matters: columns and rows are set by GridSize, so they are compared
  // with the warp's own sizes after it.
  const bool grid = warp.HasGrid() &&
                    GridSize(warp.patchesAcross, warp.patchesDown, warp.cubic, columns, rows) &&
                    columns == warp.columns && rows == warp.rows;
  // Zero patch counts tell the reader that no points follow. The other fields are still written,
  // so a warp without a grid takes 24 bytes: four 16-bit and four 32-bit fields.
  out.WriteU16(grid ? warp.patchesAcross : 0);
  out.WriteU16(grid ? warp.patchesDown : 0);
  out.WriteI16(warp.cubic);
  out.WriteI16(warp.spare);
  out.WriteI32(warp.width);
  out.WriteI32(warp.height);
  out.WriteI32(warp.left);
  out.WriteI32(warp.top);
  if (!grid) return;
  // One factor is widened first, because two 16-bit values would be multiplied as int, which 65535
  // by 65535 overflows.
  const uint32_t n = uint32_t{columns} * rows;
  for (uint32_t i = 0; i < n; ++i) WritePoint(out, warp.grid[i]);
}

bool ReadMeshWarpBody(ByteReader& in, geometry::MeshWarp& warp) {
  // The old grid goes before the new counts are read, so a refused body cannot leave old points
  // under new counts.
  warp.grid.reset();
  warp.columns = warp.rows = 0;
  warp.patchesAcross = in.ReadU16();
  warp.patchesDown = in.ReadU16();
  warp.cubic = in.ReadI16();
  warp.spare = in.ReadI16();
  warp.width = in.ReadI32();
  warp.height = in.ReadI32();
  warp.left = in.ReadI32();
  warp.top = in.ReadI32();
  uint16_t columns, rows;
  // One test covers all eight reads above, as a reader that has failed stays failed. GridSize then
  // applies the same rule as the writer, so both agree on how many points follow.
  if (!in.Ok() || !GridSize(warp.patchesAcross, warp.patchesDown, warp.cubic, columns, rows)) {
    in.Fail();
    return false;
  }
  const uint64_t n = uint64_t{columns} * rows;
  // A warp without a grid ends after its fixed fields and is a success.
  if (n == 0) return true;
  // Checked before the array is allocated: a grid of 7 by 7 points needs 392 bytes.
  if (in.Remaining() / 8 < n) {
    in.Fail();
    return false;
  }
  std::unique_ptr<geometry::PointL[]> grid = foundation::TryNewArray<geometry::PointL>(n);
  if (!grid) {
    in.Fail();
    return false;
  }
  for (uint64_t i = 0; i < n; ++i) grid[i] = ReadPoint(in);
  // The grid and its sizes are set together at the end. After a failure the patch counts and the
  // box may hold what was read, but columns and rows are 0 and there is no grid.
  warp.grid = std::move(grid);
  warp.columns = columns;
  warp.rows = rows;
  return true;
}

void WriteWarpListBody(ByteWriter& out, const geometry::WarpList& list) {
  out.WriteU16(list.count());
  for (const auto& entry : list.entries) {
    // A missing entry is written as an empty warp, so that the entries after it keep their places
    // and their number matches the count.
    WriteMeshWarpBody(out, entry ? *entry : geometry::EmptyMeshWarp());
  }
}

bool ReadWarpListBody(ByteReader& in, geometry::WarpList& list) {
  // Drops the old entries first; new ones are appended to a list that starts empty.
  geometry::FreeTransformExtras(list);
  const uint16_t count = in.ReadU16();
  // Each entry takes 24 bytes at least.
  if (!in.Ok() || in.Remaining() / 24 < count || !foundation::TryReserve(list.entries, count)) {
    in.Fail();
    return false;
  }
  // Space for all entries was reserved above, so adding one does not allocate. A warp that fails
  // is not added, while those read before it stay in the list.
  for (uint16_t i = 0; i < count; ++i) {
    std::unique_ptr<geometry::MeshWarp> warp = foundation::TryNew<geometry::MeshWarp>();
    if (!warp || !ReadMeshWarpBody(in, *warp)) {
      in.Fail();
      return false;
    }
    list.entries.push_back(std::move(warp));
  }
  return true;
}

void WriteTransformBody(ByteWriter& out, const geometry::TransformRecord& record) {
  // The matrix comes first and has no length in front of it, so the warp list starts wherever the
  // matrix ends.
  graphics::WriteCompactMatrix(out, record.matrix);
  WriteWarpListBody(out, record.warps);
}

bool ReadTransformBody(ByteReader& in, geometry::TransformRecord& record) {
  // When the matrix is refused, the warp list is neither read nor cleared.
  return graphics::ReadCompactMatrix(in, record.matrix) && ReadWarpListBody(in, record.warps);
}

void WritePathPieceBody(ByteWriter& out, const geometry::PathPiece& piece) {
  // This order is the format, and the reader below follows it field by field. The part before the
  // points takes 52 bytes: six 16-bit fields, a rectangle of 16 bytes and three points of 8.
  out.WriteU16(piece.kind);
  out.WriteI16(piece.closed);
  out.WriteI16(piece.option);
  out.WriteI16(piece.degree);
  out.WriteI16(piece.reserved1);
  out.WriteI16(piece.pie);
  WriteRect(out, piece.rect);
  WritePoint(out, piece.radii);
  WritePoint(out, piece.start);
  WritePoint(out, piece.end);
  WritePointListBody(out, piece.points);
}

bool ReadPathPieceBody(ByteReader& in, geometry::PathPiece& piece) {
  // Clears the points before the first test, so that a piece refused below keeps none of its old
  // ones.
  geometry::CPointList::InitEmpty(piece.points);
  const uint16_t kind = in.ReadU16();
  // Every routine over pieces dispatches on the kind: a kind that names none is refused.
  if (kind > geometry::PIECE_ROUNDRECT) in.Fail();
  piece.kind = kind;
  piece.closed = in.ReadI16();
  piece.option = in.ReadI16();
  piece.degree = in.ReadI16();
  piece.reserved1 = in.ReadI16();
  piece.pie = in.ReadI16();
  piece.rect = ReadRect(in);
  piece.radii = ReadPoint(in);
  piece.start = ReadPoint(in);
  piece.end = ReadPoint(in);
  // The fields above were assigned without a test in between, so after a failure they hold nothing
  // to rely on. The kind is set to one that exists, which keeps code that dispatches on it within
  // its cases.
  if (!in.Ok()) {
    piece.kind = geometry::PIECE_POLYLINE;
    return false;
  }
  // If just the points are refused, the piece keeps its fields with an empty list.
  return ReadPointListBody(in, piece.points);
}

// Reading.

int16_t ReadTypedValue(CDrawingStream& stream, uint32_t type, RawBytes out) {
  // The buffer's size must equal the type's exactly: 16 bytes take TVAL_BLOCK16 or TVAL_RECT,
  // while 8 bytes given either of these are left alone and the value is skipped.
  const bool accepted = IsRawBlockType(type) && FixedTypedValueSize(type) == out.size;
  return ReadValue(stream, accepted,
                   [&](ByteReader& in) { return in.ReadBytes(out.data, out.size); });
}

int16_t ReadTypedValue(CDrawingStream& stream, uint32_t type, uint16_t& out) {
  return ReadValue(stream, type == TVAL_WORD, [&](ByteReader& in) {
    // Read into a local first, so a value shorter than 2 bytes leaves out as it was.
    const uint16_t v = in.ReadU16();
    if (in.Ok()) out = v;
    return in.Ok();
  });
}

int16_t ReadTypedValue(CDrawingStream& stream, uint32_t type, geometry::BoundsL& out) {
  // The same type can also be read as 16 plain bytes through the raw overload; here it is taken
  // apart into the fields of a rectangle.
  return ReadValue(stream, type == TVAL_RECT, [&](ByteReader& in) {
    const geometry::BoundsL r = ReadRect(in);
    if (in.Ok()) out = r;
    return in.Ok();
  });
}

int16_t ReadTypedValue(CDrawingStream& stream, uint32_t type, geometry::PointList& out) {
  // Unlike the word and the rectangle, the list is emptied when its body is refused.
  return ReadValue(stream, type == TVAL_POINTLIST,
                   [&](ByteReader& in) { return ReadPointListBody(in, out); });
}

int16_t ReadTypedValue(CDrawingStream& stream, uint32_t type, geometry::PolygonSet& out) {
  return ReadValue(stream, type == TVAL_POINTLISTS,
                   [&](ByteReader& in) { return ReadPointListsBody(in, out); });
}

int16_t ReadTypedValue(CDrawingStream& stream, uint32_t type, geometry::LinearMatrix& out) {
  // A refused body sets the matrix to the identity, while a type other than TVAL_LINEARMATRIX
  // leaves it alone.
  return ReadValue(stream, type == TVAL_LINEARMATRIX,
                   [&](ByteReader& in) { return ReadMatrix2x2Value(in, out); });
}

int16_t ReadTypedValue(CDrawingStream& stream, uint32_t type, geometry::AffineMatrix& out) {
  return ReadValue(stream, type == TVAL_MATRIX,
                   [&](ByteReader& in) { return graphics::ReadCompactMatrix(in, out); });
}

int16_t ReadTypedValue(CDrawingStream& stream, uint32_t type, geometry::MeshWarp& out) {
  // A single warp uses the same body as an entry of a warp list, without a count before it.
  return ReadValue(stream, type == TVAL_TRANSFORMEXTRA,
                   [&](ByteReader& in) { return ReadMeshWarpBody(in, out); });
}

int16_t ReadTypedValue(CDrawingStream& stream, uint32_t type, geometry::WarpList& out) {
  return ReadValue(stream, type == TVAL_TRANSFORMEXTRAS,
                   [&](ByteReader& in) { return ReadWarpListBody(in, out); });
}

int16_t ReadTypedValue(CDrawingStream& stream, uint32_t type, geometry::TransformRecord& out) {
  // A refused transform can be half replaced: the matrix is read straight into out before the
  // warps.
  return ReadValue(stream, type == TVAL_TRANSFORM,
                   [&](ByteReader& in) { return ReadTransformBody(in, out); });
}

int16_t ReadTypedValue(CDrawingStream& stream, uint32_t type, geometry::PathPiece& out) {
  return ReadValue(stream, type == TVAL_PATHPIECE,
                   [&](ByteReader& in) { return ReadPathPieceBody(in, out); });
}

int16_t ReadTypedValue(CDrawingStream& stream, uint32_t type, graphics::ColorSpec& out) {
  return ReadValue(stream, type == TVAL_COLOR,
                   [&](ByteReader& in) { return graphics::ReadColorSpec(in, out); });
}

int16_t ReadTypedValue(CDrawingStream& stream, uint32_t type, graphics::GradientStop& out) {
  return ReadValue(stream, type == TVAL_COLORSTOP, [&](ByteReader& in) {
    // Collected in a local, so that color and position are replaced together or not at all.
    graphics::GradientStop stop;
    if (!graphics::ReadColorSpec(in, stop.color)) return false;
    stop.position = in.ReadU16();
    if (in.Ok()) out = stop;
    return in.Ok();
  });
}

int16_t ReadTypedValue(CDrawingStream& stream, uint32_t type, graphics::GradientSpec& out) {
  return ReadValue(stream, type == TVAL_GRADIENT,
                   [&](ByteReader& in) { return graphics::ReadGradientSpec(in, out); });
}

int16_t ReadTypedValue(CDrawingStream& stream, uint32_t type, imaging::DibImage& out) {
  return ReadValue(stream, type == TVAL_DIBIMAGE,
                   [&](ByteReader& in) { return imaging::ReadDibImageBody(in, out); });
}

int16_t ReadTypedValue(CDrawingStream& stream, uint32_t type, imaging::FrameImage& out) {
  return ReadValue(stream, type == TVAL_FRAMEIMAGE,
                   [&](ByteReader& in) { return imaging::ReadFrameImageBody(in, out); });
}

int16_t ReadTypedValue(CDrawingStream& stream, uint32_t type, graphics::ImageRef& out) {
  return ReadValue(stream, type == TVAL_IMAGEREF,
                   [&](ByteReader& in) { return graphics::ReadImageRefBody(in, out); });
}

int16_t SkipTypedValue(CDrawingStream& stream) {
  uint32_t length;
  // The type token must already have been read. The type is not needed, as the length alone says
  // how far to go.
  return ReadU32(stream, length) && stream.Skip(length);
}

// Writing.

int16_t WriteTypedValue(CDrawingStream& stream, uint32_t type, ConstRawBytes in) {
  // Tests what the raw reader tests, so a block written from a buffer can be read back into one of
  // the same size.
  const bool accepted = IsRawBlockType(type) && FixedTypedValueSize(type) == in.size;
  return WriteValue(stream, type, accepted,
                    [&](ByteWriter& out) { out.WriteBytes(in.data, in.size); });
}

int16_t WriteTypedValue(CDrawingStream& stream, uint32_t type, uint16_t in) {
  // The number passes through the writer's 16-bit field and not as a raw block, matching the
  // ReadU16 of its reader.
  return WriteValue(stream, type, type == TVAL_WORD, [&](ByteWriter& out) { out.WriteU16(in); });
}

int16_t WriteTypedValue(CDrawingStream& stream, uint32_t type, const geometry::BoundsL& in) {
  return WriteValue(stream, type, type == TVAL_RECT, [&](ByteWriter& out) { WriteRect(out, in); });
}

int16_t WriteTypedValue(CDrawingStream& stream, uint32_t type, const geometry::PointList& in) {
  return WriteValue(stream, type, type == TVAL_POINTLIST,
                    [&](ByteWriter& out) { WritePointListBody(out, in); });
}

int16_t WriteTypedValue(CDrawingStream& stream, uint32_t type, const geometry::PolygonSet& in) {
  // The lists follow one another with just their own counts between them, so one value carries the
  // whole set.
  return WriteValue(stream, type, type == TVAL_POINTLISTS,
                    [&](ByteWriter& out) { WritePointListsBody(out, in); });
}

int16_t WriteTypedValue(CDrawingStream& stream, uint32_t type, const geometry::LinearMatrix& in) {
  return WriteValue(stream, type, type == TVAL_LINEARMATRIX,
                    [&](ByteWriter& out) { WriteLinearMatrixBody(out, in); });
}

int16_t WriteTypedValue(CDrawingStream& stream, uint32_t type, const geometry::AffineMatrix& in) {
  return WriteValue(stream, type, type == TVAL_MATRIX,
                    [&](ByteWriter& out) { graphics::WriteCompactMatrix(out, in); });
}

int16_t WriteTypedValue(CDrawingStream& stream, uint32_t type, const geometry::MeshWarp& in) {
  // A warp whose grid does not fit its patch counts is still a success here; it is stored as an
  // empty one.
  return WriteValue(stream, type, type == TVAL_TRANSFORMEXTRA,
                    [&](ByteWriter& out) { WriteMeshWarpBody(out, in); });
}

int16_t WriteTypedValue(CDrawingStream& stream, uint32_t type, const geometry::WarpList& in) {
  return WriteValue(stream, type, type == TVAL_TRANSFORMEXTRAS,
                    [&](ByteWriter& out) { WriteWarpListBody(out, in); });
}

int16_t WriteTypedValue(CDrawingStream& stream, uint32_t type,
                        const geometry::TransformRecord& in) {
  // Matrix and warps share one length, which lets a reader that does not take transforms step over
  // both at once.
  return WriteValue(stream, type, type == TVAL_TRANSFORM,
                    [&](ByteWriter& out) { WriteTransformBody(out, in); });
}

int16_t WriteTypedValue(CDrawingStream& stream, uint32_t type, const geometry::PathPiece& in) {
  return WriteValue(stream, type, type == TVAL_PATHPIECE,
                    [&](ByteWriter& out) { WritePathPieceBody(out, in); });
}

int16_t WriteTypedValue(CDrawingStream& stream, uint32_t type, const graphics::ColorSpec& in) {
  return WriteValue(stream, type, type == TVAL_COLOR,
                    [&](ByteWriter& out) { graphics::WriteColorSpec(out, in); });
}

int16_t WriteTypedValue(CDrawingStream& stream, uint32_t type, const graphics::GradientStop& in) {
  return WriteValue(stream, type, type == TVAL_COLORSTOP, [&](ByteWriter& out) {
    // Color before position, as the reader expects; the position starts where the color's bytes
    // end.
    graphics::WriteColorSpec(out, in.color);
    out.WriteU16(in.position);
  });
}

int16_t WriteTypedValue(CDrawingStream& stream, uint32_t type, const graphics::GradientSpec& in) {
  return WriteValue(stream, type, type == TVAL_GRADIENT,
                    [&](ByteWriter& out) { graphics::WriteGradientSpec(out, in); });
}

int16_t WriteTypedValue(CDrawingStream& stream, uint32_t type, const imaging::DibImage& in) {
  return WriteValue(stream, type, type == TVAL_DIBIMAGE,
                    [&](ByteWriter& out) { imaging::WriteDibImageBody(out, in); });
}

int16_t WriteTypedValue(CDrawingStream& stream, uint32_t type, const imaging::FrameImage& in) {
  // WriteValue does not look at what a body answers, so the writer's own result is carried out
  // through this variable.
  bool wrote = false;
  const int16_t result = WriteValue(stream, type, type == TVAL_FRAMEIMAGE, [&](ByteWriter& out) {
    wrote = imaging::WriteFrameImageBody(out, in);
  });
  // A frame that lost rows fails the save rather than storing a picture with holes.
  if (result && !wrote) stream.SetError(STREAMERR_IO);
  // By now the value is in the stream with its length, so the 0 and the error are what tell the
  // caller that the picture is incomplete. A failure inside WriteValue gives 0 as well, but leaves
  // the error as it was set there.
  return result && wrote;
}

int16_t WriteTypedValue(CDrawingStream& stream, uint32_t type, const graphics::ImageRef& in) {
  // Works as for the frame above: the reference's own failure is noted here and turned into an I/O
  // error after the value was written.
  bool wrote = false;
  const int16_t result = WriteValue(stream, type, type == TVAL_IMAGEREF, [&](ByteWriter& out) {
    wrote = graphics::WriteImageRefBody(out, in);
  });
  if (result && !wrote) stream.SetError(STREAMERR_IO);
  return result && wrote;
}

}  // namespace stream
