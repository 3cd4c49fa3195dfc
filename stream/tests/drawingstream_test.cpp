/*
 * Drives the drawing stream through opening, nested chunks, block reading and writing, error
 * reports, yields and object references. Most tests build a RIFF form in memory or write one
 * through the stream, then read it back and check both the data and the error code. Handlers
 * registered in a task registry record what the stream reports, and since they are plain functions
 * they keep their counts in globals. The fixture makes a new registry and clears those globals
 * before each test, so a count is valid within one test only.
 */
#include "stream/drawingstream.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "foundation/filelib.h"
#include "foundation/taskregistry.h"
#include "platform/platform.h"
#include "platform/testkit/testkit.h"
#include "stream/tests/streamfixture.h"

namespace stream {
namespace {

using namespace streamtest;

std::vector<std::pair<uint16_t, uint16_t>> g_reports;
int g_yields = 0;
int g_abortOnYield = 0;
uint32_t g_progress = 0;

void RecordError(uint16_t severity, uint16_t kind) {
  g_reports.emplace_back(severity, kind);
}
int16_t CountYield() {
  ++g_yields;
  // Yields are counted from 1, so a g_abortOnYield of 0 matches none and the stream runs on.
  return g_yields == g_abortOnYield ? 1 : 0;
}
void CountProgress(uint32_t bytes) {
  g_progress += bytes;
}

class DrawingStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    foundation::CreateTaskRegistry(m_registry);
    // The handler goes into the registry made just above, so this order matters. Yield and
    // progress handlers are registered by the tests that need them.
    foundation::RegisterHandlerAs(kStreamErrorKey, &RecordError);
    g_reports.clear();
    g_yields = g_abortOnYield = 0;
    g_progress = 0;
  }
  void TearDown() override {
    // A fault that a test set but did not use up must not reach the next test.
    platform::ClearFaults();
    foundation::DestroyTaskRegistry(m_registry);
  }

  std::unique_ptr<foundation::TaskRegistry> m_registry;
};

// What a stream opened on the bytes reports.
struct Opened {
  int16_t result;
  uint32_t error;
  uint16_t version;
};
// Opens a stream on a copy of the bytes in global memory and notes the outcome before closing it.
// The block still belongs to the caller after Close, so it is freed here.
Opened OpenBytes(const std::string& file) {
  HGLOBAL h = BlockOf(file);
  CDrawingStream stream(0, STREAMFLAG_MEMORY_ARG, nullptr, 0, 0);
  Opened o{stream.OpenForRead(nullptr, h), 0, 0};
  o.error = stream.ErrorCode();
  o.version = stream.GetVersion();
  if (o.result) {
    // A successful open stops inside the version chunk, one level below the form at depth 0.
    // Callers therefore call AscendChunk(0) before they look for the next chunk.
    EXPECT_EQ(stream.Depth(), 1);
  }
  stream.Close(0, nullptr);
  GlobalFree(h);
  return o;
}

TEST_F(DrawingStreamTest, OpensByTheVersionWord) {
  struct Case {
    uint16_t version;
    int16_t opens;
    uint32_t error;
  };
  // The high byte decides: up to 2 the file opens, from 3 on it is refused. A low byte above 0
  // under version 2 opens with an error that is still reported.
  const Case cases[] = {
      {0x0100, 1, 0},
      {0x0200, 1, 0},
      {0x0201, 1, STREAMERR_MINOR_VERSION},
      {0x02FF, 1, STREAMERR_MINOR_VERSION},
      {0x0300, 0, STREAMERR_NEWER_VERSION},
      {0x1200, 0, STREAMERR_NEWER_VERSION},
  };
  for (const Case& c : cases) {
    g_reports.clear();
    const Opened o = OpenBytes(Form(c.version, ""));
    EXPECT_EQ(o.result, c.opens) << std::hex << c.version;
    EXPECT_EQ(o.error, c.error) << std::hex << c.version;
    EXPECT_EQ(g_reports.size(), c.error ? 1u : 0u);
    if (c.opens) {
      EXPECT_EQ(o.version, c.version);
    }
  }
}

