// Putting source symbols (symbols from the clipboard, say) in the place of the symbols
// selected in a view: every selected symbol receives one source symbol, moved so that a
// chosen reference point of it lies on the same reference point of the selected symbol and,
// when asked, scaled to the selected symbol's size. The calling command decides what becomes
// of the selected symbols and of the source list afterwards.
#pragma once

#include <cstdint>

#include "document/selection.h"
#include "geometry/bounds.h"

namespace document {

// The reference positions: the centre, the corners and the middles of the sides; -1 moves
// nothing; any other value counts as the centre.
enum : int16_t {
  PLACE_NONE = -1,
  PLACE_CENTRE = 0,
  PLACE_TOP_LEFT = 1,
  PLACE_TOP_CENTRE = 2,
  PLACE_TOP_RIGHT = 3,
  PLACE_MIDDLE_LEFT = 4,
  PLACE_MIDDLE_RIGHT = 5,
  PLACE_BOTTOM_LEFT = 6,
  PLACE_BOTTOM_CENTRE = 7,
  PLACE_BOTTOM_RIGHT = 8,
};

// What the selection walk hands from one selected symbol to the next.
struct PlacementWalk {
  SymbolList* sources = nullptr;
  // Nonzero: the placed symbol joins the layer beside the selected symbol, which stays there
  // and leaves the selection; zero: it takes the selected symbol's place in the layer.
  int16_t insert = 0;
  // Nonzero: each source is scaled to the selected symbol's size, top-left corner on
  // top-left corner.
  int16_t size = 0;
  int16_t position = PLACE_CENTRE;
  // The source node the next selected symbol receives; null stands for the tail.
  SymbolNode* current = nullptr;
};

// The anchor code of a reference position (the size flag forces the top-left corner, 0): the
// high nibble chooses x (0 left, 1 the middle, 2 right), the low nibble y (0 top, 1 the
// middle, 2 bottom).
uint8_t AnchorCodeOfPosition(int16_t position, int16_t size);
// The reference point of a rectangle for an anchor code; the middles are (a + b) / 2 rounded
// toward zero, without overflow at the limits of the coordinates.
geometry::PointL AnchorPoint(uint8_t code, const geometry::BoundsL& rect);

// Places the sources at the selected symbols: the selected symbols taken from the back
// forward receive the sources in list order, cycling when there are more selected symbols
// than sources. Nothing happens when nothing is selected or the list is empty. False when a
// copy or a node could not be had (the selection's outOfMemory is then set, and the walk
// stopped at that symbol).
bool PlaceSourcesAtSelection(CSelection& selection, SymbolList& sources, int16_t insert,
                             int16_t size, int16_t position);
// The step of the walk at one selected symbol: the current source is made private, moved and
// scaled onto the target, and put in its place; 1 to go on, 0 when memory ran out.
int16_t PlaceSourceAtSymbol(CSelection& selection, const CSymbol* target, PlacementWalk& walk);

}  // namespace document
