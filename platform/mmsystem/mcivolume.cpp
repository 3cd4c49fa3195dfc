// The audio devices behind the media devices: one wave output, one MIDI
// output (the synthesiser the sequencer plays through) and two auxiliary
// inputs, line in and the CD player. Each keeps its volume (left in the low
// word, right in the high word), and what a device plays reaches the sound sink
// at the volume of the output it plays through, as a listener hears it (a fade
// or a master volume is heard, and captured, as it is set).
#include <algorithm>
#include <cstring>

#include "platform/media.h"
#include "platform/mmsystem/mci.h"
#include "win/mmsystem.h"

namespace platform::mci {
void ForgetDevices();
}

namespace {

constexpr DWORD kFull = 0xFFFFFFFFu;

struct Volumes {
  DWORD wave = kFull;
  DWORD midi = kFull;
  DWORD aux[2] = {kFull, kFull};
};
Volumes& State() {
  static Volumes v;
  return v;
}

void Name(char* dst, const char* name) {
  memset(dst, 0, MAXPNAMELEN);
  strncpy(dst, name, MAXPNAMELEN - 1);
}

template <typename Caps>
UINT Fill(Caps* caps, UINT size, const Caps& value) {
  if (!caps) return MMSYSERR_INVALPARAM;
  memcpy(caps, &value, std::min<size_t>(size, sizeof(Caps)));
  return MMSYSERR_NOERROR;
}

// The volume of device `device` of a kind with `count` devices, kept in slots.
UINT GetLevel(DWORD* slots, UINT count, UINT device, LPDWORD volume) {
  if (device >= count) return MMSYSERR_BADDEVICEID;
  if (!volume) return MMSYSERR_INVALPARAM;
  *volume = slots[device];
  return MMSYSERR_NOERROR;
}
UINT SetLevel(DWORD* slots, UINT count, UINT device, DWORD volume) {
  if (device >= count) return MMSYSERR_BADDEVICEID;
  slots[device] = volume;
  return MMSYSERR_NOERROR;
}

}  // namespace

namespace platform::mci {

DWORD OutputVolume(UINT deviceType) {
  const Volumes& v = State();
  if (deviceType == MCI_DEVTYPE_SEQUENCER) return v.midi;
  if (deviceType == MCI_DEVTYPE_CD_AUDIO) return v.aux[1];
  return v.wave;
}

void ScaleToOutputVolume(Sound& sound, DWORD volume) {
  if (volume == kFull || !sound.channels) return;
  const uint32_t left = volume & 0xFFFF, right = volume >> 16;
  for (size_t i = 0; i < sound.samples.size(); ++i) {
    uint32_t level = (left + right) / 2;
    if (sound.channels >= 2) level = (i % sound.channels) == 0 ? left : right;
    sound.samples[i] = int16_t(int32_t(sound.samples[i]) * int32_t(level) / 0xFFFF);
  }
}

}  // namespace platform::mci

namespace platform {
void ResetMediaForTests() {
  mci::ForgetDevices();
  State() = Volumes{};
}
}  // namespace platform

UINT waveOutGetNumDevs(void) {
  return 1;
}

UINT waveOutGetDevCaps(UINT device, LPWAVEOUTCAPS caps, UINT size) {
  if (device != 0) return MMSYSERR_BADDEVICEID;
  WAVEOUTCAPS c{};
  c.wMid = 1;
  c.wPid = 1;
  c.vDriverVersion = 0x0100;
  Name(c.szPname, "Wave Output");
  c.dwFormats = 0x0FFF;
  c.wChannels = 2;
  c.dwSupport = WAVECAPS_VOLUME | WAVECAPS_LRVOLUME;
  return Fill(caps, size, c);
}

UINT waveOutGetVolume(UINT device, LPDWORD volume) {
  return GetLevel(&State().wave, 1, device, volume);
}

UINT waveOutSetVolume(UINT device, DWORD volume) {
  return SetLevel(&State().wave, 1, device, volume);
}

UINT midiOutGetNumDevs(void) {
  return 1;
}

UINT midiOutGetDevCaps(UINT device, LPMIDIOUTCAPS caps, UINT size) {
  if (device != 0) return MMSYSERR_BADDEVICEID;
  MIDIOUTCAPS c{};
  c.wMid = 1;
  c.wPid = 2;
  c.vDriverVersion = 0x0100;
  Name(c.szPname, "MIDI Synthesiser");
  c.wTechnology = MOD_SYNTH;
  c.wVoices = 32;
  c.wNotes = 32;
  c.wChannelMask = 0xFFFF;
  c.dwSupport = MIDICAPS_VOLUME | MIDICAPS_LRVOLUME;
  return Fill(caps, size, c);
}

UINT midiOutGetVolume(UINT device, LPDWORD volume) {
  return GetLevel(&State().midi, 1, device, volume);
}

UINT midiOutSetVolume(UINT device, DWORD volume) {
  return SetLevel(&State().midi, 1, device, volume);
}

UINT auxGetNumDevs(void) {
  return 2;
}

UINT auxGetDevCaps(UINT device, LPAUXCAPS caps, UINT size) {
  if (device > 1) return MMSYSERR_BADDEVICEID;
  AUXCAPS c{};
  c.wMid = 1;
  c.wPid = UINT(3 + device);
  c.vDriverVersion = 0x0100;
  Name(c.szPname, device == 0 ? "Line In" : "CD Audio");
  c.wTechnology = device == 0 ? AUXCAPS_AUXIN : AUXCAPS_CDAUDIO;
  c.dwSupport = AUXCAPS_VOLUME | AUXCAPS_LRVOLUME;
  return Fill(caps, size, c);
}

UINT auxGetVolume(UINT device, LPDWORD volume) {
  return GetLevel(State().aux, 2, device, volume);
}

UINT auxSetVolume(UINT device, DWORD volume) {
  return SetLevel(State().aux, 2, device, volume);
}
