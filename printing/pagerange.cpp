#include "printing/pagerange.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "foundation/units.h"

namespace printing {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool IsSeparator(char c) {
  return c == kRangeSeparator || c == kListSeparator || c == kTileSeparator;
}

// The digits at pos as a number that stops at 32767 (all the digits are taken, so a long
// number is one number); 0 when there is none.
int32_t ReadDigits(const std::string& text, size_t& pos) {
  int32_t value = 0;
  while (pos < text.size() && IsDigit(text[pos])) {
    value = std::min<int32_t>(value * 10 + (text[pos] - '0'), kMaxSelectionNumber);
    ++pos;
  }
  return value;
}

// A number of the range text: leading blanks, then digits. The text it spans goes to the
// page list as it stands.
struct RangeNumber {
  int32_t value = 0;
  std::string text;
};

RangeNumber ReadRangeNumber(const std::string& text, size_t& pos) {
  const size_t start = pos;
  while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
  RangeNumber number;
  number.value = ReadDigits(text, pos);
  number.text = text.substr(start, pos - start);
  return number;
}

int32_t AxisTiles(int64_t length, double printable, double paper) {
  // A driver may report no printable area: the page is then one tile along the axis.
  if (printable <= 0 || length <= 0) return 1;
  const double ratio = static_cast<double>(length) / printable;
  const double whole = std::floor(ratio);
  double tiles = whole;
  if (static_cast<double>(length) * (ratio - whole) > paper - printable) tiles += 1;
  return static_cast<int32_t>(std::clamp(tiles, 1.0, static_cast<double>(kMaxSelectionNumber)));
}

}  // namespace

PageTileGrid GetPageTileGrid(const document::PageSetup& setup, const CTargetPrinter& target) {
  const double pw = target.printableSize.x, ph = target.printableSize.y;
  double aw = target.physicalSize.x, ah = target.physicalSize.y;
  if (aw == 0 || ah == 0) {
    aw = pw;
    ah = ph;
  }
  const geometry::BoundsL& r = setup.printable;
  PageTileGrid grid;
  grid.columns = AxisTiles(int64_t{r.right} - r.left, pw, aw);
  grid.rows = AxisTiles(int64_t{r.bottom} - r.top, ph, ah);
  return grid;
}

int32_t CountPageTiles(const document::CPage& page, const CTargetPrinter& target) {
  const PageTileGrid grid = GetPageTileGrid(page.Setup(), target);
  return grid.columns * grid.rows;
}

bool GetTilePosition(int32_t tile, const PageTileGrid& grid, int32_t& column, int32_t& row) {
  if (tile < 1 || grid.rows < 1 || int64_t{tile} > int64_t{grid.columns} * grid.rows) {
    return false;
  }
  column = (tile - 1) / grid.rows;
  row = (tile - 1) % grid.rows;
  return true;
}

std::string BuildSelectionMask(const std::string& text, int32_t count) {
  std::string kept;
  for (char c : text) {
    if (IsDigit(c) || IsSeparator(c)) kept += c;
  }
  if (!kept.empty() && kept.back() == kRangeSeparator) {
    kept += std::to_string(std::clamp<int32_t>(count, 0, kMaxSelectionNumber));
  } else if (!kept.empty() && kept.back() == kListSeparator) {
    kept.pop_back();
  }
  std::string mask;
  if (kept.empty() || !IsDigit(kept[0])) return mask;
  int32_t last = 0;  // the number before, 0 at first
  bool inRange = false;
  size_t pos = 0;
  while (pos < kept.size()) {
    const int32_t n = ReadDigits(kept, pos);
    // Page 0 is none. A range runs from the number before (either way round: "5-3" is 3 to
    // 5); every number marks its own place, so the mask stays aligned whatever the order.
    if (n >= 1) {
      const int32_t lo = inRange ? std::max(1, std::min(last, n)) : n;
      const int32_t hi = inRange ? std::max(last, n) : n;
      if (mask.size() < static_cast<size_t>(hi)) mask.resize(static_cast<size_t>(hi), '0');
      for (int32_t k = lo; k <= hi; ++k) mask[static_cast<size_t>(k - 1)] = '1';
      last = n;
    }
    if (pos + 1 < kept.size() && IsSeparator(kept[pos])) {
      inRange = kept[pos] == kRangeSeparator;
      ++pos;
    } else {
      break;
    }
  }
  return mask;
}

