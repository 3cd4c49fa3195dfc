// The frame store: limits, the rows a frame holds in memory, eviction to the cache file and
// back, the file's layout and name, row copies between memory and files, the damage mark of
// lost rows, and the store's memory blocks.
#include "imaging/framestore.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/byteorder.h"
#include "imaging/framedib.h"
#include "imaging/frameimage.h"
#include "imaging/imagestream.h"
#include "platform/platform.h"
#include "platform/testkit/testkit.h"
#include "win/kernel.h"

namespace imaging {
namespace {

constexpr int32_t kWidth = 400;  // grey rows of 400 bytes
constexpr int32_t kHeight = 1000;

bool FileExists(const char* dosName) {
  return FrameFileExists(dosName);
}

int32_t FreeBuffers(const FrameHeader& f) {
  return int32_t(f.stackEnd - f.stackPosition);
}

class FrameStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(InitFrameStore(nullptr, 1024, 75)); }
  void TearDown() override {
    platform::ClearFaults();
    platform::SetMemoryBudgetForTests(0);
    InitFrameStore(nullptr, 1024, 75);
  }

  // Leaves the memory for a grey frame of kWidth x height to hold `rows` rows (24 at the
  // least) with the cache in the temporary directory, no reserve and all of the rest its
  // share.
  FramePtr FrameWithRows(int32_t rows, int32_t height = kHeight) {
    EXPECT_TRUE(InitFrameStore(nullptr, 0, 100));
    platform::SetMemoryBudgetForTests(0x4000000);
    const uint32_t used = 0x4000000 - GetFreeSpace(0);
    const int64_t need = FrameMinimumNeed(FRAMETYPE_GREY, kWidth, height);
    // A little more than the rows take covers the rounding of the blocks.
    platform::SetMemoryBudgetForTests(
        uint32_t(used + need + int64_t(rows - kFrameMinimumRows) * kWidth + 250));
    FramePtr f = CreateFrame(FRAMETYPE_GREY, kWidth, height, 0);
    platform::SetMemoryBudgetForTests(0);
    return f;
  }

  // Writes each row's index (plus base) into its first byte.
  static void Touch(FrameHeader* f, int32_t first, int32_t last, int32_t base = 0) {
    for (int32_t y = first; y <= last; ++y) LoadFrameLine(f, 0, y, true)[0] = uint8_t(base + y);
  }
};

TEST_F(FrameStoreTest, SizesThatAreRefused) {
  const struct {
    int16_t type;
    int32_t width, height;
    bool made;
  } cases[] = {
      {FRAMETYPE_GREY, 1, 16383, true}, {FRAMETYPE_GREY, 1, 16384, false},
      {FRAMETYPE_GREY, 0, 10, false},   {FRAMETYPE_GREY, 10, 0, false},
      {FRAMETYPE_GREY, -3, 10, false},  {5, 10, 10, false},
      {FRAMETYPE_RGB, 21842, 2, true},  {FRAMETYPE_RGB, 21843, 2, false},
      {FRAMETYPE_CMYK, 16382, 2, true}, {FRAMETYPE_CMYK, 16383, 2, false},
      {FRAMETYPE_MONO, 32767, 3, true}, {FRAMETYPE_GREY, 32768, 3, false},
  };
  for (const auto& c : cases) {
    FramePtr f = CreateFrame(c.type, c.width, c.height, 0);
    EXPECT_EQ(f != nullptr, c.made) << c.type << " " << c.width << "x" << c.height;
  }
  // More than the free memory above the reserve is refused, not tried.
  InitFrameStore(nullptr, 65535, 75);
  EXPECT_EQ(CreateFrame(FRAMETYPE_GREY, 100, 100, 0), nullptr);
}

