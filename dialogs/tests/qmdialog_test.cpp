// The dialog classes as the command objects use them: the answers of modal,
// modeless and pane dialogs, their placement, their runs through the dialog
// library, and the messages of their windows.
#include "dialogs/qmdialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "buildpaths/testpaths.h"
#include "dialogs/dialogcommands.h"
#include "dialogs/upcalls.h"
#include "document/viewrecord.h"
#include "framework/eventmap.h"
#include "framework/mainwindow.h"
#include "platform/module.h"
#include "platform/testkit/testkit.h"
#include "quilmar.h"

namespace dialogs {
namespace {

using framework::EVT_EXECUTE;
using framework::EVT_QUERY;
using framework::EVT_QUERY_CHECKED;

// What the owner does when a modal loop tells it that it is idle: by default
// it ends the dialog with Cancel.
std::function<void(HWND dialog)>& OnIdle() {
  static std::function<void(HWND)> f;
  return f;
}
// What the owner does with a command of one of its buttons.
std::function<void(uint16_t id, HWND button)>& OnOwnerCommand() {
  static std::function<void(uint16_t, HWND)> f;
  return f;
}
int16_t g_endCode = IDCANCEL;
bool g_endOnIdle = true;
bool g_ownerEnabledWhileRunning = true;

LRESULT CALLBACK OwnerProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_ENTERIDLE) {
    HWND dialog = HWND(LOWORD(lp));
    g_ownerEnabledWhileRunning = IsWindowEnabled(hwnd) != 0;
    if (OnIdle()) OnIdle()(dialog);
    if (g_endOnIdle) QMENDDIALOG(dialog, g_endCode);
    return 0;
  }
  if (msg == WM_COMMAND && OnOwnerCommand()) {
    OnOwnerCommand()(uint16_t(wp), HWND(LOWORD(lp)));
    return 0;
  }
  return DefWindowProc(hwnd, msg, wp, lp);
}

// What the message box of the dialog framework was asked to show.
struct ShownBox {
  std::string text;
  uint16_t style = 0;
  uint16_t templateId = 0;
  int count = 0;
};
ShownBox g_box;

int16_t RecordBox(const char* text, const char*, uint16_t style, uint16_t templateId) {
  g_box = {text ? text : "", style, templateId, g_box.count + 1};
  return IDOK;
}

// The kept rectangle the placement store answers, and what it was given.
RECT g_kept{};
bool g_haveKept = false;
RECT g_saved{};
uint16_t g_savedTemplate = 0;

int16_t KeptPlacement(RECT* rect, uint16_t templateId, int16_t save) {
  if (save) {
    g_saved = *rect;
    g_savedTemplate = templateId;
    return 1;
  }
  if (!g_haveKept) return 0;
  *rect = g_kept;
  return 1;
}

// OK and Cancel (1 and 2) end the dialog that sends them.
CEndDialogCommand g_endCommand;
framework::EventMapEntry g_endMap[] = {
    {}, {0, IDOK, &g_endCommand}, {0, IDCANCEL, &g_endCommand}, {}};
const framework::EventMapEntry* EndMap() {
  return &g_endMap[1];
}

class CEndingDialog : public CQmModalDialog {
 public:
  using CQmModalDialog::CQmModalDialog;
  int16_t OnDialogEnded(int16_t result) override {
    ended = result;
    return answer;
  }
  int16_t ended = -5;
  int16_t answer = 1;
};

class QmDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASS wc{};
    wc.lpfnWndProc = OwnerProc;
    wc.lpszClassName = "DialogsOwner";
    ASSERT_NE(RegisterClass(&wc), 0);
    m_owner = CreateWindow("DialogsOwner", "Owner", WS_POPUP | WS_VISIBLE, 100, 50, 400, 300, 0, 0,
                           0, nullptr);
    ASSERT_TRUE(m_owner);
    SetActiveWindow(m_owner);
    g_endCode = IDCANCEL;
    g_endOnIdle = true;
    OnIdle() = nullptr;
    OnOwnerCommand() = nullptr;
    g_box = {};
    g_haveKept = false;
    g_savedTemplate = 0;
    dialogs::DialogUpcalls calls;
    calls.showQmMessageBox = &RecordBox;
    calls.dialogPlacement = &KeptPlacement;
    m_calls = std::make_unique<CScopedDialogUpcalls>(calls);
  }
  void TearDown() override {
    m_calls.reset();
    framework::SetMainWindow(0);
    DestroyWindow(m_owner);
    UnregisterClass("DialogsOwner", 0);
    CWnd::DeleteTempMap();
  }
  HWND m_owner = 0;
  std::unique_ptr<CScopedDialogUpcalls> m_calls;
};

