/*
 * Checks the button class on real windows: the tests create buttons of various styles, drive them
 * with messages or simulated mouse and key input, and read back check states, pressed states,
 * notifications or the picture on the screen. Simulated input needs a message pump before its
 * result is read, while SendMessage has taken effect when it returns. The class must be registered
 * before a button is created, and its windows must be gone before the last registration is
 * removed. One fixture works at the usual display depth, the other at one bit.
 */
#include "chrome/onxbutton.h"

#include "buildpaths/testpaths.h"
#include "chrome_fixture.h"

namespace {

using chrometest::CountNotified;

class OnxButtonTest : public chrometest::ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    ASSERT_NE(chrome::RegisterOnxBtn(Self()), 0);
    m_parent = Parent();
  }
  void TearDown() override {
    ControlTest::TearDown();
    // Registrations are counted, so the loop unregisters until the class is unknown, whether a
    // test left one or, as RegistrationsAreCounted does, none.
    WNDCLASS had{};
    while (GetClassInfo(Self(), chrome::kOnxButtonClass, &had)) chrome::UnregisterOnxBtn(Self());
  }
  HWND Button(DWORD style, int x, int y, int id, const char* text = "Button") {
    return Child(chrome::kOnxButtonClass, m_parent, style, x, y, 90, 24, id, text);
  }
  static void Click(HWND h) {
    // The click is queued input; without the pump the check state and the notifications would be
    // read before the button has handled it.
    testkit::ClickClient(h, 8, 8);
    testkit::PumpMessages();
  }
  static LRESULT Check(HWND h) { return SendMessage(h, BM_GETCHECK, 0, 0); }
  HWND m_parent = 0;
};

TEST_F(OnxButtonTest, AnAutomaticThreeStateBoxCyclesThroughItsStates) {
  HWND box = Button(BS_AUTO3STATE, 10, 10, 7);
  std::vector<LRESULT> seen{Check(box)};
  for (int i = 0; i < 3; ++i) {
    Click(box);
    seen.push_back(Check(box));
  }
  EXPECT_EQ(seen, (std::vector<LRESULT>{0, 1, 2, 0}));
  EXPECT_EQ(CountNotified(BN_CLICKED), 3);
}

TEST_F(OnxButtonTest, SetCheckKeepsToTheKindsStates) {
  struct Case {
    DWORD style;
    WPARAM value;
    LRESULT check;
  };
  // A value above the highest state of its kind is lowered to it: 2 becomes 1 for a two-state box,
  // 3 becomes 2 for a three-state one.
  const Case cases[] = {{BS_CHECKBOX, 2, 1},
                        {BS_AUTOCHECKBOX, 0, 0},
                        {BS_3STATE, 2, 2},
                        {BS_AUTO3STATE, 3, 2},
                        {BS_RADIOBUTTON, 1, 1}};
  int x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    HWND h = Button(c.style, 10, x += 26, 3);
    SendMessage(h, BM_SETCHECK, c.value, 0);
    EXPECT_EQ(Check(h), c.check);
  }
  // A radio button is a tab stop while it is checked.
  HWND radio = Button(BS_RADIOBUTTON, 120, 10, 4);
  SendMessage(radio, BM_SETCHECK, 1, 0);
  EXPECT_TRUE(GetWindowLong(radio, GWL_STYLE) & WS_TABSTOP);
  SendMessage(radio, BM_SETCHECK, 0, 0);
  EXPECT_FALSE(GetWindowLong(radio, GWL_STYLE) & WS_TABSTOP);
}

