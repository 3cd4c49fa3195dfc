// Dialogs from templates: the modal loop, menu-like dialogs, the default
// button, closing, sub-dialogs, and what the exports answer for windows that
// are not the library's dialogs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "buildpaths/testpaths.h"
#include "dialoglib/tests/dialog_fixture.h"
#include "platform/platform.h"

namespace {

using namespace quilmartest;

using Dialogs = DialogTest;

TEST_F(Dialogs, AMissingTemplateRunsNoLoopAndLeavesTheOwnerEnabled) {
  HWND owner = Top();
  RECT r{0, 0, 0, 0};
  EXPECT_EQ(QM(QMDIALOGBOX)(Self(), owner, MAKEINTRESOURCE(9999), &r, RecordingDialogProc, 0), -1);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(QM(QMMENUDIALOG)(Self(), owner, MAKEINTRESOURCE(9999), 0, &r, nullptr, 0), -1);
  EXPECT_EQ(QM(QMCREATEDIALOG)(Self(), owner, MAKEINTRESOURCE(9999), &r, nullptr, 0), 0);
  EXPECT_TRUE(IsWindowEnabled(owner));
}

bool s_visibleAtInit = true;

BOOL CALLBACK NotingVisibility(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_INITDIALOG) s_visibleAtInit = IsWindowVisible(hwnd);
  return RecordingDialogProc(hwnd, msg, wp, lp);
}

TEST_F(Dialogs, TheModalLoopDisablesItsOwnerShowsItsDialogWhenIdleAndEndsWithTheGivenResult) {
  HWND owner = Top();
  HWND seen = 0;
  bool ownerEnabled = true, visibleWhenIdle = false;
  int nullsBefore = 0;
  IdleSteps().push_back([&](HWND dlg) {
    seen = dlg;
    ownerEnabled = IsWindowEnabled(owner);
    visibleWhenIdle = IsWindowVisible(dlg);
    // Two messages at once make one busy spell, and one idle period after it.
    PostMessage(owner, WM_NULL, 0, 0);
    PostMessage(owner, WM_NULL, 0, 0);
  });
  IdleSteps().push_back([&](HWND dlg) {
    nullsBefore = CountSent(owner, WM_NULL);
    EXPECT_EQ(QM(QMENDDIALOG)(dlg, 7), 1);
  });
  RECT r{10, 10, 0, 0};
  int16_t result = QM(QMDIALOGBOX)(Self(), owner, MAKEINTRESOURCE(40), &r, NotingVisibility, 5);
  EXPECT_EQ(result, 7);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_FALSE(ownerEnabled);
  ASSERT_TRUE(seen);
  EXPECT_FALSE(IsWindow(seen));
  const Sent* init = nullptr;
  for (const Sent& s : SentLog())
    if (s.hwnd == seen && s.msg == WM_INITDIALOG) init = &s;
  ASSERT_TRUE(init);
  EXPECT_EQ(init->lp, 5);
  EXPECT_FALSE(s_visibleAtInit);
  EXPECT_TRUE(visibleWhenIdle);
  EXPECT_EQ(nullsBefore, 2);
  EXPECT_EQ(CountSent(owner, WM_ENTERIDLE), 2);
  const Sent* idle = LastSent(owner, WM_ENTERIDLE);
  EXPECT_EQ(idle->wp, MSGF_DIALOGBOX);
  EXPECT_EQ(HWND(LOWORD(idle->lp)), seen);
}