TEST_F(QmDialogTest, AClosedModalDialogAnswersItsQueries) {
  CQmModalDialog dialog(52, nullptr, 0, 0);
  EXPECT_EQ(dialog.HandleEvent(52, EVT_QUERY, nullptr, nullptr), 1);
  EXPECT_EQ(dialog.HandleEvent(52, EVT_QUERY_CHECKED, nullptr, nullptr), 0);
  EXPECT_EQ(dialog.HandleEvent(52, 7, nullptr, nullptr), 0);
  EXPECT_EQ(dialog.GetTemplateId(), 52);
}

TEST_F(QmDialogTest, ExecuteRunsTheTemplateUntilItEnds) {
  CEndingDialog dialog(52, nullptr, 0, 0);
  g_endCode = IDOK;
  g_ownerEnabledWhileRunning = true;
  EXPECT_EQ(dialog.HandleEvent(52, EVT_EXECUTE, nullptr, nullptr), 1);
  EXPECT_EQ(dialog.ended, IDOK);
  EXPECT_FALSE(g_ownerEnabledWhileRunning);  // the pop-up owner is disabled while it runs
  EXPECT_TRUE(IsWindowEnabled(m_owner));
  dialog.answer = 0;  // a run whose end the dialog does not take
  EXPECT_EQ(dialog.HandleEvent(52, EVT_EXECUTE, nullptr, nullptr), 0);
}

TEST_F(QmDialogTest, ATemplateIdOfZeroIsTakenFromTheCommand) {
  CEndingDialog dialog(0, nullptr, 0, 0);
  EXPECT_EQ(dialog.HandleEvent(0x1234, EVT_EXECUTE, nullptr, nullptr), 1);  // template 0x34
  EXPECT_EQ(dialog.ended, IDCANCEL);
  EXPECT_EQ(dialog.HandleEvent(0x1233, EVT_EXECUTE, nullptr, nullptr), 0);  // no template 0x33
  EXPECT_EQ(dialog.ended, IDCANCEL);
}

TEST_F(QmDialogTest, AMenuDialogRunsAsOne) {
  CEndingDialog dialog(53, nullptr, 0x11, 1);
  // A menu dialog tells no owner that it is idle; Escape ends it.
  testkit::KeyPress(VK_ESCAPE);
  EXPECT_EQ(dialog.HandleEvent(9, EVT_EXECUTE, nullptr, nullptr), 1);
  EXPECT_EQ(dialog.ended, IDCANCEL);
}

TEST_F(QmDialogTest, TheActiveWindowOwnsARunUnlessTheAnchorPicksTheEventsWindow) {
  HWND button = CreateWindow("button", "", WS_CHILD | WS_VISIBLE, 10, 20, 60, 30, m_owner, HMENU(5),
                             0, nullptr);
  CWnd buttonObject;
  ASSERT_TRUE(buttonObject.Attach(button));
  struct Row {
    uint16_t anchor;
    bool buttonOwns;
    RECT rect;
  };
  RECT ownRect;
  GetWindowRect(m_owner, &ownRect);
  const RECT whole{0, 0, int16_t(ownRect.right - ownRect.left),
                   int16_t(ownRect.bottom - ownRect.top)};
  for (const Row& row :
       {Row{0x00, false, whole}, Row{0x23, true, {30, 30, 30, 30}}, Row{0x11, true, {0, 0, 0, 0}},
        Row{0x30, true, {60, 0, 60, 300}}, Row{0x02, true, {0, 15, 400, 15}}}) {
    SCOPED_TRACE(row.anchor);
    CQmModalDialog dialog(52, nullptr, row.anchor, 0);
    RECT rect{};
    CWnd* owner = dialog.GetOwnerAndRect(52, EVT_EXECUTE, &buttonObject, nullptr, &rect);
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(owner->m_hWnd, row.buttonOwns ? button : m_owner);
    EXPECT_EQ(rect.left, row.rect.left);
    EXPECT_EQ(rect.top, row.rect.top);
    EXPECT_EQ(rect.right, row.rect.right);
    EXPECT_EQ(rect.bottom, row.rect.bottom);
  }
  buttonObject.Detach();
}

