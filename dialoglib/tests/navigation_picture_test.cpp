// The navigation dialog as a person sees and types at it: keys injected on
// the headless display, or typed with xdotool at the X11 backend under Xvfb,
// move the focus alike, and the dialog then looks as its reference picture.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "buildpaths/testpaths.h"
#include "dialoglib/tests/dialog_fixture.h"
#include "platform/display.h"
#include "platform/surface.h"
#include "platform/testkit/xserver.h"

namespace {

using namespace quilmartest;

const std::string kReference = std::string(INKSTRA_TEST_DATA) + "/dialoglib/navigation.png";

// How a scenario's keys reach the program.
struct Typist {
  std::function<void()> tab, shiftTab, altN;
};

class NavigationPicture : public DialogTest {
 protected:
  HWND Item(HWND dlg, int id) {
    HWND direct = GetDlgItem(dlg, id);
    return direct ? direct : GetDlgItem(GetDlgItem(dlg, 610), id);
  }

  // Types Tab from E2, Shift+Tab from E1 and Alt+N from A, checking where
  // the focus goes; leaves the focus on A and answers the dialog's window.
  HWND RunScenario(const Typist& typist, const std::function<void(HWND)>& pump) {
    HWND owner = Top(0, 0, 640, 400);
    HWND dlg = Create(owner, 60, {40, 30, 0, 0}, RecordOnlyDialogProc);
    if (!dlg) return 0;
    pump(dlg);
    struct Step {
      int from;
      const std::function<void()>* type;
      int to;
    };
    const Step steps[] = {
        {604, &typist.tab, 1}, {603, &typist.shiftTab, 601}, {601, &typist.altN, 603}};
    for (const Step& s : steps) {
      SetFocus(Item(dlg, s.from));
      (*s.type)();
      pump(dlg);
      EXPECT_EQ(GetFocus(), Item(dlg, s.to)) << "from " << s.from;
    }
    SetFocus(Item(dlg, 601));
    pump(dlg);
    return dlg;
  }

  static platform::RgbImage WindowPicture(HWND hwnd) {
    RECT r;
    GetWindowRect(hwnd, &r);
    return testkit::ScreenArea(r);
  }
};

TEST_F(NavigationPicture, InjectedKeysMoveTheFocusAndTheDialogLooksAsItsReference) {
  Typist injected{[] { testkit::KeyPress(VK_TAB); }, [] { testkit::Chord({VK_SHIFT}, VK_TAB); },
                  [] { testkit::Chord({VK_MENU}, 'N'); }};
  HWND dlg = RunScenario(injected, [this](HWND d) { Pump(d); });
  ASSERT_TRUE(dlg);
  EXPECT_EQ(testkit::CompareWithReference(WindowPicture(dlg), kReference), "");
}

class NavigationOnX11 : public NavigationPicture {
 protected:
  static void SetUpTestSuite() { s_server.Start(); }
  static void TearDownTestSuite() { s_server.Stop(); }

  void SetUp() override {
    if (!testkit::XServer::Available() || !testkit::OnPath("xdotool"))
      GTEST_SKIP() << "Xvfb, xwd or xdotool is not installed";
    ASSERT_TRUE(s_server.Up()) << "the X11 backend did not start on " << s_server.Name();
    NavigationPicture::SetUp();
  }

  // Pumps until the X server's keys have arrived and been handled.
  void PumpX(HWND dlg) {
    for (int i = 0; i < 20; ++i) {
      platform::Display().Wait(10);
      Pump(dlg);
    }
  }

  static testkit::XServer s_server;
};

testkit::XServer NavigationOnX11::s_server;

TEST_F(NavigationOnX11, KeysTypedWithXdotoolMoveTheFocusAndTheScreenIsTheHeadlessPicture) {
  auto type = [](const char* keys) {
    EXPECT_TRUE(s_server.XDoTool({"key", "--delay", "20", keys})) << keys;
  };
  Typist xdotool{[&] { type("Tab"); }, [&] { type("shift+Tab"); }, [&] { type("alt+n"); }};
  HWND dlg = RunScenario(xdotool, [this](HWND d) { PumpX(d); });
  ASSERT_TRUE(dlg);
  platform::RgbImage shot;
  ASSERT_TRUE(s_server.Capture(testkit::Home() + "/navigation.xwd", shot));
  platform::RgbImage desktop = platform::SurfaceToRgb(platform::DesktopSurface());
  EXPECT_EQ(testkit::Differences(shot, desktop), 0);
  EXPECT_EQ(testkit::CompareWithReference(WindowPicture(dlg), kReference), "");
}

}  // namespace
