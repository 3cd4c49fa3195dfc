#include "textengine/coderuns.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

#include "textengine/enginepool.h"
#include "textengine/tests/enginefixture.h"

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
  explicit RunArray(const Entries& entries, int32_t spare = 1) {
    capacity = int32_t(entries.size()) + 1 + spare;
    runs = static_cast<CodeRun*>(AllocEngineArrayCleared(uint32_t(capacity), sizeof(CodeRun)));
    for (const auto& [start, style] : entries) runs[count++] = CodeRun{start, style};
    InitCodeRunEnd(&runs[count]);
  }
  ~RunArray() { FreeEngineBlock(runs); }
  RunArray(const RunArray&) = delete;
  RunArray& operator=(const RunArray&) = delete;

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
  EXPECT_EQ(FindCodeRun(a.runs, 5), a.runs + 1);
}

TEST_F(CodeRunTest, ApplyingARunOverARange) {
  struct Case {
    Entries before;
    int32_t codeCount, s, e;
    CTextRun* run;
    Entries after;
  };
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
  EXPECT_EQ(SetCodeRunStyle(a.runs, a.count, a.capacity, 8, 5, 2, B), -7);
  EXPECT_EQ(SetCodeRunStyle(a.runs, a.count, a.capacity, 8, -1, 2, B), -7);
  EXPECT_EQ(a.Held(), (Entries{{0, A}}));
}

TEST_F(CodeRunTest, SettingRunsGrowsByFiveWhenTwoPlacesAreLeft) {
  RunArray a({{0, A}}, 1);
  ASSERT_EQ(a.capacity, 3);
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
  EXPECT_EQ(InsertCodeRuns(a.runs, a.count, a.capacity, 5, s.runs, s.count, INT32_MAX - 2, 4), -7);
  EXPECT_EQ(a.Held(), (Entries{{0, A}}));
}

TEST_F(CodeRunTest, ExtractingAndCopyingRebaseAndEnd) {
  RunArray source({{0, A}, {3, B}, {6, C}});
  struct Case {
    int32_t b, c;
    Entries after;
  };
  for (const Case& c : {Case{0, 9, {{0, A}, {3, B}, {6, C}}}, Case{2, 7, {{0, A}, {1, B}, {4, C}}},
                        Case{3, 6, {{0, B}}}, Case{4, 5, {{0, B}}}, Case{7, 7, {{0, C}}}}) {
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
      if (e[i].first >= next) {
        if (i + 1 < e.size()) e[i + 1].first = e[i].first;
      } else if (!(e[i].first != 0 && e[i].first == codeCount)) {
        continue;
      }
      e.erase(e.begin() + long(i));
      removed = true;
      break;
    }
  }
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
  uint32_t seed = 12345;
  auto next = [&seed](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  for (int round = 0; round < 2000; ++round) {
    Entries e;
    const uint32_t n = next(9);
    for (uint32_t i = 0; i < n; ++i) e.emplace_back(int32_t(next(8)), styles[next(4)]);
    const int32_t codeCount = int32_t(next(9));
    RunArray a(e);
    NormaliseCodeRuns(a.runs, a.count, codeCount);
    ASSERT_EQ(a.Held(), NormaliseStepByStep(e, codeCount)) << round;
  }
}

}  // namespace
}  // namespace textengine
