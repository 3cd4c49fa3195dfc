/*
 * Exercises the calls through which content and shapes enter and leave the engine. A content
 * description pairs characters with runs that name a style and the index where it starts; a reader
 * feeds it to BuildParagraphChain, and SetChainContent attaches the resulting nodes to a frame.
 * Other tests send a frame through a stream into a second context, or shape its region from
 * rectangles, outlines and paths and read the region back as bands. The fixture supplies one
 * context and one frame, and destroying the context ends both.
 */
#include "textengine/entrypoints.h"

#include <string>
#include <vector>

#include "document/metafilesymbol.h"
#include "graphics/rendercontext.h"
#include "platform/platform.h"
#include "textengine/bandregion.h"
#include "textengine/codewidth.h"
#include "textengine/enginecontext.h"
#include "textengine/enginepool.h"
#include "textengine/framestream.h"
#include "textengine/nodestream.h"
#include "textengine/regionchain.h"
#include "textengine/styledstring.h"
#include "textengine/tests/enginefixture.h"
#include "textengine/tests/regionfixture.h"
#include "textengine/tests/streamfixture.h"
#include "textengine/textframe.h"
#include "textengine/textlayout.h"
#include "textengine/textrun.h"

namespace textengine {
namespace {

using test::AbsBand;
using test::BandsOf;
using test::TextEngineTest;

class EntryPointTest : public TextEngineTest {
 protected:
  void SetUp() override {
    TextEngineTest::SetUp();
    ASSERT_EQ(InitEngineContext(&m_context, nullptr), 0);
    ASSERT_EQ(CreateTextFrame(&m_context, 1, &m_frame, 0, 0), 0);
  }
  void TearDown() override {
    DestroyEngineContext(&m_context);
    TextEngineTest::TearDown();
  }
  // The low three bits of mode tell what kind of area the frame has. The region pointer is read as
  // a BandRegion only in region mode; otherwise the result is null.
  const BandRegion* Region() const {
    return (m_frame->mode & 0x07) == FRAME_REGION ? static_cast<BandRegion*>(m_frame->region)
                                                  : nullptr;
  }
  EngineContext m_context;
  TextFrame* m_frame = nullptr;
  CTextLayout m_layout;
};

TEST_F(EntryPointTest, DescriptionsStartARunWhereTheStyleChanges) {
  CTextRun a;
  CTextRun b;
  DescriptionBuilder builder;
  ContentDescription* d = nullptr;
  ASSERT_EQ(BeginContentDescription(builder, &d), 0);
  // The pointer handed out is the builder's own description, so its counts change with every
  // character appended.
  ASSERT_EQ(d, &builder.description);
  // One style: one run.
  for (char c : std::string("plain")) ASSERT_EQ(AppendToContentDescription(builder, c, &a), 0);
  EXPECT_EQ(d->runCount, 1);
  // Past the first buffers: 450 characters in nine runs of 50.
  FreeContentDescription(builder);
  ASSERT_EQ(BeginContentDescription(builder, &d), 0);
  std::string text;
  for (int i = 0; i < 450; ++i) {
    const char c = char('a' + i % 26);
    text += c;
    // The style changes every 50 characters: indexes 0 to 49 get a, 50 to 99 get b, and 400 to 449
    // get a again, which makes nine runs.
    ASSERT_EQ(AppendToContentDescription(builder, c, (i / 50) % 2 ? &b : &a), 0);
  }
  ContentDescription out;
  EXPECT_EQ(EndContentDescription(builder, &out), 0);
  ASSERT_EQ(out.characterCount, 450);
  // The string is built without a length, so this relies on a zero standing behind the 450th
  // character.
  EXPECT_EQ(std::string(out.characters), text);
  ASSERT_EQ(out.runCount, 9);
  for (int r = 0; r < 9; ++r) {
    EXPECT_EQ(out.runs[r].start, r * 50);
    EXPECT_EQ(out.runs[r].style, r % 2 ? &b : &a);
  }
  // An entry with kRunEndStart closes the list, so the run array holds one entry more than
  // runCount says.
  EXPECT_EQ(out.runs[9].start, kRunEndStart);

  // Read back as the character stream paragraphs are built from.
  CDescriptionReader reader;
  InitTextReader(reader, out);
  std::string read;
  uint8_t c = 0;
  CTextRun* style = nullptr;
  for (int i = 0; ReadTextCharacter(reader, &c, &style) == 1; ++i) {
    read += char(c);
    EXPECT_EQ(style, (i / 50) % 2 ? &b : &a) << i;
  }
  EXPECT_EQ(read, text);
  // The call that finds the end sets the character to 0 but leaves the style of the last run,
  // which is a.
  EXPECT_EQ(c, 0);
  EXPECT_EQ(style, &a);

  // A buffer that cannot grow leaves the description as it was.
  FreeContentDescription(builder);
  ASSERT_EQ(BeginContentDescription(builder, &d), 0);
  for (int i = 0; i < 200; ++i) ASSERT_EQ(AppendToContentDescription(builder, 'x', &a), 0);
  platform::FailNth(platform::FAULT_POOL_ALLOC, 1);
  // This would be the 201st character and would also open a second run. The failed call must add
  // neither, so both counts stay as they were.
  EXPECT_EQ(AppendToContentDescription(builder, 'y', &b), -3);
  platform::ClearFaults();
  EXPECT_EQ(d->characterCount, 200);
  EXPECT_EQ(d->runCount, 1);
  FreeContentDescription(builder);

  platform::FailNth(platform::FAULT_POOL_ALLOC, 1);
  // Here d still points at the builder from before, so the null checked below must be written by
  // the failing call.
  EXPECT_EQ(BeginContentDescription(builder, &d), -3);
  platform::ClearFaults();
  EXPECT_EQ(d, nullptr);
}

TEST_F(EntryPointTest, ReadersTakeDescriptionsFromCallersAsTheyCome) {
  CTextRun a;
  CTextRun b;
  char text[] = "abcd";
  // Runs out of order and past the text.
  CodeRun runs[] = {{0, &a}, {3, &b}, {1, &a}, {99, &b}, {kRunEndStart, nullptr}};
  ContentDescription d;
  d.characterCount = 4;
  d.characters = text;
  d.runCount = 4;
  d.runs = runs;
  // At index 3 both the b entry (start 3) and the a entry listed after it (start 1) have begun,
  // and the later one in the list counts. The entry at 99 is not reached within four characters.
  CDescriptionReader reader(d);
  std::vector<CTextRun*> styles;
  uint8_t c = 0;
  CTextRun* style = nullptr;
  while (reader.ReadCharacter(c, style) == 1) styles.push_back(style);
  EXPECT_EQ(styles, (std::vector<CTextRun*>{&a, &a, &a, &a}));

  ContentDescription empty;
  // The count claims three characters but no text is set. The reader must report the end at once,
  // and it also clears the style left over from the loop above.
  empty.characterCount = 3;
  CDescriptionReader none(empty);
  EXPECT_EQ(none.ReadCharacter(c, style), 0);
  EXPECT_EQ(style, nullptr);
}

TEST_F(EntryPointTest, ChainTextGoesOutAsTheDescriptionItWasBuiltFrom) {
  CTextRun a;
  CTextRun b;
  DescriptionBuilder in;
  ContentDescription* d = nullptr;
  ASSERT_EQ(BeginContentDescription(in, &d), 0);
  // The literal is split because a hex escape takes in every hex digit that follows, and the d and
  // e after \x12 would become part of it.
  const std::string text =
      "abc\x12"
      "de";
  for (size_t i = 0; i < text.size(); ++i)
    ASSERT_EQ(AppendToContentDescription(in, text[i], i < 2 ? &a : &b), 0);
  CDescriptionReader reader(*d);
  ContentNode* first = nullptr;
  ASSERT_EQ(BuildParagraphChain(&m_context, &first, &a, reader), 0);
  ASSERT_NE(first, nullptr);
  SetChainContent(m_frame, first);
  // The reader works on the buffers of this builder, so they may go only after the chain is built.
  // The chain does not need them any more, as writing its text out below shows.
  FreeContentDescription(in);

  DescriptionBuilder out;
  ASSERT_EQ(BeginContentDescription(out, &d), 0);
  ASSERT_EQ(WriteChainText(&m_context, out, m_frame), 0);
  // Every paragraph ends with an 18; the runs start where the style changed.
  EXPECT_EQ(std::string(d->characters, size_t(d->characterCount)),
            "abc\x12"
            "de\x12");
  // Only the first two runs are pinned: a from index 0 and b from index 2, the letter c. A further
  // run would not fail the test.
  ASSERT_GE(d->runCount, 2);
  EXPECT_EQ(d->runs[0].style, &a);
  EXPECT_EQ(d->runs[0].start, 0);
  EXPECT_EQ(d->runs[1].style, &b);
  EXPECT_EQ(d->runs[1].start, 2);
  FreeContentDescription(out);

  // This frame was never put into the context, so the call refuses it with -4. The context will
  // not free it either, so the test does.
  TextFrame* stranger = test::MakeFrame(10, 10);
  EXPECT_EQ(WriteChainText(&m_context, out, stranger), -4);
  FreeTextFrame(stranger);
}

TEST_F(EntryPointTest, AChainsStyledTextSeparatesParagraphsAndLeavesMarkersOut) {
  graphics::FontRecord font{};
  font.height = 100;
  CTextRun a;
  CTextRun b;
  // The two fonts have equal contents, so the checks at the end compare addresses to tell which
  // style a run came from.
  a.m_font = DuplicateFontRecord(font);
  b.m_font = DuplicateFontRecord(font);
  DescriptionBuilder in;
  ContentDescription* d = nullptr;
  ASSERT_EQ(BeginContentDescription(in, &d), 0);
  // The 16 after "ab" is a marker that must not appear in the result. Style b starts on the marker
  // at index 2; with the marker dropped, c moves to index 2 and the run still starts there.
  const std::string text =
      "ab\x10"
      "c\x12"
      "de";
  for (size_t i = 0; i < text.size(); ++i)
    ASSERT_EQ(AppendToContentDescription(in, text[i], i < 2 ? &a : &b), 0);
  CDescriptionReader reader(*d);
  ContentNode* first = nullptr;
  ASSERT_EQ(BuildParagraphChain(&m_context, &first, &a, reader), 0);
  // From here on the nodes belong to the frame and go when the context is destroyed.
  SetChainContent(m_frame, first);
  FreeContentDescription(in);

  graphics::CRenderContext ctx;
  CStyledString styled;
  ASSERT_EQ(GetChainStyledText(styled, &m_context, m_frame, &m_layout, &ctx), 0);
  EXPECT_EQ(m_layout.RenderContext(), &ctx);
  // One 18 between the paragraphs and none after the last; the runs of b on both sides of
  // it are one.
  EXPECT_EQ(std::string(styled.View()),
            "abc\x12"
            "de");
  ASSERT_EQ(styled.RunCount(), 2);
  EXPECT_EQ(GetStyledRunStart(styled, 0), 0);
  EXPECT_EQ(GetStyledRunFont(styled, 0), a.m_font.get());
  EXPECT_EQ(GetStyledRunStart(styled, 1), 2);
  EXPECT_EQ(GetStyledRunFont(styled, 1), b.m_font.get());

  TextFrame* stranger = test::MakeFrame(10, 10);
  EXPECT_EQ(GetChainStyledText(styled, &m_context, stranger, nullptr, nullptr), -4);
  FreeTextFrame(stranger);
}

TEST_F(EntryPointTest, AnotherContextsFrameHasNoContentHere) {
  EngineContext other;
  ASSERT_EQ(InitEngineContext(&other, nullptr), 0);
  TextFrame* foreign = nullptr;
  ASSERT_EQ(CreateTextFrame(&other, 2, &foreign, 10, 10), 0);
  // A made-up address that is never dereferenced. It shows that the refused call leaves the output
  // alone, while the accepted call below overwrites it with null for a frame without content.
  ContentNode* out = reinterpret_cast<ContentNode*>(0x10);
  EXPECT_EQ(GetFrameContent(&m_context, foreign, &out), -4);
  EXPECT_EQ(out, reinterpret_cast<ContentNode*>(0x10));
  EXPECT_EQ(GetFrameContent(&m_context, m_frame, &out), 0);
  EXPECT_EQ(out, nullptr);
  DestroyEngineContext(&other);
}

TEST_F(EntryPointTest, FramesTravelThroughStreamsOnTheUserValuesGiven) {
  CTextRun run;
  test::RunTable table;
  // A style is a pointer and means nothing in a stream, so the table supplies the naming for it.
  // The same table is used for writing and reading.
  table.runs.push_back(&run);
  ContentNode* p = CreateContentNode(&m_context, &run, nullptr, 0, 0);
  ASSERT_NE(p, nullptr);
  const TextCode codes[] = {{'h', 0, 10}, {'i', 0, 10}};
  ASSERT_EQ(InsertCodeRange(p->codes, p->codeCount, p->codeCapacity, codes, 2, 0), 0);
  SetChainContent(m_frame, p);
  StoreFrameSize(m_frame, 1234, 567);
  CMemoryNodeStream memory;
  NodeStream writer = memory.Writer();
  // The stream finds its memory through this value. It is saved, zeroed in the stream and passed
  // as an argument instead, so bytes can arrive only if the call puts it back.
  const uintptr_t self = writer.user1;
  // The values given are the ones the channel runs on.
  writer.user1 = 0;
  ASSERT_EQ(WriteEngineFrame(&m_context, writer, m_frame, self, 0, table.Naming()), 0);
  EXPECT_EQ(writer.user1, self);
  ASSERT_FALSE(memory.Bytes().empty());

  EngineContext other;
  ASSERT_EQ(InitEngineContext(&other, nullptr), 0);
  // The reading side is a second stream over the bytes just written, and the frame is read into a
  // different context.
  CMemoryNodeStream stored(memory.Bytes().data(), memory.Bytes().size());
  NodeStream reader = stored.Reader();
  const uintptr_t source = reader.user1;
  reader.user1 = 0;
  TextFrame* read = nullptr;
  // The frame takes the id given here, 99, while its size and codes come from the stream.
  ASSERT_EQ(ReadEngineFrame(&other, reader, &read, 99, source, 0, table.Naming()), 0);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->frameId, 99u);
  EXPECT_EQ(read->width, 1234);
  ASSERT_NE(read->content, nullptr);
  EXPECT_EQ(read->content->codeCount, 2);
  DestroyEngineContext(&other);

