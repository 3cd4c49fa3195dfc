// The layout's selection on screen and across changes of its frame's region.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "document/textsymbol.h"
#include "graphics/interiorfill.h"
#include "graphics/offscreencontext.h"
#include "platform/platform.h"
#include "platform/surface.h"
#include "textengine/bandregion.h"
#include "textengine/changelist.h"
#include "textengine/coderuns.h"
#include "textengine/entrypoints.h"
#include "textengine/fontcache.h"
#include "textengine/glyphrun.h"
#include "textengine/layoutobject.h"
#include "textengine/selection.h"
#include "textengine/tests/codefixture.h"
#include "textengine/tests/regionfixture.h"
#include "textengine/textframe.h"
#include "textengine/textlayout.h"
#include "textengine/textposition.h"
#include "textengine/textrun.h"

namespace textengine {
namespace {

using CBlock = test::COwnerBlock;

// What the text layer keeps at a frame's id: 12 bytes, then the frame rectangle.
struct FrameDescriptor {
  // These bytes are never filled. They only hold the rectangle at offset 12, where code that is
  // handed the frame's id as an address looks for it.
  uint8_t head[12] = {};
  int32_t rect[4] = {0, 0, 0, 0};
};

// A layout owning its engine context, with one frame of two paragraphs laid into lines of
// four codes 100 wide by hand.
class LayoutSelectionTest : public test::TextEngineTest {
 protected:
  // Builds the scene in dependency order: the layout makes the context, the context makes the
  // frame, m_run gets its font and records before any paragraph points to it, and the paragraphs
  // exist before their lines. The lines hold "abcd", "efgh" and "ijkl".
  void SetUp() override {
    TextEngineTest::SetUp();
    FreeFontCache();
    m_render.InitWithoutDevice();
    m_layout = std::make_unique<CTextLayout>(&m_block);
    m_layout->SetRenderContext(&m_render);
    // The frame's id is the address of m_descriptor, so a test can move the frame on screen just
    // by writing rect. Codes of this frame are placed relative to x 3000 and y 7000.
    m_descriptor.rect[0] = 3000;
    m_descriptor.rect[1] = 7000;
    ASSERT_EQ(CreateTextFrame(Context(), reinterpret_cast<uintptr_t>(&m_descriptor), &m_frame, 5000,
                              10000),
              0);
    m_run.m_font =
        std::make_unique<graphics::FontRecord>(test::FaceRecord("Liberation Sans", 2400));
    m_run.m_paragraph = std::make_unique<ParagraphRecord>();
    m_run.m_style = std::make_unique<TextStyleRecord>();
    // Small odd offsets that show up in the expected positions: a code at x 200 in its line is
    // found at 3000 + 200 + 5 = 3205.
    m_run.m_objectOffsetX = 5;
    m_run.m_objectOffsetY = 7;
    m_first = AddParagraph("abcdefgh", nullptr);
    m_second = AddParagraph("ijkl", m_first);
    SetChainContent(m_frame, m_first);
    AddLine(m_first, 0, 4);
    AddLine(m_first, 4, 8);
    AddLine(m_second, 0, 4);
  }
  // The layout goes first, while m_run, m_render and m_block still exist, because its text and
  // context refer to them by plain pointers. The font cache takes no owner and is shared between
  // tests, so it is emptied on both sides of each one.
  void TearDown() override {
    m_layout.reset();
    FreeFontCache();
    TextEngineTest::TearDown();
  }
  EngineContext* Context() { return m_layout->Context(); }
  // Makes a paragraph whose codes are all 100 wide and belong to m_run. It is linked behind the
  // given previous paragraph; null starts a chain, which the caller must still attach to the frame
  // with SetChainContent.
  ContentNode* AddParagraph(const char* text, ContentNode* previous) {
    ContentNode* p = CreateContentNode(Context(), &m_run, previous, previous ? 1 : 0, 0);
    std::vector<TextCode> codes;
    for (const char* c = text; *c; ++c) codes.push_back(TextCode{uint8_t(*c), 0, 100});
    EXPECT_EQ(InsertCodeRange(p->codes, p->codeCount, p->codeCapacity, codes.data(),
                              int32_t(codes.size()), 0),
              0);
    return p;
  }
  // Appends a line below the frame's current last one, so calls must come in text order. Each line
  // is 1000 high with its baseline 800 below its top: the second gets top 1000, y 1800 and bottom
  // 2000. The end index is exclusive.
  TextLine* AddLine(ContentNode* p, int32_t start, int32_t end) {
    TextLine* last = GetFrameLastLine(m_frame);
    TextLine* line = CreateLine(p, m_frame, last);
    const int32_t top = last ? last->bottom : 0;
    line->y = top + 800;
    line->top = top;
    line->bottom = top + 1000;
    line->start = start;
    line->end = end;
    line->width = (end - start) * 100;
    line->spanWidth = m_frame->width;
    line->bounds = EngineRect{0, top, line->width, 1000};
    // Numbers restart in each paragraph: the three lines of the fixture get 0, 1 and 0.
    line->lineNumber = int16_t(start / 4);
    // Set when the line reaches the paragraph's last code, as for codes 4 to 8 of the eight in
    // "abcdefgh".
    line->paragraphEnd = end >= p->codeCount ? 1 : 0;
    if (start == 0) p->firstLine = line;
    return line;
  }
  // Content and index are set by hand, and UpdatePosition then completes each end from the lines,
  // so the lines must be there first. The tag is left at TextSelection's own default, which the
  // inverting functions accept.
  TextSelection Selection(ContentNode* a, int32_t i, ContentNode* b, int32_t j) {
    TextSelection s;
    s.start.content = a;
    s.start.index = i;
    s.end.content = b;
    s.end.index = j;
    EXPECT_EQ(UpdatePosition(Context(), &s.start), 0);
    EXPECT_EQ(UpdatePosition(Context(), &s.end), 0);
    return s;
  }