TEST_F(DrawingStreamTest, WithoutTheFormOrItsVersionItDoesNotOpenAndSaysNothing) {
  const std::string cases[] = {
      "",
      "not a drawing at all",
      Chunk("RIFF", "WAVE" + Chunk("itpd", Le32(0x80000200))),
      Chunk("RIFF", "ONX " + Chunk("prop", "")),
      Chunk("RIFF", "ONX " + Chunk("itpd", Le16(0x200))),  // a version chunk of 2 bytes
      // A form that claims more than the file holds is not entered.
      Le32(mmioFOURCC('R', 'I', 'F', 'F')) + Le32(1000) + "ONX " + Chunk("itpd", Le32(0x80000200)),
  };
  for (const std::string& file : cases) {
    const Opened o = OpenBytes(file);
    // Such files fail with no error code, unlike a newer version, so a caller can tell a file of
    // another kind from a drawing it cannot read.
    EXPECT_EQ(o.result, 0);
    EXPECT_EQ(o.error, 0u);
  }
  EXPECT_TRUE(g_reports.empty());
}

TEST_F(DrawingStreamTest, ReportsEachSeverityOnce) {
  CDrawingStream stream(0, 0, nullptr, 0, 0);
  stream.SetError(STREAMERR_SKIPPED);
  stream.SetError(STREAMERR_IO);
  stream.SetError(STREAMERR_IO);
  stream.SetError(STREAMERR_MEMORY);
  stream.SetError(STREAMERR_SKIPPED);
  stream.SetError(STREAMERR_NEWER_VERSION);
  // Six errors give three reports, since a severity already reported stays silent when it comes
  // again.
  const std::vector<std::pair<uint16_t, uint16_t>> expected = {{1, 2}, {2, 6}, {0x7FFF, 7}};
  EXPECT_EQ(g_reports, expected);
  // The code still moves on to the last error although its severity was reported before. The high
  // word of the code is the severity and the low word the kind.
  EXPECT_EQ(stream.ErrorCode(), STREAMERR_NEWER_VERSION);
  EXPECT_EQ(stream.GetErrorSeverity(), 0x7FFF0000u);
}

TEST_F(DrawingStreamTest, WritesChunkDataInBlocksOfEachMethod) {
  std::string data;
  // The letters shift by one every 3000 bytes, and no two neighbours are equal. Run-length coding
  // thus gains nothing and gives a block of the same size, which still carries the run-length
  // method.
  for (int i = 0; i < 20000; ++i) data.push_back(char("abcabd"[i % 6] + (i / 3000)));
  for (uint16_t method :
       {BLOCKMETHOD_LZW12, BLOCKMETHOD_STORED, BLOCKMETHOD_RUNLENGTH, BLOCKMETHOD_LZW11}) {
    const std::string file = WriteChunk(method, [&](CDrawingStream& s) {
      EXPECT_TRUE(s.Write(data.data(), uint32_t(data.size())));
    });
    // Blocks of 8192, 8192 and 3616 bytes, each with the stream's method (LZW data codes
    // shorter, run-length data here does not).
    const std::string stored = StoredChunkData(file);
    size_t at = 0, blocks = 0;
    // A block header is 32 bits: the method in the top 4 and the length of the stored data in the
    // low 28. Stepping by that length must end exactly at the chunk's end.
    while (at + 4 <= stored.size()) {
      uint32_t header;
      std::memcpy(&header, stored.data() + at, 4);
      const uint32_t expectedMethod = method >> 12;
      EXPECT_EQ(header >> 28, expectedMethod);
      at += 4 + (header & 0x0FFFFFFF);
      ++blocks;
    }
    EXPECT_EQ(at, stored.size());
    EXPECT_EQ(blocks, 3u);
    ReadStream in(file);
    ASSERT_TRUE(in.Entered());
    // The bound may be higher than the data that is left, but not lower.
    EXPECT_GE(in->DataLeftBound(), data.size());
    std::string back(data.size(), '\0');
    ASSERT_TRUE(in->Read(back.data(), uint32_t(back.size())));
    EXPECT_EQ(back, data);
    char more;
    // Reading past the last block fails and sets RanOut without raising an error, so a caller can
    // use it to find the end.
    EXPECT_FALSE(in->Read(&more, 1));
    EXPECT_TRUE(in->RanOut());
    EXPECT_EQ(in->ErrorCode(), 0u);
  }
}

