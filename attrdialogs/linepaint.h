// What the Line dialog paints and remembers: the preview of the edited line, the items of the
// style list and of the line-end lists (drawn by the line pickers' painters on a bitmap of the
// item's size), and the recent line styles, weights and line ends the dialog's Apply adds to
// the line pickers.
#pragma once

#include <cstdint>

#include "graphics/lineends.h"
#include "graphics/linefill.h"
#include "win/windows.h"

namespace attrdialogs {

// The edited line (a plain, weighted or invisible line) across the middle of the item.
void PaintLinePreview(const DRAWITEMSTRUCT& item, const graphics::CLineFill& line);
// A line of the dash style (nothing for a style below 0); an item that lies partly outside
// its list's client area is not drawn.
void DrawDashStyleListItem(const DRAWITEMSTRUCT& item, int16_t style);
// A short line with the ends (nothing for null).
void DrawLineEndsListItem(const DRAWITEMSTRUCT& item, const graphics::CLineEnds* ends);

// The dial's face: the weighted line's nib (an ellipse for round caps, a rectangle otherwise),
// its width along the pen angle and its height across it, scaled to the face.
void PaintPenNib(const DRAWITEMSTRUCT& item, const graphics::CWideLineFill& line);

// A plain line adds its dash style to the recent styles; a weighted line adds its weight and
// its dash style; an invisible line adds nothing.
void AddRecentLine(uint16_t kind, const graphics::CSolidLineFill& plain,
                   const graphics::CWideLineFill& weighted);
void AddRecentLineEnds(const graphics::CLineEnds& ends);

}  // namespace attrdialogs
