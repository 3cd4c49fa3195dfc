// The spinner, through QUILMAR.DLL: stepping and wrapping, the accelerating
// repeat of a held arrow or key, typing into its edit field, its format text
// and its edit field in a dialog.
#include "dialoglib/spinner.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "dialoglib/tests/dialog_fixture.h"
#include "platform/platform.h"

namespace {

using namespace quilmar;
using quilmartest::DialogTest;

struct Heard {
  uint16_t code;
  DWORD time;
};

std::vector<Heard>& HeardLog() {
  static std::vector<Heard> h;
  return h;
}

// When the first step is heard, a timer of 500 ms starts that releases what
// the test holds.
bool& Released() {
  static bool r = false;
  return r;
}
int& ReleaseButton() {  // -1: a key, VK_UP
  static int b = 0;
  return b;
}
constexpr UINT kReleaseTimer = 99, kRepeatKeyTimer = 98;

LRESULT CALLBACK SpinParentProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_COMMAND && (HIWORD(lp) == SPN_STEPPED || HIWORD(lp) == SPN_COMMITTED)) {
    HeardLog().push_back({HIWORD(lp), GetTickCount()});
    if (HeardLog().size() == 1 && HIWORD(lp) == SPN_STEPPED) {
      SetTimer(hwnd, kReleaseTimer, 500, nullptr);
      if (ReleaseButton() < 0) SetTimer(hwnd, kRepeatKeyTimer, 30, nullptr);
    }
  }
  if (msg == WM_TIMER && wp == kRepeatKeyTimer) testkit::KeyDown(VK_UP);  // the keyboard's repeat
  if (msg == WM_TIMER && wp == kReleaseTimer) {
    KillTimer(hwnd, kReleaseTimer);
    KillTimer(hwnd, kRepeatKeyTimer);
    if (ReleaseButton() < 0) {
      testkit::KeyUp(VK_UP);
    } else {
      POINT p;
      GetCursorPos(&p);
      testkit::MouseUp(p.x, p.y);
    }
    Released() = true;
  }
  return DefWindowProc(hwnd, msg, wp, lp);
}

struct SpinData {
  int16_t minimum, maximum, value;
  uint16_t counts[2];
  uint16_t rates[2];
  int16_t step;
};
static_assert(sizeof(SpinData) == 16);

class SpinnerTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    HeardLog().clear();
    Released() = false;
    WNDCLASS wc{};
    wc.lpfnWndProc = SpinParentProc;
    wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.lpszClassName = "SpinParent";
    RegisterClass(&wc);
    m_parent = CreateWindow("SpinParent", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 300, 200, 0,
                            0, 0, nullptr);
  }
  void TearDown() override {
    if (IsWindow(m_parent)) DestroyWindow(m_parent);
    testkit::PumpMessages();
    UnregisterClass("SpinParent", 0);
    DialogTest::TearDown();
  }

  HWND Spinner(const char* format, DWORD style, const SpinData* data, int cx = 80, int cy = 24) {
    return CreateWindow("QUILMAR:SPINNER", format, WS_CHILD | WS_VISIBLE | style, 10, 10, cx, cy,
                        m_parent, HMENU(7), m_library, const_cast<SpinData*>(data));
  }
  static int16_t Value(HWND s) { return int16_t(SendMessage(s, SPM_GETVALUE, 0, 0)); }
  static std::string EditText(HWND s) {
    char text[64] = {};
    GetWindowText(GetDlgItem(s, kSpinnerEditId), text, sizeof text);
    return text;
  }
  // Pumps until the test's release timer went off and its release was handled.
  void PumpUntilReleased() {
    for (int i = 0; i < 200 && !Released(); ++i) testkit::PumpMessages();
    testkit::PumpMessages();
  }
  std::vector<DWORD> StepTimes() {
    std::vector<DWORD> t;
    for (const Heard& h : HeardLog())
      if (h.code == SPN_STEPPED) t.push_back(h.time - HeardLog().front().time);
    return t;
  }

  HWND m_parent = 0;
};

