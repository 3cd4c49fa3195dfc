// The Text commands of the Change menu in the running program: texts typed with the Text tool
// (or placed in shapes), selected, then Join, Split, Flow, Repel and Text To Path from the
// menu; the drawing, the selection and the undo history afterwards.
#include "tools/textcommands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/documentwindow.h"
#include "app/editcommands.h"
#include "app/mainframe.h"
#include "app/ribbons.h"
#include "app/tests/menuidle.h"
#include "app/textribbon.h"
#include "attrdialogs/symbollistdialog.h"
#include "document/groupsymbol.h"
#include "document/propertylist.h"
#include "document/rectshape.h"
#include "document/repelrecord.h"
#include "document/symbollinks.h"
#include "document/textsymbol.h"
#include "text/blockops.h"
#include "text/framelink.h"
#include "text/linelengthlabel.h"
#include "text/pathdraw.h"
#include "text/textblock.h"
#include "text/textchain.h"
#include "textengine/framerecords.h"
#include "textengine/paragraph.h"
#include "tools/tests/texttoolsprogram.h"
#include "tools/textpathfit.h"
#include "tools/textpathtool.h"

namespace tools {
namespace {

using document::CSymbol;
using foundation::SharedRef;

class TextCommandsProgram : public testing::TextToolsProgram {
 protected:
  // A text typed at the point and left (it stays selected).
  void TypeText(int x, int y, const std::string& keys) {
    StartTyping(x, y);
    Type(keys);
    Leave();
  }
  static std::string TextOf(const CSymbol* symbol) {
    const text::CTextBlock* block =
        symbol && symbol->Type() == document::SYMTYPE_TEXT
            ? text::AsTextBlock(static_cast<const document::CTextSymbol*>(symbol)->Block())
            : nullptr;
    std::string content;
    if (block) {
      const text::CTextBlock& head = text::ChainHeadOf(*block);
      text::GetSymbolPlainText(head.Layout(), content, head.Record());
    }
    while (!content.empty() && (content.back() == '\r' || content.back() == 18)) content.pop_back();
    return content;
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (auto* n = Layer().GetHeadPosition(); n; n = document::SymbolList::Next(n))
      out.push_back(TextOf(n->data.Get()));
    return out;
  }
  uint32_t Selected() const {
    return document::CountSelected(framework::GetActiveToolView()->selection);
  }
  void SelectAll() { Command(app::EDIT_SELECT_ALL); }
  bool Checked(uint16_t id) const {
    return (GetMenuState(GetMenu(frame), id, MF_BYCOMMAND) & MF_CHECKED) != 0;
  }
  uint16_t UndoName() const { return foundation::EditStateContext().undoNameId; }
  // A rectangle added to the layer (not selected).
  const CSymbol* AddRectangle(const geometry::BoundsL& rect) {
    auto* shape = foundation::TryNewShared<document::CRectShape>(rect, 0);
    auto* symbol = foundation::TryNewShared<document::CGroupSymbol>(shape);
    SharedRef<CSymbol> hold(symbol);
    Layer().InsertSharedInList(nullptr, symbol);
    return symbol;
  }
  // A text flowing in a rectangle, in the font of the typed text model.
  const CSymbol* AddFlowingText(const char* chars, const geometry::BoundsL& rect,
                                const graphics::FontRecord* font) {
    textengine::ParagraphRecord paragraph;
    textengine::InitParagraphRecord(paragraph);
    SharedRef<document::CShape> shape(foundation::TryNewShared<document::CRectShape>(rect, 0));
    auto* block = foundation::TryNewShared<text::CTextBlock>(chars, font, nullptr, nullptr, nullptr,
                                                             &paragraph, nullptr, shape.Get());
    SharedRef<text::CTextBlock> holdBlock(block);
    auto* symbol = foundation::TryNewShared<document::CTextSymbol>();
    SharedRef<CSymbol> hold(symbol);
    text::AttachTextBlock(block, *symbol);
    Layer().InsertSharedInList(nullptr, symbol);
    return symbol;
  }
  static const text::CTextBlock* BlockOf(const CSymbol* symbol) {
    return text::AsTextBlock(document::GetSymbolTextBlock(symbol));
  }
};

TEST_F(TextCommandsProgram, JoinMakesOneTextOfTheSelectedTextsAsOneStep) {
  TypeText(60, 60, "one");
  TypeText(60, 160, "two");
  TypeText(60, 260, "three");
  ASSERT_EQ(Layer().GetCount(), 3);
  SelectAll();
  ASSERT_EQ(Selected(), 3u);
  EXPECT_FALSE(Grey(CMD_JOIN_TEXT));
  Command(CMD_JOIN_TEXT);
  ASSERT_EQ(Layer().GetCount(), 1);
  // The walk of the selection goes front to back: the front text comes first.
  EXPECT_EQ(Texts(), (std::vector<std::string>{"three\x12two\x12one"}));
  EXPECT_EQ(Selected(), 1u);
  EXPECT_EQ(UndoName(), UNDO_JOIN_TEXT);
  Command(app::EDIT_UNDO);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"one", "two", "three"}));
  Command(app::EDIT_REDO);
  EXPECT_EQ(Layer().GetCount(), 1);
}

