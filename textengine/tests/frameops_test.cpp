/*
 * Drives the frame operations of the text engine through one context and checks what they leave
 * behind: chain links, shared content, mode bits, lines and the list of changed frames. Tests
 * build chains of frames, run an operation and read the list it returns, which lives in the
 * context. Much turns on whether composition is on: switched off, an operation just marks the
 * frame that has to be composed; switched on, it makes the lines at once and reports the frames
 * whose look changed. Refused calls are checked as well, by their error code and by what they
 * leave untouched.
 */
#include "textengine/frameops.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "textengine/bandregion.h"
#include "textengine/coderuns.h"
#include "textengine/engineresult.h"
#include "textengine/tests/parafixture.h"
#include "textengine/textframe.h"

namespace textengine {
namespace {

using Strings = std::vector<std::string>;

// Holds two runs of different size, so that a restyled stretch can be told from the rest by its
// run pointer and by the width of its codes.
class FrameOpsTest : public test::ParagraphTest {
 protected:
  void SetUp() override {
    ParagraphTest::SetUp();
    m_run = MakeRun(1200);
    m_big = MakeRun(2400);
  }
  TextFrame* NewFrame(uintptr_t id, int32_t width = 20000, int32_t height = 20000) {
    // Starts out null so that a failed creation doesn't hand an uninitialized pointer to the test;
    // the EXPECT records the failure but doesn't stop the test.
    TextFrame* frame = nullptr;
    EXPECT_EQ(CreateTextFrame(&m_context, id, &frame, width, height), 0);
    return frame;
  }
  // A chain of n frames holding the paragraphs (owned by the chain from then on).
  std::vector<TextFrame*> Chain(int n, const Strings& texts, uintptr_t firstId = 1) {
    std::vector<TextFrame*> frames;
    for (int i = 0; i < n; ++i) {
      // Ids count up from firstId, so two chains in one test need starts far enough apart:
      // Chain(2, ..., 10) takes 10 and 11, Chain(2, ..., 20) takes 20 and 21.
      frames.push_back(NewFrame(firstId + uintptr_t(i)));
      if (i > 0) InsertNodesAfter(&frames[size_t(i) - 1]->header, &frames.back()->header);
    }
    // Indexes are given out once the links stand, and the content is set last, so that it reaches
    // the whole chain. With no texts the frames keep null content.
    RenumberChain(frames.front());
    if (!texts.empty()) {
      ContentNode* first = List(texts, m_run);
      Forget(first);
      SetChainContent(frames.front(), first);
    }
    return frames;
  }
  // The entries of a returned list up to its terminator, which must come within the capacity.
  std::vector<TextFrame*> Entries(const FrameChange* list) const {
    std::vector<TextFrame*> out;
    // The list belongs to the context and the next operation writes into the same storage. That is
    // why the entries are copied out here and why a test must read them before it makes another
    // call.
    EXPECT_EQ(list, m_context.changeList);
    // The search is bounded by the capacity, so a list without its null entry fails the test
    // instead of being read past its end.
    for (uint16_t i = 0; i < m_context.changeCapacity; ++i) {
      if (!list[i].frame) return out;
      out.push_back(list[i].frame);
    }
    ADD_FAILURE() << "the list has no terminator";
    return out;
  }
  CTextRun* m_run = nullptr;
  CTextRun* m_big = nullptr;
};

TEST_F(FrameOpsTest, DeletingTheOnlyFrameWithTextIsRefused) {
  std::vector<TextFrame*> single = Chain(1, {"text"});
  FrameChange* list = nullptr;
  // Deleting the frame would leave its text without a place to live. The refusal still sets the
  // list, here to an empty one, so a caller can read it whatever the result.
  EXPECT_EQ(DeleteTextFrame(&m_context, single[0], &list), ENGINE_MISSING);
  EXPECT_TRUE(Entries(list).empty());
  EXPECT_EQ(FindTextFrame(&m_context, single[0]), single[0]);

  std::vector<TextFrame*> empty = Chain(1, {});
  EXPECT_EQ(DeleteTextFrame(&m_context, empty[0], &list), 0);
  EXPECT_TRUE(Entries(list).empty());
  EXPECT_EQ(FindTextFrame(&m_context, empty[0]), nullptr);
  // The old pointer now serves purely as a handle that must no longer be found; the test does not
  // read through it.
  EXPECT_EQ(DeleteTextFrame(&m_context, empty[0], &list), ENGINE_BAD_HANDLE);
}

TEST_F(FrameOpsTest, DeletingAFrameOfAChainKeepsTheTextInTheRest) {
  DisableComposition(&m_context);
  std::vector<TextFrame*> frames = Chain(3, {"a", "b"});
  // Kept aside because the frame it is read from is deleted next, while the paragraphs must live
  // on in the other two frames.
  ContentNode* text = frames[0]->content;
  FrameChange* list = nullptr;
  ASSERT_EQ(DeleteTextFrame(&m_context, frames[0], &list), 0);
  EXPECT_TRUE(Entries(list).empty());
  // The second frame becomes the head, and the indexes close up from 1 and 2 to 0 and 1.
  EXPECT_EQ(FirstFrameOfChain(frames[2]), frames[1]);
  EXPECT_EQ(frames[1]->chainIndex, 0);
  EXPECT_EQ(frames[2]->chainIndex, 1);
  EXPECT_EQ(frames[1]->content, text);
  EXPECT_EQ(frames[2]->content, text);
  // With composition off the chain is only marked.
  EXPECT_TRUE(frames[1]->header.flags & FRAMEFLAG_COMPOSE);
  EXPECT_EQ(frames[1]->firstLine, nullptr);
  ASSERT_EQ(DeleteTextFrame(&m_context, frames[2], &list), 0);
  EXPECT_EQ(NextFrameInChain(frames[1]), nullptr);
  // After two deletions this is a single frame with text, so the rule for lone frames applies to
  // it too.
  EXPECT_EQ(DeleteTextFrame(&m_context, frames[1], &list), ENGINE_MISSING);
}

// Each row gives a mode and a requested size, then the expected mark, stored size and report. An
// auto-height frame keeps its own height: asked for 20000 x 300 it stays 20000 x 20000 and needs
// no composing, yet it is reported, since the caller's height was not taken. A region frame stores
// a new size without a mark. For mode 0x70 neither the size nor the mark changes.
TEST_F(FrameOpsTest, ResizingByModeMarksOnlyWhatChanged) {
  struct Case {
    uint16_t mode;
    int32_t width, height;
    bool marked;
    int32_t storedWidth, storedHeight;
    bool reported;
  };
  // Frames are 20000 x 20000.
  const Case cases[] = {
      {FRAME_FIXED, 20000, 20000, false, 20000, 20000, false},
      {FRAME_FIXED, 100, 20000, true, 100, 20000, false},
      {FRAME_FIXED, 0, -5, true, 0, -5, false},
      {FRAME_REGION, 100, 200, false, 100, 200, false},
      {FRAME_AUTO_HEIGHT, 20000, 300, false, 20000, 20000, true},
      {FRAME_AUTO_HEIGHT, 500, 20000, true, 500, 20000, false},
      {FRAME_AUTO_WIDTH, 20000, 300, true, 20000, 300, false},
      {FRAME_AUTO_SIZE, 20000, 20000, false, 20000, 20000, false},
      {FRAME_AUTO_SIZE, 1, 20000, true, 1, 20000, false},
      {0x70, 1, 2, false, 20000, 20000, false},
  };
  // Composing would clear the mark and could replace an automatic height, so it is off while the
  // rows look at both.
  DisableComposition(&m_context);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << " " << c.width << "x" << c.height);
    std::vector<TextFrame*> frames = Chain(1, {"text"});
    frames[0]->mode = c.mode;
    FrameChange* list = nullptr;
    ASSERT_EQ(SetFrameSizeOp(&m_context, frames[0], c.width, c.height, &list), 0);
    EXPECT_EQ(bool(frames[0]->header.flags & FRAMEFLAG_COMPOSE), c.marked);
    EXPECT_EQ(frames[0]->width, c.storedWidth);
    EXPECT_EQ(frames[0]->height, c.storedHeight);
    EXPECT_EQ(Entries(list),
              c.reported ? std::vector<TextFrame*>{frames[0]} : std::vector<TextFrame*>{});
    // Frames of earlier rows stay in the same context, so the row's mode is taken back before the
    // next row runs.
    frames[0]->mode = FRAME_FIXED;
  }
}

