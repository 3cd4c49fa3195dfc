// The small constructors and setters of attribute objects that the importers and the preset
// fills use: each fixes the kind and the defaults of the object it makes, so that an imported
// fill or line compares equal to the same one made in the editor.
#pragma once

#include <cstdint>
#include <memory>

#include "geometry/bounds.h"
#include "graphics/colorrecord.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"

namespace graphics {

// A solid interior fill: colour all zero unless given (a colour, or red, green and blue).
[[nodiscard]] std::unique_ptr<CSolidFill> NewSolidFill();
[[nodiscard]] std::unique_ptr<CSolidFill> NewSolidFill(const ColorSpec& color);
[[nodiscard]] std::unique_ptr<CSolidFill> NewSolidFill(uint8_t red, uint8_t green, uint8_t blue);
// The no-fill object.
[[nodiscard]] std::unique_ptr<CInvisibleFill> NewNoFill();
// A gradient fill with a zeroed description and both colours zeroed.
[[nodiscard]] std::unique_ptr<CGradientFill> NewGradientFill();
void SetGradientType(CGradientFill& fill, uint16_t type);
// The gradient's 16-bit value: its angle in tenths of a degree.
void SetGradientValue(CGradientFill& fill, uint16_t value);
// The two percentages, the centre's place across and down; each is held to 100.
void SetGradientPercent1(CGradientFill& fill, uint8_t percent);
void SetGradientPercent2(CGradientFill& fill, uint8_t percent);
void SetGradientStartColor(CGradientFill& fill, const ColorSpec& color);
void SetGradientEndColor(CGradientFill& fill, const ColorSpec& color);
void SetPatternForeground(CPatternFill& fill, const ColorSpec& color);
void SetPatternBackground(CPatternFill& fill, const ColorSpec& color);
// Sets a fill's second word (its fill rule) and returns the previous one.
uint16_t SetFillSubKind(CInteriorFill& fill, uint16_t subKind);

// A solid line fill of the colour and dash style.
[[nodiscard]] std::unique_ptr<CSolidLineFill> NewSolidLineFill(const ColorSpec& color,
                                                               int16_t style = 0);
[[nodiscard]] std::unique_ptr<CSolidLineFill> NewSolidLineFill(COLORREF color, int16_t style = 0);
void SetLineFillStyle(CSolidLineFill& line, int16_t style);
void SetLineFillColor(CSolidLineFill& line, const ColorSpec& color);
// The no-line object.
[[nodiscard]] std::unique_ptr<CInvisibleLineFill> NewNoLine();
// A pen: a wide line fill without paint, of size zero and no flags.
[[nodiscard]] std::unique_ptr<CWideLineFill> NewPen();
// The pen's paint becomes a clone of the fill (the previous one destroyed); false, the pen
// without paint, when the clone cannot be made.
bool SetPenPaint(CWideLineFill& pen, const CInteriorFill& paint);
void SetPenStyle(CWideLineFill& pen, int16_t style);
// Join and cap are the style byte's own fields (WIDEFLAG_JOIN_MASK, WIDEFLAG_CAP_MASK); the
// flag is WIDEFLAG_SCALE_WITH_OBJECT.
void SetPenJoin(CWideLineFill& pen, uint8_t join);
void SetPenCap(CWideLineFill& pen, uint8_t cap);
void SetPenFlag(CWideLineFill& pen, bool set);
// The pen's 16-bit value: the angle of its nib.
void SetPenValue(CWideLineFill& pen, int16_t value);
void SetPenSize(CWideLineFill& pen, int32_t width, int32_t height);
// (|x scale| x width, |y scale| x width), truncated.
geometry::PointL PenSizeFromWidth(double width, double xScale, double yScale);

// An RGB colour record (model 0, the three colour bytes, the other bytes 0) of a colour value;
// MakeRgbColor makes one of three separate values.
ColorSpec MakeRgbColorSpec(COLORREF color);
// Sets the model nibble of the record's first byte.
void SetColorSpecModel(ColorSpec& color, uint8_t model);
// An RGB colour record from three bytes: red, green, blue.
ColorSpec ColorSpecFromRgb(const uint8_t rgb[3]);
void ClearRect(geometry::BoundsL& rect);

}  // namespace graphics