// Ctrl+J is the key of Join Text, from the pick tool over the selected texts.
TEST_F(TextCommandsProgram, CtrlJJoinsTheSelectedTexts) {
  TypeText(60, 60, "one");
  TypeText(60, 160, "two");
  SelectAll();
  ASSERT_EQ(Selected(), 2u);
  app::FocusActiveView();
  testkit::KeyDown(VK_CONTROL);
  testkit::KeyDown('J');
  testkit::KeyUp('J');
  testkit::KeyUp(VK_CONTROL);
  app::PumpThroughTheApplicationForTests();
  Settle();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"two\x12one"}));
  EXPECT_EQ(UndoName(), UNDO_JOIN_TEXT);
}

TEST_F(TextCommandsProgram, JoinNeedsOnlyTextsAndAtLeastTwo) {
  TypeText(60, 60, "one");
  // One text alone.
  EXPECT_TRUE(Grey(CMD_JOIN_TEXT));
  AddRectangle({100, 100, 900, 900});
  SelectAll();
  ASSERT_EQ(Selected(), 2u);
  EXPECT_TRUE(Grey(CMD_JOIN_TEXT));
  TypeText(60, 160, "two");
  SelectAll();
  ASSERT_EQ(Selected(), 3u);
  EXPECT_TRUE(Grey(CMD_JOIN_TEXT));
  // The command sent anyway changes nothing.
  const size_t steps = History().Records().size();
  Command(CMD_JOIN_TEXT);
  EXPECT_EQ(Layer().GetCount(), 3);
  EXPECT_EQ(History().Records().size(), steps);
}

TEST_F(TextCommandsProgram, SplitMakesOneTextPerLine) {
  TypeText(60, 60, "one");
  EXPECT_TRUE(Grey(CMD_SPLIT_TEXT));
  Command(app::EDIT_DELETE);
  TypeText(60, 60, "alpha\rbeta\rgamma");
  ASSERT_EQ(Layer().GetCount(), 1);
  ASSERT_EQ(Selected(), 1u);
  EXPECT_FALSE(Grey(CMD_SPLIT_TEXT));
  const geometry::BoundsL before = Layer().GetHeadPosition()->data->GetBounds();
  Command(CMD_SPLIT_TEXT);
  ASSERT_EQ(Layer().GetCount(), 3);
  // The last line comes first in the layer.
  EXPECT_EQ(Texts(), (std::vector<std::string>{"gamma", "beta", "alpha"}));
  EXPECT_EQ(Selected(), 3u);
  EXPECT_EQ(UndoName(), UNDO_SPLIT_TEXT);
  // Each line stands where it stood: one above the other, inside the text's old area.
  int32_t lastTop = INT32_MAX;
  for (auto* n = Layer().GetHeadPosition(); n; n = document::SymbolList::Next(n)) {
    const geometry::BoundsL b = n->data->GetBounds();
    EXPECT_LT(b.top, lastTop);
    EXPECT_GE(b.top, before.top - 100);
    EXPECT_LE(b.bottom, before.bottom + 100);
    lastTop = b.top;
  }
  Command(app::EDIT_UNDO);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"alpha\x12"
                                               "beta\x12gamma"}));
}

