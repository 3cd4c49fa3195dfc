// Range texts as the user types them, with any page count and tile counts: the masks stay
// within their bounds, hold only what they may, keep one tile mask per page, and a plain list
// of page numbers marks exactly the pages it names; a range the Print Document dialog accepts
// starts with a page and stays within the pages, and the range text of any page selection is
// one it accepts.
#include "printing/pagerange.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "buildtools/fuzz/fuzzkit.h"

namespace {

bool OnlyZerosAndOnes(const std::string& mask) {
  return std::all_of(mask.begin(), mask.end(), [](char c) { return c == '0' || c == '1'; });
}

// The pages of a text of digits and commas only, with a digit first; false for other texts.
bool PlainList(const std::string& text, std::set<int32_t>& pages) {
  if (text.empty() || text[0] < '0' || text[0] > '9') return false;
  int32_t n = 0;
  bool digits = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      n = std::min<int32_t>(n * 10 + (c - '0'), printing::kMaxSelectionNumber);
      digits = true;
    } else if (c == ',') {
      if (!digits) return false;
      if (n > 0) pages.insert(n);
      n = 0;
      digits = false;
    } else {
      return false;
    }
  }
  if (digits && n > 0) pages.insert(n);
  return true;
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  const struct {
    const char* name;
    uint16_t pages;
    uint8_t tiles;
    const char* text;
  } cases[] = {
      {"list", 6, 1, "1-3,5"},        {"tile", 6, 6, "3:2"},          {"range-tile", 6, 4, "2-4:3"},
      {"tile-range", 6, 4, "2:3-4"},  {"same-page", 6, 6, "3:1-3:4"}, {"open", 6, 1, "4-"},
      {"big", 3, 2, "1-99999:70000"},
  };
  for (const auto& c : cases) {
    fuzzkit::Writer w;
    w.U16(c.pages).U8(1).U16(c.tiles).Text(c.text);
    seeds.push_back({c.name, w.Str()});
  }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  fuzzkit::Input in(data, size);
  const int32_t pages = static_cast<int32_t>(in.U16() % 2048) - 8;  // a few negative counts too
  std::vector<int16_t> tiles(in.U8());
  for (int16_t& t : tiles) t = in.S16();
  const std::string text = in.Text();

  printing::PrintSelection selection;
  FUZZ_CHECK(printing::ParsePageRange(text.c_str(), pages, tiles, selection));
  FUZZ_CHECK(selection.rangeText == text);
  FUZZ_CHECK(selection.tileMasks.size() == static_cast<size_t>(std::max(pages, 0)));
  FUZZ_CHECK(selection.pageMask.size() <= static_cast<size_t>(printing::kMaxSelectionNumber));
  FUZZ_CHECK(OnlyZerosAndOnes(selection.pageMask));
  FUZZ_CHECK(selection.pageMask.empty() || selection.pageMask.back() == '1');
  for (const std::string& mask : selection.tileMasks) {
    FUZZ_CHECK(mask == "A" || (mask.size() <= static_cast<size_t>(printing::kMaxSelectionNumber) &&
                               OnlyZerosAndOnes(mask)));
  }
  const int32_t selected = printing::CountSelectedPages(selection);
  FUZZ_CHECK(selected >= 0 && static_cast<size_t>(selected) <= selection.pageMask.size());

  std::set<int32_t> named;
  if (PlainList(text, named)) {
    const int32_t highest = named.empty() ? 0 : *named.rbegin();
    FUZZ_CHECK(selection.pageMask.size() == static_cast<size_t>(highest));
    for (int32_t page = 1; page <= highest; ++page) {
      FUZZ_CHECK((selection.pageMask[static_cast<size_t>(page - 1)] == '1') ==
                 (named.count(page) == 1));
    }
    for (const std::string& mask : selection.tileMasks) FUZZ_CHECK(mask == "A");
  }

  // A range the dialog accepts starts with a page number and names pages of the count only.
  if (printing::ValidatePageRange(text, pages)) {
    FUZZ_CHECK(!text.empty() && text[0] >= '0' && text[0] <= '9');
    FUZZ_CHECK(static_cast<int32_t>(selection.pageMask.size()) <= std::max(pages, 0));
  }
  std::string sorter(std::min<size_t>(text.size(), 64), '0');
  for (size_t i = 0; i < sorter.size(); ++i) sorter[i] = (text[i] & 1) ? '1' : '0';
  const std::string range = printing::SelectionToRangeText(sorter);
  FUZZ_CHECK(sorter.find('1') == std::string::npos ||
             printing::ValidatePageRange(range, int32_t(sorter.size())));

  // The mask builder alone, with any count.
  const std::string mask = printing::BuildSelectionMask(text, in.S32());
  FUZZ_CHECK(mask.size() <= static_cast<size_t>(printing::kMaxSelectionNumber));
  FUZZ_CHECK(OnlyZerosAndOnes(mask));
  return 0;
}
