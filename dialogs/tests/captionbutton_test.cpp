// Caption buttons as a user meets them: where they sit in the title bar, a
// click stepping a button's picture and sending its command through the
// dialog's map, a press taken back outside, and dialogs without a caption.
#include "dialogs/captionbutton.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "buildpaths/testpaths.h"
#include "dialogs/qmdialog.h"
#include "foundation/format.h"
#include "framework/eventmap.h"
#include "platform/module.h"
#include "platform/testkit/testkit.h"

namespace dialogs {
namespace {

using framework::EVT_EXECUTE;

// Opens real modeless dialogs, puts buttons into their title bars and works them with simulated
// mouse input. Both entries of g_map send their commands to the one g_counter, which counts an
// execute event that comes without a control and answers 1 to whatever it gets. SetUp zeroes that
// counter because it is shared by the tests. A test opens a dialog, adds buttons, and pumps
// messages after mouse input before it reads the button's state or the count, since the input is
// handled only then.
class CCounter : public framework::CEventTarget {
 public:
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter*) override {
    if (code == EVT_EXECUTE && !control) last = id, ++count;
    return 1;
  }
  int count = 0;
  uint16_t last = 0;
};

CCounter g_counter;
// Blank entries stand at both ends, and the dialog is handed the address of entry 1, the first
// real one. Commands 700 and 701 are the ids the tests give their buttons.
framework::EventMapEntry g_map[] = {{}, {0, 700, &g_counter}, {0, 701, &g_counter}, {}};

class CaptionButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    foundation::SetMessageModule(platform_ThisModule());
    g_counter.count = 0;
    g_counter.last = 0;
  }
  void TearDown() override {
    // The window goes before its C++ object, and the pump then handles messages left by the
    // destruction. The capture is released in case a test stopped in the middle of a press, which
    // would send later mouse input to the wrong place.
    if (m_storage && m_storage->m_hWnd) DestroyWindow(m_storage->m_hWnd);
    m_storage.reset();
    testkit::PumpMessages();
    ReleaseCapture();
    CWnd::DeleteTempMap();
  }
  // Opens a dialog of the template with its window at (x, y).
  void Open(uint16_t templateId, CQmModelessDialog*& dialog) {
    // m_storage owns the dialog, so the pointer handed out is good until TearDown.
    m_storage = std::make_unique<CQmModelessDialog>(templateId, &g_map[1]);
    dialog = m_storage.get();
    // An execute event carrying the template's own id makes the dialog open its window. A failed
    // ASSERT leaves Open alone, not the test that called it.
    ASSERT_EQ(dialog->HandleEvent(templateId, EVT_EXECUTE, nullptr, nullptr), 1);
    SetWindowPos(dialog->m_hWnd, 0, 40, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    testkit::PumpMessages();
  }
  static POINT Centre(const RECT& r) {
    return POINT{int16_t((r.left + r.right) / 2), int16_t((r.top + r.bottom) / 2)};
  }
  // Copies the title bar from the screen, from the window's top edge down to the caption height
  // plus 4 rows, so the picture shows what was really painted.
  platform::RgbImage Caption(HWND dialog) {
    RECT w;
    GetWindowRect(dialog, &w);
    return testkit::ScreenArea(
        RECT{w.left, w.top, w.right, int16_t(w.top + GetSystemMetrics(SM_CYCAPTION) + 4)});
  }

  std::unique_ptr<CQmModelessDialog> m_storage;
};

