// The text editor: what keys queue and how Shift extends the selection, the overtype mode,
// the mouse with capture, the timers of the edit window and what the editor's end applies.
#include "text/texteditor.h"

#include <gtest/gtest.h>

#include <string>

#include "buildpaths/testpaths.h"
#include "text/tests/editorfixture.h"
#include "textengine/textlayout.h"

namespace text::test {
namespace {

using TextEditorTest = EditorTest;

enum : uint16_t {
  kEnd = 0x23,
  kHome = 0x24,
  kLeft = 0x25,
  kUp = 0x26,
  kRight = 0x27,
  kDown = 0x28,
  kInsert = 0x2D,
  kDelete = 0x2E
};

// With Shift held, Right extends the selection from the caret; Right without Shift ends the
// extension and moves the caret (a range collapses to its end).
TEST_F(TextEditorTest, ShiftRightExtendsAndRightAloneEndsAndMoves) {
  CTextEditor& editor = Edit(Composed("abcdef"));
  Key(kRight, 1);
  Key(kRight, 1);
  EXPECT_EQ(editor.Layout()->m_keyboardExtend, 1);
  textengine::TextSelection s = Selection();
  EXPECT_EQ(std::min(s.start.index, s.end.index), 0);
  EXPECT_EQ(std::max(s.start.index, s.end.index), 2);
  Key(kRight);
  ApplyTextInput(editor);
  EXPECT_EQ(editor.Layout()->m_keyboardExtend, 0);
  s = Selection();
  EXPECT_TRUE(IsCaretSelection(&s));
  EXPECT_EQ(s.start.index, 2);
  Key(kRight);
  ApplyTextInput(editor);
  EXPECT_EQ(Selection().start.index, 3);
}

// The arrows' input codes: Left, Up, Right, Down give 1, 3, 2, 4 in horizontal text and 4, 1,
// 3, 2 in vertical text (modes 3 and 4).
TEST_F(TextEditorTest, ArrowsQueueTheirCodesByTheDirection) {
  const struct {
    int16_t mode;
    uint16_t codes[4];
  } cases[] = {{1, {1, 3, 2, 4}}, {3, {4, 1, 3, 2}}, {4, {4, 1, 3, 2}}};
  for (const auto& c : cases) {
    CTextEditor& editor = Edit(Composed("ab"));
    editor.Layout()->SetDirectionMode(c.mode);
    for (uint16_t k = 0; k < 4; ++k) {
      EXPECT_EQ(Key(uint16_t(kLeft + k)), 1);
      EXPECT_EQ(editor.Queue()->entries[editor.Queue()->count - 1].inputCode, c.codes[k])
          << c.mode << " " << k;
    }
    m_editor.reset();
  }
}

// What is refused queues nothing: a carriage return into path text, a tab where the caret's
// paragraph has no tab stops. A repeat count queues that many entries (0 and 1 one).
TEST_F(TextEditorTest, RefusedKeysQueueNothingAndRepeatsQueueTheirCount) {
  CTextEditor& editor = Edit(Composed("ab"));
  EXPECT_EQ(Char(9), 0);
  EXPECT_EQ(editor.Queue()->count, 0);
  Own(m_block)->Record().pathText = std::make_unique<PathTextObject>();
  EXPECT_EQ(Char(13), 0);
  EXPECT_EQ(editor.Queue()->count, 0);
  Own(m_block)->Record().pathText.reset();
  const struct {
    uint16_t repeat;
    uint16_t entries;
  } cases[] = {{3, 3}, {1, 1}, {0, 1}};
  for (const auto& c : cases) {
    ApplyTextInput(editor);
    Char('x', c.repeat);
    EXPECT_EQ(editor.Queue()->count, c.entries) << c.repeat;
  }
}

// Insert toggles overtype: a typed character then first deletes the one after the caret.
TEST_F(TextEditorTest, InsertMakesTheNextCharacterReplaceTheFollowingOne) {
  CTextEditor& editor = Edit(Composed("abc"));
  Key(kInsert);
  EXPECT_EQ(editor.Layout()->m_overtype, 1);
  Char('X');
  ApplyTextInput(editor);
  EXPECT_EQ(Text(), "Xbc");
  Key(kInsert);
  Char('Y');
  ApplyTextInput(editor);
  EXPECT_EQ(Text(), "XYbc");
}

// Home, End and Delete.
TEST_F(TextEditorTest, HomeEndAndDeleteWorkAtTheCaret) {
  CTextEditor& editor = Edit(Composed("abc"));
  Key(kEnd);
  EXPECT_EQ(Selection().start.index, 3);
  Key(kHome);
  EXPECT_EQ(Selection().start.index, 0);
  Key(kDelete);
  ApplyTextInput(editor);
  EXPECT_EQ(Text(), "bc");
}

// Destroying an editor with typed but unapplied entries applies them, kills both timers of
// the window and lets a simple text go back to the plain form.
TEST_F(TextEditorTest, DestroyingTheEditorAppliesWhatIsQueued) {
  Edit(Plain("tail"));
  EXPECT_FALSE(m_block->Record().plain);
  Type("go ");
  m_editor.reset();
  EXPECT_TRUE(m_block->Record().plain);
  EXPECT_EQ(m_block->Record().text, "go tail");
  EXPECT_FALSE(KillTimer(m_window, TIMER_CARET_BLINK));
  EXPECT_FALSE(KillTimer(m_window, TIMER_TYPING));
  EXPECT_EQ(EditorOfWindow(m_window), nullptr);
}

// Editing starts the blink timer (50, 175 ms, its messages reach the window); the caret
// blinks only as a caret and while nothing is tracked.
TEST_F(TextEditorTest, TheCaretBlinksOnTimerFiftyOnlyAsACaret) {
  CTextEditor& editor = Edit(Composed("blink"));
  m_timers.clear();
  Wait(kCaretBlinkPeriod);
  EXPECT_EQ(m_timers, std::vector<UINT>{TIMER_CARET_BLINK});
  textengine::CTextLayout* layout = editor.Layout();
  const int16_t shown = layout->m_selectionShown;
  EXPECT_EQ(ToggleCaret(editor), 1);
  EXPECT_NE(layout->m_selectionShown, shown);
  layout->m_tracking = 1;
  EXPECT_EQ(ToggleCaret(editor), 0);
  layout->m_tracking = 0;
  Key(kRight, 1);
  Key(0x10);  // Shift released
  EXPECT_FALSE(IsCaretSelection(layout->m_selection));
  EXPECT_EQ(ToggleCaret(editor), 0);
}

// A press, a drag and a release select with the mouse captured by the window.
TEST_F(TextEditorTest, TheMouseSelectsWithCapture) {
  CTextEditor& editor = Edit(Composed("mouse drag"));
  const geometry::PointL a{10, 1200};
  const geometry::PointL b{2000, 1200};
  EXPECT_EQ(editor.BeginMouseSelect(a), 1);
  EXPECT_EQ(GetCapture(), m_window);
  EXPECT_EQ(editor.Layout()->m_tracking, 1);
  editor.TrackMouseSelect(b);
  EXPECT_EQ(editor.EndMouseSelect(b), 1);
  EXPECT_EQ(GetCapture(), 0);
  EXPECT_EQ(editor.Layout()->m_tracking, 0);
  const textengine::TextSelection s = Selection();
  EXPECT_FALSE(IsCaretSelection(&s));
  EXPECT_EQ(s.start.index, 0);
  EXPECT_GT(s.end.index, 0);
}

}  // namespace
}  // namespace text::test