TEST_F(DrawingStreamTest, WritesTheSmallBlocksOfTheCoderExactly) {
  const std::string abc =
      WriteChunk(BLOCKMETHOD_LZW11, [](CDrawingStream& s) { EXPECT_TRUE(s.Write("abc", 3)); });
  // Coded, abc would take 6 bytes, so the block is stored instead: the header 0x10000003 is method
  // 1 with 3 bytes.
  EXPECT_EQ(StoredChunkData(abc), Bytes({0x03, 0x00, 0x00, 0x10}) + "abc");
  const std::string ab = WriteChunk(
      BLOCKMETHOD_LZW11, [](CDrawingStream& s) { EXPECT_TRUE(s.Write("abababababab", 12)); });
  // Here coding saves one byte, 11 against 12, and the header 0x3000000B is method 3 with 11
  // bytes.
  EXPECT_EQ(StoredChunkData(ab), Bytes({0x0B, 0x00, 0x00, 0x30, 0x0C, 0x21, 0x88, 0x80, 0x10, 0x22,
                                        0x02, 0x41, 0x3F, 0xF8, 0x00}));
}

TEST_F(DrawingStreamTest, ReadsMixedBlocksAndRefusesBadOnes) {
  const std::string good = Block(1, "ab") + Block(2, Bytes({0xFE, 0x03, 0x63})) +
                           Block(3, Bytes({0x0C, 0x21, 0x88, 0x31, 0xFF, 0xF0}));
  {
    ReadStream in(Form(0x200, Chunk("test", good)));
    char back[9] = {};
    // One read runs across three blocks of different methods, taking 2, 3 and 3 bytes. The ninth
    // byte of back stays zero and ends the string.
    ASSERT_TRUE(in->Read(back, 8));
    EXPECT_EQ(std::string(back), "abcccabc");
    EXPECT_FALSE(in->Read(back, 1));
    EXPECT_EQ(in->ErrorCode(), 0u);
  }
  struct Case {
    const char* what;
    std::string data;
    uint32_t error;
  };
  const Case cases[] = {
      {"unknown method", Block(5, "abcd"), STREAMERR_UNKNOWN_METHOD},
      {"block beyond the chunk", Le32(1u << 28 | 40) + "abcd", STREAMERR_IO},
      {"header cut short", "ab", STREAMERR_IO},
      {"stored beyond a block", Block(1, std::string(kBlockSize + 1, 'x')), STREAMERR_IO},
      {"coded beyond the buffer", Block(3, std::string(kCodedBufferSize + 1, 'x')), STREAMERR_IO},
      {"LZW without its end", Block(3, Bytes({0x0C, 0x21})), STREAMERR_IO},
      {"run-length cut short", Block(2, Bytes({0x41, 0xFE})), STREAMERR_IO},
      {"run-length beyond a block",
       Block(2,
             [] {
               std::string s;
               // 32 runs of 255 give 8160 bytes and still fit a block; the 33rd makes 8415.
               for (int i = 0; i < 33; ++i) s += Bytes({0xFE, 0xFF, 0x41});
               return s;
             }()),
       STREAMERR_IO},
  };
  for (const Case& c : cases) {
    ReadStream in(Form(0x200, Chunk("test", Block(1, "ok") + c.data)));
    char back[4];
    // The good block in front is delivered in full, so the bad one shows up at the next read and
    // does not spoil what came before it.
    ASSERT_TRUE(in->Read(back, 2)) << c.what;
    EXPECT_FALSE(in->Read(back, 1)) << c.what;
    EXPECT_EQ(in->ErrorCode(), c.error) << c.what;
    EXPECT_FALSE(in->Read(back, 1)) << c.what;  // the chunk counts as ended
  }
}

