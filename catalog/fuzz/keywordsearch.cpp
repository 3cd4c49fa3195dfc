// The keyword search over a subject's string table as a file gives it, before or without the
// reader's checks: any chain, offsets and records searched in bounded time, reading nothing
// outside the pool, every id it reports naming a string of the index.
//
// Input: the kind mask (8), the search text (to its NUL), the head (16), the index count
// (16) and that many entries {next 16, offset 32}, then the pool.
#include <string>
#include <vector>

#include "buildtools/fuzz/fuzzkit.h"
#include "catalog/catalogmessage.h"
#include "catalog/subjectstrings.h"

namespace {

using namespace catalog;

void Run(const uint8_t* data, size_t size) {
  fuzzkit::Input in(data, size);
  const uint8_t mask = in.U8();
  const std::string search = in.Text();
  SubjectStringTable table;
  table.head = in.U16();
  const uint16_t count = in.U16();
  for (uint16_t i = 0; i < count && in.Remaining() > 0; ++i) {
    StringIndexEntry entry;
    entry.next = in.U16();
    entry.offset = in.U32();
    table.index.push_back(entry);
  }
  const std::string_view pool = in.Rest();
  table.pool.assign(pool.begin(), pool.end());
  std::vector<uint16_t> ids;
  const uint16_t found = SearchSubjectRecords(search, mask, table, ids);
  FUZZ_CHECK(found == ids.size());
  FUZZ_CHECK(found <= table.index.size());
  for (uint16_t id : ids) FUZZ_CHECK(id >= 1 && id <= table.index.size());
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  SubjectStringTable t;
  for (const char* text : {"pets, cats", "Cat", "dog"}) AddString(t, text, KIND_KEYWORDS);
  AddString(t, "catalog", KIND_FILE_NAME);
  fuzzkit::Writer w;
  w.U8(KIND_KEYWORDS | KIND_FILE_NAME).Text("cat").U16(t.head).U16(t.IndexCount());
  for (const StringIndexEntry& e : t.index) w.U16(e.next).U32(e.offset);
  w.Bytes(t.pool);
  seeds.push_back({"table", w.Str()});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzzkit::RunWithoutLeaks(data, size, &Run);
}