TEST_F(Dialogs, AModalDialogStandsCentredInTheAreaItIsGivenOrAtThePointItIsGiven) {
  HWND owner = Top();
  const struct {
    RECT area;
    bool centred;
  } cases[] = {{{0, 0, 400, 300}, true}, {{40, 20, 40, 20}, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.centred);
    RECT shown{};
    IdleSteps().push_back([&](HWND dlg) {
      GetWindowRect(dlg, &shown);
      EXPECT_EQ(QM(QMENDDIALOG)(dlg, 1), 1);
    });
    RECT r = c.area;
    ASSERT_EQ(QM(QMDIALOGBOX)(Self(), owner, MAKEINTRESOURCE(40), &r, RecordingDialogProc, 0), 1);
    POINT a{c.area.left, c.area.top}, b{c.area.right, c.area.bottom};
    ClientToScreen(owner, &a);
    ClientToScreen(owner, &b);
    if (c.centred) {
      EXPECT_NEAR((shown.left + shown.right) / 2, (a.x + b.x) / 2, 1);
      EXPECT_NEAR((shown.top + shown.bottom) / 2, (a.y + b.y) / 2, 1);
    } else {
      EXPECT_EQ(shown.left, a.x);
      EXPECT_EQ(shown.top, a.y);
    }
  }
}

TEST_F(Dialogs, AQuitMessageEndsTheLoopAsCancelAndIsPostedAgain) {
  HWND owner = Top();
  IdleSteps().push_back([](HWND) { PostQuitMessage(3); });
  RECT r{0, 0, 0, 0};
  int16_t result = QM(QMDIALOGBOX)(Self(), owner, MAKEINTRESOURCE(41), &r, RecordingDialogProc, 0);
  // Nobody confirmed the dialog: Cancel, not its default button 5.
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_TRUE(IsWindowEnabled(owner));
  MSG m;
  ASSERT_TRUE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_QUIT);
  EXPECT_EQ(m.wParam, 3);
}

TEST_F(Dialogs, MenuDialogsAnchorAtAPointAndEndOnEscapeF1OrAClickOutside) {
  HWND owner = Top(40, 30, 600, 400);
  RECT r{100, 100, 200, 150};
  HWND dialog = 0;
  POINT anchor{200, 150};
  ClientToScreen(owner, &anchor);
  RECT placed{};
  TimerSteps().push_back([&](HWND dlg) {
    dialog = dlg;
    GetWindowRect(dlg, &placed);
    testkit::KeyPress(VK_ESCAPE);
  });
  EXPECT_EQ(QM(QMMENUDIALOG)(Self(), owner, MAKEINTRESOURCE(50), 0x22, &r, RecordingDialogProc, 0),
            IDCANCEL);
  EXPECT_EQ(placed.left, anchor.x);
  EXPECT_EQ(placed.top, anchor.y);
  EXPECT_FALSE(IsWindow(dialog));
  EXPECT_TRUE(IsWindowEnabled(owner));

  // F1 is offered to the dialog keyboard (its message filter sees it) first.
  static int s_filteredF1;
  s_filteredF1 = 0;
  HHOOK hook = SetWindowsHookEx(
      WH_MSGFILTER,
      [](int code, WPARAM, LPARAM lp) -> LRESULT {
        const MSG* m = reinterpret_cast<const MSG*>(lp);
        if (code == MSGF_DIALOGBOX && m->message == WM_KEYDOWN && m->wParam == VK_F1)
          ++s_filteredF1;
        return 0;
      },
      0, 0);
  TimerSteps().push_back([](HWND) { testkit::KeyPress(VK_F1); });
  EXPECT_EQ(QM(QMMENUDIALOG)(Self(), owner, MAKEINTRESOURCE(50), 0, &r, RecordingDialogProc, 0),
            IDCANCEL);
  UnhookWindowsHookEx(hook);
  EXPECT_EQ(s_filteredF1, 1);

  // A click outside ends it, and the press reaches the window under the
  // cursor at its own client point.
  SentLog().clear();
  POINT outside = testkit::ClientPoint(owner, 20, 300);
  TimerSteps().push_back([&](HWND dlg) {
    EXPECT_EQ(GetCapture(), dlg);
    testkit::Click(outside.x, outside.y);
  });
  EXPECT_EQ(QM(QMMENUDIALOG)(Self(), owner, MAKEINTRESOURCE(50), 0, &r, RecordingDialogProc, 0),
            IDCANCEL);
  testkit::PumpMessages();
  const Sent* press = LastSent(owner, WM_LBUTTONDOWN);
  ASSERT_TRUE(press);
  EXPECT_EQ(int16_t(LOWORD(press->lp)), 20);
  EXPECT_EQ(int16_t(HIWORD(press->lp)), 300);
}