TEST_F(SpinnerTest, StepsWrapAroundTheRange) {
  const SpinData data{0, 10, 9, {0, 0}, {0, 0}, 3};
  HWND s = Spinner("", 0, &data);
  ASSERT_TRUE(s);
  EXPECT_EQ(SendMessage(s, SPM_GETMIN, 0, 0), 0);
  EXPECT_EQ(SendMessage(s, SPM_GETMAX, 0, 0), 10);
  EXPECT_EQ(SendMessage(s, SPM_GETSTEP, 0, 0), 3);
  SendMessage(s, WM_KEYDOWN, VK_UP, 0);
  SendMessage(s, WM_KEYUP, VK_UP, 0);
  EXPECT_EQ(Value(s), 0);
  SendMessage(s, SPM_SETVALUE, 1, 0);
  SendMessage(s, WM_KEYDOWN, VK_DOWN, 0);
  SendMessage(s, WM_KEYUP, VK_DOWN, 0);
  EXPECT_EQ(Value(s), 10);
  SendMessage(s, WM_KEYDOWN, VK_HOME, 0);
  SendMessage(s, WM_KEYUP, VK_HOME, 0);
  EXPECT_EQ(Value(s), 10);  // Home: the maximum
  SendMessage(s, WM_KEYDOWN, VK_END, 0);
  SendMessage(s, WM_KEYUP, VK_END, 0);
  EXPECT_EQ(Value(s), 0);
  ASSERT_EQ(HeardLog().size(), 4u);
  for (const Heard& h : HeardLog()) EXPECT_EQ(h.code, SPN_STEPPED);
  // Set outside the range, the value stays as given; a step of 0 is 1.
  SendMessage(s, SPM_SETVALUE, WPARAM(-5), 0);
  EXPECT_EQ(Value(s), -5);
  SendMessage(s, SPM_SETSTEP, 0, 0);
  EXPECT_EQ(SendMessage(s, SPM_GETSTEP, 0, 0), 1);
  // Without creation data: the whole 16-bit range.
  HWND plain = Spinner("", 0, nullptr);
  EXPECT_EQ(SendMessage(plain, SPM_GETMIN, 0, 0), -32768);
  EXPECT_EQ(SendMessage(plain, SPM_GETMAX, 0, 0), 32767);
  EXPECT_EQ(SendMessage(plain, SPM_GETREPEATRATES, 0, 0), 0x1403);
}

TEST_F(SpinnerTest, AHeldArrowAccelerates) {
  for (DWORD style : {DWORD(0), DWORD(SPS_VALUE)}) {
    HeardLog().clear();
    Released() = false;
    ReleaseButton() = 0;
    HWND s = Spinner("", style, nullptr, style ? 80 : 14, 24);
    testkit::PumpMessages();
    RECT client;
    GetClientRect(s, &client);
    POINT p = testkit::ClientPoint(s, client.right - 4, 4);  // the first arrow
    testkit::MouseDown(p.x, p.y);
    PumpUntilReleased();
    EXPECT_EQ(StepTimes(), (std::vector<DWORD>{0, 333, 383, 433, 483})) << style;
    const bool committed = !HeardLog().empty() && HeardLog().back().code == SPN_COMMITTED;
    EXPECT_EQ(committed, style == SPS_VALUE) << style;
    EXPECT_EQ(Value(s), 5);
    EXPECT_EQ(GetCapture(), 0);
    EXPECT_EQ(SendMessage(s, WM_USER + 2, 0, 0) & 4, 0);  // the repeat is over
    DestroyWindow(s);
  }
}

TEST_F(SpinnerTest, AHeldKeyStepsTheSameWayIgnoringTheKeyboardsRepeat) {
  ReleaseButton() = -1;
  HWND s = Spinner("", 0, nullptr, 14, 24);
  SetFocus(s);
  testkit::PumpMessages();
  testkit::KeyDown(VK_UP);
  PumpUntilReleased();
  EXPECT_EQ(StepTimes(), (std::vector<DWORD>{0, 333, 383, 433, 483}));
  EXPECT_EQ(Value(s), 5);
  // The key went up: pressing it again steps at once.
  testkit::KeyPress(VK_UP);
  testkit::PumpMessages();
  EXPECT_EQ(Value(s), 6);
}

TEST_F(SpinnerTest, TypingANumberAboveTheMaximumBeepsAndRestoresTheShownValue) {
  const SpinData data{0, 10, 3, {0, 0}, {0, 0}, 1};
  HWND s = Spinner("%d", SPS_VALUE | SPS_EDIT, &data);
  HWND edit = GetDlgItem(s, kSpinnerEditId);
  ASSERT_TRUE(edit);
  EXPECT_EQ(EditText(s), "3");
  SetFocus(s);
  EXPECT_EQ(GetFocus(), edit);
  testkit::PumpMessages();
  const uint32_t beeps = platform::MessageBeepCount();
  testkit::TypeText("2");
  testkit::PumpMessages(20);
  EXPECT_EQ(platform::MessageBeepCount(), beeps);
  EXPECT_EQ(EditText(s), "2");
  testkit::TypeText("5");
  testkit::PumpMessages(20);
  EXPECT_EQ(platform::MessageBeepCount(), beeps + 1);
  EXPECT_EQ(platform::LastMessageBeepType(), 0xFFFF);
  EXPECT_EQ(EditText(s), "2");
  EXPECT_EQ(Value(s), 2);
  // Text that is no number goes the same way; an empty field is allowed.
  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, -1));
  testkit::TypeText("x");
  testkit::PumpMessages(20);
  EXPECT_EQ(platform::MessageBeepCount(), beeps + 2);
  EXPECT_EQ(EditText(s), "2");
  SetWindowText(edit, "");
  testkit::PumpMessages(20);
  EXPECT_EQ(platform::MessageBeepCount(), beeps + 2);
}