TEST_F(FrameStoreTest, TheHeaderOfANewFrame) {
  const struct {
    int16_t type;
    uint8_t bpp;
    uint16_t bytesPerRow;
  } cases[] = {{FRAMETYPE_MONO, 0, 2},
               {FRAMETYPE_GREY, 1, 10},
               {FRAMETYPE_INDEXED, 1, 10},
               {FRAMETYPE_RGB, 3, 30},
               {FRAMETYPE_CMYK, 4, 40}};
  for (const auto& c : cases) {
    FramePtr f = CreateFrame(c.type, 10, 3, 0);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(int(f->scalars.bytesPerPixel), c.bpp);
    EXPECT_EQ(int(f->scalars.bytesPerPixelCopy), c.bpp);
    EXPECT_EQ(int(f->scalars.replacementMode), 0);
    EXPECT_EQ(int(f->scalars.width), 10);
    EXPECT_EQ(int(f->scalars.height), 3);
    EXPECT_EQ(int(f->scalars.bytesPerRow), c.bytesPerRow);
    EXPECT_EQ(int(f->scalars.resolution), 75);  // resolution 0
    EXPECT_EQ(int(f->scalars.fillByte), 1);
    EXPECT_EQ(f->unpackedIndex, -1);
    EXPECT_EQ(f->unpackedRow != nullptr, c.type == FRAMETYPE_MONO);
    EXPECT_EQ(GetFrameColorTable(f.get()) != nullptr, c.type == FRAMETYPE_INDEXED);
    EXPECT_EQ(GetFrameBytesPerRow(f.get()), c.bytesPerRow);
    // The scratch row is filled with the fill byte.
    EXPECT_EQ(f->scratchRow[c.bytesPerRow - 1], 1);
  }
  EXPECT_EQ(GetFrameResolution(CreateFrame(FRAMETYPE_GREY, 4, 4, -5).get()), 75);
  EXPECT_EQ(GetFrameResolution(CreateFrame(FRAMETYPE_GREY, 4, 4, 300).get()), 300);
  EXPECT_EQ(GetFrameWidth(nullptr), -1);
  EXPECT_EQ(GetFrameBytesPerRow(nullptr), -1);
  EXPECT_EQ(GetFrameType(nullptr), -1);
}

TEST_F(FrameStoreTest, ASmallFrameReservesTheFewestRowsAndNoCacheFile) {
  FramePtr f = CreateFrame(FRAMETYPE_GREY, kWidth, 10, 0);
  ASSERT_NE(f, nullptr);
  EXPECT_GE(f->firstBlock->bytes, uint32_t(kFrameMinimumRows * kWidth));
  // The stack holds a buffer for each row; the name is had, the file is not.
  EXPECT_EQ(FreeBuffers(*f), 10);
  EXPECT_EQ(int(f->scalars.cacheFile), HFILE_ERROR);
  ASSERT_NE(f->cacheName[0], 0);
  EXPECT_FALSE(FileExists(f->cacheName));
  // Rows outside the frame give the scratch row and damage nothing.
  EXPECT_EQ(LoadFrameLine(f.get(), 0, -1, true), f->scratchRow);
  EXPECT_EQ(LoadFrameLine(f.get(), 0, 10, false), f->scratchRow);
  EXPECT_EQ(GetFrameLine(f.get(), 0, 10, false), f->scratchRow);
  EXPECT_NE(LoadFrameLine(f.get(), 0, 9, false), f->scratchRow);
  EXPECT_FALSE(IsFrameDamaged(f.get()));
  // A row never written comes up zero; with a fill byte, filled.
  EXPECT_EQ(LoadFrameLine(f.get(), 0, 2, false)[kWidth - 1], 0);
  f->scalars.fillByte = 0x7E;
  EXPECT_EQ(LoadFrameLine(f.get(), 5, 3, false)[0], 0x7E);
}