// A menu's run is the desktop's: the desktop is told of each idle spell (once per spell, with
// the menu's window), so that whoever waits on a menu listens there, and the loop waits for
// input between spells instead of spinning.
WNDPROC s_desktopProc = nullptr;
std::vector<HWND> s_desktopIdle;
LRESULT CALLBACK DesktopIdleProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_ENTERIDLE && wp == MSGF_DIALOGBOX) {
    HWND dialog = HWND(LOWORD(lp));
    s_desktopIdle.push_back(dialog);
    // Two messages make one busy spell, and one idle spell after it; then the menu ends.
    if (s_desktopIdle.size() == 1) {
      PostMessage(dialog, WM_NULL, 0, 0);
      PostMessage(dialog, WM_NULL, 0, 0);
    } else {
      EndDialogExport()(dialog, 9);
    }
  }
  return CallWindowProc(s_desktopProc, hwnd, msg, wp, lp);
}

TEST_F(Dialogs, AMenuDialogTellsTheDesktopOfEachIdleSpell) {
  HWND owner = Top(40, 30, 600, 400);
  RECT r{100, 100, 100, 100};
  s_desktopIdle.clear();
  HWND desktop = GetDesktopWindow();
  s_desktopProc = WNDPROC(SetWindowPtr(desktop, GWL_WNDPROC, LONG_PTR(&DesktopIdleProc)));
  SentLog().clear();
  const int16_t result =
      QM(QMMENUDIALOG)(Self(), owner, MAKEINTRESOURCE(50), 0, &r, RecordingDialogProc, 0);
  SetWindowPtr(desktop, GWL_WNDPROC, LONG_PTR(s_desktopProc));
  EXPECT_EQ(result, 9);
  ASSERT_EQ(s_desktopIdle.size(), 2u);
  EXPECT_EQ(s_desktopIdle[0], s_desktopIdle[1]);
  EXPECT_FALSE(IsWindow(s_desktopIdle[0]));
  // The owner is not told: the run is not its.
  EXPECT_EQ(CountSent(owner, WM_ENTERIDLE), 0);
}

TEST_F(Dialogs, AMenuDialogTracksTheCursorWithItsTimerInsideAndTheCaptureOutside) {
  HWND owner = Top(40, 30, 600, 400);
  RECT r{100, 100, 100, 100};
  std::vector<DWORD> ticks;
  HWND dialog = 0;
  HWND captureInside = 1, captureOutside = 0;
  TimerSteps().push_back([&](HWND dlg) {
    dialog = dlg;
    RECT w;
    GetWindowRect(dlg, &w);
    testkit::MouseMove(w.left + 5, w.top + 5);
  });
  for (int i = 0; i < 12; ++i) TimerSteps().push_back([](HWND) {});
  TimerSteps().push_back([&](HWND dlg) {
    captureInside = GetCapture();
    ticks = TrackingTicks();
    (void)dlg;
    POINT p = testkit::ClientPoint(owner, 10, 300);
    testkit::MouseMove(p.x, p.y);
  });
  for (int i = 0; i < 8; ++i) TimerSteps().push_back([](HWND) {});
  TimerSteps().push_back([&](HWND) {
    captureOutside = GetCapture();
    testkit::KeyPress(VK_ESCAPE);
  });
  EXPECT_EQ(QM(QMMENUDIALOG)(Self(), owner, MAKEINTRESOURCE(50), 0, &r, RecordingDialogProc, 0),
            IDCANCEL);
  EXPECT_EQ(captureInside, 0);
  EXPECT_EQ(captureOutside, dialog);
  // Timer 1 ran while the cursor was inside, every 50 milliseconds.
  ASSERT_GE(ticks.size(), 2u);
  EXPECT_EQ(ticks[1] - ticks[0], 50u);
}

