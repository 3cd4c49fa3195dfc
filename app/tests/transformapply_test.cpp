// The Transform dialog's apply as the program runs it: the kinds a sequence needs, the frames
// the preview outlines, the page check, and copies made as one undo step or refused whole.
#include "app/transformapply.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/editoperations.h"
#include "app/tests/programstart.h"
#include "document/bitmapsymbol.h"
#include "document/groupsymbol.h"
#include "document/lineshape.h"
#include "document/metafilesymbol.h"
#include "document/page.h"
#include "document/rectshape.h"
#include "document/undohistory.h"
#include "foundation/statecontext.h"
#include "foundation/upcalls.h"

namespace app {
namespace {

using dialogs::TransformStep;

// A flip along 0 or 900 with option 0 can be done by scaling alone, while 450, or option 1 even at
// 900, adds rotation. The kinds of a sequence are joined as one bit mask, so Move, Scale and Skew
// together give three bits, and a step of kind NONE adds no bit.
TEST(TransformStepKinds, EachKindAsksForWhatItDoes) {
  const auto flip = [](int32_t angle, int32_t option) {
    TransformStep s;
    s.kind = dialogs::TRANSFORM_FLIP;
    s.value1 = angle;
    s.value2 = option;
    return s;
  };
  // Only the kind is set and the values keep their defaults, so these cases show that the mask
  // does not wait for a step to have an effect.
  const auto step = [](int16_t kind) {
    TransformStep s;
    s.kind = kind;
    return s;
  };
  const struct {
    std::vector<TransformStep> steps;
    uint32_t kinds;
  } cases[] = {
      {{flip(900, 0)}, STEPKIND_SCALE},
      {{flip(0, 0)}, STEPKIND_SCALE},
      {{flip(450, 0)}, STEPKIND_SCALE | STEPKIND_ROTATE},
      {{flip(900, 1)}, STEPKIND_SCALE | STEPKIND_ROTATE},
      {{step(dialogs::TRANSFORM_MOVE), step(dialogs::TRANSFORM_SCALE),
        step(dialogs::TRANSFORM_SKEW)},
       STEPKIND_MOVE | STEPKIND_SCALE | STEPKIND_SKEW},
      {{step(dialogs::TRANSFORM_ROTATE)}, STEPKIND_ROTATE},
      {{step(dialogs::TRANSFORM_NONE)}, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(GetTransformStepKinds(c.steps), c.kinds);
}

TEST(TransformPreview, TwelveCopiesOutlineTheFirstAndLastFive) {
  std::vector<int32_t> copies;
  std::vector<int32_t> emphasised;
  for (const PreviewFrame& f : PreviewFrameCopies(12)) {
    copies.push_back(f.copy);
    if (f.emphasised) emphasised.push_back(f.copy);
  }
  // Of copies 1 to 12, the first five and the last five get a frame, so 6 and 7 are left out. Only
  // the two ends, 1 and 12, are emphasised.
  EXPECT_EQ(copies, (std::vector<int32_t>{1, 2, 3, 4, 5, 8, 9, 10, 11, 12}));
  EXPECT_EQ(emphasised, (std::vector<int32_t>{1, 12}));
  // With 3 copies the first five and last five would overlap; the count of 3 shows that no copy is
  // listed twice.
  EXPECT_EQ(PreviewFrameCopies(3).size(), 3u);
}

TEST(TransformPreview, CopiesMustReachIntoThePageGrownByItsLargerSide) {
  document::CPage page;
  // The larger side m widens the page on both axes, whichever side it comes from, so the limits
  // are -m to w + m across and -m to h + m down.
  const int32_t w = page.Setup().width, h = page.Setup().height, m = std::max(w, h);
  // The cases sit on either side of each limit. A frame whose right edge is exactly at -m still
  // fits and one ending at -m - 1 does not; touching the grown page is enough, lying inside it is
  // not required.
  const struct {
    geometry::BoundsL frame;
    bool fits;
  } cases[] = {
      {{0, 0, 100, 100}, true},
      {{-m - 100, 0, -m, 100}, true},
      {{-m - 100, 0, -m - 1, 100}, false},
      {{w + m, h + m, w + m + 5, h + m + 5}, true},
      {{w + m + 1, 0, w + m + 5, 100}, false},
      {{0, h + m + 1, 10, h + m + 9}, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CheckPreviewFitsPage(HandleFrameOfBounds(c.frame, {0, 0}), &page), c.fits)
        << c.frame.left << "," << c.frame.top;
  // Without a page there is no limit: this frame ends at -3m, far outside what the cases above
  // allow, and still passes.
  EXPECT_TRUE(CheckPreviewFitsPage(HandleFrameOfBounds({-m * 4, 0, -m * 3, 1}, {0, 0}), nullptr));
}

// RecordMessage is a plain function without a context argument, so its record lives at namespace
// scope and SetUp has to clear it. The entries are all 0; the tests read just their number.
std::vector<uint16_t> g_messages;
int16_t RecordMessage(const char*, int16_t, uint16_t, HWND) {
  g_messages.push_back(0);
  return IDOK;
}

class TransformApplyTest : public NewDrawingTest {
 protected:
  // The message box is replaced before the program starts, so no box can stop the run for an
  // answer. The other upcalls keep their current values because the table is copied first.
  void SetUp() override {
    g_messages.clear();
    foundation::Upcalls calls = foundation::GetUpcalls();
    calls.messageBox = &RecordMessage;
    m_upcalls = std::make_unique<foundation::CScopedUpcalls>(calls);
    NewDrawingTest::SetUp();
    // A fatal failure in the base SetUp returns from that function alone, so it has to be tested
    // here before going on.
    if (HasFatalFailure()) return;
    m_chain.SetStepTransform([](const TransformStep& step, const dialogs::OriginPoints& points,
                                geometry::TransformRecord& out) {
      dialogs::BuildStepMatrix(out, points, step, {0, 0});
    });
  }
  // The base closes the drawing first, while RecordMessage is still installed, and the upcalls are
  // released after that.
  void TearDown() override {
    NewDrawingTest::TearDown();
    m_upcalls.reset();
  }
  document::SymbolList& Symbols() { return view->Page()->LayerAt(0)->Symbols(); }
  // Squares of 100 stand 200 apart, so number 2 spans 400 to 500. Every call starts again at 0 and
  // adds to the selection already there.
  void AddSelected(int n) {
    for (int i = 0; i < n; ++i) {
      auto* s =
          new document::CGroupSymbol(new document::CRectShape({i * 200, 0, i * 200 + 100, 100}));
      Symbols().InsertSharedInList(nullptr, s);
      ToggleSymbolSelection(*view, 0, s, view->Page()->LayerAt(0));
    }
    view->selection.Commit();
  }
  // The chain works from m_steps but must be rebuilt after the list changes. A failed assertion
  // here leaves this helper, not the calling test.
  void Step(TransformStep step) {
    m_steps.assign(1, step);
    ASSERT_TRUE(m_chain.RebuildTransformChain());
  }
  // The frame is taken from the selection as it stands now, with its centre as the second point.
  // Call it afresh for each apply, since an apply moves the selection or passes it on to the
  // copies.
  HandleFrame Start() {
    const geometry::BoundsL b = view->selection.selBounds;
    return HandleFrameOfBounds(b, {(b.left + b.right) / 2, (b.top + b.bottom) / 2});
  }
  static TransformStep Move(int32_t dx) {
    TransformStep s;
    s.kind = dialogs::TRANSFORM_MOVE;
    s.value1 = dx;
    s.flag = 1;
    s.cartesian = 1;
    return s;
  }
  std::vector<TransformStep> m_steps;
  // The chain is built on m_steps, so m_steps has to be declared before it.
  dialogs::CTransformChain m_chain{m_steps};
  std::unique_ptr<foundation::CScopedUpcalls> m_upcalls;
};

TEST_F(TransformApplyTest, ThePivotAndTheToolModeFollowTheSelectionAndItsRestrictions) {
  int16_t available = -1;
  EXPECT_EQ(UpdateRibbonPivot(view->selection, true, 0).valid, 0) << "no selection";
  EXPECT_EQ(GetTransformToolMode(view->selection, false, 0, available), 1);
  AddSelected(1);
  const_cast<document::CSymbol*>(document::GetFirst(view->selection))->SetPivotOffset({30, -20});
  // Restrictions 4 and 8 make the pivot invalid and 1 does not. The mode follows the rotate flag
  // alone, and the point is worked out even where it is not valid.
  const struct {
    bool rotate;
    uint32_t restrictions;
    int16_t valid, mode, available;
  } cases[] = {
      {true, 0, 1, 4, 1}, {true, 4, 0, 4, 0},  {true, 8, 0, 4, 0},
      {true, 1, 1, 4, 1}, {false, 0, 0, 1, 1}, {false, 4, 0, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rotate << " " << c.restrictions);
    const RibbonPivot& pivot = UpdateRibbonPivot(view->selection, c.rotate, c.restrictions);
    // The offset counts from the symbol's centre: 50, 50 with 30, -20 gives 80, 30.
    EXPECT_EQ(pivot.point, (geometry::PointL{50 + 30, 50 - 20}));
    EXPECT_EQ(pivot.valid, c.valid);
    EXPECT_EQ(GetTransformToolMode(view->selection, c.rotate, c.restrictions, available), c.mode);
    EXPECT_EQ(available, c.available);
  }
  // Two symbols: the centre of both, no symbol's own offset.
  AddSelected(2);
  // The symbol added earlier is still selected and coincides with the first new one, so the bounds
  // run from 0 to 300 and the centre is 150, 50.
  EXPECT_EQ(UpdateRibbonPivot(view->selection, true, 0).point, (geometry::PointL{150, 50}));
  // One polyline alone is the warp-able kind.
  view->selection.Clear();
  auto* line = new document::CGroupSymbol(new document::CLineShape({0, 0}, {500, 300}));
  Symbols().InsertSharedInList(nullptr, line);
  ToggleSymbolSelection(*view, 0, line, view->Page()->LayerAt(0));
  view->selection.Commit();
  EXPECT_EQ(GetTransformToolMode(view->selection, false, 0, available), 2);
}

TEST_F(TransformApplyTest, AThousandCopiesOfFiveAreMadeAndOneMoreIsRefusedWhole) {
  AddSelected(5);
  Step(Move(10));
  // One copy first, so that the history holds a step a refusal must leave alone.
  ASSERT_EQ(ApplyTransformWithCopies(*view, m_chain, Start(), 1, false), 1);
  EXPECT_EQ(Symbols().GetCount(), 10u);
  EXPECT_EQ(foundation::EditStateContext().undoNameId, document::UNDO_TRANSFORMATION);
  const uint32_t records = document::GetActiveHistory()->RecordCount();
  ASSERT_GT(records, 0u);
  // 1001 copies of five symbols would make 5005. The refusal shows one message and leaves both the
  // symbols and the history as they were.
  EXPECT_EQ(ApplyTransformWithCopies(*view, m_chain, Start(), 1001, false), 0);
  EXPECT_EQ(g_messages.size(), 1u);
  EXPECT_EQ(Symbols().GetCount(), 10u);
  EXPECT_EQ(document::GetActiveHistory()->RecordCount(), records);

  ASSERT_EQ(ApplyTransformWithCopies(*view, m_chain, Start(), 1000, false), 1);
  EXPECT_EQ(g_messages.size(), 1u);
  ASSERT_EQ(Symbols().GetCount(), 5010u);
  EXPECT_EQ(document::CountSelected(view->selection), 5000u);
  // The last copy stands 1000 steps on from the last selection's right-hand symbol.
  const geometry::BoundsL last =
      document::SymbolList::GetAt(Symbols().GetTailPosition())->GetBounds();
  // The right-hand square starts at 800, the first apply put its copy at 810, and 1000 steps of 10
  // from there end at 10810.
  EXPECT_EQ(last.left, 800 + 10 + 10000);
  EXPECT_EQ(last.right, 900 + 10 + 10000);
}

TEST_F(TransformApplyTest, InPlaceGroupedAndRefusedApplies) {
  AddSelected(2);
  // In place: the selection moves, one step.
  Step(Move(1000));
  ASSERT_EQ(ApplyTransformWithCopies(*view, m_chain, Start(), 0, false), 1);
  EXPECT_EQ(Symbols().GetCount(), 2u);
  EXPECT_EQ(document::GetFirst(view->selection)->GetBounds().left, 1000);
  EXPECT_EQ(foundation::EditStateContext().undoNameId, document::UNDO_TRANSFORMATION);
  // Command 512 undoes and 513 below redoes. The left edge back at 0 also gives the grouped apply
  // its starting place.
  SendMessage(frame, WM_COMMAND, 512, MAKELONG(0, 1));
  SettleForTests();
  EXPECT_EQ(document::GetFirst(view->selection)->GetBounds().left, 0);
  // Three copies grouped: one new picture of six symbols, one step.
  ASSERT_EQ(ApplyTransformWithCopies(*view, m_chain, Start(), 3, true), 1);
  EXPECT_EQ(Symbols().GetCount(), 3u);
  SendMessage(frame, WM_COMMAND, 512, MAKELONG(0, 1));
  SettleForTests();
  EXPECT_EQ(Symbols().GetCount(), 2u);
  SendMessage(frame, WM_COMMAND, 513, MAKELONG(0, 1));
  SettleForTests();
  ASSERT_EQ(Symbols().GetCount(), 3u);
  EXPECT_EQ(document::GetSymbolType(document::GetFirst(view->selection)),
            document::SYMTYPE_METAFILE);
  const auto* picture =
      dynamic_cast<const document::CMetafileSymbol*>(document::GetFirst(view->selection));
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->Children().GetCount(), 6u);
  // Copies far beyond the page are refused.
  const uint32_t records = document::GetActiveHistory()->RecordCount();
  Step(Move(2000000));
  EXPECT_EQ(ApplyTransformWithCopies(*view, m_chain, Start(), 1, false), 0);
  // This is the first message of the whole test: none of the accepted applies showed one.
  EXPECT_EQ(g_messages.size(), 1u);
  EXPECT_EQ(Symbols().GetCount(), 3u);
  EXPECT_EQ(document::GetActiveHistory()->RecordCount(), records);
}

TEST_F(TransformApplyTest, AKindASelectedSymbolRefusesChangesNothing) {
  auto* bitmap = new document::CBitmapSymbol(nullptr, {0, 0, 9, 9}, {0, 0, 1000, 1000});
  Symbols().InsertSharedInList(nullptr, bitmap);
  ToggleSymbolSelection(*view, 0, bitmap, view->Page()->LayerAt(0));
  view->selection.Commit();
  TransformStep turn;
  turn.kind = dialogs::TRANSFORM_ROTATE;
  turn.value1 = 450;
  Step(turn);
  const geometry::BoundsL before = bitmap->GetBounds();
  EXPECT_EQ(ApplyTransformWithCopies(*view, m_chain, Start(), 0, false), 0);
  EXPECT_EQ(g_messages.size(), 1u);
  // The bitmap was put straight into the list, which leaves no record, so a count of 0 means the
  // refused turn left none either.
  EXPECT_EQ(document::GetActiveHistory()->RecordCount(), 0u);
  EXPECT_EQ(document::GetFirst(view->selection)->GetBounds().right, before.right);
  // A move it takes.
  Step(Move(10));
  // The same bitmap accepts a move, so the refusal above came from the kind of step and not from
  // the symbol or the selection.
  EXPECT_EQ(ApplyTransformWithCopies(*view, m_chain, Start(), 0, false), 1);
}

}  // namespace
}  // namespace app