TEST_F(FrameStoreTest, EvictionWritesTheOlderTwelveAndKeepsTheNewest) {
  FramePtr f = FrameWithRows(kFrameMinimumRows);
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(FreeBuffers(*f), kFrameMinimumRows);
  ASSERT_NE(int(f->scalars.cacheFile), HFILE_ERROR);
  Touch(f.get(), 0, 23);
  const uint32_t beeps = platform::MessageBeepCount();
  EXPECT_EQ(LoadFrameLine(f.get(), 0, 24, false)[0], 0);
  for (int32_t y = 0; y < 12; ++y) {
    EXPECT_EQ(f->rowPointers[y], nullptr) << y;
    EXPECT_EQ(f->rowPositions[y], 5u + uint32_t(y) * kWidth) << y;
  }
  for (int32_t y = 12; y <= 24; ++y) EXPECT_NE(f->rowPointers[y], nullptr) << y;
  EXPECT_EQ(platform::MessageBeepCount(), beeps);
  // The file: the signature, each written row at its place, and room for all rows.
  const std::string file = testkit::ReadHostFile(testkit::HostPath(f->cacheName));
  ASSERT_EQ(file.size(), 5u + uint32_t(kHeight) * kWidth + 1);
  EXPECT_EQ(file.substr(0, 5), "CACHE");
  for (int32_t y = 0; y < 12; ++y) EXPECT_EQ(uint8_t(file[5 + y * kWidth]), y);
  // An evicted row comes back as written, in the buffer of an evicted one.
  EXPECT_EQ(LoadFrameLine(f.get(), 0, 3, false)[0], 3);
  EXPECT_FALSE(IsFrameDamaged(f.get()));

  // A row never written that is evicted lands at its place by the formula.
  FramePtr g = FrameWithRows(kFrameMinimumRows);
  ASSERT_NE(g, nullptr);
  for (int32_t y = 500; y <= 524; ++y) LoadFrameLine(g.get(), 0, y, false);
  EXPECT_EQ(g->rowPositions[500], 5u + 500u * kWidth);
  EXPECT_EQ(g->rowPointers[500], nullptr);
}

TEST_F(FrameStoreTest, TheReplacementModeChoosesTheRowsToEvict) {
  const struct {
    uint8_t mode;
    int32_t firstEvicted, lastEvicted;
  } cases[] = {{0, 12, 23}, {1, 0, 11}};
  for (const auto& c : cases) {
    FramePtr f = FrameWithRows(36);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(FreeBuffers(*f), 36);
    f->scalars.replacementMode = c.mode;
    Touch(f.get(), 0, 35);
    LoadFrameLine(f.get(), 0, 36, true);
    for (int32_t y = 0; y <= 35; ++y) {
      const bool evicted = y >= c.firstEvicted && y <= c.lastEvicted;
      EXPECT_EQ(f->rowPointers[y] == nullptr, evicted) << int(c.mode) << " row " << y;
    }
    for (int32_t y = 0; y <= 35; ++y) EXPECT_EQ(LoadFrameLine(f.get(), 0, y, false)[0], y);
  }
}

TEST_F(FrameStoreTest, CacheNamesSkipFilesThatExistAndGoWithTheFrame) {
  FrameStoreSettings& settings = const_cast<FrameStoreSettings&>(GetFrameStoreSettings());
  const std::string directory = settings.cacheDirectory;
  ASSERT_EQ(directory.back(), '\\');
  // A counter that wrapped past 32767 names its file by its absolute value.
  settings.nameCounter = -41;
  FramePtr a = CreateFrame(FRAMETYPE_GREY, 4, 4, 0);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(std::string(a->cacheName), directory + "FRM41.TMP");
  EXPECT_EQ(int(a->scalars.cacheNumber), -41);
  EXPECT_EQ(std::string(MakeFrameCacheName(a.get())), directory + "FRM41.TMP");  // kept
  // A file of the next name is passed over.
  ASSERT_TRUE(testkit::WriteHostFile(testkit::HostPath(directory + "FRM40.TMP"), "taken"));
  FramePtr b = CreateFrame(FRAMETYPE_GREY, 4, 4, 0);
  EXPECT_EQ(std::string(b->cacheName), directory + "FRM39.TMP");
  EXPECT_EQ(GetFrameStoreSettings().nameCounter, -38);
  std::filesystem::remove(testkit::HostPath(directory + "FRM40.TMP"));

  // A frame's own file is deleted with the frame.
  FramePtr c = FrameWithRows(kFrameMinimumRows);
  ASSERT_NE(c, nullptr);
  const std::string name = c->cacheName;
  EXPECT_TRUE(FileExists(name.c_str()));
  c.reset();
  EXPECT_FALSE(FileExists(name.c_str()));
}