TEST_F(Dialogs, TheDefaultIdFollowsTheDefaultButtonAndDmSetDefIdMovesItsLook) {
  HWND owner = Top();
  HWND plain = Create(owner, 40);
  ASSERT_TRUE(plain);
  EXPECT_EQ(SendMessage(plain, DM_GETDEFID, 0, 0), MAKELONG(1, 0x534B));
  HWND dlg = Create(owner, 41);
  ASSERT_TRUE(dlg);
  EXPECT_EQ(SendMessage(dlg, DM_GETDEFID, 0, 0), MAKELONG(5, 0x534B));
  HWND five = GetDlgItem(dlg, 5), six = GetDlgItem(dlg, 6);
  EXPECT_EQ(SendMessage(dlg, DM_SETDEFID, 6, 0), 1);
  EXPECT_EQ(SendMessage(dlg, DM_GETDEFID, 0, 0), MAKELONG(6, 0x534B));
  EXPECT_EQ(GetWindowLong(five, GWL_STYLE) & 0x0F, BS_PUSHBUTTON);
  EXPECT_EQ(GetWindowLong(six, GWL_STYLE) & 0x0F, BS_DEFPUSHBUTTON);
  // An ended dialog keeps its looks.
  EXPECT_EQ(QM(QMENDDIALOG)(dlg, 1), 1);
  EXPECT_FALSE(IsWindowVisible(dlg));
  EXPECT_EQ(SendMessage(dlg, DM_SETDEFID, 5, 0), 1);
  EXPECT_EQ(GetWindowLong(six, GWL_STYLE) & 0x0F, BS_DEFPUSHBUTTON);
  EXPECT_EQ(LOWORD(SendMessage(dlg, DM_GETDEFID, 0, 0)), 1);  // the result
}

TEST_F(Dialogs, CloseAsksForCancelUnlessCancelIsDisabled) {
  HWND owner = Top();
  HWND dlg = Create(owner, 41, {0, 0, 0, 0}, RecordOnlyDialogProc);
  ASSERT_TRUE(dlg);
  SendMessage(dlg, WM_CLOSE, 0, 0);
  testkit::PumpMessages();
  const Sent* cmd = LastSent(dlg, WM_COMMAND);
  ASSERT_TRUE(cmd);
  EXPECT_EQ(cmd->wp, IDCANCEL);
  EXPECT_EQ(cmd->lp, 0);
  SentLog().clear();
  EnableWindow(GetDlgItem(dlg, IDCANCEL), FALSE);
  uint32_t beeps = platform::MessageBeepCount();
  SendMessage(dlg, WM_CLOSE, 0, 0);
  testkit::PumpMessages();
  EXPECT_EQ(platform::MessageBeepCount(), beeps + 1);
  EXPECT_EQ(platform::LastMessageBeepType(), 0);
  EXPECT_FALSE(LastSent(dlg, WM_COMMAND));
}

