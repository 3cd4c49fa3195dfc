/*
 * Checks the panel button window class from outside, through its messages, state word,
 * notifications and the pixels it leaves on screen. The fixture registers the class and makes a
 * parent; a helper then creates a button and sends it a packed record with its bitmap, frame size,
 * row and state. Simulated mouse input or a message follows, the message queue is pumped, and the
 * outcome is read back. Most drawing checks need a single pixel, because the test strip gives its
 * frames different colours. Notifications gather in a list shared through chrometest, so a test
 * that counts in rounds has to clear it between them.
 */
#include "chrome/panelbutton.h"

#include "buildpaths/testpaths.h"
#include "chrome_fixture.h"

namespace {

using chrome::PanelButtonInfo;

constexpr uint8_t kStrip = 77;  // 7 columns x 2 rows of 8 x 6 frames
constexpr int kW = 8, kH = 6;

// The colour of the strip's frame at a column and row.
COLORREF FrameColor(int column, int row) {
  // Column 2 of row 1 gives RGB(72, 160, 160). The largest column, 6, gives 216 for red, so
  // nothing wraps within the strip and no two of its frames share a colour.
  return RGB((column * 36) % 256, 40 + row * 120, 200 - column * 20);
}

class PanelButtonTest : public chrometest::ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    ASSERT_NE(chrome::RegisterPanelButtonClass(Self()), 0);
    m_parent = Parent();
  }
  void TearDown() override {
    // The class goes last, because UnregisterClass fails while a window of the class still exists.
    ControlTest::TearDown();
    UnregisterClass(chrome::kPanelButtonClass, Self());
  }

  HWND Button(DWORD style, int x, int id = 1) { return Button(style, x, id, Info()); }
  HWND Button(DWORD style, int x, int id, PanelButtonInfo info) {
    // Created at 1 x 1 on purpose: the final size has to come from the record sent next.
    HWND h = Child(chrome::kPanelButtonClass, m_parent, style, x, 10, 1, 1, id);
    SetInfo(h, info);
    return h;
  }
  static PanelButtonInfo Info(uint8_t row = 0, uint16_t state = 0, uint8_t bitmap = kStrip,
                              uint8_t hover = 0) {
    PanelButtonInfo info;
    info.bitmapId = bitmap;
    info.width = kW;
    info.height = kH;
    info.row = row;
    info.hoverFrames = hover;
    info.state = state;
    return info;
  }
  static void SetInfo(HWND h, const PanelButtonInfo& info) {
    // A stack buffer is enough for the handler to read from, since SendMessage returns only after
    // the message is handled. The pump afterwards lets pending paints finish before a test reads
    // pixels.
    uint8_t bytes[chrome::kPanelButtonInfoSize];
    chrome::PackPanelButtonInfo(info, bytes);
    SendMessage(h, chrome::PBM_SETINFO, 0, reinterpret_cast<LPARAM>(bytes));
    testkit::PumpMessages();
  }
  // Only the low byte of the state word is compared; whatever the high byte holds is dropped here.
  static uint8_t StateOf(HWND h) { return LOBYTE(GetWindowWord(h, chrome::PBW_STATE)); }
  static void Click(HWND h) {
    testkit::ClickClient(h, 3, 3);
    testkit::PumpMessages();
  }
  // Leaves out the held notices, whose number the tests do not fix, so that the remaining codes
  // can be compared as an exact sequence.
  static std::vector<uint16_t> Codes() {
    std::vector<uint16_t> codes;
    for (const auto& n : chrometest::Notifications())
      if (n.code != chrome::PBN_HELD) codes.push_back(n.code);
    return codes;
  }

  HWND m_parent = 0;
};