TEST_F(FrameStoreTest, DirectoriesThatDoNotFitTheirFieldsAreRefused) {
  const std::string fits = "C:\\" + std::string(60, 'D');
  EXPECT_TRUE(InitFrameStore(fits.c_str(), 0, 75));
  EXPECT_EQ(GetFrameStoreSettings().cacheDirectory, fits);
  // Names in it would pass the 79 characters of the name field.
  const std::string longNames = "C:\\" + std::string(64, 'D');
  EXPECT_FALSE(InitFrameStore(longNames.c_str(), 0, 75));
  EXPECT_TRUE(GetFrameStoreSettings().cacheDirectory.empty());
  const std::string tooLong = "C:\\" + std::string(125, 'D');
  EXPECT_FALSE(InitFrameStore(tooLong.c_str(), 0, 75));
  EXPECT_TRUE(GetFrameStoreSettings().cacheDirectory.empty());
  // Without a directory, frames must fit in memory: the name is not even composed.
  FramePtr f = CreateFrame(FRAMETYPE_GREY, 4, 4, 0);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->cacheName[0], 0);
  EXPECT_EQ(MakeFrameCacheName(f.get()), nullptr);
  EXPECT_EQ(GetFrameStoreSettings().reserveKB, 0);
}

TEST_F(FrameStoreTest, ACacheDriveWithoutRoomOrAFileGivesNoFrame) {
  const std::string base = testkit::Home() + "/smalldrive";
  std::filesystem::create_directories(base);
  ASSERT_TRUE(testkit::AddDrives("Q=" + base +
                                 ",size=" + std::to_string(2 * 1024 * 1024 + 1000 * 100) + "\n"));
  // 2 MB stay free: 100 rows of 400 bytes fit, 1000 do not.
  const size_t files = platform::OpenFileHandles();
  ASSERT_TRUE(InitFrameStore("Q:\\", 0, 100));
  auto limited = [&](int32_t height) {
    platform::SetMemoryBudgetForTests(0x4000000);
    const uint32_t used = 0x4000000 - GetFreeSpace(0);
    platform::SetMemoryBudgetForTests(
        uint32_t(used + FrameMinimumNeed(FRAMETYPE_GREY, kWidth, height) + 250));
    FramePtr f = CreateFrame(FRAMETYPE_GREY, kWidth, height, 0);
    platform::SetMemoryBudgetForTests(0);
    return f;
  };
  EXPECT_NE(limited(200), nullptr);
  EXPECT_EQ(limited(kHeight), nullptr);
  // A directory that is gone, and a drive that is gone.
  ASSERT_TRUE(InitFrameStore("Q:\\GONE", 0, 100));
  EXPECT_EQ(limited(200), nullptr);
  ASSERT_TRUE(InitFrameStore("P:\\", 0, 100));
  EXPECT_EQ(limited(200), nullptr);
  EXPECT_EQ(platform::OpenFileHandles(), files);
}