TEST_F(Dialogs, SubDialogsFillThePlaceholdersGroupAndTakeItsPlaceInTheTabOrder) {
  HWND owner = Top();
  HWND panel = Create(owner, 70);
  ASSERT_TRUE(panel);
  HWND a = GetDlgItem(panel, 701), b = GetDlgItem(panel, 702);
  RECT client;
  GetClientRect(panel, &client);
  HWND sub = QM(QMCREATESUBDIALOG)(Self(), panel, 12345, MAKEINTRESOURCE(71), nullptr, 0);
  ASSERT_TRUE(sub);
  EXPECT_EQ(GetParent(sub), panel);
  RECT s = Placed(sub);
  // The panel's content area: its client area less the margins of 4.
  EXPECT_EQ(s.left, 4);
  EXPECT_EQ(s.top, 4);
  EXPECT_EQ(s.right, client.right - 4);
  EXPECT_EQ(s.bottom, client.bottom - 4);
  EXPECT_EQ(QM(QMGETHELPHINT)(sub, 0), MAKELONG(7, 8));
  EXPECT_EQ(QM(QMGETHELPHINT)(panel, 710), MAKELONG(7, 8));

  // Tab: A, the pane's two edits, then B; Shift+Tab from B back into the pane.
  SetFocus(a);
  HWND s1 = GetDlgItem(sub, 711), s2 = GetDlgItem(sub, 712);
  const HWND order[] = {s1, s2, b};
  for (HWND want : order) {
    testkit::KeyPress(VK_TAB);
    Pump(panel);
    EXPECT_EQ(GetFocus(), want);
  }
  testkit::Chord({VK_SHIFT}, VK_TAB);
  Pump(panel);
  EXPECT_EQ(GetFocus(), s2);

  auto destroy = QM(QMDESTROYSUBDIALOG);
  EXPECT_EQ(destroy(panel, 701), 0);  // a control, not a sub-dialog
  EXPECT_EQ(destroy(panel, 710), 1);
  EXPECT_FALSE(IsWindow(sub));
  EXPECT_EQ(destroy(panel, 710), 0);
  EXPECT_EQ(QM(QMGETHELPHINT)(panel, 710), QM(QMGETHELPHINT)(panel, 0));
  SetFocus(a);
  testkit::KeyPress(VK_TAB);
  Pump(panel);
  EXPECT_EQ(GetFocus(), b);
  RECT area{0, 0, 0, 0};
  EXPECT_EQ(QM(QMRESIZEDIALOG)(panel, &area), 1);

  // A second pane over the same placeholder, gone with its panel.
  HWND again = QM(QMCREATESUBDIALOG)(Self(), panel, 12345, MAKEINTRESOURCE(71), nullptr, 0);
  ASSERT_TRUE(again);
  EXPECT_EQ(QM(QMCREATESUBDIALOG)(Self(), panel, 4242, MAKEINTRESOURCE(71), nullptr, 0), 0);
  DestroyWindow(panel);
  EXPECT_FALSE(IsWindow(again));
}

TEST_F(Dialogs, HintsArePerItemWithTheDialogsOwnForId0AndUnknownIds) {
  HWND owner = Top();
  HWND row = Create(owner, 14);
  ASSERT_TRUE(row);
  auto get = QM(QMGETHELPHINT);
  auto set = QM(QMSETHELPHINT);
  EXPECT_EQ(get(row, 0), MAKELONG(17944, 31165));
  EXPECT_EQ(get(row, 9999), MAKELONG(17944, 31165));
  EXPECT_EQ(get(row, 537), MAKELONG(18601, 31103));
  EXPECT_EQ(set(row, 537, 1, 2), MAKELONG(18601, 31103));
  EXPECT_EQ(get(row, 537), MAKELONG(1, 2));
  EXPECT_EQ(set(row, 9999, 1, 2), 0);
  EXPECT_EQ(set(row, 0, 3, 4), MAKELONG(17944, 31165));
  EXPECT_EQ(get(row, 0), MAKELONG(3, 4));
}

// The title of a pop-up of the dialog's menu (its id the pop-up's handle, as WM_MENUSELECT
// gives it) has no hint of its own: it answers 0, not the dialog's hint; an item of the menu
// and any other unknown id still answer the dialog's.
TEST_F(Dialogs, APopupTitleOfTheDialogsMenuAnswersNoHintOfTheDialog) {
  HWND dialog = Create(0, 80);
  ASSERT_TRUE(dialog);
  HMENU bar = GetMenu(dialog);
  ASSERT_TRUE(bar);
  HMENU file = GetSubMenu(bar, 0);
  HMENU view = GetSubMenu(bar, 1);
  ASSERT_TRUE(file && view);
  auto get = QM(QMGETHELPHINT);
  QM(QMSETHELPHINT)(dialog, 0, 17, 31200);
  EXPECT_EQ(get(dialog, uint16_t(file)), 0u);
  EXPECT_EQ(get(dialog, uint16_t(view)), 0u);
  EXPECT_EQ(get(dialog, 801), MAKELONG(17, 31200));
  EXPECT_EQ(get(dialog, 9999), MAKELONG(17, 31200));
  EXPECT_EQ(get(dialog, 0), MAKELONG(17, 31200));
  DestroyWindow(dialog);
}

