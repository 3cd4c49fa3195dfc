/*
 * Runs whole slide shows in a CShowView and checks how they answer keys, mouse, timers,
 * preferences and failures. A test sets its slides, makes a view and hands Run a list of steps,
 * which are called in order while the show is on. A step gives input or notes the state, and input
 * from one step is usually judged in a later one, after the show has handled it. Steps left over
 * when the show ends are not called, so a flag or counter set in one tells whether the show
 * outlived the step before. Slides are plain colours, so a single screen pixel tells which one is
 * showing.
 */
#include "ui/showmedia/showview.h"

#include "showfixture.h"

namespace showmedia_test {
namespace {

// One row of the key table. The name becomes the test's suffix, and slide is both the index the
// show must end on and the index into m_specs whose colour must be on the screen.
struct KeyCase {
  const char* name;
  bool continuous;
  std::vector<uint16_t> keys;
  int16_t slide;
};

class ShowKeys : public ShowTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ShowKeys, MoveThroughTheSlides) {
  const KeyCase& c = GetParam();
  Slides(ThreeSlides());
  auto view = MakeView();
  CVelaroPrefs prefs = Prefs();
  prefs.runContinuously = c.continuous;
  std::vector<std::function<void(CShowView&)>> steps;
  // The key is captured by value because the step is called later, inside Run, when the loop
  // variable is gone. Each key gets a step of its own, so the show can act on one before the next
  // is pressed.
  for (uint16_t key : c.keys) steps.push_back([key](CShowView&) { testkit::KeyPress(key); });
  int16_t seen = -1;
  uint32_t pixel = 0;
  // The last step reads index and pixel while the show is still on. It captures locals by
  // reference, which holds because Run returns before they go out of scope.
  steps.push_back([&](CShowView& v) {
    seen = v.CurrentSlide();
    pixel = ScreenPixel(320, 240);
  });
  EXPECT_EQ(Run(*view, prefs, steps), 1);
  EXPECT_EQ(seen, c.slide);
  // The index alone could be right with the wrong picture on the screen, so the pixel must match
  // the same slide's colour.
  EXPECT_EQ(pixel, m_specs[size_t(c.slide)].colour);
  EXPECT_FALSE(view->GetSafeHwnd());  // the show's window went with the show
}

// There are three slides, indexes 0 to 2. Three times VK_NEXT goes 0, 1, 2 and then stays at 2, or
// wraps to 0 when continuous is set. RightLeftDown goes 1, 2, 1, 2. One VK_PAUSE makes the
// following VK_NEXT have no effect, and a second one lifts that, so the same key then reaches 1.
INSTANTIATE_TEST_SUITE_P(
    Keys, ShowKeys,
    ::testing::Values(KeyCase{"Start", false, {}, 0}, KeyCase{"PageDown", false, {VK_NEXT}, 1},
                      KeyCase{"PageDownPastTheEndStays", false, {VK_NEXT, VK_NEXT, VK_NEXT}, 2},
                      KeyCase{"PageDownPastTheEndWraps", true, {VK_NEXT, VK_NEXT, VK_NEXT}, 0},
                      KeyCase{"UpOnTheFirstStays", false, {VK_UP}, 0},
                      KeyCase{"PageUpOnTheFirstWraps", true, {VK_PRIOR}, 2},
                      KeyCase{"RightLeftDown", false, {VK_RIGHT, VK_RIGHT, VK_LEFT, VK_DOWN}, 2},
                      KeyCase{"EndThenHome", false, {VK_END, VK_HOME}, 0},
                      KeyCase{"End", false, {VK_END}, 2},
                      KeyCase{"PauseHoldsTheSlide", false, {VK_PAUSE, VK_NEXT}, 0},
                      KeyCase{"PauseTwiceLetsGo", false, {VK_PAUSE, VK_PAUSE, VK_NEXT}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShowTest, EscapeAndCloseEndTheShow) {
  Slides(ThreeSlides());
  auto view = MakeView();
  int steps = 0;
  EXPECT_EQ(Run(*view, Prefs(),
                {[&](CShowView&) { testkit::KeyPress(VK_ESCAPE); }, [&](CShowView&) { ++steps; }}),
            1);
  EXPECT_EQ(steps, 0);  // the show ended at the key
  auto again = MakeView();
  // Here the end comes as a posted message to the window, not a key, and must give the same
  // result: Run returns 1 and the counting step is not reached.
  EXPECT_EQ(Run(*again, Prefs(),
                {[&](CShowView& v) { PostMessage(v.GetSafeHwnd(), WM_CLOSE, 0, 0); },
                 [&](CShowView&) { ++steps; }}),
            1);
  EXPECT_EQ(steps, 0);
  // The current view is still set after its show has ended and its window is gone. Destroying the
  // view object clears it, and it does not fall back to the first view, which is still alive here.
  EXPECT_EQ(CShowView::Current(), again.get());
  again.reset();
  EXPECT_EQ(CShowView::Current(), nullptr);
}

TEST_F(ShowTest, MouseButtonsNavigate) {
  Slides(ThreeSlides());
  auto view = MakeView();
  std::vector<int16_t> seen;
  auto note = [&](CShowView& v) { seen.push_back(v.CurrentSlide()); };
  Run(*view, Prefs(),
      {[](CShowView&) { testkit::Click(300, 200, 1); },  // right: forward
       note, [](CShowView&) { testkit::Click(300, 200, 1); }, note,
       [](CShowView&) { testkit::Click(300, 200, 0); },           // left: back
       note, [](CShowView&) { testkit::DoubleClick(300, 200); },  // once
       note});
  // From slide 0 two right clicks give 1 and 2, the left click gives 1 and the double click 0.
  EXPECT_EQ(seen, (std::vector<int16_t>{1, 2, 1, 0}));
}

// A stroke of the pen, a step each: the button down, moves to the right, the button up.
std::vector<std::function<void(CShowView&)>> PenSteps(int moves) {
  // Gives moves + 2 steps. Each move goes 20 pixels further right, so 5 moves run from x 100 to
  // 200 and 1 move stops at 120; the button comes up where the last move ended.
  std::vector<std::function<void(CShowView&)>> steps{
      [](CShowView&) { testkit::MouseDown(100, 100); }};
  for (int i = 1; i <= moves; ++i)
    steps.push_back([i](CShowView&) { testkit::MouseMove(100 + 20 * i, 100); });
  steps.push_back([moves](CShowView&) { testkit::MouseUp(100 + 20 * moves, 100); });
  return steps;
}

TEST_F(ShowTest, ThePenDrawsWithoutNavigating) {
  // Five moves or more draw a green line; fewer leave a click that goes back a slide.
  for (int moves : {5, 1}) {
    Slides({{0xFF0000}, {0x0000FF}});
    auto view = MakeView();
    int16_t slide = -1;
    uint32_t ink = 0;
    // The show first goes to slide 1, since a click that goes back would not be seen on slide 0.
    std::vector<std::function<void(CShowView&)>> steps{
        [](CShowView&) { testkit::KeyPress(VK_NEXT); }};
    for (auto& step : PenSteps(moves)) steps.push_back(step);
    steps.push_back([&](CShowView& v) {
      slide = v.CurrentSlide();
      // Five moves draw across x 150, so the pixel is the green of the pen. With one move the
      // stroke ends at 120 and counts as a click, so the pixel is the red of slide 0.
      ink = ScreenPixel(150, 100);
    });
    Run(*view, Prefs(), steps);
    EXPECT_EQ(slide, moves == 5 ? 1 : 0) << moves;
    EXPECT_EQ(ink, moves == 5 ? 0x00FF00u : 0xFF0000u) << moves;
  }
}

TEST_F(ShowTest, RunViaHyperlinkKeepsOnlyEscape) {
  Slides(ThreeSlides());
  CVelaroPrefs prefs = Prefs();
  prefs.runViaHyperlink = 1;
  auto view = MakeView();
  int16_t slide = -1;
  HWND panel = 0;
  bool endedByEscape = true;
  Run(*view, prefs,
      {[](CShowView&) {
         // All these keys and the right click would act in an ordinary show; here the slide must
         // still be 0 in the next step.
         for (uint16_t key : {VK_NEXT, VK_DOWN, VK_RIGHT, VK_END, VK_F1}) testkit::KeyPress(key);
         testkit::Click(300, 200, 1);
       },
       [&](CShowView& v) {
         slide = v.CurrentSlide();
         panel = v.ControlPanel();
         testkit::KeyPress(VK_ESCAPE);
       },
       [&](CShowView&) { endedByEscape = false; }});
  EXPECT_EQ(slide, 0);
  EXPECT_EQ(panel, HWND(0));
  EXPECT_TRUE(endedByEscape);

  // Added to runViaHyperlink, which stays set in the same prefs. Now Escape is ignored too, so the
  // second step is reached.
  prefs.disableEsc = 1;
  auto locked = MakeView();
  bool stillRunning = false;
  Run(*locked, prefs,
      {[](CShowView&) { testkit::KeyPress(VK_ESCAPE); }, [&](CShowView&) { stillRunning = true; }});
  EXPECT_TRUE(stillRunning);
}

TEST_F(ShowTest, AKeyReleaseFinishesTheTransitionsFirst) {
  // Slide 1 comes in slowly (Blinds at the slowest speed, ten steps of more than 50 ms); the
  // second key, already waiting, finishes it at once and moves on.
  Slides({{0xFF0000}, {0x00FF00, uint16_t(EFFECT_BLINDS | 5 << 13)}, {0x0000FF}});
  auto view = MakeView();
  DWORD pressed = 0;
  int16_t slide = -1;
  uint32_t pixel = 0;
  Run(*view, Prefs(),
      {[&](CShowView&) {
         pressed = GetTickCount();
         // Both keys are pressed within one step, so the second is waiting while the first one's
         // transition runs.
         testkit::KeyPress(VK_NEXT);
         testkit::KeyPress(VK_NEXT);
       },
       [&](CShowView& v) {
         slide = v.CurrentSlide();
         pixel = ScreenPixel(5, 5);
       }});
  EXPECT_EQ(slide, 2);
  EXPECT_EQ(pixel, 0x0000FFu);
  ASSERT_EQ(m_loadTimes.size(), 3u);
  // Ten steps of more than 50 ms would take over half a second. A third load within 100 ms of the
  // first key is possible only if the transition was cut short.
  EXPECT_LT(m_loadTimes[2] - pressed, 100u);
}

TEST_F(ShowTest, TransitionsEndOnTheNewSlide) {
  Slides({{0xFF0000},
          {0x00FF00, uint16_t(EFFECT_CHECKERBOARD | 1 << 8 | 5 << 13)},
          {0x0000FF, uint16_t(EFFECT_XRAY | 3 << 13)}});
  auto view = MakeView();
  std::vector<uint32_t> corners;
  auto look = [&](CShowView&) {
    // The first and the last pixel of the 640 by 480 screen: an effect that stopped before
    // covering the whole slide would leave the old colour in one of them.
    corners.push_back(ScreenPixel(0, 0));
    corners.push_back(ScreenPixel(639, 479));
  };
  Run(*view, Prefs(),
      {[](CShowView&) { testkit::KeyPress(VK_NEXT); }, look,
       [](CShowView&) { testkit::KeyPress(VK_NEXT); }, look});
  EXPECT_EQ(corners, (std::vector<uint32_t>{0x00FF00, 0x00FF00, 0x0000FF, 0x0000FF}));
}

TEST_F(ShowTest, TheSlideTimerAdvances) {
  Slides({{0xFF0000, kDefaultEffectWord, 2}, {0x00FF00}, {0x0000FF}});
  auto view = MakeView();
  std::vector<int16_t> seen;
  auto note = [&](CShowView& v) { seen.push_back(v.CurrentSlide()); };
  // The first slide's two seconds have passed by the next step.
  std::vector<std::function<void(CShowView&)>> steps{note, note};
  Run(*view, Prefs(), steps);
  EXPECT_EQ(seen, (std::vector<int16_t>{0, 1}));
  CVelaroPrefs manual = Prefs();
  // The same steps with runManual set: the two seconds pass again, but the show stays on slide 0.
  // The steps write to seen, so it is emptied first.
  manual.runManual = 1;
  seen.clear();
  auto held = MakeView();
  Run(*held, manual, steps);
  EXPECT_EQ(seen, (std::vector<int16_t>{0, 0}));
}

TEST_F(ShowTest, TheCueShowsWhenTheNextSlideIsReady) {
  // Icon 3009's lime arrow lies in the bottom-right corner, inside the cue rectangle.
  CVelaroPrefs prefs = Prefs();
  prefs.visibleCue = 1;
  prefs.audibleCue = 1;
  struct Look {
    int16_t cached;
    uint32_t corner;
  };
  // Runs one show with the given slides, presses VK_NEXT pressNext times and then notes the cached
  // slide and the corner pixel. Beeps are not reset between runs, so the counts below add up over
  // all three shows.
  auto run = [&](std::vector<SlideSpec> specs, int pressNext) {
    Slides(std::move(specs));
    auto view = MakeView();
    std::vector<std::function<void(CShowView&)>> steps;
    for (int i = 0; i < pressNext; ++i)
      steps.push_back([](CShowView&) { testkit::KeyPress(VK_NEXT); });
    Look look{};
    steps.push_back([&](CShowView& v) {
      look.cached = v.CachedSlide();
      // The cue is 12 wide and 11 high, as the size test below expects. On a 640 by 480 screen it
      // starts at (628, 469), so this pixel lies inside it.
      look.corner = ScreenPixel(632, 474);
    });
    Run(*view, prefs, steps);
    return look;
  };
  Look two = run({{0xFF0000}, {0x0000FF}}, 0);
  EXPECT_EQ(two.cached, 1);
  EXPECT_EQ(two.corner, 0x00FF00u);
  EXPECT_EQ(Beeps(), 1u);
  // With a single slide nothing can be built ahead: no cached slide, no arrow over the red and no
  // further beep.
  Look one = run({{0xFF0000}}, 0);
  EXPECT_EQ(one.cached, -1);
  EXPECT_EQ(one.corner, 0xFF0000u);
  EXPECT_EQ(Beeps(), 1u);
  Look last = run({{0xFF0000}, {0x0000FF}}, 1);  // on the last slide nothing follows
  EXPECT_EQ(last.corner, 0x0000FFu);
  EXPECT_EQ(Beeps(), 2u);  // the one of the first slide
}

TEST_F(ShowTest, TheCueRectangleFollowsTheSize) {
  Slides({{0xFF0000}});
  auto view = MakeView();
  RECT cue{}, client{};
  Run(*view, Prefs(), {[&](CShowView& v) {
    // The message is sent straight to the view, so it must take the size from the parameters. The
    // second one puts the 640 by 480 size back before the show goes on.
    SendMessage(v.GetSafeHwnd(), WM_SIZE, 0, MAKELPARAM(1024, 768));
    cue = v.CueRect();
    client = v.ClientRect();
    SendMessage(v.GetSafeHwnd(), WM_SIZE, 0, MAKELPARAM(640, 480));
  }});
  EXPECT_EQ(cue.left, 1012);
  EXPECT_EQ(cue.top, 757);
  EXPECT_EQ(cue.right, 1024);
  EXPECT_EQ(cue.bottom, 768);
  // The client rectangle's right and bottom are the last pixel, 1023 and 767, while the cue's are
  // one past it, 1024 and 768.
  EXPECT_EQ(client.right, 1023);
  EXPECT_EQ(client.bottom, 767);
}

// The show window made to follow a resized screen keeps the slides centred on it, as they
// stood at its first size, and shows them again there; a screen smaller than the slides puts
// them at its corner.
TEST_F(ShowTest, TheSlidesStayCentredWhenTheScreenIsResized) {
  Slides({{0xFF0000}});
  auto view = MakeView();
  view->SetSlideOrigin(POINT{112, 84});
  std::vector<POINT> origins;
  RECT update{};
  Run(*view, Prefs(), {[&](CShowView& v) {
    const HWND hwnd = v.GetSafeHwnd();
    RECT client;
    GetClientRect(hwnd, &client);
    // The slides' extent as the window came: its size less the margins.
    const int slideWidth = client.right - 224, slideHeight = client.bottom - 168;
    // Empties the update region, so that what GetUpdateRect finds afterwards was made by the
    // resizes alone.
    ValidateRect(hwnd, nullptr);
    for (SIZE screen : {SIZE{int16_t(slideWidth + 424), int16_t(slideHeight + 268)},
                        SIZE{int16_t(slideWidth - 40), int16_t(slideHeight - 30)},
                        SIZE{int16_t(slideWidth + 224), int16_t(slideHeight + 168)}}) {
      // SetWindowPos sends its size messages before it returns, so the origin can be read at once.
      // The origin is half of what the screen has over: 424 and 268 give (212, 134), a smaller
      // screen gives (0, 0), and 224 and 168 give the first (112, 84) again.
      SetWindowPos(hwnd, 0, 0, 0, screen.cx, screen.cy, SWP_NOZORDER | SWP_NOACTIVATE);
      origins.push_back(v.SlideOrigin());
    }
    GetUpdateRect(hwnd, &update, FALSE);
  }});
  ASSERT_EQ(origins.size(), 3u);
  EXPECT_EQ(origins[0].x, 212);
  EXPECT_EQ(origins[0].y, 134);
  EXPECT_EQ(origins[1].x, 0);
  EXPECT_EQ(origins[1].y, 0);
  EXPECT_EQ(origins[2].x, 112);
  EXPECT_EQ(origins[2].y, 84);
  EXPECT_GT(update.right, 0) << "shown again";
}

TEST_F(ShowTest, ASlideThatCannotBeShownEndsTheShow) {
  Slides({{0xFF0000}, {0x00FF00, kDefaultEffectWord, -1, true}});
  auto view = MakeView();
  // The answer is set before the run, because the message box opens inside Run, where the test has
  // no chance to answer it.
  platform::ScriptMessageBoxAnswer(IDOK);
  bool reached = false;
  Run(*view, Prefs(),
      {[](CShowView&) { testkit::KeyPress(VK_NEXT); }, [&](CShowView&) { reached = true; }});
  EXPECT_FALSE(reached);
  EXPECT_EQ(Boxes(), 1);
  EXPECT_EQ(platform::LastMessageBoxText(), "Unable to create slide (11:436)");
  EXPECT_EQ(platform::LastMessageBoxCaption(), "Velaro");
}

TEST_F(ShowTest, AShowWithoutSlidesEndsAtOnce) {
  Slides({});
  auto view = MakeView();
  bool reached = false;
  // Run still returns 1 with an empty list, the same as for a show that was ended by a key.
  EXPECT_EQ(Run(*view, Prefs(), {[&](CShowView&) { reached = true; }}), 1);
  EXPECT_FALSE(reached);
}

TEST_F(ShowTest, TheNextSlideIsBuiltOnceAhead) {
  Slides(ThreeSlides());
  auto view = MakeView();
  std::vector<int> loads;
  Run(*view, Prefs(),
      {[&](CShowView&) { loads = m_loads; }, [](CShowView&) { testkit::KeyPress(VK_NEXT); },
       [&](CShowView& v) {
         loads.insert(loads.end(), m_loads.begin(), m_loads.end());
         loads.push_back(v.CachedSlide());
       }});
  // Slide 0 shown and 1 built ahead; then 1 taken from the cache and 2 built ahead.
  EXPECT_EQ(loads, (std::vector<int>{1, 1, 0, 1, 1, 1, 2}));
}

TEST_F(ShowTest, ThePreferencesAreTheShowsOwnCopy) {
  Slides(ThreeSlides());
  auto view = MakeView();
  CVelaroPrefs prefs = Prefs();
  Run(*view, prefs,
      {[](CShowView&) {
         testkit::KeyDown(VK_SHIFT);
         testkit::Click(300, 200, 1);
         // The key release must follow the click, since Shift has to be down when the button is
         // handled. The toggle then changes the view's prefs to 0, and the caller's stay at 1.
         testkit::KeyUp(VK_SHIFT);
       },
       [&](CShowView& v) { EXPECT_EQ(v.Prefs()->showPointer, 0); }});
  EXPECT_EQ(prefs.showPointer, 1);
  EXPECT_EQ(view->CurrentSlide(), 0);  // Shift with a click only toggles the pointer
}

}  // namespace
}  // namespace showmedia_test
