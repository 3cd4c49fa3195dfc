// The engine's font list, default face, metrics conversions and line scanning.
#include "graphics/fontlist.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "graphics/engine.h"
#include "graphics/outlinefonts.h"
#include "graphics/tests/enginesession.h"

namespace graphics {
namespace {

using test::EngineTest;

// The count is stored apart from the text because a case may hold a NUL in mid-string. The step is
// how many break characters follow the line's text, so the next line would begin at length + step.
struct LineCase {
  const char* text;
  int32_t count;
  bool doubleByte;
  int32_t length, step;
};

TEST(ScanTextLine, EndsLinesAtTheirBreaks) {
  // A carriage return ends a line only when a line feed closes the run: "ab\r\r\nc" gives length 2
  // and step 3, while "ab\rc" and "ab\r\r" keep their returns as text, with length 4 and step 0. A
  // NUL ends the line with step 0, and the count cuts "abcdef" to 3.
  const LineCase cases[] = {
      {"ab\r\nc", 5, false, 2, 2}, {"ab\r\r\nc", 6, false, 2, 3}, {"ab\rc", 4, false, 4, 0},
      {"ab\0cd", 5, false, 2, 0},  {"abcdef", 3, false, 3, 0},    {"ab\r", 3, false, 3, 0},
      {"\r\nx", 3, false, 0, 2},   {"", 0, false, 0, 0},          {"ab\r\n", 4, false, 2, 2},
      {"ab\r\r", 4, false, 4, 0},
  };
  for (const LineCase& c : cases) {
    const TextLine line = ScanTextLine(c.text, c.count, c.doubleByte);
    // Building the string with the count keeps characters after a NUL in the failure message.
    EXPECT_EQ(line.length, c.length) << testing::PrintToString(std::string(c.text, c.count));
    EXPECT_EQ(line.step, c.step) << testing::PrintToString(std::string(c.text, c.count));
  }
  EXPECT_EQ(ScanTextLine(nullptr, 5, false).length, 0);
}

TEST(FontRecords, OutsideRecordsAreMadeSafe) {
  FontRecord r;
  // Filling every byte leaves the name unterminated, so the length of 31 below proves that a
  // terminator was written.
  std::memset(r.faceName, 'A', sizeof r.faceName);
  // INT32_MIN has no positive counterpart in 32 bits, so plain negation would overflow; the result
  // must still land between 1 and 1 << 24.
  r.height = INT32_MIN;
  r.width = 0x7FFFFFFF;
  // Angles are tenths of a degree and wrap into one turn of 3600: -5 becomes 3595, and 7205
  // further down becomes 7205 - 2 * 3600 = 5.
  r.angle = -5;
  r.style = 0xFFFF;
  SanitizeFontRecord(r);
  EXPECT_EQ(std::strlen(r.faceName), 31u);
  // Unary plus hands the macro a copy of the value, so no reference is bound to the record's
  // field.
  EXPECT_GT(+r.height, 0);
  EXPECT_LE(+r.height, 1 << 24);
  EXPECT_LE(+r.width, 1 << 24);
  EXPECT_EQ(+r.angle, 3595);
  EXPECT_EQ(+r.style, 7);
  r.angle = 7205;
  SanitizeFontRecord(r);
  EXPECT_EQ(+r.angle, 5);
  // Sizes beyond GDI's range saturate in the LOGFONT.
  r.height = 100000;
  // Plain narrowing to 16 bits would turn 100000 into -31072, and GDI reads a negative height as
  // character height rather than cell height.
  EXPECT_EQ(FontRecordToLogFont(r).lfHeight, 32767);
}

TEST(FontMetricsConversion, FlagsComeFromThePitchAndFamilyByte) {
  NEWTEXTMETRIC tm{};
  tm.tmHeight = 120;
  tm.tmAscent = 90;
  tm.tmDescent = 30;
  tm.tmAveCharWidth = -3;
  tm.tmItalic = 1;
  tm.tmStruckOut = 1;
  // The high four bits hold the family, so 0x20 comes out as family 2, while the low bits feed the
  // flags.
  tm.tmPitchAndFamily = 0x20 | TMPF_TRUETYPE | TMPF_FIXED_PITCH;
  tm.ntmFlags = NTM_ITALIC;
  tm.ntmSizeEM = 2048;
  tm.ntmCellHeight = 0xFFFF;
  LOGFONT lf{};
  const FontMetrics n = NewTextMetricsToFontMetrics(tm, lf);
  EXPECT_EQ(n.height, 120);
  EXPECT_EQ(n.aveCharWidth, -3);  // sign-extended
  EXPECT_EQ(n.flags, FONTMETRIC_ITALIC | FONTMETRIC_STRIKEOUT | FONTMETRIC_FIXED_PITCH |
                         FONTMETRIC_TRUETYPE);
  EXPECT_EQ(n.family, 2);
  EXPECT_EQ(n.sizeEM, 2048);
  EXPECT_EQ(n.cellHeight, 0xFFFF);  // zero-extended
  EXPECT_EQ(n.ntmFlags, NTM_ITALIC);
  TEXTMETRIC plain{};
  // NEWTEXTMETRIC begins with the fields of TEXTMETRIC, so copying the leading bytes yields the
  // same font without its ntm fields. Equal flags then show that they derive from the shared
  // fields and not from ntmFlags.
  std::memcpy(&plain, &tm, sizeof plain);
  const FontMetrics t = TextMetricsToFontMetrics(plain, lf);
  EXPECT_EQ(t.sizeEM, 0);
  EXPECT_EQ(t.flags, n.flags);
}

class FontListTest : public EngineTest {};

// Returns the section of the first entry whose name matches exactly, or -1. The index is not reset
// between sections, because GetFontListNode numbers the entries straight through in section order.
int SectionOf(const char* face) {
  uint16_t index = 0;
  for (uint16_t s = 0; s < FONTSECTION_COUNT; ++s) {
    for (uint16_t i = 0; i < FontListSectionCount(s); ++i, ++index) {
      if (std::strcmp(GetFontListNode(index)->description.record.faceName, face) == 0) return s;
    }
  }
  return -1;
}

TEST_F(FontListTest, ListsTrueTypeThenOutlineManagerFaces) {
  ASSERT_GT(FontListCount(), 0);
  uint16_t sum = 0;
  for (uint16_t s = 0; s < FONTSECTION_COUNT; ++s) sum += FontListSectionCount(s);
  EXPECT_EQ(sum, FontListCount());
  EXPECT_EQ(SectionOf("Liberation Sans"), FONTSECTION_TRUETYPE);
  const FontListEntry* lib = FindFontInSection(FONTSECTION_TRUETYPE, "Liberation Sans");
  ASSERT_NE(lib, nullptr);
  EXPECT_EQ(+lib->description.record.fontClass, FONTCLASS_TRUETYPE);
  EXPECT_TRUE(lib->metrics.flags & FONTMETRIC_TRUETYPE);
  EXPECT_STRNE(lib->description.fullName, "");
  // A face GDI does not draw from TrueType outlines goes to the outline manager's section
  // when the manager serves it (the URW faces are also installed in OpenType form, which GDI
  // lists as TrueType).
  ASSERT_TRUE(Atm().bound);
  ENUMLOGFONT elf{};
  std::strcpy(elf.elfLogFont.lfFaceName, "Nimbus Sans");
  elf.elfLogFont.lfWeight = FW_NORMAL;
  NEWTEXTMETRIC tm{};
  // Type 0 marks the face as neither TrueType, raster nor device, which leaves the choice of
  // section to the outline manager. A return of 1 tells GDI to go on enumerating.
  ASSERT_EQ(InitEnumFontCallback(&elf, &tm, 0, 0), 1);
  const FontListEntry* nimbus = FindFontInSection(FONTSECTION_ATM, "Nimbus Sans");
  ASSERT_NE(nimbus, nullptr);
  EXPECT_EQ(+nimbus->description.record.fontClass, FONTCLASS_ATM);
  EXPECT_TRUE(nimbus->metrics.flags & FONTMETRIC_ATM);
  // Counting from the first TrueType face; past the end the last entry.
  EXPECT_EQ(GetFontListNode(60000), GetFontListNode(uint16_t(FontListCount() - 1)));
  // Lookup is case-sensitive.
  EXPECT_EQ(FindFontInSection(FONTSECTION_TRUETYPE, "liberation sans"), nullptr);
}

TEST_F(FontListTest, EnumeratedFacesJoinTheEndOfTheirSection) {
  auto add = [](const char* face, int type) {
    ENUMLOGFONT elf{};
    std::strncpy(elf.elfLogFont.lfFaceName, face, LF_FACESIZE - 1);
    // Each face is given a full name, so the empty one checked at the end must have been dropped
    // on purpose.
    std::strcpy(elf.elfFullName, "Full");
    NEWTEXTMETRIC tm{};
    tm.tmHeight = 10;
    return InitEnumFontCallback(&elf, &tm, type, 0);
  };
  // The list already holds the installed faces, so growth is measured from here.
  const uint16_t before = FontListCount();
  EXPECT_EQ(add("Zz Raster", RASTER_FONTTYPE), 1);
  EXPECT_EQ(add("Zz Other", 0), 1);
  EXPECT_EQ(add("Zz TrueType", TRUETYPE_FONTTYPE), 1);
  // GDI prefixes the vertical-writing variant of a face with @. It is skipped but still returns 1,
  // so enumeration continues and four calls add only three entries.
  EXPECT_EQ(add("@Zz Vertical", TRUETYPE_FONTTYPE), 1);
  EXPECT_EQ(FontListCount(), before + 3);
  EXPECT_EQ(SectionOf("Zz TrueType"), FONTSECTION_TRUETYPE);
  EXPECT_EQ(SectionOf("Zz Other"), FONTSECTION_OTHER);
  EXPECT_EQ(SectionOf("Zz Raster"), FONTSECTION_DEVICE);
  EXPECT_EQ(SectionOf("@Zz Vertical"), -1);
  // Last of their sections: the TrueType one just before the first outline-manager face.
  EXPECT_STREQ(GetFontListNode(uint16_t(FontListSectionCount(FONTSECTION_TRUETYPE) - 1))
                   ->description.record.faceName,
               "Zz TrueType");
  EXPECT_STREQ(GetFontListNode(uint16_t(FontListCount() - 1))->description.record.faceName,
               "Zz Raster");
  // The names of faces that are not TrueType stay empty.
  EXPECT_STREQ(FindFontInSection(FONTSECTION_OTHER, "Zz Other")->description.fullName, "");
}

TEST_F(FontListTest, DefaultFaceFallsBackToArial) {
  SetDefaultFontFace("Liberation Serif");
  EXPECT_EQ(Engine().defaultFace, "Liberation Serif");
  SetDefaultFontFace("");
  EXPECT_EQ(Engine().defaultFace, "Arial");
  SetDefaultFontFace(nullptr);
  EXPECT_EQ(Engine().defaultFace, "Arial");
  // A name of 40 characters is cut to a face name.
  SetDefaultFontFace("Liberation Serif and a long tail beyond it");
  // With its terminator, a name of 31 characters fills a LOGFONT face name of LF_FACESIZE.
  EXPECT_LE(Engine().defaultFace.size(), 31u);
}

TEST(FontRecordFromEnumLogFont, FillsTheRecordAndNamesOnlyForTrueType) {
  struct Case {
    int fontType;
    int16_t height;
    uint8_t italic;
    bool named;
  };
  // The italic values test the low bit alone: 1 and 3 give italic, 2 does not.
  for (const Case& c : {Case{TRUETYPE_FONTTYPE, -13, 1, true}, Case{RASTER_FONTTYPE, 12, 3, false},
                        Case{DEVICE_FONTTYPE, -200, 2, false}}) {
    SCOPED_TRACE(c.fontType);
    ENUMLOGFONT font{};
    font.elfLogFont.lfHeight = c.height;
    font.elfLogFont.lfWidth = -7;
    font.elfLogFont.lfWeight = 700;
    font.elfLogFont.lfEscapement = 900;
    font.elfLogFont.lfCharSet = 2;
    font.elfLogFont.lfItalic = c.italic;
    font.elfLogFont.lfStrikeOut = 1;
    // No terminator is left in the source name, so the copy has to stop at 31 characters and add
    // its own.
    std::memset(font.elfLogFont.lfFaceName, 'F', sizeof font.elfLogFont.lfFaceName);
    std::strcpy(font.elfFullName, "Face Bold");
    std::strcpy(font.elfStyle, "Bold");
    ExtendedFontRecord record;
    // Stale bytes in the record reveal any field the conversion fails to write, including the
    // names that must come out empty for raster and device fonts.
    std::memset(static_cast<void*>(&record), 0x55, sizeof record);
    FontRecordFromEnumLogFont(record, font, c.fontType);
    // Height and width keep their signs here; bringing them into range is the work of
    // SanitizeFontRecord.
    EXPECT_EQ(int(record.record.height), c.height);
    EXPECT_EQ(int(record.record.width), -7);
    EXPECT_EQ(int(record.record.weight), 700);
    EXPECT_EQ(int(record.record.angle), 900);
    EXPECT_EQ(int(record.record.charSet), 2);
    EXPECT_EQ(int(record.record.style),
              ((c.italic & 1) ? FONTSTYLE_ITALIC : 0) | FONTSTYLE_STRIKEOUT);
    EXPECT_EQ(std::string(record.record.faceName), std::string(31, 'F'));
    // The class is 0 even for a TrueType font, although entries in the font list do carry one.
    EXPECT_EQ(int(record.record.fontClass), 0);
    EXPECT_EQ(std::string(record.fullName), c.named ? "Face Bold" : "");
    EXPECT_EQ(std::string(record.styleName), c.named ? "Bold" : "");
  }
}

}  // namespace
}  // namespace graphics
