// The custom unit list of a drawing's settings list: its bytes, a round trip of custom units,
// tokens around the list passed over, and damaged lists refused without a unit registered.
#include "nativefile/unitlistrecord.h"

#include <gtest/gtest.h>

#include <string>

#include "document/drawing.h"
#include "foundation/units.h"
#include "nativefile/itemlistpart.h"
#include "stream/fuzz/streamkit.h"
#include "stream/tokens.h"

namespace nativefile {
namespace {

using streamkit::Le16;
using streamkit::Le32;

// Runs only the record's own Write inside a chunk and returns that chunk's data, so tests can
// compare exact bytes.
std::string Written(const CUnitListRecord& record) {
  return streamkit::ChunkData(
      streamkit::WriteChunk([&](stream::CDrawingStream& s) { return record.Write(s) == 1; }));
}

// Reads the chunk data as an item's data (what follows its kind); the record's result.
int16_t ReadInto(CUnitListRecord& record, const std::string& data, uint32_t* error = nullptr) {
  HGLOBAL block = streamkit::BlockOf(streamkit::FormOf(data));
  // Stays -1 when the stream does not open or no chunk is entered, so a test can tell that Read
  // was never reached from a refusal, which is 0.
  int16_t result = -1;
  {
    // The inner scope ends the stream's life before the memory block it reads from is freed.
    stream::CDrawingStream stream(0, stream::STREAMFLAG_MEMORY_ARG, nullptr, 0, 0);
    if (stream.OpenForRead(nullptr, block)) {
      stream.AscendChunk(0);
      uint32_t isList = 0, id = 0;
      if (stream.DescendChunk(isList, id) == 1) result = record.Read(stream);
      if (error) *error = uint32_t(stream.ErrorCode());
      stream.Close(0, nullptr);
    }
  }
  GlobalFree(block);
  return result;
}

// The abbreviation is the first two characters of the name, "cu" for "cubits", so a name needs at
// least two.
foundation::UnitDef CustomUnit(const char* name, double factor, uint8_t decimals) {
  foundation::UnitDef unit;
  unit.name = name;
  unit.firstFactor = factor;
  unit.secondFactor = 1.0;
  unit.abbreviation = std::string(name, 2);
  unit.decimals = decimals;
  // The base unit shares one word with the flag bits, so it is combined with them here.
  unit.flags = foundation::UNITF_LINEAR | foundation::UNITF_DERIVED | foundation::UNITF_DRAWING |
               foundation::UNIT_CENTIMETERS;
  return unit;
}

// The text form that the record stores for a unit; expected bytes are built from it instead of
// being spelled out.
std::string Text(const foundation::UnitDef& unit) {
  std::string text;
  foundation::FormatUnitDefText(text, unit);
  return text;
}

// The length is given because the bytes contain zeros, and a plain C string would end at the first
// one. Two tokens of four bytes around a two-byte count make 10.
const std::string kEmptyList("\x08\x11\x00\x80\x00\x00\x09\x11\x00\x80", 10);
const std::string kItemEnd = Le32(TOKEN_ITEM_END);

TEST(UnitListRecord, AnEmptyListIsTheTwoTokensAroundACountOfZero) {
  CUnitListRecord record;
  EXPECT_EQ(Written(record), kEmptyList + kItemEnd);
  CUnitListRecord back;
  EXPECT_EQ(ReadInto(back, kEmptyList + kItemEnd), 1);
  EXPECT_EQ(back.Status(), 1);
  EXPECT_EQ(back.Units().GetCount(), 0);
}

TEST(UnitListRecord, EachTextIsWrittenWithItsLengthPlusOneAndItsZeroByte) {
  CUnitListRecord record;
  const foundation::UnitDef unit = CustomUnit("cubits", 0.5, 3);
  ASSERT_TRUE(record.Units().Add(unit));
  // The stored length counts the closing zero byte, hence size() + 1 in front of a text of size()
  // characters.
  const std::string text = Text(unit);
  const std::string expected = Le32(TOKEN_UNIT_LIST) + Le16(1) + Le16(uint16_t(text.size() + 1)) +
                               text + std::string(1, '\0') + Le32(TOKEN_UNIT_LIST_END) + kItemEnd;
  EXPECT_EQ(Written(record), expected);
}

TEST(UnitListRecord, TwoCustomUnitsComeBackEqualAndForeignTokensAreSkipped) {
  CUnitListRecord record;
  const foundation::UnitDef a = CustomUnit("cubits", 0.5, 3);
  const foundation::UnitDef b = CustomUnit("spans", 2.25, 0);
  ASSERT_TRUE(record.Units().Add(a));
  ASSERT_TRUE(record.Units().Add(b));
  std::string data = Written(record);
  // A foreign group before the list and a record inside it, each with their content.
  const std::string foreign = Le32(0x80000300) + Le32(50) + Le32(3) + "abc" + Le32(0x80000301);
  data = foreign + data;
  // The last 8 bytes are the list's end token and the item's end token, four each. Inserting
  // before them puts the foreign record inside the list, after the second unit.
  data.insert(data.size() - 8, Le32(77) + Le32(2) + "zz");
  CUnitListRecord back;
  ASSERT_EQ(ReadInto(back, data), 1);
  ASSERT_EQ(back.Units().GetCount(), 2);
  foundation::UnitDef got;
  ASSERT_TRUE(back.Units().Find(got, "cubits"));
  EXPECT_TRUE(foundation::UnitDefsEqual(got, a));
  ASSERT_TRUE(back.Units().Find(got, "spans"));
  EXPECT_TRUE(foundation::UnitDefsEqual(got, b));
  // Units that come from a file do not count as a change to the collection.
  EXPECT_EQ(back.Units().IsModified(), 0);
}

TEST(UnitListRecord, DamagedListsAreRefusedAndRegisterNothing) {
  const std::string good = Text(CustomUnit("cubits", 0.5, 3));
  // Announces two units and supplies a good first one, so each case below damages only the second.
  // A reader that registered units as it went would leave "cubits" behind and fail the count
  // check.
  const std::string head = Le32(TOKEN_UNIT_LIST) + Le16(2) + Le16(uint16_t(good.size() + 1)) +
                           good + std::string(1, '\0');
  // The length is passed apart from the text so that a case can state a wrong one, such as 400 for
  // the five characters of "spans".
  auto entry = [](const std::string& text, uint16_t length) { return Le16(length) + text; };
  std::string badDecimals = Text(CustomUnit("spans", 2.0, 3));
  // The decimals byte is third from the end of the text and holds the number plus one, so 18
  // stands for 17.
  badDecimals[badDecimals.size() - 3] = char(17 + 1);  // 17 decimals
  std::string badFactor = Text(CustomUnit("spans", 2.0, 3));
  const size_t at = badFactor.find("~2");
  ASSERT_NE(at, std::string::npos);
  // Turns "~2" into "~-2", which makes the text one character longer; the table takes its length
  // from the changed string, so only the factor is wrong.
  badFactor.replace(at + 1, 1, "-2");
  const struct {
    const char* what;
    std::string rest;
  } cases[] = {
      {"length beyond the record", entry("spans", 400)},
      {"length above 120", entry(std::string(121, 'x'), 121)},
      {"length zero", entry("", 0)},
      {"no zero byte", entry("B41~2~\x03x", 8)},
      {"zero inside", entry(std::string("B4\0~2~\x03", 7) + '\0', 8)},
      {"a built-in unit", entry(std::string("B41~2~\x03") + '\0', 8)},
      {"index outside the table", entry(std::string("B41~99~\x03") + '\0', 9)},
      {"decimals above 15", entry(badDecimals + '\0', uint16_t(badDecimals.size() + 1))},
      {"negative factor", entry(badFactor + '\0', uint16_t(badFactor.size() + 1))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CUnitListRecord back;
    // One unit and a set modified flag are in place before the read. A refused list must leave
    // both as they were, so the count stays 1 and the flag stays 1.
    ASSERT_TRUE(back.Units().Add(CustomUnit("kept", 3.0, 1)));
    back.Units().SetModified(1);
    uint32_t error = 0;
    EXPECT_EQ(ReadInto(back, head + c.rest + Le32(TOKEN_UNIT_LIST_END) + kItemEnd, &error), 0);
    EXPECT_EQ(back.Status(), 0);
    EXPECT_EQ(back.Units().GetCount(), 1);
    EXPECT_EQ(back.Units().IsModified(), 1);
    EXPECT_NE(error, 0u);
  }
}

TEST(UnitListRecord, TheSettingsListMakesTheRecordForKindThreeAndADrawingKeepsItsUnits) {
  std::unique_ptr<CListItem> item = CreateListItem(UNITSRECORD_UNIT_LIST);
  ASSERT_NE(dynamic_cast<CUnitListRecord*>(item.get()), nullptr);
  EXPECT_EQ(dynamic_cast<CUnitListRecord*>(CreateListItem(1).get()), nullptr);
  document::CDrawing drawing;
  // Looking up the units does not create them: the result is null until EnsureDrawingUnits has
  // run, and a second call to that returns the same collection.
  EXPECT_EQ(FindDrawingUnits(drawing), nullptr);
  foundation::CUnitCollection* units = EnsureDrawingUnits(drawing);
  ASSERT_NE(units, nullptr);
  EXPECT_EQ(EnsureDrawingUnits(drawing), units);
  ASSERT_TRUE(units->Add(CustomUnit("cubits", 0.5, 3)));
  // A copied record carries a copy of its units.
  auto* record = static_cast<CUnitListRecord*>(item.get());
  // The static cast above relies on the dynamic_cast already asserted at the start of the test.
  ASSERT_TRUE(record->Units().Add(CustomUnit("spans", 2.0, 1)));
  std::unique_ptr<CListItem> copy = record->Clone();
  ASSERT_TRUE(copy);
  EXPECT_NE(&static_cast<CUnitListRecord&>(*copy).Units(), &record->Units());
  EXPECT_TRUE(static_cast<CUnitListRecord&>(*copy).Units().Contains("spans"));
}

}  // namespace
}  // namespace nativefile
