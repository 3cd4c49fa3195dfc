// Measurement text typed into fields (also read strictly, as a field reads it),
// the stored text form of units, and
// numbers in the user's notation, read under the separators a WIN.INI gives
// and under both code pages: a failed parse leaves the value and the unit as
// they were, and every parser stops inside its text.
//
// Input: a flag byte (bit 0 code page 932), the field's unit (a table row),
// the decimal, thousands and list separators, the decimals of ParseFixed, then
// the text.
#include "foundation/units.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "buildtools/fuzz/fuzzkit.h"
#include "foundation/locale.h"
#include "foundation/unitparse.h"
#include "platform/platform.h"

namespace {

using namespace foundation;

// The separators are written to WIN.INI only when they change, as a person
// changes them rarely.
void UseSeparators(char decimal, char thousand, char list) {
  static std::string last;
  std::string intl = std::string("[intl]\r\nsDecimal=") + (decimal ? std::string(1, decimal) : "") +
                     "\r\nsThousand=" + (thousand ? std::string(1, thousand) : "") +
                     "\r\nsList=" + (list ? std::string(1, list) : "") + "\r\n";
  if (intl == last) return;
  last = intl;
  std::string path = fuzzkit::Home() + "/drive_c/WINDOWS/WIN.INI";
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(intl.data(), 1, intl.size(), f);
    std::fclose(f);
  }
  platform::ResetForTests();
  GetDecimalSeparator();
  GetThousandSeparator();
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  struct {
    const char* name;
    uint8_t unit;
    char decimal, thousand, list;
    const char* text;
  } cases[] = {
      {"feet-inches", 13, '.', ',', ';', "5 ft;3 in"},
      {"centimeters", 0, '.', ',', ',', "2.5 cm"},
      {"comma-decimal", 0, ',', '.', ';', "1,5"},
      {"compound", 13, '.', ',', ',', "5 ft cm"},
      {"huge", 0, '.', ',', ',', "-99999999999999999999 mm"},
      {"angle", 11, '.', ',', ',', "45 rad"},
      {"stored-builtin", 0, '.', ',', ',', "B41~8~\x04"},
      {"stored-derived", 0, '.', ',', ',',
       "A41~minutes, seconds~6.5000000000000000~1.0000000000000000~min~60~sec~\x03~\xF1"},
  };
  for (const auto& c : cases) {
    fuzzkit::Writer w;
    w.U8(0).U8(c.unit).U8(uint8_t(c.decimal)).U8(uint8_t(c.thousand)).U8(uint8_t(c.list));
    w.U8(2).Bytes(c.text);
    seeds.push_back({c.name, w.Str()});
  }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  static bool registered = false;
  if (!registered) {
    registered = true;
    InitUnitRegistry();
  }
  fuzzkit::Input in(data, size);
  uint8_t flags = in.U8();
  int16_t row = int16_t(in.U8() % kUnitTableSize);
  char decimal = char(in.U8()), thousand = char(in.U8()), list = char(in.U8());
  int16_t decimals = int16_t(int8_t(in.U8()));
  std::string text(in.Rest());
  text = text.substr(0, text.find('\0'));
  UseSeparators(decimal, thousand, list);
  platform::SetAnsiCodePageForTests(flags & 1 ? 932 : 1252);
  const char* begin = text.c_str();
  const char* end = begin + text.size();

  UnitDef unit;
  LoadUnitDef(row, unit);
  UnitDef before = unit;
  MeasureTokenizer tokenizer;
  int32_t value = 1234;
  if (!ParseMeasurementText(value, begin, unit, tokenizer)) {
    FUZZ_CHECK(value == 1234 && UnitDefsEqual(unit, before) && unit.name == before.name);
  }

  // The strict reader of fields: refused text changes nothing, accepted text is
  // what the parser reads too, within the 32-bit range.
  UnitDef strictUnit = before;
  int32_t strict = 1234;
  if (ParseWholeMeasurementText(strict, begin, strictUnit, tokenizer)) {
    UnitDef again = before;
    int32_t loose = 0;
    FUZZ_CHECK(ParseMeasurementText(loose, begin, again, tokenizer) && loose == strict);
    FUZZ_CHECK(strict > -2147483647 && strict < 2147483647);
  } else {
    FUZZ_CHECK(strict == 1234 && strictUnit.name == before.name);
  }

  int16_t v16 = 0;
  const char* p = ParseShort(begin, &v16);
  FUZZ_CHECK(p >= begin && p <= end);
  int32_t v32 = 0;
  p = ParseFixed(begin, &v32, decimals);
  FUZZ_CHECK(p >= begin && p <= end && v32 != INT32_MIN);
  ParseLocaleNumber(begin);
  char out[64];
  std::memset(out, 0x7F, sizeof out);
  FormatFixed(v32, out, int16_t(uint8_t(decimals) % 16), decimals);
  FUZZ_CHECK(std::memchr(out, 0, sizeof out) != nullptr);

  UnitDef stored;
  if (ParseUnitDefText(begin, stored)) {
    std::string form;
    FormatUnitDefText(form, stored);
    FUZZ_CHECK(form.size() <= 119);
    UnitDef again;
    (void)ParseUnitDefText(form.c_str(), again);
  }
  platform::SetAnsiCodePageForTests(1252);
  return 0;
}