TEST_F(TextCommandsProgram, RepelTurnsThePropertyOverAndBack) {
  AddRectangle({100, 100, 900, 900});
  AddRectangle({1000, 100, 1900, 900});
  SelectAll();
  EXPECT_FALSE(Grey(CMD_REPEL_TEXT));
  EXPECT_FALSE(Checked(CMD_REPEL_TEXT));
  auto repels = [&](const CSymbol* s) {
    int16_t v = 0;
    return s->Props().GetProperty(document::PROP_LAYOUT_WATCH, v) && v;
  };
  Command(CMD_REPEL_TEXT);
  EXPECT_EQ(UndoName(), 24620);
  for (auto* n = Layer().GetHeadPosition(); n; n = document::SymbolList::Next(n))
    EXPECT_TRUE(repels(n->data.Get()));
  EXPECT_TRUE(Checked(CMD_REPEL_TEXT));
  Command(CMD_REPEL_TEXT);
  for (auto* n = Layer().GetHeadPosition(); n; n = document::SymbolList::Next(n))
    EXPECT_FALSE(repels(n->data.Get()));
  EXPECT_FALSE(Checked(CMD_REPEL_TEXT));
  // One repelling and one not: disabled.
  Command(app::EDIT_UNDO);
  ASSERT_TRUE(repels(Layer().GetHeadPosition()->data.Get()));
  AddRectangle({100, 1000, 900, 1900});
  SelectAll();
  EXPECT_TRUE(Grey(CMD_REPEL_TEXT));
}

TEST_F(TextCommandsProgram, RepelTextStartsAndEndsThePagesRecordOfRepelledText) {
  TypeText(60, 60, "model");
  const graphics::FontRecord font = *BlockOf(Layer().GetHeadPosition()->data.Get())->Record().font;
  Command(app::EDIT_DELETE);
  const CSymbol* flowing = AddFlowingText("words that flow", {0, 0, 20000, 6000}, &font);
  const CSymbol* box = AddRectangle({0, 0, 10000, 6000});
  auto& selection = framework::GetActiveToolView()->selection;
  selection.Clear();
  selection.SelectNode(0, Layer(), Layer().Find(box));
  selection.Commit();
  foundation::SelectionStateContext().NotifyChange(nullptr);
  Settle();
  auto* view = dynamic_cast<app::CDrawView*>(framework::GetActiveToolView());
  ASSERT_TRUE(view && view->Document());
  document::RepelRecordMap& records = view->Document()->RepelRecords();
  EXPECT_TRUE(records.records.empty());
  Command(CMD_REPEL_TEXT);
  // The view's refresh after the command made the page's record: the repeller and the text.
  ASSERT_EQ(records.records.size(), 1u);
  const document::RepelRecord& record = *records.records.begin()->second;
  EXPECT_EQ(record.page, view->Page());
  ASSERT_EQ(record.repelling.size(), 1u);
  EXPECT_TRUE(document::RepelsText(record.repelling[0].Get()));
  ASSERT_EQ(record.flowing.size(), 1u);
  EXPECT_EQ(record.flowing[0].Get(), flowing);
  EXPECT_EQ(record.checksum & 1, 1u);
  // Nothing repels after Repel Text again: the record goes.
  Command(CMD_REPEL_TEXT);
  EXPECT_TRUE(records.records.empty());
}

