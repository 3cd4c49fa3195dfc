// The engine's file routines over the DOS layer.
#include "spelling/enginefile.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"
#include "platform/testkit/testkit.h"
#include "win/kernel.h"

namespace spelling {
namespace {

// Reads a known 2500-byte file back through the engine's open, seek, read and close routines. A
// fault placed on the nth read exposes where a long read is split, and open names and missing
// files are tried separately. Teardown clears the faults, so a test that stops halfway cannot
// leave one for the next.
class EngineFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string bytes(2500, 0);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = char(i * 7);
    ASSERT_TRUE(testkit::WriteHostFile(testkit::DriveC("DATA.BIN"), bytes));
  }
  void TearDown() override { platform::ClearFaults(); }
};

TEST_F(EngineFileTest, ReadsInPiecesOf1024Bytes) {
  uint8_t buffer[2600] = {};
  // The nth read failing shows where the pieces end: 1024, 1024 and 452.
  for (int failing = 1; failing <= 4; ++failing) {
    const HFILE f = OpenFileByName("C:\\DATA.BIN", OF_READ);
    ASSERT_NE(f, HFILE_ERROR);
    // The fourth pass sets no fault, so it alone gets all 2500 bytes.
    if (failing <= 3) platform::FailNth(platform::FAULT_FILE_READ, failing);
    const int32_t expected[] = {0, 1024, 2048, 2500};
    EXPECT_EQ(ReadBlock(f, buffer, 2500), expected[failing - 1]) << failing;
    platform::ClearFaults();
    CloseEngineFile(f);
  }
  // Bytes keep the low eight bits of index times 7: 2499 * 7 = 17493, stored as 85.
  EXPECT_EQ(buffer[2499], uint8_t(2499 * 7));

  const HFILE f = OpenFileByName("C:\\DATA.BIN", OF_READ);
  EXPECT_EQ(ReadExact(f, buffer, 2500), ENGINE_OK);
  EXPECT_EQ(SeekTo(f, 2000, 0), ENGINE_OK);
  EXPECT_EQ(ReadExact(f, buffer, 501), ENGINE_FAILED);  // 500 bytes are left
  EXPECT_EQ(SeekTo(f, 0, 0), ENGINE_OK);
  EXPECT_EQ(ReadOnce(f, buffer, 1500), ENGINE_OK);
  EXPECT_EQ(CloseEngineFile(f), ENGINE_OK);
}

TEST_F(EngineFileTest, RefusesNamesItCannotOpen) {
  EXPECT_EQ(OpenFileByName(nullptr, OF_READ), HFILE_ERROR);
  EXPECT_EQ(OpenFileByName("", OF_READ), HFILE_ERROR);
  EXPECT_EQ(OpenFileByName("C:\\MISSING.DCT", OF_READ), HFILE_ERROR);
  EXPECT_EQ(OpenFileByName(std::string(300, 'A').c_str(), OF_READ), HFILE_ERROR);
  EXPECT_TRUE(FileIsReadable("C:\\DATA.BIN"));
  EXPECT_FALSE(FileIsReadable("C:\\MISSING.DCT"));
  // Neither the refused names nor the two readability checks may leave a handle open.
  EXPECT_EQ(platform::OpenFileHandles(), 0u);
}

}  // namespace
}  // namespace spelling