TEST_F(Dialogs, WindowsThatAreNotTheLibrarysDialogsAnswerZero) {
  HWND plain = Top();
  HWND child =
      CreateWindow("button", "x", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, plain, HMENU(3), 0, nullptr);
  RECT r{0, 0, 10, 10};
  for (HWND w : {plain, child, HWND(0), HWND(0x7FFF)}) {
    EXPECT_EQ(QM(QMENDDIALOG)(w, 1), 0);
    EXPECT_EQ(QM(QMGETHELPHINT)(w, 0), 0u);
    EXPECT_EQ(QM(QMSETHELPHINT)(w, 0, 1, 2), 0u);
    EXPECT_EQ(QM(QMONSIZEDIALOG)(w, 10, 10), 0);
    EXPECT_EQ(QM(QMRESIZEDIALOG)(w, &r), 0);
    EXPECT_EQ(QM(QMSETCONTROLSIZE)(w, 3, 0x11, 1, 1), 0);
    EXPECT_EQ(QM(QMSETCONTROLPOS)(w, 3, 3, 4), 0);
    EXPECT_EQ(QM(QMONMOVEDIALOG)(w, 1, 1), 0);
    EXPECT_EQ(QM(QMDESTROYSUBDIALOG)(w, 3), 0);
    EXPECT_EQ(QM(QMONDESTROYDIALOG)(w), 0);
    EXPECT_EQ(QM(QMCREATESUBDIALOG)(Self(), w, 3, MAKEINTRESOURCE(71), nullptr, 0), 0);
  }
  EXPECT_EQ(QM(QMISDIALOGMESSAGE)(plain, nullptr), 0);
  // A template whose root is a child window needs a parent to be made.
  EXPECT_EQ(Create(0, 30), 0);
  EXPECT_EQ(QM(QMDIALOGBOX)(Self(), 0, MAKEINTRESOURCE(30), &r, nullptr, 0), -1);
  EXPECT_TRUE(IsWindow(plain));
}

}  // namespace

namespace {

using namespace quilmartest;

BOOL CALLBACK EndAtOnce(HWND hwnd, UINT msg, WPARAM, LPARAM) {
  if (msg == WM_INITDIALOG) EndDialogExport()(hwnd, 9);
  return FALSE;
}

BOOL CALLBACK DisablingTheFirst(HWND hwnd, UINT msg, WPARAM, LPARAM) {
  if (msg != WM_INITDIALOG) return FALSE;
  EnableWindow(GetDlgItem(hwnd, IDOK), FALSE);
  return TRUE;
}

// The focus goes to the first control that can take it once WM_INITDIALOG is done: the one
// that was first before may have been disabled there.
TEST_F(Dialogs, AControlDisabledAtInitialisationGetsNoFocus) {
  HWND owner = Top();
  HWND dlg = Create(owner, 40, {0, 0, 0, 0}, DisablingTheFirst);
  ASSERT_TRUE(dlg);
  HWND ok = GetDlgItem(dlg, IDOK), cancel = GetDlgItem(dlg, IDCANCEL);
  ASSERT_FALSE(IsWindowEnabled(ok));
  EXPECT_EQ(GetFocus(), cancel);
}

TEST_F(Dialogs, ADialogEndedBeforeItsLoopGivesItsOwnerBack) {
  HWND owner = Top();
  RECT r{0, 0, 0, 0};
  EXPECT_EQ(QM(QMDIALOGBOX)(Self(), owner, MAKEINTRESOURCE(40), &r, EndAtOnce, 0), 9);
  EXPECT_TRUE(IsWindowEnabled(owner));
}

}  // namespace

