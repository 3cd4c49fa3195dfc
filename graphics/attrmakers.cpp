/*
 * Makes fills, lines and pens and sets their single properties. The makers go through TryNew and
 * can return null, so a caller must check before passing the object to a setter, which takes a
 * reference. Pen joins, caps and the scaling flag share one byte, and their setters each replace
 * only their own bits.
 */
#include "graphics/attrmakers.h"

#include <algorithm>
#include <cmath>

#include "foundation/alloc.h"

namespace graphics {

std::unique_ptr<CSolidFill> NewSolidFill() {
  return foundation::TryNew<CSolidFill>();
}

std::unique_ptr<CSolidFill> NewSolidFill(const ColorSpec& color) {
  return foundation::TryNew<CSolidFill>(color);
}

std::unique_ptr<CSolidFill> NewSolidFill(uint8_t red, uint8_t green, uint8_t blue) {
  return foundation::TryNew<CSolidFill>(MakeRgbColor(red, green, blue));
}

std::unique_ptr<CInvisibleFill> NewNoFill() {
  return foundation::TryNew<CInvisibleFill>();
}

std::unique_ptr<CGradientFill> NewGradientFill() {
  // A colour record made by default is all zero.
  return foundation::TryNew<CGradientFill>();
}

void SetGradientType(CGradientFill& fill, uint16_t type) {
  fill.EditSpec().kind = type;
}

void SetGradientValue(CGradientFill& fill, uint16_t value) {
  fill.EditSpec().angle = value;
}

void SetGradientPercent1(CGradientFill& fill, uint8_t percent) {
  // Values above 100 are lowered, so 250 is stored as 100.
  fill.EditSpec().centreX = std::min<uint8_t>(percent, 100);
}

void SetGradientPercent2(CGradientFill& fill, uint8_t percent) {
  fill.EditSpec().centreY = std::min<uint8_t>(percent, 100);
}

void SetGradientStartColor(CGradientFill& fill, const ColorSpec& color) {
  fill.EditSpec().start = color;
}

void SetGradientEndColor(CGradientFill& fill, const ColorSpec& color) {
  fill.EditSpec().end = color;
}

void SetPatternForeground(CPatternFill& fill, const ColorSpec& color) {
  fill.SetForeColor(color);
}

void SetPatternBackground(CPatternFill& fill, const ColorSpec& color) {
  fill.SetBackColor(color);
}

// Handing back the old value lets a caller restore the rule afterwards.
uint16_t SetFillSubKind(CInteriorFill& fill, uint16_t subKind) {
  const uint16_t previous = fill.FillRule();
  fill.SetFillRule(subKind);
  return previous;
}

std::unique_ptr<CSolidLineFill> NewSolidLineFill(const ColorSpec& color, int16_t style) {
  return foundation::TryNew<CSolidLineFill>(color, style);
}

std::unique_ptr<CSolidLineFill> NewSolidLineFill(COLORREF color, int16_t style) {
  return NewSolidLineFill(MakeRgbColorSpec(color), style);
}

void SetLineFillStyle(CSolidLineFill& line, int16_t style) {
  line.SetDashStyle(style);
}

void SetLineFillColor(CSolidLineFill& line, const ColorSpec& color) {
  line.SetForeColor(color);
}

std::unique_ptr<CInvisibleLineFill> NewNoLine() {
  return foundation::TryNew<CInvisibleLineFill>();
}

std::unique_ptr<CWideLineFill> NewPen() {
  return foundation::TryNew<CWideLineFill>();
}

bool SetPenPaint(CWideLineFill& pen, const CInteriorFill& paint) {
  // Clone returns the base type, so ownership is released and taken up again as an interior fill;
  // the cast relies on Clone making an object of the same class. A failed clone arrives as null
  // and leaves the pen without paint.
  std::unique_ptr<CAttribute> copy = paint.Clone();
  pen.SetPaint(std::unique_ptr<CInteriorFill>(static_cast<CInteriorFill*>(copy.release())));
  return pen.Paint() != nullptr;
}

void SetPenStyle(CWideLineFill& pen, int16_t style) {
  pen.dashStyle = style;
}

void SetPenJoin(CWideLineFill& pen, uint8_t join) {
  // The join field starts at bit 3, so join 2 is stored as 16. The mask drops excess bits that
  // would otherwise spill into neighbouring fields.
  pen.flags = uint8_t((pen.flags & ~WIDEFLAG_JOIN_MASK) | ((join << 3) & WIDEFLAG_JOIN_MASK));
}

void SetPenCap(CWideLineFill& pen, uint8_t cap) {
  // The cap sits in the lowest bits and needs no shift.
  pen.flags = uint8_t((pen.flags & ~WIDEFLAG_CAP_MASK) | (cap & WIDEFLAG_CAP_MASK));
}

void SetPenFlag(CWideLineFill& pen, bool set) {
  pen.flags = set ? uint8_t(pen.flags | WIDEFLAG_SCALE_WITH_OBJECT)
                  : uint8_t(pen.flags & ~WIDEFLAG_SCALE_WITH_OBJECT);
}

void SetPenValue(CWideLineFill& pen, int16_t value) {
  pen.nibAngle = value;
}

void SetPenSize(CWideLineFill& pen, int32_t width, int32_t height) {
  pen.widthX = width;
  pen.widthY = height;
}

namespace {

// Truncated toward zero and held to the 32-bit range, so that a huge scale gives the largest
// size rather than an undefined conversion.
int32_t TruncatedSize(double v) {
  // NaN must be caught first: clamp would pass it through, and its conversion to an integer is
  // undefined.
  if (!(v == v)) return 0;
  return int32_t(std::clamp(std::trunc(v), -2147483648.0, 2147483647.0));
}

}  // namespace

// A mirrored axis has a negative scale, hence the absolute values. Width 1.5 with scales -2 and
// 0.5 gives 3 and, from 0.75, 0.
geometry::PointL PenSizeFromWidth(double width, double xScale, double yScale) {
  return {TruncatedSize(std::fabs(xScale) * width), TruncatedSize(std::fabs(yScale) * width)};
}

ColorSpec MakeRgbColorSpec(COLORREF color) {
  return MakeRgbColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

// Bits outside the model mask keep their values, and excess bits in model are dropped.
void SetColorSpecModel(ColorSpec& color, uint8_t model) {
  color.flags = uint8_t((color.flags & ~kColorModelMask) | (model & kColorModelMask));
}

ColorSpec ColorSpecFromRgb(const uint8_t rgb[3]) {
  return MakeRgbColor(rgb[0], rgb[1], rgb[2]);
}

void ClearRect(geometry::BoundsL& rect) {
  rect = geometry::BoundsL{0, 0, 0, 0};
}

}  // namespace graphics