// Covers four refusals before the successful links: a target inside another chain, the frame
// itself, the head of the frame's own chain, which would close a ring, and a frame the context
// does not know.
TEST_F(FrameOpsTest, LinkingRefusesWhatWouldTangleChainsAndJoinsTheTexts) {
  DisableComposition(&m_context);
  std::vector<TextFrame*> a = Chain(2, {"a1", "a2"}, 10);
  std::vector<TextFrame*> b = Chain(2, {"b1"}, 20);
  std::vector<TextFrame*> empty = Chain(1, {}, 30);
  FrameChange* list = nullptr;
  EXPECT_EQ(LinkFrames(&m_context, a[0], b[1], true, &list), ENGINE_MISSING);
  EXPECT_TRUE(Entries(list).empty());
  EXPECT_EQ(LinkFrames(&m_context, a[0], a[0], true, &list), ENGINE_MISSING);
  EXPECT_EQ(LinkFrames(&m_context, a[1], FirstFrameOfChain(a[1]), true, &list), ENGINE_MISSING);
  // Lives on the stack and was never created through the context, so it fails the handle lookup,
  // which gives another code than the refused links do.
  TextFrame stranger{};
  EXPECT_EQ(LinkFrames(&m_context, a[0], &stranger, true, &list), ENGINE_BAD_HANDLE);

  ContentNode* textA = a[0]->content;
  // The frames now run a[0], b[0], b[1], a[1], but the texts are joined by whole chains: b's
  // paragraph comes after both of a's, although b's frames stand before a[1].
  ASSERT_EQ(LinkFrames(&m_context, a[0], b[0], true, &list), 0);
  EXPECT_TRUE(Entries(list).empty());
  // b's chain stands behind a, before a's old follower.
  EXPECT_EQ(NextFrameInChain(a[0]), b[0]);
  EXPECT_EQ(NextFrameInChain(b[1]), a[1]);
  EXPECT_EQ(a[1]->chainIndex, 3);
  for (TextFrame* f : {a[0], b[0], b[1], a[1]}) EXPECT_EQ(f->content, textA);
  EXPECT_EQ(Texts(textA), (Strings{"a1", "a2", "b1"}));
  EXPECT_TRUE(a[0]->header.flags & FRAMEFLAG_COMPOSE);

  // A chain without text takes the other's.
  ASSERT_EQ(LinkFrames(&m_context, a[1], empty[0], false, &list), 0);
  EXPECT_EQ(empty[0]->content, textA);
  EXPECT_EQ(empty[0]->chainIndex, 4);
}

