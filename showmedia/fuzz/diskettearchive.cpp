// Master diskette archives read from outside: split onto a fixed folder (every member header,
// name and size taken from the bytes), or appended to. Whatever the bytes, the split writes only
// within its pieces and its messages end it; an append refuses a header that is not the format's.
//
// Input: one byte choosing the form (0 split, 1 append), then the master archive's bytes.
#include <string>

#include "buildtools/fuzz/fuzzkit.h"
#include "foundation/filelib.h"
#include "platform/display.h"
#include "showmedia/diskettes.h"
#include "showmedia/showcontainer.h"
#include "win/kernel.h"
#include "win/user.h"

namespace {

using namespace showmedia;

const char* const kDir = "C:\\DISKFUZZ";

void WriteFile(const std::string& path, std::string_view bytes) {
  OFSTRUCT of{};
  HFILE file = OpenFile(path.c_str(), &of, OF_CREATE | OF_WRITE);
  if (file == HFILE_ERROR) return;
  if (!bytes.empty()) _lwrite(file, bytes.data(), UINT(bytes.size()));
  _lclose(file);
}

void Prepare() {
  static bool done = false;
  if (done) return;
  done = true;
  foundation::MakeDirectory(kDir);
  WriteFile(std::string(kDir) + "\\loadshow.100", "loader");
  WriteFile(std::string(kDir) + "\\A.WAV", std::string(3000, 'a'));
  SetSupportDirectory(kDir);
}

void Body(const uint8_t* data, size_t size) {
  fuzzkit::Input input(data, size);
  const int form = input.U8() % 2;
  const std::string master = std::string(kDir) + "\\MASTER.TMP";
  WriteFile(master, input.Rest());
  platform::ClearMessageBoxScript();
  for (int i = 0; i < 8; ++i) platform::ScriptMessageBoxAnswer(IDOK);
  DisketteJob job;
  if (form == 0) {
    (void)WriteDisketteArchive(master.c_str(), "SHOW", kDir, job);
    for (uint16_t disk = 1; disk < 4; ++disk)
      foundation::DeleteFileByName(ArchivePieceName(kDir, "SHOW", disk).c_str());
    foundation::DeleteFileByName((std::string(kDir) + "\\loadshow.exe").c_str());
  } else {
    uint16_t error = 0;
    const uint32_t at =
        AppendArchiveFile(master.c_str(), (std::string(kDir) + "\\A.WAV").c_str(), &error, job);
    FUZZ_CHECK(at == 0 || at >= kArchiveHeaderSize);
  }
  platform::ClearMessageBoxScript();
  foundation::DeleteFileByName(master.c_str());
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  fuzzkit::Start();
  Prepare();
  const std::string master = std::string(kDir) + "\\SEED.TMP";
  DisketteJob job;
  uint16_t error = 0;
  (void)AppendArchiveFile(master.c_str(), (std::string(kDir) + "\\A.WAV").c_str(), &error, job);
  OFSTRUCT of{};
  HFILE file = OpenFile(master.c_str(), &of, OF_READ);
  std::string bytes(8192, '\0');
  bytes.resize(_lread(file, bytes.data(), UINT(bytes.size())));
  _lclose(file);
  foundation::DeleteFileByName(master.c_str());
  seeds.push_back({"split", std::string(1, '\0') + bytes});
  seeds.push_back({"append", std::string(1, '\1') + bytes});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  Prepare();
  return fuzzkit::RunWithoutLeaks(data, size, &Body);
}
