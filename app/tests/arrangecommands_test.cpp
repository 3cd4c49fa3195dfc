// Aligning, distributing, flipping and rotating the selection as the user does it in a
// drawing window: keys reach the commands, the symbols move, and each command is one undo
// step under its own menu text.
#include "app/arrangecommands.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/documentwindow.h"
#include "app/drawview.h"
#include "app/editcommands.h"
#include "app/editoperations.h"
#include "app/mainframe.h"
#include "app/preferencesdialog.h"
#include "app/tests/programstart.h"
#include "document/align.h"
#include "document/compoundshape.h"
#include "document/dimension.h"
#include "document/groupsymbol.h"
#include "document/metafiledata.h"
#include "document/olesymbol.h"
#include "document/page.h"
#include "document/pagelayers.h"
#include "document/rectshape.h"
#include "document/shape.h"
#include "document/undohistory.h"
#include "foundation/settings.h"
#include "foundation/statecontext.h"
#include "framework/rulergrid.h"
#include "framework/rulersnap.h"
#include "framework/tool.h"
#include "geometry/matrix.h"
#include "geometry/transform.h"
#include "graphics/stockattributes.h"
#include "nativefile/profiledocument.h"
#include "platform/testkit/testkit.h"

namespace app {
namespace {

using document::CSymbol;
using document::SymbolList;
using geometry::BoundsL;

class ArrangeCommandTest : public StartedProgramTest {
 protected:
  void SetUp() override {
    StartedProgramTest::SetUp();
    if (HasFatalFailure()) return;
    SendMessage(frame, WM_COMMAND, kNewCommandId, MAKELONG(0, 1));
    SettleForTests();
    ASSERT_EQ(DocumentWindowList().size(), 1u);
    view = &DocumentWindowList().front()->View();
  }
  void Keys(std::vector<uint16_t> modifiers, uint16_t vk) {
    testkit::Chord(std::move(modifiers), vk);
    PumpThroughTheApplicationForTests();
  }
  void Command(uint16_t id) {
    SendMessage(frame, WM_COMMAND, id, MAKELONG(0, 1));
    SettleForTests();
  }
  SymbolList& Symbols() { return view->Page()->LayerAt(0)->Symbols(); }
  // Rectangles on the first layer, all selected.
  void AddSelected(std::initializer_list<BoundsL> rects) {
    for (const BoundsL& r : rects)
      ASSERT_NE(Symbols().InsertSharedInList(
                    nullptr, new document::CGroupSymbol(new document::CRectShape(r))),
                nullptr);
    for (auto* n = Symbols().GetHeadPosition(); n; n = SymbolList::Next(n))
      ToggleSymbolSelection(*view, 0, n->data.Get(), view->Page()->LayerAt(0));
    view->selection.Commit();
    foundation::SelectionStateContext().NotifyChange(nullptr);
  }
  std::vector<BoundsL> Bounds() {
    std::vector<BoundsL> out;
    for (auto* n = Symbols().GetHeadPosition(); n; n = SymbolList::Next(n))
      out.push_back(n->data->GetBounds());
    return out;
  }
  const CSymbol* First() { return SymbolList::GetAt(Symbols().GetHeadPosition()); }
  static BoundsL Moved(BoundsL b, int32_t dx, int32_t dy) {
    return {b.left + dx, b.top + dy, b.right + dx, b.bottom + dy};
  }
  uint16_t UndoText() const { return foundation::EditStateContext().undoNameId; }
  document::CUndoManager& History() { return *document::GetActiveHistory(); }