// Covers three sources for the copied text: a first frame without lines gives the chain's whole
// text, a later frame without lines gives none, and a frame with lines gives just the codes those
// lines span. The copy becomes a fixed frame when the source has a region, while an automatic
// height is carried over.
TEST_F(FrameOpsTest, CopyingAFrameCopiesItsTextModeAndAlignment) {
  std::vector<TextFrame*> frames = Chain(2, {"one", "two"});
  frames[0]->verticalAlignment = 2;
  BandRegion* region = CreateBandRegion(kTextBandHeight);
  ASSERT_NE(region, nullptr);
  frames[0]->region = region;
  frames[0]->mode = FRAME_REGION;
  TextFrame* copy = nullptr;
  ASSERT_EQ(CopyFrame(&m_context, frames[0], 99, &copy), 0);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->frameId, 99u);
  EXPECT_EQ(copy->width, frames[0]->width);
  EXPECT_EQ(copy->mode, FRAME_FIXED);
  EXPECT_EQ(copy->region, nullptr);
  EXPECT_EQ(copy->verticalAlignment, 2);
  EXPECT_TRUE(copy->header.flags & FRAMEFLAG_COMPOSE);
  ASSERT_NE(copy->content, nullptr);
  // The copy must own paragraphs of its own; sharing the nodes would tie two separate chains to
  // one text.
  EXPECT_NE(copy->content, frames[0]->content);
  EXPECT_EQ(Texts(copy->content), (Strings{"one", "two"}));
  // A later frame of a chain without lines shows nothing to copy.
  TextFrame* later = nullptr;
  frames[1]->mode = FRAME_AUTO_HEIGHT;
  ASSERT_EQ(CopyFrame(&m_context, frames[1], 100, &later), 0);
  EXPECT_EQ(later->content, nullptr);
  EXPECT_EQ(later->mode, FRAME_AUTO_HEIGHT);

  // What the frame's lines show: each stretch of one paragraph's lines as one copy.
  ContentNode* first = frames[0]->content;
  // The lines are made by hand, so their spans are known: codes 1 to 2 and 2 to 3 of "one" meet
  // and give "ne", and codes 0 to 2 of "two" give "tw". Joining the first two into one paragraph
  // is the point; copied line by line they would come out as "n" and "e".
  TextLine* l1 = test::AddLine(frames[0], 1000);
  l1->content = first;
  l1->start = 1;
  l1->end = 2;
  TextLine* l2 = test::AddLine(frames[0], 2000);
  l2->content = first;
  l2->start = 2;
  l2->end = 3;
  TextLine* l3 = test::AddLine(frames[0], 3000);
  l3->content = NextParagraph(first);
  l3->start = 0;
  l3->end = 2;
  // The paragraphs have to point at their first lines as they would after composing, since the
  // lines above were added to the frame alone.
  first->firstLine = l1;
  NextParagraph(first)->firstLine = l3;
  TextFrame* shown = nullptr;
  ASSERT_EQ(CopyFrame(&m_context, frames[0], 101, &shown), 0);
  EXPECT_EQ(Texts(shown->content), (Strings{"ne", "tw"}));

  // Fails the first, second and third pool allocation in turn. Whatever had been built by then
  // must be given back, which the unchanged block count shows.
  const uint32_t blocks = EngineBlockCount();
  for (int n = 1; n <= 3; ++n) {
    // A value that is not null, so that the check below proves the failed call cleared the result
    // itself.
    TextFrame* failed = reinterpret_cast<TextFrame*>(1);
    platform::FailNth(platform::FAULT_POOL_ALLOC, n);
    EXPECT_EQ(CopyFrame(&m_context, frames[0], 102, &failed), ENGINE_NO_MEMORY);
    // Faults are cleared before the checks, so that nothing which follows can run into one.
    platform::ClearFaults();
    EXPECT_EQ(failed, nullptr);
    EXPECT_EQ(EngineBlockCount(), blocks);
  }
}

