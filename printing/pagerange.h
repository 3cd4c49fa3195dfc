// Page ranges and tiles. The range text the user types names whole pages and, for pages that
// print on several tiles, single tiles: "1-3,5" prints pages 1 to 3 and 5, "3:2" tile 2 of
// page 3 only, "2-4:3" pages 2 and 3 whole and tiles 1 to 3 of page 4, "2:3-4" page 2 from
// tile 3 on and then pages 3 and 4. The text becomes a page mask (one character per page,
// "1" printed; pages past its end are not) and one tile mask per page ("A" all tiles, else one
// character per tile, numbered column by column).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "document/page.h"
#include "printing/targetprinter.h"

namespace printing {

// The separators: range, list, page to tile.
inline constexpr char kRangeSeparator = '-';
inline constexpr char kListSeparator = ',';
inline constexpr char kTileSeparator = ':';

// Page and tile numbers and tile counts stop at 32767, and so do the masks.
inline constexpr int32_t kMaxSelectionNumber = 32767;

// The tiles a page takes on the target printer: whole printable areas of the target, plus
// one more along an axis when the rest of the page does not fit the sheet's margins. At
// least one and at most 32767 along each axis; the print loops leave out, with a message, a
// page whose tiles are more than 32767 in all, as tile numbers stop there.
struct PageTileGrid {
  int32_t columns = 1;
  int32_t rows = 1;
};
PageTileGrid GetPageTileGrid(const document::PageSetup& setup, const CTargetPrinter& target);
int32_t CountPageTiles(const document::CPage& page, const CTargetPrinter& target);
// Tile k (from 1) of a grid: column (k - 1) / rows, row (k - 1) mod rows; false beyond it.
bool GetTilePosition(int32_t tile, const PageTileGrid& grid, int32_t& column, int32_t& row);

// The mask of a selection text of numbers and separators: "1" for each number named and for
// each in a range between two, "0" for the others up to the highest named; a range left open
// at the end runs to count ("4-" with 6 gives "000111"). Anything but digits and separators
// is left out; a text that does not then start with a digit selects nothing (""). Numbers
// stop at 32767; 0 names no page, and numbers out of order mark their own places (a reversed
// range runs the other way), so that every character stays at its number's place.
std::string BuildSelectionMask(const std::string& text, int32_t count);

// Builds the page mask and the tile masks of the selection from a range text (the text is
// kept as its range text). tileCounts holds the tile count of each page; the tile masks get
// one entry per page. False, the selection then selecting nothing, when memory runs out.
bool ParsePageRange(const char* text, int32_t pageCount, const std::vector<int16_t>& tileCounts,
                    PrintSelection& selection);

// Whether a typed range names pages 1 to pageCount in ascending order: numbers with an
// optional ":tile", separated by '-' or ',' (a trailing separator is accepted). A page may
// repeat only with ascending tiles; page 0 is never valid; tile numbers are not checked.
bool ValidatePageRange(const std::string& text, int32_t pageCount);
// The texts that end a page of a list (",") and join the ends of a run ("-") of range texts
// the program writes.
inline constexpr uint16_t kListEndString = 31;
inline constexpr uint16_t kRunString = 32;
// A page selection ('1' selected, one character per page) as a range text: pages 1, 2, 3 and
// 5 give "1-3,5", 1 and 3 of four "1,3,".
std::string SelectionToRangeText(const std::string& selection);

// The number of "1" characters of the selection's page mask.
int32_t CountSelectedPages(const PrintSelection& selection);

}  // namespace printing
