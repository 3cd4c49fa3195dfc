// The right button in a drawing window: the feature chosen on the Input page runs on a plain
// right click, or with Alt while the mouse menu is chosen.
#include "app/rightclick.h"

#include <gtest/gtest.h>

#include <string>

#include "app/displaymenu.h"
#include "app/tests/programstart.h"
#include "app/viewtransform.h"
#include "platform/testkit/testkit.h"

namespace app {
namespace {

class RightClickTest : public NewDrawingTest {
 protected:
  void TearDown() override {
    GetApplicationSettings() = m_saved;
    NewDrawingTest::TearDown();
  }
  // A right click in the middle of the drawing window, with Alt held when alt is set;
  // whether the zoom changed.
  bool ClickZooms(bool alt) {
    const std::string before = ZoomPercentText();
    SetFocus(view->m_hWnd);
    RECT client;
    GetClientRect(view->m_hWnd, &client);
    const POINT at = testkit::ClientPoint(view->m_hWnd, client.right / 2, client.bottom / 2);
    if (alt) testkit::KeyDown(VK_MENU);
    testkit::MouseMove(at.x, at.y);
    testkit::Click(at.x, at.y, 1);
    SettleForTests();
    if (alt) testkit::KeyUp(VK_MENU);
    SettleForTests();
    return ZoomPercentText() != before;
  }
  ApplicationSettings m_saved = GetApplicationSettings();
};

TEST_F(RightClickTest, TheFeatureRunsOnAPlainClickOrWithAltWhileTheMouseMenuIsChosen) {
  GetApplicationSettings().rightButtonCommand = RightButtonFeatureCommand(100);  // Zoom In
  GetApplicationSettings().mouseMenu = 0;
  EXPECT_TRUE(ClickZooms(false));
  EXPECT_FALSE(ClickZooms(true));
  GetApplicationSettings().mouseMenu = 1;
  EXPECT_FALSE(ClickZooms(false));
  EXPECT_TRUE(ClickZooms(true));
}

TEST(RightButtonFeatures, EachCommandHasItsFeatureAndOthersTheLast) {
  const struct {
    uint16_t command;
    int16_t feature;
  } cases[] = {{4096, 100}, {4097, 101}, {355, 0}, {0xFE01, 104}, {12345, 104}, {0, 104}};
  for (const auto& c : cases)
    EXPECT_EQ(RightButtonFeatureOfCommand(c.command), c.feature) << c.command;
  EXPECT_EQ(RightButtonFeatureCommand(100), 4096);
  EXPECT_EQ(RightButtonFeatureCommand(3), 0xFE01);
}

}  // namespace
}  // namespace app