// Width and height are switched separately and add up: region to auto width, then auto size with
// both on, then auto height once width is off again. Leaving the region mode also drops the
// region. The frame is reported even though composition is off.
TEST_F(FrameOpsTest, AutoSizingSwitchesTheModeBitsAndReportsTheFrame) {
  DisableComposition(&m_context);
  std::vector<TextFrame*> frames = Chain(1, {"text"});
  frames[0]->region = CreateBandRegion(kTextBandHeight);
  frames[0]->mode = FRAME_REGION;
  FrameChange* list = nullptr;
  ASSERT_EQ(SetAutoWidth(&m_context, frames[0], true, &list), 0);
  EXPECT_EQ(frames[0]->mode, FRAME_AUTO_WIDTH);
  EXPECT_EQ(frames[0]->region, nullptr);
  EXPECT_EQ(Entries(list), std::vector<TextFrame*>{frames[0]});
  ASSERT_EQ(SetAutoHeight(&m_context, frames[0], true, &list), 0);
  EXPECT_EQ(frames[0]->mode, FRAME_AUTO_SIZE);
  ASSERT_EQ(SetAutoWidth(&m_context, frames[0], false, &list), 0);
  EXPECT_EQ(frames[0]->mode, FRAME_AUTO_HEIGHT);
  EXPECT_EQ(Entries(list), std::vector<TextFrame*>{frames[0]});
  EXPECT_EQ(SetAutoHeight(&m_context, nullptr, true, &list), ENGINE_BAD_HANDLE);
}

// An entry names a paragraph counted from the given one, a start code and a run, and it lasts
// until the next entry of the same paragraph or the paragraph's end. Thus 2 with m_big and 4
// without style restyle "cd" of the first paragraph. The third paragraph gets m_big on "m", m_run
// on "n" and m_big on "op", with nothing needed to end it.
TEST_F(FrameOpsTest, AnEditBatchRestylesItsRangesInEveryParagraph) {
  DisableComposition(&m_context);
  std::vector<TextFrame*> frames = Chain(1, {"abcdef", "ghijkl", "mnop"});
  ContentNode* text = frames[0]->content;
  ResetEditBatch(&m_context);
  // Two paragraphs' ranges, the second of three runs; entries without style only end ranges.
  ASSERT_EQ(AddBatchEntry(&m_context, text, 0, 2, m_big), 0);
  ASSERT_EQ(AddBatchEntry(&m_context, text, 0, 4, nullptr), 0);
  ASSERT_EQ(AddBatchEntry(&m_context, text, 2, 0, m_big), 0);
  ASSERT_EQ(AddBatchEntry(&m_context, text, 2, 1, m_run), 0);
  ASSERT_EQ(AddBatchEntry(&m_context, text, 2, 2, m_big), 0);
  // Makes sure that the five entries went beyond the initial size, so that growing the batch is
  // covered too.
  ASSERT_GT(m_context.editBatchCount, kEditBatchCount);
  FrameChange* list = nullptr;
  ASSERT_EQ(ApplyEditBatch(&m_context, &list), 0);
  EXPECT_TRUE(Entries(list).empty());
  using RunList = std::vector<std::pair<int32_t, CTextRun*>>;
  EXPECT_EQ(Runs(text), (RunList{{0, m_run}, {2, m_big}, {4, m_run}}));
  // The second paragraph has no entry and must keep its single run.
  EXPECT_EQ(Runs(NextParagraph(text)), (RunList{{0, m_run}}));
  EXPECT_EQ(Runs(NextParagraph(NextParagraph(text))),
            (RunList{{0, m_big}, {1, m_run}, {2, m_big}}));
  // Applying the batch measures the restyled codes again even with composition off; a stale width
  // would stay in the text otherwise.
  EXPECT_EQ(text->codes[2].value, Advance(m_big, 'c'));
  EXPECT_TRUE(frames[0]->header.flags & FRAMEFLAG_COMPOSE);
  ResetEditBatch(&m_context);
  EXPECT_EQ(m_context.editBatchUsed, 0);
  // Reset empties the entries but leaves the table in place, so it can still be read here.
  EXPECT_EQ(m_context.editBatch[0].style, nullptr);
}

