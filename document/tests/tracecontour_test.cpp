// Symbols from traced contours: noise dropped, contours mapped onto the bitmap's place, the
// colours given, and the trace stopped by the symbol limit, by Esc (keeping what was made),
// by a lost job and by memory running short.
#include "document/tracecontour.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "document/bitmapsymbol.h"
#include "document/groupsymbol.h"
#include "document/pathshape.h"
#include "document/tests/editfixtures.h"
#include "graphics/interiorfill.h"
#include "imaging/dibimage.h"
#include "imaging/imagedata.h"
#include "platform/platform.h"
#include "win/user.h"

namespace document {
namespace {

using geometry::PointL;

class TraceTest : public test::EditTest {
 protected:
  void SetUp() override {
    EditTest::SetUp();
    job.view = &view;
    view.selection.owner = &job;
    SetTraceCurveMode(false);
    // Handle whatever an earlier test left in the queue (a window's repaint comes back until
    // it is painted).
    MSG msg;
    for (int i = 0; i < 1000 && PeekMessage(&msg, 0, 0, 0, PM_REMOVE); ++i) DispatchMessage(&msg);
  }
  void TearDown() override {
    job.symbols.ReleaseListItems();
    EditTest::TearDown();
  }
  // A square contour of side pixels.
  static std::vector<PointL> Square(int32_t side) {
    std::vector<PointL> p;
    for (int32_t i = 0; i < side; ++i) p.push_back({i, 0});
    for (int32_t i = 0; i < side; ++i) p.push_back({side, i});
    for (int32_t i = side; i > 0; --i) p.push_back({i, side});
    for (int32_t i = side; i >= 0; --i) p.push_back({0, i});
    return p;
  }
  int16_t Trace(const std::vector<PointL>& p) {
    return TraceContourCallback(0x0000FF, 0x00FF00, int32_t(p.size()), p.data(), job);
  }
  CTraceJob job;
};

TEST_F(TraceTest, NoiseIsDroppedAndContoursBecomeSymbols) {
  job.noise = 2;
  const std::vector<PointL> speck = {{0, 0}, {1, 0}, {1, 1}};
  EXPECT_EQ(Trace(speck), 1);
  EXPECT_EQ(job.symbols.GetCount(), 0u);
  EXPECT_EQ(Trace(Square(20)), 1);
  ASSERT_EQ(job.symbols.GetCount(), 1u);
  const CSymbol* made = SymbolList::GetAt(job.symbols.GetTailPosition());
  const CPathShape* path = AsPathShape(GetShapeOfShapeSymbol(made));
  ASSERT_NE(path, nullptr);
  EXPECT_LT(path->GetPointCount(), 20 * 4);
  ASSERT_NE(made->GetAttr3(), nullptr);
  // The colour-only call recolours the last symbol.
  EXPECT_EQ(TraceContourCallback(0x000080, 0x000040, 0, nullptr, job), 1);
  const graphics::CInteriorFill* fill =
      SymbolList::GetAt(job.symbols.GetTailPosition())->GetAttr3();
  ASSERT_NE(fill, nullptr);
  ASSERT_NE(fill->GetForeColor(), nullptr);
  EXPECT_EQ(fill->GetForeColor()->value[0], 0x80);
  // Curves: the contour is fitted with Bezier nodes.
  SetTraceCurveMode(true);
  EXPECT_EQ(Trace(Square(30)), 1);
  const CPathShape* curve =
      AsPathShape(GetShapeOfShapeSymbol(SymbolList::GetAt(job.symbols.GetTailPosition())));
  ASSERT_NE(curve, nullptr);
  EXPECT_EQ((curve->GetPointCount() - 1) % 3, 0);
  EXPECT_EQ(curve->GetNodeKind(1), geometry::NODE_BEZIER_CONTROL);
  // Fewer than two points make nothing.
  EXPECT_EQ(TraceContourCallback(0, 0, 1, speck.data(), job), 1);
  CTraceJob empty;
  EXPECT_EQ(TraceContourCallback(0, 0, 0, nullptr, empty), 0);
}

TEST_F(TraceTest, ContoursAreMappedOntoTheBitmap) {
  auto dib = std::make_unique<imaging::DibImage>();
  ASSERT_TRUE(imaging::InitDibImage(4, 4, 24, nullptr, nullptr, 0, 0, 0, 0, 0, 0, *dib));
  foundation::SharedRef<CSymbol> bitmap(
      new CBitmapSymbol(new imaging::CImageData(graphics::MakeImageRef(std::move(dib))),
                        {0, 0, 100, 50}, {1000, 2000, 1200, 2100}));
  geometry::AffineMatrix m;
  ASSERT_TRUE(TraceToDocumentMatrix(static_cast<const CBitmapSymbol&>(*bitmap), m));
  const geometry::BoundsL b = bitmap->GetBounds();
  EXPECT_DOUBLE_EQ(m.m11, (double(b.right) - b.left) / 100);
  EXPECT_DOUBLE_EQ(m.m22, (double(b.bottom) - b.top) / 50);
  EXPECT_DOUBLE_EQ(m.dx, b.left);
  job.bitmap = static_cast<const CBitmapSymbol*>(bitmap.Get());
  ASSERT_EQ(Trace(Square(20)), 1);
  const geometry::BoundsL placed =
      SymbolList::GetAt(job.symbols.GetTailPosition())->GetShapeBounds();
  EXPECT_GE(placed.left, b.left - 1);
  EXPECT_LE(placed.right, b.right + 1);
  // A source rectangle without width gives no matrix.
  CBitmapSymbol flat(nullptr, {5, 5, 5, 9}, {0, 0, 10, 10});
  EXPECT_FALSE(TraceToDocumentMatrix(flat, m));
}

TEST_F(TraceTest, TheTraceStops) {
  // The 5000th symbol stops the trace before a new one is made.
  foundation::SharedRef<CSymbol> one(new CGroupSymbol());
  for (uint32_t i = 0; i < kMostTracedSymbols; ++i) {
    ASSERT_NE(job.symbols.InsertSharedInList(nullptr, const_cast<CSymbol*>(one.Get())), nullptr);
  }
  EXPECT_EQ(Trace(Square(20)), 0);
  EXPECT_EQ(job.status, TRACE_TOO_MANY_SYMBOLS);
  EXPECT_EQ(job.symbols.GetCount(), kMostTracedSymbols);
  job.symbols.ReleaseListItems();
  job.status = TRACE_RUNNING;

  // A button press beeps once and is dropped; Esc cancels and keeps what was made.
  ASSERT_EQ(Trace(Square(20)), 1);
  const uint32_t beeps = platform::MessageBeepCount();
  PostMessage(0, WM_LBUTTONDOWN, 0, 0);
  PostMessage(0, WM_KEYDOWN, 'A', 0);
  ASSERT_EQ(Trace(Square(20)), 1);
  EXPECT_EQ(platform::MessageBeepCount(), beeps + 1);
  PostMessage(0, WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_EQ(Trace(Square(20)), 0);
  EXPECT_EQ(job.status, TRACE_CANCELLED);
  EXPECT_EQ(job.symbols.GetCount(), 2u);
  job.status = TRACE_RUNNING;

  // Memory running short stops it with its own status.
  platform::FailNth(platform::FAULT_GLOBAL_ALLOC, 1);
  EXPECT_EQ(Trace(Square(20)), 0);
  platform::ClearFaults();
  EXPECT_EQ(job.status, TRACE_OUT_OF_MEMORY);
  job.status = TRACE_RUNNING;
  std::vector<PointL> huge(8192, PointL{1, 1});
  EXPECT_EQ(Trace(huge), 0);
  EXPECT_EQ(job.status, TRACE_OUT_OF_MEMORY);
  job.status = TRACE_RUNNING;

  // A job that is no longer current makes nothing.
  view.selection.owner = nullptr;
  EXPECT_EQ(Trace(Square(20)), 0);
  EXPECT_EQ(job.status, TRACE_RUNNING);
  EXPECT_EQ(job.symbols.GetCount(), 2u);
}

TEST(TraceFilter, ShortContoursStayAndLongOnesAreThinned) {
  geometry::PointList four;
  const PointL p[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  ASSERT_TRUE(geometry::CPointList::Append(four, p, 4));
  FilterTraceContour(four, 0);
  EXPECT_EQ(four.count, 4);
  geometry::PointList line;
  for (int32_t i = 0; i <= 100; ++i) ASSERT_TRUE(geometry::CPointList::AppendPoint(line, {i, 0}));
  FilterTraceContour(line, 1);
  EXPECT_LT(line.count, 10);
  EXPECT_EQ(line[0], (PointL{0, 0}));
}

}  // namespace
}  // namespace document
