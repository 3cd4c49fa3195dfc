// Range texts to page and tile masks, the mask builder, the checks of typed ranges, the range
// texts of page selections, and the tiles a page takes on the
// target printer.
#include "printing/pagerange.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/symbol.h"

namespace printing {
namespace {

struct RangeCase {
  const char* text;
  int32_t pages;
  int16_t tiles;  // of every page
  const char* pageMask;
  // The tile masks that are not "A", as "page:mask".
  std::vector<std::string> tileMasks;
};

std::vector<std::string> TileMasksOtherThanAll(const PrintSelection& s) {
  std::vector<std::string> out;
  for (size_t i = 0; i < s.tileMasks.size(); ++i) {
    if (s.tileMasks[i] != "A") out.push_back(std::to_string(i + 1) + ":" + s.tileMasks[i]);
  }
  return out;
}

TEST(PageRanges, TextsBecomePageAndTileMasks) {
  const RangeCase cases[] = {
      {"1-3,", 5, 1, "111", {}},
      {"1-3", 5, 1, "111", {}},
      {"2", 5, 1, "01", {}},
      {"1-3,5", 5, 1, "11101", {}},
      {"3:2", 5, 6, "001", {"3:01"}},
      {"2-4:3", 5, 4, "0111", {"4:111"}},
      {"2:3-4", 5, 4, "0111", {"2:0011"}},
      {"3:1-3:4", 5, 6, "001", {"3:1111"}},
      {"3:1,3:5", 5, 6, "001", {"3:10001"}},
      {"2-4:3,5:2", 5, 4, "01111", {"4:111", "5:01"}},
      {" 2, 4", 5, 1, "0101", {}},
      // An open range at the end runs to the last page; the trailing separator is read.
      {"4-", 6, 1, "000111", {}},
      {"4- ", 6, 1, "000111", {}},
      // A text that starts with a separator, or names nothing, selects nothing.
      {"-3", 5, 1, "", {}},
      {",3", 5, 1, "", {}},
      {":2", 5, 4, "", {}},
      {"", 5, 1, "", {}},
      {"abc", 5, 1, "", {}},
      // Tiles of a page the drawing does not have are dropped.
      {"9:2", 3, 4, "000000001", {}},
  };
  for (const RangeCase& c : cases) {
    PrintSelection s;
    s.tileMasks = {"stale"};
    const std::vector<int16_t> tiles(static_cast<size_t>(c.pages), c.tiles);
    ASSERT_TRUE(ParsePageRange(c.text, c.pages, tiles, s)) << c.text;
    EXPECT_EQ(s.rangeText, c.text);
    EXPECT_EQ(s.pageMask, c.pageMask) << c.text;
    EXPECT_EQ(s.tileMasks.size(), static_cast<size_t>(c.pages)) << c.text;
    EXPECT_EQ(TileMasksOtherThanAll(s), c.tileMasks) << c.text;
  }
}

// Numbers beyond 16 bits, zero pages and numbers out of order keep every character at its
// number's place, so that no page prints that the text does not name.
TEST(PageRanges, BadNumbersAreClampedOrMarkOnlyTheirOwnPlace) {
  const struct {
    const char* text;
    const char* mask;
  } cases[] = {
      {"0,2", "01"},   {"3,2", "011"},    {"5-3", "00111"}, {"2,2,2", "01"},
      {"1--3", "111"}, {"4,1-2", "1101"}, {"0", ""},        {"00003", "001"},
  };
  for (const auto& c : cases) {
    PrintSelection s;
    ASSERT_TRUE(ParsePageRange(c.text, 6, std::vector<int16_t>(6, 1), s));
    EXPECT_EQ(s.pageMask, c.mask) << c.text;
  }
  for (const char* text : {"99999", "1-4294967297", "70000:2"}) {
    PrintSelection s;
    ASSERT_TRUE(ParsePageRange(text, 3, std::vector<int16_t>(3, 1), s));
    EXPECT_EQ(s.pageMask.size(), static_cast<size_t>(kMaxSelectionNumber)) << text;
    EXPECT_EQ(s.pageMask.back(), '1') << text;
  }
}

TEST(PageRanges, SelectionMasksAndCounts) {
  const struct {
    const char* text;
    int32_t count;
    const char* mask;
  } cases[] = {
      {"1-3,5", 9, "11101"}, {"4-", 6, "000111"},  {"2,", 9, "01"},  {"", 9, ""},
      {"-2", 9, ""},         {"x2y-4", 9, "0111"}, {"3-", 0, "001"}, {"3-", -5, "001"},
      {"1:3", 9, "101"},     {"2-", 99999, ""},
  };
  for (const auto& c : cases) {
    const std::string mask = BuildSelectionMask(c.text, c.count);
    if (c.count > kMaxSelectionNumber) {
      EXPECT_EQ(mask.size(), static_cast<size_t>(kMaxSelectionNumber)) << c.text;
      continue;
    }
    EXPECT_EQ(mask, c.mask) << c.text << " " << c.count;
  }
  PrintSelection s;
  s.pageMask = "0110101";
  EXPECT_EQ(CountSelectedPages(s), 4);
  s.pageMask.clear();
  EXPECT_EQ(CountSelectedPages(s), 0);
}

// A target printer of the given printable and paper widths (inches), the same height.
CTargetPrinter& Target(CTargetPrinter& t, double printable, double paper) {
  t.printableSize = {static_cast<int32_t>(printable * 25400), static_cast<int32_t>(10 * 25400)};
  t.physicalSize = {static_cast<int32_t>(paper * 25400), static_cast<int32_t>(10 * 25400)};
  return t;
}

document::PageSetup PrintableWidth(double inches) {
  document::PageSetup setup;
  setup.printable = {12700, 0, 12700 + static_cast<int32_t>(inches * 25400), 10 * 25400};
  return setup;
}

TEST(PageTiles, ColumnsCountTheRestAgainstTheSheetsMargins) {
  CTargetPrinter t;
  const struct {
    double printable, paper, page;
    int32_t columns;
  } cases[] = {
      // w / pw = 2.05 and w x 0.05 = 0.82 inch is more than the 0.5 inch of margins; with
      // 8.5 inches the rest is 8.5 x 0.0625 = 0.53 inch, with 8.2 only 0.205 inch. Without a
      // paper size the printable width stands for it; without a printable area, or for a page
      // of no width, one tile.
      {8, 8.5, 16.4, 3}, {8, 8.5, 16.0, 2}, {8, 8.5, 8.5, 2}, {8, 8.5, 8.2, 1}, {8, 8.5, 7.0, 1},
      {8, 0, 16.4, 3},   {0, 8.5, 16.4, 1}, {8, 8.5, 0, 1},   {8, 8.5, -3, 1},
  };
  for (const auto& c : cases) {
    const PageTileGrid grid =
        GetPageTileGrid(PrintableWidth(c.page), Target(t, c.printable, c.paper));
    EXPECT_EQ(grid.columns, c.columns) << c.printable << " " << c.paper << " " << c.page;
    EXPECT_EQ(grid.rows, 1);
  }
}

TEST(PageTiles, HugePagesAreClampedAndTilesGoColumnByColumn) {
  CTargetPrinter t;
  t.printableSize = t.physicalSize = {1, 1};
  document::CPage page;
  page.Setup().printable = {INT32_MIN + 1, INT32_MIN + 1, INT32_MAX, INT32_MAX};
  EXPECT_EQ(CountPageTiles(page, t), kMaxSelectionNumber * kMaxSelectionNumber);

  const PageTileGrid grid{3, 2};
  const struct {
    int32_t tile, column, row;
  } cases[] = {{1, 0, 0}, {2, 0, 1}, {3, 1, 0}, {4, 1, 1}, {6, 2, 1}};
  for (const auto& c : cases) {
    int32_t column = -1, row = -1;
    ASSERT_TRUE(GetTilePosition(c.tile, grid, column, row)) << c.tile;
    EXPECT_EQ(column, c.column) << c.tile;
    EXPECT_EQ(row, c.row) << c.tile;
  }
  int32_t column = 0, row = 0;
  EXPECT_FALSE(GetTilePosition(0, grid, column, row));
  EXPECT_FALSE(GetTilePosition(7, grid, column, row));
}

TEST(PageRangeText, RangesAreCheckedInAscendingOrderAgainstThePageCount) {
  const struct {
    const char* text;
    bool valid;
  } cases[] = {
      {"3:5,2", false},  {"2,2", false},    {"2:4,2:6", true},      {"3:1-3:4", true},
      {"1-3,5", true},   {"1,2,3,5", true}, {"6", false},           {"0", false},
      {"", false},       {"1,", true},      {"1,,2", false},        {"2:", false},
      {"1:99999", true}, {"1x", false},     {"99999999999", false}, {"3:2,3:1", false},
  };
  for (const auto& c : cases) EXPECT_EQ(ValidatePageRange(c.text, 5), c.valid) << c.text;
}

TEST(PageRangeText, SorterSelectionsBecomeRuns) {
  const struct {
    const char* selection;
    const char* text;
  } cases[] = {
      {"11101", "1-3,5"}, {"10101", "1,3,5"}, {"0111", "2-4"}, {"1", "1"},
      {"0000", ""},       {"1100", "1-2,"},   {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(SelectionToRangeText(c.selection), c.text) << c.selection;
}

}  // namespace
}  // namespace printing
