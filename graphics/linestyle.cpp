#include "graphics/linestyle.h"

#include <cstring>

#include "foundation/alloc.h"
#include "geometry/pathops.h"
#include "graphics/attrstream.h"
#include "graphics/rendercontext.h"
#include "graphics/stockattributes.h"

namespace graphics {

std::unique_ptr<CAttribute> CPlainLineStyle::Clone() const {
  return CloneAs(*this);
}

int16_t CPlainLineStyle::Read(foundation::ByteReader& in) {
  m_index = in.ReadI16();
  return in.Ok() ? 1 : 0;
}

int16_t CPlainLineStyle::Write(foundation::ByteWriter& out) const {
  // Index 0 goes out as a bare 2-byte code, any other index as code plus index in 4 bytes,
  // matching GetStreamSize.
  if (m_index == 0) {
    out.WriteU16(kStyleCodeShortPlain);
    return 1;
  }
  out.WriteU16(m_kind);
  out.WriteI16(m_index);
  return 1;
}

CCustomLineStyle::CCustomLineStyle(const CCustomLineStyle& other) : CLineStyle(other) {
  *this = other;
}

CCustomLineStyle& CCustomLineStyle::operator=(const CCustomLineStyle& other) {
  if (this == &other) return *this;
  CLineStyle::operator=(other);
  anchor = other.anchor;
  matrix = other.matrix;
  // Each style owns its objects, so they are cloned. A clone that fails leaves null, which means
  // the stock object, so Clone has to check for the loss.
  m_fill = other.m_fill ? CloneOf(*other.m_fill) : nullptr;
  m_lineFill = other.m_lineFill ? CloneOf(*other.m_lineFill) : nullptr;
  return *this;
}

std::unique_ptr<CAttribute> CCustomLineStyle::Clone() const {
  std::unique_ptr<CAttribute> copy = CloneAs(*this);
  const auto* style = static_cast<const CCustomLineStyle*>(copy.get());
  if (!style || (m_fill && !style->m_fill) || (m_lineFill && !style->m_lineFill)) return nullptr;
  return copy;
}

bool CCustomLineStyle::Equals(const CAttribute& other) const {
  if (!CLineStyle::Equals(other)) return false;
  const auto& o = static_cast<const CCustomLineStyle&>(other);
  // The matrices are compared byte by byte, so 0.0 and -0.0 count as different.
  if (anchor != o.anchor || std::memcmp(&matrix, &o.matrix, sizeof matrix) != 0) return false;
  // This style's attributes must exist and accept the other's (or the stock stand-in).
  const CInteriorFill* theirFill = o.m_fill ? o.m_fill.get() : StockSolidFill();
  if (!m_fill || !theirFill || !m_fill->Equals(*theirFill)) return false;
  const CLineFill* theirLine = o.m_lineFill ? o.m_lineFill.get() : StockInvisibleLine();
  return m_lineFill && theirLine && m_lineFill->Equals(*theirLine);
}

namespace {
// A custom style always carries both objects in the stream; a missing one is written as
// the stock object it stands for.
const CInteriorFill& FillToWrite(const CInteriorFill* fill, const CSolidFill& fallback) {
  return fill ? *fill : fallback;
}
const CLineFill& LineToWrite(const CLineFill* line, const CInvisibleLineFill& fallback) {
  return line ? *line : fallback;
}
}  // namespace

uint32_t CCustomLineStyle::GetStreamSize() const {
  const CSolidFill solid(MakeRgbColor(0, 0, 0));
  const CInvisibleLineFill none;
  return 4 + GetCompactMatrixSize(matrix) + FillToWrite(m_fill.get(), solid).GetStreamSize() +
         LineToWrite(m_lineFill.get(), none).GetStreamSize();
}

int16_t CCustomLineStyle::Write(foundation::ByteWriter& out) const {
  const CSolidFill solid(MakeRgbColor(0, 0, 0));
  const CInvisibleLineFill none;
  out.WriteU16(m_kind);
  out.WriteU16(anchor);
  WriteCompactMatrix(out, matrix);
  FillToWrite(m_fill.get(), solid).Write(out);
  LineToWrite(m_lineFill.get(), none).Write(out);
  return 1;
}

int16_t CCustomLineStyle::Read(foundation::ByteReader& in) {
  // Dropped first, so a read that fails part way leaves no object of the former style behind.
  m_fill.reset();
  m_lineFill.reset();
  anchor = in.ReadU16();
  if (!ReadCompactMatrix(in, matrix)) return 0;
  m_fill = ReadInteriorFill(in);
  if (!m_fill) return 0;
  m_lineFill = ReadLineFill(in);
  return m_lineFill ? 1 : 0;
}

std::unique_ptr<CLineStyle> ReadLineStyle(foundation::ByteReader& in) {
  const uint16_t code = in.ReadU16();
  if (!in.Ok()) return nullptr;
  std::unique_ptr<CLineStyle> style;
  if (code == kStyleCodeShortPlain) {
    return foundation::TryNew<CPlainLineStyle>(0);
  }
  if (code == LINESTYLE_PLAIN) style = foundation::TryNew<CPlainLineStyle>(0);
  if (code == LINESTYLE_CUSTOM) style = foundation::TryNew<CCustomLineStyle>();
  if (style && style->Read(in)) return style;
  // An unknown code, a failed allocation and an unreadable body all end here, with the reader
  // marked as failed.
  in.Fail();
  return nullptr;
}

// Drawing the style's copy.

int16_t CCustomLineStyle::ApplyStyle(CRenderContext& ctx, geometry::Path& path) const {
  // Restores the context's attributes on return, so the fills set below last only for this
  // drawing.
  CRenderContext::AttributeSaver saver(ctx);
  const CLineFill* line = m_lineFill ? m_lineFill.get() : StockInvisibleLine();
  if (!line) line = StockBlackLine();
  ctx.SetLineFill(line, false);
  ctx.SetInteriorFill(m_fill ? m_fill.get() : StockSolidFill(), false);

  geometry::BoundsL b = geometry::kEmptyBounds;
  geometry::GetPathBounds(b, path);
  int16_t result = 1;
  if (!geometry::IsRectEmptyL(b)) {
    const geometry::PointL at = geometry::GetRectAnchor(anchor, b);
    const double ax = static_cast<double>(at.x), ay = static_cast<double>(at.y);
    // translate(-anchor), the style's matrix, translate(+anchor).
    geometry::AffineMatrix m = {1, 0, 0, 1, -ax, -ay};
    // Moving the anchor to the origin first keeps it fixed. With the anchor at (100, 50) and a
    // matrix that doubles, (110, 50) becomes (10, 0), then (20, 0), then (120, 50).
    geometry::PremultiplyMatrix(matrix, m);
    const geometry::AffineMatrix back = {1, 0, 0, 1, ax, ay};
    geometry::PremultiplyMatrix(back, m);
    // Popped only after a push that succeeded; otherwise nothing is drawn and the result stays 1,
    // as for empty bounds.
    if (ctx.PushTransform(m)) {
      result = ctx.DrawPath(path);
      ctx.PopTransform();
    }
  }
  return result;
}

}  // namespace graphics
