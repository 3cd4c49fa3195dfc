// The translation log and the warning limit: what is logged, when the limit asks, and the
// report after a translation.
#include "translate/translationlog.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "foundation/format.h"
#include "foundation/upcalls.h"
#include "platform/module.h"
#include "platform/platform.h"
#include "platform/testkit/testkit.h"
#include "translate/upcalls.h"
#include "win/windows.h"

namespace translate {
namespace {

// Drives the warning counter and the log file through whole translations, with message boxes
// replaced by functions that record the text and style and answer at once. The fixture installs
// Record and empties both the recorded messages and the log before each test.
// BeginTranslationWarnings reads the limit from the profile file, so a test writes the level first
// and begins afterwards. The log is then read back from disk and compared as text.
struct Shown {
  std::string text;
  uint16_t style;
};
std::vector<Shown> g_shown;
// Answering OK lets a translation go on when the warning limit asks.
int16_t Record(const char* text, int16_t, uint16_t style, HWND) {
  g_shown.push_back({text, style});
  return IDOK;
}

class TranslationLog : public ::testing::Test {
 protected:
  void SetUp() override {
    foundation::SetMessageModule(platform_ThisModule());
    // Starts from the upcalls in force and replaces only the message box, so the others keep
    // working.
    foundation::Upcalls calls = foundation::GetUpcalls();
    calls.messageBox = &Record;
    m_calls = std::make_unique<foundation::CScopedUpcalls>(calls);
    // The vector is global and would otherwise carry messages over from the test before.
    g_shown.clear();
    DeleteLog();
  }
  void TearDown() override { m_calls.reset(); }
  static std::string Log() {
    return testkit::ReadHostFile(testkit::HostPath(TranslationLogPath()));
  }

