// The waveform audio device: one sound file.
#include <sndfile.h>

#include <algorithm>

#include "platform/mmsystem/mci.h"

namespace platform::mci {
namespace {

// What a sound file may hold: more channels or a longer sound than this is
// refused rather than decoded.
constexpr int kMaxChannels = 8;
constexpr int64_t kMaxLengthMs = 24LL * 3600 * 1000;

// Forwards each call to the one SoundFile it holds, whose destructor closes the file with the
// device.
class WaveDevice : public Device {
 public:
  MCIERROR Load(const OpenArgs& args) override { return file_.Open(args.hostPath); }
  UINT Type() const override { return MCI_DEVTYPE_WAVEFORM_AUDIO; }
  int64_t Length() const override { return file_.LengthMs(); }
  bool Render(int64_t fromMs, int64_t toMs, Sound& out) override {
    return file_.Render(fromMs, toMs, out);
  }

 private:
  SoundFile file_;
};

}  // namespace

SoundFile::~SoundFile() {
  if (file_) sf_close(static_cast<SNDFILE*>(file_));
}

// The members are set only after every check has passed; a refused file is closed here and leaves
// them as they were.
MCIERROR SoundFile::Open(const std::string& hostPath) {
  SF_INFO info{};
  SNDFILE* f = sf_open(hostPath.c_str(), SFM_READ, &info);
  if (!f) return MCIERR_INVALID_FILE;
  bool ok = info.samplerate > 0 && info.samplerate <= 384000 && info.channels > 0 &&
            info.channels <= kMaxChannels && info.frames >= 0 && info.seekable;
  // Rounds up, so a single frame at 44100 Hz counts as 1 ms, not 0. Testing ok first keeps a zero
  // rate out of the division.
  int64_t ms = ok ? (int64_t(info.frames) * 1000 + info.samplerate - 1) / info.samplerate : 0;
  if (!ok || ms > kMaxLengthMs) {
    sf_close(f);
    return MCIERR_INVALID_FILE;
  }
  file_ = f;
  rate_ = uint32_t(info.samplerate);
  channels_ = uint16_t(info.channels);
  frames_ = info.frames;
  lengthMs_ = ms;
  return 0;
}

// Appends the frames of the span to out. An empty span, or one past the end, adds nothing and
// still returns true.
bool SoundFile::Render(int64_t fromMs, int64_t toMs, Sound& out) {
  if (!file_ || toMs <= fromMs) return true;
  // Rounds down the same way for both ends, so adjoining spans meet without gap or overlap: at
  // 22050 Hz, 15 ms is frame 330 as an end and as the next start.
  auto frameAt = [&](int64_t ms) { return std::min(frames_, ms * rate_ / 1000); };
  int64_t a = frameAt(std::max<int64_t>(0, fromMs));
  int64_t b = toMs >= lengthMs_ ? frames_ : frameAt(toMs);
  if (b <= a) return true;
  SNDFILE* f = static_cast<SNDFILE*>(file_);
  if (sf_seek(f, sf_count_t(a), SEEK_SET) < 0) return false;
  out.rate = rate_;
  out.channels = channels_;
  size_t base = out.samples.size();
  // Sized in samples, while sf_readf_short counts frames: 100 stereo frames need 200 samples.
  out.samples.resize(base + size_t(b - a) * channels_);
  sf_count_t got = sf_readf_short(f, out.samples.data() + base, sf_count_t(b - a));
  // A file that breaks off early plays silence for what it lacks.
  if (got < b - a) {
    std::fill(out.samples.begin() + long(base + size_t(std::max<sf_count_t>(got, 0)) * channels_),
              out.samples.end(), int16_t(0));
    return false;
  }
  return true;
}

std::unique_ptr<Device> MakeWaveDevice() {
  return std::make_unique<WaveDevice>();
}

}  // namespace platform::mci
