// Line ends: shapes (arrowheads, bars, squares, circles, triangles) put on the two ends of
// an open path and sized from the path's line fill. The built-in shapes live in a box from
// -100 to 100 with the tip at the origin pointing along +x.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/bytestream.h"
#include "geometry/bounds.h"
#include "geometry/matrix.h"
#include "graphics/attribute.h"
#include "graphics/colorrecord.h"

namespace graphics {

class CInteriorFill;
class CLineFill;
class CRenderContext;

enum : uint16_t {
  LINEENDS_SYMBOL = 0,
  LINEENDS_NONE = 1,
  LINEENDS_SHAPE = 2,
};

inline constexpr uint16_t kLineEndShapeCount = 14;
inline constexpr int16_t kLineEndBaseSize = 3175;
inline constexpr int16_t kLineEndSizeFactor = 4;
inline constexpr int16_t kNoDirection = -1;
// A base size of 0xFFFF sizes the ends from the line: a box of 2 x line width + 2381 units.
inline constexpr int16_t kAutoLineEndSize = -1;
inline constexpr double kAutoLineEndExtra = 2381.0;

// Where the two ends of the path being drawn are and which way they point (tenths of a
// degree; -1 when an end has no direction).
struct LineEndPlacement {
  int16_t startAngle = kNoDirection;
  int16_t endAngle = kNoDirection;
  geometry::PointL start = {0, 0};
  geometry::PointL end = {0, 0};
};

// How far a stroke must be shortened at its start and its end so that the line does not
// overdraw a filled arrowhead; any is true when either is not 0.
struct StrokeShortening {
  double start = 0;
  double end = 0;
  bool any = false;
};

class CLineEnds : public CAttribute {
 public:
  // Draws the end shapes through the context; 0 only when stopped.
  virtual int16_t DrawEnds(CRenderContext&, const LineEndPlacement&, const CLineFill*) const {
    return 1;
  }
  // The shortening a stroke drawn with the line needs for these ends (text on paths and
  // dimensions draw their own strokes); none by default.
  virtual StrokeShortening ShorteningFor(const CLineFill*) const { return {}; }

 protected:
  explicit CLineEnds(uint16_t kind) : CAttribute(AttrFamily::kLineEnds, kind) {}
  CLineEnds(const CLineEnds&) = default;
  CLineEnds& operator=(const CLineEnds&) = default;
};

class CNoLineEnds : public CLineEnds {
 public:
  CNoLineEnds() : CLineEnds(LINEENDS_NONE) {}
  std::unique_ptr<CAttribute> Clone() const override;
};

enum : uint8_t {
  ENDFLAG_KEEP_Y = 1,        // the shape's y axis is kept as drawn (else mirrored)
  ENDFLAG_MIRROR_ALONG = 2,  // the shape is mirrored along the line
};

// One end, 16 bytes (eight words) in the stream.
struct LineEndRecord {
  uint16_t shape = 0;  // 0 none, 1 to 14 a built-in shape
  int16_t lengthScale = 100;
  int16_t widthScale = 100;
  int16_t xOffset = 0;
  int16_t yOffset = 0;
  int16_t rotation = 0;
  uint8_t flags = 0;
  uint8_t pad = 0;
  int16_t useLineFill = 1;
  friend bool operator==(const LineEndRecord&, const LineEndRecord&) = default;
};

// The record field by field, as every line-end attribute stores its ends.
void WriteLineEndRecord(foundation::ByteWriter& out, const LineEndRecord& record);
void ReadLineEndRecord(foundation::ByteReader& in, LineEndRecord& record);

// The line width K that end shapes are sized from: for a wide line its nib extent along its
// angle, for a thin line the base size over the size factor (0 with the automatic size), else
// 0.
double LineEndWidthFor(int16_t baseSize, int16_t sizeFactor, const CLineFill* line);
// The unit d (the 200-unit shape box becomes 200 d): K x size factor / 200; for a thin line
// exactly base size / 200. With the automatic base size the box is 2 x K + 2381 units (a thin
// line has width 0 there); an invisible line gives 0, so its ends draw nothing.
double LineEndUnitFor(int16_t baseSize, int16_t sizeFactor, const CLineFill* line);
// The shortening for the two end records: an end of shape 1 to 6 with a length scale that is
// not 0 shortens a wide line by its width times 0.5 (mode 0), 0.25 (mode 1), or 1 over twice
// the sine of the arrowhead's half angle (mode 2, the angle of (2 x length scale, width
// scale)). The start's mode is in bits 0 to 2 of its record's second flag byte, the end's in
// bits 3 to 5 of its own; other modes count as 0. Thin and invisible lines need none.
StrokeShortening LineEndShortening(const LineEndRecord& start, const LineEndRecord& end,
                                   int16_t baseSize, int16_t sizeFactor, const CLineFill* line);
// Moves the two end points of a straight stroke inward along it by the distances; two
// distances longer together than the stroke meet at the point that divides it in their ratio.
void ShortenStraightStroke(geometry::PointL& start, geometry::PointL& end,
                           const StrokeShortening& shortening);
// The matrix that places a shape of the unit box at one end: mirrored and scaled by the
// record, moved to the end point by its offsets, turned along the end's direction and by the
// record's own rotation. False (m untouched) for a unit that is not a positive number.
[[nodiscard]] bool BuildLineEndMatrix(const LineEndRecord& record, geometry::PointL at,
                                      int16_t angle, bool isEnd, double unit,
                                      geometry::AffineMatrix& m);
// The outline and fill an end shape draws with: with the record's use-line-fill word a copy
// of the path's line fill and a fill in its colour (or its paint), else the stock black line
// and solid fill; hollow shapes are not filled.
class CLineEndPaint {
 public:
  CLineEndPaint(const LineEndRecord& record, const CLineFill* line, bool hollow);
  ~CLineEndPaint();
  CLineEndPaint(const CLineEndPaint&) = delete;
  CLineEndPaint& operator=(const CLineEndPaint&) = delete;
  const CLineFill* Line() const;
  const CInteriorFill* Fill() const { return m_useFill; }

