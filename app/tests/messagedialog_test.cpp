// The program's message dialog and the about box: which buttons and icon a style shows, the
// text wrapped at a third of the screen, the button that ends a run, and the credits that
// wait four seconds before they scroll, and the information pages its buttons open.
#include "app/messagedialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/globalobjects.h"
#include "app/mainframe.h"
#include "app/tests/modallook.h"
#include "app/tests/modalsteps.h"
#include "app/tests/programstart.h"
#include "buildpaths/testpaths.h"
#include "dialogs/infopage.h"
#include "foundation/settings.h"
#include "platform/testkit/testkit.h"

namespace app {
namespace {

// Posted by the dialogs below to themselves in OnInitDialog and handled in their WindowProc, so
// the look at the window happens inside the running message loop.
constexpr UINT kInspect = WM_USER + 999;

// Once shown, a message dialog of the test is looked at and then ended with a button.
class CAnsweredMessage : public CMessageDialog {
 public:
  // An empty reference means no picture is compared, and compared then keeps its first value.
  CAnsweredMessage(const std::string& text, uint16_t style, uint16_t answer,
                   const std::string& reference = "")
      : CMessageDialog(text, "", style), m_answer(answer), m_reference(reference) {}
  int16_t OnInitDialog(HWND focus) override {
    const int16_t result = CMessageDialog::OnInitDialog(focus);
    // Posted, not sent: the message waits in the queue until the initialisation has returned, so
    // the dialog is looked at in its finished state.
    PostMessage(m_hWnd, kInspect, 0, 0);
    return result;
  }
  // Indexed by control id, 1 (IDOK) to 8, so element 0 stays unused.
  bool visible[9] = {};
  RECT text{};
  // A match gives the empty string, so a dialog that was never inspected cannot pass for one that
  // matched.
  std::string compared = "not shown";

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kInspect) {
      // An id without a control gives a null window, which counts as not visible.
      for (uint16_t id = 1; id <= 8; ++id) visible[id] = IsWindowVisible(GetDlgItem(m_hWnd, id));
      GetWindowRect(GetDlgItem(m_hWnd, MSGITEM_TEXT), &text);
      if (!m_reference.empty()) {
        // Posted messages come before WM_PAINT, so the dialog may still be unpainted here.
        // RDW_UPDATENOW paints it and its controls before the screen is read.
        RedrawWindow(m_hWnd, nullptr, 0,
                     RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        RECT r;
        GetWindowRect(m_hWnd, &r);
        compared = testkit::CompareWithReference(testkit::ScreenArea(r), m_reference);
      }
      // Stands for a click on the answer button: the id is in the low word and the notification
      // code is 0. Without it the modal run would not come back to the test.
      PostMessage(m_hWnd, WM_COMMAND, m_answer, 0);
      return 0;
    }
    return CMessageDialog::WindowProc(message, wParam, lParam);
  }

 private:
  uint16_t m_answer;
  std::string m_reference;
};

// Runs the started program around each test, because the dialogs need its instance and, for the
// about box, its main frame and menu.
class MessageDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testkit::FreshHome();
    StartQuietlyForTests(false);
    ConstructGlobalObjects();
    ASSERT_TRUE(StartProgramForTests());
    testkit::PumpMessages();
  }
  void TearDown() override {
    // TearDown also runs after a failed SetUp, when there may be no frame yet.
    if (CMainFrame* frame = GetMainFrame(); frame && IsWindow(frame->m_hWnd))
      ::DestroyWindow(frame->m_hWnd);
    testkit::PumpMessages();
    MSG quit;
    // A WM_QUIT left in the thread's queue would end the message loops of the next test at once.
    PeekMessage(&quit, 0, WM_QUIT, WM_QUIT, PM_REMOVE);
    GetInkstraApp()->ExitInstance();
    SetMainFrame(nullptr);
    DestroyGlobalObjects();
    CWnd::DeleteTempMap();
  }
};

