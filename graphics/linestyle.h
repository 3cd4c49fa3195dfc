// Line styles: the plain style draws nothing of its own; the custom style draws an extra,
// transformed copy of the path, underneath it, with a fill and a line fill of its own.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/bytestream.h"
#include "geometry/matrix.h"
#include "graphics/attribute.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"

namespace graphics {

enum : uint16_t {
  LINESTYLE_CUSTOM = 2,
  LINESTYLE_PLAIN = 4,
};
inline constexpr uint16_t kStyleCodeShortPlain = 1;

class CLineStyle : public CAttribute {
 public:
  // Draws the style's copy of the path through the context (the pipeline hands a copy).
  virtual int16_t ApplyStyle(CRenderContext&, geometry::Path&) const { return 1; }

 protected:
  explicit CLineStyle(uint16_t kind) : CAttribute(AttrFamily::kLineStyle, kind) {}
  CLineStyle(const CLineStyle&) = default;
  CLineStyle& operator=(const CLineStyle&) = default;
};

class CPlainLineStyle : public CLineStyle {
 public:
  explicit CPlainLineStyle(int16_t index = 0) : CLineStyle(LINESTYLE_PLAIN), m_index(index) {}

  std::unique_ptr<CAttribute> Clone() const override;
  uint32_t GetStreamSize() const override { return m_index == 0 ? 2 : 4; }
  int16_t Read(foundation::ByteReader& in) override;
  int16_t Write(foundation::ByteWriter& out) const override;

  int16_t Index() const { return m_index; }

 private:
  int16_t m_index;
};

// Anchor codes: high nibble x (0 left, 1 centre, 2 right), low nibble y (0 top, 1 centre,
// 2 bottom).
inline constexpr uint16_t kDefaultAnchor = 2;

class CCustomLineStyle : public CLineStyle {
 public:
  CCustomLineStyle() : CLineStyle(LINESTYLE_CUSTOM) {}
  CCustomLineStyle(const CCustomLineStyle& other);
  CCustomLineStyle& operator=(const CCustomLineStyle& other);

  int16_t ApplyStyle(CRenderContext& ctx, geometry::Path& path) const override;
  std::unique_ptr<CAttribute> Clone() const override;
  bool Equals(const CAttribute& other) const override;
  uint32_t GetStreamSize() const override;
  int16_t Read(foundation::ByteReader& in) override;
  int16_t Write(foundation::ByteWriter& out) const override;

  // Null stands for the stock solid fill and the stock invisible line.
  const CInteriorFill* Fill() const { return m_fill.get(); }
  const CLineFill* LineFill() const { return m_lineFill.get(); }
  void SetFill(std::unique_ptr<CInteriorFill> fill) { m_fill = std::move(fill); }
  void SetLineFill(std::unique_ptr<CLineFill> line) { m_lineFill = std::move(line); }

  uint16_t anchor = kDefaultAnchor;
  geometry::AffineMatrix matrix = geometry::kIdentityMatrix;

 private:
  std::unique_ptr<CInteriorFill> m_fill;
  std::unique_ptr<CLineFill> m_lineFill;
};

// Reads a code (1, 2 or 4) and the body; null for another code or a short body.
[[nodiscard]] std::unique_ptr<CLineStyle> ReadLineStyle(foundation::ByteReader& in);

}  // namespace graphics
