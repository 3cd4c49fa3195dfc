// Journeys: the real program on an X server of its own, worked with real pointer and key
// events (xdotool) as a user works it, and checked by the drawing on disk and by the screen's
// pixels. Each runs in a ctest entry of its own, Journeys.NAME (label "journey"), which sets
// INKSTRA_JOURNEY=1; elsewhere they skip.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/dimension.h"
#include "document/drawing.h"
#include "document/groupsymbol.h"
#include "document/page.h"
#include "document/pathshape.h"
#include "document/symbol.h"
#include "document/textsymbol.h"
#include "foundation/taskregistry.h"
#include "graphics/engine.h"
#include "graphics/stockattributes.h"
#include "nativefile/drawingfile.h"
#include "platform/surface.h"
#include "platform/testkit/testkit.h"
#include "platform/testkit/xserver.h"
#include "text/styledtext.h"
#include "text/textblock.h"
#include "text/textsymbolstream.h"
#include "textengine/enginepool.h"

// Last: it includes X's header, whose macros (None, Bool, Status) would change the names of
// what comes before.
#include "app/tests/closewindows.h"

namespace {

constexpr uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF, kFace = 0xC0C0C0, kCaption = 0x000080;

std::string ProgramPath() {
  char self[PATH_MAX] = {};
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  std::string path(self, n > 0 ? size_t(n) : 0);
  return path.substr(0, path.rfind('/') + 1) + "inkstra";
}

// The program on the server, with a home of its own whose first start's notice was seen.
class CJourney {
 public:
  CJourney(testkit::XServer& server, const std::string& name) : m_server(server) {
    m_home = testkit::Home() + "/" + name;
    std::filesystem::remove_all(m_home);
    std::filesystem::create_directories(m_home + "/drive_c/WINDOWS");
    testkit::WriteHostFile(m_home + "/drive_c/WINDOWS/ik41.ini", "[Inkstra]\r\nWarning=1\r\n");
  }
  ~CJourney() { Stop(); }
  CJourney(const CJourney&) = delete;
  CJourney& operator=(const CJourney&) = delete;

  // Starts the program as the README starts it, with these arguments.
  bool Start(const std::vector<std::string>& arguments = {}) {
    const std::string savedHome = getenv("INKSTRA_HOME") ? getenv("INKSTRA_HOME") : "";
    setenv("INKSTRA_HOME", m_home.c_str(), 1);
    setenv("DISPLAY", m_server.Name().c_str(), 1);
    setenv("INKSTRA_DISPLAY", "x11", 1);
    unsetenv("INKSTRA_TEST");
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    std::vector<std::string> args = {ProgramPath()};
    args.insert(args.end(), arguments.begin(), arguments.end());
    m_program = testkit::Spawn(args);
    setenv("INKSTRA_TEST", "1", 1);
    setenv("INKSTRA_DISPLAY", "headless", 1);
    unsetenv("DISPLAY");
    setenv("INKSTRA_HOME", savedHome.c_str(), 1);
    return m_program > 0;
  }

  // Asks the program's windows to close, as a window manager's close box does; true when it
  // ended by itself within ten seconds.
  bool Close() { return app::test::CloseTopLevelWindows(m_server.Name()) && Ended(); }

  // Waits up to ten seconds for the program to end with status 0.
  bool Ended() {
    for (int i = 0; i < 100; ++i) {
      int status = 0;
      if (waitpid(m_program, &status, WNOHANG) == m_program) {
        m_program = 0;
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
      }
      testkit::SleepMs(100);
    }
    return false;
  }

  void Stop() {
    if (m_program <= 0) return;
    kill(m_program, SIGKILL);
    waitpid(m_program, nullptr, 0);
    m_program = 0;
  }

  bool Shot(platform::RgbImage& shot) {
    const std::string xwd = m_home + "/screen.xwd";
    return testkit::RunTool(
               {"xwd", "-root", "-display", m_server.Name(), "-silent", "-out", xwd}) &&
           testkit::ReadXwd(xwd, shot);
  }

  // Waits up to tenths of a second for the screen to show what the check wants.
  // The last screen it saw is kept as last.png in the program's home when it waited in vain.
  bool WaitFor(const std::function<bool(const platform::RgbImage&)>& check, int tenths = 300) {
    platform::RgbImage shot;
    for (int i = 0; i < tenths; ++i) {
      if (Shot(shot) && check(shot)) return true;
      testkit::SleepMs(100);
    }
    platform::WritePng(shot, m_home + "/last.png");
    ADD_FAILURE() << "the screen it waited for did not come; the last is " << m_home << "/last.png";
    return false;
  }

  // Waits for the screen to stop changing (three shots in a row alike) and returns it.
  platform::RgbImage Settled(int tenths = 300) {
    platform::RgbImage last, shot;
    int same = 0;
    for (int i = 0; i < tenths && same < 3; ++i) {
      testkit::SleepMs(150);
      if (!Shot(shot)) continue;
      same = testkit::Differences(shot, last) == 0 ? same + 1 : 0;
      last = shot;
    }
    return last;
  }

  bool Do(const std::vector<std::string>& args) {
    const bool done = m_server.XDoTool(args);
    testkit::SleepMs(150);
    return done;
  }
  bool Click(int x, int y) {
    return Do({"mousemove", std::to_string(x), std::to_string(y)}) && Do({"click", "1"});
  }
  bool Key(const std::string& key) { return Do({"key", key}); }

  const std::string& HomePath() const { return m_home; }
  const std::string& Display() const { return m_server.Name(); }