TEST_F(FrameStoreTest, EachFailedStepOfCreationLeavesNothingBehind) {
  const size_t handles = platform::OpenMemoryHandles();
  const size_t files = platform::OpenFileHandles();
  const auto leftOver = [] {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(testkit::HostPath("C:\\TEMP")))
      if (e.path().filename().string().rfind("FRM", 0) == 0) names.push_back(e.path().string());
    return names;
  };
  const std::vector<std::string> before = leftOver();
  for (platform::FaultKind kind :
       {platform::FAULT_GLOBAL_ALLOC, platform::FAULT_FILE_OPEN, platform::FAULT_FILE_WRITE}) {
    for (int n = 1;; ++n) {
      // The frame is made with the memory for its fewest rows, so that it needs its file.
      platform::SetMemoryBudgetForTests(0x4000000);
      const uint32_t used = 0x4000000 - GetFreeSpace(0);
      ASSERT_TRUE(InitFrameStore(nullptr, 0, 100));
      platform::SetMemoryBudgetForTests(
          uint32_t(used + FrameMinimumNeed(FRAMETYPE_GREY, kWidth, kHeight) + 250));
      const uint32_t passed = platform::FaultPointsPassed(kind);
      platform::FailNth(kind, n);
      FramePtr f = CreateFrame(FRAMETYPE_GREY, kWidth, kHeight, 0);
      const bool reached = platform::FaultPointsPassed(kind) - passed >= uint32_t(n);
      platform::ClearFaults();
      platform::SetMemoryBudgetForTests(0);
      if (!reached) {
        ASSERT_NE(f, nullptr) << kind << " " << n;
        break;
      }
      // A failed allocation fails the frame; a failed file call fails it or, where the call
      // only asked whether a name was taken, leaves a whole frame.
      EXPECT_TRUE(f == nullptr || kind != platform::FAULT_GLOBAL_ALLOC) << n;
      EXPECT_TRUE(f == nullptr || f->scalars.cacheFile != HFILE_ERROR) << kind << " " << n;
      f.reset();
      EXPECT_EQ(platform::OpenMemoryHandles(), handles) << kind << " " << n;
      EXPECT_EQ(platform::OpenFileHandles(), files) << kind << " " << n;
      EXPECT_EQ(leftOver(), before) << kind << " " << n;
    }
  }
}

TEST_F(FrameStoreTest, AFailedEvictionKeepsTheRowsAndMarksTheFrame) {
  FramePtr f = FrameWithRows(kFrameMinimumRows);
  ASSERT_NE(f, nullptr);
  Touch(f.get(), 0, 23);
  const uint32_t beeps = platform::MessageBeepCount();
  platform::FailNth(platform::FAULT_FILE_WRITE, 1);
  EXPECT_EQ(LoadFrameLine(f.get(), 0, 24, true), f->scratchRow);
  EXPECT_EQ(platform::MessageBeepCount(), beeps + 2);  // the eviction's and the row's
  EXPECT_TRUE(IsFrameDamaged(f.get()));
  // Nothing was lost: every row is still in memory and the next eviction works.
  for (int32_t y = 0; y <= 23; ++y) EXPECT_NE(f->rowPointers[y], nullptr);
  EXPECT_NE(LoadFrameLine(f.get(), 0, 24, true), f->scratchRow);
  for (int32_t y = 0; y <= 23; ++y) EXPECT_EQ(LoadFrameLine(f.get(), 0, y, false)[0], y);
  // The damaged frame is neither turned into a DIB nor stored.
  EXPECT_EQ(FrameToDib(f.get(), nullptr), 0);
  FrameImage image;
  FillFrameImageFromFrame(std::move(f), image);
  foundation::ByteWriter out;
  EXPECT_FALSE(WriteFrameImageBody(out, image));
}

TEST_F(FrameStoreTest, AShortCacheReadGivesTheScratchRowOnce) {
  FramePtr f = FrameWithRows(kFrameMinimumRows);
  ASSERT_NE(f, nullptr);
  Touch(f.get(), 0, 24);
  ASSERT_EQ(f->rowPointers[3], nullptr);
  const int32_t free = FreeBuffers(*f);
  platform::FailNth(platform::FAULT_FILE_READ, 1);
  EXPECT_EQ(LoadFrameLine(f.get(), 0, 3, false), f->scratchRow);
  EXPECT_TRUE(IsFrameDamaged(f.get()));
  // The buffer went back, so the row is read again, whole.
  EXPECT_EQ(FreeBuffers(*f), free);
  EXPECT_EQ(f->rowPointers[3], nullptr);
  EXPECT_EQ(LoadFrameLine(f.get(), 0, 3, false)[0], 3);
}

