/*
 * Checks that a styled string keeps its text and its font runs in step while it is appended to,
 * cut, trimmed, copied and moved. The tests build strings with Make, apply one operation, and
 * compare the text and the list from RunsOf with what is expected. A run's start counts characters
 * from 0 and the run lasts until the next one starts. Calls give 0 on success, -7 for arguments
 * they refuse and -3 when the pool cannot allocate. The last test does the same for strings that
 * also hold one value per character.
 */
#include "textengine/styledstring.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform.h"

namespace textengine {
namespace {

// Runs are compared by font address, so three empty records are enough to tell the fonts apart.
const graphics::FontRecord kF{}, kG{}, kH{};

struct RunAt {
  int32_t start;
  const graphics::FontRecord* font;
  bool operator==(const RunAt&) const = default;
};

// Reads just RunCount() entries, so spare capacity never enters a comparison.
std::vector<RunAt> RunsOf(const CStyledString& s) {
  std::vector<RunAt> out;
  for (int32_t k = 0; k < s.RunCount(); ++k) out.push_back({s.Runs()[k].start, s.Runs()[k].font});
  return out;
}

// A length of -1 has the text measured up to its terminating zero. Runs must be given in rising
// order with the first at 0. EXPECT is used because ASSERT cannot return from a function that
// yields a value.
CStyledString Make(const char* text, std::vector<RunAt> runs) {
  CStyledString s;
  EXPECT_EQ(InitStyledString(s, text, -1), 0);
  for (const RunAt& r : runs) EXPECT_EQ(AddStyledRun(s, r.start, r.font), 0);
  return s;
}

TEST(StyledStrings, AnEmptyStringHasNoRun) {
  CStyledString s;
  EXPECT_EQ(s.Length(), 0);
  EXPECT_STREQ(s.Text(), "");
  // Asking for a run that is not there gives the largest int32_t as start and a null font. Index
  // -1 gets the same start.
  EXPECT_EQ(GetStyledRunStart(s, 0), 0x7FFFFFFF);
  EXPECT_EQ(GetStyledRunFont(s, 0), nullptr);
  EXPECT_EQ(GetStyledRunStart(s, -1), 0x7FFFFFFF);
  EXPECT_EQ(s.RunCapacity(), 4);
  EXPECT_TRUE(s.RunsInline());
}

TEST(StyledStrings, AppendingTheSameFontMergesTheSeam) {
  CStyledString ab = Make("ab", {{0, &kF}});
  const CStyledString cde = Make("cde", {{0, &kF}});
  ASSERT_EQ(AppendStyledString(ab, cde), 0);
  EXPECT_EQ(ab.View(), "abcde");
  EXPECT_EQ(RunsOf(ab), (std::vector<RunAt>{{0, &kF}}));

  // The target holds 2 characters, so source starts 0 and 1 become 2 and 3. The kF run at 3 stays,
  // since the run just before it is kG.
  CStyledString xy = Make("xy", {{0, &kF}});
  ASSERT_EQ(AppendStyledString(xy, Make("zw", {{0, &kG}, {1, &kF}})), 0);
  EXPECT_EQ(RunsOf(xy), (std::vector<RunAt>{{0, &kF}, {2, &kG}, {3, &kF}}));

  // An empty target drops its runs and keeps the source's first run at 0.
  CStyledString empty;
  // A string without text may still hold a run at 0; with text, a start equal to the length is
  // refused.
  ASSERT_EQ(AddStyledRun(empty, 0, &kH), 0);
  ASSERT_EQ(AppendStyledString(empty, Make("pq", {{0, &kG}, {1, &kF}})), 0);
  EXPECT_EQ(RunsOf(empty), (std::vector<RunAt>{{0, &kG}, {1, &kF}}));

  // An empty source's run would start at the end: it is dropped.
  CStyledString carrier;
  ASSERT_EQ(AddStyledRun(carrier, 0, &kH), 0);
  CStyledString text = Make("abc", {{0, &kF}});
  ASSERT_EQ(AppendStyledString(text, carrier), 0);
  EXPECT_EQ(RunsOf(text), (std::vector<RunAt>{{0, &kF}}));

  CStyledString joined;
  ASSERT_EQ(ConcatStyledStrings(joined, Make("ab", {{0, &kF}}), Make("c", {{0, &kG}})), 0);
  EXPECT_EQ(joined.View(), "abc");
  EXPECT_EQ(RunsOf(joined), (std::vector<RunAt>{{0, &kF}, {2, &kG}}));
}

TEST(StyledStrings, ExtractionsCarryTheirRuns) {
  const CStyledString s = Make("abcde", {{0, &kF}, {3, &kG}});
  struct Case {
    const char* what;
    int32_t i, n;
    std::string text;
    std::vector<RunAt> runs;
  };
  // For "mid 2,2" the font in force at 2 becomes the run at 0, and kG moves from 3 to 3 - 2 = 1. A
  // negative start is taken as 0 with the count left whole: -3,2 gives two characters, not none.
  const Case mids[] = {
      {"mid 2,2", 2, 2, "cd", {{0, &kF}, {1, &kG}}},
      {"inside the second run", 3, 2, "de", {{0, &kG}}},
      {"beyond the end", 7, 2, "", {}},
      {"count past the end", 4, 9, "e", {{0, &kG}}},
      {"negative start", -3, 2, "ab", {{0, &kF}}},
  };
  for (const Case& c : mids) {
    CStyledString out;
    ASSERT_EQ(StyledMid(out, s, c.i, c.n), 0) << c.what;
    EXPECT_EQ(out.View(), c.text) << c.what;
    EXPECT_EQ(RunsOf(out), c.runs) << c.what;
  }
  CStyledString out;
  ASSERT_EQ(StyledLeft(out, s, 3), 0);
  EXPECT_EQ(out.View(), "abc");
  EXPECT_EQ(RunsOf(out), (std::vector<RunAt>{{0, &kF}}));
  // The last 3 of 5 characters begin at 2, so kG lands at 3 - 2 = 1. What out held from the call
  // before is replaced.
  ASSERT_EQ(StyledRight(out, s, 3), 0);
  EXPECT_EQ(out.View(), "cde");
  EXPECT_EQ(RunsOf(out), (std::vector<RunAt>{{0, &kF}, {1, &kG}}));
  ASSERT_EQ(StyledMidToEnd(out, s, 4), 0);
  EXPECT_EQ(RunsOf(out), (std::vector<RunAt>{{0, &kG}}));
  // The result may be the source.
  CStyledString self = Make("abcde", {{0, &kF}, {3, &kG}});
  // Text and runs must be read before they are overwritten here. kG moves from 3 to 3 - 1 = 2.
  ASSERT_EQ(StyledMid(self, self, 1, 3), 0);
  EXPECT_EQ(self.View(), "bcd");
  EXPECT_EQ(RunsOf(self), (std::vector<RunAt>{{0, &kF}, {2, &kG}}));
}

TEST(StyledStrings, TrimmingKeepsRunZero) {
  CStyledString s = Make("abcdef", {{0, &kF}, {2, &kG}, {5, &kH}});
  // With 2 characters left, the starts 2 and 5 are no longer inside the text and those runs go.
  // Only an empty text takes run 0 away as well.
  ASSERT_EQ(AssignStyledText(s, "xy", 2), 0);
  EXPECT_EQ(RunsOf(s), (std::vector<RunAt>{{0, &kF}}));
  ASSERT_EQ(AssignStyledText(s, "", 0), 0);
  EXPECT_EQ(s.RunCount(), 0);
}

TEST(StyledStrings, RunsAreInlineUpToFourAndCopiesAllocateExactly) {
  CStyledString four = Make("abcdefgh", {{0, &kF}, {1, &kG}, {2, &kF}, {3, &kG}});
  EXPECT_TRUE(four.RunsInline());
  CStyledString copy;
  ASSERT_EQ(CopyStyledString(copy, four), 0);
  EXPECT_TRUE(copy.RunsInline());
  EXPECT_EQ(copy.RunCapacity(), 4);

  // The fifth run no longer fits in the four places inside the object, so the runs move to a block
  // of their own.
  ASSERT_EQ(AddStyledRun(four, 4, &kH), 0);
  EXPECT_FALSE(four.RunsInline());
  EXPECT_EQ(RunsOf(four).size(), 5u);  // growing copied exactly the runs in use
  ASSERT_EQ(CopyStyledString(copy, four), 0);
  EXPECT_FALSE(copy.RunsInline());
  EXPECT_EQ(copy.RunCapacity(), 5);
  EXPECT_EQ(RunsOf(copy), RunsOf(four));
  // The third argument asks for more room than the 5 runs need. The later request for 3 does not
  // shrink it.
  ASSERT_EQ(CopyStyledString(copy, four, 9), 0);
  EXPECT_EQ(copy.RunCapacity(), 9);
  ASSERT_EQ(ReserveStyledRuns(copy, 3), 0);
  EXPECT_EQ(copy.RunCapacity(), 9);
  EXPECT_EQ(ReserveStyledRuns(copy, -1), -7);

  // Moves keep the runs whether inline or not.
  CStyledString moved = std::move(copy);
  EXPECT_EQ(RunsOf(moved), RunsOf(four));
  CStyledString small = Make("ab", {{0, &kF}, {1, &kG}});
  // Inline runs live inside the object, so a move has to copy them; a pointer taken over from the
  // source would point into the wrong object.
  CStyledString movedSmall = std::move(small);
  EXPECT_TRUE(movedSmall.RunsInline());
  EXPECT_EQ(RunsOf(movedSmall), (std::vector<RunAt>{{0, &kF}, {1, &kG}}));
}

TEST(StyledStrings, RunsFromOutsideAreCheckedAndFailuresChangeNothing) {
  CStyledString s = Make("abcdef", {{0, &kF}});
  EXPECT_EQ(AddStyledRun(s, 0, &kG), -7);  // not after the last
  EXPECT_EQ(AddStyledRun(s, 6, &kG), -7);  // at the length
  CStyledString fresh;
  ASSERT_EQ(InitStyledString(fresh, "abc", 3), 0);
  EXPECT_EQ(AddStyledRun(fresh, 1, &kG), -7);  // run 0 starts at 0
  // Starts 0, 4, 2 do not rise, and in the next list 9 lies past the 6 characters. Both lists
  // begin with a valid run, so a check made while storing would leave traces in s.
  const StyledRun backwards[] = {{0, &kF}, {4, &kG}, {2, &kH}};
  EXPECT_EQ(SetStyledRuns(s, backwards, 3), -7);
  const StyledRun past[] = {{0, &kF}, {9, &kG}};
  EXPECT_EQ(SetStyledRuns(s, past, 2), -7);
  EXPECT_EQ(SetStyledRuns(s, nullptr, 2), -7);
  EXPECT_EQ(SetStyledRuns(s, backwards, -1), -7);
  EXPECT_EQ(RunsOf(s), (std::vector<RunAt>{{0, &kF}}));
  const StyledRun good[] = {{0, &kF}, {1, &kG}, {2, &kF}, {3, &kG}, {4, &kH}};
  ASSERT_EQ(SetStyledRuns(s, good, 5), 0);
  EXPECT_EQ(s.RunCount(), 5);
  // Going from five runs to two brings them back inside the object.
  ASSERT_EQ(SetStyledRuns(s, good, 2), 0);
  EXPECT_TRUE(s.RunsInline());

  CStyledString target = Make("ab", {{0, &kF}});
  const CStyledString tail = Make("cd", {{0, &kG}});
  // Both strings are built first, so the one failing allocation falls in the append itself. The
  // fault is cleared before anything else runs.
  platform::FailNth(platform::FAULT_POOL_ALLOC, 1);
  EXPECT_EQ(AppendStyledString(target, tail), -3);
  platform::ClearFaults();
  EXPECT_EQ(target.View(), "ab");
  EXPECT_EQ(RunsOf(target), (std::vector<RunAt>{{0, &kF}}));
}

TEST(StyledStringsWithCodes, ValuesMoveWithTheCharacters) {
  CStyledStringWithCodes s;
  ASSERT_EQ(InitStyledString(s, "abcde", 5), 0);
  ASSERT_EQ(AddStyledRun(s, 0, &kF), 0);
  ASSERT_EQ(AddStyledRun(s, 3, &kG), 0);
  ASSERT_EQ(MakeStyledCodes(s), 0);
  // The values 10 to 50 follow a to e, so each value tells which character it came from.
  for (int i = 0; i < 5; ++i) s.MutableCodes()[i] = 10 * (i + 1);

  CStyledStringWithCodes mid;
  ASSERT_EQ(StyledMid(mid, s, 2, 2), 0);
  EXPECT_EQ(mid.View(), "cd");
  EXPECT_EQ(RunsOf(mid), (std::vector<RunAt>{{0, &kF}, {1, &kG}}));
  ASSERT_NE(mid.Codes(), nullptr);
  EXPECT_EQ(mid.Codes()[0], 30);
  EXPECT_EQ(mid.Codes()[1], 40);
  // Only "e" is left from index 4, whatever the count asks for.
  ASSERT_EQ(StyledMid(mid, s, 4, 10), 0);
  EXPECT_EQ(mid.Codes()[0], 50);

  CStyledStringWithCodes left, right;
  ASSERT_EQ(StyledLeft(left, s, 2), 0);
  ASSERT_EQ(StyledRight(right, s, 2), 0);
  EXPECT_EQ(left.Codes()[1], 20);
  EXPECT_EQ(right.Codes()[0], 40);
  ASSERT_EQ(AppendStyledString(left, right), 0);
  EXPECT_EQ(left.View(), "abde");
  // Stops the test if the array is shorter, because the next two lines read entries 2 and 3.
  ASSERT_EQ(left.Allocated(), 4);
  EXPECT_EQ(left.Codes()[2], 40);
  EXPECT_EQ(left.Codes()[3], 50);

  CStyledStringWithCodes copy;
  ASSERT_EQ(CopyStyledString(copy, s), 0);
  EXPECT_NE(copy.Codes(), s.Codes());
  EXPECT_EQ(copy.Codes()[4], 50);
  // Text replaced through the plain string keeps the values it had: only those are read.
  ASSERT_EQ(AssignStyledText(copy, "a much longer text", -1), 0);
  EXPECT_EQ(copy.CodeCount(), 5);
  CStyledStringWithCodes longer;
  ASSERT_EQ(AppendStyledString(longer, copy), 0);
  // The 18 characters get 18 values: the 5 that exist, then zeros.
  EXPECT_EQ(longer.CodeCount(), copy.Length());
  EXPECT_EQ(longer.Codes()[4], 50);
  EXPECT_EQ(longer.Codes()[5], 0);
  // From index 3 the stored values are 40 and 50, so entry 1 is 50 and entry 2, past the stored
  // five, is 0.
  ASSERT_EQ(StyledMid(longer, copy, 3, 10), 0);
  EXPECT_EQ(longer.Codes()[1], 50);
  EXPECT_EQ(longer.Codes()[2], 0);
  CStyledStringWithCodes empty;
  // Copying a string without values drops the array the target had.
  ASSERT_EQ(CopyStyledString(copy, empty), 0);
  EXPECT_EQ(copy.Codes(), nullptr);
}

}  // namespace
}  // namespace textengine