 private:
  testkit::XServer& m_server;
  std::string m_home;
  pid_t m_program = 0;
};

uint32_t At(const platform::RgbImage& shot, int x, int y) {
  return shot.pixels[size_t(y) * size_t(shot.width) + size_t(x)] & 0x00FFFFFF;
}

class Journeys : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!getenv("INKSTRA_JOURNEY")) GTEST_SKIP() << "journeys run in the entries Journeys.*";
    if (!testkit::XServer::Available() || !testkit::OnPath("xdotool"))
      GTEST_SKIP() << "Xvfb, xwd or xdotool is not installed";
    ASSERT_TRUE(m_server.StartForPrograms());
  }
  void TearDown() override { m_server.Stop(); }

  // The started program has shown its main window painted, the herald gone: the toolbox and
  // the tool buttons have their faces and the page its white across the middle of the screen.
  static bool PageShown(const platform::RgbImage& shot) {
    if (shot.width < 1024 || shot.height < 768) return false;
    if (At(shot, 28, 111) != kFace || At(shot, 132, 51) != kFace) return false;
    // The herald's grey box stands in the middle of the screen while it is up.
    if (At(shot, 512, 340) == kFace) return false;
    int white = 0;
    for (int x = 340; x < 740; ++x) white += At(shot, x, 600) == kWhite;
    return white > 300;
  }

  // The box around the black pixels inside the page, away from its border and corner marks.
  static RECT BlackBox(const platform::RgbImage& shot) {
    RECT box{1024, 768, -1, -1};
    for (int y = 160; y < 670; ++y)
      for (int x = 345; x < 740; ++x)
        if (At(shot, x, y) == kBlack) {
          box.left = int16_t(std::min<int>(box.left, x));
          box.top = int16_t(std::min<int>(box.top, y));
          box.right = int16_t(std::max<int>(box.right, x + 1));
          box.bottom = int16_t(std::max<int>(box.bottom, y + 1));
        }
    return box;
  }

  // Ctrl+S on the untitled drawing asks for its name: typed into Save As with Enter, the file
  // is on drive C:; then the program is closed and ends without a question.
  void SaveAsAndClose(CJourney& journey, const platform::RgbImage& shown, const std::string& name) {
    ASSERT_TRUE(journey.Key("ctrl+s"));
    ASSERT_TRUE(journey.WaitFor([&](const platform::RgbImage& s) {
      return testkit::Differences(s, shown) > 10000;
    })) << "no Save As dialog";
    journey.Settled();
    ASSERT_TRUE(journey.Do({"type", "--delay", "40", "C:\\" + name}));
    ASSERT_TRUE(journey.Key("Return"));
    const std::string saved = journey.HomePath() + "/drive_c/" + name;
    for (int i = 0; i < 100 && !std::filesystem::exists(saved); ++i) testkit::SleepMs(100);
    ASSERT_TRUE(std::filesystem::exists(saved));
    journey.Settled();
    ASSERT_TRUE(journey.Close());
    EXPECT_GT(std::filesystem::file_size(saved), 100u);
  }

  // The BOX tool of the toolbox, then a drag on the page from (400, 300) to (550, 420): the
  // rectangle drawn, filled black, and the screen once it settled.
  static platform::RgbImage DrawRectangle(CJourney& journey) {
    EXPECT_TRUE(journey.Click(28, 207));
    journey.Do({"mousemove", "400", "300"});
    journey.Do({"mousedown", "1"});
    journey.Do({"mousemove", "470", "360"});
    journey.Do({"mousemove", "550", "420"});
    journey.Do({"mouseup", "1"});
    EXPECT_TRUE(journey.WaitFor([](const platform::RgbImage& s) {
      return At(s, 475, 360) == kBlack;
    })) << "the rectangle is not drawn";
    return journey.Settled();
  }

  // The box of the pixels of a colour in an image read from a file.
  static RECT ColourBox(const platform::RgbImage& image, uint32_t colour) {
    RECT box{INT16_MAX, INT16_MAX, -1, -1};
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x)
        if (At(image, x, y) == colour) {
          box.left = int16_t(std::min<int>(box.left, x));
          box.top = int16_t(std::min<int>(box.top, y));
          box.right = int16_t(std::max<int>(box.right, x + 1));
          box.bottom = int16_t(std::max<int>(box.bottom, y + 1));
        }
    return box;
  }

  // The box of what is filled black in the view left of the floating palette, whatever else
  // is drawn there: the pixels that stand in a black square of 12 by 12 pixels, which the
  // page's border, its shadow and the ruler's marks are too thin to hold.
  static RECT FilledBox(const platform::RgbImage& shot) {
    RECT box{INT16_MAX, INT16_MAX, -1, -1};
    for (int y = 118; y + 11 < 735; ++y)
      for (int x = 80; x + 11 < 780; ++x)
        if (At(shot, x, y) == kBlack && At(shot, x + 11, y) == kBlack &&
            At(shot, x, y + 11) == kBlack && At(shot, x + 11, y + 11) == kBlack &&
            At(shot, x + 6, y + 6) == kBlack) {
          box.left = int16_t(std::min<int>(box.left, x));
          box.top = int16_t(std::min<int>(box.top, y));
          box.right = int16_t(std::max<int>(box.right, x + 12));
          box.bottom = int16_t(std::max<int>(box.bottom, y + 12));
        }
    return box;
  }

  // Where a ruler's long inch marks stand: the black pixels along the horizontal ruler's top
  // row, or across the vertical ruler (where the digits do not reach).
  static std::vector<int> InchMarks(const platform::RgbImage& shot, bool horizontal) {
    std::vector<int> marks;
    if (horizontal) {
      for (int x = 80; x < 1000; ++x)
        if (At(shot, x, 100) == kBlack) marks.push_back(x);
    } else {
      for (int y = 120; y < 725; ++y)
        if (At(shot, 62, y) == kBlack && At(shot, 74, y) == kBlack) marks.push_back(y);
    }
    return marks;
  }

  // The ruler's pixels per inch and where an edge stands within its inch, as a fraction;
  // the spacing is 0 when the ruler shows fewer than three marks.
  struct RulerReading {
    double spacing = 0, fraction = 0;
  };
  static RulerReading ReadRuler(const std::vector<int>& marks, int edge) {
    RulerReading r;
    if (marks.size() < 3) return r;
    // The middle gap: a mark hidden under the pointer's position line leaves one gap double.
    std::vector<int> gaps;
    for (size_t i = 1; i < marks.size(); ++i) gaps.push_back(marks[i] - marks[i - 1]);
    std::sort(gaps.begin(), gaps.end());
    r.spacing = gaps[gaps.size() / 2];
    // From the mark nearest below the edge, so that the gaps' rounding does not add up.
    int from = marks.front();
    for (int m : marks)
      if (m <= edge) from = m;
    double f = std::fmod(double(edge - from) / r.spacing, 1.0);
    r.fraction = f < 0 ? f + 1 : f;
    return r;
  }

  // A shape drawn with a tool of the toolbox by a drag of the pointer from (400, 300) through
  // (470, 360) to (550, 420), the selection's handles taken away (PICK, a click on the empty
  // page), saved through Save As and opened again: the file holds it, and it comes back in the
  // same proportion and about the same size as it was drawn.
  // The drag, or with clicks set the clicks at its points, the last one double.
  void DrawSaveAndReopen(const std::string& home, int toolY, const std::string& file,
                         const std::vector<POINT>& points = {{400, 300}, {470, 360}, {550, 420}},
                         bool clicks = false) {
    CJourney journey(m_server, home);
    ASSERT_TRUE(journey.Start());
    ASSERT_TRUE(journey.WaitFor(PageShown));
    journey.Settled();
    ASSERT_TRUE(journey.Click(28, toolY));
    RECT expected{INT16_MAX, INT16_MAX, -1, -1};
    for (size_t i = 0; i < points.size(); ++i) {
      const POINT p = points[i];
      expected = RECT{std::min(expected.left, p.x), std::min(expected.top, p.y),
                      std::max(expected.right, p.x), std::max(expected.bottom, p.y)};
      ASSERT_TRUE(journey.Do({"mousemove", std::to_string(p.x), std::to_string(p.y)}));
      if (clicks) {
        ASSERT_TRUE(i + 1 < points.size()
                        ? journey.Do({"click", "1"})
                        : journey.Do({"click", "--repeat", "2", "--delay", "80", "1"}));
      } else if (i == 0) {
        ASSERT_TRUE(journey.Do({"mousedown", "1"}));
      }
    }
    if (!clicks) {
      ASSERT_TRUE(journey.Do({"mouseup", "1"}));
    }
    ASSERT_TRUE(journey.Click(28, 111));
    ASSERT_TRUE(journey.Click(540, 650));
    ASSERT_TRUE(journey.WaitFor([](const platform::RgbImage& s) {
      const RECT box = BlackBox(s);
      return box.right - box.left > 100 && box.bottom - box.top > 80;
    })) << "the shape is not drawn";
    const platform::RgbImage drawn = journey.Settled();
    const RECT drawnBox = BlackBox(drawn);
    // Where the pointer went, without the handles around it.
    EXPECT_NEAR(drawnBox.left, expected.left, 6);
    EXPECT_NEAR(drawnBox.right, expected.right, 6);
    EXPECT_NEAR(drawnBox.top, expected.top, 6);
    EXPECT_NEAR(drawnBox.bottom, expected.bottom, 6);
    SaveReopenAndCompare(journey, drawn, drawnBox, file);
  }

  // The drawing shown saved through Save As under file, the program closed and started on
  // it: the shape within drawnBox comes back in the same proportion and about the same size.
  void SaveReopenAndCompare(CJourney& journey, const platform::RgbImage& drawn,
                            const RECT& drawnBox, const std::string& file) {
    SaveAsAndClose(journey, drawn, file);
    if (HasFatalFailure()) return;

    ASSERT_TRUE(journey.Start({"C:\\" + file}));
    ASSERT_TRUE(journey.WaitFor(PageShown)) << "the opened drawing is not shown";
    const RECT opened = BlackBox(journey.Settled());
    const int drawnWidth = drawnBox.right - drawnBox.left,
              drawnHeight = drawnBox.bottom - drawnBox.top;
    const int width = opened.right - opened.left, height = opened.bottom - opened.top;
    EXPECT_GT(width, drawnWidth * 8 / 10) << width << " x " << height;
    EXPECT_LT(width, drawnWidth * 11 / 10) << width << " x " << height;
    EXPECT_NEAR(double(width) / height, double(drawnWidth) / drawnHeight, 0.1);
    EXPECT_TRUE(journey.Close());
  }

  // A dialog reached from a menu of the bar: the menu's title on the bar and the letters that
  // choose its item (a submenu's letter first).
  struct MenuDialog {
    const char* name;
    int titleX;
    std::vector<std::string> letters;
  };

  // Opens the dialog from its menu and closes it with Escape; false when it did not open.
  static bool OpenAndClose(CJourney& journey, const MenuDialog& dialog,
                           const platform::RgbImage& before) {
    if (!journey.Click(dialog.titleX, 27)) return false;
    for (const std::string& letter : dialog.letters)
      if (!journey.Key(letter)) return false;
    const bool opened = journey.WaitFor(
        [&](const platform::RgbImage& s) { return testkit::Differences(s, before) > 20000; }, 100);
    journey.Settled();
    journey.Key("Escape");
    if (!opened) journey.Key("Escape");
    journey.Do({"mousemove", "540", "700"});
    return opened;
  }

  // With a rectangle drawn and selected, each dialog opened from its menu with the pointer and
  // its letters, then closed with Escape, leaves the screen as it was before it. The screen
  // compared against is the one after the first dialog closed: the first one also takes away
  // what the drag left of its feedback and sets the status bar's readouts. The keys (a copy
  // to the clipboard) are pressed once the rectangle is selected, before the first dialog.
  void DialogsLeaveTheScreenAsItWas(const std::string& home, const std::vector<MenuDialog>& dialogs,
                                    const std::vector<std::string>& keys = {}) {
    CJourney journey(m_server, home);
    ASSERT_TRUE(journey.Start());
    ASSERT_TRUE(journey.WaitFor(PageShown));
    journey.Settled();
    DrawRectangle(journey);
    ASSERT_TRUE(journey.Click(28, 111));
    for (const std::string& key : keys) ASSERT_TRUE(journey.Key(key));
    ASSERT_TRUE(journey.Do({"mousemove", "540", "700"}));
    ASSERT_TRUE(OpenAndClose(journey, dialogs.front(), journey.Settled()));
    const platform::RgbImage before = journey.Settled();
    for (const MenuDialog& dialog : dialogs) {
      SCOPED_TRACE(dialog.name);
      EXPECT_TRUE(OpenAndClose(journey, dialog, before)) << "the dialog did not open";
      EXPECT_EQ(testkit::Differences(journey.Settled(), before), 0);
    }
    // File > Exit, and No to saving the drawing (and, with something copied, to leaving it on
    // the clipboard).
    ASSERT_TRUE(journey.Click(38, 27));
    ASSERT_TRUE(journey.Key("x"));
    for (size_t i = 0; i < (keys.empty() ? 1 : 2); ++i) {
      ASSERT_TRUE(journey.WaitFor([&](const platform::RgbImage& s) {
        return testkit::Differences(s, before) > 5000;
      })) << "no question "
          << i + 1 << " at the end";
      if (i > 0) journey.Settled();
      ASSERT_TRUE(journey.Key("n"));
    }
    EXPECT_TRUE(journey.Ended());
  }

  testkit::XServer m_server;
};