TEST_F(DrawingStreamTest, YieldsOnTheFirstReadAndEvery1024th) {
  foundation::RegisterHandlerAs(kStreamYieldKey, &CountYield);
  const std::string file = WriteChunk(BLOCKMETHOD_LZW11, [](CDrawingStream& s) {
    // Enough one-byte data for the 2049 reads below; a short chunk would end before the third
    // yield.
    for (int i = 0; i < 3000; ++i) EXPECT_TRUE(s.Write("x", 1));
  });
  {
    ReadStream in(file);
    char c;
    for (int i = 1; i <= 2049; ++i) {
      ASSERT_TRUE(in->Read(&c, 1));
      // Reads 1, 1025 and 2049 yield, giving counts of 1, 2 and 3. The count also shows that
      // neither writing the file nor opening it yields.
      EXPECT_EQ(g_yields, 1 + (i - 1) / 1024) << i;
    }
  }
  g_yields = 0;
  // The second yield comes at read 1025, so 1024 reads succeed before the abort.
  g_abortOnYield = 2;
  ReadStream in(file);
  char c;
  for (int i = 1; i <= 1024; ++i) ASSERT_TRUE(in->Read(&c, 1));
  EXPECT_FALSE(in->Read(&c, 1));
  EXPECT_TRUE(in->Aborted());
  EXPECT_EQ(in->ErrorCode(), STREAMERR_ABORTED);
  // These reads would pass the 1024 mark again, yet the yield count stays at 2: an aborted stream
  // fails without asking the handler.
  for (int i = 0; i < 2000; ++i) EXPECT_FALSE(in->Read(&c, 1));
  EXPECT_EQ(g_yields, 2);
}

TEST_F(DrawingStreamTest, ReportsProgressByTheBytesRead) {
  foundation::RegisterHandlerAs(kStreamProgressKey, &CountProgress);
  std::string data(10000, 'q');
  const std::string file = WriteChunk(BLOCKMETHOD_STORED, [&](CDrawingStream& s) {
    EXPECT_TRUE(s.Write(data.data(), uint32_t(data.size())));
  });
  ReadStream in(file);
  ASSERT_TRUE(in->Read(data.data(), uint32_t(data.size())));
  // Progress counts the bytes taken from the chunk, including the 4-byte headers of its two
  // blocks, and not those read while opening.
  EXPECT_EQ(g_progress, 10000u + 2 * 4);
}

TEST_F(DrawingStreamTest, PeeksAndTakesSmallRecordsAcrossBlocks) {
  std::string data;
  for (int i = 0; i < 9000; ++i) data.push_back(char(i * 7));
  const std::string file = WriteChunk(BLOCKMETHOD_LZW11, [&](CDrawingStream& s) {
    EXPECT_TRUE(s.Write(data.data(), uint32_t(data.size())));
  });
  ReadStream in(file);
  // The blocks hold 8192 and 808 bytes. Stopping at 8188 leaves 4 bytes in the first, so the 12
  // peeked below take 4 from it and 8 from the next.
  std::string head(8188, '\0');
  ASSERT_TRUE(in->Read(head.data(), 8188));
  const uint8_t* a = in->PeekBlock(12);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(a), 12), data.substr(8188, 12));
  const uint8_t* b = in->PeekBlock(12);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b), 12), data.substr(8188, 12));
  // Peeking twice gave the same bytes and left the position alone, even though the second block
  // had to be brought in.
  EXPECT_EQ(in->ChunkPosition(), 8188u);
  // The 6 bytes again lie across the block boundary, 4 and 2. The next 6 must go on at 8194.
  const uint8_t* c = in->ReadBlock(6);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(c), 6), data.substr(8188, 6));
  const uint8_t* d = in->ReadBlock(6);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(d), 6), data.substr(8194, 6));
  EXPECT_EQ(in->ChunkPosition(), 8200u);
  // A record longer than a block is refused whatever is left in the chunk.
  EXPECT_EQ(in->PeekBlock(uint16_t(kBlockSize + 1)), nullptr);
  // From 8200 this leads to 8990, with 10 bytes left. Asking for 11 fails and sets RanOut, but the
  // 10 can still be had.
  ASSERT_TRUE(in->Skip(790));
  EXPECT_EQ(in->PeekBlock(11), nullptr);
  EXPECT_NE(in->PeekBlock(10), nullptr);
  EXPECT_TRUE(in->RanOut());
}

