// The path control's picked prefixes, the status bar's share and repaints,
// and the text control's resource text, placement and ideal size.
#include "dialoglib/statictext.h"

#include <gtest/gtest.h>

#include <string>

#include "dialoglib/tests/classic_fixture.h"

namespace {

using namespace quilmar;
using quilmartest::ClassicTest;
using quilmartest::Commands;

class StaticTest : public ClassicTest {
 protected:
  // Measures the first count characters in the system font, so the tests can derive click
  // positions and sizes from the font instead of fixed pixel numbers. This holds as long as the
  // controls draw with that font too.
  static SIZE Extent(const char* text, int count) {
    HDC dc = GetDC(0);
    HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    SIZE s{};
    GetTextExtentPoint(dc, text, count, &s);
    SelectObject(dc, old);
    ReleaseDC(0, dc);
    return s;
  }
  // Reads what is on the window now, in client coordinates. A pending paint has to be pumped
  // through first.
  static COLORREF Pixel(HWND h, int x, int y) {
    HDC dc = GetDC(h);
    COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(h, dc);
    return c;
  }
  // Copies scheme 0 into the fixture and returns a reference to that copy, which the next call
  // fills again.
  const AttributeScheme& Fixed() {
    m_fixed = *QM(ACCESSATTRIBUTESCHEME)(0);
    return m_fixed;
  }
  AttributeScheme m_fixed{};
};

// Sixteen characters. The prefixes that end in a backslash are 3, 7 and 11 long, which are the
// lengths the tests below expect.
constexpr const char* kPath = "C:\\ONE\\TWO\\THREE";

TEST_F(StaticTest, AClickReportsTheDirectoryUnderItDuringTheNotification) {
  HWND path = Add("QUILMAR:PATH", kPath, 0, 10, 10, 300, 20);
  // Eight characters reach to the end of the T, so one pixel more is in the W. The prefix picked
  // runs on to the next backslash, 11 characters in all.
  const int onW = Extent(kPath, 8).cx + 1;  // inside the W of TWO
  SendMessage(path, WM_LBUTTONUP, 0, At(onW, 5));
  ASSERT_EQ(Commands().size(), 1u);
  EXPECT_EQ(Commands()[0].code, 0);
  // The text is recorded while the notification is being handled. Afterwards the control gives its
  // whole path again, as the check of its text below shows.
  EXPECT_EQ(Commands()[0].textWhenSent, "C:\\ONE\\TWO\\");
  EXPECT_EQ(Commands()[0].lengthWhenSent, 11);
  EXPECT_EQ(Text(path), kPath);

  // Right of the text, and at its very start, the whole path.
  const int xs[] = {Extent(kPath, 16).cx + 20, 0, 1};
  // One pixel further right than the start is already inside the C, which picks the root.
  const char* expected[] = {kPath, kPath, "C:\\"};
  for (int i = 0; i < 3; ++i) {
    Commands().clear();
    SendMessage(path, WM_LBUTTONUP, 0, At(xs[i], 5));
    ASSERT_EQ(Commands().size(), 1u);
    EXPECT_EQ(Commands()[0].textWhenSent, expected[i]) << xs[i];
  }
  // Centred text picks from where it is drawn.
  HWND centred = Add("QUILMAR:PATH", kPath, PTS_CENTER, 10, 40, 300, 20, 8);
  Commands().clear();
  // The text starts at half the width, 150, less half its own length. Four characters further on
  // is the end of the O in ONE, so the prefix is the one of 7 characters.
  SendMessage(centred, WM_LBUTTONUP, 0,
              At(150 - Extent(kPath, 16).cx / 2 + Extent(kPath, 4).cx, 5));
  ASSERT_EQ(Commands().size(), 1u);
  EXPECT_EQ(Commands()[0].textWhenSent, "C:\\ONE\\");
  EXPECT_EQ(SendMessage(path, QCM_GETMINSIZE, 0, 0),
            MAKELONG(Extent(kPath, 16).cx, Extent(kPath, 16).cy));
}

TEST_F(StaticTest, DraggingMovesTheHighlightAndADoubleClickHoldsTheMouse) {
  HWND path = Add("QUILMAR:PATH", kPath, 0, 10, 10, 300, 20);
  // The window word at offset 4 holds the length of the highlighted prefix, or 0 when nothing is
  // highlighted.
  auto highlighted = [&] { return GetWindowWord(path, 4); };
  SendMessage(path, WM_MOUSEMOVE, MK_LBUTTON, At(Extent(kPath, 4).cx, 5));
  EXPECT_EQ(highlighted(), 7);
  EXPECT_EQ(GetCapture(), path);
  SendMessage(path, WM_MOUSEMOVE, MK_LBUTTON, At(Extent(kPath, 9).cx, 5));
  EXPECT_EQ(highlighted(), 11);
  // The highlight is drawn inverted: the text's background turns dark.
  testkit::PumpMessages();
  EXPECT_NE(Pixel(path, 1, 1), Fixed().color[12]);
  // Leaving the control with the button down drops both the highlight and the capture.
  SendMessage(path, WM_MOUSEMOVE, MK_LBUTTON, At(-5, 5));
  EXPECT_EQ(highlighted(), 0);
  EXPECT_EQ(GetCapture(), 0);
  // Nothing is pumped after the move, so the normal colour has to be back by the time the message
  // returns.
  EXPECT_EQ(Pixel(path, 1, 1), Fixed().color[12]);

  // The double click sends code 5 and keeps the capture, and moves highlight nothing meanwhile.
  // The release that ends it gives up the capture without a notification; the next release reports
  // again, which makes two.
  SendMessage(path, WM_LBUTTONDBLCLK, MK_LBUTTON, At(2, 5));
  ASSERT_EQ(Commands().size(), 1u);
  EXPECT_EQ(Commands()[0].code, 5);
  EXPECT_EQ(GetCapture(), path);
  SendMessage(path, WM_MOUSEMOVE, MK_LBUTTON, At(Extent(kPath, 4).cx, 5));
  EXPECT_EQ(highlighted(), 0);
  SendMessage(path, WM_LBUTTONUP, 0, At(2, 5));
  EXPECT_EQ(Commands().size(), 1u);
  EXPECT_EQ(GetCapture(), 0);
  SendMessage(path, WM_LBUTTONUP, 0, At(2, 5));
  EXPECT_EQ(Commands().size(), 2u);
}

TEST_F(StaticTest, TheStatusBarCoversItsShareAndPrintsThePercentage) {
  const COLORREF bar = Fixed().color[15], back = Fixed().color[12], text = Fixed().color[0];
  HWND s = Add("QUILMAR:STATUS", "", STS_PERCENT, 10, 10, 200, 24);
  // Half of 200 pixels is 100, so the bar covers columns 0 to 99 and the rest begins at column
  // 100.
  SendMessage(s, STM_SETVALUE, 50, 0);
  EXPECT_EQ(SendMessage(s, STM_GETVALUE, 0, 0), 50);
  testkit::PumpMessages();
  EXPECT_EQ(Pixel(s, 2, 2), bar);
  EXPECT_EQ(Pixel(s, 99, 2), bar);
  EXPECT_EQ(Pixel(s, 100, 2), back);
  EXPECT_EQ(Pixel(s, 197, 21), back);
  // The printed value lies on both sides of the bar's end.
  int onBar = 0, onRest = 0;
  // Looks 40 columns to either side of the bar's end at 100 for the text colour, which must be the
  // same on the bar and beside it.
  for (int y = 0; y < 24; ++y)
    for (int x = 60; x < 140; ++x)
      if (Pixel(s, x, y) == text) (x < 100 ? onBar : onRest)++;
  EXPECT_GT(onBar, 0);
  EXPECT_GT(onRest, 0);
  // The same value again paints nothing.
  SendMessage(s, STM_SETVALUE, 50, 0);
  RECT update;
  // The messages pumped above have left no update region, so one found here could come only from
  // setting the value again.
  EXPECT_FALSE(GetUpdateRect(s, &update, FALSE));
  SendMessage(s, STM_SETVALUE, 51, 0);
  testkit::PumpMessages();

  // A point of -1 means that this colour is not looked for. The value 150 is read back as given
  // although the bar is full at 100. From the right, 25 covers the last 50 columns, 150 to 199;
  // from the top, 50 covers rows 0 to 11 of 24.
  struct Case {
    WORD style;
    uint16_t value;
    POINT barAt, backAt;
  } cases[] = {
      {0, 0, {-1, -1}, {2, 2}},
      {0, 100, {197, 21}, {-1, -1}},
      {0, 150, {197, 21}, {-1, -1}},
      {STS_FROMRIGHT, 25, {190, 10}, {100, 10}},
      {STS_FROMTOP, 50, {100, 2}, {100, 20}},
      {STS_FROMBOTTOM, 50, {100, 20}, {100, 2}},
  };
  int id = 30;
  for (const Case& c : cases) {
    // The creation data is the starting value.
    HWND h = Add("QUILMAR:STATUS", "", c.style, 10, 50, 200, 24, id++, &c.value);
    testkit::PumpMessages();
    EXPECT_EQ(SendMessage(h, STM_GETVALUE, 0, 0), c.value);
    if (c.barAt.x >= 0) {
      EXPECT_EQ(Pixel(h, c.barAt.x, c.barAt.y), bar) << c.style << " " << c.value;
    }
    if (c.backAt.x >= 0) {
      EXPECT_EQ(Pixel(h, c.backAt.x, c.backAt.y), back) << c.style << " " << c.value;
    }
    // The next case is created in the same place, so this window has to go first.
    DestroyWindow(h);
  }
  HWND framed = Add("QUILMAR:STATUS", "", STS_FLAT, 10, 50, 200, 24, 40);
  testkit::PumpMessages();
  EXPECT_EQ(Pixel(framed, 0, 0), Fixed().color[14]);
  EXPECT_EQ(Pixel(framed, 1, 1), back);
  // The minimum size is that of the widest percentage with a blank on either side, plus one pixel
  // of frame at each edge. It holds without STS_PERCENT too.
  SIZE e = Extent(" 100% ", 6);
  EXPECT_EQ(SendMessage(framed, QCM_GETMINSIZE, 0, 0), MAKELONG(e.cx + 2, e.cy + 2));
  EXPECT_EQ(COLORREF(SendMessage(framed, QCM_GETCOLOR, 17, 0)), bar);
  EXPECT_EQ(SendMessage(framed, QCM_GETCOLOR, 16, 0), QCM_NOCOLOR);
}

TEST_F(StaticTest, ATextControlShowsTheTextOfItsResource) {
  const struct {
    uint16_t id, type;
    const char* text;
  } cases[] = {{8100, 200, "Text from a resource"}, {8101, 200, "Cut"}, {9999, 200, "Own"}};
  int id = 20;
  for (const auto& c : cases) {
    // The creation data is two words, the resource's id and its type. When they lead to no text,
    // as with 9999, the window text stays.
    const uint16_t data[2] = {c.id, c.type};
    HWND h = Add("QUILMAR:TEXT", "Own", 0, 10, 10, 200, 20, id++, data);
    EXPECT_EQ(Text(h), c.text);
  }
}

TEST_F(StaticTest, TextControlsPlaceAndMeasureTheirText) {
  // DT_LEFT and DT_TOP are 0, so TXS_TOP shows only in the missing DT_VCENTER. Centre wins over
  // right when both are set, and wrapping replaces DT_SINGLELINE with DT_WORDBREAK.
  struct Format {
    WORD style;
    UINT format;
  } formats[] = {
      {0, DT_VCENTER | DT_SINGLELINE},
      {TXS_CENTER | TXS_TOP, DT_CENTER | DT_SINGLELINE},
      {TXS_RIGHT | TXS_BOTTOM | TXS_NOPREFIX, DT_RIGHT | DT_BOTTOM | DT_NOPREFIX | DT_SINGLELINE},
      {TXS_CENTER | TXS_RIGHT | TXS_WRAP, DT_CENTER | DT_VCENTER | DT_WORDBREAK},
  };
  for (const Format& f : formats) EXPECT_EQ(TextFormat(f.style), f.format) << f.style;

  const COLORREF ink = Fixed().color[0];
  auto firstInkRow = [&](HWND h) {
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 100; ++x)
        if (Pixel(h, x, y) == ink) return y;
    return -1;
  };
  const int line = Extent("Hi", 2).cy;
  // DrawText honours DT_BOTTOM for single lines only, so wrapped text reaches the bottom only if
  // the control places it itself.
  HWND bottom = Add("QUILMAR:TEXT", "Hi", TXS_WRAP | TXS_BOTTOM, 10, 10, 100, 60, 20);
  HWND top = Add("QUILMAR:TEXT", "Hi", TXS_WRAP | TXS_TOP, 120, 10, 100, 60, 21);
  testkit::PumpMessages();
  EXPECT_GE(firstInkRow(bottom), 60 - line);
  EXPECT_LT(firstInkRow(top), line);
  // A text taller than its control starts at the top.
  HWND tall = Add("QUILMAR:TEXT", "one two three four five six seven", TXS_WRAP | TXS_BOTTOM, 230,
                  10, 40, 20, 22);
  testkit::PumpMessages();
  EXPECT_LT(firstInkRow(tall), line);

