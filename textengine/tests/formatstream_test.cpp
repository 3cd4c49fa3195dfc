/*
 * Feeds hand-made byte strings to the readers of paragraph, character and layout formats, then
 * writes the results back and compares bytes. The read helper also checks that each reader stops
 * exactly behind its group, so content that is dropped must still be consumed. What comes back out
 * is what the record kept, not everything that was read.
 */
#include "textengine/formatstream.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "graphics/linefill.h"
#include "stream/attributelist.h"
#include "textengine/tests/formatfixture.h"

namespace textengine::test {
namespace {

// Record 130 sets the number of tab stops to 2, and the groups after it fill the entries in order.
// A group that comes before the record, or after both entries are full, is read and dropped.
TEST_F(TextStreamTest, ParagraphTabStopsFillTheCountAndNoMore) {
  const std::string body = Le32(TOKEN_PARAGRAPH_FORMAT) + TabGroup(1, 1, 1) + Paragraph130(0, 2) +
                           TabGroup(100, 1, 46) + TabGroup(200, 2, 32) + TabGroup(300, 3, 32) +
                           Record(RECORD_EXTENSION, Values({9})) + Le32(TOKEN_PARAGRAPH_FORMAT_END);
  ParagraphRecord paragraph;
  ASSERT_TRUE(ReadBody(body, [&](CDrawingStream& s) { return ReadParagraphFormat(s, paragraph); }));
  // The group before record 130 and the third one find no entry.
  ASSERT_EQ(paragraph.tabCount, 2);
  ASSERT_NE(paragraph.tabs, nullptr);
  EXPECT_EQ(paragraph.tabs[0], (TabStop{100, 1, 46}));
  EXPECT_EQ(paragraph.tabs[1], (TabStop{200, 2, 32}));
  // The eight values are 0, second, 1, 2, 3, 4, 5, 6, so the right margin is the fifth and the
  // first indent the last.
  EXPECT_EQ(paragraph.rightMargin, 3);
  EXPECT_EQ(paragraph.firstIndent, 6);
  EXPECT_EQ(paragraph.alignment, 5);
  EXPECT_EQ(paragraph.paragraphWord, 1);
  EXPECT_EQ(paragraph.extraValue, 9);

  // Written back: record 130 with its count, the groups, record 139.
  const std::string again =
      Written([&](CDrawingStream& s) { EXPECT_TRUE(WriteParagraphFormat(s, paragraph)); });
  // Only the two kept tab stops come back; the stray groups with positions 1 and 300 are gone.
  EXPECT_EQ(again, Le32(TOKEN_PARAGRAPH_FORMAT) + Paragraph130(0, 2) + TabGroup(100, 1, 46) +
                       TabGroup(200, 2, 32) + Record(RECORD_EXTENSION, Values({9})) +
                       Le32(TOKEN_PARAGRAPH_FORMAT_END));
}

TEST_F(TextStreamTest, OnlyAPictureIsAttachedToAParagraph) {
  // Builds an object with reference number 0 and an empty body, so the object's type is the only
  // thing that differs between the two passes.
  const auto object = [](uint32_t classCode) {
    return Le32(stream::TOKEN_OBJECT) + Le32(0) + Le32(classCode) + Le32(classCode + 1) +
           Le32(stream::TOKEN_OBJECT_END);
  };
  for (uint32_t classCode : {kPictureClass, kOtherClass}) {
    SCOPED_TRACE(classCode);
    const std::string body = Le32(TOKEN_PARAGRAPH_FORMAT) + Paragraph130(0, 0) + object(classCode) +
                             Le32(TOKEN_PARAGRAPH_FORMAT_END);
    ParagraphRecord paragraph;
    ASSERT_TRUE(
        ReadBody(body, [&](CDrawingStream& s) { return ReadParagraphFormat(s, paragraph); }));
    const bool picture = classCode == kPictureClass;
    EXPECT_EQ(paragraph.attachedSymbol.Get() != nullptr, picture);
    // Record 130 held 0 here, so the 15 comes from attaching the picture and not from the stored
    // value.
    EXPECT_EQ(paragraph.attachedB, picture ? 15 : 0);
  }
  // The writer marks an attached picture the same way.
  ParagraphRecord paragraph;
  paragraph.attachedSymbol.Set(foundation::TryNewShared<CFramedSymbol>(kPictureClass));
  const std::string bytes =
      Written([&](CDrawingStream& s) { EXPECT_TRUE(WriteParagraphFormat(s, paragraph)); });
  // Skips the 4-byte opening token and compares 18 bytes: record number, length 40, the leading
  // word 34 and the first two values, where 15 is the mark.
  EXPECT_EQ(bytes.substr(4, 4 + 4 + 2 + 8),
            Record(RECORD_PARAGRAPH, "").substr(0, 4) + Le32(40) + Le16(34) + Values({0, 15}));
}

// The list holds a line fill as well as a font. The reader must pass over the fill to stay in
// step, but the style keeps the font alone, so writing the style gives a list with only the font
// in it.
TEST_F(TextStreamTest, ACharacterFormatTakesOnlyTheFontOfItsList) {
  graphics::CSolidLineFill line;
  graphics::FontRecord font{};
  std::strcpy(font.faceName, "Courier");
  font.height = 1200;
  const std::string list = Written([&](CDrawingStream& s) {
    EXPECT_TRUE(stream::WriteAttributeRecords(s, &line, nullptr, nullptr, nullptr, &font));
  });
  // The record is 1 + 16 + 2 = 19 bytes: the flags, four values and a word. The third value is the
  // word spacing and the fourth the tracking.
  const std::string record133 =
      Record(RECORD_CHARACTER, std::string(1, '\x05') + Values({0, 0, 40, -20}) + Le16(3));
  const std::string body =
      Le32(TOKEN_CHARACTER_FORMAT) + record133 + list + Le32(TOKEN_CHARACTER_FORMAT_END);
  TextStyleRecord style;
  ASSERT_TRUE(ReadBody(body, [&](CDrawingStream& s) { return ReadCharacterFormat(s, style); }));
  EXPECT_EQ(style.flags, 5);
  EXPECT_EQ(style.wordSpacing, 40);
  EXPECT_EQ(style.tracking, -20);
  EXPECT_EQ(style.value16, 3);
  ASSERT_NE(style.dropCapFont, nullptr);
  EXPECT_STREQ(style.dropCapFont->faceName, "Courier");

  const std::string fontOnly = Written([&](CDrawingStream& s) {
    EXPECT_TRUE(stream::WriteAttributeRecords(s, nullptr, nullptr, nullptr, nullptr, &font));
  });
  EXPECT_EQ(Written([&](CDrawingStream& s) { EXPECT_TRUE(WriteCharacterFormat(s, style)); }),
            Le32(TOKEN_CHARACTER_FORMAT) + record133 + fontOnly + Le32(TOKEN_CHARACTER_FORMAT_END));
}

// The same body is read under two stream versions, and only the format mark differs: 3 for 0x100
// and 4 for 0x200.
TEST_F(TextStreamTest, TheLayoutGroupTakesItsRecordsAndMarksTheFormat) {
  std::string values;
  for (int16_t v = 1; v <= 11; ++v) values += Le16(uint16_t(v));
  // The extension is 60 bytes long, of which the first 54 are kept. The 'y' bytes show that the
  // copy stops there.
  const std::string body = Le32(TOKEN_TEXT_LAYOUT) + Record(RECORD_TEXT_LAYOUT, values) +
                           Record(RECORD_EXTENSION, std::string(54, 'x') + std::string(6, 'y')) +
                           Record(RECORD_TEXT_LAYOUT_WORD, Le16(33)) +
                           Record(RECORD_TEXT_KIND, Le16(1)) + Le32(TOKEN_TEXT_LAYOUT_END);
  for (uint16_t version : {0x100, 0x200}) {
    TextLayoutRecord layout;
    ASSERT_TRUE(ReadBody(
        body, [&](CDrawingStream& s) { return ReadTextLayoutGroup(s, layout); }, version));
    EXPECT_EQ(layout.formatMark, version == 0x100 ? 3 : 4);
    EXPECT_EQ(layout.value1, 1);
    // A single stored word fills both elements of the pair. The third word does so too, before the
    // later record replaces its second element with 33.
    EXPECT_EQ(layout.value2, (std::array<int16_t, 2>{2, 2}));
    EXPECT_EQ(layout.value3, (std::array<int16_t, 2>{3, 33}));  // record 142 came later
    EXPECT_EQ(layout.layoutValue, 7);
    EXPECT_EQ(layout.values8to11, (std::array<int16_t, 4>{8, 9, 10, 11}));
    EXPECT_EQ(layout.bytes54[53], 'x');
    EXPECT_EQ(layout.kind, 1);
  }
}

}  // namespace
}  // namespace textengine::test
