// The dialog classes as the command objects use them: the answers of a modal
// dialog, its placement and its run through the dialog library.
#include "dialogs/qmdialog.h"

#include <gtest/gtest.h>

#include <functional>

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
int16_t g_endCode = IDCANCEL;
bool g_ownerEnabledWhileRunning = true;

LRESULT CALLBACK OwnerProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_ENTERIDLE) {
    HWND dialog = HWND(LOWORD(lp));
    g_ownerEnabledWhileRunning = IsWindowEnabled(hwnd) != 0;
    if (OnIdle()) OnIdle()(dialog);
    QMENDDIALOG(dialog, g_endCode);
    return 0;
  }
  return DefWindowProc(hwnd, msg, wp, lp);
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
    OnIdle() = nullptr;
  }
  void TearDown() override {
    DestroyWindow(m_owner);
    UnregisterClass("DialogsOwner", 0);
    CWnd::DeleteTempMap();
  }
  HWND m_owner = 0;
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

}  // namespace
}  // namespace dialogs
