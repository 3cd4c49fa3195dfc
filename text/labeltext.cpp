/*
 * Produces label text in two forms: a bare block with the transform that lays it along a line, and
 * a finished symbol at the origin. For the first, the two ends supply the distance to be
 * formatted, the anchor and the reading angle, and the measured width then decides whether the
 * line is long enough. The block is measured before the turn, so its box stays in the text's own
 * frame and needs the same transform as the text. Nothing is kept between calls, but the colours
 * depend on the current line attributes and the stock fill.
 */
#include "text/labeltext.h"

#include <cmath>
#include <cstring>
#include <numbers>

#include "document/textsymbol.h"
#include "foundation/alloc.h"
#include "foundation/statecontext.h"
#include "foundation/unitformat.h"
#include "foundation/units.h"
#include "geometry/fixedtrig.h"
#include "geometry/matrix.h"
#include "graphics/currentattributes.h"
#include "graphics/interiorfill.h"
#include "graphics/stockattributes.h"
#include "text/frametext.h"
#include "text/textblock.h"
#include "textengine/paragraph.h"
#include "textengine/textmeasure.h"
#include "textengine/textstyle.h"

namespace text {

using geometry::PointL;

namespace {

constexpr int16_t kHalfTurn = 1800;
constexpr int16_t kFullTurn = 3600;

// The colour of the line, or the default text colour for a line drawn as new lines are.
graphics::CSolidFill LabelFill(const graphics::CLineFill* line) {
  // A line equal to the current attributes counts as drawn with the defaults, so its label takes
  // the stock fill's colour even if the line's own colour differs. Without current attributes a
  // given line keeps its own colour.
  const graphics::CLineFill* current = graphics::HeldLine(foundation::CurrentLineContext());
  if (!line || (current && line->Equals(*current))) {
    const graphics::ColorSpec* standard = graphics::StockSolidFill()->GetForeColor();
    return graphics::CSolidFill(standard ? *standard : graphics::ColorSpec{});
  }
  const graphics::ColorSpec* color = line->GetForeColor();
  return graphics::CSolidFill(color ? *color : graphics::ColorSpec{});
}

}  // namespace

PointL LabelAnchor(PointL end1, PointL end2, int16_t placement) {
  if (placement == LABEL_AT_RIGHT_END || placement == LABEL_AT_LEFT_END) {
    const bool rightEnd = placement == LABEL_AT_RIGHT_END;
    if (end1.x == end2.x) {
      const bool firstUpper = end1.y < end2.y;
      // A vertical line: the upper end for the right, the lower end for the left.
      return rightEnd == firstUpper ? end1 : end2;
    }
    const bool firstRight = end1.x > end2.x;
    return rightEnd == firstRight ? end1 : end2;
  }
  // The differences are taken in 64 bits so that ends far apart cannot overflow. Halving truncates
  // toward zero starting from end1: x values 0 and 5 give 2, and 3 with the ends swapped.
  return PointL{geometry::ClampToLong((int64_t(end2.x) - end1.x) / 2 + end1.x),
                geometry::ClampToLong((int64_t(end2.y) - end1.y) / 2 + end1.y)};
}

int16_t LabelAngle(PointL end1, PointL end2) {
  const int32_t dx = geometry::ClampToLong(int64_t(end2.x) - end1.x);
  const int32_t dy = geometry::ClampToLong(int64_t(end2.y) - end1.y);
  int16_t angle = int16_t(geometry::VectorAngle(dx, dy, 1, 1) % kFullTurn);
  // 900 stays and 2700 becomes 900, so a vertical line's label reads the same way whichever end
  // comes first. 901 becomes 2701 here and -899 in the next step.
  if (angle >= 901 && angle <= 2700) angle = geometry::NormalizeAngleSum(angle, kHalfTurn);
  if (angle > kHalfTurn) angle = int16_t(angle - kFullTurn);
  return angle;
}

CTextBlock* BuildLabelTextBlock(PointL end1, PointL end2, const std::string& prefix,
                                const std::string& suffix, const std::string& unitText,
                                const graphics::CLineFill* line, const graphics::FontRecord* font,
                                int16_t placement, int16_t alignment,
                                geometry::TransformRecord& transform, geometry::BoundsL& box,
                                int16_t& fits) {
  // Set ahead of the first return, so that a failure leaves both outputs defined; the transform is
  // written only once the block exists.
  fits = 0;
  box = geometry::kEmptyBounds;
  foundation::UnitDef unit;
  foundation::ParseUnitDefText(unitText.c_str(), unit);
  const uint32_t distance = geometry::PointDistance(end1, end2);
  const graphics::CSolidFill fill = LabelFill(line);
  std::string text;
  if (!foundation::TryAllocate([&] {
        std::string value;
        foundation::FormatMeasurement(value, geometry::ClampToLong(distance), false, unit);
        // The two spaces are added even around an empty prefix or suffix, so they count in the
        // measured width.
        text = prefix + " " + value + " " + suffix;
      }))
    return nullptr;
  CTextBlock* block = foundation::TryNewShared<CTextBlock>(text.c_str(), font, &fill, nullptr,
                                                           nullptr, nullptr, nullptr, nullptr);
  if (!block) return nullptr;
  TextRecord& record = block->Record();
  record.kind = TEXTKIND_LABEL;
  // The text stands at its own origin: the transform takes it to the anchor.
  const PointL anchor = LabelAnchor(end1, end2, placement);
  SetTextAlignment(alignment, *block);
  ApplyTextJustification(block->Layout(), placement, record);

  textengine::CMeasureContext measure;
  // Without a measuring context the box stays empty, the width is 0 and the line counts as long
  // enough.
  if (graphics::CRenderContext* ctx = measure.Get()) block->CalcBounds(*ctx, box, 0, 0);
  const int64_t width = geometry::IsRectEmptyL(box) ? 0 : int64_t(box.right) - box.left;
  // The product is formed before the division: a width of 300 needs a distance of 400, and 399
  // gives 0.
  fits = int64_t(distance) >= width * 4 / 3 ? 1 : 0;

  const int16_t angle = LabelAngle(end1, end2);
  geometry::CopyTransform(geometry::IdentityTransformRecord(), transform);
  geometry::RotateMatrixAbout(geometry::PointD{0.0, 0.0}, angle * std::numbers::pi / kHalfTurn,
                              transform.matrix);
  // Added after the rotation, so that the anchor itself is not turned about the origin.
  transform.matrix.dx += anchor.x;
  transform.matrix.dy += anchor.y;
  return block;
}

foundation::SharedRef<document::CSymbol> MakeLabelTextSymbol(const std::string& text) {
  if (text.empty()) return {};
  graphics::FontRecord font{};
  // The zeroed record and the count of one less than the array keep the name terminated.
  std::strncpy(font.faceName, "Arial", sizeof font.faceName - 1);
  font.height = kPageLabelTextHeight;
  font.weight = FW_NORMAL;
  const graphics::ColorSpec* standard = graphics::StockSolidFill()->GetForeColor();
  const graphics::CSolidFill fill(standard ? *standard : graphics::ColorSpec{});
  textengine::ParagraphRecord paragraph;
  textengine::InitParagraphRecord(paragraph);
  textengine::TextStyleRecord style{};
  foundation::SharedRef<document::CSymbol> symbol(
      foundation::TryNewShared<document::CTextSymbol>());
  foundation::SharedRef<CTextBlock> block(foundation::TryNewShared<CTextBlock>(
      text.c_str(), &font, &fill, nullptr, nullptr, &paragraph, &style, nullptr, nullptr, true));
  // Released before the test for failure, so that the early return does not leak it.
  textengine::FreeParagraphRecord(paragraph);
  CTextBlock* own = block.Mutable();
  if (!symbol || !own) return {};
  auto* textSymbol = static_cast<document::CTextSymbol*>(symbol.Mutable());
  AttachTextBlock(own, *textSymbol);
  own->Record().anchor = {0, 0};
  LayoutTextBlock(kDefaultJustification, kDefaultAlignment, *own);
  textSymbol->MarkModified();
  return symbol;
}

}  // namespace text
