/*
 * Creates frame controls on a parent window and checks their style decoding, their placement and
 * the pixels they paint. The fixture registers the frame class before a test makes its first
 * frame; Frame creates and paints one, and Placed and Pixel read back where it lies and what it
 * shows. Several tests rely on creation order, because a wrapping frame takes its place from the
 * control created before it. A derived fixture repeats the painting at a display depth of 1, and
 * the last test compares a row of frames with a stored picture.
 */
#include "chrome/framecontrol.h"

#include "buildpaths/testpaths.h"
#include "chrome_fixture.h"

namespace {

// The colours expected of a frame's dark and light lines in colour; at a depth of 1 the lines of
// every kind are expected in black.
constexpr COLORREF kDark = RGB(0x55, 0x55, 0x55);
constexpr COLORREF kLight = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

class FrameControlTest : public chrometest::ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    ASSERT_NE(chrome::RegisterFrameClass(Self()), 0);
    m_parent = Parent();
  }
  void TearDown() override {
    ControlTest::TearDown();
    // UnregisterClass fails while a window of the class exists, so it comes after the base
    // fixture's teardown.
    UnregisterClass(chrome::kFrameClass, Self());
  }
  HWND Frame(DWORD style, int x = 0, int y = 0, int cx = 40, int cy = 30) {
    HWND h = Child(chrome::kFrameClass, m_parent, style, x, y, cx, cy, 9);
    // Painting is forced and the queue emptied here, so that callers can read pixels as soon as
    // they have the handle.
    UpdateWindow(h);
    testkit::PumpMessages();
    return h;
  }
  // The frame's rectangle in the parent's client coordinates.
  RECT Placed(HWND h) const {
    RECT r;
    GetWindowRect(h, &r);
    // GetWindowRect answers in screen coordinates and ScreenToClient converts one point at a time,
    // hence the two corners.
    POINT tl{r.left, r.top}, br{r.right, r.bottom};
    ScreenToClient(m_parent, &tl);
    ScreenToClient(m_parent, &br);
    return RECT{int16_t(tl.x), int16_t(tl.y), int16_t(br.x), int16_t(br.y)};
  }
  HWND m_parent = 0;
};

