// Slide shows read from outside: a standalone show (its trailer, the show header and every
// slide's record list after a seek), a record list on its own, or one property package. A read
// that fails shows its message and hands out nothing; one that succeeds stores again into
// bytes that read back.
//
// Input: one byte choosing the form (0 a standalone show, 1 a record list, 2 a package), then
// the bytes.
#include "showmedia/showarchive.h"

#include <cstring>
#include <memory>
#include <string>

#include "buildtools/fuzz/fuzzkit.h"
#include "platform/classlib/archive.h"
#include "platform/display.h"
#include "showmedia/proppak.h"
#include "showmedia/showcontainer.h"
#include "win/kernel.h"
#include "win/user.h"

namespace {

using namespace showmedia;

std::string TempPath() {
  // With a unique number of 0, GetTempFileName picks an unused name and creates the file, so each
  // caller has to delete it when done.
  char path[144] = {};
  GetTempFileName(0, "shw", 0, path);
  return path;
}

void WriteFile(const std::string& path, std::string_view bytes) {
  OFSTRUCT of{};
  HFILE file = OpenFile(path.c_str(), &of, OF_CREATE | OF_WRITE);
  if (file == HFILE_ERROR) return;
  if (!bytes.empty()) _lwrite(file, bytes.data(), UINT(bytes.size()));
  _lclose(file);
}

void DeleteFile(const std::string& path) {
  OFSTRUCT of{};
  // OF_DELETE removes the file and leaves no open handle, so nothing is closed here.
  OpenFile(path.c_str(), &of, OF_DELETE);
}

// The object stored again must read back.
template <typename T>
void StoreAndReadBack(const T& object, std::span<const CRuntimeClass* const> accepted) {
  const std::string path = TempPath();
  OFSTRUCT of{};
  HFILE file = OpenFile(path.c_str(), &of, OF_CREATE | OF_WRITE);
  if (file == HFILE_ERROR) return;
  {
    // The inner scope ends the archive before _lclose: Close writes out what is still buffered,
    // and that needs the handle open.
    CArchive out(file, CArchive::store);
    out.WriteObject(&object);
    out.Close();
  }
  _lclose(file);
  file = OpenFile(path.c_str(), &of, OF_READ);
  {
    CArchive in(file, CArchive::load);
    auto back = in.ReadObject(accepted);
    // The object was just written by the program's own store code, so a null here means that
    // storing and loading disagree, not that the input was bad.
    FUZZ_CHECK(back != nullptr);
  }
  _lclose(file);
  DeleteFile(path);
}

void ReadStandalone(const std::string& path) {
  ShowArchiveFile container;
  std::unique_ptr<CScriptInfo> header;
  if (!OpenShowArchive(path.c_str(), 0, 0, &header, container)) {
    // A failed open must leave both outputs unset, and the function then returns without calling
    // CloseShowArchive.
    FUZZ_CHECK(!container.archive && !header);
    return;
  }
  FUZZ_CHECK(header != nullptr);
  const int slides = header->slides ? header->slides->GetSize() : 0;
  // The slide count comes from the input, so the cap of 64 bounds the seeks and list reads that
  // one input can cause.
  for (int i = 0; i < slides && i < 64; ++i) {
    const CSlideInfo* slide = header->Slide(i);
    if (!slide) continue;
    // The catch sits inside the loop, so a bad offset or a broken record list ends only that slide
    // and the next one is still tried.
    try {
      SeekShowArchive(*container.archive, int32_t(slide->recordOffset), 0);
      auto list = ReadScriptRecList(*container.archive);
    } catch (const CArchiveException&) {
    }
  }
  CloseShowArchive(container);
}

void ReadOne(const std::string& path, int form) {
  // The same table limits the first read and the read back, so a class accepted once is accepted
  // again.
  static const CRuntimeClass* const packages[] = {
      RUNTIME_CLASS(CPropPak),        RUNTIME_CLASS(CMCIProps),     RUNTIME_CLASS(CAVIProps),
      RUNTIME_CLASS(CAnimationProps), RUNTIME_CLASS(CBKSoundProps), RUNTIME_CLASS(CFGSoundProps),
      RUNTIME_CLASS(CTransitionProps)};
  OFSTRUCT of{};
  HFILE file = OpenFile(path.c_str(), &of, OF_READ);
  if (file == HFILE_ERROR) return;
  // An archive exception is an expected outcome for arbitrary bytes. The archive is declared
  // inside the try, so it is destroyed before the handle is closed below.
  try {
    CArchive in(file, CArchive::load);
    if (form == 1) {
      // A null result is allowed here and simply ends the round; only a list that was read is
      // stored again.
      if (auto list = ReadScriptRecList(in)) {
        static const CRuntimeClass* const lists[] = {RUNTIME_CLASS(CScriptRecList)};
        StoreAndReadBack(*list, lists);
      }
    } else if (auto package = in.ReadObject(packages)) {
      StoreAndReadBack(*package, packages);
    }
  } catch (const CArchiveException&) {
  }
  _lclose(file);
}

void Body(const uint8_t* data, size_t size) {
  fuzzkit::Input input(data, size);
  // Any first byte selects a form through the remainder: 5 gives 2, a package.
  const int form = input.U8() % 3;
  const std::string path = TempPath();
  WriteFile(path, input.Rest());
  platform::ClearMessageBoxScript();
  // Failed reads show message boxes, and the queued OK answers reply to them with nobody present.
  // The queue is cleared before and after, so unused answers do not reach the next input.
  for (int i = 0; i < 8; ++i) platform::ScriptMessageBoxAnswer(IDOK);
  if (form == 0)
    ReadStandalone(path);
  else
    ReadOne(path, form);
  platform::ClearMessageBoxScript();
  DeleteFile(path);
}

// The archive works on a file handle, so the object goes through a temporary file whose bytes are
// then read back whole.
std::string StoreToString(const CObject& object, bool trailer) {
  const std::string path = TempPath();
  OFSTRUCT of{};
  HFILE file = OpenFile(path.c_str(), &of, OF_CREATE | OF_WRITE);
  {
    CArchive out(file, CArchive::store);
    out.WriteObject(&object);
    if (trailer) {
      out.WriteDWord(0);
      out.Write("KVTP", 4);
    }
    out.Close();
  }
  _lclose(file);
  std::string bytes;
  file = OpenFile(path.c_str(), &of, OF_READ);
  char chunk[4096];
  // _lread returns 0 at the end of the file and HFILE_ERROR on failure; both must stop the loop
  // before n is used as a length.
  for (UINT n; (n = _lread(file, chunk, sizeof chunk)) != 0 && n != UINT(HFILE_ERROR);)
    bytes.append(chunk, n);
  _lclose(file);
  DeleteFile(path);
  return bytes;
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  fuzzkit::Start();
  CScriptRecList list;
  auto rec = std::make_unique<CSlideRec>();
  BITMAPINFOHEADER h{};
  h.biSize = 40;
  h.biWidth = 8;
  h.biHeight = 2;
  h.biPlanes = 1;
  h.biBitCount = 4;
  // The image is a packed bitmap: a 40-byte header, 16 colours of 4 bytes (64), and 2 rows of 8
  // pixels at 4 bits, 4 bytes each (8). The fill comes first, because the header is then copied
  // over its first 40 bytes.
  rec->image.assign(40 + 64 + 8, 0x11);
  std::memcpy(rec->image.data(), &h, 40);
  list.Add(std::move(rec));
  list.Add(std::make_unique<CTransitionProps>());
  auto link = std::make_unique<CHyperlinkRec>();
  link->kind = CHyperlinkRec::kindMedia;
  link->media = std::make_unique<CMCIProps>();
  list.Add(std::move(link));
  auto avi = std::make_unique<CAVIProps>();
  avi->SetDisplayRectFields(RECT{1, 2, 3, 4});
  list.Add(std::move(avi));
  // The leading character is the form byte that Body takes off before writing the rest to its
  // file.
  seeds.push_back({"recordlist", std::string(1, '\1') + StoreToString(list, false)});
  CTransitionProps t;
  seeds.push_back({"transition", std::string(1, '\2') + StoreToString(t, false)});
  CScriptInfo info;
  info.width = 640;
  info.height = 480;
  info.prefs = std::make_unique<CVelaroPrefs>();
  info.slides = std::make_unique<CObArray>();
  auto slide = std::make_unique<CSlideInfo>();
  slide->name = "1.  Untitled";
  info.slides->Add(std::move(slide));
  // The header at offset 1 of the show (after the form byte is taken away: 0).
  std::string show = StoreToString(info, false);
  // The two bytes "MZ" stand in front of the stored header, so it begins at offset 2, the value
  // appended below. The file ends with that 4-byte offset and then "KVTP", which is how the header
  // is found from the end.
  std::string standalone = "MZ" + show;
  const uint32_t at = 2;
  standalone.append(reinterpret_cast<const char*>(&at), 4);
  standalone += "KVTP";
  seeds.push_back({"standalone", std::string(1, '\0') + standalone});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  return fuzzkit::RunWithoutLeaks(data, size, &Body);
}
