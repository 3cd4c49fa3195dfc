/*
 * Checks the arrays that say which run applies from which code on. An array holds entries of start
 * and style in rising order from 0, closed by an entry with the start kRunEndStart and a null
 * style that the count leaves out. The table tests build such an array, make one edit and compare
 * all that is held afterwards. The later tests write arrays to streams as pairs of start and
 * identifier, read them back, and resolve the identifiers to runs in a separate second step.
 */
#include "textengine/coderuns.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

#include "textengine/enginepool.h"
#include "textengine/tests/enginefixture.h"
#include "textengine/tests/streamfixture.h"

namespace textengine {
namespace {

// Runs are told apart by address only.
CTextRun* const A = reinterpret_cast<CTextRun*>(0x1000);
CTextRun* const B = reinterpret_cast<CTextRun*>(0x2000);
CTextRun* const C = reinterpret_cast<CTextRun*>(0x3000);
CTextRun* const X = reinterpret_cast<CTextRun*>(0x4000);

using Entries = std::vector<std::pair<int32_t, CTextRun*>>;

// An engine run array holding the entries, with a little room.
struct RunArray {
  // The capacity counts the entries, the closing entry and the spare places. With a spare of 0, an
  // edit that adds an entry has to grow the array first.
  explicit RunArray(const Entries& entries, int32_t spare = 1) {
    capacity = int32_t(entries.size()) + 1 + spare;
    // The block must come from the engine's allocator, because the functions under test replace it
    // when they grow and the destructor frees whichever block is held last.
    runs = static_cast<CodeRun*>(AllocEngineArrayCleared(uint32_t(capacity), sizeof(CodeRun)));
    for (const auto& [start, style] : entries) runs[count++] = CodeRun{start, style};
    InitCodeRunEnd(&runs[count]);
  }
  ~RunArray() { FreeEngineBlock(runs); }
  // A copy would free the same block a second time.
  RunArray(const RunArray&) = delete;
  RunArray& operator=(const RunArray&) = delete;

  // Besides returning the entries, this checks the closing entry and the count, so each comparison
  // made through it tests those rules as well.
  Entries Held() const {
    Entries out;
    for (int32_t i = 0; i < count; ++i) out.emplace_back(runs[i].start, runs[i].style);
    EXPECT_EQ(runs[count].start, kRunEndStart);
    EXPECT_EQ(runs[count].style, nullptr);
    EXPECT_EQ(CountCodeRuns(runs), count);
    return out;
  }