TEST_F(DrawingStreamTest, MemoryStreamGrowsAndHandsItsBlockOut) {
  std::string big(10000, 'z');
  for (int keep : {1, 0}) {
    CDrawingStream stream(BLOCKMETHOD_STORED, STREAMFLAG_MEMORY_ARG, nullptr, 0, 0x200);
    ASSERT_TRUE(stream.OpenForWrite(nullptr));
    EXPECT_EQ(stream.Depth(), 0);
    uint32_t isList = 1, id = mmioFOURCC('d', 'a', 't', 'a');
    ASSERT_EQ(stream.DescendChunk(isList, id), 1);
    uint32_t offset, size;
    EXPECT_EQ(stream.GetChunkInfo(offset, size), 0);
    // While writing, the place and size of a chunk are not known, so the call returns 0 with this
    // offset and a size of 0.
    EXPECT_EQ(offset, 0x0FFFFFFFu);
    EXPECT_EQ(size, 0u);
    ASSERT_TRUE(stream.Write(big.data(), uint32_t(big.size())));
    const size_t before = platform::OpenMemoryHandles();
    // A value other than 0, so that the check below sees Close clear it when nothing is handed
    // out.
    HGLOBAL h = HGLOBAL(1);
    EXPECT_EQ(stream.Close(int16_t(keep), &h), keep);
    if (keep) {
      ASSERT_NE(h, HGLOBAL(0));
      EXPECT_EQ(GlobalSize(h) % 4096, 0u);
      // The contents take 10044 bytes, and the block grows in steps of 4096, so at least three
      // steps are needed.
      EXPECT_GE(GlobalSize(h), 12288u);
      // The RIFF header and form type take 8 + 4, the version chunk 12, the LIST header with its
      // type 12, and two block headers 8.
      EXPECT_EQ(BytesOf(h).size(), 8 + 4 + 12 + 12 + 2 * 4 + 10000u);
      GlobalFree(h);
    } else {
      EXPECT_EQ(h, HGLOBAL(0));
      // Without keep the stream frees its own block, which was among those counted before.
      EXPECT_EQ(platform::OpenMemoryHandles(), before - 1);
    }
  }
}

