/*
 * Runs whole shows with sounds and videos and checks what reaches the media layer. Each test
 * describes its slides, adds media records through m_extras, then hands Run a list of steps that
 * press keys, click or take readings. Results are judged by recorded MCI commands, the wave
 * volume, message boxes and the current slide. The media files are generated by command-line tools
 * and kept for later tests.
 */
#include <sys/stat.h>

#include "platform/media.h"
#include "showmedia/fieldlist.h"
#include "showmedia/mcidevice.h"
#include "showfixture.h"
#include "win/mmsystem.h"

namespace showmedia_test {
namespace {

// The sound sink is set to Null and the command record emptied before each test, so counts start
// from 0.
class PlaybackTest : public ShowTest {
 protected:
  void SetUp() override {
    ShowTest::SetUp();
    platform::SetSoundSink(platform::SoundSink::Null);
    platform::ClearMciCommands();
  }
  void TearDown() override {
    ShowTest::TearDown();
    // Checked after the base teardown and before the media reset, so a device left open by the
    // show is still counted here.
    EXPECT_EQ(platform::OpenMediaDevices(), 0);
    platform::ResetMediaForTests();
  }
  // A tone of the given seconds, made once per test program.
  static std::string Tone(const std::string& seconds) {
    const std::string dir = testkit::Home() + "/showtones";
    mkdir(dir.c_str(), 0755);
    // The length is part of the name, so tones of 3 and 30 seconds are separate files, and a file
    // already there is used again.
    const std::string path = dir + "/tone" + seconds + ".wav";
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
      std::string out;
      EXPECT_EQ(testkit::RunTool({"sox", "-n", "-r", "8000", "-c", "1", "-b", "16", path, "synth",
                                  seconds, "sine", "440"},
                                 out),
                0)
          << out;
    }
    return platform::HostToDosPath(path);
  }
  template <typename T>
  static std::unique_ptr<T> Sound(const std::string& file, int16_t volume, int setting) {
    // Serves both background and foreground sounds. The setting goes into the display entry of
    // field 2.
    auto package = std::make_unique<T>();
    package->SetFileName(file);
    package->SetDeviceType(kMediaWave);
    package->SetIntListField(volume);
    package->SetField(2, CMCIProps::kDisplay, setting);
    return package;
  }
  // A two-second 64 x 48 video, made once per test program.
  static std::string Clip() {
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
  // Counts since the record was last cleared. The show may send such commands for its own reasons,
  // so most tests compare two readings instead of expecting an exact number.
  static int Sent(UINT message) {
    int n = 0;
    for (const auto& c : platform::MciCommands()) n += c.message == message;
    return n;
  }
  static DWORD WaveLevel() {
    DWORD v = 0;
    waveOutGetVolume(0, &v);
    // The low word is the left channel's level, 0 to 0xFFFF.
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
  // Index 1 is page 2, and the setting of 3 makes the sound last three pages.
  m_extras = [&](int16_t index, CScriptRecList& list) {
    if (index == 1) list.Add(Sound<CBKSoundProps>(tone, 80, 3));
  };
  auto view = MakeView();
  std::vector<int> plays, stops;
  auto look = [&](CShowView&) {
    plays.push_back(Sent(MCI_PLAY));
    stops.push_back(Sent(MCI_STOP));
  };
  auto next = [](CShowView&) { testkit::KeyPress(VK_NEXT); };
  // Each key press is followed by a reading, so the four readings belong to pages 2, 3, 4 and 5.
  Run(*view, MediaPrefs(), {next, look, next, look, next, look, next, look});
  // A steady count of 1 shows that the sound began on page 2 and was not started again on the
  // pages after it.
  EXPECT_EQ(plays, (std::vector<int>{1, 1, 1, 1}));
  EXPECT_EQ(stops[0], stops[2]);  // never stopped inside its pages
  // The stop has to come between the readings on pages 4 and 5.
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
  // The empty step in the middle gives the show a further turn between the two readings. No key is
  // pressed, so the move from 0 to 1 comes from the sound's end.
  Run(*view, MediaPrefs(), {note, [](CShowView&) {}, note});
  EXPECT_EQ(seen, (std::vector<int16_t>{0, 1}));
}

TEST_F(PlaybackTest, TheMasterVolumeScalesThePackagesVolume) {
  Slides({{}});
  const std::string tone = Tone("30");
  m_extras = [&](int16_t, CScriptRecList& list) {
    list.Add(Sound<CFGSoundProps>(tone, 80, 1));
  };
  auto view = MakeView();
  CVelaroPrefs prefs = MediaPrefs();
  prefs.masterVolume = 50;
  std::vector<DWORD> levels;
  Run(*view, prefs,
      {[&](CShowView& v) {
         levels.push_back(WaveLevel());
         // The command raises the master volume from 50 to 100 while the sound is playing, so the
         // second level shows that a running channel follows the change.
         SendMessage(v.GetSafeHwnd(), WM_COMMAND, SHOWCMD_VOLUME, 100);
         levels.push_back(WaveLevel());
       }});
  // The package asks for 80 percent. Half of that is 40, giving 40 * 655 = 26200, and the full
  // master gives 80 * 655 = 52400.
  EXPECT_EQ(levels, (std::vector<DWORD>{40 * 655, 80 * 655}));
}

TEST_F(PlaybackTest, RunSilentStopsTheChannels) {
  Slides({{}});
  const std::string tone = Tone("30");
  m_extras = [&](int16_t, CScriptRecList& list) {
    list.Add(Sound<CFGSoundProps>(tone, -1, 1));
  };
  auto view = MakeView();
  int before = -1, after = -1;
  Run(*view, MediaPrefs(), {[&](CShowView& v) {
        before = Sent(MCI_STOP);
        // The preference is changed first, because the command carries no value of its own and
        // applies what is set.
        v.Prefs()->runSilent = 1;
        SendMessage(v.GetSafeHwnd(), WM_COMMAND, SHOWCMD_APPLY_SILENT, 0);
        after = Sent(MCI_STOP);
      }});
  EXPECT_GT(after, before);
}

TEST_F(PlaybackTest, AMissingFileIsReportedWithTheReportFlag) {
  Slides({{}, {}});
  m_extras = [](int16_t index, CScriptRecList& list) {
    // The missing sound sits on the second slide, so the key press in the first step is what
    // brings it up.
    if (index == 1) list.Add(Sound<CFGSoundProps>("C:\\NOWHERE\\X.WAV", -1, 0));
  };
  for (bool report : {false, true}) {
    m_report = report;
    auto view = MakeView();
    const int before = Boxes();
    platform::ScriptMessageBoxAnswer(IDOK);
    int16_t slide = -1;
    Run(*view, MediaPrefs(), {[](CShowView&) { testkit::KeyPress(VK_NEXT); },
                              [&](CShowView& v) { slide = v.CurrentSlide(); }});
    EXPECT_EQ(slide, 1) << report;  // the slide goes on
    // The difference is taken because the box count runs on from one pass to the next.
    EXPECT_EQ(Boxes() - before, report ? 1 : 0);
    if (report) {
      EXPECT_EQ(platform::LastMessageBoxText(), "Unable to find file C:\\NOWHERE\\X.WAV");
    }
    // In the pass without a report no box uses up the scripted answer, so it is dropped here and
    // cannot reach the next pass.
    platform::ClearMessageBoxScript();
  }
}

TEST_F(PlaybackTest, AFullScreenVideoTakesTheSlideAndAdvancesAtItsEnd) {
  // The shift binds before the OR, so the word is 0xA001: Blinds, no direction, speed 5.
  Slides({{0xFF0000, uint16_t(EFFECT_BLINDS | 5 << 13)}, {}});
  const std::string clip = Clip();
  m_extras = [&](int16_t index, CScriptRecList& list) {
    if (index != 0) return;
    auto video = std::make_unique<CAVIProps>();
    video->SetFileName(clip);
    video->SetDeviceType(kMediaAVI);
    // Two levels are nested: the full-screen flag is set in a sub-list of its own, and that
    // sub-list then becomes the display entry of field 2's list.
    std::string display = SetSubListField(MakeInvalidSubList(15), "1",
                                          CAVIProps::kFullScreenSubField);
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
    // The centre is (620, 460), the point clicked below. A 64 x 48 window centred there would
    // reach x 652 and y 484, past the 640 x 480 corner, so it has to be shifted.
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
         // Without a child window the handle stays 0 and the assertion after the run reports it.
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
  // Flush with the right edge, a 64-wide window starts at 576. The limit of 500 leaves room for a
  // frame and still proves that it stays near the link.
  EXPECT_GT(placed.left, 500);
  EXPECT_FALSE(active);
}

}  // namespace
}  // namespace showmedia_test
