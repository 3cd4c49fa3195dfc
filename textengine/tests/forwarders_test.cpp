// The calls the text layer reaches the frame operations and the composer through: what each
// checks before it forwards, and that the text is composed (or only marked) as it should be.
#include <algorithm>
#include <string>
#include <vector>

#include "textengine/changelist.h"
#include "textengine/compose.h"
#include "textengine/engineresult.h"
#include "textengine/entrypoints.h"
#include "textengine/frameops.h"
#include "textengine/layoutobject.h"
#include "textengine/paralist.h"
#include "textengine/tests/parafixture.h"
#include "textengine/textframe.h"
#include "textengine/textposition.h"

namespace textengine {
namespace {

using Strings = std::vector<std::string>;

// Adds one text run shared by all paragraphs, and helpers that make composed frames, read the list
// of changed frames and build styled text.
class ForwarderTest : public test::ParagraphTest {
 protected:
  void SetUp() override {
    ParagraphTest::SetUp();
    m_run = MakeRun(1200);
  }
  void TearDown() override {
    // The builder's contents are freed before the base fixture goes down, and only if a test has
    // used the builder.
    if (m_builderUsed) FreeContentDescription(m_builder);
    ParagraphTest::TearDown();
  }
  TextFrame* NewFrame(uintptr_t id, int32_t width = 20000, int32_t height = 50000) {
    TextFrame* frame = nullptr;
    EXPECT_EQ(CreateTextFrame(&m_context, id, &frame, width, height), 0);
    return frame;
  }
  // A frame whose chain owns (and has composed) the paragraphs.
  TextFrame* Composed(const Strings& texts, uintptr_t id = 7) {
    TextFrame* frame = NewFrame(id);
    FrameChange* list = nullptr;
    // The chain of paragraphs passes to the frame here, so it is not added to the lists the
    // fixture frees.
    EXPECT_EQ(ReplaceFrameContent(&m_context, frame, Chain(texts, m_run), &list), 0);
    return frame;
  }
  // The list is the context's own array, ended by an entry without a frame or by its capacity. The
  // next operation writes to the same array, so entries must be read before another call is made.
  std::vector<TextFrame*> Entries(const FrameChange* list) const {
    std::vector<TextFrame*> out;
    EXPECT_EQ(list, m_context.changeList);
    for (uint16_t i = 0; i < m_context.changeCapacity && list[i].frame; ++i)
      out.push_back(list[i].frame);
    return out;
  }
  // One builder and one description serve all calls, so the returned reference is valid only until
  // the next Describe.
  const ContentDescription& Describe(const std::string& text) {
    if (m_builderUsed) FreeContentDescription(m_builder);
    // Set before building starts, so that a description that fails halfway is freed too.
    m_builderUsed = true;
    ContentDescription* d = nullptr;
    EXPECT_EQ(BeginContentDescription(m_builder, &d), 0);
    for (char c : text) EXPECT_EQ(AppendToContentDescription(m_builder, c, m_run), 0);
    EXPECT_EQ(EndContentDescription(m_builder, &m_description), 0);
    return m_description;
  }
  CTextRun* m_run = nullptr;
  DescriptionBuilder m_builder;
  ContentDescription m_description;
  bool m_builderUsed = false;
};

TEST_F(ForwarderTest, RecomposingComposesOrMarksAndAlwaysClosesTheList) {
  TextFrame* frame = Composed({"aaa bbb", "ccc"});
  ASSERT_NE(frame->firstLine, nullptr);
  // Without its lines the frame shows through firstLine whether the next call composed it or only
  // marked it.
  FreeFrameLines(frame, true);

  FrameChange* list = nullptr;
  ASSERT_EQ(RecomposeFrame(&m_context, frame, &list), 0);
  EXPECT_NE(frame->firstLine, nullptr);
  EXPECT_EQ(Entries(list), std::vector<TextFrame*>{frame});
  EXPECT_FALSE(frame->header.flags & FRAMEFLAG_COMPOSE);

  // Composition off: only marked; the list is empty but closed.
  ASSERT_EQ(DeferTextComposition(&m_context), 0);
  FreeFrameLines(frame, true);
  ASSERT_EQ(RecomposeFrame(&m_context, frame, &list), 0);
  EXPECT_EQ(frame->firstLine, nullptr);
  EXPECT_TRUE(frame->header.flags & FRAMEFLAG_COMPOSE);
  EXPECT_TRUE(Entries(list).empty());

  // Now: composed although composition is off, which it stays; the mark goes.
  ASSERT_EQ(RecomposeFrameNow(&m_context, frame, &list), 0);
  EXPECT_NE(frame->firstLine, nullptr);
  EXPECT_EQ(Entries(list), std::vector<TextFrame*>{frame});
  EXPECT_FALSE(frame->header.flags & FRAMEFLAG_COMPOSE);
  // Composing now must not switch composition back on for later edits.
  EXPECT_EQ(m_context.composition, 0);

  // This frame was never created through the context, so it is refused as a handle. The refusal
  // must leave the composition setting alone as well.
  TextFrame stranger;
  EXPECT_EQ(RecomposeFrame(&m_context, &stranger, &list), ENGINE_BAD_HANDLE);
  EXPECT_EQ(RecomposeFrameNow(&m_context, &stranger, &list), ENGINE_BAD_HANDLE);
  EXPECT_EQ(m_context.composition, 0);
}

// While composition is off, edits change the text and mark the frames but make no lines.
// ComposePendingText then composes what was marked and switches composition on again.
TEST_F(ForwarderTest, DeferredEditsAreComposedWhenPendingTextIs) {
  TextFrame* a = Composed({"aaa"}, 1);
  TextFrame* b = Composed({"bbb"}, 2);
  ASSERT_EQ(DeferTextComposition(&m_context), 0);
  FrameChange* list = nullptr;
  ContentNode* more = Para("ccc", m_run);
  // Despite its name the call adds to a frame that has text already: "ccc" ends up behind "aaa".
  ASSERT_EQ(ReplaceFrameContent(&m_context, a, more, &list), 0);
  EXPECT_TRUE(Entries(list).empty());
  EXPECT_EQ(LastLineOfParagraph(more), nullptr);
  ASSERT_EQ(SetFrameAutoHeight(&m_context, b, true, &list), 0);
  int16_t on = 0;
  ASSERT_EQ(IsFrameAutoHeight(&m_context, b, &on), 0);
  EXPECT_EQ(on, 1);

  ASSERT_EQ(ComposePendingText(&m_context, &list), 0);
  EXPECT_EQ(m_context.composition, 1);
  EXPECT_NE(LastLineOfParagraph(more), nullptr);
  const std::vector<TextFrame*> entries = Entries(list);
  // Only frame a is required in the list. For b the test asks just that its mark is gone.
  EXPECT_NE(std::find(entries.begin(), entries.end(), a), entries.end());
  EXPECT_FALSE(a->header.flags & FRAMEFLAG_COMPOSE);
  EXPECT_FALSE(b->header.flags & FRAMEFLAG_COMPOSE);
  EXPECT_EQ(Texts(a->content), (Strings{"aaa", "ccc"}));
}

// Negative sizes are refused before the frame is touched, so width and height keep their old
// values.
TEST_F(ForwarderTest, ResizingRefusesNegativeSizesBeforeAnythingChanges) {
  TextFrame* frame = Composed({"aaa bbb ccc"});
  struct Case {
    int32_t width, height;
    int16_t result;
  };
  const Case cases[] = {{-1, 100}, {100, -1}, {-5, -5}};
  FrameChange* list = nullptr;
  for (const Case& c : cases) {
    EXPECT_EQ(ResizeCheckedTextFrame(&m_context, frame, &list, c.width, c.height), ENGINE_INVALID);
    EXPECT_EQ(frame->width, 20000);
    EXPECT_EQ(frame->height, 50000);
  }
  EXPECT_EQ(CountFrameLines(frame), 1u);
  // Wide enough for one three-letter word but not for two with a space between, so the single line
  // becomes three.
  const int32_t narrow = 5 * Advance(m_run, 'a');
  ASSERT_EQ(ResizeCheckedTextFrame(&m_context, frame, &list, narrow, 50000), 0);
  EXPECT_EQ(frame->width, narrow);
  // Narrower: every word on its own line, and the frame reported.
  EXPECT_EQ(CountFrameLines(frame), 3u);
  EXPECT_EQ(Entries(list), std::vector<TextFrame*>{frame});
  TextFrame stranger;
  EXPECT_EQ(ResizeCheckedTextFrame(&m_context, &stranger, &list, 1, 1), ENGINE_BAD_HANDLE);
}

// The selection runs from index 1 of "abcd" to index 2 of "efgh". Cutting it takes out "bcd" and
// "ef" and joins the rest to "agh".
TEST_F(ForwarderTest, TypingAndCuttingGoThroughTheSelection) {
  TextFrame* frame = Composed({"abcd", "efgh"});
  TextSelection s;
  s.start.content = frame->content;
  s.start.index = 1;
  s.end.content = NextParagraph(frame->content);
  s.end.paragraphNumber = 1;
  s.end.index = 2;
  // The selection was filled in by hand, so it is validated before an edit relies on it.
  ASSERT_EQ(MoveSelection(&m_context, &s, kRevalidateMove, 0), 0);
  ContentNode* removed = nullptr;
  FrameChange* list = nullptr;
  ASSERT_EQ(DeleteSelectedText(&m_context, &s, &removed, &list), 0);
  // The removed text belongs to the caller; adding it to the fixture's lists gets it freed at the
  // end.
  m_lists.push_back(removed);
  EXPECT_EQ(Texts(frame->content), (Strings{"agh"}));
  EXPECT_EQ(Texts(removed), (Strings{"bcd", "ef"}));
  EXPECT_EQ(Entries(list), std::vector<TextFrame*>{frame});

  TextInputEntry typed[2];
  typed[0].inputCode = 'x';
  typed[1].inputCode = 'y';
  ASSERT_EQ(ApplyTextInputAt(&m_context, &s, 2, typed, &list), 0);
  EXPECT_EQ(Texts(frame->content), (Strings{"axygh"}));
  // After the cut the caret stood at index 1, and two typed characters move it to 3.
  EXPECT_EQ(s.start.index, 3);
  // A count without entries is reported as missing input, and a selection whose tag is cleared as
  // a bad handle. Neither changes the text.
  EXPECT_EQ(ApplyTextInputAt(&m_context, &s, 1, nullptr, &list), ENGINE_MISSING);
  TextSelection untagged = s;
  untagged.tag = 0;
  EXPECT_EQ(ApplyTextInputAt(&m_context, &untagged, 2, typed, &list), ENGINE_BAD_HANDLE);
  EXPECT_EQ(Texts(frame->content), (Strings{"axygh"}));
}

// LinkTextFrames merges the last paragraph of the first frame with the first of the second, so
// "bb" and "cc" become "bbcc". LinkFrameChains keeps all four paragraphs.
TEST_F(ForwarderTest, LinkingJoinsTheTextsOrKeepsTheirParagraphs) {
  struct Case {
    bool joining;
    Strings text;
  };
  const Case cases[] = {{true, {"aa", "bbcc", "dd"}}, {false, {"aa", "bb", "cc", "dd"}}};
  // The id keeps counting over both cases, so no two frames share one.
  uintptr_t id = 1;
  for (const Case& c : cases) {
    TextFrame* a = Composed({"aa", "bb"}, id++);
    TextFrame* b = Composed({"cc", "dd"}, id++);
    FrameChange* list = nullptr;
    ASSERT_EQ(c.joining ? LinkTextFrames(&m_context, a, b, &list)
                        : LinkFrameChains(&m_context, a, b, &list),
              0);
    EXPECT_EQ(NextFrameInChain(a), b);
    EXPECT_EQ(Texts(a->content), c.text);
    // Linked frames point at the same list of paragraphs; the text exists once for the whole
    // chain.
    EXPECT_EQ(b->content, a->content);
    EXPECT_NE(a->firstLine, nullptr);
    EXPECT_FALSE(Entries(list).empty());
    // Linked already: refused.
    EXPECT_EQ(LinkFrameChains(&m_context, a, b, &list), ENGINE_MISSING);
    EXPECT_EQ(Texts(a->content), c.text);
  }
}

// The copy has its own paragraphs and character codes and no lines, but its runs point at the same
// style object as the original.
TEST_F(ForwarderTest, CopiedTextIsTheCallersAndIndependent) {
  TextFrame* frame = Composed({"one", "two", "three"});
  ContentNode* copy = nullptr;
  ASSERT_EQ(CopyTextContent(&m_context, frame->content, &copy), 0);
  m_lists.push_back(copy);
  EXPECT_EQ(Texts(copy), (Strings{"one", "two", "three"}));
  EXPECT_NE(copy, frame->content);
  EXPECT_EQ(copy->firstLine, nullptr);
  EXPECT_NE(copy->codes, frame->content->codes);
  EXPECT_EQ(copy->runs[0].style, m_run);

  // Starts out non-null, so the test sees that copying nothing sets the result to null and still
  // succeeds.
  ContentNode* none = copy;
  EXPECT_EQ(CopyTextContent(&m_context, nullptr, &none), 0);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(CopyTextContent(&m_context, frame->content, nullptr), ENGINE_MISSING);
}

// Any paragraph of a chain will do to name the chain. The frame is found through composed lines if
// there are some, and otherwise through the text itself.
TEST_F(ForwarderTest, TextOfAParagraphsChainIsClearedThroughTheFrameShowingIt) {
  TextFrame* a = Composed({"aa"}, 1);
  TextFrame* b = Composed({"bb"}, 2);
  FrameChange* list = nullptr;
  ASSERT_EQ(LinkFrameChains(&m_context, a, b, &list), 0);
  ContentNode* second = NextParagraph(a->content);
  ASSERT_NE(second, nullptr);
  ASSERT_EQ(ClearChainTextOfParagraph(&m_context, second, &list), 0);
  EXPECT_EQ(a->content, nullptr);
  EXPECT_EQ(b->content, nullptr);
  EXPECT_EQ(a->firstLine, nullptr);
  // Both frames lose their text, but only the first frame of the chain is reported.
  EXPECT_EQ(Entries(list), std::vector<TextFrame*>{a});

  // Not composed: found through the chain's text.
  ASSERT_EQ(DeferTextComposition(&m_context), 0);
  ContentNode* text = Para("cc", m_run);
  // Composition is off, so the new paragraphs have no lines. The call below starts from the one
  // after "cc", which is not the first of the list.
  ASSERT_EQ(ReplaceFrameContent(&m_context, a, Para("dd", m_run, text), &list), 0);
  ASSERT_EQ(ClearChainTextOfParagraph(&m_context, NextParagraph(text), &list), 0);
  EXPECT_EQ(a->content, nullptr);

  // A list no frame shows is freed (the pool gets every block back at the end).
  ContentNode* loose = Para("ee", m_run);
  Para("ff", m_run, loose);
  // The call frees the whole list, so loose must not be used or handed to the fixture afterwards.
  ASSERT_EQ(ClearChainTextOfParagraph(&m_context, loose, &list), 0);
  EXPECT_TRUE(Entries(list).empty());
}

TEST_F(ForwarderTest, StyledTextReplacesTheChainOfALineOrFrame) {
  TextFrame* frame = Composed({"old", "text"});
  FrameChange* list = nullptr;
  // The line's header stands for the frame chain it belongs to. Code 0x12 separates paragraphs, so
  // one description gives two. The escape ends before 'o' because that is no hex digit; a letter
  // from a to f would be taken into it.
  ASSERT_EQ(
      SetStyledTextOfNode(&m_context, &frame->firstLine->header, Describe("new\x12one"), &list), 0);
  EXPECT_EQ(Texts(frame->content), (Strings{"new", "one"}));
  EXPECT_NE(frame->firstLine, nullptr);
  EXPECT_EQ(Entries(list), std::vector<TextFrame*>{frame});
  ASSERT_EQ(SetStyledTextOfNode(&m_context, &frame->header, Describe("again"), &list), 0);
  EXPECT_EQ(Texts(frame->content), (Strings{"again"}));

  // Only lines and frames are accepted as nodes. A bare header and a paragraph's header are both
  // refused as bad handles.
  EngineNodeHeader plain;
  EXPECT_EQ(SetStyledTextOfNode(&m_context, &plain, Describe("x"), &list), ENGINE_BAD_HANDLE);
  EXPECT_EQ(SetStyledTextOfNode(&m_context, &frame->content->header, Describe("x"), &list),
            ENGINE_BAD_HANDLE);
  // An empty frame is a valid handle without text to replace, so the result is a different one.
  TextFrame* empty = NewFrame(9);
  EXPECT_EQ(SetStyledTextOfNode(&m_context, &empty->header, Describe("x"), &list), ENGINE_MISSING);
  EXPECT_EQ(Texts(frame->content), (Strings{"again"}));
}

// An empty frame has no paragraph for a caret to stand in, so the call makes one with the given
// run and puts the caret at index 0.
TEST_F(ForwarderTest, ACaretInAnEmptyFrameBringsItsParagraph) {
  TextFrame* frame = NewFrame(3);
  TextSelection* caret = nullptr;
  ASSERT_EQ(SelectInEmptyFrameFor(&m_context, frame, m_run, &caret), 0);
  ASSERT_NE(caret, nullptr);
  ASSERT_NE(frame->content, nullptr);
  EXPECT_EQ(caret->start.content, frame->content);
  EXPECT_EQ(caret->start.index, 0);
  EXPECT_EQ(IsSelectionCollapsed(caret), 1);
  EXPECT_EQ(frame->content->runs[0].style, m_run);

  // A frame with text keeps it; the caret goes where the point hits.
  TextFrame* full = Composed({"abc"}, 4);
  // Kept for comparison: the run passed for a frame that has text must not replace or restyle that
  // text.
  ContentNode* text = full->content;
  ASSERT_EQ(SelectInEmptyFrameAt(&m_context, full, m_run, 0, 0, &caret), 0);
  EXPECT_EQ(full->content, text);
  EXPECT_EQ(caret->start.content, text);

  TextFrame* second = NewFrame(5);
  FrameChange* list = nullptr;
  ASSERT_EQ(LinkFrameChains(&m_context, full, second, &list), 0);
  // The second frame of a linked chain is refused here, although a frame of its own without text
  // would get a paragraph.
  EXPECT_EQ(SelectInEmptyFrameAt(&m_context, second, m_run, 0, 0, &caret), ENGINE_MISSING);
  EXPECT_EQ(SelectInEmptyFrameFor(&m_context, second, nullptr, &caret), ENGINE_MISSING);
}

}  // namespace
}  // namespace textengine