// Checks the two style functions alone, without a window or a started program, hence no fixture.
TEST(MessageRulesTest, TheStyleChoosesTheButtonsTheDefaultAndTheIcon) {
  // H is a button the style does not have, S the default button and N any other button shown. For
  // example MB_OKCANCEL with MB_DEFBUTTON2 gives N for OK and S for Cancel.
  constexpr int H = SW_HIDE, S = SW_SHOW, N = SW_SHOWNA;
  struct Case {
    uint16_t style;
    std::array<int, 7> shows;  // OK, Cancel, Abort, Retry, Ignore, Yes, No
    // 0 where the style names no icon.
    uint16_t icon;
  };
  const Case cases[] = {
      {MB_OK, {S, H, H, H, H, H, H}, 0},
      {MB_OKCANCEL | MB_DEFBUTTON2 | MB_ICONSTOP, {N, S, H, H, H, H, H}, 0x4003},
      {MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, {H, H, H, H, H, N, S}, 0x4004},
      {MB_YESNOCANCEL | MB_ICONEXCLAMATION, {H, N, H, H, H, S, N}, 0x4005},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3 | MB_ICONINFORMATION, {H, H, N, N, S, H, H}, 0x4006},
      // Retry and Cancel both stand in the second position.
      {MB_RETRYCANCEL, {H, N, H, N, H, H, H}, 0},
      {MB_RETRYCANCEL | MB_DEFBUTTON2, {H, S, H, S, H, H, H}, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MessageButtonShows(c.style), c.shows) << std::hex << c.style;
    EXPECT_EQ(MessageIconId(c.style), c.icon) << std::hex << c.style;
  }
}

TEST_F(MessageDialogTest, TheDialogShowsTheAskedButtonsWrapsItsTextAndAnswersTheButton) {
  CAnsweredMessage question("Save changes to C:\\T\\A.IK4?",
                            MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, IDNO,
                            INKSTRA_TEST_DATA + "/app/messagedialog.png");
  EXPECT_EQ(question.Run(), IDNO);
  EXPECT_EQ(question.compared, "");
  // Id 8 is checked too, although no style in this file asks for it. For this style just 6 (IDYES)
  // and 7 (IDNO) may be visible.
  for (uint16_t id = 1; id <= 8; ++id)
    EXPECT_EQ(question.visible[id], id == IDYES || id == IDNO) << id;

  std::string text;
  // 60 times 8 characters make 480, far too many for one line of a third of the screen.
  for (size_t i = 0; i < 60; ++i) text += "wrapped ";
  CAnsweredMessage long_(text, MB_RETRYCANCEL, IDRETRY);
  EXPECT_EQ(long_.Run(), IDRETRY);
  EXPECT_TRUE(long_.visible[IDRETRY] && long_.visible[IDCANCEL] && !long_.visible[IDOK]);
  const int width = long_.text.right - long_.text.left;
  EXPECT_LE(width, MessageWrapWidth());
  // The lower bound shows that the text uses the width it is allowed, instead of being broken into
  // a narrow column.
  EXPECT_GT(width, MessageWrapWidth() / 2);
  // The text took several lines.
  EXPECT_GT(long_.text.bottom - long_.text.top, 40);
}

