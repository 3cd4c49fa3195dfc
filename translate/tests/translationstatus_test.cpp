// The status of a running translation: the bar's position from the reports, statuses that
// nest sharing one window and its steps, and Cancel.
#include "translate/translationstatus.h"

#include <gtest/gtest.h>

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