// A rectangle drawn with the BOX tool by a drag, saved through Save As under a name typed
// into the dialog, is on disk; the program closed and started on that file shows it again.
// A first start: the Hints window the stored settings open stands at the right of the work
// area, and the notice stands centred over the main window, active; answered with Enter, it
// leaves the main window active over its new drawing.
TEST_F(Journeys, TheFirstStartsNoticeStandsOverTheMainWindowBesideTheHintsWindow) {
  CJourney program(m_server, "notice");
  testkit::WriteHostFile(program.HomePath() + "/drive_c/WINDOWS/ik41.ini",
                         "[Inkstra]\r\nWarning=0\r\n");
  ASSERT_TRUE(program.Start());
  // The notice's caption, active, across the middle of the screen; the Hints window's white
  // body beside the work area's right edge.
  ASSERT_TRUE(program.WaitFor([](const platform::RgbImage& shot) {
    if (shot.width < 1024 || shot.height < 768) return false;
    int caption = 0;
    for (int x = 330; x < 700; ++x) caption += At(shot, x, 322) == kCaption;
    return caption > 300 && At(shot, 900, 300) == kWhite;
  }));
  ASSERT_TRUE(program.Key("Return"));
  EXPECT_TRUE(program.WaitFor([](const platform::RgbImage& shot) {
    return PageShown(shot) && At(shot, 300, 8) == kCaption && At(shot, 900, 300) == kWhite;
  }));
  EXPECT_TRUE(program.Close());
}

TEST_F(Journeys, ARectangleDrawnAndSavedComesBackWhenTheFileIsOpened) {
  CJourney journey(m_server, "rectangle");
  ASSERT_TRUE(journey.Start());
  ASSERT_TRUE(journey.WaitFor(PageShown));
  journey.Settled();
  // The BOX tool of the toolbox, then a drag on the page.
  ASSERT_TRUE(journey.Click(28, 207));
  ASSERT_TRUE(journey.Do({"mousemove", "400", "300"}));
  ASSERT_TRUE(journey.Do({"mousedown", "1"}));
  ASSERT_TRUE(journey.Do({"mousemove", "470", "360"}));
  ASSERT_TRUE(journey.Do({"mousemove", "550", "420"}));
  ASSERT_TRUE(journey.Do({"mouseup", "1"}));
  ASSERT_TRUE(journey.WaitFor([](const platform::RgbImage& s) {
    return At(s, 475, 360) == kBlack;
  })) << "the rectangle is not drawn";
  const platform::RgbImage drawn = journey.Settled();
  const RECT drawnBox = BlackBox(drawn);

  SaveAsAndClose(journey, drawn, "JOURNEY.IK4");
  if (HasFatalFailure()) return;

  ASSERT_TRUE(journey.Start({"C:\\JOURNEY.IK4"}));
  ASSERT_TRUE(journey.WaitFor(PageShown)) << "the opened drawing is not shown";
  const RECT opened = BlackBox(journey.Settled());
  // The rectangle is there, filled as it was, of its size at the zoom the drawing opens with
  // (which fits its page again: a few per cent from the untitled window's), without the
  // selection's handles that stood at its corners.
  const int drawnWidth = drawnBox.right - drawnBox.left,
            drawnHeight = drawnBox.bottom - drawnBox.top;
  const int width = opened.right - opened.left, height = opened.bottom - opened.top;
  EXPECT_GT(width, drawnWidth * 8 / 10) << width << " x " << height;
  EXPECT_LT(width, drawnWidth * 11 / 10) << width << " x " << height;
  EXPECT_NEAR(double(width) / height, double(drawnWidth) / drawnHeight, 0.1);
  EXPECT_TRUE(journey.Close());
}

// A text typed with the TEXT tool at a click on the page, saved and opened again, stands in
// the same place in the same size.
TEST_F(Journeys, ATextTypedAndSavedComesBackWhenTheFileIsOpened) {
  CJourney journey(m_server, "text");
  ASSERT_TRUE(journey.Start());
  ASSERT_TRUE(journey.WaitFor(PageShown));
  const RECT empty = BlackBox(journey.Settled());
  ASSERT_LT(empty.right, empty.left) << "the new page is not empty";
  ASSERT_TRUE(journey.Click(28, 135));
  ASSERT_TRUE(journey.Click(420, 500));
  ASSERT_TRUE(journey.Do({"type", "--delay", "60", "Hello Journey"}));
  // PICK ends the typing and leaves the text selected; a click on the empty page takes the
  // selection's handles away.
  ASSERT_TRUE(journey.Click(28, 111));
  ASSERT_TRUE(journey.Click(540, 650));
  ASSERT_TRUE(journey.WaitFor([](const platform::RgbImage& s) {
    const RECT box = BlackBox(s);
    return box.right - box.left > 20;
  })) << "the text is not drawn";
  const platform::RgbImage typed = journey.Settled();
  const RECT typedBox = BlackBox(typed);
  // Its letters stand to the right of the click, on its line.
  EXPECT_GE(typedBox.left, 415);
  EXPECT_LE(typedBox.top, 505);
  EXPECT_GE(typedBox.bottom, 495);
  SaveAsAndClose(journey, typed, "TEXT.IK4");
  if (HasFatalFailure()) return;

  ASSERT_TRUE(journey.Start({"C:\\TEXT.IK4"}));
  ASSERT_TRUE(journey.WaitFor(PageShown)) << "the opened drawing is not shown";
  ASSERT_TRUE(journey.WaitFor([](const platform::RgbImage& s) {
    const RECT box = BlackBox(s);
    return box.right - box.left > 20;
  })) << "the opened drawing shows no text";
  const RECT opened = BlackBox(journey.Settled());
  // The drawing opens at a zoom a few per cent from the untitled window's.
  const int typedWidth = typedBox.right - typedBox.left;
  EXPECT_GT(opened.right - opened.left, typedWidth * 8 / 10);
  EXPECT_LT(opened.right - opened.left, typedWidth * 12 / 10);
  EXPECT_NEAR(opened.top, typedBox.top, 40);
  EXPECT_TRUE(journey.Close());
}

// OVAL draws a filled ellipse by a drag; it is saved and comes back.
TEST_F(Journeys, AnEllipseDrawnAndSavedComesBackWhenTheFileIsOpened) {
  DrawSaveAndReopen("ellipse", 231, "OVAL.IK4");
}

// CURVE draws a jointed line click by click, a double click ending it; it is saved and comes
// back.
TEST_F(Journeys, AJointedLineClickedAndSavedComesBackWhenTheFileIsOpened) {
  DrawSaveAndReopen("jointed", 183, "JOINTED.IK4", {{400, 300}, {480, 420}, {560, 320}}, true);
}

// LINE draws a straight line by a drag; it is saved and comes back.
TEST_F(Journeys, ALineDrawnAndSavedComesBackWhenTheFileIsOpened) {
  DrawSaveAndReopen("line", 159, "LINE.IK4");
}

// The Draw ribbon's Polygon... flyout chooses the polygon drawn to a corner; a drag from the
// centre out to a corner draws a five-sided polygon round that centre (not a box: it fills
// well under all of its box); it is saved and comes back in the same proportion.
TEST_F(Journeys, APolygonDrawnFromItsCentreAndSavedComesBackWhenTheFileIsOpened) {
  CJourney journey(m_server, "polygon");
  ASSERT_TRUE(journey.Start());
  ASSERT_TRUE(journey.WaitFor(PageShown));
  journey.Settled();
  ASSERT_TRUE(journey.Click(304, 82));
  journey.Settled();
  ASSERT_TRUE(journey.Click(393, 82));
  ASSERT_TRUE(journey.Do({"mousemove", "600", "400"}));
  ASSERT_TRUE(journey.Do({"mousedown", "1"}));
  ASSERT_TRUE(journey.Do({"mousemove", "650", "450"}));
  ASSERT_TRUE(journey.Do({"mousemove", "700", "500"}));
  ASSERT_TRUE(journey.Do({"mouseup", "1"}));
  ASSERT_TRUE(journey.Click(28, 111));
  ASSERT_TRUE(journey.Click(540, 700));
  ASSERT_TRUE(journey.WaitFor([](const platform::RgbImage& s) {
    const RECT box = BlackBox(s);
    return box.right - box.left > 150 && box.bottom - box.top > 150;
  })) << "the polygon is not drawn";
  const platform::RgbImage drawn = journey.Settled();
  const RECT box = BlackBox(drawn);
  // Its corners lie on the circle through the pointer's last place (a radius of 141 pixels).
  EXPECT_NEAR((box.left + box.right) / 2, 600, 20);
  EXPECT_NEAR((box.top + box.bottom) / 2, 400, 20);
  EXPECT_LE(box.right - box.left, 290);
  EXPECT_GE(box.right - box.left, 200);
  long black = 0;
  for (int y = box.top; y < box.bottom; ++y)
    for (int x = box.left; x < box.right; ++x)
      if (At(drawn, x, y) == kBlack) ++black;
  const double filled = double(black) / (double(box.right - box.left) * (box.bottom - box.top));
  EXPECT_GT(filled, 0.5);
  EXPECT_LT(filled, 0.85);
  SaveReopenAndCompare(journey, drawn, box, "POLYGON.IK4");
}

// What a slide of the show holds: the box of the black pixels on its white page (the page
// found along the middle row, the black margins and the cue beside it left out) and the
// share of that box they fill.
struct SlideShape {
  RECT box{INT16_MAX, INT16_MAX, -1, -1};
  double filled = 0;
};
SlideShape ShapeOnSlide(const platform::RgbImage& shot) {
  SlideShape shape;
  const int middle = shot.height / 2;
  int left = -1, right = -1;
  for (int x = 0; x < shot.width; ++x)
    if (At(shot, x, middle) == kWhite) {
      if (left < 0) left = x;
      right = x;
    }
  if (right - left < 200) return shape;
  int black = 0;
  for (int y = 0; y < shot.height; ++y)
    for (int x = left + 5; x < right - 5; ++x)
      if (At(shot, x, y) == kBlack) {
        ++black;
        shape.box.left = int16_t(std::min<int>(shape.box.left, x));
        shape.box.top = int16_t(std::min<int>(shape.box.top, y));
        shape.box.right = int16_t(std::max<int>(shape.box.right, x + 1));
        shape.box.bottom = int16_t(std::max<int>(shape.box.bottom, y + 1));
      }
  const double area =
      double(shape.box.right - shape.box.left) * double(shape.box.bottom - shape.box.top);
  if (black > 0 && area > 0) shape.filled = black / area;
  return shape;
}

