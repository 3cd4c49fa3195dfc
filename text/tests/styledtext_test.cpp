// Styled text in and out of text records, the paragraph marks and line breaks of strings.
#include "text/styledtext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/framelink.h"
#include "text/frametext.h"
#include "text/tests/textfixture.h"
#include "textengine/coderuns.h"
#include "textengine/entrypoints.h"
#include "textengine/textcode.h"
#include "textengine/textlayout.h"

namespace text {
namespace {

using foundation::SharedRef;
using test::TextBlockTest;
using textengine::ContentNode;
using textengine::CStyledString;
using textengine::CStyledStringWithCodes;

// Leaves the fonts out, so a test can compare where runs begin as one plain vector, in the order
// the string holds them.
std::vector<int32_t> RunStarts(const CStyledString& s) {
  std::vector<int32_t> starts;
  for (int32_t k = 0; k < s.RunCount(); ++k) starts.push_back(s.Runs()[k].start);
  return starts;
}

// Gives all runs the same font, enough for tests that look at positions. The checks are EXPECT
// because ASSERT returns without a value and would not compile in a function that returns a
// string.
CStyledString Styled(const std::string& text, std::vector<int32_t> starts,
                     const graphics::FontRecord* font) {
  CStyledString s;
  EXPECT_EQ(textengine::InitStyledString(s, text.data(), int32_t(text.size())), 0);
  for (int32_t start : starts) EXPECT_EQ(textengine::AddStyledRun(s, start, font), 0);
  return s;
}

// Needs a composed block: the layout and the frame link are dereferenced unchecked. The node is
// the engine's own, not a copy, so codes that a test inserts into it show up when the text is read
// back.
ContentNode* FirstParagraph(const CTextBlock& block) {
  ContentNode* content = nullptr;
  EXPECT_EQ(textengine::GetFrameContent(block.Layout()->Context(),
                                        block.Record().frameLink->descriptor->frame, &content),
            0);
  return content;
}

TEST(MarkParagraphStarts, AMarkGoesInFrontAndAfterEveryParagraphEnd) {
  struct Case {
    std::string text;
    std::vector<int32_t> starts;
    std::string marked;
    std::vector<int32_t> markedStarts;
  };
  const graphics::FontRecord font{};
  // In the first case the run at 3 moves to 5, past the mark at the front and the one behind the
  // paragraph end. A run at 0 stays at 0 and takes in the front mark, while a later run that
  // begins after an end begins after its mark too. An end that closes the text still gets a mark
  // behind it; an empty text gets none. The literals are split because "\x12cd" would be read as
  // one long hex escape.
  const Case cases[] = {
      {"ab\x12"
       "cd",
       {0, 3},
       "\x10"
       "ab\x12\x10"
       "cd",
       {0, 5}},
      {"\x12", {0}, "\x10\x12\x10", {0}},
      {"a\x12\x12"
       "b",
       {0, 1, 3},
       "\x10"
       "a\x12\x10\x12\x10"
       "b",
       {0, 2, 6}},
      {"", {}, "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CStyledString s = Styled(c.text, c.starts, &font);
    EXPECT_EQ(MarkParagraphStarts(s), 0);
    EXPECT_EQ(std::string(s.View()), c.marked);
    EXPECT_EQ(RunStarts(s), c.markedStarts);
  }
}

TEST(ReplaceLineBreaks, EveryPairBecomesTheReplacement) {
  struct Case {
    std::string text, replacement, result;
  };
  // A pair is \r followed by \n; the reversed order and a lone \r stay.
  const Case cases[] = {
      {"one\r\ntwo\r\n", "\r", "one\rtwo\r"},
      {"no breaks", "\r", "no breaks"},
      {"\r\n\r\n", "<>", "<><>"},
      {"a\n\rb\r", "\r", "a\n\rb\r"},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    // The result is the new length, not the number of pairs: "one\r\ntwo\r\n" shrinks from 10
    // characters to 8.
    EXPECT_EQ(ReplaceLineBreaks(text, c.replacement), int16_t(c.result.size()));
    EXPECT_EQ(text, c.result);
  }
}

TEST_F(TextBlockTest, PlainTextGivesItsStringWithoutRuns) {
  SharedRef<CTextBlock> block = Plain("Plain");
  CStyledString s;
  EXPECT_EQ(GetStyledText(nullptr, s, block->Record()), 5);
  EXPECT_EQ(std::string(s.View()), "Plain");
  EXPECT_EQ(s.RunCount(), 0);
  EXPECT_TRUE(SetTextFromString(nullptr, "Other", Own(block)->Record()));
  EXPECT_EQ(block->Record().text, "Other");
  CStyledString styled = Styled("Styled", {0}, &m_font);
  EXPECT_TRUE(SetTextFromStyledString(nullptr, styled, Own(block)->Record()));
  EXPECT_EQ(block->Record().text, "Styled");
  CStyledStringWithCodes advances;
  // A block without a layout yields 0 here, although GetStyledText returned its 5 characters.
  EXPECT_EQ(GetStyledTextWithAdvances(nullptr, advances, block->Record()), 0);
}

TEST_F(TextBlockTest, TheEnginesMarkersNeverLeaveTheText) {
  SharedRef<CTextBlock> block = Composed("ab");
  ContentNode* p = FirstParagraph(*block);
  // One code per character, so an insertion at index 1 lands between a and b.
  ASSERT_EQ(p->codeCount, 2);
  const textengine::TextCode marker{textengine::CODE_MARKER, 0, 0};
  ASSERT_EQ(textengine::InsertCodeRange(p->codes, p->codeCount, p->codeCapacity, &marker, 1, 1), 0);
  CStyledString s;
  EXPECT_EQ(GetStyledText(block->Layout(), s, block->Record()), 2);
  EXPECT_EQ(std::string(s.View()), "ab");
  ASSERT_EQ(s.RunCount(), 1);
  EXPECT_EQ(s.Runs()[0].start, 0);
  // Compares pointers: the run refers to the font record of the paragraph's style, not to a copy.
  EXPECT_EQ(s.Runs()[0].font, p->runs[0].style->m_font.get());
}

TEST_F(TextBlockTest, AStringReplacesSeveralRunsWithTheFirstListedOne) {
  SharedRef<CTextBlock> block = Composed("first");
  CTextBlock& own = *Own(block);
  graphics::FontRecord big = m_font;
  big.height = 4800;
  CStyledString mixed;
  ASSERT_EQ(textengine::InitStyledString(mixed, "small big", 9), 0);
  const graphics::FontRecord* firstFont = own.Record().runs->At(0)->m_font.get();
  ASSERT_EQ(textengine::AddStyledRun(mixed, 0, firstFont), 0);
  // "small " is six characters, so the second run begins at the b.
  ASSERT_EQ(textengine::AddStyledRun(mixed, 6, &big), 0);
  ASSERT_TRUE(SetTextFromStyledString(own.Layout(), mixed, own.Record()));
  CStyledString back;
  ASSERT_EQ(GetStyledText(own.Layout(), back, own.Record()), 9);
  EXPECT_EQ(std::string(back.View()), "small big");
  ASSERT_EQ(back.RunCount(), 2);
  // The first font must come back as the very record the block held before; the second is compared
  // by height, so a copy would pass.
  EXPECT_EQ(back.Runs()[0].font, firstFont);
  EXPECT_EQ(back.Runs()[1].start, 6);
  EXPECT_EQ(back.Runs()[1].font->height, 4800);

  // Replaces two runs by one in the first run's font. Reading into the same string again must also
  // drop its old second run.
  ASSERT_TRUE(SetTextFromString(own.Layout(), "one style", own.Record()));
  ASSERT_EQ(GetStyledText(own.Layout(), back, own.Record()), 9);
  EXPECT_EQ(std::string(back.View()), "one style");
  ASSERT_EQ(back.RunCount(), 1);
  EXPECT_EQ(back.Runs()[0].font, firstFont);
  EXPECT_EQ(CountTextParagraphs(own.Layout(), own.Record()), 1);

  // A styled string without runs is its characters.
  CStyledString bare;
  ASSERT_EQ(textengine::InitStyledString(bare, "x\x12y", 3), 0);
  ASSERT_TRUE(SetTextFromStyledString(own.Layout(), bare, own.Record()));
  EXPECT_EQ(TextOf(own), "x\x12y");
  // The \x12 ends a paragraph, so three characters make two paragraphs.
  EXPECT_EQ(CountTextParagraphs(own.Layout(), own.Record()), 2);
}

TEST_F(TextBlockTest, AdvancesCarryTheAdjustmentsOfTheCodesAfterThem) {
  graphics::FontRecord size4000 = m_font;
  size4000.height = 4000;
  textengine::ParagraphRecord paragraph;
  SharedRef<CTextBlock> block(foundation::TryNewShared<CTextBlock>(
      "ab", &size4000, nullptr, nullptr, nullptr, &paragraph, nullptr, nullptr));
  ASSERT_TRUE(block);
  ContentNode* p = FirstParagraph(*block);
  ASSERT_EQ(p->codeCount, 2);
  // Taken before the insertion, as the unadjusted advance to compare with.
  const int32_t plainA = p->codes[0].value;
  const textengine::TextCode adjust{textengine::CODE_ADJUST_UNITS, 0, 100};
  ASSERT_EQ(textengine::InsertCodeRange(p->codes, p->codeCount, p->codeCapacity, &adjust, 1, 1), 0);
  CStyledStringWithCodes s;
  ASSERT_EQ(GetStyledTextWithAdvances(block->Layout(), s, block->Record()), 2);
  EXPECT_EQ(std::string(s.View()), "ab");
  ASSERT_NE(s.Codes(), nullptr);
  // The adjustment of 100 at size 4000 adds 100 * 4000 / 1000 = 400 to the character in front of
  // it.
  EXPECT_EQ(s.Codes()[0], plainA + 400);
  // The adjustment has no entry of its own in the result: b is code 2 in the paragraph but advance
  // 1 in the string.
  EXPECT_EQ(s.Codes()[1], p->codes[2].value);
}

TEST_F(TextBlockTest, AdvancesSeparateParagraphsByAParagraphEnd) {
  SharedRef<CTextBlock> block = Composed("ab\rc");
  CStyledStringWithCodes s;
  // Four counts the paragraph end: the \r given to the block comes back as \x12.
  ASSERT_EQ(GetStyledTextWithAdvances(block->Layout(), s, block->Record()), 4);
  EXPECT_EQ(std::string(s.View()),
            "ab\x12"
            "c");
  // The paragraph end keeps a slot with no width, so advances and characters share their indices
  // and c is at 3.
  EXPECT_EQ(s.Codes()[2], 0);
  EXPECT_GT(s.Codes()[3], 0);
}

}  // namespace
}  // namespace text
