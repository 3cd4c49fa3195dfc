// Palette files read into palette sets: the records of both versions, the older colour
// entries, names, the current palette, and files that are refused.
#include "imaging/palettefile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "buildpaths/testpaths.h"
#include "foundation/filelib.h"
#include "foundation/format.h"
#include "foundation/upcalls.h"
#include "graphics/colorrecord.h"
#include "platform/module.h"
#include "platform/testkit/testkit.h"

namespace imaging {
namespace {

using graphics::ColorSpec;

// Builds palette files in memory from small helpers, reads them into a CColorPalette, and checks
// the palettes, colours, names and current index that result. The writer tests go the other way
// and compare with expected bytes, with checked-in files, or with what the reader makes of them. A
// record is a 16-bit length, low byte first, then a type byte and the data, and the length does
// not count those three head bytes. A good file opens with a version record, gives each palette's
// name before its colours, and closes with kEnd; the refusal tests break one such rule at a time.
std::string Le16(uint16_t v) {
  return std::string{char(v), char(v >> 8)};
}

// Version 4 becomes 02 00, the type byte, then 04 00: the two counts only the data.
std::string Rec(uint8_t type, const std::string& data) {
  return Le16(uint16_t(data.size())) + char(type) + data;
}

std::string Version(uint16_t v) {
  return Rec(PALREC_VERSION, Le16(v));
}

// The end record has no data, so it is three bytes: a zero length and type 254.
const std::string kEnd = Rec(PALREC_END, "");

// The closing zero is part of the data and is counted: "Walls" makes a record of length 6.
std::string Name(const std::string& name) {
  return Rec(PALREC_NAME, name + '\0');
}

// Record 101: entries of model, identity byte, four value bytes, two reserved, identity word.
std::string Colors(std::initializer_list<std::string> entries) {
  // A count word comes first, then ten bytes for each entry, so four entries make a record of
  // length 2 + 40 = 42.
  std::string data = Le16(uint16_t(entries.size()));
  for (const std::string& e : entries) data += e;
  return Rec(PALREC_COLORS, data);
}

// Gives ten bytes, of which the short form of the entry uses the first eight. In an HLS entry the
// hue needs two bytes: 300 is 0x012C, so v0 takes 44 and v3 takes 1.
std::string Entry(uint8_t model, uint8_t id, uint8_t v0, uint8_t v1, uint8_t v2, uint8_t v3,
                  uint16_t idWord = 0) {
  return std::string{char(model), char(id), char(v0), char(v1), char(v2), char(v3), 0, 0} +
         Le16(idWord);
}

// The length byte counts the flag, itself, the index word and the closing zero as well as the
// text, so "Ink" gives 3 + 5 = 8.
std::string NameSub(uint16_t index, const std::string& name) {
  return std::string{1, char(name.size() + 5)} + Le16(index) + name + '\0';
}

// Hands the bytes over as they are, so a test can leave out or break any record.
bool Read(const std::string& bytes, CColorPalette& set) {
  return ReadPaletteRecords(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), set);
}

// Compares every byte of the two, so the identity fields, the flags and the values a model does
// not use must agree too.
bool Same(const ColorSpec& a, const ColorSpec& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(PaletteFile, AVersionFourFileGivesItsPalettesColoursNamesAndCurrentIndex) {
  // The file names colours 0, 3 and 9 of a palette with four colours; the name for 9 finds no
  // colour, and the read still succeeds.
  const std::string file =
      Version(4) + Rec(PALREC_CURRENT, Le16(1)) + Rec(PALREC_WIDE_HUES, "") + Name("Walls") +
      Colors({Entry(0, 7, 10, 20, 30, 0, 0x1234), Entry(1, 0, 5, 15, 25, 35),
              Entry(2, 0, 300 & 0xFF, 40, 60, 300 >> 8), Entry(3, 0, 9, 0, 80, 0)}) +
      Rec(PALREC_COLOR_NAMES, NameSub(0, "Plaster") + NameSub(3, "Ink") + NameSub(9, "None")) +
      Rec(PALREC_WORDS, Le16(0) + Le16(2)) + Name("Floors") + Colors({Entry(0, 0, 1, 2, 3, 0)}) +
      Rec(PALREC_WORDS, Le16(5) + Le16(6)) + kEnd;
  CColorPalette set;
  ASSERT_TRUE(Read(file, set));
  ASSERT_EQ(set.PaletteCount(), 2);
  EXPECT_EQ(set.CurrentPalette(), 1);
  const PaletteRecord& walls = *set.PaletteAt(0);
  EXPECT_EQ(walls.Name(), "Walls");
  ASSERT_EQ(walls.Count(), 4);
  // MakeRgbColor takes only the three channels, so the identity byte and word stored with the
  // entry are set by hand before comparing.
  ColorSpec rgb = graphics::MakeRgbColor(10, 20, 30);
  rgb.id = 7;
  rgb.idWord = 0x1234;
  EXPECT_TRUE(Same(walls.Entry(0)->color, rgb));
  EXPECT_TRUE(Same(walls.Entry(1)->color, graphics::MakeCmykColor(5, 15, 25, 35)));
  EXPECT_TRUE(Same(walls.Entry(2)->color, graphics::MakeHlsColor(300, 40, 60)));
  // The spot library has no colour 9 in its first palette: the index becomes 0.
  EXPECT_TRUE(
      Same(walls.Entry(3)->color, graphics::MakeSpotColor(graphics::COLORMODEL_SPOT, 0, 80)));
  EXPECT_EQ(walls.Entry(0)->name, "Plaster");
  // A colour that no name item mentions keeps an empty name.
  EXPECT_EQ(walls.Entry(1)->name, "");
  EXPECT_EQ(walls.Entry(3)->name, "Ink");
  // The second of the two words in the palette's attribute record.
  EXPECT_EQ(walls.AttributeWord(1), 2);
  EXPECT_EQ(set.PaletteAt(1)->AttributeWord(0), 5);
}

TEST(PaletteFile, OlderEntriesAndNarrowHuesReadAsTheirFormsSay) {
  // Without record 103 the hue is its low byte: 300 reads as 44.
  const std::string file =
      Version(3) + Name("") +
      Rec(PALREC_COLORREFS, Le16(1) + std::string{char(200), char(100), 50, 2}) +
      Colors({Entry(2, 0, 300 & 0xFF, 40, 60, 300 >> 8)}) +
      Rec(PALREC_SHORT_COLORS, Le16(1) + Entry(1, 3, 1, 2, 3, 4).substr(0, 8)) +
      Rec(PALREC_OLD_COLORS, Le16(4) + Le16(1) + std::string{char(128), 0, 0, 0} + Le16(2) +
                                 std::string{char(255), char(255), 0, 0} + Le16(4) +
                                 std::string{char(255), 0, char(51), 0} + Le16(9) +
                                 std::string{4, 5, 6, 0}) +
      kEnd;
  CColorPalette set;
  ASSERT_TRUE(Read(file, set));
  const PaletteRecord& p = *set.PaletteAt(0);
  // One colour from record 3, one from record 101, one in the short form and four in the oldest
  // form: all are added to the same palette in file order.
  ASSERT_EQ(p.Count(), 7);
  // A palette-relative COLORREF reads as a plain colour.
  EXPECT_TRUE(Same(p.Entry(0)->color, graphics::MakeRgbColor(200, 100, 50)));
  EXPECT_TRUE(Same(p.Entry(1)->color, graphics::MakeHlsColor(44, 40, 60)));
  ColorSpec cmyk = graphics::MakeCmykColor(1, 2, 3, 4);
  cmyk.id = 3;
  // The short form keeps the identity byte, here 3, but has no identity word, so that stays 0.
  EXPECT_TRUE(Same(p.Entry(2)->color, cmyk));
  // Kind 1 has a single level, which is used for all three channels.
  EXPECT_TRUE(Same(p.Entry(3)->color, graphics::MakeRgbColor(128, 128, 128)));
  // Hue b0, lightness b1, saturation b2.
  EXPECT_TRUE(Same(p.Entry(4)->color, graphics::MakeHlsColor(359, 100, 0)));
  // Channel bytes from 0 to 255 become percentages: 255 gives 100, and 51 gives 51 * 100 / 255 =
  // 20.
  EXPECT_TRUE(Same(p.Entry(5)->color, graphics::MakeCmykColor(100, 0, 20, 0)));
  // A kind the reader does not know, here 9, is read as three RGB bytes.
  EXPECT_TRUE(Same(p.Entry(6)->color, graphics::MakeRgbColor(4, 5, 6)));
}

TEST(PaletteFile, APaletteOfAKnownNameAddsItsColoursAndUnknownRecordsAreSteppedOver) {
  CColorPalette set;
  auto master = std::make_unique<PaletteRecord>("Master Palette");
  ASSERT_TRUE(master->AppendEntry({graphics::MakeRgbColor(0, 0, 0), ""}));
  ASSERT_TRUE(set.AppendPalette(std::move(master)));
  // The name matches "Master Palette" although the case differs. Black is already there and is not
  // added again, so only 9,9,9 is new and the count goes from 1 to 2. The record of type 77 is
  // passed over by its length.
  const std::string file = Version(4) + Rec(77, "skip me") + Name("master palette") +
                           Colors({Entry(0, 0, 0, 0, 0, 0), Entry(0, 0, 9, 9, 9, 0)}) + kEnd;
  ASSERT_TRUE(Read(file, set));
  ASSERT_EQ(set.PaletteCount(), 1);
  EXPECT_EQ(set.PaletteAt(0)->Count(), 2);
}

TEST(PaletteFile, FilesThatBreakTheirRecordsAreRefusedKeepingThePalettesBefore) {
  // A good palette that most cases put before the fault, to show what is kept of it.
  const std::string first = Name("First") + Colors({Entry(0, 0, 1, 1, 1, 0)});
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"no version record", Name("A") + kEnd},
      {"a newer version", Version(5) + kEnd},
      {"a version record of another length", Rec(PALREC_VERSION, Le16(4) + "x") + kEnd},
      {"no end record", Version(4) + first},
      {"a record running past the end", Version(4) + first + Le16(40) + char(PALREC_NAME) + "ab"},
      {"colours before any palette", Version(4) + Colors({Entry(0, 0, 1, 1, 1, 0)}) + kEnd},
      {"a count beyond the record",
       Version(4) + first + Rec(PALREC_COLORS, Le16(2) + Entry(0, 0, 1, 1, 1, 0)) + kEnd},
      {"attribute words of three bytes", Version(4) + first + Rec(PALREC_WORDS, "abc") + kEnd},
      {"a current index of one byte", Version(4) + first + Rec(PALREC_CURRENT, "a") + kEnd},
      {"a name sub-record shorter than its head",
       Version(4) + first + Rec(PALREC_COLOR_NAMES, std::string{1, 3, 0, 0}) + kEnd},
      {"a name sub-record past its record",
       Version(4) + first + Rec(PALREC_COLOR_NAMES, std::string{1, 9, 0, 0, 'a'}) + kEnd},
      {"names for a palette without colours",
       Version(4) + first + Name("Second") + Rec(PALREC_COLOR_NAMES, NameSub(0, "x")) + kEnd},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CColorPalette set;
    EXPECT_FALSE(Read(c.bytes, set));
    // A palette finished before the fault stays; the one being read is dropped.
    const bool firstDone = c.bytes.find(Name("Second")) != std::string::npos;
    EXPECT_EQ(set.PaletteCount(), firstDone ? 1 : 0);
  }
}

}  // namespace
}  // namespace imaging

