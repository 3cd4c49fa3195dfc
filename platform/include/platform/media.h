// Where the media devices' sound goes, and where their media come from when no
// file names them: the platform's own settings of the MCI devices.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace platform {

// Sound output. Null keeps time and plays nothing (the default on the virtual
// clock); Capture appends every stretch of sound played to a 16-bit PCM WAVE
// file (tests compare it with the source); Alsa plays to the default ALSA device
// (the default for people; it falls back to Null when there is no device).
// INKSTRA_SOUND=null|alsa|capture:PATH chooses it at start-up.
enum class SoundSink : uint8_t { Null, Capture, Alsa };
PLATFORM_API void SetSoundSink(SoundSink sink, const std::string& capturePath = std::string());
PLATFORM_API SoundSink CurrentSoundSink();

// The folder whose WAVE files, in name order, are the audio CD's tracks
// (INKSTRA_CDAUDIO, else [Media] CDAudio= in platform.ini, else HOME/cdaudio).
PLATFORM_API void SetCdAudioFolder(const std::string& hostFolder);
PLATFORM_API std::string CdAudioFolder();

// The General MIDI sound font the sequencer renders with; empty: the first of
// the usual Debian places that exists, else the sequencer plays silent.
PLATFORM_API void SetSoundFont(const std::string& hostPath);

// The output port the sequencer reports (MCI_SEQ_STATUS_PORT): the MIDI
// mapper, unless a test sets another.
PLATFORM_API void SetSequencerPort(uint16_t port);

// Every mciSendCommand since the last clear, as tests check what was sent.
struct MciCommand {
  uint16_t device;
  uint16_t message;
  uint32_t flags;
};
PLATFORM_API const std::vector<MciCommand>& MciCommands();
PLATFORM_API void ClearMciCommands();

// The open MCI devices (tests: none may be left open).
PLATFORM_API int OpenMediaDevices();
// Puts the audio devices' volumes back to full and forgets every MCI device.
PLATFORM_API void ResetMediaForTests();

}  // namespace platform
