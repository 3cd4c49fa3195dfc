/*
 * Runs the whole player on show files made for each case, on a headless screen of a chosen size,
 * and checks the boxes, slide positions, pixels and sound that come out. Since the player's
 * start-up call returns only when the show is over, the fixture works from a timer: one tick runs
 * the test's own step on the open show window, a later tick closes it. Step and tick state are
 * static and so shared by all tests, and each run sets them anew. Message box answers must be
 * scripted before the run that shows the box. The last two tests build their shows from drawings
 * through the real archive writer instead of the ready-made show file.
 */
#include "player/player.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "document/drawing.h"
#include "document/groupsymbol.h"
#include "document/page.h"
#include "document/rectshape.h"
#include "foundation/filelib.h"
#include "foundation/format.h"
#include "graphics/stockattributes.h"
#include "graphics/tests/enginesession.h"
#include "platform/classlib/wnd.h"
#include "platform/display.h"
#include "platform/media.h"
#include "platform/testkit/testkit.h"
#include "player/tests/showfile.h"
#include "showmedia/mcidevice.h"
#include "showmedia/proppak.h"
#include "showmedia/showcontainer.h"
#include "showmedia/slidemedia.h"
#include "showmedia/slidepictures.h"
#include "showmedia/standalone.h"
#include "showmedia/tests/archivefixture.h"
#include "showmedia/tests/showfixture.h"
#include "ui/showmedia/showview.h"
#include "win/gdi.h"
#include "win/user.h"

