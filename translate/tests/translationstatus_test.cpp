// The status of a running translation: the bar's position from the reports, statuses that
// nest sharing one window and its steps, and Cancel.
#include "translate/translationstatus.h"

#include <gtest/gtest.h>

#include "document/drawwalk.h"
#include "foundation/taskregistry.h"
#include "translate/upcalls.h"
#include "win/windows.h"

namespace translate {
namespace {

int g_made = 0;
HWND MakeWindow(HWND owner, int16_t) {
  ++g_made;
  return CreateWindow("STATIC", "", WS_CHILD, 0, 0, 10, 10, owner, 0, 0, nullptr);
}

class TranslationStatusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_made = 0;
    TranslateUpcalls calls;
    calls.createStatusWindow = &MakeWindow;
    m_calls = std::make_unique<CScopedTranslateUpcalls>(calls);
    m_owner = CreateWindow("STATIC", "", WS_OVERLAPPED, 0, 0, 100, 100, 0, 0, 0, nullptr);
  }
  void TearDown() override {
    DestroyWindow(m_owner);
    m_calls.reset();
  }

  std::unique_ptr<CScopedTranslateUpcalls> m_calls;
  HWND m_owner = 0;
};

TEST_F(TranslationStatusTest, ReportsMoveTheBarAndNestedStatusesShareTheirWindow) {
  TranslationStatus outer, inner;
  OpenTranslationStatus(m_owner, "c:\\out.eps", false, 1, outer, "untitled");
  ASSERT_NE(GetStatusWindow(), HWND(0));
  EXPECT_FALSE(IsWindowEnabled(m_owner));
  OpenTranslationStatus(m_owner, "c:\\out.wmf", false, 1, inner, "untitled");
  EXPECT_EQ(g_made, 1);
  // Two steps: the first fills the first half, the second the second.
  StartTranslationProgress(PROGRESS_FILE, 200, inner);
  UpdateTranslationProgress(100, 200, inner);
  EXPECT_EQ(StatusBarPosition(), 25);
  EndTranslationProgress(inner);
  EXPECT_EQ(CloseTranslationStatus(inner), 1);
  StartTranslationProgress(PROGRESS_FILE, 0, outer);
  UpdateTranslationProgress(4000000000u, 4000000000u, outer);  // taken in 64 bits
  EXPECT_EQ(StatusBarPosition(), 100);
  EndTranslationProgress(outer);
  EXPECT_EQ(CloseTranslationStatus(outer), 1);
  EXPECT_EQ(GetStatusWindow(), HWND(0));
  EXPECT_TRUE(IsWindowEnabled(m_owner));
}

// Metafile, EPS and bitmap exports move the bar with every symbol the drawing walk draws;
// the walk's handler from before is back afterwards.
void EarlierHandler() {}
TEST_F(TranslationStatusTest, TheDrawingWalksSymbolsMoveAStreamExportsBar) {
  std::unique_ptr<foundation::TaskRegistry> registry;
  foundation::CreateTaskRegistry(registry);
  foundation::RegisterHandlerAs<document::SymbolProgressHandler>(document::kSymbolProgressKey,
                                                                 &EarlierHandler);
  TranslationStatus status;
  OpenTranslationStatus(m_owner, "c:\\out.wmf", false, 1, status, "untitled");
  StartTranslationProgress(PROGRESS_STREAM, 4, status);
  const auto symbolDone = foundation::LookupTaskHandlerAs<document::SymbolProgressHandler>(
      document::kSymbolProgressKey);
  ASSERT_NE(symbolDone, &EarlierHandler);
  ASSERT_NE(symbolDone, nullptr);
  symbolDone();
  EXPECT_EQ(StatusBarPosition(), 25);
  symbolDone();
  symbolDone();
  EXPECT_EQ(StatusBarPosition(), 75);
  EndTranslationProgress(status);
  EXPECT_EQ(foundation::LookupTaskHandlerAs<document::SymbolProgressHandler>(
                document::kSymbolProgressKey),
            &EarlierHandler);
  EXPECT_EQ(CloseTranslationStatus(status), 1);
  foundation::DestroyTaskRegistry(registry);
}

