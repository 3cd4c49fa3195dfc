// The block operations of text commands: blocks made and composed for commands, joined,
// scaled and cleaned of empty lines, imported text with its format, word walks over texts
// and chains, and the preview of a symbol in a list cell.
#include "text/blockcommands.h"

#include <gtest/gtest.h>

#include <string>

#include "document/rectshape.h"
#include "document/textsymbol.h"
#include "text/framelink.h"
#include "text/frametext.h"
#include "text/tests/editorfixture.h"
#include "text/textchain.h"
#include "textengine/upcalls.h"

namespace text::test {
namespace {

using geometry::BoundsL;

class BlockCommandsTest : public EditorTest {
 protected:
  const textengine::CTextRun* LargestRun(const CTextBlock& block) const {
    const textengine::CTextRunList* runs = block.Record().runs.get();
    const textengine::CTextRun* largest = nullptr;
    for (size_t i = 0; runs && i < runs->Count(); ++i) {
      const textengine::CTextRun* run = runs->At(i);
      if (run && run->m_font && (!largest || run->m_font->height > largest->m_font->height))
        largest = run;
    }
    return largest;
  }
};

TEST_F(BlockCommandsTest, ImportedTextTakesTheGroupsFormat) {
  struct Case {
    bool bold;
    const char* face;
    int32_t size;
    int16_t weight;
    const char* faceAfter;
    int32_t height;
  } cases[] = {
      {true, "", 24, 1000, "Arial", 24 * 176},
      {false, "Liberation Serif", 0, 400, "Liberation Serif", 18},
  };
  for (const Case& c : cases) {
    foundation::SharedRef<CTextBlock> block = Composed("");
    RtfGroupState group;
    group.bold = c.bold;
    group.faceName = c.face;
    group.size = c.size;
    group.italic = true;
    const textengine::CTextRun* run = InsertImportedText(group, "Hi", 2, *Own(block));
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->m_font->weight, c.weight);
    EXPECT_STREQ(run->m_font->faceName, c.faceAfter);
    EXPECT_EQ(run->m_font->height, c.height);
    EXPECT_TRUE(run->m_font->style & graphics::FONTSTYLE_ITALIC);
    EXPECT_EQ(TextOf(*block), "Hi");
  }
}

TEST_F(BlockCommandsTest, ImportedControlBytesAndLongRunsAreMadeSafe) {
  foundation::SharedRef<CTextBlock> block = Composed("");
  const std::string bytes(
      "a\x01"
      "b\tc\x10"
      "d\x1b",
      8);
  ASSERT_NE(InsertImportedText(RtfGroupState{}, bytes.data(), int32_t(bytes.size()), *Own(block)),
            nullptr);
  EXPECT_EQ(TextOf(*block), "a.b\tcd.");
  foundation::SharedRef<CTextBlock> longer = Composed("");
  const std::string many(500, 'x');
  ASSERT_NE(InsertImportedText(RtfGroupState{}, many.data(), int32_t(many.size()), *Own(longer)),
            nullptr);
  EXPECT_EQ(TextOf(*longer), many);
  EXPECT_EQ(InsertImportedText(RtfGroupState{}, "", 0, *Own(longer)), nullptr);
}

// The walk that the test installs: counts its calls and, when asked to, corrects the first
// word it is shown as a handler would.
int g_walks = 0;
bool g_correct = false;
int16_t CountingWalk(textengine::CStyledString& text, textengine::WordHandlerFn, void* state,
                     void*) {
  ++g_walks;
  if (g_correct) {
    textengine::AssignStyledText(text, "Fixed", 5);
    static_cast<WordWalkState*>(state)->flags |= WORDWALK_CHANGED;
  }
  return 1;
}

TEST_F(BlockCommandsTest, TheWordsOfAChainAreWalkedOnce) {
  textengine::TextEngineUpcalls calls = textengine::GetTextEngineUpcalls();
  calls.walkWords = &CountingWalk;
  textengine::CScopedTextEngineUpcalls scoped(calls);
  textengine::ParagraphRecord paragraph;
  textengine::InitParagraphRecord(paragraph);
  foundation::SharedRef<document::CShape> shape(new document::CRectShape({0, 0, 6000, 5000}, 0));
  auto flowed = [&](const char* chars) {
    return foundation::SharedRef<CTextBlock>(foundation::TryNewShared<CTextBlock>(
        chars, &m_font, nullptr, nullptr, nullptr, &paragraph, nullptr, shape.Get()));
  };
  foundation::SharedRef<CTextBlock> a = flowed("Wurds in a chane");
  foundation::SharedRef<CTextBlock> b = flowed("");
  ASSERT_EQ(LinkTextBlocks(*Own(b), *Own(a)), 1);
  g_walks = 0;
  g_correct = false;
  WordWalkState state;
  textengine::CStyledString first, second;
  CollectBlockTextForWords(state, *Own(a), first);
  CollectBlockTextForWords(state, *Own(b), second);
  EXPECT_EQ(g_walks, 1);
  EXPECT_EQ(std::string(first.View()), "Wurds in a chane");
  // A symbol whose walk corrected its words takes the corrected text and shows the area.
  foundation::SharedRef<CTextBlock> plain = Composed("Wrod");
  foundation::SharedRef<document::CTextSymbol> symbol(new document::CTextSymbol(Own(plain)));
  g_correct = true;
  BoundsL shown = geometry::kEmptyBounds;
  state.view = &shown;
  state.invalidate = [](const BoundsL& area, void* view) { *static_cast<BoundsL*>(view) = area; };
  int16_t out = 1;
  EXPECT_EQ(CheckTextSymbolWords(*symbol.Mutable(), state, &out), 0);
  EXPECT_EQ(out, 0);
  EXPECT_EQ(TextOf(*plain), "Fixed");
  EXPECT_FALSE(geometry::IsRectEmptyL(shown));
  EXPECT_EQ(state.deepest, 1);
  EXPECT_EQ(state.nesting, 0);
  // Without an installed walk every word is known.
  g_correct = false;
}

TEST_F(BlockCommandsTest, APreviewCellIsSquaredAroundItsCentre) {
  struct Case {
    BoundsL cell, square;
  } cases[] = {
      {{0, 0, 100, 300}, {0, 100, 100, 200}},
      {{10, 0, 70, 20}, {30, 0, 50, 20}},
      {{5, 5, 25, 25}, {5, 5, 25, 25}},
  };
  for (const Case& c : cases) {
    const BoundsL s = SquareCell(c.cell);
    EXPECT_EQ(s.left, c.square.left);
    EXPECT_EQ(s.top, c.square.top);
    EXPECT_EQ(s.right, c.square.right);
    EXPECT_EQ(s.bottom, c.square.bottom);
  }
  document::SharedList<document::CSymbol> list;
  foundation::SharedRef<CTextBlock> label = Plain("Cell");
  ASSERT_TRUE(list.InsertSharedInList(nullptr, new document::CTextSymbol(Own(label))));
  EXPECT_EQ(DrawSymbolInCell(m_context, {0, 0, 5000, 15000}, 0, nullptr, 0, list), 1);
  EXPECT_EQ(DrawSymbolInCell(m_context, {0, 0, 5000, 15000}, 1, nullptr, 0, list), 0);
  EXPECT_EQ(DrawSymbolInCell(m_context, {0, 0, 5000, 15000}, 0, "Cell", 4, list), 0);
}

TEST_F(BlockCommandsTest, SelectedFontsAreScaled) {
  CTextEditor& editor = Edit(Composed("Scale me"));
  SelectRangeByIndexes(0, 0, 0, 5, editor);
  EXPECT_EQ(ScaleSelectedFonts(editor.Layout(), 0, 2, *Own(m_block)), 0);
  ASSERT_EQ(ScaleSelectedFonts(editor.Layout(), 2, 3, *Own(m_block)), 1);
  const textengine::CTextRun* run = LargestRun(*m_block);
  ASSERT_NE(run, nullptr);
  EXPECT_EQ(run->m_font->height, m_font.height * 3 / 2);
  EXPECT_NE(editor.Layout()->m_selection, nullptr);
  EXPECT_EQ(Text(), "Scale me");
}

TEST_F(BlockCommandsTest, CommandBlocksAreCopiesAndComposeTheCommandsText) {
  foundation::SharedRef<CTextBlock> source = Composed("Source text");
  foundation::SharedRef<CTextBlock> made = BuildTextBlockForCommand(*source, 0);
  ASSERT_TRUE(made);
  EXPECT_EQ(TextOf(*made), "Source text");
  EXPECT_EQ(made->ChainCell(), nullptr);
  textengine::CStyledString styled;
  ASSERT_EQ(textengine::InitStyledString(styled, "Replaced", 8), 0);
  EXPECT_EQ(ComposeForCommand(styled, *Own(made)), 1);
  EXPECT_EQ(TextOf(*made), "Replaced");
  EXPECT_EQ(TextOf(*source), "Source text");
  // A block joins no chain of its own, and frame text none at all.
  EXPECT_EQ(JoinTextBlocks(*Own(made), *Own(made)), 0);
  EXPECT_EQ(JoinTextBlocks(*Own(made), *Own(source)), 0);
}

// A command block made from a range holds that range of the source chain's text, the source
// keeping all of its own; with select a range that ends in paragraph ends leaves none behind,
// and a range past the text is cut to it.
TEST_F(BlockCommandsTest, ACommandBlockOfARangeHoldsThatRangeOfTheSourcesText) {
  foundation::SharedRef<CTextBlock> source = Composed("one\rtwo three\rfour");
  ASSERT_EQ(TextOf(*source),
            "one\x12two three\x12"
            "four");
  const struct {
    TextCodeRange range;
    bool select;
    const char* text;
  } cases[] = {
      {{4, 9}, false, "two three"}, {{4, 10}, true, "two three"}, {{0, 4}, false, "one\x12"},
      {{0, 4}, true, "one"},        {{14, 100}, false, "four"},   {{-5, 3}, false, "one"},
  };
  for (const auto& c : cases) {
    foundation::SharedRef<CTextBlock> made =
        BuildTextBlockForCommand(*source, 0, &c.range, c.select);
    ASSERT_TRUE(made) << c.text;
    EXPECT_EQ(TextOf(*made), c.text);
    EXPECT_EQ(made->ChainCell(), nullptr);
    EXPECT_NE(made->Record().frameLink, nullptr) << c.text;
  }
  EXPECT_EQ(TextOf(*source),
            "one\x12two three\x12"
            "four");
  // The characters keep their runs: a larger second paragraph stays larger in its piece.
  CTextEditor& editor = Edit(source);
  SelectRangeByIndexes(1, 0, 1, 9, editor);
  ASSERT_EQ(ScaleSelectedFonts(editor.Layout(), 1, 2, *Own(source)), 1);
  m_editor.reset();
  const TextCodeRange second{4, 9};
  foundation::SharedRef<CTextBlock> piece = BuildTextBlockForCommand(*source, 0, &second, true);
  ASSERT_TRUE(piece);
  const textengine::CTextRun* run = LargestRun(*piece);
  ASSERT_NE(run, nullptr);
  EXPECT_EQ(run->m_font->height, m_font.height * 2);
}

TEST_F(BlockCommandsTest, EmptyLinesAreRemoved) {
  foundation::SharedRef<CTextBlock> block = Composed("one\r\r\rtwo");
  ASSERT_EQ(TextOf(*block), "one\x12\x12\x12two");
  RemoveEmptyLines(*Own(block));
  EXPECT_EQ(TextOf(*block), "one\x12two");
  RemoveEmptyLines(*Own(block));
  EXPECT_EQ(TextOf(*block), "one\x12two");
}

// An editing copy's text goes back to its home block, which its symbol shows and the editor
// edits from then on.
TEST_F(BlockCommandsTest, AnEditedCopyIsCommittedToItsHomeBlock) {
  foundation::SharedRef<CTextBlock> home = Composed("Home");
  foundation::SharedRef<document::CTextSymbol> symbol(new document::CTextSymbol());
  ASSERT_EQ(AttachTextBlock(Own(home), *symbol.Mutable()), 1);
  foundation::SharedRef<CTextBlock> copy = BuildTextBlockForCommand(*home, 0);
  ASSERT_TRUE(copy);
  ASSERT_TRUE(Own(copy)->EnsureLayout());
  CTextEditor& editor = Edit(copy);
  editor.Layout()->m_homeBlock = Own(home);
  Key(VK_END);
  Type(" sweet");
  ASSERT_EQ(CommitEditedText(editor), 1);
  EXPECT_EQ(TextOf(*home), "Home sweet");
  EXPECT_EQ(editor.Block(), home.Get());
  EXPECT_EQ(symbol->Block(), home.Get());
  m_editor.reset();
}

TEST_F(BlockCommandsTest, AnEditWithoutAHomeBlockCommitsNothing) {
  CTextEditor& editor = Edit(Composed("Own"));
  EXPECT_EQ(CommitEditedText(editor), 0);
  EXPECT_EQ(Text(), "Own");
}

}  // namespace
}  // namespace text::test

