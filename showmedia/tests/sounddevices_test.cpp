// The MIDI and CD audio objects.
#include "showmedia/sounddevices.h"

#include <gtest/gtest.h>

#include "showmedia/tests/mediafixture.h"

namespace showmedia_test {
namespace {

using showmedia::CCDAudioDevice;
using showmedia::CMidiDevice;

// A type 0 file of division 96 holding `quarters` quarter notes at 120 bpm.
std::string Song(int quarters) {
  std::string track;
  // The explicit length is required because the bytes include zeros, at which a plain C string
  // would end.
  for (int i = 0; i < quarters; ++i) track += std::string("\x00\x90\x3C\x40\x60\x3C\x00", 7);
  track += std::string("\x00\xFF\x2F\x00", 4);
  // The track length is stored high byte first. For four quarters it is 4 * 7 + 4 = 32 bytes.
  uint32_t n = uint32_t(track.size());
  return std::string("MThd\0\0\0\x06\0\0\0\x01\0\x60", 14) + "MTrk" +
         std::string{char(n >> 24), char(n >> 16), char(n >> 8), char(n)} + track;
}

class SoundDevices : public MediaTest {
 protected:
  std::string Midi() {
    std::string path = dir_ + "/song.mid";
    // The file is written under its host path, but the device is given the DOS form of the same
    // path.
    testkit::WriteHostFile(path, Song(4));
    return platform::HostToDosPath(path);
  }
};

TEST_F(SoundDevices, MidiOpensThroughTheMapper) {
  CMidiDevice midi;
  midi.SetFileName(Midi());
  ASSERT_EQ(midi.Open(), 0u);
  // Four quarter notes at 120 beats a minute last 4 * 500 = 2000 ms.
  EXPECT_EQ(midi.GetMediaNativeLength(), 2000);
  EXPECT_EQ(midi.GetMediaType(), showmedia::kMediaMidi);
  ASSERT_EQ(midi.Start(), 0u);
  EXPECT_EQ(midi.GetFadeTimerId(), 13u);
  // Pausing drops the notice of the stopped play; Resume plays on from there.
  platform::ClockAdvance(500);
  ASSERT_EQ(midi.Pause(), 0u);
  // Delivers whatever notice the pause queued; if it were taken for the end of the song, Resume
  // would have nothing to continue.
  testkit::PumpMessages();
  platform::ClockAdvance(1000);
  ASSERT_EQ(midi.Resume(), 0u);
  EXPECT_TRUE(midi.IsPlaying());
  uint32_t start = platform::ClockNow();
  RunUntilStopped(midi);
  // The 500 ms before the pause count and the 1000 ms during it do not, so 1500 ms remain.
  EXPECT_EQ(platform::ClockNow() - start, 1500u);
}

TEST_F(SoundDevices, MidiOnAnotherPortIsRefused) {
  platform::SetSequencerPort(0);
  int boxes = platform::MessageBoxCount();
  // The answer is scripted beforehand because Open shows its error box itself and would otherwise
  // wait for a reply.
  platform::ScriptMessageBoxAnswer(IDOK);
  CMidiDevice midi;
  midi.SetFileName(Midi());
  EXPECT_EQ(midi.Open(), showmedia::kErrNoMapper);
  EXPECT_FALSE(midi.IsOpen());
  // A refused open must also close the sequencer it had reached, or the device would stay in use.
  EXPECT_EQ(platform::OpenMediaDevices(), 0);
  EXPECT_EQ(midi.GetErrorText(), "The Midi Mapper is not installed.");
  EXPECT_EQ(platform::MessageBoxCount(), boxes + 1);
  EXPECT_EQ(platform::LastMessageBoxText(), "The Midi Mapper is not installed.");
  // Silenced, the text is kept but nothing is shown.
  platform::ClearMessageBoxScript();
  midi.SetErrorHandling(FALSE, nullptr, 0);
  EXPECT_EQ(midi.Open(), showmedia::kErrNoMapper);
  EXPECT_EQ(platform::MessageBoxCount(), boxes + 1);
}

TEST_F(SoundDevices, CdTakesTheCdAuxDeviceAndReadsItsTracks) {
  Make("cd/01.wav",
       {"sox", "-n", "-r", "8000", "-c", "1", "-b", "16", "OUT", "synth", "1.2", "sine", "300"});
  Make("cd/02.wav",
       {"sox", "-n", "-r", "8000", "-c", "1", "-b", "16", "OUT", "synth", "0.8", "sine", "600"});
  platform::SetCdAudioFolder(dir_ + "/cd");
  CCDAudioDevice cd;
  EXPECT_EQ(cd.GetFileName(), "CD Audio");
  ASSERT_EQ(cd.Open(), 0u);
  EXPECT_EQ(cd.GetDeviceIndex(), 1u);  // aux 0 is line in
  EXPECT_EQ(cd.GetTrackCount(), 2);
  EXPECT_EQ(cd.GetTrackStart(1), 0u);
  // Track starts are in milliseconds from the beginning of the disc: the first file lasts 1.2
  // seconds, so track 2 starts at 1200.
  EXPECT_EQ(cd.GetTrackStart(2), 1200u);
  EXPECT_EQ(SentWith(MCI_STATUS, MCI_STATUS_ITEM | MCI_TRACK), 2);
  // Volumes go through the CD's aux device.
  cd.SetVolume(50);
  DWORD v = 0;
  auxGetVolume(1, &v);
  // Each 16-bit half is one channel, and both are 0x7FEE, or 32750, which is 50 * 655.
  EXPECT_EQ(v, 0x7FEE7FEEu);
  ASSERT_EQ(cd.Start(), 0u);
  platform::ClockAdvance(400);
  ASSERT_EQ(cd.Pause(), 0u);
  EXPECT_TRUE(cd.IsPaused());
  testkit::PumpMessages();
  ASSERT_EQ(cd.Resume(), 0u);
  EXPECT_FALSE(cd.IsPaused());
  uint32_t start = platform::ClockNow();
  RunUntilStopped(cd);
  // The two tracks last 2000 ms together, and 400 were played before the pause.
  EXPECT_EQ(platform::ClockNow() - start, 1600u);
  platform::SetCdAudioFolder("");
}

}  // namespace
}  // namespace showmedia_test
