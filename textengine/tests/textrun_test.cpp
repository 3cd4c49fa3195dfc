/*
 * Exercises how text runs are built, given metrics, copied, held and laid out around an attached
 * symbol. Most tests fill records on the stack, pass them to a function that duplicates them into
 * a run, and then compare contents and pointers, because a run must own its font, paragraph,
 * style, tabs and symbol. Allocation failures are provoked by the ordinal number of a pool
 * allocation, so those tests depend on the order in which the tested functions allocate. Expected
 * widths and heights are mostly taken from the measuring functions themselves, which keeps the
 * tests independent of the fonts installed.
 */
#include "textengine/textrun.h"

#include <gtest/gtest.h>

#include <cstring>

#include "document/groupsymbol.h"
#include "document/rectshape.h"
#include "graphics/rendercontext.h"
#include "graphics/stockattributes.h"
#include "platform/platform.h"
#include "textengine/fontcache.h"
#include "textengine/tests/enginefixture.h"
#include "textengine/textlayout.h"
#include "textengine/textmeasure.h"

namespace textengine {
namespace {

// The font cache takes no owner as an argument, so it is state shared between tests. It is emptied
// after the base has been set up and again before the base is torn down, so both calls run while
// the base environment stands.
class TextRunTest : public test::TextEngineTest {
 protected:
  void SetUp() override {
    test::TextEngineTest::SetUp();
    FreeFontCache();
  }
  void TearDown() override {
    FreeFontCache();
    test::TextEngineTest::TearDown();
  }
  // A 1000 x 400 rectangle symbol.
  static foundation::SharedRef<document::CSymbol> Box() {
    foundation::SharedRef<document::CSymbol> ref;
    ref.Set(new document::CGroupSymbol(new document::CRectShape({0, 0, 1000, 400})));
    return ref;
  }
  // Measures through a context without a device. The inline object test takes its expected width
  // and height from here instead of assuming the 1000 x 400 passed to the shape.
  static geometry::BoundsL BoundsOf(const document::CSymbol* symbol) {
    graphics::CRenderContext ctx;
    ctx.InitWithoutDevice();
    geometry::BoundsL b;
    CallObjectBounds(symbol, ctx, b);
    return b;
  }
};

TEST_F(TextRunTest, ADefaultRunIsHelveticaAtFifteen) {
  const TabStop stops[] = {{500, 0, 32}, {900, 1, '.'}};
  ParagraphRecord paragraph;
  ASSERT_EQ(SetParagraphTabs(stops, 2, paragraph), 0);
  paragraph.leading = 20;
  auto run = MakeDefaultTextRun(&paragraph, nullptr);
  ASSERT_NE(run, nullptr);
  ASSERT_NE(run->m_font, nullptr);
  EXPECT_STREQ(run->m_font->faceName, "Helvetica");
  EXPECT_EQ(int(run->m_font->height), 15);
  EXPECT_EQ(int(run->m_font->weight), 0);
  EXPECT_EQ(int(run->m_font->width), 0);
  EXPECT_EQ(run->m_font->style & 0x07, 0);
  // A new run is held by nobody yet: the count starts at 0 and rises when a list or a counted
  // reference takes it.
  EXPECT_EQ(run->RefCount(), 0);
  EXPECT_EQ(run->m_tabCount, 2);
  // The paragraph's leading of 20 decides the line height, although the font is only 15 high.
  EXPECT_EQ(run->m_lineHeight, 20);
  EXPECT_GT(run->m_spaceWidth, 0);
  ASSERT_NE(run->m_paragraph, nullptr);
  EXPECT_EQ(run->m_paragraph->tabCount, 2);
  ASSERT_NE(run->m_style, nullptr);
  EXPECT_EQ(run->m_style->flags, 0);
  ASSERT_NE(run->m_interiorFill, nullptr);
  // Stock fills are shared objects, so the run must hold a fill of its own and not the stock
  // pointer.
  EXPECT_NE(run->m_interiorFill.get(), graphics::StockSolidFill());
  EXPECT_EQ(run->m_attachedCode, 0);
  EXPECT_EQ(run->Placement(), 0x22);
  EXPECT_EQ(run->Query(), 0);

  // With the second pool allocation failing, the run itself still comes back, but without a font
  // and without a paragraph. A non-null result therefore does not promise a font, and callers have
  // to test for it.
  platform::FailNth(platform::FAULT_POOL_ALLOC, 2);
  auto bare = MakeDefaultTextRun(&paragraph, nullptr);
  platform::ClearFaults();
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->m_font, nullptr);
  EXPECT_EQ(bare->m_paragraph, nullptr);
}

TEST_F(TextRunTest, MetricsTakeTheLeadingOrTheFontsHeight) {
  graphics::FontRecord font{};
  std::strcpy(font.faceName, "Liberation Sans");
  font.height = 2400;
  ParagraphRecord paragraph;
  paragraph.spaceBefore = 11;
  paragraph.leftMargin = 12;
  TextStyleRecord style;
  style.wordSpacing = 77;
  style.tracking = 5;
  CTextRun run;
  run.m_font = DuplicateFontRecord(font);
  run.m_paragraph = std::make_unique<ParagraphRecord>();
  run.m_style = std::make_unique<TextStyleRecord>();
  // Spoils the height in the run's existing font record, so that the 2400 read back below can only
  // come from the font passed in.
  run.m_font->height = 1;
  EXPECT_EQ(SetRunMetrics(font, paragraph, style, run), 1);
  EXPECT_EQ(int(run.m_font->height), 2400);
  EXPECT_EQ(run.m_spaceWidth, 77);
  // The paragraph has no leading so far, so the line height falls back to the font's height plus
  // its external leading. The expected value comes from the same metrics call, whatever font the
  // system picks for the face name.
  graphics::FontMetrics m;
  GetFontMetrics(&m, &font, nullptr);
  EXPECT_EQ(run.m_lineHeight, m.height + m.externalLeading);
  EXPECT_EQ(run.m_paragraph->spaceBefore, 11);
  EXPECT_EQ(run.m_paragraph->leftMargin, 12);
  EXPECT_EQ(run.m_style->tracking, 5);

  // Reverses both choices made above: without word spacing the space width is measured from the
  // font, and with a leading of 3000 the font's metrics no longer count.
  style.wordSpacing = 0;
  paragraph.leading = 3000;
  // A stale value, planted to show that setting metrics with a frame resets the object offset to
  // 0.
  run.m_objectOffsetX = 9;
  EXPECT_EQ(SetRunMetricsWithFrame(font, &style, paragraph, nullptr, run), 1);
  EXPECT_EQ(run.m_lineHeight, 3000);
  geometry::PointL space{0, 0};
  MeasureCharAdvance(&space, ' ', &font, nullptr);
  EXPECT_EQ(run.m_spaceWidth, space.x);
  EXPECT_EQ(run.m_objectOffsetX, 0);

  // Drop caps only when the frame is as tall as the drop cap font.
  graphics::FontRecord dropCap = font;
  dropCap.height = 5000;
  SetStyleFont(&dropCap, style);
  // The two frames straddle the limit. A height of 4999 is below the drop cap font's 5000 and
  // gives no drop cap, while 5000 is just enough, so the comparison includes equality.
  const geometry::BoundsL low{0, 0, 1000, 4999}, tall{0, 0, 1000, 5000};
  SetRunMetricsWithFrame(font, &style, paragraph, &low, run);
  EXPECT_EQ(run.m_dropCap, 0);
  SetRunMetricsWithFrame(font, &style, paragraph, &tall, run);
  EXPECT_EQ(run.m_dropCap, 1);
  ASSERT_NE(run.m_style->dropCapFont, nullptr);
  // The run holds its own copy of the drop cap font, so the style passed in may change or go away
  // afterwards.
  EXPECT_NE(run.m_style->dropCapFont.get(), style.dropCapFont.get());
}

TEST_F(TextRunTest, NewRunsCopyTheirDescription) {
  graphics::FontRecord font{};
  std::strcpy(font.faceName, "Liberation Serif");
  font.height = 1000;
  ParagraphRecord paragraph;
  // The paragraph's attachment fields end up in the run: the code as it is, attachedA as the
  // margin and extraValue under the same name. Together with the symbol they mark the run's object
  // as placed, not inline.
  paragraph.attachedCode = 0x14;
  paragraph.attachedA = 30;
  paragraph.extraValue = 4;
  paragraph.attachedSymbol = Box();
  TextStyleRecord style;
  style.flags = TEXTSTYLE_SUPERSCRIPT;
  // The description borrows everything it points to; the records here live on the stack.
  // NewTextRun has to duplicate them, which the pointer comparisons below check.
  TextRunDescription d;
  d.font = &font;
  d.paragraph = &paragraph;
  d.style = &style;
  d.interiorFill = graphics::StockGreyFill();
  auto run = NewTextRun(d, nullptr);
  ASSERT_NE(run, nullptr);
  EXPECT_NE(run->m_font.get(), &font);
  EXPECT_EQ(run->m_attachedCode, 0x14);
  EXPECT_EQ(run->m_margin, 30);
  EXPECT_EQ(run->m_extraValue, 4);
  EXPECT_EQ(run->m_objectFlags, RUNOBJ_PLACED);
  ASSERT_NE(run->m_symbol.Get(), nullptr);
  EXPECT_NE(run->m_symbol.Get(), paragraph.attachedSymbol.Get());
  EXPECT_EQ(run->ScriptVariant(), VARIANT_SUPERSCRIPT);
  ASSERT_NE(run->m_interiorFill, nullptr);
  EXPECT_NE(run->m_interiorFill.get(), graphics::StockGreyFill());
  EXPECT_EQ(run->m_lineFill, nullptr);

  // Resets the pointers without freeing what they point to, as the font, paragraph and style
  // belong to this test. A description without a font yields no run at all.
  ZeroRunStaging(d);
  EXPECT_EQ(d.font, nullptr);
  EXPECT_EQ(NewTextRun(d, nullptr), nullptr);  // no font
}

TEST_F(TextRunTest, CopiesCloneTheSymbolOrClearTheObjectFields) {
  graphics::FontRecord font{};
  std::strcpy(font.faceName, "Liberation Sans");
  font.height = 1000;
  CTextRun source;
  source.m_font = DuplicateFontRecord(font);
  source.m_paragraph = std::make_unique<ParagraphRecord>();
  source.m_style = std::make_unique<TextStyleRecord>();
  source.m_lineHeight = 1200;
  source.m_objectFlags = RUNOBJ_INLINE;
  source.m_symbol = Box();
  source.m_margin = 7;
  source.m_objectBounds = {1, 2, 3, 4};
  int16_t n = 0;
  const TabStop stops[] = {{100, 0, 32}};
  // The tab count comes back through n, and the run needs both: the array does not carry its own
  // length.
  source.m_tabs = MakeEngineTabStops(stops, 1, n);
  source.m_tabCount = n;
  CTextRun target;
  // Non-zero means success here. Symbol and tabs must be duplicates, or two runs would own the
  // same objects.
  EXPECT_NE(CopyTextRun(source, target), 0);
  EXPECT_EQ(target.m_lineHeight, 1200);
  EXPECT_EQ(target.m_margin, 7);
  EXPECT_EQ(target.m_objectBounds.right, 3);
  EXPECT_NE(target.m_symbol.Get(), source.m_symbol.Get());
  ASSERT_EQ(target.m_tabCount, 1);
  EXPECT_NE(target.m_tabs.get(), source.m_tabs.get());
  EXPECT_EQ(target.m_objectFlags, RUNOBJ_INLINE);

  // Without a symbol the object fields mean nothing, so the copy clears them in the target: the
  // margin of 99 planted below becomes 0. The call also writes to its source, whose flags are
  // cleared too, so the source cannot be regarded as read-only.
  source.m_symbol.Release();
  CTextRun plain;
  plain.m_margin = 99;
  EXPECT_NE(CopyTextRun(source, plain), 0);
  EXPECT_EQ(plain.m_margin, 0);
  EXPECT_EQ(plain.m_objectFlags, 0);
  EXPECT_EQ(source.m_objectFlags, 0);  // both runs' flags
  EXPECT_EQ(plain.m_symbol.Get(), nullptr);

  // A run needs both a font and a style to be copied. Lacking either, CopyTextRun returns 0, and
  // NewTextRunCopy passes the failure on as a null pointer.
  CTextRun noStyle;
  source.m_style.reset();
  EXPECT_EQ(CopyTextRun(source, noStyle), 0);
  CTextRun fontless, target2;
  EXPECT_EQ(CopyTextRun(fontless, target2), 0);
  EXPECT_EQ(NewTextRunCopy(fontless), nullptr);
}

TEST_F(TextRunTest, TheAttachedSymbolOfAParagraphReplacesTheRunsObject) {
  CTextRun run;
  run.m_symbol = Box();
  // Kept for comparison and not to be dereferenced, since the run drops its hold on this symbol
  // when it is replaced. The new clone must exist before the old symbol is let go, both for the
  // failure case below and because a freed address could otherwise be handed out again.
  const document::CSymbol* before = run.m_symbol.Get();
  ParagraphRecord paragraph;
  paragraph.attachedSymbol = Box();
  ASSERT_EQ(SetRunAttachedSymbol(run, paragraph), 1);
  // A clone of the paragraph's, measured again; the one before is let go.
  ASSERT_NE(run.m_symbol.Get(), nullptr);
  EXPECT_NE(run.m_symbol.Get(), before);
  EXPECT_NE(run.m_symbol.Get(), paragraph.attachedSymbol.Get());
  EXPECT_TRUE(run.m_objectFlags & RUNOBJ_REMEASURE);
  // A clone that cannot be made changes nothing.
  const document::CSymbol* clone = run.m_symbol.Get();
  platform::FailNth(platform::FAULT_POOL_ALLOC, 1);
  EXPECT_EQ(SetRunAttachedSymbol(run, paragraph), 0);
  platform::ClearFaults();
  EXPECT_EQ(run.m_symbol.Get(), clone);
  // A paragraph without one leaves the run without one.
  ParagraphRecord plain;
  ASSERT_EQ(SetRunAttachedSymbol(run, plain), 1);
  EXPECT_EQ(run.m_symbol.Get(), nullptr);
}

TEST_F(TextRunTest, RunListsHoldTheirRunsUntilTheLastHolderGoes) {
  graphics::FontRecord font{};
  std::strcpy(font.faceName, "Liberation Sans");
  font.height = 1000;
  // Declared outside the block so that it outlives the list; this is what tests the last holder.
  foundation::CountedRef<CTextRun> kept;
  {
    CTextRunList list;
    auto run = std::make_unique<CTextRun>();
    run->m_font = DuplicateFontRecord(font);
    // The unique pointer gives up the run here, and from now on the reference count decides its
    // life. The returned pointer is a borrowed one and has to be turned into a counted reference
    // to outlast the list.
    CTextRun* listed = list.Add(std::move(run));
    ASSERT_NE(listed, nullptr);
    EXPECT_EQ(listed->RefCount(), 1);
    EXPECT_TRUE(list.Contains(listed));
    kept.Set(listed);
    EXPECT_EQ(listed->RefCount(), 2);
    // A copy through the shared base is a run of its own, not yet held.
    std::unique_ptr<CTextRun> copy(static_cast<CTextRun*>(listed->Clone()));
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->m_font, nullptr);
    EXPECT_NE(copy->m_font.get(), listed->m_font.get());
    EXPECT_STREQ(copy->m_font->faceName, "Liberation Sans");
    EXPECT_EQ(copy->RefCount(), 0);
    EXPECT_FALSE(list.Contains(copy.get()));
    // A list that cannot grow deletes the run handed to it.
    platform::FailNth(platform::FAULT_POOL_ALLOC, 1);
    // The failing allocation is the list's own growth. The copy was moved in, so nothing is left
    // for this test to delete, and the list keeps its single earlier entry.
    EXPECT_EQ(list.Add(std::move(copy)), nullptr);
    platform::ClearFaults();
    EXPECT_EQ(list.Count(), 1u);
  }
  // The list's reference went with the list; the other holder's keeps the run.
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->RefCount(), 1);
  EXPECT_STREQ(kept->m_font->faceName, "Liberation Sans");
}

