// Memory running out at each allocation in turn while a subject is read, extended, searched and
// saved: every step either does its whole work or reports that it did not, and nothing it
// reports as done is half done.
#include <gtest/gtest.h>

#include "catalog/catalogsubject.h"
#include "catalog/subjectfile.h"
#include "catalog/subjectstrings.h"
#include "catalog/tests/catalogfixture.h"
#include "platform/platform.h"

namespace catalog {
namespace {

using namespace fixtures;
using CatalogAllocFaultTest = CatalogTest;

const char kPath[] = "C:\\TEMP\\ANIMALS.MED";

struct Outcome {
  bool read = false;
  int16_t added = -1;
  uint16_t found = 0;
  bool written = false;
};

// One pass over the subject on disk; with fault the n-th allocation of the pass fails.
Outcome RunPass(int fault) {
  Outcome o;
  CatalogSubject s;
  ResetSubject(s, "Animals");
  s.directory = "C:\\TEMP";
  s.fileName = "ANIMALS.MED";
  if (fault > 0) platform::FailNth(platform::FAULT_POOL_ALLOC, fault);
  o.read = ReadSubjectFile(s, kPath);
  if (o.read) {
    EXPECT_EQ(s.files.size(), 2u) << fault;
    o.added =
        AddFileEntry(s, "C:\\ART\\C.DRW", 2, "", "cat", "a cat", -1, 0, true, "", EntrySettings{});
    if (o.added >= 0) {
      EXPECT_EQ(s.files.size(), 3u) << fault;
      EXPECT_STREQ(StringText(s.strings, s.files[size_t(o.added)].nameId), "C.DRW") << fault;
      EXPECT_STREQ(StringText(s.strings, s.files[size_t(o.added)].keywordsId), "cat") << fault;
    } else {
      EXPECT_EQ(s.files.size(), 2u) << fault;  // nothing of the entry stays behind
    }
    std::vector<uint16_t> ids;
    o.found = SearchSubjectRecords("ant", KIND_KEYWORDS, s.strings, ids);
    EXPECT_EQ(ids.size(), o.found) << fault;
  }
  platform::ClearFaults();
  CloseSubjectFile(s);
  return o;
}

TEST_F(CatalogAllocFaultTest, EachFailedAllocationLeavesASoundSubject) {
  {
    CatalogSubject s;
    ResetSubject(s, "Animals");
    s.directory = "C:\\TEMP";
    s.fileName = "ANIMALS.MED";
    ASSERT_EQ(AddFileEntry(s, "C:\\ART\\B.DRW", 2, "", "bee", "", -1, 0, true, "", {}), 0);
    ASSERT_EQ(AddFileEntry(s, "C:\\ART\\A.DRW", 2, "", "ant", "an ant", -1, 0, true, "", {}), 0);
    ASSERT_EQ(AddSymbolEntry(s, 0, "Leg", "", "ant, Leg", "", 1, 1, "", {}), 0);
    ASSERT_TRUE(WriteSubjectFile(s));
    CloseSubjectFile(s);
  }
  const std::string saved = File(kPath);

  const uint32_t before = platform::FaultPointsPassed(platform::FAULT_POOL_ALLOC);
  const Outcome clean = RunPass(0);
  const uint32_t points = platform::FaultPointsPassed(platform::FAULT_POOL_ALLOC) - before;
  ASSERT_TRUE(clean.read);
  ASSERT_GE(clean.added, 0);
  ASSERT_GE(clean.found, 1u);
  ASSERT_GT(points, 3u);

  bool anyRefused = false;
  for (int n = 1; n <= int(points); ++n) {
    const Outcome o = RunPass(n);
    anyRefused = anyRefused || !o.read || o.added < 0;
    EXPECT_EQ(File(kPath), saved) << n;  // reading and adding change nothing on disk
  }
  EXPECT_TRUE(anyRefused);

  // Saving with memory short at each step: a save reported as done reads back whole.
  const auto savePass = [&](int fault) {
    CatalogSubject s;
    ResetSubject(s, "Animals");
    EXPECT_TRUE(ReadSubjectFile(s, kPath)) << fault;
    EXPECT_GE(AddFileEntry(s, "C:\\ART\\C.DRW", 2, "", "cat", "", -1, 0, true, "", {}), 0);
    if (fault > 0) platform::FailNth(platform::FAULT_POOL_ALLOC, fault);
    const bool written = WriteSubjectFile(s);
    platform::ClearFaults();
    CloseSubjectFile(s);
    CatalogSubject back;
    ResetSubject(back, "Animals");
    const bool readBack = ReadSubjectFile(back, kPath);
    if (written) {
      EXPECT_TRUE(readBack) << fault;
      EXPECT_EQ(back.files.size(), 3u) << fault;
    }
    CloseSubjectFile(back);
    EXPECT_TRUE(testkit::WriteHostFile(testkit::HostPath(kPath), saved));
    return written;
  };
  const uint32_t beforeSave = platform::FaultPointsPassed(platform::FAULT_POOL_ALLOC);
  ASSERT_TRUE(savePass(0));
  const uint32_t savePoints = platform::FaultPointsPassed(platform::FAULT_POOL_ALLOC) - beforeSave;
  for (int n = 1; n <= int(savePoints); ++n) (void)savePass(n);
  EXPECT_EQ(RunPass(0).added, clean.added);
}

}  // namespace
}  // namespace catalog