TEST_F(DrawingStreamTest, ChunksNestAndReportWhatTheyAre) {
  const std::string file =
      Form(0x200, Chunk("prop", "") + List("dids", Chunk("drst", Block(1, "xy"))) +
                      List("abcd", Chunk("one1", "1234")));
  HGLOBAL h = BlockOf(file);
  CDrawingStream stream(0, STREAMFLAG_MEMORY_ARG, nullptr, 0, 0);
  ASSERT_TRUE(stream.OpenForRead(nullptr, h));
  // Leaves the version chunk, so that the search goes on among the chunks of the form.
  stream.AscendChunk(0);
  uint32_t isList = 0, id = 0;
  ASSERT_EQ(stream.DescendChunk(isList, id), 1);
  EXPECT_EQ(isList, 0u);
  EXPECT_EQ(id, mmioFOURCC('p', 'r', 'o', 'p'));
  stream.AscendChunk(0);
  // With isList set, id is the list type to look for, and the list dids in between is passed over.
  isList = 1;
  id = mmioFOURCC('a', 'b', 'c', 'd');
  ASSERT_EQ(stream.DescendChunk(isList, id), 1);  // finds the LIST of that type
  EXPECT_EQ(isList, 1u);
  uint32_t offset, size;
  ASSERT_EQ(stream.GetChunkInfo(offset, size), 1);
  // The size covers the list type and the one chunk inside it, 8 bytes of header and 4 of data.
  // The offset points at the type.
  EXPECT_EQ(size, 4 + 12u);
  EXPECT_EQ(file.substr(offset, 4), "abcd");
  // With isList 0 the id passed in is not matched: it still holds abcd, and the next chunk's id
  // comes back in it.
  isList = 0;
  EXPECT_EQ(stream.DescendChunk(isList, id), 1);
  EXPECT_EQ(id, mmioFOURCC('o', 'n', 'e', '1'));
  EXPECT_EQ(stream.Depth(), 2);
  // A negative argument goes up by that many levels, so this leaves the chunk and stays in the
  // list.
  stream.AscendChunk(-1);
  isList = 0;
  EXPECT_EQ(stream.DescendChunk(isList, id), 2);  // nothing more in the list
  EXPECT_EQ(stream.Depth(), 2);                   // but the record stays until it is left
  // More levels than there are open simply leaves everything, the form included, and the depth
  // becomes -1.
  stream.AscendChunk(-32767);
  EXPECT_EQ(stream.Depth(), -1);
  stream.Close(0, nullptr);
  GlobalFree(h);
}

TEST_F(DrawingStreamTest, FailedOpenForWriteLeavesNoFile) {
  const char* name = "C:\\TEMP\\FAILED.IK4";
  // The file is made, then the chunk records cannot be: the file goes again.
  platform::FailNth(platform::FAULT_POOL_ALLOC, 4);
  {
    CDrawingStream stream(BLOCKMETHOD_LZW11, 0, nullptr, 0, 0x200);
    EXPECT_EQ(stream.OpenForWrite(name), 0);
    EXPECT_EQ(stream.ErrorCode(), STREAMERR_MEMORY);
  }
  // Looked at after the stream has gone, so neither the failed open nor the destructor may leave
  // the file behind.
  EXPECT_EQ(foundation::FileExists(name), 0);
  platform::FailNth(platform::FAULT_FILE_OPEN, 1);
  {
    CDrawingStream stream(BLOCKMETHOD_LZW11, 0, nullptr, 0, 0x200);
    EXPECT_EQ(stream.OpenForWrite(name), 0);
    EXPECT_EQ(stream.ErrorCode(), STREAMERR_IO);
  }
  EXPECT_EQ(foundation::FileExists(name), 0);
  // Opening a file that is not there for reading raises an I/O error.
  CDrawingStream reader(0, 0, nullptr, 0, 0);
  EXPECT_EQ(reader.OpenForRead(name), 0);
  EXPECT_EQ(reader.ErrorCode(), STREAMERR_IO);
}

TEST_F(DrawingStreamTest, FileStreamRoundTripsItsBlocks) {
  const char* name = "C:\\TEMP\\ROUND.IK4";
  std::mt19937 rng(11);
  std::string data(30000, '\0');
  // The ten letters hold repeats and the byte 0xFE, which run-length coding treats specially. The
  // index stays below the string's closing zero.
  for (auto& c : data) c = char("aaaabbbcd\xFE"[rng() % 10]);
  {
    CDrawingStream stream(BLOCKMETHOD_LZW11, 0, nullptr, 0, 0x200);
    ASSERT_TRUE(stream.OpenForWrite(name));
    uint32_t isList = 0, id = mmioFOURCC('t', 'e', 's', 't');
    ASSERT_EQ(stream.DescendChunk(isList, id), 1);
    ASSERT_TRUE(stream.Write(data.data(), uint32_t(data.size())));
    EXPECT_EQ(stream.Close(1, nullptr), 1);
  }
  const std::string file = testkit::ReadHostFile(testkit::DriveC("TEMP/ROUND.IK4"));
  // The checks below read up to byte 24, so a shorter file must stop the test here.
  ASSERT_GT(file.size(), 24u);
  EXPECT_EQ(file.substr(0, 4), "RIFF");
  // The version chunk holds 4 bytes: the version in the low word and 0x8000 in the high one, the
  // same as Le32(0x80000200) in the tests above.
  EXPECT_EQ(file.substr(8, 16), "ONX itpd" + Le32(4) + Le16(0x200) + Le16(0x8000));
  CDrawingStream stream(0, 0, nullptr, 0, 0);
  ASSERT_TRUE(stream.OpenForRead(name));
  stream.AscendChunk(0);
  uint32_t isList = 0, id = 0;
  ASSERT_EQ(stream.DescendChunk(isList, id), 1);
  std::string back(data.size(), '\0');
  ASSERT_TRUE(stream.Read(back.data(), uint32_t(back.size())));
  EXPECT_EQ(back, data);
  stream.Close(0, nullptr);
}

