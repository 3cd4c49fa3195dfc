/*
 * Checks how show preferences are read from and written to their section of onx.ini, and what two
 * helpers derive from them. An object constructed with true as its second argument takes its
 * values from the section, with defaults for missing or unusable entries. The section outlives an
 * object, so tests that depend on it clear it first.
 */
#include "showmedia/showprefs.h"

#include <gtest/gtest.h>

#include "foundation/settings.h"
#include "win/kernel.h"

namespace {

using namespace showmedia;

void ClearSection() {
  // A null key name deletes the whole section, not one entry.
  WritePrivateProfileString(kShowPrefsSection, nullptr, nullptr, "onx.ini");
}

TEST(ShowPrefs, AMissingSectionGivesTheDefaults) {
  ClearSection();
  CVelaroPrefs p(1, true, 0);
  EXPECT_EQ(p.audibleCue, 0);
  EXPECT_EQ(p.changeTransitions, 0);
  EXPECT_EQ(p.runContinuously, 1);
  EXPECT_EQ(p.runFaster, 1);
  EXPECT_EQ(p.runManual, 0);
  EXPECT_EQ(p.showPointer, 1);
  EXPECT_EQ(p.visibleCue, 1);
  EXPECT_EQ(p.pointerId, 1500);
  EXPECT_EQ(p.alwaysPrebuild, 1);
  EXPECT_EQ(p.runAllAutoTime, 30);
  EXPECT_EQ(p.runAsSpecified, 1);
  EXPECT_EQ(p.percentage, 100);
  EXPECT_EQ(p.masterVolume, 100);
  EXPECT_EQ(p.mediaAvailable, 1);
}

TEST(ShowPrefs, StoredValuesReadBackAndBadOnesTakeTheirDefaults) {
  ClearSection();
  // 1508 is just past 1507, the highest pointer id that the last test maps to an icon of its own.
  WritePrivateProfileString(kShowPrefsSection, "PointerId", "1508", "onx.ini");
  WritePrivateProfileString(kShowPrefsSection, "RunManual", "1", "onx.ini");
  WritePrivateProfileString(kShowPrefsSection, "VisibleCue", "7", "onx.ini");
  CVelaroPrefs read(0, true, 0);
  EXPECT_EQ(read.pointerId, 1500);
  EXPECT_EQ(read.runManual, 0);  // As Specified wins
  EXPECT_EQ(read.visibleCue, 1);

  CVelaroPrefs p(0, false, 1);
  p.alwaysPrebuild = 0;
  p.dimBodyText = 1;
  p.disableEsc = 1;
  p.runAllAutoTime = 45;
  // Has to be 0 for runManual to survive the read, since As Specified overrides it.
  p.runAsSpecified = 0;
  p.runManual = 1;
  p.runSilent = 1;
  p.runViaHyperlink = 1;
  p.changeTransitions = 1;
  p.runFaster = 0;
  p.pointerId = 1503;
  ASSERT_TRUE(WriteShowPrefs(p));
  char keys[1024] = {};
  const int n =
      GetPrivateProfileString(kShowPrefsSection, nullptr, "", keys, sizeof keys, "onx.ini");
  int count = 0;
  // A null key name returns the key names one after another, each ending in a zero byte. For "A"
  // and "BC", i goes 0, 2, 5 and count reaches 2.
  for (int i = 0; i < n; i += int(strlen(keys + i)) + 1) ++count;
  EXPECT_EQ(count, 16);
  CVelaroPrefs back(0, true, 1);
  EXPECT_EQ(back.alwaysPrebuild, 0);
  EXPECT_EQ(back.dimBodyText, 1);
  EXPECT_EQ(back.disableEsc, 1);
  EXPECT_EQ(back.runAllAutoTime, 45);
  EXPECT_EQ(back.runAsSpecified, 0);
  EXPECT_EQ(back.runManual, 1);
  EXPECT_EQ(back.runAllAuto, 0);
  EXPECT_EQ(back.runSilent, 1);
  EXPECT_EQ(back.runViaHyperlink, 1);
  EXPECT_EQ(back.runFaster, 0);
  EXPECT_EQ(back.pointerId, 1503);
  ClearSection();
}

TEST(ShowPrefs, SpeedShiftsStayWithinTheFiveSpeeds) {
  CVelaroPrefs p;
  EXPECT_EQ(AdjustTransitionSpeed(p, 16384), 16384);  // not asked to change
  p.changeTransitions = 1;
  // The speeds lie 8192 apart and a smaller value is faster. A shift moves one place and stops at
  // the ends, so 8192 cannot get faster nor 40960 slower.
  const uint16_t speeds[] = {8192, 16384, 24576, 32768, 40960};
  const uint16_t faster[] = {8192, 8192, 16384, 24576, 32768};
  const uint16_t slower[] = {16384, 24576, 32768, 40960, 40960};
  for (int i = 0; i < 5; ++i) {
    p.runFaster = 1;
    EXPECT_EQ(AdjustTransitionSpeed(p, speeds[i]), faster[i]);
    p.runFaster = 0;
    EXPECT_EQ(AdjustTransitionSpeed(p, speeds[i]), slower[i]);
  }
  // A value outside the five passes through unchanged, even with a change asked for.
  EXPECT_EQ(AdjustTransitionSpeed(p, 7), 7);
  EXPECT_EQ(PointerIconId(1500), 3001);
  EXPECT_EQ(PointerIconId(1507), 3008);
  // Icons run in step with pointer ids from 1500 to 3001, and an id out of range gets the first
  // icon.
  EXPECT_EQ(PointerIconId(1600), 3001);
}

}  // namespace
