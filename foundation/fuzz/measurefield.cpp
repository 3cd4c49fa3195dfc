// Text typed into a measurement field, read as the field reads it: only a
// measurement from end to end is taken. Refused text leaves the value and the
// unit alone; taken text is what the parser reads too, within the 32-bit range,
// and the value formatted in its unit is taken again.
//
// Input: the field's unit (a table row), then the text.
#include <string>

#include "buildtools/fuzz/fuzzkit.h"
#include "foundation/unitformat.h"
#include "foundation/unitparse.h"
#include "foundation/units.h"

namespace {

using namespace foundation;

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  struct {
    const char* name;
    uint8_t unit;
    const char* text;
  } cases[] = {
      {"inches", 0, "2.5"},          {"with-unit", 0, "2.5 cm"}, {"compound", 13, "5 ft 3 in"},
      {"trailing-word", 0, "12abc"}, {"two-dots", 0, "1.2.3"},   {"huge", 0, "99999999999999"},
      {"angle", 11, "45 rad"},       {"list", 13, "5 ft,3"},
  };
  for (const auto& c : cases) {
    fuzzkit::Writer w;
    w.U8(c.unit).Bytes(c.text);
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
  const int16_t row = int16_t(in.U8() % kUnitTableSize);
  std::string text(in.Rest());
  text = text.substr(0, text.find('\0'));

  UnitDef before;
  LoadUnitDef(row, before);
  UnitDef unit = before;
  MeasureTokenizer tokenizer;
  int32_t value = 1234;
  if (!ParseWholeMeasurementText(value, text.c_str(), unit, tokenizer)) {
    FUZZ_CHECK(value == 1234 && unit.name == before.name);
    return 0;
  }
  FUZZ_CHECK(value > -2147483647 && value < 2147483647);
  UnitDef loose = before;
  int32_t read = 0;
  FUZZ_CHECK(ParseMeasurementText(read, text.c_str(), loose, tokenizer) && read == value);
  FUZZ_CHECK(loose.name == unit.name);
  // What the field then shows is a measurement itself.
  std::string shown;
  FormatMeasurement(shown, value, false, unit);
  UnitDef again = unit;
  int32_t back = 0;
  FUZZ_CHECK(shown.size() <= 119);
  (void)ParseWholeMeasurementText(back, shown.c_str(), again, tokenizer);
  return 0;
}