TEST_F(DrawingStreamTest, ReferencesKeepFullNumbersAndHoldTheirObjects) {
  struct Probe : foundation::CSharedObject {
    CSharedObject* Clone() const override { return nullptr; }
  };
  CDrawingStream stream(0, 0, nullptr, 0, 0);
  auto* a = foundation::TryNewShared<Probe>();
  auto* b = foundation::TryNewShared<Probe>();
  foundation::SharedRef<Probe> holdB(b);
  EXPECT_EQ(stream.StoreReference(1, a), 1);
  // 65537 is 1 above 16 bits, so a number cut to 16 bits would land on entry 1 and replace a.
  EXPECT_EQ(stream.StoreReference(65537, b, 7), 65537);
  // Zero and negative numbers are refused with 0. Stored numbers are positive, and their negative
  // form is what looks them up.
  EXPECT_EQ(stream.StoreReference(0, b), 0);
  EXPECT_EQ(stream.StoreReference(-3, b), 0);
  EXPECT_EQ(stream.GetReference(-1), a);
  EXPECT_EQ(stream.GetReference(-65537), b);
  EXPECT_EQ(stream.GetTaggedReference(-65537).tag, 7u);
  EXPECT_EQ(stream.GetReference(-5), nullptr);
  // INT32_MIN has no positive counterpart in 32 bits, so it has to be turned away before it is
  // negated.
  EXPECT_EQ(stream.GetReference(INT32_MIN), nullptr);
  EXPECT_EQ(a->RefCount(), 1);  // the table's own hold
  // One hold is the table's and one is holdB's. The latter keeps b alive when the table is cleared
  // below, so its count can still be read.
  EXPECT_EQ(b->RefCount(), 2);
  ASSERT_TRUE(stream.EnterObject(1));
  EXPECT_TRUE(stream.GetTaggedReference(-1).open);
  // LeaveObject takes no number; it closes the object entered last.
  stream.LeaveObject();
  EXPECT_FALSE(stream.GetTaggedReference(-1).open);
  // Writing numbers from 2 in a new stream, from 1 after clearing.
  EXPECT_EQ(stream.AddReference(a), 2);
  EXPECT_EQ(stream.AddReference(b), 3);
  // A negative result says the object already has a number, and b likewise is found as -3. The
  // entries made by StoreReference do not count here: a was stored as 1 and still got 2.
  EXPECT_EQ(stream.AddReference(a), -2);
  EXPECT_EQ(stream.FindReference(b), -3);
  stream.ClearReferences();
  EXPECT_EQ(b->RefCount(), 1);
  EXPECT_EQ(stream.GetReference(-1), nullptr);  // a went with the table
  EXPECT_EQ(stream.AddReference(b), 1);
  // Entering works for numbers that have no entry too, as just 1 is in the table now. None is left
  // again, so the nesting is full and the next one is refused.
  for (int i = 0; i < int(CDrawingStream::kMaxObjectNesting); ++i)
    ASSERT_TRUE(stream.EnterObject(i + 1));
  EXPECT_FALSE(stream.EnterObject(99));
}

}  // namespace
}  // namespace stream
