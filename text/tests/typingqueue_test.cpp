// Typed input queued and applied in batches: the entry limit, paragraph breaks, the typing
// timer and its procedure, a window whose timer cannot be started, leading backspaces,
// kerning at the caret and the floods a held key gives.
#include "text/typingqueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "text/tests/editorfixture.h"
#include "textengine/textrun.h"

namespace text::test {
namespace {

using TypingQueueTest = EditorTest;

// 48 typed characters wait in the queue; the 49th applies them all, and a 50th starts the
// next batch, which its timer applies.
TEST_F(TypingQueueTest, FortyNineCharactersApplyAtTheFortyNinth) {
  CTextEditor& editor = Edit(Composed("x"));
  for (int i = 0; i < 48; ++i) EXPECT_EQ(Char('a'), 1);
  EXPECT_EQ(Text(), "x");
  EXPECT_EQ(editor.Queue()->count, 48);
  Char('a');
  EXPECT_EQ(Text(), std::string(49, 'a') + "x");
  EXPECT_EQ(editor.Queue()->count, 0);
  Char('b');
  EXPECT_EQ(editor.Queue()->count, 1);
  EXPECT_EQ(Text(), std::string(49, 'a') + "x");
  Wait(kTypingPeriod);
  EXPECT_EQ(Text(), std::string(49, 'a') + "bx");
}

// Enter applies the queue at once, the characters before it included.
TEST_F(TypingQueueTest, EnterAppliesAtOnce) {
  CTextEditor& editor = Edit(Composed("z"));
  Type("ab");
  EXPECT_EQ(Text(), "z");
  Char(13);
  EXPECT_EQ(editor.Queue()->count, 0);
  EXPECT_EQ(Text(), "ab\x12z");
}

// After an early application the timer still runs: its next tick only stops it and takes the
// window out of the map.
TEST_F(TypingQueueTest, TheTickAfterAnEarlyApplicationOnlyStopsTheTimer) {
  CTextEditor& editor = Edit(Composed("q"));
  Type("ab");
  EXPECT_EQ(EditorOfWindow(m_window), &editor);
  Char(13);
  const std::string applied = Text();
  Wait(kTypingPeriod);
  EXPECT_EQ(Text(), applied);
  EXPECT_EQ(EditorOfWindow(m_window), nullptr);
  EXPECT_FALSE(KillTimer(m_window, TIMER_TYPING));
}

// The typing timer applies the queue through the layout's timer procedure.
TEST_F(TypingQueueTest, TheTypingTimerAppliesTheQueue) {
  CTextEditor& editor = Edit(Composed("!"));
  Type("hi");
  Wait(kTypingPeriod - 1);
  EXPECT_EQ(Text(), "!");
  Wait(1);
  EXPECT_EQ(Text(), "hi!");
  EXPECT_EQ(editor.Queue()->batchActive, 0);
  EXPECT_FALSE(KillTimer(m_window, TIMER_TYPING));
}

// A window on which no timer can be started gets every character applied as it is typed.
TEST_F(TypingQueueTest, WithoutATimerEachCharacterAppliesAtOnce) {
  HWND gone = CreateWindow("TextEditHost", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
  DestroyWindow(gone);
  CTextEditor& editor = Edit(Composed("."), nullptr, gone);
  Char('a');
  EXPECT_EQ(Text(), "a.");
  Char('b');
  EXPECT_EQ(Text(), "ab.");
  EXPECT_EQ(editor.Queue()->count, 0);
}

// Two backspaces at the head of a batch go to the engine one at a time (each repainted);
// other batches go in one call.
TEST_F(TypingQueueTest, TwoLeadingBackspacesGoOneAtATime) {
  const struct {
    const char* keys;
    size_t repaints;
    const char* text;
  } cases[] = {{"\b\b", 2, "abc"}, {"xy", 1, "abcdexy"}, {"\bx", 1, "abcdx"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    CTextEditor& editor = Edit(Composed("abcde"));
    Key(0x23);  // End
    m_repaints.clear();
    Type(c.keys);
    ApplyTextInput(editor);
    EXPECT_EQ(Text(), c.text);
    EXPECT_EQ(m_repaints.size(), c.repaints);
    m_editor.reset();
  }
}

// Kerning at the caret goes by thousandths of the em of the run there; a run of size 0 (a
// stored height of 0 is valid) is not kerned.
TEST_F(TypingQueueTest, KerningDividesByTheRunsSizeAndSkipsASizeOfZero) {
  CTextEditor& editor = Edit(Composed("AV"));
  Key(0x27);  // Right
  ApplyTextInput(editor);
  EXPECT_EQ(KernAtCaret(-240, editor), 1);
  EXPECT_EQ(editor.Layout()->m_kerningDone, 1);
  // One adjustment code at the caret.
  EXPECT_EQ(Text(), "A\x18V");
  textengine::CTextRun* run = RunAtCaret(editor);
  ASSERT_NE(run, nullptr);
  ASSERT_NE(run->m_font, nullptr);
  run->m_font->height = 0;
  editor.Layout()->m_kerningDone = 0;
  EXPECT_EQ(KernAtCaret(-240, editor), 0);
  EXPECT_EQ(editor.Layout()->m_kerningDone, 0);
  EXPECT_EQ(Text(), "A\x18V");
}

// A held key's repeat count floods the queue, which applies every 49 entries and never
// writes past its room; a character above 0x7F is one character.
TEST_F(TypingQueueTest, AnAutoRepeatFloodIsAppliedInBatches) {
  CTextEditor& editor = Edit(Composed(""));
  EXPECT_EQ(Char('k', 500), 1);
  EXPECT_LT(editor.Queue()->count, kQueueLimit);
  ApplyTextInput(editor);
  EXPECT_EQ(Text(), std::string(500, 'k'));
  Char(0xE9);
  ApplyTextInput(editor);
  EXPECT_EQ(Text(), std::string(500, 'k') + "\xE9");
}

// TypeText queues a string and composes once; a lead byte without its trail byte in a
// double-byte font stays one character.
TEST_F(TypingQueueTest, TypeTextTypesAStringAtTheSelection) {
  CTextEditor& editor = Edit(Composed("!"));
  TypeText("Hello", editor, true);
  EXPECT_EQ(Text(), "Hello!");
  EXPECT_EQ(editor.Queue()->count, 0);
  editor.Queue()->typingStyle->m_font->charSet = 128;
  TypeText("\x81", editor, true);
  EXPECT_EQ(Text().size(), 7u);
}

// Paragraph breaks in the string split the text, and typing goes on behind each.
TEST_F(TypingQueueTest, TypeTextGoesOnAfterAParagraphBreak) {
  CTextEditor& editor = Edit(Composed("!"));
  TypeText("two\rwords\r", editor, true);
  TypeText("x", editor, false);
  EXPECT_EQ(Text(), "two\x12words\x12x!");
  EXPECT_NE(editor.Layout()->m_selection, nullptr);
}

}  // namespace
}  // namespace text::test

namespace text::test {
namespace {

std::vector<int16_t> g_kinds;
void RecordKind(textengine::CTextLayout*, int16_t kind, const textengine::LayoutFeedback&) {
  g_kinds.push_back(kind);
}

// The caret's attributes are told when they change (kind 0), and a caret outside the
// window's client area asks for a scroll (kind 1).
TEST_F(TypingQueueTest, TheCaretsAttributesAndItsPlaceAreReported) {
  const struct {
    int32_t x;
    bool outside;
  } cases[] = {{1000, false}, {100000, true}};
  for (const auto& c : cases) {
    foundation::SharedRef<CTextBlock> block = Composed("", kUnboundedFrameWidth, false);
    Own(block)->Record().anchor = geometry::PointL{c.x, 1000};
    ASSERT_EQ(LayoutTextBlock(kDefaultJustification, kDefaultAlignment, *Own(block)), 0);
    CTextEditor& editor = Edit(block);
    editor.Layout()->m_feedback = &RecordKind;
    g_kinds.clear();
    Char('a');
    ApplyTextInput(editor);
    ASSERT_FALSE(g_kinds.empty());
    EXPECT_EQ(g_kinds.front(), textengine::FEEDBACK_CARET_ATTRIBUTES);
    const bool scrolled =
        std::count(g_kinds.begin(), g_kinds.end(), textengine::FEEDBACK_CARET_OUTSIDE) > 0;
    EXPECT_EQ(scrolled, c.outside) << c.x;
    g_kinds.clear();
    Char('b');
    ApplyTextInput(editor);
    EXPECT_EQ(std::count(g_kinds.begin(), g_kinds.end(), textengine::FEEDBACK_CARET_ATTRIBUTES), 0);
    m_editor.reset();
  }
}

}  // namespace
}  // namespace text::test