TEST_F(TextRunTest, InlineObjectsAreMeasuredWhileMarkedAndPlacedByTheirCode) {
  CTextRun run;
  run.m_symbol = Box();
  const geometry::BoundsL b = BoundsOf(run.m_symbol.Get());
  const int32_t w = b.right - b.left, h = b.bottom - b.top;
  ASSERT_GT(w, 0);
  run.m_margin = 50;
  run.m_objectFlags = RUNOBJ_INLINE | RUNOBJ_REMEASURE;
  // The advance is the object's width plus the margin of 50 on both sides. Measuring also clears
  // the remeasure mark, stores the bounds and puts the object one margin to the right of the pen:
  // 100 + 50 = 150.
  EXPECT_EQ(MeasureRunObject(100, 200, run), w + 100);
  EXPECT_EQ(run.m_objectFlags, RUNOBJ_INLINE);
  EXPECT_EQ(run.m_objectBounds, b);
  EXPECT_EQ(run.m_objectPosition, (geometry::PointL{150, 200}));
  // Cached now: a changed cache is used as it stands.
  run.m_objectBounds = {0, 0, 10, 10};
  // With the mark gone the symbol is not measured again: the cached width of 10 plus two margins
  // of 50 gives 110.
  EXPECT_EQ(MeasureRunObject(0, 0, run), 110);

  struct Case {
    int16_t code;
    int32_t left;
    int32_t y;
  };
  // For the known codes the object ends at x, so its left edge is x - w. Code 0 centres it at
  // (1000 + 3000) / 2 = 2000 less half its height, 0x11 and 0x14 start it at the top of 1000, and
  // 0x42 starts it at the bottom of 3000. For 0x77 both coordinates stay 0. The cached bounds are
  // still 10 x 10 when the loop begins, yet w and h are expected, so placing measures the symbol
  // itself.
  const int32_t x = 5000, top = 1000, bottom = 3000;
  for (const Case c : {Case{0, x - w, (top + bottom) / 2 - h / 2}, Case{0x11, x - w, top},
                       Case{0x42, x - w, bottom}, Case{0x14, x - w, top}, Case{0x77, 0, 0}}) {
    run.m_attachedCode = c.code;
    PlaceRunObject(x, top, bottom, run);
    EXPECT_EQ(run.m_objectBounds.left, c.left) << c.code;
    EXPECT_EQ(run.m_objectBounds.top, c.y) << c.code;
    // Placed bounds reach one unit past the object's width and height. The position lies a margin
    // of 50 inside the left edge.
    EXPECT_EQ(run.m_objectBounds.right, c.left + w + 1) << c.code;
    EXPECT_EQ(run.m_objectBounds.bottom, c.y + h + 1) << c.code;
    EXPECT_EQ(run.m_objectPosition, (geometry::PointL{c.left + 50, c.y})) << c.code;
  }
  // Placing a run whose code is 0 also writes the code back as 0x22, so a later look at the run no
  // longer finds 0.
  run.m_attachedCode = 0;
  PlaceRunObject(x, top, bottom, run);
  EXPECT_EQ(run.m_attachedCode, 0x22);

  // Code 14 of an inline run advances by the object.
  graphics::FontRecord font{};
  std::strcpy(font.faceName, "Liberation Sans");
  font.height = 777;
  // Placing has left page coordinates in the cached bounds, so the mark is set again to have the
  // symbol measured.
  run.m_objectFlags = RUNOBJ_INLINE | RUNOBJ_REMEASURE;
  CTextLayout layout;
  EXPECT_EQ(GetCharAdvance(&layout, RunMeasure{&font, &run}, 14), w + 100);
  EXPECT_EQ(run.m_objectFlags, RUNOBJ_INLINE);
  // In a vertical direction the same code advances by the font's height and not by the object's
  // width.
  layout.SetDirectionMode(DIRECTION_VERTICAL_A);
  EXPECT_EQ(GetCharAdvance(&layout, RunMeasure{&font, &run}, 14), 777);
  font.height = -777;  // damaged: measured as its magnitude
  EXPECT_EQ(GetCharAdvance(&layout, RunMeasure{&font, &run}, 14), 777);
}

}  // namespace
}  // namespace textengine