  std::unique_ptr<foundation::CScopedUpcalls> m_calls;
};

TEST_F(TranslationLog, TheLimitAsksPastItsCountAndOkDoublesIt) {
  struct Case {
    const char* level;
    int warnings;
    size_t asked;
    int32_t limitAfter;
  };
  // With limit 2 the third warning asks and OK makes it 4; the fourth is within it; the fifth asks
  // again and makes it 8. Limit 0 does not ask and stays 0.
  for (const Case c : {Case{"2", 5, 2, 8}, Case{"0", 5, 0, 0}, Case{"20", 3, 0, 20}}) {
    ASSERT_TRUE(WritePrivateProfileString("Inkstra 4.1", "WarningLevel", c.level, "onx.ini"));
    // Restarts the count as well: the last case reports 3 warnings, not the 13 of all cases
    // together.
    BeginTranslationWarnings("onx.ini");
    g_shown.clear();
    for (int i = 0; i < c.warnings; ++i) EXPECT_EQ(TranslationMessage(1, "careful"), 1);
    EXPECT_EQ(g_shown.size(), c.asked) << c.level;
    EXPECT_EQ(CurrentTranslationWarnings().limit, c.limitAfter) << c.level;
    if (c.asked) {
      EXPECT_EQ(g_shown[0].text,
                "The maximum warning level (2 warnings) has been reached. Press OK to continue "
                "the translation or Cancel to stop.");
      EXPECT_EQ(g_shown[1].text.substr(0, 30), "The maximum warning level (4 w");
    }
    // Drops the limit questions, so what is recorded next is the report alone.
    g_shown.clear();
    ShowWarningReport();
    // Without a limit warnings are only logged: no report.
    ASSERT_EQ(g_shown.size(), c.level[0] == '0' ? 0u : 1u) << c.level;
    if (!g_shown.empty()) {
      EXPECT_EQ(g_shown[0].text, std::to_string(c.warnings) +
                                     " warnings occurred during the last translation. The "
                                     "translation log file (VUVIZAVE.ROR) can be found in your "
                                     "Windows directory.");
    }
  }
  // A null value deletes the key, so this level does not reach later tests.
  WritePrivateProfileString("Inkstra 4.1", "WarningLevel", nullptr, "onx.ini");
}

TEST_F(TranslationLog, TheLogGrowsWithEveryTranslationAndErrorsAreShown) {
  BeginTranslationWarnings("onx.ini");
  // The flag picks the wording: false gives "to" and Export, true gives "from" and Import.
  WriteLogHeader(false, "Translator record dump (onx)", "C:\\OUT.TXT");
  TranslationMessage(3, "The disk is full");
  WriteLogTrailer(false, "Translator record dump (onx)", "C:\\OUT.TXT");
  WriteLogHeader(true, "Ornivex Drawing", "C:\\IN.DRW");
  const std::string log = Log();
  // A reverse search limited to position 0 tests for a prefix; the date and time that follow vary.
  EXPECT_EQ(log.rfind("\r\n-----------------\r\nTranslator record dump (onx) to C:\\OUT.TXT\r\n"
                      "Export started on ",
                      0),
            0u);
  EXPECT_NE(log.find("\r\nThe disk is full\r\n"), std::string::npos);
  EXPECT_NE(log.find("Export completed on "), std::string::npos);
  EXPECT_NE(log.find("Ornivex Drawing from C:\\IN.DRW\r\nImport started on "), std::string::npos);
  // The error is both logged and shown, while headers and trailers go to the log alone.
  ASSERT_EQ(g_shown.size(), 1u);
  EXPECT_EQ(g_shown[0].text, "The disk is full");
  EXPECT_EQ(g_shown[0].style, MB_ICONSTOP);
  DeleteLog();
  EXPECT_EQ(Log(), "");
}

std::vector<Shown> g_hooked;
int16_t Hook(const char* text, uint16_t style) {
  g_hooked.push_back({text, style});
  return IDCANCEL;
}

// With a hook installed the translations' messages go to it (its button is the answer: Cancel
// at the warning limit stops the translation); without one, to the program's message box.
TEST_F(TranslationLog, AnInstalledHookShowsTheTranslationsMessages) {
  g_hooked.clear();
  TranslateUpcalls calls;
  calls.showMessage = &Hook;
  // Held in an optional so that the hook can be taken out in the middle of the test.
  std::optional<CScopedTranslateUpcalls> hooked(std::in_place, calls);
  WritePrivateProfileString("Inkstra 4.1", "WarningLevel", "1", "onx.ini");
  BeginTranslationWarnings("onx.ini");
  TranslationMessage(3, "The disk is full");
  TranslationMessage(1, "first");
  // With limit 1 the first warning passes and this one asks; the hook's Cancel marks the
  // translation as cancelled.
  TranslationMessage(1, "second");
  EXPECT_TRUE(CurrentTranslationWarnings().cancelled);
  EXPECT_EQ(ShowMessage(uint16_t(MSG_WARNING_LIMIT), foundation::FormatArg(), 0), IDCANCEL);
  hooked.reset();
  EXPECT_EQ(ShowMessage("plain", MB_ICONSTOP), IDOK);
  WritePrivateProfileString("Inkstra 4.1", "WarningLevel", nullptr, "onx.ini");
  // The error, the limit question of the second warning and the direct call; the first warning
  // showed nothing.
  ASSERT_EQ(g_hooked.size(), 3u);
  EXPECT_EQ(g_hooked[0].text, "The disk is full");
  EXPECT_EQ(g_hooked[0].style, MB_ICONSTOP);
  EXPECT_EQ(g_hooked[1].style, MB_OKCANCEL);
  EXPECT_EQ(g_hooked[1].text.rfind("The maximum warning level (1 warnings)", 0), 0u);
  EXPECT_EQ(g_hooked[2].text.rfind("The maximum warning level", 0), 0u);
  ASSERT_EQ(g_shown.size(), 1u);
  EXPECT_EQ(g_shown[0].text, "plain");
}

// A record carries the local date with the full year and the time of day; a text too long
// for the record is cut, never written past it; a missing limit reads 20.
TEST_F(TranslationLog, ARecordStampsTheDateAndTimeAndIsCutToItsBuffer) {
  platform::WallTime t;
  t.year = 1994;
  t.month = 3;
  t.day = 5;
  t.hour = 9;
  t.minute = 7;
  // A fixed clock makes the stamped line predictable; the zero padding of 03/05 and 09:07 is part
  // of the check.
  platform::SetWallClockForTests(t);
  WriteLogHeader(true, "Text", "C:\\A.TXT");
  EXPECT_EQ(Log(),
            "\r\n-----------------\r\nText from C:\\A.TXT\r\n"
            "Import started on 03/05/1994 at 09:07\r\n\r\n");
  // Removed so that the size measured below is that of the cut record alone.
  DeleteLog();
  WriteTranslationLogRecord(std::string(400, 'n'), "C:\\B.TXT", LOG_EXPORT_FOOTER);
  const std::string cut = Log();
  // The title alone is 400 characters, so the 255 bytes end inside it, and the path and time stamp
  // behind it are lost.
  EXPECT_EQ(cut.size(), 253u + 2u);
  EXPECT_EQ(cut.substr(0, 3), "\r\nn");
  platform::ClearWallClockForTests();
  WritePrivateProfileString("Inkstra 4.1", "WarningLevel", nullptr, "onx.ini");
  EXPECT_EQ(GetWarningLevel(), 20);
}

}  // namespace
}  // namespace translate