TEST_F(QmDialogTest, ClosingMarksTheDialogEnded) {
  CQmModalDialog modal(52, nullptr, 0, 0);
  EXPECT_EQ(modal.IsEnded(), 0);
  modal.Close(2);
  EXPECT_EQ(modal.IsEnded(), 1);
  CQmDialog plain(52, nullptr, 1);
  plain.Close(0);
  EXPECT_EQ(plain.IsEnded(), 1);
}

TEST_F(QmDialogTest, AModalDialogOpenedByAButtonEndsWithEscapeAndGivesItsOwnerBack) {
  HWND button = CreateWindow("button", "Open", WS_CHILD | WS_VISIBLE, 20, 30, 80, 24, m_owner,
                             HMENU(7), 0, nullptr);
  CWnd buttonObject;
  ASSERT_TRUE(buttonObject.Attach(button));
  CEndingDialog dialog(52, EndMap(), 0x23, 0);
  int16_t answer = -1, again = -1;
  bool ownerEnabled = true, checked = false;
  std::string picture;
  OnOwnerCommand() = [&](uint16_t id, HWND from) {
    if (id == 7 && from == button)
      answer = dialog.HandleEvent(id, EVT_EXECUTE, &buttonObject, nullptr);
  };
  g_endOnIdle = false;
  OnIdle() = [&](HWND running) {
    if (again != -1) return;
    // A second execution while the dialog runs changes nothing.
    again = dialog.HandleEvent(7, EVT_EXECUTE, &buttonObject, nullptr);
    checked = dialog.HandleEvent(7, EVT_QUERY_CHECKED, nullptr, nullptr) == 1;
    ownerEnabled = IsWindowEnabled(m_owner) != 0;
    RECT r;
    GetWindowRect(running, &r);
    picture = testkit::CompareWithReference(
        testkit::ScreenArea(r), std::string(INKSTRA_TEST_DATA) + "/dialogs/modal_dialog.png");
    testkit::KeyPress(VK_ESCAPE);
  };
  POINT at = testkit::ClientPoint(button, 40, 12);
  testkit::Click(at.x, at.y);
  testkit::PumpMessages();
  EXPECT_EQ(again, 0);
  EXPECT_TRUE(checked);
  EXPECT_FALSE(ownerEnabled);
  EXPECT_EQ(picture, "");
  // Escape is the dialog's Cancel, an entry of its map like any other.
  EXPECT_EQ(answer, 1);
  EXPECT_EQ(dialog.ended, IDCANCEL);
  EXPECT_EQ(dialog.m_hWnd, 0);
  EXPECT_TRUE(IsWindowEnabled(m_owner));
  EXPECT_EQ(dialog.HandleEvent(7, EVT_QUERY_CHECKED, nullptr, nullptr), 0);
  // The run was anchored at the button's centre and bottom, so the position
  // the dialog keeps is its own, filed under its template.
  EXPECT_EQ(g_savedTemplate, 52);
  buttonObject.Detach();
}

TEST_F(QmDialogTest, ADialogTheLibraryCannotMakeSaysSoAndAnswersZero) {
  CQmModalDialog modal(0, EndMap(), 0, 0);
  EXPECT_EQ(modal.HandleEvent(0x1233, EVT_EXECUTE, nullptr, nullptr), 0);  // no template 0x33
  EXPECT_EQ(g_box.count, 1);
  EXPECT_EQ(g_box.templateId, kMessageBoxTemplate);
  EXPECT_EQ(g_box.templateId, 16391);
  EXPECT_EQ(g_box.style, 0x30);
  EXPECT_NE(g_box.text.find("system resources are too low"), std::string::npos);
  CQmModalDialog menu(0xFFFF, EndMap(), 0, 1);
  EXPECT_EQ(menu.HandleEvent(1, EVT_EXECUTE, nullptr, nullptr), 0);
  EXPECT_EQ(g_box.count, 2);
  CQmModelessDialog modeless(999, EndMap());
  EXPECT_EQ(modeless.HandleEvent(1, EVT_EXECUTE, nullptr, nullptr), 0);
  EXPECT_EQ(g_box.count, 3);
  EXPECT_EQ(modeless.m_hWnd, 0);
  EXPECT_EQ(modeless.HandleEvent(1, EVT_QUERY_CHECKED, nullptr, nullptr), 0);
}