// A paragraph of n words.
std::string Words(int n) {
  std::string text;
  // The first word has no space before it, so n words give 5n - 1 characters: 3 words make 14.
  for (int i = 0; i < n; ++i) text += i ? " word" : "word";
  return text;
}

// Lets one long paragraph run through twelve low frames, which needs thirteen list slots, twelve
// entries and the terminator. Then it checks that repeating a size or composing with nothing
// marked reports no frame.
TEST_F(FrameOpsTest, ComposingTwelveFramesGrowsTheListAndSameSizesReportNothing) {
  std::vector<TextFrame*> frames = Chain(12, {});
  for (TextFrame* f : frames) f->height = 1500;
  ContentNode* text = Para(Words(400), m_run);
  FrameChange* list = nullptr;
  ASSERT_EQ(AppendContent(&m_context, frames[0], text, &list), 0);
  EXPECT_EQ(Entries(list), frames);
  EXPECT_GT(m_context.changeCapacity, 12);
  for (size_t i = 0; i < frames.size(); ++i) {
    ASSERT_NE(frames[i]->firstLine, nullptr);
    EXPECT_EQ(frames[i]->firstLine->content, text);
    // Set for the last frame as well, because 400 words are more than the twelve frames can show.
    EXPECT_EQ(list[i].continues, 1);
    EXPECT_GT(list[i].textBounds.width, 0);
  }
  EXPECT_GT(frames[1]->firstLine->start, 0);

  // Nothing changed: a list of one terminator.
  ASSERT_EQ(SetFrameSizeOp(&m_context, frames[3], frames[3]->width, 1500, &list), 0);
  EXPECT_TRUE(Entries(list).empty());
  EXPECT_EQ(m_context.changeCount, 0);
  ASSERT_EQ(ComposeAllDirty(&m_context, &list), 0);
  EXPECT_TRUE(Entries(list).empty());

  // Narrower, the first frame's line breaks earlier and the rest follow.
  const int32_t secondStart = frames[1]->firstLine->start;
  ASSERT_EQ(SetFrameSizeOp(&m_context, frames[0], 8000, 1500, &list), 0);
  EXPECT_FALSE(Entries(list).empty());
  EXPECT_EQ(Entries(list).front(), frames[0]);
  EXPECT_LT(frames[1]->firstLine->start, secondStart);
  EXPECT_FALSE(frames[0]->header.flags & FRAMEFLAG_COMPOSE);
}

// The text is appended through the second frame, yet the mark lands on the first, because
// composing a chain starts at its head. Even ComposeAllDirty does nothing while composition is
// off.
TEST_F(FrameOpsTest, WithCompositionOffOnlyTheMarkIsSetUntilItIsSwitchedOn) {
  std::vector<TextFrame*> frames = Chain(2, {});
  DisableComposition(&m_context);
  ContentNode* text = Para(Words(40), m_run);
  FrameChange* list = nullptr;
  ASSERT_EQ(AppendContent(&m_context, frames[1], text, &list), 0);
  EXPECT_TRUE(Entries(list).empty());
  EXPECT_EQ(frames[0]->content, text);
  // The whole low byte is compared, so another flag set there by mistake would fail the test too.
  EXPECT_EQ(frames[0]->header.flags & 0xFF, FRAMEFLAG_COMPOSE);
  EXPECT_EQ(frames[0]->firstLine, nullptr);
  EXPECT_EQ(frames[1]->firstLine, nullptr);
  ASSERT_EQ(ComposeAllDirty(&m_context, &list), 0);
  EXPECT_EQ(frames[0]->firstLine, nullptr);

  ASSERT_EQ(EnableComposition(&m_context, &list), 0);
  EXPECT_EQ(Entries(list).front(), frames[0]);
  ASSERT_NE(frames[0]->firstLine, nullptr);
  EXPECT_FALSE(frames[0]->header.flags & FRAMEFLAG_COMPOSE);
  // Switching on again finds no marked frame, so the list is empty.
  ASSERT_EQ(EnableComposition(&m_context, &list), 0);
  EXPECT_TRUE(Entries(list).empty());
}

