// The element converter: turns one element record of the record store into symbols, and the
// members of groups and compounds with it. The older drawing import hands it every element of
// a page; the metafile conversion every element the metafile made.
//
// The record layout beyond the store's common fields (kind, flags, position, bounds, colour,
// data block, chain links):
//   flags          bits 0-2 the pen style (PS_SOLID .. PS_NULL: 5 draws no line), bit 3 the
//                  winding fill rule, bit 7 an opaque background (the back colour under
//                  hatches)
//   34             closed kinds: the fill style (0-63 none, 64 solid, 65-127 gradient,
//                  128-191 a pattern, 192-196 hatch 0 to 4, 197-255 hatch 5)
//   35             closed kinds: the fill colour (COLORREF)
//   58             the pen word: its style, 0x2000 for the pen of a rectangle
//   60             the pen width (0 a hairline)
//   62             the back colour (COLORREF)
// the fields every kind may use:
//   14             the rotation in tenths of a degree about the position (0 none)
//   16, 18         the growth of the box across and down; the element is scaled by its box
//                  (less the margins at 73; groups: their own box at 40, relative to the
//                  position) over that box grown, each about the position
//   66, 68         a translation, before the growth
//   70             the handle of a NUL-terminated name (0 none)
// texts of a metafile picture (kind 5): the character width at 41 (0 the font's own) and a
// block of 16-bit advances, one per byte of the text, as the data block;
// lines (6): the dimension word at 38 and, at 40, the dimension style (0 a plain line); texts
// (5, 25, 29): the anchor's offset from the position at 53 and 55, and for kind 5 the room
// between its lines at 45; rasters: see itemsymbols.h; and per kind the fields of the record
// store's makers: points (39 handle, 41 count), lines
// (vector at 34), rectangles (position, size at 43/45, rounding at 47), arcs (end points at
// 39 to 45, box at 47 to 53), three-point curves (15 closed, 18 open: the points at 39, 43
// and 47), text (34 handle, 36 alignment, 37 length, 39 height, 43 style, 47 angle, 51 font
// index), images (22 and 26; 34 and 24: a packed DIB; the bounds are the destination),
// members (34 for groups, 39 for compounds) and the tile of compounds with a symbol fill (27
// one tile over the middle, 28 tiles in rows: a chain of one at 45).
//
// Texts of several runs (25, and 29 along a path) keep the text fields of kind 5 (alignment,
// height, style, angle and font index: the element's own font and the runs' first) and at 34
// the run table of document/recordstore.h; kind 29 holds its path's points at 44 with their
// count at 41 (Bezier control points, absolute like the other paths). Each table entry is a
// line. Its data are items, a kind byte (RUNITEM_...), a 16-bit length and that many bytes:
// characters (control characters show as dots), a text colour (a COLORREF), the element's
// colour or font again, a line end within the entry, or, for any kind not listed, a font:
// a 16-bit index into the import's font table, the character set, the style bits
// (TEXTSTYLE_...), the character height and width; a character spacing (16 or 17: a 16-bit
// room after each character). Colour, font and spacing carry on to later runs.
// A picture item names by a 16-bit index one of the elements the table lists (the first
// line's leading item 13: their count and the handle of their table); each element shown
// this way is converted once, after the text, at the place its own record gives.
#pragma once

#include <cstdint>
#include <string>

#include "document/recordstore.h"
#include "document/sharedlist.h"
#include "document/symbol.h"
#include "foundation/taskregistry.h"
#include "nativefile/importedtext.h"
#include "nativefile/oldimport.h"

namespace nativefile {

enum : uint16_t {
  EREC_FILL_STYLE = 34,
  EREC_FILL_COLOR = 35,
  EREC_PEN_WORD = 58,
  EREC_PEN_WIDTH = document::REC_PEN_WIDTH,
  EREC_BACK_COLOR = 62,
  EREC_TEXT_HANDLE = 34,
  EREC_TEXT_ALIGN = 36,
  EREC_TEXT_LENGTH = 37,
  EREC_TEXT_HEIGHT = 39,
  EREC_TEXT_STYLE = 43,
  EREC_TEXT_ANGLE = 47,
  EREC_TEXT_FONT = 51,
  EREC_TEXT_WIDTH = 41,
  EREC_TEXT_ADVANCES = document::REC_DATA_BLOCK,
  EREC_IMAGE = 34,
  EREC_POINT_COUNT = 41,
  EREC_RUN_TABLE = 34,
  EREC_RUN_PATH = 44,
  EREC_ROTATION = 14,
  EREC_GROW_X = 16,
  EREC_GROW_Y = 18,
  EREC_OFFSET_X = 66,
  EREC_OFFSET_Y = 68,
  EREC_NAME = document::REC_NAME,
  EREC_DIMENSION_WORD = 38,
  EREC_DIMENSION_STYLE = 40,
  EREC_GROUP_BOX = 40,
  EREC_TEXT_SPACING = 45,
  EREC_ANCHOR_X = 53,
  EREC_ANCHOR_Y = 55,
};

enum : uint8_t {
  RUNITEM_IGNORED = 1,
  RUNITEM_LINE_END = 3,
  RUNITEM_CHARACTERS = 4,
  RUNITEM_OUTLINE_COLOR = 6,
  RUNITEM_COLOR = 7,
  RUNITEM_ITEM_FONT = 8,
  RUNITEM_OUTLINE_COLOR_2 = 9,
  RUNITEM_ITEM_COLOR = 10,
  RUNITEM_PICTURE = 12,
  RUNITEM_ELEMENTS = 13,
  RUNITEM_SPACING = 16,
  RUNITEM_SPACING_2 = 17,
};

enum : uint8_t {
  ERECFLAG_PEN_STYLE = 0x07,
  ERECFLAG_WINDING = 0x08,
  ERECFLAG_OPAQUE = 0x80,
};

enum : uint8_t {
  TEXTSTYLE_BOLD = 1,
  TEXTSTYLE_ITALIC = 2,
  TEXTSTYLE_STRIKEOUT = 4,
  TEXTSTYLE_UNDERLINE = 8,
};

// (4, 29): the text of a dimension's value (the length of a dimension line plus 1) in the
// drawing's unit (centimetres when metric, else inches) by the dimension style (type) and
// word (factor), with the scale of drawing units; nonzero when out holds text.
using DimensionValueFormatter = int16_t (*)(BOOL metric, double scale, void* reserved, int16_t type,
                                            int16_t factor, int32_t value, std::string* out);
inline constexpr uint32_t kDimensionValueKey = foundation::MakeHandlerKey(4, 29);
// The height of a dimension line's label, in drawing units.
inline constexpr int32_t kDimensionLabelHeight = 4000;

// The direction of a dimension line (tenths of a degree, 0 to 3599) as its label's angle, so
// that the label reads upright: 901 to 1800 gain 1800, 1801 to 2700 lose 1800.
int16_t UprightLabelAngle(int16_t angle);

// Members nest at most this deep; deeper members are left out.
inline constexpr int kMaxElementDepth = 32;

// Converts one element (and its members). With members the symbols go to the end of that
// list; without (the top level of an import) onto the pages through the import's tiling.
// 0 when memory ran out for any part of it or a page or layer could not be had; an element
// whose data cannot be converted is left out.
int16_t ImportConvertElement(document::SharedList<document::CSymbol>* members,
                             document::RecordAddress item, int16_t topLevel,
                             COldFormatImport& state, int depth = 0);

}  // namespace nativefile