namespace {

using namespace showmedia;
using player_test::MakeShow;

// The advance of a loaded slide's transition: the index it was made for.
int SlideMark(const CScriptRecList* list) {
  // Gives -1 for a null list and for a list without a transition, so neither can pass for slide 0.
  // The marks are stored with 100 added: an advance of 104 means slide 4.
  if (!list) return -1;
  for (const auto& item : list->Items())
    if (item && item->IsKindOf(RUNTIME_CLASS(CTransitionProps)))
      return static_cast<const CTransitionProps*>(item.get())->GetAdvance() - 100;
  return -1;
}

class PlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    foundation::SetMessageModule(AfxGetInstanceHandle());
    platform::ClearMessageBoxScript();
    RECT screen;
    GetWindowRect(GetDesktopWindow(), &screen);
    m_before = screen;
    // The platform's count runs on from test to test; Boxes() gives only those shown since this
    // point.
    m_boxes = platform::MessageBoxCount();
  }
  void TearDown() override {
    // Messages left over from the show are handled before the screen size goes back and the files
    // are deleted.
    testkit::PumpMessages();
    platform::SetScreenSizeForTests(m_before.right, m_before.bottom);
    for (const std::string& p : m_paths) foundation::DeleteFileByName(p.c_str());
  }
  // Runs the player on the file; the step runs once the show window is up, then the show ends.
  int16_t Play(const std::string& path, const std::string& commandLine,
               std::function<void(CShowView&)> step = nullptr) {
    // The file is handed over to the fixture, which deletes it in TearDown even when the test
    // fails early.
    m_paths.push_back(path);
    // Kept in statics because the timer procedure receives no pointer to the test.
    s_step = std::move(step);
    s_stepped = false;
    // Set before the player starts, because the next call does not return while the show runs. The
    // ticks arrive through the show's own message loop, the first after about 1.5 seconds.
    UINT timer = SetTimer(0, 0, 1500, &StepProc);
    const int16_t result = player::VelaroPlayerInitInstance(path, commandLine);
    KillTimer(0, timer);
    MSG m;
    // The player queues a quit after a show. Left in the queue, it would end the message loop of
    // the next run at once.
    while (PeekMessage(&m, 0, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    return result;
  }
  static void CALLBACK StepProc(HWND, UINT, UINT, DWORD) {
    CShowView* view = CShowView::Current();
    // A tick without a show window is ignored, so a slow start only delays the step.
    if (!view || !view->GetSafeHwnd()) return;
    if (!s_stepped) {
      // Set before the step runs, since a step may pump messages and let another tick in; that
      // tick must not run the step a second time.
      s_stepped = true;
      if (s_step) s_step(*view);
      return;
    }
    // Posted rather than sent, so the window closes from its own message loop after this callback
    // has returned.
    PostMessage(view->GetSafeHwnd(), WM_CLOSE, 0, 0);
  }
  int Boxes() const { return platform::MessageBoxCount() - m_boxes; }

  RECT m_before{};
  int m_boxes = 0;
  std::vector<std::string> m_paths;
  static inline std::function<void(CShowView&)> s_step;
  static inline bool s_stepped = false;
};

TEST_F(PlayerTest, TheInformationBoxComesOnlyWhenAskedFor) {
  ASSERT_TRUE(platform::SetScreenSizeForTests(640, 480));
  struct Case {
    const char* line;
    bool box;
  } cases[] = {{"/I", true},  {"-i", true}, {"/i more", true}, {" /i", false},
               {"/x", false}, {"i", false}, {"", false}};
  for (const Case& c : cases) {
    const int before = Boxes();
    // An answer is scripted for the lines that show no box as well. The clearing at the end of the
    // loop keeps an unused one from reaching the next case.
    platform::ScriptMessageBoxAnswer(IDOK);
    // The show runs and counts as loaded whether or not the box was asked for.
    EXPECT_EQ(Play(MakeShow(2), c.line), 1) << c.line;
    EXPECT_EQ(Boxes() - before, c.box ? 1 : 0) << c.line;
    if (c.box) {
      EXPECT_EQ(platform::LastMessageBoxText(),
                "Resolution: (640 x 480)\nNumber of Colors: 256\nVersion: 4.0");
      EXPECT_EQ(platform::LastMessageBoxCaption(), "Velaro");
    }
    platform::ClearMessageBoxScript();
  }
}

// A show stored for 16 or 256 colours says so; one stored for all colours (-1) gives the
// colours of the screen it runs on.
TEST_F(PlayerTest, TheInformationBoxCountsTheShowsColours) {
  ASSERT_TRUE(platform::SetScreenSizeForTests(640, 480));
  struct Case {
    int32_t stored;
    int depth;
    const char* colours;
  } cases[] = {
      {16, 32, "16"}, {256, 32, "256"}, {-1, 8, "256"}, {-1, 16, "65536"}, {-1, 32, "16777216"}};
  for (const Case& c : cases) {
    testkit::CScopedDisplayDepth depth(c.depth);
    ASSERT_TRUE(platform::SetScreenSizeForTests(640, 480));
    platform::ScriptMessageBoxAnswer(IDOK);
    EXPECT_EQ(Play(MakeShow(1, 640, 480, nullptr, c.stored), "/i"), 1);
    EXPECT_EQ(
        platform::LastMessageBoxText(),
        std::string("Resolution: (640 x 480)\nNumber of Colors: ") + c.colours + "\nVersion: 4.0")
        << c.stored << " at " << c.depth << " bits";
    platform::ClearMessageBoxScript();
  }
}

TEST_F(PlayerTest, TheShowIsCentredOrWarnedAbout) {
  struct Case {
    int screenWidth, screenHeight;
    uint16_t showWidth, showHeight;
    int x, y;
    // In turn: room on both sides, an exact fit, one odd pixel that is dropped, and a show larger
    // than the screen. The first gives (1024 - 640) / 2 = 192 and (768 - 480) / 2 = 144. An exact
    // fit is not warned about.
    bool warned;
  } cases[] = {{1024, 768, 640, 480, 192, 144, false},
               {640, 480, 640, 480, 0, 0, false},
               {641, 481, 640, 480, 0, 0, false},
               {640, 480, 800, 600, 0, 0, true}};
  for (const Case& c : cases) {
    bool warned = false;
    POINT p = player::ShowOrigin(c.showWidth, c.showHeight, c.screenWidth, c.screenHeight, &warned);
    EXPECT_EQ(p.x, c.x);
    EXPECT_EQ(p.y, c.y);
    EXPECT_EQ(warned, c.warned);
  }
  ASSERT_TRUE(platform::SetScreenSizeForTests(640, 480));
  platform::ScriptMessageBoxAnswer(IDOK);
  // No expected origin is negative, so the checks for 0 also prove that the step ran and filled
  // this in.
  POINT origin{-1, -1};
  // The warning does not stop the show: it still runs and gives 1, with the slide at the top left.
  EXPECT_EQ(Play(MakeShow(1, 800, 600), "", [&](CShowView& v) { origin = v.SlideOrigin(); }), 1);
  EXPECT_EQ(platform::LastMessageBoxText(), "Presentation resolution is 800X600, running 640X480");
  EXPECT_EQ(platform::LastMessageBoxCaption(), "Warning");
  EXPECT_EQ(origin.x, 0);
  EXPECT_EQ(origin.y, 0);
  ASSERT_TRUE(platform::SetScreenSizeForTests(1024, 768));
  EXPECT_EQ(Play(MakeShow(1), "", [&](CShowView& v) { origin = v.SlideOrigin(); }), 1);
  EXPECT_EQ(origin.x, 192);
  EXPECT_EQ(origin.y, 144);
}

TEST_F(PlayerTest, SlidesAreReadOnDemandWithTheIndexClamped) {
  ASSERT_TRUE(platform::SetScreenSizeForTests(640, 480));
  std::vector<int> marks;
  // The count covers every show opened so far in this process, so only the difference says
  // anything about this one.
  const int opens = player::ShowFileOpens();
  EXPECT_EQ(Play(MakeShow(5), "",
                 [&](CShowView&) {
                   // Out of range on both sides, then a middle slide, then the last. The jumps
                   // back and forth show that a read does not depend on the one before it. The
                   // calls are made inside the step, while the show file is open.
                   for (int16_t i : {int16_t(99), int16_t(-3), int16_t(2), int16_t(4)})
                     marks.push_back(SlideMark(player::LoadPlayerSlide(i).get()));
                 }),
            1);
  EXPECT_EQ(marks, (std::vector<int>{4, 0, 2, 4}));
  EXPECT_EQ(player::ShowFileOpens() - opens, 1);   // one open for the whole show
  EXPECT_EQ(player::LoadPlayerSlide(0), nullptr);  // the show is over
}

TEST_F(PlayerTest, APaletteDisplayGetsTheColourCube) {
  struct Case {
    int depth;
    bool palette;
  } cases[] = {{8, true}, {32, false}};
  for (const Case& c : cases) {
    // Holds for one pass of the loop, so the 8-bit palette display is gone before the 32-bit case
    // begins.
    testkit::CScopedDisplayDepth depth(c.depth);
    foundation::SetMessageModule(AfxGetInstanceHandle());
    ASSERT_TRUE(platform::SetScreenSizeForTests(640, 480));
    // Starts as the opposite of what is expected, so a step that never runs fails the check.
    bool palette = !c.palette;
    EXPECT_EQ(Play(MakeShow(1), "", [&](CShowView& v) { palette = v.HasShowPalette(); }), 1);
    EXPECT_EQ(palette, c.palette) << c.depth;
  }
}

TEST_F(PlayerTest, APlayerWithoutAShowSaysSo) {
  const std::string path = showmedia_test::NewTempPath();
  // The same byte 300 times over, so the last eight bytes are no trailer that names a show.
  showmedia_test::WriteAllBytes(path, std::vector<uint8_t>(300, 0x4D));
  platform::ScriptMessageBoxAnswer(IDOK);
  bool shown = false;
  EXPECT_EQ(Play(path, "", [&](CShowView&) { shown = true; }), 0);
  EXPECT_FALSE(shown);
  EXPECT_EQ(Boxes(), 1);
  // A search limited to position 0 tests how the text begins; what follows the bracket is left
  // open.
  EXPECT_EQ(platform::LastMessageBoxText().rfind("Invalid velaro executable (", 0), 0u)
      << platform::LastMessageBoxText();
  // The player returned before it made a view, so none is left as the current one.
  EXPECT_EQ(CShowView::Current(), nullptr);
}

TEST_F(PlayerTest, DamagedShowsEndWithoutAShow) {
  // A trailer pointing past the end, into the stand-in, or at bytes that are no show.
  ASSERT_TRUE(platform::SetScreenSizeForTests(640, 480));
  const std::string good = MakeShow(2);
  std::vector<uint8_t> bytes = showmedia_test::ReadAllBytes(good);
  // This file is only read as the pattern for the damaged ones and never played, so it has to be
  // listed for deletion here.
  m_paths.push_back(good);
  for (uint32_t offset : {uint32_t(bytes.size()), uint32_t(10), uint32_t(0xFFFFFFF0)}) {
    // Each round starts from the sound bytes, so exactly one thing is wrong at a time.
    std::vector<uint8_t> bad = bytes;
    const size_t t = bad.size() - 8;
    // Only the first four of the trailer's eight bytes change, lowest byte first: offset 10 is
    // written as 0A 00 00 00. The closing mark stays as it was, so the file still looks like a
    // show and it is the offset that has to be refused.
    for (int k = 0; k < 4; ++k) bad[t + size_t(k)] = uint8_t(offset >> (8 * k));
    const std::string path = showmedia_test::NewTempPath();
    showmedia_test::WriteAllBytes(path, bad);
    platform::ScriptMessageBoxAnswer(IDOK);
    const int before = Boxes();
    EXPECT_EQ(Play(path, ""), 0) << offset;
    // One box for each refusal: the reason is told once, and no show follows.
    EXPECT_EQ(Boxes() - before, 1) << offset;
    platform::ClearMessageBoxScript();
  }
}

// A show built from a drawing of three pages, each with a grey square lower than the last,
// shows each page's square on the screen as it goes from slide to slide.
TEST_F(PlayerTest, AShowBuiltFromADrawingShowsEachPagesShapes) {
  // The drawing's pages need a running graphics engine; declared first, it outlives everything
  // built on it.
  graphics::test::CEngineSession engine;
  ASSERT_TRUE(platform::SetScreenSizeForTests(640, 480));
  const int32_t w = document::kDefaultPageWidth, h = document::kDefaultPageHeight;
  std::unique_ptr<document::CDrawing> drawing = showmedia_test::MakeShowDrawing(3);
  for (uint32_t p = 0; p < 3; ++p) {
    document::CPage& page = *showmedia_test::PagesOf(*drawing).PageAt(p);
    (void)page.Props().SetProperty(2, 1);
    document::CLayer& layer = *page.LayerAt(0);
    (void)layer.Props().SetProperty(2, 1);
    layer.SetAttr3(graphics::StockDarkGreyFill(), 0);
    // The squares start at 1/8, 3/8 and 5/8 of the page height and are 1/5 high. On a page 800
    // units high that is 100, 300 and 500, each 160 tall, so they never overlap.
    const int32_t top = h / 8 + int32_t(p) * h / 4;
    ASSERT_NE(layer.Symbols().InsertSharedInList(
                  nullptr, new document::CGroupSymbol(
                               new document::CRectShape({w / 4, top, 3 * w / 4, top + h / 5}))),
              nullptr);
  }
  CShowDocument show(*drawing);
  ASSERT_TRUE(show.Rebuild(1));
  const std::string dir = showmedia_test::NewTempPath() + "D";
  ASSERT_TRUE(foundation::MakeDirectory(dir.c_str()));
  SetSupportDirectory(dir);
  // A short filler in place of the player program, put in the support directory before the show is
  // written. The test's own process plays the show, so the filler is never started.
  showmedia_test::WriteAllBytes(dir + "\\velaro.300", std::vector<uint8_t>(300, 0x4D));
  const std::string path = showmedia_test::NewTempPath();
  {
    HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    graphics::CRenderContext reference;
    ASSERT_TRUE(reference.InitFromDC(screen));
    StandaloneBuild build;
    build.path = path.c_str();
    build.screen.width = 640;
    build.screen.height = 480;
    build.screen.colours = 256;
    EXPECT_EQ(WriteShowArchive(show, reference, build), 1);
    DeleteDC(screen);
  }
  // The directory has to be empty before it can be removed. The finished show lies outside it and
  // is not touched.
  foundation::DeleteFileByName((dir + "\\velaro.300").c_str());
  foundation::RemoveDirectoryPath(dir.c_str());
  SetSupportDirectory("");

  // The letter page spans the screen's height, centred across it.
  const double scale = 480.0 / h;
  // Half of the width the page leaves free. A page of 8.5 by 11 is about 371 pixels wide at this
  // height, which puts its left edge at 134.
  const int left = int((640 - w * scale) / 2);
  std::vector<std::string> seen;
  EXPECT_EQ(Play(path, "",
                 [&](CShowView& view) {
                   for (int i = 0; i < 3; ++i) {
                     // The show opens on its first slide, so only the later rounds move on.
                     if (i > 0) view.NextSlide();
                     // The slide must be painted before the screen is read.
                     testkit::PumpMessages();
                     const platform::RgbImage screen = testkit::ScreenArea(RECT{0, 0, 640, 480});
                     std::string row;
                     // Down the middle of the page, a mark for each quarter holding grey.
                     for (int q = 0; q < 4; ++q) {
                       const int x = left + int(w * scale / 2);
                       // Samples the middle of the place where a square would be: on the 800-unit
                       // page 180, 380, 580 and 780. The first square covers 100 to 260, so it
                       // meets only the first sample.
                       const int y = int((h / 8 + q * h / 4 + h / 10) * scale);
                       const uint32_t pixel = screen.pixels[size_t(y * 640 + x)] & 0xFFFFFF;
                       // Whatever is not pure white counts as the square, so the exact shade of
                       // grey does not matter.
                       row += pixel == 0xFFFFFF ? '.' : 'G';
                     }
                     seen.push_back(row);
                   }
                 }),
            1);
  // The mark moves down one quarter with each slide. The fourth quarter stays empty, as there are
  // only three squares.
  EXPECT_EQ(seen, (std::vector<std::string>{"G...", ".G..", "..G."}));
}

TEST_F(PlayerTest, ASlidesWaveSoundGoesWithTheShowAndPlaysFromBesideIt) {
  // The first page's sound, a half-second tone in a folder of its own, is copied beside the
  // standalone show; with the original gone, the player plays the copy and the capture output
  // writes it.
  ASSERT_TRUE(platform::SetScreenSizeForTests(640, 480));
  std::unique_ptr<document::CDrawing> drawing = showmedia_test::MakeShowDrawing(2);
  CShowDocument show(*drawing);
  ASSERT_TRUE(show.Rebuild(1));
  // A folder apart from the show's, so that it can be deleted whole before the show is played.
  const std::string sounds = showmedia_test::NewTempPath() + "S";
  ASSERT_TRUE(foundation::MakeDirectory(sounds.c_str()));
  const std::string tone = sounds + "\\BELL.WAV";
  std::string out;
  ASSERT_EQ(testkit::RunTool({"sox", "-n", "-r", "11025", "-c", "1", "-b", "16",
                              testkit::HostPath(tone), "synth", "0.5", "sine", "440"},
                             out),
            0)
      << out;
  SlideMediaSettings media;
  media.sound.type = kMediaWave;
  media.sound.file = tone;
  // Attached to slide 0, the one the show opens with, so the sound needs no step to reach it.
  ASSERT_EQ(ApplySlideMedia(show, 0, media), 1);

  const std::string dir = showmedia_test::NewTempPath() + "D";
  ASSERT_TRUE(foundation::MakeDirectory(dir.c_str()));
  SetSupportDirectory(dir);
  showmedia_test::WriteAllBytes(dir + "\\velaro.300", std::vector<uint8_t>(300, 0x4D));
  // The show goes into the support directory here, so the copied sound is expected in that
  // directory too.
  const std::string path = dir + "\\SHOW.EXE";
  {
    HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    graphics::CRenderContext reference;
    ASSERT_TRUE(reference.InitFromDC(screen));
    StandaloneBuild build;
    build.path = path.c_str();
    build.media = 1;
    build.screen.width = 640;
    build.screen.height = 480;
    build.screen.colours = 256;
    EXPECT_EQ(WriteShowArchive(show, reference, build), 1);
    DeleteDC(screen);
  }
  const std::string beside = dir + "\\BELL.WAV";
  EXPECT_EQ(foundation::FileExists(beside.c_str()), 1);
  // The original and its folder go before the show is played. Whatever is heard after this can
  // only come from the copy.
  foundation::DeleteFileByName(tone.c_str());
  foundation::RemoveDirectoryPath(sounds.c_str());

  const std::string capture = testkit::Home() + "/playersound.wav";
  // A recording left by an earlier run must not pass for this one.
  std::remove(capture.c_str());
  platform::SetSoundSink(platform::SoundSink::Capture, capture);
  EXPECT_EQ(Play(path, ""), 1);
  // The output is taken off the capture file before soxi and sox read it.
  platform::SetSoundSink(platform::SoundSink::Null);
  platform::ResetMediaForTests();
  std::string seconds;
  ASSERT_EQ(testkit::RunTool({"soxi", "-D", capture}, seconds), 0) << seconds;
  // The recording may be a tenth of a second off either way, from 0.4 to 0.6; silence of the right
  // length is ruled out by the loudness check below.
  EXPECT_NEAR(std::atof(seconds.c_str()), 0.5, 0.1) << seconds;
  // The tone, heard: near the loudness of the file beside the show.
  auto peak = [](const std::string& file) {
    std::string stats;
    testkit::RunTool({"sox", file, "-n", "stat"}, stats);
    const size_t at = stats.find("Maximum amplitude:");
    // 18 is the length of the label searched for, so the number is read from just behind it.
    return at == std::string::npos ? -1.0 : std::atof(stats.c_str() + at + 18);
  };
  // Half the file's peak is enough: this tells a tone from silence and does not ask for an exact
  // copy of the samples.
  EXPECT_GT(peak(capture), 0.5 * peak(testkit::HostPath(beside)));

  foundation::DeleteFileByName(beside.c_str());
  foundation::DeleteFileByName((dir + "\\velaro.300").c_str());
  m_paths.push_back(path);
  SetSupportDirectory("");
}

}  // namespace
