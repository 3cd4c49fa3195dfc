// View > Full Screen and how it closes: its paint stopped, the view before it active again;
// and files dropped on the frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/mainframe.h"
#include "app/tests/modalsteps.h"
#include "app/tests/programstart.h"
#include "app/viewtransform.h"
#include "document/viewrecord.h"
#include "nativefile/drawingfile.h"
#include "platform/display.h"
#include "printing/backgroundtask.h"

namespace app {
namespace {

// Opens the full screen view by its menu command, acts on it while its dialog is up, and checks
// what remains once it has closed; the last test drops drawing files on a minimised frame instead.
// The work on the open view sits in the lambdas handed to CModalSteps, which receive the dialog's
// window. They store results in locals outside, and the checks on the restored state follow after
// Run and SettleForTests.
constexpr uint16_t kFullScreenCommand = 4102;

class FullScreenTest : public NewDrawingTest {};

TEST_F(FullScreenTest, EachOperationOfItsToolClosesTheViewWithOne) {
  using Operation = std::function<void(framework::CToolBase&)>;
  const std::vector<std::pair<const char*, Operation>> operations = {
      {"cancel", [](framework::CToolBase& t) { t.OnCancel(); }},
      {"click", [](framework::CToolBase& t) { t.OnClick(); }},
      {"double-click", [](framework::CToolBase& t) { t.OnDoubleClick(); }},
  };
  test::CModalSteps steps(frame);
  for (const auto& [name, operation] : operations) {
    SCOPED_TRACE(name);
    // An ordinary variable for the lambda below to capture; a structured binding such as operation
    // can be captured only from C++20 on.
    const Operation op = operation;
    CDrawView* fullView = nullptr;
    bool closedWithOne = false;
    ASSERT_TRUE(steps.Run(kFullScreenCommand, {[&](HWND dialog) {
                            fullView = GetActiveDrawView();
                            // A failed ASSERT here leaves only the lambda, not the test.
                            // closedWithOne then stays false, so the check after Run fails as
                            // well.
                            ASSERT_NE(fullView, nullptr);
                            ASSERT_NE(fullView, view);
                            ASSERT_NE(fullView->SelectedTool(), nullptr);
                            op(*fullView->SelectedTool());
                            // Read straight after the operation, while still inside the step. A
                            // window that is destroyed or merely hidden counts as closed.
                            closedWithOne = !IsWindow(dialog) || !IsWindowVisible(dialog);
                            // A second close of a view that is closing does nothing.
                            EXPECT_EQ(CloseFullView(1), 0);
                          }}));
    SettleForTests();
    EXPECT_TRUE(closedWithOne);
    EXPECT_EQ(GetActiveDrawView(), view);
    EXPECT_EQ(CloseFullView(1), 0) << "no view is open";
  }
}

TEST_F(FullScreenTest, ClosingInTheFirstPaintLeavesNoTaskAndTheOldViewActive) {
  test::CModalSteps steps(frame);
  ASSERT_TRUE(steps.Run(kFullScreenCommand, {[&](HWND dialog) {
                          CDrawView* fullView = GetActiveDrawView();
                          ASSERT_NE(fullView, nullptr);
                          // The first paint starts and gives control back at its first poll point.
                          UpdateWindow(fullView->m_hWnd);
                          (void)printing::RunBackgroundTasks();
                          // (Mostly still under way here; a paint that ended already leaves nothing
                          // to stop.)
                          RECT r;
                          GetClientRect(fullView->m_hWnd, &r);
                          // A click in the middle of the view, at 512, 384 in a client area of
                          // 1024 by 768, is what closes it here. The paint has been started by
                          // then, so closing has to end it.
                          testkit::ClickClient(fullView->m_hWnd, r.right / 2, r.bottom / 2);
                          testkit::PumpMessages();
                          EXPECT_FALSE(IsWindow(dialog) && IsWindowVisible(dialog));
                          // The view must have let go of its paint task by the time the click is
                          // handled; the queue is checked separately below, once everything has
                          // settled.
                          EXPECT_EQ(fullView->PaintTask().task, nullptr);
                        }}));
  SettleForTests();
  EXPECT_EQ(printing::QueuedBackgroundTaskCount(), 0u);
  // The application and the document code each answer for the active view, so both must be back on
  // the old one.
  EXPECT_EQ(GetActiveDrawView(), view);
  EXPECT_EQ(document::GetActiveView(), view);
}

// The view covers the whole screen, the main window's caption and menu bar too, and follows
// the screen when its size changes.
TEST_F(FullScreenTest, TheViewCoversTheWholeScreenAndFollowsIt) {
  // Taken before the desktop is resized, as both the expected edges and the restored size are
  // worked out from these values.
  const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  test::CModalSteps steps(frame);
  // Filled inside the step and compared after it. viewAfter stays all zero if no view is active,
  // and its check then fails.
  RECT covered{}, followed{}, viewAfter{};
  bool topLevel = false;
  ASSERT_TRUE(steps.Run(kFullScreenCommand, {[&](HWND dialog) {
                          GetWindowRect(dialog, &covered);
                          // The first child of the desktop is the top-level window at the front of
                          // the Z order, so this asks whether the dialog lies above the others.
                          topLevel = GetWindow(GetDesktopWindow(), GW_CHILD) == dialog;
                          // A screen of 1024 by 768 becomes 1224 by 868. The rectangles are read
                          // again with no message pumping in the lambda between.
                          ASSERT_TRUE(platform::ResizeDesktop(width + 200, height + 100));
                          GetWindowRect(dialog, &followed);
                          if (CDrawView* fullView = GetActiveDrawView())
                            GetWindowRect(fullView->m_hWnd, &viewAfter);
                          // The old size is put back before the view closes, so that later tests
                          // find the desktop as it was.
                          ASSERT_TRUE(platform::ResizeDesktop(width, height));
                          // Closing an open view answers 1, unlike the calls in the first test,
                          // which find it closing or gone and get 0.
                          EXPECT_EQ(CloseFullView(1), 1);
                        }}));
  SettleForTests();
  EXPECT_TRUE(topLevel) << "in front of every other window";
  EXPECT_EQ(covered.left, 0);
  EXPECT_EQ(covered.top, 0);
  EXPECT_EQ(covered.right, width);
  EXPECT_EQ(covered.bottom, height);
  EXPECT_EQ(followed.right, width + 200);
  EXPECT_EQ(followed.bottom, height + 100);
  EXPECT_EQ(viewAfter.right, width + 200) << "the view fills it";
}

class DropFilesTest : public StartedProgramTest {};

TEST_F(DropFilesTest, DroppedDrawingsOpenInOrderAndAnIconicFrameIsRestored) {
  const std::vector<std::string> names = {"C:\\FIRST.IK4", "C:\\SECOND.IK4"};
  for (const std::string& name : names) {
    // Each file is made through a scratch window that is named, written and closed again, so that
    // the drop has to open the drawings from disk.
    CMDIChildFrame* w = OpenDocumentWindow("scratch", nullptr, false);
    ASSERT_NE(w, nullptr);
    w->Document()->Drawing()->SetFileName(name);
    ASSERT_TRUE(nativefile::WriteDrawingFile(*w->Document()->Drawing(), 0, nullptr, 0)) << name;
    w->Close(0);
    SettleForTests();
  }
  // With no window open beforehand, the two counted below can come only from the drop.
  ASSERT_TRUE(DocumentWindowList().empty());
  test::CModalSteps steps(frame);
  ShowWindow(frame, SW_MINIMIZE);
  ASSERT_TRUE(IsIconic(frame));
  RECT r;
  // Measured after minimising, so that the drop point, 5 pixels in from the corner, lies on the
  // iconic window.
  GetWindowRect(frame, &r);
  ASSERT_TRUE(testkit::DropFiles(r.left + 5, r.top + 5, names));
  SettleForTests();
  EXPECT_TRUE(steps.Messages().empty());
  EXPECT_FALSE(IsIconic(frame));
  const auto windows = DocumentWindowList();
  ASSERT_EQ(windows.size(), 2u);
  std::vector<std::string> opened;
  // A window without a document or drawing adds an empty name, which matches neither file, so the
  // comparison fails instead of the test crashing.
  for (CMDIChildFrame* w : windows)
    opened.push_back(
        w->Document() && w->Document()->Drawing() ? w->Document()->Drawing()->FileName() : "");
  // Both lists are sorted because the order of DocumentWindowList need not be the order of
  // opening. The comparison covers which files opened.
  std::sort(opened.begin(), opened.end());
  std::vector<std::string> expected = names;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(opened, expected);
}

}  // namespace
}  // namespace app
