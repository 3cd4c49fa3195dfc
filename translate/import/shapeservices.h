// Small services that build shapes and symbols for the import builders and for commands:
// font records, new path starts, the page label text and the record setters that many
// builders fill.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/bounds.h"
#include "graphics/fontrecord.h"

namespace document {
class CPathShape;
class CSymbol;
}  // namespace document

namespace translate {

// Fills the font record: the size (width, height), weight, escapement (tenths of a
// degree), the three style flags (italic, underline, strikeout), the face (at most 31
// characters and its terminator), the character set (the low byte of charSetValue) and the
// final value (the font class).
void NewFontRecord(geometry::PointL size, int16_t weight, int16_t escapement, int16_t flag1,
                   int16_t flag2, int16_t flag3, const char* faceName, int16_t charSetValue,
                   int16_t finalValue, graphics::FontRecord& record);

// Stores the four values.
void SetLongRect(geometry::BoundsL& rect, int32_t left, int32_t top, int32_t right, int32_t bottom);
// Stores the node (its point and kind) at the index of the path; false past its points.
bool SetPathNodeAt(document::CPathShape& path, int32_t index, geometry::PointL point, uint8_t kind);

// One selected node of a path symbol.
struct PathStartSelection {
  document::CSymbol* symbol = nullptr;
  int32_t node = 0;
};
// For every path symbol of the list: a closed path starts at its selected node, an open path
// is reversed; the symbol gets a changed copy of its path. 1 when any path changed.
int16_t ChangePathStarts(const std::vector<PathStartSelection>& selections);
// The path with node k as its start: a closed path of n points (the last repeating the
// first) rotated, the closed bit on the last node and the first point repeated; an open
// path reversed. False when the path cannot be changed (no points, no memory).
bool ChangePathStart(document::CPathShape& path, int32_t node);

// The label of a printed page: a text symbol in Arial at 10 points, weight 400, with the
// default attributes; null for an empty text or when memory runs out.
[[nodiscard]] document::CSymbol* MakePageLabel(const char* text);

}  // namespace translate