namespace text::test {
namespace {

// Typed through the keyboard into an empty text in the window, "Hello" and then Shift+Home
// select the five characters; the window shows the text with its selection inverted.
TEST_F(TextEditorTest, TypedTextAndItsSelectionInTheWindow) {
  foundation::SharedRef<CTextBlock> block = Composed("", kUnboundedFrameWidth, false);
  Own(block)->Record().anchor = geometry::PointL{1000, 1000};
  ASSERT_EQ(LayoutTextBlock(kDefaultJustification, kDefaultAlignment, *Own(block)), 0);
  CTextEditor& editor = Edit(block);
  SetFocus(m_window);
  testkit::PumpMessages();
  testkit::TypeText("Hello");
  testkit::PumpMessages();
  Wait(kTypingPeriod);
  EXPECT_EQ(Text(), "Hello");
  testkit::Chord({VK_SHIFT}, VK_HOME);
  testkit::PumpMessages();
  textengine::TextSelection s = Selection();
  textengine::NormaliseSelection(&s);
  EXPECT_EQ(s.start.index, 0);
  EXPECT_EQ(s.end.index, 5);
  EXPECT_EQ(editor.Layout()->m_selectionShown, 1);
  InvalidateRect(m_window, nullptr, TRUE);
  testkit::PumpMessages();
  EXPECT_EQ(testkit::CompareWithReference(
                Pixels(), std::string(INKSTRA_TEST_DATA) + "/text/typed_selection.png"),
            "");
}

}  // namespace
}  // namespace text::test

namespace text::test {
namespace {

// Keys are user input: a long run of arbitrary keys, characters (control codes, bytes above
// 0x7F, lone lead bytes), repeat counts, Shift and clicks is queued, applied or refused
// without reading past the queue or the text, and the editor ends cleanly.
TEST_F(TextEditorTest, AStormOfArbitraryInputLeavesTheTextWhole) {
  CTextEditor& editor = Edit(Composed("storm"));
  uint32_t seed = 12345;
  auto next = [&seed]() {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) & 0x7FFF;
  };
  static constexpr uint16_t kKeys[] = {0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x2D, 0x2E, 0x10};
  for (int i = 0; i < 3000; ++i) {
    const uint32_t r = next();
    const int16_t shift = (r & 0x100) ? 1 : 0;
    switch (r % 5) {
      case 0:
        editor.HandleKey(EDIT_KEYDOWN, kKeys[next() % 9], uint16_t(next() % 4), 0, shift);
        break;
      case 1:
      case 2:
        editor.HandleKey(EDIT_CHAR, uint16_t(next() % 256), uint16_t(next() % 3), 0, shift);
        break;
      case 3: {
        const geometry::PointL p{int32_t(next() % 20000) - 2000, int32_t(next() % 8000) - 1000};
        editor.BeginMouseSelect(p);
        editor.TrackMouseSelect({p.x + int32_t(next() % 3000), p.y});
        editor.EndMouseSelect(p);
        break;
      }
      default:
        Wait(next() % 200);
        break;
    }
    ASSERT_LE(editor.Queue()->count, kQueueLimit);
  }
  ApplyTextInput(editor);
  const textengine::TextSelection s = Selection();
  ASSERT_NE(s.start.content, nullptr);
  EXPECT_LE(s.start.index, s.start.content->codeCount);
  m_editor.reset();
  EXPECT_FALSE(KillTimer(m_window, TIMER_TYPING));
}

}  // namespace
}  // namespace text::test