  CodeRun* runs = nullptr;
  int32_t count = 0;
  int32_t capacity = 0;
};

using CodeRunTest = test::TextEngineTest;

// A position stands between two codes and takes the run of the code before it: at 3 that is still
// A, at 4 it is B. Position 0 has no code before it and takes the first run.
TEST_F(CodeRunTest, TheRunInEffectAtARunStartIsThePreviousOne) {
  RunArray a({{0, A}, {3, B}, {7, C}});
  struct Case {
    int32_t p;
    CTextRun* run;
  };
  for (const Case c :
       {Case{0, A}, Case{1, A}, Case{3, A}, Case{4, B}, Case{7, B}, Case{8, C}, Case{1000, C}}) {
    EXPECT_EQ(GetCodeRunStyle(a.runs, c.p), c.run) << c.p;
  }
  RunArray empty({});
  EXPECT_EQ(GetCodeRunStyle(empty.runs, 0), nullptr);
  EXPECT_EQ(GetCodeRunStyle(nullptr, 0), nullptr);
  // B covers 3 to 7, so position 5 finds the second entry.
  EXPECT_EQ(FindCodeRun(a.runs, 5), a.runs + 1);
}

TEST_F(CodeRunTest, ApplyingARunOverARange) {
  struct Case {
    Entries before;
    int32_t codeCount, s, e;
    CTextRun* run;
    Entries after;
  };
  // The range runs from s up to but not including e, and the run that was in effect at e resumes
  // there. Setting X over 2 to 7 on A, B at 3 and C at 6 swallows B and moves C's start to 7. An
  // empty range changes nothing unless the paragraph itself is empty.
  const Case cases[] = {
      {{{0, A}}, 8, 2, 5, B, {{0, A}, {2, B}, {5, A}}},
      // The entry at 3 is pushed to 8, the code count, and goes.
      {{{0, A}, {3, B}}, 8, 0, 8, A, {{0, A}}},
      {{{0, A}, {3, B}}, 8, 0, 3, B, {{0, B}}},
      {{{0, A}, {3, B}, {6, C}}, 9, 2, 7, X, {{0, A}, {2, X}, {7, C}}},
      // A run up to the end leaves no entry at the code count.
      {{{0, A}}, 8, 5, 8, B, {{0, A}, {5, B}}},
      // An empty paragraph only changes its one run.
      {{{0, A}}, 0, 0, 0, B, {{0, B}}},
      {{{0, A}}, 4, 0, 0, B, {{0, A}}},
  };
  for (const Case& c : cases) {
    RunArray a(c.before, 0);
    ASSERT_EQ(SetCodeRunStyle(a.runs, a.count, a.capacity, c.codeCount, c.s, c.e, c.run), 0);
    EXPECT_EQ(a.Held(), c.after) << c.s << ".." << c.e;
  }
  RunArray a({{0, A}});
  // A range that ends before it starts, or starts below 0, gives -7 and leaves the array as it
  // was.
  EXPECT_EQ(SetCodeRunStyle(a.runs, a.count, a.capacity, 8, 5, 2, B), -7);
  EXPECT_EQ(SetCodeRunStyle(a.runs, a.count, a.capacity, 8, -1, 2, B), -7);
  EXPECT_EQ(a.Held(), (Entries{{0, A}}));
}

TEST_F(CodeRunTest, SettingRunsGrowsByFiveWhenTwoPlacesAreLeft) {
  RunArray a({{0, A}}, 1);
  ASSERT_EQ(a.capacity, 3);
  // One range can add two entries, its own and the one that resumes after it: A becomes A, B at 2
  // and A at 5. With one entry held in three places only two are left, so the capacity goes from 3
  // to 8.
  ASSERT_EQ(SetCodeRunStyle(a.runs, a.count, a.capacity, 8, 2, 5, B), 0);
  EXPECT_EQ(a.capacity, 8);
  EXPECT_GE(EngineBlockSize(a.runs), 8 * sizeof(CodeRun));
}

TEST_F(CodeRunTest, DeletingCodesMovesTheRuns) {
  struct Case {
    Entries before;
    int32_t codeCount, c, d;
    Entries after;
  };
  // The code count is the one after the deletion: taking 2 to 5 out of 8 codes leaves 5. Starts
  // inside the range move to its beginning, and later ones go down by its length, so B goes from 3
  // to 2 and C from 7 to 4. When everything is deleted, the last run is the one that stays.
  const Case cases[] = {
      {{{0, A}, {3, B}, {7, C}}, 5, 2, 5, {{0, A}, {2, B}, {4, C}}},
      // A run wholly inside the range vanishes.
      {{{0, A}, {3, B}, {5, C}}, 4, 2, 6, {{0, A}, {2, C}}},
      {{{0, A}, {3, B}}, 3, 3, 8, {{0, A}}},
      {{{0, A}, {3, B}}, 0, 0, 8, {{0, B}}},
  };
  for (const Case& c : cases) {
    RunArray a(c.before);
    ASSERT_EQ(DeleteCodeRunRange(a.runs, a.count, c.codeCount, c.c, c.d), 0);
    EXPECT_EQ(a.Held(), c.after) << c.c << ".." << c.d;
  }
}

TEST_F(CodeRunTest, PastingRunsSplitsTheRunInEffect) {
  struct Case {
    Entries before;
    int32_t codeCount;
    Entries source;
    int32_t n, e;
    Entries after;
  };
  // The code count is the one before the paste, and n is the number of codes pasted at e. Three
  // codes at 2 in a paragraph of A put X at 2 and let A resume at 5. At e = 5, the end of the
  // text, nothing follows and no entry for A is added.
  const Case cases[] = {
      {{{0, A}}, 5, {{0, X}}, 3, 2, {{0, A}, {2, X}, {5, A}}},
      {{{0, A}}, 5, {{0, X}}, 3, 0, {{0, X}, {3, A}}},
      {{{0, A}}, 5, {{0, X}}, 3, 5, {{0, A}, {5, X}}},
      {{{0, A}, {2, B}}, 4, {{0, X}, {1, C}}, 3, 2, {{0, A}, {2, X}, {3, C}, {5, B}}},
      // Pasting the same run merges.
      {{{0, A}}, 5, {{0, A}}, 3, 2, {{0, A}}},
      {{}, 0, {{0, X}}, 3, 0, {{0, X}}},
  };
  for (const Case& c : cases) {
    RunArray a(c.before, 0);
    RunArray s(c.source);
    ASSERT_EQ(InsertCodeRuns(a.runs, a.count, a.capacity, c.codeCount, s.runs, s.count, c.n, c.e),
              0);
    EXPECT_EQ(a.Held(), c.after) << c.e;
  }
  RunArray a({{0, A}});
  RunArray s({{0, X}});
  // Five codes and INT32_MAX - 2 more do not fit an int32_t, so the paste is refused before the
  // array changes.
  EXPECT_EQ(InsertCodeRuns(a.runs, a.count, a.capacity, 5, s.runs, s.count, INT32_MAX - 2, 4), -7);
  EXPECT_EQ(a.Held(), (Entries{{0, A}}));
}

TEST_F(CodeRunTest, ExtractingAndCopyingRebaseAndEnd) {
  RunArray source({{0, A}, {3, B}, {6, C}});
  struct Case {
    int32_t b, c;
    Entries after;
  };
  // Starts are counted from b: for 2 to 7, B moves from 3 to 1 and C from 6 to 4. A range
  // beginning on a run's start takes that run, so 3 to 6 gives B alone, unlike the lookup at
  // position 3, which gives A. An empty range still yields one run.
  for (const Case& c : {Case{0, 9, {{0, A}, {3, B}, {6, C}}}, Case{2, 7, {{0, A}, {1, B}, {4, C}}},
                        Case{3, 6, {{0, B}}}, Case{4, 5, {{0, B}}}, Case{7, 7, {{0, C}}}}) {
    // The target starts as null with no capacity; the function allocates it and the caller frees
    // it.
    CodeRun* target = nullptr;
    int32_t count = 0, capacity = 0;
    ASSERT_EQ(ExtractCodeRuns(target, count, capacity, source.runs, source.count, c.b, c.c), 0);
    Entries held;
    for (int32_t i = 0; i < count; ++i) held.emplace_back(target[i].start, target[i].style);
    EXPECT_EQ(held, c.after) << c.b << ".." << c.c;
    EXPECT_EQ(target[count].start, kRunEndStart);
    EXPECT_GE(capacity, source.count + 1);
    FreeEngineBlock(target);
  }
  CodeRun* target = nullptr;
  int32_t count = 0, capacity = 0;
  ASSERT_EQ(CopyCodeRuns(target, count, capacity, source.runs, 2), 0);
  EXPECT_EQ(count, 2);
  // Room for the two copied entries and the closing one. The third source entry is left behind.
  EXPECT_EQ(capacity, 3);
  EXPECT_EQ(target[1].style, B);
  EXPECT_EQ(target[2].start, kRunEndStart);
  FreeEngineBlock(target);
}

TEST_F(CodeRunTest, NormalisingRemovesWhatCarriesNothing) {
  struct Case {
    Entries before;
    int32_t codeCount;
    Entries after;
  };
  // An entry whose start is not below the next one's covers no codes and goes, and the next entry
  // takes over its start: with B at 4 and C at 2, C ends up at 4. An entry at the code count goes
  // too, and neighbours with the same run become one. A null style is kept like any other.
  const Case cases[] = {
      {{{0, A}, {0, B}, {2, C}}, 5, {{0, B}, {2, C}}},
      {{{0, A}, {4, B}, {2, C}}, 5, {{0, A}, {4, C}}},
      {{{0, A}, {5, B}}, 5, {{0, A}}},
      {{{0, A}, {2, A}, {3, A}, {4, B}}, 5, {{0, A}, {4, B}}},
      {{{0, A}, {2, B}, {5, C}, {5, B}}, 5, {{0, A}, {2, B}}},
      // An empty run goes, and its neighbours merge.
      {{{0, A}, {3, B}, {3, A}}, 8, {{0, A}}},
      {{{0, nullptr}}, 5, {{0, nullptr}}},
  };
  for (const Case& c : cases) {
    RunArray a(c.before);
    NormaliseCodeRuns(a.runs, a.count, c.codeCount);
    EXPECT_EQ(a.Held(), c.after);
  }
}

// The rule as stated, one removal at a time with the scan restarting from the start.
Entries NormaliseStepByStep(Entries e, int32_t codeCount) {
  for (bool removed = true; removed;) {
    removed = false;
    for (size_t i = 0; i < e.size(); ++i) {
      const int32_t next = i + 1 < e.size() ? e[i + 1].first : kRunEndStart;
      // The last entry is compared with kRunEndStart, so an ordinary start there passes on to the
      // code count check.
      if (e[i].first >= next) {
        if (i + 1 < e.size()) e[i + 1].first = e[i].first;
      } else if (!(e[i].first != 0 && e[i].first == codeCount)) {
        // The entry stays. The test for 0 lets an empty paragraph keep its run, although its start
        // then equals the code count.
        continue;
      }
      e.erase(e.begin() + long(i));
      removed = true;
      break;
    }
  }
  // Merging waits until the removals are done, because a removed entry may have stood between two
  // equal ones. The index stays put after a merge, so three equal runs in a row become one.
  for (size_t i = 0; i + 1 < e.size();) {
    if (e[i + 1].second == e[i].second) {
      e[i + 1].first = e[i].first;
      e.erase(e.begin() + long(i));
    } else {
      ++i;
    }
  }
  return e;
}

TEST_F(CodeRunTest, NormalisingInOnePassFollowsTheRuleStepByStep) {
  CTextRun* const styles[] = {A, B, C, nullptr};
  // The fixed seed gives the same rounds from run to run, so the round number printed on failure
  // leads back to the same input.
  uint32_t seed = 12345;
  auto next = [&seed](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    // The upper bits are used because the low bits of such a generator repeat after a short
    // period.
    return (seed >> 16) % n;
  };
  for (int round = 0; round < 2000; ++round) {
    Entries e;
    const uint32_t n = next(9);
    // Starts are drawn from 0 to 7 without sorting, so they repeat and go backwards, and the first
    // need not be 0.
    for (uint32_t i = 0; i < n; ++i) e.emplace_back(int32_t(next(8)), styles[next(4)]);
    const int32_t codeCount = int32_t(next(9));
    RunArray a(e);
    NormaliseCodeRuns(a.runs, a.count, codeCount);
    ASSERT_EQ(a.Held(), NormaliseStepByStep(e, codeCount)) << round;
  }
}

// A table that names A, B, C by 0x11, 0x2233 and 0x44556677 (and nothing else).
struct StoredNames {
  // The three identifiers need one, two and four bytes, so a wrong byte order or a cut value
  // shows. 0 stands for a run without a name.
  static uint32_t Identify(const CTextRun* run, uintptr_t) {
    return run == A ? 0x11 : run == B ? 0x2233 : run == C ? 0x44556677 : 0;
  }
  static CTextRun* Resolve(uint32_t id, uintptr_t) {
    return id == 0x11 ? A : id == 0x2233 ? B : id == 0x44556677 ? C : nullptr;
  }
  static RunNaming Naming() { return RunNaming{&Identify, &Resolve, 0}; }
};

// Reads a bare array that no RunArray owns. Before resolving, the style fields hold identifiers,
// so they are only compared and must not be followed.
Entries HeldIdentifiers(const CodeRun* runs, int32_t count) {
  Entries out;
  for (int32_t i = 0; i < count; ++i) out.emplace_back(runs[i].start, runs[i].style);
  EXPECT_EQ(runs[count].start, kRunEndStart);
  return out;
}

CTextRun* Id(uint32_t identifier) {
  return reinterpret_cast<CTextRun*>(uintptr_t(identifier));
}

TEST_F(CodeRunTest, RunArraysTravelAsBigEndianPairsOfStartAndIdentifier) {
  // 70000 does not fit 16 bits; it is stored as the bytes 00 01 11 70.
  RunArray a({{0, A}, {3, B}, {70000, C}});
  CMemoryNodeStream out;
  NodeStream writer = out.Writer();
  ASSERT_EQ(WriteCodeRuns(writer, a.runs, a.count, StoredNames::Naming()), 0);
  EXPECT_EQ(out.Bytes(), test::PairBytes({{0, 0x11}, {3, 0x2233}, {70000, 0x44556677}}));

  CMemoryNodeStream in(out.Bytes().data(), out.Bytes().size());
  NodeStream reader = in.Reader();
  CodeRun* runs = nullptr;
  int32_t count = 0, capacity = 0;
  ASSERT_EQ(ReadCodeRuns(reader, runs, count, capacity, 3), 0);
  EXPECT_EQ(capacity, 4);
  // Identifiers until they are resolved.
  EXPECT_EQ(HeldIdentifiers(runs, count),
            (Entries{{0, Id(0x11)}, {3, Id(0x2233)}, {70000, Id(0x44556677)}}));
  // Resolving replaces the identifiers in place, and only after this may the styles be used as
  // runs.
  ASSERT_EQ(ResolveCodeRuns(runs, count, StoredNames::Naming()), 0);
  EXPECT_EQ(HeldIdentifiers(runs, count), (Entries{{0, A}, {3, B}, {70000, C}}));
  FreeEngineBlock(runs);
}

TEST_F(CodeRunTest, StoredRunArraysThatCannotBeSoundAreRefused) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    int32_t n;
    bool sourceTells;
  };
  std::vector<uint8_t> many(size_t(kMaxStoredPairs + 1) * kPairRecordSize, 0);
  // Byte 3 of a record is the lowest byte of its big-endian start, so record i starts at i modulo
  // 256.
  for (size_t i = 0; i <= kMaxStoredPairs; ++i) many[i * 8 + 3] = uint8_t(i);
  const Case cases[] = {
      {"more than a reader takes", many, kMaxStoredPairs + 1, true},
      {"a negative count", test::PairBytes({{0, 0x11}}), -1, true},
      {"more than the source holds", test::PairBytes({{0, 0x11}, {3, 0x11}}), 3, true},
      {"cut short, the source cannot tell", test::PairBytes({{0, 0x11}, {3, 0x11}}), 3, false},
      {"not starting at 0", test::PairBytes({{1, 0x11}, {3, 0x2233}}), 2, true},
      {"a start repeated", test::PairBytes({{0, 0x11}, {5, 0x2233}, {5, 0x11}}), 3, true},
      {"starts going back", test::PairBytes({{0, 0x11}, {5, 0x2233}, {3, 0x11}}), 3, true},
      {"a start passing as the end", test::PairBytes({{0, 0x11}, {0x7FFFFFFF, 0x2233}}), 2, true},
  };
  for (const Case& c : cases) {
    CMemoryNodeStream in(c.bytes.data(), c.bytes.size());
    NodeStream reader = in.Reader();
    // Without this function the reader cannot ask for the size beforehand, and the shortage shows
    // only while reading.
    if (!c.sourceTells) reader.remaining = nullptr;
    RunArray a({{0, A}, {4, B}});
    // A refused read must keep the caller's block as well as its entries, so the address is
    // compared too.
    CodeRun* const before = a.runs;
    EXPECT_EQ(ReadCodeRuns(reader, a.runs, a.count, a.capacity, c.n), -2) << c.what;
    EXPECT_EQ(a.runs, before) << c.what;
    EXPECT_EQ(a.Held(), (Entries{{0, A}, {4, B}})) << c.what;
    // What the source cannot hold is refused before anything is read.
    if (c.sourceTells && c.n * int64_t(kPairRecordSize) > int64_t(c.bytes.size())) {
      EXPECT_EQ(in.Position(), 0u) << c.what;
    }
  }
  // The pair reader itself takes at most 8191 records.
  CMemoryNodeStream in(many.data(), many.size());
  NodeStream reader = in.Reader();
  std::vector<PairRecord> pairs(kMaxStoredPairs + 1);
  // ReadPairs answers 0 for failure and 1 for success, unlike the run functions, where 0 is
  // success.
  EXPECT_EQ(ReadPairs(reader, pairs.data(), kMaxStoredPairs + 1), 0);
  EXPECT_EQ(ReadPairs(reader, pairs.data(), kMaxStoredPairs), 1);
  // The last record read is number 8190, whose low byte is 254. That also shows that the refused
  // call before it took nothing from the stream.
  EXPECT_EQ(pairs[kMaxStoredPairs - 1].first, int32_t((kMaxStoredPairs - 1) & 0xFF));
}