TEST_F(CaptionButtonTest, ButtonsLineUpLeftOfTheCaptionsBoxes) {
  CQmModelessDialog* dialog = nullptr;
  Open(66, dialog);
  AddCaptionButton(0, 700, *dialog);
  AddCaptionButton(1, 701, *dialog);
  auto& buttons = dialog->CaptionButtons();
  ASSERT_EQ(buttons.size(), 2u);
  RECT w;
  GetWindowRect(dialog->m_hWnd, &w);
  const int c = GetSystemMetrics(SM_CYCAPTION), b = GetSystemMetrics(SM_CXBORDER);
  const int width = w.right - w.left;
  // A button is as wide as the caption is high, and neighbours share one border, so the step is c
  // - b. With c = 20, b = 1 and a window 300 wide, button 0 starts at 300 - 20 - 38 = 242 and ends
  // at 262, and button 1 starts at 223.
  EXPECT_EQ(buttons[0]->rect.left, width - c - 2 * (c - b));
  EXPECT_EQ(buttons[0]->rect.right - buttons[0]->rect.left, c);
  EXPECT_EQ(buttons[0]->rect.top, 0);
  EXPECT_EQ(buttons[1]->rect.left, buttons[0]->rect.left - (c - b));
  EXPECT_EQ(buttons[0]->screenRect.left, w.left + buttons[0]->rect.left);
  EXPECT_EQ(buttons[0]->resourceId, 16384);
  EXPECT_EQ(buttons[0]->stateCount, 2);
  EXPECT_EQ(buttons[1]->stateCount, 1);
  // A move takes the screen rectangles along.
  SetWindowPos(dialog->m_hWnd, 0, 90, 70, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  testkit::PumpMessages();
  GetWindowRect(dialog->m_hWnd, &w);
  EXPECT_EQ(buttons[1]->screenRect.left, w.left + buttons[1]->rect.left);
  EXPECT_EQ(buttons[1]->screenRect.top, w.top);
  ReleaseCaptionButtons(*dialog);
  EXPECT_TRUE(dialog->CaptionButtons().empty());
}

TEST_F(CaptionButtonTest, AClickStepsThePictureAndSendsTheCommand) {
  CQmModelessDialog* dialog = nullptr;
  Open(66, dialog);
  AddCaptionButton(0, 700, *dialog);
  AddCaptionButton(2, 701, *dialog);
  // A wParam of 1 asks for the whole frame to be repainted, so the new buttons are on the screen
  // before the picture is taken.
  SendMessage(dialog->m_hWnd, WM_NCPAINT, 1, 0);
  testkit::PumpMessages();
  CCaptionButton& pin = *dialog->CaptionButtons()[0];
  EXPECT_EQ(testkit::CompareWithReference(
                Caption(dialog->m_hWnd),
                std::string(INKSTRA_TEST_DATA) + "/chrome/captionbuttons-released.png"),
            "");
  const POINT at = Centre(pin.screenRect);
  // Held down: the pressed look, nothing sent yet.
  testkit::MouseDown(at.x, at.y);
  testkit::PumpMessages();
  EXPECT_EQ(dialog->PressedCaptionButton(), 0);
  EXPECT_EQ(dialog->PressedLook(), 1);
  // The dialog holds the mouse capture during the press, so it also hears of a release outside its
  // window.
  EXPECT_EQ(GetCapture(), dialog->m_hWnd);
  EXPECT_EQ(g_counter.count, 0);
  EXPECT_EQ(testkit::CompareWithReference(
                Caption(dialog->m_hWnd),
                std::string(INKSTRA_TEST_DATA) + "/chrome/captionbuttons-pressed.png"),
            "");
  testkit::MouseUp(at.x, at.y);
  testkit::PumpMessages();
  EXPECT_EQ(g_counter.count, 1);
  EXPECT_EQ(g_counter.last, 700);
  EXPECT_EQ(pin.state, 1);  // row 1 now
  EXPECT_EQ(dialog->PressedCaptionButton(), -1);
  EXPECT_EQ(GetCapture(), 0);
  // With two pictures the state wraps: the first click took it from 0 to 1 and this one takes it
  // back to 0.
  testkit::Click(at.x, at.y);
  testkit::PumpMessages();
  EXPECT_EQ(g_counter.count, 2);
  EXPECT_EQ(pin.state, 0);  // and row 0 again
  // The command alone steps it too.
  EXPECT_EQ(PressCaptionButton(700, *dialog), 1);
  EXPECT_EQ(pin.state, 1);
  EXPECT_EQ(g_counter.count, 3);
  EXPECT_EQ(PressCaptionButton(799, *dialog), 0);
}

TEST_F(CaptionButtonTest, APressTakenBackOutsideSendsNothing) {
  CQmModelessDialog* dialog = nullptr;
  Open(66, dialog);
  AddCaptionButton(0, 700, *dialog);
  CCaptionButton& pin = *dialog->CaptionButtons()[0];
  const POINT at = Centre(pin.screenRect);
  testkit::MouseDown(at.x, at.y);
  testkit::PumpMessages();
  // Sixty pixels down is outside the button. The pressed look goes, but the press itself is still
  // held, which is why coming back restores the look.
  testkit::MouseMove(at.x, at.y + 60);
  testkit::PumpMessages();
  EXPECT_EQ(dialog->PressedLook(), 0);
  testkit::MouseMove(at.x, at.y);  // back in: pressed again
  testkit::PumpMessages();
  EXPECT_EQ(dialog->PressedLook(), 1);
  testkit::MouseMove(at.x - 200, at.y);
  // The release outside ends the press: the index returns to -1 and the capture is freed, with no
  // command sent and the picture unchanged.
  testkit::MouseUp(at.x - 200, at.y);
  testkit::PumpMessages();
  EXPECT_EQ(g_counter.count, 0);
  EXPECT_EQ(pin.state, 0);
  EXPECT_EQ(dialog->PressedCaptionButton(), -1);
  EXPECT_EQ(GetCapture(), 0);
}

TEST_F(CaptionButtonTest, ADialogWithoutACaptionGetsNoButton) {
  CQmModelessDialog* dialog = nullptr;
  // Template 67 gives a window without a title bar, so adding a button leaves the list empty and
  // its command finds nothing to press.
  Open(67, dialog);
  AddCaptionButton(0, 700, *dialog);
  EXPECT_TRUE(dialog->CaptionButtons().empty());
  EXPECT_EQ(PressCaptionButton(700, *dialog), 0);
}

}  // namespace
}  // namespace dialogs