TEST_F(OnxButtonTest, AnAutomaticRadioButtonClearsTheOthersOfItsGroup) {
  // WS_GROUP on a and on next starts a group at each, so a, b and c belong together and next
  // stands alone.
  HWND a = Button(BS_AUTORADIOBUTTON | WS_GROUP, 10, 10, 11);
  HWND b = Button(BS_AUTORADIOBUTTON, 10, 40, 12);
  HWND c = Button(BS_AUTORADIOBUTTON, 10, 70, 13);
  HWND next = Button(BS_AUTORADIOBUTTON | WS_GROUP, 10, 100, 14);
  SendMessage(a, BM_SETCHECK, 1, 0);
  SendMessage(b, BM_SETCHECK, 1, 0);
  SendMessage(next, BM_SETCHECK, 1, 0);
  Click(c);
  EXPECT_EQ(Check(a), 0);
  EXPECT_EQ(Check(b), 0);
  EXPECT_EQ(Check(c), 1);
  EXPECT_EQ(Check(next), 1) << "the next group keeps its state";
}

TEST_F(OnxButtonTest, APressReleasedOutsideSendsNoClick) {
  HWND push = Button(BS_PUSHBUTTON, 10, 10, 5);
  const POINT in = testkit::ClientPoint(push, 10, 10);
  testkit::MouseDown(in.x, in.y);
  testkit::PumpMessages();
  EXPECT_TRUE(SendMessage(push, BM_GETSTATE, 0, 0) & chrome::ONX_PRESSED);
  // The button is 90 wide and the press is at 10, so 200 further on lies past its right edge. The
  // pressed state must drop here although the mouse button is still down.
  testkit::MouseMove(in.x + 200, in.y);
  testkit::PumpMessages();
  EXPECT_FALSE(SendMessage(push, BM_GETSTATE, 0, 0) & chrome::ONX_PRESSED);
  testkit::MouseUp(in.x + 200, in.y);
  testkit::PumpMessages();
  EXPECT_EQ(CountNotified(BN_CLICKED), 0);
  // A complete click afterwards counts once, so the abandoned press has left nothing behind.
  Click(push);
  EXPECT_EQ(CountNotified(BN_CLICKED), 1);
  // The click message and the Space key click too.
  SendMessage(push, chrome::ONXM_CLICK, 0, 0);
  EXPECT_EQ(CountNotified(BN_CLICKED), 2);
  SetFocus(push);
  testkit::KeyPress(VK_SPACE);
  testkit::PumpMessages();
  EXPECT_EQ(CountNotified(BN_CLICKED), 3);
}