// The report of a failed dialog is a dialog itself: when it cannot be made either, the
// failure is not reported again and again (it ended the program when the stack ran out).
int g_failingReports = 0;
int16_t FailingBox(const char*, const char*, uint16_t, uint16_t) {
  if (++g_failingReports > 50) return 0;
  CQmModalDialog box(0x1233, EndMap(), 0, 0);  // no such template
  return box.HandleEvent(0x1233, EVT_EXECUTE, nullptr, nullptr);
}

TEST_F(QmDialogTest, AReportThatCannotBeMadeIsNotReportedAgain) {
  dialogs::DialogUpcalls calls;
  calls.showQmMessageBox = &FailingBox;
  CScopedDialogUpcalls failing(calls);
  g_failingReports = 0;
  CQmModalDialog modal(0, EndMap(), 0, 0);
  EXPECT_EQ(modal.HandleEvent(0x1233, EVT_EXECUTE, nullptr, nullptr), 0);
  EXPECT_EQ(g_failingReports, 1);
  // A later failure is reported again.
  EXPECT_EQ(modal.HandleEvent(0x1233, EVT_EXECUTE, nullptr, nullptr), 0);
  EXPECT_EQ(g_failingReports, 2);
}

TEST_F(QmDialogTest, AModelessDialogOpensOnItsCommandAndClosesOnTheNext) {
  CQmModelessDialog dialog(52, EndMap());
  EXPECT_EQ(dialog.HandleEvent(300, EVT_QUERY, nullptr, nullptr), 1);
  EXPECT_EQ(dialog.HandleEvent(300, EVT_QUERY_CHECKED, nullptr, nullptr), 0);
  ASSERT_EQ(dialog.HandleEvent(300, EVT_EXECUTE, nullptr, nullptr), 1);
  ASSERT_TRUE(IsWindow(dialog.m_hWnd));
  EXPECT_EQ(CWnd::FromHandlePermanent(dialog.m_hWnd), &dialog);
  EXPECT_EQ(dialog.HandleEvent(300, EVT_QUERY_CHECKED, nullptr, nullptr), 1);
  EXPECT_EQ(dialog.IsEnded(), 0);
  // Tab moves between its buttons when the application's loop hands it over.
  HWND ok = GetDlgItem(dialog.m_hWnd, IDOK), cancel = GetDlgItem(dialog.m_hWnd, IDCANCEL);
  SetFocus(ok);
  MSG tab{ok, WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}};
  EXPECT_TRUE(dialog.PreTranslateMessage(&tab));
  EXPECT_EQ(GetFocus(), cancel);
  // The command again goes through the dialog's own Cancel entry.
  EXPECT_EQ(dialog.HandleEvent(300, EVT_EXECUTE, nullptr, nullptr), 1);
  EXPECT_EQ(dialog.m_hWnd, 0);
  EXPECT_EQ(dialog.IsEnded(), 1);
  EXPECT_EQ(dialog.HandleEvent(300, EVT_QUERY_CHECKED, nullptr, nullptr), 0);
  EXPECT_EQ(g_savedTemplate, 52);  // the window's place was kept when it went
  MSG none{};
  EXPECT_FALSE(dialog.PreTranslateMessage(&none));

  // Without a Cancel entry a second command leaves it open.
  CQmModelessDialog bare(52, nullptr);
  ASSERT_EQ(bare.HandleEvent(300, EVT_EXECUTE, nullptr, nullptr), 1);
  EXPECT_EQ(bare.HandleEvent(300, EVT_EXECUTE, nullptr, nullptr), 0);
  EXPECT_TRUE(IsWindow(bare.m_hWnd));
  // Closing its window (the caption's Close) goes the same way: with no entry
  // it stays.
  SendMessage(bare.m_hWnd, WM_CLOSE, 0, 0);
  EXPECT_TRUE(IsWindow(bare.m_hWnd));
  bare.Close(0);
  EXPECT_EQ(bare.m_hWnd, 0);
}