TEST_F(FrameStoreTest, RowCopiesGoBetweenMemoryAndTheFiles) {
  // Each frame has its rows first..first + 11 on disk only and the next 13 in memory.
  auto frame = [&](int32_t first, int32_t base) {
    FramePtr f = FrameWithRows(kFrameMinimumRows);
    if (f) Touch(f.get(), first, first + 24, base);
    return f;
  };
  FramePtr target = frame(12, 100);  // disk 12-23, memory 24-36, 0-11 never written
  FramePtr low = frame(0, 0);        // disk 0-11, memory 12-24
  FramePtr mid = frame(12, 0);       // disk 12-23
  FramePtr high = frame(24, 0);      // disk 24-35
  ASSERT_TRUE(target && low && mid && high);
  const std::vector<uint8_t*> pointers(target->rowPointers, target->rowPointers + kHeight);
  const FrameRowLink recency = *target->sentinel;
  const auto unchanged = [&] {
    EXPECT_EQ(std::vector<uint8_t*>(target->rowPointers, target->rowPointers + kHeight), pointers);
    EXPECT_EQ(target->sentinel->lessRecent, recency.lessRecent);
    EXPECT_EQ(target->sentinel->moreRecent, recency.moreRecent);
    for (int32_t y : {25, 29, 31, 36}) EXPECT_EQ(target->rowPointers[y][0], 100 + y);
  };
  // Disk to disk, memory to disk, disk to memory, memory to memory: the rows in memory stay.
  const struct {
    FrameHeader* source;
    int32_t y;
  } copies[] = {{mid.get(), 15}, {low.get(), 14}, {high.get(), 30}, {low.get(), 24}};
  for (const auto& c : copies) {
    ASSERT_TRUE(CopyFrameRow(c.source, target.get(), c.y)) << c.y;
    unchanged();
  }
  EXPECT_TRUE(target->rowPositions[30] & kFrameRowDirty);
  // From a row on disk and from a row never written into rows never written.
  ASSERT_TRUE(CopyFrameRow(low.get(), target.get(), 4));
  ASSERT_TRUE(CopyFrameRow(high.get(), target.get(), 5));
  for (int32_t y : {15, 14, 30, 24, 4}) EXPECT_EQ(LoadFrameLine(target.get(), 0, y, false)[0], y);
  EXPECT_EQ(LoadFrameLine(target.get(), 0, 5, false)[0], 0);
  EXPECT_FALSE(IsFrameDamaged(target.get()));
  FramePtr narrow = CreateFrame(FRAMETYPE_GREY, kWidth - 1, 30, 0);
  EXPECT_FALSE(CopyFrameRow(low.get(), narrow.get(), 0));
  EXPECT_FALSE(CopyFrameRow(low.get(), target.get(), kHeight));
}