TEST_F(TextCommandsProgram, FlowLinksTheTextIntoANewTextInEachShape) {
  TypeText(60, 60, "model");
  const graphics::FontRecord font = *BlockOf(Layer().GetHeadPosition()->data.Get())->Record().font;
  Command(app::EDIT_DELETE);
  ASSERT_EQ(Layer().GetCount(), 0);
  const CSymbol* flowing =
      AddFlowingText("words that flow from one shape into the next one when the first is full",
                     {0, 0, 3000, 600}, &font);
  const CSymbol* box = AddRectangle({0, 2000, 3000, 4000});
  SelectAll();
  ASSERT_EQ(Selected(), 2u);
  EXPECT_FALSE(Grey(CMD_FLOW_TEXT));
  Command(CMD_FLOW_TEXT);
  ASSERT_EQ(Layer().GetCount(), 3);
  // The new text stands at the head of the layer; the rectangle stays.
  const CSymbol* added = Layer().GetHeadPosition()->data.Get();
  ASSERT_EQ(added->Type(), document::SYMTYPE_TEXT);
  EXPECT_NE(Layer().Find(box), nullptr);
  const text::TextChainCell* cell = BlockOf(flowing)->ChainCell();
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(text::ChainCount(cell), 2u);
  EXPECT_EQ(text::ChainHead(nullptr, cell), BlockOf(flowing));
  EXPECT_EQ(BlockOf(added)->ChainCell(), cell);
  EXPECT_EQ(UndoName(), 24630);
  EXPECT_EQ(Selected(), 2u);
  Command(app::EDIT_UNDO);
  EXPECT_EQ(Layer().GetCount(), 2);
  for (auto* n = Layer().GetHeadPosition(); n; n = document::SymbolList::Next(n)) {
    if (const text::CTextBlock* b = BlockOf(n->data.Get())) {
      EXPECT_EQ(b->ChainCell(), nullptr);
    }
  }
}

TEST_F(TextCommandsProgram, TheSymbolListTakesEveryContainerOfASelectedTextsChain) {
  TypeText(60, 60, "model");
  const graphics::FontRecord font = *BlockOf(Layer().GetHeadPosition()->data.Get())->Record().font;
  Command(app::EDIT_DELETE);
  const CSymbol* flowing =
      AddFlowingText("words that flow from one shape into the next one when the first is full",
                     {0, 0, 3000, 600}, &font);
  AddRectangle({0, 2000, 3000, 4000});
  AddRectangle({0, 5000, 3000, 7000});
  SelectAll();
  Command(CMD_FLOW_TEXT);
  ASSERT_EQ(text::ChainCount(BlockOf(flowing)->ChainCell()), 3u);
  // One container of the three selected: the list describes all three texts.
  framework::CToolView* view = framework::GetActiveToolView();
  view->selection.Clear();
  view->selection.SelectNode(0, Layer(), Layer().Find(flowing));
  view->selection.Commit();
  int16_t fromSelection = 0;
  const std::vector<const CSymbol*> listed =
      attrdialogs::CollectListedSymbols(*view, fromSelection);
  EXPECT_EQ(fromSelection, 1);
  ASSERT_EQ(listed.size(), 3u);
  for (const CSymbol* s : listed) EXPECT_EQ(s->Type(), document::SYMTYPE_TEXT);
  EXPECT_EQ(document::CountSelected(view->selection), 1u);
}