TEST_F(FrameControlTest, KindAndWidthFollowTheStyle) {
  struct Case {
    uint16_t style, kind, width;
  };
  // Bit 0x0010 makes a shadow and wins over 0x0020, as 0x0030 shows. Bit 0x0002 narrows the lines
  // by one and 0x0004 widens them by one; with both set, narrow wins. An etched frame is twice as
  // wide as a bevel: 2 x 2 = 4 plain, 2 x 1 = 2 narrow, 2 x 3 = 6 wide.
  const Case cases[] = {
      {0x0010, chrome::FRAME_SHADOW, 3}, {0x0012, chrome::FRAME_SHADOW, 2},
      {0x0014, chrome::FRAME_SHADOW, 4}, {0x0030, chrome::FRAME_SHADOW, 3},
      {0x0020, chrome::FRAME_BEVEL, 2},  {0x0042, chrome::FRAME_BEVEL, 1},
      {0x0024, chrome::FRAME_BEVEL, 3},  {0x0000, chrome::FRAME_ETCHED, 4},
      {0x0102, chrome::FRAME_ETCHED, 2}, {0x0006, chrome::FRAME_ETCHED, 2},
      {0x0004, chrome::FRAME_ETCHED, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    EXPECT_EQ(chrome::FrameKindOf(c.style), c.kind);
    EXPECT_EQ(chrome::FrameWidthOf(c.style), c.width);
    HWND h = Frame(c.style);
    // The window words must hold what the two functions answer, since they are read here from a
    // frame just created.
    EXPECT_EQ(GetWindowWord(h, chrome::FRW_KIND), c.kind);
    EXPECT_EQ(GetWindowWord(h, chrome::FRW_WIDTH), c.width);
  }
}

TEST_F(FrameControlTest, IsTransparentToTheMouseAndNeverErases) {
  HWND h = Frame(0x0020);
  // HTTRANSPARENT passes the mouse on to the window beneath, so a control inside the frame still
  // gets its clicks.
  EXPECT_EQ(SendMessage(h, WM_NCHITTEST, 0, MAKELONG(25, 25)), HTTRANSPARENT);
  HDC dc = GetDC(h);
  // The answer 1 tells Windows that the background is dealt with, so nothing is filled over what
  // the frame surrounds.
  EXPECT_EQ(SendMessage(h, WM_ERASEBKGND, WPARAM(dc), 0), 1);
  ReleaseDC(h, dc);
}

TEST_F(FrameControlTest, SunkenBevelWrapsTheCheckBoxBeforeIt) {
  for (const bool border : {false, true}) {
    SCOPED_TRACE(border);
    HWND box = Child("BUTTON", m_parent, BS_CHECKBOX, 50, 60, 80, 20, 5, "Box");
    // Bit 0x0008 makes the frame wrap the control before it, whatever size it was created with.
    // The box spans 50 to 130, so a bevel 2 wide puts the frame at 48 to 132; WS_BORDER moves each
    // side out by one more, to 47 and 133.
    HWND frame = Frame(0x0028 | (border ? WS_BORDER : 0));
    const int c = border ? 3 : 2;
    const RECT r = Placed(frame);
    EXPECT_EQ(r.left, 50 - c);
    EXPECT_EQ(r.top, 60 - c);
    EXPECT_EQ(r.right, 130 + c);
    EXPECT_EQ(r.bottom, 80 + c);
    RECT client;
    GetClientRect(frame, &client);
    // The sides are sampled at their middles, away from the corners where dark and light lines
    // meet.
    const int right = client.right - 1, bottom = client.bottom - 1, midX = right / 2,
              midY = bottom / 2;
    // Two dark lines on the left and top, two light ones on the right and bottom.
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(Pixel(frame, i, midY), kDark) << i;
      EXPECT_EQ(Pixel(frame, midX, i), kDark) << i;
      EXPECT_EQ(Pixel(frame, right - i, midY), kLight) << i;
      EXPECT_EQ(Pixel(frame, midX, bottom - i), kLight) << i;
    }
    DestroyWindow(frame);
    DestroyWindow(box);
  }
}

TEST_F(FrameControlTest, EtchedGrooveAndRidgeAndRaisedBevel) {
  struct Case {
    uint16_t style;
    COLORREF outerLeft, innerLeft;  // the left edge's first and last line
  };
  const Case cases[] = {
      {0x0000, kDark, kLight},   // groove: dark outside, light inside
      {0x0100, kLight, kDark},   // ridge
      {0x0040, kLight, kLight},  // raised bevel: light on the left
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    HWND h = Frame(c.style, 100, 100);
    const int width = chrome::FrameWidthOf(c.style);
    EXPECT_EQ(Pixel(h, 0, 15), c.outerLeft);
    // The innermost line lies at width - 1: column 3 for an etched frame of width 4, column 1 for
    // a bevel of width 2.
    EXPECT_EQ(Pixel(h, width - 1, 15), c.innerLeft);
    DestroyWindow(h);
  }
}

TEST_F(FrameControlTest, ShadowRunsAlongTheBottomAndRight) {
  HWND h = Frame(0x0010, 200, 100, 40, 30);  // width 3
  const int right = 39, bottom = 29;
  // The shadow starts twice its width in from the left: 2 x 3 = 6 is the first dark column and 5
  // is still clear. Its three lines fill rows 27 to 29.
  EXPECT_EQ(Pixel(h, 6, bottom), kDark);
  EXPECT_NE(Pixel(h, 5, bottom), kDark);
  EXPECT_EQ(Pixel(h, 20, bottom - 2), kDark);
  // Up to the top less twice the width, that row itself left alone.
  EXPECT_EQ(Pixel(h, right, 7), kDark);
  EXPECT_NE(Pixel(h, right, 6), kDark);
  EXPECT_NE(Pixel(h, 20, 15), kDark);
}

