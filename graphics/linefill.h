// Line fills: the attribute objects that say how a path's outline is stroked (a one-pixel
// line with an optional dash pattern, a wide line whose outline is filled with an interior
// fill, or nothing), with the engine's 43 dash patterns.
#pragma once

#include <cstdint>
#include <memory>

#include "graphics/attribute.h"
#include "graphics/attrstream.h"
#include "graphics/colorrecord.h"
#include "graphics/interiorfill.h"

namespace graphics {

enum : uint16_t {
  LINEFILL_SOLID = 2,
  LINEFILL_WIDE = 4,
  LINEFILL_NONE = 5,
};
// Stream-only codes: 1 the short invisible form, 3 the older wide form without a flag word.
inline constexpr uint16_t kLineCodeShortInvisible = 1;
inline constexpr uint16_t kLineCodeOldWide = 3;

inline constexpr uint16_t kDashStyleCount = 43;

// The lengths of dash style 1 to 43 (dash, gap, dash, gap ...) in pixels at 96 dpi; false
// for any other style, which strokes solid.
bool GetDashPattern(int32_t style, const int32_t*& lengths, uint16_t& count);
// lengths[index] scaled to a device of dpi dots per inch (96 when dpi is not positive),
// never below 1 so that a walk along the pattern always advances.
int32_t ScaledDashLength(const int32_t* lengths, uint16_t index, int32_t dpi);

class CLineFill : public CAttribute {
 public:
  // Strokes a device-space path through the context by itself; 0 only when stopped.
  virtual int16_t StrokePath(CRenderContext& ctx, const geometry::Path& path) const;

 protected:
  explicit CLineFill(uint16_t kind) : CAttribute(AttrFamily::kLineFill, kind) {}
  CLineFill(const CLineFill&) = default;
  CLineFill& operator=(const CLineFill&) = default;
};

class CSolidLineFill : public CLineFill {
 public:
  explicit CSolidLineFill(const ColorSpec& color = ColorSpec{}, int16_t dashStyle = 0)
      : CLineFill(LINEFILL_SOLID), m_color(color), m_dash(dashStyle) {}

  std::unique_ptr<CAttribute> Clone() const override;
  bool Equals(const CAttribute& other) const override;
  int16_t StrokePath(CRenderContext& ctx, const geometry::Path& path) const override;
  const ColorSpec* GetForeColor() const override { return &m_color; }
  const ColorSpec* GetBackColor() const override { return &m_color; }
  int16_t SetForeColor(const ColorSpec& color) override;
  int16_t SetBackColor(const ColorSpec& color) override;
  uint32_t GetStreamSize() const override { return 4 + GetColorSpecStreamSize(m_color); }
  int16_t Read(foundation::ByteReader& in) override;
  int16_t Write(foundation::ByteWriter& out) const override;

  int16_t DashStyle() const { return m_dash; }
  void SetDashStyle(int16_t style) { m_dash = style; }

 private:
  ColorSpec m_color;
  int16_t m_dash;
};

enum : uint8_t {
  WIDEFLAG_CAP_MASK = 0x07,
  WIDEFLAG_JOIN_MASK = 0x38,
  WIDEFLAG_SCALE_WITH_OBJECT = 0x40,
  WIDEFLAG_STROKE_FIRST = 0x80,
};

class CWideLineFill : public CLineFill {
 public:
  CWideLineFill() : CLineFill(LINEFILL_WIDE) {}
  CWideLineFill(const CWideLineFill& other);
  CWideLineFill& operator=(const CWideLineFill& other);

  std::unique_ptr<CAttribute> Clone() const override;
  bool Equals(const CAttribute& other) const override;
  int16_t StrokePath(CRenderContext& ctx, const geometry::Path& path) const override;
  const ColorSpec* GetForeColor() const override;
  const ColorSpec* GetBackColor() const override;
  int16_t SetForeColor(const ColorSpec& color) override;
  int16_t SetBackColor(const ColorSpec& color) override;
  uint32_t GetStreamSize() const override;
  // Reads the flag word, the paint when the word is 0, then the fields.
  int16_t Read(foundation::ByteReader& in) override;
  // The older form: the paint always follows, without a flag word.
  int16_t ReadOldForm(foundation::ByteReader& in);
  int16_t Write(foundation::ByteWriter& out) const override;

  // Null stands for the stock solid fill.
  const CInteriorFill* Paint() const { return m_paint.get(); }
  void SetPaint(std::unique_ptr<CInteriorFill> paint) { m_paint = std::move(paint); }
  // A copy whose paint could not be cloned lost it.
  bool PaintCopied(const CWideLineFill& source) const { return !source.m_paint || m_paint; }

  int32_t widthX = 0;
  int32_t widthY = 0;
  int16_t nibAngle = 0;
  int16_t dashStyle = 0;
  uint8_t flags = 0;

 private:
  int16_t ReadFields(foundation::ByteReader& in);

  std::unique_ptr<CInteriorFill> m_paint;
};

class CInvisibleLineFill : public CLineFill {
 public:
  CInvisibleLineFill() : CLineFill(LINEFILL_NONE) {}

  std::unique_ptr<CAttribute> Clone() const override;
  int16_t StrokePath(CRenderContext&, const geometry::Path&) const override { return 1; }
  uint32_t GetStreamSize() const override { return m_extra == 0 ? 2 : 4; }
  int16_t Read(foundation::ByteReader& in) override;
  int16_t Write(foundation::ByteWriter& out) const override;

  uint16_t Extra() const { return m_extra; }
  void SetExtra(uint16_t extra) { m_extra = extra; }

 private:
  uint16_t m_extra = 0;
};

// Gives the hairline the colour; true.
inline bool SetHairlineColor(const ColorSpec& color, CSolidLineFill& line) {
  return line.SetForeColor(color) != 0;
}

// Copies a weighted line into another: the kind, a clone of the paint (or none), the widths,
// the nib angle, the dash style and the style byte. False when the paint could not be cloned
// (the destination is then without a paint).
[[nodiscard]] bool CopyAttributeRecord(const CWideLineFill& source, CWideLineFill& destination);

// The program-wide default weighted line: a clone of the stock solid fill as its paint, width
// 1 and height 5, pen angle 0, dash style 0, cap 1, join 0, not scaled with the symbol. Null
// when memory runs out.
[[nodiscard]] std::unique_ptr<CWideLineFill> NewDefaultWeightedLine();

// Reads a code (1 to 5) and the body of its class; null for another code or a short body.
[[nodiscard]] std::unique_ptr<CLineFill> ReadLineFill(foundation::ByteReader& in);

}  // namespace graphics