// Three pages made in the Page Manager, a rectangle, an ellipse and a line drawn on them with
// the pointer, and the show run from the slide sorter's Run: it fills the screen with each
// slide in turn as Page Down moves on, each slide showing its own shape, and Escape ends it.
TEST_F(Journeys, AShowOfThreeSlidesShowsEachSlidesShape) {
  CJourney journey(m_server, "show");
  ASSERT_TRUE(journey.Start());
  ASSERT_TRUE(journey.WaitFor(PageShown));
  const platform::RgbImage started = journey.Settled();
  // PAGES: the Page Manager's ribbons and the slide sorter's strip; the toolbox moves down.
  ASSERT_TRUE(journey.Click(28, 399));
  ASSERT_TRUE(journey.WaitFor([&](const platform::RgbImage& s) {
    // The first slide's picture in the strip under the view.
    return testkit::Differences(s, started) > 5000 && At(s, 100, 700) == kWhite;
  })) << "no Page Manager";
  journey.Settled();
  struct Drawn {
    int toolY;
    std::vector<POINT> drag;
  };
  const std::vector<Drawn> slides = {
      {237, {{420, 250}, {490, 300}, {560, 360}}},  // BOX
      {261, {{420, 250}, {500, 320}, {580, 400}}},  // OVAL
      {189, {{420, 450}, {500, 400}, {600, 300}}},  // LINE
  };
  for (size_t i = 0; i < slides.size(); ++i) {
    if (i > 0) {
      // Add Page, which the new page's view then shows.
      const platform::RgbImage before = journey.Settled();
      ASSERT_TRUE(journey.Click(411, 82));
      ASSERT_TRUE(journey.WaitFor(
          [&](const platform::RgbImage& s) { return testkit::Differences(s, before) > 500; }));
      journey.Settled();
    }
    ASSERT_TRUE(journey.Click(28, slides[i].toolY));
    const std::vector<POINT>& drag = slides[i].drag;
    ASSERT_TRUE(journey.Do({"mousemove", std::to_string(drag[0].x), std::to_string(drag[0].y)}));
    ASSERT_TRUE(journey.Do({"mousedown", "1"}));
    for (size_t k = 1; k < drag.size(); ++k)
      ASSERT_TRUE(journey.Do({"mousemove", std::to_string(drag[k].x), std::to_string(drag[k].y)}));
    ASSERT_TRUE(journey.Do({"mouseup", "1"}));
    journey.Settled();
  }
  // Run: the show over the whole screen, its black margins beside the first slide's page.
  ASSERT_TRUE(journey.Click(229, 112));
  struct Expected {
    const char* shape;
    double least, most;  // of the box the black fills
  };
  const Expected expected[] = {
      {"rectangle", 0.95, 1.01}, {"ellipse", 0.7, 0.86}, {"line", 0.0, 0.15}};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(expected[i].shape);
    if (i > 0) {
      ASSERT_TRUE(journey.Key("Next"));
    }
    SlideShape shape;
    EXPECT_TRUE(journey.WaitFor([&](const platform::RgbImage& s) {
      if (At(s, 5, 5) != kBlack || At(s, 5, s.height - 5) != kBlack) return false;
      shape = ShapeOnSlide(s);
      return shape.box.right - shape.box.left > 60 && shape.filled >= expected[i].least &&
             shape.filled <= expected[i].most;
    })) << "filled "
        << shape.filled;
  }
  ASSERT_TRUE(journey.Key("Escape"));
  EXPECT_TRUE(journey.WaitFor([](const platform::RgbImage& s) {
    return At(s, 300, 8) == kCaption || At(s, 28, 111) == kFace;
  })) << "the show did not end";
  journey.Stop();
}

// On a screen larger than the desktop's old fixed size the desktop takes the screen's size: the
// main window, maximised, fills it and its drawing window follows.
TEST_F(Journeys, TheDesktopTakesTheSizeOfTheScreen) {
  testkit::XServer large;
  ASSERT_TRUE(large.StartForPrograms(1280, 900));
  CJourney journey(large, "screen");
  ASSERT_TRUE(journey.Start());
  // The caption runs to the right edge and, once the start is done, the status bar lies along
  // the bottom.
  ASSERT_TRUE(journey.WaitFor([](const platform::RgbImage& s) {
    return s.width == 1280 && s.height == 900 && At(s, 1200, 8) == kCaption &&
           At(s, 1100, 890) == kFace && At(s, 640, 450) != kFace;
  }));
  const platform::RgbImage shot = journey.Settled();
  // Nothing of the screen stays black beside or below where the old fixed desktop ended: the
  // view's face, its scroll bar and the status bar lie there.
  for (const POINT& p : std::vector<POINT>{
           {1200, 500}, {1150, 300}, {1272, 300}, {1100, 893}, {500, 893}, {700, 800}})
    EXPECT_NE(At(shot, p.x, p.y), kBlack) << p.x << "," << p.y;
  EXPECT_TRUE(journey.Close());
  large.Stop();
}

// The program's X window made smaller and then larger: the desktop follows it each time and the
// main window, maximised, fills it with its status bar along the new bottom.
TEST_F(Journeys, TheDesktopFollowsItsWindowWhenTheWindowIsResized) {
  testkit::XServer large;
  ASSERT_TRUE(large.StartForPrograms(1280, 900));
  CJourney journey(large, "resize");
  ASSERT_TRUE(journey.Start());
  ASSERT_TRUE(journey.WaitFor([](const platform::RgbImage& s) {
    return s.width == 1280 && At(s, 1200, 8) == kCaption && At(s, 300, 890) == kFace;
  }));
  journey.Settled();
  struct Size {
    int width, height;
  };
  for (const Size& size : {Size{1000, 700}, Size{1200, 850}}) {
    ASSERT_TRUE(journey.Do({"search", "--name", "^Inkstra", "windowsize", "%@",
                            std::to_string(size.width), std::to_string(size.height)}));
    // The caption ends with its buttons at the new right edge, and the status bar, its top
    // edge's white line and its fill sample in black, lies along the new bottom.
    ASSERT_TRUE(journey.WaitFor([&](const platform::RgbImage& s) {
      return At(s, size.width - 100, 8) == kCaption && At(s, size.width - 15, 8) == kFace &&
             At(s, 55, size.height - 16) == kWhite && At(s, 55, size.height - 10) == kBlack &&
             At(s, 55, size.height + 10) == kBlack && At(s, size.width + 20, 8) == kBlack;
    })) << size.width
        << " x " << size.height;
    const platform::RgbImage shot = journey.Settled();
    // The view's face and scroll bar reach the new right edge, nothing of it left black.
    for (const POINT& p : std::vector<POINT>{{int16_t(size.width - 8), int16_t(size.height / 2)},
                                             {int16_t(size.width - 60), int16_t(size.height / 2)},
                                             {int16_t(size.width / 2), int16_t(size.height - 40)}})
      EXPECT_NE(At(shot, p.x, p.y), kBlack) << p.x << "," << p.y;
  }
  EXPECT_TRUE(journey.Close());
  large.Stop();
}

// Each menu of the bar opened with the pointer over the ribbon and the rulers, and closed
// with Escape, and a dialog opened from a menu and closed with Escape, leave the screen as it
// was before them.
TEST_F(Journeys, MenusAndADialogOverTheRibbonLeaveTheScreenAsItWas) {
  CJourney journey(m_server, "menus");
  ASSERT_TRUE(journey.Start());
  // While the herald stands over the main window, the window under it is painted: its
  // toolbox has its buttons' faces, not the white of a window that was never painted.
  int unpainted = 0, heraldShots = 0;
  ASSERT_TRUE(journey.WaitFor([&](const platform::RgbImage& s) {
    if (s.width >= 1024 && At(s, 512, 340) == kFace && At(s, 300, 8) == kCaption) {
      ++heraldShots;
      unpainted += At(s, 28, 111) == kWhite;
    }
    return PageShown(s);
  }));
  EXPECT_EQ(unpainted, 0) << "of " << heraldShots << " screens with the herald";
  // The pointer rests over the page, where no hint follows it.
  ASSERT_TRUE(journey.Do({"mousemove", "540", "600"}));
  const platform::RgbImage before = journey.Settled();
  // File, Edit, View, Symbol, Arrange, Text, Style, Window and Help on the bar.
  for (int x : {38, 81, 127, 185, 254, 313, 361, 423, 482}) {
    SCOPED_TRACE("the menu at " + std::to_string(x));
    ASSERT_TRUE(journey.Click(x, 27));
    EXPECT_TRUE(journey.WaitFor([&](const platform::RgbImage& s) {
      return testkit::Differences(s, before) > 2000;
    })) << "the menu did not open";
    ASSERT_TRUE(journey.Key("Escape"));
    ASSERT_TRUE(journey.Key("Escape"));
    ASSERT_TRUE(journey.Do({"mousemove", "540", "600"}));
    EXPECT_EQ(testkit::Differences(journey.Settled(), before), 0);
  }
  // Help's last item opens the About box over the middle of the window.
  ASSERT_TRUE(journey.Click(482, 27));
  ASSERT_TRUE(journey.Key("Up"));
  ASSERT_TRUE(journey.Key("Return"));
  EXPECT_TRUE(journey.WaitFor([&](const platform::RgbImage& s) {
    return testkit::Differences(s, before) > 20000;
  })) << "no About box";
  ASSERT_TRUE(journey.Key("Escape"));
  ASSERT_TRUE(journey.Do({"mousemove", "540", "600"}));
  EXPECT_EQ(testkit::Differences(journey.Settled(), before), 0);
  EXPECT_TRUE(journey.Close());
}