  graphics::CRenderContext m_render;
  // Declared before m_layout, which is built on it, so that it also outlives the layout if
  // TearDown is not reached.
  CBlock m_block;
  std::unique_ptr<CTextLayout> m_layout;
  // Its address serves as the frame's id and must stay valid as long as the frame is used.
  FrameDescriptor m_descriptor;
  TextFrame* m_frame = nullptr;
  CTextRun m_run;
  ContentNode* m_first = nullptr;
  ContentNode* m_second = nullptr;
};

TEST_F(LayoutSelectionTest, OnlyTaggedRecordsAreInvertedAndCaretsOnlyByInvertCaret) {
  TextSelection range = Selection(m_first, 1, m_first, 6);
  TextSelection caret = Selection(m_first, 2, m_first, 2);
  EXPECT_EQ(IsSelectionCollapsed(&range), 0);
  EXPECT_EQ(IsSelectionCollapsed(&caret), 1);
  // The results differ in meaning: 1 says that the selection is no caret and was left alone, 0
  // that it was handled, and -4 that the record was refused.
  EXPECT_EQ(InvertCaret(m_layout.get(), &m_render, &range, 0), 1);
  EXPECT_EQ(InvertCaret(m_layout.get(), &m_render, &caret, 0), 0);
  EXPECT_EQ(InvertTextSelection(m_layout.get(), &m_render, &range, 0), 0);
  TextSelection untagged = range;
  untagged.tag = 0;
  EXPECT_EQ(InvertTextSelection(m_layout.get(), &m_render, &untagged, 0), -4);
  // A range gives 1 even without a tag, so the test for a caret comes before the test of the tag.
  // Only once both ends are equal does the missing tag give -4.
  EXPECT_EQ(InvertCaret(m_layout.get(), &m_render, &untagged, 0), 1);
  untagged.end = untagged.start;
  EXPECT_EQ(InvertCaret(m_layout.get(), &m_render, &untagged, 0), -4);
}

// Inverting twice restores a pixel. On a white bitmap the number of pixels that are not white
// therefore tells whether the selection is shown, and a return to 0 proves that hiding covered
// exactly what showing did.
TEST_F(LayoutSelectionTest, ShowingAndHidingInvertTheSameRectangles) {
  m_engine.RestartOnDefaultDesktop();
  HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  ASSERT_NE(screen, 0);
  graphics::CRenderContext reference;
  ASSERT_TRUE(reference.InitFromDC(screen));
  graphics::COffscreenContext offscreen;
  ASSERT_TRUE(offscreen.InitOffscreen(reference, 200, 200));
  graphics::CSolidFill white(graphics::MakeRgbColor(255, 255, 255));
  offscreen.FillRectangle({0, 0, 200, 200}, &white);
  // Counts the pixels that are not white, leaving out the top byte, which is no colour. A bitmap
  // without a surface gives -1, so it cannot pass for an unpainted one.
  auto painted = [&] {
    int count = 0;
    platform::Surface* s = platform::SurfaceOfBitmap(offscreen.OffscreenBitmap());
    if (!s) return -1;
    const platform::RgbImage img = platform::SurfaceToRgb(*s);
    for (uint32_t px : img.pixels)
      if ((px & 0xFFFFFF) != 0xFFFFFF) ++count;
    return count;
  };
  // The frame at the corner so that its lines reach the bitmap.
  m_descriptor.rect[0] = 0;
  m_descriptor.rect[1] = 0;
  // Runs from the first line through the second into the third, so partly and fully selected lines
  // are both inverted.
  TextSelection range = Selection(m_first, 1, m_second, 2);
  m_layout->SetRenderContext(&offscreen);
  m_layout->m_selection = &range;
  // ShowTextSelection acts only when this is 0, and HideTextSelection sets it back. The flag keeps
  // a repeated call from inverting the pixels back by accident.
  m_layout->m_selectionShown = 0;
  EXPECT_EQ(ShowTextSelection(m_layout.get()), 0);
  EXPECT_EQ(m_layout->m_selectionShown, 1);
  const int shown = painted();
  EXPECT_GT(shown, 0);
  EXPECT_EQ(ShowTextSelection(m_layout.get()), 0);  // already shown: nothing
  EXPECT_EQ(painted(), shown);
  EXPECT_EQ(HideTextSelection(m_layout.get()), 0);
  EXPECT_EQ(m_layout->m_selectionShown, 0);
  EXPECT_EQ(painted(), 0);
  // The layout outlives this test's locals, so its pointers to offscreen and range are replaced
  // before they go out of scope.
  m_layout->SetRenderContext(&m_render);
  m_layout->m_selection = nullptr;
  // Both contexts let go of their device before the DC they came from is deleted.
  offscreen.InitWithoutDevice();
  reference.InitWithoutDevice();
  DeleteDC(screen);
}

TEST_F(LayoutSelectionTest, CodeMarksFollowTheCodesAndACaretIsAStroke) {
  EXPECT_EQ(SetContextDrawFlag(Context(), 1), 0);
  graphics::FontMetrics metrics;
  GetFontMetrics(&metrics, m_run.m_font.get(), &m_render);
  const TextLine* line = m_frame->firstLine;
  // The top of the glyphs: the frame's top, plus the baseline at 800, plus the run's offset of 7,
  // less the ascent. For the first line this is 7807 - ascent.
  const int32_t top = 7000 + line->y + 7 - metrics.ascent;

  // A caret before index 2: a box without width at its x.
  TextSelection caret = Selection(m_first, 2, m_first, 2);
  m_layout->m_selection = &caret;
  m_layout->m_caretDrawing = 0;
  ASSERT_EQ(HighlightSelection(Context(), caret, HighlightCallback{}), 0);
  EXPECT_EQ(m_layout->m_caretPoint, (geometry::PointL{3000 + 200 + 5, top + 1}));
  EXPECT_EQ(m_layout->m_caretBox,
            (geometry::BoundsL{3205, top + 1, 3205, top + m_run.m_font->height}));

  // A range: every code of the span marked, the last one's corner kept; the caret box stays.
  TextSelection range = Selection(m_first, 1, m_first, 3);
  // Codes 1 and 2 are marked, as index 3 is exclusive. The last mark starts at 2 * 100, which is
  // why the point is the same as for the caret before index 2.
  m_layout->m_selection = &range;
  // Emptied first, so that a box written for a range would be noticed.
  m_layout->m_caretBox = {};
  ASSERT_EQ(HighlightSelection(Context(), range, HighlightCallback{}), 0);
  EXPECT_EQ(m_layout->m_caretPoint, (geometry::PointL{3000 + 200 + 5, top + 1}));
  EXPECT_EQ(m_layout->m_caretBox, (geometry::BoundsL{}));

  // Drawn in the render context while the layout draws carets.
  m_layout->m_caretDrawing = 1;
  // Here the address of the rectangle itself is passed, not the frame's id, which lies 12 bytes
  // before it.
  HighlightLineSpan(Context(), m_frame->firstLine, &range.start, &range.end,
                    reinterpret_cast<uintptr_t>(m_descriptor.rect));
  EXPECT_EQ(m_layout->m_caretPoint.x, 3205);
  EXPECT_EQ(SetContextDrawFlag(Context(), 0), 0);
  // Switching the drawing flag off must leave no highlighter behind in the context.
  EXPECT_EQ(Context()->spanHighlighter, nullptr);
}

TEST_F(LayoutSelectionTest, FrameLineListsDescribeEveryLine) {
  LinePlacement* table = nullptr;
  // Both start at -1, a value the call does not give, so that the checks see what it wrote.
  int32_t count = -1;
  int16_t continues = -1;
  ASSERT_EQ(GetFrameLineList(Context(), m_frame, &table, &count, &continues), 0);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(continues, 0);
  TextLine* line = m_frame->firstLine;
  for (int32_t i = 0; i < 3; ++i, line = NextLine(line)) {
    EXPECT_EQ(table[i].line, line);
    EXPECT_EQ(table[i].y, line->y);
    EXPECT_EQ(table[i].width, line->width);
  }
  // The table has one entry more than count, and its null line ends the list. A reader may go by
  // either.
  EXPECT_EQ(table[3].line, nullptr);
  // Text that goes on beyond the frame's last line.
  FreeLine(GetFrameLastLine(m_frame));
  ASSERT_EQ(GetFrameLineList(Context(), m_frame, &table, &count, &continues), 0);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(continues, 1);

  TextFrame* other = nullptr;
  // A context set up by hand, with no layout to end it. It must be destroyed here, and the call
  // before that has to refuse its frame because the frame is not one of Context()'s.
  EngineContext foreign;
  ASSERT_EQ(InitEngineContext(&foreign, nullptr), 0);
  ASSERT_EQ(CreateTextFrame(&foreign, 1, &other, 10, 10), 0);
  EXPECT_EQ(GetFrameLineList(Context(), other, &table, &count, &continues), -4);
  DestroyEngineContext(&foreign);
}

// New lines are made when the region changes, so the selection has to be carried over as content
// and index. The test compares node pointers as well as indices: the paragraphs themselves must
// survive the reflow.
TEST_F(LayoutSelectionTest, RegionChangesKeepTheSelection) {
  TextSelection* held = nullptr;
  TextSelection range = Selection(m_first, 1, m_second, 3);
  MakeSelection(Context(), &held, range.start, range.end);
  ASSERT_NE(held, nullptr);
  m_layout->m_selection = held;
  m_layout->m_selectionShown = 1;

  const geometry::BoundsL rect{0, 0, 9000, 9000};
  // The region functions return 1 for success, unlike the calls around them that return 0.
  ASSERT_EQ(FlowTextIntoRectangle(m_layout.get(), m_frame, rect, nullptr, false), 1);
  ASSERT_NE(m_layout->m_selection, nullptr);
  EXPECT_EQ(m_layout->m_selection->start.content, m_first);
  EXPECT_EQ(m_layout->m_selection->start.index, 1);
  EXPECT_EQ(m_layout->m_selection->end.content, m_second);
  EXPECT_EQ(m_layout->m_selection->end.index, 3);
  EXPECT_EQ(m_layout->m_selectionShown, 1);

  // A triangle whose last point repeats the first. The count of 4 includes this closing point.
  const geometry::PointL cut[] = {{0, 0}, {100, 0}, {100, 3000}, {0, 0}};
  ASSERT_EQ(SubtractPathFromTextRegion(m_layout.get(), m_frame, cut, 4, rect), 1);
  EXPECT_EQ(m_layout->m_selection->end.index, 3);

  // Saving without a selection does nothing; a selection that cannot be converted is
  // cleared when restored.
  SavedSelection saved;
  m_layout->m_selection = nullptr;
  EXPECT_EQ(SaveTextSelection(m_layout.get(), m_frame, saved), 0);
  m_layout->m_selection = held;
  // Without a frame there is nothing to convert the positions against, yet the selection is still
  // taken off the screen.
  EXPECT_EQ(SaveTextSelection(m_layout.get(), nullptr, saved), 0);
  EXPECT_EQ(m_layout->m_selectionShown, 0);
  RestoreTextSelection(m_layout.get(), saved);
  // Restoring empties the two ends but keeps the record, so m_selection can still be followed.
  EXPECT_EQ(m_layout->m_selection->start.content, nullptr);
  EXPECT_EQ(m_layout->m_selection->end.content, nullptr);
}

}  // namespace
}  // namespace textengine

