// The media devices through mciSendCommand, on the virtual clock: modes,
// positions, notices, errors and each device's medium. Fixtures are made with
// sox and ffmpeg, and compared with what soxi, ffprobe and compare say.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/media.h"
#include "platform/platform.h"
#include "platform/testkit/testkit.h"
#include "win/windows.h"

namespace {

// The tests drive a device with mciSendCommand and read back its status, the notices it sends and
// the sound or pixels it produces. The Mci fixture gives each test an owner window, a media folder
// and a null sound sink, and wraps the open, status and play commands. Play names the owner window
// as the callback, so a finished or broken-off play arrives in OwnerProc, which appends it to the
// shared g_notices together with the virtual time. WaitNotice pumps messages until that list has
// an entry, so a test that waits more than once must clear the list in between.
struct Notice {
  UINT flags;
  UINT device;
  uint32_t time;
};
std::vector<Notice> g_notices;

// The notice code comes in wParam and the device id in lParam. The time is the clock when the
// message is handled, so a test that checks exact timing must be pumping when the play ends.
LRESULT CALLBACK OwnerProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == MM_MCINOTIFY) {
    g_notices.push_back({UINT(wp), UINT(lp), platform::ClockNow()});
    return 0;
  }
  return DefWindowProc(hwnd, msg, wp, lp);
}

