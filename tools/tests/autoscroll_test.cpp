// Dragging past the edge of a drawing window scrolls it one line per axis and move, and the
// drag goes on in what the window shows then: the rectangle tool's rectangle, the select
// tool's rubber band and a move of the selection reach beyond what was shown when the drag
// began. With Auto Scroll turned off the window stays where it is.
#include <gtest/gtest.h>

#include "app/drawview.h"
#include "app/editcommands.h"
#include "app/viewtransform.h"
#include "document/rectshape.h"
#include "document/selection.h"
#include "graphics/stockattributes.h"
#include "tools/tests/runningprogram.h"

namespace tools {
namespace {

using geometry::BoundsL;
using geometry::PointL;

class AutoScroll : public testing::RunningProgram {
 protected:
  struct Pixel {
    int x;
    int y;
  };
  static app::CDrawView* View() {
    return dynamic_cast<app::CDrawView*>(framework::GetActiveToolView());
  }
  static BoundsL Shown() { return View()->ClientRectWorld(); }
  static RECT Client() {
    RECT r{0, 0, 0, 0};
    GetClientRect(View()->m_hWnd, &r);
    return r;
  }
  document::CSymbol* AddRectangle(BoundsL r, bool select) {
    auto* symbol = new document::CGroupSymbol(new document::CRectShape(r, 0));
    foundation::SharedRef<document::CSymbol> hold(symbol);
    symbol->SetAttr3(graphics::StockSolidFill(), 0);
    document::SymbolList& list = View()->CurrentLayer()->Symbols();
    document::SymbolNode* node = list.InsertSharedInList(nullptr, symbol);
    View()->selection.Clear();
    if (select) View()->selection.SelectNode(0, list, node);
    View()->selection.Commit();
    foundation::SelectionStateContext().NotifyChange(nullptr);
    Settle();
    return symbol;
  }
  // A drag in the view's client pixels that goes on two pixels beyond its end before the
  // release; the end may lie outside the window.
  void DragClient(Pixel from, Pixel to) {
    const POINT a = testkit::ClientPoint(View()->m_hWnd, from.x, from.y);
    const POINT b = testkit::ClientPoint(View()->m_hWnd, to.x, to.y);
    testkit::MouseDown(a.x, a.y);
    // Each move is taken before the next, as a hand moves: the queue would merge them.
    for (int i = 1; i <= 4; ++i) {
      testkit::MouseMove(a.x + (b.x - a.x) * i / 4, a.y + (b.y - a.y) * i / 4);
      Settle();
    }
    testkit::MouseMove(b.x + 2, b.y + 2);
    Settle();
    testkit::MouseUp(b.x + 2, b.y + 2);
    app::PumpThroughTheApplicationForTests();
    Settle();
  }
  static BoundsL BoundsOf(const document::CSymbol* symbol) { return symbol->GetBounds(); }
};

TEST_F(AutoScroll, ADragPastTheCornerScrollsBothWaysAndTheDragGoesOnThere) {
  enum Kind { kRectangle, kRubberBand, kMove };
  const struct {
    const char* what;
    Kind kind;
  } cases[] = {{"rectangle tool", kRectangle},
               {"rubber band", kRubberBand},
               {"move of the selection", kMove}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Command(4608 + app::VIEWCMD_FULL_PAGE);
    const RECT client = Client();
    const BoundsL before = Shown();
    const int32_t width = geometry::RectWidthL(before);
    const int32_t height = geometry::RectHeightL(before);
    const Pixel from{client.right / 2, client.bottom / 2};
    // Four pixels beyond the corner: without scrolling a drag gains only those.
    const Pixel to{client.right + 4, client.bottom + 4};
    document::CSymbol* moved = nullptr;
    document::CSymbol* beyond = nullptr;
    BoundsL movedBefore{0, 0, 0, 0};
    if (c.kind == kRectangle) {
      View()->selection.Clear();
      Command(1291);
    } else {
      Command(316);
      // Less than a line beyond the shown corner, so that only a scrolled band holds it.
      beyond = AddRectangle({before.right + width / 32, before.bottom + height / 32,
                             before.right + width / 16, before.bottom + height / 16},
                            false);
      if (c.kind == kMove) {
        const BoundsL d{from.x - 3, from.y - 3, from.x + 3, from.y + 3};
        moved = AddRectangle(View()->DeviceToWorld(d), true);
        movedBefore = BoundsOf(moved);
      }
    }
    const size_t count = View()->CurrentLayer()->Symbols().GetCount();
    DragClient(from, to);
    const BoundsL after = Shown();
    EXPECT_GT(after.right, before.right);
    EXPECT_GT(after.bottom, before.bottom);
    switch (c.kind) {
      case kRectangle: {
        ASSERT_EQ(View()->CurrentLayer()->Symbols().GetCount(), count + 1);
        const BoundsL made =
            BoundsOf(View()->CurrentLayer()->Symbols().GetTailPosition()->data.Get());
        EXPECT_GT(made.right, before.right + width / 16);
        EXPECT_GT(made.bottom, before.bottom + height / 16);
        break;
      }
      case kRubberBand:
        EXPECT_TRUE(View()->selection.IsSelected(beyond));
        break;
      case kMove: {
        const BoundsL now = BoundsOf(moved);
        EXPECT_GT(now.left - movedBefore.left, width / 2 + width / 16);
        EXPECT_GT(now.top - movedBefore.top, height / 2 + height / 16);
        break;
      }
    }
    Command(app::EDIT_SELECT_ALL);
    Command(app::EDIT_DELETE);
  }
}

TEST_F(AutoScroll, WithAutoScrollOffTheWindowStaysAndAPointInsideScrollsNothing) {
  Command(4608 + app::VIEWCMD_FULL_PAGE);
  Command(1291);
  const RECT client = Client();
  const uint16_t flags = View()->DisplayFlags();
  View()->SetDisplayFlags(uint16_t(flags & ~app::VIEWFLAG_AUTOSCROLL));
  BoundsL before = Shown();
  DragClient({client.right / 2, client.bottom / 2}, {client.right + 4, client.bottom + 4});
  EXPECT_EQ(Shown(), before);
  View()->SetDisplayFlags(uint16_t(flags | app::VIEWFLAG_AUTOSCROLL));
  before = Shown();
  DragClient({client.right / 4, client.bottom / 4}, {client.right - 12, client.bottom - 12});
  EXPECT_EQ(Shown(), before);
}

}  // namespace
}  // namespace tools