TEST_F(FrameStoreTest, RowBlocksStepDownWhenMemoryIsShort) {
  FrameRowBlock* block = nullptr;
  const int32_t r = kMaxFrameRowBytes / kWidth;  // 163 rows of 400 bytes a piece
  // A block within one piece, and one of two pieces and a part.
  ASSERT_EQ(AllocRowBlock(30, 24, kWidth, &block), 30);
  EXPECT_EQ(block->bytes, 30u * kWidth);
  EXPECT_EQ(block->next, 0);
  FreeGlobalPtr(block);
  ASSERT_EQ(AllocRowBlock(2 * r + 5, 24, kWidth, &block), 2 * r + 5);
  EXPECT_EQ(block->bytes, 2u * 65536 + 5u * kWidth - 8);
  FreeGlobalPtr(block);
  const struct {
    int32_t rows, minimum, failures, granted;
  } cases[] = {
      {2 * r + 5, 24, 1, r + 5},  // r rows fewer
      {r + 30, 24, 1, 30},        // r fewer
      {r + 30, 40, 1, 40},        // down to the minimum for the last try
      {r + 30, 0, 1, r},          // no minimum means a piece's rows
      {10, 24, 0, 10},            // a minimum above the rows becomes the rows
  };
  for (const auto& c : cases) {
    if (c.failures) platform::FailNth(platform::FAULT_GLOBAL_ALLOC, 1);
    EXPECT_EQ(AllocRowBlock(c.rows, c.minimum, kWidth, &block), c.granted)
        << c.rows << " " << c.minimum;
    platform::ClearFaults();
    FreeGlobalPtr(block);
  }
  // Memory for 30 rows: a minimum of 40 gives up, one of 24 takes what the steps reach.
  platform::SetMemoryBudgetForTests(0x4000000);
  const uint32_t used = 0x4000000 - GetFreeSpace(0);
  platform::SetMemoryBudgetForTests(used + 30 * kWidth + 64);
  EXPECT_EQ(AllocRowBlock(r + 30, 40, kWidth, &block), 0);
  EXPECT_EQ(block, nullptr);
  EXPECT_EQ(AllocRowBlock(r + 30, 24, kWidth, &block), 30);
  FreeGlobalPtr(block);
}

TEST_F(FrameStoreTest, GlobalPointersAndSubBuffers) {
  const size_t handles = platform::OpenMemoryHandles();
  void* p = AllocGlobalPtr(20, GMEM_ZEROINIT);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(GlobalSize(HGLOBAL(GlobalHandle(p))), 32u);
  FreeGlobalPtr(p);
  FreeGlobalPtr(nullptr);
  uint8_t* buffers[3] = {};
  ASSERT_TRUE(AllocSubBuffers(buffers, 3, 10, 3));
  EXPECT_EQ(buffers[1] - buffers[0], 32);
  EXPECT_EQ(buffers[2] - buffers[1], 32);
  FreeGlobalPtr(buffers[0]);
  platform::FailNth(platform::FAULT_GLOBAL_ALLOC, 1);
  EXPECT_FALSE(AllocSubBuffers(buffers, 0, 10, 3));
  EXPECT_EQ(platform::OpenMemoryHandles(), handles);
}

TEST_F(FrameStoreTest, OneBitRowsArePackedBackWhenWrittenOnly) {
  FramePtr f = CreateFrame(FRAMETYPE_MONO, 12, 2, 0);
  ASSERT_NE(f, nullptr);
  std::memset(LoadFrameLine(f.get(), 0, 0, true), 0x80, 2);
  std::memset(LoadFrameLine(f.get(), 0, 1, true), 0xFF, 2);
  // Read first, asked again for writing: it is packed back when another row is asked for,
  // the bits past the width clear.
  GetFrameLine(f.get(), 0, 1, false);
  GetFrameLine(f.get(), 3, 1, true)[0] = 0;
  GetFrameLine(f.get(), 0, 0, false);
  EXPECT_EQ(LoadFrameLine(f.get(), 0, 1, false)[0], 0xEF);
  EXPECT_EQ(LoadFrameLine(f.get(), 0, 1, false)[1], 0xF0);
  // A row only read is left packed as it was.
  GetFrameLine(f.get(), 0, 1, false);
  EXPECT_EQ(LoadFrameLine(f.get(), 1, 0, false)[0], 0x80);
  // Writing the packed row drops its unpacked copy.
  GetFrameLine(f.get(), 0, 0, false);
  LoadFrameLine(f.get(), 0, 0, true)[0] = 0x01;
  EXPECT_EQ(GetFrameLine(f.get(), 7, 0, false)[0], 255);
  EXPECT_EQ(GetFrameLine(f.get(), 0, 0, false)[0], 0);
}

}  // namespace
}  // namespace imaging