TEST_F(QmDialogTest, WmCloseBeepsWhileCancelIsDisabled) {
  CQmModelessDialog dialog(52, EndMap());
  ASSERT_EQ(dialog.HandleEvent(300, EVT_EXECUTE, nullptr, nullptr), 1);
  EnableWindow(GetDlgItem(dialog.m_hWnd, IDCANCEL), FALSE);
  SendMessage(dialog.m_hWnd, WM_CLOSE, 0, 0);
  EXPECT_TRUE(IsWindow(dialog.m_hWnd));
  EnableWindow(GetDlgItem(dialog.m_hWnd, IDCANCEL), TRUE);
  SendMessage(dialog.m_hWnd, WM_CLOSE, 0, 0);
  EXPECT_EQ(dialog.m_hWnd, 0);
}

// A kept position from another run (a larger screen, a dialog dragged nearly off it) comes
// back wholly on the desktop: a dialog that showed only a sliver of its caption would be lost.
TEST_F(QmDialogTest, AKeptPositionOffTheDesktopComesBackWhollyOnIt) {
  RECT desk;
  GetWindowRect(GetDesktopWindow(), &desk);
  struct Row {
    const char* what;
    int16_t left, top;
    // Which desktop edges the dialog's window ends on (0: it stays where it was kept).
    bool atRight, atBottom, atLeft, atTop;
  };
  const int16_t far = int16_t(desk.right + 50);
  const int16_t half = int16_t(desk.right - 40);
  const int16_t low = int16_t(desk.bottom - 8);
  for (const Row& row : {Row{"wholly right", far, 100, true, false, false, false},
                         Row{"half visible", half, 100, true, false, false, false},
                         Row{"caption below the bottom", 100, low, false, true, false, false},
                         Row{"above and left", -300, -90, false, false, true, true},
                         Row{"on the desktop", 100, 100, false, false, false, false}}) {
    SCOPED_TRACE(row.what);
    CQmModelessDialog dialog(52, EndMap());
    // The dialog's own size, kept with the position.
    g_haveKept = false;
    ASSERT_EQ(dialog.HandleEvent(300, EVT_EXECUTE, nullptr, nullptr), 1);
    RECT own;
    GetWindowRect(dialog.m_hWnd, &own);
    dialog.Close(0);
    g_kept = RECT{row.left, row.top, int16_t(row.left + own.right - own.left),
                  int16_t(row.top + own.bottom - own.top)};
    g_haveKept = true;
    ASSERT_EQ(dialog.HandleEvent(300, EVT_EXECUTE, nullptr, nullptr), 1);
    EXPECT_EQ(dialog.PlacementState(), PLACEMENT_FOUND);
    RECT r;
    GetWindowRect(dialog.m_hWnd, &r);
    EXPECT_GE(r.left, desk.left);
    EXPECT_GE(r.top, desk.top);
    EXPECT_LE(r.right, desk.right);
    EXPECT_LE(r.bottom, desk.bottom);
    EXPECT_EQ(r.right - r.left, own.right - own.left);
    const int32_t left = row.atRight  ? desk.right - (own.right - own.left)
                         : row.atLeft ? desk.left
                                      : row.left;
    const int32_t top = row.atBottom ? desk.bottom - (own.bottom - own.top)
                        : row.atTop  ? desk.top
                                     : row.top;
    EXPECT_EQ(r.left, left);
    EXPECT_EQ(r.top, top);
    dialog.Close(0);
  }
}

