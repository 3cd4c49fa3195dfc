/*
 * Opens the show's control panel with F1 in a running show and checks its layout, buttons, keys,
 * volume slider and picture. A test sets its slides before MakeView, which makes one entry per
 * slide, then gives Run a list of steps that a timer plays while the show's loop runs. Input often
 * goes in during one step and is judged in a later one, so that the show handles its messages in
 * between. What the steps see is copied into the test's locals, and most of it is compared after
 * Run returns.
 */
#include "ui/showmedia/controlpanel.h"

#include "chrome/panelbutton.h"
#include "chrome/showslider.h"
#include "showfixture.h"

namespace showmedia_test {
namespace {

// The centre of a window on the screen.
POINT Centre(HWND h) {
  RECT r;
  GetWindowRect(h, &r);
  return POINT{int16_t((r.left + r.right) / 2), int16_t((r.top + r.bottom) / 2)};
}

// Clicks at the button's place on the screen instead of sending its command, so the panel must be
// open and the button reachable there.
void ClickButton(HWND panel, uint16_t id) {
  POINT p = Centre(GetDlgItem(panel, id));
  testkit::Click(p.x, p.y);
}

class PanelTest : public ShowTest {
 protected:
  // With media available the panel gains the slider and an eighth button. The volume of 70 is what
  // the slider must show when the panel opens.
  CVelaroPrefs MediaPrefs() {
    CVelaroPrefs prefs = Prefs();
    prefs.mediaAvailable = 1;
    prefs.masterVolume = 70;
    return prefs;
  }
  // Asked for anew in each step, since the panel's window exists only between F1 and its closing.
  static HWND Panel(CShowView& v) { return v.ControlPanel(); }
};

TEST_F(PanelTest, ButtonsStandInARow) {
  Slides(ThreeSlides());
  auto view = MakeView();
  std::vector<std::pair<int, int>> placed;  // id, x
  int y = -1;
  std::string number, count;
  Run(*view, MediaPrefs(),
      {[](CShowView&) { testkit::KeyPress(VK_F1); },
       [&](CShowView& v) {
         HWND panel = Panel(v);
         // A failed ASSERT leaves only this lambda, not the test. Run still finishes, and the
         // comparisons after it then fail on the empty results.
         ASSERT_TRUE(panel);
         for (HWND b : CurrentControlPanel()->Buttons()) {
           RECT r;
           GetWindowRect(b, &r);
           POINT p{r.left, r.top};
           // Makes the position relative to the panel's client area, so the expected numbers don't
           // depend on where the panel stands on the screen.
           ScreenToClient(panel, &p);
           placed.push_back({GetDlgCtrlID(b), p.x});
           y = p.y;
           EXPECT_EQ(r.right - r.left, 40);
           EXPECT_EQ(r.bottom - r.top, 28);
         }
         char text[16];
         GetDlgItemText(panel, PANEL_NUMBER, text, sizeof text);
         number = text;
         GetDlgItemText(panel, PANEL_COUNT, text, sizeof text);
         count = text;
         EXPECT_EQ(SendDlgItemMessage(panel, PANEL_SLIDES, CB_GETCOUNT, 0, 0), 3);
         EXPECT_EQ(SendDlgItemMessage(panel, PANEL_VOLUME, chrome::SLM_GETPOS, 0, 0), 70);
         RECT r;
         GetWindowRect(panel, &r);
         // The panel stands on the bottom edge of the 640 x 480 screen and is centred across it.
         EXPECT_EQ(r.bottom, 480);
         EXPECT_EQ(r.left, (640 - (r.right - r.left)) / 2);
       }});
  // The system font's base units here are 9 x 16: the row starts at x 8, y 7; the buttons
  // overlap by a pixel, and each gap is two units' worth.
  ASSERT_EQ(GetDialogBaseUnits(), DWORD(MAKELONG(9, 16)));
  // Buttons 40 wide that overlap by one pixel are 39 apart: 8, 47, 86, 125. A gap adds two units
  // of 9, so the next stands at 125 + 39 + 18 = 182, and the last at 260 + 39 + 18 = 317.
  EXPECT_EQ(placed, (std::vector<std::pair<int, int>>{{2526, 8},
                                                      {2525, 47},
                                                      {2511, 86},
                                                      {2510, 125},
                                                      {2535, 182},
                                                      {2520, 221},
                                                      {2519, 260},
                                                      {2515, 317}}));
  EXPECT_EQ(y, 7);
  EXPECT_EQ(number, "1");
  EXPECT_EQ(count, "3");
}

TEST_F(PanelTest, WithoutMediaNoSliderAndNoMusicButton) {
  Slides(ThreeSlides());
  auto view = MakeView();
  size_t buttons = 0;
  // Starts as a non-zero handle, so the zero expected below can only come from the step having
  // run.
  HWND slider = HWND(1);
  Run(*view, Prefs(),
      {[](CShowView&) { testkit::KeyPress(VK_F1); },
       [&](CShowView& v) {
         buttons = CurrentControlPanel()->Buttons().size();
         slider = GetDlgItem(Panel(v), PANEL_VOLUME);
       }});
  EXPECT_EQ(buttons, 7u);
  EXPECT_EQ(slider, HWND(0));
}

TEST_F(PanelTest, EscapeClosesOnlyThePanel) {
  Slides(ThreeSlides());
  auto view = MakeView();
  HWND open = 0, after = HWND(1);
  bool running = false;
  Run(*view, Prefs(),
      {[](CShowView&) { testkit::KeyPress(VK_F1); },
       [&](CShowView& v) {
         // The handle is kept because Panel(v) gives zero once the panel has closed. IsWindow on
         // it then tells a destroyed window from a hidden one.
         open = Panel(v);
         testkit::KeyPress(VK_ESCAPE);
       },
       [&](CShowView& v) {
         after = Panel(v);
         running = true;
       }});
  EXPECT_TRUE(open);
  EXPECT_EQ(after, HWND(0));
  EXPECT_FALSE(IsWindow(open));
  EXPECT_TRUE(running);
}

// Last moves the selection to slide 2 while the show stays on slide 0. Go must not carry the show
// there during a pause, but must do so after a second click on Pause ends it.
TEST_F(PanelTest, GoWhilePausedDoesNothing) {
  Slides(ThreeSlides());
  auto view = MakeView();
  std::vector<int16_t> slides;
  bool goEnabled = true;
  Run(*view, Prefs(),
      {[](CShowView&) { testkit::KeyPress(VK_F1); },
       [](CShowView& v) { ClickButton(Panel(v), PANEL_LAST); },
       [](CShowView& v) { ClickButton(Panel(v), PANEL_PAUSE); },
       [&](CShowView& v) {
         goEnabled = IsWindowEnabled(GetDlgItem(Panel(v), PANEL_GO));
         // Sent straight to the panel's window, this reaches the command handler even though the
         // button is disabled, so the handler itself has to refuse it.
         SendMessage(Panel(v), WM_COMMAND, PANEL_GO,
                     MAKELPARAM(0, chrome::PBN_CLICKED));  // a click the disabled button missed
       },
       [&](CShowView& v) {
         slides.push_back(v.CurrentSlide());
         ClickButton(Panel(v), PANEL_PAUSE);
       },
       [](CShowView& v) { ClickButton(Panel(v), PANEL_GO); },
       [&](CShowView& v) {
         slides.push_back(v.CurrentSlide());
         slides.push_back(CurrentControlPanel()->Selection());
       }});
  EXPECT_FALSE(goEnabled);
  // Slide 0 while paused, slide 2 after the later Go, and the selection still on 2.
  EXPECT_EQ(slides, (std::vector<int16_t>{0, 2, 2}));
}

TEST_F(PanelTest, TheHookKeepsTheShowsKeys) {
  // With the panel's list in the focus, Enter goes to the selection and Pause reaches the show.
  Slides(ThreeSlides());
  auto view = MakeView();
  std::vector<int> seen;
  Run(*view, Prefs(),
      {[](CShowView&) { testkit::KeyPress(VK_F1); },
       [](CShowView& v) { ClickButton(Panel(v), PANEL_LAST); },
       [&](CShowView& v) {
         // The focus sits on a child of the panel, so both keys are aimed at the list and not at
         // the show's window.
         SetFocus(GetDlgItem(Panel(v), PANEL_SLIDES));
         testkit::KeyPress(VK_RETURN);
       },
       [&](CShowView& v) {
         seen.push_back(v.CurrentSlide());
         testkit::KeyPress(VK_PAUSE);
       },
       [&](CShowView& v) {
         seen.push_back(v.IsPaused());
         seen.push_back(int(SendDlgItemMessage(Panel(v), PANEL_PAUSE, chrome::PBM_GETCHECK, 0, 0)));
       }});
  EXPECT_EQ(seen, (std::vector<int>{2, 1, 1}));
}

// One run of button clicks from slide 0: whether the show runs continuously, the buttons in order,
// and the zero-based selection expected afterwards.
struct SelectCase {
  const char* name;
  bool continuous;
  std::vector<uint16_t> buttons;
  int16_t selection;
};

class PanelSelection : public PanelTest, public ::testing::WithParamInterface<SelectCase> {};

TEST_P(PanelSelection, ButtonsMoveTheSelection) {
  const SelectCase& c = GetParam();
  Slides(ThreeSlides());
  auto view = MakeView();
  CVelaroPrefs prefs = Prefs();
  prefs.runContinuously = c.continuous;
  std::vector<std::function<void(CShowView&)>> steps{[](CShowView&) { testkit::KeyPress(VK_F1); }};
  // The id is captured by value, because the loop has ended long before the step runs. Each click
  // gets a step of its own.
  for (uint16_t id : c.buttons) steps.push_back([id](CShowView& v) { ClickButton(Panel(v), id); });
  int16_t selection = -1;
  std::string number;
  steps.push_back([&](CShowView& v) {
    selection = CurrentControlPanel()->Selection();
    char text[16];
    GetDlgItemText(Panel(v), PANEL_NUMBER, text, sizeof text);
    number = text;
    EXPECT_EQ(v.CurrentSlide(), 0);  // only Go moves the show
  });
  Run(*view, prefs, steps);
  EXPECT_EQ(selection, c.selection);
  // The box counts from one: selection 2 reads "3".
  EXPECT_EQ(number, std::to_string(c.selection + 1));
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, PanelSelection,
    ::testing::Values(SelectCase{"PreviousStaysAtTheFirst", false, {PANEL_PREVIOUS}, 0},
                      SelectCase{"PreviousWraps", true, {PANEL_PREVIOUS}, 2},
                      SelectCase{"NextTwice", false, {PANEL_NEXT, PANEL_NEXT}, 2},
                      SelectCase{"NextPastTheLastWraps", true, {PANEL_LAST, PANEL_NEXT}, 0},
                      SelectCase{"LastThenFirst", false, {PANEL_LAST, PANEL_FIRST}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The panel counts the held notices and moves once the count passes a threshold, then counts
// afresh with a lower one: 1000, 750, 500, 250, then 50 for each further move. Eight slides leave
// room for the six moves, which end at index 6.
TEST_F(PanelTest, HoldingNextMovesEverFaster) {
  Slides(std::vector<SlideSpec>(8, SlideSpec{}));
  auto view = MakeView();
  std::vector<int16_t> seen;
  Run(*view, Prefs(),
      {[](CShowView&) { testkit::KeyPress(VK_F1); },
       [&](CShowView& v) {
         HWND panel = Panel(v);
         HWND next = GetDlgItem(panel, PANEL_NEXT);
         auto held = [&](int n) {
           // SendMessage returns after the panel has handled the notice, so the selection read
           // below already includes all n of them.
           for (int i = 0; i < n; ++i)
             SendMessage(panel, WM_COMMAND, PANEL_NEXT,
                         MAKELPARAM(WORD(uintptr_t(next)), chrome::PBN_HELD));
           seen.push_back(CurrentControlPanel()->Selection());
         };
         held(1000);  // not yet
         held(1);     // past 1000
         held(751);   // past 750
         held(501);
         held(251);
         held(51);
         held(51);
         // The click that ends the hold moves nothing more.
         SendMessage(panel, WM_COMMAND, PANEL_NEXT,
                     MAKELPARAM(WORD(uintptr_t(next)), chrome::PBN_CLICKED));
         seen.push_back(CurrentControlPanel()->Selection());
         // The click also puts the threshold back to 1000, so the next hold starts slowly again.
         seen.push_back(int16_t(CurrentControlPanel()->RepeatThreshold()));
       }});
  EXPECT_EQ(seen, (std::vector<int16_t>{0, 1, 2, 3, 4, 5, 6, 6, 1000}));
}

TEST_F(PanelTest, TheSliderSetsTheVolume) {
  Slides(ThreeSlides());
  auto view = MakeView();
  int16_t volume = -1;
  Run(*view, MediaPrefs(),
      {[](CShowView&) { testkit::KeyPress(VK_F1); },
       [](CShowView& v) {
         HWND slider = GetDlgItem(Panel(v), PANEL_VOLUME);
         RECT r;
         GetClientRect(slider, &r);
         const int travel = r.right - 10;
         // Aims at 40 percent of the travel, with 5 pixels left free at each end; the added 50
         // rounds to the nearest pixel. With a travel of 90 that is 5 + 3650 / 100 = 41.
         POINT p{int16_t(5 + (40 * travel + 50) / 100), int16_t(r.bottom / 2)};
         ClientToScreen(slider, &p);
         testkit::Click(p.x, p.y);
       },
       [&](CShowView& v) { volume = v.Prefs()->masterVolume; }});
  // The show began at 70, so 40 can only come from the click.
  EXPECT_EQ(volume, 40);
}

// The picture is taken with media available, so it includes the slider and the eighth button. A
// deliberate change to the panel's look needs a new reference picture.
TEST_F(PanelTest, ThePanelLooksRight) {
  Slides(ThreeSlides());
  auto view = MakeView();
  std::string differs;
  Run(*view, MediaPrefs(),
      {[](CShowView&) { testkit::KeyPress(VK_F1); },
       [&](CShowView& v) {
         RECT r;
         GetWindowRect(Panel(v), &r);
         differs = testkit::CompareWithReference(
             testkit::ScreenArea(r), std::string(INKSTRA_TEST_DATA) + "/showmedia/panel.png");
       }});
  EXPECT_EQ(differs, "");
}

}  // namespace
}  // namespace showmedia_test