// Every dialog of the File menu and of its Preferences, opened over a selected rectangle and
// closed with Escape, leaves the screen as it was; each journey takes a few of them.
TEST_F(Journeys, TheFileMenusOpenSaveImportExportAndPrintLeaveTheScreenAsItWas) {
  DialogsLeaveTheScreenAsItWas("filedialogs", {{"Open", 38, {"o"}},
                                               {"Save As", 38, {"a"}},
                                               {"Import", 38, {"i"}},
                                               {"Export", 38, {"e"}},
                                               {"Print", 38, {"p"}}});
}

TEST_F(Journeys, TheFileMenusOtherDialogsLeaveTheScreenAsItWas) {
  DialogsLeaveTheScreenAsItWas("filedialogs2", {{"Print Multiple", 38, {"m"}},
                                                {"Page Setup", 38, {"u"}},
                                                {"Create Standalone", 38, {"d"}},
                                                {"Copy to Diskette", 38, {"k"}}});
}

TEST_F(Journeys, TheFirstPreferencesDialogsLeaveTheScreenAsItWas) {
  DialogsLeaveTheScreenAsItWas("prefdialogs", {{"General", 38, {"f", "g"}},
                                               {"Toolbox", 38, {"f", "t"}},
                                               {"Rulers/Snap", 38, {"f", "r"}},
                                               {"Rotation", 38, {"f", "o"}}});
}

TEST_F(Journeys, TheOtherPreferencesDialogsLeaveTheScreenAsItWas) {
  DialogsLeaveTheScreenAsItWas(
      "prefdialogs2",
      {{"Input", 38, {"f", "i"}}, {".INI Settings", 38, {"f", "s"}}, {"Profile", 38, {"f", "p"}}});
}

// The dialogs of the Symbol and Text menus over a selected rectangle.
TEST_F(Journeys, TheSymbolAndTextDialogsLeaveTheScreenAsItWas) {
  DialogsLeaveTheScreenAsItWas("symboldialogs", {
                                                    {"List", 185, {"i"}},
                                                    {"Properties", 185, {"p"}},
                                                    {"Replace", 185, {"e"}},
                                                    {"Select", 185, {"s"}},
                                                    {"Text Attributes", 313, {"a"}},
                                                });
}

// The dialogs of the Arrange menu over a selected rectangle, in two journeys.
TEST_F(Journeys, TheArrangeMenusAlignAndMoveDialogsLeaveTheScreenAsItWas) {
  DialogsLeaveTheScreenAsItWas("arrangedialogs", {
                                                     {"Align To Symbol", 254, {"s"}},
                                                     {"Align To Page", 254, {"p"}},
                                                     {"Move", 254, {"m"}},
                                                 });
}

TEST_F(Journeys, TheArrangeMenusTransformDialogsLeaveTheScreenAsItWas) {
  DialogsLeaveTheScreenAsItWas("arrangedialogs2", {
                                                      {"Scale", 254, {"c"}},
                                                      {"Flip", 254, {"f"}},
                                                      {"Rotate", 254, {"r"}},
                                                      {"Skew", 254, {"k"}},
                                                  });
}

// File > Print of a drawn rectangle on the PostScript printer of LPT1 leaves its job in the
// spool folder; Ghostscript draws the rectangle from it where it stands on the page. File >
// Export as a PNG image writes a PNG that ImageMagick reads, holding the rectangle.
TEST_F(Journeys, ARectanglePrintedAndExportedIsInThePostScriptJobAndThePng) {
  if (!testkit::OnPath("gs") || !testkit::OnPath("identify"))
    GTEST_SKIP() << "Ghostscript or ImageMagick is not installed";
  CJourney journey(m_server, "print");
  ASSERT_TRUE(journey.Start());
  ASSERT_TRUE(journey.WaitFor(PageShown));
  journey.Settled();
  const platform::RgbImage drawn = DrawRectangle(journey);
  const RECT onScreen = BlackBox(drawn);
  // The page's white edge on the screen: its left and right end along a row below the shape.
  int pageLeft = -1, pageRight = -1;
  for (int x = 300; x < 800; ++x)
    if (At(drawn, x, 600) == kWhite) {
      if (pageLeft < 0) pageLeft = x;
      pageRight = x + 1;
    }
  ASSERT_GT(pageRight - pageLeft, 300);

  ASSERT_TRUE(journey.Key("ctrl+p"));
  ASSERT_TRUE(journey.WaitFor([&](const platform::RgbImage& s) {
    return testkit::Differences(s, drawn) > 10000;
  })) << "no Print Document dialog";
  journey.Settled();
  ASSERT_TRUE(journey.Key("Return"));
  const std::string job = journey.HomePath() + "/drive_c/SPOOL/LPT1-1.PS";
  for (int i = 0; i < 100 && !std::filesystem::exists(job); ++i) testkit::SleepMs(100);
  ASSERT_TRUE(std::filesystem::exists(job)) << "no job in the spool folder";
  journey.Settled();
  const std::string paper = journey.HomePath() + "/paper.png";
  ASSERT_TRUE(testkit::RunTool({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=png16m",
                                "-r40", "-sOutputFile=" + paper, job}));
  platform::RgbImage printed;
  ASSERT_TRUE(platform::ReadPng(paper, printed));
  const RECT onPaper = ColourBox(printed, kBlack);
  ASSERT_GT(onPaper.right, onPaper.left) << "nothing black on the printed page";
  // Across the page the rectangle stands where it stood on the screen's page.
  const double screenPage = pageRight - pageLeft;
  EXPECT_NEAR(double(onPaper.left) / printed.width, (onScreen.left - pageLeft) / screenPage, 0.03);
  EXPECT_NEAR(double(onPaper.right) / printed.width, (onScreen.right - pageLeft) / screenPage,
              0.03);
  EXPECT_NEAR(double(onPaper.right - onPaper.left) / (onPaper.bottom - onPaper.top),
              double(onScreen.right - onScreen.left) / (onScreen.bottom - onScreen.top), 0.1);

  // File > Export, the type list moved to "PNG - PNG Image" by its letter, the name typed.
  ASSERT_TRUE(journey.Key("alt+f"));
  ASSERT_TRUE(journey.Key("e"));
  ASSERT_TRUE(journey.WaitFor([&](const platform::RgbImage& s) {
    return testkit::Differences(s, drawn) > 10000;
  })) << "no Export dialog";
  journey.Settled();
  ASSERT_TRUE(journey.Key("alt+t"));
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(journey.Key("p"));
  ASSERT_TRUE(journey.Key("alt+n"));
  ASSERT_TRUE(journey.Do({"type", "--delay", "40", "C:\\OUT.PNG"}));
  ASSERT_TRUE(journey.Key("Return"));
  const std::string exported = journey.HomePath() + "/drive_c/OUT.PNG";
  for (int i = 0; i < 100 && !std::filesystem::exists(exported); ++i) testkit::SleepMs(100);
  ASSERT_TRUE(std::filesystem::exists(exported)) << "nothing exported";
  journey.Settled();
  std::string described;
  ASSERT_EQ(testkit::RunTool({"identify", "-format", "%m %w %h", exported}, described), 0)
      << described;
  int width = 0, height = 0;
  char format[16] = {};
  ASSERT_EQ(std::sscanf(described.c_str(), "%15s %d %d", format, &width, &height), 3) << described;
  EXPECT_STREQ(format, "PNG");
  // The image is the drawing's extent: the rectangle, black to its middle, in its proportion.
  EXPECT_NEAR(double(width) / height,
              double(onScreen.right - onScreen.left) / (onScreen.bottom - onScreen.top), 0.1);
  platform::RgbImage image;
  ASSERT_TRUE(platform::ReadPng(exported, image));
  EXPECT_EQ(At(image, image.width / 2, image.height / 2), kBlack);
  journey.Stop();
}

// A rectangle copied offers the program's formats to the X clipboard; pasted back with
// Ctrl+V and dragged away, it is a second rectangle. A PNG image put on the clipboard by
// another program pastes as a bitmap of its colour.
TEST_F(Journeys, TheClipboardCarriesSymbolsOutAndImagesIn) {
  if (!testkit::OnPath("xclip")) GTEST_SKIP() << "xclip is not installed";
  CJourney journey(m_server, "clipboard");
  ASSERT_TRUE(journey.Start());
  ASSERT_TRUE(journey.WaitFor(PageShown));
  journey.Settled();
  DrawRectangle(journey);
  ASSERT_TRUE(journey.Key("ctrl+c"));
  journey.Settled();
  std::string targets;
  ASSERT_EQ(testkit::RunTool({"timeout", "10", "xclip", "-display", journey.Display(), "-o",
                              "-selection", "clipboard", "-t", "TARGETS"},
                             targets),
            0)
      << targets;
  for (const char* format : {"image/png", "image/bmp", "image/x-wmf"})
    EXPECT_NE(targets.find(format), std::string::npos) << format << " in " << targets;

  ASSERT_TRUE(journey.Key("ctrl+v"));
  journey.Settled();
  // PICK, then the pasted copy, lying over the first, dragged down and to the right.
  ASSERT_TRUE(journey.Click(28, 111));
  ASSERT_TRUE(journey.Do({"mousemove", "475", "360"}));
  ASSERT_TRUE(journey.Do({"mousedown", "1"}));
  ASSERT_TRUE(journey.Do({"mousemove", "520", "450"}));
  ASSERT_TRUE(journey.Do({"mousemove", "600", "560"}));
  ASSERT_TRUE(journey.Do({"mouseup", "1"}));
  ASSERT_TRUE(journey.WaitFor([](const platform::RgbImage& s) {
    return At(s, 600, 560) == kBlack && At(s, 475, 360) == kBlack;
  })) << "no second rectangle";

  const std::string red = journey.HomePath() + "/red.png";
  platform::RgbImage square;
  square.width = 80;
  square.height = 60;
  square.pixels.assign(size_t(square.width * square.height), 0xFF0000);
  ASSERT_TRUE(platform::WritePng(square, red));
  // xclip stays behind to serve the clipboard until the program takes it over or the server
  // ends.
  ASSERT_TRUE(testkit::RunTool({"xclip", "-display", journey.Display(), "-selection", "clipboard",
                                "-t", "image/png", "-i", red}));
  testkit::SleepMs(300);
  ASSERT_TRUE(journey.Key("ctrl+v"));
  EXPECT_TRUE(journey.WaitFor([](const platform::RgbImage& s) {
    int redPixels = 0;
    for (int y = 110; y < 700; y += 2)
      for (int x = 80; x < 1000; x += 2) redPixels += At(s, x, y) == 0xFF0000;
    return redPixels > 500;
  })) << "the pasted image is not drawn";
  journey.Stop();
}