TEST_F(TextCommandsProgram, FlowAppendsASecondChainWholeFromItsHead) {
  TypeText(60, 60, "model");
  const graphics::FontRecord font = *BlockOf(Layer().GetHeadPosition()->data.Get())->Record().font;
  Command(app::EDIT_DELETE);
  const CSymbol* a = AddFlowingText("first chain", {0, 0, 3000, 600}, &font);
  const CSymbol* b = AddFlowingText("", {0, 1000, 3000, 1600}, &font);
  const CSymbol* c = AddFlowingText("second chain", {0, 2000, 3000, 2600}, &font);
  const CSymbol* d = AddFlowingText("", {0, 3000, 3000, 3600}, &font);
  auto own = [](const CSymbol* s) { return const_cast<text::CTextBlock*>(BlockOf(s)); };
  ASSERT_EQ(text::LinkTextBlocks(*own(b), *own(a)), 1);
  ASSERT_EQ(text::LinkTextBlocks(*own(d), *own(c)), 1);
  // The first chain's head and the second chain's tail are selected.
  auto& view = framework::GetActiveToolView()->selection;
  view.Clear();
  view.SelectNode(0, Layer(), Layer().Find(a));
  view.SelectNode(0, Layer(), Layer().Find(d));
  view.Commit();
  foundation::SelectionStateContext().NotifyChange(nullptr);
  Settle();
  ASSERT_FALSE(Grey(CMD_FLOW_TEXT));
  Command(CMD_FLOW_TEXT);
  const text::TextChainCell* cell = BlockOf(a)->ChainCell();
  ASSERT_NE(cell, nullptr);
  std::vector<const text::CTextBlock*> order;
  uint32_t at = 0;
  for (text::CTextBlock* x = text::ChainHead(&at, cell); x; x = text::ChainNext(at, cell))
    order.push_back(x);
  EXPECT_EQ(order,
            (std::vector<const text::CTextBlock*>{BlockOf(a), BlockOf(b), BlockOf(c), BlockOf(d)}));
  EXPECT_EQ(Layer().GetCount(), 4);
}

