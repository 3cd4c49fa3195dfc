// The small dialogs in the running program: the File Status panel around a file's read and
// write, an information page with and without its text, the progress dialog's Cancel and an
// alignment picker's click.
#include "printing/ui/smalldialogs.h"

#include <gtest/gtest.h>

#include <string>

#include "nativefile/savedocument.h"
#include "printing/ui/printstatus.h"
#include "printing/ui/tests/uifixture.h"

namespace printing::uitest {
namespace {

class SmallDialogsTest : public PrintWindowsTest {
 protected:
  // Asks the gauge control itself for its value, so the tests check what the panel holds and not
  // what the caller passed in.
  static int16_t Gauge(HWND panel) {
    return int16_t(SendMessage(GetDlgItem(panel, STATUSITEM_GAUGE), WM_USER + 530, 0, 0));
  }
};

// Both executions answer 1; only m_hWnd tells whether the event opened or closed the panel.
TEST_F(SmallDialogsTest, ExecutingTheFileStatusTwiceClosesIt) {
  CFileStatusPanel& panel = *GetFileStatusPanel();
  EXPECT_EQ(panel.HandleEvent(kFileStatusTemplate, framework::EVT_EXECUTE, nullptr, nullptr), 1);
  ASSERT_TRUE(panel.m_hWnd);
  EXPECT_TRUE(IsChild(main, panel.m_hWnd));
  EXPECT_EQ(ItemText(panel.m_hWnd, STATUSITEM_LABEL), "File Status:  ");
  EXPECT_EQ(ItemText(panel.m_hWnd, STATUSITEM_TEXT), "Opening...");
  EXPECT_EQ(panel.HandleEvent(kFileStatusTemplate, framework::EVT_EXECUTE, nullptr, nullptr), 1);
  EXPECT_EQ(panel.m_hWnd, HWND(0));
}

TEST_F(SmallDialogsTest, ReadingAndWritingADrawingFileShowTheirProgressInTheFileStatus) {
  CFileStatusPanel& panel = *GetFileStatusPanel();
  // The size is chosen for the percentage below: 20480 of 100000 bytes is 20.48 percent, which the
  // gauge holds as 20.
  testkit::WriteHostFile(testkit::DriveC("BIG.IK4"), std::string(100000, 'x'));
  nativefile::BeginOpenProgress("C:\\BIG.IK4");
  ASSERT_TRUE(panel.m_hWnd);
  EXPECT_EQ(ItemText(panel.m_hWnd, STATUSITEM_TEXT), "Opening C:\\BIG.IK4.");
  EXPECT_EQ(Gauge(panel.m_hWnd), 0);
  nativefile::ReadProgress(20480);
  EXPECT_EQ(Gauge(panel.m_hWnd), 20);
  nativefile::EndOpenProgress();
  EXPECT_EQ(panel.m_hWnd, HWND(0));

  // Saving needs only the drawing's file name for the status text; no file is written here.
  document::CDrawing drawing;
  drawing.SetFileName("C:\\SAVED.IK4");
  nativefile::BeginSaveProgress(drawing);
  ASSERT_TRUE(panel.m_hWnd);
  EXPECT_EQ(ItemText(panel.m_hWnd, STATUSITEM_TEXT), "Saving C:\\SAVED.IK4.");
  nativefile::EndSaveProgress();
  EXPECT_EQ(panel.m_hWnd, HWND(0));
}

TEST_F(SmallDialogsTest, AnInformationPageShowsItsTextOrBlankWithoutOne) {
  CInfoPageDialog& page = *GetInfoPageDialog();
  // 4321 stands for a page without a text resource, 101 for one that has it.
  const struct {
    uint16_t id;
    bool blank;
  } cases[] = {{4321, true}, {101, false}};
  for (const auto& c : cases) {
    std::string shown;
    // Must exist before the page is executed: HandleEvent returns only once the dialog has ended,
    // and the click that ends it comes from this object's timer.
    CModalLook look([&] { return page.m_hWnd; },
                    [&](HWND dialog) {
                      shown = ItemText(dialog, 201);
                      testkit::ClickClient(GetDlgItem(dialog, IDOK), 10, 8);
                    });
    EXPECT_EQ(page.HandleEvent(c.id, framework::EVT_EXECUTE, nullptr, nullptr), 1) << c.id;
    EXPECT_TRUE(look.Looked());
    EXPECT_EQ(page.PageId(), c.id);
    if (c.blank) {
      EXPECT_EQ(shown, "-blank-");
    } else {
      EXPECT_EQ(shown, LoadTextData(AfxGetInstanceHandle(), c.id));
      // Guards the comparison above, which would also hold if both the control and the resource
      // gave an empty text.
      EXPECT_NE(shown, "");
    }
  }
}

// Unlike the modal dialogs, this one returns from its execution with the window still open, so the
// test pumps the messages itself.
TEST_F(SmallDialogsTest, TheProgressDialogsCancelSetsTheRequestOnceAndCloses) {
  CProgressDialog dialog(77);
  EXPECT_EQ(dialog.Value(), 77u);
  EXPECT_EQ(dialog.HandleEvent(kProgressTemplate, framework::EVT_EXECUTE, nullptr, nullptr), 1);
  ASSERT_TRUE(dialog.m_hWnd);
  // Executed again while open: brought to the top, nothing more.
  EXPECT_EQ(dialog.HandleEvent(kProgressTemplate, framework::EVT_EXECUTE, nullptr, nullptr), 0);
  testkit::PumpMessages();
  // Cleared after the pumping and before the click, so that only a request made by the click is
  // counted.
  CancelRequestFlag() = 0;
  int sets = 0;
  testkit::ClickClient(GetDlgItem(dialog.m_hWnd, IDCANCEL), 10, 8);
  // Waits at most 50 rounds for the window to go. The flag is cleared whenever it is seen set, so
  // a second request in a later round would raise the count to 2.
  for (int i = 0; i < 50 && dialog.m_hWnd; ++i) {
    testkit::PumpMessages(1);
    if (CancelRequestFlag()) {
      ++sets;
      CancelRequestFlag() = 0;
    }
  }
  EXPECT_EQ(sets, 1);
  EXPECT_EQ(dialog.m_hWnd, HWND(0));
}

TEST_F(SmallDialogsTest, APickersClickEndsItAndSendsItsAlignmentToTheMainWindow) {
  CAlignPicker& picker = *GetAlignPicker(false);
  // The callback clicks button 8450 inside the picker's modal loop; HandleEvent returns after that
  // click has ended the dialog.
  CModalLook look([&] { return picker.m_hWnd; },
                  [](HWND dialog) { testkit::ClickClient(GetDlgItem(dialog, 8450), 10, 8); });
  EXPECT_EQ(picker.HandleEvent(8450, framework::EVT_EXECUTE, nullptr, nullptr), 1);
  EXPECT_TRUE(look.Looked());
  EXPECT_EQ(picker.m_hWnd, HWND(0));
  MSG msg;
  // The picker posted its command, so it still waits in the queue here. PM_REMOVE takes it out,
  // and the main window does not carry out the alignment.
  ASSERT_TRUE(PeekMessage(&msg, main, WM_COMMAND, WM_COMMAND, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 8450u);
}

}  // namespace
}  // namespace printing::uitest