namespace {

using namespace quilmartest;

// The colour of a screen pixel.
uint32_t ScreenPixel(POINT p) {
  return testkit::ScreenArea(RECT{p.x, p.y, int16_t(p.x + 1), int16_t(p.y + 1)}).pixels[0];
}

// A point of a control's client area near its right edge, clear of its text.
POINT RightOf(HWND control) {
  RECT r;
  GetClientRect(control, &r);
  return testkit::ClientPoint(control, r.right - 2, r.bottom / 2);
}

// Labels, check boxes and radio buttons lie on the dialog's face, as the
// dialog's own background; edits keep the window colour.
TEST_F(Dialogs, LabelsCheckBoxesAndRadioButtonsTakeTheDialogFace) {
  HWND owner = Top(0, 0, 600, 400);
  RECT at{20, 20, 20, 20};
  HWND find = Create(owner, 110, at);
  ASSERT_TRUE(find);
  ShowWindow(find, SW_SHOWNORMAL);
  testkit::PumpMessages();
  ASSERT_TRUE(GetDlgItem(find, 1104));  // the frame
  LOGBRUSH face{};
  ASSERT_GT(GetObject(HBRUSH(GetClassWord(find, GCW_HBRBACKGROUND)), sizeof face, &face), 0);
  const uint32_t faceRgb =
      (GetRValue(face.lbColor) << 16) | (GetGValue(face.lbColor) << 8) | GetBValue(face.lbColor);
  EXPECT_EQ(ScreenPixel(testkit::ClientPoint(find, 2, 2)), faceRgb);  // the face itself
  for (HWND control : {GetDlgItem(find, 1101), GetDlgItem(find, 1103), GetDlgItem(find, 1105),
                       GetDlgItem(find, 1106)}) {
    ASSERT_TRUE(control);
    EXPECT_EQ(ScreenPixel(RightOf(control)), faceRgb) << GetDlgCtrlID(control);
  }
  EXPECT_EQ(ScreenPixel(RightOf(GetDlgItem(find, 1102))), 0xFFFFFFu);  // the edit
  RECT r;
  GetWindowRect(find, &r);
  EXPECT_EQ(testkit::CompareWithReference(testkit::ScreenArea(r),
                                          std::string(INKSTRA_TEST_DATA) + "/dialoglib/find.png"),
            "");
}

// A frame of its own window holds its controls on the dialog's face too.
TEST_F(Dialogs, LabelsInAFrameOfItsOwnWindowTakeTheDialogFace) {
  HWND owner = Top(0, 0, 600, 400);
  RECT at{20, 20, 20, 20};
  HWND find = Create(owner, 110, at);
  ASSERT_TRUE(find);
  ShowWindow(find, SW_SHOWNORMAL);
  HWND frame = CreateWindow("QUILMAR:FRAME", "", WS_CHILD | WS_VISIBLE | 0x0004, 4, 4, 80, 30, find,
                            HMENU(1200), Self(), nullptr);
  HWND label = CreateWindow("static", "Inside", WS_CHILD | WS_VISIBLE, 4, 4, 60, 16, frame,
                            HMENU(1201), Self(), nullptr);
  ASSERT_TRUE(frame && label);
  testkit::PumpMessages();
  HDC dialogDC = GetDC(find);
  const COLORREF face = GetPixel(dialogDC, 2, 2);
  ReleaseDC(find, dialogDC);
  HDC dc = GetDC(label);
  EXPECT_EQ(GetPixel(dc, 58, 8), face);
  // The frame answers as the dialog does.
  EXPECT_EQ(SendMessage(frame, WM_CTLCOLOR, WPARAM(dc), MAKELPARAM(label, CTLCOLOR_STATIC)),
            LRESULT(GetClassWord(find, GCW_HBRBACKGROUND)));
  ReleaseDC(label, dc);
}

}  // namespace
