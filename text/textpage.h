// A drawing page made of a string: plain text that becomes a drawing of its own (an imported
// text file) stands as one text symbol on a page of one layer, in the current text attributes
// and drawn in the colour of the current fill, never in the page's own colour.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "document/page.h"
#include "document/symbol.h"
#include "foundation/sharedobject.h"
#include "foundation/units.h"
#include "geometry/bounds.h"
#include "graphics/colorrecord.h"
#include "graphics/interiorfill.h"

namespace text {

class CTextBlock;

// The frame new text of a string flows in.
inline constexpr geometry::BoundsL kStringTextFrame = {0, 0, 100000, 100000};

// The colours a text takes when its colour would be the page's: the dark one, or the light one
// on a page of the dark colour.
graphics::ColorSpec TextPageContrastColor(int index);

// The colour new text of a string is drawn in: the current fill's, or the current line's when
// the fill is none; where that is the page's colour, the first contrast colour, or the second
// when the page has the first.
graphics::ColorSpec StringTextColor(const graphics::ColorSpec& page);

// A new text symbol in the rectangle frame given, with the current character, style and
// paragraph attributes, drawn in the fill given with no outline, holding the characters (CR
// ends a paragraph). fillBlock, when given, fills the new block before it is composed (false
// drops it). Null when memory runs out.
foundation::SharedRef<document::CSymbol> NewTextSymbolFromContexts(
    const std::string& chars, const graphics::CInteriorFill& fill, const geometry::BoundsL& frame,
    const std::function<bool(CTextBlock&)>& fillBlock = {});

// A new dimension label in the current character attributes, drawn in the fill given, that shows
// lengths in the unit (its decimals the precision) between the prefix and the suffix; its text
// comes with the first length the dimension gives it. Null when memory runs out.
foundation::SharedRef<document::CSymbol> NewMeasureLabelFromContexts(
    const foundation::UnitDef& unit, const std::string& prefix, const std::string& suffix,
    const graphics::CInteriorFill& fill);

// A new page with one layer that holds one text symbol of the string in the string's colour
// against the page colour given; null when memory runs out.
std::unique_ptr<document::CPage> CreateTextPageFromString(const std::string& chars,
                                                          const graphics::ColorSpec& page);

}  // namespace text
