// Typed values: the self-describing unit in which the stream carries a structured value. A
// typed value is a record whose number (its type, 208 to 229) says how its body is laid out:
// the type, a 32-bit length and the body. A reader that meets a type it does not take, or
// whose body reader stops early, steps over the rest of the value.
//
// Each destination type has one overload: a type code that does not belong to the
// destination is refused and its value stepped over, so that a file can never make a reader
// lay one type's body over another's field. Counts inside a body must fit in the body's
// length; nothing is allocated for them before that is checked.
#pragma once

#include <cstdint>

#include "foundation/bytestream.h"
#include "geometry/bounds.h"
#include "geometry/matrix.h"
#include "geometry/pathpiece.h"
#include "geometry/pointlist.h"
#include "geometry/polygonset.h"
#include "geometry/transform.h"
#include "graphics/colorrecord.h"
#include "graphics/imageref.h"
#include "graphics/interiorfill.h"
#include "imaging/dibimage.h"
#include "imaging/frameimage.h"
#include "stream/drawingstream.h"

namespace stream {

enum : uint32_t {
  TVAL_FIRST = 208,
  TVAL_BLOCK8 = 208,
  TVAL_BLOCK16 = 209,
  TVAL_RECT = 210,
  TVAL_BLOCK32 = 211,
  TVAL_POINTLIST = 212,
  TVAL_POINTLISTS = 213,
  TVAL_WORD = 214,
  TVAL_LINEARMATRIX = 215,
  TVAL_MATRIX = 216,
  TVAL_TRANSFORMEXTRA = 217,
  TVAL_TRANSFORMEXTRAS = 218,
  TVAL_TRANSFORM = 219,
  TVAL_BLOCK20 = 220,
  TVAL_PATHPIECE = 221,
  TVAL_COLOR = 222,
  TVAL_REFUSED = 223,  // no type: always stepped over
  TVAL_DIBIMAGE = 224,
  TVAL_FRAMEIMAGE = 225,
  TVAL_IMAGEREF = 226,
  TVAL_BLOCK49 = 227,
  TVAL_COLORSTOP = 228,
  TVAL_GRADIENT = 229,
  TVAL_LAST = 229,
};

// Whether a token is a typed value's type: a record numbered 208 to 229, but not 223.
constexpr bool IsTypedValueType(uint32_t type) {
  return type >= TVAL_FIRST && type <= TVAL_LAST && type != TVAL_REFUSED;
}
// The body size of the raw block types (and of TVAL_RECT and TVAL_WORD); 0 for others.
uint32_t FixedTypedValueSize(uint32_t type);

// The bytes of a raw block type (208, 209, 210, 211, 220, 227): size must be the type's.
struct RawBytes {
  uint8_t* data;
  uint32_t size;
};
struct ConstRawBytes {
  const uint8_t* data;
  uint32_t size;
};

// Reading, after the type token was read: the length and the body into the destination.
// True when the value was read or stepped over; false when the stream failed, or a body that
// used the whole length failed.
[[nodiscard]] int16_t ReadTypedValue(CDrawingStream& stream, uint32_t type, RawBytes out);
[[nodiscard]] int16_t ReadTypedValue(CDrawingStream& stream, uint32_t type, uint16_t& out);
[[nodiscard]] int16_t ReadTypedValue(CDrawingStream& stream, uint32_t type, geometry::BoundsL& out);
[[nodiscard]] int16_t ReadTypedValue(CDrawingStream& stream, uint32_t type,
                                     geometry::PointList& out);
[[nodiscard]] int16_t ReadTypedValue(CDrawingStream& stream, uint32_t type,
                                     geometry::PolygonSet& out);
[[nodiscard]] int16_t ReadTypedValue(CDrawingStream& stream, uint32_t type,
                                     geometry::LinearMatrix& out);
[[nodiscard]] int16_t ReadTypedValue(CDrawingStream& stream, uint32_t type,
                                     geometry::AffineMatrix& out);
[[nodiscard]] int16_t ReadTypedValue(CDrawingStream& stream, uint32_t type,
                                     geometry::MeshWarp& out);
[[nodiscard]] int16_t ReadTypedValue(CDrawingStream& stream, uint32_t type,
                                     geometry::WarpList& out);
[[nodiscard]] int16_t ReadTypedValue(CDrawingStream& stream, uint32_t type,
                                     geometry::TransformRecord& out);
[[nodiscard]] int16_t ReadTypedValue(CDrawingStream& stream, uint32_t type,
                                     geometry::PathPiece& out);
[[nodiscard]] int16_t ReadTypedValue(CDrawingStream& stream, uint32_t type,
                                     graphics::ColorSpec& out);
[[nodiscard]] int16_t ReadTypedValue(CDrawingStream& stream, uint32_t type,
                                     graphics::GradientStop& out);
[[nodiscard]] int16_t ReadTypedValue(CDrawingStream& stream, uint32_t type,
                                     graphics::GradientSpec& out);
[[nodiscard]] int16_t ReadTypedValue(CDrawingStream& stream, uint32_t type, imaging::DibImage& out);
[[nodiscard]] int16_t ReadTypedValue(CDrawingStream& stream, uint32_t type,
                                     imaging::FrameImage& out);
[[nodiscard]] int16_t ReadTypedValue(CDrawingStream& stream, uint32_t type,
                                     graphics::ImageRef& out);
// Steps over a value of any type (its type token already read).
[[nodiscard]] int16_t SkipTypedValue(CDrawingStream& stream);

// Writing: the type, the exact body length and the body. False when a write failed, or
// the type does not belong to the source (the type token has then been written).
[[nodiscard]] int16_t WriteTypedValue(CDrawingStream& stream, uint32_t type, ConstRawBytes in);
[[nodiscard]] int16_t WriteTypedValue(CDrawingStream& stream, uint32_t type, uint16_t in);
[[nodiscard]] int16_t WriteTypedValue(CDrawingStream& stream, uint32_t type,
                                      const geometry::BoundsL& in);
[[nodiscard]] int16_t WriteTypedValue(CDrawingStream& stream, uint32_t type,
                                      const geometry::PointList& in);
[[nodiscard]] int16_t WriteTypedValue(CDrawingStream& stream, uint32_t type,
                                      const geometry::PolygonSet& in);
[[nodiscard]] int16_t WriteTypedValue(CDrawingStream& stream, uint32_t type,
                                      const geometry::LinearMatrix& in);
[[nodiscard]] int16_t WriteTypedValue(CDrawingStream& stream, uint32_t type,
                                      const geometry::AffineMatrix& in);
[[nodiscard]] int16_t WriteTypedValue(CDrawingStream& stream, uint32_t type,
                                      const geometry::MeshWarp& in);
[[nodiscard]] int16_t WriteTypedValue(CDrawingStream& stream, uint32_t type,
                                      const geometry::WarpList& in);
[[nodiscard]] int16_t WriteTypedValue(CDrawingStream& stream, uint32_t type,
                                      const geometry::TransformRecord& in);
[[nodiscard]] int16_t WriteTypedValue(CDrawingStream& stream, uint32_t type,
                                      const geometry::PathPiece& in);
[[nodiscard]] int16_t WriteTypedValue(CDrawingStream& stream, uint32_t type,
                                      const graphics::ColorSpec& in);
[[nodiscard]] int16_t WriteTypedValue(CDrawingStream& stream, uint32_t type,
                                      const graphics::GradientStop& in);
[[nodiscard]] int16_t WriteTypedValue(CDrawingStream& stream, uint32_t type,
                                      const graphics::GradientSpec& in);
[[nodiscard]] int16_t WriteTypedValue(CDrawingStream& stream, uint32_t type,
                                      const imaging::DibImage& in);
[[nodiscard]] int16_t WriteTypedValue(CDrawingStream& stream, uint32_t type,
                                      const imaging::FrameImage& in);
[[nodiscard]] int16_t WriteTypedValue(CDrawingStream& stream, uint32_t type,
                                      const graphics::ImageRef& in);

// The bodies on their own, for values nested inside other bodies (the image records' are
// imaging/imagestream.h's and graphics' ReadImageRefBody and WriteImageRefBody). The readers start
// from an empty destination (the old points, warps or stops are freed first) and fail on a short or
// inconsistent body.
void WritePointListBody(foundation::ByteWriter& out, const geometry::PointList& list);
[[nodiscard]] bool ReadPointListBody(foundation::ByteReader& in, geometry::PointList& list);
void WritePointListsBody(foundation::ByteWriter& out, const geometry::PolygonSet& set);
[[nodiscard]] bool ReadPointListsBody(foundation::ByteReader& in, geometry::PolygonSet& set);
void WriteLinearMatrixBody(foundation::ByteWriter& out, const geometry::LinearMatrix& m);
// The 2 x 2 matrix of typed value 215: the identity first (SetMatrix2x2Identity), then a
// presence byte and one double for each of its bits 0 to 3 in that order, into element 0 to
// 3; an element whose bit is clear keeps its identity value. False at the first short read.
[[nodiscard]] bool ReadMatrix2x2Value(foundation::ByteReader& in, geometry::LinearMatrix& m);
void SetMatrix2x2Identity(geometry::LinearMatrix& m);
void WriteMeshWarpBody(foundation::ByteWriter& out, const geometry::MeshWarp& warp);
[[nodiscard]] bool ReadMeshWarpBody(foundation::ByteReader& in, geometry::MeshWarp& warp);
void WriteWarpListBody(foundation::ByteWriter& out, const geometry::WarpList& list);
[[nodiscard]] bool ReadWarpListBody(foundation::ByteReader& in, geometry::WarpList& list);
void WriteTransformBody(foundation::ByteWriter& out, const geometry::TransformRecord& record);
[[nodiscard]] bool ReadTransformBody(foundation::ByteReader& in, geometry::TransformRecord& record);
void WritePathPieceBody(foundation::ByteWriter& out, const geometry::PathPiece& piece);
[[nodiscard]] bool ReadPathPieceBody(foundation::ByteReader& in, geometry::PathPiece& piece);

}  // namespace stream
