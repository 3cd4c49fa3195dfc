// Where the media devices' sound goes: nowhere (keeping time), a WAVE file that
// grows with every stretch played (tests), or the default ALSA device.
#include <alsa/asoundlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/media.h"
#include "platform/mmsystem/mci.h"
#include "platform/platform.h"

namespace platform {
namespace {

// Routes each played stretch to the one sink in force. The functions share the single SinkState
// that State() hands out, whose sink is picked from the environment or the clock on first use and
// can be replaced by SetSoundSink. PlaySound drops sounds without a rate, channels or samples,
// then passes the rest to Capture or Alsa, which rely on that check and open their file or device
// at the first sound they get.
struct SinkState {
  bool chosen = false;
  SoundSink sink = SoundSink::Null;
  std::string capturePath;
  // Capture: the format of the file, fixed by the first sound written.
  uint32_t captureRate = 0;
  uint16_t captureChannels = 0;
  uint32_t captureBytes = 0;
  // ALSA.
  snd_pcm_t* pcm = nullptr;
  uint32_t pcmRate = 0;
  uint16_t pcmChannels = 0;
  bool alsaFailed = false;
};

SinkState& State() {
  static SinkState s;
  if (!s.chosen) {
    s.chosen = true;
    const char* env = std::getenv("INKSTRA_SOUND");
    std::string v = env ? env : "";
    // "capture:out.wav" gives the path out.wav; with nothing after the colon the path is empty and
    // Capture writes nothing.
    if (v.rfind("capture:", 0) == 0) {
      s.sink = SoundSink::Capture;
      s.capturePath = v.substr(8);
    } else if (v == "alsa") {
      s.sink = SoundSink::Alsa;
    } else if (v == "null") {
      s.sink = SoundSink::Null;
    } else {
      // Unset or unknown: real output is chosen only under a real clock.
      s.sink = ClockIsVirtual() ? SoundSink::Null : SoundSink::Alsa;
    }
  }
  return s;
}

void Put16(std::string& b, uint16_t v) {
  b.push_back(char(v & 0xFF));
  b.push_back(char(v >> 8));
}
void Put32(std::string& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(char((v >> (8 * i)) & 0xFF));
}

// The 44-byte header of a 16-bit PCM WAVE file holding `bytes` of samples.
std::string WaveHeader(uint32_t rate, uint16_t channels, uint32_t bytes) {
  std::string h;
  h += "RIFF";
  // The size counts what follows these first 8 bytes: 44 - 8 = 36 of header plus the samples. For
  // stereo at 44100 the byte rate below is 44100 * 2 * 2 = 176400.
  Put32(h, 36 + bytes);
  h += "WAVEfmt ";
  Put32(h, 16);
  Put16(h, 1);
  Put16(h, channels);
  Put32(h, rate);
  Put32(h, rate * channels * 2);
  Put16(h, uint16_t(channels * 2));
  Put16(h, 16);
  h += "data";
  Put32(h, bytes);
  return h;
}

void Capture(SinkState& s, const mci::Sound& sound) {
  if (s.capturePath.empty()) return;
  if (!s.captureRate) {
    s.captureRate = sound.rate;
    s.captureChannels = sound.channels;
    s.captureBytes = 0;
    FILE* f = fopen(s.capturePath.c_str(), "wb");
    if (!f) return;
    std::string h = WaveHeader(s.captureRate, s.captureChannels, 0);
    fwrite(h.data(), 1, h.size(), f);
    fclose(f);
  }
  // A stretch of another format is not mixed in: the capture keeps its first.
  if (sound.rate != s.captureRate || sound.channels != s.captureChannels) return;
  // This mode keeps what is there and still lets the header be rewritten, which append mode would
  // not. The sizes are renewed after each stretch, so the file can be read as a WAVE file between
  // calls.
  FILE* f = fopen(s.capturePath.c_str(), "r+b");
  if (!f) return;
  std::string data;
  data.reserve(sound.samples.size() * 2);
  for (int16_t v : sound.samples) Put16(data, uint16_t(v));
  fseek(f, 0, SEEK_END);
  fwrite(data.data(), 1, data.size(), f);
  s.captureBytes += uint32_t(data.size());
  std::string h = WaveHeader(s.captureRate, s.captureChannels, s.captureBytes);
  fseek(f, 0, SEEK_SET);
  fwrite(h.data(), 1, h.size(), f);
  fclose(f);
}

void CloseAlsa(SinkState& s) {
  if (s.pcm) {
    snd_pcm_drain(s.pcm);
    snd_pcm_close(s.pcm);
    s.pcm = nullptr;
  }
}

void Alsa(SinkState& s, const mci::Sound& sound) {
  if (s.alsaFailed) return;
  if (s.pcm && (s.pcmRate != sound.rate || s.pcmChannels != sound.channels)) CloseAlsa(s);
  if (!s.pcm) {
    if (snd_pcm_open(&s.pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0 ||
        snd_pcm_set_params(s.pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED,
                           sound.channels, sound.rate, 1, 500000) < 0) {
      if (s.pcm) snd_pcm_close(s.pcm);
      s.pcm = nullptr;
      s.alsaFailed = true;  // no device: the sound goes nowhere, time still runs
      return;
    }
    s.pcmRate = sound.rate;
    s.pcmChannels = sound.channels;
  }
  // ALSA counts frames, one sample for each channel: 8820 stereo samples are 4410 frames.
  snd_pcm_uframes_t frames = sound.samples.size() / sound.channels;
  const int16_t* p = sound.samples.data();
  while (frames > 0) {
    snd_pcm_sframes_t n = snd_pcm_writei(s.pcm, p, frames);
    if (n == -EAGAIN) break;  // the device is full: drop the rest rather than block
    if (n < 0) {
      // Recovers from an underrun or a suspend, then tries the same frames again.
      if (snd_pcm_recover(s.pcm, int(n), 1) < 0) break;
      continue;
    }
    frames -= snd_pcm_uframes_t(n);
    p += n * sound.channels;
  }
}

}  // namespace

void SetSoundSink(SoundSink sink, const std::string& capturePath) {
  // Calling State() first settles the environment's choice, so that it cannot later overwrite this
  // one.
  SinkState& s = State();
  if (s.sink == SoundSink::Alsa) CloseAlsa(s);
  s.sink = sink;
  s.capturePath = capturePath;
  // A rate of 0 makes the next sound start the capture file afresh, even under the same path, and
  // fix its format anew.
  s.captureRate = 0;
  s.captureChannels = 0;
  s.captureBytes = 0;
  s.alsaFailed = false;
}

SoundSink CurrentSoundSink() {
  return State().sink;
}

namespace mci {

void PlaySound(const Sound& sound) {
  if (!sound.rate || !sound.channels || sound.samples.empty()) return;
  SinkState& s = State();
  switch (s.sink) {
    case SoundSink::Null:
      break;
    case SoundSink::Capture:
      Capture(s, sound);
      break;
    case SoundSink::Alsa:
      Alsa(s, sound);
      break;
  }
}

bool SinkIsRealTime() {
  SinkState& s = State();
  // alsaFailed is set only once a sound has failed to open the device, so before the first sound
  // this can be true without one.
  return s.sink == SoundSink::Alsa && !s.alsaFailed && !ClockIsVirtual();
}

}  // namespace mci
}  // namespace platform
