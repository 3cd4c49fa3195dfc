// The common behaviour of the media objects, on a wave sound.
#include <gtest/gtest.h>
#include <unistd.h>

#include "showmedia/sounddevices.h"
#include "showmedia/tests/mediafixture.h"

namespace showmedia_test {
namespace {

using showmedia::CWaveDevice;

// Holds the last error code the handler was given. A case sets it to 0 just before the step it
// checks, so that a code left by an earlier step or test cannot pass for the new one.
DWORD g_failure = 0;
void RecordFailure(DWORD error, DWORD) {
  g_failure = error;
}

class MCIDevice : public MediaTest {};

// Opening without a file name fails and leaves an error text; the good open that follows empties
// it. A second Open on an open object returns 0 but keeps the device id, and the count of open
// devices stays at 1.
TEST_F(MCIDevice, OpenNeedsAFileNameAndIsDoneOnce) {
  CWaveDevice wave;
  wave.SetErrorHandling(FALSE, RecordFailure, 0);
  EXPECT_EQ(wave.Open(), DWORD(MCIERR_MISSING_PARAMETER));
  EXPECT_FALSE(wave.IsOpen());
  EXPECT_FALSE(wave.GetErrorText().empty());
  wave.SetFileName(Tone("tone1.wav", "1"));
  ASSERT_EQ(wave.Open(), 0u);
  EXPECT_TRUE(wave.IsOpen());
  EXPECT_TRUE(wave.GetErrorText().empty());
  MCIDEVICEID id = wave.GetDeviceId();
  EXPECT_EQ(wave.Open(), 0u);
  EXPECT_EQ(wave.GetDeviceId(), id);
  EXPECT_EQ(platform::OpenMediaDevices(), 1);
  g_failure = 0;
  wave.SetFileName("OTHER.WAV");
  // The reported value carries the device id in its high word and the MCI code in its low word.
  // With id 1 it would be 0x10000 | MCIERR_DEVICE_OPEN, so a bare comparison with the code would
  // fail. The next check shows that the refused name was not taken over.
  EXPECT_EQ(g_failure, DWORD(MCIERR_DEVICE_OPEN) | (DWORD(id) << 16));
  EXPECT_NE(wave.GetFileName(), "OTHER.WAV");
  EXPECT_EQ(wave.Close(), 0u);
  EXPECT_FALSE(wave.IsOpen());
  EXPECT_EQ(platform::OpenMediaDevices(), 0);
  // The notification window was made at the first open.
  EXPECT_EQ(FindWindow(nullptr, "MCI Device"), wave.m_hWnd);
}

// Each setter may move the other end of the range, so the result depends on the order of the
// calls. In the first row SetTo(3000) and then SetFrom(5000) give 5000 to 5000; in the second
// SetFrom(2000) and then SetTo(1000) give 1000 to 1000.
TEST_F(MCIDevice, RangesWhileClosedAreMilliseconds) {
  struct Case {
    int32_t from, to;  // set in this order
    bool toFirst;
    int32_t wantFrom, wantTo;
  } cases[] = {
      {5000, 3000, true, 5000, 5000},   // from past to raises to
      {2000, 1000, false, 1000, 1000},  // to below from lowers from
      {2000, 0, false, 2000, 0},        // to 0: the end of the medium
      {500, 3000, true, 500, 3000},
      {-5, 3000, true, 0, 3000},  // a start before the medium is its beginning
  };
  for (const Case& c : cases) {
    // A new object for each row keeps the ends set by one row from shaping the next.
    CWaveDevice wave;
    if (c.toFirst) {
      wave.SetTo(c.to);
      wave.SetFrom(c.from);
    } else {
      wave.SetFrom(c.from);
      wave.SetTo(c.to);
    }
    EXPECT_EQ(wave.GetFrom(), c.wantFrom) << c.from << " " << c.to;
    EXPECT_EQ(wave.GetTo(), c.wantTo) << c.from << " " << c.to;
  }
  CWaveDevice wave;
  // A negative count is held as 0. Setting a count of 4 does not fill the repeats left, which
  // still read 0 because no play has started.
  wave.SetRepeatCount(-3);
  EXPECT_EQ(wave.GetRepeatCount(), 0);
  wave.SetRepeatCount(4);
  EXPECT_EQ(wave.GetRepeatsLeft(), 0);
}

TEST_F(MCIDevice, OpenPutsTheLengthInAndCloseConvertsBack) {
  CWaveDevice wave;
  wave.SetErrorHandling(FALSE, nullptr, 0);
  wave.SetFileName(Tone("tone2.wav", "2"));
  wave.SetFrom(250);
  ASSERT_EQ(wave.Open(), 0u);
  // No end was set, so the open filled in the length of the two second tone. The start of 250 set
  // beforehand survives the open and the close, although the object was open in between.
  EXPECT_EQ(wave.GetTo(), 2000);
  EXPECT_EQ(wave.GetMediaNativeLength(), 2000);
  wave.SetTo(9000);  // past the end: the length
  EXPECT_EQ(wave.GetTo(), 2000);
  ASSERT_EQ(wave.Close(), 0u);
  EXPECT_EQ(wave.GetFrom(), 250);
  EXPECT_EQ(wave.GetTo(), 2000);
}

TEST_F(MCIDevice, RepeatsPlayAgainAndForwardOneNotice) {
  COwner owner;
  CWaveDevice wave;
  wave.SetOwner(&owner);
  wave.SetFileName(Tone("tone1.wav", "1"));
  wave.SetRepeatCount(2);
  ASSERT_EQ(wave.Open(), 0u);
  // Clearing after the open limits the count below to the commands sent by Start and the repeats.
  platform::ClearMciCommands();
  uint32_t start = platform::ClockNow();
  ASSERT_EQ(wave.Start(), 0u);
  RunUntilStopped(wave);
  // A repeat count of 2 means the first play and two more, so three plays of 1000 ms move the
  // clock by 3000. The notices that end the first two plays are used up by the object, and the
  // owner sees a single one.
  EXPECT_EQ(Sent(MCI_PLAY), 3);
  EXPECT_EQ(platform::ClockNow() - start, 3000u);
  EXPECT_EQ(owner.notices, std::vector<UINT>{MCI_NOTIFY_SUCCESSFUL});
  EXPECT_EQ(wave.GetMediaPosition(), 1000);
}

// A looping play has no end of its own, so this case pumps a fixed number of times;
// RunUntilStopped would go through all its 500 rounds while IsPlaying stays true.
TEST_F(MCIDevice, ALoopReplaysAndNeverForwards) {
  COwner owner;
  CWaveDevice wave;
  wave.SetOwner(&owner);
  wave.SetFileName(Tone("tone1.wav", "1"));
  wave.SetLoop(TRUE);
  ASSERT_EQ(wave.Open(), 0u);
  platform::ClearMciCommands();
  uint32_t start = platform::ClockNow();
  ASSERT_EQ(wave.Start(), 0u);
  // Each idle pump moves the clock to the end of the play under way.
  for (int i = 0; i < 12; ++i) testkit::PumpMessages();
  int plays = Sent(MCI_PLAY);
  EXPECT_GE(plays, 5);
  // The last play may still be under way, so the time is held against one play less: five plays
  // mean at least 4000 ms.
  EXPECT_GE(platform::ClockNow() - start, uint32_t(plays - 1) * 1000);
  EXPECT_TRUE(owner.notices.empty());
  ASSERT_EQ(wave.Stop(), 0u);
  EXPECT_FALSE(wave.IsPlaying());
  // The stop passes on the notice of the play it ended.
  EXPECT_EQ(owner.notices.size(), 1u);
}

TEST_F(MCIDevice, VolumeGoesToTheDeviceAndBackAtClose) {
  ASSERT_EQ(waveOutSetVolume(0, 0x80008000), 0u);
  CWaveDevice wave;
  wave.SetFileName(Tone("tone1.wav", "1"));
  ASSERT_EQ(wave.Open(), 0u);
  // One percent is 655 steps of a channel's 16-bit level, so 32768 / 655 gives 50. In the other
  // direction 80 x 655 = 52400, which is 0xCCB0 on each channel.
  EXPECT_EQ(wave.GetVolume(), 0x8000 / 655);  // adopted from the device
  DWORD v = 0;
  wave.SetVolume(80);
  waveOutGetVolume(0, &v);
  EXPECT_EQ(v, 0xCCB0CCB0u);
  // The level is changed past the object, so that the check can tell whether SetVolume(-1) writes
  // to the device. It must not: -1 means that the object leaves the level alone.
  waveOutSetVolume(0, 0x12341234);
  wave.SetVolume(-1);
  waveOutGetVolume(0, &v);
  EXPECT_EQ(v, 0x12341234u);
  EXPECT_EQ(wave.GetVolume(), -1);
  wave.SetVolume(120);
  EXPECT_EQ(wave.GetVolume(), 100);
  // Close puts back the level found at the open, 0x80008000, and not the later 0x12341234.
  ASSERT_EQ(wave.Close(), 0u);
  waveOutGetVolume(0, &v);
  EXPECT_EQ(v, 0x80008000u);
}

TEST_F(MCIDevice, FadeInRisesOnTheTimer) {
  CWaveDevice wave;
  wave.SetFileName(Tone("tone5.wav", "5"));
  wave.SetVolume(100);
  wave.SetFadeIn(2000);
  ASSERT_EQ(wave.Open(), 0u);
  ASSERT_EQ(wave.Start(), 0u);
  EXPECT_EQ(wave.GetFadeTimer(), 12u);
  // Starting from 1 shows that the 0 read below came from the device.
  DWORD v = 1;
  waveOutGetVolume(0, &v);
  EXPECT_EQ(v, 0u);
  platform::ClockAdvance(500);
  // The timer message is sent straight to the window after exactly 500 ms, so the level can be
  // checked to the last digit. The later 1600 ms bring the total to 2100, past the 2000 of the
  // fade, and the level rests at 100 x 655 = 65500, or 0xFFDC.
  SendMessage(wave.m_hWnd, WM_TIMER, 12, 0);
  waveOutGetVolume(0, &v);
  EXPECT_EQ(v, 0x3FF73FF7u);  // 16375 = 65500 / 2000 x 500 on each channel
  // The queue's own timer keeps it rising until the full level.
  platform::ClockAdvance(1600);
  testkit::PumpMessages();
  waveOutGetVolume(0, &v);
  EXPECT_EQ(v, 0xFFDCFFDCu);
}

TEST_F(MCIDevice, StopWithFadeStopsAtATenth) {
  CWaveDevice wave;
  wave.SetFileName(Tone("tone5.wav", "5"));
  wave.SetVolume(100);
  wave.SetFadeOut(1000);
  ASSERT_EQ(wave.Open(), 0u);
  ASSERT_EQ(wave.Start(), 0u);
  platform::ClockAdvance(1000);
  uint32_t start = platform::ClockNow();
  // The call returns only after the play has stopped, and the clock moves on inside it. Falling
  // from 100 to a tenth at 1000 ms for the whole range takes about 900 ms; the limits of 850 and
  // 1000 leave room for the timer's steps.
  ASSERT_EQ(wave.StopWithFade(), 0u);
  EXPECT_FALSE(wave.IsPlaying());
  EXPECT_FALSE(wave.IsFadingOutToStop());
  uint32_t took = platform::ClockNow() - start;
  EXPECT_GE(took, 850u);
  EXPECT_LE(took, 1000u);
  DWORD v = 0;
  waveOutGetVolume(0, &v);
  EXPECT_EQ(v, 0xFFDCFFDCu);  // the volume comes back once stopped
}

TEST_F(MCIDevice, SeekInsideRestartsQuietlyAndPastTheEndStops) {
  COwner owner;
  CWaveDevice wave;
  wave.SetOwner(&owner);
  wave.SetFileName(Tone("tone2.wav", "2"));
  wave.SetTo(1500);
  ASSERT_EQ(wave.Open(), 0u);
  ASSERT_EQ(wave.Start(), 0u);
  platform::ClockAdvance(200);
  uint32_t start = platform::ClockNow();
  // The restart keeps the end of 1500, so 500 ms remain from 1000 on.
  wave.Seek(1000);
  EXPECT_TRUE(wave.IsPlaying());
  EXPECT_EQ(wave.GetMediaPosition(), 1000);
  // The notice of the play the seek superseded is not passed on.
  RunUntilStopped(wave);
  EXPECT_EQ(platform::ClockNow() - start, 500u);
  EXPECT_EQ(owner.notices, std::vector<UINT>{MCI_NOTIFY_SUCCESSFUL});
  owner.notices.clear();
  ASSERT_EQ(wave.Start(), 0u);
  // 1800 lies inside the two second medium but past the end set at 1500, and that is enough to
  // stop the play. The owner then gets an aborted notice instead of a successful one.
  wave.Seek(1800);
  EXPECT_FALSE(wave.IsPlaying());
  EXPECT_EQ(owner.notices, std::vector<UINT>{MCI_NOTIFY_ABORTED});
  // Not playing: a seek only moves the device.
  wave.Seek(-5);
  EXPECT_EQ(wave.GetMediaPosition(), 0);
}

TEST_F(MCIDevice, PauseAndResumeKeepThePosition) {
  CWaveDevice wave;
  wave.SetFileName(Tone("tone2.wav", "2"));
  ASSERT_EQ(wave.Open(), 0u);
  ASSERT_EQ(wave.Start(), 0u);
  platform::ClockAdvance(700);
  ASSERT_EQ(wave.Pause(), 0u);
  EXPECT_TRUE(wave.IsPaused());
  // Time that passes during the pause must not count: the position stays at 700, and 2000 - 700 =
  // 1300 ms are left after Resume.
  platform::ClockAdvance(3000);
  EXPECT_EQ(wave.GetMediaPosition(), 700);
  ASSERT_EQ(wave.Resume(), 0u);
  EXPECT_TRUE(wave.IsPlaying());
  uint32_t start = platform::ClockNow();
  RunUntilStopped(wave);
  EXPECT_EQ(platform::ClockNow() - start, 1300u);
}

// Each call must both return the error and hand it to the handler. No device is open, so the code
// comes without an id in its high word. Stop is the exception and succeeds on a closed object.
TEST_F(MCIDevice, ClosedObjectsReportNotReady) {
  CWaveDevice wave;
  wave.SetErrorHandling(FALSE, RecordFailure, 0);
  struct Case {
    const char* name;
    DWORD (*call)(CWaveDevice&);
  } cases[] = {
      {"Play", [](CWaveDevice& d) { return d.Play(0, TRUE); }},
      {"PlayFromTo", [](CWaveDevice& d) { return d.PlayFromTo(0, 100, TRUE); }},
      {"Cue", [](CWaveDevice& d) { return d.Cue(); }},
      {"Mute", [](CWaveDevice& d) { return d.Mute(TRUE); }},
  };
  for (const Case& c : cases) {
    g_failure = 0;
    EXPECT_EQ(c.call(wave), DWORD(MCIERR_DEVICE_NOT_READY)) << c.name;
    EXPECT_EQ(g_failure, DWORD(MCIERR_DEVICE_NOT_READY)) << c.name;
  }
  EXPECT_EQ(wave.Stop(), 0u);
  EXPECT_EQ(wave.GetMode(), UINT(MCI_MODE_NOT_READY));
}

TEST_F(MCIDevice, ReportErrorShowsTheTextOnce) {
  CWaveDevice wave;
  // Boxes are counted from here, since the platform's counter may already hold those of earlier
  // tests.
  int boxes = platform::MessageBoxCount();
  platform::ScriptMessageBoxAnswer(IDOK);
  wave.ReportError(showmedia::kErrPlaybackFailed, "Failure");
  EXPECT_EQ(platform::MessageBoxCount(), boxes + 1);
  EXPECT_EQ(platform::LastMessageBoxText(), "Playback has stopped abnormally.");
  EXPECT_EQ(wave.GetErrorText(), "Playback has stopped abnormally.");
  // Another own code leaves the text and shows nothing.
  wave.ReportError(showmedia::kErrNoWindow, nullptr);
  EXPECT_EQ(platform::MessageBoxCount(), boxes + 1);
  EXPECT_EQ(wave.GetErrorText(), "Playback has stopped abnormally.");
  platform::ScriptMessageBoxAnswer(IDOK);
  wave.ReportError(MCIERR_DEVICE_NOT_READY, "Play");
  EXPECT_EQ(platform::MessageBoxCount(), boxes + 2);
  char text[256];
  // The expected text is fetched from MCI, so the case does not depend on its wording.
  mciGetErrorString(MCIERR_DEVICE_NOT_READY, text, sizeof text);
  EXPECT_EQ(wave.GetErrorText(), text);
}

TEST_F(MCIDevice, AMediumThatBreaksOffStopsThePlayAbnormally) {
  COwner owner;
  CWaveDevice wave;
  wave.SetOwner(&owner);
  wave.SetErrorHandling(FALSE, RecordFailure, 0);
  std::string host = dir_ + "/cut.wav";
  std::string out;
  // The tone is copied first because Tone makes a file once and shares it between tests; cutting
  // the shared one would spoil the others. The cut leaves under 1000 of its 32000 bytes of
  // samples.
  ASSERT_EQ(testkit::RunTool({"cp", testkit::HostPath(Tone("tone2.wav", "2")), host}, out), 0);
  wave.SetFileName(platform::HostToDosPath(host));
  ASSERT_EQ(wave.Open(), 0u);
  // The file is cut short under the open device (its disk was taken away).
  ASSERT_EQ(truncate(host.c_str(), 1000), 0);
  g_failure = 0;
  ASSERT_EQ(wave.Start(), 0u);
  RunUntilStopped(wave);
  EXPECT_EQ(owner.notices, std::vector<UINT>{MCI_NOTIFY_FAILURE});
  EXPECT_EQ(g_failure, showmedia::kErrPlaybackFailed);
  EXPECT_EQ(wave.GetErrorText(), "Playback has stopped abnormally.");
  EXPECT_FALSE(wave.IsPlaying());
}

TEST_F(MCIDevice, ACaptureOfTheObjectsPlayEqualsTheSource) {
  std::string capture = dir_ + "/objcapture.wav";
  // The sink is chosen before the open. SetUp puts the null sink back for the next test.
  platform::SetSoundSink(platform::SoundSink::Capture, capture);
  CWaveDevice wave;
  std::string source = Tone("tone15.wav", "1.5");
  wave.SetFileName(source);
  ASSERT_EQ(wave.Open(), 0u);
  uint32_t start = platform::ClockNow();
  ASSERT_EQ(wave.Start(), 0u);
  RunUntilStopped(wave);
  EXPECT_EQ(platform::ClockNow() - start, 1500u);
  std::string a, b;
  // soxi -s prints the number of samples, so the lengths are compared: 1.5 s x 8000 = 12000. The
  // check against the fixed number also catches two tool runs that fail alike with equal output.
  testkit::RunTool({"soxi", "-s", capture}, a);
  testkit::RunTool({"soxi", "-s", testkit::HostPath(source)}, b);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a, "12000\n");
}

}  // namespace
}  // namespace showmedia_test
