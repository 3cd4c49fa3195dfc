// Animation (FLI/FLC) and video (AVI) files from outside: the device of the
// chosen type opens the file, reports its length, shows (decodes) frames
// forward and back and plays a few (a video's sound track decoded with them), and closes. Decoding
// stays bounded in memory and time, positions stay within the medium, and no device or window is
// left.
//
// Input: a byte choosing the device (0 animation, 1 video), a byte of the
// frame to show, then the file.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "buildtools/fuzz/fuzzkit.h"
#include "platform/media.h"
#include "platform/platform.h"
#include "win/windows.h"

namespace {

std::string Le16(uint16_t v) {
  return std::string{char(v & 0xFF), char(v >> 8)};
}
std::string Le32(uint32_t v) {
  return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}

// An FLC of four 8 x 4 frames: a palette and a byte run each.
std::string Flc() {
  std::string frames;
  for (int i = 0; i < 4; ++i) {
    std::string chunks;
    if (i == 0) {
      std::string pal = Le16(1) + std::string(2, 0);
      for (int c = 0; c < 256; ++c) pal += std::string{char(c), char(c), char(255 - c)};
      chunks += Le32(uint32_t(6 + pal.size())) + Le16(4) + pal;
    }
    std::string brun;
    for (int y = 0; y < 4; ++y) brun += std::string{0, 8, char(i * 40)};
    chunks += Le32(uint32_t(6 + brun.size())) + Le16(15) + brun;
    frames += Le32(uint32_t(16 + chunks.size())) + Le16(0xF1FA) + Le16(i == 0 ? 2 : 1) +
              std::string(8, 0) + chunks;
  }
  std::string h = Le32(uint32_t(128 + frames.size())) + Le16(0xAF12) + Le16(4) + Le16(8) + Le16(4) +
                  Le16(8) + Le16(0) + Le32(100);
  return h + std::string(128 - h.size(), 0) + frames;
}

const char* kExtensions[] = {"flc", "avi"};

void Run(const uint8_t* data, size_t size) {
  fuzzkit::Input in(data, size);
  uint32_t kind = in.Below(2);
  uint8_t frame = in.U8();
  std::string_view file = in.Rest();
  std::string path = fuzzkit::Home() + "/h/fuzz." + kExtensions[kind];
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return;
  fwrite(file.data(), 1, file.size(), f);
  fclose(f);
  std::string dos = platform::HostToDosPath(path);
  FUZZ_CHECK(!dos.empty());
  MCI_ANIM_OPEN_PARMS p{};
  p.lpstrElementName = dos.c_str();
  p.lpstrDeviceType = kind ? "avivideo" : MCI_TYPE_ID(MCI_DEVTYPE_ANIMATION, 0);
  p.dwStyle = WS_POPUP;
  DWORD flags = MCI_OPEN_TYPE | MCI_OPEN_ELEMENT | MCI_ANIM_OPEN_WS | (kind ? 0 : MCI_OPEN_TYPE_ID);
  if (mciSendCommand(0, MCI_OPEN, flags, DWORD_PTR(&p)) != 0) return;
  MCIDEVICEID id = p.wDeviceID;
  MCI_STATUS_PARMS s{};
  s.dwItem = MCI_STATUS_LENGTH;
  FUZZ_CHECK(mciSendCommand(id, MCI_STATUS, MCI_STATUS_ITEM, DWORD_PTR(&s)) == 0);
  DWORD length = s.dwReturn;
  {
    FUZZ_CHECK(length > 0);
    // Every frame shown is decoded whole; one pixel of it drawn into a window
    // of one pixel costs little to draw.
    static HWND tiny =
        CreateWindow("static", "", WS_POPUP | WS_VISIBLE, 0, 0, 1, 1, 0, 0, 0, nullptr);
    MCI_ANIM_WINDOW_PARMS w{};
    w.hWnd = tiny;
    FUZZ_CHECK(mciSendCommand(id, MCI_WINDOW, MCI_ANIM_WINDOW_HWND, DWORD_PTR(&w)) == 0);
    MCI_ANIM_RECT_PARMS r{};
    r.rc = RECT{0, 0, 1, 1};
    for (DWORD which : {MCI_ANIM_PUT_SOURCE, MCI_ANIM_PUT_DESTINATION})
      FUZZ_CHECK(mciSendCommand(id, MCI_PUT, MCI_ANIM_RECT | which, DWORD_PTR(&r)) == 0);
    for (DWORD to : {DWORD(frame) % length, length - 1, DWORD(0)}) {
      MCI_SEEK_PARMS seek{0, to};
      FUZZ_CHECK(mciSendCommand(id, MCI_SEEK, MCI_TO, DWORD_PTR(&seek)) == 0);
    }
    MCI_PLAY_PARMS play{0, 0, std::min<DWORD>(length, 3)};
    FUZZ_CHECK(mciSendCommand(id, MCI_PLAY, MCI_FROM | MCI_TO | MCI_WAIT, DWORD_PTR(&play)) == 0);
  }
  FUZZ_CHECK(mciSendCommand(id, MCI_CLOSE, MCI_WAIT, 0) == 0);
  FUZZ_CHECK(platform::OpenMediaDevices() == 0);
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  seeds.push_back({"flc", std::string{0, 2} + Flc()});
  // A clip of frames alone, and one with a sound track the play decodes beside them.
  struct Clip {
    const char* name;
    const char* sound;
  } clips[] = {
      {"avi", ""},
      {"avisound", " -f lavfi -i sine=frequency=440:sample_rate=8000:duration=0.4 -c:a pcm_s16le"}};
  for (const Clip& clip : clips) {
    std::string avi = fuzzkit::Home() + "/h/seed.avi";
    std::string cmd = "ffmpeg -v error -y -f lavfi -i testsrc=size=16x8:rate=10:duration=0.4" +
                      std::string(clip.sound) + " -c:v mjpeg " + avi + " 2>/dev/null";
    if (std::system(cmd.c_str()) != 0) continue;
    if (FILE* f = fopen(avi.c_str(), "rb")) {
      std::string bytes;
      char buf[4096];
      size_t n;
      while ((n = fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
      fclose(f);
      seeds.push_back({clip.name, std::string{1, 1} + bytes});
    }
  }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  return fuzzkit::RunWithoutLeaks(data, size, Run);
}