TEST_F(OnxButtonTest, DialogCodesAndTheGroupBoxHitTest) {
  struct Case {
    DWORD style;
    LRESULT code;
  };
  // The push, default push and radio kinds each add one bit to the 0x2000 that the check boxes and
  // the user button answer alone; the group box answers without it.
  const Case cases[] = {{BS_PUSHBUTTON, 0x2020},  {BS_DEFPUSHBUTTON, 0x2010},
                        {BS_RADIOBUTTON, 0x2040}, {BS_AUTORADIOBUTTON, 0x2040},
                        {BS_GROUPBOX, 0x100},     {BS_CHECKBOX, 0x2000},
                        {BS_AUTO3STATE, 0x2000},  {BS_USERBUTTON, 0x2000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    HWND h = Button(c.style, 10, 10, 8);
    EXPECT_EQ(SendMessage(h, WM_GETDLGCODE, 0, 0), c.code);
    // HTTRANSPARENT hands the mouse on to the window beneath, so a group box does not keep it from
    // the controls it surrounds.
    EXPECT_EQ(SendMessage(h, WM_NCHITTEST, 0, 0) == HTTRANSPARENT, c.style == BS_GROUPBOX);
    DestroyWindow(h);
  }
}

TEST_F(OnxButtonTest, RegistrationsAreCounted) {
  // SetUp registered once; one more, then two unregistrations.
  ASSERT_EQ(chrome::RegisterOnxBtn(Self()), 1);
  WNDCLASS had{};
  // With two registrations held, the first removal leaves the class working and only the second
  // takes it away.
  chrome::UnregisterOnxBtn(Self());
  ASSERT_TRUE(GetClassInfo(Self(), chrome::kOnxButtonClass, &had));
  EXPECT_EQ(had.lpfnWndProc, &chrome::OnxButtonWndProc);
  HWND h = Button(BS_AUTOCHECKBOX, 10, 10, 3);
  Click(h);
  EXPECT_EQ(Check(h), 1) << "the glyphs and colours are still there";
  DestroyWindow(h);
  chrome::UnregisterOnxBtn(Self());
  EXPECT_FALSE(GetClassInfo(Self(), chrome::kOnxButtonClass, &had));
}

TEST_F(OnxButtonTest, TheButtonsLookAsTheReference) {
  WNDCLASS wc{};
  wc.lpfnWndProc = DefWindowProc;
  wc.hbrBackground = HBRUSH(COLOR_BTNFACE + 1);
  wc.lpszClassName = "OnxTestFace";
  ASSERT_TRUE(RegisterClass(&wc));
  HWND face =
      CreateWindow("OnxTestFace", "", WS_POPUP | WS_VISIBLE, 30, 30, 300, 150, 0, 0, 0, nullptr);
  m_windows.push_back(face);
  auto button = [&](DWORD style, int x, int y, const char* text, WPARAM check = 0) {
    HWND h = Child(chrome::kOnxButtonClass, face, style, x, y, 130, 24, 20, text);
    SendMessage(h, BM_SETCHECK, check, 0);
    return h;
  };
  button(BS_PUSHBUTTON, 5, 5, "Push");
  SendMessage(button(BS_PUSHBUTTON, 5, 32, "Pressed"), BM_SETSTATE, 1, 0);
  button(BS_AUTOCHECKBOX, 5, 60, "Checked", 1);
  button(BS_AUTO3STATE, 5, 88, "Indeterminate", 2);
  EnableWindow(button(BS_CHECKBOX, 5, 116, "Disabled"), FALSE);
  button(BS_AUTORADIOBUTTON, 150, 5, "Radio on", 1);
  button(BS_AUTORADIOBUTTON, 150, 32, "Radio off");
  button(BS_RADIOBUTTON | 0x0100, 150, 60, "Red dot", 1);
  Child(chrome::kOnxButtonClass, face, BS_GROUPBOX, 150, 88, 140, 56, 21, "Group");
  // The picture is read from the screen, so painting has to be finished first.
  testkit::PumpMessages();
  RECT r;
  GetWindowRect(face, &r);
  EXPECT_EQ(testkit::CompareWithReference(
                testkit::ScreenArea(r), std::string(INKSTRA_TEST_DATA) + "/chrome/onxbuttons.png"),
            "");
  DestroyWindow(face);
  UnregisterClass("OnxTestFace", 0);
}

class OnxButtonMono : public chrometest::ControlTest {
 protected:
  void SetUp() override {
    // The depth has to be in force before the test registers the class, since it decides which
    // window procedure the class gets. That is also why the registration is left to the test body.
    UseDisplayDepth(1);
    ControlTest::SetUp();
  }
  void TearDown() override {
    ControlTest::TearDown();
    WNDCLASS had{};
    while (GetClassInfo(Self(), chrome::kOnxButtonClass, &had)) chrome::UnregisterOnxBtn(Self());
    UseDisplayDepth(32);
  }
};

TEST_F(OnxButtonMono, WithoutGreysTheClassIsTheSystemButton) {
  ASSERT_EQ(chrome::RegisterOnxBtn(Self()), 1);
  WNDCLASS ours{}, system{};
  ASSERT_TRUE(GetClassInfo(Self(), chrome::kOnxButtonClass, &ours));
  ASSERT_TRUE(GetClassInfo(0, "BUTTON", &system));
  // The same procedure under both names means the class adds no behaviour or drawing of its own
  // here.
  EXPECT_EQ(ours.lpfnWndProc, system.lpfnWndProc);
  HWND parent = Parent();
  HWND box = Child(chrome::kOnxButtonClass, parent, BS_AUTOCHECKBOX, 10, 10, 90, 20, 3, "Box");
  testkit::ClickClient(box, 5, 5);
  testkit::PumpMessages();
  EXPECT_EQ(SendMessage(box, BM_GETCHECK, 0, 0), 1);
}

}  // namespace
