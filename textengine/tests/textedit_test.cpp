/*
 * Runs the editing calls on composed text: typed input, cut, copy, paste and restyling by batch.
 * Compose puts a chain of paragraphs into a frame, Select makes a selection from paragraph numbers
 * and indexes, and the call under test changes the text and moves the selection. The tests then
 * compare the paragraphs' text, the caret, and the list of changed frames that the call hands
 * back. Selections whose ends lie in different texts must be refused with nothing changed.
 */
#include "textengine/textedit.h"

#include <string>
#include <vector>

#include "textengine/coderuns.h"
#include "textengine/engineresult.h"
#include "textengine/frameops.h"
#include "textengine/tests/parafixture.h"
#include "textengine/textframe.h"
#include "textengine/textposition.h"

namespace textengine {
namespace {

using Strings = std::vector<std::string>;

// Adds to the paragraph fixture what an edit needs: a default run, composed frames, selections and
// input entries.
class TextEditTest : public test::ParagraphTest {
 protected:
  void SetUp() override {
    ParagraphTest::SetUp();
    m_run = MakeRun(1200);
  }
  // One composed frame holding the paragraphs.
  TextFrame* Compose(const Strings& texts, int32_t width = 20000) {
    // The default width of 20000 leaves these short paragraphs plenty of room. The frame is
    // returned even when an expectation failed, so it may be null.
    TextFrame* frame = nullptr;
    EXPECT_EQ(CreateTextFrame(&m_context, 7, &frame, width, 50000), 0);
    FrameChange* list = nullptr;
    EXPECT_EQ(AppendContent(&m_context, frame, Chain(texts, m_run), &list), 0);
    return frame;
  }
  // Counts from 0. The frame must hold more than n paragraphs, because the walk does not check for
  // the end.
  ContentNode* Paragraph(TextFrame* frame, int n) {
    ContentNode* p = frame->content;
    while (n-- > 0) p = NextParagraph(p);
    return p;
  }
  // The first position may lie after the second, as in a selection dragged backwards. The ends are
  // filled in by hand, so the selection goes through MoveSelection with kRevalidateMove before a
  // test uses it.
  TextSelection Select(TextFrame* frame, int p1, int32_t i1, int p2, int32_t i2) {
    TextSelection s;
    s.start.content = Paragraph(frame, p1);
    s.start.paragraphNumber = p1;
    s.start.index = i1;
    s.end.content = Paragraph(frame, p2);
    s.end.paragraphNumber = p2;
    s.end.index = i2;
    EXPECT_EQ(MoveSelection(&m_context, &s, kRevalidateMove, 0), 0);
    return s;
  }
  std::vector<TextInputEntry> Typed(const std::vector<uint16_t>& codes) {
    // The entries start value-initialised, and only the input code is set.
    std::vector<TextInputEntry> out(codes.size());
    for (size_t i = 0; i < codes.size(); ++i) out[i].inputCode = codes[i];
    return out;
  }
  // The list's frames up to its terminator.
  std::vector<TextFrame*> Entries(const FrameChange* list) const {
    std::vector<TextFrame*> out;
    // Stops at the first null frame, or at the context's capacity if the list is full and has no
    // terminator.
    for (uint16_t i = 0; i < m_context.changeCapacity && list[i].frame; ++i)
      out.push_back(list[i].frame);
    return out;
  }
  CTextRun* m_run = nullptr;
};

TEST_F(TextEditTest, TypedInputEditsAtTheCaretAndReportsTheTouchedLines) {
  // p1 and i1 are the paragraph and index of the selection's start, p2 and i2 those of its end.
  // Equal pairs make a caret.
  struct Case {
    const char* name;
    Strings before;
    int p1;
    int32_t i1;
    int p2;
    int32_t i2;
    std::vector<uint16_t> codes;
    Strings after;
    int caretParagraph;
    int32_t caretIndex;
  };
  // In "retype over a selection" x replaces "cd", the backspace removes x alone, and y gives
  // "abyef" with the caret at 3. In "delete a selection then more" the first delete takes "cd" and
  // the second "e". In "across paragraphs" "ab" and "hi" are joined around x and the paragraph
  // between goes.
  const Case cases[] = {
      {"type", {"abc"}, 0, 1, 0, 1, {'x', 'y'}, {"axybc"}, 0, 3},
      {"over a selection", {"abcdef"}, 0, 2, 0, 4, {'x'}, {"abxef"}, 0, 3},
      {"backspace a selection", {"abcdef"}, 0, 4, 0, 2, {CODE_BACKSPACE}, {"abef"}, 0, 2},
      {"retype over a selection",
       {"abcdef"},
       0,
       2,
       0,
       4,
       {'x', CODE_BACKSPACE, 'y'},
       {"abyef"},
       0,
       3},
      {"delete a selection then more",
       {"abcdef"},
       0,
       2,
       0,
       4,
       {CODE_DELETE, CODE_DELETE},
       {"abf"},
       0,
       2},
      {"across paragraphs", {"abc", "def", "ghi"}, 0, 2, 2, 1, {'x'}, {"abxhi"}, 0, 3},
      {"right collapses", {"abcdef"}, 0, 1, 0, 4, {CODE_CARET_FORWARD}, {"abcdef"}, 0, 4},
      {"left collapses", {"abcdef"}, 0, 1, 0, 4, {CODE_CARET_BACK}, {"abcdef"}, 0, 1},
      {"split", {"abcdef"}, 0, 3, 0, 3, {CODE_SPLIT, 'x'}, {"abc", "xdef"}, 1, 1},
      {"join back", {"abc", "def"}, 1, 0, 1, 0, {CODE_BACKSPACE, 'x'}, {"abcxdef"}, 0, 4},
      {"join forward", {"abc", "def"}, 0, 3, 0, 3, {CODE_DELETE}, {"abcdef"}, 0, 3},
      {"refused", {"abc"}, 0, 0, 0, 0, {CODE_BACKSPACE}, {"abc"}, 0, 0},
      {"moves", {"abc"}, 0, 0, 0, 0, {CODE_CARET_FORWARD, CODE_CARET_FORWARD, 'x'}, {"abxc"}, 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextFrame* frame = Compose(c.before);
    TextSelection s = Select(frame, c.p1, c.i1, c.p2, c.i2);
    std::vector<TextInputEntry> entries = Typed(c.codes);
    FrameChange* list = nullptr;
    ASSERT_EQ(ApplyTypedInput(&m_context, &s, entries.data(), uint16_t(entries.size()), &list), 0);
    EXPECT_EQ(Texts(frame->content), c.after);
    // After each case the selection is a caret: start and end share one index.
    EXPECT_EQ(s.start.content, Paragraph(frame, c.caretParagraph));
    EXPECT_EQ(s.start.index, c.caretIndex);
    EXPECT_EQ(s.end.index, c.caretIndex);
    // The text is composed again.
    EXPECT_EQ(frame->content->firstLine->frame, frame);
    for (ContentNode* p = frame->content; p; p = NextParagraph(p)) {
      EXPECT_FALSE(p->header.flags & NODEFLAG_CHANGED);
    }
    const std::vector<TextFrame*> changed = Entries(list);
    // The list is checked only if the text changed; plain caret moves and the refused backspace
    // leave the text alone. Each changing case touches the frame's top line, which is reported as
    // 1, not 0.
    if (c.after != c.before) {
      ASSERT_EQ(changed, std::vector<TextFrame*>{frame});
      EXPECT_EQ(list[0].extraPresent, 1);
      EXPECT_EQ(list[0].extra.firstLine, 1);
      EXPECT_GT(list[0].extra.area.height, 0);
    }
    for (const TextInputEntry& e : entries) {
      // Entries with a code from 1 to CODE_CARET_DOWN must come back marked with skip. Other
      // characters are not checked.
      if (CodeOfType(e.inputCode) <= CODE_CARET_DOWN && CodeOfType(e.inputCode) != 0) {
        EXPECT_EQ(e.skip, 1);
      }
    }
    // The cases share one context, so the text and lines of this one go before the next is
    // composed.
    ReleaseChainContent(&m_context, frame);
    FreeFrameLines(frame, false);
  }
}

TEST_F(TextEditTest, ACaretMoveSavesThePositionAndAReplayPutsItBack) {
  TextFrame* frame = Compose({"abcdef"});
  TextSelection s = Select(frame, 0, 2, 0, 2);
  std::vector<TextInputEntry> entries = Typed({CODE_CARET_FORWARD});
  FrameChange* list = nullptr;
  ASSERT_EQ(ApplyTypedInput(&m_context, &s, entries.data(), 1, &list), 0);
  EXPECT_EQ(s.start.index, 3);
  EXPECT_EQ(entries[0].caretBefore, 1);
  EXPECT_EQ(entries[0].skip, 1);
  // Replayed with its saved position and no longer done, the move starts where it did.
  entries[0].skip = 0;
  TextSelection elsewhere = Select(frame, 0, 5, 0, 5);
  ASSERT_EQ(ApplyTypedInput(&m_context, &elsewhere, entries.data(), 1, &list), 0);
  // The caret stood at 5, and a fresh move forward would have given 6. The position saved in the
  // entry wins and puts it at 2.
  EXPECT_EQ(elsewhere.start.index, 2);
  TextSelection bad = s;
  // A selection whose tag is 0 is not accepted, even if its positions are good.
  bad.tag = 0;
  EXPECT_EQ(ApplyTypedInput(&m_context, &bad, entries.data(), 1, &list), ENGINE_BAD_HANDLE);
}

TEST_F(TextEditTest, CutAndPasteGiveTheTextBack) {
  TextFrame* frame = Compose({"abc", "def", "ghi"});
  TextSelection s = Select(frame, 0, 2, 2, 1);
  ContentNode* removed = nullptr;
  FrameChange* list = nullptr;
  // The cut takes "c", all of "def" and "g". What remains, "ab" and "hi", becomes one paragraph
  // with the caret at the seam.
  ASSERT_EQ(CutSelectedCodes(&m_context, &s, &removed, &list), 0);
  ASSERT_NE(removed, nullptr);
  m_lists.push_back(removed);
  EXPECT_EQ(Texts(removed), (Strings{"c", "def", "g"}));
  EXPECT_EQ(Texts(frame->content), (Strings{"abhi"}));
  EXPECT_EQ(s.start.index, 2);
  EXPECT_EQ(Entries(list), std::vector<TextFrame*>{frame});

  // The first pasted paragraph joins the text before the caret and the last one the text after it,
  // so the caret ends behind "g" in paragraph 2. The pasted list itself stays whole and can be
  // used again.
  ASSERT_EQ(PasteAtSelection(&m_context, &s, removed, &list), 0);
  EXPECT_EQ(Texts(frame->content), (Strings{"abc", "def", "ghi"}));
  EXPECT_EQ(Texts(removed), (Strings{"c", "def", "g"}));
  EXPECT_EQ(s.start.content, Paragraph(frame, 2));
  EXPECT_EQ(s.start.index, 1);
  EXPECT_EQ(Entries(list), std::vector<TextFrame*>{frame});

  // Pasting over a selection replaces it; one paragraph goes into the caret's.
  ContentNode* one = List({"XY"}, m_run);
  s = Select(frame, 1, 0, 1, 3);
  ASSERT_EQ(PasteAtSelection(&m_context, &s, one, &list), 0);
  EXPECT_EQ(Texts(frame->content), (Strings{"abc", "XY", "ghi"}));
  EXPECT_EQ(s.start.index, 2);

  // Unstyled text takes the caret's style.
  ContentNode* plain = List({"pq"}, nullptr);
  s = Select(frame, 0, 1, 0, 1);
  ASSERT_EQ(PasteAtSelection(&m_context, &s, plain, &list), 0);
  // "pq" went in at 1, so index 2 is "q". Its style equals that of its neighbours, which leaves
  // the paragraph with a single run.
  EXPECT_EQ(GetCodeRunStyle(frame->content->runs, 2), m_run);
  EXPECT_EQ(Runs(frame->content).size(), 1u);

  ContentNode* copy = nullptr;
  s = Select(frame, 1, 1, 2, 2);
  ASSERT_EQ(CopySelection(&m_context, &s, &copy), 0);
  m_lists.push_back(copy);
  EXPECT_EQ(Texts(copy), (Strings{"Y", "gh"}));
}

TEST_F(TextEditTest, TheSelectedParagraphsFillTheBatchRunByRun) {
  TextFrame* frame = Compose({"abcdef", "ghi", "jkl"});
  CTextRun* big = MakeRun(2400);
  // Splits the first paragraph into two styles at index 3, so that its selected part spans two
  // runs.
  ASSERT_EQ(SetRangeStyle(&m_context, frame->content, 3, 6, big), 0);
  // The start lies after the end; the batch must still come out in text order.
  TextSelection s = Select(frame, 2, 1, 0, 2);
  EditBatchEntry* batch = nullptr;
  int32_t count = 0;
  ASSERT_EQ(GetSelectedParagraphs(&m_context, &s, &batch, &count), 0);
  ASSERT_EQ(count, 7);
  // In the first paragraph, selected from 2 to 6, entries at 2 and 3 open the two runs and the one
  // at 6 gives the end. The second is selected whole, 0 to 3, and the third from 0 to 1: 3 + 2 + 2
  // = 7 entries.
  const int32_t numbers[] = {0, 0, 0, 1, 1, 2, 2};
  const int32_t starts[] = {2, 3, 6, 0, 3, 0, 1};
  for (int32_t i = 0; i < count; ++i) {
    EXPECT_EQ(batch[i].paragraphNumber, numbers[i]);
    EXPECT_EQ(batch[i].start, starts[i]);
  }
  EXPECT_EQ(batch[1].style, big);
  // Restyled as it stands, the batch makes one style of all of it.
  for (int32_t i = 0; i < count; ++i)
    if (batch[i].style) batch[i].style = big;
  FrameChange* list = nullptr;
  // The call takes no batch argument: it applies the entries the context holds, as just changed in
  // place.
  ASSERT_EQ(ApplyEditBatch(&m_context, &list), 0);
  EXPECT_EQ(GetCodeRunStyle(frame->content->runs, 3), big);
  EXPECT_EQ(GetCodeRunStyle(NextParagraph(frame->content)->runs, 1), big);
  // The selection ends at index 1 of this paragraph, so index 2 keeps its first style.
  EXPECT_EQ(GetCodeRunStyle(Paragraph(frame, 2)->runs, 2), m_run);
  EXPECT_EQ(Entries(list), std::vector<TextFrame*>{frame});
}

TEST_F(TextEditTest, SelectionsThatDoNotSpanOneTextAreRefused) {
  TextFrame* one = Compose({"abc", "def"});
  TextFrame* other = Compose({"xyz"});
  TextSelection s = Select(one, 0, 1, 1, 1);
  // The start stays in one text and the end now points into the other, so no path of paragraphs
  // leads from start to end.
  s.end.content = other->content;
  s.end.paragraphNumber = 1;
  std::vector<TextInputEntry> entries = Typed({'q'});
  FrameChange* list = nullptr;
  ContentNode* copy = nullptr;
  EditBatchEntry* batch = nullptr;
  int32_t count = 0;
  EXPECT_EQ(ApplyTypedInput(&m_context, &s, entries.data(), 1, &list), ENGINE_BAD_HANDLE);
  EXPECT_EQ(DeleteSelectedCodes(&m_context, &s, &list, true), ENGINE_BAD_HANDLE);
  EXPECT_EQ(CopySelection(&m_context, &s, &copy), ENGINE_BAD_HANDLE);
  EXPECT_EQ(PasteAtSelection(&m_context, &s, other->content, &list), ENGINE_BAD_HANDLE);
  EXPECT_EQ(GetSelectedParagraphs(&m_context, &s, &batch, &count), ENGINE_BAD_HANDLE);
  EXPECT_EQ(Texts(one->content), (Strings{"abc", "def"}));
  EXPECT_EQ(Texts(other->content), (Strings{"xyz"}));
}

}  // namespace
}  // namespace textengine
