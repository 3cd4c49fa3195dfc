// The context tool group in the running program: a double click with the select tool edits a
// text with the text tool, a warped symbol with the warp tool, a shape with Point Reshape and
// sends a bitmap to the bitmap editor; and the entries' answers for the selections they refuse.
#include "tools/contexttools.h"

#include <gtest/gtest.h>

#include "app/commandmaps.h"
#include "app/drawview.h"
#include "app/editcommands.h"
#include "document/bitmapsymbol.h"
#include "document/rectshape.h"
#include "document/undohistory.h"
#include "imaging/imagedata.h"
#include "imaging/rasterrecord.h"
#include "platform/testkit/testkit.h"
#include "tools/selecttool.h"
#include "tools/tests/texttoolsprogram.h"
#include "tools/texttools.h"
#include "tools/warptool.h"

namespace tools {
namespace {

using framework::CToolBase;
using geometry::BoundsL;
using geometry::PointL;

// Counts the executions the bitmap editor's command hears.
class CCountingCommand : public framework::CEventTarget {
 public:
  int16_t HandleEvent(uint16_t, uint16_t code, CWnd*, framework::CEventRouter*) override {
    if (code == framework::EVT_EXECUTE) ++executed;
    return 1;
  }
  int executed = 0;
};

class ContextGroupProgram : public testing::TextToolsProgram {
 protected:
  app::CDrawView* View() { return dynamic_cast<app::CDrawView*>(framework::GetActiveToolView()); }
  document::CSymbol* AddSelected(document::CSymbol* symbol, bool alone = true) {
    foundation::SharedRef<document::CSymbol> hold(symbol);
    document::SymbolList& list = Layer();
    document::SymbolNode* node = list.InsertSharedInList(nullptr, symbol);
    if (alone) View()->selection.Clear();
    View()->selection.SelectNode(0, list, node);
    View()->selection.Commit();
    foundation::SelectionStateContext().NotifyChange(nullptr);
    Settle();
    return symbol;
  }
  document::CSymbol* AddRectangle(BoundsL r = {2000, 2000, 6000, 5000}, bool alone = true) {
    return AddSelected(new document::CGroupSymbol(new document::CRectShape(r, 0)), alone);
  }
  static void Warp(document::CSymbol& symbol) {
    geometry::TransformRecord record;
    auto warp = std::make_unique<geometry::MeshWarp>();
    const geometry::MeshWarp grid =
        WarpEnvelopeOfLattice(RegularWarpLattice(symbol.GetBounds(), 1, 1, true), true);
    ASSERT_TRUE(geometry::CopyMeshWarp(grid, *warp));
    record.warps.entries.push_back(std::move(warp));
    symbol.SetTransform(record);
  }
  document::CSymbol* AddBitmap(bool withImage, BoundsL place = {2000, 2000, 6000, 6000}) {
    imaging::CImageData* image = nullptr;
    if (withImage) {
      imaging::RasterRecord raster;
      EXPECT_TRUE(imaging::InitRasterRecord(4, 4, 1, 24, raster));
      image = new imaging::CImageData(raster, true);
    }
    return AddSelected(new document::CBitmapSymbol(image, {0, 0, 3, 3}, place));
  }
  // A double click at the middle of the symbol, with the select tool current, as the user
  // gives it.
  void DoubleClickOn(const document::CSymbol& symbol) {
    Command(316);
    const BoundsL b = symbol.GetBounds();
    const PointL mid{(b.left + b.right) / 2, (b.top + b.bottom) / 2};
    const BoundsL d =
        View()->DisplayContext().Transform().WorldToDeviceRect({mid.x, mid.y, mid.x, mid.y});
    const POINT p = testkit::ClientPoint(View()->m_hWnd, d.left, d.top);
    platform::ClockAdvance(GetDoubleClickTime() + 10);
    testkit::DoubleClick(p.x, p.y);
    Settle();
    platform::ClockAdvance(GetDoubleClickTime() + 10);
    Settle();
  }
};

TEST_F(ContextGroupProgram, ADoubleClickChoosesTheEditingToolForTheSelection) {
  // A rectangle: Point Reshape.
  document::CSymbol* rectangle = AddRectangle();
  CToolBase* reshape = PointReshapeChooser()->Choose();
  ASSERT_NE(reshape, nullptr);
  DoubleClickOn(*rectangle);
  EXPECT_EQ(View()->SelectedTool(), reshape);
  EXPECT_EQ(framework::GetCurrentTool(), reshape);
  // The same rectangle once warped: the warp tool, which comes before the reshape tools.
  Warp(*rectangle);
  DoubleClickOn(*rectangle);
  EXPECT_NE(dynamic_cast<CWarpTool*>(View()->SelectedTool()), nullptr);
  EXPECT_EQ(View()->AttachedTool(), View()->SelectedTool());

  // A bitmap with its image goes to the bitmap editor, and the view keeps its default tool.
  CCountingCommand editor;
  framework::CEventTarget* bound = app::BoundCommandTarget(app::CommandTarget::kImageEditorCommand);
  app::BindCommandTarget(app::CommandTarget::kImageEditorCommand, &editor);
  DoubleClickOn(*AddBitmap(true));
  EXPECT_EQ(editor.executed, 1);
  EXPECT_EQ(View()->SelectedTool(), View()->DefaultTool());
  // One without image data (nothing to hit in the view, so the double click is the
  // view's own) has nothing to edit: nothing happens.
  AddBitmap(false, {9000, 2000, 12000, 6000});
  View()->RunDoubleClickCommand();
  Settle();
  EXPECT_EQ(editor.executed, 1);
  EXPECT_EQ(View()->SelectedTool(), View()->DefaultTool());
  app::BindCommandTarget(app::CommandTarget::kImageEditorCommand, bound);
}

TEST_F(ContextGroupProgram, ADoubleClickOnATextEditsIt) {
  StartTyping();
  Type("Hello");
  Command(316);
  ASSERT_EQ(Layer().GetCount(), 1u);
  const document::CSymbol* text = document::SymbolList::GetAt(Layer().GetHeadPosition());
  View()->selection.Clear();
  View()->selection.SelectNode(0, Layer(), Layer().GetHeadPosition());
  View()->selection.Commit();
  DoubleClickOn(*text);
  EXPECT_EQ(View()->SelectedTool(), ProgramPlainTextTool());
  EXPECT_EQ(framework::GetCurrentTool(), ProgramPlainTextTool());
  ASSERT_NE(ProgramPlainTextTool()->Editor(), nullptr);
  Type("!");
  Command(316);
  EXPECT_EQ(Layer().GetCount(), 1u);
  EXPECT_EQ(EditedText().size(), 6u);
  EXPECT_NE(EditedText().find("Hello"), std::string::npos);
}

TEST_F(ContextGroupProgram, TheEntriesRefuseWhatTheyCannotEdit) {
  CToolBase* textTool = ProgramPlainTextTool();
  CEditTextTool text(textTool);
  CEditWarpTool warp(ProgramWarpTool());
  CCountingCommand command;
  CEditBitmapTool bitmap(&command, 322);

  // Two texts: the text entry is off (one alone is on).
  StartTyping(60, 60);
  Type("A");
  StartTyping(160, 160);
  Type("B");
  Command(316);
  ASSERT_EQ(Layer().GetCount(), 2u);
  View()->selection.Clear();
  View()->selection.SelectNode(0, Layer(), Layer().GetHeadPosition());
  View()->selection.Commit();
  EXPECT_EQ(text.IsAvailable(), 1);
  View()->selection.SelectNode(0, Layer(), document::SymbolList::Next(Layer().GetHeadPosition()));
  View()->selection.Commit();
  EXPECT_EQ(text.IsAvailable(), 0);

  // Only an affine transform: no warp entry, until a warp is applied.
  document::CSymbol* rectangle = AddRectangle();
  EXPECT_EQ(warp.IsAvailable(), 0);
  EXPECT_EQ(text.IsAvailable(), 0);
  Warp(*rectangle);
  EXPECT_EQ(warp.IsAvailable(), 1);
  // Bitmaps: with image data whatever its kind, never without.
  AddBitmap(false);
  EXPECT_EQ(bitmap.IsAvailable(), 0);
  AddBitmap(true);
  EXPECT_EQ(bitmap.IsAvailable(), 1);
  EXPECT_EQ(warp.IsAvailable(), 0);

  // The text entry counts as current only in a view whose tool is the text tool.
  StartTyping(260, 60);
  EXPECT_EQ(text.IsCurrent(), 1);
  document::CViewRecord* active = document::GetActiveView();
  document::SetActiveView(nullptr);
  EXPECT_EQ(text.IsCurrent(), 0);
  EXPECT_EQ(text.IsAvailable(), 0);
  document::SetActiveView(active);
  Command(316);
}

TEST_F(ContextGroupProgram, TheRotateSwitchRepeatsItsAnswerWhileTheGroupIsCurrent) {
  CContextToolGroup group;
  CToolBase* warpTool = ProgramWarpTool();
  CRotateSwitchTool rotate(&group, warpTool, nullptr);
  group.SetMembers({{1, &rotate}, {0, nullptr}});
  framework::CToolBase* before = framework::GetCurrentTool();
  // At first false, also while the group is current.
  framework::SetCurrentTool(&group);
  EXPECT_EQ(rotate.RotateSwitchEnabled(), 0);
  EXPECT_EQ(group.IsCurrent(), 1);
  // The warp tool current: on; the group current again: still on, though the warp tool is not.
  framework::SetCurrentTool(warpTool);
  EXPECT_EQ(rotate.RotateSwitchEnabled(), 1);
  EXPECT_EQ(group.IsAvailable(), 1);
  EXPECT_EQ(group.IsCurrent(), 0);
  framework::SetCurrentTool(&group);
  EXPECT_EQ(rotate.RotateSwitchEnabled(), 1);
  // Another tool current: off, and the group keeps that.
  framework::SetCurrentTool(before);
  EXPECT_EQ(rotate.RotateSwitchEnabled(), 0);
  framework::SetCurrentTool(&group);
  EXPECT_EQ(rotate.RotateSwitchEnabled(), 0);
  EXPECT_EQ(group.IsAvailable(), 0);
  framework::SetCurrentTool(before);
}

// A group in the running program: a double click with the select tool opens it (the view
// keeps its default tool, now in the group), and the Pick button comes back to the page, the
// whole group edit one undo step.
TEST_F(ContextGroupProgram, ADoubleClickOpensAGroupAndThePickButtonLeavesIt) {
  AddRectangle({2000, 2000, 6000, 5000});
  AddRectangle({4000, 3000, 9000, 6000}, false);
  Command(app::EDIT_GROUP);
  ASSERT_EQ(Layer().GetCount(), 1u);
  const document::CSymbol* group = document::SymbolList::GetAt(Layer().GetHeadPosition());
  ASSERT_EQ(group->Type(), document::SYMTYPE_METAFILE);
  DoubleClickOn(*group);
  EXPECT_EQ(View()->LevelIndex(), 0);
  EXPECT_EQ(View()->SelectedTool(), View()->DefaultTool());
  EXPECT_EQ(document::CountSelected(View()->selection), 0u);
  Command(316);
  EXPECT_EQ(View()->LevelIndex(), -1);
  EXPECT_EQ(foundation::EditStateContext().undoNameId, document::UNDO_GROUP_EDIT);
}

}  // namespace
}  // namespace tools
