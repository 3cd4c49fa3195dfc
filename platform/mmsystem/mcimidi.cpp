// The MIDI sequencer device: a standard MIDI file, timed by its own tempo map.
// With a General MIDI sound font it is rendered by FluidSynth for sinks that
// take sound; otherwise it plays silent, keeping exact time.
#include <fluidsynth.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/media.h"
#include "platform/mmsystem/mci.h"

namespace platform::mci {
namespace {

// Checks a MIDI file, works out how long it lasts and renders stretches of it as stereo sound.
// Load reads the file into data_ and ParseMidi fills facts_, walking the tracks for their end
// ticks and tempo changes and turning ticks into milliseconds. Render needs a loaded file: it
// starts a synthesiser when first needed, feeds it data_ and keeps it running while each stretch
// begins where the last one ended, a place held in synthMs_.
constexpr size_t kMaxMidiFile = 16u << 20;
constexpr uint32_t kRenderRate = 44100;

uint32_t Be32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
uint16_t Be16(const uint8_t* p) {
  return uint16_t(p[0] << 8 | p[1]);
}

// A variable-length quantity of at most four bytes; false past the end.
bool VarLen(const uint8_t*& p, const uint8_t* end, uint32_t& v) {
  // Seven bits a byte, highest first, with the top bit set on all but the last: 0x81 0x48 gives 1
  // * 128 + 72 = 200.
  v = 0;
  for (int i = 0; i < 4; ++i) {
    if (p >= end) return false;
    uint8_t b = *p++;
    v = (v << 7) | (b & 0x7F);
    if (!(b & 0x80)) return true;
  }
  return false;
}

struct Tempo {
  uint64_t tick;
  uint32_t usPerQuarter;
};

// One track's events: its end tick and its tempo changes.
bool WalkTrack(const uint8_t* p, const uint8_t* end, uint64_t& endTick, std::vector<Tempo>& tempos,
               uint32_t& events) {
  uint64_t tick = 0;
  uint8_t running = 0;
  while (p < end) {
    // The caller passes one count through all the tracks, so the limit holds for the whole file.
    if (++events > kMaxMidiEvents) return false;
    uint32_t delta;
    if (!VarLen(p, end, delta)) return false;
    tick += delta;
    if (p >= end) return false;
    uint8_t status = *p;
    if (status & 0x80) {
      ++p;
    } else {
      // A data byte in the status place reuses the last channel status; p stays put so that the
      // byte is still read as data below.
      if (!running) return false;
      status = running;
    }
    if (status == 0xFF) {
      if (p >= end) return false;
      uint8_t type = *p++;
      uint32_t len;
      if (!VarLen(p, end, len) || len > size_t(end - p)) return false;
      if (type == 0x51 && len == 3) {
        uint32_t us = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
        if (us == 0) us = 1;
        tempos.push_back({tick, us});
      }
      p += len;
      // End of track: whatever follows in the chunk is ignored. A chunk that runs out without this
      // event is accepted too and ends at its last event.
      if (type == 0x2F) break;
      running = 0;
    } else if (status == 0xF0 || status == 0xF7) {
      uint32_t len;
      if (!VarLen(p, end, len) || len > size_t(end - p)) return false;
      p += len;
      running = 0;
    } else if (status >= 0xF0) {
      return false;
    } else {
      // Program change (0xC0) and channel pressure (0xD0) carry one data byte, the other channel
      // messages two; the mask matches both in one test.
      int n = (status & 0xE0) == 0xC0 ? 1 : 2;
      if (size_t(end - p) < size_t(n)) return false;
      for (int i = 0; i < n; ++i)
        if (p[i] & 0x80) return false;
      p += n;
      running = status;
    }
  }
  endTick = tick;
  return true;
}

class SequencerDevice : public Device {
 public:
  ~SequencerDevice() override { DropSynth(); }