TEST_F(CodeRunTest, AnIdentifierNamingNoRunEndsTheArrayThere) {
  struct Case {
    std::vector<uint8_t> bytes;
    int16_t result;
    Entries held;
  };
  // 0x99 names no run, so the array is closed after A and the valid entry at 8 is dropped with it.
  // If the first identifier already fails, nothing is left and the result is -2.
  const Case cases[] = {
      {test::PairBytes({{0, 0x11}, {4, 0x99}, {8, 0x2233}}), 0, {{0, A}}},
      {test::PairBytes({{0, 0x11}, {4, 0x2233}, {8, 0}}), 0, {{0, A}, {4, B}}},
      {test::PairBytes({{0, 0x98}, {4, 0x2233}}), -2, {}},
  };
  for (const Case& c : cases) {
    CMemoryNodeStream in(c.bytes.data(), c.bytes.size());
    NodeStream reader = in.Reader();
    CodeRun* runs = nullptr;
    int32_t count = 0, capacity = 0;
    ASSERT_EQ(ReadCodeRuns(reader, runs, count, capacity, int32_t(c.bytes.size() / 8)), 0);
    EXPECT_EQ(ResolveCodeRuns(runs, count, StoredNames::Naming()), c.result);
    EXPECT_EQ(HeldIdentifiers(runs, count), c.held);
    FreeEngineBlock(runs);
  }
}