// The status bar's In and a click zoom in about the click, Out zooms back at once, and a click on
// the scroll bar scrolls the drawing: after each the rulers' inch marks stand as far apart as an
// inch of the page, and the rectangle's edges stand at the same places of the rulers.
TEST_F(Journeys, TheRulersFollowTheZoomAndTheScroll) {
  CJourney journey(m_server, "zoom");
  ASSERT_TRUE(journey.Start());
  ASSERT_TRUE(journey.WaitFor(PageShown));
  journey.Settled();
  DrawRectangle(journey);
  ASSERT_TRUE(journey.Click(28, 111));
  ASSERT_TRUE(journey.Click(700, 650));
  ASSERT_TRUE(journey.Do({"mousemove", "28", "600"}));
  const platform::RgbImage first = journey.Settled();
  const RECT box0 = FilledBox(first);
  const RulerReading h0 = ReadRuler(InchMarks(first, true), box0.left);
  const RulerReading v0 = ReadRuler(InchMarks(first, false), box0.top);
  ASSERT_GT(h0.spacing, 20);
  ASSERT_GT(v0.spacing, 20);
  const double width0 = box0.right - box0.left;

  struct Step {
    const char* name;
    std::vector<POINT> clicks;
    double zoom;  // of the first view's
  };
  const std::vector<Step> steps = {
      {"In, then a click on the rectangle", {{592, 758}, {475, 360}}, 2.0},
      {"a click on the vertical scroll bar's arrow", {{1015, 133}}, 2.0},
      {"Out", {{618, 758}}, 1.0},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    const platform::RgbImage before = journey.Settled();
    for (POINT p : step.clicks) ASSERT_TRUE(journey.Click(p.x, p.y));
    ASSERT_TRUE(journey.Do({"mousemove", "28", "600"}));
    ASSERT_TRUE(journey.WaitFor([&](const platform::RgbImage& s) {
      return testkit::Differences(s, before) > 1000;
    })) << "the view did not change";
    const platform::RgbImage shot = journey.Settled();
    const RECT box = FilledBox(shot);
    ASSERT_GT(box.right, box.left) << "the rectangle is out of sight";
    EXPECT_NEAR((box.right - box.left) / width0, step.zoom, 0.1);
    const RulerReading h = ReadRuler(InchMarks(shot, true), box.left);
    const RulerReading v = ReadRuler(InchMarks(shot, false), box.top);
    EXPECT_NEAR(h.spacing / h0.spacing, step.zoom, 0.05);
    EXPECT_NEAR(v.spacing / v0.spacing, step.zoom, 0.05);
    // Fractions of an inch, 0.98 next to 0.02.
    const auto apart = [](double a, double b) {
      return std::min(std::fabs(a - b), 1 - std::fabs(a - b));
    };
    EXPECT_LT(apart(h.fraction, h0.fraction), 0.05) << h.fraction << " " << h0.fraction;
    EXPECT_LT(apart(v.fraction, v0.fraction), 0.05) << v.fraction << " " << v0.fraction;
  }
  journey.Stop();
}

// --- The freehand and dimension tools, the Edit, Style and Help menus' dialogs, and Spelling --

// A drawing a journey saved, read by this process from a copy on its own drive C:.
class CSavedDrawing {
 public:
  CSavedDrawing(const CJourney& journey, const std::string& file) {
    const std::string dosName = "C:\\" + file;
    if (!testkit::WriteHostFile(testkit::HostPath(dosName),
                                testkit::ReadHostFile(journey.HomePath() + "/drive_c/" + file)))
      return;
    // The engines that lay its texts out, to read their characters.
    graphics::AddEngineUser();
    m_engines = graphics::CreateStockAttributes() && textengine::InitTextEngine();
    foundation::CreateTaskRegistry(m_registry);
    text::RegisterTextFileHandlers();
    m_drawing = std::make_unique<document::CDrawing>();
    m_drawing->SetFileName(dosName);
    m_read = nativefile::ReadDrawingFile(nullptr, 0, nullptr, 0, *m_drawing) == 1;
  }
  ~CSavedDrawing() {
    m_drawing.reset();
    if (!m_registry) return;
    foundation::DestroyTaskRegistry(m_registry);
    textengine::ShutdownTextEngine();
    graphics::ReleaseEngineUser();
    graphics::DestroyStockAttributes();
  }
  CSavedDrawing(const CSavedDrawing&) = delete;
  CSavedDrawing& operator=(const CSavedDrawing&) = delete;

  bool Read() const { return m_engines && m_read; }

  // The symbols of every layer of every page.
  std::vector<const document::CSymbol*> Symbols() const {
    std::vector<const document::CSymbol*> symbols;
    if (!m_read || m_drawing->Parts().empty()) return symbols;
    const auto* pages = dynamic_cast<const document::CPageListPart*>(m_drawing->Parts()[0].get());
    for (uint32_t p = 0; pages && p < pages->PageCount(); ++p) {
      const document::CPage* page = pages->PageAt(p);
      for (uint32_t l = 0; page && l < page->LayerCount(); ++l)
        for (auto* n = page->LayerAt(l)->Symbols().GetHeadPosition(); n;
             n = document::SharedList<document::CSymbol>::Next(n))
          if (n->data.Get()) symbols.push_back(n->data.Get());
    }
    return symbols;
  }

  // The characters of each text symbol (laid out for it).
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const document::CSymbol* symbol : Symbols()) {
      if (symbol->Type() != document::SYMTYPE_TEXT) continue;
      auto* block =
          const_cast<text::CTextBlock*>(text::AsTextBlock(document::GetSymbolTextBlock(symbol)));
      // A composed text read keeps its records until it is first laid out.
      if (!block || !block->TakeStoredText()) continue;
      std::string chars;
      if (block->Record().plain)
        chars = block->Record().text;
      else
        text::GetSymbolPlainText(block->Layout(), chars, block->Record());
      texts.push_back(chars);
    }
    return texts;
  }

 private:
  std::unique_ptr<foundation::TaskRegistry> m_registry;
  std::unique_ptr<document::CDrawing> m_drawing;
  bool m_engines = false, m_read = false;
};

// The Draw ribbon's Compound Line... flyout chooses Freehand; a stroke dragged through the
// corners of a W follows the pointer as a thin line, is saved as one path of many points, and
// comes back in the same proportion.
TEST_F(Journeys, AFreehandStrokeDrawnAndSavedComesBackWhenTheFileIsOpened) {
  CJourney journey(m_server, "freehand");
  ASSERT_TRUE(journey.Start());
  ASSERT_TRUE(journey.WaitFor(PageShown));
  const platform::RgbImage started = journey.Settled();
  ASSERT_TRUE(journey.Click(141, 82));
  ASSERT_TRUE(journey.WaitFor([&](const platform::RgbImage& s) {
    return testkit::Differences(s, started) > 1000;
  })) << "no Compound Line flyout";
  journey.Settled();
  ASSERT_TRUE(journey.Click(249, 164));
  const std::vector<POINT> corners = {{400, 300}, {440, 420}, {480, 320}, {520, 420}, {560, 300}};
  ASSERT_TRUE(journey.Do({"mousemove", "400", "300"}));
  ASSERT_TRUE(journey.Do({"mousedown", "1"}));
  for (size_t i = 1; i < corners.size(); ++i)
    for (int step = 1; step <= 6; ++step) {
      const POINT a = corners[i - 1], b = corners[i];
      ASSERT_TRUE(m_server.XDoTool({"mousemove", std::to_string(a.x + (b.x - a.x) * step / 6),
                                    std::to_string(a.y + (b.y - a.y) * step / 6)}));
      testkit::SleepMs(40);
    }
  ASSERT_TRUE(journey.Do({"mouseup", "1"}));
  ASSERT_TRUE(journey.Click(28, 111));
  ASSERT_TRUE(journey.Click(540, 650));
  ASSERT_TRUE(journey.WaitFor([](const platform::RgbImage& s) {
    const RECT box = BlackBox(s);
    return box.right - box.left > 120 && box.bottom - box.top > 90;
  })) << "the stroke is not drawn";
  const platform::RgbImage drawn = journey.Settled();
  const RECT box = BlackBox(drawn);
  EXPECT_NEAR(box.left, 400, 8);
  EXPECT_NEAR(box.right, 560, 8);
  EXPECT_NEAR(box.top, 300, 8);
  EXPECT_NEAR(box.bottom, 420, 8);
  // A line, not a filled shape: it passes near each corner and fills little of its box.
  long black = 0;
  for (int y = box.top; y < box.bottom; ++y)
    for (int x = box.left; x < box.right; ++x) black += At(drawn, x, y) == kBlack;
  EXPECT_LT(double(black) / (double(box.right - box.left) * (box.bottom - box.top)), 0.15);
  for (const POINT& corner : corners) {
    bool near = false;
    for (int dy = -8; dy <= 8 && !near; ++dy)
      for (int dx = -8; dx <= 8 && !near; ++dx)
        near = At(drawn, corner.x + dx, corner.y + dy) == kBlack;
    EXPECT_TRUE(near) << "no stroke near " << corner.x << "," << corner.y;
  }
  SaveReopenAndCompare(journey, drawn, box, "FREEHAND.IK4");
  if (HasFatalFailure()) return;
  const CSavedDrawing saved(journey, "FREEHAND.IK4");
  ASSERT_TRUE(saved.Read());
  const std::vector<const document::CSymbol*> symbols = saved.Symbols();
  ASSERT_EQ(symbols.size(), 1u);
  const auto* path =
      dynamic_cast<const document::CPathShape*>(document::GetShapeOfShapeSymbol(symbols.front()));
  ASSERT_NE(path, nullptr) << "the stroke is not saved as a path";
  EXPECT_GE(path->GetPointCount(), 5);
}