  MCIERROR Load(const OpenArgs& args) override {
    std::ifstream in(args.hostPath, std::ios::binary);
    if (!in) return MCIERR_FILE_NOT_FOUND;
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    if (size < 0 || size_t(size) > kMaxMidiFile) return MCIERR_INVALID_FILE;
    in.seekg(0);
    data_.resize(size_t(size));
    if (size && !in.read(reinterpret_cast<char*>(data_.data()), size)) return MCIERR_INVALID_FILE;
    if (!ParseMidi(data_.data(), data_.size(), facts_)) return MCIERR_INVALID_FILE;
    return 0;
  }
  UINT Type() const override { return MCI_DEVTYPE_SEQUENCER; }
  int64_t Length() const override { return facts_.lengthMs; }

  bool Render(int64_t fromMs, int64_t toMs, Sound& out) override {
    if (CurrentSoundSink() == SoundSink::Null || toMs <= fromMs) return true;
    // The synthesiser only runs forward, so any jump, even ahead, restarts it from zero. Stretches
    // that follow on, such as [0, 100) then [100, 200), keep the running one with its sounding
    // notes.
    if (!synth_ || fromMs != synthMs_) {
      if (!StartSynth()) return true;  // no synthesiser: silence in the right time
      // Runs the synthesiser silently up to where the play starts.
      std::vector<int16_t> scratch(2 * 4410);
      while (synthMs_ < fromMs) {
        int64_t step = std::min<int64_t>(100, fromMs - synthMs_);
        int frames = int(step * kRenderRate / 1000);
        fluid_synth_write_s16(synth_, frames, scratch.data(), 0, 2, scratch.data(), 1, 2);
        synthMs_ += step;
      }
    }
    // Both ends are rounded down before subtracting, so adjoining stretches do not drift: [0, 1)
    // gives 44 frames and [9, 10) gives 441 - 396 = 45.
    int64_t frames = (toMs * kRenderRate / 1000) - (fromMs * kRenderRate / 1000);
    if (frames <= 0) return true;
    out.rate = kRenderRate;
    out.channels = 2;
    size_t base = out.samples.size();
    out.samples.resize(base + size_t(frames) * 2);
    int16_t* p = out.samples.data() + base;
    fluid_synth_write_s16(synth_, int(frames), p, 0, 2, p, 1, 2);
    synthMs_ = toMs;
    return true;
  }

 private:
  static std::string SoundFont();

  bool StartSynth() {
    DropSynth();
    std::string font = SoundFont();
    if (font.empty()) return false;
    settings_ = new_fluid_settings();
    fluid_settings_setnum(settings_, "synth.sample-rate", kRenderRate);
    // Ties the player to the samples rendered instead of the system timer, so notes fall in the
    // right place however fast Render is called. It has to be set before the player is created.
    fluid_settings_setstr(settings_, "player.timing-source", "sample");
    fluid_settings_setint(settings_, "synth.lock-memory", 0);
    synth_ = new_fluid_synth(settings_);
    if (!synth_ || fluid_synth_sfload(synth_, font.c_str(), 1) == FLUID_FAILED) {
      DropSynth();
      return false;
    }
    player_ = new_fluid_player(synth_);
    if (!player_ || fluid_player_add_mem(player_, data_.data(), data_.size()) != FLUID_OK ||
        fluid_player_play(player_) != FLUID_OK) {
      DropSynth();
      return false;
    }
    synthMs_ = 0;
    return true;
  }
  void DropSynth() {
    // The player uses the synthesiser and the synthesiser uses the settings, so they go in this
    // order. Null members are skipped, which lets StartSynth call this after a failure at a later
    // stage.
    if (player_) {
      fluid_player_stop(player_);
      delete_fluid_player(player_);
    }
    if (synth_) delete_fluid_synth(synth_);
    if (settings_) delete_fluid_settings(settings_);
    player_ = nullptr;
    synth_ = nullptr;
    settings_ = nullptr;
  }

