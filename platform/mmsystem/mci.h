// The MCI devices behind mciSendCommand. The dispatcher (mci.cpp) keeps each open
// device's mode, position, play range, time format and pending notice on the
// platform clock; a device only knows its medium: its length and rate, the sound
// of a stretch of it, and how to show a position (the animation and video
// devices' windows).
//
// Positions are "native units": milliseconds for the sound devices, frames for
// the animation and video devices. Media files come from anywhere, so a device
// checks every size it reads and bounds what it decodes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "win/mmsystem.h"

namespace platform::mci {

// What MCI_OPEN gives a device.
struct OpenArgs {
  std::string element;   // as given (the play window's title)
  std::string hostPath;  // the element resolved to a host file; empty without one
  DWORD flags = 0;       // the MCI_OPEN flags
  DWORD style = 0;       // the window style (MCI_ANIM_OPEN_WS, MCI_DGV_OPEN_WS)
  HWND parent = 0;       // the parent (MCI_ANIM_OPEN_PARENT, MCI_DGV_OPEN_PARENT)
  UINT ordinal = 0;      // the device of that type
  MCIDEVICEID id = 0;
};

// Interleaved 16-bit sound of a stretch of a medium.
struct Sound {
  uint32_t rate = 0;
  uint16_t channels = 0;
  std::vector<int16_t> samples;
};

class Device {
 public:
  virtual ~Device() = default;
  // Reads the medium; 0 or an MCIERR_ value.
  virtual MCIERROR Load(const OpenArgs& args) = 0;
  // The MCI_DEVTYPE_ value MCI_GETDEVCAPS reports.
  virtual UINT Type() const = 0;
  // Frames are the native unit; rate is in frames per 1000 seconds.
  virtual bool Frames() const { return false; }
  virtual uint32_t RateMilli() const { return 0; }
  // The medium's length in native units.
  virtual int64_t Length() const = 0;
  // Tracks (CD audio): their count and the start of track t (1-based) in native units.
  virtual int Tracks() const { return 1; }
  virtual int64_t TrackStart(int /*track*/) const { return 0; }
  // The sound of [from, to) in milliseconds; empty when the device has none.
  // False when the medium broke off: it holds less than it claimed (a file
  // cut short or gone), and the play ends with MCI_NOTIFY_FAILURE.
  virtual bool Render(int64_t /*fromMs*/, int64_t /*toMs*/, Sound& /*out*/) { return true; }
  // The position shown now (frames devices draw it); playing tells whether a
  // play runs, full the play's MCI_MCIAVI_ flags. False as for Render when the
  // frame cannot be decoded.
  virtual bool Show(int64_t /*units*/, bool /*playing*/, DWORD /*fullFlags*/) { return true; }
  // The play has stopped, paused or ended (a full-screen window goes away).
  virtual void Halted() {}
  // Commands the dispatcher does not know (MCI_WINDOW, MCI_PUT, MCI_WHERE,
  // MCI_SETAUDIO, device items of MCI_STATUS and MCI_GETDEVCAPS): true when the
  // device took the command, with its result.
  virtual bool Command(UINT /*message*/, DWORD /*flags*/, DWORD_PTR /*params*/,
                       MCIERROR* /*result*/) {
    return false;
  }
};

// A sound file read through libsndfile (PCM and the other WAVE encodings).
class SoundFile {
 public:
  SoundFile() = default;
  SoundFile(const SoundFile&) = delete;
  SoundFile& operator=(const SoundFile&) = delete;
  ~SoundFile();
  // 0, or MCIERR_INVALID_FILE for a file that is not sound this can play.
  MCIERROR Open(const std::string& hostPath);
  int64_t LengthMs() const { return lengthMs_; }
  // The sound of [from, to) in milliseconds, appended to out; false (the rest
  // silent) when the file holds less than it claimed.
  bool Render(int64_t fromMs, int64_t toMs, Sound& out);

 private:
  void* file_ = nullptr;
  uint32_t rate_ = 0;
  uint16_t channels_ = 0;
  int64_t frames_ = 0;
  int64_t lengthMs_ = 0;
};

// The devices, one per type.
std::unique_ptr<Device> MakeWaveDevice();
std::unique_ptr<Device> MakeSequencerDevice();
std::unique_ptr<Device> MakeCdAudioDevice();
std::unique_ptr<Device> MakeAnimationDevice();
std::unique_ptr<Device> MakeVideoDevice();

// The sound a play produced, to the sink.
void PlaySound(const Sound& sound);
// The volume of the output a device of the MCI_DEVTYPE_ type plays through (left in the low
// word, right in the high word): the MIDI output for the sequencer, the CD input for CD audio,
// the wave output for the others. What a device plays reaches the sink at that level.
DWORD OutputVolume(UINT deviceType);
// Scales the samples by the volume (a mono sound by the left and right level's mean).
void ScaleToOutputVolume(Sound& sound, DWORD volume);
// Sound devices' streams use this: whether real-time output wants sound early.
bool SinkIsRealTime();

// The standard MIDI file facts the sequencer needs. Parse is bounded: at most
// kMaxTracks tracks and kMaxEvents events in all; false for a file that is not
// a standard MIDI file or breaks its own chunk lengths.
struct MidiFacts {
  uint16_t format = 0;
  uint16_t tracks = 0;
  uint16_t division = 0;
  uint32_t lengthMs = 0;         // up to the last event of the longest track
  uint32_t firstTempo = 500000;  // microseconds per quarter note
  uint32_t tempoChanges = 0;
};
constexpr int kMaxMidiTracks = 256;
constexpr uint32_t kMaxMidiEvents = 2000000;
bool ParseMidi(const uint8_t* data, size_t size, MidiFacts& out);

}  // namespace platform::mci