// Without a kept position a modeless dialog opens centred over its owner, the window active
// when it is opened; the position kept when it closes is where it opens again, the corner of
// its rectangle.
TEST_F(QmDialogTest, AModelessDialogOpensCentredOverItsOwnerAndThenWhereItWasKept) {
  CQmModelessDialog dialog(52, EndMap());
  ASSERT_EQ(dialog.HandleEvent(300, EVT_EXECUTE, nullptr, nullptr), 1);
  EXPECT_EQ(dialog.PlacementState(), PLACEMENT_KEEP);
  RECT owner, r;
  GetWindowRect(m_owner, &owner);
  GetWindowRect(dialog.m_hWnd, &r);
  EXPECT_NEAR((r.left + r.right) / 2, (owner.left + owner.right) / 2, 1);
  EXPECT_NEAR((r.top + r.bottom) / 2, (owner.top + owner.bottom) / 2, 1);
  MoveWindow(dialog.m_hWnd, 20, 30, r.right - r.left, r.bottom - r.top, TRUE);
  dialog.Close(0);
  ASSERT_EQ(g_savedTemplate, 52);
  g_kept = g_saved;
  g_haveKept = true;
  ASSERT_EQ(dialog.HandleEvent(300, EVT_EXECUTE, nullptr, nullptr), 1);
  EXPECT_EQ(dialog.PlacementState(), PLACEMENT_FOUND);
  GetWindowRect(dialog.m_hWnd, &r);
  EXPECT_EQ(r.left, 20);
  EXPECT_EQ(r.top, 30);
  dialog.Close(0);
}

TEST_F(QmDialogTest, AKeptPositionIsFoundAnewOnEveryModalRun) {
  g_kept = RECT{300, 200, 300, 200};
  g_haveKept = true;
  CQmModalDialog dialog(52, EndMap(), 0x23, 0);
  HWND button = CreateWindow("button", "", WS_CHILD | WS_VISIBLE, 10, 20, 60, 30, m_owner, HMENU(5),
                             0, nullptr);
  CWnd buttonObject;
  ASSERT_TRUE(buttonObject.Attach(button));
  RECT rect{};
  // A kept position wins over the anchor: the active window stays the owner.
  EXPECT_EQ(dialog.GetOwnerAndRect(52, EVT_EXECUTE, &buttonObject, nullptr, &rect)->m_hWnd,
            m_owner);
  EXPECT_EQ(dialog.PlacementState(), PLACEMENT_FOUND);
  POINT corner{300, 200};
  ScreenToClient(m_owner, &corner);
  EXPECT_EQ(rect.left, corner.x);
  EXPECT_EQ(rect.top, corner.y);
  // The next run starts from "keep" again: with nothing kept now, the anchor
  // places it.
  g_haveKept = false;
  EXPECT_EQ(dialog.GetOwnerAndRect(52, EVT_EXECUTE, &buttonObject, nullptr, &rect)->m_hWnd, button);
  EXPECT_EQ(dialog.PlacementState(), PLACEMENT_KEEP);
  EXPECT_EQ(rect.left, 30);
  EXPECT_EQ(rect.top, 30);
  // A menu dialog never keeps its position.
  g_haveKept = true;
  CQmModalDialog menu(53, EndMap(), 0, 1);
  EXPECT_EQ(menu.PlacementState(), PLACEMENT_NONE);
  menu.GetOwnerAndRect(53, EVT_EXECUTE, nullptr, nullptr, &rect);
  EXPECT_EQ(menu.PlacementState(), PLACEMENT_NONE);
  buttonObject.Detach();
}

// A main window of template 62 (containers 4 and others), made the program's.
HWND MakeMainWindow() {
  RECT rect{0, 0, 0, 0};
  HWND main = QMCREATEDIALOG(platform_ThisModule(), 0, MAKEINTRESOURCE(62), &rect, nullptr, 0);
  framework::SetMainWindow(main);
  return main;
}

// A pane that counts how often it is brought forward again.
class CCountingPane : public CQmPaneDialog {
 public:
  using CQmPaneDialog::CQmPaneDialog;
  void OnReactivate() override { ++reactivated; }
  int reactivated = 0;
};