TEST_F(CodeRunTest, WritingRunsFailsWhenTheyCannotAllGoOrBeReadBack) {
  RunArray a({{0, A}, {3, B}, {7, C}});
  // A channel that takes 12 bytes: the second pair does not go out whole.
  test::CLimitedNodeStream full(12);
  NodeStream writer = full.Channel();
  EXPECT_EQ(WriteCodeRuns(writer, a.runs, a.count, StoredNames::Naming()), -2);

  CMemoryNodeStream out;
  writer = out.Writer();
  // A naming without functions cannot supply identifiers and is refused with -7.
  EXPECT_EQ(WriteCodeRuns(writer, a.runs, a.count, RunNaming{}), -7);
  // No reader would take more than 8191 pairs back: nothing is written.
  std::vector<CodeRun> many(kMaxStoredPairs + 2);
  for (int32_t i = 0; i <= kMaxStoredPairs; ++i) many[size_t(i)] = CodeRun{i, A};
  EXPECT_EQ(WriteCodeRuns(writer, many.data(), kMaxStoredPairs + 1, StoredNames::Naming()), -2);
  // Covers both refused calls above, since they share this stream.
  EXPECT_TRUE(out.Bytes().empty());
  // Exactly the limit is still written.
  EXPECT_EQ(WriteCodeRuns(writer, many.data(), kMaxStoredPairs, StoredNames::Naming()), 0);
  EXPECT_EQ(out.Bytes().size(), size_t(kMaxStoredPairs) * kPairRecordSize);
}

}  // namespace
}  // namespace textengine
