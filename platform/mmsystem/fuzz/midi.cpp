// Standard MIDI files from outside (shows and catalogs carry them): the
// sequencer opens the file, walks every track for its length and tempo map,
// plays a stretch, seeks and closes. Whatever the chunk lengths and events
// claim, the length is within the 32-bit range, positions stay within it, and
// no device is left open.
//
// Input: the file.
#include <algorithm>
#include <string>

#include "buildtools/fuzz/fuzzkit.h"
#include "platform/media.h"
#include "platform/platform.h"
#include "win/windows.h"

namespace {

std::string Be32(uint32_t v) {
  return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

std::string Smf(const std::string& track) {
  return std::string("MThd\0\0\0\x06\0\0\0\x01\0\x60", 14) + "MTrk" + Be32(uint32_t(track.size())) +
         track;
}

void Run(const uint8_t* data, size_t size) {
  std::string path = fuzzkit::Home() + "/h/fuzz.mid";
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return;
  fwrite(data, 1, size, f);
  fclose(f);
  std::string dos = platform::HostToDosPath(path);
  FUZZ_CHECK(!dos.empty());
  MCI_OPEN_PARMS p{};
  p.lpstrDeviceType = MCI_TYPE_ID(MCI_DEVTYPE_SEQUENCER, 0);
  p.lpstrElementName = dos.c_str();
  if (mciSendCommand(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_TYPE_ID | MCI_OPEN_ELEMENT,
                     DWORD_PTR(&p)) != 0)
    return;
  MCIDEVICEID id = p.wDeviceID;
  MCI_STATUS_PARMS s{};
  s.dwItem = MCI_STATUS_LENGTH;
  FUZZ_CHECK(mciSendCommand(id, MCI_STATUS, MCI_STATUS_ITEM, DWORD_PTR(&s)) == 0);
  DWORD length = s.dwReturn;
  FUZZ_CHECK(length <= 0x7FFFFFFFu);
  MCI_PLAY_PARMS play{0, length / 2, length};
  FUZZ_CHECK(mciSendCommand(id, MCI_PLAY, MCI_FROM | MCI_TO, DWORD_PTR(&play)) == 0);
  platform::ClockAdvance(std::min<DWORD>(length / 4, 1000));
  s.dwItem = MCI_STATUS_POSITION;
  FUZZ_CHECK(mciSendCommand(id, MCI_STATUS, MCI_STATUS_ITEM, DWORD_PTR(&s)) == 0);
  FUZZ_CHECK(s.dwReturn >= length / 2 && s.dwReturn <= length);
  MCI_SEEK_PARMS seek{0, length};
  FUZZ_CHECK(mciSendCommand(id, MCI_SEEK, MCI_TO, DWORD_PTR(&seek)) == 0);
  FUZZ_CHECK(mciSendCommand(id, MCI_CLOSE, MCI_WAIT, 0) == 0);
  FUZZ_CHECK(platform::OpenMediaDevices() == 0);
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  const std::string note("\x00\x90\x3C\x40\x60\x3C\x00", 7), end("\x00\xFF\x2F\x00", 4);
  seeds.push_back({"notes", Smf(note + note + end)});
  seeds.push_back({"tempo", Smf(std::string("\x00\xFF\x51\x03\x03\xD0\x90", 7) + note +
                                std::string("\x60\xFF\x51\x03\x0F\x42\x40", 7) + note +
                                std::string("\x00\xF0\x02\x7E\xF7", 5) + end)});
  std::string smpte = Smf(std::string("\x83\x74\xC0\x05", 4) + end);
  smpte[12] = char(0xE7);
  smpte[13] = 0x28;
  seeds.push_back({"smpte", smpte});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  return fuzzkit::RunWithoutLeaks(data, size, Run);
}