TEST_F(QmDialogTest, APaneIsMadeInItsContainerOfTheMainWindowOnce) {
  HWND main = MakeMainWindow();
  ASSERT_TRUE(main);
  CCountingPane pane(0, 0, nullptr);
  EXPECT_EQ(pane.HandleEvent(0x1204, EVT_QUERY, nullptr, nullptr), 0);
  EXPECT_EQ(pane.HandleEvent(0x1204, EVT_QUERY_CHECKED, nullptr, nullptr), 0);
  // Command 0x1204: template 4 in container 4.
  ASSERT_EQ(pane.HandleEvent(0x1204, EVT_EXECUTE, nullptr, nullptr), 1);
  ASSERT_TRUE(IsWindow(pane.m_hWnd));
  EXPECT_EQ(GetParent(pane.m_hWnd), main);
  EXPECT_TRUE(GetDlgItem(pane.m_hWnd, 401));
  EXPECT_EQ(pane.reactivated, 0);
  EXPECT_EQ(pane.PlacementState(), PLACEMENT_NONE);
  HWND made = pane.m_hWnd;
  EXPECT_EQ(pane.HandleEvent(0x1204, EVT_EXECUTE, nullptr, nullptr), 1);
  EXPECT_EQ(pane.reactivated, 1);
  EXPECT_EQ(pane.m_hWnd, made);
  // A container the main window does not have makes no pane.
  CCountingPane stray(4, 0, nullptr);
  EXPECT_EQ(stray.HandleEvent(0x1277, EVT_EXECUTE, nullptr, nullptr), 0);
  EXPECT_EQ(stray.m_hWnd, 0);
  DestroyWindow(main);
  EXPECT_EQ(pane.m_hWnd, 0);
  // Without a main window there is nowhere to put it.
  framework::SetMainWindow(0);
  EXPECT_EQ(pane.HandleEvent(0x1204, EVT_EXECUTE, nullptr, nullptr), 0);
}

TEST_F(QmDialogTest, ARibbonsCommandShowsItThenHidesIt) {
  HWND main = MakeMainWindow();
  ASSERT_TRUE(main);
  CCountingPane ribbon(0, 0, nullptr);
  EXPECT_EQ(ribbon.RibbonHandleEvent(0x1204, EVT_QUERY, nullptr, nullptr), 0);
  // Each execution answers 1: it shows the ribbon in container 4, hides it, shows it again.
  for (bool shown : {true, false, true}) {
    ASSERT_EQ(ribbon.RibbonHandleEvent(0x1204, EVT_EXECUTE, nullptr, nullptr), 1);
    EXPECT_EQ(IsWindow(ribbon.m_hWnd) != 0, shown);
    if (shown) {
      EXPECT_EQ(GetParent(ribbon.m_hWnd), main);
    }
  }
  EXPECT_EQ(ribbon.reactivated, 0) << "never brought forward instead";
  CCountingPane stray(4, 0, nullptr);
  EXPECT_EQ(stray.RibbonHandleEvent(0x1277, EVT_EXECUTE, nullptr, nullptr), 0);
  DestroyWindow(main);
  framework::SetMainWindow(0);
}

TEST_F(QmDialogTest, ADialogThatNeedsADrawingAnswersNothingWithoutAnActiveView) {
  CViewEventRouter dialog(52, EndMap());
  for (uint16_t code : {EVT_QUERY, EVT_QUERY_CHECKED, EVT_EXECUTE}) {
    SCOPED_TRACE(code);
    EXPECT_EQ(dialog.HandleEvent(300, code, nullptr, nullptr), 0);
  }
  EXPECT_EQ(dialog.m_hWnd, 0);
  document::CViewRecord view;
  document::SetActiveView(&view);
  EXPECT_EQ(dialog.HandleEvent(300, EVT_QUERY, nullptr, nullptr), 1);
  EXPECT_EQ(dialog.HandleEvent(300, EVT_EXECUTE, nullptr, nullptr), 1);
  EXPECT_EQ(dialog.HandleEvent(300, EVT_QUERY_CHECKED, nullptr, nullptr), 1);
  // With the view gone, the open palette cannot be reached through its command.
  document::SetActiveView(nullptr);
  EXPECT_EQ(dialog.HandleEvent(300, EVT_EXECUTE, nullptr, nullptr), 0);
  EXPECT_TRUE(IsWindow(dialog.m_hWnd));
  dialog.Close(0);
}

}  // namespace
}  // namespace dialogs