TEST_F(PanelButtonTest, RecordIsPackedLittleEndian) {
  PanelButtonInfo info = Info(3, 0x0102, 0xAB, 4);
  info.width = 0x1234;
  uint8_t bytes[chrome::kPanelButtonInfoSize];
  chrome::PackPanelButtonInfo(info, bytes);
  // In order: bitmap AB, width 0x1234 as 34 12, height 6 as 06 00, row 3, hover frames 4, state
  // 0x0102 as 02 01. The fields follow one another without padding, nine bytes in all.
  const uint8_t expected[] = {0xAB, 0x34, 0x12, 6, 0, 3, 4, 0x02, 0x01};
  EXPECT_EQ(0, memcmp(bytes, expected, sizeof expected));
  const PanelButtonInfo back = chrome::UnpackPanelButtonInfo(bytes);
  EXPECT_EQ(back.width, 0x1234);
  EXPECT_EQ(back.state, 0x0102);
  EXPECT_EQ(back.hoverFrames, 4);
}

TEST_F(PanelButtonTest, InfoPlacesAndSizesTheButtonAndDrawsItsStateFrame) {
  HWND h = Button(chrome::PBS_PUSH, 30, 1, Info(1, chrome::PB_DOWN));
  RECT r;
  GetWindowRect(h, &r);
  POINT at{r.left, r.top};
  ScreenToClient(m_parent, &at);
  EXPECT_EQ(at.x, 30);
  EXPECT_EQ(at.y, 10);
  EXPECT_EQ(r.right - r.left, kW);
  EXPECT_EQ(r.bottom - r.top, kH);
  // The down state is column 2 of the strip. Opposite corners are sampled so that a frame cut or
  // shifted by a pixel shows up as another colour.
  EXPECT_EQ(Pixel(h, 0, 0), FrameColor(2, 1));
  EXPECT_EQ(Pixel(h, kW - 1, kH - 1), FrameColor(2, 1));
  EXPECT_TRUE(chrome::IsPanelButton(h));
  EXPECT_FALSE(chrome::IsPanelButton(m_parent));
}

