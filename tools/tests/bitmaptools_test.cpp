// The Bitmap Crop and Bitmap Trace tools: the image frame and the pixel conversions (in 64
// bits, a zero divisor changing nothing), and in the running program the two ribbon buttons,
// the crop drags with their undo, Reset Crop, the trace drag inserting its symbols as one undo
// step, and the messages of a failed trace.
#include "tools/bitmaptools.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/bitmapribbon.h"
#include "app/commandmaps.h"
#include "app/drawview.h"
#include "app/editcommands.h"
#include "app/ribbons.h"
#include "app/rightclick.h"
#include "buildpaths/testpaths.h"
#include "document/bitmapsymbol.h"
#include "document/bitmaptoolstate.h"
#include "document/rectshape.h"
#include "document/undohistory.h"
#include "foundation/statecontext.h"
#include "framework/eventmap.h"
#include "framework/statusline.h"
#include "imaging/imagedata.h"
#include "imaging/rasterrecord.h"
#include "platform/testkit/testkit.h"
#include "tools/rulerdrag.h"
#include "tools/tests/runningprogram.h"

namespace tools {
namespace {

using geometry::BoundsL;
using geometry::PointL;
using testing::RunningProgram;

// A 24-bit image of the picture ('.' white, 'r' red, 'b' blue).
imaging::CImageData* Image(const std::vector<std::string>& rows) {
  imaging::RasterRecord raster;
  EXPECT_TRUE(
      imaging::InitRasterRecord(int32_t(rows[0].size()), int32_t(rows.size()), 1, 24, raster));
  for (size_t y = 0; y < rows.size(); ++y) {
    uint8_t* row = raster.bitmap->rows.data() + y * size_t(raster.bytesPerRow);
    for (size_t x = 0; x < rows[y].size(); ++x) {
      const char c = rows[y][x];
      row[3 * x] = c == 'b' ? 0 : 255;
      row[3 * x + 1] = c == '.' ? 255 : 0;
      row[3 * x + 2] = c == 'r' ? 0 : 255;
    }
  }
  return new imaging::CImageData(raster, true);
}

foundation::SharedRef<document::CSymbol> Bitmap(imaging::CImageData* image, const BoundsL& crop,
                                                const BoundsL& place) {
  return foundation::SharedRef<document::CSymbol>(new document::CBitmapSymbol(image, crop, place));
}

const document::CBitmapSymbol& AsBitmap(const foundation::SharedRef<document::CSymbol>& s) {
  return static_cast<const document::CBitmapSymbol&>(*s);
}

TEST(BitmapConversions, TheImageFrameExtendsTheDisplayedPartByWhatTheCropCuts) {
  const std::vector<std::string> rows(5, std::string(10, '.'));
  const auto whole = Bitmap(Image(rows), {0, 0, 9, 4}, {1000, 2000, 1999, 2499});
  const BoundsL b = whole->GetBounds();
  const BoundsL frame = ImageFrameOfBitmap(AsBitmap(whole));
  EXPECT_EQ(frame.left, b.left);
  EXPECT_EQ(frame.top, b.top);
  EXPECT_EQ(frame.right, b.right + (b.right - b.left + 1) / 10);
  EXPECT_EQ(frame.bottom, b.bottom + (b.bottom - b.top + 1) / 5);
  // The right half shown: the frame reaches as far again to the left.
  const auto half = Bitmap(Image(rows), {5, 0, 9, 4}, {1000, 2000, 1499, 2499});
  const BoundsL h = half->GetBounds();
  const BoundsL halfFrame = ImageFrameOfBitmap(AsBitmap(half));
  EXPECT_EQ(halfFrame.left, h.left - (h.right - h.left + 1));
  // A crop of no width divides by nothing: the displayed rectangle stays.
  const auto thin = Bitmap(Image(rows), {3, 0, 2, 4}, {0, 0, 500, 500});
  EXPECT_EQ(ImageFrameOfBitmap(AsBitmap(thin)).left, thin->GetBounds().left);
}

TEST(BitmapConversions, LargeBitmapsMapWithoutOverflow) {
  // 5000 pixels over 20 inches: the products pass 32 bits.
  const std::vector<std::string> rows(2, std::string(5000, '.'));
  const auto wide = Bitmap(Image(rows), {0, 0, 4999, 1}, {0, 0, 508000, 2000});
  const auto& bitmap = AsBitmap(wide);
  const BoundsL b = wide->GetBounds();
  PointL points[2] = {{b.left + (b.right - b.left) / 2, b.top}, {b.right, b.bottom}};
  MapToImageRect(bitmap, points, 2);
  EXPECT_NEAR(points[0].x, 2499, 1);
  EXPECT_EQ(points[1].x, 4999);
  const BoundsL crop{0, 0, 4999, 1};
  const BoundsL pixels =
      FramePixels({b.left + 100000, b.top, b.right, b.bottom}, b, crop, {5000, 2});
  EXPECT_EQ(pixels.left, int32_t(int64_t(5000) * 100000 / (b.right - b.left + 1)));
  EXPECT_EQ(pixels.right, 4999);
  // Never past the image.
  const BoundsL beyond =
      FramePixels({b.left - 5000, b.top, b.right + 90000, b.bottom}, b, crop, {5000, 2});
  EXPECT_EQ(beyond.left, 0);
  EXPECT_EQ(beyond.right, 4999);
  BoundsL r{-10, 5, 900, 40};
  ClampRectToRect({0, 0, 100, 20}, r);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.right, 100);
  EXPECT_EQ(r.bottom, 20);
}

class BitmapToolsProgram : public RunningProgram {
 protected:
  app::CDrawView* View() { return dynamic_cast<app::CDrawView*>(framework::GetActiveToolView()); }
  // The bitmap placed in the view's layer and selected alone.
  const document::CBitmapSymbol* AddSelectedBitmap(const std::vector<std::string>& rows,
                                                   BoundsL place) {
    app::CDrawView* view = View();
    foundation::SharedRef<document::CSymbol> hold =
        Bitmap(Image(rows), {0, 0, int32_t(rows[0].size()) - 1, int32_t(rows.size()) - 1}, place);
    document::SymbolList& list = view->CurrentLayer()->Symbols();
    document::SymbolNode* node = list.InsertSharedInList(nullptr, hold.Get());
    view->selection.Clear();
    view->selection.SelectNode(0, list, node);
    view->selection.Commit();
    foundation::SelectionStateContext().NotifyChange(nullptr);
    Settle();
    return static_cast<const document::CBitmapSymbol*>(document::GetFirst(view->selection));
  }
  const document::CBitmapSymbol* Selected() { return SelectedBitmap(&View()->selection); }
  POINT Client(PointL p) {
    const BoundsL d = View()->DisplayContext().Transform().WorldToDeviceRect({p.x, p.y, p.x, p.y});
    return {int16_t(d.left), int16_t(d.top)};
  }
  void Drag(PointL from, PointL to) {
    const POINT a = Client(from), b = Client(to);
    const POINT p = testkit::ClientPoint(View()->Window(), a.x, a.y);
    const POINT q = testkit::ClientPoint(View()->Window(), b.x, b.y);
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
  size_t Symbols() { return View()->CurrentLayer()->Symbols().GetCount(); }
  // The selected bitmap's crop set directly, as an earlier crop left it.
  void ChangeCrop(const BoundsL& crop) {
    document::ForEachSelectedSymbol(
        [&](document::CSelection& s, const document::CSymbol*) -> int16_t {
          auto* own = static_cast<document::CBitmapSymbol*>(document::ReplaceCurrentSymbol(s));
          if (own) own->SetRects(crop, own->DestinationRect());
          return 1;
        },
        1, View()->selection);
  }
};

TEST_F(BitmapToolsProgram, TheTraceButtonTracesTheDraggedAreaAsOneUndoStep) {
  // Without a bitmap the button is off and the tool does not stay.
  Command(CMD_BITMAP_TRACE);
  EXPECT_NE(framework::GetCurrentTool(), ProgramTraceTool());
  AddSelectedBitmap({"..........", ".rrr......", ".rrr..bb..", ".rrr..bb..", ".........."},
                    {2000, 2000, 12000, 7000});
  Command(CMD_BITMAP_TRACE);
  ASSERT_EQ(framework::GetCurrentTool(), ProgramTraceTool());
  EXPECT_EQ(framework::GetStatusLine().ModeId(), kBitmapTraceMode);
  const BoundsL b = Selected()->GetBounds();
  const size_t before = Symbols();
  // A frame dragged past the bitmap is cut at its bounds.
  Drag({b.left + 10, b.top + 10}, {b.right + 3000, b.bottom + 3000});
  EXPECT_EQ(ProgramTraceTool()->ErrorCode(), 0);
  EXPECT_EQ(ProgramTraceTool()->Frame().right, b.right);
  EXPECT_EQ(ProgramTraceTool()->Frame().bottom, b.bottom);
  EXPECT_EQ(Symbols(), before + 2);
  EXPECT_EQ(document::CountSelected(View()->selection), 2u);
  EXPECT_EQ(foundation::EditStateContext().undoNameId, document::UNDO_BITMAP_TRACE);
  // Undo waits while the tool is current; after End Tracing it takes the trace back.
  Command(app::EDIT_UNDO);
  EXPECT_EQ(Symbols(), before + 2);
  Command(CMD_END_TRACING);
  Command(app::EDIT_UNDO);
  EXPECT_EQ(Symbols(), before);
  // A frame without width traces nothing.
  Command(CMD_BITMAP_TRACE);
  Drag({b.left + 10, b.top + 10}, {b.left + 10, b.bottom});
  EXPECT_EQ(Symbols(), before);
}

TEST_F(BitmapToolsProgram, TracedSymbolsGoJustInFrontOfTheBitmapAndBecomeTheSelection) {
  document::SymbolList& list = View()->CurrentLayer()->Symbols();
  auto* below = new document::CGroupSymbol(new document::CRectShape({0, 0, 500, 500}));
  list.InsertSharedInList(nullptr, below);
  const document::CBitmapSymbol* bitmap =
      AddSelectedBitmap({"..........", ".rrr......", ".rrr..bb..", ".rrr..bb..", ".........."},
                        {2000, 2000, 12000, 7000});
  ASSERT_TRUE(bitmap);
  auto* above = new document::CGroupSymbol(new document::CRectShape({100, 100, 900, 900}));
  list.InsertSharedInList(nullptr, above);
  auto order = [&] {
    std::vector<const document::CSymbol*> out;
    for (document::SymbolNode* n = list.GetHeadPosition(); n; n = document::SymbolList::Next(n))
      out.push_back(n->data.Get());
    return out;
  };
  auto selected = [&] {
    std::vector<const document::CSymbol*> out;
    document::ForEachSelected(
        [&](document::CSelection&, const document::CSymbol* symbol) -> int16_t {
          out.push_back(symbol);
          return 1;
        },
        View()->selection);
    return out;
  };
  Command(CMD_BITMAP_TRACE);
  ASSERT_EQ(framework::GetCurrentTool(), ProgramTraceTool());
  ASSERT_TRUE(ProgramTraceTool()->Flags() & CBitmapTraceTool::TRACEFLAG_NONE_PENDING);
  const BoundsL b = bitmap->GetBounds();
  Drag({b.left + 10, b.top + 10}, {b.right, b.bottom});
  ASSERT_EQ(ProgramTraceTool()->ErrorCode(), 0);
  // With no trace pending: between the bitmap and what stood above it, selected alone.
  std::vector<const document::CSymbol*> now = order();
  ASSERT_EQ(now.size(), 5u);
  EXPECT_EQ(now[0], below);
  EXPECT_EQ(now[1], bitmap);
  EXPECT_EQ(now[4], above);
  EXPECT_EQ(selected(), (std::vector<const document::CSymbol*>{now[2], now[3]}));
  Command(CMD_END_TRACING);
  Command(app::EDIT_UNDO);
  EXPECT_EQ(order(), (std::vector<const document::CSymbol*>{below, bitmap, above}));
  // With a trace pending they go on top of the layer.
  View()->selection.Clear();
  View()->selection.SelectNode(0, list, list.Find(bitmap));
  View()->selection.Commit();
  foundation::SelectionStateContext().NotifyChange(nullptr);
  Settle();
  Command(CMD_BITMAP_TRACE);
  ASSERT_EQ(framework::GetCurrentTool(), ProgramTraceTool());
  ProgramTraceTool()->TraceStep(0);
  ASSERT_FALSE(ProgramTraceTool()->Flags() & CBitmapTraceTool::TRACEFLAG_NONE_PENDING);
  const BoundsL frame{b.left + 10, b.top + 10, b.right, b.bottom};
  EXPECT_EQ(ProgramTraceTool()->RunBitmapTrace(*bitmap, &frame), 0);
  now = order();
  ASSERT_EQ(now.size(), 5u);
  EXPECT_EQ(now[0], below);
  EXPECT_EQ(now[1], bitmap);
  EXPECT_EQ(now[2], above);
}

TEST_F(BitmapToolsProgram, HideAndShowPutTheBitmapBackAtItsPlaceWhileTheEditCommandsWait) {
  document::SymbolList& list = View()->CurrentLayer()->Symbols();
  auto* below = new document::CGroupSymbol(new document::CRectShape({0, 0, 500, 500}));
  list.InsertSharedInList(nullptr, below);
  // Something on the clipboard, copied before the tool is current.
  View()->selection.Clear();
  View()->selection.SelectNode(0, list, list.Find(below));
  View()->selection.Commit();
  Command(515);
  const document::CBitmapSymbol* bitmap =
      AddSelectedBitmap({"....", ".rr.", ".rr.", "...."}, {2000, 2000, 6000, 6000});
  auto* above = new document::CGroupSymbol(new document::CRectShape({0, 9000, 500, 9500}));
  list.InsertSharedInList(nullptr, above);
  Command(CMD_BITMAP_TRACE);
  ASSERT_EQ(framework::GetCurrentTool(), ProgramTraceTool());
  EXPECT_EQ(TraceDisplayWord() & (TRACEDISPLAY_HIDDEN | TRACEDISPLAY_SHOWN), TRACEDISPLAY_SHOWN);
  const auto query = [&](uint16_t id) {
    framework::CEventTarget* target = framework::LookupEventMap(id, app::FrameEventMap(), 0);
    return target ? target->HandleEvent(id, framework::EVT_QUERY, nullptr, nullptr) : -1;
  };
  for (uint16_t id :
       {512, 513, 514, 515, 516, 519, 520, 521, 522, 523, 524, 525, 526, 528, 531, 535, 536}) {
    EXPECT_EQ(query(id), 0) << id;
  }
  EXPECT_EQ(query(517), 1);
  EXPECT_EQ(query(533), 1);
  EXPECT_EQ(query(CMD_HIDE_TRACED_BITMAP), 1);
  EXPECT_EQ(query(CMD_SHOW_TRACED_BITMAP), 0);
  EXPECT_EQ(query(CMD_TRACE_ALL), 1);

  Command(CMD_TRACE_MENU_HIDE);
  EXPECT_EQ(list.Find(bitmap), nullptr);
  EXPECT_EQ(list.GetCount(), 2u);
  EXPECT_EQ(TraceDisplayWord() & (TRACEDISPLAY_HIDDEN | TRACEDISPLAY_SHOWN), TRACEDISPLAY_HIDDEN);
  EXPECT_EQ(query(CMD_HIDE_TRACED_BITMAP), 0);
  EXPECT_EQ(query(CMD_SHOW_TRACED_BITMAP), 1);
  Command(CMD_SHOW_TRACED_BITMAP);
  ASSERT_EQ(list.GetCount(), 3u);
  // Back between the two rectangles, and selected.
  EXPECT_EQ(document::SymbolList::GetAt(document::SymbolList::Next(list.GetHeadPosition())),
            bitmap);
  EXPECT_EQ(document::GetFirst(View()->selection), bitmap);
  EXPECT_EQ(TraceDisplayWord() & (TRACEDISPLAY_HIDDEN | TRACEDISPLAY_SHOWN), TRACEDISPLAY_SHOWN);

  // Leaving the tool with the bitmap out puts it back too.
  Command(CMD_HIDE_TRACED_BITMAP);
  EXPECT_EQ(list.GetCount(), 2u);
  Command(CMD_END_TRACING);
  EXPECT_NE(framework::GetCurrentTool(), ProgramTraceTool());
  EXPECT_EQ(list.GetCount(), 3u);
  EXPECT_NE(list.Find(bitmap), nullptr);
}

// Closing the drawing while the trace tool holds its bitmap out: the tool puts the bitmap back
// while the drawing is still there (it once wrote into the freed drawing).
TEST_F(BitmapToolsProgram, ClosingTheDrawingWithTheTracedBitmapHiddenLetsTheToolGoFirst) {
  AddSelectedBitmap({"rr..", "rr.."}, {2000, 2000, 6000, 4000});
  Command(CMD_BITMAP_TRACE);
  ASSERT_EQ(framework::GetCurrentTool(), ProgramTraceTool());
  Command(CMD_HIDE_TRACED_BITMAP);
  ASSERT_EQ(Symbols(), 0u);
  ASSERT_EQ(app::DocumentWindowList().size(), 1u);
  app::CMDIChildFrame* window = app::DocumentWindowList().front();
  window->Document()->SetModified(0);
  window->Close(0);
  Settle();
  EXPECT_TRUE(app::DocumentWindowList().empty());
}

TEST_F(BitmapToolsProgram, TheRibbonsShowMenuHidesTheTracedBitmapUntilTracingEnds) {
  const document::CBitmapSymbol* bitmap =
      AddSelectedBitmap({"......", ".rr.b.", ".rr.b.", "......"}, {2000, 2000, 8000, 6000});
  Command(app::RIBBON_BITMAP);
  HWND ribbon = app::ProgramRibbon(app::RIBBON_BITMAP)->Body()->m_hWnd;
  ASSERT_TRUE(ribbon);
  const auto showEnabled = [&] {
    return IsWindowEnabled(GetDlgItem(ribbon, app::BMPRIBBON_SHOW)) != 0;
  };
  const auto menu = [&](uint16_t item) {
    SendMessage(ribbon, WM_COMMAND, item, 0);
    Settle();
  };
  document::SymbolList& list = View()->CurrentLayer()->Symbols();
  Command(CMD_BITMAP_TRACE);
  ASSERT_EQ(framework::GetCurrentTool(), ProgramTraceTool());
  // Nothing traced yet: nothing to hide.
  EXPECT_FALSE(showEnabled());
  const BoundsL b = bitmap->GetBounds();
  Drag({b.left + 10, b.top + 10}, {b.right - 10, b.bottom - 10});
  ASSERT_GT(list.GetCount(), 1u);
  EXPECT_TRUE(showEnabled());
  EXPECT_EQ(TraceDisplayWord(), TRACEDISPLAY_HIDDEN | TRACEDISPLAY_SHOWN);

  menu(app::BMPITEM_HIDE);
  EXPECT_EQ(list.Find(bitmap), nullptr);
  EXPECT_EQ(TraceDisplayWord(), TRACEDISPLAY_HIDDEN);
  EXPECT_TRUE(showEnabled());
  menu(app::BMPITEM_SHOW);
  EXPECT_NE(list.Find(bitmap), nullptr);
  EXPECT_TRUE(showEnabled());
  // Hidden when tracing ends: the bitmap is back, shown, and the menu is off again.
  menu(app::BMPITEM_HIDE);
  EXPECT_EQ(list.Find(bitmap), nullptr);
  Command(CMD_END_TRACING);
  EXPECT_NE(list.Find(bitmap), nullptr);
  EXPECT_EQ(TraceDisplayWord(), TRACEDISPLAY_SHOWN);
  EXPECT_FALSE(showEnabled());
  // Without the tool the menu's bit changes no drawing.
  const size_t count = list.GetCount();
  (void)document::StoreBitmapStateFlag(document::BITMAPSTATE_SHOWN, false);
  EXPECT_EQ(list.GetCount(), count);
  (void)document::StoreBitmapStateFlag(document::BITMAPSTATE_SHOWN, true);
}

TEST_F(BitmapToolsProgram, AClickTracesTheRegionUnderItAndShiftTheWholeBitmap) {
  const document::CBitmapSymbol* bitmap =
      AddSelectedBitmap({"..........", ".rrr......", ".rrr..bb..", ".rrr..bb..", ".........."},
                        {2000, 2000, 12000, 7000});
  const size_t before = Symbols();
  const auto click = [&](PointL at, bool shift) {
    // The bitmap selected again and the tool current, as the user starts each trace.
    document::SymbolList& list = View()->CurrentLayer()->Symbols();
    View()->selection.Clear();
    View()->selection.SelectNode(0, list, list.Find(bitmap));
    View()->selection.Commit();
    Command(CMD_BITMAP_TRACE);
    ASSERT_EQ(framework::GetCurrentTool(), ProgramTraceTool());
    platform::ClockAdvance(GetDoubleClickTime() + 10);
    const POINT c = Client(at);
    const POINT p = testkit::ClientPoint(View()->Window(), c.x, c.y);
    if (shift) testkit::KeyDown(VK_SHIFT);
    testkit::MouseDown(p.x, p.y, 0);
    testkit::MouseUp(p.x, p.y, 0);
    if (shift) testkit::KeyUp(VK_SHIFT);
    Settle();
  };
  const struct {
    PointL at;
    bool shift;
    size_t made;
  } cases[] = {
      {{4000, 4500}, false, 1},   // the red square under the point
      {{4000, 4500}, true, 2},    // every region
      {{20000, 4500}, false, 0},  // outside the bitmap
  };
  for (const auto& c : cases) {
    click(c.at, c.shift);
    EXPECT_EQ(Symbols(), before + c.made) << c.at.x << (c.shift ? " shift" : "");
    Command(CMD_END_TRACING);
    if (Symbols() > before) Command(app::EDIT_UNDO);
    EXPECT_EQ(Symbols(), before);
  }
}

TEST_F(BitmapToolsProgram, AFailedTraceShowsItsMessageAndChangesNothing) {
  struct Shown {
    static int16_t Box(const char* text, int16_t help, uint16_t, HWND) {
      Last() = {text, help};
      return IDOK;
    }
    static std::pair<std::string, int16_t>& Last() {
      static std::pair<std::string, int16_t> last;
      return last;
    }
  };
  foundation::Upcalls calls = foundation::GetUpcalls();
  calls.messageBox = &Shown::Box;
  foundation::CScopedUpcalls scoped(calls);
  const document::CBitmapSymbol* bitmap = AddSelectedBitmap({"r."}, {2000, 2000, 4000, 3000});
  Command(CMD_BITMAP_TRACE);
  ASSERT_EQ(framework::GetCurrentTool(), ProgramTraceTool());
  const size_t before = Symbols();
  // No image to read: not enough memory, as the engine answers for any failure.
  document::CBitmapSymbol empty(nullptr, {0, 0, 1, 0}, bitmap->GetBounds());
  EXPECT_EQ(ProgramTraceTool()->RunBitmapTrace(empty, nullptr), IDOK);
  EXPECT_EQ(ProgramTraceTool()->ErrorCode(), document::TRACE_OUT_OF_MEMORY);
  EXPECT_EQ(Shown::Last().first,
            "Not enough memory to trace the bitmap.  Please select a smaller area to trace or "
            "decrease the trace quality.");
  EXPECT_EQ(Shown::Last().second, kTraceMemoryHelp);
  EXPECT_EQ(Symbols(), before);
}

TEST_F(BitmapToolsProgram, TooManySymbolsStopTheTraceWithItsMessage) {
  struct Shown {
    static int16_t Box(const char*, int16_t help, uint16_t, HWND) {
      Help() = help;
      return IDOK;
    }
    static int16_t& Help() {
      static int16_t help;
      return help;
    }
  };
  foundation::Upcalls calls = foundation::GetUpcalls();
  calls.messageBox = &Shown::Box;
  foundation::CScopedUpcalls scoped(calls);
  // 71 x 71 squares of 2 pixels apart: more regions than a trace may make.
  std::vector<std::string> rows;
  for (int y = 0; y < 213; ++y) {
    std::string row;
    for (int x = 0; x < 213; ++x) row += (x % 3 < 2 && y % 3 < 2) ? 'r' : '.';
    rows.push_back(row);
  }
  AddSelectedBitmap(rows, {1000, 1000, 22300, 22300});
  SetTraceQuality(0);
  Command(CMD_BITMAP_TRACE);
  const size_t before = Symbols();
  ASSERT_EQ(ProgramTraceTool()->RunBitmapTrace(*Selected(), nullptr), IDOK);
  EXPECT_EQ(ProgramTraceTool()->ErrorCode(), document::TRACE_TOO_MANY_SYMBOLS);
  EXPECT_EQ(Shown::Help(), kTraceSymbolsHelp);
  EXPECT_EQ(Symbols(), before);
  SetTraceQuality(1);
}

TEST_F(BitmapToolsProgram, CropDragsCropTheBitmapWithUndoAndResetShowsTheWholeImage) {
  const std::vector<std::string> rows(10, std::string(20, 'r'));
  AddSelectedBitmap(rows, {2000, 2000, 21999, 11999});
  Command(CMD_BITMAP_CROP);
  ASSERT_EQ(framework::GetCurrentTool(), ProgramCropTool());
  EXPECT_EQ(framework::GetStatusLine().ModeId(), kBitmapCropMode);
  EXPECT_TRUE(ProgramCropTool()->ImageFrameShown());
  const BoundsL b = Selected()->GetBounds();
  // The right edge's handle dragged to the middle: the right half is cut away.
  const int32_t middleY = b.top + (b.bottom - b.top) / 2;
  const int32_t middleX = b.left + (b.right - b.left) / 2;
  Drag({b.right, middleY}, {middleX, middleY});
  const BoundsL crop = CropRectOfBitmap(*Selected());
  EXPECT_EQ(crop.left, 0);
  EXPECT_NEAR(crop.right, 9, 1);
  EXPECT_EQ(crop.bottom, 9);
  // The frame follows the pointer onto the ruler grid.
  EXPECT_NEAR(Selected()->GetBounds().right, middleX, 1600);
  EXPECT_EQ(foundation::EditStateContext().undoNameId, document::UNDO_BITMAP_CROP);
  // Dragging the edge out beyond the image stops at the image's edge.
  const BoundsL cut = Selected()->GetBounds();
  Drag({cut.right, middleY}, {cut.right + 40000, middleY});
  EXPECT_EQ(CropRectOfBitmap(*Selected()).right, 19);
  // Undo waits until the crop ends.
  Command(app::EDIT_UNDO);
  EXPECT_EQ(CropRectOfBitmap(*Selected()).right, 19);
  Command(CMD_END_CROP);
  EXPECT_NE(framework::GetCurrentTool(), ProgramCropTool());
  Command(app::EDIT_UNDO);
  EXPECT_NEAR(CropRectOfBitmap(*Selected()).right, 9, 1);
  // Reset Crop: the whole image again, undone as a crop.
  Command(CMD_BITMAP_CROP);
  Command(CMD_RESET_CROP);
  EXPECT_EQ(CropRectOfBitmap(*Selected()).right, 19);
  EXPECT_NEAR(Selected()->GetBounds().right, b.right, 1000);
  EXPECT_EQ(foundation::EditStateContext().undoNameId, document::UNDO_BITMAP_CROP);
  Command(CMD_END_CROP);
  Command(app::EDIT_UNDO);
  EXPECT_NEAR(CropRectOfBitmap(*Selected()).right, 9, 1);
}

// The right button in the crop and trace tools drops their commands; each of the menu's
// buttons is enabled by the tool as the menu asks the main window, and chosen it goes there.
TEST_F(BitmapToolsProgram, TheCropAndTraceToolsRightButtonOffersTheirCommands) {
  AddSelectedBitmap({"rr..", "rr.."}, {2000, 2000, 6000, 4000});
  const struct {
    uint16_t tool;
    uint16_t menu;
    std::vector<uint16_t> enabled;
  } cases[] = {{CMD_BITMAP_CROP, kCropMenuTemplate, {CMD_RESET_CROP, CMD_END_CROP}},
               {CMD_BITMAP_TRACE,
                kTraceMenuTemplate,
                {CMD_TRACE_ALL, CMD_HIDE_TRACED_BITMAP, CMD_END_TRACING}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tool);
    Command(c.tool);
    ASSERT_NE(framework::GetCurrentTool(), nullptr);
    const auto* menu = dynamic_cast<const app::CRightClickTarget*>(
        app::GetActiveDrawView()->Tracker().SecondaryTarget());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->MouseMenuTemplate(), c.menu);
    for (uint16_t id : c.enabled) {
      framework::CEventTarget* target = framework::LookupEventMap(id, app::FrameEventMap(), 0);
      ASSERT_NE(target, nullptr) << id;
      EXPECT_EQ(target->HandleEvent(id, framework::EVT_QUERY, nullptr, nullptr), 1) << id;
    }
    // The last item ends the tool, as chosen from the menu.
    PostMessage(frame, WM_COMMAND, c.enabled.back(), 0);
    Settle();
    EXPECT_NE(framework::GetCurrentTool(),
              c.tool == CMD_BITMAP_CROP ? static_cast<framework::CToolBase*>(ProgramCropTool())
                                        : ProgramTraceTool());
  }
}

TEST_F(BitmapToolsProgram, TheBitmapRibbonsButtonsReachTheTools) {
  AddSelectedBitmap({"rr..", "rr.."}, {2000, 2000, 6000, 4000});
  Command(app::RIBBON_BITMAP);
  app::CRibbon* ribbon = app::ProgramRibbon(app::RIBBON_BITMAP);
  ASSERT_NE(ribbon, nullptr);
  ASSERT_TRUE(ribbon->Body() && ribbon->Body()->m_hWnd);
  HWND body = ribbon->Body()->m_hWnd;
  ClickControl(GetDlgItem(body, CMD_BITMAP_CROP));
  ASSERT_EQ(framework::GetCurrentTool(), ProgramCropTool());
  // Reset Crop on a bitmap cropped to its left half: the whole image again, as a crop step.
  ChangeCrop({0, 0, 1, 1});
  ClickControl(GetDlgItem(body, CMD_RESET_CROP));
  EXPECT_EQ(CropRectOfBitmap(*Selected()).right, 3);
  EXPECT_EQ(foundation::EditStateContext().undoNameId, document::UNDO_BITMAP_CROP);
  ClickControl(GetDlgItem(body, CMD_BITMAP_TRACE));
  EXPECT_EQ(framework::GetCurrentTool(), ProgramTraceTool());
}

TEST_F(BitmapToolsProgram, AViewWithGuidesACroppedBitmapAndACropFrameBeingDragged) {
  std::vector<std::string> rows;
  for (int y = 0; y < 12; ++y) {
    std::string row;
    for (int x = 0; x < 24; ++x) row += (x < 8) ? 'r' : (y < 6 ? 'b' : '.');
    rows.push_back(row);
  }
  AddSelectedBitmap(rows, {5000, 5000, 52999, 28999});
  AddGuide(*View(), {0, 3000}, true);
  AddGuide(*View(), {60000, 0}, false);
  Command(CMD_BITMAP_CROP);
  ASSERT_EQ(framework::GetCurrentTool(), ProgramCropTool());
  const BoundsL b = Selected()->GetBounds();
  // The left edge's handle dragged in a third: the bitmap shows its blue and white part.
  const int32_t middleY = b.top + (b.bottom - b.top) / 2;
  Drag({b.left, middleY}, {b.left + (b.right - b.left) / 3, middleY});
  ASSERT_GT(CropRectOfBitmap(*Selected()).left, 0);
  // The bottom edge's handle on its way up.
  const BoundsL cut = Selected()->GetBounds();
  const int32_t middleX = cut.left + (cut.right - cut.left) / 2;
  // Just below the edge, where the handle's glyph hangs.
  const POINT a = testkit::ClientPoint(View()->Window(), Client({middleX, cut.bottom}).x,
                                       int16_t(Client({middleX, cut.bottom}).y + 2));
  const POINT c = testkit::ClientPoint(View()->Window(), Client({middleX, cut.bottom - 8000}).x,
                                       Client({middleX, cut.bottom - 8000}).y);
  testkit::MouseDown(a.x, a.y, 0);
  Settle();
  testkit::MouseMove(a.x, (a.y + c.y) / 2);
  Settle();
  testkit::MouseMove(c.x, c.y);
  Settle();
  EXPECT_EQ(ProgramCropTool()->DragState(), CBitmapCropTool::CROP_EDGES);
  RECT r;
  GetWindowRect(View()->m_hWnd, &r);
  EXPECT_EQ(testkit::CompareWithReference(testkit::ScreenArea(r),
                                          std::string(INKSTRA_TEST_DATA) + "/tools/cropdrag.png"),
            "");
  testkit::MouseUp(c.x, c.y, 0);
  Settle();
}

}  // namespace
}  // namespace tools