// The about box of the test, looked at once shown.
class CWatchedAbout : public CAboutDialog {
 public:
  int16_t OnInitDialog(HWND focus) override {
    const int16_t result = CAboutDialog::OnInitDialog(focus);
    PostMessage(m_hWnd, kInspect, 0, 0);
    return result;
  }
  // -1 is neither of the expected positions 0 and 2, so a box that was never inspected fails the
  // test.
  int16_t stillAfter3999 = -1, movedAfter4050 = -1;
  bool blinked = false, partialMatchesWhole = false;
  std::string compared = "not shown";

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kInspect) {
      // Tick takes the time as an argument, so the test passes times counted from here and need
      // not wait four real seconds.
      const uint32_t opened = GetTickCount();
      Tick(opened);
      RedrawWindow(m_hWnd, nullptr, 0,
                   RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
      Tick(opened);
      RECT r;
      GetWindowRect(m_hWnd, &r);
      compared = testkit::CompareWithReference(testkit::ScreenArea(r),
                                               INKSTRA_TEST_DATA + "/app/aboutbox.png");
      // Read after the two ticks above. The ten that follow bring the count to twelve, at which
      // the item must have changed its visibility.
      const bool shown = IsWindowVisible(GetDlgItem(m_hWnd, 113));
      for (int i = 0; i < 10; ++i) Tick(opened + 3000);
      blinked = IsWindowVisible(GetDlgItem(m_hWnd, 113)) != shown;
      // The latest time given so far is 3000 ms, still within the wait, so the credits must not
      // have moved.
      stillAfter3999 = ScrollPosition();
      // The first two ticks past 4000 ms scroll one pixel each, which gives the expected position
      // 2.
      Tick(opened + 4050);
      Tick(opened + 4100);
      movedAfter4050 = ScrollPosition();
      // The ticks that scrolled drew only the row they uncovered: the credits look as when
      // drawn whole at that position.
      HWND credits = GetDlgItem(m_hWnd, 105);
      RECT c;
      GetWindowRect(credits, &c);
      // Must be read before DrawCredits below paints over the same place, or the picture would be
      // compared with itself.
      const auto scrolled = testkit::ScreenArea(c).pixels;
      RECT client;
      GetClientRect(credits, &client);
      HDC dc = GetDC(credits);
      DrawCredits(dc, client);
      ReleaseDC(credits, dc);
      partialMatchesWhole = scrolled == testkit::ScreenArea(c).pixels;
      // IDOK ends the box with 1, the result the test expects from RunCentredDialog.
      PostMessage(m_hWnd, WM_COMMAND, IDOK, 0);
      return 0;
    }
    return CAboutDialog::WindowProc(message, wParam, lParam);
  }
};

TEST_F(MessageDialogTest, TheAboutBoxWaitsFourSecondsThenScrollsAPixelATick) {
  foundation::WriteSettingsString(foundation::ProductSettings(), "Inkstra", "User", "A. User");
  CWatchedAbout about;
  EXPECT_EQ(RunCentredDialog(about), 1);
  EXPECT_EQ(about.compared, "");
  EXPECT_NE(about.Credits().find("~Inkstra 4.1"), std::string::npos);
  EXPECT_EQ(about.stillAfter3999, 0);
  EXPECT_EQ(about.movedAfter4050, 2);
  EXPECT_TRUE(about.partialMatchesWhole);
  // Twelve ticks blink item 113.
  EXPECT_TRUE(about.blinked);
}

// An about box that hears of another program's activation once it is shown.
class CDeactivatedAbout : public CAboutDialog {
 public:
  int16_t OnInitDialog(HWND focus) override {
    const int16_t result = CAboutDialog::OnInitDialog(focus);
    PostMessage(m_hWnd, kInspect, 0, 0);
    return result;
  }
  bool endedByDeactivation = false;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kInspect) {
      // Sent, not posted, so the box has already handled the loss of activation when IsEnded is
      // asked on the next line.
      SendMessage(m_hWnd, WM_ACTIVATE, WA_INACTIVE, 0);
      endedByDeactivation = IsEnded() != 0;
      // A held box is still open here and is cancelled, or its modal loop would go on. That is why
      // the test expects 0 for hold 1, and 1 for hold 0, where the deactivation itself ended the
      // box.
      if (!IsEnded()) PostMessage(m_hWnd, WM_COMMAND, IDCANCEL, 0);
      return 0;
    }
    return CAboutDialog::WindowProc(message, wParam, lParam);
  }
};

TEST_F(MessageDialogTest, TheAboutBoxClosesWithOneWhenItLosesTheActivationUnlessHeld) {
  for (int16_t hold : {0, 1}) {
    CDeactivatedAbout about;
    about.SetHold(hold);
    const int16_t result = RunCentredDialog(about);
    EXPECT_EQ(about.endedByDeactivation, hold == 0) << hold;
    EXPECT_EQ(result, hold ? 0 : 1);
  }
}

