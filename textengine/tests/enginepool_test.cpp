/*
 * Checks the engine's start-up and shut-down, its pool allocators and growing buffers, the mover
 * for large blocks, byte filling and the hyphenation call. The fixture provides a started engine,
 * so tests of the start-up first shut it down and start it again at the end. Pool failures are
 * injected with FailNth and cleared before the next call that has to succeed.
 */
#include "textengine/enginepool.h"

#include <cstring>
#include <numeric>
#include <vector>

#include "platform/platform.h"
#include "textengine/hyphenation.h"
#include "textengine/tests/enginefixture.h"
#include "textengine/upcalls.h"

namespace textengine {
namespace {

using test::TextEngineTest;

TEST_F(TextEngineTest, StartUpMakesTheSnapshotBufferAndScratchAndShutDownFreesThem) {
  // A reference to the engine's state, not a copy, so the checks after the shut-down see the new
  // values.
  const TextEngineState& e = TextEngine();
  EXPECT_NE(e.pool, nullptr);
  EXPECT_NE(e.snapshotBuffer, nullptr);
  EXPECT_EQ(e.snapshotCapacity, kSnapshotCapacity);
  EXPECT_EQ(e.snapshot, nullptr);
  ASSERT_NE(e.fitScratch, nullptr);
  EXPECT_EQ(e.fitScratchWork, e.fitScratch);
  EXPECT_EQ(EngineBlockSize(e.fitScratch), uint32_t(kFitScratchEntries) * kFitScratchEntrySize);
  const uint32_t before = EngineBlockCount();
  ShutdownTextEngine();
  EXPECT_EQ(e.snapshotBuffer, nullptr);
  EXPECT_EQ(e.snapshotCapacity, 0);
  EXPECT_EQ(e.fitScratch, nullptr);
  EXPECT_NE(e.pool, nullptr);  // the pool lives on
  // The two blocks are the snapshot buffer and the fit scratch.
  EXPECT_EQ(EngineBlockCount(), before - 2);
  ASSERT_TRUE(InitTextEngine());
}

TEST_F(TextEngineTest, StartUpReportsEachFailure) {
  ShutdownTextEngine();
  // Start-up is made to fail at its first and then its second allocation. Each time the shut-down
  // must cope with the half-made state and leave the engine ready for another start.
  for (int n = 1; n <= 2; ++n) {
    platform::FailNth(platform::FAULT_POOL_ALLOC, n);
    EXPECT_FALSE(InitTextEngine()) << n;
    platform::ClearFaults();
    ShutdownTextEngine();
  }
  EXPECT_TRUE(InitTextEngine());
}

// The replacement functions below capture nothing, so they need a variable with static storage to
// record in.
std::vector<bool> g_breakerCalls;

// The line breaker's tables come and go with the engine through its table of calls up, and
// tables that cannot be built fail the start-up.
TEST_F(TextEngineTest, StartUpBuildsTheBreakerTablesThroughTheTableAndShutDownFreesThem) {
  ShutdownTextEngine();
  TextEngineUpcalls calls = GetTextEngineUpcalls();
  EXPECT_NE(calls.breakerTables, nullptr);
  calls.breakerTables = [](bool build) {
    g_breakerCalls.push_back(build);
    return false;
  };
  {
    // The replaced table is in force while this object lives. At the closing brace the two scopes
    // end in reverse order, which brings the first table back.
    CScopedTextEngineUpcalls scope(calls);
    g_breakerCalls.clear();
    EXPECT_FALSE(InitTextEngine());
    ShutdownTextEngine();  // nothing was built: nothing to free
    EXPECT_EQ(g_breakerCalls, (std::vector<bool>{true}));
    calls.breakerTables = [](bool build) {
      g_breakerCalls.push_back(build);
      return true;
    };
    CScopedTextEngineUpcalls building(calls);
    g_breakerCalls.clear();
    ASSERT_TRUE(InitTextEngine());
    ShutdownTextEngine();
    // One call to build and one to free, in that order.
    EXPECT_EQ(g_breakerCalls, (std::vector<bool>{true, false}));
  }
  EXPECT_TRUE(InitTextEngine());  // the line breaker's own tables again
}

TEST_F(TextEngineTest, AllocatorsClearWhatTheySayAndGiveNullWhenThePoolRefuses) {
  auto* block = static_cast<uint8_t*>(AllocEngineBlock(64));
  ASSERT_NE(block, nullptr);
  for (int i = 0; i < 64; ++i) ASSERT_EQ(block[i], 0);
  auto* cleared = static_cast<uint8_t*>(AllocEngineArrayCleared(10, 7));
  ASSERT_NE(cleared, nullptr);
  EXPECT_EQ(EngineBlockSize(cleared), 70u);
  for (int i = 0; i < 70; ++i) ASSERT_EQ(cleared[i], 0);
  // A product beyond 32 bits is refused rather than wrapped.
  EXPECT_EQ(AllocEngineArrayCleared(0x10000, 0x10000), nullptr);
  EXPECT_EQ(EngineBlockSize(AllocEngineArray(3, 5)), 15u);

  platform::FailNth(platform::FAULT_POOL_ALLOC, 1);
  EXPECT_EQ(AllocEngineBlock(16), nullptr);  // logs a debug stop and returns
  platform::FailNth(platform::FAULT_POOL_ALLOC, 1);
  EXPECT_EQ(AllocEngineBytes(16), nullptr);
  platform::ClearFaults();
  EXPECT_EQ(FreeEngineBlock(block), 0);
  EXPECT_EQ(FreeEngineBlock(cleared), 0);
  EXPECT_EQ(FreeEngineBlock(nullptr), 0);
  // An address that is not a pool block is reported with -3, whereas null is accepted and gives 0.
  int notABlock = 0;
  EXPECT_EQ(FreeEngineBlock(&notABlock), -3);
}

TEST_F(TextEngineTest, GrowingKeepsTheContentsAndAFailureKeepsTheOldBlock) {
  void* block = nullptr;
  // Growing a null pointer serves as the first allocation.
  ASSERT_EQ(GrowEngineBuffer(&block, 4), 0);
  ASSERT_NE(block, nullptr);
  std::memcpy(block, "abcd", 4);
  // The arguments state the increase, not the new total: 4 + 3 * 2 = 10 bytes.
  ASSERT_EQ(GrowEngineArray(&block, 3, 2), 0);
  EXPECT_EQ(EngineBlockSize(block), 10u);
  EXPECT_EQ(std::memcmp(block, "abcd", 4), 0);

  void* const before = block;
  platform::FailNth(platform::FAULT_POOL_ALLOC, 1);
  EXPECT_EQ(GrowEngineBuffer(&block, 1000), -3);
  platform::ClearFaults();
  // The caller's pointer is left alone on failure, so the old block can still be used and freed.
  EXPECT_EQ(block, before);
  EXPECT_EQ(EngineBlockSize(block), 10u);
  EXPECT_EQ(std::memcmp(block, "abcd", 4), 0);
  // Sizes that do not fit 32 bits are refused.
  EXPECT_EQ(GrowEngineArray(&block, 0x80000000u, 4), -3);
  // Added to the 10 bytes already there this would wrap to 9, and the buffer would shrink instead
  // of grow.
  EXPECT_EQ(GrowEngineBuffer(&block, 0xFFFFFFFFu), -3);
  EXPECT_EQ(GrowEngineBuffer(nullptr, 1), -3);
  FreeEngineBlock(block);
}

TEST(HugeMoves, GoInPiecesOfAtMost65534AndCopeWithOverlapBothWays) {
  struct Case {
    uint32_t count;
    uint32_t pieces;
  };
  // 65535 bytes need a second piece for the single byte left over, and 3 * 65534 + 5 bytes make
  // three full pieces and one of 5.
  for (const Case c :
       {Case{1, 1}, Case{65534, 1}, Case{65535, 2}, Case{65536, 2}, Case{3 * 65534 + 5, 4}}) {
    std::vector<uint8_t> src(c.count), dst(c.count, 0);
    // The values repeat every 256 bytes. A piece length of 65534 is no multiple of that, so a
    // piece copied from or to the wrong place shows.
    std::iota(src.begin(), src.end(), uint8_t(7));
    EXPECT_EQ(MoveHugeBytes(dst.data(), src.data(), c.count), c.pieces) << c.count;
    EXPECT_EQ(dst, src) << c.count;
  }
  EXPECT_EQ(MoveHugeBytes(nullptr, nullptr, 10), 0u);

  // The destination 10 bytes above the source, and 10 below, both through several pieces.
  for (const int shift : {10, -10}) {
    // 200000 is 3 * 65534 + 3398, hence four pieces. The 20 extra bytes leave a margin of 10 on
    // each side for the shifts.
    const uint32_t n = 200000;
    std::vector<uint8_t> buffer(n + 20), expected;
    for (size_t i = 0; i < buffer.size(); ++i) buffer[i] = uint8_t(i * 31 + 3);
    expected = buffer;
    // The expected result comes from memmove on a copy. With the destination above the source,
    // copying must start at the end, or the bytes still to be read would be overwritten.
    std::memmove(expected.data() + 10 + shift, expected.data() + 10, n);
    EXPECT_EQ(MoveHugeBytes(buffer.data() + 10 + shift, buffer.data() + 10, n), 4u);
    EXPECT_EQ(buffer, expected) << shift;
  }
}

TEST(FillEngine, StoresTheValueIntoCountBytes) {
  uint8_t bytes[8] = {};
  // The fill starts one byte in and stops one byte short, so both outer bytes reveal a write
  // beyond the range.
  FillEngineBytes(bytes + 1, 0xAB, 6);
  EXPECT_EQ(bytes[0], 0);
  for (int i = 1; i < 7; ++i) EXPECT_EQ(bytes[i], 0xAB);
  EXPECT_EQ(bytes[7], 0);
}

// Keeps the word it was given and reports strength 5 at index 1 and 0 elsewhere. It writes one
// strength per letter, so the caller's array must be at least as long as the word.
class RecordingSession : public CHyphenationSession {
 public:
  int16_t HyphenateWord(const char* word, uint16_t* strengths) override {
    m_word = word;
    for (size_t i = 0; word[i]; ++i) strengths[i] = i == 1 ? 5 : 0;
    return 1;
  }
  bool HyphenationAvailable() const override { return true; }
  std::string m_word;
};

TEST(Hyphenation, TheSessionIsGlobalAndTheCallHandsOverLowBytes) {
  EXPECT_EQ(GetHyphenationSession(), nullptr);
  RecordingSession session;
  SetHyphenationSession(&session);
  EXPECT_EQ(GetHyphenationSession(), &session);

  // The low byte of 0x0162 is 0x62, the letter b, so the session receives "ban".
  const uint16_t letters[] = {0x0162, 'a', 'n', 0};  // the high byte goes
  uint16_t strengths[3] = {9, 9, 9};
  EXPECT_EQ(HyphenateLetters(&session, false, letters, strengths), 1);
  EXPECT_EQ(strengths[0], 9);  // switched off: nothing written
  EXPECT_EQ(HyphenateLetters(nullptr, true, letters, strengths), 0);
  EXPECT_EQ(HyphenateLetters(&session, true, letters, strengths), 1);
  EXPECT_EQ(session.m_word, "ban");
  EXPECT_EQ(strengths[1], 5);

  // The last of the kMaxHyphenatedLetters + 2 entries is the terminator, which leaves one letter
  // more than the limit.
  std::vector<uint16_t> tooLong(kMaxHyphenatedLetters + 2, 'a');
  tooLong.back() = 0;
  std::vector<uint16_t> out(tooLong.size());
  EXPECT_EQ(HyphenateLetters(&session, true, tooLong.data(), out.data()), 0);
  // The low byte of 0x0100 is 0 and would end the narrow word after the a, so the whole word is
  // refused.
  const uint16_t nulLow[] = {'a', 0x0100, 'b', 0};
  EXPECT_EQ(HyphenateLetters(&session, true, nulLow, strengths), 0);
  // The session lives on this test's stack, so the global pointer must be reset before it goes out
  // of scope.
  SetHyphenationSession(nullptr);
}

}  // namespace
}  // namespace textengine