// A nonzero exit code is recorded as a test failure, but the output so far is still returned. Line
// ends are trimmed so that a printed number compares equal to a literal such as "11025". Raw
// sample output passes through the same trimming and can lose trailing bytes that equal CR or LF.
std::string Tool(const std::vector<std::string>& args) {
  std::string out;
  int rc = testkit::RunTool(args, out);
  EXPECT_EQ(rc, 0) << args[0] << ": " << out;
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

class Mci : public ::testing::Test {
 protected:
  void SetUp() override {
    // The window class outlives a single test, so it is registered once per process, while the
    // owner window is made anew for each test.
    static bool registered = false;
    if (!registered) {
      WNDCLASS wc{};
      wc.lpfnWndProc = OwnerProc;
      wc.lpszClassName = "MciTestOwner";
      RegisterClass(&wc);
      registered = true;
    }
    owner_ = CreateWindow("MciTestOwner", "owner", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, 0, nullptr);
    g_notices.clear();
    dir_ = testkit::Home() + "/media";
    mkdir(dir_.c_str(), 0755);
    platform::SetSoundSink(platform::SoundSink::Null);
  }
  void TearDown() override {
    // The media devices are reset while their owner window still exists. The last pump then
    // handles what is still queued, so that it does not run into the next test.
    platform::ResetMediaForTests();
    DestroyWindow(owner_);
    testkit::PumpMessages();
  }

  // A file of the media folder, made once per test program.
  std::string Make(const std::string& name, const std::vector<std::string>& tool) {
    std::string path = dir_ + "/" + name;
    struct stat st;
    // An existing file is taken as it is, whatever the arguments say. A name must therefore stand
    // for one recipe throughout: tone2.wav is made with "2" seconds in each test that uses it.
    if (stat(path.c_str(), &st) != 0) {
      std::vector<std::string> args = tool;
      for (std::string& a : args)
        if (a == "OUT") a = path;
      Tool(args);
    }
    return path;
  }
  // Mono 16-bit sound at 8000 Hz: "1.5" seconds gives 12000 samples, which a play lasts exactly
  // 1500 ms for.
  std::string Tone(const std::string& name, const std::string& seconds) {
    return Make(name, {"sox", "-n", "-r", "8000", "-c", "1", "-b", "16", "OUT", "synth", seconds,
                       "sine", "440"});
  }
  // Two seconds at 15 frames a second make 30 frames of 64 by 48 pixels, enough for the tests that
  // seek to frame 10.
  std::string Avi() {
    return Make("clip.avi",
                {"ffmpeg", "-v", "error", "-f", "lavfi", "-i",
                 "testsrc=size=64x48:rate=15:duration=2", "-c:v", "mjpeg", "-q:v", "2", "OUT"});
  }

  // Two seconds of frames with a tone in 16-bit PCM beside them.
  std::string AviWithSound() {
    return Make("toneclip.avi", {"ffmpeg", "-v", "error", "-f", "lavfi", "-i",
                                 "testsrc=size=64x48:rate=15:duration=2", "-f", "lavfi", "-i",
                                 "sine=frequency=440:sample_rate=11025:duration=2", "-c:v", "mjpeg",
                                 "-q:v", "2", "-c:a", "pcm_s16le", "-shortest", "OUT"});
  }

  // With err given, the result is handed to the caller and a failure is no test error; without it
  // the open is expected to succeed. A failed open returns 0, which callers can test as "no
  // device". The string dos must live until mciSendCommand returns, because the parameter block
  // holds a pointer into it.
  MCIDEVICEID Open(const char* type, const std::string& hostPath, MCIERROR* err = nullptr) {
    std::string dos = platform::HostToDosPath(hostPath);
    MCI_OPEN_PARMS p{};
    p.lpstrDeviceType = type;
    p.lpstrElementName = dos.c_str();
    MCIERROR e = mciSendCommand(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT, DWORD_PTR(&p));
    if (err)
      *err = e;
    else
      EXPECT_EQ(e, 0u) << hostPath;
    return e ? 0 : p.wDeviceID;
  }
  // The extra flags are for qualifiers such as MCI_TRACK, without which the track number has no
  // meaning. A query that is meant to fail must call mciSendCommand directly, since this one
  // expects success.
  DWORD Status(MCIDEVICEID id, DWORD item, DWORD flags = 0, DWORD track = 0) {
    MCI_STATUS_PARMS s{};
    s.dwItem = item;
    s.dwTrack = track;
    EXPECT_EQ(mciSendCommand(id, MCI_STATUS, MCI_STATUS_ITEM | flags, DWORD_PTR(&s)), 0u);
    return s.dwReturn;
  }
  // The positions go into the block in every case, but MCI_FROM and MCI_TO in the flags tell the
  // device to use them. Without MCI_NOTIFY the owner window gets no notice and WaitNotice runs
  // through its whole count.
  MCIERROR Play(MCIDEVICEID id, DWORD flags, DWORD from = 0, DWORD to = 0) {
    MCI_PLAY_PARMS p{owner_, from, to};
    return mciSendCommand(id, MCI_PLAY, flags, DWORD_PTR(&p));
  }
  // Pumps until a notice arrives (the idle queue moves the clock on).
  void WaitNotice() {
    // The loop ends at once if an old notice is still in the list. The limit of 200 rounds keeps a
    // play that sends no notice from hanging the test; the caller's check on g_notices.size() then
    // fails.
    for (int i = 0; i < 200 && g_notices.empty(); ++i) testkit::PumpMessages(1000);
  }

  HWND owner_ = 0;
  std::string dir_;
};

TEST_F(Mci, WavePlaysForItsLengthAndTheCaptureEqualsTheSource) {
  std::string src = Tone("tone15.wav", "1.5");
  std::string cap = dir_ + "/capture.wav";
  platform::SetSoundSink(platform::SoundSink::Capture, cap);
  MCIDEVICEID id = Open("waveaudio", src);
  EXPECT_EQ(Status(id, MCI_STATUS_LENGTH), 1500u);
  EXPECT_EQ(Status(id, MCI_STATUS_MODE), DWORD(MCI_MODE_STOP));
  // The start is read just before the play, and since the clock is virtual the difference can be
  // compared with exactly 1500 instead of a tolerance.
  uint32_t start = platform::ClockNow();
  ASSERT_EQ(Play(id, MCI_NOTIFY | MCI_FROM, 0), 0u);
  EXPECT_EQ(Status(id, MCI_STATUS_MODE), DWORD(MCI_MODE_PLAY));
  WaitNotice();
  ASSERT_EQ(g_notices.size(), 1u);
  EXPECT_EQ(g_notices[0].flags, UINT(MCI_NOTIFY_SUCCESSFUL));
  EXPECT_EQ(g_notices[0].device, UINT(id));
  EXPECT_EQ(g_notices[0].time - start, 1500u);
  EXPECT_EQ(Status(id, MCI_STATUS_MODE), DWORD(MCI_MODE_STOP));
  EXPECT_EQ(Status(id, MCI_STATUS_POSITION), 1500u);
  // Duration, sample count and raw samples are compared separately, so a failure tells a wrong
  // length from wrong content.
  EXPECT_EQ(Tool({"soxi", "-D", cap}), Tool({"soxi", "-D", src}));
  EXPECT_EQ(Tool({"soxi", "-s", cap}), Tool({"soxi", "-s", src}));
  EXPECT_EQ(Tool({"sox", cap, "-t", "raw", "-"}), Tool({"sox", src, "-t", "raw", "-"}));
}

// The largest sample of a sound file, as sox measures it (0 to 1).
double MaximumAmplitude(const std::string& file) {
  std::string stats;
  // The exit code is ignored here. If sox fails or prints no such line the result is -1, which
  // lies outside the range callers accept.
  testkit::RunTool({"sox", file, "-n", "stat"}, stats);
  const size_t at = stats.find("Maximum amplitude:");
  // The label is 18 characters long, and stod skips the blanks between it and the number.
  return at == std::string::npos ? -1 : std::stod(stats.substr(at + 18));
}

TEST_F(Mci, TheCaptureCarriesTheWaveOutputsVolume) {
  const std::string src = Tone("tone15.wav", "1.5");
  const double full = MaximumAmplitude(src);
  // A quiet source would make the shares hard to tell apart within the tolerance of 0.01, so the
  // tone must be loud to begin with.
  ASSERT_GT(full, 0.5);
  struct Case {
    DWORD volume;
    double share;
  } cases[] = {{0xFFFFFFFF, 1.0}, {0x80008000, 0.5}, {0x40004000, 0.25}, {0, 0.0}};
  for (const Case& c : cases) {
    const std::string cap = dir_ + "/level" + std::to_string(c.volume) + ".wav";
    platform::SetSoundSink(platform::SoundSink::Capture, cap);
    ASSERT_EQ(waveOutSetVolume(0, c.volume), 0u);
    MCIDEVICEID id = Open("waveaudio", src);
    ASSERT_EQ(Play(id, MCI_NOTIFY | MCI_FROM, 0), 0u);
    WaitNotice();
    // Without this, the next round's WaitNotice would return at once on the old notice and the
    // capture would be measured too early.
    g_notices.clear();
    ASSERT_EQ(mciSendCommand(id, MCI_CLOSE, MCI_WAIT, 0), 0u);
    EXPECT_NEAR(MaximumAmplitude(cap), full * c.share, 0.01) << std::hex << c.volume;
  }
}

TEST_F(Mci, StopAbortsAndANewPlaySupersedesThePendingNotice) {
  MCIDEVICEID id = Open("waveaudio", Tone("tone2.wav", "2"));
  ASSERT_EQ(Play(id, MCI_NOTIFY), 0u);
  platform::ClockAdvance(300);
  EXPECT_EQ(Status(id, MCI_STATUS_POSITION), 300u);
  // The first play's notice is still pending, so this second play with MCI_NOTIFY replaces it and
  // yields the superseded notice. The stop then aborts the second play.
  ASSERT_EQ(Play(id, MCI_NOTIFY | MCI_FROM, 1000), 0u);
  ASSERT_EQ(mciSendCommand(id, MCI_STOP, MCI_WAIT, 0), 0u);
  MCI_SEEK_PARMS seek{0, 500};
  ASSERT_EQ(Play(id, MCI_NOTIFY), 0u);
  // Seeking also breaks off a running play: the third play's notice comes as aborted, and the
  // device is left stopped at 500.
  ASSERT_EQ(mciSendCommand(id, MCI_SEEK, MCI_TO | MCI_WAIT, DWORD_PTR(&seek)), 0u);
  testkit::PumpMessages();
  // Three plays asked for a notice and three notices come, in the order of the plays.
  ASSERT_EQ(g_notices.size(), 3u);
  EXPECT_EQ(g_notices[0].flags, UINT(MCI_NOTIFY_SUPERSEDED));
  EXPECT_EQ(g_notices[1].flags, UINT(MCI_NOTIFY_ABORTED));
  EXPECT_EQ(g_notices[2].flags, UINT(MCI_NOTIFY_ABORTED));
  EXPECT_EQ(Status(id, MCI_STATUS_POSITION), 500u);
  EXPECT_EQ(Status(id, MCI_STATUS_MODE), DWORD(MCI_MODE_STOP));
}

TEST_F(Mci, PauseHoldsThePositionAndResumeEndsLater) {
  MCIDEVICEID id = Open("waveaudio", Tone("tone2.wav", "2"));
  uint32_t start = platform::ClockNow();
  ASSERT_EQ(Play(id, MCI_NOTIFY | MCI_FROM | MCI_TO, 200, 1200), 0u);
  platform::ClockAdvance(400);
  ASSERT_EQ(mciSendCommand(id, MCI_PAUSE, MCI_WAIT, 0), 0u);
  EXPECT_EQ(Status(id, MCI_STATUS_MODE), DWORD(MCI_MODE_PAUSE));
  platform::ClockAdvance(5000);
  // The play began at 200 and ran for 400 ms, so it holds at 600 however long the pause lasts.
  EXPECT_EQ(Status(id, MCI_STATUS_POSITION), 600u);
  ASSERT_EQ(mciSendCommand(id, MCI_RESUME, 0, 0), 0u);
  WaitNotice();
  ASSERT_EQ(g_notices.size(), 1u);
  EXPECT_EQ(g_notices[0].flags, UINT(MCI_NOTIFY_SUCCESSFUL));
  // 400 ms played before the pause, 5000 ms paused, and the 600 ms left from position 600 to the
  // end at 1200.
  EXPECT_EQ(g_notices[0].time - start, 400u + 5000u + 600u);
}

TEST_F(Mci, CommandErrors) {
  MCIDEVICEID id = Open("waveaudio", Tone("tone2.wav", "2"));
  // The tone is 2000 ms long, so an end of 2500 lies beyond it.
  MCI_PLAY_PARMS past{0, 0, 2500};
  MCI_SET_PARMS frames{0, MCI_FORMAT_FRAMES, 0};
  MCI_STATUS_PARMS port{0, 0, MCI_SEQ_STATUS_PORT, 0};
  struct Case {
    MCIDEVICEID device;
    UINT message;
    DWORD flags;
    DWORD_PTR params;
    // The first row uses an id that is not open, since this test opens one device. The others use
    // the open wave device and fail on the position, the missing block, or a format, item or
    // command that a wave device lacks.
    MCIERROR error;
  } cases[] = {
      {UINT(id + 7), MCI_PLAY, 0, 0, MCIERR_INVALID_DEVICE_ID},
      {id, MCI_PLAY, MCI_TO, DWORD_PTR(&past), MCIERR_OUTOFRANGE},
      {id, MCI_PLAY, MCI_FROM, 0, MCIERR_NULL_PARAMETER_BLOCK},
      {id, MCI_SET, MCI_SET_TIME_FORMAT, DWORD_PTR(&frames), MCIERR_BAD_TIME_FORMAT},
      {id, MCI_STATUS, MCI_STATUS_ITEM, DWORD_PTR(&port), MCIERR_UNSUPPORTED_FUNCTION},
      {id, MCI_WINDOW, 0, 0, MCIERR_UNRECOGNIZED_COMMAND},
      {id, MCI_SETAUDIO, 0, 0, MCIERR_UNRECOGNIZED_COMMAND},
  };
  for (const Case& c : cases)
    EXPECT_EQ(mciSendCommand(c.device, c.message, c.flags, c.params), c.error) << c.message;
}

TEST_F(Mci, OpenErrors) {
  MCI_OPEN_PARMS none{};
  // The device type is given as a number in the pointer field, which MCI_OPEN_TYPE_ID announces. A
  // wave device needs an element as well, so the open fails.
  none.lpstrDeviceType = MCI_TYPE_ID(MCI_DEVTYPE_WAVEFORM_AUDIO, 0);
  EXPECT_EQ(mciSendCommand(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_TYPE_ID, DWORD_PTR(&none)),
            MCIERR_MISSING_PARAMETER);
  none.lpstrElementName = "";
  EXPECT_EQ(mciSendCommand(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_TYPE_ID | MCI_OPEN_ELEMENT,
                           DWORD_PTR(&none)),
            MCIERR_MISSING_PARAMETER);
  MCIERROR err = 0;
  Open("waveaudio", dir_ + "/missing.wav", &err);
  EXPECT_EQ(err, MCIERR_FILE_NOT_FOUND);
  // This file exists but holds no usable wave, which must give a different error from the missing
  // file above.
  ASSERT_TRUE(testkit::WriteHostFile(dir_ + "/text.wav", "RIFF\x10\0\0\0WAVEjunkjunk"));
  Open("waveaudio", dir_ + "/text.wav", &err);
  EXPECT_EQ(err, MCIERR_INVALID_FILE);
  // The file is a good one here, so the error can come from the device name alone.
  Open("tapedeck", Tone("tone2.wav", "2"), &err);
  EXPECT_EQ(err, MCIERR_INVALID_DEVICE_NAME);
  // None of the failed opens may leave a device behind.
  EXPECT_EQ(platform::OpenMediaDevices(), 0);
}

TEST_F(Mci, ErrorTexts) {
  char text[256];
  for (DWORD e : {MCIERR_DEVICE_OPEN, MCIERR_MISSING_PARAMETER, MCIERR_DEVICE_NOT_READY}) {
    EXPECT_TRUE(mciGetErrorString(e, text, sizeof text)) << e;
    EXPECT_GT(strlen(text), 10u) << e;
  }
  EXPECT_FALSE(mciGetErrorString(0xFFFF0001, text, sizeof text));
  EXPECT_STREQ(text, "");
  char small[8];
  EXPECT_TRUE(mciGetErrorString(MCIERR_DEVICE_OPEN, small, sizeof small));
  // A text too long for the buffer is cut to 7 characters and the ending zero, and the call still
  // succeeds.
  EXPECT_EQ(strlen(small), 7u);
}

// A standard MIDI file: header, then each track's bytes after "MTrk".
std::string Smf(uint16_t division, const std::vector<std::string>& tracks) {
  // MIDI files store numbers with the high byte first. Building the string from a list of chars
  // keeps zero bytes, which a plain C string would end at.
  auto be32 = [](uint32_t v) {
    return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
  };
  // The format is 0 for one track and 1 for several. The track count is written in one byte below
  // a fixed zero, so up to 255 tracks fit.
  std::string s = "MThd" + be32(6) +
                  std::string{0,
                              char(tracks.size() > 1 ? 1 : 0),
                              0,
                              char(tracks.size()),
                              char(division >> 8),
                              char(division & 0xFF)};
  for (const std::string& t : tracks) s += "MTrk" + be32(uint32_t(t.size())) + t;
  return s;
}
// The length is passed explicitly in these constants because the data contains zero bytes, at
// which the constructor would otherwise stop.
const std::string kEnd("\x00\xFF\x2F\x00", 4);
// Note on, a quarter note (96 ticks), note off with running status.
const std::string kNote("\x00\x90\x3C\x40\x60\x3C\x00", 7);
// Tempo 250000 us per quarter at tick 0, 1000000 at tick 192 (after two notes).
const std::string kTempo1("\x00\xFF\x51\x03\x03\xD0\x90", 7);
// The delta time has seven bits to a byte: 0x81 0x40 is 1 * 128 + 64 = 192 ticks.
const std::string kTempo2("\x81\x40\xFF\x51\x03\x0F\x42\x40", 8);

TEST_F(Mci, SequencerLengthFollowsTheTempoMap) {
  struct Case {
    const char* name;
    std::string file;
    MCIERROR error;
    DWORD length;
  } cases[] = {
      {"default tempo", Smf(96, {kNote + kNote + kEnd}), 0, 1000},
      {"tempo map", Smf(96, {kTempo1 + kTempo2 + kEnd, kNote + kNote + kNote + kNote + kEnd}), 0,
       500 + 2000},
      {"smpte 25x40", Smf(0xE728, {std::string("\x83\x74\x90\x3C\x40", 5) + kEnd}), 0, 500},
      {"chunk past the end", Smf(96, {kNote + kEnd}).substr(0, 20), MCIERR_INVALID_FILE, 0},
      {"no running status", Smf(96, {std::string("\x00\x3C\x40", 3) + kEnd}), MCIERR_INVALID_FILE,
       0},
      {"not midi", "RIFF0000RMID", MCIERR_INVALID_FILE, 0},
  };
  for (const Case& c : cases) {
    std::string path = dir_ + "/seq.mid";
    ASSERT_TRUE(testkit::WriteHostFile(path, c.file));
    MCIERROR err = 0;
    MCIDEVICEID id = Open("sequencer", path, &err);
    EXPECT_EQ(err, c.error) << c.name;
    // The rows that expect an error end here, as there is no device to ask.
    if (!id) continue;
    EXPECT_EQ(Status(id, MCI_STATUS_LENGTH), c.length) << c.name;
    EXPECT_EQ(Status(id, MCI_SEQ_STATUS_PORT), DWORD(MCI_SEQ_MAPPER)) << c.name;
    // The rows share one path, so the device is closed before the next row rewrites the file.
    mciSendCommand(id, MCI_CLOSE, MCI_WAIT, 0);
  }
}

TEST_F(Mci, SequencerPlaysSilentWithExactTiming) {
  std::string path = dir_ + "/song.mid";
  ASSERT_TRUE(testkit::WriteHostFile(path, Smf(96, {kNote + kNote + kNote + kEnd})));
  MCIDEVICEID id = Open("sequencer", path);
  uint32_t start = platform::ClockNow();
  ASSERT_EQ(Play(id, MCI_NOTIFY | MCI_FROM, 500), 0u);
  WaitNotice();
  ASSERT_EQ(g_notices.size(), 1u);
  // Three quarter notes at the default tempo last 1500 ms, and the play starts at 500.
  EXPECT_EQ(g_notices[0].time - start, 1000u);
}

TEST_F(Mci, CdAudioTracksAreTheFolderFiles) {
  std::string cd = dir_ + "/cd";
  // Make creates files but no folders, so the disc's folder must exist first.
  mkdir(cd.c_str(), 0755);
  Make("cd/01.wav",
       {"sox", "-n", "-r", "8000", "-c", "1", "-b", "16", "OUT", "synth", "1.2", "sine", "300"});
  Make("cd/02.wav",
       {"sox", "-n", "-r", "8000", "-c", "1", "-b", "16", "OUT", "synth", "0.8", "sine", "600"});
  platform::SetCdAudioFolder(cd);
  MCI_OPEN_PARMS p{};
  p.lpstrDeviceType = MCI_TYPE_ID(MCI_DEVTYPE_CD_AUDIO, 1);
  ASSERT_EQ(mciSendCommand(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_TYPE_ID, DWORD_PTR(&p)), 0u);
  MCIDEVICEID id = p.wDeviceID;
  EXPECT_EQ(Status(id, MCI_STATUS_NUMBER_OF_TRACKS), 2u);
  EXPECT_EQ(Status(id, MCI_STATUS_POSITION, MCI_TRACK, 1), 0u);
  // A track starts where the one before it ends: track 1 lasts 1.2 seconds, so track 2 starts at
  // 1200 and the disc is 1200 + 800 = 2000 long.
  EXPECT_EQ(Status(id, MCI_STATUS_POSITION, MCI_TRACK, 2), 1200u);
  EXPECT_EQ(Status(id, MCI_STATUS_LENGTH, MCI_TRACK, 2), 800u);
  EXPECT_EQ(Status(id, MCI_STATUS_LENGTH), 2000u);
  MCI_STATUS_PARMS bad{0, 0, MCI_STATUS_POSITION, 3};
  EXPECT_EQ(mciSendCommand(id, MCI_STATUS, MCI_STATUS_ITEM | MCI_TRACK, DWORD_PTR(&bad)),
            MCIERR_OUTOFRANGE);
  // This folder is not created by the test and stands for a drive without a disc.
  platform::SetCdAudioFolder(dir_ + "/nodisc");
  EXPECT_EQ(mciSendCommand(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_TYPE_ID, DWORD_PTR(&p)),
            MCIERR_DEVICE_NOT_READY);
  platform::SetCdAudioFolder("");
}

TEST_F(Mci, AudioDevicesCapsAndVolumes) {
  AUXCAPS aux{};
  ASSERT_EQ(auxGetNumDevs(), 2u);
  ASSERT_EQ(auxGetDevCaps(0, &aux, sizeof aux), 0u);
  EXPECT_NE(aux.wTechnology, UINT(AUXCAPS_CDAUDIO));
  ASSERT_EQ(auxGetDevCaps(1, &aux, sizeof aux), 0u);
  EXPECT_EQ(aux.wTechnology, UINT(AUXCAPS_CDAUDIO));
  EXPECT_TRUE(aux.dwSupport & AUXCAPS_VOLUME);
  WAVEOUTCAPS wave{};
  ASSERT_EQ(waveOutGetDevCaps(0, &wave, sizeof wave), 0u);
  EXPECT_TRUE(wave.dwSupport & WAVECAPS_VOLUME);
  MIDIOUTCAPS midi{};
  ASSERT_EQ(midiOutGetDevCaps(0, &midi, sizeof midi), 0u);
  EXPECT_TRUE(midi.dwSupport & MIDICAPS_VOLUME);
  // The three device families share the same getter and setter shape, so one loop can check them.
  // The count is also the first invalid device number.
  struct Dev {
    UINT (*get)(UINT, LPDWORD);
    UINT (*set)(UINT, DWORD);
    UINT count;
  } devs[] = {{waveOutGetVolume, waveOutSetVolume, 1},
              {midiOutGetVolume, midiOutSetVolume, 1},
              {auxGetVolume, auxSetVolume, 2}};
  for (const Dev& d : devs) {
    DWORD v = 0;
    ASSERT_EQ(d.get(0, &v), 0u);
    // The devices must start at full volume, so a level set by earlier code in the same process
    // would fail here.
    EXPECT_EQ(v, 0xFFFFFFFFu);
    ASSERT_EQ(d.set(d.count - 1, 0xCCB0CCB0), 0u);
    ASSERT_EQ(d.get(d.count - 1, &v), 0u);
    // The value must come back bit for bit, with no rounding of the low bits.
    EXPECT_EQ(v, 0xCCB0CCB0u);
    EXPECT_EQ(d.set(d.count, 0), UINT(MMSYSERR_BADDEVICEID));
    EXPECT_EQ(d.get(d.count, &v), UINT(MMSYSERR_BADDEVICEID));
  }
}

// Frame 10 as ffmpeg decodes it, against the play window's pixels.
void ExpectFrameTen(const std::string& media, HWND window, const std::string& dir) {
  std::string want = dir + "/want10.png", got = dir + "/got10.png";
  // The filter counts frames from 0, as the seek does. The comma is escaped because a bare one
  // would separate two filters, and -y lets a later run overwrite the picture.
  Tool({"ffmpeg", "-v", "error", "-y", "-i", media, "-vf", "select=eq(n\\,10)", "-vframes", "1",
        want});
  platform::RgbImage wantImage;
  ASSERT_TRUE(platform::ReadPng(want, wantImage));
  POINT o = testkit::ClientPoint(window, 0, 0);
  // The area is taken from the screen at the window's client origin in the decoded frame's size,
  // so the window must be visible, uncovered there and already painted.
  RECT area{int16_t(o.x), int16_t(o.y), int16_t(o.x + wantImage.width),
            int16_t(o.y + wantImage.height)};
  ASSERT_TRUE(platform::WritePng(testkit::ScreenArea(area), got));
  std::string out;
  // compare exits with a nonzero code when the pictures differ at all, so it is run directly and
  // not through Tool, which would count that as a failure.
  testkit::RunTool({"compare", "-metric", "AE", want, got, dir + "/diff.png"}, out);
  long differing = std::stol(out);
  // The metric AE counts differing pixels, and up to one in a hundred may differ: for 64 by 48
  // that is 3072 / 100 = 30.
  EXPECT_LE(differing, wantImage.width * wantImage.height / 100) << media;
}

TEST_F(Mci, AviReportsWhatFfprobeSaysAndShowsItsFrames) {
  std::string avi = Avi();
  MCIDEVICEID id = Open("avivideo", avi);
  std::string frames = Tool({"ffprobe", "-v", "error", "-select_streams", "v:0", "-count_packets",
                             "-show_entries", "stream=nb_read_packets", "-of", "csv=p=0", avi});
  EXPECT_EQ(Status(id, MCI_STATUS_LENGTH), DWORD(std::stoul(frames)));
  // The rate is given in thousandths of a frame per second, so 15 frames a second read as 15000.
  EXPECT_EQ(Status(id, MCI_DGV_STATUS_FRAME_RATE), 15000u);
  MCI_SET_PARMS ms{0, MCI_FORMAT_MILLISECONDS, 0};
  ASSERT_EQ(mciSendCommand(id, MCI_SET, MCI_SET_TIME_FORMAT, DWORD_PTR(&ms)), 0u);
  std::string duration =
      Tool({"ffprobe", "-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0", avi});
  EXPECT_NEAR(double(Status(id, MCI_STATUS_LENGTH)), std::stod(duration) * 1000, 1.0);
  // Back to frames, or the seek to 10 below would mean 10 milliseconds.
  MCI_SET_PARMS fr{0, MCI_FORMAT_FRAMES, 0};
  ASSERT_EQ(mciSendCommand(id, MCI_SET, MCI_SET_TIME_FORMAT, DWORD_PTR(&fr)), 0u);
  // Into a window of the caller's, seeking to frame 10.
  HWND view = CreateWindow("MciTestOwner", "view", WS_POPUP | WS_VISIBLE, 100, 100, 200, 150, 0, 0,
                           0, nullptr);
  MCI_ANIM_WINDOW_PARMS w{};
  w.hWnd = view;
  ASSERT_EQ(mciSendCommand(id, MCI_WINDOW, MCI_DGV_WINDOW_HWND, DWORD_PTR(&w)), 0u);
  testkit::PumpMessages();
  MCI_SEEK_PARMS seek{0, 10};
  ASSERT_EQ(mciSendCommand(id, MCI_SEEK, MCI_TO, DWORD_PTR(&seek)), 0u);
  // No messages are pumped between the seek and this check, so the frame must be on the screen
  // when the seek returns.
  ExpectFrameTen(avi, view, dir_);
  MCI_ANIM_RECT_PARMS r{};
  ASSERT_EQ(mciSendCommand(id, MCI_WHERE, MCI_DGV_WHERE_SOURCE, DWORD_PTR(&r)), 0u);
  EXPECT_EQ(r.rc.right, 64);
  EXPECT_EQ(r.rc.bottom, 48);
  DestroyWindow(view);
}

TEST_F(Mci, AnAvisSoundPlaysThroughTheWaveOutputInStepWithItsFrames) {
  // The whole clip, and from frame 15 (one second in) to its end: the capture holds the
  // samples of the audio stream for that stretch, as ffmpeg decodes them, at the video's own
  // volume.
  struct Case {
    DWORD from;
    DWORD volume;
    const char* start;
  } cases[] = {{0, 1000, "0"}, {15, 1000, "1"}, {0, 500, "0"}};
  const std::string avi = AviWithSound();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " " << c.volume);
    const std::string cap = dir_ + "/avicapture.wav", raw = dir_ + "/avisound.raw";
    // A capture left from the round before must not be mistaken for this one's.
    std::remove(cap.c_str());
    platform::SetSoundSink(platform::SoundSink::Capture, cap);
    g_notices.clear();
    MCIDEVICEID id = Open("avivideo", avi);
    MCI_DGV_SETAUDIO_PARMS volume{};
    volume.dwItem = MCI_DGV_SETAUDIO_VOLUME;
    volume.dwValue = c.volume;
    ASSERT_EQ(mciSendCommand(id, MCI_SETAUDIO, MCI_DGV_SETAUDIO_ITEM | MCI_DGV_SETAUDIO_VALUE,
                             DWORD_PTR(&volume)),
              0u);
    ASSERT_EQ(Play(id, MCI_NOTIFY | MCI_FROM, c.from), 0u);
    WaitNotice();
    ASSERT_EQ(g_notices.size(), 1u);
    EXPECT_EQ(g_notices[0].flags, UINT(MCI_NOTIFY_SUCCESSFUL));
    mciSendCommand(id, MCI_CLOSE, 0, 0);
    // The sink is switched away before the checks read the capture.
    platform::SetSoundSink(platform::SoundSink::Null);
    Tool({"ffmpeg", "-v", "error", "-y", "-ss", c.start, "-i", avi, "-vn", "-af",
          c.volume == 1000 ? "anull" : "volume=0.5", "-f", "s16le", "-acodec", "pcm_s16le", raw});
    EXPECT_EQ(Tool({"soxi", "-r", cap}), "11025");
    std::string heard = Tool({"sox", cap, "-t", "raw", "-"}), source;
    std::ifstream in(raw, std::ios::binary);
    source.assign(std::istreambuf_iterator<char>(in), {});
    // Two bytes a sample at 11025 Hz for 0.07 seconds is about 1543 bytes, a little over one video
    // frame of 67 ms. This also absorbs bytes that Tool trims from the end of the capture.
    ASSERT_NEAR(double(heard.size()), double(source.size()), 2 * 11025 * 0.07);
    // The stretch both hold: at half volume each sample within one step of rounding.
    const size_t n = std::min(heard.size(), source.size()) / 2;
    size_t off = 0;
    for (size_t i = 0; i < n; ++i) {
      int16_t a, b;
      // Copying the two bytes avoids reading an int16_t from a char buffer through a cast pointer.
      std::memcpy(&a, heard.data() + 2 * i, 2);
      std::memcpy(&b, source.data() + 2 * i, 2);
      if (std::abs(a - b) > 1) ++off;
    }
    EXPECT_EQ(off, 0u);
  }
}