// A panel of the program's pane buttons, one in each state: up, pressed, down (a checked
// toggle and a checked radio) and disabled.
TEST_F(PanelButtonTest, APanelInEveryStateLooksAsItShould) {
  constexpr uint8_t kPaneStrip = 110;
  const struct {
    DWORD style;
    uint8_t row;
    uint16_t state;
    bool enabled;
  } buttons[] = {{chrome::PBS_PUSH, 0, chrome::PB_UP, true},
                 {chrome::PBS_PUSH, 1, chrome::PB_PRESSED, true},
                 {chrome::PBS_TOGGLE, 9, chrome::PB_DOWN, true},
                 {chrome::PBS_RADIO | WS_GROUP, 10, chrome::PB_DOWN, true},
                 {chrome::PBS_PUSH, 2, chrome::PB_DISABLED, false}};
  // Each button takes 53 pixels, 52 for itself and 1 for the gap, so five buttons need 4 + 265 =
  // 269 across.
  HWND panel = Parent(20, 20, 4 + 53 * int(std::size(buttons)), 32);
  int x = 2;
  for (const auto& b : buttons) {
    PanelButtonInfo info = Info(b.row, b.state, kPaneStrip);
    info.width = 52;
    info.height = 24;
    HWND h = Child(chrome::kPanelButtonClass, panel, b.style, x, 4, 1, 1, 100 + b.row);
    SetInfo(h, info);
    if (!b.enabled) EnableWindow(h, FALSE);
    x += 53;
  }
  testkit::PumpMessages();
  // Paints the panel and its children at once, so the screen is complete before it is compared.
  RedrawWindow(panel, nullptr, 0, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  RECT r;
  GetWindowRect(panel, &r);
  EXPECT_EQ(testkit::CompareWithReference(testkit::ScreenArea(r),
                                          std::string(INKSTRA_TEST_DATA) + "/chrome/panel.png"),
            "");
}

TEST_F(PanelButtonTest, ToggleClickedTwiceIsUpAgain) {
  HWND h = Button(chrome::PBS_TOGGLE, 10);
  Click(h);
  EXPECT_EQ(StateOf(h), chrome::PB_DOWN);
  EXPECT_EQ(SendMessage(h, chrome::PBM_GETCHECK, 0, 0), 1);
  EXPECT_EQ(Pixel(h, 2, 2), FrameColor(2, 0));
  Click(h);
  EXPECT_EQ(StateOf(h), chrome::PB_UP);
  EXPECT_EQ(SendMessage(h, chrome::PBM_GETCHECK, 0, 0), 0);
  EXPECT_EQ(chrometest::CountNotified(chrome::PBN_CLICKED), 2);
  EXPECT_GT(chrometest::CountNotified(chrome::PBN_HELD), 0);
}

TEST_F(PanelButtonTest, AToggleGivenThePressedLookComesUpOnRelease) {
  // Sets both bytes of the state word to pressed. From this start one click ends up, whereas a
  // toggle that starts up ends down after its first click.
  HWND h =
      Button(chrome::PBS_TOGGLE, 10, 1, Info(0, MAKEWORD(chrome::PB_PRESSED, chrome::PB_PRESSED)));
  Click(h);
  EXPECT_EQ(StateOf(h), chrome::PB_UP);
  EXPECT_EQ(chrometest::CountNotified(chrome::PBN_CLICKED), 1);
}

TEST_F(PanelButtonTest, ReleaseOutsideChangesNothing) {
  for (DWORD kind : {chrome::PBS_TOGGLE, chrome::PBS_RADIO, chrome::PBS_PUSH}) {
    SCOPED_TRACE(kind);
    chrometest::Notifications().clear();
    HWND h = Button(kind, 10 + int(kind) * 20, int(kind));
    const POINT in = testkit::ClientPoint(h, 3, 3);
    // The button is only 8 x 6, so 50 pixels each way puts the release well outside it.
    testkit::Drag(in.x, in.y, in.x + 50, in.y + 50);
    testkit::PumpMessages();
    EXPECT_EQ(StateOf(h), chrome::PB_UP);
    EXPECT_EQ(chrometest::CountNotified(chrome::PBN_CLICKED), 0);
    EXPECT_NE(GetCapture(), h);
  }
}

TEST_F(PanelButtonTest, RadioClearsOnlyItsGroupRun) {
  const PanelButtonInfo down = Info(0, chrome::PB_DOWN);
  // WS_GROUP starts a run, so the first three form one group and the fourth begins the next. Two
  // of the first three start down, to show that a click raises every other member and not just
  // one.
  HWND a = Button(chrome::PBS_RADIO | WS_GROUP, 10, 1, down);
  HWND b = Button(chrome::PBS_RADIO, 20, 2, down);
  HWND c = Button(chrome::PBS_RADIO, 30, 3);
  HWND d = Button(chrome::PBS_RADIO | WS_GROUP, 40, 4, down);
  Click(c);
  EXPECT_EQ(StateOf(a), chrome::PB_UP);
  EXPECT_EQ(StateOf(b), chrome::PB_UP);
  EXPECT_EQ(StateOf(c), chrome::PB_DOWN);
  EXPECT_EQ(StateOf(d), chrome::PB_DOWN);
  // Setting the first down by message raises the third.
  SendMessage(a, chrome::PBM_SETCHECK, 1, 0);
  EXPECT_EQ(StateOf(a), chrome::PB_DOWN);
  EXPECT_EQ(StateOf(c), chrome::PB_UP);
  EXPECT_EQ(StateOf(d), chrome::PB_DOWN);
}

TEST_F(PanelButtonTest, SetCheckIgnoresPushAndDisabledButtons) {
  HWND push = Button(chrome::PBS_PUSH, 10, 1);
  SendMessage(push, chrome::PBM_SETCHECK, 1, 0);
  EXPECT_EQ(StateOf(push), chrome::PB_UP);
  HWND toggle = Button(chrome::PBS_TOGGLE, 30, 2);
  EnableWindow(toggle, FALSE);
  EXPECT_EQ(StateOf(toggle), chrome::PB_DISABLED);
  // Disabled is column 3 of the strip, RGB(108, 40, 140) in row 0.
  EXPECT_EQ(Pixel(toggle, 1, 1), FrameColor(3, 0));
  SendMessage(toggle, chrome::PBM_SETCHECK, 1, 0);
  EXPECT_EQ(StateOf(toggle), chrome::PB_DISABLED);
}

TEST_F(PanelButtonTest, CheckedToggleComesBackUpAfterDisabling) {
  HWND h = Button(chrome::PBS_TOGGLE, 10);
  SendMessage(h, chrome::PBM_SETCHECK, 1, 0);
  EXPECT_EQ(StateOf(h), chrome::PB_DOWN);
  EnableWindow(h, FALSE);
  EnableWindow(h, TRUE);
  // The check does not survive disabling; code that wants it back has to set it again.
  EXPECT_EQ(StateOf(h), chrome::PB_UP);
  EXPECT_EQ(Pixel(h, 1, 1), FrameColor(0, 0));
}

TEST_F(PanelButtonTest, HoverNotifiesEnterAndLeaveAndAnimates) {
  HWND h = Button(chrome::PBS_PUSH, 10, 1, Info(1, chrome::PB_UP, kStrip, 2));
  const POINT in = testkit::ClientPoint(h, 3, 3);
  const DWORD before = GetTickCount();
  testkit::MouseMove(in.x, in.y);
  testkit::PumpMessages();
  EXPECT_GE(GetTickCount() - before, 50u);  // two frames of 25 ms
  EXPECT_EQ(GetCapture(), h);
  EXPECT_EQ(Pixel(h, 1, 1), FrameColor(0, 1));
  // The pointer is now off the button, which still learns of the move because it holds the mouse
  // capture.
  testkit::MouseMove(in.x + 60, in.y + 60);
  testkit::PumpMessages();
  EXPECT_NE(GetCapture(), h);
  EXPECT_EQ(Codes(), (std::vector<uint16_t>{chrome::PBN_ENTER, chrome::PBN_LEAVE}));
}

TEST_F(PanelButtonTest, SharedBitmapStaysWithItsLastUser) {
  HWND a = Button(chrome::PBS_PUSH, 10, 1);
  HWND b = Button(chrome::PBS_PUSH, 30, 2, Info(1));
  EXPECT_EQ(chrome::PanelBitmapUsers(kStrip), 2);
  DestroyWindow(a);
  testkit::PumpMessages();
  EXPECT_EQ(chrome::PanelBitmapUsers(kStrip), 1);
  // Forces a fresh paint after the other user is gone, which would fail if the bitmap had gone
  // with it.
  InvalidateRect(b, nullptr, TRUE);
  UpdateWindow(b);
  EXPECT_EQ(Pixel(b, 1, 1), FrameColor(0, 1));
  SetInfo(b, Info(0));  // a new look with the same bitmap keeps one hold
  EXPECT_EQ(chrome::PanelBitmapUsers(kStrip), 1);
  DestroyWindow(b);
  EXPECT_EQ(chrome::PanelBitmapUsers(kStrip), 0);
}

TEST_F(PanelButtonTest, MissingBitmapsAndUnknownKindsStayInert) {
  // Sampled above and left of where the buttons will stand, as the colour to expect where nothing
  // is drawn.
  const COLORREF background = Pixel(m_parent, 5, 5);
  HWND none = Button(chrome::PBS_PUSH, 10, 1, Info(0, 0, 99));
  EXPECT_EQ(chrome::PanelBitmapUsers(99), 0);
  EXPECT_EQ(Pixel(none, 1, 1), background);
  // Gets no record, so it is created at full size for the pixel at (1, 1) to lie inside it.
  HWND bare = Child(chrome::kPanelButtonClass, m_parent, chrome::PBS_PUSH, 30, 10, 8, 6, 2);
  EXPECT_EQ(Pixel(bare, 1, 1), background);
  DestroyWindow(bare);
  HWND odd = Button(3, 50, 3);
  Click(odd);
  EXPECT_EQ(StateOf(odd), chrome::PB_UP);
  Click(none);
  // Two clicks yield one enter and one click between them; the codes alone do not tell which
  // button sent them.
  EXPECT_EQ(Codes(), (std::vector<uint16_t>{chrome::PBN_ENTER, chrome::PBN_CLICKED}));
  DestroyWindow(none);
  // The one remaining user is the button of unknown kind, which still holds its bitmap.
  EXPECT_EQ(chrome::PanelBitmapUsers(kStrip), 1);
}

}  // namespace