  CDrawView* view = nullptr;
};

// The reference is the selection's bounds or the page; each key is one step that Undo takes
// back whole.
TEST_F(ArrangeCommandTest, AlignmentKeysMoveTheSymbolsAndUndoPutsThemBack) {
  const BoundsL a{0, 0, 100, 50}, b{300, 0, 350, 100};
  AddSelected({a, b});
  const BoundsL page = document::AlignPageRect();
  const BoundsL unite{0, 0, 350, 100};
  struct Case {
    std::vector<uint16_t> modifiers;
    uint16_t key;
    uint16_t id;
    std::vector<BoundsL> after;
  };
  const Case cases[] = {
      {{VK_MENU}, '3', 0, {a, Moved(b, -300, 0)}},
      {{VK_MENU}, '7', 0, {Moved(a, 250, 0), b}},
      {{VK_MENU}, '8', 0, {Moved(a, 0, 50), b}},
      {{VK_MENU}, '4', 0, {a, b}},
      {{VK_MENU}, '5', 0, {Moved(a, 125, 0), Moved(b, -150, 0)}},
      {{VK_MENU}, '6', 0, {Moved(a, 0, 25), b}},
      // Each against the page on its own, then the selection as one block.
      {{VK_CONTROL, VK_SHIFT}, '3', 0, {Moved(a, page.left, 0), Moved(b, page.left - 300, 0)}},
      {{}, 0, 556, {Moved(a, page.left - unite.left, 0), Moved(b, page.left - unite.left, 0)}},
      {{}, 0, 559, {Moved(a, 0, page.top - unite.top), Moved(b, 0, page.top - unite.top)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key ? c.key : c.id);
    if (c.key)
      Keys(c.modifiers, c.key);
    else
      Command(c.id);
    EXPECT_EQ(Bounds(), c.after);
    EXPECT_EQ(UndoText(), document::UNDO_ALIGNMENT);
    EXPECT_EQ(view->TransformChanged(), 1);
    view->SetTransformChanged(0);
    Command(EDIT_UNDO);
    EXPECT_EQ(Bounds(), (std::vector<BoundsL>{a, b}));
  }
}

TEST_F(ArrangeCommandTest, DistributionSpacesTheSymbolsEvenlyBetweenTheOuterOnes) {
  // Given out of order: the sort along the direction decides who is in the middle.
  const BoundsL c{70, 0, 100, 10}, a{0, 0, 10, 10}, b{15, 0, 35, 10};
  AddSelected({c, a, b});
  Keys({VK_MENU}, '9');
  // (100 - 60) / 2 = 20 between each: B starts at 10 + 20.
  EXPECT_EQ(Bounds(), (std::vector<BoundsL>{c, a, Moved(b, 15, 0)}));
  EXPECT_EQ(UndoText(), document::UNDO_ALIGNMENT);
  Command(EDIT_UNDO);
  EXPECT_EQ(Bounds(), (std::vector<BoundsL>{c, a, b}));
}

TEST_F(ArrangeCommandTest, WhatTheAlignmentCommandsNeed) {
  framework::CToolBase* tool = framework::GetCurrentTool();
  const auto query = [&](uint16_t id) {
    return ExecuteEditCommand(tool, id, framework::EVT_QUERY);
  };
  EXPECT_EQ(query(537), 0);
  EXPECT_EQ(query(555), 0);
  AddSelected({{0, 0, 10, 10}});
  // With one symbol only the page alignments and the grid.
  EXPECT_EQ(query(537), 0);
  EXPECT_EQ(query(544), 0);
  EXPECT_EQ(query(553), 0);
  EXPECT_EQ(query(545), 1);
  EXPECT_EQ(query(554), 1);
  EXPECT_EQ(query(565), 1);
  EXPECT_EQ(query(555), 1);
  EXPECT_EQ(query(535), 1);
  for (uint16_t id : {562, 563, 564}) EXPECT_EQ(query(id), 0) << id;
  // Distribution of one symbol is refused; executed anyway it changes nothing.
  const std::vector<BoundsL> before = Bounds();
  EXPECT_EQ(PerformEditCommand(tool, 544, framework::EVT_EXECUTE), 0);
  EXPECT_EQ(Bounds(), before);
}

TEST_F(ArrangeCommandTest, GridAlignmentSnapsTheTopLeftCornerToTheRulers) {
  framework::RulerGridSettings& grid = framework::GetRulerGridSettings();
  const framework::RulerGridSettings saved = grid;
  grid.horizontalSubdivisions = 4;
  grid.verticalSubdivisions = 2;
  AddSelected({{1234, 777, 1300, 900}});
  Keys({VK_MENU}, '2');
  const BoundsL now = Bounds().at(0);
  const geometry::PointL snapped = framework::SnapToRulerGrid({1234, 777}, view->PageOrigin());
  EXPECT_EQ(now.left, snapped.x);
  EXPECT_EQ(now.top, snapped.y);
  EXPECT_EQ(now.right - now.left, 66);
  EXPECT_EQ(UndoText(), document::UNDO_ALIGNMENT);
  grid = saved;
}

TEST_F(ArrangeCommandTest, ResetTransformTakesEveryMoveOffAndIsOneStep) {
  const BoundsL a{0, 0, 100, 50}, b{300, 0, 350, 100};
  AddSelected({a, b});
  Keys({VK_MENU}, '3');
  Command(EDIT_RESET_TRANSFORM);
  EXPECT_EQ(Bounds(), (std::vector<BoundsL>{a, b}));
  EXPECT_EQ(UndoText(), document::UNDO_RESET_TRANSFORM);
  for (auto* n = Symbols().GetHeadPosition(); n; n = SymbolList::Next(n))
    EXPECT_TRUE(geometry::IsIdentityTransformRecord(n->data->GetTransform()));
  // Untransformed symbols still make a step.
  const uint32_t records = History().RecordCount();
  Command(EDIT_RESET_TRANSFORM);
  EXPECT_GT(History().RecordCount(), records);
  Command(EDIT_UNDO);
  Command(EDIT_UNDO);
  EXPECT_EQ(Bounds(), (std::vector<BoundsL>{a, Moved(b, -300, 0)}));
}

TEST_F(ArrangeCommandTest, F7AndShiftF7FlipAboutTheCentreAndTwiceRestore) {
  const BoundsL a{0, 0, 100, 50}, b{300, 0, 350, 100};
  AddSelected({a, b});
  Keys({}, VK_F7);
  // Mirrored left to right about x = 175.
  EXPECT_EQ(Bounds(), (std::vector<BoundsL>{{250, 0, 350, 50}, {0, 0, 50, 100}}));
  EXPECT_EQ(UndoText(), document::UNDO_TRANSFORMATION);
  ASSERT_EQ(TransformationHistory().size(), 1u);
  EXPECT_EQ(TransformationHistory()[0].kind, dialogs::TRANSFORM_FLIP);
  Keys({}, VK_F7);
  EXPECT_EQ(Bounds(), (std::vector<BoundsL>{a, b}));
  Command(EDIT_UNDO);
  EXPECT_EQ(Bounds(), (std::vector<BoundsL>{{250, 0, 350, 50}, {0, 0, 50, 100}}));
  Command(EDIT_UNDO);
  EXPECT_EQ(Bounds(), (std::vector<BoundsL>{a, b}));
  // Upside down about y = 50.
  Keys({VK_SHIFT}, VK_F7);
  EXPECT_EQ(Bounds(), (std::vector<BoundsL>{{0, 50, 100, 100}, {300, 0, 350, 100}}));
  // Without a selection the keys do nothing.
  DeselectAllSymbols(view->selection);
  view->selection.Commit();
  const uint32_t records = History().RecordCount();
  Keys({}, VK_F7);
  EXPECT_EQ(History().RecordCount(), records);
}

// A tool that edits points or text keeps the flip and rotate keys out while it is current:
// they are not enabled and change nothing.
TEST_F(ArrangeCommandTest, ToolsThatRefuseTheFlipAndRotateKeysKeepThemOut) {
  const BoundsL a{0, 0, 100, 50};
  AddSelected({a});
  framework::CToolBase* before = view->SelectedTool();
  framework::CToolBase editing;
  ASSERT_TRUE(view->SetTool(&editing, 0));
  RefuseQuickTransforms(&editing, true);
  CQuickTransformCommand command;
  const uint32_t records = History().RecordCount();
  for (const uint16_t vk : {VK_F7, VK_F8}) {
    SCOPED_TRACE(vk);
    EXPECT_EQ(command.HandleEvent(vk == VK_F7 ? 340 : 354, framework::EVT_QUERY, nullptr, nullptr),
              0);
    Keys({}, vk);
    EXPECT_EQ(Bounds(), (std::vector<BoundsL>{a}));
    EXPECT_EQ(History().RecordCount(), records);
  }
  RefuseQuickTransforms(&editing, false);
  const int16_t steps = History().Steps();
  Keys({}, VK_F7);
  EXPECT_EQ(History().Steps(), steps + 1);
  view->SetTool(before, 0);
}

TEST_F(ArrangeCommandTest, F8RotatesByThePreferredStepAndShiftF8TurnsBack) {
  nativefile::WriteSettingValue(nativefile::PROFILE_SECTION_PREFERENCES, PREFKEY_F8_INCREMENT, 900,
                                nativefile::GetProfileDocument());
  const BoundsL a{0, 0, 200, 100};
  AddSelected({a});
  Keys({}, VK_F8);
  // A quarter turn about the centre (100, 50).
  EXPECT_EQ(Bounds(), (std::vector<BoundsL>{{50, -50, 150, 150}}));
  EXPECT_EQ(UndoText(), document::UNDO_TRANSFORMATION);
  ASSERT_EQ(TransformationHistory().size(), 1u);
  EXPECT_EQ(TransformationHistory()[0].kind, dialogs::TRANSFORM_ROTATE);
  EXPECT_EQ(TransformationHistory()[0].value1, 900);
  Keys({VK_SHIFT}, VK_F8);
  EXPECT_EQ(Bounds(), (std::vector<BoundsL>{a}));
  EXPECT_EQ(TransformationHistory()[0].value1, -900);
  Command(EDIT_UNDO);
  EXPECT_EQ(Bounds(), (std::vector<BoundsL>{{50, -50, 150, 150}}));
  Command(EDIT_UNDO);
  EXPECT_EQ(Bounds(), (std::vector<BoundsL>{a}));
}

TEST_F(ArrangeCommandTest, OffsetSelectionMovesEverySelectedSymbol) {
  const BoundsL a{0, 0, 10, 10}, b{20, 0, 30, 10};
  AddSelected({a, b});
  OffsetSelection(*view, 5, -7);
  EXPECT_EQ(Bounds(), (std::vector<BoundsL>{Moved(a, 5, -7), Moved(b, 5, -7)}));
  EXPECT_EQ(view->TransformChanged(), 1);
}

// Ctrl+R: a rectangle becomes a path of the same outline; a turned path gets its turn put
// into its points; an untransformed path is refused.
TEST_F(ArrangeCommandTest, ConvertToCurvesMakesAPathWithTheTransformInIt) {
  nativefile::WriteSettingValue(nativefile::PROFILE_SECTION_PREFERENCES, PREFKEY_F8_INCREMENT, 900,
                                nativefile::GetProfileDocument());
  AddSelected({{0, 0, 200, 100}});
  const auto shapeType = [&] { return document::GetShapeOfShapeSymbol(First())->ShapeType(); };
  const int16_t rectangle = shapeType();
  ASSERT_NE(rectangle, document::SHAPE_PATH);
  Keys({}, VK_F8);
  const std::vector<BoundsL> turned = Bounds();
  Keys({VK_CONTROL}, 'R');
  EXPECT_EQ(shapeType(), document::SHAPE_PATH);
  EXPECT_TRUE(geometry::IsIdentityTransformRecord(First()->GetTransform()));
  EXPECT_EQ(Bounds(), turned);
  EXPECT_EQ(UndoText(), document::UNDO_CONVERT_TO_CURVES);
  EXPECT_EQ(document::CountSelected(view->selection), 1u);
  framework::CToolBase* tool = framework::GetCurrentTool();
  EXPECT_EQ(ExecuteEditCommand(tool, EDIT_CONVERT_TO_CURVES, framework::EVT_QUERY), 0);
  Command(EDIT_UNDO);
  EXPECT_EQ(shapeType(), rectangle);
  EXPECT_FALSE(geometry::IsIdentityTransformRecord(First()->GetTransform()));
  EXPECT_EQ(Bounds(), turned);
  // Two symbols: refused.
  AddSelected({{500, 0, 600, 10}});
  ToggleSymbolSelection(*view, 0, First(), view->Page()->LayerAt(0));
  view->selection.Commit();
  ASSERT_EQ(document::CountSelected(view->selection), 2u);
  EXPECT_EQ(ExecuteEditCommand(tool, EDIT_CONVERT_TO_CURVES, framework::EVT_QUERY), 0);
}

// A warped rectangle becomes a path through its warped outline with no transform left, as
// one undo step that Undo and Redo take back and forth.
TEST_F(ArrangeCommandTest, ConvertToCurvesPutsTheWarpIntoThePath) {
  AddSelected({{0, 0, 200, 100}});
  geometry::TransformRecord warped;
  auto envelope = std::make_unique<geometry::MeshWarp>();
  envelope->patchesAcross = envelope->patchesDown = 1;
  ASSERT_TRUE(geometry::InitMeshWarpFromRect({0, 0, 200, 100}, *envelope));
  envelope->At(1, 1) = {400, 300};
  warped.warps.entries.push_back(std::move(envelope));
  const_cast<CSymbol*>(First())->SetTransform(warped);
  view->selection.Commit();
  const BoundsL before = First()->GetBounds();
  ASSERT_EQ(before, (BoundsL{0, 0, 400, 300}));
  const uint32_t steps = History().RecordCount();
  Keys({VK_CONTROL}, 'R');
  const document::CShape* shape = document::GetShapeOfShapeSymbol(First());
  ASSERT_NE(shape, nullptr);
  ASSERT_EQ(shape->ShapeType(), document::SHAPE_PATH);
  EXPECT_TRUE(geometry::IsIdentityTransformRecord(First()->GetTransform()));
  const BoundsL after = First()->GetBounds();
  EXPECT_NEAR(after.left, 0, 2);
  EXPECT_NEAR(after.top, 0, 2);
  EXPECT_NEAR(after.right, 400, 2);
  EXPECT_NEAR(after.bottom, 300, 2);
  EXPECT_TRUE(shape->IsClosedFigure());
  EXPECT_EQ(History().RecordCount(), steps + 1);
  EXPECT_EQ(UndoText(), document::UNDO_CONVERT_TO_CURVES);
  Command(EDIT_UNDO);
  EXPECT_NE(document::GetShapeOfShapeSymbol(First())->ShapeType(), document::SHAPE_PATH);
  EXPECT_TRUE(geometry::TransformHasExtras(First()->GetTransform()));
  EXPECT_EQ(First()->GetBounds(), before);
  Command(EDIT_REDO);
  EXPECT_EQ(document::GetShapeOfShapeSymbol(First())->ShapeType(), document::SHAPE_PATH);
  EXPECT_TRUE(geometry::IsIdentityTransformRecord(First()->GetTransform()));
}

// A warped compound: each member becomes a path through its own transform and the warp,
// keeping its own fill; the compound and its members keep no transform; Undo brings the
// warped compound back.
TEST_F(ArrangeCommandTest, ConvertToCurvesOfAWarpedCompoundKeepsEachMembersAttributes) {
  auto* compound = new document::CCompoundShape(1);
  foundation::SharedRef<CSymbol> left(
      new document::CGroupSymbol(new document::CRectShape({0, 0, 100, 100})));
  foundation::SharedRef<CSymbol> right(
      new document::CGroupSymbol(new document::CRectShape({0, 0, 100, 100})));
  left.Mutable()->SetAttr3(graphics::StockDarkGreyFill(), 0);
  // The second member stands at 100..200 through its own matrix.
  geometry::TransformRecord moved;
  moved.matrix = {1, 0, 0, 1, 100, 0};
  right.Mutable()->SetTransform(moved);
  ASSERT_TRUE(compound->AppendMember(left.Get()));
  ASSERT_TRUE(compound->AppendMember(right.Get()));
  ASSERT_NE(Symbols().InsertSharedInList(nullptr, new document::CGroupSymbol(compound)), nullptr);
  ToggleSymbolSelection(*view, 0, First(), view->Page()->LayerAt(0));
  geometry::TransformRecord warped;
  auto envelope = std::make_unique<geometry::MeshWarp>();
  envelope->patchesAcross = envelope->patchesDown = 1;
  ASSERT_TRUE(geometry::InitMeshWarpFromRect({0, 0, 200, 100}, *envelope));
  envelope->At(1, 1) = {400, 300};
  warped.warps.entries.push_back(std::move(envelope));
  const_cast<CSymbol*>(First())->SetTransform(warped);
  view->selection.Commit();
  foundation::SelectionStateContext().NotifyChange(nullptr);
  const BoundsL before = First()->GetBounds();
  ASSERT_EQ(before, (BoundsL{0, 0, 400, 300}));
  const uint32_t steps = History().RecordCount();
  Keys({VK_CONTROL}, 'R');
  EXPECT_EQ(History().RecordCount(), steps + 1);
  EXPECT_EQ(UndoText(), document::UNDO_CONVERT_TO_CURVES);
  EXPECT_TRUE(geometry::IsIdentityTransformRecord(First()->GetTransform()));
  const document::CShape* shape = document::GetShapeOfShapeSymbol(First());
  ASSERT_NE(shape, nullptr);
  ASSERT_NE(shape->AsCompound(), nullptr);
  const document::CCompoundShape& made = *shape->AsCompound();
  ASSERT_EQ(made.MemberCount(), 2u);
  std::vector<const CSymbol*> members;
  for (auto pos = made.Members().GetHeadPosition(); pos; pos = SymbolList::Next(pos))
    members.push_back(pos->data.Get());
  for (const CSymbol* member : members) {
    ASSERT_NE(document::GetShapeOfShapeSymbol(member), nullptr);
    EXPECT_EQ(document::GetShapeOfShapeSymbol(member)->ShapeType(), document::SHAPE_PATH);
    EXPECT_TRUE(geometry::IsIdentityTransformRecord(member->GetTransform()));
  }
  // Each member's own fill: the first the dark grey it was given, the second none or its own.
  ASSERT_NE(members[0]->GetAttr3(), nullptr);
  EXPECT_TRUE(members[0]->GetAttr3()->Equals(*graphics::StockDarkGreyFill()));
  if (right->GetAttr3()) {
    ASSERT_NE(members[1]->GetAttr3(), nullptr);
    EXPECT_TRUE(members[1]->GetAttr3()->Equals(*right->GetAttr3()));
    EXPECT_FALSE(members[1]->GetAttr3()->Equals(*graphics::StockDarkGreyFill()));
  } else {
    EXPECT_EQ(members[1]->GetAttr3(), nullptr);
  }
  // The warped pieces: the left member ends at the warped middle line, the right one begins
  // there; together they cover the warped whole.
  const BoundsL a = members[0]->GetBounds(), b = members[1]->GetBounds();
  EXPECT_NEAR(a.left, 0, 2);
  EXPECT_NEAR(b.right, 400, 2);
  EXPECT_NEAR(b.bottom, 300, 2);
  EXPECT_LT(a.right, b.right);
  EXPECT_GT(b.left, a.left);
  const BoundsL after = First()->GetBounds();
  EXPECT_NEAR(after.left, 0, 2);
  EXPECT_NEAR(after.top, 0, 2);
  EXPECT_NEAR(after.right, 400, 2);
  EXPECT_NEAR(after.bottom, 300, 2);
  Command(EDIT_UNDO);
  EXPECT_TRUE(geometry::TransformHasExtras(First()->GetTransform()));
  EXPECT_EQ(document::GetShapeOfShapeSymbol(First())
                ->AsCompound()
                ->Members()
                .GetHeadPosition()
                ->data.Get(),
            left.Get());
  EXPECT_EQ(First()->GetBounds(), before);
  Command(EDIT_REDO);
  EXPECT_TRUE(geometry::IsIdentityTransformRecord(First()->GetTransform()));
}

// A dimension becomes the picture that draws like it, in its place; Undo brings the dimension
// back.
TEST_F(ArrangeCommandTest, ConvertToCurvesOfADimensionPutsItsPictureInItsPlace) {
  ASSERT_NE(Symbols().InsertSharedInList(nullptr, new document::CDimensionSymbol(
                                                      document::DIMKIND_HORIZONTAL, nullptr, {0, 0},
                                                      {10000, 0}, {5000, 5000}, 0, 0, 0, 0, false)),
            nullptr);
  AddSelected({{20000, 0, 20100, 100}});
  // Only the dimension stays selected.
  ToggleSymbolSelection(*view, 0, SymbolList::GetAt(Symbols().GetTailPosition()),
                        view->Page()->LayerAt(0));
  view->selection.Commit();
  ASSERT_EQ(document::CountSelected(view->selection), 1u);
  Command(EDIT_CONVERT_TO_CURVES);
  ASSERT_EQ(Symbols().GetCount(), 2u);
  EXPECT_EQ(document::GetSymbolType(First()), document::SYMTYPE_METAFILE);
  EXPECT_TRUE(view->selection.IsSelected(First()));
  EXPECT_EQ(UndoText(), document::UNDO_CONVERT_TO_CURVES);
  Command(EDIT_UNDO);
  EXPECT_EQ(document::GetSymbolType(First()), document::SYMTYPE_DIMENSION);
  EXPECT_EQ(Symbols().GetCount(), 2u);
}

// An embedded picture of a metafile (kind 1) becomes the picture of its shapes, where the
// embedded one stood with its move; Ctrl+R does it, and Undo brings the embedded one back.
// A picture without a metafile has nothing to convert.
TEST_F(ArrangeCommandTest, ConvertToCurvesOfAMetafilePictureGivesItsShapesInItsPlace) {
  const auto embedded = [](bool withBits) {
    auto* data = new document::CMetafileData;
    foundation::SharedRef<document::COleItem> item(data);
    if (withBits) {
      HDC recorder = CreateMetaFile(nullptr);
      Rectangle(recorder, 0, 0, 50, 40);
      data->SetBits(GetMetaFileBits(CloseMetaFile(recorder)));
    }
    data->xExtent = 50;
    data->yExtent = 40;
    data->frame = {1000, 2000, 3000, 3600};
    auto* symbol = new document::COleSymbol(data);
    geometry::TransformRecord move;
    move.matrix.dx = 500;
    symbol->SetTransform(move);
    return symbol;
  };
  ASSERT_NE(Symbols().InsertSharedInList(nullptr, embedded(false)), nullptr);
  AddSelected({});
  ASSERT_EQ(document::CountSelected(view->selection), 1u);
  EXPECT_FALSE(CanConvertSelectionToCurves(view->selection));
  // The second one alone selected (the selection of every symbol toggles).
  ASSERT_NE(Symbols().InsertSharedInList(nullptr, embedded(true)), nullptr);
  AddSelected({});
  ASSERT_EQ(document::CountSelected(view->selection), 1u);
  const CSymbol* picture = document::GetFirst(view->selection);
  ASSERT_EQ(document::GetSymbolType(picture), document::SYMTYPE_OLE);
  const BoundsL before = picture->GetBounds();
  EXPECT_NEAR(before.left, 1500, 2);
  EXPECT_NEAR(before.right, 3500, 2);
  Keys({VK_CONTROL}, 'R');
  ASSERT_EQ(Symbols().GetCount(), 2u);
  ASSERT_EQ(document::CountSelected(view->selection), 1u);
  const CSymbol* curves = document::GetFirst(view->selection);
  EXPECT_EQ(document::GetSymbolType(curves), document::SYMTYPE_METAFILE);
  EXPECT_EQ(UndoText(), document::UNDO_CONVERT_TO_CURVES);
  const BoundsL after = curves->GetBounds();
  EXPECT_NEAR(after.left, before.left, 60);
  EXPECT_NEAR(after.top, before.top, 60);
  EXPECT_NEAR(after.right, before.right, 60);
  EXPECT_NEAR(after.bottom, before.bottom, 60);
  Command(EDIT_UNDO);
  ASSERT_EQ(document::CountSelected(view->selection), 1u);
  EXPECT_EQ(document::GetSymbolType(document::GetFirst(view->selection)), document::SYMTYPE_OLE);
  EXPECT_EQ(document::GetFirst(view->selection)->GetBounds(), before);
}

// With CollapseLayers, an imported drawing of three layers lands in the current layer in
// layer order, selected, its middle at the middle of the view unless CenterSymbols is 0; one
// Undo takes it out.
TEST_F(ArrangeCommandTest, ImportedSymbolsAreCentredInTheViewInOneStep) {
  foundation::WriteSettingsString(foundation::ProductSettings(), "Import", "CollapseLayers", "1");
  for (const char* centre : {"1", "0"}) {
    SCOPED_TRACE(centre);
    foundation::WriteSettingsString(foundation::ProductSettings(), "Import", "CenterSymbols",
                                    centre);
    document::CPage imported;
    const BoundsL rects[3] = {{0, 0, 100, 100}, {200, 0, 300, 100}, {400, 0, 500, 100}};
    for (const BoundsL& r : rects) {
      ASSERT_TRUE(imported.AppendLayer(std::make_unique<document::CLayer>()));
      document::CLayer* layer = imported.LayerAt(imported.LayerCount() - 1);
      ASSERT_NE(layer->Symbols().InsertSharedInList(
                    nullptr, new document::CGroupSymbol(new document::CRectShape(r))),
                nullptr);
    }
    ASSERT_EQ(InsertImportedSymbols(imported), 1);
    const std::vector<BoundsL> placed = Bounds();
    ASSERT_EQ(placed.size(), 3u);
    EXPECT_EQ(document::CountSelected(view->selection), 3u);
    EXPECT_EQ(UndoText(), document::UNDO_IMPORT);
    int32_t dx = 0, dy = 0;
    if (centre[0] == '1') {
      RECT client;
      GetClientRect(view->m_hWnd, &client);
      const BoundsL middle = view->DeviceToWorld(
          {client.right / 2, client.bottom / 2, client.right / 2, client.bottom / 2});
      dx = middle.left - 250;
      dy = middle.top - 50;
    }
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(placed[i], Moved(rects[i], dx, dy)) << i;
    Command(EDIT_UNDO);
    EXPECT_TRUE(Symbols().IsEmpty());
  }
  foundation::WriteSettingsString(foundation::ProductSettings(), "Import", "CollapseLayers", "0");
}

// Without CollapseLayers, three imported layers into a drawing of one empty layer: that layer
// takes the first one's name and symbols (selected), the other two become layers of their
// own; one Undo takes the import out whole. Into a page that holds symbols, every imported
// layer is a new one.
TEST_F(ArrangeCommandTest, ImportedLayersStayLayersInOneStep) {
  document::CPage imported;
  const char* names[3] = {"Walls", "Doors", "Notes"};
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(imported.AppendLayer(std::make_unique<document::CLayer>()));
    document::CLayer* layer = imported.LayerAt(imported.LayerCount() - 1);
    const std::string name = names[i];
    document::SetElementName(*layer, &name);
    ASSERT_NE(layer->Symbols().InsertSharedInList(
                  nullptr, new document::CGroupSymbol(
                               new document::CRectShape(BoundsL{200 * i, 0, 200 * i + 100, 100}))),
              nullptr);
  }
  document::CPage* page = view->Page();
  ASSERT_EQ(page->LayerCount(), 1u);
  auto name = [&](uint32_t i) {
    std::string out;
    return document::GetElementName(*page->LayerAt(i), out) ? out : std::string("-");
  };
  const std::string before = name(0);
  ASSERT_EQ(InsertImportedSymbols(imported), 1);
  ASSERT_EQ(page->LayerCount(), 3u);
  EXPECT_EQ(name(0), "Walls");
  EXPECT_EQ(name(1), "Doors");
  EXPECT_EQ(name(2), "Notes");
  for (uint32_t i = 0; i < 3; ++i) {
    ASSERT_EQ(page->LayerAt(i)->Symbols().GetCount(), 1u) << i;
    EXPECT_EQ(page->LayerAt(i)->Symbols().GetHeadPosition()->data->GetBounds().left,
              int32_t(200 * i))
        << "the layers' own coordinates";
  }
  EXPECT_EQ(document::CountSelected(view->selection), 1u);
  EXPECT_EQ(UndoText(), document::UNDO_IMPORT);
  Command(EDIT_UNDO);
  ASSERT_EQ(page->LayerCount(), 1u);
  EXPECT_EQ(name(0), before);
  EXPECT_TRUE(Symbols().IsEmpty());
  // The page holds a symbol now: all three come in as new layers.
  ASSERT_NE(Symbols().InsertSharedInList(
                nullptr, new document::CGroupSymbol(new document::CRectShape(BoundsL{0, 0, 9, 9}))),
            nullptr);
  ASSERT_EQ(InsertImportedSymbols(imported), 1);
  ASSERT_EQ(page->LayerCount(), 4u);
  EXPECT_EQ(name(1), "Walls");
  EXPECT_EQ(name(3), "Notes");
  Command(EDIT_UNDO);
  EXPECT_EQ(page->LayerCount(), 1u);
}

}  // namespace
}  // namespace app
