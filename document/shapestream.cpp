/*
 * Moves shapes between memory and the drawing stream. ReadShape looks at the reference value and
 * class token, then resolves a back reference, keeps an unknown class raw, or makes a shape
 * through CreateShapeForClassToken and lets its Read fill it. Those Read methods run ReadClassBody
 * with a callback that takes the class's own records, while other tokens are skipped. WriteShape
 * puts the frame around what the Write methods emit. Each Read and Write pair must agree on record
 * tokens, field order and byte counts.
 */
#include "document/shapestream.h"

#include <memory>
#include <vector>

#include "document/compoundshape.h"
#include "document/ellipseshape.h"
#include "document/lineshape.h"
#include "document/objectstream.h"
#include "document/pathshape.h"
#include "document/polygonshape.h"
#include "document/rectshape.h"
#include "document/symbol.h"
#include "document/valuelist.h"
#include "foundation/alloc.h"
#include "foundation/byteorder.h"
#include "foundation/bytestream.h"
#include "stream/drawingstream.h"
#include "stream/recordfields.h"
#include "stream/tokens.h"
#include "stream/typedvalues.h"

namespace document {

using foundation::ByteReader;
using foundation::ByteWriter;
using geometry::BoundsL;
using geometry::PointL;
using stream::CDrawingStream;
using stream::ReadFixedRecord;

namespace {

// The sizes follow from the fields written: an ellipse has a 2-byte arc kind, two 8-byte points
// and a 16-byte rectangle, 2 + 16 + 16 = 34; a polygon has three 2-byte values and two points, 6 +
// 16 = 22. A field added to a record changes its number here.
constexpr uint32_t kEllipseRecordBytes = 34;
constexpr uint32_t kLineRecordBytes = 16;
constexpr uint32_t kPolygonRecordBytes = 22;
constexpr uint32_t kCompoundRecordBytes = 2;
constexpr uint32_t kRectRecordBytes = 20;

using foundation::Le32;

PointL ReadPoint(ByteReader& in) {
  const int32_t x = in.ReadI32();
  return {x, in.ReadI32()};
}

void WritePoint(ByteWriter& out, PointL p) {
  out.WriteI32(p.x);
  out.WriteI32(p.y);
}

// The tokens of a class's body up to and including its end token. take(token) answers 1
// when it read the token's data, 0 when reading failed, -1 for a token it does not take,
// which is skipped whole.
template <class Take>
int16_t ReadClassBody(CDrawingStream& stream, uint32_t classToken, Take&& take) {
  const uint32_t endToken = stream::EndTokenOf(classToken);
  uint32_t token;
  for (;;) {
    if (!stream::ReadToken(stream, token)) return 0;
    // Tested before take is asked, so a body without records succeeds and leaves the fields as
    // they were constructed.
    if (token == endToken) return 1;
    const int16_t taken = take(token);
    if (taken == 0) return 0;
    if (taken < 0) stream::SkipToEndToken(stream, token);
  }
}

// Tries the class token of every type from SHAPE_RECT to SHAPE_COMPOUND. A type in that range
// without a case in ShapeClassToken would yield 0 and make token 0 pass as a shape class.
bool IsShapeClassToken(uint32_t token) {
  for (int16_t type = SHAPE_RECT; type <= SHAPE_COMPOUND; ++type) {
    if (ShapeClassToken(type) == token) return true;
  }
  return false;
}

}  // namespace

uint32_t ShapeClassToken(int16_t shapeType) {
  switch (shapeType) {
    case SHAPE_RECT:
      return SHAPECLASS_RECT;
    case SHAPE_ELLIPSE:
      return SHAPECLASS_ELLIPSE;
    case SHAPE_POLYGON:
      return SHAPECLASS_POLYGON;
    case SHAPE_LINE:
      return SHAPECLASS_LINE;
    case SHAPE_PATH:
      return SHAPECLASS_PATH;
    case SHAPE_COMPOUND:
      return SHAPECLASS_COMPOUND;
    default:
      return 0;
  }
}

// The object comes back with no holder, so the caller must put it in a reference or delete it.
// Null has two causes; ReadShape rules out the unknown token beforehand and can therefore treat
// null as a lack of memory.
CShape* CreateShapeForClassToken(uint32_t classToken) {
  std::unique_ptr<CShape> made;
  switch (classToken) {
    case SHAPECLASS_RECT:
      made = foundation::TryNew<CRectShape>();
      break;
    case SHAPECLASS_ELLIPSE:
      made = foundation::TryNew<CEllipseShape>();
      break;
    case SHAPECLASS_POLYGON:
      made = foundation::TryNew<CPolygonShape>();
      break;
    case SHAPECLASS_LINE:
      made = foundation::TryNew<CLineShape>();
      break;
    case SHAPECLASS_PATH:
      made = foundation::TryNew<CPathShape>();
      break;
    case SHAPECLASS_COMPOUND:
      made = foundation::TryNew<CCompoundShape>(1);
      break;
    default:
      break;
  }
  return made.release();
}

// The sign of the reference value picks the path: negative names a shape met earlier, positive
// numbers a new one for later references, and 0 is a new shape that is not stored. out is emptied
// first and set only at the end, so a failed read leaves it null.
int16_t ReadShape(CDrawingStream& stream, foundation::SharedRef<CShape>& out) {
  out.Release();
  const uint8_t* head = stream.PeekBlock(4);
  if (!head) return 0;
  const auto number = static_cast<int32_t>(Le32(head));
  if (number < 0) {
    out.Set(stream.GetFinishedReference<CShape>(number));
    stream::SkipToEndToken(stream, TOKEN_SHAPE_OBJECT);
    return 1;
  }
  // Peeks the reference value again together with the class token behind it. Nothing is consumed
  // yet, so a raw shape can read its object from the reference value onward.
  const uint8_t* classHead = stream.PeekBlock(8);
  if (!classHead) return 0;
  const uint32_t peekedClass = Le32(classHead + 4);
  // From here on every way out must call LeaveObject once, including the error returns.
  if (!stream.EnterObject(number)) {
    stream.SetError(stream::STREAMERR_IO);
    return 0;
  }
  if (!IsShapeClassToken(peekedClass)) {
    // A class the program does not know (no factory makes shapes): kept as it was read.
    std::unique_ptr<CRawShape> raw = foundation::TryNew<CRawShape>();
    if (!raw) {
      stream.LeaveObject();
      stream.SetError(stream::STREAMERR_MEMORY);
      return 0;
    }
    foundation::SharedRef<CShape> hold(raw.release());
    const int16_t read = hold.Mutable()->Read(stream);
    stream.LeaveObject();
    if (!read) {
      stream.DropReference(number, hold.Get());
      return 0;
    }
    out = std::move(hold);
    return 1;
  }
  // Now consumes the eight bytes peeked above; the value itself is already in number.
  uint32_t value, classToken;
  if (!stream::ReadU32(stream, value) || !stream::ReadToken(stream, classToken)) {
    stream.LeaveObject();
    return 0;
  }
  foundation::SharedRef<CShape> hold;
  if (CShape* made = CreateShapeForClassToken(classToken)) {
    // hold owns the new shape from this point: an early return frees it unless something else
    // holds it too, and made stays valid for the DropReference call after a failed read.
    hold.Set(made);
    // Stored before the body is read, so the number is already taken while nested objects load; a
    // failed body must take it back.
    if (number > 0 && !stream.StoreReference(number, made)) {
      stream.LeaveObject();
      stream.SetError(stream::STREAMERR_MEMORY);
      return 0;
    }
    const int16_t read = made->Read(stream);
    if (!read) {
      stream.LeaveObject();
      stream.DropReference(number, made);
      return 0;
    }
  } else {
    // One of the program's own classes that could not be made.
    stream.LeaveObject();
    stream.SetError(stream::STREAMERR_MEMORY);
    return 0;
  }
  stream.LeaveObject();
  // Whatever a newer writer put after the class's body, up to the frame's end.
  uint32_t token;
  for (;;) {
    if (!stream::ReadToken(stream, token)) return 0;
    if (token == TOKEN_SHAPE_OBJECT_END) break;
    stream::SkipToEndToken(stream, token);
  }
  out = hold;
  return 1;
}

int16_t WriteShape(CDrawingStream& stream, const CShape& shape) {
  // A shape of a class the program does not know writes its whole object as it was read.
  if (shape.ShapeType() == SHAPE_RAW) return shape.Write(stream);
  // Checked before the first token goes out, so a type without a class token leaves no
  // half-written frame.
  const uint32_t classToken = ShapeClassToken(shape.ShapeType());
  if (!classToken) {
    stream.SetError(stream::STREAMERR_IO);
    return 0;
  }
  int32_t number;
  // Gives a negative number when the shape was already written; the body is then left out, but the
  // class token and both end tokens still follow. With -3 the frame is the opening token, -3, the
  // class token, its end token and the closing token.
  if (!stream.NumberShared(shape, number)) return 0;
  if (!stream::WriteToken(stream, TOKEN_SHAPE_OBJECT) ||
      !stream::WriteU32(stream, static_cast<uint32_t>(number)) ||
      !stream::WriteToken(stream, classToken)) {
    return 0;
  }
  if (number >= 0 && !shape.Write(stream)) return 0;
  return stream::WriteToken(stream, stream::EndTokenOf(classToken)) &&
         stream::WriteToken(stream, TOKEN_SHAPE_OBJECT_END);
}

// The classes' records.

int16_t CEllipseShape::Read(CDrawingStream& stream) {
  // The lambda's -1 hands foreign tokens back to ReadClassBody for skipping, while a failed
  // ReadFixedRecord ends the whole read. If the record occurs twice, the later one overwrites the
  // fields.
  return ReadClassBody(stream, SHAPECLASS_ELLIPSE, [&](uint32_t token) -> int16_t {
    if (token != RECORD_ELLIPSE_SHAPE) return -1;
    return ReadFixedRecord(stream, kEllipseRecordBytes, [&](ByteReader& in) {
      m_arcKind = in.ReadI16();
      m_start = ReadPoint(in);
      m_end = ReadPoint(in);
      m_rect = stream::ReadRect(in);
    });
  });
}

int16_t CEllipseShape::Write(CDrawingStream& stream) const {
  ByteWriter out;
  out.WriteI16(m_arcKind);
  WritePoint(out, m_start);
  WritePoint(out, m_end);
  stream::WriteRect(out, m_rect);
  return stream::WriteRecord(stream, RECORD_ELLIPSE_SHAPE, out);
}

int16_t CLineShape::Read(CDrawingStream& stream) {
  return ReadClassBody(stream, SHAPECLASS_LINE, [&](uint32_t token) -> int16_t {
    if (token != RECORD_LINE_SHAPE) return -1;
    return ReadFixedRecord(stream, kLineRecordBytes, [&](ByteReader& in) {
      m_points[0] = ReadPoint(in);
      m_points[1] = ReadPoint(in);
    });
  });
}

int16_t CLineShape::Write(CDrawingStream& stream) const {
  ByteWriter out;
  WritePoint(out, m_points[0]);
  WritePoint(out, m_points[1]);
  return stream::WriteRecord(stream, RECORD_LINE_SHAPE, out);
}

int16_t CPolygonShape::Read(CDrawingStream& stream) {
  return ReadClassBody(stream, SHAPECLASS_POLYGON, [&](uint32_t token) -> int16_t {
    if (token != RECORD_POLYGON_SHAPE) return -1;
    return ReadFixedRecord(stream, kPolygonRecordBytes, [&](ByteReader& in) {
      // The side flag is signed and the next two values are unsigned; widths and order must match
      // Write, or the points after them would be read from shifted bytes.
      m_toSide = in.ReadI16();
      m_starInset = in.ReadU16();
      m_sides = in.ReadU16();
      m_centre = ReadPoint(in);
      m_vertex = ReadPoint(in);
    });
  });
}

int16_t CPolygonShape::Write(CDrawingStream& stream) const {
  ByteWriter out;
  out.WriteI16(m_toSide);
  out.WriteU16(m_starInset);
  out.WriteU16(m_sides);
  WritePoint(out, m_centre);
  WritePoint(out, m_vertex);
  return stream::WriteRecord(stream, RECORD_POLYGON_SHAPE, out);
}

int16_t CRectShape::Read(CDrawingStream& stream) {
  return ReadClassBody(stream, SHAPECLASS_RECT, [&](uint32_t token) -> int16_t {
    if (token != RECORD_RECT_SHAPE) return -1;
    return ReadFixedRecord(stream, kRectRecordBytes, [&](ByteReader& in) {
      m_rounding = in.ReadI32();
      m_rect = stream::ReadRect(in);
    });
  });
}

int16_t CRectShape::Write(CDrawingStream& stream) const {
  ByteWriter out;
  out.WriteI32(m_rounding);
  stream::WriteRect(out, m_rect);
  return stream::WriteRecord(stream, RECORD_RECT_SHAPE, out);
}

int16_t CCompoundShape::Read(CDrawingStream& stream) {
  return ReadClassBody(stream, SHAPECLASS_COMPOUND, [&](uint32_t token) -> int16_t {
    // Without this record m_closed keeps the 1 that CreateShapeForClassToken constructs with,
    // which is how a closed compound is read back.
    if (token == RECORD_COMPOUND_CLOSED) {
      return ReadFixedRecord(stream, kCompoundRecordBytes,
                             [&](ByteReader& in) { m_closed = in.ReadI16(); });
    }
    if (token == stream::TOKEN_SYMBOL_LIST) return ReadSymbolList(stream, m_members);
    return -1;
  });
}

int16_t CCompoundShape::Write(CDrawingStream& stream) const {
  // A compound is constructed closed; only an open one needs the record.
  if (m_closed == 0) {
    ByteWriter out;
    out.WriteI16(m_closed);
    if (!stream::WriteRecord(stream, RECORD_COMPOUND_CLOSED, out)) return 0;
  }
  return WriteSymbolList(stream, m_members);
}

// Points and node bytes are gathered in locals, in whichever order they come, and moved into the
// shape only after all checks, so a failure leaves its old geometry whole. The node bytes are
// fitted to the points: 5 points with 3 bytes gain two zeros, and 7 bytes are cut to 5.
int16_t CPathShape::Read(CDrawingStream& stream) {
  geometry::PointList points;
  std::vector<uint8_t> nodes;
  const int16_t read = ReadClassBody(stream, SHAPECLASS_PATH, [&](uint32_t token) -> int16_t {
    if (token == stream::TVAL_POINTLIST) return stream::ReadTypedValue(stream, token, points);
    if (token != RECORD_PATH_NODES) return -1;
    uint32_t length;
    // This record has no fixed size: its length comes from the stream and need not equal the point
    // count yet.
    if (!stream::ReadU32(stream, length)) return 0;
    return stream::ReadByteString(stream, length, nodes);
  });
  if (!read) return 0;
  if (points.count > geometry::kMaxListPoints) {
    stream.SetError(stream::STREAMERR_IO);
    return 0;
  }
  // Every node routine indexes the node bytes by point: exactly one byte per point, and the
  // closed mark on the last node alone.
  if (!foundation::TryAllocate([&] { nodes.resize(points.count, 0); })) {
    stream.SetError(stream::STREAMERR_MEMORY);
    return 0;
  }
  // Comparing i + 1 with the size keeps an empty list out of the loop, where size() - 1 would wrap
  // around. With 4 nodes, 0 to 2 lose the mark and node 3 keeps whatever it had.
  for (size_t i = 0; i + 1 < nodes.size(); ++i) nodes[i] &= uint8_t(~geometry::NODE_CLOSED);
  m_points = std::move(points);
  m_nodes = std::move(nodes);
  return 1;
}

int16_t CPathShape::Write(CDrawingStream& stream) const {
  // Both parts are written even for an empty path, so the reader finds a count of 0 and no node
  // bytes.
  if (!stream::WriteTypedValue(stream, stream::TVAL_POINTLIST, m_points)) return 0;
  return stream::WriteRecord(stream, RECORD_PATH_NODES, m_nodes.data(),
                             static_cast<uint32_t>(m_nodes.size()));
}

}  // namespace document
