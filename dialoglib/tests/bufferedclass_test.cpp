// Painting off screen: the one bitmap all buffered controls share, and the
// cached control's own bitmap that is redrawn only when its look changed.
#include "dialoglib/bufferedclass.h"

#include <gtest/gtest.h>

#include "dialoglib/tests/framework_fixture.h"
#include "platform/platform.h"
#include "quilmar.h"

namespace {

using quilmar::CBufferedControlClass;
using quilmartest::FrameworkTest;

// Paints itself in one colour, counting the paints.
class CSolidClass : public quilmar::CBufferedControlClass {
 public:
  const char* GetClassName() override { return "QuilmarTestSolid"; }
  LRESULT GetMinSize() override { return 0; }
  void Draw(HDC dc, const RECT& client) override {
    ++draws;
    HBRUSH b = CreateSolidBrush(RGB(0, 128, 255));
    FillRect(dc, &client, b);
    DeleteObject(b);
  }
  int draws = 0;
};

// One object serves the whole program, as the class object must outlive the windows that draw
// through it.
CSolidClass& Solid() {
  static CSolidClass c;
  return c;
}

class CCachedProbe : public quilmar::CCachedControlClass {
 public:
  const char* GetClassName() override { return "QuilmarTestCached"; }
  LRESULT GetMinSize() override { return 0; }
  void Draw(HDC dc, const RECT& client) override {
    ++draws;
    FillRect(dc, &client, HBRUSH(GetStockObject(BLACK_BRUSH)));
  }
  LRESULT OnUserMessage() override {
    // Both steps are needed: InvalidateRect alone would repaint from the bitmap already held, as
    // the test below shows. Other messages go on to the base class.
    if (Message() == WM_USER + 1) {
      InvalidateCache();
      InvalidateRect(Window(), nullptr, FALSE);
      return 0;
    }
    return CCachedControlClass::OnUserMessage();
  }
  int draws = 0;
};

CCachedProbe& Cached() {
  static CCachedProbe c;
  return c;
}

// Reads what is really on the window, so pending paints must be pumped before the call.
COLORREF PixelOf(HWND hwnd, int x, int y) {
  HDC dc = GetDC(hwnd);
  COLORREF c = GetPixel(dc, x, y);
  ReleaseDC(hwnd, dc);
  return c;
}

bool SameSize(SIZE a, int cx, int cy) {
  return a.cx == cx && a.cy == cy;
}

TEST_F(FrameworkTest, BufferedWindowsShareOneBitmapAsLargeAsTheLargest) {
  Register(Solid());
  HWND parent = Parent();
  // Twice, so that the second round shows that nothing stays behind.
  size_t objects[2] = {0, 0};
  for (int round = 0; round < 2; ++round) {
    HWND a = Child("QuilmarTestSolid", parent, 0, 0, 40, 20, 1);
    EXPECT_TRUE(SameSize(CBufferedControlClass::SharedBitmapSize(), 40, 20));
    HWND b = Child("QuilmarTestSolid", parent, 50, 0, 100, 30, 2);
    EXPECT_TRUE(SameSize(CBufferedControlClass::SharedBitmapSize(), 100, 30));
    EXPECT_EQ(CBufferedControlClass::BufferedWindows(), 2);
    BITMAP bm{};
    // Asks GDI for the real bitmap's dimensions, so that the recorded size and the bitmap cannot
    // drift apart unnoticed.
    ASSERT_TRUE(GetObject(CBufferedControlClass::SharedBitmap(), sizeof bm, &bm));
    EXPECT_EQ(bm.bmWidth, 100);
    EXPECT_EQ(bm.bmHeight, 30);
    // A smaller size changes nothing.
    MoveWindow(b, 50, 0, 60, 10, TRUE);
    // The bitmap does not shrink with its largest window: b is now 60 by 10, yet 100 by 30 stays.
    EXPECT_TRUE(SameSize(CBufferedControlClass::SharedBitmapSize(), 100, 30));
    testkit::PumpMessages();
    EXPECT_EQ(PixelOf(a, 5, 5), RGB(0, 128, 255));

    DestroyWindow(a);
    // Window b still needs the bitmap. It goes when the count of buffered windows falls to zero,
    // not when some window is destroyed.
    EXPECT_NE(CBufferedControlClass::SharedBitmap(), 0);
    DestroyWindow(b);
    EXPECT_EQ(CBufferedControlClass::SharedBitmap(), 0);
    EXPECT_EQ(CBufferedControlClass::BufferedWindows(), 0);
    testkit::PumpMessages();
    objects[round] = platform::OpenGdiObjects();
  }
  // Compares two rounds with each other instead of with a count from before, so objects that are
  // made once and kept do not look like a leak.
  EXPECT_EQ(objects[1], objects[0]);

  Child("QuilmarTestSolid", parent, 0, 0, 50, 10, 3);
  // The size starts afresh after the last window has gone; a remembered 100 by 30 would show here.
  EXPECT_TRUE(SameSize(CBufferedControlClass::SharedBitmapSize(), 50, 10));
}

TEST_F(FrameworkTest, TheCachedControlRedrawsOnlyWhenItsLookChanged) {
  Register(Cached());
  HWND a = Child("QuilmarTestCached", Parent(), 0, 0, 30, 30);
  testkit::PumpMessages();
  // Creation may draw more than once, so the later counts are taken relative to this one.
  const int first = Cached().draws;
  EXPECT_GE(first, 1);
  InvalidateRect(a, nullptr, TRUE);
  testkit::PumpMessages();
  EXPECT_EQ(Cached().draws, first);  // painted from the bitmap
  EXPECT_EQ(PixelOf(a, 3, 3), RGB(0, 0, 0));
  SendMessage(a, WM_USER + 1, 0, 0);
  testkit::PumpMessages();
  // Exactly one more drawing: the probe's message dropped the cache before it invalidated the
  // window.
  EXPECT_EQ(Cached().draws, first + 1);
  SendMessage(a, QCM_SETSCHEME, 1, 0);
  // Invalidates by hand, so the count below rests on the scheme change having dropped the cached
  // look, not on whether that message repaints.
  InvalidateRect(a, nullptr, FALSE);
  testkit::PumpMessages();
  EXPECT_EQ(Cached().draws, first + 2);
}

}  // namespace