TEST_F(FrameControlTest, SetStyleRestylesAndWrapsAgain) {
  HWND box = Child("BUTTON", m_parent, BS_CHECKBOX, 50, 60, 80, 20, 5, "Box");
  HWND frame = Frame(0x0028);
  // 0x002C is 0x0028 with the widening bit, so the width goes from 2 to 3 and the left side to 50
  // - 3 = 47.
  EXPECT_EQ(SendMessage(frame, chrome::FRM_SETSTYLE, 0x002C, 0), 0);
  EXPECT_EQ(GetWindowWord(frame, chrome::FRW_WIDTH), 3);
  EXPECT_EQ(Placed(frame).left, 47);
  // The same style again still wraps: the check box moved, the frame follows.
  MoveWindow(box, 70, 60, 80, 20, TRUE);
  SendMessage(frame, chrome::FRM_SETSTYLE, 0x002C, 0);
  EXPECT_EQ(Placed(frame).left, 67);
}

class FrameControlMono : public FrameControlTest {
 protected:
  void SetUp() override {
    // The depth is set before the base fixture creates its windows, and put back only after they
    // have been torn down.
    UseDisplayDepth(1);
    FrameControlTest::SetUp();
  }
  void TearDown() override {
    FrameControlTest::TearDown();
    UseDisplayDepth(32);
  }
};

TEST_F(FrameControlMono, EveryKindIsBlack) {
  for (const uint16_t style : {uint16_t(0x0020), uint16_t(0x0040), uint16_t(0x0000)}) {
    SCOPED_TRACE(style);
    HWND h = Frame(style, 20, 20);
    EXPECT_EQ(Pixel(h, 0, 15), kBlack);
    // Column 39 is the last of 40; it would be light on a sunken bevel in colour.
    EXPECT_EQ(Pixel(h, 39, 15), kBlack);
    DestroyWindow(h);
  }
  HWND shadow = Frame(0x0010, 20, 20);
  EXPECT_EQ(Pixel(shadow, 20, 29), kBlack);
}

}  // namespace

namespace {

// A row of frames as a dialog places them: a sunken bevel and a raised one around check
// boxes, a groove, a ridge, and a drop shadow.
TEST_F(FrameControlTest, TheKindsLookAsTheReference) {
  // On a dialog's face colour, where the light lines show.
  WNDCLASS wc{};
  wc.lpfnWndProc = DefWindowProc;
  // A class brush given as a system colour is that colour's index plus one.
  wc.hbrBackground = HBRUSH(COLOR_BTNFACE + 1);
  wc.lpszClassName = "FrameTestFace";
  ASSERT_TRUE(RegisterClass(&wc));
  HWND parent =
      CreateWindow("FrameTestFace", "", WS_POPUP | WS_VISIBLE, 30, 30, 260, 90, 0, 0, 0, nullptr);
  m_windows.push_back(parent);
  testkit::PumpMessages();
  auto frame = [&](DWORD style, int x, int y, int cx, int cy) {
    HWND h = Child(chrome::kFrameClass, parent, style, x, y, cx, cy, 9);
    UpdateWindow(h);
  };
  // Each button is created directly before the frame meant for it, since the frame wraps the
  // control before it. The 1 x 1 size passed to the frame is replaced by the wrapping.
  Child("BUTTON", parent, BS_CHECKBOX, 10, 10, 70, 20, 5, "Sunken");
  frame(0x0028, 0, 0, 1, 1);
  Child("BUTTON", parent, BS_RADIOBUTTON, 10, 50, 70, 20, 6, "Raised");
  frame(0x0048 | WS_BORDER, 0, 0, 1, 1);
  frame(0x0000, 100, 8, 60, 30);
  frame(0x0104, 100, 48, 60, 30);
  frame(0x0010, 180, 8, 60, 70);
  testkit::PumpMessages();
  RECT r;
  GetWindowRect(parent, &r);
  EXPECT_EQ(testkit::CompareWithReference(testkit::ScreenArea(r),
                                          std::string(INKSTRA_TEST_DATA) + "/chrome/frames.png"),
            "");
  DestroyWindow(parent);
  UnregisterClass("FrameTestFace", 0);
}

}  // namespace
