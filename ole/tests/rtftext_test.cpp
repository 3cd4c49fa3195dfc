// Rich Text pasted as its plain characters.
#include "ole/rtftext.h"

#include <gtest/gtest.h>

#include "text/tests/textfixture.h"
#include "text/textblock.h"

namespace ole {
namespace {

TEST(RtfText, TheCharactersComeWithoutTheGroupsOfFontsColoursAndOtherDestinations) {
  struct Case {
    const char* rtf;
    std::string text;
  };
  const Case cases[] = {
      {R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}{\colortbl;\red255\green0\blue0;}\f0 ab\par cd})",
       "ab\rcd"},
      {R"({\rtf1 caf\'e9 and\tab tab})", "caf\xE9 and\ttab"},
      {R"({\rtf1 {\*\generator Someone;}x\{y\}\\z})", "x{y}\\z"},
      {R"({\rtf1\uc1 A\u8364?B a\u233 eb})",
       "A?B a\xE9"
       "b"},
      {R"({\rtf1 {\pict\wmetafile8 0a0b0c}seen})", "seen"},
      {"{\\rtf1 one\r\ntwo}", "onetwo"},
      {R"({\rtf1 a}after)", "a"},
      {R"({\rtf1 x\'4)", "x"},
      {R"(\)", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(RtfPlainText(c.rtf), c.text) << c.rtf;
}

TEST(RtfText, ReadingStopsAtTheLimitsOfTextAndNesting) {
  // A text 300 groups deep gives nothing and one 200 deep is still read, so the nesting limit lies
  // between them. Overlong text is cut, not refused.
  EXPECT_EQ(RtfPlainText(std::string(300, '{') + "x").size(), 0u);
  EXPECT_EQ(RtfPlainText(std::string(200, '{') + "x"), "x");
  EXPECT_EQ(RtfPlainText("{" + std::string(40000, 'x') + "}").size(), kRtfTextLimit);
}

class RtfPasteTest : public text::test::TextBlockTest {};

TEST_F(RtfPasteTest, APasteReadsTheRichTextIntoTheBlock) {
  foundation::SharedRef<text::CTextBlock> block = Composed("");
  // Text that is not Rich Text is refused with 0, and the block's final content shows that none of
  // it went in.
  EXPECT_EQ(PasteRtfIntoTextBlock("plain words", *Own(block)), 0);
  ASSERT_EQ(PasteRtfIntoTextBlock(R"({\rtf1 new\par text})", *Own(block)), 1);
  EXPECT_EQ(TextOf(*block), "new\x12text\x12");
}

}  // namespace
}  // namespace ole
