// The CD audio device: the WAVE files of one folder, in name order, are the
// disc's tracks, played one after another.
#include <dirent.h>
#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/media.h"
#include "platform/mmsystem/mci.h"
#include "platform/platform.h"

namespace platform {
namespace {
// Picks the folder that stands for the disc and lays its files end to end on one millisecond
// timeline. Load opens the files and records where each track starts; TrackStart and Render only
// read those tables, so Load has to succeed first. Render cuts a request at the track borders and
// asks each SoundFile for its piece in that file's own time.
std::string& FolderSetting() {
  static std::string folder;
  return folder;
}
}  // namespace

void SetCdAudioFolder(const std::string& hostFolder) {
  FolderSetting() = hostFolder;
}

// The first non-empty source wins: the folder set by the program, the environment variable, the
// configuration entry, then a folder under the home directory.
std::string CdAudioFolder() {
  if (!FolderSetting().empty()) return FolderSetting();
  if (const char* env = std::getenv("INKSTRA_CDAUDIO"); env && *env) return env;
  std::string configured = ConfigString("Media", "CDAudio", "");
  if (!configured.empty()) return configured;
  return HomeDir() + "/cdaudio";
}

namespace mci {
namespace {

constexpr int kMaxTracks = 99;

class CdAudioDevice : public Device {
 public:
  MCIERROR Load(const OpenArgs&) override {
    std::string folder = CdAudioFolder();
    DIR* dir = opendir(folder.c_str());
    if (!dir) return MCIERR_DEVICE_NOT_READY;
    std::vector<std::string> names;
    while (dirent* d = readdir(dir)) {
      std::string n = d->d_name;
      if (n.size() > 4 && strcasecmp(n.c_str() + n.size() - 4, ".wav") == 0) names.push_back(n);
    }
    closedir(dir);
    // readdir gives no set order. The sort compares bytes, so 10.wav comes before 2.wav, and it
    // must precede the cut to kMaxTracks for the first 99 names to be kept.
    std::sort(names.begin(), names.end());
    if (names.empty()) return MCIERR_DEVICE_NOT_READY;
    if (names.size() > size_t(kMaxTracks)) names.resize(kMaxTracks);
    int64_t start = 0;
    for (const std::string& n : names) {
      auto t = std::make_unique<SoundFile>();
      if (MCIERROR err = t->Open(folder + "/" + n)) return err;
      starts_.push_back(start);
      start += t->LengthMs();
      tracks_.push_back(std::move(t));
    }
    length_ = start;
    return 0;
  }
  UINT Type() const override { return MCI_DEVTYPE_CD_AUDIO; }
  int64_t Length() const override { return length_; }
  int Tracks() const override { return int(tracks_.size()); }
  // A number out of range gives the disc's length, so with 3 tracks TrackStart(4) is the end of
  // track 3.
  int64_t TrackStart(int track) const override {
    return track >= 1 && track <= Tracks() ? starts_[size_t(track - 1)] : length_;
  }
  bool Render(int64_t fromMs, int64_t toMs, Sound& out) override {
    bool ok = true;
    for (size_t i = 0; i < tracks_.size(); ++i) {
      int64_t a = std::max(fromMs, starts_[i]);
      int64_t b = std::min(toMs, starts_[i] + tracks_[i]->LengthMs());
      if (b <= a) continue;
      // Tracks of another format than the first one rendered are not joined.
      Sound part;
      // With tracks of 3000 and 5000 ms, a request for [2500, 3500) takes 2500 to 3000 of the
      // first and 0 to 500 of the second. Render stands before "&& ok" so that later tracks are
      // still rendered after one has failed.
      ok = tracks_[i]->Render(a - starts_[i], b - starts_[i], part) && ok;
      if (out.samples.empty()) {
        out = std::move(part);
      } else if (part.rate == out.rate && part.channels == out.channels) {
        out.samples.insert(out.samples.end(), part.samples.begin(), part.samples.end());
      }
    }
    return ok;
  }

 private:
  std::vector<std::unique_ptr<SoundFile>> tracks_;
  std::vector<int64_t> starts_;
  int64_t length_ = 0;
};

}  // namespace

std::unique_ptr<Device> MakeCdAudioDevice() {
  return std::make_unique<CdAudioDevice>();
}

}  // namespace mci
}  // namespace platform
