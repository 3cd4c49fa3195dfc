// Sound files from outside (shows and catalogs carry them, truncated or with
// lying headers): the wave device opens the file, plays up to 1.5 s of it into
// the sink, which renders every sample it claims, seeks and closes. Positions
// stay within the medium and no device is left open.
//
// Input: the file.
#include <algorithm>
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

std::string Wave(uint16_t format, uint16_t bits, const std::string& data) {
  uint16_t align = uint16_t(bits / 8);
  return "RIFF" + Le32(uint32_t(36 + data.size())) + "WAVEfmt " + Le32(16) + Le16(format) +
         Le16(1) + Le32(8000) + Le32(8000u * align) + Le16(align) + Le16(bits) + "data" +
         Le32(uint32_t(data.size())) + data;
}

void Run(const uint8_t* data, size_t size) {
  std::string path = fuzzkit::Home() + "/h/fuzz.wav";
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return;
  fwrite(data, 1, size, f);
  fclose(f);
  std::string dos = platform::HostToDosPath(path);
  FUZZ_CHECK(!dos.empty());
  MCI_OPEN_PARMS p{};
  p.lpstrElementName = dos.c_str();
  p.lpstrDeviceType = MCI_TYPE_ID(MCI_DEVTYPE_WAVEFORM_AUDIO, 0);
  if (mciSendCommand(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_TYPE_ID | MCI_OPEN_ELEMENT,
                     DWORD_PTR(&p)) != 0)
    return;
  MCIDEVICEID id = p.wDeviceID;
  MCI_STATUS_PARMS s{};
  s.dwItem = MCI_STATUS_LENGTH;
  FUZZ_CHECK(mciSendCommand(id, MCI_STATUS, MCI_STATUS_ITEM, DWORD_PTR(&s)) == 0);
  DWORD length = s.dwReturn;
  MCI_PLAY_PARMS play{0, 0, std::min<DWORD>(length, 1500)};
  FUZZ_CHECK(mciSendCommand(id, MCI_PLAY, MCI_FROM | MCI_TO | MCI_WAIT, DWORD_PTR(&play)) == 0);
  s.dwItem = MCI_STATUS_POSITION;
  FUZZ_CHECK(mciSendCommand(id, MCI_STATUS, MCI_STATUS_ITEM, DWORD_PTR(&s)) == 0);
  FUZZ_CHECK(s.dwReturn == play.dwTo);
  MCI_SEEK_PARMS seek{0, length};
  FUZZ_CHECK(mciSendCommand(id, MCI_SEEK, MCI_TO, DWORD_PTR(&seek)) == 0);
  FUZZ_CHECK(mciSendCommand(id, MCI_CLOSE, MCI_WAIT, 0) == 0);
  FUZZ_CHECK(platform::OpenMediaDevices() == 0);
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  std::string pcm;
  for (int i = 0; i < 64; ++i) pcm += Le16(uint16_t(i * 997));
  seeds.push_back({"pcm16", Wave(1, 16, pcm)});
  seeds.push_back({"pcm8", Wave(1, 8, std::string(100, char(0x80)))});
  seeds.push_back({"alaw", Wave(6, 8, std::string(80, char(0x55)))});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  return fuzzkit::RunWithoutLeaks(data, size, Run);
}