namespace text::test {
namespace {

// A long text in a short rectangle: the container doubles its height until the text fits;
// one of no height, or text no height can hold, stops at once.
TEST_F(BlockCommandsTest, AnOverflowingShapeTextGrowsItsContainerUntilItFits) {
  textengine::ParagraphRecord paragraph;
  textengine::InitParagraphRecord(paragraph);
  std::string chars;
  for (int i = 0; i < 40; ++i) chars += "words and more words ";
  const struct {
    const char* what;
    BoundsL rect;
    bool grows;
  } cases[] = {{"short", {0, 0, 20000, 1000}, true}, {"no height", {0, 500, 20000, 500}, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    foundation::SharedRef<document::CShape> shape(new document::CRectShape(c.rect, 0));
    foundation::SharedRef<CTextBlock> block(foundation::TryNewShared<CTextBlock>(
        chars.c_str(), &m_font, nullptr, nullptr, nullptr, &paragraph, nullptr, shape.Get()));
    CTextBlock* own = Own(block);
    ASSERT_TRUE(own->Record().frameLink);
    EXPECT_EQ(GrowFlowRectToFitText(c.rect, *own), c.grows ? 1 : 0);
    if (!c.grows) continue;
    EXPECT_FALSE(FrameTextOverflows(own->Layout(), *own->Record().frameLink));
    BoundsL grown;
    GetFrameRect(&grown, *own->Record().frameLink);
    EXPECT_GT(grown.bottom - grown.top, c.rect.bottom - c.rect.top);
    EXPECT_LE(int64_t(grown.bottom) - grown.top, kTallestGrownFrame);
  }
}

}  // namespace
}  // namespace text::test