// Help > About (320) opens the box; each information button opens the page of its own id
// over it, with that page's text and picture, and the box stays open after the page is
// closed.
TEST_F(MessageDialogTest, EachAboutButtonOpensTheInformationPageOfItsId) {
  HWND frame = GetMainFrame()->m_hWnd;
  EXPECT_EQ(GetMenuState(GetMenu(frame), 320, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED), 0u);
  // The first line of each page names its subject.
  const std::map<uint16_t, std::string> titles = {{100, "Inkstra 4.1"}, {106, "Drawing"},
                                                  {120, "Text"},        {109, "Files"},
                                                  {111, "Printing"},    {115, "Help"}};
  // These are filled while the box is open and checked after it has closed. A page that was never
  // reached leaves an empty text, false and no pixels, each of which fails below.
  std::map<uint16_t, std::string> shown;
  std::map<uint16_t, bool> boxStayed;
  std::map<uint16_t, std::vector<uint32_t>> pictures;
  std::string compared = "not shown";
  test::CModalSteps steps(frame);
  const bool ran = steps.Run(
      320, {[&](HWND about) {
        for (uint16_t id : kAboutInfoButtons) {
          HWND button = GetDlgItem(about, id);
          // Inside the lambda a failed ASSERT leaves just the lambda, and the remaining buttons
          // are not tried.
          ASSERT_TRUE(button && IsWindowVisible(button)) << id;
          // Must exist before the click below, which does not return until the page is closed.
          CModalLook look(
              [about] {
                // The page is recognised as an active window other than the box that has the
                // information text item. While there is none, the answer is 0.
                HWND active = GetActiveWindow();
                return active != about && GetDlgItem(active, dialogs::INFOITEM_TEXT) ? active
                                                                                     : HWND(0);
              },
              [&](HWND page) {
                // GetDlgItemText cuts the text at 1023 characters, so a longer page would not
                // equal its resource text below.
                char text[1024] = "";
                GetDlgItemText(page, dialogs::INFOITEM_TEXT, text, sizeof text);
                shown[id] = text;
                // Paints the page now, as the picture is read from the screen.
                RedrawWindow(page, nullptr, 0,
                             RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
                RECT p;
                GetWindowRect(GetDlgItem(page, dialogs::INFOITEM_PICTURE), &p);
                pictures[id] = testkit::ScreenArea(p).pixels;
                // The page of the first button stands for the layout of them all in the reference
                // picture. The others are checked by their text and their picture item.
                if (id == kAboutInfoButtons[0]) {
                  RedrawWindow(page, nullptr, 0,
                               RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
                  RECT r;
                  GetWindowRect(page, &r);
                  compared = testkit::CompareWithReference(testkit::ScreenArea(r),
                                                           INKSTRA_TEST_DATA + "/app/infopage.png");
                }
                // Ends the page's modal loop, so that the click that opened it can return.
                testkit::ClickClient(GetDlgItem(page, IDOK), 10, 8);
              });
          RECT r;
          GetClientRect(button, &r);
          testkit::ClickClient(button, r.right / 2, r.bottom / 2);
          // The click runs the page's modal loop, in which the look closes it.
          testkit::PumpMessages();
          EXPECT_TRUE(look.Looked()) << id;
          boxStayed[id] = IsWindow(about) && IsWindowVisible(about);
        }
      }});
  EXPECT_TRUE(ran);
  EXPECT_EQ(compared, "");
  for (uint16_t id : kAboutInfoButtons) {
    const std::string expected = dialogs::LoadTextData(AfxGetInstanceHandle(), id);
    EXPECT_EQ(shown[id], expected) << id;
    // rfind with position 0 can match at the start alone, so 0 means that the text begins with the
    // title as a whole line.
    EXPECT_EQ(shown[id].rfind(titles.at(id) + "\r\n", 0), 0u) << id << ": " << shown[id];
    EXPECT_TRUE(boxStayed[id]) << id;
    // The page's own picture: drawn, and none like another page's.
    const std::vector<uint32_t>& picture = pictures[id];
    ASSERT_FALSE(picture.empty()) << id;
    // If every pixel equals the first one, the area has a single colour and no picture was drawn.
    EXPECT_NE(std::count(picture.begin(), picture.end(), picture[0]),
              std::ptrdiff_t(picture.size()))
        << id;
    for (uint16_t other : kAboutInfoButtons) {
      if (other != id) {
        EXPECT_NE(picture, pictures[other]) << id << " and " << other;
      }
    }
  }
}

}  // namespace
}  // namespace app
