// The pointer commands in the running editor: a guide toggled at the published point, the
// ruler origin set there, and a click replayed at it selecting the symbol under it.
#include "app/pointercommands.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/application.h"
#include "app/documentwindow.h"
#include "app/drawview.h"
#include "app/globalobjects.h"
#include "app/mainframe.h"
#include "app/tests/drawingprogram.h"
#include "document/groupsymbol.h"
#include "document/page.h"
#include "document/rectshape.h"
#include "foundation/taskregistry.h"
#include "framework/toolcontexts.h"
#include "graphics/marklist.h"
#include "platform/testkit/testkit.h"

namespace app {
namespace {

class PointerCommandTest : public DrawingProgramTest {
 protected:
  void TearDown() override {
    // The position context is shared by the whole program, so the point a test published is
    // cleared before the next one starts.
    framework::PositionContext().point = {0, 0};
    DrawingProgramTest::TearDown();
  }
  void Command(uint16_t id) {
    SendMessage(frame, WM_COMMAND, id, MAKELONG(0, 1));
    SettleForTests();
  }
  // The published point, relative to the ruler origin.
  void At(geometry::PointL p) {
    // Takes a point in world units and publishes its distance from the ruler origin: with the
    // origin at (1000, 500), the point (3000, 2500) is published as (2000, 2000).
    const geometry::PointL origin = view->PageOrigin();
    framework::PositionContext().point = {p.x - origin.x, p.y - origin.y};
  }
  // The middle of the visible part of the page in world units, so whatever a test places there
  // lies inside the window.
  geometry::PointL Middle() const {
    const geometry::BoundsL c = view->ClientRectWorld();
    return {(c.left + c.right) / 2, (c.top + c.bottom) / 2};
  }
};

TEST_F(PointerCommandTest, AGuideIsToggledAtThePointAndTheOtherKindAddedThere) {
  graphics::CMarkList& guides = window->Document()->GuideMarks();
  const geometry::PointL m = Middle();
  At(m);
  Command(POINTER_VERTICAL_GUIDE);
  ASSERT_EQ(guides.Count(), 1);
  EXPECT_EQ(graphics::MarkGlyph(guides.Kind(0)), graphics::MARKGLYPH_GUIDE_V);
  // The same command at the same point takes the guide away again instead of adding a second one.
  Command(POINTER_VERTICAL_GUIDE);
  EXPECT_EQ(guides.Count(), 0);
  Command(POINTER_VERTICAL_GUIDE);
  // A guide of the other kind at the same point is no match for the toggle: both stay, the new one
  // after the old.
  Command(POINTER_HORIZONTAL_GUIDE);
  ASSERT_EQ(guides.Count(), 2);
  EXPECT_EQ(graphics::MarkGlyph(guides.Kind(1)), graphics::MARKGLYPH_GUIDE_H);
}

TEST_F(PointerCommandTest, TheOriginIsSetAndAClickSelectsAtThePoint) {
  const geometry::PointL m = Middle();
  // A square of 4000 units centred on the point, so the click lands well inside the symbol.
  const geometry::BoundsL box = {m.x - 2000, m.y - 2000, m.x + 2000, m.y + 2000};
  auto* symbol = foundation::TryNewShared<document::CGroupSymbol>(
      foundation::TryNewShared<document::CRectShape>(box, 0));
  // A reference of the test's own, beside the one the layer takes on insertion.
  foundation::SharedRef<document::CSymbol> held(symbol);
  view->Page()->LayerAt(0)->Symbols().InsertSharedInList(nullptr, symbol);
  InvalidateView(*view);
  SettleForTests();
  At(m);
  Command(POINTER_CLICK);
  EXPECT_EQ(document::CountSelected(view->selection), 1u);
  // Published again so that the second command does not depend on what the click left in the
  // context.
  At(m);
  Command(POINTER_SET_ORIGIN);
  // The published point is relative to the old origin, so the command has to add that origin back.
  // With an old origin of (1000, 500) and a published (2000, 2000), the new one must be (3000,
  // 2500).
  EXPECT_EQ(view->PageOrigin(), m);
}

}  // namespace
}  // namespace app