TEST_F(Mci, AviFullScreenPlayCoversTheScreenUntilItEnds) {
  MCIDEVICEID id = Open("avivideo", Avi());
  ASSERT_EQ(Play(id, MCI_NOTIFY | MCI_MCIAVI_PLAY_FULLSCREEN | MCI_MCIAVI_PLAY_FULLBY2), 0u);
  // The window is looked up before messages are pumped, so the play command itself must create it.
  HWND full = FindWindow("MCIVideoFull", nullptr);
  ASSERT_NE(full, 0);
  RECT r;
  GetWindowRect(full, &r);
  EXPECT_EQ(r.right - r.left, GetSystemMetrics(SM_CXSCREEN));
  WaitNotice();
  ASSERT_EQ(g_notices.size(), 1u);
  EXPECT_EQ(FindWindow("MCIVideoFull", nullptr), 0);
}

TEST_F(Mci, AnimationWindowIsTitledWithTheElement) {
  std::string path = dir_ + "/walk.flc";
  ASSERT_TRUE(testkit::WriteHostFile(path, testkit::FlcAnimation(20, 66)));
  std::string dos = platform::HostToDosPath(path);
  MCI_ANIM_OPEN_PARMS p{};
  p.lpstrDeviceType = MCI_TYPE_ID(MCI_DEVTYPE_ANIMATION, 0);
  p.lpstrElementName = dos.c_str();
  // The style counts because MCI_ANIM_OPEN_WS is among the flags. It lacks WS_VISIBLE, which is
  // why the window is shown by SetWindowPos further down.
  p.dwStyle = WS_POPUP;
  ASSERT_EQ(mciSendCommand(0, MCI_OPEN,
                           MCI_OPEN_TYPE | MCI_OPEN_TYPE_ID | MCI_OPEN_ELEMENT | MCI_ANIM_OPEN_WS,
                           DWORD_PTR(&p)),
            0u);
  MCIDEVICEID id = p.wDeviceID;
  // The window's title is the element name as passed to the open, so the lookup uses the same DOS
  // path.
  HWND play = FindWindow("AAPMCIWnd", dos.c_str());
  ASSERT_NE(play, 0);
  std::string frames = Tool({"ffprobe", "-v", "error", "-select_streams", "v:0", "-count_packets",
                             "-show_entries", "stream=nb_read_packets", "-of", "csv=p=0", path});
  EXPECT_EQ(Status(id, MCI_STATUS_LENGTH), DWORD(std::stoul(frames)));
  MCI_GETDEVCAPS_PARMS caps{0, 0, MCI_ANIM_GETDEVCAPS_NORMAL_RATE};
  ASSERT_EQ(mciSendCommand(id, MCI_GETDEVCAPS, MCI_GETDEVCAPS_ITEM, DWORD_PTR(&caps)), 0u);
  EXPECT_EQ(caps.dwReturn, 15u);
  SetWindowPos(play, 0, 300, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
  MCI_SEEK_PARMS seek{0, 10};
  ASSERT_EQ(mciSendCommand(id, MCI_SEEK, MCI_TO, DWORD_PTR(&seek)), 0u);
  testkit::PumpMessages();
  ExpectFrameTen(path, play, dir_);
  ASSERT_EQ(mciSendCommand(id, MCI_CLOSE, MCI_WAIT, 0), 0u);
  // The device made this window itself, so closing the device must remove it.
  EXPECT_EQ(FindWindow("AAPMCIWnd", dos.c_str()), 0);
}

}  // namespace

namespace {

TEST_F(Mci, SequencerRendersThroughTheSoundFontIntoTheCapture) {
  std::string path = dir_ + "/rendered.mid", cap = dir_ + "/midicapture.wav";
  ASSERT_TRUE(testkit::WriteHostFile(path, Smf(96, {kNote + kNote + kEnd})));
  platform::SetSoundSink(platform::SoundSink::Capture, cap);
  MCIDEVICEID id = Open("sequencer", path);
  ASSERT_EQ(Play(id, MCI_NOTIFY), 0u);
  WaitNotice();
  ASSERT_EQ(g_notices.size(), 1u);
  // A second of stereo at 44.1 kHz, and not silence.
  EXPECT_EQ(Tool({"soxi", "-s", cap}), "44100");
  EXPECT_EQ(Tool({"soxi", "-c", cap}), "2");
  std::string stats;
  testkit::RunTool({"sox", cap, "-n", "stat"}, stats);
  // This check must come first: without the line in the output, the search for a zero amplitude
  // below would find nothing and pass.
  ASSERT_NE(stats.find("Maximum amplitude:"), std::string::npos) << stats;
  EXPECT_EQ(stats.find("Maximum amplitude:     0.000000"), std::string::npos) << stats;
}

}  // namespace