namespace imaging {
namespace {

// The set the golden files were written from: a palette of one colour of each model, two of
// them named, and a palette without a name or colours.
CColorPalette GoldenSet() {
  // The checked-in files hold exactly these palettes, so a change here means new files as well.
  CColorPalette set;
  auto walls = NewNamedPalette("Walls");
  ColorSpec rgb = graphics::MakeRgbColor(10, 20, 30);
  // An identity byte and word that version 4 keeps and version 3, which stores plain RGB, loses.
  rgb.id = 7;
  rgb.idWord = 0x1234;
  EXPECT_TRUE(walls->AppendEntry({rgb, "Plaster"}));
  EXPECT_TRUE(walls->AppendEntry({graphics::MakeCmykColor(0, 50, 100, 5), ""}));
  EXPECT_TRUE(walls->AppendEntry({graphics::MakeHlsColor(300, 40, 60), "Heather"}));
  EXPECT_TRUE(walls->AppendEntry({graphics::MakeSpotColor(graphics::COLORMODEL_SPOT, 2, 40), ""}));
  walls->SetAttributeWord(1, 2);
  // Has neither name nor colours, so the writers must leave out its colour and name records but
  // still write its attribute words.
  auto empty = NewPalette();
  empty->SetAttributeWord(0, 5);
  empty->SetAttributeWord(1, 6);
  EXPECT_TRUE(set.AppendPalette(std::move(walls)));
  EXPECT_TRUE(set.AppendPalette(std::move(empty)));
  // The second palette is made current, because index 0 could not be told from the value used when
  // no index is stored.
  set.SetCurrentPalette(1);
  return set;
}

// A file that cannot be opened gives an empty string, which then fails the comparison.
std::string HostFile(const std::string& host) {
  std::ifstream in(host, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string Golden(const char* name) {
  return HostFile(std::string(INKSTRA_TEST_DATA) + "/imaging/palettes/" + name);
}

// The record types of a file in their order, with the length of each record of type 101.
std::string RecordTypes(const std::string& bytes) {
  std::string out;
  // Goes on only while a full head of three bytes is left, and a length that runs past the end
  // finishes the loop.
  for (size_t at = 0; at + 3 <= bytes.size();) {
    // The casts to uint8_t keep a byte of 128 or more from being widened as a negative number.
    const uint16_t length = uint16_t(uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8);
    const int type = uint8_t(bytes[at + 2]);
    out += (out.empty() ? "" : " ") + std::to_string(type);
    // This length shows how many colours there are: (22) is 2 + 2 * 10, two entries.
    if (type == PALREC_COLORS) out += "(" + std::to_string(length) + ")";
    at += 3 + length;
  }
  return out;
}

TEST(PaletteFileWriter, BothVersionsWriteTheGoldenFilesAndReadBack) {
  testkit::FreshHome();
  const CColorPalette set = GoldenSet();
  const struct {
    bool version4;
    const char* dos;
    const char* golden;
  } cases[] = {{true, "C:\\SET.PL4", "set-v4.pl4"}, {false, "C:\\SET.PAL", "set-v3.pal"}};
  for (const auto& c : cases) {
    ASSERT_TRUE(WritePaletteFile(c.dos, c.version4, set));
    const std::string written = HostFile(testkit::HostPath(c.dos));
    // The exact bytes are checked first and then the reading, so a fault that writer and reader
    // share cannot cancel itself out.
    EXPECT_EQ(written, Golden(c.golden)) << c.golden;
    CColorPalette back;
    ASSERT_TRUE(ReadPaletteFile(c.dos, back)) << c.golden;
    ASSERT_EQ(back.PaletteCount(), 2);
    const PaletteRecord& walls = *back.PaletteAt(0);
    const PaletteRecord& original = *set.PaletteAt(0);
    ASSERT_EQ(walls.Count(), 4);
    EXPECT_EQ(walls.AttributeWord(1), 2);
    EXPECT_EQ(back.PaletteAt(1)->Name(), "");
    EXPECT_EQ(back.PaletteAt(1)->AttributeWord(0), 5);
    for (uint32_t i = 0; i < 4; ++i) {
      EXPECT_EQ(walls.Entry(i)->name, original.Entry(i)->name);
      if (c.version4) {
        EXPECT_TRUE(Same(walls.Entry(i)->color, original.Entry(i)->color)) << i;
      } else {
        // Version 3 keeps each colour as RGB.
        const graphics::RgbColor rgb = graphics::ColorToRGB(original.Entry(i)->color);
        EXPECT_TRUE(
            Same(walls.Entry(i)->color, graphics::MakeRgbColor(rgb.red, rgb.green, rgb.blue)))
            << i;
      }
    }
    // The current index is stored in version 4 only; without it the first palette is current.
    EXPECT_EQ(back.CurrentPalette(), c.version4 ? 1 : 0);
  }
  // 42 is 2 + 4 * 10, the four colours of "Walls". The second palette has no colours, so its name
  // record 4 is followed straight by its attribute words 5.
  EXPECT_EQ(RecordTypes(Golden("set-v4.pl4")), "1 102 103 4 101(42) 6 5 4 5 254");
  // Version 3 has record 3 in place of 101, and neither 102 for the current index nor 103 for wide
  // hues.
  EXPECT_EQ(RecordTypes(Golden("set-v3.pal")), "1 4 3 6 5 4 5 254");
}

TEST(PaletteFileWriter, RecordsOfOnePaletteOfTwoNamedColours) {
  CColorPalette set;
  auto palette = NewNamedPalette("Two");
  ASSERT_TRUE(palette->AppendEntry({graphics::MakeRgbColor(1, 2, 3), "One"}));
  ASSERT_TRUE(palette->AppendEntry({graphics::MakeRgbColor(4, 5, 6), "Two"}));
  ASSERT_TRUE(set.AppendPalette(std::move(palette)));
  foundation::ByteWriter out;
  WritePaletteRecords(set, true, out);
  const std::string bytes(out.Bytes().begin(), out.Bytes().end());
  EXPECT_EQ(RecordTypes(bytes), "1 102 103 4 101(22) 6 5 254");
  // The last three bytes are the end record: length 0 and type 0xFE, which is 254.
  EXPECT_EQ(bytes.substr(bytes.size() - 3), std::string("\0\0\xFE", 3));
  // Each name: flags 1, its length with five bytes of framing, the index, the text, a zero.
  EXPECT_NE(bytes.find(Rec(PALREC_COLOR_NAMES, NameSub(0, "One") + NameSub(1, "Two"))),
            std::string::npos);
}

TEST(PaletteFileWriter, APaletteRelativeColourIsFlaggedInVersionThreeAndReadsBackPlain) {
  CColorPalette set;
  auto palette = NewPalette();
  ColorSpec relative = graphics::MakeRgbColor(200, 100, 50);
  // Marks the colour in the way a COLORREF does with a 2 in its top byte.
  relative.flags |= graphics::kColorPaletteRelative;
  ASSERT_TRUE(palette->AppendEntry({relative, ""}));
  ASSERT_TRUE(set.AppendPalette(std::move(palette)));
  foundation::ByteWriter out;
  WritePaletteRecords(set, false, out);
  const std::string bytes(out.Bytes().begin(), out.Bytes().end());
  // One colour stored red, green, blue, and then the 2 that carries the flag.
  EXPECT_NE(bytes.find(Rec(PALREC_COLORREFS, Le16(1) + std::string{char(200), 100, 50, 2})),
            std::string::npos);
  EXPECT_EQ(RecordTypes(bytes), "1 4 3 5 254");  // no names, no record 6
  CColorPalette back;
  ASSERT_TRUE(Read(bytes, back));
  // The comparison covers the flags, so this also shows that the mark is gone after reading.
  EXPECT_TRUE(Same(back.PaletteAt(0)->Entry(0)->color, graphics::MakeRgbColor(200, 100, 50)));
}

// A palette whose colours and names pass what one record holds goes on in further records.
TEST(PaletteFileWriter, LargePalettesSpreadOverSeveralRecords) {
  CColorPalette set;
  auto palette = NewNamedPalette("Many");
  // 7000 colours of 10 bytes are 70000 bytes, more than the 65535 a record's 16-bit length can
  // state. The 3500 long names, at 255 bytes each with their framing, pass it many times over in
  // both versions.
  const uint32_t count = 7000;
  ASSERT_TRUE(palette->Reserve(count));
  const std::string longName(300, 'n');
  for (uint32_t i = 0; i < count; ++i) {
    // Red takes the low byte of the index and green the next one, so no two colours are alike and
    // each one shows its place.
    ASSERT_TRUE(palette->AppendEntry(
        {graphics::MakeRgbColor(uint8_t(i), uint8_t(i >> 8), 0), i % 2 ? longName : "c"}));
  }
  ASSERT_TRUE(set.AppendPalette(std::move(palette)));
  for (bool version4 : {true, false}) {
    foundation::ByteWriter out;
    WritePaletteRecords(set, version4, out);
    CColorPalette back;
    ASSERT_TRUE(ReadPaletteRecords(out.Bytes().data(), out.Size(), back));
    const PaletteRecord& p = *back.PaletteAt(0);
    ASSERT_EQ(p.Count(), count);
    // 6999 >> 8 is 27, the green of the last colour, so the order holds across the record borders.
    EXPECT_EQ(p.Entry(6999)->color.value[1], 6999 >> 8);
    // Odd entries have the long name. 250 letters and five bytes of framing make 255, the most an
    // item's length byte can hold.
    EXPECT_EQ(p.Entry(6999)->name, longName.substr(0, 250));  // names are cut at 250
    EXPECT_EQ(p.Entry(6998)->name, "c");
  }
}

TEST(PaletteFileWriter, AFileThatCannotBeCreatedFails) {
  testkit::FreshHome();
  // The directory does not exist, so the file cannot be created; the empty name below must fail as
  // well.
  EXPECT_FALSE(WritePaletteFile("C:\\NO\\SUCH\\DIR\\X.PL4", true, GoldenSet()));
  EXPECT_FALSE(WritePaletteFile("", true, GoldenSet()));
}

}  // namespace
}  // namespace imaging

// The reader's checks: merging palettes by name, counts and name items within their records,
// the older channel entries, and a file read as a stream.
namespace imaging {
namespace {

// The same bytes as Version(4), with the type number written out.
const std::string kStart = Rec(1, Le16(4));
// Record 3 of COLORREFs.
std::string Refs(std::initializer_list<uint32_t> colors) {
  // Each colour goes in as four bytes, lowest first: 0x332211 becomes 11 22 33 00, which puts red
  // in front.
  std::string data = Le16(uint16_t(colors.size()));
  for (uint32_t c : colors) data += Le16(uint16_t(c)) + Le16(uint16_t(c >> 16));
  return Rec(PALREC_COLORREFS, data);
}

// Takes the length as the caller gives it, unlike NameSub, so a test can state one that does not
// fit the data.
std::string Item(uint8_t flags, uint8_t length, uint16_t index, const std::string& data) {
  return std::string{char(flags), char(length)} + Le16(index) + data;
}

TEST(PaletteRecords, PalettesWhoseNamesDifferInCaseMergeWithoutDuplicates) {
  const std::string file = kStart + Name("Greys") + Refs({0x101010, 0x202020}) + Name("GREYS") +
                           Refs({0x202020, 0x303030}) + kEnd;
  CColorPalette set;
  ASSERT_TRUE(Read(file, set));
  ASSERT_EQ(set.PaletteCount(), 1);
  const PaletteRecord& greys = *set.PaletteAt(0);
  // The spelling that came first stays; the later "GREYS" only adds its colours.
  EXPECT_EQ(greys.Name(), "Greys");
  // Two colours from the first part and one from the second, where 0x202020 is already present.
  ASSERT_EQ(greys.Count(), 3);
  EXPECT_TRUE(Same(greys.Entry(2)->color, graphics::MakeRgbColor(0x30, 0x30, 0x30)));
}

TEST(PaletteRecords, ANameItemForAColourThePaletteLacksIsPassedOver) {
  const std::string file =
      kStart + Name("Five") + Refs({1, 2, 3, 4, 5}) +
      Rec(PALREC_COLOR_NAMES, Item(1, 7, 9, std::string("ab") + '\0') +
                                  Item(1, 7, 4, std::string("cd") + '\0') +
                                  Item(0, 6, 0, Le16(1234)) + Item(1, 6, 1, "xy")) +
      kEnd;
  CColorPalette set;
  ASSERT_TRUE(Read(file, set));
  const PaletteRecord& p = *set.PaletteAt(0);
  // An item with flags 0 holds a 16-bit number and no text, and the number becomes the name in
  // decimal digits.
  EXPECT_EQ(p.Entry(0)->name, "1234");
  EXPECT_EQ(p.Entry(1)->name, "xy");  // cut at the item's end without a zero
  // The item for index 9 comes first and finds no such colour, yet the items after it are still
  // used.
  EXPECT_EQ(p.Entry(4)->name, "cd");
}

// Results are cut down, not rounded: 127 * 100 / 255 is 49.8 and gives 49. A hue byte of 255 gives
// 359 and 128 gives 180. Kinds 2 and 7 do not use the fourth byte, as the 9 and the 4 show.
TEST(PaletteRecords, OlderChannelEntriesGiveTheirModels) {
  const struct {
    uint16_t kind;
    uint8_t b[4];
    ColorSpec expected;
  } cases[] = {
      {1, {128, 0, 0, 0}, graphics::MakeRgbColor(128, 128, 128)},
      {4, {255, 0, 127, 255}, graphics::MakeCmykColor(100, 0, 49, 100)},
      // HLS keeps the newer entries' order: hue, lightness, saturation.
      {2, {255, 51, 102, 0}, graphics::MakeHlsColor(359, 20, 40)},
      {2, {128, 255, 0, 9}, graphics::MakeHlsColor(180, 100, 0)},
      {7, {1, 2, 3, 4}, graphics::MakeRgbColor(1, 2, 3)},
  };
  for (const auto& c : cases) {
    const std::string file =
        kStart + Name("") +
        Rec(PALREC_OLD_COLORS, Le16(1) + Le16(c.kind) + std::string(c.b, c.b + 4)) + kEnd;
    CColorPalette set;
    ASSERT_TRUE(Read(file, set)) << c.kind;
    EXPECT_TRUE(Same(set.PaletteAt(0)->Entry(0)->color, c.expected)) << c.kind;
  }
}

// The records that break their rules; a set that held a palette keeps it as it was.
TEST(PaletteRecords, RecordsThatBreakTheirRulesFailTheRead) {
  const std::string p = Name("P") + Refs({1});
  const std::string tooMany = Rec(PALREC_OLD_COLORS, Le16(60000) + std::string(60000 * 6, '\0'));
  // The record of 8192 colours has a length that fits its count, 2 + 8192 * 4 = 32770, so it is
  // the count itself that is refused. The other counts and lengths are wrong in their own ways.
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"colours before any name", Refs({1})},
      {"older colours before any name", Rec(PALREC_OLD_COLORS, Le16(0))},
      {"attribute words before any name", Rec(PALREC_WORDS, Le16(0) + Le16(0))},
      {"a record 3 longer than its colours", Name("P") + Rec(PALREC_COLORREFS, Le16(1) + "abcdX")},
      {"a record 3 without colours", Name("P") + Rec(PALREC_COLORREFS, Le16(0))},
      {"a record 3 of 8192 colours",
       Name("P") + Rec(PALREC_COLORREFS, Le16(8192) + std::string(8192 * 4, '\0'))},
      {"empty names", p + Rec(PALREC_COLOR_NAMES, "")},
      {"empty older colours", p + Rec(PALREC_OLD_COLORS, "")},
      {"a text item of 4 bytes", p + Rec(PALREC_COLOR_NAMES, Item(1, 4, 0, ""))},
      {"a number item of 5 bytes", p + Rec(PALREC_COLOR_NAMES, Item(0, 5, 0, "1"))},
      {"an item head cut short", p + Rec(PALREC_COLOR_NAMES, std::string("\1\5\0", 3))},
      {"more than 65535 colours", Name("P") + tooMany + tooMany},
      {"a skipped record past the end", p + Le16(9) + char(77) + "ab"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CColorPalette set;
    // A palette that was in the set before the read, to show that a failed read leaves it alone.
    auto kept = std::make_unique<PaletteRecord>("Kept");
    ASSERT_TRUE(kept->AppendEntry({graphics::MakeRgbColor(9, 9, 9), ""}));
    ASSERT_TRUE(set.AppendPalette(std::move(kept)));
    // The head and the end record are good, so the cause of each failure lies between them.
    EXPECT_FALSE(Read(kStart + c.bytes + kEnd, set));
    // The unfinished "P" must not have joined the set.
    ASSERT_EQ(set.PaletteCount(), 1);
    EXPECT_EQ(set.PaletteAt(0)->Count(), 1);
  }
}

TEST(PaletteRecords, AFileIsReadAsAStreamAndAShortOneIsRefused) {
  testkit::FreshHome();
  // The version record takes 5 bytes and the skipped one 103. A cut at 40 therefore falls inside
  // the skipped data, and a cut at 4 is one byte short of a whole version record.
  const std::string whole = kStart + Rec(77, std::string(100, 'z')) + Name("F") + Refs({7}) + kEnd;
  const struct {
    const char* dos;
    std::string bytes;
    bool read;
  } cases[] = {{"C:\\WHOLE.PL4", whole, true},
               {"C:\\SHORT.PL4", whole.substr(0, 40), false},
               {"C:\\HEAD.PL4", whole.substr(0, 4), false}};
  for (const auto& c : cases) {
    const HFILE file = foundation::OpenFileMode(c.dos, OF_CREATE | OF_WRITE);
    ASSERT_NE(file, HFILE_ERROR);
    uint32_t done = 0;
    ASSERT_TRUE(foundation::WriteFileLarge(file, c.bytes.data(), uint32_t(c.bytes.size()), &done));
    // The file is closed before ReadPaletteFile opens it by name.
    foundation::CloseFile(file);
    CColorPalette set;
    EXPECT_EQ(ReadPaletteFile(c.dos, set), c.read) << c.dos;
    EXPECT_EQ(set.PaletteCount(), c.read ? 1 : 0) << c.dos;
  }
  CColorPalette set;
  // A file that does not exist fails like a broken one.
  EXPECT_FALSE(ReadPaletteFile("C:\\NONE.PL4", set));
}

TEST(PaletteRecords, AnRgbEntryTakesTheLowThreeBytesAndAMergeNeedsAPalette) {
  PaletteRecord palette("P");
  // The top byte, 0xFF, is dropped, and the lowest byte is red: 0x11, 0x22, 0x33.
  ASSERT_TRUE(AppendRgbEntry(0xFF332211, palette));
  EXPECT_TRUE(Same(palette.Entry(0)->color, graphics::MakeRgbColor(0x11, 0x22, 0x33)));
  EXPECT_EQ(palette.Entry(0)->name, "");
  CColorPalette set;
  // A null palette is refused and the set stays empty.
  EXPECT_FALSE(MergePaletteIntoList(nullptr, set));
  EXPECT_EQ(set.PaletteCount(), 0);
}

}  // namespace
}  // namespace imaging

// The record writers, the form a file's name chooses, and the import of several files.
namespace imaging {
namespace {

std::string Written(const foundation::ByteWriter& out) {
  return std::string(reinterpret_cast<const char*>(out.Bytes().data()), out.Size());
}

// Returns void because the ASSERT macros need that; a failure in here ends this helper but not the
// test that called it.
void WriteHostFile(const char* dos, const std::string& bytes) {
  const HFILE file = foundation::OpenFileMode(dos, OF_CREATE | OF_WRITE);
  ASSERT_NE(file, HFILE_ERROR);
  uint32_t done = 0;
  ASSERT_TRUE(foundation::WriteFileLarge(file, bytes.data(), uint32_t(bytes.size()), &done));
  foundation::CloseFile(file);
}

TEST(PaletteFileRecords, EachWriterWritesItsWholeRecord) {
  CColorPalette set;
  PaletteRecord palette("P");
  palette.SetAttributeWord(0, 0x3412);
  palette.SetAttributeWord(1, 0x0002);
  foundation::ByteWriter out;
  EXPECT_EQ(WriteCurrentEntryRecord(out, 0x0201, set), 1);
  // Length 2, type 0x66, which is 102, then 0x0201 with its low byte first.
  EXPECT_EQ(Written(out), std::string("\x02\x00\x66\x01\x02", 5));
  // A fresh writer for each record, so that it is compared alone.
  out = {};
  EXPECT_EQ(WriteExtendedMarkerRecord(out, set), 1);
  // Record 103 has no data; its presence is the whole message.
  EXPECT_EQ(Written(out), std::string("\x00\x00\x67", 3));
  out = {};
  EXPECT_EQ(WriteColorIdentityRecord(out, palette, set), 1);
  // Length 4, type 5, then word 0 as 12 34 and word 1 as 02 00.
  EXPECT_EQ(Written(out), std::string("\x04\x00\x05\x12\x34\x02\x00", 7));
}

TEST(PaletteFileRecords, TheExtensionChoosesTheExtendedForm) {
  // The name must end in .PL4, in either case. The extension of a directory does not count, nor
  // does "PL4" without a dot, and a null name is answered with false.
  const struct {
    const char* name;
    bool pl4;
  } cases[] = {{"C:\\SET.PL4", true},   {"c:\\set.pl4", true},
               {"C:\\SET.PAL", false},  {"C:\\SET.PL", false},
               {"C:\\SET.PL40", false}, {"C:\\D.PL4\\SET", false},
               {"PL4", false},          {"", false},
               {nullptr, false}};
  for (const auto& c : cases) EXPECT_EQ(IsPl4FileName(c.name), c.pl4) << (c.name ? c.name : "null");

  testkit::FreshHome();
  CColorPalette set;
  auto one = NewNamedPalette("One");
  ASSERT_TRUE(one->AppendEntry({graphics::MakeRgbColor(1, 2, 3), ""}));
  ASSERT_TRUE(set.AppendPalette(std::move(one)));
  for (const char* dos : {"C:\\ONE.PAL", "C:\\ONE.PL4"}) {
    SCOPED_TRACE(dos);
    ASSERT_TRUE(WritePaletteFile(dos, IsPl4FileName(dos), set));
    const std::string types = RecordTypes(HostFile(testkit::HostPath(dos)));
    // One colour makes record 101 twelve bytes long, 2 + 10. It has no name, so neither form
    // writes record 6.
    EXPECT_EQ(types, IsPl4FileName(dos) ? "1 102 103 4 101(12) 5 254" : "1 4 3 5 254");
    CColorPalette back;
    ASSERT_TRUE(ReadPaletteFile(dos, back));
    ASSERT_EQ(back.PaletteCount(), 1);
    EXPECT_EQ(back.CurrentPalette(), 0);
  }
}

TEST(PaletteFileRecords, TheCurrentIndexAndTheIdentityRecordAsRead) {
  // Every case starts from a set with palettes 0 and 1, so the file's own index is moved up by 2:
  // a stored 0 selects palette 2, while a stored 3 would be 5, past the three palettes there are.
  const struct {
    const char* what;
    std::string bytes;
    bool read;
    uint16_t palettes;
    uint16_t current;
  } cases[] = {
      {"the head and the end record", Version(4) + kEnd, true, 2, 1},
      // The index counts the file's own palettes, after the two the set holds; without
      // record 102 it is 0, the file's first palette.
      {"a palette without an index", Version(4) + Name("C") + kEnd, true, 3, 2},
      {"an older file without an index", Version(3) + Name("C") + Name("D") + kEnd, true, 4, 2},
      {"an index below the count", Version(4) + Rec(PALREC_CURRENT, Le16(0)) + Name("C") + kEnd,
       true, 3, 2},
      {"an index of the file's first of two palettes",
       Version(4) + Rec(PALREC_CURRENT, Le16(0)) + Name("C") + Name("D") + kEnd, true, 4, 2},
      // The merge made the new palette current; an index past the set leaves it so.
      {"an index at the count", Version(4) + Rec(PALREC_CURRENT, Le16(3)) + Name("C") + kEnd, true,
       3, 2},
      {"an index past the count", Version(4) + Rec(PALREC_CURRENT, Le16(90)) + Name("C") + kEnd,
       true, 3, 2},
      {"an identity record of five bytes",
       Version(4) + Name("C") + Rec(PALREC_WORDS, "abcde") + kEnd, false, 2, 1},
      {"an identity record of none", Version(4) + Name("C") + Rec(PALREC_WORDS, "") + kEnd, false,
       2, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CColorPalette set;
    // Appending makes the new palette current, so the set starts at index 1. A file without
    // palettes and a failed read both leave it there.
    ASSERT_TRUE(set.AppendPalette(NewNamedPalette("A")));
    ASSERT_TRUE(set.AppendPalette(NewNamedPalette("B")));
    EXPECT_EQ(Read(c.bytes, set), c.read);
    EXPECT_EQ(set.PaletteCount(), c.palettes);
    EXPECT_EQ(set.CurrentPalette(), c.current);
  }
}

// Global, because the message callback has no user pointer to carry a list. It keeps its contents
// between uses and has to be cleared first.
std::vector<std::string> g_messages;
int16_t RecordMessage(const char* text, int16_t, uint16_t, HWND) {
  g_messages.push_back(text);
  // Answers as if the user had pressed OK, so no box waits for input.
  return IDOK;
}

TEST(PaletteFileRecords, ImportReadsEveryFileAndNamesEachThatFails) {
  testkit::FreshHome();
  WriteHostFile("C:\\A.PL4", Version(4) + Name("A") + Colors({Entry(0, 0, 1, 1, 1, 0)}) + kEnd);
  // Three bytes of attribute words break the record's rule, so this file opens but cannot be read.
  WriteHostFile("C:\\BAD.PAL", Version(4) + Name("Bad") + Rec(PALREC_WORDS, "abc") + kEnd);
  WriteHostFile("C:\\B.PAL", Version(3) + Name("B") + kEnd);
  // The module is shared by the whole program, so the one found here is put back at the end of the
  // test.
  const HINSTANCE module = foundation::GetMessageModule();
  foundation::SetMessageModule(platform_ThisModule());
  foundation::Upcalls calls;
  calls.messageBox = RecordMessage;
  foundation::CScopedUpcalls scoped(calls);
  g_messages.clear();
  const char* files[] = {"C:\\A.PL4", "C:\\BAD.PAL", "C:\\NONE.PAL", "C:\\B.PAL"};
  CColorPalette set;
  // The result counts the files that were read: A and B out of four. The broken one and the
  // missing one between them do not stop the import.
  EXPECT_EQ(ImportPaletteFiles(files, 4, set, 0), 2);
  ASSERT_EQ(set.PaletteCount(), 2);
  EXPECT_EQ(set.PaletteAt(0)->Name(), "A");
  EXPECT_EQ(set.PaletteAt(1)->Name(), "B");
  // One message for each file that failed, whether it was broken or could not be found.
  ASSERT_EQ(g_messages.size(), 2u);
  EXPECT_EQ(g_messages[0],
            "Unable to import palette. The file may not be a Ornivex palette file or the file is "
            "corrupt.");
  // A count of 0 reads nothing from the list, and the message count below shows that it is not
  // reported as a failure.
  EXPECT_EQ(ImportPaletteFiles(files, 0, set, 0), 0);
  EXPECT_EQ(g_messages.size(), 2u);
  foundation::SetMessageModule(module);
}

}  // namespace
}  // namespace imaging
