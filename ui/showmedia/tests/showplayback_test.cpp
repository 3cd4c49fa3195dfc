/*
 * Plays sounds, videos and animations from slides of a running show, and checks the MCI commands
 * sent, the wave volume, the captured sound, the windows and the pixels on the screen. Tone and
 * Clip make the media files with sox and ffmpeg, and m_extras hangs media packages on the slides
 * as the fixture builds them. The steps run 1500 ms apart on the virtual clock, so the lengths of
 * the media and the number of steps between two looks belong together: changing one can call for a
 * change in the other.
 */
#include <sys/stat.h>

#include <cstdlib>

#include "platform/media.h"
#include "platform/surface.h"
#include "showfixture.h"
#include "showmedia/fieldlist.h"
#include "showmedia/mcidevice.h"
#include "win/mmsystem.h"

namespace showmedia_test {
namespace {

class PlaybackTest : public ShowTest {
 protected:
  // Each test starts with the null sound sink and an empty command log, so Sent counts only what
  // its own shows have sent.
  void SetUp() override {
    ShowTest::SetUp();
    platform::SetSoundSink(platform::SoundSink::Null);
    platform::ClearMciCommands();
  }
  void TearDown() override {
    ShowTest::TearDown();
    // Checked before the media state is reset, so that a device the show left open is still
    // counted.
    EXPECT_EQ(platform::OpenMediaDevices(), 0);
    platform::ResetMediaForTests();
  }
  // A tone of the given seconds, made once per test program.
  static std::string Tone(const std::string& seconds) {
    const std::string dir = testkit::Home() + "/showtones";
    mkdir(dir.c_str(), 0755);
    const std::string path = dir + "/tone" + seconds + ".wav";
    struct stat st;
    // The length is part of the file's name, so Tone("30") and Tone("3") are separate files, and
    // sox runs only when the one wanted isn't there yet.
    if (stat(path.c_str(), &st) != 0) {
      std::string out;
      EXPECT_EQ(testkit::RunTool({"sox", "-n", "-r", "8000", "-c", "1", "-b", "16", path, "synth",
                                  seconds, "sine", "440"},
                                 out),
                0)
          << out;
    }
    // The packages take DOS paths while the tools take host paths, so tests that measure the file
    // turn the name back with HostPath.
    return platform::HostToDosPath(path);
  }
  // Builds a sound package of the type asked for. The setting goes into the display field, which
  // for a background sound holds the number of pages it plays over. Tests that don't look at the
  // loudness pass -1 as the volume.
  template <typename T>
  static std::unique_ptr<T> Sound(const std::string& file, int16_t volume, int setting) {
    auto package = std::make_unique<T>();
    package->SetFileName(file);
    package->SetDeviceType(kMediaWave);
    package->SetIntListField(volume);
    package->SetField(2, CMCIProps::kDisplay, setting);
    return package;
  }
  // A two-second 64 x 48 video, made once per test program.
  static std::string Clip() {
    // Two seconds at 15 frames a second give 30 frames, a number the frame test relies on.
    const std::string dir = testkit::Home() + "/showtones";
    mkdir(dir.c_str(), 0755);
    const std::string host = dir + "/clip.avi";
    struct stat st;
    if (stat(host.c_str(), &st) != 0) {
      std::string out;
      EXPECT_EQ(testkit::RunTool({"ffmpeg", "-v", "error", "-f", "lavfi", "-i",
                                  "testsrc=size=64x48:rate=15:duration=2", "-c:v", "mjpeg", host},
                                 out),
                0)
          << out;
    }
    return platform::HostToDosPath(host);
  }
  // The largest sample of [from, from + length) seconds of a sound file, as sox measures it.
  static double Peak(const std::string& file, double from, double length) {
    std::string stats;
    testkit::RunTool(
        {"sox", file, "-n", "trim", std::to_string(from), std::to_string(length), "stat"}, stats);
    const size_t at = stats.find("Maximum amplitude:");
    // The label is 18 characters long, so the number is read from just behind it. Without the
    // label the result is -1, which no real peak can be.
    return at == std::string::npos ? -1 : std::atof(stats.c_str() + at + 18);
  }
  static int Sent(UINT message) {
    int n = 0;
    // Each comparison adds 1 or 0, which gives the number of logged commands with this message.
    for (const auto& c : platform::MciCommands()) n += c.message == message;
    return n;
  }
  static DWORD WaveLevel() {
    DWORD v = 0;
    waveOutGetVolume(0, &v);
    // The call packs the left channel's level into the low word and the right one's into the high
    // word; the left is enough here.
    return v & 0xFFFF;
  }
  CVelaroPrefs MediaPrefs() {
    CVelaroPrefs prefs = Prefs();
    prefs.mediaAvailable = 1;
    return prefs;
  }
};

TEST_F(PlaybackTest, ABackgroundSoundPlaysOverItsPagesThenFades) {
  // On page 2 for three pages: it plays through pages 2, 3 and 4 and stops on page 5.
  Slides(std::vector<SlideSpec>(6, SlideSpec{}));
  const std::string tone = Tone("30");
  m_extras = [&](int16_t index, CScriptRecList& list) {
    // Index 1 is page 2, as the pages are counted from one.
    if (index == 1) list.Add(Sound<CBKSoundProps>(tone, 80, 3));
  };
  auto view = MakeView();
  std::vector<int> plays, stops;
  auto look = [&](CShowView&) {
    plays.push_back(Sent(MCI_PLAY));
    stops.push_back(Sent(MCI_STOP));
  };
  auto next = [](CShowView&) { testkit::KeyPress(VK_NEXT); };
  // The looks fall on pages 2, 3, 4 and 5. The play count must stay at 1, since turning a page may
  // not start the sound again.
  Run(*view, MediaPrefs(), {next, look, next, look, next, look, next, look});
  EXPECT_EQ(plays, (std::vector<int>{1, 1, 1, 1}));
  // The counts never fall, so equal first and third values cover the second too. They are compared
  // with each other and not with zero, so a stop sent while the sound was being started does no
  // harm.
  EXPECT_EQ(stops[0], stops[2]);  // never stopped inside its pages
  EXPECT_GT(stops[3], stops[2]);
}

TEST_F(PlaybackTest, ASlideThatWaitsForItsMediaAdvancesWhenTheyEnd) {
  // Slide 0 advances when its three-second sound ends; at the first look it still plays.
  Slides({{0xFF0000, kDefaultEffectWord, -2}, {}});
  const std::string tone = Tone("3");
  m_extras = [&](int16_t index, CScriptRecList& list) {
    if (index == 0) list.Add(Sound<CFGSoundProps>(tone, -1, 0));
  };
  auto view = MakeView();
  std::vector<int16_t> seen;
  auto note = [&](CShowView& v) { seen.push_back(v.CurrentSlide()); };
  // The empty step puts the two looks 3000 ms apart, as long as the whole sound, which began
  // before the first look. By the second look it has therefore ended.
  Run(*view, MediaPrefs(), {note, [](CShowView&) {}, note});
  EXPECT_EQ(seen, (std::vector<int16_t>{0, 1}));
}

TEST_F(PlaybackTest, TheMasterVolumeScalesThePackagesVolume) {
  Slides({{}});
  const std::string tone = Tone("30");
  m_extras = [&](int16_t, CScriptRecList& list) { list.Add(Sound<CFGSoundProps>(tone, 80, 1)); };
  auto view = MakeView();
  CVelaroPrefs prefs = MediaPrefs();
  prefs.masterVolume = 50;
  std::vector<DWORD> levels;
  Run(*view, prefs, {[&](CShowView& v) {
    levels.push_back(WaveLevel());
    SendMessage(v.GetSafeHwnd(), WM_COMMAND, SHOWCMD_VOLUME, 100);
    levels.push_back(WaveLevel());
  }});
  // The package's 80 under a master volume of 50 gives 80 * 50 / 100 = 40, and under 100 it gives
  // 80. One percent is 655 steps of the 16-bit level, so the two values are 26200 and 52400.
  EXPECT_EQ(levels, (std::vector<DWORD>{40 * 655, 80 * 655}));
}

TEST_F(PlaybackTest, RunSilentStopsTheChannels) {
  Slides({{}});
  const std::string tone = Tone("30");
  m_extras = [&](int16_t, CScriptRecList& list) { list.Add(Sound<CFGSoundProps>(tone, -1, 1)); };
  auto view = MakeView();
  int before = -1, after = -1;
  Run(*view, MediaPrefs(), {[&](CShowView& v) {
    before = Sent(MCI_STOP);
    // The flag is set in the running show's own preferences first; the command then makes the show
    // act on it. SendMessage returns after that, so the count can be read in the same step.
    v.Prefs()->runSilent = 1;
    SendMessage(v.GetSafeHwnd(), WM_COMMAND, SHOWCMD_APPLY_SILENT, 0);
    after = Sent(MCI_STOP);
  }});
  EXPECT_GT(after, before);
}

TEST_F(PlaybackTest, AMissingFileIsReportedWithTheReportFlag) {
  Slides({{}, {}});
  m_extras = [](int16_t index, CScriptRecList& list) {
    if (index == 1) list.Add(Sound<CFGSoundProps>("C:\\NOWHERE\\X.WAV", -1, 0));
  };
  for (bool report : {false, true}) {
    // The view takes the flag when it is made, so each round needs a view of its own.
    m_report = report;
    auto view = MakeView();
    const int before = Boxes();
    platform::ScriptMessageBoxAnswer(IDOK);
    int16_t slide = -1;
    Run(*view, MediaPrefs(),
        {[](CShowView&) { testkit::KeyPress(VK_NEXT); },
         [&](CShowView& v) { slide = v.CurrentSlide(); }});
    EXPECT_EQ(slide, 1) << report;  // the slide goes on
    EXPECT_EQ(Boxes() - before, report ? 1 : 0);
    if (report) {
      EXPECT_EQ(platform::LastMessageBoxText(), "Unable to find file C:\\NOWHERE\\X.WAV");
    }
    // Without the report no box uses up the scripted answer. It is dropped here so that it can't
    // answer a box of the next round.
    platform::ClearMessageBoxScript();
  }
}

TEST_F(PlaybackTest, AFullScreenVideoTakesTheSlideAndAdvancesAtItsEnd) {
  // The word joins the effect in its low byte with a speed of 5 in the top three bits (5 << 13 is
  // 0xA000). The advance stays at its default of -1, not the -2 of a slide that waits for its
  // media, yet the end of the video must still bring the next slide.
  Slides({{0xFF0000, uint16_t(EFFECT_BLINDS | 5 << 13)}, {}});
  const std::string clip = Clip();
  m_extras = [&](int16_t index, CScriptRecList& list) {
    if (index != 0) return;
    auto video = std::make_unique<CAVIProps>();
    video->SetFileName(clip);
    video->SetDeviceType(kMediaAVI);
    // Sets just the full-screen entry of a 15-entry sub-list. The line below stores that list in
    // the display field of the package's text 2, leaving its other fields as they were.
    std::string display =
        SetSubListField(MakeInvalidSubList(15), "1", CAVIProps::kFullScreenSubField);
    video->SetTextAt(2, SetListField(video->TextAt(2), display, CMCIProps::kDisplay));
    list.Add(std::move(video));
  };
  auto view = MakeView();
  std::vector<int16_t> seen;
  auto note = [&](CShowView& v) { seen.push_back(v.CurrentSlide()); };
  Run(*view, MediaPrefs(), {note, [](CShowView&) {}, note});
  EXPECT_EQ(seen, (std::vector<int16_t>{0, 1}));
}

TEST_F(PlaybackTest, ALinkedVideoPlaysInItsOwnWindowInsideTheShow) {
  // A hyperlink in the bottom-right corner: the 64 x 48 video's window, centred on it, is moved
  // back inside the show window, titled with the bare file name and shown without activation.
  const std::string clip = Clip();
  Slides({{}});
  m_extras = [&](int16_t, CScriptRecList& list) {
    auto link = std::make_unique<CHyperlinkRec>();
    link->kind = CHyperlinkRec::kindMedia;
    link->rect = RECT{600, 440, 640, 480};
    auto media = std::make_unique<CAVIProps>();
    media->SetFileName(clip);
    media->SetDeviceType(kMediaAVI);
    link->media = std::move(media);
    list.Add(std::move(link));
  };
  auto view = MakeView();
  HWND window = 0;
  RECT placed{};
  std::string title;
  bool active = true;
  Run(*view, MediaPrefs(),
      {[](CShowView&) { testkit::Click(620, 460); },
       [&](CShowView& v) {
         window = GetWindow(v.GetSafeHwnd(), GW_CHILD);
         if (!window) return;
         char text[64] = "";
         GetWindowText(window, text, sizeof text);
         title = text;
         GetWindowRect(window, &placed);
         active = GetActiveWindow() == window;
       }});
  ASSERT_TRUE(window);
  const size_t slash = clip.rfind('\\');
  EXPECT_EQ(title, clip.substr(slash + 1));
  EXPECT_LE(placed.right, 640);
  EXPECT_LE(placed.bottom, 480);
  // Keeps the window near the corner: being moved inside may not send it to the far side of the
  // show.
  EXPECT_GT(placed.left, 500);
  EXPECT_FALSE(active);
}

TEST_F(PlaybackTest, TheFadeIsHeardFallingToSilence) {
  // The background sound of page 2 (volume 80, a fade-out of a second) over three pages: the
  // show's sound, captured, plays at 80 % through pages 2 to 4 and falls away when page 5 comes.
  mkdir((testkit::Home() + "/showtones").c_str(), 0755);
  const std::string capture = testkit::Home() + "/showtones/fade.wav";
  // A capture left by an earlier run would spoil the measured length.
  std::remove(capture.c_str());
  platform::SetSoundSink(platform::SoundSink::Capture, capture);
  Slides(std::vector<SlideSpec>(6, SlideSpec{}));
  const std::string tone = Tone("30");
  m_extras = [&](int16_t index, CScriptRecList& list) {
    if (index != 1) return;
    auto sound = Sound<CBKSoundProps>(tone, 80, 3);
    sound->SetField(2, CMCIProps::kFadeOut, 1000);
    list.Add(std::move(sound));
  };
  auto view = MakeView();
  auto next = [](CShowView&) { testkit::KeyPress(VK_NEXT); };
  Run(*view, MediaPrefs(), {next, next, next, next});
  // The sink is changed before the tools read the capture, so nothing more is written to it while
  // they measure.
  platform::SetSoundSink(platform::SoundSink::Null);
  std::string seconds;
  testkit::RunTool({"soxi", "-D", capture}, seconds);
  const double length = std::atof(seconds.c_str());
  // The steady level is taken from 0.5 to 1.0 seconds and the fade from the last second. More than
  // two seconds keeps the two apart.
  ASSERT_GT(length, 2.0) << seconds;
  const double steady = Peak(capture, 0.5, 0.5);
  const double source = Peak(testkit::HostPath(tone), 0.5, 0.5);
  EXPECT_NEAR(steady, source * 0.8, 0.02);
  // The last second, in quarters, each no louder than the one before; its last tenth near
  // silence.
  std::vector<double> quarters;
  // With q from 4 down to 1, the quarters start 1.0, 0.75, 0.5 and 0.25 seconds before the end.
  for (int q = 4; q >= 1; --q) quarters.push_back(Peak(capture, length - q * 0.25, 0.25));
  for (size_t i = 1; i < quarters.size(); ++i) EXPECT_LE(quarters[i], quarters[i - 1] + 1e-3);
  // A fade in a straight line would stand at a quarter of the steady level when the last quarter
  // second begins and at a tenth when the last tenth begins, so both limits leave some room.
  EXPECT_LT(quarters.back(), steady * 0.5);
  EXPECT_LT(Peak(capture, length - 0.1, 0.1), steady * 0.25);
}

TEST_F(PlaybackTest, AnAnimationPlaysAtItsItemInItsOwnPlayWindow) {
  // The animation's play window, found by its class and the full path of the file, moves to the
  // item's place on the slide, the show's origin added.
  mkdir((testkit::Home() + "/showtones").c_str(), 0755);
  const std::string host = testkit::Home() + "/showtones/walk.flc";
  ASSERT_TRUE(testkit::WriteHostFile(host, testkit::FlcAnimation(40, 66)));
  const std::string dos = platform::HostToDosPath(host);
  Slides({{}});
  m_extras = [&](int16_t, CScriptRecList& list) {
    auto animation = std::make_unique<CAnimationProps>();
    animation->SetFileName(dos);
    animation->SetDeviceType(kMediaAnimation);
    animation->SetDisplayRectFields(RECT{120, 90, 152, 114});
    list.Add(std::move(animation));
  };
  auto view = MakeView();
  HWND player = 0;
  RECT placed{};
  bool visible = false;
  Run(*view, MediaPrefs(), {[&](CShowView&) {
    // The window's title is the full DOS path, so the search finds this file's player and not
    // another window of the class. If there is none, the ASSERT after Run reports it.
    player = FindWindow("AAPMCIWnd", dos.c_str());
    if (!player) return;
    GetWindowRect(player, &placed);
    visible = IsWindowVisible(player);
  }});
  ASSERT_TRUE(player);
  // The show fills the screen from its corner at (0, 0), so the item's place on the slide is also
  // its place on the screen.
  EXPECT_EQ(placed.left, 120);
  EXPECT_EQ(placed.top, 90);
  EXPECT_TRUE(visible);
  EXPECT_GT(Sent(MCI_PLAY), 0);
}

TEST_F(PlaybackTest, AVideoOnTheSlideShowsItsFrame) {
  // The slide's video (64 x 48 in its place at 200, 150) played from frame 9 to frame 10, where
  // a play ends: the screen shows the slide with frame 10, the one ffmpeg gives as the eleventh.
  const std::string clip = Clip();
  std::string frames;
  testkit::RunTool(
      {"ffprobe", "-v", "error", "-select_streams", "v:0", "-count_packets", "-show_entries",
       "stream=nb_read_packets", "-of", "csv=p=0", testkit::HostPath(clip)},
      frames);
  // The frame numbers below hold only for a clip of 2 * 15 = 30 frames, so a clip of another
  // length stops the test here.
  ASSERT_EQ(std::atoi(frames.c_str()), 30) << frames;
  Slides({{0x2040A0}});
  m_extras = [&](int16_t, CScriptRecList& list) {
    auto video = std::make_unique<CAVIProps>();
    video->SetFileName(clip);
    video->SetDeviceType(kMediaAVI);
    // At 15 frames a second, 600 ms is 600 * 15 / 1000 = frame 9, and 667 ms is 10.005, which is
    // frame 10.
    video->SetField(2, CMCIProps::kStart, 600);  // milliseconds: frames 9 and 10 at 15 a second
    video->SetField(2, CMCIProps::kEnd, 667);
    // The right and bottom values belong to the picture here: 200 to 263 is 64 pixels and 150 to
    // 197 is 48. ScreenArea below leaves out its right and bottom edges, hence 264 and 198 there.
    video->SetDisplayRectFields(RECT{200, 150, 263, 197});
    list.Add(std::move(video));
  };
  auto view = MakeView();
  const std::string dir = testkit::Home() + "/showtones";
  // This text can't pass as a match, so the test fails if the step never runs.
  std::string differs = "no screen";
  Run(*view, MediaPrefs(), {[&](CShowView&) {
    // Lets messages still waiting, such as paints, be handled before the pixels are read.
    testkit::PumpMessages();
    // The area takes in 40 pixels of the slide at the video's left and right and 30 above and
    // below, so the slide around the picture is compared too.
    differs =
        testkit::CompareWithReference(testkit::ScreenArea(RECT{160, 120, 304, 228}),
                                      std::string(INKSTRA_TEST_DATA) + "/showmedia/video10.png");
    (void)platform::WritePng(testkit::ScreenArea(RECT{200, 150, 264, 198}), dir + "/shown.png");
  }});
  EXPECT_EQ(differs, "");
  // The picture is ffmpeg's frame 10, not its neighbours (colours within the decoders' rounding).
  std::string out;
  // Has ffmpeg write one frame, counted from zero, and returns how many of the 64 * 48 = 3072
  // pixels differ from the screen by more than 8 percent.
  auto differing = [&](int frame) {
    const std::string want = dir + "/frame" + std::to_string(frame) + ".png";
    testkit::RunTool({"ffmpeg", "-v", "error", "-y", "-i", testkit::HostPath(clip), "-vf",
                      "select=eq(n\\," + std::to_string(frame) + ")", "-vframes", "1", want},
                     out);
    testkit::RunTool({"compare", "-fuzz", "8%", "-metric", "AE", want, dir + "/shown.png", "null:"},
                     out);
    return std::atoi(out.c_str());
  };
  EXPECT_LE(differing(10), 5);
  // The neighbouring frames must exceed the limit that frame 10 keeps to, which shows that the
  // comparison can tell one frame from the next.
  EXPECT_GT(differing(9), 5);
  EXPECT_GT(differing(11), 5);
}

}  // namespace
}  // namespace showmedia_test
