// The custom unit list of a drawing's settings list: the input is the data of one chunk, read
// as the unit list item's data (what follows the item's kind). A list that reads holds only
// custom drawing units with at most 15 decimals, a refused list adds none of its units, and a
// list read is written, read back and written again to the same bytes.
#include <string>

#include "buildtools/fuzz/fuzzkit.h"
#include "foundation/units.h"
#include "nativefile/unitlistrecord.h"
#include "stream/drawingstream.h"
#include "stream/fuzz/streamkit.h"
#include "stream/tokens.h"
#include "win/windows.h"

namespace {

using stream::CDrawingStream;

int16_t ReadForm(const std::string& form, nativefile::CUnitListRecord& record) {
  HGLOBAL block = streamkit::BlockOf(form);
  if (!block) return 0;
  int16_t result = 0;
  {
    CDrawingStream stream(0, stream::STREAMFLAG_MEMORY_ARG, nullptr, 0, 0);
    if (stream.OpenForRead(nullptr, block)) {
      stream.AscendChunk(0);
      uint32_t isList = 0, id = 0;
      if (stream.DescendChunk(isList, id) == 1) result = record.Read(stream);
      stream.Close(0, nullptr);
    }
  }
  GlobalFree(block);
  return result;
}

std::string Write(const nativefile::CUnitListRecord& record) {
  return streamkit::WriteChunk([&](CDrawingStream& s) { return record.Write(s) == 1; });
}

void CheckUnits(nativefile::CUnitListRecord& record) {
  foundation::CUnitCollection& units = record.Units();
  if (units.First()) return;
  std::string name;
  for (bool last = false; !last;) {
    last = units.Next(name, false);
    foundation::UnitDef unit;
    FUZZ_CHECK(units.Find(unit, name.c_str()));
    FUZZ_CHECK(!unit.name.empty() && unit.decimals <= 15);
    FUZZ_CHECK((unit.flags & 0xE0) == 0xE0);
    FUZZ_CHECK(unit.firstFactor > 0 && unit.secondFactor > 0);
  }
}

void Run(const uint8_t* data, size_t size) {
  nativefile::CUnitListRecord record;
  const std::string form =
      streamkit::FormOf(std::string(reinterpret_cast<const char*>(data), size));
  if (!ReadForm(form, record)) {
    FUZZ_CHECK(record.Units().GetCount() == 0);
    return;
  }
  CheckUnits(record);
  const std::string once = Write(record);
  if (once.empty()) return;
  nativefile::CUnitListRecord again;
  FUZZ_CHECK(ReadForm(once, again) == 1);
  FUZZ_CHECK(again.Units().GetCount() == record.Units().GetCount());
  FUZZ_CHECK(Write(again) == once);
}

std::string UnitText(const char* name, double factor, int decimals, int minor) {
  foundation::UnitDef unit;
  unit.name = name;
  unit.firstFactor = factor;
  unit.abbreviation = "ab";
  unit.secondAbbreviation = minor ? "cd" : "";
  unit.minorCount = int16_t(minor);
  unit.decimals = uint8_t(decimals);
  unit.flags = uint8_t(0xE0 | (minor ? foundation::UNITF_COMPOUND : 0) | 1);
  std::string text;
  foundation::FormatUnitDefText(text, unit);
  return text;
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  fuzzkit::Writer empty;
  empty.U32(nativefile::TOKEN_UNIT_LIST).U16(0).U32(nativefile::TOKEN_UNIT_LIST_END);
  empty.U32(nativefile::TOKEN_ITEM_END);
  seeds.push_back({"empty", empty.Str()});
  fuzzkit::Writer two;
  two.U32(0x80000300).U32(50).U32(2).Bytes("ab").U32(0x80000301);
  two.U32(nativefile::TOKEN_UNIT_LIST).U16(2);
  for (const std::string& text : {UnitText("cubits", 0.5, 3, 0), UnitText("hands", 4.0, 1, 12)}) {
    two.U16(uint16_t(text.size() + 1)).Bytes(text).U8(0);
  }
  two.U32(nativefile::TOKEN_UNIT_LIST_END).U32(nativefile::TOKEN_ITEM_END);
  seeds.push_back({"two-units-after-a-foreign-group", two.Str()});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  return fuzzkit::RunWithoutLeaks(data, size, &Run);
}