// The toolbox's DIMS shows the Dimension ribbon with its Aligned tool: a drag from (400, 400)
// to (600, 400) measures, the pointer moved up carries the label, and a click above places the
// dimension there. Its line, its
// extension lines down to the measured points and its label above the line are drawn; saved,
// the file holds one aligned dimension between the two points, and it comes back.
TEST_F(Journeys, ADimensionDrawnAndSavedComesBackWhenTheFileIsOpened) {
  CJourney journey(m_server, "dimension");
  ASSERT_TRUE(journey.Start());
  ASSERT_TRUE(journey.WaitFor(PageShown));
  const platform::RgbImage started = journey.Settled();
  ASSERT_TRUE(journey.Click(28, 255));
  ASSERT_TRUE(journey.WaitFor([&](const platform::RgbImage& s) {
    return testkit::Differences(s, started) > 1000;
  })) << "no Dimension ribbon";
  journey.Settled();
  ASSERT_TRUE(journey.Do({"mousemove", "400", "400"}));
  ASSERT_TRUE(journey.Do({"mousedown", "1"}));
  ASSERT_TRUE(journey.Do({"mousemove", "500", "400"}));
  ASSERT_TRUE(journey.Do({"mousemove", "600", "400"}));
  ASSERT_TRUE(journey.Do({"mouseup", "1"}));
  // The text point follows the pointer with the button up, its label drawn there and taken
  // away again as it moves on; a click puts it down.
  for (const char* y : {"370", "350", "340"}) ASSERT_TRUE(journey.Do({"mousemove", "500", y}));
  const platform::RgbImage placing = journey.Settled();
  int left = 0;
  for (int y = 352; y < 372; ++y)
    for (int x = 470; x < 530; ++x) left += At(placing, x, y) == kBlack;
  EXPECT_EQ(left, 0) << "the label stays where the pointer passed";
  // The measuring drag's rubber band is gone from between the measured points.
  int band = 0;
  for (int y = 396; y < 404; ++y)
    for (int x = 410; x < 590; ++x) band += At(placing, x, y) == kBlack;
  EXPECT_EQ(band, 0) << "the measuring line stays";
  ASSERT_TRUE(journey.Do({"click", "1"}));
  // PICK (the toolbox lies lower under this ribbon), and a click on the empty page.
  ASSERT_TRUE(journey.Click(28, 115));
  ASSERT_TRUE(journey.Click(540, 650));
  ASSERT_TRUE(journey.WaitFor([](const platform::RgbImage& s) {
    const RECT box = BlackBox(s);
    return box.right - box.left > 150 && box.bottom - box.top > 40;
  })) << "no dimension is drawn";
  const platform::RgbImage drawn = journey.Settled();
  const RECT box = BlackBox(drawn);
  EXPECT_NEAR(box.left, 400, 6);
  EXPECT_NEAR(box.right, 600, 6);
  EXPECT_NEAR(box.bottom, 400, 6);
  // The dimension line: the row between the extension lines blackest from end to end.
  int lineY = -1, longest = 0;
  for (int y = 320; y < 380; ++y) {
    int run = 0;
    for (int x = 410; x < 590; ++x) run += At(drawn, x, y) == kBlack;
    if (run > longest) longest = run, lineY = y;
  }
  EXPECT_GT(longest, 150) << "no dimension line";
  EXPECT_NEAR(lineY, 340, 8);
  // The extension lines run from the dimension line down to the measured points.
  for (int x0 : {400, 600}) {
    int longestColumn = 0;
    for (int x = x0 - 4; x <= x0 + 4; ++x) {
      int column = 0;
      for (int y = lineY + 4; y < 396; ++y) column += At(drawn, x, y) == kBlack;
      longestColumn = std::max(longestColumn, column);
    }
    EXPECT_GT(longestColumn, (396 - lineY - 4) * 8 / 10) << "no extension line at " << x0;
  }
  // The label: marks of several characters just above the line, about its middle.
  RECT label{INT16_MAX, INT16_MAX, -1, -1};
  std::vector<bool> columns(200, false);
  for (int y = lineY - 16; y < lineY - 1; ++y)
    for (int x = 420; x < 580; ++x)
      if (At(drawn, x, y) == kBlack) {
        columns[size_t(x - 400)] = true;
        label.left = int16_t(std::min<int>(label.left, x));
        label.right = int16_t(std::max<int>(label.right, x + 1));
      }
  ASSERT_GT(label.right, label.left) << "no label above the line";
  EXPECT_GT(std::count(columns.begin(), columns.end(), true), 8);
  EXPECT_GT(label.right - label.left, 12);
  EXPECT_NEAR((label.left + label.right) / 2, 500, 20);

  SaveReopenAndCompare(journey, drawn, box, "DIMS.IK4");
  if (HasFatalFailure()) return;
  const CSavedDrawing saved(journey, "DIMS.IK4");
  ASSERT_TRUE(saved.Read());
  const std::vector<const document::CSymbol*> symbols = saved.Symbols();
  ASSERT_EQ(symbols.size(), 1u);
  const auto* dimension = dynamic_cast<const document::CDimensionSymbol*>(symbols.front());
  ASSERT_NE(dimension, nullptr) << "the file holds no dimension";
  EXPECT_EQ(dimension->DimKind(), document::DIMKIND_ALIGNED);
  EXPECT_TRUE(dimension->ShowsText());
  const geometry::PointL a = dimension->GetAnchor1(), b = dimension->GetAnchor2();
  EXPECT_NEAR(a.y, b.y, std::abs(b.x - a.x) / 50) << "the measured points are not level";
  EXPECT_GT(dimension->GetMeasuredLength(), 0);
}

// The dialogs of the Edit menu over the selected rectangle: Paste Special once the rectangle
// was copied, and Insert Object of its OLE submenu. (OLE's Links and Cancel Link wait for a
// linked object.)
TEST_F(Journeys, TheEditMenusDialogsLeaveTheScreenAsItWas) {
  DialogsLeaveTheScreenAsItWas(
      "editdialogs", {{"Paste Special", 81, {"s"}}, {"Insert Object", 81, {"o", "i"}}}, {"ctrl+c"});
}

// Help's About box over the selected rectangle, closed with Escape, leaves the screen as it was
// (compared after a first About, as the dialog journeys compare; its credits move, so the box
// is closed without waiting for it to settle). The Window menu opens no dialog, and Help's
// topics go to the help program.
TEST_F(Journeys, TheHelpMenusAboutBoxOverASelectionLeavesTheScreenAsItWas) {
  CJourney journey(m_server, "helpdialogs");
  ASSERT_TRUE(journey.Start());
  ASSERT_TRUE(journey.WaitFor(PageShown));
  journey.Settled();
  DrawRectangle(journey);
  ASSERT_TRUE(journey.Click(28, 111));
  ASSERT_TRUE(journey.Do({"mousemove", "540", "700"}));
  const auto about = [&](const platform::RgbImage& before) {
    ASSERT_TRUE(journey.Click(482, 27));
    ASSERT_TRUE(journey.Key("a"));
    ASSERT_TRUE(journey.WaitFor([&](const platform::RgbImage& s) {
      return testkit::Differences(s, before) > 20000;
    })) << "no About box";
    ASSERT_TRUE(journey.Key("Escape"));
    ASSERT_TRUE(journey.Do({"mousemove", "540", "700"}));
  };
  about(journey.Settled());
  if (HasFatalFailure()) return;
  const platform::RgbImage before = journey.Settled();
  about(before);
  if (HasFatalFailure()) return;
  EXPECT_EQ(testkit::Differences(journey.Settled(), before), 0);
  journey.Stop();
}

// The Style menu's Add to Palette items over the black rectangle ask once whether to copy the
// master palette; Escape refuses, and nothing more is asked. (Its solid fill has no background
// colour, for which nothing is asked.)
TEST_F(Journeys, TheStyleMenusQuestionsLeaveTheScreenAsItWas) {
  DialogsLeaveTheScreenAsItWas("styledialogs",
                               {{"Add to Palette, Foreground Color", 361, {"p", "f"}},
                                {"Add to Palette, Line Color", 361, {"p", "l"}},
                                {"Add to Palette, All Colors", 361, {"p", "a"}}});
}