 private:
  std::unique_ptr<CLineFill> m_outline;
  std::unique_ptr<CInteriorFill> m_fill;
  const CInteriorFill* m_useFill = nullptr;
};

// Draws built-in shape record.shape at one end of the path (isEnd: the path's end, else its
// start) with the outline and fill the record asks for; 1 when the shape draws nothing. On a
// wide line the bar of shapes 4 to 7 stands 50 units forward of the tip.
int16_t DrawLineEndShape(CRenderContext& ctx, const LineEndRecord& record, geometry::PointL at,
                         int16_t angle, bool isEnd, const CLineFill* line, int16_t baseSize,
                         int16_t sizeFactor);

class CShapeLineEnds : public CLineEnds {
 public:
  CShapeLineEnds(uint16_t startShape = 0, uint16_t endShape = 0);

  std::unique_ptr<CAttribute> Clone() const override;
  // Both end records word by word; the base size and size factor do not take part.
  bool Equals(const CAttribute& other) const override;
  int16_t DrawEnds(CRenderContext& ctx, const LineEndPlacement& placement,
                   const CLineFill* line) const override;
  StrokeShortening ShorteningFor(const CLineFill* line) const override {
    return LineEndShortening(start, end, baseSize, sizeFactor, line);
  }
  // The kind word and the 18 words after it. Older files carry the length 36 for these 38
  // bytes; the stream's readers take such a record whole.
  uint32_t GetStreamSize() const override { return 38; }
  int16_t Read(foundation::ByteReader& in) override;
  int16_t Write(foundation::ByteWriter& out) const override;

  void SetStartStyle(uint16_t shape) { start.shape = shape; }
  void SetEndStyle(uint16_t shape) { end.shape = shape; }

  double LineWidthFor(const CLineFill* line) const {
    return LineEndWidthFor(baseSize, sizeFactor, line);
  }
  double ShapeUnitFor(const CLineFill* line) const {
    return LineEndUnitFor(baseSize, sizeFactor, line);
  }

  LineEndRecord start;
  LineEndRecord end;
  int16_t baseSize = kLineEndBaseSize;
  int16_t sizeFactor = kLineEndSizeFactor;
};

// Reads a kind (1 or 2) and the body; null for another kind or a short body.
[[nodiscard]] std::unique_ptr<CLineEnds> ReadLineEnds(foundation::ByteReader& in);

}  // namespace graphics