  // Kind 3 maps to itself, while values outside the range, such as 6 and -1, fall back to 0.
  EXPECT_EQ(MapScriptKind(3), 3);
  EXPECT_EQ(MapScriptKind(6), 0);
  EXPECT_EQ(MapScriptKind(-1), 0);
  uintptr_t rect = 0;
  EXPECT_EQ(OffsetFrameId(1000, &rect), 0);
  // The result is the id plus 12, returned through the pointer.
  EXPECT_EQ(rect, 1012u);
  EXPECT_EQ(SetFrameDefaultValue(&m_context, 8), 0);
  EXPECT_EQ(m_context.frameDefault, 8);
}

TEST(StyleMappings, BaselineShiftsAndObjectsOfAStyle) {
  CTextRun style;
  EXPECT_EQ(ScriptBaselineShift(&style, 1), 0);  // no font
  graphics::FontRecord font{};
  font.height = 360;
  style.m_font = DuplicateFontRecord(font);
  // With a font height of 360, kind 1 shifts by 30 and kind 2 by 20. Kinds 5 and 4 mirror them
  // with a negative sign, and the rest, including values out of range, give 0.
  const struct {
    int16_t kind;
    int32_t shift;
  } cases[] = {{0, 0}, {1, 30}, {2, 20}, {3, 0}, {4, -20}, {5, -30}, {6, 0}, {-1, 0}};
  for (const auto& c : cases) EXPECT_EQ(ScriptBaselineShift(&style, c.kind), c.shift) << c.kind;
  EXPECT_EQ(ScriptBaselineShift(nullptr, 1), 0);

  EXPECT_EQ(StyleHasObject(&style), 0);
  EXPECT_EQ(StyleHasObject(nullptr), 0);
  // The style takes shared ownership of the new symbol, so nothing has to be deleted here.
  style.m_symbol = foundation::SharedRef<document::CSymbol>(new document::CMetafileSymbol());
  EXPECT_EQ(StyleHasObject(&style), 1);
}

TEST(RectanglePolygons, OnlyAxisAlignedCornersMakeARectangle) {
  using P = geometry::PointL;
  struct Case {
    std::vector<P> points;
    bool rectangle;
  };
  // Corners may run in either direction, and the closing point may be left out, as the third case
  // shows. A fifth point that differs from the first makes the outline fail, and so do three
  // points.
  const Case cases[] = {
      {{{0, 0}, {100, 0}, {100, 50}, {0, 50}, {0, 0}}, true},
      {{{0, 0}, {0, 50}, {100, 50}, {100, 0}, {0, 0}}, true},
      {{{0, 0}, {100, 0}, {100, 50}, {0, 50}}, true},
      // Not closed back to the first corner.
      {{{0, 0}, {100, 0}, {100, 50}, {0, 50}, {0, 10}}, false},
      // The rectangle turned by 45 degrees, and a trapezoid.
      {{{50, 0}, {100, 50}, {50, 100}, {0, 50}, {50, 0}}, false},
      {{{0, 0}, {100, 0}, {80, 50}, {0, 50}, {0, 0}}, false},
      {{{0, 0}, {100, 0}, {100, 50}}, false},
  };
  // The failure message prints points[2], so each case needs at least three points.
  for (const Case& c : cases)
    EXPECT_EQ(IsRectanglePolygon(c.points.data(), uint16_t(c.points.size())), c.rectangle)
        << c.points.size() << " " << c.points[2].x;
}

TEST_F(EntryPointTest, RectangularOutlinesFlowIntoRectanglesAndOthersIntoPolygons) {
  // Coordinates are given in multiples of the band height, so the expected bands have exact edges
  // and no partly covered rows.
  const int32_t h = kTextBandHeight;
  const geometry::PointL rect[] = {{1000, 2000},
                                   {1000 + 20 * h, 2000},
                                   {1000 + 20 * h, 2000 + 4 * h},
                                   {1000, 2000 + 4 * h},
                                   {1000, 2000}};
  geometry::BoundsL frameRect{};
  ASSERT_EQ(FlowTextIntoShapeOutline(&m_layout, m_frame, rect, 5, true, &frameRect, true), 1);
  // The returned bounds stay in the outline's coordinates, while the bands and the update area
  // below count from the frame's own corner at 0, 0.
  EXPECT_EQ(frameRect, (geometry::BoundsL{1000, 2000, 1000 + 20 * h, 2000 + 4 * h}));
  EXPECT_EQ(m_frame->width, 20 * h);
  EXPECT_EQ(m_frame->height, 4 * h);
  ASSERT_NE(Region(), nullptr);
  EXPECT_EQ(Region()->bandHeight, h);
  EXPECT_EQ(GetRegionBandHeight(Region()), h);
  // A height of 4 * h gives four full-width bands with their tops at 0, h, 2 * h and 3 * h.
  EXPECT_EQ(BandsOf(Region()),
            (std::vector<AbsBand>{
                {0, 20 * h, 0}, {0, 20 * h, h}, {0, 20 * h, 2 * h}, {0, 20 * h, 3 * h}}));
  EXPECT_TRUE(m_frame->header.flags & FRAMEFLAG_COMPOSE);
  EXPECT_EQ(m_frame->updateArea, (EngineRect{0, 0, 20 * h, 4 * h}));

  // The same rectangle turned by 45 degrees: a diamond, narrow at its top and bottom.
  const int32_t r = 10 * h;
  const geometry::PointL diamond[] = {{r, 0}, {2 * r, r}, {r, 2 * r}, {0, r}, {r, 0}};
  ASSERT_EQ(FlowTextIntoShapeOutline(&m_layout, m_frame, diamond, 5, true, &frameRect, false), 1);
  EXPECT_EQ(frameRect, (geometry::BoundsL{0, 0, 2 * r, 2 * r}));
  ASSERT_NE(Region(), nullptr);
  const std::vector<AbsBand> bands = BandsOf(Region());
  // Stops the test before front() and the middle index are used on a list that is empty or too
  // short.
  ASSERT_GE(bands.size(), 10u);
  const AbsBand& top = bands.front();
  const AbsBand& middle = bands[bands.size() / 2];
  // The diamond is widest at half its height, so the band in the middle of the list must be wider
  // than the first one.
  EXPECT_LT(top.right - top.left, middle.right - middle.left);
  EXPECT_GT(top.left, 0);
  for (const AbsBand& b : bands) {
    EXPECT_GE(b.left, 0);
    EXPECT_LE(b.right, 2 * r);
  }

  // An open outline flows into the rectangle of its bounds.
  const geometry::PointL open[] = {{0, 0}, {5 * h, 2 * h}, {0, 3 * h}};
  ASSERT_EQ(FlowTextIntoShapeOutline(&m_layout, m_frame, open, 3, false, &frameRect, false), 1);
  EXPECT_EQ(BandsOf(Region()),
            (std::vector<AbsBand>{{0, 5 * h, 0}, {0, 5 * h, h}, {0, 5 * h, 2 * h}}));

  // An empty rectangle leaves the frame without region.
  EXPECT_EQ(FlowTextIntoRectangle(&m_layout, m_frame, {10, 10, 10, 10}, &frameRect, false), 0);
  // The region from the previous step must be gone as well: the mode falls back to FRAME_FIXED, so
  // Region() gives null.
  EXPECT_EQ(Region(), nullptr);
  EXPECT_EQ(m_frame->mode, FRAME_FIXED);
}

TEST_F(EntryPointTest, PathsCutIntoTheRegionOrTextFlowsAroundThem) {
  const int32_t h = kTextBandHeight;
  // The frame's corner lies at 5000, 5000 while bands count from 0, so the paths must be moved by
  // this rectangle's origin before they are applied.
  const geometry::BoundsL frameRect{5000, 5000, 5000 + 10 * h, 5000 + 3 * h};
  ASSERT_EQ(FlowTextIntoRectangle(&m_layout, m_frame, frameRect, nullptr, false), 1);
  // A box over the middle of the frame, in the symbol's coordinates.
  const geometry::PointL box[] = {{5000 + 4 * h, 5000 + h},
                                  {5000 + 6 * h, 5000 + h},
                                  {5000 + 6 * h, 5000 + 2 * h},
                                  {5000 + 4 * h, 5000 + 2 * h},
                                  {5000 + 4 * h, 5000 + h}};
  // The box spans 4 * h to 6 * h across, so each row it reaches is split into a left band up to 4
  // * h and a right band from 6 * h on.
  ASSERT_EQ(SubtractPathFromTextRegion(&m_layout, m_frame, box, 5, frameRect), 1);
  // The box reaches the rows at its top and at its bottom.
  EXPECT_EQ(BandsOf(Region()), (std::vector<AbsBand>{{0, 10 * h, 0},
                                                     {0, 4 * h, h},
                                                     {6 * h, 10 * h, h},
                                                     {0, 4 * h, 2 * h},
                                                     {6 * h, 10 * h, 2 * h}}));
  // The full rectangle is restored first. The subtraction has removed the area of the box, and
  // intersecting with the same box would leave nothing of it.
  ASSERT_EQ(FlowTextIntoRectangle(&m_layout, m_frame, frameRect, nullptr, false), 1);
  ASSERT_EQ(IntersectTextRegionWithPath(&m_layout, m_frame, box, 5, frameRect), 1);
  // The intersection keeps just the box's columns, and the first row, which the box does not
  // reach, disappears.
  EXPECT_EQ(BandsOf(Region()), (std::vector<AbsBand>{{4 * h, 6 * h, h}, {4 * h, 6 * h, 2 * h}}));

  // A path that makes no region leaves the frame's region as it was.
  const std::vector<AbsBand> before = BandsOf(Region());
  // Two points enclose no area, so the call returns 0.
  EXPECT_EQ(SubtractPathFromTextRegion(&m_layout, m_frame, box, 2, frameRect), 0);
  EXPECT_EQ(BandsOf(Region()), before);
}

}  // namespace
}  // namespace textengine
