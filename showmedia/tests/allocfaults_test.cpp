// Memory running out at each allocation in turn while a standalone show is opened and its
// first slide's records are read: the show either opens whole or is refused with the
// out-of-memory message, and a refused show leaves nothing open.
#include <gtest/gtest.h>

#include "foundation/filelib.h"
#include "foundation/format.h"
#include "platform/classlib/wnd.h"
#include "platform/display.h"
#include "platform/platform.h"
#include "showmedia/showcontainer.h"
#include "showmedia/tests/archivefixture.h"

namespace {

using namespace showmedia;

// Every test gets its own support directory and show path, so an allocation fault in one test
// can't spoil files another one reads.
class ShowAllocFaultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    foundation::SetMessageModule(AfxGetInstanceHandle());
    platform::ClearMessageBoxScript();
    // GetTempFileName creates the file it names, so the added letter gives a path that is still
    // free for a directory.
    support_ = showmedia_test::NewTempPath() + "D";
    ASSERT_TRUE(foundation::MakeDirectory(support_.c_str()));
    SetSupportDirectory(support_);
    showmedia_test::WriteAllBytes(support_ + "\\velaro.300", std::vector<uint8_t>(300, 0x4D));
    show_ = showmedia_test::NewTempPath();
  }
  void TearDown() override {
    // A fault still armed by a test that ended early is dropped first, or it could strike during
    // the clean-up calls.
    platform::ClearFaults();
    foundation::DeleteFileByName(show_.c_str());
    foundation::DeleteFileByName((support_ + "\\velaro.300").c_str());
    foundation::RemoveDirectoryPath(support_.c_str());
    SetSupportDirectory("");
  }

  // A show of one slide whose record list holds two transitions.
  void WriteShow() {
    ShowArchiveFile out;
    ASSERT_TRUE(OpenShowArchive(show_.c_str(), 0x1001, 0, nullptr, out));
    // The position is taken before the list is written and ends up in recordOffset, which
    // OpenAndRead later seeks to.
    const int32_t slideAt = SeekShowArchive(*out.archive, 0, 1);
    CScriptRecList list;
    list.Add(std::make_unique<CTransitionProps>());
    list.Add(std::make_unique<CTransitionProps>());
    out.archive->WriteObject(&list);
    // The header is loaded before the record list, so the archive's numbering of classes and
    // objects starts afresh here; a reference counted from the list's objects would mean nothing
    // to that reader.
    ResetArchiveMap(*out.archive);
    out.dataOffset = uint32_t(SeekShowArchive(*out.archive, 0, 1));
    CScriptInfo info;
    info.prefs = std::make_unique<CVelaroPrefs>();
    info.slides = std::make_unique<CObArray>();
    auto entry = std::make_unique<CSlideInfo>();
    entry->recordOffset = uint32_t(slideAt);
    info.slides->Add(std::move(entry));
    out.archive->WriteObject(&info);
    CloseShowArchive(out);
  }

  // Opens the show and reads the first slide's records: how many it read (-1: refused).
  int OpenAndRead(int fault) {
    // A successful open leaves its scripted answer unused, so old answers are cleared before the
    // single OK that a refusal consumes.
    platform::ClearMessageBoxScript();
    platform::ScriptMessageBoxAnswer(IDOK);
    const int boxes = platform::MessageBoxCount();
    // Fault 0 arms nothing and gives the plain run; n above 0 fails the nth pool allocation from
    // this point.
    if (fault > 0) platform::FailNth(platform::FAULT_POOL_ALLOC, fault);
    ShowArchiveFile in;
    std::unique_ptr<CScriptInfo> header;
    const bool opened = OpenShowArchive(show_.c_str(), 0, 0, &header, in) != 0;
    int read = -1;
    if (opened) {
      EXPECT_TRUE(header && header->Slide(0)) << fault;
      if (header && header->Slide(0)) {
        SeekShowArchive(*in.archive, int32_t(header->Slide(0)->recordOffset), 0);
        auto records = ReadScriptRecList(*in.archive);
        read = records ? int(records->GetSize()) : -1;
      }
      CloseShowArchive(in);
    } else {
      EXPECT_FALSE(in.archive) << fault;
      EXPECT_FALSE(header) << fault;
      EXPECT_EQ(platform::MessageBoxCount(), boxes + 1) << fault;
      EXPECT_EQ(platform::LastMessageBoxText(), "Out of memory (14:470)") << fault;
    }
    platform::ClearFaults();
    return read;
  }

  std::string support_, show_;
};

// A plain run counts the allocations, then each is failed in turn: 3 points give runs with faults
// 1, 2 and 3. A result of 0 or 1 would be a show opened with records missing.
TEST_F(ShowAllocFaultTest, EachFailedAllocationOpensTheShowWholeOrRefusesIt) {
  WriteShow();
  const auto saved = showmedia_test::ReadAllBytes(show_);
  const uint32_t before = platform::FaultPointsPassed(platform::FAULT_POOL_ALLOC);
  ASSERT_EQ(OpenAndRead(0), 2);
  const uint32_t points = platform::FaultPointsPassed(platform::FAULT_POOL_ALLOC) - before;
  ASSERT_GE(points, 1u);
  bool anyRefused = false;
  for (int n = 1; n <= int(points); ++n) {
    const int read = OpenAndRead(n);
    EXPECT_TRUE(read == 2 || read == -1) << n << ": " << read;
    anyRefused = anyRefused || read < 0;
  }
  // Without at least one refusal the loop would pass even if no fault ever struck.
  EXPECT_TRUE(anyRefused);
  EXPECT_EQ(showmedia_test::ReadAllBytes(show_), saved);
  EXPECT_EQ(OpenAndRead(0), 2);
}

}  // namespace