// Deleting the head while composition is on makes the next frame show the text from its first
// code.
TEST_F(FrameOpsTest, TheRestOfAChainTakesTheTextOfADeletedFrame) {
  std::vector<TextFrame*> frames = Chain(3, {});
  for (TextFrame* f : frames) f->height = 1500;
  ContentNode* text = Para(Words(60), m_run);
  FrameChange* list = nullptr;
  ASSERT_EQ(AppendContent(&m_context, frames[0], text, &list), 0);
  ASSERT_NE(frames[2]->firstLine, nullptr);
  ASSERT_EQ(DeleteTextFrame(&m_context, frames[0], &list), 0);
  ASSERT_NE(frames[1]->firstLine, nullptr);
  EXPECT_EQ(frames[1]->firstLine->start, 0);
  // The paragraph's own pointer has to move as well; it pointed to a line of the deleted frame.
  EXPECT_EQ(text->firstLine, frames[1]->firstLine);
  EXPECT_EQ(Entries(list).front(), frames[1]);
  // Deleting the last frame of the two leaves one frame holding the text.
  ASSERT_EQ(DeleteTextFrame(&m_context, frames[2], &list), 0);
  EXPECT_EQ(DeleteTextFrame(&m_context, frames[1], &list), ENGINE_MISSING);
  EXPECT_EQ(text->firstLine->frame, frames[1]);
}

TEST_F(FrameOpsTest, AutoHeightTakesTheHeightOfTheText) {
  std::vector<TextFrame*> frames = Chain(1, {});
  // Starts far too low for the text, so the height has to grow for the checks below to hold.
  frames[0]->height = 100;
  ContentNode* text = Para(Words(40), m_run);
  FrameChange* list = nullptr;
  ASSERT_EQ(AppendContent(&m_context, frames[0], text, &list), 0);
  ASSERT_EQ(SetAutoHeight(&m_context, frames[0], true, &list), 0);
  EXPECT_EQ(Entries(list), std::vector<TextFrame*>{frames[0]});
  EXPECT_GT(CountFrameLines(frames[0]), 1u);
  EXPECT_GE(frames[0]->height, GetFrameLastLine(frames[0])->y);
  EXPECT_EQ(list[0].height, frames[0]->height);
  // The frame now holds the text to its end, so nothing goes on elsewhere.
  EXPECT_EQ(list[0].continues, 0);
}

// a is too low for its thirty words, so the rest has no frame until b is linked behind it. b then
// shows that rest first and its own "tail" after it.
TEST_F(FrameOpsTest, LinkedChainsComposeOneTextThroughBoth) {
  std::vector<TextFrame*> a = Chain(1, {}, 10);
  std::vector<TextFrame*> b = Chain(1, {}, 20);
  a[0]->height = 1500;
  FrameChange* list = nullptr;
  ASSERT_EQ(AppendContent(&m_context, a[0], Para(Words(30), m_run), &list), 0);
  ASSERT_EQ(AppendContent(&m_context, b[0], Para("tail", m_run), &list), 0);
  ASSERT_EQ(LinkFrames(&m_context, a[0], b[0], true, &list), 0);
  // a's line stays as it was; b shows other text now.
  EXPECT_EQ(Entries(list), (std::vector<TextFrame*>{b[0]}));
  ContentNode* text = a[0]->content;
  EXPECT_EQ(Texts(text), (Strings{Words(30), "tail"}));
  // The first paragraph goes on in b, the second follows it there.
  EXPECT_EQ(b[0]->firstLine->content, text);
  EXPECT_EQ(GetFrameLastLine(b[0])->content, NextParagraph(text));
}