  SIZE e = Extent("Hi", 2);
  EXPECT_EQ(SendMessage(top, QCM_GETMINSIZE, 0, 0), MAKELONG(e.cx, e.cy));
  SendMessage(top, QCM_SETSTYLE, TXS_ENGRAVED, FALSE);
  EXPECT_EQ(SendMessage(top, QCM_GETMINSIZE, 0, 0), MAKELONG(e.cx + 2, e.cy + 2));
  // The last parameter is the width to wrap at. At 60 the text needs several lines; at 2000 its 33
  // characters fit on one.
  LRESULT wrapped = SendMessage(tall, QCM_GETMINSIZE, 0, 60);
  EXPECT_LE(LOWORD(wrapped), 60);
  EXPECT_GT(HIWORD(wrapped), line);
  EXPECT_EQ(SendMessage(tall, QCM_GETMINSIZE, 0, 2000),
            MAKELONG(Extent("one two three four five six seven", 33).cx, line));

  // Clicks fall through unless asked for; an empty text draws nothing.
  EXPECT_EQ(SendMessage(top, WM_NCHITTEST, 0, 0), HTTRANSPARENT);
  SendMessage(top, QCM_SETSTYLE, TXS_TAKECLICKS, FALSE);
  EXPECT_EQ(SendMessage(top, WM_NCHITTEST, 0, 0), HTCLIENT);
  EXPECT_EQ(SendMessage(top, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
  HWND empty = Add("QUILMAR:TEXT", "", 0, 10, 80, 50, 20, 23);
  testkit::PumpMessages();
  // Not even the background is painted, so what shows is not the control's own colour 12.
  EXPECT_NE(Pixel(empty, 5, 5), Fixed().color[12]);
  EXPECT_EQ(SendMessage(empty, QCM_GETMINSIZE, 0, 0), 0);
  EXPECT_EQ(COLORREF(SendMessage(empty, QCM_GETCOLOR, 7, 0)), Fixed().color[12]);
  EXPECT_EQ(SendMessage(empty, QCM_GETCOLOR, 3, 0), QCM_NOCOLOR);
}

}  // namespace
