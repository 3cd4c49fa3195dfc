// Standalone shows as the player reads them: the trailer and the show header of the file, then
// the slides the running show asks for, with indices in and beyond the slide table. A file that
// holds no show gives nothing; every slide read gives a record list or nothing.
#include <cstdint>
#include <string>

#include "buildtools/fuzz/fuzzkit.h"
#include "platform/classlib/archive.h"
#include "platform/display.h"
#include "player/player.h"
#include "showmedia/proppak.h"
#include "showmedia/showarchive.h"
#include "win/kernel.h"
#include "win/user.h"

namespace {

std::string TempPath() {
  char path[144] = {};
  GetTempFileName(0, "vel", 0, path);
  return path;
}

void WriteFile(const std::string& path, std::string_view bytes) {
  OFSTRUCT of{};
  HFILE file = OpenFile(path.c_str(), &of, OF_CREATE | OF_WRITE);
  if (file == HFILE_ERROR) return;
  if (!bytes.empty()) _lwrite(file, bytes.data(), UINT(bytes.size()));
  _lclose(file);
}

void Body(const uint8_t* data, size_t size) {
  const std::string path = TempPath();
  WriteFile(path, std::string_view(reinterpret_cast<const char*>(data), size));
  platform::ClearMessageBoxScript();
  for (int i = 0; i < 8; ++i) platform::ScriptMessageBoxAnswer(IDOK);
  if (auto show = player::OpenPlayerShow(path, 0)) {
    const int slides = show->slides ? show->slides->GetSize() : 0;
    for (int i = -2; i < slides + 2 && i < 64; ++i) player::LoadPlayerSlide(int16_t(i));
    player::LoadPlayerSlide(int16_t(0x7FFF));
  } else {
    FUZZ_CHECK(player::LoadPlayerSlide(0) == nullptr);
  }
  player::ClosePlayerShow();
  FUZZ_CHECK(player::LoadPlayerSlide(0) == nullptr);
  platform::ClearMessageBoxScript();
  OFSTRUCT of{};
  OpenFile(path.c_str(), &of, OF_DELETE);
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  // A stand-in program, two slides' record lists, the header naming them, the trailer.
  fuzzkit::Start();
  using namespace showmedia;
  const std::string path = TempPath();
  OFSTRUCT of{};
  HFILE file = OpenFile(path.c_str(), &of, OF_CREATE | OF_WRITE);
  _lwrite(file, "MZ", 2);
  uint32_t header = 0;
  {
    CArchive out(file, CArchive::store);
    CScriptInfo info;
    info.width = 640;
    info.height = 480;
    info.colours = 256;
    info.prefs = std::make_unique<CVelaroPrefs>();
    info.slides = std::make_unique<CObArray>();
    for (int i = 0; i < 2; ++i) {
      auto slide = std::make_unique<CSlideInfo>();
      slide->name = "Slide";
      slide->slideNumber = uint16_t(i);
      slide->recordOffset = uint32_t(SeekShowArchive(out, 0, 1));
      info.slides->Add(std::move(slide));
      CScriptRecList list;
      auto props = std::make_unique<CTransitionProps>();
      props->SetAdvance(int16_t(i));
      list.Add(std::move(props));
      out.WriteObject(&list);
      ResetArchiveMap(out);
    }
    header = uint32_t(SeekShowArchive(out, 0, 1));
    out.WriteObject(&info);
    out.WriteDWord(header);
    out.Write("KVTP", 4);
    out.Close();
  }
  _lclose(file);
  std::string bytes;
  file = OpenFile(path.c_str(), &of, OF_READ);
  char chunk[4096];
  for (UINT n; (n = _lread(file, chunk, sizeof chunk)) != 0 && n != UINT(HFILE_ERROR);)
    bytes.append(chunk, n);
  _lclose(file);
  OpenFile(path.c_str(), &of, OF_DELETE);
  seeds.push_back({"twoslides", bytes});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  return fuzzkit::RunWithoutLeaks(data, size, &Body);
}
