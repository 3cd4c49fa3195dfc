#include "graphics/lineends.h"

#include <cstdlib>
#include <new>

#include "geometry/fixedtrig.h"
#include "graphics/linefill.h"

namespace graphics {

namespace {

const ColorSpec& ZeroColor() {
  static const ColorSpec s_zero;
  return s_zero;
}

void WriteEndRecord(AttrStreamWriter& out, const LineEndRecord& r) {
  out.WriteU16(r.shape);
  out.WriteI16(r.lengthScale);
  out.WriteI16(r.widthScale);
  out.WriteI16(r.xOffset);
  out.WriteI16(r.yOffset);
  out.WriteI16(r.rotation);
  out.WriteU8(r.flags);
  out.WriteU8(r.pad);
  out.WriteI16(r.useLineFill);
}

void ReadEndRecord(AttrStreamReader& in, LineEndRecord& r) {
  r.shape = in.ReadU16();
  r.lengthScale = in.ReadI16();
  r.widthScale = in.ReadI16();
  r.xOffset = in.ReadI16();
  r.yOffset = in.ReadI16();
  r.rotation = in.ReadI16();
  r.flags = in.ReadU8();
  r.pad = in.ReadU8();
  r.useLineFill = in.ReadI16();
}

}  // namespace

const ColorSpec* CLineEnds::GetForeColor() const {
  return &ZeroColor();
}
const ColorSpec* CLineEnds::GetBackColor() const {
  return &ZeroColor();
}

int16_t CLineEnds::Write(AttrStreamWriter& out) const {
  out.WriteU16(m_kind);
  return 1;
}

std::unique_ptr<CLineEnds> CNoLineEnds::Clone() const {
  return std::unique_ptr<CLineEnds>(new (std::nothrow) CNoLineEnds(*this));
}

CShapeLineEnds::CShapeLineEnds(uint16_t startShape, uint16_t endShape) : CLineEnds(LINEENDS_SHAPE) {
  start.shape = startShape;
  end.shape = endShape;
}

std::unique_ptr<CLineEnds> CShapeLineEnds::Clone() const {
  return std::unique_ptr<CLineEnds>(new (std::nothrow) CShapeLineEnds(*this));
}

bool CShapeLineEnds::Equals(const CLineEnds& other) const {
  if (!CLineEnds::Equals(other)) return false;
  const auto& o = static_cast<const CShapeLineEnds&>(other);
  return start == o.start && end == o.end;
}

int16_t CShapeLineEnds::Write(AttrStreamWriter& out) const {
  out.WriteU16(m_kind);
  WriteEndRecord(out, start);
  WriteEndRecord(out, end);
  out.WriteI16(baseSize);
  out.WriteI16(sizeFactor);
  return 1;
}

int16_t CShapeLineEnds::Read(AttrStreamReader& in) {
  ReadEndRecord(in, start);
  ReadEndRecord(in, end);
  baseSize = in.ReadI16();
  sizeFactor = in.ReadI16();
  return in.Ok() ? 1 : 0;
}

double CShapeLineEnds::LineWidthFor(const CLineFill* line) const {
  if (!line) return 0;
  if (line->Kind() == LINEFILL_WIDE) {
    const auto& wide = static_cast<const CWideLineFill&>(*line);
    // cos and sin in fixed point (16384 = 1.0). The magnitudes: a nib turned by half a
    // turn (or mirrored) is the same nib and must not turn the shapes round or cancel out.
    const int64_t k = std::llabs(int64_t{wide.widthX} * geometry::FixedCos(wide.nibAngle)) +
                      std::llabs(int64_t{wide.widthY} * geometry::FixedSin(wide.nibAngle));
    return static_cast<double>(k) / geometry::kFixedOne;
  }
  if (line->Kind() == LINEFILL_SOLID) {
    if (sizeFactor == 0) return 0;
    return static_cast<double>(baseSize) / sizeFactor;
  }
  return 0;
}

double CShapeLineEnds::ShapeUnitFor(const CLineFill* line) const {
  if (line && line->Kind() == LINEFILL_SOLID) {
    return sizeFactor == 0 ? 0 : static_cast<double>(baseSize) / 200;
  }
  return LineWidthFor(line) * sizeFactor / 200;
}

std::unique_ptr<CLineEnds> ReadLineEnds(AttrStreamReader& in) {
  const uint16_t kind = in.ReadU16();
  if (!in.Ok()) return nullptr;
  if (kind == LINEENDS_NONE) return std::unique_ptr<CLineEnds>(new (std::nothrow) CNoLineEnds());
  if (kind == LINEENDS_SHAPE) {
    std::unique_ptr<CLineEnds> ends(new (std::nothrow) CShapeLineEnds(0, 0));
    if (ends && ends->Read(in)) return ends;
  }
  in.Fail();
  return nullptr;
}

}  // namespace graphics
