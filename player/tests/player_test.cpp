#include "player/player.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/filelib.h"
#include "foundation/format.h"
#include "platform/classlib/wnd.h"
#include "platform/display.h"
#include "platform/testkit/testkit.h"
#include "player/tests/showfile.h"
#include "showmedia/proppak.h"
#include "showmedia/slidepictures.h"
#include "showmedia/tests/archivefixture.h"
#include "ui/showmedia/showview.h"
#include "win/gdi.h"
#include "win/user.h"

namespace {

using namespace showmedia;
using player_test::MakeShow;

// The advance of a loaded slide's transition: the index it was made for.
int SlideMark(const CScriptRecList* list) {
  if (!list) return -1;
  for (const auto& item : list->Items())
    if (item && item->IsKindOf(RUNTIME_CLASS(CTransitionProps)))
      return static_cast<const CTransitionProps*>(item.get())->GetAdvance() - 100;
  return -1;
}

class PlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    foundation::SetMessageModule(AfxGetInstanceHandle());
    platform::ClearMessageBoxScript();
    RECT screen;
    GetWindowRect(GetDesktopWindow(), &screen);
    m_before = screen;
    m_boxes = platform::MessageBoxCount();
  }
  void TearDown() override {
    testkit::PumpMessages();
    platform::SetScreenSizeForTests(m_before.right, m_before.bottom);
    for (const std::string& p : m_paths) foundation::DeleteFileByName(p.c_str());
  }
  // Runs the player on the file; the step runs once the show window is up, then the show ends.
  int16_t Play(const std::string& path, const std::string& commandLine,
               std::function<void(CShowView&)> step = nullptr) {
    m_paths.push_back(path);
    s_step = std::move(step);
    s_stepped = false;
    UINT timer = SetTimer(0, 0, 1500, &StepProc);
    const int16_t result = player::VelaroPlayerInitInstance(path, commandLine);
    KillTimer(0, timer);
    MSG m;
    while (PeekMessage(&m, 0, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    return result;
  }
  static void CALLBACK StepProc(HWND, UINT, UINT, DWORD) {
    CShowView* view = CShowView::Current();
    if (!view || !view->GetSafeHwnd()) return;
    if (!s_stepped) {
      s_stepped = true;
      if (s_step) s_step(*view);
      return;
    }
    PostMessage(view->GetSafeHwnd(), WM_CLOSE, 0, 0);
  }
  int Boxes() const { return platform::MessageBoxCount() - m_boxes; }

  RECT m_before{};
  int m_boxes = 0;
  std::vector<std::string> m_paths;
  static inline std::function<void(CShowView&)> s_step;
  static inline bool s_stepped = false;
};

TEST_F(PlayerTest, TheInformationBoxComesOnlyWhenAskedFor) {
  ASSERT_TRUE(platform::SetScreenSizeForTests(640, 480));
  struct Case {
    const char* line;
    bool box;
  } cases[] = {{"/I", true},  {"-i", true}, {"/i more", true}, {" /i", false},
               {"/x", false}, {"i", false}, {"", false}};
  for (const Case& c : cases) {
    const int before = Boxes();
    platform::ScriptMessageBoxAnswer(IDOK);
    EXPECT_EQ(Play(MakeShow(2), c.line), 1) << c.line;
    EXPECT_EQ(Boxes() - before, c.box ? 1 : 0) << c.line;
    if (c.box) {
      EXPECT_EQ(platform::LastMessageBoxText(),
                "Resolution: (640 x 480)\nNumber of Colors: 256\nVersion: 4.0");
      EXPECT_EQ(platform::LastMessageBoxCaption(), "Velaro");
    }
    platform::ClearMessageBoxScript();
  }
}

TEST_F(PlayerTest, TheShowIsCentredOrWarnedAbout) {
  struct Case {
    int screenWidth, screenHeight;
    uint16_t showWidth, showHeight;
    int x, y;
    bool warned;
  } cases[] = {{1024, 768, 640, 480, 192, 144, false},
               {640, 480, 640, 480, 0, 0, false},
               {641, 481, 640, 480, 0, 0, false},
               {640, 480, 800, 600, 0, 0, true}};
  for (const Case& c : cases) {
    bool warned = false;
    POINT p = player::ShowOrigin(c.showWidth, c.showHeight, c.screenWidth, c.screenHeight, &warned);
    EXPECT_EQ(p.x, c.x);
    EXPECT_EQ(p.y, c.y);
    EXPECT_EQ(warned, c.warned);
  }
  ASSERT_TRUE(platform::SetScreenSizeForTests(640, 480));
  platform::ScriptMessageBoxAnswer(IDOK);
  POINT origin{-1, -1};
  EXPECT_EQ(Play(MakeShow(1, 800, 600), "", [&](CShowView& v) { origin = v.SlideOrigin(); }), 1);
  EXPECT_EQ(platform::LastMessageBoxText(), "Presentation resolution is 800X600, running 640X480");
  EXPECT_EQ(platform::LastMessageBoxCaption(), "Warning");
  EXPECT_EQ(origin.x, 0);
  EXPECT_EQ(origin.y, 0);
  ASSERT_TRUE(platform::SetScreenSizeForTests(1024, 768));
  EXPECT_EQ(Play(MakeShow(1), "", [&](CShowView& v) { origin = v.SlideOrigin(); }), 1);
  EXPECT_EQ(origin.x, 192);
  EXPECT_EQ(origin.y, 144);
}

TEST_F(PlayerTest, SlidesAreReadOnDemandWithTheIndexClamped) {
  ASSERT_TRUE(platform::SetScreenSizeForTests(640, 480));
  std::vector<int> marks;
  const int opens = player::ShowFileOpens();
  EXPECT_EQ(Play(MakeShow(5), "",
                 [&](CShowView&) {
                   for (int16_t i : {int16_t(99), int16_t(-3), int16_t(2), int16_t(4)})
                     marks.push_back(SlideMark(player::LoadPlayerSlide(i).get()));
                 }),
            1);
  EXPECT_EQ(marks, (std::vector<int>{4, 0, 2, 4}));
  EXPECT_EQ(player::ShowFileOpens() - opens, 1);   // one open for the whole show
  EXPECT_EQ(player::LoadPlayerSlide(0), nullptr);  // the show is over
}

TEST_F(PlayerTest, APaletteDisplayGetsTheColourCube) {
  struct Case {
    int depth;
    bool palette;
  } cases[] = {{8, true}, {32, false}};
  for (const Case& c : cases) {
    testkit::CScopedDisplayDepth depth(c.depth);
    foundation::SetMessageModule(AfxGetInstanceHandle());
    ASSERT_TRUE(platform::SetScreenSizeForTests(640, 480));
    bool palette = !c.palette;
    EXPECT_EQ(Play(MakeShow(1), "", [&](CShowView& v) { palette = v.HasShowPalette(); }), 1);
    EXPECT_EQ(palette, c.palette) << c.depth;
  }
}

TEST_F(PlayerTest, APlayerWithoutAShowSaysSo) {
  const std::string path = showmedia_test::NewTempPath();
  showmedia_test::WriteAllBytes(path, std::vector<uint8_t>(300, 0x4D));
  platform::ScriptMessageBoxAnswer(IDOK);
  bool shown = false;
  EXPECT_EQ(Play(path, "", [&](CShowView&) { shown = true; }), 0);
  EXPECT_FALSE(shown);
  EXPECT_EQ(Boxes(), 1);
  EXPECT_EQ(platform::LastMessageBoxText().rfind("Invalid velaro executable (", 0), 0u)
      << platform::LastMessageBoxText();
  EXPECT_EQ(CShowView::Current(), nullptr);
}

TEST_F(PlayerTest, DamagedShowsEndWithoutAShow) {
  // A trailer pointing past the end, into the stand-in, or at bytes that are no show.
  ASSERT_TRUE(platform::SetScreenSizeForTests(640, 480));
  const std::string good = MakeShow(2);
  std::vector<uint8_t> bytes = showmedia_test::ReadAllBytes(good);
  m_paths.push_back(good);
  for (uint32_t offset : {uint32_t(bytes.size()), uint32_t(10), uint32_t(0xFFFFFFF0)}) {
    std::vector<uint8_t> bad = bytes;
    const size_t t = bad.size() - 8;
    for (int k = 0; k < 4; ++k) bad[t + size_t(k)] = uint8_t(offset >> (8 * k));
    const std::string path = showmedia_test::NewTempPath();
    showmedia_test::WriteAllBytes(path, bad);
    platform::ScriptMessageBoxAnswer(IDOK);
    const int before = Boxes();
    EXPECT_EQ(Play(path, ""), 0) << offset;
    EXPECT_EQ(Boxes() - before, 1) << offset;
    platform::ClearMessageBoxScript();
  }
}

}  // namespace