// The selection summary decides Join, Flow and Repel: linked texts are not joined, only text
// flowing in a shape flows on, and only shapes tell whether the selection repels text.
TEST_F(TextCommandsProgram, TheSelectionSummaryEnablesJoinFlowAndRepel) {
  TypeText(60, 60, "model");
  const graphics::FontRecord font = *BlockOf(Layer().GetHeadPosition()->data.Get())->Record().font;
  Command(app::EDIT_DELETE);
  auto own = [](const CSymbol* s) { return const_cast<text::CTextBlock*>(BlockOf(s)); };
  const struct {
    const char* what;
    int texts;  // texts flowing in shapes, or typed texts when negative
    bool link;  // the first two texts linked into a chain
    int rectangles;
    bool join, flow, repel;
  } cases[] = {
      {"two typed texts", -2, false, 0, true, false, false},
      {"a typed text and a rectangle", -1, false, 1, false, false, true},
      {"a flowing text and a rectangle", 1, false, 1, false, true, true},
      {"two texts of one chain", 2, true, 0, false, true, false},
      {"two flowing texts not linked", 2, false, 0, true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    while (Layer().GetCount() > 0) Layer().RemoveAt(Layer().GetHeadPosition());
    framework::GetActiveToolView()->selection.Clear();
    std::vector<const CSymbol*> texts;
    for (int i = 0; i < -c.texts; ++i) {
      TypeText(60, 60 + 100 * i, "typed");
      texts.push_back(Layer().GetHeadPosition()->data.Get());
    }
    for (int i = 0; i < c.texts; ++i)
      texts.push_back(AddFlowingText("flowing words", {0, 1000 * i, 3000, 1000 * i + 600}, &font));
    if (c.link) {
      ASSERT_EQ(text::LinkTextBlocks(*own(texts[1]), *own(texts[0])), 1);
    }
    for (int i = 0; i < c.rectangles; ++i) AddRectangle({5000, 0, 8000, 3000});
    SelectAll();
    EXPECT_EQ(!Grey(CMD_JOIN_TEXT), c.join);
    EXPECT_EQ(!Grey(CMD_FLOW_TEXT), c.flow);
    EXPECT_EQ(!Grey(CMD_REPEL_TEXT), c.repel);
  }
}

TEST_F(TextCommandsProgram, TextToPathMakesThePathToolCurrent) {
  TypeText(60, 60, "along");
  EXPECT_TRUE(Grey(CMD_TEXT_TO_PATH));
  AddRectangle({100, 100, 900, 900});
  SelectAll();
  ASSERT_EQ(Selected(), 2u);
  EXPECT_FALSE(Grey(CMD_TEXT_TO_PATH));
  Command(CMD_TEXT_TO_PATH);
  EXPECT_EQ(framework::GetCurrentTool(), ProgramTextPathTool());
  ASSERT_NE(ProgramTextPathTool()->Path(), nullptr);
  EXPECT_NE(ProgramTextPathTool()->Path()->Type(), document::SYMTYPE_TEXT);
  EXPECT_EQ(app::GetMainFrame()->DispatchControlEvent(CMD_TEXT_TO_PATH,
                                                      framework::EVT_QUERY_CHECKED, frame),
            1);
}

// A text linked into a chain flows on from shape to shape: with a path it is not fitted to
// the path (Text To Path, the ribbon's Path Fit and the position buttons do nothing), so the
// chain stays whole, each of its texts can be unlinked, and Undo takes back the Flow.
TEST_F(TextCommandsProgram, ALinkedTextIsNotFittedToAPath) {
  TypeText(60, 60, "model");
  const graphics::FontRecord font = *BlockOf(Layer().GetHeadPosition()->data.Get())->Record().font;
  Command(app::EDIT_DELETE);
  const CSymbol* flowing =
      AddFlowingText("words that flow from one shape into the next one when the first is full",
                     {0, 0, 3000, 600}, &font);
  AddRectangle({0, 2000, 3000, 4000});
  SelectAll();
  Command(CMD_FLOW_TEXT);
  const CSymbol* added = Layer().GetHeadPosition()->data.Get();
  const text::TextChainCell* cell = BlockOf(flowing)->ChainCell();
  ASSERT_EQ(text::ChainCount(cell), 2u);
  ASSERT_EQ(BlockOf(added)->ChainCell(), cell);
  const CSymbol* path = AddRectangle({4000, 0, 9000, 5000});
  const size_t steps = History().Records().size();
  for (const CSymbol* member : {flowing, added}) {
    SCOPED_TRACE(member == flowing ? "the first text" : "the added text");
    auto& selection = framework::GetActiveToolView()->selection;
    selection.Clear();
    selection.SelectNode(0, Layer(), Layer().Find(member));
    selection.SelectNode(0, Layer(), Layer().Find(path));
    selection.Commit();
    foundation::SelectionStateContext().NotifyChange(nullptr);
    Settle();
    ASSERT_EQ(Selected(), 2u);
    EXPECT_TRUE(Grey(CMD_TEXT_TO_PATH));
    EXPECT_FALSE(CanFitTextToPath());
    Command(CMD_TEXT_TO_PATH);
    EXPECT_NE(framework::GetCurrentTool(), ProgramTextPathTool());
    EXPECT_EQ(ChooseTextPathPosition(FITPOS_OPEN_FIRST), 0);
    for (const CSymbol* text : {flowing, added}) {
      EXPECT_FALSE(BlockOf(text)->IsPathText());
      EXPECT_EQ(BlockOf(text)->ChainCell(), cell);
    }
    EXPECT_EQ(History().Records().size(), steps);
    EXPECT_EQ(UndoName(), 24630);
  }
  EXPECT_EQ(TextOf(added), TextOf(flowing));
  // Undo takes back the Flow: the texts stand alone again.
  Command(app::EDIT_UNDO);
  for (auto* n = Layer().GetHeadPosition(); n; n = document::SymbolList::Next(n)) {
    if (const text::CTextBlock* b = BlockOf(n->data.Get())) {
      EXPECT_EQ(b->ChainCell(), nullptr);
      EXPECT_FALSE(b->IsPathText());
    }
  }
  // Flowed again, each text of the chain leaves it.
  Command(app::EDIT_REDO);
  auto own = [](const CSymbol* s) { return const_cast<text::CTextBlock*>(BlockOf(s)); };
  const CSymbol* second = Layer().GetHeadPosition()->data.Get();
  ASSERT_NE(BlockOf(second), nullptr);
  ASSERT_NE(BlockOf(second)->ChainCell(), nullptr);
  EXPECT_EQ(text::UnlinkTextBlock(*own(second)), 1);
  for (auto* n = Layer().GetHeadPosition(); n; n = document::SymbolList::Next(n)) {
    if (const text::CTextBlock* b = BlockOf(n->data.Get())) {
      EXPECT_EQ(b->ChainCell(), nullptr);
    }
  }
}

class LineLengthProgram : public TextCommandsProgram {
 protected:
  void TearDown() override {
    text::SetLineLengthShown(false);
    TextCommandsProgram::TearDown();
  }
  void Drag(POINT a, POINT b) {
    const POINT p = testkit::ClientPoint(ViewWindow(), a.x, a.y);
    const POINT q = testkit::ClientPoint(ViewWindow(), b.x, b.y);
    testkit::MouseDown(p.x, p.y, 0);
    Settle();
    testkit::MouseMove((p.x + q.x) / 2, (p.y + q.y) / 2);
    Settle();
    testkit::MouseMove(q.x, q.y);
    Settle();
    testkit::MouseUp(q.x, q.y, 0);
    Settle();
    platform::ClockAdvance(GetDoubleClickTime() + 10);
    Settle();
  }
  // The line tool draws a line across the view.
  void DrawLine(int16_t y) {
    Command(1280);
    Drag({100, y}, {300, y});
  }
  static bool Tied(const CSymbol* a, const CSymbol* b) {
    const CSymbol::LinkList* links = a->Links();
    if (!links) return false;
    for (auto p = links->GetHeadPosition(); p; p = CSymbol::LinkList::Next(p))
      if (links->GetAt(p) == b) return true;
    return false;
  }
};

TEST_F(LineLengthProgram, ALineGetsItsLabelOnlyWhileTheDisplayIsOn) {
  DrawLine(100);
  ASSERT_EQ(Layer().GetCount(), 1);
  EXPECT_EQ(Layer().GetHeadPosition()->data->Links(), nullptr);
  // Show line length: the selected line is labelled as Dimensioning Text, before it.
  Command(CMD_DIMENSIONING_TEXT);
  ASSERT_TRUE(text::LineLengthShown());
  ASSERT_EQ(Layer().GetCount(), 2);
  const CSymbol* label = Layer().GetHeadPosition()->data.Get();
  const CSymbol* line = Layer().GetTailPosition()->data.Get();
  EXPECT_TRUE(Tied(line, label));
  EXPECT_TRUE(Tied(label, line));
  EXPECT_EQ(UndoName(), text::kUndoDimensioningText);
  Command(app::EDIT_UNDO);
  EXPECT_EQ(Layer().GetCount(), 1);
  EXPECT_EQ(Layer().GetHeadPosition()->data->GetChildCount(), 0);
  // Redo ties them again.
  Command(app::EDIT_REDO);
  ASSERT_EQ(Layer().GetCount(), 2);
  EXPECT_TRUE(Tied(Layer().GetTailPosition()->data.Get(), Layer().GetHeadPosition()->data.Get()));
  Command(app::EDIT_UNDO);
  // With the display on, the line tool labels what it draws ("&Undo Add").
  DrawLine(200);
  ASSERT_EQ(Layer().GetCount(), 3);
  EXPECT_EQ(UndoName(), text::kUndoAddText);
  const CSymbol* drawn = nullptr;
  const CSymbol* tag = nullptr;
  for (auto* n = Layer().GetHeadPosition(); n; n = document::SymbolList::Next(n)) {
    if (n->data->Type() == document::SYMTYPE_GROUP && n->data->Links()) drawn = n->data.Get();
    if (n->data->Type() == document::SYMTYPE_METAFILE) tag = n->data.Get();
  }
  ASSERT_TRUE(drawn && tag);
  EXPECT_TRUE(Tied(drawn, tag));
  // Hidden again, the selected line's label goes and a new line has none.
  Command(CMD_HIDE_LINE_LENGTH);
  EXPECT_EQ(Layer().GetCount(), 2);
  DrawLine(300);
  EXPECT_EQ(Layer().GetCount(), 3);
}

// The Draw ribbon's Line Length button drops its menu: Show labels the selected line (again:
// in place of its label), Hide takes the label away; each is one step that Undo takes back
// with the tie.
TEST_F(LineLengthProgram, TheDrawRibbonsLineLengthMenuShowsReplacesAndHidesTheLabel) {
  DrawLine(100);
  ASSERT_EQ(Layer().GetCount(), 1);
  const CSymbol* line = Layer().GetHeadPosition()->data.Get();
  app::CRibbonBody& ribbon = *app::ProgramRibbon(app::RIBBON_DRAW)->Body();
  ASSERT_TRUE(ribbon.IsShown());
  HWND button = GetDlgItem(ribbon.m_hWnd, app::kLineLengthButton);
  ASSERT_TRUE(button && IsWindowEnabled(button));
  // The menu's items by their places: Show, Hide, a separator, Options.
  auto choose = [&](int downs) {
    std::string states;
    app::test::CMenuIdleHook hook(ribbon.m_hWnd);
    app::test::g_onMenuIdle = [&] {
      HMENU popup = GetSubMenu(static_cast<app::CDrawRibbon&>(ribbon).LineLength().m_hMenu, 0);
      const uint16_t ids[] = {CMD_DIMENSIONING_TEXT, CMD_HIDE_LINE_LENGTH, 1030};
      for (uint16_t id : ids) {
        const UINT state = GetMenuState(popup, id, MF_BYCOMMAND);
        states += (state & MF_GRAYED) ? '-' : 'e';
        states += (state & MF_CHECKED) ? 'C' : '.';
      }
      for (int i = 0; i < downs; ++i) testkit::KeyPress(VK_DOWN);
      testkit::KeyPress(VK_RETURN);
    };
    testkit::ClickClient(button, 10, 10);
    Settle();
    return states;
  };
  const int16_t steps = History().Steps();
  EXPECT_EQ(choose(1), "e.eCe.");
  ASSERT_EQ(Layer().GetCount(), 2);
  const CSymbol* first = document::LinkPartner(line);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(History().Steps(), steps + 1);

  // Show again: a new label in place of the first.
  EXPECT_EQ(choose(1), "eCe.e.");
  ASSERT_EQ(Layer().GetCount(), 2);
  const CSymbol* second = document::LinkPartner(line);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(Layer().Find(first), nullptr);
  EXPECT_EQ(UndoName(), text::kUndoDimensioningText);
  Command(app::EDIT_UNDO);
  ASSERT_EQ(Layer().GetCount(), 2);
  EXPECT_EQ(document::LinkPartner(line), first);
  EXPECT_TRUE(Tied(first, line));
  EXPECT_NE(Layer().Find(first), nullptr);
  Command(app::EDIT_REDO);
  EXPECT_EQ(document::LinkPartner(line), second);

  // Hide: the display goes off and the label with it.
  EXPECT_EQ(choose(2), "eCe.e.");
  EXPECT_FALSE(text::LineLengthShown());
  ASSERT_EQ(Layer().GetCount(), 1);
  EXPECT_EQ(line->Links(), nullptr);
  EXPECT_EQ(UndoName(), text::kUndoDimensioningText);
  Command(app::EDIT_UNDO);
  ASSERT_EQ(Layer().GetCount(), 2);
  EXPECT_EQ(document::LinkPartner(line), second);
  EXPECT_TRUE(Tied(second, line));
  // The Toolbox's Line Length (3080) drops the same menu through the main window.
  {
    app::test::CMenuIdleHook hook(frame);
    app::test::g_onMenuIdle = [&] {
      testkit::KeyPress(VK_DOWN);
      testkit::KeyPress(VK_RETURN);
    };
    SendMessage(frame, WM_COMMAND, 3080, 0);
    Settle();
  }
  EXPECT_TRUE(text::LineLengthShown());
  ASSERT_EQ(Layer().GetCount(), 2);
  EXPECT_NE(document::LinkPartner(line), second);
  // Hiding with nothing labelled selected records no step.
  Command(app::EDIT_SELECT_ALL);
  Command(CMD_HIDE_LINE_LENGTH);
  const int16_t now = History().Steps();
  Command(CMD_HIDE_LINE_LENGTH);
  EXPECT_EQ(History().Steps(), now);
}

}  // namespace
}  // namespace tools
