// The length label of a straight line: when the line-length display is on, finishing a line
// adds a label showing its length, a picture of a filled box and the text of the length,
// placed along the line and tied to it, inserted with an undo step.
#pragma once

#include <cstdint>
#include <string>

#include "document/selection.h"
#include "document/symbol.h"
#include "foundation/sharedobject.h"
#include "foundation/units.h"
#include "geometry/bounds.h"
#include "geometry/transform.h"

namespace document {
class CViewRecord;
}

namespace text {

class CTextBlock;

// The properties of the label symbol that keep its settings.
enum : uint16_t {
  PROP_LENGTH_PREFIX = 211,
  PROP_LENGTH_SUFFIX = 216,
  PROP_LENGTH_UNIT = 201,
};

// The undo texts of the label's insertion: a drawing tool's ("&Undo Add") and the Dimensioning
// Text command's.
inline constexpr uint16_t kUndoAddText = 24576;
inline constexpr uint16_t kUndoDimensioningText = 24916;

// The program-wide settings of the length labels (the Line Length Options): the display unit,
// the texts before and after the length, and where the label stands on its line (a
// placement of text/labeltext.h and a vertical alignment).
struct LineLengthSettings {
  foundation::UnitDef unit;
  std::string prefix;
  std::string suffix;
  int16_t placement = 0;
  int16_t alignment = 1;
};
LineLengthSettings& GetLineLengthSettings();

// The line-length display: the two low bits of the program's drawing option byte, both set
// while finishing a straight line adds its length label.
inline constexpr uint8_t kLineLengthShown = 0x03;
uint8_t& DrawingOptionByte();
bool LineLengthShown();
void SetLineLengthShown(bool shown);
// The label of a line symbol just finished by a drawing tool, when the display is on: built
// from the line's ends under its transform and recorded as "&Undo Add". Null when the display
// is off, the symbol is no straight line or the label cannot be built.
const document::CSymbol* LabelFinishedLine(const document::CSymbol* line,
                                           document::CViewRecord* view);
// The two ends of a straight line symbol under its transform; false for any other symbol.
bool StraightLineEnds(const document::CSymbol* line, geometry::PointL& start,
                      geometry::PointL& end);

// The label symbol of the box and the text holding the block, under the transform, with the
// settings in its properties; null when any part cannot be made (nothing is left behind).
foundation::SharedRef<document::CSymbol> BuildLineLengthGroup(
    const std::string& prefix, const std::string& suffix, const std::string& unitText,
    CTextBlock* block, const geometry::TransformRecord& transform, const geometry::BoundsL& box);

// Brings a label up to date after its line changed: its text child takes the block, its box
// child a rectangle shape of the box, and the label the transform. 1; 0 with nothing changed
// when the label lacks its text or its box, or the shape cannot be made.
int16_t UpdateLineLengthLabel(document::CSymbol& label, CTextBlock* block,
                              const geometry::TransformRecord& transform,
                              const geometry::BoundsL& box);

// Builds the label of the line between the two points from the settings and puts it into the
// target list (the view's current layer's without one) before the symbol given (at the end
// without one), recorded as an undo step with the text id in the active history; a straight
// line and its label are tied to each other. The label, or null when it could not be built
// (nothing changes then).
const document::CSymbol* CreateLineLengthLabel(const document::CSymbol* line,
                                               geometry::PointL start, geometry::PointL end,
                                               document::SymbolList* target,
                                               const document::CSymbol* before, uint16_t undoTextId,
                                               document::CViewRecord* view);

// Takes a length label out of the drawing: given a tied line, its label; given a tied label,
// itself. The two are untied and the label leaves its layer and the view's selection,
// recorded with the undo text id in the active history as one group, so that Undo brings the
// label back tied to its line. 1 when a label went; 0, with nothing changed, for any other
// symbol or a label in none of the view's layers.
int16_t RemoveLineLengthLabel(const document::CSymbol* symbol, uint16_t undoTextId,
                              document::CViewRecord* view);

}  // namespace text