namespace textengine {
namespace {

std::string ParagraphText(const ContentNode* p) {
  std::string s;
  for (int32_t i = 0; i < p->codeCount; ++i) s += char(CodeOf(p->codes[i]));
  return s;
}

// Gives one string for each paragraph in chain order, and an empty list for a frame without
// content, as the loop does not start on null.
std::vector<std::string> ChainText(const ContentNode* first) {
  std::vector<std::string> out;
  for (const ContentNode* p = first; p; p = NextParagraph(p)) out.push_back(ParagraphText(p));
  return out;
}

TEST_F(LayoutSelectionTest, FramesTakeTheirTextFromDescriptions) {
  CTextRun other;
  DescriptionBuilder builder;
  ContentDescription* d = nullptr;
  ASSERT_EQ(BeginContentDescription(builder, &d), 0);
  // Code 0x12 splits the text into paragraphs and is kept in neither. Codes 0 to 4, up to the "t",
  // belong to m_run and "wo" to other, so the style changes inside the second paragraph.
  const std::string text = "one\x12two";
  for (size_t i = 0; i < text.size(); ++i)
    ASSERT_EQ(AppendToContentDescription(builder, text[i], i < 5 ? &m_run : &other), 0);
  FrameChange* changes = nullptr;
  ASSERT_EQ(SetFrameContent(Context(), m_frame, *d, &changes), 0);
  EXPECT_EQ(ChainText(m_frame->content), (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(GetCodeRunStyle(m_frame->content->runs, 1), &m_run);
  EXPECT_EQ(GetCodeRunStyle(NextParagraph(m_frame->content)->runs, 2), &other);
  // The old lines are gone, the new text is composed and the frame reported once.
  ASSERT_NE(m_frame->firstLine, nullptr);
  EXPECT_EQ(m_frame->firstLine->content, m_frame->content);
  EXPECT_EQ(GetFrameLastLine(m_frame)->content, NextParagraph(m_frame->content));
  EXPECT_FALSE(m_frame->header.flags & FRAMEFLAG_COMPOSE);
  // The change list ends with an entry whose frame is null.
  ASSERT_NE(changes, nullptr);
  EXPECT_EQ(changes[0].frame, m_frame);
  EXPECT_EQ(changes[1].frame, nullptr);

  // With composition off the chain is only marked, and composed when it is switched on.
  ASSERT_EQ(DeferTextComposition(Context()), 0);
  // The same description is used again: setting content reads it and does not use it up. It stays
  // with the builder until FreeContentDescription.
  ASSERT_EQ(SetFrameContent(Context(), m_frame, *d, &changes), 0);
  EXPECT_EQ(m_frame->firstLine, nullptr);
  EXPECT_TRUE(m_frame->header.flags & FRAMEFLAG_COMPOSE);
  EXPECT_EQ(changes[0].frame, m_frame);
  ASSERT_EQ(ComposePendingText(Context(), &changes), 0);
  ASSERT_NE(m_frame->firstLine, nullptr);
  EXPECT_EQ(ChainText(m_frame->content), (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(changes[0].frame, m_frame);

  // Made outside any context, so the call refuses it with -4 and it must be freed by hand.
  TextFrame* stranger = test::MakeFrame(10, 10);
  EXPECT_EQ(SetFrameContent(Context(), stranger, *d, &changes), -4);
  FreeTextFrame(stranger);
  FreeContentDescription(builder);
}

// The move copies: the target gets a new frame with its own paragraphs and region, while the
// source frame is left as it was.
TEST_F(LayoutSelectionTest, MovedFramesTakeTheirTextAndRegionIntoTheTarget) {
  CBlock other;
  CTextLayout target(&other);
  test::RegionPtr region = test::MakeRect(0, 0, 4000, 3000);
  ASSERT_NE(region, nullptr);
  TextFrame* moved = nullptr;
  ASSERT_EQ(MoveFrameToLayout(m_layout.get(), m_frame, &target, region.get(), 77, &moved), 1);
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(FindTextFrame(target.Context(), moved), moved);
  EXPECT_EQ(moved->frameId, 77u);
  EXPECT_EQ(moved->width, m_frame->width);
  EXPECT_EQ(moved->height, m_frame->height);
  EXPECT_EQ(ChainText(moved->content), (std::vector<std::string>{"abcdefgh", "ijkl"}));
  // The runs are shared, not copied. The moved text still points to m_run, which must therefore
  // outlive the target as well.
  EXPECT_EQ(GetCodeRunStyle(moved->content->runs, 1), &m_run);
  ASSERT_EQ(moved->mode & 0x07, FRAME_REGION);
  // A different object with equal bands: the caller keeps its region, and the frame has one of its
  // own.
  EXPECT_NE(moved->region, region.get());
  EXPECT_EQ(test::BandsOf(static_cast<BandRegion*>(moved->region)), test::BandsOf(region.get()));
  // The source keeps its text until its owner gives it up.
  EXPECT_EQ(ChainText(m_frame->content), (std::vector<std::string>{"abcdefgh", "ijkl"}));

  // A frame without text moves without content; a frame of another context does not move.
  TextFrame* empty = nullptr;
  ASSERT_EQ(CreateTextFrame(Context(), 5, &empty, 100, 200), 0);
  ASSERT_EQ(MoveFrameToLayout(m_layout.get(), empty, &target, nullptr, 78, &moved), 1);
  EXPECT_EQ(moved->content, nullptr);
  // Without a region the new frame is a plain one of fixed size.
  EXPECT_EQ(moved->mode, FRAME_FIXED);
  // Here the frame does not belong to the layout named as its source. The call returns 0 and also
  // clears moved, which still held the frame from the move before.
  EXPECT_EQ(MoveFrameToLayout(&target, m_frame, m_layout.get(), nullptr, 79, &moved), 0);
  EXPECT_EQ(moved, nullptr);
}

}  // namespace
}  // namespace textengine
