// Paste Inside in the running program: the copied drawing is placed with the mouse inside the
// one selected closed shape, which then shows it as its fill, as one undo step.
#include "tools/pasteinside.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/commandmaps.h"
#include "app/drawview.h"
#include "app/editoperations.h"
#include "document/groupsymbol.h"
#include "document/metafilesymbol.h"
#include "document/page.h"
#include "document/pathshape.h"
#include "document/rectshape.h"
#include "document/symbolfill.h"
#include "document/undohistory.h"
#include "foundation/statecontext.h"
#include "framework/eventmap.h"
#include "graphics/colorrecord.h"
#include "graphics/interiorfill.h"
#include "ole/clipboard.h"
#include "platform/testkit/testkit.h"
#include "tools/tests/runningprogram.h"

namespace tools {
namespace {

using document::CSymbol;
using document::SymbolList;
using geometry::BoundsL;

// Takes the Paste Inside command through its whole course on a live drawing window. A test adds
// shapes to the current layer, copies a small drawing, selects a container, runs the command and
// works the mouse, then reads the container's fill and the undo history. The order counts:
// CopyDrawing changes the selection, so a container is selected after it. The tool comes from
// ProgramPasteInsideTool, a shared object, so its limits, offset and preview can be read during a
// drag and after it.
class PasteInside : public testing::RunningProgram {
 protected:
  app::CDrawView* View() { return dynamic_cast<app::CDrawView*>(framework::GetActiveToolView()); }
  SymbolList& Symbols() { return View()->CurrentLayer()->Symbols(); }
  // The new symbol is left unselected. With solidRed it starts with a plain red fill, so a test
  // can later tell an untouched container from one that was pasted into by its fill kind.
  const CSymbol* Add(document::CShape* shape, bool solidRed = false) {
    auto* symbol = new document::CGroupSymbol(shape);
    if (solidRed) {
      const graphics::CSolidFill red(graphics::MakeRgbColor(255, 0, 0));
      symbol->SetAttr3(&red, 0);
    }
    EXPECT_NE(Symbols().InsertSharedInList(nullptr, symbol), nullptr);
    return symbol;
  }
  // Everything is deselected first because the loop toggles: each symbol must start unselected to
  // end up selected, and one listed twice would drop out again. The notification then lets the
  // commands see the new selection.
  void SelectOnly(std::initializer_list<const CSymbol*> symbols) {
    app::DeselectAllSymbols(View()->selection);
    for (const CSymbol* s : symbols)
      app::ToggleSymbolSelection(*View(), 0, s, View()->CurrentLayer());
    View()->selection.Commit();
    foundation::SelectionStateContext().NotifyChange(nullptr);
    Settle();
  }
  // Asks the command's own handler whether it is available: 1 for yes, 0 for no. A result of -1
  // means that no handler was found, which keeps a missing map entry apart from a refusal.
  int16_t Query() {
    framework::CEventTarget* target =
        framework::LookupEventMap(CMD_PASTE_INSIDE, app::FrameEventMap(), 1);
    return target ? target->HandleEvent(CMD_PASTE_INSIDE, framework::EVT_QUERY, nullptr, nullptr)
                  : -1;
  }
  // A drawing of one small rectangle copied to the clipboard; it stays in the drawing.
  void CopyDrawing() {
    // The size matters to the drag tests: half the width, 200, is how far the drawing's centre may
    // pass the container's edge.
    const CSymbol* copied = Add(new document::CRectShape({0, 0, 400, 200}));
    SelectOnly({copied});
    Command(515);
  }
  // Converts a rectangle of no size at p and takes its corner. The casts keep 16 bits, so the
  // device position must fit in that range.
  POINT DevicePoint(geometry::PointL p) {
    const BoundsL d = View()->DisplayContext().Transform().WorldToDeviceRect({p.x, p.y, p.x, p.y});
    return testkit::ClientPoint(View()->m_hWnd, int16_t(d.left), int16_t(d.top));
  }
  uint16_t UndoText() const { return foundation::EditStateContext().undoNameId; }
};

TEST_F(PasteInside, ADragPlacesTheCopiedDrawingInsideTheShapeAsOneStep) {
  CopyDrawing();
  const CSymbol* container = Add(new document::CRectShape({2000, 2000, 6000, 5000}), true);
  const CSymbol* open = Add(
      new document::CPathShape(0, std::vector<geometry::PointL>{{0, 0}, {900, 900}}.data(), 2, 0));
  // A closed shape beside a second symbol is refused, then the open path alone; only the closed
  // shape by itself is accepted.
  SelectOnly({container, open});
  EXPECT_EQ(Query(), 0);
  SelectOnly({open});
  EXPECT_EQ(Query(), 0);
  SelectOnly({container});
  ASSERT_EQ(Query(), 1);
  Command(CMD_PASTE_INSIDE);
  CPasteInsideTool* tool = ProgramPasteInsideTool();
  ASSERT_EQ(framework::GetCurrentTool(), tool);
  ASSERT_TRUE(tool->Pending());

  // Press at the container's centre, drag 1000 units right; the centre stays within the
  // container grown by half the drawing.
  const POINT from = DevicePoint({4000, 3500});
  const POINT to = DevicePoint({5000, 3500});
  const POINT far = DevicePoint({30000, 3500});
  testkit::MouseDown(from.x, from.y, 0);
  Settle();
  testkit::MouseMove(far.x, far.y);
  Settle();
  EXPECT_EQ(tool->DragLimits().right, 6000 + 200);
  // The centre starts at x 4000 and may go no further than 6000 + 200 = 6200, so the offset stops
  // at 2200 although the pointer is at 30000.
  EXPECT_DOUBLE_EQ(tool->DragOffset().matrix.dx, 2200);
  // The pointer rested (the idle queue ran the clock on): the drawing itself is drawn.
  EXPECT_EQ(tool->PreviewCount(), 1);
  testkit::MouseMove(to.x, to.y);
  Settle();
  // The drawing's centre follows the tracked (snapped) point.
  const double dx = tool->DragOffset().matrix.dx, dy = tool->DragOffset().matrix.dy;
  // The pointer moved 1000 units, but snapping may shift the result. Only a lower bound is
  // checked, and the offset actually reached is kept for the tile check below.
  EXPECT_GT(dx, 500);
  testkit::MouseUp(to.x, to.y, 0);
  Settle();
  EXPECT_NE(framework::GetCurrentTool(), tool);
  // What the preview drew was taken off, and its timer is gone.
  EXPECT_EQ(tool->PreviewCount(), 0);
  EXPECT_FALSE(tool->PreviewTimerSet());

  const CSymbol* filled = document::GetFirst(View()->selection);
  ASSERT_NE(filled, nullptr);
  const auto* fill = dynamic_cast<const document::CSymbolFill*>(filled->GetAttr3());
  ASSERT_NE(fill, nullptr);
  EXPECT_EQ(fill->opaque, 1);
  // The container's former red lives on as the back colour of the new opaque fill.
  EXPECT_EQ(fill->GetBackColor()->value[0], 255);
  EXPECT_EQ(fill->GetBackColor()->value[1], 0);
  ASSERT_NE(fill->Symbol(), nullptr);
  // The tile's offset in percent of the container.
  EXPECT_EQ(fill->tile.offsetX, std::lround(dx * 100 / 4000));
  // Each axis is measured against its own extent, 4000 across and 3000 down: an offset of 1000
  // would give 25 percent across and 33 down.
  EXPECT_EQ(fill->tile.offsetY, std::lround(dy * 100 / 3000));
  EXPECT_EQ(UndoText(), document::UNDO_STYLE_CHANGE);
  // One undo must bring the solid fill back. The symbol is taken from the selection again instead
  // of trusting the earlier pointer.
  Command(512);
  filled = document::GetFirst(View()->selection);
  ASSERT_NE(filled, nullptr);
  EXPECT_EQ(filled->GetAttr3()->Kind(), graphics::FILLKIND_SOLID);
}

TEST_F(PasteInside, AClickKeepsItCentredAndAContainerWithoutWidthStillHasARange) {
  CopyDrawing();
  const CSymbol* container = Add(new document::CRectShape({3000, 2000, 3000, 5000}));
  SelectOnly({container});
  ASSERT_EQ(Query(), 1);
  Command(CMD_PASTE_INSIDE);
  CPasteInsideTool* tool = ProgramPasteInsideTool();
  ASSERT_EQ(framework::GetCurrentTool(), tool);
  // The press is 500 units away from the container's centre at y 3500, yet the offsets below stay
  // 0: a click does not pull the drawing to the pointer.
  const POINT at = DevicePoint({3000, 3000});
  testkit::MouseDown(at.x, at.y, 0);
  testkit::MouseUp(at.x, at.y, 0);
  Settle();
  // Left and right are both 3000, and the tool counts that as a width of 1. The range is then 1
  // plus the drawing's full width, 1 + 400 = 401.
  EXPECT_EQ(tool->ContainerBounds().right - tool->ContainerBounds().left, 1);
  EXPECT_EQ(tool->DragLimits().right - tool->DragLimits().left, 1 + 400);
  const CSymbol* filled = document::GetFirst(View()->selection);
  ASSERT_NE(filled, nullptr);
  const auto* fill = dynamic_cast<const document::CSymbolFill*>(filled->GetAttr3());
  ASSERT_NE(fill, nullptr);
  EXPECT_EQ(fill->tile.offsetX, 0);
  EXPECT_EQ(fill->tile.offsetY, 0);
}

TEST_F(PasteInside, TheCommandAgainLeavesTheToolWithoutPasting) {
  CopyDrawing();
  const CSymbol* container = Add(new document::CRectShape({2000, 2000, 6000, 5000}), true);
  SelectOnly({container});
  // Counted after the setup, so that only steps added by the command itself would show.
  const int16_t steps = document::GetActiveHistory()->Steps();
  Command(CMD_PASTE_INSIDE);
  ASSERT_EQ(framework::GetCurrentTool(), ProgramPasteInsideTool());
  Command(CMD_PASTE_INSIDE);
  EXPECT_NE(framework::GetCurrentTool(), ProgramPasteInsideTool());
  EXPECT_EQ(container->GetAttr3()->Kind(), graphics::FILLKIND_SOLID);
  EXPECT_EQ(document::GetActiveHistory()->Steps(), steps);
}

TEST_F(PasteInside, DamagedDrawingDataOnTheClipboardPastesNothing) {
  const CSymbol* container = Add(new document::CRectShape({2000, 2000, 6000, 5000}), true);
  SelectOnly({container});
  ole::CClipboard* clipboard = ole::GetClipboard();
  ASSERT_NE(clipboard, nullptr);
  ASSERT_TRUE(OpenClipboard(0));
  EmptyClipboard();
  // The block has to be unlocked before it is handed over, and once the clipboard has accepted it
  // the block is no longer the test's to free.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 64);
  char* bytes = static_cast<char*>(GlobalLock(block));
  for (int i = 0; i < 64; ++i) bytes[i] = char(0xA5 ^ i);
  GlobalUnlock(block);
  SetClipboardData(clipboard->nativeFormat, block);
  CloseClipboard();
  Settle();
  const int16_t steps = document::GetActiveHistory()->Steps();
  Command(CMD_PASTE_INSIDE);
  EXPECT_NE(framework::GetCurrentTool(), ProgramPasteInsideTool());
  EXPECT_EQ(container->GetAttr3()->Kind(), graphics::FILLKIND_SOLID);
  EXPECT_EQ(document::GetActiveHistory()->Steps(), steps);
}

}  // namespace
}  // namespace tools