bool ParsePageRange(const char* text, int32_t pageCount, const std::vector<int16_t>& tileCounts,
                    PrintSelection& selection) {
  try {
    const std::string range = text ? text : "";
    const size_t pages = static_cast<size_t>(std::max<int32_t>(pageCount, 0));
    selection.tileMasks.assign(pages, "A");
    selection.rangeText = range;
    selection.pageMask.clear();

    std::string pageList, tileList;
    bool tilesOpen = false;
    bool reachedByRange = false;  // the current page ends a range
    size_t pos = 0;
    RangeNumber number = ReadRangeNumber(range, pos);
    int32_t current = number.value;
    pageList += number.text;

    // The open tile list becomes the current page's tile mask.
    auto closeTiles = [&] {
      if (!tilesOpen) return;
      if (current >= 1 && static_cast<size_t>(current) <= pages) {
        const size_t index = static_cast<size_t>(current - 1);
        const int32_t tiles = index < tileCounts.size() ? tileCounts[index] : 0;
        selection.tileMasks[index] = BuildSelectionMask(tileList, tiles);
      }
      tileList.clear();
      tilesOpen = false;
    };

    while (pos < range.size()) {
      const char c = range[pos++];
      if (c == kTileSeparator) {
        // The last page of a range prints its tiles from the first up to the one named.
        if (!tilesOpen) tileList = reachedByRange ? "1-" : "";
        tilesOpen = true;
        while (pos < range.size() && IsDigit(range[pos])) tileList += range[pos++];
      } else if (c == kRangeSeparator || c == kListSeparator) {
        if (tilesOpen) tileList += c;
        number = ReadRangeNumber(range, pos);
        // The same page again goes on with its tiles: 3:1-3:4, 3:1,3:5.
        if (number.value == current) continue;
        pageList += c;
        reachedByRange = c == kRangeSeparator;
        closeTiles();
        current = number.value;
        pageList += number.text;
      }
    }
    closeTiles();
    selection.pageMask = BuildSelectionMask(pageList, pageCount);
    return true;
  } catch (const std::bad_alloc&) {
    selection.pageMask.clear();
    selection.tileMasks.clear();
    return false;
  }
}

int32_t CountSelectedPages(const PrintSelection& selection) {
  return static_cast<int32_t>(
      std::count(selection.pageMask.begin(), selection.pageMask.end(), '1'));
}

bool ValidatePageRange(const std::string& text, int32_t pageCount) {
  size_t at = 0;
  int32_t previousPage = 0, previousTile = 0;
  for (;;) {
    int32_t page = 0, tile = 0;
    size_t start = at;
    page = ReadDigits(text, at);
    if (at == start || page > pageCount) return false;
    if (at < text.size() && text[at] == kTileSeparator) {
      start = ++at;
      tile = ReadDigits(text, at);
      if (at == start) return false;
    }
    if (page < previousPage) return false;
    if (page == previousPage && !(tile != 0 && previousTile != 0 && tile > previousTile))
      return false;
    if (at >= text.size()) return true;
    if (text[at] != kRangeSeparator && text[at] != kListSeparator) return false;
    ++at;
    if (at >= text.size()) return true;
    previousPage = page;
    previousTile = tile;
  }
}

std::string SelectionToRangeText(const std::string& selection) {
  const std::string list = foundation::LoadProgramString(kListEndString, ",");
  const std::string run = foundation::LoadProgramString(kRunString, "-");
  std::string out;
  size_t runStart = 0;
  bool inRun = false;
  for (size_t i = 0; i < selection.size(); ++i) {
    const bool on = selection[i] == '1';
    if (on && !inRun) {
      out += std::to_string(i + 1);
      runStart = i;
      inRun = true;
    } else if (!on && inRun) {
      if (i - 1 == runStart)
        out += list;
      else
        out += run + std::to_string(i) + list;
      inRun = false;
    }
  }
  if (inRun && selection.size() - 1 > runStart) out += run + std::to_string(selection.size());
  return out;
}

}  // namespace printing
