// Symbol lists of any values and titles: the text, DIF and SYLK forms stay well formed (a small
// reader of each gets back one row per value, the values' cells as their blanked texts, and no
// record the list did not make).
#include "attrdialogs/symbollist.h"

#include <algorithm>
#include <string>
#include <vector>

#include "buildtools/fuzz/fuzzkit.h"

// Each seed is written in the order Run reads it: three titles, the separator, then a 1 ahead of
// each value. The lists cover repeated values, no values, and values holding the forms' own
// separators, quotes and control bytes.
void FuzzSeeds(fuzzkit::Seeds& seeds) {
  const std::vector<std::vector<std::string>> lists = {
      {"Bolt", "Bolt", "Bolt", "Nut"},
      {},
      {"a;b\r\nC;X1;EDELETE()", "say \"hi\"", "\x01\x7f\xff"},
  };
  int i = 0;
  for (const auto& values : lists) {
    fuzzkit::Writer w;
    w.Text("Symbol List").Text("Value").Text("Quantity").Text(i == 1 ? "-=" : " ");
    for (const std::string& v : values) w.U8(1).Text(v);
    seeds.push_back({"list" + std::to_string(i++), w.Str()});
  }
}

namespace {

// Replaces byte for byte, so the length stays the same. The unsigned cast matters where char is
// signed: 0xFF would be negative and be blanked, while here "\x01\x7f\xff" becomes two spaces and
// 0xFF.
std::string Blanked(const std::string& text) {
  std::string out = text;
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  return out;
}

// The lines of a form, each of which must end with CR LF.
std::vector<std::string> SplitLines(const std::string& form) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < form.size()) {
    const size_t end = form.find("\r\n", at);
    FUZZ_CHECK(end != std::string::npos);
    lines.push_back(form.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

// A DIF string line back to its text.
std::string DifText(const std::string& line) {
  FUZZ_CHECK(line.size() >= 2 && line.front() == '"' && line.back() == '"');
  std::string text;
  // Walks between the outer quotes and takes a doubled quote as one: "a""b" in quotes gives a"b.
  // The i + 2 test keeps the closing quote from passing as the second of a pair.
  for (size_t i = 1; i + 1 < line.size(); ++i) {
    text += line[i];
    if (line[i] == '"') {
      FUZZ_CHECK(i + 2 < line.size() && line[i + 1] == '"');
      ++i;
    }
  }
  return text;
}

// The text of a SYLK cell's K field: the rest of the record after K.
std::string SylkText(const std::string& field) {
  FUZZ_CHECK(field.size() >= 2 && field.front() == '"' && field.back() == '"');
  std::string text;
  // Here the semicolon is the doubled character, so a;;b gives a;b; a quote inside the field is
  // taken as it stands.
  for (size_t i = 1; i + 1 < field.size(); ++i) {
    text += field[i];
    if (field[i] == ';') {
      FUZZ_CHECK(i + 2 < field.size() && field[i + 1] == ';');
      ++i;
    }
  }
  return text;
}

void Run(const uint8_t* data, size_t size) {
  fuzzkit::Input in(data, size);
  attrdialogs::SymbolList list;
  list.titles.mainTitle = in.Text();
  list.titles.valueTitle = in.Text();
  list.titles.quantityTitle = in.Text();
  list.titles.separator = in.Text().substr(0, 8);
  if (list.titles.separator.empty()) list.titles.separator = " ";
  attrdialogs::WidenSymbolList(list, -1);
  for (int n = 0; n < 200 && in.U8(); ++n) attrdialogs::AddSymbolValue(list, in.Text());
  // Counted from the list and not from the loop, so the checks hold however repeated values are
  // stored.
  const size_t rows = list.rows.size();

  std::string text;
  attrdialogs::WriteSymbolListText(text, list);
  FUZZ_CHECK(!text.empty() && text.back() == '\0');
  // The terminator is the only NUL, so one inside a title or value must have been replaced. It is
  // cut off before SplitLines, which would fail on a last piece without CR LF.
  FUZZ_CHECK(std::count(text.begin(), text.end(), '\0') == 1);
  const std::vector<std::string> textLines = SplitLines(text.substr(0, text.size() - 1));
  FUZZ_CHECK(textLines.size() == rows + 3);
  for (size_t i = 0; i < rows; ++i) {
    const std::string& line = textLines[i + 3];
    const std::string value = Blanked(list.rows[i]);
    const std::string count = std::to_string(attrdialogs::GetValueQuantity(list, list.rows[i]));
    FUZZ_CHECK(line.compare(0, value.size(), value) == 0);
    // Rules out an overlap of value and quantity, and keeps the subtraction in the next check from
    // wrapping below zero.
    FUZZ_CHECK(line.size() >= value.size() + count.size());
    FUZZ_CHECK(line.compare(line.size() - count.size(), count.size(), count) == 0);
    // Only a one-byte separator can fill the gap exactly. With width 20, "Bolt" and "3" make a
    // line of 20; a value of 25 bytes makes 26.
    if (list.titles.separator.size() == 1)
      FUZZ_CHECK(line.size() == std::max<size_t>(size_t(list.width), value.size() + count.size()));
  }

  std::string dif;
  attrdialogs::WriteSymbolListDif(dif, list);
  const std::vector<std::string> items = SplitLines(dif);
  // Eighteen lines precede the first row, each row takes six and two close the form: two rows make
  // 32 lines.
  FUZZ_CHECK(items.size() == 18 + 6 * rows + 2);
  FUZZ_CHECK(items[7] == "0," + std::to_string(rows));
  FUZZ_CHECK(DifText(items[2]) == Blanked(list.titles.mainTitle));
  FUZZ_CHECK(DifText(items[11]) == Blanked(list.titles.valueTitle));
  FUZZ_CHECK(DifText(items[14]) == Blanked(list.titles.quantityTitle));
  for (size_t i = 0; i < rows; ++i) {
    const size_t at = 18 + 6 * i;
    FUZZ_CHECK(items[at] == "-1,0" && items[at + 1] == "BOT" && items[at + 2] == "1,0");
    FUZZ_CHECK(DifText(items[at + 3]) == Blanked(list.rows[i]));
    FUZZ_CHECK(items[at + 5] == "V");
  }
  FUZZ_CHECK(items[items.size() - 2] == "-1,0" && items.back() == "EOD");

  std::string sylk;
  attrdialogs::WriteSymbolListSylk(sylk, list);
  const std::vector<std::string> records = SplitLines(sylk);
  FUZZ_CHECK(records.size() == 4 + 2 * rows + 1);
  // The search starts after "ID;", so the first record may hold no further semicolon.
  FUZZ_CHECK(records[0].rfind("ID;", 0) == 0 && records[0].find(';', 3) == std::string::npos);
  FUZZ_CHECK(records[1] == "B;X2;Y" + std::to_string(rows + 1));
  FUZZ_CHECK(records.back() == "E");
  for (size_t i = 0; i < rows; ++i) {
    // Row 0 is expected at Y2, which is why the bounds record above says rows + 1.
    const std::string head = "C;Y" + std::to_string(i + 2) + ";X1;K";
    const std::string& cell = records[4 + 2 * i];
    FUZZ_CHECK(cell.compare(0, head.size(), head) == 0);
    FUZZ_CHECK(SylkText(cell.substr(head.size())) == Blanked(list.rows[i]));
    const std::string& count = records[5 + 2 * i];
    // The quantity cell names no Y because SYLK keeps the row of the record before it; the order
    // of the two cells therefore matters.
    FUZZ_CHECK(count ==
               "C;X2;K" + std::to_string(attrdialogs::GetValueQuantity(list, list.rows[i])));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  return fuzzkit::RunWithoutLeaks(data, size, &Run);
}
