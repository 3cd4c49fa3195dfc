// Subject files from shared catalogs and CDs: any bytes read in bounded time; what reads holds
// together (a sound string table, every id of the entries naming a string), takes changes, and
// is written as a file that reads back with the same entries.
//
// Input: the subject file.
#include "catalog/subjectfile.h"

#include <cstdio>
#include <string>

#include "buildtools/fuzz/fuzzkit.h"
#include "catalog/fuzz/putfile.h"
#include "catalog/upcalls.h"

namespace {

using namespace catalog;

void Run(const uint8_t* data, size_t size) {
  CatalogUpcalls calls;
  calls.messageBox = [](const char*, const char*, uint16_t, HWND) -> int16_t { return IDNO; };
  calls.beep = [] {};
  const CatalogUpcalls before = SetCatalogUpcalls(calls);
  catalogfuzz::PutDriveCFile("FUZZ.MED",
                             std::string_view(reinterpret_cast<const char*>(data), size));
  CatalogSubject subject;
  ResetSubject(subject, "Fuzz");
  if (ReadSubjectFile(subject, "C:\\FUZZ.MED")) {
    FUZZ_CHECK(CheckStringTable(subject.strings));
    FUZZ_CHECK(EntriesNameLiveStrings(subject));
    const size_t files = subject.files.size();
    AddFileEntry(subject, "C:\\ART\\NEW.DRW", 2, "", "fuzz", "", -1, 0, true, "", {});
    if (files) RemoveFileEntry(subject, 0, false);
    FUZZ_CHECK(CheckStringTable(subject.strings));
    FUZZ_CHECK(EntriesNameLiveStrings(subject));
    const size_t kept = subject.files.size();
    if (WriteSubjectFile(subject)) {
      CloseSubjectFile(subject);
      CatalogSubject back;
      ResetSubject(back, "Fuzz");
      FUZZ_CHECK(ReadSubjectFile(back, "C:\\FUZZ.MED"));
      FUZZ_CHECK(back.files.size() == kept);
      FUZZ_CHECK(back.strings.freeHead == 0);
      CloseSubjectFile(back);
    }
  }
  CloseSubjectFile(subject);
  SetCatalogUpcalls(before);
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  CatalogUpcalls calls;
  calls.messageBox = [](const char*, const char*, uint16_t, HWND) -> int16_t { return IDNO; };
  const CatalogUpcalls before = SetCatalogUpcalls(calls);
  CatalogSubject s;
  ResetSubject(s, "Animals");
  seeds.push_back({"empty", [&] {
                     const std::vector<uint8_t> b = SubjectFileBytes(s);
                     return std::string(b.begin(), b.end());
                   }()});
  AddFileEntry(s, "C:\\ART\\CAT.DRW", 2, "CAT", "pets, cat", "a cat", -1, 0, true, "", {});
  AddFileEntry(s, "C:\\ART\\DOG.DRW", 2, "", "pets", "", -1, 0, true, "", {});
  AddSymbolEntry(s, 0, "Tail", "", "CAT.DRW, Tail", "", 1, 0, "", {});
  AddSymbolEntry(s, 1, "Bone", "BONE", "", "white", 1, 1, "", {});
  RemoveFileEntry(s, 0, false);
  AddFileEntry(s, "C:\\ART\\OWL.WMF", 6, "", "bird", "", -1, 0, true, "", {});
  s.modified = false;  // keeps the free entries in the seed
  const std::vector<uint8_t> bytes = SubjectFileBytes(s);
  seeds.push_back({"entries", std::string(bytes.begin(), bytes.end())});
  SetCatalogUpcalls(before);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzzkit::RunWithoutLeaks(data, size, &Run);
}