TEST_F(SpinnerTest, ANumberBelowAPositiveMinimumIsKeptUntilTheTypingPause) {
  const SpinData data{10, 20, 15, {0, 0}, {0, 0}, 1};
  HWND s = Spinner("%d", SPS_VALUE | SPS_EDIT, &data);
  SetFocus(s);
  testkit::PumpMessages();
  const uint32_t beeps = platform::MessageBeepCount();
  // The clock stands while the queue has work, so the typing happens now.
  const DWORD typed = GetTickCount();
  testkit::TypeText("5");
  testkit::PumpMessages(20);
  EXPECT_EQ(EditText(s), "5");
  EXPECT_EQ(platform::MessageBeepCount(), beeps);
  for (int i = 0; i < 20 && HeardLog().empty(); ++i) testkit::PumpMessages();
  ASSERT_EQ(HeardLog().size(), 1u);
  EXPECT_EQ(HeardLog()[0].code, SPN_COMMITTED);
  EXPECT_EQ(HeardLog()[0].time - typed, 500u);
  EXPECT_EQ(Value(s), 10);
  EXPECT_EQ(EditText(s), "10");
}

TEST_F(SpinnerTest, TheValueSetIsTheValueRead) {
  const SpinData data{0, 10, 3, {0, 0}, {0, 0}, 1};
  HWND s = Spinner("%d", SPS_VALUE | SPS_EDIT, &data);
  SendMessage(s, SPM_SETVALUE, 50, 0);
  testkit::PumpMessages();
  EXPECT_EQ(Value(s), 50);
  EXPECT_EQ(EditText(s), "50");
  EXPECT_TRUE(HeardLog().empty());
  // A disabled spinner's field takes no typing.
  EnableWindow(s, FALSE);
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(s, kSpinnerEditId)));
  HWND off = Spinner("%d", WS_DISABLED | SPS_VALUE | SPS_EDIT, &data);
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(off, kSpinnerEditId)));
}

TEST_F(SpinnerTest, TheFormatShowsTheUnitAndOnlyFormatsThatHold) {
  const SpinData data{0, 100, 7, {0, 0}, {0, 0}, 1};
  HWND s = Spinner("%d mm", SPS_VALUE | SPS_EDIT, &data);
  EXPECT_EQ(EditText(s), "7 mm");
  SendMessage(s, WM_KEYDOWN, VK_UP, 0);
  SendMessage(s, WM_KEYUP, VK_UP, 0);
  EXPECT_EQ(EditText(s), "8 mm");
  // A format that would read arguments or overflow the buffer formats as "%d".
  for (const char* unsafe : {"%s", "%99d", "%d %d", "%ld%s"}) {
    SetWindowText(s, unsafe);
    SendMessage(s, SPM_SETVALUE, 5, 0);
    testkit::PumpMessages();
    EXPECT_EQ(EditText(s), "5") << unsafe;
  }
  // The minimum size holds the widest value and the arrows.
  LRESULT size = SendMessage(s, QCM_GETMINSIZE, 0, 0);
  EXPECT_GT(LOWORD(size), 12);
  EXPECT_GE(HIWORD(size), 21);
  HWND arrows = Spinner("", 0, nullptr);
  EXPECT_EQ(SendMessage(arrows, QCM_GETMINSIZE, 0, 0), MAKELONG(12, 21));
  HWND large = Spinner("", SPS_SIDEBYSIDE | 4, nullptr);
  EXPECT_EQ(SendMessage(large, QCM_GETMINSIZE, 0, 0), MAKELONG(23, 12));
}

TEST_F(DialogTest, TheSpinnersFieldPassesTabToTheDialogAndCommitsOnEnter) {
  HWND owner = Top();
  HWND dialog = Create(owner, 90);
  ASSERT_TRUE(dialog);
  HWND spinner = GetDlgItem(dialog, 901);
  HWND field = GetDlgItem(spinner, kSpinnerEditId);
  HWND after = GetDlgItem(dialog, 902);
  ASSERT_TRUE(field);
  SetFocus(spinner);
  EXPECT_EQ(GetFocus(), field);
  // The dialog asks the field what it wants, which marks the spinner as one
  // of a dialog's, and moves on with Tab.
  testkit::KeyPress(VK_TAB);
  Pump(dialog);
  EXPECT_EQ(GetFocus(), after);
  // A Tab that reaches the field itself asks the dialog for the next control.
  SetFocus(field);
  SendMessage(field, WM_KEYDOWN, VK_TAB, 0);
  SendMessage(field, WM_KEYUP, VK_TAB, 0);
  Pump(dialog);
  EXPECT_EQ(GetFocus(), after);

  SetFocus(field);
  SetWindowText(field, "8");

  SendMessage(field, WM_KEYDOWN, VK_RETURN, 0);
  SendMessage(field, WM_KEYUP, VK_RETURN, 0);
  EXPECT_EQ(SendMessage(spinner, SPM_GETVALUE, 0, 0), 8);
  // Up and down in the field step the spinner.
  SendMessage(field, WM_KEYDOWN, VK_UP, 0);
  SendMessage(field, WM_KEYUP, VK_UP, 0);
  EXPECT_EQ(SendMessage(spinner, SPM_GETVALUE, 0, 0), 9);
  char text[8];
  GetWindowText(field, text, sizeof text);
  EXPECT_STREQ(text, "9");
  DestroyWindow(dialog);
}

}  // namespace