// A filter's format comes from outside: only the integer and character conversions take values;
// anything else (a string, a pointer, a count written back) is printed as it stands.
TEST(FilterMessage, OnlyTheNumberConversionsTakeTheValues) {
  const int16_t values[] = {7, -3, 255, 65, -1};
  struct Case {
    const char* format;
    const char* text;
  } cases[] = {
      {"Bad element %d in %s", "Bad element 7 in %s"},
      {"%d:%5i|%X|%c|%%|%u", "7:   -3|FF|A|%|65535"},
      {"%n%p%ld%-4d.", "%n%p%ld7   ."},
      {"100%", "100%"},
      {"%d %d %d %d %d %d", "7 -3 255 65 -1 0"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatFilterMessage(c.format, values, 5), c.text) << c.format;
  EXPECT_EQ(FormatFilterMessage(std::string(400, 'a').c_str(), values, 5).size(), 255u);
}

// Filter progress goes through its mapping, which the filter may set, and only forward.
TEST_F(TranslationStatusTest, AFiltersProgressMovesTheBarThroughItsMapping) {
  TranslationStatus status;
  OpenTranslationStatus(m_owner, "c:\\in.cgm", true, 1, status, "a.ik4");
  StartTranslationProgress(PROGRESS_FILTER_IMPORT, 100, status);
  struct Step {
    int16_t selector, a, b, answer, bar;
  } steps[] = {
      {0, 40, 100, 0, 40},  {0, 30, 100, 0, 40},   // never back
      {-2, 50, 0, 0, 40},   {0, 100, 100, 0, 50},  // S 50: half of it
      {-1, 50, 100, 0, 50}, {0, 60, 100, 0, 55},   // O 50: 30 + 25
      {-3, 0, 0, 0, 55},    {0, 100, 0, 0, 55},    // mode 1: 100 * .5 * .5
      {-4, 0, 0, 0, 55},    {0, 0, 0, 0, 55},      // nothing of nothing
      {0, 0, 10, 0, 55},                           // A of 0: T * B / 100 + S = 50
      {7, 0, 0, 0, 55},
  };
  for (const Step& st : steps) {
    EXPECT_EQ(FilterCallback(0, 0, st.selector, st.a, st.b, nullptr), st.answer) << st.selector;
    EXPECT_EQ(StatusBarPosition(), st.bar) << st.selector << " " << st.a;
  }
  EXPECT_EQ(FilterCallback(12, 3, 0, 0, 0, nullptr), 1);  // an error goes on
  CancelTranslation();
  EXPECT_EQ(FilterCallback(0, 0, 0, 90, 100, nullptr), 1);
  EXPECT_EQ(FilterCallback(12, 1, 0, 0, 0, nullptr), 1);
  EndTranslationProgress(status);
  EXPECT_EQ(CloseTranslationStatus(status), 0);
}

TEST_F(TranslationStatusTest, AReportOfNothingCountsOneUnitAndCancelStopsTheModules) {
  TranslationStatus status;
  OpenTranslationStatus(m_owner, "c:\\in.txt", true, 1, status, "a.ik4");
  StartTranslationProgress(PROGRESS_FILE, 4, status);
  for (int i = 0; i < 3; ++i) UpdateTranslationProgress(0, 0, status);
  EXPECT_EQ(status.done, 3u);
  EXPECT_EQ(StatusBarPosition(), 50);  // two of four units before the third report
  EXPECT_EQ(ModuleProgress(1, 2), 1);
  CancelTranslation();
  EXPECT_EQ(ModuleProgress(1, 2), 0);
  EXPECT_EQ(TranslationYield(0), 0);
  EndTranslationProgress(status);
  EXPECT_EQ(CloseTranslationStatus(status), 0);
  // A translation nested in a cancelled one stays cancelled.
  TranslationStatus outer, inner;
  OpenTranslationStatus(m_owner, "c:\\out.eps", false, 1, outer, "a.ik4");
  CancelTranslation();
  OpenTranslationStatus(m_owner, "c:\\out.tif", false, 1, inner, "a.ik4");
  EXPECT_TRUE(IsTranslationCancelled());
  EXPECT_EQ(CloseTranslationStatus(inner), 0);
  EXPECT_EQ(CloseTranslationStatus(outer), 0);
  // The next translation starts uncancelled, with or without a window.
  OpenTranslationStatus(0, "c:\\in.txt", true, 1, status, "a.ik4");
  EXPECT_FALSE(IsTranslationCancelled());
  EXPECT_EQ(g_made, 2);
}

}  // namespace
}  // namespace translate
