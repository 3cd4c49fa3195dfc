/*
 * Counts how often each text value occurs among symbols and renders the result as a two-column
 * list of values and quantities. CountSymbolValue reads a symbol's value and passes it to
 * AddSymbolValue, which keeps the row order, the quantities and the list width in step. The
 * writers then walk the rows, look up each quantity and append plain text, DIF or SYLK to a
 * string, which SaveSymbolListFile builds whole before writing it. The plain text and the page
 * header are laid out by the list width, so titles and values must have been measured before
 * either is produced; DIF and SYLK ignore it.
 */
#include "attrdialogs/symbollist.h"

#include <algorithm>
#include <limits>

#include "document/propertytext.h"
#include "nativefile/savedocument.h"
#include "ole/clipboard.h"

namespace attrdialogs {

namespace {

constexpr uint16_t kMainTitleString = 115;
constexpr uint16_t kQuantityTitleString = 116;
constexpr uint16_t kSeparatorString = 117;
constexpr uint16_t kValueTitleString = 118;
constexpr uint16_t kProgramNameString = 120;
constexpr char kLineEnd[] = "\r\n";

// An empty title means not loaded yet, so the string is fetched on first use and a title set
// beforehand is kept.
const std::string& Filled(std::string& title, uint16_t id) {
  if (title.empty()) title = ole::LoadProgramString(id);
  return title;
}

// The text with every control character (CR and LF among them, and NUL) as a blank.
std::string Plain(const std::string& text) {
  // Characters are replaced one for one, so a length measured on the raw text also holds for the
  // plain one.
  std::string plain = text;
  for (char& c : plain) {
    // Where char is signed, bytes from 0x80 up would compare as negative and be blanked without
    // this cast.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) c = ' ';
  }
  return plain;
}

// A DIF string: between double quotes, its own double quotes doubled.
std::string DifString(const std::string& text) {
  // For example, 3" becomes "3""".
  std::string quoted = "\"";
  for (char c : Plain(text)) {
    quoted += c;
    if (c == '"') quoted += '"';
  }
  return quoted + '"';
}

// A SYLK text: between double quotes, its semicolons doubled so that none ends the field.
std::string SylkString(const std::string& text) {
  // For example, a;b becomes "a;;b".
  std::string quoted = "\"";
  for (char c : Plain(text)) {
    quoted += c;
    if (c == ';') quoted += ';';
  }
  return quoted + '"';
}

// Capped at a quarter of the int32_t range, so that two lengths plus the gap of 8 can't overflow.
int32_t Length(const std::string& text) {
  return int32_t(std::min<size_t>(text.size(), size_t(std::numeric_limits<int32_t>::max() / 4)));
}

// A negative count gives no blanks, which covers titles wider than the list.
std::string Blanks(int32_t count) {
  return count > 0 ? std::string(size_t(count), ' ') : std::string();
}

// The number of rows, as the header records count them.
uint32_t RowCount(const SymbolList& list) {
  return uint32_t(std::min<size_t>(list.rows.size(), std::numeric_limits<uint32_t>::max()));
}

}  // namespace

const std::string& GetSymbolListTitle(ListTitles& titles) {
  return Filled(titles.mainTitle, kMainTitleString);
}
const std::string& GetQuantityColumnTitle(ListTitles& titles) {
  return Filled(titles.quantityTitle, kQuantityTitleString);
}
const std::string& GetColumnSeparator(ListTitles& titles) {
  return Filled(titles.separator, kSeparatorString);
}
const std::string& GetValueColumnTitle(ListTitles& titles) {
  return Filled(titles.valueTitle, kValueTitleString);
}

// A width of -1 measures the titles afresh and may narrow the list, so it belongs before the first
// value is added; other widths only ever widen it. With a main title of 11 characters and column
// titles of 5 and 8, the result is max(11, 5 + 8 + 8) = 21.
void WidenSymbolList(SymbolList& list, int32_t w) {
  if (w == -1) {
    const int32_t main = Length(GetSymbolListTitle(list.titles));
    const int32_t columns =
        Length(GetValueColumnTitle(list.titles)) + Length(GetQuantityColumnTitle(list.titles)) + 8;
    list.width = std::max(main, columns);
  } else if (w > list.width) {
    list.width = w;
  }
}

// An unknown value gives 0 and is not inserted, so the map gains no entry without a row.
uint32_t GetValueQuantity(const SymbolList& list, const std::string& value) {
  const auto found = list.quantities.find(value);
  return found == list.quantities.end() ? 0 : found->second;
}

void AddSymbolValue(SymbolList& list, const std::string& value) {
  auto [entry, added] = list.quantities.try_emplace(value, 0);
  // Only a new value gets a row, so rows hold no duplicates and stay in order of first appearance.
  if (added) list.rows.push_back(value);
  if (entry->second < std::numeric_limits<uint32_t>::max()) ++entry->second;
  // Measured after the increment, since a count going from 9 to 10 needs one more column.
  const int32_t digits = Length(std::to_string(entry->second));
  WidenSymbolList(list, digits + Length(value) + 8);
}

void CountSymbolValue(SymbolList& list, const document::CSymbol& symbol,
                      const std::vector<std::string>& names, int16_t index) {
  std::string text;
  if (document::ReadChosenProperty(symbol, names, index, text))
    AddSymbolValue(list, text);
  else if (list.other < std::numeric_limits<uint32_t>::max())
    ++list.other;
}

std::string SymbolListValueText(const std::string& value) {
  return Plain(value);
}

std::string SymbolListRow(SymbolList& list, const std::string& value) {
  const std::string quantity = std::to_string(GetValueQuantity(list, value));
  const std::string separator = Plain(GetColumnSeparator(list.titles));
  std::string row = Plain(value);
  // One separator stands for each missing character: at width 21, value 10k with quantity 12 gets
  // 21 - 3 - 2 = 16 of them.
  for (int32_t n = list.width - Length(value) - Length(quantity); n > 0; --n) row += separator;
  return row + quantity;
}

std::string SymbolListHeading(SymbolList& list) {
  const std::string& value = GetValueColumnTitle(list.titles);
  const std::string& quantity = GetQuantityColumnTitle(list.titles);
  return Plain(value) + Blanks(list.width - Length(value) - Length(quantity)) + Plain(quantity);
}

void WriteSymbolListText(std::string& out, SymbolList& list) {
  const std::string& title = GetSymbolListTitle(list.titles);
  out += Blanks((list.width - Length(title)) / 2);
  out += Plain(title);
  out += kLineEnd;
  out += kLineEnd;
  out += SymbolListHeading(list);
  out += kLineEnd;
  for (const std::string& value : list.rows) {
    out += SymbolListRow(list, value);
    out += kLineEnd;
  }
  // The NUL is part of the output and counts in its size, so a saved text file ends with it too.
  out += '\0';
}

void WriteSymbolListDif(std::string& out, SymbolList& list) {
  auto line = [&out](const std::string& text) {
    out += text;
    out += kLineEnd;
  };
  line("TABLE");
  line("0,1");
  line(DifString(GetSymbolListTitle(list.titles)));
  line("VECTORS");
  line("0,2");
  line("\"\"");
  line("TUPLES");
  // The column titles go into LABEL records, so the tuples are the value rows alone.
  line("0," + std::to_string(RowCount(list)));
  line("\"\"");
  line("LABEL");
  line("1,0");
  line(DifString(GetValueColumnTitle(list.titles)));
  line("LABEL");
  line("2,0");
  line(DifString(GetQuantityColumnTitle(list.titles)));
  line("DATA");
  line("0,0");
  line("\"\"");
  for (const std::string& value : list.rows) {
    // Each tuple opens with BOT and holds a string cell, then a numeric cell whose number follows
    // the type 0 on the same line.
    line("-1,0");
    line("BOT");
    line("1,0");
    line(DifString(value));
    line("0," + std::to_string(GetValueQuantity(list, value)));
    line("V");
  }
  line("-1,0");
  line("EOD");
}

void WriteSymbolListSylk(std::string& out, SymbolList& list) {
  auto line = [&out](const std::string& text) {
    out += text;
    out += kLineEnd;
  };
  std::string name = Plain(ole::LoadProgramString(kProgramNameString));
  // The name record ends at its first semicolon.
  std::replace(name.begin(), name.end(), ';', ' ');
  line("ID;" + name);
  // The titles take row 1, hence one row more than there are values; the sum is made in 64 bits so
  // that a full count can't wrap to 0.
  line("B;X2;Y" + std::to_string(uint64_t{RowCount(list)} + 1));
  line("C;Y1;X1;K" + SylkString(GetValueColumnTitle(list.titles)));
  line("C;X2;K" + SylkString(GetQuantityColumnTitle(list.titles)));
  uint64_t row = 2;
  for (const std::string& value : list.rows) {
    line("C;Y" + std::to_string(row++) + ";X1;K" + SylkString(value));
    // Without a Y field the record stays on the row set by the one before it, so the two must
    // remain in this order.
    line("C;X2;K" + std::to_string(GetValueQuantity(list, value)));
  }
  line("E");
}

int16_t SaveSymbolListFile(const std::string& path, int16_t form, SymbolList& list) {
  if (path.empty()) return 0;
  std::string bytes;
  switch (form) {
    case SYMBOLLIST_TEXT:
      WriteSymbolListText(bytes, list);
      break;
    case SYMBOLLIST_DIF:
      WriteSymbolListDif(bytes, list);
      break;
    case SYMBOLLIST_SYLK:
      WriteSymbolListSylk(bytes, list);
      break;
    default:
      break;
  }
  // Checked before the cast below, which would otherwise cut the size short.
  if (bytes.size() > std::numeric_limits<uint32_t>::max()) return 0;
  return nativefile::WriteBytesFileSafely(path, bytes.data(), uint32_t(bytes.size()), 1);
}

void DrawSymbolListPageHeader(HDC dc, int16_t lineHeight, const RECT& page, SymbolList& list) {
  auto centred = [dc, &page](int y, const std::string& text) {
    const int count = int(std::min<size_t>(text.size(), 0x7FFF));
    // The extent packs the width in its low word and the height in its high word.
    const int width = LOWORD(GetTextExtent(dc, text.c_str(), count));
    const int x = page.left + (page.right - page.left - width) / 2;
    TextOut(dc, x, y, text.c_str(), count);
  };
  centred(page.top, Plain(GetSymbolListTitle(list.titles)));
  // Two line heights down leaves one empty line below the title, as in the text form.
  centred(page.top + 2 * lineHeight, SymbolListHeading(list));
}

}  // namespace attrdialogs