// The black pixels of a box of the screen, cut to the box around them: the same word in the
// same font gives the same mask wherever it stands.
std::vector<std::string> InkMask(const platform::RgbImage& shot, const RECT& within) {
  RECT ink{INT16_MAX, INT16_MAX, -1, -1};
  for (int y = within.top; y < within.bottom; ++y)
    for (int x = within.left; x < within.right; ++x)
      if (At(shot, x, y) == kBlack) {
        ink.left = int16_t(std::min<int>(ink.left, x));
        ink.top = int16_t(std::min<int>(ink.top, y));
        ink.right = int16_t(std::max<int>(ink.right, x + 1));
        ink.bottom = int16_t(std::max<int>(ink.bottom, y + 1));
      }
  std::vector<std::string> mask;
  for (int y = ink.top; y < ink.bottom; ++y) {
    std::string row;
    for (int x = ink.left; x < ink.right; ++x) row += At(shot, x, y) == kBlack ? '#' : '.';
    mask.push_back(row);
  }
  return mask;
}

// Text > Spelling over two texts, "A brwn fox" selected and "It ran fastr" not: the
// modeless Spelling dialog offers "brwn" (its field shows what "brwn" typed into its Change
// To box shows), which is changed to "brown"; then it asks "Continue to check entire
// document?", and Yes goes on to "fastr" in the other text, changed to "faster"; after
// "Spelling Check Complete." the drawing saved holds both texts corrected.
TEST_F(Journeys, SpellingCorrectsTheSelectedTextAndThenTheWholeDrawing) {
  CJourney journey(m_server, "spelling");
  ASSERT_TRUE(journey.Start());
  ASSERT_TRUE(journey.WaitFor(PageShown));
  journey.Settled();
  // Each text typed with TEXT at a click; PICK ends it, selected, and a click on the empty
  // page takes the first one out of the selection.
  struct Typed {
    int y;
    const char* text;
  };
  for (const Typed& typed : {Typed{560, "It ran fastr"}, Typed{300, "A brwn fox"}}) {
    ASSERT_TRUE(journey.Click(28, 135));
    ASSERT_TRUE(journey.Click(420, typed.y));
    ASSERT_TRUE(journey.Do({"type", "--delay", "40", typed.text}));
    ASSERT_TRUE(journey.Click(28, 111));
    if (typed.y == 560) {
      ASSERT_TRUE(journey.Click(600, 650));
    }
  }
  const platform::RgbImage typed = journey.Settled();
  // The dialog's word field and its Change To box.
  const RECT word{459, 290, 605, 310}, change{459, 318, 605, 336};
  const auto correct = [&](const char* wrong, const char* right) {
    ASSERT_TRUE(journey.WaitFor([&](const platform::RgbImage& s) {
      return At(s, 400, 273) == kCaption && At(s, 330, 450) == kFace && !InkMask(s, word).empty();
    })) << "no word offered for "
        << wrong;
    ASSERT_TRUE(journey.Click(530, 325));
    ASSERT_TRUE(journey.Key("Home"));
    ASSERT_TRUE(journey.Key("shift+End"));
    ASSERT_TRUE(journey.Do({"type", "--delay", "40", wrong}));
    // Out of the box, without its caret.
    ASSERT_TRUE(journey.Key("Tab"));
    const platform::RgbImage shown = journey.Settled();
    EXPECT_EQ(InkMask(shown, word), InkMask(shown, change))
        << "the dialog does not offer " << wrong;
    ASSERT_TRUE(journey.Click(530, 325));
    ASSERT_TRUE(journey.Key("Home"));
    ASSERT_TRUE(journey.Key("shift+End"));
    ASSERT_TRUE(journey.Do({"type", "--delay", "40", right}));
    // Change.
    ASSERT_TRUE(journey.Click(653, 346));
  };
  ASSERT_TRUE(journey.Click(313, 27));
  ASSERT_TRUE(journey.Key("l"));
  correct("brwn", "brown");
  if (HasFatalFailure()) return;
  // The question stands over the dialog, whose caption is no longer active.
  ASSERT_TRUE(journey.WaitFor([](const platform::RgbImage& s) {
    return At(s, 400, 273) != kCaption && At(s, 440, 346) == kCaption;
  })) << "no question whether to check the whole drawing";
  journey.Settled();
  ASSERT_TRUE(journey.Key("y"));
  correct("fastr", "faster");
  if (HasFatalFailure()) return;
  ASSERT_TRUE(journey.WaitFor([](const platform::RgbImage& s) {
    return At(s, 400, 273) != kCaption && At(s, 440, 346) == kCaption;
  })) << "no Spelling Check Complete";
  journey.Settled();
  ASSERT_TRUE(journey.Key("Return"));
  // The message and the dialog are gone.
  ASSERT_TRUE(journey.WaitFor([](const platform::RgbImage& s) {
    return At(s, 400, 273) != kCaption && At(s, 440, 346) != kCaption && At(s, 330, 450) != kFace;
  })) << "the Spelling dialog stays";
  SaveAsAndClose(journey, typed, "SPELL.IK4");
  if (HasFatalFailure()) return;
  const CSavedDrawing saved(journey, "SPELL.IK4");
  ASSERT_TRUE(saved.Read());
  std::vector<std::string> texts = saved.Texts();
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(texts, (std::vector<std::string>{"A brown fox", "It ran faster"}));
}

// A rectangle drawn with BOX and selected with PICK: the first dialog opened over it and
// closed with Escape leaves the screen as it was, the status bar's readouts showing the
// rectangle's bounds and no mark left of the drag.
TEST_F(Journeys, TheFirstDialogClosedLeavesTheDrawnRectangleAsItWas) {
  CJourney journey(m_server, "firstdialog");
  ASSERT_TRUE(journey.Start());
  ASSERT_TRUE(journey.WaitFor(PageShown));
  journey.Settled();
  // The hint window shows the hint of each menu the pointer passes: View > Hint Line > Off.
  ASSERT_TRUE(journey.Click(127, 27));
  ASSERT_TRUE(journey.Key("l"));
  ASSERT_TRUE(journey.Key("o"));
  journey.Settled();
  DrawRectangle(journey);
  ASSERT_TRUE(journey.Click(28, 111));
  ASSERT_TRUE(journey.Do({"mousemove", "540", "700"}));
  const platform::RgbImage before = journey.Settled();
  ASSERT_TRUE(OpenAndClose(journey, {"Open", 38, {"o"}}, before)) << "no Open dialog";
  EXPECT_EQ(testkit::Differences(journey.Settled(), before), 0);
  journey.Stop();
}

// At a fresh start the screen is never white around the herald; the Transform dialog (Arrange >
// Move...) then opens over the middle of the main window, clear of its menu bar, and, moved by
// its caption and closed, opens again where it was left.
TEST_F(Journeys, TheTransformDialogOpensOverTheMiddleAndAgainWhereItWasLeft) {
  CJourney journey(m_server, "transformplace");
  ASSERT_TRUE(journey.Start());
  int white = 0;
  ASSERT_TRUE(journey.WaitFor([&](const platform::RgbImage& s) {
    white += s.width >= 1024 && At(s, 2, 600) == kWhite;
    return PageShown(s);
  }));
  EXPECT_EQ(white, 0) << "screens with a white desktop during the start";
  ASSERT_TRUE(journey.Do({"mousemove", "540", "700"}));
  const platform::RgbImage before = journey.Settled();
  // The caption of the active window below the menu bar: the first row with a run of its
  // colour 150 pixels long (the palette's navy cells are shorter), and that run.
  const auto caption = [](const platform::RgbImage& shot) -> RECT {
    for (int y = 40; y < shot.height; ++y)
      for (int x = 0, run = 0; x < shot.width; ++x) {
        run = At(shot, x, y) == kCaption ? run + 1 : 0;
        if (run == 150) {
          int end = x + 1;
          while (end < shot.width && At(shot, end, y) == kCaption) ++end;
          return RECT{int16_t(x + 1 - run), int16_t(y), int16_t(end), int16_t(y + 1)};
        }
      }
    return RECT{0, 0, 0, 0};
  };
  const auto open = [&]() -> RECT {
    EXPECT_TRUE(journey.Click(254, 27));
    EXPECT_TRUE(journey.Key("m"));
    EXPECT_TRUE(journey.Do({"mousemove", "540", "700"}));
    EXPECT_TRUE(journey.WaitFor([&](const platform::RgbImage& s) {
      return testkit::Differences(s, before) > 20000;
    })) << "no Transform dialog";
    return caption(journey.Settled());
  };
  const RECT first = open();
  ASSERT_GT(first.right, first.left);
  EXPECT_GT(first.top, 40) << "over the menu bar";
  EXPECT_NEAR((first.left + first.right) / 2, 512, 8);
  EXPECT_GT(first.top, 150);
  // Dragged by its caption 200 pixels left and 100 up, then closed with Escape.
  const int x = (first.left + first.right) / 2, y = first.top + 8;
  ASSERT_TRUE(journey.Do({"mousemove", std::to_string(x), std::to_string(y)}));
  ASSERT_TRUE(journey.Do({"mousedown", "1"}));
  ASSERT_TRUE(journey.Do({"mousemove", std::to_string(x - 100), std::to_string(y - 50)}));
  ASSERT_TRUE(journey.Do({"mousemove", std::to_string(x - 200), std::to_string(y - 100)}));
  ASSERT_TRUE(journey.Do({"mouseup", "1"}));
  const RECT moved = caption(journey.Settled());
  EXPECT_EQ(moved.left, first.left - 200);
  EXPECT_EQ(moved.top, first.top - 100);
  ASSERT_TRUE(journey.Key("Escape"));
  ASSERT_TRUE(journey.Do({"mousemove", "540", "700"}));
  EXPECT_TRUE(journey.WaitFor([&](const platform::RgbImage& s) {
    return testkit::Differences(s, before) < 2000;
  })) << "the dialog did not close";
  const RECT again = open();
  EXPECT_EQ(again.left, moved.left);
  EXPECT_EQ(again.top, moved.top);
  ASSERT_TRUE(journey.Key("Escape"));
  EXPECT_TRUE(journey.Close());
}

}  // namespace