// One word of 200000 letters offers no place to break, and the sizes go from zero and negative
// values to both ends of the 32-bit range. There, adding to a coordinate or negating it could
// overflow. A frame that can't fit a single code must still let composing come to an end.
TEST_F(FrameOpsTest, FramesOfNoOrNegativeSizeTakeLongTextInTime) {
  std::vector<TextFrame*> frames = Chain(2, {});
  ContentNode* text = Para(std::string(200000, 'x'), m_run);
  FrameChange* list = nullptr;
  ASSERT_EQ(AppendContent(&m_context, frames[0], text, &list), 0);
  struct Size {
    int32_t width, height;
  };
  const Size sizes[] = {{0, 0},
                        {-100, -100},
                        {20000, 0},
                        {0x7FFFFFFF, 1500},
                        {20000, 0x7FFFFFFF},
                        {INT32_MIN, INT32_MIN}};
  const auto start = std::chrono::steady_clock::now();
  for (const Size& size : sizes) {
    SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
    EXPECT_EQ(SetFrameSizeOp(&m_context, frames[0], size.width, size.height, &list), 0);
    // Called for its own checks, the list pointer and the terminator; the entries themselves don't
    // matter here.
    Entries(list);
    for (TextLine* line = frames[0]->firstLine; line; line = NextLine(line)) {
      EXPECT_GE(line->start, 0);
      EXPECT_LE(line->end, text->codeCount);
    }
  }
  // One limit for the six sizes together, measured on a clock that is not set back or forward.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

// The low frames show one paragraph each, so deleting a frame with its text takes out exactly one
// paragraph. Unlike DeleteTextFrame, this also works on a lone frame, whose text goes with it.
TEST_F(FrameOpsTest, DeletingAFrameWithItsTextTakesWhatItShows) {
  std::vector<TextFrame*> frames = Chain(3, {});
  for (TextFrame* f : frames) f->height = 1500;
  ContentNode* text = Para("one", m_run);
  Para("two", m_run, text);
  Para("three", m_run, NextParagraph(text));
  FrameChange* list = nullptr;
  ASSERT_EQ(AppendContent(&m_context, frames[0], text, &list), 0);
  ASSERT_EQ(frames[1]->firstLine->content, NextParagraph(text));
  ASSERT_EQ(DeleteFrameWithText(&m_context, frames[1], &list), 0);
  EXPECT_EQ(FindTextFrame(&m_context, frames[1]), nullptr);
  EXPECT_EQ(Texts(text), (Strings{"one", "three"}));
  EXPECT_EQ(frames[2]->firstLine->content, NextParagraph(text));
  // The first frame's paragraph goes too; the text moves on to the next.
  ASSERT_EQ(DeleteFrameWithText(&m_context, frames[0], &list), 0);
  // Fetched again from the frame, because the head paragraph that text points to was deleted with
  // the first frame.
  ContentNode* rest = frames[2]->content;
  EXPECT_EQ(Texts(rest), (Strings{"three"}));
  // Alone, the frame gives up its text and goes.
  ASSERT_EQ(DeleteFrameWithText(&m_context, frames[2], &list), 0);
  EXPECT_EQ(FindTextFrame(&m_context, frames[2]), nullptr);
}

// Unlike a deleted frame, a detached one lives on, alone and empty. It is reported too, behind the
// frames of the chain it left, since it no longer shows anything.
TEST_F(FrameOpsTest, ADetachedFrameLeavesTheTextToTheRest) {
  std::vector<TextFrame*> frames = Chain(2, {});
  for (TextFrame* f : frames) f->height = 1500;
  FrameChange* list = nullptr;
  ASSERT_EQ(AppendContent(&m_context, frames[0], Para(Words(30), m_run), &list), 0);
  ContentNode* text = frames[0]->content;
  ASSERT_NE(frames[1]->firstLine, nullptr);
  ASSERT_EQ(DetachFrame(&m_context, frames[0], &list), 0);
  EXPECT_EQ(frames[0]->content, nullptr);
  EXPECT_EQ(frames[0]->firstLine, nullptr);
  EXPECT_EQ(NextFrameInChain(frames[0]), nullptr);
  EXPECT_EQ(frames[1]->header.prev, nullptr);
  EXPECT_EQ(frames[1]->content, text);
  EXPECT_EQ(frames[1]->firstLine->start, 0);
  const std::vector<TextFrame*> changed = Entries(list);
  EXPECT_EQ(changed.back(), frames[0]);
  EXPECT_NE(std::find(changed.begin(), changed.end(), frames[1]), changed.end());
}

// The last paragraph of one text and the first of the other become one, "abc" and "def" giving
// "abcdef", while plain linking keeps them apart. A second call is refused because both frames are
// in one chain by then.
TEST_F(FrameOpsTest, LinkingWithJoinedTextMakesOneParagraphOfTheSeam) {
  std::vector<TextFrame*> a = Chain(1, {"abc"}, 10);
  std::vector<TextFrame*> b = Chain(1, {"def", "ghi"}, 20);
  FrameChange* list = nullptr;
  ASSERT_EQ(LinkFramesJoiningText(&m_context, a[0], b[0], &list), 0);
  EXPECT_EQ(Texts(a[0]->content), (Strings{"abcdef", "ghi"}));
  EXPECT_EQ(b[0]->content, a[0]->content);
  EXPECT_EQ(Entries(list).front(), a[0]);
  EXPECT_EQ(LinkFramesJoiningText(&m_context, a[0], b[0], &list), ENGINE_MISSING);
}

TEST_F(FrameOpsTest, AFrameTakesACopyOfARegionAndGivesItUpAgain) {
  std::vector<TextFrame*> frames = Chain(1, {Words(20)});
  FrameChange* list = nullptr;
  EXPECT_EQ(SetFrameRegion(&m_context, frames[0], nullptr, &list), ENGINE_MISSING);
  BandRegion* region = CreateBandRegion(kTextBandHeight);
  ASSERT_NE(region, nullptr);
  // Half the frame's width of 20000, so a line no wider than 10000 shows that the region, not the
  // frame, set the limit.
  ASSERT_EQ(SetRectBandRegion(region, EngineRect{0, 0, 10000, 10000}), 0);
  ASSERT_EQ(SetFrameRegion(&m_context, frames[0], region, &list), 0);
  EXPECT_EQ(frames[0]->mode, FRAME_REGION);
  ASSERT_NE(frames[0]->region, nullptr);
  EXPECT_NE(frames[0]->region, region);
  EXPECT_EQ(frames[0]->regionParameter, region->count);
  ASSERT_NE(frames[0]->firstLine, nullptr);
  EXPECT_LE(frames[0]->firstLine->width, 10000);
  EXPECT_EQ(Entries(list), std::vector<TextFrame*>{frames[0]});
  // Can be freed at once because the frame holds a copy; a shared region would be left dangling
  // here.
  FreeBandRegion(region);

  ASSERT_EQ(ClearFrameRegion(&m_context, frames[0], &list), 0);
  EXPECT_EQ(frames[0]->mode, FRAME_FIXED);
  EXPECT_EQ(frames[0]->region, nullptr);
  // A fixed frame has no region to give up.
  ASSERT_EQ(ClearFrameRegion(&m_context, frames[0], &list), 0);
  EXPECT_TRUE(Entries(list).empty());
}

// Appending leaves the existing paragraphs alone; setting replaces the codes but keeps the first
// paragraph's node, so pointers to it stay valid. After clearing, the chain has no paragraph left,
// and setting text is refused.
TEST_F(FrameOpsTest, StyledTextIsAppendedOrReplacesTheChainsParagraphs) {
  std::vector<TextFrame*> frames = Chain(1, {"old"});
  ContentNode* text = frames[0]->content;
  FrameChange* list = nullptr;
  // The escape ends before the "t", which is no hex digit, so it is the single character 0x12. It
  // parts the source into two paragraphs.
  test::CPlainSource more("one\x12two", m_big);
  ASSERT_EQ(AppendStyledText(&m_context, frames[0], more, &list), 0);
  EXPECT_EQ(Texts(text), (Strings{"old", "one", "two"}));
  EXPECT_EQ(GetCodeRunStyle(NextParagraph(text)->runs, 1), m_big);
  EXPECT_EQ(Entries(list), std::vector<TextFrame*>{frames[0]});
  EXPECT_EQ(CountFrameLines(frames[0]), 3u);

  test::CPlainSource replace("new", m_run);
  ASSERT_EQ(SetStyledText(&m_context, frames[0], replace, &list), 0);
  EXPECT_EQ(frames[0]->content, text);
  EXPECT_EQ(Texts(text), (Strings{"new"}));
  EXPECT_EQ(CountFrameLines(frames[0]), 1u);
  EXPECT_EQ(Entries(list), std::vector<TextFrame*>{frames[0]});

  ASSERT_EQ(ClearFrameText(&m_context, frames[0], &list), 0);
  EXPECT_EQ(frames[0]->content, nullptr);
  EXPECT_EQ(frames[0]->firstLine, nullptr);
  EXPECT_EQ(Entries(list), std::vector<TextFrame*>{frames[0]});
  test::CPlainSource none("x", m_run);
  EXPECT_EQ(SetStyledText(&m_context, frames[0], none, &list), ENGINE_MISSING);
}

}  // namespace
}  // namespace textengine
