/*
 * Checks the record-level operations that need no engine context: filling, copying, assigning and
 * comparing paragraph records, comparing and copying font records, and turning tab stops into the
 * engine's own table. The tests build records on the stack, change one thing and read back a
 * result code, a bit mask or the fields. Ownership of the stop block and the attached symbol runs
 * through the paragraph tests, since a copy must stay independent of its source. There is no
 * fixture, so a test that arms the process-wide allocation fault also clears it.
 */
#include "textengine/paragraph.h"

#include <gtest/gtest.h>

#include <cstring>

#include "document/metafilesymbol.h"
#include "platform/platform.h"
#include "textengine/textrun.h"

namespace textengine {
namespace {

// Position, kind and leader differ from entry to entry, so a shifted, swapped or shortened copy of
// the table shows up in the comparisons.
const TabStop kThree[] = {{100, 0, 32}, {200, 1, '.'}, {300, 2, '-'}};

TEST(ParagraphRecords, StartWithTheDefaults) {
  ParagraphRecord r;
  // The record is dirtied first, so the test shows a used record being reset and its stops
  // released, not just a fresh one being filled.
  r.leading = 7;
  ASSERT_EQ(SetParagraphTabs(kThree, 3, r), 0);
  InitParagraphRecord(r);
  EXPECT_EQ(r.attachedCode, 34);
  EXPECT_EQ(r.alignment, 5);
  EXPECT_EQ(r.leading, 0);
  EXPECT_EQ(r.paragraphWord, 0);
  EXPECT_EQ(r.tabs, nullptr);
  EXPECT_EQ(r.tabCount, 0);
  EXPECT_EQ(r.attachedSymbol.Get(), nullptr);
}

TEST(ParagraphRecords, CopiesOwnTheirStopsAndSymbol) {
  ParagraphRecord source;
  ASSERT_EQ(BuildParagraphRecord(source, 12, 1, 2, 300, 400, 500, 60, 70, 80, ALIGN_JUSTIFY, 1,
                                 nullptr, 9, kThree, 3),
            0);
  source.attachedSymbol.Set(new document::CMetafileSymbol());
  ParagraphRecord copy;
  CopyParagraphRecord(copy, source);
  EXPECT_EQ(copy.attachedCode, 12);
  EXPECT_EQ(copy.leftMargin, 300);
  EXPECT_EQ(copy.extraValue, 9);
  EXPECT_EQ(copy.alignment, ALIGN_JUSTIFY);
  ASSERT_EQ(copy.tabCount, 3);
  EXPECT_NE(copy.tabs.get(), source.tabs.get());
  // Writing 999 through the copy while the source still reads 200 proves two separate blocks, and
  // it also plants the one difference that the mask below has to report.
  copy.tabs[1].position = 999;
  EXPECT_EQ(source.tabs[1].position, 200);
  ASSERT_NE(copy.attachedSymbol.Get(), nullptr);
  EXPECT_NE(copy.attachedSymbol.Get(), source.attachedSymbol.Get());
  uint16_t mask = 0;
  EXPECT_TRUE(ParagraphLayoutEqual(copy, source));  // stops and symbol are not looked at
  // The symbols are different objects too, yet only the tabs bit is set: code, A and B are equal
  // in both records, and the attached group needs all four to differ.
  EXPECT_TRUE(DiffParagraphRecords(mask, &copy, &source));
  EXPECT_EQ(mask, PARAMASK_TABS);
  FreeParagraphRecord(copy);
  EXPECT_EQ(copy.tabs, nullptr);
  EXPECT_EQ(copy.attachedSymbol.Get(), nullptr);
}

TEST(ParagraphRecords, AssigningWithoutStopsKeepsTheTargetsStops) {
  const TabStop five[] = {{1, 0, 32}, {2, 0, 32}, {3, 0, 32}, {4, 0, 32}, {5, 0, 32}};
  ParagraphRecord target;
  ASSERT_EQ(SetParagraphTabs(five, 5, target), 0);
  ParagraphRecord source;
  source.leading = 240;
  // The source has no stops, so its leading of 240 is taken over while the target's five stops
  // stay. Assigning therefore differs from copying, and clearing stops needs an explicit call.
  AssignParagraphRecord(target, source);
  EXPECT_EQ(target.leading, 240);
  ASSERT_EQ(target.tabCount, 5);
  EXPECT_EQ(target.tabs[4].position, 5);
  ASSERT_EQ(SetParagraphTabs(kThree, 3, source), 0);
  AssignParagraphRecord(target, source);
  ASSERT_EQ(target.tabCount, 3);
  EXPECT_TRUE(TabStopsEqual(target.tabs.get(), kThree, 3));
}

TEST(ParagraphRecords, SettingStopsKeepsOrReplacesTheBlock) {
  ParagraphRecord r;
  ASSERT_EQ(SetParagraphTabs(kThree, 3, r), 0);
  const TabStop* block = r.tabs.get();
  const TabStop other[] = {{7, 1, 'x'}, {8, 1, 'y'}, {9, 1, 'z'}};
  ASSERT_EQ(SetParagraphTabs(other, 3, r), 0);
  // An equal count is written into the existing block, so the address does not change.
  EXPECT_EQ(r.tabs.get(), block);
  EXPECT_EQ(r.tabs[2].leader, 'z');
  // The record's own stops, to a new count.
  ASSERT_EQ(SetParagraphTabs(r.tabs.get(), 2, r), 0);
  // The table passed in was the record's own block, so its stops had to be read before that block
  // was given up. Position 8 in the second stop shows that they were.
  EXPECT_EQ(r.tabCount, 2);
  EXPECT_EQ(r.tabs[1].position, 8);
  ASSERT_EQ(SetParagraphTabs(nullptr, 0, r), 0);
  EXPECT_EQ(r.tabs, nullptr);
  EXPECT_EQ(r.tabCount, 0);
  // Counts from damaged records.
  EXPECT_EQ(SetParagraphTabs(kThree, -1, r), -7);
  // A count without a table is refused with the same result as a negative count, and the record
  // keeps its zero count.
  EXPECT_EQ(SetParagraphTabs(nullptr, 4, r), -7);
  EXPECT_EQ(r.tabCount, 0);
  // The next pool allocation fails. The record must then stay consistent, with a null table and a
  // count of 0, because a count of 3 over no table would be read out of bounds.
  platform::FailNth(platform::FAULT_POOL_ALLOC, 1);
  EXPECT_EQ(SetParagraphTabs(kThree, 3, r), -3);
  platform::ClearFaults();
  EXPECT_EQ(r.tabs, nullptr);
  EXPECT_EQ(r.tabCount, 0);
}

TEST(ParagraphRecords, DiffsSetExactlyTheFieldsThatDiffer) {
  // One of two equal records is changed through the function pointer. A mask of 0 means that the
  // change must go unnoticed, and the function must then return false as well.
  struct Case {
    const char* what;
    void (*change)(ParagraphRecord&);
    uint16_t mask;
  };
  const Case cases[] = {
      {"leading", [](ParagraphRecord& r) { r.leading = 1; }, PARAMASK_LEADING},
      {"right", [](ParagraphRecord& r) { r.rightMargin = 1; }, PARAMASK_RIGHT_MARGIN},
      {"left", [](ParagraphRecord& r) { r.leftMargin = 1; }, PARAMASK_LEFT_MARGIN},
      {"alignment", [](ParagraphRecord& r) { r.alignment = 0; }, PARAMASK_ALIGNMENT},
      {"extra", [](ParagraphRecord& r) { r.extraValue = 1; }, PARAMASK_EXTRA},
      {"before", [](ParagraphRecord& r) { r.spaceBefore = 1; }, PARAMASK_SPACE_BEFORE},
      {"after", [](ParagraphRecord& r) { r.spaceAfter = 1; }, PARAMASK_SPACE_AFTER},
      {"word", [](ParagraphRecord& r) { r.paragraphWord = 2; }, PARAMASK_PARAGRAPH_WORD},
      {"indent", [](ParagraphRecord& r) { r.firstIndent = 1; }, PARAMASK_FIRST_INDENT},
      {"one leader", [](ParagraphRecord& r) { r.tabs[1].leader = '*'; }, PARAMASK_TABS},
      {"tab count", [](ParagraphRecord& r) { (void)SetParagraphTabs(kThree, 2, r); },
       PARAMASK_TABS},
      // The attached group counts only when all four differ.
      {"attached code only", [](ParagraphRecord& r) { r.attachedCode = 1; }, 0},
      {"attached group",
       [](ParagraphRecord& r) {
         r.attachedCode = 1;
         r.attachedA = 1;
         r.attachedB = 1;
         r.attachedSymbol.Set(new document::CMetafileSymbol());
       },
       PARAMASK_ATTACHED},
  };
  for (const Case& c : cases) {
    ParagraphRecord a, b;
    ASSERT_EQ(SetParagraphTabs(kThree, 3, a), 0);
    ASSERT_EQ(SetParagraphTabs(kThree, 3, b), 0);
    c.change(b);
    uint16_t mask = 0;
    EXPECT_EQ(DiffParagraphRecords(mask, &a, &b), c.mask != 0) << c.what;
    EXPECT_EQ(mask, c.mask) << c.what;
  }
  ParagraphRecord a;
  // The bit set beforehand survives next to the 0x787F for a missing record, giving 0xF87F. The
  // diff only adds bits, so callers must zero the mask themselves, as the loop above does.
  uint16_t mask = 0x8000;
  EXPECT_TRUE(DiffParagraphRecords(mask, &a, nullptr));
  EXPECT_EQ(mask, 0x8000 | 0x787F);
}

TEST(FontDiffs, SetExactlyTheFieldsThatDiffer) {
  graphics::FontRecord base{};
  std::strcpy(base.faceName, "Arial");
  base.height = 2400;
  // The longer face starts with the whole of the base face, so a comparison by prefix would miss
  // it. The 'x' at index 20 lies behind the NUL at index 5 and must not count.
  struct Case {
    const char* what;
    void (*change)(graphics::FontRecord&);
    uint16_t mask;
  };
  const Case cases[] = {
      {"longer face", [](graphics::FontRecord& f) { std::strcpy(f.faceName, "Arial Black"); },
       FONTMASK_FACE},
      {"after the NUL", [](graphics::FontRecord& f) { f.faceName[20] = 'x'; }, 0},
      {"size", [](graphics::FontRecord& f) { f.height = 1; }, FONTMASK_SIZE},
      {"width", [](graphics::FontRecord& f) { f.width = 1; }, FONTMASK_WIDTH},
      {"weight", [](graphics::FontRecord& f) { f.weight = 700; }, FONTMASK_WEIGHT},
      {"angle", [](graphics::FontRecord& f) { f.angle = 900; }, FONTMASK_ANGLE},
      {"charset", [](graphics::FontRecord& f) { f.charSet = 128; }, FONTMASK_CHARSET},
      {"italic", [](graphics::FontRecord& f) { f.style = 0x01; }, FONTMASK_ITALIC},
      {"underline", [](graphics::FontRecord& f) { f.style = 0x02; }, FONTMASK_UNDERLINE},
      {"strike", [](graphics::FontRecord& f) { f.style = 0x04; }, FONTMASK_STRIKEOUT},
      {"reserved", [](graphics::FontRecord& f) { f.style = 0x0100; }, 0},
  };
  for (const Case& c : cases) {
    graphics::FontRecord b = base;
    c.change(b);
    uint16_t mask = 0;
    EXPECT_EQ(DiffFontRecords(mask, &base, &b), c.mask != 0) << c.what;
    EXPECT_EQ(mask, c.mask) << c.what;
  }
  uint16_t mask = 0;
  // A missing record differs in all nine fields that have a bit, hence 0x01FF.
  EXPECT_TRUE(DiffFontRecords(mask, nullptr, &base));
  EXPECT_EQ(mask, 0x01FF);
  // Unterminated faces are compared within the record.
  graphics::FontRecord full = base, fullToo = base;
  std::memset(full.faceName, 'A', sizeof full.faceName);
  std::memset(fullToo.faceName, 'A', sizeof fullToo.faceName);
  mask = 0;
  EXPECT_FALSE(DiffFontRecords(mask, &full, &fullToo));
}

TEST(FontAttributes, CopyKeepsTheOtherStyleBitsAndTerminatesTheFace) {
  graphics::FontRecord source{}, target{};
  std::memset(source.faceName, 'Z', sizeof source.faceName);
  source.height = 1200;
  source.width = 10;
  source.weight = 700;
  source.angle = 450;
  source.charSet = 2;
  source.fontClass = 3;
  source.style = 0x00F3;
  target.style = 0x0C04;
  EXPECT_TRUE(CopyFontAttributes(target, source));
  // The low three bits come from the source and the rest from the target: 0x00F3 gives 0x0003,
  // 0x0C04 keeps 0x0C00, together 0x0C03. The target's strikeout bit 0x04 is cleared, and the
  // source's 0x00F0 does not cross over.
  EXPECT_EQ(int(target.style), 0x0C03);
  EXPECT_EQ(target.faceName[30], 'Z');
  // The source face has no NUL at all, so the last character is given up for one.
  EXPECT_EQ(target.faceName[31], 0);
  EXPECT_EQ(int(target.height), 1200);
  EXPECT_EQ(int(target.weight), 700);
  EXPECT_EQ(int(target.fontClass), 3);
}

TEST(EngineTabs, MirrorTheStopsAndCompare) {
  int16_t n = 0;
  auto table = MakeEngineTabStops(kThree, 3, n);
  ASSERT_EQ(n, 3);
  EXPECT_EQ(int(table[1].one), 1);
  EXPECT_EQ(int(table[1].position), 200);
  EXPECT_EQ(int(table[1].kind), 1);
  EXPECT_EQ(int(table[1].leader), '.');
  EXPECT_EQ(int(table[1].leaderAgain), '.');
  EXPECT_EQ(int(table[1].zero), 0);
  EXPECT_TRUE(EngineTabsMatchStops(table.get(), 3, kThree, 3));
  EXPECT_FALSE(EngineTabsMatchStops(table.get(), 3, kThree, 2));
  EXPECT_TRUE(EngineTabsMatchStops(nullptr, 0, nullptr, 0));
  int16_t m = 0;
  auto again = MakeEngineTabStops(kThree, 3, m);
  EXPECT_TRUE(EngineTabsEqual(table.get(), again.get(), 3));
  again[2].leader = '#';
  EXPECT_FALSE(EngineTabsEqual(table.get(), again.get(), 3));
  // The changed leader is in the third entry, so comparing two entries still finds them equal.
  EXPECT_TRUE(EngineTabsEqual(table.get(), again.get(), 2));
  EXPECT_EQ(MakeEngineTabStops(nullptr, 0, m), nullptr);
  // The count was 3 from the call before, so an empty list must write 0 and not just return null.
  EXPECT_EQ(m, 0);
}

TEST(EngineTabs, ARunMatchesAParagraphItCarries) {
  ParagraphRecord record;
  ASSERT_EQ(SetParagraphTabs(kThree, 3, record), 0);
  record.leading = 300;
  CTextRun run;
  run.m_paragraph = std::make_unique<ParagraphRecord>();
  CopyParagraphRecord(*run.m_paragraph, record);
  RebuildRunTabStops(run, record);
  EXPECT_EQ(run.m_tabCount, 3);
  run.m_lineHeight = 300;
  // Carrying an equal paragraph record is not enough: the run's line height must also equal the
  // leading, 300 here. The placed flag or a height of 301 breaks the match.
  EXPECT_TRUE(ParagraphMatchesRun(record, run));
  run.m_objectFlags = RUNOBJ_PLACED;
  EXPECT_FALSE(ParagraphMatchesRun(record, run));
  run.m_objectFlags = 0;
  run.m_lineHeight = 301;
  EXPECT_FALSE(ParagraphMatchesRun(record, run));
  ParagraphRecord none;
  // Rebuilding from a record without stops has to drop the old table together with its count of 3.
  RebuildRunTabStops(run, none);
  EXPECT_EQ(run.m_tabs, nullptr);
  EXPECT_EQ(run.m_tabCount, 0);
}

}  // namespace
}  // namespace textengine
