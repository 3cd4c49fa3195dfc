// The library's start and the drawing handle: the version, loading, saving and freeing, and
// values the library never handed out.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/testkit/testkit.h"
#include "renderlib/tests/trellic_fixture.h"

namespace trellictest {
namespace {

using DrawingHandleTest = TrellicTest;

// Follows a drawing handle through its life in the loaded library: a load gives a nonzero value,
// the other calls look it up, and once freed it finds nothing, nor do the symbol handles taken
// from it. Failure is told by the return value, 0 for most calls and -1 for the page count. The
// later tests inject platform faults to make a save or the library's own start fail, and clear
// them again before going on.
TEST_F(DrawingHandleTest, VersionAndTheFailuresOfNullAndMissingDrawings) {
  EXPECT_EQ(TR(GETONXRENDERVERSION)(), 0x00010000u);
  EXPECT_EQ(TR(LOADDRAWING)("C:\\NOWHERE\\NONE.IK4"), 0u);
  EXPECT_EQ(TR(LOADDRAWING)(nullptr), 0u);
  EXPECT_EQ(TR(LOADDRAWING)(""), 0u);
  EXPECT_EQ(TR(FREEDRAWING)(0), 0);
  EXPECT_EQ(TR(SAVEDRAWING)(0, 0), 0);
  // The name is found whatever its case, as the program looks it up.
  EXPECT_EQ(GetProcAddress(m_library, "GetONXRenderVersion"), Proc("GETONXRENDERVERSION"));
  // The same entry must also be found by its ordinal, so renumbering the exports would break this
  // even if the names stayed.
  EXPECT_EQ(GetProcAddress(m_library, MAKEINTRESOURCE(13)), Proc("GETONXRENDERVERSION"));
}

// The typing timer's procedure is exported at ordinal 17; a tick on a window without an
// editor only stops the timer.
TEST_F(DrawingHandleTest, TheTypingTimerProcedureIsExported) {
  auto* procedure = reinterpret_cast<TIMERPROC>(Proc("CHECKTEXTTIMER"));
  ASSERT_NE(procedure, nullptr);
  EXPECT_EQ(GetProcAddress(m_library, MAKEINTRESOURCE(17)), Proc("CHECKTEXTTIMER"));
  HWND window = CreateWindow("static", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
  ASSERT_NE(SetTimer(window, 51, 75, nullptr), 0u);
  // Called directly, so the test needs neither a message loop nor the 75 milliseconds to pass.
  procedure(window, WM_TIMER, 51, 0);
  // KillTimer fails on a timer that no longer exists, which shows that the procedure has already
  // stopped it.
  EXPECT_FALSE(KillTimer(window, 51));
  DestroyWindow(window);
}

TEST_F(DrawingHandleTest, AFreedHandleAndForeignValuesFindNothing) {
  const HDRAWING h = Load({PageSpec{{LayerSpec{{RectSpec{10, 10, 20, 20}}}}}});
  ASSERT_NE(h, 0u);
  // The callback answers 1 for the page's one symbol, and the enumeration returns that symbol's
  // handle.
  const HSYMBOL s = TR(ENUMSYMBOLS)(
      h, [](HSYMBOL, LPARAM) -> int16_t { return 1; }, 0, 0);
  ASSERT_NE(s, 0u);
  const HDRAWING other = Load({PageSpec{{LayerSpec{{RectSpec{1, 1, 2, 2}}}}}}, {}, "C:\\B.IK4");
  // A symbol of one drawing is nothing to another, nor is a drawing a symbol.
  EXPECT_EQ(TR(ISVALIDSYMBOL)(h, s), 1);
  EXPECT_EQ(TR(ISVALIDSYMBOL)(other, s), 0);
  EXPECT_EQ(TR(ISVALIDSYMBOL)(h, h), 0);
  // The last value, s, is a live handle but a symbol's, so the lookup has to check the kind of a
  // handle and not only that it exists.
  for (const HDRAWING foreign : {HDRAWING{0xFFFFFFFFu}, HDRAWING{0x7FFFFFFF}, HDRAWING{1}, s}) {
    EXPECT_EQ(TR(GETNUMBEROFPAGES)(foreign), -1) << foreign;
    EXPECT_EQ(TR(SAVEDRAWING)(foreign, 0), 0) << foreign;
    EXPECT_EQ(TR(FREEDRAWING)(foreign), 0) << foreign;
  }
  EXPECT_EQ(TR(FREEDRAWING)(h), 1);
  EXPECT_EQ(TR(FREEDRAWING)(h), 0);
  EXPECT_EQ(TR(GETNUMBEROFPAGES)(h), -1);
  EXPECT_EQ(TR(ISVALIDSYMBOL)(h, s), 0);
  RECT r{};
  EXPECT_EQ(TR(GETSYMBOLRECT)(h, s, &r), 0);
  EXPECT_EQ(TR(FREEDRAWING)(other), 1);
}

TEST_F(DrawingHandleTest, SavingRewritesTheFile) {
  const HDRAWING h = Load(
      {PageSpec{{LayerSpec{{RectSpec{10, 10, 20, 20}}}, LayerSpec{}}}, PageSpec{{LayerSpec{}}}}, {},
      "C:\\SAVED.IK4");
  ASSERT_NE(h, 0u);
  ASSERT_EQ(TR(SETCURRENTPAGE)(h, 2), 1);
  EXPECT_EQ(TR(SAVEDRAWING)(h, 0xDEADBEEF), 1);
  const HDRAWING again = TR(LOADDRAWING)("C:\\SAVED.IK4");
  ASSERT_NE(again, 0u);
  EXPECT_EQ(TR(GETNUMBEROFPAGES)(again), 2);
  EXPECT_EQ(TR(GETCURRENTPAGE)(again), 2);
  // Layers are counted on the current page. The file opens on page 2, which has one layer, so page
  // 1 with its two must be chosen first.
  ASSERT_EQ(TR(SETCURRENTPAGE)(again, 1), 1);
  EXPECT_EQ(TR(GETNUMBEROFLAYERS)(again), 2);
  EXPECT_EQ(TR(FREEDRAWING)(again), 1);

  EXPECT_EQ(TR(FREEDRAWING)(h), 1);
}

}  // namespace
}  // namespace trellictest

namespace trellictest {
namespace {

TEST_F(DrawingHandleTest, AWriteThatFailsLeavesTheFileAsItWas) {
  const HDRAWING h = Load({PageSpec{{LayerSpec{{RectSpec{10, 10, 20, 20}}}}}}, {}, "C:\\KEEP.IK4");
  ASSERT_NE(h, 0u);
  const std::string before = testkit::ReadHostFile(testkit::DriveC("KEEP.IK4"));
  ASSERT_EQ(TR(SETCURRENTPAGE)(h, 1), 1);
  // The drawing is changed in memory after the file's bytes were read, so that a save which did
  // get through could show as a difference.
  ASSERT_EQ(TR(SHOWALLLAYERS)(h, 0), 1);
  // A save can fail while the data is written or when the finished file is renamed into place;
  // both must answer 0 and leave the old bytes.
  for (const platform::FaultKind kind : {platform::FAULT_FILE_WRITE, platform::FAULT_FILE_RENAME}) {
    platform::FailNth(kind, 1);
    EXPECT_EQ(TR(SAVEDRAWING)(h, 0), 0) << kind;
    platform::ClearFaults();
    EXPECT_EQ(testkit::ReadHostFile(testkit::DriveC("KEEP.IK4")), before) << kind;
  }
  namespace fs = std::filesystem;
  for (const auto& entry :
       fs::directory_iterator(fs::path(testkit::DriveC("KEEP.IK4")).parent_path()))
    EXPECT_EQ(entry.path().extension().string() == ".TMP", false) << entry.path();
  EXPECT_EQ(TR(FREEDRAWING)(h), 1);
}

// The library's entry fails, and so the load, when either of its display contexts cannot be
// made.
TEST(TrellicStart, ALoadWithoutADisplayContextFails) {
  const uint32_t before = platform::FaultPointsPassed(platform::FAULT_DISPLAY_DC);
  HINSTANCE library = LoadLibrary("TRELLIC.FLT");
  ASSERT_GE(library, 32);
  // The library has to be unloaded again, or the next LoadLibrary would only add a reference and
  // not run its entry.
  FreeLibrary(library);
  const uint32_t points = platform::FaultPointsPassed(platform::FAULT_DISPLAY_DC) - before;
  // Also guards the subtraction below: points is unsigned, so with 0 points, points - 1 would wrap
  // round.
  ASSERT_GE(points, 2u);
  // Fails the last two display contexts of a load in turn: if a load passes 3 points, these are
  // the 2nd and the 3rd.
  for (const uint32_t n : {points - 1, points}) {
    platform::FailNth(platform::FAULT_DISPLAY_DC, int(n));
    library = LoadLibrary("TRELLIC.FLT");
    platform::ClearFaults();
    EXPECT_LT(library, 32) << n;
    // A load that succeeds against expectation is released, so that the next round still starts
    // with the library unloaded.
    if (library >= 32) FreeLibrary(library);
  }
  // After the failed starts an ordinary load must work, so a failed entry may leave nothing behind
  // that blocks the next.
  library = LoadLibrary("TRELLIC.FLT");
  EXPECT_GE(library, 32);
  if (library >= 32) FreeLibrary(library);
}

}  // namespace
}  // namespace trellictest
