// The ruler: its default mapping, the tick levels that fit, labels, the
// markers and its messages.
#include "dialoglib/ruler.h"

#include <gtest/gtest.h>

#include <map>

#include "dialoglib/tests/classic_fixture.h"

namespace {

using namespace quilmar;
using quilmartest::ClassicTest;

#pragma pack(push, 1)
struct RulerData {
  uint16_t interval, step, end, subdivisions;
  uint8_t unused[4];
  uint16_t marker;
  RulerMappingRecord mapping;
};
#pragma pack(pop)
static_assert(sizeof(RulerData) == 32);

class RulerTest : public ClassicTest {
 protected:
  HWND Ruler(DWORD style = 0, const RulerData* data = nullptr, int cx = 200, int cy = 30) {
    HWND h = Add("QUILMAR:RULER", "", style, 10, 10, cx, cy, 7, data);
    testkit::PumpMessages();
    return h;
  }
  static COLORREF Pixel(HWND h, int x, int y) {
    HDC dc = GetDC(h);
    COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(h, dc);
    return c;
  }
  // The black run up from the bottom edge of each column, counted by length.
  static std::map<int, int> TickLengths(HWND h, int from, int to, int last) {
    std::map<int, int> lengths;
    for (int x = from; x <= to; ++x) {
      int n = 0;
      while (n < last && Pixel(h, x, last - 1 - n) == RGB(0, 0, 0)) ++n;
      if (n > 0) ++lengths[n];
    }
    return lengths;
  }
  static RulerMappingRecord MappingOf(HWND h) {
    RulerMappingRecord m{};
    SendMessage(h, RLM_GETMAPPING, 0, LPARAM(&m));
    return m;
  }
};

TEST_F(RulerTest, TheDefaultUnitIsA480thOfAnInch) {
  HWND r = Ruler();
  HDC screen = GetDC(0);
  const int w = GetDeviceCaps(screen, HORZRES), h = GetDeviceCaps(screen, VERTRES);
  const int px = GetDeviceCaps(screen, LOGPIXELSX), py = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(0, screen);
  const RulerMappingRecord m = MappingOf(r);
  EXPECT_EQ(m.mode, MM_ANISOTROPIC);
  EXPECT_EQ(m.windowExtX, w * (48000 / px) / 100);
  EXPECT_EQ(m.windowExtY, h * (48000 / py) / 100);
  EXPECT_EQ(m.viewportExtX, w);
  EXPECT_EQ(m.viewportExtY, h);
  if (w == 1024 && h == 768 && px == 96 && py == 96) {
    EXPECT_EQ(m.windowExtX, 5120);
    EXPECT_EQ(m.windowExtY, 3840);
  }
  // The system font labels it (the display has no small raster face).
  TEXTMETRIC tm{};
  screen = GetDC(0);
  HGDIOBJ old = SelectObject(screen, GetStockObject(SYSTEM_FONT));
  GetTextMetrics(screen, &tm);
  SelectObject(screen, old);
  ReleaseDC(0, screen);
  const int line = tm.tmHeight + tm.tmExternalLeading;
  EXPECT_EQ(SendMessage(r, QCM_GETMINSIZE, 0, 0), MAKELONG(0, line * 3 / 2));
  HWND vertical = Add("QUILMAR:RULER", "", RLS_VERTICAL, 220, 10, 30, 200, 8);
  EXPECT_EQ(SendMessage(vertical, QCM_GETMINSIZE, 0, 0), MAKELONG(line * 3 / 2, 0));
}

TEST_F(RulerTest, AllSubdivisionsThatStayThreePixelsApartAreDrawn) {
  HWND r = Ruler();
  const int last = 29;  // L: the client height less one
  // An inch is 96 pixels: sixteenths 6 pixels apart in five lengths.
  EXPECT_EQ(
      TickLengths(r, 1, 72, last),
      (std::map<int, int>{{last / 5, 6}, {2 * last / 5, 3}, {3 * last / 5, 2}, {4 * last / 5, 1}}));
  EXPECT_EQ(Pixel(r, 5, last - 1), RGB(255, 255, 255));  // the highlight beside a tick
  // Tenths: fifths at 2L/3, the odd tenths at L/3.
  EXPECT_EQ(SendMessage(r, RLM_SETSUBDIVISIONS, 10, 0), 16);
  InvalidateRect(r, nullptr, TRUE);
  testkit::PumpMessages();
  EXPECT_EQ(TickLengths(r, 1, 94, last), (std::map<int, int>{{last / 3, 5}, {2 * last / 3, 4}}));

  // An inch of 24 pixels keeps only eighths.
  SendMessage(r, RLM_SETSUBDIVISIONS, 16, 0);
  RulerMappingRecord m = MappingOf(r);
  m.viewportExtX = int16_t(m.viewportExtX / 4);
  m.viewportExtY = int16_t(m.viewportExtY / 4);
  SendMessage(r, RLM_SETMAPPING, 0, LPARAM(&m));
  InvalidateRect(r, nullptr, TRUE);
  testkit::PumpMessages();
  // (Right of x = 12 the label of the first inch covers the tops of the ticks.)
  EXPECT_EQ(TickLengths(r, 1, 12, last),
            (std::map<int, int>{{last / 4, 2}, {last / 2, 1}, {3 * last / 4, 1}}));
}

TEST_F(RulerTest, LabelsNeedRoomAndBadValuesDrawNoTicks) {
  HWND r = Ruler();
  auto inkInTopRows = [&](int from, int to) {
    int n = 0;
    for (int x = from; x <= to; ++x)
      for (int y = 1; y < 8; ++y) n += Pixel(r, x, y) == RGB(0, 0, 0);
    return n;
  };
  EXPECT_GT(inkInTopRows(80, 93), 0);  // "1" ends two pixels left of the inch
  // Intervals of 6 pixels: no room for a digit.
  EXPECT_EQ(SendMessage(r, RLM_SETINTERVAL, 30, 0), 480);
  InvalidateRect(r, nullptr, TRUE);
  testkit::PumpMessages();
  EXPECT_EQ(inkInTopRows(80, 83) + inkInTopRows(85, 89), 0);
  // Halves only (3 pixels apart); the majors' first row is the frame's.
  EXPECT_EQ(TickLengths(r, 1, 40, 29), (std::map<int, int>{{14, 7}, {28, 6}}));

  for (WPARAM interval : {WPARAM(0), WPARAM(0xFFFF)}) {
    SendMessage(r, RLM_SETINTERVAL, interval, 0);
    InvalidateRect(r, nullptr, TRUE);
    testkit::PumpMessages();
    EXPECT_TRUE(TickLengths(r, 1, 190, 29).empty()) << interval;
  }
  SendMessage(r, RLM_SETINTERVAL, 480, 0);
  for (WPARAM subdivisions : {WPARAM(0), WPARAM(0x8000)}) {
    SendMessage(r, RLM_SETSUBDIVISIONS, subdivisions, 0);
    InvalidateRect(r, nullptr, TRUE);
    testkit::PumpMessages();
    EXPECT_EQ(TickLengths(r, 1, 190, 29), (std::map<int, int>{{28, 1}})) << subdivisions;
  }
  EXPECT_EQ(SendMessage(r, RLM_SETLABELSTEP, 5, 0), 1);
  EXPECT_EQ(SendMessage(r, RLM_SETEND, 480, 0), 0x7FFF);
  // Beyond the end nothing is painted: the parent's white shows.
  DestroyWindow(r);
  testkit::PumpMessages();
  RulerData ends{480, 1, 480, 16, {}, 0, {}};
  ends.mapping = MappingOf(Ruler());
  HWND shorter = Add("QUILMAR:RULER", "", 0, 10, 50, 200, 30, 9, &ends);
  testkit::PumpMessages();
  EXPECT_EQ(Pixel(shorter, 150, 15), RGB(255, 255, 255));
  EXPECT_NE(Pixel(shorter, 50, 15), RGB(255, 255, 255));
}

TEST_F(RulerTest, MarkersAreDrawnInvertedAndTakenOff) {
  RulerData data{240, 2, 0x7FFF, 4, {}, 0, {}};
  data.mapping = RulerMappingRecord{MM_TEXT, 0, 0, 1, 1, 0, 0, 1, 1};
  HWND r = Ruler(RLS_MARKERS, &data);
  EXPECT_EQ(SendMessage(r, RLM_SETINTERVAL, 240, 0), 240);
  const COLORREF before = Pixel(r, 50, 15), other = Pixel(r, 120, 15);
  HDC dc = GetDC(r);
  SendMessage(r, RLM_MOVEMARKERS, 50, MAKELPARAM(dc, 0));
  EXPECT_EQ(GetWindowWord(r, 18), 50);  // both markers at the first position
  EXPECT_EQ(GetWindowWord(r, 20), 50);
  const COLORREF marked = Pixel(r, 50, 15);
  EXPECT_NE(marked, before);
  EXPECT_EQ(marked, before ^ RGB(0, 0, 255));
  SendMessage(r, RLM_MOVEMARKERS, 120, MAKELPARAM(dc, 60));
  ReleaseDC(r, dc);
  EXPECT_EQ(Pixel(r, 50, 15), before);
  EXPECT_EQ(Pixel(r, 120, 15), other ^ RGB(0, 0, 255));
  EXPECT_NE(Pixel(r, 60, 15), Pixel(r, 61, 15));
  // Hidden and shown again.
  EXPECT_EQ(SendMessage(r, RLM_SHOWMARKERS, 0, 0), 1);
  EXPECT_EQ(Pixel(r, 120, 15), other);
  EXPECT_EQ(SendMessage(r, RLM_SHOWMARKERS, 1, 0), 0);
  EXPECT_EQ(Pixel(r, 120, 15), other ^ RGB(0, 0, 255));
  // A repaint keeps them.
  InvalidateRect(r, nullptr, TRUE);
  testkit::PumpMessages();
  EXPECT_EQ(Pixel(r, 120, 15), other ^ RGB(0, 0, 255));
}

TEST_F(RulerTest, ColoursAndStyle) {
  HWND r = Ruler();
  HDC screen = GetDC(0);
  const COLORREF grey = GetNearestColor(screen, RGB(0xC0, 0xC0, 0xC0));
  ReleaseDC(0, screen);
  EXPECT_EQ(COLORREF(SendMessage(r, QCM_GETCOLOR, 13, 0)), RGB(0, 0, 0));
  EXPECT_EQ(COLORREF(SendMessage(r, QCM_GETCOLOR, 10, 0)), grey);
  EXPECT_EQ(COLORREF(SendMessage(r, QCM_GETCOLOR, 11, 0)), RGB(255, 255, 255));
  EXPECT_EQ(COLORREF(SendMessage(r, QCM_GETCOLOR, 2, 0)), RGB(0, 0, 0));
  EXPECT_EQ(SendMessage(r, QCM_GETCOLOR, 7, 0), QCM_NOCOLOR);
  SendMessage(r, QCM_SETCOLOR, 10, LPARAM(RGB(255, 255, 0)));
  testkit::PumpMessages();
  EXPECT_EQ(Pixel(r, 50, 15), RGB(255, 255, 0));
  SendMessage(r, QCM_SETSTYLE, RLS_VERTICAL | RLS_MARKERS, TRUE);
  EXPECT_EQ(SendMessage(r, RLM_SETSHOWN, 0, 0), 1);
  EXPECT_EQ(LOWORD(SendMessage(r, QCM_GETMINSIZE, 0, 0)) > 0, true);
}

}  // namespace