  std::vector<uint8_t> data_;
  MidiFacts facts_;
  fluid_settings_t* settings_ = nullptr;
  fluid_synth_t* synth_ = nullptr;
  fluid_player_t* player_ = nullptr;
  int64_t synthMs_ = 0;
};

std::string& SoundFontSetting() {
  static std::string path;
  return path;
}

// A path that was set is returned unchecked; if it does not load, StartSynth fails and the play is
// silent. The usual places are tried only when none is set.
std::string SequencerDevice::SoundFont() {
  if (!SoundFontSetting().empty()) return SoundFontSetting();
  static const char* kPlaces[] = {"/usr/share/sounds/sf2/default-GM.sf2",
                                  "/usr/share/sounds/sf2/FluidR3_GM.sf2",
                                  "/usr/share/sounds/sf2/TimGM6mb.sf2"};
  for (const char* p : kPlaces) {
    struct stat st;
    if (stat(p, &st) == 0) return p;
  }
  return std::string();
}

}  // namespace

bool ParseMidi(const uint8_t* data, size_t size, MidiFacts& out) {
  out = MidiFacts{};
  if (size < 14 || Be32(data) != 0x4D546864) return false;  // "MThd"
  uint32_t hlen = Be32(data + 4);
  if (hlen < 6 || hlen > size - 8) return false;
  out.format = Be16(data + 8);
  out.tracks = Be16(data + 10);
  out.division = Be16(data + 12);
  if (out.format > 2 || out.tracks == 0 || out.tracks > kMaxMidiTracks || out.division == 0)
    return false;
  size_t off = 8 + size_t(hlen);
  std::vector<Tempo> tempos;
  uint64_t lastTick = 0;
  uint32_t events = 0;
  int found = 0;
  // Chunks of other kinds are stepped over without counting. A file with fewer tracks than its
  // header says passes as long as it has one.
  while (found < out.tracks && off + 8 <= size) {
    uint32_t id = Be32(data + off), len = Be32(data + off + 4);
    off += 8;
    if (len > size - off) return false;
    if (id == 0x4D54726B) {  // "MTrk"
      uint64_t endTick = 0;
      if (!WalkTrack(data + off, data + off + len, endTick, tempos, events)) return false;
      lastTick = std::max(lastTick, endTick);
      ++found;
    }
    off += len;
  }
  if (found == 0) return false;
  // Several tracks may hold tempo changes. A stable sort keeps those on one tick in file order, so
  // the last of them sets the pace from there.
  std::stable_sort(tempos.begin(), tempos.end(),
                   [](const Tempo& a, const Tempo& b) { return a.tick < b.tick; });
  out.tempoChanges = uint32_t(tempos.size());
  double ms = 0;
  // Top bit set: the high byte is minus the frames per second and the low byte the ticks per
  // frame. 0xE728 gives 25 * 40 = 1000 ticks a second.
  if (out.division & 0x8000) {
    int fps = -int8_t(out.division >> 8);
    int perFrame = out.division & 0xFF;
    if (fps <= 0 || perFrame == 0) return false;
    double rate = (fps == 29 ? 29.97 : fps) * perFrame;
    ms = double(lastTick) * 1000.0 / rate;
  } else {
    uint64_t tick = 0;
    uint32_t us = 500000;
    if (!tempos.empty() && tempos[0].tick == 0) out.firstTempo = tempos[0].usPerQuarter;
    for (const Tempo& t : tempos) {
      if (t.tick >= lastTick) break;
      // Each stretch is timed at the tempo in force before the change. With division 480 and
      // 500000 us, 960 ticks last 960 * 500000 / 1000 / 480 = 1000 ms.
      ms += double(t.tick - tick) * us / 1000.0 / out.division;
      tick = t.tick;
      us = t.usPerQuarter;
    }
    ms += double(lastTick - tick) * us / 1000.0 / out.division;
    if (!tempos.empty() && tempos[0].tick == 0) out.firstTempo = tempos[0].usPerQuarter;
  }
  if (ms > double(0x7FFFFFFF)) return false;
  out.lengthMs = uint32_t(ms + 0.5);
  return true;
}

std::unique_ptr<Device> MakeSequencerDevice() {
  return std::make_unique<SequencerDevice>();
}

}  // namespace platform::mci

namespace platform {
void SetSoundFont(const std::string& hostPath) {
  mci::SoundFontSetting() = hostPath;
}
}  // namespace platform
