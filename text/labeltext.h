// The text of a label that stands on a line and shows its length: the length between the two
// ends, formatted in a unit between a prefix and a suffix, in the colour of the line, placed
// at the middle or at one end of the line and turned to read along it (never upside down).
#pragma once

#include <cstdint>
#include <string>

#include "document/symbol.h"
#include "foundation/sharedobject.h"
#include "geometry/bounds.h"
#include "geometry/transform.h"
#include "graphics/fontrecord.h"
#include "graphics/linefill.h"

namespace text {

class CTextBlock;

// Where the label stands: the middle of the line, the end with the larger x (for a vertical
// line the smaller y), or the end with the smaller x (the larger y). The value is the
// label's justification too.
enum : int16_t {
  LABEL_AT_MIDDLE = 0,
  LABEL_AT_RIGHT_END = 4,
  LABEL_AT_LEFT_END = 5,
};

// A new plain text block (unheld) for the line's length, or null when it cannot be made. The
// transform turns the text about the origin by the line's direction and moves it to the
// label's anchor; box receives the text's bounds, fits whether the line is at least four
// thirds of the box's width long.
CTextBlock* BuildLabelTextBlock(geometry::PointL end1, geometry::PointL end2,
                                const std::string& prefix, const std::string& suffix,
                                const std::string& unitText, const graphics::CLineFill* line,
                                const graphics::FontRecord* font, int16_t placement,
                                int16_t alignment, geometry::TransformRecord& transform,
                                geometry::BoundsL& box, int16_t& fits);

// The height of a printed page's label: 10 points in internal units.
inline constexpr int32_t kPageLabelTextHeight = 3528;

// A text symbol of the printed page's label: the text in Arial, 10 points, of normal weight,
// in the default colours, its top left at the origin (the caller moves it, draws it and
// lets it go). Null for an empty text or when memory runs out.
foundation::SharedRef<document::CSymbol> MakeLabelTextSymbol(const std::string& text);

// The anchor of a label placed on the line.
geometry::PointL LabelAnchor(geometry::PointL end1, geometry::PointL end2, int16_t placement);
// The direction the label reads in, in tenths of a degree: the line's, turned half round when
// it would read upside down, and taken in -1799..1800.
int16_t LabelAngle(geometry::PointL end1, geometry::PointL end2);

}  // namespace text
